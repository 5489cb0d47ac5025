// The audit log: what a record holds, markers out, transaction kept.
#include "platform/db/Dialect.h"
#include "platform/db/Migrations.h"
#include "platform/db/Sql.h"
#include "platform/db/TLogEvent.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/HostGlobals.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace zorv;

namespace {

// Checks the audit log against each database backend: a record is built or logged, then
// ZORV_LOG_EVENT is read back with plain SQL and compared. The fixture puts user 42 in the host
// globals before each test and restores the old value after, since records without an explicit
// user take theirs from there. Two ways of writing are covered, a TLogEvent filled step by step
// and saved with Gravar, and a Logger that does it in one call; both return the new key. The last
// tests cover how keys are given out on PostgreSQL and the text helpers, which need no database.
class TLogEventTest : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        m_savedUser = hostGlobals().WP_CODIGOUSUARIO;
        hostGlobals().WP_CODIGOUSUARIO = 42;
    }
    void TearDown() override
    {
        hostGlobals().WP_CODIGOUSUARIO = m_savedUser;
        DbBackendTest::TearDown();
    }
    int count() { return Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_LOG_EVENT")).toInt(); }

private:
    int m_savedUser = 0;
};

TEST_P(TLogEventTest, RecordHoldsTheEventWithMarkersRemoved)
{
    TLogEvent log;
    log.SetAcao(TAcaoLog::Alteracao);
    log.SetTabela(QStringLiteral("^ZORV_EMPRESAS_TLAN"));
    log.SetEmpresa(15);
    // Markers go but the text they enclose stays: ~123~ is stored as 123 and ^CNPJ as CNPJ.
    log.Add(QStringLiteral("Lançamento ~123~ da empresa ^CNPJ ~12.345.678/0001-90~ alterado"));
    // Label, old value and new value become one line of BDTEXTO, and the values lose their markers
    // too: ~A~ ends as A.
    log.AddAlteracao(QStringLiteral("Histórico"), QStringLiteral("Pagto ~A~"), QStringLiteral("^NF 10"));
    // Doubled and unpaired markers must vanish as well, so removal cannot depend on finding a
    // matching pair.
    log.Add(QStringLiteral("Valor^^ ~~sem~ marcas"));
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const qint64 code = log.Gravar(conn());
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);

    QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDCODIGO, BDACAO, BDTABELA, BDCODEMP, BDCODUSUARIO, BDDATAHORA, BDTEXTO "
                                                    "FROM ZORV_LOG_EVENT"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), code);
    EXPECT_EQ(q.value(1).toInt(), static_cast<int>(TAcaoLog::Alteracao));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("ZORV_EMPRESAS_TLAN"));
    EXPECT_EQ(q.value(3).toInt(), 15);
    EXPECT_EQ(q.value(4).toInt(), 42);
    const QDateTime when = Dialect::toDateTime(q.value(5));
    // The lower bound is cut to the whole second because the stored time may carry no
    // milliseconds. With before at 10:00:04.700 the bound is 10:00:04.000, and an event stored as
    // 10:00:05 passes.
    EXPECT_TRUE(when >= before.addMSecs(-before.time().msec()) && when <= after) << q.value(5).toString().toStdString();
    EXPECT_EQ(q.value(6).toString(), QStringLiteral("Lançamento 123 da empresa CNPJ 12.345.678/0001-90 alterado\n"
                                                    "Histórico[DE: Pagto A] <-> [PARA: NF 10]\n"
                                                    "Valor sem marcas"));
    EXPECT_FALSE(q.next());
}

TEST_P(TLogEventTest, EachRecordGetsItsOwnKeyAndFollowsTheTransaction)
{
    Logger logger(conn());
    const qint64 a = logger.log(TAcaoLog::Processo, QStringLiteral("ZORV_X"), 1, {QStringLiteral("um")});
    const qint64 b = logger.error(QStringLiteral("ZORV_X"), 1, QStringLiteral("falhou"));
    EXPECT_LT(a, b);
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDACAO FROM ZORV_LOG_EVENT WHERE BDCODIGO = ?"), {b}).toInt(),
              static_cast<int>(TAcaoLog::Erro));

    // Written inside a process that fails: gone with it.
    EXPECT_THROW(
        {
            Transaction tx(conn());
            logger.log(TAcaoLog::Importacao, QStringLiteral("ZORV_X"), 1, {QStringLiteral("importado")});
            throw std::runtime_error("a importação falhou");
        },
        std::runtime_error);
    // Only a and b remain: the exception destroys tx without a commit, which rolls the third
    // record back.
    EXPECT_EQ(count(), 2);

    // An explicit user wins over the logged-in one.
    TLogEvent e(TAcaoLog::Exclusao, QStringLiteral("ZORV_X"), 2);
    e.SetUsuario(7);
    const qint64 c = e.Gravar(conn());
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDCODUSUARIO FROM ZORV_LOG_EVENT WHERE BDCODIGO = ?"), {c}).toInt(), 7);
}

