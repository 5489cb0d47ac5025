#pragma once
// Who uses the host: the administrator of a first start and the login that
// opens every session. The interactive forms ask through the dialog service;
// the file forms serve scripts and tests (the password is read from the
// first line of a file, never from the command line, and is never printed).

#include <QString>

class QWidget;

namespace zorv {

struct LoginOptions {
    QString adminPasswordFile; // --admin-password-file: creates the first administrator
    QString adminUser;         // --admin-user (empty: "ADMIN")
    QString passwordFile;      // --password-file: logs in without asking
    QString userName;          // --user-name (empty: the administrator's name)

    QString administrador() const;
    QString usuario() const;
};

// Opens a session: when the database has no user yet, creates the
// administrator (from adminPasswordFile, else asking the person), then logs
// in (from passwordFile, else asking). On success hostGlobals() holds the
// user; false with the reason in *erro when no session could be opened (a
// cancelled question, a wrong password, an unreadable file).
bool iniciaSessao(const LoginOptions &options, QWidget *parent, QString *erro);

// The create-admin command: creates the first administrator from
// adminPasswordFile; false with the reason in *erro (no file given, a user
// already exists, a password too short).
bool criaAdministrador(const LoginOptions &options, QString *erro);

// A command run with --password-file: logs that user in for the command.
bool entraPorArquivo(const LoginOptions &options, QString *erro);

} // namespace zorv
