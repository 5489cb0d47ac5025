#pragma once
// The "Filtro" menu of the grids that list accounts beside their balances:
// "Mostrar contas com saldo" and "Mostrar contas sem saldo", at most one of
// them checked (none: every account).

class QAction;
class QActionGroup;
class QMenu;
class QToolButton;
class QWidget;

namespace zorv {

struct MenuFiltroContasSaldo {
    QMenu *menu = nullptr;
    QActionGroup *grupo = nullptr;
    QAction *comSaldo = nullptr;
    QAction *semSaldo = nullptr;
};

// Builds the menu, owned by `dono`, and opens it from `botao` at once.
MenuFiltroContasSaldo MontaMenuFiltroContasSaldo(QWidget *dono, QToolButton *botao);

} // namespace zorv
