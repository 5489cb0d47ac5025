#pragma once
// TfrConsultaLancamento: the entry query. Lists the journal entries of one
// company (and, when ticked, its branches) over a period, narrows and
// searches them, describes the current entry (accounts, history, notes,
// cost-centre split, full complement) and runs the maintenance actions on
// them: reconciliation ticks, deletion of one or of every listed entry
// (moved to the trash, under the period locks), F4 change or copy, copy and
// cut, bulk alteration, manual transactions, withholding data and the
// apportionment viewer.
//
// Opening (by class name through the launcher; the owner decides):
//  - host menu or any other owner: the host's current company (WP_EMPRESA),
//    the months around the current reference;
//  - the entry screen's search (owner the entry screen's key edit, F3/F5):
//    [0] TDadosLancamento (the entry being typed), [1]
//    tParametrosBuscaLancTecla; the list is the entry manager's
//    GetBuscaLancF3/GetBuscaLancF5; Enter on an entry writes its key into the
//    entry screen's edCHAVE and simulates Enter there;
//  - the entry screen itself as owner: its company and month;
//  - balance screens: FConsultaParaCadastro, Enter opens "TfrLancamento" on
//    the entry under the cursor.
//
// Order: constructor -> FormCreate (flags reset, managers by SetDAOFactory,
// owner read) -> SetListaObj (parameter paths load their own list) ->
// FormShow (company re-read from an entry-screen owner, list loaded unless a
// parameter path already did, keep-filter rules last) -> ... ->
// FormCloseQuery (re-enables the opener, stores the keep-filter state) ->
// FormClose -> FormDestroy.
//
// Subclasses (the trash query) change behaviour through GetCaptionTela,
// GetTipoConsulta, GetTipoMasterRateio, GetChaveListaExclusao, SetListaObj
// and the trash flag FLixeira, which they set before FormCreate runs.

#include "entry_maintenance/ConsultaLancamentoConsultas.h"
#include "platform/accounting/TRateio.h"
#include "platform/accounting/TFiltroLancamentoMGR.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"
#include "platform/ui/TfrConsulta_Padrao_QZM.h"

#include <QDate>
#include <QFrame>
#include <QPointer>
#include <QToolButton>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QSplitter;

namespace zorv {

class TComplementoOnline;
class TLancamentoMGR;
class TLancamentoCentroCustoMGR;
class TZORV_EMPRESA_TTRANSLANMGR;
class TZORV_EMPRESAS_TLANCARAMGR;
class TZORV_EMPRESAS_TVINCTRANSACAOMGR;
class TTransacaoContabil;
class TDadosLancamento;
class TfrLancamento;

// Where each of the grid's pictures stands in its list, filled when the
// pictures are given to the grid (-1: not there).
struct TIconsLancamentoIndex {
    int Checked = -1;      // "iChecked": the side is reconciled
    int UnChecked = -1;    // "iUnChecked": the side is not
    int Warning = -1;      // "iPendente14": the side is pending
    int Plus = -1;         // a folded group
    int Minus = -1;        // the expanded group
    int Checked_X_SB = -1; // "iChecked_X_SB": an open transaction
    int Checked_SB = -1;   // "iChecked_SB": a closed transaction
};

// The kinds of change of the bulk alteration screen.
enum TTipoTroca { tpLancamento = 0, tpProdutorRural = 1 };

// What the query hands the bulk alteration screen, in this order of its
// parameter list (the screen reads them by position).
struct TParametrosAlteracaoLancamento {
    TEdit_Codigo_Search_QZM *EditMaster = nullptr;
    TTypeConsultas TipoConsulta = tcLancamentos;
    int prTWControles = 0;             // twcNenhum: no control of the opener is changed
    qint64 prChaveLan_Atual = 0;
    QString prValorCampoF4;
    int prCodEmp_Atual = 0;
    TSelecionaFiliais_QZM *prSelecaoFiliais = nullptr;
    QString prSegundoValorCampoF4;
    TTipoTroca prTipoTroca = tpLancamento;
    int prDebito = 0;                  // the row's accounts when one row is selected
    int prCredito = 0;
    TListaObj Lista() const;
};

class TfrConsultaLancamento : public TfrConsulta_Padrao_QZM {
    Q_OBJECT
    // Read by name by the entry screen (it knows the query only by class name).
    Q_PROPERTY(bool FConsultaParaCadastro READ GetConsultaParaCadastro WRITE SetConsultaParaCadastro)
    Q_PROPERTY(QObject *FLancamentoDAO READ GetLancamentoDAOObj)
    // Read by name by the screens this query opens.
    Q_PROPERTY(int CodPlano READ getCodPlano WRITE setCodPlano)
    Q_PROPERTY(int CodHistorico READ getCodHistorico WRITE setCodHistorico)
    Q_PROPERTY(bool ConsultaParaCadastro READ GetConsultaParaCadastro WRITE SetConsultaParaCadastro)
    Q_PROPERTY(QObject *EditEmp READ GetEditEmp)
public:
    explicit TfrConsultaLancamento(QWidget *parent = nullptr);
    ~TfrConsultaLancamento() override;

