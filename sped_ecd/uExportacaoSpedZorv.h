#pragma once
// TfrExportacaoSpedZorv ("Exportação de dados para o Sped contábil"): the
// screen on which the user prepares the yearly digital diary book (ECD) of
// one company: period and folder, the form of bookkeeping, the opening data
// of register 0000, the statements of block J, the signers and the writer's
// options, in four tabs ("Abertura", "Adicionais", "Demonstrações
// contábeis", "Assinatura").
//
// The screen only gathers options: the checks run on confirmation, the
// hand-over to the writer (TExportacaoSpedZorvDBMGR, through CopiaOpcoes
// into an OpcoesExportacaoECD) and the steps after the export live in
// uExportacaoSpedZorv_Confirmar.cpp. The toolbar opens the account
// preparation (F6), the I157 balances, the automatic SPED runs and the
// history of exports; the diary-book number of a definitive ECD is taken
// from TLIVRO (kind 9) through TControleLivroECD.
//
// Check lists are QListWidgets of checkable items. The items of
// clbPlanoFormula carry the plan code (Qt::UserRole), its formula kind
// (kRoleTipoFormula) and whether it is a CPC 26 structure (kRoleCPC26);
// the items of clbListaArquivos read "<type> - <path>" (the type text of
// cbTipoDocumento up to its "- ", e.g. "010 - /tmp/notas.rtf").

#include "platform/legal/OpcoesExportacaoECD.h"
#include "platform/ui/TfrIntegracao_Empresa_Padrao_QZM.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QTabWidget;
class QToolButton;
class QAction;
class QGridLayout;
class QVBoxLayout;
class QWidget;

namespace zorv {

struct EntradaChecagemECD;
struct ParadaChecagemECD;
struct TProcessoInfo;
class TComboBox_Loockup_Padrao_QZM;
class TComboBox_Padrao_QZM;
class TDAOFactory;
class TDadosAdicionais;
class TEMPRESAS_CONTAS_ECD_I157MGR;
class TEdit_Codigo_Search_QZM;
class TEdit_Codigo_Search_ZorvantA;
class TEdit_Date_Padrao_QZM;
class TEdit_Diretorio_Padrao_QZM;
class TEdit_Numerico_Padrao_QZM;
class TEdit_String_Padrao;
class TInteger_Padrao_QZM;
class TItemSaldoI157;
class TPLANOS_TPLA_ECD_I157MGR;
class TPLANOS_TPLA_ECFMGR;
class TPLANOS_TPLA_SPEDMGR;
class TRadioGroup_Padrao_QZM;
class TSelecionaCentroCustos_QZM;
class TString_QZM;
enum class TExitKind;

// The formula kind a formula-plan item of clbPlanoFormula carries.
struct TTipoFormulaPlano {
    int TipoFor = 0;
    bool CPC26 = false;
};

// The I157 data of an export: the accounts manager of the transfer (the
// developer's or the standard one), its balance items and whether its
// check found differences.
class TDadosI157 : public QObject {
    Q_OBJECT
public:
    explicit TDadosI157(QObject *owner = nullptr) : QObject(owner) {}
    TDAOFactory *ListaContas = nullptr;
    const QList<TItemSaldoI157> *ListaContasCC = nullptr;
    bool TemInconsistencia = false;
};

class TfrExportacaoSpedZorv : public TfrIntegracao_Empresa_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrExportacaoSpedZorv(QWidget *parent = nullptr);
    ~TfrExportacaoSpedZorv() override;

    // Item roles of clbPlanoFormula.
    static constexpr int kRoleCodigo = Qt::UserRole;
    static constexpr int kRoleTipoFormula = Qt::UserRole + 1;
    static constexpr int kRoleCPC26 = Qt::UserRole + 2;
    static TTipoFormulaPlano TipoFormulaItem(const QListWidgetItem *item);

    // Unit constants: the nature of the book by form, and the refusal of F6.
    static const QString C_NATUREZA_PADRAO;
    static const QString C_NATUREZA_RAS;
    static const QString C_NATUREZA_INV;
    static const QString C_MENSAGEM_PERMISSAO;

