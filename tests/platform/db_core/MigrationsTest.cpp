// Migrations: order, idempotence, all-or-nothing, the statement splitter.
#include "platform/db/Dialect.h"
#include "platform/db/Migrations.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace zorv;

namespace {

// Registers an owner for one test and takes it away afterwards, so no other
// test's database gets its tables.
struct ScopedOwner {
    // Kept as a copy, because the destructor needs the name after the constructor's argument has
    // gone.
    QString owner;
    // If registerOwner throws, the object was never built and its destructor does not run, so
    // nothing is unregistered that was not registered.
    ScopedOwner(const QString &o, const std::vector<Migration> &m) : owner(o) { Migrations::registerOwner(o, m); }
    // Two guards for one owner may be alive together, as in the tests that register a second list.
    // They are destroyed in reverse order, so the last one unregisters a name that has already
    // been removed.
    ~ScopedOwner() { Migrations::unregisterOwner(owner); }
};

// Filters the connection's recorded migrations down to one owner, in the order applied() lists
// them. Nothing is sorted here, so a comparison with {1, 2} also checks the order of applied().
std::vector<int> versionsOf(Connection &c, const QString &owner)
{
    // An owner with nothing recorded gives an empty vector, not an error.
    std::vector<int> out;
    for (const AppliedMigration &a : Migrations::applied(c))
        if (a.owner == owner)
            out.push_back(a.version);
    return out;
}

// Adds nothing to the base fixture. The separate type gives these tests their own suite name,
// which ZORV_ON_EACH_BACKEND needs further down.
class MigrationsTest : public DbBackendTest {};

TEST_P(MigrationsTest, AppliesInOrderOnceAndRecordsEach)
{
    // Version 2 is listed before version 1, although its index and row need the table that version
    // 1 creates, so the run succeeds only if versions are sorted first. The script of version 2
    // holds two statements and a quoted semicolon, which takes it through the splitter as well.
    ScopedOwner o(QStringLiteral("zt_cadastro"),
                  {{2, QStringLiteral("indice"), QStringLiteral("CREATE INDEX IX_ZT_ITEM ON ZT_ITEM (NOME);\n"
                                                                "INSERT INTO ZT_ITEM (ID, NOME) VALUES (1, 'a;b')")},
                   {1, QStringLiteral("tabela"), QStringLiteral("-- the first table\n"
                                                                "CREATE TABLE ZT_ITEM (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20));")}});
    // The result holds what this run applied, not all that is recorded, which is why the later
    // runs can be checked for an empty one.
    const std::vector<AppliedMigration> first = Migrations::apply(conn(), {QStringLiteral("zt_cadastro")});
    EXPECT_EQ(first, (std::vector<AppliedMigration>{{QStringLiteral("zt_cadastro"), 1, QStringLiteral("tabela")},
                                                     {QStringLiteral("zt_cadastro"), 2, QStringLiteral("indice")}}));
    // The value comes back whole, so the semicolon inside the quotes did not end the statement.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT NOME FROM ZT_ITEM")).toString(), QStringLiteral("a;b"));
    EXPECT_EQ(versionsOf(conn(), QStringLiteral("zt_cadastro")), (std::vector<int>{1, 2}));

    // A second run, and a run of everything, apply nothing.
    EXPECT_TRUE(Migrations::apply(conn(), {QStringLiteral("zt_cadastro")}).empty());
    // Without a list of owners the run covers the platform's own migrations too. They are not
    // pending either, since the fixture's database already has them.
    EXPECT_TRUE(Migrations::apply(conn()).empty());
    // Running version 2 again would have tried to insert ID 1 a second time.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZT_ITEM")).toInt(), 1);

    // A new version is applied alone.
    ScopedOwner again(QStringLiteral("zt_cadastro"),
                      {{1, QStringLiteral("tabela"), QStringLiteral("CREATE TABLE ZT_ITEM (ID INTEGER)")},
                       {2, QStringLiteral("indice"), QStringLiteral("CREATE INDEX IX_ZT_ITEM ON ZT_ITEM (NOME)")},
                       {3, QStringLiteral("coluna"), QStringLiteral("ALTER TABLE ZT_ITEM ADD COLUMN VALOR BIGINT")}});
    // The second registration replaced the list held under this owner. Versions 1 and 2 now carry
    // other texts than the ones that ran, yet neither is run again nor reported: what counts is
    // the recorded version, not the content of the script.
    EXPECT_EQ(Migrations::apply(conn()), (std::vector<AppliedMigration>{{QStringLiteral("zt_cadastro"), 3, QStringLiteral("coluna")}}));
    // PostgreSQL folds unquoted names to lower case and this search is case-sensitive, so
    // columns() has to give upper case names on both databases.
    EXPECT_TRUE(columns(conn(), QStringLiteral("ZT_ITEM")).contains(QStringLiteral("VALOR")));
}

TEST_P(MigrationsTest, FailingMigrationLeavesNothingAndNamesItself)
{
    // Version 2 fails at its third statement, after a CREATE TABLE and an INSERT that work, so
    // there is something to undo. Version 1 before it and version 3 after it show how far the
    // undoing reaches and where the run stops.
    ScopedOwner o(QStringLiteral("zt_falha"),
                  {{1, QStringLiteral("base"), QStringLiteral("CREATE TABLE ZT_BASE (ID INTEGER NOT NULL PRIMARY KEY)")},
                   {2, QStringLiteral("quebrada"), QStringLiteral("CREATE TABLE ZT_NOVA (ID INTEGER NOT NULL PRIMARY KEY);\n"
                                                                  "INSERT INTO ZT_BASE (ID) VALUES (1);\n"
                                                                  "ALTER TABLE ZT_INEXISTENTE ADD COLUMN X INTEGER")},
                   {3, QStringLiteral("depois"), QStringLiteral("CREATE TABLE ZT_DEPOIS (ID INTEGER)")}});
    try {
        // Reaching the next line means that the error was swallowed, which has to count as a
        // failure of the test.
        Migrations::apply(conn(), {QStringLiteral("zt_falha")});
        ADD_FAILURE() << "no error";
    } catch (const EDatabase &e) {
        const QString text = QString::fromUtf8(e.what());
        // The message gives the owner, the version padded to four digits and the name, so version
        // 2 reads 0002.
        EXPECT_TRUE(text.contains(QStringLiteral("zt_falha 0002 (quebrada)"))) << e.what();
        EXPECT_TRUE(text.contains(QStringLiteral("ALTER TABLE ZT_INEXISTENTE ADD COLUMN X INTEGER"))) << e.what();
        // Case is ignored because PostgreSQL reports an unquoted table name in lower case.
        EXPECT_TRUE(text.contains(QStringLiteral("zt_inexistente"), Qt::CaseInsensitive)) << e.what();
    }
    // The failure must close the transaction it happened in. One left open would also make the
    // second run below fail, as apply() refuses to start inside a transaction.
    EXPECT_EQ(conn().transactionDepth(), 0);
    // Version 1 was committed on its own before version 2 began, so its table survives the
    // rollback.
    EXPECT_TRUE(tableExists(conn(), QStringLiteral("ZT_BASE")));
    EXPECT_FALSE(tableExists(conn(), QStringLiteral("ZT_NOVA")));
    // The run ends at the first failure; version 3 is not tried even though it does not depend on
    // version 2.
    EXPECT_FALSE(tableExists(conn(), QStringLiteral("ZT_DEPOIS")));
    // The row went into a table of version 1 but was inserted by version 2, so it is undone with
    // version 2.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZT_BASE")).toInt(), 0);
    // The failed version leaves no record, which is what lets a later run take it up again.
    EXPECT_EQ(versionsOf(conn(), QStringLiteral("zt_falha")), (std::vector<int>{1}));

    // Once fixed, the run goes on from where it stopped.
    ScopedOwner fixed(QStringLiteral("zt_falha"),
                      {{1, QStringLiteral("base"), QStringLiteral("CREATE TABLE ZT_BASE (ID INTEGER NOT NULL PRIMARY KEY)")},
                       {2, QStringLiteral("quebrada"), QStringLiteral("CREATE TABLE ZT_NOVA (ID INTEGER NOT NULL PRIMARY KEY)")},
                       {3, QStringLiteral("depois"), QStringLiteral("CREATE TABLE ZT_DEPOIS (ID INTEGER)")}});
    // Versions 2 and 3 make up the two. Had ZT_NOVA survived the failure, or were version 1 run
    // again, a CREATE TABLE would fail here on an existing table.
    EXPECT_EQ(Migrations::apply(conn(), {QStringLiteral("zt_falha")}).size(), 2u);
    EXPECT_EQ(versionsOf(conn(), QStringLiteral("zt_falha")), (std::vector<int>{1, 2, 3}));
}

TEST_P(MigrationsTest, AStatementMarkedForOneDatabaseRunsOnlyThere)
{
    // A marker is a comment ahead of the statement it limits. The second one shows that the case
    // of its words, extra blanks and another comment before it do not matter. The third follows
    // the semicolon of row 3, so it belongs to row 4, and row 3 runs everywhere.
    ScopedOwner o(QStringLiteral("zt_marcas"),
                  {{1, QStringLiteral("por_banco"),
                    QStringLiteral("CREATE TABLE ZT_ORIGEM (ID INTEGER NOT NULL PRIMARY KEY, BANCO VARCHAR(20));\n"
                                   "-- only: sqlite\n"
                                   "INSERT INTO ZT_ORIGEM VALUES (1, 'sqlite');\n"
                                   "-- Written by the server only; the marker may follow other comments.\n"
                                   "--   ONLY:  PostgreSQL\n"
                                   "INSERT INTO ZT_ORIGEM VALUES (2, 'postgresql');\n"
                                   "INSERT INTO ZT_ORIGEM VALUES (3, 'ambos'); -- only: sqlite\n"
                                   "INSERT INTO ZT_ORIGEM VALUES (4, 'sqlite')")}});
    Migrations::apply(conn(), {QStringLiteral("zt_marcas")});
    QStringList bancos;
    // Reading by ID shows which inserts ran: rows 1, 3 and 4 on SQLite, rows 2 and 3 on
    // PostgreSQL.
    QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BANCO FROM ZT_ORIGEM ORDER BY ID"));
    while (q.next())
        bancos << q.value(0).toString();
    // A marker after a statement's end, on its line, marks the next statement.
    EXPECT_EQ(bancos, (isPostgreSQL() ? QStringList{QStringLiteral("postgresql"), QStringLiteral("ambos")}
                                      : QStringList{QStringLiteral("sqlite"), QStringLiteral("ambos"), QStringLiteral("sqlite")}));

    // A marker naming no known database fails its migration, which leaves nothing.
    ScopedOwner ruim(QStringLiteral("zt_marca_ruim"),
                     {{1, QStringLiteral("ruim"), QStringLiteral("CREATE TABLE ZT_RUIM (ID INTEGER);\n"
                                                                 "-- only: postgres\n"
                                                                 "INSERT INTO ZT_RUIM VALUES (1)")}});
    try {
        // The name has to be written in full: postgres is refused where postgresql is accepted.
        // Skipping the statement silently instead would hide a typing error on both databases.
        Migrations::apply(conn(), {QStringLiteral("zt_marca_ruim")});
        ADD_FAILURE() << "no error";
    } catch (const EDatabase &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("-- only: postgres"))) << e.what();
    }
    // The CREATE TABLE stands before the bad marker, so an absent table means that the earlier
    // statement was either not run or undone.
    EXPECT_FALSE(tableExists(conn(), QStringLiteral("ZT_RUIM")));
}

