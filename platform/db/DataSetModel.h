#pragma once
// The table-model face of a ClientDataSet, for grids: one row per visible
// row of the dataset (fetched so far, in cursor order), one column per field.
//
//   DisplayRole        pt-BR text (fieldDisplayText: Currency "1.234,56",
//                      dates dd/MM/yyyy)
//   EditRole           the stored value (Currency as zorv::Currency)
//   TextAlignmentRole  numbers to the right
//   headers            the field's display label, or its name; rows 1, 2, ...
//
// Reading a cell never moves the dataset's cursor. canFetchMore/fetchMore
// fetch the dataset's next packet. The model follows the dataset's changes
// (post, delete, filter, index, range, master row, fetch) and, while the
// dataset's controls are disabled, waits and resets once when they are
// enabled again. When editable, setData moves the cursor to the row and
// edits, sets and posts the field there (a refused value returns false and
// leaves the row as it was).

#include "platform/db/ClientDataSet.h"

#include <QAbstractTableModel>
#include <QPointer>

namespace zorv {

class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(ClientDataSet *dataSet = nullptr, QObject *parent = nullptr);

    ClientDataSet *dataSet() const { return m_ds; }
    void setDataSet(ClientDataSet *dataSet);
    void setEditable(bool editable) { m_editable = editable; }
    bool isEditable() const { return m_editable; }
    // The last error setData met, for the screen to show.
    QString lastError() const { return m_lastError; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    bool waiting();     // controls disabled: remember to reset later
    void reset();
    void onAboutToInsert(int first, int last);
    void onInserted(int first, int last);
    void onAboutToRemove(int first, int last);
    void onRemoved(int first, int last);
    void onRowChanged(int row);
    void onValuesChanged();

    QPointer<ClientDataSet> m_ds;
    int m_rows = 0;
    int m_columns = 0;
    bool m_pending = false;     // a change arrived while controls were disabled
    bool m_changing = false;    // between a begin and an end of rows inserted/removed
    bool m_lost = false;        // a notice did not add up: reset when it ends
    bool m_editable = false;
    QString m_lastError;
};

} // namespace zorv
