#pragma once
// The framework's connection module as the module's code reaches it: the
// keys of the module's own tables are handed out by the server, so two
// users inserting into the same table never pick the same key.
//
//     const qint64 chave = TdmQZMConnection::GetChaveDoServidor("ZORV_CHECKLIST_EMP");
//
// Keys are kept per table (and per company where a table numbers its rows
// by company) in ZORV_CHAVES; a reservation joins the caller's open
// Transaction and is undone with it.

#include "platform/db/Connection.h"

#include <QString>

namespace zorv {

class TdmQZMConnection {
public:
    // Reserves quantidade consecutive keys of the table and returns the
    // first, on the default connection (EDatabase without one). tabela must
    // be a name the program gives, never the user's text.
    static qint64 GetChaveDoServidor(const QString &tabela, int quantidade = 1, int empresa = 0);
    static qint64 GetChaveDoServidor(Connection &c, const QString &tabela, int quantidade = 1, int empresa = 0);
};

} // namespace zorv
