/*
 * Writes the SQL fragments in which SQLite and PostgreSQL differ, and converts dates and booleans
 * between Qt values and their stored forms. Names cannot be bound as parameters, so they are
 * checked against fixed patterns before they enter a statement, and a text that does not fit
 * throws EDatabase. Values are left as ? or :name marks for the caller to bind. At the end,
 * columns and tableExists ask a live Connection about its tables, following how each database
 * stores the case of names.
 */
#include "platform/db/Dialect.h"

#include "platform/db/Sql.h"

#include <QRegularExpression>
#include <QSqlField>
#include <QSqlRecord>

namespace zorv {

namespace {

const QRegularExpression &identifierPattern()
{
    // One character plus up to 62 more makes 63, the longest name PostgreSQL keeps by default.
    static const QRegularExpression re(QStringLiteral("^[A-Z_][A-Z0-9_]{0,62}$"));
    return re;
}

// A column, optionally behind a table alias ("L.BDDATA", "l.BDDATA").
const QRegularExpression &columnRefPattern()
{
    // The alias may be in either case but the column must be in upper case: "l.BDDATA" fits and
    // "L.bdData" does not.
    static const QRegularExpression re(QStringLiteral("^(?:[A-Za-z_][A-Za-z0-9_]{0,62}\\.)?[A-Z_][A-Z0-9_]{0,62}$"));
    return re;
}

const QRegularExpression &placeholderPattern()
{
    static const QRegularExpression re(QStringLiteral("^(?:\\?|:[A-Za-z_][A-Za-z0-9_]*)$"));
    return re;
}

[[noreturn]] void invalid(const QString &what, const QString &text)
{
    throw EDatabase(QStringLiteral("%1 inválido em comando SQL: \"%2\".").arg(what, text));
}

bool isPlaceholder(const QString &s) { return placeholderPattern().match(s).hasMatch(); }

// A column reference or a placeholder, checked before it enters a statement.
QString operand(const QString &s)
{
    // The text comes back unchanged, so the check can sit inside the expression that composes the
    // statement.
    if (!columnRefPattern().match(s).hasMatch() && !isPlaceholder(s))
        invalid(QStringLiteral("Operando"), s);
    return s;
}

QString columnRef(const QString &s)
{
    if (!columnRefPattern().match(s).hasMatch())
        invalid(QStringLiteral("Nome de coluna"), s);
    return s;
}

QStringList identifiers(const QStringList &names)
{
    // Called only for its check: the first name that does not fit throws, and the list is returned
    // as it came.
    for (const QString &n : names)
        Dialect::identifier(n);
    return names;
}

QString quotedLiteral(const QString &text)
{
    // A quote inside the text is doubled, so a'b becomes 'a''b' and cannot end the literal early.
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

// Upper-cases everything outside quotes: keywords and unquoted identifiers
// mean the same in either case; texts, quoted names and the names of ":name"
// placeholders (values are given under the name as written) keep theirs.
QString upperOutsideQuotes(const QString &sql)
{
    QString out;
    out.reserve(sql.size());
    // Null while outside quotes, else the character that closes the current one. A doubled quote
    // closes and reopens at once, so 'a''b' is copied intact.
    QChar quote;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = sql.at(i);
        if (!quote.isNull()) {
            out += ch;
            if (ch == quote)
                quote = QChar();
        } else if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            quote = ch;
            out += ch;
        } else if (ch == QLatin1Char(':') && i + 1 < n && (sql.at(i + 1).isLetter() || sql.at(i + 1) == QLatin1Char('_'))
                   && (i == 0 || sql.at(i - 1) != QLatin1Char(':'))) {
            // The name is copied whole with its case, so :Nome stays :Nome. A colon next to
            // another colon is a PostgreSQL cast and does not come here: x::text becomes X::TEXT.
            out += ch;
            while (i + 1 < n && (sql.at(i + 1).isLetterOrNumber() || sql.at(i + 1) == QLatin1Char('_')))
                out += sql.at(++i);
        } else {
            out += ch.toUpper();
        }
    }
    return out;
}

} // namespace

bool Dialect::isIdentifier(const QString &name) { return identifierPattern().match(name).hasMatch(); }

QString Dialect::identifier(const QString &name)
{
    // A lower-case name is refused, not converted; callers that accept either case must upper-case
    // it first.
    if (!isIdentifier(name))
        invalid(QStringLiteral("Identificador"), name);
    return name;
}

QString Dialect::upsert(const QString &table, const QStringList &columns, const QStringList &keyColumns)
{
    UpsertSpec spec;
    spec.table = table;
    spec.columns = columns;
    spec.keys = keyColumns;
    return upsert(spec);
}

