// The balances of the reconciliation centre against hand-worked figures:
// the period, a day node and a status node, an entry with both sides on
// the account, a liability account, and marks patched into the work table.

#include "tests/reconciliation_core/ConciliacaoFixture.h"

#include "reconciliation/uSaldosCentralConciliacao.h"

namespace zorv::test {
namespace {

struct Saldos {
    const char *anterior, *atual, *conc, *aconc, *pen;
};

class SaldosCentralTest : public ConciliacaoTest {
protected:
    void SetUp() override
    {
        ConciliacaoTest::SetUp();
        saldos = new TSaldosCentralConciliacao(nullptr, obs);
        saldos->SetConnection(&conn());
    }
    void TearDown() override
    {
        delete saldos;
        ConciliacaoTest::TearDown();
    }
    void confere(const Saldos &e, const char *onde)
    {
        SCOPED_TRACE(onde);
        EXPECT_EQ(saldos->FSaldoAnterior, R(e.anterior));
        EXPECT_EQ(saldos->FSaldoAtual, R(e.atual));
        EXPECT_EQ(saldos->FSaldoConc, R(e.conc));
        EXPECT_EQ(saldos->FSaldoAConc, R(e.aconc));
        EXPECT_EQ(saldos->FSaldoPen, R(e.pen));
    }
    // Moves a grid row to a new current state as the centre does: out of
    // the balances, the new state, back in.
    void marca(TSQLMGR &grid, const char *nome, int lado, int estado)
    {
        ClientDataSet &ds = grid.DataSet();
        ASSERT_TRUE(ds.Locate(QStringLiteral("BDCHAVE;BDDEBCRE"), QVariantList{chaves.value(QString::fromLatin1(nome)), lado}));
        saldos->AtualizarSaldoLinha(ds, -1);
        ds.SetLogChanges(false);
        ds.Edit();
        ds.FN("BDCONCILIADO").SetAsInteger(estado);
        ds.Post();
        saldos->AtualizarSaldoLinha(ds, +1);
    }

