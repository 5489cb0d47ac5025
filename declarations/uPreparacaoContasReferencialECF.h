#pragma once
// TfrPreparacaoContasReferencialECF: chooses the chart, the base year and the
// referential plan, compares them with the company's registration and opens
// the mapping grid.

#include "platform/ui/TfrProcesso_Padrao_QZM.h"

namespace zorv {

class TfrPreparacaoContasReferencialECF : public TfrProcesso_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrPreparacaoContasReferencialECF(QWidget *parent = nullptr);
    ~TfrPreparacaoContasReferencialECF() override;
};

void uPreparacaoContasReferencialECF_Initialization();
void uPreparacaoContasReferencialECF_Finalization();

} // namespace zorv
