/*
 * Drives widgets with real key, mouse and focus events, and turns whatever a person could not do
 * into a ScreenDriverError. Opening, adopting or switching ends in adoptWidget(), which sets the
 * current screen, records ownership and activates its window; actions by name then look controls
 * up in that screen. Events are settled after each action, so queued work has run before the test
 * looks at the result. Dialogs go to the scripted service installed by the constructor, and the
 * destructor reads its record before putting the previous service back.
 */
#include "tests/support/ScreenDriver.h"

#include "platform/ui/TAplicacao_QZM.h"

#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TfrSimples_QZM.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace zorv {

namespace {

// Accepts null because the focus messages pass on whatever focusWidget() returns, which can be
// nothing.
QString describe(const QWidget *w)
{
    if (!w)
        return QStringLiteral("(nenhum)");
    const QString name = w->objectName().isEmpty() ? QStringLiteral("(sem nome)") : w->objectName();
    return QStringLiteral("%1 (%2)").arg(name, QString::fromLatin1(w->metaObject()->className()));
}

// A name safe as a file name: letters, digits, '-', '_' and '.'.
QString fileNameOf(const QString &name)
{
    // "Cad/Empresa 1" becomes "Cad_Empresa_1", so a separator in the name cannot point to another
    // folder. Accented letters stay. Names that differ only in replaced characters give the same
    // file.
    QString out;
    for (const QChar c : name)
        out += c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char('.')
                   ? c
                   : QLatin1Char('_');
    return out.isEmpty() ? QStringLiteral("tela") : out;
}

// Whether the focus widget belongs to w (w itself, its proxy or a child such
// as the line edit inside an editable combo).
bool holdsFocus(QWidget *w)
{
    QWidget *f = QApplication::focusWidget();
    return f && (f == w || w->isAncestorOf(f) || w->focusProxy() == f);
}

} // namespace

ScreenDriver::ScreenDriver() : m_escapesBefore(TAplicacao_QZM::ErrosEscapados())
{
    auto scripted = std::make_unique<ScriptedDialogs>();
    // The raw pointer is taken before the move, because the installed service is owned elsewhere
    // from the next line on.
    m_dialogs = scripted.get();
    m_previous = setDialogService(std::move(scripted));
}

ScreenDriver::~ScreenDriver()
{
    // Screens still open go away without closing: a close could ask
    // questions that nobody is left to answer.
    for (auto it = m_owned.rbegin(); it != m_owned.rend(); ++it)
        delete it->data();
    // Deletion ran from the newest screen to the oldest. An entry whose widget was already
    // destroyed, for example along with its owner, is a null QPointer, and deleting null does
    // nothing.
    m_owned.clear();
    // Settles what the deletions queued while the scripted dialogs are still installed, so a
    // question asked now is still recorded for the checks below.
    processEvents();

    for (const QString &f : m_dialogs->failures())
        ADD_FAILURE() << "Diálogo inesperado: " << f.toStdString();
    // The application's counter runs on across drivers, so only the growth since the constructor
    // counts: 3 before and 5 now means 2 escaped. The match is exact, so fewer errors than
    // expected fail the test as well.
    if (const int escaped = TAplicacao_QZM::ErrosEscapados() - m_escapesBefore; escaped != m_escapesExpected)
        ADD_FAILURE() << escaped << " erro(s) escaparam dos tratadores da tela (esperado(s): " << m_escapesExpected
                      << "); o último: " << TAplicacao_QZM::UltimoErroEscapado().toStdString();
    if (const int pending = m_dialogs->pendingAnswers())
        ADD_FAILURE() << pending << " resposta(s) programada(s) não foram usadas: a tela não fez a pergunta esperada.";
    // Must come last: the checks above read m_dialogs, which belongs to the service being replaced
    // here.
    setDialogService(std::move(m_previous));
}

// --- screens -------------------------------------------------------------------