QString Dialect::upsert(const UpsertSpec &spec)
{
    // Every name is checked before any text is composed, since all of them are pasted into the
    // statement.
    const QString table = identifier(spec.table);
    identifiers(spec.columns);
    identifiers(spec.keys);
    identifiers(spec.accumulate);
    if (spec.columns.isEmpty() || spec.keys.isEmpty())
        throw EDatabase("Um INSERT com atualização precisa de colunas e de uma chave.");
    // ON CONFLICT compares the inserted values, so each key must be among the inserted columns.
    for (const QString &k : spec.keys)
        if (!spec.columns.contains(k))
            invalid(QStringLiteral("Coluna de chave fora das colunas inseridas"), k);
    // An accumulated column needs an inserted value to add, and it cannot be a key, because adding
    // to a key would change which row it is.
    for (const QString &a : spec.accumulate)
        if (!spec.columns.contains(a) || spec.keys.contains(a))
            invalid(QStringLiteral("Coluna acumulada"), a);

    QStringList marks;
    QStringList sets;
    for (const QString &col : spec.columns) {
        marks << QStringLiteral("?");
        // Key columns get a mark but no assignment: on a conflict they are already equal in both
        // rows.
        if (spec.keys.contains(col))
            continue;
        // excluded is the row the INSERT proposed. The stored column is qualified with the table,
        // as in "Q = T.Q + excluded.Q", because a bare Q would be ambiguous in PostgreSQL. A NULL
        // on either side makes the sum NULL.
        if (spec.accumulate.contains(col))
            sets << QStringLiteral("%1 = %2.%1 + excluded.%1").arg(col, table);
        else
            sets << QStringLiteral("%1 = excluded.%1").arg(col);
    }
    QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT (%4) ")
                      .arg(table, spec.columns.join(QLatin1String(", ")), marks.join(QLatin1String(", ")),
                           spec.keys.join(QLatin1String(", ")));
    // When every column is a key there is nothing to update, and DO UPDATE SET with an empty list
    // would be a syntax error.
    sql += sets.isEmpty() ? QStringLiteral("DO NOTHING") : QStringLiteral("DO UPDATE SET ") + sets.join(QLatin1String(", "));
    // After DO NOTHING, a conflicting row returns no row, so a caller must be ready for an empty
    // result.
    if (!spec.returning.isEmpty())
        sql += returning(spec.returning);
    return sql;
}

QString Dialect::returning(const QStringList &columns)
{
    // An empty list gives an empty text, and otherwise the text starts with a space, so the result
    // can be appended directly.
    if (columns.isEmpty())
        return {};
    return QStringLiteral(" RETURNING ") + identifiers(columns).join(QLatin1String(", "));
}

QString Dialect::stringAgg(const QString &column, const QString &separator) const
{
    columnRef(column);
    // SQLite turns numbers into text by itself; PostgreSQL's string_agg does not, hence the CAST
    // in the other form. Neither form sets the order in which the values are joined.
    if (isSQLite())
        return QStringLiteral("group_concat(%1, %2)").arg(column, quotedLiteral(separator));
    return QStringLiteral("string_agg(CAST(%1 AS TEXT), %2)").arg(column, quotedLiteral(separator));
}

namespace {
QString datePart(const Dialect &d, const QString &column, const char *sqliteFormat, const char *pgField)
{
    operand(column);
    // strftime returns text with leading zeros; the CAST turns "03" into 3, the same number
    // EXTRACT gives.
    if (d.isSQLite())
        return QStringLiteral("CAST(strftime('%1', %2) AS INTEGER)").arg(QLatin1String(sqliteFormat), column);
    // A bare placeholder has no type from which PostgreSQL could choose an EXTRACT, so it is cast
    // to a date. A column is used with the type it has.
    const QString arg = isPlaceholder(column) ? QStringLiteral("CAST(%1 AS DATE)").arg(column) : column;
    return QStringLiteral("CAST(EXTRACT(%1 FROM %2) AS INTEGER)").arg(QLatin1String(pgField), arg);
}
} // namespace

QString Dialect::year(const QString &column) const { return datePart(*this, column, "%Y", "YEAR"); }
QString Dialect::month(const QString &column) const { return datePart(*this, column, "%m", "MONTH"); }
QString Dialect::day(const QString &column) const { return datePart(*this, column, "%d", "DAY"); }

// Gives year and month as one number that sorts by time: 2024-03-15 becomes 202403. Placeholders
// are cast for PostgreSQL as in datePart.
QString Dialect::yearMonth(const QString &column) const
{
    operand(column);
    if (isSQLite())
        return QStringLiteral("CAST(strftime('%Y%m', %1) AS INTEGER)").arg(column);
    const QString arg = isPlaceholder(column) ? QStringLiteral("CAST(%1 AS DATE)").arg(column) : column;
    return QStringLiteral("CAST(to_char(%1, 'YYYYMM') AS INTEGER)").arg(arg);
}

