#include "platform/db/SqliteCursor.h"

#include "platform/db/Dialect.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDriver>

#include <sqlite3.h>

namespace zorv {

namespace {

sqlite3 *handleOf(Connection &c)
{
    const QVariant v = c.db().driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        throw EDatabase("A conexão não é um banco SQLite.");
    sqlite3 *h = *static_cast<sqlite3 *const *>(v.constData());
    if (!h)
        throw EDatabase("O banco de dados não está aberto.");
    return h;
}

EDatabase failure(sqlite3 *h, const QString &sql)
{
    return EDatabase(QStringLiteral("Erro no banco de dados: %1\nComando: %2")
                         .arg(QString::fromUtf8(sqlite3_errmsg(h)), sql)
                         .toStdString());
}

// "yyyy-MM-dd" (and the date part of "yyyy-MM-dd hh:mm:ss") without a parser.
QDate isoDate(const unsigned char *s, int n)
{
    if (n < 10 || s[4] != '-' || s[7] != '-')
        return QDate();
    auto digits = [s](int from, int count) {
        int v = 0;
        for (int i = from; i < from + count; ++i) {
            if (s[i] < '0' || s[i] > '9')
                return -1;
            v = v * 10 + (s[i] - '0');
        }
        return v;
    };
    const int y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
    if (y < 0 || m < 0 || d < 0)
        return QDate();
    return QDate(y, m, d);
}

} // namespace

SqliteCursor::SqliteCursor(Connection &c, const QString &sql, const QVariantList &params) : m_c(c), m_sql(sql)
{
    sqlite3 *h = handleOf(c);
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(h, text.constData(), int(text.size()), &m_stmt, nullptr) != SQLITE_OK)
        throw failure(h, sql);
    if (const int expected = sqlite3_bind_parameter_count(m_stmt); expected != params.size()) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw EDatabase(QStringLiteral("O comando espera %1 valores e recebeu %2.\nComando: %3")
                            .arg(expected)
                            .arg(params.size())
                            .arg(sql)
                            .toStdString());
    }
    for (int i = 0; i < params.size(); ++i) {
        const QVariant &p = params[i];
        int rc = SQLITE_OK;
        if (!p.isValid() || p.isNull()) {
            rc = sqlite3_bind_null(m_stmt, i + 1);
        } else {
            switch (p.metaType().id()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
                rc = sqlite3_bind_int64(m_stmt, i + 1, p.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(m_stmt, i + 1, p.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = p.toByteArray();
                rc = sqlite3_bind_blob(m_stmt, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QDate:
                rc = sqlite3_bind_text(m_stmt, i + 1, p.toDate().toString(Qt::ISODate).toUtf8().constData(), -1,
                                       SQLITE_TRANSIENT);
                break;
            default: {
                const QByteArray s = p.toString().toUtf8();
                rc = sqlite3_bind_text(m_stmt, i + 1, s.constData(), int(s.size()), SQLITE_TRANSIENT);
            }
            }
        }
        if (rc != SQLITE_OK) {
            EDatabase e = failure(h, sql);
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
            throw e;
        }
    }
    m_columns = sqlite3_column_count(m_stmt);
}

SqliteCursor::~SqliteCursor()
{
    if (m_stmt)
        sqlite3_finalize(m_stmt);
}

QString SqliteCursor::columnName(int i) const
{
    return m_stmt ? QString::fromUtf8(sqlite3_column_name(m_stmt, i)) : QString();
}

QString SqliteCursor::declaredType(int i) const
{
    const char *t = m_stmt ? sqlite3_column_decltype(m_stmt, i) : nullptr;
    return t ? QString::fromUtf8(t) : QString();
}

QVariant SqliteCursor::read(int col, FieldType type) const
{
    const int kind = sqlite3_column_type(m_stmt, col);
    if (kind == SQLITE_NULL)
        return QVariant();
    switch (type) {
    case FieldType::Integer:
        return QVariant(qlonglong(kind == SQLITE_FLOAT ? qint64(sqlite3_column_double(m_stmt, col))
                                                       : sqlite3_column_int64(m_stmt, col)));
    case FieldType::Currency:
        return QVariant::fromValue(Currency::fromRaw(sqlite3_column_int64(m_stmt, col)));
    case FieldType::Float:
        return QVariant(sqlite3_column_double(m_stmt, col));
    case FieldType::Boolean:
        if (kind == SQLITE_INTEGER)
            return QVariant(sqlite3_column_int64(m_stmt, col) != 0);
        return QVariant(Dialect::toBool(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, col)))));
    case FieldType::Date: {
        const unsigned char *s = sqlite3_column_text(m_stmt, col);
        const QDate d = isoDate(s, sqlite3_column_bytes(m_stmt, col));
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case FieldType::DateTime: {
        const QDateTime dt = Dialect::toDateTime(
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, col)), sqlite3_column_bytes(m_stmt, col)));
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case FieldType::Blob:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(m_stmt, col)), sqlite3_column_bytes(m_stmt, col)));
    case FieldType::String:
    case FieldType::Memo:
        break;
    }
    if (kind == SQLITE_INTEGER)
        return QVariant(QString::number(sqlite3_column_int64(m_stmt, col)));
    return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, col)),
                                      sqlite3_column_bytes(m_stmt, col)));
}

bool SqliteCursor::step()
{
    if (!m_stmt)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    m_done = true;
    if (rc == SQLITE_DONE)
        return false;
    EDatabase e = failure(handleOf(m_c), m_sql);
    sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    throw e;
}

bool SqliteCursor::prime()
{
    if (m_pending)
        return true;
    if (m_done)
        return false;
    m_pending = step();
    return m_pending;
}

FieldType SqliteCursor::valueType(int i) const
{
    if (!m_pending)
        return FieldType::String;
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER: return FieldType::Integer;
    case SQLITE_FLOAT: return FieldType::Float;
    case SQLITE_BLOB: return FieldType::Blob;
    default: return FieldType::String;
    }
}

int SqliteCursor::fetch(const std::vector<FieldType> &types, int count, std::vector<std::vector<QVariant>> &rows)
{
    int got = 0;
    while (count < 0 || got < count) {
        if (m_pending) {
            m_pending = false;
        } else if (m_done || !step()) {
            // The end: release the statement, and SQLite's read snapshot, at once.
            if (m_stmt) {
                sqlite3_finalize(m_stmt);
                m_stmt = nullptr;
            }
            break;
        }
        std::vector<QVariant> row(static_cast<std::size_t>(m_columns));
        for (int i = 0; i < m_columns; ++i)
            row[std::size_t(i)] = read(i, types[std::size_t(i)]);
        rows.push_back(std::move(row));
        ++got;
    }
    return got;
}

} // namespace zorv
