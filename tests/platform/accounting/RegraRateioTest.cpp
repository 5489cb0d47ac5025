// The one split rule of the cost-centre apportionments.

#include "platform/accounting/RegraRateio.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/Relogio.h"

#include <gtest/gtest.h>

using namespace zorv;

namespace {

Currency regraRateioTesteValor(const char *texto) { return Currency::parseDb(QString::fromLatin1(texto)); }

std::vector<Currency> regraRateioTesteLista(std::initializer_list<const char *> textos)
{
    std::vector<Currency> r;
    for (const char *t : textos)
        r.push_back(regraRateioTesteValor(t));
    return r;
}

// One row of the table for Divide: a value and its percentages, with the shares expected in the
// same order.
struct CasoDivide {
    const char *valor;
    std::initializer_list<const char *> percentuais;
    bool planilha; // template tolerance (0.01) instead of the entry's (0.02)
    std::initializer_list<const char *> esperado;
};

} // namespace

TEST(RegraRateio, DivideTabelaDeCasos)
{
    // Each share is rounded to cents, and the last one takes the gap when it is within the
    // tolerance or the percentages total 100. Three times 33,33 leaves 0,01, so the last becomes
    // 33,34. Ten times 10 % of 0,05 rounds to 0,01 each, 0,10 in all, so the last gives back 0,05
    // and ends at -0,04.
    const CasoDivide casos[] = {
        {"100.00", {"33.33", "33.33", "33.33"}, false, {"33.33", "33.33", "33.34"}},
        {"100.00", {"33.33", "33.33", "33.33"}, true, {"33.33", "33.33", "33.34"}},
        {"0.01", {"33.33", "33.33", "33.33"}, false, {"0.00", "0.00", "0.01"}},
        {"250.00", {"100"}, false, {"250.00"}},
        {"1000.00", {"33.3333", "33.3333", "33.3334"}, false, {"333.33", "333.33", "333.34"}},
        {"200.00", {"25", "75"}, false, {"50.00", "150.00"}},
        // 60 + 30: far from the value and not 100 %: no fill.
        {"100.00", {"60", "30"}, false, {"60.00", "30.00"}},
        // Halves round away from zero: 0.125 -> 0.13.
        {"0.25", {"50"}, false, {"0.13"}},
        // Percentages total 100 but the rounding gap exceeds the tolerance:
        // the last share still closes the value.
        {"0.05", {"10", "10", "10", "10", "10", "10", "10", "10", "10", "10"}, false,
         {"0.01", "0.01", "0.01", "0.01", "0.01", "0.01", "0.01", "0.01", "0.01", "-0.04"}},
        // Template tolerance: 0.02 short of the value with 99.98 % stays as it is.
        {"100.00", {"50", "49.98"}, true, {"50.00", "49.98"}},
        {"100.00", {"50", "49.98"}, false, {"50.00", "50.00"}},
    };
    for (const CasoDivide &c : casos) {
        const auto tol = c.planilha ? rateio::ToleranciaPlanilha() : rateio::ToleranciaLancamento();
        const auto r = rateio::Divide(regraRateioTesteValor(c.valor), regraRateioTesteLista(c.percentuais), tol);
        EXPECT_EQ(r, regraRateioTesteLista(c.esperado)) << c.valor << " / " << c.percentuais.size();
    }
    // No percentages give no shares, even though the value is not zero.
    EXPECT_TRUE(rateio::Divide(regraRateioTesteValor("10"), {}, rateio::ToleranciaLancamento()).empty());
}

TEST(RegraRateio, ValorAlteradoRecalculaPelasPorcentagens)
{
    // 25/75 typed on 100.00, the entry then goes to 200.00 and to 50.00... the
    // shares follow their percentages each time.
    const auto p = regraRateioTesteLista({"25", "75"});
    EXPECT_EQ(rateio::Divide(regraRateioTesteValor("100"), p, rateio::ToleranciaLancamento()),
              regraRateioTesteLista({"25.00", "75.00"}));
    EXPECT_EQ(rateio::Divide(regraRateioTesteValor("200"), p, rateio::ToleranciaLancamento()),
              regraRateioTesteLista({"50.00", "150.00"}));
    // 25 % is 0,0075, rounded to 0,01, and 75 % is 0,0225, rounded to 0,02. Together they already
    // make 0,03, so nothing is left to adjust.
    EXPECT_EQ(rateio::Divide(regraRateioTesteValor("0.03"), p, rateio::ToleranciaLancamento()),
              regraRateioTesteLista({"0.01", "0.02"}));
}

