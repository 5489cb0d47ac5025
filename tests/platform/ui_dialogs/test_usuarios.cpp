/*
 * Exercises user accounts end to end against each database backend: creating users,
 * authenticating, changing passwords, releasing a process, logging in by dialog or by password
 * file, and the first administrator. No window opens: a test queues answers on the scripted dialog
 * service, calls the code, then reads back the prompts and messages the service recorded. Results
 * are checked through return values, the host globals and direct SQL on TUSUARIO. The default
 * connection, dialog service, hash cost and host globals are process-wide, so the fixture swaps
 * them before a test and restores them after it. Answers must be queued before the call that
 * consumes them.
 */
#include "platform/accounting/TUsuarioMGR.h"
#include "platform/db/Sql.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/SenhaHash.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Login.h"

#include "tests/support/TestDatabase.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zorv;

namespace {

// Two tests depend on its shape. The lower-cased copy must differ from it, so it needs a capital
// letter, and the search of the table looks for the fragment "Balancete", so that word must stay
// in it.
const QString kSenhaAdmin = QStringLiteral("Balancete#2024");

// A fresh database as the session's default connection, a scripted dialog
// service, cheap hashes and clean host globals; all put back at the end.
class Usuarios : public DbBackendTest {
protected:
    // Each process-wide setting is saved before it is replaced, since TearDown has no other source
    // for the old value. The base class goes first because conn() is needed straight after it.
    void SetUp() override
    {
        DbBackendTest::SetUp();
        previousConnection = Connection::defaultConnection();
        Connection::setDefaultConnection(&conn());
        auto s = std::make_unique<ScriptedDialogs>();
        // The raw pointer has to be taken before the move, which leaves s empty. From then on the
        // dialog service slot owns the object and the tests only borrow it.
        scripted = s.get();
        previousDialogs = setDialogService(std::move(s));
        SenhaHash::setCustoNovo(SenhaHash::custoMinimo());
        // A copy of the whole structure, so globals a test changes beyond the two cleared below
        // are also put back.
        previousGlobals = hostGlobals();
        hostGlobals().WP_CODIGOUSUARIO = 0;
        hostGlobals().WP_NOMEUSUARIO.clear();
    }
    // Undoes SetUp in reverse, with the base class last so that the connection is no longer the
    // default when the base cleans up. The hash cost goes back to the standard value, not to a
    // saved one.
    void TearDown() override
    {
        hostGlobals() = previousGlobals;
        SenhaHash::setCustoNovo(SenhaHash::custoPadrao());
        // The scripted service is handed back here and destroyed with the discarded result, so
        // scripted dangles from this line on.
        setDialogService(std::move(previousDialogs));
        Connection::setDefaultConnection(previousConnection);
        DbBackendTest::TearDown();
    }

    // Everything the scripted service kept, to look for a password in it.
    QString tudoGravado() const
    {
        // Gathers messages, script failures, prompts and pickers into one text. The line break
        // between entries stops two neighbouring pieces from joining into a false match.
        QStringList tudo = scripted->texts() + scripted->failures();
        for (const auto &p : scripted->prompts())
            tudo << p.titulo << p.mensagem << p.usuario << p.usuarioDado;
        for (const auto &p : scripted->pickers())
            tudo << p.titulo << p.answer;
        return tudo.join(u'\n');
    }

    // Writes the bytes exactly as given, because the file is not opened in text mode: a "\r\n" in
    // a case reaches the reader unchanged. The counter gives each call its own name (senha1.txt,
    // senha2.txt), so several files can coexist in one test. QFile closes and flushes when it
    // leaves scope, before the caller uses the path.
    QString arquivoSenha(const QByteArray &conteudo)
    {
        const QString caminho = dir.filePath(QStringLiteral("senha%1.txt").arg(++arquivos));
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        return caminho;
    }

    // Zero pending answers matters as much as zero failures: an answer left in the queue means the
    // code asked fewer times than the test planned.
    void expectNoScriptFailures()
    {
        EXPECT_TRUE(scripted->failures().isEmpty()) << scripted->failures().join(u'\n').toStdString();
        EXPECT_EQ(scripted->pendingAnswers(), 0);
    }

