// The dialect: the same results on SQLite and PostgreSQL from one call.
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "tests/support/TestDatabase.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

#include <algorithm>

using namespace zorv;

namespace {

// Checks that one set of Dialect calls gives the same results on both databases, though the SQL
// behind them may differ. The parameterized tests create two tables through the fixture, run the
// composed statements on conn() and read the values back through the Dialect conversions. The
// plain tests need no connection: they build a Dialect from a DatabaseKind and compare text, so
// both variants are checked in a single run. Expressions that depend on the database come from an
// instance, while upserts, returning clauses and value conversions are static and shared.
class DialectTest : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        Sql::exec(conn(), QStringLiteral("CREATE TABLE T_SALDO (EMP INTEGER NOT NULL, CONTA VARCHAR(20) NOT NULL, "
                                         "NOME VARCHAR(40), VALOR BIGINT NOT NULL, PRIMARY KEY (EMP, CONTA))"));
        // ID is the only required column, which lets the tests insert rows with just the fields
        // they need. The order of the columns matters too, as a later test compares it.
        Sql::exec(conn(), QStringLiteral("CREATE TABLE T_DOC (ID INTEGER NOT NULL PRIMARY KEY, EMISSAO DATE, MOMENTO TIMESTAMP, "
                                         "ATIVO VARCHAR(5), GRUPO VARCHAR(10))"));
    }
    // Taken from the connection, so that the expressions match the database the test is currently
    // running on.
    Dialect d() { return conn().dialect(); }
};

TEST_P(DialectTest, UpsertReplacesOrAccumulatesAndReturns)
{
    const QString replace = Dialect::upsert(QStringLiteral("T_SALDO"), {QStringLiteral("EMP"), QStringLiteral("CONTA"), QStringLiteral("NOME"), QStringLiteral("VALOR")},
                                            {QStringLiteral("EMP"), QStringLiteral("CONTA")});
    // The key columns are left out of the SET list, since they are what found the row. In it,
    // excluded stands for the row that the insert proposed.
    EXPECT_EQ(replace, QStringLiteral("INSERT INTO T_SALDO (EMP, CONTA, NOME, VALOR) VALUES (?, ?, ?, ?) ON CONFLICT (EMP, CONTA) "
                                      "DO UPDATE SET NOME = excluded.NOME, VALOR = excluded.VALOR"));
    Sql::exec(conn(), replace, {1, QStringLiteral("1.1"), QStringLiteral("Caixa"), 100});
    // Same EMP and CONTA as the line above, so this overwrites name and value; the next call
    // differs in EMP and becomes a row of its own.
    Sql::exec(conn(), replace, {1, QStringLiteral("1.1"), QStringLiteral("Caixa geral"), 250});
    Sql::exec(conn(), replace, {2, QStringLiteral("1.1"), QStringLiteral("Outra"), 7});

    UpsertSpec add;
    add.table = QStringLiteral("T_SALDO");
    // NOME is not listed, so accumulating leaves the stored name alone, and a row created this way
    // has a null name.
    add.columns = {QStringLiteral("EMP"), QStringLiteral("CONTA"), QStringLiteral("VALOR")};
    add.keys = {QStringLiteral("EMP"), QStringLiteral("CONTA")};
    add.accumulate = {QStringLiteral("VALOR")};
    add.returning = {QStringLiteral("VALOR")};
    Sql::Statement &s = Sql::prepared(conn(), Dialect::upsert(add));
    QList<qint64> returned;
    // The stored value is 250 after the replacement: 250 - 50 gives 200, then 200 + 20 gives 220.
    // What comes back is the new total, not the amount added.
    for (int v : {-50, 20}) {
        s.exec({1, QStringLiteral("1.1"), v});
        ASSERT_TRUE(s.next());
        returned << s.value(0).toLongLong();
    }
    // Ends the pending result of the RETURNING clause before the connection goes on to other work;
    // SQLite keeps a statement active until it is stepped to its end or reset.
    s.finish();
    EXPECT_EQ(returned, (QList<qint64>{200, 220}));
    s.exec({1, QStringLiteral("2.1"), 9}); // a new row takes the inserted value
    s.finish();

    QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT EMP, CONTA, NOME, VALOR FROM T_SALDO ORDER BY EMP, CONTA"));
    QStringList rows;
    while (q.next())
        rows << QStringLiteral("%1|%2|%3|%4").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString());
    // The first row kept "Caixa geral" through both accumulations. The null name of the new row
    // prints as nothing between the bars.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("1|1.1|Caixa geral|220"), QStringLiteral("1|2.1||9"), QStringLiteral("2|1.1|Outra|7")}));

    // Only keys: a repeated row is left alone.
    const QString keysOnly = Dialect::upsert(QStringLiteral("T_DOC"), {QStringLiteral("ID")}, {QStringLiteral("ID")});
    // With no column beyond the keys there is nothing to set, so the conflict is swallowed;
    // otherwise the second insert would fail on the primary key.
    EXPECT_TRUE(keysOnly.endsWith(QStringLiteral("DO NOTHING")));
    Sql::exec(conn(), keysOnly, {1});
    Sql::exec(conn(), keysOnly, {1});
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM T_DOC")).toInt(), 1);

    // RETURNING on a plain insert (SQLite has it since 3.35).
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("INSERT INTO T_DOC (ID, GRUPO) VALUES (?, ?)") + Dialect::returning({QStringLiteral("ID")}),
                          {41, QStringLiteral("x")})
                  .toInt(),
              41);
}