TEST(RegraRateio, FechamentoAbsorveDentroDaTolerancia)
{
    struct Caso {
        const char *valor;
        std::initializer_list<const char *> parcelas;
        bool planilha;
        bool fecha;
        std::initializer_list<const char *> depois;
    };
    // The limits are inclusive: for an entry a gap of 0,02 closes and 0,03 does not. An empty list
    // does not close.
    const Caso casos[] = {
        {"100.00", {"50.00", "50.02"}, false, true, {"50.00", "50.00"}},   // 100.02 absorbed
        {"100.00", {"50.00", "49.98"}, false, true, {"50.00", "50.00"}},   // 99.98 absorbed
        {"100.00", {"50.00", "49.97"}, false, false, {"50.00", "49.97"}},  // 99.97 refused
        {"100.00", {"50.00", "50.01"}, true, true, {"50.00", "50.00"}},    // template: 100.01
        {"100.00", {"50.00", "49.98"}, true, false, {"50.00", "49.98"}},   // template: 99.98 asks
        {"100.00", {"100.00"}, false, true, {"100.00"}},
        {"100.00", {}, false, false, {}},
    };
    for (const Caso &c : casos) {
        auto parcelas = regraRateioTesteLista(c.parcelas);
        const auto tol = c.planilha ? rateio::ToleranciaPlanilha() : rateio::ToleranciaLancamento();
        // FechaRateio changes the list in place, so it is compared again afterwards: on success
        // the last share has absorbed the gap (50,02 becomes 50,00), and on refusal the shares are
        // as they were.
        EXPECT_EQ(rateio::FechaRateio(regraRateioTesteValor(c.valor), parcelas, tol), c.fecha) << c.valor;
        EXPECT_EQ(parcelas, regraRateioTesteLista(c.depois));
    }
    // The adjustment is the value less the sum of the shares, 100 - 99,99 = 0,01, so it is
    // positive when the shares fall short.
    EXPECT_EQ(rateio::AjusteFechamento(regraRateioTesteValor("100"), regraRateioTesteLista({"99.99"}),
                                       rateio::ToleranciaPlanilha()),
              regraRateioTesteValor("0.01"));
}

TEST(RegraRateio, PercentualDeUmaParcela)
{
    // The total comes first and the share second. The result has two decimals: 100 of 300 is
    // 33,33.
    EXPECT_EQ(rateio::Percentual(regraRateioTesteValor("100"), regraRateioTesteValor("33.34")),
              regraRateioTesteValor("33.34"));
    EXPECT_EQ(rateio::Percentual(regraRateioTesteValor("300"), regraRateioTesteValor("100")),
              regraRateioTesteValor("33.33"));
    EXPECT_EQ(rateio::Percentual(regraRateioTesteValor("8"), regraRateioTesteValor("1")),
              regraRateioTesteValor("12.50"));
    // A total of zero gives zero per cent instead of a division by zero.
    EXPECT_EQ(rateio::Percentual(Currency(), regraRateioTesteValor("1")), Currency());
}

TEST(Relogio, DataFixaValeParaAReferencia)
{
    {
        // The fixed date lasts as long as this object, so the inner block ends it before the real
        // date is checked. The reference is year times 100 plus month: 2025 * 100 + 2 = 202502.
        TRelogioFixo fixo(QDate(2025, 2, 28));
        EXPECT_EQ(DataAtualQZM(), QDate(2025, 2, 28));
        EXPECT_EQ(GetRefMicro(), 202502);
    }
    EXPECT_EQ(DataAtualQZM(), QDate::currentDate());
}
