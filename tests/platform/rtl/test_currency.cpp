/*
 * Checks a money type that counts ten-thousandths in a signed 64-bit integer, together with the
 * rounding and text helpers built on it. Static assertions fix which conversions and operators
 * compile; tables of cases then cover construction, arithmetic, text and rounding. Many amounts
 * enter through parseDb, so a fault in that parser shows up in tests of other features too. Ties
 * round away from zero, and a result that does not fit throws instead of wrapping. The one global
 * state touched is Qt's default locale, which a scope guard restores.
 */
#include "platform/rtl/Currency.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <type_traits>

using zorv::Currency;
using zorv::TNumeric_QZM;

namespace {

// Amounts in tables are written in the machine form, which is exact and
// easy to read: doBanco("1234.56").
Currency doBanco(const char *text) { return Currency::parseDb(QString::fromLatin1(text)); }

// As raw counts these are 922.337.203.685.477,5807 and -922.337.203.685.477,5808. The negative
// side reaches one ten-thousandth further, which is why negating the minimum or taking its abs()
// has to throw.
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

// Sets the default locale for the scope and puts the previous one back.
class DefaultLocale {
public:
    explicit DefaultLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    // Running in the destructor, the restore also happens when a failed ASSERT leaves the test
    // early, so later tests do not inherit the locale.
    ~DefaultLocale() { QLocale::setDefault(m_saved); }

private:
    // A default-constructed QLocale takes the default in force at that moment. Members are
    // initialised before the constructor body runs, so this holds the previous locale, not the one
    // being set.
    QLocale m_saved;
};

} // namespace

// --- the type refuses silent conversions ------------------------------------

static_assert(!std::is_constructible_v<Currency, double>);
static_assert(!std::is_constructible_v<Currency, float>);
// bool is an integral type in C++, so a constructor open to all integers would turn true into one
// unit unless it excludes bool.
static_assert(!std::is_constructible_v<Currency, bool>);
// Currency(5) compiles, but an int does not become money by itself, for instance when passed as an
// argument.
static_assert(!std::is_convertible_v<int, Currency>);
static_assert(!std::is_convertible_v<double, Currency>);
static_assert(!std::is_convertible_v<Currency, double>);
// Inside a concept an expression that does not compile yields false instead of an error, which
// lets the assertions below check that an operator is absent.
template <typename T>
concept AddsDouble = requires(T c) { c + 1.5; };
template <typename T>
concept ComparesWithInt = requires(T c) { c == 0; };
// Every expression listed must compile for the concept to hold, so losing one overload, such as 2
// * c, breaks the build here.
template <typename T>
concept ScalesByNumbers = requires(T c) { c * 1.5; c * 2; 2 * c; c / 3; c / 0.5; c * c; c / c; };
static_assert(!AddsDouble<Currency>);
static_assert(!ComparesWithInt<Currency>);
static_assert(ScalesByNumbers<Currency>);
// The type holds the raw count and nothing else; an added member or a virtual function would fail
// here.
static_assert(sizeof(Currency) == sizeof(qint64));

