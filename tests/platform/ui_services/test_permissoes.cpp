// Screen permissions of the users, and the usage counter.

#include "ServicesFixture.h"

#include "platform/db/Dialect.h"
#include "platform/db/Transaction.h"
#include "platform/ui/TControleUsuario.h"
#include "platform/ui/TResourceCountQZM.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace zorv;

namespace zorv {

// A screen class as the subsystems name them.
class TfrLancamentoOrcamento : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

} // namespace zorv

namespace {

// Seeds one user for each rule of the rights lookup and leaves the tests to ask TControleUsuario.
// User 1 is the administrator, 2 has rows of its own, 3 has only a group, 4 has both, 5 has
// neither, 6 is inactive and 7 is in two groups. Changing a seeded row changes what several cases
// in the tables below expect.
class Permissoes : public ServicesTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because everything after it writes through conn().
        ServicesTest::SetUp();
        usuario(1, "admin", "TRUE", "FALSE");
        usuario(2, "restrito", "FALSE", "FALSE");
        usuario(3, "do grupo", "FALSE", "FALSE");
        usuario(4, "grupo e proprio", "FALSE", "FALSE");
        usuario(5, "livre", "FALSE", "FALSE");
        usuario(6, "inativo", "FALSE", "TRUE");
        usuario(7, "dois grupos", "FALSE", "FALSE");
        for (auto [grupo, nome] : {std::pair{10, "Auxiliares"}, std::pair{11, "Conferentes"}})
            Sql::exec(conn(), QStringLiteral("INSERT INTO TGRUPOUSUARIO (BDCODGRUPO, BDNOMGRUPO) VALUES (?, ?)"),
                      {grupo, QString::fromLatin1(nome)});
        // User 7 is in both groups, so its rights must come out as the union: open and change from
        // group 10, delete from group 11. User 5 is left out on purpose and stands for a user with
        // no restriction.
        for (auto [grupo, usu] : {std::pair{10, 3}, std::pair{10, 4}, std::pair{10, 7}, std::pair{11, 7}})
            Sql::exec(conn(), QStringLiteral("INSERT INTO TGRUPOUSUARIO_USUARIO (BDCODGRUPO, BDCODUSU) VALUES (?, ?)"),
                      {grupo, usu});

        // The entry screen: user 2 may open and insert; group 10 may open
        // and change; group 11 may delete; user 4's own row: open only.
        TControleUsuario::SetPermissoesUsuario(conn(), 2, QStringLiteral("TfrLancamento"), pmAcessar | pmIncluir);
        TControleUsuario::SetPermissoesGrupo(conn(), 10, QStringLiteral("TfrLancamento"), pmAcessar | pmAlterar);
        TControleUsuario::SetPermissoesGrupo(conn(), 11, QStringLiteral("TfrLancamento"), pmExcluir);
        TControleUsuario::SetPermissoesUsuario(conn(), 4, QStringLiteral("TfrLancamento"), pmAcessar);
        // Every right taken away from a group on the admin's screen too.
        TControleUsuario::SetPermissoesGrupo(conn(), 10, QStringLiteral("TfrChecklistSpedECF"), pmNenhuma);
        // This row would close the screen to anybody else. It is here to show that the
        // administrator flag is decided before stored rows count.
        TControleUsuario::SetPermissoesUsuario(conn(), 1, QStringLiteral("TfrChecklistSpedECF"), pmNenhuma);
    }

    // The two flags are stored as the texts TRUE and FALSE, so they are passed as strings and not
    // as bool.
    void usuario(int codigo, const char *nome, const char *admin, const char *inativo)
    {
        Sql::exec(
            conn(),
            QStringLiteral("INSERT INTO TUSUARIO (BDCODUSU, BDNOMUSU, BDADMINISTRADOR, BDINATIVO) VALUES (?, ?, ?, ?)"),
            {codigo, QString::fromLatin1(nome), QString::fromLatin1(admin), QString::fromLatin1(inativo)});
    }
};