    // Not owned; valid only between SetUp and the restoring of the previous service in TearDown.
    ScriptedDialogs *scripted = nullptr;
    std::unique_ptr<DialogService> previousDialogs;
    Connection *previousConnection = nullptr;
    HostGlobals previousGlobals;
    // Removed with its contents when the fixture is destroyed, so password files do not outlive
    // their test.
    QTemporaryDir dir;
    int arquivos = 0;
};

TEST_P(Usuarios, CreatingUsersKeepsOnlyASaltedHash)
{
    EXPECT_FALSE(TUsuarioMGR::ExisteUsuario());
    const int admin = TUsuarioMGR::CriaUsuario(QStringLiteral("  Ana  "), kSenhaAdmin, true);
    const int bruno = TUsuarioMGR::CriaUsuario(QStringLiteral("bruno"), kSenhaAdmin, false);
    // Codes are handed out from 1 in order of creation. The query below relies on that: sorted by
    // BDCODUSU, Ana is the first row and bruno the second.
    EXPECT_EQ(admin, 1);
    EXPECT_EQ(bruno, 2);
    EXPECT_TRUE(TUsuarioMGR::ExisteUsuario());
    EXPECT_EQ(TUsuarioMGR::NomeUsuario(admin), QStringLiteral("Ana"));
    EXPECT_TRUE(TUsuarioMGR::EhAdministrador(admin));
    EXPECT_FALSE(TUsuarioMGR::EhAdministrador(bruno));

    QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDNOMUSU, BDSENHAHASH, BDSENHASAL, BDADMINISTRADOR, BDINATIVO "
                                                    "FROM TUSUARIO ORDER BY BDCODUSU"));
    ASSERT_TRUE(q.next());
    // Flags are stored as the words TRUE and FALSE, so they are compared as text. Column 3 is the
    // administrator flag and column 4 the inactive one.
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("TRUE"));
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("FALSE"));
    const QString hashAna = q.value(1).toString();
    EXPECT_TRUE(hashAna.startsWith(QStringLiteral("$argon2id$"))) << hashAna.toStdString();
    ASSERT_TRUE(q.next());
    // Same password, different salt and hash; the clear text is nowhere.
    EXPECT_NE(q.value(1).toString(), hashAna);
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("FALSE"));
    // Searches for a fragment rather than the whole password, so a partial copy in the hash, salt
    // or name column would be counted too.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM TUSUARIO WHERE BDSENHAHASH LIKE ? OR BDSENHASAL LIKE ? "
                                                 "OR BDNOMUSU LIKE ?"),
                          {QStringLiteral("%Balancete%"), QStringLiteral("%Balancete%"), QStringLiteral("%Balancete%")})
                  .toInt(),
              0);
}

TEST_P(Usuarios, CreatingAUserRefusesBadNamesAndShortPasswords)
{
    // The one existing user. The accented name makes the duplicate cases below prove that "Ã" and
    // "ã" compare as equal, which plain ASCII case folding would miss.
    TUsuarioMGR::CriaUsuario(QStringLiteral("João"), kSenhaAdmin, true);
    struct Caso {
        QString nome;
        QString senha;
        QString mensagem;
    };
    // Each row breaks one rule. A null name and a blank one get the same message, so trimming
    // comes before the emptiness check. " joão " is reported as "joão", so the message quotes the
    // trimmed name. The limits are tested one step outside: 5 characters where 6 are needed, 61
    // where 60 are allowed.
    const std::vector<Caso> casos{
        {QString(), kSenhaAdmin, QStringLiteral("Informe o nome do usuário.")},
        {QStringLiteral("   "), kSenhaAdmin, QStringLiteral("Informe o nome do usuário.")},
        {QStringLiteral("JOÃO"), kSenhaAdmin, QStringLiteral("Já existe um usuário com o nome \"JOÃO\".")},
        {QStringLiteral(" joão "), kSenhaAdmin, QStringLiteral("Já existe um usuário com o nome \"joão\".")},
        {QStringLiteral("maria"), QStringLiteral("12345"), QStringLiteral("A senha deve ter pelo menos 6 caracteres.")},
        {QStringLiteral("maria"), QString(), QStringLiteral("A senha deve ter pelo menos 6 caracteres.")},
        {QString(61, u'x'), kSenhaAdmin, QStringLiteral("O nome do usuário pode ter no máximo 60 caracteres.")},
    };
    for (const Caso &c : casos) {
        try {
            TUsuarioMGR::CriaUsuario(c.nome, c.senha, false);
            // Reached only when no exception was thrown. It records the failure without stopping,
            // so the remaining cases still run.
            ADD_FAILURE() << "accepted " << c.nome.toStdString();
        } catch (const EUsuario &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), c.mensagem);
        }
    }
    // Only João is there: none of the refused calls left a row behind. The next user therefore
    // gets code 2, with no code used up by the refusals.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM TUSUARIO")).toInt(), 1);
    // Six characters are enough.
    EXPECT_EQ(TUsuarioMGR::CriaUsuario(QStringLiteral("maria"), QStringLiteral("123456"), false), 2);
}

