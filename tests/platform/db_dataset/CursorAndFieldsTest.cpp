// Cursor movement, edit states, field access and the errors they raise.

#include "DataSetFixtures.h"

using namespace zorv;
using namespace zorv::test;

namespace {

// Drives a ClientDataSet held purely in memory through opening, moving, editing and field access,
// and checks the errors it raises. The fixture defines six fields, opens the table and posts codes
// 10, 20 and 30, so expected record numbers and walks derive from those three rows. Changes follow
// one path: Edit, Append or Insert opens a pending row, setters convert and store values in it,
// and Post or Cancel ends it. Refusals go mostly through expectError, which wants an EDataSet and
// pieces of its message. Cases about empty or unopened sets build their own data set.
class CursorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Order matters: CreateDataSet raises when no field is defined, and fillAccounts can
        // append only to an open set.
        defineAccounts(ds);
        ds.CreateDataSet();
        // The nullptr leaves BDVALOR null in row 30, which the null Locate relies on. Filling
        // leaves the cursor on the last posted row, so tests position it themselves.
        fillAccounts(ds, {{10, "Caixa", "100,00"}, {20, "Bancos", "250,50"}, {30, "Clientes", nullptr}});
    }
    ClientDataSet ds;
};

// Runs `fn`, expecting EDataSet whose message contains every fragment.
template <typename Fn>
void expectError(Fn fn, std::initializer_list<const char *> fragments)
{
    // Only EDataSet is caught; another exception type leaves this helper and fails the calling
    // test.
    try {
        fn();
        ADD_FAILURE() << "no EDataSet thrown";
    } catch (const EDataSet &e) {
        // Fragments are checked one by one, so wording around them may change. They are decoded as
        // UTF-8 because several contain accented letters.
        for (const char *f : fragments)
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(f))) << e.what() << " lacks " << f;
    }
}

} // namespace

TEST(ClientDataSetEmpty, EmptyTableIsBothEofAndBofAndReadsNulls)
{
    ClientDataSet ds;
    defineAccounts(ds);
    EXPECT_EQ(ds.State(), dsInactive);
    // A closed set already reports EOF, so a "while not EOF" loop over it never enters its body.
    EXPECT_TRUE(ds.EOF());
    ds.CreateDataSet();
    EXPECT_EQ(ds.State(), dsBrowse);
    EXPECT_TRUE(ds.EOF());
    EXPECT_TRUE(ds.BOF());
    EXPECT_TRUE(ds.IsEmpty());
    EXPECT_EQ(ds.RecordCount(), 0);
    // Record numbers start at 1; 0 means there is no current row.
    EXPECT_EQ(ds.GetRecNo(), 0);
    // With no current row, getters answer null, 0 or empty text instead of raising.
    EXPECT_TRUE(ds.FN("BDVALOR").IsNull());
    EXPECT_EQ(ds.FN("BDCODIGO").AsInteger(), 0);
    EXPECT_EQ(ds.FN("BDNOME").AsString(), QString());
    ds.Next();
    ds.Prior();
    EXPECT_TRUE(ds.EOF() && ds.BOF());
    // Unlike moving, deleting without a row is an error, and its message carries the object name
    // set in defineAccounts.
    expectError([&] { ds.Delete(); }, {"cdsContas"});
}

TEST(ClientDataSetEmpty, NeedsFieldsAndAnOpenDataSet)
{
    ClientDataSet ds;
    ds.setObjectName(QStringLiteral("cdsVazio"));
    expectError([&] { ds.CreateDataSet(); }, {"cdsVazio", "campos"});
    ds.AddFieldDef(QStringLiteral("A"), FieldType::Integer);
    expectError([&] { ds.First(); }, {"cdsVazio", "não está aberto"});
    expectError([&] { ds.Append(); }, {"cdsVazio"});
    // Names that differ only in case count as duplicates, since field lookup ignores case too.
    expectError([&] { ds.AddFieldDef(QStringLiteral("a"), FieldType::String); }, {"'a'", "já existe"});
}

