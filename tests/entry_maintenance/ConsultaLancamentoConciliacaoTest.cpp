// The reconciliation tick of the entry query: the kind stored with it, the
// administrator's release to remove a tick, and who the audit record names.

#include "tests/entry_maintenance/ConsultaLancamentoFixture.h"

#include "platform/accounting/TUsuarioMGR.h"
#include "platform/rtl/SenhaHash.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Login.h"
#include "platform/ui/TControleUsuario.h"

#include <QFile>
#include <QTemporaryDir>

namespace zorv::test {

// --- the kind from the side flags ------------------------------------------------------

TEST(TipoConciliacao, FollowsTheFlagsAndKeepsHowTheOtherSideWasReconciled)
{
    // Read together, the rows spell out the kind: 0 neither side, 1 debit by hand, 2 credit by
    // hand, 3 both by hand, 4 debit automatic, 5 credit automatic, 6 both automatic, 7 debit
    // automatic with credit by hand, 8 debit by hand with credit automatic. Only the side named in
    // coluna takes the way given by automatica; the other side keeps the way atual holds for it.
    const struct {
        const char *caso;
        int atual;          // BDTIPOCONC before
        const char *coluna; // the side changed
        const char *concD;  // flags as they will be stored
        const char *concC;
        bool automatica;
        int esperado;
    } casos[] = {
        {"debit ticked by hand, nothing before", 0, "BDCONCD", "TRUE", "FALSE", false, 1},
        {"credit ticked by hand, nothing before", 0, "bdCONCC", "FALSE", "TRUE", false, 2},
        {"credit by hand beside a debit by hand", 1, "BDCONCC", "TRUE", "TRUE", false, 3},
        {"credit by hand beside an automatic debit", 4, "BDCONCC", "TRUE", "TRUE", false, 7},
        {"debit by hand beside an automatic credit", 5, "BDCONCD", "TRUE", "TRUE", false, 8},
        {"debit released, the automatic credit stays", 6, "BDCONCD", "FALSE", "TRUE", false, 5},
        {"credit released, the automatic debit stays", 7, "BDCONCC", "TRUE", "FALSE", false, 4},
        {"debit released, the credit by hand stays", 3, "BDCONCD", "FALSE", "TRUE", false, 2},
        {"credit released of debit by hand and credit automatic", 8, "BDCONCC", "TRUE", "FALSE", false, 1},
        {"last side released", 1, "BDCONCD", "FALSE", "FALSE", false, 0},
        {"other side ticked before kinds were kept counts as by hand", 0, "BDCONCD", "TRUE", "TRUE", false, 3},
        {"debit ticked automatically", 0, "BDCONCD", "TRUE", "FALSE", true, 4},
        {"debit ticked automatically beside a credit by hand", 2, "BDCONCD", "TRUE", "TRUE", true, 7},
        {"credit ticked automatically beside a debit automatic", 4, "BDCONCC", "TRUE", "TRUE", true, 6},
        {"flag texts in any case", 0, "BDCONCD", "true", "False", false, 1},
        {"no side named: both keep their way", 4, "BDVALOR", "TRUE", "FALSE", false, 4},
        {"a flag that is not TRUE does not reconcile", 3, "BDCONCD", "T", "", false, 0},
    };
    // EXPECT_EQ lets the loop go on after a failing row, and the trace names that row by its caso.
    // Traced for the fourth row: atual 4 says the debit is automatic, coluna names the credit,
    // both flags are TRUE and automatica is false, so the debit stays automatic, the credit is by
    // hand, and the kind is 7.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // The credit flag goes in before the debit flag, the reverse of the order in the table.
        // Swapping them would turn the first row's 1 into a credit tick.
        EXPECT_EQ(TLancamentoMGR::getTipoConciliacao(nullptr, c.automatica, QString::fromLatin1(c.concC),
                                                     QString::fromLatin1(c.concD), QStringLiteral("1"),
                                                     QStringLiteral("9"), QString::fromLatin1(c.coluna), false,
                                                     QString::number(c.atual)),
                  c.esperado);
    }
}

