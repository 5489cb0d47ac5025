// The scheduler's day run by the host: `zorvanta schedule --date …` locks,
// in a process of its own without a window, the month before for each
// company of a configuration due that day, once.

#include "platform/db/Connection.h"
#include "platform/db/Sql.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zorv {
namespace {

// The code stays at -1 unless the process exits normally, so a crashed run can't pass for a
// success with code 0.
struct ExecucaoAgenda {
    int code = -1;
    QString out;
    QString err;
};

// Runs the built program to its end and returns its exit code with both output streams. It blocks,
// so by the time the test opens the database again the run has finished with it.
ExecucaoAgenda executaAgenda(const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets Qt start on a machine without a display; the rest of the
    // environment is inherited unchanged.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(QDir(QStringLiteral(ZORV_BIN_DIR)).filePath(QStringLiteral("zorvanta")), args);
    // Waits up to three minutes. The check is an EXPECT because the fatal ASSERT forms can only be
    // used in functions returning void.
    EXPECT_TRUE(p.waitForFinished(180000));
    ExecucaoAgenda r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

TEST(BloqueioAutomaticoAgenda, TheDayDueLocksEachConfiguredCompanyOnceAndOtherDaysNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString db = dir.filePath(QStringLiteral("agenda.db"));
    const ExecucaoAgenda demo = executaAgenda({QStringLiteral("--db"), db, QStringLiteral("demo")});
    ASSERT_EQ(demo.code, 0) << demo.err.toStdString();
    // Declared outside the block below because the later checks need it, while the connection in
    // the block must go out of scope before the next process opens the file.
    int empresa = 0;
    {
        Connection c(db);
        // MIN over an empty table gives NULL, which toInt turns into 0; the assertion after it
        // therefore also catches a demonstration without companies.
        empresa = Sql::scalar(c, QStringLiteral("SELECT MIN(BDCODEMP) FROM TEMPRESAS")).toInt();
        ASSERT_GT(empresa, 0);
        // Locks already in the demonstration data would spoil the count of exactly one at the end.
        Sql::exec(c, QStringLiteral("DELETE FROM TBLOQLAN_EMPRESA WHERE BDCODEMP = ?"), {empresa});
        Sql::exec(c, QStringLiteral("INSERT INTO TUSUARIO (BDCODUSU, BDNOMUSU) SELECT 9001, 'AGENDA' WHERE NOT EXISTS "
                                    "(SELECT 1 FROM TUSUARIO WHERE BDCODUSU = 9001)"));
        // Day 31 doesn't exist in February. In 2024 that month has 29 days, so the test expects
        // the configuration to fall due on the 29th, its last day, and not on the 28th.
        Sql::exec(c, QStringLiteral("INSERT INTO ZORV_CONFIG_BLOQUEIO_AUTO (BDCHAVE, BDREFERENCIA, BDDIA) VALUES "
                                    "(1, 202401, 31)"));
        Sql::exec(c, QStringLiteral("INSERT INTO ZORV_CONFIG_BLOQUEIO_AUTO_EMP (BDCHAVE, BDCODEMP) VALUES (1, ?)"),
                  {empresa});
    }
    // The list ends in the option's name, so each run below only appends its date.
    const QStringList base{QStringLiteral("--db"), db, QStringLiteral("schedule"), QStringLiteral("--date")};

    // One day before the due date: having nothing to do still counts as success, with code 0 and a
    // message saying so.
    const ExecucaoAgenda nada = executaAgenda(base + QStringList{QStringLiteral("28/02/2024")});
    EXPECT_EQ(nada.code, 0) << nada.err.toStdString();
    EXPECT_TRUE(nada.out.contains(QStringLiteral("Nenhuma tarefa agendada para 28/02/2024."))) << nada.out.toStdString();

    const QString concluida =
        QStringLiteral("Tarefa TAutoThreadBloqueioAutomatico da empresa %1 concluída.").arg(empresa);
    // The same day is run twice on the same database. Both runs must succeed and report the task
    // as concluded, although only the first has a lock to write.
    for (int vez = 0; vez < 2; ++vez) {
        const ExecucaoAgenda r = executaAgenda(base + QStringList{QStringLiteral("29/02/2024")});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(concluida)) << r.out.toStdString();
    }
    Connection c(db);
    EXPECT_EQ(Sql::scalar(c,
                          QStringLiteral("SELECT COUNT(*) FROM TBLOQLAN_EMPRESA WHERE BDCODEMP = ? AND BDDATAINICIAL = "
                                         "'2024-01-01' AND BDDATAFINAL = '2024-01-31'"),
                          {empresa})
                  .toInt(),
              1);
    // One log line says January was already locked. It can only come from the second run, as the
    // first found the table cleared for this company.
    EXPECT_EQ(Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM ZORV_LOG_EVENT WHERE BDCODEMP = ? AND BDTEXTO LIKE ?"),
                          {empresa, QStringLiteral("%pois já há bloqueio na referência 01/2024.%")})
                  .toInt(),
              1);

    // A date that isn't in the calendar must end in an error code and not be taken as a
    // neighbouring day.
    const ExecucaoAgenda ruim = executaAgenda(base + QStringList{QStringLiteral("31/02/2024")});
    EXPECT_NE(ruim.code, 0);
}

} // namespace
} // namespace zorv