    // --- what the subclasses change --------------------------------------------------
    virtual QString GetCaptionTela();                    // "Consulta lançamentos da empresa"
    virtual TTypeConsultas GetTipoConsulta();            // tcLancamentos
    virtual TTypeCodeMasterRateio GetTipoMasterRateio(); // tcEmpresa
    // The item of the current row in the recovery list: company and key joined by ";".
    virtual QString GetChaveListaExclusao();

    void SetListaObj(const TListaObj &lista) override;

    // --- read by the screens this query opens ----------------------------------------
    int getCodPlano();
    void setCodPlano(int v) { FCodPlano = v; }
    int getCodHistorico();
    void setCodHistorico(int v) { FCodHistorico = v; }
    bool GetConsultaParaCadastro() const { return FConsultaParaCadastro; }
    void SetConsultaParaCadastro(bool v) { FConsultaParaCadastro = v; }
    TEdit_Codigo_Search_QZM *GetEditEmp() const { return FEditEmp.data(); }
    TSelecionaFiliais_QZM *GetSelecionaFiliais() const { return SelecionaFiliais.data(); }
    int GetCodEmpresa() const { return FCodEmpresa; }
    QDate GetDtIni() const { return FDtIni; }
    QDate GetDtFim() const { return FDtFim; }
    bool GetLixeira() const { return FLixeira; }
    QObject *GetLancamentoDAOObj() const;

    // --- loading ---------------------------------------------------------------------
    // The statement of the list as the screen describes it (companies,
    // reconciled-entries keys, kind, grouping) with the flags of the list.
    TComandoSql getSelectLancamentos_X();
    // Runs it on FLancamentoDAO; a failure leaves an empty list that keeps its columns.
    void SelectLancamento();
    void carregaLancamentos(bool prCentroCusto, bool prConciliacao);
    // Entries with one side missing (company, or the first day of the current month when prData is null).
    void getSelectLancamentosDiferenca(int prCodEmp, const QDate &prData);
    // Re-runs the current statement and returns to the record number when it still exists.
    void RepeteConsultaNoRegistro();
    // The statement of the list shown, with its bound values (the screens
    // that work on the listed entries wrap it; none when nothing is listed).
    const TComandoSql &GetComandoAtual() const;

