/*
 * Turns report values into Brazilian text, and date text back into dates. Numbers pass through one
 * pipeline: roundedMachineText rounds a value to unsigned digits with a point and reports the sign
 * apart, brFromMachine or applySection lays the digits out with commas and points, and the sign
 * goes on last. formatReportValue picks the route from the format's kind or, for Auto, from the
 * type of the value. formatFloatPattern and formatDateTimePattern read their patterns one
 * character at a time. Nothing is kept between calls, so the order of calls does not matter.
 */
#include "platform/report/ReportFormat.h"

#include <QLocale>
#include <QStringList>
#include <QTime>

#include <algorithm>
#include <cmath>

namespace zorv {

namespace {

// "1234567" -> "1.234.567"
QString groupDigits(const QString &digits)
{
    if (digits.size() <= 3)
        return digits;
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    // Length of the short first group: 7 digits give 1, so points go before indexes 1 and 4. With
    // 6 digits it is 0, and the test i > 0 below keeps a point from opening the text.
    const int lead = int(digits.size() % 3);
    for (int i = 0; i < digits.size(); ++i) {
        if (i > 0 && (i - lead) % 3 == 0)
            out.append(u'.');
        out.append(digits.at(i));
    }
    return out;
}

// Expects text without a sign, since it only adds one: "12,50" becomes "(12,50)", "12,50-" or
// "-12,50". The Minus case leaves the switch to reach the last return.
QString applySign(const QString &text, bool negative, NegativeStyle style)
{
    if (!negative)
        return text;
    switch (style) {
    case NegativeStyle::Parentheses: return u'(' + text + u')';
    case NegativeStyle::TrailingMinus: return text + u'-';
    case NegativeStyle::Minus: break;
    }
    return u'-' + text;
}

// "1234.5600" (machine form of a non-negative value) -> int and fraction digits.
void splitMachine(const QString &machine, QString *intPart, QString *fracPart)
{
    // Without a point the whole text is the integer part and the fraction is empty, which callers
    // take as "write no comma".
    const qsizetype dot = machine.indexOf(u'.');
    *intPart = dot < 0 ? machine : machine.left(dot);
    *fracPart = dot < 0 ? QString() : machine.mid(dot + 1);
}

// The machine text of |value| rounded to `decimals` places, and its sign
// after rounding. False when the value is not a number.
bool roundedMachineText(const QVariant &value, int decimals, QString *text, bool *negative)
{
    // Currency stays out of double arithmetic. The sign is read from the rounded amount, not from
    // the original, so it agrees with the digits printed.
    if (isCurrency(value)) {
        const Currency c = value.value<Currency>();
        if (decimals <= Currency::Decimals) {
            const Currency r = c.rounded(decimals);
            *negative = r.isNegative();
            *text = (r.isNegative() ? -r : r).toDbString(decimals);
            // With no decimals the text must be bare digits, because groupDigits counts each
            // character as a digit.
            if (decimals == 0)
                text->remove(u'.');
            return true;
        }
        // more places than a Currency keeps: print its exact digits padded
        *negative = c.isNegative();
        *text = (c.isNegative() ? -c : c).toDbString(Currency::Decimals) + QString(decimals - Currency::Decimals, u'0');
        return true;
    }
    bool ok = false;
    double d = 0;
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: d = value.toDouble(&ok); break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Long: d = double(value.toLongLong(&ok)); break;
    // Text that reads as an amount is handled as a Currency; the nested call takes the branch at
    // the top, so it goes one level deep. Other text returns false with the outputs untouched, and
    // the caller has to supply its own fallback.
    case QMetaType::QString: {
        if (const auto c = Currency::tryParse(value.toString()))
            return roundedMachineText(QVariant::fromValue(*c), decimals, text, negative);
        return false;
    }
    default: return false;
    }
    if (!ok || !std::isfinite(d))
        return false;
    // Rounding comes before printing, because 'f' output rounds the stored binary value: 2.675 is
    // held slightly below that figure and would print as 2.67. The same clamp in both calls keeps
    // the rounding and the printed places equal.
    const double r = TNumeric_QZM::GetArredonda(d, std::clamp(decimals, 0, 15));
    *negative = r < 0;
    *text = QString::number(std::fabs(r), 'f', std::clamp(decimals, 0, 15));
    if (*negative) {
        // a value that rounds to zero shows without a sign
        bool allZero = true;
        for (QChar ch : *text)
            if (ch.isDigit() && ch != u'0')
                allZero = false;
        if (allZero)
            *negative = false;
    }
    return true;
}

// Points go into the integer digits only: "1234.50" becomes "1.234,50", or "1234,50" when
// thousands is false. The input must be unsigned, as a minus would be counted as a digit when
// grouping.
QString brFromMachine(const QString &machine, bool thousands)
{
    QString intPart, fracPart;
    splitMachine(machine, &intPart, &fracPart);
    QString out = thousands ? groupDigits(intPart) : intPart;
    if (!fracPart.isEmpty())
        out += u',' + fracPart;
    return out;
}

// Indexed by month - 1. The names are read with fromUtf8 before being cut to three letters, so an
// accented letter counts as one character.
const char *const kMonthNames[] = {"janeiro", "fevereiro", "março", "abril", "maio", "junho",
                                   "julho", "agosto", "setembro", "outubro", "novembro", "dezembro"};
// Starts on Monday because QDate::dayOfWeek() runs from 1 (Monday) to 7 (Sunday).
const char *const kDayNames[] = {"segunda-feira", "terça-feira", "quarta-feira", "quinta-feira",
                                 "sexta-feira", "sábado", "domingo"};

} // namespace

