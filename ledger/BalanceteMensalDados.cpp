/*
 * Works out what the trial balance shows and filters by: amount texts, row colours, column titles,
 * month ranges and SQL conditions. The functions keep no state, so each result depends only on the
 * arguments. Months travel as yyyymm integers, split with / 100 and % 100. The text from
 * filtroFiliaisBalancete is in the form filtroContasMarcadas takes as its branch filter.
 */
#include "ledger/BalanceteMensalDados.h"

#include "platform/rtl/TPeriodicidade_QZM.h"

namespace zorv {

QString getFormataValorRelatorio(Currency valor, bool mostraZero, bool negrito, int coluna, int apresentacaoSinais,
                                 int decimais, QChar separadorDecimal, QChar separadorMilhar)
{
    Q_UNUSED(mostraZero);
    Q_UNUSED(negrito);
    Q_UNUSED(coluna);
    // The sign is later read from this rounded value, so -0.004 with two decimals comes out as
    // zero without a minus.
    const Currency arredondado = valor.rounded(decimais);
    QString digitos = arredondado.abs().toDbString(decimais);   // "1234.56"
    QString inteiro = digitos.section(QLatin1Char('.'), 0, 0);
    const QString fracao = digitos.section(QLatin1Char('.'), 1, 1);
    // Working from the right keeps the remaining positions valid: "1234567" gets a separator at 4,
    // then at 1. Stopping at 0 avoids a leading separator in "123".
    for (int i = int(inteiro.size()) - 3; i > 0; i -= 3)
        inteiro.insert(i, separadorMilhar);
    const QString absoluto = fracao.isEmpty() ? inteiro : inteiro + separadorDecimal + fracao;
    if (!arredondado.isNegative())
        return absoluto;
    // Only negative amounts get here; a presentation other than 1 or 2 takes the leading minus.
    switch (apresentacaoSinais) {
    case 1: return absoluto + QLatin1Char('-');
    case 2: return QLatin1Char('(') + absoluto + QLatin1Char(')');
    default: return QLatin1Char('-') + absoluto;
    }
}

QColor corLinhaBalancete(Currency valor, int tipoConta, bool destacaInverso, bool destacarAnalit, const QColor &atual)
{
    // Tested first, so red wins over the account type colours.
    if (destacaInverso && valor.isNegative())
        return QColor(0xFF, 0, 0);
    if (destacarAnalit) {
        if (tipoConta == 0)
            return QColor(0, 0, 0xFF);
        if (tipoConta == 2)
            return QColor(0, 0x80, 0);
    }
    return atual;
}

namespace {
// The month is padded to two digits: 202403 gives "03/2024".
QString refComBarras(int yyyymm) { return QStringLiteral("%1/%2").arg(yyyymm % 100, 2, 10, QLatin1Char('0')).arg(yyyymm / 100); }
} // namespace

QString tituloColunaBalancete(int modelo, int primeiroMes, int ultimoMes)
{
    switch (modelo) {
    case tpsAnual: return QString::number(primeiroMes / 100);
    case tpsTrimestral: return refComBarras(primeiroMes) + QStringLiteral(" a ") + refComBarras(ultimoMes);
    default: return refComBarras(primeiroMes);
    }
}

QPair<int, int> periodoLancamentosBalancete(const QString &campo, int modelo, int refIni, int refFin)
{
    if (!campo.startsWith(QLatin1String("BDSALDO"), Qt::CaseInsensitive))
        return {refIni, refFin};
    bool ok = false;
    const int m = campo.mid(7).toInt(&ok);
    // "BDSALDO_ANTERIOR" passes the prefix test but fails here, since "_ANTERIOR" is no number.
    // Months such as 00 or 13 are turned away as well.
    if (!ok || m % 100 < 1 || m % 100 > 12)
        return {refIni, refFin};
    // Counts in whole months so that the year carries over: 202403 plus 11 is 24301 months, which
    // is year 2025 and remainder 1, so 202502.
    auto soma = [](int yyyymm, int meses) {
        const int total = (yyyymm / 100) * 12 + (yyyymm % 100 - 1) + meses;
        return (total / 12) * 100 + total % 12 + 1;
    };
    switch (modelo) {
    case tpsTrimestral: {
        // May gives (5 - 1) / 3 + 1 = 2, and quarter 2 ends in month 6, so 202405 covers 202405 to
        // 202406.
        const int trimestre = (m % 100 - 1) / 3 + 1;
        return {m, (m / 100) * 100 + trimestre * 3};
    }
    case tpsAnual: return {m, soma(m, 11)};
    default: return {m, m};
    }
}

QString filtroContasMarcadas(const QList<ContaMarcadaBalancete> &contas, bool porFilialEmpresaConta,
                             const QString &filtroFiliais)
{
    QStringList partes;
    for (const ContaMarcadaBalancete &c : contas) {
        QString p = QStringLiteral(" BDCTALON = '") + QString(c.classificacao).replace(QLatin1Char('\''), QStringLiteral("''")) +
                    QLatin1Char('\'');
        // "and" binds tighter than "or" in SQL, so each account and branch pair holds together
        // without parentheses.
        if (porFilialEmpresaConta)
            p += QStringLiteral(" and bdcodempfilial = ") + QString::number(c.filial);
        partes << p;
    }
    QString texto = partes.join(QStringLiteral(" or "));
    // Both sides need parentheses here, or the branch condition would apply to the last account
    // only. With no account checked the text stays empty, whatever the branches.
    if (!filtroFiliais.isEmpty() && !texto.isEmpty())
        texto = QLatin1Char('(') + texto + QStringLiteral(") and (") + filtroFiliais + QLatin1Char(')');
    return texto;
}

QString filtroFiliaisBalancete(const QList<int> &filiais)
{
    // An empty list gives an empty text, which filtroContasMarcadas reads as no branch filter.
    QStringList partes;
    for (int f : filiais)
        partes << QStringLiteral("BDCODEMPFILIAL = ") + QString::number(f);
    return partes.join(QStringLiteral(" or "));
}

} // namespace zorv