TEST_P(DialectTest, StringAggregationDatePartsCastsAndLimits)
{
    struct Doc {
        int id;
        QDate emissao;
        const char *grupo;
    };
    // Document 4 has no date: it must still count in the aggregation but stay out of the date
    // tests. The other dates include the last and the first day of a year, where a shifted day
    // would also change the year.
    const Doc docs[] = {{1, QDate(2024, 3, 9), "A"}, {2, QDate(2023, 12, 31), "A"}, {3, QDate(2024, 1, 1), "B"}, {4, QDate(), "A"}};
    for (const Doc &doc : docs)
        Sql::exec(conn(), QStringLiteral("INSERT INTO T_DOC (ID, EMISSAO, GRUPO) VALUES (?, ?, ?)"),
                  {doc.id, Dialect::dateValue(doc.emissao), QString::fromLatin1(doc.grupo)});

    // String aggregation, of texts and of numbers.
    QSqlQuery agg = Sql::query(conn(), QStringLiteral("SELECT GRUPO, %1 FROM T_DOC GROUP BY GRUPO ORDER BY GRUPO")
                                           .arg(d().stringAgg(QStringLiteral("ID"), QStringLiteral("; "))));
    // Neither database promises an order inside the aggregate, so the parts are sorted before
    // comparing. The sort is textual, which is enough for ids of one digit.
    QStringList groups;
    while (agg.next()) {
        QStringList parts = agg.value(1).toString().split(QStringLiteral("; "));
        parts.sort();
        groups << agg.value(0).toString() + QLatin1Char('=') + parts.join(QLatin1Char(','));
    }
    EXPECT_EQ(groups, (QStringList{QStringLiteral("A=1,2,4"), QStringLiteral("B=3")}));

    // Date parts of a column and of a bound date.
    QSqlQuery parts = Sql::query(conn(), QStringLiteral("SELECT %1, %2, %3, %4 FROM T_DOC WHERE EMISSAO IS NOT NULL ORDER BY ID")
                                             .arg(d().year(QStringLiteral("EMISSAO")), d().month(QStringLiteral("T_DOC.EMISSAO")),
                                                  d().day(QStringLiteral("EMISSAO")), d().yearMonth(QStringLiteral("EMISSAO"))));
    // The parts are read as integers, so March is 3 and not 03. The combined form is year times
    // 100 plus month: 2024 and 3 give 202403.
    QStringList got;
    while (parts.next())
        got << QStringLiteral("%1-%2-%3 %4").arg(parts.value(0).toInt()).arg(parts.value(1).toInt()).arg(parts.value(2).toInt()).arg(parts.value(3).toInt());
    EXPECT_EQ(got, (QStringList{QStringLiteral("2024-3-9 202403"), QStringLiteral("2023-12-31 202312"), QStringLiteral("2024-1-1 202401")}));
    // A single value is bound, so the expression may contain its argument only once; a form that
    // repeated the placeholder would need a second value. There is also no column here to lend the
    // placeholder its type.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT %1").arg(d().yearMonth(QStringLiteral("?"))), {Dialect::dateValue(QDate(2025, 7, 4))}).toInt(), 202507);
    // Documents 1 and 3 match. The null date of document 4 gives a null year, which equals
    // nothing.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM T_DOC WHERE %1 = ?").arg(d().year(QStringLiteral("EMISSAO"))), {2024}).toInt(), 2);

    // Casts of placeholders, and dates that stay dates.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT %1 + 1").arg(d().cast(QStringLiteral("?"), SqlType::Integer)), {QStringLiteral("41")}).toInt(), 42);
    // SQLite has no date storage class of its own, so the value may come back as text; toDate
    // brings either form to the same QDate.
    EXPECT_EQ(Dialect::toDate(Sql::scalar(conn(), QStringLiteral("SELECT %1").arg(d().cast(QStringLiteral("?"), SqlType::Date)),
                                          {QStringLiteral("2024-02-29")})),
              QDate(2024, 2, 29));
    // These compare values within one row and are not aggregates: 1 against 5 gives 5 here, and 3
    // against 5 gives 3 below.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT %1 FROM T_DOC WHERE ID = 1").arg(d().greatest(QStringLiteral("ID"), QStringLiteral("?"))), {5}).toInt(), 5);
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT %1 FROM T_DOC WHERE ID = 3").arg(d().least(QStringLiteral("ID"), QStringLiteral("?"))), {5}).toInt(), 3);

    // First / skip.
    struct Page {
        // A negative first means no upper bound, while zero really asks for no rows; the two must
        // not be confused.
        int first, skip;
        QList<int> ids;
    };
    // Over the ids 1 to 4, first 2 skip 1 gives 2 and 3, and -1 with skip 2 gives the rest, 3 and
    // 4. Asking for 10 after skipping 3 simply returns the one row left.
    const Page pages[] = {{2, 0, {1, 2}}, {2, 1, {2, 3}}, {-1, 2, {3, 4}}, {0, 0, {}}, {10, 3, {4}}};
    for (const Page &p : pages) {
        SCOPED_TRACE(QStringLiteral("first %1 skip %2").arg(p.first).arg(p.skip).toStdString());
        // The limit comes after ORDER BY; without a fixed order the pages would not be defined.
        QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT ID FROM T_DOC ORDER BY ID") + d().limit(p.first, p.skip));
        QList<int> ids;
        while (q.next())
            ids << q.value(0).toInt();
        EXPECT_EQ(ids, p.ids);
    }

    // Case-insensitive search.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM T_DOC WHERE ") + Dialect::likeIgnoringCase(QStringLiteral("GRUPO")), {QStringLiteral("a%")}).toInt(), 3);
}

