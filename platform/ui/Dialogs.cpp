#include "platform/ui/Dialogs.h"

#include "platform/rtl/TextMarkers.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace zorv {

namespace {

std::unique_ptr<DialogService> &installed()
{
    static std::unique_ptr<DialogService> service;
    return service;
}

DesktopDialogs &desktop()
{
    static DesktopDialogs d;
    return d;
}

bool acceptsAnswer(TMsgDlgBotoes botoes, int answer)
{
    switch (botoes) {
    case mbOK: return answer == mrOk;
    case mbYesNo: return answer == mrYes || answer == mrNo;
    case mbYesNoCancel: return answer == mrYes || answer == mrNo || answer == mrCancel;
    }
    return false;
}

TMsgDlgTipo tipoOf(int tipo)
{
    return tipo >= mtWarning && tipo <= mtConfirmation ? TMsgDlgTipo(tipo) : mtWarning;
}

TMsgDlgBotoes botoesOf(int botoes)
{
    return botoes == mbYesNoCancel || botoes == mbYesNo ? TMsgDlgBotoes(botoes) : mbOK;
}

} // namespace

DialogService::~DialogService() = default;

DialogService &dialogService()
{
    if (installed())
        return *installed();
    return desktop();
}

std::unique_ptr<DialogService> setDialogService(std::unique_ptr<DialogService> service)
{
    std::unique_ptr<DialogService> previous = std::move(installed());
    installed() = std::move(service);
    return previous;
}

int MessageDlgQZM(const QString &text, int tipo, int botoes, int)
{
    return dialogService().message(text, tipoOf(tipo), botoesOf(botoes));
}

void DlgWarOk(const QString &text, int) { dialogService().message(text, mtWarning, mbOK); }
void DlgInfOk(const QString &text, int) { dialogService().message(text, mtInformation, mbOK); }
void DlgErrOk(const QString &text, int) { dialogService().message(text, mtError, mbOK); }
int DlgConfSimNao(const QString &text, int) { return dialogService().message(text, mtConfirmation, mbYesNo); }
int DlgConfSimNaoEsc(const QString &text, int) { return dialogService().message(text, mtConfirmation, mbYesNoCancel); }

int DesktopDialogs::message(const QString &text, TMsgDlgTipo tipo, TMsgDlgBotoes botoes)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QStringLiteral("Zorvanta Contábil"));
    box.setText(interpretMarkers(text));
    switch (tipo) {
    case mtWarning: box.setIcon(QMessageBox::Warning); break;
    case mtError: box.setIcon(QMessageBox::Critical); break;
    case mtInformation: box.setIcon(QMessageBox::Information); break;
    case mtConfirmation: box.setIcon(QMessageBox::Question); break;
    }
    if (botoes == mbOK) {
        box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.exec();
        return mrOk;
    }
    QAbstractButton *sim = box.addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
    QAbstractButton *nao = box.addButton(QStringLiteral("Não"), QMessageBox::NoRole);
    QAbstractButton *cancelar =
        botoes == mbYesNoCancel ? box.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole) : nullptr;
    box.setEscapeButton(cancelar ? cancelar : nao);
    box.exec();
    if (box.clickedButton() == sim)
        return mrYes;
    if (box.clickedButton() == nao)
        return mrNo;
    return mrCancel;
}

int TaskDialogs::message(const QString &text, TMsgDlgTipo tipo, TMsgDlgBotoes botoes)
{
    if (tipo == mtInformation && botoes == mbOK) {
        m_info << interpretMarkers(text);
        return mrOk;
    }
    throw EDialogInTask(interpretMarkers(text));
}

int ScriptedDialogs::message(const QString &text, TMsgDlgTipo tipo, TMsgDlgBotoes botoes)
{
    const QString read = interpretMarkers(text);
    int answer = mrOk;
    if (botoes != mbOK) {
        const int safe = botoes == mbYesNoCancel ? mrCancel : mrNo;
        if (m_answers.empty()) {
            m_failures << QStringLiteral("Pergunta sem resposta programada: \"%1\"").arg(read);
            answer = safe;
        } else {
            answer = m_answers.front();
            m_answers.pop_front();
            if (!acceptsAnswer(botoes, answer)) {
                m_failures << QStringLiteral("Resposta %1 não é um dos botões de \"%2\"").arg(answer).arg(read);
                answer = safe;
            }
        }
    }
    m_shown.push_back({read, tipo, botoes, answer});
    return answer;
}

QStringList ScriptedDialogs::texts() const
{
    QStringList out;
    for (const Shown &s : m_shown)
        out << s.text;
    return out;
}

void ScriptedDialogs::clear()
{
    m_shown.clear();
    m_answers.clear();
    m_failures.clear();
}

} // namespace zorv
