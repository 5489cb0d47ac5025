/*
 * Puts a tree of groups beside the query grid and narrows the list to the path of the selected
 * node. Each tree level stands for one entry of FGroups: the first level comes from the group
 * query or from the distinct values of the list, and deeper levels are built as nodes are
 * selected. A selection goes through onNodeChanged, which copies the path's values into FGroups,
 * then setGroupSQL filters the list and reads the next level from the rows left. The order
 * matters, since children are taken from whatever the main manager shows at that moment.
 * ReloadGroups rebuilds the tree and finds the former place again by node texts. Two variants
 * replace the grid by a free panel or add a detail grid below it.
 */
#include "platform/ui/TfrConsulta_Padrao_TreeView_QZM.h"
#include "platform/db/Dialect.h"

#include "platform/db/TDAOFactory.h"
#include "platform/db/TSQLMGR.h"
#include "platform/rtl/Guarda.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TConsultaGrupoDAO.h"
#include "platform/ui/Toolbar.h"

#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv {

namespace {

// The one name under which both the SQL and the memory form of the group filter are kept, so
// either can be replaced or removed without touching conditions of other origins.
const QString kCondGrupo = QStringLiteral("grupo");
constexpr int kRoleValor = Qt::UserRole;   // where TCheckTreeView keeps a node's data
// Kept apart from the value, so a node may have a value and no TObjItem; TemObjItem tests this
// role.
constexpr int kRoleObj = Qt::UserRole + 1;

// A value as the database keeps it, for a bound parameter.
QVariant paraBanco(const QVariant &v, FieldType tipo)
{
    if (!v.isValid())
        return v;
    // A Currency is unwrapped to what raw() gives before it is bound; other types, and an invalid
    // (null) value, go through unchanged.
    if (tipo == FieldType::Currency)
        return v.value<Currency>().raw();
    return v;
}

QLabel *tituloPainel(const QString &texto, QWidget *parent)
{
    auto *l = new QLabel(texto, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setContentsMargins(2, 2, 2, 2);
    return l;
}

} // namespace

// ---------------------------------------------------------------------------
// TGroups
// ---------------------------------------------------------------------------

TGroupItem *TGroups::Add(const QString &field, const QString &displayField, FieldType tipo,
                         const QString &classificationField)
{
    // Count() is read before the item goes in, so the first group gets index 0, the second 1. That
    // index is also the tree level the group describes. The items live on the heap, so the
    // returned pointer survives later additions, until the item itself is removed.
    m_items.push_back(std::make_unique<TGroupItem>(field, displayField, tipo, classificationField, Count()));
    return m_items.back().get();
}

// Out of range gives nullptr, which the tree code relies on: it asks for group 0 when there may be
// none, and for the level after the last one to learn that a node is a leaf.
TGroupItem *TGroups::Items(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return m_items.at(size_t(index)).get();
}

void TGroups::ClearValues()
{
    for (auto &g : m_items)
        g->ClearValue();
}

// ---------------------------------------------------------------------------
// TfrConsulta_Padrao_TreeView_QZM
// ---------------------------------------------------------------------------

TfrConsulta_Padrao_TreeView_QZM::TfrConsulta_Padrao_TreeView_QZM(QWidget *parent) : TfrConsulta_Padrao_QZM(parent)
{
    resize(1000, 600);
    // pnCliente leaves the base layout first, because the splitter becomes its parent and takes
    // over its geometry; the splitter then fills its place in layoutTela.
    layoutTela->removeWidget(pnCliente);
    spDivisao = new QSplitter(Qt::Horizontal, this);
    spDivisao->setObjectName(QStringLiteral("spDivisao"));
    spDivisao->setChildrenCollapsible(false);

    pnGrupo = new QWidget(spDivisao);
    pnGrupo->setObjectName(QStringLiteral("pnGrupo"));
    auto *lg = new QVBoxLayout(pnGrupo);
    lg->setContentsMargins(6, 6, 0, 4);
    lg->setSpacing(4);
    auto *lbGrupo = tituloPainel(QStringLiteral("Grupos"), pnGrupo);
    lbGrupo->setObjectName(QStringLiteral("lbGrupo"));
    tvGrupos = new TCheckTreeView(pnGrupo);
    tvGrupos->setObjectName(QStringLiteral("tvGrupos"));
    tvGrupos->SetCheckBoxes(false);
    tvGrupos->setUniformRowHeights(true);
    tvGrupos->setSelectionMode(QAbstractItemView::SingleSelection);
    tvGrupos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lbGrupo->setBuddy(tvGrupos);
    lg->addWidget(lbGrupo);
    lg->addWidget(tvGrupos, 1);

    spDivisao->addWidget(pnGrupo);
    spDivisao->addWidget(pnCliente);
    // Extra width goes to the list; the tree keeps its width when the window grows.
    spDivisao->setStretchFactor(0, 0);
    spDivisao->setStretchFactor(1, 1);
    spDivisao->setSizes({260, 740});
    layoutTela->addWidget(spDivisao, 1);

    // This also fires while the tree is cleared or filled, which is why onNodeChanged checks
    // m_montando.
    connect(tvGrupos, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current) { onNodeChanged(current); });
    connect(grGrid, &TDBGrid_Padrao_QZM::LinhaAlterada, this, [this] { SetConsultaGridDetalhe(); });
}

