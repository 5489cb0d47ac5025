#pragma once
// The tree queries: a tree of groups `tvGrupos` at the left narrows the rows
// of the grouped manager listed in the grid at the right.
//
// Order. FormCreate (inherited: the query base) asks setDaoFactory for the
// grouped manager (through SetDAOFactory) and SetDAOFactoryDetalhe for the
// detail manager. SetListaObj (after the inherited one) builds the tree:
//   1. setGroups(groups, var groupSQL): the subclass declares the levels
//      (TGroups::Add(field, display field, type, classification field)) and
//      may give the SQL of the first level (with SetGroupParams for its
//      values); without one, the first level is the distinct values of the
//      level's field among the manager's rows, in their order;
//   2. one node per first-level row: its text is the field's value, or
//      "value - display" when a display field is given (the display alone
//      when the field is the display field); its data object (TObjItem)
//      holds the value (FChave) and the classification field's text
//      (FClassificacao);
//   3. the first node (or, on a reload, the node with the same path) is
//      selected, which runs step 4.
// 4. Every change of the selected node sets the value of each level on the
//    node's path (TGroupItem::SetValue; the deeper levels are cleared) and
//    calls setGroupSQL(groups). The default narrows the rows to the path's
//    values (on the server, by the base query, or in memory when
//    FForcaFiltroEmMemoria is on or the base query is unknown) and, when a
//    further level is declared and the node has no children yet, adds them
//    from the distinct values of that level among the rows. A subclass may
//    replace it (add its own nodes with AddNodo, set ranges) and call
//    FiltraGrupo / AdicionaFilhos for the default parts.
// 5. The grid's row changes call SetConsultaGridDetalhe (the items variant
//    loads the detail grid there).
//
// spAtualizar re-reads the rows and rebuilds the tree keeping the selected
// node (ReloadGroups(true)).
//
// A grouped manager (TConsultaGrupoDAO) may ask for more: the node selected
// before is looked for on every rebuild (FPesquisaRapidaNodoAnterior), the
// last node is selected when there is none to keep (FFocoUltimoNodo), the
// expanded nodes are expanded again (FGuardaNodosExpandidos) and the parents'
// values of the selected node are kept in its ListaNodosPai (FListaNodosPai). The search line, filters, deletion, editing,
// printing and the lookup mode are the query base's.
//
// Variants: TfrConsulta_Padrao_TreeView_Sem_Grid_QZM (no grid: the tree and
// a panel `pnConteudo` for the subclass's controls) and
// TfrConsulta_Padrao_Itens_TreeView_QZM (a detail grid `grGridDetalhe` under
// the grid).

#include "platform/ui/TCheckTreeView.h"
#include "platform/ui/TfrConsulta_Padrao_QZM.h"

#include <QMetaType>
#include <QTreeWidget>

#include <memory>
#include <vector>

class QSplitter;

namespace zorv {

// The data object of a node or a list line: its key and its classification.
class TObjItem {
public:
    TObjItem() = default;
    TObjItem(QVariant chave, QString classificacao) : FChave(std::move(chave)), FClassificacao(std::move(classificacao)) {}
    QVariant FChave;
    QString FClassificacao;
};

// One level of the tree and, while a node is selected, that level's value
// on the node's path.
class TGroupItem {
public:
    TGroupItem(QString field, QString displayField, FieldType tipo, QString classificationField, int nivel)
        : FieldName(std::move(field)), DisplayField(std::move(displayField)), Tipo(tipo),
          ClassificationField(std::move(classificationField)), Nivel(nivel)
    {
    }
    QString FieldName;
    QString DisplayField;
    FieldType Tipo;
    QString ClassificationField;
    int Nivel;

    void SetValue(const QVariant &value) { m_value = value; m_hasValue = true; }
    void ClearValue() { m_value = QVariant(); m_hasValue = false; }
    QVariant GetValue() const { return m_value; }
    bool HasValue() const { return m_hasValue; }

private:
    QVariant m_value;
    bool m_hasValue = false;
};

class TGroups {
public:
    // Adds a level after the last one.
    TGroupItem *Add(const QString &field, const QString &displayField = QString(), FieldType tipo = FieldType::String,
                    const QString &classificationField = QString());
    int Count() const { return int(m_items.size()); }
    TGroupItem *Items(int index) const;
    TGroupItem *operator[](int index) const { return Items(index); }
    void Clear() { m_items.clear(); }
    void ClearValues();

private:
    std::vector<std::unique_ptr<TGroupItem>> m_items;
};

class TfrConsulta_Padrao_TreeView_QZM : public TfrConsulta_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrConsulta_Padrao_TreeView_QZM(QWidget *parent = nullptr);
    ~TfrConsulta_Padrao_TreeView_QZM() override;

