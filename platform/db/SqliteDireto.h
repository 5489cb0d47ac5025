#pragma once
// Statements run straight on SQLite's own interface, for the few bulk
// writers whose rows cost less than the generic binding around them (the
// entry batch, the kept balances, a migration's rows). Each writer prepares
// and binds its own statements; preparing, stepping and failing go through
// here, so that a failure is handled one way everywhere:
// - the message names the statement as written (at most 300 characters),
//   never the values bound to it;
// - an INSERT OR ROLLBACK that failed has ended the transaction, so one is
//   begun again at once for the callers' guards to roll back;
// - the connection's open transaction is marked failed, as for any
//   statement refused inside it (Sql.h).

#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace zorv {

class Connection;

namespace SqliteDireto {

// persistente: a statement kept for many steps.
sqlite3_stmt *prepara(Connection &c, sqlite3 *h, const QString &sql, bool persistente = true);
// One step to its end, then reset (the bindings stay); a failure raises.
void executa(Connection &c, sqlite3 *h, sqlite3_stmt *s, const QString &sql);
// Raises the failure of the last call on h (see above); descartar, when
// given, is finalized first (a statement of that one call).
[[noreturn]] void falha(Connection &c, sqlite3 *h, const QString &sql, sqlite3_stmt *descartar = nullptr);

} // namespace SqliteDireto

} // namespace zorv
