// Interest on equity: the row computation, the checks before a run and the
// run itself (one transaction: key, header, partner rows, entries, audit).

#include "tests/period_end_core/JurosSobCapFixture.h"

#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/TLogEvent.h"
#include "platform/db/Transaction.h"
#include "platform/services/VerificacaoBloqueio.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include "tests/support/ProcessoFilho.h"

#include <cstdio>

namespace zorv {
namespace {

// Gives the cases below a suite name of their own, apart from JurosSobCapInterrompido, which
// derives from the same fixture but changes its storage.
class JurosSobCapTest : public JurosSobCapFixture {};

// Answers the lock question with a fixed verdict and records it.
class JurosSobCapBloqueio : public TVerificadorBloqueio {
public:
    explicit JurosSobCapBloqueio(bool travado) : m_travado(travado) {}
    bool ShowMessages() const override { return true; }
    void SetShowMessages(bool) override {}
    bool Verificar(const TVerificacaoBloqueio &p) override
    {
        // Recorded before the verdict is given, so a test can check what was asked whether the
        // answer is locked or free.
        perguntas.push_back(p);
        return m_travado;
    }
    QString MensagemBloqueio() const override { return m_travado ? QStringLiteral("travado") : QString(); }
    std::vector<TVerificacaoBloqueio> perguntas;

private:
    // Fixed at construction: the dates asked about do not change the verdict.
    bool m_travado;
};

// --- the computation -----------------------------------------------------------------

// The rate withheld follows the receipt date and the partner's kind; every
// product and quotient rounds to four places, ties to even.
TEST_P(JurosSobCapTest, RowsFollowTheRateOfTheReceiptDateAndThePartnersKind)
{
    // One receipt date, base and partner with the row expected; the amounts are texts that sociosR
    // turns into Currency, so no binary fraction enters the comparison.
    struct Caso {
        const char *nome;
        QDate recibo;
        const char *base;
        int socio;
        const char *esperado;   // BDMOVIMENTO BDBRUTO BDIRRF BDLIQUIDO
        const char *aliquota;   // CalculaAliquota of the partner's kind
    };
    // Partner 1 with a 40 % share shows the chain: 100,000 × 0.5 ÷ 100 = 500 interest, 40 % of it
    // is 200 gross, 15 % of that is 30 withheld and 170 remains. From 2026 on, 17.5 % withholds 35
    // and leaves 165.
    const Caso casos[] = {
        {"individual, last day of 2025", QDate(2025, 12, 31), "100000.00", 1, "500.0000 200.0000 30.0000 170.0000", "15.0000"},
        {"individual, first day of 2026", QDate(2026, 1, 1), "100000.00", 1, "500.0000 200.0000 35.0000 165.0000", "17.5000"},
        // A legal entity has only the 15 % row: the 2026 rate of individuals is not its.
        {"legal entity in 2026", QDate(2026, 1, 1), "100000.00", 3, "500.0000 100.0000 15.0000 85.0000", "15.0000"},
        {"legal entity in 2025", QDate(2025, 12, 31), "100000.00", 3, "500.0000 100.0000 15.0000 85.0000", "15.0000"},
        // Abroad by BDEXTERIORSOC; without a quota its share is 0.
        {"abroad, no quota", QDate(2026, 1, 1), "100000.00", 4, "500.0000 0.0000 0.0000 0.0000", "17.5000"},
        // 100.000,01 × 0,5 ÷ 100 = 500,00005: the tie goes to the even 500,0000.
        {"tie rounds to even", QDate(2026, 1, 1), "100000.01", 1, "500.0000 200.0000 35.0000 165.0000", "17.5000"},
        // 100.000,03 × 0,5 ÷ 100 = 500,00015 → 500,0002 (even); 40 % of it
        // 200,00008 → 200,0001; 17,5 % of that 35,0000175 → 35,0000.
        {"odd tie rounds up to even", QDate(2026, 1, 1), "100000.03", 1, "500.0002 200.0001 35.0000 165.0001", "17.5000"},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        TOpcoesJurosSobCap o = opcoes();
        o.dataRecibo = k.recibo;
        o.valor = sociosR(k.base);
        prepara(o);
        EXPECT_EQ(calculo->Taxa(), sociosR("0.5"));
        EXPECT_EQ(linha(k.socio), QString::fromLatin1(k.esperado));
        // TipoSocioDaLinha reads the dataset's current row, so the partner has to be located
        // first; the ASSERT keeps a failed search from testing another partner's kind.
        ASSERT_TRUE(calculo->Linhas().Locate(QStringLiteral("BDCODSOC"), k.socio));
        // The rate is checked apart from the amounts because partner 4 has a zero gross: its row
        // would look the same under any rate.
        EXPECT_EQ(calculo->CalculaAliquota(TJurosSobCapital::TipoSocioDaLinha(calculo->Linhas()), k.recibo),
                  sociosR(k.aliquota));
    }
}

TEST_P(JurosSobCapTest, LoadingListsThePartnersWithTheirQuotasAndTotals)
{
    // The options carry the period that decides who is listed; the second argument of
    // CarregaSocios is the year and month whose quotas are used. The two vary independently below.
    TOpcoesJurosSobCap o = opcoes();
    // Eva left on 10/01/2026: listed from 01/01, gone from 10/01 on.
    EXPECT_EQ(calculo->CarregaSocios(o, 202601), 5);
    EXPECT_EQ(calculo->Socios(), QStringLiteral("1,2,3,4,5"));
    o.dataInicial = QDate(2026, 1, 10);
    EXPECT_EQ(calculo->CarregaSocios(o, 202601), 4);
    // The 2025 quotas: 50/30/20.
    calculo->CarregaSocios(o, 202512);
    // With the 2025 quotas partner 1 holds 50 %: 500 × 50 % = 250 gross, 17.5 % of it is 43.75,
    // and 206.25 is left. The receipt date stays in 2026, so the older quotas do not bring back
    // the 15 % rate.
    calculo->AplicaTaxa(o, sociosR("0.5"));
    EXPECT_EQ(linha(1), QStringLiteral("500.0000 250.0000 43.7500 206.2500"));
    // Shares, gross, IRRF and net are sums over the rows, while the interest to divide stands at
    // 500 although four rows repeat it.
    const TJurosSobCapital::Totais t = calculo->GetTotais();
    EXPECT_EQ(t.participacao, sociosR("100"));
    // The interest to divide is shown once, not once per partner.
    EXPECT_EQ(t.movimento, sociosR("500"));
    EXPECT_EQ(t.bruto, sociosR("500"));
    // 250 and 150 at 17,5 %, 100 at 15 % (legal entity).
    EXPECT_EQ(t.irrf, sociosR("43.75") + sociosR("26.25") + sociosR("15"));
    // Here 500 − 85 = 415, the 85 being 43.75 + 26.25 + 15.
    EXPECT_EQ(t.liquido, t.bruto - t.irrf);
    // A row whose share is edited is recomputed from its gross.
    ClientDataSet &ds = calculo->Linhas();
    ASSERT_TRUE(ds.Locate(QStringLiteral("BDCODSOC"), 2));
    ds.Edit();
    ds.FN("BDPERSOC").SetAsCurrency(sociosR("10"));
    ds.Post();
    // No partner is passed: the row recomputed is the current one, left there by Locate and Post.
    // With the share at 10 %, 500 gives 50 gross, 8.75 withheld and 41.25 net.
    calculo->RecalculaLinha(o);
    EXPECT_EQ(linha(2), QStringLiteral("500.0000 50.0000 8.7500 41.2500"));
}

TEST_P(JurosSobCapTest, TheRegisterRateIsTheFinalDatesMonthOrDay)
{
    // The reference 20260215 has a day in it, so this value belongs to 15 February alone and not
    // to the month.
    Sql::exec(conn(), QStringLiteral("INSERT INTO TINDVAL (BDCODIND, BDREFIND, BDVALIND) VALUES (?, 20260215, ?)"),
              {kIndiceTjlp, sociosR("0.61").raw()});
    EXPECT_EQ(TJurosSobCapital::TaxaCadastrada(conn(), kIndiceTjlp, QDate(2026, 1, 31)), sociosR("0.5"));
    // The date matches the inserted day exactly.
    EXPECT_EQ(TJurosSobCapital::TaxaCadastrada(conn(), kIndiceTjlp, QDate(2026, 2, 15)), sociosR("0.61"));
    // February has no monthly value, and the one of the 15th is not carried forward to the 28th,
    // so the result is 0.
    EXPECT_EQ(TJurosSobCapital::TaxaCadastrada(conn(), kIndiceTjlp, QDate(2026, 2, 28)), Currency());
    // An index without any value also gives 0 instead of an exception; the start check is what
    // later refuses a run without a rate.
    EXPECT_EQ(TJurosSobCapital::TaxaCadastrada(conn(), 99, QDate(2026, 1, 31)), Currency());
}

TEST_P(JurosSobCapTest, SharesOutsideZeroToHundredAreRefused)
{
    // The value is a QVariant because the check takes both Currency and typed text.
    struct Caso {
        QVariant valor;
        bool aceito;
    };
    // Both limits belong to the range. Text is read with a decimal comma: "99,99" passes, "100,01"
    // is a number but above the limit, and "abc" is no number at all.
    const Caso casos[] = {
        {QVariant::fromValue(sociosR("-1")), false},      {QVariant::fromValue(sociosR("100.01")), false},
        {QVariant::fromValue(sociosR("0")), true},        {QVariant::fromValue(sociosR("100")), true},
        {QVariant::fromValue(sociosR("33.3333")), true},  {QVariant(QStringLiteral("abc")), false},
        {QVariant(QStringLiteral("100,01")), false},       {QVariant(QStringLiteral("99,99")), true},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.valor.toString().toStdString());
        // An empty string means accepted; a refusal is the message itself.
        EXPECT_EQ(TJurosSobCapital::ValidaParticipacao(k.valor),
                  k.aceito ? QString() : QStringLiteral("Valor inválido!"));
    }
    // The column name is matched without regard to case: the lower-case name of the share column
    // is editable, the rate column is not.
    EXPECT_TRUE(TJurosSobCapital::PodeEditar(QStringLiteral("bdpersoc")));
    EXPECT_FALSE(TJurosSobCapital::PodeEditar(QStringLiteral("BDTAXA")));
}

// A balance of equity is a credit: the base is taken by the account's
// nature, and the branches' balances add up.
TEST_P(JurosSobCapTest, TheBaseIsTheEquityBalanceByItsNature)
{
    // Makes company 2 a branch of company 1, so that the two can be added up in the "head office
    // and branch" case.
    Sql::exec(conn(), QStringLiteral("UPDATE TEMPRESAS SET BDCODMATRIZ = 1 WHERE BDCODEMP = 2"));
    TLancamentoMGR lan(nullptr);
    lan.SetConnection(&conn());
    // Posts one entry, the debit account before the credit account; swapping them would turn the
    // sign of the equity balance.
    auto lanca = [&](int emp, const QDate &d, int deb, int cre, const char *v) {
        Lancamento l;
        l.empresa = emp;
        l.data = d;
        l.debito = deb;
        l.credito = cre;
        l.valor = sociosR(v);
        l.complemento = QStringLiteral("Teste");
        lan.Lancar(l);
    };
    // Falls before the period, so it counts in the prior and current balances but not in the
    // movement.
    lanca(1, QDate(2025, 6, 1), SociosContas::Caixa, SociosContas::LucrosAcumulados, "80000.00");
    lanca(1, QDate(2026, 1, 15), SociosContas::Caixa, SociosContas::LucrosAcumulados, "20000.00");
    // A debit to equity inside the period lowers the movement: 20,000 − 500 = 19,500, and with the
    // 80,000 before it the current balance is 99,500.
    lanca(1, QDate(2026, 1, 20), SociosContas::LucrosAcumulados, SociosContas::Caixa, "500.00");
    // Belongs to the branch: it is counted only when company 2 is in the list, 19,500 + 1,000 =
    // 20,500.
    lanca(2, QDate(2026, 1, 5), SociosContas::Caixa, SociosContas::LucrosAcumulados, "1000.00");

    struct Caso {
        const char *nome;
        int tipo;
        QList<int> empresas;
        QList<int> contas;
        const char *esperado;
    };
    // An empty company list means the company of the options alone, and an empty account list
    // gives 0. With cash selected too, its 20,000 − 500 = 19,500 on the debit side is added to the
    // 19,500 of equity, which makes 39,000.
    const Caso casos[] = {
        {"movement", tsjMovimento, {}, {SociosContas::LucrosAcumulados}, "19500.00"},
        {"current", tsjAtual, {}, {SociosContas::LucrosAcumulados}, "99500.00"},
        {"prior", tsjAnterior, {}, {SociosContas::LucrosAcumulados}, "80000.00"},
        {"typed value is not read", tsjValorInformado, {}, {SociosContas::LucrosAcumulados}, "0.00"},
        {"head office and branch", tsjMovimento, {1, 2}, {SociosContas::LucrosAcumulados}, "20500.00"},
        // A debit-nature account in the selection counts debit minus credit.
        {"several accounts", tsjMovimento, {}, {SociosContas::LucrosAcumulados, SociosContas::Caixa}, "39000.00"},
        {"no account", tsjMovimento, {}, {}, "0.00"},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        TOpcoesJurosSobCap o = opcoes();
        o.tipoSaldo = k.tipo;
        o.empresasSaldo = k.empresas;
        o.contasPL = k.contas;
        // ValorSaldo only reads balances: for tsjValorInformado it returns 0 and leaves the typed
        // amount to the caller.
        EXPECT_EQ(calculo->ValorSaldo(o), sociosR(k.esperado));
    }
}

// --- the checks before a run ------------------------------------------------------------

TEST_P(JurosSobCapTest, StartChecksStopAtTheFirstFailureWithItsMessage)
{
    // Each case spoils otherwise valid options through its function and names the one message
    // expected.
    struct Caso {
        const char *nome;
        std::function<void(TOpcoesJurosSobCap &)> ajuste;
        const char *mensagem;
    };
    // The first case removes the account and the value together; getting only the account's
    // message proves that this check comes before the value's and that the checks stop there.
    const Caso casos[] = {
        {"no equity account", [](auto &o) { o.contasPL.clear(); o.valor = Currency(); },
         "Informe a conta para contabilização!"},
        {"no value", [](auto &o) { o.valor = Currency(); }, "O valor para contabilização não pode ser 0!"},
        {"no IRRF account", [](auto &o) { o.contaIRRF = 0; },
         "O campo \"Conta IRRF\" não foi preenchido. Por favor, informe uma conta contábil para realizar o cálculo dos "
         "juros sobre o capital próprio."},
    };
    // The rows are loaded and rated once, before the loop, so that a refusal can come only from
    // the option each case spoils.
    prepara(opcoes());
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        // The recorded texts add up from one dialog to the next; without clearing, the comparison
        // with a single message would fail from the second case on.
        dialogs->clear();
        TOpcoesJurosSobCap o = opcoes();
        k.ajuste(o);
        EXPECT_FALSE(calculo->PodeIniciarProcesso(o, inc.get()));
        EXPECT_EQ(dialogs->texts(), QStringList{QString::fromUtf8(k.mensagem)});
    }
    dialogs->clear();
    // Untouched options pass silently, which shows that the refusals above came from the changes
    // and not from the prepared rows.
    EXPECT_TRUE(calculo->PodeIniciarProcesso(opcoes(), inc.get()));
    EXPECT_TRUE(dialogs->texts().isEmpty());
    // The partners without a quota stay in the list; they are left out later, when the partner
    // rows are written.
    EXPECT_EQ(calculo->Socios(), QStringLiteral("1,2,3,4,5"));
}

