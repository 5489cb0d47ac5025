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
    p.setProcessChannelMode(QProcess::SeparateChannels);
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

    HostRun informativa = zorvanta({QStringLiteral("--db"), db, QStringLiteral("--module"), testModule(),
                                QStringLiteral("task"), QStringLiteral("TTarefaTeste"), QStringLiteral("informativa=1")});
    EXPECT_EQ(informativa.code, 0) << "an informative end is not a failure";
    EXPECT_TRUE(informativa.out.contains(QStringLiteral("Tarefa TTarefaTeste encerrada: Nenhum lançamento a integrar.")))
        << informativa.out.toStdString() << informativa.err.toStdString();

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

// --- users: the first administrator and the login ------------------------------

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    return path;
}

// Whatever the host says, the password is not in it.
void expectNoSecret(const HostRun &r, const QString &secret)
{
    EXPECT_FALSE(r.out.contains(secret)) << r.out.toStdString();
    EXPECT_FALSE(r.err.contains(secret)) << "(password found in the error output)";
}

const QString kSenha = QStringLiteral("Contab1l#Segura");
const QString kOutraSenha = QStringLiteral("Errada#2024x");

TEST(HostUsers, CreateAdminFromAFileOnceAndOnlyOnce)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("u.db"));
    const QString senha = writeFile(dir, QStringLiteral("senha.txt"), kSenha.toUtf8() + "\n");

    HostRun noFile = zorvanta({QStringLiteral("--db"), db, QStringLiteral("create-admin")});
    EXPECT_EQ(noFile.code, 2);
    EXPECT_TRUE(noFile.err.contains(QStringLiteral("--admin-password-file"))) << noFile.err.toStdString();

    HostRun created = zorvanta({QStringLiteral("--db"), db, QStringLiteral("--admin-password-file"), senha,
                                QStringLiteral("--admin-user"), QStringLiteral("CONTADOR"), QStringLiteral("create-admin")});
    ASSERT_EQ(created.code, 0) << created.err.toStdString();
    EXPECT_TRUE(created.out.contains(QStringLiteral("Administrador CONTADOR criado."))) << created.out.toStdString();
    expectNoSecret(created, kSenha);
    {
        Connection c(db);
        EXPECT_EQ(Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM TUSUARIO")).toInt(), 1);
        EXPECT_EQ(Sql::scalar(c, QStringLiteral("SELECT BDNOMUSU FROM TUSUARIO")).toString(), QStringLiteral("CONTADOR"));
    }

    // A second administrator from a file is refused: the first one decides.
    HostRun again = zorvanta({QStringLiteral("--db"), db, QStringLiteral("--admin-password-file"), senha,
                              QStringLiteral("create-admin")});
    EXPECT_EQ(again.code, 2);
    EXPECT_FALSE(again.err.trimmed().isEmpty());
    expectNoSecret(again, kSenha);
    Connection c(db);
    EXPECT_EQ(Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM TUSUARIO")).toInt(), 1);
}

TEST(HostUsers, GuiStartCreatesTheAdministratorLogsInAndReachesTheMainWindow)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("g.db"));
    const QString senha = writeFile(dir, QStringLiteral("senha.txt"), kSenha.toUtf8() + "\n");

    // Without a display nobody could answer the first-start questions: the
    // start ends with the reason instead of waiting, and makes nothing.
    HostRun nobody = zorvanta({QStringLiteral("--db"), db, QStringLiteral("--quit-after-start")});
    EXPECT_EQ(nobody.code, 2);
    EXPECT_TRUE(nobody.err.contains(QStringLiteral("O sistema não foi aberto"))) << nobody.err.toStdString();
    {
        Connection c(db);
        EXPECT_EQ(Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM TUSUARIO")).toInt(), 0);
        EXPECT_EQ(Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM TEMPRESAS")).toInt(), 0);
    }

    // First start on an empty database: administrator, login, the demo, the window.
    HostRun first = zorvanta({QStringLiteral("--db"), db, QStringLiteral("--admin-password-file"), senha,
                              QStringLiteral("--password-file"), senha, QStringLiteral("--quit-after-start")});
    ASSERT_EQ(first.code, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.contains(QStringLiteral("Zorvanta Contábil aberto."))) << first.out.toStdString();
    EXPECT_TRUE(first.out.contains(QStringLiteral("Usuário: ADMIN"))) << first.out.toStdString();
    EXPECT_TRUE(first.out.contains(QStringLiteral("Empresa: 1 - "))) << first.out.toStdString();
    expectNoSecret(first, kSenha);

    // Later starts log in by name; the administrator file is not needed any more
    // and the start company can be chosen.
    HostRun later = zorvanta({QStringLiteral("--db"), db, QStringLiteral("--user-name"), QStringLiteral("ADMIN"),
                              QStringLiteral("--password-file"), senha, QStringLiteral("--company"), QStringLiteral("2"),
                              QStringLiteral("--quit-after-start")});
    ASSERT_EQ(later.code, 0) << later.err.toStdString();
    EXPECT_TRUE(later.out.contains(QStringLiteral("Empresa: 2 - "))) << later.out.toStdString();
    EXPECT_FALSE(later.out.contains(QStringLiteral("demonstração"))) << "the demo is made once";
    expectNoSecret(later, kSenha);
}

TEST(HostUsers, AWrongOrMissingPasswordOpensNothing)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("w.db"));
    const QString senha = writeFile(dir, QStringLiteral("senha.txt"), kSenha.toUtf8() + "\n");
    const QString errada = writeFile(dir, QStringLiteral("errada.txt"), kOutraSenha.toUtf8() + "\n");
    ASSERT_EQ(zorvanta({QStringLiteral("--db"), db, QStringLiteral("--admin-password-file"), senha,
                        QStringLiteral("create-admin")})
                  .code,
              0);

    const QStringList login{QStringLiteral("--db"), db, QStringLiteral("--quit-after-start")};
    struct Case {
        const char *what;
        QStringList args;
    } cases[] = {
        {"wrong password", {QStringLiteral("--password-file"), errada}},
        {"unknown user", {QStringLiteral("--user-name"), QStringLiteral("NINGUEM"), QStringLiteral("--password-file"), senha}},
        {"missing file", {QStringLiteral("--password-file"), dir.filePath(QStringLiteral("nao-existe.txt"))}},
        {"a bare user code", {QStringLiteral("--user"), QStringLiteral("1")}},
        {"nobody to answer the login", {}},
    };
    for (const Case &c : cases) {
        HostRun r = zorvanta(login + c.args);
        EXPECT_EQ(r.code, 2) << c.what << ": " << r.out.toStdString();
        EXPECT_FALSE(r.err.trimmed().isEmpty()) << c.what;
        EXPECT_FALSE(r.out.contains(QStringLiteral("aberto"))) << c.what;
        expectNoSecret(r, kSenha);
        expectNoSecret(r, kOutraSenha);
    }
    // Nothing was made on the way: no demo for a session that never opened.
    Connection c(db);
    EXPECT_EQ(Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM TEMPRESAS")).toInt(), 0);

    // A command run with a password file runs only for the right password.
    HostRun demo = zorvanta({QStringLiteral("--db"), db, QStringLiteral("--password-file"), errada, QStringLiteral("demo")});
    EXPECT_EQ(demo.code, 2);
    EXPECT_EQ(Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM TEMPRESAS")).toInt(), 0);
    expectNoSecret(demo, kOutraSenha);
}

} // namespace
