#include "platform/db/Connection.h"

#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/db/SqliteCursor.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <unordered_map>

namespace zorv {

namespace {
QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("zorv_%1").arg(++counter);
}

// An existing, non-empty file must start with the SQLite header; anything
// else is refused before the driver gets a chance to write to it.
bool looksLikeSqlite(const QString &path, QString *why)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *why = f.errorString();
        return false;
    }
    if (f.size() == 0)
        return true;
    const QByteArray head = f.read(16);
    if (head != QByteArray("SQLite format 3\0", 16)) {
        *why = QStringLiteral("o arquivo não é um banco de dados SQLite");
        return false;
    }
    return true;
}

using SessionValues = QHash<QString, QByteArray>;

// current_setting(name [, missing_ok]) on SQLite, as PostgreSQL answers it:
// the value of the connection's session, NULL for a name never set when
// missing_ok is true, an error otherwise.
void currentSetting(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (argc < 1 || argc > 2) {
        sqlite3_result_error(ctx, "current_setting takes a name and, optionally, missing_ok", -1);
        return;
    }
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto *values = static_cast<const SessionValues *>(sqlite3_user_data(ctx));
    const QString name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[0]))).toLower();
    const auto it = values->constFind(name);
    if (it != values->constEnd()) {
        sqlite3_result_text(ctx, it->constData(), int(it->size()), SQLITE_TRANSIENT);
        return;
    }
    if (argc == 2 && sqlite3_value_int(argv[1]) != 0) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray why = "unrecognized configuration parameter \"" + name.toUtf8() + '"';
    sqlite3_result_error(ctx, why.constData(), int(why.size()));
}

QString sessionName(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*\\.[A-Za-z_][A-Za-z0-9_]*$"));
    if (!re.match(name).hasMatch())
        throw EDatabase(QStringLiteral("Nome de valor de sessão inválido: \"%1\".").arg(name));
    return name.toLower();
}
} // namespace

namespace {
Connection *g_default = nullptr;
}

Connection *Connection::defaultConnection() { return g_default; }
void Connection::setDefaultConnection(Connection *c) { g_default = c; }

Connection::Connection(const QString &url) : Connection(url, Access::ReadWrite) {}

Connection::Connection(const QString &url, Access access) : m_url(url), m_name(nextConnectionName())
{
    if (isPostgresUrl(url))
        openPostgres(url, access);
    else
        openSqlite(url, access);
}

struct Connection::Statements {
    std::unordered_map<QString, std::unique_ptr<Sql::Statement>> prepared;
    std::vector<QSqlQuery> failed;
};

struct Connection::Session {
    SessionValues values;
};

Connection::~Connection()
{
    if (g_default == this)
        g_default = nullptr;
    // A cursor that outlives its connection only reports that it closed.
    for (SqliteCursor *cursor : std::vector<SqliteCursor *>(m_cursors))
        cursor->detach();
    m_cursors.clear();
    // Prepared statements belong to the driver: they go before it closes.
    m_statements.reset();
    if (m_db.isValid()) {
        m_db.close();
        m_db = QSqlDatabase();
    }
    QSqlDatabase::removeDatabase(m_name);
}

Dialect Connection::dialect() const { return Dialect(m_kind); }

Sql::Statement *Connection::cachedStatement(const QString &sql) const
{
    if (!m_statements)
        return nullptr;
    const auto it = m_statements->prepared.find(sql);
    return it == m_statements->prepared.end() ? nullptr : it->second.get();
}

Sql::Statement &Connection::cacheStatement(std::unique_ptr<Sql::Statement> statement)
{
    if (!m_statements)
        m_statements = std::make_unique<Statements>();
    auto &slot = m_statements->prepared[statement->sql()];
    slot = std::move(statement);
    return *slot;
}

void Connection::finishPreparedStatements()
{
    if (!m_statements)
        return;
    for (auto &[sql, statement] : m_statements->prepared)
        statement->finish();
}

