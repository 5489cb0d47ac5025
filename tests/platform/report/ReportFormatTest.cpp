// Brazilian texts of report values: amounts, negative styles, rounding,
// FormatFloat and FormatDateTime patterns.

#include "ReportTestSupport.h"

#include "platform/report/ReportFormat.h"

namespace zorv {
namespace {

using test::money;
using test::moneyV;

// Each row goes from text through money() to formatAmountBr and back to text. Rounding comes
// before the sign is chosen, which is why -0,004 at two decimals ends as 0,00 with no parentheses.
// Passing false for thousands drops the dots but keeps the decimal comma: -1.234.567,89 becomes
// -1234567,89.
TEST(ReportFormat, AmountsInEachNegativeStyle)
{
    struct Case {
        const char *value;
        int decimals;
        bool thousands;
        NegativeStyle style;
        const char *expected;
    } cases[] = {
        {"1.234,56", 2, true, NegativeStyle::Minus, "1.234,56"},
        {"-1.234,56", 2, true, NegativeStyle::Minus, "-1.234,56"},
        {"-1.234,56", 2, true, NegativeStyle::Parentheses, "(1.234,56)"},
        {"-1.234,56", 2, true, NegativeStyle::TrailingMinus, "1.234,56-"},
        {"-1.234.567,89", 2, false, NegativeStyle::Minus, "-1234567,89"},
        {"2,675", 2, true, NegativeStyle::Minus, "2,68"},        // half away from zero
        {"-2,675", 2, true, NegativeStyle::Parentheses, "(2,68)"},
        {"-0,004", 2, true, NegativeStyle::Parentheses, "0,00"}, // rounds to zero: no sign
        {"999,995", 2, true, NegativeStyle::Minus, "1.000,00"},
        {"12,3456", 0, true, NegativeStyle::Minus, "12"},
        {"12,3456", 4, true, NegativeStyle::Minus, "12,3456"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(formatAmountBr(money(c.value), c.decimals, c.thousands, c.style), QString::fromUtf8(c.expected))
            << c.value << " decimals " << c.decimals;
    }
}

// The double nearest to 2.675 lies slightly below it, so rounding the binary value would give
// 2,67. Taking the decimal digits 2.675 first and then rounding half away from zero gives 2,68;
// 1.005 becomes 1,01 the same way.
TEST(ReportFormat, DoublesAreReadAsTheirDecimalDigitsBeforeRounding)
{
    EXPECT_EQ(formatNumberBr(2.675, 2), QStringLiteral("2,68"));
    EXPECT_EQ(formatNumberBr(1.005, 2), QStringLiteral("1,01"));
    EXPECT_EQ(formatNumberBr(-1234567.5, 1, true, NegativeStyle::Parentheses), QStringLiteral("(1.234.567,5)"));
    EXPECT_EQ(formatNumberBr(-0.001, 2), QStringLiteral("0,00"));
    // The sum is 0.30000000000000004 as a double. Its stray 4 sits in the 17th decimal, so fifteen
    // decimals drop it and the rest is padded with zeros.
    EXPECT_EQ(formatNumberBr(0.1 + 0.2, 15), QStringLiteral("0,300000000000000"));
}

TEST(ReportFormat, ValuesByTypeAndFormat)
{
    const ReportFormat automatic;
    ReportFormat blank = ReportFormat::number(2);
    blank.blankWhenZero = true;
    ReportFormat paren = ReportFormat::number(2);
    paren.negative = NegativeStyle::Parentheses;
    ReportFormat date;
    date.kind = ReportFormat::Date;
    date.pattern = QStringLiteral("mmmm/yyyy");

    // With no format set, an amount still gets two decimals.
    EXPECT_EQ(formatReportValue(moneyV("-10,5"), automatic), QStringLiteral("-10,50"));
    EXPECT_EQ(formatReportValue(moneyV("-10,5"), automatic, NegativeStyle::Parentheses), QStringLiteral("(10,50)"));
    EXPECT_EQ(formatReportValue(moneyV("-10,5"), paren, NegativeStyle::Minus), QStringLiteral("(10,50)"))
        << "the object's style wins over the report's";
    EXPECT_EQ(formatReportValue(QVariant(qlonglong(123456)), automatic), QStringLiteral("123456")) << "codes stay ungrouped";
    EXPECT_EQ(formatReportValue(QVariant(qlonglong(123456)), ReportFormat::number(2)), QStringLiteral("123.456,00"));
    // A plain double keeps its own digits under the automatic format; two fixed decimals would
    // turn 0,125 into 0,13.
    EXPECT_EQ(formatReportValue(QVariant(0.125), automatic), QStringLiteral("0,125"));
    EXPECT_EQ(formatReportValue(moneyV("0,00"), blank), QString());
    EXPECT_EQ(formatReportValue(QVariant(QDate(2024, 3, 7)), automatic), QStringLiteral("07/03/2024"));
    EXPECT_EQ(formatReportValue(QVariant(QDate(2024, 3, 7)), date), QStringLiteral("março/2024"));
    EXPECT_EQ(formatReportValue(QVariant(true), automatic), QStringLiteral("Sim"));
    // A null value gives empty text even under a number format, so a missing amount can't be taken
    // for 0,00.
    EXPECT_EQ(formatReportValue(QVariant(), ReportFormat::number(2)), QString());
    EXPECT_EQ(formatReportValue(QStringLiteral("1.234,5"), ReportFormat::number(2)), QStringLiteral("1.234,50"))
        << "an amount held as text is formatted as one";
}

// Patterns use a comma for thousands and a dot for decimals, while the output swaps them. Sections
// split by semicolons serve positive, negative and zero values in that order; with a single
// section a negative value gets a plain minus. Under 0.## the value 2.0 loses its decimal comma
// along with its decimals, and the % sign is literal text, so 12.345 gives 12,35 % and is not
// multiplied by 100.
TEST(ReportFormat, FormatFloatPatterns)
{
    struct Case {
        const char *pattern;
        QVariant value;
        const char *expected;
    } cases[] = {
        {"#,##0.00", 1234.5, "1.234,50"},
        {"#,##0.00", -1234.5, "-1.234,50"},
        {"0.00", 1234.5, "1234,50"},
        {"#,##0.00;(#,##0.00)", moneyV("-1.234,56"), "(1.234,56)"},
        {"#,##0.00;(#,##0.00);'zero'", 0.0, "zero"},
        {"0.##", 2.5, "2,5"},
        {"0.##", 2.0, "2"},
        {"000", qlonglong(7), "007"},
        {"R$ #,##0.00", moneyV("10"), "R$ 10,00"},
        {"#,##0.00 %", 12.345, "12,35 %"},
        {"#,##0", 1234567.5, "1.234.568"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatFloatPattern(QString::fromUtf8(c.pattern), c.value), QString::fromUtf8(c.expected)) << c.pattern;
}

TEST(ReportFormat, FormatDateTimePatternsInPortuguese)
{
    // Day, month, hour, minute and second are all single digits, so a lost leading zero shows up
    // in the padded patterns.
    const QDateTime t(QDate(2024, 3, 7), QTime(9, 5, 4));
    struct Case {
        const char *pattern;
        const char *expected;
    } cases[] = {
        {"dd/mm/yyyy", "07/03/2024"},
        {"d/m/yy", "7/3/24"},
        {"hh:mm:ss", "09:05:04"},   // mm after an hour is minutes
        {"hh:nn", "09:05"},
        {"dddd, d 'de' mmmm 'de' yyyy", "quinta-feira, 7 de março de 2024"},
        {"mmm/yyyy", "mar/2024"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatDateTimePattern(QString::fromUtf8(c.pattern), t), QString::fromUtf8(c.expected)) << c.pattern;
    EXPECT_EQ(parseDateBr(QStringLiteral("31/01/2024")), QDate(2024, 1, 31));
    // A day that does not exist must give an invalid date and not roll over into March.
    EXPECT_FALSE(parseDateBr(QStringLiteral("31/02/2024")).isValid());
    EXPECT_FALSE(parseDateBr(QStringLiteral("2024-01-31")).isValid());
}

TEST(ReportFormat, SpreadsheetOutputsAreTheFourKinds)
{
    // The loop covers the values 0 to 16; a print type numbered above 16 goes unchecked until this
    // bound is raised.
    for (int t = 0; t <= 16; ++t) {
        const bool expected = t == ptXLS || t == ptCSV || t == ptXLSX || t == ptODS;
        EXPECT_EQ(isSpreadsheetOutput(TPrintType(t)), expected) << t;
    }
}

} // namespace
} // namespace zorv
