#pragma once
// TfrRazaoVideo ("Razão em vídeo"): the options of the general ledger shown
// on screen. The user picks a company (and its branches), a period, an
// account range or a selection of accounts (scContas), an optional
// participant range, entry types, detail options, reconciliation kinds, the
// print order and the sign presentation; OK (Page Down) opens
// "TfrConsultaRazaoVideo" by class name with this screen as owner and the
// 25-entry array below. The ledger reads these controls themselves, so this
// screen stays open behind it.
//
//    0 SelecionaFiliais        9 edPartIni              17 ckLancamentoSemCC
//    1 edDATINI               10 edPartFin              18 SelecionaCentroCustos
//    2 edDATFIN               11 rgSinais               19 ckDCDoisLancamentos
//    3 edCODCTAINI            12 clAgrupaTipoLancamento 20 ckDetalharEmpreendimento
//    4 edCODCTAFIN            13 rgContabilizacao       21 ckDetalharUnidadeImobiliaria
//    5 this screen            14 scContas               22 ckMostrarPropUnidade
//    6 rgOrdemImpressa        15 ckAgruparPorCNPJ       23 ckAgruparPorCPF
//    7 ckDetalharParticipante 16 ckCC                   24 edCodTipoLancamento
//    8 edCODEMP
//
// Openers (SetListaObj, by the owner's class name):
//   TfrRelBalancete  (Ctrl+click on an account of the trial balance) 15
//                    entries: [0] company code and [1] account code (boxed
//                    texts), [2] [3] its date edits, [4] participant detail,
//                    [5] its book, [7] participant code ("0": none, boxed
//                    text), [8] unit detail, [9] development detail, [10]
//                    CNPJ grouping, [11] CPF grouping, [12] without cost
//                    centre, [13] show owner, [14] cost-centre detail; the
//                    screen takes the one account and runs at once;
//   TfrLancamento    (Ctrl+R on the entry screen) [0] its company edit, [1]
//                    the focused account edit, [2] its date edit: the ledger
//                    of that account on that day, run at once when the
//                    account is given.
// While an opener's values are put in, the edits it fills are disabled, and
// enabled again whatever happens.
//
// The run asks nothing. Its start completes an empty range with the first
// (first asset) and the last account of the chart — a chart without a last
// account stops the run silently, with nothing opened — and loads the
// cost-centre selector when the company uses cost centres; its end opens
// the ledger unless the period is archived (TSQLMGR::TemArquivamentoContabil
// tells the user).

#include "platform/rtl/ListaObj.h"
#include "platform/ui/ControlExit.h"
#include "platform/ui/TfrProcesso_Padrao_QZM.h"

#include <QList>

class QAbstractButton;
class QCheckBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QListWidget;
class QToolButton;

namespace zorv {

class TContasPlanosMGR;
class TEdit_Date_Padrao_QZM;
class TRadioGroup_Padrao_QZM;
class TScreenUserConfig;
class TSelecionaCentroCustos_QZM;
class TSelectContas;

class TfrRazaoVideo : public TfrProcesso_Empresa_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrRazaoVideo(QWidget *parent = nullptr);
    ~TfrRazaoVideo() override;

    void SetListaObj(const TListaObj &lista) override;
    // The array the last run built for the ledger (empty before a run, or
    // when the run stopped before building it).
    const TListaObj &ListaRazao() const { return FListaObj; }

    // --- handlers -------------------------------------------------------------------
    void edCODEMPEnter();
    void edCODEMPExit();
    void edCODEMPAfterSearch();
    void edDATINIEnter();
    void edCODCTAINIExit();
    void edCODCTAFINEnter(TExitKind how);
    void edCODCTAFINExit(TExitKind how);
    void edPartIniExit();
    void edPartFinEnter(TExitKind how);
    void edPartFinExit();
    void ckDetalharParticipanteClick();
    void ckCCClick();
    void ckDetalharUnidadeImobiliariaClick();
    void rgSinaisExit();
    void spCCClick();
    void spSelecaoContasClick();

    // --- controls -------------------------------------------------------------------
    QGroupBox *gbDatas = nullptr;
    QLabel *lbDATINI = nullptr;
    TEdit_Date_Padrao_QZM *edDATINI = nullptr;
    QLabel *lbDATFIN = nullptr;
    TEdit_Date_Padrao_QZM *edDATFIN = nullptr;
    TRadioGroup_Padrao_QZM *rgContabilizacao = nullptr;

