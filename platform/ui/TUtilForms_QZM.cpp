/*
 * Finds the visible screens by walking the application's top-level widgets and the MDI areas
 * inside them, and looks one up by its unqualified class name.
 */
#include "platform/ui/TUtilForms_QZM.h"

#include "platform/ui/TfrSimples_QZM.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace zorv {

QList<TfrSimples_QZM *> TUtilForms_QZM::ChildrenForms()
{
    QList<TfrSimples_QZM *> telas;
    auto acrescenta = [&telas](QWidget *w) {
        auto *tela = qobject_cast<TfrSimples_QZM *>(w);
        // The contains test keeps a screen reached by two routes from being listed twice; a null
        // widget fails the cast and is skipped.
        if (tela && tela->isVisible() && !telas.contains(tela))
            telas << tela;
    };
    for (QWidget *janela : QApplication::topLevelWidgets()) {
        acrescenta(janela);
        for (QMdiArea *area : janela->findChildren<QMdiArea *>())
            for (QMdiSubWindow *sub : area->subWindowList(QMdiArea::CreationOrder))
                acrescenta(sub->widget());
    }
    return telas;
}

TfrSimples_QZM *TUtilForms_QZM::FindChildForm(const QString &className)
{
    for (TfrSimples_QZM *tela : ChildrenForms())
        if (NomeClasse(tela) == className)
            return tela;
    return nullptr;
}

QString TUtilForms_QZM::NomeClasse(const QWidget *screen)
{
    if (!screen)
        return QString();
    const QString nome = QString::fromLatin1(screen->metaObject()->className());
    // fim + 2 steps over the two colons: "zorv::TfrRelBalancete" gives "TfrRelBalancete".
    const qsizetype fim = nome.lastIndexOf(QLatin1String("::"));
    return fim < 0 ? nome : nome.mid(fim + 2);
}

} // namespace zorv
