// The number edit: exact values, the Brazilian form, F2, the one-cent
// steps, calculations and the refusals on leaving.

#include "ControlsFixture.h"

#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"

using namespace zorv;
using namespace zorv::testing;

namespace {

// Turns an amount in the Brazilian form, such as "10,01", into a Currency, so that the tests
// compare exact values and not floating-point ones.
Currency brl(const char *text)
{
    return Currency::parse(QString::fromLatin1(text));
}

TEST(NumericEdit, F2GivesTheLargestValueOfTheShape)
{
    struct Case {
        int inteiros;
        int decimais;
        const char *shown;
    };
    // Dots group the integer digits in threes and the decimals are not grouped: 3 and 4 digits
    // give 999,9999. With no decimals the comma goes too.
    const Case cases[] = {{13, 2, "9.999.999.999.999,99"}, {5, 0, "99.999"}, {3, 4, "999,9999"}, {14, 2,
                                                                                                    "99.999.999.999.999,99"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        TEdit_Numerico_Padrao_QZM ed;
        ed.SetDigitosInteiros(c.inteiros);
        ed.SetDigitosDecimais(c.decimais);
        QTest::keyClick(&ed, Qt::Key_F2);
        EXPECT_EQ(ed.text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(ed.GetValor(), ed.ValorMaximo());
    }
}

TEST(NumericEdit, PlusAndMinusStepOneUnitOfTheLastDecimal)
{
    TEdit_Numerico_Padrao_QZM ed;
    // The edit has two decimals here, so a step is 0,01: one up gives 10,01 and two down give
    // 9,99.
    ed.SetValor(brl("10,00"));
    QTest::keyClick(&ed, Qt::Key_Plus);
    EXPECT_EQ(ed.GetValor(), brl("10,01"));
    QTest::keyClick(&ed, Qt::Key_Minus);
    QTest::keyClick(&ed, Qt::Key_Minus);
    EXPECT_EQ(ed.text(), QStringLiteral("9,99"));

    ed.SetValor(Currency());
    QTest::keyClick(&ed, Qt::Key_Minus);
    EXPECT_EQ(ed.GetValor(), Currency()) << "never below zero without negatives";

    ed.SetAceitaNegativo(true);
    ed.SetValor(brl("0,00"));
    // With the cursor at the start and nothing selected, '-' might be taken for a sign. As the
    // edit already holds a value, it must step instead.
    ed.setCursorPosition(0);
    ed.deselect();
    QTest::keyClick(&ed, Qt::Key_Minus);
    EXPECT_EQ(ed.GetValor(), brl("-0,01"));

    TEdit_Numerico_Padrao_QZM inteiro;
    // Without decimals the last unit is 1, so 7 steps to 8.
    inteiro.SetDigitosDecimais(0);
    inteiro.SetValor(Currency(7));
    QTest::keyClick(&inteiro, Qt::Key_Plus);
    EXPECT_EQ(inteiro.GetValorInteger(), 8);
}

TEST(NumericEdit, TypingIsLimitedToTheShape)
{
    TEdit_Numerico_Padrao_QZM ed;
    ed.SetDigitosInteiros(4);
    // The 5 is dropped as a fifth integer digit, 6 and 7 fill the two decimals, and 8 and x are
    // dropped. No thousands dot appears while typing.
    QTest::keyClicks(&ed, QStringLiteral("12345,678x"));
    EXPECT_EQ(ed.text(), QStringLiteral("1234,67"));
    EXPECT_EQ(ed.GetValor(), brl("1234,67"));

    TEdit_Numerico_Padrao_QZM neg;
    QTest::keyClicks(&neg, QStringLiteral("-5"));
    EXPECT_EQ(neg.text(), QStringLiteral("5")) << "'-' on an empty edit without negatives does nothing";
    // On an empty edit that takes negatives, '-' is the sign of the number to come and not a step.
    neg.clear();
    neg.SetAceitaNegativo(true);
    QTest::keyClicks(&neg, QStringLiteral("-5,5"));
    EXPECT_EQ(neg.GetValor(), brl("-5,50"));
}

TEST(NumericEdit, CalculationsAreExact)
{
    struct Case {
        const char *expr;
        const char *value;   // null: refused
    };
    // Rounding belongs to the result, not to the operands: 2*2,675 is 5,35, while rounding 2,675
    // to 2,68 first would give 5,36. The division 1000/3 is cut to 333,33.
    const Case cases[] = {
        {"10+5", "15,00"},
        {"0,1+0,2", "0,30"},
        {"(1.200,00-200)/3", "333,33"},
        {"2*2,675", "5,35"},
        {"10/4", "2,50"},
        {"-3+10", "7,00"},
        {"1/0", nullptr},
        {"2+", nullptr},
        {"(2+3", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expr);
        TEdit_Numerico_Padrao_QZM ed;
        // The leading '=' lets operators and brackets through, which plain typing would not all
        // accept.
        QTest::keyClicks(&ed, QStringLiteral("=") + QString::fromLatin1(c.expr));
        EXPECT_EQ(ed.text(), QStringLiteral("=") + QString::fromLatin1(c.expr)) << "typed as is";
        if (c.value) {
            EXPECT_TRUE(ed.Calcular());
            EXPECT_EQ(ed.text(), QString::fromLatin1(c.value));
        } else {
            EXPECT_FALSE(ed.Calcular());
        }
    }
}

TEST(NumericEdit, LeavingFormatsOrComplains)
{
    ScriptedDialogsGuard dialogs;
    ControlWindow w;
    auto *ed = w.add(new TEdit_Numerico_Padrao_QZM);
    ASSERT_TRUE(w.show());

    ed->setFocus();
    // Leaving adds the thousands dot and the missing decimal: 1234,5 becomes 1.234,50.
    QTest::keyClicks(ed, QStringLiteral("1234,5"));
    QTest::keyClick(ed, Qt::Key_Tab);
    w.settle();
    EXPECT_EQ(ed->text(), QStringLiteral("1.234,50"));
    EXPECT_EQ(ed->GetValorDB().value<Currency>(), brl("1.234,50"));

    struct Case {
        const char *typed;
        const char *message;
    };
    // In "1.5" the dot groups thousands and is no decimal mark. "=2-5" gives -3 in an edit without
    // negatives, and the last sum gives 10.000.000.000.000, just over the maximum.
    const Case refused[] = {
        {"1.5", "Valor inválido."},
        {"=1/0", "Cálculo inválido: divisão por zero."},
        {"=2-5", "Valor negativo não permitido."},
        {"=9999999999999+1", "O valor excede o máximo permitido (9.999.999.999.999,99)."},
    };
    for (const Case &c : refused) {
        SCOPED_TRACE(c.typed);
        dialogs->clear();
        ed->setFocus();
        // setText bypasses the key handling, so the check on leaving has to catch the value by
        // itself.
        ed->setText(QString::fromLatin1(c.typed));
        QTest::keyClick(ed, Qt::Key_Return);
        w.settle();
        EXPECT_EQ(dialogs->texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_TRUE(ed->hasFocus());
    }
    dialogs->clear();
    // Up goes back to the control before, without a message, although the last refused entry was
    // not corrected.
    QTest::keyClick(ed, Qt::Key_Up);
    w.settle();
    EXPECT_TRUE(dialogs->texts().isEmpty());
    EXPECT_TRUE(w.before->hasFocus());
}

} // namespace