TEST(Currency, ConstructionFromUnitsCentsRawAndDouble)
{
    EXPECT_EQ(Currency().raw(), 0);
    // One unit is 10000 raw and one cent is 100 raw, so 5 units give 50000 and -12345 cents give
    // -1234500.
    EXPECT_EQ(Currency(5).raw(), 50000);
    EXPECT_EQ(Currency(-12).raw(), -120000);
    // A character type counts as a plain number here: 7 is seven units.
    EXPECT_EQ(Currency(static_cast<unsigned char>(7)).raw(), 70000);
    EXPECT_EQ(Currency::fromUnits(3LL).raw(), 30000);
    EXPECT_EQ(Currency::fromCents(-12345).raw(), -1234500);
    EXPECT_EQ(Currency::fromRaw(kMin).raw(), kMin);
    EXPECT_EQ(Currency::max().raw(), kMax);

    struct Case {
        double value;
        qint64 raw;
    };
    // The raw column is the value times 10000, rounded: 1.23456 gives 12345.6, hence 12346, and
    // -1.23454 gives -12345.4, hence -12345. The last row is the largest whole number of units
    // that fits.
    const Case cases[] = {
        {2.675, 26750},
        {1234.56, 12345600},
        {0.1 + 0.2, 3000},     // the double noise is not carried into money
        {0.00005, 1},          // half a ten-thousandth goes away from zero
        {-0.00005, -1},
        {0.000049, 0},
        {1.23456, 12346},
        {-1.23454, -12345},
        {0.0, 0},
        {-0.0, 0},
        {1e-300, 0},
        {922337203685477.0, 9223372036854770000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Currency::fromDouble(c.value).raw(), c.raw);
    }
    EXPECT_DOUBLE_EQ(doBanco("1234.5678").toDouble(), 1234.5678);

    // NaN and infinity are not amounts and give invalid_argument; a finite value that is too large
    // gives overflow_error. 1e15 would need a raw count of 1e19, above the limit of about 9.22e18.
    EXPECT_THROW(Currency::fromDouble(std::nan("")), std::invalid_argument);
    EXPECT_THROW(Currency::fromDouble(std::numeric_limits<double>::infinity()), std::invalid_argument);
    EXPECT_THROW(Currency::fromDouble(1e15), std::overflow_error);
    EXPECT_THROW(Currency::fromDouble(-1e300), std::overflow_error);
}

TEST(Currency, SumsAreExactAndOrderingIsByValue)
{
    Currency total;
    // Ten times raw 1000 is exactly 10000, one unit. The same loop in double ends at
    // 0.9999999999999999.
    for (int i = 0; i < 10; ++i)
        total += doBanco("0.1");
    EXPECT_EQ(total, Currency(1));
    EXPECT_EQ(doBanco("0.1") + doBanco("0.2"), doBanco("0.3"));
    EXPECT_EQ(doBanco("10") - doBanco("10.0001"), doBanco("-0.0001"));
    EXPECT_EQ(-doBanco("5.5"), doBanco("-5.5"));

    EXPECT_LT(doBanco("-1"), doBanco("0"));
    EXPECT_LT(doBanco("1.2344"), doBanco("1.2345"));
    EXPECT_GT(Currency::max(), Currency::min());
    // Trailing zeros leave no trace: both texts become raw 15000.
    EXPECT_EQ(doBanco("1.50") <=> doBanco("1.5"), std::strong_ordering::equal);

    EXPECT_EQ(doBanco("-3.25").abs(), doBanco("3.25"));
    EXPECT_EQ(doBanco("3.25").abs(), doBanco("3.25"));
    EXPECT_TRUE(Currency().isZero());
    EXPECT_EQ(doBanco("-0.0001").sign(), -1);
    EXPECT_TRUE(doBanco("-0.0001").isNegative());
    EXPECT_TRUE(doBanco("0.0001").isPositive());
}

TEST(Currency, OverflowThrowsInsteadOfWrapping)
{
    const Currency one = Currency::fromRaw(1);
    EXPECT_THROW(Currency::max() + one, std::overflow_error);
    EXPECT_THROW(Currency::min() - one, std::overflow_error);
    // The result would be 2^63 + 1, past the maximum, even though the left operand is tiny.
    EXPECT_THROW(one - Currency::min(), std::overflow_error);
    EXPECT_THROW(-Currency::min(), std::overflow_error);
    EXPECT_THROW(Currency::min().abs(), std::overflow_error);
    EXPECT_THROW(Currency::max() * 2, std::overflow_error);
    EXPECT_THROW(Currency::min() * -1, std::overflow_error);
    EXPECT_THROW(Currency::max() * 1.5, std::overflow_error);
    EXPECT_THROW(Currency::max() * Currency(2), std::overflow_error);
    // Dividing the lowest 64-bit integer by -1 is undefined behaviour in C++, so the case must be
    // caught before the division is made.
    EXPECT_THROW(Currency::min() / -1, std::overflow_error);
    EXPECT_THROW(Currency::fromUnits(kMax), std::overflow_error);
    // Converted to signed without a check, this value would become -1.
    EXPECT_THROW(Currency(std::numeric_limits<quint64>::max()), std::overflow_error);
    // The argument itself fits; it is the step from cents to raw, times 100, that goes out of
    // range.
    EXPECT_THROW(Currency::fromCents(kMax / 10), std::overflow_error);
    EXPECT_THROW(doBanco("1") * std::numeric_limits<quint64>::max(), std::overflow_error);

    // Right at the edges nothing is lost.
    EXPECT_EQ((Currency::max() - one) + one, Currency::max());
    EXPECT_EQ((Currency::min() + one) - one, Currency::min());

    // The value is untouched when += fails.
    Currency c = Currency::max();
    // The sum has to be checked before it is stored, so that a caller who catches the exception
    // still holds the old amount.
    EXPECT_THROW(c += one, std::overflow_error);
    EXPECT_EQ(c, Currency::max());

    try {
        (void)(Currency::max() + one);
        FAIL() << "no exception";
    } catch (const std::overflow_error &e) {
        // Looks for one word of the message, so the rest of its wording may change without
        // breaking the test.
        EXPECT_NE(std::string(e.what()).find("Estouro"), std::string::npos) << e.what();
    }
}

