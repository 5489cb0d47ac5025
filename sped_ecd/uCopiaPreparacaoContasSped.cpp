/*
 * Carries out the copy of a SPED account preparation to another base year behind a progress window
 * that can cancel it, and tells the base dialog whether the copy finished.
 */
#include "sped_ecd/uCopiaPreparacaoContasSped.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/PreparacaoSpedFContMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/TfrStatusProcesso.h"

namespace zorv {

TfrCopiaPreparacaoContasSped::TfrCopiaPreparacaoContasSped(QWidget *parent)
    : TfrCopiaPreparacaoContas_Base(familiaTelaSped(), parent)
{
    setObjectName(QStringLiteral("frCopiaPreparacaoContasSped"));
}

bool TfrCopiaPreparacaoContasSped::Copia(int plano, int anoAtual, int novoAno)
{
    TfrStatusProcesso *status = AbreStatusProcesso(TfrStatusProcesso::kTextoCancelar, windowTitle());
    status->setPrimaryStatusLabel(QStringLiteral("Importando preparação..."));
    const ResultadoCopiaPreparacao r =
        TPLANOS_TPLA_SPEDMGR::CopiaPreparacao(ConexaoDoDono(this), plano, anoAtual, novoAno, [status](int linhas) {
            // Called back during the copy with a row count; returning false after the user cancels
            // asks the copy to stop.
            status->setPrimaryStatusProgress(linhas);
            return !status->getCancel();
        });
    // Stored whether or not the copy finished, so the field reflects the latest run.
    m_planoReferencialMudou = r.planoReferencialMudou;
    return r.concluida;
}

void uCopiaPreparacaoContasSped_Initialization()
{
    RegisterClass<TfrCopiaPreparacaoContasSped>(QStringLiteral("TfrCopiaPreparacaoContasSped"));
}

void uCopiaPreparacaoContasSped_Finalization() { UnRegisterClass(QStringLiteral("TfrCopiaPreparacaoContasSped")); }

} // namespace zorv
