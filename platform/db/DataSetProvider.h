#pragma once
// Where a ClientDataSet gets its rows from and sends its changes to.
//
// A provider serves one result (a query, a table, a web service answer):
//   reset()       (re)starts it from the beginning; Open and Refresh call it
//                 first, so the query runs there;
//   fieldDefs()   its columns, after reset();
//   fetch()       the next rows, in packets;
//   applyUpdates() writes a change log, all or nothing;
//   close()       lets go of the result when the dataset closes.
// The dataset calls a provider from its own thread only.

#include "platform/db/Field.h"

#include <QVariant>

#include <vector>

namespace zorv {

// One posted change of one row since the last apply.
struct Change {
    enum Kind { Insert, Modify, Delete };
    Kind kind = Insert;
    // Values by field position (ChangeLog::fields), in stored form (see
    // Field.h; QVariant() for null).
    //   Insert: newValues = the row; oldValues empty.
    //   Modify: oldValues = the row as last applied (match the row by its key
    //           fields, and by the old values for optimistic checks);
    //           newValues = the row now.
    //   Delete: oldValues = the row as last applied; newValues empty.
    std::vector<QVariant> oldValues;
    std::vector<QVariant> newValues;
    // One flag per field: Modify marks the fields whose value changed;
    // Insert marks every field; Delete marks none.
    std::vector<bool> changedFields;
};

// The changes of a dataset in the order they were first made (a row
// changed twice appears once, with its first position), plus the fields
// they refer to. A row inserted and deleted since the last apply does not
// appear; a row inserted and then modified appears as one Insert.
struct ChangeLog {
    std::vector<FieldDef> fields;
    std::vector<Change> changes;

    bool empty() const { return changes.empty(); }
    std::size_t size() const { return changes.size(); }
    // Position of a field (case-insensitive), -1 when absent.
    int fieldIndex(QStringView name) const
    {
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (QStringView(fields[i].name).compare(name, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    }
};

class DataSetProvider {
public:
    virtual ~DataSetProvider() = default;

    // The columns of the result. Called after reset(). Fields the dataset
    // declared itself and the provider does not list are kept as extra
    // (null) columns after the provider's.
    virtual std::vector<FieldDef> fieldDefs() = 0;

    // Appends up to `count` rows to `rows` (count == -1: all that remain)
    // and returns how many it appended; fewer than asked means the result is
    // exhausted. Each row holds one value per fieldDefs() entry, in stored
    // form or in any form coerceFieldValue accepts (an integer in a
    // Currency column means whole units, so deliver Currency::fromRaw of a
    // stored BIGINT); a typed null (QVariant::isNull) counts as null.
    virtual int fetch(int count, std::vector<std::vector<QVariant>> &rows) = 0;

    // Writes the whole log or nothing (one transaction); throws on failure.
    // The dataset merges its log only when this returns normally.
    virtual void applyUpdates(const ChangeLog &log) = 0;

    // Starts the result over (re-runs the query); the next fetch() reads
    // from the first row.
    virtual void reset() = 0;

    // The dataset closed: drop what the result still holds open in the
    // database (a cursor not read to its end keeps a read, and on SQLite an
    // old view of the data). fetch() then delivers nothing until reset().
    virtual void close() {}
};

} // namespace zorv
