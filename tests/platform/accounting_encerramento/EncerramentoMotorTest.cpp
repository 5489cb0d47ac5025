// The closing engine: which balances it zeroes, how, the transfer of the
// result, the closing row and keys, and what it refuses.

#include "EncerramentoFixture.h"

#include "platform/accounting/BalanceteParametros.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/TSQLMGR.h"
#include "platform/db/Transaction.h"
#include "platform/services/TInconsistencias_QZM.h"

namespace zorv::test::encerramento_motor {


const QDate kFim2024(2024, 12, 31);

class EncerramentoMotor : public EncerramentoTest {
protected:
    bool encerra(const TParametrosTelaEnc &p, const QList<int> &filiais = {1})
    {
        mgr->ParametrosTela = p;
        return mgr->EncerrarExercicio(&inc, filiais, false);
    }
    TInconsistencias_QZM inc;
};

// Both books closed in one company and its branch, one book with the
// counterpart on each entry and the other without: every result account
// ends at zero per participant and per cost centre, the counterpart
// carries the result to equity, and what the engine did not close stays.
TEST_P(EncerramentoMotor, AnnualClosingOfBothBooksZeroesEveryPieceAndTransfersTheResult)
{
    const struct {
        int livro;
        bool contrapartida;
        const char *lucroMatriz;
        const char *lucroFilial;
    } casos[] = {{1, true, "2370.00", "500.00"}, {2, false, "1770.00", "800.00"}};
    for (const auto &k : casos) {
        SCOPED_TRACE(k.livro);
        ASSERT_TRUE(encerra(opcoes(k.livro, k.contrapartida), {1, 2})) << inc.Texto().toStdString();
        EXPECT_EQ(inc.Count(), 0) << inc.Texto().toStdString();
        for (int emp : {1, 2}) {
            SCOPED_TRACE(emp);
            EXPECT_EQ(pecasNaoZeradas(emp, k.livro, kFim2024, contasResultado()), QStringList());
            // The counterpart passed the result on; equity holds it (a credit).
            EXPECT_EQ(saldo(emp, ctApuracao, k.livro, kFim2024), Currency());
            EXPECT_EQ(saldo(emp, ctLucro, k.livro, kFim2024), -Rs(emp == 1 ? k.lucroMatriz : k.lucroFilial));
            EXPECT_EQ(saldo(emp, ctPrejuizo, k.livro, kFim2024), Currency());
            // Assets are untouched: cash is what the movement left.
        }
        EXPECT_EQ(saldo(1, ctCaixa, k.livro, kFim2024), k.livro == 1 ? Rs("1770.00") : Rs("1170.00"));
    }
    // The fiscal closing did not reach into the corporate-only salaries of
    // book 2, nor the other way round: each book closed its own balances.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDCHAVEZER IS NOT NULL AND BDCONTABILIZACAO = 0")), 0);
    // Four closings: one per company and book, each with its own key.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TENCEXE")), 4);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(DISTINCT BDCHAVEZER) FROM ZORV_EMPRESAS_TENCEXE")), 4);
    EXPECT_EQ(mgr->FChavesZeramento.split(QLatin1Char(',')).size(), 4);
}

// The pieces of each account, hand-worked: participants 7 and 8 of the
// goods sales, the centre of the January sale, the centres of the rent, an
// account that is zero in total but not per centre.
TEST_P(EncerramentoMotor, ZeroingEntriesFollowParticipantsAndCostCentres)
{
    ASSERT_TRUE(encerra(opcoes(1, true)));
    const QStringList linhas = lancamentosZeramento(QStringLiteral("L.BDCHAVEZER IS NOT NULL AND L.BDTIPOLAN = 10"));
    const QStringList esperado{
        // Goods sales: p7 -2100 of which 300 on centre 10; p8 -200.
        "emp 1 2024-12-31 tipo 10 livro 1 D 41/7 C 91/0 1800.00 lote Z1 Zeramento []",
        "emp 1 2024-12-31 tipo 10 livro 1 D 41/7 C 91/0 300.00 lote Z1 Zeramento [0:5/10=300.00]",
        "emp 1 2024-12-31 tipo 10 livro 1 D 41/8 C 91/0 200.00 lote Z1 Zeramento []",
        "emp 1 2024-12-31 tipo 10 livro 1 D 42/0 C 91/0 250.00 lote Z1 Zeramento []",
        // Financial income: zero in total, -100 on centre 10 and +100 on 11.
        "emp 1 2024-12-31 tipo 10 livro 1 D 43/0 C 91/0 100.00 lote Z1 Zeramento [0:5/10=100.00]",
        "emp 1 2024-12-31 tipo 10 livro 1 D 91/0 C 43/0 100.00 lote Z1 Zeramento [1:5/11=100.00]",
        // Rent: 150 = 100 on centre 10 + 50 on centre 11.
        "emp 1 2024-12-31 tipo 10 livro 1 D 91/0 C 51/0 100.00 lote Z1 Zeramento [1:5/10=100.00]",
        "emp 1 2024-12-31 tipo 10 livro 1 D 91/0 C 51/0 50.00 lote Z1 Zeramento [1:5/11=50.00]",
        "emp 1 2024-12-31 tipo 10 livro 1 D 91/0 C 53/0 30.00 lote Z1 Zeramento []",
    };
    QStringList esperadoOrdenado = esperado;
    esperadoOrdenado.sort();
    EXPECT_EQ(linhas, esperadoOrdenado);
    EXPECT_EQ(lancamentosZeramento(QStringLiteral("L.BDCHAVEZER IS NOT NULL AND L.BDTIPOLAN = 12")),
              QStringList{"emp 1 2024-12-31 tipo 12 livro 1 D 91/0 C 31/0 2370.00 lote T1 Transferência do resultado []"});
}

// Without the counterpart on each entry the closed accounts get one-sided
// entries and the counterpart one entry per side with the totals.
TEST_P(EncerramentoMotor, WithoutCounterpartTheCounterpartTakesOneEntryPerSide)
{
    TParametrosTelaEnc p = opcoes(1, false);
    p.Transferencia = false;
    ASSERT_TRUE(encerra(p));
    const QStringList contrapartida =
        lancamentosZeramento(QStringLiteral("L.BDCHAVEZER IS NOT NULL AND (L.BDDEBITO = 91 OR L.BDCREDITO = 91)"));
    // Credited to the closed accounts: 100 + 50 + 30 + 100 (centre 11 of
    // the financial income); debited: 1800 + 300 + 200 + 250 + 100.
    EXPECT_EQ(contrapartida, (QStringList{"emp 1 2024-12-31 tipo 10 livro 1 D 0/0 C 91/0 2650.00 lote Z1 Zeramento []",
                                          "emp 1 2024-12-31 tipo 10 livro 1 D 91/0 C 0/0 280.00 lote Z1 Zeramento []"}));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDCHAVEZER IS NOT NULL AND BDDEBITO IS NOT NULL "
                                   "AND BDCREDITO IS NOT NULL")),
              0);
    EXPECT_EQ(saldo(1, ctApuracao, 1, kFim2024), Rs("-2370.00"));
    EXPECT_EQ(pecasNaoZeradas(1, 1, kFim2024, contasResultado()), QStringList());
}

