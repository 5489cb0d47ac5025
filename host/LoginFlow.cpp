#include "host/LoginFlow.h"

#include "platform/accounting/TUsuarioMGR.h"
#include "platform/ui/Login.h"

#include <exception>

namespace zorv {

QString LoginOptions::administrador() const
{
    return adminUser.trimmed().isEmpty() ? QStringLiteral("ADMIN") : adminUser.trimmed();
}

QString LoginOptions::usuario() const { return userName.trimmed().isEmpty() ? administrador() : userName.trimmed(); }

bool criaAdministrador(const LoginOptions &options, QString *erro)
{
    if (options.adminPasswordFile.isEmpty()) {
        *erro = QStringLiteral("Informe o arquivo com a senha do administrador: "
                               "zorvanta create-admin --admin-password-file ARQUIVO [--admin-user NOME]");
        return false;
    }
    QString motivo;
    try {
        if (CriaAdministradorDeArquivo(options.administrador(), options.adminPasswordFile, &motivo))
            return true;
    } catch (const std::exception &e) {
        motivo = QString::fromUtf8(e.what());
    }
    *erro = motivo.isEmpty() ? QStringLiteral("Não foi possível criar o administrador.") : motivo;
    return false;
}

bool entraPorArquivo(const LoginOptions &options, QString *erro)
{
    QString motivo;
    try {
        if (EfetuaLoginDeArquivo(options.usuario(), options.passwordFile, &motivo))
            return true;
    } catch (const std::exception &e) {
        motivo = QString::fromUtf8(e.what());
    }
    *erro = motivo.isEmpty() ? QStringLiteral("Usuário ou senha incorretos.") : motivo;
    return false;
}

namespace {

bool abreSessao(const LoginOptions &options, QWidget *parent, QString *erro)
{
    if (!TUsuarioMGR::ExisteUsuario()) {
        // First start: somebody has to be the administrator.
        if (!options.adminPasswordFile.isEmpty()) {
            if (!criaAdministrador(options, erro))
                return false;
        } else if (!CriaAdministradorInicial(parent)) {
            *erro = QStringLiteral("O sistema não foi aberto: nenhum administrador foi cadastrado.");
            return false;
        }
    }
    if (!options.passwordFile.isEmpty())
        return entraPorArquivo(options, erro);
    if (!EfetuaLogin(parent)) {
        *erro = QStringLiteral("O sistema não foi aberto: usuário não identificado.");
        return false;
    }
    return true;
}

} // namespace

bool iniciaSessao(const LoginOptions &options, QWidget *parent, QString *erro)
{
    // A question that cannot be shown (no display) or a database failure
    // ends the start with its text.
    try {
        return abreSessao(options, parent, erro);
    } catch (const std::exception &e) {
        *erro = QStringLiteral("O sistema não foi aberto: %1").arg(QString::fromUtf8(e.what()));
        return false;
    }
}

} // namespace zorv
