/*
 * Resolves what a user may do on a screen and stores the restrictions behind that answer. Both
 * reading methods first ask permissaoDoCadastro, which may settle the matter from the user record
 * alone, and only then look at the user's own rows and the group rows. The single-screen version
 * queries for one name, while the list version loads the rows once and resolves each name in
 * memory. Writes for users and groups share gravaPermissao, and reads and writes meet on the same
 * normalised screen name.
 */
#include "platform/accounting/PermissoesUsuario.h"

#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"

#include <QSqlQuery>

namespace zorv {

namespace {

// Used on every write and lookup, so " frmContas " and "FRMCONTAS" reach the same row. Changing it
// would orphan the rows already stored.
QString chavePermissaoTela(const QString &tela) { return tela.trimmed().toUpper(); }

// The two tables of restrictions and the column of their owner: the only
// names that go into the statements below.
struct TabelaPermissao {
    const char *tabela;
    const char *coluna;
};
constexpr TabelaPermissao kPermissaoUsuario{"TUSUARIO_PERMISSAO", "BDCODUSU"};
constexpr TabelaPermissao kPermissaoGrupo{"TGRUPOUSUARIO_PERMISSAO", "BDCODGRUPO"};

// Storing 0 and removing the row are opposites: a row with 0 bits denies the screen, while without
// the row the group rules, or full access, apply again.
void gravaPermissao(Connection &c, const TabelaPermissao &t, int codigo, const QString &tela, int bits)
{
    const QString nome = chavePermissaoTela(tela);
    if (nome.isEmpty())
        throw EDatabase("Informe a tela da permissão.");
    const QString tabela = QString::fromLatin1(t.tabela);
    const QString coluna = QString::fromLatin1(t.coluna);
    if (bits < 0) {
        Sql::exec(c, QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND BDTELA = ?").arg(tabela, coluna), {codigo, nome});
        return;
    }
    // The mask drops bits outside pmTodas, so a value of 33 is stored as 1. The owner and BDTELA
    // are the conflict key, which keeps one row per owner and screen.
    Sql::exec(c,
              Dialect::upsert(tabela, {coluna, QStringLiteral("BDTELA"), QStringLiteral("BDPERMISSOES")},
                              {coluna, QStringLiteral("BDTELA")}),
              {codigo, nome, bits & pmTodas});
}

// Rules 1 and 2: pmNenhuma or pmTodas when they decide, -1 otherwise.
int permissaoDoCadastro(Connection &c, int usuario)
{
    QSqlQuery u =
        Sql::query(c, QStringLiteral("SELECT BDADMINISTRADOR, BDINATIVO FROM TUSUARIO WHERE BDCODUSU = ?"), {usuario});
    if (!u.next())
        return pmNenhuma;
    const bool administrador = Dialect::toBool(u.value(0));
    const bool inativo = Dialect::toBool(u.value(1));
    u.finish();
    // Tested before the administrator flag, so an inactive administrator gets nothing.
    if (inativo)
        return pmNenhuma;
    if (administrador)
        return pmTodas;
    return -1;
}

} // namespace

int PermissoesUsuario::Permissoes(Connection &c, const QString &tela, int usuario)
{
    if (usuario <= 0)
        return pmNenhuma;
    if (const int decidida = permissaoDoCadastro(c, usuario); decidida >= 0)
        return decidida;

    const QString nome = chavePermissaoTela(tela);
    const QVariant propria =
        Sql::scalar(c, QStringLiteral("SELECT BDPERMISSOES FROM TUSUARIO_PERMISSAO WHERE BDCODUSU = ? AND BDTELA = ?"),
                    {usuario, nome});
    // The user's own row replaces the group rows instead of joining them; own bits of 1 stay 1
    // even if a group grants 31.
    if (!propria.isNull())
        return propria.toInt() & pmTodas;

    QSqlQuery g = Sql::query(c,
                             QStringLiteral("SELECT P.BDPERMISSOES FROM TGRUPOUSUARIO_PERMISSAO P"
                                            " JOIN TGRUPOUSUARIO_USUARIO G ON G.BDCODGRUPO = P.BDCODGRUPO"
                                            " WHERE G.BDCODUSU = ? AND P.BDTELA = ?"),
                             {usuario, nome});
    // achou separates group rows that grant nothing from having no group row: the first gives 0,
    // the second pmTodas. Two groups with 1 and 4 give 5.
    bool achou = false;
    int bits = pmNenhuma;
    while (g.next()) {
        achou = true;
        bits |= g.value(0).toInt();
    }
    return achou ? (bits & pmTodas) : pmTodas;
}

QHash<QString, int> PermissoesUsuario::Permissoes(Connection &c, const QStringList &telas, int usuario)
{
    QHash<QString, int> out;
    // Fills the answer for callers that need no per-screen rows, so each requested name still has
    // an entry.
    const auto todas = [&](int bits) {
        for (const QString &t : telas)
            out.insert(t, bits);
        return out;
    };
    if (usuario <= 0)
        return todas(pmNenhuma);
    if (const int decidida = permissaoDoCadastro(c, usuario); decidida >= 0)
        return todas(decidida);

    QHash<QString, int> proprias;
    {
        QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDTELA, BDPERMISSOES FROM TUSUARIO_PERMISSAO WHERE BDCODUSU = ?"),
                                 {usuario});
        while (q.next())
            proprias.insert(chavePermissaoTela(q.value(0).toString()), q.value(1).toInt() & pmTodas);
    }
    QHash<QString, int> grupos;
    {
        QSqlQuery q = Sql::query(c,
                                 QStringLiteral("SELECT P.BDTELA, P.BDPERMISSOES FROM TGRUPOUSUARIO_PERMISSAO P"
                                                " JOIN TGRUPOUSUARIO_USUARIO G ON G.BDCODGRUPO = P.BDCODGRUPO"
                                                " WHERE G.BDCODUSU = ?"),
                                 {usuario});
        // operator[] starts a new screen at 0, so the first row sets its bits and later groups add
        // theirs.
        while (q.next())
            grupos[chavePermissaoTela(q.value(0).toString())] |= q.value(1).toInt() & pmTodas;
    }
    // The lookup uses the normalised name but the result keeps the caller's spelling, so callers
    // can search with the very strings they passed in.
    for (const QString &t : telas) {
        const QString chave = chavePermissaoTela(t);
        out.insert(t, proprias.contains(chave) ? proprias.value(chave)
                      : grupos.contains(chave) ? grupos.value(chave)
                                               : int(pmTodas));
    }
    return out;
}

void PermissoesUsuario::GravaUsuario(Connection &c, int usuario, const QString &tela, int bits)
{
    gravaPermissao(c, kPermissaoUsuario, usuario, tela, bits);
}

void PermissoesUsuario::GravaGrupo(Connection &c, int grupo, const QString &tela, int bits)
{
    gravaPermissao(c, kPermissaoGrupo, grupo, tela, bits);
}

} // namespace zorv
