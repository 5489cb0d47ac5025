// The screen driver of the widget tests, on a small screen of two edits and
// a button: what it types arrives as keys, leaving moves the focus as the
// keyboard does, queued work has run when a call returns, and a screen it
// cannot drive (or an unanswered question) fails the test.

#include "tests/support/ScreenDriver.h"

#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TfrSimples_QZM.h"

#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace zorv;

namespace {

// Two edits and a button. Leaving edB queues a confirmation, as editing
// screens confirm their last edit from the event loop; Enter moves on and
// Escape closes, as the framework's screens do.
class TfrTesteDriver : public TfrSimples_QZM {
    Q_OBJECT
public:
    explicit TfrTesteDriver(QWidget *parent = nullptr) : TfrSimples_QZM(parent) {}

    // The controls are null until FormCreate() has run, so a test may use them only after the
    // driver has opened the screen.
    QLineEdit *edA = nullptr;
    QLineEdit *edB = nullptr;
    QLineEdit *edBloqueado = nullptr;
    QPushButton *spOK = nullptr;
    QPushButton *spExcluir = nullptr;
    // One "edA/edB" entry for each confirmation answered Yes, such as "1101/Caixa".
    QStringList gravados;
    // Key presses that got as far as the form. Text the edits consume does not show up: after
    // typing "2.01" and pressing F2 and Ctrl+F11, only the last two are listed.
    QStringList teclas;
    int editadoA = 0;
    bool recusaFechar = false;

protected:
    // The object names given here are what the driver looks controls up by. The order of creation
    // is also the focus order, so Tab from edA goes to edB, and the tests of leaving depend on it.
    void FormCreate() override
    {
        auto *layout = new QVBoxLayout(this);
        edA = new QLineEdit(this);
        edA->setObjectName(QStringLiteral("edA"));
        edB = new QLineEdit(this);
        edB->setObjectName(QStringLiteral("edB"));
        edBloqueado = new QLineEdit(this);
        edBloqueado->setObjectName(QStringLiteral("edBloqueado"));
        edBloqueado->setReadOnly(true);
        spOK = new QPushButton(QStringLiteral("OK"), this);
        spOK->setObjectName(QStringLiteral("spOK"));
        spExcluir = new QPushButton(QStringLiteral("Excluir"), this);
        spExcluir->setObjectName(QStringLiteral("spExcluir"));
        spExcluir->setEnabled(false);
        // The casts give the braced list a single element type; with a mix of edits and buttons
        // the loop would not compile.
        for (QWidget *w : {static_cast<QWidget *>(edA), static_cast<QWidget *>(edB),
                           static_cast<QWidget *>(edBloqueado), static_cast<QWidget *>(spOK),
                           static_cast<QWidget *>(spExcluir)})
            layout->addWidget(w);
        // textEdited is emitted for changes made by the user and not for setText(), so the counter
        // tells typed keys from values set by code.
        connect(edA, &QLineEdit::textEdited, this, [this] { ++editadoA; });
        // Runs when edB loses the focus or Enter is pressed in it. An empty edB queues no
        // question, which lets the focus tests leave it without programming an answer.
        connect(edB, &QLineEdit::editingFinished, this, [this] {
            if (edB->text().isEmpty())
                return;
            // A zero timer puts the question off until control is back in the event loop, so a
            // driver that did not process events after leaving would return too early. With this
            // as context, the call is dropped if the screen is destroyed first.
            QTimer::singleShot(0, this, [this] {
                // Both texts are read when the question runs, not when it was queued. The ~
                // markers do not appear in the message the driver records.
                if (DlgConfSimNao(QStringLiteral("Confirma a gravação de ~%1~?").arg(edB->text())) == mrYes)
                    gravados << edA->text() + QLatin1Char('/') + edB->text();
            });
        });
        connect(spOK, &QPushButton::clicked, this,
                [this] { DlgInfOk(QStringLiteral("Conta ~%1~ gravada.").arg(edA->text())); });
    }
    // edA must already exist, so FormCreate() has to come first. The value goes in by setText()
    // and leaves editadoA at 0.
    void SetListaObj(const TListaObj &lista) override
    {
        TfrSimples_QZM::SetListaObj(lista);
        if (lista.Count() > 0)
            edA->setText(QString::number(lista.Integer(0)));
    }
    // With recusaFechar set, close() is turned down and the screen stays open, which is how
    // closeScreen() comes to return false.
    void FormCloseQuery(bool &canClose) override { canClose = !recusaFechar; }
    void FormKeyDown(QKeyEvent *e) override
    {
        const int k = e->key();
        // Without this return, Ctrl+F11 could add an entry for Ctrl itself before the one for the
        // combination.
        if (k == Qt::Key_Control || k == Qt::Key_Shift || k == Qt::Key_Alt || k == Qt::Key_Meta)
            return; // a modifier pressed on its own
        teclas << QKeySequence(e->keyCombination()).toString();
        if (k == Qt::Key_Return || k == Qt::Key_Enter)
            focusNextChild();
        else if (k == Qt::Key_F3)
            TPackagesUtil::CarregaForm(this, QStringLiteral("TfrTesteConsulta"));
        else if (k == Qt::Key_Escape)
            close();
    }
};

// A look-up the first screen opens with F3.
class TfrTesteConsulta : public TfrSimples_QZM {
    Q_OBJECT
public:
    explicit TfrTesteConsulta(QWidget *parent = nullptr) : TfrSimples_QZM(parent)
    {
        // The object name differs from the class name on purpose of the search: switchTo() can be
        // tried with "frConsulta" and with "TfrTesteConsulta" and must reach the same window.
        setObjectName(QStringLiteral("frConsulta"));
        auto *layout = new QVBoxLayout(this);
        auto *edBusca = new QLineEdit(this);
        edBusca->setObjectName(QStringLiteral("edBusca"));
        layout->addWidget(edBusca);
    }
};

class ScreenDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both screens are registered by name because the driver and CarregaForm() create them
        // from a string. TearDown() removes them under the same scope name.
        ClassRegistry::Scope scope(QStringLiteral("testes"));
        RegisterClass<TfrTesteDriver>(QStringLiteral("TfrTesteDriver"));
        RegisterClass<TfrTesteConsulta>(QStringLiteral("TfrTesteConsulta"));
    }
    void TearDown() override
    {
        ClassRegistry::Scope scope(QStringLiteral("testes"));
        UnRegisterClass(QStringLiteral("TfrTesteDriver"));
        UnRegisterClass(QStringLiteral("TfrTesteConsulta"));
    }
};

