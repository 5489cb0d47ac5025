// The background-task bases: parameters, the log of a run, failures and the
// informative end.

#include "ServicesFixture.h"

#include "platform/db/Transaction.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/tasks/TAutoThreadPadrao.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace zorv;

namespace zorv {

// A task as the subsystems write them; what it does comes from "modo".
class TAutoThreadTeste : public TAutoThreadPushPadrao {
    Q_OBJECT
public:
    explicit TAutoThreadTeste(QObject *owner = nullptr) : TAutoThreadPushPadrao(owner) {}
    // TAutoThreadServidorPadrao answers false here, so the first test can tell this override from
    // that base's answer.
    bool DeveSincronizarThread() const override { return true; }

    // The starting values cannot come out of a run: a missing company reads as 0 and a missing
    // text as empty, so -1 or "?" left in place would mean Execute() never got that far.
    int empresa = -1;
    QString semValor = QStringLiteral("?");
    bool herdouPrimeiro = false;

protected:
    // One run: the base goes first, then the parameters are read into the public fields, then
    // "modo" picks the ending. An unknown or absent "modo" falls through to the normal end, which
    // the plan folder test relies on.
    void Execute() override
    {
        TAutoThreadPushPadrao::Execute();
        // Read straight after the base call, before any GetParametro, so it shows that the
        // parameters of the run are already in place at that point.
        herdouPrimeiro = !Parametros().isEmpty();
        GravarLogGluvo(this, QStringLiteral("Iniciando o processo..."));
        // A parameter that was not passed gives an empty string, and toInt() turns that into 0, as
        // it does with text such as "x".
        empresa = GetParametro(QStringLiteral("cod_empresa")).toInt();
        semValor = GetParametro(QStringLiteral("referencia"));
        const QString modo = GetParametro(QStringLiteral("modo"));
        // The text is built from the parsed number, so with cod_empresa "3" the exception reads "A
        // empresa 3 não tem plano de contas." and the run logs it as type 2.
        if (modo == QLatin1String("falha"))
            throw TErroException(QStringLiteral("A empresa %1 não tem plano de contas.").arg(empresa));
        if (modo == QLatin1String("informativa"))
            throw EExceptionTratadaInformativa_QZM(
                QStringLiteral("Empresa não possui lançamento automático cadastrado."));
        if (modo == QLatin1String("transacao")) {
            // Nothing commits tx. The throw below unwinds the block, and the insert is gone while
            // the lines logged in the meantime stay.
            Transaction tx(*Connection::defaultConnection());
            Sql::exec(*Connection::defaultConnection(),
                      QStringLiteral("INSERT INTO TGRUPOUSUARIO (BDCODGRUPO, BDNOMGRUPO) VALUES (1, 'Tarefa')"));
            // A helper the task owns logs through its owner.
            QObject ajudante(this);
            // The qualified name goes straight to the function of the namespace, whatever members
            // of that name the class has.
            zorv::GravarLogGluvo(&ajudante, QStringLiteral("Gravando lançamentos..."));
            throw TErroException(QStringLiteral("Falhou no meio."));
        }
        if (modo == QLatin1String("recusa")) {
            // No exception here: the text is left in ProcessoInfo and Execute() returns normally.
            // runTask() then raises it as an ETaskFailure and logs it as type 2. Returning early
            // also keeps "Processo finalizado" out of the log.
            ProcessoInfo.FMensagemInconsistencia = QStringLiteral("Já existe exportação neste período.");
            return;
        }
        GravarLogGluvo(QStringLiteral("Processo finalizado"));
    }
};

} // namespace zorv

namespace {

class Tarefas : public ServicesTest {
protected:
    void SetUp() override
    {
        // The base fixture comes up before the task is registered, and TearDown undoes the two in
        // the opposite order. Registration is repeated for each test, so the name must be removed
        // again every time.
        ServicesTest::SetUp();
        ClassRegistry::Scope scope(QStringLiteral("testes"));
        RegisterClass<TAutoThreadTeste>(QStringLiteral("TAutoThreadTeste"), ClassKind::Task);
    }
    void TearDown() override
    {
        // The same scope name as in SetUp, so the class is taken out under the scope that put it
        // in.
        ClassRegistry::Scope scope(QStringLiteral("testes"));
        UnRegisterClass(QStringLiteral("TAutoThreadTeste"));
        ServicesTest::TearDown();
    }

