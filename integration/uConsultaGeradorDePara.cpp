/*
 * Provides one search screen for file layouts and two thin variants of it, for charts of accounts
 * and for cost centres. A variant passes its register's class name and a function that creates its
 * manager; the base does the rest, running the manager's query in SetDAOFactory and adding the
 * same three columns in FormCreate.
 */
#include "integration/uConsultaGeradorDePara.h"

#include "integration/TZORV_GERADOR_CENTRO_CUSTOMGR.h"
#include "integration/TZORV_GERADOR_PLANO_CONTASMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"

namespace zorv {

// Only stores the two arguments; the manager is not created until SetDAOFactory calls the
// function. The register's name serves twice, as the screen SetSearch points to and as the
// permission name.
TfrConsultaGeradorDePara::TfrConsultaGeradorDePara(const QString &cadastro,
                                                   std::function<TGeradorDeParaMgr *(QObject *)> criaMgr,
                                                   QWidget *parent)
    : TfrConsulta_Padrao_QZM(parent), FCadastro(cadastro), FCriaMgr(std::move(criaMgr))
{
}

TDAOFactory *TfrConsultaGeradorDePara::SetDAOFactory()
{
    TGeradorDeParaMgr *mgr = FCriaMgr(this);
    mgr->SetSearch(FCadastro);
    // The manager supplies the statement together with its values, and both go to CommandText, so
    // the query can differ by manager without a change here.
    const auto [sql, valores] = mgr->selectConsulta();
    mgr->CommandText(sql, eaOpen, false, valores);
    return mgr;
}

void TfrConsultaGeradorDePara::FormCreate()
{
    TfrConsulta_Padrao_QZM::FormCreate();
    // Shared by both variants, so each manager's query has to deliver these three fields.
    grGrid->AddColuna(QStringLiteral("BDCODGERADOR"), QStringLiteral("Código"), 80);
    grGrid->AddColuna(QStringLiteral("BDMODELO"), QStringLiteral("Modelo"), 260);
    grGrid->AddColuna(QStringLiteral("BDARQUIVO"), QStringLiteral("Arquivo"), 360);
}

TfrConsultaGeradorPlanoContas::TfrConsultaGeradorPlanoContas(QWidget *parent)
    : TfrConsultaGeradorDePara(QStringLiteral("TfrGeradorPlanoContas"),
                               [](QObject *o) -> TGeradorDeParaMgr * { return TZORV_GERADOR_PLANO_CONTASMGR::CreateMgr(o); },
                               parent)
{
    setObjectName(QStringLiteral("frConsultaGeradorPlanoContas"));
    setWindowTitle(QStringLiteral("Consulta do gerador do plano de contas"));
}

TfrConsultaGeradorCentroCusto::TfrConsultaGeradorCentroCusto(QWidget *parent)
    : TfrConsultaGeradorDePara(QStringLiteral("TfrGeradorCentroCusto"),
                               [](QObject *o) -> TGeradorDeParaMgr * { return TZORV_GERADOR_CENTRO_CUSTOMGR::CreateMgr(o); },
                               parent)
{
    setObjectName(QStringLiteral("frConsultaGeradorCentroCusto"));
    setWindowTitle(QStringLiteral("Consulta do gerador de centro de custo"));
}

void uConsultaGeradorPlanoContas_Initialization()
{
    // Each variant has its own pair of functions and is registered separately; the shared base is
    // not registered here.
    RegisterClass<TfrConsultaGeradorPlanoContas>(QStringLiteral("TfrConsultaGeradorPlanoContas"));
}

void uConsultaGeradorPlanoContas_Finalization() { UnRegisterClass(QStringLiteral("TfrConsultaGeradorPlanoContas")); }

void uConsultaGeradorCentroCusto_Initialization()
{
    RegisterClass<TfrConsultaGeradorCentroCusto>(QStringLiteral("TfrConsultaGeradorCentroCusto"));
}

void uConsultaGeradorCentroCusto_Finalization() { UnRegisterClass(QStringLiteral("TfrConsultaGeradorCentroCusto")); }

} // namespace zorv
