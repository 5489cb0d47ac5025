#pragma once
// TfrListaSelecaoPadrao: the pick list of a collection of companies (an
// economic group's, say), each offered with its tick. The user changes the
// ticks and confirms; the list is never changed in place, so cancelling
// leaves the opener's collection as it was.
//
//     auto *l = new TfrListaSelecaoPadrao(this, "Lista de Empresas", FListaDadosEmpresas);
//     l->Executa([this](TfrLista_Selecao_Padrao_QZM &s) {
//         if (s.ModalResult() == mrOk)
//             FListaDadosEmpresas = static_cast<TfrListaSelecaoPadrao &>(s).Escolhidas();
//     });

#include "platform/accounting/TZORV_BASE_TGRPECOMGR.h"
#include "platform/ui/TfrLista_Selecao_Padrao_QZM.h"

namespace zorv {

class TfrListaSelecaoPadrao : public TfrLista_Selecao_Padrao_QZM {
    Q_OBJECT
public:
    TfrListaSelecaoPadrao(QWidget *owner, const QString &caption, const TListaDadosEmpresas &oferecidas);

    // The offered companies, in their order, with the ticks shown now.
    TListaDadosEmpresas Escolhidas() const;

private:
    TListaDadosEmpresas FOferecidas;
};

} // namespace zorv