TEST_F(CursorTest, MovesWithClassicEofAndBofFlags)
{
    // EOF turns true only when Next finds no further row, not on arriving at 30; otherwise the
    // walk would lose its last code.
    EXPECT_EQ(walk(ds), (std::vector<qint64>{10, 20, 30}));
    EXPECT_TRUE(ds.EOF());
    EXPECT_EQ(ds.FN("BDCODIGO").AsInteger(), 30); // Next past the end stays on the last row

    ds.First();
    // First raises BOF at once, without a failed Prior, and Last does the same for EOF.
    EXPECT_TRUE(ds.BOF());
    EXPECT_FALSE(ds.EOF());
    EXPECT_EQ(ds.GetRecNo(), 1);
    ds.Prior();
    EXPECT_TRUE(ds.BOF());
    EXPECT_EQ(ds.FN("BDCODIGO").AsInteger(), 10);

    ds.Last();
    EXPECT_TRUE(ds.EOF());
    EXPECT_FALSE(ds.BOF());
    EXPECT_EQ(ds.GetRecNo(), 3);
    ds.Prior();
    EXPECT_FALSE(ds.EOF());
    EXPECT_EQ(ds.FN("BDCODIGO").AsInteger(), 20);

    ds.First();
    // MoveBy returns the rows really moved: from record 1 of 3, asking for 5 gives 2 and sets EOF.
    EXPECT_EQ(ds.MoveBy(5), 2);
    EXPECT_TRUE(ds.EOF());
    EXPECT_EQ(ds.MoveBy(-1), -1);
    EXPECT_EQ(ds.FN("BDCODIGO").AsInteger(), 20);
    // From record 2 only one step back exists, so asking for -7 gives -1.
    EXPECT_EQ(ds.MoveBy(-7), -1);
    EXPECT_TRUE(ds.BOF());

    ds.SetRecNo(2);
    EXPECT_EQ(ds.FN("BDCODIGO").AsInteger(), 20);
    // Numbers past the end are clamped to the last record, here 3.
    ds.SetRecNo(99);
    EXPECT_EQ(ds.GetRecNo(), 3);
    EXPECT_EQ(ds.RecordCount(), 3);
}

TEST_F(CursorTest, EditPostAndCancelRestoreTheRightValues)
{
    ds.SetRecNo(2);
    ds.Edit();
    EXPECT_EQ(ds.State(), dsEdit);
    ds.FN("BDNOME").SetAsString(QStringLiteral("Bancos movimento"));
    EXPECT_EQ(ds.FN("BDNOME").AsString(), QStringLiteral("Bancos movimento"));
    // The getter above saw the pending text; Cancel throws that away and the posted value shows
    // again.
    ds.Cancel();
    EXPECT_EQ(ds.State(), dsBrowse);
    EXPECT_EQ(ds.FN("BDNOME").AsString(), QStringLiteral("Bancos"));

    ds.Edit();
    ds.FN("BDVALOR").SetAsCurrency(money("1,23"));
    ds.Next(); // moving posts
    EXPECT_EQ(ds.State(), dsBrowse);
    // Next went from record 2 to 3, so Prior returns to the edited row to prove its value was
    // stored.
    ds.Prior();
    EXPECT_EQ(ds.FN("BDVALOR").AsCurrency(), money("1,23"));
}