TEST_P(DialectTest, ValuesRoundTrip)
{
    // Whole seconds, so the equality below does not depend on how finely a database stores
    // fractions.
    const QDateTime moment(QDate(2024, 5, 17), QTime(14, 5, 9));
    Sql::exec(conn(), QStringLiteral("INSERT INTO T_DOC (ID, EMISSAO, MOMENTO, ATIVO) VALUES (?, ?, ?, ?)"),
              {1, Dialect::dateValue(QDate(2024, 5, 17)), Dialect::timestampValue(moment), Dialect::boolText(true)});
    // An invalid date or time has to be stored as NULL, which the second row confirms. False, in
    // contrast, is a real text and not an absent value.
    Sql::exec(conn(), QStringLiteral("INSERT INTO T_DOC (ID, EMISSAO, MOMENTO, ATIVO) VALUES (?, ?, ?, ?)"),
              {2, Dialect::dateValue(QDate()), Dialect::timestampValue(QDateTime()), Dialect::boolText(false)});
    QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT EMISSAO, MOMENTO, ATIVO FROM T_DOC ORDER BY ID"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(Dialect::toDate(q.value(0)), QDate(2024, 5, 17));
    EXPECT_EQ(Dialect::toDateTime(q.value(1)), moment);
    EXPECT_TRUE(Dialect::toBool(q.value(2)));
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(0).isNull());
    EXPECT_TRUE(q.value(1).isNull());
    EXPECT_FALSE(Dialect::toBool(q.value(2)));
    // Timestamps compare in time order on both.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM T_DOC WHERE MOMENTO > ?"),
                          {Dialect::timestampValue(moment.addSecs(-1))})
                  .toInt(),
              1);
}

