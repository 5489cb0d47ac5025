// The printed auxiliary ledger of subaccounts over the hand-worked company
// of LedgerFixture: the screen, the rows it exports, the account and grand
// totals it prints in each book, the account as rgImpCta asks and an empty
// period.
//
// Subaccount accounts: Caixa (10, correlated Capital 40, nature 2) and
// Banco (11, correlated Caixa 10, nature 1). Entry sides with subaccount
// data:
//   E0  15/12/2023  D Caixa    1.000,00  both books   "FORA" (before the period)
//   E1  05/01/2024  D Banco      300,00  both books   "A"
//   E1  05/01/2024  C Caixa      300,00  both books   "B"
//   S   28/01/2024  D Banco       45,00  corporate    "S"
//   E3  10/02/2024  C Caixa      200,00  both books   "C3"
//   F   12/02/2024  D Banco       80,00  fiscal       "F"
// Period 01/01/2024 - 29/02/2024, accounts in classification order:
//   fiscal     Caixa D 0,00 C 500,00; Banco D 380,00 C 0,00; total D 380,00 C 500,00
//   corporate  Caixa D 0,00 C 500,00; Banco D 345,00 C 0,00; total D 345,00 C 500,00

#include "tests/ledger/LedgerFixture.h"

#include "ledger/RelatorioRazaoSubcontas.h"
#include "ledger/uRelRazaoAuxiliarSubcontas.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/Sql.h"
#include "platform/report/ReportOutputService.h"
#include "platform/rtl/Currency.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"

#include <QFile>
#include <QGroupBox>
#include <QProcess>
#include <QTemporaryDir>

