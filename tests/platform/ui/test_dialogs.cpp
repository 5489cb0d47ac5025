/*
 * Checks the message-box functions without opening a window. A scripted service takes the place of
 * the real one, hands out queued answers in order and records each box, so a test queues answers,
 * calls the functions and then reads what was shown and what failed. The last test covers the
 * service for background tasks, which collects information messages and throws for a warning or a
 * question.
 */
#include "platform/ui/Dialogs.h"

#include <gtest/gtest.h>

using namespace zorv;

namespace {

// Installs a scripted service for one test and puts the previous one back.
class Dialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto s = std::make_unique<ScriptedDialogs>();
        // The plain pointer is taken before ownership moves into setDialogService, and it is valid
        // only while that service stays installed.
        scripted = s.get();
        previous = setDialogService(std::move(s));
    }
    void TearDown() override { setDialogService(std::move(previous)); }

    ScriptedDialogs *scripted = nullptr;
    std::unique_ptr<DialogService> previous;
};

TEST_F(Dialogs, CodesOfKindsButtonsAndAnswers)
{
    scripted->answer(mrYes);
    scripted->answer(mrNo);
    scripted->answer(mrCancel);
    // The bare integers are the codes of the named constants: 3 and 4 are recorded as
    // mtConfirmation and mbYesNo below, and 6 is the queued mrYes.
    EXPECT_EQ(MessageDlgQZM(QStringLiteral("Deseja excluir?"), 3, 4, 0), 6);
    EXPECT_EQ(DlgConfSimNao(QStringLiteral("Confirma?")), 7);
    EXPECT_EQ(DlgConfSimNaoEsc(QStringLiteral("Atualizar a visualização da consulta?")), 2);
    DlgWarOk(QStringLiteral("Informe a empresa."));
    // Boxes with just an OK button use up no queued answer, so three answers serve five boxes.
    EXPECT_EQ(MessageDlgQZM(QStringLiteral("Processo concluído."), 2, 0, 0), 1);

    ASSERT_EQ(scripted->shown().size(), 5u);
    EXPECT_EQ(scripted->shown()[0].tipo, mtConfirmation);
    EXPECT_EQ(scripted->shown()[0].botoes, mbYesNo);
    EXPECT_EQ(scripted->shown()[2].botoes, mbYesNoCancel);
    EXPECT_EQ(scripted->shown()[3].tipo, mtWarning);
    EXPECT_TRUE(scripted->failures().isEmpty());
}

TEST_F(Dialogs, MarkersAreInterpretedBeforeTheUserReadsThem)
{
    DlgWarOk(QStringLiteral("A conta ~1.1.01~ não aceita ^CNPJ de terceiros."));
    EXPECT_EQ(scripted->texts(), QStringList{QStringLiteral("A conta 1.1.01 não aceita CNPJ de terceiros.")});
}

// A question without a usable answer is recorded as a failure and gets the refusing button, which
// is Cancel where the box has one and No otherwise.
TEST_F(Dialogs, UnexpectedQuestionsFailTheTestAndAnswerSafely)
{
    EXPECT_EQ(DlgConfSimNao(QStringLiteral("Excluir todos os lançamentos?")), mrNo);
    scripted->answer(mrOk); // OK is not a button of a Yes/No question
    EXPECT_EQ(DlgConfSimNaoEsc(QStringLiteral("Gravar?")), mrCancel);
    EXPECT_EQ(scripted->failures().size(), 2);
    EXPECT_TRUE(scripted->failures()[0].contains(QStringLiteral("Excluir todos os lançamentos?")));
}

TEST(TaskDialogsTest, BackgroundTasksRaiseWhatCannotBeShown)
{
    TaskDialogs task;
    EXPECT_EQ(task.message(QStringLiteral("Exportação concluída."), mtInformation, mbOK), mrOk);
    EXPECT_EQ(task.informations(), QStringList{QStringLiteral("Exportação concluída.")});
    try {
        task.message(QStringLiteral("Empresa ~7~ sem movimento."), mtWarning, mbOK);
        FAIL();
    } catch (const EDialogInTask &e) {
        // The exception carries the text with its markers already removed.
        EXPECT_STREQ(e.what(), "Empresa 7 sem movimento.");
    }
    EXPECT_THROW(task.message(QStringLiteral("Continuar?"), mtConfirmation, mbYesNo), EDialogInTask);
}

} // namespace
