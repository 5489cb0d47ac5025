/*
 * Answers permission bits for screens by passing the question to PermissoesUsuario, for the
 * logged-in user or a given one. User codes of zero or below get no rights, without a query. One
 * process-wide flag decides whether PermissoesSessao consults those bits or grants everything;
 * getPermissoes and TemPermissao ignore that flag.
 */
#include "platform/ui/TControleUsuario.h"

#include "platform/db/Connection.h"
#include "platform/rtl/HostGlobals.h"

namespace zorv {

const QString C_MENSAGEM_PERMISSAO = QStringLiteral(", você não tem permissão para acessar esta tela.");

namespace {

// A function-local static is initialized on first use, so the flag does not depend on the start-up
// order of other globals.
bool &aplica()
{
    static bool on = false;
    return on;
}

} // namespace

TControleUsuario::TControleUsuario(QObject *owner, Connection *connection) : QObject(owner), m_connection(connection) {}

Connection &TControleUsuario::conexao() const
{
    // Resolved at each call, so the object may be created before the default connection is opened.
    Connection *c = m_connection ? m_connection : Connection::defaultConnection();
    if (!c)
        throw EDatabase("Não há conexão com o banco de dados para verificar as permissões do usuário.");
    return *c;
}

int TControleUsuario::getPermissoes(const QString &tela) const
{
    return getPermissoes(tela, hostGlobals().WP_CODIGOUSUARIO);
}

int TControleUsuario::getPermissoes(const QString &tela, int usuario) const
{
    if (usuario <= 0)
        return pmNenhuma;
    return PermissoesUsuario::Permissoes(conexao(), tela, usuario);
}

QHash<QString, int> TControleUsuario::getPermissoes(const QStringList &telas) const
{
    const int usuario = hostGlobals().WP_CODIGOUSUARIO;
    if (usuario <= 0) {
        // No one logged in: nothing, without asking the database.
        QHash<QString, int> nenhuma;
        // Each requested name still becomes a key, so callers find an explicit pmNenhuma.
        for (const QString &t : telas)
            nenhuma.insert(t, pmNenhuma);
        return nenhuma;
    }
    return PermissoesUsuario::Permissoes(conexao(), telas, usuario);
}

int TControleUsuario::PermissoesSessao(const QString &tela) const
{
    return AplicaPermissoes() ? getPermissoes(tela) : int(pmTodas);
}

void TControleUsuario::SetAplicaPermissoes(bool on) { aplica() = on; }

bool TControleUsuario::AplicaPermissoes() { return aplica(); }

QString TControleUsuario::NomeTela(const QString &nome)
{
    const QString t = nome.trimmed();
    // The prefix test is case-sensitive: "frLancamento" becomes "TfrLancamento", while
    // "TfrLancamento" is only trimmed.
    if (t.startsWith(QLatin1String("fr")))
        return QLatin1Char('T') + t;
    return t;
}

QString TControleUsuario::MensagemSemPermissao(int permissao)
{
    QString frase;
    // Expects a single bit; a combination such as pmIncluir | pmAlterar matches no case and gets
    // the general access sentence.
    switch (permissao) {
    case pmIncluir: frase = QStringLiteral(", você não tem permissão para incluir registros nesta tela."); break;
    case pmAlterar: frase = QStringLiteral(", você não tem permissão para alterar registros nesta tela."); break;
    case pmExcluir: frase = QStringLiteral(", você não tem permissão para excluir registros nesta tela."); break;
    case pmImprimir: frase = QStringLiteral(", você não tem permissão para imprimir ou exportar nesta tela."); break;
    default: frase = C_MENSAGEM_PERMISSAO; break;
    }
    return hostGlobals().WP_NOMEUSUARIO + frase;
}

bool TControleUsuario::TemPermissao(const QString &tela, int permissao) const
{
    // Comparing with the whole mask demands every bit: holding one of two requested rights gives
    // false.
    return (getPermissoes(tela) & permissao) == permissao;
}

void TControleUsuario::SetPermissoesUsuario(Connection &c, int usuario, const QString &tela, int bits)
{
    // Writes through the connection passed in, since a static method has no m_connection to fall
    // back on.
    PermissoesUsuario::GravaUsuario(c, usuario, tela, bits);
}

void TControleUsuario::SetPermissoesGrupo(Connection &c, int grupo, const QString &tela, int bits)
{
    PermissoesUsuario::GravaGrupo(c, grupo, tela, bits);
}

} // namespace zorv
