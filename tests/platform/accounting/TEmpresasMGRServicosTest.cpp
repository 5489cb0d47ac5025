// What the entry screen asks of the company register.

#include "tests/platform/accounting/ServicosFixture.h"

#include "platform/accounting/TEmpresasMGR.h"

namespace zorv::test {
namespace {

// Checks what the static company lookups answer for a head office, its branch, a company on its
// own and an unknown code. The calls carry no connection, so they rely on the default one that the
// fixture sets.
class EmpresasServicosTest : public ServicosTest {};

TEST_P(EmpresasServicosTest, ManualNumberingBranchesActivityStartAndExistence)
{
    EXPECT_FALSE(TEmpresasMGR::GetTransacaoManual(nullptr, 1));
    Sql::exec(conn(), QStringLiteral("UPDATE TEMPRESAS SET BDTRANSACAOMANUAL = 'TRUE' WHERE BDCODEMP = 1"));
    EXPECT_TRUE(TEmpresasMGR::GetTransacaoManual(nullptr, 1));
    EXPECT_TRUE(TEmpresasMGR::GetTransacaoManual(nullptr, 4)); // the branch follows its head office
    EXPECT_FALSE(TEmpresasMGR::GetTransacaoManual(nullptr, 5));
    EXPECT_FALSE(TEmpresasMGR::GetTransacaoManual(nullptr, 99));

    // The last argument decides whether the head office itself is in the list: 1 gives "1,4", 0
    // gives "4". Company 5 has no branch, so its text is empty.
    EXPECT_EQ(TEmpresasMGR::getConsultaEmpresasFiliais(nullptr, 1, 1), QStringLiteral("1,4"));
    EXPECT_EQ(TEmpresasMGR::getConsultaEmpresasFiliais(nullptr, 1, 0), QStringLiteral("4"));
    EXPECT_EQ(TEmpresasMGR::getConsultaEmpresasFiliais(nullptr, 5, 0), QString());

    EXPECT_FALSE(TEmpresasMGR::GetDataInicioAtividade(nullptr, 1).isValid());
    Sql::exec(conn(), QStringLiteral("UPDATE TEMPRESAS SET BDDATAINIATIVEMP = '2020-02-01' WHERE BDCODEMP = 4"));
    EXPECT_EQ(TEmpresasMGR::GetDataInicioAtividade(nullptr, 4), QDate(2020, 2, 1));

    // The last argument allows the message. The silent calls come first because the dialog service
    // keeps what it has shown.
    EXPECT_TRUE(TEmpresasMGR::fExisteEmpresa(nullptr, 4, true));
    EXPECT_FALSE(TEmpresasMGR::fExisteEmpresa(nullptr, 99, false));
    EXPECT_TRUE(dialogs->shown().empty());
    EXPECT_FALSE(TEmpresasMGR::fExisteEmpresa(nullptr, 99, true));
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Empresa 99 não cadastrada.")});
}

ZORV_ON_EACH_BACKEND(EmpresasServicosTest);

} // namespace
} // namespace zorv::test
