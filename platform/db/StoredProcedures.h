#pragma once
// Stored procedures and middle-tier methods, as C++ functions called by name.
//
// The data layer once kept some of its logic in the database server and in
// a middle tier; here each such routine is a function registered under its
// name (matched without regard to case) and called through call(). A
// routine runs on the caller's connection and joins its transaction.

#include "platform/db/Connection.h"

#include <QStringList>
#include <QVariant>

#include <functional>

class QSqlQuery;

namespace zorv {

// What a routine returns: named columns and rows of values.
struct ResultRows {
    QStringList columns;
    QList<QVariantList> rows;

    int size() const { return static_cast<int>(rows.size()); }
    bool isEmpty() const { return rows.isEmpty(); }
    // The index of a column, ignoring case; -1 when absent.
    int columnIndex(const QString &name) const;
    // A value by row and column name; EDatabase when the column is absent.
    QVariant value(int row, const QString &column) const;
    // Every row of a query (column names upper-cased, as the schema spells them).
    static ResultRows fromQuery(QSqlQuery &q);
    // One row of one column: the common answer of a routine that computes a value.
    static ResultRows single(const QString &column, const QVariant &value);
};

using StoredProcedure = std::function<ResultRows(Connection &, const QVariantList &)>;

class StoredProcedures {
public:
    // Raises EDatabase when a routine of that name is already registered.
    static void registerProcedure(const QString &name, StoredProcedure procedure);
    static void unregisterProcedure(const QString &name);
    static bool isRegistered(const QString &name);
    static QStringList names();
    // Runs the routine; an unknown name raises EDatabase naming it.
    static ResultRows call(const QString &name, Connection &c, const QVariantList &args = {});
};

} // namespace zorv