// On the server every writing transaction logs; none may wait for another
// to commit just to get its audit key.
TEST_P(TLogEventTest, TwoOpenTransactionsLogWithoutWaitingForEachOther)
{
    if (!isPostgreSQL())
        GTEST_SKIP() << "o SQLite admite um escritor por vez";
    std::unique_ptr<Connection> outra = db().connect();
    // A wait fails the test instead of hanging it.
    for (Connection *c : {&conn(), outra.get()})
        Sql::exec(*c, QStringLiteral("SET lock_timeout = '2s'"));
    // b stays 0 if the second session's log throws, as EXPECT_NO_THROW reports the failure and
    // carries on.
    qint64 a = 0, b = 0;
    {
        Transaction ta(conn());
        a = Logger(conn()).log(TAcaoLog::Processo, QStringLiteral("ZORV_X"), 1, {QStringLiteral("primeira")});
        Transaction tb(*outra);
        // ta is still open with its record uncommitted. A key taken from a row that ta had locked
        // would wait here until the two-second timeout and throw.
        EXPECT_NO_THROW(b = Logger(*outra).log(TAcaoLog::Processo, QStringLiteral("ZORV_X"), 2, {QStringLiteral("segunda")}));
        // The same check the other way round: the first session logs again while tb holds an
        // uncommitted record.
        EXPECT_NO_THROW(Logger(conn()).log(TAcaoLog::Processo, QStringLiteral("ZORV_X"), 1, {QStringLiteral("terceira")}));
        // The transaction opened last commits first, so neither depends on the other's end.
        tb.commit();
        ta.commit();
    }
    EXPECT_NE(a, b);
    EXPECT_EQ(count(), 3);
}

// The audit keys of the server come from a sequence that starts above every
// key handed out before it existed, by the table or by the old counter.
TEST_P(TLogEventTest, TheServersKeySequenceStartsAboveEveryKeyGiven)
{
    if (!isPostgreSQL())
        GTEST_SKIP() << "o SQLite guarda o contador";
    QString script;
    for (const Migration &m : Migrations::migrationsOf(QStringLiteral("platform")))
        if (m.name == QLatin1String("chave_log_sequencia"))
            script = m.sql;
    // Stops before the loop drops the sequence, since an empty script would not bring it back.
    ASSERT_FALSE(script.isEmpty());
    struct Case {
        qint64 maiorNaTabela; // 0: no record
        qint64 contador;      // 0: no counter row
        qint64 proxima;
    };
    // The next key is one above the larger of the two sources: 500 and 700 give 701, 900 and 700
    // give 901, nothing at all gives 1. The 99999 inserted below for company 5 must not count.
    const Case cases[] = {{500, 700, 701}, {900, 700, 901}, {0, 0, 1}, {40, 0, 41}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.proxima);
        Sql::exec(conn(), QStringLiteral("DELETE FROM ZORV_LOG_EVENT"));
        Sql::exec(conn(), QStringLiteral("DELETE FROM ZORV_CHAVES"));
        // The script has to run as on a database that does not have the sequence yet.
        Sql::exec(conn(), QStringLiteral("DROP SEQUENCE ZORV_LOG_EVENT_SEQ"));
        // Statements kept prepared from an earlier pass may still refer to the sequence just
        // dropped.
        conn().clearPreparedStatements();
        if (k.maiorNaTabela)
            Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_LOG_EVENT (BDCODIGO, BDACAO, BDCODEMP, BDCODUSUARIO, BDDATAHORA) "
                                             "VALUES (?, 4, 1, 1, '2024-01-01 00:00:00')"),
                      {k.maiorNaTabela});
        if (k.contador)
            Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_CHAVES (BDCODEMP, BDTIPO, BDULTIMA) VALUES (0, 'ZORV_LOG_EVENT', ?)"),
                      {k.contador});
        // Another company's counter of the same kind is no audit key.
        Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_CHAVES (BDCODEMP, BDTIPO, BDULTIMA) VALUES (5, 'ZORV_LOG_EVENT', 99999)"));
        for (const QString &statement : Migrations::statementsFor(script, DatabaseKind::PostgreSQL))
            Sql::exec(conn(), statement);
        EXPECT_EQ(Logger(conn()).log(TAcaoLog::Processo, QStringLiteral("ZORV_X"), 1, {QStringLiteral("x")}), k.proxima);
    }
}

// Supplies the backends for the TEST_P cases above; those meant for PostgreSQL skip themselves
// elsewhere.
ZORV_ON_EACH_BACKEND(TLogEventTest);

TEST(TLogEvent, ChangeLineAndActionNames)
{
    EXPECT_EQ(TLogEvent::LinhaAlteracao(QStringLiteral("Conta"), QStringLiteral("1.1"), QStringLiteral("1.2")),
              QStringLiteral("Conta[DE: 1.1] <-> [PARA: 1.2]"));
    // The label is kept as given, trailing space included, and a null old value leaves an empty
    // place after DE.
    EXPECT_EQ(TLogEvent::LinhaAlteracao(QStringLiteral("Nome "), QString(), QStringLiteral("X")), QStringLiteral("Nome [DE: ] <-> [PARA: X]"));
    EXPECT_EQ(nomeAcao(TAcaoLog::Inclusao), QStringLiteral("Inclusão"));
    EXPECT_EQ(nomeAcao(TAcaoLog::Exportacao), QStringLiteral("Exportação"));
}

} // namespace
