#pragma once
// The bases of the background tasks that the scheduler (and `zorvanta task
// CLASS name=value …`) runs: TAutoThreadPushPadrao (tasks pushed to one
// company) and TAutoThreadServidorPadrao (tasks of the server). A task
// derives from one of them, is registered by name as ClassKind::Task and
// overrides Execute, calling the inherited one first:
//
//     void TAutoThreadLancamentoAutomatico::Execute()
//     {
//         TAutoThreadPushPadrao::Execute();
//         GravarLogGluvo(this, "Iniciando o processo...");
//         const int empresa = GetParametro("cod_empresa").toInt();
//         …
//         if (nada) throw EExceptionTratadaInformativa_QZM("Empresa não possui …");
//         if (erro) throw TErroException("…");
//         GravarLogGluvo(this, "Processo finalizado");
//     }
//
// One run: the host calls runTask(params), which keeps the named parameters
// (GetParametro), numbers the run, calls Execute and records how it ended in
// the task log (ZORV_LOG_TAREFAS):
//   - Execute returns: the run succeeded, unless the task set a failure text
//     in ProcessoInfo.FMensagemInconsistencia (a refusal that is not an
//     exception of the task): then runTask raises ETaskFailure with it;
//   - EExceptionTratadaInformativa_QZM: the run ended early for a reason the
//     operator reads as information (nothing to do, everything locked). It
//     is logged as information and raised on to the host, which reports it
//     as information, not as a failure (catch it before std::exception);
//   - any other exception (TErroException, a database error): the run
//     failed; it is logged as a failure and raised on.
// The log names the task by its class (BDTAREFA "TAutoThreadLancamentoAutomatico").
// The lines of GravarLogGluvo are written at once, or, while the task holds
// a transaction open, when the run ends, so that a rolled-back run keeps
// its log. They also go to the application log (category "zorv.tarefas").
// While a task runs, the dialog service is the task one (the host installs
// it): a question or an error raises instead of waiting for a person.

#include "platform/rtl/Excecao.h"
#include "platform/tasks/BackgroundTask.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

namespace zorv {

class Connection;

// The informative end of a run: not a failure.
class EExceptionTratadaInformativa_QZM : public EZorvanta {
public:
    explicit EExceptionTratadaInformativa_QZM(const QString &mensagem) : EZorvanta(mensagem) {}
    QString Mensagem() const { return message(); }
};

// The failure of a run, with the sentence the operator reads.
class TErroException : public ETaskFailure {
public:
    explicit TErroException(const QString &mensagem) : ETaskFailure(mensagem) {}
    QString Mensagem() const { return message(); }
};

// BDTIPO of the task log.
enum TTipoLogTarefa : int { ltLinha = 0, ltInformacao = 1, ltFalha = 2 };

// What a run leaves for the scheduler besides its log.
struct TProcessoInfo {
    QString FMensagemInconsistencia; // a refusal of the run, "" when none
};

class TAutoThreadPadrao : public QObject, public IBackgroundTask {
    Q_OBJECT
public:
    // The connection defaults to the session's (Connection::defaultConnection).
    explicit TAutoThreadPadrao(QObject *owner = nullptr);
    ~TAutoThreadPadrao() override;

    void SetConnection(Connection *connection) { m_connection = connection; }

    // IBackgroundTask: see the order above.
    void runTask(const TaskParameters &params) override;

    // A named parameter of the run as text ("" when missing).
    QString GetParametro(const QString &nome) const;
    const TaskParameters &Parametros() const { return m_parametros; }
    // Whether the scheduler must run the task on the interface thread (a task
    // that drives a screen answers true). The base answers false.
    virtual bool DeveSincronizarThread() const { return false; }

    // The name of the company of parameter "cod_empresa" ("" when none).
    QString GetNomeEmpresa() const;
    // The folder of the scheduler's plan for a month: parameter "diretorio"
    // when given, else <application folder>/tarefas/<yyyymm>. Created when
    // missing; the text ends without a separator.
    QString GetDiretorioPlano(int referencia, int tipo = 0) const;

    // Writes one line of this run's log.
    void GravarLogGluvo(const QString &texto);
    // The form the tasks call (see the free function below); declared here
    // too, so that a task's own call is not hidden by the one above.
    static void GravarLogGluvo(QObject *tarefa, const QString &texto);

    // The run in course (0 outside runTask) and the lines written so far.
    qint64 Execucao() const { return m_execucao; }
    const QStringList &LinhasLog() const { return m_linhas; }

    TProcessoInfo ProcessoInfo;
    // Set by the tasks that export the ECD without a person.
    bool FIsGLUVOECD = false;

protected:
    // The work of the task; a subclass calls the inherited one first.
    virtual void Execute();
    // The run's connection: the one given to SetConnection, else the
    // session's (nullptr when there is none). A task's managers and its
    // transaction use it, so that they share one database session.
    Connection *conexao() const;

private:
    struct LinhaPendente {
        int tipo;
        QString texto;
        QDateTime momento;
    };
    void registrar(int tipo, const QString &texto);
    void gravarPendentes();
    QString nomeTarefa() const;

    Connection *m_connection = nullptr;
    TaskParameters m_parametros;
    qint64 m_execucao = 0;
    QStringList m_linhas;
    std::vector<LinhaPendente> m_pendentes;
};

// Tasks pushed by the scheduler to one company.
class TAutoThreadPushPadrao : public TAutoThreadPadrao {
    Q_OBJECT
public:
    explicit TAutoThreadPushPadrao(QObject *owner = nullptr) : TAutoThreadPadrao(owner) {}
};

// Tasks of the server, run by the scheduler on their own schedule.
class TAutoThreadServidorPadrao : public TAutoThreadPadrao {
    Q_OBJECT
public:
    explicit TAutoThreadServidorPadrao(QObject *owner = nullptr) : TAutoThreadPadrao(owner) {}
};

// GravarLogGluvo(task, text) as the tasks call it: the line goes to the log
// of the task's run (of the nearest task among the object's owners); with
// no task it only reaches the application log.
void GravarLogGluvo(QObject *tarefa, const QString &texto);

} // namespace zorv
