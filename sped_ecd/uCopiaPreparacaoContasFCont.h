#pragma once
// TfrCopiaPreparacaoContasFCont: copies the grid's FCont preparation to
// another base year through SP_ZORV_COPIA_CT_PLANO_FCONT.

#include "sped_ecd/uPreparacaoContasSpedFCont_Base.h"

namespace zorv {

class TfrCopiaPreparacaoContasFCont : public TfrCopiaPreparacaoContas_Base {
    Q_OBJECT
public:
    explicit TfrCopiaPreparacaoContasFCont(QWidget *parent = nullptr);

protected:
    bool Copia(int plano, int anoAtual, int novoAno) override;
};

void uCopiaPreparacaoContasFCont_Initialization();
void uCopiaPreparacaoContasFCont_Finalization();

} // namespace zorv
