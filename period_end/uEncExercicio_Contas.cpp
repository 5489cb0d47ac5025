#include "period_end/uEncExercicio.h"

#include "period_end/ZORV_EMPRESAS_TENCEXE_PREPDBMGR.h"
#include "period_end/ZORV_EMPRESAS_TENCEXE_PREP_PPLTDBMGR.h"
#include "period_end/ZORV_TENCEXE_CONTASDBMGR.h"
#include "platform/accounting/TEncExercicioMGR.h"
#include "platform/db/TSQLMGR.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"

#include <QCheckBox>

#include <memory>

namespace zorv {

// The accounts the closing offers for the company; the list is rebuilt only
// when the first account or the number of accounts changed, so the ticks
// survive a company search that changes nothing.
void TfrEncExercicio::carregaContasOferecidas()
{
    const int empresa = GetEmpresa();
    if (empresa <= 0) {
        lvLista->Limpar();
        return;
    }
    QObject dono;
    TEncExercicioMGR *mgr = TEncExercicioMGR::CreateMgr(&dono);
    TSQLMGR *contas =
        mgr->getContasPlanoContasZeramento(&dono, empresa, hostGlobals().WP_REFERENCIA, ckTodasContas->isChecked());
    if (!contas || !contas->Active()) {
        lvLista->Limpar();
        return;
    }
    if (lvLista->PrecisaRecarregar(contas->DataSet()))
        lvLista->Carregar(contas->DataSet());
    lvLista->Repintar();
}

// Whether the company's online plan has a complete closing preparation
// (ordinary or political parties) for the periodicity (1 annual, 2
// quarterly, 3 monthly).
bool TfrEncExercicio::temPreparacaoCompleta(bool partidosPoliticos, int periodicidade)
{
    const int plano = PlanoOnline();
    if (plano <= 0)
        return false;
    return partidosPoliticos ? TZORV_EMPRESAS_TENCEXE_PREP_PPLTMGR::TemPreparacaoCompleta(plano, periodicidade)
                             : TZORV_EMPRESAS_TENCEXE_PREPMGR::TemPreparacaoCompleta(plano, periodicidade);
}

// The accounts closed in closings that overlap the screen's period.
void TfrEncExercicio::CarregaContasPreparadas()
{
    const int empresa = GetEmpresa();
    if (FContasPreparadas) {
        if (empresa > 0)
            FContasPreparadas->CarregaContasEncerradas(empresa, edCODEMP->GetCodigoPlanoContas(), edDataIni->GetData(),
                                                       edDataFim->GetData());
        else
            FContasPreparadas->Close();
    }
    lvLista->Repintar();
}

} // namespace zorv
