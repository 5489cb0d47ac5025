#pragma once
// ScreenDriver: drives one screen in a widget test the way a person would
// (keys into controls, Tab/Shift+Tab/Enter/Escape to leave them, clicks on
// buttons) and reads what the person would have read.
//
//     ScreenDriver d;                                   // scripted dialogs installed
//     auto *s = d.open<TfrCadEmpresa>(QStringLiteral("TfrCadEmpresa"), params);
//     d.type(QStringLiteral("edCODEMP"), QStringLiteral("7"));
//     d.tab();                                          // leaves it forwards
//     d.answer(mrYes);                                  // the next question
//     d.click(QStringLiteral("spOK"));
//     EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Registro gravado.")});
//
// Every action settles the event loop afterwards, so work the screen queues
// "just after the key" (a confirmation run from the event loop, a
// deleteLater) has run when the call returns; processEvents() does the same
// on demand.
//
// A control or button that the screen lacks, or that a person could not
// reach (hidden or disabled), stops the test: the driver throws
// ScreenDriverError, which GoogleTest reports with its text as the failure.
//
// For its lifetime the driver installs a ScriptedDialogs as the dialog
// service and puts the previous service back at the end. At the end it also
// fails the test (ADD_FAILURE) when a question was asked without a queued
// answer, an answer was not one of the buttons shown, or queued answers were
// never used. Screens it opened or adopted and that are still open are
// deleted then (without closing them: a close could ask questions nobody
// will answer).
//
// Screenshots: with the environment variable ZORV_SCREENSHOTS naming a
// folder, screenshot() saves <folder>/<name>.png; without it, nothing.

#include "platform/rtl/ListaObj.h"
#include "platform/ui/Dialogs.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <stdexcept>
#include <vector>

namespace zorv {

class TDAOFactory;
class TfrSimples_QZM;

// Raised by the driver when the test asks for something the screen cannot
// do; the text says what and where.
class ScreenDriverError : public std::runtime_error {
public:
    explicit ScreenDriverError(const QString &text) : std::runtime_error(text.toStdString()) {}
};

class ScreenDriver {
public:
    ScreenDriver();
    ~ScreenDriver();
    ScreenDriver(const ScreenDriver &) = delete;
    ScreenDriver &operator=(const ScreenDriver &) = delete;

    // --- screens -------------------------------------------------------------
    // Opens a registered screen by class name through the launcher (FormCreate,
    // SetListaDAO, SetListaObj, shown) and makes it the current screen. A class
    // that cannot be opened stops the test with the launcher's message.
    TfrSimples_QZM *open(const QString &className, const TListaObj &params = TListaObj());
    TfrSimples_QZM *open(const QString &className, const QList<TDAOFactory *> &daoList, const TListaObj &params);
    template <class T>
    T *open(const QString &className, const TListaObj &params = TListaObj())
    {
        return as<T>(open(className, params), className);
    }
    template <class T>
    T *open(const QString &className, const QList<TDAOFactory *> &daoList, const TListaObj &params)
    {
        return as<T>(open(className, daoList, params), className);
    }
    // Shows a screen the test created itself, through the launcher as the
    // class-name forms do. The driver owns it from here on.
    template <class T>
    T *exibe(T *screen, const TListaObj &params = TListaObj(), const QList<TDAOFactory *> *daoList = nullptr)
    {
        exibeScreen(screen, params, daoList);
        return screen;
    }
    // Drives a widget as it is (shown when hidden, its window activated). The
    // driver owns it from here on.
    template <class T>
    T *adopt(T *screen)
    {
        adoptWidget(screen);
        return screen;
    }
    // Makes current a screen the test did not open itself (a look-up or a
    // complement the screen opened, a screen inside a host window): the shown
    // widget with this objectName, else the screen (TfrSimples_QZM) of this
    // class; of several, the one holding the focus. The driver owns it from
    // here on.
    QWidget *switchTo(const QString &nameOrClass);
    // The current screen (null before one is opened or after it was deleted).
    QWidget *screen() const { return m_screen; }
    // Closes the current screen as the window's close button would (its
    // FormCloseQuery may refuse); true when it closed.
    bool closeScreen();

