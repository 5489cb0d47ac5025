#pragma once
// TfrRelatorio_Empresa_Padrao_QZM: the framework's company report as the
// product's screens take it: the company report (TfrRelatorio_Empresa_Padrao)
// with the delivery protocol of printed reports. There is no protocol
// service yet, so spProtocolar stays hidden and SetProtocolar only keeps the
// flag; the task write-off button (spConfigBaixaTarefa) is the scheduler's
// and stays hidden too.

#include "platform/report/TfrRelatorio_Empresa_Padrao.h"

namespace zorv {

class TfrRelatorio_Empresa_Padrao_QZM : public TfrRelatorio_Empresa_Padrao {
    Q_OBJECT
public:
    explicit TfrRelatorio_Empresa_Padrao_QZM(QWidget *parent = nullptr);
    ~TfrRelatorio_Empresa_Padrao_QZM() override;

    // The observation of the protocol: the report's title and the company.
    QString ObservacaoProtocolo() override;
};

} // namespace zorv