TEST_P(Usuarios, AuthenticationGivesNoHintOfWhatWasWrong)
{
    const int ana = TUsuarioMGR::CriaUsuario(QStringLiteral("Ana"), kSenhaAdmin, true);
    const int caio = TUsuarioMGR::CriaUsuario(QStringLiteral("Caio"), kSenhaAdmin, false);
    TUsuarioMGR::SetInativo(caio, true);

    // Names are trimmed and compared without regard to case, while the password must match
    // exactly. An unknown name, a wrong password, an empty field and an inactive user all give the
    // same nullopt, so a caller cannot tell them apart.
    EXPECT_EQ(TUsuarioMGR::Autentica(QStringLiteral("Ana"), kSenhaAdmin), std::optional<int>(ana));
    EXPECT_EQ(TUsuarioMGR::Autentica(QStringLiteral(" ANA "), kSenhaAdmin), std::optional<int>(ana));
    EXPECT_EQ(TUsuarioMGR::Autentica(QStringLiteral("Ana"), kSenhaAdmin.toLower()), std::nullopt);
    EXPECT_EQ(TUsuarioMGR::Autentica(QStringLiteral("Ana"), QString()), std::nullopt);
    EXPECT_EQ(TUsuarioMGR::Autentica(QStringLiteral("Desconhecido"), kSenhaAdmin), std::nullopt);
    EXPECT_EQ(TUsuarioMGR::Autentica(QString(), kSenhaAdmin), std::nullopt);
    EXPECT_EQ(TUsuarioMGR::Autentica(QStringLiteral("Caio"), kSenhaAdmin), std::nullopt); // inactive
    EXPECT_FALSE(TUsuarioMGR::EhAdministrador(caio));

    // Inactivity only suspends the account: once lifted, the same code and password work again.
    TUsuarioMGR::SetInativo(caio, false);
    EXPECT_EQ(TUsuarioMGR::Autentica(QStringLiteral("caio"), kSenhaAdmin), std::optional<int>(caio));
}

TEST_P(Usuarios, ChangingThePasswordNeedsTheCurrentOne)
{
    const int ana = TUsuarioMGR::CriaUsuario(QStringLiteral("Ana"), kSenhaAdmin, true);
    // Refusal comes in two forms. A wrong current password or an unknown code, such as 99 here,
    // returns false; a new password that is too short throws EUsuario even though the current one
    // is right. The login after them shows that none of the three changed the stored password.
    EXPECT_FALSE(TUsuarioMGR::AlteraSenha(ana, QStringLiteral("errada"), QStringLiteral("NovaSenha1")));
    EXPECT_FALSE(TUsuarioMGR::AlteraSenha(99, kSenhaAdmin, QStringLiteral("NovaSenha1")));
    EXPECT_THROW(TUsuarioMGR::AlteraSenha(ana, kSenhaAdmin, QStringLiteral("curta")), EUsuario);
    EXPECT_EQ(TUsuarioMGR::Autentica(QStringLiteral("Ana"), kSenhaAdmin), std::optional<int>(ana));

    EXPECT_TRUE(TUsuarioMGR::AlteraSenha(ana, kSenhaAdmin, QStringLiteral("NovaSenha1")));
    EXPECT_EQ(TUsuarioMGR::Autentica(QStringLiteral("Ana"), kSenhaAdmin), std::nullopt);
    EXPECT_EQ(TUsuarioMGR::Autentica(QStringLiteral("Ana"), QStringLiteral("NovaSenha1")), std::optional<int>(ana));
}

