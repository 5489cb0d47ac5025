// The two entry-import screens: what they check before anything runs, the
// options that follow the company and the layout, the automatic-transaction
// toggle and the worker they hold (current routine or, with the marker file,
// the older one).

#include "tests/integration/ImportacaoTelaFixture.h"

#include "platform/accounting/LookupKinds.h"
#include "platform/importacao/TImportacaoLancamentoContabilTxtMgr.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TResourceCountQZM.h"

#include <QCheckBox>
#include <QPointer>
#include <QToolButton>

namespace zorv::test {
namespace {

struct TelaImportacao {
    const char *classe;
    const char *titulo;
    TTipoCodigo gerador;
};

const TelaImportacao kTelas[] = {
    {"TfrImportacaoLancamentoViaArquivo", "Importação de lançamentos via arquivo TXT", tcGeradorImportLancamento},
    {"TfrImportacaoLancamentoViaPlanilha", "Importação de lançamentos via arquivo planilha",
     tcGeradorImportLancamentoPlanilha},
};

TEST_P(ImportacaoTelaTest, BothScreensOpenWithTheFirstParticipantSequenceAndAutomaticTransactionsOn)
{
    for (const TelaImportacao &t : kTelas) {
        SCOPED_TRACE(t.classe);
        ScreenDriver d;
        auto *tela = d.open<TfrImportacaoLancamentoViaArquivo>(QString::fromLatin1(t.classe));
        EXPECT_EQ(tela->windowTitle(), QString::fromUtf8(t.titulo));
        EXPECT_EQ(tela->edCodImpLanc->TipoCodigo(), t.gerador);
        EXPECT_EQ(tela->cbSeqValidPart->ItemIndex(), 0);
        QStringList itens;
        for (int i = 0; i < tela->cbSeqValidPart->count(); ++i)
            itens << tela->cbSeqValidPart->itemText(i);
        EXPECT_EQ(itens, (QStringList{QStringLiteral("CNPJ-CPF/Apelido/Código"), QStringLiteral("Apelido/CNPJ-CPF/Código"),
                                      QStringLiteral("Código/Apelido/CNPJ-CPF")}));
        EXPECT_TRUE(tela->spGerarTransacao->isChecked());
        EXPECT_EQ(tela->spGerarTransacao->property("tag").toInt(), 1);
        EXPECT_FALSE(tela->spConsulta->isVisible());
        EXPECT_TRUE(tela->spFiliais->isVisible());
        EXPECT_EQ(d.has(QStringLiteral("ckGerarNovaPlanilha")),
                  qobject_cast<TfrImportacaoLancamentoViaPlanilha *>(tela) != nullptr);
        d.screenshot(QString::fromLatin1(t.classe));
    }
}

TEST_P(ImportacaoTelaTest, TheTransactionButtonTogglesItsStateAndHint)
{
    ScreenDriver d;
    auto *tela = d.open<TfrImportacaoLancamentoViaArquivo>(QStringLiteral("TfrImportacaoLancamentoViaArquivo"));
    d.click(QStringLiteral("spGerarTransacao"));
    EXPECT_FALSE(tela->spGerarTransacao->isChecked());
    EXPECT_EQ(tela->spGerarTransacao->property("tag").toInt(), 0);
    EXPECT_EQ(tela->spGerarTransacao->toolTip(), QStringLiteral("Transação automática - Desativada"));
    d.click(QStringLiteral("spGerarTransacao"));
    EXPECT_TRUE(tela->spGerarTransacao->isChecked());
    EXPECT_EQ(tela->spGerarTransacao->property("tag").toInt(), 1);
    EXPECT_EQ(tela->spGerarTransacao->toolTip(), QStringLiteral("Transação automática - Ativada"));
}

// Automatic apportionment needs both a cost-centre plan and prepared
// apportionments; otherwise the option is disabled and cleared.
TEST_P(ImportacaoTelaTest, AutomaticApportionmentFollowsTheCompanysPlanAndPreparedApportionments)
{
    const struct {
        const char *caso;
        int comRateio;    // the company with a prepared apportionment (0 none)
        int empresa;
        bool habilitado;
    } casos[] = {
        {"plan and apportionment", 1, 1, true},
        {"no apportionment at all", 0, 1, false},
        {"another company's apportionment", 2, 1, false},
        {"apportionment but no cost-centre plan", 3, 3, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        Sql::exec(conn(), QStringLiteral("DELETE FROM ZORV_EMPRESAS_TRAT"));
        if (c.comRateio)
            Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_EMPRESAS_TRAT (BDCODEMP, BDCODPLAPADRAO, BDCODTPLA, "
                                             "BDCODCENTRO, BDCODTPCC, BDPERC) VALUES (?, 1, 1, 1, 1, 50)"),
                      {c.comRateio});
        ScreenDriver d;
        auto *tela = d.open<TfrImportacaoLancamentoViaArquivo>(QStringLiteral("TfrImportacaoLancamentoViaArquivo"));
        // Start from the company that has everything, ticked, then move.
        tela->ckRateioAutomatico->setEnabled(true);
        tela->ckRateioAutomatico->setChecked(true);
        d.fill(QStringLiteral("edCODEMP"), QString::number(c.empresa));
        EXPECT_EQ(tela->ckRateioAutomatico->isEnabled(), c.habilitado);
        if (!c.habilitado) {
            EXPECT_FALSE(tela->ckRateioAutomatico->isChecked());
        }
    }
}

// Nothing runs while the sequence or the file is missing: one information
// dialog each, checked in this order.
TEST_P(ImportacaoTelaTest, MissingSequenceOrFileStopsBeforeTheImportWithItsMessage)
{
    const QString existente = arquivo(QStringLiteral("lancamentos.txt"), {QStringLiteral("01/03/2024;11;41;10,00")});
    const struct {
        const char *caso;
        int sequencia;
        QString arquivo;
        const char *mensagem;
        const char *foco;
    } casos[] = {
        {"no sequence", -1, existente, "Selecione a sequência de validação de participante.", "cbSeqValidPart"},
        {"no sequence, no file", -1, QString(), "Selecione a sequência de validação de participante.", "cbSeqValidPart"},
        {"no file", 2, QString(), "Arquivo não encontrado ou inexistente.", "edARQUIVO"},
        {"a file that is not there", 0, m_pasta.filePath(QStringLiteral("nada.txt")),
         "Arquivo não encontrado ou inexistente.", "edARQUIVO"},
        {"a folder", 0, m_pasta.path(), "Arquivo não encontrado ou inexistente.", "edARQUIVO"},
    };
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_TCONFIG_IMP_LANC_PLAN (BDCODIMPLANC, BDMODELO, BDA) "
                                     "VALUES (3, 'Planilha', 1)"));
    for (const TelaImportacao &t : kTelas) {
        for (const auto &c : casos) {
            SCOPED_TRACE(std::string(t.classe) + ": " + c.caso);
            ScreenDriver d;
            auto *tela = d.open<TfrImportacaoLancamentoViaArquivo>(QString::fromLatin1(t.classe));
            if (qobject_cast<TfrImportacaoLancamentoViaPlanilha *>(tela))
                d.fill(QStringLiteral("edCodImpLanc"), QStringLiteral("3"));
            tela->cbSeqValidPart->SetItemIndex(c.sequencia);
            tela->edARQUIVO->SetDiretorio(c.arquivo);
            d.click(QStringLiteral("spOK"));
            EXPECT_EQ(d.takeMessages(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_EQ(d.focusedName(), QString::fromLatin1(c.foco));
            EXPECT_EQ(lancamentos(1), 0);
        }
    }

    // The spreadsheet screen has no import without its layout.
    ScreenDriver d;
    auto *tela = d.open<TfrImportacaoLancamentoViaPlanilha>(QStringLiteral("TfrImportacaoLancamentoViaPlanilha"));
    tela->edARQUIVO->SetDiretorio(existente);
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("O código deve ser informado.")});
    EXPECT_EQ(d.focusedName(), QStringLiteral("edCodImpLanc"));
}

