#pragma once
// Choice controls of the framework: combo, lookup combo, radio group and
// check box. Each knows how it was entered and left (ControlExit.h): Enter
// moves on like Tab; in a closed combo and a check box the up arrow leaves
// backwards and the down arrow forwards (an open combo list keeps its
// arrows; Alt+Down or F4 opens it); in a radio group the arrows move between
// the items and the group reports the exit when the focus leaves the group.

#include "platform/ui/ControlExit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

class QButtonGroup;
class QRadioButton;

namespace zorv {

class Connection;

class TComboBox_Padrao_QZM : public QComboBox {
    Q_OBJECT
public:
    explicit TComboBox_Padrao_QZM(QWidget *parent = nullptr);

    // Items given in one go (Delphi's Items.Text); the current index kept when possible.
    void SetItems(const QStringList &items);
    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int index) { setCurrentIndex(index); }

    ControlExit *Exit() const { return m_exit; }
    bool GetExitAcima() const { return m_exit->GetExitAcima(); }
    bool GetExitEscape() const { return m_exit->GetExitEscape(); }

signals:
    void OnEnter(zorv::TExitKind how);
    void OnExit(zorv::TExitKind how);

private:
    ControlExit *m_exit = nullptr;
};

// A combo filled from the database: the items show the display column and
// carry the return column. The source is either a statement the program
// writes (SetSQL, its values bound), or a table with key, description and
// order columns (SetTableName and the Set*Field setters; the names are
// checked against the database's schema before any statement is built, so
// they can never carry SQL). With AceitaVazio an empty item comes first
// (its value null).
//
//     cbBanco->SetTableName("TBANCOS");
//     cbBanco->SetKeyField("BDCODBAN");
//     cbBanco->SetDescriptionField("BDNOMBAN");
//     cbBanco->LoadComboLoockup();
//     int banco = cbBanco->GetItem().toInt();
class TComboBox_Loockup_Padrao_QZM : public TComboBox_Padrao_QZM {
    Q_OBJECT
public:
    explicit TComboBox_Loockup_Padrao_QZM(QWidget *parent = nullptr);

    // A statement of the program with bound values; displayField and
    // returnField name columns of its result.
    void SetSQL(const QString &sql, const QVariantList &params = {});
    void SetTableName(const QString &table);
    void SetKeyField(const QString &column) { m_keyField = column.toUpper(); }
    void SetDescriptionField(const QString &column) { m_descField = column.toUpper(); }
    void SetOrderField(const QString &column) { m_orderField = column.toUpper(); }
    // With a table: only rows whose column holds value (bound).
    void SetCondicao(const QString &column, const QVariant &value);
    // The columns of the result shown and returned (default: description / key).
    void SetDisplayField(const QString &column) { m_descField = column.toUpper(); }
    void SetReturnField(const QString &column) { m_keyField = column.toUpper(); }

    bool AceitaVazio() const { return m_aceitaVazio; }
    void SetAceitaVazio(bool on) { m_aceitaVazio = on; }
    // Off: the user may type a text that is not an item (GetItem gives it).
    bool AceitaSomenteItem() const { return m_somenteItem; }
    void SetAceitaSomenteItem(bool on);

    void SetConnection(Connection *c) { m_connection = c; }

    // Runs the source and fills the items, keeping the chosen value when it
    // is still there. Throws EDatabase on a database error and EDataSet for
    // a table or column the schema does not have.
    void LoadComboLoockup();
    // The return value of the chosen item (null: none or the empty item).
    QVariant GetItem() const;
    // Chooses the item whose return value is value; false when none has it.
    bool SetItem(const QVariant &value);
    QString GetItemText() const { return currentText(); }

    using TOnSelect = std::function<void(TComboBox_Loockup_Padrao_QZM &)>;
    void SetOnSelectComboLookup(TOnSelect handler) { m_onSelect = std::move(handler); }

signals:
    // The user chose an item.
    void itemSelecionado(const QVariant &value);

private:
    Connection &connection() const;

    QString m_sql;
    QVariantList m_params;
    QString m_table;
    QString m_keyField;
    QString m_descField;
    QString m_orderField;
    QString m_condColumn;
    QVariant m_condValue;
    bool m_aceitaVazio = false;
    bool m_somenteItem = true;
    Connection *m_connection = nullptr;
    TOnSelect m_onSelect;
};

// Delphi's radio group: a titled box of exclusive options, one per item.
class TRadioGroup_Padrao_QZM : public QGroupBox {
    Q_OBJECT
public:
    explicit TRadioGroup_Padrao_QZM(QWidget *parent = nullptr);
    TRadioGroup_Padrao_QZM(const QString &title, const QStringList &items, QWidget *parent = nullptr);

    void SetItems(const QStringList &items);
    QStringList Items() const { return m_items; }
    int Count() const { return int(m_buttons.size()); }
    // -1 when none is chosen.
    int ItemIndex() const;
    void SetItemIndex(int index);
    // Items laid out in this many columns (default 1).
    void SetColumns(int columns);
    QRadioButton *Button(int index) const;
    void SetItemEnabled(int index, bool enabled);

    TExitKind LastExit() const { return m_lastExit; }
    bool GetExitAcima() const { return isBackwardExit(m_lastExit); }
    bool GetExitEscape() const { return m_lastExit == TExitKind::Escape; }

signals:
    // The user (or SetItemIndex) chose an item.
    void OnClick(int index);
    void OnEnter(zorv::TExitKind how);
    void OnExit(zorv::TExitKind how);

private:
    void rebuild();

    QStringList m_items;
    QVector<QRadioButton *> m_buttons;
    QButtonGroup *m_group = nullptr;
    int m_columns = 1;
    TExitKind m_lastExit = TExitKind::None;
    bool m_inside = false;
};

class TCheckBox_Padrao_QZM : public QCheckBox {
    Q_OBJECT
public:
    explicit TCheckBox_Padrao_QZM(QWidget *parent = nullptr);
    explicit TCheckBox_Padrao_QZM(const QString &text, QWidget *parent = nullptr);

    bool Checked() const { return isChecked(); }
    void SetChecked(bool on) { setChecked(on); }

    ControlExit *Exit() const { return m_exit; }
    bool GetExitAcima() const { return m_exit->GetExitAcima(); }
    bool GetExitEscape() const { return m_exit->GetExitEscape(); }

signals:
    void OnEnter(zorv::TExitKind how);
    void OnExit(zorv::TExitKind how);

private:
    ControlExit *m_exit = nullptr;
};

} // namespace zorv