TEST_P(Usuarios, SigningAProcessOffRightWrongAndCancelled)
{
    TUsuarioMGR::CriaUsuario(QStringLiteral("Ana"), kSenhaAdmin, true);
    const int bia = TUsuarioMGR::CriaUsuario(QStringLiteral("Bia"), QStringLiteral("outra-senha"), false);
    hostGlobals().WP_NOMEUSUARIO = QStringLiteral("Ana");

    scripted->answerCredentials(QStringLiteral("Ana"), kSenhaAdmin);
    EXPECT_TRUE(TUsuarioMGR::ShowSegurancaProcesso(nullptr, QStringLiteral("Troca de contas")));
    // ASSERT rather than EXPECT, because the lines below index the first prompt and would read out
    // of bounds if there were none.
    ASSERT_EQ(scripted->prompts().size(), 1u);
    EXPECT_EQ(scripted->prompts()[0].titulo, QStringLiteral("Segurança do processo"));
    EXPECT_EQ(scripted->prompts()[0].mensagem,
              QStringLiteral("Informe o usuário e a senha para liberar o processo: Troca de contas"));
    EXPECT_EQ(scripted->prompts()[0].usuario, QStringLiteral("Ana")); // the logged-in user offered
    EXPECT_TRUE(scripted->shown().empty());

    scripted->answerCredentials(QStringLiteral("Ana"), QStringLiteral("Errada-123"));
    EXPECT_FALSE(TUsuarioMGR::ShowSegurancaProcesso(nullptr, QString()));
    // One message in total, so the successful release before it showed none.
    EXPECT_EQ(scripted->texts(), QStringList{QStringLiteral("Usuário ou senha inválidos.")});

    scripted->cancelCredentials();
    EXPECT_FALSE(TUsuarioMGR::ShowSegurancaProcesso(nullptr, QString()));
    EXPECT_EQ(scripted->shown().size(), 1u); // cancelling says nothing

    // Any user may identify; the caller learns who.
    scripted->answerCredentials(QStringLiteral("bia"), QStringLiteral("outra-senha"));
    QString nome;
    int codigo = 0;
    // The name is typed as "bia" but comes back as "Bia": the outputs carry the registered
    // spelling, not the typed one.
    EXPECT_TRUE(TUsuarioMGR::ShowSegurancaSoQzm(nullptr, &nome, &codigo));
    EXPECT_EQ(nome, QStringLiteral("Bia"));
    EXPECT_EQ(codigo, bia);

    // ShowSeguranca: only the named user; another name typed is ignored.
    scripted->answerCredentials(QStringLiteral("Bia"), QStringLiteral("outra-senha"));
    // Bia's own name and password are a valid pair, yet this fails because the password is checked
    // against Ana. The next call types Bia again with Ana's password and succeeds, which shows
    // that the typed name has no effect.
    EXPECT_FALSE(TUsuarioMGR::ShowSeguranca(nullptr, QStringLiteral("Ana"), true, false));
    scripted->answerCredentials(QStringLiteral("Bia"), kSenhaAdmin);
    EXPECT_TRUE(TUsuarioMGR::ShowSeguranca(nullptr, QStringLiteral("Ana"), true, false));
    EXPECT_EQ(scripted->prompts().back().usuarioDado, QStringLiteral("Ana"));

    expectNoScriptFailures();
    // Covers the accepted passwords and the mistyped one, since a wrong attempt is often close to
    // the real password.
    EXPECT_FALSE(tudoGravado().contains(kSenhaAdmin));
    EXPECT_FALSE(tudoGravado().contains(QStringLiteral("outra-senha")));
    EXPECT_FALSE(tudoGravado().contains(QStringLiteral("Errada-123")));
}

