#pragma once
// TfrCentralConciliacoes: the reconciliation centre. Opened by the filter
// screen with [TParametersList, company edit, initial date edit, final date
// edit]; shows the entry sides of one account (and participant) of the
// selected companies over the period, lets the user mark each side
// reconciled, not reconciled or pending, keeps the balances current while
// marking, and writes the marks to the entries when the user applies them.
//
// The tree at the left holds the period by month and day, and below a day
// the stored states present on it; selecting a node reloads the grid and the
// balances for it. The centre holds its lock on (company, account,
// participant, period) for every company of the selection from the moment
// it opens until it is destroyed; when another centre holds one of them it
// does not open at all.
//
// The implementation is split by concern: uCentralConciliacoes.cpp (opening,
// closing, lock, registration), _Paineis.cpp (one builder per panel),
// _Arvore.cpp (tree and reloads), _Marcacao.cpp (marking commands, blocked
// rows, keys, menus), _Saldos.cpp (labels, drawing, search, sort) and
// _Aplicar.cpp (the apply).

#include "platform/rtl/Currency.h"
#include "platform/ui/TfrConsulta_Padrao_TreeView_QZM.h"
#include "reconciliation/uCentralConciliacoes_Regras.h"
#include "reconciliation/uParametersList.h"

#include <QDate>
#include <QPointer>
#include <QSet>
#include <QMap>
#include <QStringList>

#include <memory>
#include <tuple>
#include <utility>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QFrame;
class QGridLayout;

namespace zorv {
class ClientDataSet;
class Connection;
} // namespace zorv

namespace zorv {

class TBloqLanMGR;
class TfrStatusProcesso;
class Toolbar;
class TZORV_EMPRESAS_TOBSMGR;
class TStringList_CentralConciliacao;
class TSaldosCentralConciliacao;
class TBloqueioCentralConciliacao;
class TNumeroCentralConciliacao;

class TfrCentralConciliacoes : public TfrConsulta_Padrao_TreeView_QZM {
    Q_OBJECT
public:
    explicit TfrCentralConciliacoes(QWidget *parent = nullptr);
    ~TfrCentralConciliacoes() override;

    // [0] TParametersList, [1] company edit, [2] initial and [3] final date
    // edit of the filter. Throws (the launcher shows the text and the screen
    // does not open) when another centre holds the data or opening fails;
    // nothing is left held then.
    void SetListaObj(const TListaObj &lista) override;

    // --- operations offered to other screens -------------------------------------------
    // Reloads grid, counters and balances for the selected node.
    void ReloadGroups();
    // Reloads the balance work table (own status window when none is given).
    void SetSaldo(TfrStatusProcesso *status = nullptr);
    // Marks the current row: a requested state (>= 0), else pending, else toggles.
    void SetConciliar(int prStatusConciliacao, bool prPendente);
    // Refreshes the whole centre (prior balance, notes, work table, tree).
    void AtualizarCentralConciliacao();

    // --- commands ------------------------------------------------------------------------
    // Runs a command over the selected rows (selecionados) or over every row.
    void MarcarLinhas(TComandoConciliacao comando, bool selecionados);
    void btIniciarClick();
    void EnableSaveButton();
    void EnableCommentButton(bool habilitar);
    void SumSelected();
    void SearchFilter(const QString &campo, const QString &texto) override;
    bool ForcaFiltro() override;
    void imCloseClick() override;
    void spAtualizarClick() override;
    void grGridTitleClick(const QString &campo);
    void grGridMouseUp();
    void grGridExit();
    // The grid moved to another row: the notes button follows it.
    void DAOAfterScroll();
    // The display menu changed: rebuild the shown stored states and refresh.
    void pmExibirLancamentosClick();

    // --- what the screen shows (read by the tests and the screenshots) ------------------
    int CentralNumero() const { return m_central; }
    TParametersList *Parametros() const { return m_parametros; }
    TSaldosCentralConciliacao *Saldos() const { return FSaldos; }
    TZORV_EMPRESAS_TOBSMGR *ObsDAO() const { return FObsDAO; }
    TStringList_CentralConciliacao *MantemConciliacao() const { return FMantemConciliacao; }
    const QStringList &ListaEmp() const { return FListaEmp; }
    QString NomeConta() const { return FNomeConta; }
    int GrupoConta() const { return FGrupoConta; }
    // Whether the current row is blocked for reconciliation (state 6).
    bool LinhaBloqueada();
    // The text of a balance label's value, by its caption ("Saldo atual:").
    QString ValorRotulo(const QString &caption) const;
    // Amount text in the centre's sign style.
    QString FormataValor(Currency valor) const;