void Connection::clearPreparedStatements()
{
    if (m_statements)
        m_statements->prepared.clear();
}

void Connection::addCursor(SqliteCursor *cursor) { m_cursors.push_back(cursor); }

void Connection::removeCursor(SqliteCursor *cursor) { std::erase(m_cursors, cursor); }

void Connection::releaseReads()
{
    for (SqliteCursor *cursor : std::vector<SqliteCursor *>(m_cursors))
        cursor->release();
    finishPreparedStatements();
}

sqlite3 *Connection::sqliteHandle() const
{
    if (m_kind != DatabaseKind::SQLite || !m_db.isValid() || !m_db.driver())
        return nullptr;
    const QVariant v = m_db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.constData());
}

void Connection::setSessionValue(const QString &name, const QString &value)
{
    const QString key = sessionName(name);
    if (m_kind == DatabaseKind::PostgreSQL) {
        Sql::scalar(*this, QStringLiteral("SELECT set_config(?, ?, false)"), {key, value});
        return;
    }
    m_session->values.insert(key, value.toUtf8());
}

QString Connection::sessionValue(const QString &name)
{
    const QString key = sessionName(name);
    if (m_kind == DatabaseKind::PostgreSQL)
        return Sql::scalar(*this, QStringLiteral("SELECT current_setting(?, true)"), {key}).toString();
    const auto it = m_session->values.constFind(key);
    return it == m_session->values.constEnd() ? QString() : QString::fromUtf8(*it);
}

void Connection::keepFailedQuery(QSqlQuery &&q)
{
    if (!m_statements)
        m_statements = std::make_unique<Statements>();
    m_statements->failed.push_back(std::move(q));
}

void Connection::releaseFailedQueries()
{
    if (m_statements)
        m_statements->failed.clear();
}

bool Connection::isPostgresUrl(const QString &url)
{
    return url.startsWith(QLatin1String("postgresql://")) || url.startsWith(QLatin1String("postgres://"));
}

QString Connection::displayUrl() const
{
    if (m_kind == DatabaseKind::SQLite)
        return m_url;
    QUrl u(m_url);
    u.setPassword(QString());
    return u.toString();
}

