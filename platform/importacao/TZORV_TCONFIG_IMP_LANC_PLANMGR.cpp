/*
 * Opens spreadsheet import layouts and tells which option a spreadsheet column feeds. A manager
 * comes from CreateMgr or CreateMgrFirst0, AbreLayout positions it on one layout, and Opcao then
 * reads the current row through the column name that ColunaLayoutPlanilha builds.
 */
#include "platform/importacao/TZORV_TCONFIG_IMP_LANC_PLANMGR.h"

#include "platform/db/DataModule.h"

namespace zorv {

const QString &TZORV_TCONFIG_IMP_LANC_PLANMGR::Tabela()
{
    static const QString t = QStringLiteral("ZORV_TCONFIG_IMP_LANC_PLAN");
    return t;
}

TZORV_TCONFIG_IMP_LANC_PLANMGR::TZORV_TCONFIG_IMP_LANC_PLANMGR(QObject *owner, const QString &dataModuleName,
                                                               const QString &dataSetName)
    : TDAOFactory(owner, dataModuleName, dataSetName, Tabela())
{
}

TZORV_TCONFIG_IMP_LANC_PLANMGR *TZORV_TCONFIG_IMP_LANC_PLANMGR::CreateMgr(QObject *owner, bool editing)
{
    const QString dm = dataModuleFor(editing, QStringLiteral("dmZorvantA"), QStringLiteral("dmZorvantaConsulta"));
    const QString ds = QStringLiteral("tbZORV_TCONFIG_IMP_LANC_PLAN");
    return new TZORV_TCONFIG_IMP_LANC_PLANMGR(owner, TDataModule::ComTemplate(dm, ds), ds);
}

TZORV_TCONFIG_IMP_LANC_PLANMGR *TZORV_TCONFIG_IMP_LANC_PLANMGR::CreateMgrFirst0(QObject *owner, bool editing)
{
    TZORV_TCONFIG_IMP_LANC_PLANMGR *mgr = CreateMgr(owner, editing);
    mgr->SelectVazio();
    return mgr;
}

bool TZORV_TCONFIG_IMP_LANC_PLANMGR::AbreLayout(int codigo)
{
    CommandText(QStringLiteral("SELECT * FROM ZORV_TCONFIG_IMP_LANC_PLAN WHERE BDCODIMPLANC = ?"), eaOpen, false,
                {codigo});
    First();
    return !IsEmpty();
}

int TZORV_TCONFIG_IMP_LANC_PLANMGR::Opcao(int coluna) const
{
    // The range is checked before the name is built, as FN is asked for a column that must exist.
    // Column 27 reads BDAB and the last one, 77, reads BDBZ; 78 gives 0, the same answer as a
    // column that is not read.
    if (coluna < 0 || coluna >= C_COLUNAS_PLANILHA || !Active() || IsEmpty())
        return 0;
    return int(FN(ColunaLayoutPlanilha(coluna)).AsInteger());
}

} // namespace zorv
