#pragma once
// TfrConsultaRateioLancamento: "Consulta de rateios", the cost-centre splits
// of one side of one stored entry in a grid (code, name, value). Opened by
// class name with [0] the opener's entry dataset (its current row: BDCODEMP,
// BDCHAVE) and [1] the button pressed, whose "Tag" property is the side
// (0 debit, 1 credit). Read-only: Esc or the confirm button closes it.
//
// The owner is disabled while the dialog is open and enabled again when it
// goes; the dialog is a window of its own (a Qt child would be disabled with
// its owner) and goes when its owner goes.

#include "platform/ui/TfrDadosComplementaresPadrao.h"

#include <QPointer>

namespace zorv {

class ClientDataSet;
class TDBGrid_Padrao_QZM;
class TLancamentoCentroCustoMGR;

class TfrConsultaRateioLancamento : public TfrDadosComplementaresPadrao {
    Q_OBJECT
public:
    explicit TfrConsultaRateioLancamento(QWidget *owner = nullptr);
    ~TfrConsultaRateioLancamento() override;

    void SetListaObj(const TListaObj &lista) override;

    QPointer<ClientDataSet> FCDSLancamento;
    TLancamentoCentroCustoMGR *FLanCCDAO = nullptr;
    TDBGrid_Padrao_QZM *DBGrid_Padrao_QZM1 = nullptr;

protected:
    void FormCreate() override;
    void FormDestroy() override;
    void FormKeyDown(QKeyEvent *event) override;

private:
    void consulta(int lado);
    void habilitaDono();

    QPointer<QWidget> m_dono;
};

void uConsultaRateioLancamento_Initialization();
void uConsultaRateioLancamento_Finalization();

} // namespace zorv
