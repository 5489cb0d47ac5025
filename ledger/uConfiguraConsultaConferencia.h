#pragma once
// TfrConfiguraConsultaConferencia ("Conferência analítica de saldos"): the
// options of the analytic balance conference. The company (and its ticked
// branches), the period, the book, the account range, the cost-centre range
// (only for a company with a cost-centre plan), the participant detail, the
// closing entries, the sign presentation and the balance columns. The
// process computes the balances (TContasPlanosMGR::getConferenciaSaldos on
// FSelectConferencia) and opens "TfrConferenciaSaldosTreeview" with
// [chart manager, company edit, TFiltroConsulta, branch selector]; the
// result screen disables this one while it is open.

#include "platform/ui/ControlExit.h"
#include "platform/ui/TfrProcesso_Padrao_QZM.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QToolButton;

namespace zorv {

class TCentros_TPCCMGR;
class TContasPlanosMGR;
class TEdit_Date_Padrao_QZM;
class TFiltroConsulta;
class TRadioGroup_Padrao_QZM;

class TfrConfiguraConsultaConferencia : public TfrProcesso_Empresa_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrConfiguraConsultaConferencia(QWidget *parent = nullptr);
    ~TfrConfiguraConsultaConferencia() override;

    // --- handlers -------------------------------------------------------------------
    void edCODEMPAfterSearch();
    void edCODCTAINIExit();
    void edCODCTAFINExit(TExitKind how);
    void edCODTPCCINIExit();
    void edCODTPCCFINExit(TExitKind how);
    void ckDetalharParticipanteClick();

    // The filter the process hands over, filled from the controls.
    void PreencheFiltro(TFiltroConsulta &filtro) const;
    // The ticked captions of clSequencia as one text.
    QString ColunasMarcadas() const;

    // --- controls -------------------------------------------------------------------
    QGroupBox *gbDatas = nullptr;
    QLabel *lbDatIni = nullptr;
    TEdit_Date_Padrao_QZM *edDatIni = nullptr;
    QLabel *lbDatFin = nullptr;
    TEdit_Date_Padrao_QZM *edDatFin = nullptr;
    TRadioGroup_Padrao_QZM *rgContabilizacao = nullptr;
    QGroupBox *gbContas = nullptr;
    QLabel *lbCODCTAINI = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODCTAINI = nullptr;
    QLabel *pnCODCTAINI = nullptr;
    QLabel *lbCODCTAFIN = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODCTAFIN = nullptr;
    QLabel *pnCODCTAFIN = nullptr;
    QGroupBox *gbCentroCusto = nullptr;
    QLabel *lbCODTPCCINI = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODTPCCINI = nullptr;
    QLabel *pnCODTPCCINI = nullptr;
    QLabel *lbCODTPCCFIN = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODTPCCFIN = nullptr;
    QLabel *pnCODTPCCFIN = nullptr;
    QCheckBox *ckCtaSemCC = nullptr;
    QCheckBox *ckIgnoraZeramento = nullptr;
    QCheckBox *ckDetalharParticipante = nullptr;
    QCheckBox *ckAgruparPorCNPJ = nullptr;
    QCheckBox *ckAgruparPorCPF = nullptr;
    TRadioGroup_Padrao_QZM *rgSinais = nullptr;
    QListWidget *clSequencia = nullptr;

    // --- managers -------------------------------------------------------------------
    // Keeps the computed rows for the result screen.
    TContasPlanosMGR *FSelectConferencia = nullptr;
    TCentros_TPCCMGR *FCentrosDAO = nullptr;

protected:
    void CreateDAO() override;
    void FormDestroy() override;
    bool GetPerguntaConfirmaProcesso() override { return false; }
    bool PodeIniciarProcesso() override;
    void Processo() override;

private:
    void montaPainelDatas();
    void montaPainelContas();
    void montaPainelCentros();
    void montaPainelOpcoes();
    void ligaEventos();
    QString classificacaoConta(int conta);
    QString classificacaoCentro(int centro, int *tipo = nullptr);
    bool m_saindoFinal = false;
};

void uConfiguraConsultaConferencia_Initialization();
void uConfiguraConsultaConferencia_Finalization();

} // namespace zorv
