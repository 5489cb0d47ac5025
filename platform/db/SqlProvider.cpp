#include "platform/db/SqlProvider.h"

#include "platform/db/Dialect.h"
#include "platform/db/SchemaInfo.h"
#include "platform/db/SqliteCursor.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

namespace zorv {

namespace {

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
    return EDatabase(QStringLiteral("%1 (tabela %2).").arg(what, table).toStdString());
}

} // namespace

SqlProvider::SqlProvider(Connection &c, QString table, QString keyFields)
    : m_c(c), m_table(std::move(table)), m_keyFields(std::move(keyFields))
{
    if (!m_table.isEmpty())
        m_table = Dialect::identifier(m_table.toUpper());
}

SqlProvider::~SqlProvider() = default;

void SqlProvider::setCommand(const QString &sql, const QVariantList &params)
{
    m_sql = Dialect(m_c.kind()).translateFirstSkip(sql);
    m_params = params;
}

void SqlProvider::setFieldType(const QString &name, FieldType type) { m_declared.insert(name.toUpper(), type); }

QStringList SqlProvider::keyFields() const
{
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
    m_exhausted = true;
    if (m_sql.isEmpty())
        return;
    // Read what the schema says before the select runs: on PostgreSQL any
    // other statement on the connection would discard a pending result.
    const QStringList keys = m_table.isEmpty() ? QStringList() : keyFields();
    if (!m_table.isEmpty())
        SchemaInfo::columns(m_c, m_table);
    SchemaInfo::isCurrencyColumnName(m_c, QString());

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
        m_types.push_back(def.type);
    };
    m_types.clear();

    if (m_c.kind() == DatabaseKind::SQLite) {
        auto cursor = std::make_unique<SqliteCursor>(m_c, m_sql, m_params);
        cursor->prime();
        for (int i = 0; i < cursor->columnCount(); ++i) {
            const QString declared = cursor->declaredType(i);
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
        throw EDatabase(Sql::errorText(q->lastError(), m_sql, m_params).toStdString());
    for (int i = 0; i < m_params.size(); ++i)
        q->bindValue(i, m_params[i]);
    if (!q->exec())
        throw EDatabase(Sql::errorText(q->lastError(), m_sql, m_params).toStdString());
    const QSqlRecord rec = q->record();
    for (int i = 0; i < rec.count(); ++i)
        addField(rec.fieldName(i), typeOfMeta(rec.field(i).metaType()));
    m_query = std::move(q);
    m_exhausted = false;
}

std::vector<FieldDef> SqlProvider::fieldDefs() { return m_defs; }

int SqlProvider::fetch(int count, std::vector<std::vector<QVariant>> &rows)
{
    if (m_exhausted)
        return 0;
    if (m_cursor) {
        const int got = m_cursor->fetch(m_types, count, rows);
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

void SqlProvider::applyUpdates(const ChangeLog &log)
{
    if (log.empty())
        return;
    if (m_table.isEmpty())
        throw EDatabase("Este conjunto de dados é somente leitura: não há tabela onde gravar as alterações.");
    const std::vector<ColumnInfo> cols = SchemaInfo::columns(m_c, m_table);
    if (cols.empty())
        throw applyError(QStringLiteral("A tabela não existe no banco de dados"), m_table);

    // Only fields that are columns of the table are written; the rest
    // (joined names, computed values) stay in memory.
    std::vector<int> tableFields;
    for (std::size_t i = 0; i < log.fields.size(); ++i) {
        const QString name = log.fields[i].name.toUpper();
        for (const ColumnInfo &col : cols)
            if (col.name == name) {
                tableFields.push_back(static_cast<int>(i));
                break;
            }
    }
    std::vector<int> keys;
    for (const QString &k : keyFields()) {
        const int idx = log.fieldIndex(k);
        if (idx < 0)
            throw applyError(QStringLiteral("O campo chave %1 não está no conjunto de dados").arg(k), m_table);
        keys.push_back(idx);
    }
    if (keys.empty())
        throw applyError(QStringLiteral("A tabela não tem chave para localizar os registros alterados"), m_table);

    // Prepared shapes are tied to the field layout they were built for.
    QStringList layout;
    for (const FieldDef &f : log.fields)
        layout << f.name.toUpper();
    if (layout != m_shapeLayout) {
        m_shapes.clear();
        m_shapeLayout = layout;
    }

    Transaction tx(m_c);
    for (const Change &ch : log.changes)
        applyChange(log, ch, tableFields, keys);
    tx.commit();
}

void SqlProvider::applyChange(const ChangeLog &log, const Change &ch, const std::vector<int> &tableFields,
                              const std::vector<int> &keys)
{
    auto field = [&](int i) -> const FieldDef & { return log.fields[static_cast<std::size_t>(i)]; };
    // The statement depends only on the kind of change and on which columns
    // it writes: build it once per shape, then only bind.
    QByteArray shape(1, char('0' + ch.kind));
    shape.reserve(1 + int(tableFields.size()));
    for (int i : tableFields) {
        const auto idx = static_cast<std::size_t>(i);
        const bool used = ch.kind == Change::Insert ? ch.newValues[idx].isValid()
                          : ch.kind == Change::Modify ? bool(ch.changedFields[idx])
                                                      : false;
        shape.append(used ? '1' : '0');
    }
    if (ch.kind == Change::Modify && !shape.contains('1'))
        return;

    auto it = m_shapes.find(shape);
    if (it == m_shapes.end()) {
        Shape sh;
        QString where;
        for (int k : keys)
            where += (where.isEmpty() ? QString() : QStringLiteral(" AND ")) + field(k).name.toUpper() + QStringLiteral(" = ?");
        QStringList names, marks;
        for (std::size_t j = 0; j < tableFields.size(); ++j)
            if (shape[int(j) + 1] == '1') {
                sh.newFields.push_back(tableFields[j]);
                names << field(tableFields[j]).name.toUpper() + (ch.kind == Change::Modify ? QStringLiteral(" = ?") : QString());
                marks << QStringLiteral("?");
            }
        switch (ch.kind) {
        case Change::Insert:
            sh.sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(m_table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
            break;
        case Change::Modify:
            sh.sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(m_table, names.join(QStringLiteral(", ")), where);
            sh.keyFields = keys;
            break;
        case Change::Delete:
            sh.sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(m_table, where);
            sh.keyFields = keys;
            break;
        }
        sh.query = std::make_shared<QSqlQuery>(m_c.db());
        if (!sh.query->prepare(sh.sql))
            throw EDatabase(Sql::errorText(sh.query->lastError(), sh.sql, {}).toStdString());
        it = m_shapes.insert(shape, sh);
    }
    const Shape &sh = *it;
    QSqlQuery &q = *sh.query;
    int pos = 0;
    for (int i : sh.newFields)
        q.bindValue(pos++, toDatabase(field(i).type, ch.newValues[static_cast<std::size_t>(i)]));
    for (int k : sh.keyFields)
        q.bindValue(pos++, toDatabase(field(k).type, ch.oldValues[static_cast<std::size_t>(k)]));
    if (!q.exec()) {
        QVariantList bound;
        for (int i = 0; i < pos; ++i)
            bound << q.boundValue(i);
        throw EDatabase(Sql::errorText(q.lastError(), sh.sql, bound).toStdString());
    }
    if (ch.kind == Change::Modify && q.numRowsAffected() == 0)
        throw applyError(QStringLiteral("O registro foi alterado ou excluído por outro usuário; atualize a consulta "
                                        "e repita a alteração"),
                         m_table);
}

} // namespace zorv
