#pragma once
// PermissoesUsuario: the reads and writes behind the screen permissions of
// the users (TControleUsuario applies them to the screens).
//
// The rules of a user's bits on a screen, in order:
//   1. no user (code 0 or below), a code that TUSUARIO does not hold, or an
//      inactive user (BDINATIVO 'TRUE'): nothing (0);
//   2. an administrator (BDADMINISTRADOR 'TRUE'): everything (pmTodas);
//   3. the user's own row for the screen (TUSUARIO_PERMISSAO): its bits;
//   4. rows of the user's groups for the screen (TGRUPOUSUARIO_PERMISSAO):
//      their bits joined (a right given by any group is held);
//   5. no row at all: everything.
// Screen names are compared without regard to case (kept upper case).

#include <QHash>
#include <QString>
#include <QStringList>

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

class PermissoesUsuario {
public:
    // The bits of a user on one screen.
    static int Permissoes(Connection &c, const QString &tela, int usuario);
    // The bits of a user on many screens, in three statements whatever their
    // number; keyed by the names as given.
    static QHash<QString, int> Permissoes(Connection &c, const QStringList &telas, int usuario);

    // Restrictions, as the administration screens write them: the row of the
    // user (or group) for the screen, with the bits that remain; bits < 0
    // removes the row. An empty screen name raises EDatabase.
    static void GravaUsuario(Connection &c, int usuario, const QString &tela, int bits);
    static void GravaGrupo(Connection &c, int grupo, const QString &tela, int bits);
};

} // namespace zorv