TEST_P(DialectTest, ColumnsAndTableExistence)
{
    // The names must come back in upper case and in the order of creation. PostgreSQL folds
    // unquoted names to lower case, so the lookup has to bridge that difference.
    EXPECT_EQ(columns(conn(), QStringLiteral("T_DOC")),
              (QStringList{QStringLiteral("ID"), QStringLiteral("EMISSAO"), QStringLiteral("MOMENTO"), QStringLiteral("ATIVO"), QStringLiteral("GRUPO")}));
    // An unknown table gives an empty list, not an exception.
    EXPECT_TRUE(columns(conn(), QStringLiteral("T_NADA")).isEmpty());
    EXPECT_TRUE(tableExists(conn(), QStringLiteral("T_DOC")));
    EXPECT_FALSE(tableExists(conn(), QStringLiteral("T_NADA")));
    // SetUp does not create this table here; it has to come with the database the base fixture
    // provides.
    EXPECT_TRUE(tableExists(conn(), QStringLiteral("ZORV_SCHEMA_VERSION")));

    // The template of an empty query gives the table's shape.
    QSqlQuery q = Sql::query(conn(), d().translateFirstSkip(QStringLiteral("select first 0 * from T_DOC")));
    // There is no row to read, but the record still describes the five columns of the table.
    EXPECT_FALSE(q.next());
    EXPECT_EQ(q.record().count(), 5);
}

ZORV_ON_EACH_BACKEND(DialectTest);

TEST(Dialect, IdentifiersAreCheckedBeforeTheyEnterSql)
{
    // Lower case is refused here, so names must already be in upper case when they reach the
    // Dialect.
    const QString bad[] = {QString(), QStringLiteral("t_lower"), QStringLiteral("1ABC"), QStringLiteral("A B"), QStringLiteral("A;DROP"),
                           QStringLiteral("A\"B"), QStringLiteral("A-B"), QString(64, QLatin1Char('A'))};
    for (const QString &name : bad) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(Dialect::isIdentifier(name));
        EXPECT_THROW(Dialect::identifier(name), EDatabase);
        // The bad name is tried as an updated column, as the table and as a returned column, while
        // the other names stay valid so that only it can cause the exception.
        EXPECT_THROW(Dialect::upsert(QStringLiteral("T"), {QStringLiteral("K"), name}, {QStringLiteral("K")}), EDatabase);
        EXPECT_THROW(Dialect::upsert(name, {QStringLiteral("K")}, {QStringLiteral("K")}), EDatabase);
        EXPECT_THROW(Dialect::returning({name}), EDatabase);
    }
    EXPECT_TRUE(Dialect::isIdentifier(QStringLiteral("ZORV_EMPRESAS_TLAN")));
    // 63 characters is the longest name accepted, matching the default limit of PostgreSQL; the
    // list above holds one of 64.
    EXPECT_TRUE(Dialect::isIdentifier(QString(63, QLatin1Char('A'))));

    const Dialect sqlite(DatabaseKind::SQLite);
    const Dialect pg(DatabaseKind::PostgreSQL);
    for (const Dialect &d : {sqlite, pg}) {
        // The argument may be a column, with or without its table, or a placeholder, as the other
        // tests use. Function calls and operators are refused, since the text goes straight into
        // the statement.
        EXPECT_THROW(d.stringAgg(QStringLiteral("X) FROM T; --"), QStringLiteral(",")), EDatabase);
        EXPECT_THROW(d.year(QStringLiteral("date('now')")), EDatabase);
        EXPECT_THROW(d.cast(QStringLiteral("1 OR 1=1"), SqlType::Integer), EDatabase);
    }
    // A key must be among the columns; an accumulated column must not be a key.
    EXPECT_THROW(Dialect::upsert(QStringLiteral("T"), {QStringLiteral("A")}, {QStringLiteral("K")}), EDatabase);
    // The fields are table, columns, keys, accumulate and returning. K is both key and accumulated
    // here: adding to the value that identifies the row would turn it into another row.
    EXPECT_THROW(Dialect::upsert(UpsertSpec{QStringLiteral("T"), {QStringLiteral("K"), QStringLiteral("A")}, {QStringLiteral("K")}, {QStringLiteral("K")}, {}}),
                 EDatabase);
    // A separator with a quote stays one literal.
    EXPECT_EQ(sqlite.stringAgg(QStringLiteral("L.NOME"), QStringLiteral("';")), QStringLiteral("group_concat(L.NOME, ''';')"));
    // string_agg works on text, so the column is cast first and numbers can be joined as well;
    // group_concat converts them by itself.
    EXPECT_EQ(pg.stringAgg(QStringLiteral("NOME"), QStringLiteral(",")), QStringLiteral("string_agg(CAST(NOME AS TEXT), ',')"));
}

