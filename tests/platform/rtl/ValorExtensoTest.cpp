// Amounts in words: a table of amounts and their Portuguese text.

#include "platform/rtl/Currency.h"

#include <gtest/gtest.h>

#include <limits>

namespace zorv {
namespace {

TEST(ValorExtensoTest, TabelaDeValores)
{
    // The rows fix the joining rules. The last group takes "e" when it is below a hundred or a
    // round hundred (1.050, 1.200) and a comma otherwise (1.234). "de" comes before "reais" when
    // the amount ends in whole millions or billions, so 2.000.000 has it and 2.500.000 does not. A
    // thousand is "um mil", and an amount under one real names just its centavos.
    const struct {
        qint64 centavos;
        const char *texto;
    } casos[] = {
        {0, "zero reais"},
        {1, "um centavo"},
        {2, "dois centavos"},
        {100, "um real"},
        {101, "um real e um centavo"},
        {200, "dois reais"},
        {1000, "dez reais"},
        {1100, "onze reais"},
        {2100, "vinte e um reais"},
        {10000, "cem reais"},
        {10100, "cento e um reais"},
        {99999, "novecentos e noventa e nove reais e noventa e nove centavos"},
        {100000, "um mil reais"},
        {120000, "um mil e duzentos reais"},
        {105000, "um mil e cinquenta reais"},
        {123456, "um mil, duzentos e trinta e quatro reais e cinquenta e seis centavos"},
        {200000000, "dois milhões de reais"},
        {100000000, "um milhão de reais"},
        {100000001, "um milhão de reais e um centavo"},
        {100100000, "um milhão e um mil reais"},
        {250000000, "dois milhões e quinhentos mil reais"},
        {123456789, "um milhão, duzentos e trinta e quatro mil, quinhentos e sessenta e sete reais e oitenta e nove centavos"},
        {100000000000, "um bilhão de reais"},
        {-150, "menos um real e cinquenta centavos"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(TNumeric_QZM::GetExtensoCentavos(c.centavos), QString::fromUtf8(c.texto)) << c.centavos;
}

TEST(ValorExtensoTest, CurrencyArredondaParaCentavos)
{
    EXPECT_EQ(TNumeric_QZM::GetExtenso(Currency::parse(QStringLiteral("1.234,56"))),
              QStringLiteral("um mil, duzentos e trinta e quatro reais e cinquenta e seis centavos"));
    // 0,005 is exactly half a centavo and goes up to one; 0,0049 falls short of the half and
    // becomes zero.
    EXPECT_EQ(TNumeric_QZM::GetExtenso(Currency::parse(QStringLiteral("0,005"))), QStringLiteral("um centavo"));
    EXPECT_EQ(TNumeric_QZM::GetExtenso(Currency::parse(QStringLiteral("0,0049"))), QStringLiteral("zero reais"));
    // A negative amount that rounds to nothing has no sign.
    EXPECT_EQ(TNumeric_QZM::GetExtenso(Currency::parse(QStringLiteral("-0,0049"))), QStringLiteral("zero reais"));
}

TEST(ValorExtensoTest, MaioresValoresDosTipos)
{
    // 922.337.203.685.477,5807 rounds to ...477,58.
    EXPECT_EQ(TNumeric_QZM::GetExtenso(Currency::max()),
              QString::fromUtf8("novecentos e vinte e dois trilhões, trezentos e trinta e sete bilhões, duzentos e três "
                                "milhões, seiscentos e oitenta e cinco mil, quatrocentos e setenta e sete reais e "
                                "cinquenta e oito centavos"));
    // The minimum ends in ,5808, which also rounds to 58 centavos, so the words match those of the
    // maximum after "menos".
    EXPECT_EQ(TNumeric_QZM::GetExtenso(Currency::min()),
              QString::fromUtf8("menos novecentos e vinte e dois trilhões, trezentos e trinta e sete bilhões, duzentos e "
                                "três milhões, seiscentos e oitenta e cinco mil, quatrocentos e setenta e sete reais e "
                                "cinquenta e oito centavos"));
    // Here the whole qint64 counts centavos: 9223372036854775807 is 92.233.720.368.547.758 reais
    // and 7 centavos, which needs the quatrilhões group.
    EXPECT_EQ(TNumeric_QZM::GetExtensoCentavos(std::numeric_limits<qint64>::max()),
              QString::fromUtf8("noventa e dois quatrilhões, duzentos e trinta e três trilhões, setecentos e vinte "
                                "bilhões, trezentos e sessenta e oito milhões, quinhentos e quarenta e sete mil, "
                                "setecentos e cinquenta e oito reais e sete centavos"));
    // The lowest qint64 has no positive counterpart in the type, so its magnitude cannot be had by
    // plain negation; this row guards that edge.
    EXPECT_TRUE(TNumeric_QZM::GetExtensoCentavos(std::numeric_limits<qint64>::min()).startsWith(QStringLiteral("menos noventa e dois quatrilhões")));
}

} // namespace
} // namespace zorv
