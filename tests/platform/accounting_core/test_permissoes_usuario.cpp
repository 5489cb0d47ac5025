// The screen permissions of the users as the core reads and writes them.

#include "AccountingFixture.h"

#include "platform/accounting/PermissoesUsuario.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

// Checks how screen permissions are resolved and stored. SetUp creates users, groups and
// permission rows so that each rule decides for some user: an unknown or inactive user gets
// nothing, an active administrator everything, then the user's own row decides, then the groups'
// rows joined, and with no row at all the screen is open. The first test reads these rules one
// screen at a time and in a batch; the second changes the rows and follows the effect through the
// same reads.
class PermissoesUsuarioCore : public AccountingCore {
protected:
    void SetUp() override
    {
        // Comes first because the inserts below need the connection and tables of the base
        // fixture.
        AccountingCore::SetUp();
        const QString usu =
            QStringLiteral("INSERT INTO TUSUARIO (BDCODUSU, BDNOMUSU, BDADMINISTRADOR, BDINATIVO) VALUES (?, ?, ?, ?)");
        Sql::exec(conn(), usu, {1, QStringLiteral("admin"), QStringLiteral("TRUE"), QStringLiteral("FALSE")});
        Sql::exec(conn(), usu, {2, QStringLiteral("proprio"), QStringLiteral("FALSE"), QStringLiteral("FALSE")});
        Sql::exec(conn(), usu, {3, QStringLiteral("dois grupos"), QStringLiteral("FALSE"), QStringLiteral("FALSE")});
        Sql::exec(conn(), usu, {4, QStringLiteral("grupo e proprio"), QStringLiteral("FALSE"), QStringLiteral("FALSE")});
        // Both administrator and inactive, so this user shows that being inactive is decided
        // before being administrator.
        Sql::exec(conn(), usu, {6, QStringLiteral("inativo"), QStringLiteral("TRUE"), QStringLiteral("TRUE")});
        // In no group and with no row of its own: the case where nothing restricts.
        Sql::exec(conn(), usu, {7, QStringLiteral("livre"), QStringLiteral("FALSE"), QStringLiteral("FALSE")});
        for (int grupo : {10, 11})
            Sql::exec(conn(), QStringLiteral("INSERT INTO TGRUPOUSUARIO (BDCODGRUPO, BDNOMGRUPO) VALUES (?, ?)"),
                      {grupo, QStringLiteral("Grupo %1").arg(grupo)});
        // User 3 is in both groups, to show their bits being joined. User 4 is in group 10 only
        // and also has an own row, to show that row taking precedence.
        for (auto [grupo, usuario] : {std::pair{10, 3}, std::pair{11, 3}, std::pair{10, 4}})
            Sql::exec(conn(), QStringLiteral("INSERT INTO TGRUPOUSUARIO_USUARIO (BDCODGRUPO, BDCODUSU) VALUES (?, ?)"),
                      {grupo, usuario});

        // Written in mixed case: kept and compared without regard to it.
        PermissoesUsuario::GravaUsuario(conn(), 2, QStringLiteral("TfrLancamento"), pmAcessar | pmIncluir);
        PermissoesUsuario::GravaGrupo(conn(), 10, QStringLiteral("tfrlancamento"), pmAcessar | pmAlterar);
        // Shares no bit with group 10's row, so user 3 ends up with three bits only if both rows
        // are read: access and change from 10, delete from 11.
        PermissoesUsuario::GravaGrupo(conn(), 11, QStringLiteral("TFRLANCAMENTO"), pmExcluir);
        // Narrower than what group 10 grants. If own and group rows were joined, user 4 would also
        // get the change permission.
        PermissoesUsuario::GravaUsuario(conn(), 4, QStringLiteral("TfrLancamento"), pmAcessar);
        // The inactive administrator and the administrator restricted: rows that never count.
        PermissoesUsuario::GravaUsuario(conn(), 1, QStringLiteral("TfrLancamento"), pmNenhuma);
        PermissoesUsuario::GravaUsuario(conn(), 6, QStringLiteral("TfrLancamento"), pmTodas);
    }
};

