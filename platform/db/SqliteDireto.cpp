/*
 * Prepares and steps statements on a raw SQLite handle; failures from either step end in lanca,
 * which marks the connection's transaction failed and throws.
 */
#include "platform/db/SqliteDireto.h"

#include "platform/db/Connection.h"
#include "platform/db/Sql.h"

#include <sqlite3.h>

namespace zorv::SqliteDireto {

namespace {

[[noreturn]] void lanca(Connection &c, sqlite3 *h, const QString &msg, const QString &sql)
{
    // The callers copied the error text beforehand, as this statement replaces what sqlite3_errmsg
    // gives.
    if (sqlite3_get_autocommit(h))
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    Sql::markTransactionFailed(c);
    throw EDatabase(QStringLiteral("Erro no banco de dados: %1\nComando: %2").arg(msg, sql.left(300)));
}

} // namespace

sqlite3_stmt *prepara(Connection &c, sqlite3 *h, const QString &sql, bool persistente)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v3(h, text.constData(), int(text.size()), persistente ? SQLITE_PREPARE_PERSISTENT : 0, &s,
                           nullptr) != SQLITE_OK)
        falha(c, h, sql);
    return s;
}

void executa(Connection &c, sqlite3 *h, sqlite3_stmt *s, const QString &sql)
{
    // Only a step that runs to the end without yielding a row succeeds; SQLITE_ROW takes the
    // failure path too.
    if (sqlite3_step(s) == SQLITE_DONE) {
        sqlite3_reset(s);
        return;
    }
    // The message before the reset, which may replace it.
    const QString msg = QString::fromUtf8(sqlite3_errmsg(h));
    sqlite3_reset(s);
    lanca(c, h, msg, sql);
}

void falha(Connection &c, sqlite3 *h, const QString &sql, sqlite3_stmt *descartar)
{
    const QString msg = QString::fromUtf8(sqlite3_errmsg(h));
    sqlite3_finalize(descartar);
    lanca(c, h, msg, sql);
}

} // namespace zorv::SqliteDireto
