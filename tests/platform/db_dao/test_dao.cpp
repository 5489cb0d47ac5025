// Managers over real tables, on every backend: reading typed rows, writing
// changes back, masters with their aggregates in one transaction.

#include "platform/db/DataModule.h"
#include "platform/db/Sql.h"
#include "platform/db/TDAOFactory.h"
#include "platform/db/TModuloInstance.h"
#include "platform/db/TSQLMGR.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace zorv;

namespace {

// Runs the data managers against two real tables, an entries table T_LAN and its splits T_LCC,
// once for each backend. A test seeds rows with plain SQL, loads them into a manager, changes
// fields there, and then asks the database itself what Commit wrote. The managers are handed no
// connection, so they depend on the default one that SetUp installs and TearDown clears. The later
// tests cover scripts, dataset templates and the pool of SQL managers, and a last one checks how
// conditions are joined without touching a database.
class Dao : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        // BDVALOR is NOT NULL and has no default, which the master and aggregate test relies on to
        // make an insert fail. BDHISTORICO and BDDATA may be null.
        Sql::exec(conn(), QStringLiteral("CREATE TABLE T_LAN (BDCODEMP INTEGER NOT NULL, BDCHAVE INTEGER NOT NULL, "
                                         "BDDATA DATE, BDHISTORICO VARCHAR(40), BDVALOR CURRENCY NOT NULL, "
                                         "CONSTRAINT PK_T_LAN PRIMARY KEY (BDCODEMP, BDCHAVE))"));
        // The key of T_LCC begins with the whole key of T_LAN, so a split belongs to exactly one
        // entry. The foreign key has no cascade: an entry must be inserted before its splits, and
        // the splits deleted before their entry.
        Sql::exec(conn(), QStringLiteral("CREATE TABLE T_LCC (BDCODEMP INTEGER NOT NULL, BDCHAVE INTEGER NOT NULL, "
                                         "BDDEBCRE INTEGER NOT NULL, BDCODTPCC INTEGER NOT NULL, BDVALOR CURRENCY NOT NULL, "
                                         "CONSTRAINT PK_T_LCC PRIMARY KEY (BDCODEMP, BDCHAVE, BDDEBCRE, BDCODTPCC), "
                                         "CONSTRAINT FK_T_LCC FOREIGN KEY (BDCODEMP, BDCHAVE) REFERENCES T_LAN (BDCODEMP, BDCHAVE))"));
        Connection::setDefaultConnection(&conn());
    }
    void TearDown() override
    {
        // Cleared before the base class tears down, so that the static pointer does not go on
        // naming this test's connection.
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }

    // Inserts behind the managers' backs, so the row is in the table but in no change log. The
    // value is written the Brazilian way and bound as its raw integer with four decimal places:
    // "0,01" is stored as 100. The date is fixed, and the tests compare against it.
    void addEntry(int emp, int chave, const char *valor, const char *hist = "Venda")
    {
        Sql::exec(conn(), QStringLiteral("INSERT INTO T_LAN (BDCODEMP, BDCHAVE, BDDATA, BDHISTORICO, BDVALOR) VALUES (?, ?, ?, ?, ?)"),
                  {emp, chave, QStringLiteral("2024-03-15"), QString::fromLatin1(hist), Currency::parse(QString::fromLatin1(valor)).raw()});
    }
    // Asks the table through the connection, so changes still pending in a manager are not
    // counted. The table name is joined into the text because SQL cannot bind an identifier as a
    // parameter.
    qint64 count(const char *table)
    {
        return Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(table)).toLongLong();
    }
};

