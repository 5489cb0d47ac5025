// The grid face of the dataset: counts, texts, fetching and following changes.

#include "DataSetFixtures.h"

#include "platform/db/DataSetModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using namespace zorv;
using namespace zorv::test;

namespace {

// Checks that DataSetModel mirrors a ClientDataSet as a Qt table: one model row for each visible
// record, with display texts, raw edit values and the right change signals. The fixture fills
// three accounts before attaching the model, and a model tester then watches each fixture test.
// Tests change the data through the set, a clone or the model itself and compare row counts, codes
// and signal counts. The fetch test works without the fixture and feeds the model from a provider
// in packets.
class DataSetModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        defineAccounts(ds);
        ds.SetDisplayLabel(u"BDNOME", QStringLiteral("Nome da conta"));
        ds.CreateDataSet();
        fillAccounts(ds, {{1, "Caixa", "1.234,5"}, {2, "Bancos", nullptr}, {3, "Clientes", "-0,5"}});
        // Filling leaves the cursor on row 3; the date and flag belong to row 1.
        ds.First();
        ds.Edit();
        ds.FN("BDDATA").SetAsDate(QDate(2024, 2, 29));
        ds.FN("BDATIVO").SetAsBoolean(true);
        ds.Post();
        model.setDataSet(&ds);
        // Fatal mode aborts the run at the first breach of the item model contract, so wrong row
        // signals cannot pass unnoticed.
        tester = std::make_unique<QAbstractItemModelTester>(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    QString text(int row, int col) { return model.data(model.index(row, col)).toString(); }
    std::vector<qint64> modelCodes()
    {
        // EditRole gives the stored value instead of the Brazilian text, so the codes convert
        // straight to numbers.
        std::vector<qint64> out;
        for (int r = 0; r < model.rowCount(); ++r)
            out.push_back(model.data(model.index(r, 0), Qt::EditRole).toLongLong());
        return out;
    }

    // Members are destroyed in reverse order: the tester goes before the model, and the model
    // before the set it points to.
    ClientDataSet ds;
    DataSetModel model;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

using Codes = std::vector<qint64>;

} // namespace

TEST_F(DataSetModelTest, ShowsVisibleRowsWithBrazilianTexts)
{
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 6);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("BDCODIGO"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome da conta"));
    EXPECT_EQ(text(0, 2), QStringLiteral("1.234,50"));
    EXPECT_EQ(text(2, 2), QStringLiteral("-0,50"));
    // A null value shows as empty text, not as 0,00.
    EXPECT_EQ(text(1, 2), QString());
    EXPECT_EQ(text(0, 3), QStringLiteral("29/02/2024"));
    EXPECT_EQ(text(0, 5), QStringLiteral("Sim"));
    const QVariant raw = model.data(model.index(0, 2), Qt::EditRole);
    EXPECT_EQ(raw.value<Currency>(), money("1.234,50"));
    // The mask ignores other alignment bits, such as a vertical one, that may be set too.
    EXPECT_EQ(model.data(model.index(0, 2), Qt::TextAlignmentRole).toInt() & Qt::AlignRight, Qt::AlignRight);

    ds.Last();
    model.data(model.index(0, 1));
    EXPECT_EQ(ds.GetRecNo(), 3); // reading cells never moves the cursor
}

TEST_F(DataSetModelTest, FollowsPostsDeletesFiltersAndIndexes)
{
    // The spies are created after SetUp, so they count only the changes made below.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    ds.AppendRecord({4, QStringLiteral("Fornecedores")});
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(text(3, 1), QStringLiteral("Fornecedores"));

    ds.SetRecNo(2);
    ds.Edit();
    ds.FN("BDNOME").SetAsString(QStringLiteral("Bancos S/A"));
    ds.Post();
    // Edit, setter and Post together produce one dataChanged.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(text(1, 1), QStringLiteral("Bancos S/A"));

    // The cursor is still on code 2 after the post, so that row goes.
    ds.Delete();
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(modelCodes(), (Codes{1, 3, 4}));

    ds.SetFilter(QStringLiteral("BDCODIGO > 1"));
    // SetFilter supplies the expression and SetFiltered switches it on; turning it off later
    // brings code 1 back.
    ds.SetFiltered(true);
    EXPECT_EQ(modelCodes(), (Codes{3, 4}));

    ds.SetIndexFieldNames(QStringLiteral("BDNOME"));
    ds.SetFiltered(false);
    EXPECT_EQ(modelCodes(), (Codes{1, 3, 4})); // Caixa, Clientes, Fornecedores

    // With an index active, the new row's place comes from its name, not from the cursor:
    // Adiantamentos sorts before Caixa.
    ds.Insert();
    ds.FN("BDCODIGO").SetAsInteger(5);
    ds.FN("BDNOME").SetAsString(QStringLiteral("Adiantamentos"));
    ds.Post();
    EXPECT_EQ(modelCodes(), (Codes{5, 1, 3, 4}));

    // The bounds apply to the index field BDNOME: Caixa and Clientes lie between "C" and "Cz",
    // while Adiantamentos and Fornecedores fall outside.
    ds.SetRange({QStringLiteral("C")}, {QStringLiteral("Cz")});
    EXPECT_EQ(modelCodes(), (Codes{1, 3}));

    ds.CancelUpdates();
    ds.CancelRange();
    // Comparing with VisibleCount keeps the check valid whichever rows CancelUpdates leaves.
    EXPECT_EQ(model.rowCount(), ds.VisibleCount());
}

TEST_F(DataSetModelTest, ChangesThroughAClonePropagate)
{
    ClientDataSet clone;
    // The clone shares rows with ds but moves its own cursor, so its posts and deletes must reach
    // a model attached to ds.
    clone.CloneCursor(ds);
    clone.AppendRecord({9, QStringLiteral("Outra")});
    EXPECT_EQ(model.rowCount(), 4);
    clone.First();
    clone.Delete();
    EXPECT_EQ(modelCodes(), (Codes{2, 3, 9}));
    clone.First();
    clone.Edit();
    clone.FN("BDNOME").SetAsString(QStringLiteral("Bancos e cia"));
    clone.Post();
    // Code 1 was deleted, so model row 0 is now code 2, the row the clone edited.
    EXPECT_EQ(text(0, 1), QStringLiteral("Bancos e cia"));
}

TEST_F(DataSetModelTest, DisabledControlsHoldBackUntilEnabled)
{
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    ds.DisableControls();
    // Calls nest: two disables need two enables, and the first EnableControls below changes
    // nothing.
    ds.DisableControls();
    for (int i = 10; i < 20; ++i)
        ds.AppendRecord({i});
    ds.EnableControls();
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(resets.count(), 0);
    ds.EnableControls();
    EXPECT_EQ(inserted.count(), 0);
    // The ten held-back inserts arrive as one reset, taking the count from 3 to 13.
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model.rowCount(), 13);

