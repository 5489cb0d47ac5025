// The unattended year-end closing run by the host as the scheduler runs it:
// `zorvanta task TAutoThreadEncerramentoExercicio cod_empresa=… referencia=…
// rgPreparacao=…` on the demonstration database, its exit code, its message
// and the lines it leaves in the task log.

#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/rtl/Periods.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zorv {
namespace {

// What one run of the program leaves behind; -1 marks a run that didn't exit normally, distinct
// from the code 1 expected of a refused task.
struct ExecucaoTarefaEnc {
    int code = -1;
    QString out;
    QString err;
};

// Starts the program without a display, waits for it and collects the result. Each call is a
// separate process, so runs share nothing in memory, only the database file named in the
// arguments.
ExecucaoTarefaEnc executaZorvantaEnc(const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(QDir(QStringLiteral(ZORV_BIN_DIR)).filePath(QStringLiteral("zorvanta")), args);
    // A timeout after three minutes is recorded as a failure, but the function still returns what
    // it has read.
    EXPECT_TRUE(p.waitForFinished(180000));
    ExecucaoTarefaEnc r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// The demonstration database, made once for the file's tests; each test
// closes on a copy of its own.
class EncerramentoTarefaHost : public ::testing::Test {
protected:
    // Runs once before the first test. The directory has to exist before modelo() is called, since
    // that builds its path from s_dir.
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        const ExecucaoTarefaEnc demo = executaZorvantaEnc({QStringLiteral("--db"), modelo(), QStringLiteral("demo")});
        ASSERT_EQ(demo.code, 0) << demo.err.toStdString();
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir also removes the model database from disk.
        delete s_dir;
        s_dir = nullptr;
    }
    static QString modelo() { return s_dir->filePath(QStringLiteral("demo.db")); }

    // googletest builds a new fixture object for each test, so m_dir and the copy in it are never
    // shared and one test's closing can't be seen by another.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_db = m_dir.filePath(QStringLiteral("encerramento.db"));
        ASSERT_TRUE(QFile::copy(modelo(), m_db));
        // A month well inside the demonstration's year.
        m_mes = incMonth(anoMes(QDate::currentDate()), -3);
    }

    // Closes the fixture's month for one company, by default 1, the company the SQL and the
    // messages in the tests below refer to.
    ExecucaoTarefaEnc fechaMes(const QString &empresa = QStringLiteral("1"))
    {
        return executaZorvantaEnc({QStringLiteral("--db"), m_db, QStringLiteral("task"),
                                   QStringLiteral("TAutoThreadEncerramentoExercicio"), QStringLiteral("cod_empresa=") + empresa,
                                   QStringLiteral("referencia=%1").arg(m_mes), QStringLiteral("rgPreparacao=2")});
    }

    // The lines of the task's last run.
    QStringList linhasLog()
    {
        // The inner MAX looks at the runs of all tasks, not just this one. That works because
        // these tests run no other task on the copy; a later run of another task would make the
        // result empty. Ordering by BDCODIGO matters to callers that check the first and last
        // lines by position.
        Connection c(m_db);
        QStringList linhas;
        QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDTEXTO FROM ZORV_LOG_TAREFAS WHERE BDTAREFA = ? AND BDEXECUCAO = "
                                                   "(SELECT MAX(BDEXECUCAO) FROM ZORV_LOG_TAREFAS) ORDER BY BDCODIGO"),
                                 {QStringLiteral("TAutoThreadEncerramentoExercicio")});
        while (q.next())
            linhas << q.value(0).toString();
        return linhas;
    }

    // Counts closings that start on the first day of the month, whatever the company. Zero is the
    // proof that a refused run wrote nothing.
    int zeramentos()
    {
        Connection c(m_db);
        return Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TENCEXE WHERE BDDATAINIZER = ?"),
                           {Dialect::dateValue(firstDayOfMonth(m_mes))})
            .toInt();
    }

    // The line the task is expected to log for the period, from the month's first day to its last.
    QString periodo() const
    {
        return QStringLiteral("Data: ") + formatDMY(firstDayOfMonth(m_mes)) + QStringLiteral(" a ") +
               formatDMY(lastDayOfMonth(m_mes));
    }

    QTemporaryDir m_dir;
    QString m_db;
    int m_mes = 0;
    static QTemporaryDir *s_dir;
};

// A static data member that isn't inline needs this definition outside the class, or the test
// wouldn't link.
QTemporaryDir *EncerramentoTarefaHost::s_dir = nullptr;

