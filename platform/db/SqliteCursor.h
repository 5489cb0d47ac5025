#pragma once
// A select read straight from SQLite's own interface, on the connection's
// handle: the hot path of every query the managers open on the embedded
// database. Rows come out already in the stored form of their fields
// (see Field.h), without the generic per-value conversions of QtSql.
//
// A statement that has not reached its end holds SQLite's read snapshot:
// while it lives the connection sees the database as it was when the read
// began, and its next write fails at once. The cursor therefore registers
// with its connection, which releases it (release()) before a transaction
// starts; the dataset's Close releases it too. A released cursor that had
// rows left resumes on its next fetch by running its statement again and
// skipping the rows it already delivered: the rest then comes from the
// database as it is now, not from the snapshot the first rows came from.
//
// A failure (preparing, binding, stepping) marks the connection's open
// transaction failed, as every failed statement does (Sql.h).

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

    // Finalizes the statement, letting go of the read snapshot; the next
    // fetch resumes after the rows delivered so far (see above).
    void release();
    bool isReleased() const { return !m_stmt && !m_done; }
    // The connection is closing: the statement goes, and a later fetch throws.
    void detach();

private:
    void open();
    [[noreturn]] void failed(const QString &why);
    bool step();
    QVariant read(int column, FieldType type) const;

    Connection *m_c;
    QString m_sql;
    QVariantList m_params;
    sqlite3_stmt *m_stmt = nullptr;
    int m_columns = 0;
    qint64 m_delivered = 0; // rows handed out by fetch
    bool m_done = false;
    bool m_pending = false;
};

} // namespace zorv