TfrConsulta_Padrao_TreeView_QZM::~TfrConsulta_Padrao_TreeView_QZM() = default;

// Passes the base's hook on to setDaoFactory, which is the one a tree screen supplies its main
// manager through.
TDAOFactory *TfrConsulta_Padrao_TreeView_QZM::SetDAOFactory()
{
    return setDaoFactory();
}

// The inherited step comes first because it creates and opens the main manager, so
// SetDAOFactoryDetalhe can already use it. BindDetalhe comes last, as it needs the detail manager.
void TfrConsulta_Padrao_TreeView_QZM::FormCreate()
{
    TfrConsulta_Padrao_QZM::FormCreate();
    FDAOFactoryDetalhe = SetDAOFactoryDetalhe();
    BindDetalhe();
}

// The tree is built after the base has handled the list object, so setGroups runs with that done.
void TfrConsulta_Padrao_TreeView_QZM::SetListaObj(const TListaObj &lista)
{
    TfrConsulta_Padrao_QZM::SetListaObj(lista);
    ReloadGroups(false);
}

void TfrConsulta_Padrao_TreeView_QZM::FormShow()
{
    TfrConsulta_Padrao_QZM::FormShow();
    // Builds the tree only when SetListaObj has not already done so. m_carregada is set even when
    // a build fails, so showing the screen does not repeat the attempt.
    if (!m_carregada)
        ReloadGroups(false);
}

// By default no group is declared; unless MontaNivelInicial builds something, the tree stays empty
// and the list unfiltered.
void TfrConsulta_Padrao_TreeView_QZM::setGroups(TGroups &groups, QString &groupSQL)
{
    Q_UNUSED(groups);
    Q_UNUSED(groupSQL);
}

// Filter first, then children: AdicionaFilhos reads the distinct values of the rows left, so the
// other order would hang values of other groups under this node. An override that changes the
// filter must keep this order.
void TfrConsulta_Padrao_TreeView_QZM::setGroupSQL(TGroups &groups)
{
    FiltraGrupo(groups);
    AdicionaFilhos(groups, NodoSelecionado());
}

// --- nodes ---------------------------------------------------------------------

QTreeWidgetItem *TfrConsulta_Padrao_TreeView_QZM::AddNodo(QTreeWidgetItem *pai, const QString &texto,
                                                          const QVariant &valor, const TObjItem &obj)
{
    QTreeWidgetItem *node = tvGrupos->AddItem(pai, texto, valor, false);
    node->setToolTip(0, texto);
    // An empty TObjItem is not stored, so a node for a null key without classification answers
    // false to TemObjItem, while ValorNodo still works for it.
    if (obj.FChave.isValid() || !obj.FClassificacao.isEmpty())
        SetObjItem(node, obj);
    return node;
}

