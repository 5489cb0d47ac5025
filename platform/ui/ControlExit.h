#pragma once
// ControlExit: how a framework control was entered and left.
//
// Every edit control of the framework installs one ControlExit on itself
// (it is a child QObject of the control and an event filter on it). It gives
// the keyboard behaviour an accountant expects of the desktop product and
// records the direction of every exit, so that screens can tell a user going
// on (Tab, Enter, down arrow) from one going back (Shift+Tab, up arrow) or
// giving up (Escape):
//
//   key / action          exit kind       effect
//   Tab                   Tab             Qt moves the focus on
//   Shift+Tab (Backtab)   BackTab         Qt moves the focus back
//   Enter / Return        Enter           moves on like Tab (MoveOnEnter)
//   down arrow            Down            moves on (ArrowsLeave)
//   up arrow              Up              moves back (ArrowsLeave)
//   Escape, then leaving  Escape          the key itself is passed on to the
//                                         screen (which may close); whatever
//                                         takes the focus afterwards (other
//                                         than Tab or a click) is an Escape exit
//   mouse click elsewhere Mouse
//   anything else         Other           (setFocus by code, the window closing)
//
// Another window coming over the control's own (a message, a lookup list)
// is not leaving it: no exit is reported, and none when the focus returns.
//
// Order of events on leaving: the control's own focus-out work runs first
// (for a code-search edit: the look-up of the code and its message), then
// exited(kind). entered(kind) is emitted when the focus arrives, with the
// reason: Tab, BackTab, Mouse or Other.
//
// Arrows are left alone in multi-line edits, in an open combo popup and
// where the control needs them (spin boxes keep up/down): the owning
// control chooses with setArrowsLeave.

#include <QObject>
#include <QPointer>

class QWidget;
class QKeyEvent;

namespace zorv {

enum class TExitKind { None, Tab, BackTab, Enter, Escape, Up, Down, Mouse, Other };

// Forwards: Tab, Enter, Down. Backwards ("acima"): BackTab, Up.
bool isForwardExit(TExitKind kind);
bool isBackwardExit(TExitKind kind);
// A short Portuguese name of the kind, for logs and test output.
const char *exitKindName(TExitKind kind);

class ControlExit : public QObject {
    Q_OBJECT
public:
    // Installs itself on control (and on extra, e.g. the line edit inside an
    // editable combo). Owned by control.
    explicit ControlExit(QWidget *control, QWidget *extra = nullptr);

    QWidget *control() const { return m_control; }
    // Also watches extra (an inner editor created later, e.g. the line edit
    // of a combo made editable).
    void setExtra(QWidget *extra);

    void setMoveOnEnter(bool on) { m_moveOnEnter = on; }
    bool moveOnEnter() const { return m_moveOnEnter; }
    void setArrowsLeave(bool on) { m_arrowsLeave = on; }
    bool arrowsLeave() const { return m_arrowsLeave; }
    // Called by the control to ask whether the arrows leave right now (e.g.
    // a combo only when its popup is closed). Default: always.
    void setArrowsLeaveWhen(bool (*pred)(QWidget *)) { m_arrowsPred = pred; }

    // The last time the control was left / entered (None before the first).
    TExitKind LastExit() const { return m_lastExit; }
    TExitKind LastEnter() const { return m_lastEnter; }
    // Left backwards: Shift+Tab or the up arrow.
    bool GetExitAcima() const { return isBackwardExit(m_lastExit); }
    bool GetExitEscape() const { return m_lastExit == TExitKind::Escape; }
    bool GetExitAbaixo() const { return isForwardExit(m_lastExit); }
    // The last key pressed in the control (while it has or had the focus) was
    // Escape / the up arrow.
    bool TeclouEsc() const { return m_pending == TExitKind::Escape || m_lastExit == TExitKind::Escape; }
    bool TeclouSetaParaCima() const { return m_lastExit == TExitKind::Up; }

    // The kind of exit that is happening now, for the control's own
    // focus-out code that runs before exited() (None outside a focus-out).
    TExitKind Leaving() const { return m_leaving; }

    // Moves the focus to the next / previous control as Tab / Shift+Tab
    // would, recording the exit as kind.
    void leave(bool forward, TExitKind kind);
    // Forgets the pending key (a control that handled it itself).
    void clearPending() { m_pending = TExitKind::None; }

signals:
    void entered(zorv::TExitKind how);
    // The control is losing the focus: its own focus-out work connects here
    // (direct connection; Leaving() gives the kind too).
    void leaving(zorv::TExitKind how);
    // Then, after that work.
    void exited(zorv::TExitKind how);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool handleKey(QKeyEvent *ke);

    QPointer<QWidget> m_control;
    QPointer<QWidget> m_extra;
    bool m_moveOnEnter = true;
    bool m_arrowsLeave = true;
    bool (*m_arrowsPred)(QWidget *) = nullptr;
    TExitKind m_pending = TExitKind::None;   // key seen, focus not yet gone
    TExitKind m_leaving = TExitKind::None;
    TExitKind m_lastExit = TExitKind::None;
    TExitKind m_lastEnter = TExitKind::None;
    bool m_hasFocus = false;
    bool m_synthetic = false;
};

} // namespace zorv

// Q_DECLARE_METATYPE for queued connections and QSignalSpy.
#include <QMetaType>
Q_DECLARE_METATYPE(zorv::TExitKind)