QString formatAmountBr(Currency value, int decimals, bool thousands, NegativeStyle negative)
{
    QString machine;
    bool neg = false;
    // The result can be ignored: a Currency takes the first branch of roundedMachineText, which
    // succeeds on both its paths.
    roundedMachineText(QVariant::fromValue(value), std::clamp(decimals, 0, Currency::Decimals), &machine, &neg);
    return applySign(brFromMachine(machine, thousands), neg, negative);
}

QString formatNumberBr(double value, int decimals, bool thousands, NegativeStyle negative)
{
    // NaN and infinity leave here because roundedMachineText refuses them and would leave the
    // digits empty.
    if (!std::isfinite(value))
        return QString::number(value);
    QString machine;
    bool neg = false;
    roundedMachineText(QVariant(value), decimals, &machine, &neg);
    return applySign(brFromMachine(machine, thousands), neg, negative);
}

// Judges by stored type, so the text "12" is not numeric here; formatFloatPattern tests such text
// separately.
bool isNumericValue(const QVariant &value)
{
    if (isCurrency(value))
        return true;
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Long: return true;
    default: return false;
    }
}

// Compares the exact value, not the rounded one: 0.001 is not zero, so with blankWhenZero and two
// decimals it still prints "0,00".
bool isZeroValue(const QVariant &value)
{
    if (isCurrency(value))
        return value.value<Currency>().isZero();
    if (!isNumericValue(value))
        return false;
    return value.toDouble() == 0.0;
}

