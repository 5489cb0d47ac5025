/*
 * Turns loosely typed values into the one stored form a field type has, and reads that form back
 * as numbers, dates, texts or booleans. Values coming in pass through classify and
 * coerceFieldValue, which either yields the exact QMetaType named by fieldMetaType or refuses with
 * a reason in Portuguese. The Field getters fetch their cell from the dataset, rely on that stored
 * form and convert it, with conversionError as the way out when no reading fits. The setters hand
 * the dataset a plain QVariant through writeCell. An invalid QVariant is the null of all these
 * functions, and the text parsers are shared between coercion and the getters so that both accept
 * the same spellings.
 */
#include "platform/db/Field.h"

#include "platform/db/ClientDataSet.h"

#include <QLocale>
#include <QTime>

#include <cmath>
#include <limits>

namespace zorv {


namespace {

// Currency is not a built-in Qt type, so its id is known only at run time and cannot be a case
// label. Hence the cached id here and the separate test in classify.
int currencyTypeId()
{
    static const int id = QMetaType::fromType<Currency>().id();
    return id;
}

// A stored value of a known type; the dataset keeps every value in stored
// form, so this only reads it.
template <typename T>
const T &stored(const QVariant &v)
{
    // The cast below does no conversion, and the assertion is gone in release builds, so callers
    // must have checked the type or know the value is in stored form. The reference points into
    // the variant and must not outlive it.
    Q_ASSERT(v.metaType() == QMetaType::fromType<T>());
    return *static_cast<const T *>(v.constData());
}

// The many source types reduced to the groups coerceFieldValue tells apart. Signed and unsigned
// integers stay separate because an unsigned value can exceed the largest qint64.
enum class InKind { Null, Int, UInt, Float, Bool, Text, Bytes, Date, DateTime, Money, Other };

// Sorts by the type the variant holds, not by its content: the text "12" is Text, and an empty
// string is Text too, not Null. Blank texts are dealt with later, per field type.
InKind classify(const QVariant &v)
{
    // A variant may have a type and still hold no value, so both tests are needed to catch nulls.
    if (!v.isValid() || v.isNull())
        return InKind::Null;
    const int id = v.userType();
    if (id == currencyTypeId())
        return InKind::Money;
    switch (id) {
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
        return InKind::Int;
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return InKind::UInt;
    case QMetaType::Double:
    case QMetaType::Float:
        return InKind::Float;
    case QMetaType::Bool:
        return InKind::Bool;
    case QMetaType::QString:
    case QMetaType::QChar:
        return InKind::Text;
    case QMetaType::QByteArray:
        return InKind::Bytes;
    case QMetaType::QDate:
        return InKind::Date;
    case QMetaType::QDateTime:
        return InKind::DateTime;
    // Types outside the list are not refused here; coerceFieldValue still tries to read them as
    // text.
    default:
        return InKind::Other;
    }
}

// The largest qint64, 2^63 - 1, has no exact double and would round up to this value. Range checks
// therefore compare against 2^63 itself and must exclude it at the upper end.
constexpr double kInt64Limit = 9223372036854775808.0; // 2^63

// Strict decimal integer: surrounding spaces and a leading '+' are dropped, then ASCII digits with
// an optional leading '-' must remain. "1.000" and "12,0" fail here. On failure *out keeps its old
// value, which lets callers try another reading.
bool parseInteger(QStringView text, qint64 *out)
{
    text = text.trimmed();
    if (text.startsWith(u'+'))
        text = text.mid(1);
    if (text.isEmpty())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // isDigit alone also accepts digits of other scripts, so the code point is limited to
        // ASCII as well.
        if (!(c.isDigit() && c.unicode() < 128) && !(i == 0 && c == u'-'))
            return false;
    }
    bool ok = false;
    // Still needed after the character check: a lone "-" and numbers beyond 64 bits pass the loop
    // and are caught by ok.
    const qint64 v = text.toLongLong(&ok);
    if (ok)
        *out = v;
    return ok;
}

// '.' decimals ("1234.5"), or the Brazilian form ("1.234,5", "1234,5").
bool parseNumber(QStringView text, double *out)
{
    text = text.trimmed();
    if (text.isEmpty())
        return false;
    bool ok = false;
    // The '.' form is tried first and wins when it fits: "1.234" is one and a fraction, not one
    // thousand two hundred thirty-four. A text needs a comma to reach the Brazilian reading.
    double v = text.toDouble(&ok);
    if (!ok && text.contains(u',')) {
        if (const auto money = Currency::tryParse(text.toString())) {
            // The Brazilian form has at most the precision Currency reads;
            // read it again as text to keep every digit.
            QString machine = text.toString();
            machine.remove(u'.');
            machine.replace(u',', u'.');
            v = machine.toDouble(&ok);
        }
    }
    if (!ok || !std::isfinite(v))
        return false;
    *out = v;
    return true;
}

// The database form goes first and the Brazilian form second, so a text that both could read takes
// the database meaning. Nothing is returned when neither accepts it.
std::optional<Currency> parseMoney(QStringView text)
{
    const QString t = text.trimmed().toString();
    if (auto c = Currency::tryParseDb(t))
        return c;
    return Currency::tryParse(t);
}

// Tries ISO, then day/month/year, then a full ISO timestamp whose time part is dropped.
// "01/03/2024" is 1 March, never 3 January. An invalid QDate means that no form fitted.
QDate parseDate(QStringView text)
{
    const QString t = text.trimmed().toString();
    QDate d = QDate::fromString(t, Qt::ISODate);
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) {
        const QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
        if (dt.isValid())
            d = dt.date();
    }
    return d;
}

