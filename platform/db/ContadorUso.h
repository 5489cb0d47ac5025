#pragma once
// ContadorUso: the rows of the usage counter (TRESOURCECOUNT), one per
// system, feature, user, day and screen, with the number of uses.
// TResourceCountQZM names the screen and calls these.

#include <QDate>
#include <QString>

namespace zorv {

class Connection;

class ContadorUso {
public:
    // Counts one use by the logged-in user today. Never fails the work that
    // called it: a database error is written to the application log and
    // forgotten. Inside a caller's transaction it only runs when the table
    // exists, so a missing table cannot spoil that transaction. The screen
    // name is kept to its first 100 characters (a null name as "").
    static void Incrementa(Connection &c, const QString &tela, int recurso, int sistema);

    // The uses counted (0 when none); usuario 0 and a null date add up every
    // user and every day, an empty screen every screen.
    static int Quantidade(Connection &c, int recurso, int sistema, int usuario, const QDate &dia, const QString &tela);
};

} // namespace zorv
