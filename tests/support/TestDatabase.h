#pragma once
// A fresh database for each test.
//
// SQLite in memory by default, or in a temporary file when the test needs
// more than one connection (threads, a second process). With
// ZORV_TEST_PG=postgresql://user:password@host:port/database set, the
// "postgresql" backend gives each test its own schema in that database,
// dropped at the end. Either way the database comes migrated (every owner
// whose migrations are in the process) unless the test asks otherwise.
//
// To run a test on every backend available:
//
//     class MyTest : public zorv::DbBackendTest {};
//     TEST_P(MyTest, Something) { Sql::exec(conn(), …); }
//     ZORV_ON_EACH_BACKEND(MyTest);
//
// Connections a test opens itself (connect()) must be closed before the
// fixture ends.

#include "platform/db/Connection.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zorv {

class TestDatabase {
public:
    enum class Storage { Memory, File }; // SQLite only; PostgreSQL is always shared

    struct Options {
        Storage storage = Storage::Memory;
        bool migrate = true;
    };

    // backend: "sqlite" or "postgresql" (needs ZORV_TEST_PG).
    explicit TestDatabase(const std::string &backend = "sqlite");
    TestDatabase(const std::string &backend, Options options);
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    Connection &connection() { return *m_conn; }
    DatabaseKind kind() const { return m_conn->kind(); }
    bool isPostgreSQL() const { return kind() == DatabaseKind::PostgreSQL; }
    const std::string &backend() const { return m_backend; }

    // The URL of this very database (a file path, or a PostgreSQL URL with
    // ?schema=…); empty for an in-memory SQLite database.
    QString url() const { return m_url; }
    // Another connection to the same database, e.g. for another thread
    // (create it in that thread). Not for in-memory SQLite.
    std::unique_ptr<Connection> connect() const;

    // "sqlite" always; "postgresql" when ZORV_TEST_PG is set.
    static std::vector<std::string> backends();
    // ZORV_TEST_PG, or empty.
    static QString postgresServer();
    // Test-name suffix of a backend parameter.
    static std::string paramName(const ::testing::TestParamInfo<std::string> &info) { return info.param; }

private:
    void open(Options options);
    void close();

    std::string m_backend;
    QString m_url;
    QString m_schema;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Connection> m_admin;
    std::unique_ptr<Connection> m_conn;
};

// Base of the tests that run once per backend; the backend is the parameter.
class DbBackendTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { m_db = std::make_unique<TestDatabase>(GetParam(), options()); }
    void TearDown() override { m_db.reset(); }
    // Override to ask for a file or for no migrations.
    virtual TestDatabase::Options options() const { return {}; }

    TestDatabase &db() { return *m_db; }
    Connection &conn() { return m_db->connection(); }
    bool isPostgreSQL() const { return m_db->isPostgreSQL(); }

private:
    std::unique_ptr<TestDatabase> m_db;
};

} // namespace zorv

#define ZORV_ON_EACH_BACKEND(Suite)                                                                                     \
    INSTANTIATE_TEST_SUITE_P(Db, Suite, ::testing::ValuesIn(::zorv::TestDatabase::backends()),                          \
                             ::zorv::TestDatabase::paramName)
