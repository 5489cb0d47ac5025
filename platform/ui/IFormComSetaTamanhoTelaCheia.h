#pragma once
// IFormComSetaTamanhoTelaCheia: a screen that opens filling the host's work
// area (long lists, the ledger on screen). setaTamanhoTelaCheia(form) sizes
// the given form to that area; the usual body is setTamanhoTelaCheia(form).
//
// setTamanhoTelaCheia: a form shown inside the host's main window (a
// sub-window of its work area) takes the whole visible work area; a form
// that is a window of its own takes the available area of its screen.
// Nothing happens to a form that is not shown yet in either way.

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>

namespace zorv {

class IFormComSetaTamanhoTelaCheia {
public:
    virtual ~IFormComSetaTamanhoTelaCheia() = default;
    virtual void setaTamanhoTelaCheia(QWidget *form) = 0;
};

inline void setTamanhoTelaCheia(QWidget *form)
{
    if (!form)
        return;
    for (QWidget *w = form->parentWidget(); w; w = w->parentWidget()) {
        auto *sub = qobject_cast<QMdiSubWindow *>(w);
        if (!sub)
            continue;
        if (QMdiArea *area = sub->mdiArea()) {
            sub->showNormal();
            sub->setGeometry(area->viewport()->rect());
        }
        return;
    }
    if (!form->isWindow())
        return;
    QScreen *tela = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (!tela)
        return;
    // The frame of the window is the window manager's: the client area goes
    // inside the available area.
    const QRect area = tela->availableGeometry();
    const QRect moldura = form->frameGeometry(), cliente = form->geometry();
    const QMargins margens(cliente.left() - moldura.left(), cliente.top() - moldura.top(),
                           moldura.right() - cliente.right(), moldura.bottom() - cliente.bottom());
    form->setGeometry(area.marginsRemoved(margens));
}

} // namespace zorv
