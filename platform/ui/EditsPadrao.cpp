/*
 * Implements line edits, a memo and a money caption, with the same wiring in each edit: the
 * constructor creates a ControlExit and passes its entered and exited signals on as OnEnter and
 * OnExit, and any text change becomes OnChange. Typing is corrected in textEdited handlers, which
 * Qt calls for user edits and not for setText, so a correction does not call itself again. The
 * folder edit and the memo also act on leaving, but only for exits that isForwardExit accepts. The
 * folder chooser is one hook shared by the whole process.
 */
#include "platform/ui/EditsPadrao.h"

#include "platform/ui/Dialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>

namespace zorv {

namespace {

bool hasDisplay()
{
    const QString p = QGuiApplication::platformName();
    return p != QLatin1String("offscreen") && p != QLatin1String("minimal");
}

// Letters and numbers are taken in the Unicode sense, so accented names such as "AÇÃO" pass.
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Tells a variable from text that merely lies between two '#': in "item #1 e #2" the part between
// them is "1 e ", whose spaces rule it out.
bool isName(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (!isNameChar(c))
            return false;
    return true;
}

// The zero timer puts the focus request off until the event loop runs again, so a focus move still
// under way cannot override it. The edit may be deleted, hidden or disabled in the meantime, hence
// the guards.
void refocusLater(QWidget *w)
{
    QPointer<QWidget> self(w);
    QTimer::singleShot(0, w, [self] {
        if (self && self->isVisible() && self->isEnabled())
            self->setFocus(Qt::OtherFocusReason);
    });
}

} // namespace

// --- TEdit_String_Padrao -------------------------------------------------------------

TEdit_String_Padrao::TEdit_String_Padrao(QWidget *parent) : QLineEdit(parent)
{
    m_exit = new ControlExit(this);
    connect(m_exit, &ControlExit::entered, this, &TEdit_String_Padrao::OnEnter);
    connect(m_exit, &ControlExit::exited, this, &TEdit_String_Padrao::OnExit);
    connect(this, &QLineEdit::textChanged, this, [this] { emit OnChange(); });
    connect(this, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (m_upper && t != t.toUpper()) {
            // setText sends the cursor to the end; without restoring it, typing in the middle of a
            // word would jump after the first letter.
            const int pos = cursorPosition();
            setText(t.toUpper());
            setCursorPosition(pos);
        }
    });
}

// Switching on converts the text already there; switching off leaves it as it is. Text set by code
// afterwards keeps its case, since only typing is converted.
void TEdit_String_Padrao::SetUpperCase(bool on)
{
    m_upper = on;
    if (on && text() != text().toUpper())
        setText(text().toUpper());
}

// --- TEdit_Diretorio_Padrao_QZM --------------------------------------------------------

namespace {
// Built on first use and returned by reference, so that SetEscolher can assign to it. An empty
// function means the default chooser.
TEdit_Diretorio_Padrao_QZM::Chooser &dirChooser()
{
    static TEdit_Diretorio_Padrao_QZM::Chooser hook;
    return hook;
}

QString defaultDirChooser(TEdit_Diretorio_Padrao_QZM &edit, const QString &atual)
{
    // A modal dialog that nobody can see would never return; the empty name reads as a cancelled
    // choice.
    if (!hasDisplay())
        return QString();
    const auto options = QFileDialog::DontUseNativeDialog;
    const QString titulo = edit.Titulo();
    switch (edit.Tipo()) {
    case todAbrirPasta:
    case todSalvarPasta:
        return QFileDialog::getExistingDirectory(&edit, titulo.isEmpty() ? QStringLiteral("Selecione a pasta") : titulo,
                                                 atual, options | QFileDialog::ShowDirsOnly);
    case todAbrirArquivo:
        return QFileDialog::getOpenFileName(&edit, titulo.isEmpty() ? QStringLiteral("Abrir arquivo") : titulo, atual,
                                            edit.Filtro(), nullptr, options);
    case todSalvarArquivo:
        return QFileDialog::getSaveFileName(&edit, titulo.isEmpty() ? QStringLiteral("Salvar arquivo") : titulo,
                                            atual, edit.Filtro(), nullptr, options);
    }
    return QString();
}
} // namespace

