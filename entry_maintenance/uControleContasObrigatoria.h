#pragma once
// TfrControleContasObrigatoria ("Controle de contas obrigatórias"): the
// company and a range of accounts of its chart whose mandatory-account
// choice the user wants to see and change. Its process changes nothing: at
// the end it opens "TfrConsultaControleContasObrigatoria" with [company
// edit, initial-account edit, final-account edit] (the edits themselves).
//
// Account range (verificaContas): leaving the initial account fills an
// empty one with the first account of the chart; leaving the final one
// fills an empty one with the last; both at the start of the process. A
// final account whose classification sorts before the initial one's is
// reported ("A conta final deve ser posterior ou igual à conta inicial.")
// and gets the focus; the process goes on.

#include "platform/ui/TfrProcesso_Padrao_QZM.h"

class QLabel;
class QGroupBox;
class QToolButton;

namespace zorv {

class TContasPlanosMGR;
class TPackages_Padrao_QZM;

class TfrControleContasObrigatoria : public TfrProcesso_Empresa_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrControleContasObrigatoria(QWidget *parent = nullptr);
    ~TfrControleContasObrigatoria() override;

    void verificaContas(bool prInicial, bool prFinal);
    void edCODCTAINIExit();
    void edCODCTAFINExit();

    QGroupBox *gbContas = nullptr;
    QLabel *lbCODCTAINI = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODCTAINI = nullptr;
    QLabel *pnCODCTAINI = nullptr;
    QToolButton *spCODCTAINI = nullptr;
    QLabel *lbCODCTAFIN = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODCTAFIN = nullptr;
    QLabel *pnCODCTAFIN = nullptr;
    QToolButton *spCODCTAFIN = nullptr;

    TContasPlanosMGR *FContasPlanosDAO = nullptr;
    TPackages_Padrao_QZM *FPackages = nullptr;

protected:
    void CreateDAO() override;
    bool GetPerguntaConfirmaProcesso() override { return false; }
    void InicioProcesso() override;
    void Processo() override {}
    void FimProcesso() override;
    // Keeps the focus on the final account the range check pointed at.
    void PosicionaFocus() override;

private:
    void montaPainelContas();
    int plano();
    bool m_focoContaFinal = false;
};

void uControleContasObrigatoria_Initialization();
void uControleContasObrigatoria_Finalization();

} // namespace zorv
