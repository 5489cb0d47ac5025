#pragma once
// TfrConsultaContabilizacaoLancamentoAutomatico ("Lançamentos automáticos"):
// the entries an automatic entry would generate (its provision and its
// instalments), as TZORV_EMP_TLAN_AUTOMGR::PreparaContabilizacao left them
// in FDAOContabilizacao. The user marks which to post ("Contabilizar") and
// which postings to delete ("Excluir contabilização"), never both on one
// row, and confirms: after every marked row passed the entry locks, the
// manager deletes and posts in one transaction.
//
// Opened by the automatic entry screen by class name with [0] the prepared
// manager. The rows are a copy: the marks are never stored.

#include "platform/db/TCachedSQLMGR.h"
#include "platform/ui/TfrConsulta_Padrao_TreeView_QZM.h"

#include <memory>

class QMenu;

namespace zorv {

class TBloqueioLancamento_QZM;
class TConsultaGrupoDAO;
class TfrStatusProcesso;
class TSQLMGR;
class TZORV_EMP_TLAN_AUTOMGR;

class TfrConsultaContabilizacaoLancamentoAutomatico : public TfrConsulta_Padrao_TreeView_QZM {
    Q_OBJECT
public:
    explicit TfrConsultaContabilizacaoLancamentoAutomatico(QWidget *parent = nullptr);
    ~TfrConsultaContabilizacaoLancamentoAutomatico() override;

    void SetListaObj(const TListaObj &lista) override;

    // Marks (or unmarks) prField ("BDCHECK" or "BDEXCLUIR") on the grid's
    // current row. "BDEXCLUIR" only on a row already posted; marking one of
    // the two clears the other.
    void SetSelected(bool prChecked, const QString &prField);
    // Toggles prField on the current row.
    void AlternaSelecao(const QString &prField);
    // The selection menu over the grid's current field: 0 all, 1 none,
    // 2 invert, 3 all above, 4 none above, 5 all below, 6 none below.
    void SetSelecao(int item);
    // Whether entries were already posted for the current row (the cache).
    bool TemContabilizacao();
    // The statement and values that tell whether a row was posted.
    static QString TemContabilizacaoSQL();
    static QVariantList TemContabilizacaoParams(int empresa, qint64 chave, int ordem);
    // The cache's answer once the statement ran: posted when it found a row.
    static bool OnSelectContabilizacao(TSQLMGR &sql);

    // "Confirmar contabilização".
    void spOkClick();

    TZORV_EMP_TLAN_AUTOMGR *FLancamentoDAO = nullptr;
    TConsultaGrupoDAO *FDAOFactory = nullptr;
    TCachedSQLMGR<bool> *FContabilizacoes = nullptr;
    TBloqueioLancamento_QZM *BloqueioLancamento_QZM = nullptr;
    // The progress window of the last confirmation (finalised when it ended).
    std::unique_ptr<TfrStatusProcesso> FProcesso;
    int iChecked = -1;
    int iUnChecked = -1;

    QToolButton *spOk = nullptr;
    QMenu *pmSelecao = nullptr;

protected:
    TDAOFactory *setDaoFactory() override;
    void setGroups(TGroups &groups, QString &groupSQL) override;
    void setGroupSQL(TGroups &groups) override;
    // The rows are the prepared manager's, never a statement's: refreshing
    // copies them again (setGroupSQL), the marks as prepared.
    void Select_Consulta() override {}
    void FormCreate() override;
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void grGridMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect, TCanvasGrid &canvas,
                          const TColunaGrid &coluna, QString &texto) override;
    void grGridMostraDadoImagem(const TCampoGrid &campo, bool focado, const QRect &rect, TCanvasGrid &canvas,
                                const TColunaGrid &coluna, int &indice) override;

private:
    // Copies the prepared rows (with their marks) into the grid's manager.
    void CopiaDadosClient();
    bool postado(int empresa, qint64 chave, int ordem);
    // The field the menu and the space key work on: the current column when
    // it is one of the two marks, else "BDCHECK".
    QString campoSelecao() const;
};

void uConsultaContabilizacaoLancamentoAutomatico_Initialization();
void uConsultaContabilizacaoLancamentoAutomatico_Finalization();

} // namespace zorv