TEST_P(MigrationsTest, PlatformTablesComeFromTheEmbeddedFiles)
{
    const std::vector<Migration> platform = Migrations::migrationsOf(QStringLiteral("platform"));
    // An assertion that stops the test, because front() on an empty vector is undefined.
    ASSERT_FALSE(platform.empty());
    EXPECT_EQ(platform.front().version, 1);
    // Version and name are fixed here because databases already migrated have them on record.
    EXPECT_EQ(platform.front().name, QStringLiteral("audit_and_keys"));
    // No apply() is called in this test: the fixture's database comes with the platform's
    // migrations applied, and each of them must have its record.
    EXPECT_EQ(versionsOf(conn(), QStringLiteral("platform")).size(), platform.size());
    // The whole list is compared, order included, so a platform migration that adds or moves a
    // column of these tables needs a change here too.
    EXPECT_EQ(columns(conn(), QStringLiteral("ZORV_LOG_EVENT")),
              (QStringList{QStringLiteral("BDCODIGO"), QStringLiteral("BDACAO"), QStringLiteral("BDTABELA"), QStringLiteral("BDCODEMP"),
                           QStringLiteral("BDCODUSUARIO"), QStringLiteral("BDDATAHORA"), QStringLiteral("BDTEXTO")}));
    EXPECT_EQ(columns(conn(), QStringLiteral("ZORV_CHAVES")),
              (QStringList{QStringLiteral("BDCODEMP"), QStringLiteral("BDTIPO"), QStringLiteral("BDULTIMA")}));
    EXPECT_EQ(columns(conn(), QStringLiteral("ZORV_SCHEMA_VERSION")),
              (QStringList{QStringLiteral("BDOWNER"), QStringLiteral("BDVERSAO"), QStringLiteral("BDNOME"), QStringLiteral("BDAPLICADO")}));
}

