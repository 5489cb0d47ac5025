#pragma once
// The guard of every write path: a transaction that commits only when told.
//
//     Transaction tx(conn);
//     … statements …
//     tx.commit();
//
// Leaving the scope without commit() — an exception, an early return —
// rolls everything back, so a process can never leave half its work behind.
//
// Nesting. A guard opened while another is open on the same connection
// joins it: there is one database transaction, and only the outermost guard
// commits or rolls back. An inner commit() just closes the inner scope. An
// inner guard that ends without commit() (or calls rollback()), or a
// statement that fails inside the transaction (Sql.h), marks the whole
// transaction as failed: from then on every commit() throws EDatabase — an
// inner one at once, the outermost one after rolling everything back — and
// the outermost guard rolls back when it ends. A helper can therefore always
// open its own guard, whether or not its caller already has one.
//
// Transactions are opened through this guard only, never with
// QSqlDatabase::transaction(), so the nesting count stays true.
//
// On SQLite the transaction starts with BEGIN IMMEDIATE: it takes the write
// lock at once (waiting for another writer up to the busy timeout) so two
// connections that read and then write can never deadlock halfway. Before
// BEGIN the outermost guard lets go of every read the connection still holds
// open (half-read cursors resume later, kept statements are finished):
// otherwise the transaction would go on in that read's old snapshot, see
// stale data and fail its first write at once with "database is locked"
// instead of waiting its turn. A rollback lets go of them again, so that a
// result opened inside the transaction does not go on showing what the
// rollback undid.
//
// A guard belongs to the thread of its connection; it is not copyable.
//
// Reading a consistent picture. A guard of kind ReadSnapshot (outermost)
// opens a read-only transaction whose reads all see the database as it was
// at its first read, whatever other sessions commit meanwhile: a deferred
// transaction on SQLite (in WAL mode readers never block writers), REPEATABLE
// READ READ ONLY on PostgreSQL. It is meant for reads only; inside another
// guard it simply joins it.

#include "platform/db/Connection.h"

namespace zorv {

class Transaction {
public:
    enum class Kind { Write, ReadSnapshot };

    explicit Transaction(Connection &c, Kind kind = Kind::Write);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Outermost guard: commits (throws EDatabase, after rolling back, when the
    // transaction was marked failed or the database refuses the commit).
    // Inner guard: closes its scope; throws when the transaction is failed.
    void commit();
    // Ends the guard's scope without committing (see above). Never throws.
    void rollback() noexcept;

    bool isOutermost() const { return m_outermost; }
    bool isActive() const { return !m_done; }
    Connection &connection() const { return m_c; }

private:
    void finishOutermost(bool commit);

    Connection &m_c;
    bool m_outermost = false;
    bool m_done = false;
};

} // namespace zorv
