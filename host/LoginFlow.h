#pragma once
// Who uses the host: the administrator of a first start and the login that
// opens every session. The interactive forms ask through the dialog service;
// the file forms serve scripts and tests (the password is read from the
// first line of a file, never from the command line, and is never printed).

#include <QString>

#include <optional>
#include <vector>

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
// in (from passwordFile; else as the administrator just created from its
// file; else asking). On success hostGlobals() holds the user; false with the
// reason in *erro when no session could be opened (a cancelled question, a
// wrong password, an unreadable file).
bool iniciaSessao(const LoginOptions &options, QWidget *parent, QString *erro);

// The create-admin command: creates the first administrator from
// adminPasswordFile; false with the reason in *erro (no file given, a user
// already exists, a password too short).
bool criaAdministrador(const LoginOptions &options, QString *erro);

// A command run with --password-file: logs that user in for the command.
bool entraPorArquivo(const LoginOptions &options, QString *erro);

// The users a database holds, read before the start writes anything: a
// SQLite file that does not exist is not created (it has no users), one that
// exists is only read, and no migration runs. Lets a start that would be
// refused (an unknown user, a wrong password) be refused first.
class UsuariosCadastrados {
public:
    struct Usuario {
        int codigo = 0;
        QString nome;
        QString hash;
        QString sal;
        bool inativo = false;
    };

    // Throws EDatabase when the database cannot be opened or is not one.
    static UsuariosCadastrados le(const QString &url);

    bool vazio() const { return m_usuarios.empty(); }
    std::optional<Usuario> porCodigo(int codigo) const;
    // Whether the name (compared as the login compares it) and the password
    // open a session: the user exists, is active and the password matches.
    bool confere(const QString &nome, const QString &senha) const;

private:
    std::vector<Usuario> m_usuarios;
};

} // namespace zorv
