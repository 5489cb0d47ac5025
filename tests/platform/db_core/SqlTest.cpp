// Statement helpers: binding, error texts without values, the prepared cache.
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace zorv;

namespace {

// Gives each test a fresh T_ITEM on the backend under test. The constraints are used by the tests:
// a second row with the same ID fails, and VALOR may be NULL.
class SqlTest : public DbBackendTest {
protected:
    void SetUp() override
    {
        // The base goes first, because the next line already needs the connection.
        DbBackendTest::SetUp();
        Sql::exec(conn(), QStringLiteral("CREATE TABLE T_ITEM (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40) NOT NULL, VALOR BIGINT)"));
    }
    // Counts through the same connection, so rows of a transaction still open on it are included.
    int count() { return Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM T_ITEM")).toInt(); }
};

TEST_P(SqlTest, PositionalAndNamedValuesAreBound)
{
    // A value that would break a pasted statement goes in as it is.
    const QString tricky = QStringLiteral("O'Brien; DROP TABLE T_ITEM --");
    // The third value does not fit in 32 bits, so it also checks that integers are bound at full
    // width. The result of exec() is the number of rows affected.
    EXPECT_EQ(Sql::exec(conn(), QStringLiteral("INSERT INTO T_ITEM (ID, NOME, VALOR) VALUES (?, ?, ?)"), {1, tricky, 123456789012LL}), 1);
    // A key may be given with or without its colon, and an invalid QVariant is stored as NULL.
    EXPECT_EQ(Sql::exec(conn(), QStringLiteral("INSERT INTO T_ITEM (ID, NOME, VALOR) VALUES (:id, :nome, :valor)"),
                        QVariantMap{{QStringLiteral("id"), 2}, {QStringLiteral(":nome"), QStringLiteral("b")}, {QStringLiteral("valor"), QVariant()}}),
              1);

    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT NOME FROM T_ITEM WHERE ID = ?"), {1}).toString(), tricky);
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT VALOR FROM T_ITEM WHERE NOME = :n AND ID = :i"),
                          QVariantMap{{QStringLiteral("n"), tricky}, {QStringLiteral("i"), 1}})
                  .toLongLong(),
              123456789012LL);
    EXPECT_TRUE(Sql::scalar(conn(), QStringLiteral("SELECT VALOR FROM T_ITEM WHERE ID = 2")).isNull());
    // No row gives an invalid QVariant. An invalid one also answers true to isNull(), so a caller
    // who must tell a missing row from a stored NULL has to ask isValid().
    EXPECT_FALSE(Sql::scalar(conn(), QStringLiteral("SELECT VALOR FROM T_ITEM WHERE ID = ?"), {99}).isValid());
    // A time inside quotes is not a named placeholder.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM T_ITEM WHERE NOME <> '12:30' AND ID = :i"),
                          QVariantMap{{QStringLiteral("i"), 1}})
                  .toInt(),
              1);

    QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT ID FROM T_ITEM WHERE ID >= ? ORDER BY ID"), {1});
    QList<int> ids;
    while (q.next())
        ids << q.value(QStringLiteral("ID")).toInt();
    EXPECT_EQ(ids, (QList<int>{1, 2}));
    // Both rows have an ID above 0, so two are changed.
    EXPECT_EQ(Sql::exec(conn(), QStringLiteral("UPDATE T_ITEM SET VALOR = ? WHERE ID > ?"), {5, 0}), 2);
}

