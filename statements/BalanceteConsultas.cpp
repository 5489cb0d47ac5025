/*
 * Read-only look-ups for the trial balance over cost-centre plans, secondary charts, developments
 * and the referential preparation. The functions share no state: each takes the connection, and
 * those whose table may be absent from a database ask tableExists first, because the query would
 * otherwise fail.
 */
#include "statements/BalanceteConsultas.h"

#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"

#include <QSet>
#include <QSqlQuery>

namespace zorv {

QList<int> niveisCentroCustos(Connection &c, int plano)
{
    QList<int> niveis;
    if (plano <= 0)
        return niveis;
    // Points are counted by length: "1.01.002" has 8 characters and 6 without points, so its level
    // is 8 - 6 + 1 = 3. DISTINCT leaves one row per level.
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT DISTINCT LENGTH(BDCTALON) - LENGTH(REPLACE(BDCTALON, '.', '')) + 1 "
                                            "AS BDCOUNT FROM CENTROS_TPCC WHERE BDCODCENTRO = ? ORDER BY 1"),
                             {plano});
    while (q.next())
        niveis << q.value(0).toInt();
    return niveis;
}

std::optional<QString> classificacaoUnicaSecundario(Connection &c, int planoSecundario, int conta)
{
    if (!tableExists(c, QStringLiteral("PLANOS_TPLA_SECUNDARIO")))
        return std::nullopt;
    // Once the table exists the result holds a text, possibly an empty one; only a missing table
    // gives nullopt.
    return Sql::scalar(c,
                       QStringLiteral("SELECT BDCTALON_UNICO FROM PLANOS_TPLA_SECUNDARIO "
                                      "WHERE BDCODPLAPADRAO_SEC = ? AND BDCODTPLA = ?"),
                       {planoSecundario, conta})
        .toString();
}

bool empreendimentosComTomadorRepetido(Connection &c, int empresa, const QList<int> &empreendimentos)
{
    if (empreendimentos.isEmpty() || !tableExists(c, QStringLiteral("QJF_EMP_TCADEMPREENDIMENTO")))
        return false;
    QVariantList params{empresa};
    for (int e : empreendimentos)
        params << e;
    // Counts the given developments per taker centre. COUNT skips nulls, so developments without a
    // matching centre fall into a group that counts 0 and cannot give true. Two developments with
    // taker 12 count 2.
    QSqlQuery q = Sql::query(
        c,
        QStringLiteral("SELECT COUNT(CC.BDCODTPCC) FROM QJF_EMP_TCADEMPREENDIMENTO EMP "
                       "LEFT JOIN CENTROS_TPCC CC ON (EMP.BDCODCENTRO = CC.BDCODCENTRO AND EMP.BDCODTPCC = CC.BDCODTPCC) "
                       "WHERE EMP.BDCODEMP = ? AND EMP.BDCODEMPREENDIMENTO IN (%1) GROUP BY CC.BDCODTPCC")
            .arg(Sql::marcadores(empreendimentos.size())),
        params);
    while (q.next())
        if (q.value(0).toInt() > 1)
            return true;
    return false;
}

bool preparacaoReferencialDisponivel(Connection &c) { return tableExists(c, QStringLiteral("PLANOS_TPLA_ECF")); }

QList<int> contasSemPreparacaoReferencial(Connection &c, int plano, int planoReferencial, int ano,
                                          const QList<int> &contas)
{
    QList<int> sem;
    if (contas.isEmpty() || !preparacaoReferencialDisponivel(c))
        return sem;
    QSet<int> preparadas;
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDCODTPLA FROM PLANOS_TPLA_ECF WHERE BDCODPLAPADRAO = ? AND "
                                            "BDCODPLAPADRAOREF = ? AND BDANO = ? AND "
                                            "COALESCE(CAST(BDCODTPLAREF AS VARCHAR(60)), '') <> ''"),
                             {plano, planoReferencial, ano});
    while (q.next())
        preparadas.insert(q.value(0).toInt());
    // Walking the input, not the query rows, keeps the caller's order and any repeats.
    for (int conta : contas)
        if (!preparadas.contains(conta))
            sem << conta;
    return sem;
}

} // namespace zorv
