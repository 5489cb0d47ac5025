/*
 * Binds the shared preparation screen to the FCont manager, so the base class can load, edit and
 * delete rows without knowing which manager serves it. CriaManager keeps the manager in FMgr, and
 * the other overrides pass it, or its connection, the chart, the base year and the export
 * inherited from the base.
 */
#include "sped_ecd/uConfiguraPreparacaoContasFCont.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/PreparacaoSpedFContMGR.h"
#include "platform/rtl/ClassRegistry.h"

namespace zorv {

TfrConfiguraPreparacaoContasFCont::TfrConfiguraPreparacaoContasFCont(QWidget *parent)
    : TfrConfiguraPreparacaoContas_Base(familiaTelaFCont(), parent)
{
    setObjectName(QStringLiteral("frConfiguraPreparacaoContasFCont"));
}

TDAOFactory *TfrConfiguraPreparacaoContasFCont::CriaManager()
{
    // FMgr starts null and the grid, cell and list overrides use it without a check, so this has
    // to run before them.
    FMgr = TPLANOS_TPLA_FCONTMGR::CreateMgr(this);
    return FMgr;
}

QString TfrConfiguraPreparacaoContasFCont::SelectGrade(QVariantList &params)
{
    // Values for the query's parameters come back through params, so the returned text and that
    // list belong together.
    return TPLANOS_TPLA_FCONTMGR::SelectConsultaPlanoEmpresa(FMgr->GetConnection(), FCodPlanoEmp, FAno, FExportacao,
                                                             params);
}

void TfrConfiguraPreparacaoContasFCont::AbreGrade() { FMgr->GetConsultaPlanoEmpresa(FCodPlanoEmp, FAno, FExportacao); }

void TfrConfiguraPreparacaoContasFCont::GravaCelula(bool contaReferencial, int conta, const QString &classificacao,
                                                    int tipo, const QString &texto)
{
    // A synthetic account carries its value to the accounts below it.
    const bool sintetica = tipo == 0;
    // Both updates take the same key and differ only in the column written. With tipo 0 the flag
    // is true and the value also goes down the chart; with tipo 2 only this account is written,
    // unlike in the SPED screen.
    if (contaReferencial)
        FMgr->UpdateCampoCodTPlaContaFCONT(FCodPlanoEmp, FAno, TPLANOS_TPLA_FCONTMGR::PlanoReferencial, conta,
                                           classificacao, texto, sintetica);
    else
        FMgr->UpdateCampoGrupoContaFCONT(FCodPlanoEmp, FAno, TPLANOS_TPLA_FCONTMGR::PlanoReferencial, conta,
                                         classificacao, texto, sintetica);
}

QStringList TfrConfiguraPreparacaoContasFCont::ContasReferenciais()
{
    return TPLANOS_TPLA_FCONTMGR::ContasReferenciais(FMgr->GetConnection());
}

QStringList TfrConfiguraPreparacaoContasFCont::Grupos() { return TPLANOS_TPLA_FCONTMGR::Grupos(FMgr->GetConnection()); }

int TfrConfiguraPreparacaoContasFCont::ExcluiPreparacao()
{
    return TPLANOS_TPLA_FCONTMGR::ExcluirPreparacao(FMgr->GetConnection(), FCodPlanoEmp, FAno);
}

void uConfiguraPreparacaoContasFCont_Initialization()
{
    // The screen is registered under its class name as text; the finalization must use the same
    // text to remove it.
    RegisterClass<TfrConfiguraPreparacaoContasFCont>(QStringLiteral("TfrConfiguraPreparacaoContasFCont"));
}

void uConfiguraPreparacaoContasFCont_Finalization()
{
    UnRegisterClass(QStringLiteral("TfrConfiguraPreparacaoContasFCont"));
}

} // namespace zorv