// A loss goes from the loss account to the counterpart; closing only the
// expenses makes one.
TEST_P(EncerramentoMotor, LossIsTransferredFromTheLossAccount)
{
    TParametrosTelaEnc p = opcoes(1, true);
    p.ContasZerar = QString::number(ctDespesas);
    ASSERT_TRUE(encerra(p));
    EXPECT_EQ(lancamentosZeramento(QStringLiteral("L.BDTIPOLAN = 12")),
              QStringList{"emp 1 2024-12-31 tipo 12 livro 1 D 32/0 C 91/0 180.00 lote T1 Transferência do resultado []"});
    EXPECT_EQ(saldo(1, ctPrejuizo, 1, kFim2024), Rs("180.00"));
    // Revenue was not asked for.
    EXPECT_EQ(saldo(1, ctMercadorias, 1, kFim2024), Rs("-2300.00"));
}

// Consolidation: the transfer is made once, in the head office, for the sum
// of the results of the companies closed; the branch gets none.
TEST_P(EncerramentoMotor, ConsolidatedResultIsTransferredOnceInTheHeadOffice)
{
    TParametrosTelaEnc p = opcoes(1, true);
    p.ConsolidarResult = true;
    ASSERT_TRUE(encerra(p, {1, 2}));
    EXPECT_EQ(lancamentosZeramento(QStringLiteral("L.BDTIPOLAN = 12")),
              QStringList{"emp 1 2024-12-31 tipo 12 livro 1 D 91/0 C 31/0 2870.00 lote T1 Transferência do resultado []"});
    EXPECT_EQ(saldo(1, ctLucro, 1, kFim2024), Rs("-2870.00"));
    EXPECT_EQ(saldo(2, ctLucro, 1, kFim2024), Currency());
    EXPECT_EQ(saldo(2, ctApuracao, 1, kFim2024), Rs("-500.00"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TENCEXE WHERE BDCONSMATRIZ = 'TRUE'")), 2);
}

// Periods as a quarterly and a monthly run make them: one call per period,
// each dated with its last day; after each, the result accounts are zero
// at that day and the keys of every closing are listed.
TEST_P(EncerramentoMotor, QuarterlyAndMonthlyPeriodsEachZeroTheirOwnEnd)
{
    const auto texto = [](const QDate &d) { return d.toString(QStringLiteral("MM/dd/yyyy")); };
    int closings = 0;
    for (int q = 0; q < 4; ++q) {
        const QDate ini(2024, 1 + 3 * q, 1);
        const QDate fim = ini.addMonths(3).addDays(-1);
        SCOPED_TRACE(fim.toString(Qt::ISODate).toStdString());
        const bool zerou = encerra(opcoes(1, true, texto(ini), texto(fim)), {1, 2});
        // The first quarter also carries 2023's sale (all history up to its end).
        EXPECT_TRUE(zerou);
        for (int emp : {1, 2})
            EXPECT_EQ(pecasNaoZeradas(emp, 1, fim, contasResultado()), QStringList()) << emp;
        closings = int(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TENCEXE")));
    }
    // Q1, Q3 and Q4 of the head office (its Q2 moved only the corporate
    // book), Q2 and Q4 of the branch.
    EXPECT_EQ(closings, 5);
    // Each quarter's result went to equity: the head office made a profit
    // every time; the branch 800,00 in Q2 and a loss of 300,00 in Q4.
    EXPECT_EQ(saldo(1, ctLucro, 1, kFim2024), Rs("-2370.00"));
    EXPECT_EQ(saldo(1, ctPrejuizo, 1, kFim2024), Currency());
    EXPECT_EQ(saldo(2, ctLucro, 1, kFim2024), Rs("-800.00"));
    EXPECT_EQ(saldo(2, ctPrejuizo, 1, kFim2024), Rs("300.00"));

    // Monthly in the corporate book: months without movement close nothing.
    int meses = 0;
    for (int m = 1; m <= 12; ++m) {
        const QDate ini(2024, m, 1);
        const QDate fim = ini.addMonths(1).addDays(-1);
        if (encerra(opcoes(2, false, texto(ini), texto(fim))))
            ++meses;
        EXPECT_EQ(pecasNaoZeradas(1, 2, fim, contasResultado()), QStringList()) << m;
    }
    // January (with 2023), March, May, July, August, November; September's
    // financial income is zero in total but not per centre.
    EXPECT_EQ(meses, 7);
    // Profits of January (1500,00), July (250,00), November (600,00); losses
    // of March (150,00), May (400,00), August (30,00); September nets to 0.
    EXPECT_EQ(saldo(1, ctLucro, 2, kFim2024), Rs("-2350.00"));
    EXPECT_EQ(saldo(1, ctPrejuizo, 2, kFim2024), Rs("580.00"));
    const QStringList chaves = mgr->FChavesZeramento.split(QLatin1Char(','));
    EXPECT_EQ(chaves.size(), 5 + 7);
    EXPECT_EQ(QSet<QString>(chaves.begin(), chaves.end()).size(), chaves.size());
}

// Every closing entry carries its closing's key, and the closing's entries
// balance per company, date and book in one closed SPED transaction.
TEST_P(EncerramentoMotor, EntriesCarryTheKeyAndBalanceInOneTransactionPerCompanyAndDate)
{
    TParametrosTelaEnc p = opcoes(1, false);
    p.DataTransferenc = QStringLiteral("01/02/2025");
    ASSERT_TRUE(encerra(p, {1, 2}));
    QSqlQuery q = Sql::query(conn(), QStringLiteral(
        "SELECT L.BDCODEMP, L.BDDATA, L.BDCONTABILIZACAO, COUNT(DISTINCT L.BDTRANSACAO), MIN(L.BDTRANSACAO), "
        "CAST(SUM(CASE WHEN L.BDDEBITO IS NOT NULL THEN L.BDVALOR ELSE 0 END) AS BIGINT), "
        "CAST(SUM(CASE WHEN L.BDCREDITO IS NOT NULL THEN L.BDVALOR ELSE 0 END) AS BIGINT), "
        "MIN(L.BDTRANFECHADA), COUNT(DISTINCT L.BDTIPOLAN) FROM ZORV_EMPRESAS_TLAN L "
        "JOIN ZORV_EMPRESAS_TENCEXE Z ON Z.BDCODEMP = L.BDCODEMP AND Z.BDCHAVEZER = L.BDCHAVEZER "
        "GROUP BY L.BDCODEMP, L.BDDATA, L.BDCONTABILIZACAO ORDER BY 1, 2"));
    QStringList grupos;
    QSet<qint64> transacoes;
    while (q.next()) {
        grupos << QStringLiteral("%1 %2 livro %3").arg(q.value(0).toInt()).arg(Dialect::toDate(q.value(1)).toString(Qt::ISODate)).arg(q.value(2).toInt());
        EXPECT_EQ(q.value(3).toInt(), 1);
        EXPECT_GT(q.value(4).toLongLong(), 0);
        transacoes << q.value(4).toLongLong();
        EXPECT_EQ(q.value(5).toLongLong(), q.value(6).toLongLong()) << grupos.last().toStdString();
        EXPECT_EQ(q.value(7).toString(), QStringLiteral("TRUE"));
        EXPECT_EQ(q.value(8).toInt(), 1); // zeroing and transfer on separate dates here
    }
    EXPECT_EQ(grupos, (QStringList{"1 2024-12-31 livro 1", "1 2025-01-02 livro 1", "2 2024-12-31 livro 1", "2 2025-01-02 livro 1"}));
    EXPECT_EQ(transacoes.size(), 4);
    // Nothing of the closing is outside its rows' keys.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN L WHERE L.BDTIPOLAN IN (10, 12) AND NOT EXISTS "
                                   "(SELECT 1 FROM ZORV_EMPRESAS_TENCEXE Z WHERE Z.BDCODEMP = L.BDCODEMP AND Z.BDCHAVEZER = L.BDCHAVEZER)")),
              0);
}

