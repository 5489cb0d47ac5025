/*
 * Does fixed-point money arithmetic on a 64-bit count of ten-thousandths. Sums and integer
 * products are checked for overflow in 64 bits; rates, quotients and roundings of amounts go
 * through a 128-bit intermediate, are rounded once and pass narrow, which throws when the result
 * does not fit. Doubles enter by their first 15 significant decimal digits, so 0.1 counts as one
 * tenth and not as its binary neighbour. Text has a Brazilian form with grouping and a plain point
 * form for the database, each with a throwing and a non-throwing parser.
 */
#include "platform/rtl/Currency.h"

#include <QList>
#include <QStringView>

#include <array>
#include <charconv>
#include <cmath>
#include <ostream>
#include <string>

namespace zorv {

namespace {

// Products of two 64-bit amounts fit in 128 bits, so rates and scalings are
// computed exactly and rounded once at the end.
using Int128 = __int128;

constexpr qint64 kMax64 = std::numeric_limits<qint64>::max();
constexpr qint64 kMin64 = std::numeric_limits<qint64>::min();

// 10^0 .. 10^38, all that fits in a signed 128-bit integer.
constexpr int kMaxPow10 = 38;
// Raising kMaxPow10 to 39 would overflow Int128, which a constant expression rejects at compile
// time.
constexpr std::array<Int128, kMaxPow10 + 1> makePow10()
{
    std::array<Int128, kMaxPow10 + 1> p{};
    p[0] = 1;
    for (int i = 1; i <= kMaxPow10; ++i)
        p[i] = p[i - 1] * 10;
    return p;
}
constexpr auto kPow10 = makePow10();

// Doubles that are exact powers of ten (10^22 is the last one).
constexpr std::array<double, 23> kPow10Double = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

enum class Rounding { HalfAwayFromZero, AwayFromZero, TowardZero };

Int128 abs128(Int128 v) { return v < 0 ? -v : v; }

// n / d rounded as told; d != 0.
Int128 divRounded(Int128 n, Int128 d, Rounding mode)
{
    // Division truncates toward zero and the remainder takes the sign of n. For -25 / 10 that is q
    // = -2 and r = -5, and half away from zero then moves q on to -3.
    const Int128 q = n / d;
    const Int128 r = n % d;
    if (r == 0 || mode == Rounding::TowardZero)
        return q;
    const Int128 ar = abs128(r);
    const Int128 ad = abs128(d);
    const bool up = mode == Rounding::AwayFromZero || ar >= ad - ar; // 2|r| >= |d| without overflow
    if (!up)
        return q;
    // The direction comes from the operands because q may be 0 and carry no sign: -7 / 10 has q =
    // 0 and must become -1.
    return ((n < 0) != (d < 0)) ? q - 1 : q + 1;
}

// n / 10^k rounded as told, for any k >= 0.
Int128 shiftRounded(Int128 n, int k, Rounding mode)
{
    if (k <= 0)
        return n;
    if (k > kMaxPow10) {
        // |n| < 1.7e38 is less than half of 10^39: only "away from zero" keeps a unit.
        if (n == 0 || mode != Rounding::AwayFromZero)
            return 0;
        return n < 0 ? -1 : 1;
    }
    return divRounded(n, kPow10[k], mode);
}

// On overflow *out holds a wrapped product, so the result must be tested before *out is used.
bool mulChecked(Int128 a, Int128 b, Int128 *out) { return !__builtin_mul_overflow(a, b, out); }

// A double read as the decimal number of its first 15 significant digits:
// value == mantissa * 10^exponent, with no trailing zeros in the mantissa.
struct DecimalReading {
    qint64 mantissa = 0;
    int exponent = 0;
};

DecimalReading readDouble(double v)
{
    // "-d.ddddddddddddddde+XXX": 15 significant digits, correctly rounded.
    char buf[40];
    // Precision 14 means one digit before the point and 14 after it. That drops the binary noise
    // of a value such as 0.1, which reads as 1.00000000000000e-01.
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    const char *p = buf;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    qint64 mantissa = 0;
    // The point is skipped and the digits gather into one integer below 10^15, well inside qint64.
    for (; p < res.ptr && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            mantissa = mantissa * 10 + (*p - '0');
    }
    // The exponent ends at res.ptr: to_chars writes no terminating zero.
    int exponent = 0;
    if (p < res.ptr && *p == 'e') {
        ++p;
        const bool negativeExponent = p < res.ptr && *p == '-';
        if (p < res.ptr && (*p == '-' || *p == '+'))
            ++p;
        for (; p < res.ptr; ++p)
            exponent = exponent * 10 + (*p - '0');
        if (negativeExponent)
            exponent = -exponent;
    }
    DecimalReading r;
    // Zero must leave here, since the loop that strips trailing zeros would never end on it.
    if (mantissa == 0)
        return r;
    // The digits were gathered as if the point stood after the last one, so the exponent drops by
    // 14. For 12.5 the digits 125000000000000 have exponent 1, then -13; stripping twelve zeros
    // leaves 125 and -1.
    exponent -= 14;
    while (mantissa % 10 == 0) {
        mantissa /= 10;
        ++exponent;
    }
    r.mantissa = negative ? -mantissa : mantissa;
    r.exponent = exponent;
    return r;
}

void requireFinite(double v)
{
    // readDouble needs a finite value: to_chars writes NaN and infinity as words without digits,
    // which would pass for zero.
    if (!std::isfinite(v))
        throw std::invalid_argument("Valor não numérico ou infinito em cálculo monetário");
}

void requireCurrencyDecimals(int decimals)
{
    if (decimals < 0 || decimals > Currency::Decimals)
        throw std::out_of_range("Número de casas decimais inválido para valor monetário: "
                                + std::to_string(decimals));
}

[[noreturn]] void throwDivisionByZero()
{
    throw std::domain_error("Divisão por zero em cálculo monetário");
}

qint64 narrow(Int128 v, const char *operation)
{
    // The check comes before the cast, which alone would drop the high bits and give a plausible
    // but wrong amount.
    if (v > kMax64 || v < kMin64)
        throw std::overflow_error(std::string("Estouro de capacidade em valor monetário (") + operation + ")");
    return static_cast<qint64>(v);
}

// raw (ten-thousandths) rounded as told to `decimals` places, as a count of
// 10^-decimals.
Int128 scaledTo(qint64 raw, int decimals, Rounding mode)
{
    // For raw 123450 (12.3450) at two places the shift is 2: 1234.50 rounds half away from zero to
    // 1235, meaning 12.35.
    return shiftRounded(raw, Currency::Decimals - decimals, mode);
}

Currency roundedCurrency(Currency value, int decimals, Rounding mode)
{
    requireCurrencyDecimals(decimals);
    const Int128 q = scaledTo(value.raw(), decimals, mode);
    // Multiplying back restores ten-thousandths, so 1235 at two places becomes 123500. Rounding
    // away from zero near the limits can leave the 64-bit range, hence narrow.
    return Currency::fromRaw(narrow(q * kPow10[Currency::Decimals - decimals], "arredondamento"));
}

// Fixed-point text of a count of 10^-decimals, written by hand so that no
// locale takes part. A zero shows without a sign.
QString fixedText(Int128 scaled, int decimals, QChar point, QChar groupSeparator)
{
    const bool negative = scaled < 0;
    const Int128 magnitude = abs128(scaled);
    Int128 intPart = magnitude / kPow10[decimals];
    Int128 fracPart = magnitude % kPow10[decimals];

    // Digits of the integer part, least significant first.
    QString rev;
    int count = 0;
    // The body runs at least once, so an integer part of zero still writes its digit: 0.50, not
    // .50.
    do {
        // Tested before each digit, so a separator appears only when another digit follows. 1234
        // builds "432.1", which is then written out backwards as "1.234". A null separator turns
        // grouping off.
        if (!groupSeparator.isNull() && count > 0 && count % 3 == 0)
            rev.append(groupSeparator);
        rev.append(QChar(u'0' + int(intPart % 10)));
        intPart /= 10;
        ++count;
    } while (intPart > 0);

    QString out;
    out.reserve(rev.size() + decimals + 2);
    if (negative)
        out.append(u'-');
    for (auto it = rev.crbegin(); it != rev.crend(); ++it)
        out.append(*it);
    if (decimals > 0) {
        out.append(point);
        // Filled from the right over zeros, so leading zeros survive: 5 at two places gives "05".
        QString frac(decimals, u'0');
        for (int i = decimals - 1; i >= 0; --i) {
            frac[i] = QChar(u'0' + int(fracPart % 10));
            fracPart /= 10;
        }
        out.append(frac);
    }
    return out;
}

enum class ParseStatus { Ok, Invalid, OutOfRange };

// QChar::isDigit would also accept digits of other scripts, which subtracting u'0' does not turn
// into their values.
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// An empty view passes; readMagnitude makes its own checks for emptiness, which lets it accept a
// missing fraction or a bare ",50".
bool allDigits(QStringView s)
{
    for (QChar c : s)
        if (!isAsciiDigit(c))
            return false;
    return true;
}

// Digit groups of a Brazilian integer part: "1", "1234", "1.234", "12.345.678".
bool validGrouping(QStringView intPart)
{
    if (!intPart.contains(u'.'))
        return allDigits(intPart);
    const auto groups = intPart.split(u'.');
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const QStringView g = groups[i];
        if (!allDigits(g))
            return false;
        // The first group has one to three digits and the others exactly three, so "1.23" is
        // refused rather than taken for 123.
        if (i == 0 ? (g.isEmpty() || g.size() > 3) : g.size() != 3)
            return false;
    }
    return true;
}

// Reads an unsigned number "iii<point>ffff" into ten-thousandths, rounding
// places beyond the fourth half away from zero. Either side of the point may
// be missing, not both; a point must have digits after it.
ParseStatus readMagnitude(QStringView s, QChar point, bool grouped, bool allowBareFraction, Int128 *out)
{
    const qsizetype at = s.indexOf(point);
    const QStringView intPart = at < 0 ? s : s.left(at);
    const QStringView fracPart = at < 0 ? QStringView() : s.mid(at + 1);
    if (at >= 0 && fracPart.isEmpty())
        return ParseStatus::Invalid;
    if (intPart.isEmpty() && (at < 0 || !allowBareFraction))
        return ParseStatus::Invalid;
    if (grouped ? !validGrouping(intPart) : !allDigits(intPart))
        return ParseStatus::Invalid;
    if (!allDigits(fracPart))
        return ParseStatus::Invalid;

    Int128 units = 0;
    for (QChar c : intPart) {
        if (c == u'.')
            continue;
        units = units * 10 + (c.unicode() - u'0');
        if (units > kMax64) // well beyond any amount; stop before 128 bits overflow
            return ParseStatus::OutOfRange;
    }
    Int128 frac = 0;
    // Missing places count as zeros, so a fraction of "5" gives 5000.
    for (int i = 0; i < Currency::Decimals; ++i)
        frac = frac * 10 + (i < fracPart.size() ? fracPart[i].unicode() - u'0' : 0);
    // The fifth digit alone decides: "0,00005" gives 1 and "0,00004999" gives 0. A carry needs no
    // special case, since "0,99995" makes frac 10000, which adds one whole unit.
    if (fracPart.size() > Currency::Decimals && fracPart[Currency::Decimals] >= u'5')
        ++frac;
    *out = units * Currency::Scale + frac;
    return ParseStatus::Ok;
}

ParseStatus finish(Int128 magnitude, bool negative, qint64 *raw)
{
    // The sign is applied before the range check because the negative side of qint64 reaches one
    // further than the positive.
    const Int128 v = negative ? -magnitude : magnitude;
    if (v > kMax64 || v < kMin64)
        return ParseStatus::OutOfRange;
    *raw = static_cast<qint64>(v);
    return ParseStatus::Ok;
}

void skipBlanks(QStringView s, qsizetype *pos)
{
    while (*pos < s.size() && s[*pos].isSpace())
        ++*pos;
}

ParseStatus parseBrazilian(const QString &text, qint64 *raw)
{
    QStringView s = QStringView(text).trimmed();
    bool negative = false;
    bool parenthesised = false;
    // Parentheses mark a negative amount, as in "(1.234,56)". A sign inside them is not consumed
    // below, so it makes the text invalid.
    if (s.size() >= 2 && s.front() == u'(' && s.back() == u')') {
        parenthesised = true;
        negative = true;
        s = s.mid(1, s.size() - 2).trimmed();
    }

    // An optional sign and an optional "R$", in either order.
    qsizetype pos = 0;
    bool signSeen = false;
    bool symbolSeen = false;
    // Two rounds cover both "-R$ 5" and "R$ -5". The flags let each mark be taken once, so "--5"
    // leaves a minus that readMagnitude refuses.
    for (int round = 0; round < 2; ++round) {
        skipBlanks(s, &pos);
        if (!signSeen && !parenthesised && pos < s.size() && (s[pos] == u'-' || s[pos] == u'+')) {
            negative = s[pos] == u'-';
            signSeen = true;
            ++pos;
        } else if (!symbolSeen && s.mid(pos).startsWith(u"R$", Qt::CaseInsensitive)) {
            symbolSeen = true;
            pos += 2;
        }
    }
    skipBlanks(s, &pos);

    Int128 magnitude = 0;
    const ParseStatus st = readMagnitude(s.mid(pos), u',', true, true, &magnitude);
    if (st != ParseStatus::Ok)
        return st;
    return finish(magnitude, negative, raw);
}

// Stricter than parseBrazilian: it takes no grouping, no currency symbol and no bare fraction such
// as ".5". The same "1.234" is 1234 there, but one unit and 234 thousandths here.
ParseStatus parseMachine(const QString &text, qint64 *raw)
{
    QStringView s = QStringView(text).trimmed();
    bool negative = false;
    if (!s.isEmpty() && (s.front() == u'-' || s.front() == u'+')) {
        negative = s.front() == u'-';
        s = s.mid(1);
    }
    Int128 magnitude = 0;
    const ParseStatus st = readMagnitude(s, u'.', false, false, &magnitude);
    if (st != ParseStatus::Ok)
        return st;
    return finish(magnitude, negative, raw);
}

[[noreturn]] void throwParseError(ParseStatus st, const QString &text)
{
    // Both failures throw std::invalid_argument; only the text tells a malformed amount from one
    // out of range.
    const QString msg = st == ParseStatus::OutOfRange
                            ? QStringLiteral("Valor fora do intervalo permitido: \"%1\"").arg(text)
                            : QStringLiteral("Valor inválido: \"%1\"").arg(text);
    throw std::invalid_argument(msg.toStdString());
}

// A double rounded on its decimal reading to 0..15 places.
double roundDouble(double value, int decimals, Rounding mode)
{
    if (decimals < 0 || decimals > 15)
        throw std::out_of_range("Número de casas decimais inválido: " + std::to_string(decimals));
    // NaN and infinity come back unchanged here, whereas the Currency operations that take a
    // double throw on them.
    if (!std::isfinite(value))
        return value;
    const DecimalReading r = readDouble(value);
    if (r.mantissa == 0)
        return 0.0;
    if (r.exponent >= 0)
        return value; // a whole number: nothing after the point to round
    const int keep = -r.exponent;
    if (keep <= decimals) {
        // Already within the places asked for; give back the clean decimal.
        // Both operands are exact doubles, so the division is correctly rounded.
        return double(r.mantissa) / kPow10Double[keep];
    }
    // 1.005 reads as 1005 with exponent -3. At two places one digit is shifted off, and 100.5
    // rounds half away from zero to 101, giving 1.01, although the binary value lies slightly
    // below 1.005.
    const Int128 q = shiftRounded(r.mantissa, keep - decimals, mode);
    return double(static_cast<qint64>(q)) / kPow10Double[decimals];
}

Rounding toRounding(TTipoArredonda tipo)
{
    // taAcima moves away from zero, not up the number line: -1.231 becomes -1.24 at two places.
    // Any other value truncates.
    return tipo == taAcima ? Rounding::AwayFromZero : Rounding::TowardZero;
}

} // namespace