TEST_P(Dao, ReadsTypedRowsWithBoundValues)
{
    addEntry(1, 1, "1.234,56");
    addEntry(1, 2, "0,01");
    addEntry(2, 1, "99,99");
    TDAOFactory mgr(nullptr, QString(), QStringLiteral("tbTLAN"), QStringLiteral("T_LAN"));
    // The 1 is bound to the question mark, so the entry of company 2 stays out and two rows are
    // left.
    mgr.CommandText(QStringLiteral("select * from T_LAN where BDCODEMP = ? order by BDCHAVE"), eaNone, false, {1});
    ASSERT_EQ(mgr.RecordCount(), 2);
    mgr.First();
    EXPECT_EQ(mgr.FN("BDVALOR").DataType(), FieldType::Currency);
    // Field names are found whatever their case.
    EXPECT_EQ(mgr.FN("bdvalor").AsCurrency(), Currency::parse(QStringLiteral("1.234,56")));
    EXPECT_EQ(mgr.FN("BDDATA").AsDate(), QDate(2024, 3, 15));
    EXPECT_EQ(mgr.FN("BDHISTORICO").AsString(), QStringLiteral("Venda"));
    mgr.Next();
    EXPECT_EQ(mgr.FN("BDCHAVE").AsInteger(), 2);
    // Standing on the last row is not yet EOF; it takes this second Next, which finds no further
    // row.
    mgr.Next();
    EXPECT_TRUE(mgr.EOF());

    // A sum of money under the name of a money column stays money; the
    // "first n" of the templates reads as a limit.
    TSQLMGR sql(nullptr);
    sql.CommandText(QStringLiteral("select first 1 sum(BDVALOR) as BDVALOR from T_LAN"));
    // 1.234,56 + 0,01 + 99,99 = 1.334,56, over both companies since there is no condition.
    EXPECT_EQ(sql.FN("BDVALOR").AsCurrency(), Currency::parse(QStringLiteral("1.334,56")));

    EXPECT_THROW(mgr.FN("BDNAOEXISTE"), EDataSet);
    // The same call again, this time to see that the message names the missing column.
    try {
        mgr.FN("BDNAOEXISTE");
    } catch (const EDataSet &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("BDNAOEXISTE")));
    }
}

TEST_P(Dao, WritesInsertsChangesAndDeletesAndReloadsThemAlike)
{
    addEntry(1, 1, "10,00");
    addEntry(1, 2, "20,00");
    TDAOFactory mgr(nullptr, QString(), QStringLiteral("tbTLAN"), QStringLiteral("T_LAN"));
    mgr.Open();
    // The names are separated by semicolons and pair with the values by position.
    ASSERT_TRUE(mgr.SearchKey(QStringLiteral("BDCODEMP;BDCHAVE"), {1, 1}));
    mgr.Edit();
    EXPECT_EQ(mgr.GetState(), sdEditDAO);
    mgr.FN("BDVALOR").SetAsCurrency(Currency::parse(QStringLiteral("10,05")));
    EXPECT_TRUE(mgr.getAlter());
    // Post only moves the edit into the manager's change log; the table is not written until
    // Commit.
    mgr.Post();
    ASSERT_TRUE(mgr.SearchKey(QStringLiteral("BDCODEMP;BDCHAVE"), {1, 2}));
    mgr.Delete();
    mgr.Append();
    EXPECT_EQ(mgr.GetState(), sdInsertDAO);
    mgr.FN("BDCODEMP").SetAsInteger(1);
    mgr.FN("BDCHAVE").SetAsInteger(3);
    mgr.FN("BDDATA").SetAsDate(QDate(2024, 12, 31));
    mgr.FN("BDVALOR").SetAsCurrency(Currency::parse(QStringLiteral("0,3333")));
    // The appended row has not been posted, yet it counts: one update, one delete and one insert
    // make 3.
    EXPECT_EQ(mgr.Commit(), 3);
    EXPECT_FALSE(mgr.UpdatesPending());

    // A fresh manager sees exactly what was written.
    TDAOFactory again(nullptr, QString(), QStringLiteral("tbTLAN"), QStringLiteral("T_LAN"));
    again.CommandText(QStringLiteral("select BDCHAVE, BDVALOR, BDDATA, BDHISTORICO from T_LAN order by BDCHAVE"));
    ASSERT_EQ(again.RecordCount(), 2);
    again.First();
    EXPECT_EQ(again.FN("BDVALOR").AsCurrency(), Currency::parse(QStringLiteral("10,05")));
    EXPECT_EQ(again.FN("BDHISTORICO").AsString(), QStringLiteral("Venda")) << "an update writes only what changed";
    again.Next();
    EXPECT_EQ(again.FN("BDCHAVE").AsInteger(), 3);
    // Money keeps four decimal places, so 0,3333 comes back as the raw value 3333 without being
    // cut to cents.
    EXPECT_EQ(again.FN("BDVALOR").AsCurrency().raw(), 3333);
    EXPECT_EQ(again.FN("BDDATA").AsDate(), QDate(2024, 12, 31));
    // The field was never set on the appended row, so it is written as null and not as an empty
    // text.
    EXPECT_TRUE(again.FN("BDHISTORICO").IsNull());
}

