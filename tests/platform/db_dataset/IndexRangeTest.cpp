// Indexes (order, case, direction, stability, upkeep), ranges and key searches.

#include "DataSetFixtures.h"

using namespace zorv;
using namespace zorv::test;

namespace {

using Codes = std::vector<qint64>;

// Six rows with repeated names in mixed case are walked under different indexes to pin down
// ordering, ranges and key searches. Arrival order is the order of the codes, which makes ties
// easy to read in the expected lists. An index has to be chosen before a range or a key search,
// because both interpret their values against its fields from the first one on. The last test
// replaces the fixed rows with a provider and selects the index before opening.
class IndexTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        defineAccounts(ds);
        ds.CreateDataSet();
        // Names with mixed case and repeats; codes give arrival order.
        fillAccounts(ds, {{1, "banco", "10,00"},
                          {2, "Caixa", "5,00"},
                          {3, "Banco", "10,00"},
                          {4, "adiantamento", nullptr},
                          {5, "caixa", "7,50"},
                          {6, "Banco", "1,00"}});
    }
    ClientDataSet ds;
};

} // namespace

TEST_F(IndexTest, WalksInIndexOrderWithStableTies)
{
    ds.SetIndexFieldNames(QStringLiteral("BDNOME")); // case-sensitive: upper case first
    EXPECT_EQ(walk(ds), (Codes{3, 6, 2, 4, 1, 5}));

    ds.AddIndex(QStringLiteral("nome"), QStringLiteral("BDNOME"), {.caseInsensitive = true});
    ds.SetIndexName(QStringLiteral("nome"));
    EXPECT_EQ(walk(ds), (Codes{4, 1, 3, 6, 2, 5})); // equal names keep their arrival order

    ds.AddIndex(QStringLiteral("valorDesc"), QStringLiteral("BDVALOR;BDCODIGO"), {.descending = true});
    // Index names are matched without regard to case. Descending applies to both fields, so among
    // the two rows worth 10,00 code 3 comes before code 1.
    ds.SetIndexName(QStringLiteral("VALORDESC"));
    EXPECT_EQ(walk(ds), (Codes{3, 1, 5, 2, 6, 4})); // null last when descending

    ds.SetIndexFieldNames(QStringLiteral("BDVALOR; BDCODIGO"));
    EXPECT_EQ(walk(ds), (Codes{4, 6, 2, 5, 1, 3})); // null first ascending

    // An empty index name also ends an order set through SetIndexFieldNames, and arrival order
    // returns.
    ds.SetIndexName(QString());
    EXPECT_EQ(walk(ds), (Codes{1, 2, 3, 4, 5, 6}));
}

TEST_F(IndexTest, ChangingTheIndexKeepsTheCurrentRow)
{
    ASSERT_TRUE(ds.Locate(QStringLiteral("BDCODIGO"), 5));
    ds.SetIndexFieldNames(QStringLiteral("BDNOME"));
    EXPECT_EQ(ds.FN("BDCODIGO").AsInteger(), 5);
    // Record numbers count from 1 in the current order: the lower-case "caixa" sorts after the
    // other five names, so row 5 is sixth.
    EXPECT_EQ(ds.GetRecNo(), 6);
}

TEST_F(IndexTest, PostedRowsTakeTheirPlaceInTheIndex)
{
    ds.AddIndex(QStringLiteral("nome"), QStringLiteral("BDNOME"), {.caseInsensitive = true});
    ds.SetIndexName(QStringLiteral("nome"));
    ds.Append();
    ds.FN("BDCODIGO").SetAsInteger(7);
    ds.FN("BDNOME").SetAsString(QStringLiteral("BANCO"));
    ds.Post();
    // The order is now 4, 1, 3, 6, 7, 2, 5. The new row ties with the other "banco" names and goes
    // behind them, and the cursor follows it to its place.
    EXPECT_EQ(ds.GetRecNo(), 5); // after the three older "banco"s
    EXPECT_EQ(ds.FN("BDCODIGO").AsInteger(), 7);

    ASSERT_TRUE(ds.Locate(QStringLiteral("BDCODIGO"), 4));
    ds.Edit();
    ds.FN("BDNOME").SetAsString(QStringLiteral("zeladoria")); // moves to the end
    ds.Post();
    EXPECT_EQ(ds.FN("BDCODIGO").AsInteger(), 4);
    EXPECT_EQ(ds.GetRecNo(), 7);
    EXPECT_EQ(walk(ds), (Codes{1, 3, 6, 7, 2, 5, 4}));

    ds.Insert(); // position is the index's business
    ds.FN("BDCODIGO").SetAsInteger(8);
    ds.FN("BDNOME").SetAsString(QStringLiteral("aaa"));
    ds.Post();
    EXPECT_EQ(ds.GetRecNo(), 1);
}

