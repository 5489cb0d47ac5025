/*
 * Fetches one company's registration for a base year with a single query and copies the row,
 * column by position, into a struct.
 */
#include "platform/accounting/CadastroEmpresaReferencial.h"

#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"

#include <QSqlQuery>

namespace zorv {

std::optional<TCadastroEmpresaReferencial> CarregaInformacoesEmpresaReferencial(Connection &c, int empresa, int ano)
{
    // For 2023 the limit is 202312, and descending order with a limit of 1 picks the latest row up
    // to it. TENQFED is joined on that row's own month, so a registration of 202306 brings the
    // June classification. The outer joins keep the registration when a plan or classification is
    // missing.
    QSqlQuery q = Sql::query(
        c,
        QStringLiteral("SELECT REF.BDCODEMP, REF.BDNOMEMP, REF.BDREFEMP, REF.BDCODPLAPADRAO, TPLA.BDNOME AS BDNOMEPLANO, "
                       "REF.BDCODPLAPADRAOREF, TECF.BDAPELIDO, ENQ.BDFORMATRIBUTACAO "
                       "FROM TEMPRESAS_REF REF "
                       "LEFT JOIN TPLANO_PADRAO TPLA ON TPLA.BDCODPLAPADRAO = REF.BDCODPLAPADRAO "
                       "LEFT JOIN TPLANO_PADRAO_ECF TECF ON TECF.BDCODPLAPADRAOREF = REF.BDCODPLAPADRAOREF "
                       "LEFT JOIN TENQFED ENQ ON ENQ.BDCODEMP = REF.BDCODEMP AND ENQ.BDREFEMP = REF.BDREFEMP "
                       "WHERE REF.BDCODEMP = ? AND REF.BDREFEMP <= ? ORDER BY REF.BDREFEMP DESC")
            + Dialect(c.kind()).limit(1),
        {empresa, ano * 100 + 12});
    if (!q.next())
        return std::nullopt;
    TCadastroEmpresaReferencial r;
    r.BDCODEMP = q.value(0).toInt();
    r.BDNOMEMP = q.value(1).toString();
    r.BDREFEMP = q.value(2).toInt();
    r.BDCODPLAPADRAO = q.value(3).toInt();
    r.BDNOMEPLANO = q.value(4).toString();
    r.BDCODPLAPADRAOREF = q.value(5).toInt();
    r.BDAPELIDO = q.value(6).toString();
    r.BDFORMATRIBUTACAO = q.value(7).toInt();
    return r;
}

} // namespace zorv
