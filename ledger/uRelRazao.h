#pragma once
// TfrRelRazao ("Razão e Livro Caixa"): the printed general ledger and cash
// book of one company (or of its branches) over a period and an account
// range, in eight models (rgModelo: "Normal", "Simplificado", "Diário",
// "Livro caixa", "Livro caixa invertido", "Conta", "Auditoria", "Livro caixa
// Produtor rural"). Each model prints its own template of the product's
// library (ledger/RelatoriosRazaoNomes.h).
//
// Implementation by concern: uRelRazao.cpp (controls, option rules,
// opening), uRelRazao_Execucao.cpp (the run: spPreviaImpressaoClick, the
// ledger query, accounts without movement, the on-screen panel, the CSV
// split), uRelRazao_Funcoes.cpp (report functions, title, PDF name, book
// numbering, terms, preview clicks, rural properties).
//
// Opening. By class name with no parameters, or with [0] a boxed text
// "account.participant.development.unit" ("0" for none) and [2], [3] the
// references yyyymm of the period: the controls are filled and the preview
// starts. Direct openers may set the published controls, call edCODEMPExit
// and press spPreviaImpressao.
//
// The run (spPreviaImpressaoClick(sender)), in order: period archived,
// terms and books, secondary-chart mapping, account selection, accounts,
// cost centres and branches, dates; then TContasPlanosMGR::getRazao with the
// 43 arguments built by MontaParametrosRazao(), the accounts without
// movement, the side data of the report functions, and the base's output.
// "Não há dados a serem impressos." when nothing came back. An output of the
// report engine reads the ledger in packets (TamanhoPacoteRazao rows): the
// report's data set reads the manager's dataset at its cursor, and each move
// (frxDBDadosNext) lets the manager keep its memory, merges the accounts
// without movement ahead of the row and moves the packet window, so the
// whole ledger is never held at once.
//
// The reconciliation variant (TfrRelRazaoConciliacao) overrides fNameFormRel
// and setControleParticipante and sets FTipoConciliacao before the run.

#include "ledger/RazaoDados.h"
#include "ledger/RelatoriosRazao.h"
#include "ledger/uRelatorio_Contas_Zorvanta.h"
#include "platform/accounting/RazaoParametros.h"
#include "platform/ui/GrupoEmpreendimentos.h"

#include <QPointer>

#include <functional>
#include <memory>

class QCheckBox;
class QLineEdit;
class QComboBox;
class QListWidget;
class QSpinBox;
class QTabWidget;
class QAction;

namespace zorv {

class ClientDataSet;
class Connection;
class TComplementoOnline;
class TSQLMGR;
class TfrSimples_QZM;

class TfrRelRazao : public TfrRelatorio_Contas_Zorvanta {
    Q_OBJECT
public:
    explicit TfrRelRazao(QWidget *parent = nullptr);
    ~TfrRelRazao() override;

    // --- overrides, in slot order -------------------------------------------------------
    void AfterAddButtons() override;
    void SetListaObj(const TListaObj &lista) override;
    QString GetNomeArquivoPDF() override;
    bool GetExportPicture() override { return false; }
    void setReportEndDoc() override;
    void setAfterExportPrint_Preview() override;
    QString getTituloRelatorio() override;
    void PreviewExport() override;
    bool UtilizaControlMemoryGeracao() override { return true; }
    void OnClickPlanoSecundario(QObject *sender) override;
    // Introduced here; the reconciliation variant overrides it.
    virtual void setControleParticipante();

    // The template of the current model (see RelatoriosRazaoNomes.h).
    QString fNameFormRel() override;
    ReportDefinition GetDefinicaoRelatorio() override;
    QVariant UserFunction(const QString &methodName, const QVariantList &params) override;
    void frxUserDataSetGetValue(const QString &name, QVariant &value) override;
    void ReportClickObject(const ReportClick &click) override;