TEST_F(CursorTest, AppendInsertAndCancelOfANewRow)
{
    ds.SetRecNo(2);
    ds.Append();
    EXPECT_EQ(ds.State(), dsInsert);
    // A pending new row counts as a current row, so EOF is false although Append works at the end
    // of the table.
    EXPECT_FALSE(ds.EOF());
    EXPECT_TRUE(ds.FN("BDCODIGO").IsNull());
    ds.Cancel();
    EXPECT_EQ(ds.RecordCount(), 3);
    EXPECT_EQ(ds.FN("BDCODIGO").AsInteger(), 20); // back on the row it left

    // The cursor is on 20, record 2, so the new row takes number 2 and pushes 20 to 3.
    ds.Insert(); // before the current row
    ds.FN("BDCODIGO").SetAsInteger(15);
    ds.Post();
    EXPECT_EQ(ds.FN("BDCODIGO").AsInteger(), 15);
    EXPECT_EQ(ds.GetRecNo(), 2);
    // Append ignores the cursor at record 2: with four rows posted, the new one becomes record 5.
    ds.Append();
    ds.FN("BDCODIGO").SetAsInteger(40);
    ds.Post();
    EXPECT_EQ(ds.GetRecNo(), 5);
    EXPECT_EQ(walk(ds), (std::vector<qint64>{10, 15, 20, 30, 40}));
}

TEST_F(CursorTest, DeleteMovesToTheNextRowAndEmptiesCleanly)
{
    ds.SetRecNo(2);
    ds.Delete();
    // Row 30 slides into the deleted row's place, so the cursor is already on the next row without
    // calling Next.
    EXPECT_EQ(ds.FN("BDCODIGO").AsInteger(), 30);
    EXPECT_FALSE(ds.EOF());
    ds.Delete(); // the last row: the cursor falls back and reports EOF
    EXPECT_EQ(ds.FN("BDCODIGO").AsInteger(), 10);
    EXPECT_TRUE(ds.EOF());

    // The usual "delete while walking" loop ends.
    fillAccounts(ds, {{50, "A", nullptr}, {60, "B", nullptr}});
    ds.First();
    while (!ds.EOF()) {
        // Delete and Next must be alternatives, because a Next after Delete would skip a row. Here
        // 10 is passed, 50 is deleted, then 60; the cursor falls back to 10 with EOF set, which
        // ends the loop.
        if (ds.FN("BDCODIGO").AsInteger() >= 50)
            ds.Delete();
        else
            ds.Next();
    }
    EXPECT_EQ(walk(ds), (std::vector<qint64>{10}));
    ds.First();
    ds.Delete();
    EXPECT_TRUE(ds.IsEmpty());
    EXPECT_TRUE(ds.EOF() && ds.BOF());
}

TEST_F(CursorTest, EventsRunInOrderAndBeforePostCanRefuse)
{
    QStringList log;
    // Builds a handler that appends its event name to the shared log. The name pointer is copied,
    // which works because the names passed are string literals.
    auto rec = [&log](const char *name) { return [&log, name](ClientDataSet &) { log << QString::fromUtf8(name); }; };
    ds.BeforeInsert = rec("BeforeInsert");
    ds.AfterInsert = rec("AfterInsert");
    ds.BeforeEdit = rec("BeforeEdit");
    ds.AfterEdit = rec("AfterEdit");
    ds.BeforePost = rec("BeforePost");
    ds.AfterPost = rec("AfterPost");
    ds.BeforeCancel = rec("BeforeCancel");
    ds.AfterCancel = rec("AfterCancel");
    ds.BeforeDelete = rec("BeforeDelete");
    ds.AfterDelete = rec("AfterDelete");
    ds.AfterScroll = rec("AfterScroll");
    // Runs between BeforeInsert and AfterInsert, when setters are already accepted, so defaults
    // can be filled in here.
    ds.OnNewRecord = [&log](ClientDataSet &d) {
        log << QStringLiteral("OnNewRecord");
        d.FN("BDATIVO").SetAsBoolean(true);
    };

    ds.Append();
    EXPECT_TRUE(ds.FN("BDATIVO").AsBoolean()); // default from OnNewRecord
    ds.FN("BDCODIGO").SetAsInteger(99);
    ds.Post();
    ds.Edit();
    ds.Cancel();
    ds.Delete();
    // The single AfterScroll comes from Delete, which puts the cursor on another row; Append,
    // Post, Edit and Cancel log none here.
    EXPECT_EQ(log, (QStringList{"BeforeInsert", "OnNewRecord", "AfterInsert", "BeforePost", "AfterPost", "BeforeEdit",
                                "AfterEdit", "BeforeCancel", "AfterCancel", "BeforeDelete", "AfterDelete",
                                "AfterScroll"}));

    // Replaces the logging handler. An exception from BeforePost reaches the caller of Post and
    // stops the write.
    ds.BeforePost = [](ClientDataSet &d) {
        if (d.FN("BDCODIGO").AsInteger() < 0)
            throw EDataSet(QStringLiteral("Código negativo"));
    };
    ds.Append();
    ds.FN("BDCODIGO").SetAsInteger(-1);
    EXPECT_THROW(ds.Post(), EDataSet);
    EXPECT_EQ(ds.State(), dsInsert); // still editing; nothing written
    ds.Cancel();
    // Still the three fixture rows: 99 was posted and then deleted, and -1 was cancelled.
    EXPECT_EQ(ds.RecordCount(), 3);
}