TEST(Currency, RatesAndDivisionRoundHalfAwayFromZeroToFourPlaces)
{
    struct MulCase {
        const char *amount;
        double rate;
        const char *expected;
    };
    // Traced in raw units: 0.0010 is 10, times 1.15 is 11.5, which rounds to 12; 0.0001 is 1,
    // times 0.5 is a tie and goes to 1, while times 0.49 falls to 0. Zero times 1e300 stays zero,
    // so the size of the rate alone is no overflow.
    const MulCase mul[] = {
        {"100", 0.15, "15"},
        {"1234.56", 0.0765, "94.4438"},      // 94.443840
        {"0.0010", 1.15, "0.0012"},          // 0.00115: the decimal 1.15, not its binary neighbour below
        {"-0.0010", 1.15, "-0.0012"},
        {"0.0001", 0.5, "0.0001"},
        {"-0.0001", 0.5, "-0.0001"},
        {"0.0001", 0.49, "0"},
        {"1000", 1.0 / 3.0, "333.3333"},
        {"1000", 0.0, "0"},
        {"1", 1e-10, "0"},
        {"1", 1e10, "10000000000"},
        {"0", 1e300, "0"},
    };
    for (const MulCase &c : mul) {
        SCOPED_TRACE(std::string(c.amount) + " * " + std::to_string(c.rate));
        EXPECT_EQ(doBanco(c.amount) * c.rate, doBanco(c.expected));
        // Both operand orders are separate overloads and must round alike.
        EXPECT_EQ(c.rate * doBanco(c.amount), doBanco(c.expected));
    }

    struct DivCase {
        const char *amount;
        double rate;
        const char *expected;
    };
    // A quotient too small to hold becomes zero, as in 1 / 1e30, and zero divided by a tiny rate
    // is still zero. An overflow depends on the result, so 1 / 1e-10 is accepted because
    // 10000000000 fits.
    const DivCase div[] = {
        {"100", 3.0, "33.3333"},
        {"200", 3.0, "66.6667"},
        {"-200", 3.0, "-66.6667"},
        {"100", 0.15, "666.6667"},
        {"0.0001", 2.0, "0.0001"},
        {"-0.0001", 2.0, "-0.0001"},
        {"1", 1e30, "0"},
        {"1", 1e-10, "10000000000"},
        {"0", 1e-300, "0"},
    };
    for (const DivCase &c : div) {
        SCOPED_TRACE(std::string(c.amount) + " / " + std::to_string(c.rate));
        EXPECT_EQ(doBanco(c.amount) / c.rate, doBanco(c.expected));
    }

    // By integers.
    EXPECT_EQ(doBanco("1.2345") * 3, doBanco("3.7035"));
    EXPECT_EQ(-2 * doBanco("1.5"), doBanco("-3"));
    EXPECT_EQ(doBanco("100") / 3, doBanco("33.3333"));
    EXPECT_EQ(doBanco("200") / 3, doBanco("66.6667"));
    // Raw -1 / 2 is -0.5 and must become -1. Integer division in C++ cuts towards zero and would
    // give 0, so the remainder has to be taken into account.
    EXPECT_EQ(doBanco("-0.0001") / 2, doBanco("-0.0001"));
    EXPECT_EQ(doBanco("-0.0001") / -2, doBanco("0.0001"));

    // By a rate held as Currency.
    EXPECT_EQ(doBanco("10") * doBanco("0.5"), doBanco("5"));
    // Both factors are in ten-thousandths, so the product must be divided by 10000 once: 3 * 5000
    // = 15000, then 1.5, which rounds to 2.
    EXPECT_EQ(doBanco("0.0003") * doBanco("0.5"), doBanco("0.0002"));
    EXPECT_EQ(doBanco("-0.0003") * doBanco("0.5"), doBanco("-0.0002"));
    EXPECT_EQ(doBanco("10") / Currency(4), doBanco("2.5"));
    EXPECT_EQ(doBanco("1") / Currency(3), doBanco("0.3333"));
    EXPECT_EQ(doBanco("2") / Currency(3), doBanco("0.6667"));

    // The steps give 30, then 7.5, then 3.75, passing through the integer, Currency and double
    // forms in turn.
    Currency c = doBanco("10");
    c *= 3;
    c /= Currency(4);
    c *= 0.5;
    EXPECT_EQ(c, doBanco("3.75"));

    EXPECT_THROW(doBanco("1") / 0, std::domain_error);
    EXPECT_THROW(doBanco("1") / 0.0, std::domain_error);
    EXPECT_THROW(doBanco("1") / Currency(), std::domain_error);
    EXPECT_THROW(doBanco("1") * std::nan(""), std::invalid_argument);
    // Division by infinity is refused as a bad rate, not answered with zero.
    EXPECT_THROW(doBanco("1") / std::numeric_limits<double>::infinity(), std::invalid_argument);
    EXPECT_THROW(doBanco("1") / 1e-20, std::overflow_error);
    EXPECT_THROW(doBanco("1") * 1e300, std::overflow_error);
}

