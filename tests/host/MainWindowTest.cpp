// The host's main window in this process: the company chooser, the status
// bar and the screens it opens inside itself. The host has no library of its
// own, so its window unit is compiled into this test.

#include "host/MainWindow.cpp"
#include "host/moc_MainWindow.cpp"

#include "platform/db/Sql.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/ModuleLoader.h"
#include "platform/rtl/PackageUnits.h"
#include "platform/ui/TControleUsuario.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TfrConsulta_Padrao_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace zorv;

namespace {

// The smallest screen the window can open: an object name to find it by and no window title. The
// registry goes by the name given at registration, so the tests register this one class under
// several names.
class TfrTelaDoMenu : public TfrSimples_QZM {
public:
    explicit TfrTelaDoMenu(QWidget *parent = nullptr) : TfrSimples_QZM(parent)
    {
        setObjectName(QStringLiteral("frTelaDoMenu"));
    }
};

// Two companies in a database of the test's own, with the process-wide default connection and host
// globals pointed at it. Both are shared by the whole process, so they are saved first and put
// back afterwards.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Sql::exec(db.connection(), QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP) VALUES (?, ?)"),
                  {1, QStringLiteral("Comércio Silva Ltda")});
        Sql::exec(db.connection(), QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP) VALUES (?, ?)"),
                  {2, QStringLiteral("Indústria Souza S.A.")});
        previousConnection = Connection::defaultConnection();
        // The window is built without being handed a connection, so the default one must be in
        // place before any test creates it.
        Connection::setDefaultConnection(&db.connection());
        savedGlobals = hostGlobals();
        hostGlobals().WP_CODIGOUSUARIO = 3;
        hostGlobals().WP_NOMEUSUARIO = QStringLiteral("MARIA");
        // Zero means no company chosen yet, which makes the window fall back to the first by code.
        hostGlobals().WP_EMPRESA = 0;
        hostGlobals().WP_NOMEEMPRESA.clear();
        hostGlobals().databaseUrl = QStringLiteral("teste.db");
    }
    void TearDown() override
    {
        // TearDown runs before the fixture's members are destroyed, so the default connection
        // stops pointing into db while db still exists.
        hostGlobals() = savedGlobals;
        Connection::setDefaultConnection(previousConnection);
    }

    TestDatabase db;
    Connection *previousConnection = nullptr;
    HostGlobals savedGlobals;
};

// Follows the current company through the places that must agree: the globals, the status text and
// the signal, whether it changes by key press or by call.
TEST_F(MainWindowTest, ShowsTheUserAndTheFirstCompanyAndChangesCompanyFromTheKeyboard)
{
    ScreenDriver d;
    auto *w = d.adopt(new MainWindow);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Zorvanta Contábil"));
    EXPECT_EQ(d.find<QLabel>(QStringLiteral("lbUsuario"))->text(), QStringLiteral("Usuário: MARIA"));
    EXPECT_EQ(hostGlobals().WP_EMPRESA, 1) << "none chosen before: the first by code";
    EXPECT_EQ(hostGlobals().WP_NOMEEMPRESA, QStringLiteral("Comércio Silva Ltda"));
    EXPECT_EQ(w->statusText(), QStringLiteral("Usuário: MARIA | Empresa: 1 - Comércio Silva Ltda | Banco: teste.db"));

    // Created after the window, so the choice of company 1 made during construction isn't counted.
    QSignalSpy changed(w, &MainWindow::empresaAlterada);
    d.focus(QStringLiteral("cbEmpresa"));
    // The chooser stands on company 1, so one step down reaches company 2 and emits a single
    // signal.
    d.key(Qt::Key_Down);
    EXPECT_EQ(hostGlobals().WP_EMPRESA, 2);
    EXPECT_EQ(hostGlobals().WP_NOMEEMPRESA, QStringLiteral("Indústria Souza S.A."));
    EXPECT_TRUE(w->statusText().contains(QStringLiteral("Empresa: 2 - Indústria Souza S.A."))) << w->statusText().toStdString();
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 2);

    // Returns false for a code that isn't registered and emits nothing: the signal count goes from
    // 1 to 2 only through the accepted change to company 1 below.
    EXPECT_FALSE(w->setCurrentCompany(99));
    EXPECT_EQ(hostGlobals().WP_EMPRESA, 2) << "an unknown company changes nothing";
    EXPECT_TRUE(w->setCurrentCompany(1));
    EXPECT_EQ(hostGlobals().WP_EMPRESA, 1);
    EXPECT_EQ(changed.size(), 2);
    EXPECT_EQ(d.messages(), QStringList());
}