TEST_P(Usuarios, AnAuthorisationTellsWhoReleasedAndWhetherAnAdministrator)
{
    const int ana = TUsuarioMGR::CriaUsuario(QStringLiteral("Ana"), kSenhaAdmin, true);
    const int bia = TUsuarioMGR::CriaUsuario(QStringLiteral("Bia"), QStringLiteral("outra-senha"), false);
    hostGlobals().WP_NOMEUSUARIO = QStringLiteral("Bia");

    TfrSegurancaProcesso seguranca;
    // With this set, the typed name decides who is authenticated: Bia is logged in, but Ana
    // releases the process.
    seguranca.setQualquerUsuario(true);
    scripted->answerCredentials(QStringLiteral("ana"), kSenhaAdmin);
    ASSERT_TRUE(seguranca.Execute());
    EXPECT_EQ(seguranca.CodigoUsuario(), ana);
    EXPECT_EQ(seguranca.NomeUsuario(), QStringLiteral("Ana"));
    EXPECT_TRUE(seguranca.Administrador());

    // Only the logged-in user: the name offered cannot be changed.
    TfrSegurancaProcesso propria;
    // Without setQualquerUsuario the typed "Ana" is ignored and the password is checked against
    // Bia, the logged-in user, so Bia's password succeeds and the result is Bia.
    scripted->answerCredentials(QStringLiteral("Ana"), QStringLiteral("outra-senha"));
    ASSERT_TRUE(propria.Execute());
    EXPECT_EQ(propria.CodigoUsuario(), bia);
    EXPECT_FALSE(propria.Administrador());

    // The same object is run again on purpose. A failed Execute must clear the code kept from the
    // success before it; otherwise the caller would read Bia as the one who released.
    scripted->answerCredentials(QStringLiteral("Bia"), kSenhaAdmin);
    EXPECT_FALSE(propria.Execute());
    EXPECT_EQ(propria.CodigoUsuario(), 0);
    EXPECT_FALSE(propria.Administrador());
    expectNoScriptFailures();
}

TEST_P(Usuarios, LoginEndsAfterThreeWrongTries)
{
    TUsuarioMGR::CriaUsuario(QStringLiteral("Ana"), kSenhaAdmin, true);
    // Four answers for three tries: errada1 is the first, the empty password is not counted, the
    // unknown Zeca is the second and errada3 the third, which ends the login.
    scripted->answerCredentials(QStringLiteral("Ana"), QStringLiteral("errada1"));
    scripted->answerCredentials(QStringLiteral("Ana"), QString()); // an empty password costs no try
    scripted->answerCredentials(QStringLiteral("Zeca"), kSenhaAdmin);
    scripted->answerCredentials(QStringLiteral("Ana"), QStringLiteral("errada3"));
    EXPECT_FALSE(EfetuaLogin(nullptr));
    // The last failure gets one combined message instead of the plain one followed by a notice.
    EXPECT_EQ(scripted->texts(), (QStringList{QStringLiteral("Usuário ou senha inválidos."),
                                              QStringLiteral("Informe o usuário e a senha."),
                                              QStringLiteral("Usuário ou senha inválidos."),
                                              QStringLiteral("Usuário ou senha inválidos. O número máximo de 3 "
                                                             "tentativas foi atingido.")}));
    EXPECT_EQ(scripted->shown().back().tipo, mtError);
    EXPECT_EQ(hostGlobals().WP_CODIGOUSUARIO, 0);
    EXPECT_TRUE(hostGlobals().WP_NOMEUSUARIO.isEmpty());
    // The name typed is offered again at the next try.
    EXPECT_EQ(scripted->prompts()[3].usuario, QStringLiteral("Zeca"));
    expectNoScriptFailures();
    EXPECT_FALSE(tudoGravado().contains(kSenhaAdmin));
}

TEST_P(Usuarios, LoginRightAfterAWrongTryFillsTheGlobals)
{
    const int ana = TUsuarioMGR::CriaUsuario(QStringLiteral("Ana"), kSenhaAdmin, true);
    scripted->answerCredentials(QStringLiteral("ana"), QStringLiteral("errada1"));
    scripted->answerCredentials(QStringLiteral("ana"), kSenhaAdmin);
    EXPECT_TRUE(EfetuaLogin(nullptr));
    EXPECT_EQ(hostGlobals().WP_CODIGOUSUARIO, ana);
    EXPECT_EQ(hostGlobals().WP_NOMEUSUARIO, QStringLiteral("Ana")); // as registered
    EXPECT_EQ(scripted->texts(), QStringList{QStringLiteral("Usuário ou senha inválidos.")});
    expectNoScriptFailures();

    // Reset by hand because the login above filled it; the cancelled login must then leave it at
    // 0.
    hostGlobals().WP_CODIGOUSUARIO = 0;
    scripted->cancelCredentials();
    EXPECT_FALSE(EfetuaLogin(nullptr));
    EXPECT_EQ(hostGlobals().WP_CODIGOUSUARIO, 0);
}

