/*
 * Checks accounting months held as a yyyymm integer, together with the date texts built around
 * them. The month tests cover validation, first and last day, arithmetic across years and the
 * mm/yyyy form; the date tests cover day-first, month-first and ISO texts in both directions.
 * Numeric functions throw on a bad month, whereas the text parsers return an empty optional. The
 * last two tests tie the pieces together with round trips over a whole year and with changes of
 * the default locale.
 */
#include "platform/rtl/Periods.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <climits>

using namespace zorv;

TEST(Periods, ValidMonths)
{
    struct Case {
        int yyyymm;
        bool valid;
    };
    // The number splits as year = n / 100 and month = n % 100, with years 1 to 9999. So 101 is
    // January of year 1, while 99999 fails on month 99, 2024 reads as year 20 month 24, and
    // 1000001 would be year 10000.
    const Case cases[] = {
        {202401, true},  {202412, true},  {101, true},      {999912, true},  {100001, true},
        {202400, false}, {202413, false}, {0, false},       {-202401, false}, {99999, false},
        {1000001, false}, {2024, false},  {20240101, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.yyyymm);
        EXPECT_EQ(isValidAnoMes(c.yyyymm), c.valid);
    }

    EXPECT_EQ(anoMes(QDate(2024, 2, 29)), 202402);
    EXPECT_EQ(anoMes(QDate(1, 1, 1)), 101);
    // A null date gives 0, which is itself refused as a month, so it can serve as "no month".
    EXPECT_EQ(anoMes(QDate()), 0);
    EXPECT_EQ(makeAnoMes(2023, 12), 202312);
    EXPECT_THROW(makeAnoMes(2023, 13), std::invalid_argument);
    EXPECT_THROW(makeAnoMes(0, 1), std::invalid_argument);
    EXPECT_EQ(yearOf(202312), 2023);
    EXPECT_EQ(monthOf(202312), 12);
}

TEST(Periods, FirstAndLastDayOfMonth)
{
    struct Case {
        int yyyymm;
        int lastDay;
    };
    const Case cases[] = {
        {202402, 29},  // leap year
        {202302, 28},
        {190002, 28},  // a century is not a leap year...
        {200002, 29},  // ...unless divisible by 400
        {202401, 31},  {202404, 30}, {202412, 31}, {101, 31}, {999912, 31},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.yyyymm);
        // Split by hand so that the expected dates do not depend on the functions under test.
        const int year = c.yyyymm / 100;
        const int month = c.yyyymm % 100;
        EXPECT_EQ(firstDayOfMonth(c.yyyymm), QDate(year, month, 1));
        EXPECT_EQ(lastDayOfMonth(c.yyyymm), QDate(year, month, c.lastDay));
    }
    EXPECT_THROW(lastDayOfMonth(202413), std::invalid_argument);
    EXPECT_THROW(firstDayOfMonth(0), std::invalid_argument);
}

TEST(Periods, MonthArithmeticCrossesYears)
{
    struct Case {
        int yyyymm;
        int n;
        int expected;
    };
    // Counting months as year * 12 + month - 1 makes the carries plain: 202401 is 24288, minus 13
    // is 24275, which is 2022 * 12 + 11, hence 202212.
    const Case cases[] = {
        {202401, 0, 202401},   {202411, 3, 202502},   {202412, 1, 202501},
        {202401, -1, 202312},  {202401, -12, 202301}, {202401, -13, 202212},
        {202406, 24, 202606},  {202412, -23, 202301}, {202403, -1200, 192403},
        {101, 0, 101},         {999911, 1, 999912},   {201, -1, 112},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.yyyymm) + " + " + std::to_string(c.n));
        EXPECT_EQ(incMonth(c.yyyymm, c.n), c.expected);
        // The distance is signed, from the first argument to the second, and undoes incMonth.
        EXPECT_EQ(monthsBetween(c.yyyymm, c.expected), c.n);
        EXPECT_EQ(monthsBetween(c.expected, c.yyyymm), -c.n);
    }

    // Results must stay within 101 and 999912. The extreme offsets also show that the range check
    // holds where a plain int sum with INT_MAX would overflow.
    EXPECT_THROW(incMonth(101, -1), std::out_of_range);
    EXPECT_THROW(incMonth(999912, 1), std::out_of_range);
    EXPECT_THROW(incMonth(202401, INT_MIN), std::out_of_range);
    EXPECT_THROW(incMonth(202401, INT_MAX), std::out_of_range);
    // A malformed month is reported as invalid_argument, distinct from the out_of_range of a valid
    // month moved too far.
    EXPECT_THROW(incMonth(202400, 1), std::invalid_argument);
    EXPECT_THROW(monthsBetween(202401, 202499), std::invalid_argument);
}