// Names of placeholders keep their case through every helper: a value given
// under the name as written reaches its placeholder, whatever the case.
TEST_P(SqlTest, MixedCaseNamedPlaceholdersKeepTheirCase)
{
    const QString insert = QStringLiteral("INSERT INTO T_ITEM (ID, NOME, VALOR) VALUES (:BDCodEmp, :bdNomeEmp, :BDValor)");
    // The names come without their colon, in the order of the statement.
    EXPECT_EQ(Sql::namedPlaceholders(insert), (QStringList{QStringLiteral("BDCodEmp"), QStringLiteral("bdNomeEmp"),
                                                           QStringLiteral("BDValor")}));
    EXPECT_EQ(Sql::exec(conn(), insert,
                        QVariantMap{{QStringLiteral("BDCodEmp"), 1}, {QStringLiteral(":bdNomeEmp"), QStringLiteral("Um")},
                                    {QStringLiteral("BDValor"), 10}}),
              1);
    // The same insert now goes through the two other routes, a Statement of its own and the
    // connection's cached one, as each must keep the case of the names.
    Sql::Statement st(conn(), insert);
    st.exec(QVariantMap{{QStringLiteral("BDCodEmp"), 2}, {QStringLiteral("bdNomeEmp"), QStringLiteral("Dois")},
                        {QStringLiteral("BDValor"), 20}});
    Sql::prepared(conn(), insert)
        .exec(QVariantMap{{QStringLiteral("BDCodEmp"), 3}, {QStringLiteral("bdNomeEmp"), QStringLiteral("Três")},
                          {QStringLiteral("BDValor"), 30}});

    // A name used twice takes its one value in both places.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM T_ITEM WHERE ID = :IdItem OR VALOR = :IdItem * 10"),
                          QVariantMap{{QStringLiteral("IdItem"), 1}})
                  .toInt(),
              1);
    // Two names that differ only in case are two placeholders.
    const QString select = QStringLiteral("SELECT NOME FROM T_ITEM WHERE ID = :BDCodEmp AND VALOR = :bdcodemp");
    // Row 2 has VALOR 20, so it is found only if 2 reaches the first placeholder and 20 the
    // second.
    EXPECT_EQ(Sql::scalar(conn(), select, QVariantMap{{QStringLiteral("BDCodEmp"), 2}, {QStringLiteral("bdcodemp"), 20}}).toString(),
              QStringLiteral("Dois"));
    // With 2 for both there is no match, as no row has VALOR 2.
    EXPECT_FALSE(Sql::scalar(conn(), select, QVariantMap{{QStringLiteral("BDCodEmp"), 2}, {QStringLiteral("bdcodemp"), 2}}).isValid());
    QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT ID, NOME FROM T_ITEM WHERE VALOR >= :ValorMin ORDER BY ID"),
                             QVariantMap{{QStringLiteral("ValorMin"), 20}});
    QStringList nomes;
    while (q.next())
        nomes << q.value(1).toString();
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("Dois"), QStringLiteral("Três")}));
    Sql::Statement byName(conn(), select);
    // The pairs are written in the opposite order to the statement; values go by name, not by
    // position.
    byName.exec(QVariantMap{{QStringLiteral("bdcodemp"), 30}, {QStringLiteral("BDCodEmp"), 3}});
    ASSERT_TRUE(byName.next());
    EXPECT_EQ(byName.value(0).toString(), QStringLiteral("Três"));
    // Ends the read before the UPDATE below, since a SELECT left open stays active on the
    // connection.
    byName.finish();

    // A name given in another case than written is no value for it.
    EXPECT_THROW(Sql::exec(conn(), QStringLiteral("UPDATE T_ITEM SET VALOR = 0 WHERE ID = :BDCodEmp"),
                           QVariantMap{{QStringLiteral("BDCODEMP"), 1}}),
                 EDatabase);
}

TEST_P(SqlTest, MismatchedValuesAreRefusedBeforeRunning)
{
    const QString insert = QStringLiteral("INSERT INTO T_ITEM (ID, NOME) VALUES (?, ?)");
    const QString named = QStringLiteral("INSERT INTO T_ITEM (ID, NOME) VALUES (:id, :nome)");
    // Too few and too many values are both refused. The first would otherwise leave a placeholder
    // unbound, the second would hide a mistake in the list.
    EXPECT_THROW(Sql::exec(conn(), insert, {1}), EDatabase);
    EXPECT_THROW(Sql::exec(conn(), insert, {1, QStringLiteral("a"), 3}), EDatabase);
    EXPECT_THROW(Sql::exec(conn(), named, QVariantMap{{QStringLiteral("id"), 1}}), EDatabase);
    // The misspelled nomee is extra, as both real names have values, and it is refused all the
    // same.
    EXPECT_THROW(Sql::exec(conn(), named, QVariantMap{{QStringLiteral("id"), 1}, {QStringLiteral("nome"), 1}, {QStringLiteral("nomee"), 1}}),
                 EDatabase);
    // A list does not fit a statement with named placeholders, even when the count is right.
    EXPECT_THROW(Sql::exec(conn(), named, {1, QStringLiteral("a")}), EDatabase);
    // None of the refused calls reached the table.
    EXPECT_EQ(count(), 0);

    // Of the candidates only :a and :e count. The others are in quotes, in a comment or part of
    // the cast x::text, and the second :a is the same name again.
    EXPECT_EQ(Sql::namedPlaceholders(QStringLiteral("SELECT :a, ':b', x::text, \":c\" /* :d */, :a, :e -- :f\n")),
              (QStringList{QStringLiteral("a"), QStringLiteral("e")}));
    // The two bare question marks count; those in quotes and comments do not.
    EXPECT_EQ(Sql::positionalPlaceholders(QStringLiteral("SELECT ?, '?', \"?\" -- ?\n, ? /* ? */")), 2);
}