// From the most exact form to the least: ISO with optional milliseconds, then day/month/year with
// and without seconds, and last a bare date.
QDateTime parseDateTime(QStringView text)
{
    const QString t = text.trimmed().toString();
    QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(t, QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime::fromString(t, QStringLiteral("dd/MM/yyyy hh:mm"));
    if (!dt.isValid()) {
        // A date without a time stands for its midnight: "01/03/2024" becomes 2024-03-01 00:00:00.
        const QDate d = parseDate(t);
        if (d.isValid())
            dt = QDateTime(d, QTime(0, 0));
    }
    return dt;
}

// Ignores case and surrounding spaces. Other texts give nullopt rather than false, so "2" is no
// boolean although the integer 2 is accepted as true by coerceFieldValue.
std::optional<bool> parseBool(QStringView text)
{
    const QString t = text.trimmed().toString().toUpper();
    static const QStringList yes = {QStringLiteral("TRUE"), QStringLiteral("T"), QStringLiteral("S"),
                                    QStringLiteral("SIM"), QStringLiteral("Y"), QStringLiteral("YES"),
                                    QStringLiteral("1")};
    static const QStringList no = {QStringLiteral("FALSE"), QStringLiteral("F"), QStringLiteral("N"),
                                   QStringLiteral("NÃO"), QStringLiteral("NAO"), QStringLiteral("NO"),
                                   QStringLiteral("0")};
    if (yes.contains(t))
        return true;
    if (no.contains(t))
        return false;
    return std::nullopt;
}

QString quoted(const QString &s)
{
    return QLatin1Char('"') + s + QLatin1Char('"');
}

QString typeText(const QVariant &v)
{
    return QString::fromLatin1(v.typeName() ? v.typeName() : "?");
}

// Renders a refused value for an error message. Doubles get 17 significant digits, enough to tell
// any two apart, so a value that is just short of whole does not look whole in the message.
QString describeValue(const QVariant &in)
{
    switch (classify(in)) {
    case InKind::Text:
        return quoted(in.toString());
    case InKind::Money:
        return in.value<Currency>().toDbString(4);
    case InKind::Float:
        return QString::number(in.toDouble(), 'g', 17);
    default:
        return in.toString();
    }
}

} // namespace

// Goes into the refusal texts. The switches here have no default, so a compiler can warn when a
// new FieldType is not handled; the return after the switch covers values outside the enum.
QString fieldTypeName(FieldType type)
{
    switch (type) {
    case FieldType::Integer: return QStringLiteral("Integer");
    case FieldType::Float: return QStringLiteral("Float");
    case FieldType::Currency: return QStringLiteral("Currency");
    case FieldType::String: return QStringLiteral("String");
    case FieldType::Date: return QStringLiteral("Date");
    case FieldType::DateTime: return QStringLiteral("DateTime");
    case FieldType::Boolean: return QStringLiteral("Boolean");
    case FieldType::Memo: return QStringLiteral("Memo");
    case FieldType::Blob: return QStringLiteral("Blob");
    }
    return QString();
}