TEST_F(MainWindowTest, StartsOnTheChosenCompanyAndFindsCompaniesRegisteredMeanwhile)
{
    // Must be set before the window is built, as construction reads it and fills in the matching
    // name.
    hostGlobals().WP_EMPRESA = 2;
    ScreenDriver d;
    auto *w = d.adopt(new MainWindow);
    EXPECT_EQ(hostGlobals().WP_EMPRESA, 2);
    EXPECT_EQ(hostGlobals().WP_NOMEEMPRESA, QStringLiteral("Indústria Souza S.A."));

    // Registered behind the window's back: the list still has two entries until the chooser is
    // opened.
    Sql::exec(db.connection(), QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP) VALUES (?, ?)"),
              {7, QStringLiteral("Serviços Lima ME")});
    auto *combo = d.find<QComboBox>(QStringLiteral("cbEmpresa"));
    EXPECT_EQ(combo->count(), 2);
    d.key(Qt::Key_E, Qt::ControlModifier); // Arquivo > Selecionar empresa
    EXPECT_EQ(combo->count(), 3) << "read again when the chooser opens";
    EXPECT_EQ(combo->currentText(), QStringLiteral("2 - Indústria Souza S.A.")) << "the current one stays";
    // The shortcut left the list open; it is closed before the company is changed by call.
    combo->hidePopup();
    EXPECT_TRUE(w->setCurrentCompany(7));
    EXPECT_EQ(hostGlobals().WP_NOMEEMPRESA, QStringLiteral("Serviços Lima ME"));
}

TEST_F(MainWindowTest, ScreensOpenInsideTheWindowAndTakeTheirFrameWhenTheyClose)
{
    {
        // The scope gives registrations made inside it their module and menu group. They have to
        // be done before the window is created, because the tests look for the menu items right
        // after construction.
        ClassRegistry::Scope scope(QStringLiteral("testes"), QStringLiteral("Testes"));
        RegisterClass<TfrTelaDoMenu>(QStringLiteral("TfrTelaDoMenu"));
    }
    // A QPointer turns null if the widget is destroyed, so the checks below can't touch a dead
    // screen.
    QPointer<TfrSimples_QZM> standalone;
    {
        ScreenDriver d;
        auto *w = d.adopt(new MainWindow);
        // A menu action's object name is "mi" followed by the registered name of the screen.
        QAction *item = w->findChild<QAction *>(QStringLiteral("miTfrTelaDoMenu"));
        ASSERT_NE(item, nullptr) << "a menu item per registered screen";
        item->trigger();
        ASSERT_EQ(w->mdiArea()->subWindowList().size(), 1);
        auto *screen = w->mdiArea()->subWindowList().at(0)->widget();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->objectName(), QStringLiteral("frTelaDoMenu"));

        screen->close();
        // Lets events queued by the close run, so the frame's removal is complete before the list
        // is checked.
        ScreenDriver::processEvents();
        EXPECT_TRUE(w->mdiArea()->subWindowList().isEmpty()) << "no empty frame left behind";
    }
    // Without the window, a screen opened by name shows on its own.
    standalone = TPackagesUtil::CarregaForm(nullptr, QStringLiteral("TfrTelaDoMenu"));
    ASSERT_TRUE(standalone);
    // A widget that is its own window has no parent window around it, unlike the same screen
    // opened through the menu above.
    EXPECT_EQ(standalone->window(), standalone.data());
    // With no window holding it, the test deletes the screen itself, and does so before its class
    // is unregistered.
    delete standalone.data();
    ClassRegistry::Scope scope(QStringLiteral("testes"));
    UnRegisterClass(QStringLiteral("TfrTelaDoMenu"));
}