    // --- controls ------------------------------------------------------------
    // The child of the current screen with this objectName.
    QWidget *find(const QString &name) const;
    template <class T>
    T *find(const QString &name) const
    {
        return as<T>(find(name), name);
    }
    // The same among the children of root (e.g. a window the screen opened).
    static QWidget *findIn(QWidget *root, const QString &name);
    // Whether the screen has such a child (no failure when it has not).
    bool has(const QString &name) const;

    // Focuses the control, empties it and types text key by key, as a
    // person would; the focus stays in the control.
    void type(const QString &control, const QString &text);
    void type(QWidget *control, const QString &text);
    // Leaves the focused control: forwards, backwards, with Enter, with Escape.
    void tab();
    void shiftTab();
    void enter();
    void escape();
    // type() then tab(): the usual way of filling a field.
    void fill(const QString &control, const QString &text);
    // Puts the focus on a control as a click into it would.
    void focus(const QString &control);
    // Clicks a button (any QAbstractButton) with the mouse.
    void click(const QString &button);
    // Presses a key on the focused widget (the active window when none has
    // the focus).
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Runs what is pending in the event loop: posted and queued calls, zero
    // timers, deferred deletions.
    static void processEvents();

    QWidget *focused() const;
    QString focusedName() const;

    // --- messages ------------------------------------------------------------
    ScriptedDialogs &dialogs() { return *m_dialogs; }
    // Queues the answer to the next question (mrYes, mrNo, mrCancel, mrOk).
    void answer(int resultado) { m_dialogs->answer(resultado); }
    // Every message shown since the driver started, as the person read it.
    QStringList messages() const { return m_dialogs->texts(); }
    // The messages shown since the last takeMessages() (or the start).
    QStringList takeMessages();
    // The last message shown; empty when there was none.
    QString lastMessage() const;

    // --- screenshots ---------------------------------------------------------
    // Saves <ZORV_SCREENSHOTS>/<name>.png of widget (the current screen's
    // window when null) and returns the file's path; nothing (and an empty
    // path) when the variable is not set.
    QString screenshot(const QString &name, QWidget *widget = nullptr) const;
    static QString saveScreenshot(QWidget *widget, const QString &name);

    // An error that escapes a screen's handler is shown by the application
    // and the screen goes on, as in the product; the driver fails the test
    // for each one it was not told to expect here.
    void expectEscapedErrors(int n = 1) { m_escapesExpected += n; }

private:
    template <class T>
    static T *as(QWidget *w, const QString &name)
    {
        auto *t = qobject_cast<T *>(w);
        if (w && !t)
            throw ScreenDriverError(QStringLiteral("\"%1\" é um %2, não o tipo esperado %3.")
                                        .arg(name, QString::fromLatin1(w->metaObject()->className()),
                                             QString::fromLatin1(T::staticMetaObject.className())));
        return t;
    }
    void exibeScreen(TfrSimples_QZM *screen, const TListaObj &params, const QList<TDAOFactory *> *daoList);
    void adoptWidget(QWidget *screen);
    void activate(QWidget *w);
    QWidget *reachable(const QString &name, const char *action) const;
    void sendKey(QWidget *target, int key, Qt::KeyboardModifiers modifiers);
    QWidget *requireScreen() const;

    ScriptedDialogs *m_dialogs = nullptr;
    std::unique_ptr<DialogService> m_previous;
    QPointer<QWidget> m_screen;
    std::vector<QPointer<QWidget>> m_owned;
    std::size_t m_taken = 0;
    int m_escapesBefore = 0;
    int m_escapesExpected = 0;
};

} // namespace zorv
