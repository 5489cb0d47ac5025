// The auxiliary ledger of subaccounts: the entry sides of a company's period
// that carry subaccount data (ZORV_EMPRESAS_TLSUBCTA), in one book.
#include "platform/accounting/TContasPlanosMGR.h"

#include "platform/db/Dialect.h"

namespace zorv {

namespace {

// The side's account, the subaccount row and the account of the chart, for
// the company's entries of the period in the book (1 fiscal, 2 corporate:
// the book's own entries and those of both books; any other value, all).
// The trailing placeholders are company, initial date, final date and,
// when a book is chosen, the book.
QString RazaoSubcontasFrom(int contabilizacao)
{
    QString s = QStringLiteral(
        " FROM ZORV_EMPRESAS_TLAN L"
        " JOIN ZORV_EMPRESAS_TLSUBCTA S ON S.BDCODEMP = L.BDCODEMP AND S.BDCHAVE = L.BDCHAVE"
        " JOIN PLANOS_TPLA P ON P.BDCODPLAPADRAO = L.BDCODPLAPADRAO"
        " AND P.BDCODTPLA = CASE WHEN S.BDDEBCRE = 0 THEN L.BDDEBITO ELSE L.BDCREDITO END"
        " LEFT JOIN PLANOS_TPLA C ON C.BDCODPLAPADRAO = P.BDCODPLAPADRAO AND C.BDCODTPLA = P.BDCODSUBCONTA"
        " WHERE L.BDCODEMP = ? AND L.BDDATA BETWEEN ? AND ?");
    if (contabilizacao == 1 || contabilizacao == 2)
        s += QStringLiteral(" AND L.BDCONTABILIZACAO IN (0, ?)");
    return s;
}

QVariantList RazaoSubcontasParams(int empresa, const QDate &dataInicial, const QDate &dataFinal, int contabilizacao)
{
    QVariantList params{empresa, Dialect::dateValue(dataInicial), Dialect::dateValue(dataFinal)};
    if (contabilizacao == 1 || contabilizacao == 2)
        params << contabilizacao;
    return params;
}

} // namespace

bool TContasPlanosMGR::GetContasRazaoAuxiliarSubcontas(QObject *owner, int empresa, const QDate &dataInicial,
                                                       const QDate &dataFinal, int contabilizacao, QObject *status)
{
    Q_UNUSED(owner);
    Q_UNUSED(status);
    const QString sql = QStringLiteral("SELECT DISTINCT P.BDCODPLAPADRAO, P.BDCODTPLA, P.BDCTALON, P.BDNOMCTA,"
                                       " P.BDCODSUBCONTA, P.BDCODNATSUBCONTA")
                        + RazaoSubcontasFrom(contabilizacao) + QStringLiteral(" ORDER BY P.BDCTALON");
    return abrir(sql, RazaoSubcontasParams(empresa, dataInicial, dataFinal, contabilizacao));
}

bool TContasPlanosMGR::GetRazaoAuxiliarSubcontas(QObject *owner, int empresa, const QDate &dataInicial,
                                                 const QDate &dataFinal, int contabilizacao, QObject *status)
{
    Q_UNUSED(owner);
    Q_UNUSED(status);
    const QString sql =
        QStringLiteral("SELECT P.BDCODTPLA, P.BDCTALON, P.BDNOMCTA, L.BDDATA, L.BDCHAVE, S.BDDEBCRE, L.BDVALOR,"
                       " L.BDCONTABILIZACAO, P.BDCODSUBCONTA AS BDCONTACORRELATA, C.BDCTALON AS BDCTALONCORRELATA,"
                       " C.BDNOMCTA AS BDNOMCTACORRELATA, P.BDCODNATSUBCONTA AS BDNATUREZA, S.BDCODPATRIMONIAL,"
                       " S.BDCNPJINVESTIDA, S.BDQTDEINICIAL, S.BDIDENTIFICADORITEM, S.BDDESCRESUMIDA,"
                       " S.BDDATARECONHECIMENTO, S.BDVLRPARCELA, S.BDADOCAOINICIAL")
        + RazaoSubcontasFrom(contabilizacao)
        + QStringLiteral(" ORDER BY P.BDCTALON, L.BDDATA, L.BDCHAVE, S.BDDEBCRE");
    return abrir(sql, RazaoSubcontasParams(empresa, dataInicial, dataFinal, contabilizacao));
}

} // namespace zorv
