/*
 * Runs a task's Execute and keeps its log. Each line goes to memory, to the application log and to
 * a pending queue, which is written to ZORV_LOG_TAREFAS only while the connection has no open
 * transaction. runTask resets this state, numbers the run, and writes out the queue at the end,
 * whether the task finished, refused or raised. Trouble with the log is only warned about and does
 * not change the task's result.
 */
#include "platform/tasks/TAutoThreadPadrao.h"

#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/KeyService.h"
#include "platform/db/Sql.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/TextMarkers.h"

#include <QDir>
#include <QLoggingCategory>
#include <QStandardPaths>

namespace zorv {

Q_LOGGING_CATEGORY(lcTarefas, "zorv.tarefas")

TAutoThreadPadrao::TAutoThreadPadrao(QObject *owner) : QObject(owner) {}

TAutoThreadPadrao::~TAutoThreadPadrao() = default;

// A connection set on the task wins over the default one; the result may be null, so callers test
// it.
Connection *TAutoThreadPadrao::conexao() const { return m_connection ? m_connection : Connection::defaultConnection(); }

QString TAutoThreadPadrao::nomeTarefa() const
{
    // The meta-object gives the qualified name: "zorv::TAutoThreadX" becomes "TAutoThreadX".
    QString nome = QString::fromLatin1(metaObject()->className());
    const qsizetype ns = nome.lastIndexOf(QLatin1String("::"));
    if (ns >= 0)
        nome = nome.mid(ns + 2);
    static const QStringList bases{QStringLiteral("TAutoThreadPadrao"), QStringLiteral("TAutoThreadPushPadrao"),
                                   QStringLiteral("TAutoThreadServidorPadrao")};
    // A task class without its own meta-object: the registry named the
    // object after the registered class ("TAutoThreadX" -> "AutoThreadX").
    if (bases.contains(nome) && !objectName().isEmpty())
        return objectName().startsWith(QLatin1Char('T')) ? objectName() : QLatin1Char('T') + objectName();
    return nome;
}

void TAutoThreadPadrao::Execute() {}

void TAutoThreadPadrao::runTask(const TaskParameters &params)
{
    m_parametros = params;
    m_linhas.clear();
    m_pendentes.clear();
    ProcessoInfo = TProcessoInfo();
    m_execucao = 0;
    // Without a connection, or when no number can be reserved, the run goes on and its lines carry
    // execution 0.
    if (Connection *c = conexao()) {
        try {
            m_execucao = KeyService::reserve(*c, 0, QStringLiteral("ZORV_LOG_TAREFAS_EXECUCAO"));
        } catch (const std::exception &e) {
            qCWarning(lcTarefas).noquote() << QStringLiteral("%1: a execução não foi numerada no log: %2")
                                                  .arg(nomeTarefa(), QString::fromUtf8(e.what()));
        }
    }

    try {
        Execute();
    } catch (const EExceptionTratadaInformativa_QZM &e) {
        registrar(ltInformacao, e.Mensagem());
        gravarPendentes();
        // Rethrows the same exception object, so the caller can still tell an informative end from
        // a failure.
        throw;
    } catch (const std::exception &e) {
        registrar(ltFalha, QString::fromUtf8(e.what()));
        gravarPendentes();
        throw;
    }
    // A task can also refuse without raising, by leaving a text in ProcessoInfo. It becomes an
    // ETaskFailure here, outside the try above, so it is logged once.
    const QString recusa = ProcessoInfo.FMensagemInconsistencia;
    if (!recusa.isEmpty()) {
        registrar(ltFalha, recusa);
        gravarPendentes();
        throw ETaskFailure(removeMarkers(recusa));
    }
    gravarPendentes();
}

QString TAutoThreadPadrao::GetParametro(const QString &nome) const { return m_parametros.value(nome); }

QString TAutoThreadPadrao::GetNomeEmpresa() const
{
    bool ok = false;
    const int empresa = GetParametro(QStringLiteral("cod_empresa")).trimmed().toInt(&ok);
    Connection *c = conexao();
    // A missing, non-numeric or non-positive company gives an empty name without a query.
    if (!ok || empresa <= 0 || !c)
        return QString();
    return Sql::scalar(*c, QStringLiteral("SELECT BDNOMEMP FROM TEMPRESAS WHERE BDCODEMP = ?"), {empresa})
        .toString()
        .trimmed();
}

QString TAutoThreadPadrao::GetDiretorioPlano(int referencia, int tipo) const
{
    Q_UNUSED(tipo);
    // The "diretorio" parameter wins; otherwise the folder is "tarefas/7" for referencia 7, under
    // the application folder or, if that is not set, the user's application data.
    QString pasta = GetParametro(QStringLiteral("diretorio")).trimmed();
    if (pasta.isEmpty()) {
        QString base = hostGlobals().applicationFolder;
        if (base.isEmpty())
            base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        pasta = QDir(base).filePath(QStringLiteral("tarefas/%1").arg(referencia));
    }
    pasta = QDir::cleanPath(pasta);
    QDir().mkpath(pasta);
    return pasta;
}

void TAutoThreadPadrao::GravarLogGluvo(const QString &texto) { registrar(ltLinha, texto); }

// The zorv:: prefix is needed: the unqualified name would find this member again and recurse
// without end.
void TAutoThreadPadrao::GravarLogGluvo(QObject *tarefa, const QString &texto) { zorv::GravarLogGluvo(tarefa, texto); }

void TAutoThreadPadrao::registrar(int tipo, const QString &texto)
{
    const QString linha = removeMarkers(texto);
    m_linhas << linha;
    if (tipo == ltFalha)
        qCWarning(lcTarefas).noquote() << nomeTarefa() + QStringLiteral(": ") + linha;
    else
        qCInfo(lcTarefas).noquote() << nomeTarefa() + QStringLiteral(": ") + linha;
    // The time is taken now, because the line may be stored much later, when the transaction ends.
    m_pendentes.push_back({tipo, linha, QDateTime::currentDateTime()});
    // Inside the task's transaction the line waits for the end of the run:
    // a rollback must not take the log with it.
    Connection *c = conexao();
    if (c && c->transactionDepth() == 0)
        gravarPendentes();
}

void TAutoThreadPadrao::gravarPendentes()
{
    Connection *c = conexao();
    // Inside a transaction the lines stay queued; a later line logged outside it, or the end of
    // runTask, tries again.
    if (!c || c->transactionDepth() > 0) {
        if (!c)
            m_pendentes.clear(); // nowhere to keep them but the application log
        return;
    }
    const int usuario = hostGlobals().WP_CODIGOUSUARIO;
    try {
        while (!m_pendentes.empty()) {
            // Oldest first, and a line leaves the queue only after its insert, so the stored order
            // follows the order of logging.
            const LinhaPendente &l = m_pendentes.front();
            const qint64 codigo = KeyService::reserve(*c, 0, QStringLiteral("ZORV_LOG_TAREFAS"));
            Sql::exec(*c,
                      QStringLiteral("INSERT INTO ZORV_LOG_TAREFAS (BDCODIGO, BDEXECUCAO, BDTAREFA, BDTIPO, BDCODUSU, "
                                     "BDDATAHORA, BDTEXTO) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                      {codigo, m_execucao, nomeTarefa().left(100), l.tipo, usuario, Dialect::timestampValue(l.momento),
                       l.texto});
            m_pendentes.erase(m_pendentes.begin());
        }
    } catch (const std::exception &e) {
        // The lines not yet stored are dropped from the queue, but they already reached the
        // application log. Raising here would make a task that did its work look failed.
        m_pendentes.clear();
        qCWarning(lcTarefas).noquote()
            << QStringLiteral("%1: o log da tarefa não foi gravado: %2").arg(nomeTarefa(), QString::fromUtf8(e.what()));
    }
}

void GravarLogGluvo(QObject *tarefa, const QString &texto)
{
    // Starts at the object itself and climbs its parents, so a helper owned by a task logs to that
    // task. With a null object or no task above it, the text goes only to the application log.
    for (QObject *o = tarefa; o; o = o->parent()) {
        if (auto *t = qobject_cast<TAutoThreadPadrao *>(o)) {
            t->GravarLogGluvo(texto);
            return;
        }
    }
    qCInfo(lcTarefas).noquote() << removeMarkers(texto);
}

} // namespace zorv
