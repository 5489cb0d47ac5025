// Clone cursors over shared rows, and master/detail links.

#include "DataSetFixtures.h"

using namespace zorv;
using namespace zorv::test;

namespace {

using Codes = std::vector<qint64>;

// Three accounts in a source dataset and a second dataset opened as a clone of it, without field
// definitions of its own. The source's log is merged before cloning, so the tests count changes
// from zero.
class CloneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        defineAccounts(source);
        source.CreateDataSet();
        fillAccounts(source, {{1, "Caixa", "10,00"}, {2, "Bancos", "20,00"}, {3, "Clientes", "30,00"}});
        source.MergeChangeLog();
        clone.CloneCursor(source);
    }
    ClientDataSet source;
    ClientDataSet clone;
};

} // namespace

TEST_F(CloneTest, SharesRowsButNotTheCursor)
{
    EXPECT_TRUE(clone.Active());
    // The fields came with CloneCursor; the clone never defined any.
    EXPECT_EQ(clone.FieldCount(), 6);
    source.Last();
    clone.First();
    EXPECT_EQ(source.FN("BDCODIGO").AsInteger(), 3);
    EXPECT_EQ(clone.FN("BDCODIGO").AsInteger(), 1);
    clone.Next();
    // Neither dataset's moves disturb the other: the source is still on its last row after the
    // clone went to its first and on to its second.
    EXPECT_EQ(source.FN("BDCODIGO").AsInteger(), 3);
    EXPECT_EQ(walk(clone), (Codes{1, 2, 3}));
}

TEST_F(CloneTest, EditsThroughEitherAreSeenByBothAndShareTheLog)
{
    clone.First();
    clone.Edit();
    clone.FN("BDNOME").SetAsString(QStringLiteral("Caixa geral"));
    clone.Post();
    source.First();
    EXPECT_EQ(source.FN("BDNOME").AsString(), QStringLiteral("Caixa geral"));
    // The edit was posted through the clone, but there is one log for both, so the source reports
    // it.
    EXPECT_EQ(source.ChangeCount(), 1);
    EXPECT_EQ(source.GetUpdateStatus(), usModified);

    source.Append();
    source.FN("BDCODIGO").SetAsInteger(4);
    source.Post();
    EXPECT_EQ(walk(clone), (Codes{1, 2, 3, 4}));

    ASSERT_TRUE(clone.Locate(QStringLiteral("BDCODIGO"), 2));
    clone.Delete();
    EXPECT_EQ(walk(source), (Codes{1, 3, 4}));
    // Row 1 modified, 4 inserted and 2 deleted, counted once whichever dataset made the change.
    EXPECT_EQ(clone.ChangeCount(), 3);

    // Cancelling through one dataset undoes the changes of both, including the edit and the
    // deletion made through the clone.
    source.CancelUpdates();
    EXPECT_EQ(walk(clone), (Codes{1, 2, 3}));
    clone.First();
    EXPECT_EQ(clone.FN("BDNOME").AsString(), QStringLiteral("Caixa"));
}

TEST_F(CloneTest, KeepsItsOwnFilterIndexAndRange)
{
    clone.SetIndexFieldNames(QStringLiteral("BDNOME"));
    // "Caixa", "Bancos" and "Clientes" all lie between "B" and "Cz"; the filter then takes out
    // Caixa, leaving 2 and 3 in name order.
    clone.SetRange({QStringLiteral("B")}, {QStringLiteral("Cz")});
    clone.SetFilter(QStringLiteral("BDCODIGO <> 1"));
    clone.SetFiltered(true);
    EXPECT_EQ(walk(clone), (Codes{2, 3}));
    EXPECT_EQ(walk(source), (Codes{1, 2, 3}));

    // A row posted through the source lands in the clone's order.
    source.Append();
    source.FN("BDCODIGO").SetAsInteger(4);
    source.FN("BDNOME").SetAsString(QStringLiteral("Caução"));
    source.Post();
    // "Caução" sorts between "Bancos" and "Clientes", so row 4 stands in the middle and not at the
    // end.
    EXPECT_EQ(walk(clone), (Codes{2, 4, 3}));

    // An edit through the source can move a row out of the clone's range.
    ASSERT_TRUE(source.Locate(QStringLiteral("BDCODIGO"), 3));
    source.Edit();
    // "Duplicatas" comes after "Cz".
    source.FN("BDNOME").SetAsString(QStringLiteral("Duplicatas"));
    source.Post();
    EXPECT_EQ(walk(clone), (Codes{2, 4}));

    ClientDataSet copy;
    // The true carries over the view as well as the rows. The range must come along too: index and
    // filter alone would still show row 3.
    copy.CloneCursor(clone, true);
    EXPECT_EQ(copy.IndexFieldNames(), QStringLiteral("BDNOME"));
    EXPECT_TRUE(copy.Filtered());
    EXPECT_EQ(walk(copy), (Codes{2, 4}));
}

