/*
 * Binds the shared preparation screen to the SPED manager. It follows the same pattern as the
 * FCont screen, but the referential chart is not fixed: it is inherited as FCodPlaPadraoSped and
 * converted to a number wherever a cell is saved or the referential accounts are listed.
 */
#include "sped_ecd/uConfiguraPreparacaoContasSped.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/PreparacaoSpedFContMGR.h"
#include "platform/rtl/ClassRegistry.h"

namespace zorv {

TfrConfiguraPreparacaoContasSped::TfrConfiguraPreparacaoContasSped(QWidget *parent)
    : TfrConfiguraPreparacaoContas_Base(familiaTelaSped(), parent)
{
    setObjectName(QStringLiteral("frConfiguraPreparacaoContasSped"));
}

TDAOFactory *TfrConfiguraPreparacaoContasSped::CriaManager()
{
    // Kept with its own type because the other overrides call methods the base does not know; they
    // need it set first.
    FMgr = TPLANOS_TPLA_SPEDMGR::CreateMgr(this);
    return FMgr;
}

QString TfrConfiguraPreparacaoContasSped::SelectGrade(QVariantList &params)
{
    return TPLANOS_TPLA_SPEDMGR::SelectConsultaPlanoEmpresa(FMgr->GetConnection(), FCodPlanoEmp, FAno, FExportacao,
                                                            params);
}

void TfrConfiguraPreparacaoContasSped::AbreGrade() { FMgr->GetConsultaPlanoEmpresa(FCodPlanoEmp, FAno, FExportacao); }

void TfrConfiguraPreparacaoContasSped::GravaCelula(bool contaReferencial, int conta, const QString &classificacao,
                                                   int tipo, const QString &texto)
{
    // Any account that is not analytic carries its value to the accounts below it.
    const bool sintetica = tipo == 0 || tipo == 2;
    // The account comes before the year here, while the FCont updates take the year first; both
    // are plain integers, so a swap would compile. Text in FCodPlaPadraoSped that is not a number
    // converts to 0.
    if (contaReferencial)
        FMgr->UpdateCampoCodTPlaContaSped(FCodPlanoEmp, FCodPlaPadraoSped.toInt(), conta, FAno, classificacao, texto,
                                          sintetica);
    else
        FMgr->UpdateCampoGrupoContaSped(FCodPlanoEmp, FCodPlaPadraoSped.toInt(), conta, FAno, classificacao, texto,
                                        sintetica);
}

QStringList TfrConfiguraPreparacaoContasSped::ContasReferenciais()
{
    // The list depends on the referential chart in use, so it has to be read again when that chart
    // changes.
    return TPLANOS_TPLA_SPEDMGR::ContasReferenciais(FMgr->GetConnection(), FCodPlaPadraoSped.toInt());
}

QStringList TfrConfiguraPreparacaoContasSped::Grupos() { return TPLANOS_TPLA_SPEDMGR::Grupos(FMgr->GetConnection()); }

int TfrConfiguraPreparacaoContasSped::ExcluiPreparacao()
{
    // The delete receives only the chart and the year; the referential chart and the export are
    // not part of its key.
    return TPLANOS_TPLA_SPEDMGR::ExcluirPreparacao(FMgr->GetConnection(), FCodPlanoEmp, FAno);
}

void uConfiguraPreparacaoContasSped_Initialization()
{
    RegisterClass<TfrConfiguraPreparacaoContasSped>(QStringLiteral("TfrConfiguraPreparacaoContasSped"));
}

void uConfiguraPreparacaoContasSped_Finalization()
{
    UnRegisterClass(QStringLiteral("TfrConfiguraPreparacaoContasSped"));
}

} // namespace zorv
