/*
 * Drives the progress window through its status object and checks that window, counters and cancel
 * state agree. The first part shows a window with a bar and a Cancel button and lets scope exit
 * close it; the second repeats the idea with display switched off and no Cancel button.
 */
#include "platform/ui/TfrStatusProcesso.h"

#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

using namespace zorv;

TEST(TfrStatusProcesso, ShowsTextBarsAndCancelAndClosesInEveryCase)
{
    {
        auto status = TfrStatusProcesso::createStatusProcess(nullptr, TfrStatusProcesso::kBarraCancelar);
        status->setCaption(QStringLiteral("Exportando"));
        status->setPrimaryStatusLabel(QStringLiteral("Empresa ~7~"));
        status->setPrimaryMaxProgress(3);
        status->incPrimaryStatusProgress();
        EXPECT_EQ(status->primaryLabel(), QStringLiteral("Empresa 7"));
        EXPECT_EQ(status->primaryPosition(), 1);
        QWidget *window = nullptr;
        // The status object does not hand out its window here, so the test finds it by object name
        // and visibility.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frStatusProcesso") && w->isVisible())
                window = w;
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->findChild<QProgressBar *>()->value(), 1);
        EXPECT_FALSE(status->getCancel());
        // The click only raises a flag; the running work has to ask getCancel for it.
        window->findChild<QPushButton *>(QStringLiteral("spCancelar"))->click();
        EXPECT_TRUE(status->getCancel());
    } // leaving the scope closes the window, as a finally block would
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == QLatin1String("frStatusProcesso") && w->isVisible());

    // Without Cancel a request changes nothing; where nobody sees it, it still keeps what it was told.
    TfrStatusProcesso::SetVisivel(false);
    auto silent = TfrStatusProcesso::createStatusProcess(nullptr, TfrStatusProcesso::kTexto);
    silent->setPrimaryStatusLabel(QStringLiteral("Preparando os dados"));
    silent->requestCancel();
    EXPECT_FALSE(silent->getCancel());
    EXPECT_EQ(TfrStatusProcesso::ultimo()->history(), QStringList{QStringLiteral("Preparando os dados")});
    silent->Finalize();
    EXPECT_TRUE(silent->finalized());
    // The setting is static and would otherwise stay off for later tests in the same process.
    TfrStatusProcesso::SetVisivel(true);
}
