// The host executable driven from outside, as a person or a script runs it.

#include "platform/accounting/TUsuarioMGR.h"
#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/rtl/SenhaHash.h"

#include "tests/support/TestDatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <map>

using namespace zorv;

namespace {

// ZORV_BIN_DIR has to expand to a string literal, because QStringLiteral builds its data at
// compile time. The host, its platform library and the test module are looked for in this folder.
const QString kBin = QStringLiteral(ZORV_BIN_DIR);

// What is left of one finished host process. The two output streams stay apart, so a test can
// require that a message went to the right one.
struct HostRun {
    // The value -1 stands for a run that did not end by itself with an exit code. The tests expect
    // 0, 1 or 2, so a crashed host cannot pass for a refused start.
    int code = -1;
    QString out;
    QString err;
};

// extraEnv: variables set for this run only (an empty value removes one).
HostRun zorvanta(const QStringList &args, const QString &program = QDir(kBin).filePath(QStringLiteral("zorvanta")),
                 const std::map<QString, QString> &extraEnv = {})
{
    // The process object lives as long as this call. If the wait below gives up, the destructor of
    // QProcess kills the child, so a hung host does not outlive its test.
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the window code run on a machine without a display. It is set
    // before the loop below, so a test can still replace or remove it through extraEnv.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const auto &[name, value] : extraEnv) {
        // Because an empty value means removal, a variable cannot be handed to the host as set but
        // empty. A caller that computes a value should check that it is not empty first, as the
        // PGPASSWORD test does.
        if (value.isEmpty())
            env.remove(name);
        else
            env.insert(name, value);
    }
    p.setProcessEnvironment(env);
    p.start(program, args);
    // The limit is 60 seconds. A host that cannot be started also ends up here with false. The
    // check is an EXPECT because ASSERT needs a function returning void; execution goes on and the
    // caller still receives a HostRun.
    EXPECT_TRUE(p.waitForFinished(60000));
    HostRun r;
    // The exit code has a meaning only after a normal exit, so a crash is turned into -1 here.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // The host's messages carry accents. Both streams are decoded as UTF-8, so they can be
    // compared with the QStringLiteral texts of the tests.
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// The module given to --module in the runs that execute TTarefaTeste. The .so suffix ties these
// tests to platforms that name shared libraries this way.
QString testModule() { return QDir(kBin).filePath(QStringLiteral("libzorv_test_module.so")); }

// Neither --db nor --module is given: listing the classes has to work with the host's own module
// and without a database.
TEST(Host, ClassesListsWhatTheModuleRegisters)
{
    const HostRun r = zorvanta({QStringLiteral("classes")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The tab after the name makes the match end where the name ends. TdmZorvantaConsulta is also
    // the beginning of TdmZorvantaConsultaEmpresas, so without the tab the longer entry would
    // satisfy the check for the shorter one.
    for (const char *name : {"TdmZorvantA", "TdmZorvantaConsulta", "TdmZorvantaConsultaEmpresas", "TdmZorvantaEmpresas"})
        EXPECT_TRUE(r.out.contains(QString::fromLatin1(name) + QLatin1Char('\t'))) << name;
}

// The test separates three outcomes by exit code: 0 when the task ended well or with an
// informative message, 1 when the task itself failed, and 2 when the request was wrong and no task
// could run.
TEST(Host, TaskRunsWithNamedParametersAndReportsFailure)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("z.db"));
    const QString out = dir.filePath(QStringLiteral("saida.txt"));

    // The words after the class name are the task's parameters, written name=value. The task
    // writes what it received to the file named by saida, which shows that the values crossed the
    // process boundary.
    HostRun ok = zorvanta({QStringLiteral("--db"), db, QStringLiteral("--module"), testModule(), QStringLiteral("task"),
                       QStringLiteral("TTarefaTeste"), QStringLiteral("cod_empresa=7"), QStringLiteral("referencia=202401"),
                       QStringLiteral("saida=") + out});
    ASSERT_EQ(ok.code, 0) << ok.err.toStdString();
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The comparison is exact: cod_empresa comes before referencia, a semicolon separates them,
    // there is no final line feed, and saida itself is not listed.
    EXPECT_EQ(f.readAll(), QByteArray("cod_empresa=7;referencia=202401"));

    // This run passes neither cod_empresa nor referencia, so the 7 and 202401 in the expected
    // message do not come from its arguments. The text has to reach the error output with its
    // accents intact.
    HostRun failed = zorvanta({QStringLiteral("--db"), db, QStringLiteral("--module"), testModule(), QStringLiteral("task"),
                           QStringLiteral("TTarefaTeste"), QStringLiteral("falhar=1")});
    EXPECT_EQ(failed.code, 1);
    EXPECT_TRUE(failed.err.contains(QStringLiteral("Empresa 7 sem movimento no período 202401."))) << failed.err.toStdString();

    // An informative end is reported on the standard output, unlike the failure above, whose
    // message is looked for in the error output.
    HostRun informativa = zorvanta({QStringLiteral("--db"), db, QStringLiteral("--module"), testModule(),
                                QStringLiteral("task"), QStringLiteral("TTarefaTeste"), QStringLiteral("informativa=1")});
    EXPECT_EQ(informativa.code, 0) << "an informative end is not a failure";
    EXPECT_TRUE(informativa.out.contains(QStringLiteral("Tarefa TTarefaTeste encerrada: Nenhum lançamento a integrar.")))
        << informativa.out.toStdString() << informativa.err.toStdString();

    // The word has no equals sign, so it cannot be split into a name and a value. The code is 2
    // and not 1, because the mistake lies in the command line and not in the task.
    HostRun badParam = zorvanta({QStringLiteral("--db"), db, QStringLiteral("--module"), testModule(), QStringLiteral("task"),
                             QStringLiteral("TTarefaTeste"), QStringLiteral("semigual")});
    EXPECT_EQ(badParam.code, 2);

    // No --module is given and the class is still recognised, so the refusal is about its kind. A
    // class that cannot be found gets a different message, checked in the table of refused starts.
    HostRun notATask = zorvanta({QStringLiteral("--db"), db, QStringLiteral("task"), QStringLiteral("TdmZorvantA")});
    EXPECT_EQ(notATask.code, 2);
    EXPECT_TRUE(notATask.err.contains(QStringLiteral("não é uma tarefa"))) << notATask.err.toStdString();
}

// The steps depend on their order, since they share one database file: the demo fills it, a check
// passes, the balances are altered, the check fails, the repair runs, and the check passes again.
TEST(Host, DemoDatabaseAndBalanceVerification)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("demo.db"));
    HostRun demo = zorvanta({QStringLiteral("--db"), db, QStringLiteral("demo")});
    ASSERT_EQ(demo.code, 0) << demo.err.toStdString();
    // The second demo ends with 1, not 2: the command line is valid, and it is the state of the
    // database that stops the work.
    HostRun again = zorvanta({QStringLiteral("--db"), db, QStringLiteral("demo")});
    EXPECT_EQ(again.code, 1) << "a second demo refuses to touch a database with companies";

    HostRun ok = zorvanta({QStringLiteral("--db"), db, QStringLiteral("verify-balances"), QStringLiteral("--company"), QStringLiteral("1")});
    EXPECT_EQ(ok.code, 0) << ok.out.toStdString() << ok.err.toStdString();
    EXPECT_TRUE(ok.out.contains(QStringLiteral("conferem"))) << ok.out.toStdString();

    {
        // Someone tampers with the kept balances behind the program's back.
        Connection c(db);
        // The change hits company 1, the one verified below, and only rows that already hold a
        // debit. The inner block closes this connection before the host opens the same file again.
        Sql::exec(c, QStringLiteral("UPDATE ZORV_SALDOS SET BDVLRDEB = BDVLRDEB + 10000 WHERE BDCODEMP = 1 AND BDVLRDEB > 0"));
    }
    // Code 1 means that the check ran and found a difference. A company that does not exist gives
    // 2 further down, so a script can tell wrong balances from a wrong request.
    HostRun bad = zorvanta({QStringLiteral("--db"), db, QStringLiteral("verify-balances"), QStringLiteral("--company"), QStringLiteral("1")});
    EXPECT_EQ(bad.code, 1);
    EXPECT_FALSE(bad.out.contains(QStringLiteral("conferem")));
    // A repair that succeeds ends with 0 even though it started from wrong balances. The plain
    // check after it is what proves that the corrected values were stored and not just computed.
    HostRun repair = zorvanta({QStringLiteral("--db"), db, QStringLiteral("verify-balances"), QStringLiteral("--company"),
                               QStringLiteral("1"), QStringLiteral("--repair")});
    EXPECT_EQ(repair.code, 0) << repair.err.toStdString();
    HostRun fixed = zorvanta({QStringLiteral("--db"), db, QStringLiteral("verify-balances"), QStringLiteral("--company"), QStringLiteral("1")});
    EXPECT_EQ(fixed.code, 0) << fixed.out.toStdString();

    HostRun noCompany = zorvanta({QStringLiteral("--db"), db, QStringLiteral("verify-balances"), QStringLiteral("--company"), QStringLiteral("99")});
    EXPECT_EQ(noCompany.code, 2);
}