TEST_F(CursorTest, FieldNamesAreCaseInsensitiveAndUnknownNamesAreNamed)
{
    ds.First();
    EXPECT_EQ(ds.FN("bdCODIGO").AsInteger(), 10);
    EXPECT_EQ(ds.FieldByName(u"BdNome").AsString(), QStringLiteral("Caixa"));
    // Name returns the spelling from the definition, not the one used to look the field up.
    EXPECT_EQ(ds.FN(QStringLiteral("bdvalor")).Name(), QStringLiteral("BDVALOR"));
    EXPECT_EQ(ds.FN("BDVALOR").DataType(), FieldType::Currency);
    // FindField answers an unknown name with an empty optional, while FN raises.
    EXPECT_FALSE(ds.FindField(u"BDNADA").has_value());
    ASSERT_TRUE(ds.FindField(u"bddata").has_value());
    // Indexes start at 0: BDCODIGO 0, BDNOME 1, BDVALOR 2, BDDATA 3.
    EXPECT_EQ(ds.FindField(u"bddata")->Index(), 3);
    expectError([&] { ds.FN("BDCODEMP"); }, {"'BDCODEMP'", "'cdsContas'", "não encontrado"});
}

TEST_F(CursorTest, SettersRefuseWhatDoesNotFitAndNameTheField)
{
    ds.First();
    // In browse state even a fitting value is refused; Edit has to come first.
    expectError([&] { ds.FN("BDNOME").SetAsString(QStringLiteral("x")); }, {"'BDNOME'", "'cdsContas'", "edição"});

    ds.Edit();
    expectError([&] { ds.FN("BDCODIGO").SetAsString(QStringLiteral("abc")); }, {"'BDCODIGO'", "\"abc\"", "inteiro"});
    // The integer setter refuses a fraction, although AsInteger rounds one when reading.
    expectError([&] { ds.FN("BDCODIGO").SetAsFloat(2.5); }, {"'BDCODIGO'"});
    // The message gives both the length tried, 21, and the limit, 20.
    expectError([&] { ds.FN("BDNOME").SetAsString(QString(21, u'x')); }, {"'BDNOME'", "21", "20"});
    // Well formed, but February has no day 31, so the calendar is checked as well as the pattern.
    expectError([&] { ds.FN("BDDATA").SetAsString(QStringLiteral("31/02/2024")); }, {"'BDDATA'", "data"});
    expectError([&] { ds.FN("BDVALOR").SetAsString(QStringLiteral("dez reais")); }, {"'BDVALOR'"});
    expectError([&] { ds.FN("BDATIVO").SetValue(QDate(2024, 1, 1)); }, {"'BDATIVO'"});
    EXPECT_EQ(ds.FN("BDNOME").AsString(), QStringLiteral("Caixa")); // refused values leave the old one

    // Accepted forms end up in stored form.
    ds.FN("BDCODIGO").SetAsString(QStringLiteral(" 11 "));
    // Exactly 20 characters is the longest text that fits.
    ds.FN("BDNOME").SetAsString(QString(20, u'y'));
    ds.FN("BDDATA").SetAsString(QStringLiteral("31/01/2024"));
    ds.FN("BDVALOR").SetAsString(QStringLiteral("1.234,56"));
    ds.FN("BDTAXA").SetAsString(QStringLiteral("1,5"));
    ds.FN("BDATIVO").SetAsString(QStringLiteral("S"));
    ds.Post();
    // Conversion happens on the way in: the text " 11 " is trimmed and held as a 64-bit integer,
    // not as text.
    EXPECT_EQ(ds.FN("BDCODIGO").AsVariant().userType(), QMetaType::LongLong);
    EXPECT_EQ(ds.FN("BDCODIGO").AsInteger(), 11);
    EXPECT_EQ(ds.FN("BDDATA").AsDate(), QDate(2024, 1, 31));
    // Currency keeps four decimal places in an integer: 1234.56 times 10000 is 12345600.
    EXPECT_EQ(ds.FN("BDVALOR").AsCurrency(), Currency::fromRaw(12345600));
    EXPECT_DOUBLE_EQ(ds.FN("BDTAXA").AsFloat(), 1.5);
    EXPECT_TRUE(ds.FN("BDATIVO").AsBoolean());
}

