// The sample's splits and template: the online configuration with its three
// plans, the prepared split of the electricity expense, the monthly template
// with its formula entry and split; importing it into the next month gives
// entries and cost-centre figures that agree to the cent.

#include "platform/accounting/DemoDatabase.h"
#include "platform/accounting/DemoEncerramento.h"
#include "platform/accounting/DemoPlanilhas.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TPlanilhas.h"
#include "platform/db/KeyService.h"
#include "platform/db/Sql.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/services/TInconsistencias_QZM.h"
#include "tests/support/ConferenciaSaldos.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace zorv;

namespace {

// January: the bank fees on the 31st move to 28/02 on import.
constexpr int kDemoPlanilhasUltimoMes = 202601;

// Each test starts from a sample ending in January 2026 and finishes with a balance check, so the
// entries that the import test adds to February are checked as well as those the sample came with.
class DemoPlanilhasBanco : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        DemoDatabase::create(conn(), kDemoPlanilhasUltimoMes);
    }
    // The balances are checked before the base teardown, while the test's connection is still
    // there to read from.
    void TearDown() override
    {
        ConfereSaldos(conn());
        DbBackendTest::TearDown();
    }
    QString s(const QString &sql, const QVariantList &p = {}) { return Sql::scalar(conn(), sql, p).toString(); }
    qint64 n(const QString &sql, const QVariantList &p = {}) { return Sql::scalar(conn(), sql, p).toLongLong(); }
};

TEST_P(DemoPlanilhasBanco, ConfiguracaoRateioEPlanilhaProntos)
{
    using namespace demoPlanilhas;
    // One joined text checks the three plan codes at once. A null in one of them would make the
    // whole concatenation null, which reads as an empty text and fails.
    EXPECT_EQ(s(QStringLiteral("SELECT BDCODPLAPADRAO || '/' || BDCODHIST || '/' || BDCODCENTRO FROM TPLANO_CONF_ONLINE "
                               "WHERE BDCODPLANOONLINE = ?"),
                {demoEncerramento::kPlanoOnline}),
              QStringLiteral("1/1/1"));

    // The prepared split: three centres, 100 % in all, on an analytic expense.
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TRAT WHERE BDCODEMP = 1")), 3);
    EXPECT_EQ(Currency::parseDb(s(QStringLiteral("SELECT SUM(BDPERC) FROM ZORV_EMPRESAS_TRAT WHERE BDCODEMP = 1"))),
              Currency(100));
    // The join also proves that the account exists: a split row whose account is missing from the
    // chart, has another classification or is synthetic drops out, and the count falls below 3.
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TRAT R JOIN PLANOS_TPLA P ON P.BDCODPLAPADRAO = "
                               "R.BDCODPLAPADRAO AND P.BDCODTPLA = R.BDCODTPLA WHERE P.BDCTALON = ? AND P.BDTIPCTA = 1"),
                {QString::fromLatin1(kContaRateada)}),
              3);

    // The template: its code from the key service, three entries, one by
    // formula with a split whose values add up to its stored value.
    const int planilha = int(n(QStringLiteral("SELECT BDCODPLANILHA FROM ZORV_BASE_TPLANILHAS WHERE BDNOME = ?"),
                               {QString::fromLatin1(kNomePlanilha)}));
    // The key service must already stand at the code in use, or the next template created would be
    // given the same one.
    EXPECT_EQ(KeyService::last(conn(), 0, QStringLiteral("ZORV_BASE_TPLANILHAS")), planilha);
    // Entry keys are counted within their template: its code takes the place of the 0 used for the
    // templates themselves.
    EXPECT_EQ(KeyService::last(conn(), planilha, QStringLiteral("ZORV_PLANILHAS_TLAN")), 3);
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM ZORV_PLANILHAS_TLAN WHERE BDCODPLANILHA = ?"), {planilha}), 3);
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM ZORV_PLANILHAS_TLAN WHERE BDFORMULA IS NOT NULL")), 1);
    // An entry without a split has no rows to sum, so its comparison is with null and does not
    // count. Only the entry whose split matches its value to the last digit is left.
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM ZORV_PLANILHAS_TLAN L WHERE BDVALOR = (SELECT SUM(R.BDVALOR) FROM "
                               "ZORV_PLANILHAS_TLCC R WHERE R.BDCODPLANILHA = L.BDCODPLANILHA AND R.BDCHAVE = L.BDCHAVE)")),
              1);
}

