// Spreadsheet runs of the worker: a workbook and its ;-separated text twin
// post the same entries (extra values through the preparation), the lines
// left out go to the rejected-lines spreadsheet, and a broken workbook
// gives one message with nothing posted.
#include "ImportacaoFixture.h"

#include "platform/importacao/PlanilhaImportacao.h"
#include "tests/support/ConferenciaSaldos.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <xlsxwriter.h>
#include <zip.h>

using namespace zorv;
using namespace zorv::test;

namespace {

// Each test writes its files into m_dir, hands a path to a new worker and then reads back the
// entry table, the worker's own lists and m_lista. Workers of one test share both the table and
// m_lista, so whatever one run leaves there is still present for the next.
class ImportacaoPlanilha : public ImportacaoTest {
protected:
    void SetUp() override
    {
        // The base class goes first because it opens the way to conn() and inserts the company,
        // accounts and history that the rows below refer to.
        ImportacaoTest::SetUp();
        // Layout 3: A date, B debit, C credit, D value, E fine; from row 2.
        Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_TCONFIG_IMP_LANC_PLAN (BDCODIMPLANC, BDMODELO, BDLINHA_INICIAL, "
                                         "BDA, BDB, BDC, BDD, BDE) VALUES (3, 'Planilha', 2, ?, ?, ?, ?, ?)"),
                  {int(opData), int(opDebito), int(opCredito), int(opValor), int(opMulta)});
        // Plan 7 is the BDCODPLANOONLINE the fixture gives its companies. A fine therefore debits
        // account 21, credits account 11 and uses history 1, whatever accounts its row names.
        Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_PREPARACAO_IMP_PLANILHA (BDCODPLANOONLINE, BDMULTADEB, "
                                         "BDMULTACRED, BDMULTAHIST) VALUES (7, 21, 11, 1)"));
        m_lista.SetSilencioso(true);
    }
    void TearDown() override
    {
        // The check reads through the test's connection, so it has to come before the base class
        // tears down. Being here, it also covers the test in which nothing is posted.
        ConfereSaldos(conn());
        ImportacaoTest::TearDown();
    }

    // Company 1 and layout 3 must match the rows inserted by the set-ups. The separator is given
    // for workbooks too, so both file kinds run with identical settings and only the path differs.
    TImportacaoLancamentoContabilTxtMgr *worker(const QString &caminho)
    {
        auto *w = TImportacaoLancamentoContabilTxtMgr::CreateMgr(&m_dono);
        w->SetConexao(&conn());
        w->SetInconsistencias_QZM(&m_lista);
        w->SetCodEmpValor(1);
        w->SetLayoutPlanilhaValor(3);
        w->SetArquivoValor(caminho);
        w->SetTransacaoAutomaticaValor(false);
        w->FLimitador = QStringLiteral(";");
        return w;
    }

    // The entries posted, "date debit credit value" in key order; the table emptied.
    QStringList postados()
    {
        QStringList l;
        // This only reads. Entries of earlier runs stay in the table and, with the order by key,
        // come first, which is why the twin test skips them by count.
        QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDDATA, BDDEBITO, BDCREDITO, BDVALOR FROM ZORV_EMPRESAS_TLAN "
                                                        "ORDER BY BDCHAVE"));
        while (q.next())
            l << QStringLiteral("%1 %2 %3 %4")
                     .arg(q.value(0).toDate().toString(Qt::ISODate))
                     .arg(q.value(1).toInt())
                     .arg(q.value(2).toInt())
                     .arg(q.value(3).toString());
        return l;
    }
    qint64 entradas() { return Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN")).toLongLong(); }

    QTemporaryDir m_dir;
    TInconsistencias_QZM m_lista;
};

// A workbook of the rows (numbers where the text is one, the first column a
// date as a serial day number).
void importacaoPlanilhaGravaXlsx(const QString &caminho, const std::vector<std::vector<QString>> &linhas)
{
    // libxlsxwriter keeps the workbook open until workbook_close, so nothing may read the path
    // before this function ends.
    lxw_workbook *wb = workbook_new(QFile::encodeName(caminho).constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
    for (size_t r = 0; r < linhas.size(); ++r)
        for (size_t c = 0; c < linhas[r].size(); ++c) {
            const QString &t = linhas[r][c];
            bool numero = false;
            const double v = t.toDouble(&numero);
            // The heading row is excluded so that "Data" stays text. Spreadsheet serials count
            // days from 30/12/1899 for modern dates: 10/03/2026 is written as 46091.
            if (r > 0 && c == 0)
                worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c),
                                       double(QDate(1899, 12, 30).daysTo(QDate::fromString(t, QStringLiteral("dd/MM/yyyy")))),
                                       nullptr);
            else if (numero)
                worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), v, nullptr);
            else
                worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), t.toUtf8().constData(), nullptr);
        }
    // An ASSERT in a helper leaves only the helper; the calling test carries on and would fail
    // later at the missing file.
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
}

} // namespace