TEST_F(CursorTest, PostChecksRequiredFieldsAndReadOnlyFieldsRefuseSetters)
{
    ds.Append();
    ds.FN("BDNOME").SetAsString(QStringLiteral("Sem código"));
    // Required fields are checked at Post, not while typing, and the row stays in dsInsert so the
    // missing code can still be supplied.
    expectError([&] { ds.Post(); }, {"'BDCODIGO'", "obrigatório", "'cdsContas'"});
    EXPECT_EQ(ds.State(), dsInsert);
    ds.FN("BDCODIGO").SetAsInteger(70);
    ds.Post();

    ClientDataSet ro;
    ro.setObjectName(QStringLiteral("cdsSaldo"));
    // The fifth value makes the field read-only; the fourth and sixth, which mark BDCODIGO as
    // required and key, stay false.
    FieldDef total{QStringLiteral("BDTOTAL"), FieldType::Currency, 0, false, true, false};
    ro.AddFieldDef(total);
    ro.CreateDataSet();
    // The set must be in an edit state here, or the setter would be refused for that reason
    // instead.
    ro.Append();
    expectError([&] { ro.FN("BDTOTAL").SetAsCurrency(Currency(1)); }, {"'BDTOTAL'", "somente leitura"});
}

TEST_F(CursorTest, GettersConvertLikeAClassicDataSet)
{
    ds.First();
    ds.Edit();
    ds.FN("BDVALOR").SetAsCurrency(money("1.234,5"));
    ds.FN("BDTAXA").SetAsFloat(2.5);
    ds.FN("BDDATA").SetAsDate(QDate(2024, 3, 9));
    ds.FN("BDATIVO").SetAsBoolean(false);
    ds.FN("BDNOME").SetAsString(QStringLiteral("42"));
    ds.Post();

    // AsString gives a neutral form with a decimal point and ISO dates, while DisplayText gives
    // the Brazilian form for the screen.
    struct Case {
        const char *field;
        QString asString;
        QString display;
    };
    const Case cases[] = {
        {"BDCODIGO", QStringLiteral("10"), QStringLiteral("10")},
        {"BDVALOR", QStringLiteral("1234.50"), QStringLiteral("1.234,50")},
        {"BDTAXA", QStringLiteral("2.5"), QStringLiteral("2,5")},
        {"BDDATA", QStringLiteral("2024-03-09"), QStringLiteral("09/03/2024")},
        {"BDATIVO", QStringLiteral("FALSE"), QStringLiteral("Não")},
        {"BDNOME", QStringLiteral("42"), QStringLiteral("42")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ds.FN(c.field).AsString(), c.asString) << c.field;
        EXPECT_EQ(ds.FN(c.field).DisplayText(), c.display) << c.field;
    }
    EXPECT_EQ(ds.FN("BDVALOR").AsInteger(), 1235);            // rounds half away from zero
    EXPECT_DOUBLE_EQ(ds.FN("BDVALOR").AsFloat(), 1234.5);
    // Also half away from zero: 2.5 becomes 3, where rounding half to even would give 2.
    EXPECT_EQ(ds.FN("BDTAXA").AsInteger(), 3);
    EXPECT_EQ(ds.FN("BDCODIGO").AsCurrency(), Currency(10));
    EXPECT_EQ(ds.FN("BDNOME").AsInteger(), 42);
    EXPECT_EQ(ds.FN("BDDATA").AsDateTime(), QDateTime(QDate(2024, 3, 9), QTime(0, 0)));
    EXPECT_EQ(ds.FN("BDVALOR").AsVariant().value<Currency>(), money("1234,5"));

    // Four places show when the value needs them; zero decimals still show two.
    ds.Edit();
    // Raw 1234 is 0.1234, so all four places are needed.
    ds.FN("BDVALOR").SetAsCurrency(Currency::fromRaw(1234));
    EXPECT_EQ(ds.FN("BDVALOR").AsString(), QStringLiteral("0.1234"));
    ds.FN("BDVALOR").SetAsCurrency(Currency(-7));
    EXPECT_EQ(ds.FN("BDVALOR").AsString(), QStringLiteral("-7.00"));
    ds.FN("BDNOME").SetAsString(QStringLiteral("abc"));
    expectError([&] { ds.FN("BDNOME").AsInteger(); }, {"'BDNOME'", "\"abc\"", "inteiro"});
    expectError([&] { ds.FN("BDDATA").AsFloat(); }, {"'BDDATA'"});
    ds.FN("BDNOME").Clear();
    EXPECT_TRUE(ds.FN("BDNOME").IsNull());
    ds.Cancel();
}

