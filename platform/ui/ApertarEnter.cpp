/*
 * Makes a widget behave as if Enter had been pressed in it, by activating its window, focusing it
 * and delivering the key events directly.
 */
#include "platform/ui/ApertarEnter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace zorv {

void ApertarEnter(QWidget *edit)
{
    if (!edit)
        return;
    QPointer<QWidget> alvo = edit;
    QWidget *janela = edit->window();
    janela->activateWindow();
    QApplication::setActiveWindow(janela);
    edit->setFocus(Qt::OtherFocusReason);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    // sendEvent returns after the edit's handlers have run, so alvo may already be null here.
    QApplication::sendEvent(edit, &press);
    // The Enter may close or free the edit's screen.
    if (!alvo)
        return;
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(alvo.data(), &release);
}

} // namespace zorv