// Zeroing a row takes its rate away: the run is refused until the rate is
// applied again.
TEST_P(JurosSobCapTest, AZeroedRowRefusesTheStartUntilTheRateIsApplied)
{
    const TOpcoesJurosSobCap o = opcoes();
    prepara(o);
    ClientDataSet &ds = calculo->Linhas();
    // Puts the cursor on partner 2 before the call, so that the check after it can tell whether
    // Zera moved it.
    ASSERT_TRUE(ds.Locate(QStringLiteral("BDCODSOC"), 2));
    // The range is given in row positions counted from 0: 1 to 1 is the second row, partner 2, and
    // partner 1 at position 0 keeps its amounts.
    calculo->Zera(1, 1);
    EXPECT_EQ(ds.FN("BDCODSOC").AsInteger(), 2) << "the current row stays";
    EXPECT_EQ(linha(2), QStringLiteral("0.0000 0.0000 0.0000 0.0000"));
    EXPECT_EQ(linha(1), QStringLiteral("500.0000 200.0000 35.0000 165.0000")) << "only the range is zeroed";
    // One row without a rate is enough for the refusal, although the other rows still have theirs.
    EXPECT_FALSE(calculo->PodeIniciarProcesso(o, inc.get()));
    EXPECT_EQ(dialogs->texts(),
              QStringList{QStringLiteral("Não há taxa informada para realizar o cálculo de Juros sobre o Capital Próprio.")});
    dialogs->clear();
    // Reads the rate from the register again and applies it to the rows, which gives partner 2 its
    // rate back.
    calculo->AplicaTaxa(o, TJurosSobCapital::TaxaCadastrada(conn(), o.codTaxa, o.dataFinal));
    EXPECT_TRUE(calculo->PodeIniciarProcesso(o, inc.get()));
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

// The partners with a share must have an account, and a participant when
// the account asks for one; the others are not looked at.
TEST_P(JurosSobCapTest, PartnersWithoutAccountOrParticipantAreListed)
{
    // Partner 4 loses its account as well, but without a quota it has no share, so two lines are
    // expected below and not three.
    Sql::exec(conn(), QStringLiteral("UPDATE EMPRESAS_TSOC SET BDJUROSSOBCAP = NULL WHERE BDCODEMP = 1 AND BDCODSOC IN (2, 4)"));
    Sql::exec(conn(), QStringLiteral("UPDATE EMPRESAS_TSOC SET BDTERJUROSSOBCAP = NULL WHERE BDCODEMP = 1 AND BDCODSOC = 3"));
    const TOpcoesJurosSobCap o = opcoes();
    prepara(o);
    EXPECT_FALSE(calculo->PodeIniciarProcesso(o, inc.get()));
    // The refusal goes to the list of inconsistencies, one line for each partner at fault, in the
    // order of the rows.
    EXPECT_EQ(inc->Linhas(),
              (QStringList{QStringLiteral("Atenção: Não há conta cadastrada no sócio 2 - Bruno Lima Neto para o juros sobre capital próprio"),
                           QStringLiteral("Atenção: Não há participante cadastrado no sócio 3 - Carla Participações S.A. para o juros "
                                          "sobre capital próprio")}));
    EXPECT_EQ(inc->CountAtencao(), 2);

    // The row's own account and participant come first.
    ClientDataSet &ds = calculo->Linhas();
    ASSERT_TRUE(ds.Locate(QStringLiteral("BDCODSOC"), 2));
    ds.Edit();
    // Set on the grid row only; the partner's register still has no account, so the check can pass
    // only if it looks at the row.
    ds.FN("BDCREDITO").SetAsInteger(SociosContas::Convenios);
    ds.Post();
    ASSERT_TRUE(ds.Locate(QStringLiteral("BDCODSOC"), 3));
    ds.Edit();
    ds.FN("BDTERCRE").SetAsInteger(103);
    ds.Post();
    EXPECT_TRUE(calculo->PodeIniciarProcesso(o, inc.get()));
    // The list held two lines from the first call, so a count of 0 shows that the check empties it
    // before it starts.
    EXPECT_EQ(inc->Count(), 0);
}

// --- the run -------------------------------------------------------------------------------

TEST_P(JurosSobCapTest, APostedRunRecordsItsPartnersEntriesAndAudit)
{
    TOpcoesJurosSobCap o = opcoes();
    prepara(o);
    ASSERT_TRUE(calculo->PodeIniciarProcesso(o, inc.get()));
    // A checker that answers "free": the run goes on, and the question it asked can be examined
    // afterwards.
    JurosSobCapBloqueio livre(false);
    TLogEvent log;
    const TJurosSobCapital::Resultado r = calculo->Processo(o, true, &livre, &log);
    ASSERT_TRUE(r.executou);
    // The first key of the company; the key service must agree with the number the header
    // received.
    EXPECT_EQ(r.chave, 1);
    EXPECT_EQ(KeyService::last(conn(), 1, QStringLiteral("ZORV_TJUROS_SOB_CAP")), 1);
    ASSERT_EQ(livre.perguntas.size(), 1u);
    // The lock is asked about a single day, the receipt date, because that is the date the entries
    // carry, and not about the period of the interest.
    EXPECT_EQ(livre.perguntas[0].dataInicial, o.dataRecibo);
    EXPECT_EQ(livre.perguntas[0].dataFinal, o.dataRecibo);
    EXPECT_EQ(livre.perguntas[0].tela, QStringLiteral("frProcessoJurosSobCap"));

    // The values are read by position below, so the order of the columns in this SELECT and the
    // indexes have to change together.
    QSqlQuery h = Sql::query(conn(),
                             QStringLiteral("SELECT BDCONTABILIZACAO, BDCODPLAPADRAO, BDCODTPLAPL, BDZERAMENTO, BDTIPSAL, "
                                            "BDVLRSAL, BDTAXA, BDIMPOSTO, BDCONTABILIZADO FROM ZORV_TJUROS_SOB_CAP "
                                            "WHERE BDCODEMP = 1 AND BDJUROSSOBCAP = 1"));
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.value(0).toInt(), 0);
    EXPECT_EQ(h.value(1).toInt(), 1);
    EXPECT_EQ(h.value(2).toString(), QStringLiteral("20"));
    EXPECT_EQ(h.value(3).toString(), QStringLiteral("FALSE"));
    EXPECT_EQ(h.value(4).toInt(), tsjValorInformado);
    EXPECT_EQ(moedaDaColuna(h.value(5)), sociosR("100000"));
    EXPECT_EQ(moedaDaColuna(h.value(6)), sociosR("0.5"));
    EXPECT_EQ(h.value(7).toInt(), 1);
    EXPECT_EQ(h.value(8).toInt(), 1);
    // Closes the open SELECT before the next statements use the same connection; an unfinished one
    // can keep a cursor or a read lock in some drivers.
    h.finish();

    // One partner row per gross above 0 (the partners without quota are not paid).
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PAR_ZORV_TJUROS_SOB_CAP WHERE BDCODEMP = 1 AND BDJUROSSOBCAP = 1")), 3);
    // Partner 1: 17.5 % of a gross of 200.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT BDIRRF FROM PAR_ZORV_TJUROS_SOB_CAP WHERE BDCODEMP = 1 AND BDJUROSSOBCAP = 1 "
                                      "AND BDCODSOC = 1")),
              sociosR("35"));
    // The DARF finds each partner's withholding as the entry worth the IRRF
    // with a credit account.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM TOL_ZORV_TJUROS_SOB_CAP TOL "
                                    "JOIN PAR_ZORV_TJUROS_SOB_CAP PAR ON PAR.BDCODEMP = TOL.BDCODEMP "
                                    "AND PAR.BDJUROSSOBCAP = TOL.BDJUROSSOBCAP AND PAR.BDCODSOC = TOL.BDCODSOC "
                                    "JOIN ZORV_EMPRESAS_TLAN L ON L.BDCODEMP = TOL.BDCODEMP AND L.BDCHAVE = TOL.BDCHAVE "
                                    "WHERE TOL.BDCODEMP = 1 AND TOL.BDJUROSSOBCAP = 1 AND L.BDCREDITO = ? "
                                    "AND L.BDVALOR = PAR.BDIRRF"),
                     {SociosContas::Irrf}),
              3);
    // Two entries for each of the three partners paid, one of them the withholding found above;
    // the links must number the same, or an entry would be out of reach from its run.
    EXPECT_EQ(r.lancamentos, 6);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM TOL_ZORV_TJUROS_SOB_CAP WHERE BDCODEMP = 1")), 6);
    // Debits equal credits, and the expense is the whole gross.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT SUM(BDVALOR) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1 AND BDDEBITO = ?"),
                       {SociosContas::DespesaJcp}),
              sociosR("500"));
    // Partners 1 and 2 withhold 35 each as individuals, partner 3 withholds 15 as a legal entity:
    // 85 in all.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT SUM(BDVALOR) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1 AND BDCREDITO = ?"),
                       {SociosContas::Irrf}),
              sociosR("35") + sociosR("35") + sociosR("15"));
    // Counts the entries on any other date, so 0 means that all of them are dated on the receipt.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1 AND BDDATA <> ?"),
                     {Dialect::dateValue(o.dataRecibo)}),
              0);

    // The audit record, written with the run.
    const QString texto = Sql::scalar(conn(), QStringLiteral("SELECT BDTEXTO FROM ZORV_LOG_EVENT WHERE BDTABELA = "
                                                             "'ZORV_TJUROS_SOB_CAP' AND BDACAO = 4"))
                              .toString();
    // The audit names the five partners that were loaded, not just the three that were paid.
    EXPECT_TRUE(texto.contains(QStringLiteral("Sócios: 1,2,3,4,5"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Valor: 100.000,00"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Deseja contabilizar os juros sobre capital próprio: Sim")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Contas PL:"))) << "one account is no selection";
    EXPECT_TRUE(dialogs->texts().isEmpty());
    // The grid's filter is gone.
    EXPECT_FALSE(calculo->Linhas().Filtered());
    // RecordCount follows the filter, so five rows show that the two partners without a gross are
    // visible again.
    EXPECT_EQ(calculo->Linhas().RecordCount(), 5);
}

// "No" records the run and the partners' shares without any entry.
TEST_P(JurosSobCapTest, NotPostingRecordsTheHeaderAndSharesOnly)
{
    TOpcoesJurosSobCap o = opcoes();
    prepara(o);
    ASSERT_TRUE(calculo->PodeIniciarProcesso(o, inc.get()));
    TLogEvent log;
    // The checker is optional: a null one asks nothing, and the run is still recorded.
    const TJurosSobCapital::Resultado r = calculo->Processo(o, false, nullptr, &log);
    ASSERT_TRUE(r.executou);
    // Here contar reads the flag itself and not a number of rows; the header exists, marked as not
    // posted.
    EXPECT_EQ(contar(QStringLiteral("SELECT BDCONTABILIZADO FROM ZORV_TJUROS_SOB_CAP WHERE BDCODEMP = 1 AND BDJUROSSOBCAP = ?"),
                     {r.chave}),
              0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PAR_ZORV_TJUROS_SOB_CAP WHERE BDCODEMP = 1")), 3);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM TOL_ZORV_TJUROS_SOB_CAP")), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN")), 0);
    // The partners' accumulated interest stays at 0 when nothing is posted. COALESCE is needed
    // because SUM gives NULL when there is no value to add.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT COALESCE(SUM(BDVALORJUROSSOBCAP), 0) FROM EMPRESAS_TSOCCOTAS")), Currency());
    EXPECT_TRUE(Sql::scalar(conn(), QStringLiteral("SELECT BDTEXTO FROM ZORV_LOG_EVENT WHERE BDACAO = 4"))
                    .toString()
                    .contains(QStringLiteral("Deseja contabilizar os juros sobre capital próprio: Não")));
}

