#pragma once
// Keys of new register rows from the key service, for a manager's
// ChangesPreparing (inside the Commit's transaction, so a failed write takes
// the reservation back).

#include <QString>

namespace zorv {

class Connection;
class TDAOFactory;

// Every inserted row of the manager whose key field is empty (null or not
// above 0) gets the next key of the key service kind, per value of the group
// field (the company, the template), in row order; a key typed by the user
// moves the counter above it, so it is never handed out again. Does nothing
// when either field is missing.
void ReservaChavesNovas(TDAOFactory &m, Connection &c, const QString &campoGrupo, const QString &campoChave,
                        const QString &tipoChave);

} // namespace zorv
