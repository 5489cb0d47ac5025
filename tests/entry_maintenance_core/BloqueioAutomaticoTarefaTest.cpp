// The automatic period lock as the scheduler runs it: which month it locks,
// what it covers, when it stands back, and two runs at once for one company.

#include "entry_maintenance/uAutoThreadBloqueioAutomatico.h"
#include "entry_maintenance/uConfigBloqueioAutomaticoMGR.h"
#include "platform/accounting/TBloqLanMGR.h"
#include "platform/db/Sql.h"
#include "platform/db/TDAOFactory.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/tasks/AgendaTarefas.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace zorv {
namespace {

// Companies 1 and 2; users 1 (the administrator), 2 and 3 in group 10 and
// 4 in no group; lockable screens of the accounting, payroll and fiscal
// systems, one valid in every system and one of another system.
void semeia(Connection &c)
{
    Sql::exec(c, QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP) VALUES (1, 'Alfa'), (2, 'Beta')"));
    Sql::exec(c, QStringLiteral("INSERT INTO TUSUARIO (BDCODUSU, BDNOMUSU) VALUES (1, 'ADMIN'), (2, 'ANA'), "
                                "(3, 'BRUNO'), (4, 'CARLA')"));
    Sql::exec(c, QStringLiteral("INSERT INTO TGRUPOUSUARIO (BDCODGRUPO, BDNOMGRUPO) VALUES (10, 'Contábil')"));
    // Users 1 and 4 stay outside the group on purpose: the tests expect a lock to reach user 4 all
    // the same and to spare user 1.
    Sql::exec(c, QStringLiteral("INSERT INTO TGRUPOUSUARIO_USUARIO (BDCODGRUPO, BDCODUSU) VALUES (10, 2), (10, 3)"));
    // The system code decides the expected result: 101 (system 2), 102 (system 3) and 103 (system
    // 0, valid everywhere) must be locked, 104 (system 7) must not. Screens of system 4 are not
    // added here; the first test reads them from the schema.
    Sql::exec(c, QStringLiteral("INSERT INTO TBLOQLAN (BDCODBLQ, BDCODSIS, BDRECURSO, BDDESCRICAO) VALUES "
                                "(101, 2, 'frCalculoFolha', 'Cálculo da folha'), "
                                "(102, 3, 'frLancamentoNotas', 'Notas fiscais'), "
                                "(103, 0, 'frCadastroGeral', 'Cadastros gerais'), "
                                "(104, 7, 'frLalur', 'Lalur')"));
}

int conta(Connection &c, const QString &sql, const QVariantList &params = {})
{
    // A null or missing value converts to 0, so a query without a row reads as a count of zero.
    return Sql::scalar(c, sql, params).toInt();
}

// Each test starts from the seeded companies, users and screens. The tests lay locks either by
// hand with bloqueia or through the task with roda, then read the tables back with lista,
// bloqueios and registrosJaBloqueado.
class BloqueioAutomaticoTarefa : public DbBackendTest {
protected:
    TestDatabase::Options options() const override
    {
        TestDatabase::Options o;
        o.storage = TestDatabase::Storage::File; // the concurrent runs need their own connections
        return o;
    }
    void SetUp() override
    {
        DbBackendTest::SetUp();
        semeia(conn());
        hostGlobals().WP_CODIGOUSUARIO = 1;
    }