QString formatReportValue(const QVariant &value, const ReportFormat &format, NegativeStyle negative)
{
    if (!value.isValid() || value.isNull())
        return QString();
    // The format's own negative style wins over the report's. Null has already left as "", and a
    // zero to be blanked leaves next, before the kind is looked at.
    const NegativeStyle neg = format.negative.value_or(negative);
    if (format.blankWhenZero && isZeroValue(value))
        return QString();

    switch (format.kind) {
    case ReportFormat::Text:
        // Plain text of an amount ignores the grouping and sign settings: -1234.5 gives
        // "-1234,50".
        if (isCurrency(value))
            return formatAmountBr(value.value<Currency>(), 2, false, NegativeStyle::Minus);
        return value.toString();
    case ReportFormat::Number: {
        QString machine;
        bool isNeg = false;
        // A value that cannot be read as a number, such as a word in a text field, prints
        // unchanged.
        if (roundedMachineText(value, format.decimals, &machine, &isNeg))
            return applySign(brFromMachine(machine, format.thousands), isNeg, neg);
        return value.toString();
    }
    case ReportFormat::Date:
    case ReportFormat::DateTime: {
        QDateTime dt;
        if (value.metaType().id() == QMetaType::QDate)
            dt = value.toDate().startOfDay();
        else if (value.metaType().id() == QMetaType::QDateTime)
            dt = value.toDateTime();
        else if (value.metaType().id() == QMetaType::QString) {
            // A text field may hold a date; when it does not parse, the original text is shown
            // rather than a blank.
            const QDate d = parseDateBr(value.toString());
            if (!d.isValid())
                return value.toString();
            dt = d.startOfDay();
        } else
            return value.toString();
        // A pattern is read by formatDateTimePattern, where letter case does not matter. The
        // defaults below use Qt's own notation, where MM is the month and mm the minutes, so the
        // two kinds of pattern are not interchangeable.
        if (!format.pattern.isEmpty())
            return formatDateTimePattern(format.pattern, dt);
        return format.kind == ReportFormat::Date ? dt.date().toString(QStringLiteral("dd/MM/yyyy"))
                                                 : dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    // Auto goes on to the code below, which decides by the type of the value.
    case ReportFormat::Auto: break;
    }

    if (isCurrency(value))
        return formatAmountBr(value.value<Currency>(), std::clamp(format.decimals, 0, Currency::Decimals),
                              format.thousands, neg);
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        // Prints the fewest digits that read back as the same double, without an exponent, so 0.1
        // shows as "0,1"; the format's decimals and grouping play no part. The minus is cut off so
        // that applySign can write it in the chosen style.
        QString s = QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
        const bool isNeg = s.startsWith(u'-');
        if (isNeg)
            s.remove(0, 1);
        s.replace(u'.', u',');
        return applySign(s, isNeg, neg);
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Long: return value.toString();
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case QMetaType::QTime: return value.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
    case QMetaType::QByteArray: return QStringLiteral("(BLOB)");
    default: return value.toString();
    }
}

// --- FormatFloat ---------------------------------------------------------------

namespace {

// One section of a pattern, parsed. "#,##0.0#" gives minInt 1, minDec 1, maxDec 2 and grouping on.
struct FloatSection {
    QString prefix, suffix;
    int minInt = 0;
    int minDec = 0;
    int maxDec = 0;
    bool grouping = false;
};

// Cuts at semicolons outside quotes. The quotes stay in the pieces because parseSection still
// needs them to tell literals from placeholders. An empty pattern gives one empty section, and
// "0.00;;-" keeps its empty middle one.
QStringList splitSections(const QString &pattern)
{
    QStringList out;
    QString cur;
    // A null character means "outside quotes"; otherwise it holds the mark that must close the
    // quote, so the other kind of mark inside is plain text.
    QChar quote;
    for (QChar ch : pattern) {
        if (!quote.isNull()) {
            cur.append(ch);
            if (ch == quote)
                quote = QChar();
            continue;
        }
        if (ch == u'\'' || ch == u'"')
            quote = ch;
        if (ch == u';') {
            out.append(cur);
            cur.clear();
            continue;
        }
        cur.append(ch);
    }
    out.append(cur);
    return out;
}

FloatSection parseSection(const QString &section)
{
    FloatSection s;
    bool seenPlaceholder = false;
    bool afterPoint = false;
    QChar quote;
    for (QChar ch : section) {
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
            else
                (seenPlaceholder ? s.suffix : s.prefix).append(ch);
            continue;
        }
        if (ch == u'\'' || ch == u'"') {
            quote = ch;
            continue;
        }
        if (ch == u'0' || ch == u'#') {
            if (!s.suffix.isEmpty()) {   // a literal between placeholders: keep it in place
                s.prefix += s.suffix;
                s.suffix.clear();
            }
            seenPlaceholder = true;
            if (afterPoint) {
                ++s.maxDec;
                // A '0' also makes the places before it obligatory: "0.#0" gives minDec 2.
                if (ch == u'0')
                    s.minDec = s.maxDec;
            } else if (ch == u'0') {
                ++s.minInt;
            }
            continue;
        }
        if (ch == u'.' && !afterPoint) {
            // The point counts as a placeholder, so literals after it go to the suffix. A second
            // point is an ordinary literal.
            afterPoint = true;
            seenPlaceholder = true;
            continue;
        }
        if (ch == u',' && !afterPoint) {
            s.grouping = true;
            continue;
        }
        (seenPlaceholder ? s.suffix : s.prefix).append(ch);
    }
    return s;
}