TEST_P(Dao, MasterAndAggregatesWriteTogetherOrNotAtAll)
{
    TDAOFactory lan(nullptr, QString(), QStringLiteral("tbTLAN"), QStringLiteral("T_LAN"));
    // tpMemory makes this manager depend on its master: its own Commit writes nothing, and its
    // rows go out with the master's.
    TDAOFactory lcc(nullptr, QString(), QStringLiteral("tbTLCC"), QStringLiteral("T_LCC"), dtFireBird, tpMemory);
    lan.AddAggregateDAO(&lcc);
    lan.SelectVazio();
    lcc.SelectVazio();

    // Detail rows typed before the master's key is known take it at commit.
    for (int cc : {10, 20}) {
        lcc.Append();
        // BDCODEMP and BDCHAVE stay unset here although the table demands them. They are copied
        // from the master when it commits.
        lcc.FN("BDDEBCRE").SetAsInteger(0);
        lcc.FN("BDCODTPCC").SetAsInteger(cc);
        lcc.FN("BDVALOR").SetAsCurrency(Currency(50));
        lcc.Post();
    }
    EXPECT_EQ(lcc.Commit(), 0) << "a memory manager waits for its master";
    EXPECT_EQ(count("T_LCC"), 0);

    lan.Append();
    lan.FN("BDCODEMP").SetAsInteger(1);
    lan.FN("BDCHAVE").SetAsInteger(7);
    lan.Post();
    // BDVALOR is NOT NULL: the master's insert fails, so nothing is written.
    EXPECT_THROW(lan.Commit(), EDatabase);
    EXPECT_EQ(count("T_LAN"), 0);
    EXPECT_EQ(count("T_LCC"), 0);
    EXPECT_TRUE(lan.UpdatesPending()) << "the change logs are kept for another try";
    EXPECT_EQ(lcc.DataSet().ChangeCount(), 2);

    // The failed row is still the current one and still waits as an insert, so filling in the
    // missing value is enough for the second Commit.
    lan.Edit();
    lan.FN("BDVALOR").SetAsCurrency(Currency(100));
    lan.Post();
    lan.Commit();
    EXPECT_EQ(count("T_LAN"), 1);
    // Searching by 1 and 7 proves that both splits received the master's key, which was never
    // typed into them.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM T_LCC WHERE BDCODEMP = 1 AND BDCHAVE = 7")).toInt(), 2);
    EXPECT_FALSE(lcc.UpdatesPending());
}