TEST_P(Usuarios, FirstStartAsksTheAdministratorUntilTheTwoPasswordsMatch)
{
    // The third argument is the repeated password. Without it the confirmation counts as matching,
    // which is why "curta" is refused for its length and not for a mismatch.
    scripted->answerCredentials(QStringLiteral("ADMIN"), kSenhaAdmin, QStringLiteral("Outra#2024"));
    scripted->answerCredentials(QStringLiteral("ADMIN"), QStringLiteral("curta"));
    scripted->answerCredentials(QStringLiteral("Chefe"), kSenhaAdmin);
    EXPECT_TRUE(CriaAdministradorInicial(nullptr));
    EXPECT_EQ(scripted->texts(), (QStringList{QStringLiteral("As senhas informadas não conferem."),
                                              QStringLiteral("A senha deve ter pelo menos 6 caracteres.")}));
    ASSERT_EQ(scripted->prompts().size(), 3u);
    EXPECT_TRUE(scripted->prompts()[0].confirmarSenha);
    EXPECT_EQ(scripted->prompts()[0].usuario, QStringLiteral("ADMIN"));
    // ADMIN was only a suggestion: the account is created under the name typed in the accepted
    // answer.
    const std::optional<int> chefe = TUsuarioMGR::Autentica(QStringLiteral("Chefe"), kSenhaAdmin);
    ASSERT_TRUE(chefe);
    EXPECT_TRUE(TUsuarioMGR::EhAdministrador(*chefe));
    expectNoScriptFailures();
    EXPECT_FALSE(tudoGravado().contains(kSenhaAdmin));

    // Users exist now: the first-start flow refuses, and cancelling creates nothing.
    EXPECT_FALSE(CriaAdministradorInicial(nullptr));
    EXPECT_EQ(scripted->texts().last(),
              QStringLiteral("Já existe usuário cadastrado; o administrador inicial não foi criado."));
}

TEST_P(Usuarios, FirstStartCancelledCreatesNobody)
{
    scripted->cancelCredentials();
    EXPECT_FALSE(CriaAdministradorInicial(nullptr));
    // Cancelling must leave the table empty, so the next start can offer the creation again.
    EXPECT_FALSE(TUsuarioMGR::ExisteUsuario());
    expectNoScriptFailures();
}

TEST_P(Usuarios, AdministratorAndLoginFromAPasswordFile)
{
    QString erro;
    // Refusals, each with its message and nothing created.
    EXPECT_FALSE(CriaAdministradorDeArquivo(QString(), dir.filePath(QStringLiteral("nao-existe.txt")), &erro));
    EXPECT_EQ(erro, QStringLiteral("Não foi possível ler o arquivo de senha \"%1\".")
                        .arg(dir.filePath(QStringLiteral("nao-existe.txt"))));
    // Five characters and a line end. Were the line end counted, the length would be 6 and the
    // password accepted.
    const QString curta = arquivoSenha("abc12\n");
    EXPECT_FALSE(CriaAdministradorDeArquivo(QString(), curta, &erro));
    EXPECT_EQ(erro, QStringLiteral("A senha do arquivo \"%1\" deve ter pelo menos 6 caracteres.").arg(curta));
    EXPECT_FALSE(TUsuarioMGR::ExisteUsuario());

    // First line only, without its line end; the name defaults to ADMIN.
    const QString boa = arquivoSenha(kSenhaAdmin.toUtf8() + "\r\nsegunda linha\n");
    EXPECT_TRUE(CriaAdministradorDeArquivo(QString(), boa, &erro)) << erro.toStdString();
    const std::optional<int> admin = TUsuarioMGR::Autentica(QStringLiteral("ADMIN"), kSenhaAdmin);
    ASSERT_TRUE(admin);
    EXPECT_TRUE(TUsuarioMGR::EhAdministrador(*admin));

    // The name OUTRO is free and the file is good, so the refusal comes from a user already
    // existing, not from a name clash.
    EXPECT_FALSE(CriaAdministradorDeArquivo(QStringLiteral("OUTRO"), boa, &erro));
    EXPECT_EQ(erro, QStringLiteral("Já existe usuário cadastrado; o administrador inicial não foi criado."));

    EXPECT_FALSE(EfetuaLoginDeArquivo(QStringLiteral("admin"), arquivoSenha("errada-123"), &erro));
    EXPECT_EQ(erro, QStringLiteral("Usuário ou senha inválidos."));
    EXPECT_EQ(hostGlobals().WP_CODIGOUSUARIO, 0);
    EXPECT_TRUE(EfetuaLoginDeArquivo(QStringLiteral("admin"), boa, &erro));
    EXPECT_EQ(hostGlobals().WP_CODIGOUSUARIO, *admin);
    EXPECT_EQ(hostGlobals().WP_NOMEUSUARIO, QStringLiteral("ADMIN"));
    EXPECT_TRUE(scripted->shown().empty()); // nothing asked or shown
}