TEST_F(CloneTest, ClosingOneLeavesTheOtherAndAClosedSourceIsRefused)
{
    clone.Close();
    EXPECT_EQ(source.RecordCount(), 3);
    EXPECT_FALSE(clone.Active());
    source.Close();
    // A closed dataset has no rows to share.
    EXPECT_THROW(clone.CloneCursor(source), EDataSet);

    // Closing dropped the in-memory rows, so the source opens empty again, and so does the clone
    // taken from it.
    source.Open();
    clone.CloneCursor(source);
    source.Close(); // the clone keeps the rows it was looking at
    EXPECT_TRUE(clone.Active());
    EXPECT_TRUE(clone.IsEmpty());
}

// --- master/detail -------------------------------------------------------------------

namespace {

// Three companies as master, five entries as detail, linked by company code. The entries belong to
// companies 1, 2, 1, 1 and 2 and are numbered 1 to 5, so company 1 shows 1, 3, 4, company 2 shows
// 2, 5, and company 3 shows none.
class MasterDetailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        master.setObjectName(QStringLiteral("cdsEmpresas"));
        master.AddFieldDef(QStringLiteral("BDCODEMP"), FieldType::Integer);
        master.AddFieldDef(QStringLiteral("BDNOME"), FieldType::String, 40);
        master.CreateDataSet();
        for (int e : {1, 2, 3})
            master.AppendRecord({e, QStringLiteral("Empresa %1").arg(e)});

        detail.setObjectName(QStringLiteral("cdsLancamentos"));
        detail.AddFieldDef(QStringLiteral("BDCODEMP"), FieldType::Integer);
        detail.AddFieldDef(QStringLiteral("BDCHAVE"), FieldType::Integer);
        detail.AddFieldDef(QStringLiteral("BDVALOR"), FieldType::Currency);
        detail.CreateDataSet();
        int key = 1;
        for (int e : {1, 2, 1, 1, 2})
            detail.AppendRecord({e, key++, QVariant::fromValue(Currency(10 * e))});
        master.First();
        // Linked only after both datasets are filled and the master stands on company 1. One name
        // is in small letters to show that case does not matter.
        detail.SetMasterSource(&master, QStringLiteral("bdcodemp"), QStringLiteral("BDCODEMP"));
    }
    // The entry numbers the detail shows at this moment, in its current order.
    Codes keys() { return walk(detail, "BDCHAVE"); }
    ClientDataSet master;
    ClientDataSet detail;
};

} // namespace

TEST_F(MasterDetailTest, DetailFollowsTheMastersCurrentRow)
{
    EXPECT_EQ(keys(), (Codes{1, 3, 4}));
    master.Next();
    EXPECT_EQ(keys(), (Codes{2, 5}));
    EXPECT_EQ(detail.RecordCount(), 2);
    master.Next();
    EXPECT_TRUE(detail.IsEmpty());
    ASSERT_TRUE(master.Locate(QStringLiteral("BDCODEMP"), 1));
    EXPECT_EQ(detail.RecordCount(), 3);
    EXPECT_EQ(detail.FN("BDCHAVE").AsInteger(), 1); // back on the first row

    int scrolls = 0;
    detail.AfterScroll = [&scrolls](ClientDataSet &) { ++scrolls; };
    master.Last();
    // Moving the master scrolls the detail, so its event has to fire. How often is left open.
    EXPECT_GE(scrolls, 1);
}

