/*
 * Lists the stored spreadsheet layouts with their code, model, first line, discarded lines and
 * file. SetDAOFactory creates the manager and builds the query from the manager's own table name,
 * and FormCreate adds the columns after the base has set up its part. Cell texts are left to the
 * base class.
 */
#include "integration/uConsultaGeradorIntegracaoLancContabeisPlan.h"

#include "platform/importacao/TZORV_TCONFIG_IMP_LANC_PLANMGR.h"
#include "platform/rtl/ClassRegistry.h"

namespace zorv {

TfrConsultaGeradorIntegracaoLancContabeisPlan::TfrConsultaGeradorIntegracaoLancContabeisPlan(QWidget *parent)
    : TfrConsulta_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frConsultaGeradorIntegracaoLancContabeisPlan"));
    setWindowTitle(QStringLiteral("Gerador de integração de lançamentos contábeis por planilha"));
}

TfrConsultaGeradorIntegracaoLancContabeisPlan::~TfrConsultaGeradorIntegracaoLancContabeisPlan() = default;

TDAOFactory *TfrConsultaGeradorIntegracaoLancContabeisPlan::SetDAOFactory()
{
    auto *mgr = TZORV_TCONFIG_IMP_LANC_PLANMGR::CreateMgr(this, false);
    // The same string that NomePermissao returns in the header; the two name one screen and should
    // change together.
    mgr->SetSearch(QStringLiteral("TfrGeradorIntegracaoLancContabilPlan"));
    // The table's name comes from the manager, never from input.
    SetFilterSearch(QStringLiteral("select * from ") + mgr->GetNomeTabelaFisica());
    return mgr;
}

void TfrConsultaGeradorIntegracaoLancContabeisPlan::FormCreate()
{
    TfrConsulta_Padrao_QZM::FormCreate();
    // The query selects all fields, so a column for another field of the table can be added here
    // without touching the SQL. The last argument is the column width.
    grGrid->AddColuna(QStringLiteral("BDCODIMPLANC"), QStringLiteral("Código"), 70);
    grGrid->AddColuna(QStringLiteral("BDMODELO"), QStringLiteral("Modelo"), 320);
    grGrid->AddColuna(QStringLiteral("BDLINHA_INICIAL"), QStringLiteral("Linha inicial"), 90);
    grGrid->AddColuna(QStringLiteral("BDDESCARTAR_LINHAS"), QStringLiteral("Linhas descartadas"), 120);
    grGrid->AddColuna(QStringLiteral("BDARQUIVO"), QStringLiteral("Arquivo"), 360);
}

void uConsultaGeradorIntegracaoLancContabeisPlan_Initialization()
{
    RegisterClass<TfrConsultaGeradorIntegracaoLancContabeisPlan>(
        QStringLiteral("TfrConsultaGeradorIntegracaoLancContabeisPlan"));
}

void uConsultaGeradorIntegracaoLancContabeisPlan_Finalization()
{
    UnRegisterClass(QStringLiteral("TfrConsultaGeradorIntegracaoLancContabeisPlan"));
}

} // namespace zorv
