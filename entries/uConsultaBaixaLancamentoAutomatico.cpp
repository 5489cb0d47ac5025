/*
 * Lists the payments of one automatic entry and returns the instalment of the chosen row.
 * SetDAOFactory takes company and key from the chain of master edits above the parent and narrows
 * the manager to them; FormCreate then sets up the columns, and FormShow hides the delete buttons.
 */
#include "entries/uConsultaBaixaLancamentoAutomatico.h"

#include "entries/TZORV_EMP_TLAN_AUTOPARPGTOMGR.h"
#include "entries/uConsultaParcelasLancamentoAutomatico.h"
#include "platform/rtl/ClassRegistry.h"

namespace zorv {

TfrConsultaBaixaLancamentoAutomatico::TfrConsultaBaixaLancamentoAutomatico(QWidget *parent)
    : TfrConsulta_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frConsultaBaixaLancamentoAutomatico"));
    setWindowTitle(QStringLiteral("Consulta de baixas do lançamento automático"));
    resize(900, 420);
}

TfrConsultaBaixaLancamentoAutomatico::~TfrConsultaBaixaLancamentoAutomatico() = default;

TDAOFactory *TfrConsultaBaixaLancamentoAutomatico::SetDAOFactory()
{
    auto *mgr = TZORV_EMP_TLAN_AUTOPARPGTOMGR::CreateMgr(this, false);
    // The key is read from the parent's masters, so the lookup depends on being created with the
    // edit that opens it as parent.
    const lancauto::TChaveConsultaParcela k = lancauto::ChaveDaCadeiaDeMestres(parent());
    FEmpresa = k.empresa;
    FChave = k.chave;
    // Selected before the base would open the whole table.
    mgr->SelectParcelas(FEmpresa, FChave);
    // This column's value goes back to the calling edit.
    SetCampoRetorno(QStringLiteral("BDORDEMPAR"));
    return mgr;
}

void TfrConsultaBaixaLancamentoAutomatico::FormCreate()
{
    TfrConsulta_Padrao_QZM::FormCreate();
    grGrid->AddColuna(QStringLiteral("BDCODEMP"), QStringLiteral("Empresa"), 60);
    // ColunaCount() - 1 is the column just added, so each such call must directly follow its
    // AddColuna.
    grGrid->SetColunaVisivel(grGrid->ColunaCount() - 1, false);
    grGrid->AddColuna(QStringLiteral("BDCHAVE"), QStringLiteral("Chave"), 60);
    grGrid->SetColunaVisivel(grGrid->ColunaCount() - 1, false);
    grGrid->AddColuna(QStringLiteral("BDORDEMPAR"), QStringLiteral("Parcela"), -1);
    grGrid->AddColuna(QStringLiteral("BDVALOR"), QStringLiteral("Valor"), -1);
    grGrid->SetColunaFormato(grGrid->ColunaCount() - 1, QStringLiteral("#,##0.00"));
    lancauto::AdicionaColunasEncargos(grGrid);
}

void TfrConsultaBaixaLancamentoAutomatico::FormShow()
{
    TfrConsulta_Padrao_QZM::FormShow();
    // Hidden after the inherited call, so that it cannot show them again.
    spExcluir->hide();
    spExcluirTodos->hide();
}

void uConsultaBaixaLancamentoAutomatico_Initialization()
{
    RegisterClass<TfrConsultaBaixaLancamentoAutomatico>(QStringLiteral("TfrConsultaBaixaLancamentoAutomatico"));
}

void uConsultaBaixaLancamentoAutomatico_Finalization()
{
    UnRegisterClass(QStringLiteral("TfrConsultaBaixaLancamentoAutomatico"));
}

} // namespace zorv
