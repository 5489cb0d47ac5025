// Opening over a provider: packets, fetching on demand, values it delivers, refresh.

#include "DataSetFixtures.h"

using namespace zorv;
using namespace zorv::test;

// A fake provider stands behind the dataset and records how often it is reset and how many rows
// are asked for at a time. Tests keep their own pointer to it, so they can compare those records
// with what the cursor sees and can change the table between operations. Opening resets the
// provider and takes the first packet; moving, counting and searching pull in more as needed. The
// later tests check how delivered values are converted and what Refresh and reopening do to the
// rows.
TEST(ProviderPackets, OpenFetchesOnePacketAndNextFetchesTheRestAsNeeded)
{
    auto p = FakeProvider::numbered(25);
    ClientDataSet ds;
    ds.SetProvider(p);
    ds.SetPacketRecords(10);
    ds.Open();
    EXPECT_EQ(p->resets, 1);
    EXPECT_EQ(p->fetchCounts, (std::vector<int>{10}));
    EXPECT_EQ(ds.VisibleCount(), 10);
    EXPECT_TRUE(ds.HasMorePackets());

    std::vector<qint64> expected;
    for (int i = 1; i <= 25; ++i)
        expected.push_back(i);
    EXPECT_EQ(walk(ds), expected);
    // The third request asks for 10 and gets only 5. That short packet marks the end, so no fourth
    // request is made.
    EXPECT_EQ(p->fetchCounts, (std::vector<int>{10, 10, 10}));
    EXPECT_FALSE(ds.HasMorePackets());
    EXPECT_EQ(ds.FN("BDNOME").AsString(), QStringLiteral("Conta 25"));
}

TEST(ProviderPackets, LastAndRecordCountFetchEverythingThatIsLeft)
{
    for (const bool useLast : {true, false}) {
        auto p = FakeProvider::numbered(25);
        ClientDataSet ds;
        ds.SetProvider(p);
        ds.SetPacketRecords(10);
        ds.Open();
        if (useLast) {
            ds.Last();
            EXPECT_EQ(ds.FN("BDCODIGO").AsInteger(), 25);
        } else {
            EXPECT_EQ(ds.RecordCount(), 25);
            EXPECT_EQ(ds.FN("BDCODIGO").AsInteger(), 1); // the cursor stays
        }
        // After the first packet the rest comes in one request (-1), not in steps of 10, whichever
        // of the two calls needs it.
        EXPECT_EQ(p->fetchCounts, (std::vector<int>{10, -1})) << useLast;
    }
}

TEST(ProviderPackets, EverythingAtOnceUnlessFetchingOnDemandInPackets)
{
    struct Case {
        int packet;
        bool onDemand;
        std::vector<int> expected;
    };
    // Either no packet size or no fetching on demand gives a single request for everything. With
    // packets of 100 the size is passed on, but 25 rows fall short of it, so the dataset knows it
    // has reached the end.
    const Case cases[] = {{-1, true, {-1}}, {10, false, {-1}}, {100, true, {100}}};
    for (const Case &c : cases) {
        auto p = FakeProvider::numbered(25);
        ClientDataSet ds;
        ds.SetProvider(p);
        ds.SetPacketRecords(c.packet);
        ds.SetFetchOnDemand(c.onDemand);
        ds.Open();
        EXPECT_EQ(ds.VisibleCount(), 25);
        EXPECT_EQ(p->fetchCounts, c.expected) << c.packet << c.onDemand;
        EXPECT_FALSE(ds.HasMorePackets());
    }
}

TEST(ProviderPackets, GetNextPacketAndSearchesFetchTheRest)
{
    auto p = FakeProvider::numbered(25);
    ClientDataSet ds;
    ds.SetProvider(p);
    ds.SetPacketRecords(10);
    ds.Open();
    EXPECT_EQ(ds.GetNextPacket(), 10);
    EXPECT_EQ(ds.VisibleCount(), 20);
    EXPECT_EQ(ds.FN("BDCODIGO").AsInteger(), 1);
    // Code 24 is beyond the 20 rows loaded so far, so the search has to fetch before it may report
    // a miss.
    EXPECT_TRUE(ds.Locate(QStringLiteral("BDCODIGO"), 24));
    EXPECT_EQ(ds.VisibleCount(), 25);
    EXPECT_EQ(ds.GetNextPacket(), 0);
}

