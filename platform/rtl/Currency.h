#pragma once
// Exact money. A Currency is a signed 64-bit count of ten-thousandths of a
// unit (four decimal places), so sums, differences and comparisons are exact
// and a value survives storage as a BIGINT unchanged.
//
// Rules of the type:
//  - no silent conversion from or to double: fromDouble()/toDouble() are named
//    and exist for legacy call sites, rates and display only;
//  - every rounding is explicit and rounds half away from zero (the way an
//    accountant rounds 2,675 to 2,68), unless a function says otherwise;
//  - + - * never wrap: a result beyond the range throws std::overflow_error;
//  - text is written and read by hand in the Brazilian form ("1.234,56") or
//    the machine form ("1234.5600"), never through the machine's locale.
//
// How a double is read: wherever a double meets money (fromDouble, a rate in
// * and /, TNumeric_QZM's double roundings) it is taken as the decimal number
// given by its first 15 significant digits, the precision a double keeps for
// any decimal. 2.675 is stored as 2.67499999999999982236431605997495353221893310546875,
// which rounded bit for bit gives 2,67; read as "2.67500000000000" it gives
// the 2,68 everybody expects. It also drops the noise of double arithmetic:
// 0.1 + 0.2 reads as 0.3, not 0.30000000000000004.

#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <compare>
#include <concepts>
#include <iosfwd>
#include <limits>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace zorv {

// An integer type that is not bool, so Currency(true) does not compile.
template <typename T>
concept CurrencyInteger = std::integral<T> && !std::same_as<std::remove_cv_t<T>, bool>;

class Currency {
public:
    static constexpr int Decimals = 4;
    static constexpr qint64 Scale = 10000;

    constexpr Currency() noexcept = default;

    // Whole units: Currency(5) is 5,00. Throws std::overflow_error beyond the range.
    template <CurrencyInteger T>
    explicit Currency(T units) : m_raw(rawFromUnits(units)) {}

    // No construction from floating point: say fromDouble() when it is meant.
    template <std::floating_point F>
    Currency(F) = delete;

    static constexpr Currency fromRaw(qint64 tenThousandths) noexcept { return Currency(RawTag{}, tenThousandths); }
    static Currency fromCents(qint64 cents);   // throws std::overflow_error
    template <CurrencyInteger T>
    static Currency fromUnits(T units) { return Currency(units); }
    // Rounds half away from zero to four places. Throws std::invalid_argument
    // for NaN or infinity and std::overflow_error beyond the range.
    static Currency fromDouble(double value);

    static constexpr Currency max() noexcept { return fromRaw(std::numeric_limits<qint64>::max()); }
    static constexpr Currency min() noexcept { return fromRaw(std::numeric_limits<qint64>::min()); }

    constexpr qint64 raw() const noexcept { return m_raw; }
    // For display and rates only: never sum or store the result.
    double toDouble() const noexcept { return double(m_raw) / double(Scale); }

    constexpr bool isZero() const noexcept { return m_raw == 0; }
    constexpr bool isNegative() const noexcept { return m_raw < 0; }
    constexpr bool isPositive() const noexcept { return m_raw > 0; }
    constexpr int sign() const noexcept { return (m_raw > 0) - (m_raw < 0); }
    Currency abs() const;                        // throws std::overflow_error for min()

    // Rounds half away from zero to 0..4 decimal places (std::out_of_range otherwise).
    Currency rounded(int decimals) const;

    // --- arithmetic (all checked) ---
    Currency operator-() const;
    Currency &operator+=(Currency other);
    Currency &operator-=(Currency other);
    template <CurrencyInteger T>
    Currency &operator*=(T n) { return *this = mulInt(toInt64(n)); }
    Currency &operator*=(double rate) { return *this = mulRate(rate); }
    Currency &operator*=(Currency rate) { return *this = mulRate(rate); }
    template <CurrencyInteger T>
    Currency &operator/=(T n) { return *this = divInt(toInt64(n)); }
    Currency &operator/=(double rate) { return *this = divRate(rate); }
    Currency &operator/=(Currency rate) { return *this = divRate(rate); }

    friend Currency operator+(Currency a, Currency b) { return a += b; }
    friend Currency operator-(Currency a, Currency b) { return a -= b; }
    template <CurrencyInteger T>
    friend Currency operator*(Currency a, T n) { return a.mulInt(toInt64(n)); }
    template <CurrencyInteger T>
    friend Currency operator*(T n, Currency a) { return a.mulInt(toInt64(n)); }
    friend Currency operator*(Currency a, double rate) { return a.mulRate(rate); }
    friend Currency operator*(double rate, Currency a) { return a.mulRate(rate); }
    friend Currency operator*(Currency a, Currency rate) { return a.mulRate(rate); }
    // Division rounds half away from zero to four places and throws
    // std::domain_error when dividing by zero.
    template <CurrencyInteger T>
    friend Currency operator/(Currency a, T n) { return a.divInt(toInt64(n)); }
    friend Currency operator/(Currency a, double rate) { return a.divRate(rate); }
    friend Currency operator/(Currency a, Currency rate) { return a.divRate(rate); }

    // Named forms of the above, for call sites that read better with words.
    Currency mulInt(qint64 n) const;
    Currency mulRate(double rate) const;
    Currency mulRate(Currency rate) const;
    Currency divInt(qint64 n) const;
    Currency divRate(double rate) const;
    Currency divRate(Currency rate) const;

