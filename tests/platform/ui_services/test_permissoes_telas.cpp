// The user's permissions applied: the launcher, the register, query and
// process bases, and the toolbar lock they share.

#include "ServicesFixture.h"

#include "platform/accounting/TUsuarioMGR.h"
#include "platform/db/TDAOFactory.h"
#include "platform/ui/TFieldsContainer.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/Login.h"
#include "platform/ui/TControleUsuario.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TfrCadastro_Padrao_QZM.h"
#include "platform/ui/TfrConsulta_Padrao_QZM.h"
#include "platform/ui/TfrProcesso_Padrao_QZM.h"
#include "platform/ui/Toolbar.h"
#include "tests/support/ScreenDriver.h"

#include <QFile>
#include <QFormLayout>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace zorv;

namespace {
// Counts the constructor runs of the three screens below. A refused opening must leave it at 0,
// which shows that the check comes before the screen is built and not after.
int g_criadas = 0;
} // namespace

namespace zorv {

// Register screen of banks; leaving the name saves the record.
class TfrPermCadastro : public TfrCadastro_Padrao_QZM {
    Q_OBJECT
public:
    // The edits are created here because SetDAOFactory hands them to the container. A base
    // constructor could not reach that override, so it runs only once these pointers are set.
    explicit TfrPermCadastro(QWidget *parent) : TfrCadastro_Padrao_QZM(parent)
    {
        ++g_criadas;
        setObjectName(QStringLiteral("frPermCadastro"));
        auto *form = new QFormLayout(pnCadastro_Padrao);
        edCODBAN = new QLineEdit(pnCadastro_Padrao);
        edCODBAN->setObjectName(QStringLiteral("edCODBAN"));
        edNOMBAN = new QLineEdit(pnCadastro_Padrao);
        edNOMBAN->setObjectName(QStringLiteral("edNOMBAN"));
        form->addRow(QStringLiteral("Código:"), edCODBAN);
        form->addRow(QStringLiteral("Nome do banco:"), edNOMBAN);
    }
    QLineEdit *edCODBAN = nullptr;
    QLineEdit *edNOMBAN = nullptr;
    // Read once, in SetDAOFactory, so it has to be set before the screen is prepared for showing.
    // Left empty, the screen answers to its own class name.
    QString privilegio;

protected:
    TDAOFactory *SetDAOFactory() override
    {
        auto *m = new TDAOFactory(this, QString(), QStringLiteral("tbPermBancos"), QStringLiteral("TBANCOS"));
        FieldsContainer->Add(edCODBAN, ltInteger, true);
        FieldsContainer->Add(edNOMBAN, ltString);
        // These two calls make leaving the name edit save the record. The tests depend on it:
        // filling edNOMBAN is enough to try an insert, without pressing OK.
        FieldsContainer->setLastEdit(edNOMBAN);
        FieldsContainer->SetExitLastEdit(true);
        FieldsContainer->SetPrivilegioForm(privilegio);
        return m;
    }
};

class TfrPermConsulta : public TfrConsulta_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrPermConsulta(QWidget *parent) : TfrConsulta_Padrao_QZM(parent)
    {
        ++g_criadas;
        setObjectName(QStringLiteral("frPermConsulta"));
    }

protected:
    TDAOFactory *SetDAOFactory() override
    {
        auto *m = new TDAOFactory(this, QString(), QStringLiteral("tbPermBancos"), QStringLiteral("TBANCOS"));
        // The order by code makes the lowest bank the first row, and the lookup test expects that
        // one to be chosen.
        SetFilterSearch(QStringLiteral("SELECT BDCODBAN, BDNOMBAN FROM TBANCOS ORDER BY BDCODBAN"));
        SetTelaCadastro(QStringLiteral("TfrPermCadastro"));
        return m;
    }
};

// A process that does nothing but count its runs, so a test can tell a refused run from one that
// took place.
class TfrPermProcesso : public TfrProcesso_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrPermProcesso(QWidget *parent) : TfrProcesso_Padrao_QZM(parent)
    {
        ++g_criadas;
        setObjectName(QStringLiteral("frPermProcesso"));
    }
    int execucoes = 0;