TEST_F(CursorTest, FieldsAddedAtRunTimeAreNullInEveryRow)
{
    ds.SetRecNo(2);
    ds.AddFieldDef(QStringLiteral("BDHISTORICO"), FieldType::Memo);
    EXPECT_EQ(ds.FieldCount(), 7);
    EXPECT_EQ(ds.FN("BDCODIGO").AsInteger(), 20); // cursor and values untouched
    EXPECT_EQ(ds.FN("BDNOME").AsString(), QStringLiteral("Bancos"));
    // The lower-case name shows that fields added late join the same case-insensitive lookup.
    for (ds.First(); !ds.EOF(); ds.Next())
        EXPECT_TRUE(ds.FN("bdhistorico").IsNull());
    ds.First();
    ds.Edit();
    ds.FN("BDHISTORICO").SetAsString(QStringLiteral("texto longo"));
    ds.Post();
    EXPECT_EQ(ds.FN("BDHISTORICO").AsString(), QStringLiteral("texto longo"));
    // Writing the new field leaves the row's older values alone.
    EXPECT_EQ(ds.FN("BDVALOR").AsCurrency(), money("100,00"));
}

TEST_F(CursorTest, LocateLookupAndBookmarks)
{
    // The third argument ignores case and the fourth accepts a leading part of the text; both are
    // off by default.
    EXPECT_TRUE(ds.Locate(QStringLiteral("bdnome"), QStringLiteral("bancos"), true));
    EXPECT_EQ(ds.FN("BDCODIGO").AsInteger(), 20);
    EXPECT_FALSE(ds.Locate(QStringLiteral("BDNOME"), QStringLiteral("bancos")));
    EXPECT_EQ(ds.FN("BDCODIGO").AsInteger(), 20); // unmoved

    EXPECT_TRUE(ds.Locate(QStringLiteral("BDNOME"), QStringLiteral("Cli"), false, true));
    EXPECT_EQ(ds.FN("BDCODIGO").AsInteger(), 30);
    // Names split at semicolons pair with the list by position, and "100" is converted to currency
    // before it is compared with 100,00.
    EXPECT_TRUE(ds.Locate(QStringLiteral("BDCODIGO;BDVALOR"), QVariantList{10, QStringLiteral("100")}));
    EXPECT_EQ(ds.GetRecNo(), 1);
    EXPECT_TRUE(ds.Locate(QStringLiteral("BDVALOR"), QVariant())); // null matches null
    EXPECT_EQ(ds.FN("BDCODIGO").AsInteger(), 30);
    // A key value that cannot be converted, or an unknown field, raises; false is kept for "no
    // such row".
    EXPECT_THROW(ds.Locate(QStringLiteral("BDCODIGO"), QStringLiteral("abc")), EDataSet);
    EXPECT_THROW(ds.Locate(QStringLiteral("BDNADA"), 1), EDataSet);

    ds.First();
    // Lookup returns the value from the matching row and leaves the cursor at record 1; with no
    // match the QVariant is invalid.
    EXPECT_EQ(ds.Lookup(QStringLiteral("BDCODIGO"), {20}, QStringLiteral("BDNOME")).toString(), QStringLiteral("Bancos"));
    EXPECT_EQ(ds.GetRecNo(), 1);
    EXPECT_FALSE(ds.Lookup(QStringLiteral("BDCODIGO"), {21}, QStringLiteral("BDNOME")).isValid());

    ds.SetRecNo(3);
    const auto mark = ds.GetBookmark();
    ds.SetIndexFieldNames(QStringLiteral("BDNOME")); // Bancos, Caixa, Clientes
    ds.First();
    // Clientes is record 3 in both orders, so First moves away beforehand to show that the
    // bookmark really brings the cursor back.
    ASSERT_TRUE(ds.GotoBookmark(mark));
    EXPECT_EQ(ds.FN("BDCODIGO").AsInteger(), 30);
    EXPECT_EQ(ds.GetRecNo(), 3);
    ds.Delete();
    EXPECT_FALSE(ds.BookmarkValid(mark));
}

