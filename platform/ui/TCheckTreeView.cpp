/*
 * A tree whose check boxes can be refused, passed down a branch and summed up in the ancestors. Qt
 * flips a clicked box first; onItemChanged undoes that and replays the click through ChangeCheck,
 * which asks CanUpdateCheck and then lets apply write the new states. While m_updating is on,
 * onItemChanged ignores the tree's own writes. Box and kEstadoAnterior have to agree between
 * changes, since a difference between them is what marks a click.
 */
#include "platform/ui/TCheckTreeView.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QScopedValueRollback>

namespace zorv {

namespace {
// The state the node had before the user's click, to put it back when refused.
// Far from the roles the screens keep their own data in (the tree queries
// keep a node's data object at Qt::UserRole + 1).
constexpr int kEstadoAnterior = Qt::UserRole + 100;

// Parents come before their children. A partially checked node is left out, but its branch is
// still searched.
void collectChecked(QTreeWidgetItem *item, QList<QTreeWidgetItem *> &out)
{
    if (item->checkState(0) == Qt::Checked)
        out << item;
    for (int i = 0; i < item->childCount(); ++i)
        collectChecked(item->child(i), out);
}
} // namespace

TCheckTreeView::TCheckTreeView(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    connect(this, &QTreeWidget::itemChanged, this, &TCheckTreeView::onItemChanged);
}

QTreeWidgetItem *TCheckTreeView::AddItem(QTreeWidgetItem *parent, const QString &text, const QVariant &data,
                                         bool checked)
{
    // Raised before the node exists, because setting its text, data and box each emit itemChanged.
    QScopedValueRollback<bool> updating(m_updating, true);
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, text);
    item->setData(0, Qt::UserRole, data);
    if (m_checkBoxes) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        setState(item, checked ? Qt::Checked : Qt::Unchecked);
    }
    // A new child can change its parent's state: an unchecked node added under a parent whose only
    // child is checked makes that parent partial.
    if (m_propagar && parent && m_checkBoxes)
        updateAncestors(item);
    return item;
}

bool TCheckTreeView::IsChecked(const QTreeWidgetItem *item)
{
    return item && item->checkState(0) == Qt::Checked;
}

// Call it with m_updating on: between the two writes the box and the stored state differ, which
// onItemChanged would take for a click.
void TCheckTreeView::setState(QTreeWidgetItem *item, Qt::CheckState state)
{
    item->setCheckState(0, state);
    item->setData(0, kEstadoAnterior, int(state));
}

// Writes without asking or announcing anything; callers do both where needed. The earlier
// m_updating is put back rather than cleared, so a call made inside another update leaves the
// guard on.
void TCheckTreeView::apply(QTreeWidgetItem *item, bool checked)
{
    const bool was = m_updating;
    m_updating = true;
    setState(item, checked ? Qt::Checked : Qt::Unchecked);
    if (m_propagar) {
        std::function<void(QTreeWidgetItem *)> down = [&](QTreeWidgetItem *it) {
            for (int i = 0; i < it->childCount(); ++i) {
                QTreeWidgetItem *c = it->child(i);
                if (c->flags() & Qt::ItemIsUserCheckable)
                    setState(c, checked ? Qt::Checked : Qt::Unchecked);
                // Goes down even through a node that is not checkable, so boxes beneath it are
                // reached.
                down(c);
            }
        };
        down(item);
        updateAncestors(item);
    }
    m_updating = was;
}

void TCheckTreeView::updateAncestors(QTreeWidgetItem *item)
{
    // Works upwards because each level is summed from the one below, which has just been
    // refreshed.
    for (QTreeWidgetItem *p = item->parent(); p; p = p->parent()) {
        int checked = 0;
        int partial = 0;
        int boxes = 0;
        for (int i = 0; i < p->childCount(); ++i) {
            QTreeWidgetItem *c = p->child(i);
            if (!(c->flags() & Qt::ItemIsUserCheckable))
                continue;
            ++boxes;
            if (c->checkState(0) == Qt::Checked)
                ++checked;
            else if (c->checkState(0) == Qt::PartiallyChecked)
                ++partial;
        }
        if (boxes == 0)
            continue;
        // With three boxes, three checked give Checked and one checked gives PartiallyChecked. A
        // single partial child is enough to make the parent partial even when none is checked.
        const Qt::CheckState s = checked == boxes                  ? Qt::Checked
                                 : (checked > 0 || partial > 0) ? Qt::PartiallyChecked
                                                                : Qt::Unchecked;
        setState(p, s);
    }
}

// The program's own change: it skips CanUpdateCheck and CheckClick but still emits checkChanged.
void TCheckTreeView::SetChecked(QTreeWidgetItem *item, bool checked)
{
    if (!item)
        return;
    apply(item, checked);
    emit checkChanged(item, checked);
}