TEST_F(IndexTest, RangesOnLeadingFieldsAreInclusive)
{
    ds.AddIndex(QStringLiteral("nomeValor"), QStringLiteral("BDNOME;BDVALOR"), {.caseInsensitive = true});
    ds.SetIndexName(QStringLiteral("nomeValor"));
    // Bounds are compared by the index's own rule, so "banco" to "BANCO" is one name here.
    // BDVALOR, the second field, orders the matches: 1,00 first, then the two rows of 10,00 in
    // arrival order.
    ds.SetRange({QStringLiteral("banco")}, {QStringLiteral("BANCO")});
    EXPECT_EQ(walk(ds), (Codes{6, 1, 3}));
    EXPECT_EQ(ds.RecordCount(), 3);
    EXPECT_TRUE(ds.RangeActive());

    // Bounds compare field by field, and the text "5" is read as money. Row 6 (banco, 1,00) lies
    // below the start, row 2 (Caixa, 5,00) sits exactly on the end and is kept, and row 5 (caixa,
    // 7,50) lies beyond it.
    ds.SetRange({QStringLiteral("banco"), QStringLiteral("5")}, {QStringLiteral("caixa"), QStringLiteral("5")});
    EXPECT_EQ(walk(ds), (Codes{1, 3, 2}));

    // A bound is a whole value, not a prefix: "caixa" sorts after "c" and is left out.
    ds.SetRange({QStringLiteral("b")}, {QStringLiteral("c")});
    EXPECT_EQ(walk(ds), (Codes{6, 1, 3}));

    ds.CancelRange();
    EXPECT_EQ(ds.RecordCount(), 6);

    ds.SetRange({QStringLiteral("caixa")}, {QStringLiteral("caixa")});
    ds.SetIndexFieldNames(QStringLiteral("BDCODIGO")); // a new index drops the range
    EXPECT_FALSE(ds.RangeActive());
    EXPECT_EQ(ds.RecordCount(), 6);
}

TEST_F(IndexTest, RangeWorksWithAFilterAndSeesNewRows)
{
    ds.SetIndexFieldNames(QStringLiteral("BDCODIGO"));
    ds.SetRange({2}, {5});
    ds.SetFilter(QStringLiteral("BDVALOR IS NOT NULL"));
    ds.SetFiltered(true);
    EXPECT_EQ(walk(ds), (Codes{2, 3, 5}));
    ds.Append();
    ds.FN("BDCODIGO").SetAsInteger(4); // a second 4, with a value this time
    ds.FN("BDVALOR").SetAsCurrency(Currency(1));
    ds.Post();
    // The visible order becomes 2, 3, 4, 5. The older row 4 is still hidden by the filter because
    // its value is null.
    EXPECT_EQ(ds.GetRecNo(), 3);
    EXPECT_EQ(ds.RecordCount(), 4);
}

TEST_F(IndexTest, FindKeyAndFindNearestUseTheIndex)
{
    ds.AddIndex(QStringLiteral("nome"), QStringLiteral("BDNOME;BDCODIGO"), {.caseInsensitive = true});
    ds.SetIndexName(QStringLiteral("nome"));
    // Fewer values than index fields are allowed, and the first row matching them is taken: code 2
    // before code 5. Giving both fields picks out one of the three "banco" rows.
    EXPECT_TRUE(ds.FindKey({QStringLiteral("CAIXA")}));
    EXPECT_EQ(ds.FN("BDCODIGO").AsInteger(), 2);
    EXPECT_TRUE(ds.FindKey({QStringLiteral("banco"), 6}));
    EXPECT_EQ(ds.FN("BDCODIGO").AsInteger(), 6);
    EXPECT_FALSE(ds.FindKey({QStringLiteral("bancos")}));
    EXPECT_EQ(ds.FN("BDCODIGO").AsInteger(), 6); // unmoved

    // FindNearest stops at the first key not below the one given, so "bb" lands on "Caixa". Past
    // the final key it settles on the last row and still returns true.
    EXPECT_TRUE(ds.FindNearest({QStringLiteral("bb")}));
    EXPECT_EQ(ds.FN("BDCODIGO").AsInteger(), 2);
    EXPECT_TRUE(ds.FindNearest({QStringLiteral("zzz")}));
    EXPECT_EQ(ds.GetRecNo(), 6);
}

TEST_F(IndexTest, MisuseIsReportedWithTheNames)
{
    ds.setObjectName(QStringLiteral("cdsIdx"));
    // No index is active yet, so there are no fields to match the values against.
    EXPECT_THROW(ds.SetRange({1}, {2}), EDataSet);
    EXPECT_THROW(ds.FindKey({1}), EDataSet);
    EXPECT_THROW(ds.SetIndexName(QStringLiteral("inexistente")), EDataSet);
    EXPECT_EQ(ds.IndexName(), QString());
    try {
        ds.SetIndexFieldNames(QStringLiteral("BDNOME;BDNADA"));
        ADD_FAILURE();
    } catch (const EDataSet &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("'BDNADA'")));
        EXPECT_TRUE(e.message().contains(QStringLiteral("'cdsIdx'")));
    }
    EXPECT_EQ(walk(ds), (Codes{1, 2, 3, 4, 5, 6})); // the old order stays
    ds.SetIndexFieldNames(QStringLiteral("BDCODIGO"));
    EXPECT_THROW(ds.SetRange({QStringLiteral("x")}, {2}), EDataSet);
    EXPECT_THROW(ds.FindKey({1, 2}), EDataSet); // more values than index fields
    ds.AddIndex(QStringLiteral("i"), QStringLiteral("BDCODIGO"));
    // Uniqueness of index names ignores case too, so "I" collides with "i".
    EXPECT_THROW(ds.AddIndex(QStringLiteral("I"), QStringLiteral("BDNOME")), EDataSet);
}

TEST(IndexBeforeOpen, IsAppliedWhenTheProviderOpens)
{
    auto p = FakeProvider::numbered(30);
    ClientDataSet ds;
    ds.SetProvider(p);
    ds.SetPacketRecords(10);
    ds.AddIndex(QStringLiteral("valor"), QStringLiteral("BDVALOR"), {.descending = true});
    ds.SetIndexName(QStringLiteral("valor"));
    ds.Open(); // an index over part of the rows would lie: all rows come at once
    // A count of -1 asks the provider for all remaining rows, and the packet size of 10 is
    // overridden. Sorting only codes 1 to 10 would put 10 at the front instead of 30.
    EXPECT_EQ(p->fetchCounts, (std::vector<int>{-1}));
    EXPECT_EQ(ds.VisibleCount(), 30);
    EXPECT_EQ(walk(ds).front(), 30);
}
