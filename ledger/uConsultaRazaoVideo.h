#pragma once
// TfrConsultaRazaoVideo ("Razão em vídeo"): the general ledger of the chosen
// period on screen. On the left a tree of accounts (or accounts and their
// participants, developments, units), their months and days; on the right
// the entries of the selected node with their running balance, the node's
// totals under them and, when reconciliation kinds were chosen, the
// reconciliation totals; a second grid shows the cost-centre split of the
// selected entry when cost-centre detail is ticked.
//
// Opened by TfrRazaoVideo, by class name, with that screen as owner and its
// 25-entry array (positions in uRazaoVideo.h); every (re)load reads the
// parameter screen's controls through the array again.
//
// The rows are never all in memory: TRazaoVideoFonte reads the selected
// node's rows a page at a time by key into FRazaoDAO's dataset and keeps a
// few pages; reaching either end of the kept window in the grid reads the
// next (or previous) page, Ctrl+End and Ctrl+Home jump to the node's last
// and first page. Totals, opening and current balances come from aggregate
// statements and the kept balances, not from walking rows.
//
// Reconciliation marks go through TMarcasConciliacao (one per screen, so
// the administrator's release for removing a tick is asked once): refused
// while a reconciliation centre holds the account, in an archived period,
// or when another user changed the side; the selection menu marks the
// node's rows in one transaction.
//
// FRazaoDAO is the grouped manager the entry screen gets when an entry is
// opened from here; the entry screen reloads it on close, which reads the
// same node and page again.

#include "platform/accounting/RazaoVideo.h"
#include "platform/rtl/ListaObj.h"
#include "platform/ui/TfrConsulta_Padrao_TreeView_QZM.h"

#include <QPixmap>
#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QMenu;

namespace zorv {

class TConsultaGrupoDAO;
class TContasPlanosMGR;
class TDAOFactory;
class TDBText_Padrao_QZM;
class TLancamentoCentroCustoMGR;
class TMarcasConciliacao;
class TfrStatusProcesso;

// The grid's columns: field, caption, width and whether shown.
struct TCampoRazaoVideo {
    QString campo;
    QString titulo;
    int largura = -1;
    bool visivel = true;
};

// The field list the grid is built from; the plain ledger hides the
// reconciliation column here and gets it back on close.
class TCamposRazaoVideo {
public:
    TCamposRazaoVideo();
    std::vector<TCampoRazaoVideo> &Campos() { return m_campos; }
    TCampoRazaoVideo *Campo(const QString &nome);

private:
    std::vector<TCampoRazaoVideo> m_campos;
};

class TfrConsultaRazaoVideo : public TfrConsulta_Padrao_Itens_TreeView_QZM {
    Q_OBJECT
public:
    explicit TfrConsultaRazaoVideo(QWidget *parent = nullptr);
    ~TfrConsultaRazaoVideo() override;

    void SetListaObj(const TListaObj &lista) override;

    // (Re)reads the options, builds the paged source and, with "Débito/Crédito
    // em dois lançamentos", the counterpart reading.
    void pCalcularRazao();
    // The ticked branches of [0], else the company of [8].
    QString getEmpresasSelecionada() const;
    // The options of the parameter screen as the data core takes them.
    RazaoVideoParametros Parametros() const;

    // The value formatter of every formatted total and balance cell.
    QString fFormataValorRazao(Currency valor) const;
    // The note of a pending row under the grid.
    void CarregaObservacao();
    // Marks the current row (novo empty: toggles); mover: next row after.
    void setStatusConciliacao(const QString &novo, bool mover);
    void setSelecao(TSelecaoRazao item);

    // --- handlers ---------------------------------------------------------------------
    void spAtualizarClick() override;
    void spEditarClick() override;
    void spExcluirClick() override;
    void spRetirarFiltroClick(QObject *sender = nullptr) override;
    void spImpressoraClick() override;
    void SearchFilter(const QString &campo, const QString &texto) override;
    void RazaoDAOBeforeReload();
    void RazaoDAOAfterReload();

