// The change log: what is recorded, merged, cancelled and handed to the provider.

#include "DataSetFixtures.h"

using namespace zorv;
using namespace zorv::test;

namespace {

// A dataset over a provider with rows 1..3, everything fetched and applied.
class ChangeLogTest : public ::testing::Test {
protected:
    // The rows arrive with code n, name "Conta n" and value n, and the tests compare old values
    // against these.
    void SetUp() override
    {
        provider = FakeProvider::numbered(3);
        ds.setObjectName(QStringLiteral("cdsLog"));
        ds.SetProvider(provider);
        ds.Open();
    }
    // The assertion ends only this helper, not the test that called it. The test runs on with the
    // failure recorded.
    void gotoCode(qint64 code) { ASSERT_TRUE(ds.Locate(QStringLiteral("BDCODIGO"), code)); }
    void setName(qint64 code, const QString &name)
    {
        gotoCode(code);
        ds.Edit();
        ds.FN("BDNOME").SetAsString(name);
        ds.Post();
    }
    // BDVALOR is left unset, so the new row carries a null there. After Post the cursor stays on
    // the new row, which some tests use to edit or delete it at once.
    void appendRow(qint64 code, const QString &name)
    {
        ds.Append();
        ds.FN("BDCODIGO").SetAsInteger(code);
        ds.FN("BDNOME").SetAsString(name);
        ds.Post();
    }

    // Shared with the dataset, so a test can read the logs handed over and switch failures on
    // while the dataset is using it.
    std::shared_ptr<FakeProvider> provider;
    ClientDataSet ds;
};

// Shortens a log to one letter per entry in log order, so "MID" is a modified, an inserted and a
// deleted row.
QString kinds(const ChangeLog &log)
{
    QString s;
    for (const Change &c : log.changes)
        s += c.kind == Change::Insert ? u'I' : c.kind == Change::Modify ? u'M' : u'D';
    return s;
}

} // namespace

TEST_F(ChangeLogTest, RecordsEachKindWithOldValuesInOrderOfFirstChange)
{
    setName(2, QStringLiteral("Dois"));
    appendRow(9, QStringLiteral("Nova"));
    gotoCode(3);
    ds.Delete();
    setName(2, QStringLiteral("Dois de novo")); // same row again: still one entry, first position

    EXPECT_EQ(ds.ChangeCount(), 3);
    EXPECT_TRUE(ds.UpdatesPending());
    const ChangeLog log = ds.GetChangeLog();
    // Row 2 was changed first, 9 added next and 3 deleted last. The second change to row 2 joins
    // its first entry and does not move it to the end.
    ASSERT_EQ(kinds(log), QStringLiteral("MID"));
    ASSERT_EQ(log.fields.size(), 3u);
    EXPECT_EQ(log.fieldIndex(u"bdnome"), 1);

    const Change &mod = log.changes[0];
    EXPECT_EQ(mod.oldValues[0].toLongLong(), 2);
    // The old value is the one the provider last gave, not the "Dois" posted in between.
    EXPECT_EQ(mod.oldValues[1].toString(), QStringLiteral("Conta 2"));
    EXPECT_EQ(mod.newValues[1].toString(), QStringLiteral("Dois de novo"));
    // Just the name differs, so only that field is flagged.
    EXPECT_EQ(mod.changedFields, (std::vector<bool>{false, true, false}));

    const Change &ins = log.changes[1];
    EXPECT_TRUE(ins.oldValues.empty());
    EXPECT_EQ(ins.newValues[0].toLongLong(), 9);
    EXPECT_FALSE(ins.newValues[2].isValid());
    // An insert flags all its fields, even BDVALOR, which was never set and is null.
    EXPECT_EQ(ins.changedFields, (std::vector<bool>{true, true, true}));

    const Change &del = log.changes[2];
    EXPECT_EQ(del.oldValues[0].toLongLong(), 3);
    EXPECT_EQ(del.oldValues[2].value<Currency>(), Currency(3));
    EXPECT_TRUE(del.newValues.empty());
}

