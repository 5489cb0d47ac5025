// The histories of a history plan as the entry screen walks them.

#include "tests/platform/accounting/ServicosFixture.h"

#include "platform/accounting/TPlanosHistoricoMGR.h"

namespace zorv::test {
namespace {

// Walks the fixture's three histories in code order and looks one up by plan and code, using the
// same manager for both selects.
class PlanosHistoricoTest : public ServicosTest {};

TEST_P(PlanosHistoricoTest, TheConfiguredHistoriesAreThePlansListAndOneHistoryIsFoundByCode)
{
    std::unique_ptr<TPlanosHistoricoMGR> hist(TPlanosHistoricoMGR::CreateMgr(nullptr));
    hist->SetConnection(&conn());
    ASSERT_TRUE(hist->Select_Consulta(7, 0, 10, kCaixa, QVariant()));
    EXPECT_EQ(hist->RecordCount(), 3);
    EXPECT_EQ(hist->GetCODTPHI(), 1);
    hist->Next();
    EXPECT_EQ(hist->GetCODTPHI(), 2);
    EXPECT_EQ(hist->GetNOME(), QStringLiteral("Recebimento *"));
    hist->Last();
    EXPECT_EQ(hist->GetCODTPHI(), 5);
    EXPECT_TRUE(hist->GetPULACOMPL());
    // Plan 8 has no histories: the select returns false and the code reads as 0, not as the last
    // row of plan 7.
    EXPECT_FALSE(hist->Select_Consulta(8, 0, 10, kCaixa, kVendas));
    EXPECT_EQ(hist->GetCODTPHI(), 0);

    ASSERT_TRUE(hist->Select_Edit(7, 2, QString()));
    EXPECT_EQ(hist->GetCODHIST(), 7);
    EXPECT_FALSE(hist->GetPULACOMPL());
    // Plan 7 has no code 3, and code 2 exists only in plan 7, so both parts of the key must match.
    EXPECT_FALSE(hist->Select_Edit(7, 3));
    EXPECT_FALSE(hist->Select_Edit(8, 2));
}

ZORV_ON_EACH_BACKEND(PlanosHistoricoTest);

} // namespace
} // namespace zorv::test
