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

#include <QObject>
#include <QString>

namespace zorv {

class Connection;

enum TPermissao : int {
    pmNenhuma = 0,
    pmAcessar = 1,   // open the screen and read
    pmExcluir = 2,   // delete records
    pmIncluir = 4,   // insert records
    pmAlterar = 8,   // change records
    pmImprimir = 16, // print and export
    pmTodas = pmAcessar | pmExcluir | pmIncluir | pmAlterar | pmImprimir,
};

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

    // Restrictions, as the administration screens write them. bits < 0
    // removes the row (the user or group goes back to the rules above).
    static void SetPermissoesUsuario(Connection &c, int usuario, const QString &tela, int bits);
    static void SetPermissoesGrupo(Connection &c, int grupo, const QString &tela, int bits);

private:
    Connection &conexao() const;
    Connection *m_connection = nullptr;
};

} // namespace zorv
