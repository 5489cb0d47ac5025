// The framework's base tables: they migrate once on both databases, carry
// their keys and types, store and give back every column, an entry's own
// rows go with it, and the company views answer for the competence month.
#include "platform/db/Dialect.h"
#include "platform/db/Migrations.h"
#include "platform/db/SchemaInfo.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/db/UserCompetence.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QHash>

using namespace zorv;

namespace {

// The key lists its columns in key order, because the comparison with the database's key is
// ordered. A null parent marks a table whose rows need no entry to be stored first.
struct BaseTable {
    const char *table;
    QStringList key;
    const char *parent = nullptr; // the entry table its rows belong to
};

// These two are also the parents named in the table list. Parents are compared by their text, not
// by pointer.
const char *const kLan = "ZORV_EMPRESAS_TLAN";
const char *const kLixeira = "ZORV_LX_EMPRESAS_TLAN";

// A parent must come before its child tables. The reload test walks this list in order and expects
// exactly one row in each table; the rows it adds for the children's sake would already be in a
// parent visited later.
const std::vector<BaseTable> &baseTables()
{
    static const std::vector<BaseTable> tables{
        {"TEMPRESAS", {"BDCODEMP"}},
        {"TEMPRESAS_REF", {"BDCODEMP", "BDREFEMP"}},
        {"TENQFED", {"BDCODEMP", "BDREFEMP"}},
        {"ZORV_COMPETENCIA", {"BDCODUSU"}},
        {"TUF", {"BDCODUF"}},
        {"TCIDADE", {"BDCODCID"}},
        {"EMPRESAS_TIMOVRUR", {"BDCODEMP", "BDCODIMOVRUR"}},
        {"TPLANO_PADRAO", {"BDCODPLAPADRAO"}},
        {"PLANOS_TPLA", {"BDCODPLAPADRAO", "BDCODTPLA"}},
        {"TPLANO_CONF_ONLINE", {"BDCODPLANOONLINE"}},
        {"TCENTROS", {"BDCODCENTRO"}},
        {"CENTROS_TPCC", {"BDCODCENTRO", "BDCODTPCC"}},
        {"THIST", {"BDCODHIST"}},
        {"HIST_TPHI", {"BDCODHIST", "BDCODTPHI"}},
        {"TTERCEIRO", {"BDCODTER"}},
        {"TTERCEIRO_REF", {"BDCODTER", "BDREFTER"}},
        {"TUSUARIO", {"BDCODUSU"}},
        {"TGRUPOUSUARIO", {"BDCODGRUPO"}},
        {"TGRUPOUSUARIO_USUARIO", {"BDCODGRUPO", "BDCODUSU"}},
        {"TBANCOS", {"BDCODBAN"}},
        {"TBANCOS_AG", {"BDCODBAN", "BDCODAG"}},
        {"TEMPRESAS_CTACORRENTE", {"BDCODEMP", "BDCODBAN", "BDCODAG", "BDCTACORRENTE"}},
        {"TIPOS_LANCAMENTOS_PADRAO", {"BDCODTIPO"}},
        {kLan, {"BDCODEMP", "BDCHAVE"}},
        {"ZORV_EMPRESAS_TLCC", {"BDCODEMP", "BDCODCENTRO", "BDCHAVE", "BDDEBCRE", "BDCODTPCC"}, kLan},
        {"ZORV_EMPRESAS_TLAN_COMPL", {"BDCODEMP", "BDCHAVE"}, kLan},
        {"ZORV_EMPRESAS_TLANNE", {"BDCODEMP", "BDCHAVE"}, kLan},
        {"ZORV_EMPRESAS_TLAN_Y570", {"BDCODEMP", "BDCHAVE", "BDDEBCRE"}, kLan},
        {"ZORV_EMPRESAS_TLINCORP", {"BDCODEMP", "BDCHAVE", "BDDEBCRE"}, kLan},
        {"ZORV_EMPRESAS_TLSUBCTA", {"BDCODEMP", "BDCHAVE", "BDDEBCRE"}, kLan},
        {"ZORV_EMPRESAS_TLPR", {"BDCODEMP", "BDCHAVE"}, kLan},
        {"ZORV_EMPRESAS_TLY620", {"BDCODEMP", "BDCHAVE"}, kLan},
        {"ZORV_EMPRESAS_TLDESIF", {"BDCODEMP", "BDCHAVE", "BDDEBCRE"}, kLan},
        {"ZORV_EMPRESAS_TLCARNELEAO", {"BDCODEMP", "BDCHAVE", "BDDEBCRE"}, kLan},
        {"ZORV_EMPRESAS_TLANCARA", {"BDCODEMPORIGEM", "BDCHAVELANORIGEM"}},
        {"ZORV_EMPRESAS_TRANSLAN", {"BDCODEMP", "BDCHAVE"}},
        {"ZORV_EMPRESAS_TVINCTRANSACAO", {"BDCHAVEVINC"}},
        {"ZORV_CONTAS_EMPRESA", {"BDCODEMP", "BDCODPLAPADRAO", "BDCODTPLA"}},
        {"ZORV_BASE_LINK_CONT_ONLINE", {"BDTIPOLAN"}},
        {kLixeira, {"BDCHAVEEXCLUSAO"}},
        {"ZORV_LX_EMPRESAS_TLCC", {"BDCHAVEEXCLUSAO", "BDCODCENTRO", "BDDEBCRE", "BDCODTPCC"}, kLixeira},
    };
    return tables;
}

// Money columns must be CURRENCY (exact ten-thousandths), never a float.
const std::vector<std::pair<const char *, const char *>> &moneyColumns()
{
    // Table and column go together because the same column name, such as BDVALOR, occurs in
    // several tables.
    static const std::vector<std::pair<const char *, const char *>> cols{
        {kLan, "BDVALOR"},
        {"ZORV_EMPRESAS_TLCC", "BDVALOR"},
        {"ZORV_EMPRESAS_TLAN_Y570", "BDVLRIR"},
        {"ZORV_EMPRESAS_TLAN_Y570", "BDVLRRENDIMENTO"},
        {"ZORV_EMPRESAS_TLSUBCTA", "BDVLRPARCELA"},
        {"ZORV_EMPRESAS_TLPR", "BDVALORORIGINAL"},
        {"ZORV_EMPRESAS_TLY620", "BDVALORRESULTADO"},
        {"ZORV_EMPRESAS_TLDESIF", "BDVALORUNIT"},
        {kLixeira, "BDVALOR"},
        {"ZORV_LX_EMPRESAS_TLCC", "BDVALOR"},
    };
    return cols;
}

// A value of the column's type that tells columns apart (the n-th column
// gets n in it) and stresses the type: money beyond 32 bits, texts as long
// as the column takes, with accents.
QVariant sampleValue(const ColumnInfo &col, int n)
{
    // Columns whose values the schema checks.
    static const QHash<QString, QVariant> ruled{
        {QStringLiteral("BDCTALON"), QStringLiteral("1.1.01.001")},
        {QStringLiteral("BDNIVEL"), 4},
        {QStringLiteral("BDTIPCTA"), 2},
        {QStringLiteral("BDGRUPOCTA"), 5},
        {QStringLiteral("BDCONTABILIZACAO"), 2},
        {QStringLiteral("BDDEBCRE"), 1},
    };
    if (ruled.contains(col.name))
        return ruled.value(col.name);
    switch (col.type) {
    case FieldType::Integer:
        // Starts at 1, because a lost value read back as NULL converts to 0 and would pass for the
        // first column's sample.
        return n + 1;
    case FieldType::Currency:
        return qlonglong(98765432109876) + n; // 9 876 543 210,9876 and more
    case FieldType::Float:
        // Bound as text, "3.1234" for n = 2, and compared as a double after reading.
        return QStringLiteral("%1.1234").arg(n + 1);
    case FieldType::Date:
        // Starts on a leap day: n = 0 gives 29 February 2024 and n = 1 gives 1 March.
        return Dialect::dateValue(QDate(2024, 2, 29).addDays(n));
    case FieldType::DateTime:
        // The remainder keeps the seconds valid: n = 61 gives second 1.
        return Dialect::timestampValue(QDateTime(QDate(2024, 3, 1), QTime(14, 5, n % 60)));
    case FieldType::Memo:
        // For n = 3 the piece has 18 characters and the whole text 720. It ends in a blank, so a
        // trimmed end would show as a difference.
        return QStringLiteral("Descrição longa %1 ").arg(n).repeated(40);
    case FieldType::Boolean:
        return Dialect::boolText(n % 2 == 0);
    case FieldType::String:
    case FieldType::Blob:
        // Both kinds get the text built below.
        break;
    }
    // Any text column of exactly five characters is taken for a flag, so a five-character code
    // with values of its own would need an entry in the fixed list.
    if (col.size == 5) // the 'TRUE'/'FALSE' flags
        return Dialect::boolText(n % 2 == 0);
    // With n = 12 and a size of 10 this becomes "ç12éxxxxxx".
    QString text = QStringLiteral("ç%1é").arg(n);
    // A size of 0 sets no limit to fill, so 300 characters are used.
    const int size = col.size > 0 ? col.size : 300;
    while (text.size() < size)
        text += QLatin1Char('x');
    // Cuts the text for columns narrower than the marker itself: size 2 with n = 12 leaves "ç1".
    return text.left(size);
}

QVariant date(int y, int m, int d) { return Dialect::dateValue(QDate(y, m, d)); }

// The table name is put into the text because SQL cannot bind names. The table must have both
// BDCODEMP and BDCHAVE.
int countOf(Connection &c, const QString &table, int emp, int chave)
{
    return Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BDCODEMP = ? AND BDCHAVE = ?").arg(table), {emp, chave}).toInt();
}

// The amount is in ten-thousandths: 1234500 is 123.45. insertSatellites splits this same amount,
// so the two must change together.
void insertEntry(Connection &c, int emp, int chave)
{
    Sql::exec(c,
              QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLAN (BDCODEMP, BDCHAVE, BDDATA, BDDEBITO, BDCREDITO, BDVALOR) "
                             "VALUES (?, ?, ?, 10, 20, ?)"),
              {emp, chave, date(2024, 3, 15), qlonglong(1234500)});
}

