/*
 * Answers the account-range reports' questions about a company's main chart and its secondary
 * charts. Functions that read an optional register test for its table first and return 0, a null
 * value or an empty list without it. A secondary chart code of 0 or less means that none is
 * chosen; nivelMaximoPlano then turns to the main chart, while the others answer nothing.
 */
#include "ledger/RelatorioContasConsultas.h"

#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"

#include <QSqlQuery>

namespace zorv {

bool temPlanoSecundario(Connection &c) { return tableExists(c, QStringLiteral("PLANOS_TPLA_SECUNDARIO")); }

int contaExtremaSecundario(Connection &c, int planoSecundario, bool ultima)
{
    if (planoSecundario <= 0 || !temPlanoSecundario(c))
        return 0;
    // First and last follow the long code, not the account code that is returned: with account 90
    // at "1" and account 5 at "2", the first is 90.
    const QString sql = ultima ? QStringLiteral("SELECT BDCODTPLA FROM PLANOS_TPLA_SECUNDARIO WHERE BDCODPLAPADRAO_SEC = ? "
                                                "ORDER BY BDCTALON DESC LIMIT 1")
                               : QStringLiteral("SELECT BDCODTPLA FROM PLANOS_TPLA_SECUNDARIO WHERE BDCODPLAPADRAO_SEC = ? "
                                                "ORDER BY BDCTALON LIMIT 1");
    return Sql::scalar(c, sql, {planoSecundario}).toInt();
}

QVariant campoContaSecundario(Connection &c, int planoSecundario, int conta, CampoContaSecundario campo)
{
    if (planoSecundario <= 0 || !temPlanoSecundario(c))
        return QVariant();
    // A column name cannot be bound like a value, so it is chosen from two literals here. The
    // result is null without the register as well as for an unknown account.
    const QString coluna =
        campo == CampoContaSecundario::Tipo ? QStringLiteral("BDTIPCTA") : QStringLiteral("BDCTALON");
    return Sql::scalar(c,
                       QStringLiteral("SELECT %1 FROM PLANOS_TPLA_SECUNDARIO WHERE BDCODPLAPADRAO_SEC = ? AND BDCODTPLA = ?")
                           .arg(coluna),
                       {planoSecundario, conta});
}

int nivelMaximoPlano(Connection &c, int plano, int planoSecundario)
{
    if (planoSecundario > 0) {
        if (!temPlanoSecundario(c))
            return 0;
        // Removing the points and comparing lengths counts them: "1.1.01" has 6 characters, 4
        // without points, so it gives 2. A code without points gives 0, so this depth counts
        // separators, not segments.
        return Sql::scalar(c,
                           QStringLiteral("SELECT MAX(LENGTH(BDCTALON) - LENGTH(REPLACE(BDCTALON, '.', ''))) AS BDNIVEL "
                                          "FROM PLANOS_TPLA_SECUNDARIO WHERE BDCODPLAPADRAO_SEC = ?"),
                           {planoSecundario})
            .toInt();
    }
    // The WHERE leaves a single chart, so BDNIVEL DESC is what decides the row taken.
    return Sql::scalar(c,
                       QStringLiteral("SELECT BDNIVEL FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? "
                                      "ORDER BY BDCODPLAPADRAO DESC, BDNIVEL DESC LIMIT 1"),
                       {plano})
        .toInt();
}

QList<PlanoSecundarioPreparado> planosSecundariosPreparados(Connection &c, int empresa, int plano)
{
    QList<PlanoSecundarioPreparado> planos;
    if (!tableExists(c, QStringLiteral("ZORV_PREPARACAO_TPLA_SECUNDARIO")) ||
        !tableExists(c, QStringLiteral("TPLANO_SECUNDARIO")))
        return planos;
    // The outer join keeps a prepared chart that has no row in TPLANO_SECUNDARIO; its name then
    // comes back empty. DISTINCT folds repeated preparations of the same chart into one entry.
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT DISTINCT PREP.BDCODPLAPADRAO_SEC, PLANO.BDNOME "
                                            "FROM ZORV_PREPARACAO_TPLA_SECUNDARIO PREP "
                                            "LEFT OUTER JOIN TPLANO_SECUNDARIO PLANO ON (PLANO.BDCODPLAPADRAO_SEC = "
                                            "PREP.BDCODPLAPADRAO_SEC) WHERE PREP.BDCODEMP = ? AND PREP.BDCODPLAPADRAO = ?"),
                             {empresa, plano});
    while (q.next())
        planos.append({q.value(0).toInt(), q.value(1).toString()});
    return planos;
}

int tipoPlanoSecundario(Connection &c, int planoSecundario)
{
    if (planoSecundario <= 0 || !tableExists(c, QStringLiteral("TPLANO_SECUNDARIO")))
        return 0;
    return Sql::scalar(c, QStringLiteral("SELECT BDTIPO FROM TPLANO_SECUNDARIO WHERE BDCODPLAPADRAO_SEC = ?"),
                       {planoSecundario})
        .toInt();
}

} // namespace zorv