TEdit_Diretorio_Padrao_QZM::TEdit_Diretorio_Padrao_QZM(QWidget *parent) : QLineEdit(parent)
{
    m_exit = new ControlExit(this);
    connect(m_exit, &ControlExit::entered, this, &TEdit_Diretorio_Padrao_QZM::OnEnter);
    connect(m_exit, &ControlExit::leaving, this, &TEdit_Diretorio_Padrao_QZM::onLeaving);
    connect(m_exit, &ControlExit::exited, this, &TEdit_Diretorio_Padrao_QZM::OnExit);
    connect(this, &QLineEdit::textChanged, this, [this] { emit OnChange(); });
    m_botao = addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
    m_botao->setObjectName(QStringLiteral("spEscolher"));
    m_botao->setToolTip(QStringLiteral("Escolher (F3)"));
    connect(m_botao, &QAction::triggered, this, [this] { Escolher(); });
}

// Acts on every edit of the process, not on one. Passing an empty function brings the default
// chooser back.
void TEdit_Diretorio_Padrao_QZM::SetEscolher(Chooser chooser)
{
    dirChooser() = std::move(chooser);
}

// Cancelling leaves the text untouched. The chosen name is not checked here; that waits for
// Validar.
bool TEdit_Diretorio_Padrao_QZM::Escolher()
{
    const Chooser &hook = dirChooser();
    const QString chosen = hook ? hook(*this, Diretorio()) : defaultDirChooser(*this, Diretorio());
    if (chosen.isEmpty())
        return false;
    // Qt's dialogs answer with forward slashes; the text shows the separators of the platform.
    setText(QDir::toNativeSeparators(chosen));
    return true;
}

// The message doubles as the result: empty means valid. It is cleared first so that an earlier
// failure does not outlive a corrected name. With m_criarPasta a check of a folder to save in can
// create it on disk, even when mostrar is false.
bool TEdit_Diretorio_Padrao_QZM::Validar(bool mostrar)
{
    m_mensagem.clear();
    const QString path = Diretorio();
    if (path.isEmpty()) {
        if (!m_aceitaVazio)
            m_mensagem = m_tipo == todAbrirPasta || m_tipo == todSalvarPasta ? QStringLiteral("Informe a pasta.")
                                                                              : QStringLiteral("Informe o arquivo.");
    } else {
        const QFileInfo fi(QDir::fromNativeSeparators(path));
        switch (m_tipo) {
        case todAbrirPasta:
            if (!fi.isDir())
                m_mensagem = QStringLiteral("A pasta \"%1\" não existe.").arg(path);
            break;
        case todSalvarPasta:
            if (!fi.isDir()) {
                // mkpath creates missing parents too and fails when a file already has that name.
                // A relative name is resolved against the current directory.
                if (!m_criarPasta)
                    m_mensagem = QStringLiteral("A pasta \"%1\" não existe.").arg(path);
                else if (!QDir().mkpath(fi.absoluteFilePath()))
                    m_mensagem = QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(path);
            }
            break;
        case todAbrirArquivo:
            if (!fi.isFile())
                m_mensagem = QStringLiteral("O arquivo \"%1\" não existe.").arg(path);
            break;
        case todSalvarArquivo:
            // The folder test must come first: an existing folder normally has an existing parent,
            // so it would pass the second test as if it were a file name. A bare "nota.txt" is
            // checked against the current directory, and an existing file is accepted.
            if (fi.isDir())
                m_mensagem = QStringLiteral("\"%1\" é uma pasta; informe o nome do arquivo.").arg(path);
            else if (!fi.absoluteDir().exists())
                m_mensagem = QStringLiteral("A pasta do arquivo \"%1\" não existe.").arg(path);
            break;
        }
    }
    if (!m_mensagem.isEmpty() && mostrar)
        DlgWarOk(m_mensagem);
    return m_mensagem.isEmpty();
}