TEST_P(MigrationsTest, RefusesToRunInsideATransaction)
{
    // The guard is never committed, so whatever was done under it is rolled back when the test
    // ends.
    Transaction tx(conn());
    // The refusal does not depend on there being work to do, as nothing is pending here. Inside a
    // caller's transaction a migration could not be committed or undone on its own.
    EXPECT_THROW(Migrations::apply(conn()), EDatabase);
}

ZORV_ON_EACH_BACKEND(MigrationsTest);

TEST(Migrations, OwnersApplyPlatformFirstThenModuleThenSubsystemsThenOthers)
{
    const QStringList &order = Migrations::ownerOrder();
    // Stops the test if the list is too short, since last() needs an element.
    ASSERT_GE(order.size(), 13);
    // Only the two ends of the order are fixed by this test; the owners between entries and
    // integration are not compared.
    EXPECT_EQ(order.mid(0, 3), (QStringList{QStringLiteral("platform"), QStringLiteral("module"), QStringLiteral("entries")}));
    EXPECT_EQ(order.last(), QStringLiteral("integration"));

    // Registered in the order b, a and expected below as a, b: owners that are not in ownerOrder()
    // come last, sorted by name. An owner with no migrations is still listed.
    ScopedOwner b(QStringLiteral("zt_b"), {});
    ScopedOwner a(QStringLiteral("zt_a"), {});
    const QStringList owners = Migrations::owners();
    // Stops here on an empty list, on which first() would be undefined.
    ASSERT_TRUE(owners.contains(QStringLiteral("platform")));
    EXPECT_EQ(owners.first(), QStringLiteral("platform"));
    EXPECT_EQ(owners.mid(owners.size() - 2), (QStringList{QStringLiteral("zt_a"), QStringLiteral("zt_b")}));
}

