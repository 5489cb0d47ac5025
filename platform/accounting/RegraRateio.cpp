/*
 * Splits a value into shares rounded to cents and puts the rounding remainder in the last share.
 * Divide builds the shares from percentages, while FechaRateio closes shares that already exist,
 * using the difference AjusteFechamento finds. Both compare exact Currency sums, and products go
 * through 128-bit integers, so no floating point enters. The functions keep no state between
 * calls.
 */
#include "platform/accounting/RegraRateio.h"

#include <cstdlib>

namespace zorv::rateio {

namespace {

// n / d rounded half away from zero (d > 0).
qint64 regraRateioDivideArredonda(__int128 n, __int128 d)
{
    const bool negativo = n < 0;
    const __int128 a = negativo ? -n : n;
    // Adding half the divisor before truncating rounds the magnitude; the sign returns afterwards,
    // so -2.5 gives -3.
    const __int128 q = (a + d / 2) / d;
    return static_cast<qint64>(negativo ? -q : q);
}

Currency regraRateioSoma(const std::vector<Currency> &valores)
{
    Currency total;
    for (const Currency &v : valores)
        total += v;
    return total;
}

} // namespace

Currency ToleranciaLancamento() { return Currency::fromCents(2); }
Currency ToleranciaPlanilha() { return Currency::fromCents(1); }

Currency Parcela(Currency valor, Currency percentual)
{
    // valor.raw × percentual.raw is in 1e-8 × percent; in cents that is
    // raw × raw / (1e4 × 1e4 × 100) × 100.
    const __int128 produto = static_cast<__int128>(valor.raw()) * percentual.raw();
    // For 10.00 at 33.3333, 100000 × 333333 / 100000000 is 333.333, giving 333 cents.
    return Currency::fromCents(regraRateioDivideArredonda(produto, __int128(100000000)));
}

Currency Percentual(Currency valor, Currency parcela)
{
    if (valor.raw() == 0)
        return Currency();
    // Hundredths of a percent: 100 × 100 × parcela / valor.
    __int128 n = static_cast<__int128>(parcela.raw()) * 10000;
    __int128 d = valor.raw();
    // The rounding helper needs a positive divisor, so both signs flip and the quotient is
    // unchanged.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    return Currency::fromCents(regraRateioDivideArredonda(n, d));
}

std::vector<Currency> Divide(Currency valor, const std::vector<Currency> &percentuais, Currency tolerancia)
{
    std::vector<Currency> parcelas;
    parcelas.reserve(percentuais.size());
    for (const Currency &p : percentuais)
        parcelas.push_back(Parcela(valor, p));
    if (parcelas.empty())
        return parcelas;
    const bool cem = regraRateioSoma(percentuais) == Currency::fromUnits(100);
    Currency diferenca = valor - regraRateioSoma(parcelas);
    // 100.00 at three times 33.3333 totals 99.9999 percent, but the 0.01 left is within 0.02, so
    // the last share becomes 33.34.
    if (cem || std::llabs(diferenca.raw()) <= std::llabs(tolerancia.raw()))
        parcelas.back() += diferenca;
    return parcelas;
}

std::optional<Currency> AjusteFechamento(Currency valor, const std::vector<Currency> &parcelas, Currency tolerancia)
{
    const Currency diferenca = valor - regraRateioSoma(parcelas);
    if (std::llabs(diferenca.raw()) > std::llabs(tolerancia.raw()))
        return std::nullopt;
    return diferenca;
}

bool FechaRateio(Currency valor, std::vector<Currency> &parcelas, Currency tolerancia)
{
    if (parcelas.empty())
        return false;
    const std::optional<Currency> ajuste = AjusteFechamento(valor, parcelas, tolerancia);
    // Tests for a missing adjustment, not a zero one: shares that already match still return true.
    if (!ajuste)
        return false;
    parcelas.back() += *ajuste;
    return true;
}

} // namespace zorv::rateio