void TEdit_Diretorio_Padrao_QZM::keyPressEvent(QKeyEvent *event)
{
    // The keypad flag is masked out because it says where the key is, not that a modifier is held.
    // F3 with Shift, Ctrl or Alt goes on to QLineEdit.
    if (event->key() == Qt::Key_F3 && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        Escolher();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// Other exits are neither checked nor reported through validated, so the user can go back or give
// up with a bad name in the edit. The exit itself is not stopped: the focus is brought back
// afterwards, once the message has been answered.
void TEdit_Diretorio_Padrao_QZM::onLeaving(TExitKind kind)
{
    if (!isForwardExit(kind) || !m_validar)
        return;
    const bool ok = Validar(true);
    if (!ok)
        refocusLater(this);
    emit validated(ok);
}

// --- complement memo ---------------------------------------------------------------------

QString TEditComplementoItem::Valor() const
{
    // The handler wins over the control and is called even when the control is gone.
    if (OnAlterando)
        return OnAlterando(*this);
    // The QPointer becomes null when the control is destroyed, so a variable that outlives its
    // control yields an empty text.
    QWidget *w = Controle.data();
    if (!w)
        return QString();
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    if (auto *m = qobject_cast<QPlainTextEdit *>(w))
        return m->toPlainText();
    // QTextEdit and QPlainTextEdit are not related by inheritance, so each needs its own cast.
    if (auto *t = qobject_cast<QTextEdit *>(w))
        return t->toPlainText();
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text();
    if (auto *b = qobject_cast<QAbstractButton *>(w); b && b->isCheckable())
        return b->isChecked() ? QStringLiteral("Sim") : QStringLiteral("Não");
    return QString();
}

// Registers a variable, or rebinds it when the name exists in any case: adding "dcto" after "DCTO"
// replaces control and handler but keeps the first spelling and place. The returned reference
// points into the vector, so use it before the next Add or Clear. A name with characters other
// than letters, digits and '_' is stored, but Substituir will not match it.
TEditComplementoItem &TEditsComplemento::Add(const QString &variavel, QWidget *controle,
                                             std::function<QString(const TEditComplementoItem &)> onAlterando)
{
    QString name = variavel.trimmed();
    // Accepts "#DCTO#" as well as "DCTO". The size test keeps a single '#' from counting as both
    // opening and closing mark.
    if (name.size() >= 2 && name.startsWith(QLatin1Char('#')) && name.endsWith(QLatin1Char('#')))
        name = name.mid(1, name.size() - 2);
    for (auto &it : m_items) {
        if (it.Variavel.compare(name, Qt::CaseInsensitive) == 0) {
            it.Controle = controle;
            it.OnAlterando = std::move(onAlterando);
            return it;
        }
    }
    TEditComplementoItem item;
    item.Variavel = name;
    item.Controle = controle;
    item.OnAlterando = std::move(onAlterando);
    m_items.push_back(std::move(item));
    return m_items.back();
}

// Expects the bare name, without '#' or surrounding blanks. The pointer is into the vector and
// lasts only until the list changes.
const TEditComplementoItem *TEditsComplemento::Find(const QString &variavel) const
{
    for (const auto &it : m_items)
        if (it.Variavel.compare(variavel, Qt::CaseInsensitive) == 0)
            return &it;
    return nullptr;
}

// One pass from left to right; inserted values are not scanned again, so a '#' inside a value
// stays. With DCTO worth "123", "NF #DCTO# a" opens at 3 and closes at 8, and copying resumes at
// 9, giving "NF 123 a".
QString TEditsComplemento::Substituir(const QString &texto) const
{
    QString out;
    out.reserve(texto.size());
    int i = 0;
    const int n = int(texto.size());
    while (i < n) {
        const QChar c = texto[i];
        if (c != QLatin1Char('#')) {
            out += c;
            ++i;
            continue;
        }
        // Must be tested before looking for a name, or the second '#' of the pair could be taken
        // as a closing mark.
        if (i + 1 < n && texto[i + 1] == QLatin1Char('#')) {
            out += QLatin1Char('#');
            i += 2;
            continue;
        }
        const int j = int(texto.indexOf(QLatin1Char('#'), i + 1));
        if (j > i) {
            const QStringView name = QStringView(texto).mid(i + 1, j - i - 1);
            if (isName(name)) {
                if (const TEditComplementoItem *item = Find(name.toString())) {
                    out += item->Valor();
                    i = j + 1;
                    continue;
                }
            }
        }
        out += c;   // a lone '#' or an unknown name stays as typed
        // Moves on by one character only, so the '#' that failed to close this name can still open
        // the next: in "#x y#DCTO#" the variable is found.
        ++i;
    }
    return out;
}

TEdit_Memo_Complemento_QZM::TEdit_Memo_Complemento_QZM(QWidget *parent) : QPlainTextEdit(parent)
{
    // Without this, Tab would insert a tab character instead of leaving.
    setTabChangesFocus(true);
    m_exit = new ControlExit(this);
    m_exit->setMoveOnEnter(false);   // Enter makes a new line
    m_exit->setArrowsLeave(false);
    connect(m_exit, &ControlExit::entered, this, &TEdit_Memo_Complemento_QZM::OnEnter);
    connect(m_exit, &ControlExit::leaving, this, [this](TExitKind kind) {
        if (m_substituirAoSair && isForwardExit(kind))
            SubstituirVariaveis();
    });
    connect(m_exit, &ControlExit::exited, this, &TEdit_Memo_Complemento_QZM::OnExit);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // Runs before OnChange so that listeners see the text already cut to the limit.
        enforceMax();
        emit OnChange();
    });
}