// --- Currency ---------------------------------------------------------------

void Currency::throwOverflow(const char *operation)
{
    throw std::overflow_error(std::string("Estouro de capacidade em valor monetário (") + operation + ")");
}

Currency Currency::fromCents(qint64 cents)
{
    // 150 cents become 15000 ten-thousandths. The builtin reports overflow, which in plain signed
    // arithmetic would be undefined.
    qint64 raw = 0;
    if (__builtin_mul_overflow(cents, Scale / 100, &raw))
        throwOverflow("conversão de centavos");
    return fromRaw(raw);
}

Currency Currency::fromDouble(double value)
{
    requireFinite(value);
    const DecimalReading r = readDouble(value);
    // 12.5 reads as 125 and -1, so the shift is 3 and raw is 125000. 0.00005 reads as 5 and -5, so
    // the shift is -1 and 5 / 10 rounds to 1.
    const int shift = r.exponent + Decimals; // mantissa * 10^shift ten-thousandths
    Int128 raw = 0;
    if (shift >= 0) {
        if (shift > kMaxPow10 || !mulChecked(r.mantissa, kPow10[shift], &raw))
            throwOverflow("conversão de double");
    } else {
        raw = shiftRounded(r.mantissa, -shift, Rounding::HalfAwayFromZero);
    }
    return fromRaw(narrow(raw, "conversão de double"));
}

