// The run of a profit distribution: the checks before it, its questions,
// what it records (header, entries, link, quota and payment rows, audit)
// and that a run is all or nothing.

#include "tests/period_end_core/DistribuicaoFixture.h"

#include "platform/accounting/TTiposLancamentos.h"
#include "platform/db/Transaction.h"
#include "platform/services/VerificacaoBloqueio.h"
#include "tests/support/ProcessoFilho.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>

namespace zorv {
namespace {

// Compared in full with the dialog's text, including the user's name and the blank before the line
// break.
const QString kDistProcAta = QStringLiteral(
    "Ana Souza, foi realizada a ATA formalizando a distribuição dos lucros apurados no exercício de 2025? \n"
    "Em caso afirmativo, o sistema não lançará a base de cálculo do IRRF e não aplicará a retenção de IRRF para "
    "distribuições superiores a R$ 50.000,00 para este período.");
const QString kDistProcExistente =
    QStringLiteral("Já existe distribuição de lucros neste período para a empresa. Deseja continuar?");

// Adds the usual way to start a run and short queries on what it stored. The queries look at
// company 1, except escrito(), which counts whole tables.
class DistribuicaoProcesso : public DistribuicaoTest {
protected:
    // The confirm path as the screen runs it: the checks, then the run.
    TDistribuicaoLucros::Resultado executa(const TOpcoesDistribuicao &o, bool contabilizar = true,
                                           TLogEvent *log = nullptr)
    {
        // The check is part of the result, not just a gate: it also puts the rounding rest into
        // the grid that Processo() then records. A refusal is reported as a failure with the item
        // texts, and the run is still tried.
        EXPECT_TRUE(dist->PodeIniciarProcesso(o, inc.get())) << inc->Texto().toStdString();
        return dist->Processo(o, contabilizar, inc.get(), nullptr, log);
    }
    qint64 entradas(qint64 chave)
    {
        // Entries point to their run through BDCHAVEONLINE, which holds the distribution key as
        // text; hence the conversion.
        return count(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1 AND BDCHAVEONLINE = ?"),
                     {QString::number(chave)});
    }
    Currency tol(qint64 chave, int socio, const char *coluna)
    {
        // A partner can have several link rows, one per entry, but its figures stand on them only
        // once, so the SUM is the figure itself. Written on two rows, a base of 60.000 would read
        // as 120.000. The column name is put into the text because a name cannot be a bound
        // parameter.
        return soma(QStringLiteral("SELECT SUM(%1) FROM TOL_ZORV_TDIST_LUCRO WHERE BDCODEMP = 1 AND BDDISTLUCRO = ? "
                                   "AND BDCODSOC = ?")
                        .arg(QLatin1String(coluna)),
                    {chave, socio});
    }
    Currency cotaMes(int socio, int ref, const char *coluna)
    {
        // No SUM here: a partner has one quota row per month, and later runs add to it.
        return soma(QStringLiteral("SELECT %1 FROM EMPRESAS_TSOCCOTAS WHERE BDCODEMP = 1 AND BDCODSOC = ? AND BDREFCOTA = ?")
                        .arg(QLatin1String(coluna)),
                    {socio, ref});
    }
    qint64 escrito()
    {
        // One number for "did anything get written". Quota months, keys and audit records are not
        // in it and are checked apart. pagamento() and distribuicaoAnterior() add to it as well,
        // so a test that uses them compares with an earlier reading instead of 0.
        return count(QStringLiteral("SELECT COUNT(*) FROM ZORV_TDIST_LUCRO")) +
               count(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN")) +
               count(QStringLiteral("SELECT COUNT(*) FROM TOL_ZORV_TDIST_LUCRO")) +
               count(QStringLiteral("SELECT COUNT(*) FROM PAR_ZORV_TDIST_LUCRO")) +
               count(QStringLiteral("SELECT COUNT(*) FROM EMPRESAS_TSOCCOTAS_PGTO"));
    }
};

// A posted distribution: balanced entries tied to the run, the partner's
// figures once per partner on the link rows, the quota month and the
// payment, the header and the audit record.
TEST_P(DistribuicaoProcesso, PostingRecordsEverythingTheReadersNeed)
{
    tresSocios();
    TOpcoesDistribuicao o = opcoes("120.000,00");   // 60.000 (6.000 withheld) / 36.000 / 24.000
    // These two options are not used in the sums; the run copies them to the partners' quota
    // month, checked further down.
    o.codRec = 5706;
    o.compEnvio = 202602;
    carrega(o);
    TLogEvent log;
    log.setNomeTela(QStringLiteral("frProcessoDistribuicaoLucros"));
    const auto r = executa(o, true, &log);
    ASSERT_TRUE(r.executou);
    // No question is due: the receipt is in 2026, and there is no earlier distribution in the
    // period.
    EXPECT_TRUE(dialogs->shown().empty());
    EXPECT_EQ(dist->Socios(), QStringLiteral("1,2,3"));

    const auto h = TZORV_TDIST_LUCROMGR::Le(conn(), 1, r.chave);
    ASSERT_TRUE(h.has_value());
    EXPECT_EQ(h->BDCONTABILIZADO, 1);
    EXPECT_EQ(h->BDDATAREC, QDate(2026, 1, 20));
    EXPECT_EQ(h->BDCODTPLA, 11);
    EXPECT_EQ(h->BDCODPLAPADRAO, 1);
    EXPECT_EQ(h->BDVLRSAL, dlR("120.000,00"));
    EXPECT_EQ(h->BDCOMPENVIO, 202602);
    EXPECT_EQ(h->BDTIPSAL, int(tsdValorInformado));

    // Entries: every one of the run, on the receipt date, balanced.
    EXPECT_GT(entradas(r.chave), 0);
    // The result's own count must agree with what is in the table.
    EXPECT_EQ(r.lancamentos, entradas(r.chave));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDCHAVEONLINE = ? AND BDDATA <> ?"),
                    {QString::number(r.chave), QStringLiteral("2026-01-20")}),
              0);
    // Each side is summed apart, since an entry may carry only a debit or only a credit account.
    const Currency debitos = soma(QStringLiteral("SELECT SUM(BDVALOR) FROM ZORV_EMPRESAS_TLAN WHERE BDCHAVEONLINE = ? "
                                                 "AND BDDEBITO IS NOT NULL AND BDDEBITO > 0"),
                                  {QString::number(r.chave)});
    const Currency creditos = soma(QStringLiteral("SELECT SUM(BDVALOR) FROM ZORV_EMPRESAS_TLAN WHERE BDCHAVEONLINE = ? "
                                                  "AND BDCREDITO IS NOT NULL AND BDCREDITO > 0"),
                                   {QString::number(r.chave)});
    EXPECT_EQ(debitos, creditos);
    // The withholding is part of the total and not on top of it: 54.000 net + 6.000 IRRF + 36.000
    // + 24.000 = 120.000.
    EXPECT_EQ(debitos, dlR("120.000,00"));
    // The fiscal book, the distribution's entry type (so the entry screen
    // refuses deleting them one by one).
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDCHAVEONLINE = ? AND "
                                   "(BDCONTABILIZACAO <> 1 OR BDTIPOLAN <> ?)"),
                    {QString::number(r.chave), TTiposLancamentos::getCodigoTipoLancamento(tlDistribuicaoLucros)}),
              0);
    // Account 7 is the IRRF account of each partner, but only partner 1 is above the limit: 10 %
    // of 60.000.
    EXPECT_EQ(soma(QStringLiteral("SELECT SUM(BDVALOR) FROM ZORV_EMPRESAS_TLAN WHERE BDCHAVEONLINE = ? AND BDCREDITO = 7"),
                   {QString::number(r.chave)}),
              dlR("6.000,00"));

    // Link rows: one per entry; the partner's figures counted once.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TOL_ZORV_TDIST_LUCRO WHERE BDDISTLUCRO = ?"), {r.chave}),
              entradas(r.chave));
    EXPECT_EQ(tol(r.chave, 1, "BDVALORBASE"), dlR("60.000,00"));
    EXPECT_EQ(tol(r.chave, 1, "BDVALORIRRF"), dlR("6.000,00"));
    // 60.000 less the 6.000 withheld.
    EXPECT_EQ(tol(r.chave, 1, "BDVALORLIQ"), dlR("54.000,00"));
    EXPECT_EQ(tol(r.chave, 2, "BDVALORBASE"), dlR("36.000,00"));
    // Nothing is withheld from partner 3, so the net equals the 20 % share.
    EXPECT_EQ(tol(r.chave, 3, "BDVALORLIQ"), dlR("24.000,00"));

    // The quota month of the receipt and one payment per partner.
    EXPECT_EQ(cotaMes(1, 202601, "BDVALORDISTRIBLUCRO"), dlR("60.000,00"));
    EXPECT_EQ(cotaMes(1, 202601, "BDVALORIRRETIDO"), dlR("6.000,00"));
    EXPECT_EQ(cotaMes(1, 202601, "BDBASECALCULOIRRF"), dlR("60.000,00"));
    // Partner 2 has no withholding, yet its quota month still gets the revenue code and the
    // competence.
    EXPECT_EQ(count(QStringLiteral("SELECT BDCODREC FROM EMPRESAS_TSOCCOTAS WHERE BDCODSOC = 2 AND BDREFCOTA = 202601")),
              5706);
    EXPECT_EQ(count(QStringLiteral("SELECT BDCOMPENVIO FROM EMPRESAS_TSOCCOTAS WHERE BDCODSOC = 2 AND BDREFCOTA = 202601")),
              202602);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM EMPRESAS_TSOCCOTAS_PGTO WHERE BDDISTLUCRO = ?"), {r.chave}), 3);
    // The share rows belong to runs recorded without posting, so a posted run leaves this table
    // empty.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PAR_ZORV_TDIST_LUCRO")), 0);

    // The audit record, written with the run.
    const QString texto =
        Sql::scalar(conn(), QStringLiteral("SELECT BDTEXTO FROM ZORV_LOG_EVENT WHERE BDCODEMP = 1 ORDER BY BDCODIGO DESC"))
            .toString();
    // The amount in the audit text has a decimal point and two places, unlike the dialogs' format.
    // The query takes the newest record.
    EXPECT_TRUE(texto.contains(QStringLiteral("Sócios: 1,2,3\nValor: 120000.00\nCompetência de envio: 202602\n"
                                              "Deseja contabilizar a distribuição de lucros: Sim")))
        << texto.toStdString();
    // The lines collected by the caller were written with the run, so the object comes back empty
    // and they cannot be written twice.
    EXPECT_TRUE(log.Linhas().isEmpty());

    // A second run of the same period gets the next key.
    dialogs->answer(mrYes);
    // The first run's receipt of 20 January lies in the same period, so this run asks whether to
    // continue, and the queued Yes answers it. The grid is reused as it stands.
    const auto r2 = executa(o);
    ASSERT_TRUE(r2.executou);
    EXPECT_EQ(r2.chave, r.chave + 1);
    // The quota month adds up over the runs: 60.000 + 60.000.
    EXPECT_EQ(cotaMes(1, 202601, "BDVALORDISTRIBLUCRO"), dlR("120.000,00"));
}