// The text of a failure names the statement and the database's reason, and
// never the values: PostgreSQL quotes them back in its messages.
TEST_P(SqlTest, ErrorTextHasStatementAndReasonButNoValues)
{
    // The apostrophe makes an escaped copy of the value differ from the original. The check below
    // therefore looks for the fragment Ultra, which either form would contain.
    const QString secret = QStringLiteral("Senha-Ultra'Secreta-42");
    Sql::exec(conn(), QStringLiteral("INSERT INTO T_ITEM (ID, NOME) VALUES (?, ?)"), {7, secret});
    // With this index a second row holding the same text fails, and both that text and the index
    // name may turn up in the database's message.
    Sql::exec(conn(), QStringLiteral("CREATE UNIQUE INDEX UX_T_ITEM_NOME ON T_ITEM (NOME)"));

    // Each case has one expected reason per backend, since the two databases word their errors
    // differently.
    struct Case {
        const char *name;
        QString sql;
        QVariantList values;
        QString reasonSqlite;
        QString reasonPostgres;
    };
    // ID 8 is new, so the first case clashes on NOME alone. The second one filters on the stored
    // text so that it hits row 7: SQLite checks the type when it writes a row, and an UPDATE
    // matching none would succeed.
    const std::vector<Case> cases{
        {"duplicate key", QStringLiteral("INSERT INTO T_ITEM (ID, NOME) VALUES (?, ?)"), {8, secret}, QStringLiteral("UNIQUE"),
         QStringLiteral("ux_t_item_nome")},
        {"text in a number column", QStringLiteral("UPDATE T_ITEM SET ID = ? WHERE NOME = ?"), {secret, secret},
         QStringLiteral("datatype mismatch"), QStringLiteral("integer")},
        {"unknown table", QStringLiteral("SELECT * FROM T_NAO_EXISTE WHERE NOME = ?"), {secret}, QStringLiteral("T_NAO_EXISTE"),
         QStringLiteral("t_nao_existe")},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        try {
            Sql::exec(conn(), k.sql, k.values);
            ADD_FAILURE() << "no error";
        } catch (const EDatabase &e) {
            const QString text = QString::fromUtf8(e.what());
            EXPECT_TRUE(text.contains(k.sql)) << e.what();
            // Case is ignored because PostgreSQL gives unquoted names in lower case.
            EXPECT_TRUE(text.contains(isPostgreSQL() ? k.reasonPostgres : k.reasonSqlite, Qt::CaseInsensitive)) << e.what();
            EXPECT_FALSE(text.contains(QStringLiteral("Ultra"))) << e.what();
        }
    }
    // A syntax error carries the statement too.
    try {
        Sql::exec(conn(), QStringLiteral("SELEC NOME FROM T_ITEM"));
        ADD_FAILURE() << "no error";
    } catch (const EDatabase &e) {
        // The label before the statement is part of the expected text.
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("Comando: SELEC NOME FROM T_ITEM"))) << e.what();
    }
}

TEST_P(SqlTest, PreparedStatementIsKeptAndReusedForBulkInserts)
{
    const QString insert = QStringLiteral("INSERT INTO T_ITEM (ID, NOME, VALOR) VALUES (?, ?, ?)");
    // The reference is used until the end of the test, so the cache must not move or drop the
    // statement when another is added.
    Sql::Statement &first = Sql::prepared(conn(), insert);
    {
        // One transaction around all the inserts saves a commit for each row.
        Transaction tx(conn());
        for (int i = 1; i <= 2000; ++i) {
            Sql::Statement &s = Sql::prepared(conn(), insert);
            // The same address means that the statement was found in the cache and not prepared
            // anew.
            ASSERT_EQ(&s, &first);
            s.exec({i, QStringLiteral("n%1").arg(i), qint64(i) * 10});
        }
        tx.commit();
    }
    EXPECT_EQ(count(), 2000);
    // The numbers 1 to 2000 add up to 2001000, and each VALOR is ten times its ID.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT SUM(VALOR) FROM T_ITEM")).toLongLong(), 20010000LL);

    // A kept SELECT reads its rows, and runs again with new values.
    Sql::Statement &sel = Sql::prepared(conn(), QStringLiteral("SELECT NOME FROM T_ITEM WHERE ID = :id"));
    for (int id : {5, 1999}) {
        sel.exec(QVariantMap{{QStringLiteral("id"), id}});
        ASSERT_TRUE(sel.next());
        EXPECT_EQ(sel.value(0).toString(), QStringLiteral("n%1").arg(id));
        // ID is the primary key, so there is one row at most. Reading past it also ends the result
        // before the next run.
        EXPECT_FALSE(sel.next());
    }
    // The kept statement checks its values as the direct calls do: a list is refused where a name
    // is expected.
    EXPECT_THROW(sel.exec({1}), EDatabase);

    // A failed run reports the statement, and the statement stays usable.
    try {
        // ID 1 exists since the loop. The transaction is over by now, which matters on PostgreSQL,
        // where a failure inside one would make it refuse the next insert.
        first.exec({1, QStringLiteral("dup"), 0});
        ADD_FAILURE() << "no error";
    } catch (const EDatabase &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(insert)) << e.what();
    }
    first.exec({3000, QStringLiteral("ok"), 0});
    // The 2000 rows of the loop and row 3000; the failed insert added none.
    EXPECT_EQ(count(), 2001);
}

ZORV_ON_EACH_BACKEND(SqlTest);

} // namespace
