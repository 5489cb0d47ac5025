// A client's month imported into the sample company, as an accountant does
// it: through the sample's stored layouts and exchange plan, from a text
// file and from a spreadsheet, the review fixing what the file got wrong
// before anything is posted; a broken file is refused with its line and
// field and leaves the books as they were.

#include "tests/support/ConferenciaSaldos.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"

#include "integration/RevisaoLancamentosTela.h"
#include "integration/uConsultaImportaLancTXT.h"
#include "integration/uImportacaoLancamentoViaArquivo.h"
#include "integration/uImportacaoLancamentoViaPlanilha.h"
#include "platform/accounting/DemoDatabase.h"
#include "platform/accounting/DemoImportacao.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/importacao/PlanilhaRejeitados.h"
#include "platform/importacao/TImportacaoLancamentoContabilTxtMgr.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/services/TInconsistencias_QZM.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TResourceCountQZM.h"

#include <QFile>
#include <QTemporaryDir>

namespace zorv::test {
namespace {

// This code goes both into the host's current-company global and into the queries that read the
// entries back, so the screens post to the same company the checks look at.
constexpr int kFimAFimEmpresa = 1;

// The base fixture supplies the connection. On top of it this class changes state that outlives
// one test: the default connection, the old-routine folder, the class registry and the host's
// company and user. TearDown has to put back whatever SetUp changes here, because the next test
// runs in the same process.
class ImportacaoFimAFim : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        // Both tests rely on the sample holding no entry dated 1 January 2025 or later: they
        // expect janeiro() to be empty until an import succeeds. Sample data that reached into
        // 2025 would break those checks and the indexes used on the result.
        DemoDatabase::create(conn(), 202412);
        Connection::setDefaultConnection(&conn());
        ASSERT_TRUE(m_pasta.isValid());
        // No marker file: the current routine.
        TfrImportacaoLancamentoViaArquivo::SetPastaRotinaAntiga(m_pasta.path());
        // Each screen class is paired with the functions that register and unregister it. The
        // string is what the registry is asked for, so it must match the class name exactly.
        for (const auto &[classe, ini, fim] :
             {std::tuple{"TfrImportacaoLancamentoViaArquivo", &uImportacaoLancamentoViaArquivo_Initialization,
                         &uImportacaoLancamentoViaArquivo_Finalization},
              std::tuple{"TfrImportacaoLancamentoViaPlanilha", &uImportacaoLancamentoViaPlanilha_Initialization,
                         &uImportacaoLancamentoViaPlanilha_Finalization},
              std::tuple{"TfrConsultaImportaLancTXT", &uConsultaImportaLancTXT_Initialization,
                         &uConsultaImportaLancTXT_Finalization}}) {
            // A class that is already registered is left alone and its finalizer is not kept, so
            // TearDown removes only what this fixture added.
            if (!ClassRegistry::instance().isRegistered(QString::fromLatin1(classe))) {
                ini();
                m_finalizar.push_back(fim);
            }
        }
        // The old values must be read before the two assignments below, or TearDown would restore
        // the test's own company and user.
        m_empresaAnterior = hostGlobals().WP_EMPRESA;
        m_usuarioAnterior = hostGlobals().WP_CODIGOUSUARIO;
        hostGlobals().WP_EMPRESA = kFimAFimEmpresa;
        hostGlobals().WP_CODIGOUSUARIO = 1;
    }
    void TearDown() override
    {
        hostGlobals().WP_EMPRESA = m_empresaAnterior;
        hostGlobals().WP_CODIGOUSUARIO = m_usuarioAnterior;
        for (auto fim : m_finalizar)
            fim();
        TfrImportacaoLancamentoViaArquivo::SetPastaRotinaAntiga(QString());
        // The default connection is a bare pointer to the fixture's connection, so it is cleared
        // before the base class tears down. The balance check that follows is handed the
        // connection explicitly and does not need the default.
        Connection::setDefaultConnection(nullptr);
        // Whatever was posted, the kept balances equal a rebuild.
        ConfereSaldos(conn());
        DbBackendTest::TearDown();
    }