// A service that only tells whether it is the one in use.
class Sentinela : public DialogService {
public:
    int message(const QString &, TMsgDlgTipo, TMsgDlgBotoes) override { return mrOk; }
};

TEST_F(ScreenDriverTest, OpensByClassNameWithParametersAndFindsControls)
{
    ScreenDriver d;
    TListaObj params;
    params.AddInteger(1101);
    // The parameter travels from the list through SetListaObj() into edA, where 1101 is read back
    // as text.
    auto *s = d.open<TfrTesteDriver>(QStringLiteral("TfrTesteDriver"), params);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(d.screen(), s);
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(d.find<QLineEdit>(QStringLiteral("edA"))->text(), QStringLiteral("1101"));
    EXPECT_EQ(d.find(QStringLiteral("spOK")), s->spOK);
    EXPECT_TRUE(d.has(QStringLiteral("edB")));
    EXPECT_FALSE(d.has(QStringLiteral("edZ")));

    // Caught by hand and not with EXPECT_THROW, because the message must also name the control
    // that was not found.
    try {
        d.find(QStringLiteral("edZ"));
        ADD_FAILURE() << "a missing control must stop the test";
    } catch (const ScreenDriverError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("\"edZ\""))) << e.what();
    }
    // The control exists but has another type, and that too must raise instead of returning null.
    EXPECT_THROW(d.find<QPushButton>(QStringLiteral("edA")), ScreenDriverError) << "an edit is not a button";

    try {
        d.open(QStringLiteral("TfrNaoRegistrada"));
        ADD_FAILURE() << "an unknown class must stop the test";
    } catch (const ScreenDriverError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("não está disponível"))) << e.what();
    }
    d.takeMessages(); // the launcher's warning about the unknown class
}

