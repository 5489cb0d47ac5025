/*
 * Supplies the on-screen ledger's parameter screen with the limits of the participant codes, read
 * from the database, and with a SQL text for the cost-centre selector, which is only built here
 * and not run.
 */
#include "ledger/RazaoVideoDados.h"

#include "platform/db/Sql.h"

#include <QVariant>

namespace zorv {

std::optional<int> participanteExtremo(Connection &c, bool ultimo)
{
    // The register can hold several rows for one participant; GROUP BY reduces them to one per
    // code before the order and LIMIT 1 pick the end asked for.
    const QVariant codigo =
        Sql::scalar(c, ultimo ? QStringLiteral("SELECT BDCODTER FROM TTERCEIRO_REF GROUP BY BDCODTER "
                                               "ORDER BY BDCODTER DESC LIMIT 1")
                              : QStringLiteral("SELECT BDCODTER FROM TTERCEIRO_REF GROUP BY BDCODTER "
                                               "ORDER BY BDCODTER LIMIT 1"));
    if (codigo.isNull())
        return std::nullopt;
    return codigo.toInt();
}

QString filtroCentrosCustoComRateio()
{
    // The derived table keeps the name centros_tpcc so that columns qualified with it still
    // resolve outside. EXISTS gives each centre once however many splits use it.
    return QStringLiteral(" select * from ("
                          " select centros_tpcc.* FROM centros_tpcc centros_tpcc"
                          " where exists(select 1 from ZORV_EMPRESAS_TLCC TLCC"
                          " where tlcc.bdcodcentro = centros_tpcc.bdcodcentro"
                          " and tlcc.bdcodtpcc = centros_tpcc.bdcodtpcc)"
                          " ) centros_tpcc ");
}

} // namespace zorv
