#include "statements/BalanceteConsultas.h"

#include "platform/db/Sql.h"

#include <QSqlQuery>

namespace zorv {

bool empresaRestritaContas(Connection &c, int empresa)
{
    if (empresa <= 0)
        return false;
    return Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM ZORV_CONTAS_EMPRESA WHERE BDCODEMP = ?"), {empresa}).toInt() > 0;
}

bool planoTemContasConsolidadas(Connection &c, int plano)
{
    if (plano <= 0)
        return false;
    return Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? AND BDTIPCTA = 2"), {plano})
               .toInt() > 0;
}

QList<int> niveisCentroCustos(Connection &c, int plano)
{
    QList<int> niveis;
    if (plano <= 0)
        return niveis;
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT DISTINCT LENGTH(BDCTALON) - LENGTH(REPLACE(BDCTALON, '.', '')) + 1 "
                                            "AS BDCOUNT FROM CENTROS_TPCC WHERE BDCODCENTRO = ? ORDER BY 1"),
                             {plano});
    while (q.next())
        niveis << q.value(0).toInt();
    return niveis;
}

} // namespace zorv
