#include "platform/ui/TControleUsuario.h"

#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/rtl/HostGlobals.h"

#include <QSqlQuery>

namespace zorv {

const QString C_MENSAGEM_PERMISSAO = QStringLiteral(", você não tem permissão para acessar esta tela.");

namespace {

bool &aplica()
{
    static bool on = false;
    return on;
}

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

QHash<QString, int> TControleUsuario::getPermissoes(const QStringList &telas) const
{
    QHash<QString, int> out;
    const int usuario = hostGlobals().WP_CODIGOUSUARIO;
    const auto todas = [&](int bits) {
        for (const QString &t : telas)
            out.insert(t, bits);
        return out;
    };
    if (usuario <= 0)
        return todas(pmNenhuma);
    Connection &c = conexao();
    {
        QSqlQuery u = Sql::query(c, QStringLiteral("SELECT BDADMINISTRADOR, BDINATIVO FROM TUSUARIO WHERE BDCODUSU = ?"),
                                 {usuario});
        if (!u.next() || Dialect::toBool(u.value(1)))
            return todas(pmNenhuma);
        if (Dialect::toBool(u.value(0)))
            return todas(pmTodas);
    }
    QHash<QString, int> proprias;
    {
        QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDTELA, BDPERMISSOES FROM TUSUARIO_PERMISSAO WHERE BDCODUSU = ?"),
                                 {usuario});
        while (q.next())
            proprias.insert(chaveTela(q.value(0).toString()), q.value(1).toInt() & pmTodas);
    }
    QHash<QString, int> grupos;
    {
        QSqlQuery q = Sql::query(c,
                                 QStringLiteral("SELECT P.BDTELA, P.BDPERMISSOES FROM TGRUPOUSUARIO_PERMISSAO P"
                                                " JOIN TGRUPOUSUARIO_USUARIO G ON G.BDCODGRUPO = P.BDCODGRUPO"
                                                " WHERE G.BDCODUSU = ?"),
                                 {usuario});
        while (q.next())
            grupos[chaveTela(q.value(0).toString())] |= q.value(1).toInt() & pmTodas;
    }
    for (const QString &t : telas) {
        const QString chave = chaveTela(t);
        out.insert(t, proprias.contains(chave) ? proprias.value(chave)
                      : grupos.contains(chave) ? grupos.value(chave)
                                               : int(pmTodas));
    }
    return out;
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
    if (t.startsWith(QLatin1String("fr")))
        return QLatin1Char('T') + t;
    return t;
}

QString TControleUsuario::MensagemSemPermissao(int permissao)
{
    QString frase;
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