TfrSimples_QZM *ScreenDriver::open(const QString &className, const TListaObj &params)
{
    // Remembers how many dialogs were shown so far, so the error quotes a message only if this
    // opening produced it. With 2 before and still 2 after, the reason stays empty instead of
    // repeating an older message.
    const std::size_t before = m_dialogs->shown().size();
    TfrSimples_QZM *s = TPackagesUtil::CarregaFormParamsObj(className, nullptr, params);
    if (!s) {
        const QString why = m_dialogs->shown().size() > before ? m_dialogs->shown().back().text : QString();
        throw ScreenDriverError(QStringLiteral("A tela %1 não abriu: %2").arg(className, why));
    }
    adoptWidget(s);
    return s;
}

TfrSimples_QZM *ScreenDriver::open(const QString &className, const QList<TDAOFactory *> &daoList,
                                   const TListaObj &params)
{
    const std::size_t before = m_dialogs->shown().size();
    TfrSimples_QZM *s = TPackagesUtil::CarregaFormParamsObjListaDAO(className, nullptr, daoList, params);
    if (!s) {
        const QString why = m_dialogs->shown().size() > before ? m_dialogs->shown().back().text : QString();
        throw ScreenDriverError(QStringLiteral("A tela %1 não abriu: %2").arg(className, why));
    }
    // Reached only with a screen that opened; on failure nothing is adopted and the current screen
    // stays as it was.
    adoptWidget(s);
    return s;
}

void ScreenDriver::exibeScreen(TfrSimples_QZM *screen, const TListaObj &params, const QList<TDAOFactory *> *daoList)
{
    // Read before the launch, because the screen may no longer exist when the error text is built.
    const QString className = QString::fromLatin1(screen->metaObject()->className());
    const std::size_t before = m_dialogs->shown().size();
    // The launcher frees the screen when its FormCreate or parameters fail.
    if (!TPackagesUtil::Exibe(screen, daoList, params, {})) {
        const QString why = m_dialogs->shown().size() > before ? m_dialogs->shown().back().text : QString();
        throw ScreenDriverError(QStringLiteral("A tela %1 não abriu: %2").arg(className, why));
    }
    adoptWidget(screen);
}

void ScreenDriver::adoptWidget(QWidget *screen)
{
    if (!screen)
        throw ScreenDriverError(QStringLiteral("Nenhuma tela para conduzir."));
    m_screen = screen;
    // A screen can be adopted again, for instance when switchTo() returns to an earlier one. It
    // then becomes current but keeps its place in the list, and so its turn in the deletion order.
    bool owned = false;
    for (const auto &p : m_owned)
        owned = owned || p == screen;
    if (!owned)
        m_owned.emplace_back(screen);
    // Activation can throw, so ownership is recorded first; the destructor then still deletes a
    // screen whose window never became active.
    activate(screen->window());
    processEvents();
}

QWidget *ScreenDriver::switchTo(const QString &nameOrClass)
{
    // Windows, and the screens inside them (a host's sub-windows). A window
    // owned by another (a screen opened with a screen as its owner) is a
    // top-level widget of its own and is also among its owner's children:
    // it is looked at once, as a top-level, never again inside its owner.
    QWidgetList byName;
    QWidgetList byClass;
    const QByteArray className = nameOrClass.toLatin1();
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        // findChildren() leaves out the widget it is called on, so the window itself is added, in
        // front of its children.
        QWidgetList all = top->findChildren<QWidget *>();
        all.prepend(top);
        for (QWidget *w : all) {
            if (!w->isVisible() || (w != top && w->window() != top))
                continue;
            if (w->objectName() == nameOrClass)
                byName << w;
            else if (qobject_cast<TfrSimples_QZM *>(w) && ehDaClasse(w, QLatin1String(className)))
                byClass << w;
        }
    }
    // Object names take precedence: a single visible widget with this name makes every class match
    // irrelevant.
    const QWidgetList &found = byName.isEmpty() ? byClass : byName;
    if (found.isEmpty())
        throw ScreenDriverError(QStringLiteral("Nenhuma tela aberta com o nome ou a classe \"%1\".").arg(nameOrClass));
    // Of several alike, the one the person is in: it holds the focus.
    QWidget *chosen = found.size() == 1 ? found.front() : nullptr;
    // A single match was chosen above without needing the focus. holdsFocus() is also true for the
    // ancestors of the focus widget, so when one match lies inside another, the first in the list
    // wins, a window before its children.
    for (QWidget *w : found)
        if (!chosen && holdsFocus(w))
            chosen = w;
    if (!chosen)
        throw ScreenDriverError(QStringLiteral("%1 telas abertas com o nome ou a classe \"%2\"; nenhuma tem o foco.")
                                    .arg(found.size())
                                    .arg(nameOrClass));
    adoptWidget(chosen);
    return chosen;
}