TEST_P(PermissoesUsuarioCore, RulesInOrderAndTheBatchReadAgrees)
{
    struct Caso {
        const char *porque;
        int usuario;
        const char *tela;
        int bits;
    } casos[] = {
        {"no user", 0, "TfrLancamento", pmNenhuma},
        {"a code no one has", 99, "TfrLancamento", pmNenhuma},
        {"inactive, even as administrator", 6, "TfrLancamento", pmNenhuma},
        {"administrator over an own row", 1, "TfrLancamento", pmTodas},
        {"own row", 2, "TfrLancamento", pmAcessar | pmIncluir},
        {"own row, another case and spaces", 2, " TFRlancamento ", pmAcessar | pmIncluir},
        {"groups joined", 3, "TfrLancamento", pmAcessar | pmAlterar | pmExcluir},
        {"own row over the group's", 4, "TfrLancamento", pmAcessar},
        {"no row anywhere", 7, "TfrLancamento", pmTodas},
        {"a screen nobody restricted", 3, "TfrRazao", pmTodas},
    };
    QStringList telas;
    for (const Caso &k : casos)
        telas << QString::fromLatin1(k.tela);
    // Only identical spellings are dropped, so three screens remain: "TfrLancamento", the same
    // name in other case with spaces, and "TfrRazao".
    telas.removeDuplicates();
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.porque);
        const QString tela = QString::fromLatin1(k.tela);
        EXPECT_EQ(PermissoesUsuario::Permissoes(conn(), tela, k.usuario), k.bits);
        // Many screens at once answer what one screen at a time does.
        const QHash<QString, int> todas = PermissoesUsuario::Permissoes(conn(), telas, k.usuario);
        // The batch answer is keyed by the names as they were passed. Two spellings of one screen
        // must give two entries, or a caller looking up its own spelling would miss.
        EXPECT_EQ(todas.size(), telas.size());
        // The default of -1 makes a missing key fail. Without it QHash would give 0, which could
        // pass for a user with no permission.
        EXPECT_EQ(todas.value(tela, -1), k.bits);
    }
}

TEST_P(PermissoesUsuarioCore, WritesReplaceMaskAndRemove)
{
    const auto linhas = [&](int usuario) {
        return count(QStringLiteral("SELECT COUNT(*) FROM TUSUARIO_PERMISSAO WHERE BDCODUSU = ?"), {usuario});
    };
    // One row per user and screen, whatever the case it is written in.
    PermissoesUsuario::GravaUsuario(conn(), 2, QStringLiteral("TFRLANCAMENTO"), pmImprimir | 64);
    // The row from SetUp was written as "TfrLancamento"; the capitals must replace it and not add
    // a second one.
    EXPECT_EQ(linhas(2), 1);
    // The 64 passed along is not a known permission and must be gone; the earlier access and
    // include bits are gone too, since a write replaces and does not add.
    EXPECT_EQ(PermissoesUsuario::Permissoes(conn(), QStringLiteral("TfrLancamento"), 2), int(pmImprimir));
    // Reads the stored column itself, which shows that the unknown bit is removed on writing and
    // not merely hidden on reading.
    EXPECT_EQ(count(QStringLiteral("SELECT BDPERMISSOES FROM TUSUARIO_PERMISSAO WHERE BDCODUSU = 2")), pmImprimir);

    // Removing the own row: the groups decide again, then nothing restricts.
    PermissoesUsuario::GravaUsuario(conn(), 4, QStringLiteral("TfrLancamento"), -1);
    EXPECT_EQ(linhas(4), 0);
    EXPECT_EQ(PermissoesUsuario::Permissoes(conn(), QStringLiteral("TfrLancamento"), 4), pmAcessar | pmAlterar);
    PermissoesUsuario::GravaGrupo(conn(), 10, QStringLiteral("TfrLancamento"), -1);
    // Group 11 still has its row, but user 4 does not belong to it, so no row applies and the
    // screen is open.
    EXPECT_EQ(PermissoesUsuario::Permissoes(conn(), QStringLiteral("TfrLancamento"), 4), int(pmTodas));
    // A group row of no bits closes the screen to its users.
    PermissoesUsuario::GravaGrupo(conn(), 10, QStringLiteral("TfrLancamento"), pmNenhuma);
    EXPECT_EQ(PermissoesUsuario::Permissoes(conn(), QStringLiteral("TfrLancamento"), 4), int(pmNenhuma));

    // A screen name that is empty or only spaces is refused for both kinds of row, even when the
    // call is a removal.
    for (const QString &vazia : {QString(), QStringLiteral("   ")}) {
        EXPECT_THROW(PermissoesUsuario::GravaUsuario(conn(), 2, vazia, pmAcessar), EDatabase);
        EXPECT_THROW(PermissoesUsuario::GravaGrupo(conn(), 10, vazia, -1), EDatabase);
    }
    // The refused writes left user 2 with the single row it had.
    EXPECT_EQ(linhas(2), 1);
}

ZORV_ON_EACH_BACKEND(PermissoesUsuarioCore);

} // namespace
} // namespace zorv