// One row of every satellite of an entry; the cost centres split each side
// in two.
void insertSatellites(Connection &c, int emp, int chave)
{
    // Two sides with two cost centres each make four rows, told apart in the key by BDDEBCRE and
    // BDCODTPCC. Each holds 617250, half of the entry's 1234500, so each side adds up to the
    // entry.
    for (int side = 0; side < 2; ++side)
        for (int cc = 1; cc <= 2; ++cc)
            Sql::exec(c,
                      QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLCC (BDCODEMP, BDCODCENTRO, BDCHAVE, BDDEBCRE, BDCODTPCC, BDVALOR, BDPERCENTUAL) "
                                     "VALUES (?, 1, ?, ?, ?, ?, 50)"),
                      {emp, chave, side, cc, qlonglong(617250)});
    Sql::exec(c, QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLAN_COMPL (BDCODEMP, BDCHAVE, BDCOMPL) VALUES (?, ?, ?)"),
              {emp, chave, QString(300, QLatin1Char('c'))});
    Sql::exec(c, QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLANNE (BDCODEMP, BDCHAVE, BDDESCRICAO) VALUES (?, ?, 'nota')"), {emp, chave});
    // These tables have the side in their key, so it must be given; the two in the next loop are
    // keyed by company and entry alone.
    for (const char *t : {"ZORV_EMPRESAS_TLAN_Y570", "ZORV_EMPRESAS_TLINCORP", "ZORV_EMPRESAS_TLSUBCTA", "ZORV_EMPRESAS_TLDESIF",
                          "ZORV_EMPRESAS_TLCARNELEAO"})
        Sql::exec(c, QStringLiteral("INSERT INTO %1 (BDCODEMP, BDCHAVE, BDDEBCRE) VALUES (?, ?, 1)").arg(QLatin1String(t)), {emp, chave});
    for (const char *t : {"ZORV_EMPRESAS_TLPR", "ZORV_EMPRESAS_TLY620"})
        Sql::exec(c, QStringLiteral("INSERT INTO %1 (BDCODEMP, BDCHAVE) VALUES (?, ?)").arg(QLatin1String(t)), {emp, chave});
}