bool ScreenDriver::closeScreen()
{
    QWidget *s = requireScreen();
    // Closing may destroy the screen, here or in the events that follow, so afterwards it is
    // looked at only through this guard.
    QPointer<QWidget> guard(s);
    const bool closed = s->close();
    processEvents();
    // Even when close() returned false, the settled events may have hidden or deleted the screen,
    // and that counts as closed too.
    return closed || !guard || !guard->isVisible();
}

QWidget *ScreenDriver::requireScreen() const
{
    if (!m_screen)
        throw ScreenDriverError(QStringLiteral("Nenhuma tela aberta (ainda não aberta, ou já fechada e destruída)."));
    return m_screen;
}

void ScreenDriver::activate(QWidget *w)
{
    // Callers pass a top-level window, since that is what activeWindow() is compared with below.
    // It is shown first because a hidden window cannot become active.
    if (!w->isVisible())
        w->show();
    if (QApplication::activeWindow() == w)
        return;
    w->activateWindow();
    // Keys and focus only reach a window the platform has activated.
    if (!QTest::qWaitForWindowActive(w, 2000))
        throw ScreenDriverError(QStringLiteral("A janela %1 não ficou ativa.").arg(describe(w)));
}

// --- controls ------------------------------------------------------------------

QWidget *ScreenDriver::findIn(QWidget *root, const QString &name)
{
    if (!root)
        throw ScreenDriverError(QStringLiteral("Procura de \"%1\" sem tela.").arg(name));
    // findChild() searches descendants only, so the root's own name is compared here.
    if (root->objectName() == name)
        return root;
    if (auto *w = root->findChild<QWidget *>(name))
        return w;
    throw ScreenDriverError(QStringLiteral("A tela %1 não tem o controle \"%2\".").arg(describe(root), name));
}

QWidget *ScreenDriver::find(const QString &name) const { return findIn(requireScreen(), name); }

bool ScreenDriver::has(const QString &name) const
{
    // Looks only for existence: a hidden or disabled control counts, and without a current screen
    // the answer is false.
    return m_screen && (m_screen->objectName() == name || m_screen->findChild<QWidget *>(name));
}

// A control a person can act on: shown and enabled, in the window brought to
// the front.
QWidget *ScreenDriver::reachable(const QString &name, const char *action) const
{
    QWidget *w = find(name);
    // isVisible() is also false when a parent is hidden, as for a control on a tab page that is
    // not selected. isEnabled() below likewise follows a disabled parent.
    if (!w->isVisible())
        throw ScreenDriverError(QStringLiteral("Não é possível %1 \"%2\": o controle está oculto.")
                                    .arg(QString::fromUtf8(action), name));
    if (!w->isEnabled())
        throw ScreenDriverError(QStringLiteral("Não é possível %1 \"%2\": o controle está desabilitado.")
                                    .arg(QString::fromUtf8(action), name));
    return w;
}

void ScreenDriver::type(const QString &control, const QString &text) { type(reachable(control, "digitar em"), text); }