// Carried IRRF is taken from the earlier payment that left it; an IRRF
// above what is left to pay is owed by the partner to the next payment,
// and the carried one waits as well.
TEST_P(DistribuicaoProcesso, CarriedAndOwedWithholdingFollowThePayments)
{
    tresSocios();
    // The last amount is what each December payment left for the next one: 500,00 for partner 1
    // and 400,00 for partner 2.
    pagamento(1, 202512, 1, dlR("70.000,00"), dlR("7.000,00"), dlR("500,00"));
    pagamento(2, 202512, 1, dlR("70.000,00"), dlR("7.000,00"), dlR("400,00"));
    const TOpcoesDistribuicao o = opcoes("120.000,00");   // 60.000 (6.000 withheld) / 36.000 / 24.000
    carrega(o);
    // Partner 1's agreement leaves less than the IRRF: the net is negative.
    grava(1, "BDCONVENIO", QVariant::fromValue(dlR("58.000,00")));
    // RecalculaLinha() works on the row under the cursor, so position it first.
    linha(1);
    // The second argument names the column that was edited.
    dist->RecalculaLinha(o, QStringLiteral("BDCONVENIO"));
    // 60.000 - 6.000 IRRF - 58.000 agreement = -4.000. With nothing left to pay, the carried
    // 500,00 cannot be taken, so the next line expects 0.
    EXPECT_EQ(campo(1, "BDLIQUIDO"), dlR("-4.000,00"));
    EXPECT_EQ(campo(1, "BDIRRFANT"), Currency());
    EXPECT_EQ(campo(2, "BDIRRFANT"), dlR("400,00"));
    // Partner 2 has room for it: 36.000 - 400 = 35.600.
    EXPECT_EQ(campo(2, "BDLIQUIDO"), dlR("35.600,00"));

    const auto r = executa(o);
    ASSERT_TRUE(r.executou);
    const QString chave = QString::number(r.chave);
    // Debits and credits must still agree although one net is negative.
    EXPECT_EQ(soma(QStringLiteral("SELECT SUM(BDVALOR) FROM ZORV_EMPRESAS_TLAN WHERE BDCHAVEONLINE = ? AND BDDEBITO > 0"),
                   {chave}),
              soma(QStringLiteral("SELECT SUM(BDVALOR) FROM ZORV_EMPRESAS_TLAN WHERE BDCHAVEONLINE = ? AND BDCREDITO > 0"),
                   {chave}));
    // Partner 1 owes 4.000,00 to the next payment; nothing was compensated.
    EXPECT_EQ(soma(QStringLiteral("SELECT BDVALORIRSEGUINTE FROM EMPRESAS_TSOCCOTAS_PGTO WHERE BDCODSOC = 1 "
                                  "AND BDDISTLUCRO = ?"),
                   {r.chave}),
              dlR("4.000,00"));
    // The 500,00 was not used, so it stays owed on the December payment, next to the new 4.000,00.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM EMPRESAS_TSOCCOTAS_PGTO_IR WHERE BDCODSOC = 1")), 0);
    // Partner 2's 400,00 came off the payment that left it.
    EXPECT_EQ(soma(QStringLiteral("SELECT BDVALCOMPENSADO FROM EMPRESAS_TSOCCOTAS_PGTO_IR WHERE BDCODSOC = 2 "
                                  "AND BDREFCOTA = 202512 AND BDORDEM = 1 AND BDDISTLUCRO = ?"),
                   {r.chave}),
              dlR("400,00"));
    // The same 400,00 also stands on the link rows, where the partner's figures are read.
    EXPECT_EQ(tol(r.chave, 2, "BDVALORIRRFANT"), dlR("400,00"));

    // The next distribution carries both of partner 1's debts, and nothing
    // more of partner 2's.
    carrega(o);
    // The 500,00 still open from December plus the 4.000,00 owed by this run.
    EXPECT_EQ(campo(1, "BDIRRFANT"), dlR("4.500,00"));
    // The compensation row used up all of the 400,00, so it must not come back.
    EXPECT_EQ(campo(2, "BDIRRFANT"), Currency());
}

