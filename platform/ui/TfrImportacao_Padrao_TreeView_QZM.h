#pragma once
// The review of an import before it is stored: a tree of the import's
// groups (tvGrupos, one node per group of the worker, in its order) beside
// a grid (grGrid) of the rows of the chosen group, and the toolbar with
// spImportar ("Importar", F9) and spCancelar.
//
// The worker (TUtilImportacao_Padrao_Treeview) comes from
// CreateUtilImportacao while the screen is created; the opener's
// parameters may hand it the findings list ([1], a TInconsistencias_QZM),
// and MontaArvore fills the tree from its groups (SetListaObj calls it; a
// subclass that fills the worker later calls it again). Choosing a node
// binds the grid to that group's rows (PesquisaDAONodo); the first group
// is chosen at first.
//
// spImportar: without a worker or a group, "Não há dados para importar.";
// otherwise the worker stores everything in one transaction on the
// default connection. Errors found by its checks are shown in the list and
// nothing is stored; once stored, "Importação realizada com sucesso." and
// FimImportacao (the base closes the screen).

#include "platform/ui/TfrSimples_QZM.h"

class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zorv {

class ClientDataSet;
class TDBGrid_Padrao_QZM;
class TInconsistencias_QZM;
class TUtilImportacao_Padrao_Treeview;
class Toolbar;

class TfrImportacao_Padrao_TreeView_QZM : public TfrSimples_QZM {
    Q_OBJECT
public:
    explicit TfrImportacao_Padrao_TreeView_QZM(QWidget *parent = nullptr);
    ~TfrImportacao_Padrao_TreeView_QZM() override;

    void SetListaObj(const TListaObj &lista) override;
    void MontaArvore();
    // Binds the grid to the group of that node's text; its rows, or null.
    virtual ClientDataSet *PesquisaDAONodo(const QString &texto);
    // The import's kind, as the framework numbers its imports.
    virtual int GetTipoImportacao() const { return 0; }

    TUtilImportacao_Padrao_Treeview *UtilImportacao() const { return FUtilImportacao; }
    ClientDataSet *GrupoAtual() const { return m_atual; }
    bool Importou() const { return m_importou; }

    virtual void spImportarClick();
    virtual void spCancelarClick() { close(); }

    Toolbar *tlbImportacao = nullptr;
    QToolButton *spImportar = nullptr;
    QToolButton *spCancelar = nullptr;
    QSplitter *spDivisao = nullptr;
    QTreeWidget *tvGrupos = nullptr;
    TDBGrid_Padrao_QZM *grGrid = nullptr;
    TInconsistencias_QZM *Inconsistencias_QZM = nullptr;

protected:
    // The worker, owned by the screen; null: nothing to import.
    virtual TUtilImportacao_Padrao_Treeview *CreateUtilImportacao() { return nullptr; }
    virtual void FimImportacao() { close(); }
    void FormCreate() override;
    void FormKeyDown(QKeyEvent *event) override;

    TUtilImportacao_Padrao_Treeview *FUtilImportacao = nullptr;

private:
    void nodoEscolhido(QTreeWidgetItem *item);

    ClientDataSet *m_atual = nullptr;
    bool m_importou = false;
};

} // namespace zorv
