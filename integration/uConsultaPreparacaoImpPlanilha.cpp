/*
 * Supplies a search screen with its data and its grid. SetDAOFactory returns a manager on which
 * Select_Consulta has already been called, and FormCreate adds one grid column per field shown.
 * The class is registered by name, so the screen can be created from that string.
 */
#include "integration/uConsultaPreparacaoImpPlanilha.h"

#include "platform/importacao/TZORV_PREPARACAO_IMP_PLANILHAMGR.h"
#include "platform/rtl/ClassRegistry.h"

namespace zorv {

TfrConsultaPreparacaoImpPlanilha::TfrConsultaPreparacaoImpPlanilha(QWidget *parent) : TfrConsulta_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frConsultaPreparacaoImpPlanilha"));
    setWindowTitle(QStringLiteral("Consulta preparação para importação via planilha eletrônica"));
}

TfrConsultaPreparacaoImpPlanilha::~TfrConsultaPreparacaoImpPlanilha() = default;

TDAOFactory *TfrConsultaPreparacaoImpPlanilha::SetDAOFactory()
{
    auto *mgr = TZORV_PREPARACAO_IMP_PLANILHAMGR::CreateMgr(this, false);
    // The search class set here is the string NomePermissao returns, not the name of this screen.
    mgr->SetSearch(QStringLiteral("TfrCadPreparacaoImpLancPlanilha"));
    mgr->Select_Consulta();
    return mgr;
}

void TfrConsultaPreparacaoImpPlanilha::FormCreate()
{
    TfrConsulta_Padrao_QZM::FormCreate();
    // Columns are tied to the manager's data by field name alone, so a field renamed in its
    // selection must be renamed here too.
    grGrid->AddColuna(QStringLiteral("BDCODPLANOONLINE"), QStringLiteral("Plano"), 70);
    grGrid->AddColuna(QStringLiteral("BDDESCRICAO_PLANO"), QStringLiteral("Plano de contabilização"), 260);
    grGrid->AddColuna(QStringLiteral("BDMULTADEB"), QStringLiteral("Multa débito"), 90);
    grGrid->AddColuna(QStringLiteral("BDMULTACRED"), QStringLiteral("Multa crédito"), 90);
    grGrid->AddColuna(QStringLiteral("BDJUROSDEB"), QStringLiteral("Juros débito"), 90);
    grGrid->AddColuna(QStringLiteral("BDJUROSCRED"), QStringLiteral("Juros crédito"), 90);
    grGrid->AddColuna(QStringLiteral("BDDESCDEB"), QStringLiteral("Desconto débito"), 100);
    grGrid->AddColuna(QStringLiteral("BDDESCCRED"), QStringLiteral("Desconto crédito"), 100);
}

void uConsultaPreparacaoImpPlanilha_Initialization()
{
    RegisterClass<TfrConsultaPreparacaoImpPlanilha>(QStringLiteral("TfrConsultaPreparacaoImpPlanilha"));
}

void uConsultaPreparacaoImpPlanilha_Finalization()
{
    // Must be the same string that was registered above.
    UnRegisterClass(QStringLiteral("TfrConsultaPreparacaoImpPlanilha"));
}

} // namespace zorv
