#pragma once
// TfrConfiguraPreparacaoContaReferencialECF: the grid that maps every account
// of a chart to a referential group and account for one base year and one
// referential plan.

#include "platform/ui/TfrConsulta_Padrao_QZM.h"

namespace zorv {

class TfrConfiguraPreparacaoContaReferencialECF : public TfrConsulta_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrConfiguraPreparacaoContaReferencialECF(QWidget *parent = nullptr);
    ~TfrConfiguraPreparacaoContaReferencialECF() override;
};

void uConfiguraPreparacaoContaReferencialECF_Initialization();
void uConfiguraPreparacaoContaReferencialECF_Finalization();

} // namespace zorv