TEST_F(ChangeLogTest, InsertThenDeleteLeavesNothingAndANewRowStaysAnInsert)
{
    // The provider never heard of this row, so adding and deleting it cancel out and no entry is
    // left.
    appendRow(8, QStringLiteral("Temporária"));
    ds.Delete();
    EXPECT_EQ(ds.ChangeCount(), 0);
    EXPECT_TRUE(ds.GetChangeLog().empty());

    appendRow(9, QStringLiteral("Nova"));
    ds.Edit();
    ds.FN("BDVALOR").SetAsCurrency(money("5,00"));
    ds.Post();
    // Editing a row that is still to be inserted folds the new value into the insert; no separate
    // modification is logged.
    EXPECT_EQ(ds.GetUpdateStatus(), usInserted);
    const ChangeLog log = ds.GetChangeLog();
    ASSERT_EQ(kinds(log), QStringLiteral("I"));
    EXPECT_EQ(log.changes[0].newValues[2].value<Currency>(), money("5,00"));
}

TEST_F(ChangeLogTest, EditsThatChangeNothingOrComeBackAreNotLogged)
{
    gotoCode(1);
    ds.Edit();
    // The same text as before: the row is compared by value, so Edit and Post alone do not make a
    // change.
    ds.FN("BDNOME").SetAsString(QStringLiteral("Conta 1"));
    ds.Post();
    EXPECT_EQ(ds.ChangeCount(), 0);

    setName(1, QStringLiteral("Outra"));
    EXPECT_EQ(ds.GetUpdateStatus(), usModified);
    EXPECT_EQ(ds.FN("BDNOME").OldValue().toString(), QStringLiteral("Conta 1"));
    // Setting the original name back removes the entry logged three lines earlier.
    setName(1, QStringLiteral("Conta 1"));
    EXPECT_EQ(ds.ChangeCount(), 0);
    EXPECT_EQ(ds.GetUpdateStatus(), usUnmodified);
}

TEST_F(ChangeLogTest, DeletingAModifiedRowSendsItsAppliedValues)
{
    setName(2, QStringLiteral("Alterada"));
    gotoCode(2);
    ds.Delete();
    const ChangeLog log = ds.GetChangeLog();
    ASSERT_EQ(kinds(log), QStringLiteral("D"));
    // The deletion replaces the modification and carries "Conta 2", the name the provider knows,
    // not "Alterada", which it never received.
    EXPECT_EQ(log.changes[0].oldValues[1].toString(), QStringLiteral("Conta 2"));
}

TEST_F(ChangeLogTest, CancelUpdatesRestoresTheAppliedState)
{
    setName(1, QStringLiteral("Alterada"));
    gotoCode(2);
    ds.Delete();
    appendRow(9, QStringLiteral("Nova"));
    // An insert left open on top of three logged changes: CancelUpdates has to drop it as well and
    // return to browsing.
    ds.Insert();
    ds.FN("BDCODIGO").SetAsInteger(10); // pending, unposted
    ds.CancelUpdates();

    EXPECT_EQ(ds.State(), dsBrowse);
    EXPECT_EQ(ds.ChangeCount(), 0);
    EXPECT_EQ(walk(ds), (std::vector<qint64>{1, 2, 3})); // deleted row back in its place
    gotoCode(1);
    EXPECT_EQ(ds.FN("BDNOME").AsString(), QStringLiteral("Conta 1"));
    EXPECT_EQ(ds.GetUpdateStatus(), usUnmodified);
}

TEST_F(ChangeLogTest, ApplyUpdatesHandsTheLogOverOnceAndMerges)
{
    setName(1, QStringLiteral("Alterada"));
    gotoCode(3);
    ds.Delete();
    ds.Append();
    ds.FN("BDCODIGO").SetAsInteger(4); // left in dsInsert: ApplyUpdates posts it
    // One modified, one deleted and one inserted row make 3.
    EXPECT_EQ(ds.ApplyUpdates(), 3);

    ASSERT_EQ(provider->applied.size(), 1u);
    EXPECT_EQ(kinds(provider->applied[0]), QStringLiteral("MDI"));
    EXPECT_EQ(ds.State(), dsBrowse);
    EXPECT_EQ(ds.ChangeCount(), 0);
    EXPECT_EQ(walk(ds), (std::vector<qint64>{1, 2, 4}));
    gotoCode(1);
    EXPECT_EQ(ds.GetUpdateStatus(), usUnmodified);
    // The merge makes the applied values the new baseline, so the old value is now the changed
    // name.
    EXPECT_EQ(ds.FN("BDNOME").OldValue().toString(), QStringLiteral("Alterada"));

    // Nothing pending: the provider is not called.
    EXPECT_EQ(ds.ApplyUpdates(), 0);
    EXPECT_EQ(provider->applied.size(), 1u);

    // After the merge, a cancel goes back to the merged state.
    setName(2, QStringLiteral("Depois"));
    // Only the change made after ApplyUpdates is undone; "Alterada" on row 1 stays.
    ds.CancelUpdates();
    gotoCode(1);
    EXPECT_EQ(ds.FN("BDNOME").AsString(), QStringLiteral("Alterada"));
}