TEST_P(ImportacaoPlanilha, PlanilhaETextoGemeoGravamOsMesmosLancamentos)
{
    // The rows cover a fine that counts, a zero fine, an empty fine and a date after the period's
    // end.
    const std::vector<std::vector<QString>> linhas = {
        {"Data", "Débito", "Crédito", "Valor", "Multa"},
        {"10/03/2026", "11", "20", "100.5", "2.25"},
        {"11/03/2026", "12", "20", "7", "0"},
        {"12/04/2026", "11", "20", "3", ""},
    };
    const QString xlsx = m_dir.filePath(QStringLiteral("cliente.xlsx"));
    importacaoPlanilhaGravaXlsx(xlsx, linhas);
    QStringList texto;
    for (const auto &l : linhas)
        texto << QStringList(l.begin(), l.end()).join(u';');
    const QString csv = m_dir.filePath(QStringLiteral("cliente.csv"));
    {
        // The inner block closes the file, and so flushes it, before the worker opens it.
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto.join(u'\n').toUtf8());
    }

    QStringList primeiro;
    // The workbook must come first: its entries fill primeiro, against which the text run is
    // compared.
    for (const QString &arquivo : {xlsx, csv}) {
        SCOPED_TRACE(arquivo.toStdString());
        auto *w = worker(arquivo);
        w->SetDataFimValor(QDate(2026, 3, 31));
        w->FGerarPlanilhaRejeitados = true;
        m_lista.Clear();
        ASSERT_TRUE(w->Execute()) << qPrintable(m_lista.Texto());
        // Two rows and the fine of the first; the April row left out. The
        // twin's entries follow the workbook's.
        const QStringList p = postados().mid(primeiro.size());
        // The count is the two March rows plus the 2.25 fine; the zero fine adds none. On the
        // second pass the first three entries have been skipped, so three remain again.
        EXPECT_EQ(p.size(), 3);
        if (primeiro.isEmpty())
            primeiro = p;
        else
            EXPECT_EQ(p, primeiro);
        ASSERT_EQ(w->LinhasNaoImportadas().size(), 1u);
        EXPECT_EQ(w->LinhasNaoImportadas()[0].registro.linha, 4);
        // The rejected line, with its reason, beside the file.
        const QString rejeitados = TImportacaoLancamentoContabilTxtMgr::ArquivoRejeitados(arquivo);
        ASSERT_TRUE(QFile::exists(rejeitados));
        // The rejected-lines file is read back with the importer's own reader: heading, one row,
        // then the end. QStringList::value gives an empty text past the end, so a short row fails
        // the comparison instead of crashing.
        LeitorPlanilha lp(rejeitados);
        QStringList cel;
        ASSERT_TRUE(lp.Proxima(cel));
        EXPECT_EQ(cel.value(8), QStringLiteral("Motivo"));
        ASSERT_TRUE(lp.Proxima(cel));
        EXPECT_EQ(cel.value(0), QStringLiteral("4"));
        EXPECT_EQ(cel.value(8), QStringLiteral("Linha 4: data 12/04/2026 fora do período informado; a linha não foi importada."));
        EXPECT_FALSE(lp.Proxima(cel));
    }
    // Entry 1 is the fine, placed right after the row it came from. Splitting "date debit credit
    // value" at spaces, parts 1 and 2 are the two accounts.
    EXPECT_EQ(primeiro.value(1).section(u' ', 1, 2), QStringLiteral("21 11"));   // the fine's accounts
}

TEST_P(ImportacaoPlanilha, PlanilhaQuebradaDaUmaMensagemENadaEGravado)
{
    const QString boa = m_dir.filePath(QStringLiteral("boa.xlsx"));
    importacaoPlanilhaGravaXlsx(boa, {{"Data", "Débito", "Crédito", "Valor"}, {"10/03/2026", "11", "20", "1"}});
    QFile fb(boa);
    ASSERT_TRUE(fb.open(QIODevice::ReadOnly));
    const QByteArray bytes = fb.readAll();
    const QString truncada = m_dir.filePath(QStringLiteral("truncada.xlsx"));
    {
        QFile f(truncada);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A zip archive keeps its directory at the end, so the first half of the bytes can't be
        // opened as one.
        f.write(bytes.left(bytes.size() / 2));
    }
    const QString semPlanilha = m_dir.filePath(QStringLiteral("sem.xlsx"));
    {
        int erro = 0;
        zip_t *z = zip_open(QFile::encodeName(semPlanilha).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
        ASSERT_NE(z, nullptr);
        static const char texto[] = "nada";
        // libzip reads the buffer only at zip_close, and the last argument 0 leaves its memory to
        // the caller; the static array satisfies both.
        zip_source_t *src = zip_source_buffer(z, texto, 4, 0);
        ASSERT_GE(zip_file_add(z, "leia.txt", src, ZIP_FL_OVERWRITE), 0);
        ASSERT_EQ(zip_close(z), 0);
    }
    for (const QString &arquivo : {truncada, semPlanilha}) {
        SCOPED_TRACE(arquivo.toStdString());
        auto *w = worker(arquivo);
        m_lista.Clear();
        EXPECT_FALSE(w->Execute());
        ASSERT_EQ(m_lista.Count(), 1) << qPrintable(m_lista.Texto());
        // Only the start is compared, because the reason after the colon may differ between a cut
        // archive and a sound archive without a workbook.
        EXPECT_TRUE(m_lista.Item(0).texto.startsWith(
            QStringLiteral("O arquivo %1 não é uma planilha válida: ").arg(QFileInfo(arquivo).fileName())))
            << qPrintable(m_lista.Item(0).texto);
        EXPECT_EQ(w->Lancamentos()->RecordCount(), 0);
        // Neither run posts anything, so the count of the whole table can be compared with zero.
        EXPECT_EQ(entradas(), 0);
    }
}

// TEST_P bodies run only once the suite is instantiated, so a new suite needs this line as well.
ZORV_ON_EACH_BACKEND(ImportacaoPlanilha);
