/*
 * Builds a bar of tool buttons that also answer to keyboard shortcuts and can be locked by
 * permission. Each button's hint, key, required permission bits and lock state are stored on the
 * button itself as dynamic properties, which the getters and setters read and write.
 * AplicaPermissoes compares the required bits with the granted ones and locks or unlocks each
 * button, and an event filter keeps a locked button disabled. HandleKey turns a key event into a
 * sequence and clicks the matching button, or reports a refusal through OnRecusa if it is locked.
 */
#include "platform/ui/Toolbar.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace zorv {

namespace {

// Names of the dynamic properties. One that was never set reads as an invalid QVariant, which
// converts to an empty hint, an empty key, 0 bits or "not locked".
const char *const kHint = "zorvHint";
const char *const kKey = "zorvKey";
const char *const kPermissao = "zorvPermissao";
const char *const kBloqueado = "zorvBloqueado";
// The enabled state a locked button goes back to when unlocked.
const char *const kHabilitar = "zorvHabilitar";

} // namespace

Toolbar::Toolbar(QWidget *parent, Qt::Alignment alignment) : QFrame(parent), m_alignment(alignment)
{
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(4, 2, 4, 2);
    m_layout->setSpacing(2);
    // The stretch keeps the buttons together on their side.
    m_layout->addStretch(1);
}

QToolButton *Toolbar::AddButton(const QString &name, const QString &caption, const QString &hint,
                                QStyle::StandardPixmap icon, const QKeySequence &key, bool checkable)
{
    return AddButton(name, caption, hint, style()->standardIcon(icon, nullptr, this), key, checkable);
}

QToolButton *Toolbar::AddButton(const QString &name, const QString &caption, const QString &hint, const QIcon &icon,
                                const QKeySequence &key, bool checkable)
{
    auto *b = new QToolButton(this);
    b->setObjectName(name);
    b->setText(caption);
    b->setIcon(icon);
    b->setIconSize(QSize(24, 24));
    b->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setCheckable(checkable);
    // Clicking a button leaves the focus in the control being edited, so that control gets no
    // focus-out from the click.
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumWidth(64);
    b->setProperty(kHint, hint);
    b->setProperty(kKey, QVariant::fromValue(key));
    // Comes after the text, hint and key are set, because the tooltip is made from all three.
    updateToolTip(b);
    b->installEventFilter(this);
    // On a right-aligned bar, items are appended after the stretch. Otherwise the stretch stays
    // last and items go just before it: with two buttons the count is 3, so the new one enters at
    // index 2.
    if (m_alignment & Qt::AlignRight)
        m_layout->addWidget(b);
    else
        m_layout->insertWidget(m_layout->count() - 1, b);
    return b;
}

QFrame *Toolbar::AddSeparator(const QString &name)
{
    auto *line = new QFrame(this);
    line->setObjectName(name);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    if (m_alignment & Qt::AlignRight)
        m_layout->addWidget(line);
    else
        m_layout->insertWidget(m_layout->count() - 1, line);
    return line;
}

// Does nothing unless both widgets are already in the layout.
void Toolbar::MoveBefore(QWidget *item, QWidget *before)
{
    const int at = m_layout->indexOf(before);
    if (!item || at < 0 || m_layout->indexOf(item) < 0)
        return;
    m_layout->removeWidget(item);
    // The index is looked up again because the removal may have shifted it: moving item 1 before
    // item 3 must insert at 2.
    m_layout->insertWidget(m_layout->indexOf(before), item);
}

QToolButton *Toolbar::Button(const QString &name) const
{
    for (QToolButton *b : Buttons())
        if (b->objectName() == name)
            return b;
    return nullptr;
}

// Direct children only, in child order. MoveBefore changes the layout but not this order, which is
// also the order in which HandleKey looks for a match.
QList<QToolButton *> Toolbar::Buttons() const { return findChildren<QToolButton *>(Qt::FindDirectChildrenOnly); }

void Toolbar::SetHint(QToolButton *button, const QString &hint)
{
    if (!button)
        return;
    button->setProperty(kHint, hint);
    updateToolTip(button);
}

QString Toolbar::Hint(const QToolButton *button) const
{
    return button ? button->property(kHint).toString() : QString();
}

void Toolbar::SetKey(QToolButton *button, const QKeySequence &key)
{
    if (!button)
        return;
    button->setProperty(kKey, QVariant::fromValue(key));
    updateToolTip(button);
}

QKeySequence Toolbar::Key(const QToolButton *button) const
{
    return button ? button->property(kKey).value<QKeySequence>() : QKeySequence();
}

// Only records the bits; the lock changes at the next AplicaPermissoes.
void Toolbar::SetPermissao(QToolButton *button, int bits)
{
    if (button)
        button->setProperty(kPermissao, bits);
}

int Toolbar::Permissao(const QToolButton *button) const
{
    return button ? button->property(kPermissao).toInt() : 0;
}

bool Toolbar::Bloqueado(const QToolButton *button) const
{
    return button && button->property(kBloqueado).toBool();
}

