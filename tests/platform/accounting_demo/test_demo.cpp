// The sample database: a chart an accountant recognises and a year of
// entries that balance, the same every time for the same month.

#include "platform/accounting/DemoDatabase.h"
#include "platform/accounting/SaldosMGR.h"
#include "platform/accounting/TTiposLancamentos.h"
#include "platform/db/Sql.h"
#include "platform/rtl/Documentos.h"
#include "tests/support/ConferenciaSaldos.h"
#include "tests/support/TestDatabase.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace zorv;

namespace {

// Walks the chart once in its given order. Each account is recorded before its parent is looked
// up, so a parent listed after its child fails.
TEST(DemoChart, FiveLevelsWithSyntheticParentsAndAnalyticLeaves)
{
    const auto chart = DemoDatabase::chart();
    ASSERT_GE(chart.size(), 280u);
    QHash<QString, DemoAccount> byClass;
    QSet<int> codes;
    int analytic = 0;
    for (const DemoAccount &a : chart) {
        EXPECT_FALSE(byClass.contains(a.classification)) << a.classification.toStdString();
        byClass.insert(a.classification, a);
        codes.insert(a.code);
        // The level is the number of dots plus one: "2.3.1.01.001" has four dots and is at level
        // 5.
        const int level = int(a.classification.count(QLatin1Char('.'))) + 1;
        EXPECT_LE(level, 5);
        // Holds both ways: a level 5 account must be analytic, and an account above that level
        // must not be.
        EXPECT_EQ(a.kind == 1, level == 5) << "leaves are analytic: " << a.classification.toStdString();
        analytic += a.kind;
        const int dot = a.classification.lastIndexOf(QLatin1Char('.'));
        // Top-level accounts have no dot, so the position is -1 and the parent checks are skipped.
        if (dot > 0) {
            // Stops here because looking up a missing parent would insert an empty account and
            // compare against its group.
            ASSERT_TRUE(byClass.contains(a.classification.left(dot))) << "parent comes first: " << a.classification.toStdString();
            if (level > 2) { // "2 PASSIVO" holds both liabilities and equity
                EXPECT_EQ(byClass[a.classification.left(dot)].group, a.group);
            }
        }
    }
    // A set keeps a repeated code once, so a duplicate makes it smaller than the chart.
    EXPECT_EQ(codes.size(), int(chart.size()));
    EXPECT_GT(analytic, 200);
    EXPECT_EQ(byClass[QStringLiteral("2.3.1.01.001")].group, 2) << "capital is equity";
    EXPECT_EQ(byClass[QStringLiteral("2.1.1.01.001")].group, 1);
    EXPECT_EQ(byClass[QStringLiteral("3.1.1.01.001")].group, 3);
}

// Entries are checked in memory, without a database: known analytic accounts, dates inside the
// year, and positive values.
TEST(DemoEntries, AYearOfValidReproducibleEntries)
{
    const auto entries = DemoDatabase::entries(202412);
    EXPECT_GT(entries.size(), 4500u);
    EXPECT_LT(entries.size(), 6000u);
    QHash<int, DemoAccount> byCode;
    for (const DemoAccount &a : DemoDatabase::chart())
        byCode.insert(a.code, a);
    for (const Lancamento &e : entries) {
        ASSERT_TRUE(byCode.contains(e.debito) && byCode.contains(e.credito));
        EXPECT_EQ(byCode[e.debito].kind, 1);
        EXPECT_EQ(byCode[e.credito].kind, 1);
        EXPECT_GE(e.data, QDate(2024, 1, 1));
        EXPECT_LE(e.data, QDate(2024, 12, 31));
        EXPECT_TRUE(e.valor.isPositive());
        // Rounding to two places must change nothing, so every value is already in whole cents.
        EXPECT_EQ(e.valor, TNumeric_QZM::GetArredonda(e.valor, 2));
        // An entry need not have a split, but one that has it must share out the full value.
        if (!e.rateios.empty()) {
            Currency sum;
            for (const RateioCentroCusto &s : e.rateios)
                sum += s.valor;
            EXPECT_EQ(sum, e.valor) << "splits add up to the entry";
        }
    }
    // Generated a second time with the same month. The sizes must match before one entry from well
    // inside the list is compared as a sample.
    const auto again = DemoDatabase::entries(202412);
    ASSERT_EQ(again.size(), entries.size());
    EXPECT_EQ(again[1234].valor, entries[1234].valor);
    EXPECT_EQ(again[1234].data, entries[1234].data);
}

// Has no SetUp of its own, because the first test needs the database still empty. Each test
// creates the sample itself, and the balances are checked before the connection goes.
class DemoRegisters : public DbBackendTest {
protected:
    void TearDown() override
    {
        ConfereSaldos(conn());
        DbBackendTest::TearDown();
    }
};

TEST_P(DemoRegisters, CreatedOnceOnAnEmptyDatabase)
{
    ASSERT_TRUE(DemoDatabase::isEmpty(conn()));
    std::size_t posted = 0;
    // The callback receives the generated entries and here only notes how many there are.
    DemoDatabase::create(conn(), [&](Connection &, std::vector<Lancamento> &e) { posted = e.size(); }, 202412);
    EXPECT_GT(posted, 4500u);
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM TEMPRESAS WHERE BDCODMATRIZ = 1")).toInt(), 2);
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM PLANOS_TPLA")).toInt(), int(DemoDatabase::chart().size()));
    QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDCGCTER FROM TTERCEIRO"));
    int people = 0;
    while (q.next()) {
        const QString doc = q.value(0).toString();
        EXPECT_TRUE(cnpjValido(doc) || cpfValido(doc)) << doc.toStdString();
        // Adds 1 for each valid CPF, so the check after the loop proves that people are registered
        // besides companies.
        people += cpfValido(doc);
    }
    EXPECT_GT(people, 0);
    // A second run refuses and changes nothing.
    EXPECT_THROW(DemoDatabase::create(conn(), [](Connection &, std::vector<Lancamento> &) {}, 202412), EDatabase);
    // Still four companies in total after the refused second run, so nothing was added or removed.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM TEMPRESAS")).toInt(), 4);
}

TEST_P(DemoRegisters, PostedEntriesAgreeWithTheKeptBalances)
{
    DemoDatabase::create(conn(), 202412);
    // The year-end closings come on top of the sample's own entries.
    const qint64 entries = Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDTIPOLAN <> ?"),
                                       {TTiposLancamentos::getCodigoTipoLancamento(tlZeramento)})
                               .toLongLong();
    // With closings left out, the posted entries must equal the generated ones in number: none
    // lost, none posted twice.
    EXPECT_EQ(entries, qint64(DemoDatabase::entries(202412).size()));
    EXPECT_GT(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLCC")).toLongLong(), 500);
    // Verificar returns the differences between entries and kept balances, so an empty result for
    // each of the four companies means they agree.
    for (int company = 1; company <= 4; ++company)
        EXPECT_TRUE(TSaldosContabeis::Verificar(conn(), company).empty()) << company;
}

ZORV_ON_EACH_BACKEND(DemoRegisters);

} // namespace
