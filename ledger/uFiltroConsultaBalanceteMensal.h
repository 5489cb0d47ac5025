#pragma once
// TfrFiltroConsultaBalanceteMensal ("Consulta balancete comparativo"): the
// options of the comparative trial balance. OK (Page Down) validates them,
// computes the balance with the chart manager and opens
// "TfrConsultaBalanceteMensal" with [0] the options record
// (TDadosConsultaBalanceteMensal, handed over), [1] this screen's branch
// selector and [2] the manager holding the rows (handed over). The options
// themselves are documented in TDadosConsultaBalanceteMensal.h.

#include "platform/ui/TfrProcesso_Padrao_QZM.h"

class QCheckBox;
class QGroupBox;
class QLabel;

namespace zorv {

class TContasPlanosMGR;
class TDadosConsultaBalanceteMensal;
class TEdit_Date_Padrao_QZM;
class TRadioGroup_Padrao_QZM;

class TfrFiltroConsultaBalanceteMensal : public TfrProcesso_Empresa_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrFiltroConsultaBalanceteMensal(QWidget *parent = nullptr);

    // The record the controls give now (what Processo hands over).
    void PreencheDados(TDadosConsultaBalanceteMensal &d) const;

    // --- handlers -------------------------------------------------------------------
    void rgTipoClick();
    void ckDetalharParticipanteClick();
    void ckFilialClick();
    void edCODEMPAfterSearch();
    void edCODEMPExit();
    void edReferenciaIniEnter();
    void edCODCTAINIExit();
    void edCODCTAFINExit();

    // --- controls -------------------------------------------------------------------
    TRadioGroup_Padrao_QZM *rgTipo = nullptr;
    QGroupBox *gbDatas = nullptr;
    QLabel *lbDataIni = nullptr;
    TEdit_Date_Padrao_QZM *edReferenciaIni = nullptr;
    QLabel *lbDataFim = nullptr;
    TEdit_Date_Padrao_QZM *edReferenciaFim = nullptr;
    TRadioGroup_Padrao_QZM *rgContabilizacao = nullptr;
    QGroupBox *gbContas = nullptr;
    QLabel *lbCTAINI = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODCTAINI = nullptr;
    QLabel *pnNOMCTAINI = nullptr;
    QLabel *lbCTAFIN = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODCTAFIN = nullptr;
    QLabel *pnNOMCTAFIN = nullptr;
    TRadioGroup_Padrao_QZM *rgMostarConta = nullptr;
    QGroupBox *gbOpcoes = nullptr;
    QCheckBox *ckDetalharParticipante = nullptr;
    QCheckBox *ckAgruparPorCNPJ = nullptr;
    QCheckBox *ckAgruparPorCPF = nullptr;
    QCheckBox *ckDestacaAnalitica = nullptr;
    QCheckBox *ckConsolidada = nullptr;
    QCheckBox *ckCtaSemSaldo = nullptr;
    QCheckBox *ckIgnoraZeramento = nullptr;
    QCheckBox *ckDestacaSaldoInverso = nullptr;
    QCheckBox *ckFilial = nullptr;
    TRadioGroup_Padrao_QZM *rgModelo = nullptr;
    TRadioGroup_Padrao_QZM *rgTipoSaldo = nullptr;
    TRadioGroup_Padrao_QZM *rgSinais = nullptr;
    TRadioGroup_Padrao_QZM *rgExibirSaldos = nullptr;

    // The account look-ups of this screen.
    TContasPlanosMGR *FContasPlanosDAO = nullptr;

protected:
    void CreateDAO() override;
    bool PodeIniciarProcesso() override;
    bool GetPerguntaConfirmaProcesso() override { return false; }
    void SelectProcesso() override;
    void Processo() override;
    void FimProcesso() override;

private:
    void montaPainelModelo();
    void montaPainelContas();
    void montaPainelOpcoes();
    void montaPainelSaldos();
    void ligaEventos();
    // "Detalhar por filial" follows the branch button (the company has branches).
    void setControleFilial();
    QString classificacao(int conta);
    bool m_saindoContaFinal = false;
};

void uFiltroConsultaBalanceteMensal_Initialization();
void uFiltroConsultaBalanceteMensal_Finalization();

} // namespace zorv
