/*
 * Converts between the text of an ECD record and typed values, in both directions, without state
 * of its own. On the way in, a line is split into pieces and the converters turn a piece into a
 * label, a date or an amount; on the way out, the matching writers give text that is joined into a
 * bar-delimited line. Bad input is treated unevenly: a bad date or an unwritable field raises an
 * exception, while an unreadable amount becomes zero. The two Windows-1252 functions share one
 * table for the codes where that encoding departs from Latin-1.
 */
#include "platform/legal/CampoECD.h"

#include <QHash>

#include <array>

namespace zorv::ecd {

namespace {

// Windows-1252 at 0x80-0x9F; the five bytes it leaves unused map to the
// control character of the same number.
constexpr std::array<char16_t, 32> kCp1252Alto = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Lets one parser serve both bytes and UTF-16 units. A plain char passes through unsigned char
// first, so a byte above 0x7F does not turn into a huge number by sign extension.
template <typename Ch>
constexpr unsigned codigoDe(Ch c) noexcept
{
    if constexpr (std::is_same_v<Ch, char>)
        return static_cast<unsigned char>(c);
    else
        return static_cast<unsigned>(c);
}

// Reads an amount of the layout into ten-thousandths; false when the text is
// not one. Rounds half away from zero beyond the fourth place.
template <typename Ch>
bool lerValor(const Ch *p, qsizetype n, qint64 &raw)
{
    qsizetype i = 0;
    while (i < n && codigoDe(p[i]) <= 32)
        ++i;
    while (n > i && codigoDe(p[n - 1]) <= 32)
        --n;
    // One minus sign is taken here, before the digits; a second one, or a plus sign, reaches the
    // digit loop and makes the text invalid.
    bool negativo = false;
    if (i < n && codigoDe(p[i]) == '-') {
        negativo = true;
        ++i;
    }
    qint64 inteiro = 0;
    qint64 fracao = 0; // four places
    int casas = 0;
    bool arredondaAcima = false;
    bool algumDigito = false;
    bool virgula = false;
    for (; i < n; ++i) {
        const unsigned c = codigoDe(p[i]);
        if (c == ',') {
            if (virgula)
                return false;
            virgula = true;
            continue;
        }
        if (c < '0' || c > '9')
            return false;
        algumDigito = true;
        const int d = int(c - '0');
        if (!virgula) {
            // The builtins report overflow instead of wrapping, so an integer part beyond 64 bits
            // is rejected.
            if (__builtin_mul_overflow(inteiro, qint64(10), &inteiro) || __builtin_add_overflow(inteiro, qint64(d), &inteiro))
                return false;
        } else if (casas < 4) {
            fracao = fracao * 10 + d;
            ++casas;
        } else if (casas == 4) {
            // The fifth decimal alone decides the rounding; later ones are still checked to be
            // digits but no longer count. "12,34567" gives inteiro 12, fracao 3456 and a 7 that
            // rounds up, so raw ends as 123457.
            arredondaAcima = d >= 5;
            ++casas;
        }
    }
    if (!algumDigito)
        return false;
    // Pads the fraction to four places: ",5" arrives as 5 with one place and becomes 5000.
    for (int c = casas; c < 4; ++c)
        fracao *= 10;
    qint64 total = 0;
    if (__builtin_mul_overflow(inteiro, Currency::Scale, &total) || __builtin_add_overflow(total, fracao, &total))
        return false;
    if (arredondaAcima && __builtin_add_overflow(total, qint64(1), &total))
        return false;
    // The sign is applied after rounding, which is what makes halves go away from zero on both
    // sides. total is not negative here, so negating it cannot overflow.
    raw = negativo ? -total : total;
    return true;
}

// Tabs and other codes below 32 are refused too, not just line breaks.
bool campoInvalido(const QString &valor)
{
    for (QChar c : valor)
        if (c == u'|' || c.unicode() < 32)
            return true;
    return false;
}

} // namespace

QStringList SepararCampos(const QString &prLinha)
{
    qsizetype ini = 0, fim = prLinha.size();
    while (ini < fim && prLinha.at(ini).unicode() <= 32)
        ++ini;
    while (fim > ini && prLinha.at(fim - 1).unicode() <= 32)
        --fim;
    QStringList campos = QStringView(prLinha).mid(ini, fim - ini).toString().split(u'|');
    // Exactly one empty piece is dropped, the one made by the closing bar, so an empty last field
    // survives: "|A||" gives "", "A", "". The size test keeps the single piece of an empty line.
    if (campos.size() > 1 && campos.constLast().isEmpty())
        campos.removeLast();
    return campos;
}

QString ConverterGrupo(const QString &pValor)
{
    bool ok = false;
    const int codigo = pValor.trimmed().toInt(&ok);
    switch (ok ? codigo : 0) {
    case 1: return QStringLiteral("Ativo");
    case 2: return QStringLiteral("Passivo");
    case 3: return QStringLiteral("Patrimônio líquido");
    case 4: return QStringLiteral("Receitas");
    case 5: return QStringLiteral("Despesas");
    case 9: return QStringLiteral("Outros");
    default: return pValor;
    }
}

QString ConverterTipo(const QString &pValor)
{
    return pValor.compare(u"S", Qt::CaseInsensitive) == 0 ? QStringLiteral("T") : QString();
}

QDate ConverterData(const QString &prData)
{
    const QString t = prData.trimmed();
    // Digits are checked one by one because toInt would also accept a sign, as in "+1".
    bool digitos = t.size() == 8;
    for (qsizetype i = 0; digitos && i < t.size(); ++i)
        digitos = t.at(i) >= u'0' && t.at(i) <= u'9';
    QDate data;
    // QDate rejects impossible days, so "31022024" stays invalid and meets the same exception as
    // text that is not eight digits.
    if (digitos)
        data = QDate(t.mid(4, 4).toInt(), t.mid(2, 2).toInt(), t.left(2).toInt());
    if (!data.isValid())
        throw ErroLeituraECD(QStringLiteral("\"%1\" não é uma data válida no formato ddmmaaaa.").arg(prData));
    return data;
}

QString EscreverData(const QDate &data)
{
    return data.isValid() ? data.toString(QStringLiteral("ddMMyyyy")) : QString();
}

Currency ConverterValor(QStringView texto)
{
    qint64 raw = 0;
    return lerValor(texto.utf16(), texto.size(), raw) ? Currency::fromRaw(raw) : Currency();
}

Currency ConverterValor(QByteArrayView texto)
{
    qint64 raw = 0;
    return lerValor(texto.data(), texto.size(), raw) ? Currency::fromRaw(raw) : Currency();
}

QString EscreverValor(Currency valor, int casas)
{
    QString t = valor.toDbString(casas);
    t.replace(u'.', u',');
    return t;
}

QString EscreverLinha(const QStringList &campos)
{
    QString linha;
    linha.reserve(2 + campos.size() * 8);
    linha += u'|';
    for (const QString &c : campos) {
        if (campoInvalido(c))
            throw ErroEscritaECD(QStringLiteral("O valor \"%1\" não pode ser escrito num campo do ECD: contém \"|\" ou um caractere de controle.").arg(c));
        linha += c;
        linha += u'|';
    }
    return linha;
}

QString DecodificarWindows1252(QByteArrayView bytes)
{
    // Latin-1 decoding gives one QChar for each byte, so index i means the same place in both and
    // the loop can patch the text where it stands.
    QString texto = QString::fromLatin1(bytes);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0x80 && b <= 0x9F)
            texto[i] = QChar(kCp1252Alto[b - 0x80]);
    }
    return texto;
}

QByteArray CodificarWindows1252(QStringView texto)
{
    // The reverse table is built on first use from the decoding table, so the two directions
    // cannot drift apart.
    static const QHash<char16_t, char> reverso = [] {
        QHash<char16_t, char> r;
        for (int i = 0; i < 32; ++i)
            r.insert(kCp1252Alto[size_t(i)], char(0x80 + i));
        return r;
    }();
    QByteArray bytes(texto.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto[i].unicode();
        // Codes 0x80 to 0x9F must not be copied straight through, since those bytes mean other
        // characters in Windows-1252; they go through the reverse table like everything above
        // 0xFF.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
            bytes[i] = char(c);
        else
            bytes[i] = reverso.value(c, '?');
    }
    return bytes;
}

} // namespace zorv::ecd