// --- text -------------------------------------------------------------------

TEST(Currency, FormatsInBrazilianFormRoundingForDisplay)
{
    struct Case {
        qint64 raw;
        const char *two;    // toString()
        const char *zero;   // format(0)
        const char *four;   // format(4)
        const char *db;     // toDbString()
    };
    // Rounding may carry into a new group: 999,9950 shows as 1.000,00. The maximum at no places
    // shows as ...478, an amount the type itself cannot hold, so formatting must round in the text
    // and not through another Currency.
    const Case cases[] = {
        {0, "0,00", "0", "0,0000", "0.0000"},
        {12345600, "1.234,56", "1.235", "1.234,5600", "1234.5600"},
        {-12345600, "-1.234,56", "-1.235", "-1.234,5600", "-1234.5600"},
        {50, "0,01", "0", "0,0050", "0.0050"},          // 0,005 rounds up at display
        {-50, "-0,01", "0", "-0,0050", "-0.0050"},  // -0,005 shows as "0" at no places
        {49, "0,00", "0", "0,0049", "0.0049"},
        {-49, "0,00", "0", "-0,0049", "-0.0049"},       // shows as zero: no sign
        {9999950, "1.000,00", "1.000", "999,9950", "999.9950"},
        {10000000000, "1.000.000,00", "1.000.000", "1.000.000,0000", "1000000.0000"},
        {1230000, "123,00", "123", "123,0000", "123.0000"},
        {5000, "0,50", "1", "0,5000", "0.5000"},
        {kMax, "922.337.203.685.477,58", "922.337.203.685.478", "922.337.203.685.477,5807",
         "922337203685477.5807"},
        {kMin, "-922.337.203.685.477,58", "-922.337.203.685.478", "-922.337.203.685.477,5808",
         "-922337203685477.5808"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.raw);
        // Starting from the raw count keeps the parsers out of this test, so a failure here points
        // at the formatter.
        const Currency v = Currency::fromRaw(c.raw);
        EXPECT_EQ(v.toString(), QString::fromUtf8(c.two));
        EXPECT_EQ(v.format(0), QString::fromUtf8(c.zero));
        EXPECT_EQ(v.format(4), QString::fromUtf8(c.four));
        EXPECT_EQ(v.toDbString(), QString::fromUtf8(c.db));
    }
    // Raw 12345 at three places is 1234.5, a tie, and goes up to 1,235.
    EXPECT_EQ(doBanco("1.2345").format(3), QStringLiteral("1,235"));
    EXPECT_EQ(doBanco("-1.2345").format(1), QStringLiteral("-1,2"));
    EXPECT_EQ(doBanco("1.2345").toDbString(2), QStringLiteral("1.23"));
    EXPECT_EQ(doBanco("1.235").toDbString(2), QStringLiteral("1.24"));

    // Four places are all the type stores, so asking for a fifth is an error and not a padded
    // zero.
    EXPECT_THROW(doBanco("1").format(5), std::out_of_range);
    EXPECT_THROW(doBanco("1").format(-1), std::out_of_range);
    EXPECT_THROW(doBanco("1").toDbString(5), std::out_of_range);
}

