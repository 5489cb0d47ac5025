// The general parameter about altering reconciled entries.

#include "tests/platform/accounting/ServicosFixture.h"

#include "platform/accounting/TTPARGERMGR.h"

namespace zorv::test {
namespace {

// Checks that the parameter reads as true until it is stored as false, with or without a manager
// passed in.
class TparGerTest : public ServicosTest {};

TEST_P(TparGerTest, AskingBeforeAlteringAReconciledEntryIsOnUnlessTurnedOff)
{
    EXPECT_TRUE(TTPARGERMGR::GetLancConciliadoMens());
    TTPARGERMGR::SetLancConciliadoMens(nullptr, false);
    EXPECT_FALSE(TTPARGERMGR::GetLancConciliadoMens(mgr.get()));
    // With the row gone the reading falls back to true, and the next setter has to create the row
    // with key 1 again.
    Sql::exec(conn(), QStringLiteral("DELETE FROM TPARGER"));
    EXPECT_TRUE(TTPARGERMGR::GetLancConciliadoMens());
    TTPARGERMGR::SetLancConciliadoMens(nullptr, true);
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDLANCCONCILIADOMENS FROM TPARGER WHERE BDCHAVE = 1")).toString(),
              QStringLiteral("TRUE"));
}

ZORV_ON_EACH_BACKEND(TparGerTest);

} // namespace
} // namespace zorv::test