    // Turns a classification of the sample chart into the account code that entries store in their
    // debit and credit columns. The expected values therefore come from the database and not from
    // fixed codes.
    int conta(const char *classificacao)
    {
        return Sql::scalar(conn(), QStringLiteral("SELECT BDCODTPLA FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? AND BDCTALON = ?"),
                           {DemoDatabase::kChart, QString::fromLatin1(classificacao)})
            .toInt();
    }
    // Writes one line per string, each ended by a newline, as UTF-8 so the accented texts survive.
    // Opening write-only truncates, so a name used again, as in the loop over broken files, holds
    // only the new lines. The file is closed when the function returns, before a screen reads it.
    QString texto(const QString &nome, const QStringList &linhas)
    {
        const QString caminho = m_pasta.filePath(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        for (const QString &l : linhas)
            f.write((l + QLatin1Char('\n')).toUtf8());
        return caminho;
    }
    // The entries of January 2025 of the company, by key: key, debit, credit, value in cents.
    std::vector<std::tuple<qint64, int, int, qint64>> janeiro()
    {
        std::vector<std::tuple<qint64, int, int, qint64>> r;
        // The date has a lower bound only, so an entry posted by mistake to a later month would
        // also show up and upset the expected count. The order by key is what lets the tests
        // address entries by index.
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT BDCHAVE, BDDEBITO, BDCREDITO, BDVALOR FROM ZORV_EMPRESAS_TLAN WHERE "
                                                "BDCODEMP = ? AND BDDATA >= ? ORDER BY BDCHAVE"),
                                 {kFimAFimEmpresa, Dialect::dateValue(QDate(2025, 1, 1))});
        // The raw amount carries four decimals, so dividing by 100 leaves cents: 1.500,00 is
        // 15000000 raw and comes back as 150000. The division is on integers and drops anything
        // below a cent.
        while (q.next())
            r.emplace_back(q.value(0).toLongLong(), q.value(1).toInt(), q.value(2).toInt(),
                           moedaDaColuna(q.value(3)).raw() / 100);
        return r;
    }
    // Serves both imports, since the spreadsheet screen is passed here as a text-file screen; only
    // the file and the layout code differ. The period covers the whole of January 2025, which
    // contains the dates of the valid lines.
    void preencheTela(ScreenDriver &d, TfrImportacaoLancamentoViaArquivo *tela, const QString &arquivo, int layout)
    {
        d.fill(QStringLiteral("edDATINI"), QStringLiteral("01/01/2025"));
        d.fill(QStringLiteral("edDATFIN"), QStringLiteral("31/01/2025"));
        d.fill(QStringLiteral("edCodImpLanc"), QString::number(layout));
        d.fill(QStringLiteral("edCODPLATROCAINT"), QString::number(demoImportacao::kPlanoTroca));
        // The path is set on the control itself, while the other fields are filled by name through
        // the driver.
        tela->edARQUIVO->SetDiretorio(arquivo);
    }

    QTemporaryDir m_pasta;

private:
    // Holds finalizers only for the classes SetUp had to register; it stays empty when all three
    // were there already.
    std::vector<void (*)()> m_finalizar;
    int m_empresaAnterior = 0;
    int m_usuarioAnterior = 0;
};