TEST(Currency, ParsesBrazilianTexts)
{
    struct Case {
        const char *text;
        qint64 raw;
    };
    // The dot is read as a group separator, so "999.999" is nearly a million units and not a
    // thousand less a fraction. The minus may stand before or after R$, and parentheses also make
    // the amount negative.
    const Case valid[] = {
        {"1.234,56", 12345600},
        {"1234,56", 12345600},
        {"-0,5", -5000},
        {",5", 5000},
        {"-,5", -5000},
        {"12", 120000},
        {"+3", 30000},
        {"  12,3  ", 123000},
        {"0001,50", 15000},
        {"1.234.567,891", 12345678910},
        {"999.999", 9999990000},
        {"R$ 1.234,56", 12345600},
        {"R$1,00", 10000},
        {"r$ 1,00", 10000},
        {"-R$ 1,00", -10000},
        {"R$ -1,00", -10000},
        {"- 1,00", -10000},
        {"(1.234,56)", -12345600},
        {"( R$ 10,00 )", -100000},
        {"0,00005", 1},          // places beyond the fourth: half away from zero
        {"0,00004999", 0},
        {"-0,00005", -1},
        {"1,23456789", 12346},
        {"0,99995", 10000},
        {"922.337.203.685.477,5807", kMax},
        {"-922337203685477,5808", kMin},
        {"\xC2\xA0" "1,00\xC2\xA0", 10000},  // no-break spaces around
        {"R$\xC2\xA0" "7,00", 70000},
    };
    for (const Case &c : valid) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        const auto parsed = Currency::tryParse(text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->raw(), c.raw);
        EXPECT_EQ(Currency::parse(text).raw(), c.raw);
    }

    // A bare leading comma is accepted above, but a trailing one is not. Parentheses already carry
    // the sign, so "(-1,00)" is refused, and an unmatched parenthesis fails as well.
    const char *invalid[] = {
        "", "   ", "abc", "12a", "1e5", "1,2,3", "1,", ",", "-", "+", "R$", "R$ ",
        "1.5",          // a '.' must separate groups of three: not read as 1,5 nor 15
        "12.34", "1.2345", ".123", "1.234.56", "1..234", "1.234,", "1 234,56",
        "--1", "-+1", "R$ R$ 1", "(-1,00)", "(1,00", "1,00)", "1,00-", "()",
        "1.234.567.89,00", "١٢",  // Arabic-Indic digits are not ours
    };
    for (const char *t : invalid) {
        const QString text = QString::fromUtf8(t);
        SCOPED_TRACE(t);
        EXPECT_FALSE(Currency::tryParse(text).has_value());
        EXPECT_THROW(Currency::parse(text), std::invalid_argument);
    }

    // Out of range is refused too, not wrapped.
    for (const char *t : {"922.337.203.685.477,5808", "-922337203685477,5809", "99999999999999999999999999",
                          "922337203685477,58075"}) {
        // The range is checked after rounding: ,58075 goes up to ,5808, one ten-thousandth above
        // the maximum. The negative text ending in ,5809 is one below the minimum.
        SCOPED_TRACE(t);
        EXPECT_FALSE(Currency::tryParse(QString::fromLatin1(t)).has_value());
    }
}

