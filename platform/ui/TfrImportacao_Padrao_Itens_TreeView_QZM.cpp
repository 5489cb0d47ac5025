/*
 * Adds a second grid below the rows' grid and fills it whenever the base's AtualizaDados looks up
 * a group. PesquisaDAONodo lets the base bind the rows first, then asks the subclass hooks whether
 * they can be edited and which items go with them. The group name it keeps is empty while no rows
 * are bound.
 */
#include "platform/ui/TfrImportacao_Padrao_Itens_TreeView_QZM.h"

#include "platform/ui/TDBGrid_Padrao_QZM.h"

#include <QAbstractItemView>
#include <QSplitter>

namespace zorv {

TfrImportacao_Padrao_Itens_TreeView_QZM::TfrImportacao_Padrao_Itens_TreeView_QZM(QWidget *parent)
    : TfrImportacao_Padrao_TreeView_QZM(parent)
{
    // The rows' grid and the items' grid share the right side, one above the other.
    spDivisaoItens = new QSplitter(Qt::Vertical, spDivisao);
    spDivisaoItens->setObjectName(QStringLiteral("spDivisaoItens"));
    grGrid->setParent(spDivisaoItens);
    spDivisaoItens->addWidget(grGrid);
    grItens = new TDBGrid_Padrao_QZM(spDivisaoItens);
    grItens->setObjectName(QStringLiteral("grItens"));
    grItens->setEnabled(false);
    spDivisaoItens->addWidget(grItens);
    spDivisao->addWidget(spDivisaoItens);
    // The stretch set by the base went with grGrid, which has left spDivisao; index 1 is now the
    // nested splitter.
    spDivisao->setStretchFactor(1, 1);
}

TfrImportacao_Padrao_Itens_TreeView_QZM::~TfrImportacao_Padrao_Itens_TreeView_QZM() = default;

ClientDataSet *TfrImportacao_Padrao_Itens_TreeView_QZM::PesquisaDAONodo(const QString &texto)
{
    ClientDataSet *linhas = TfrImportacao_Padrao_TreeView_QZM::PesquisaDAONodo(texto);
    m_grupo = linhas ? texto : QString();
    grGrid->setEditTriggers(linhas && EditaGrupo(texto) ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                                        : QAbstractItemView::NoEditTriggers);
    ClientDataSet *itens = linhas ? ItensDoRegistro(texto) : nullptr;
    // Detaches the old items before binding the new ones.
    LimpaGridItens();
    grItens->SetDataSet(itens);
    grItens->setEnabled(itens != nullptr);
    setDaoFactoryItens(itens);
    return linhas;
}

void TfrImportacao_Padrao_Itens_TreeView_QZM::LimpaGridItens()
{
    grItens->SetDataSet(nullptr);
    grItens->setEnabled(false);
}

} // namespace zorv
