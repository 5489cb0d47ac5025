#pragma once
// Entry keys. BDCHAVE is unique within a company; keys come from the shared
// counter of KeyService (kind "ZORV_EMPRESAS_TLAN"), so two users, two
// processes or two threads never get the same key.

#include "platform/db/Connection.h"

#include <QString>

namespace zorv {

class TContabilizacaoMGR {
public:
    // The KeyService kind of entry keys.
    static const QString &TipoChave();

    // Reserves n consecutive entry keys of the company and returns the first
    // (the range is [first, first + n - 1]). The counter is first moved above
    // the highest key the company already has in ZORV_EMPRESAS_TLAN, so keys
    // of entries written by other means (imports, copies) are never handed
    // out again. Joins the caller's transaction when there is one (the
    // reservation is undone with it). flag: accepted for the callers that
    // pass it; keys always come from the shared counter. n >= 1.
    static qint64 GetChaveLancamento(Connection &c, int empresa, int n = 1, bool flag = true);
    // The same on the session's connection.
    static qint64 GetChaveLancamento(int empresa, int n = 1, bool flag = true);
};

} // namespace zorv