TEST(Currency, ParseErrorsNameTheText)
{
    try {
        Currency::parse(QStringLiteral("doze reais"));
        FAIL() << "no exception";
    } catch (const std::invalid_argument &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Valor inválido: \"doze reais\""));
    }
    // Being out of range has the same exception type as bad syntax, so the message is what tells
    // the two apart. Both quote the text as it was given.
    try {
        Currency::parse(QStringLiteral("9.999.999.999.999.999,00"));
        FAIL() << "no exception";
    } catch (const std::invalid_argument &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("Valor fora do intervalo permitido: \"9.999.999.999.999.999,00\""));
    }
    try {
        Currency::parseDb(QStringLiteral("1,5"));
        FAIL() << "no exception";
    } catch (const std::invalid_argument &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Valor inválido: \"1,5\""));
    }
}

TEST(Currency, ParsesMachineForm)
{
    struct Case {
        const char *text;
        qint64 raw;
    };
    const Case valid[] = {
        {"1234.56", 12345600}, {"-0.5", -5000},     {"+12", 120000},  {"0", 0},
        {"1234.5600", 12345600}, {" 7.25 ", 72500}, {"0.00005", 1},   {"-0.00005", -1},
        {"-922337203685477.5808", kMin},            {"922337203685477.5807", kMax},
    };
    for (const Case &c : valid) {
        SCOPED_TRACE(c.text);
        const auto parsed = Currency::tryParseDb(QString::fromLatin1(c.text));
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->raw(), c.raw);
    }
    // This form is stricter than the Brazilian one: grouping, the currency symbol and a missing
    // integer part are refused, so ".5" fails here although ",5" is read by parse.
    for (const char *t : {"", "1,5", "1.234.56", "1.234,56", ".5", "5.", "1e3", "- 1", "R$ 1", "0x10",
                          "922337203685477.5808"}) {
        SCOPED_TRACE(t);
        EXPECT_FALSE(Currency::tryParseDb(QString::fromLatin1(t)).has_value());
        EXPECT_THROW(Currency::parseDb(QString::fromLatin1(t)), std::invalid_argument);
    }
}

TEST(Currency, TextRoundTripsAtFourPlaces)
{
    // Includes both ends of the range, where a formatter or parser working on a positive magnitude
    // would break at the minimum.
    const qint64 raws[] = {0, 1, -1, 9999, 10000, -123456789, 12345678901234, kMax, kMin, 1000000, 999};
    for (qint64 raw : raws) {
        SCOPED_TRACE(raw);
        const Currency v = Currency::fromRaw(raw);
        EXPECT_EQ(Currency::parseDb(v.toDbString()), v);
        // Four places must be asked for, since toString() rounds to two and would lose the last
        // digits.
        EXPECT_EQ(Currency::parse(v.format(4)), v);
    }
}

TEST(Currency, TextDoesNotDependOnTheDefaultLocale)
{
    const Currency v = doBanco("-1234567.891");
    const QLocale locales[] = {
        QLocale(QLocale::German, QLocale::Germany),
        QLocale(QLocale::English, QLocale::UnitedStates),
        QLocale(QLocale::Portuguese, QLocale::Brazil),
        QLocale(QLocale::French, QLocale::France),
        QLocale(QLocale::Arabic, QLocale::Egypt),     // native digits differ
        QLocale(QLocale::Hindi, QLocale::India),      // groups of two
    };
    for (const QLocale &locale : locales) {
        SCOPED_TRACE(locale.name().toStdString());
        // The guard lives for one pass of the loop, so the default locale is restored before the
        // next one is set.
        DefaultLocale guard(locale);
        EXPECT_EQ(v.toString(), QStringLiteral("-1.234.567,89"));
        EXPECT_EQ(v.format(4), QStringLiteral("-1.234.567,8910"));
        EXPECT_EQ(v.toDbString(), QStringLiteral("-1234567.8910"));
        EXPECT_EQ(Currency::parse(QStringLiteral("-1.234.567,891")), v);
        EXPECT_EQ(Currency::parseDb(QStringLiteral("-1234567.891")), v);
        // The English form stays refused even while an English locale is the default.
        EXPECT_FALSE(Currency::tryParse(QStringLiteral("-1,234,567.891")).has_value());
        // GetValorToStrBD rounds to two places, whereas toDbString() above writes four.
        EXPECT_EQ(TNumeric_QZM::GetValorToStrBD(v), QStringLiteral("-1234567.89"));
        EXPECT_EQ(TNumeric_QZM::GetValorToStr(v), QStringLiteral("-1.234.567,89"));
    }
}