TEST(Dialect, FirstSkipTemplatesBecomeLimitOffset)
{
    const Dialect sqlite(DatabaseKind::SQLite);
    const Dialect pg(DatabaseKind::PostgreSQL);
    struct Case {
        const char *in;
        // Two expected texts, because they part when there is a skip without a first: SQLite
        // accepts OFFSET only after a LIMIT, hence LIMIT -1, while PostgreSQL takes OFFSET alone.
        const char *sqliteOut;
        const char *pgOut;
    };
    // A translated statement is put in upper case except for quoted texts and named parameters, so
    // 'abc' and :bdNome survive. A closing semicolon is removed, or the limit would land after it.
    // Statements without a first or skip come back untouched, and firstname shows that the word
    // must match whole.
    const Case cases[] = {
        {"select first 0 * from T", "SELECT * FROM T LIMIT 0", "SELECT * FROM T LIMIT 0"},
        {"  SELECT FIRST 10 SKIP 20 A, B FROM T WHERE N = 'abc' ORDER BY A ; ",
         "SELECT A, B FROM T WHERE N = 'abc' ORDER BY A LIMIT 10 OFFSET 20", "SELECT A, B FROM T WHERE N = 'abc' ORDER BY A LIMIT 10 OFFSET 20"},
        {"select skip 5 * from t", "SELECT * FROM T LIMIT -1 OFFSET 5", "SELECT * FROM T OFFSET 5"},
        {"select first 1\n*\nfrom T where x = ?", "SELECT *\nFROM T WHERE X = ? LIMIT 1", "SELECT *\nFROM T WHERE X = ? LIMIT 1"},
        {"select first 1 a::text from T where b = :BDCodEmp and c=:bdNome",
         "SELECT A::TEXT FROM T WHERE B = :BDCodEmp AND C=:bdNome LIMIT 1",
         "SELECT A::TEXT FROM T WHERE B = :BDCodEmp AND C=:bdNome LIMIT 1"},
        {"select * from T", "select * from T", "select * from T"},
        {"select firstname from T", "select firstname from T", "select firstname from T"},
        {"update T set A = 1", "update T set A = 1", "update T set A = 1"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.in);
        EXPECT_EQ(sqlite.translateFirstSkip(QString::fromLatin1(k.in)), QString::fromLatin1(k.sqliteOut));
        EXPECT_EQ(pg.translateFirstSkip(QString::fromLatin1(k.in)), QString::fromLatin1(k.pgOut));
    }
}

TEST(Dialect, BooleanTexts)
{
    // Accepts the texts in either case as well as numbers and booleans, because the same flag can
    // arrive in different types depending on the column and the driver.
    for (const QVariant &v : {QVariant(QStringLiteral("TRUE")), QVariant(QStringLiteral("true")), QVariant(QStringLiteral("S")),
                              QVariant(QStringLiteral("Sim")), QVariant(QStringLiteral("1")), QVariant(1), QVariant(true)})
        EXPECT_TRUE(Dialect::toBool(v)) << v.toString().toStdString();
    // A null value counts as false, so a caller that must tell "not filled" from "no" has to test
    // for null first.
    for (const QVariant &v : {QVariant(QStringLiteral("FALSE")), QVariant(QStringLiteral("N")), QVariant(QStringLiteral("0")), QVariant(0),
                              QVariant(false), QVariant(), QVariant(QString())})
        EXPECT_FALSE(Dialect::toBool(v)) << v.toString().toStdString();
    EXPECT_EQ(Dialect::boolText(true), QStringLiteral("TRUE"));
    // The longer of the two texts has five characters, exactly what the ATIVO column of the
    // fixture holds.
    EXPECT_EQ(Dialect::boolText(false), QStringLiteral("FALSE"));
}

} // namespace