QVariant TfrConsulta_Padrao_TreeView_QZM::ValorNodo(const QTreeWidgetItem *node)
{
    return node ? node->data(0, kRoleValor) : QVariant();
}

bool TfrConsulta_Padrao_TreeView_QZM::TemObjItem(const QTreeWidgetItem *node)
{
    return node && node->data(0, kRoleObj).isValid();
}

TObjItem TfrConsulta_Padrao_TreeView_QZM::GetObjItem(const QTreeWidgetItem *node)
{
    return TemObjItem(node) ? node->data(0, kRoleObj).value<TObjItem>() : TObjItem();
}

void TfrConsulta_Padrao_TreeView_QZM::SetObjItem(QTreeWidgetItem *node, const TObjItem &obj)
{
    if (node)
        node->setData(0, kRoleObj, QVariant::fromValue(obj));
}

// Counts the steps to the root from -1: a null node gives -1, a top-level node 0, its child 1. The
// result is used directly as an index into the groups.
int TfrConsulta_Padrao_TreeView_QZM::NivelNodo(const QTreeWidgetItem *node)
{
    int nivel = -1;
    for (const QTreeWidgetItem *n = node; n; n = n->parent())
        ++nivel;
    return nivel;
}

QTreeWidgetItem *TfrConsulta_Padrao_TreeView_QZM::NodoSelecionado() const
{
    return tvGrupos->currentItem();
}

void TfrConsulta_Padrao_TreeView_QZM::SelecionaNodo(QTreeWidgetItem *node)
{
    // Qt emits no currentItemChanged when the current item is set again, so the handler is called
    // by hand to filter the list anew. Without this, reselecting a node after a rebuild could
    // leave the list unfiltered.
    if (node && node == tvGrupos->currentItem()) {
        onNodeChanged(node);
        return;
    }
    // A null node leaves the tree's current item alone and only runs the handler with no path,
    // which clears the group values.
    if (node)
        tvGrupos->setCurrentItem(node);
    else
        onNodeChanged(nullptr);
}

// Node texts from the root down to the node, empty for a null node. ReloadGroups uses them as
// identity, since the items themselves are destroyed by a rebuild.
QStringList TfrConsulta_Padrao_TreeView_QZM::caminho(const QTreeWidgetItem *node) const
{
    QStringList out;
    for (const QTreeWidgetItem *n = node; n; n = n->parent())
        out.prepend(n->text(0));
    return out;
}

// Value 10 with display "Norte" gives "10 - Norte"; with an empty display it gives "10", and with
// an empty value text just "Norte". When comDisplay is false the display is ignored.
QString TfrConsulta_Padrao_TreeView_QZM::textoNodo(const QVariant &valor, FieldType tipo, const QString &display,
                                                    bool comDisplay) const
{
    const QString v = TDBGrid_Padrao_QZM::pMostraDadosPadraoMemoria_QZM(valor, tipo, QString());
    if (!comDisplay)
        return v;
    if (v.isEmpty())
        return display;
    return display.isEmpty() ? v : v + QStringLiteral(" - ") + display;
}

// --- building ------------------------------------------------------------------