TEST_P(Dao, DeletingAMasterTakesItsAggregateRowsLoadedOrNot)
{
    addEntry(1, 1, "100,00");
    addEntry(1, 2, "5,00");
    // Three splits for entry 1 and, below, one for entry 2, which must survive. The values are
    // raw: 10000 is 1,00.
    for (int cc : {10, 20, 30})
        Sql::exec(conn(), QStringLiteral("INSERT INTO T_LCC VALUES (1, 1, 0, ?, 10000)"), {cc});
    Sql::exec(conn(), QStringLiteral("INSERT INTO T_LCC VALUES (1, 2, 0, 10, 50000)"));

    TDAOFactory lan(nullptr, QString(), QStringLiteral("tbTLAN"), QStringLiteral("T_LAN"));
    TDAOFactory lcc(nullptr, QString(), QStringLiteral("tbTLCC"), QStringLiteral("T_LCC"), dtFireBird, tpMemory);
    lan.AddAggregateDAO(&lcc);
    lan.CommandText(QStringLiteral("select * from T_LAN where BDCODEMP = 1 and BDCHAVE = 1"));
    // Only one of the three splits is loaded.
    lcc.CommandText(QStringLiteral("select * from T_LCC where BDCODEMP = 1 and BDCHAVE = 1 and BDCODTPCC = 10"));
    lan.Delete();
    // The loaded split leaves the detail manager as soon as the master's row is deleted, before
    // anything is committed.
    EXPECT_TRUE(lcc.IsEmpty());
    // Splits 20 and 30 were never loaded, so no change log holds them. Commit has to delete them
    // in the table by the master's key; otherwise they would be left behind or the foreign key
    // would stop the delete.
    lan.Commit();
    EXPECT_EQ(count("T_LAN"), 1);
    EXPECT_EQ(count("T_LCC"), 1) << "the other entry's split stays";
}

// A detail linked by part of the master's key would take other masters'
// rows with a deleted one: it is refused where it is declared.
TEST_P(Dao, AnAggregateLackingPartOfTheMastersKeyIsRefused)
{
    // Notes keyed by the entry's number alone, without its company.
    Sql::exec(conn(), QStringLiteral("CREATE TABLE T_LAN_OBS (BDCHAVE INTEGER NOT NULL, BDSEQ INTEGER NOT NULL, BDOBS VARCHAR(40), "
                                     "CONSTRAINT PK_T_LAN_OBS PRIMARY KEY (BDCHAVE, BDSEQ))"));
    TDAOFactory lan(nullptr, QString(), QStringLiteral("tbTLAN"), QStringLiteral("T_LAN"));
    TDAOFactory obs(nullptr, QString(), QStringLiteral("tbTLANOBS"), QStringLiteral("T_LAN_OBS"), dtFireBird, tpMemory);
    // Caught by hand to compare the whole message, which must name both tables and the missing
    // column.
    try {
        lan.AddAggregateDAO(&obs);
        ADD_FAILURE() << "accepted";
    } catch (const EDataSet &e) {
        EXPECT_EQ(e.message(), QStringLiteral("A tabela T_LAN_OBS não pode ser agregada à tabela T_LAN: falta-lhe a coluna BDCODEMP "
                                              "da chave de T_LAN, e sem ela a exclusão de um registro de T_LAN apagaria registros "
                                              "de T_LAN_OBS que pertencem a outros."));
    }
    // A refused detail must not remain in the list, or a later delete would still follow the link.
    EXPECT_TRUE(lan.Aggregates().isEmpty());
    TDAOFactory lcc(nullptr, QString(), QStringLiteral("tbTLCC"), QStringLiteral("T_LCC"), dtFireBird, tpMemory);
    EXPECT_NO_THROW(lan.AddAggregateDAO(&lcc)) << "the whole key is there";

    // Declared before any database was open: refused when the link is
    // first used, before anything is deleted.
    Connection::setDefaultConnection(nullptr);
    // With no default connection the tables' keys cannot be looked up, so the declaration has to
    // be accepted unchecked for now.
    TDAOFactory semBanco(nullptr, QString(), QStringLiteral("tbTLAN"), QStringLiteral("T_LAN"));
    TDAOFactory obsSemBanco(nullptr, QString(), QStringLiteral("tbTLANOBS"), QStringLiteral("T_LAN_OBS"), dtFireBird, tpMemory);
    semBanco.AddAggregateDAO(&obsSemBanco);
    Connection::setDefaultConnection(&conn());
    addEntry(1, 1, "1,00");
    addEntry(2, 1, "2,00");
    // Both notes carry BDCHAVE 1 and nothing in the table tells the companies apart. Deleting
    // entry 1 of company 1 by that column alone would take both.
    Sql::exec(conn(), QStringLiteral("INSERT INTO T_LAN_OBS (BDCHAVE, BDSEQ, BDOBS) VALUES (1, 1, 'empresa 1'), (1, 2, 'empresa 2')"));
    semBanco.CommandText(QStringLiteral("select * from T_LAN where BDCODEMP = 1 and BDCHAVE = 1"));
    // The refusal comes from Delete, not from Commit, so the master's row is not even marked as
    // deleted and no change is pending.
    EXPECT_THROW(semBanco.Delete(), EDataSet);
    EXPECT_FALSE(semBanco.UpdatesPending());
    EXPECT_EQ(count("T_LAN"), 2);
    EXPECT_EQ(count("T_LAN_OBS"), 2);
}