// The closing row keeps every option; the user and the chart too.
TEST_P(EncerramentoMotor, ClosingRowKeepsTheOptions)
{
    hostGlobals().WP_CODIGOUSUARIO = 42;
    TParametrosTelaEnc p = opcoes(2, true, QStringLiteral("01/01/2024"), QStringLiteral("12/31/2024"));
    p.DataLancamento = QStringLiteral("01/05/2025");
    p.CodigoPreparacao = 9;
    p.ConsolidarResult = true;
    ASSERT_TRUE(encerra(p));
    hostGlobals().WP_CODIGOUSUARIO = 0;
    ASSERT_EQ(mgr->FChavesZeramento, QString::number(mgr->FChaveZeramento));
    QSqlQuery q = Sql::query(conn(), QStringLiteral(
        "SELECT BDCODEMP, BDDATAINIZER, BDDATAFIMZER, BDCONTABILIZACAO, BDDATALANCZER, BDCODTPLA, BDCOMPL, BDLOTE, BDCP, "
        "BDTRANSPL, BDPLCTALUCRO, BDPLCTAPREJUIZO, BDPLCOMPL, BDPLLOTE, BDCONSMATRIZ, BDCODUSU, BDCODPLANOS, BDCHAVEPREP "
        "FROM ZORV_EMPRESAS_TENCEXE WHERE BDCHAVEZER = ?"), {mgr->FChaveZeramento});
    ASSERT_TRUE(q.next());
    QStringList v;
    for (int i = 0; i < q.record().count(); ++i)
        v << (i == 1 || i == 2 || i == 4 ? Dialect::toDate(q.value(i)).toString(Qt::ISODate) : q.value(i).toString());
    EXPECT_EQ(v.join(QLatin1Char('|')),
              QStringLiteral("1|2024-01-01|2024-12-31|2|2025-01-05|91|Zeramento|Z1|TRUE|TRUE|31|32|Transferência do resultado|T1|"
                             "TRUE|42|10|9"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDCHAVEZER = ? AND BDDATA = ? AND BDTIPOLAN = 10"),
                    {mgr->FChaveZeramento, Dialect::dateValue(QDate(2025, 1, 5))}),
              conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDTIPOLAN = 10")));
}

// The trial balance that leaves out the closing (by its keys) is the one
// of before the closing.
TEST_P(EncerramentoMotor, TrialBalanceWithoutTheClosingIsUnchanged)
{
    TContasPlanosMGR bal(nullptr, QString(), QString());
    bal.SetConnection(&conn());
    const auto balancete = [&](const QList<ZeramentoSelecionado> &ignorados) {
        BalanceteParametros b;
        b.empresas = QStringLiteral("1,2");
        b.empresa = 1;
        b.dataInicial = QDate(2024, 1, 1);
        b.dataFinal = kFim2024;
        b.contabilizacao = 1;
        b.consolidaFiliais = false;
        b.consideraZeramento = ignorados.isEmpty();
        b.zeramentosIgnorados = ignorados;
        EXPECT_TRUE(bal.getBalancete(nullptr, b));
        QStringList out;
        ClientDataSet &ds = bal.DataSet();
        for (ds.First(); !ds.EOF(); ds.Next())
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(ds.FN("BDCODEMPFILIAL").AsString(), ds.FN("BDCTALON").AsString(),
                            ds.FN("BDSALDO_DEB").AsCurrency().toDbString(2), ds.FN("BDSALDO_CRE").AsCurrency().toDbString(2),
                            ds.FN("BDSALDO_ATUAL").AsCurrency().toDbString(2));
        return out;
    };
    const QStringList antes = balancete({});
    ASSERT_FALSE(antes.isEmpty());
    ASSERT_TRUE(encerra(opcoes(1, true), {1, 2}));
    QList<ZeramentoSelecionado> chaves;
    QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDCODEMP, BDCHAVEZER FROM ZORV_EMPRESAS_TENCEXE"));
    while (q.next())
        chaves << ZeramentoSelecionado(q.value(0).toInt(), q.value(1).toLongLong());
    ASSERT_EQ(chaves.size(), 2);
    EXPECT_NE(balancete({}), antes);
    EXPECT_EQ(balancete(chaves), antes);
}

// The long way (summing entries and splits) posts exactly what the kept
// balances give, on month ends and in the middle of a month (where the
// kept months stop and the days of the month are summed).
TEST_P(EncerramentoMotor, OldWayPostsTheSameEntries)
{
    for (const char *fim : {"12/31/2024", "09/15/2024", "01/20/2024"}) {
        SCOPED_TRACE(fim);
        for (int livro : {1, 2}) {
            QStringList porSaldos, porLancamentos;
            for (bool antiga : {false, true}) {
                Transaction tx(conn());
                TParametrosTelaEnc p = opcoes(livro, antiga, QStringLiteral("01/01/2024"), QString::fromLatin1(fim));
                p.Contrapartida = livro == 1;
                p.FormaAntiga = antiga;
                ASSERT_TRUE(encerra(p, {1, 2}));
                (antiga ? porLancamentos : porSaldos) = lancamentosZeramento();
                EXPECT_EQ(pecasNaoZeradas(1, livro, TEncExercicioMGR::DataParametro(QString::fromLatin1(fim)), contasResultado()),
                          QStringList());
                tx.rollback();
            }
            EXPECT_FALSE(porSaldos.isEmpty());
            EXPECT_EQ(porLancamentos, porSaldos);
        }
    }
}

// Which accounts a listed code stands for.
TEST_P(EncerramentoMotor, ListedAccountsStandForTheirWholeSubtree)
{
    const struct {
        const char *contas;
        QList<int> fechadas;   // accounts with closing entries
    } casos[] = {
        {"4", {ctMercadorias, ctServicos, ctFinanceiras}},   // a title with deep sub-titles
        {"400", {ctMercadorias, ctServicos}},                // a sub-title
        {"50", {ctAluguel, ctSalarios}},                     // "5.1" does not take "5.10"
        {"53,42", {ctOutras, ctServicos}},                   // analytic accounts for themselves
        {"9,5", {ctAluguel, ctSalarios, ctOutras}},           // the counterpart is never closed by itself
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.contas);
        Transaction tx(conn());
        TParametrosTelaEnc p = opcoes(2, false);
        p.Transferencia = false;
        p.ContasZerar = QString::fromLatin1(k.contas);
        ASSERT_TRUE(encerra(p));
        QList<int> contas;
        QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT DISTINCT COALESCE(BDDEBITO, BDCREDITO) FROM ZORV_EMPRESAS_TLAN "
                                                        "WHERE BDCHAVEZER IS NOT NULL AND COALESCE(BDDEBITO, BDCREDITO) <> 91"));
        while (q.next())
            contas << q.value(0).toInt();
        std::sort(contas.begin(), contas.end());
        QList<int> esperadas = k.fechadas;
        std::sort(esperadas.begin(), esperadas.end());
        EXPECT_EQ(contas, esperadas);
        tx.rollback();
    }
}