protected:
    // No confirmation is asked, so an allowed run leaves the message list empty and a refused one
    // leaves only the refusal.
    bool GetPerguntaConfirmaProcesso() override { return false; }
    void Processo() override { ++execucoes; }
};

} // namespace zorv

namespace {

const QString kCadastro = QStringLiteral("TfrPermCadastro");
const QString kConsulta = QStringLiteral("TfrPermConsulta");
const QString kProcesso = QStringLiteral("TfrPermProcesso");
// Built from the three constants above, which works because objects in one source file are
// initialised in the order they are written.
const QStringList kTelas{kCadastro, kConsulta, kProcesso};

// Builds the whole refusal text for MARIA, the restricted user. The administrator's case needs no
// such text, since nothing is refused there.
QString sem(const char *frase) { return QStringLiteral("MARIA, você não tem permissão para ") + QString::fromUtf8(frase); }

// Registers the three screens with the launcher, puts permissions in force and logs MARIA in. The
// switch and the class registry outlive a test, so TearDown undoes both.
class PermissoesTelas : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        g_criadas = 0;
        // The switch belongs to the whole process, so its earlier value is kept and given back in
        // TearDown. Otherwise tests that run without a login would find permissions in force.
        m_aplicava = TControleUsuario::AplicaPermissoes();
        TControleUsuario::SetAplicaPermissoes(true);
        for (auto [codigo, nome, admin] : {std::tuple{1, "ADMIN", "TRUE"}, std::tuple{2, "MARIA", "FALSE"}})
            Sql::exec(conn(),
                      QStringLiteral("INSERT INTO TUSUARIO (BDCODUSU, BDNOMUSU, BDADMINISTRADOR, BDINATIVO) "
                                     "VALUES (?, ?, ?, 'FALSE')"),
                      {codigo, QString::fromLatin1(nome), QString::fromLatin1(admin)});
        entra(2);
        // The classes are registered under the scope "testes", and TearDown opens the same scope
        // to take them out again.
        ClassRegistry::Scope scope(QStringLiteral("testes"));
        RegisterClass<TfrPermCadastro>(kCadastro);
        RegisterClass<TfrPermConsulta>(kConsulta);
        RegisterClass<TfrPermProcesso>(kProcesso);
    }
    void TearDown() override
    {
        {
            ClassRegistry::Scope scope(QStringLiteral("testes"));
            for (const QString &t : kTelas)
                UnRegisterClass(t);
        }
        TControleUsuario::SetAplicaPermissoes(m_aplicava);
        ServicesTest::TearDown();
    }

    // Changes the logged user and the name in the host globals together, so that the refusals
    // carry the name sem() expects.
    void entra(int usuario)
    {
        logar(usuario);
        hostGlobals().WP_NOMEUSUARIO = usuario == 1 ? QStringLiteral("ADMIN") : QStringLiteral("MARIA");
    }
    // Empties the table before filling it, so each case of the table starts from the same three
    // banks even after an earlier one added 900, renamed 33 or deleted 77.
    void bancos()
    {
        Sql::exec(conn(), QStringLiteral("DELETE FROM TBANCOS"));
        for (auto [codigo, nome] : {std::pair{1, "Banco do Brasil"}, std::pair{33, "Santander"}, std::pair{77, "Banco Inter"}})
            Sql::exec(conn(), QStringLiteral("INSERT INTO TBANCOS (BDCODBAN, BDNOMBAN) VALUES (?, ?)"),
                      {codigo, QString::fromUtf8(nome)});
    }
    // A missing bank comes back as an empty string, which is how the tests check that a row was
    // not inserted or has been deleted.
    QString banco(int codigo)
    {
        return Sql::scalar(conn(), QStringLiteral("SELECT BDNOMBAN FROM TBANCOS WHERE BDCODBAN = ?"), {codigo}).toString();
    }
    // Turns the driver's error for a screen that did not open into a null pointer, so a refusal
    // can be compared like any other result. Other exceptions still reach the test.
    template <class T> T *abre(ScreenDriver &d, const QString &classe)
    {
        try {
            return d.open<T>(classe);
        } catch (const ScreenDriverError &) {
            return nullptr;
        }
    }

