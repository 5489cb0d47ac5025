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
// spImportar (spImportacaoClick): without a worker or a group, "Não há
// dados para importar."; otherwise the worker stores everything in one
// transaction on the default connection. Errors found by its checks are
// shown in the list and nothing is stored; once stored, "Importação
// realizada com sucesso." and FimImportacao (the base closes the screen).
//
// The steps a review screen overrides, in the order they run:
//   CreateUtilImportacao   the worker (while the screen is created);
//   SetListaObj            the opener's parameters, then AfterListaObj;
//   setGroups, setGroupSQL, setDaoFactory   the tree and the grid's rows
//                          (MontaArvore runs them);
//   AtualizaDados          a node chosen: the grid detached, the group's rows
//                          bound (PesquisaDAONodo), SetFieldsContainerGrid
//                          shapes the grid for that group;
//   GetArrayOfCDS          the rows the import hands on (the current group);
//   spImportacaoClick      the import.
// btSalvarComo ("Salvar como") stays hidden unless a subclass shows it; it
// saves the rows of the current group as a CSV file (";" between fields,
// the grid's captions on the first line) where the file picker says.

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

    virtual void spImportacaoClick();
    void spImportarClick() { spImportacaoClick(); }
    virtual void spCancelarClick() { close(); }
    // Writes the current group's rows to a CSV file chosen through the file
    // picker; false when cancelled or there is nothing to save.
    bool btSalvarComoClick();
    // The rows the import hands on.
    virtual QList<ClientDataSet *> GetArrayOfCDS();
    // Binds the grid to the group of the chosen node and shapes it.
    virtual void AtualizaDados();

    Toolbar *tlbImportacao = nullptr;
    QToolButton *spImportar = nullptr;
    QToolButton *btSalvarComo = nullptr;
    QToolButton *spCancelar = nullptr;
    QSplitter *spDivisao = nullptr;
    QTreeWidget *tvGrupos = nullptr;
    TDBGrid_Padrao_QZM *grGrid = nullptr;
    TInconsistencias_QZM *Inconsistencias_QZM = nullptr;

protected:
    // The worker, owned by the screen; null: nothing to import.
    virtual TUtilImportacao_Padrao_Treeview *CreateUtilImportacao() { return nullptr; }
    virtual void FimImportacao() { close(); }
    // After the opener's parameters were read (SetListaObj's last step).
    virtual void AfterListaObj() {}
    // The tree's groups, their statements and the grid's rows (hooks of
    // MontaArvore; the base fills the tree from the worker's groups).
    virtual void setGroups() {}
    virtual void setGroupSQL() {}
    virtual void setDaoFactory() {}
    // Shapes the grid (columns, captions, painters) for the group bound.
    virtual void SetFieldsContainerGrid(const QString &grupo) { Q_UNUSED(grupo); }
    void FormCreate() override;
    void FormKeyDown(QKeyEvent *event) override;

    TUtilImportacao_Padrao_Treeview *FUtilImportacao = nullptr;

private:
    void nodoEscolhido(QTreeWidgetItem *item);

    ClientDataSet *m_atual = nullptr;
    bool m_importou = false;
};

} // namespace zorv