TEST_F(ScreenDriverTest, TypingIsKeysThatReplaceWhatWasThere)
{
    ScreenDriver d;
    auto *s = d.open<TfrTesteDriver>(QStringLiteral("TfrTesteDriver"));
    // Set by code, so editadoA is still 0 and the counts below come from the driver's typing
    // alone.
    s->edA->setText(QStringLiteral("999"));

    d.type(QStringLiteral("edA"), QStringLiteral("12"));
    EXPECT_EQ(s->edA->text(), QStringLiteral("12"));
    // The first key replaces the whole "999" with "1" and the second makes it "12": two edits.
    // Clearing the field first as a separate step would have made three.
    EXPECT_EQ(s->editadoA, 2) << "one edit per key, as a person types";
    EXPECT_EQ(d.focused(), s->edA);
    EXPECT_EQ(d.focusedName(), QStringLiteral("edA"));

    d.type(QStringLiteral("edA"), QString());
    EXPECT_EQ(s->edA->text(), QString());
    // Typing an empty text empties the field in a single edit, so the count goes from 2 to 3.
    EXPECT_EQ(s->editadoA, 3);

    // What a person cannot type into stops the test.
    EXPECT_THROW(d.type(QStringLiteral("edBloqueado"), QStringLiteral("1")), ScreenDriverError);
    s->edB->setEnabled(false);
    EXPECT_THROW(d.type(QStringLiteral("edB"), QStringLiteral("1")), ScreenDriverError);
    s->edB->setVisible(false);
    EXPECT_THROW(d.type(QStringLiteral("edB"), QStringLiteral("1")), ScreenDriverError);
}

TEST_F(ScreenDriverTest, LeavingMovesTheFocusAsTheKeyboardDoes)
{
    // Each row pairs a starting control with a driver method, held as a member pointer, and the
    // control that must have the focus afterwards.
    struct Case {
        const char *from;
        void (ScreenDriver::*leave)();
        const char *to;
    } cases[] = {
        {"edA", &ScreenDriver::tab, "edB"},
        {"edB", &ScreenDriver::shiftTab, "edA"},
        {"edA", &ScreenDriver::enter, "edB"},
    };
    for (const Case &c : cases) {
        // A new driver and screen for each row, so focus and recorded entries do not carry over.
        // The driver's destructor ends the old screen before the next row starts.
        ScreenDriver d;
        auto *s = d.open<TfrTesteDriver>(QStringLiteral("TfrTesteDriver"));
        d.focus(QString::fromLatin1(c.from));
        (d.*c.leave)();
        EXPECT_EQ(d.focusedName(), QString::fromLatin1(c.to)) << c.from << " -> " << c.to;
        EXPECT_EQ(s->gravados, QStringList()) << "edB was left empty: nothing to confirm";
    }
}

TEST_F(ScreenDriverTest, QueuedConfirmationHasRunWhenLeavingReturns)
{
    ScreenDriver d;
    auto *s = d.open<TfrTesteDriver>(QStringLiteral("TfrTesteDriver"));
    d.fill(QStringLiteral("edA"), QStringLiteral("1101"));
    // The answer must be programmed before edB is filled, because fill() also leaves the field and
    // the question has been asked by the time it returns.
    d.answer(mrYes);
    d.fill(QStringLiteral("edB"), QStringLiteral("Caixa"));
    // Compared with no wait in between: the zero timer has to have fired inside fill().
    EXPECT_EQ(s->gravados, QStringList{QStringLiteral("1101/Caixa")});
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Confirma a gravação de Caixa?")}) << "markers read as shown";

    d.answer(mrNo);
    // type() stays in the field, unlike fill(), so the question comes only with the shiftTab()
    // below.
    d.type(QStringLiteral("edB"), QStringLiteral("Bancos"));
    d.shiftTab();
    EXPECT_EQ(s->gravados, QStringList{QStringLiteral("1101/Caixa")}) << "answered No";
    EXPECT_EQ(d.lastMessage(), QStringLiteral("Confirma a gravação de Bancos?"));
    // takeMessages() above already handed out the first question, yet messages() still counts it:
    // it keeps everything shown, while takeMessages() returns what was not taken before.
    EXPECT_EQ(d.messages().size(), 2);
}

TEST_F(ScreenDriverTest, ClicksAndKeysReachTheScreen)
{
    ScreenDriver d;
    auto *s = d.open<TfrTesteDriver>(QStringLiteral("TfrTesteDriver"));
    d.type(QStringLiteral("edA"), QStringLiteral("2.01"));
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Conta 2.01 gravada.")});
    EXPECT_EQ(d.focused(), s->spOK) << "a click takes the focus as the mouse does";

    EXPECT_THROW(d.click(QStringLiteral("spExcluir")), ScreenDriverError) << "disabled";
    EXPECT_THROW(d.click(QStringLiteral("edA")), ScreenDriverError) << "not a button";

    d.focus(QStringLiteral("edA"));
    // F2 and Ctrl+F11 have no action on this screen; they are only recorded, which shows that the
    // key and its modifier both arrive.
    d.key(Qt::Key_F2);
    d.key(Qt::Key_F11, Qt::ControlModifier);
    EXPECT_EQ(s->teclas, (QStringList{QStringLiteral("F2"), QStringLiteral("Ctrl+F11")}));

    // A QPointer turns null when its object is destroyed, so it can tell a freed screen from one
    // that is merely hidden.
    QPointer<TfrSimples_QZM> guard(s);
    s->recusaFechar = true;
    // A refused close is reported by the return value and leaves the screen alive, so the same
    // screen can be closed afterwards.
    EXPECT_FALSE(d.closeScreen());
    EXPECT_TRUE(guard);
    s->recusaFechar = false;
    d.escape();
    EXPECT_FALSE(guard) << "Escape closed the screen and it was freed";
    // With its screen gone the driver has none to search, so the find() below raises even for a
    // name that used to exist.
    EXPECT_EQ(d.screen(), nullptr);
    EXPECT_THROW(d.find(QStringLiteral("edA")), ScreenDriverError);
}