// Once a user has logged in, a screen the user may not open is neither in
// the menus nor opened by name; a group left empty has no menu.
TEST_F(MainWindowTest, AScreenTheUserMayNotOpenIsNeitherOfferedNorOpened)
{
    // The switch is static and outlives this test, so its value is kept and restored in the last
    // line.
    const bool aplicava = TControleUsuario::AplicaPermissoes();
    TControleUsuario::SetAplicaPermissoes(true);
    // One administrator and one ordinary user, both active. User 3 is the MARIA of the fixture's
    // globals.
    for (auto [codigo, nome, admin] : {std::tuple{1, "ADMIN", "TRUE"}, std::tuple{3, "MARIA", "FALSE"}})
        Sql::exec(db.connection(),
                  QStringLiteral("INSERT INTO TUSUARIO (BDCODUSU, BDNOMUSU, BDADMINISTRADOR, BDINATIVO) VALUES (?, ?, ?, 'FALSE')"),
                  {codigo, QString::fromLatin1(nome), QString::fromLatin1(admin)});
    // Three names for one class, to be given different rights: everything except access, access
    // alone, and nothing.
    const QStringList telas{QStringLiteral("TfrTelaDoMenu"), QStringLiteral("TfrOutraTela"), QStringLiteral("TfrTelaFechada")};
    {
        ClassRegistry::Scope scope(QStringLiteral("testes"), QStringLiteral("Testes"));
        RegisterClass<TfrTelaDoMenu>(telas[0]);
        RegisterClass<TfrTelaDoMenu>(telas[1]);
    }
    {
        // The closed screen is alone in this group, so refusing it must make the whole menu
        // disappear.
        ClassRegistry::Scope scope(QStringLiteral("testes"), QStringLiteral("Restritas"));
        RegisterClass<TfrTelaDoMenu>(telas[2]);
    }
    // Both users get identical rights, which leaves the administrator flag as the only cause of a
    // difference between the two cases.
    for (int usuario : {1, 3}) {
        // Clearing just the access bit from the full set shows that the other rights don't open a
        // screen by themselves.
        TControleUsuario::SetPermissoesUsuario(db.connection(), usuario, telas[0], pmTodas & ~pmAcessar);
        TControleUsuario::SetPermissoesUsuario(db.connection(), usuario, telas[1], pmAcessar);
        TControleUsuario::SetPermissoesUsuario(db.connection(), usuario, telas[2], pmNenhuma);
    }
    struct Caso {
        const char *nome;
        int usuario;
        const char *nomeUsuario;
        // True when the first and third screens, which lack the access right, should open all the
        // same.
        bool abreRestritas;
    } casos[] = {{"restricted user", 3, "MARIA", false}, {"administrator, whatever is written", 1, "ADMIN", true}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The user is set before the window is created, because the menus are made for whoever is
        // logged in at that moment.
        hostGlobals().WP_CODIGOUSUARIO = c.usuario;
        hostGlobals().WP_NOMEUSUARIO = QString::fromLatin1(c.nomeUsuario);
        ScreenDriver d;
        auto *w = d.adopt(new MainWindow);
        EXPECT_EQ(w->findChild<QAction *>(QStringLiteral("miTfrTelaDoMenu")) != nullptr, c.abreRestritas);
        EXPECT_NE(w->findChild<QAction *>(QStringLiteral("miTfrOutraTela")), nullptr) << "open only: still offered";
        EXPECT_EQ(w->findChild<QAction *>(QStringLiteral("miTfrTelaFechada")) != nullptr, c.abreRestritas);
        QStringList menus;
        for (QAction *a : w->menuBar()->actions())
            menus << a->text();
        EXPECT_EQ(menus.contains(QStringLiteral("Restritas")), c.abreRestritas) << menus.join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(menus.contains(QStringLiteral("Testes")));

        // Opening by name bypasses the menu, so openScreen has to check the right itself and
        // report a refusal by returning false.
        for (const QString &tela : {telas[0], telas[2]})
            EXPECT_EQ(w->openScreen(tela), c.abreRestritas);
        EXPECT_TRUE(w->openScreen(telas[1]));
        // The administrator opens two restricted screens plus the permitted one, making 3; the
        // other user is left with the permitted one alone, making 1.
        EXPECT_EQ(w->mdiArea()->subWindowList().size(), c.abreRestritas ? 3 : 1);
        // Two refused screens give the same message twice; the permitted screen adds none.
        EXPECT_EQ(d.takeMessages(),
                  c.abreRestritas ? QStringList()
                                  : QStringList(2, QStringLiteral("MARIA, você não tem permissão para acessar esta tela.")));
    }
    // The registry is shared by the process, so names left in it would show up in the menus of
    // later tests.
    ClassRegistry::Scope scope(QStringLiteral("testes"));
    for (const QString &t : telas)
        UnRegisterClass(t);
    TControleUsuario::SetAplicaPermissoes(aplicava);
}

