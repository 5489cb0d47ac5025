#pragma once
// One database connection: the embedded SQLite file (the default) or a
// PostgreSQL server. Every statement goes through bound parameters.

#include "platform/rtl/Excecao.h"

#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <stdexcept>
#include <vector>

class QSqlQuery;
struct sqlite3;

namespace zorv {
namespace Sql {
class Statement;
}
class SqliteCursor;

enum class DatabaseKind { SQLite, PostgreSQL };

class Dialect;

class EDatabase : public EZorvanta {
public:
    using EZorvanta::EZorvanta;
};

class Connection {
public:
    // url: a file path (SQLite; ":memory:" for a private in-memory database)
    // or "postgresql://user:password@host:port/database". A PostgreSQL URL
    // may end in "?schema=name" to work inside that schema (the tests give
    // each test its own), and may pass "connect_timeout" and "sslmode" on.
    // SQLite files open in WAL mode with foreign keys on; a writer that
    // finds the file locked by another connection waits up to 30 s.
    // Throws EDatabase with a clear Portuguese message when the database
    // cannot be opened; an existing file that is not a database is refused
    // without being touched.
    explicit Connection(const QString &url);
    // Read-only: an existing SQLite file opened so that nothing can be
    // written to it (a file that does not exist is refused, not created), or
    // a PostgreSQL session whose transactions are read-only. For tools that
    // only read a database someone else keeps.
    enum class Access { ReadWrite, ReadOnly };
    Connection(const QString &url, Access access);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    QSqlDatabase &db() { return m_db; }
    DatabaseKind kind() const { return m_kind; }
    // The SQL differences of this connection's database (platform/db/Dialect.h).
    Dialect dialect() const;
    QString url() const { return m_url; }
    // The URL without its password, fit to be shown or logged.
    QString displayUrl() const;

    static bool isPostgresUrl(const QString &url);

    // The connection the host opened for the session; managers that are not
    // given one use it. Null until the host sets it.
    static Connection *defaultConnection();
    static void setDefaultConnection(Connection *c);

    // Nesting depth of the Transaction guards open on this connection
    // (0: autocommit).
    int transactionDepth() const { return m_txDepth; }

    // Forgets the statements Sql::prepared kept for this connection (needed
    // on PostgreSQL after a table they read was dropped and made again).
    void clearPreparedStatements();

    // Values of the session, read by SQL through current_setting(name,
    // missing_ok) — the same text on both databases, so one view can answer
    // for the session's user:
    //     CAST(NULLIF(current_setting('zorv.usuario', true), '') AS INTEGER)
    // PostgreSQL keeps them as its own settings (set_config, for the whole
    // session; set inside a transaction that rolls back, a value goes back
    // to what it was); on SQLite the connection keeps them and a function
    // of that name, registered on every connection, reads them. The name is
    // "prefix.name" (letters, digits, '_'), in any case. An empty value
    // reads as empty, not as missing. sessionValue gives "" for a name
    // never set.
    void setSessionValue(const QString &name, const QString &value);
    QString sessionValue(const QString &name);

    // The SQLite handle of the connection (null on PostgreSQL).
    sqlite3 *sqliteHandle() const;

private:
    friend class Transaction;
    friend class SqliteCursor;
    friend struct SqlAccess;

    void openSqlite(const QString &path, Access access);
    void openPostgres(const QString &url, Access access);
    // The statement cache of Sql::prepared: null when sql was not prepared yet.
    Sql::Statement *cachedStatement(const QString &sql) const;
    Sql::Statement &cacheStatement(std::unique_ptr<Sql::Statement> statement);
    // Completes the kept statements (read cursors, RETURNING), which would
    // otherwise hold SQLite's snapshot or block a COMMIT.
    void finishPreparedStatements();
    // A statement that failed inside a PostgreSQL transaction cannot free its
    // server-side statement until the rollback: it is kept until then.
    void keepFailedQuery(QSqlQuery &&q);
    void releaseFailedQueries();
    // The select cursors of this connection not yet read to their end
    // (SqliteCursor registers itself). Each holds SQLite's read snapshot.
    void addCursor(SqliteCursor *cursor);
    void removeCursor(SqliteCursor *cursor);
    // Lets go of every read the connection holds open: the live cursors are
    // released (they resume on their next fetch) and the kept statements
    // finished. Called before a transaction starts on SQLite, whose BEGIN
    // would otherwise go on in an old snapshot and whose first write would
    // then fail at once with "database is locked".
    void releaseReads();

    QString m_url;
    QString m_name;
    DatabaseKind m_kind = DatabaseKind::SQLite;
    QSqlDatabase m_db;

    // Kept by Transaction (platform/db/Transaction.h).
    int m_txDepth = 0;
    bool m_txFailed = false;
    // Statements prepared once and reused (Sql::prepared), and failed ones
    // waiting for the rollback; dropped before the database closes.
    struct Statements;
    std::unique_ptr<Statements> m_statements;
    std::vector<SqliteCursor *> m_cursors;
    // SQLite: the session values, read by the current_setting function.
    struct Session;
    std::unique_ptr<Session> m_session;
};

} // namespace zorv
