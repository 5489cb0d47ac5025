/*
 * Runs one select through SQLite's C interface and turns its rows into typed QVariants.
 * Construction prepares and binds at once; fetch then draws rows through step and converts each
 * column through read, while prime parks one row ahead of it. They share the statement, the count
 * of delivered rows and the done and pending flags: a null statement with done unset means
 * released, and step reopens it. A statement is held only while the connection pointer is set,
 * because detach releases before clearing it, so failed can rely on the connection.
 */
#include "platform/db/SqliteCursor.h"

#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"

#include <QDate>
#include <QDateTime>

#include <sqlite3.h>

namespace zorv {

namespace {

sqlite3 *handleOf(Connection &c)
{
    if (c.kind() != DatabaseKind::SQLite)
        throw EDatabase("A conexão não é um banco SQLite.");
    sqlite3 *h = c.sqliteHandle();
    if (!h)
        throw EDatabase("O banco de dados não está aberto.");
    return h;
}

// "yyyy-MM-dd" (and the date part of "yyyy-MM-dd hh:mm:ss") without a parser.
QDate isoDate(const unsigned char *s, int n)
{
    // The length test comes first, so the fixed positions are read only in a text of at least ten
    // bytes. What follows the tenth is ignored: "2024-03-05 10:20:30" gives 5 March 2024.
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
    // An impossible day such as 2024-02-30 passes the digit tests and comes out as an invalid
    // QDate, which read turns into null.
    return QDate(y, m, d);
}

} // namespace

SqliteCursor::SqliteCursor(Connection &c, const QString &sql, const QVariantList &params)
    : m_c(&c), m_sql(sql), m_params(params)
{
    // Opening comes before registering: when open throws, the destructor does not run, and the
    // connection must not keep a pointer to a cursor that was never built.
    open();
    m_columns = sqlite3_column_count(m_stmt);
    c.addCursor(this);
}

SqliteCursor::~SqliteCursor()
{
    if (m_stmt)
        sqlite3_finalize(m_stmt);
    if (m_c)
        m_c->removeCursor(this);
}

// Ends the cursor for good: with m_done set, step returns false from then on instead of running
// the refused statement again. The reason arrives as a copied text, because finalizing may change
// what sqlite3_errmsg reports.
void SqliteCursor::failed(const QString &why)
{
    if (m_stmt) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
    m_done = true;
    m_pending = false;
    Sql::markTransactionFailed(*m_c);
    throw EDatabase(QStringLiteral("Erro no banco de dados: %1\nComando: %2").arg(why, m_sql.simplified()));
}

// Prepares the statement and binds the values.
void SqliteCursor::open()
{
    if (!m_c)
        throw EDatabase(QStringLiteral("A conexão desta consulta foi fechada.\nComando: %1").arg(m_sql.simplified()));
    sqlite3 *h = handleOf(*m_c);
    const QByteArray text = m_sql.toUtf8();
    if (sqlite3_prepare_v2(h, text.constData(), int(text.size()), &m_stmt, nullptr) != SQLITE_OK) {
        m_stmt = nullptr;
        failed(QString::fromUtf8(sqlite3_errmsg(h)));
    }
    if (const int expected = sqlite3_bind_parameter_count(m_stmt); expected != m_params.size()) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw EDatabase(QStringLiteral("O comando espera %1 valores e recebeu %2.\nComando: %3")
                            .arg(expected)
                            .arg(m_params.size())
                            .arg(m_sql));
    }
    for (int i = 0; i < m_params.size(); ++i) {
        const QVariant &p = m_params[i];
        int rc = SQLITE_OK;
        if (!p.isValid() || p.isNull()) {
            // SQLite numbers parameters from 1, the list counts from 0.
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
                // SQLITE_TRANSIENT makes SQLite copy the bytes now; the local array is gone before
                // the first step.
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
        if (rc != SQLITE_OK)
            failed(QString::fromUtf8(sqlite3_errmsg(h)));
    }
}

// m_delivered and m_done stay as they are: the count tells step how many rows to pass over when it
// reopens.
void SqliteCursor::release()
{
    if (!m_stmt)
        return;
    sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    // A primed row was read but not delivered: it comes again on resuming.
    m_pending = false;
}

// Afterwards a fetch on an unfinished cursor reaches open, which throws; one that had already
// reached its end just returns 0.
void SqliteCursor::detach()
{
    release();
    m_c = nullptr;
}

// Gives an empty name once the statement is released or finished, so names must be read before
// that.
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
    // The storage type is asked before any conversion, since SQLite leaves it undefined once the
    // value has been converted.
    const int kind = sqlite3_column_type(m_stmt, col);
    if (kind == SQLITE_NULL)
        return QVariant();
    switch (type) {
    case FieldType::Integer:
        // A real value is cut toward zero: 2.9 reads as 2.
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
    if (m_done)
        return false;
    if (!m_stmt) {
        // Released before its end: run again and skip what was delivered.
        open();
        // With 200 rows delivered, the first 200 of the new run are passed over and the next one
        // out is row 201. Rows are matched by position alone, so the resumed part continues the
        // first only if the select gives a stable order.
        for (qint64 skipped = 0; skipped < m_delivered; ++skipped) {
            const int rc = sqlite3_step(m_stmt);
            if (rc == SQLITE_DONE) {
                m_done = true;
                return false;
            }
            if (rc != SQLITE_ROW)
                failed(QString::fromUtf8(sqlite3_errmsg(handleOf(*m_c))));
        }
    }
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE) {
        m_done = true;
        return false;
    }
    failed(QString::fromUtf8(sqlite3_errmsg(handleOf(*m_c))));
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

// Must be asked before fetch takes the primed row. A null value gives String too, as it falls to
// the default.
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

// types needs an entry for each column. A result of 250 rows asked for 100 at a time gives 100,
// 100 and 50. With exactly 200 rows the second call stops at its count without seeing the end, so
// the statement stays open until a third call returns 0.
int SqliteCursor::fetch(const std::vector<FieldType> &types, int count, std::vector<std::vector<QVariant>> &rows)
{
    int got = 0;
    while (count < 0 || got < count) {
        if (m_pending) {
            // The statement already stands on the primed row; stepping here would lose it.
            m_pending = false;
        } else if (!step()) {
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
        // Counted only on delivery, so a primed row that release dropped is not among those passed
        // over on resuming.
        ++m_delivered;
        ++got;
    }
    return got;
}

} // namespace zorv