// --- TNumeric_QZM -----------------------------------------------------------

TEST(TNumeric_QZM, GetArredondaRoundsCurrencyHalfAwayFromZero)
{
    struct Case {
        const char *value;
        int decimals;
        const char *expected;
    };
    // Currency holds 1.005 exactly, so its tie is a true one. Rounding may carry, as in 9.9995 to
    // 10, and four places return the value unchanged.
    const Case cases[] = {
        {"2.675", 2, "2.68"},   {"-2.675", 2, "-2.68"}, {"1.005", 2, "1.01"},
        {"0.125", 2, "0.13"},   {"-0.125", 2, "-0.13"}, {"2.6749", 2, "2.67"},
        {"0.005", 2, "0.01"},   {"-0.005", 2, "-0.01"}, {"0.0049", 2, "0"},
        {"-0.0049", 2, "0"},    {"1234.5", 0, "1235"},  {"-1234.5", 0, "-1235"},
        {"1234.4999", 0, "1234"}, {"1.2345", 3, "1.235"}, {"-1.2345", 3, "-1.235"},
        {"1.2345", 4, "1.2345"}, {"0.95", 1, "1"},      {"9.9995", 3, "10"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.value) + " @" + std::to_string(c.decimals));
        EXPECT_EQ(TNumeric_QZM::GetArredonda(doBanco(c.value), c.decimals), doBanco(c.expected));
        EXPECT_EQ(doBanco(c.value).rounded(c.decimals), doBanco(c.expected));
    }
    EXPECT_EQ(TNumeric_QZM::GetArredonda(doBanco("2.675")), doBanco("2.68")); // two places by default
    EXPECT_THROW(TNumeric_QZM::GetArredonda(doBanco("1"), 5), std::out_of_range);
    EXPECT_THROW(TNumeric_QZM::GetArredonda(doBanco("1"), -1), std::out_of_range);
    // The nearest whole amount is ...478, above the maximum, so rounding itself can overflow. At
    // two places the result is ...477.58, which is just below the limit and fits.
    EXPECT_THROW(TNumeric_QZM::GetArredonda(Currency::max(), 0), std::overflow_error);
    EXPECT_EQ(TNumeric_QZM::GetArredonda(Currency::max(), 2), doBanco("922337203685477.58"));
}

TEST(TNumeric_QZM, GetArredondaRoundsDoublesAsTheDecimalsTheyShow)
{
    struct Case {
        double value;
        int decimals;
        double expected;
    };
    const Case cases[] = {
        {2.675, 2, 2.68},   // binary 2.67499999...: a bit-exact rounding would give 2.67
        {-2.675, 2, -2.68},
        {1.005, 2, 1.01},   // binary 1.00499999...
        {0.125, 2, 0.13},   // an exact tie in binary too
        {-0.125, 2, -0.13},
        {1.115, 2, 1.12},
        {0.285, 2, 0.29},
        {1.0049999, 2, 1.0},
        {0.1 + 0.2, 2, 0.3},
        {0.1 + 0.2, 15, 0.3},   // the noise past the 15th digit goes too
        {2.5, 0, 3.0},
        {-2.5, 0, -3.0},
        {0.5, 0, 1.0},
        {1234567.891, 2, 1234567.89},
        {10.0 / 3.0, 4, 3.3333},
        {1e20, 2, 1e20},
        {123.0, 2, 123.0},
        {1e-300, 2, 0.0},
        {0.0, 2, 0.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " @" + std::to_string(c.decimals));
        // The comparison is exact on purpose: the result must be the very double that the expected
        // decimal literal gives, with no tolerance.
        EXPECT_EQ(TNumeric_QZM::GetArredonda(c.value, c.decimals), c.expected);
    }
    EXPECT_EQ(TNumeric_QZM::GetArredonda(2.675), 2.68);

    const double negativeTiny = TNumeric_QZM::GetArredonda(-0.004, 2);
    EXPECT_EQ(negativeTiny, 0.0);
    // -0.0 compares equal to 0.0, so the sign bit needs its own check.
    EXPECT_FALSE(std::signbit(negativeTiny)) << "a rounded-away amount shows no sign";

    // NaN and infinity pass through unchanged here, unlike in Currency::fromDouble, which throws.
    // NaN is unequal to itself, hence isnan.
    EXPECT_TRUE(std::isnan(TNumeric_QZM::GetArredonda(std::nan(""), 2)));
    EXPECT_EQ(TNumeric_QZM::GetArredonda(std::numeric_limits<double>::infinity(), 2),
              std::numeric_limits<double>::infinity());
    // Doubles accept up to 15 places, against four for Currency.
    EXPECT_THROW(TNumeric_QZM::GetArredonda(1.0, 16), std::out_of_range);
    EXPECT_THROW(TNumeric_QZM::GetArredonda(1.0, -1), std::out_of_range);
}