// Nothing to zero: False, no row, no entry, no key used up as a closing.
TEST_P(EncerramentoMotor, NothingToZeroGivesFalseAndNoRow)
{
    const struct {
        const char *ini, *fim, *contas;
    } casos[] = {{"01/01/2022", "12/31/2022", "4,5"}, {"01/01/2024", "12/31/2024", "3"}, {"01/01/2024", "12/31/2024", ""}};
    for (const auto &k : casos) {
        SCOPED_TRACE(k.fim);
        TParametrosTelaEnc p = opcoes(1, true, QString::fromLatin1(k.ini), QString::fromLatin1(k.fim));
        p.ContasZerar = QString::fromLatin1(k.contas);
        EXPECT_FALSE(encerra(p, {1, 2}));
    }
    EXPECT_EQ(inc.Count(), 0) << inc.Texto().toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TENCEXE")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDCHAVEZER IS NOT NULL")), 0);
    EXPECT_TRUE(mgr->FChavesZeramento.isEmpty());
}

// Options the engine cannot post with: an error line and nothing posted
// for that company.
TEST_P(EncerramentoMotor, InvalidAccountsAreReportedAndNothingIsPostedForThem)
{
    const struct {
        int conta, lucro;
        const char *trecho;
    } casos[] = {
        {ctOutros, ctLucro, "conta de contrapartida 9 não existe no plano de contas 10 ou não é analítica"},
        {777, ctLucro, "conta de contrapartida 777 não existe"},
        {ctApuracao, 3, "conta de lucro 3 não existe no plano de contas 10 ou não é analítica"},
        {0, ctLucro, "conta de contrapartida do zeramento não foi informada"},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.trecho);
        inc.Clear();
        TParametrosTelaEnc p = opcoes(1, true);
        p.Conta = k.conta;
        p.Lucro = k.lucro;
        EXPECT_FALSE(encerra(p));
        ASSERT_EQ(inc.CountErros(), 1);
        EXPECT_TRUE(inc.Item(0).texto.contains(QString::fromUtf8(k.trecho))) << inc.Item(0).texto.toStdString();
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDCHAVEZER IS NOT NULL")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TENCEXE")), 0);
}