TEST_P(Usuarios, AFormerOrCheaperHashIsReplacedAtTheNextLogin)
{
    const int ana = TUsuarioMGR::CriaUsuario(QStringLiteral("Ana"), kSenhaAdmin, true);
    // Reads the stored hash and salt straight from the table, so that looking at them cannot
    // trigger the rehash under test. EXPECT is used because ASSERT does not compile in a lambda
    // that returns a value.
    auto guardado = [&] {
        QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDSENHAHASH, BDSENHASAL FROM TUSUARIO WHERE BDCODUSU = ?"),
                                 {ana});
        EXPECT_TRUE(q.next());
        return std::make_pair(q.value(0).toString(), q.value(1).toString());
    };
    // Plants a hash directly, since CriaUsuario would produce one in the current format.
    auto guarda = [&](const QString &hash, const QString &sal) {
        Sql::exec(conn(), QStringLiteral("UPDATE TUSUARIO SET BDSENHAHASH = ?, BDSENHASAL = ? WHERE BDCODUSU = ?"),
                  {hash, sal, ana});
    };
    const QString sal = QStringLiteral("0f1e2d3c4b5a69788796a5b4c3d2e1f0");
    // The former format keeps its salt in a column of its own, while after an upgrade BDSENHASAL
    // is empty. Hash and salt must therefore be written and compared as a pair.
    const QString antigo = SenhaHash::formataPbkdf2(kSenhaAdmin, sal, 1000);

    // A wrong password leaves the former hash as it was.
    guarda(antigo, sal);
    // One wrong try does not end the login, so a cancel is queued to close the second prompt.
    scripted->answerCredentials(QStringLiteral("Ana"), QStringLiteral("Errada#2024"));
    scripted->cancelCredentials();
    EXPECT_FALSE(EfetuaLogin(nullptr));
    EXPECT_EQ(guardado(), std::make_pair(antigo, sal));

    // The right one logs in and leaves an Argon2id hash behind, which the same
    // password opens and no other does.
    scripted->answerCredentials(QStringLiteral("ana"), kSenhaAdmin);
    EXPECT_TRUE(EfetuaLogin(nullptr));
    EXPECT_EQ(hostGlobals().WP_CODIGOUSUARIO, ana);
    const auto [novo, salNovo] = guardado();
    EXPECT_TRUE(novo.startsWith(QStringLiteral("$argon2id$"))) << novo.toStdString();
    EXPECT_TRUE(salNovo.isEmpty());
    // If a fresh hash still asked to be renewed, the row would be rewritten at each login.
    EXPECT_FALSE(SenhaHash::precisaRegerar(novo));
    EXPECT_EQ(TUsuarioMGR::Autentica(QStringLiteral("Ana"), kSenhaAdmin), std::optional<int>(ana));
    // Equal text proves no rehash took place: a new hash of the same password would have another
    // salt and so differ.
    EXPECT_EQ(guardado().first, novo) << "a current hash is not made again";
    EXPECT_EQ(TUsuarioMGR::Autentica(QStringLiteral("Ana"), QStringLiteral("Errada#2024")), std::nullopt);

    // A hash of a lower cost than the current one is raised the same way.
    SenhaHash::setCustoNovo({SenhaHash::custoMinimo().operacoes + 1, SenhaHash::custoMinimo().memoria});
    EXPECT_EQ(TUsuarioMGR::Autentica(QStringLiteral("Ana"), kSenhaAdmin), std::optional<int>(ana));
    const QString maisCaro = guardado().first;
    EXPECT_NE(maisCaro, novo);
    EXPECT_FALSE(SenhaHash::precisaRegerar(maisCaro));
    EXPECT_EQ(TUsuarioMGR::Autentica(QStringLiteral("Ana"), kSenhaAdmin), std::optional<int>(ana));

    // An inactive user with a former hash is neither let in nor upgraded.
    TUsuarioMGR::SetInativo(ana, true);
    // The right password is used below, so inactivity is the only possible reason for the refusal,
    // and the unchanged pair shows that the upgrade did not run first.
    guarda(antigo, sal);
    EXPECT_EQ(TUsuarioMGR::Autentica(QStringLiteral("Ana"), kSenhaAdmin), std::nullopt);
    EXPECT_EQ(guardado(), std::make_pair(antigo, sal));
    expectNoScriptFailures();
}