private:
    bool m_aplicava = false;
};

// One row per missing bit, for a restricted user and for an administrator
// whose rows take everything away: which actions each screen lets through.
TEST_P(PermissoesTelas, EachActionNeedsItsOwnBitExceptForTheAdministrator)
{
    // The flags after bits say what each case must allow. They are written out by hand rather than
    // worked out from bits, so the administrator's row can expect everything while its stored
    // rights are none.
    struct Caso {
        const char *nome;
        int usuario;
        int bits; // -1: no row
        bool abre, inclui, altera, exclui, imprime;
    };
    const Caso casos[] = {
        {"no row: everything", 2, -1, true, true, true, true, true},
        {"without open", 2, pmTodas & ~pmAcessar, false, false, false, false, false},
        {"without insert", 2, pmTodas & ~pmIncluir, true, false, true, true, true},
        {"without change", 2, pmTodas & ~pmAlterar, true, true, false, true, true},
        {"without delete", 2, pmTodas & ~pmExcluir, true, true, true, false, true},
        {"without print", 2, pmTodas & ~pmImprimir, true, true, true, true, false},
        {"administrator, every right taken away", 1, pmNenhuma, true, true, true, true, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        bancos();
        entra(c.usuario);
        // Writing the rights again for every case replaces those of the case before, and -1 leaves
        // the user without a row.
        for (const QString &t : kTelas)
            TControleUsuario::SetPermissoesUsuario(conn(), c.usuario, t, c.bits);
        ScreenDriver d;

        // Opened by the launcher, or refused before anything is created.
        g_criadas = 0;
        auto *cadastro = abre<TfrPermCadastro>(d, kCadastro);
        if (!c.abre) {
            EXPECT_EQ(cadastro, nullptr);
            EXPECT_EQ(abre<TfrPermConsulta>(d, kConsulta), nullptr);
            EXPECT_EQ(abre<TfrPermProcesso>(d, kProcesso), nullptr);
            EXPECT_EQ(g_criadas, 0);
            // One refusal for each of the three screens, and nothing else.
            EXPECT_EQ(d.takeMessages(), QStringList(3, sem("acessar esta tela.")));
            continue;
        }
        // Stops the test here, because the lines below use the pointer.
        ASSERT_NE(cadastro, nullptr);

        // Register: a new bank saved by leaving the last edit.
        EXPECT_EQ(cadastro->spNovoCodigo->isEnabled(), c.inclui);
        d.fill(QStringLiteral("edCODBAN"), QStringLiteral("900"));
        d.fill(QStringLiteral("edNOMBAN"), QStringLiteral("Banco Novo"));
        // Code 900 is not among the seeded banks, so saving it is an insert and needs the insert
        // right alone. In the "without change" case it must still be stored.
        EXPECT_EQ(banco(900), c.inclui ? QStringLiteral("Banco Novo") : QString());
        EXPECT_EQ(d.takeMessages(), c.inclui ? QStringList() : QStringList{sem("incluir registros nesta tela.")});
        // A refused record leaves its values in the edits. They are cleared so that the next code
        // loads an existing bank.
        cadastro->FieldsContainer->ClearFields();

        // A bank changed with the OK button.
        d.fill(QStringLiteral("edCODBAN"), QStringLiteral("33"));
        // The name is typed and not filled, so the save comes from the OK button and not from
        // leaving the edit. One refusal is expected, not two.
        d.type(QStringLiteral("edNOMBAN"), QStringLiteral("Santander Brasil"));
        d.click(QStringLiteral("spOK"));
        EXPECT_EQ(banco(33), c.altera ? QStringLiteral("Santander Brasil") : QStringLiteral("Santander"));
        EXPECT_EQ(d.takeMessages(), c.altera ? QStringList() : QStringList{sem("alterar registros nesta tela.")});
        cadastro->FieldsContainer->ClearFields();

        // A bank deleted with the delete button, which is locked without the right.
        d.fill(QStringLiteral("edCODBAN"), QStringLiteral("77"));
        EXPECT_EQ(cadastro->spExcluir->isEnabled(), c.exclui);
        if (c.exclui) {
            // The answer is queued before the click, since the question is asked during it.
            // Without the right no question comes up, so no answer is queued.
            d.answer(mrYes);
            d.click(QStringLiteral("spExcluir"));
        }
        EXPECT_EQ(banco(77).isEmpty(), c.exclui);
        // The confirmation question is itself collected as a message, so an allowed deletion
        // leaves one entry and a locked button leaves none.
        EXPECT_EQ(d.takeMessages(), c.exclui ? QStringList{QStringLiteral("Confirma a exclusão do registro?")} : QStringList());

        // Query: its buttons, and the grid's Delete key.
        auto *consulta = abre<TfrPermConsulta>(d, kConsulta);
        ASSERT_NE(consulta, nullptr);
        EXPECT_EQ(consulta->spNovo->isEnabled(), c.inclui);
        EXPECT_EQ(consulta->spEditar->isEnabled(), c.altera);
        EXPECT_EQ(consulta->spExcluir->isEnabled(), c.exclui);
        EXPECT_EQ(consulta->spImpressora->isEnabled(), c.imprime);
        consulta->grGrid->setFocus();
        // Answering no keeps the row. It is enough here that the question was reached, while
        // without the right the same key gives the refusal.
        if (c.exclui)
            d.answer(mrNo);
        d.key(Qt::Key_Delete);
        EXPECT_EQ(d.takeMessages(), c.exclui ? QStringList{QStringLiteral("Confirma a exclusão do registro selecionado?")}
                                             : QStringList{sem("excluir registros nesta tela.")});

        // Process: running it changes data.
        auto *processo = abre<TfrPermProcesso>(d, kProcesso);
        ASSERT_NE(processo, nullptr);
        EXPECT_EQ(processo->spOK->isEnabled(), c.altera);
        // There is no separate right to run a process; it follows the change right. The return
        // value tells whether it ran, and the counter confirms it.
        EXPECT_EQ(processo->ExecutaProcesso(), c.altera);
        EXPECT_EQ(processo->execucoes, c.altera ? 1 : 0);
        EXPECT_EQ(d.takeMessages(), c.altera ? QStringList() : QStringList{sem("executar este processo.")});
    }
}

// What a screen does later cannot undo a lock, and the keys of locked
// buttons say why nothing happens.
TEST_P(PermissoesTelas, ALockedButtonStaysLockedAndItsKeyIsRefused)
{
    bancos();
    // Open alone is granted, so the screens can be shown while each action button on them is
    // locked.
    for (const QString &t : kTelas)
        TControleUsuario::SetPermissoesUsuario(conn(), 2, t, pmAcessar);
    ScreenDriver d;
    auto *processo = d.open<TfrPermProcesso>(kProcesso);
    processo->spOK->setEnabled(true); // as the base does after every run
    EXPECT_FALSE(processo->spOK->isEnabled());
    // Page Down is the key of the process's OK button. The key must not slip past the lock, and
    // the user gets the reason.
    d.key(Qt::Key_PageDown);
    EXPECT_EQ(processo->execucoes, 0);
    EXPECT_EQ(d.takeMessages(), QStringList{sem("executar este processo.")});

    auto *consulta = d.open<TfrPermConsulta>(kConsulta);
    for (QToolButton *b : {consulta->spNovo, consulta->spEditar, consulta->spExcluir, consulta->spImpressora}) {
        // Enabling a locked button must have no effect, since the screens do it themselves as part
        // of their normal work.
        b->setEnabled(true);
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    }
    consulta->grGrid->setFocus();
    const struct {
        int tecla;
        Qt::KeyboardModifiers mods;
        QString mensagem;
    } teclas[] = {
        {Qt::Key_Insert, Qt::NoModifier, sem("incluir registros nesta tela.")},
        {Qt::Key_F2, Qt::NoModifier, sem("alterar registros nesta tela.")},
        {Qt::Key_P, Qt::ControlModifier, sem("imprimir ou exportar nesta tela.")},
    };
    for (const auto &t : teclas) {
        d.key(t.tecla, t.mods);
        EXPECT_EQ(d.takeMessages(), QStringList{t.mensagem});
    }
    // Handlers called by a subclass are refused as well; nothing is deleted.
    consulta->spExcluirClick();
    // Two handlers are called directly, past the locked buttons, so two refusals are expected. The
    // count of 3 then matches the seeded banks.
    consulta->spExcluirTodosClick();
    EXPECT_EQ(d.takeMessages(), QStringList(2, sem("excluir registros nesta tela.")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TBANCOS")), 3);

    // A register screen's own call to delete goes through its container.
    auto *cadastro = d.open<TfrPermCadastro>(kCadastro);
    d.fill(QStringLiteral("edCODBAN"), QStringLiteral("1"));
    EXPECT_FALSE(cadastro->FieldsContainer->Excluir());
    EXPECT_EQ(d.takeMessages(), QStringList{sem("excluir registros nesta tela.")});
    EXPECT_EQ(banco(1), QStringLiteral("Banco do Brasil"));
    // And a validation the screen sets after it was created (in SetListaObj,
    // say) is guarded from the show on.
    EXPECT_FALSE(cadastro->spOK->isEnabled());
    // The assignment replaces the container's handler with one that objects to nothing. The
    // refusal from Confirmar can therefore only come from the guard placed around it when the
    // screen is shown again.
    cadastro->FieldsContainer->OnValidateOK = [](TFieldsContainer &, bool &) {};
    d.type(QStringLiteral("edNOMBAN"), QStringLiteral("Outro nome"));
    cadastro->hide();
    cadastro->show();
    EXPECT_FALSE(cadastro->FieldsContainer->Confirmar());
    EXPECT_EQ(d.takeMessages(), QStringList{sem("alterar registros nesta tela.")});
    EXPECT_EQ(banco(1), QStringLiteral("Banco do Brasil"));
}

TEST_P(PermissoesTelas, TheToolbarUnlocksButtonsToTheStateTheScreenWanted)
{
    // The toolbar is used on its own here, without a screen or stored rights; the bits are passed
    // in directly.
    Toolbar barra;
    QToolButton *a = barra.AddButton(QStringLiteral("spA"), QStringLiteral("A"), QString(), QIcon());
    QToolButton *b = barra.AddButton(QStringLiteral("spB"), QStringLiteral("B"), QString(), QIcon());
    QToolButton *livre = barra.AddButton(QStringLiteral("spLivre"), QStringLiteral("Livre"), QString(), QIcon());
    // A button given several bits is open when at least one of them is granted, as suits a button
    // that both inserts and changes.
    barra.SetPermissao(a, pmIncluir | pmAlterar);
    barra.SetPermissao(b, pmExcluir);
    b->setEnabled(false);

    barra.AplicaPermissoes(pmAcessar);
    EXPECT_TRUE(barra.Bloqueado(a));
    EXPECT_TRUE(barra.Bloqueado(b));
    // This button was given no bits with SetPermissao, so the lock leaves it alone whatever the
    // rights are.
    EXPECT_TRUE(livre->isEnabled());
    barra.AplicaPermissoes(pmAlterar);
    EXPECT_TRUE(a->isEnabled()) << "one of its bits is enough";
    EXPECT_FALSE(b->isEnabled()) << "disabled before the lock, disabled after";
    barra.AplicaPermissoes(pmNenhuma);
    // The request is remembered and not lost. The button stays disabled for now and takes the
    // wanted state when pmTodas unlocks it below.
    b->setEnabled(true);
    EXPECT_FALSE(b->isEnabled());
    barra.AplicaPermissoes(pmTodas);
    EXPECT_TRUE(b->isEnabled()) << "enabled while locked: enabled once unlocked";
}

// A lookup chooses; a field container answers to its privilege name.
TEST_P(PermissoesTelas, ALookupChoosesWithoutTheChangeRightAndAContainerFollowsItsPrivilege)
{
    bancos();
    TControleUsuario::SetPermissoesUsuario(conn(), 2, kConsulta, pmAcessar);
    ScreenDriver d;
    QLineEdit edit;
    edit.setObjectName(QStringLiteral("edBanco"));
    // Passing an edit opens the query as a lookup for it. The QPointer turns null by itself once
    // the form is deleted.
    QPointer<TfrSimples_QZM> lookup = TPackagesUtil::CarregaForm(&edit, kConsulta);
    ASSERT_TRUE(lookup);
    auto *consulta = static_cast<TfrPermConsulta *>(lookup.data());
    // In a lookup the edit button picks a row instead of changing one, so the change right does
    // not apply. With the same rights, the query opened on its own has this button locked.
    EXPECT_EQ(consulta->spEditar->text(), QStringLiteral("Escolher"));
    EXPECT_TRUE(consulta->spEditar->isEnabled());
    consulta->grGrid->setFocus();
    consulta->spEditar->click();
    // The first row of the query is current, and its code is 1.
    EXPECT_EQ(edit.text(), QStringLiteral("1"));
    delete lookup.data();

    // The register screen's container takes the rights of "frBancosRestritos",
    // kept under its class name; the screen's own name has no restriction.
    TControleUsuario::SetPermissoesUsuario(conn(), 2, QStringLiteral("TfrBancosRestritos"), pmAcessar | pmAlterar);
    // Built by hand and not by the launcher, because the privilege name has to be set before
    // SetDAOFactory reads it. SetNomeClasse then supplies the class name.
    auto *tela = new TfrPermCadastro(nullptr);
    tela->privilegio = QStringLiteral("frBancosRestritos");
    tela->SetNomeClasse(kCadastro);
    d.exibe(tela);
    // The form name "frBancosRestritos" gains a T to become the class name under which rights are
    // stored.
    EXPECT_EQ(tela->NomePermissao(), QStringLiteral("TfrBancosRestritos"));
    EXPECT_FALSE(tela->spNovoCodigo->isEnabled());
    EXPECT_FALSE(tela->spExcluir->isEnabled());
    // Code 901 is new, so saving needs the insert right, which the privilege name lacks. MARIA has
    // no row for TfrPermCadastro itself, so the refusal shows which name was used.
    d.fill(QStringLiteral("edCODBAN"), QStringLiteral("901"));
    d.fill(QStringLiteral("edNOMBAN"), QStringLiteral("Banco Restrito"));
    EXPECT_EQ(d.takeMessages(), QStringList{sem("incluir registros nesta tela.")});
    EXPECT_EQ(banco(901), QString());
}

// Without a login nobody is restricted (tasks and tools run so); a login
// puts the logged user's rights in force.
TEST_P(PermissoesTelas, ALoginPutsTheRightsInForce)
{
    // Switches off what SetUp switched on, so that only the login further down can put it in force
    // again.
    TControleUsuario::SetAplicaPermissoes(false);
    const int joana = TUsuarioMGR::CriaUsuario(QStringLiteral("JOANA"), QStringLiteral("segredo1"), false);
    TControleUsuario::SetPermissoesUsuario(conn(), joana, kProcesso, pmNenhuma);
    logar(joana);
    ScreenDriver d;
    // JOANA's row closes this screen, yet it opens: logar only sets the current user and does not
    // count as a login.
    EXPECT_NE(abre<TfrPermProcesso>(d, kProcesso), nullptr);

    QTemporaryDir pasta;
    QFile senha(pasta.filePath(QStringLiteral("senha")));
    ASSERT_TRUE(senha.open(QIODevice::WriteOnly));
    // The file ends in a line break that is not part of the password JOANA was created with, so
    // the login must not count it. Closing the file writes it out before it is read.
    senha.write("segredo1\n");
    senha.close();
    QString erro;
    ASSERT_TRUE(EfetuaLoginDeArquivo(QStringLiteral("JOANA"), senha.fileName(), &erro)) << erro.toStdString();
    EXPECT_TRUE(TControleUsuario::AplicaPermissoes());
    // Throws away whatever was said so far, so the last check sees the refusal alone.
    d.takeMessages();
    EXPECT_EQ(abre<TfrPermProcesso>(d, kProcesso), nullptr);
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("JOANA, você não tem permissão para acessar esta tela.")});
}

ZORV_ON_EACH_BACKEND(PermissoesTelas);

} // namespace

#include "test_permissoes_telas.moc"