TEST(Periods, ReferenceWithSlash)
{
    EXPECT_EQ(refComBarras(202402), QStringLiteral("02/2024"));
    EXPECT_EQ(refComBarras(202312), QStringLiteral("12/2023"));
    EXPECT_EQ(refComBarras(101), QStringLiteral("01/0001"));
    EXPECT_THROW(refComBarras(202413), std::invalid_argument);

    struct Case {
        const char *text;
        int expected; // 0: refused
    };
    // Outer spaces and a one-digit month are accepted. Inner spaces, signs, a three-digit month
    // and years of other than four digits are refused.
    const Case cases[] = {
        {"02/2024", 202402}, {"2/2024", 202402}, {" 12/2023 ", 202312}, {"01/0001", 101},
        {"13/2024", 0},      {"00/2024", 0},     {"2024/02", 0},        {"02/24", 0},
        {"02-2024", 0},      {"", 0},            {"02/2024/01", 0},     {"a2/2024", 0},
        {"02/20245", 0},     {"002/2024", 0},    {"02/0000", 0},        {"+2/2024", 0},
        {"02 /2024", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = parseRefComBarras(QString::fromLatin1(c.text));
        if (c.expected == 0)
            EXPECT_FALSE(parsed.has_value());
        else
            EXPECT_EQ(parsed, c.expected);
    }
}

TEST(Periods, DateTexts)
{
    EXPECT_EQ(formatDMY(QDate(2024, 2, 9)), QStringLiteral("09/02/2024"));
    EXPECT_EQ(formatMDY(QDate(2024, 2, 9)), QStringLiteral("02/09/2024"));
    EXPECT_EQ(toIsoDate(QDate(2024, 2, 9)), QStringLiteral("2024-02-09"));
    // Early years are padded to four digits, which the parsers require.
    EXPECT_EQ(formatDMY(QDate(5, 1, 1)), QStringLiteral("01/01/0005"));
    EXPECT_EQ(toIsoDate(QDate(5, 1, 1)), QStringLiteral("0005-01-01"));
    EXPECT_EQ(formatDMY(QDate()), QString());
    EXPECT_EQ(formatMDY(QDate()), QString());
    EXPECT_EQ(toIsoDate(QDate()), QString());
}

TEST(Periods, StrictDateParsing)
{
    struct Case {
        const char *text;
        QDate dmy; // null: refused
        QDate mdy;
    };
    // The same text can be valid in both orders with different results: 09/02/2024 is 9 February
    // day-first and 2 September month-first. A day above 12 leaves at most one reading.
    const Case cases[] = {
        {"09/02/2024", QDate(2024, 2, 9), QDate(2024, 9, 2)},
        {"9/2/2024", QDate(2024, 2, 9), QDate(2024, 9, 2)},
        {" 31/12/2023 ", QDate(2023, 12, 31), QDate()},
        {"12/31/2023", QDate(), QDate(2023, 12, 31)},
        {"29/02/2024", QDate(2024, 2, 29), QDate()},
        {"02/29/2024", QDate(), QDate(2024, 2, 29)},
        {"29/02/2023", QDate(), QDate()},   // not a leap year
        {"31/02/2025", QDate(), QDate()},
        {"31/04/2024", QDate(), QDate()},
        {"00/01/2024", QDate(), QDate()},
        {"01/00/2024", QDate(), QDate()},
        {"01/01/24", QDate(), QDate()},     // four-digit years only
        {"01/01/02024", QDate(), QDate()},
        {"01/01/0000", QDate(), QDate()},
        {"001/01/2024", QDate(), QDate()},
        {"1/1/2024x", QDate(), QDate()},
        {"01-01-2024", QDate(), QDate()},
        {"01/01", QDate(), QDate()},
        {"01/01/2024/1", QDate(), QDate()},
        {"+1/01/2024", QDate(), QDate()},
        {"01 /01/2024", QDate(), QDate()},
        {"", QDate(), QDate()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        const auto dmy = parseDMY(text);
        const auto mdy = parseMDY(text);
        EXPECT_EQ(dmy.value_or(QDate()), c.dmy);
        // Checked apart from the value, because an optional holding an invalid date would
        // otherwise pass for a refusal.
        EXPECT_EQ(dmy.has_value(), c.dmy.isValid());
        EXPECT_EQ(mdy.value_or(QDate()), c.mdy);
        EXPECT_EQ(mdy.has_value(), c.mdy.isValid());
    }
}

TEST(Periods, IsoDates)
{
    struct Case {
        const char *text;
        QDate expected; // null: refused
    };
    // A time after "T" or a space is accepted and dropped, but other trailing text is refused.
    // Month and day need two digits here, unlike in the slash forms, and the sign in "-024" cannot
    // stand in for a year digit.
    const Case cases[] = {
        {"2024-02-29", QDate(2024, 2, 29)},
        {" 2024-02-29 ", QDate(2024, 2, 29)},
        {"2024-02-29T13:45:00", QDate(2024, 2, 29)},
        {"2024-02-29 00:00:00", QDate(2024, 2, 29)},
        {"0001-01-01", QDate(1, 1, 1)},
        {"2023-02-29", QDate()},
        {"2024-13-01", QDate()},
        {"2024-2-9", QDate()},
        {"20240229", QDate()},
        {"2024/02/29", QDate()},
        {"2024-02-29x", QDate()},
        {"0000-01-01", QDate()},
        {"-024-01-01", QDate()},
        {"", QDate()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = fromIsoDate(QString::fromLatin1(c.text));
        EXPECT_EQ(parsed.has_value(), c.expected.isValid());
        EXPECT_EQ(parsed.value_or(QDate()), c.expected);
    }
}

TEST(Periods, EveryDayOfALeapYearRoundTrips)
{
    // 2024 gives 366 days, including 29 February. ASSERT stops at the first bad day instead of
    // repeating the failure for the rest.
    for (QDate d(2024, 1, 1); d.year() == 2024; d = d.addDays(1)) {
        ASSERT_EQ(parseDMY(formatDMY(d)), d) << formatDMY(d).toStdString();
        ASSERT_EQ(parseMDY(formatMDY(d)), d) << formatMDY(d).toStdString();
        ASSERT_EQ(fromIsoDate(toIsoDate(d)), d) << toIsoDate(d).toStdString();
        ASSERT_EQ(parseRefComBarras(refComBarras(anoMes(d))), anoMes(d));
        ASSERT_LE(firstDayOfMonth(anoMes(d)), d);
        ASSERT_GE(lastDayOfMonth(anoMes(d)), d);
    }
}

TEST(Periods, TextsDoNotDependOnTheDefaultLocale)
{
    // A default-constructed QLocale takes the current default, so it must be captured before the
    // loop changes it.
    const QLocale saved;
    const QDate date(2024, 3, 7);
    // The Arabic and Persian locales matter most, since their native digits differ from 0-9 and
    // would show up in locale-aware formatting.
    for (const QLocale &locale : {QLocale(QLocale::German, QLocale::Germany),
                                  QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::Arabic, QLocale::Egypt),
                                  QLocale(QLocale::Persian, QLocale::Iran)}) {
        SCOPED_TRACE(locale.name().toStdString());
        QLocale::setDefault(locale);
        EXPECT_EQ(formatDMY(date), QStringLiteral("07/03/2024"));
        EXPECT_EQ(formatMDY(date), QStringLiteral("03/07/2024"));
        EXPECT_EQ(toIsoDate(date), QStringLiteral("2024-03-07"));
        EXPECT_EQ(refComBarras(202403), QStringLiteral("03/2024"));
        EXPECT_EQ(parseDMY(QStringLiteral("07/03/2024")), date);
    }
    // The default locale is process-wide and would leak into later tests. The loop uses EXPECT,
    // which does not return on failure, so a mismatch still reaches this line.
    QLocale::setDefault(saved);
}
