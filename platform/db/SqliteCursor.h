#pragma once
// A select read straight from SQLite's own interface, on the connection's
// handle: the hot path of every query the managers open on the embedded
// database. Rows come out already in the stored form of their fields
// (see Field.h), without the generic per-value conversions of QtSql.

#include "platform/db/Connection.h"
#include "platform/db/Field.h"

#include <QVariantList>

#include <vector>

struct sqlite3_stmt;

namespace zorv {

class SqliteCursor {
public:
    // Prepares and binds; throws EDatabase (message and statement, never the
    // values) when SQLite refuses the statement.
    SqliteCursor(Connection &c, const QString &sql, const QVariantList &params);
    ~SqliteCursor();
    SqliteCursor(const SqliteCursor &) = delete;
    SqliteCursor &operator=(const SqliteCursor &) = delete;

    int columnCount() const { return m_columns; }
    QString columnName(int i) const;
    // The declared type of a table column ("" for an expression).
    QString declaredType(int i) const;

    // Appends up to count rows (count < 0: all) of values converted to the
    // given field types; returns how many. Fewer than asked: the end.
    int fetch(const std::vector<FieldType> &types, int count, std::vector<std::vector<QVariant>> &rows);
    bool atEnd() const { return m_done && !m_pending; }

    // Steps to the first row and keeps it for fetch, so the types of columns
    // that have no declared type (expressions) can be told from their values.
    bool prime();
    // The type of column i's value in the primed row (String when there is none).
    FieldType valueType(int i) const;

private:
    bool step();
    QVariant read(int column, FieldType type) const;

    Connection &m_c;
    QString m_sql;
    sqlite3_stmt *m_stmt = nullptr;
    int m_columns = 0;
    bool m_done = false;
    bool m_pending = false;
};

} // namespace zorv
