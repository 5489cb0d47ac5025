#pragma once
// TfrPreparacaoContasFCont: asks for the chart and the base year of an FCont
// preparation (any year; last year by default) and opens the grid
// "TfrConfiguraPreparacaoContasFcont" with itself as owner and [0] the chart
// edit, [1] nothing, [2] the year edit.

#include "sped_ecd/uPreparacaoContasSpedFCont_Base.h"

namespace zorv {

class TfrPreparacaoContasFCont : public TfrPreparacaoContasSpedFCont_Base {
    Q_OBJECT
public:
    explicit TfrPreparacaoContasFCont(QWidget *parent = nullptr);

protected:
    QObject *DonoDaGrade() override;
};

void uPreparacaoContasFCont_Initialization();
void uPreparacaoContasFCont_Finalization();

} // namespace zorv