    QGroupBox *gbContas = nullptr;
    QLabel *lbCODCTAINI = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODCTAINI = nullptr;
    QToolButton *spCODCTAINI = nullptr;
    QLabel *pnCODCTAINI = nullptr;
    QLabel *lbCODCTAFIN = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODCTAFIN = nullptr;
    QToolButton *spCODCTAFIN = nullptr;
    QLabel *pnCODCTAFIN = nullptr;
    QLabel *lbPartIni = nullptr;
    TEdit_Codigo_Search_ZorvantA *edPartIni = nullptr;
    QToolButton *spPartIni = nullptr;
    QLabel *pnPartIni = nullptr;
    QLabel *lbPartFin = nullptr;
    TEdit_Codigo_Search_ZorvantA *edPartFin = nullptr;
    QToolButton *spPartFin = nullptr;
    QLabel *pnPartFin = nullptr;

    QGroupBox *gbTipoLancamento = nullptr;
    QLabel *lbCodTipoLancamento = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCodTipoLancamento = nullptr;
    QLabel *pnCodTipoLancamento = nullptr;

    QGroupBox *gbOpcoes = nullptr;
    QCheckBox *ckDetalharParticipante = nullptr;
    QCheckBox *ckAgruparPorCNPJ = nullptr;
    QCheckBox *ckAgruparPorCPF = nullptr;
    QCheckBox *ckDCDoisLancamentos = nullptr;
    QCheckBox *ckCC = nullptr;
    QCheckBox *ckLancamentoSemCC = nullptr;
    QCheckBox *ckDetalharEmpreendimento = nullptr;
    QCheckBox *ckDetalharUnidadeImobiliaria = nullptr;
    QCheckBox *ckMostrarPropUnidade = nullptr;

    QGroupBox *gbConciliacao = nullptr;
    QCheckBox *ckConciliados = nullptr;
    QCheckBox *ckNaoConciliados = nullptr;
    QCheckBox *ckPendentes = nullptr;
    TRadioGroup_Padrao_QZM *rgOrdemImpressa = nullptr;
    TRadioGroup_Padrao_QZM *rgSinais = nullptr;

    // Never shown: the ledger reads the entry-type groups ticked here.
    QGroupBox *gbAgrupaTipoLancamento = nullptr;
    QListWidget *clAgrupaTipoLancamento = nullptr;

    QToolButton *spCC = nullptr;
    QToolButton *spSelecaoContas = nullptr;
    TSelectContas *scContas = nullptr;
    TSelecionaCentroCustos_QZM *SelecionaCentroCustos = nullptr;
    TScreenUserConfig *ScreenUserConfig = nullptr;

    // --- managers -------------------------------------------------------------------
    // The account look-ups of this screen.
    TContasPlanosMGR *FContasPlanosDAO = nullptr;
    // The process's own manager, opened empty.
    TContasPlanosMGR *FDAOProcesso = nullptr;

protected:
    void CreateDAO() override;
    void FormCreate() override;
    void FormShow() override;
    void FormClose() override;
    void FormKeyDown(QKeyEvent *event) override;

    bool GetPerguntaConfirmaProcesso() override { return false; }
    void InicioProcesso() override;
    // The ledger is the process: nothing runs between the start and the end.
    void Processo() override {}
    void FimProcesso() override;

private:
    // One builder per panel, in tab order.
    void montaPainelDatas();
    void montaPainelContas();
    void montaPainelTipoLancamento();
    void montaPainelOpcoes();
    void montaPainelApresentacao();
    void montaBotoes();
    void ligaEventos();

    void abreDoBalancete(const TListaObj &lista);
    void abreDoLancamento(const TListaObj &lista);

    // The rules the account range drives.
    void setControleParticipante();
    void setControleImobiliario();
    // Fills an empty edit with the first (first asset) or the last account
    // of the chart; false when the chart has none.
    bool preencheContaInicial();
    bool preencheContaFinal();
    // The classification of an account of the company's chart ("" when none).
    QString classificacao(int conta);
    // The company's entry-type groups into clAgrupaTipoLancamento.
    void setGrupoTipoLancamento();
    // Loads the cost-centre selector (and shows it when mostrar).
    void setListaCC(bool mostrar);
    void montaListaRazao();
    // The edits an opener fills, locked while it fills them.
    QList<QWidget *> editsDoAbridor() const;

    TListaObj FListaObj;
    bool m_saindoContaFinal = false;
};

void uRazaoVideo_Initialization();
void uRazaoVideo_Finalization();

} // namespace zorv
