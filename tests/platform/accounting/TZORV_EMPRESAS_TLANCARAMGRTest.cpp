// Posting one side of an entry in a branch ("Lançar a") and undoing it.

#include "tests/platform/accounting/ServicosFixture.h"

#include "platform/accounting/TZORV_EMPRESAS_TLANCARAMGR.h"

namespace zorv::test {
namespace {


// Moves one side of an entry from company 1 to its branch 4 and follows what is left in each.
// SetLancamentoEntreEmpresas takes the side off the origin, posts it as a counterpart in the
// branch and writes a link row; the look-ups then find that link from either end, and
// DeleteLancamentoEntreEmpresas removes counterpart and link. The fixture's mgr posts the origin
// entries and cara works on the same connection. Balances are compared with the entries after the
// moves, and refused calls must leave the snapshot as it was.
class LancaraTest : public ServicosTest {
protected:
    void SetUp() override
    {
        ServicosTest::SetUp();
        cara.reset(TZORV_EMPRESAS_TLANCARAMGR::CreateMgr(nullptr));
        cara->SetConnection(&conn());
    }
    void TearDown() override
    {
        // The manager holds a pointer to the fixture's connection, so it goes before the base
        // class tears down.
        cara.reset();
        ServicosTest::TearDown();
    }
    std::unique_ptr<TZORV_EMPRESAS_TLANCARAMGR> cara;
};

TEST_P(LancaraTest, TheChosenSideMovesToTheBranchWithItsSplitsAndTheLinkRemembersIt)
{
    Lancamento l = entry(1, kDia, kClientes, kVendas, "100,00");
    l.terceiroDebito = 70;
    l.transacao = 12;
    l.complemento = QStringLiteral("Venda");
    // The first field is the side: 0 for debit, 1 for credit. The debit is split 60,00 + 40,00 and
    // the credit is whole in centre 10, so moving the debit takes two splits and leaves one.
    l.rateios = {RateioCentroCusto{0, kPlanoCC, 10, R("60,00"), 60}, RateioCentroCusto{0, kPlanoCC, 11, R("40,00"), 40},
                 RateioCentroCusto{1, kPlanoCC, 10, R("100,00"), 100}};
    const qint64 chave = mgr->Lancar(l);
    // Lot and closed mark are written straight to the row, to see below that the counterpart
    // copies them from the origin.
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDLOTE = 'L-7', BDTRANFECHADA = 'TRUE' WHERE BDCODEMP = 1 AND BDCHAVE = ?"),
              {chave});

    // The last argument picks the side that moves: 0 is the debit, 1 the credit.
    const qint64 nova = cara->SetLancamentoEntreEmpresas(1, 4, chave, 0);
    ASSERT_GT(nova, 0);
    // The origin keeps the credit side only, with its split.
    EXPECT_TRUE(coluna("BDDEBITO", 1, chave).isNull());
    EXPECT_TRUE(coluna("BDCODTERCEIROD", 1, chave).isNull());
    EXPECT_EQ(coluna("BDCREDITO", 1, chave).toInt(), kVendas);
    // Three splits were posted; the two of the debit must be gone from the origin.
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLCC"), QStringLiteral("BDCODEMP = 1 AND BDCHAVE = ?"), {chave}), 1);
    // The counterpart in the branch carries the debit side.
    EXPECT_EQ(coluna("BDDEBITO", 4, nova).toInt(), kClientes);
    EXPECT_EQ(coluna("BDCODTERCEIROD", 4, nova).toInt(), 70);
    EXPECT_TRUE(coluna("BDCREDITO", 4, nova).isNull());
    EXPECT_EQ(Currency::fromRaw(coluna("BDVALOR", 4, nova).toLongLong()), R("100,00"));
    EXPECT_EQ(coluna("BDTRANSACAO", 4, nova).toInt(), 12);
    EXPECT_EQ(coluna("BDTRANFECHADA", 4, nova).toString(), QStringLiteral("TRUE"));
    EXPECT_EQ(coluna("BDLOTE", 4, nova).toString(), QStringLiteral("L-7"));
    EXPECT_EQ(coluna("BDCOMPL", 4, nova).toString(), QStringLiteral("Venda"));
    // The counterpart has its own entry type, which tells it from an ordinary posting in the
    // branch.
    EXPECT_EQ(coluna("BDTIPOLAN", 4, nova).toInt(), TTiposLancamentos::getCodigoTipoLancamento(tlLancamentoFilial));
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLCC"), QStringLiteral("BDCODEMP = 4 AND BDCHAVE = ? AND BDDEBCRE = 0"), {nova}), 2);
    expectBalancesMatchEntries(1);
    expectBalancesMatchEntries(4);

