#pragma once
// TfrConsulta_Padrao_QZM: the base of the query (list) screens. A toolbar,
// a search line over the current column, the "filtered" bar and the grid
// `grGrid` over the screen's main manager.
//
// Order. The controls exist from the constructor on. FormCreate (a subclass
// calls the inherited one first) asks SetDAOFactory for the main manager;
// when the subclass left it closed the base opens it (the statement given by
// SetFilterSearch, else every row of its table) and lists it. The manager's
// statement at that moment is the base query unless SetFilterSearch gave
// one. Then AfterAddButtons, SetListaObj and show, as in TfrSimples_QZM.
//
// Base query and filters. The base query is the full statement of the list
// (SetFilterSearch with a SELECT, with its bound values). A filter narrows
// it: SetFilterSearch with a condition (a where-part with "?" values) runs
// "SELECT * FROM (<base query>) FQ WHERE <conditions>" and marks the list as
// filtered; so does the quick filter of the search line on a text column
// (what the user typed is matched as plain text: % and _ are themselves).
// Conditions of other origins (the tree's group, a subclass's own) are
// kept by name (SetCondicaoSQL) and joined with AND. Column names put into
// a condition by the base are fields of the result, checked against it.
// When the base query is unknown (the manager's statement has bound values
// the base cannot read back) or FForcaFiltroEmMemoria is on, the quick
// filter and the tree's groups filter the rows in memory instead.
// spRetirarFiltroClick drops every filter and lists the base query again.
// A subclass that runs a filtered statement itself calls
// SetRegistrosFiltrados(true, text) so that the bar shows it.
//
// Searching. Typing in the grid (spelled search, SetConsultaSoletrada, on by
// default) or in `edSearch` moves to the first row whose current column
// starts with the text (contains it when "Início do campo" is off),
// ignoring case and accents; F3 finds the next. When ForcaFiltro() is true
// (the "Filtrar" button is down, or a subclass says so) the text filters the
// list instead (SearchFilter). With the delayed search on, the search runs
// once typing pauses (TimerDelayedIncrementalSearchTimer).
//
// Keys (after the focused control): Enter or a double click in the grid
// chooses the row (lookup mode, below) or edits it (spEditar); Insert new;
// F2 edit; Delete (in the grid) delete; F3 next match; F5 refresh; F6 the
// search line; F11 remove the filter; F12 filter; Ctrl+P print; Escape
// clears the search text, or leaves the screen when there is none.
//
// Deleting (spExcluir, spExcluirTodos): PodeDeletarRegistro may refuse;
// the dialog service asks; on Yes, for each row grGridBeforeDeleteRecord may
// cancel that row, the manager deletes it, and all are committed in one
// transaction (an error rolls every one back and is shown); then
// grGridFimProcessoExclusaoRecord.
//
// Editing (spNovo, spEditar): the register screen named by SetTelaCadastro,
// else by the manager's SetSearchMaster / SetSearch, is opened by class name
// with [the manager, TString_Padrao_QZM with the row's key values joined by
// ";" (empty for a new record)]; when it closes the list is refreshed on the
// same row. spNovo and spEditar show only when there is such a screen
// (spEditar reads "Escolher" in lookup mode); a subclass that edits in its
// own way shows them after the inherited FormShow. Printing opens "TfrRelatorio_Consulta_Padrao_QZM" with [grid,
// manager, fields container or nil].
//
// Permissions (TfrSimples_QZM): spNovo needs pmIncluir, spEditar pmAlterar
// (not in lookup mode, where it chooses), spExcluir and spExcluirTodos
// pmExcluir, spImpressora pmImprimir; the Delete key of the grid and a
// subclass calling the handlers are refused the same way.
//
// Lookup mode. A query opened with a line edit as owner (a code-search edit
// whose search screen it is), or given one by SetEditConsulta, is a lookup:
// choosing a row writes the row's return column (SetCampoRetorno, else the
// edit's own return column when the result has it, else the first key
// field) back to the edit (a code-search edit looks it up), emits
// codigoEscolhido and closes the screen.

#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TfrSimples_QZM.h"

#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QVariantList>

#include <functional>

class QFrame;
class QLabel;
class QTimer;
class QToolButton;
class QVBoxLayout;

namespace zorv {

class TDAOFactory;
class TFieldsContainer;
class Toolbar;

class TfrConsulta_Padrao_QZM : public TfrSimples_QZM {
    Q_OBJECT
public:
    explicit TfrConsulta_Padrao_QZM(QWidget *parent = nullptr);
    ~TfrConsulta_Padrao_QZM() override;

    TDAOFactory *GetDAOFactory() const { return FDAOFactory; }

