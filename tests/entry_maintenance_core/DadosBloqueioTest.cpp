// Lock data: a tree of lock choices flattened in pre-order, and only the
// checked screens and users of it reaching the lock.

#include "platform/accounting/TBloqLanMGR.h"
#include "platform/accounting/TBloqLanMGR_Dados.h"
#include "platform/db/Sql.h"
#include "platform/rtl/HostGlobals.h"
#include "tests/support/TestDatabase.h"

#include <QStandardItemModel>

#include <gtest/gtest.h>

namespace zorv {
namespace {

// Follows lock choices from a checkable tree to the rows of a lock. FromTTreeView flattens the
// tree into a TDadosBloqueio, and ProcessoBloquear takes two such lists, one of screens and one of
// users, and stores what is checked in them. The first test covers the flattening without a
// database; the second builds its lists by hand with AddDados, so each half is tested apart from
// the other.
TEST(DadosBloqueio, ATreeOfChoicesBecomesItemsInPreOrderWithTheirChildCounts)
{
    QStandardItemModel arvore;
    // Created with new and never deleted here: appendRow passes the items to their parent and to
    // the model, which destroys them.
    auto *contabil = new QStandardItem(QStringLiteral("CONTÁBIL"));
    contabil->setCheckable(true);
    contabil->setCheckState(Qt::Checked);
    auto *lanc = new QStandardItem(QStringLiteral("Lançamentos"));
    lanc->setCheckable(true);
    lanc->setCheckState(Qt::Checked);
    // The payload travels in the item's user role. The headings get none, which is how they differ
    // from real screens.
    lanc->setData(QVariant::fromValue(TMenuBloqLan{QStringLiteral("frLancamento"), QString(), 4, 1}), Qt::UserRole);
    auto *consulta = new QStandardItem(QStringLiteral("Consulta"));
    consulta->setCheckable(true);
    consulta->setCheckState(Qt::Unchecked);
    consulta->setEnabled(false);
    consulta->setData(QVariant::fromValue(TMenuBloqLan{QStringLiteral("frConsultaLancamento"), QString(), 4, 2}),
                      Qt::UserRole);
    contabil->appendRow(lanc);
    contabil->appendRow(consulta);
    arvore.appendRow(contabil);
    arvore.appendRow(new QStandardItem(QStringLiteral("FISCAL")));

    // The second argument says which kind of payload to read from the items.
    const TDadosBloqueio d = TDadosBloqueio::FromTTreeView(arvore, tcMenu);
    ASSERT_EQ(d.Count(), 4);
    EXPECT_EQ(d[0].Text, QStringLiteral("CONTÁBIL"));
    // In pre-order a heading is followed directly by its children, so a count of 2 marks items 1
    // and 2 as its own. FISCAL, at index 3, has 0.
    EXPECT_EQ(d[0].Count, 2);
    EXPECT_FALSE(d[0].DadoMenu.has_value());
    EXPECT_EQ(d[1].DadoMenu->CODBLQ, 1);
    EXPECT_TRUE(d[1].Checked);
    EXPECT_FALSE(d[2].Checked);
    EXPECT_FALSE(d[2].Enabled);
    EXPECT_EQ(d[3].Text, QStringLiteral("FISCAL"));
    EXPECT_EQ(d[3].Count, 0);
    // Read as users, the menu payloads are not taken.
    EXPECT_FALSE(TDadosBloqueio::FromTTreeView(arvore, tcUser)[1].DadoUser.has_value());
}

// Adds nothing to the base fixture; it only gives the test below its own name.
class ProcessoBloquear : public DbBackendTest {};

TEST_P(ProcessoBloquear, OnlyCheckedScreensAndUsersAreLockedAndNoUserMeansNoLock)
{
    hostGlobals().WP_CODIGOUSUARIO = 1;
    Sql::exec(conn(), QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP) VALUES (1, 'Alfa')"));
    TDadosBloqueio menus;
    // The arguments are the text, the number of children, enabled and checked. AddDados returns
    // the new item, so a payload can be set in the same statement; this heading has none.
    menus.AddDados(QStringLiteral("CONTÁBIL"), 2, true, true);
    menus.AddDados(QStringLiteral("Lançamentos"), 0, true, true).DadoMenu = TMenuBloqLan{QStringLiteral("frLancamento"), {}, 4, 1};
    menus.AddDados(QStringLiteral("Consulta"), 0, true, false).DadoMenu = TMenuBloqLan{QStringLiteral("frConsultaLancamento"), {}, 4, 2};
    TDadosBloqueio usuarios;
    // The group's own row carries user 0, its members carry their codes. Only ANA is both a user
    // and checked.
    usuarios.AddDados(QStringLiteral("0010 - Contábil"), 2, true, true).DadoUser = TUserBloqLan{10, 0};
    usuarios.AddDados(QStringLiteral("0002 - ANA"), 0, true, true).DadoUser = TUserBloqLan{10, 2};
    usuarios.AddDados(QStringLiteral("0003 - BRUNO"), 0, true, false).DadoUser = TUserBloqLan{10, 3};

    int codigo = 0;
    TBloqLanMGR::ProcessoBloquear(conn(), 1, QDate(2024, 1, 1), QDate(2024, 1, 31), menus, usuarios, codigo);
    ASSERT_GT(codigo, 0);
    // This query shows which screen was locked, the count after it that there is no other: neither
    // the heading nor the unchecked Consulta got a row.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDCODBLQ FROM TBLOQLAN_EMPRESA_RECURSO WHERE BDCODBLE = ?"),
                          {codigo})
                  .toInt(),
              1);
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM TBLOQLAN_EMPRESA_RECURSO WHERE BDCODBLE = ?"),
                          {codigo})
                  .toInt(),
              1);
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM TBLOQLAN_EMPRESA_USUARIO WHERE BDCODBLE = ? AND "
                                                 "BDCODUSU = 2"),
                          {codigo})
                  .toInt(),
              1);
    // Together with the check for user 2 this proves that the checked group row, with user 0, was
    // not stored as a user.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM TBLOQLAN_EMPRESA_USUARIO WHERE BDCODBLE = ?"),
                          {codigo})
                  .toInt(),
              1);

    // Unchecks ANA. The group row stays checked, but a group alone does not count as somebody to
    // lock.
    usuarios[1].Checked = false;
    int outro = 0;
    EXPECT_THROW(TBloqLanMGR::ProcessoBloquear(conn(), 1, QDate(2024, 2, 1), QDate(2024, 2, 29), menus, usuarios, outro),
                 std::invalid_argument);
    // The refused call must leave the caller's code untouched and, as the next line checks, only
    // the January lock in the table.
    EXPECT_EQ(outro, 0);
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM TBLOQLAN_EMPRESA")).toInt(), 1);
}

ZORV_ON_EACH_BACKEND(ProcessoBloquear);

} // namespace
} // namespace zorv