// The two imports share one database and run in a fixed order: the spreadsheet's entries are
// expected to take the keys right after those of the text file.
TEST_P(ImportacaoFimAFim, AClientsMonthFromATextFileAndASpreadsheetReviewedFixedAndPosted)
{
    const int caixa = conta("1.1.1.01.001");
    const int servicos = conta("3.1.1.03.001");
    const int consultoria = conta("4.2.2.02.003");
    const int juros = conta("3.3.1.01.001");
    // One account that is not found as a positive code, such as a zero, makes the product zero and
    // stops the test before any entry is compared against it.
    ASSERT_GT(caixa * servicos * consultoria * juros, 0);
    // Read before the first import, as every expected key counts from it. If the highest key were
    // 40, the text file's entries would be 41 to 43 and the spreadsheet's 44 and 45.
    const qint64 ultimaChave =
        Sql::scalar(conn(), QStringLiteral("SELECT MAX(BDCHAVE) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ?"), {kFimAFimEmpresa})
            .toLongLong();

    // The text file: classifications, the client's own "CAIXA" (the exchange
    // plan makes it "Caixa Geral") and an account the chart does not have.
    const QString txt = texto(QStringLiteral("cliente_janeiro.txt"),
                              {QStringLiteral("02/01/2025;1.1.1.01.001;3.1.1.03.001;1.500,00;;Serviço prestado;NF 101"),
                               QStringLiteral("05/01/2025;CAIXA;3.1.1.03.001;250,00;;Serviço à vista;NF 102"),
                               QStringLiteral("10/01/2025;4.2.2.02.003;CAIXA DO SOCIO;300,00;;Consultoria;NF 103")});
    {
        ScreenDriver d;
        auto *tela = d.open<TfrImportacaoLancamentoViaArquivo>(QStringLiteral("TfrImportacaoLancamentoViaArquivo"));
        preencheTela(d, tela, txt, demoImportacao::kLayoutTexto);
        d.screenshot(QStringLiteral("ImportacaoLancamentoViaArquivo_preenchida"));
        d.click(QStringLiteral("spOK"));
        // From here the driver acts on the review form, so the later clicks on spImportar go
        // there. If the import stopped earlier the cast gives null, and the assertion prints the
        // messages the user would have seen.
        auto *revisao = qobject_cast<TfrConsultaImportaLancTXT *>(d.switchTo(QStringLiteral("frConsultaImportaLancTXT")));
        ASSERT_NE(revisao, nullptr) << d.messages().join(QLatin1Char('\n')).toStdString();
        d.screenshot(QStringLiteral("ConsultaImportaLancTXT_revisao"));
        EXPECT_TRUE(janeiro().empty()) << "nothing is posted before the review";

        // The unknown account waits in the review with the file's text.
        ClientDataSet &lan = *tela->ImportacaoAtual()->Lancamentos();
        ASSERT_EQ(lan.RecordCount(), 3);
        // The third line of the file is the one with the unknown credit account, and it is the
        // last record.
        lan.Last();
        ASSERT_TRUE(lan.FN("bdCREDITO").IsNull());
        EXPECT_EQ(lan.FN("BDCREDITOARQ").AsString(), QStringLiteral("CAIXA DO SOCIO"));
        // The finding is the worker's, in the screen's list; importing now
        // posts nothing.
        EXPECT_TRUE(tela->Inconsistencias_QZM->Texto().contains(
            QStringLiteral("Linha 3: conta crédito \"CAIXA DO SOCIO\" não encontrada no plano de contas 1.")))
            << tela->Inconsistencias_QZM->Texto().toStdString();
        d.click(QStringLiteral("spImportar"));
        // The screen's list is silent: the refusal itself tells why.
        const QStringList recusa = d.takeMessages();
        // Taking the messages also empties the driver's list; otherwise the refusal would still
        // stand beside the success message expected further down.
        ASSERT_EQ(recusa.size(), 1) << recusa.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(recusa.first().startsWith(QStringLiteral("Importação não realizada.")));
        EXPECT_TRUE(recusa.first().contains(QStringLiteral("CAIXA DO SOCIO"))) << recusa.first().toStdString();
        EXPECT_TRUE(janeiro().empty());

        // The edit below names a field and a value but no record, so the cursor is put back on the
        // third entry first; the refused import ran in between.
        lan.Last();
        ASSERT_TRUE(revisao->Revisao()->CampoEditado(QStringLiteral("bdCREDITO"), caixa));
        d.click(QStringLiteral("spImportar"));
        EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Importação realizada com sucesso.")});
    }
    const auto texto1 = janeiro();
    ASSERT_EQ(texto1.size(), 3u);
    // Line one is 1.500,00, or 150000 cents. Line two reaches the same debit account although the
    // file says "CAIXA", which shows the exchange plan at work. Line three has its credit from the
    // correction made in the review.
    EXPECT_EQ(texto1[0], std::make_tuple(ultimaChave + 1, caixa, servicos, qint64(150000)));
    EXPECT_EQ(texto1[1], std::make_tuple(ultimaChave + 2, caixa, servicos, qint64(25000)));
    EXPECT_EQ(texto1[2], std::make_tuple(ultimaChave + 3, consultoria, caixa, qint64(30000)));

    // The spreadsheet: a title row, then an entry with interest (the
    // preparation's accounts make it an entry of its own).
    const QString xlsx = m_pasta.filePath(QStringLiteral("cliente_janeiro.xlsx"));
    // The writer of rejected rows is borrowed to produce the client's spreadsheet: first the
    // headings, then one row whose cells follow the same ten columns. Fine and discount are left
    // blank, and only the interest is filled.
    GravaPlanilhaRejeitados(xlsx,
                            {QStringLiteral("Data"), QStringLiteral("Débito"), QStringLiteral("Crédito"), QStringLiteral("Valor"),
                             QStringLiteral("Histórico"), QStringLiteral("Complemento"), QStringLiteral("Documento"),
                             QStringLiteral("Multa"), QStringLiteral("Juros"), QStringLiteral("Desconto")},
                            {{QStringLiteral("15/01/2025"), QStringLiteral("1.1.1.01.001"), QStringLiteral("3.1.1.03.001"),
                              QStringLiteral("800,00"), QString(), QStringLiteral("Recebimento em atraso"),
                              QStringLiteral("NF 104"), QString(), QStringLiteral("12,50"), QString()}});
    {
        ScreenDriver d;
        auto *tela = d.open<TfrImportacaoLancamentoViaPlanilha>(QStringLiteral("TfrImportacaoLancamentoViaPlanilha"));
        preencheTela(d, tela, xlsx, demoImportacao::kLayoutPlanilha);
        d.click(QStringLiteral("spOK"));
        auto *revisao = qobject_cast<TfrConsultaImportaLancTXT *>(d.switchTo(QStringLiteral("frConsultaImportaLancTXT")));
        ASSERT_NE(revisao, nullptr) << d.messages().join(QLatin1Char('\n')).toStdString();
        d.click(QStringLiteral("spImportar"));
        EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Importação realizada com sucesso.")});
    }
    const auto todos = janeiro();
    // Three entries from the text file plus two from the single spreadsheet row: 800,00 against
    // services (80000) and 12,50 against interest (1250), both debiting the cash account. The
    // blank fine and discount add none.
    ASSERT_EQ(todos.size(), 5u);
    EXPECT_EQ(todos[3], std::make_tuple(ultimaChave + 4, caixa, servicos, qint64(80000)));
    EXPECT_EQ(todos[4], std::make_tuple(ultimaChave + 5, caixa, juros, qint64(1250)));
    // The row became two entries, yet the count is one, so it does not follow the entries posted.
    // The text import that ran earlier does not add to it either.
    EXPECT_EQ(TResourceCountQZM::Quantidade(conn(), TfrImportacaoLancamentoViaPlanilha::kRecursoImportacaoPlanilha), 1);
}