// "No" to posting records the header and the shares only.
TEST_P(DistribuicaoProcesso, RecordingWithoutPostingKeepsHeaderAndShares)
{
    tresSocios();
    const TOpcoesDistribuicao o = opcoes("120.000,00");
    carrega(o);
    // false is the "No" to posting; the header and audit record are still written.
    const auto r = executa(o, false);
    ASSERT_TRUE(r.executou);
    EXPECT_EQ(TZORV_TDIST_LUCROMGR::Le(conn(), 1, r.chave)->BDCONTABILIZADO, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TOL_ZORV_TDIST_LUCRO")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM EMPRESAS_TSOCCOTAS_PGTO")), 0);
    // The quotas that socio() stored under 202001 stay; only the receipt month must have no row.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM EMPRESAS_TSOCCOTAS WHERE BDREFCOTA = 202601")), 0);
    // One share row per partner takes the place of the entries and link rows.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PAR_ZORV_TDIST_LUCRO WHERE BDDISTLUCRO = ?"), {r.chave}), 3);
    // 30 % of 120.000, kept with the percentage that the next line reads.
    EXPECT_EQ(soma(QStringLiteral("SELECT BDVALOR FROM PAR_ZORV_TDIST_LUCRO WHERE BDCODSOC = 2")), dlR("36.000,00"));
    EXPECT_EQ(soma(QStringLiteral("SELECT BDPERVLR FROM PAR_ZORV_TDIST_LUCRO WHERE BDCODSOC = 2")), Currency(30));
    EXPECT_TRUE(Sql::scalar(conn(), QStringLiteral("SELECT BDTEXTO FROM ZORV_LOG_EVENT WHERE BDCODEMP = 1"))
                    .toString()
                    .contains(QStringLiteral("Deseja contabilizar a distribuição de lucros: Não")));
}

// Shares of 100 % with a value that does not divide exactly: the last row
// with a value takes the rest, in division value and net alike.
TEST_P(DistribuicaoProcesso, RoundingRestGoesToTheLastPartnerWithAValue)
{
    socio({1, QStringLiteral("Ana Lima"), QStringLiteral("111.111.111-11"), false, 3550308, dlR("33,33")});
    socio({2, QStringLiteral("Bruno Reis"), QStringLiteral("222.222.222-22"), false, 3550308, dlR("33,33")});
    socio({3, QStringLiteral("Carla Dias"), QStringLiteral("333.333.333-33"), false, 3550308, dlR("33,34")});
    // A partner without a share comes last on purpose: the rest has to go to partner 3, the last
    // row with a value, and not simply to the last row.
    socio({4, QStringLiteral("Davi Melo"), QStringLiteral("444.444.444-44"), false, 3550308, Currency()});
    const TOpcoesDistribuicao o = opcoes("100,01");
    carrega(o);
    // 100,01 x 33,33 % = 33,333333, kept as 33,3333; with 33,34 % it is 33,343334, kept as
    // 33,3433. The three together fall 0,0001 short of 100,01.
    EXPECT_EQ(campo(1, "BDMOVIMENTO"), dlR("33,3333"));
    EXPECT_EQ(campo(3, "BDMOVIMENTO"), dlR("33,3433"));   // 100,0099 in all

    // The check itself moves the missing 0,0001 to partner 3, and not only in the value: net and
    // tax base follow, so that the entries will balance.
    ASSERT_TRUE(dist->PodeIniciarProcesso(o, inc.get()));
    EXPECT_EQ(campo(3, "BDMOVIMENTO"), dlR("33,3434"));
    EXPECT_EQ(campo(3, "BDLIQUIDO"), dlR("33,3434"));
    EXPECT_EQ(campo(3, "BDBASECALC"), dlR("33,3434"));
    // Partner 4 stays at zero and is also left out of the partner list below.
    EXPECT_EQ(campo(4, "BDMOVIMENTO"), Currency());
    EXPECT_EQ(moedaDaColuna(dist->Linhas().AggregateValue(QStringLiteral("BDSOMA_MOVIMENTO"))), dlR("100,01"));
    EXPECT_EQ(dist->Socios(), QStringLiteral("1,2,3"));

    // Shares short of 100 % with a sum that does close: the last row with a
    // share takes the difference.
    grava(2, "BDPERSOC", QVariant::fromValue(dlR("33,30")));
    // The shares now add up to 33,33 + 33,30 + 33,34 = 99,97 while the values still close at
    // 100,01. The check accepts that and gives the missing 0,03 to partner 3: 33,37.
    ASSERT_TRUE(dist->PodeIniciarProcesso(o, inc.get()));
    EXPECT_EQ(campo(3, "BDPERSOC"), dlR("33,37"));
}

