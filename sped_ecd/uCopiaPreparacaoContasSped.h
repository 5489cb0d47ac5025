#pragma once
// TfrCopiaPreparacaoContasSped: copies the grid's SPED preparation to another
// base year in one transaction, under a progress window that can cancel it
// (a cancelled copy changes nothing).

#include "sped_ecd/uPreparacaoContasSpedFCont_Base.h"

namespace zorv {

class TfrCopiaPreparacaoContasSped : public TfrCopiaPreparacaoContas_Base {
    Q_OBJECT
public:
    explicit TfrCopiaPreparacaoContasSped(QWidget *parent = nullptr);

protected:
    bool Copia(int plano, int anoAtual, int novoAno) override;
};

void uCopiaPreparacaoContasSped_Initialization();
void uCopiaPreparacaoContasSped_Finalization();

} // namespace zorv
