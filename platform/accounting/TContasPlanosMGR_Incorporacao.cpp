// The chart's side of the real-estate developments: whether the months of a
// change hold the postings of a construction-progress process.

#include "platform/accounting/TContasPlanosMGR.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/rtl/Periods.h"

namespace zorv {

bool TContasPlanosMGR::getMovProcessoIncorp(QObject *owner, int plano, int empresa, int refInicial, int refFinal,
                                            const QString &classificacoes)
{
    return getMovProcessoIncorp(ConexaoDoDono(owner), plano, empresa, refInicial, refFinal,
                                classificacoes.split(QLatin1Char(','), Qt::SkipEmptyParts));
}

bool TContasPlanosMGR::getMovProcessoIncorp(Connection &c, int plano, int empresa, int refInicial, int refFinal,
                                            const QStringList &classificacoes)
{
    if (!isValidAnoMes(refInicial) || !isValidAnoMes(refFinal) || refFinal < refInicial)
        return false;
    // One classification is the account itself or a title over accounts:
    // the same text, or the title followed by a level separator.
    QStringList condicoes;
    QVariantList p{plano, empresa, Dialect::dateValue(firstDayOfMonth(refInicial)),
                   Dialect::dateValue(lastDayOfMonth(refFinal))};
    for (const QString &bruta : classificacoes) {
        const QString cl = bruta.trimmed();
        if (cl.isEmpty())
            continue;
        condicoes << QStringLiteral("PLA.BDCTALON = ?") << QStringLiteral("SUBSTR(PLA.BDCTALON, 1, ?) = ?");
        p << cl << int(cl.size() + 1) << cl + QLatin1Char('.');
    }
    if (condicoes.isEmpty())
        return false;
    const QString sql =
        QStringLiteral("SELECT 1 FROM ZORV_EMPRESAS_TLAN LAN "
                       "INNER JOIN PLANOS_TPLA PLA ON (PLA.BDCODPLAPADRAO = ? AND (PLA.BDCODTPLA = LAN.BDDEBITO OR "
                       "PLA.BDCODTPLA = LAN.BDCREDITO)) "
                       "WHERE LAN.BDCODEMP = ? AND LAN.BDDATA BETWEEN ? AND ? AND LAN.BDCHAVEPROCEVOLUCOBRA IS NOT NULL "
                       "AND (") +
        condicoes.join(QStringLiteral(" OR ")) + QStringLiteral(")") + Dialect(c.kind()).limit(1);
    return !Sql::scalar(c, sql, p).isNull();
}

} // namespace zorv