// What stops the run before anything is asked: warnings for the account
// and the value, attention items per partner.
TEST_P(DistribuicaoProcesso, ChecksBeforeTheRun)
{
    using Passo = std::function<void(TOpcoesDistribuicao &)>;
    const Passo nada = [](TOpcoesDistribuicao &) {};
    // Wraps one SQL command as a step, so a case can be written on a single line. The pointer is
    // captured, which is fine for the string literals passed here.
    const auto sql = [this](const char *comando) {
        return Passo([this, comando](TOpcoesDistribuicao &) { Sql::exec(conn(), QString::fromUtf8(comando)); });
    };
    // A case changes the database, the loaded grid or the options, and expects either a dialog
    // warning or one attention item. The step has to suit its moment: accounts and payments are
    // read by the load, so they belong in banco, while edits of the grid belong in grade.
    struct Caso {
        const char *nome;
        Passo banco;            // before the grid is loaded
        Passo grade;            // on the loaded grid
        const char *aviso;      // warning shown, or nullptr
        const char *atencao;    // attention item, or nullptr
    };
    // The IRRF cases rest on the shares of 120.000,00: only partner 1, with 60.000, has
    // withholding, so only its missing IRRF account matters.
    const Caso casos[] = {
        {"no posting account", nada, [](TOpcoesDistribuicao &o) { o.conta = 0; },
         "Informe a conta para contabilização!", nullptr},
        {"no value", nada, [](TOpcoesDistribuicao &o) { o.valor = Currency(); },
         "O valor para contabilização não pode ser 0!", nullptr},
        {"no account of the partner", sql("UPDATE EMPRESAS_TSOC SET BDCODCTA = NULL WHERE BDCODSOC = 2"), nada,
         nullptr, "Não há conta cadastrada no sócio 2 - Bruno Reis para a distribuição"},
        {"participant required", sql("UPDATE EMPRESAS_TSOC SET BDCODCTA = 9 WHERE BDCODSOC = 3"), nada, nullptr,
         "Não há participante cadastrado no sócio 3 - Carla Dias para a distribuição"},
        {"agreement without its account", sql("UPDATE EMPRESAS_TSOC SET BDCODCTACONV = NULL WHERE BDCODSOC = 2"),
         [this](TOpcoesDistribuicao &) { grava(2, "BDCONVENIO", QVariant::fromValue(dlR("100,00"))); }, nullptr,
         "Não há conta de convênio cadastrada no sócio 2 - Bruno Reis para a distribuição"},
        {"agreement account requiring a participant", sql("UPDATE EMPRESAS_TSOC SET BDCODCTACONV = 9 WHERE BDCODSOC = 2"),
         [this](TOpcoesDistribuicao &) { grava(2, "BDCONVENIO", QVariant::fromValue(dlR("100,00"))); }, nullptr,
         "Não há participante para a conta de convênio cadastrado no sócio 2 - Bruno Reis para a distribuição"},
        {"IRRF without its account (2026)", sql("UPDATE EMPRESAS_TSOC SET BDIRRETIDO = NULL WHERE BDCODSOC = 1"), nada,
         nullptr, "Não há conta de IR retido na fonte cadastrada no sócio 1 - Ana Lima para a distribuição"},
        {"carried IRRF without the asset account (2026)",
         [this](TOpcoesDistribuicao &) {
             Sql::exec(conn(), QStringLiteral("UPDATE EMPRESAS_TSOC SET BDIRACOMPENSAR = NULL WHERE BDCODSOC = 3"));
             // Leaves 100,00 to compensate from partner 3's share; without it the missing asset
             // account would not be looked for.
             pagamento(3, 202512, 1, dlR("70.000,00"), dlR("7.000,00"), dlR("100,00"));
         },
         nada, nullptr,
         "Não há conta saldo de IR a compensar do sócio (Ativo) cadastrada no sócio 3 - Carla Dias para a distribuição"},
        {"shares and values do not close", nada,
         [this](TOpcoesDistribuicao &) {
             // Both sides are left open: the shares add up to 50 + 29 + 20 = 99 %, and 34.800 (29
             // % of 120.000) brings the values to 118.800. If only the shares were short, the
             // check would correct them, as the rounding test shows.
             grava(2, "BDPERSOC", QVariant::fromValue(dlR("29,00")));
             grava(2, "BDMOVIMENTO", QVariant::fromValue(dlR("34.800,00")));
         },
         nullptr, "O valor para execução do processo não fecha 100%"},
        {"health plan takes the whole net", [this](TOpcoesDistribuicao &) { planoSaude(10, 3, {dlR("24.000,00")}); },
         [this](TOpcoesDistribuicao &o) {
             // The plan entry costs 24.000,00, exactly partner 3's 20 %, so recomputing the row
             // brings the net to zero.
             grava(3, "BDLANCPLANSAU", 10);
             linha(3);
             dist->RecalculaLinha(o, QStringLiteral("BDLANCPLANSAU"));
         },
         nullptr, "Processo não realizado pois o Valor líquido está zerado"},
    };
    tresSocios();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The partners are shared by all cases, so whatever an earlier case changed is put back
        // before the next one. A case that touches another column or table has to be added to this
        // reset.
        Sql::exec(conn(), QStringLiteral("UPDATE EMPRESAS_TSOC SET BDCODCTA = 6, BDCODCTACONV = 8, BDIRRETIDO = 7, "
                                         "BDIRACOMPENSAR = 3"));
        Sql::exec(conn(), QStringLiteral("DELETE FROM EMPRESAS_TSOCCOTAS_PGTO"));
        // Dependants go before the entries they hang on.
        Sql::exec(conn(), QStringLiteral("DELETE FROM QJF_EMP_TLAN_PLASAUDE_DEP"));
        Sql::exec(conn(), QStringLiteral("DELETE FROM QJF_EMP_TLAN_PLASAUDE"));
        TOpcoesDistribuicao o = opcoes("120.000,00");
        c.banco(o);
        carrega(o);
        c.grade(o);
        // The warning of an earlier case must not count for this one.
        dialogs->clear();
        EXPECT_FALSE(dist->PodeIniciarProcesso(o, inc.get()));
        if (c.aviso) {
            ASSERT_EQ(dialogs->shown().size(), 1u);
            EXPECT_EQ(dialogs->shown()[0].text, QString::fromUtf8(c.aviso));
            EXPECT_EQ(dialogs->shown()[0].tipo, mtWarning);
        }
        if (c.atencao) {
            // inc is shared and not cleared in this loop, so exactly one item also shows that
            // every check starts its list afresh.
            EXPECT_EQ(inc->CountAtencao(), 1);
            // An empty list gives an empty text and a plain failure instead of a read past its
            // end.
            EXPECT_EQ(inc->Count() > 0 ? inc->Item(0).texto : QString(), QString::fromUtf8(c.atencao));
        }
    }
    // Zero is right here because the reset has already removed the payment that the carried-IRRF
    // case inserted.
    EXPECT_EQ(escrito(), 0);
}

