#pragma once
// The host's first start and login. Every question goes through the dialog
// service (platform/ui/Dialogs.h), so the flows run on the desktop and under
// the tests alike; the "...DeArquivo" forms serve scripts and read the
// password from the first line of a file and show nothing. All use the
// default connection. The asking forms raise EDialogInTask where nothing can
// be asked (a task, or the desktop service without a display).
// No password is ever written to a message, the log or *erro.

#include <QString>

class QWidget;

namespace zorv {

// First start (no user yet): asks through the dialog service for the
// administrator's name and password (twice, must match, at least 6
// characters) and creates it. False when cancelled.
bool CriaAdministradorInicial(QWidget *parent);

// Longest password a file may give, in characters.
inline constexpr int TamanhoMaximoSenhaArquivo = 1024;

// The password of a file: its first line without the line end. False with a
// Portuguese message in *erro when the file cannot be read, the line is
// empty or longer than TamanhoMaximoSenhaArquivo characters (refused whole,
// never cut). The message names the file, never the password.
bool LeSenhaDeArquivo(const QString &arquivo, QString *senha, QString *erro);

// For scripts and tests: creates the administrator named nomeUsuario ("ADMIN"
// when empty) with the password read from the first line of arquivoSenha;
// false with a Portuguese message in *erro when the file cannot be read, the
// password is too short or a user already exists.
bool CriaAdministradorDeArquivo(const QString &nomeUsuario, const QString &arquivoSenha, QString *erro);

// Asks for user and password through the dialog service until they are right
// or the person cancels (three wrong tries end it); on success fills
// hostGlobals().WP_CODIGOUSUARIO, WP_NOMEUSUARIO and WP_NOMECOMPLETOUSUARIO, and from then on the
// screens obey that user's permissions (TControleUsuario::AplicaPermissoes).
bool EfetuaLogin(QWidget *parent);

// Non-interactive login for scripts: same checks, password from the file's
// first line; on success fills the same globals and applies the permissions.
bool EfetuaLoginDeArquivo(const QString &nomeUsuario, const QString &arquivoSenha, QString *erro);

} // namespace zorv