    // --- actions -------------------------------------------------------------------------
    void spFiltrarClick() override;
    void spRetirarFiltroClick(QObject *sender = nullptr) override;
    void spRepetePesquisaClick(QObject *sender = nullptr) override;
    void spExcluirClick() override;
    void spExcluirTodosClick() override;
    void spTotLanClick();
    void spLancAtualClick();
    void spConciliacaoClick();
    void spTrocaGlobalFiltroClick();
    void spTrocaProdutorRuralClick();
    void spGerarTransacaoClick();
    void spY570Click();
    void spRateioClick();
    void spFiliaisClick();
    void spDestacarClick();
    void pAbrirCopia(int prCopiar);
    // Reconciliation tick on the current cell (BDCONCD / BDCONCC).
    void setLancamentoConciliado();
    // F4 on the grid: change or copy of the current entry.
    void AlterarOuCopiarLancamento();
    // Opens "TfrLancamento" on the current entry (or the given key).
    void AbrirLancamento(int empresa, qint64 chave);
    // Returns the current entry to the opener (Enter): entry-screen search,
    // differences drill-down, balance openers.
    bool RetornaLancamento();
    // Ctrl+C: the current cell as shown (the full complement when cut at 200).
    void CopiarCelula();
    // The description panel and the cost-centre grids of the current row.
    void pMostraDescricao_ContaHistorico();
    void AtualizaDetalhes();
    void pAbilitaY570();
    // The text a cell shows (after the base's formatting); used by Ctrl+C.
    QString TextoCelula(const QString &campo);
    // Reloads the list as the screen describes it (after a change of the
    // branches, the transaction state, the grouping, a search).
    void recarrega();
    // Grouping of integration entries: the kinds ticked in pmAgrupar.
    void getAgrupamento();
    void setAgruparClick();
    void setColunaGrupo();
    // The kinds offered follow the systems installed beside this one
    // (WP_SISTEMAS): the fiscal books (100), the payroll (200); the button
    // also for the LALUR module alone. A kind not offered is unticked.
    void pVerificaBotoesAgrupar();
    // The kinds' captions in the product's standard wording.
    void SetTituloPopUpAgrupar();
    // A click on the group column of a group row or Enter on it: opens or
    // folds the group; false on an ordinary entry row.
    bool expandeOuRecolheGrupo(TGestoGrupoLancamento prGesto);
    // "Substituir dados" on the company of the list (and its selected rows).
    void spSubistituirLancamentosClick();

    // The installation's customisation code (WP_PERSONALIZACAO_CODIGO) for
    // which a failed incremental search is recovered: the failure goes to
    // the audit log and the search runs again without the rest of the
    // filter. 0 (the default): no installation; the failure is raised.
    static int FPersonalizacaoRecuperaPesquisa;
    static bool RecuperaPesquisaHabilitada();
    // The delayed search once typing pauses: with "Filtrar" down the list is
    // read again from the server narrowed by the text (see above).
    void TimerDelayedIncrementalSearchTimer() override;

    // The computer's date; tests fix it (an empty function restores it).
    static void SetDataAtual(std::function<QDate()> fn);
    static QDate hoje();
    // The company's name (TEMPRESAS), empty when unknown.
    static QString NomeEmpresa(int codigo);

    // --- state (fields other screens read) -----------------------------------------------
    TLancamentoMGR *FLancamentoDAO = nullptr;
    TLancamentoMGR *FLancamentoAlterando = nullptr;
    TZORV_EMPRESA_TTRANSLANMGR *FZORV_EMPRESAS_TRANSLAN = nullptr;
    TZORV_EMPRESAS_TLANCARAMGR *FZORV_EMPRESAS_TLANCARADAO = nullptr;
    TLancamentoCentroCustoMGR *FCentroCustoDebitoDAO = nullptr;
    TLancamentoCentroCustoMGR *FCentroCustoCreditoDAO = nullptr;
    TZORV_EMPRESAS_TVINCTRANSACAOMGR *FDAOTran = nullptr;
    TTransacaoContabil *FTransacao = nullptr;
    QPointer<TSelecionaFiliais_QZM> SelecionaFiliais;

    int FCodEmpresa = 0;
    QString FNomeEmpresa;
    bool FUsaCC = false;
    bool FLancaIncorporadora = false;
    QDate FDtIni, FDtFim;
    int FFiltroRef = 0;
    bool FOrderByNormal = true;
    QString FAgrupar;
    // Readable complements of the grouped online entries, built on first use
    // for the query's company.
    QPointer<TComplementoOnline> FComplementoOnLine;
    int FRecNoExpandir = 0, FTotLanExpandir = 0;
    QString FChaveLancConciliado, FEmpLancConciliado;
    bool FPintaLCC = false, FPintaLanPla = false, FPintaLanZera = false, FPintaOnLine = false, FPintaIntegra = false,
         FPintaLanConciliado = false;
    bool FPodeDesconciliar = false;
    QString FUsuarioDesconciliar;
    bool wDiferenca = false;
    bool FAbertoPeloMenuConsultas = false;
    bool FConsultaParaCadastro = false;
    TIconsLancamentoIndex FBMPIndex;
    // Binds the list to the entry screen's privileges ("TfrLancamento"):
    // deleting from the query needs the right to delete entries.
    TFieldsContainer *fieldsContainerLancamentos = nullptr;