// The tests here tick through the screen and then read the stored entry and the audit table. They
// also touch state that outlives a test: the cost of new password hashes, the full user name in
// hostGlobals() and the switch that applies permissions.
class ConsultaLancamentoConciliacaoTest : public ConsultaLancamentoFixture {
protected:
    void SetUp() override
    {
        ConsultaLancamentoFixture::SetUp();
        // These tests create users and check their passwords, so new hashes are made at the lowest
        // cost. The setting is static and has to be put back in TearDown.
        SenhaHash::setCustoNovo(SenhaHash::custoMinimo());
        // The audit text shows this name after "Usuário logado", and the tests compare against it.
        hostGlobals().WP_NOMECOMPLETOUSUARIO = QStringLiteral("Ana Lima");
    }
    void TearDown() override
    {
        // The static state goes back before the base fixture is torn down, so the next test class
        // starts without this user name, with permissions not applied and with the standard hash
        // cost.
        hostGlobals().WP_NOMECOMPLETOUSUARIO.clear();
        TControleUsuario::SetAplicaPermissoes(false);
        SenhaHash::setCustoNovo(SenhaHash::custoPadrao());
        ConsultaLancamentoFixture::TearDown();
    }
    // The texts of the audit records of the entry table, oldest first.
    QStringList registros()
    {
        QStringList r;
        // The order by BDCODIGO is what lets the tests take r[0] as the first tick and last() as
        // the latest one. The table is read anew on each call, so call it after the action to be
        // checked.
        QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDTEXTO FROM ZORV_LOG_EVENT WHERE BDTABELA = ? "
                                                        "AND BDACAO = 4 ORDER BY BDCODIGO"),
                                 {TLancamentoMGR::Tabela()});
        while (q.next())
            r << q.value(0).toString();
        return r;
    }
};

// The stored kind says the credit was reconciled automatically: ticking the
// debit by hand gives 8, and releasing the credit leaves the debit by hand.
TEST_P(ConsultaLancamentoConciliacaoTest, HandTickStoresTheKindOfBothSides)
{
    const qint64 k = lanca(QDate(2024, 3, 5), kBanco, kReceita, QStringLiteral("10,00"));
    altera(k, QStringLiteral("BDCONCC"), QStringLiteral("TRUE"));
    // Flag and kind are written straight into the entry, without the screen. The two audit records
    // expected at the end therefore come from the two calls of setLancamentoConciliado alone.
    altera(k, QStringLiteral("BDTIPOCONC"), 5);
    // The third argument makes the user an administrator, which is what the release further down
    // asks for.
    TUsuarioMGR::CriaUsuario(QStringLiteral("chefe"), QStringLiteral("segredo1"), true, &conn());
    ScreenDriver d;
    TfrConsultaLancamento *q = abre(d);
    posiciona(q, k);
    // The current column decides which side setLancamentoConciliado changes: BDCONCD for the
    // debit, BDCONCC for the credit.
    coluna(q, QStringLiteral("BDCONCD"));
    // No credentials are queued here, because setting a tick needs no release. Only removing one
    // does.
    q->setLancamentoConciliado();
    EXPECT_TRUE(d.takeMessages().isEmpty());
    EXPECT_EQ(campo(k, QStringLiteral("BDCONCD")).toString(), QStringLiteral("TRUE"));
    EXPECT_EQ(campo(k, QStringLiteral("BDTIPOCONC")).toInt(), 8);

    coluna(q, QStringLiteral("BDCONCC"));
    // The answer has to be queued before the call, since the prompt comes up while
    // setLancamentoConciliado is running. The credit is already TRUE, so the same call now removes
    // the tick.
    d.dialogs().answerCredentials(QStringLiteral("chefe"), QStringLiteral("segredo1"));
    q->setLancamentoConciliado();
    EXPECT_EQ(campo(k, QStringLiteral("BDCONCC")).toString(), QStringLiteral("FALSE"));
    EXPECT_EQ(campo(k, QStringLiteral("BDTIPOCONC")).toInt(), 1);
    // The grid row follows the stored entry.
    EXPECT_EQ(q->FLancamentoDAO->FN("BDCONCC").AsString(), QStringLiteral("FALSE"));

    const QStringList r = registros();
    // An ASSERT, because r[0] and r[1] are read below and a shorter list would be indexed past its
    // end.
    ASSERT_EQ(r.size(), 2);
    EXPECT_TRUE(r[0].contains(QStringLiteral("Usuário logado: Ana Lima"))) << r[0].toStdString();
    EXPECT_TRUE(r[0].contains(QStringLiteral("Lançamento da chave: %1 conciliado manualmente a débito.").arg(k)));
    // The first record must not name a releasing user, as nobody had to release the tick.
    EXPECT_FALSE(r[0].contains(QStringLiteral("Usuário liberado")));
    EXPECT_TRUE(r[1].contains(QStringLiteral("Usuário logado: Ana Lima")));
    EXPECT_TRUE(r[1].contains(QStringLiteral("Usuário liberado: chefe")));
    EXPECT_TRUE(r[1].contains(QStringLiteral("Lançamento da chave: %1 desconciliado manualmente a crédito.").arg(k)));
}

