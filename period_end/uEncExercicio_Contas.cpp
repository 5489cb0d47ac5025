#include "period_end/uEncExercicio.h"

namespace zorv {

// The accounts the closing offers for the company.
void TfrEncExercicio::carregaContasOferecidas()
{
    if (GetEmpresa() <= 0) {
        lvLista->Limpar();
        return;
    }
}

// Whether the company's online plan has a complete closing preparation
// (ordinary or political parties) for the periodicity (1 annual, 2
// quarterly, 3 monthly).
bool TfrEncExercicio::temPreparacaoCompleta(bool partidosPoliticos, int periodicidade)
{
    Q_UNUSED(partidosPoliticos);
    Q_UNUSED(periodicidade);
    return false;
}

// The accounts closed in closings that overlap the screen's period.
void TfrEncExercicio::CarregaContasPreparadas()
{
    lvLista->Repintar();
}

} // namespace zorv