// Lists the tables whose parent is the entry table. insertSatellites must fill every one of them,
// because the delete test expects rows of the surviving entries in each; a table added to the list
// with this parent needs an insert there too.
QStringList satelliteTables()
{
    QStringList out;
    for (const BaseTable &t : baseTables())
        if (t.parent && QLatin1String(t.parent) == QLatin1String(kLan))
            out << QString::fromLatin1(t.table);
    return out;
}

// Each test starts from an empty, migrated database and runs once per backend. The reload test
// depends on that emptiness, as it expects to find only the rows it wrote.
class SchemaTest : public DbBackendTest {};

TEST_P(SchemaTest, MigratesOnceFromEmpty)
{
    // The fixture migrated an empty database; another run finds nothing to do.
    EXPECT_TRUE(Migrations::apply(conn()).empty());
    QList<int> versions;
    // Other owners may have migrations of their own in the same list, so only the platform's are
    // counted.
    for (const AppliedMigration &a : Migrations::applied(conn()))
        if (a.owner == QLatin1String("platform"))
            versions << a.version;
    // Asks for these two versions rather than an exact list, so a later migration does not break
    // the test.
    EXPECT_TRUE(versions.contains(2) && versions.contains(3)) << versions.size();
}

TEST_P(SchemaTest, EveryTableHasItsKey)
{
    for (const BaseTable &t : baseTables()) {
        SCOPED_TRACE(t.table);
        // The comparison includes the order: a key of BDREFEMP then BDCODEMP would fail for
        // TEMPRESAS_REF.
        EXPECT_EQ(SchemaInfo::primaryKey(conn(), QString::fromLatin1(t.table)), t.key);
    }
}

