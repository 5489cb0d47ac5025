// How every framework control is left: the direction recorded, where the
// focus goes, and the exit signals, for each key of the keyboard behaviour.

#include "ControlsFixture.h"

#include "platform/ui/ControlExit.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"

#include <QSignalSpy>

#include <functional>

using namespace zorv;
using namespace zorv::testing;

namespace {

// What a factory hands back: one control seen as a widget, as its exit recorder and as the sender
// of OnExit. The test body can then handle all kinds alike without knowing their classes.
struct Made {
    QWidget *widget = nullptr;
    ControlExit *exit = nullptr;
    QObject *signaller = nullptr;   // the control whose OnExit(TExitKind) fires
};

struct ControlKind {
    const char *name;
    std::function<Made(ControlWindow &)> make;
};

// The table holds factories rather than controls because it is built at program start, and a
// QWidget cannot be created before the QApplication exists. Each test makes its own control, so no
// state passes from one to another.
const ControlKind kControls[] = {
    {"texto",
     [](ControlWindow &w) {
         auto *e = w.add(new TEdit_String_Padrao);
         return Made{e, e->Exit(), e};
     }},
    {"codigo",
     [](ControlWindow &w) {
         auto *e = w.add(new TEdit_Codigo_Search_QZM);
         // The edit starts blank, and a blank code is refused by default. Without this the forward
         // exits would show a message and bring the focus back, which is not what is tested here.
         e->SetAceitaRetornoNulo(true);
         return Made{e, e->Exit(), e};
     }},
    {"data",
     [](ControlWindow &w) {
         auto *e = w.add(new TEdit_Date_Padrao_QZM);
         return Made{e, e->Exit(), e};
     }},
    {"numero",
     [](ControlWindow &w) {
         auto *e = w.add(new TEdit_Numerico_Padrao_QZM);
         return Made{e, e->Exit(), e};
     }},
    {"combo",
     [](ControlWindow &w) {
         auto *c = w.add(new TComboBox_Padrao_QZM);
         c->SetItems({QStringLiteral("Débito"), QStringLiteral("Crédito")});
         return Made{c, c->Exit(), c};
     }},
    {"checkbox",
     [](ControlWindow &w) {
         auto *c = w.add(new TCheckBox_Padrao_QZM(QStringLiteral("Ativo")));
         return Made{c, c->Exit(), c};
     }},
};

// Says which neighbour must have the focus afterwards: Next is checked against w.after and
// Previous against w.before.
enum class Goes { Next, Previous, Elsewhere };

struct ExitCase {
    const char *name;
    std::function<void(ControlWindow &, QWidget *)> act;
    TExitKind expected;
    Goes goes;
};

// Shift+Tab is sent as Key_Backtab with the Shift modifier, the form in which Qt delivers it. Both
// Enter keys must be recorded as the same exit, although Qt gives them different key codes.
const ExitCase kExits[] = {
    {"tab", [](ControlWindow &, QWidget *c) { QTest::keyClick(c, Qt::Key_Tab); }, TExitKind::Tab, Goes::Next},
    {"shifttab", [](ControlWindow &, QWidget *c) { QTest::keyClick(c, Qt::Key_Backtab, Qt::ShiftModifier); },
     TExitKind::BackTab, Goes::Previous},
    {"enter", [](ControlWindow &, QWidget *c) { QTest::keyClick(c, Qt::Key_Return); }, TExitKind::Enter, Goes::Next},
    {"keypadenter", [](ControlWindow &, QWidget *c) { QTest::keyClick(c, Qt::Key_Enter, Qt::KeypadModifier); },
     TExitKind::Enter, Goes::Next},
    {"setaabaixo", [](ControlWindow &, QWidget *c) { QTest::keyClick(c, Qt::Key_Down); }, TExitKind::Down, Goes::Next},
    {"setaacima", [](ControlWindow &, QWidget *c) { QTest::keyClick(c, Qt::Key_Up); }, TExitKind::Up,
     Goes::Previous},
    {"esc",
     [](ControlWindow &w, QWidget *c) {
         // Escape is remembered but does not move the focus, so the next line moves it. The
         // expected kind is Escape and not Other, which shows that the key counts for more than
         // the focus reason.
         QTest::keyClick(c, Qt::Key_Escape);
         w.after->setFocus(Qt::OtherFocusReason);
     },
     TExitKind::Escape, Goes::Next},
    {"mouse", [](ControlWindow &w, QWidget *) { QTest::mouseClick(w.after, Qt::LeftButton); }, TExitKind::Mouse,
     Goes::Next},
    {"codigo", [](ControlWindow &w, QWidget *) { w.before->setFocus(Qt::OtherFocusReason); }, TExitKind::Other,
     Goes::Previous},
};

// The two integers are indexes into kControls and kExits, so a new row in either table is tested
// against the whole of the other.
class ExitDirection : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(ExitDirection, RecordsHowTheControlWasLeftAndMovesTheFocus)
{
    const ControlKind &kind = kControls[std::get<0>(GetParam())];
    const ExitCase &ex = kExits[std::get<1>(GetParam())];
    ScriptedDialogsGuard dialogs;
    ControlWindow w;
    const Made m = kind.make(w);
    ASSERT_TRUE(w.show());
    m.widget->setFocus(Qt::OtherFocusReason);
    // In a control made of several widgets the focus may sit in a child, so an ancestor of the
    // focused widget is accepted too.
    ASSERT_TRUE(m.widget->hasFocus() || m.widget->isAncestorOf(QApplication::focusWidget()));
    // The signaller is known only as a QObject, so the signal is named by text. The argument type
    // must be written with its namespace exactly as declared, because a mismatch shows up only at
    // run time.
    QSignalSpy exits(m.signaller, SIGNAL(OnExit(zorv::TExitKind)));

