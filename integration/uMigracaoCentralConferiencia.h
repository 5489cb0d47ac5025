#pragma once
// TfrMigracaoCentralConferiencia: "Central de conferência migrações", where
// the accountant reviews, company by company, what each migration run left.
// Opened by its filter with [company edit, initial date edit, final date
// edit]; it keeps reading the filter's controls on every reload.
//
// Layout: the tree of groups at the left ("Empresas" with one child per
// company that ran, "Participantes"), the runs grid grGrid, under it the
// entries (or participants) of the current run grGridAggregate and its
// inconsistencies grIncon, and the legend of the status pictures. The three
// status buttons spQualificado (1), spPendente (2) and spNaoQualificado (5)
// narrow the runs; all released lists only the runs without a status.
//
// A click on the "Conferido" cell flips the run's reviewed mark: setting it
// is free; clearing it needs an administrator's authorisation (any user may
// identify; a non-administrator leaves it unchanged, without a message).
// Every flip writes one audit record in the same transaction. A double
// click on an inconsistency moves the middle grid to its entry.

#include "integration/TCentralConferenciaMigracaoMGR.h"
#include "platform/db/TSQLMGR.h"
#include "platform/ui/TConsultaGrupoDAO.h"
#include "platform/ui/TfrConsulta_Padrao_TreeView_QZM.h"

#include <QPointer>

class QFrame;
class QLabel;
class QToolButton;

namespace zorv {

class TEdit_Codigo_Search_ZorvantA;
class TEdit_Date_Padrao_QZM;

// The grouped manager of the runs, on the generic TSQL table: every row in
// one fetch, the parents' values and the expanded nodes kept, the previous
// node found again quickly after a rebuild.
class TConsultaGrupoDAO_Migracao : public TConsultaGrupoDAO {
    Q_OBJECT
public:
    using TConsultaGrupoDAO::TConsultaGrupoDAO;
    // integracao: the post kind of the generic grouped manager.
    static TConsultaGrupoDAO_Migracao *CreateMgr(QObject *owner, bool integracao);
    // The search key of a tree node: the texts from the root down to the
    // node, then the display text, joined by " - "; the display text alone
    // without a node.
    static QString GetChaveFindNode(const QString &texto, const QTreeWidgetItem *node);
};

class TfrMigracaoCentralConferiencia : public TfrConsulta_Padrao_TreeView_QZM {
    Q_OBJECT
public:
    // The pictures of the grids, by index.
    enum { iQualificado14 = 0, iPendente14 = 1, iNaoQualificado14 = 2, iOk13_Green = 3, iOk13_d = 4 };

    explicit TfrMigracaoCentralConferiencia(QWidget *parent = nullptr);
    ~TfrMigracaoCentralConferiencia() override;

    // [0] company edit, [1] initial date edit, [2] final date edit.
    void SetListaObj(const TListaObj &lista) override;

    // The filter as the controls stand (and the status buttons).
    FiltroCentralMigracao Filtro() const;
    // The key of the current run; false when there is none.
    bool ExecucaoAtual(ChaveExecucaoMigracao &k) const;

    // --- handlers ------------------------------------------------------------------
    void grGridCellClick(int coluna);
    void grGridKeyUp(int key);
    void grInconDblClick();
    // The hint of the inconsistency under the pointer (pos in the viewport);
    // returns the hint shown (empty: none).
    QString grInconMouseMove(const QPoint &pos);
    void spStatusClick();
    // Loads the entries (or participants) and the inconsistencies of the current run.
    void RecarregaAuxiliares();
    void RecarregaInconsistencias();

    TSQLMGR *DAOAggregate() const { return FDAOAggregate; }
    TSQLMGR *DAOIncon() const { return FDAOIncon; }

    // --- controls ------------------------------------------------------------------
    QToolButton *spQualificado = nullptr;
    QToolButton *spPendente = nullptr;
    QToolButton *spNaoQualificado = nullptr;
    TDBGrid_Padrao_QZM *grGridAggregate = nullptr;
    TDBGrid_Padrao_QZM *grIncon = nullptr;
    QFrame *pnLegenda = nullptr;
    QLabel *lbLegendaSucesso = nullptr;
    QLabel *lbLegendaInconsistencia = nullptr;
    QLabel *lbLegendaNaoRealizado = nullptr;

    // The pictures (concluded, inconsistency, error, reviewed, not reviewed).
    static QList<QIcon> ImagensCentralMigracao();

protected:
    TDAOFactory *setDaoFactory() override;
    void setGroups(TGroups &groups, QString &groupSQL) override;
    void setGroupSQL(TGroups &groups) override;
    void SetConsultaGridDetalhe() override;
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void grGridMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect, TCanvasGrid &canvas,
                          const TColunaGrid &coluna, QString &texto) override;
    void grGridMostraDadoImagem(const TCampoGrid &campo, bool focado, const QRect &rect, TCanvasGrid &canvas,
                                const TColunaGrid &coluna, int &indice) override;
    void grGridAggregateMostraDado(const TCampoGrid &campo, TCanvasGrid &canvas, const TColunaGrid &coluna,
                                   QString &texto);
    void grInconMostraDado(const TCampoGrid &campo, QString &texto);

private:
    void montaColunasExecucoes();
    void montaColunasItens(bool participantes);
    void montaGradesInferiores();
    void montaLegenda();
    void carregaExecucoes(int tipo, int empresa);
    void alternaConferido();
    Connection &conexaoCentral() const;

    QPointer<TEdit_Codigo_Search_ZorvantA> FedEmpresa;
    QPointer<TEdit_Date_Padrao_QZM> FedDataIni;
    QPointer<TEdit_Date_Padrao_QZM> FedDataFim;
    TSQLMGR *FDAOAggregate = nullptr;
    TSQLMGR *FDAOIncon = nullptr;
    bool m_participantes = false;   // the middle grid lists participants
    bool m_temExecucoes = false;
};

void uMigracaoCentralConferiencia_Initialization();
void uMigracaoCentralConferiencia_Finalization();

} // namespace zorv