TEST_P(SchemaTest, MoneyColumnsAreCurrency)
{
    for (const auto &[table, column] : moneyColumns()) {
        SCOPED_TRACE(std::string(table) + "." + column);
        const std::optional<ColumnInfo> col = SchemaInfo::column(conn(), QString::fromLatin1(table), QString::fromLatin1(column));
        // An ASSERT, because the next line reads through the optional.
        ASSERT_TRUE(col.has_value());
        EXPECT_EQ(col->type, FieldType::Currency);
    }
    // An entry's account codes are codes, not money.
    EXPECT_EQ(SchemaInfo::column(conn(), QString::fromLatin1(kLan), QStringLiteral("BDDEBITO"))->type, FieldType::Integer);
}

// Every column of every table takes a value of its type and gives back the
// same one.
TEST_P(SchemaTest, EveryColumnStoresAndReloads)
{
    for (const BaseTable &t : baseTables()) {
        const QString table = QString::fromLatin1(t.table);
        SCOPED_TRACE(t.table);
        const std::vector<ColumnInfo> cols = SchemaInfo::columns(conn(), table);
        // With no columns, the statement built below would have an empty column list.
        ASSERT_FALSE(cols.empty());
        QStringList names, marks;
        QVariantList values;
        for (size_t i = 0; i < cols.size(); ++i) {
            names << cols[i].name;
            marks << QStringLiteral("?");
            // The column's position is also its sample number, so neighbouring columns of one type
            // differ and swapped values are noticed.
            values << sampleValue(cols[i], int(i));
        }
        // Gives the value already chosen for a column, so the parent row gets the same key as the
        // row under test. The column must exist in the table, since indexOf returns -1 for an
        // unknown name and at() needs a valid index.
        auto valueOf = [&](const char *column) { return values.at(names.indexOf(QLatin1String(column))); };
        // No transaction is open, so each statement commits on its own and the parent has to be
        // there first. Tables whose samples yield the same key share one parent row, which is why
        // a conflict does nothing.
        if (t.parent && QLatin1String(t.parent) == QLatin1String(kLan))
            Sql::exec(conn(),
                      QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLAN (BDCODEMP, BDCHAVE, BDDATA, BDVALOR) VALUES (?, ?, ?, 0) "
                                     "ON CONFLICT (BDCODEMP, BDCHAVE) DO NOTHING"),
                      {valueOf("BDCODEMP"), valueOf("BDCHAVE"), date(2024, 1, 2)});
        else if (t.parent)
            Sql::exec(conn(),
                      QStringLiteral("INSERT INTO ZORV_LX_EMPRESAS_TLAN (BDCHAVEEXCLUSAO, BDCODEMP, BDCHAVE, BDDATA, BDVALOR) "
                                     "VALUES (?, ?, ?, ?, 0) ON CONFLICT (BDCHAVEEXCLUSAO) DO NOTHING"),
                      {valueOf("BDCHAVEEXCLUSAO"), valueOf("BDCODEMP"), valueOf("BDCHAVE"), date(2024, 1, 2)});
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(QLatin1String(", ")), marks.join(QLatin1String(", "))),
                  values);
        // Naming the columns in the order of the values makes result position i belong to
        // values[i].
        QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT %1 FROM %2").arg(names.join(QLatin1String(", ")), table));
        ASSERT_TRUE(q.next());
        for (size_t i = 0; i < cols.size(); ++i) {
            SCOPED_TRACE(cols[i].name.toStdString());
            const QVariant got = q.value(int(i));
            const QVariant &want = values.at(int(i));
            // Each type is compared in its own terms, because the bound and returned forms may
            // differ: a float goes in as text and is compared as a double.
            switch (cols[i].type) {
            case FieldType::Integer:
            case FieldType::Currency:
                EXPECT_EQ(got.toLongLong(), want.toLongLong());
                break;
            case FieldType::Float:
                EXPECT_DOUBLE_EQ(got.toDouble(), want.toDouble());
                break;
            case FieldType::Date:
                EXPECT_EQ(Dialect::toDate(got), Dialect::toDate(want));
                break;
            case FieldType::DateTime:
                EXPECT_EQ(Dialect::toDateTime(got), Dialect::toDateTime(want));
                break;
            // Texts, memos, flags and blobs must match character for character, accents and
            // trailing blanks included.
            default:
                EXPECT_EQ(got.toString(), want.toString());
            }
        }
        // A second row would mean the table was not empty before its turn.
        EXPECT_FALSE(q.next());
    }
}

