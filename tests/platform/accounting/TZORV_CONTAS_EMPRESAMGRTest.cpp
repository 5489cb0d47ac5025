// The accounts a company may use.

#include "tests/platform/accounting/ServicosFixture.h"

#include "platform/accounting/TZORV_CONTAS_EMPRESAMGR.h"

namespace zorv::test {
namespace {

// Checks that a company without an account list for a chart may use the accounts asked about, and
// that the first saved account turns the list into a limit. The limit belongs to one company and
// chart together, so a neighbouring chart or company stays open.
class ContasEmpresaTest : public ServicosTest {};

TEST_P(ContasEmpresaTest, ACompanyWithoutAListMayUseEveryAccountOneWithAListOnlyItsOwn)
{
    std::unique_ptr<TZORV_CONTAS_EMPRESAMGR> contas(TZORV_CONTAS_EMPRESAMGR::CreateMgrFirst0(nullptr, true));
    EXPECT_TRUE(contas->IsEmpty());
    EXPECT_TRUE(contas->ContaPermitida(1, 10, kCaixa, 0));
    contas->Save(1, 10, kBanco);
    // Saving the same company, chart and account again must add no second row.
    contas->Save(1, 10, kBanco);
    EXPECT_EQ(count(QStringLiteral("ZORV_CONTAS_EMPRESA")), 1);
    EXPECT_TRUE(contas->ContaPermitida(1, 10, kBanco, 0));
    EXPECT_FALSE(contas->ContaPermitida(1, 10, kCaixa, 0));
    EXPECT_TRUE(contas->ContaPermitida(1, 11, kCaixa, 0)); // another chart: no list
    EXPECT_TRUE(contas->ContaPermitida(2, 10, kCaixa, 0)); // another company: no list
}

ZORV_ON_EACH_BACKEND(ContasEmpresaTest);

} // namespace
} // namespace zorv::test
