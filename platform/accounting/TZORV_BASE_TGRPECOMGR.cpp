/*
 * Reads the economic groups through static functions that hold no state, on the connection the
 * caller passes. A group code from GruposDaEmpresa goes to GetListaEmpresa, and the list it
 * returns, with its ticks possibly changed, goes to GetCheckedEmp. Both queries first test that
 * the table exists, so a database without it gives an empty list.
 */
#include "platform/accounting/TZORV_BASE_TGRPECOMGR.h"

#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"

#include <QSqlQuery>
#include <QStringList>

namespace zorv {

const QString &TZORV_BASE_TGRPECOMGR::Tabela()
{
    static const QString t = QStringLiteral("ZORV_BASE_TGRPECO");
    return t;
}

std::vector<TGrupoEconomico> TZORV_BASE_TGRPECOMGR::GruposDaEmpresa(Connection &c, int empresa)
{
    std::vector<TGrupoEconomico> grupos;
    if (!tableExists(c, Tabela()))
        return grupos;
    // MAX with GROUP BY gives one row per group even if the repeated descriptions differ.
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDCODGRPECO, MAX(BDDESCRICAO) FROM ZORV_BASE_TGRPECO "
                                            "WHERE BDCODEMP = ? GROUP BY BDCODGRPECO ORDER BY BDCODGRPECO"),
                             {empresa});
    while (q.next())
        grupos.push_back({q.value(0).toInt(), q.value(1).toString().trimmed()});
    return grupos;
}

TListaDadosEmpresas TZORV_BASE_TGRPECOMGR::GetListaEmpresa(Connection &c, int plano, int grupo)
{
    TListaDadosEmpresas empresas;
    if (!tableExists(c, Tabela()))
        return empresas;
    // plano is bound twice: 0 makes the first test true for each row, while another value drops
    // companies without a TEMPRESAS row, whose joined chart is NULL.
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT G.BDCODEMP, COALESCE(E.BDNOMEMP, '') FROM ZORV_BASE_TGRPECO G "
                                            "LEFT JOIN TEMPRESAS E ON (E.BDCODEMP = G.BDCODEMP) "
                                            "WHERE G.BDCODGRPECO = ? AND (? = 0 OR E.BDCODPLAPADRAO = ?) "
                                            "ORDER BY G.BDCODEMP"),
                             {grupo, plano, plano});
    while (q.next())
        empresas.push_back({q.value(0).toInt(), q.value(1).toString().trimmed(), true});
    return empresas;
}

QString TZORV_BASE_TGRPECOMGR::GetCheckedEmp(const TListaDadosEmpresas &lista)
{
    QStringList codigos;
    // With 3 and 8 ticked and 5 not, the result is "3,8".
    for (const TEmpresaDoGrupo &e : lista)
        if (e.marcada)
            codigos << QString::number(e.codigo);
    return codigos.join(QLatin1Char(','));
}

} // namespace zorv
