// Value, date, book and reconciled-flag texts of imported lines.
#include "platform/importacao/TImportacaoLancamentoContabilTxtMgr.h"

namespace zorv {

namespace {

// Accepts ASCII digits alone, so the number conversions that rely on it meet no sign, blank or
// other script's digit. Empty text fails, and with it an empty thousand group, integer part or
// date part.
bool importacaoValoresSoDigitos(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (QChar ch : s)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    return true;
}

// Digits of the integer part with thousand groups: "1.234.567" or "1234567".
bool importacaoValoresInteiroAgrupado(QStringView s, QString &digitos)
{
    if (!s.contains(QLatin1Char('.'))) {
        if (!importacaoValoresSoDigitos(s))
            return false;
        digitos = s.toString();
        return true;
    }
    const auto grupos = s.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < grupos.size(); ++i) {
        const QStringView g = grupos[i];
        // The first group may have one to three digits, each later one exactly three: "1.234.567"
        // passes, "1234.567" and "1.23" do not.
        if (!importacaoValoresSoDigitos(g) || (i == 0 ? g.size() > 3 : g.size() != 3))
            return false;
    }
    digitos.clear();
    for (QStringView g : grupos)
        digitos += g;
    return true;
}

// The value in ten-thousandths; nullopt when the text is not a value.
std::optional<qint64> importacaoValoresLe(const QString &texto, bool &negativo)
{
    QString t = texto.trimmed();
    negativo = false;
    if (t.startsWith(QLatin1String("R$"), Qt::CaseInsensitive))
        t = t.mid(2).trimmed();
    // The currency mark is taken off before the sign, so "R$ -5,00" is read, while "-R$ 5,00"
    // keeps its "R$" and fails the digit check.
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negativo = t.front() == QLatin1Char('-');
        t = t.mid(1).trimmed();
    }
    if (t.isEmpty())
        return std::nullopt;
    QString inteiro;
    // This is a view into t, so t must not change once it is set.
    QStringView decimais;
    // A comma settles the reading: it is the decimal mark and dots before it can only be thousand
    // groups. A second comma makes the text invalid.
    const qsizetype virgula = t.indexOf(QLatin1Char(','));
    if (virgula >= 0) {
        if (t.indexOf(QLatin1Char(','), virgula + 1) >= 0)
            return std::nullopt;
        decimais = QStringView(t).mid(virgula + 1);
        if (!importacaoValoresInteiroAgrupado(QStringView(t).left(virgula), inteiro) || decimais.isEmpty())
            return std::nullopt;
    } else {
        const qsizetype ponto = t.indexOf(QLatin1Char('.'));
        // Without a comma a single dot is the decimal mark: "12.50" is twelve and a half, and
        // "1.234" is refused below for its three decimals. Two or more dots are read as thousand
        // groups.
        if (ponto >= 0 && t.indexOf(QLatin1Char('.'), ponto + 1) < 0) {
            inteiro = t.left(ponto);
            decimais = QStringView(t).mid(ponto + 1);
            if (!importacaoValoresSoDigitos(inteiro) || decimais.isEmpty())
                return std::nullopt;
        } else if (!importacaoValoresInteiroAgrupado(t, inteiro)) {
            return std::nullopt;
        }
    }
    if (!decimais.isEmpty() && (!importacaoValoresSoDigitos(decimais) || decimais.size() > 2))
        return std::nullopt;
    // Leading zeros do not count towards the size limit.
    while (inteiro.size() > 1 && inteiro.front() == QLatin1Char('0'))
        inteiro.remove(0, 1);
    // Thirteen digits times 10000 stay below 10^17, well inside qint64, so the multiplication
    // cannot overflow.
    if (inteiro.size() > 13)
        return std::nullopt;
    qint64 valor = inteiro.toLongLong() * 10000;
    // Decimals are padded on the right to four digits: in "1.234,5" the "5" becomes 5000, and
    // 12340000 + 5000 gives 12345000.
    if (!decimais.isEmpty())
        valor += decimais.toString().leftJustified(4, QLatin1Char('0')).toLongLong();
    return valor;
}

// Serials 59 and 60 both give 28/02/1900 and 61 gives 01/03/1900. The caller checks the range;
// none is checked here.
QDate importacaoValoresSerial(qint64 serial)
{
    // Day counting of the spreadsheets: day 1 is 01/01/1900 and 1900 is
    // taken as a leap year, so day 60 (their 29/02/1900) is read as
    // 28/02/1900 and from day 61 on the count runs from 30/12/1899.
    if (serial >= 61)
        return QDate(1899, 12, 30).addDays(serial);
    if (serial == 60)
        return QDate(1900, 2, 28);
    return QDate(1899, 12, 31).addDays(serial);
}

} // namespace

// Zero is accepted but blank text is not: it has no value to read and raises the invalid-value
// error.
Currency TImportacaoLancamentoContabilTxtMgr::ConverteValorOpcional(const QString &texto, qint64 linha,
                                                                   const QString &campo)
{
    bool negativo = false;
    const auto v = importacaoValoresLe(texto, negativo);
    if (!v)
        throw EImportacao::Na(linha, campo, QStringLiteral("valor inválido \"%1\".").arg(texto.trimmed()));
    // The magnitude is tested as well as the sign, so "-0,00" passes as zero.
    if (negativo && *v > 0)
        throw EImportacao::Na(linha, campo, QStringLiteral("o valor deve ser maior que zero."));
    return Currency::fromRaw(*v);
}