// Expects digits already rounded to the section's maxDec; it only trims and pads. "1234.50" under
// "#,##0.0#" gives "1.234,5".
QString applySection(const FloatSection &s, const QString &machine)
{
    QString intPart, fracPart;
    splitMachine(machine, &intPart, &fracPart);
    while (fracPart.size() > s.minDec && fracPart.endsWith(u'0'))
        fracPart.chop(1);
    qsizetype zeros = 0;
    while (zeros < intPart.size() && intPart.at(zeros) == u'0')
        ++zeros;
    // Leading zeros go first and are then refilled up to minInt: 0.5 shows as ",50" under "#.00"
    // and as "0,50" under "0.00". Grouping follows the padding, so padded zeros are grouped too.
    intPart.remove(0, zeros);
    while (intPart.size() < s.minInt)
        intPart.prepend(u'0');
    QString out = s.grouping ? groupDigits(intPart) : intPart;
    if (!fracPart.isEmpty())
        out += u',' + fracPart;
    return s.prefix + out + s.suffix;
}

} // namespace

QString formatFloatPattern(const QString &pattern, const QVariant &value)
{
    if (!isNumericValue(value) && !(value.metaType().id() == QMetaType::QString && Currency::tryParse(value.toString())))
        return value.toString();
    const QStringList sections = splitSections(pattern);
    FloatSection s = parseSection(sections.value(0));
    QString machine;
    bool negative = false;
    if (!roundedMachineText(value, s.maxDec, &machine, &negative))
        return value.toString();
    // Zero is judged after rounding to the first section's places: 0.004 under "0.00;;-" counts as
    // zero and prints "-".
    bool zero = true;
    for (QChar ch : machine)
        if (ch.isDigit() && ch != u'0')
            zero = false;
    if (zero && sections.size() >= 3 && !sections.at(2).isEmpty()) {
        s = parseSection(sections.at(2));
        // Rounded again from the original value, since this section may have a different number of
        // places.
        roundedMachineText(value, s.maxDec, &machine, &negative);
        return applySection(s, machine);
    }
    // The negative section gets digits without a sign and must show it itself: -1234.5 under
    // "0.00;(0.00)" gives "(1234,50)". An empty section falls through to the first one with a
    // minus in front.
    if (negative && sections.size() >= 2 && !sections.at(1).isEmpty()) {
        s = parseSection(sections.at(1));
        roundedMachineText(value, s.maxDec, &machine, &negative);
        return applySection(s, machine);
    }
    return (negative ? QStringLiteral("-") : QString()) + applySection(s, machine);
}

// --- FormatDateTime ------------------------------------------------------------