    // --- controls ------------------------------------------------------------------------
    QToolButton *spAgruparLancamento = nullptr;
    QToolButton *spRateio = nullptr;
    QToolButton *spTotLan = nullptr;
    QToolButton *spLancAtual = nullptr;
    QToolButton *spConciliacao = nullptr;
    QToolButton *btCor = nullptr;
    QToolButton *spTrocaGlobalFiltro = nullptr;
    QToolButton *spGerarTransacao = nullptr;
    QToolButton *spCopiar = nullptr;
    QToolButton *spTrocaProdutorRural = nullptr;
    QToolButton *spSubistituirLancamentos = nullptr;
    QToolButton *spFiliais = nullptr;
    QToolButton *spTransacaoAberta = nullptr;
    QToolButton *spDestacar = nullptr;
    QToolButton *spY570 = nullptr;
    QFrame *sepFiliais = nullptr;
    QFrame *ToolButton2 = nullptr;
    QFrame *ToolButton3 = nullptr;
    QFrame *ToolButton4 = nullptr;
    QFrame *ToolButton5 = nullptr;
    QMenu *pmAgrupar = nullptr;
    QMenu *pmCentroCusto = nullptr;
    QAction *miVisualizar = nullptr;
    QMenu *pmDestacaLanc = nullptr;
    QAction *mmLancRateios = nullptr;       // "Lançamentos com Rateio (azul)"
    QAction *mmLancPlanilhas = nullptr;     // "Lançamentos de Planilhas (Marrom)"
    QAction *mmLancZeramento = nullptr;     // "Lançamentos de Zeramento (verde)"
    QAction *mmLancOnLine = nullptr;        // "Integração online (Vermelho)"
    QAction *mmLancIntegracoes = nullptr;   // "Integrações diversas (Oliva)"
    QAction *mmLancConciliados = nullptr;   // "Lançamentos conciliados (Roxo)"
    QMenu *pmCopiar = nullptr;
    QAction *miCopiar = nullptr;
    QAction *miRecortar = nullptr;
    QMenu *pmFiltroTransacao = nullptr;
    QAction *miTransacaoAberta = nullptr;   // tag 1
    QAction *miTransacaoFechada = nullptr;  // tag 2
    QAction *miTransacaoTodas = nullptr;    // tag 0
    QFrame *pnContaHistorico = nullptr;
    QLabel *lbDebito = nullptr;
    QLabel *lbCredito = nullptr;
    QLabel *lbHistorico = nullptr;
    QLabel *lbObservacaoDebito = nullptr;
    QLabel *lbObservacaoCredito = nullptr;
    QLabel *lbDescricaoLancamento = nullptr;
    QLabel *lbEmpreendimentoDeb = nullptr;
    QLabel *lbUnidadeDeb = nullptr;
    QLabel *lbEmpreendimentoCre = nullptr;
    QLabel *lbUnidadeCre = nullptr;
    QFrame *pnComplementoCompleto = nullptr;
    QPlainTextEdit *mmComplementoCompleto = nullptr;
    QWidget *pnCentroCusto = nullptr;
    TDBGrid_Padrao_QZM *grCentroCustoDebito = nullptr;
    TDBGrid_Padrao_QZM *grCentroCustoCredito = nullptr;

signals:
    // The list was (re)loaded.
    void listaCarregada();

protected:
    TDAOFactory *SetDAOFactory() override;
    // Deleting needs the user's delete right on the entry screen as well.
    bool getPermissaoExcluir() override;
    void SearchFilter(const QString &campo, const QString &texto) override;
    bool PodeDeletarRegistro() override;
    void grGridBeforeDeleteRecord(bool &cancelar) override;
    void grGridFimProcessoExclusaoRecord() override;
    void grGrid_Padrao_QZMMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect, TCanvasGrid &canvas,
                                     const TColunaGrid &coluna, QString &texto) override;
    void grGrid_Padrao_QZMMostraDadoImagem(const TCampoGrid &campo, bool focado, const QRect &rect,
                                           TCanvasGrid &canvas, const TColunaGrid &coluna, int &indice) override;
    // The complement cell of a folded group row of online entries: what the run was.
    QString ComplementoOnLineGrupo(const TCampoGrid &campo, const QString &texto);
    // The row belongs to the group shown open (its group row or its entries).
    bool linhaDoGrupoAberto(const TCampoGrid &campo) const;
    void Select_Consulta() override;
    void EscolheRegistro() override;