TEST_F(MasterDetailTest, AppendFillsTheLinkAndNewMasterRowsShowNothing)
{
    master.Next(); // company 2
    detail.Append();
    // Filled in from the master's current row, so the new entry belongs to company 2 without being
    // told.
    EXPECT_EQ(detail.FN("BDCODEMP").AsInteger(), 2);
    detail.FN("BDCHAVE").SetAsInteger(6);
    detail.Post();
    EXPECT_EQ(keys(), (Codes{2, 5, 6}));

    master.Append();
    // The new master row has no company code yet, and a null key matches no entry.
    EXPECT_TRUE(detail.IsEmpty());
    master.FN("BDCODEMP").SetAsInteger(2);
    master.Post(); // a second company 2: its rows show
    EXPECT_EQ(keys(), (Codes{2, 5, 6}));
    master.Cancel();

    // Editing the master's key moves the detail along.
    master.First();
    master.Edit();
    // Only the view follows: the entries keep company 1 in their own rows, and company 3 has none.
    master.FN("BDCODEMP").SetAsInteger(3);
    master.Post();
    EXPECT_TRUE(detail.IsEmpty());
}

TEST_F(MasterDetailTest, DetailWithIndexAndUnlinking)
{
    detail.AddIndex(QStringLiteral("valorDesc"), QStringLiteral("BDCHAVE"), {.descending = true});
    detail.SetIndexName(QStringLiteral("valorDesc"));
    // Link and index work together: the entries of company 1, from the highest number down.
    // Despite its name, the index sorts by BDCHAVE.
    EXPECT_EQ(keys(), (Codes{4, 3, 1}));
    detail.SetMasterSource(nullptr, QString(), QString());
    // Without a master all five entries show again, and the index stays in force.
    EXPECT_EQ(keys(), (Codes{5, 4, 3, 2, 1}));
}

TEST_F(MasterDetailTest, BadLinksAndDestroyedMastersAreHandled)
{
    // Two fields on one side and one on the other cannot be paired.
    EXPECT_THROW(detail.SetMasterSource(&master, QStringLiteral("BDCODEMP;BDNOME"), QStringLiteral("BDCODEMP")),
                 EDataSet);
    EXPECT_THROW(detail.SetMasterSource(&master, QStringLiteral("BDNADA"), QStringLiteral("BDCODEMP")), EDataSet);
    // A dataset cannot be its own master.
    EXPECT_THROW(master.SetMasterSource(&master, QStringLiteral("BDCODEMP"), QStringLiteral("BDCODEMP")), EDataSet);
    // A refused link also drops the one made in SetUp, so all 5 entries show and not the 3 of
    // company 1.
    EXPECT_EQ(detail.RecordCount(), 5); // the failed links left it unlinked

    {
        // The inner block destroys this master while the detail is still linked to it.
        ClientDataSet shortLived;
        shortLived.AddFieldDef(QStringLiteral("BDCODEMP"), FieldType::Integer);
        shortLived.CreateDataSet();
        shortLived.AppendRecord({2});
        detail.SetMasterSource(&shortLived, QStringLiteral("BDCODEMP"), QStringLiteral("BDCODEMP"));
        EXPECT_EQ(keys(), (Codes{2, 5}));
        // shortLived is already the detail's master, so the reverse link would make each wait on
        // the other.
        EXPECT_THROW(shortLived.SetMasterSource(&detail, QStringLiteral("BDCODEMP"), QStringLiteral("BDCODEMP")),
                     EDataSet); // circular
    }
    // The dying master unlinked itself, so the detail holds no dangling pointer and shows all its
    // rows.
    EXPECT_EQ(detail.MasterSource(), nullptr);
    EXPECT_EQ(detail.RecordCount(), 5);
}
