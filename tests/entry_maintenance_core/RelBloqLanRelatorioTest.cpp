// The rows of the lock report: which locks each filter keeps, and the
// screens and users printed for them.

#include "entry_maintenance/uRelBloqLanDados.h"
#include "platform/accounting/TBloqLanMGR.h"
#include "platform/db/Sql.h"
#include "platform/rtl/HostGlobals.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

// Creates companies, users, a group, screens and three accounting locks (A, B, C), then checks
// what the lock report returns for them. SetUp stores the locks through TBloqLanMGR::Bloquear and
// keeps their codes in a, b and cc, from which the expected rows are built. A test that reads the
// report first hands its connection to mgr, then calls getRelatorio and walks the result with
// First, EOF and Next. The screen list test leaves mgr alone and runs the SQL of RelBloqLanDados
// directly.
class RelBloqLanRelatorio : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        Connection &c = conn();
        // The locks are entered as user 1, and the users test later expects ADMIN as BDNOMUSU on
        // each report row.
        hostGlobals().WP_CODIGOUSUARIO = 1;
        Sql::exec(c, QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP) VALUES (1, 'Alfa'), (2, 'Beta')"));
        Sql::exec(c, QStringLiteral("INSERT INTO TUSUARIO (BDCODUSU, BDNOMUSU) VALUES (1, 'ADMIN'), (2, 'ANA'), (3, 'BRUNO')"));
        Sql::exec(c, QStringLiteral("INSERT INTO TGRUPOUSUARIO (BDCODGRUPO, BDNOMGRUPO) VALUES (10, 'Contábil')"));
        // ANA alone is in group 10, so lock A, which names users 2 and 3, still prints that group
        // although BRUNO is outside it.
        Sql::exec(c, QStringLiteral("INSERT INTO TGRUPOUSUARIO_USUARIO (BDCODGRUPO, BDCODUSU) VALUES (10, 2)"));
        // Screen 103 has system 0 and passes the filters for systems 2 and 3 alike; 105 has no
        // description, which keeps it out of the screen list.
        Sql::exec(c, QStringLiteral("INSERT INTO TBLOQLAN (BDCODBLQ, BDCODSIS, BDRECURSO, BDDESCRICAO) VALUES "
                                    "(101, 2, 'frCalculoFolha', 'Cálculo da folha'), (103, 0, 'frGeral', 'Geral'), "
                                    "(105, 3, 'frSemDescricao', NULL)"));
        // A: company 1, January, the entry screen (1) and the payroll's, users 2 and 3.
        a = bloqueia(1, QDate(2024, 1, 1), QDate(2024, 1, 31), {1, 101}, {2, 3});
        // B: company 2, February, everything.
        b = bloqueia(2, QDate(2024, 2, 1), QDate(2024, 2, 29), {}, {});
        // C: company 1, March, the screen of every system.
        cc = bloqueia(1, QDate(2024, 3, 1), QDate(2024, 3, 31), {103}, {});
    }
    // Returns the new lock's code, the number the report shows as BDCODBLE. Empty lists restrict
    // nothing: lock B prints as all screens and all users.
    int bloqueia(int empresa, QDate ini, QDate fim, QList<int> recursos, QList<int> usuarios)
    {
        TNovoBloqueio n;
        n.empresa = empresa;
        n.dataInicial = ini;
        n.dataFinal = fim;
        n.recursos = recursos;
        n.usuarios = usuarios;
        return TBloqLanMGR::Bloquear(conn(), n);
    }
    // The report's rows as "lock:screen".
    QStringList linhas(int empresa, QDate ini, QDate fim, int sistema, int tela, bool usuarios = false)
    {
        // Zero for company or screen, -1 for system and a null date each switch that filter off. A
        // lock naming two screens yields two rows.
        mgr.getRelatorio(empresa, ini, fim, sistema, tela, usuarios);
        QStringList out;
        for (mgr.First(); !mgr.EOF(); mgr.Next())
            out << QStringLiteral("%1:%2").arg(mgr.FN("BDCODBLE").AsInteger()).arg(mgr.FN("BDTELA").AsString());
        return out;
    }
    QString l(int codigo, const char *tela) { return QStringLiteral("%1:%2").arg(codigo).arg(QString::fromUtf8(tela)); }

    void TearDown() override
    {
        mgr.Close();
        DbBackendTest::TearDown();
    }

    TBloqLanMGR mgr{nullptr, QString(), QString()};
    int a = 0, b = 0, cc = 0;
};

