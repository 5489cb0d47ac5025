#pragma once
// TfrConsultaSaldos ("Consulta de Saldos"): the previous balance, debits,
// credits, movement and current balance of the account between two dates,
// in a five-row list. A final date before the initial one is refused and
// nothing is computed.

#include "ledger/uConsultaSaldosPadrao.h"
#include "platform/ui/ControlExit.h"

namespace zorv {

class TEdit_Date_Padrao_QZM;
class TListView_Padrao_QZM;

class TfrConsultaSaldos : public TfrConsultaSaldosPadrao {
    Q_OBJECT
public:
    explicit TfrConsultaSaldos(QWidget *parent = nullptr);
    ~TfrConsultaSaldos() override;

    void BuscaSaldos() override;
    void edContaExit();
    void edDataFinalExit(TExitKind how);

    QLabel *lbDataInicial = nullptr;
    TEdit_Date_Padrao_QZM *edDataInicial = nullptr;
    QLabel *lbDataFinal = nullptr;
    TEdit_Date_Padrao_QZM *edDataFinal = nullptr;
    TListView_Padrao_QZM *lvsSaldos = nullptr;
};

void uConsultaSaldos_Initialization();
void uConsultaSaldos_Finalization();

} // namespace zorv