// Emits no checkChanged and asks no CanUpdateCheck, so listeners have to be refreshed by the
// caller.
void TCheckTreeView::CheckAll(bool checked)
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        apply(topLevelItem(i), checked);
    // Without propagation apply touches only the node it is given, so the deeper levels need their
    // own walk.
    if (!m_propagar) {
        QScopedValueRollback<bool> updating(m_updating, true);
        std::function<void(QTreeWidgetItem *)> all = [&](QTreeWidgetItem *it) {
            if (it->flags() & Qt::ItemIsUserCheckable)
                setState(it, checked ? Qt::Checked : Qt::Unchecked);
            for (int i = 0; i < it->childCount(); ++i)
                all(it->child(i));
        };
        for (int i = 0; i < topLevelItemCount(); ++i)
            all(topLevelItem(i));
    }
}

// The order matters to handlers: CanUpdateCheck sees the tree before the change, CheckClick and
// checkChanged see it with branch and ancestors updated. With no CanUpdateCheck set the change is
// allowed. True means accepted, even if the box already had that state.
bool TCheckTreeView::ChangeCheck(QTreeWidgetItem *item, bool checked, TOrigemCheck origem)
{
    if (!item)
        return false;
    bool allow = true;
    if (CanUpdateCheck)
        CanUpdateCheck(*this, item, checked, origem, allow);
    if (!allow)
        return false;
    apply(item, checked);
    if (CheckClick)
        CheckClick(*this, item);
    emit checkChanged(item, checked);
    return true;
}

void TCheckTreeView::onItemChanged(QTreeWidgetItem *item, int column)
{
    if (m_updating || column != 0 || !(item->flags() & Qt::ItemIsUserCheckable))
        return;
    const Qt::CheckState now = item->checkState(0);
    const auto before = Qt::CheckState(item->data(0, kEstadoAnterior).toInt());
    if (now == before)
        return;   // another column or role changed
    // Qt already changed the box: put it back, then run the change properly.
    {
        QScopedValueRollback<bool> updating(m_updating, true);
        item->setCheckState(0, before);
    }
    // The old state is already back, so a refusal needs no further undoing. Any state other than
    // Checked is replayed as unchecking.
    ChangeCheck(item, now == Qt::Checked, TOrigemCheck::ocUsuario);
}

QList<QTreeWidgetItem *> TCheckTreeView::GetCheckedItens() const
{
    QList<QTreeWidgetItem *> out;
    for (int i = 0; i < topLevelItemCount(); ++i)
        collectChecked(topLevelItem(i), out);
    return out;
}

// Same order as GetCheckedTexts, so entries at the same position belong to the same node while the
// tree is unchanged.
QVariantList TCheckTreeView::GetCheckedData() const
{
    QVariantList out;
    for (QTreeWidgetItem *it : GetCheckedItens())
        out << it->data(0, Qt::UserRole);
    return out;
}

QStringList TCheckTreeView::GetCheckedTexts() const
{
    QStringList out;
    for (QTreeWidgetItem *it : GetCheckedItens())
        out << it->text(0);
    return out;
}

void TCheckTreeView::contextMenuEvent(QContextMenuEvent *event)
{
    // With a node under the mouse the menu acts on its branch; otherwise on
    // the whole tree. The menu does not block: it acts when chosen.
    QTreeWidgetItem *item = itemAt(event->pos());
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *marcar = menu->addAction(QStringLiteral("Marcar todos"));
    QAction *desmarcar = menu->addAction(QStringLiteral("Desmarcar todos"));
    marcar->setEnabled(m_checkBoxes);
    desmarcar->setEnabled(m_checkBoxes);
    // popup returns at once, so the node could be deleted while the menu is open; a persistent
    // index turns invalid then, where a plain pointer would dangle.
    const QPersistentModelIndex where = item ? QPersistentModelIndex(indexFromItem(item)) : QPersistentModelIndex();
    // Kept apart from the index because an invalid index alone could mean either empty space or a
    // node since deleted. Without it, losing the node would make the choice act on the whole tree.
    const bool branch = item != nullptr;
    auto run = [this, where, branch](bool on) {
        // The node may be gone by the time the menu is used.
        if (branch) {
            if (where.isValid())
                ChangeCheck(itemFromIndex(where), on, TOrigemCheck::ocMenu);
        } else {
            // Each root goes through ChangeCheck and not CheckAll, so CanUpdateCheck may refuse
            // one root and accept the next.
            for (int i = 0; i < topLevelItemCount(); ++i)
                ChangeCheck(topLevelItem(i), on, TOrigemCheck::ocMenu);
        }
    };
    connect(marcar, &QAction::triggered, this, [run] { run(true); });
    connect(desmarcar, &QAction::triggered, this, [run] { run(false); });
    menu->popup(event->globalPos());
}

} // namespace zorv