// A locked period: the entry store refuses, the error reaches the caller,
// and the caller's rollback leaves nothing, not even a closing row.
TEST_P(EncerramentoMotor, LockedPeriodRaisesAndLeavesNothing)
{
    TLancamentoMGR::SetVerificaPeriodoPadrao([](Connection &, const VerificacaoPeriodo &v) {
        return v.dataFinal >= QDate(2024, 12, 1) ? QStringLiteral("Período bloqueado para lançamentos.") : QString();
    });
    const qint64 antes = conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN"));
    try {
        Transaction tx(conn());
        encerra(opcoes(1, true), {1, 2});
        tx.commit();
        ADD_FAILURE() << "the closing went through a locked period";
    } catch (const ELancamento &e) {
        EXPECT_TRUE(e.mensagem().contains(QStringLiteral("Período bloqueado"))) << e.mensagem().toStdString();
    }
    TLancamentoMGR::SetVerificaPeriodoPadrao({});
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN")), antes);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TENCEXE")), 0);
    // The key under way is still named for the caller's clean-up.
    EXPECT_GT(mgr->FChaveZeramento, 0);
}

// The accounts offered: the top title of each result group, or every title
// of those groups.
TEST_P(EncerramentoMotor, AccountsOfferedAreTheResultGroupsTitles)
{
    for (bool todas : {false, true}) {
        TSQLMGR *ds = mgr->getContasPlanoContasZeramento(mgr.get(), 1, 202412, todas);
        QStringList linhas;
        for (ds->First(); !ds->EOF(); ds->Next())
            linhas << QStringLiteral("%1 %2 %3").arg(ds->FN("CONTA").AsString(), ds->FN("BDCTALON").AsString(),
                                                       ds->FN("BDNOMCTA").AsString());
        const QStringList esperado = todas ? QStringList{"4 4 Receitas", "40 4.1 Receitas operacionais", "400 4.1.1 Vendas",
                                                         "5 5 Despesas", "50 5.1 Despesas operacionais", "9 9 Outros"}
                                           : QStringList{"4 4 Receitas", "5 5 Despesas", "9 9 Outros"};
        EXPECT_EQ(linhas, esperado);
    }
}

