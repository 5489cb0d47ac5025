// The host executable driven from outside, as a person or a script runs it.

#include "platform/db/Connection.h"
#include "platform/db/Sql.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zorv;

namespace {

const QString kBin = QStringLiteral(ZORV_BIN_DIR);

struct HostRun {
    int code = -1;
    QString out;
    QString err;
};

HostRun zorvanta(const QStringList &args, const QString &program = QDir(kBin).filePath(QStringLiteral("zorvanta")))
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(60000));
    HostRun r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QString testModule() { return QDir(kBin).filePath(QStringLiteral("libzorv_test_module.so")); }

TEST(Host, ClassesListsWhatTheModuleRegisters)
{
    const HostRun r = zorvanta({QStringLiteral("classes")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    for (const char *name : {"TdmZorvantA", "TdmZorvantaConsulta", "TdmZorvantaConsultaEmpresas", "TdmZorvantaEmpresas"})
        EXPECT_TRUE(r.out.contains(QString::fromLatin1(name) + QLatin1Char('\t'))) << name;
}

TEST(Host, TaskRunsWithNamedParametersAndReportsFailure)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("z.db"));
    const QString out = dir.filePath(QStringLiteral("saida.txt"));

    HostRun ok = zorvanta({QStringLiteral("--db"), db, QStringLiteral("--module"), testModule(), QStringLiteral("task"),
                       QStringLiteral("TTarefaTeste"), QStringLiteral("cod_empresa=7"), QStringLiteral("referencia=202401"),
                       QStringLiteral("saida=") + out});
    ASSERT_EQ(ok.code, 0) << ok.err.toStdString();
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("cod_empresa=7;referencia=202401"));

    HostRun failed = zorvanta({QStringLiteral("--db"), db, QStringLiteral("--module"), testModule(), QStringLiteral("task"),
                           QStringLiteral("TTarefaTeste"), QStringLiteral("falhar=1")});
    EXPECT_EQ(failed.code, 1);
    EXPECT_TRUE(failed.err.contains(QStringLiteral("Empresa 7 sem movimento no período 202401."))) << failed.err.toStdString();

    HostRun badParam = zorvanta({QStringLiteral("--db"), db, QStringLiteral("--module"), testModule(), QStringLiteral("task"),
                             QStringLiteral("TTarefaTeste"), QStringLiteral("semigual")});
    EXPECT_EQ(badParam.code, 2);

    HostRun notATask = zorvanta({QStringLiteral("--db"), db, QStringLiteral("task"), QStringLiteral("TdmZorvantA")});
    EXPECT_EQ(notATask.code, 2);
    EXPECT_TRUE(notATask.err.contains(QStringLiteral("não é uma tarefa"))) << notATask.err.toStdString();
}

TEST(Host, DemoDatabaseAndBalanceVerification)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("demo.db"));
    HostRun demo = zorvanta({QStringLiteral("--db"), db, QStringLiteral("demo")});
    ASSERT_EQ(demo.code, 0) << demo.err.toStdString();
    HostRun again = zorvanta({QStringLiteral("--db"), db, QStringLiteral("demo")});
    EXPECT_EQ(again.code, 1) << "a second demo refuses to touch a database with companies";

    HostRun ok = zorvanta({QStringLiteral("--db"), db, QStringLiteral("verify-balances"), QStringLiteral("--company"), QStringLiteral("1")});
    EXPECT_EQ(ok.code, 0) << ok.out.toStdString() << ok.err.toStdString();
    EXPECT_TRUE(ok.out.contains(QStringLiteral("conferem"))) << ok.out.toStdString();

    {
        // Someone tampers with the kept balances behind the program's back.
        Connection c(db);
        Sql::exec(c, QStringLiteral("UPDATE ZORV_SALDOS SET BDVLRDEB = BDVLRDEB + 10000 WHERE BDCODEMP = 1 AND BDVLRDEB > 0"));
    }
    HostRun bad = zorvanta({QStringLiteral("--db"), db, QStringLiteral("verify-balances"), QStringLiteral("--company"), QStringLiteral("1")});
    EXPECT_EQ(bad.code, 1);
    EXPECT_FALSE(bad.out.contains(QStringLiteral("conferem")));
    HostRun repair = zorvanta({QStringLiteral("--db"), db, QStringLiteral("verify-balances"), QStringLiteral("--company"),
                               QStringLiteral("1"), QStringLiteral("--repair")});
    EXPECT_EQ(repair.code, 0) << repair.err.toStdString();
    HostRun fixed = zorvanta({QStringLiteral("--db"), db, QStringLiteral("verify-balances"), QStringLiteral("--company"), QStringLiteral("1")});
    EXPECT_EQ(fixed.code, 0) << fixed.out.toStdString();

    HostRun noCompany = zorvanta({QStringLiteral("--db"), db, QStringLiteral("verify-balances"), QStringLiteral("--company"), QStringLiteral("99")});
    EXPECT_EQ(noCompany.code, 2);
}

TEST(Host, BadStartsSayOneClearThingAndWriteNothing)
{
    QTemporaryDir dir;

    // Unknown class: refused before the database is created.
    const QString db = dir.filePath(QStringLiteral("novo.db"));
    HostRun unknown = zorvanta({QStringLiteral("--db"), db, QStringLiteral("task"), QStringLiteral("TAutoThreadNaoExiste")});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("TAutoThreadNaoExiste"))) << unknown.err.toStdString();
    EXPECT_FALSE(QFile::exists(db));

    // A file that is not a database is left as it was.
    const QString notDb = dir.filePath(QStringLiteral("planilha.db"));
    {
        QFile f(notDb);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("BDCODEMP;BDNOME\n1;Empresa\n");
    }
    HostRun unreadable = zorvanta({QStringLiteral("--db"), notDb, QStringLiteral("--module"), testModule(),
                               QStringLiteral("task"), QStringLiteral("TTarefaTeste")});
    EXPECT_EQ(unreadable.code, 2);
    EXPECT_TRUE(unreadable.err.contains(QStringLiteral("não é um banco de dados"))) << unreadable.err.toStdString();
    QFile f(notDb);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("BDCODEMP;BDNOME\n1;Empresa\n"));
    EXPECT_FALSE(QFile::exists(notDb + QStringLiteral("-wal")));

    // A host without its module beside it.
    const QString lonely = dir.filePath(QStringLiteral("zorvanta"));
    ASSERT_TRUE(QFile::copy(QDir(kBin).filePath(QStringLiteral("zorvanta")), lonely));
    ASSERT_TRUE(QFile::copy(QDir(kBin).filePath(QStringLiteral("libzplatform.so")), dir.filePath(QStringLiteral("libzplatform.so"))));
    QFile::setPermissions(lonely, QFile::permissions(lonely) | QFileDevice::ExeOwner);
    HostRun missing = zorvanta({QStringLiteral("classes")}, lonely);
    EXPECT_EQ(missing.code, 2);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("Módulo não encontrado"))) << missing.err.toStdString();

    HostRun badCommand = zorvanta({QStringLiteral("abrir")});
    EXPECT_EQ(badCommand.code, 2);
}

} // namespace