TEST_P(DemoPlanilhasBanco, PlanilhaImportadaNoMesSeguinte)
{
    // The default connection points at this test's database only while the import runs.
    Connection::setDefaultConnection(&conn());
    QObject owner;
    createFrameworkDataModules(&owner);
    hostGlobals().WP_CODIGOUSUARIO = 1;
    const int planilha = int(n(QStringLiteral("SELECT MAX(BDCODPLANILHA) FROM ZORV_BASE_TPLANILHAS")));
    // The sample already holds entries for this company, so the import is measured by the
    // difference.
    const qint64 antes = n(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1"));
    TInconsistencias_QZM inc;
    inc.SetSilencioso(true);
    TPlanilhas p(planilha, demoPlanilhas::kEmpresa, 202602, DemoDatabase::kChart, DemoDatabase::kCostCentrePlan,
                 DemoDatabase::kHistoryPlan);
    const bool ok = p.exportaLancamentosPlanilha(&owner, &inc);
    // Cleared before the assertion below, which leaves the test on failure and would otherwise
    // keep a pointer to a connection about to go away.
    Connection::setDefaultConnection(nullptr);
    ASSERT_TRUE(ok) << inc.Texto().toStdString();

    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1")), antes + 3);
    // The type filter keeps out the sample's own bank fees. February 2026 has 28 days, so an entry
    // set for the 31st lands on its last day.
    EXPECT_EQ(s(QStringLiteral("SELECT BDDATA FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1 AND BDTIPOLAN = 9 AND BDVALOR = ?"),
                {Currency::parseDb(QStringLiteral("45.90")).raw()}),
              QStringLiteral("2026-02-28"));
    // Electricity by formula: 1,260.00 split 60/40 in cents.
    const qint64 energia = n(QStringLiteral("SELECT BDCHAVE FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1 AND BDTIPOLAN = 9 AND "
                                            "BDVALOR = ?"),
                             {Currency::parseDb(QStringLiteral("1260.00")).raw()});
    // A missing entry reads as key 0, and the split queries below would then fail without showing
    // the real cause.
    ASSERT_GT(energia, 0);
    // 60 % of 1,260.00 is 756.00 and 40 % is 504.00, which together give the entry back. Raw
    // values are compared, so no rounding can hide a difference.
    EXPECT_EQ(n(QStringLiteral("SELECT BDVALOR FROM ZORV_EMPRESAS_TLCC WHERE BDCODEMP = 1 AND BDCHAVE = ? AND BDCODTPCC = 2"),
                {energia}),
              Currency::parseDb(QStringLiteral("756.00")).raw());
    EXPECT_EQ(n(QStringLiteral("SELECT BDVALOR FROM ZORV_EMPRESAS_TLCC WHERE BDCODEMP = 1 AND BDCHAVE = ? AND BDCODTPCC = 3"),
                {energia}),
              Currency::parseDb(QStringLiteral("504.00")).raw());
    // Rows are matched to their entry by company and key together, and just one may belong to an
    // imported entry.
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLANNE N JOIN ZORV_EMPRESAS_TLAN L ON L.BDCODEMP = "
                               "N.BDCODEMP AND L.BDCHAVE = N.BDCHAVE WHERE L.BDTIPOLAN = 9")),
              1);
}

} // namespace

ZORV_ON_EACH_BACKEND(DemoPlanilhasBanco);
