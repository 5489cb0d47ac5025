#pragma once
// Consecutive keys per company and kind, handed out atomically.
//
// ZORV_CHAVES keeps, for each (company, kind), the last key given. reserve()
// moves it forward by n in one upsert that returns the new last key, so two
// writers — threads with their own connections, processes, SQLite or
// PostgreSQL — never get overlapping ranges. It joins the caller's
// Transaction when there is one (the reservation is undone with it, and the
// row stays locked until the caller commits) or runs in its own.

#include "platform/db/Connection.h"

namespace zorv {

class KeyService {
public:
    // Reserves n consecutive keys and returns the first; the range is
    // [first, first + n - 1]. The first key ever given of a kind is 1.
    // kind: up to 60 characters (usually the table's name). n >= 1.
    static qint64 reserve(Connection &c, int company, const QString &kind, int n = 1);
    // The last key handed out (0 when none was).
    static qint64 last(Connection &c, int company, const QString &kind);
    // Makes sure the next key is above value (after keys came in from
    // outside, e.g. an import); never moves the counter back.
    static void ensureAbove(Connection &c, int company, const QString &kind, qint64 value);
};

} // namespace zorv