// The counterpart's referential group for the ECF.
TEST_P(EncerramentoMotor, CounterpartReferentialGroupIsChecked)
{
    Sql::exec(conn(), QStringLiteral("UPDATE TEMPRESAS SET BDCODPLAPADRAOREF = 1 WHERE BDCODEMP = 1"));
    const struct {
        int grupo;        // 0: no mapping row
        const char *trecho;
    } casos[] = {{0, "não possui grupo referencial"}, {4, "03 - PL ou 09 - Outras"}, {3, nullptr}, {6, nullptr}};
    for (const auto &k : casos) {
        SCOPED_TRACE(k.grupo);
        Sql::exec(conn(), QStringLiteral("DELETE FROM PLANOS_TPLA_ECF"));
        if (k.grupo)
            Sql::exec(conn(), QStringLiteral("INSERT INTO PLANOS_TPLA_ECF (BDANO, BDCODPLAPADRAO, BDCODTPLA, BDCODPLAPADRAOREF, "
                                             "BDCODGRUPOCTA) VALUES (2024, 10, 91, 1, ?)"),
                      {k.grupo});
        inc.Clear();
        mgr->ParametrosTela = opcoes(1, true);
        mgr->ValidaContaReferencial(&inc);
        if (!k.trecho) {
            EXPECT_EQ(inc.Count(), 0) << inc.Texto().toStdString();
            continue;
        }
        ASSERT_EQ(inc.Count(), 1);
        EXPECT_TRUE(inc.Item(0).texto.contains(QString::fromUtf8(k.trecho))) << inc.Item(0).texto.toStdString();
    }
}