// An earlier run of the same book over an overlapping period is asked
// about; one of the other book is not.
TEST_P(JurosSobCapTest, AnOverlappingRunOfTheSameBookIsAskedAbout)
{
    const QString pergunta =
        QStringLiteral("Já existe processo de juros sobre capital próprio neste período para a empresa. Deseja continuar?");
    TOpcoesJurosSobCap o = opcoes();
    prepara(o);
    // Records January in book 0 without a question, since no run exists yet; the cases below are
    // measured against it.
    ASSERT_TRUE(calculo->Processo(o, false, nullptr, nullptr).executou);

    // Same book, the period overlapping by one day: "No" writes nothing.
    o.dataInicial = QDate(2026, 1, 31);
    // The period now runs from 31 January to 28 February and shares exactly one day with the first
    // run, so both ends of a period count as part of it.
    o.dataFinal = QDate(2026, 2, 28);
    // The answer has to be set before the call, because the question comes up inside Processo.
    dialogs->answer(mrNo);
    EXPECT_FALSE(calculo->Processo(o, false, nullptr, nullptr).executou);
    EXPECT_EQ(dialogs->texts(), QStringList{pergunta});
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ZORV_TJUROS_SOB_CAP")), 1);
    EXPECT_EQ(KeyService::last(conn(), 1, QStringLiteral("ZORV_TJUROS_SOB_CAP")), 1) << "no key is spent on a refusal";

    // The other book: no question.
    dialogs->clear();
    // Only the book changes; the dates still overlap the run of book 0.
    o.contabilizacao = 1;
    const TJurosSobCapital::Resultado r = calculo->Processo(o, false, nullptr, nullptr);
    EXPECT_TRUE(r.executou);
    // Key 2 follows key 1 directly, which confirms that the refused run took no number.
    EXPECT_EQ(r.chave, 2);
    EXPECT_TRUE(dialogs->texts().isEmpty());

    // The day after: no overlap in either book.
    o.dataInicial = QDate(2026, 2, 1);
    // Back in book 0, whose only run ends on 31 January, so a start on 1 February does not touch
    // it. The run just recorded from 31 January on is of book 1 and does not count here.
    o.contabilizacao = 0;
    EXPECT_TRUE(calculo->Processo(o, false, nullptr, nullptr).executou);
    EXPECT_TRUE(dialogs->texts().isEmpty());

    // Same book overlapping, "Yes" goes on.
    dialogs->answer(mrYes);
    // The options are unchanged, so this run overlaps the one recorded a moment ago.
    EXPECT_TRUE(calculo->Processo(o, false, nullptr, nullptr).executou);
    EXPECT_EQ(dialogs->texts(), QStringList{pergunta});
    // Four headers from five attempts: January, the one of book 1, February and its repetition;
    // the one answered "No" left none.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ZORV_TJUROS_SOB_CAP")), 4);
}

