// What an export screen leaves behind: the values of each export under a
// sequence of its own, the company's default configuration, and the
// requests for the automatic SPED runs.

#include "tests/support/TestDatabase.h"

#include "platform/accounting/TEXPORTACAO_ITEMSTELA_CONFIGMGR.h"
#include "platform/accounting/TVALIDACAOSPED_AGENDAMENTOSMGR.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/Excecao.h"

#include <gtest/gtest.h>

namespace zorv::test {
namespace {

// Runs the managers for export settings and for automatic SPED runs against a live test
// connection, once per backend through the instantiations at the end. The settings tests take a
// sequence from GetChaveServidor, write rows under it with Salvar or AddValor, and read them back
// by company, screen and sequence. Default settings go through calls of their own that take no
// sequence. The scheduling tests fill a TParamsAgendamento, queue it with RodarSpedAutomatico and
// check what Pendentes then returns.
const QString kTelaEcdExp = QStringLiteral("frExportacaoSpedZorv");

using ItensExportacaoTest = DbBackendTest;

// Turns each row into name[index]=value, so one comparison covers names, indexes, values and
// order. A row edHash, 0, ghi becomes "edHash[0]=ghi".
QStringList nomesValoresExp(const std::vector<TLinhaConfigTela> &linhas)
{
    QStringList out;
    for (const TLinhaConfigTela &l : linhas)
        out << QStringLiteral("%1[%2]=%3").arg(l.nome).arg(l.indice).arg(l.valor);
    return out;
}

TEST_P(ItensExportacaoTest, EachExportKeepsItsOwnValuesAndTheLatestIsReadByDefault)
{
    Connection &c = conn();
    EXPECT_TRUE(TEXPORTACAO_ITEMSTELA_CONFIGMGR::Carregar(c, 1, kTelaEcdExp).empty());
    // With nothing saved, Valor hands back the caller's fallback, here "-", instead of failing.
    EXPECT_EQ(TEXPORTACAO_ITEMSTELA_CONFIGMGR::Valor(c, 1, kTelaEcdExp, 0, QStringLiteral("edArquivo"), QStringLiteral("-")),
              QStringLiteral("-"));

    // The sequence is drawn first because Salvar and AddValor write under the number they are
    // given.
    const int s1 = TEXPORTACAO_ITEMSTELA_CONFIGMGR::GetChaveServidor(c, 1, kTelaEcdExp);
    TEXPORTACAO_ITEMSTELA_CONFIGMGR::Salvar(c, 1, kTelaEcdExp, s1,
                                            {{QStringLiteral("cbApuracao"), 0, QStringLiteral("1")},
                                             {QStringLiteral("ckECDDefinitiva"), 0, QStringLiteral("True")}});
    // AddValor joins the rows Salvar left under s1 and drops none of them, so s1 ends up with two
    // plus two rows.
    TEXPORTACAO_ITEMSTELA_CONFIGMGR::AddValor(c, 1, kTelaEcdExp, s1, QStringLiteral("edPlanoI157"), QStringLiteral("3"));
    TEXPORTACAO_ITEMSTELA_CONFIGMGR::AddValor(c, 1, kTelaEcdExp, s1, QStringLiteral("edArquivo"), QStringLiteral("/ecd/2022.txt"));

    const int s2 = TEXPORTACAO_ITEMSTELA_CONFIGMGR::GetChaveServidor(c, 1, kTelaEcdExp);
    // Only growth is checked, not s1 + 1, so gaps between sequences are allowed.
    EXPECT_GT(s2, s1);
    TEXPORTACAO_ITEMSTELA_CONFIGMGR::Salvar(c, 1, kTelaEcdExp, s2, {{QStringLiteral("cbApuracao"), 0, QStringLiteral("0")}});
    // Another company's export does not move this one's latest.
    const int outra = TEXPORTACAO_ITEMSTELA_CONFIGMGR::GetChaveServidor(c, 2, kTelaEcdExp);
    TEXPORTACAO_ITEMSTELA_CONFIGMGR::Salvar(c, 2, kTelaEcdExp, outra, {{QStringLiteral("cbApuracao"), 0, QStringLiteral("2")}});

    // Without a sequence the latest one, s2, is read: one row with 0. A 1 here would come from s1,
    // and a 2 from the other company.
    EXPECT_EQ(nomesValoresExp(TEXPORTACAO_ITEMSTELA_CONFIGMGR::Carregar(c, 1, kTelaEcdExp)), QStringList{"cbApuracao[0]=0"});
    // The rows come back in name order, not in the order written: edArquivo was added after
    // edPlanoI157 but stands before it.
    EXPECT_EQ(nomesValoresExp(TEXPORTACAO_ITEMSTELA_CONFIGMGR::Carregar(c, 1, kTelaEcdExp, s1)),
              (QStringList{"cbApuracao[0]=1", "ckECDDefinitiva[0]=True", "edArquivo[0]=/ecd/2022.txt", "edPlanoI157[0]=3"}));
    EXPECT_EQ(TEXPORTACAO_ITEMSTELA_CONFIGMGR::Valor(c, 1, kTelaEcdExp, s1, QStringLiteral("edPlanoI157")), QStringLiteral("3"));
    // The newest sequence comes first, and company 2's is not in the list.
    EXPECT_EQ(TEXPORTACAO_ITEMSTELA_CONFIGMGR::Sequencias(c, 1, kTelaEcdExp), (std::vector<int>{s2, s1}));
    EXPECT_TRUE(TEXPORTACAO_ITEMSTELA_CONFIGMGR::Sequencias(c, 1, QStringLiteral("frExportacaoECF")).empty());
}

TEST_P(ItensExportacaoTest, SavingAgainReplacesTheExportsRowsAndAddValorReplacesOneValue)
{
    Connection &c = conn();
    const int s = TEXPORTACAO_ITEMSTELA_CONFIGMGR::GetChaveServidor(c, 1, kTelaEcdExp);
    TEXPORTACAO_ITEMSTELA_CONFIGMGR::Salvar(c, 1, kTelaEcdExp, s,
                                            {{QStringLiteral("edHash"), 0, QStringLiteral("abc")},
                                             {QStringLiteral("clbContadores"), 1, QStringLiteral("12")}});
    // This second save leaves out clbContadores[1]. Salvar replaces the whole set under the
    // sequence, so that row must disappear instead of being merged in.
    TEXPORTACAO_ITEMSTELA_CONFIGMGR::Salvar(c, 1, kTelaEcdExp, s, {{QStringLiteral("edHash"), 0, QStringLiteral("def")}});
    TEXPORTACAO_ITEMSTELA_CONFIGMGR::AddValor(c, 1, kTelaEcdExp, s, QStringLiteral("edHash"), QStringLiteral("ghi"));
    // A single row shows both rules at once: clbContadores is gone, and AddValor overwrote "def"
    // where it could have added a second edHash[0].
    EXPECT_EQ(nomesValoresExp(TEXPORTACAO_ITEMSTELA_CONFIGMGR::Carregar(c, 1, kTelaEcdExp, s)), QStringList{"edHash[0]=ghi"});
}

TEST_P(ItensExportacaoTest, AFailedSaveLeavesTheEarlierValuesAndABadSequenceIsRefused)
{
    Connection &c = conn();
    const int s = TEXPORTACAO_ITEMSTELA_CONFIGMGR::GetChaveServidor(c, 1, kTelaEcdExp);
    TEXPORTACAO_ITEMSTELA_CONFIGMGR::Salvar(c, 1, kTelaEcdExp, s, {{QStringLiteral("edHash"), 0, QStringLiteral("abc")}});
    // A name too long for its column fails on PostgreSQL; SQLite takes it.
    // Either way the sequence is all old or all new.
    const QString longo(300, QLatin1Char('x'));
    try {
        // The valid row stands before the overlong one, so a save that was not atomic could leave
        // edNatLivro behind when the second row fails.
        TEXPORTACAO_ITEMSTELA_CONFIGMGR::Salvar(c, 1, kTelaEcdExp, s,
                                                {{QStringLiteral("edNatLivro"), 0, QStringLiteral("Diário")}, {longo, 0, QString()}});
        // The save went through: the two new rows are there and edHash is gone, since three rows
        // would mean a merge.
        EXPECT_EQ(TEXPORTACAO_ITEMSTELA_CONFIGMGR::Carregar(c, 1, kTelaEcdExp, s).size(), 2u);
    } catch (const EDatabase &) {
        // The old row must be back and edNatLivro absent. PostgreSQL refuses further commands in a
        // failed transaction, so this read also needs the save to have rolled back before it
        // threw.
        EXPECT_EQ(nomesValoresExp(TEXPORTACAO_ITEMSTELA_CONFIGMGR::Carregar(c, 1, kTelaEcdExp, s)), QStringList{"edHash[0]=abc"});
    }
    // The list is empty, so it is the sequence 0 itself that is refused. Together with the -1
    // below, this keeps sequences above zero.
    EXPECT_THROW(TEXPORTACAO_ITEMSTELA_CONFIGMGR::Salvar(c, 1, kTelaEcdExp, 0, {}), EDatabase);
    EXPECT_THROW(TEXPORTACAO_ITEMSTELA_CONFIGMGR::AddValor(c, 1, kTelaEcdExp, -1, QStringLiteral("a"), QStringLiteral("b")),
                 EDatabase);
}

TEST_P(ItensExportacaoTest, SequencesGoOnAboveRowsThatCameFromElsewhere)
{
    Connection &c = conn();
    // Writing the row by SQL bypasses GetChaveServidor, so sequence 40 exists without ever having
    // been handed out.
    Sql::exec(c, QStringLiteral("INSERT INTO TEXPORTACAO_ITEMSTELA_CONFIG (BDCODEMP, BDTELA, BDSEQUENCIA, BDCOMPNAME, "
                                "BDCOMPINDEX, BDCOMPVALUE) VALUES (1, ?, 40, 'edHash', 0, 'x')"),
              {kTelaEcdExp});
    const int s = TEXPORTACAO_ITEMSTELA_CONFIGMGR::GetChaveServidor(c, 1, kTelaEcdExp);
    // Numbering has to take the stored rows into account. A number of 40 or less could reach one
    // in use, and Salvar would then replace rows it did not write.
    EXPECT_GT(s, 40);
    // A sequence reserved and never saved is not handed out again.
    EXPECT_GT(TEXPORTACAO_ITEMSTELA_CONFIGMGR::GetChaveServidor(c, 1, kTelaEcdExp), s);
}

TEST_P(ItensExportacaoTest, DefaultConfigurationIsReplacedWholeAndReadPerScreenOrForTheCompany)
{
    Connection &c = conn();
    EXPECT_FALSE(TEXPORTACAO_ITEMSTELA_CONFIGMGR::TemConfiguracaoPadrao(c, 1, kTelaEcdExp));
    TEXPORTACAO_ITEMSTELA_CONFIGMGR::SalvarPadrao(c, 1, kTelaEcdExp,
                                                  {{QStringLiteral("cbPorte"), 0, QStringLiteral("1")},
                                                   {QStringLiteral("edNomeAuditor"), 0, QStringLiteral("Ana")}});
    // Another screen's default is saved between the two saves of the first screen, to show that
    // replacing one leaves the other alone.
    TEXPORTACAO_ITEMSTELA_CONFIGMGR::SalvarPadrao(c, 1, QStringLiteral("frExportacaoECF"),
                                                  {{QStringLiteral("edCODEMP"), 0, QStringLiteral("1")}});
    // This replaces both earlier rows, so edNomeAuditor must not survive although the new list
    // never mentions it.
    TEXPORTACAO_ITEMSTELA_CONFIGMGR::SalvarPadrao(c, 1, kTelaEcdExp, {{QStringLiteral("cbPorte"), 0, QStringLiteral("0")}});
    EXPECT_TRUE(TEXPORTACAO_ITEMSTELA_CONFIGMGR::TemConfiguracaoPadrao(c, 1, kTelaEcdExp));
    EXPECT_FALSE(TEXPORTACAO_ITEMSTELA_CONFIGMGR::TemConfiguracaoPadrao(c, 2, kTelaEcdExp));

    const auto ecd = TEXPORTACAO_ITEMSTELA_CONFIGMGR::CarregarPadrao(c, 1, kTelaEcdExp);
    ASSERT_EQ(ecd.size(), 1u);
    EXPECT_EQ(ecd[0].linha.nome, QStringLiteral("cbPorte"));
    EXPECT_EQ(ecd[0].linha.valor, QStringLiteral("0"));
    // With no screen given, the defaults of the whole company come back, and tela tells which
    // screen a row belongs to.
    const auto todas = TEXPORTACAO_ITEMSTELA_CONFIGMGR::CarregarPadrao(c, 1);
    ASSERT_EQ(todas.size(), 2u);
    EXPECT_EQ(todas[0].tela, QStringLiteral("frExportacaoECF"));
    EXPECT_EQ(todas[1].tela, kTelaEcdExp);

    // Saving an empty list is how a default is removed; afterwards the screen counts as having
    // none.
    TEXPORTACAO_ITEMSTELA_CONFIGMGR::SalvarPadrao(c, 1, kTelaEcdExp, {});
    EXPECT_FALSE(TEXPORTACAO_ITEMSTELA_CONFIGMGR::TemConfiguracaoPadrao(c, 1, kTelaEcdExp));
}

using AgendamentoSpedTest = DbBackendTest;

TEST_P(AgendamentoSpedTest, OneWaitingRequestPerCompanyKindAndPeriod)
{
    Connection &c = conn();
    TParamsAgendamento p;
    // Company 1 is listed twice on purpose. The call must return 2, one request per distinct
    // company.
    p.Empresas = {1, 2, 1};
    p.DataInicial = QDate(2023, 1, 1);
    p.DataFinal = QDate(2023, 12, 31);
    p.Referencia = 2023;
    p.Tipo = tvECD;
    EXPECT_EQ(TVALIDACAOSPED_AGENDAMENTOSMGR::RodarSpedAutomatico(c, p), 2);
    p.Empresas = {2};
    // Same kind and period for company 2, now with a start time. The waiting request takes over
    // the new time and no second one is added, yet the call still returns 1.
    p.QuandoExecutar = QDateTime(QDate(2024, 2, 1), QTime(22, 0));
    EXPECT_EQ(TVALIDACAOSPED_AGENDAMENTOSMGR::RodarSpedAutomatico(c, p), 1);
    // The kind is part of what makes a request distinct, so company 2 gets an ECF request beside
    // its ECD one.
    p.Tipo = tvECF;
    TVALIDACAOSPED_AGENDAMENTOSMGR::RodarSpedAutomatico(c, p);

    const auto ecd = TVALIDACAOSPED_AGENDAMENTOSMGR::Pendentes(c, tvECD);
    ASSERT_EQ(ecd.size(), 2u);
    EXPECT_EQ(ecd[0].empresa, 1);
    // No time was given for company 1, and that reads back as an invalid QDateTime.
    EXPECT_FALSE(ecd[0].quandoExecutar.isValid());
    EXPECT_EQ(ecd[1].empresa, 2);
    EXPECT_EQ(ecd[1].quandoExecutar, QDateTime(QDate(2024, 2, 1), QTime(22, 0)));
    EXPECT_EQ(ecd[1].dataInicial, QDate(2023, 1, 1));
    EXPECT_EQ(ecd[1].dataFinal, QDate(2023, 12, 31));
    EXPECT_EQ(ecd[1].referencia, 2023);
    // Without a kind every waiting request counts: two ECD and one ECF.
    EXPECT_EQ(TVALIDACAOSPED_AGENDAMENTOSMGR::Pendentes(c).size(), 3u);

    // Once the runner took it, asking again queues a new run.
    Sql::exec(c, QStringLiteral("UPDATE TVALIDACAOSPED_AGENDAMENTOS SET BDSITUACAO = 2 WHERE BDCODEMP = 1"));
    p.Empresas = {1};
    p.Tipo = tvECD;
    TVALIDACAOSPED_AGENDAMENTOSMGR::RodarSpedAutomatico(c, p);
    // The count ignores the state, so it sees the request already taken and the new one.
    EXPECT_EQ(Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM TVALIDACAOSPED_AGENDAMENTOS WHERE BDCODEMP = 1")).toInt(), 2);
}

TEST_P(AgendamentoSpedTest, AnIncompleteRequestIsRefusedWholeAndRecordsNothing)
{
    Connection &c = conn();
    // The kind is held as a plain int so that the table can carry 7, which is cast to the enum
    // only when the request is filled.
    struct Caso {
        const char *nome;
        QList<int> empresas;
        QDate ini, fim;
        int tipo;
    };
    // Each row breaks one rule and keeps the rest valid. In {1, 0} a good company stands beside a
    // bad one, which must sink the whole request.
    const Caso casos[] = {
        {"sem empresa", {}, QDate(2023, 1, 1), QDate(2023, 12, 31), tvECD},
        {"empresa 0 na lista", {1, 0}, QDate(2023, 1, 1), QDate(2023, 12, 31), tvECD},
        {"fim antes do início", {1}, QDate(2023, 12, 31), QDate(2023, 1, 1), tvECD},
        {"anos diferentes", {1}, QDate(2023, 1, 1), QDate(2024, 1, 31), tvECD},
        {"sem data", {1}, QDate(), QDate(2023, 12, 31), tvECD},
        {"tipo desconhecido", {1}, QDate(2023, 1, 1), QDate(2023, 12, 31), 7},
    };
    for (const Caso &k : casos) {
        // Built anew for each case, so nothing carries over from the one before.
        TParamsAgendamento p;
        p.Empresas = k.empresas;
        p.DataInicial = k.ini;
        p.DataFinal = k.fim;
        p.Tipo = TTiposValidacao(k.tipo);
        EXPECT_THROW(TVALIDACAOSPED_AGENDAMENTOSMGR::RodarSpedAutomatico(c, p), EZorvanta) << k.nome;
    }
    // Checked after all the refusals: company 1 of the {1, 0} case must not have been queued
    // before the 0 was found.
    EXPECT_TRUE(TVALIDACAOSPED_AGENDAMENTOSMGR::Pendentes(c).empty());

    // This call and the next share one period, so the list alone decides: "0, 3" is accepted,
    // space included, and "0" is not.
    EXPECT_TRUE(TVALIDACAOSPED_AGENDAMENTOSMGR::PodeHabilitarSpedAutomatico(QStringLiteral("0, 3"), QDate(2023, 1, 1),
                                                                           QDate(2023, 12, 31)));
    EXPECT_FALSE(TVALIDACAOSPED_AGENDAMENTOSMGR::PodeHabilitarSpedAutomatico(QStringLiteral("0"), QDate(2023, 1, 1),
                                                                            QDate(2023, 12, 31)));
    EXPECT_FALSE(TVALIDACAOSPED_AGENDAMENTOSMGR::PodeHabilitarSpedAutomatico(QStringLiteral("1"), QDate(2023, 1, 1),
                                                                            QDate(2024, 12, 31)));
}

} // namespace

// TEST_P bodies run only through an instantiation, so a new fixture needs a line like this too.
ZORV_ON_EACH_BACKEND(ItensExportacaoTest);
ZORV_ON_EACH_BACKEND(AgendamentoSpedTest);

} // namespace zorv::test
