// The rules of the comparative balance screen that need no window: the
// amounts as written, the row colours, the column titles, the entries'
// period of a column and the filter of the checked accounts.

#include "ledger/BalanceteMensalDados.h"

#include "platform/rtl/TPeriodicidade_QZM.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

// Compares the pure formatting, colour, title, period and filter functions of the balance screen
// with literal expected results, mostly from small case tables. Amounts enter through this helper
// in Brazilian notation, with a decimal comma. The tests share no data and open no database, so
// each one can run alone and in any order.
Currency C(const char *t) { return Currency::parse(QString::fromUtf8(t)); }

TEST(BalanceteMensalDados, AmountsInTheThreeSignPresentations)
{
    // Rounding comes before the sign is chosen: -0,004 becomes zero and gets no parentheses, and
    // 999,995 rounds up to 1.000,00, gaining its thousands point.
    const struct {
        const char *valor;
        int sinais;
        const char *texto;
    } casos[] = {
        {"-1.000,00", 0, "-1.000,00"}, {"-1.000,00", 1, "1.000,00-"}, {"-1.000,00", 2, "(1.000,00)"},
        {"1234567,891", 0, "1.234.567,89"}, {"0", 2, "0,00"}, {"-0,004", 2, "0,00"}, {"999,995", 0, "1.000,00"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(getFormataValorRelatorio(C(c.valor), true, false, -1, c.sinais, 2, QLatin1Char(','), QLatin1Char('.')),
                  QString::fromUtf8(c.texto))
            << c.valor << " " << c.sinais;
}

TEST(BalanceteMensalDados, RowColours)
{
    const QColor atual(1, 2, 3);
    EXPECT_EQ(corLinhaBalancete(C("-1"), 1, true, true, atual), QColor(0xFF, 0, 0));
    EXPECT_EQ(corLinhaBalancete(C("-1"), 0, false, true, atual), QColor(0, 0, 0xFF));
    EXPECT_EQ(corLinhaBalancete(C("1"), 2, true, true, atual), QColor(0, 0x80, 0));
    EXPECT_EQ(corLinhaBalancete(C("1"), 1, true, true, atual), atual);
    EXPECT_EQ(corLinhaBalancete(C("-1"), 0, false, false, atual), atual);
}

TEST(BalanceteMensalDados, ColumnTitlesAndTheEntriesPeriodOfAColumn)
{
    EXPECT_EQ(tituloColunaBalancete(tpsMensal, 202403, 202403), QStringLiteral("03/2024"));
    EXPECT_EQ(tituloColunaBalancete(tpsTrimestral, 202402, 202403), QStringLiteral("02/2024 a 03/2024"));
    EXPECT_EQ(tituloColunaBalancete(tpsAnual, 202401, 202412), QStringLiteral("2024"));
    // A quarter ends with its calendar quarter, so 202402 stops at 202403, while a year runs
    // twelve months from its own start, 202307 to 202406. A name without a valid month, such as
    // 202413, falls back to the whole period passed in.
    const struct {
        const char *campo;
        int modelo, ini, fim;
    } casos[] = {
        {"BDSALDO202403", tpsMensal, 202403, 202403},
        {"BDSALDO202402", tpsTrimestral, 202402, 202403},
        {"BDSALDO202410", tpsTrimestral, 202410, 202412},
        {"BDSALDO202307", tpsAnual, 202307, 202406},
        {"BDSALDO_ANTERIOR", tpsMensal, 202301, 202412},
        {"", tpsAnual, 202301, 202412},
        {"BDSALDO202413", tpsMensal, 202301, 202412},
    };
    for (const auto &c : casos) {
        const auto p = periodoLancamentosBalancete(QString::fromLatin1(c.campo), c.modelo, 202301, 202412);
        EXPECT_EQ(p.first, c.ini) << c.campo;
        EXPECT_EQ(p.second, c.fim) << c.campo;
    }
}

TEST(BalanceteMensalDados, FilterOfTheCheckedAccountsQuotesThem)
{
    // The number paired with each account is ignored while the flag is false. When it is true,
    // that number becomes the branch condition beside its account.
    EXPECT_EQ(filtroContasMarcadas({{QStringLiteral("1.1"), 1}, {QStringLiteral("2'1"), 2}}, false, QString()),
              QStringLiteral(" BDCTALON = '1.1' or  BDCTALON = '2''1'"));
    EXPECT_EQ(filtroContasMarcadas({{QStringLiteral("1.1"), 4}}, true, filtroFiliaisBalancete({1, 4})),
              QStringLiteral("( BDCTALON = '1.1' and bdcodempfilial = 4) and (BDCODEMPFILIAL = 1 or BDCODEMPFILIAL = 4)"));
    EXPECT_TRUE(filtroContasMarcadas({}, false, QStringLiteral("BDCODEMPFILIAL = 1")).isEmpty());
}

} // namespace
} // namespace zorv