TEST_F(ScreenDriverTest, FollowsALookUpTheScreenOpened)
{
    // Declared outside the block so that it can be checked after the driver has been destroyed.
    QPointer<QWidget> consulta;
    {
        ScreenDriver d;
        auto *s = d.open<TfrTesteDriver>(QStringLiteral("TfrTesteDriver"));
        EXPECT_THROW(d.switchTo(QStringLiteral("frConsulta")), ScreenDriverError) << "not open yet";
        d.focus(QStringLiteral("edA"));
        d.key(Qt::Key_F3);
        // Opening the look-up does not by itself say which screen the test means; from here on
        // names such as "edBusca" are searched in the one returned.
        consulta = d.switchTo(QStringLiteral("frConsulta"));
        ASSERT_TRUE(consulta);
        EXPECT_EQ(d.screen(), consulta.data());
        d.type(QStringLiteral("edBusca"), QStringLiteral("caixa"));
        EXPECT_EQ(d.find<QLineEdit>(QStringLiteral("edBusca"))->text(), QStringLiteral("caixa"));
        EXPECT_EQ(d.switchTo(QStringLiteral("TfrTesteDriver")), s) << "by class name";
        EXPECT_EQ(d.screen(), s);
        EXPECT_THROW(d.switchTo(QStringLiteral("TfrNenhuma")), ScreenDriverError);
    }
    EXPECT_FALSE(consulta) << "freed with the driver";
}

// The look-up is a window owned by the screen: a top-level widget and one
// of the screen's children at once. It is one open screen, found by class
// and by name even when the focus is back in its owner.
TEST_F(ScreenDriverTest, AWindowOwnedByTheScreenIsOneScreen)
{
    ScreenDriver d;
    auto *s = d.open<TfrTesteDriver>(QStringLiteral("TfrTesteDriver"));
    d.focus(QStringLiteral("edA"));
    d.key(Qt::Key_F3);
    QWidget *consulta = d.switchTo(QStringLiteral("frConsulta"));
    ASSERT_TRUE(consulta);
    // These two conditions are the case under test: a search that goes through both top-level
    // widgets and children would meet the same window twice and must not take it for two screens.
    ASSERT_TRUE(consulta->isWindow());
    ASSERT_EQ(consulta->parentWidget(), s);
    d.switchTo(QStringLiteral("TfrTesteDriver"));
    // The focus goes back to the owner, so the look-up cannot be found merely for being the active
    // window.
    d.focus(QStringLiteral("edA"));
    EXPECT_EQ(d.switchTo(QStringLiteral("TfrTesteConsulta")), consulta);
    EXPECT_EQ(d.switchTo(QStringLiteral("frConsulta")), consulta);
}

TEST_F(ScreenDriverTest, ScreensTheTestCreatedAreShownAndFreedAtTheEnd)
{
    QPointer<TfrTesteDriver> exibida;
    QPointer<QLineEdit> avulsa;
    {
        ScreenDriver d;
        TListaObj params;
        params.AddInteger(5);
        // The driver takes over the object made with new, and the test does not delete it.
        exibida = d.exibe(new TfrTesteDriver, params);
        EXPECT_EQ(exibida->edA->text(), QStringLiteral("5")) << "FormCreate and SetListaObj ran";

        // A plain widget that is not a framework screen can be adopted as well, and it becomes the
        // current screen in place of the one shown before.
        avulsa = d.adopt(new QLineEdit);
        avulsa->setObjectName(QStringLiteral("edAvulsa"));
        EXPECT_EQ(d.screen(), avulsa.data());
        // The adopted edit is itself the screen, so the search by name has to include the root and
        // not only its children. The name was set after adopt(), so it is read at the time of the
        // search.
        d.type(QStringLiteral("edAvulsa"), QStringLiteral("abc"));
        EXPECT_EQ(avulsa->text(), QStringLiteral("abc"));
    }
    EXPECT_FALSE(exibida);
    EXPECT_FALSE(avulsa);
}