TEST_P(ImportacaoTelaTest, ChoosingASpreadsheetLayoutFillsOnlyAnEmptyFileName)
{
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_TCONFIG_IMP_LANC_PLAN (BDCODIMPLANC, BDMODELO, BDARQUIVO, BDA) "
                                     "VALUES (7, 'Cliente', '/dados/cliente.xlsx', 1)"));
    ScreenDriver d;
    auto *tela = d.open<TfrImportacaoLancamentoViaPlanilha>(QStringLiteral("TfrImportacaoLancamentoViaPlanilha"));
    tela->edARQUIVO->SetDiretorio(QStringLiteral("/meus/marco.xlsx"));
    d.fill(QStringLiteral("edCodImpLanc"), QStringLiteral("7"));
    EXPECT_EQ(tela->edARQUIVO->Diretorio(), QStringLiteral("/meus/marco.xlsx"));

    tela->edARQUIVO->SetDiretorio(QString());
    d.fill(QStringLiteral("edCodImpLanc"), QStringLiteral(""));
    d.takeMessages();
    d.fill(QStringLiteral("edCodImpLanc"), QStringLiteral("7"));
    EXPECT_EQ(tela->edARQUIVO->Diretorio(), QStringLiteral("/dados/cliente.xlsx"));
}

// The marker file is looked for each time a worker is made: at creation, and
// again when a run finds a worker of the other kind.
TEST_P(ImportacaoTelaTest, TheMarkerFileDecidesTheWorkerAtCreation)
{
    for (const TelaImportacao &t : kTelas) {
        SCOPED_TRACE(t.classe);
        {
            ScreenDriver d;
            auto *tela = d.open<TfrImportacaoLancamentoViaArquivo>(QString::fromLatin1(t.classe));
            EXPECT_FALSE(tela->RotinaAntiga());
            EXPECT_NE(tela->ImportacaoAtual(), nullptr);
            EXPECT_EQ(tela->ImportacaoAntiga(), nullptr);
        }
        criaMarcador();
        {
            ScreenDriver d;
            auto *tela = d.open<TfrImportacaoLancamentoViaArquivo>(QString::fromLatin1(t.classe));
            EXPECT_TRUE(tela->RotinaAntiga());
            EXPECT_EQ(tela->ImportacaoAtual(), nullptr);
            EXPECT_NE(tela->ImportacaoAntiga(), nullptr);
        }
        removeMarcador();
    }
}