    // --- base query and filters ----------------------------------------------------
    // A SELECT (or WITH) installs the base query; the list is not re-run.
    // A condition filters the base query (see above); descricao is what the
    // filtered bar shows.
    void SetFilterSearch(const QString &sql, const QVariantList &params = {}, const QString &descricao = QString());
    QString GetFilterSearch() const { return FFilterSearch; }
    QVariantList GetFilterParams() const { return FFilterParams; }
    bool BaseSQLConhecida() const { return FBaseConhecida && !FFilterSearch.isEmpty(); }
    // Shows or hides the filtered bar `pnRegistrosFiltrados` with the text.
    virtual void SetRegistrosFiltrados(bool filtrado, const QString &texto = QString());
    bool GetRegistrosFiltrados() const { return FRegistrosFiltrados; }
    // When on (the default), the quick filter goes when the focus leaves the
    // grid and the search line for another control of the screen.
    void SetRetirarFiltroExitGrid(bool on) { FRetirarFiltroExitGrid = on; }
    bool GetRetirarFiltroExitGrid() const { return FRetirarFiltroExitGrid; }

    // Named conditions, joined with AND. SQL: a where-part over the result's
    // columns with "?" values (empty removes it); the base query runs again
    // narrowed by all of them. Memory: a test of the dataset's row being
    // filtered (null removes it).
    void SetCondicaoSQL(const QString &nome, const QString &condicao, const QVariantList &params = {});
    void SetCondicaoMemoria(const QString &nome, std::function<bool(const ClientDataSet &)> teste);
    bool TemCondicao(const QString &nome) const;
    // Runs the base query with the SQL conditions (keeps the current row when it can).
    void AplicaCondicoesSQL();
    // Installs the memory conditions on the manager's dataset.
    void AplicaCondicoesMemoria();

    // --- searching -------------------------------------------------------------------
    void SetConsultaSoletrada(bool on) { FSearchSpell = on; }
    bool GetConsultaSoletrada() const { return FSearchSpell; }
    void SetDelayedIncrementalSearch(bool on) { FDelayedIncrementalSearch = on; }
    // Searches the text as typing does (moves, or filters when ForcaFiltro()).
    bool Pesquisar(const QString &texto);
    QString getCollumnSearch() { return GetCampoAtual(); }
    // The field the search works on: the grid's current column.
    virtual QString GetCampoAtual();
    // True: the search text filters the list instead of moving to a row.
    virtual bool ForcaFiltro();
    // Narrows the list to the rows whose field matches texto (empty: the
    // quick filter goes).
    virtual void SearchFilter(const QString &campo, const QString &texto);

    // --- lookup mode -----------------------------------------------------------------
    void SetEditConsulta(QLineEdit *edit);
    QLineEdit *GetEditConsulta() const { return FEditConsulta.data(); }
    bool IsConsultaRetorno() const { return !FEditConsulta.isNull(); }
    void SetCampoRetorno(const QString &field) { FCampoRetorno = field; }
    // The column whose value a choice returns.
    QString GetCampoRetorno() const;

    // --- register screen -------------------------------------------------------------
    void SetTelaCadastro(const QString &className) { FTelaCadastro = className; }
    QString GetTelaCadastro() const;

    // --- controls ---------------------------------------------------------------------
    Toolbar *tbBarraConsulta = nullptr;
    QToolButton *spNovo = nullptr;
    QToolButton *spEditar = nullptr;
    QToolButton *spExcluir = nullptr;
    QToolButton *spExcluirTodos = nullptr;
    QToolButton *spFiltrar = nullptr;
    QToolButton *spFiltroRapido = nullptr;   // "Manter filtro": a toggle, hidden unless a subclass shows it
    QToolButton *spRetirarFiltro = nullptr;
    QToolButton *spAtualizar = nullptr;
    QToolButton *spImpressora = nullptr;
    QToolButton *spPrimeiro = nullptr;
    QToolButton *spAnterior = nullptr;
    QToolButton *spProximo = nullptr;
    QToolButton *spUltimo = nullptr;
    QToolButton *spFechar = nullptr;
    QFrame *pnPesquisa = nullptr;
    QLabel *lbPesquisa = nullptr;
    QLineEdit *edSearch = nullptr;
    QToolButton *spPesquisaInicio = nullptr;
    QToolButton *spRepetePesquisa = nullptr;
    QFrame *pnRegistrosFiltrados = nullptr;
    QLabel *lbRegistrosFiltrados = nullptr;
    QToolButton *imClose = nullptr;
    TDBGrid_Padrao_QZM *grGrid = nullptr;
    TDBGrid_Padrao_QZM *grGrid_Padrao_QZM = nullptr;   // the same grid, by its other name
    QLabel *lbQuantidade = nullptr;

