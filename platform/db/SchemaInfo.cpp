/*
 * Reads the columns of tables from the database's own catalogue, maps their declared types to
 * field types and keeps the answers per connection name. columns() fills the cache on first use,
 * and column() and primaryKey() work from its result; the names of money columns are kept in a
 * separate set. Catalogue queries run outside the mutex, so two threads may read the same table at
 * once and the later one stores its result over the other's. What is kept lasts until
 * invalidate(), which a change of schema has to be followed by, as Migrations::apply() does.
 */
#include "platform/db/SchemaInfo.h"

#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

#include <mutex>

namespace zorv {

namespace {

struct Cache {
    QHash<QString, std::vector<ColumnInfo>> tables;
    // Unset means not read yet; an empty set is a full answer, for a schema without money columns.
    std::optional<QSet<QString>> currencyNames;
};

std::mutex g_mutex;
QHash<QString, Cache> g_caches; // by connection name

// Creates the entry when missing. The caller holds g_mutex and drops the reference with it,
// because an insertion or removal in the QHash can move or destroy the entry.
Cache &cacheOf(Connection &c) { return g_caches[c.db().connectionName()]; }

std::vector<ColumnInfo> readSqlite(Connection &c, const QString &table)
{
    std::vector<ColumnInfo> out;
    // PRAGMA takes no bound parameters; the name was checked to be an identifier.
    QSqlQuery q = Sql::query(c, QStringLiteral("PRAGMA table_info(%1)").arg(table));
    std::vector<std::pair<int, int>> pkOrder; // (pk position, column index)
    while (q.next()) {
        ColumnInfo col;
        // Names are kept in upper case, the form column() compares with.
        col.name = q.value(1).toString().toUpper();
        col.type = SchemaInfo::typeOfDeclared(q.value(2).toString(), &col.size, &col.scale);
        col.notNull = q.value(3).toInt() != 0;
        col.hasDefault = !q.value(4).isNull();
        // table_info gives the column's position within the primary key, counted from 1, and 0 for
        // a column outside it.
        const int pk = q.value(5).toInt();
        col.primaryKey = pk > 0;
        out.push_back(col);
    }
    return out;
}

std::vector<ColumnInfo> readPostgres(Connection &c, const QString &table)
{
    std::vector<ColumnInfo> out;
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT c.column_name, c.data_type, c.character_maximum_length, "
                                            "c.is_nullable, COALESCE(c.domain_name, ''), "
                                            "CASE WHEN c.data_type = 'numeric' THEN c.numeric_scale END, "
                                            "CASE WHEN c.column_default IS NULL THEN 0 ELSE 1 END "
                                            "FROM information_schema.columns c "
                                            "WHERE c.table_schema = current_schema() AND upper(c.table_name) = ? "
                                            "ORDER BY c.ordinal_position"),
                             {table});
    while (q.next()) {
        ColumnInfo col;
        col.name = q.value(0).toString().toUpper();
        // A column of a domain reports the base type as its data_type, so CURRENCY would show as
        // bigint and be taken for an integer; the domain's name goes first for that reason.
        QString declared = q.value(4).toString().isEmpty() ? q.value(1).toString() : q.value(4).toString();
        // The catalogue keeps the length apart from the type. Joined again, "character varying"
        // and 60 become "character varying(60)", from which typeOfDeclared() reads size 60.
        if (!q.value(2).isNull())
            declared += QStringLiteral("(%1)").arg(q.value(2).toInt());
        col.type = SchemaInfo::typeOfDeclared(declared, &col.size);
        // data_type is a bare "numeric" without its scale, so the scale comes from its own column
        // and typeOfDeclared() is not asked for it.
        if (!q.value(5).isNull())
            col.scale = q.value(5).toInt();
        col.notNull = q.value(3).toString() == QLatin1String("NO");
        col.hasDefault = q.value(6).toInt() != 0;
        out.push_back(col);
    }
    // The columns query does not tell which columns form the primary key, so they are fetched
    // apart and marked by name.
    QSqlQuery pk = Sql::query(c,
                              QStringLiteral("SELECT upper(k.column_name) FROM information_schema.table_constraints t "
                                             "JOIN information_schema.key_column_usage k "
                                             "  ON k.constraint_name = t.constraint_name AND k.table_schema = t.table_schema "
                                             "WHERE t.constraint_type = 'PRIMARY KEY' AND t.table_schema = current_schema() "
                                             "  AND upper(t.table_name) = ? ORDER BY k.ordinal_position"),
                              {table});
    while (pk.next())
        for (ColumnInfo &col : out)
            if (col.name == pk.value(0).toString())
                col.primaryKey = true;
    return out;
}

QSet<QString> readCurrencyNames(Connection &c)
{
    QSet<QString> names;
    if (c.kind() == DatabaseKind::PostgreSQL) {
        QSqlQuery q = Sql::query(c, QStringLiteral("SELECT DISTINCT upper(column_name) FROM information_schema.columns "
                                                   "WHERE table_schema = current_schema() AND lower(domain_name) = 'currency'"));
        while (q.next())
            names.insert(q.value(0).toString());
    } else {
        QSqlQuery q = Sql::query(
            c, QStringLiteral("SELECT DISTINCT upper(p.name) FROM sqlite_master m, pragma_table_info(m.name) p "
                              "WHERE m.type = 'table' AND upper(p.type) = 'CURRENCY'"));
        while (q.next())
            names.insert(q.value(0).toString());
    }
    return names;
}

} // namespace