TEST_F(EncerramentoTarefaHost, ClosesAMonthOfTheDemonstrationAndLogsIt)
{
    const ExecucaoTarefaEnc r = fechaMes();
    // Fatal on purpose: after a failed run the log and the closings say nothing useful. Both
    // streams are printed to show why it failed.
    ASSERT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Tarefa TAutoThreadEncerramentoExercicio concluída."))) << r.out.toStdString();
    const QStringList linhas = linhasLog();
    // value() returns an empty string for an index outside the list, so an empty log fails the
    // comparisons here, even with index -1 for the last line, and doesn't crash the test.
    EXPECT_EQ(linhas.value(0), QStringLiteral("Iniciando o processo..."));
    EXPECT_TRUE(linhas.contains(periodo())) << linhas.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(linhas.value(linhas.size() - 1), QStringLiteral("Processo finalizado"));
    EXPECT_GE(zeramentos(), 1);

    // A second command on the same copy checks that company 1's balances still agree after the
    // closing entries were written.
    const ExecucaoTarefaEnc saldos = executaZorvantaEnc(
        {QStringLiteral("--db"), m_db, QStringLiteral("verify-balances"), QStringLiteral("--company"), QStringLiteral("1")});
    EXPECT_EQ(saldos.code, 0) << saldos.out.toStdString();
}

// Each case breaks one condition in a fresh copy through SQL, runs the closing and expects the
// same outcome: code 1, a failure on the error stream, a log that starts but doesn't finish, and
// no closing.
TEST_F(EncerramentoTarefaHost, EachRefusalEndsTheRunWithItsMessageAndClosesNothing)
{
    const struct {
        const char *caso;
        const char *sql;
        bool dataMes; // the statement binds the month's first and last days
        // Left empty where only the general failure line is checked and not the exact reason.
        QString mensagem;
    } casos[] = {
        {"no preparation", "DELETE FROM ZORV_EMPRESAS_TENCEXE_PREP WHERE BDTIPO = 5", false,
         QStringLiteral("Não foram encontradas preparações de zeramento para a empresa 1. Verifique as preparações.")},
        {"a lock over the month",
         "INSERT INTO TBLOQLAN_EMPRESA (BDCODBLE, BDCODEMP, BDDATAINICIAL, BDDATAFINAL, BDMOTIVO) VALUES (901, 1, ?, ?, 'Fechado')",
         true, QString()},
        {"entries without SPED transaction",
         "UPDATE ZORV_EMPRESAS_TLAN SET BDTRANSACAO = NULL WHERE BDCODEMP = 1 AND BDDATA BETWEEN ? AND ?", true,
         QString()},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // SetUp has already put a copy here, and QFile::copy doesn't overwrite an existing file.
        // Without the removal the copy would fail; without the new copy one case's damage would
        // carry over into the next.
        QFile::remove(m_db);
        ASSERT_TRUE(QFile::copy(modelo(), m_db));
        {
            // The connection lives only in this block, so it is gone before the task's own process
            // opens the database.
            Connection conn(m_db);
            QVariantList params;
            // The parameters must match the placeholders: the DELETE has none, while the lock and
            // the UPDATE each have two, for the first and last day.
            if (c.dataMes)
                params = {Dialect::dateValue(firstDayOfMonth(m_mes)), Dialect::dateValue(lastDayOfMonth(m_mes))};
            Sql::exec(conn, QString::fromUtf8(c.sql), params);
        }
        const ExecucaoTarefaEnc r = fechaMes();
        // Exactly 1, so that a crash, reported as -1, isn't mistaken for an orderly refusal.
        EXPECT_EQ(r.code, 1) << r.out.toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("Falha na tarefa TAutoThreadEncerramentoExercicio"))) << r.err.toStdString();
        if (!c.mensagem.isEmpty()) {
            EXPECT_TRUE(r.err.contains(c.mensagem)) << r.err.toStdString();
        }
        const QStringList linhas = linhasLog();
        // The opening line is logged before the refusal; the missing final line is what tells a
        // refused run from a completed one in the log.
        EXPECT_EQ(linhas.value(0), QStringLiteral("Iniciando o processo..."));
        EXPECT_FALSE(linhas.contains(QStringLiteral("Processo finalizado"))) << linhas.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(zeramentos(), 0);
    }
}

} // namespace
} // namespace zorv
