/*
 * Supplies the balance conference with its column choice, row filter, classification ranges,
 * amount texts and the accounts and cost centres it reads. The column captions tie the first part
 * together: words found in them become flags, and the flags decide the filter conditions. The
 * database reads trim the classifications and compare them in code, so their order does not hang
 * on the database's collation.
 */
#include "ledger/ConferenciaSaldosDados.h"

#include "platform/db/Sql.h"

#include <QSqlQuery>
#include <QStringList>

namespace zorv {

QStringList ColunasSaldoConferencia()
{
    // ColunasDaConferencia looks for "Anterior", "Movimento" and "Atual" in these captions, with
    // case respected, so a changed caption must keep its word.
    return {QStringLiteral("Saldo Anterior"), QStringLiteral("Movimento"), QStringLiteral("Saldo Atual")};
}

ColunasVisiveis ColunasDaConferencia(const QString &colunasSaldo)
{
    ColunasVisiveis v;
    v.anterior = colunasSaldo.contains(QLatin1String("Anterior"));
    v.movimento = colunasSaldo.contains(QLatin1String("Movimento"));
    v.atual = colunasSaldo.contains(QLatin1String("Atual"));
    return v;
}

QString FiltroZerosConferencia(const QString &colunasSaldo)
{
    const ColunasVisiveis v = ColunasDaConferencia(colunasSaldo);
    QStringList condicoes;
    if (v.anterior)
        condicoes << QStringLiteral(" ((BDSALDO_ANTERIOR <> 0) and (BDSALDO_ANTERIOR is not null)) ");
    if (v.movimento)
        condicoes << QStringLiteral(" ((BDMOVIMENTO <> 0) and (BDMOVIMENTO is not null)) ");
    if (v.atual)
        condicoes << QStringLiteral(" ((BDSALDO_ATUAL <> 0) and (BDSALDO_ATUAL is not null)) ");
    // With no column ticked there is no amount to test, and all analytic rows remain.
    if (condicoes.isEmpty())
        return QStringLiteral(" (BDTIPCTA = 1) ");
    // The outer parentheses keep the "or" conditions together; without them the analytic test
    // would bind to the last one only.
    return QStringLiteral("(") + condicoes.join(QStringLiteral(" or ")) + QStringLiteral(") and (BDTIPCTA = 1) ");
}

std::pair<QString, QString> FaixaNodoConferencia(const QString &classificacao)
{
    const QString cl = classificacao.trimmed();
    if (cl.isEmpty())
        return {QStringLiteral("0"), QString(60, QLatin1Char('9'))};
    // "1.1" gives the upper end "1.1." plus 56 nines. The dot sorts before the digits in byte
    // order, so "1.1.05" falls inside the range and "1.10" outside.
    return {cl, (cl + QLatin1Char('.')).leftJustified(60, QLatin1Char('9'))};
}

QString FormataValorSinais(Currency valor, int sinais, int grupo)
{
    const Currency absoluto = valor.isNegative() ? -valor : valor;
    const QString texto = absoluto.format(2);
    // Judged on the formatted text too, so a tiny negative amount that prints as "0,00" carries no
    // sign.
    const bool negativo = valor.isNegative() && texto != QLatin1String("0,00");
    switch (sinais) {
    case 1:
        return negativo ? texto + QLatin1Char('-') : texto;
    case 2:
        return negativo ? QLatin1Char('(') + texto + QLatin1Char(')') : texto;
    case 3: {
        if (valor.isZero() || texto == QLatin1String("0,00"))
            return texto;
        if (grupo == 0 || grupo == 4)
            return texto + (negativo ? QLatin1Char('C') : QLatin1Char('D'));
        if (grupo == 1 || grupo == 3)
            return texto + (negativo ? QLatin1Char('D') : QLatin1Char('C'));
        // The default grupo of -1 ends here, with the absolute amount and no letter.
        return texto;
    }
    default:
        return negativo ? QLatin1Char('-') + texto : texto;
    }
}

QString TextoCentroCustoConferencia(int codigo, const QString &nome)
{
    // The code is filled in before the name, so a "%1" inside a name is left as it is.
    return codigo == 0 ? QString() : QStringLiteral("%1 - %2").arg(codigo).arg(nome.trimmed());
}

std::vector<std::pair<QString, QString>> SinteticasDaConferencia(Connection &c, int plano, const QSet<int> &codigos)
{
    std::vector<std::pair<QString, QString>> out;
    QSqlQuery q = Sql::query(c,
                             QStringLiteral(" Select BDCODTPLA, BDCTALON, BDNOMCTA, BDTIPCTA from planos_tpla "
                                            " where bdcodplapadrao = ? and bdtipcta = 0  order by bdctalon "),
                             {plano});
    // The query brings all synthetic accounts of the chart; the choice by code is made here.
    while (q.next())
        if (codigos.contains(q.value(0).toInt()))
            out.emplace_back(q.value(1).toString().trimmed(), q.value(2).toString().trimmed());
    // Sorted again after trimming, by classification and then by name.
    std::sort(out.begin(), out.end());
    return out;
}

namespace {

// Finds either end in one pass over the plan's cost centres. The comparison is strict, so among
// equal classifications the first row read stays. A plan without centres gives an empty result,
// which callers must test.
std::optional<CentroCustoConferencia> extremoCentro(Connection &c, int plano, bool ultimo)
{
    std::optional<CentroCustoConferencia> out;
    QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDCODTPCC, BDCTALON FROM CENTROS_TPCC WHERE BDCODCENTRO = ?"), {plano});
    while (q.next()) {
        const QString cl = q.value(1).toString().trimmed();
        if (!out || (ultimo ? cl > out->classificacao : cl < out->classificacao))
            out = CentroCustoConferencia{q.value(0).toInt(), cl};
    }
    return out;
}

} // namespace

std::optional<CentroCustoConferencia> PrimeiroCentroCusto(Connection &c, int plano) { return extremoCentro(c, plano, false); }
std::optional<CentroCustoConferencia> UltimoCentroCusto(Connection &c, int plano) { return extremoCentro(c, plano, true); }

} // namespace zorv
