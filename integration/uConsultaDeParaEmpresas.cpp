/*
 * Lists the stored company mappings in a three-column grid, as the search counterpart of the
 * mapping's edit screen. SetDAOFactory creates the manager and runs its query, and FormCreate adds
 * the columns that show the result.
 */
#include "integration/uConsultaDeParaEmpresas.h"

#include "integration/TZORV_TPREP_DEPARA_EMPRESASMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/TextMarkers.h"

namespace zorv {

TfrConsultaDeParaEmpresas::TfrConsultaDeParaEmpresas(QWidget *parent) : TfrConsulta_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frConsultaDeParaEmpresas"));
    setWindowTitle(interpretMarkers(QStringLiteral("Consulta preparação de/para empresas ^PRISMO^")));
}

TfrConsultaDeParaEmpresas::~TfrConsultaDeParaEmpresas() = default;

TDAOFactory *TfrConsultaDeParaEmpresas::SetDAOFactory()
{
    auto *mgr = TZORV_TPREP_DEPARA_EMPRESASMGR::CreateMgr(this, false);
    // The two screens name each other by registered class name: this one names the edit screen,
    // whose own SetSearch names this one.
    mgr->SetSearch(QStringLiteral("TfrCadPreparacaoDeParaEmpresas"));
    mgr->SelectConsulta(QStringLiteral("#"));
    return mgr;
}

void TfrConsultaDeParaEmpresas::FormCreate()
{
    // The base class runs first, before the columns are added to its grid. The first argument of
    // each column is the field it shows.
    TfrConsulta_Padrao_QZM::FormCreate();
    grGrid->AddColuna(QStringLiteral("BDCODEMP"), QStringLiteral("Empresa"), 90);
    grGrid->AddColuna(QStringLiteral("BDCODCONTABIL"), QStringLiteral("Empresa contábil"), 120);
    grGrid->AddColuna(QStringLiteral("BDCODFILIAL"), QStringLiteral("Filial"), 80);
}

void uConsultaDeParaEmpresas_Initialization()
{
    RegisterClass<TfrConsultaDeParaEmpresas>(QStringLiteral("TfrConsultaDeParaEmpresas"));
}

void uConsultaDeParaEmpresas_Finalization() { UnRegisterClass(QStringLiteral("TfrConsultaDeParaEmpresas")); }

} // namespace zorv
