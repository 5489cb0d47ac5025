/*
 * Reduces registry numbers to their ASCII digits, then completes, checks or formats them.
 * Validation recomputes the check digits from the leading ones and compares the whole number.
 */
#include "platform/rtl/Documentos.h"

namespace zorv {

namespace {

int digitoVerificador(const QString &digits, const int *weights, int count)
{
    int sum = 0;
    for (int i = 0; i < count; ++i)
        sum += digits.at(i).digitValue() * weights[i];
    const int rest = sum % 11;
    // Remainders 0 and 1 give 0, because 11 - rest would be 11 or 10, not a single digit.
    return rest < 2 ? 0 : 11 - rest;
}

bool repetido(const QString &digits)
{
    // 111.111.111-11 satisfies its check digits, so repetition needs its own test. at(0) requires
    // a non-empty text; callers check the length first.
    return digits.count(digits.at(0)) == digits.size();
}

const int kPesosCnpj1[12] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
const int kPesosCnpj2[13] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
const int kPesosCpf1[9] = {10, 9, 8, 7, 6, 5, 4, 3, 2};
const int kPesosCpf2[10] = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2};

} // namespace

QString fSohNumeros(const QString &text)
{
    QString out;
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out += c;
    return out;
}

QString completaCnpj(const QString &base12)
{
    // Digits past the twelfth are dropped, so a full number may be passed too.
    QString d = fSohNumeros(base12).left(12);
    if (d.size() != 12)
        return QString();
    d += QString::number(digitoVerificador(d, kPesosCnpj1, 12));
    d += QString::number(digitoVerificador(d, kPesosCnpj2, 13));
    return d;
}

QString completaCpf(const QString &base9)
{
    QString d = fSohNumeros(base9).left(9);
    if (d.size() != 9)
        return QString();
    d += QString::number(digitoVerificador(d, kPesosCpf1, 9));
    // The second digit also weighs the first, so the order is fixed: 123456789 sums to 210, rest
    // 1, digit 0; then 255, rest 2, digit 9.
    d += QString::number(digitoVerificador(d, kPesosCpf2, 10));
    return d;
}

bool cnpjValido(const QString &cnpj)
{
    const QString d = fSohNumeros(cnpj);
    return d.size() == 14 && !repetido(d) && completaCnpj(d.left(12)) == d;
}

bool cpfValido(const QString &cpf)
{
    const QString d = fSohNumeros(cpf);
    return d.size() == 11 && !repetido(d) && completaCpf(d.left(9)) == d;
}

QString formataCnpj(const QString &cnpj)
{
    const QString d = fSohNumeros(cnpj);
    // Only the digit count matters here; any other length returns the text as it came.
    if (d.size() != 14)
        return cnpj;
    return QStringLiteral("%1.%2.%3/%4-%5").arg(d.mid(0, 2), d.mid(2, 3), d.mid(5, 3), d.mid(8, 4), d.mid(12, 2));
}

QString formataCpf(const QString &cpf)
{
    const QString d = fSohNumeros(cpf);
    if (d.size() != 11)
        return cpf;
    return QStringLiteral("%1.%2.%3-%4").arg(d.mid(0, 3), d.mid(3, 3), d.mid(6, 3), d.mid(9, 2));
}

} // namespace zorv