    // --- the run ------------------------------------------------------------------------
    void spPreviaImpressaoClick(QObject *sender) override;
    // The 43 arguments of getRazao from the controls (company text and
    // cost-centre text as the run computed them).
    virtual RazaoParametros MontaParametrosRazao(const QString &empresas, const QString &centrosCusto);
    // Seam for the tests: replaces the ledger query (receives the arguments,
    // answers as getRazao would after filling FContasPlanosDAO).
    using TConsultaRazao = std::function<bool(TContasPlanosMGR &mgr, const RazaoParametros &p)>;
    void SetConsultaRazao(TConsultaRazao consulta) { m_consulta = std::move(consulta); }
    RazaoParametros UltimosParametros() const { return m_ultimos; }
    // The report reads the ledger in packets of this many rows (the dataset
    // holds no more, but for accounts without movement merged into it while
    // the report reads); 0 restores the default. Tests set it small.
    static void SetTamanhoPacoteRazao(int linhas);
    static int TamanhoPacoteRazao();
    // The report data set's next event (after the cursor moved): the manager
    // keeps its memory (ControlarMemoria), then ChamaRazaoContaSemMovimento.
    void frxDBDadosNext();
    // The CSV split of the "Conta" model, announced by the base with every
    // part file.
    QStringList PosProcessaExportacao(TPrintType tipo, const QStringList &arquivos) override;

    // --- handlers -----------------------------------------------------------------------
    void edCODEMPEnter() override;
    void edCODEMPExit() override;
    void edCODEMPAfterSearch(TEdit_Codigo_Search_QZM &sender, TDAOFactory *campos) override;
    void spConfigPadraoRelClick() override;
    void spFiliaisClick() override;
    void edCODCTAINIAfterSearch() {}
    virtual void edCODCTAFINAfterSearch();
    void edDATFINExit();
    virtual void edPartIniExit();
    virtual void edPartFinExit();
    void edNumLivExit();
    void edEmpreendimentoChange();
    void edEmpreendimentoAfterSearch();
    void rgModeloClick();
    void cbCODREPChange();
    void cbCODREPExit();
    void ckCCClick();
    void ckMostraCCClick();
    void ckContraClick();
    void ckChaveClick();
    void ckTransacaoClick();
    void ckMostraContaTituloClick();
    void ckMostrarFilialClick();
    void ckDetalharFilialClick();
    void ckQuebraPaginaPorDiaClick();
    void ckCNPJParticipanteClick();
    void ckCPFCNPJParticipanteClick();
    void ckDetalharParticipanteClick();
    void ckDetalharEmpreendimentoClick();
    void ckDetalharUnidadeImobiliariaClick();
    void ckTermosClick();
    void spSelecionarClick();
    void spConfiguracoesClick();
    void spVINCBEMClick();
    void AlertaCloseFormProcLinkReverso();

    // --- rules shared by the handlers ------------------------------------------------------
    int Modelo() const;
    bool regraMostrarFiliais();
    bool getEnabledCNPJParticipante(bool prOutrosChecks);
    void controlaImpContaCC();
    void controlaAgruparCNPJ();
    void controlaModelo();
    void HabilitarCamposEmpreeUnidImob(bool prLimparEmpreend);
    void setControleTermo();
    void setEnabledTermos(bool prEnabled);
    void SetNumeroLivro();
    void setDadosLivros();
    // The report settings of this screen's class for the company, as saved
    // (orientation, signs, sheets, front and back): loaded on the company's
    // exit, saved when the settings menu closes.
    void CarregaConfiguracaoRelatorio();
    void SalvaConfiguracaoRelatorio();

    // --- report functions (see RelatoriosRazaoNomes.h) ------------------------------------------
    void AddNrPagImp(int actualPage);
    int getPagImp() const { return FNrPaginaImp; }
    // The book's number of a page of this run (AddNrPagImp's count, kept
    // nowhere): what the terms print as the first and last page.
    int getPagLivro(int actualPage) const;
    // The paragraph of the opening (abertura) or closing term.
    QString GetTextoTermo(bool abertura, int primeira, int ultima);
    QString GetContaTitulo(int prConta);
    QString GetImpCC100(int prCodEmp, qint64 prChaveLan, int prCodCentro, int prDebCre);
    int GetDataFormatada(const QDate &prData) const;
    QString GetGrupoTipoLancamento() const;
    void GetLancamentoCC100(const QString &empresas);
    void GetContasTitulos();