// Four kinds of bad start are tried: an unknown class, a file that is not a database, a host
// without its module and an unknown command. Each must end with 2, and where a file could be
// harmed the test also looks at the disk.
TEST(Host, BadStartsSayOneClearThingAndWriteNothing)
{
    QTemporaryDir dir;

    // Unknown class: refused before the database is created.
    const QString db = dir.filePath(QStringLiteral("novo.db"));
    // The path in db has not been created by the test, so if the file exists afterwards the host
    // made it.
    HostRun unknown = zorvanta({QStringLiteral("--db"), db, QStringLiteral("task"), QStringLiteral("TAutoThreadNaoExiste")});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("TAutoThreadNaoExiste"))) << unknown.err.toStdString();
    EXPECT_FALSE(QFile::exists(db));

    // A file that is not a database is left as it was.
    const QString notDb = dir.filePath(QStringLiteral("planilha.db"));
    {
        // The inner block destroys this QFile, which flushes and closes it, before the host reads
        // the same path.
        QFile f(notDb);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("BDCODEMP;BDNOME\n1;Empresa\n");
    }
    HostRun unreadable = zorvanta({QStringLiteral("--db"), notDb, QStringLiteral("--module"), testModule(),
                               QStringLiteral("task"), QStringLiteral("TTarefaTeste")});
    EXPECT_EQ(unreadable.code, 2);
    // The reason must name the real problem. The module and the task are valid in this run, so
    // nothing but the file can be the cause of the refusal.
    EXPECT_TRUE(unreadable.err.contains(QStringLiteral("não é um banco de dados"))) << unreadable.err.toStdString();
    QFile f(notDb);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("BDCODEMP;BDNOME\n1;Empresa\n"));
    // SQLite keeps its write-ahead log beside the database under the same name plus -wal. Finding
    // one here would mean that the host had begun to work on the file as if it were a database.
    EXPECT_FALSE(QFile::exists(notDb + QStringLiteral("-wal")));

    // A host without its module beside it.
    const QString lonely = dir.filePath(QStringLiteral("zorvanta"));
    // The host is copied to a folder of its own because it looks for its module next to the
    // executable. The platform library goes along, so the module is the piece that is absent
    // there.
    ASSERT_TRUE(QFile::copy(QDir(kBin).filePath(QStringLiteral("zorvanta")), lonely));
    ASSERT_TRUE(QFile::copy(QDir(kBin).filePath(QStringLiteral("libzplatform.so")), dir.filePath(QStringLiteral("libzplatform.so"))));
    // The execute bit is added to the permissions the copy already has, so the start does not
    // depend on what the copy carried over.
    QFile::setPermissions(lonely, QFile::permissions(lonely) | QFileDevice::ExeOwner);
    HostRun missing = zorvanta({QStringLiteral("classes")}, lonely);
    EXPECT_EQ(missing.code, 2);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("Módulo não encontrado"))) << missing.err.toStdString();

    // No database is named here either; an unknown command is refused by its name alone.
    HostRun badCommand = zorvanta({QStringLiteral("abrir")});
    EXPECT_EQ(badCommand.code, 2);
}