namespace zorv::test {
namespace {

// Puts a recording output in place of the report service, so a test can read what a screen
// printed, and gives Caixa and Banco their subaccount data. The helpers chain: abre sets the
// screen up, then exportaCsv or previa runs it and returns its lines for comparison.
class RelRazaoAuxiliarSubcontasTest : public LedgerFixture {
protected:
    void SetUp() override
    {
        // The base goes first: conn() and the entries e0, e1 and e3 are used further down.
        LedgerFixture::SetUp();
        uRelRazaoAuxiliarSubcontas_Initialization();
        auto r = std::make_unique<RecordingReportOutput>();
        // The plain pointer is taken before the move, since r is empty once the service takes
        // ownership.
        saida = r.get();
        saida->setPastaPdf(m_dir.path());
        m_anterior = setReportOutputService(std::move(r));

        Connection &c = conn();
        // The natures go in before the accounts, whose BDCODNATSUBCONTA refers to them by the
        // codes 1 and 2.
        Sql::exec(c, QStringLiteral("INSERT INTO TNATSUBCONTA_ECD (BDCODNATSUBCONTA, BDDESCRICAO, BDCODEXP) VALUES "
                                    "(1, 'Mais-valia', '60'), (2, 'Ágio', '65')"));
        // Parameters run correlated account, nature, plan, account: the first call ties Caixa to
        // Capital with nature 2, the second ties Banco to Caixa with nature 1.
        const QString subconta = QStringLiteral("UPDATE PLANOS_TPLA SET BDCODSUBCONTA = ?, BDCODNATSUBCONTA = ? "
                                                "WHERE BDCODPLAPADRAO = ? AND BDCODTPLA = ?");
        Sql::exec(c, subconta, {kCapital, 2, kPlano, kCaixa});
        Sql::exec(c, subconta, {kCaixa, 1, kPlano, kBanco});

        // These two entries make the books differ. Banco's 300,00 from E1 is in both, so its
        // debits come to 300 + 80 = 380 in the fiscal book and 300 + 45 = 345 in the corporate
        // one.
        const qint64 fiscal = lancaLivro(QDate(2024, 2, 12), "80.00", 1);
        const qint64 societaria = lancaLivro(QDate(2024, 1, 28), "45.00", 2);
        // A row belongs to one side of an entry: BDCHAVE is the entry's key and BDDEBCRE is 0 for
        // the debit and 1 for the credit. E1 therefore takes two rows, "A" on Banco's side and "B"
        // on Caixa's.
        const QString ins = QStringLiteral(
            "INSERT INTO ZORV_EMPRESAS_TLSUBCTA (BDCODEMP, BDCHAVE, BDDEBCRE, BDCODPATRIMONIAL, BDCNPJINVESTIDA, "
            "BDQTDEINICIAL, BDIDENTIFICADORITEM, BDDESCRESUMIDA, BDDATARECONHECIMENTO, BDVLRPARCELA, BDADOCAOINICIAL) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // A default QVariant binds as SQL NULL; the export shows such a column as an empty field
        // between two semicolons.
        const QVariant nulo;
        // The one row with every column filled. The instalment is stored in ten-thousandths, so
        // 3000000 is exported as 300,00; the ISO date comes out as 05/01/2024 and TRUE as "Sim".
        Sql::exec(c, ins, {kEmpresa, e1, 0, QStringLiteral("A"), QStringLiteral("12.345.678/0001-95"), 12,
                           QStringLiteral("ITEM-A"), QStringLiteral("Participação Alfa"), QStringLiteral("2024-01-05"),
                           qlonglong(3000000), QStringLiteral("TRUE")});
        // Fills just the code, the short description and the initial adoption flag, leaving the
        // other columns null. lado is 0 for the debit side and 1 for the credit side.
        auto simples = [&](qint64 chave, int lado, const char *cod) {
            Sql::exec(c, ins, {kEmpresa, chave, lado, QString::fromLatin1(cod), nulo, nulo, nulo,
                               QStringLiteral("Item ") + QString::fromLatin1(cod), nulo, nulo, QStringLiteral("FALSE")});
        };
        simples(e1, 1, "B");
        simples(e3, 1, "C3");
        simples(fiscal, 0, "F");
        simples(societaria, 0, "S");
        simples(e0, 0, "FORA");
    }

    // Undoes SetUp in reverse order. saida must not be used after the first call, which takes the
    // recording output out of service.
    void TearDown() override
    {
        setReportOutputService(std::move(m_anterior));
        uRelRazaoAuxiliarSubcontas_Finalization();
        LedgerFixture::TearDown();
    }

    // D Banco C Receita in one book (1 fiscal, 2 corporate).
    qint64 lancaLivro(QDate data, const char *valor, int livro)
    {
        // Posts through the accounting manager and returns the entry's key, which SetUp needs as
        // BDCHAVE for the subaccount row.
        TLancamentoMGR mgr(nullptr);
        Lancamento l;
        l.empresa = kEmpresa;
        l.data = data;
        l.debito = kBanco;
        l.credito = kReceita;
        // The parse result is dereferenced directly, so valor has to be a valid amount with a
        // decimal point, such as "80.00".
        l.valor = *Currency::tryParseDb(QString::fromLatin1(valor));
        l.contabilizacao = livro;
        return mgr.Lancar(l);
    }

    // livro is the index in the screen's radio group, one less than the book number lancaLivro
    // takes: index 0 lists the entry posted with 1 (fiscal), index 1 the one posted with 2
    // (corporate).
    TfrRelRazaoAuxiliarSubcontas *abre(ScreenDriver &d, int livro = 0, int impCta = 0)
    {
        auto *tela = d.open<TfrRelRazaoAuxiliarSubcontas>(QStringLiteral("TfrRelRazaoAuxiliarSubcontas"));
        d.fill(QStringLiteral("edCODEMP"), QString::number(kEmpresa));
        tela->edDatIni->SetData(QDate(2024, 1, 1));
        tela->edDatFin->SetData(QDate(2024, 2, 29));
        tela->rgContabilizacao->SetItemIndex(livro);
        tela->rgImpCta->SetItemIndex(impCta);
        return tela;
    }

    // The CSV export's lines (header first).
    QStringList exportaCsv(ScreenDriver &d, TfrRelRazaoAuxiliarSubcontas *tela, const QString &nome)
    {
        const QString arquivo = m_dir.filePath(nome);
        // The answer to the file dialog is queued before the click, because the handler asks for
        // the name while it runs.
        d.dialogs().answerFile(arquivo);
        // Preview and export share this handler; the button passed as sender selects the CSV.
        tela->spPreviaImpressaoClick(tela->spExportaCSV);
        QFile f(arquivo);
        // An export that wrote no file gives an empty list, which the callers' comparisons of
        // content or size then reject.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // The byte order mark is removed so that the header compares equal, and skipping empty
        // parts drops the piece after the last line break.
        return QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    // The preview's text, one simplified line each.
    QStringList previa(ScreenDriver &d, TfrRelRazaoAuxiliarSubcontas *tela)
    {
        // The count before the click tells a new output from earlier ones, as a test may preview
        // several times on one screen. Unless exactly one was added the result is empty, so an old
        // PDF is not read by mistake.
        const std::size_t n = saida->saidas().size();
        Q_UNUSED(d);
        tela->spPreviaImpressaoClick(tela->spPreviaImpressao);
        if (saida->saidas().size() != n + 1)
            return {};
        QProcess p;
        // With -layout the columns of a printed row stay on one text line, and "-" sends the text
        // to standard output. simplified() below then reduces the padding between columns to
        // single spaces, which the expected strings rely on.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), saida->saidas().back().pdf, QStringLiteral("-")});
        p.waitForFinished();
        QStringList out;
        for (const QString &l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
            if (!l.trimmed().isEmpty())
                out << l.simplified();
        return out;
    }

    // Returns the first match, or a null string when no line holds the text, so a comparison with
    // a non-empty expected text fails instead of crashing.
    static QString linhaCom(const QStringList &linhas, const QString &com)
    {
        for (const QString &l : linhas)
            if (l.contains(com))
                return l;
        return QString();
    }

    // Not owned: the report service holds the object from SetUp until TearDown.
    RecordingReportOutput *saida = nullptr;
    // Holds the PDFs and the CSV files; the directory is deleted with the fixture.
    QTemporaryDir m_dir;

private:
    // The service that was active before SetUp, kept here so that TearDown can put it back.
    std::unique_ptr<ReportOutputService> m_anterior;
};

TEST_P(RelRazaoAuxiliarSubcontasTest, TheScreenHidesTheLevelsAndOffersHowToPrintTheAccount)
{
    ScreenDriver d;
    auto *tela = abre(d);
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Razão auxiliar das subcontas"));
    EXPECT_EQ(tela->getTituloRelatorio(), QStringLiteral("Razão auxiliar das subcontas"));
    // isVisible() is also false for a child of a hidden window, so the check on gbContas next
    // shows that the screen itself is up.
    EXPECT_FALSE(tela->gbNivelConta->isVisible());
    EXPECT_TRUE(tela->gbContas->isVisible());
    EXPECT_EQ(tela->rgImpCta->title(), QStringLiteral(" Imprimir conta "));
    EXPECT_EQ(tela->rgImpCta->Items(), (QStringList{QStringLiteral("Curta"), QStringLiteral("Longa"), QStringLiteral("Ambas")}));
    // Opened again without abre, which sets rgImpCta itself and would hide the screen's own
    // default.
    EXPECT_EQ(d.open<TfrRelRazaoAuxiliarSubcontas>(QStringLiteral("TfrRelRazaoAuxiliarSubcontas"))->rgImpCta->ItemIndex(), 0);
    EXPECT_EQ(tela->getReportDll(), QString::fromLatin1(kBibliotecaRelatoriosZorvanta));
    EXPECT_EQ(tela->fNameFormRel().toLower(), QString::fromLatin1(kRelRazaoSubcontasTemplate).toLower());
}

// One exported line per entry side with subaccount data in the period and
// the book, every column of the side's data; the account range on the
// screen does not narrow it.
TEST_P(RelRazaoAuxiliarSubcontasTest, ExportedRowsOfEachBook)
{
    ScreenDriver d;
    auto *tela = abre(d, 0);
    // A range holding neither subaccount account: the ledger ignores it.
    d.fill(QStringLiteral("edCODCTAINI"), QString::number(kAluguel));
    d.fill(QStringLiteral("edCODCTAFIN"), QString::number(kAluguel));
    const QStringList fiscal = exportaCsv(d, tela, QStringLiteral("fiscal.csv"));
    const QString cabecalho = QStringLiteral(
        "Conta;Nome da conta;Data;Chave;D/C;Conta correlata;Natureza;Código patrimonial;CNPJ investida;"
        "Quantidade inicial;Identificador do item;Descrição resumida;Data do reconhecimento;Parcela da realização;"
        "Adoção inicial;Valor");
    // Builds a row of 16 columns: the first five come from the arguments, and resto brings the
    // other eleven, from the correlated account to the value, already joined by semicolons.
    auto linha = [](int conta, const char *nome, const char *data, qint64 chave, const char *dc, const char *resto) {
        return QStringLiteral("%1;%2;%3;%4;%5;%6").arg(conta).arg(QString::fromUtf8(nome), QString::fromLatin1(data))
            .arg(chave).arg(QString::fromLatin1(dc), QString::fromUtf8(resto));
    };
    // The keys of the two one-book entries are local to SetUp, so they are read back through their
    // unique codes.
    const qint64 f = Sql::scalar(conn(), QStringLiteral("SELECT BDCHAVE FROM ZORV_EMPRESAS_TLSUBCTA WHERE BDCODPATRIMONIAL = 'F'")).toLongLong();
    const qint64 s = Sql::scalar(conn(), QStringLiteral("SELECT BDCHAVE FROM ZORV_EMPRESAS_TLSUBCTA WHERE BDCODPATRIMONIAL = 'S'")).toLongLong();
    // Rows follow the account's classification, then the date: Caixa's two credits come before
    // Banco's debits although "A" and "B" share a date. "S" is absent because it belongs to the
    // other book.
    EXPECT_EQ(fiscal, (QStringList{
                          cabecalho,
                          linha(kCaixa, "Caixa Geral", "05/01/2024", e1, "C", "40;2;B;;;;Item B;;;Não;300,00"),
                          linha(kCaixa, "Caixa Geral", "10/02/2024", e3, "C", "40;2;C3;;;;Item C3;;;Não;200,00"),
                          linha(kBanco, "Banco do Brasil", "05/01/2024", e1, "D",
                                "10;1;A;12.345.678/0001-95;12;ITEM-A;Participação Alfa;05/01/2024;300,00;Sim;300,00"),
                          linha(kBanco, "Banco do Brasil", "12/02/2024", f, "D", "10;1;F;;;;Item F;;;Não;80,00"),
                      }))
        << d.messages().join(QLatin1Char('|')).toStdString();

    tela->rgContabilizacao->SetItemIndex(1);
    const QStringList societaria = exportaCsv(d, tela, QStringLiteral("societaria.csv"));
    // The header and four rows; the assertion also guards the index 4 used below.
    ASSERT_EQ(societaria.size(), 5);
    // Rows 1 to 3 ("B", "C3" and "A") come from entries in both books and must be identical; the
    // last row alone changes, from "F" to "S".
    EXPECT_EQ(societaria.mid(1, 3), fiscal.mid(1, 3));
    EXPECT_EQ(societaria[4], linha(kBanco, "Banco do Brasil", "28/01/2024", s, "D", "10;1;S;;;;Item S;;;Não;45,00"));
}

// The printed totals: per account (debits, credits) and for the report, as
// worked by hand in each book.
TEST_P(RelRazaoAuxiliarSubcontasTest, AccountAndGrandTotalsOfEachBook)
{
    // Caixa's total is not in the table because it is the same in both books: credits of 300 + 200
    // = 500 and no debits.
    const struct {
        int livro;
        const char *banco;
        const char *geral;
    } casos[] = {
        {0, "Total da conta Débitos: 380,00 Créditos: 0,00", "Total geral Débitos: 380,00 Créditos: 500,00"},
        {1, "Total da conta Débitos: 345,00 Créditos: 0,00", "Total geral Débitos: 345,00 Créditos: 500,00"},
    };
    ScreenDriver d;
    auto *tela = abre(d);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.livro);
        // The same screen serves both books, so the second pass also shows that a new choice of
        // book reaches the next preview.
        tela->rgContabilizacao->SetItemIndex(c.livro);
        const QStringList texto = previa(d, tela);
        ASSERT_FALSE(texto.isEmpty()) << d.messages().join(QLatin1Char('|')).toStdString();
        const QString todo = texto.join(QLatin1Char('\n'));
        EXPECT_TRUE(todo.contains(QStringLiteral("Razão auxiliar das subcontas"))) << todo.toStdString();
        EXPECT_TRUE(todo.contains(QStringLiteral("Período: 01/01/2024 a 29/02/2024"))) << todo.toStdString();
        EXPECT_TRUE(todo.contains(c.livro == 0 ? QStringLiteral("Contabilização: Fiscal")
                                               : QStringLiteral("Contabilização: Societária")))
            << todo.toStdString();
        const QStringList totais = texto.filter(QStringLiteral("Total da conta"));
        // One total per account. The size is asserted before totais[0] (Caixa) and totais[1]
        // (Banco) are read.
        ASSERT_EQ(totais.size(), 2) << todo.toStdString();
        EXPECT_EQ(totais[0], QStringLiteral("Total da conta Débitos: 0,00 Créditos: 500,00"));
        EXPECT_EQ(totais[1], QString::fromUtf8(c.banco));
        EXPECT_EQ(linhaCom(texto, QStringLiteral("Total geral")), QString::fromUtf8(c.geral));
        // Caixa before Banco (classification order), E0 outside the period.
        const int caixa = int(texto.indexOf(QStringLiteral("Subconta: 10 - Caixa Geral")));
        // indexOf on a list compares whole lines and gives -1 when there is none, hence the check
        // that caixa is at least 0 before the order is compared.
        const int banco = int(texto.indexOf(QStringLiteral("Subconta: 11 - Banco do Brasil")));
        EXPECT_GE(caixa, 0) << todo.toStdString();
        EXPECT_GT(banco, caixa);
        // E0 debits Caixa with 1.000,00 on 15/12/2023; if it were let in, Caixa's debits would no
        // longer print as 0,00.
        EXPECT_FALSE(todo.contains(QStringLiteral("FORA")));
        // The line ends with the instalment, the adoption flag and the value of the entry side, in
        // that order.
        EXPECT_TRUE(linhaCom(texto, QStringLiteral("Participação Alfa")).endsWith(QStringLiteral("300,00 Sim 300,00")))
            << todo.toStdString();
    }
    // Writes page images for a person to look at when the variable is set; no expectation depends
    // on them. front() is the first preview, the fiscal one.
    if (const QByteArray dir = qgetenv("ZORV_SCREENSHOTS"); !dir.isEmpty())
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("70"),
                                                       saida->saidas().front().pdf,
                                                       QString::fromLocal8Bit(dir) + QStringLiteral("/razao_subcontas_previa")});
    d.screenshot(QStringLiteral("rel_razao_auxiliar_subcontas"));
}

// rgImpCta: the subaccount and its correlated account printed by reduced
// code, classification or both.
TEST_P(RelRazaoAuxiliarSubcontasTest, AccountPrintedShortLongOrBoth)
{
    // conta and correlata are the expected CSV fields, while cabecalho is the whole heading line
    // expected in the preview. Both outputs have to follow the same choice.
    const struct {
        int impCta;
        const char *cabecalho;
        const char *conta;
        const char *correlata;
    } casos[] = {
        {0, "Subconta: 11 - Banco do Brasil", "11", "10"},
        {1, "Subconta: 1.1.01.002 - Banco do Brasil", "1.1.01.002", "1.1.01.001"},
        {2, "Subconta: 11 - 1.1.01.002 - Banco do Brasil", "11 - 1.1.01.002", "10 - 1.1.01.001"},
    };
    ScreenDriver d;
    auto *tela = abre(d);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.impCta);
        tela->rgImpCta->SetItemIndex(c.impCta);
        const QStringList texto = previa(d, tela);
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.cabecalho))) << texto.join(QLatin1Char('\n')).toStdString();
        // Each case exports to its own file, so a failed export cannot be hidden by the file of
        // the case before.
        const QStringList csv = exportaCsv(d, tela, QStringLiteral("imp%1.csv").arg(c.impCta));
        ASSERT_EQ(csv.size(), 5);
        const QStringList campos = csv[3].split(QLatin1Char(';'));
        ASSERT_GE(campos.size(), 6);
        EXPECT_EQ(campos[0], QString::fromLatin1(c.conta));
        EXPECT_EQ(campos[5], QString::fromLatin1(c.correlata));
    }
}

// A period without subaccount data: the usual message, no output.
TEST_P(RelRazaoAuxiliarSubcontasTest, EmptyPeriodSaysThereIsNothingToPrint)
{
    ScreenDriver d;
    auto *tela = abre(d);
    // The latest subaccount data is from 12/02/2024, so March holds none. The dates are set after
    // abre, which fills in January and February.
    tela->edDatIni->SetData(QDate(2024, 3, 1));
    tela->edDatFin->SetData(QDate(2024, 3, 31));
    d.click(QStringLiteral("spPreviaImpressao"));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Não há dados a serem impressos.")});
    // The message alone is not enough: an empty report must not reach the output service either.
    EXPECT_TRUE(saida->saidas().empty());
}

// TEST_P bodies are just patterns until they are instantiated; this line runs each of them once
// per database backend.
ZORV_ON_EACH_BACKEND(RelRazaoAuxiliarSubcontasTest);

} // namespace
} // namespace zorv::test