// December 2025: the minutes question. Yes pays the withholding back into
// the net and records no base; No keeps it (and checks the IRRF accounts).
TEST_P(DistribuicaoProcesso, MinutesQuestionOfDecember2025)
{
    tresSocios();
    // Receipt and period move to December 2025; the value and the shares stay as in the 2026
    // tests.
    TOpcoesDistribuicao o = opcoes("120.000,00");
    o.dataInicial = QDate(2025, 12, 1);
    o.dataFinal = QDate(2025, 12, 31);
    o.dataRecibo = QDate(2025, 12, 20);
    // Leaves 400,00 for partner 2 to compensate, so that the Yes answer has a carried amount to
    // cancel as well.
    pagamento(2, 202511, 1, dlR("70.000,00"), dlR("7.000,00"), dlR("400,00"));
    // No IRRF account for partner 1: in 2025 only "No" looks for it.
    Sql::exec(conn(), QStringLiteral("UPDATE EMPRESAS_TSOC SET BDIRRETIDO = NULL WHERE BDCODSOC = 1"));
    carrega(o);
    // Until the question is answered, the grid shows the withholding as computed.
    EXPECT_EQ(campo(1, "BDIRRF"), dlR("6.000,00"));
    EXPECT_EQ(campo(2, "BDIRRFANT"), dlR("400,00"));
    // The November payment already counts as 1, so what matters is that the number does not
    // change.
    const qint64 antes = escrito();

    // No: the missing account stops the run before anything is written.
    dialogs->answer(mrNo);
    // The check passes without the IRRF account, because in 2025 it depends on an answer that only
    // Processo() asks for.
    ASSERT_TRUE(dist->PodeIniciarProcesso(o, inc.get()));
    EXPECT_FALSE(dist->Processo(o, true, inc.get(), nullptr, nullptr).executou);
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->shown()[0].text, kDistProcAta);
    EXPECT_EQ(dialogs->shown()[0].tipo, mtConfirmation);
    EXPECT_EQ(inc->CountAtencao(), 1);
    EXPECT_EQ(escrito(), antes);

    // Yes: no withholding, no compensation, no base; the nets grow.
    carrega(o);
    // The Yes is given on a freshly loaded grid, not on the one left by the refused run.
    dialogs->answer(mrYes);
    const auto r = executa(o);
    ASSERT_TRUE(r.executou);
    EXPECT_EQ(tol(r.chave, 1, "BDVALORIRRF"), Currency());
    EXPECT_EQ(tol(r.chave, 1, "BDVALORBASE"), Currency());
    // 54.000 plus the 6.000 that is no longer withheld.
    EXPECT_EQ(tol(r.chave, 1, "BDVALORLIQ"), dlR("60.000,00"));
    EXPECT_EQ(tol(r.chave, 2, "BDVALORIRRFANT"), Currency());
    // 35.600 plus the 400,00 that is no longer compensated.
    EXPECT_EQ(tol(r.chave, 2, "BDVALORLIQ"), dlR("36.000,00"));
    EXPECT_EQ(cotaMes(1, 202512, "BDVALORIRRETIDO"), Currency());
    // No compensation row at all: the 400,00 was not taken off the November payment.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM EMPRESAS_TSOCCOTAS_PGTO_IR")), 0);
}

// The same December run with every IRRF account in place, so "No" leads to a posted run instead of
// stopping it.
TEST_P(DistribuicaoProcesso, MinutesAnsweredNoKeepsTheWithholding)
{
    tresSocios();
    TOpcoesDistribuicao o = opcoes("120.000,00");
    o.dataInicial = QDate(2025, 12, 1);
    o.dataFinal = QDate(2025, 12, 31);
    o.dataRecibo = QDate(2025, 12, 20);
    carrega(o);
    dialogs->answer(mrNo);
    const auto r = executa(o);
    ASSERT_TRUE(r.executou);
    EXPECT_EQ(tol(r.chave, 1, "BDVALORIRRF"), dlR("6.000,00"));
    // Partner 1 had tax withheld and keeps its base; in 2025 that is what decides whether a base
    // is recorded.
    EXPECT_EQ(tol(r.chave, 1, "BDVALORBASE"), dlR("60.000,00"));
    // Nothing withheld: no base recorded.
    EXPECT_EQ(tol(r.chave, 2, "BDVALORBASE"), Currency());
    // The withheld amount also reaches the quota month, here December.
    EXPECT_EQ(cotaMes(1, 202512, "BDVALORIRRETIDO"), dlR("6.000,00"));
}

// From January 2026 the question is not asked and the bases stay.
TEST_P(DistribuicaoProcesso, NoMinutesQuestionFrom2026)
{
    tresSocios();
    const TOpcoesDistribuicao o = opcoes("120.000,00");
    carrega(o);
    const auto r = executa(o);
    ASSERT_TRUE(r.executou);
    EXPECT_TRUE(dialogs->shown().empty());
    // Partner 2 is below the limit and has nothing withheld, yet its base is recorded. The
    // December test expects zero for the same share.
    EXPECT_EQ(tol(r.chave, 2, "BDVALORBASE"), dlR("36.000,00"));
}

// A company abroad: one information for the first partner above the
// threshold, nothing withheld and every base cleared.
TEST_P(DistribuicaoProcesso, CompanyAbroad)
{
    tresSocios();
    TOpcoesDistribuicao o = opcoes("200.000,00");   // 100.000 / 60.000 / 40.000
    // The company's city marks it as abroad; the partners themselves are still residents.
    o.cidadeEmpresa = kCidadeExterior;
    carrega(o);
    const auto r = executa(o);
    ASSERT_TRUE(r.executou);
    // Partners 1 and 2 are both above 50.000,00, but the message comes only once.
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->shown()[0].text,
              QStringLiteral("Ana Souza, o valor da distribuição de lucros é superior a R$ 50.000,00, porém para empresas "
                             "do Exterior não há retenção de IR, conforme a legislação vigente."));
    EXPECT_EQ(dialogs->shown()[0].tipo, mtInformation);
    // Partner 3, with 40.000, is below the limit and loses its base as well: what counts is the
    // company and not the amount.
    for (int s : {1, 2, 3}) {
        EXPECT_EQ(tol(r.chave, s, "BDVALORIRRF"), Currency()) << s;
        EXPECT_EQ(tol(r.chave, s, "BDVALORBASE"), Currency()) << s;
    }
}