// --- users: the first administrator and the login ------------------------------

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    // Returns the full path, ready to be passed as an option. The file is closed when f goes out
    // of scope at the return, so a host started afterwards reads the whole content. An existing
    // file of the same name is overwritten.
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    return path;
}

// Whatever the host says, the password is not in it.
void expectNoSecret(const HostRun &r, const QString &secret)
{
    // A substring search, so a password quoted inside a longer sentence is found too. The secret
    // must not be empty: an empty string is contained in any text, and the check would fail on
    // each run.
    EXPECT_FALSE(r.out.contains(secret)) << r.out.toStdString();
    EXPECT_FALSE(r.err.contains(secret)) << "(password found in the error output)";
}

// The right password and, below it, a wrong one. Both lengths lie between the limits of 6 and 1024
// characters that the host applies to password files, so a refusal of the second one is due to the
// mismatch and not to its length.
const QString kSenha = QStringLiteral("Contab1l#Segura");
const QString kOutraSenha = QStringLiteral("Errada#2024x");

TEST(HostUsers, CreateAdminFromAFileOnceAndOnlyOnce)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("u.db"));
    // The password is the first line of the file; the line feed ends that line, as it would in a
    // file saved by an editor.
    const QString senha = writeFile(dir, QStringLiteral("senha.txt"), kSenha.toUtf8() + "\n");

    // Without the option the command must not wait for an answer. It ends with 2 and names the
    // option that was missing, so that a script's log is enough to correct the call.
    HostRun noFile = zorvanta({QStringLiteral("--db"), db, QStringLiteral("create-admin")});
    EXPECT_EQ(noFile.code, 2);
    EXPECT_TRUE(noFile.err.contains(QStringLiteral("--admin-password-file"))) << noFile.err.toStdString();

    HostRun created = zorvanta({QStringLiteral("--db"), db, QStringLiteral("--admin-password-file"), senha,
                                QStringLiteral("--admin-user"), QStringLiteral("CONTADOR"), QStringLiteral("create-admin")});
    ASSERT_EQ(created.code, 0) << created.err.toStdString();
    EXPECT_TRUE(created.out.contains(QStringLiteral("Administrador CONTADOR criado."))) << created.out.toStdString();
    expectNoSecret(created, kSenha);
    {
        // The table is read directly instead of relying on the host's message. The block closes
        // the connection before the next host run uses the file.
        Connection c(db);
        EXPECT_EQ(Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM TUSUARIO")).toInt(), 1);
        EXPECT_EQ(Sql::scalar(c, QStringLiteral("SELECT BDNOMUSU FROM TUSUARIO")).toString(), QStringLiteral("CONTADOR"));
    }

    // A second administrator from a file is refused: the first one decides.
    HostRun again = zorvanta({QStringLiteral("--db"), db, QStringLiteral("--admin-password-file"), senha,
                              QStringLiteral("create-admin")});
    // The run above gives no --admin-user, so it asks for the default name, ADMIN, and not for
    // CONTADOR again. The refusal therefore rests on a user being there, not on a name used twice.
    EXPECT_EQ(again.code, 2);
    // The output is trimmed first, because a lone line feed would not count as a reason.
    EXPECT_FALSE(again.err.trimmed().isEmpty());
    expectNoSecret(again, kSenha);
    Connection c(db);
    EXPECT_EQ(Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM TUSUARIO")).toInt(), 1);
}

// Three starts on one path: the first is refused and must leave no file, the second builds the
// database, and the third finds it ready. The later steps rely on what the earlier ones left
// behind.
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
    EXPECT_FALSE(QFile::exists(db));

    // First start on an empty database: administrator, login, the demo, the window.
    HostRun first = zorvanta({QStringLiteral("--db"), db, QStringLiteral("--admin-password-file"), senha,
                              QStringLiteral("--password-file"), senha, QStringLiteral("--quit-after-start")});
    // One file serves both options: it supplies the password of the new administrator and then the
    // password for the login. The steps below cannot work without this database, hence the ASSERT.
    ASSERT_EQ(first.code, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.contains(QStringLiteral("Zorvanta Contábil aberto."))) << first.out.toStdString();
    // Neither --admin-user nor --user-name was given, so this line also fixes the default name for
    // both the creation and the login.
    EXPECT_TRUE(first.out.contains(QStringLiteral("Usuário: ADMIN"))) << first.out.toStdString();
    EXPECT_TRUE(first.out.contains(QStringLiteral("Empresa: 1 - "))) << first.out.toStdString();
    expectNoSecret(first, kSenha);

    // Later starts log in by name; the administrator file is not needed any more
    // and the start company can be chosen.
    HostRun later = zorvanta({QStringLiteral("--db"), db, QStringLiteral("--user-name"), QStringLiteral("ADMIN"),
                              QStringLiteral("--password-file"), senha, QStringLiteral("--company"), QStringLiteral("2"),
                              QStringLiteral("--quit-after-start")});
    ASSERT_EQ(later.code, 0) << later.err.toStdString();
    // Company 2 exists because the first start created the demo companies. The first start opened
    // company 1, so the different number shows that --company was obeyed.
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
    // The database is prepared with create-admin and not with a window start, so it holds an
    // administrator but no company. The company counts of 0 further down depend on this.
    ASSERT_EQ(zorvanta({QStringLiteral("--db"), db, QStringLiteral("--admin-password-file"), senha,
                        QStringLiteral("create-admin")})
                  .code,
              0);

    // The arguments shared by the cases. With --quit-after-start the host ends by itself once the
    // window is reached, so a login accepted by mistake would show as code 0 instead of hanging
    // until the time limit.
    const QStringList login{QStringLiteral("--db"), db, QStringLiteral("--quit-after-start")};
    // One failed login. The text in what is printed when a check fails, because the loop would
    // otherwise not tell which case it was.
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
        // The case's own arguments follow the shared ones. The last case adds none, which leaves
        // the host with a login to make and no display to ask on.
        HostRun r = zorvanta(login + c.args);
        EXPECT_EQ(r.code, 2) << c.what << ": " << r.out.toStdString();
        EXPECT_FALSE(r.err.trimmed().isEmpty()) << c.what;
        // The word is searched in the standard output alone. The error output may contain it in a
        // refusal, as in \"O sistema não foi aberto\".
        EXPECT_FALSE(r.out.contains(QStringLiteral("aberto"))) << c.what;
        expectNoSecret(r, kSenha);
        // Some cases hand over the right password and others the wrong one, so neither may show
        // up. A mistyped password is often close to the real one.
        expectNoSecret(r, kOutraSenha);
    }
    // Nothing was made on the way: no demo for a session that never opened.
    Connection c(db);
    EXPECT_EQ(Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM TEMPRESAS")).toInt(), 0);

    // A command run with a password file runs only for the right password.
    HostRun demo = zorvanta({QStringLiteral("--db"), db, QStringLiteral("--password-file"), errada, QStringLiteral("demo")});
    EXPECT_EQ(demo.code, 2);
    // The same connection counts again after the refused demo. A demo that had run would have
    // added companies.
    EXPECT_EQ(Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM TEMPRESAS")).toInt(), 0);
    expectNoSecret(demo, kOutraSenha);
}

// --- start-up: everything that can refuse a start does so before writing ----

// Every file under a folder with a digest of its contents.
std::map<QString, QByteArray> snapshot(const QString &folder)
{
    // Keys are paths relative to the folder and values describe the content. Time stamps are left
    // out on purpose: reading a file is allowed, changing it is not.
    std::map<QString, QByteArray> files;
    // Folders are listed so that a newly made empty one is noticed, and hidden entries so that a
    // dot file is too. The entries . and .. are skipped.
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // This marker cannot equal a digest, which is 64 hexadecimal digits. A file replaced by a
        // folder of the same name is therefore reported as changed.
        QByteArray digest = "(folder)";
        if (it.fileInfo().isFile()) {
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
            digest = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
        }
        files[QDir(folder).relativeFilePath(path)] = digest;
    }
    return files;
}

