#pragma once
// TfrEncExercicio: the year-end closing ("Encerramento do exercício -
// zeramento"). The user picks a company (and its branches), a periodicity,
// a period, a book, the result accounts to close and either the entry data
// typed here or the company's saved closing preparation; the run
// (spZeramentoClick, uEncExercicio_Zeramento.cpp) hands them to the closing
// core and shows the outcome.
//
// Opened from the menu, by class name from the checklists, by the auditor's
// inconformity query (key "empresa.refIni.refFim" and a component to
// focus), by the booking-chart change process (its company edit; the screen
// then cannot close before a run for that company has ended) and, hidden,
// by the unattended closing task (FIsGLUVO: errors raised, no progress
// window).
//
// Accounts already closed in a closing that overlaps the period
// (FContasPreparadas) are greyed in all-titles mode and cannot be checked.
// In all-titles mode the list keeps the title hierarchy: a sub-title of a
// checked title cannot be unchecked, and a title carries its sub-titles.

#include "platform/report/TfrRelConsulta_Empresa_Conta_Padrao.h"
#include "platform/ui/TListViewDB_QZM.h"

#include <QPointer>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QToolButton;

namespace zorv {

class TBloqueioLancamento_QZM;
class TEdit_Date_Padrao_QZM;
class TEdit_String_Padrao;
class TInconsistencias_QZM;
class TRadioGroup_Padrao_QZM;
class TSQLMGR;
class TZORV_TENCEXE_CONTASMGR;

class TfrEncExercicio : public TfrRelConsulta_Empresa_Conta_Padrao {
    Q_OBJECT
public:
    static constexpr const char *MsgDataLancamento =
        "Data dos lançamentos deve ser maior ou igual a data final do zeramento!";
    static constexpr const char *DicaContaPreparada = "Conta para encerramento já preparada";
    static constexpr const char *NomeAuditor = "frConsultaInconformidadesAuditorContabil";
    static constexpr const char *ClasseTrocaPlano = "TfrProcessoTrocaPlanoContabilizacao";

    explicit TfrEncExercicio(QWidget *parent = nullptr);
    ~TfrEncExercicio() override;

    // --- parameters and sequences ---------------------------------------------------------
    void SetListaObj(const TListaObj &lista) override;
    bool ExecutarSequencia(TPrintType tipo, const QString &arquivo, const TDadosSequenciaRelatorio &dados) override;

    // --- handlers ----------------------------------------------------------------------------
    void edCODEMPExit() override;
    void edCODEMPAfterSearch(TEdit_Codigo_Search_QZM &sender, TDAOFactory *campos) override;
    void spFiliaisClick() override;
    void cbEncerramentoChange();
    void cbEncerramentoEnter();
    void cbEncerramentoExit();
    void ckPreparacaoClick();
    void ckPartidosPoliticosClick();
    void ckTransferenciaClick();
    void ckConsolidarResultadoClick();
    void ckTodasContasClick();
    void edDataIniExit();
    void edDataIniKeyDown(QKeyEvent *event);
    void edDataFimExit();
    void edDataLanExit();
    void edDataTransExit();
    void lvListaChange(QTreeWidgetItem *item, bool checked);
    void lvListaCustomDrawItem();
    void lvListaInfoTip(QTreeWidgetItem *item, QString &dica);
    void OnClickPopupMenu(QObject *sender);
    void miPreparacaoClick();
    void miPreparacaoPPClick();
    void spPreparacaoClick();
    void spConsultaEncExeClick();
    void spConsultaDetalhadaClick();
    void spCentroCustoClick();
    void Inconsistencias_QZMDblClick(int item);
    // The closing run (uEncExercicio_Zeramento.cpp).
    void spZeramentoClick();

    // --- state the run, the query and the task read ------------------------------------------
    // The screen's company (0 when none).
    int Empresa() { return GetEmpresa(); }
    // The checked branches, head office included ("1,2"); the company alone without branches.
    QString FiliaisMarcadas();
    QList<int> ListaFiliaisMarcadas();
    // "10,11": the codes of the checked items, in list order.
    QString ContasMarcadas() const;
    // 0 when edDataIni lies in the first quarter and edDataFim in the
    // fourth, else the quarter (1-4) of edDataFim.
    int TipoPeriodoTela() const;
    static int TipoPeriodo(const QDate &inicial, const QDate &final);
    // Reloads the accounts closed in closings that overlap the period and repaints the list.
    void CarregaContasPreparadas();
    // Whether the item counts as already closed (all-titles mode only).
    bool ContaJaEncerrada(const QTreeWidgetItem *item) const;
    // Enables spZeramento when an item or "Partidos políticos" is checked.
    void HabilitaZeramento();
    // Recomputes "Consolidar resultado na matriz".
    void AtualizaConsolidacao();
    // The online plan of the company (0 when none).
    int PlanoOnline();
    // Show-once mode of the parent-title warning.
    void setExibeMsgUmaVez(bool ligado);

