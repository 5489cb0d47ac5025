#pragma once
// The few places where SQLite 3.40 and PostgreSQL 15 speak differently.
//
// Everything else is written once, in the portable subset both accept:
// INSERT … ON CONFLICT … DO UPDATE, LIMIT/OFFSET, RETURNING (SQLite has it
// since 3.35), CASE, COALESCE, ||. The builders here paste identifiers into
// SQL, so every identifier they take is checked first: table and column
// names are upper case letters, digits and '_' (the schema's own spelling);
// a column reference may carry an alias ("L.BDDATA"); values are always
// bound, never pasted. A name that fails the check raises EDatabase.

#include "platform/db/Connection.h"
#include "platform/db/Field.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QVariant>

namespace zorv {

// Target types of Dialect::cast.
enum class SqlType { Integer, BigInt, Numeric, Text, Date };

// An INSERT that updates the row already holding the same key.
struct UpsertSpec {
    QString table;
    QStringList columns;    // inserted, in the order of the bound values
    QStringList keys;       // the conflict target (a primary or unique key)
    QStringList accumulate; // non-key columns added to instead of replaced
    QStringList returning;  // columns given back (RETURNING)
};

class Dialect {
public:
    explicit Dialect(DatabaseKind kind) : m_kind(kind) {}

    DatabaseKind kind() const { return m_kind; }
    bool isSQLite() const { return m_kind == DatabaseKind::SQLite; }
    bool isPostgreSQL() const { return m_kind == DatabaseKind::PostgreSQL; }

    // --- identifiers -------------------------------------------------------
    // A table or column name: [A-Z_][A-Z0-9_]*, at most 63 characters.
    static bool isIdentifier(const QString &name);
    // The name itself, or EDatabase when it is not an identifier.
    static QString identifier(const QString &name);

    // --- statements that are the same on both ------------------------------
    // INSERT INTO T (A, B, C) VALUES (?, ?, ?) ON CONFLICT (A)
    //   DO UPDATE SET B = excluded.B, C = excluded.C
    // When every column is a key the conflict does nothing.
    static QString upsert(const QString &table, const QStringList &columns, const QStringList &keyColumns);
    // The same with accumulated columns (C = T.C + excluded.C) and RETURNING.
    static QString upsert(const UpsertSpec &spec);
    // " RETURNING A, B" to append to an INSERT, UPDATE or DELETE.
    static QString returning(const QStringList &columns);

    // --- fragments that differ ---------------------------------------------
    // Values of a column joined by separator, in no promised order:
    // group_concat(x, 'sep') / string_agg(CAST(x AS TEXT), 'sep').
    QString stringAgg(const QString &column, const QString &separator) const;
    // Year, month and day of a date column (or of a bound "?"), as integers:
    // strftime on SQLite, EXTRACT on PostgreSQL.
    QString year(const QString &column) const;
    QString month(const QString &column) const;
    QString day(const QString &column) const;
    // The month of a date as a yyyymm integer (202403).
    QString yearMonth(const QString &column) const;
    // CAST(x AS type) for a column or a placeholder; a date on SQLite is
    // date(x), since SQLite would read "2024-03-01" as the number 2024.
    QString cast(const QString &columnOrPlaceholder, SqlType type) const;
    // The larger / smaller of two column references or placeholders:
    // max(a, b) / GREATEST(a, b).
    QString greatest(const QString &a, const QString &b) const;
    QString least(const QString &a, const QString &b) const;
    // NULL-safe equality of a column and a bound value (NULL matches NULL):
    // "A IS ?" / "A IS NOT DISTINCT FROM ?".
    QString nullSafeEquals(const QString &column, const QString &placeholder = QStringLiteral("?")) const;
    // The NULL-safe comparison of a column with a "?" bound as a loaded
    // value is written back (SqlProvider::toDatabase), in a form where what
    // was read compares equal to what is stored. columnType is the column's
    // type in the schema, scale its decimals (-1: none declared). Dates on
    // SQLite compare by date(A), which reads a stored time part away as
    // loading does; timestamps by the second, the precision they are
    // written with (loading keeps milliseconds, PostgreSQL stores
    // microseconds); NUMERIC(p,s) on PostgreSQL against the value rounded
    // to s places, as storing it rounded. Everything else as stored.
    QString matchesLoaded(const QString &column, FieldType columnType, int scale = -1) const;
    // A case-insensitive LIKE of a column against a bound pattern:
    // UPPER(col) LIKE UPPER(?). Portable; SQLite folds only ASCII letters.
    static QString likeIgnoringCase(const QString &column, const QString &placeholder = QStringLiteral("?"));

    // " LIMIT n OFFSET m" for a "first n skip m"; n < 0 takes every row after
    // the skipped ones.
    QString limit(int first, int skip = 0) const;
    // "select first 0 * from T" → "SELECT * FROM T LIMIT 0"; "FIRST n SKIP m"
    // and "SKIP m" alike. Words outside quotes are upper-cased. A statement
    // without FIRST/SKIP comes back unchanged.
    QString translateFirstSkip(const QString &sql) const;

    // --- values --------------------------------------------------------------
    // Boolean columns keep the texts 'TRUE' and 'FALSE'.
    static QString boolText(bool value);
    // 'TRUE', 'T', 'S', 'SIM', '1', true and non-zero numbers are true.
    static bool toBool(const QVariant &value);
    // Dates and timestamps travel as ISO texts ("2024-03-01",
    // "2024-03-01 14:05:09"); a null date binds NULL.
    static QVariant dateValue(const QDate &date);
    static QVariant timestampValue(const QDateTime &moment);
    // A DATE / TIMESTAMP read back: QDate/QDateTime on PostgreSQL, text on SQLite.
    static QDate toDate(const QVariant &value);
    static QDateTime toDateTime(const QVariant &value);

private:
    DatabaseKind m_kind;
};

// The column names of a table, upper case and in table order; empty when
// the table does not exist.
QStringList columns(Connection &c, const QString &table);
// Whether a table (or view) of that name is visible to the connection.
bool tableExists(Connection &c, const QString &table);

} // namespace zorv