    // --- controls ---------------------------------------------------------------------------
    TRadioGroup_Padrao_QZM *rgModelo = nullptr;
    TRadioGroup_Padrao_QZM *rgOrdemImpressa = nullptr;
    QGroupBox *gbParticipante = nullptr;
    QLabel *lbPartIni = nullptr;
    TEdit_Codigo_Search_ZorvantA *edPartIni = nullptr;
    QLabel *pnPartIni = nullptr;
    QToolButton *spPartIni = nullptr;
    QLabel *lbPartFin = nullptr;
    TEdit_Codigo_Search_ZorvantA *edPartFin = nullptr;
    QLabel *pnPartFin = nullptr;
    QToolButton *spPartFin = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *tsOpcoes = nullptr;
    QWidget *tsOpcoes2 = nullptr;
    QWidget *tsOpcoesIncorp = nullptr;
    QWidget *tsTermos = nullptr;
    QGroupBox *gbTotais = nullptr;
    QCheckBox *cktotdia = nullptr, *cktotmes = nullptr, *cktotano = nullptr, *cktotcta = nullptr;
    QGroupBox *gbOpcoes = nullptr;
    QCheckBox *ckChave = nullptr, *ckLote = nullptr, *ckNumDoc = nullptr, *ckColDebCre = nullptr, *ckLinha = nullptr,
              *ckCtaSel = nullptr, *ckMostrarFilial = nullptr, *ckCC = nullptr, *ckDetalharParticipante = nullptr,
              *ckCNPJParticipante = nullptr, *ckMostraCC = nullptr, *ckContra = nullptr, *ckLancamentoSemCC = nullptr,
              *ckAgruparPorCNPJ = nullptr, *ckQuebraContaPagina = nullptr, *ckDCDoisLancamentos = nullptr,
              *ckIgnoraSalAnt = nullptr, *ckDetalharFilial = nullptr, *ckPularPaginaFilial = nullptr,
              *ckQuebraPaginaPorMes = nullptr, *ckContasSemMovimento = nullptr, *ckQuebraPaginaPorDia = nullptr,
              *ckLinhasZebradas = nullptr, *ckOrdemNatureza = nullptr, *ckContabilizacaoTitulo = nullptr,
              *ckTransacao = nullptr, *ckCPFCNPJParticipante = nullptr, *ckAgruparPorCPF = nullptr,
              *ckIgnoraZeramento = nullptr, *ckQuebrarComplExtenso = nullptr, *ckLancSemDadosProdRural = nullptr;
    TRadioGroup_Padrao_QZM *rgImpCta = nullptr;
    TRadioGroup_Padrao_QZM *rgOrdemContas = nullptr;
    QGroupBox *gbMostraContaTitulo = nullptr;
    QCheckBox *ckMostraContaTitulo = nullptr;
    QLabel *lbMostraContaTitulo = nullptr;
    QSpinBox *edMostraContaTitulo = nullptr;
    TRadioGroup_Padrao_QZM *rgImpContaCC = nullptr;
    QGroupBox *gbAgrupaTipoLancamento = nullptr;
    QListWidget *clAgrupaTipoLancamento = nullptr;
    QGroupBox *gbTipoLanc = nullptr;
    QFrame *pnTipoLanc = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCodTipoLancamento = nullptr;
    QLabel *pnTipoLancDesc = nullptr;
    QCheckBox *ckMostrarPropUnidade = nullptr, *ckDetalharUnidadeImobiliaria = nullptr,
              *ckDetalharEmpreendimento = nullptr, *ckSoSemEmpreedimento = nullptr;
    QLabel *lbEmpreendimento = nullptr;
    TEdit_Codigo_Search_ZorvantA *edEmpreendimento = nullptr;
    QLabel *lbUnidImobiliaria = nullptr;
    TEdit_Codigo_Search_ZorvantA *edUnidImobiliaria = nullptr;
    QGroupBox *gbLivros = nullptr;
    QLineEdit *edNumLiv = nullptr;
    QCheckBox *ckImpDefinitiva = nullptr;
    QGroupBox *gbTermos = nullptr;
    QCheckBox *ckTermos = nullptr;
    QLabel *lbDtEncerraExeSocial = nullptr;
    TEdit_Date_Padrao_QZM *edDtEncerraExeSocial = nullptr;
    QComboBox *cbCODREP = nullptr;
    TRadioGroup_Padrao_QZM *rgDataRelatorio = nullptr;
    QGroupBox *gbOpcoesTermos = nullptr;
    QCheckBox *ckCarimboHomologacao = nullptr, *ckNaoImprimirEndNaAssinatura = nullptr,
              *ckNaoImprimirEndNosTermos = nullptr;
    QGroupBox *gbAssinaturaTermos = nullptr;
    TEdit_Codigo_Search_ZorvantA *edSocioResponsavelTermos = nullptr;
    TEdit_Codigo_Search_ZorvantA *edContadorTermos = nullptr;
    QToolButton *spOk = nullptr;
    QToolButton *spVINCBEM = nullptr;