    void SetListaObj(const TListaObj &lista) override;

    // Rebuilds the tree (setGroups again); keepNode selects the node with the
    // same path when it still exists.
    void ReloadGroups(bool keepNode = true);
    bool ArvoreCarregada() const { return m_carregada; }
    TGroups &GetGroups() { return FGroups; }
    TDAOFactory *GetDAOFactoryDetalhe() const { return FDAOFactoryDetalhe; }

    // --- nodes -------------------------------------------------------------------------
    // A node under pai (null: a first-level node) with its value and data object.
    QTreeWidgetItem *AddNodo(QTreeWidgetItem *pai, const QString &texto, const QVariant &valor,
                             const TObjItem &obj = TObjItem());
    static QVariant ValorNodo(const QTreeWidgetItem *node);
    static bool TemObjItem(const QTreeWidgetItem *node);
    static TObjItem GetObjItem(const QTreeWidgetItem *node);
    static void SetObjItem(QTreeWidgetItem *node, const TObjItem &obj);
    static int NivelNodo(const QTreeWidgetItem *node);
    QTreeWidgetItem *NodoSelecionado() const;
    // Selects the node (runs the node change).
    void SelecionaNodo(QTreeWidgetItem *node);

    // The values of the first-level SQL's "?" placeholders.
    void SetGroupParams(const QVariantList &params) { FGroupParams = params; }

    QSplitter *spDivisao = nullptr;
    QWidget *pnGrupo = nullptr;
    // Without check boxes unless the subclass turns them on (SetCheckBoxes).
    TCheckTreeView *tvGrupos = nullptr;

    void spAtualizarClick() override;
    // Repaints the grid and reloads the items of the current row.
    void RefreshGridAux();

protected:
    // The grouped manager (owned by the screen).
    virtual TDAOFactory *setDaoFactory() { return nullptr; }
    // The levels and the SQL of the first level.
    virtual void setGroups(TGroups &groups, QString &groupSQL);
    // Called on every change of the selected node.
    virtual void setGroupSQL(TGroups &groups);
    // A subclass whose first level comes from elsewhere than a statement or
    // the manager's rows adds its nodes here (AddNodo) and answers true.
    virtual bool MontaNivelInicial() { return false; }
    // The detail manager of the items variant (owned by the screen).
    virtual TDAOFactory *SetDAOFactoryDetalhe() { return nullptr; }
    // The grid's current row changed: load the detail.
    virtual void SetConsultaGridDetalhe() {}
    // Binds the detail manager to its grid (the items variant).
    virtual void BindDetalhe() {}

    // The default parts of setGroupSQL.
    void FiltraGrupo(TGroups &groups);
    void AdicionaFilhos(TGroups &groups, QTreeWidgetItem *node);

    TDAOFactory *SetDAOFactory() final;
    void FormCreate() override;
    void FormShow() override;

    TGroups FGroups;
    QString FGroupSQL;
    QVariantList FGroupParams;
    TDAOFactory *FDAOFactoryDetalhe = nullptr;

private:
    void onNodeChanged(QTreeWidgetItem *node);
    QString textoNodo(const QVariant &valor, FieldType tipo, const QString &display, bool comDisplay) const;
    void montaPrimeiroNivel();
    QStringList caminho(const QTreeWidgetItem *node) const;

    bool m_carregada = false;
    bool m_montando = false;
};

// The tree without the grid: the subclass puts its controls in pnConteudo.
class TfrConsulta_Padrao_TreeView_Sem_Grid_QZM : public TfrConsulta_Padrao_TreeView_QZM {
    Q_OBJECT
public:
    explicit TfrConsulta_Padrao_TreeView_Sem_Grid_QZM(QWidget *parent = nullptr);
    QWidget *pnConteudo = nullptr;
};

// The tree with a detail grid under the grid, loaded on each row change.
class TfrConsulta_Padrao_Itens_TreeView_QZM : public TfrConsulta_Padrao_TreeView_QZM {
    Q_OBJECT
public:
    explicit TfrConsulta_Padrao_Itens_TreeView_QZM(QWidget *parent = nullptr);
    QSplitter *spDivisaoDetalhe = nullptr;
    QWidget *pnDetalhe = nullptr;
    TDBGrid_Padrao_QZM *grGridDetalhe = nullptr;

protected:
    void BindDetalhe() override;
};

} // namespace zorv

Q_DECLARE_METATYPE(zorv::TObjItem)
