#pragma once
// TfrConfiguraPreparacaoECDI157 ("Preparação transferência de saldos"): the
// mapping of one I157 preparation (the old chart read from the ECD the
// company delivered for the year before) to the current chart. The tree
// offers "Contas contábeis" and, when the preparation has a cost-centre
// plan, "Centros de custos"; the grid lists the rows of the node and is
// edited in place: an old account takes a destination account and, where
// that account keeps participants, a participant; an old cost centre takes
// a destination cost centre. Every saved cell is written at once.
//
// Parameters: [0] the opener (not read), [1] the preparation code edit,
// [2] the chart code edit (master of the account editor), [3] the
// cost-centre plan edit (master of the cost-centre editor), [4] the
// preparation screen's file edit.
//
// RodaCommandText reloads the grid of the selected node; the exchange-plan
// application calls it after writing mappings.
//
// "Seleciona empresa para mostrar saldo da conta destino" asks for a company
// and period and then shows, beside each old balance, the destination
// account's balance in the books and the difference of the two signed
// balances (a row that differs is red; title rows are blue).
//
// TEditorCelulaGrade is the in-place editor both I157 grids use: a code
// edit laid over the current cell.

#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TfrConsulta_Padrao_TreeView_QZM.h"

#include <QPointer>
#include <QSet>

#include <functional>

class QAction;
class QActionGroup;
class QFrame;
class QLabel;
class QMenu;
class QToolButton;

namespace zorv {

class ClientDataSet;
class Connection;
class TCENTROS_TPCC_I157MGR;
class TFiltroConsulta;
class TInconsistencias_QZM;
class TPLANOS_TPLA_I157MGR;
class TSaldosDestinoI157;

// An edit over one cell of a grid. Abre lays a code edit of a kind over the
// current row's cell of a column and gives it the focus; leaving it forwards
// with a valid code (an empty one where the column may be empty) hands the
// value to OnSalvar; Escape, or leaving it any other way without a valid
// change, puts it away unsaved. The value is saved from the event loop just
// after the key, so the handler may reload the grid.
class TEditorCelulaGrade : public QObject {
    Q_OBJECT
public:
    explicit TEditorCelulaGrade(TDBGrid_Padrao_QZM *grid);

    // Opens the editor on the current row. valorInicial is what the edit
    // shows at first (the cell's value or a pre-fill).
    void Abre(const QString &campo, TTipoCodigo tipo, TEdit_Codigo_Search_QZM *master, const QString &campoRetorno,
              const QString &valorInicial, bool aceitaNulo);
    void Fecha();
    bool Aberto() const;
    QString Campo() const { return m_campo; }
    TEdit_Codigo_Search_QZM *Editor() const { return m_editor; }

    // Called with the field and the code typed (0: empty).
    std::function<void(const QString &campo, int codigo)> OnSalvar;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void saiu(TExitKind kind);
    void salva();

    TDBGrid_Padrao_QZM *m_grid;
    TEdit_Codigo_Search_QZM *m_editor = nullptr;
    QString m_campo;
    QString m_inicial;
    int m_linha = -1;
    bool m_salvando = false;
};

class TfrConfiguraPreparacaoECDI157 : public TfrConsulta_Padrao_TreeView_QZM {
    Q_OBJECT
public:
    explicit TfrConfiguraPreparacaoECDI157(QWidget *parent = nullptr);
    ~TfrConfiguraPreparacaoECDI157() override;

    void SetListaObj(const TListaObj &lista) override;

    // Reloads the grid of the selected node with the current mapping.
    void RodaCommandText();

    static QString TextoContas() { return QStringLiteral("Contas contábeis"); }
    static QString TextoCentros() { return QStringLiteral("Centros de custos"); }
    // The text of an ECD group (1 to 6); other values as they are.
    static QString TextoGrupo(const QVariant &grupo);
    // "T" for 0, blank for 1, "C" for 2.
    static QString TextoTipo(qint64 tipo);

    // What both I157 grids share on the accounts: the blue description
    // panel below the grid, the labels of the current row's destination
    // account and participant, opening the destination-account or
    // participant editor (pre-filled with the last account typed), and
    // storing one of those cells (a new account starts without participant).
    static QFrame *MontaPainelDescricao(QWidget *pai, QLabel *&prLbConta, QLabel *&prLbParticipante);
    static void DescreveContaDestino(const ClientDataSet &ds, QLabel *prLbConta, QLabel *prLbParticipante);
    static bool AbreEdicaoConta(TEditorCelulaGrade *editor, const QString &campo, const ClientDataSet &ds,
                                int ultimaConta, TEdit_Codigo_Search_QZM *editPlano, bool contaTemParticipante);
    static void GravaContaDestino(QObject *owner, const ClientDataSet &ds, const QString &campo, int codigo,
                                  int preparacao, int plano, int &ultimaConta);

