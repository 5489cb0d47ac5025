#pragma once
// TCheckTreeView: a tree whose nodes carry check boxes (the group tree of
// the grouped query screens, branch and account selections).
//
// A change of a check box by the user (click, Space) or by the context menu
// ("Marcar todos" / "Desmarcar todos") is first offered to CanUpdateCheck
// (tree, node, new state, origin, allow): a handler that clears allow keeps
// the node as it was. An allowed change then, with propagation on (the
// default), gives every node below the same state and recomputes the nodes
// above (checked when all their children are, partly checked when some are,
// unchecked when none are); then CheckClick(tree, node) and the signal
// checkChanged(node, checked) run. SetChecked() from code asks nobody
// (origin ocCodigo is only reported to CheckClick's signal) but propagates
// the same way.

#include <QTreeWidget>
#include <QVariant>

#include <functional>

namespace zorv {

enum class TOrigemCheck { ocUsuario, ocMenu, ocCodigo };

class TCheckTreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TCheckTreeView(QWidget *parent = nullptr);

    // A node under parent (null: top level) with a check box, text and data
    // (kept in Qt::UserRole).
    QTreeWidgetItem *AddItem(QTreeWidgetItem *parent, const QString &text, const QVariant &data = QVariant(),
                             bool checked = false);

    bool CheckBoxes() const { return m_checkBoxes; }
    // Off: the nodes show no check box (existing ones are kept as they are).
    void SetCheckBoxes(bool on) { m_checkBoxes = on; }
    bool Propagar() const { return m_propagar; }
    void SetPropagar(bool on) { m_propagar = on; }

    static bool IsChecked(const QTreeWidgetItem *item);
    void SetChecked(QTreeWidgetItem *item, bool checked);
    void CheckAll(bool checked);

    // Nodes fully checked, in tree order (parents before their children).
    QList<QTreeWidgetItem *> GetCheckedItens() const;
    QVariantList GetCheckedData() const;
    QStringList GetCheckedTexts() const;
    int CheckedCount() const { return int(GetCheckedItens().size()); }

    // Runs a change as the user or the menu would (CanUpdateCheck asked).
    bool ChangeCheck(QTreeWidgetItem *item, bool checked, TOrigemCheck origem);

    std::function<void(TCheckTreeView &, QTreeWidgetItem *, bool checked, TOrigemCheck origem, bool &allow)>
        CanUpdateCheck;
    std::function<void(TCheckTreeView &, QTreeWidgetItem *)> CheckClick;

signals:
    void checkChanged(QTreeWidgetItem *item, bool checked);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void onItemChanged(QTreeWidgetItem *item, int column);
    void apply(QTreeWidgetItem *item, bool checked);
    void setState(QTreeWidgetItem *item, Qt::CheckState state);
    void updateAncestors(QTreeWidgetItem *item);

    bool m_checkBoxes = true;
    bool m_propagar = true;
    bool m_updating = false;
};

} // namespace zorv
