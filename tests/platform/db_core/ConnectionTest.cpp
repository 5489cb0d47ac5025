// Opening databases: SQLite settings, concurrent writers, PostgreSQL URLs.
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "tests/support/TestDatabase.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

using namespace zorv;

TEST(Connection, SqliteFileRunsInWalWithForeignKeys)
{
    TestDatabase db("sqlite", {TestDatabase::Storage::File, false});
    Connection &c = db.connection();
    EXPECT_EQ(Sql::scalar(c, QStringLiteral("PRAGMA journal_mode")).toString().toLower(), QStringLiteral("wal"));
    EXPECT_EQ(Sql::scalar(c, QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);

    Sql::exec(c, QStringLiteral("CREATE TABLE T_PAI (ID INTEGER NOT NULL PRIMARY KEY)"));
    Sql::exec(c, QStringLiteral("CREATE TABLE T_FILHO (ID INTEGER NOT NULL PRIMARY KEY, PAI INTEGER NOT NULL REFERENCES T_PAI (ID))"));
    EXPECT_THROW(Sql::exec(c, QStringLiteral("INSERT INTO T_FILHO (ID, PAI) VALUES (?, ?)"), {1, 99}), EDatabase);
}

// A second writer finds the file locked by a held transaction: it must wait
// for the commit, not fail with "database is locked".
TEST(Connection, SqliteWriterWaitsForAnotherConnectionsTransaction)
{
    TestDatabase db("sqlite", {TestDatabase::Storage::File, false});
    Sql::exec(db.connection(), QStringLiteral("CREATE TABLE T_FILA (ID INTEGER NOT NULL PRIMARY KEY, ORIGEM VARCHAR(10))"));

    for (const bool writerUsesGuard : {false, true}) {
        SCOPED_TRACE(writerUsesGuard ? "writer in a Transaction" : "writer in autocommit");
        Sql::exec(db.connection(), QStringLiteral("DELETE FROM T_FILA"));
        std::string writerError;
        std::chrono::milliseconds waited{0};
        {
            Transaction held(db.connection());
            Sql::exec(db.connection(), QStringLiteral("INSERT INTO T_FILA (ID, ORIGEM) VALUES (1, 'A')"));

            std::thread writer([&] {
                try {
                    auto other = db.connect();
                    const auto start = std::chrono::steady_clock::now();
                    if (writerUsesGuard) {
                        Transaction tx(*other);
                        Sql::exec(*other, QStringLiteral("INSERT INTO T_FILA (ID, ORIGEM) VALUES (2, 'B')"));
                        tx.commit();
                    } else {
                        Sql::exec(*other, QStringLiteral("INSERT INTO T_FILA (ID, ORIGEM) VALUES (2, 'B')"));
                    }
                    waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
                } catch (const std::exception &e) {
                    writerError = e.what();
                }
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            held.commit();
            writer.join();
        }
        EXPECT_EQ(writerError, "");
        EXPECT_GE(waited.count(), 300);
        EXPECT_EQ(Sql::scalar(db.connection(), QStringLiteral("SELECT COUNT(*) FROM T_FILA")).toInt(), 2);
    }
}

// Many connections racing for the write lock: every one waits its turn.
class ConcurrentWriters : public DbBackendTest {
protected:
    TestDatabase::Options options() const override { return {TestDatabase::Storage::File, false}; }
};

TEST_P(ConcurrentWriters, EveryTransactionWaitsItsTurn)
{
    Sql::exec(conn(), QStringLiteral("CREATE TABLE T_CONTADOR (ID INTEGER NOT NULL PRIMARY KEY, N BIGINT NOT NULL)"));
    Sql::exec(conn(), QStringLiteral("INSERT INTO T_CONTADOR (ID, N) VALUES (1, 0)"));
    constexpr int kThreads = 6;
    constexpr int kRounds = 100;
    std::mutex m;
    std::vector<std::string> errors;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            try {
                auto c = db().connect();
                for (int r = 0; r < kRounds; ++r) {
                    Transaction tx(*c);
                    // Read, then write: the lock must be taken at BEGIN.
                    const qint64 n = Sql::scalar(*c, QStringLiteral("SELECT N FROM T_CONTADOR WHERE ID = ?"), {1}).toLongLong();
                    Sql::exec(*c, QStringLiteral("UPDATE T_CONTADOR SET N = ? WHERE ID = ?"), {n + 1, 1});
                    tx.commit();
                }
            } catch (const std::exception &e) {
                std::lock_guard lock(m);
                errors.push_back(e.what());
            }
        });
    }
    for (auto &th : threads)
        th.join();
    EXPECT_TRUE(errors.empty()) << errors.size() << " falhas; a primeira: " << errors.front();
    // SQLite's lock taken at BEGIN serialises the read-then-write; PostgreSQL's
    // READ COMMITTED would need SELECT … FOR UPDATE for that.
    if (!isPostgreSQL()) {
        EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT N FROM T_CONTADOR")).toLongLong(), kThreads * kRounds);
    }
}

