/*
 * Stores which companies belong to a migration definition and builds the query that offers
 * companies for it. Saving replaces the whole set for a plan and definition code rather than
 * comparing old and new. The offering query is only composed here, not run, and marks the
 * companies already stored, so what Gravar wrote comes back as 'TRUE' in its SITUACAO column.
 */
#include "integration/TZORV_TMIGRACAO_EMPRESASMGR.h"

#include "platform/db/Connection.h"
#include "platform/db/DataModule.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"

#include <QSet>

namespace zorv {

const QString &TZORV_TMIGRACAO_EMPRESASMGR::Tabela()
{
    static const QString t = QStringLiteral("ZORV_TMIGRACAO_EMPRESAS");
    return t;
}

TZORV_TMIGRACAO_EMPRESASMGR::TZORV_TMIGRACAO_EMPRESASMGR(QObject *owner, const QString &dataModuleName,
                                                         const QString &dataSetName)
    : TDAOFactory(owner, dataModuleName, dataSetName, Tabela())
{
}

TZORV_TMIGRACAO_EMPRESASMGR *TZORV_TMIGRACAO_EMPRESASMGR::CreateMgr(QObject *owner, bool editing)
{
    const QString dm = dataModuleFor(editing, QStringLiteral("dmZorvantA"), QStringLiteral("dmZorvantaConsulta"));
    const QString ds = QStringLiteral("tbZORV_TMIGRACAO_EMPRESAS");
    return new TZORV_TMIGRACAO_EMPRESASMGR(owner, TDataModule::ComTemplate(dm, ds), ds);
}

// The delete and the inserts share one transaction, so a refused insert does not leave the
// definition stripped of its old companies. An empty list is valid and simply removes them all.
void TZORV_TMIGRACAO_EMPRESASMGR::Gravar(int plano, int codigo, const QList<int> &empresas)
{
    Connection &c = GetConnection();
    Transaction tx(c);
    Sql::exec(c, QStringLiteral("DELETE FROM ZORV_TMIGRACAO_EMPRESAS WHERE BDCODPLANOONLINE = ? AND BDCODIGO = ?"),
              {plano, codigo});
    // Repeated codes are skipped because the company is part of the key: {5, 3, 5} inserts 5 and
    // 3, where a second 5 would be a duplicate row.
    QSet<int> vistas;
    for (int empresa : empresas) {
        if (vistas.contains(empresa))
            continue;
        vistas.insert(empresa);
        Sql::exec(c,
                  QStringLiteral("INSERT INTO ZORV_TMIGRACAO_EMPRESAS (BDCODPLANOONLINE, BDCODIGO, BDCODEMP) "
                                 "VALUES (?, ?, ?)"),
                  {plano, codigo, empresa});
    }
    tx.commit();
}

QList<int> TZORV_TMIGRACAO_EMPRESASMGR::Empresas(Connection &c, int plano, int codigo)
{
    QList<int> out;
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDCODEMP FROM ZORV_TMIGRACAO_EMPRESAS WHERE BDCODPLANOONLINE = ? "
                                            "AND BDCODIGO = ? ORDER BY BDCODEMP"),
                             {plano, codigo});
    while (q.next())
        out << q.value(0).toInt();
    return out;
}

// The inner COALESCE picks the dated row. For month 202403 and rows 202401, 202403 and 202406, MAX
// sees the first two and gives 202403. With only 202405 and 202407 the CASE yields nulls, MAX is
// null and MIN gives 202405. With no dated row both are null, R stays empty and the outer COALESCE
// calls fall back to TEMPRESAS.
std::pair<QString, QVariantList> TZORV_TMIGRACAO_EMPRESASMGR::SelectEmpresas(int referencia, int plano, int codigo,
                                                                             bool somenteMapeadas)
{
    // The companies as SP_CONSULTAEMPRESAS lists them for a month (no other
    // filter): each with its data in force at the month, its latest dated
    // row not after it, or its first one when all come later, the
    // register's own values when it has no dated row. The stored companies are matched on the
    // whole key: definition codes repeat from plan to plan.
    QString sql = QStringLiteral(
        "SELECT E.BDCODEMP AS \"CÓDIGO\", COALESCE(R.BDNOMEMP, E.BDNOMEMP) AS \"NOME\", "
        "CASE WHEN M.BDCODEMP IS NULL THEN 'FALSE' ELSE 'TRUE' END AS \"SITUACAO\" "
        "FROM TEMPRESAS E "
        "LEFT JOIN TEMPRESAS_REF R ON R.BDCODEMP = E.BDCODEMP AND R.BDREFEMP = "
        "(SELECT COALESCE(MAX(CASE WHEN X.BDREFEMP <= ? THEN X.BDREFEMP END), MIN(X.BDREFEMP)) "
        "FROM TEMPRESAS_REF X WHERE X.BDCODEMP = E.BDCODEMP) "
        "JOIN TPLANO_CONF_ONLINE P ON P.BDCODPLANOONLINE = COALESCE(R.BDCODPLANOONLINE, E.BDCODPLANOONLINE) ");
    // An inner join, so companies without a mapping row drop out. It adds no placeholder, which
    // lets both forms of the statement share one value list.
    if (somenteMapeadas)
        sql += QStringLiteral("JOIN ZORV_TPREP_DEPARA_EMPRESAS D ON D.BDCODEMP = E.BDCODEMP ");
    // The definition code is tested in the join condition, not in WHERE: a company not yet chosen
    // must survive with M empty to show as 'FALSE'. In WHERE the same test would remove it.
    sql += QStringLiteral(
        "LEFT JOIN ZORV_TMIGRACAO_EMPRESAS M ON M.BDCODPLANOONLINE = P.BDCODPLANOONLINE AND M.BDCODIGO = ? "
        "AND M.BDCODEMP = E.BDCODEMP "
        "WHERE P.BDCODPLANOONLINE = ? ORDER BY E.BDCODEMP");
    // The order follows the question marks in the text: the month in the subquery, the code in the
    // join, the plan in WHERE. All are integers, so a swap would go unnoticed by the compiler.
    return {sql, {referencia, codigo, plano}};
}

} // namespace zorv
