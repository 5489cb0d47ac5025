#pragma once
// TAutoThreadLancamentoAutomatico: the scheduler's unattended posting of the
// automatic entries of one company for one month. It drives the
// automatic-entry manager as the posting screen does, without a user: the
// provisions due in the month first, then the due instalments and payments.
//
// Parameters (texts), checked before anything is read:
//   cod_empresa       the company (required, a number);
//   referencia        the month of the run, yyyymm (required, a real month);
//   rgDataLancamento  the configured choice of entry date, passed through to
//                     the manager (0 when absent);
//   rgTipoLancamento  the configured kind of execution, passed through (0
//                     when absent).
// A missing or unreadable parameter ends the run with a TErroException that
// names it.
//
// The run is one transaction: every provision and payment it posts, their
// links and the one audit record are committed together, or nothing is
// (the log lines survive a rollback). Rows refused by entry locks are
// skipped and counted by the manager; only when every prepared row was
// refused does the run end with the lock message (informative). A company
// without automatic entries ends informatively as well. A row another run
// already posted (or is posting) is skipped by the manager's link claim, so
// two runs, one after the other or at once, post each entry once.
//
// Log: "Iniciando o processo...", "Empresa: <cod_empresa>; Referência:
// <referencia>", "Contabilizando provisões...", "Contabilizando
// pagamentos..." and, after a run without exception, "Processo finalizado".

#include "platform/tasks/TAutoThreadPadrao.h"

namespace zorv {

class TZORV_EMP_TLAN_AUTOMGR;

class TAutoThreadLancamentoAutomatico : public TAutoThreadPushPadrao {
    Q_OBJECT
public:
    explicit TAutoThreadLancamentoAutomatico(QObject *owner = nullptr);

    // Runs on the interface thread, as every posting does.
    bool DeveSincronizarThread() const override { return true; }

    // The parameters of the last run, as read.
    int FEmpresa = 0;
    int FReferencia = 0;
    int FDataAntPos = 0;
    int FTipoExecucao = 0;

protected:
    void Execute() override;

private:
    void LeParametros();
    Connection &Conexao() const;
};

void uAutoThreadLancamentoAutomatico_Initialization();
void uAutoThreadLancamentoAutomatico_Finalization();

} // namespace zorv