void TfrConsulta_Padrao_TreeView_QZM::montaPrimeiroNivel()
{
    // Groups, statement and parameters are emptied together, because setGroups fills them afresh
    // at each rebuild and would otherwise add to the previous ones.
    FGroups.Clear();
    FGroupSQL.clear();
    FGroupParams.clear();
    setGroups(FGroups, FGroupSQL);
    // True means the first level has been built by the override, so neither the group query nor
    // the list is read for it.
    if (MontaNivelInicial())
        return;
    TGroupItem *g = FGroups.Items(0);
    if (!g)
        return;
    // A display field that is the group field itself, in whatever case, counts as none; otherwise
    // a node would read "10 - 10".
    const bool comDisplay = !g->DisplayField.isEmpty() && g->DisplayField.compare(g->FieldName, Qt::CaseInsensitive) != 0;

    if (!FGroupSQL.trimmed().isEmpty()) {
        // The group query runs on the main manager's connection when there is one. Each row
        // becomes a node, with no removal of repeated values, so the statement itself has to
        // return distinct groups.
        TSQLMGR q(nullptr);
        if (FDAOFactory)
            q.SetConnection(&FDAOFactory->GetConnection());
        q.CommandText(FGroupSQL, eaNone, false, FGroupParams);
        const ClientDataSet &ds = q.DataSet();
        const bool temClass = !g->ClassificationField.isEmpty() && ds.FieldIndex(g->ClassificationField) >= 0;
        for (q.First(); !q.EOF(); q.Next()) {
            const Field f = q.FN(g->FieldName);
            const QString display = comDisplay ? q.FN(g->DisplayField).DisplayText() : QString();
            const QString classif = temClass ? q.FN(g->ClassificationField).AsString() : QString();
            AddNodo(nullptr, textoNodo(f.AsVariant(), f.DataType(), display, comDisplay), f.AsVariant(),
                    TObjItem(f.AsVariant(), classif));
        }
        return;
    }

    if (!FDAOFactory || !FDAOFactory->Active())
        return;
    ClientDataSet &ds = FDAOFactory->DataSet();
    const int fi = ds.FieldIndex(g->FieldName);
    // Without its field the first level cannot be built, so this stops the rebuild and reaches the
    // caller of ReloadGroups.
    if (fi < 0)
        throw EDataSet(QStringLiteral("O campo %1 do grupo não existe na consulta.").arg(g->FieldName));
    const int fd = comDisplay ? ds.FieldIndex(g->DisplayField) : -1;
    const int fc = g->ClassificationField.isEmpty() ? -1 : ds.FieldIndex(g->ClassificationField);
    const FieldType tipo = ds.FieldDefs().at(size_t(fi)).type;
    // All rows are fetched first, or groups that occur only further down the result would get no
    // node.
    ds.FetchAll();
    QSet<QString> vistos;
    for (int row = 0; row < ds.VisibleCount(); ++row) {
        const QVariant valor = ds.ValueAt(row, fi);
        // Null gets a key of its own, so it does not merge with an empty text. Rows 3, 1, 3, null
        // give the nodes 3, 1 and null, in row order; the display and classification come from the
        // first row of each value.
        const QString chave = valor.isValid() ? fieldValueText(tipo, valor) : QStringLiteral("\x01null");
        if (vistos.contains(chave))
            continue;
        vistos.insert(chave);
        const QString display = fd >= 0 ? ds.DisplayTextAt(row, fd) : QString();
        const QString classif = fc >= 0 ? fieldValueText(ds.FieldDefs().at(size_t(fc)).type, ds.ValueAt(row, fc)) : QString();
        AddNodo(nullptr, textoNodo(valor, tipo, display, comDisplay), valor, TObjItem(valor, classif));
    }
}