    // --- controls ---------------------------------------------------------------------
    Toolbar *tbBarraRazao = nullptr;
    QToolButton *btIniciar = nullptr;
    QToolButton *btComentario = nullptr;
    QToolButton *spExibir = nullptr;
    QMenu *pmExibirLancamentos = nullptr;
    QAction *miConciliados = nullptr;
    QAction *miNaoConciliados = nullptr;
    QAction *miPendentes = nullptr;
    QMenu *pmOpcoes = nullptr;
    QMenu *pmOpcoesTodos = nullptr;
    QFrame *pnLegenda = nullptr;
    QFrame *pnSaldos = nullptr;
    QFrame *pnTotais = nullptr;

protected:
    TDAOFactory *setDaoFactory() override;
    void setGroupSQL(TGroups &groups) override;
    void FormShow() override;
    void FormCloseQuery(bool &canClose) override;
    void FormDestroy() override;
    void FormKeyDown(QKeyEvent *event) override;
    void OnActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void grGridMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect, TCanvasGrid &canvas,
                          const TColunaGrid &coluna, QString &texto) override;
    void grGridMostraDadoImagem(const TCampoGrid &campo, bool focado, const QRect &rect, TCanvasGrid &canvas,
                                const TColunaGrid &coluna, int &indice) override;

private:
    // --- panels (one builder each) ---
    void montaBarraRazao();
    void montaColunasGrade();
    void montaPainelTotais();
    void montaPainelSaldos();
    void montaPainelLegenda();
    void montaMenus();
    void CentralizaCampos();
    QLabel *rotulo(QFrame *painel, QGridLayout *grade, int linha, int coluna, const QString &caption,
                   const QString &nome);

    // --- opening ---
    void abreCentral(const TListaObj &lista);
    void calculaSaldoAnterior();
    void tomaBloqueios();
    void liberaBloqueios();

    // --- tree and reloads ---
    void SetNodes();
    void CalcularNodes(QTreeWidgetItem *dia);
    void AddNode(QTreeWidgetItem *dia, int estado);
    void carregaBloqueiosPeriodo();
    void recarregaGrade();

    // --- marking ---
    bool bloqueada(int empresa, qint64 chave, int estado, const QDate &data);
    void marcaLinhaAtual(TComandoConciliacao comando);
    void aplicaEstado(int novo);
    void saldoLinha(const ClientDataSet &ds, int multiplicador);
    void aplicaDeltasSaldo();

    // --- labels ---
    void AtualizaRotulos();
    void AtualizaRotulosEstado();
    void setValor(const QString &nome, const QString &texto);
    void copiaValorCelula();
    Connection &conexaoCentral() const;

    TParametersList *m_parametros = nullptr;
    TZORV_EMPRESAS_TOBSMGR *FObsDAO = nullptr;
    TStringList_CentralConciliacao *FMantemConciliacao = nullptr;
    TSaldosCentralConciliacao *FSaldos = nullptr;
    std::unique_ptr<TNumeroCentralConciliacao> m_numero;
    TBloqLanMGR *FBloqueioLanc = nullptr;
    std::unique_ptr<TBloqueioCentralConciliacao> m_trava;
    QStringList FListaEmp;
    QString FNomeConta;
    int FGrupoConta = 0;
    int m_central = 0;
    int m_empresa = 0;
    QSet<std::pair<int, qint64>> FBloqueados;
    // Period locks: company -> [start, end] pairs.
    std::vector<std::tuple<int, QDate, QDate>> m_periodosBloqueados;
    bool m_carregando = false;
    bool m_abrindo = false;
    bool m_agregadosCriados = false;
    // Work-table changes of a command over many rows, by date, stored
    // state, state and side.
    struct TChaveSaldoLote {
        QDate data;
        int base = 0;
        int estado = 0;
        int lado = 0;
        bool operator<(const TChaveSaldoLote &o) const
        {
            return std::tie(data, base, estado, lado) < std::tie(o.data, o.base, o.estado, o.lado);
        }
    };
    QMap<TChaveSaldoLote, Currency> m_deltas;
    bool m_lote = false;
    QHash<QString, QLabel *> m_valores;
    QHash<QString, QLabel *> m_legendas;
};

void uCentralConciliacoes_Initialization();
void uCentralConciliacoes_Finalization();

} // namespace zorv