// Removing a tick needs an administrator once per opened query; a user who
// is not one changes nothing.
TEST_P(ConsultaLancamentoConciliacaoTest, RemovingATickNeedsAnAdministratorOnce)
{
    const qint64 a = lanca(QDate(2024, 3, 5), kBanco, kReceita, QStringLiteral("10,00"));
    const qint64 b = lanca(QDate(2024, 3, 6), kBanco, kReceita, QStringLiteral("20,00"));
    for (qint64 k : {a, b}) {
        // Both entries start as debit by hand, flag TRUE with kind 1, so each call below is a
        // removal and should end in FALSE with kind 0.
        altera(k, QStringLiteral("BDCONCD"), QStringLiteral("TRUE"));
        altera(k, QStringLiteral("BDTIPOCONC"), 1);
    }
    TUsuarioMGR::CriaUsuario(QStringLiteral("joao"), QStringLiteral("segredo2"), false, &conn());
    TUsuarioMGR::CriaUsuario(QStringLiteral("chefe"), QStringLiteral("segredo1"), true, &conn());
    ScreenDriver d;
    TfrConsultaLancamento *q = abre(d);
    coluna(q, QStringLiteral("BDCONCD"));

    posiciona(q, a);
    // The password is the right one for joao. What refuses him is that he was created without the
    // administrator mark, and the flag and the kind must both stay as they were.
    d.dialogs().answerCredentials(QStringLiteral("joao"), QStringLiteral("segredo2"));
    q->setLancamentoConciliado();
    EXPECT_EQ(d.takeMessages(),
              QStringList{QStringLiteral("Somente um usuário administrador pode desconciliar lançamentos.")});
    EXPECT_EQ(campo(a, QStringLiteral("BDCONCD")).toString(), QStringLiteral("TRUE"));
    EXPECT_EQ(campo(a, QStringLiteral("BDTIPOCONC")).toInt(), 1);

    // A refusal does not use up the attempt: the same entry and column can be released at once by
    // somebody else.
    d.dialogs().answerCredentials(QStringLiteral("chefe"), QStringLiteral("segredo1"));
    q->setLancamentoConciliado();
    EXPECT_EQ(campo(a, QStringLiteral("BDCONCD")).toString(), QStringLiteral("FALSE"));
    EXPECT_EQ(campo(a, QStringLiteral("BDTIPOCONC")).toInt(), 0);

    // The release lasts while the screen is open: no second prompt.
    posiciona(q, b);
    // Counting the prompts before and after shows directly that none came up, rather than
    // inferring it from the result. The record for b must still name chefe, so the releasing user
    // is kept along with the release.
    const std::size_t prompts = d.dialogs().prompts().size();
    q->setLancamentoConciliado();
    EXPECT_EQ(d.dialogs().prompts().size(), prompts);
    EXPECT_EQ(campo(b, QStringLiteral("BDCONCD")).toString(), QStringLiteral("FALSE"));
    EXPECT_TRUE(registros().last().contains(QStringLiteral("Usuário liberado: chefe")));
}