TEST_P(JurosSobCapTest, ALockedReceiptDateWritesNothing)
{
    const TOpcoesJurosSobCap o = opcoes();
    prepara(o);
    JurosSobCapBloqueio travado(true);
    // The run is asked to post, so the lock applies; the refusal comes back as executou false and
    // not as an exception.
    EXPECT_FALSE(calculo->Processo(o, true, &travado, nullptr).executou);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ZORV_TJUROS_SOB_CAP")), 0);
    // A key of 0 shows that no number was used up by the refused run.
    EXPECT_EQ(KeyService::last(conn(), 1, QStringLiteral("ZORV_TJUROS_SOB_CAP")), 0);
}

// Several equity accounts: the header keeps the first 200 characters of the
// list; the audit names them all.
TEST_P(JurosSobCapTest, SeveralEquityAccountsAreKeptInTwoHundredCharacters)
{
    TOpcoesJurosSobCap o = opcoes();
    o.contasPL.clear();
    for (int c = 100001; c <= 100040; ++c)
        o.contasPL << c;   // 40 codes of 6 digits: 318 characters with the separators
    o.selecaoMultipla = true;
    // Each code with its separator takes 8 characters, so the cut at 200 falls right after 100025
    // and its separator. The size of exactly 200 shows that the trailing blank is kept.
    const QString lista = TJurosSobCapital::TextoContasPL(o.contasPL);
    EXPECT_EQ(lista.size(), 200);
    EXPECT_TRUE(lista.startsWith(QStringLiteral("100001, 100002, ")));
    // A single account is written without a separator.
    EXPECT_EQ(TJurosSobCapital::TextoContasPL({20}), QStringLiteral("20"));

    prepara(o);
    TLogEvent log;
    const TJurosSobCapital::Resultado r = calculo->Processo(o, false, nullptr, &log);
    ASSERT_TRUE(r.executou);
    // The column holds the very text that TextoContasPL returns, so the cut is made in one place.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDCODTPLAPL FROM ZORV_TJUROS_SOB_CAP WHERE BDCODEMP = 1")).toString(),
              lista);
    const QString texto = Sql::scalar(conn(), QStringLiteral("SELECT BDTEXTO FROM ZORV_LOG_EVENT WHERE BDACAO = 4")).toString();
    // These accounts would be in the cut text too; the last two codes, checked next, lie beyond
    // its 200 characters.
    EXPECT_TRUE(texto.contains(QStringLiteral("Contas PL: 100001, 100002")));
    EXPECT_TRUE(texto.contains(QStringLiteral("100039, 100040"))) << "the audit keeps every account";
}

