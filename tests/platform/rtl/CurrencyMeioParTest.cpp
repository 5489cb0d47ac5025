#include "platform/rtl/CurrencyMeioPar.h"

#include <gtest/gtest.h>

#include <stdexcept>

using zorv::Currency;

namespace {

struct CasoMeioPar {
    const char *a;
    const char *b;
    const char *produto;   // a × b
    const char *quociente; // a ÷ b
};

// Ties at the fifth place go to the even fourth digit, whatever the sign;
// anything past the tie goes to the nearest.
const CasoMeioPar kCasos[] = {
    {"100000", "0.5", "50000", "200000"},
    {"0.0001", "0.5", "0", "0.0002"},        // 0.00005 → 0 (even); 0.0002 exact
    {"0.0003", "0.5", "0.0002", "0.0006"},   // 0.00015 → 0.0002 (even)
    {"-0.0003", "0.5", "-0.0002", "-0.0006"},
    {"0.0005", "0.5", "0.0002", "0.001"},    // 0.00025 → 0.0002
    {"0.0007", "0.5", "0.0004", "0.0014"},   // 0.00035 → 0.0004
    {"10", "3", "30", "3.3333"},
    {"20", "3", "60", "6.6667"},
    {"1234.5678", "17.5", "21604.9365", "70.5467"}, // 21604.93650 exact; 70.546731...
    {"0.0001", "0.25", "0", "0.0004"},       // 0.000025 below half
};

} // namespace

TEST(CurrencyMeioPar, ProdutosEQuocientesArredondamAoParMaisProximo)
{
    for (const CasoMeioPar &c : kCasos) {
        const Currency a = Currency::parseDb(QString::fromLatin1(c.a));
        const Currency b = Currency::parseDb(QString::fromLatin1(c.b));
        EXPECT_EQ(zorv::multiplicaMeioPar(a, b), Currency::parseDb(QString::fromLatin1(c.produto))) << c.a << " x " << c.b;
        EXPECT_EQ(zorv::divideMeioPar(a, b), Currency::parseDb(QString::fromLatin1(c.quociente))) << c.a << " / " << c.b;
    }
}

TEST(CurrencyMeioPar, DivisaoPorZeroEEstouroSaoRecusados)
{
    EXPECT_THROW(zorv::divideMeioPar(Currency(1), Currency()), std::domain_error);
    EXPECT_THROW(zorv::multiplicaMeioPar(Currency::max(), Currency(2)), std::overflow_error);
}
