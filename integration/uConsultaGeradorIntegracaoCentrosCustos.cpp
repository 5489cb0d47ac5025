/*
 * Lists the cost-centre sub-layouts that belong to the layout screen from which this search was
 * opened. SetDAOFactory finds that layout's code through the chain of parents and queries with it,
 * and FormCreate sets the field a choice returns and adds the columns.
 */
#include "integration/uConsultaGeradorIntegracaoCentrosCustos.h"

#include "integration/uGeradorIntegracaoCentrosCustos.h"
#include "platform/importacao/TZORV_TCONFIG_IMP_CCMGR.h"
#include "platform/rtl/ClassRegistry.h"

namespace zorv {

TfrConsultaGeradorIntegracaoCentrosCustos::TfrConsultaGeradorIntegracaoCentrosCustos(QWidget *parent)
    : TfrConsulta_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frConsultaGeradorIntegracaoCentrosCustos"));
    setWindowTitle(QStringLiteral("Consulta gerador de integração de centros de custos"));
}

TfrConsultaGeradorIntegracaoCentrosCustos::~TfrConsultaGeradorIntegracaoCentrosCustos() = default;

// Walks up from the direct parent and returns the code of the nearest
// TfrGeradorIntegracaoCentrosCustos. An edit inside a panel of that screen still finds it, however
// deep the nesting. With no such ancestor the answer is 0.
int TfrConsultaGeradorIntegracaoCentrosCustos::CodigoLayout() const
{
    for (QObject *o = parent(); o; o = o->parent())
        if (auto *tela = qobject_cast<TfrGeradorIntegracaoCentrosCustos *>(o))
            return tela->CodigoLayout();
    return 0;
}

TDAOFactory *TfrConsultaGeradorIntegracaoCentrosCustos::SetDAOFactory()
{
    auto *mgr = TZORV_TCONFIG_IMP_CCMGR::CreateMgr(this, false);
    // The code is read once, when the query is run, so the parent must already be set by then.
    mgr->Consulta(CodigoLayout());
    return mgr;
}

void TfrConsultaGeradorIntegracaoCentrosCustos::FormCreate()
{
    TfrConsulta_Padrao_QZM::FormCreate();
    // The layout is the opener's: a choice returns the sub-layout's own code.
    SetCampoRetorno(QStringLiteral("BDCODIMPCC"));
    grGrid->AddColuna(QStringLiteral("BDCODIMPCC"), QStringLiteral("Código"), 70);
    grGrid->AddColuna(QStringLiteral("BDMODELO"), QStringLiteral("Modelo"), 300);
    grGrid->AddColuna(QStringLiteral("BDCENTRO"), QStringLiteral("Centro de custo"), 160);
    grGrid->AddColuna(QStringLiteral("BDRATEIO"), QStringLiteral("Rateio"), 120);
    grGrid->AddColuna(QStringLiteral("BDVALOR"), QStringLiteral("Valor"), 120);
}

void uConsultaGeradorIntegracaoCentrosCustos_Initialization()
{
    RegisterClass<TfrConsultaGeradorIntegracaoCentrosCustos>(
        QStringLiteral("TfrConsultaGeradorIntegracaoCentrosCustos"));
}

void uConsultaGeradorIntegracaoCentrosCustos_Finalization()
{
    // The name must match the one registered above.
    UnRegisterClass(QStringLiteral("TfrConsultaGeradorIntegracaoCentrosCustos"));
}

} // namespace zorv