TEST_P(Permissoes, BitsByUserGroupAndScreen)
{
    struct Caso {
        const char *nome;
        int usuario;
        const char *tela;
        int bits;
    } casos[] = {
        {"administrator: everything, whatever is written", 1, "TfrChecklistSpedECF", pmTodas},
        {"own restriction", 2, "TfrLancamento", pmAcessar | pmIncluir},
        {"names compared without case", 2, "tfrlancamento", pmAcessar | pmIncluir},
        {"own rows name one screen only", 2, "TfrConsultaLancamento", pmTodas},
        {"group restriction", 3, "TfrLancamento", pmAcessar | pmAlterar},
        {"own row wins over the group", 4, "TfrLancamento", pmAcessar},
        {"two groups join their rights", 7, "TfrLancamento", pmAcessar | pmAlterar | pmExcluir},
        {"group closes a screen", 3, "TfrChecklistSpedECF", pmNenhuma},
        {"no row anywhere: open", 5, "TfrLancamento", pmTodas},
        {"inactive user: nothing", 6, "TfrLancamento", pmNenhuma},
        {"unknown user: nothing", 99, "TfrLancamento", pmNenhuma},
        {"no user logged in: nothing", 0, "TfrLancamento", pmNenhuma},
    };
    TControleUsuario controle;
    for (const Caso &c : casos) {
        // The lookup below takes no user argument and so answers for whoever is logged in. Code 0
        // stands for nobody and 99 for a code without a row; both must end with no rights, not
        // with the open default that user 5 gets.
        logar(c.usuario);
        const QString tela = QString::fromLatin1(c.tela);
        EXPECT_EQ(c.bits, controle.getPermissoes(tela)) << c.nome;
        // The menus ask for every screen at once; the answers are the same.
        const QHash<QString, int> todas =
            controle.getPermissoes(QStringList{tela, QStringLiteral("TfrLancamento"), QStringLiteral("TfrChecklistSpedECF")});
        // The hash must hold the name in the spelling it was asked with: "tfrlancamento" is looked
        // up in lower case although the row was written as "TfrLancamento". The fallback -1 makes
        // a screen left out of the answer fail instead of passing as "no rights".
        EXPECT_EQ(c.bits, todas.value(tela, -1)) << c.nome << " (all at once)";
        EXPECT_EQ(controle.getPermissoes(QStringLiteral("TfrChecklistSpedECF")), todas.value(QStringLiteral("TfrChecklistSpedECF")))
            << c.nome;
    }
    // The delete right of the entry screen is the bit of value 2.
    logar(2);
    EXPECT_FALSE(controle.getPermissoes(QStringLiteral("TfrLancamento")) & 2);
    EXPECT_TRUE(controle.TemPermissao(QStringLiteral("TfrLancamento"), pmAcessar | pmIncluir));
    // TemPermissao needs every bit of the mask. User 2 may open but not delete, so the pair is
    // refused although half of it is granted.
    EXPECT_FALSE(controle.TemPermissao(QStringLiteral("TfrLancamento"), pmAcessar | pmExcluir));
    logar(7);
    EXPECT_TRUE(controle.getPermissoes(QStringLiteral("TfrLancamento")) & 2);
}

TEST_P(Permissoes, RemovingARestrictionGivesTheScreenBack)
{
    TControleUsuario controle;
    // The user is passed as an argument here, so nobody has to be logged in for this test.
    EXPECT_EQ(pmAcessar, controle.getPermissoes(QStringLiteral("TfrLancamento"), 4));
    // A value of -1 removes the row, which differs from pmNenhuma, a row that closes the screen.
    // User 4 goes from its own "open" to group 10's "open and change", and to everything once the
    // group's row has gone too.
    TControleUsuario::SetPermissoesUsuario(conn(), 4, QStringLiteral("TfrLancamento"), -1);
    EXPECT_EQ(pmAcessar | pmAlterar, controle.getPermissoes(QStringLiteral("TfrLancamento"), 4));
    // The name is written in capitals to show that removal finds the row without regard to case,
    // as reading does.
    TControleUsuario::SetPermissoesGrupo(conn(), 10, QStringLiteral("TFRLANCAMENTO"), -1);
    EXPECT_EQ(pmTodas, controle.getPermissoes(QStringLiteral("TfrLancamento"), 4));
    // A second write replaces the first.
    TControleUsuario::SetPermissoesUsuario(conn(), 2, QStringLiteral("TfrLancamento"), pmExcluir);
    // The result is delete alone. Had the second write been joined to the first, open and insert
    // would still be there.
    EXPECT_EQ(pmExcluir, controle.getPermissoes(QStringLiteral("TfrLancamento"), 2));
}

