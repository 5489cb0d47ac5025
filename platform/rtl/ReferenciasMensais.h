#pragma once
// Month references (yyyymm) stepped by months and quarters, as the
// scheduler's tasks turn their "referencia" parameter into a period.

namespace zorv {

// The month after ref (202412 -> 202501); n months later for n != 1
// (negative: earlier).
int IncReferencia(int ref, int n = 1);
// The same month one quarter earlier (202504 -> 202501, 202502 -> 202411).
int GetDecTrimestreRef(int ref);
// The quarter (1-4) of the month of ref; 0 for an invalid month.
int TrimestreDaReferencia(int ref);

} // namespace zorv