QString formatDateTimePattern(const QString &pattern, const QDateTime &value)
{
    if (!value.isValid())
        return QString();
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    // Tells minutes from months: mm is minutes in "hh:mm" and the month in "dd/mm".
    bool lastWasHour = false;
    int i = 0;
    const int n = int(pattern.size());
    // Measures a run of one letter in either case and moves i past it. Each letter branch relies
    // on this to advance; without the call the loop would not end.
    auto run = [&](QChar c) {
        int k = i;
        while (k < n && pattern.at(k).toLower() == c)
            ++k;
        const int len = k - i;
        i = k;
        return len;
    };
    auto two = [](int v) { return QString::number(v).rightJustified(2, u'0'); };
    while (i < n) {
        const QChar ch = pattern.at(i);
        const QChar lc = ch.toLower();
        if (ch == u'\'' || ch == u'"') {
            // An unclosed quote takes the rest of the pattern. Quoted text leaves lastWasHour
            // alone, so mm in "hh'h'mm" is still minutes.
            const qsizetype end = pattern.indexOf(ch, i + 1);
            out += pattern.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? n : int(end) + 1;
            continue;
        }
        if (lc == u'd') {
            // For a Tuesday the 5th, the lengths 1 to 4 give "5", "05", "ter" and "terça-feira".
            const int len = run(u'd');
            if (len == 1)
                out += QString::number(d.day());
            else if (len == 2)
                out += two(d.day());
            else if (len == 3)
                out += QString::fromUtf8(kDayNames[d.dayOfWeek() - 1]).left(3);
            else
                out += QString::fromUtf8(kDayNames[d.dayOfWeek() - 1]);
            lastWasHour = false;
        } else if (lc == u'm') {
            const int len = run(u'm');
            // Only m and mm can be minutes; mmm and longer name the month even after an hour.
            if (lastWasHour && len <= 2)
                out += len == 1 ? QString::number(t.minute()) : two(t.minute());
            else if (len == 1)
                out += QString::number(d.month());
            else if (len == 2)
                out += two(d.month());
            else if (len == 3)
                out += QString::fromUtf8(kMonthNames[d.month() - 1]).left(3);
            else
                out += QString::fromUtf8(kMonthNames[d.month() - 1]);
            lastWasHour = false;
        } else if (lc == u'y') {
            const int len = run(u'y');
            // For 2007, y and yy give "07", longer runs "2007".
            out += len <= 2 ? two(d.year() % 100) : QString::number(d.year()).rightJustified(4, u'0');
            lastWasHour = false;
        } else if (lc == u'h') {
            const int len = run(u'h');
            out += len == 1 ? QString::number(t.hour()) : two(t.hour());
            lastWasHour = true;
        } else if (lc == u'n') {
            const int len = run(u'n');
            out += len == 1 ? QString::number(t.minute()) : two(t.minute());
            lastWasHour = false;
        } else if (lc == u's') {
            const int len = run(u's');
            out += len == 1 ? QString::number(t.second()) : two(t.second());
            lastWasHour = false;
        } else if (lc == u'z') {
            const int len = run(u'z');
            out += len == 1 ? QString::number(t.msec()) : QString::number(t.msec()).rightJustified(3, u'0');
            lastWasHour = false;
        } else {
            out += ch;
            ++i;
            // separators keep "hh:mm" reading mm as minutes
            if (ch.isLetterOrNumber())
                lastWasHour = false;
        }
    }
    return out;
}

QDate parseDateBr(const QString &text)
{
    const QStringList parts = text.trimmed().split(u'/');
    if (parts.size() != 3)
        return QDate();
    bool okD = false, okM = false, okY = false;
    const int day = parts[0].toInt(&okD);
    const int month = parts[1].toInt(&okM);
    int year = parts[2].toInt(&okY);
    if (!okD || !okM || !okY)
        return QDate();
    // Goes by the length of the written year, not its value: "24" becomes 2024 and "98" becomes
    // 2098, while "0098" stays 98.
    if (parts[2].size() <= 2)
        year += 2000;
    // QDate does the calendar check: 31/02 comes back invalid, the same answer as for text that
    // did not parse.
    return QDate(year, month, day);
}

} // namespace zorv