// Size is filled for character types only and is otherwise 0; scale is -1 unless the declaration
// spells it out. So VARCHAR(40) gives size 40 and scale -1, NUMERIC(15,2) size 0 and scale 2, and
// NUMERIC(15) scale -1. Either pointer may be null.
FieldType SchemaInfo::typeOfDeclared(const QString &declared, int *size, int *scale)
{
    static const QRegularExpression sizeRe(QStringLiteral("\\((\\d+)"));
    static const QRegularExpression scaleRe(QStringLiteral("^(?:NUMERIC|DECIMAL)\\s*\\(\\s*\\d+\\s*,\\s*(\\d+)\\s*\\)$"));
    const QString t = declared.trimmed().toUpper();
    if (size) {
        *size = 0;
        const auto m = sizeRe.match(t);
        if (m.hasMatch() && (t.contains(QLatin1String("CHAR"))))
            *size = m.captured(1).toInt();
    }
    if (scale) {
        const auto m = scaleRe.match(t);
        *scale = m.hasMatch() ? m.captured(1).toInt() : -1;
    }
    if (t == QLatin1String("CURRENCY"))
        return FieldType::Currency;
    // Tested by prefix because PostgreSQL says "timestamp without time zone"; DATE below is
    // compared whole, so that it does not take DATETIME.
    if (t.startsWith(QLatin1String("TIMESTAMP")) || t == QLatin1String("DATETIME"))
        return FieldType::DateTime;
    if (t == QLatin1String("DATE"))
        return FieldType::Date;
    if (t.startsWith(QLatin1String("BOOL")))
        return FieldType::Boolean;
    // Covers INTEGER, BIGINT and SMALLINT alike.
    if (t.contains(QLatin1String("INT")))
        return FieldType::Integer;
    if (t.startsWith(QLatin1String("NUMERIC")) || t.startsWith(QLatin1String("DECIMAL")) || t.startsWith(QLatin1String("DOUBLE"))
        || t.startsWith(QLatin1String("REAL")) || t.startsWith(QLatin1String("FLOAT")))
        return FieldType::Float;
    if (t == QLatin1String("TEXT"))
        return FieldType::Memo;
    if (t == QLatin1String("BLOB") || t == QLatin1String("BYTEA"))
        return FieldType::Blob;
    // VARCHAR and CHAR end here, and so does any type not recognised above.
    return FieldType::String;
}

std::vector<ColumnInfo> SchemaInfo::columns(Connection &c, const QString &table)
{
    const QString name = Dialect::identifier(table.toUpper());
    {
        std::lock_guard lock(g_mutex);
        Cache &cache = cacheOf(c);
        auto it = cache.tables.constFind(name);
        if (it != cache.tables.constEnd())
            return *it;
    }
    std::vector<ColumnInfo> cols = c.kind() == DatabaseKind::PostgreSQL ? readPostgres(c, name) : readSqlite(c, name);
    // The cache entry is looked up anew, since invalidate() may have removed the earlier one while
    // the catalogue was being read.
    std::lock_guard lock(g_mutex);
    if (!cols.empty()) // a table that does not exist yet may be created later
        cacheOf(c).tables.insert(name, cols);
    return cols;
}

// A missing table and a missing column look the same to the caller: both give nullopt.
std::optional<ColumnInfo> SchemaInfo::column(Connection &c, const QString &table, const QString &name)
{
    const QString upper = name.toUpper();
    for (const ColumnInfo &col : columns(c, table))
        if (col.name == upper)
            return col;
    return std::nullopt;
}

QStringList SchemaInfo::primaryKey(Connection &c, const QString &table)
{
    QStringList out;
    for (const ColumnInfo &col : columns(c, table))
        if (col.primaryKey)
            out << col.name;
    return out;
}

// Goes by the name alone, for callers that have a column but not its table: one table declaring it
// CURRENCY makes the answer true for that name everywhere.
bool SchemaInfo::isCurrencyColumnName(Connection &c, const QString &name)
{
    {
        std::lock_guard lock(g_mutex);
        Cache &cache = cacheOf(c);
        if (cache.currencyNames)
            return cache.currencyNames->contains(name.toUpper());
    }
    QSet<QString> names = readCurrencyNames(c);
    std::lock_guard lock(g_mutex);
    Cache &cache = cacheOf(c);
    cache.currencyNames = names;
    return names.contains(name.toUpper());
}

// Drops the column lists and the money names of this connection name only; other connections to
// the same database keep theirs until they are invalidated too.
void SchemaInfo::invalidate(Connection &c)
{
    std::lock_guard lock(g_mutex);
    g_caches.remove(c.db().connectionName());
}

} // namespace zorv
