#pragma once
// TControleUsuario: what the logged-in user may do on a screen.
//
//     FControleUsuario = new TControleUsuario(this);
//     if (!(FControleUsuario->getPermissoes("TfrLancamento") & pmExcluir)) …
//
// getPermissoes(screen class name) answers permission bits (TPermissao).
// The rules, in order:
//   1. no user (code 0), a code that TUSUARIO does not hold, or an inactive
//      user (BDINATIVO 'TRUE'): nothing (0);
//   2. an administrator (BDADMINISTRADOR 'TRUE'): everything (pmTodas);
//   3. the user's own row for the screen (TUSUARIO_PERMISSAO): its bits;
//   4. rows of the user's groups for the screen (TGRUPOUSUARIO_PERMISSAO):
//      their bits joined (a right given by any group is held);
//   5. no row at all: everything. A screen is open to every user until the
//      administrator restricts it, as an office expects of its desktop
//      product; a restriction is one row with the bits that remain.
// Screen names are compared without regard to case.
//
// Applying the bits. While AplicaPermissoes() is on (a login switches it on
// for the rest of the process: EfetuaLogin, EfetuaLoginDeArquivo), the
// screens obey them:
//   - the menus and the launcher offer and open only screens with pmAcessar
//     (the launcher refuses the others with WP_NOMEUSUARIO +
//     C_MENSAGEM_PERMISSAO);
//   - the base screens disable their insert, change, delete and print
//     buttons (Toolbar::SetPermissao) and refuse the same actions reached in
//     any other way (keys, field containers), each with MensagemSemPermissao.
// Off (no one logged in: tasks run for a user code, tools, tests of
// screens), every screen offers everything: PermissoesSessao answers pmTodas.

#include "platform/accounting/PermissoesUsuario.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

namespace zorv {

class Connection;


// The end of the sentence that tells a user, named first, that a screen is
// closed to them: WP_NOMEUSUARIO + C_MENSAGEM_PERMISSAO.
extern const QString C_MENSAGEM_PERMISSAO;

class TControleUsuario : public QObject {
    Q_OBJECT
public:
    // The connection defaults to the session's (Connection::defaultConnection).
    explicit TControleUsuario(QObject *owner = nullptr, Connection *connection = nullptr);

    // The bits of the logged-in user (HostGlobals::WP_CODIGOUSUARIO).
    int getPermissoes(const QString &tela) const;
    // The bits of any user.
    int getPermissoes(const QString &tela, int usuario) const;
    // Whether the logged-in user holds every bit of `permissao` on the screen
    // (by default, whether the user may open it).
    bool TemPermissao(const QString &tela, int permissao = pmAcessar) const;

    // The bits of the logged-in user for many screens at once, in three
    // statements whatever their number (the main window's menus); keyed by
    // the names as given.
    QHash<QString, int> getPermissoes(const QStringList &telas) const;

    // The bits the screens work with: pmTodas while permissions are not
    // applied, else getPermissoes(tela). Errors reading them go out as
    // EDatabase.
    int PermissoesSessao(const QString &tela) const;

    static void SetAplicaPermissoes(bool aplica);
    static bool AplicaPermissoes();

    // The name permissions are kept under for a screen or privilege name: a
    // form name ("frLancamento", as field containers name their privilege)
    // is its class's ("TfrLancamento"); other names stay as they are.
    static QString NomeTela(const QString &nome);

    // What a user who lacks permissao (one bit) is told: WP_NOMEUSUARIO
    // followed by the sentence of that action (C_MENSAGEM_PERMISSAO for
    // pmAcessar).
    static QString MensagemSemPermissao(int permissao);

    // Restrictions, as the administration screens write them. bits < 0
    // removes the row (the user or group goes back to the rules above).
    static void SetPermissoesUsuario(Connection &c, int usuario, const QString &tela, int bits);
    static void SetPermissoesGrupo(Connection &c, int grupo, const QString &tela, int bits);

private:
    Connection &conexao() const;
    Connection *m_connection = nullptr;
};

} // namespace zorv
