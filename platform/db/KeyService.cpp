/*
 * Keeps one counter row per company and kind in ZORV_CHAVES and moves it with single upserts, so
 * competing writers are put in order by the database's row lock and not by code here. Each method
 * checks the kind before touching the database, and the two that write commit their own
 * Transaction as the last step.
 */
#include "platform/db/KeyService.h"

#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"

namespace zorv {

namespace {
void checkKind(const QString &kind)
{
    if (kind.trimmed().isEmpty() || kind.size() > 60)
        throw EDatabase(QStringLiteral("Tipo de chave inválido: \"%1\".").arg(kind));
}
} // namespace

qint64 KeyService::reserve(Connection &c, int company, const QString &kind, int n)
{
    checkKind(kind);
    if (n < 1)
        throw EDatabase(QStringLiteral("Quantidade de chaves inválida: %1.").arg(n));
    Transaction tx(c);
    Sql::Statement &s = Sql::prepared(c, QStringLiteral("INSERT INTO ZORV_CHAVES (BDCODEMP, BDTIPO, BDULTIMA) VALUES (?, ?, ?) "
                                                        "ON CONFLICT (BDCODEMP, BDTIPO) "
                                                        "DO UPDATE SET BDULTIMA = ZORV_CHAVES.BDULTIMA + excluded.BDULTIMA "
                                                        "RETURNING BDULTIMA"));
    // A new row stores n itself, while an existing one at 10 with n = 5 becomes 15.
    s.exec({company, kind, qint64(n)});
    if (!s.next())
        throw EDatabase(QStringLiteral("A reserva de chaves %1 não devolveu a última chave.").arg(kind));
    const qint64 lastKey = s.value(0).toLongLong();
    s.finish();
    tx.commit();
    // With lastKey 15 and n 5 the range starts at 11; a first reservation of 5 gives 5 - 5 + 1 =
    // 1.
    return lastKey - n + 1;
}

qint64 KeyService::last(Connection &c, int company, const QString &kind)
{
    checkKind(kind);
    return Sql::scalar(c, QStringLiteral("SELECT BDULTIMA FROM ZORV_CHAVES WHERE BDCODEMP = ? AND BDTIPO = ?"), {company, kind})
        .toLongLong();
}

void KeyService::ensureAbove(Connection &c, int company, const QString &kind, qint64 value)
{
    checkKind(kind);
    Transaction tx(c);
    const Dialect d = c.dialect();
    // The larger value stays: stored 40 with value 25 remains 40, with value 60 the next key is
    // 61.
    Sql::exec(c,
              QStringLiteral("INSERT INTO ZORV_CHAVES (BDCODEMP, BDTIPO, BDULTIMA) VALUES (?, ?, ?) "
                             "ON CONFLICT (BDCODEMP, BDTIPO) DO UPDATE SET BDULTIMA = %1")
                  .arg(d.greatest(QStringLiteral("ZORV_CHAVES.BDULTIMA"), QStringLiteral("excluded.BDULTIMA"))),
              {company, kind, value});
    tx.commit();
}

} // namespace zorv
