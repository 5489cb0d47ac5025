#include "period_end/uEncExercicio.h"

namespace zorv {

void TfrEncExercicio::spZeramentoClick() {}

} // namespace zorv