    friend constexpr bool operator==(Currency, Currency) noexcept = default;
    friend constexpr std::strong_ordering operator<=>(Currency, Currency) noexcept = default;

    // --- text ---
    // "#,##0.00" in the Brazilian form: "1.234,56", "-1.234,56", "0,00".
    // Rounds half away from zero to two places; a value that rounds to zero
    // shows without a sign.
    QString toString() const { return format(2); }
    // The same with 0..4 decimal places (std::out_of_range otherwise).
    QString format(int decimals) const;
    // Machine form for databases and files: '.' as decimal point, no
    // thousands separator, "1234.5600" (four places unless told otherwise).
    QString toDbString(int decimals = Decimals) const;

    // Reads a Brazilian text: "1.234,56", "1234,56", "-0,5", ",5",
    // "R$ 1.234,56", "-R$ 1,00", "(1.234,56)" for a negative. Blanks around
    // are ignored. A '.' must separate groups of three digits ("1.5" is
    // refused rather than guessed). Places beyond the fourth round half away
    // from zero. An empty text is not a number.
    static std::optional<Currency> tryParse(const QString &text);
    // As tryParse; throws std::invalid_argument naming the text.
    static Currency parse(const QString &text);
    // Reads the machine form: "1234.56", "-0.5", "+12"; no thousands
    // separator. Places beyond the fourth round half away from zero.
    static std::optional<Currency> tryParseDb(const QString &text);
    static Currency parseDb(const QString &text);

private:
    struct RawTag {};
    constexpr Currency(RawTag, qint64 raw) noexcept : m_raw(raw) {}

    [[noreturn]] static void throwOverflow(const char *operation);

    template <CurrencyInteger T>
    static qint64 toInt64(T n)
    {
        if constexpr (std::is_unsigned_v<T>) {
            if (n > static_cast<std::make_unsigned_t<qint64>>(std::numeric_limits<qint64>::max()))
                throwOverflow("conversão de inteiro");
        }
        return static_cast<qint64>(n);
    }
    template <CurrencyInteger T>
    static qint64 rawFromUnits(T units)
    {
        qint64 raw = 0;
        if (__builtin_mul_overflow(toInt64(units), Scale, &raw))
            throwOverflow("conversão de inteiro");
        return raw;
    }

    qint64 m_raw = 0;
};

// Writes the machine form, so test failures and logs show the exact value.
std::ostream &operator<<(std::ostream &out, Currency value);

// Whether a variant holds a Currency (reports and exports treat money apart).
bool isCurrency(const QVariant &v);

// An amount column as a query hands it back: a Currency, or the stored
// integer of ten-thousandths.
Currency moedaDaColuna(const QVariant &v);

// The side of a balance kept as debit minus credit: "D", "C", or "" at zero.
QString letraDC(Currency debitoMenosCredito);

// How GetArredondaAcimaAbaixo rounds: taAcima moves away from zero whenever
// anything is cut (2,341 -> 2,35 and -2,341 -> -2,35); taAbaixo cuts toward
// zero (2,349 -> 2,34 and -2,349 -> -2,34).
enum TTipoArredonda { taAcima, taAbaixo };

// The framework's numeric helpers, kept under their usual names.
class TNumeric_QZM {
public:
    // Half away from zero to 0..4 places (std::out_of_range otherwise).
    static Currency GetArredonda(Currency value, int decimals = 2);
    // Half away from zero on the decimal reading of the double (see the top
    // of this header): GetArredonda(2.675, 2) == 2.68, GetArredonda(1.005, 2)
    // == 1.01. decimals 0..15 (std::out_of_range otherwise); NaN and infinity
    // come back unchanged.
    static double GetArredonda(double value, int decimals = 2);

    static Currency GetArredondaAcimaAbaixo(Currency value, int decimals, TTipoArredonda tipo);
    static double GetArredondaAcimaAbaixo(double value, int decimals, TTipoArredonda tipo);

    // Number text for SQL and files: "1234.56", "-0.50"; two places, rounded
    // half away from zero.
    static QString GetValorToStrBD(Currency value);
    // "" when the value shows as zero at two places, else "#,##0.00" ("1.234,56").
    static QString GetValorToStr(Currency value);

    // The amount in Portuguese words, as cheques, receipts and the
    // statements' amount-in-words templates write it (ValorExtenso.cpp):
    //
    //   0,00           "zero reais"
    //   0,01           "um centavo"
    //   1,01           "um real e um centavo"
    //   1.234,56       "um mil, duzentos e trinta e quatro reais e cinquenta e seis centavos"
    //   1.200,00       "um mil e duzentos reais"
    //   1.000.000,00   "um milhão de reais"
    //   2.500.000,00   "dois milhões e quinhentos mil reais"
    //
    // Thousands are written "um mil"; groups of three digits are joined by
    // ", " except that the last group present joins with " e " when it is
    // below one hundred or a whole hundred; "de reais" follows an amount
    // that ends in whole millions (or larger scales); centavos follow with
    // " e ". A negative amount begins with "menos ". Scales go up to
    // quatrilhões, which covers every amount a Currency or a qint64 of
    // centavos holds. A Currency is first rounded to centavos (half away
    // from zero).
    static QString GetExtenso(Currency valor);
    static QString GetExtensoCentavos(qint64 centavos);
};

} // namespace zorv