// With the marker file both screens hand the file to the entry manager's
// older routine: "," between fields, the default columns when no layout is
// given, posted at once. Nothing of the current routine reaches it: not the
// spreadsheet layout, not ";", not the rejected-lines spreadsheet.
TEST_P(ImportacaoTelaTest, WithTheMarkerFileBothScreensPostThroughTheOlderRoutine)
{
    criaMarcador();
    int esperado = 0;
    for (const TelaImportacao &t : kTelas) {
        SCOPED_TRACE(t.classe);
        // A line outside the period: the current routine would list it in
        // the rejected-lines spreadsheet.
        const QString csv = arquivo(QStringLiteral("%1.csv").arg(QString::fromLatin1(t.classe)),
                                    {QStringLiteral("10/03/2024,11,41,10.00,1,Venda à vista,NF1"),
                                     QStringLiteral("11/03/2024,12,41,20.50,1,Venda no banco,NF2"),
                                     QStringLiteral("02/04/2024,11,41,5.00,1,Fora do período,NF3")});
        ScreenDriver d;
        auto *tela = d.open<TfrImportacaoLancamentoViaArquivo>(QString::fromLatin1(t.classe));
        QPointer<TLancamentoMGR> antes = tela->ImportacaoAntiga();
        ASSERT_FALSE(antes.isNull());
        d.fill(QStringLiteral("edDATINI"), QStringLiteral("01/03/2024"));
        d.fill(QStringLiteral("edDATFIN"), QStringLiteral("31/03/2024"));
        tela->edARQUIVO->SetDiretorio(csv);
        tela->cbSeqValidPart->SetItemIndex(2);
        if (auto *planilha = qobject_cast<TfrImportacaoLancamentoViaPlanilha *>(tela)) {
            // The older routine knows text layouts only: the code chosen on
            // the spreadsheet screen is read as one of those.
            Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_TCONFIG_IMP_LANC_PLAN (BDCODIMPLANC, BDMODELO, BDA, BDB) "
                                             "VALUES (3, 'Só duas colunas', 2, 3)"));
            Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_TCONFIG_IMP_LANC (BDCODIMPLANC, BDMODELO, BDCOMDELIMITADOR, "
                                             "BDDELIMITADOR, BDDATA, BDDEBITO, BDCREDITO, BDVALOR) VALUES (3, 'Vírgula', "
                                             "'TRUE', ',', 'CAMPO(1)', 'CAMPO(2)', 'CAMPO(3)', 'CAMPO(4)')"));
            d.fill(QStringLiteral("edCodImpLanc"), QStringLiteral("3"));
            planilha->ckGerarNovaPlanilha->setChecked(true);
        }
        d.click(QStringLiteral("spOK"));
        esperado += 2;
        EXPECT_EQ(lancamentos(1), esperado) << d.messages().join(QLatin1Char('\n')).toStdString();
        EXPECT_NE(tela->ImportacaoAntiga(), nullptr);
        EXPECT_TRUE(antes.isNull()) << "the older routine's worker is made again at each start";
        EXPECT_FALSE(QFile::exists(TImportacaoLancamentoContabilTxtMgr::ArquivoRejeitados(csv)));
        EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1 "
                                                     "AND BDDATA > ?"),
                              {Dialect::dateValue(QDate(2024, 3, 31))})
                      .toInt(),
                  0)
            << "the line outside the period stays out";
    }
}