TEST_P(Usuarios, APasswordFileGivesItsWholeFirstLineOrIsRefused)
{
    // At the limit in characters but twice that in UTF-8 bytes, so a reader that measured bytes
    // would wrongly refuse it.
    const QString longa(TamanhoMaximoSenhaArquivo, QChar(u'ç')); // two bytes each in UTF-8
    // A row expects either a password or an error, never both: senha decides which of the two is
    // compared.
    struct Caso {
        const char *oque;
        QByteArray conteudo;
        std::optional<QString> senha; // nullopt: refused
        QString erro;                 // %1: the file
    };
    // Only a line end is removed, so leading and trailing blanks belong to the password. The limit
    // is tested on both sides, at 1024 and 1025 characters. An empty first line is refused
    // although a good password follows, so the reader does not skip ahead to the second line.
    const std::vector<Caso> casos{
        {"line end dropped", kSenhaAdmin.toUtf8() + "\r\nsegunda\n", kSenhaAdmin, {}},
        {"no line end", kSenhaAdmin.toUtf8(), kSenhaAdmin, {}},
        {"spaces kept", "  com espaços  \n", QStringLiteral("  com espaços  "), {}},
        {"the longest accepted", longa.toUtf8() + "\n", longa, {}},
        {"one character more", longa.toUtf8() + "x\n", std::nullopt,
         QStringLiteral("A senha do arquivo \"%1\" tem mais de 1024 caracteres.")},
        {"a huge first line", QByteArray(100000, 'a'), std::nullopt,
         QStringLiteral("A senha do arquivo \"%1\" tem mais de 1024 caracteres.")},
        {"empty file", QByteArray(), std::nullopt,
         QStringLiteral("O arquivo de senha \"%1\" não tem a senha na primeira linha.")},
        {"empty first line", "\n" + kSenhaAdmin.toUtf8() + "\n", std::nullopt,
         QStringLiteral("O arquivo de senha \"%1\" não tem a senha na primeira linha.")},
    };
    for (const Caso &c : casos) {
        const QString arquivo = arquivoSenha(c.conteudo);
        QString senha;
        QString erro;
        const bool lida = LeSenhaDeArquivo(arquivo, &senha, &erro);
        EXPECT_EQ(lida, c.senha.has_value()) << c.oque;
        if (c.senha)
            EXPECT_EQ(senha, *c.senha) << c.oque;
        else
            EXPECT_EQ(erro, c.erro.arg(arquivo)) << c.oque;
    }
    QString senha;
    QString erro;
    // Only the refusal is checked for a folder; the exact message is checked for the file that
    // does not exist.
    EXPECT_FALSE(LeSenhaDeArquivo(dir.path(), &senha, &erro)) << "a folder";
    EXPECT_FALSE(LeSenhaDeArquivo(dir.filePath(QStringLiteral("nao-existe.txt")), &senha, &erro));
    EXPECT_EQ(erro, QStringLiteral("Não foi possível ler o arquivo de senha \"%1\".")
                        .arg(dir.filePath(QStringLiteral("nao-existe.txt"))));

    // A line too long is not cut to a password that would log in.
    TUsuarioMGR::CriaUsuario(QStringLiteral("Ana"), longa, true);
    EXPECT_TRUE(EfetuaLoginDeArquivo(QStringLiteral("Ana"), arquivoSenha(longa.toUtf8()), &erro)) << erro.toStdString();
    // Ana's password is exactly the longest allowed and the file holds one character more. Cutting
    // the line to the limit would yield her password and log her in, so the line has to be refused
    // whole.
    EXPECT_FALSE(EfetuaLoginDeArquivo(QStringLiteral("Ana"), arquivoSenha(longa.toUtf8() + "x"), &erro));
    // The error may name the file but must not repeat what was read from it.
    EXPECT_FALSE(erro.contains(longa));
}

// TEST_P only defines the bodies; this line supplies the backends they run on, and without it no
// test above would execute.
ZORV_ON_EACH_BACKEND(Usuarios);

} // namespace