Currency Currency::abs() const
{
    // The lowest qint64 has no positive counterpart, so negating it would overflow. The unary
    // minus has the same guard.
    if (m_raw == kMin64)
        throwOverflow("valor absoluto");
    return fromRaw(m_raw < 0 ? -m_raw : m_raw);
}

Currency Currency::rounded(int decimals) const
{
    return roundedCurrency(*this, decimals, Rounding::HalfAwayFromZero);
}

Currency Currency::operator-() const
{
    if (m_raw == kMin64)
        throwOverflow("negação");
    return fromRaw(-m_raw);
}

Currency &Currency::operator+=(Currency other)
{
    // The sum goes to a local first, so the amount keeps its old value when throwOverflow throws.
    qint64 sum = 0;
    if (__builtin_add_overflow(m_raw, other.m_raw, &sum))
        throwOverflow("soma");
    m_raw = sum;
    return *this;
}

Currency &Currency::operator-=(Currency other)
{
    qint64 difference = 0;
    if (__builtin_sub_overflow(m_raw, other.m_raw, &difference))
        throwOverflow("subtração");
    m_raw = difference;
    return *this;
}

Currency Currency::mulInt(qint64 n) const
{
    qint64 raw = 0;
    if (__builtin_mul_overflow(m_raw, n, &raw))
        throwOverflow("multiplicação");
    return fromRaw(raw);
}

