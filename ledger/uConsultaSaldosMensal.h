#pragma once
// TfrConsultaSaldosMensal ("Consulta Saldos Mensal"): for each month of the
// years asked, the account's debits, credits and closing balance ("Atual",
// on the account's nature). A final year before the initial one is refused.

#include "ledger/uConsultaSaldosPadrao.h"
#include "platform/ui/ControlExit.h"

namespace zorv {

class TEdit_Date_Padrao_QZM;
class TListView_Padrao_QZM;

class TfrConsultaSaldosMensal : public TfrConsultaSaldosPadrao {
    Q_OBJECT
public:
    explicit TfrConsultaSaldosMensal(QWidget *parent = nullptr);
    ~TfrConsultaSaldosMensal() override;

    void BuscaSaldos() override;
    void edContaExit();
    void edAnoFinalExit(TExitKind how);

    QLabel *lbAnoInicial = nullptr;
    TEdit_Date_Padrao_QZM *edAnoInicial = nullptr;
    QLabel *lbAnoFinal = nullptr;
    TEdit_Date_Padrao_QZM *edAnoFinal = nullptr;
    TListView_Padrao_QZM *lvsSaldosMensal = nullptr;
};

void uConsultaSaldosMensal_Initialization();
void uConsultaSaldosMensal_Finalization();

} // namespace zorv