// Deleting an entry takes every row of its own with it, and only those.
TEST_P(SchemaTest, DeletingAnEntryRemovesItsRows)
{
    // The two other entries each share half of the key with the deleted one, so a cascade matching
    // on the company alone or the entry number alone would take rows it must leave.
    insertEntry(conn(), 1, 100);
    insertSatellites(conn(), 1, 100);
    insertEntry(conn(), 1, 101);
    insertSatellites(conn(), 1, 101);
    insertEntry(conn(), 2, 100); // same key, other company
    insertSatellites(conn(), 2, 100);
    // Two sides times two cost centres.
    EXPECT_EQ(countOf(conn(), QStringLiteral("ZORV_EMPRESAS_TLCC"), 1, 100), 4);
    // One side only: 2 x 617250 = 1234500, the entry's amount. Both sides together would give
    // twice that.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT SUM(BDVALOR) FROM ZORV_EMPRESAS_TLCC WHERE BDCODEMP = 1 AND BDCHAVE = 100 AND BDDEBCRE = 0"))
                  .toLongLong(),
              1234500);

    // The count is of entries deleted; the rows removed along with the entry are not in it.
    EXPECT_EQ(Sql::exec(conn(), QStringLiteral("DELETE FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1 AND BDCHAVE = 100")), 1);
    for (const QString &t : satelliteTables()) {
        SCOPED_TRACE(t.toStdString());
        EXPECT_EQ(countOf(conn(), t, 1, 100), 0);
        EXPECT_GT(countOf(conn(), t, 1, 101), 0);
        EXPECT_GT(countOf(conn(), t, 2, 100), 0);
    }
}

// A row of an entry needs the entry, but only when the transaction ends: a
// writer may store the rows first.
TEST_P(SchemaTest, EntryRowsNeedTheirEntryAtCommit)
{
    {
        // The transaction is what allows this order. Outside it each insert would commit alone,
        // and the first satellite would fail for want of its entry.
        Transaction tx(conn());
        insertSatellites(conn(), 5, 7);
        insertEntry(conn(), 5, 7);
        tx.commit();
    }
    EXPECT_EQ(countOf(conn(), QStringLiteral("ZORV_EMPRESAS_TLCC"), 5, 7), 4);

    {
        Transaction tx(conn());
        Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLANNE (BDCODEMP, BDCHAVE, BDDESCRICAO) VALUES (5, 8, 'órfã')"));
        // The insert above must succeed and only the commit may fail; an EDatabase thrown by the
        // insert would escape and fail the test.
        EXPECT_THROW(tx.commit(), EDatabase);
    }
    // Entry 8 never existed, so after the failed commit its row must be gone as well.
    EXPECT_EQ(countOf(conn(), QStringLiteral("ZORV_EMPRESAS_TLANNE"), 5, 8), 0);
}