    // Runs the task on conn (the fixture's connection when none).
    int roda(const QString &empresa, const QString &data, Connection *c = nullptr)
    {
        // A new task for each call, so no code is carried over from an earlier run. The tests read
        // a result above 0 as a lock made and anything else as none; errors raised by runTask pass
        // through to the caller.
        TAutoThreadBloqueioAutomatico t;
        t.SetConnection(c ? c : &conn());
        t.runTask({{QStringLiteral("cod_empresa"), empresa}, {QStringLiteral("data_bloq"), data}});
        return t.CodigoBloqueio();
    }
    void bloqueia(int empresa, QDate ini, QDate fim)
    {
        // Sets only the company and the two dates, both of which belong to the lock. The other
        // members keep their defaults, which is enough for tests that look only at the period or
        // the count.
        TNovoBloqueio b;
        b.empresa = empresa;
        b.dataInicial = ini;
        b.dataFinal = fim;
        TBloqLanMGR::Bloquear(conn(), b);
    }
    QList<int> lista(const QString &sql, const QVariantList &params = {})
    {
        QList<int> out;
        QSqlQuery q = Sql::query(conn(), sql, params);
        // Keeps the first column only, in the order the query gives; callers that compare whole
        // lists therefore sort in their SQL.
        while (q.next())
            out << q.value(0).toInt();
        return out;
    }
    int bloqueios(int empresa)
    {
        return conta(conn(), QStringLiteral("SELECT COUNT(*) FROM TBLOQLAN_EMPRESA WHERE BDCODEMP = ?"), {empresa});
    }
    int registrosJaBloqueado(int empresa)
    {
        // The message contains a fixed reference, 03/2024, so this count only means something
        // after a run for March 2024. The percent signs at both ends allow other text around it.
        return conta(conn(),
                     QStringLiteral("SELECT COUNT(*) FROM ZORV_LOG_EVENT WHERE BDTABELA = 'TBLOQLAN_EMPRESA' AND "
                                    "BDCODEMP = ? AND BDTEXTO LIKE ?"),
                     {empresa, QStringLiteral("%Não foi efetuado bloqueio automático, pois já há bloqueio na "
                                              "referência 03/2024.%")});
    }
};

TEST_P(BloqueioAutomaticoTarefa, AnyDayOfTheMonthLocksTheWholeMonthForEveryScreenAndEveryUserButUser1)
{
    // The application must exist but must not be a QGuiApplication, so the cast has to give null.
    // This holds only if the test program starts with a plain QCoreApplication.
    ASSERT_NE(qApp, nullptr);
    EXPECT_EQ(qobject_cast<QGuiApplication *>(qApp), nullptr) << "the task needs no GUI application";

    // A day in the middle of the month, so that the dates checked below, 1 and 31 March, cannot
    // simply be the parameter copied.
    const int codigo = roda(QStringLiteral("1"), QStringLiteral("17/03/2024"));
    ASSERT_GT(codigo, 0);
    {
        QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDCODEMP, BDDATAINICIAL, BDDATAFINAL FROM "
                                                        "TBLOQLAN_EMPRESA WHERE BDCODBLE = ?"),
                                 {codigo});
        // Stops when the lock has no row, since the values below could not be read.
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 1);
        EXPECT_EQ(Dialect::toDate(q.value(1)), QDate(2024, 3, 1));
        EXPECT_EQ(Dialect::toDate(q.value(2)), QDate(2024, 3, 31));
    }

    // The accounting system's screens of the schema, the payroll's, the
    // fiscal's and the one valid everywhere; not the other system's.
    const QList<int> recursos = lista(
        QStringLiteral("SELECT BDCODBLQ FROM TBLOQLAN_EMPRESA_RECURSO WHERE BDCODBLE = ? ORDER BY 1"), {codigo});
    const QList<int> contabeis = lista(QStringLiteral("SELECT BDCODBLQ FROM TBLOQLAN WHERE BDCODSIS = 4 ORDER BY 1"));
    // With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(contabeis.isEmpty());
    for (int r : contabeis)
        EXPECT_TRUE(recursos.contains(r)) << r;
    for (int r : {101, 102, 103})
        EXPECT_TRUE(recursos.contains(r)) << r;
    EXPECT_FALSE(recursos.contains(104));

    // Users 2, 3 and 4 (in no group) are held back; user 1 is not.
    const QList<int> usuarios = lista(
        QStringLiteral("SELECT BDCODUSU FROM TBLOQLAN_EMPRESA_USUARIO WHERE BDCODBLE = ? ORDER BY 1"), {codigo});
    // Compares the complete list, so an additional user, such as user 1, fails as well as a
    // missing one.
    EXPECT_EQ(usuarios, (QList<int>{2, 3, 4}));
    const QList<int> nenhuma;
    // An empty answer means the period is open to the user; a text means it is locked. User 1 gets
    // through on 5 March although the lock covers that day.
    EXPECT_TRUE(TBloqLanMGR::VerificaPeriodoLancamento(conn(), 1, QDate(2024, 3, 5), QDate(2024, 3, 5), nenhuma, nenhuma,
                                                       QStringLiteral("frLancamento"), 1)
                    .isEmpty());
    // One user from the group and one without any, so both ways of being found are tried.
    for (int u : {2, 4})
        EXPECT_FALSE(TBloqLanMGR::VerificaPeriodoLancamento(conn(), 1, QDate(2024, 3, 5), QDate(2024, 3, 5), nenhuma,
                                                            nenhuma, QStringLiteral("frLancamento"), u)
                         .isEmpty())
            << u;
    // Another company and the months around stay open.
    EXPECT_EQ(bloqueios(2), 0);
    // The first day after the lock, asked for user 2, whom the same lock stops in March.
    EXPECT_TRUE(TBloqLanMGR::VerificaPeriodoLancamento(conn(), 1, QDate(2024, 4, 1), QDate(2024, 4, 1), nenhuma, nenhuma,
                                                       QStringLiteral("frLancamento"), 2)
                    .isEmpty());
}