Currency TImportacaoLancamentoContabilTxtMgr::ConverteValor(const QString &texto, qint64 linha, const QString &campo)
{
    const Currency v = ConverteValorOpcional(texto, linha, campo);
    // Negative amounts have already raised the error in ConverteValorOpcional, so what is left to
    // refuse here is zero.
    if (v.raw() <= 0)
        throw EImportacao::Na(linha, campo, QStringLiteral("o valor deve ser maior que zero."));
    return v;
}

// Tries the forms in a fixed order: eight digits as day, month, year; year-month-day with dashes;
// day, month and year with one separator; then a serial day number. Text that fits none, or names
// no real day, raises the error.
QDate TImportacaoLancamentoContabilTxtMgr::ConverteData(const QString &texto, qint64 linha, const QString &campo)
{
    const QString t = texto.trimmed();
    const auto invalida = [&]() {
        return EImportacao::Na(linha, campo, QStringLiteral("data inválida \"%1\".").arg(t));
    };
    int d = 0, m = 0, a = 0;
    bool formaConhecida = false;
    // Eight digits are always a written date, "01022024" being 01/02/2024. Serials are limited to
    // seven digits, so the two forms cannot be confused.
    if (t.size() == 8 && importacaoValoresSoDigitos(t)) {
        d = t.left(2).toInt();
        m = t.mid(2, 2).toInt();
        a = t.mid(4).toInt();
        formaConhecida = true;
    } else if (t.size() == 10 && t[4] == QLatin1Char('-') && t[7] == QLatin1Char('-')) {
        // Text with dashes in these places but other characters among the digits stays
        // unrecognised and is refused below, without being tried as another form.
        if (importacaoValoresSoDigitos(QStringView(t).left(4)) && importacaoValoresSoDigitos(QStringView(t).mid(5, 2))
            && importacaoValoresSoDigitos(QStringView(t).mid(8))) {
            a = t.left(4).toInt();
            m = t.mid(5, 2).toInt();
            d = t.mid(8).toInt();
            formaConhecida = true;
        }
    } else {
        // The first separator that yields three parts decides, and the loop ends there even if the
        // parts are not a date. Mixed separators, as in "1/2-2024", never yield three parts.
        for (QChar sep : {QLatin1Char('/'), QLatin1Char('-'), QLatin1Char('.')}) {
            const auto partes = QStringView(t).split(sep);
            if (partes.size() != 3)
                continue;
            if (importacaoValoresSoDigitos(partes[0]) && partes[0].size() <= 2 && importacaoValoresSoDigitos(partes[1])
                && partes[1].size() <= 2 && importacaoValoresSoDigitos(partes[2]) && partes[2].size() == 4) {
                d = partes[0].toInt();
                m = partes[1].toInt();
                a = partes[2].toInt();
                formaConhecida = true;
            }
            break;
        }
        // "45000.5" arrives here because its dot gives two parts, not three; it is read as serial
        // 45000, 15/03/2023. A dot with nothing after it is refused.
        if (!formaConhecida) {
            // A serial day number, its fraction (the time of day) ignored.
            const qsizetype ponto = t.indexOf(QLatin1Char('.'));
            const QStringView inteiro = ponto < 0 ? QStringView(t) : QStringView(t).left(ponto);
            const QStringView fracao = ponto < 0 ? QStringView() : QStringView(t).mid(ponto + 1);
            if (importacaoValoresSoDigitos(inteiro) && inteiro.size() <= 7
                && (ponto < 0 || importacaoValoresSoDigitos(fracao))) {
                const qint64 serial = inteiro.toLongLong();
                // The upper limit is the serial of 31/12/9999, which keeps the year within four
                // digits.
                if (serial < 1 || serial > 2958465)
                    throw invalida();
                return importacaoValoresSerial(serial);
            }
        }
    }
    // The digit checks let through days such as 31/02, so the calendar check is made here, once
    // for all the written forms.
    if (!formaConhecida || !QDate::isValid(a, m, d) || a < 1)
        throw invalida();
    return QDate(a, m, d);
}

// Blank text counts as 0. The comparison is on text, not on the number, so "01" is refused.
int TImportacaoLancamentoContabilTxtMgr::ConverteContabilizacao(const QString &texto, qint64 linha)
{
    const QString t = texto.trimmed();
    if (t.isEmpty() || t == QLatin1String("0"))
        return 0;
    if (t == QLatin1String("1"))
        return 1;
    if (t == QLatin1String("2"))
        return 2;
    throw EImportacao::Na(linha, QStringLiteral("Contabilização:"), QStringLiteral("contabilização inválida \"%1\".").arg(t));
}

// The result combines two sides: 1 for "D", 2 for "C", and 3, their sum, for a plain yes. Case
// does not matter.
int TImportacaoLancamentoContabilTxtMgr::ConverteConciliado(const QString &texto, qint64 linha)
{
    const QString t = texto.trimmed().toUpper();
    // The empty entry makes blank text count as not reconciled.
    static const QStringList nenhum = {QString(), QStringLiteral("N"), QStringLiteral("NAO"), QStringLiteral("NÃO"),
                                       QStringLiteral("FALSE"), QStringLiteral("0")};
    static const QStringList ambos = {QStringLiteral("S"), QStringLiteral("SIM"), QStringLiteral("TRUE"),
                                      QStringLiteral("T"), QStringLiteral("1")};
    if (nenhum.contains(t))
        return 0;
    if (ambos.contains(t))
        return 3;
    if (t == QLatin1String("D"))
        return 1;
    if (t == QLatin1String("C"))
        return 2;
    // The message quotes the text as it came, not its upper-case form.
    throw EImportacao::Na(linha, QStringLiteral("Conciliado:"),
                          QStringLiteral("conciliado inválido \"%1\".").arg(texto.trimmed()));
}

} // namespace zorv