TEST(Migrations, BadRegistrationsAreRefused)
{
    // Owner names may not have upper case letters.
    EXPECT_THROW(Migrations::registerOwner(QStringLiteral("Zt_Maiuscula"), {}), EDatabase);
    // Versions start at 1. No guard is needed for zt_x, as a refused registration must leave
    // nothing behind.
    EXPECT_THROW(Migrations::registerOwner(QStringLiteral("zt_x"), {{0, QStringLiteral("zero"), QString()}}), EDatabase);
    // This name has both a space and a letter outside ASCII, so the case does not tell which of
    // the two is refused.
    EXPECT_THROW(Migrations::registerOwner(QStringLiteral("zt_x"), {{1, QStringLiteral("com espaço"), QString()}}), EDatabase);
    // A version given twice passes registration and is found only when the list is asked for, so
    // the guard is built normally and the error is expected from migrationsOf().
    ScopedOwner dup(QStringLiteral("zt_dup"), {{1, QStringLiteral("um"), QString()}, {1, QStringLiteral("outro"), QString()}});
    try {
        Migrations::migrationsOf(QStringLiteral("zt_dup"));
        ADD_FAILURE() << "no error";
    } catch (const EDatabase &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("0001"))) << e.what();
    }
}

TEST(Migrations, ScriptsSplitOnSemicolonsOutsideQuotesAndComments)
{
    // One script with the statements expected from it, in order; an empty list means that nothing
    // is to be run.
    struct Case {
        const char *script;
        QStringList statements;
    };
    // Pieces are trimmed and lose their semicolon. Comments before a statement stay with it, which
    // is how an only marker reaches its statement, while pieces that are empty or hold nothing but
    // comments are dropped. A doubled quote, as in 'it''s; ok', does not end the text. The last
    // row has TRIGGER merely as the start of a table name, so it must still split at the first
    // semicolon.
    const Case cases[] = {
        {"A; B;", {QStringLiteral("A"), QStringLiteral("B")}},
        {"INSERT INTO T VALUES ('x;y', 'it''s; ok'); B", {QStringLiteral("INSERT INTO T VALUES ('x;y', 'it''s; ok')"), QStringLiteral("B")}},
        {"CREATE TABLE \"A;B\" (X INTEGER)", {QStringLiteral("CREATE TABLE \"A;B\" (X INTEGER)")}},
        {"-- note; not a break\nA;\n-- trailing comment; only\n", {QStringLiteral("-- note; not a break\nA")}},
        {"/* one; two */ A ; ; \n ;", {QStringLiteral("/* one; two */ A")}},
        {"", {}},
        {"A -- no newline at the end", {QStringLiteral("A -- no newline at the end")}},
        // A trigger's body keeps its statements; it ends at its END.
        {"-- only: sqlite\nCREATE TRIGGER G AFTER INSERT ON T BEGIN INSERT INTO U VALUES (1); DELETE FROM V; END; B",
         {QStringLiteral("-- only: sqlite\nCREATE TRIGGER G AFTER INSERT ON T BEGIN INSERT INTO U VALUES (1); DELETE FROM V; END"),
          QStringLiteral("B")}},
        {"CREATE TABLE TRIGGER_LOG (X INTEGER); A", {QStringLiteral("CREATE TABLE TRIGGER_LOG (X INTEGER)"), QStringLiteral("A")}},
    };
    for (const Case &k : cases) {
        // Adds the script to a failure's message, as all rows share one expectation.
        SCOPED_TRACE(k.script);
        EXPECT_EQ(Migrations::splitStatements(QString::fromUtf8(k.script)), k.statements);
    }
}

} // namespace