// A legal-entity partner above the threshold: information, no withholding,
// no base; a partner abroad is passed over by the information.
TEST_P(DistribuicaoProcesso, LegalEntityAndForeignPartners)
{
    // Abroad and, with 75.000, above the limit, but no message is expected for it. It stands
    // first, so the test would notice if the message stopped at this partner.
    socio({1, QStringLiteral("Holding Exterior"), QStringLiteral("X-1"), true, 3550308, Currency(50)});
    // The CNPJ in the document makes this a legal entity; its 60.000 brings the one message.
    socio({2, QStringLiteral("Participações Ltda"), QStringLiteral("12.345.678/0001-90"), false, 3550308, Currency(40)});
    socio({3, QStringLiteral("Carla Dias"), QStringLiteral("333.333.333-33"), false, 3550308, Currency(10)});
    const TOpcoesDistribuicao o = opcoes("150.000,00");   // 75.000 / 60.000 / 15.000
    carrega(o);
    EXPECT_EQ(campo(1, "BDIRRF"), Currency());
    EXPECT_EQ(campo(2, "BDIRRF"), Currency());
    const auto r = executa(o);
    ASSERT_TRUE(r.executou);
    // One message although two partners are above the limit.
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->shown()[0].text,
              QStringLiteral("Ana Souza, o valor da distribuição de lucros é superior a R$ 50.000,00, porém para sócios "
                             "pessoa jurídica (CNPJ) não há retenção de IR, conforme a legislação vigente."));
    EXPECT_EQ(tol(r.chave, 2, "BDVALORBASE"), Currency());
    // The run clears the legal entity's base only; a resident individual below the limit keeps its
    // own.
    EXPECT_EQ(tol(r.chave, 3, "BDVALORBASE"), dlR("15.000,00"));
}

// A distribution of the same book with a receipt date inside the period
// asks before going on; another book does not.
TEST_P(DistribuicaoProcesso, ExistingDistributionQuestion)
{
    tresSocios();
    // recibo and livro describe the earlier distribution, pergunta says whether it leads to the
    // question, resposta is the answer to give, and grava whether a new header is expected.
    struct Caso {
        QDate recibo;
        int livro;
        bool pergunta;
        int resposta;
        bool grava;
    };
    // The run covers 1 to 31 January in book 0. A receipt on the 31st still counts, so the last
    // day is included; 1 February does not, and neither does the 10th when it is in book 1.
    const Caso casos[] = {
        {QDate(2026, 1, 10), 0, true, mrNo, false},
        {QDate(2026, 1, 31), 0, true, mrYes, true},
        {QDate(2026, 1, 10), 1, false, mrNone, true},
        {QDate(2026, 2, 1), 0, false, mrNone, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.recibo.toString(Qt::ISODate).toStdString() + " book " + std::to_string(c.livro));
        // Only the headers go, so that the earlier distribution of this case is the one the run
        // can find.
        Sql::exec(conn(), QStringLiteral("DELETE FROM ZORV_TDIST_LUCRO"));
        distribuicaoAnterior(c.recibo, {}, c.livro);
        // Read after that earlier header is stored, so the comparison below counts just the new
        // one.
        const qint64 antes = count(QStringLiteral("SELECT COUNT(*) FROM ZORV_TDIST_LUCRO"));
        const TOpcoesDistribuicao o = opcoes("10.000,00");
        carrega(o);
        dialogs->clear();
        // An answer queued for a case without the question would stay pending and fail in
        // TearDown.
        if (c.pergunta)
            dialogs->answer(c.resposta);
        // Runs without posting: the header alone shows whether the run went on.
        const auto r = dist->Processo(o, false, inc.get(), nullptr, nullptr);
        EXPECT_EQ(r.executou, c.grava);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZORV_TDIST_LUCRO")), antes + (c.grava ? 1 : 0));
        ASSERT_EQ(dialogs->shown().size(), c.pergunta ? 1u : 0u);
        if (c.pergunta) {
            EXPECT_EQ(dialogs->shown()[0].text, kDistProcExistente);
            EXPECT_EQ(dialogs->shown()[0].tipo, mtWarning);
        }
    }
}

// A receipt dated before receipts already issued in its month, whose bases
// would be taxed: the advice to delete the later ones (the run goes on).
TEST_P(DistribuicaoProcesso, EarlierReceiptThanOnesAlreadyIssuedIsAdvised)
{
    tresSocios();
    // Later than this run's receipt of the 20th. Ana Lima's base is above the limit; Bruno Reis,
    // with 10.000,00, must not be named.
    distribuicaoAnterior(QDate(2026, 1, 25), {{1, dlR("60.000,00")}, {2, dlR("10.000,00")}});
    // Carla's 80.000,00 would be reason enough for the advice, but only receipts after the 20th
    // count.
    distribuicaoAnterior(QDate(2026, 1, 20), {{3, dlR("80.000,00")}});   // the same day is not later
    const TOpcoesDistribuicao o = opcoes("100.000,00");
    carrega(o);
    // The advice is information only and does not turn the check into a refusal.
    EXPECT_TRUE(dist->PodeIniciarProcesso(o, inc.get()));
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->shown()[0].text,
              QStringLiteral("Ana Souza, você está gerando um recibo com data anterior aos recibos já emitidos para o "
                             "“Ana Lima”. \nPortanto, é altamente recomendável que sejam excluídos os recibos "
                             "posteriores a data deste recibo, para que seja apurado novamente o valor do IRRF para caso "
                             "tenha retenção na distribuição dos lucros."));
    EXPECT_EQ(dialogs->shown()[0].tipo, mtInformation);
}

// Reports every period as locked and keeps each request, so the test can see how often and for
// which dates the run asked.
class BloqueioDistribuicaoTeste : public TVerificadorBloqueio {
public:
    bool ShowMessages() const override { return true; }
    void SetShowMessages(bool) override {}
    bool Verificar(const TVerificacaoBloqueio &p) override
    {
        perguntas.push_back(p);
        return true;
    }
    QString MensagemBloqueio() const override { return QStringLiteral("Período bloqueado."); }
    std::vector<TVerificacaoBloqueio> perguntas;
};

