#pragma once
// How a value is split over cost centres: one rule for the apportionment
// editors, the proposal from a prepared apportionment, the recomputation
// after the entry's value changes and the imports, so that every path gives
// the same cents.
//
// A share is round2(V × p / 100), half away from zero, in list order. When
// the shares' sum lies within the close tolerance of V, or the percentages
// total exactly 100, the last share takes V minus the others: the shares
// then sum to V exactly. A share of 0.00 is kept (it is a row the user
// typed). Percentages are held as Currency (a number with four decimals,
// exactly what BDPERCENTUAL and BDPERC keep), never as double.

#include "platform/rtl/Currency.h"

#include <optional>
#include <vector>

namespace zorv::rateio {

// Close tolerances: entry apportionment 0.02, template apportionment 0.01.
Currency ToleranciaLancamento();
Currency ToleranciaPlanilha();

// round2(valor × percentual / 100), half away from zero.
Currency Parcela(Currency valor, Currency percentual);

// round2(100 × parcela / valor), half away from zero; 0 when valor is 0.
Currency Percentual(Currency valor, Currency parcela);

// The shares of valor by the percentages, in list order, with the last one
// filled as above. Empty list: no shares.
std::vector<Currency> Divide(Currency valor, const std::vector<Currency> &percentuais, Currency tolerancia);

// Closing an editor whose shares were typed as values: when their total lies
// within the tolerance of valor (bounds included), the amount the last share
// must take (possibly 0) so that the shares sum to valor; nullopt when the
// total lies outside (the editor then refuses or asks).
std::optional<Currency> AjusteFechamento(Currency valor, const std::vector<Currency> &parcelas, Currency tolerancia);

// Applies AjusteFechamento to the last share in place; false (and nothing
// changed) when the total lies outside the tolerance or there is no share.
bool FechaRateio(Currency valor, std::vector<Currency> &parcelas, Currency tolerancia);

} // namespace zorv::rateio