    // ---- field rules (tabs "Abertura" and "Adicionais") ---------------------
    void edCODEMPExit(TExitKind kind);
    void edCODEMPAfterSearch();
    void edDataIniEnter();
    void edDataIniExit(TExitKind kind);
    // saiuDoCampo: the user left the end date itself (not the first show).
    void edDataFimExit(TExitKind kind, bool saiuDoCampo = true);
    void cbEscrituracaoChange();
    void cbFinalidadeEscrituracaoChange();
    void cbTipoECDChange();
    void edCodEmpSCPChange();
    // False (the CNPJ marked inconsistent) when it is the company's own.
    bool edCNPJSCPValidar();
    void cbPorteChange();
    void edInscAuditorExit(TExitKind kind);
    void cbApuracaoExit();
    void cbTipoDemonsChange();
    void edCODPFORExit();
    void ckCOSIFClick();
    void ckEstruturaJ150L8Click();
    void ckNaoExpCtasZeradasI155Click();
    void ckTrocaContadorJ005Click();
    void ckEscrituracaoConsolidadoraClick();
    void tsAdicionaisShow();
    void controlaAgrupaJ100();
    void clbPlanoFormulaClickCheck();
    void edDocumentoChange();
    void edJ801Change();
    // Delete on clbListaArquivos.
    void clbListaArquivosDelete();
    void rgResponsavelClick();
    void rgTipoProcuradorClick();
    void edArquivoExit(TExitKind kind);
    void SetEnableJ801(bool enable);
    void SetPreencheListas();
    void getNiveisContas();
    void carregaNotasExplicativas();

    // ---- toolbar and findings -----------------------------------------------
    void spPlanoSpedClick();
    void spI157Click();
    void spSelecionaCCClick();
    void spSpedAutomaticoClick();
    void spConsultaClick() override;
    void spConfigPadraoRelClick() override;
    void mmSalvarConfigClick();
    void inInconsistencias_QZMExecuteItem(const QString &texto);
    // The account number a finding names ("... conta 123 ..."); 0 when none.
    static int NumeroContaInconsistencia(const QString &texto);

    // ---- diary-book number ---------------------------------------------------
    bool existeNumeroLivroECD();
    bool DeveInformarNumLivro();
    bool GetReferenciaLivroECD();
    void edNumeroLivroDiarioEnter();
    void edNumeroLivroDiarioExit(TExitKind kind);
    void ckECDDefinitivaClick();

    // ---- saved configurations --------------------------------------------------
    void AddValorI157(const QString &nome, const QString &valor, int sequencia);
    TDadosAdicionais *CreateDadosAdicionais();
    void AfterLoadDadosAdicionais(int empresa, int sequencia);

    // The checked branches "1,2,3", or the company alone for a decentralised
    // book from 2019 on.
    QString MatrizFiliais();
    // The checked accountants "12,15" (empty: none).
    QString ContadoresSelecionados() const;

    // ---- confirmation (uExportacaoSpedZorv_Confirmar.cpp) -------------------
    void spConfirmarClick() override;
    bool TemEncerramento();
    // A new TDadosI157 owned by the screen; the caller frees it.
    TDadosI157 *getDadosI157();
    void AfterConfirmar();
    void CopiaOpcoes(OpcoesExportacaoECD &op);
    // -- confirmation section (owned with uExportacaoSpedZorv_Confirmar.cpp) --
    // The screen's values as the checks read them.
    EntradaChecagemECD EntradaChecagem();
    // Shows a stop (or raises it in an unattended run) and moves the focus.
    void ParaNaChecagem(const ParadaChecagemECD &parada, bool aviso = false);
    // Brings the tab of that caption to the front and focuses the control
    // of that name when it can take the focus.
    void FocaAbaControle(const QString &aba, const QString &controle);
    // The DRE information, the archive and the book-number checks (the
    // first steps, audit mode included); false when one stopped.
    bool ChecagensIniciais();
    // The chain of checks; false when one of them stopped the export.
    bool ChecagensAntesDaExportacao();
    // The end of the delivered file the I157 screen read; null without I157 rows.
    QDate DataFimArquivoI157();
    // After the writer succeeded: saved values, I157 values, history row and
    // diary book, in one transaction.
    void GravaRegistroExportacao();
    // Runs AfterConfirmar when the explanatory-note screen closes.
    void AlertaCloseFormProcNotaExp();
    // The unattended run's context: the finding handed to the task (null:
    // none set); FMensagemInconsistencia keeps the same text.
    TProcessoInfo *FProcessoInfo = nullptr;
    QString FMensagemInconsistencia;

