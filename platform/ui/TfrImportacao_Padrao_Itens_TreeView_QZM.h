#pragma once
// The tree-import review with a second grid under the rows: grItens, the
// items of the chosen row when the group has them. It starts disabled and
// empty; a subclass whose groups have items binds it in ItensDoRegistro.
// The rows of the chosen group may be edited in place (a subclass decides
// through EditaGrupo); the others are read-only.

#include "platform/ui/TfrImportacao_Padrao_TreeView_QZM.h"

namespace zorv {

class DataSetModel;

class TfrImportacao_Padrao_Itens_TreeView_QZM : public TfrImportacao_Padrao_TreeView_QZM {
    Q_OBJECT
public:
    explicit TfrImportacao_Padrao_Itens_TreeView_QZM(QWidget *parent = nullptr);
    ~TfrImportacao_Padrao_Itens_TreeView_QZM() override;

    ClientDataSet *PesquisaDAONodo(const QString &texto) override;
    QString GrupoAtualNome() const { return m_grupo; }
    // Empties and disables the items grid.
    virtual void LimpaGridItens();
    // A node chosen in the tree (AtualizaDados).
    virtual void tvGruposClick() { AtualizaDados(); }
    // Whether the screen takes part in the host's task write-off.
    virtual bool ExecutaBaixaTarefa() const { return false; }

    QSplitter *spDivisaoItens = nullptr;
    TDBGrid_Padrao_QZM *grItens = nullptr;

protected:
    // Whether the rows of that group may be corrected in the grid.
    virtual bool EditaGrupo(const QString &grupo) const { Q_UNUSED(grupo); return false; }
    // The items of the group's current row, or null (the items grid stays empty and disabled).
    virtual ClientDataSet *ItensDoRegistro(const QString &grupo) { Q_UNUSED(grupo); return nullptr; }
    // The items grid's rows bound (after ItensDoRegistro gave them).
    virtual void setDaoFactoryItens(ClientDataSet *itens) { Q_UNUSED(itens); }

private:
    QString m_grupo;
};

} // namespace zorv
