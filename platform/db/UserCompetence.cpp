/*
 * Keeps the current user's id as a session value on the connection, and each user's reference
 * month as a row of ZORV_COMPETENCIA.
 */
#include "platform/db/UserCompetence.h"

#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"

namespace zorv {

const QString &UserCompetence::sessionUserName()
{
    static const QString name = QStringLiteral("zorv.usuario");
    return name;
}

void UserCompetence::setSessionUser(Connection &c, int user)
{
    c.setSessionValue(sessionUserName(), user > 0 ? QString::number(user) : QString());
}

int UserCompetence::sessionUser(Connection &c)
{
    bool ok = false;
    const int user = c.sessionValue(sessionUserName()).toInt(&ok);
    // Text that is not a number, zero and negative ids all read as 0, meaning no user.
    return ok && user > 0 ? user : 0;
}

int UserCompetence::month(Connection &c, int user)
{
    return Sql::scalar(c, QStringLiteral("SELECT BDREFERENCIA FROM ZORV_COMPETENCIA WHERE BDCODUSU = ?"), {user}).toInt();
}

void UserCompetence::setMonth(Connection &c, int user, int yearMonth)
{
    // The last two digits must be a month: 202412 % 100 is 12 and passes, 202413 and 202400 are
    // refused. 0 skips the check because it asks for removal.
    if (yearMonth != 0 && (yearMonth < 100001 || yearMonth > 999912 || yearMonth % 100 < 1 || yearMonth % 100 > 12))
        throw EDatabase(QStringLiteral("Competência inválida: %1 (esperado aaaamm).").arg(yearMonth));
    Transaction tx(c);
    // The upsert keeps one row per user and needs a unique key on BDCODUSU.
    if (yearMonth == 0)
        Sql::exec(c, QStringLiteral("DELETE FROM ZORV_COMPETENCIA WHERE BDCODUSU = ?"), {user});
    else
        Sql::exec(c,
                  QStringLiteral("INSERT INTO ZORV_COMPETENCIA (BDCODUSU, BDREFERENCIA) VALUES (?, ?) "
                                 "ON CONFLICT (BDCODUSU) DO UPDATE SET BDREFERENCIA = excluded.BDREFERENCIA"),
                  {user, yearMonth});
    tx.commit();
}

} // namespace zorv
