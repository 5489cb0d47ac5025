#pragma once
// The scheduler's day: which task runs are due on a date and running them.
//
// Due today are the automatic period locks: for each configuration of
// automatic locks whose day is today (the month's last day when the month is
// shorter), the task TAutoThreadBloqueioAutomatico of each of its companies,
// with "cod_empresa" and "data_bloq" (the first day of the month before).
//
// Each run gets a connection of its own, opened on the session's database,
// so runs never share a transaction and may run side by side; a failure of
// one run is recorded and the next one still runs.

#include "platform/tasks/BackgroundTask.h"

#include <QDate>
#include <QString>

#include <vector>

namespace zorv {

class Connection;

struct TExecucaoAgendada {
    QString tarefa;            // the task's class
    TaskParameters parametros;
    enum Resultado { Pendente, Concluida, Informativa, Falhou } resultado = Pendente;
    QString mensagem;          // the informative end or the failure
};

class AgendaTarefas {
public:
    // The runs due on the day (nothing run yet).
    static std::vector<TExecucaoAgendada> ExecucoesDoDia(Connection &c, const QDate &dia);
    // Runs them, each on a new connection to url (the session's database).
    static void Executa(const QString &url, std::vector<TExecucaoAgendada> &execucoes);
    // Runs one on the connection given.
    static void Executa(Connection &c, TExecucaoAgendada &execucao);
};

} // namespace zorv
