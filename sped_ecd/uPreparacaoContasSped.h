#pragma once
// TfrPreparacaoContasSped: asks for the chart and the base year of a SPED
// preparation (years up to 2013; "2013" by default) and opens the grid
// TfrConfiguraPreparacaoContasSped with the chart edit as owner and
// [0] the chart edit, [1] nothing, [2] the year edit.

#include "sped_ecd/uPreparacaoContasSpedFCont_Base.h"

namespace zorv {

class TfrPreparacaoContasSped : public TfrPreparacaoContasSpedFCont_Base {
    Q_OBJECT
public:
    explicit TfrPreparacaoContasSped(QWidget *parent = nullptr);

protected:
    QObject *DonoDaGrade() override;
};

void uPreparacaoContasSped_Initialization();
void uPreparacaoContasSped_Finalization();

} // namespace zorv
