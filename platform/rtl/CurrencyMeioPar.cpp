/*
 * Multiplies and divides Currency values with ties going to the even ten-thousandth. Both
 * operations widen to 128 bits, round once, and throw if the result no longer fits 64 bits.
 */
#include "platform/rtl/CurrencyMeioPar.h"

#include <limits>
#include <stdexcept>

namespace zorv {

namespace {

using Int128 = __int128;

// n / d rounded to the nearest, ties to even; d != 0.
Int128 divideArredondandoPar(Int128 n, Int128 d)
{
    if (d < 0) {
        n = -n;
        d = -d;
    }
    Int128 q = n / d;
    Int128 r = n % d;
    if (r < 0) {
        // floor division, so the remainder is non-negative
        q -= 1;
        r += d;
    }
    // With 0 <= r < d one test serves both signs: -5 / 2 gives q = -3, r = 1, a tie, and the odd q
    // rises to -2.
    const Int128 dobro = r * 2;
    if (dobro > d || (dobro == d && (q % 2 != 0)))
        q += 1;
    return q;
}

qint64 estreita(Int128 v, const char *operacao)
{
    if (v > Int128(std::numeric_limits<qint64>::max()) || v < Int128(std::numeric_limits<qint64>::min()))
        throw std::overflow_error(std::string("Currency: estouro na ") + operacao);
    return static_cast<qint64>(v);
}

} // namespace

Currency multiplicaMeioPar(Currency a, Currency b)
{
    // Both factors carry Scale, so one is divided out: raw 5 × 5000 / 10000 = 2.5 becomes 2.
    return Currency::fromRaw(estreita(divideArredondandoPar(Int128(a.raw()) * b.raw(), Currency::Scale), "multiplicação"));
}

Currency divideMeioPar(Currency a, Currency b)
{
    if (b.raw() == 0)
        throw std::domain_error("Currency: divisão por zero");
    return Currency::fromRaw(estreita(divideArredondandoPar(Int128(a.raw()) * Currency::Scale, b.raw()), "divisão"));
}

} // namespace zorv
