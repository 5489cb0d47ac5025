/*
 * Loads the result of a select as typed rows and writes a log of changes back to one table.
 * reset() runs the command and settles the name, type and size of each field; fetch() then hands
 * out rows in packets, from a cursor on SQLite and from a fully received query on PostgreSQL.
 * applyUpdates() maps the log's fields to real columns, checks text lengths and applies the
 * changes in order inside one transaction. Updates and deletes name the key and old values in
 * their WHERE, so a row that someone else altered in a compared column matches nothing and raises
 * an error. Prepared statements are reused while the field layout stays the same.
 */
#include "platform/db/SqlProvider.h"

#include "platform/db/Dialect.h"
#include "platform/db/SchemaInfo.h"
#include "platform/db/SqliteCursor.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

#include <algorithm>

namespace zorv {

namespace {

// Only a fallback for PostgreSQL columns that neither a declared type, the table nor a money name
// settles. Types not listed read as text.
FieldType typeOfMeta(QMetaType t)
{
    switch (t.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return FieldType::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Float;
    case QMetaType::QDate:
        return FieldType::Date;
    case QMetaType::QDateTime:
        return FieldType::DateTime;
    case QMetaType::Bool:
        return FieldType::Boolean;
    case QMetaType::QByteArray:
        return FieldType::Blob;
    default:
        return FieldType::String;
    }
}

// Gives a stored value the type its field promises; null becomes an invalid QVariant whatever the
// type. Money arrives as a whole number of ten-thousandths, so 123400 is 12.34.
QVariant fromDatabase(FieldType type, const QVariant &v)
{
    if (v.isNull())
        return QVariant();
    switch (type) {
    case FieldType::Currency:
        return QVariant::fromValue(Currency::fromRaw(v.toLongLong()));
    case FieldType::Integer:
        return QVariant(v.toLongLong());
    case FieldType::Float:
        return QVariant(v.toDouble());
    case FieldType::Date: {
        const QDate d = Dialect::toDate(v);
        // A value that cannot be read as a date becomes null and raises no error.
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case FieldType::DateTime: {
        const QDateTime dt = Dialect::toDateTime(v);
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case FieldType::Boolean:
        return QVariant(Dialect::toBool(v));
    case FieldType::Blob:
        return QVariant(v.toByteArray());
    case FieldType::String:
    case FieldType::Memo:
        return QVariant(v.toString());
    }
    return v;
}

EDatabase applyError(const QString &what, const QString &table)
{
    return EDatabase(QStringLiteral("%1 (tabela %2).").arg(what, table));
}

} // namespace

SqlProvider::SqlProvider(Connection &c, QString table, QString keyFields)
    : m_c(c), m_table(std::move(table)), m_keyFields(std::move(keyFields))
{
    // A table name cannot be bound as a value and is joined into the SQL text, so it goes through
    // Dialect::identifier() first. Without a table the provider only reads.
    if (!m_table.isEmpty())
        m_table = Dialect::identifier(m_table.toUpper());
}

SqlProvider::~SqlProvider() = default;

void SqlProvider::setCommand(const QString &sql, const QVariantList &params)
{
    // The command is only stored here, already translated for the database in use; it runs at the
    // next reset().
    m_sql = Dialect(m_c.kind()).translateFirstSkip(sql);
    m_params = params;
}

void SqlProvider::setFieldType(const QString &name, FieldType type) { m_declared.insert(name.toUpper(), type); }

QStringList SqlProvider::keyFields() const
{
    // A key list given by the caller wins over the primary key of the schema. "id; item" becomes
    // ID and ITEM.
    if (!m_keyFields.trimmed().isEmpty()) {
        QStringList out;
        for (const QString &k : m_keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            out << k.trimmed().toUpper();
        return out;
    }
    return m_table.isEmpty() ? QStringList() : SchemaInfo::primaryKey(m_c, m_table);
}

void SqlProvider::reset()
{
    m_query.reset();
    m_cursor.reset();
    m_defs.clear();
    // Set before anything can throw, so that after a failed select, or with no command, fetch()
    // returns 0.
    m_exhausted = true;
    if (m_sql.isEmpty())
        return;
    // Read what the schema says before the select runs: on PostgreSQL any
    // other statement on the connection would discard a pending result.
    const QStringList keys = m_table.isEmpty() ? QStringList() : keyFields();
    if (!m_table.isEmpty())
        SchemaInfo::columns(m_c, m_table);
    // The answer is not used; the call is there so that the money column names are read before the
    // select runs.
    SchemaInfo::isCurrencyColumnName(m_c, QString());

    // The first source that knows the type decides: the type set by the manager, the column of the
    // table, a money column's name, then the guess from the result. The column is looked up even
    // when a declared type wins, because addField() still takes size and key from it.
    auto typeOf = [&](const QString &name, std::optional<ColumnInfo> &col, FieldType guessed) {
        if (!m_table.isEmpty())
            col = SchemaInfo::column(m_c, m_table, name);
        if (auto it = m_declared.constFind(name); it != m_declared.constEnd())
            return *it;
        if (col)
            return col->type;
        if (SchemaInfo::isCurrencyColumnName(m_c, name))
            return FieldType::Currency;
        return guessed;
    };
    auto addField = [&](const QString &rawName, FieldType guessed) {
        FieldDef def;
        def.name = rawName.toUpper();
        std::optional<ColumnInfo> col;
        def.type = typeOf(def.name, col, guessed);
        if (col) {
            def.size = col->size;
            def.key = keys.contains(def.name);
        }
        m_defs.push_back(def);
        // m_types runs parallel to m_defs, because the SQLite cursor is handed the bare list of
        // types.
        m_types.push_back(def.type);
    };
    m_types.clear();

    if (m_c.kind() == DatabaseKind::SQLite) {
        auto cursor = std::make_unique<SqliteCursor>(m_c, m_sql, m_params);
        cursor->prime();
        for (int i = 0; i < cursor->columnCount(); ++i) {
            const QString declared = cursor->declaredType(i);
            // SQLite declares no type for an expression such as COUNT(*), so there the type comes
            // from the value itself.
            addField(cursor->columnName(i), declared.isEmpty() ? cursor->valueType(i) : SchemaInfo::typeOfDeclared(declared));
        }
        m_cursor = std::move(cursor);
        m_exhausted = false;
        return;
    }

    // PostgreSQL: the whole result comes to the client at once, so the
    // packets can be served later whatever else runs on the connection.
    auto q = std::make_unique<QSqlQuery>(m_c.db());
    q->setForwardOnly(false);
    if (!q->prepare(m_sql))
        Sql::raiseFailure(m_c, std::move(*q), m_sql, m_params);
    for (int i = 0; i < m_params.size(); ++i)
        q->bindValue(i, m_params[i]);
    if (!q->exec())
        Sql::raiseFailure(m_c, std::move(*q), m_sql, m_params);
    const QSqlRecord rec = q->record();
    for (int i = 0; i < rec.count(); ++i)
        addField(rec.fieldName(i), typeOfMeta(rec.field(i).metaType()));
    m_query = std::move(q);
    m_exhausted = false;
}

std::vector<FieldDef> SqlProvider::fieldDefs() { return m_defs; }

// m_defs is kept: fieldDefs() still answers after closing, and applyUpdates() still knows which
// fields were loaded.
void SqlProvider::close()
{
    m_query.reset();
    m_cursor.reset();
    m_exhausted = true;
}

// Appends to rows without clearing them and returns how many were added. Once the result is used
// up it returns 0 until the next reset().
int SqlProvider::fetch(int count, std::vector<std::vector<QVariant>> &rows)
{
    if (m_exhausted)
        return 0;
    if (m_cursor) {
        const int got = m_cursor->fetch(m_types, count, rows);
        // The cursor is released with the last packet and not at the next call, which may never
        // come.
        if (m_cursor->atEnd()) {
            m_exhausted = true;
            m_cursor.reset();
        }
        return got;
    }
    if (!m_query)
        return 0;
    const int n = static_cast<int>(m_defs.size());
    int got = 0;
    // A negative count reads all remaining rows.
    while (count < 0 || got < count) {
        if (!m_query->next()) {
            m_exhausted = true;
            m_query.reset(); // frees the cursor (and SQLite's read lock) at once
            break;
        }
        std::vector<QVariant> row(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            row[static_cast<std::size_t>(i)] = fromDatabase(m_defs[static_cast<std::size_t>(i)].type, m_query->value(i));
        rows.push_back(std::move(row));
        ++got;
    }
    return got;
}

// The way back from fromDatabase(): money becomes its raw integer again, and a null of any type is
// bound as NULL.
QVariant SqlProvider::toDatabase(FieldType type, const QVariant &stored)
{
    if (!stored.isValid() || stored.isNull())
        return QVariant();
    switch (type) {
    case FieldType::Currency:
        return QVariant(stored.value<Currency>().raw());
    case FieldType::Date:
        return Dialect::dateValue(stored.toDate());
    case FieldType::DateTime:
        return Dialect::timestampValue(stored.toDateTime());
    default:
        return stored;
    }
}

// One text for the conflict, held in a static so that the returned reference stays valid.
const QString &SqlProvider::changedByAnotherUser()
{
    static const QString text = QStringLiteral("O registro foi alterado ou excluído por outro usuário; atualize a consulta e "
                                               "repita a alteração");
    return text;
}

// Where a change log is written: per field of the log, its column in the
// table (null for a field that is no column of it) and whether the result
// loaded it from the database.
struct SqlProvider::Target {
    // columnOf points into this vector, so it must not change once the pointers are set, and a
    // copied Target would still point into the first one.
    std::vector<ColumnInfo> columns;
    std::vector<const ColumnInfo *> columnOf;
    std::vector<bool> loaded;
    // Indexes into the log's fields, not into columns; keys below uses the same numbering.
    std::vector<int> tableFields;
    std::vector<int> keys;

    bool isKey(int field) const { return std::find(keys.begin(), keys.end(), field) != keys.end(); }
};

namespace {

// Characters as the databases count them (code points).
qsizetype characters(const QString &s)
{
    qsizetype n = 0;
    for (const QChar ch : s)
        if (!ch.isLowSurrogate())
            ++n;
    return n;
}

} // namespace

// Runs before the transaction opens, so a text that is too long costs no rollback and the message
// can name the field by its label. SQLite does not enforce the length in VARCHAR(n), so there this
// check is what holds the limit.
void SqlProvider::checkTextSizes(const ChangeLog &log, const Target &target) const
{
    for (const Change &ch : log.changes) {
        if (ch.kind == Change::Delete)
            continue;
        for (int i : target.tableFields) {
            const auto idx = std::size_t(i);
            const ColumnInfo &col = *target.columnOf[idx];
            // In a modified row only changed fields are checked, so a stored text that is already
            // too long does not block an edit of another column. A size of 0 means no declared
            // length.
            if (col.size <= 0 || (ch.kind == Change::Modify && !ch.changedFields[idx]))
                continue;
            const QVariant &v = ch.newValues[idx];
            if (v.isNull() || v.typeId() != QMetaType::QString)
                continue;
            const qsizetype n = characters(v.toString());
            if (n <= col.size)
                continue;
            const FieldDef &f = log.fields[idx];
            throw EDatabase(QStringLiteral("O campo %1 aceita no máximo %2 caracteres; o valor informado tem %3.")
                                .arg(f.displayLabel.isEmpty() ? col.name : f.displayLabel)
                                .arg(col.size)
                                .arg(n));
        }
    }
}

void SqlProvider::applyUpdates(const ChangeLog &log)
{
    if (log.empty())
        return;
    if (m_table.isEmpty())
        throw EDatabase("Este conjunto de dados é somente leitura: não há tabela onde gravar as alterações.");
    Target target;
    target.columns = SchemaInfo::columns(m_c, m_table);
    if (target.columns.empty())
        throw applyError(QStringLiteral("A tabela não existe no banco de dados"), m_table);

    // Only fields that are columns of the table are written; the rest
    // (joined names, computed values) stay in memory.
    target.columnOf.assign(log.fields.size(), nullptr);
    for (std::size_t i = 0; i < log.fields.size(); ++i) {
        const QString name = log.fields[i].name.toUpper();
        for (const ColumnInfo &col : target.columns)
            if (col.name == name) {
                target.columnOf[i] = &col;
                target.tableFields.push_back(static_cast<int>(i));
                break;
            }
    }
    // Each key field must be in the log, even when the log holds nothing but inserts.
    for (const QString &k : keyFields()) {
        const int idx = log.fieldIndex(k);
        if (idx < 0)
            throw applyError(QStringLiteral("O campo chave %1 não está no conjunto de dados").arg(k), m_table);
        target.keys.push_back(idx);
    }
    if (target.keys.empty())
        throw applyError(QStringLiteral("A tabela não tem chave para localizar os registros alterados"), m_table);
    // The old values worth comparing are those read from the database: a
    // field the dataset added itself holds no stored value. A log that did
    // not come from this provider's result is taken as loaded whole.
    target.loaded.assign(log.fields.size(), m_defs.empty());
    for (const FieldDef &def : m_defs)
        if (const int idx = log.fieldIndex(def.name); idx >= 0)
            target.loaded[std::size_t(idx)] = true;

    checkTextSizes(log, target);

    // Prepared shapes are tied to the field layout they were built for.
    QStringList layout;
    for (const FieldDef &f : log.fields)
        layout << f.name.toUpper();
    // A Shape stores indexes into the log's fields, and its lookup text has one digit per table
    // field. Under another layout the same text would stand for other columns, so the old shapes
    // must go.
    if (layout != m_shapeLayout) {
        m_shapes.clear();
        m_shapeLayout = layout;
    }

    // A change that throws leaves before commit(), so the changes of a log are not committed in
    // part.
    Transaction tx(m_c);
    for (const Change &ch : log.changes)
        applyChange(log, ch, target);
    tx.commit();
}

// A null old value of a column the table fills by itself (a default, or a
// NOT NULL column, which can never hold null) says nothing of what is
// stored: the row was inserted by this dataset without it, and the table
// put its default there. It is not compared.
bool SqlProvider::unknownOld(const Change &ch, int field, const Target &target)
{
    const ColumnInfo &col = *target.columnOf[std::size_t(field)];
    return (col.hasDefault || col.notNull) && ch.oldValues[std::size_t(field)].isNull();
}

// Works out the shape of the change, finds or prepares its statement, binds the values and checks
// that a row was hit.
void SqlProvider::applyChange(const ChangeLog &log, const Change &ch, const Target &target)
{
    auto field = [&](int i) -> const FieldDef & { return log.fields[static_cast<std::size_t>(i)]; };
    // The statement depends only on the kind of change, on which columns it
    // writes and on which old values it compares: built once per shape,
    // then only bound. Per table field: bit 1 written, bit 2 compared.
    QByteArray shape(1, char('0' + ch.kind));
    shape.reserve(1 + int(target.tableFields.size()));
    bool writes = false;
    for (int i : target.tableFields) {
        const auto idx = static_cast<std::size_t>(i);
        // An insert leaves out a field whose value is invalid, so the table's default can apply; a
        // valid but null value is written as NULL.
        const bool written = ch.kind == Change::Insert   ? ch.newValues[idx].isValid()
                             : ch.kind == Change::Modify ? bool(ch.changedFields[idx])
                                                         : false;
        // An update compares only the columns it writes, so two users changing different columns
        // of one row do not collide. A delete compares every loaded column outside the key, apart
        // from unknown old values.
        const bool compared = (ch.kind == Change::Delete || (ch.kind == Change::Modify && written)) && !target.isKey(i)
                              && target.loaded[idx] && !unknownOld(ch, i, target);
        writes = writes || written;
        // For an update of three table fields, with the key untouched, the second changed and
        // comparable and the third untouched, the digits after the kind are 0, 3, 0.
        shape.append(char('0' + (written ? 1 : 0) + (compared ? 2 : 0)));
    }
    // With nothing to write, the SET list would be empty and the statement invalid.
    if (ch.kind == Change::Modify && !writes)
        return;

    auto it = m_shapes.find(shape);
    if (it == m_shapes.end()) {
        const Dialect dialect(m_c.kind());
        Shape sh;
        QStringList where;
        // Key conditions go in before the old-value conditions; the binding below relies on that
        // order.
        for (int k : target.keys)
            where << field(k).name.toUpper() + QStringLiteral(" = ?");
        QStringList names, marks;
        for (std::size_t j = 0; j < target.tableFields.size(); ++j) {
            const int f = target.tableFields[j];
            // Position 0 of the shape holds the kind, so table field j is found at j + 1.
            const int flags = shape[int(j) + 1] - '0';
            if (flags & 1) {
                sh.newFields.push_back(f);
                names << field(f).name.toUpper() + (ch.kind == Change::Modify ? QStringLiteral(" = ?") : QString());
                marks << QStringLiteral("?");
            }
            if (flags & 2) {
                const ColumnInfo &col = *target.columnOf[std::size_t(f)];
                sh.oldFields.push_back(f);
                where << dialect.matchesLoaded(col.name, col.type, col.scale);
            }
        }
        const QString condition = where.join(QStringLiteral(" AND "));
        switch (ch.kind) {
        case Change::Insert:
            sh.sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(m_table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
            break;
        case Change::Modify:
            sh.sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(m_table, names.join(QStringLiteral(", ")), condition);
            sh.keyFields = target.keys;
            break;
        case Change::Delete:
            sh.sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(m_table, condition);
            sh.keyFields = target.keys;
            break;
        }
        sh.query = std::make_shared<QSqlQuery>(m_c.db());
        // A statement that fails to prepare is not stored in m_shapes, so the next change of this
        // shape prepares it afresh.
        if (!sh.query->prepare(sh.sql)) {
            Sql::markTransactionFailed(m_c);
            throw EDatabase(Sql::errorText(sh.query->lastError(), sh.sql, {}));
        }
        // The map gets a copy, but the query is held by a shared pointer, so both refer to the
        // same prepared statement.
        it = m_shapes.insert(shape, sh);
    }
    const Shape &sh = *it;
    QSqlQuery &q = *sh.query;
    // Values are bound in the order their marks appear: new values, key, old values. For an update
    // of NOME keyed by ID, position 0 is the new NOME, 1 the old ID and 2 the old NOME.
    int pos = 0;
    for (int i : sh.newFields)
        q.bindValue(pos++, toDatabase(field(i).type, ch.newValues[static_cast<std::size_t>(i)]));
    // The old key finds the row as it is stored, even when the change alters the key itself.
    for (int k : sh.keyFields)
        q.bindValue(pos++, toDatabase(field(k).type, ch.oldValues[static_cast<std::size_t>(k)]));
    for (int i : sh.oldFields)
        q.bindValue(pos++, toDatabase(field(i).type, ch.oldValues[static_cast<std::size_t>(i)]));
    if (!q.exec()) {
        // Collected only on failure, so that errorText() can mask them in the database's message.
        QVariantList bound;
        for (int i = 0; i < pos; ++i)
            bound << q.boundValue(i);
        Sql::markTransactionFailed(m_c);
        throw EDatabase(Sql::errorText(q.lastError(), sh.sql, bound));
    }
    // No row hit means it is gone or a compared value differs. The statement itself succeeded, so
    // the transaction has to be marked failed by hand. A count of -1, where the driver cannot
    // tell, passes.
    if (ch.kind != Change::Insert && q.numRowsAffected() == 0) {
        Sql::markTransactionFailed(m_c);
        throw EDatabase(changedByAnotherUser());
    }
}

} // namespace zorv