// Works in strict order: remember expanded nodes and the selected path, clear the tree and the
// group filter, build the first level, walk the path again, expand again. With keepNode false the
// path is still kept if the grouped manager asks for it.
void TfrConsulta_Padrao_TreeView_QZM::ReloadGroups(bool keepNode)
{
    // The options of a grouped manager (TConsultaGrupoDAO.h).
    auto *grupoDAO = qobject_cast<TConsultaGrupoDAO *>(FDAOFactory);
    // An empty tree is skipped, so the list saved by an earlier rebuild is not wiped by a tree
    // that has nothing to say.
    if (grupoDAO && grupoDAO->FGuardaNodosExpandidos && tvGrupos->topLevelItemCount() > 0) {
        grupoDAO->NodosExpandidos.clear();
        std::vector<QTreeWidgetItem *> pilha;
        for (int i = 0; i < tvGrupos->topLevelItemCount(); ++i)
            pilha.push_back(tvGrupos->topLevelItem(i));
        while (!pilha.empty()) {
            QTreeWidgetItem *n = pilha.back();
            pilha.pop_back();
            // A path is stored as one string, its texts joined by line breaks, and split the same
            // way below.
            if (n->isExpanded())
                grupoDAO->NodosExpandidos << caminho(n).join(QLatin1Char('\n'));
            for (int k = 0; k < n->childCount(); ++k)
                pilha.push_back(n->child(k));
        }
    }
    const bool manter = keepNode || (grupoDAO && grupoDAO->FPesquisaRapidaNodoAnterior);
    // Must be read before the clear, which deletes the nodes.
    const QStringList path = manter ? caminho(NodoSelecionado()) : QStringList();
    {
        // While this is on, current-item changes caused by clearing and filling are ignored;
        // reacting to them would filter the list by a half-built tree. The guard resets it when
        // the block ends, also on an exception, and the block ends before a node is selected so
        // that the selection does count.
        m_montando = true;
        auto fim = aoSair([this] {
            m_montando = false;
            m_carregada = true;
        });
        tvGrupos->clear();
        // The first level is built from every row, not from the last group's.
        if (TemCondicao(kCondGrupo)) {
            // Both forms are removed because FiltraGrupo may have used either one, depending on
            // the base query and the field names.
            SetCondicaoSQL(kCondGrupo, QString());
            SetCondicaoMemoria(kCondGrupo, nullptr);
            if (BaseSQLConhecida())
                AplicaCondicoesSQL();
            else
                AplicaCondicoesMemoria();
        }
        montaPrimeiroNivel();
    }

    // Ends as the deepest node of the old path that still exists. For a path A, B, C where B is
    // gone, A is selected.
    QTreeWidgetItem *alvo = nullptr;
    for (int i = 0; i < path.size(); ++i) {
        QTreeWidgetItem *achado = nullptr;
        const int n = alvo ? alvo->childCount() : tvGrupos->topLevelItemCount();
        for (int k = 0; k < n && !achado; ++k) {
            QTreeWidgetItem *c = alvo ? alvo->child(k) : tvGrupos->topLevelItem(k);
            if (c->text(0) == path.at(i))
                achado = c;
        }
        if (!achado)
            break;
        alvo = achado;
        // Only the steps before the last are selected here, as each selection also filters the
        // list; the last one is selected once, after the loop.
        if (i + 1 < path.size())
            SelecionaNodo(alvo);   // builds the children of the next step
    }
    if (!alvo && grupoDAO && grupoDAO->FFocoUltimoNodo && tvGrupos->topLevelItemCount() > 0) {
        alvo = tvGrupos->topLevelItem(tvGrupos->topLevelItemCount() - 1);
        // Goes down the last child at each level, but only through children already built.
        while (alvo->childCount() > 0)
            alvo = alvo->child(alvo->childCount() - 1);
    }
    // In an empty tree this is still null, and the selection below then runs with no group values.
    if (!alvo)
        alvo = tvGrupos->topLevelItem(0);
    SelecionaNodo(alvo);
    if (grupoDAO && grupoDAO->FGuardaNodosExpandidos) {
        // Expanded again where the rebuilt tree has the node (children are
        // built as nodes are selected, so deeper ones may not exist yet).
        for (const QString &p : std::as_const(grupoDAO->NodosExpandidos)) {
            const QStringList partes = p.split(QLatin1Char('\n'));
            QTreeWidgetItem *n = nullptr;
            for (const QString &texto : partes) {
                QTreeWidgetItem *achado = nullptr;
                const int total = n ? n->childCount() : tvGrupos->topLevelItemCount();
                for (int k = 0; k < total && !achado; ++k) {
                    QTreeWidgetItem *c = n ? n->child(k) : tvGrupos->topLevelItem(k);
                    if (c->text(0) == texto)
                        achado = c;
                }
                // A text not found ends the walk with n null, so that path is skipped and its
                // expanded state is simply not restored.
                n = achado;
                if (!n)
                    break;
            }
            if (n)
                n->setExpanded(true);
        }
    }
}