TEST_P(BloqueioAutomaticoTarefa, ALockThatTouchesTheMonthStopsTheRunAndIsLogged)
{
    // Both ends of a lock count. It touches March when it starts on or before 31 March and ends on
    // or after 1 March: 1 February to 1 March meets both conditions and stops the run, while 1 to
    // 28 February fails the second and does not.
    const struct {
        QDate inicio, fim;
        bool impede;
    } casos[] = {
        {QDate(2024, 3, 15), QDate(2024, 3, 20), true},  // inside March
        {QDate(2024, 2, 1), QDate(2024, 3, 1), true},    // ends on its first day
        {QDate(2024, 3, 31), QDate(2024, 4, 10), true},  // starts on its last day
        {QDate(2024, 2, 1), QDate(2024, 2, 28), false},  // ends before it
        {QDate(2024, 4, 1), QDate(2024, 4, 30), false},  // starts after it
    };
    int empresa = 0;
    for (const auto &caso : casos) {
        // Each case gets a company of its own, 1 to 5, so the lock of one case cannot stop the
        // next. Only 1 and 2 come from the seed; the others are inserted here.
        ++empresa;
        if (empresa > 2)
            Sql::exec(conn(), QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP) VALUES (?, 'Outra')"), {empresa});
        bloqueia(empresa, caso.inicio, caso.fim);
        // The date is given in ISO form here and as day/month/year in the other tests; the task
        // has to accept both.
        const int codigo = roda(QString::number(empresa), QStringLiteral("2024-03-09"));
        SCOPED_TRACE(caso.inicio.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(codigo > 0, !caso.impede);
        // The lock laid by hand counts too: 1 means the task added nothing, 2 means it added its
        // own.
        EXPECT_EQ(bloqueios(empresa), caso.impede ? 1 : 2);
        EXPECT_EQ(registrosJaBloqueado(empresa), caso.impede ? 1 : 0);
    }
}

TEST_P(BloqueioAutomaticoTarefa, BadParametersAndNobodyToLockAreRaisedAndWriteNothing)
{
    // In turn: a company that is not a number, zero, one that does not exist, a day missing from
    // the calendar, and an empty date.
    for (const auto &p : {std::pair{"abc", "10/03/2024"}, std::pair{"0", "10/03/2024"}, std::pair{"99", "10/03/2024"},
                          std::pair{"1", "31/02/2024"}, std::pair{"1", ""}}) {
        SCOPED_TRACE(std::string(p.first) + " " + p.second);
        EXPECT_THROW(roda(QString::fromLatin1(p.first), QString::fromLatin1(p.second)), TErroException);
    }
    // Without users but user 1 the lock would hold back everybody.
    Sql::exec(conn(), QStringLiteral("DELETE FROM TGRUPOUSUARIO_USUARIO"));
    // Memberships were deleted first, so none is left pointing at a user who is gone.
    Sql::exec(conn(), QStringLiteral("DELETE FROM TUSUARIO WHERE BDCODUSU <> 1"));
    // These parameters are valid, so the error can only come from having nobody to lock.
    EXPECT_THROW(roda(QStringLiteral("1"), QStringLiteral("10/03/2024")), TErroException);
    // Covers the failed runs of the loop as well: none of them may have left a lock behind.
    EXPECT_EQ(conta(conn(), QStringLiteral("SELECT COUNT(*) FROM TBLOQLAN_EMPRESA")), 0);
}

TEST_P(BloqueioAutomaticoTarefa, RunsAtOnceOnTheirOwnConnectionsLockEachCompanyOnceWithUniqueCodes)
{
    // A code taken by hand earlier is never handed out again.
    bloqueia(2, QDate(2023, 1, 1), QDate(2023, 1, 31));
    constexpr int kRodadas = 3;
    for (int rodada = 0; rodada < kRodadas; ++rodada) {
        // Rounds 0, 1 and 2 give 05/03/2024, 05/04/2024 and 05/05/2024. A new month each time
        // keeps the lock of one round from stopping the next.
        const QString data = QStringLiteral("05/%1/2024").arg(rodada + 3, 2, 10, QLatin1Char('0'));
        std::atomic<int> prontas{0};
        std::vector<std::thread> threads;
        // One slot per thread, sized before the threads start, so they write without a mutex and
        // the vector never moves. A slot still at -1 means that its run returned no code.
        std::vector<int> codigos(4, -1);
        std::vector<std::string> erros(4);
        for (int i = 0; i < 4; ++i) {
            // i is copied because the loop goes on changing it. The rest is taken by reference,
            // which holds because the threads are joined before these variables go out of scope.
            threads.emplace_back([&, i] {
                try {
                    // Opened inside the thread that uses it, as Qt allows a database connection to
                    // be used only from the thread that created it.
                    std::unique_ptr<Connection> c = db().connect();
                    ++prontas;
                    // Holds each thread until all four are connected, so that the runs really
                    // compete instead of following one another.
                    while (prontas.load() < 4)
                        std::this_thread::yield();
                    // Threads 0 and 2 take company 1, threads 1 and 3 company 2, so each company
                    // has two runs for the same month.
                    codigos[i] = roda(QString::number(i % 2 + 1), data, c.get());
                } catch (const std::exception &e) {
                    // An exception leaving a thread function would end the whole program, so its
                    // text is kept and checked after the join.
                    erros[i] = e.what();
                }
            });
        }
        for (std::thread &t : threads)
            t.join();
        for (const std::string &e : erros)
            EXPECT_EQ(e, "");
        for (int empresa : {1, 2}) {
            // Company 1 has slots 0 and 2, company 2 has slots 1 and 3. Exactly one of the pair
            // must have a code: the other run finds the month locked and returns without an error.
            const int feitos = (codigos[empresa - 1] > 0) + (codigos[empresa + 1] > 0);
            EXPECT_EQ(feitos, 1) << "company " << empresa << " run " << rodada;
        }
    }
    EXPECT_EQ(bloqueios(1), kRodadas);
    // One more than company 1, for the lock of January 2023 laid by hand.
    EXPECT_EQ(bloqueios(2), kRodadas + 1);
    // Three rounds for two companies plus the lock laid by hand make 7 rows, and 7 different
    // codes.
    EXPECT_EQ(conta(conn(), QStringLiteral("SELECT COUNT(DISTINCT BDCODBLE) FROM TBLOQLAN_EMPRESA")), 2 * kRodadas + 1);
}

TEST_P(BloqueioAutomaticoTarefa, TheSchedulerRunsEachConfiguredCompanyOnTheConfiguredDay)
{
    // The first configuration starts with January 2024 on day 31 for both companies, the second
    // with March 2024 on day 10 for company 2 alone.
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_CONFIG_BLOQUEIO_AUTO (BDCHAVE, BDREFERENCIA, BDDIA) VALUES "
                                     "(1, 202401, 31), (2, 202403, 10)"));
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_CONFIG_BLOQUEIO_AUTO_EMP (BDCHAVE, BDCODEMP) VALUES "
                                     "(1, 1), (1, 2), (2, 2)"));
    // Writes each execution as class name, company and date, so one comparison covers the tasks,
    // their parameters and their order.
    auto dia = [&](QDate d) {
        QStringList out;
        for (const TExecucaoAgendada &x : AgendaTarefas::ExecucoesDoDia(conn(), d))
            out << x.tarefa + QLatin1Char(' ') + x.parametros.value(QStringLiteral("cod_empresa")) + QLatin1Char(' ')
                       + x.parametros.value(QStringLiteral("data_bloq"));
        return out;
    };
    const QString t = QStringLiteral("TAutoThreadBloqueioAutomatico ");
    EXPECT_EQ(dia(QDate(2024, 1, 31)), QStringList()) << "December 2023 is before the configured month";
    EXPECT_EQ(dia(QDate(2024, 2, 28)), QStringList());
    // February 2024 has no day 31, so its last day, the 29th, takes its place, and the month
    // locked is January. The 28th, just above, must therefore give nothing.
    EXPECT_EQ(dia(QDate(2024, 2, 29)), (QStringList{t + "1 01/01/2024", t + "2 01/01/2024"}));
    EXPECT_EQ(dia(QDate(2024, 3, 31)), (QStringList{t + "1 01/02/2024", t + "2 01/02/2024"}));
    EXPECT_EQ(dia(QDate(2024, 3, 10)), QStringList()) << "February is before the second configuration's month";
    // Only company 2 belongs to the configuration for day 10, and March is the first month it
    // covers.
    EXPECT_EQ(dia(QDate(2024, 4, 10)), (QStringList{t + "2 01/03/2024"}));
    EXPECT_EQ(dia(QDate(2024, 4, 30)), (QStringList{t + "1 01/03/2024", t + "2 01/03/2024"}));
    EXPECT_EQ(dia(QDate(2024, 4, 29)), QStringList());

    // Run as the host runs them: by class name, each on its own connection.
    uAutoThreadBloqueioAutomatico_Initialization();
    std::vector<TExecucaoAgendada> execucoes = AgendaTarefas::ExecucoesDoDia(conn(), QDate(2024, 2, 29));
    AgendaTarefas::Executa(db().url(), execucoes);
    // Asked for again to get entries that carry no result from the first start.
    execucoes = AgendaTarefas::ExecucoesDoDia(conn(), QDate(2024, 2, 29));
    AgendaTarefas::Executa(db().url(), execucoes); // a second start the same day locks nothing more
    uAutoThreadBloqueioAutomatico_Finalization();
    // The list now holds the second start: a run that finds its month already locked still has to
    // end as completed.
    for (const TExecucaoAgendada &x : execucoes)
        EXPECT_EQ(x.resultado, TExecucaoAgendada::Concluida) << x.mensagem.toStdString();
    EXPECT_EQ(bloqueios(1), 1);
    EXPECT_EQ(bloqueios(2), 1);
}

ZORV_ON_EACH_BACKEND(BloqueioAutomaticoTarefa);

} // namespace
} // namespace zorv