TEST_P(ImportacaoFimAFim, ABrokenFileIsRefusedByLineAndFieldAndNothingIsPosted)
{
    const struct {
        const char *caso;
        QStringList linhas;
        const char *mensagem;
    } casos[] = {
        {"three decimals",
         {QStringLiteral("02/01/2025;1.1.1.01.001;3.1.1.03.001;10,00;;ok;1"),
          QStringLiteral("03/01/2025;1.1.1.01.001;3.1.1.03.001;12,345;;três casas;2")},
         "Linha 2, campo \"Valor:\": valor inválido \"12,345\"."},
        {"impossible date",
         {QStringLiteral("31/02/2025;1.1.1.01.001;3.1.1.03.001;10,00;;fevereiro;1")},
         "Linha 1, campo \"Data:\": data inválida \"31/02/2025\"."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const QString arquivo = texto(QStringLiteral("quebrado.txt"), c.linhas);
        ScreenDriver d;
        auto *tela = d.open<TfrImportacaoLancamentoViaArquivo>(QStringLiteral("TfrImportacaoLancamentoViaArquivo"));
        preencheTela(d, tela, arquivo, demoImportacao::kLayoutTexto);
        d.click(QStringLiteral("spOK"));
        EXPECT_TRUE(tela->Inconsistencias_QZM->Texto().contains(QString::fromUtf8(c.mensagem)))
            << tela->Inconsistencias_QZM->Texto().toStdString();
        // A file that cannot be read in full never reaches the review, unlike an unknown account,
        // which is left for the user to correct there.
        EXPECT_FALSE(d.has(QStringLiteral("frConsultaImportaLancTXT")));
        // The user is told the line and the field, not only the list.
        EXPECT_EQ(d.takeMessages(),
                  QStringList{QStringLiteral("Importação não realizada. Verifique o(s) seguinte(s) item(s):\n") +
                              QString::fromUtf8(c.mensagem)});
        // Checked after each case, so an entry that slipped through is reported under the case
        // that caused it.
        EXPECT_TRUE(janeiro().empty());
    }
}

ZORV_ON_EACH_BACKEND(ImportacaoFimAFim);

} // namespace
} // namespace zorv::test