// Splits of another cost-centre plan are found by a query, only in the
// period and book asked; the clean-up removes the splits of the period
// through the entry store (kept balances follow) and the closing then runs.
TEST_P(EncerramentoMotor, SplitsOfAnotherPlanAreFoundAndCleanedUp)
{
    std::vector<Lancamento> v{entrada(1, QDate(2024, 6, 1), ctAluguel, 0, ctCaixa, 0, "70.00", 1, {cc(0, 60, "70.00", kOutroPlanoCCEnc)})};
    lan->LancarLote(v);
    const QDate ini(2024, 1, 1);
    EXPECT_TRUE(mgr->TemRateioOutroPlanoCentroCusto({1, 2}, ini, kFim2024, 1));
    EXPECT_FALSE(mgr->TemRateioOutroPlanoCentroCusto({1, 2}, ini, kFim2024, 2));
    EXPECT_FALSE(mgr->TemRateioOutroPlanoCentroCusto({2}, ini, kFim2024, 1));
    EXPECT_FALSE(mgr->TemRateioOutroPlanoCentroCusto({1}, QDate(2024, 7, 1), kFim2024, 0));

    // Book 1 of the first half: the June entry's split and the January and
    // March ones (books 0); not the corporate salaries of May.
    EXPECT_EQ(mgr->LimpaRateiosCentroCusto({1}, ini, QDate(2024, 6, 30), 1), 4);
    EXPECT_FALSE(mgr->TemRateioOutroPlanoCentroCusto({1, 2}, ini, kFim2024, 0));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLCC WHERE BDCODEMP = 1")), 3);
    ASSERT_TRUE(encerra(opcoes(1, true)));
    EXPECT_EQ(pecasNaoZeradas(1, 1, kFim2024, contasResultado()), QStringList());
}

