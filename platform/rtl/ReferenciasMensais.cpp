/*
 * Steps a yyyymm month through incMonth(), which throws for an invalid month, while the quarter
 * lookup answers 0 instead.
 */
#include "platform/rtl/ReferenciasMensais.h"

#include "platform/rtl/Periods.h"

namespace zorv {

int IncReferencia(int ref, int n) { return incMonth(ref, n); }

int GetDecTrimestreRef(int ref) { return incMonth(ref, -3); }

int TrimestreDaReferencia(int ref)
{
    if (!isValidAnoMes(ref))
        return 0;
    return (monthOf(ref) - 1) / 3 + 1;
}

} // namespace zorv