void TEdit_Memo_Complemento_QZM::SubstituirVariaveis()
{
    const QString t = GetTextoSubstituido();
    // Setting equal text would still reset the cursor and the undo history and report a change.
    if (t != toPlainText())
        setPlainText(t);
}

QStringList TEdit_Memo_Complemento_QZM::VariaveisUsadas() const
{
    QStringList out;
    const QString t = toPlainText();
    const int n = int(t.size());
    int i = 0;
    while (i < n) {
        if (t[i] != QLatin1Char('#')) {
            ++i;
            continue;
        }
        if (i + 1 < n && t[i + 1] == QLatin1Char('#')) {
            i += 2;
            continue;
        }
        const int j = int(t.indexOf(QLatin1Char('#'), i + 1));
        if (j > i && isName(QStringView(t).mid(i + 1, j - i - 1))) {
            const QString name = t.mid(i + 1, j - i - 1);
            // Each name is listed once, in its first spelling: "#DCTO# #dcto#" gives only "DCTO".
            if (!out.contains(name, Qt::CaseInsensitive))
                out << name;
            i = j + 1;
        } else {
            ++i;
        }
    }
    return out;
}

// A negative limit counts as 0, no limit. A new limit cuts text already there.
void TEdit_Memo_Complemento_QZM::SetMaxLength(int n)
{
    m_maxLength = qMax(0, n);
    enforceMax();
}

void TEdit_Memo_Complemento_QZM::enforceMax()
{
    if (m_maxLength <= 0)
        return;
    const QString t = toPlainText();
    if (t.size() <= m_maxLength)
        return;
    // setPlainText would emit textChanged and come back here through the constructor's handler,
    // giving a second OnChange for one edit.
    const QSignalBlocker block(this);
    // The cut is made at the end, wherever the typing was: with a limit of 5, an "X" typed after
    // "ab" in "abcde" leaves "abXcd".
    setPlainText(t.left(m_maxLength));
    moveCursor(QTextCursor::End);
}

// --- TEdit_Classificacao_Zorvanta ------------------------------------------------------------

TEdit_Classificacao_Zorvanta::TEdit_Classificacao_Zorvanta(QWidget *parent) : QLineEdit(parent)
{
    m_exit = new ControlExit(this);
    connect(m_exit, &ControlExit::entered, this, &TEdit_Classificacao_Zorvanta::OnEnter);
    connect(m_exit, &ControlExit::exited, this, &TEdit_Classificacao_Zorvanta::OnExit);
    connect(this, &QLineEdit::textChanged, this, [this] { emit OnChange(); });
    connect(this, &QLineEdit::textEdited, this, &TEdit_Classificacao_Zorvanta::onEdited);
}

