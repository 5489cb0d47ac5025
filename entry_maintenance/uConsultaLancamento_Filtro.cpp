// The entry query's side of the filter builder: opening it, and telling its
// window apart from the builders of other screens. Kept apart from the entry
// screen's header, whose declarations the builder's header repeats.

#include "entry_maintenance/uConsultaLancamento.h"
#include "entry_maintenance/uConsultaLancamento_Impl.h"

#include "entry_maintenance/uFiltroLancamentos.h"
#include "platform/accounting/TLancamentoMGR.h"

namespace zorv {

void TfrConsultaLancamento::spFiltrarClick()
{
    TfrConsulta_Padrao_QZM::spFiltrarClick();
    getSelectLancamentos_X();   // companies and list settings into the filter
    FFiltroRef = FLancamentoDAO->FFiltroLancamento.FReferencia;
    TEdit_Codigo_Search_QZM *ed = EditEmpresaAcao();
    TfrFiltroLancamentos::Abrir(this, ed, SelecionaFiliais, GetTipoConsulta());
    spFiltroRapido->setEnabled(true);
}

bool TfrConsultaLancamento::filtroDestaTela(QWidget *janela) const
{
    auto *filtro = qobject_cast<TfrFiltroLancamentos *>(janela);
    return filtro && filtro->Dono() == this;
}

} // namespace zorv