    ds.DisableControls();
    ds.First(); // only moving: nothing to redo
    ds.EnableControls();
    EXPECT_EQ(resets.count(), 1);
}

TEST_F(DataSetModelTest, EditingThroughTheModel)
{
    // The model is read-only until setEditable(true), and setData refuses as well, not just the
    // flags.
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(model.index(0, 1), QStringLiteral("x")));
    model.setEditable(true);
    EXPECT_TRUE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.setData(model.index(2, 1), QStringLiteral("Clientes diversos")));
    // Writing a cell moves the cursor to its record: model row 2 is record 3.
    EXPECT_EQ(ds.GetRecNo(), 3);
    EXPECT_EQ(ds.FN("BDNOME").AsString(), QStringLiteral("Clientes diversos"));
    // setData reports the refusal by returning false and keeping the message in lastError; the
    // edit is cancelled, so the set is back in browse with the old code.
    EXPECT_FALSE(model.setData(model.index(2, 0), QStringLiteral("abc")));
    EXPECT_TRUE(model.lastError().contains(QStringLiteral("BDCODIGO")));
    EXPECT_EQ(ds.State(), dsBrowse);
    EXPECT_EQ(ds.FN("BDCODIGO").AsInteger(), 3);
}

TEST(DataSetModelFetch, FetchMorePullsPackets)
{
    auto p = FakeProvider::numbered(25);
    ClientDataSet ds;
    ds.SetProvider(p);
    ds.SetPacketRecords(10);
    ds.Open();
    DataSetModel model(&ds); // no model tester here: it fetches on its own
    EXPECT_EQ(model.rowCount(), 10);
    ASSERT_TRUE(model.canFetchMore(QModelIndex()));
    model.fetchMore(QModelIndex());
    EXPECT_EQ(model.rowCount(), 20);
    model.fetchMore(QModelIndex());
    // The last packet holds only 5 rows, 10 + 10 + 5, and after it nothing is left to fetch.
    EXPECT_EQ(model.rowCount(), 25);
    EXPECT_FALSE(model.canFetchMore(QModelIndex()));
    EXPECT_EQ(model.data(model.index(24, 1)).toString(), QStringLiteral("Conta 25"));

    // Walking the dataset past the fetched rows shows up in the model too.
    ClientDataSet walker;
    auto q = FakeProvider::numbered(25);
    walker.SetProvider(q);
    walker.SetPacketRecords(10);
    walker.Open();
    DataSetModel m2(&walker);
    // Last has to pull the remaining packets to find the end, and the model gains those rows
    // without a fetchMore call.
    walker.Last();
    EXPECT_EQ(m2.rowCount(), 25);
    walker.Close();
    EXPECT_EQ(m2.rowCount(), 0);
}