// Defines the stored form of each field type. The stored<T> calls in compareFieldValues, the text
// functions and the getters must name the same C++ types, so a change here has to be made there
// too.
QMetaType fieldMetaType(FieldType type)
{
    switch (type) {
    case FieldType::Integer: return QMetaType::fromType<qlonglong>();
    case FieldType::Float: return QMetaType::fromType<double>();
    case FieldType::Currency: return QMetaType::fromType<Currency>();
    case FieldType::String:
    case FieldType::Memo: return QMetaType::fromType<QString>();
    case FieldType::Date: return QMetaType::fromType<QDate>();
    case FieldType::DateTime: return QMetaType::fromType<QDateTime>();
    case FieldType::Boolean: return QMetaType::fromType<bool>();
    case FieldType::Blob: return QMetaType::fromType<QByteArray>();
    }
    return QMetaType();
}

// Returns true with *out in the form given by fieldMetaType, or as an invalid variant for null. On
// refusal it returns false, leaves *out untouched and fills *reason if the caller passed one.
// Conversions that would lose part of a number are refused for Integer fields, where the getter
// AsInteger would round instead.
bool coerceFieldValue(const FieldDef &def, const QVariant &in, QVariant *out, QString *reason, bool checkSize)
{
    const InKind kind = classify(in);
    auto refuse = [&](const QString &why) {
        if (reason)
            *reason = why;
        return false;
    };
    auto refuseType = [&]() {
        return refuse(QStringLiteral("um valor do tipo %1 (%2) não cabe num campo %3")
                          .arg(typeText(in), describeValue(in), fieldTypeName(def.type)));
    };
    // Null fits every field type; whether a field may be empty is not decided here.
    if (kind == InKind::Null) {
        *out = QVariant();
        return true;
    }
    // Types nobody stores directly are read as their text.
    QString text;
    if (kind == InKind::Text || kind == InKind::Other) {
        if (kind == InKind::Other && !in.canConvert(QMetaType::fromType<QString>()))
            return refuseType();
        text = in.toString();
    }
    // Blank text becomes null for numbers, money, dates and booleans. String and Memo keep it as
    // text, and Blob stores its bytes, so those branches do not look at this flag.
    const bool blank = (kind == InKind::Text || kind == InKind::Other) && text.trimmed().isEmpty();

    switch (def.type) {
    case FieldType::Integer: {
        switch (kind) {
        case InKind::Int:
            *out = QVariant(qlonglong(in.toLongLong()));
            return true;
        case InKind::UInt: {
            const qulonglong u = in.toULongLong();
            // Without this test a value above 2^63 - 1 would turn negative in the cast.
            if (u > qulonglong(std::numeric_limits<qint64>::max()))
                return refuse(QStringLiteral("o valor %1 excede o maior inteiro aceito").arg(u));
            *out = QVariant(qlonglong(u));
            return true;
        }
        case InKind::Bool:
            *out = QVariant(qlonglong(in.toBool() ? 1 : 0));
            return true;
        case InKind::Float: {
            const double d = in.toDouble();
            // Accepts whole doubles within range: 3.0 is stored as 3, while 3.5, NaN, infinity and
            // 2^63 are refused. The lower bound -2^63 is a valid qint64 and passes. The range must
            // be checked before the cast, which is undefined outside it.
            if (!std::isfinite(d) || std::floor(d) != d || d >= kInt64Limit || d < -kInt64Limit)
                return refuse(QStringLiteral("o valor %1 não é um número inteiro").arg(describeValue(in)));
            *out = QVariant(qlonglong(d));
            return true;
        }
        case InKind::Money: {
            const Currency c = in.value<Currency>();
            // raw() counts in units of 1/Scale, so a remainder means there are decimals: 12.00
            // becomes 12 and 12.50 is refused.
            if (c.raw() % Currency::Scale != 0)
                return refuse(QStringLiteral("o valor %1 não é um número inteiro").arg(c.toDbString(4)));
            *out = QVariant(qlonglong(c.raw() / Currency::Scale));
            return true;
        }
        case InKind::Text:
        case InKind::Other: {
            if (blank) {
                *out = QVariant();
                return true;
            }
            qint64 v = 0;
            // Texts are held to plain digits, so "12.0" is refused although the double 12.0 is
            // accepted above.
            if (parseInteger(text, &v)) {
                *out = QVariant(qlonglong(v));
                return true;
            }
            return refuse(QStringLiteral("o texto %1 não é um número inteiro").arg(quoted(text)));
        }
        default:
            return refuseType();
        }
    }
    case FieldType::Float: {
        switch (kind) {
        case InKind::Int:
            *out = QVariant(double(in.toLongLong()));
            return true;
        case InKind::UInt:
            *out = QVariant(double(in.toULongLong()));
            return true;
        case InKind::Float: {
            const double d = in.toDouble();
            // NaN compares as neither smaller nor larger than anything, which would upset the
            // ordering in compareFieldValues, so it never gets stored.
            if (!std::isfinite(d))
                return refuse(QStringLiteral("o valor não é um número finito"));
            *out = QVariant(d);
            return true;
        }
        case InKind::Money:
            *out = QVariant(in.value<Currency>().toDouble());
            return true;
        case InKind::Text:
        case InKind::Other: {
            if (blank) {
                *out = QVariant();
                return true;
            }
            double d = 0;
            if (parseNumber(text, &d)) {
                *out = QVariant(d);
                return true;
            }
            return refuse(QStringLiteral("o texto %1 não é um número").arg(quoted(text)));
        }
        default:
            return refuseType();
        }
    }
    case FieldType::Currency: {
        // Building a Currency from an integer or a double can throw when the amount does not fit.
        // The catch below turns that into an ordinary refusal, so callers have just one kind of
        // failure to handle.
        try {
            switch (kind) {
            case InKind::Int:
                *out = QVariant::fromValue(Currency(in.toLongLong()));
                return true;
            case InKind::UInt:
                *out = QVariant::fromValue(Currency(in.toULongLong()));
                return true;
            case InKind::Float:
                *out = QVariant::fromValue(Currency::fromDouble(in.toDouble()));
                return true;
            case InKind::Money:
                *out = in;
                return true;
            case InKind::Text:
            case InKind::Other: {
                if (blank) {
                    *out = QVariant();
                    return true;
                }
                if (const auto c = parseMoney(text)) {
                    *out = QVariant::fromValue(*c);
                    return true;
                }
                return refuse(QStringLiteral("o texto %1 não é um valor monetário").arg(quoted(text)));
            }
            default:
                return refuseType();
            }
        } catch (const std::exception &) {
            return refuse(QStringLiteral("o valor %1 está fora do intervalo de um valor monetário")
                              .arg(describeValue(in)));
        }
    }
    case FieldType::String:
    // Other types become the text fieldValueText gives for their own field type, so true is stored
    // as "TRUE" and a date as "2024-03-01", whatever the caller's locale.
    case FieldType::Memo: {
        QString s;
        switch (kind) {
        case InKind::Text:
        case InKind::Other:
            s = text;
            break;
        case InKind::Int:
            s = QString::number(in.toLongLong());
            break;
        case InKind::UInt:
            s = QString::number(in.toULongLong());
            break;
        case InKind::Float:
            s = fieldValueText(FieldType::Float, QVariant(in.toDouble()));
            break;
        case InKind::Money:
            s = fieldValueText(FieldType::Currency, in);
            break;
        case InKind::Bool:
            s = fieldValueText(FieldType::Boolean, QVariant(in.toBool()));
            break;
        case InKind::Date:
            s = fieldValueText(FieldType::Date, QVariant(in.toDate()));
            break;
        case InKind::DateTime:
            s = fieldValueText(FieldType::DateTime, QVariant(in.toDateTime()));
            break;
        case InKind::Bytes:
            // Bytes that are not valid UTF-8 are replaced in decoding and cannot be recovered from
            // the text.
            s = QString::fromUtf8(in.toByteArray());
            break;
        case InKind::Null:
            break;
        }
        // Applies to String alone, and a size of 0 or less means no limit. The length counts
        // UTF-16 units, as QString does, not bytes, so "NÃO" counts 3. Too long a text is refused,
        // never cut.
        if (checkSize && def.type == FieldType::String && def.size > 0 && s.size() > def.size)
            return refuse(QStringLiteral("o texto %1 tem %2 caracteres e o campo aceita no máximo %3")
                              .arg(quoted(s))
                              .arg(s.size())
                              .arg(def.size));
        *out = QVariant(s);
        return true;
    }
    case FieldType::Date: {
        switch (kind) {
        // An invalid QDate is stored as null, so a non-null Date cell holds a real date and the
        // getters need not check again.
        case InKind::Date: {
            const QDate d = in.toDate();
            *out = d.isValid() ? QVariant(d) : QVariant();
            return true;
        }
        case InKind::DateTime: {
            // The time of day is dropped: 2024-03-01 14:05 is stored as 2024-03-01.
            const QDateTime dt = in.toDateTime();
            *out = dt.isValid() ? QVariant(dt.date()) : QVariant();
            return true;
        }
        case InKind::Text:
        case InKind::Other: {
            if (blank) {
                *out = QVariant();
                return true;
            }
            const QDate d = parseDate(text);
            if (!d.isValid())
                return refuse(QStringLiteral("o texto %1 não é uma data válida").arg(quoted(text)));
            *out = QVariant(d);
            return true;
        }
        default:
            return refuseType();
        }
    }
    case FieldType::DateTime: {
        switch (kind) {
        case InKind::DateTime: {
            const QDateTime dt = in.toDateTime();
            *out = dt.isValid() ? QVariant(dt) : QVariant();
            return true;
        }
        case InKind::Date: {
            const QDate d = in.toDate();
            *out = d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant();
            return true;
        }
        case InKind::Text:
        case InKind::Other: {
            if (blank) {
                *out = QVariant();
                return true;
            }
            const QDateTime dt = parseDateTime(text);
            if (!dt.isValid())
                return refuse(QStringLiteral("o texto %1 não é uma data e hora válida").arg(quoted(text)));
            *out = QVariant(dt);
            return true;
        }
        default:
            return refuseType();
        }
    }
    // Doubles and money are refused, unlike integers, where any value but zero is true.
    case FieldType::Boolean: {
        switch (kind) {
        case InKind::Bool:
            *out = QVariant(in.toBool());
            return true;
        case InKind::Int:
            *out = QVariant(in.toLongLong() != 0);
            return true;
        case InKind::UInt:
            *out = QVariant(in.toULongLong() != 0);
            return true;
        case InKind::Text:
        case InKind::Other: {
            if (blank) {
                *out = QVariant();
                return true;
            }
            if (const auto b = parseBool(text)) {
                *out = QVariant(*b);
                return true;
            }
            return refuse(QStringLiteral("o texto %1 não é um valor lógico").arg(quoted(text)));
        }
        default:
            return refuseType();
        }
    }
    case FieldType::Blob: {
        switch (kind) {
        case InKind::Bytes:
            *out = in;
            return true;
        case InKind::Text:
        // Text is stored as its UTF-8 bytes, the same encoding fieldValueText uses to read a Blob
        // back.
        case InKind::Other:
            *out = QVariant(text.toUtf8());
            return true;
        default:
            return refuseType();
        }
    }
    }
    return refuseType();
}