    // As the host runs a task: created by name, through IBackgroundTask.
    std::unique_ptr<QObject> criar()
    {
        // The caller owns the object; the raw pointers the tests take from it are valid only while
        // this one lives.
        return std::unique_ptr<QObject>(ClassRegistry::instance().create(QStringLiteral("TAutoThreadTeste")));
    }
    static IBackgroundTask &tarefa(const std::unique_ptr<QObject> &o)
    {
        // A cast across to the interface, since QObject knows nothing of it. The object must
        // implement IBackgroundTask, as the result is dereferenced at once.
        return *dynamic_cast<IBackgroundTask *>(o.get());
    }

    // The log of a run: "type text" per line, in order.
    QStringList log(qint64 execucao)
    {
        QStringList out;
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT BDTIPO, BDTEXTO, BDTAREFA FROM ZORV_LOG_TAREFAS "
                                                "WHERE BDEXECUCAO = ? ORDER BY BDCODIGO"),
                                 {execucao});
        while (q.next()) {
            // The task name is checked on each row here, so the tests only compare type and text,
            // for example "0 Processo finalizado".
            EXPECT_EQ(QStringLiteral("TAutoThreadTeste"), q.value(2).toString());
            out << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
        }
        return out;
    }
};

TEST_P(Tarefas, RunsWithItsNamedParametersAndLogsTheRun)
{
    auto o = criar();
    auto *t = qobject_cast<TAutoThreadTeste *>(o.get());
    ASSERT_TRUE(t);
    tarefa(o).runTask(
        {{QStringLiteral("cod_empresa"), QStringLiteral("3")}, {QStringLiteral("modo"), QStringLiteral("ok")}});
    EXPECT_TRUE(t->herdouPrimeiro);
    EXPECT_EQ(3, t->empresa);
    // "referencia" was not passed, so the "?" must have been replaced by an empty string.
    EXPECT_EQ(QString(), t->semValor);
    EXPECT_TRUE(t->DeveSincronizarThread());
    EXPECT_FALSE(TAutoThreadServidorPadrao().DeveSincronizarThread());
    const qint64 primeira = t->Execucao();
    EXPECT_GT(primeira, 0);
    EXPECT_EQ(QStringList({QStringLiteral("0 Iniciando o processo..."), QStringLiteral("0 Processo finalizado")}),
              log(primeira));

    // A second run of the same object starts afresh.
    tarefa(o).runTask({{QStringLiteral("modo"), QStringLiteral("ok")}});
    // The first run left 3 here. Getting 0 shows that its cod_empresa did not leak into the second
    // run.
    EXPECT_EQ(0, t->empresa);
    EXPECT_EQ(primeira + 1, t->Execucao());
    // Both runs wrote two lines. A count of 2 and not 4 means the list was emptied in between.
    EXPECT_EQ(2, t->LinhasLog().size());
}

TEST_P(Tarefas, AFailureIsRaisedAndLogged)
{
    auto o = criar();
    auto *t = qobject_cast<TAutoThreadTeste *>(o.get());
    try {
        tarefa(o).runTask(
            {{QStringLiteral("cod_empresa"), QStringLiteral("3")}, {QStringLiteral("modo"), QStringLiteral("falha")}});
        FAIL() << "a failed run must raise";
    } catch (const EExceptionTratadaInformativa_QZM &) {
        FAIL() << "a failure is not information";
    } catch (const ETaskFailure &e) {
        EXPECT_STREQ("A empresa 3 não tem plano de contas.", e.what());
    }
    EXPECT_EQ(QStringList({QStringLiteral("0 Iniciando o processo..."),
                           QStringLiteral("2 A empresa 3 não tem plano de contas.")}),
              log(t->Execucao()));
}