    // ---- state ---------------------------------------------------------------
    TPLANOS_TPLA_SPEDMGR *FPLANOS_TPLA_SPED = nullptr;
    TPLANOS_TPLA_ECFMGR *FPLANOS_TPLA_ECFMGR = nullptr;
    QPointer<QWidget> FFormNotaExp;
    int FEmpresa = 0;
    int FCodPlaPadraoAnt = 0;
    bool FEncerramentoAnual = false;
    int FCountJ800Ant = 0;
    TPLANOS_TPLA_ECD_I157MGR *FDAOI157 = nullptr;
    TEMPRESAS_CONTAS_ECD_I157MGR *FDAOI157Incorp = nullptr;
    int FCacheNivelContas = -1;
    QList<QWidget *> FListaTabOrderr;
    bool FTabGeradoNaGambe = false;
    bool FFirstShow = true;
    TInteger_Padrao_QZM *FPlanoI157 = nullptr;
    TString_QZM *FArquivo157 = nullptr;
    TListaObj FListaObj;
    bool EstaNaAuditoria = false;
    bool IsClosingAuditoria = false;
    bool FIsGLUVO = false;
    int OriginalWidth = 0;
    int OriginalHeight = 0;
    // Saved values are being loaded: the boxes do not inform.
    bool FCarregandoValores = false;
    // edCNPJAuditor's document kind: 0 CPF, 1 CNPJ, 2 other (F5 switches).
    int FTipoDocAuditor = 1;
    // cbPorte "1": the auditor's document must be filled.
    bool FCNPJAuditorObrigatorio = false;
    // The company has a default configuration of this screen (the pressed
    // state of spConfigPadraoRel).
    bool FConfigPadrao = false;

    // ---- controls: header ------------------------------------------------------
    QLabel *lbCidadeEmpresa = nullptr;
    QTabWidget *pgRegistros = nullptr;
    QWidget *tsAbertura = nullptr;
    QWidget *tsAdicionais = nullptr;
    QWidget *tsDemonstracoes = nullptr;
    QWidget *tsAssinatura = nullptr;

    // ---- tab "Abertura" --------------------------------------------------------
    QLabel *lbEscrituracao = nullptr;
    TComboBox_Padrao_QZM *cbEscrituracao = nullptr;
    QLabel *lbDataIni = nullptr;
    TEdit_Date_Padrao_QZM *edDataIni = nullptr;
    QLabel *lbDataFim = nullptr;
    TEdit_Date_Padrao_QZM *edDataFim = nullptr;
    QLabel *lbApuracao = nullptr;
    TComboBox_Padrao_QZM *cbApuracao = nullptr;
    QLabel *lbDataPlano = nullptr;
    TEdit_Date_Padrao_QZM *edDataPlano = nullptr;
    TRadioGroup_Padrao_QZM *rgContabilizacao = nullptr;
    QLabel *lbCODPFOR = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODPFOR = nullptr;
    QLabel *pnCODPFOR = nullptr;
    QLabel *lbSituacao = nullptr;
    TComboBox_Padrao_QZM *cbSituacao = nullptr;
    QLabel *lbIndicador = nullptr;
    TComboBox_Padrao_QZM *cbIndicador = nullptr;
    QLabel *lbFinalidadeEscrituracao = nullptr;
    TComboBox_Padrao_QZM *cbFinalidadeEscrituracao = nullptr;
    QLabel *lbHash = nullptr;
    TEdit_String_Padrao *edHash = nullptr;
    QLabel *lbNireSubst = nullptr;
    TEdit_String_Padrao *edNireSubst = nullptr;
    QLabel *lbCodInst = nullptr;
    TComboBox_Padrao_QZM *cbCodInst = nullptr;
    QCheckBox *ckExportaReferencial = nullptr;
    QCheckBox *ckExportaZeradas = nullptr;
    QCheckBox *ckExportarCC = nullptr;
    QCheckBox *ckECDDefinitiva = nullptr;
    QLabel *iiECDDefinitiva = nullptr;
    QLabel *lbNumeroLivroDiario = nullptr;
    TEdit_Numerico_Padrao_QZM *edNumeroLivroDiario = nullptr;
    QLabel *lbDataConv = nullptr;
    TEdit_Date_Padrao_QZM *edDataConv = nullptr;
    QLabel *lbDataEncerramentoSoc = nullptr;
    TEdit_Date_Padrao_QZM *edDataEncerramentoSoc = nullptr;
    QLabel *lbNatLivro = nullptr;
    TEdit_String_Padrao *edNatLivro = nullptr;
    QLabel *lbEscrituracaoCentralizada = nullptr;
    TComboBox_Padrao_QZM *cbEscrituracaoCentralizada = nullptr;
    QLabel *lbMudancaPlanoContas = nullptr;
    TComboBox_Padrao_QZM *cbMudancaPlanoContas = nullptr;
    QCheckBox *ckEstruturaJ150L8 = nullptr;
    QCheckBox *ckEscrituracaoConsolidadora = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODGRPECO = nullptr;
    QLabel *pnCODGRPECO = nullptr;
    QCheckBox *ckExportaRegI075 = nullptr;
    QLabel *iiExportaRegI075 = nullptr;
    QCheckBox *ckNaoExpCtasZeradasI155 = nullptr;
    QCheckBox *ckCOSIF = nullptr;

