#pragma once
// TfrConsultaRazao ("Razão em Vídeo"): the ledger of the print screen shown
// on screen instead of printed. Left, a tree of the accounts and, under each,
// the days it moved; right, the ledger rows of the chosen node; below, the
// totals of the account, year, month and day with the balance before and
// after. Enter (or a double click) on a row opens its entry for correction;
// when the entry screen closes and the user accepts, the panel re-runs the
// same ledger query and returns to the node that was chosen.
//
// The panel works on the rows of the print screen's chart manager (the
// getRazao rows, see TContasPlanosMGR.h): it shows that manager's dataset,
// filters it by node and never copies it. The opener keeps the manager; when
// the manager goes away the panel closes.
//
// Opening (the print screen, from its on-screen run):
//   TfrConsultaRazao::AbrirRazaoVideo(printScreen, FContasPlanosDAO, params)
// creates the panel owned by the print screen, runs the query (any on-screen
// callback of the manager is removed first), orders the rows by account name
// when the print order is by company (index "iNOMCTA"), builds the tree and
// shows the panel; with no rows it shows nothing and answers null. The same
// steps one by one: create, Inicializar, SetRazao, the query, Execute, show.
//
// Event order: Execute (or ReFiltrar) -> setTreeView -> the first node is
// chosen -> setFiltro -> setTotais. A node change or the tree getting the
// focus filters again; the grid getting the focus or a vertical move in it
// (Up, Down, Page Up, Page Down) recomputes the totals. F11 focuses the tree,
// Ctrl+L switches the grid's lines, Escape closes.

#include "entries/uLancamento.h"
#include "platform/accounting/RazaoParametros.h"
#include "platform/ui/IFormComSetaTamanhoTelaCheia.h"
#include "platform/ui/TfrSimples_QZM.h"

#include <QIcon>
#include <QList>
#include <QPointer>

class QFrame;
class QLabel;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zorv {

class ClientDataSet;
class TContasPlanosMGR;
class TDBGrid_Padrao_QZM;
class Toolbar;

class TfrConsultaRazao : public TfrSimples_QZM,
                         public TfrLancamento::IAtualizaAbridor,
                         public IFormComSetaTamanhoTelaCheia {
    Q_OBJECT
public:
    explicit TfrConsultaRazao(QWidget *parent = nullptr);
    ~TfrConsultaRazao() override;

    // The print screen's on-screen run (see the header comment). owner: the
    // print screen; razaoDAO: its chart manager; p: the query it ran. Null
    // when there are no rows. Errors of the query (ERazao, EDatabase)
    // propagate to the caller; the progress window is closed in any case.
    static TfrConsultaRazao *AbrirRazaoVideo(QWidget *owner, TContasPlanosMGR *razaoDAO, const RazaoParametros &p);

    // Binds the grid and the manager to each other and takes the manager's
    // dataset as FDataSet; p is the query ReFiltrar runs again.
    void SetRazao(TContasPlanosMGR *razaoDAO, const RazaoParametros &p);
    TContasPlanosMGR *RazaoDAO() const { return FContasPlanosDAO.data(); }
    const RazaoParametros &Parametros() const { return FParametros; }

    // Builds the tree when FDataSet has rows.
    void Execute();
    // Runs the ledger query again and rebuilds the tree, keeping the chosen
    // node (the same account and day, else the neighbouring day).
    void ReFiltrar() override;

    void setaTamanhoTelaCheia(QWidget *form) override;

    // The account code of a root node's text ("12 - Caixa" -> "12").
    static QString getCodCta(const QString &texto);
    // The filter of the totals: conta > 0 gives that account; 0 the chosen
    // node: an account, or an account up to and including the chosen day.
    // Empty when the tree is empty.
    QString getFiltro(int conta) const;
    // Filters the rows to the account (conta > 0) or to the chosen node (a
    // day: only that day), orders them by account, day and row, shows the
    // ledger's columns and fills the totals.
    void setFiltro(int conta);
    void setTotais();
    void setControls();
    // The text of a value in the totals panel ("1.234,56"; signed: "-"
    // before a negative value, else without sign).
    static QString getFormatoValor(bool sinal, Currency valor);

    void spEditarClick();
    void spExpandirClick();
    void spCumprimirClick();
    // Ctrl+L: the grid's lines off (titles in bold) or on again.
    void AlternaLinhasGrade();

    // --- state ------------------------------------------------------------------
    QPointer<ClientDataSet> FDataSet;             // the ledger rows (the manager's dataset)
    QPointer<ClientDataSet> FDBTotais;            // a second cursor on them, for the totals
    QPointer<TfrSimples_QZM> FLancamento;         // the entry screen last opened
    bool FLantoClose = true;                      // cleared while an entry screen is open
    bool FCaFilter = false;                       // the tree is built: node changes filter
    bool FCreate = false;

    // --- controls ---------------------------------------------------------------
    Toolbar *tbBarraRazao = nullptr;
    QToolButton *spEditar = nullptr;
    QToolButton *spExpandir = nullptr;
    QToolButton *spCumprimir = nullptr;
    QSplitter *spDivisao = nullptr;
    QFrame *pnGrupo = nullptr;
    QLabel *lbFiltro = nullptr;
    QTreeWidget *tvGrupos = nullptr;
    QList<QIcon> imGrupos;                        // a node's picture, normal and selected
    TDBGrid_Padrao_QZM *grRazao = nullptr;
    QFrame *pnRodape = nullptr;
    QFrame *pnTotais = nullptr;
    QLabel *lbSaldo = nullptr;                    // balance before the first row
    QLabel *lbSaldoAtual = nullptr;               // balance after the last row
    QLabel *lbTotDebAno = nullptr;
    QLabel *lbTotCreAno = nullptr;
    QLabel *lbTotDebMes = nullptr;
    QLabel *lbTotCreMes = nullptr;
    QLabel *lbTotDebDia = nullptr;
    QLabel *lbTotCreDia = nullptr;
    QLabel *lbTotDebCta = nullptr;
    QLabel *lbTotCreCta = nullptr;

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormKeyDown(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setTreeView();
    // The rows in the order the tree follows: by account name when the
    // query printed by company, else as the query gave them.
    void ordenaPorImpressao();
    void aplicaColunas();
    // The date of a day node (null for an account node or none).
    static QDate dataDoNo(const QTreeWidgetItem *item);
    static int contaDoNo(const QTreeWidgetItem *item);
    void selecionaNo(int conta, const QDate &data);

    QPointer<QObject> FDono = parent();           // the print screen (Qt parents change when shown)
    QPointer<TContasPlanosMGR> FContasPlanosDAO;
    RazaoParametros FParametros;
};

void uConsultaRazao_Initialization();
void uConsultaRazao_Finalization();

} // namespace zorv