Currency Currency::mulRate(double rate) const
{
    requireFinite(rate);
    const DecimalReading r = readDouble(rate);
    // |raw| < 2^63 and |mantissa| < 10^15 < 2^50: the product fits.
    const Int128 product = Int128(m_raw) * r.mantissa;
    Int128 result = 0;
    if (r.exponent >= 0) {
        // A zero product skips the scaling, so zero times a huge rate stays zero instead of being
        // reported as overflow.
        if (product != 0 && (r.exponent > kMaxPow10 || !mulChecked(product, kPow10[r.exponent], &result)))
            throwOverflow("multiplicação");
    } else {
        // For 10.00 at 0.015 the product is 100000 * 15 = 1500000 with exponent -3, which gives
        // 1500, or 0.15.
        result = shiftRounded(product, -r.exponent, Rounding::HalfAwayFromZero);
    }
    return fromRaw(narrow(result, "multiplicação"));
}

Currency Currency::mulRate(Currency rate) const
{
    // Both factors carry the scale, so it is divided out once: 2.50 * 0.10 is 25000 * 1000 / 10000
    // = 2500, or 0.25.
    const Int128 product = Int128(m_raw) * rate.m_raw;
    return fromRaw(narrow(divRounded(product, Scale, Rounding::HalfAwayFromZero), "multiplicação"));
}

