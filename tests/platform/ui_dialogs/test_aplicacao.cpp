// An error a screen lets escape, under the application object every test
// binary runs (tests/support/TestMain.cpp), as the product does.

#include "platform/ui/Dialogs.h"
#include "platform/ui/TAplicacao_QZM.h"
#include "platform/ui/TfrProcesso_Padrao_QZM.h"

#include "tests/support/ScreenDriver.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace zorv;

namespace {

const QString kFalha = QStringLiteral("Não foi possível gravar o lançamento: disco cheio.");

// An edit whose key handler fails on F9.
class EditQueFalha : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        if (e->key() == Qt::Key_F9)
            throw std::runtime_error("Tecla F9 sem função nesta tela.");
        QLineEdit::keyPressEvent(e);
    }
};

// A screen whose handlers throw and do not catch.
class TelaQueFalha : public QWidget {
public:
    TelaQueFalha()
    {
        setObjectName(QStringLiteral("TelaQueFalha"));
        auto *layout = new QVBoxLayout(this);
        auto botao = [&](const char *nome, auto acao) {
            auto *b = new QPushButton(QString::fromLatin1(nome), this);
            b->setObjectName(QString::fromLatin1(nome));
            layout->addWidget(b);
            QObject::connect(b, &QPushButton::clicked, this, acao);
        };
        botao("btGravar", [this] {
            ++cliques;
            throw std::runtime_error(kFalha.toStdString());
        });
        botao("btDesconhecido", [] { throw 42; });
        botao("btSemTexto", [] { throw std::runtime_error("  "); });
        botao("btAborta", [] { TfrProcesso_Padrao_QZM::AbortaProcesso(); });
        botao("btDepois", [] {
            QTimer::singleShot(0, [] { throw std::logic_error("Falha no processamento adiado."); });
        });
        edTexto = new EditQueFalha(this);
        edTexto->setObjectName(QStringLiteral("edTexto"));
        layout->addWidget(edTexto);
    }

    int cliques = 0;
    QLineEdit *edTexto = nullptr;
};

TEST(TAplicacao_QZM, TheTestsRunUnderTheProductsApplication)
{
    EXPECT_NE(qobject_cast<TAplicacao_QZM *>(QCoreApplication::instance()), nullptr);
}

TEST(TAplicacao_QZM, AnUncaughtErrorIsShownAndTheScreenGoesOn)
{
    ScreenDriver d;
    // Seven handlers below let their error escape (the process stopped on
    // purpose is not one); the driver fails the test on any other.
    d.expectEscapedErrors(7);
    const int antes = TAplicacao_QZM::ErrosEscapados();
    auto *tela = d.adopt(new TelaQueFalha);

    d.click(QStringLiteral("btGravar"));
    ASSERT_EQ(d.dialogs().shown().size(), 1u);
    EXPECT_EQ(d.dialogs().shown()[0].text, kFalha);
    EXPECT_EQ(d.dialogs().shown()[0].tipo, mtError);
    EXPECT_EQ(d.dialogs().shown()[0].botoes, mbOK);
    EXPECT_TRUE(tela->isVisible());
    EXPECT_EQ(tela->cliques, 1);

    // The same button works, and fails, the same way a second time.
    d.click(QStringLiteral("btGravar"));
    EXPECT_EQ(tela->cliques, 2);
    EXPECT_EQ(d.takeMessages(), (QStringList{kFalha, kFalha}));

    // A key handler that throws, and the edit still takes keys afterwards.
    d.type(QStringLiteral("edTexto"), QStringLiteral("abc"));
    d.key(Qt::Key_F9);
    d.type(QStringLiteral("edTexto"), QStringLiteral("xyz"));
    EXPECT_EQ(tela->edTexto->text(), QStringLiteral("xyz"));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Tecla F9 sem função nesta tela.")});

    // What comes from the event loop later (a zero timer) is caught too.
    d.click(QStringLiteral("btDepois"));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Falha no processamento adiado.")});

    // Something that is no exception class, or says nothing, gets a text of its own.
    d.click(QStringLiteral("btDesconhecido"));
    d.click(QStringLiteral("btSemTexto"));
    EXPECT_EQ(d.takeMessages(),
              (QStringList{TAplicacao_QZM::MensagemErroDesconhecido(), TAplicacao_QZM::MensagemErroDesconhecido()}));

    // A process stopped on purpose says nothing more.
    d.click(QStringLiteral("btAborta"));
    EXPECT_TRUE(d.takeMessages().isEmpty());

    d.click(QStringLiteral("btGravar"));
    EXPECT_EQ(tela->cliques, 3);
    EXPECT_EQ(d.takeMessages(), QStringList{kFalha});
    EXPECT_TRUE(tela->isVisible());
    EXPECT_EQ(TAplicacao_QZM::ErrosEscapados() - antes, 7);
}

TEST(TAplicacao_QZM, AnErrorInAnotherThreadsEventLoopIsShownByTheScreensThread)
{
    QThread worker;
    QObject inWorker;
    inWorker.moveToThread(&worker);
    worker.start();
    QThread *showingThread = nullptr;
    struct Watcher : ScriptedDialogs {
        QThread **seen;
        explicit Watcher(QThread **s) : seen(s) {}
        int message(const QString &text, TMsgDlgTipo tipo, TMsgDlgBotoes botoes) override
        {
            *seen = QThread::currentThread();
            return ScriptedDialogs::message(text, tipo, botoes);
        }
    };
    auto watcher = std::make_unique<Watcher>(&showingThread);
    Watcher *dialogs = watcher.get();
    std::unique_ptr<DialogService> previous = setDialogService(std::move(watcher));

    QMetaObject::invokeMethod(&inWorker, [] { throw std::runtime_error("Falha na leitura em segundo plano."); },
                              Qt::BlockingQueuedConnection);
    worker.quit();
    worker.wait();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Falha na leitura em segundo plano.")});
    EXPECT_EQ(showingThread, QCoreApplication::instance()->thread());
    setDialogService(std::move(previous));
}

// A click delivered through the application, as the mouse's would be.
void clicaPelaAplicacao(QPushButton *botao)
{
    const QPointF local = QPointF(botao->rect().center());
    const QPointF global = botao->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(botao, &press);
    QCoreApplication::sendEvent(botao, &release);
}

// A service that, while its box is up, lets another click through (as the
// event loop of a modal box would), and that click fails too.
class DialogosReentrantes : public ScriptedDialogs {
public:
    int message(const QString &text, TMsgDlgTipo tipo, TMsgDlgBotoes botoes) override
    {
        if (alvo && ++reentradas <= 3)
            clicaPelaAplicacao(alvo);
        return ScriptedDialogs::message(text, tipo, botoes);
    }
    QPushButton *alvo = nullptr;
    int reentradas = 0;
};

TEST(TAplicacao_QZM, AnErrorWhileAnErrorIsShownDoesNotStackAnotherBox)
{
    auto servico = std::make_unique<DialogosReentrantes>();
    DialogosReentrantes *dialogos = servico.get();
    std::unique_ptr<DialogService> anterior = setDialogService(std::move(servico));

    TelaQueFalha tela;
    tela.show();
    auto *botao = tela.findChild<QPushButton *>(QStringLiteral("btGravar"));
    dialogos->alvo = botao;
    clicaPelaAplicacao(botao);

    EXPECT_EQ(tela.cliques, 2) << "the click made while the box was up ran";
    EXPECT_EQ(dialogos->texts(), QStringList{kFalha}) << "and its failure was logged, not boxed";
    setDialogService(std::move(anterior));
}

} // namespace