    // --- fields -------------------------------------------------------------------------------
    TTiposRazao FTipoConciliacao{trTodos};
    bool FCarregaCampos = false;
    QList<bool> FPlanoSecundarioEnabled;
    QString FFiltroImoveis;
    int FNrLivro = 0, FNrPagina = 0, FNrPaginaImp = 0;
    bool wImpressaoVideo = false;
    int FCodEmpAgrupa = 0;
    // The readable complements of grouped online entries (ComplementoOnLine),
    // built by a run with grouped entry types for the company FCodEmpAgrupa.
    QPointer<TComplementoOnline> FComplementoOnline;
    QPointer<TContasPlanosMGR> FBalanceteDAO;
    int FEmpresaAnterior = 0, FCentroCustoAnterior = 0;
    QString FClassificacaoAnterior;
    ClientDataSet *FDAOTotalizador = nullptr;
    QPointer<TfrSimples_QZM> FConsultaRazao;
    QPointer<TSQLMGR> FLancamentoCC100;
    QPointer<TSQLMGR> FCentrosCustos;
    QPointer<TContasPlanosMGR> FPlanoContasIndex;
    int FCacheContasNivelContas = -1;
    QString FCacheContasNivelContasResult;
    QPointer<TfrSimples_QZM> FLancamento;
    QAction *miFolha = nullptr;          // settings menu: pages numbered as sheets
    QAction *miFrenteVerso = nullptr;    // settings menu: sheets printed front and back

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void FormCreate() override;
    void FormShow() override;
    void FormClose() override;
    void FormDestroy() override;
    void FormKeyDown(QKeyEvent *event) override;

    // The list controls of the secondary-chart switch, in their order.
    QList<QObject *> ControlesPlanoSecundario() const;
    // Refills clAgrupaTipoLancamento with the user's saved ticks.
    void CarregaGrupoTipoLancamento();
    // Whether a company's branches exist.
    bool PossuiFiliais();
    // The run, from step 17 on (inside the status window). False: stop.
    bool ExecutaConsulta(QObject *sender, const QString &empresas, const QString &centros);
    // Merges the accounts without movement ahead of the current ledger row
    // (when asked), then moves the packet window (pAtualizaDao).
    void ChamaRazaoContaSemMovimento();
    // One merge at the current row; whether rows went in.
    bool MesclaContasSemMovimento();
    // The merge over a ledger held whole (no packets): before each ledger's
    // first row and after the last.
    void MesclaTodasContasSemMovimento();
    // The report reads the ledger again from its first row.
    void ReiniciaLeituraRazao();
    void pExecutaRazaoVideo(const QString &sql, const QVariantList &params, TContasPlanosMGR *&mgr);
    void MontaTotalizador();

private:
    // One builder per panel, in the order the controls are created (that
    // order is the tab order).
    void montaTela();
    void montaPainelModelo();
    void montaPainelParticipante();
    void montaPainelAbas();
    void montaPainelOpcoes();
    void montaPainelImpressaoConta();
    void montaPainelAgrupar();
    void montaPainelIncorporadoras();
    void montaPainelLivros();
    void montaPainelTermos();
    void montaBotoes();
    void ligaHandlers();
    GrupoEmpreendimentos FGrupoEmpreendimentos;
    bool m_csvConta = false;
    QPointer<QObject> FDono;
    TConsultaRazao m_consulta;
    RazaoParametros m_ultimos;
    QVariant m_copyName0, m_copyName1;
    // The report's rows while it reads the ledger in packets.
    std::shared_ptr<ReportDataSource> m_fonteRazao;
    bool m_emPacotes = false;
    bool m_mesclou = false;   // rows merged since the first packet was read
    // The company and signers of the terms, read once per run.
    DadosTermoRazao m_dadosTermo;
    // A definitive print whose book record failed: the message is told
    // after the output.
    QString m_erroLivro;
    QString m_classificacoesSelecionadas;   // of SelectContas, for the merge
};

// The layout options of the ledger templates as the screen's boxes stand
// (found by object name among the screen's children; a box that is missing
// counts as unchecked).
OpcoesModeloRazao OpcoesModeloRazaoDaTela(const QObject &tela);

void uRelRazao_Initialization();
void uRelRazao_Finalization();

} // namespace zorv
