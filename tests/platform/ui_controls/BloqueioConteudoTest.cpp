// The content lock of a screen with a sub-screen open: the screen's own
// controls go off, the window it owns stays usable, and only what the lock
// switched off comes back on.

#include "platform/ui/BloqueioConteudo.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace zorv;

namespace {

struct BloqueioConteudoTela {
    std::unique_ptr<QWidget> tela = std::make_unique<QWidget>();
    QLineEdit *ligado = new QLineEdit(tela.get());
    QPushButton *desligado = new QPushButton(tela.get());
    QWidget *painel = new QWidget(tela.get());
    QLineEdit *noPainel = new QLineEdit(painel);
    QWidget *subTela = new QWidget(tela.get(), Qt::Window);
    QLineEdit *naSubTela = new QLineEdit(subTela);

    BloqueioConteudoTela()
    {
        desligado->setEnabled(false);
        tela->show();
        subTela->show();
    }
};

TEST(BloqueioConteudoTest, OwnedWindowStaysEnabledAndOnlyWhatWasOnComesBack)
{
    BloqueioConteudoTela t;
    TBloqueioConteudo b;
    b.Bloqueia(t.tela.get());
    EXPECT_TRUE(b.Bloqueado());
    EXPECT_TRUE(t.tela->isEnabled());
    EXPECT_FALSE(t.ligado->isEnabled());
    EXPECT_FALSE(t.noPainel->isEnabled()) << "inside a disabled panel";
    EXPECT_TRUE(t.subTela->isEnabled());
    EXPECT_TRUE(t.naSubTela->isEnabled()) << "the sub-screen can be typed into";

    // A second sub-screen while the first is open changes nothing; one
    // release brings everything back.
    b.Bloqueia(t.tela.get());
    b.Libera();
    EXPECT_FALSE(b.Bloqueado());
    EXPECT_TRUE(t.ligado->isEnabled());
    EXPECT_TRUE(t.noPainel->isEnabled());
    EXPECT_FALSE(t.desligado->isEnabled()) << "off before the lock, off after it";
}

TEST(BloqueioConteudoTest, ControlDeletedWhileLockedIsSkipped)
{
    BloqueioConteudoTela t;
    TBloqueioConteudo b;
    b.Bloqueia(t.tela.get());
    delete t.ligado;
    b.Libera();
    EXPECT_TRUE(t.painel->isEnabled());
    b.Libera(); // nothing left to release
    EXPECT_TRUE(t.painel->isEnabled());
}

} // namespace
