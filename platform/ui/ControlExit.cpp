/*
 * Watches a control, and optionally its inner editor, through an event filter and reports how the
 * focus came and went. A key press leaves its kind in m_pending; the FocusOut that follows
 * combines it with Qt's focus reason, stores the result and emits leaving, then exited. Enter and
 * the arrows, when enabled, are swallowed and turned by leave() into a synthetic Tab. m_hasFocus
 * makes the control and its editor count as one place, so moves between them report nothing.
 */
#include "platform/ui/ControlExit.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QWidget>

namespace zorv {

bool isForwardExit(TExitKind kind)
{
    return kind == TExitKind::Tab || kind == TExitKind::Enter || kind == TExitKind::Down;
}

bool isBackwardExit(TExitKind kind)
{
    return kind == TExitKind::BackTab || kind == TExitKind::Up;
}

const char *exitKindName(TExitKind kind)
{
    switch (kind) {
    case TExitKind::None: return "nenhuma";
    case TExitKind::Tab: return "tab";
    case TExitKind::BackTab: return "shift+tab";
    case TExitKind::Enter: return "enter";
    case TExitKind::Escape: return "esc";
    case TExitKind::Up: return "seta acima";
    case TExitKind::Down: return "seta abaixo";
    case TExitKind::Mouse: return "mouse";
    case TExitKind::Other: return "outra";
    }
    return "?";
}

ControlExit::ControlExit(QWidget *control, QWidget *extra)
    : QObject(control), m_control(control), m_extra(extra)
{
    // The static makes the registration run once, with the first ControlExit built.
    static const int registered = qRegisterMetaType<zorv::TExitKind>("zorv::TExitKind");
    Q_UNUSED(registered);
    setObjectName(QStringLiteral("ControlExit"));
    control->installEventFilter(this);
    if (extra)
        extra->installEventFilter(this);
}

void ControlExit::setExtra(QWidget *extra)
{
    if (m_extra == extra)
        return;
    // The old editor must lose the filter, or its events would keep arriving here.
    if (m_extra)
        m_extra->removeEventFilter(this);
    m_extra = extra;
    if (extra)
        extra->installEventFilter(this);
}

void ControlExit::leave(bool forward, TExitKind kind)
{
    if (!m_control)
        return;
    // Set before the Tab is sent, because the FocusOut arrives inside sendEvent and would
    // otherwise see a plain Tab.
    m_pending = kind;
    // A synthetic Tab / Backtab lets Qt choose the next control exactly as the
    // key would (focus chain, proxies, tab widgets).
    QWidget *target = m_control->focusProxy() ? m_control->focusProxy() : m_control.data();
    // An inner editor that holds the focus is where a real key would have gone.
    if (m_extra && m_extra->hasFocus())
        target = m_extra;
    QKeyEvent tab(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                  forward ? Qt::NoModifier : Qt::ShiftModifier);
    {
        // While this is set handleKey ignores the key; otherwise it would overwrite the pending
        // Enter, Up or Down with Tab or BackTab.
        QScopedValueRollback<bool> synthetic(m_synthetic, true);
        QApplication::sendEvent(target, &tab);
    }
    // When nothing else can take the focus the control keeps it: forget.
    if (m_control && (m_control->hasFocus() || (m_extra && m_extra->hasFocus())) && m_pending == kind)
        m_pending = TExitKind::None;
}

bool ControlExit::handleKey(QKeyEvent *ke)
{
    const int key = ke->key();
    // Enter and arrows on the numeric keypad carry KeypadModifier; it is dropped so that they pass
    // the "no modifier" tests below.
    const auto mods = ke->modifiers() & ~Qt::KeypadModifier;
    if (m_synthetic)
        return false;
    switch (key) {
    case Qt::Key_Tab:
        // Shift+Tab may arrive as Key_Tab with Shift or as Key_Backtab; both are recorded as
        // BackTab.
        m_pending = (mods & Qt::ShiftModifier) ? TExitKind::BackTab : TExitKind::Tab;
        return false;
    case Qt::Key_Backtab:
        m_pending = TExitKind::BackTab;
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With a modifier, as in Ctrl+Enter, or with MoveOnEnter off, the key goes on to the
        // control and is not remembered.
        if (m_moveOnEnter && mods == Qt::NoModifier) {
            leave(true, TExitKind::Enter);
            return true;
        }
        m_pending = TExitKind::None;
        return false;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // The predicate is asked at the moment of the key, and only for an unmodified arrow; with
        // no predicate the arrow leaves.
        if (m_arrowsLeave && mods == Qt::NoModifier && (!m_arrowsPred || m_arrowsPred(m_control))) {
            const bool down = key == Qt::Key_Down;
            leave(down, down ? TExitKind::Down : TExitKind::Up);
            return true;
        }
        m_pending = TExitKind::None;
        return false;
    case Qt::Key_Escape:
        m_pending = TExitKind::Escape;
        return false;
    // A modifier pressed alone is no new action, so a pending Escape survives it.
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
        return false;
    default:
        // Any other key ends the earlier intention: Escape, then a letter, then a focus change by
        // code gives Other, not Escape.
        m_pending = TExitKind::None;
        return false;
    }
}

bool ControlExit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_control && watched != m_extra)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        return handleKey(static_cast<QKeyEvent *>(event));
    case QEvent::FocusIn: {
        if (m_hasFocus)
            break;   // focus moving between the control and its inner edit
        m_hasFocus = true;
        // A key left over from an earlier stay must not colour the next exit.
        m_pending = TExitKind::None;
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        switch (reason) {
        case Qt::TabFocusReason: m_lastEnter = TExitKind::Tab; break;
        case Qt::BacktabFocusReason: m_lastEnter = TExitKind::BackTab; break;
        case Qt::MouseFocusReason: m_lastEnter = TExitKind::Mouse; break;
        default: m_lastEnter = TExitKind::Other; break;
        }
        emit entered(m_lastEnter);
        break;
    }
    case QEvent::FocusOut: {
        if (!m_hasFocus)
            break;
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // A popup of the control itself (a combo's list, a context menu) or
        // another window taking the focus for a while is not leaving it.
        if (reason == Qt::PopupFocusReason)
            break;
        QWidget *now = QApplication::focusWidget();
        // During FocusOut focusWidget() already names the receiver, so a move into the editor or
        // another child is recognised and m_hasFocus stays true.
        if (now && (now == m_control || now == m_extra || (m_control && m_control->isAncestorOf(now))))
            break;
        // Another window over this one (a message, a lookup) is not leaving
        // the control; its window closing (Escape closed the screen) is.
        // (While a window hides, it is already marked hidden but still visible.)
        if (reason == Qt::ActiveWindowFocusReason && m_control && m_control->window()->isVisible()
            && !m_control->window()->isHidden())
            break;
        // The focus reason is weighed against the pending key. The Down arrow sends a synthetic
        // Tab, so the reason is Tab but the pending Down wins. Escape followed by a click stays
        // Mouse, while Escape followed by setFocus from code becomes Escape.
        TExitKind kind = TExitKind::Other;
        switch (reason) {
        case Qt::TabFocusReason:
            kind = (m_pending == TExitKind::Enter || m_pending == TExitKind::Down) ? m_pending : TExitKind::Tab;
            break;
        case Qt::BacktabFocusReason:
            kind = m_pending == TExitKind::Up ? TExitKind::Up : TExitKind::BackTab;
            break;
        case Qt::MouseFocusReason:
            kind = TExitKind::Mouse;
            break;
        default:
            kind = m_pending == TExitKind::Escape ? TExitKind::Escape : TExitKind::Other;
            break;
        }
        // The state is settled before any signal, so a slot that moves the focus or reads
        // LastExit() finds this exit already recorded.
        m_hasFocus = false;
        m_pending = TExitKind::None;
        m_lastExit = kind;
        m_leaving = kind;
        // A slot of leaving may delete the control and this object with it; after that no member
        // may be touched.
        QPointer<ControlExit> self(this);
        emit leaving(kind);
        if (!self)
            return false;
        m_leaving = TExitKind::None;
        emit exited(kind);
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zorv
