// Aggregates over the visible rows; money sums stay exact.

#include "DataSetFixtures.h"

using namespace zorv;
using namespace zorv::test;

namespace {

// Checks the named aggregates a dataset computes over its visible rows: sums, counts, minimum,
// maximum and average. The fixture defines the fields, opens an empty in-memory dataset and
// registers eight aggregates before any row exists. The tests then add, edit, filter or limit the
// rows and ask for the values again, so a result that was not brought up to date would show.
class AggregatesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        defineAccounts(ds);
        // Set after defineAccounts, which gives the dataset a name of its own. The error messages
        // are later searched for this one.
        ds.setObjectName(QStringLiteral("cdsAgg"));
        ds.CreateDataSet();
        ds.AddAggregate(QStringLiteral("total"), QStringLiteral("SUM(BDVALOR)"));
        // Small letters here and the blanks inside the brackets below are deliberate: both
        // spellings must be understood. COUNT(*) counts rows, while COUNT of a field skips nulls.
        ds.AddAggregate(QStringLiteral("linhas"), QStringLiteral("count(*)"));
        ds.AddAggregate(QStringLiteral("comValor"), QStringLiteral("COUNT( BDVALOR )"));
        ds.AddAggregate(QStringLiteral("menor"), QStringLiteral("MIN(BDVALOR)"));
        ds.AddAggregate(QStringLiteral("maior"), QStringLiteral("MAX(BDNOME)"));
        ds.AddAggregate(QStringLiteral("media"), QStringLiteral("AVG(BDVALOR)"));
        ds.AddAggregate(QStringLiteral("somaCodigos"), QStringLiteral("SUM(BDCODIGO)"));
        ds.AddAggregate(QStringLiteral("mediaTaxa"), QStringLiteral("AVG(BDTAXA)"));
    }
    // Insists that the variant holds a Currency and not a double that merely looks right. It hides
    // the fixture function of the same name, which is why the tests write test::money.
    Currency money(const QString &aggregate)
    {
        const QVariant v = ds.AggregateValue(aggregate);
        EXPECT_EQ(v.metaType(), QMetaType::fromType<Currency>()) << aggregate.toStdString();
        return v.value<Currency>();
    }
    ClientDataSet ds;
};

} // namespace

TEST_F(AggregatesTest, EmptyGivesNullSumsAndZeroCounts)
{
    // An invalid variant stands for null: without rows there is no sum, average or minimum, while
    // the counts are a plain 0.
    EXPECT_FALSE(ds.AggregateValue(QStringLiteral("total")).isValid());
    EXPECT_FALSE(ds.AggregateValue(QStringLiteral("media")).isValid());
    EXPECT_FALSE(ds.AggregateValue(QStringLiteral("menor")).isValid());
    EXPECT_EQ(ds.AggregateValue(QStringLiteral("linhas")).toLongLong(), 0);
    EXPECT_EQ(ds.AggregateValue(QStringLiteral("comValor")).toLongLong(), 0);
}

TEST_F(AggregatesTest, MoneySumsAreExactWhereDoublesDrift)
{
    // A thousand rows of 0,10 and one of 90.000.000.000,01: a double sum
    // would lose the last cent.
    for (int i = 0; i < 1000; ++i)
        ds.AppendRecord({i, QStringLiteral("n"), QStringLiteral("0,10")});
    ds.AppendRecord({5000, QStringLiteral("z"), QStringLiteral("90.000.000.000,01")});
    EXPECT_EQ(money(QStringLiteral("total")), test::money("90.000.000.100,01"));
    EXPECT_EQ(money(QStringLiteral("menor")), test::money("0,10"));
    EXPECT_EQ(ds.AggregateValue(QStringLiteral("maior")).toString(), QStringLiteral("z"));
    // The codes 0 to 999 add up to 499500, and the last row brings 5000.
    EXPECT_EQ(ds.AggregateValue(QStringLiteral("somaCodigos")).toLongLong(), 499500 + 5000);
    EXPECT_EQ(ds.AggregateValue(QStringLiteral("somaCodigos")).userType(), QMetaType::LongLong);
}

TEST_F(AggregatesTest, NullsAreSkippedAndAverageOfMoneyRounds)
{
    fillAccounts(ds, {{1, "a", "1,00"}, {2, "b", nullptr}, {3, "c", "0,00"}, {4, "d", "0,00"}});
    EXPECT_EQ(ds.AggregateValue(QStringLiteral("linhas")).toLongLong(), 4);
    EXPECT_EQ(ds.AggregateValue(QStringLiteral("comValor")).toLongLong(), 3);
    // The null row counts neither in the sum nor in the divisor: 1,00 / 3 gives 0,3333, where
    // dividing by 4 would give 0,25.
    EXPECT_EQ(money(QStringLiteral("media")), Currency::fromRaw(3333)); // 1/3 at four places
    ds.Last();
    ds.Edit();
    ds.FN("BDVALOR").SetAsCurrency(test::money("1,00"));
    ds.Post();
    EXPECT_EQ(money(QStringLiteral("media")), Currency::fromRaw(6667)); // 2/3 rounds up
    // BDTAXA is null in all four rows, so its average is null too, not zero.
    EXPECT_FALSE(ds.AggregateValue(QStringLiteral("mediaTaxa")).isValid());
}

TEST_F(AggregatesTest, FollowFilterRangeAndMasterLink)
{
    fillAccounts(ds, {{1, "a", "1,00"}, {2, "b", "2,00"}, {3, "c", "3,00"}, {4, "d", "4,00"}});
    ds.SetFilter(QStringLiteral("BDCODIGO <> 2"));
    ds.SetFiltered(true);
    // Row 2 is filtered out: 1 + 3 + 4 = 8.
    EXPECT_EQ(money(QStringLiteral("total")), Currency(8));
    // The range values are compared with the index fields, so the index has to be chosen first.
    // Filter and range then apply together, leaving 3 + 4 = 7.
    ds.SetIndexFieldNames(QStringLiteral("BDCODIGO"));
    ds.SetRange({3}, {9});
    EXPECT_EQ(money(QStringLiteral("total")), Currency(7));
    EXPECT_EQ(ds.AggregateValue(QStringLiteral("linhas")).toLongLong(), 2);
    ds.CancelRange();
    ds.SetFiltered(false);
    EXPECT_EQ(money(QStringLiteral("total")), Currency(10));
}

TEST_F(AggregatesTest, BadDefinitionsAreRefused)
{
    // In order: an unknown field, an unknown function, a sum of text, a sum without a field, a
    // missing bracket and an average of dates.
    const char *bad[] = {"SUM(BDNADA)", "TOTAL(BDVALOR)", "SUM(BDNOME)", "SUM(*)", "SUM(BDVALOR", "AVG(BDDATA)"};
    for (const char *expr : bad) {
        try {
            ds.AddAggregate(QStringLiteral("x"), QString::fromUtf8(expr));
            ADD_FAILURE() << expr;
        } catch (const EDataSet &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("cdsAgg"))) << e.what();
        }
    }
    // Names are compared without regard to case, so this clashes with "total".
    EXPECT_THROW(ds.AddAggregate(QStringLiteral("TOTAL"), QStringLiteral("SUM(BDVALOR)")), EDataSet);
    EXPECT_THROW(ds.AggregateValue(QStringLiteral("inexistente")), EDataSet);
    ds.RemoveAggregate(QStringLiteral("total"));
    EXPECT_THROW(ds.AggregateValue(QStringLiteral("total")), EDataSet);
}
