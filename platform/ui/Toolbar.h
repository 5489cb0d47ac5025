#pragma once
// The toolbar of the base screens: a row of speed buttons, each a
// QToolButton whose objectName is its member name (spOK, spExcluir, ...),
// with a caption under an icon of the standard style, a hint and,
// optionally, a key.
//
// Buttons never take the focus: clicking one leaves the focus in the control
// the user was typing in, as the field container and the exit events of the
// controls expect. Hiding or disabling a button is done on the button itself.
//
// Keys. The key of a button is shown in its hint ("Gravar (Page Down)") and
// acted on by HandleKey, which a screen calls from its FormKeyDown. Keys reach
// the screen only when the focused control did not use them, so a text field
// keeps its own editing keys (Ctrl+Del erases a word there) and a control
// that handles a key itself wins over the toolbar. HandleKey clicks the
// button only while it is enabled and not hidden.
//
// Permissions. A button may need the user's permission on the screen
// (SetPermissao: the TPermissao bits of TControleUsuario, one of which
// suffices). AplicaPermissoes, given the bits the user holds, locks every
// button that needs what the user lacks: it is disabled and stays disabled
// whatever the screen does later (an enable is undone at once), and its key
// is refused through OnRecusa instead of clicking it. A later
// AplicaPermissoes that grants the bits unlocks it, back to the state it
// had when locked or was last enabled to. The base screens call it once
// their FormCreate has run (TfrSimples_QZM::AplicaPermissoes).

#include <QFrame>
#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStyle>

#include <functional>

class QHBoxLayout;
class QKeyEvent;
class QToolButton;

namespace zorv {

class Toolbar : public QFrame {
    Q_OBJECT
public:
    // Buttons line up from the left (the base screens) or from the right
    // (dialogs, whose buttons sit at the bottom right).
    explicit Toolbar(QWidget *parent = nullptr, Qt::Alignment alignment = Qt::AlignLeft);

    // Adds a button after the last one. name: the objectName (the member
    // name); caption: the text under the icon; hint: the tooltip, to which
    // the key is added. A checkable button is a toggle that stays down.
    QToolButton *AddButton(const QString &name, const QString &caption, const QString &hint,
                           QStyle::StandardPixmap icon, const QKeySequence &key = QKeySequence(),
                           bool checkable = false);
    QToolButton *AddButton(const QString &name, const QString &caption, const QString &hint,
                           const QIcon &icon = QIcon(), const QKeySequence &key = QKeySequence(),
                           bool checkable = false);
    // A thin vertical line between groups of buttons.
    QFrame *AddSeparator(const QString &name = QString());
    // Puts a button (or separator) of this toolbar just before another, so
    // that a screen's own buttons can go before the base's closing ones.
    void MoveBefore(QWidget *item, QWidget *before);

    // The button of that objectName, or null.
    QToolButton *Button(const QString &name) const;
    QList<QToolButton *> Buttons() const;

    // The hint without the key; the tooltip shows both.
    void SetHint(QToolButton *button, const QString &hint);
    QString Hint(const QToolButton *button) const;
    void SetKey(QToolButton *button, const QKeySequence &key);
    QKeySequence Key(const QToolButton *button) const;

    // Clicks the enabled, not hidden button bound to the key of event and
    // accepts the event; false when no button takes it.
    bool HandleKey(QKeyEvent *event);

    // The permission bits a button needs (0: none, the default).
    void SetPermissao(QToolButton *button, int bits);
    int Permissao(const QToolButton *button) const;
    // Locks the buttons whose bits are not among concedidas, unlocks the others.
    void AplicaPermissoes(int concedidas);
    // Whether a button is locked for want of permission.
    bool Bloqueado(const QToolButton *button) const;
    // Called when a key bound to a locked button is pressed, with the button
    // and the bits it needs (the screen tells the user why nothing happens).
    std::function<void(QToolButton *button, int bits)> OnRecusa;

    // The key sequence of a key press (keypad Enter reads as Return).
    static QKeySequence SequenceOf(const QKeyEvent *event);
    // The key as the hints show it: "Page Down", "Esc", "Ctrl+Del", "F9".
    static QString KeyText(const QKeySequence &key);

    // Enter (or keypad Enter) without modifiers moves the focus from the
    // control of screen that has it to the next one, as Tab does; push
    // buttons and grids keep Enter. True when it moved.
    static bool MoveOnEnter(QWidget *screen, const QKeyEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateToolTip(QToolButton *button);
    void bloqueia(QToolButton *button, bool bloquear);

    QHBoxLayout *m_layout = nullptr;
    Qt::Alignment m_alignment;
};

} // namespace zorv
