#pragma once
// Each user's competence month: the month (yyyymm) that the month-dependent
// views (VW_TEMPRESAS_REF_MAX_MIN and the company views over it, VW_TENQFED,
// VW_TTERCEIRO) answer for in that user's sessions, kept in ZORV_COMPETENCIA
// by user. The views take the session's user from the connection's session
// value "zorv.usuario" (Connection::setSessionValue); without it, or
// without a month for that user, they answer for the latest data. After
// login the host names the user on its connection:
//
//     UserCompetence::setSessionUser(conn, usuario);
//     UserCompetence::setMonth(conn, usuario, 202403);   // when the user picks one
//
// Every connection a session opens (a worker's, say) needs the user set too.

#include "platform/db/Connection.h"

namespace zorv {

class UserCompetence {
public:
    // "zorv.usuario": the session value that names the session's user.
    static const QString &sessionUserName();
    // Names the session's user on this connection (0 or less: none).
    static void setSessionUser(Connection &c, int user);
    // The user named on this connection, 0 when none is.
    static int sessionUser(Connection &c);

    // The user's month (yyyymm), 0 when the user has none.
    static int month(Connection &c, int user);
    // Keeps the user's month; 0 removes it, and the views answer for the
    // latest data again. A month that is not yyyymm raises EDatabase.
    static void setMonth(Connection &c, int user, int yearMonth);
};

} // namespace zorv