    // ---- tab "Adicionais" --------------------------------------------------------
    QLabel *lbTipoECD = nullptr;
    TComboBox_Padrao_QZM *cbTipoECD = nullptr;
    QLabel *lbCodEmpSCP = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCodEmpSCP = nullptr;
    QLabel *pnCodEmpSCP = nullptr;
    QLabel *lbCNPJSCP = nullptr;
    TEdit_String_Padrao *edCNPJSCP = nullptr;
    QLabel *lbCTAESTOQUE = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCTAESTOQUE = nullptr;
    QToolButton *spCTAESTOQUE = nullptr;
    QLabel *pnCTAESTOQUE = nullptr;
    QLabel *lbPorte = nullptr;
    TComboBox_Padrao_QZM *cbPorte = nullptr;
    QLabel *lbNomeAuditor = nullptr;
    TEdit_String_Padrao *edNomeAuditor = nullptr;
    QLabel *lbInscAuditor = nullptr;
    TEdit_String_Padrao *edInscAuditor = nullptr;
    QLabel *lbCNPJAuditor = nullptr;
    TEdit_String_Padrao *edCNPJAuditor = nullptr;
    QLabel *lbContaAjusteECF = nullptr;
    TEdit_Codigo_Search_ZorvantA *edContaAjusteECF = nullptr;
    QLabel *pnContaAjusteECF = nullptr;
    QLabel *imContaAjusteECF = nullptr;
    QCheckBox *ckTrocaContadorJ005 = nullptr;

    // ---- tab "Demonstrações contábeis" -------------------------------------------
    QGroupBox *gbJ800 = nullptr;
    QLabel *lbPlanoFormula = nullptr;
    QListWidget *clbPlanoFormula = nullptr;
    QCheckBox *ckExportarAnualDemonstrativo = nullptr;
    QLabel *iiExportarAnualDemonstrativo = nullptr;
    QCheckBox *ckSaldoAnteriorAnualDFC = nullptr;
    QLabel *lbTipoDocumento = nullptr;
    TComboBox_Padrao_QZM *cbTipoDocumento = nullptr;
    QLabel *lbDocumento = nullptr;
    TEdit_Diretorio_Padrao_QZM *edDocumento = nullptr;
    QListWidget *clbListaArquivos = nullptr;
    QLabel *lbNotaExplicativa = nullptr;
    TComboBox_Loockup_Padrao_QZM *cbNotaExplicativa = nullptr;
    QCheckBox *ckExportarAnual = nullptr;
    QLabel *iiExportarAnual = nullptr;
    QGroupBox *gbJ210 = nullptr;
    QLabel *lbTipoDemons = nullptr;
    TComboBox_Padrao_QZM *cbTipoDemons = nullptr;
    QLabel *lbPlanoJ210 = nullptr;
    TEdit_Codigo_Search_ZorvantA *edPlanoJ210 = nullptr;
    QLabel *pnPlanoJ210 = nullptr;
    QLabel *lbCtaDLPA = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCtaDLPA = nullptr;
    QLabel *pnCtaDLPA = nullptr;
    QGroupBox *gbJ100 = nullptr;
    QLabel *lbPlanoJ100 = nullptr;
    TEdit_Codigo_Search_ZorvantA *edPlanoJ100 = nullptr;
    QLabel *pnPlanoJ100 = nullptr;
    QLabel *lbNivelConta = nullptr;
    QListWidget *clNivelConta = nullptr;
    QCheckBox *ckAgruparPorCNPJ = nullptr;
    QCheckBox *ckAgruparApenasCpf = nullptr;
    QCheckBox *ckAgruparApenasCnpj = nullptr;
    QCheckBox *ckExportarNE = nullptr;