    TSaldosCentralConciliacao *saldos = nullptr;
};

// The bank fixture by hand (asset, prior balance 500,00 from February):
//   05/03 e1 D 100 reconciled          -> reconciled +100
//   05/03 e2 C  30 pending, marked 3   -> reconciled -30
//   10/03 e3 D/C 20: debit reconciled  -> reconciled +20, credit not -> to reconcile 20
//   12/03 e4 D  40 not, marked 5       -> pending 40
// current 500 + 100 - 30 + 40 = 610.
TEST_P(SaldosCentralTest, HandWorkedBankBalancesForThePeriodADayAndAStatusNode)
{
    montaBanco();
    obs->FParametersList = parametrosBanco();
    saldos->CalcularSaldoAnterior();
    EXPECT_EQ(saldos->FSaldoAnteriorTotal, R("500,00"));
    saldos->SetSaldo();
    ASSERT_TRUE(saldos->TemSaldos());
    EXPECT_TRUE(obs->FParametersFilter.FilterEnabled) << "the view filter is on again after the load";

    saldos->CalcularSaldos(QDate(2024, 3, 1), QDate(2024, 3, 31));
    confere({"500,00", "610,00", "90,00", "20,00", "40,00"}, "period");
    saldos->CalcularSaldos(QDate(2024, 3, 10), QDate(2024, 3, 10));
    confere({"570,00", "570,00", "20,00", "20,00", "0,00"}, "day of the entry with both sides on the bank");
    saldos->CalcularSaldos(QDate(2024, 3, 10), QDate(2024, 3, 10), scNaoConciliadoBase);
    confere({"570,00", "570,00", "0,00", "20,00", "0,00"}, "status node: not reconciled");
    saldos->CalcularSaldos(QDate(2024, 3, 5), QDate(2024, 3, 5), scPendenteBase);
    confere({"500,00", "570,00", "-30,00", "0,00", "0,00"}, "status node: pending (marked reconciled since)");

    // The node the view filter names.
    obs->FParametersFilter.Nivel = 3;
    obs->FParametersFilter.DataIni = obs->FParametersFilter.DataFim = QDate(2024, 3, 10);
    obs->FParametersFilter.Conciliado = scConciliadoBase;
    saldos->CalcularSaldos();
    confere({"570,00", "570,00", "20,00", "0,00", "0,00"}, "view filter on a status node");
    obs->FParametersFilter.FilterEnabled = false;
    saldos->CalcularSaldos();
    confere({"500,00", "610,00", "90,00", "20,00", "40,00"}, "view filter off: the parameters' period");

    // States not shown leave the state totals, never the balance.
    obs->FParametersList.ExibirLancamentos = TSetStatusConciliacao{scConciliadoBase};
    saldos->CalcularSaldos(QDate(2024, 3, 1), QDate(2024, 3, 31));
    confere({"500,00", "610,00", "120,00", "0,00", "0,00"}, "only stored reconciled shown");
}

TEST_P(SaldosCentralTest, TreeNodesComeFromTheWorkTable)
{
    montaBanco();
    obs->FParametersList = parametrosBanco();
    saldos->SetSaldo();
    const QList<TNoMesConciliacao> meses = saldos->SetNodes();
    ASSERT_EQ(meses.size(), 1);
    EXPECT_EQ(meses[0].Texto, QStringLiteral("03/2024"));
    EXPECT_EQ(meses[0].TextosDias, (QStringList{"05/03/2024", "10/03/2024", "12/03/2024"}));

    EXPECT_EQ(saldos->CalcularNodes(QDate(2024, 3, 5)), (QList<int>{scConciliadoBase, scPendenteBase}));
    EXPECT_EQ(saldos->CalcularNodes(QDate(2024, 3, 10)), (QList<int>{scConciliadoBase, scNaoConciliadoBase}));
    EXPECT_EQ(saldos->CalcularNodes(QDate(2024, 3, 11)), QList<int>{});
    obs->FParametersList.ExibirLancamentos = TSetStatusConciliacao{scNaoConciliadoBase, scPendenteBase};
    EXPECT_EQ(saldos->CalcularNodes(QDate(2024, 3, 5)), QList<int>{scPendenteBase});
    EXPECT_EQ(TSaldosCentralConciliacao::NomeNoStatus(scNaoConciliadoBase), QStringLiteral("Não conciliados"));

    // A period without entries: no rows, no nodes.
    obs->FParametersList.DataIni = QDate(2025, 1, 1);
    obs->FParametersList.DataFim = QDate(2025, 1, 31);
    saldos->SetSaldo();
    EXPECT_FALSE(saldos->TemSaldos());
    EXPECT_TRUE(saldos->SetNodes().isEmpty());
}

// A supplier (liability, credit-natured) by hand: prior 1000,00 credit.
//   03/03 f1 C 200 reconciled in the database
//   08/03 f2 D  50 not reconciled
// current 1000 + 200 - 50 = 1150; reconciled +200, to reconcile 50.
// Marking f2 reconciled moves 50 to reconciled as -50 (a debit lowers a
// liability); marking f1 pending moves it out of reconciled.
TEST_P(SaldosCentralTest, LiabilityAndMarksPatchedIntoTheWorkTable)
{
    lanca("f0", entry(1, QDate(2024, 1, 15), kAluguel, kFornecedores, "1000,00"));
    lanca("f1", entry(1, QDate(2024, 3, 3), kBanco, kFornecedores, "200,00"));
    lanca("f2", entry(1, QDate(2024, 3, 8), kFornecedores, kBanco, "50,00"));
    marcaBase("f1", "FALSE", "TRUE", 0);
    obs->FParametersList = parametrosBanco();
    obs->FParametersList.Conta = kFornecedores;
    saldos->CalcularSaldoAnterior();
    saldos->SetSaldo();
    EXPECT_EQ(saldos->FGrupoConta, 1);
    saldos->CalcularSaldos(QDate(2024, 3, 1), QDate(2024, 3, 31));
    confere({"1000,00", "1150,00", "200,00", "50,00", "0,00"}, "loaded");

    auto grid = abre(obs->GetSelect(true, saldos->FSaldoAnterior, true));
    marca(*grid, "f2", 0, scConciliadoProcesso);
    confere({"1000,00", "1150,00", "150,00", "0,00", "0,00"}, "running totals after reconciling f2");
    marca(*grid, "f1", 1, scPendenteProcesso);
    confere({"1000,00", "1150,00", "-50,00", "0,00", "200,00"}, "running totals after f1 pending");
    // Recomputing from the patched work table gives the same figures.
    saldos->CalcularSaldos(QDate(2024, 3, 1), QDate(2024, 3, 31));
    confere({"1000,00", "1150,00", "-50,00", "0,00", "200,00"}, "recomputed");
    // Back to the stored state: the totals of the load again.
    marca(*grid, "f1", 1, scConciliadoBase);
    marca(*grid, "f2", 0, scNaoConciliadoBase);
    saldos->CalcularSaldos(QDate(2024, 3, 1), QDate(2024, 3, 31));
    confere({"1000,00", "1150,00", "200,00", "50,00", "0,00"}, "marks undone");
}

TEST_P(SaldosCentralTest, MarksOnAnEntryWithBothSidesOnTheAccountMoveOnlyTheStateTotals)
{
    montaBanco();
    obs->FParametersList = parametrosBanco();
    saldos->CalcularSaldoAnterior();
    saldos->SetSaldo();
    auto grid = abre(obs->GetSelect(true, saldos->FSaldoAnterior, true));
    // e3's credit side (not reconciled) marked reconciled, e3's debit side
    // (reconciled) marked not reconciled.
    marca(*grid, "e3", 1, scConciliadoProcesso);
    marca(*grid, "e3", 0, scNaoConciliadoProcesso);
    saldos->CalcularSaldos(QDate(2024, 3, 10), QDate(2024, 3, 10));
    confere({"570,00", "570,00", "-20,00", "20,00", "0,00"}, "day of e3 after both marks");
    saldos->CalcularSaldos(QDate(2024, 3, 1), QDate(2024, 3, 31));
    confere({"500,00", "610,00", "50,00", "20,00", "40,00"}, "period after both marks");

    // The pending table joined in on the next load gives the same figures.
    marcaPendente(kCentral, "e3", 1, scConciliadoProcesso);
    marcaPendente(kCentral, "e3", 0, scNaoConciliadoProcesso);
    saldos->SetSaldo();
    saldos->CalcularSaldos(QDate(2024, 3, 1), QDate(2024, 3, 31));
    confere({"500,00", "610,00", "50,00", "20,00", "40,00"}, "reloaded with the marks pending");
}

ZORV_ON_EACH_BACKEND(SaldosCentralTest);

} // namespace
} // namespace zorv::test