ZORV_ON_EACH_BACKEND(Permissoes);

// --- usage counter -----------------------------------------------------------

class Contador : public ServicesTest {};

TEST_P(Contador, CountsUsesPerUserDayAndScreen)
{
    // Uses recorded: user 5 has resource 27 twice and 23 once; user 6 has 27 twice, once with the
    // screen and once without any.
    QWidget tela;
    tela.setObjectName(QStringLiteral("frLancamentoOrcamento"));
    logar(5);
    TResourceCountQZM::Increment(&tela, 27, 4);
    TResourceCountQZM::Increment(&tela, 27, 4);
    TResourceCountQZM::Increment(&tela, 23, 4);
    logar(6);
    TResourceCountQZM::Increment(&tela, 27, 4);
    TResourceCountQZM::Increment(nullptr, 27, 4);

    const QDate hoje = QDate::currentDate();
    EXPECT_EQ(2, TResourceCountQZM::Quantidade(conn(), 27, 4, 5, hoje));
    EXPECT_EQ(1, TResourceCountQZM::Quantidade(conn(), 23, 4, 5));
    // Without user, day or screen the counts of both users are added: 2 + 2 = 4.
    EXPECT_EQ(4, TResourceCountQZM::Quantidade(conn(), 27, 4));
    // User 0 and a null date mean "do not filter by this". The use recorded with a null screen is
    // not under this name, so 3 of the 4 remain.
    EXPECT_EQ(3, TResourceCountQZM::Quantidade(conn(), 27, 4, 0, QDate(), QStringLiteral("frLancamentoOrcamento")));
    EXPECT_EQ(0, TResourceCountQZM::Quantidade(conn(), 27, 3));
    EXPECT_EQ(0, TResourceCountQZM::Quantidade(conn(), 27, 4, 5, hoje.addDays(-1)));
}

TEST_P(Contador, NeverFailsTheWorkThatCalledIt)
{
    QWidget tela;
    tela.setObjectName(QStringLiteral("frTeste"));
    {
        // Inside the caller's transaction a missing table must not spoil it.
        Transaction tx(conn());
        // The counter's table is dropped inside the open transaction, so the next Increment is
        // bound to fail there. The commit must still go through, and the table being gone
        // afterwards shows that the drop was committed and not rolled back.
        Sql::exec(conn(), QStringLiteral("DROP TABLE TRESOURCECOUNT"));
        EXPECT_NO_THROW(TResourceCountQZM::Increment(&tela, 1, 4));
        EXPECT_NO_THROW(tx.commit());
    }
    EXPECT_FALSE(tableExists(conn(), QStringLiteral("TRESOURCECOUNT")));
    EXPECT_NO_THROW(TResourceCountQZM::Increment(&tela, 1, 4));
    Connection::setDefaultConnection(nullptr);
    EXPECT_NO_THROW(TResourceCountQZM::Increment(&tela, 1, 4));
    // The default connection is shared by the whole process, so it is put back before the fixture
    // is torn down.
    Connection::setDefaultConnection(&conn());
}

ZORV_ON_EACH_BACKEND(Contador);

TEST(NomeTela, TheFormNameOfAScreen)
{
    QWidget nomeada;
    nomeada.setObjectName(QStringLiteral("frFiltroLancamentos"));
    EXPECT_EQ(QStringLiteral("frFiltroLancamentos"), TResourceCountQZM::NomeTela(&nomeada));
    // Without a name, the form is named after its class.
    TfrLancamentoOrcamento tela;
    // The leading T of the class name is dropped, and so is the namespace that Qt puts in front of
    // it: zorv::TfrLancamentoOrcamento gives frLancamentoOrcamento.
    EXPECT_EQ(QStringLiteral("frLancamentoOrcamento"), TResourceCountQZM::NomeTela(&tela));
    QObject semNome;
    // A class name that does not begin with T is kept whole.
    EXPECT_EQ(QStringLiteral("QObject"), TResourceCountQZM::NomeTela(&semNome));
    EXPECT_EQ(QString(), TResourceCountQZM::NomeTela(nullptr));
}

} // namespace

#include "test_permissoes.moc"