TEST_P(Tarefas, TheInformativeEndIsToldApart)
{
    auto o = criar();
    auto *t = qobject_cast<TAutoThreadTeste *>(o.get());
    // Without this flag the test would pass silently if runTask() returned without raising
    // anything.
    bool informativa = false;
    try {
        tarefa(o).runTask({{QStringLiteral("modo"), QStringLiteral("informativa")}});
    } catch (const ETaskFailure &) {
        FAIL() << "information is not a failure";
    } catch (const EExceptionTratadaInformativa_QZM &e) {
        informativa = true;
        EXPECT_EQ(QStringLiteral("Empresa não possui lançamento automático cadastrado."), e.Mensagem());
    }
    EXPECT_TRUE(informativa);
    EXPECT_EQ(QStringList({QStringLiteral("0 Iniciando o processo..."),
                           QStringLiteral("1 Empresa não possui lançamento automático cadastrado.")}),
              log(t->Execucao()));
}

TEST_P(Tarefas, TheLogOutlivesTheRolledBackWork)
{
    auto o = criar();
    auto *t = qobject_cast<TAutoThreadTeste *>(o.get());
    EXPECT_THROW(tarefa(o).runTask({{QStringLiteral("modo"), QStringLiteral("transacao")}}), TErroException);
    // The insert ran before the throw, so 0 rows proves the rollback, while the log below still
    // holds the line written inside the transaction.
    EXPECT_EQ(0, count(QStringLiteral("SELECT COUNT(*) FROM TGRUPOUSUARIO")));
    EXPECT_EQ(QStringList({QStringLiteral("0 Iniciando o processo..."), QStringLiteral("0 Gravando lançamentos..."),
                           QStringLiteral("2 Falhou no meio.")}),
              log(t->Execucao()));
}

TEST_P(Tarefas, ARefusalOfTheRunFailsItWithoutAnException)
{
    auto o = criar();
    auto *t = qobject_cast<TAutoThreadTeste *>(o.get());
    try {
        tarefa(o).runTask({{QStringLiteral("modo"), QStringLiteral("recusa")}});
        FAIL() << "a refused run is reported to the host";
    } catch (const ETaskFailure &e) {
        EXPECT_STREQ("Já existe exportação neste período.", e.what());
    }
    EXPECT_EQ(QStringList({QStringLiteral("0 Iniciando o processo..."),
                           QStringLiteral("2 Já existe exportação neste período.")}),
              log(t->Execucao()));
}

TEST_P(Tarefas, CompanyNameAndPlanFolder)
{
    Sql::exec(conn(), QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP) VALUES (3, 'Gama Indústria Ltda')"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TAutoThreadTeste t;
    // With "diretorio" given, the folder is used as it stands: 202312 does not appear in the path.
    // "plano" does not exist beforehand, so GetDiretorioPlano() has to create it.
    t.runTask({{QStringLiteral("cod_empresa"), QStringLiteral("3")},
               {QStringLiteral("diretorio"), dir.filePath(QStringLiteral("plano"))}});
    EXPECT_EQ(QStringLiteral("Gama Indústria Ltda"), t.GetNomeEmpresa());
    const QString pasta = t.GetDiretorioPlano(202312, 0);
    EXPECT_EQ(dir.filePath(QStringLiteral("plano")), pasta);
    EXPECT_TRUE(QDir(pasta).exists());

    // The next run passes no "diretorio", so the path is built under the application folder, as
    // tarefas/202312.
    hostGlobals().applicationFolder = dir.path();
    t.runTask({{QStringLiteral("cod_empresa"), QStringLiteral("x")}});
    EXPECT_EQ(QString(), t.GetNomeEmpresa());
    EXPECT_EQ(dir.filePath(QStringLiteral("tarefas/202312")), t.GetDiretorioPlano(202312));
}

ZORV_ON_EACH_BACKEND(Tarefas);

TEST(TarefasSemBanco, RunsAndLogsOnlyToTheApplicationLog)
{
    // The run below only means something without a default connection, so the test stops here if
    // one is left open.
    ASSERT_EQ(nullptr, Connection::defaultConnection());
    TAutoThreadTeste t;
    t.runTask({{QStringLiteral("modo"), QStringLiteral("ok")}});
    // No run number is given out without a database; with one, the number is above 0.
    EXPECT_EQ(0, t.Execucao());
    EXPECT_EQ(QStringList({QStringLiteral("Iniciando o processo..."), QStringLiteral("Processo finalizado")}),
              t.LinhasLog());
}

} // namespace

#include "test_tarefas.moc"
