#pragma once
// One database connection: the embedded SQLite file (the default) or a
// PostgreSQL server. Every statement goes through bound parameters.

#include <QSqlDatabase>
#include <QString>

#include <stdexcept>

namespace zorv {

enum class DatabaseKind { SQLite, PostgreSQL };

class EDatabase : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Connection {
public:
    // url: a file path (SQLite; ":memory:" for a private in-memory database)
    // or "postgresql://user:password@host:port/database".
    // Throws EDatabase with a clear Portuguese message when the database
    // cannot be opened; an existing file that is not a database is refused
    // without being touched.
    explicit Connection(const QString &url);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    QSqlDatabase &db() { return m_db; }
    DatabaseKind kind() const { return m_kind; }
    QString url() const { return m_url; }
    // The URL without its password, fit to be shown or logged.
    QString displayUrl() const;

    static bool isPostgresUrl(const QString &url);

    // The connection the host opened for the session; managers that are not
    // given one use it. Null until the host sets it.
    static Connection *defaultConnection();
    static void setDefaultConnection(Connection *c);

private:
    void openSqlite(const QString &path);
    void openPostgres(const QString &url);

    QString m_url;
    QString m_name;
    DatabaseKind m_kind = DatabaseKind::SQLite;
    QSqlDatabase m_db;
};

} // namespace zorv
