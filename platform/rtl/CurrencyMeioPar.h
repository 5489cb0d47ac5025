#pragma once
// Products and quotients of money rounded to four places to the nearest,
// ties to even: the rounding of the partners' computations (a distribution's
// division values, withholding, interest on equity), where every product or
// quotient is rounded so before it is stored and read back for the next step.
// Currency's own operators round half away from zero.

#include "platform/rtl/Currency.h"

namespace zorv {

// a × b (both on the four-place scale: a rate of 0,5 % is 0.5000).
// Throws std::overflow_error beyond the range.
Currency multiplicaMeioPar(Currency a, Currency b);
// a ÷ b; std::domain_error when b is zero.
Currency divideMeioPar(Currency a, Currency b);

} // namespace zorv