// The month-dependent company views: the dated row in force in the
// competence month, the first one when all come later, the register's own
// values for a company without dated rows; the "current" views ignore the
// competence.
TEST_P(SchemaTest, CompanyViewsFollowTheCompetenceMonth)
{
    // Company 1 gets two dated rows, company 2 none and company 3 a single late one. Names and
    // plans differ between register and dated rows, so each result tells where it came from: plan
    // 1 is the register's, 10 and 11 are dated.
    Sql::exec(conn(), QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDCODPLAPADRAO, BDCODCENTRO) VALUES "
                                     "(1, 'Cadastro Um', 1, 7), (2, 'Cadastro Dois', 2, 8), (3, 'Cadastro Três', 3, NULL)"));
    Sql::exec(conn(), QStringLiteral("INSERT INTO TEMPRESAS_REF (BDCODEMP, BDREFEMP, BDNOMEMP, BDCODPLAPADRAO, BDCODENQFED) VALUES "
                                     "(1, 202301, 'Um Antiga', 10, 'FALSE'), (1, 202401, 'Um Nova', 11, 'TRUE'), "
                                     "(3, 202406, 'Três', 30, 'TRUE')"));
    Sql::exec(conn(), QStringLiteral("INSERT INTO TENQFED (BDCODEMP, BDREFEMP, BDFORMATRIBUTACAO) VALUES (1, 202301, 1), (1, 202401, 2)"));

    struct Row {
        int emp;
        QString nome;
        int plano;
        // Kept as a QVariant so that a NULL is not turned into 0 on reading.
        QVariant centros;
        QString fcont;
    };
    // The sort by company makes positions predictable: index 1 is company 2.
    auto rows = [&](const QString &view) {
        std::vector<Row> out;
        QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDCODEMP, BDNOMEMP, BDCODPLAPADRAO, BDCODCENTROS, BDCODENQFED FROM %1 ORDER BY BDCODEMP").arg(view));
        while (q.next())
            out.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt(), q.value(3), q.value(4).toString()});
        return out;
    };
    auto expectRows = [&](const QString &view, const std::vector<std::tuple<int, QString, int>> &want) {
        SCOPED_TRACE(view.toStdString());
        const std::vector<Row> got = rows(view);
        // This leaves only the lambda, before the loop could index past the end; the test itself
        // goes on with its next check.
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(got[i].emp, std::get<0>(want[i]));
            EXPECT_EQ(got[i].nome, std::get<1>(want[i]));
            EXPECT_EQ(got[i].plano, std::get<2>(want[i]));
        }
    };
    auto fcont = [&](int emp) {
        return Sql::scalar(conn(), QStringLiteral("SELECT BDCODENQFED FROM VW_TEMP_SPED_FCONT_REF WHERE BDCODEMP = ?"), {emp}).toString();
    };
    // Returns the bare QVariant so that the caller can tell NULL from a number.
    auto enquadramento = [&](int emp) {
        return Sql::scalar(conn(), QStringLiteral("SELECT BDFORMATRIBUTACAO FROM VW_TENQFED WHERE BDCODEMP = ?"), {emp});
    };
    // Company 1 answers from 202401, company 3 from 202406, and company 2 from the register for
    // lack of dated rows.
    const std::vector<std::tuple<int, QString, int>> latest{
        {1, QStringLiteral("Um Nova"), 11}, {2, QStringLiteral("Cadastro Dois"), 2}, {3, QStringLiteral("Três"), 30}};

    // No competence month set: the latest data.
    expectRows(QStringLiteral("VW_TEMPRESAS_REF"), latest);
    EXPECT_EQ(fcont(1), QStringLiteral("TRUE"));
    EXPECT_EQ(enquadramento(1).toInt(), 2);
    // The cost-centre plan of the register when no dated row names one.
    EXPECT_EQ(rows(QStringLiteral("VW_TEMPRESAS_REF"))[1].centros.toInt(), 8);

    // The session's user decides whose month the views use, so naming the user and setting that
    // user's month are both needed.
    UserCompetence::setSessionUser(conn(), 1);
    // For company 1, 202301 is the last row not after 202312, as 202401 is one month too late.
    // Company 3 has only 202406, which is later, so its first row stands in.
    UserCompetence::setMonth(conn(), 1, 202312);
    expectRows(QStringLiteral("VW_TEMPRESAS_REF"),
               {{1, QStringLiteral("Um Antiga"), 10}, {2, QStringLiteral("Cadastro Dois"), 2}, {3, QStringLiteral("Três"), 30}});
    EXPECT_EQ(fcont(1), QStringLiteral("FALSE"));
    // Company 2 has no dated row, and the view answers FALSE rather than nothing.
    EXPECT_EQ(fcont(2), QStringLiteral("FALSE"));
    EXPECT_EQ(enquadramento(1).toInt(), 1);
    // 202406 lies after the month set, so this is the fallback to the first dated row.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDREFEMP FROM VW_TEMPRESAS_REF_MAX_MIN WHERE BDCODEMP = 3")).toInt(), 202406);
    // The month is still 202312 here, yet the current views give the same rows as without one.
    expectRows(QStringLiteral("VW_TEMPRESAS_REF_ATUAL"), latest);
    expectRows(QStringLiteral("VW_EMPRESAS_REF_ATUAL"), latest);

    // This month is before the first TENQFED row of 202301. Unlike the company view, VW_TENQFED
    // does not fall back to a later row.
    UserCompetence::setMonth(conn(), 1, 202212);
    EXPECT_TRUE(enquadramento(1).isNull()); // not yet classified
}

// The chart keeps its own rules: the level follows the classification, and
// kinds, groups, books and sides take only their values.
TEST_P(SchemaTest, CodedColumnsTakeOnlyTheirValues)
{
    // The what text goes into the trace, so a failure names the rule that broke.
    struct Case {
        const char *what;
        QString sql;
        bool accepted;
    };
    const QString conta = QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDTIPCTA, BDGRUPOCTA, BDNIVEL) VALUES ");
    // Cost centres follow the same count: '01.002' has two parts, so level 2 passes and level 1
    // does not.
    const QString centro = QStringLiteral("INSERT INTO CENTROS_TPCC (BDCODCENTRO, BDCODTPCC, BDCTALON, BDNIVEL) VALUES ");
    const std::vector<Case> cases{
        {"level of a top account", conta + QStringLiteral("(1, 1, '1', 0, 0, 1)"), true},
        {"level of a deep account", conta + QStringLiteral("(1, 2, '1.1.01.001', 1, 0, 4)"), true},
        {"level left to be read", conta + QStringLiteral("(1, 3, '1.2', 0, 0, NULL)"), true},
        {"wrong level", conta + QStringLiteral("(1, 4, '1.1.01', 0, 0, 4)"), false},
        {"unknown kind", conta + QStringLiteral("(1, 5, '1.3', 3, 0, 2)"), false},
        {"unknown group", conta + QStringLiteral("(1, 6, '1.4', 1, 6, 2)"), false},
        {"cost-centre level", centro + QStringLiteral("(1, 1, '01.002', 2)"), true},
        {"wrong cost-centre level", centro + QStringLiteral("(1, 2, '01.002', 1)"), false},
        {"unknown book", QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLAN (BDCODEMP, BDCHAVE, BDDATA, BDVALOR, BDCONTABILIZACAO) "
                                        "VALUES (1, 1, '2024-01-02', 0, 3)"),
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.accepted)
            EXPECT_NO_THROW(Sql::exec(conn(), c.sql));
        else
            EXPECT_THROW(Sql::exec(conn(), c.sql), EDatabase);
    }
    // The entry has to exist, so that the refusal below comes from side 2 and not from a missing
    // entry. Its key is still free, because the unknown-book insert with the same key was refused.
    insertEntry(conn(), 1, 1);
    EXPECT_THROW(Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLCC (BDCODEMP, BDCODCENTRO, BDCHAVE, BDDEBCRE, BDCODTPCC, BDVALOR) "
                                                  "VALUES (1, 1, 1, 2, 1, 0)")),
                 EDatabase);
}