TEST_F(ChangeLogTest, AFailingProviderKeepsTheLogIntact)
{
    setName(1, QStringLiteral("Alterada"));
    appendRow(9, QStringLiteral("Nova"));
    gotoCode(2);
    ds.Delete();
    // A copy taken before the failure, to compare entry by entry afterwards.
    const ChangeLog before = ds.GetChangeLog();

    provider->failApply = true;
    // The provider's own exception comes through unchanged.
    EXPECT_THROW(ds.ApplyUpdates(), std::runtime_error);
    EXPECT_EQ(ds.ChangeCount(), 3);
    const ChangeLog after = ds.GetChangeLog();
    ASSERT_EQ(kinds(after), kinds(before));
    for (std::size_t i = 0; i < after.changes.size(); ++i) {
        EXPECT_EQ(after.changes[i].oldValues, before.changes[i].oldValues);
        EXPECT_EQ(after.changes[i].newValues, before.changes[i].newValues);
    }
    // The rows also keep showing the user's changes: 2 is gone and 9 is present.
    EXPECT_EQ(walk(ds), (std::vector<qint64>{1, 3, 9}));

    provider->failApply = false;
    // The same log is sent again complete, without anything being typed anew.
    EXPECT_EQ(ds.ApplyUpdates(), 3);
    EXPECT_EQ(kinds(provider->applied.back()), QStringLiteral("MID"));
    EXPECT_EQ(ds.ChangeCount(), 0);
}

TEST(ChangeLogInMemory, WithoutProviderApplyIsRefusedAndLogChangesOffLogsNothing)
{
    ClientDataSet ds;
    defineAccounts(ds);
    ds.CreateDataSet();
    fillAccounts(ds, {{1, "A", nullptr}});
    // Rows added to an in-memory dataset are logged as inserts too.
    EXPECT_EQ(ds.ChangeCount(), 1);
    try {
        ds.ApplyUpdates();
        ADD_FAILURE();
    } catch (const EDataSet &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("cdsContas")));
        EXPECT_TRUE(e.message().contains(QStringLiteral("provedor")));
    }
    // Takes the changes as the new baseline without a provider, which empties the log but keeps
    // the row.
    ds.MergeChangeLog();
    EXPECT_EQ(ds.ChangeCount(), 0);

    // With logging off, neither the row added nor the one deleted below leaves an entry, though
    // both take effect in the data.
    ds.SetLogChanges(false);
    fillAccounts(ds, {{2, "B", nullptr}});
    ds.First();
    ds.Delete();
    EXPECT_EQ(ds.ChangeCount(), 0);
    EXPECT_EQ(walk(ds), (std::vector<qint64>{2}));
}

TEST(ChangeLogInMemory, ManyInsertedAndDeletedRowsAreReclaimed)
{
    ClientDataSet ds;
    defineAccounts(ds);
    ds.CreateDataSet();
    fillAccounts(ds, {{1, "fica", nullptr}});
    // With an index in use, each pass must also enter the row in the sorted order and take it out
    // again.
    ds.AddIndex(QStringLiteral("porCodigo"), QStringLiteral("BDCODIGO"));
    ds.SetIndexName(QStringLiteral("porCodigo"));
    for (int i = 0; i < 10000; ++i) {
        ds.Append();
        ds.FN("BDCODIGO").SetAsInteger(100 + i);
        ds.Post();
        ds.Delete();
    }
    // Only the first row's insert is left; the 10000 pairs leave nothing in the log or in the
    // index.
    EXPECT_EQ(ds.ChangeCount(), 1);
    EXPECT_EQ(walk(ds), (std::vector<qint64>{1}));
    EXPECT_EQ(ds.GetChangeLog().changes.at(0).newValues[1].toString(), QStringLiteral("fica"));
}