TEST(ProviderPackets, ValuesAreBroughtToStoredFormAndExtraFieldsKept)
{
    auto p = std::make_shared<FakeProvider>();
    p->defs = {FieldDef{QStringLiteral("BDCODIGO"), FieldType::Integer},
               FieldDef{QStringLiteral("BDVALOR"), FieldType::Currency},
               FieldDef{QStringLiteral("BDDATA"), FieldType::Date},
               FieldDef{QStringLiteral("BDNOME"), FieldType::String, 5}};
    // The values deliberately differ from the field types: an int for Currency, text for Date and
    // for the second row's code, a name longer than its size of 5, and a null that still carries
    // an integer type.
    p->table = {{QVariant(7), QVariant(12), QVariant(QStringLiteral("2024-02-29")), QVariant(QStringLiteral("longo demais"))},
                {QVariant(QStringLiteral("8")), QVariant(QMetaType::fromType<qlonglong>()), QVariant(), QVariant()}};
    ClientDataSet ds;
    ds.setObjectName(QStringLiteral("cdsLido"));
    ds.AddFieldDef(QStringLiteral("BDMARCA"), FieldType::Boolean); // ours, not the provider's
    ds.AddFieldDef(QStringLiteral("bdvalor"), FieldType::String);  // the provider's type wins
    ds.SetProvider(p);
    ds.Open();

    // The provider's four fields come first and BDMARCA is added after them. "bdvalor" matches
    // BDVALOR regardless of case, so it adds no sixth field.
    ASSERT_EQ(ds.FieldCount(), 5);
    EXPECT_EQ(ds.FieldDefs()[4].name, QStringLiteral("BDMARCA"));
    EXPECT_EQ(ds.FN("BDVALOR").DataType(), FieldType::Currency);
    EXPECT_EQ(ds.FN("BDCODIGO").AsVariant().userType(), QMetaType::LongLong);
    EXPECT_EQ(ds.FN("BDVALOR").AsCurrency(), Currency(12)); // an integer is whole units
    EXPECT_EQ(ds.FN("BDDATA").AsVariant().userType(), QMetaType::QDate);
    EXPECT_EQ(ds.FN("BDNOME").AsString(), QStringLiteral("longo demais")); // read as stored, not cut
    EXPECT_TRUE(ds.FN("BDMARCA").IsNull());
    ds.Next();
    EXPECT_EQ(ds.FN("BDCODIGO").AsInteger(), 8);
    EXPECT_TRUE(ds.FN("BDVALOR").IsNull()); // typed null

    auto bad = FakeProvider::numbered(1);
    // Text is converted where it can be, as "8" was above, but "um" is no integer. The error must
    // name field and dataset, and Open must not leave a partly loaded dataset active.
    bad->table[0][0] = QVariant(QStringLiteral("um"));
    ClientDataSet broken;
    broken.setObjectName(QStringLiteral("cdsRuim"));
    broken.SetProvider(bad);
    try {
        broken.Open();
        ADD_FAILURE();
    } catch (const EDataSet &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("'BDCODIGO'"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("cdsRuim")));
    }
    EXPECT_FALSE(broken.Active());
}

TEST(ProviderPackets, RefreshRerunsAndKeepsTheCursorOnTheSameKey)
{
    auto p = FakeProvider::numbered(5);
    ClientDataSet ds;
    ds.SetProvider(p);
    ds.Open();
    ASSERT_TRUE(ds.Locate(QStringLiteral("BDCODIGO"), 4));
    // The table changes underneath: a row before it goes away, its name changes.
    p->table.erase(p->table.begin());
    // After the erase the table holds codes 2 to 5, so index 2 is the row with code 4. Its
    // position has moved from fourth to third, which shows that Refresh finds the row by key and
    // not by number.
    p->table[2][1] = QStringLiteral("Conta quatro");
    ds.Refresh();
    EXPECT_EQ(p->resets, 2);
    EXPECT_EQ(ds.FN("BDCODIGO").AsInteger(), 4);
    EXPECT_EQ(ds.FN("BDNOME").AsString(), QStringLiteral("Conta quatro"));
    EXPECT_EQ(ds.RecordCount(), 4);

    ds.Edit();
    ds.FN("BDNOME").SetAsString(QStringLiteral("pendente"));
    ds.Post();
    // The posted edit has not been applied to the provider, and rereading the rows would lose it,
    // so Refresh refuses.
    EXPECT_THROW(ds.Refresh(), EDataSet);
}

TEST(ProviderPackets, ReopenRunsTheProviderAgain)
{
    auto p = FakeProvider::numbered(3);
    ClientDataSet ds;
    ds.SetProvider(p);
    ds.Open();
    ds.Close();
    // The row is removed while the dataset is closed; finding two rows afterwards proves that the
    // second Open reads the provider again and keeps no old rows.
    p->table.pop_back();
    ds.Open();
    EXPECT_EQ(p->resets, 2);
    EXPECT_EQ(ds.RecordCount(), 2);
    EXPECT_THROW(ds.SetProvider(FakeProvider::numbered(1)), EDataSet); // not while open
}