// The register and query screens of the test module, opened from the menu:
// the register screen refuses an empty name, saves a bank and loads it back by
// its key; the query lists the row and opens it for editing.
TEST_F(MainWindowTest, ARegisterAndAQueryScreenFromTheMenuSaveValidateAndList)
{
    // Loading and initializing come before the window so that the module's screens are registered
    // when the menus are built. Finalizing waits until the block with the driver has ended.
    ModuleLoader modulo;
    modulo.load(QDir(QStringLiteral(ZORV_BIN_DIR)).filePath(QStringLiteral("libzorv_test_module.so")));
    modulo.initialize();
    // A first bank, so that the refused save can be recognised by a count that stays at 1.
    Sql::exec(db.connection(), QStringLiteral("INSERT INTO TBANCOS (BDCODBAN, BDNOMBAN) VALUES (?, ?)"),
              {1, QStringLiteral("Banco do Brasil")});
    {
        ScreenDriver d;
        auto *w = d.adopt(new MainWindow);
        w->show();

        QAction *cadastro = w->findChild<QAction *>(QStringLiteral("miTfrTesteCadastroBancos"));
        ASSERT_NE(cadastro, nullptr);
        cadastro->trigger();
        // From here on the driver looks for controls by name in this screen, until the next
        // switch.
        ASSERT_NE(d.switchTo(QStringLiteral("frTesteCadastroBancos")), nullptr);
        d.fill(QStringLiteral("edCODBAN"), QStringLiteral("341"));
        d.click(QStringLiteral("spOK"));
        EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Informe o nome do banco.")});
        EXPECT_EQ(Sql::scalar(db.connection(), QStringLiteral("SELECT COUNT(*) FROM TBANCOS")).toInt(), 1);

        // Only the name is typed: the refused save left 341 in the key field, so the bank is
        // stored under that code.
        d.type(QStringLiteral("edNOMBAN"), QStringLiteral("Itaú Unibanco"));
        d.click(QStringLiteral("spOK"));
        EXPECT_TRUE(d.takeMessages().isEmpty());
        EXPECT_EQ(Sql::scalar(db.connection(), QStringLiteral("SELECT BDNOMBAN FROM TBANCOS WHERE BDCODBAN = ?"), {341})
                      .toString(),
                  QStringLiteral("Itaú Unibanco"));
        // The form cleared after saving; typing the key loads the record again.
        EXPECT_TRUE(d.find<QLineEdit>(QStringLiteral("edNOMBAN"))->text().isEmpty());
        // Filling the key is enough to bring the saved name back; no button is pressed.
        d.fill(QStringLiteral("edCODBAN"), QStringLiteral("341"));
        EXPECT_EQ(d.find<QLineEdit>(QStringLiteral("edNOMBAN"))->text(), QStringLiteral("Itaú Unibanco"));
        d.screenshot(QStringLiteral("cadastro_bancos"));

        QAction *consulta = w->findChild<QAction *>(QStringLiteral("miTfrTesteConsultaBancos"));
        ASSERT_NE(consulta, nullptr);
        consulta->trigger();
        ASSERT_NE(d.switchTo(QStringLiteral("frTesteConsultaBancos")), nullptr);
        auto *grid = d.find<TDBGrid_Padrao_QZM>(QStringLiteral("grGrid"));
        // The bank inserted by the test and the one saved through the screen. Indexes start at 0,
        // so 1 is the second row, bank 341.
        ASSERT_EQ(grid->model()->rowCount(), 2);
        EXPECT_EQ(grid->TextoCelula(1, 1), QStringLiteral("Itaú Unibanco"));
        d.screenshot(QStringLiteral("consulta_bancos"));

        // Editing the current row opens the register screen on that bank.
        grid->setFocus();
        grid->SetSelectedIndex(0);
        // Moves the current row on to bank 341, the one spEditar then has to open.
        d.key(Qt::Key_Down);
        d.click(QStringLiteral("spEditar"));
        // The first register screen and the query are still open, so the editing screen must be
        // the third window, at index 2. With any other number the pointer stays null and the
        // assertion stops the test.
        auto *edicao = w->mdiArea()->subWindowList().size() == 3 ? w->mdiArea()->subWindowList().at(2)->widget() : nullptr;
        ASSERT_NE(edicao, nullptr);
        // The search is confined to this widget, since the register screen opened first has a
        // field of the same name.
        EXPECT_EQ(ScreenDriver::findIn(edicao, QStringLiteral("edNOMBAN"))->property("text").toString(),
                  QStringLiteral("Itaú Unibanco"));
    }
    modulo.finalize();
}