// The bulk deletion the undo uses: the closing's entries found by their
// origin key go in one call and the kept balances return exactly.
TEST_P(EncerramentoMotor, BulkDeletionOfTheClosingEntriesRestoresTheBalances)
{
    const auto saldos = [&] {
        QStringList rows;
        for (const char *sql : {"SELECT BDCODEMP, BDCODTPLA, BDCODTERCEIRO, BDANOMES, BDCONTABILIZACAO, BDVLRDEB, BDVLRCRE FROM ZORV_SALDOS",
                                "SELECT BDCODEMP, BDCODTPLA, BDCODCENTRO, BDCODTPCC, BDANOMES, BDCONTABILIZACAO, BDVLRDEB, BDVLRCRE "
                                "FROM ZORV_SALDOS_CC",
                                "SELECT BDCODEMP, BDCODTPLA, BDCODTERCEIRO, BDANO, BDCONTABILIZACAO, BDVLRDEB, BDVLRCRE FROM ZORV_SALDOS_ANO"}) {
            QSqlQuery q = Sql::query(conn(), QString::fromLatin1(sql));
            while (q.next()) {
                QStringList cols;
                for (int i = 0; i < q.record().count(); ++i)
                    cols << q.value(i).toString();
                rows << cols.join(QLatin1Char(';'));
            }
        }
        rows.sort();
        return rows;
    };
    const QStringList antes = saldos();
    ASSERT_TRUE(encerra(opcoes(1, true), {1, 2}));
    std::vector<std::pair<int, qint64>> chaves;
    std::vector<std::pair<int, qint64>> encerramentos;
    QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDCODEMP, BDCHAVEZER FROM ZORV_EMPRESAS_TENCEXE"));
    while (q.next())
        encerramentos.emplace_back(q.value(0).toInt(), q.value(1).toLongLong());
    q.finish();
    for (const auto &[emp, chave] : encerramentos)
        for (const auto &k : TLancamentoMGR::ChavesPorOrigem(conn(), QStringLiteral("BDCHAVEZER"), emp, chave))
            chaves.push_back(k);
    ASSERT_EQ(qint64(chaves.size()), conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDCHAVEZER IS NOT NULL")));
    const qint64 lixeira = conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_LX_EMPRESAS_TLAN"));
    OpcoesExclusaoLote op;
    op.semLixeira = true;
    EXPECT_EQ(lan->ExcluirLote(chaves, op), int(chaves.size()));
    EXPECT_EQ(saldos(), antes);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDCHAVEZER IS NOT NULL")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_LX_EMPRESAS_TLAN")), lixeira);
    // An entry that is gone makes the whole deletion fail.
    EXPECT_THROW(lan->ExcluirLote({chaves.front()}), ELancamento);
    // Through the trash when asked.
    std::vector<std::pair<int, qint64>> um{
        {1, conta(QStringLiteral("SELECT MIN(BDCHAVE) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1"))}};
    EXPECT_EQ(lan->ExcluirLote(um), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_LX_EMPRESAS_TLAN")), lixeira + 1);
}

ZORV_ON_EACH_BACKEND(EncerramentoMotor);

} // namespace zorv::test::encerramento_motor