// The audit record names the person, not the login: the login fills the
// full name, and a user without one is named by the login.
TEST_P(ConsultaLancamentoConciliacaoTest, TheLoginFillsTheFullNameTheAuditRecordShows)
{
    const int bia = TUsuarioMGR::CriaUsuario(QStringLiteral("bia"), QStringLiteral("segredo3"), false, &conn());
    const int caio = TUsuarioMGR::CriaUsuario(QStringLiteral("caio"), QStringLiteral("segredo4"), false, &conn());
    Sql::exec(conn(), QStringLiteral("UPDATE TUSUARIO SET BDNOMECOMPLETO = ? WHERE BDCODUSU = ?"),
              {QStringLiteral("Beatriz Souza Prado"), bia});
    // The name is two blanks, not empty, so a plain test for an empty text would not be enough to
    // fall back to the login.
    Sql::exec(conn(), QStringLiteral("UPDATE TUSUARIO SET BDNOMECOMPLETO = '  ' WHERE BDCODUSU = ?"), {caio});
    QTemporaryDir dir;
    // Logs in from a file that holds the password and a line break. The file is closed before the
    // login reads it, so the text is really on disk, and the reason for a failed login is shown in
    // the test's output.
    auto entra = [&dir](const QString &usuario, const QByteArray &senha) {
        QFile f(dir.filePath(usuario));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(senha + "\n");
        f.close();
        QString erro;
        EXPECT_TRUE(EfetuaLoginDeArquivo(usuario, f.fileName(), &erro)) << erro.toStdString();
    };
    // The order matters: caio replaces the "Ana Lima" of SetUp, and bia then replaces caio, so the
    // tick below is recorded under the name of the last login.
    entra(QStringLiteral("caio"), "segredo4");
    EXPECT_EQ(hostGlobals().WP_NOMECOMPLETOUSUARIO, QStringLiteral("caio"));
    entra(QStringLiteral("bia"), "segredo3");
    EXPECT_EQ(hostGlobals().WP_NOMECOMPLETOUSUARIO, QStringLiteral("Beatriz Souza Prado"));
    // The rest of the test is about the name in the record, so permissions are not applied to the
    // screen bia opens.
    TControleUsuario::SetAplicaPermissoes(false);

    const qint64 k = lanca(QDate(2024, 3, 5), kBanco, kReceita, QStringLiteral("10,00"));
    ScreenDriver d;
    TfrConsultaLancamento *q = abre(d);
    posiciona(q, k);
    coluna(q, QStringLiteral("BDCONCC"));
    q->setLancamentoConciliado();
    // Guards the registros()[0] of the next check. The logins above add no record that the query
    // in registros() would pick up.
    ASSERT_EQ(registros().size(), 1);
    EXPECT_TRUE(registros()[0].contains(QStringLiteral("Usuário logado: Beatriz Souza Prado")))
        << registros()[0].toStdString();
    EXPECT_EQ(campo(k, QStringLiteral("BDTIPOCONC")).toInt(), 2);
}

// TEST_P bodies run only where they are instantiated, here for each backend. The kind table above
// is a plain TEST and runs once, without the fixture.
ZORV_ON_EACH_BACKEND(ConsultaLancamentoConciliacaoTest);

} // namespace zorv::test
