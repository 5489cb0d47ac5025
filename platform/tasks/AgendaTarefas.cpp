/*
 * Builds the list of task runs due on a day and runs them one after another. A run is only a class
 * name and text parameters until Executa creates the object through the class registry. The
 * outcome is written back into the same entry, so the caller reads results there and not from
 * exceptions.
 */
#include "platform/tasks/AgendaTarefas.h"

#include "platform/accounting/TBloqLanMGR.h"
#include "platform/db/Connection.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/tasks/TAutoThreadPadrao.h"

#include <memory>

namespace zorv {

std::vector<TExecucaoAgendada> AgendaTarefas::ExecucoesDoDia(Connection &c, const QDate &dia)
{
    std::vector<TExecucaoAgendada> out;
    for (const TBloqLanMGR::TExecucaoBloqueioAutomatico &e : TBloqLanMGR::ExecucoesBloqueioAutomatico(c, dia)) {
        TExecucaoAgendada x;
        x.tarefa = QStringLiteral("TAutoThreadBloqueioAutomatico");
        x.parametros.insert(QStringLiteral("cod_empresa"), QString::number(e.empresa));
        // Parameters travel as text: 1 March 2024 becomes "01/03/2024".
        x.parametros.insert(QStringLiteral("data_bloq"), e.dataBloq.toString(QStringLiteral("dd/MM/yyyy")));
        out.push_back(std::move(x));
    }
    return out;
}

void AgendaTarefas::Executa(Connection &c, TExecucaoAgendada &execucao)
{
    try {
        // The object has no parent; the unique_ptr frees it however the run ends.
        std::unique_ptr<QObject> obj(ClassRegistry::instance().create(execucao.tarefa, nullptr));
        auto *tarefa = dynamic_cast<TAutoThreadPadrao *>(obj.get());
        if (!tarefa)
            throw ETaskFailure(QStringLiteral("A classe %1 não é uma tarefa.").arg(execucao.tarefa));
        tarefa->SetConnection(&c);
        tarefa->runTask(execucao.parametros);
        execucao.resultado = TExecucaoAgendada::Concluida;
    } catch (const EExceptionTratadaInformativa_QZM &e) {
        execucao.resultado = TExecucaoAgendada::Informativa;
        execucao.mensagem = e.Mensagem();
    } catch (const std::exception &e) {
        execucao.resultado = TExecucaoAgendada::Falhou;
        execucao.mensagem = QString::fromUtf8(e.what());
    }
}

void AgendaTarefas::Executa(const QString &url, std::vector<TExecucaoAgendada> &execucoes)
{
    for (TExecucaoAgendada &x : execucoes) {
        // The inner Executa records its task's failures itself; this handler is for a connection
        // that cannot be opened, and lets the next run proceed.
        try {
            Connection c(url);
            Executa(c, x);
        } catch (const std::exception &e) {
            x.resultado = TExecucaoAgendada::Falhou;
            x.mensagem = QString::fromUtf8(e.what());
        }
    }
}

} // namespace zorv
