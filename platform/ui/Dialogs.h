#pragma once
// Every message to the user goes through the dialog service, never through
// QMessageBox directly, so that the same screen logic runs on the desktop,
// under the tests (scripted answers, every message recorded) and inside a
// background task (where a question or an error cannot be shown and raises).
//
// Texts may carry the markers of the system's messages: "^" before a word
// that keeps its capitals and "~" around an inserted value. The service
// interprets them; what the user reads has no marker left.

#include <QString>
#include <QStringList>

#include <deque>
#include <memory>
#include <stdexcept>
#include <vector>

namespace zorv {

// MessageDlgQZM kinds and buttons, and the answers, as the screens use them.
enum TMsgDlgTipo { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3 };
enum TMsgDlgBotoes { mbOK = 0, mbYesNoCancel = 3, mbYesNo = 4 };
enum TModalResultado { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

class DialogService {
public:
    virtual ~DialogService();
    // Shows text (markers interpreted) and returns the button pressed.
    virtual int message(const QString &text, TMsgDlgTipo tipo, TMsgDlgBotoes botoes) = 0;
};

// The service in use (the desktop one unless another was installed).
DialogService &dialogService();
// Installs a service (null restores the desktop one); returns the previous
// one, which the caller gets back ownership of when it installed it.
std::unique_ptr<DialogService> setDialogService(std::unique_ptr<DialogService> service);

int MessageDlgQZM(const QString &text, int tipo, int botoes, int ajuda = 0);
void DlgWarOk(const QString &text, int ajuda = 0);
void DlgInfOk(const QString &text, int ajuda = 0);
void DlgErrOk(const QString &text, int ajuda = 0);
// Yes/No: mrYes (6) or mrNo (7).
int DlgConfSimNao(const QString &text, int ajuda = 0);
// Yes/No with Escape: mrYes, mrNo or mrCancel (2).
int DlgConfSimNaoEsc(const QString &text, int ajuda = 0);

// Message boxes on the desktop.
class DesktopDialogs : public DialogService {
public:
    int message(const QString &text, TMsgDlgTipo tipo, TMsgDlgBotoes botoes) override;
};

// For background tasks: information is written to the log and answered OK;
// a warning, an error or a question cannot be shown and raises, with the text.
class EDialogInTask : public std::runtime_error {
public:
    explicit EDialogInTask(const QString &text) : std::runtime_error(text.toStdString()) {}
};
class TaskDialogs : public DialogService {
public:
    int message(const QString &text, TMsgDlgTipo tipo, TMsgDlgBotoes botoes) override;
    const QStringList &informations() const { return m_info; }

private:
    QStringList m_info;
};

// For tests: records every message as the user would read it and answers
// questions from a queue. A question without a queued answer, or a queued
// answer that is not one of the buttons shown, is recorded as a failure
// (failures()) and answered Cancel/No so the screen goes on safely.
class ScriptedDialogs : public DialogService {
public:
    struct Shown {
        QString text; // as read: markers interpreted
        TMsgDlgTipo tipo;
        TMsgDlgBotoes botoes;
        int answer;
    };
    int message(const QString &text, TMsgDlgTipo tipo, TMsgDlgBotoes botoes) override;

    // The answer to the next question (mrYes, mrNo, mrCancel, mrOk).
    void answer(int resultado) { m_answers.push_back(resultado); }
    const std::vector<Shown> &shown() const { return m_shown; }
    QStringList texts() const;
    const QStringList &failures() const { return m_failures; }
    int pendingAnswers() const { return int(m_answers.size()); }
    void clear();

private:
    std::vector<Shown> m_shown;
    std::deque<int> m_answers;
    QStringList m_failures;
};

} // namespace zorv