// Three-way order for two values of one field type; callers should look at the sign alone, as the
// text fallback passes on what QString::compare returns. Nulls are equal to each other and come
// before every value.
int compareFieldValues(FieldType type, const QVariant &a, const QVariant &b, bool caseInsensitive)
{
    const bool an = !a.isValid();
    const bool bn = !b.isValid();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    const QMetaType mt = fieldMetaType(type);
    if (a.metaType() != mt || b.metaType() != mt) {
        // Not in stored form (a caller's own values): bring them there first.
        FieldDef def;
        def.type = type;
        QVariant ca, cb;
        // The size check is off because a text longer than the field can still be compared. If
        // either side cannot be converted, both are compared as texts: for an Integer field "abc"
        // against 5 compares "abc" with "5".
        if (!coerceFieldValue(def, a, &ca, nullptr, false) || !coerceFieldValue(def, b, &cb, nullptr, false))
            return QString::compare(a.toString(), b.toString(),
                                    caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
        // Comparing "" with 5 for an Integer field ends here: the blank text became null, and the
        // second call ranks it below 5.
        if (ca.metaType() != mt || cb.metaType() != mt) // a null came out of a blank text
            return compareFieldValues(type, ca.isValid() ? ca : QVariant(), cb.isValid() ? cb : QVariant(),
                                      caseInsensitive);
        // Both sides now have the stored type, so this call goes straight to the switch and the
        // recursion ends.
        return compareFieldValues(type, ca, cb, caseInsensitive);
    }
    auto three = [](const auto &x, const auto &y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (type) {
    case FieldType::Integer:
        return three(stored<qlonglong>(a), stored<qlonglong>(b));
    case FieldType::Float:
        return three(stored<double>(a), stored<double>(b));
    case FieldType::Currency:
        return three(stored<Currency>(a), stored<Currency>(b));
    case FieldType::String:
    case FieldType::Memo: {
        // Compares code units without regard to language, so accented letters come after 'z'.
        const int c = QString::compare(stored<QString>(a), stored<QString>(b),
                                       caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
        return (c > 0) - (c < 0);
    }
    case FieldType::Date:
        return three(stored<QDate>(a).toJulianDay(), stored<QDate>(b).toJulianDay());
    case FieldType::DateTime:
        return three(stored<QDateTime>(a), stored<QDateTime>(b));
    case FieldType::Boolean:
        return three(int(stored<bool>(a)), int(stored<bool>(b)));
    case FieldType::Blob: {
        const int c = stored<QByteArray>(a).compare(stored<QByteArray>(b));
        return (c > 0) - (c < 0);
    }
    }
    return 0;
}

// The machine-readable text: '.' decimals, ISO dates, TRUE or FALSE. It does not depend on the
// locale and uses spellings the parsers above read back. Null gives an empty string, so it cannot
// be told from an empty text here; use IsNull for that.
QString fieldValueText(FieldType type, const QVariant &v)
{
    if (!v.isValid())
        return QString();
    // A value not in stored form must not reach stored<T>, so it falls back on Qt's own
    // conversion.
    if (v.metaType() != fieldMetaType(type))
        return v.toString();
    switch (type) {
    case FieldType::Integer:
        return QString::number(stored<qlonglong>(v));
    case FieldType::Float:
        // Shortest digits that read back as the same double, without an exponent: 0.1 gives "0.1",
        // not a run of seventeen digits.
        return QString::number(stored<double>(v), 'f', QLocale::FloatingPointShortest);
    case FieldType::Currency: {
        const Currency c = stored<Currency>(v);
        // Money shows at least two decimals and more when they carry something: 12.5 gives
        // "12.50", while 12.345 goes through "12.3450" to "12.345".
        if (c.raw() % 100 == 0)
            return c.toDbString(2);
        QString s = c.toDbString(4);
        // Cannot run past the decimals: amounts whose last two places are both zero have already
        // returned above.
        while (s.endsWith(u'0'))
            s.chop(1);
        return s;
    }
    case FieldType::String:
    case FieldType::Memo:
        return stored<QString>(v);
    case FieldType::Date:
        return stored<QDate>(v).toString(Qt::ISODate);
    case FieldType::DateTime: {
        const QDateTime &dt = stored<QDateTime>(v);
        // Milliseconds are written when there are some, so the usual timestamp stays short:
        // "2024-03-01T14:05:09".
        return dt.toString(dt.time().msec() != 0 ? QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz")
                                                 : QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    }
    case FieldType::Boolean:
        return stored<bool>(v) ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case FieldType::Blob:
        return QString::fromUtf8(stored<QByteArray>(v));
    }
    return QString();
}

// The text for people, in Brazilian form: decimal comma, day first, Sim or Não. It is not meant
// for reading back, since milliseconds are left out and a Blob shows just a marker. Integers and
// texts look the same as in fieldValueText.
QString fieldDisplayText(FieldType type, const QVariant &v)
{
    if (!v.isValid())
        return QString();
    if (v.metaType() != fieldMetaType(type))
        return v.toString();
    switch (type) {
    case FieldType::Float: {
        // Only the decimal point changes and no thousands separators are added: 1234.5 shows as
        // "1234,5".
        QString s = QString::number(stored<double>(v), 'f', QLocale::FloatingPointShortest);
        s.replace(u'.', u',');
        return s;
    }
    case FieldType::Currency:
        return stored<Currency>(v).toString();
    case FieldType::Date:
        return stored<QDate>(v).toString(QStringLiteral("dd/MM/yyyy"));
    case FieldType::DateTime:
        return stored<QDateTime>(v).toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case FieldType::Boolean:
        return stored<bool>(v) ? QStringLiteral("Sim") : QStringLiteral("Não");
    case FieldType::Blob:
        return QStringLiteral("(BLOB)");
    default:
        return fieldValueText(type, v);
    }
}

// --- Field ----------------------------------------------------------------------

const FieldDef &Field::Def() const
{
    // The definition is looked up on each call by position, so the Field keeps no copy of it. The
    // reference belongs to the dataset's list and should not be held across changes to that list.
    return m_ds->FieldDefs()[std::size_t(m_index)];
}

QString Field::DisplayLabel() const
{
    const FieldDef &d = Def();
    return d.displayLabel.isEmpty() ? d.name : d.displayLabel;
}

const QVariant &Field::cell() const
{
    return m_ds->readCell(m_index);
}

// The getters have no return statement after calling this, so it must never return: m_ds->fail has
// to leave by an exception.
void Field::conversionError(const char *target) const
{
    m_ds->fail(QStringLiteral("O valor %1 do campo '%2' do conjunto de dados '%3' não pode ser lido como %4.")
                   .arg(quoted(fieldValueText(DataType(), cell())), Name(), m_ds->Name(),
                        QString::fromUtf8(target)));
}

bool Field::IsNull() const
{
    // Null is an invalid variant. A String cell holding an empty text is not null, although
    // AsString gives an empty string for both.
    return !cell().isValid();
}

// Reads more freely than coerceFieldValue writes: null and blank text give 0, and fractions are
// rounded. Dates and blobs have no integer reading and end in conversionError.
qint64 Field::AsInteger() const
{
    const QVariant &v = cell();
    if (!v.isValid())
        return 0;
    switch (DataType()) {
    case FieldType::Integer:
        return stored<qlonglong>(v);
    case FieldType::Float: {
        const double d = stored<double>(v);
        // Written as a negated range so that NaN, which fails both comparisons, is also turned
        // away before llround, whose result would be unspecified.
        if (!(d < kInt64Limit && d > -kInt64Limit))
            conversionError("inteiro");
        // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
        return std::llround(d);
    }
    case FieldType::Currency: {
        const Currency c = stored<Currency>(v);
        try {
            // Rounds to whole units first, because dividing alone would cut 12.75 down to 12.
            // Rounding can overflow next to the largest amount, where the handler settles for
            // cutting.
            return c.rounded(0).raw() / Currency::Scale;
        } catch (const std::overflow_error &) {
            return c.raw() / Currency::Scale; // within half a unit of the limit
        }
    }
    case FieldType::Boolean:
        return stored<bool>(v) ? 1 : 0;
    case FieldType::String:
    case FieldType::Memo: {
        const QString &s = stored<QString>(v);
        if (s.trimmed().isEmpty())
            return 0;
        qint64 n = 0;
        // The exact integer reading comes first, since a double would lose digits above 2^53.
        // Texts with decimals take the second way: "1234,5" is read as 1234.5 and gives 1235.
        if (parseInteger(s, &n))
            return n;
        double d = 0;
        if (parseNumber(s, &d) && d < kInt64Limit && d > -kInt64Limit)
            return std::llround(d);
        conversionError("inteiro");
    }
    default:
        conversionError("inteiro");
    }
}

double Field::AsFloat() const
{
    const QVariant &v = cell();
    if (!v.isValid())
        return 0.0;
    switch (DataType()) {
    case FieldType::Integer:
        // Integers beyond 2^53 may lose their last digits here; AsInteger returns them exactly.
        return double(stored<qlonglong>(v));
    case FieldType::Float:
        return stored<double>(v);
    case FieldType::Currency:
        return stored<Currency>(v).toDouble();
    case FieldType::Boolean:
        return stored<bool>(v) ? 1.0 : 0.0;
    case FieldType::String:
    case FieldType::Memo: {
        const QString &s = stored<QString>(v);
        if (s.trimmed().isEmpty())
            return 0.0;
        double d = 0;
        if (parseNumber(s, &d))
            return d;
        conversionError("número");
    }
    default:
        conversionError("número");
    }
}

// Null and blank text give a default Currency. Booleans are not accepted, unlike in AsFloat and
// AsInteger.
Currency Field::AsCurrency() const
{
    const QVariant &v = cell();
    if (!v.isValid())
        return Currency();
    try {
        switch (DataType()) {
        case FieldType::Integer:
            return Currency(stored<qlonglong>(v));
        case FieldType::Float:
            return Currency::fromDouble(stored<double>(v));
        case FieldType::Currency:
            return stored<Currency>(v);
        case FieldType::String:
        case FieldType::Memo: {
            const QString &s = stored<QString>(v);
            if (s.trimmed().isEmpty())
                return Currency();
            // A text neither form can read leaves the switch and shares the error at the end with
            // the types that have no money reading.
            if (const auto c = parseMoney(s))
                return *c;
            break;
        }
        default:
            break;
        }
    } catch (const std::exception &) {
        // out of range: reported below
    }
    // Stands after the try block so that the error raised here is not swallowed by the catch
    // above.
    conversionError("valor monetário");
}

QString Field::AsString() const
{
    return fieldValueText(DataType(), cell());
}

// Null and blank text give an invalid QDate, so callers must check isValid before using the
// result. A DateTime field gives its date part.
QDate Field::AsDate() const
{
    const QVariant &v = cell();
    if (!v.isValid())
        return QDate();
    switch (DataType()) {
    case FieldType::Date:
        return stored<QDate>(v);
    case FieldType::DateTime:
        return stored<QDateTime>(v).date();
    case FieldType::String:
    case FieldType::Memo: {
        const QString &s = stored<QString>(v);
        if (s.trimmed().isEmpty())
            return QDate();
        const QDate d = parseDate(s);
        if (d.isValid())
            return d;
        conversionError("data");
    }
    default:
        conversionError("data");
    }
}

QDateTime Field::AsDateTime() const
{
    const QVariant &v = cell();
    if (!v.isValid())
        return QDateTime();
    switch (DataType()) {
    case FieldType::DateTime:
        return stored<QDateTime>(v);
    case FieldType::Date:
        // Midnight is the same choice coerceFieldValue makes for a date put into a DateTime field.
        return QDateTime(stored<QDate>(v), QTime(0, 0));
    case FieldType::String:
    case FieldType::Memo: {
        const QString &s = stored<QString>(v);
        if (s.trimmed().isEmpty())
            return QDateTime();
        const QDateTime dt = parseDateTime(s);
        if (dt.isValid())
            return dt;
        conversionError("data e hora");
    }
    default:
        conversionError("data e hora");
    }
}

// Null reads as false, so a caller that must tell "not set" from "no" has to ask IsNull first.
// Float and Currency fields raise an error even when they hold 0 or 1.
bool Field::AsBoolean() const
{
    const QVariant &v = cell();
    if (!v.isValid())
        return false;
    switch (DataType()) {
    case FieldType::Boolean:
        return stored<bool>(v);
    case FieldType::Integer:
        return stored<qlonglong>(v) != 0;
    case FieldType::String:
    case FieldType::Memo: {
        const QString &s = stored<QString>(v);
        if (s.trimmed().isEmpty())
            return false;
        if (const auto b = parseBool(s))
            return *b;
        conversionError("valor lógico");
    }
    default:
        conversionError("valor lógico");
    }
}

QByteArray Field::AsBytes() const
{
    const QVariant &v = cell();
    if (!v.isValid())
        return QByteArray();
    // Blob bytes come back untouched. Other types give the UTF-8 bytes of the same text AsString
    // returns, not their binary form.
    if (DataType() == FieldType::Blob)
        return stored<QByteArray>(v);
    return fieldValueText(DataType(), v).toUtf8();
}

// Gives the cell as stored, so null stays an invalid variant instead of the 0, false or empty text
// of the typed getters.
QVariant Field::AsVariant() const
{
    return cell();
}

QString Field::DisplayText() const
{
    return fieldDisplayText(DataType(), cell());
}

QVariant Field::OldValue() const
{
    return m_ds->oldCell(m_index);
}

// Like the other setters, it wraps the value in its own type, not the field's, and leaves the rest
// to writeCell. The qlonglong cast makes the variant match the stored form of an Integer field.
void Field::SetAsInteger(qint64 value)
{
    m_ds->writeCell(m_index, QVariant(qlonglong(value)));
}

void Field::SetAsFloat(double value)
{
    m_ds->writeCell(m_index, QVariant(value));
}

void Field::SetAsCurrency(Currency value)
{
    m_ds->writeCell(m_index, QVariant::fromValue(value));
}

void Field::SetAsString(const QString &value)
{
    m_ds->writeCell(m_index, QVariant(value));
}

// An invalid date is passed on as null, the counterpart of AsDate returning an invalid date for a
// null cell.
void Field::SetAsDate(const QDate &value)
{
    m_ds->writeCell(m_index, value.isValid() ? QVariant(value) : QVariant());
}

void Field::SetAsDateTime(const QDateTime &value)
{
    m_ds->writeCell(m_index, value.isValid() ? QVariant(value) : QVariant());
}

void Field::SetAsBoolean(bool value)
{
    m_ds->writeCell(m_index, QVariant(value));
}

void Field::SetAsBytes(const QByteArray &value)
{
    m_ds->writeCell(m_index, QVariant(value));
}

void Field::SetValue(const QVariant &value)
{
    m_ds->writeCell(m_index, value);
}

// Writes null, which differs from setting an empty string: IsNull is defined by the invalid
// variant passed here.
void Field::Clear()
{
    m_ds->writeCell(m_index, QVariant());
}

} // namespace zorv