void ScreenDriver::type(QWidget *control, const QString &text)
{
    if (!control)
        throw ScreenDriverError(QStringLiteral("Digitação sem controle."));
    if (!control->isVisible() || !control->isEnabled())
        throw ScreenDriverError(
            QStringLiteral("Não é possível digitar em %1: oculto ou desabilitado.").arg(describe(control)));
    activate(control->window());
    // A control that already has the focus is left alone, so typing into it again does not run its
    // focus handlers.
    if (!holdsFocus(control))
        control->setFocus(Qt::MouseFocusReason); // as a click into it would
    // Checked again because the control may not accept focus, or a handler run by the change may
    // have moved it elsewhere; the keys would then land in the wrong control.
    if (!holdsFocus(control))
        throw ScreenDriverError(QStringLiteral("%1 não recebeu o foco (o foco está em %2).")
                                    .arg(describe(control), describe(QApplication::focusWidget())));
    // Keys go to the widget that really has the focus, which may be a child or the focus proxy of
    // the control.
    QWidget *target = QApplication::focusWidget();

    // Empty it by selecting everything: the first key typed replaces it.
    bool selected = false;
    QWidget *edit = control;
    // An editable combo keeps its text in an inner line edit, which is the one to select. A combo
    // without one matches no branch below and simply receives the keys.
    if (auto *combo = qobject_cast<QComboBox *>(control); combo && combo->lineEdit())
        edit = combo->lineEdit();
    if (auto *le = qobject_cast<QLineEdit *>(edit)) {
        if (le->isReadOnly())
            throw ScreenDriverError(QStringLiteral("%1 é somente leitura.").arg(describe(control)));
        le->selectAll();
        // Stays false for an empty field, where there was nothing to select.
        selected = le->hasSelectedText();
    } else if (auto *pe = qobject_cast<QPlainTextEdit *>(edit)) {
        if (pe->isReadOnly())
            throw ScreenDriverError(QStringLiteral("%1 é somente leitura.").arg(describe(control)));
        pe->selectAll();
        selected = pe->textCursor().hasSelection();
    } else if (auto *te = qobject_cast<QTextEdit *>(edit)) {
        if (te->isReadOnly())
            throw ScreenDriverError(QStringLiteral("%1 é somente leitura.").arg(describe(control)));
        te->selectAll();
        selected = te->textCursor().hasSelection();
    } else if (auto *sb = qobject_cast<QAbstractSpinBox *>(edit)) {
        if (sb->isReadOnly())
            throw ScreenDriverError(QStringLiteral("%1 é somente leitura.").arg(describe(control)));
        sb->selectAll();
        // No selection is queried for a spin box, so an empty text always sends it the Backspace.
        selected = true;
    }
    // With no key to replace the selection, one Backspace deletes it: "12" selected becomes empty.
    // A field that was already empty gets no key at all.
    if (text.isEmpty()) {
        if (selected)
            QTest::keyClick(target, Qt::Key_Backspace);
    } else {
        // QTest types only ASCII by itself; accented letters (a person types
        // "Itaú") go as key events carrying their text.
        for (const QChar ch : text) {
            // In "Itaú" the first three letters are below 0x80 and use keyClick(); "ú" is 0xFA and
            // takes the other branch.
            if (ch.unicode() < 0x80)
                QTest::keyClick(target, ch.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }
    processEvents();
}

void ScreenDriver::tab() { key(Qt::Key_Tab); }
// Qt reports Shift+Tab as Key_Backtab, so a plain Key_Tab with Shift would not be the same event.
void ScreenDriver::shiftTab() { key(Qt::Key_Backtab, Qt::ShiftModifier); }
void ScreenDriver::enter() { key(Qt::Key_Return); }
void ScreenDriver::escape() { key(Qt::Key_Escape); }

void ScreenDriver::fill(const QString &control, const QString &text)
{
    type(control, text);
    tab();
}

void ScreenDriver::focus(const QString &control)
{
    QWidget *w = reachable(control, "focar");
    activate(w->window());
    w->setFocus(Qt::MouseFocusReason);
    // Events settle before the check, so a control that loses the focus again through queued work
    // is reported as not focused.
    processEvents();
    if (!holdsFocus(w))
        throw ScreenDriverError(QStringLiteral("%1 não recebeu o foco (o foco está em %2).")
                                    .arg(describe(w), describe(QApplication::focusWidget())));
}

void ScreenDriver::click(const QString &button)
{
    QWidget *w = reachable(button, "clicar em");
    auto *b = qobject_cast<QAbstractButton *>(w);
    if (!b)
        throw ScreenDriverError(QStringLiteral("%1 não é um botão.").arg(describe(w)));
    activate(b->window());
    // The press and release go to the button itself at its centre, so its normal click handling
    // runs, including any focus change the click causes.
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
    processEvents();
}

void ScreenDriver::key(int key, Qt::KeyboardModifiers modifiers)
{
    // The key follows the focus, even into a window other than the current screen's, such as one
    // the screen has just opened.
    QWidget *target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    // Only when the application has neither a focused widget nor an active window is the current
    // screen brought to the front. Its window takes the key if activation leaves no control
    // focused.
    if (!target && m_screen) {
        activate(m_screen->window());
        target = QApplication::focusWidget() ? QApplication::focusWidget() : m_screen->window();
    }
    if (!target)
        throw ScreenDriverError(QStringLiteral("Nenhuma janela ativa para receber a tecla."));
    sendKey(target, key, modifiers);
    processEvents();
}

void ScreenDriver::sendKey(QWidget *target, int key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(target, Qt::Key(key), modifiers);
}

void ScreenDriver::processEvents()
{
    // A few rounds: work queued by queued work (a confirmation that then
    // closes the screen) settles too.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // Deferred deletions are sent explicitly because processEvents() alone does not run them
        // when no event loop is executing. A screen closed in one round is thus gone before the
        // next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QWidget *ScreenDriver::focused() const { return QApplication::focusWidget(); }

QString ScreenDriver::focusedName() const
{
    QWidget *f = QApplication::focusWidget();
    return f ? f->objectName() : QString();
}

// --- messages ------------------------------------------------------------------

QStringList ScreenDriver::takeMessages()
{
    const QStringList all = m_dialogs->texts();
    // A position beyond the end means the record shrank: with 5 taken and only 2 texts now,
    // counting restarts at 0 and both are returned.
    if (m_taken > std::size_t(all.size()))
        m_taken = 0; // the test cleared the record
    // With 2 already taken and 5 recorded, this returns the last three; the position then moves to
    // 5, so an immediate second call returns an empty list.
    const QStringList out = all.mid(qsizetype(m_taken));
    m_taken = std::size_t(all.size());
    return out;
}

QString ScreenDriver::lastMessage() const
{
    const auto &shown = m_dialogs->shown();
    return shown.empty() ? QString() : shown.back().text;
}

// --- screenshots ---------------------------------------------------------------

QString ScreenDriver::screenshot(const QString &name, QWidget *widget) const
{
    // Takes the whole window rather than just the screen, which matters for a screen inside a
    // host. With no screen either, the null is passed on and nothing is saved.
    if (!widget && m_screen)
        widget = m_screen->window();
    return saveScreenshot(widget, name);
}

QString ScreenDriver::saveScreenshot(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("ZORV_SCREENSHOTS");
    if (folder.isEmpty() || !widget)
        return QString();
    // Failing to write an image is recorded without throwing, so the test carries on and its other
    // checks still run.
    if (!QDir().mkpath(folder)) {
        ADD_FAILURE() << "Não foi possível criar a pasta de imagens " << folder.toStdString();
        return QString();
    }
    // An existing file of the same name is overwritten.
    const QString path = QDir(folder).filePath(fileNameOf(name) + QStringLiteral(".png"));
    if (!widget->grab().save(path, "PNG")) {
        ADD_FAILURE() << "Não foi possível gravar a imagem " << path.toStdString();
        return QString();
    }
    return path;
}

} // namespace zorv
