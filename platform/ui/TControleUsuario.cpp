#include "platform/ui/TControleUsuario.h"

#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/rtl/HostGlobals.h"

#include <QSqlQuery>

namespace zorv {

const QString C_MENSAGEM_PERMISSAO = QStringLiteral(", você não tem permissão para acessar esta tela.");

namespace {

QString chaveTela(const QString &tela) { return tela.trimmed().toUpper(); }

void gravar(Connection &c, const QString &tabela, const QString &coluna, int codigo, const QString &tela, int bits)
{
    const QString nome = chaveTela(tela);
    if (nome.isEmpty())
        throw EDatabase("Informe a tela da permissão.");
    if (bits < 0) {
        Sql::exec(c, QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND BDTELA = ?").arg(tabela, coluna), {codigo, nome});
        return;
    }
    Sql::exec(c,
              Dialect::upsert(tabela, {coluna, QStringLiteral("BDTELA"), QStringLiteral("BDPERMISSOES")},
                              {coluna, QStringLiteral("BDTELA")}),
              {codigo, nome, bits & pmTodas});
}

} // namespace

TControleUsuario::TControleUsuario(QObject *owner, Connection *connection) : QObject(owner), m_connection(connection) {}

Connection &TControleUsuario::conexao() const
{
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
    Connection &c = conexao();

    QSqlQuery u =
        Sql::query(c, QStringLiteral("SELECT BDADMINISTRADOR, BDINATIVO FROM TUSUARIO WHERE BDCODUSU = ?"), {usuario});
    if (!u.next())
        return pmNenhuma;
    const bool administrador = Dialect::toBool(u.value(0));
    const bool inativo = Dialect::toBool(u.value(1));
    u.finish();
    if (inativo)
        return pmNenhuma;
    if (administrador)
        return pmTodas;

    const QString nome = chaveTela(tela);
    const QVariant propria =
        Sql::scalar(c, QStringLiteral("SELECT BDPERMISSOES FROM TUSUARIO_PERMISSAO WHERE BDCODUSU = ? AND BDTELA = ?"),
                    {usuario, nome});
    if (!propria.isNull())
        return propria.toInt() & pmTodas;

    QSqlQuery g = Sql::query(c,
                             QStringLiteral("SELECT P.BDPERMISSOES FROM TGRUPOUSUARIO_PERMISSAO P"
                                            " JOIN TGRUPOUSUARIO_USUARIO G ON G.BDCODGRUPO = P.BDCODGRUPO"
                                            " WHERE G.BDCODUSU = ? AND P.BDTELA = ?"),
                             {usuario, nome});
    bool achou = false;
    int bits = pmNenhuma;
    while (g.next()) {
        achou = true;
        bits |= g.value(0).toInt();
    }
    return achou ? (bits & pmTodas) : pmTodas;
}

bool TControleUsuario::TemPermissao(const QString &tela, int permissao) const
{
    return (getPermissoes(tela) & permissao) == permissao;
}

void TControleUsuario::SetPermissoesUsuario(Connection &c, int usuario, const QString &tela, int bits)
{
    gravar(c, QStringLiteral("TUSUARIO_PERMISSAO"), QStringLiteral("BDCODUSU"), usuario, tela, bits);
}

void TControleUsuario::SetPermissoesGrupo(Connection &c, int grupo, const QString &tela, int bits)
{
    gravar(c, QStringLiteral("TGRUPOUSUARIO_PERMISSAO"), QStringLiteral("BDCODGRUPO"), grupo, tela, bits);
}

} // namespace zorv