void Connection::openSqlite(const QString &path, Access access)
{
    m_kind = DatabaseKind::SQLite;
    const bool memory = path == QLatin1String(":memory:") || path.startsWith(QLatin1String("file::memory:"));
    const bool readOnly = access == Access::ReadOnly;
    if (!memory) {
        const QFileInfo fi(path);
        QString why;
        if (readOnly && !fi.exists())
            throw EDatabase(QStringLiteral("Não foi possível abrir o banco de dados %1: o arquivo não existe.").arg(path));
        if (fi.exists() && !looksLikeSqlite(path, &why))
            throw EDatabase(QStringLiteral("Não foi possível abrir o banco de dados %1: %2.").arg(path, why));
        if (!fi.exists() && !fi.absoluteDir().exists())
            throw EDatabase(QStringLiteral("Não foi possível abrir o banco de dados %1: a pasta %2 não existe.")
                                .arg(path, fi.absolutePath()));
    }
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_db.setDatabaseName(path);
    // Concurrent writers wait for each other instead of failing at once.
    m_db.setConnectOptions(readOnly ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000;QSQLITE_OPEN_READONLY")
                                    : QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
    if (!m_db.open())
        throw EDatabase(QStringLiteral("Não foi possível abrir o banco de dados %1: %2.")
                            .arg(path, m_db.lastError().text()));
    QSqlQuery q(m_db);
    // The page cache (64 MiB, filled only as pages are read) keeps a year's
    // ledger or entry list of a large company from re-reading its pages.
    // A new file gets 16 KiB pages (it takes the size before its first
    // write, which the journal mode makes): the entries are wide rows under
    // many indexes, and larger pages split less often and keep the trees a
    // level shallower, which makes bulk posting a fifth faster. An existing
    // file keeps the size it was made with.
    const char *pragmas[] = {"PRAGMA foreign_keys = ON", "PRAGMA page_size = 16384", "PRAGMA journal_mode = WAL",
                             "PRAGMA synchronous = NORMAL", "PRAGMA cache_size = -65536"};
    for (const char *p : pragmas) {
        // The journal mode is the file's own: a reader leaves it as it is.
        if ((memory || readOnly) && QByteArray(p).contains("journal_mode"))
            continue;
        if (!q.exec(QString::fromLatin1(p)))
            throw EDatabase(QStringLiteral("Não foi possível abrir o banco de dados %1: %2.")
                                .arg(path, q.lastError().text()));
    }
    q.finish();
    m_session = std::make_unique<Session>();
    sqlite3 *h = sqliteHandle();
    if (!h || sqlite3_create_function_v2(h, "current_setting", -1, SQLITE_UTF8 | SQLITE_INNOCUOUS, &m_session->values,
                                         currentSetting, nullptr, nullptr, nullptr)
                  != SQLITE_OK)
        throw EDatabase(QStringLiteral("Não foi possível abrir o banco de dados %1: a função current_setting não pôde ser "
                                       "registrada.")
                            .arg(path));
}

void Connection::openPostgres(const QString &url, Access access)
{
    m_kind = DatabaseKind::PostgreSQL;
    const QUrl u(url);
    if (!u.isValid() || u.path().size() < 2)
        throw EDatabase(QStringLiteral("Endereço de banco de dados inválido: %1").arg(displayUrl()));
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
    m_db.setHostName(u.host().isEmpty() ? QStringLiteral("localhost") : u.host());
    m_db.setPort(u.port(5432));
    m_db.setDatabaseName(u.path().mid(1));
    m_db.setUserName(u.userName());
    m_db.setPassword(u.password());

    const QUrlQuery query(u);
    QString schema;
    QStringList options;
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (key == QLatin1String("schema")) {
            schema = value;
        } else if (key == QLatin1String("connect_timeout") || key == QLatin1String("sslmode")) {
            static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]+$"));
            if (!plain.match(value).hasMatch())
                throw EDatabase(QStringLiteral("Endereço de banco de dados inválido: %1").arg(displayUrl()));
            options << key + QLatin1Char('=') + value;
        } else {
            throw EDatabase(QStringLiteral("Opção desconhecida \"%1\" no endereço de banco de dados %2.")
                                .arg(key, displayUrl()));
        }
    }
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    if (!schema.isEmpty() && !identifier.match(schema).hasMatch())
        throw EDatabase(QStringLiteral("Esquema inválido no endereço de banco de dados %1.").arg(displayUrl()));
    if (!options.isEmpty())
        m_db.setConnectOptions(options.join(QLatin1Char(';')));

    if (!m_db.open())
        throw EDatabase(QStringLiteral("Não foi possível conectar ao banco de dados %1: %2")
                            .arg(displayUrl(), m_db.lastError().text()));
    QSqlQuery q(m_db);
    // Notices ("already exists, skipping", what a CASCADE dropped) are of no
    // use to the program and would only clutter its output.
    q.exec(QStringLiteral("SET client_min_messages = warning"));
    if (access == Access::ReadOnly && !q.exec(QStringLiteral("SET default_transaction_read_only = on")))
        throw EDatabase(QStringLiteral("Não foi possível conectar ao banco de dados %1 somente para leitura: %2")
                            .arg(displayUrl(), q.lastError().text()));
    if (!schema.isEmpty()) {
        // The name was checked above; a schema cannot be a bound value.
        if (!q.exec(QStringLiteral("SET search_path TO %1").arg(schema)))
            throw EDatabase(QStringLiteral("Não foi possível usar o esquema %1 em %2: %3")
                                .arg(schema, displayUrl(), q.lastError().text()));
    }
}

} // namespace zorv
