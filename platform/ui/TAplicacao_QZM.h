#pragma once
// The application object of the product and of the screen tests. An error
// that an event handler or a slot lets escape (a screen that did not catch
// it) is shown with DlgErrOk through the dialog service, and the event counts
// as handled: the screen stays open and the program goes on, as it would
// after a message the screen had shown itself.
//
// An error of an event loop in another thread is shown by the screen's
// thread. EAbortaProcesso, which stops a process without a message, is
// swallowed silently. While one such message is on the screen, a further escaped error
// is written to the log instead of stacking a second box over it.

#include <QApplication>

namespace zorv {

class TAplicacao_QZM : public QApplication {
    Q_OBJECT
public:
    TAplicacao_QZM(int &argc, char **argv);
    ~TAplicacao_QZM() override;

    bool notify(QObject *receiver, QEvent *event) override;

    // The text shown for an exception that says nothing of itself.
    static QString MensagemErroDesconhecido();

    // How many errors escaped an event handler since the program started,
    // and the text of the latest: the screen tests fail on one they did not
    // expect, since the program itself no longer stops on it.
    static int ErrosEscapados();
    static QString UltimoErroEscapado();

private:
    void MostraErro(const QString &texto);

    bool m_mostrando = false;
};

} // namespace zorv
