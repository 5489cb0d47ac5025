/*
 * Reserves ranges of entry keys per company, first lifting the shared counter over keys already in
 * the table.
 */
#include "platform/accounting/TContabilizacaoMGR.h"

#include "platform/db/KeyService.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"

namespace zorv {

const QString &TContabilizacaoMGR::TipoChave()
{
    static const QString tipo = QStringLiteral("ZORV_EMPRESAS_TLAN");
    return tipo;
}

qint64 TContabilizacaoMGR::GetChaveLancamento(Connection &c, int empresa, int n, bool)
{
    if (n < 1)
        throw EDatabase(QStringLiteral("Quantidade de chaves de lançamento inválida: %1.").arg(n));
    Transaction tx(c);
    Sql::Statement &s = Sql::prepared(c, QStringLiteral("SELECT MAX(BDCHAVE) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ?"));
    s.exec({empresa});
    // MAX over no entries is NULL, which reads as 0 and leaves the counter alone.
    const qint64 ultima = s.next() ? s.value(0).toLongLong() : 0;
    s.finish();
    // With 120 as the highest stored key and a counter at 100, the counter is raised so that new
    // keys start above 120; a counter already ahead is not touched.
    if (ultima > 0 && ultima > KeyService::last(c, empresa, TipoChave()))
        KeyService::ensureAbove(c, empresa, TipoChave(), ultima);
    const qint64 primeira = KeyService::reserve(c, empresa, TipoChave(), n);
    tx.commit();
    return primeira;
}

qint64 TContabilizacaoMGR::GetChaveLancamento(int empresa, int n, bool flag)
{
    Connection *c = Connection::defaultConnection();
    if (!c)
        throw EDatabase("Nenhum banco de dados está aberto.");
    return GetChaveLancamento(*c, empresa, n, flag);
}

} // namespace zorv
