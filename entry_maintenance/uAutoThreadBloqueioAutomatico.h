#pragma once
// TAutoThreadBloqueioAutomatico: the scheduler's automatic period lock of
// one company. On the day a configuration of automatic locks names, the
// scheduler runs it for each of the configuration's companies with the month
// before; the task closes that whole month for every lockable screen of the
// payroll, fiscal and accounting systems and for every user but user 1.
//
// Parameters (texts):
//   cod_empresa  the company (0 when not a number);
//   data_bloq    any day of the month to lock ("dd/mm/yyyy" or "yyyy-mm-dd").
//
// The lockable screens are the TBLOQLAN resources of those three systems,
// under the items "FOLHA", "FISCAL" and "CONTÁBIL", each with the
// resources valid in every system as well; the users are every user but
// user 1, under their groups ("0000 - Sem grupo" for a user in none).
//
// Checking for a lock of the company that already touches the month and
// writing the new one are one transaction, taken in turn by the company's
// lock writers, so two runs at once never lock the month twice; the code
// comes from the lock manager's key service. An existing lock is no error:
// the audit log gets "Não foi efetuado bloqueio automático, pois já há
// bloqueio na referência MM/YYYY." and the run ends. Every other failure is
// raised (TErroException or the database's error) and leaves nothing.
//
// The task builds no screen: it runs on any thread, on the connection the
// scheduler gives it (SetConnection), in a process without a GUI.

#include "platform/accounting/TBloqLanMGR_Dados.h"
#include "platform/tasks/TAutoThreadPadrao.h"

#include <QDate>

namespace zorv {

class TAutoThreadBloqueioAutomatico : public TAutoThreadServidorPadrao {
    Q_OBJECT
public:
    explicit TAutoThreadBloqueioAutomatico(QObject *owner = nullptr);
    // The framework's creation (the task base's only).
    static TAutoThreadBloqueioAutomatico *Create(QObject *owner = nullptr);

    // The outcome of the last run: the lock's code (0 when none was made).
    int CodigoBloqueio() const { return FCodigoBloqueio; }

    // The lockable screens, grouped by system (see above).
    static void MontaArvoreBloqueio(Connection &c, TDadosBloqueio &dados);
    // Every user but user 1, under their groups (see above).
    static void getBloqueados(Connection &c, TDadosBloqueio &dados);
    // The day of data_bloq; an invalid date when it is not one.
    static QDate LeDataBloqueio(const QString &texto);

    // The audit line of a month already locked.
    static QString MensagemJaBloqueado(const QDate &mes);

protected:
    void Execute() override;

private:
    int FCodigoBloqueio = 0;
};

void uAutoThreadBloqueioAutomatico_Initialization();
void uAutoThreadBloqueioAutomatico_Finalization();

} // namespace zorv
