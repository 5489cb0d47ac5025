#pragma once
// TResourceCountQZM: the usage counter. Each call counts one use of a
// numbered feature of a system (4: this accounting system) by the logged-in
// user, today, on a screen:
//
//     TResourceCountQZM::Increment(this, 27, 4);
//
// It never fails the work that called it: a database error (or no database)
// is written to the application log and forgotten. Inside a caller's
// transaction it only runs when its table exists, so that a missing table
// can never spoil the caller's transaction.

#include <QDate>
#include <QString>

class QObject;

namespace zorv {

class Connection;

class TResourceCountQZM {
public:
    // The screen's name is its objectName, or its class name without the
    // leading "T" ("TfrLancamento" -> "frLancamento"); no screen counts under "".
    static void Increment(QObject *tela, int recurso, int sistema = 4);
    static void Increment(Connection &c, const QString &tela, int recurso, int sistema = 4);

    // The uses counted (0 when none); usuario 0 and a null date add up every
    // user and every day, an empty screen every screen.
    static int Quantidade(Connection &c, int recurso, int sistema = 4, int usuario = 0, const QDate &dia = QDate(),
                          const QString &tela = QString());

    // The name a screen is counted (and its settings saved) under.
    static QString NomeTela(const QObject *tela);
};

} // namespace zorv
