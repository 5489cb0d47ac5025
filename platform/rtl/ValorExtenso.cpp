/*
 * Writes amounts of money in words. Both public methods reduce their input to an unsigned count of
 * centavos and a sign, and extenso turns these into text. It splits the count into reais and
 * centavos; inteiro words the reais in groups of three digits, each worded by grupo, which also
 * words the centavos. The number tables are indexed directly by digit or number, so their order
 * and their empty first entries matter.
 */
#include "platform/rtl/Currency.h"

#include <QStringList>

#include <cstdint>
#include <vector>

namespace zorv {

namespace {

const char *const kUnidades[] = {"",      "um",    "dois",    "três",    "quatro",    "cinco",     "seis",
                                 "sete",  "oito",  "nove",    "dez",     "onze",      "doze",      "treze",
                                 "quatorze", "quinze", "dezesseis", "dezessete", "dezoito", "dezenove"};
const char *const kDezenas[] = {"", "", "vinte", "trinta", "quarenta", "cinquenta", "sessenta", "setenta", "oitenta", "noventa"};
const char *const kCentenas[] = {"",           "cento",      "duzentos",  "trezentos", "quatrocentos",
                                 "quinhentos", "seiscentos", "setecentos", "oitocentos", "novecentos"};

// Scales of the groups of three digits, from the thousands up: singular and plural.
struct Escala {
    const char *singular;
    const char *plural;
};
const Escala kEscalas[] = {{"mil", "mil"},
                           {"milhão", "milhões"},
                           {"bilhão", "bilhões"},
                           {"trilhão", "trilhões"},
                           {"quatrilhão", "quatrilhões"},
                           {"quintilhão", "quintilhões"}};

// 1..999 in words.
QString grupo(int n)
{
    // Only an exact hundred is "cem"; 101 takes "cento" from the table and becomes "cento e um".
    if (n == 100)
        return QStringLiteral("cem");
    QStringList partes;
    if (n >= 100)
        partes << QString::fromUtf8(kCentenas[n / 100]);
    const int resto = n % 100;
    if (resto >= 20) {
        partes << QString::fromUtf8(kDezenas[resto / 10]);
        if (resto % 10)
            partes << QString::fromUtf8(kUnidades[resto % 10]);
    } else if (resto > 0) {
        partes << QString::fromUtf8(kUnidades[resto]);
    }
    return partes.join(QStringLiteral(" e "));
}

// A whole number (above zero) in words, with the joining rules of the header.
QString inteiro(std::uint64_t n)
{
    std::vector<int> grupos;   // least significant first
    for (; n > 0; n /= 1000)
        grupos.push_back(int(n % 1000));
    struct Parte {
        QString texto;
        int valor;
    };
    std::vector<Parte> partes;   // most significant first, groups present only
    for (int i = int(grupos.size()) - 1; i >= 0; --i) {
        const int g = grupos[std::size_t(i)];
        // An empty group gets no words, not even its scale: 1.000.001 has groups 1, 0, 1 and reads
        // "um milhão e um".
        if (g == 0)
            continue;
        QString t = grupo(g);
        if (i > 0) {
            // Index 0 holds the thousands, so group i uses entry i - 1. A 64-bit number has at
            // most seven groups, which makes entry 5 the last one needed.
            const Escala &e = kEscalas[i - 1];
            t += QLatin1Char(' ') + QString::fromUtf8(g == 1 ? e.singular : e.plural);
        }
        partes.push_back({t, g});
    }
    QString out;
    for (std::size_t i = 0; i < partes.size(); ++i) {
        if (i > 0) {
            const bool ultima = i + 1 == partes.size();
            const int v = partes[i].valor;
            // 1.200 ends in group 200, a whole hundred, and gives "um mil e duzentos"; 1.234 ends
            // in 234 and takes the comma.
            out += ultima && (v < 100 || v % 100 == 0) ? QStringLiteral(" e ") : QStringLiteral(", ");
        }
        out += partes[i].texto;
    }
    return out;
}

QString extenso(std::uint64_t centavos, bool negativo)
{
    const std::uint64_t reais = centavos / 100;
    const int cents = int(centavos % 100);
    QString out;
    if (reais > 0) {
        out = inteiro(reais);
        // "um milhão de reais": the amount ends in a scale word of millions or more.
        if (reais >= 1000000 && reais % 1000000 == 0)
            out += QStringLiteral(" de");
        out += reais == 1 ? QStringLiteral(" real") : QStringLiteral(" reais");
    }
    if (cents > 0) {
        if (!out.isEmpty())
            out += QStringLiteral(" e ");
        out += grupo(cents) + (cents == 1 ? QStringLiteral(" centavo") : QStringLiteral(" centavos"));
    }
    // Tested before the sign is added, so zero carries no "menos ".
    if (out.isEmpty())
        return QStringLiteral("zero reais");
    return negativo ? QStringLiteral("menos ") + out : out;
}

} // namespace

QString TNumeric_QZM::GetExtensoCentavos(qint64 centavos)
{
    const bool negativo = centavos < 0;
    // The magnitude of the smallest qint64 does not fit a qint64.
    const std::uint64_t abs = negativo ? std::uint64_t(0) - std::uint64_t(centavos) : std::uint64_t(centavos);
    return extenso(abs, negativo);
}

QString TNumeric_QZM::GetExtenso(Currency valor)
{
    // Ten-thousandths to centavos, half away from zero, without overflow.
    const qint64 raw = valor.raw();
    const bool negativo = raw < 0;
    const std::uint64_t abs = negativo ? std::uint64_t(0) - std::uint64_t(raw) : std::uint64_t(raw);
    // A raw value of 12350 (1,2350) gives 123 centavos with 50 left over, so it rounds up to 124.
    // Rounding the magnitude makes -12350 give -124.
    std::uint64_t centavos = abs / 100;
    if (abs % 100 >= 50)
        ++centavos;
    return extenso(centavos, negativo && centavos > 0);
}

} // namespace zorv
