#pragma once
// The users of the system (TUSUARIO): creating them, checking a password,
// changing it, and a user signing a process off. Passwords are kept only as
// an Argon2id hash (platform/rtl/SenhaHash.h); the clear text is never
// stored, logged or shown.

#include "platform/rtl/Excecao.h"

#include <QString>

#include <optional>
#include <stdexcept>

class QObject;

namespace zorv {

class Connection;

// A user could not be created or changed; the text is for the user.
class EUsuario : public EZorvanta {
public:
    explicit EUsuario(const QString &text) : EZorvanta(text) {}
};

class TUsuarioMGR {
public:
    // Shortest password accepted.
    static constexpr int TamanhoMinimoSenha = 6;
    // Longest user name (TUSUARIO.BDNOMUSU).
    static constexpr int TamanhoMaximoNome = 60;

    // Whether there is any user at all (none: the first start).
    static bool ExisteUsuario(Connection *c = nullptr);

    // Creates an active user and returns its BDCODUSU. Throws EUsuario for an
    // empty or already used name (compared without regard to case) or a
    // password shorter than TamanhoMinimoSenha characters.
    static int CriaUsuario(const QString &nome, const QString &senha, bool administrador,
                           Connection *c = nullptr);

    // The user's code when the name and password are right. nullopt for an
    // unknown name, an inactive user or a wrong password alike, so the
    // answer gives no hint of which. A right password whose stored hash is of
    // a former scheme or cost has its hash replaced by a current one.
    static std::optional<int> Autentica(const QString &nome, const QString &senha,
                                        Connection *c = nullptr);

    // Replaces the password when senhaAtual is right; false otherwise.
    // Throws EUsuario when novaSenha is too short.
    static bool AlteraSenha(int codUsuario, const QString &senhaAtual, const QString &novaSenha,
                            Connection *c = nullptr);

    // A user signs the process off: asks for a user name and password through
    // the dialog service (the logged-in user's name offered) and checks them.
    // True when right; a cancelled prompt is false without a message, a wrong
    // answer shows one warning ("Usuário ou senha inválidos.") and is false.
    // Uses the default connection.
    static bool ShowSegurancaProcesso(QObject *owner, const QString &processo);

    // Who signed a process off.
    struct TUsuarioLiberacao {
        int codigo = 0;
        QString nome; // as registered
        bool administrador = false;
    };
    // The prompt of ShowSegurancaProcesso, answering who identified: any
    // active user, or only usuarioFixo when given (the name is then shown and
    // cannot be changed). nullopt when cancelled or wrong (wrong: one warning).
    static std::optional<TUsuarioLiberacao> IdentificaUsuario(QObject *owner, const QString &processo,
                                                             const QString &usuarioFixo = QString(),
                                                             Connection *c = nullptr);
    // The named user (usually the logged-in one) confirms their password
    // before a deletion. The two flags of the call sites are accepted and
    // have no effect.
    static bool ShowSeguranca(QObject *owner, const QString &nomeUsuario, bool = true, bool = false);
    // Any user identifies; on success fills the name and code of who did.
    static bool ShowSegurancaSoQzm(QObject *owner, QString *nomeUsuario, int *codUsuario, bool = false,
                                   bool = false);

    // Reading a user (0 / empty / false when unknown).
    static QString NomeUsuario(int codUsuario, Connection *c = nullptr);
    // The full name (BDNOMECOMPLETO); the login name when it is blank.
    static QString NomeCompletoUsuario(int codUsuario, Connection *c = nullptr);
    static bool EhAdministrador(int codUsuario, Connection *c = nullptr);
    // Marks a user inactive (kept for the history of who did what) or active again.
    static void SetInativo(int codUsuario, bool inativo, Connection *c = nullptr);
};

// The authorisation prompt as the screens hold it: who may identify (the
// logged-in user, or any user after setQualquerUsuario(true)), Execute, then
// who did and whether they are an administrator (a release that needs one
// checks Administrador()). Goes through TUsuarioMGR::IdentificaUsuario.
class TfrSegurancaProcesso {
public:
    explicit TfrSegurancaProcesso(QObject *owner = nullptr) : m_owner(owner) {}
    void setQualquerUsuario(bool qualquer) { m_qualquer = qualquer; }
    void setProcesso(const QString &processo) { m_processo = processo; }
    // True when the person identified; false when cancelled or wrong.
    bool Execute();
    int CodigoUsuario() const { return m_quem.codigo; }
    QString NomeUsuario() const { return m_quem.nome; }
    bool Administrador() const { return m_quem.administrador; }

private:
    QObject *m_owner;
    bool m_qualquer = false;
    QString m_processo;
    TUsuarioMGR::TUsuarioLiberacao m_quem;
};

} // namespace zorv