TEST_P(DistribuicaoProcesso, LockedReceiptDateWritesNothing)
{
    tresSocios();
    // An earlier receipt in the same period would normally bring up the question. That no dialog
    // is shown proves the lock is looked at first.
    distribuicaoAnterior(QDate(2026, 1, 10), {});
    const TOpcoesDistribuicao o = opcoes("10.000,00");
    carrega(o);
    BloqueioDistribuicaoTeste bloqueio;
    EXPECT_FALSE(dist->Processo(o, true, inc.get(), &bloqueio, nullptr).executou);
    ASSERT_EQ(bloqueio.perguntas.size(), 1u);
    EXPECT_EQ(bloqueio.perguntas[0].empresa, 1);
    // The request covers the receipt date alone, from the 20th to the 20th, and not the whole
    // period of the distribution.
    EXPECT_EQ(bloqueio.perguntas[0].dataInicial, QDate(2026, 1, 20));
    EXPECT_EQ(bloqueio.perguntas[0].dataFinal, QDate(2026, 1, 20));
    EXPECT_TRUE(dialogs->shown().empty());   // not even the existing-distribution question
    // The one header is the earlier distribution; the refused run added none.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZORV_TDIST_LUCRO")), 1);
}

// A failure inside the run leaves nothing: the key, header, entries, link,
// quota and payment rows and the audit record go back together.
TEST_P(DistribuicaoProcesso, FailureInsideTheRunLeavesNothing)
{
    tresSocios();
    const TOpcoesDistribuicao o = opcoes("120.000,00");
    carrega(o);
    // Noted beforehand because reserving a key is part of the run and has to be undone with it.
    const qint64 chaves = KeyService::last(conn(), 1, QStringLiteral("ZORV_TDIST_LUCRO"));
    const qint64 logs = count(QStringLiteral("SELECT COUNT(*) FROM ZORV_LOG_EVENT"));
    // The hook is called after posting and before the commit, so by then there are entries to take
    // back.
    dist->SetAposLancamento([](qint64) { throw EZorvanta(QStringLiteral("falha simulada")); });
    ASSERT_TRUE(dist->PodeIniciarProcesso(o, inc.get()));
    // The error reaches the caller as it was thrown; it is not turned into a result with executou
    // false.
    EXPECT_THROW(dist->Processo(o, true, inc.get(), nullptr, nullptr), EZorvanta);
    EXPECT_EQ(escrito(), 0);
    // Quota months are not counted by escrito(), so they are looked at separately.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM EMPRESAS_TSOCCOTAS WHERE BDREFCOTA = 202601")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZORV_LOG_EVENT")), logs);
    EXPECT_EQ(KeyService::last(conn(), 1, QStringLiteral("ZORV_TDIST_LUCRO")), chaves);
    // The grid is whole again (no filter left behind).
    EXPECT_EQ(dist->Linhas().RecordCount(), 3);
    // The run works on the same grid the screen shows, so a filter set during posting must be gone
    // even when it ends in an exception.
    EXPECT_FALSE(dist->Linhas().Filtered());
}

// The header as stored and read back: the flag as text, an empty
// competence as null, and the reads by key and by receipt period.
TEST_P(DistribuicaoProcesso, HeaderManagerStoresAndReadsTheRun)
{
    TZORV_TDIST_LUCRO h;
    h.BDCODEMP = 1;
    h.BDDATAINI = QDate(2026, 1, 1);
    h.BDDATAFIN = QDate(2026, 3, 31);
    h.BDDATAREC = QDate(2026, 4, 5);
    h.BDCONTABILIZACAO = 1;
    h.BDCODPLAPADRAO = 1;
    h.BDCODTPLA = 11;
    h.BDZERAMENTO = true;
    // BDCOMPENVIO is left at its default here; the second header below sets it.
    h.BDTIPSAL = tsdAtual;
    // Four decimals, to show that none is lost between storing and reading.
    h.BDVLRSAL = dlR("1.234,5678");
    {
        // The key and the header that uses it are committed together. Without the commit both
        // would be undone at the end of this block.
        Transaction tx(conn());
        h.BDDISTLUCRO = TZORV_TDIST_LUCROMGR::ReservaChave(conn(), 1);
        TZORV_TDIST_LUCROMGR::Insere(conn(), h);
        tx.commit();
    }
    TZORV_TDIST_LUCRO outra = h;
    outra.BDDISTLUCRO = TZORV_TDIST_LUCROMGR::ReservaChave(conn(), 1);
    // Stored second but with the earlier receipt, so that reading by date and reading by key give
    // different orders.
    outra.BDDATAREC = QDate(2026, 2, 10);
    outra.BDCOMPENVIO = 202603;
    outra.BDZERAMENTO = false;
    TZORV_TDIST_LUCROMGR::Insere(conn(), outra);
    EXPECT_EQ(outra.BDDISTLUCRO, h.BDDISTLUCRO + 1);

    // A competence of 0 means none and is stored as null; reading it back below gives 0 again.
    EXPECT_TRUE(Sql::scalar(conn(), QStringLiteral("SELECT BDCOMPENVIO FROM ZORV_TDIST_LUCRO WHERE BDDISTLUCRO = ?"),
                            {h.BDDISTLUCRO})
                    .isNull());
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDZERAMENTO FROM ZORV_TDIST_LUCRO WHERE BDDISTLUCRO = ?"),
                          {h.BDDISTLUCRO})
                  .toString(),
              QStringLiteral("TRUE"));
    const auto lida = TZORV_TDIST_LUCROMGR::Le(conn(), 1, h.BDDISTLUCRO);
    ASSERT_TRUE(lida.has_value());
    EXPECT_TRUE(lida->BDZERAMENTO);
    EXPECT_EQ(lida->BDCOMPENVIO, 0);
    EXPECT_EQ(lida->BDVLRSAL, dlR("1.234,5678"));
    EXPECT_EQ(lida->BDDATAFIN, QDate(2026, 3, 31));
    EXPECT_EQ(lida->BDTIPSAL, int(tsdAtual));
    // Keys count per company, so the same number must not be found under company 2.
    EXPECT_FALSE(TZORV_TDIST_LUCROMGR::Le(conn(), 2, h.BDDISTLUCRO).has_value());

    // An invalid end date leaves the period open at that end.
    const auto periodo = TZORV_TDIST_LUCROMGR::LePeriodo(conn(), 1, QDate(2026, 1, 1), QDate());
    ASSERT_EQ(periodo.size(), 2);
    EXPECT_EQ(periodo[0].BDDISTLUCRO, outra.BDDISTLUCRO);   // by receipt date
    EXPECT_EQ(periodo[0].BDCOMPENVIO, 202603);
    // Only the receipt of 5 April lies in March and April; the one of 10 February does not.
    EXPECT_EQ(TZORV_TDIST_LUCROMGR::LePeriodo(conn(), 1, QDate(2026, 3, 1), QDate(2026, 4, 30)).size(), 1);

    // The existing-distribution query: receipt inside the period, same book.
    EXPECT_EQ(TZORV_TDIST_LUCROMGR::DistribuicaoNoPeriodo(conn(), 1, QDate(2026, 4, 1), QDate(2026, 4, 30), 1),
              h.BDDISTLUCRO);
    // Same dates, but the header found above is in book 1.
    EXPECT_FALSE(TZORV_TDIST_LUCROMGR::DistribuicaoNoPeriodo(conn(), 1, QDate(2026, 4, 1), QDate(2026, 4, 30), 0));
    // Starts on the 6th, one day after the receipt.
    EXPECT_FALSE(TZORV_TDIST_LUCROMGR::DistribuicaoNoPeriodo(conn(), 1, QDate(2026, 4, 6), QDate(2026, 4, 30), 1));

    std::unique_ptr<TZORV_TDIST_LUCROMGR> m(TZORV_TDIST_LUCROMGR::CreateMgr(owner()));
    m->SetConnection(&conn());
    // With both dates left open, both headers are read.
    m->AbreDistribuicoes(1, QDate(), QDate());
    EXPECT_EQ(m->RecordCount(), 2);
    // The February receipt comes first here as well.
    EXPECT_EQ(m->FN("BDDISTLUCRO").AsInteger(), outra.BDDISTLUCRO);
    EXPECT_EQ(m->FN("BDVLRSAL").AsCurrency(), dlR("1.234,5678"));
}