    // Opens the in-place editor on the current row's cell of the grid's
    // current column, when that cell may be edited (the user's F2, Enter or
    // double click). False when it may not.
    bool EditaCelulaAtual();
    TEditorCelulaGrade *EditorCelula() const { return FEditor; }

    // --- handlers --------------------------------------------------------------------
    void spCopiarClick();
    void spAtuTabelaClick();
    void spSaldoEmpresaClick();
    void miGeradorClick();
    void miImportaodedistribuiodelucrosClick();
    void spConfigPlanoTrocaClick();
    void FiltroContasClick(QAction *item);
    // The destination balances for FFiltro's companies and period.
    void CalculaSaldosDestino();
    bool SaldosVisiveis() const { return FSaldosVisiveis; }
    void spAtualizarClick() override;
    void EscolheRegistro() override;

    int CodPlaPadraoI157() const { return FCodPlaPadraoI157; }
    int CodPlaPadrao() const { return FCodPlaPadrao; }
    int CodCentroCusto() const { return FCodCentroCusto; }
    QString DirArquivo() const { return FDirArquivo; }
    QString NodoAtual() const { return FSelectSeledted; }
    QString Ordem() const { return FOrder; }
    TFiltroConsulta *Filtro() const { return FFiltro; }
    TInconsistencias_QZM *Inconsistencias() const { return Inconsistencias_QZM; }

    QToolButton *spCopiar = nullptr;
    QToolButton *spAtuTabela = nullptr;
    QToolButton *spSaldoEmpresa = nullptr;
    QToolButton *spConfigPlanoTroca = nullptr;
    QToolButton *spAtualizaConfOnline = nullptr;
    QToolButton *spFiltroContas = nullptr;
    QMenu *pmGerencial = nullptr;
    QAction *miGerador = nullptr;
    QAction *miImportaodedistribuiodelucros = nullptr;
    QMenu *pmFiltroContas = nullptr;
    QActionGroup *agFiltroContas = nullptr;
    QAction *ComSaldo = nullptr;
    QAction *SemSaldo = nullptr;
    QFrame *pnDescricao = nullptr;
    QLabel *lbConta = nullptr;
    QLabel *lbParticipante = nullptr;
    TInconsistencias_QZM *Inconsistencias_QZM = nullptr;

protected:
    TDAOFactory *setDaoFactory() override;
    void setGroupSQL(TGroups &groups) override;
    void FormCreate() override;
    void FormShow() override;
    void grGridMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect, TCanvasGrid &canvas,
                          const TColunaGrid &coluna, QString &texto) override;
    void grGridMostraDadoImagem(const TCampoGrid &campo, bool focado, const QRect &rect, TCanvasGrid &canvas,
                                const TColunaGrid &coluna, int &indice) override;

private:
    void montaBotoes();
    void montaPainelDescricao();
    void montaColunasContas();
    void montaColunasCentros();
    bool nodoContas() const { return FSelectSeledted != TextoCentros(); }
    void carregaContas();
    void carregaCentros();
    void carregaContasParticipantes();
    bool contaTemParticipante(int conta) const;
    void AtualizaDescricao();
    void salvaCelula(const QString &campo, int codigo);
    void aplicaFiltroSaldo();
    void abreSelecaoEmpresa(const QString &texto, const std::function<void()> &aoConfirmar);
    void mostraColunasSaldo(bool visiveis);

    int FCodPlaPadraoI157 = 0;
    int FCodPlaPadrao = 0;
    int FCodCentroCusto = 0;
    QString FDirArquivo;
    TFiltroConsulta *FFiltro = nullptr;
    TPLANOS_TPLA_I157MGR *FDAOContas = nullptr;
    TCENTROS_TPCC_I157MGR *FDAOCentros = nullptr;
    TSaldosDestinoI157 *FSaldosDestino = nullptr;
    // Accounts of the chart that keep participants.
    QSet<int> FContasParticipantes;
    QString FOrder = QStringLiteral("BDCTALONI157");
    QString FSelectSeledted;
    // The node whose columns the grid has.
    QString FColunasDoNodo;
    int FUltimaContaPreparada = 0;
    int FUltimoCentroPreparado = 0;
    Currency FDiferenca;
    int FBmpLock = 0;
    bool FSaldosVisiveis = false;
    QPointer<TEdit_Codigo_Search_QZM> FEditPreparacao;
    QPointer<TEdit_Codigo_Search_QZM> FEditPlano;
    QPointer<TEdit_Codigo_Search_QZM> FEditCentro;
    TEditorCelulaGrade *FEditor = nullptr;
};

// The lock picture of the participant cells that cannot take a participant.
QIcon IconeCadeadoI157();
// The accounts of a chart that keep participants (BDPARTICIPANTE above 0).
QSet<int> ContasComParticipanteI157(Connection &c, int plano);

void uConfiguraPreparacaoECDI157_Initialization();
void uConfiguraPreparacaoECDI157_Finalization();

} // namespace zorv