TEST_P(Dao, ARowChangedElsewhereIsNotOverwrittenSilently)
{
    addEntry(1, 1, "10,00");
    TDAOFactory mgr(nullptr, QString(), QStringLiteral("tbTLAN"), QStringLiteral("T_LAN"));
    mgr.Open();
    // Removes the row after the manager has loaded it, as another user might.
    Sql::exec(conn(), QStringLiteral("DELETE FROM T_LAN"));
    mgr.Edit();
    mgr.FN("BDHISTORICO").SetAsString(QStringLiteral("Corrigido"));
    mgr.Post();
    // The update finds no row to change. That counts as an error, not as a success with zero rows.
    EXPECT_THROW(mgr.Commit(), EDatabase);
    mgr.RollBack();
    EXPECT_FALSE(mgr.UpdatesPending());
    // RollBack returns to the values that were loaded; it does not read the table again, where the
    // row no longer exists.
    EXPECT_EQ(mgr.FN("BDHISTORICO").AsString(), QStringLiteral("Venda"));
}

TEST_P(Dao, ScriptRunsWholeOrNotAtAll)
{
    // The third statement repeats key (1, 1) and breaks the primary key after two good inserts.
    // The failure comes back as text, not as an exception, and an empty text means success.
    const QString err = TDAOFactory::Executa_Script(
        {QStringLiteral("INSERT INTO T_LAN (BDCODEMP, BDCHAVE, BDVALOR) VALUES (1, 1, 100)"),
         QStringLiteral("INSERT INTO T_LAN (BDCODEMP, BDCHAVE, BDVALOR) VALUES (1, 2, 200)"),
         QStringLiteral("INSERT INTO T_LAN (BDCODEMP, BDCHAVE, BDVALOR) VALUES (1, 1, 300)")});
    EXPECT_FALSE(err.isEmpty());
    EXPECT_TRUE(err.contains(QStringLiteral("T_LAN"))) << err.toStdString();
    EXPECT_EQ(count("T_LAN"), 0) << "a half-applied script is a fault";
    // Key (1, 1) can be inserted again only because the first script was undone completely.
    EXPECT_TRUE(TDAOFactory::Executa_Script({QStringLiteral("INSERT INTO T_LAN (BDCODEMP, BDCHAVE, BDVALOR) VALUES (1, 1, 100)"),
                                             QStringLiteral("UPDATE T_LAN SET BDVALOR = 5 WHERE BDCHAVE = 1")})
                    .isEmpty());
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDVALOR FROM T_LAN")).toInt(), 5);
}

