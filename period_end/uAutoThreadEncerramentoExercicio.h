#pragma once
// TAutoThreadEncerramentoExercicio: the scheduler's unattended year-end
// closing of one company. It turns its parameters into a period, drives the
// closing screen (TfrEncExercicio) hidden, as a user would with the saved
// closing preparation, and clicks the closing button.
//
// Parameters (texts):
//   cod_empresa    the company;
//   referencia     the month of the run (yyyymm);
//   rgPreparacao   0 annual, 1 quarterly, 2 monthly (the screen's
//                  periodicity is this plus one);
//   periodicidade  9 forces the annual period.
// The period is computed from the month after "referencia":
//   annual (or periodicidade 9)  the whole year before that month's year;
//   quarterly                    the quarter before that month's quarter;
//   monthly                      the month before it ("referencia" itself).
// With periodicidade 9 and a quarterly or monthly preparation the closing
// splits the year into quarters or months.
//
// The log gets "Iniciando o processo...", "Data: dd/mm/yyyy a dd/mm/yyyy"
// and, after a run without error, "Processo finalizado". Every failure is
// raised (TErroException): a company without a complete preparation for the
// periodicity ("Não foram encontradas preparações de zeramento para a
// empresa " + cod_empresa + ". Verifique as preparações."), a lock, entries
// without SPED transactions, the cost-centre inconsistency (" Empresa " +
// code + " possui inconsistências com relação ao Centro de custos") and any
// other error of the closing. The screen is freed in every case.
//
// It drives a screen, so the scheduler runs it on the interface thread
// (DeveSincronizarThread).

#include "platform/tasks/TAutoThreadPadrao.h"

#include <QDate>

namespace zorv {

class TAutoThreadEncerramentoExercicio : public TAutoThreadPushPadrao {
    Q_OBJECT
public:
    explicit TAutoThreadEncerramentoExercicio(QObject *owner = nullptr);

    bool DeveSincronizarThread() const override { return true; }

    // The month of the run (yyyymm); setting it also sets its year, month
    // and quarter.
    int FReferencia = 0;
    int FAnoRef = 0;
    int FMesRef = 0;
    int FTrimestreRef = 0;
    void SetReferencia(int referencia);

    // The period a run closes (see above): the screen's periodicity item
    // (1 annual, 2 quarterly, 3 monthly) and the first and last days.
    struct TPeriodo {
        int PeriodoApuracao = 0;
        QDate DataInicial;
        QDate DataFinal;
    };
    // referencia: the parameter as given; rgPreparacao 0-2; periodicidade
    // the parameter (9 forces the year). Leaves FReferencia where the run
    // leaves it. Raises TErroException for an invalid month or preparation.
    TPeriodo CalculaPeriodo(int referencia, int rgPreparacao, int periodicidade);

protected:
    void Execute() override;

private:
    void encerra(int empresa, const QString &codEmpresa, const TPeriodo &periodo);
};

void uAutoThreadEncerramentoExercicio_Initialization();
void uAutoThreadEncerramentoExercicio_Finalization();

} // namespace zorv