QString Dialect::cast(const QString &columnOrPlaceholder, SqlType type) const
{
    const QString x = operand(columnOrPlaceholder);
    switch (type) {
    case SqlType::Integer:
        return QStringLiteral("CAST(%1 AS INTEGER)").arg(x);
    case SqlType::BigInt:
        return QStringLiteral("CAST(%1 AS BIGINT)").arg(x);
    case SqlType::Numeric:
        return QStringLiteral("CAST(%1 AS NUMERIC)").arg(x);
    case SqlType::Text:
        return QStringLiteral("CAST(%1 AS TEXT)").arg(x);
    case SqlType::Date:
        // SQLite has no date type: CAST('2024-03-15' AS DATE) would yield the number 2024, so
        // date() is used to keep the ISO text.
        return isSQLite() ? QStringLiteral("date(%1)").arg(x) : QStringLiteral("CAST(%1 AS DATE)").arg(x);
    }
    return x;
}

QString Dialect::greatest(const QString &a, const QString &b) const
{
    // With two arguments, SQLite's max compares values within a row and is not an aggregate. It
    // gives NULL if either value is NULL, whereas GREATEST ignores NULLs; the same holds for min
    // and LEAST below.
    return QStringLiteral("%1(%2, %3)").arg(isSQLite() ? QLatin1String("max") : QLatin1String("GREATEST"), operand(a), operand(b));
}

QString Dialect::least(const QString &a, const QString &b) const
{
    return QStringLiteral("%1(%2, %3)").arg(isSQLite() ? QLatin1String("min") : QLatin1String("LEAST"), operand(a), operand(b));
}

QString Dialect::nullSafeEquals(const QString &column, const QString &placeholder) const
{
    columnRef(column);
    if (!isPlaceholder(placeholder))
        invalid(QStringLiteral("Parâmetro"), placeholder);
    // With a plain = a NULL never matches, not even another NULL. Both operators used here treat
    // two NULLs as equal and always answer true or false.
    return QStringLiteral("%1 %2 %3").arg(column, isSQLite() ? QLatin1String("IS") : QLatin1String("IS NOT DISTINCT FROM"),
                                          placeholder);
}

// Compares a column with a value that was read from it earlier, allowing for what the stored form
// loses on the way. Types without a special case here use the null-safe comparison as it is.
QString Dialect::matchesLoaded(const QString &column, FieldType columnType, int scale) const
{
    columnRef(column);
    switch (columnType) {
    case FieldType::Date:
        // date() drops a time part, so a stored "2024-03-15 00:00:00" still matches "2024-03-15".
        if (isSQLite())
            return QStringLiteral("date(%1) IS ?").arg(column);
        break;
    case FieldType::DateTime:
        // Both forms cut the column to whole seconds, the precision timestampValue writes:
        // 10:20:30.456 matches a value of 10:20:30.
        if (isSQLite())
            return QStringLiteral("strftime('%Y-%m-%d %H:%M:%S', %1) IS ?").arg(column);
        return QStringLiteral("date_trunc('second', %1) IS NOT DISTINCT FROM CAST(? AS TIMESTAMP)").arg(column);
    case FieldType::Float:
        // A double seldom equals a decimal exactly, so the value is rounded to the column's scale:
        // at scale 2, 0.30000000000000004 becomes 0.30. A negative scale skips the rounding.
        if (isPostgreSQL() && scale >= 0)
            return QStringLiteral("%1 IS NOT DISTINCT FROM round(CAST(? AS NUMERIC), %2)").arg(column).arg(scale);
        break;
    default:
        break;
    }
    return nullSafeEquals(column);
}

QString Dialect::likeIgnoringCase(const QString &column, const QString &placeholder)
{
    columnRef(column);
    if (!isPlaceholder(placeholder))
        invalid(QStringLiteral("Parâmetro"), placeholder);
    // Both sides are folded, so the case of the bound value does not matter. Wildcards are not
    // added here and have to be part of that value.
    return QStringLiteral("UPPER(%1) LIKE UPPER(%2)").arg(column, placeholder);
}

QString Dialect::limit(int first, int skip) const
{
    QString s;
    // Zero is a real limit that returns no rows; only a negative first means no limit. limit(10,
    // 20) gives " LIMIT 10 OFFSET 20", and limit(-1, 20) gives " OFFSET 20" on PostgreSQL.
    if (first >= 0)
        s = QStringLiteral(" LIMIT %1").arg(first);
    else if (skip > 0 && isSQLite())
        s = QStringLiteral(" LIMIT -1"); // SQLite has no OFFSET without LIMIT
    if (skip > 0)
        s += QStringLiteral(" OFFSET %1").arg(skip);
    return s;
}

