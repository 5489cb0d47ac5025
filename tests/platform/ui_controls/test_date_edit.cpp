// The date edit: conversions of each kind, typing shortcuts, impossible
// dates, and the final date of a range.

#include "ControlsFixture.h"

#include "platform/ui/TEdit_Date_Padrao_QZM.h"

using namespace zorv;
using namespace zorv::testing;

namespace {

// Pins the date that the edit takes as today to 15 March 2024, so that shortcuts have one right
// answer whatever day the tests run. The date is set through a static method, not on one edit, so
// TearDown hands back a null date to keep the pinned one from reaching later tests.
class DateEdit : public ::testing::Test {
protected:
    void SetUp() override { TEdit_Date_Padrao_QZM::SetHoje(QDate(2024, 3, 15)); }
    void TearDown() override { TEdit_Date_Padrao_QZM::SetHoje(QDate()); }
};

// One row of the table: the edit's kind, the keys typed and what each getter must then return. A
// row with a null date expects 0 and empty strings from the others. anoMes is year * 100 + month,
// so December 2023 is 202312.
struct Conversao {
    TTipoData tipo;
    bool final;
    const char *typed;
    QDate data;            // null: no date
    int anoMes;
    const char *americano;
    const char *mesAno;
};

TEST_F(DateEdit, ConvertsWhatIsTyped)
{
    // Missing parts come from the pinned today, 15/03/2024: "7" takes its month and year, "0702"
    // only its year. A two-digit year can fall in either century: 24 gives 2024 and 99 gives 1999.
    const Conversao cases[] = {
        {tdData, false, "31122023", QDate(2023, 12, 31), 202312, "12/31/2023", "12/2023"},
        {tdData, false, "29022024", QDate(2024, 2, 29), 202402, "02/29/2024", "02/2024"},
        {tdData, false, "29022023", QDate(), 0, "", ""},          // not a leap year
        {tdData, false, "31042024", QDate(), 0, "", ""},          // April has 30 days
        {tdData, false, "00012024", QDate(), 0, "", ""},
        {tdData, false, "01132024", QDate(), 0, "", ""},
        {tdData, false, "", QDate(), 0, "", ""},
        // shortcuts: the day alone, day and month, a two-digit year
        {tdData, false, "7", QDate(2024, 3, 7), 202403, "03/07/2024", "03/2024"},
        {tdData, false, "0702", QDate(2024, 2, 7), 202402, "02/07/2024", "02/2024"},
        {tdData, false, "070224", QDate(2024, 2, 7), 202402, "02/07/2024", "02/2024"},
        {tdData, false, "070299", QDate(1999, 2, 7), 199902, "02/07/1999", "02/1999"},
        {tdData, false, "0702202", QDate(), 0, "", ""},          // three-digit year
        // months: first day, or last day for a final edit
        {tdReferencia, false, "022024", QDate(2024, 2, 1), 202402, "02/01/2024", "02/2024"},
        {tdReferencia, true, "022024", QDate(2024, 2, 29), 202402, "02/29/2024", "02/2024"},
        {tdReferencia, true, "022023", QDate(2023, 2, 28), 202302, "02/28/2023", "02/2023"},
        {tdReferencia, false, "11", QDate(2024, 11, 1), 202411, "11/01/2024", "11/2024"},
        {tdReferencia, false, "132024", QDate(), 0, "", ""},
        // years
        {tdAno, false, "2023", QDate(2023, 1, 1), 202301, "01/01/2023", "01/2023"},
        {tdAno, true, "2023", QDate(2023, 12, 31), 202312, "12/31/2023", "12/2023"},
        {tdAno, false, "23", QDate(2023, 1, 1), 202301, "01/01/2023", "01/2023"},
    };
    for (const Conversao &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " kind " + std::to_string(int(c.tipo)) + (c.final ? " final" : ""));
        TEdit_Date_Padrao_QZM ed(c.tipo);
        ed.SetEditDataFinal(c.final);
        ed.setFocus();
        // Keys go in at the cursor, so it must stand at the start before typing.
        ed.setCursorPosition(0);
        QTest::keyClicks(&ed, QString::fromLatin1(c.typed));
        // The edit is read without being left, so the getters must complete a shortcut themselves:
        // after "7" alone the date is already 07/03/2024.
        EXPECT_EQ(ed.GetData(), c.data);
        EXPECT_EQ(ed.GetData_AnoMesBD(), c.anoMes);
        EXPECT_EQ(ed.GetData_Ano(), c.data.isValid() ? c.data.year() : 0);
        EXPECT_EQ(ed.GetData_Americano(), QString::fromLatin1(c.americano));
        EXPECT_EQ(ed.GetData_MesAno_ComBarra(), QString::fromLatin1(c.mesAno));
        // A blank edit is valid although it holds no date, so a true result does not promise a
        // date. Only typed text that makes no date is refused.
        EXPECT_EQ(ed.ValidaData(), c.data.isValid() || QByteArray(c.typed).isEmpty());
    }
}