    ex.act(w, m.widget);
    w.settle();

    EXPECT_EQ(m.exit->LastExit(), ex.expected) << exitKindName(m.exit->LastExit());
    // Up and Shift+Tab both count as leaving upwards, while the recorded kind still tells them
    // apart.
    EXPECT_EQ(m.exit->GetExitAcima(), ex.expected == TExitKind::BackTab || ex.expected == TExitKind::Up);
    EXPECT_EQ(m.exit->GetExitEscape(), ex.expected == TExitKind::Escape);
    ASSERT_EQ(exits.count(), 1);
    EXPECT_EQ(exits.at(0).at(0).value<TExitKind>(), ex.expected);
    QWidget *target = ex.goes == Goes::Next ? static_cast<QWidget *>(w.after) : w.before;
    EXPECT_TRUE(target->hasFocus()) << "focus on " << qPrintable(QApplication::focusWidget()
                                                                    ? QApplication::focusWidget()->objectName()
                                                                    : QStringLiteral("nada"));
    EXPECT_TRUE(dialogs->texts().isEmpty()) << qPrintable(dialogs->texts().join(QLatin1Char('|')));
}

// Six controls and nine exits make 54 tests. Their names join both tables, as in texto_tab, so the
// names within a table must be unique and free of spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Controles, ExitDirection,
                         ::testing::Combine(::testing::Range(0, int(std::size(kControls))),
                                            ::testing::Range(0, int(std::size(kExits)))),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>> &info) {
                             return std::string(kControls[std::get<0>(info.param)].name) + "_"
                                 + kExits[std::get<1>(info.param)].name;
                         });

TEST(ControlExitBehaviour, EnteringIsReportedWithItsDirection)
{
    ControlWindow w;
    auto *e = w.add(new TEdit_String_Padrao);
    ASSERT_TRUE(w.show());
    QSignalSpy enters(e, &TEdit_String_Padrao::OnEnter);

    w.before->setFocus();
    QTest::keyClick(w.before, Qt::Key_Tab);
    EXPECT_EQ(e->Exit()->LastEnter(), TExitKind::Tab);
    QTest::keyClick(e, Qt::Key_Tab);
    QTest::keyClick(w.after, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(e->Exit()->LastEnter(), TExitKind::BackTab);
    // The focus has to leave the edit first, since a click on a control that already has it is no
    // new entry. The three entries counted are Tab, Shift+Tab and the mouse.
    QTest::mouseClick(w.after, Qt::LeftButton);
    QTest::mouseClick(e, Qt::LeftButton);
    EXPECT_EQ(e->Exit()->LastEnter(), TExitKind::Mouse);
    EXPECT_EQ(enters.count(), 3);
}

TEST(ControlExitBehaviour, EscapeReachesTheScreenAndAnotherWindowIsNotAnExit)
{
    ControlWindow w;
    auto *e = w.add(new TEdit_String_Padrao);
    int escapesSeen = 0;
    struct Watch : QObject {
        int *count;
        explicit Watch(int *c) : count(c) {}
        // The filter only counts and returns false, so the window still handles the key as usual.
        bool eventFilter(QObject *, QEvent *ev) override
        {
            if (ev->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(ev)->key() == Qt::Key_Escape)
                ++*count;
            return false;
        }
    } watch(&escapesSeen);
    // The filter watches the window and not the edit, so it sees Escape only if the edit lets the
    // key pass up to its parent.
    w.window->installEventFilter(&watch);
    ASSERT_TRUE(w.show());
    e->setFocus();
    QSignalSpy exits(e, &TEdit_String_Padrao::OnExit);

    QTest::keyClick(e, Qt::Key_Escape);
    EXPECT_EQ(escapesSeen, 1) << "the screen's key handler must see Escape (it closes the screen)";
    EXPECT_TRUE(e->hasFocus());
    EXPECT_TRUE(e->Exit()->TeclouEsc());

    // A message box or another window taking the focus for a while is not
    // leaving the control.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QApplication::setActiveWindow(w.window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.window.get()));
    // Losing the focus to another window sends no OnExit, and the edit has it again once its own
    // window is active.
    EXPECT_EQ(exits.count(), 0);
    EXPECT_TRUE(e->hasFocus());

    // Escape that closes the screen is the Escape exit.
    QTest::keyClick(e, Qt::Key_Escape);
    // Closing the window takes the focus away for good, and this is the first exit counted since
    // the spy was created.
    w.window->close();
    w.settle();
    ASSERT_EQ(exits.count(), 1);
    EXPECT_TRUE(e->GetExitEscape());
}

TEST(ControlExitBehaviour, MultiLineAndListControlsKeepTheirOwnKeys)
{
    ControlWindow w;
    auto *memo = w.add(new TEdit_Memo_Complemento_QZM);
    ASSERT_TRUE(w.show());
    memo->setFocus();
    QTest::keyClicks(memo, QStringLiteral("linha 1"));
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("linha 2"));
    // The cursor is on the second line, so Up moves it inside the text. In a single-line edit the
    // same key would leave the control.
    QTest::keyClick(memo, Qt::Key_Up);
    EXPECT_TRUE(memo->hasFocus()) << "Enter and arrows edit the memo";
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("linha 1\nlinha 2"));
    QTest::keyClick(memo, Qt::Key_Tab);
    // Tab is not inserted as text here, so the memo can still be left with the keyboard.
    EXPECT_TRUE(w.after->hasFocus()) << "Tab leaves the memo";
    EXPECT_EQ(memo->Exit()->LastExit(), TExitKind::Tab);
}

} // namespace
