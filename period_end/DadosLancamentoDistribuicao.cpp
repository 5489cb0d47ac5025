/*
 * Reads a partner's posting codes and a company's city for the profit-distribution screens, giving
 * zeros when no row is found.
 */
#include "period_end/DadosLancamentoDistribuicao.h"

#include "platform/db/Connection.h"
#include "platform/db/Sql.h"

#include <QSqlQuery>
#include <QVariant>

namespace zorv {

TCadastroSocioLancamento LerCadastroSocioLancamento(Connection &c, int empresa, int socio)
{
    TCadastroSocioLancamento r;
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDCODCTA, BDCODTER, BDCODCTACONV, BDCODTERCONV, BDIRRETIDO, "
                                            "BDIRACOMPENSAR FROM EMPRESAS_TSOC WHERE BDCODEMP = ? AND BDCODSOC = ?"),
                             {empresa, socio});
    if (!q.next())
        return r;
    r.encontrado = true;
    // Columns are read by position, so the SELECT list and these indexes must change together. A
    // null code also reads as 0; encontrado tells such a row from a missing one.
    r.conta = q.value(0).toInt();
    r.terceiro = q.value(1).toInt();
    r.contaConvenio = q.value(2).toInt();
    r.terceiroConvenio = q.value(3).toInt();
    r.irRetido = q.value(4).toInt();
    r.irACompensar = q.value(5).toInt();
    return r;
}

int CidadeEmpresaDistribuicao(Connection &c, int empresa)
{
    // Codes of zero or less are answered without a query.
    if (empresa <= 0)
        return 0;
    return Sql::scalar(c, QStringLiteral("SELECT BDCODCID FROM TEMPRESAS WHERE BDCODEMP = ?"), {empresa}).toInt();
}

} // namespace zorv
