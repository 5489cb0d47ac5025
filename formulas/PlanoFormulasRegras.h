#pragma once
// The rules of the formula-plan register and the plan list, free of widgets.

namespace zorv::formulas {

// Plan kinds (BDTIPFOR of ZORV_BASE_TFORMULA).
inline constexpr int kTipoPlanoDemonstrativoMensal = 9;
inline constexpr int kQuantidadeTiposPlano = 14;

} // namespace zorv::formulas