// A posting that fails leaves nothing, and the grid comes back unfiltered.
TEST_P(JurosSobCapTest, AFailedPostingRollsTheWholeRunBack)
{
    // Account 999 makes the posting for partner 2 fail. Partner 1, listed before it, has a valid
    // account, so whatever was written until then has to go as well.
    Sql::exec(conn(), QStringLiteral("UPDATE EMPRESAS_TSOC SET BDJUROSSOBCAP = 999 WHERE BDCODEMP = 1 AND BDCODSOC = 2"));
    TOpcoesJurosSobCap o = opcoes();
    prepara(o);
    ClientDataSet &ds = calculo->Linhas();
    // Hides partner 1 as a user of the grid might; the run uses a filter of its own and must put
    // this one back even when it ends in an exception.
    ds.SetFilter(QStringLiteral("BDCODSOC > 1"));
    ds.SetFiltered(true);
    // Accepts any type of exception: what matters here is the state left behind.
    EXPECT_ANY_THROW(calculo->Processo(o, true, nullptr, nullptr));
    for (const char *t : {"ZORV_TJUROS_SOB_CAP", "PAR_ZORV_TJUROS_SOB_CAP", "TOL_ZORV_TJUROS_SOB_CAP", "ZORV_EMPRESAS_TLAN",
                          "ZORV_LOG_EVENT"})
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(t)), 0) << t;
    // The key is taken inside the same transaction, so its number goes back with the rollback.
    EXPECT_EQ(KeyService::last(conn(), 1, QStringLiteral("ZORV_TJUROS_SOB_CAP")), 0);
    EXPECT_EQ(ds.Filter(), QStringLiteral("BDCODSOC > 1")) << "the user's filter is given back";
    EXPECT_TRUE(ds.Filtered());
    // Partners 2 to 5 are visible, so the filter is not just set again but in effect.
    EXPECT_EQ(ds.RecordCount(), 4);
}

