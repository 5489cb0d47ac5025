#include "platform/db/Transaction.h"

#include "platform/db/Sql.h"

#include <QSqlError>
#include <QSqlQuery>

namespace zorv {

namespace {
const char *kFailed = "A transação foi desfeita porque uma operação dentro dela falhou; nada foi gravado.";
}

Transaction::Transaction(Connection &c, Kind kind) : m_c(c)
{
    if (c.m_txDepth == 0) {
        const bool sqlite = c.kind() == DatabaseKind::SQLite;
        // A read left open on the connection would carry its old snapshot
        // into the transaction (and fail its first write at once).
        if (sqlite)
            c.releaseReads();
        const QString begin = kind == Kind::ReadSnapshot
                                  ? (sqlite ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"))
                                  : (sqlite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
        QSqlQuery q(c.db());
        if (!q.exec(begin))
            throw EDatabase(QStringLiteral("Não foi possível iniciar a transação. %1")
                                .arg(Sql::errorText(q.lastError(), begin, {})));
        c.m_txFailed = false;
        m_outermost = true;
    }
    ++c.m_txDepth;
}

Transaction::~Transaction()
{
    if (!m_done)
        rollback();
}

void Transaction::commit()
{
    if (m_done)
        throw EDatabase("A transação já foi encerrada.");
    if (!m_outermost) {
        m_done = true;
        --m_c.m_txDepth;
        if (m_c.m_txFailed)
            throw EDatabase(kFailed);
        return;
    }
    if (!m_c.m_txFailed && m_c.kind() == DatabaseKind::PostgreSQL) {
        // PostgreSQL answers COMMIT of an aborted transaction with a silent
        // rollback; a statement run behind our back may have aborted it.
        QSqlQuery probe(m_c.db());
        if (!probe.exec(QStringLiteral("SELECT 1")))
            m_c.m_txFailed = true;
    }
    if (m_c.m_txFailed) {
        finishOutermost(false);
        throw EDatabase(kFailed);
    }
    finishOutermost(true);
}

void Transaction::rollback() noexcept
{
    if (m_done)
        return;
    if (!m_outermost) {
        m_done = true;
        --m_c.m_txDepth;
        m_c.m_txFailed = true;
        return;
    }
    try {
        finishOutermost(false);
    } catch (...) {
        // A failed rollback leaves nothing to do: the server drops the
        // transaction with the connection.
    }
}

void Transaction::finishOutermost(bool commit)
{
    m_done = true;
    m_c.m_txDepth = 0;
    m_c.m_txFailed = false;
    // A cursor still reading after a rollback on SQLite would go on giving
    // the rows the rollback undid (a sorted result is read from its sorter):
    // released, it resumes from the data as the rollback left it.
    if (!commit && m_c.kind() == DatabaseKind::SQLite)
        m_c.releaseReads();
    else
        m_c.finishPreparedStatements();
    QSqlQuery q(m_c.db());
    if (!commit) {
        q.exec(QStringLiteral("ROLLBACK"));
        m_c.releaseFailedQueries();
        return;
    }
    if (q.exec(QStringLiteral("COMMIT"))) {
        m_c.releaseFailedQueries();
        return;
    }
    const QString why = Sql::errorText(q.lastError(), QStringLiteral("COMMIT"), {});
    QSqlQuery(m_c.db()).exec(QStringLiteral("ROLLBACK"));
    m_c.releaseFailedQueries();
    throw EDatabase(QStringLiteral("Não foi possível gravar a transação; nada foi gravado. %1").arg(why));
}

} // namespace zorv