ZORV_ON_EACH_BACKEND(ConcurrentWriters);

// Session values are each connection's own and reach SQL through
// current_setting, the same text on both databases.
class SessionValues : public DbBackendTest {
protected:
    TestDatabase::Options options() const override { return {TestDatabase::Storage::File, false}; }
};

TEST_P(SessionValues, EachConnectionKeepsItsOwnAndSqlReadsThem)
{
    std::unique_ptr<Connection> outra = db().connect();
    const QString usuario = QStringLiteral("SELECT CAST(NULLIF(current_setting('zorv.usuario', true), '') AS INTEGER)");
    EXPECT_TRUE(Sql::scalar(conn(), usuario).isNull()) << "nothing set yet";

    conn().setSessionValue(QStringLiteral("zorv.usuario"), QStringLiteral("7"));
    outra->setSessionValue(QStringLiteral("Zorv.Usuario"), QStringLiteral("8")); // names in any case
    EXPECT_EQ(conn().sessionValue(QStringLiteral("zorv.usuario")), QStringLiteral("7"));
    EXPECT_EQ(outra->sessionValue(QStringLiteral("ZORV.USUARIO")), QStringLiteral("8"));
    EXPECT_EQ(Sql::scalar(conn(), usuario).toInt(), 7);
    EXPECT_EQ(Sql::scalar(*outra, usuario).toInt(), 8);

    // A name never set: NULL when missing is fine, an error when not.
    EXPECT_TRUE(Sql::scalar(conn(), QStringLiteral("SELECT current_setting('zorv.nunca', true)")).isNull());
    EXPECT_THROW(Sql::scalar(conn(), QStringLiteral("SELECT current_setting('zorv.nunca')")), EDatabase);
    EXPECT_EQ(conn().sessionValue(QStringLiteral("zorv.nunca")), QString());

    // Values go as they are; an empty one reads as no user.
    const QString texto = QStringLiteral("O'Brien; -- ação");
    conn().setSessionValue(QStringLiteral("zorv.texto"), texto);
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT current_setting(?)"), {QStringLiteral("zorv.texto")}).toString(), texto);
    conn().setSessionValue(QStringLiteral("zorv.usuario"), QString());
    EXPECT_TRUE(Sql::scalar(conn(), usuario).isNull());
    EXPECT_EQ(Sql::scalar(*outra, usuario).toInt(), 8);

    for (const char *bad : {"usuario", "zorv.x'; DROP", "zorv.", ".x"})
        EXPECT_THROW(conn().setSessionValue(QString::fromLatin1(bad), QStringLiteral("1")), EDatabase) << bad;
}

ZORV_ON_EACH_BACKEND(SessionValues);

