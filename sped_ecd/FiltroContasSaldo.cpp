/*
 * Builds the two-option balance filter menu, hands it to a tool button and returns its pointers,
 * so the caller can connect the actions or read which one is checked.
 */
#include "sped_ecd/FiltroContasSaldo.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QToolButton>

namespace zorv {

MenuFiltroContasSaldo MontaMenuFiltroContasSaldo(QWidget *dono, QToolButton *botao)
{
    MenuFiltroContasSaldo f;
    f.menu = new QMenu(dono);
    f.menu->setObjectName(QStringLiteral("pmFiltroContas"));
    f.grupo = new QActionGroup(dono);
    // The optional policy lets a second click uncheck the active option, which plain exclusivity
    // would refuse.
    f.grupo->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    f.comSaldo = f.menu->addAction(QStringLiteral("Mostrar contas com saldo"));
    f.comSaldo->setObjectName(QStringLiteral("ComSaldo"));
    f.semSaldo = f.menu->addAction(QStringLiteral("Mostrar contas sem saldo"));
    f.semSaldo->setObjectName(QStringLiteral("SemSaldo"));
    for (QAction *a : {f.comSaldo, f.semSaldo}) {
        a->setCheckable(true);
        f.grupo->addAction(a);
    }
    botao->setMenu(f.menu);
    botao->setPopupMode(QToolButton::InstantPopup);
    return f;
}

} // namespace zorv
