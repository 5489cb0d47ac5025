// The transaction guard: rollback unless committed, nesting, failed statements.
#include "platform/db/Sql.h"
#include "platform/db/TDAOFactory.h"
#include "platform/db/Transaction.h"
#include "tests/support/TestDatabase.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace zorv;

namespace {

class TransactionTest : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        Sql::exec(conn(), QStringLiteral("CREATE TABLE T_ITEM (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40))"));
    }
    void insert(int id) { Sql::exec(conn(), QStringLiteral("INSERT INTO T_ITEM (ID, NOME) VALUES (?, ?)"), {id, QStringLiteral("x")}); }
    int count() { return Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM T_ITEM")).toInt(); }
};

TEST_P(TransactionTest, CommitKeepsAndAnExceptionRollsBack)
{
    {
        Transaction tx(conn());
        insert(1);
        tx.commit();
    }
    EXPECT_EQ(count(), 1);

    EXPECT_THROW(
        {
            Transaction tx(conn());
            insert(2);
            insert(3);
            throw std::runtime_error("falha no meio do processo");
        },
        std::runtime_error);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(conn().transactionDepth(), 0);

    // The connection is usable again, in and out of a guard.
    Transaction tx(conn());
    insert(4);
    tx.commit();
    EXPECT_EQ(count(), 2);
}

TEST_P(TransactionTest, InnerGuardsJoinAndOnlyTheOutermostCommits)
{
    {
        Transaction outer(conn());
        EXPECT_TRUE(outer.isOutermost());
        {
            Transaction inner(conn());
            EXPECT_FALSE(inner.isOutermost());
            EXPECT_EQ(conn().transactionDepth(), 2);
            insert(1);
            inner.commit();
        }
        insert(2);
        // The outer guard leaves without commit: the inner commit was not final.
    }
    EXPECT_EQ(count(), 0);

    {
        Transaction outer(conn());
        {
            Transaction inner(conn());
            insert(1);
            inner.commit();
        }
        insert(2);
        outer.commit();
    }
    EXPECT_EQ(count(), 2);
}

TEST_P(TransactionTest, InnerRollbackDoomsTheWholeTransaction)
{
    struct Case {
        const char *name;
        std::function<void(Connection &)> inner;
    };
    const std::vector<Case> cases{
        {"inner guard leaves without commit",
         [this](Connection &c) {
             Transaction inner(c);
             insert(10);
         }},
        {"inner guard rolls back explicitly",
         [this](Connection &c) {
             Transaction inner(c);
             insert(10);
             inner.rollback();
         }},
        {"inner exception caught by the caller",
         [this](Connection &c) {
             try {
                 Transaction inner(c);
                 insert(10);
                 throw std::runtime_error("x");
             } catch (const std::runtime_error &) {
             }
         }},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        {
            Transaction outer(conn());
            insert(1);
            k.inner(conn());
            insert(2); // the work goes on, but cannot be committed
            EXPECT_THROW(outer.commit(), EDatabase);
        }
        EXPECT_EQ(count(), 0);
        EXPECT_EQ(conn().transactionDepth(), 0);
    }

    // A later inner commit of a doomed transaction throws at once.
    Transaction outer(conn());
    {
        Transaction first(conn());
    }
    Transaction second(conn());
    EXPECT_THROW(second.commit(), EDatabase);
}

// A failed statement inside a guard dooms it on both databases; PostgreSQL
// would refuse any further statement, SQLite is held to the same rule.
TEST_P(TransactionTest, FailedStatementDoomsTheTransaction)
{
    {
        Transaction tx(conn());
        insert(1);
        EXPECT_THROW(insert(1), EDatabase); // duplicate key, caught and ignored
        EXPECT_THROW(tx.commit(), EDatabase);
    }
    EXPECT_EQ(count(), 0);

    // A failed statement outside any guard has no lasting effect.
    insert(1);
    EXPECT_THROW(insert(1), EDatabase);
    Transaction tx(conn());
    insert(2);
    tx.commit();
    EXPECT_EQ(count(), 2);
}

// A manager's select that fails — refused outright, or failing while its
// rows are read — dooms the transaction it runs in on both databases.
TEST_P(TransactionTest, FailedSelectOfAManagerDoomsTheTransaction)
{
    const std::vector<std::pair<const char *, QString>> cases{
        {"refused statement", QStringLiteral("SELECT * FROM T_NAO_EXISTE")},
        {"failure while reading", QStringLiteral("SELECT current_setting('zorv.nao_definido') AS X")},
    };
    for (const auto &[what, select] : cases) {
        SCOPED_TRACE(what);
        TDAOFactory consulta(nullptr, QString(), QStringLiteral("tbConsulta"), QString());
        consulta.SetConnection(&conn());
        {
            Transaction tx(conn());
            insert(1);
            EXPECT_THROW(consulta.CommandText(select), EDatabase);
            EXPECT_THROW(tx.commit(), EDatabase);
        }
        EXPECT_EQ(count(), 0);
        EXPECT_EQ(conn().transactionDepth(), 0);
    }
}

TEST_P(TransactionTest, CommitTwiceIsAnError)
{
    Transaction tx(conn());
    insert(1);
    tx.commit();
    EXPECT_FALSE(tx.isActive());
    EXPECT_THROW(tx.commit(), EDatabase);
    EXPECT_EQ(count(), 1);
}

// PostgreSQL turns the COMMIT of an aborted transaction into a silent
// rollback; the guard must notice a failure it was not told about.
TEST_P(TransactionTest, PostgresAbortBehindTheGuardsBackIsNoticed)
{
    if (!isPostgreSQL())
        GTEST_SKIP() << "só no PostgreSQL";
    Transaction tx(conn());
    insert(1);
    QSqlQuery raw(conn().db());
    EXPECT_FALSE(raw.exec(QStringLiteral("SELECT * FROM T_NAO_EXISTE")));
    EXPECT_THROW(tx.commit(), EDatabase);
    EXPECT_EQ(count(), 0);
}

ZORV_ON_EACH_BACKEND(TransactionTest);

} // namespace