    // ---- tab "Assinatura" ----------------------------------------------------------
    QGroupBox *gbJ801 = nullptr;
    QLabel *lbJ801 = nullptr;
    TEdit_Diretorio_Padrao_QZM *edJ801 = nullptr;
    QCheckBox *ckPossuiAlteracaoLancamentos = nullptr;
    QLabel *lbContadores = nullptr;
    QListWidget *clbContadores = nullptr;
    QLabel *lbCodMotSubstituicao = nullptr;
    TComboBox_Padrao_QZM *cbCodMotSubstituicao = nullptr;
    QGroupBox *gbJ930 = nullptr;
    TRadioGroup_Padrao_QZM *rgResponsavel = nullptr;
    QGroupBox *gbProcuradorEletronico = nullptr;
    TRadioGroup_Padrao_QZM *rgTipoProcurador = nullptr;
    QLabel *lbProcurador = nullptr;
    TEdit_Codigo_Search_ZorvantA *edProcurador = nullptr;
    QLabel *pnProcurador = nullptr;

    // ---- toolbar and components ----------------------------------------------------
    QToolButton *spPlanoSped = nullptr;
    QToolButton *spSelecionaCC = nullptr;
    QToolButton *spI155 = nullptr;
    QToolButton *spI157 = nullptr;
    QToolButton *spSpedAutomatico = nullptr;
    QAction *mmSalvarConfig = nullptr;
    TSelecionaCentroCustos_QZM *SelecionaCentroCustos = nullptr;

protected:
    void SetCriaDao() override;
    void ExecuteFimProcesso() override;
    void FormCreate() override;
    void FormShow() override;
    void FormKeyDown(QKeyEvent *event) override;
    void FormCloseQuery(bool &canClose) override;
    void FormClose() override;
    void AfterAddButtons() override;
    // Becoming visible (true) or hidden.
    void VisibleChanging(bool visivel);
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void montaPainelAbertura();
    void montaPainelAberturaFim(QGridLayout *g);
    void montaGrupoJ210(QWidget *p, QVBoxLayout *v);
    void montaGrupoJ100(QWidget *p, QVBoxLayout *v);
    static QString textoTrocaContador();
    void SetTipoDocAuditor(int tipo);
    void umaDasDuasJ210(TEdit_Codigo_Search_ZorvantA *digitado, TEdit_Codigo_Search_ZorvantA *outro);
    void montaPainelAdicionais();
    void montaPainelDemonstracoes();
    void montaPainelAssinatura();
    void montaBarra();
    void conecta();
    void atualizaEncerramentoAnual();
    void avisaPeriodoIncompleto();
    void regraPorte();
    void regraFinalidade();
    void regraEstoque();
    void regraJ150L8();
    void regraTipoECD(bool avisar);
    bool validaArquivoAnexo(TEdit_Diretorio_Padrao_QZM *edit, QWidget *aba, bool lista);
    void montaListaTabOrder();
    bool moveFoco(bool avancar);
    TListaObj parametrosPreparacao(qint64 indicador, const QString &empresas);
    int anoIni() const;
    int anoFim() const;
    int planoContas();
    bool FMudandoAba = false;
};

void uExportacaoSpedZorv_Initialization();
void uExportacaoSpedZorv_Finalization();

} // namespace zorv