// Managers opened on a view type their fields from it: the views must keep
// the types of their columns (on SQLite only plain column references do).
TEST_P(SchemaTest, ViewsKeepTheTypesOfTheirColumns)
{
    // The size is the declared length of a text column, and 0 for the integers.
    struct Case {
        const char *view;
        const char *column;
        FieldType type;
        int size;
    };
    const std::vector<Case> cases{
        {"VW_TEMPRESAS_REF", "BDCODPLAPADRAO", FieldType::Integer, 0},
        {"VW_TEMPRESAS_REF", "BDREFEMP", FieldType::Integer, 0},
        {"VW_TEMPRESAS_REF", "BDNOMEMP", FieldType::String, 150},
        {"VW_TEMPRESAS_REF_ATUAL", "BDCODCENTROS", FieldType::Integer, 0},
        {"VW_EMPRESAS_REF_ATUAL", "BDCODPLANOONLINE", FieldType::Integer, 0},
        {"VW_TEMP_SPED_FCONT_REF", "BDCODENQFED", FieldType::String, 5},
        {"VW_TENQFED", "BDFORMATRIBUTACAO", FieldType::Integer, 0},
        {"VW_TTERCEIRO", "BDCODPAIS", FieldType::Integer, 0},
        {"VW_TTERCEIRO", "BDNOMETER", FieldType::String, 150},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.view) + "." + c.column);
        const std::optional<ColumnInfo> col = SchemaInfo::column(conn(), QString::fromLatin1(c.view), QString::fromLatin1(c.column));
        // A missing view or column stops the test here, before the optional is read.
        ASSERT_TRUE(col.has_value());
        EXPECT_EQ(col->type, c.type);
        EXPECT_EQ(col->size, c.size);
    }
}

TEST_P(SchemaTest, ParticipantViewNamesTheParticipantOfTheMonth)
{
    // Participant 1 has dated names and participant 2 has none, so the second must keep the
    // register's name.
    Sql::exec(conn(), QStringLiteral("INSERT INTO TTERCEIRO (BDCODTER, BDNOMETER, BDCGCTER) VALUES "
                                     "(1, 'Cadastro', '12.345.678/0001-95'), (2, 'Sem histórico', '123.456.789-09')"));
    Sql::exec(conn(), QStringLiteral("INSERT INTO TTERCEIRO_REF (BDCODTER, BDREFTER, BDNOMETER) VALUES (1, 202301, 'Antigo'), (1, 202401, 'Novo')"));
    auto nome = [&](int ter) {
        return Sql::scalar(conn(), QStringLiteral("SELECT BDNOMETER FROM VW_TTERCEIRO WHERE BDCODTER = ?"), {ter}).toString();
    };
    // No month is set yet, so the latest dated name answers.
    EXPECT_EQ(nome(1), QStringLiteral("Novo"));
    EXPECT_EQ(nome(2), QStringLiteral("Sem histórico"));
    UserCompetence::setSessionUser(conn(), 1);
    UserCompetence::setMonth(conn(), 1, 202306);
    // 202301 is in force in 202306, since the next name only starts in 202401.
    EXPECT_EQ(nome(1), QStringLiteral("Antigo"));
    // The insert gave participant 2 no BDCODPAIS, yet the view must answer 30.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDCODPAIS FROM VW_TTERCEIRO WHERE BDCODTER = 2")).toInt(), 30);
}

// Without this line the TEST_P bodies above would not be run for any backend.
ZORV_ON_EACH_BACKEND(SchemaTest);

// The competence month is each user's own: every session's views answer for
// the month of the user its connection names, and a connection that names
// none answers for the latest data.
class CompetencePerUser : public DbBackendTest {
protected:
    // Storage in a file lets the extra connections reach the same data; a plain in-memory SQLite
    // database belongs to the one connection that opened it.
    TestDatabase::Options options() const override { return {TestDatabase::Storage::File, true}; }
};

