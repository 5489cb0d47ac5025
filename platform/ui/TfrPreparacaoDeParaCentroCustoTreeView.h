#pragma once
// TfrPreparacaoDeParaCentroCustoTreeView ("Preparação de/para centro de
// custo"): links the source cost centres of a cost-centre mapping
// preparation (ZORV_CONF_DE_PARA_CENTRO_CUSTO) to cost centres of the target
// plan (BDCODTPCC_PARA → CENTROS_TPCC), by hand or automatically; the twin
// of the chart mapping's linking screen (TfrVinculoDePara_Padrao_QZM), with
// no groups and no creation of the target plan.
//
// Parameters: [0] the cost-centre plan edit (or its code), [1] the
// preparation edit (or its code), [2] the source kind. Registered by the
// framework (RegistraCadastrosFramework) under its class name, so the
// mapping engine opens it through the launcher.

#include "platform/ui/TfrVinculoDePara_Padrao_QZM.h"

namespace zorv {

class TfrPreparacaoDeParaCentroCustoTreeView : public TfrVinculoDePara_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrPreparacaoDeParaCentroCustoTreeView(QWidget *parent = nullptr);

protected:
    std::vector<TDestinoVinculoDePara> LeDestinos() override;
    TTipoCodigo TipoCodigoDestino() const override { return tcCentroPlanoCentroCustosAnalitica; }
    void MontaColunasOcultas() override;
};

} // namespace zorv