QString TEdit_Classificacao_Zorvanta::Formatar(const QString &digitos, const QString &mascara)
{
    QString d;
    for (QChar c : digitos)
        if (c.isDigit())
            d += c;
    // Without a mask the points are lost, which is why SetClassificacao and onEdited deal with
    // that case before calling here.
    if (mascara.isEmpty())
        return d;
    QString out;
    int k = 0;
    for (QChar m : mascara) {
        // Stops before the next separator is copied, so a point appears only once a digit follows
        // it.
        if (k >= d.size())
            break;
        if (m == QLatin1Char('9')) {
            out += d[k++];
        } else {
            out += m;
        }
    }
    // Digits beyond the mask are dropped; a separator is never left last.
    while (!out.isEmpty() && !out.back().isDigit())
        out.chop(1);
    return out;
}

void TEdit_Classificacao_Zorvanta::SetMascara(const QString &mascara)
{
    m_mascara = mascara;
    // 32767 is QLineEdit's own default limit, restored when the mask is removed.
    setMaxLength(mascara.isEmpty() ? 32767 : int(mascara.size()));
    if (!text().isEmpty())
        setText(Formatar(text(), m_mascara));
}

void TEdit_Classificacao_Zorvanta::SetClassificacao(const QString &c)
{
    setText(m_mascara.isEmpty() ? c : Formatar(c, m_mascara));
}

void TEdit_Classificacao_Zorvanta::onEdited(const QString &t)
{
    if (m_mascara.isEmpty()) {
        QString clean;
        for (QChar c : t)
            if (c.isDigit() || c == QLatin1Char('.'))
                clean += c;
        if (clean != t)
            setText(clean);
        return;
    }
    const QString f = Formatar(t, m_mascara);
    if (f != t) {
        setText(f);
        setCursorPosition(int(f.size()));
    }
}

// A level begun counts as a level, so "1.1.0" gives 3; empty parts are skipped, so a final point
// adds none.
int TEdit_Classificacao_Zorvanta::Nivel() const
{
    const QString t = text();
    if (t.isEmpty())
        return 0;
    return int(t.split(QLatin1Char('.'), Qt::SkipEmptyParts).size());
}

// Comparing lengths is enough because Formatar fills the mask from the left, one character for
// each position.
bool TEdit_Classificacao_Zorvanta::Completa() const
{
    if (m_mascara.isEmpty())
        return !text().isEmpty();
    return text().size() == m_mascara.size();
}

// Cuts at the last '.', whatever separators the mask uses, as Nivel does.
QString TEdit_Classificacao_Zorvanta::GetNivelAcima() const
{
    const QString t = text();
    const int dot = int(t.lastIndexOf(QLatin1Char('.')));
    return dot < 0 ? QString() : t.left(dot);
}

// --- TDBText_Padrao_QZM ----------------------------------------------------------------------

TDBText_Padrao_QZM::TDBText_Padrao_QZM(QWidget *parent) : QLabel(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// Keeps the value as given, so GetValorCurr returns it unrounded, whatever decimals are shown.
// Decimals outside 0 to 4 are brought to the nearest bound.
void TDBText_Padrao_QZM::SetValorCurr(Currency valor, int decimais)
{
    m_valor = valor;
    const int d = qBound(0, decimais, 4);
    setText(valor.rounded(d).format(d));
    // The sign is taken after rounding, so a tiny negative that displays as zero is not painted
    // red. The style sheet is replaced on every call, so one set from outside does not last.
    setStyleSheet(valor.rounded(d).isNegative() ? QStringLiteral("color: #b00000;") : QString());
}

// Leaves the caption blank rather than showing a zero, and resets the stored value and the red as
// well.
void TDBText_Padrao_QZM::Limpar()
{
    m_valor = Currency();
    clear();
    setStyleSheet(QString());
}

} // namespace zorv