    // Both ends find the link; only the counterpart is its destination.
    ASSERT_TRUE(cara->GetLancadoEntreEmpresas(1, chave));
    // FN reads the row found by the look-up just before it, so these checks must follow that call.
    // The link keeps the moved account and third party, which the origin row no longer has.
    EXPECT_EQ(cara->FN("BDCODEMPDESTINO").AsInteger(), 4);
    EXPECT_EQ(cara->FN("BDCHAVELANDESTINO").AsInteger(), nova);
    EXPECT_EQ(cara->FN("BDDEBITO").AsInteger(), kClientes);
    EXPECT_EQ(cara->FN("BDCODTERCEIROD").AsInteger(), 70);
    EXPECT_TRUE(cara->FN("BDCREDITO").IsNull());
    EXPECT_TRUE(cara->GetLancadoEntreEmpresas(4, nova));
    EXPECT_TRUE(cara->DebitoCreditoEmpresas(4, nova));
    EXPECT_EQ(cara->FN("BDCODEMPORIGEM").AsInteger(), 1);
    // The destination look-up answers for the branch entry alone, and the origin look-up for the
    // entry in company 1.
    EXPECT_TRUE(cara->GetLancadoEntreEmpresasDestino(4, nova));
    EXPECT_FALSE(cara->GetLancadoEntreEmpresasDestino(1, chave));
    EXPECT_TRUE(cara->GetLancadoEntreEmpresasOrigem(1, chave));
    // One split of the side: its centre; two: none.
    EXPECT_EQ(cara->GetCC100(1, chave, 1), 10);
    EXPECT_EQ(cara->GetCC100(4, nova, 0), 0);
    EXPECT_EQ(cara->GetCC100(1, chave, 0), 0);

    // Undoing: the counterpart and the link go, with the branch's balances.
    EXPECT_TRUE(cara->DeleteLancamentoEntreEmpresas(1, chave));
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN"), QStringLiteral("BDCODEMP = 4")), 0);
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLANCARA")), 0);
    EXPECT_FALSE(cara->GetLancadoEntreEmpresas(1, chave));
    // With the link gone there is nothing to undo, and a repeated call answers false instead of
    // throwing.
    EXPECT_FALSE(cara->DeleteLancamentoEntreEmpresas(1, chave));
    expectBalancesMatchEntries(4);
}

TEST_P(LancaraTest, TheCreditSideMovesAsWell)
{
    const qint64 chave = lanca(1, kDia, kCaixa, kVendas, "10,00");
    // Side 1 mirrors the first test: the debit stays in company 1 and the sales account goes to
    // the branch.
    const qint64 nova = cara->SetLancamentoEntreEmpresas(1, 4, chave, 1);
    EXPECT_EQ(coluna("BDDEBITO", 1, chave).toInt(), kCaixa);
    EXPECT_TRUE(coluna("BDCREDITO", 1, chave).isNull());
    EXPECT_EQ(coluna("BDCREDITO", 4, nova).toInt(), kVendas);
    ASSERT_TRUE(cara->GetLancadoEntreEmpresasOrigem(1, chave));
    EXPECT_EQ(cara->FN("BDCREDITO").AsInteger(), kVendas);
    EXPECT_TRUE(cara->FN("BDDEBITO").IsNull());
    expectBalancesMatchEntries(1);
    expectBalancesMatchEntries(4);
}

TEST_P(LancaraTest, RefusalsWriteNothing)
{
    const qint64 chave = lanca(1, kDia, kCaixa, kVendas, "10,00");
    // Account 0 leaves the credit empty. Moving the debit of such an entry would leave the origin
    // with no side at all.
    const qint64 soDebito = lanca(1, kDia, kCaixa, 0, "10,00");
    // Taken after both posts, so that a difference can come from the refused calls alone.
    const QString antes = snapshot();
    const struct {
        int empresa, filial;
        qint64 chave;
        int lado;
    } casos[] = {
        {1, 1, chave, 0},       // the company itself
        {1, 5, chave, 0},       // not of its group
        {1, 99, chave, 0},      // does not exist
        {1, 4, soDebito, 0},    // one side only
        {1, 4, 999, 0},         // no such entry
        {1, 4, chave, 2},       // no such side
    };
    for (const auto &k : casos)
        EXPECT_THROW(cara->SetLancamentoEntreEmpresas(k.empresa, k.filial, k.chave, k.lado), ELancamento)
            << k.filial << " " << k.chave << " " << k.lado;
    EXPECT_EQ(snapshot(), antes);
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN"), QStringLiteral("BDCODEMP = 4")), 0);
    // The same entry is accepted with valid arguments, so the refusals above came from the
    // arguments. Its other side is then refused, because an entry takes part in one link at most.
    cara->SetLancamentoEntreEmpresas(1, 4, chave, 0);
    EXPECT_THROW(cara->SetLancamentoEntreEmpresas(1, 4, chave, 1), ELancamento); // already linked
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLANCARA")), 1);
}

TEST_P(LancaraTest, ALockedBranchPeriodLeavesTheOriginWhole)
{
    const qint64 chave = lanca(1, kDia, kCaixa, kVendas, "10,00");
    const QString antes = snapshot();
    mgr->SetVerificaPeriodo({});
    // The default check is shared by the whole class, not tied to mgr. It refuses company 4 alone,
    // so the failure comes from the branch and the origin in company 1 must still keep its debit.
    TLancamentoMGR::SetVerificaPeriodoPadrao([](Connection &, const VerificacaoPeriodo &v) {
        return v.empresa == 4 ? QStringLiteral("Período da filial bloqueado.") : QString();
    });
    EXPECT_THROW(cara->SetLancamentoEntreEmpresas(1, 4, chave, 0), ELancamento);
    // The default outlives this test and would block company 4 in later ones. EXPECT_THROW does
    // not end the test when it fails, so this line is still reached.
    TLancamentoMGR::SetVerificaPeriodoPadrao({});
    EXPECT_EQ(coluna("BDDEBITO", 1, chave).toInt(), kCaixa);
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLANCARA")), 0);
    EXPECT_EQ(snapshot(), antes);
}

ZORV_ON_EACH_BACKEND(LancaraTest);

} // namespace
} // namespace zorv::test