    // --- handlers (a subclass's calls the inherited one where it extends it) --------
    virtual void spNovoClick();
    virtual void spEditarClick();
    virtual void spExcluirClick();
    virtual void spExcluirTodosClick();
    virtual void spFiltrarClick();
    virtual void spRetirarFiltroClick(QObject *sender = nullptr);
    virtual void spAtualizarClick();
    virtual void spImpressoraClick();
    virtual void spRepetePesquisaClick(QObject *sender = nullptr);
    virtual void imCloseClick();
    // Enter or a double click: returns the row in lookup mode, else edits it.
    virtual void EscolheRegistro();

signals:
    void codigoEscolhido(const QString &codigo);
    void registrosExcluidos(int quantidade);

protected:
    // The subclass creates its main manager (owned by the screen).
    virtual TDAOFactory *SetDAOFactory() { return nullptr; }
    // Re-runs the list's current statement (the base query when closed).
    virtual void Select_Consulta();
    virtual bool PodeDeletarRegistro() { return true; }
    virtual bool getPermissaoExcluir() { return true; }
    // Per row being deleted (the manager is on it); cancelar skips the row.
    virtual void grGridBeforeDeleteRecord(bool &cancelar) { Q_UNUSED(cancelar); }
    // After a deletion (committed or not).
    virtual void grGridFimProcessoExclusaoRecord() {}
    // The grid's painters as screen handlers, after the default painter. The
    // two names are the same hook (the subclasses use both); both run, the
    // _Padrao_QZM one first.
    virtual void grGrid_Padrao_QZMMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect,
                                             TCanvasGrid &canvas, const TColunaGrid &coluna, QString &texto);
    virtual void grGridMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect, TCanvasGrid &canvas,
                                  const TColunaGrid &coluna, QString &texto);
    virtual void grGrid_Padrao_QZMMostraDadoImagem(const TCampoGrid &campo, bool focado, const QRect &rect,
                                                   TCanvasGrid &canvas, const TColunaGrid &coluna, int &indice);
    virtual void grGridMostraDadoImagem(const TCampoGrid &campo, bool focado, const QRect &rect, TCanvasGrid &canvas,
                                        const TColunaGrid &coluna, int &indice);
    virtual void grGrid_Padrao_QZMDrawColumnCell(const TCampoGrid &campo, bool focado, const QRect &rect,
                                                 TCanvasGrid &canvas, const TColunaGrid &coluna);
    // Writes the chosen value into the lookup edit; called by EscolheRegistro.
    virtual void RetornaCodigo(const QString &codigo);
    // The delayed search, once typing pauses.
    virtual void TimerDelayedIncrementalSearchTimer();

    void FormCreate() override;
    void FormShow() override;
    void FormKeyDown(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // For subclasses: a button or a separator at the end of the toolbar.
    QToolButton *AddBotao(const QString &name, const QString &caption, const QString &hint, const QIcon &icon = QIcon());
    // The area under the toolbar that holds the search line, the filtered
    // bar and the grid (subclasses add panels to it).
    QWidget *pnCliente = nullptr;
    QVBoxLayout *layoutCliente = nullptr;
    // The whole screen's layout (the tree bases put a splitter in it).
    QVBoxLayout *layoutTela = nullptr;

    void AtualizaQuantidade();

    TDAOFactory *FDAOFactory = nullptr;
    TFieldsContainer *FieldsContainer = nullptr;
    QString FFilterSearch;
    QVariantList FFilterParams;
    bool FBaseConhecida = false;
    QString FCaptionOriginal;
    bool FSearchSpell = true;
    bool FDelayedIncrementalSearch = false;
    bool FForcaFiltroEmMemoria = false;
    bool FExecutarPosicionamentoRegistroConsulta = true;
    bool FAbreConsultaOrdenadaTitle = true;
    bool FRetirarFiltroExitGrid = true;
    bool FRegistrosFiltrados = false;

private:
    // One builder per panel, called in this order by the constructor.
    void montaBarraConsulta();
    void montaPainelPesquisa();
    void montaPainelRegistrosFiltrados();
    void montaGradeConsulta();
    struct Posicao {
        QStringList campos;
        QVariantList valores;
        int recNo = 0;
    };
    Posicao guardaPosicao() const;
    void restauraPosicao(const Posicao &p);
    void executaPesquisa();
    void excluiLinhas(const QList<int> &linhas);
    void abreCadastro(bool novo);
    void atualizaLabelPesquisa();
    void atualizaBarraFiltro();
    void onFocusChanged(QWidget *old, QWidget *now);
    QString textoFiltroRapido() const;

    QPointer<QLineEdit> FEditConsulta;
    QString FCampoRetorno;
    QString FTelaCadastro;
    QTimer *m_timerPesquisa = nullptr;
    QString m_textoFiltroPadrao;
    QMap<QString, std::pair<QString, QVariantList>> m_condSQL;
    QMap<QString, std::function<bool(const ClientDataSet &)>> m_condMemoria;
    QString m_filtroRapidoCampo;
    QString m_filtroRapidoTexto;
    bool m_filtroRapidoEmMemoria = false;
};

} // namespace zorv