// --- killed while posting ---------------------------------------------------------------------------

const char *const kDistProcEnvUrl = "ZORV_DISTRIBUICAO_URL";
// The child prints this line once its entries are posted; the parent looks for it in the child's
// output.
const char *const kDistProcPronto = "ZORV-DISTRIBUICAO-PRONTO";

// The child: a run on the parent's database that stops inside its
// transaction after posting, says so and waits to be killed.
TEST(DistribuicaoFilho, DISABLED_PostsAndWaitsToBeKilled)
{
    // Handed over by the parent through the environment. Started without it, this test fails at
    // once instead of touching some other database.
    const QString url = qEnvironmentVariable(kDistProcEnvUrl);
    ASSERT_FALSE(url.isEmpty());
    Connection c(url);
    Connection::setDefaultConnection(&c);
    // Declared before the objects created with it as owner, so it outlives the manager held below.
    QObject dono;
    [[maybe_unused]] FrameworkDataModules modulos = createFrameworkDataModules(&dono);
    hostGlobals().WP_REFERENCIA = 202601;
    hostGlobals().WP_CODIGOUSUARIO = 1;
    std::unique_ptr<TSociosMGR> m(TSociosMGR::CreateMgr(&dono));
    m->SetConnection(&c);
    TDistribuicaoLucros d(c, *m);
    // The same options as the parent's tests, on the partners the parent has already stored.
    const TOpcoesDistribuicao o = opcoesDistribuicaoTeste("120.000,00");
    d.CarregaSocios(o, false);
    d.RecalculaTodos(o);
    // No list of items is passed, so a refusal would show up only as false.
    ASSERT_TRUE(d.PodeIniciarProcesso(o, nullptr));
    d.SetAposLancamento([](qint64) {
        std::fputs(kDistProcPronto, stdout);
        std::fputs("\n", stdout);
        // Output to a pipe is buffered; without the flush the line would stay in this process
        // while it sleeps, and the parent would wait for nothing.
        std::fflush(stdout);
        // Holds the transaction open, giving the parent time to kill the process before any
        // commit.
        QThread::sleep(120);
    });
    d.Processo(o, true, nullptr, nullptr, nullptr);
    // Reached only if nobody killed the process during the wait.
    ADD_FAILURE() << "not killed";
}

// A fixture of its own because these tests need another kind of storage. It takes over the helpers
// of DistribuicaoProcesso, but not its tests.
class DistribuicaoInterrompida : public DistribuicaoProcesso {
protected:
    // The database has to be a file, since a second process opens it by its address.
    TestDatabase::Options options() const override { return {TestDatabase::Storage::File, true}; }
};

// Unlike the failure test, no code of the run gets a chance to roll back here: the process is
// gone, and the database has to drop the open transaction itself.
TEST_P(DistribuicaoInterrompida, AKilledRunLeavesNoHeaderEntryOrLink)
{
    tresSocios();
    // The child is this same test program, told to run just the one disabled test.
    const auto filtro = QStringLiteral("--gtest_filter=DistribuicaoFilho.DISABLED_PostsAndWaitsToBeKilled");
    QProcess filho;
    QProcessEnvironment env = test::ambienteProcessoFilho();
    env.insert(QString::fromLatin1(kDistProcEnvUrl), db().url());
    filho.setProcessEnvironment(env);
    // The child's error output goes straight through to this process, while its standard output
    // stays readable for the loop below.
    filho.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    filho.start(QCoreApplication::applicationFilePath(), {filtro, QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(filho.waitForStarted(30000));
    QByteArray saida;
    // The line can arrive in pieces or after other test output, so the text is collected and
    // searched as a whole.
    while (!saida.contains(kDistProcPronto)) {
        if (!filho.waitForReadyRead(120000)) {
            ADD_FAILURE() << "the child did not get to its line:\n" << saida.toStdString();
            // Leaves the loop but not the test, so that the child is still killed below.
            break;
        }
        saida += filho.readAllStandardOutput();
    }
    // The child is now inside its transaction, asleep in the hook.
    filho.kill();
    ASSERT_TRUE(filho.waitForFinished(30000));
    // Proves that the child was killed; a normal exit would mean that it ended by itself.
    EXPECT_EQ(filho.exitStatus(), QProcess::CrashExit);

    EXPECT_EQ(escrito(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM EMPRESAS_TSOCCOTAS WHERE BDREFCOTA = 202601")), 0);
    // No key was ever committed on this database, so the last one is still 0.
    EXPECT_EQ(KeyService::last(conn(), 1, QStringLiteral("ZORV_TDIST_LUCRO")), 0);
    // The balances are compared here too, before the next run could cover up a difference.
    EXPECT_TRUE(DiferencasSaldos(conn()).isEmpty()) << DiferencasSaldos(conn()).join(QLatin1Char('\n')).toStdString();

    // The company is free for the next run.
    const TOpcoesDistribuicao o = opcoes("120.000,00");
    carrega(o);
    const auto r = executa(o);
    ASSERT_TRUE(r.executou);
    // Key 1 again: the killed run's reservation did not survive.
    EXPECT_EQ(r.chave, 1);
}

} // namespace

// Without these lines the TEST_P tests would not run on any backend; each fixture needs its own.
ZORV_ON_EACH_BACKEND(DistribuicaoProcesso);
ZORV_ON_EACH_BACKEND(DistribuicaoInterrompida);

} // namespace zorv