    // --- what tests and the entry screen read ----------------------------------------
    TConsultaGrupoDAO *FRazaoDAO = nullptr;
    TContasPlanosMGR *FContasPlanosDAO = nullptr;
    TDAOFactory *FLancamentoDAO = nullptr;
    TLancamentoCentroCustoMGR *FRazaoDAODetalhe = nullptr;
    TRazaoVideoFonte *Fonte() const { return m_fonte.get(); }
    TTiposRazao FTipoConciliacao{trTodos};
    QString FEmpresas;
    int FPartiIni = 0;
    int FPartiFin = 0;
    bool FAbriuTelaLancamentos = false;
    bool FPermissaoExcluir = false;
    bool FFinalizaBarra = false;
    int FSavedWidth = -1;
    int FCodEmp = 0;
    int FEmpreendimento = 0;
    int FUnidImob = 0;
    // The participant code of the selected node (0: none).
    int wCodCliFor = 0;
    TListaObj FListObj;
    std::unique_ptr<TfrStatusProcesso> FBarraProgressao;
    TCamposRazaoVideo FieldsContainerRazaoVideo;
    // The print screen the last print filled (owned by this screen).
    QPointer<QWidget> FImpressao;

    // --- controls ---------------------------------------------------------------------
    QFrame *pnTotais = nullptr;
    TDBText_Padrao_QZM *teVlrDebitos = nullptr;
    TDBText_Padrao_QZM *teVlrCreditos = nullptr;
    QLabel *lbVlrDiferenca = nullptr;
    TDBText_Padrao_QZM *teVlrQtd = nullptr;
    QLabel *lbVlrSaldoIni = nullptr;
    QLabel *lbVlrSaldoAtual = nullptr;
    QFrame *pnSaldosConciliacao = nullptr;
    TDBText_Padrao_QZM *teVlrDebitosConc = nullptr;
    TDBText_Padrao_QZM *teVlrCreditosConc = nullptr;
    QLabel *lbVlrDiferencaConc = nullptr;
    TDBText_Padrao_QZM *teVlrQtdConc = nullptr;
    QLabel *lbVlrSaldoConciliar = nullptr;
    QLabel *lbVlrSaldoConciliado = nullptr;
    QLabel *lbObservacao = nullptr;
    QMenu *pmSelecao = nullptr;
    QAction *miSelecinarTodos = nullptr;
    QAction *miTirarSelecaoTodos = nullptr;
    QAction *miInverterSelecao = nullptr;
    QAction *miSelecionarTodosAcima = nullptr;
    QAction *miTirarSelecaoTodosAcima = nullptr;
    QAction *miSelecionarTodosAbaixo = nullptr;
    QAction *miTirarSelecaoTodosAbaixo = nullptr;
    // Pictures of the reconciliation column: 0 reconciled, 1 not, 2 pending.
    QList<QIcon> imCheck;
    QPixmap wBMP;

protected:
    TDAOFactory *setDaoFactory() override;
    void setGroups(TGroups &groups, QString &groupSQL) override;
    bool MontaNivelInicial() override;
    void setGroupSQL(TGroups &groups) override;
    TDAOFactory *SetDAOFactoryDetalhe() override;
    void SetConsultaGridDetalhe() override;
    void grGridMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect, TCanvasGrid &canvas,
                          const TColunaGrid &coluna, QString &texto) override;
    void grGridMostraDadoImagem(const TCampoGrid &campo, bool focado, const QRect &rect, TCanvasGrid &canvas,
                                const TColunaGrid &coluna, int &indice) override;

    void FormCreate() override;
    void FormShow() override;
    void FormClose() override;
    void FormKeyDown(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // One builder per panel.
    void montaPainelTotais();
    void montaMenuSelecao();
    void montaColunas();
    void ligaEventos();

    // The tree: level-0 nodes from the source, months and days on first need.
    void setParametrosFiltro(QTreeWidgetItem *node);
    void pTotConta();
    void calcularTotais();
    void getTotaisConciliacao(const RazaoVideoTotais &t);
    void limpaTotais();
    std::optional<RazaoVideoNodo> nodoDe(QTreeWidgetItem *node) const;

    // Paging from the grid: the window moves when the cursor reaches an end.
    void aoMudarLinha(int linha);
    void posicionaChave(const std::optional<RazaoVideoChave> &k, int deslocamento);
    void criaImagens();
    void preencheImpressao(QWidget *tela, bool conciliacao);

    QObject *obj(int i) const;
    TListaObj m_lista;
    std::unique_ptr<TRazaoVideoFonte> m_fonte;
    std::unique_ptr<TMarcasConciliacao> m_marcas;
    std::vector<RazaoVideoNodo> m_nodos;
    bool m_paginando = false;
    int m_sinais = 0;
};

void uConsultaRazaoVideo_Initialization();
void uConsultaRazaoVideo_Finalization();

} // namespace zorv