TEST(Connection, KindDialectAndDisplayUrl)
{
    Connection c(QStringLiteral(":memory:"));
    EXPECT_EQ(c.kind(), DatabaseKind::SQLite);
    EXPECT_TRUE(c.dialect().isSQLite());
    EXPECT_EQ(c.transactionDepth(), 0);

    EXPECT_TRUE(Connection::isPostgresUrl(QStringLiteral("postgresql://u:p@h/db")));
    EXPECT_TRUE(Connection::isPostgresUrl(QStringLiteral("postgres://u:p@h/db")));
    EXPECT_FALSE(Connection::isPostgresUrl(QStringLiteral("/tmp/postgresql.db")));
}

TEST(Connection, BadPostgresUrlOptionsAreRefusedWithoutShowingThePassword)
{
    const char *cases[] = {
        "postgresql://zorv:Segredo123@127.0.0.1:1/db?schema=a;drop",
        "postgresql://zorv:Segredo123@127.0.0.1:1/db?schema=1abc",
        "postgresql://zorv:Segredo123@127.0.0.1:1/db?search_path=x",
        "postgresql://zorv:Segredo123@127.0.0.1:1/db?sslmode=a'b",
        "postgresql://zorv:Segredo123@127.0.0.1:1/",
    };
    for (const char *url : cases) {
        SCOPED_TRACE(url);
        try {
            Connection c{QString::fromLatin1(url)};
            ADD_FAILURE() << "accepted";
        } catch (const EDatabase &e) {
            EXPECT_EQ(std::string(e.what()).find("Segredo123"), std::string::npos) << e.what();
        }
    }
}

TEST(Connection, PostgresUrlWithSchemaWorksInThatSchema)
{
    if (TestDatabase::postgresServer().isEmpty())
        GTEST_SKIP() << "ZORV_TEST_PG não definida";
    TestDatabase db("postgresql", {TestDatabase::Storage::Memory, false});
    EXPECT_TRUE(db.url().contains(QStringLiteral("schema=zt_")));
    const QString password = QUrl(db.url()).password();
    ASSERT_FALSE(password.isEmpty());
    EXPECT_FALSE(db.connection().displayUrl().contains(QLatin1Char(':') + password + QLatin1Char('@')));
    auto other = db.connect();
    Sql::exec(db.connection(), QStringLiteral("CREATE TABLE T_VISTA (ID INTEGER)"));
    EXPECT_TRUE(tableExists(*other, QStringLiteral("T_VISTA")));
    EXPECT_EQ(Sql::scalar(*other, QStringLiteral("SELECT current_schema()")).toString(),
              QUrlQuery(QUrl(db.url())).queryItemValue(QStringLiteral("schema")));
}

// A tool that only reads opens the database read-only: it reads, but no
// statement can write, and a file that is not there is not created.
class ReadOnlyConnection : public DbBackendTest {
protected:
    TestDatabase::Options options() const override { return {TestDatabase::Storage::File, false}; }
};

TEST_P(ReadOnlyConnection, ReadsButNeverWrites)
{
    Sql::exec(conn(), QStringLiteral("CREATE TABLE T_SO_LEITURA (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(10))"));
    Sql::exec(conn(), QStringLiteral("INSERT INTO T_SO_LEITURA (ID, NOME) VALUES (1, 'A')"));

    Connection leitor(db().url(), Connection::Access::ReadOnly);
    EXPECT_EQ(Sql::scalar(leitor, QStringLiteral("SELECT NOME FROM T_SO_LEITURA WHERE ID = 1")).toString(), QStringLiteral("A"));
    EXPECT_THROW(Sql::exec(leitor, QStringLiteral("INSERT INTO T_SO_LEITURA (ID, NOME) VALUES (2, 'B')")), EDatabase);
    EXPECT_THROW(Sql::exec(leitor, QStringLiteral("CREATE TABLE T_NOVA (ID INTEGER)")), EDatabase);
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM T_SO_LEITURA")).toInt(), 1);
}

ZORV_ON_EACH_BACKEND(ReadOnlyConnection);

TEST(Connection, ReadOnlyRefusesAMissingFileWithoutCreatingIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nao_existe.db"));
    EXPECT_THROW(Connection(path, Connection::Access::ReadOnly), EDatabase);
    EXPECT_FALSE(QFileInfo::exists(path));
}
