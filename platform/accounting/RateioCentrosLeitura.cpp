/*
 * Turns stored cost-centre splits into rows that carry both a value and a percentage. LeRateios
 * picks a pair of statements by master kind, reads the splits of one side, then reads the entry's
 * value and works out each percentage in a second pass. LePreparados takes the account's prepared
 * percentages instead, after looking up the company's chart and cost-centre plan, and its rows
 * carry no value. Both return an empty list for codes that are zero or negative. ParaRateio
 * converts either result into a TRateio, row by row and in the same order.
 */
#include "platform/accounting/RateioCentrosLeitura.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/RegraRateio.h"
#include "platform/accounting/TEmpresasMGR.h"
#include "platform/db/Sql.h"

#include <QSqlQuery>

namespace zorv {

namespace {

// A NUMERIC(9,4) percentage as the database hands it back (a number on
// SQLite, a decimal text on PostgreSQL); null stays absent.
std::optional<Currency> rateioCentrosPercentual(const QVariant &v)
{
    // Absent and zero must stay apart: LeRateios shows a stored 0 as it is, but works out a
    // percentage where none was stored.
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    return Currency::tryParseDb(v.toString());
}

struct RateioCentrosFonte {
    const char *linhas;  // debCre, centro, tpcc, name, value, stored percentage; params empresa, chave, side
    const char *valor;   // the entry's value; params empresa, chave
};

// The statements by master kind (fixed texts; every value bound).
RateioCentrosFonte rateioCentrosFonte(TTypeCodeMasterRateio tipo)
{
    // LeRateios reads the columns by position, 0 to 5, so the three statements must keep the same
    // column order, and their parameters must stay in the order owner code, key, side.
    switch (tipo) {
    case tcLixeira:
        return {"SELECT R.BDDEBCRE, R.BDCODCENTRO, R.BDCODTPCC, T.BDNOMCTA, R.BDVALOR, R.BDPERCENTUAL "
                "FROM ZORV_LX_EMPRESAS_TLCC R "
                "LEFT JOIN CENTROS_TPCC T ON T.BDCODCENTRO = R.BDCODCENTRO AND T.BDCODTPCC = R.BDCODTPCC "
                "WHERE R.BDCODEMP = ? AND R.BDCHAVEEXCLUSAO = ? AND R.BDDEBCRE = ? "
                "ORDER BY R.BDCODCENTRO, R.BDCODTPCC",
                "SELECT BDVALOR FROM ZORV_LX_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDCHAVEEXCLUSAO = ?"};
    case tcPlanilha:
        // A template split may leave its plan empty: the template's plan is meant.
        return {"SELECT R.BDDEBCRE, COALESCE(R.BDCODCENTRO, P.BDCODCENTROS, 0), R.BDCODTPCC, T.BDNOMCTA, R.BDVALOR, "
                "R.BDPERCENTUAL "
                "FROM ZORV_PLANILHAS_TLCC R "
                "INNER JOIN ZORV_BASE_TPLANILHAS P ON P.BDCODPLANILHA = R.BDCODPLANILHA "
                "LEFT JOIN CENTROS_TPCC T ON T.BDCODCENTRO = COALESCE(R.BDCODCENTRO, P.BDCODCENTROS) "
                "AND T.BDCODTPCC = R.BDCODTPCC "
                "WHERE R.BDCODPLANILHA = ? AND R.BDCHAVE = ? AND R.BDDEBCRE = ? "
                "ORDER BY R.BDCODTPCC",
                "SELECT BDVALOR FROM ZORV_PLANILHAS_TLAN WHERE BDCODPLANILHA = ? AND BDCHAVE = ?"};
    case tcEmpresa:
    default:
        return {"SELECT R.BDDEBCRE, R.BDCODCENTRO, R.BDCODTPCC, T.BDNOMCTA, R.BDVALOR, R.BDPERCENTUAL "
                "FROM ZORV_EMPRESAS_TLCC R "
                "LEFT JOIN CENTROS_TPCC T ON T.BDCODCENTRO = R.BDCODCENTRO AND T.BDCODTPCC = R.BDCODTPCC "
                "WHERE R.BDCODEMP = ? AND R.BDCHAVE = ? AND R.BDDEBCRE = ? "
                "ORDER BY R.BDCODCENTRO, R.BDCODTPCC",
                "SELECT BDVALOR FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDCHAVE = ?"};
    }
}

} // namespace

std::vector<LinhaRateioCentros> TRateioCentrosLeitura::LeRateios(QObject *owner, TTypeCodeMasterRateio tipo,
                                                                 int empresa, qint64 chave, int debCre)
{
    std::vector<LinhaRateioCentros> out;
    if (empresa <= 0 || chave <= 0)
        return out;
    Connection &c = ConexaoDoDono(owner);
    const RateioCentrosFonte fonte = rateioCentrosFonte(tipo);
    std::vector<std::optional<Currency>> gravados;
    QSqlQuery q = Sql::query(c, QString::fromLatin1(fonte.linhas), {empresa, chave, debCre});
    Currency soma;
    while (q.next()) {
        LinhaRateioCentros l;
        l.debCre = q.value(0).toInt();
        l.centro = q.value(1).toInt();
        l.tpcc = q.value(2).toInt();
        l.nome = q.value(3).toString();
        l.valor = Currency::fromRaw(q.value(4).toLongLong());
        soma += l.valor;
        gravados.push_back(rateioCentrosPercentual(q.value(5)));
        out.push_back(l);
    }
    // The rows are collected first and the statement released, because the next query runs on the
    // same connection.
    q.finish();
    if (out.empty())
        return out;
    const Currency valorLancamento =
        Currency::fromRaw(Sql::scalar(c, QString::fromLatin1(fonte.valor), {empresa, chave}).toLongLong());
    // A second pass is needed since the last fallback divides by the total of all rows. With an
    // entry value of 0 and nothing stored, shares of 30 and 70 add up to 100 and so show as 30%
    // and 70%. The choice is made row by row, so stored and computed percentages can stand in one
    // list.
    for (size_t i = 0; i < out.size(); ++i) {
        LinhaRateioCentros &l = out[i];
        if (!valorLancamento.isZero())
            l.percentual = rateio::Percentual(valorLancamento, l.valor);
        else if (gravados[i])
            l.percentual = *gravados[i];
        else
            l.percentual = rateio::Percentual(soma, l.valor);
    }
    return out;
}

// The rows leave valor and debCre at 0, since a prepared apportionment belongs to an account and
// not to an entry or a side. A missing percentage is shown as 0. Rows of another cost-centre plan
// than the company's present one are filtered out.
std::vector<LinhaRateioCentros> TRateioCentrosLeitura::LePreparados(QObject *owner, int empresa, int conta)
{
    std::vector<LinhaRateioCentros> out;
    if (empresa <= 0 || conta <= 0)
        return out;
    const int plano = TEmpresasMGR::GetCodigoPlanoContas(owner, empresa);
    const int centro = TEmpresasMGR::GetCodigoPlanoCentroCustos(owner, empresa);
    QSqlQuery q = Sql::query(ConexaoDoDono(owner),
                             QStringLiteral("SELECT R.BDCODCENTRO, R.BDCODTPCC, T.BDNOMCTA, R.BDPERC "
                                            "FROM ZORV_EMPRESAS_TRAT R "
                                            "LEFT JOIN CENTROS_TPCC T ON T.BDCODCENTRO = R.BDCODCENTRO "
                                            "AND T.BDCODTPCC = R.BDCODTPCC "
                                            "WHERE R.BDCODEMP = ? AND R.BDCODPLAPADRAO = ? AND R.BDCODTPLA = ? "
                                            "AND R.BDCODCENTRO = ? ORDER BY R.BDCODTPCC"),
                             {empresa, plano, conta, centro});
    while (q.next()) {
        LinhaRateioCentros l;
        l.centro = q.value(0).toInt();
        l.tpcc = q.value(1).toInt();
        l.nome = q.value(2).toString();
        l.percentual = rateioCentrosPercentual(q.value(3)).value_or(Currency());
        out.push_back(l);
    }
    return out;
}

// The name is dropped, and the percentage goes from Currency to a double.
TRateio TRateioCentrosLeitura::ParaRateio(const std::vector<LinhaRateioCentros> &linhas)
{
    TRateio r;
    for (const LinhaRateioCentros &l : linhas) {
        RateioCentroCusto c;
        c.debCre = l.debCre;
        c.centro = l.centro;
        c.tpcc = l.tpcc;
        c.valor = l.valor;
        c.percentual = l.percentual.toDouble();
        r.Adiciona(c);
    }
    return r;
}

} // namespace zorv