// A screen whose title carries the markers ^ and ~ and a plain ampersand, to show how a title is
// turned into menu text.
class TfrTelaComTitulo : public TfrSimples_QZM {
public:
    explicit TfrTelaComTitulo(QWidget *parent = nullptr) : TfrSimples_QZM(parent)
    {
        setWindowTitle(QStringLiteral("Consulta de ^Bancos & ~Agências~"));
    }
};

// Registers without opening a scope of its own; it is called through the unit table when the
// package is initialized. Both names stand for the same titled class, so a difference in the menu
// comes from the table and not from the screen.
void uMenuTeste_Initialization()
{
    RegisterClass<TfrTelaComTitulo>(QStringLiteral("TfrMenuComCaption"));
    RegisterClass<TfrTelaComTitulo>(QStringLiteral("TfrSoPeloDono"));
}

// Withdraws the names in the reverse of the order in which they were registered.
void uMenuTeste_Finalization()
{
    UnRegisterClass(QStringLiteral("TfrSoPeloDono"));
    UnRegisterClass(QStringLiteral("TfrMenuComCaption"));
}

// Menu items read as captions: the one a module's unit table gives, else
// the screen's own title; a screen its module marks as opened only by
// another screen is not offered.
TEST_F(MainWindowTest, MenuItemsShowCaptionsAndLeaveOutScreensOnlyTheirOwnersOpen)
{
    // The first type has a caption in the table; the second is listed without one, which marks it
    // as opened only by its owner and keeps it out of the menu.
    PackageUnits units(QStringLiteral("testes_menu"),
                       {UnitEntry{"uMenuTeste", "Menu", &uMenuTeste_Initialization, &uMenuTeste_Finalization,
                                  {UnitType{"TfrMenuComCaption", "Cadastro de ^Bancos"}, UnitType{"TfrSoPeloDono"}}}});
    units.Initialize();
    {
        // These two names are in no unit table, so their text must come from the screen: its title
        // if it has one, otherwise the registered name.
        ClassRegistry::Scope scope(QStringLiteral("outro"), QStringLiteral("Menu"));
        RegisterClass<TfrTelaComTitulo>(QStringLiteral("TfrSemTabela"));
        RegisterClass<TfrTelaDoMenu>(QStringLiteral("TfrSemTitulo"));
    }
    {
        ScreenDriver d;
        auto *w = d.adopt(new MainWindow);
        // One case for each source of the text. "Consulta de ^Bancos & ~Agências~" loses its
        // markers and has the ampersand doubled, because a single one in a Qt action's text marks
        // a shortcut letter and wouldn't be shown.
        const struct {
            const char *item;
            const char *texto; // null: not in the menu
        } casos[] = {
            {"miTfrMenuComCaption", "Cadastro de Bancos"},
            {"miTfrSoPeloDono", nullptr},
            {"miTfrSemTabela", "Consulta de Bancos && Agências"},
            {"miTfrSemTitulo", "TfrSemTitulo"},
        };
        for (const auto &c : casos) {
            QAction *a = w->findChild<QAction *>(QString::fromLatin1(c.item));
            // An owner-only screen must have no action at all, so there is no text to compare.
            if (!c.texto) {
                EXPECT_EQ(a, nullptr) << c.item;
                continue;
            }
            ASSERT_NE(a, nullptr) << c.item;
            EXPECT_EQ(a->text(), QString::fromUtf8(c.texto)) << c.item;
        }
        // No value, as opposed to an empty caption, is how the function says that a screen isn't
        // to be offered.
        EXPECT_FALSE(MainWindow::captionDoMenu(QStringLiteral("TfrSoPeloDono")).has_value());
    }
    {
        // The names registered by hand are removed by hand; the package's Finalize below only
        // deals with those of its own unit.
        ClassRegistry::Scope scope(QStringLiteral("outro"));
        UnRegisterClass(QStringLiteral("TfrSemTabela"));
        UnRegisterClass(QStringLiteral("TfrSemTitulo"));
    }
    units.Finalize();
    // Confirms that Finalize really ran the unit's finalization function.
    EXPECT_FALSE(ClassRegistry::instance().isRegistered(QStringLiteral("TfrMenuComCaption")));
}

} // namespace