    void FormCreate() override;
    void FormShow() override;
    void FormCloseQuery(bool &canClose) override;
    void FormClose() override;
    void FormDestroy() override;
    void FormKeyDown(QKeyEvent *event) override;
    void OnActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Trash query: set by the subclass before FormCreate runs.
    bool FLixeira = false;
    // Recovery list of the trash query (items of GetChaveListaExclusao);
    // ListaLixeiraAlterada runs after every change.
    QStringList FListaLixeira;
    void ToggleListaExclusao();
    virtual void ListaLixeiraAlterada() {}

    // The transaction keeper of deleted entries (created on first use).
    TTransacaoContabil *GetTransacao();
    // The company edit an action uses: FEditEmp, else the entry screen's edCODEMP.
    TEdit_Codigo_Search_QZM *EditEmpresaAcao();

    QPointer<TEdit_Codigo_Search_QZM> FEditEmp;
    bool FEditEmpProprio = false;
    int FCodPlano = 0;
    int FCodHistorico = 0;

private:
    // One builder per toolbar group and panel, called in this order by the constructor.
    void montaBotoesFiltro();
    void montaBotoesVisualizacao();
    void montaBotoesAlteracao();
    void montaBotoesTransacao();
    void montaPainelContaHistorico();
    void montaPainelComplemento();
    void montaPainelCentroCusto();
    void montaGrade();
    bool temLinha() const;
    bool temCampo(const char *campo) const;
    QVariant valorLinha(const char *campo) const;
    bool linhaDeGrupo() const;
    TfrLancamento *telaLancamento() const;
    bool abertoPelaBusca() const;
    void empresaDoHost();
    // The openers that hand over their own company edit, branch selector,
    // period and account (balance screens, reconciliation of customers and
    // suppliers). Their members are read by name: a Qt property of the
    // owner holding the object, else the owner's child of that name.
    QObject *membroDoDono(const char *nome) const;
    void empresaDaEdit(TEdit_Codigo_Search_QZM *ed);
    void usaSeletor(TSelecionaFiliais_QZM *seletor);
    void devolveSeletor();
    void abrePeloBalancete();
    void abrePelaConciliacao();
    bool abrePelaConferencia(const TListaObj &lista);
    bool abrePeloSaldoCredor(const TListaObj &lista);
    // The user's choices kept between openings.
    void preparaConfiguracao();
    void leEmpresaDaTelaLancamento();
    void desabilitaTelaLancamento();
    void reabilitaTelaLancamento();
    QString chaveManterFiltro() const;
    void guardaManterFiltro();
    void aplicaManterFiltro();
    bool filtroDestaTela(QWidget *janela) const;
    void copiaFlagsCores();
    QString descricaoConta(int conta, int participante);
    // Lays the description panel's labels out (also on each resize of the panel).
    void pnContaHistoriocoResize();
    // A manager's list opens empty with the table's columns.
    void CheckAbreDataSetInicial(TLancamentoMGR *mgr);
    void mostraGradesCentroCusto();
    void atualizaGradesCentroCusto();
    void grGridKeyUp(int key, Qt::KeyboardModifiers mods);
    void grGrid_Padrao_QZMCellClick(int coluna);
    // A title click: with grouping on, the order is the grouped one.
    void grGridTitleClick(int secao);
    // Deletion of the rows (0-based) after the checks and the user's answer.
    void excluiLancamentos(const QList<int> &linhas);
    bool confirmaExclusao(int quantidade);
    void abreCopiaEmpresa();
    // The bulk alteration screen for every listed entry.
    void abreAlteracao(TTipoTroca tipo);
    void copiaNaEmpresa();

    struct Impl;
    Impl *d = nullptr;
};

// The unit registers "TfrConsultaLancamento" when the module loads.
void uConsultaLancamento_Initialization();
void uConsultaLancamento_Finalization();

} // namespace zorv