// The centre of the tree's work, reached by a click, by a rebuild or by SelecionaNodo. The values
// are cleared first so that moving up the tree drops the deeper ones: after a node of level 2,
// selecting its parent sets groups 0 and 1 and leaves group 2 without a value.
void TfrConsulta_Padrao_TreeView_QZM::onNodeChanged(QTreeWidgetItem *node)
{
    if (m_montando)
        return;
    FGroups.ClearValues();
    std::vector<QTreeWidgetItem *> path;
    for (QTreeWidgetItem *n = node; n; n = n->parent())
        path.insert(path.begin(), n);
    // Bounded by both lengths, since a tree may be deeper than the declared groups, and a path is
    // often shorter.
    for (int i = 0; i < int(path.size()) && i < FGroups.Count(); ++i)
        FGroups[i]->SetValue(ValorNodo(path.at(size_t(i))));
    if (auto *grupoDAO = qobject_cast<TConsultaGrupoDAO *>(FDAOFactory); grupoDAO && grupoDAO->FListaNodosPai) {
        grupoDAO->ListaNodosPai.clear();
        // Ancestors only, root first; the selected node itself is left out, so a top-level node
        // gives an empty list.
        for (int i = 0; i + 1 < int(path.size()); ++i)
            grupoDAO->ListaNodosPai << ValorNodo(path.at(size_t(i)));
    }
    // This runs as a slot, and an exception must not travel through Qt's signal delivery. After
    // the message the row count and the detail are still refreshed to match what the grid shows.
    try {
        setGroupSQL(FGroups);
    } catch (const std::exception &e) {
        DlgErrOk(QStringLiteral("Não foi possível listar o grupo selecionado: ") + QString::fromUtf8(e.what()));
    }
    AtualizaQuantidade();
    SetConsultaGridDetalhe();
}

// Turns the groups that have a value into one condition, run by the database when possible and in
// memory otherwise. The form not used is removed, so an earlier selection cannot go on filtering
// through it.
void TfrConsulta_Padrao_TreeView_QZM::FiltraGrupo(TGroups &groups)
{
    if (!FDAOFactory || !FDAOFactory->Active())
        return;
    ClientDataSet &ds = FDAOFactory->DataSet();
    struct Cond {
        QString field;
        int index;
        FieldType tipo;
        QVariant valor;
    };
    std::vector<Cond> conds;
    // Without a known base query there is nothing to wrap in a narrower statement, so the loaded
    // rows are filtered.
    bool emMemoria = FForcaFiltroEmMemoria || !BaseSQLConhecida();
    for (int i = 0; i < groups.Count(); ++i) {
        TGroupItem *g = groups[i];
        if (!g->HasValue() || g->FieldName.isEmpty())
            continue;
        const int fi = ds.FieldIndex(g->FieldName);
        if (fi < 0)
            throw EDataSet(QStringLiteral("O campo %1 do grupo não existe na consulta.").arg(g->FieldName));
        const FieldDef &def = ds.FieldDefs().at(size_t(fi));
        QVariant valor;
        QString motivo;
        // Brings the node's value to the field's type, so that comparing and binding work on the
        // same kind of value; a refused conversion raises the reason given.
        if (!coerceFieldValue(def, g->GetValue(), &valor, &motivo, false))
            throw EDataSet(motivo);
        conds.push_back({def.name, fi, def.type, valor});
        // One field name that cannot stand as a plain identifier moves the whole filter to memory;
        // the two forms are not mixed.
        if (!Dialect::isIdentifier(def.name.toUpper()))
            emMemoria = true;
    }

    if (emMemoria) {
        // Read before the SQL condition is removed. The base query then runs again, because a
        // memory filter over rows already narrowed to the previous group could not bring the
        // others back.
        const bool tinhaSQL = TemCondicao(kCondGrupo) && BaseSQLConhecida();
        SetCondicaoSQL(kCondGrupo, QString());
        if (tinhaSQL)
            AplicaCondicoesSQL();
        if (conds.empty()) {
            SetCondicaoMemoria(kCondGrupo, nullptr);
        } else {
            // The conditions are captured by value because the test outlives this call. It reads
            // fields by position, so it depends on the result keeping its column order.
            SetCondicaoMemoria(kCondGrupo, [conds](const ClientDataSet &d) {
                for (const Cond &c : conds)
                    if (compareFieldValues(c.tipo, d.Fields(c.index).AsVariant(), c.valor) != 0)
                        return false;
                return true;
            });
            // The whole result is loaded so that the filter and the count cover every row, not
            // just those fetched so far.
            ds.FetchAll();
        }
        AplicaCondicoesMemoria();
        return;
    }

    SetCondicaoMemoria(kCondGrupo, nullptr);
    QStringList partes;
    QVariantList params;
    for (const Cond &c : conds) {
        // In SQL "= ?" never matches a null, so a null node needs IS NULL and binds nothing.
        // Groups A = 3 and B null give "A = ? AND B IS NULL" with the single parameter 3, keeping
        // marks and parameters in step.
        if (!c.valor.isValid()) {
            partes << c.field + QStringLiteral(" IS NULL");
        } else {
            partes << c.field + QStringLiteral(" = ?");
            params << paraBanco(c.valor, c.tipo);
        }
    }
    // With no conditions the joined text is empty, which removes the group's condition, and the
    // run below lists the rows of all groups again.
    SetCondicaoSQL(kCondGrupo, partes.join(QStringLiteral(" AND ")), params);
    AplicaCondicoesSQL();
}