// The first loop finds what is new or altered, the second what is gone. With before {a: 1, b: 2}
// and after {a: 3, c: 4} the result is \"changed a\", \"created c\", \"removed b\". An empty list
// means that both snapshots are equal.
QStringList differences(const std::map<QString, QByteArray> &before, const std::map<QString, QByteArray> &after)
{
    QStringList d;
    for (const auto &[path, digest] : after) {
        const auto it = before.find(path);
        if (it == before.end())
            d << QStringLiteral("created ") + path;
        else if (it->second != digest)
            d << QStringLiteral("changed ") + path;
    }
    for (const auto &[path, digest] : before)
        if (!after.count(path))
            d << QStringLiteral("removed ") + path;
    return d;
}

// A table of refusals that share one folder. Each case must end with 2, give its own reason, print
// neither password and leave the folder exactly as it was. To cover a new refusal, add a row.
TEST(HostStart, ARefusedStartSaysWhyAndCreatesOrWritesNothing)
{
    QTemporaryDir dir;
    const QString senha = writeFile(dir, QStringLiteral("senha.txt"), kSenha.toUtf8() + "\n");
    const QString errada = writeFile(dir, QStringLiteral("errada.txt"), kOutraSenha.toUtf8() + "\n");
    // Three files, each breaking one rule: 3 characters where at least 6 are needed, an empty
    // first line whose second line must not be taken instead, and 1025 characters, one more than
    // the limit of 1024.
    const QString curta = writeFile(dir, QStringLiteral("curta.txt"), "abc\n");
    const QString vazia = writeFile(dir, QStringLiteral("vazia.txt"), "\nsegunda linha\n");
    const QString longa = writeFile(dir, QStringLiteral("longa.txt"), QByteArray(1025, 'a') + "\n");
    const QString semArquivo = dir.filePath(QStringLiteral("nao-existe.txt"));
    // This path stays without a file through the whole table. A case that created it would be
    // caught by its own comparison, and the cases after it would no longer start from a database
    // still to be made.
    const QString novo = dir.filePath(QStringLiteral("novo.db"));
    const QString planilha = writeFile(dir, QStringLiteral("planilha.db"), "BDCODEMP;BDNOME\n1;Empresa\n");
    // A database with its administrator ADMIN (1) and an inactive user BIA (2).
    const QString comUsuarios = dir.filePath(QStringLiteral("usuarios.db"));
    ASSERT_EQ(zorvanta({QStringLiteral("--db"), comUsuarios, QStringLiteral("--admin-password-file"), senha,
                        QStringLiteral("create-admin")})
                  .code,
              0);
    {
        Connection c(comUsuarios);
        // The cost for new password hashes is lowered just for this user, to keep the test quick.
        // The setting belongs to the class and would outlast this block, so it is put back right
        // after the user is created.
        SenhaHash::setCustoNovo(SenhaHash::custoMinimo());
        const int bia = TUsuarioMGR::CriaUsuario(QStringLiteral("BIA"), kSenha, false, &c);
        SenhaHash::setCustoNovo(SenhaHash::custoPadrao());
        // BIA has the right password and is merely inactive, so a refused login of hers can have
        // no other cause.
        TUsuarioMGR::SetInativo(bia, true, &c);
    }
    // The user's data folder, where the default database would go.
    const QString dataHome = dir.filePath(QStringLiteral("dados"));
    // The default folders are moved inside the temporary one. A file put there by mistake is then
    // seen by the snapshots, and the real data of the person running the tests stays out of reach.
    const std::map<QString, QString> env{{QStringLiteral("XDG_DATA_HOME"), dataHome},
                                         {QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config"))}};

    const QString db = QStringLiteral("--db");
    const QString task = QStringLiteral("task");
    const QString tarefa = QStringLiteral("TTarefaTeste");
    const QString module = QStringLiteral("--module");
    const QString quit = QStringLiteral("--quit-after-start");
    const QString semBanco = QStringLiteral("Informe o banco de dados: --db ARQUIVO ou --db postgresql://usuario@servidor/banco.");
    // The same sentence is expected for a wrong password, an inactive user and a name that does
    // not exist, so the answer does not reveal which user names are registered.
    const QString invalida = QStringLiteral("Usuário ou senha inválidos.");
    const QString jaExiste = QStringLiteral("Já existe usuário cadastrado; o administrador inicial não foi criado.");
    // A refused command line with the words that must appear in its error output. The message is
    // usually a fragment, which leaves the rest of the sentence free to change.
    struct Case {
        const char *what;
        QStringList args;
        QString message; // contained in the error output
    } cases[] = {
        // the command and its words
        {"unknown command", {db, novo, QStringLiteral("abrir")}, QStringLiteral("Comando desconhecido: abrir")},
        {"unknown option", {QStringLiteral("--banco"), novo, QStringLiteral("demo")}, QStringLiteral("Argumento inválido: ")},
        {"an option without its value", {QStringLiteral("demo"), db}, QStringLiteral("Argumento inválido: ")},
        {"task without a class", {db, novo, task}, QStringLiteral("Informe a classe da tarefa")},
        {"unknown class", {db, novo, task, QStringLiteral("TAutoThreadNaoExiste")},
         QStringLiteral("Classe TAutoThreadNaoExiste não encontrada.")},
        {"not a task", {db, novo, module, testModule(), task, QStringLiteral("TdmZorvantA")},
         QStringLiteral("A classe TdmZorvantA não é uma tarefa.")},
        {"a word that is not name=value", {db, novo, module, testModule(), task, tarefa, QStringLiteral("a=1"), QStringLiteral("=2")},
         QStringLiteral("Parâmetro de tarefa inválido: \"=2\". Use nome=valor.")},
        {"verify-balances without a company", {db, novo, QStringLiteral("verify-balances")}, QStringLiteral("Informe a empresa")},
        {"a start company that is no number", {db, novo, QStringLiteral("--company"), QStringLiteral("um"), quit},
         QStringLiteral("Código de empresa inválido: um")},
        {"a user code that is no number", {db, novo, QStringLiteral("--user"), QStringLiteral("ana"), QStringLiteral("demo")},
         QStringLiteral("Código de usuário inválido: ana")},
        {"a bare user code for the window", {db, comUsuarios, QStringLiteral("--user"), QStringLiteral("1"), quit},
         QStringLiteral("vale só para os comandos sem janela")},
        // the database
        {"task without --db", {module, testModule(), task, tarefa}, semBanco},
        {"verify-balances without --db", {QStringLiteral("verify-balances"), QStringLiteral("--company"), QStringLiteral("1")}, semBanco},
        {"an empty --db", {db, QString(), QStringLiteral("demo")}, semBanco},
        {"a file that is not a database", {db, planilha, module, testModule(), task, tarefa},
         QStringLiteral("não é um banco de dados")},
        {"a folder that does not exist", {db, dir.filePath(QStringLiteral("nada/novo.db")), QStringLiteral("demo")},
         QStringLiteral("não existe")},
        // password files
        {"create-admin without its file", {db, novo, QStringLiteral("create-admin")}, QStringLiteral("--admin-password-file")},
        {"administrator file missing", {db, novo, QStringLiteral("--admin-password-file"), semArquivo, QStringLiteral("create-admin")},
         QStringLiteral("Não foi possível ler o arquivo de senha \"%1\".").arg(semArquivo)},
        {"administrator file with an empty first line", {db, novo, QStringLiteral("--admin-password-file"), vazia, QStringLiteral("create-admin")},
         QStringLiteral("O arquivo de senha \"%1\" não tem a senha na primeira linha.").arg(vazia)},
        {"administrator password over 1024 characters", {db, novo, QStringLiteral("--admin-password-file"), longa, QStringLiteral("create-admin")},
         QStringLiteral("A senha do arquivo \"%1\" tem mais de 1024 caracteres.").arg(longa)},
        {"administrator password too short", {db, novo, QStringLiteral("--admin-password-file"), curta, quit},
         QStringLiteral("A senha do arquivo \"%1\" deve ter pelo menos 6 caracteres.").arg(curta)},
        {"administrator name too long", {db, novo, QStringLiteral("--admin-password-file"), senha, QStringLiteral("--admin-user"),
                                         QString(61, u'x'), QStringLiteral("create-admin")},
         QStringLiteral("O nome do usuário pode ter no máximo 60 caracteres.")},
        {"login file missing", {db, comUsuarios, QStringLiteral("--password-file"), semArquivo, QStringLiteral("demo")},
         QStringLiteral("Não foi possível ler o arquivo de senha")},
        {"login password over 1024 characters", {db, comUsuarios, QStringLiteral("--password-file"), longa, quit},
         QStringLiteral("tem mais de 1024 caracteres")},
        // the users table
        {"unknown user code", {db, comUsuarios, QStringLiteral("--user"), QStringLiteral("7"), module, testModule(), task, tarefa},
         QStringLiteral("Usuário 7 não cadastrado.")},
        {"inactive user code", {db, comUsuarios, QStringLiteral("--user"), QStringLiteral("2"), module, testModule(), task, tarefa},
         QStringLiteral("Usuário 2 inativo.")},
        {"a user code on a database still to be made", {db, novo, QStringLiteral("--user"), QStringLiteral("1"), QStringLiteral("demo")},
         QStringLiteral("Usuário 1 não cadastrado.")},
        {"wrong password for a task", {db, comUsuarios, QStringLiteral("--password-file"), errada, module, testModule(), task, tarefa},
         invalida},
        {"inactive user logging in", {db, comUsuarios, QStringLiteral("--user-name"), QStringLiteral("bia"),
                                      QStringLiteral("--password-file"), senha, quit},
         invalida},
        {"a login on a database without users", {db, novo, QStringLiteral("--password-file"), senha, QStringLiteral("demo")}, invalida},
        {"a second administrator", {db, comUsuarios, QStringLiteral("--admin-password-file"), senha, QStringLiteral("create-admin")},
         jaExiste},
        {"the administrator file alone once users exist", {db, comUsuarios, QStringLiteral("--admin-password-file"), senha, quit},
         jaExiste},
        {"first start logging in as somebody else", {db, novo, QStringLiteral("--admin-password-file"), senha,
                                                     QStringLiteral("--user-name"), QStringLiteral("OUTRO"),
                                                     QStringLiteral("--password-file"), senha, quit},
         invalida},
        {"first start with another password to log in", {db, novo, QStringLiteral("--admin-password-file"), senha,
                                                         QStringLiteral("--password-file"), errada, quit},
         invalida},
        // nobody to answer a question
        {"a window start with nobody to log in", {db, comUsuarios, quit}, QStringLiteral("sem tela para pedir o usuário e a senha")},
        {"a first start with nobody to make the administrator", {db, novo, QStringLiteral("--password-file"), senha, quit},
         QStringLiteral("não há tela para cadastrar o administrador")},
        {"the default database with nobody to log in", {quit}, QStringLiteral("sem tela para pedir o usuário e a senha")},
        {"create-admin on the default database with a bad file",
         {QStringLiteral("--admin-password-file"), curta, QStringLiteral("create-admin")},
         QStringLiteral("deve ter pelo menos 6 caracteres")},
    };
    for (const Case &c : cases) {
        // Taken afresh for each case, so a change made by one case is not blamed on the next. The
        // comparison covers usuarios.db as well: a case that reads the users must leave neither
        // new bytes in it nor a leftover log file beside it.
        const std::map<QString, QByteArray> before = snapshot(dir.path());
        const HostRun r = zorvanta(c.args, QDir(kBin).filePath(QStringLiteral("zorvanta")), env);
        // One code for the whole table: 2 says that nothing was started, while 1 is kept for work
        // that ran and failed.
        EXPECT_EQ(r.code, 2) << c.what << ": " << r.out.toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << c.what << ": " << r.err.toStdString();
        EXPECT_FALSE(r.out.contains(QStringLiteral("aberto"))) << c.what;
        EXPECT_EQ(differences(before, snapshot(dir.path())), QStringList()) << c.what;
        expectNoSecret(r, kSenha);
        expectNoSecret(r, kOutraSenha);
    }
    // The test names this folder in the environment but does not create it, so its existence could
    // only be the host's doing. The cases without --db that fall back on the default database are
    // the ones that could make it.
    EXPECT_FALSE(QFile::exists(dataHome)) << "no data folder for a refused start";
}

// One default database is used through several starts: created by the first, opened by name in the
// second, refused to a task that does not name it, and accepted by the same task once --db points
// to it.
TEST(HostStart, TheAdministratorFileAloneOpensTheFirstStartOnTheDefaultDatabase)
{
    QTemporaryDir dir;
    const QString senha = writeFile(dir, QStringLiteral("senha.txt"), kSenha.toUtf8() + "\n");
    const std::map<QString, QString> env{{QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("dados"))},
                                         {QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config"))}};
    const QString program = QDir(kBin).filePath(QStringLiteral("zorvanta"));

    // There is no --password-file here: the administrator just created becomes the user of the
    // session without a second login.
    HostRun first = zorvanta({QStringLiteral("--admin-password-file"), senha, QStringLiteral("--admin-user"),
                              QStringLiteral("Contador"), QStringLiteral("--quit-after-start")},
                             program, env);
    ASSERT_EQ(first.code, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.contains(QStringLiteral("Usuário: Contador"))) << first.out.toStdString();
    expectNoSecret(first, kSenha);
    // The path is built from XDG_DATA_HOME, set above to the folder dados, followed by
    // zorvanta/zorvanta.db. The last run passes it to --db, so the test stops here if the file is
    // not there.
    const QString defaultDb = dir.filePath(QStringLiteral("dados/zorvanta/zorvanta.db"));
    ASSERT_TRUE(QFile::exists(defaultDb));

    // The same database again, now logging in by name; a task needs --db.
    HostRun later = zorvanta({QStringLiteral("--user-name"), QStringLiteral("contador"), QStringLiteral("--password-file"),
                              senha, QStringLiteral("--quit-after-start")},
                             program, env);
    // The login used \"contador\" while the user was created as \"Contador\". It must succeed
    // whatever the case of the letters, and the output must show the name as it was stored.
    EXPECT_EQ(later.code, 0) << later.err.toStdString();
    EXPECT_TRUE(later.out.contains(QStringLiteral("Usuário: Contador"))) << later.out.toStdString();
    // The default database exists by now and user 1 is in it, so the refusal comes from the absent
    // --db and not from missing data. A task must not fall back on the default database silently.
    HostRun task = zorvanta({QStringLiteral("--user"), QStringLiteral("1"), QStringLiteral("--module"), testModule(),
                             QStringLiteral("task"), QStringLiteral("TTarefaTeste")},
                            program, env);
    EXPECT_EQ(task.code, 2);
    HostRun withDb = zorvanta({QStringLiteral("--db"), defaultDb, QStringLiteral("--user"), QStringLiteral("1"),
                               QStringLiteral("--module"), testModule(), QStringLiteral("task"), QStringLiteral("TTarefaTeste"),
                               QStringLiteral("saida=") + dir.filePath(QStringLiteral("saida.txt"))},
                              program, env);
    EXPECT_EQ(withDb.code, 0) << withDb.err.toStdString();
}

// A server's password comes from PGPASSWORD (or ~/.pgpass), never from the
// URL or the command line.
TEST(HostStart, AServerWithoutAPasswordInItsAddressUsesPgpassword)
{
    // Without a configured server the test is reported as skipped, not as passed. GTEST_SKIP also
    // leaves the function, so nothing below runs.
    if (TestDatabase::postgresServer().isEmpty())
        GTEST_SKIP() << "ZORV_TEST_PG is not set";
    TestDatabase server("postgresql", {TestDatabase::Storage::Memory, false});
    QUrl url(server.url());
    const QString password = url.password();
    // An empty password would make the test meaningless: zorvanta() would treat it as a request to
    // remove PGPASSWORD, and the host could connect without having used the variable.
    ASSERT_FALSE(password.isEmpty()) << "the test server's URL carries the password the host must not need";
    url.setPassword(QString());
    const QString bare = url.toString();
    // The stripped address is parsed again, to make sure that the text given to --db really
    // carries no password.
    ASSERT_TRUE(QUrl(bare).password().isEmpty());

    QTemporaryDir dir;
    const QString senha = writeFile(dir, QStringLiteral("senha.txt"), kSenha.toUtf8() + "\n");
    const QString errada = writeFile(dir, QStringLiteral("errada.txt"), kOutraSenha.toUtf8() + "\n");
    const QString program = QDir(kBin).filePath(QStringLiteral("zorvanta"));
    // PGPASSFILE names a file the test does not create, so a .pgpass of the person running the
    // tests cannot supply the password in place of PGPASSWORD.
    const std::map<QString, QString> withPassword{{QStringLiteral("PGPASSWORD"), password},
                                                  {QStringLiteral("PGPASSFILE"), dir.filePath(QStringLiteral("nenhum"))}};
    // Counts the tables in the test's own schema, seen through the test's connection and not the
    // host's. It runs anew at each call, so it can be asked before and after a host run.
    auto tables = [&] {
        return Sql::scalar(server.connection(), QStringLiteral("SELECT COUNT(*) FROM information_schema.tables "
                                                               "WHERE table_schema = current_schema()"))
            .toInt();
    };

    // Refusals on the server write nothing there either.
    HostRun unknownUser = zorvanta({QStringLiteral("--db"), bare, QStringLiteral("--user"), QStringLiteral("1"),
                                    QStringLiteral("--module"), testModule(), QStringLiteral("task"), QStringLiteral("TTarefaTeste")},
                                   program, withPassword);
    // The database is still empty, without even a table of users. The host has to answer that user
    // 1 is not registered without first creating that table.
    EXPECT_EQ(unknownUser.code, 2);
    EXPECT_TRUE(unknownUser.err.contains(QStringLiteral("Usuário 1 não cadastrado."))) << unknownUser.err.toStdString();
    EXPECT_EQ(tables(), 0) << "no migration ran";

    HostRun created = zorvanta({QStringLiteral("--db"), bare, QStringLiteral("--admin-password-file"), senha,
                                QStringLiteral("create-admin")},
                               program, withPassword);
    ASSERT_EQ(created.code, 0) << created.err.toStdString();
    const int migrated = tables();
    // Any positive number will do, so adding a table to the schema later does not break this test.
    EXPECT_GT(migrated, 0);

    // The administrator was created under the default name, and the login writes it in small
    // letters. Names must match regardless of case on this server too, as they do with the local
    // file.
    HostRun task = zorvanta({QStringLiteral("--db"), bare, QStringLiteral("--user-name"), QStringLiteral("admin"),
                             QStringLiteral("--password-file"), senha, QStringLiteral("--module"), testModule(),
                             QStringLiteral("task"), QStringLiteral("TTarefaTeste"),
                             QStringLiteral("saida=") + dir.filePath(QStringLiteral("saida.txt"))},
                            program, withPassword);
    EXPECT_EQ(task.code, 0) << task.err.toStdString();
    // The same shape as the table of refused starts, for the server. These cases are judged by
    // exit code and message, as there is no folder to compare.
    struct Refusal {
        const char *what;
        QStringList args;
        QString message;
    } refusals[] = {
        {"wrong password", {QStringLiteral("--password-file"), errada, QStringLiteral("verify-balances"), QStringLiteral("--company"),
                            QStringLiteral("1")},
         QStringLiteral("Usuário ou senha inválidos.")},
        {"a second administrator", {QStringLiteral("--admin-password-file"), senha, QStringLiteral("create-admin")},
         QStringLiteral("Já existe usuário cadastrado")},
    };
    for (const Refusal &c : refusals) {
        HostRun r = zorvanta(QStringList{QStringLiteral("--db"), bare} + c.args, program, withPassword);
        EXPECT_EQ(r.code, 2) << c.what;
        EXPECT_TRUE(r.err.contains(c.message)) << c.what << ": " << r.err.toStdString();
        expectNoSecret(r, kOutraSenha);
    }
    // The refused second administrator must not have left a row behind; the one counted here comes
    // from the accepted create-admin.
    EXPECT_EQ(Sql::scalar(server.connection(), QStringLiteral("SELECT COUNT(*) FROM TUSUARIO")).toInt(), 1);

    // Without the server's password nothing opens, and no password is printed.
    HostRun noPassword = zorvanta({QStringLiteral("--db"), bare, QStringLiteral("--user"), QStringLiteral("1"),
                                   QStringLiteral("--module"), testModule(), QStringLiteral("task"), QStringLiteral("TTarefaTeste")},
                                  program, {{QStringLiteral("PGPASSWORD"), QStringLiteral("Errada#Servidor")},
                                            {QStringLiteral("PGPASSFILE"), dir.filePath(QStringLiteral("nenhum"))}});
    // This step needs a server that really checks passwords; one configured to trust its clients
    // would let the run through and the test would fail. The refusal must come from the
    // connection, before user 1 is looked up.
    EXPECT_EQ(noPassword.code, 2);
    EXPECT_TRUE(noPassword.err.contains(QStringLiteral("Não foi possível conectar"))) << noPassword.err.toStdString();
    expectNoSecret(noPassword, QStringLiteral("Errada#Servidor"));
}

} // namespace