void Toolbar::AplicaPermissoes(int concedidas)
{
    for (QToolButton *b : Buttons()) {
        const int exigidas = Permissao(b);
        // One matching bit is enough: 6 required with 2 granted leaves 2, so the button is free,
        // while 4 required with 3 granted leaves 0 and locks it. A button that requires 0 is not
        // locked.
        bloqueia(b, exigidas != 0 && (exigidas & concedidas) == 0);
    }
}

// Returns early when the state does not change; locking twice would otherwise save the locked
// button's disabled state as the one to restore.
void Toolbar::bloqueia(QToolButton *button, bool bloquear)
{
    if (bloquear == Bloqueado(button))
        return;
    if (bloquear) {
        // isEnabledTo(this) gives the button's own state even while the toolbar or the screen
        // around it is disabled.
        button->setProperty(kHabilitar, button->isEnabledTo(this));
        button->setProperty(kBloqueado, true);
        button->setEnabled(false);
    } else {
        // The lock flag is cleared before enabling; otherwise eventFilter would see a locked
        // button being enabled and disable it again.
        button->setProperty(kBloqueado, false);
        button->setEnabled(button->property(kHabilitar).toBool());
    }
}

bool Toolbar::eventFilter(QObject *watched, QEvent *event)
{
    // A locked button the screen enables goes straight back to disabled;
    // what the screen wanted is kept for when the lock goes.
    if (event->type() == QEvent::EnabledChange) {
        auto *b = qobject_cast<QToolButton *>(watched);
        if (b && Bloqueado(b) && b->isEnabled()) {
            b->setProperty(kHabilitar, true);
            // This raises another EnabledChange, which finds the button disabled and goes no
            // further.
            b->setEnabled(false);
        }
    }
    return QFrame::eventFilter(watched, event);
}

// Joins hint and key, as in "Novo (F2)", using the caption when there is no hint. Without a key
// the hint stands alone, even if empty.
void Toolbar::updateToolTip(QToolButton *button)
{
    const QString hint = Hint(button);
    const QKeySequence key = Key(button);
    if (key.isEmpty())
        button->setToolTip(hint);
    else
        button->setToolTip(QStringLiteral("%1 (%2)").arg(hint.isEmpty() ? button->text() : hint, KeyText(key)));
}

// Normalises a key event so that it can be compared with a button's key. Keypad Enter becomes
// Return and the keypad modifier is dropped, so Ctrl with keypad Enter equals Ctrl+Return. A
// modifier pressed alone gives an empty sequence.
QKeySequence Toolbar::SequenceOf(const QKeyEvent *event)
{
    int key = event->key();
    if (key == Qt::Key_Enter)
        key = Qt::Key_Return;
    if (key == Qt::Key_unknown || key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt
        || key == Qt::Key_Meta)
        return QKeySequence();
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return QKeySequence(QKeyCombination(mods, Qt::Key(key)));
}

// Starts from the portable form, which does not vary with the locale, and spells out the page
// keys: "Ctrl+PgDown" becomes "Ctrl+Page Down".
QString Toolbar::KeyText(const QKeySequence &key)
{
    QString text = key.toString(QKeySequence::PortableText);
    text.replace(QStringLiteral("PgDown"), QStringLiteral("Page Down"));
    text.replace(QStringLiteral("PgUp"), QStringLiteral("Page Up"));
    return text;
}

// Makes a plain Enter act as Tab inside the screen. Push buttons and item views are left out
// because they have their own use for Enter. Returns true only if the focus moved.
bool Toolbar::MoveOnEnter(QWidget *screen, const QKeyEvent *event)
{
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) || mods != Qt::NoModifier)
        return false;
    QWidget *fw = QApplication::focusWidget();
    if (!fw || !screen->isAncestorOf(fw) || qobject_cast<QPushButton *>(fw) || qobject_cast<QAbstractItemView *>(fw))
        return false;
    // focusNextPrevChild is protected; moving from the focused control is what Tab does.
    QWidget *next = fw->nextInFocusChain();
    // The focus chain is circular, so coming back to the starting control means no other one can
    // take the focus.
    while (next && next != fw) {
        if (next->isEnabled() && next->isVisible() && (next->focusPolicy() & Qt::TabFocus) && next->window() == fw->window()) {
            next->setFocus(Qt::TabFocusReason);
            return true;
        }
        next = next->nextInFocusChain();
    }
    return false;
}

// Returns true when the key was used, including when a locked button refused it.
bool Toolbar::HandleKey(QKeyEvent *event)
{
    const QKeySequence seq = SequenceOf(event);
    if (seq.isEmpty())
        return false;
    for (QToolButton *b : Buttons()) {
        if (b->isHidden() || Key(b) != seq)
            continue;
        // Tested before isEnabled because a locked button is also disabled; the other way round
        // the refusal would not be reported.
        if (Bloqueado(b)) {
            event->accept();
            if (OnRecusa)
                OnRecusa(b, Permissao(b));
            return true;
        }
        // A button the screen has disabled does not use up the key, so a later button with the
        // same key can still answer.
        if (!b->isEnabled())
            continue;
        event->accept();
        b->click();
        return true;
    }
    return false;
}

} // namespace zorv
