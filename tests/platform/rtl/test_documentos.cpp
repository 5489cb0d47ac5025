/*
 * Checks Brazilian CNPJ and CPF numbers with one valid example of each: completing the check
 * digits, validating, and adding the punctuation.
 */
#include "platform/rtl/Documentos.h"

#include <gtest/gtest.h>

using namespace zorv;

TEST(Documentos, CheckDigitsOfCnpjAndCpf)
{
    // Published examples with their known check digits.
    EXPECT_EQ(completaCnpj(QStringLiteral("11.222.333/0001")), QStringLiteral("11222333000181"));
    // The weighted base sums to 102, remainder 3 by 11, so 11 - 3 = 8; with the 8 appended it sums
    // to 120, remainder 10, giving 1.
    EXPECT_TRUE(cnpjValido(QStringLiteral("11.222.333/0001-81")));
    EXPECT_FALSE(cnpjValido(QStringLiteral("11.222.333/0001-82")));
    EXPECT_FALSE(cnpjValido(QStringLiteral("00.000.000/0000-00"))) << "repeated digits are refused";
    // Thirteen digits, one short of a full CNPJ.
    EXPECT_FALSE(cnpjValido(QStringLiteral("1122233300018")));
    EXPECT_EQ(completaCpf(QStringLiteral("529.982.247")), QStringLiteral("52998224725"));
    EXPECT_TRUE(cpfValido(QStringLiteral("529.982.247-25")));
    EXPECT_FALSE(cpfValido(QStringLiteral("111.111.111-11")));
    EXPECT_EQ(formataCnpj(QStringLiteral("11222333000181")), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(formataCpf(QStringLiteral("52998224725")), QStringLiteral("529.982.247-25"));
}