TEST_P(RelBloqLanRelatorio, FiltersKeepTheLocksOfTheCompanyPeriodSystemAndScreen)
{
    // mgr was built with a null connection, so it needs this one before linhas runs.
    mgr.SetConnection(&conn());
    const QString entrada = QStringLiteral("Lançamentos contábeis");
    const QString todas = QStringLiteral("Todas as telas");
    // C (March) precedes B (February) because company 1 sorts before company 2; the period only
    // orders locks within a company.
    const QStringList tudo{l(a, "Cálculo da folha"), l(a, entrada.toUtf8().constData()), l(cc, "Geral"),
                           l(b, "Todas as telas")};
    EXPECT_EQ(linhas(0, {}, {}, -1, 0), tudo) << "no filter: by company, then period";
    EXPECT_EQ(linhas(1, {}, {}, -1, 0), tudo.mid(0, 3));
    // B runs from 1 to 29 February and still reaches past the 15th, so it stays; A ended on 31
    // January.
    EXPECT_EQ(linhas(0, QDate(2024, 2, 15), {}, -1, 0), (QStringList{l(cc, "Geral"), l(b, "Todas as telas")}));
    EXPECT_EQ(linhas(0, {}, QDate(2024, 1, 31), -1, 0), tudo.mid(0, 2));
    // Both ends are inclusive: 29 February is B's last day and 1 March is C's first.
    EXPECT_EQ(linhas(0, QDate(2024, 2, 29), QDate(2024, 3, 1), -1, 0),
              (QStringList{l(cc, "Geral"), l(b, "Todas as telas")}));
    // The payroll: A's payroll screen, C's screen of every system, B covering everything.
    EXPECT_EQ(linhas(0, {}, {}, 2, 0),
              (QStringList{l(a, "Cálculo da folha"), l(cc, "Geral"), l(b, todas.toUtf8().constData())}));
    // The fiscal system: A covers none of its screens.
    EXPECT_EQ(linhas(0, {}, {}, 3, 0), (QStringList{l(cc, "Geral"), l(b, "Todas as telas")}));
    // The entry screen: A and B.
    EXPECT_EQ(linhas(0, {}, {}, -1, 1), (QStringList{l(a, entrada.toUtf8().constData()), l(b, "Todas as telas")}));
}

TEST_P(RelBloqLanRelatorio, UsersAndGroupsOfEachLockWhenAsked)
{
    mgr.SetConnection(&conn());
    mgr.getRelatorio(0, {}, {}, -1, 0, true);
    QMap<int, QPair<QString, QString>> porBloqueio;
    for (mgr.First(); !mgr.EOF(); mgr.Next()) {
        // A's two screen rows share one key, so the later row overwrites the earlier.
        porBloqueio[mgr.FN("BDCODBLE").AsInteger()] = {mgr.FN("BDUSUARIOS").AsString(), mgr.FN("BDGRUPOS").AsString()};
        EXPECT_EQ(mgr.FN("BDNOMUSU").AsString(), QStringLiteral("ADMIN"));
    }
    EXPECT_EQ(porBloqueio[a].first, QStringLiteral("0002 - ANA, 0003 - BRUNO"));
    EXPECT_EQ(porBloqueio[a].second, QStringLiteral("0010 - Contábil"));
    EXPECT_EQ(porBloqueio[b].first, QStringLiteral("Todos os usuários"));
    mgr.getRelatorio(0, {}, {}, -1, 0, false);
    mgr.First();
    // Without the users flag the column can still be read, but it is blank.
    EXPECT_EQ(mgr.FN("BDUSUARIOS").AsString(), QString());
}

TEST_P(RelBloqLanRelatorio, ScreenListFollowsTheChosenSystemWithTodasFirst)
{
    auto telas = [&](int sistema) {
        QVariantList params;
        QSqlQuery q = Sql::query(conn(), RelBloqLanDados::SqlTelas(sistema, params), params);
        QStringList out;
        while (q.next())
            out << q.value(1).toString();
        return out;
    };
    const QStringList todas = telas(-1);
    ASSERT_GE(todas.size(), 3);
    EXPECT_EQ(todas.first(), QStringLiteral("Todas"));
    EXPECT_TRUE(todas.contains(QStringLiteral("Cálculo da folha")));
    EXPECT_TRUE(todas.contains(QStringLiteral("Lançamentos contábeis")));
    // Geral belongs to system 0 and is not offered under system 2, though the report keeps lock C
    // for that system.
    EXPECT_EQ(telas(2), (QStringList{QStringLiteral("Todas"), QStringLiteral("Cálculo da folha")}));
    EXPECT_EQ(telas(3), QStringList{QStringLiteral("Todas")}) << "a screen without description is not listed";
    EXPECT_FALSE(telas(4).contains(QStringLiteral("Cálculo da folha")));

    QSqlQuery q = Sql::query(conn(), RelBloqLanDados::SqlSistemas());
    QStringList sistemas;
    while (q.next())
        sistemas << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
    EXPECT_EQ(sistemas, (QStringList{QStringLiteral("-1 Todos"), QStringLiteral("2 Folha de pagamento"),
                                     QStringLiteral("3 Escrita fiscal"), QStringLiteral("4 Contabilidade")}));
}

ZORV_ON_EACH_BACKEND(RelBloqLanRelatorio);

} // namespace
} // namespace zorv