TEST_F(CursorTest, AppendRecordSetsByPositionAndCancelsOnABadValue)
{
    ds.AppendRecord({40, QStringLiteral("Fornecedores"), QStringLiteral("9,99")});
    EXPECT_EQ(ds.FN("BDVALOR").AsCurrency(), money("9,99"));
    // The bad value fails while the row is being filled, and AppendRecord cancels it, so no
    // half-filled insert stays pending.
    EXPECT_THROW(ds.AppendRecord({QStringLiteral("x")}), EDataSet);
    EXPECT_EQ(ds.State(), dsBrowse);
    EXPECT_THROW(ds.AppendRecord({QVariant(), QStringLiteral("sem código")}), EDataSet); // required
    // Three fixture rows plus Fornecedores; neither refused record left a row behind.
    EXPECT_EQ(ds.RecordCount(), 4);
}

TEST_F(CursorTest, CloseDropsRowsAndOpenStartsEmpty)
{
    ds.Close();
    EXPECT_EQ(ds.State(), dsInactive);
    EXPECT_EQ(ds.RecordCount(), 0);
    // Close drops the rows but keeps the definitions, so Open needs no new AddFieldDef calls.
    EXPECT_EQ(ds.FieldCount(), 6);
    ds.Open();
    EXPECT_TRUE(ds.IsEmpty());
    EXPECT_EQ(ds.ChangeCount(), 0);
}