// Removing the marker while a screen opened with it stays open: the next
// run makes the current worker instead of running on the entry manager.
TEST_P(ImportacaoTelaTest, MarkerRemovedWhileOpenTheNextRunUsesTheCurrentWorker)
{
    criaMarcador();
    const QString txt = arquivo(QStringLiteral("atual.txt"), {QStringLiteral("10/03/2024;11;41;10,00")});
    ScreenDriver d;
    auto *tela = d.open<TfrImportacaoLancamentoViaArquivo>(QStringLiteral("TfrImportacaoLancamentoViaArquivo"));
    ASSERT_NE(tela->ImportacaoAntiga(), nullptr);
    removeMarcador();
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_TCONFIG_IMP_LANC (BDCODIMPLANC, BDMODELO, BDCOMDELIMITADOR, "
                                     "BDDELIMITADOR, BDDATA, BDDEBITO, BDCREDITO, BDVALOR) "
                                     "VALUES (5, 'Ponto e vírgula', 'TRUE', ';', 'CAMPO(1)', 'CAMPO(2)', 'CAMPO(3)', 'CAMPO(4)')"));
    d.fill(QStringLiteral("edCodImpLanc"), QStringLiteral("5"));
    tela->edARQUIVO->SetDiretorio(txt);
    d.click(QStringLiteral("spOK"));
    ASSERT_NE(tela->ImportacaoAtual(), nullptr);
    EXPECT_EQ(tela->ImportacaoAntiga(), nullptr);
    // The current routine read the file with the layout's ";" (the older
    // one would have found one field and posted nothing either way).
    EXPECT_EQ(tela->ImportacaoAtual()->LinhasLidas(), 1) << d.messages().join(QLatin1Char('\n')).toStdString();
}

// One use of feature 43 per run of the spreadsheet screen that reaches its
// end, whatever the worker found; the text screen counts nothing.
TEST_P(ImportacaoTelaTest, OnlyTheSpreadsheetScreenCountsItsRuns)
{
    const QString quebrada = arquivo(QStringLiteral("quebrada.xlsx"), {QStringLiteral("não é uma planilha")});
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_TCONFIG_IMP_LANC_PLAN (BDCODIMPLANC, BDMODELO, BDA, BDB, BDC, BDD) "
                                     "VALUES (3, 'Planilha', 1, 2, 3, 4)"));
    for (const TelaImportacao &t : kTelas) {
        SCOPED_TRACE(t.classe);
        ScreenDriver d;
        auto *tela = d.open<TfrImportacaoLancamentoViaArquivo>(QString::fromLatin1(t.classe));
        if (qobject_cast<TfrImportacaoLancamentoViaPlanilha *>(tela))
            d.fill(QStringLiteral("edCodImpLanc"), QStringLiteral("3"));
        tela->edARQUIVO->SetDiretorio(quebrada);
        d.click(QStringLiteral("spOK"));
        d.click(QStringLiteral("spOK"));
        EXPECT_EQ(lancamentos(1), 0);
    }
    EXPECT_EQ(TResourceCountQZM::Quantidade(conn(), TfrImportacaoLancamentoViaPlanilha::kRecursoImportacaoPlanilha), 2);
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM TRESOURCECOUNT")).toInt(), 1)
        << "one row of counts, the spreadsheet screen's";
}

ZORV_ON_EACH_BACKEND(ImportacaoTelaTest);

} // namespace
} // namespace zorv::test
