// The account row the chart manager hands out (TContasPlanos): a value
// that outlives the manager, empty when the manager stands on nothing, and
// free of the account columns a non-account positioning lacks.

#include "tests/formulas/FormulasTelasFixture.h"

#include "platform/accounting/TContasPlanosMGR.h"

#include <memory>

namespace zorv::test {
namespace {

class ContaAtualPlanoContasTest : public FormulasTelasTest {};

TEST_P(ContaAtualPlanoContasTest, ContaDoGerenteComoValor)
{
    auto mgr = std::make_unique<TContasPlanosMGR>(nullptr, QString(), QStringLiteral("tbTPLA"));
    mgr->SetConnection(&conn());
    // The participant account 13 (1.1.02, analytic, group 0) read into a value.
    ASSERT_TRUE(mgr->getConta(10, 13));
    const TContasPlanos clientes = mgr->GetContaAtual();
    EXPECT_TRUE(clientes.Existe());
    EXPECT_EQ(clientes.GetCODPLAPADRAO(), 10);
    EXPECT_EQ(clientes.GetCODTPLA(), 13);
    EXPECT_EQ(clientes.GetCTALON().trimmed(), QStringLiteral("1.1.02"));
    EXPECT_EQ(clientes.GetNOMCTA(), QStringLiteral("Clientes"));
    EXPECT_EQ(clientes.GetTIPCTA(), 1);
    EXPECT_EQ(clientes.GetGRUPOCTA(), 0);
    EXPECT_EQ(clientes.GetPARTICIPANTE(), 1);

    // The value stays when the manager is gone.
    ASSERT_TRUE(mgr->getConta(10, 41));
    const TContasPlanos vendas = mgr->GetContaAtual();
    mgr.reset();
    EXPECT_EQ(vendas.GetNOMCTA(), QStringLiteral("Vendas"));

    // Nothing found: an empty account. A positioning over companies: no account columns.
    auto outro = std::make_unique<TContasPlanosMGR>(nullptr, QString(), QStringLiteral("tbTPLA"));
    outro->SetConnection(&conn());
    EXPECT_FALSE(outro->getConta(10, 999));
    EXPECT_FALSE(outro->GetContaAtual().Existe());
    ASSERT_TRUE(outro->GetPlanoContasEmpresas(QList<int>{1}));
    const TContasPlanos semConta = outro->GetContaAtual();
    EXPECT_EQ(semConta.GetCODPLAPADRAO(), 10);
    EXPECT_FALSE(semConta.Existe());
    EXPECT_TRUE(semConta.GetCTALON().isEmpty());
}

ZORV_ON_EACH_BACKEND(ContaAtualPlanoContasTest);

} // namespace
} // namespace zorv::test