Currency Currency::divInt(qint64 n) const
{
    if (n == 0)
        throwDivisionByZero();
    // The lowest amount divided by -1 is 2^63, which exists in 128 bits and is then refused by
    // narrow; in 64 bits that division would be undefined.
    return fromRaw(narrow(divRounded(m_raw, n, Rounding::HalfAwayFromZero), "divisão"));
}

Currency Currency::divRate(double rate) const
{
    requireFinite(rate);
    const DecimalReading r = readDouble(rate);
    if (r.mantissa == 0)
        throwDivisionByZero();
    // Zero leaves before the range tests below, where a tiny divisor such as 1e-39 would otherwise
    // be reported as overflow.
    if (m_raw == 0)
        return Currency();
    Int128 numerator = m_raw;
    Int128 denominator = r.mantissa;
    // The power of ten goes to whichever side keeps it whole: 10.00 / 0.4 is 100000 * 10 / 4 =
    // 250000, or 25.00.
    if (r.exponent < 0) {
        // A quotient whose numerator passes 128 bits is far beyond 64 bits.
        if (-r.exponent > kMaxPow10 || !mulChecked(numerator, kPow10[-r.exponent], &numerator))
            throwOverflow("divisão");
    } else if (r.exponent > 0) {
        // A divisor past 10^38 leaves less than half a unit.
        if (r.exponent > kMaxPow10 || !mulChecked(denominator, kPow10[r.exponent], &denominator))
            return Currency();
    }
    return fromRaw(narrow(divRounded(numerator, denominator, Rounding::HalfAwayFromZero), "divisão"));
}