TEST_F(DateEdit, SettersAndTheOtherFormats)
{
    TEdit_Date_Padrao_QZM ed;
    // No month has the number 29, so a format that swapped day and month could not pass unnoticed.
    ed.SetData(QDate(2024, 2, 29));
    EXPECT_EQ(ed.text(), QStringLiteral("29/02/2024"));
    EXPECT_EQ(ed.GetData_AnoMesDia(), QStringLiteral("2024-02-29"));
    EXPECT_EQ(ed.GetData_DiaMesAno(false), QStringLiteral("29022024"));
    ed.SetTipoData(tdReferencia);
    EXPECT_EQ(ed.text(), QStringLiteral("02/2024")) << "the kind changes, the date stays";
    // The edit now holds months and is not final, so 202312 becomes the first day, 01/12/2023.
    ed.SetData_AnoMesBD(202312);
    EXPECT_EQ(ed.GetData(), QDate(2023, 12, 1));
    ed.SetData(QDate());
    EXPECT_TRUE(ed.IsBlank());
    EXPECT_EQ(ed.GetData_AnoMesBD(), 0);
}

TEST_F(DateEdit, LeavingCompletesTheDateOrRefusesIt)
{
    ScriptedDialogsGuard dialogs;
    ControlWindow w;
    auto *ed = w.add(new TEdit_Date_Padrao_QZM);
    ASSERT_TRUE(w.show());

    ed->setFocus();
    ed->setCursorPosition(0);
    // On leaving, the lone day takes the pinned month and year, and the text is rewritten in full.
    QTest::keyClicks(ed, QStringLiteral("5"));
    QTest::keyClick(ed, Qt::Key_Return);
    w.settle();
    EXPECT_EQ(ed->text(), QStringLiteral("05/03/2024"));
    EXPECT_TRUE(w.after->hasFocus());

    ed->setFocus();
    // Blanks the edit, so that 05/03/2024 does not mix with the digits typed next.
    ed->SetData(QDate());
    ed->setCursorPosition(0);
    QTest::keyClicks(ed, QStringLiteral("30022024"));
    QTest::keyClick(ed, Qt::Key_Tab);
    w.settle();
    // Comparing the whole list also fails the test if the message is shown twice.
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Data inválida.")});
    EXPECT_TRUE(ed->hasFocus());

    // The message of the refused Tab must go first. The impossible date is still in the edit when
    // Shift+Tab leaves it.
    dialogs->clear();
    QTest::keyClick(ed, Qt::Key_Backtab, Qt::ShiftModifier);
    w.settle();
    EXPECT_TRUE(dialogs->texts().isEmpty()) << "going back never complains";
    EXPECT_TRUE(w.before->hasFocus());
}

TEST_F(DateEdit, PlusAndMinusStepByTheKindsUnit)
{
    TEdit_Date_Padrao_QZM dia;
    dia.SetData(QDate(2024, 2, 28));
    // 2024 is a leap year, so the first step lands on 29/02 and the second on 01/03.
    QTest::keyClick(&dia, Qt::Key_Plus);
    QTest::keyClick(&dia, Qt::Key_Plus);
    EXPECT_EQ(dia.GetData(), QDate(2024, 3, 1));
    QTest::keyClick(&dia, Qt::Key_Minus);
    EXPECT_EQ(dia.GetData(), QDate(2024, 2, 29));

    TEdit_Date_Padrao_QZM mes(tdReferencia);
    mes.SetData(QDate(2024, 1, 1));
    // One month back from 202401 must cross the year to 202312; subtracting 1 from the number
    // would give 202400.
    QTest::keyClick(&mes, Qt::Key_Minus);
    EXPECT_EQ(mes.GetData_AnoMesBD(), 202312);

    TEdit_Date_Padrao_QZM vazio;
    QTest::keyClick(&vazio, Qt::Key_Plus);
    EXPECT_EQ(vazio.GetData(), QDate(2024, 3, 15)) << "a blank edit starts from today";
}

TEST_F(DateEdit, AFinalDateBeforeTheInitialIsRefused)
{
    ScriptedDialogsGuard dialogs;
    ControlWindow w;
    auto *ini = w.add(new TEdit_Date_Padrao_QZM(tdReferencia));
    auto *fin = w.add(new TEdit_Date_Padrao_QZM(tdReferencia));
    // Naming the initial edit is enough to make this one final, with no call to SetEditDataFinal,
    // so its months read as their last day.
    fin->setEditInicial(ini);
    ASSERT_TRUE(w.show());
    EXPECT_TRUE(fin->EditDataFinal());
    ini->SetData_AnoMesBD(202403);

    fin->SetData_AnoMesBD(202403);
    EXPECT_TRUE(fin->ValidaData()) << "the same month: last day after first day";
    EXPECT_EQ(fin->GetData(), QDate(2024, 3, 31));

    fin->setFocus();
    // February reads as 29/02/2024, before the initial 01/03/2024, so Tab is refused and the focus
    // stays.
    fin->SetData_AnoMesBD(202402);
    QTest::keyClick(fin, Qt::Key_Tab);
    w.settle();
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("A data final não pode ser anterior à data inicial.")});
    EXPECT_TRUE(fin->hasFocus());
}

} // namespace
