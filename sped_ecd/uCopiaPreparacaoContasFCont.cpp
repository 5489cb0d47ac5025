/*
 * Carries out the copy of an FCont account preparation to another base year for the shared copy
 * dialog, and registers both the stored procedure and the dialog class.
 */
#include "sped_ecd/uCopiaPreparacaoContasFCont.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/PreparacaoSpedFContMGR.h"
#include "platform/rtl/ClassRegistry.h"

namespace zorv {

TfrCopiaPreparacaoContasFCont::TfrCopiaPreparacaoContasFCont(QWidget *parent)
    : TfrCopiaPreparacaoContas_Base(familiaTelaFCont(), parent)
{
    setObjectName(QStringLiteral("frCopiaPreparacaoContasFCont"));
}

bool TfrCopiaPreparacaoContasFCont::Copia(int plano, int anoAtual, int novoAno)
{
    // Reaching the next line counts as success; no cancel path exists here.
    TPLANOS_TPLA_FCONTMGR::CopiaPreparacao(ConexaoDoDono(this), plano, anoAtual, novoAno);
    return true;
}

void uCopiaPreparacaoContasFCont_Initialization()
{
    // Registered before the class and removed after it, so the dialog class is registered only
    // while its procedure is.
    RegistraSP_ZORV_COPIA_CT_PLANO_FCONT();
    RegisterClass<TfrCopiaPreparacaoContasFCont>(QStringLiteral("TfrCopiaPreparacaoContasFCont"));
}

void uCopiaPreparacaoContasFCont_Finalization()
{
    UnRegisterClass(QStringLiteral("TfrCopiaPreparacaoContasFCont"));
    RemoveSP_ZORV_COPIA_CT_PLANO_FCONT();
}

} // namespace zorv
