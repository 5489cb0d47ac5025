#pragma once
// TfrConsultaPreparacaoImpPlanilha ("Consulta preparação para importação
// via planilha eletrônica"): the spreadsheet preparations, one per online
// plan, with the plan's name; the search screen of the preparation's plan.

#include "platform/ui/TfrConsulta_Padrao_QZM.h"

namespace zorv {

class TfrConsultaPreparacaoImpPlanilha : public TfrConsulta_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrConsultaPreparacaoImpPlanilha(QWidget *parent = nullptr);
    ~TfrConsultaPreparacaoImpPlanilha() override;

    QString NomePermissao() const override { return QStringLiteral("TfrCadPreparacaoImpLancPlanilha"); }

protected:
    TDAOFactory *SetDAOFactory() override;
    void FormCreate() override;
};

void uConsultaPreparacaoImpPlanilha_Initialization();
void uConsultaPreparacaoImpPlanilha_Finalization();

} // namespace zorv
