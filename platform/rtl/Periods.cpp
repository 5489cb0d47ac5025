/*
 * Does month arithmetic on yyyymm integers and converts months and dates to and from fixed text
 * layouts, without using a locale. Failure is signalled by kind: month arithmetic and refComBarras
 * throw on a bad month, parsers return nullopt, date formatters return an empty string, and anoMes
 * returns 0. Years are held to 1..9999 throughout, so a formatted year has four digits and the
 * parsers can read it back.
 */
#include "platform/rtl/Periods.h"

#include <QList>
#include <QStringView>

#include <stdexcept>
#include <string>

namespace zorv {

namespace {

constexpr int kMinYear = 1;
constexpr int kMaxYear = 9999;

// Called before yearOf and monthOf are used, since those split any integer without checking it.
void requireValid(int yyyymm)
{
    if (!isValidAnoMes(yyyymm))
        throw std::invalid_argument("Mês/ano inválido: " + std::to_string(yyyymm));
}

// Decimal digits written by hand, padded with zeros to `width`.
void appendPadded(QString &out, int value, int width)
{
    QString digits = QString::number(value); // QString::number never uses a locale
    // Pads but never cuts: 3 at width 2 becomes "03", while a longer number is written whole.
    if (digits.size() < width)
        out.append(QString(width - digits.size(), u'0'));
    out.append(digits);
}

// A run of ASCII digits of `minLen`..`maxLen` characters, or -1.
int readNumber(QStringView s, int minLen, int maxLen)
{
    // The length limit also keeps v from overflowing; callers ask for at most four digits.
    if (s.size() < minLen || s.size() > maxLen)
        return -1;
    int v = 0;
    for (QChar c : s) {
        // Signs, inner blanks and non-ASCII digits are refused, so -1 cannot be confused with a
        // value that was read.
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

// "a/b/yyyy" with a and b of one or two digits; the caller says which is the day.
std::optional<QDate> parseSlashed(const QString &text, bool dayFirst)
{
    const QStringView s = QStringView(text).trimmed();
    const auto parts = s.split(u'/');
    if (parts.size() != 3)
        return std::nullopt;
    const int a = readNumber(parts[0], 1, 2);
    const int b = readNumber(parts[1], 1, 2);
    const int year = readNumber(parts[2], 4, 4);
    // The year test covers both a failed read (-1) and the year 0000.
    if (a < 0 || b < 0 || year < kMinYear)
        return std::nullopt;
    // "05/03/2024" is 5 March when dayFirst is true and 3 May otherwise.
    const int day = dayFirst ? a : b;
    const int month = dayFirst ? b : a;
    // Checks the day against the real month, so 29/02 passes only in a leap year.
    if (!QDate::isValid(year, month, day))
        return std::nullopt;
    return QDate(year, month, day);
}

QString formatSlashed(const QDate &date, bool dayFirst)
{
    // A year beyond four digits would give text that parseSlashed refuses.
    if (!date.isValid() || date.year() < kMinYear || date.year() > kMaxYear)
        return QString();
    QString out;
    out.reserve(10);
    appendPadded(out, dayFirst ? date.day() : date.month(), 2);
    out.append(u'/');
    appendPadded(out, dayFirst ? date.month() : date.day(), 2);
    out.append(u'/');
    appendPadded(out, date.year(), 4);
    return out;
}

} // namespace

bool isValidAnoMes(int yyyymm)
{
    const int year = yyyymm / 100;
    const int month = yyyymm % 100;
    // 202413 splits into 2024 and 13 and fails on the month; 12 splits into year 0 and fails on
    // the year.
    return yyyymm > 0 && year >= kMinYear && year <= kMaxYear && month >= 1 && month <= 12;
}

int anoMes(const QDate &date)
{
    // The 0 returned here is itself refused by isValidAnoMes, so it can serve as "no month".
    if (!date.isValid() || date.year() < kMinYear || date.year() > kMaxYear)
        return 0;
    return date.year() * 100 + date.month();
}

int makeAnoMes(int year, int month)
{
    if (year < kMinYear || year > kMaxYear || month < 1 || month > 12)
        throw std::invalid_argument("Mês/ano inválido: " + std::to_string(month) + "/" + std::to_string(year));
    return year * 100 + month;
}

int yearOf(int yyyymm) { return yyyymm / 100; }
int monthOf(int yyyymm) { return yyyymm % 100; }

QDate firstDayOfMonth(int yyyymm)
{
    requireValid(yyyymm);
    return QDate(yearOf(yyyymm), monthOf(yyyymm), 1);
}

QDate lastDayOfMonth(int yyyymm)
{
    // firstDayOfMonth does the validation and throws for a bad month. 202402 gives 29 February, as
    // 2024 is a leap year.
    const QDate first = firstDayOfMonth(yyyymm);
    return QDate(first.year(), first.month(), first.daysInMonth());
}

int incMonth(int yyyymm, int n)
{
    requireValid(yyyymm);
    // Count months from January of year 0 in 64 bits, so a huge n cannot wrap.
    const long long index = static_cast<long long>(yearOf(yyyymm)) * 12 + (monthOf(yyyymm) - 1) + n;
    // 202411 plus 3: 2024 * 12 + 10 + 3 = 24301, which is year 2025 with remainder 1, so the
    // result is 202502.
    const long long year = index / 12; // index >= 0 whenever the result is in range
    // January of year 1 has index 12, so 101 minus one month gives 11 and is refused. Testing the
    // index rather than the year also catches negative values, which division rounds toward zero.
    if (index < static_cast<long long>(kMinYear) * 12 || year > kMaxYear)
        throw std::out_of_range("Mês/ano fora do intervalo: " + std::to_string(yyyymm) + " "
                                + (n < 0 ? "" : "+") + std::to_string(n) + " meses");
    return static_cast<int>(year * 100 + index % 12 + 1);
}

int monthsBetween(int a, int b)
{
    requireValid(a);
    requireValid(b);
    // Signed, and counts steps rather than months covered: from 202311 to 202402 is 12 + (2 - 11)
    // = 3, the reverse is -3, and equal months give 0.
    return (yearOf(b) - yearOf(a)) * 12 + (monthOf(b) - monthOf(a));
}

QString refComBarras(int yyyymm)
{
    // Throws instead of returning empty text, unlike the date formatters below.
    requireValid(yyyymm);
    QString out;
    out.reserve(7);
    appendPadded(out, monthOf(yyyymm), 2);
    out.append(u'/');
    appendPadded(out, yearOf(yyyymm), 4);
    return out;
}

std::optional<int> parseRefComBarras(const QString &text)
{
    const QStringView s = QStringView(text).trimmed();
    const auto parts = s.split(u'/');
    if (parts.size() != 2)
        return std::nullopt;
    // One digit is enough when reading, so "3/2024" gives 202403, though refComBarras writes
    // "03/2024".
    const int month = readNumber(parts[0], 1, 2);
    const int year = readNumber(parts[1], 4, 4);
    // A failed read is -1 and falls under the lower limits, so it needs no test of its own.
    if (month < 1 || month > 12 || year < kMinYear)
        return std::nullopt;
    return year * 100 + month;
}

QString formatDMY(const QDate &date) { return formatSlashed(date, true); }
QString formatMDY(const QDate &date) { return formatSlashed(date, false); }

std::optional<QDate> parseDMY(const QString &text) { return parseSlashed(text, true); }
std::optional<QDate> parseMDY(const QString &text) { return parseSlashed(text, false); }

QString toIsoDate(const QDate &date)
{
    // With four-digit years and padded parts, the texts sort in date order.
    if (!date.isValid() || date.year() < kMinYear || date.year() > kMaxYear)
        return QString();
    QString out;
    out.reserve(10);
    appendPadded(out, date.year(), 4);
    out.append(u'-');
    appendPadded(out, date.month(), 2);
    out.append(u'-');
    appendPadded(out, date.day(), 2);
    return out;
}

std::optional<QDate> fromIsoDate(const QString &text)
{
    QStringView s = QStringView(text).trimmed();
    // Accepts a timestamp by keeping its date part; what follows the separator is not examined.
    if (s.size() > 10 && (s[10] == u'T' || s[10] == u' '))
        s = s.left(10);
    // The length is tested first, so the fixed positions read next exist.
    if (s.size() != 10 || s[4] != u'-' || s[7] != u'-')
        return std::nullopt;
    const int year = readNumber(s.mid(0, 4), 4, 4);
    const int month = readNumber(s.mid(5, 2), 2, 2);
    const int day = readNumber(s.mid(8, 2), 2, 2);
    // Rejects failed reads before asking QDate whether the day exists, as in 2023-02-29.
    if (year < kMinYear || month < 0 || day < 0 || !QDate::isValid(year, month, day))
        return std::nullopt;
    return QDate(year, month, day);
}

} // namespace zorv