TEST(TNumeric_QZM, GetArredondaAcimaAbaixo)
{
    using zorv::taAbaixo;
    using zorv::taAcima;
    struct Case {
        const char *value;
        int decimals;
        zorv::TTipoArredonda tipo;
        const char *expected;
    };
    // Up and down refer to the magnitude: taAcima moves away from zero, so -2.341 becomes -2.35,
    // and taAbaixo moves towards zero, so -2.349 becomes -2.34. A value already at the asked
    // places stays put in both directions.
    const Case cases[] = {
        {"2.341", 2, taAcima, "2.35"},   {"-2.341", 2, taAcima, "-2.35"},
        {"2.349", 2, taAbaixo, "2.34"},  {"-2.349", 2, taAbaixo, "-2.34"},
        {"2.34", 2, taAcima, "2.34"},    {"2.34", 2, taAbaixo, "2.34"},
        {"2.0001", 0, taAcima, "3"},     {"2.9999", 0, taAbaixo, "2"},
        {"0.0001", 2, taAcima, "0.01"},  {"-0.0001", 2, taAbaixo, "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.value) + " @" + std::to_string(c.decimals)
                     + (c.tipo == taAcima ? " acima" : " abaixo"));
        EXPECT_EQ(TNumeric_QZM::GetArredondaAcimaAbaixo(doBanco(c.value), c.decimals, c.tipo), doBanco(c.expected));
        // The double overload must land on the same decimals as the Currency one, compared without
        // tolerance.
        EXPECT_EQ(TNumeric_QZM::GetArredondaAcimaAbaixo(doBanco(c.value).toDouble(), c.decimals, c.tipo),
                  doBanco(c.expected).toDouble());
    }
    // Double noise does not push a value past a boundary it only seems to cross.
    EXPECT_EQ(TNumeric_QZM::GetArredondaAcimaAbaixo(0.1 + 0.2, 2, taAcima), 0.3);    // 0.30000000000000004
    // Cutting the stored binary value at one place would give 2.0.
    EXPECT_EQ(TNumeric_QZM::GetArredondaAcimaAbaixo(0.7 * 3, 1, taAbaixo), 2.1);     // 2.0999999999999996
    EXPECT_THROW(TNumeric_QZM::GetArredondaAcimaAbaixo(doBanco("1"), 5, taAcima), std::out_of_range);
}

TEST(TNumeric_QZM, ValueTexts)
{
    struct Case {
        const char *value;
        const char *bd;
        const char *shown;
    };
    // The displayed text is empty for zero, and the test for zero comes after rounding: 0.0049
    // shows nothing, while 0.005 shows 0,01. The database text still writes 0.00, and without a
    // minus for -0.0049.
    const Case cases[] = {
        {"1234.56", "1234.56", "1.234,56"},
        {"-0.5", "-0.50", "-0,50"},
        {"0", "0.00", ""},
        {"0.0049", "0.00", ""},
        {"-0.0049", "0.00", ""},
        {"0.005", "0.01", "0,01"},
        {"1.005", "1.01", "1,01"},
        {"1234567.8949", "1234567.89", "1.234.567,89"},
        {"-1234.56", "-1234.56", "-1.234,56"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(TNumeric_QZM::GetValorToStrBD(doBanco(c.value)), QString::fromLatin1(c.bd));
        EXPECT_EQ(TNumeric_QZM::GetValorToStr(doBanco(c.value)), QString::fromLatin1(c.shown));
    }
}