Currency Currency::divRate(Currency rate) const
{
    if (rate.isZero())
        throwDivisionByZero();
    // Dividing two scaled counts cancels the scale, so the dividend is multiplied by it first:
    // 1.00 / 3.00 is 10000 * 10000 / 30000, rounded to 3333.
    return fromRaw(narrow(divRounded(Int128(m_raw) * Scale, rate.m_raw, Rounding::HalfAwayFromZero), "divisão"));
}

QString Currency::format(int decimals) const
{
    requireCurrencyDecimals(decimals);
    // Rounds only the text, not the amount: 1234.5 at two places shows as "1.234,50".
    return fixedText(scaledTo(m_raw, decimals, Rounding::HalfAwayFromZero), decimals, u',', u'.');
}

// parseDb reads this form back, but with fewer than four places the digits rounded away are gone.
QString Currency::toDbString(int decimals) const
{
    requireCurrencyDecimals(decimals);
    return fixedText(scaledTo(m_raw, decimals, Rounding::HalfAwayFromZero), decimals, u'.', QChar());
}

// Malformed and out-of-range text both give nullopt; parse reads by the same rules and tells them
// apart in its message.
std::optional<Currency> Currency::tryParse(const QString &text)
{
    qint64 raw = 0;
    if (parseBrazilian(text, &raw) != ParseStatus::Ok)
        return std::nullopt;
    return fromRaw(raw);
}

Currency Currency::parse(const QString &text)
{
    qint64 raw = 0;
    const ParseStatus st = parseBrazilian(text, &raw);
    if (st != ParseStatus::Ok)
        throwParseError(st, text);
    return fromRaw(raw);
}

std::optional<Currency> Currency::tryParseDb(const QString &text)
{
    qint64 raw = 0;
    if (parseMachine(text, &raw) != ParseStatus::Ok)
        return std::nullopt;
    return fromRaw(raw);
}

Currency Currency::parseDb(const QString &text)
{
    qint64 raw = 0;
    const ParseStatus st = parseMachine(text, &raw);
    if (st != ParseStatus::Ok)
        throwParseError(st, text);
    return fromRaw(raw);
}

std::ostream &operator<<(std::ostream &out, Currency value)
{
    // Goes through the plain point form, so the stream's locale and precision do not change the
    // figures.
    return out << value.toDbString().toStdString();
}

// --- TNumeric_QZM -----------------------------------------------------------

Currency TNumeric_QZM::GetArredonda(Currency value, int decimals)
{
    return roundedCurrency(value, decimals, Rounding::HalfAwayFromZero);
}

double TNumeric_QZM::GetArredonda(double value, int decimals)
{
    return roundDouble(value, decimals, Rounding::HalfAwayFromZero);
}

Currency TNumeric_QZM::GetArredondaAcimaAbaixo(Currency value, int decimals, TTipoArredonda tipo)
{
    return roundedCurrency(value, decimals, toRounding(tipo));
}

double TNumeric_QZM::GetArredondaAcimaAbaixo(double value, int decimals, TTipoArredonda tipo)
{
    return roundDouble(value, decimals, toRounding(tipo));
}

QString TNumeric_QZM::GetValorToStrBD(Currency value)
{
    return value.toDbString(2);
}

QString TNumeric_QZM::GetValorToStr(Currency value)
{
    // The rounded amount is tested, so 0.004 also gives an empty text, while 0.005 rounds to 0.01
    // and is shown.
    if (value.rounded(2).isZero())
        return QString();
    return value.toString();
}

bool isCurrency(const QVariant &v)
{
    static const QMetaType tipo = QMetaType::fromType<Currency>();
    // The match is on the exact type, so a variant holding a plain number is not a currency.
    return v.metaType() == tipo;
}

Currency moedaDaColuna(const QVariant &v)
{
    // A variant of another type is taken as a raw count of ten-thousandths, not as whole units:
    // 15000 means 1.50. One that cannot convert to an integer gives zero.
    return isCurrency(v) ? v.value<Currency>() : Currency::fromRaw(v.toLongLong());
}

QString letraDC(Currency debitoMenosCredito)
{
    // The sign alone decides: 0.01 gives "D" and -0.01 gives "C". A zero balance belongs to
    // neither side and gives an empty text.
    if (debitoMenosCredito.isPositive())
        return QStringLiteral("D");
    if (debitoMenosCredito.isNegative())
        return QStringLiteral("C");
    return QString();
}

} // namespace zorv