// --- a run killed halfway ------------------------------------------------------------------

const char *const kJurosSobCapEnvUrl = "ZORV_JUROS_SOB_CAP_URL";
// The line the child prints once its rows are written but not committed; the parent searches the
// output for it.
const char *const kJurosSobCapPronto = "ZORV-JUROS-SOB-CAP-PRONTO";

// The child: a posted run stopped just before its commit; it says so and
// waits to be killed.
TEST(JurosSobCapFilho, DISABLED_PostsAndWaitsToBeKilled)
{
    // The parent hands over its database through the environment. Started without it, the child
    // stops here and touches no database.
    const QString url = qEnvironmentVariable(kJurosSobCapEnvUrl);
    ASSERT_FALSE(url.isEmpty());
    // This is a plain TEST without the fixture, so the connection, the modules and the global
    // values are set up by hand. The connection is declared first and therefore destroyed last,
    // after the objects that use it.
    Connection c(url);
    Connection::setDefaultConnection(&c);
    QObject dono;
    [[maybe_unused]] const FrameworkDataModules modulos = createFrameworkDataModules(&dono);
    hostGlobals().WP_REFERENCIA = 202603;
    hostGlobals().WP_CODIGOUSUARIO = 1;
    TSociosMGR *mgr = TSociosMGR::CreateMgr(&dono);
    TJurosSobCapital calculo(c, *mgr);
    TOpcoesJurosSobCap o;
    o.empresa = 1;
    o.dataInicial = QDate(2026, 1, 1);
    o.dataFinal = QDate(2026, 1, 31);
    o.dataRecibo = QDate(2026, 1, 31);
    o.contasPL = {SociosContas::LucrosAcumulados};
    o.tipoSaldo = tsjValorInformado;
    o.valor = sociosR("100000.00");
    o.contaDespesa = SociosContas::DespesaJcp;
    o.contaIRRF = SociosContas::Irrf;
    o.planoContas = 1;
    calculo.CarregaSocios(o, 202601);
    calculo.AplicaTaxa(o, sociosR("0.5"));
    // Set before Processo, which calls it with the whole run written and the transaction still
    // open.
    calculo.SetAntesDoCommit([] {
        std::fputs(kJurosSobCapPronto, stdout);
        std::fputs("\n", stdout);
        // Output to a pipe is buffered in blocks; without the flush the line would stay in the
        // child and the parent would wait in vain.
        std::fflush(stdout);
        // Holds the transaction open while the parent reads the line and kills the process.
        QThread::sleep(120);
    });
    TLogEvent log;
    calculo.Processo(o, true, nullptr, &log);
    // Reached only if the parent did not kill the child during the sleep and the run went on to
    // its end.
    ADD_FAILURE() << "not killed";
}