TEST_F(ScreenDriverTest, InstallsScriptedDialogsAndFailsOnWhatWasNotAnswered)
{
    auto sentinela = std::make_unique<Sentinela>();
    // Kept as a raw pointer because the service takes ownership next; it serves to compare
    // addresses.
    Sentinela *s = sentinela.get();
    // The service that was in use is held here until the end of the test, when it is put back.
    std::unique_ptr<DialogService> anterior = setDialogService(std::move(sentinela));
    {
        ScreenDriver d;
        EXPECT_EQ(&dialogService(), &d.dialogs());
        DlgWarOk(QStringLiteral("Um"));
        EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Um")});
        DlgWarOk(QStringLiteral("Dois"));
        DlgWarOk(QStringLiteral("Três"));
        EXPECT_EQ(d.takeMessages(), (QStringList{QStringLiteral("Dois"), QStringLiteral("Três")}));
        // Messages are handed out once: after "Dois" and "Três" were taken, the list is empty.
        EXPECT_EQ(d.takeMessages(), QStringList());
    }
    EXPECT_EQ(&dialogService(), s) << "the previous service is back";

    // The driver lives inside the braces so that its destructor also runs within the macro, which
    // expects exactly one non-fatal failure containing the given text.
    EXPECT_NONFATAL_FAILURE(
        {
            ScreenDriver d;
            DlgConfSimNao(QStringLiteral("Deseja excluir?"));
        },
        "Pergunta sem resposta programada: \"Deseja excluir?\"");
    // No question is ever asked here, so the leftover answer can only be noticed when the driver
    // ends; the 1 in the text is the number left over.
    EXPECT_NONFATAL_FAILURE(
        {
            ScreenDriver d;
            d.answer(mrYes);
        },
        "1 resposta(s) programada(s) não foram usadas");
    // The question offers Yes and No, so a programmed Cancel is an answer the user could not have
    // given.
    EXPECT_NONFATAL_FAILURE(
        {
            ScreenDriver d;
            d.answer(mrCancel);
            DlgConfSimNao(QStringLiteral("Gravar?"));
        },
        "não é um dos botões");
    // Checked before the line below, which takes the sentinel out of use and destroys it, leaving
    // s dangling.
    EXPECT_EQ(&dialogService(), s);
    setDialogService(std::move(anterior));
}

TEST_F(ScreenDriverTest, ScreenshotOnlyWhenAFolderIsNamed)
{
    // qgetenv() returns a null array for an unset variable and an empty one for a variable set to
    // nothing; isNull() below keeps the two apart when restoring.
    const QByteArray saved = qgetenv("ZORV_SCREENSHOTS");
    QTemporaryDir dir;
    // Only a path so far. The folder does not exist, so the first call must not create it and the
    // second one must.
    const QString folder = dir.filePath(QStringLiteral("imagens"));
    ScreenDriver d;
    auto *s = d.open<TfrTesteDriver>(QStringLiteral("TfrTesteDriver"));

    qunsetenv("ZORV_SCREENSHOTS");
    EXPECT_EQ(d.screenshot(QStringLiteral("sem-pasta")), QString());
    EXPECT_FALSE(QDir(folder).exists());

    qputenv("ZORV_SCREENSHOTS", folder.toUtf8());
    const QString path = d.screenshot(QStringLiteral("cadastro de conta"));
    // The static form takes any widget and needs no driver instance; here it saves a single edit.
    const QString edit = ScreenDriver::saveScreenshot(s->edA, QStringLiteral("edA"));
    // The environment is restored before the checks, since a failing ASSERT leaves the function
    // and would pass the changed variable on to later tests.
    if (saved.isNull())
        qunsetenv("ZORV_SCREENSHOTS");
    else
        qputenv("ZORV_SCREENSHOTS", saved);

    // Spaces in the given name become underscores in the file name.
    EXPECT_EQ(path, QDir(folder).filePath(QStringLiteral("cadastro_de_conta.png")));
    QImage image(path);
    ASSERT_FALSE(image.isNull()) << path.toStdString();
    // The image is measured in device pixels: a window of 400 by 300 at a ratio of 2 must give 800
    // by 600.
    EXPECT_EQ(image.size(), s->window()->size() * s->window()->devicePixelRatioF());
    EXPECT_FALSE(QImage(edit).isNull());
}

} // namespace

#include "ScreenDriverTest.moc"
