/*
 * Builds choice widgets that pass on how the focus entered and left them, as a ControlExit reports
 * it. The lookup combo's setters only store a source, a statement or a table; LoadComboLoockup
 * runs it, so they must come first. Each row becomes an item with the description as text and the
 * key as data, which GetItem and SetItem then work on. The radio group recreates its buttons when
 * items or columns change and treats focus moves between them as staying inside.
 */
#include "platform/ui/TComboBox_Padrao_QZM.h"

#include "platform/accounting/LookupService.h"
#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/db/SchemaInfo.h"
#include "platform/db/Sql.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlRecord>

namespace zorv {

namespace {

// The cast is unchecked, so this predicate may only serve the exit helper of a QComboBox.
bool comboClosed(QWidget *w)
{
    auto *c = static_cast<QComboBox *>(w);
    return !c->view() || !c->view()->isVisible();
}

} // namespace

// --- TComboBox_Padrao_QZM ---------------------------------------------------------

TComboBox_Padrao_QZM::TComboBox_Padrao_QZM(QWidget *parent) : QComboBox(parent)
{
    m_exit = new ControlExit(this);
    m_exit->setArrowsLeaveWhen(&comboClosed);
    connect(m_exit, &ControlExit::entered, this, &TComboBox_Padrao_QZM::OnEnter);
    connect(m_exit, &ControlExit::exited, this, &TComboBox_Padrao_QZM::OnExit);
}

void TComboBox_Padrao_QZM::SetItems(const QStringList &items)
{
    // Read before clear() resets it. The position is kept, not the text: index 2 survives only if
    // the new list has at least three items.
    const int index = currentIndex();
    clear();
    addItems(items);
    if (index >= 0 && index < count())
        setCurrentIndex(index);
}

// --- TComboBox_Loockup_Padrao_QZM ---------------------------------------------------

TComboBox_Loockup_Padrao_QZM::TComboBox_Loockup_Padrao_QZM(QWidget *parent) : TComboBox_Padrao_QZM(parent)
{
    // activated comes only from a choice by the user, so SetItem and LoadComboLoockup do not run
    // the handler.
    connect(this, &QComboBox::activated, this, [this](int) {
        const QVariant v = GetItem();
        emit itemSelecionado(v);
        if (m_onSelect)
            m_onSelect(*this);
    });
}

void TComboBox_Loockup_Padrao_QZM::SetSQL(const QString &sql, const QVariantList &params)
{
    m_sql = sql;
    m_params = params;
    // Statement and table exclude each other, so each setter clears the other's source.
    m_table.clear();
}

void TComboBox_Loockup_Padrao_QZM::SetTableName(const QString &table)
{
    m_table = table.toUpper();
    m_sql.clear();
    m_params.clear();
}

void TComboBox_Loockup_Padrao_QZM::SetCondicao(const QString &column, const QVariant &value)
{
    m_condColumn = column.toUpper();
    m_condValue = value;
}

void TComboBox_Loockup_Padrao_QZM::SetAceitaSomenteItem(bool on)
{
    m_somenteItem = on;
    setEditable(!on);
    // setEditable creates or destroys the line edit, so the exit helper must be handed the current
    // one each time; it is null when only items are accepted.
    Exit()->setExtra(lineEdit());
}

Connection &TComboBox_Loockup_Padrao_QZM::connection() const
{
    if (m_connection)
        return *m_connection;
    Connection *c = Connection::defaultConnection();
    if (!c)
        throw EDatabase("Nenhuma conexão com o banco de dados foi aberta.");
    return *c;
}

void TComboBox_Loockup_Padrao_QZM::LoadComboLoockup()
{
    PedidoListaCombo pedido;
    pedido.sql = m_sql;
    pedido.params = m_params;
    pedido.tabela = m_table;
    pedido.campoChave = m_keyField;
    pedido.campoDescricao = m_descField;
    pedido.campoOrdem = m_orderField;
    pedido.colunaCondicao = m_condColumn;
    pedido.valorCondicao = m_condValue;
    // The query runs before the combo is touched, so an exception leaves the old items and choice
    // in place.
    const auto itens = itensListaCombo(connection(), pedido);

    const QVariant keep = GetItem();
    // Clearing and refilling would announce passing selections. Listeners are not told of the
    // final index either, so callers must read it themselves.
    QSignalBlocker block(this);
    clear();
    if (m_aceitaVazio)
        addItem(QString(), QVariant());
    for (const auto &[chave, descricao] : itens)
        addItem(descricao, chave);
    int index = -1;
    if (!keep.isNull())
        index = findData(keep);
    // When the kept value is gone, the choice falls back to the empty item at index 0, or to none
    // (-1) if no empty item was added.
    setCurrentIndex(index >= 0 ? index : (count() > 0 && m_aceitaVazio ? 0 : -1));
}

QVariant TComboBox_Loockup_Padrao_QZM::GetItem() const
{
    const int i = currentIndex();
    // In an editable combo the typed text can differ from the item at the current index, and then
    // the text wins: with "Caixa" chosen and "Caixa 2" typed, the result is that string, not the
    // key of "Caixa".
    if (isEditable() && (i < 0 || itemText(i) != currentText()))
        return currentText().isEmpty() ? QVariant() : QVariant(currentText());
    return i < 0 ? QVariant() : itemData(i);
}

bool TComboBox_Loockup_Padrao_QZM::SetItem(const QVariant &value)
{
    if (value.isNull()) {
        setCurrentIndex(m_aceitaVazio && count() > 0 ? 0 : -1);
        return true;
    }
    for (int i = 0; i < count(); ++i) {
        const QVariant d = itemData(i);
        // The text comparison lets the string "7" find the numeric key 7. Null data is skipped, or
        // an empty string would match the empty item. The first match wins, and without one the
        // choice stays as it was.
        if (!d.isNull() && (d == value || d.toString() == value.toString())) {
            setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

// --- TRadioGroup_Padrao_QZM ---------------------------------------------------------

TRadioGroup_Padrao_QZM::TRadioGroup_Padrao_QZM(QWidget *parent) : QGroupBox(parent)
{
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    connect(m_group, &QButtonGroup::idClicked, this, &TRadioGroup_Padrao_QZM::OnClick);
}

TRadioGroup_Padrao_QZM::TRadioGroup_Padrao_QZM(const QString &title, const QStringList &items, QWidget *parent)
    : TRadioGroup_Padrao_QZM(parent)
{
    setTitle(title);
    SetItems(items);
}

void TRadioGroup_Padrao_QZM::SetItems(const QStringList &items)
{
    m_items = items;
    rebuild();
}

void TRadioGroup_Padrao_QZM::SetColumns(int columns)
{
    m_columns = qMax(1, columns);
    rebuild();
}

void TRadioGroup_Padrao_QZM::rebuild()
{
    // Must be read before the buttons are deleted, since the group's checked id goes with them.
    const int keep = ItemIndex();
    for (QRadioButton *b : m_buttons) {
        m_group->removeButton(b);
        delete b;
    }
    m_buttons.clear();
    // A widget holds one layout at a time, so the old grid must go before the new one can be
    // installed.
    delete layout();
    auto *grid = new QGridLayout(this);
    // Rounds up, and items run down each column: 7 items in 3 columns give (7 + 2) / 3 = 3 rows,
    // so item 4 lands in row 1, column 1.
    const int rows = (int(m_items.size()) + m_columns - 1) / m_columns;
    for (int i = 0; i < m_items.size(); ++i) {
        auto *b = new QRadioButton(m_items[i], this);
        b->setObjectName(objectName() + QStringLiteral("_") + QString::number(i));
        // The id is the item index, which lets checkedId() and idClicked serve directly as
        // ItemIndex and OnClick.
        m_group->addButton(b, i);
        grid->addWidget(b, rows > 0 ? i % rows : 0, rows > 0 ? i / rows : 0);
        auto *exit = new ControlExit(b);
        exit->setArrowsLeave(false);   // arrows move between the items
        connect(exit, &ControlExit::entered, this, [this](TExitKind how) {
            if (m_inside)
                return;   // moving between the items
            m_inside = true;
            emit OnEnter(how);
        });
        connect(exit, &ControlExit::exited, this, [this](TExitKind how) {
            QWidget *now = QApplication::focusWidget();
            // Focus on another widget inside the group is no exit, so m_inside stays set and the
            // next button's entry is silent too.
            if (now && isAncestorOf(now))
                return;   // still inside the group
            m_inside = false;
            m_lastExit = how;
            emit OnExit(how);
        });
        m_buttons.push_back(b);
    }
    // setChecked does not trigger idClicked, so restoring the choice raises no OnClick.
    if (keep >= 0 && keep < m_buttons.size())
        m_buttons[keep]->setChecked(true);
    if (!m_buttons.isEmpty())
        setFocusProxy(m_buttons[qMax(0, keep)]);
}

int TRadioGroup_Padrao_QZM::ItemIndex() const
{
    return m_group->checkedId();
}

void TRadioGroup_Padrao_QZM::SetItemIndex(int index)
{
    if (index < 0 || index >= m_buttons.size()) {
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while
        // all are cleared. This path emits no OnClick.
        m_group->setExclusive(false);
        for (QRadioButton *b : m_buttons)
            b->setChecked(false);
        m_group->setExclusive(true);
        return;
    }
    if (m_buttons[index]->isChecked())
        return;
    m_buttons[index]->setChecked(true);
    setFocusProxy(m_buttons[index]);
    // The group signals only real clicks, so a change from code is announced here; choosing the
    // item already checked returned earlier without a signal.
    emit OnClick(index);
}

QRadioButton *TRadioGroup_Padrao_QZM::Button(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons[index] : nullptr;
}

void TRadioGroup_Padrao_QZM::SetItemEnabled(int index, bool enabled)
{
    // Button() gives null for an index out of range, which makes the call do nothing.
    if (QRadioButton *b = Button(index))
        b->setEnabled(enabled);
}

// --- TCheckBox_Padrao_QZM -------------------------------------------------------------

TCheckBox_Padrao_QZM::TCheckBox_Padrao_QZM(QWidget *parent) : QCheckBox(parent)
{
    // No arrow condition is set, unlike in the combo: a check box has no list that needs the
    // arrows.
    m_exit = new ControlExit(this);
    connect(m_exit, &ControlExit::entered, this, &TCheckBox_Padrao_QZM::OnEnter);
    connect(m_exit, &ControlExit::exited, this, &TCheckBox_Padrao_QZM::OnExit);
}

TCheckBox_Padrao_QZM::TCheckBox_Padrao_QZM(const QString &text, QWidget *parent) : TCheckBox_Padrao_QZM(parent)
{
    setText(text);
}

} // namespace zorv