class JurosSobCapInterrompido : public JurosSobCapFixture {
protected:
    // The child is another process and opens the database by its URL, so it must be in a file: one
    // in memory could not be shared with it.
    TestDatabase::Options options() const override { return {TestDatabase::Storage::File, true}; }
};

TEST_P(JurosSobCapInterrompido, AKilledRunLeavesNoHeaderEntryOrLink)
{
    QProcess filho;
    QProcessEnvironment env = test::ambienteProcessoFilho();
    // Both processes work on the same database, which is what lets the parent look for leftovers.
    env.insert(QString::fromLatin1(kJurosSobCapEnvUrl), db().url());
    filho.setProcessEnvironment(env);
    // The child's error output goes straight to the parent's, while its standard output stays
    // readable for the search below.
    filho.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Runs this same test program again, limited to the child's case. The second switch is needed
    // because the DISABLED_ prefix would otherwise skip it.
    filho.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=JurosSobCapFilho.DISABLED_PostsAndWaitsToBeKilled"),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(filho.waitForStarted(30000));
    QByteArray saida;
    // The output is gathered and searched as a whole, since the line can arrive in pieces and
    // among the test framework's own lines.
    while (!saida.contains(kJurosSobCapPronto)) {
        if (!filho.waitForReadyRead(120000)) {
            // Records the failure and leaves the loop instead of returning, so that the child is
            // still killed and waited for below.
            ADD_FAILURE() << "the child did not get to its line:\n" << saida.toStdString();
            break;
        }
        saida += filho.readAllStandardOutput();
    }
    filho.kill();
    // The tables are read only after the process has ended, when its connection and locks are
    // gone.
    ASSERT_TRUE(filho.waitForFinished(30000));
    // A normal exit would mean that the child finished by itself, and the checks below would prove
    // nothing about an interruption.
    EXPECT_EQ(filho.exitStatus(), QProcess::CrashExit);

    // No rollback code runs in a killed process, so the empty tables show that the database itself
    // drops the uncommitted work.
    for (const char *t : {"ZORV_TJUROS_SOB_CAP", "PAR_ZORV_TJUROS_SOB_CAP", "TOL_ZORV_TJUROS_SOB_CAP", "ZORV_EMPRESAS_TLAN",
                          "ZORV_LOG_EVENT"})
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(t)), 0) << t;
    EXPECT_EQ(valorSql(QStringLiteral("SELECT COALESCE(SUM(BDVALORJUROSSOBCAP), 0) FROM EMPRESAS_TSOCCOTAS")), Currency());
    // The key number was part of the lost transaction too, so the next run starts at 1.
    EXPECT_EQ(KeyService::last(conn(), 1, QStringLiteral("ZORV_TJUROS_SOB_CAP")), 0);
}

} // namespace

// A TEST_P suite has no cases until it is instantiated, so both classes need a line here; the
// child, a plain TEST, needs none.
ZORV_ON_EACH_BACKEND(JurosSobCapTest);
ZORV_ON_EACH_BACKEND(JurosSobCapInterrompido);

} // namespace zorv