// Builds the next level under a node from the rows now listed, so it relies on the filter of that
// node's path being in force. A node that already has children is left alone: new values appear
// only after ReloadGroups.
void TfrConsulta_Padrao_TreeView_QZM::AdicionaFilhos(TGroups &groups, QTreeWidgetItem *node)
{
    if (!node || !FDAOFactory || !FDAOFactory->Active() || node->childCount() > 0)
        return;
    const int nivel = NivelNodo(node);
    // A top-level node (level 0) takes group 1. Past the last group there is no item, and the node
    // stays a leaf.
    TGroupItem *g = groups.Items(nivel + 1);
    if (!g)
        return;
    ClientDataSet &ds = FDAOFactory->DataSet();
    const int fi = ds.FieldIndex(g->FieldName);
    // Unlike the first level, an unknown field here raises nothing; the tree just stops at this
    // depth.
    if (fi < 0)
        return;
    const bool comDisplay = !g->DisplayField.isEmpty() && g->DisplayField.compare(g->FieldName, Qt::CaseInsensitive) != 0;
    const int fd = comDisplay ? ds.FieldIndex(g->DisplayField) : -1;
    const int fc = g->ClassificationField.isEmpty() ? -1 : ds.FieldIndex(g->ClassificationField);
    const FieldType tipo = ds.FieldDefs().at(size_t(fi)).type;
    ds.FetchAll();
    QSet<QString> vistos;
    for (int row = 0; row < ds.VisibleCount(); ++row) {
        const QVariant valor = ds.ValueAt(row, fi);
        const QString chave = valor.isValid() ? fieldValueText(tipo, valor) : QStringLiteral("\x01null");
        if (vistos.contains(chave))
            continue;
        vistos.insert(chave);
        const QString display = fd >= 0 ? ds.DisplayTextAt(row, fd) : QString();
        const QString classif = fc >= 0 ? fieldValueText(ds.FieldDefs().at(size_t(fc)).type, ds.ValueAt(row, fc)) : QString();
        AddNodo(node, textoNodo(valor, tipo, display, comDisplay), valor, TObjItem(valor, classif));
    }
    node->setExpanded(true);
}

// For changes that need no new query: repaints the rows and brings the count and the detail up to
// date.
void TfrConsulta_Padrao_TreeView_QZM::RefreshGridAux()
{
    grGrid->viewport()->update();
    AtualizaQuantidade();
    SetConsultaGridDetalhe();
}

