/*
 * Checks, completes and formats Brazilian registry numbers from the digits of a text. The CEI,
 * CAEPF and process checks drop the check digits of a full number, let the matching Completa
 * method work them out again and compare the result with the input, so each rule is written once.
 * CNPJ and CPF go to functions declared elsewhere. GetTipo() tries the checks in turn to find the
 * kind, and GetMascara_CCNPJ_CCPF_CCEI_CAEPF() formats by it.
 */
#include "platform/rtl/TCNPJ_CPF_CEI_CAEPF_QZM.h"

#include "platform/rtl/Documentos.h"

namespace zorv {

namespace documento_detail {

// Without this test a CEI of twelve zeros would pass: its weighted sum is 0 and so is the digit
// worked out from it.
bool umDigitoRepetido(const QString &d)
{
    return !d.isEmpty() && d.count(d.at(0)) == d.size();
}

// Remainder of a long number written in digits, divided by m.
int restoDigitos(const QString &d, int m)
{
    // Goes digit by digit because the process number reaches 20 digits here, more than 64 bits
    // hold, while r stays below m. For "123" and 97, r goes 1, 12, 26.
    int r = 0;
    for (QChar c : d)
        r = (r * 10 + c.digitValue()) % m;
    return r;
}

} // namespace documento_detail

using namespace documento_detail;

const QList<TTipoDocumento_QZM> &TCNPJ_CPF_CEI_CAEPF_QZM::Tipos()
{
    static const QList<TTipoDocumento_QZM> t{tdCNPJ, tdCPF, tdCEI, tdCAEPF, tdNumeroProcesso, tdNumeroCCP};
    return t;
}

QString TCNPJ_CPF_CEI_CAEPF_QZM::Nome(TTipoDocumento_QZM tipo)
{
    switch (tipo) {
    case tdCNPJ: return QStringLiteral("CNPJ");
    case tdCPF: return QStringLiteral("CPF");
    case tdCEI: return QStringLiteral("CEI");
    case tdCAEPF: return QStringLiteral("CAEPF");
    case tdNumeroProcesso: return QStringLiteral("Número do processo");
    case tdNumeroCCP: return QStringLiteral("Número CCP");
    }
    return QString();
}

QString TCNPJ_CPF_CEI_CAEPF_QZM::Mascara(TTipoDocumento_QZM tipo)
{
    switch (tipo) {
    case tdCNPJ: return QStringLiteral("99.999.999/9999-99");
    case tdCPF: return QStringLiteral("999.999.999-99");
    case tdCEI: return QStringLiteral("99.999.99999/99");
    case tdCAEPF: return QStringLiteral("999.999.999/999-99");
    case tdNumeroProcesso: return QStringLiteral("9999999-99.9999.9.99.9999");
    case tdNumeroCCP: return QString();
    }
    return QString();
}

int TCNPJ_CPF_CEI_CAEPF_QZM::Tamanho(TTipoDocumento_QZM tipo)
{
    if (tipo == tdNumeroCCP)
        return 15;
    // Counts the digit places of the mask, so changing a mask changes the length too: the CEI mask
    // gives 2 + 3 + 5 + 2 = 12.
    return int(Mascara(tipo).count(QLatin1Char('9')));
}

QString TCNPJ_CPF_CEI_CAEPF_QZM::GetSohNumeros(const QString &texto) { return fSohNumeros(texto); }

bool TCNPJ_CPF_CEI_CAEPF_QZM::GetCNPJ_OK(const QString &texto) { return cnpjValido(texto); }

bool TCNPJ_CPF_CEI_CAEPF_QZM::GetCPF_OK(const QString &texto) { return cpfValido(texto); }

bool TCNPJ_CPF_CEI_CAEPF_QZM::GetCEI_OK(const QString &texto)
{
    const QString d = fSohNumeros(texto);
    return d.size() == 12 && !documento_detail::umDigitoRepetido(d) && CompletaCEI(d.left(11)) == d;
}

bool TCNPJ_CPF_CEI_CAEPF_QZM::GetCAEPF_OK(const QString &texto)
{
    const QString d = fSohNumeros(texto);
    return d.size() == 14 && !documento_detail::umDigitoRepetido(d) && CompletaCAEPF(d.left(12)) == d;
}

bool TCNPJ_CPF_CEI_CAEPF_QZM::GetNumeroProcesso_OK(const QString &texto)
{
    const QString d = fSohNumeros(texto);
    // Needed before the comparison: a text without digits would give an empty base,
    // CompletaNumeroProcesso() would answer an empty text, and the two would be equal.
    if (d.size() != 20)
        return false;
    return CompletaNumeroProcesso(d.left(7) + d.mid(9)) == d;
}

bool TCNPJ_CPF_CEI_CAEPF_QZM::GetDocumento_OK(const QString &texto, TTipoDocumento_QZM tipo)
{
    switch (tipo) {
    case tdCNPJ: return GetCNPJ_OK(texto);
    case tdCPF: return GetCPF_OK(texto);
    case tdCEI: return GetCEI_OK(texto);
    case tdCAEPF: return GetCAEPF_OK(texto);
    case tdNumeroProcesso: return GetNumeroProcesso_OK(texto);
    case tdNumeroCCP: return !texto.trimmed().isEmpty();
    }
    return false;
}

QString TCNPJ_CPF_CEI_CAEPF_QZM::CompletaCNPJ(const QString &base) { return completaCnpj(base); }

QString TCNPJ_CPF_CEI_CAEPF_QZM::CompletaCPF(const QString &base) { return completaCpf(base); }

QString TCNPJ_CPF_CEI_CAEPF_QZM::CompletaCEI(const QString &base)
{
    // Weights 7 4 1 8 5 2 1 6 3 7 4; the tens and units of the sum are
    // added, and the digit is what takes the units of that to ten.
    static const int pesos[11] = {7, 4, 1, 8, 5, 2, 1, 6, 3, 7, 4};
    const QString d = fSohNumeros(base);
    if (d.size() != 11)
        return QString();
    int soma = 0;
    for (int i = 0; i < 11; ++i)
        soma += d.at(i).digitValue() * pesos[i];
    // For base 12345678901 the sum is 173, t is 7 + 3 = 10 and the digit is 0; the outer % 10
    // turns the 10 left by 10 - 0 into that 0.
    const int t = (soma % 100) / 10 + soma % 10;
    const int dv = (10 - t % 10) % 10;
    return d + QString::number(dv);
}

QString TCNPJ_CPF_CEI_CAEPF_QZM::CompletaCAEPF(const QString &base)
{
    // The two digits a CNPJ of the same twelve digits would take, read as
    // one number, plus 12, within 0..99.
    const QString d = fSohNumeros(base);
    if (d.size() != 12)
        return QString();
    const QString cnpj = completaCnpj(d);
    // CNPJ digits 95 give 107, kept as 7 and written "07"; the padding keeps the whole number at
    // 14 digits.
    const int dv = (cnpj.right(2).toInt() + 12) % 100;
    return d + QStringLiteral("%1").arg(dv, 2, 10, QLatin1Char('0'));
}

QString TCNPJ_CPF_CEI_CAEPF_QZM::CompletaNumeroProcesso(const QString &base)
{
    // NNNNNNN-DD.AAAA.J.TR.OOOO: DD = 98 - (NNNNNNN AAAA J TR OOOO 00 mod 97).
    const QString d = fSohNumeros(base);
    if (d.size() != 18)
        return QString();
    // The remainder is 0 to 96, so dv is 2 to 98 and a value under 10 needs the padding to keep
    // the number at 20 digits.
    const int dv = 98 - restoDigitos(d + QStringLiteral("00"), 97);
    return d.left(7) + QStringLiteral("%1").arg(dv, 2, 10, QLatin1Char('0')) + d.mid(7);
}

QString TCNPJ_CPF_CEI_CAEPF_QZM::Formata(const QString &texto, TTipoDocumento_QZM tipo)
{
    if (tipo == tdNumeroCCP)
        return texto.trimmed();
    const QString mascara = Mascara(tipo);
    const QString d = fSohNumeros(texto);
    QString out;
    out.reserve(mascara.size());
    int i = 0;
    // The mask drives the loop, so digits beyond its places are dropped. For a CPF, "12345" gives
    // "123.45 .   -".
    for (QChar m : mascara) {
        if (m == QLatin1Char('9'))
            out += i < d.size() ? d.at(i++) : QLatin1Char(' ');
        else
            out += m;
    }
    while (out.endsWith(QLatin1Char(' ')))
        out.chop(1);
    return out;
}

bool TCNPJ_CPF_CEI_CAEPF_QZM::GetTipo(const QString &texto, TTipoDocumento_QZM &tipo)
{
    const QString d = fSohNumeros(texto);
    // A CAEPF pair is the CNPJ pair plus 12, so no fourteen digits pass both checks. When nothing
    // fits, tipo keeps the caller's value; tdNumeroCCP is never answered.
    if (GetCPF_OK(d))
        tipo = tdCPF;
    else if (GetCEI_OK(d))
        tipo = tdCEI;
    else if (GetCNPJ_OK(d))
        tipo = tdCNPJ;
    else if (GetCAEPF_OK(d))
        tipo = tdCAEPF;
    else if (GetNumeroProcesso_OK(d))
        tipo = tdNumeroProcesso;
    else
        return false;
    return true;
}

QString TCNPJ_CPF_CEI_CAEPF_QZM::GetMascara_CCNPJ_CCPF_CCEI_CAEPF(const QString &texto)
{
    TTipoDocumento_QZM tipo = tdCPF;
    if (!GetTipo(texto, tipo))
        return texto;
    return Formata(texto, tipo);
}

} // namespace zorv