TEST_P(CompetencePerUser, EachSessionSeesTheMonthOfItsUser)
{
    // The three dated tables use the same months, 202301, 202401 and 202406, so one competence
    // month must pick the matching row in all of them.
    Sql::exec(conn(), QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDCODPLAPADRAO) VALUES (1, 'Cadastro Um', 1)"));
    Sql::exec(conn(), QStringLiteral("INSERT INTO TEMPRESAS_REF (BDCODEMP, BDREFEMP, BDNOMEMP, BDCODPLAPADRAO) VALUES "
                                     "(1, 202301, 'Antiga', 10), (1, 202401, 'Nova', 11), (1, 202406, 'Futura', 12)"));
    Sql::exec(conn(), QStringLiteral("INSERT INTO TENQFED (BDCODEMP, BDREFEMP, BDFORMATRIBUTACAO) VALUES "
                                     "(1, 202301, 1), (1, 202401, 2), (1, 202406, 3)"));
    Sql::exec(conn(), QStringLiteral("INSERT INTO TTERCEIRO (BDCODTER, BDNOMETER, BDCGCTER) VALUES (1, 'Cadastro', '12.345.678/0001-95')"));
    Sql::exec(conn(), QStringLiteral("INSERT INTO TTERCEIRO_REF (BDCODTER, BDREFTER, BDNOMETER) VALUES "
                                     "(1, 202301, 'Antigo'), (1, 202401, 'Novo'), (1, 202406, 'Futuro')"));
    // Takes the connection as a parameter because the same queries give different answers on
    // different sessions. Reading all three views together shows that they agree on the month.
    auto leitura = [](Connection &c) {
        return QStringList{
            Sql::scalar(c, QStringLiteral("SELECT BDNOMEMP FROM VW_TEMPRESAS_REF WHERE BDCODEMP = 1")).toString(),
            Sql::scalar(c, QStringLiteral("SELECT BDFORMATRIBUTACAO FROM VW_TENQFED WHERE BDCODEMP = 1")).toString(),
            Sql::scalar(c, QStringLiteral("SELECT BDNOMETER FROM VW_TTERCEIRO WHERE BDCODTER = 1")).toString(),
        };
    };
    const QStringList antiga{QStringLiteral("Antiga"), QStringLiteral("1"), QStringLiteral("Antigo")};
    const QStringList nova{QStringLiteral("Nova"), QStringLiteral("2"), QStringLiteral("Novo")};
    const QStringList ultima{QStringLiteral("Futura"), QStringLiteral("3"), QStringLiteral("Futuro")};

    // Two sessions besides the fixture's own, which names no user until later in the test.
    std::unique_ptr<Connection> ana = db().connect();
    std::unique_ptr<Connection> bia = db().connect();
    UserCompetence::setSessionUser(*ana, 1);
    UserCompetence::setSessionUser(*bia, 2);
    UserCompetence::setMonth(*ana, 1, 202312);
    UserCompetence::setMonth(conn(), 2, 202405); // written by any session, read by the user's own
    EXPECT_EQ(UserCompetence::sessionUser(*ana), 1);
    // A session that has named no user reports 0.
    EXPECT_EQ(UserCompetence::sessionUser(conn()), 0);
    // A month can be read from another user's session; a user without one reads as 0.
    EXPECT_EQ(UserCompetence::month(*bia, 1), 202312);
    EXPECT_EQ(UserCompetence::month(*bia, 3), 0);

    // With 202312 the row of 202301 is in force.
    EXPECT_EQ(leitura(*ana), antiga);
    // With 202405 it is the row of 202401, because 202406 starts one month later.
    EXPECT_EQ(leitura(*bia), nova);
    EXPECT_EQ(leitura(conn()), ultima) << "no user: the latest data";

    // A user without a month, and a month taken away, answer for the latest data.
    UserCompetence::setSessionUser(conn(), 3);
    EXPECT_EQ(leitura(conn()), ultima);
    // A month of 0 takes the user's month away, which is why 0 is missing from the refused values
    // below.
    UserCompetence::setMonth(*bia, 2, 0);
    EXPECT_EQ(leitura(*bia), ultima);
    // The month of a dated row counts as in force: 202401 already picks the row of 202401.
    UserCompetence::setMonth(*ana, 1, 202401);
    EXPECT_EQ(leitura(*ana), nova);
    // Changing the month of user 1 must leave the session of user 2 as it was.
    EXPECT_EQ(leitura(*bia), ultima);

    // Month 13, month 0, a number with too few digits for a four-digit year, and a negative one.
    for (int ruim : {202413, 202400, 99912, -1})
        EXPECT_THROW(UserCompetence::setMonth(*ana, 1, ruim), EDatabase) << ruim;
    // The refused values must not have replaced the month stored before them.
    EXPECT_EQ(UserCompetence::month(*ana, 1), 202401);
}

ZORV_ON_EACH_BACKEND(CompetencePerUser);

} // namespace
