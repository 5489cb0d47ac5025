#pragma once
// Statement helpers: every value bound, every failure an EDatabase.
//
// The text of a failure carries the database's message and the statement
// as written (with its placeholders), never the bound values: they may be
// passwords, tax numbers or amounts. A value the database quotes back in
// its message (PostgreSQL does, e.g. "Key (x)=(…) already exists") is
// masked as "***" when it has three characters or more.
//
// A statement that fails inside a Transaction marks it failed (see
// Transaction.h): PostgreSQL cannot go on after a failed statement, and
// SQLite is held to the same rule so code behaves alike on both.
//
// Placeholders are positional ("?") or named (":name"), not both in one
// statement. The number of values must match the placeholders; a named
// placeholder without a value, or a value without a placeholder, is an
// error rather than a silent NULL.

#include "platform/db/Connection.h"

#include <QSqlQuery>
#include <QVariant>

class QSqlError;

namespace zorv::Sql {

// Runs a statement; returns the number of rows it changed (-1 when the
// database does not say).
int exec(Connection &c, const QString &sql, const QVariantList &params = {});
int exec(Connection &c, const QString &sql, const QVariantMap &params);

// Runs a query and returns it positioned before its first row (forward only).
QSqlQuery query(Connection &c, const QString &sql, const QVariantList &params = {});
QSqlQuery query(Connection &c, const QString &sql, const QVariantMap &params);

// The first column of the first row, or a null QVariant when there is none.
QVariant scalar(Connection &c, const QString &sql, const QVariantList &params = {});
QVariant scalar(Connection &c, const QString &sql, const QVariantMap &params);

// A statement prepared once and run many times with new values.
class Statement {
public:
    Statement(Connection &c, const QString &sql);
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Binds the values (all of them, every time) and runs; returns the rows
    // changed. The rows of a SELECT or RETURNING are then read with next().
    int exec(const QVariantList &params = {});
    int exec(const QVariantMap &params);
    bool next() { return m_q.next(); }
    QVariant value(int column) const { return m_q.value(column); }
    QVariant value(const QString &column) const { return m_q.value(column); }
    // Ends the reading of the rows early (the next exec() does it too).
    void finish();

    const QString &sql() const { return m_sql; }
    QSqlQuery &query() { return m_q; }
    Connection &connection() const { return m_c; }

private:
    Connection &m_c;
    QString m_sql;
    int m_positional = 0;
    QStringList m_named;
    QSqlQuery m_q;
};

// The statement for sql, prepared on first use and kept by the connection,
// for hot paths: a bulk insert prepares once and runs per row. The reference
// stays valid until the connection closes or clearPreparedStatements().
Statement &prepared(Connection &c, const QString &sql);

// The names of the ":name" placeholders of a statement, in order of first
// appearance (quotes, comments and PostgreSQL's "::type" skipped).
QStringList namedPlaceholders(const QString &sql);
// The number of "?" placeholders outside quotes and comments.
int positionalPlaceholders(const QString &sql);
// "?, ?, ?": n positional placeholders, for an IN list of bound values.
QString marcadores(qsizetype n);

// The text of an EDatabase for a failed statement: the database message with
// the bound values masked, and the statement.
QString errorText(const QSqlError &error, const QString &sql, const QVariantList &boundValues);

// For statements run by other means than these helpers (the providers'
// selects and writes, SQLite cursors), so that every failure follows the
// one rule above: marks the connection's open transaction failed.
void markTransactionFailed(Connection &c);
// The same, then raises the EDatabase of q's failure. Inside a PostgreSQL
// transaction q is kept until the rollback, when it can free its
// server-side statement.
[[noreturn]] void raiseFailure(Connection &c, QSqlQuery &&q, const QString &sql, const QVariantList &boundValues);

} // namespace zorv::Sql