// The list is read again before the tree, because the first level may come from its rows.
// ReloadGroups then lifts the group filter, rebuilds and returns to the same node, which filters
// the list again.
void TfrConsulta_Padrao_TreeView_QZM::spAtualizarClick()
{
    try {
        Select_Consulta();
        ReloadGroups(true);
    } catch (const std::exception &e) {
        DlgErrOk(QStringLiteral("Não foi possível atualizar a lista: ") + QString::fromUtf8(e.what()));
    }
}

// ---------------------------------------------------------------------------
// Variants
// ---------------------------------------------------------------------------

TfrConsulta_Padrao_TreeView_Sem_Grid_QZM::TfrConsulta_Padrao_TreeView_Sem_Grid_QZM(QWidget *parent)
    : TfrConsulta_Padrao_TreeView_QZM(parent)
{
    grGrid->hide();
    pnPesquisa->hide();
    lbQuantidade->hide();
    for (QToolButton *b : {spNovo, spEditar, spExcluir, spExcluirTodos, spFiltrar, spRetirarFiltro, spImpressora,
                           spPrimeiro, spAnterior, spProximo, spUltimo})
        b->hide();
    // Separators are looked up by object name, and one that is not found is passed over.
    for (const char *name : {"spSeparadorEdicao", "spSeparadorImpressao", "spSeparadorNavegacao"})
        if (QWidget *w = tbBarraConsulta->findChild<QWidget *>(QString::fromLatin1(name)))
            w->hide();
    pnConteudo = new QWidget(pnCliente);
    pnConteudo->setObjectName(QStringLiteral("pnConteudo"));
    layoutCliente->addWidget(pnConteudo, 1);
}

TfrConsulta_Padrao_Itens_TreeView_QZM::TfrConsulta_Padrao_Itens_TreeView_QZM(QWidget *parent)
    : TfrConsulta_Padrao_TreeView_QZM(parent)
{
    // The grid's position is taken before it leaves the layout, so the splitter lands exactly
    // where the grid was, under the search line and the filtered bar.
    const int pos = layoutCliente->indexOf(grGrid);
    layoutCliente->removeWidget(grGrid);
    spDivisaoDetalhe = new QSplitter(Qt::Vertical, pnCliente);
    spDivisaoDetalhe->setObjectName(QStringLiteral("spDivisaoDetalhe"));
    spDivisaoDetalhe->setChildrenCollapsible(false);
    spDivisaoDetalhe->addWidget(grGrid);
    pnDetalhe = new QWidget(spDivisaoDetalhe);
    pnDetalhe->setObjectName(QStringLiteral("pnDetalhe"));
    auto *ld = new QVBoxLayout(pnDetalhe);
    ld->setContentsMargins(0, 4, 0, 0);
    ld->setSpacing(2);
    auto *lb = tituloPainel(QStringLiteral("Itens"), pnDetalhe);
    lb->setObjectName(QStringLiteral("lbDetalhe"));
    grGridDetalhe = new TDBGrid_Padrao_QZM(pnDetalhe);
    grGridDetalhe->setObjectName(QStringLiteral("grGridDetalhe"));
    ld->addWidget(lb);
    ld->addWidget(grGridDetalhe, 1);
    spDivisaoDetalhe->addWidget(pnDetalhe);
    // Extra height is shared three to one in favour of the main grid.
    spDivisaoDetalhe->setStretchFactor(0, 3);
    spDivisaoDetalhe->setStretchFactor(1, 1);
    layoutCliente->insertWidget(pos, spDivisaoDetalhe, 1);
    // Hidden until BindDetalhe finds a detail manager, so a screen without one shows just the main
    // grid.
    pnDetalhe->hide();
}

// Runs from FormCreate once the detail manager is known. With none, the grid is given null and the
// whole panel stays hidden.
void TfrConsulta_Padrao_Itens_TreeView_QZM::BindDetalhe()
{
    grGridDetalhe->SetDAOFactory(FDAOFactoryDetalhe);
    pnDetalhe->setVisible(FDAOFactoryDetalhe != nullptr);
}

} // namespace zorv