    // --- controls ---------------------------------------------------------------------------------
    QGroupBox *gbPeriodicidade = nullptr;
    QComboBox *cbEncerramento = nullptr;
    QCheckBox *ckPreparacao = nullptr;
    QCheckBox *ckPartidosPoliticos = nullptr;
    QGroupBox *gbDatas = nullptr;
    TEdit_Date_Padrao_QZM *edDataIni = nullptr;
    TEdit_Date_Padrao_QZM *edDataFim = nullptr;
    TRadioGroup_Padrao_QZM *rgContabilizacao = nullptr;
    QGroupBox *gbLancamentos = nullptr;
    TEdit_Date_Padrao_QZM *edDataLan = nullptr;
    TEdit_Codigo_Search_ZorvantA *edContaContrapartida = nullptr;
    QLabel *pnContaContrapartida = nullptr;
    TEdit_Codigo_Search_ZorvantA *edHist = nullptr;
    QLabel *pnHist = nullptr;
    TEdit_String_Padrao *edCOMPL = nullptr;
    TEdit_String_Padrao *edLote = nullptr;
    QCheckBox *ckLancContraPartida = nullptr;
    QCheckBox *ckTransferencia = nullptr;
    QGroupBox *pnTransferencia = nullptr;
    TEdit_Date_Padrao_QZM *edDataTrans = nullptr;
    TEdit_Codigo_Search_ZorvantA *edLucro = nullptr;
    QLabel *pnLucro = nullptr;
    TEdit_Codigo_Search_ZorvantA *edPrejuizo = nullptr;
    QLabel *pnPrejuizo = nullptr;
    TEdit_Codigo_Search_ZorvantA *edHistTrans = nullptr;
    QLabel *pnHistTrans = nullptr;
    TEdit_String_Padrao *edComplTrans = nullptr;
    TEdit_String_Padrao *edLoteTrans = nullptr;
    QCheckBox *ckConsolidarResultado = nullptr;
    QLabel *imInfoConsolidar = nullptr;
    QGroupBox *gbContas = nullptr;
    TListViewDB_QZM *lvLista = nullptr;
    QCheckBox *ckTodasContas = nullptr;
    QLabel *lbTodasContas = nullptr;
    TBloqueioLancamento_QZM *BloqueioLancamento_QZM = nullptr;
    TInconsistencias_QZM *Inconsistencias_QZM = nullptr;
    QToolButton *spZeramento = nullptr;
    QToolButton *spConsultaEncExe = nullptr;
    QToolButton *spPreparacao = nullptr;
    QMenu *pmPreparacao = nullptr;
    QAction *miPreparacao = nullptr;
    QAction *miPreparacaoPP = nullptr;
    QToolButton *spConsultaDetalhada = nullptr;
    QToolButton *spCentroCusto = nullptr;

    // --- fields ------------------------------------------------------------------------------------
    bool FFezZeramento = false;
    bool FALTCTRLSHIFT = false;
    int FEmpresaDeOutraTela = 0;
    TZORV_TENCEXE_CONTASMGR *FContasDAO = nullptr;
    // The accounts already closed (BDCHAVEZER, BDCTAENC, BDCTALON).
    TZORV_TENCEXE_CONTASMGR *FContasPreparadas = nullptr;
    TListViewDB_QZM::THandlerPopup FOnClickEvent;
    bool FEMUV = false;
    bool FMsgCtaSupPrimeiraExibicao = false;
    bool FIsGLUVO = false;

protected:
    void FormCreate() override;
    void AfterAddButtons() override;
    void FormShow() override;
    void FormCloseQuery(bool &canClose) override;
    void FormDestroy() override;
    void FormKeyDown(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montaPainelPeriodo();
    void montaPainelLancamentos();
    void montaPainelTransferencia();
    void montaPainelContas();
    void montaBotoes();
    void ligaHandlers();
    void carregaEmpresa();
    void aplicaTransferencia();
    void aplicaPreparacao();
    void focaComponente(const QString &nome);
    void focaDepoisDeMostrar(QWidget *w);
    void aplicaFocoPendente();
    bool dataAntesDoFim(TEdit_Date_Padrao_QZM *edit);
    bool temFiliais();
    // The seams to the closing core (uEncExercicio_Contas.cpp).
    void carregaContasOferecidas();
    bool temPreparacaoCompleta(bool partidosPoliticos, int periodicidade);
    bool ehDonoTrocaPlano() const;

    QPointer<QObject> m_dono;
    QPointer<QWidget> m_focoPendente;
    bool m_preparacaoHabilitadaAoEntrar = false;
    bool m_saiuComEsc = false;
};

void uEncExercicio_Initialization();
void uEncExercicio_Finalization();

} // namespace zorv
