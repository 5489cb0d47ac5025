/*
 * Presents a ClientDataSet to Qt views as a table and turns the dataset's signals into the begin
 * and end calls Qt requires. Sizes are answered from m_rows and m_columns, copies that change only
 * between a begin and an end, so a view never meets a size it was not told of. Inserts and
 * removals that fit those copies are passed on as increments; the rest, and what happens while
 * controls are disabled, ends in a reset. Edits go the other way, through setData into the
 * dataset.
 */
#include "platform/db/DataSetModel.h"

namespace zorv {

DataSetModel::DataSetModel(ClientDataSet *dataSet, QObject *parent) : QAbstractTableModel(parent)
{
    setDataSet(dataSet);
}

void DataSetModel::setDataSet(ClientDataSet *dataSet)
{
    beginResetModel();
    // Without this the previous dataset would go on driving the model with notices about rows it
    // no longer shows.
    if (m_ds)
        disconnect(m_ds, nullptr, this, nullptr);
    m_ds = dataSet;
    if (m_ds) {
        connect(m_ds, &ClientDataSet::viewReset, this, [this] {
            if (!waiting())
                reset();
        });
        connect(m_ds, &ClientDataSet::structureChanged, this, [this] {
            if (!waiting())
                reset();
        });
        // Resets only if a notice was held back, because a reset makes views lose their selection
        // and current cell.
        connect(m_ds, &ClientDataSet::controlsEnabled, this, [this] {
            if (m_pending)
                reset();
        });
        connect(m_ds, &ClientDataSet::rowsAboutToBeInserted, this, &DataSetModel::onAboutToInsert);
        connect(m_ds, &ClientDataSet::rowsInserted, this, &DataSetModel::onInserted);
        connect(m_ds, &ClientDataSet::rowsAboutToBeRemoved, this, &DataSetModel::onAboutToRemove);
        connect(m_ds, &ClientDataSet::rowsRemoved, this, &DataSetModel::onRemoved);
        connect(m_ds, &ClientDataSet::rowChanged, this, &DataSetModel::onRowChanged);
        connect(m_ds, &ClientDataSet::valuesChanged, this, &DataSetModel::onValuesChanged);
        // When destroyed is emitted the ClientDataSet part of the object is already gone, so the
        // counts are zeroed without asking it.
        connect(m_ds, &QObject::destroyed, this, [this] {
            beginResetModel();
            m_rows = m_columns = 0;
            endResetModel();
        });
    }
    m_pending = false;
    m_rows = m_ds ? m_ds->VisibleCount() : 0;
    m_columns = m_ds ? m_ds->FieldCount() : 0;
    endResetModel();
}

// Not a plain query: answering true also records that a reset is owed, so the calling handler can
// drop its notice.
bool DataSetModel::waiting()
{
    if (m_ds && m_ds->ControlsDisabled()) {
        m_pending = true;
        return true;
    }
    return false;
}

void DataSetModel::reset()
{
    // Reading everything again settles a lost notice and a pending one alike, so both flags are
    // cleared.
    m_lost = false;
    beginResetModel();
    m_pending = false;
    m_rows = m_ds ? m_ds->VisibleCount() : 0;
    m_columns = m_ds ? m_ds->FieldCount() : 0;
    endResetModel();
}

// Incremental notices are checked against the rows the model knows; one
// that does not add up becomes a reset once the change is done.
void DataSetModel::onAboutToInsert(int first, int last)
{
    if (waiting())
        return;
    // first may equal m_rows, which is an append: with 10 rows known, 10 to 19 is accepted, while
    // 11 to 19 would leave a gap.
    if (first < 0 || first > m_rows || last < first) {
        m_lost = true;
        return;
    }
    beginInsertRows(QModelIndex(), first, last);
    m_changing = true;
}

void DataSetModel::onInserted(int first, int last)
{
    // If the notice was held back by waiting(), neither flag was set and nothing happens here; the
    // reset comes with controlsEnabled.
    if (m_changing) {
        m_changing = false;
        // The count must be right before endInsertRows, because views ask for rowCount in
        // response. Rows 10 to 19 add 19 - 10 + 1 = 10.
        m_rows += last - first + 1;
        endInsertRows();
        // Catches a dataset that changed by more or fewer rows than it announced.
        if (m_rows != m_ds->VisibleCount())
            reset();
    } else if (m_lost) {
        m_lost = false;
        reset();
    }
}

void DataSetModel::onAboutToRemove(int first, int last)
{
    if (waiting())
        return;
    // Unlike an insert, a removal must name rows that exist: with 10 rows the highest last is 9.
    if (first < 0 || last >= m_rows || last < first) {
        m_lost = true;
        return;
    }
    beginRemoveRows(QModelIndex(), first, last);
    m_changing = true;
}

void DataSetModel::onRemoved(int first, int last)
{
    if (m_changing) {
        m_changing = false;
        // As with inserts, the count is corrected before the end call and then compared with the
        // dataset.
        m_rows -= last - first + 1;
        endRemoveRows();
        if (m_rows != m_ds->VisibleCount())
            reset();
    } else if (m_lost) {
        m_lost = false;
        reset();
    }
}

void DataSetModel::onRowChanged(int row)
{
    if (waiting())
        return;
    // With no columns the right-hand corner would be column -1, which is not a valid index.
    if (row < 0 || row >= m_rows || m_columns == 0)
        return;
    emit dataChanged(index(row, 0), index(row, m_columns - 1));
}

void DataSetModel::onValuesChanged()
{
    if (waiting())
        return;
    if (m_rows > 0 && m_columns > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, m_columns - 1));
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so a valid parent gets 0; otherwise a tree view would see the
    // whole table under each cell.
    return parent.isValid() ? 0 : m_rows;
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    // The bounds are checked here because FieldDefs() is indexed below without a check of its own.
    if (!m_ds || !index.isValid() || index.row() >= m_rows || index.column() >= m_columns)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return m_ds->DisplayTextAt(index.row(), index.column());
    case Qt::EditRole:
        return m_ds->ValueAt(index.row(), index.column());
    case Qt::TextAlignmentRole: {
        const FieldType t = m_ds->FieldDefs()[std::size_t(index.column())].type;
        if (t == FieldType::Integer || t == FieldType::Float || t == FieldType::Currency)
            return QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
        return QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
    }
    default:
        return QVariant();
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    if (!m_ds || section < 0 || section >= m_columns)
        return QVariant();
    const FieldDef &def = m_ds->FieldDefs()[std::size_t(section)];
    return def.displayLabel.isEmpty() ? def.name : def.displayLabel;
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (m_editable && m_ds && index.isValid() && index.column() < m_columns
        && !m_ds->FieldDefs()[std::size_t(index.column())].readOnly)
        f |= Qt::ItemIsEditable;
    return f;
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!m_editable || !m_ds || role != Qt::EditRole || !index.isValid() || index.row() >= m_rows
        || index.column() >= m_columns)
        return false;
    m_lastError.clear();
    try {
        // Record numbers start at 1 and model rows at 0, so row 0 is record 1.
        m_ds->SetRecNo(index.row() + 1);
        m_ds->Edit();
        m_ds->Fields(index.column()).SetValue(value);
        m_ds->Post();
        return true;
    } catch (const std::exception &e) {
        // The message is kept for lastError, then Cancel drops the unfinished edit so that the
        // dataset does not stay in edit mode.
        m_lastError = QString::fromUtf8(e.what());
        m_ds->Cancel();
        return false;
    }
}

bool DataSetModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_ds && m_ds->HasMorePackets();
}

void DataSetModel::fetchMore(const QModelIndex &parent)
{
    // Asks again because fetchMore can be called without canFetchMore. The rows fetched enter the
    // model through the dataset's own notices, not here.
    if (!canFetchMore(parent))
        return;
    try {
        m_ds->GetNextPacket();
    } catch (const std::exception &e) {
        // Qt's views call this from the event loop, where an exception must not pass.
        m_lastError = QString::fromUtf8(e.what());
    }
}

} // namespace zorv