TEST_P(Dao, TheTemplateGivesPacketsAndTheManagerGivesTheTable)
{
    // 120 rows need three packets of 50, 50 and 20, so one packet is easily told from the full
    // set.
    for (int i = 1; i <= 120; ++i)
        addEntry(1, i, "1,00");
    TDataModule dm;
    dm.setObjectName(QStringLiteral("dmTesteConsulta"));
    TClientDataSet *tpl = dm.addTemplate(QStringLiteral("tbTORC"), QStringLiteral("dspTORC"), QStringLiteral("dmProviders.x"));
    tpl->PacketRecords = 50;
    tpl->FetchOnDemand = true;
    // The registry is given a pointer to a local object, so the module must be unregistered before
    // the test returns.
    TModuloInstance::RegisterDataModule(dm.objectName(), &dm);

    // Named in another case, on a template of budgets, over the entries table.
    TDAOFactory mgr(nullptr, QStringLiteral("DMTESTECONSULTA"), QStringLiteral("tbTORC"), QStringLiteral("T_LAN"));
    mgr.Open();
    EXPECT_EQ(mgr.DataSet().VisibleCount(), 50) << "one packet at open";
    // Asking for the count fetches the packets still missing, so it gives 120 and not the 50 seen
    // just before.
    EXPECT_EQ(mgr.RecordCount(), 120);
    EXPECT_TRUE(mgr.FN("BDHISTORICO").AsString() == QStringLiteral("Venda")) << "entries, not budgets";

    // An unknown template is reported by the constructor, not put off until Open.
    EXPECT_THROW(TDAOFactory(nullptr, QStringLiteral("dmTesteConsulta"), QStringLiteral("tbNaoExiste"), QStringLiteral("T_LAN")),
                 EDataSet);
    TModuloInstance::UnregisterDataModule(dm.objectName());
    // The same names worked above; once the module is unregistered they are refused.
    EXPECT_THROW(TDAOFactory(nullptr, QStringLiteral("dmTesteConsulta"), QStringLiteral("tbTORC"), QStringLiteral("T_LAN")),
                 EDataSet);
}

TEST_P(Dao, PooledSqlManagersAreReused)
{
    addEntry(1, 1, "1,00");
    TSQLMGR *a = TSQLMGR::getSQLMgr_do_Pool();
    a->CommandText(QStringLiteral("select count(*) as N from T_LAN"));
    EXPECT_EQ(a->FN("N").AsInteger(), 1);
    // Giving a manager back closes its query but does not destroy it, so the pointer stays usable
    // for the checks below.
    TSQLMGR::devolveSQLMgr_Pool(a);
    EXPECT_FALSE(a->Active());
    EXPECT_EQ(TSQLMGR::getSQLMgr_do_Pool(), a);
    // With eaExecute the result is the number of rows changed. The bound 1 is a raw unit, 0,0001.
    EXPECT_EQ(a->CommandText(QStringLiteral("update T_LAN set BDVALOR = BDVALOR + ?"), eaExecute, false, {1}), 1);
    TSQLMGR::devolveSQLMgr_Pool(a);
}

// Without this the TEST_P cases above would have no parameter to run with.
ZORV_ON_EACH_BACKEND(Dao);

// The third argument is the text built so far, and a joiner is put in front only when it is not
// empty. Code 0 gives AND, 1 gives OR, 4 gives a comma for SET lists, and an unknown code such as
// 9 throws.
TEST(TOperadores, JoinsConditionsOnlyAfterTheFirst)
{
    QString where;
    where += TOperadores::GetOpType(0, QStringLiteral("A = ?"), where);
    where += TOperadores::GetOpType(1, QStringLiteral("B = ?"), where);
    where += TOperadores::GetOpType(0, QStringLiteral("C = ?"), where);
    // No parentheses are added, so SQL reads this as A or (B and C).
    EXPECT_EQ(where, QStringLiteral("A = ? OR B = ? AND C = ?"));
    QString sets;
    sets += TOperadores::GetOpType(4, QStringLiteral("BDX = ?"), sets);
    sets += TOperadores::GetOpType(4, QStringLiteral("BDY = ?"), sets);
    EXPECT_EQ(sets, QStringLiteral("BDX = ?, BDY = ?"));
    EXPECT_THROW(TOperadores::GetOpType(9, QStringLiteral("X"), QStringLiteral("Y")), std::invalid_argument);
}

} // namespace