QString Dialect::translateFirstSkip(const QString &sql) const
{
    // Both counts are optional, and trailing blanks and semicolons stay outside the third group so
    // that a LIMIT can follow it. "select first 10 skip 5 nome from t;" becomes "SELECT NOME FROM
    // T LIMIT 10 OFFSET 5".
    static const QRegularExpression re(
        QStringLiteral("^\\s*select\\s+(?:first\\s+(\\d+)\\s+)?(?:skip\\s+(\\d+)\\s+)?(.*?)[\\s;]*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = re.match(sql);
    // A statement with neither count is returned untouched, its case included.
    if (!m.hasMatch() || (m.capturedLength(1) == 0 && m.capturedLength(2) == 0))
        return sql;
    bool okFirst = true;
    bool okSkip = true;
    const int first = m.capturedLength(1) ? m.captured(1).toInt(&okFirst) : -1;
    const int skip = m.capturedLength(2) ? m.captured(2).toInt(&okSkip) : 0;
    // The pattern admits digits only, so a failed conversion means a number too large for int,
    // such as 3000000000.
    if (!okFirst || !okSkip)
        invalid(QStringLiteral("Limite"), sql.simplified());
    return QStringLiteral("SELECT ") + upperOutsideQuotes(m.captured(3)) + limit(first, skip);
}

QString Dialect::boolText(bool value) { return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); }

bool Dialect::toBool(const QVariant &value)
{
    // NULL counts as false. Any nonzero number is true, but text must be one of the words below:
    // the number 2 is true and the text "2" is false.
    if (value.isNull())
        return false;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return value.toDouble() != 0;
    default:
        break;
    }
    // Blanks and case are ignored, so " sim " is true; a text not listed is false and raises no
    // error.
    const QString t = value.toString().trimmed().toUpper();
    return t == QLatin1String("TRUE") || t == QLatin1String("T") || t == QLatin1String("S") || t == QLatin1String("SIM")
           || t == QLatin1String("1");
}

QVariant Dialect::dateValue(const QDate &date)
{
    // An invalid date becomes a null of text type, so it is bound as NULL. Valid dates become ISO
    // text, whose alphabetical order is also the order in time.
    if (!date.isValid())
        return QVariant(QMetaType::fromType<QString>());
    return date.toString(Qt::ISODate);
}

QVariant Dialect::timestampValue(const QDateTime &moment)
{
    if (!moment.isValid())
        return QVariant(QMetaType::fromType<QString>());
    // Fractions of a second are dropped and no time zone is written, so the text holds the clock
    // time of the moment as given.
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDate Dialect::toDate(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    // Ten characters are the length of "2024-03-15", so a time after the date is ignored. Text in
    // another form gives an invalid QDate.
    return QDate::fromString(value.toString().left(10), Qt::ISODate);
}

QDateTime Dialect::toDateTime(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay();
    QString text = value.toString().trimmed();
    // Databases write "2024-03-15 10:20:30"; the character at position 10 is changed to the T of
    // the ISO form before parsing.
    if (text.size() > 10 && text.at(10) == QLatin1Char(' '))
        text[10] = QLatin1Char('T');
    QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(text, Qt::ISODate);
    if (!dt.isValid()) {
        // Text holding a date alone is taken as the start of that day. If this fails too, the
        // caller gets an invalid QDateTime and no exception.
        const QDate d = QDate::fromString(text, Qt::ISODate);
        if (d.isValid())
            dt = d.startOfDay();
    }
    return dt;
}

QStringList columns(Connection &c, const QString &table)
{
    // PostgreSQL keeps unquoted names in lower case in its catalog.
    const QString name = Dialect::identifier(table);
    const QSqlRecord record = c.db().record(c.kind() == DatabaseKind::PostgreSQL ? name.toLower() : name);
    // Names are returned in upper case from either database, the form the identifier check
    // accepts. A table that is not found has an empty record, hence an empty list.
    QStringList names;
    names.reserve(record.count());
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i).toUpper();
    return names;
}

// Views count as tables in both branches. SQLite keeps a name as it was created, so the stored
// name is upper-cased for the comparison. to_regclass gives NULL for an unknown name where a
// direct query would fail, so asking does not spoil an open PostgreSQL transaction;
// ContadorUso::Incrementa depends on that.
bool tableExists(Connection &c, const QString &table)
{
    const QString name = Dialect::identifier(table);
    if (c.kind() == DatabaseKind::SQLite)
        return Sql::scalar(c,
                           QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type IN ('table', 'view') AND UPPER(name) = ?"),
                           {name})
                   .toInt()
               > 0;
    // to_regclass resolves the name through the search path, as a statement would.
    return Sql::scalar(c, QStringLiteral("SELECT CASE WHEN to_regclass(CAST(? AS TEXT)) IS NULL THEN 0 ELSE 1 END"), {name.toLower()})
               .toInt()
           > 0;
}

} // namespace zorv
