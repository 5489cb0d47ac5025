/*
 * Routes message boxes, questions, file pickers, credential prompts and inconsistency lists
 * through one replaceable service. The free functions build a request and pass it to
 * dialogService(), which gives the installed service or, if there is none, the desktop one. The
 * desktop service opens Qt dialogs when a screen is there; without one, as in the base class
 * defaults and in the task service, a plain information notice is logged or collected and a
 * request that needs an answer throws EDialogInTask. The scripted service takes its answers from
 * queues filled beforehand and records what was asked. Remembered answers belong to the service,
 * so installing another one also changes which answers are remembered.
 */
#include "platform/ui/Dialogs.h"

#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/TextMarkers.h"
#include "platform/ui/TInconsistencias_QZM.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>
#include <QtDebug>

namespace zorv {

namespace {

const QString kTitulo = QStringLiteral("Zorvanta Contábil");
const QString kNaoMostrar = QStringLiteral("Não mostrar novamente");

// Returns the pointer by reference so that setDialogService can swap it. Null means that nothing
// is installed and the desktop service answers. There is one for the whole process, not one per
// thread.
std::unique_ptr<DialogService> &installed()
{
    static std::unique_ptr<DialogService> service;
    return service;
}

// Built on first use and kept apart from installed(), so taking an installed service away falls
// back to this same object.
DesktopDialogs &desktop()
{
    static DesktopDialogs d;
    return d;
}

// mbPersonalizados accepts nothing, since the buttons of a custom box are not known here.
bool acceptsAnswer(TMsgDlgBotoes botoes, int answer)
{
    switch (botoes) {
    case mbOK: return answer == mrOk;
    case mbYesNo: return answer == mrYes || answer == mrNo;
    case mbYesNoCancel: return answer == mrYes || answer == mrNo || answer == mrCancel;
    case mbPersonalizados: return false;
    }
    return false;
}

// The range test relies on the four types being consecutive, mtWarning first and mtConfirmation
// last. A number outside that range becomes a warning.
TMsgDlgTipo tipoOf(int tipo)
{
    return tipo >= mtWarning && tipo <= mtConfirmation ? TMsgDlgTipo(tipo) : mtWarning;
}

// Screens pass plain integers; a value other than the two question sets, mbPersonalizados
// included, becomes a lone OK.
TMsgDlgBotoes botoesOf(int botoes)
{
    return botoes == mbYesNoCancel || botoes == mbYesNo ? TMsgDlgBotoes(botoes) : mbOK;
}

// "&Sim" -> "Sim"; "&&" stands for one "&".
QString semAcelerador(const QString &caption)
{
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            // The bounds test comes first, so a "&" at the very end is dropped without reading
            // past the text. In "A && B" the first "&" writes one "&" and the extra ++i skips the
            // second.
            if (i + 1 < caption.size() && caption[i + 1] == u'&')
                out += u'&', ++i;
            continue;
        }
        out += caption[i];
    }
    return out;
}

// The buttons of the standard boxes, as the desktop shows them.
std::vector<TBotaoDlg> botoesPadrao(TMsgDlgBotoes botoes)
{
    switch (botoes) {
    case mbYesNo: return {{QStringLiteral("&Sim"), mrYes}, {QStringLiteral("&Não"), mrNo}};
    case mbYesNoCancel:
        return {{QStringLiteral("&Sim"), mrYes}, {QStringLiteral("&Não"), mrNo}, {QStringLiteral("&Cancelar"), mrCancel}};
    case mbOK:
    case mbPersonalizados: break;
    }
    return {{QStringLiteral("OK"), mrOk}};
}

bool temResultado(const std::vector<TBotaoDlg> &botoes, int resultado)
{
    for (const TBotaoDlg &b : botoes)
        if (b.resultado == resultado)
            return true;
    return false;
}

// A box that asks nothing: one button and no check box.
bool soAviso(const TPerguntaDlg &p) { return p.botoes.size() <= 1 && p.caixa.isEmpty(); }

// With no buttons the result is mrOk, the same as that of the OK button DesktopDialogs::choose
// adds to an empty list.
int resultadoAviso(const TPerguntaDlg &p) { return p.botoes.empty() ? mrOk : p.botoes.front().resultado; }

QStringList captionsLidos(const std::vector<TBotaoDlg> &botoes)
{
    QStringList out;
    for (const TBotaoDlg &b : botoes)
        out << semAcelerador(b.caption);
    return out;
}

// Null when no window of the application is active; the dialog then opens without a parent.
QWidget *janelaAtiva() { return QApplication::activeWindow(); }

QStyle::StandardPixmap iconeDe(TMsgDlgTipo tipo)
{
    switch (tipo) {
    case mtWarning: return QStyle::SP_MessageBoxWarning;
    case mtError: return QStyle::SP_MessageBoxCritical;
    case mtInformation: return QStyle::SP_MessageBoxInformation;
    case mtConfirmation: return QStyle::SP_MessageBoxQuestion;
    }
    return QStyle::SP_MessageBoxInformation;
}

// The desktop box: icon, text, an optional check box and the buttons in the
// order given. Enter presses the default button, Escape gives resultadoEsc,
// the arrows move between the buttons and a button's accelerator letter
// presses it even without Alt, as in the message boxes people know.
class CaixaMensagem : public QDialog {
public:
    // The result starts as the Escape answer and only a button click replaces it, so Escape or
    // closing the window needs no handler of its own.
    CaixaMensagem(QWidget *parent, const TPerguntaDlg &p) : QDialog(parent), m_resultado(p.resultadoEsc)
    {
        setObjectName(QStringLiteral("CaixaMensagem"));
        setWindowTitle(kTitulo);
        auto *icone = new QLabel(this);
        const int lado = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        icone->setPixmap(style()->standardIcon(iconeDe(p.tipo), nullptr, this).pixmap(lado, lado));
        icone->setAlignment(Qt::AlignTop);
        auto *texto = new QLabel(interpretMarkers(p.texto), this);
        texto->setObjectName(QStringLiteral("lbTexto"));
        texto->setWordWrap(true);
        // Plain text keeps a "<" in the message, say from a file name or a value, from being read
        // as markup.
        texto->setTextFormat(Qt::PlainText);
        texto->setTextInteractionFlags(Qt::TextSelectableByMouse);
        texto->setMinimumWidth(340);

        auto *direita = new QVBoxLayout;
        direita->addWidget(texto);
        if (!p.caixa.isEmpty()) {
            m_caixa = new QCheckBox(p.caixa, this);
            m_caixa->setObjectName(QStringLiteral("ckCaixa"));
            direita->addSpacing(6);
            direita->addWidget(m_caixa);
        }
        direita->addStretch();
        auto *topo = new QHBoxLayout;
        topo->addWidget(icone);
        topo->addSpacing(10);
        topo->addLayout(direita, 1);

        auto *linhaBotoes = new QHBoxLayout;
        linhaBotoes->addStretch();
        for (size_t i = 0; i < p.botoes.size(); ++i) {
            auto *b = new QPushButton(p.botoes[i].caption, this);
            b->setObjectName(QStringLiteral("btBotao%1").arg(i));
            // Qt makes dialog buttons autoDefault, which would move the default along with the
            // focus. Turned off, the default stays on the button chosen by p.padrao and
            // keyPressEvent deals with Enter on a focused button.
            b->setAutoDefault(false);
            const int resultado = p.botoes[i].resultado;
            connect(b, &QPushButton::clicked, this, [this, resultado] {
                // Must be set before done() ends exec(). The caller reads resposta() and ignores
                // the dialog code, which is Accepted for a "No" button too.
                m_resultado = resultado;
                done(QDialog::Accepted);
            });
            linhaBotoes->addWidget(b);
            m_botoes.push_back(b);
        }
        auto *tudo = new QVBoxLayout(this);
        tudo->addLayout(topo);
        tudo->addSpacing(8);
        tudo->addLayout(linhaBotoes);

        // An index out of range falls back to the first button: with two buttons, both -1 and 2
        // give 0.
        const int padrao = p.padrao >= 0 && size_t(p.padrao) < m_botoes.size() ? p.padrao : 0;
        if (!m_botoes.empty()) {
            m_botoes[size_t(padrao)]->setDefault(true);
            m_botoes[size_t(padrao)]->setFocus();
        }
    }

    // Reads the check box after Escape as well; whether the answer is worth keeping is decided in
    // MessageDlgNaoMostrar.
    TRespostaDlg resposta() const { return {m_resultado, m_caixa && m_caixa->isChecked()}; }

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        // Shift and the keypad flag are left out of the mask on purpose of the tests below:
        // Shift+S still presses "&Sim" and the keypad Enter still counts, while Alt, Ctrl and Meta
        // combinations go to Qt.
        const auto mods = e->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
        if (!mods) {
            if (e->key() == Qt::Key_Left || e->key() == Qt::Key_Right) {
                moveFoco(e->key() == Qt::Key_Right ? 1 : -1);
                return;
            }
            if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
                // Presses the focused button, which may no longer be the default one. If the focus
                // is elsewhere, such as on the check box, the loop finds nothing and QDialog
                // presses the default button.
                for (QPushButton *b : m_botoes)
                    if (b == focusWidget()) {
                        b->click();
                        return;
                    }
            }
            for (QPushButton *b : m_botoes) {
                // The mnemonic of "&Sim" is Alt+S; comparing only its key part lets a plain S
                // match. A caption without an accelerator gives an empty sequence, whose first
                // element must not be read. If two buttons share a letter, the first one wins.
                const QKeySequence atalho = QKeySequence::mnemonic(b->text());
                if (!atalho.isEmpty() && atalho[0].key() == e->key()) {
                    b->click();
                    return;
                }
            }
        }
        QDialog::keyPressEvent(e); // Enter: default button; Escape: reject
    }

private:
    void moveFoco(int passo)
    {
        // Without this test the modulo below would divide by zero.
        if (m_botoes.empty())
            return;
        // When no button has the focus, counting starts at the first one, so a step to the right
        // goes to the second.
        int atual = 0;
        for (size_t i = 0; i < m_botoes.size(); ++i)
            if (m_botoes[i] == focusWidget())
                atual = int(i);
        const int n = int(m_botoes.size());
        // The remainder of a negative number is negative in C++, hence the added n. With three
        // buttons, a step of -1 from 0 gives (-1 + 3) % 3 = 2, the last one.
        m_botoes[size_t(((atual + passo) % n + n) % n)]->setFocus();
    }

    int m_resultado;
    // Stays null when the question has no check box caption.
    QCheckBox *m_caixa = nullptr;
    // In the order of TPerguntaDlg::botoes, so p.padrao can index it. The dialog owns the buttons
    // as their parent.
    std::vector<QPushButton *> m_botoes;
};

// The user and password prompt of the desktop.
class CaixaCredenciais : public QDialog {
public:
    CaixaCredenciais(QWidget *parent, const TPedidoCredenciais &p) : QDialog(parent)
    {
        setObjectName(QStringLiteral("CaixaCredenciais"));
        // An empty title falls back to the one used by the message boxes.
        setWindowTitle(p.titulo.isEmpty() ? kTitulo : p.titulo);
        auto *tudo = new QVBoxLayout(this);
        if (!p.mensagem.isEmpty()) {
            auto *msg = new QLabel(interpretMarkers(p.mensagem), this);
            msg->setWordWrap(true);
            msg->setTextFormat(Qt::PlainText);
            tudo->addWidget(msg);
        }
        auto *form = new QFormLayout;
        m_usuario = new QLineEdit(p.usuario, this);
        m_usuario->setObjectName(QStringLiteral("edUsuario"));
        m_usuario->setMaxLength(60);
        m_usuario->setReadOnly(p.usuarioFixo);
        // The "&" in a row label makes Alt with that letter jump to the field, because QFormLayout
        // ties the label to it.
        form->addRow(QStringLiteral("&Usuário:"), m_usuario);
        m_senha = novaSenha(QStringLiteral("edSenha"));
        form->addRow(QStringLiteral("&Senha:"), m_senha);
        if (p.confirmarSenha) {
            m_confirmacao = novaSenha(QStringLiteral("edConfirmacao"));
            form->addRow(QStringLiteral("&Confirme a senha:"), m_confirmacao);
        }
        tudo->addLayout(form);
        auto *botoes = new QDialogButtonBox(this);
        botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
        botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
        connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
        tudo->addWidget(botoes);
        // Enter moves on to the next field; on the last one it confirms.
        connect(m_usuario, &QLineEdit::returnPressed, this, [this] { m_senha->setFocus(); });
        connect(m_senha, &QLineEdit::returnPressed, this, [this] {
            if (m_confirmacao)
                m_confirmacao->setFocus();
            else
                accept();
        });
        if (m_confirmacao)
            connect(m_confirmacao, &QLineEdit::returnPressed, this, &QDialog::accept);
        (p.usuarioFixo || !p.usuario.isEmpty() ? m_senha : m_usuario)->setFocus();
        setMinimumWidth(360);
    }

    // Only the user name is trimmed, since spaces can be part of a password. The confirmation is
    // returned without being compared, so the caller has to do that; it is empty when it was not
    // asked for.
    TCredenciais credenciais() const
    {
        return {m_usuario->text().trimmed(), m_senha->text(), m_confirmacao ? m_confirmacao->text() : QString()};
    }

private:
    // Both password fields are made here so that they share one length limit. With different
    // limits, a long password typed twice could be cut at two places and no longer match.
    QLineEdit *novaSenha(const QString &nome)
    {
        auto *e = new QLineEdit(this);
        e->setObjectName(nome);
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(128);
        return e;
    }

    QLineEdit *m_usuario = nullptr;
    QLineEdit *m_senha = nullptr;
    QLineEdit *m_confirmacao = nullptr;
};

// What an implementation that cannot show anything does.
int mensagemSemTela(const QString &text, TMsgDlgTipo tipo, TMsgDlgBotoes botoes, QStringList *log)
{
    const QString read = interpretMarkers(text);
    // Only an information box with a lone OK can go unseen. A warning or an error throws even
    // though it has just one button, and the exception carries the text the user would have read.
    if (tipo == mtInformation && botoes == mbOK) {
        if (log)
            *log << read;
        else
            qInfo().noquote() << read;
        return mrOk;
    }
    throw EDialogInTask(read);
}

TRespostaDlg perguntaSemTela(const TPerguntaDlg &p, QStringList *log)
{
    const QString read = interpretMarkers(p.texto);
    // Same rule as mensagemSemTela, but the single button may have its own result, which is
    // returned as if it had been pressed.
    if (p.tipo == mtInformation && soAviso(p)) {
        if (log)
            *log << read;
        else
            qInfo().noquote() << read;
        return {resultadoAviso(p), false};
    }
    throw EDialogInTask(read);
}

// [[noreturn]] lets callers that must return a value end with this call.
[[noreturn]] void arquivoSemTela(const TPedidoArquivo &p)
{
    throw EDialogInTask(QStringLiteral("Não é possível escolher um arquivo ou uma pasta sem uma tela: %1")
                            .arg(interpretMarkers(p.titulo)));
}

[[noreturn]] void credenciaisSemTela(const TPedidoCredenciais &p)
{
    // Uses the message when there is no title, so the exception still tells which prompt could not
    // be shown.
    throw EDialogInTask(QStringLiteral("Não é possível pedir usuário e senha sem uma tela: %1")
                            .arg(interpretMarkers(p.titulo.isEmpty() ? p.mensagem : p.titulo)));
}

void inconsistenciasSemTela(TInconsistencias_QZM &lista, QStringList *log)
{
    const QString texto = lista.Texto();
    // Errors stop the work with the whole list as the exception text; a list with lesser entries
    // only is written to the log.
    if (lista.CountErros() > 0)
        throw EDialogInTask(texto);
    if (log)
        *log << texto;
    else
        qInfo().noquote() << texto;
}

QSettings abreSettings(const QString &arquivo)
{
    // QSettings cannot be copied, so both branches must stay unnamed temporaries that are built
    // directly in the caller's variable. Returning a named local would not compile.
    return arquivo.isEmpty()
               ? QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Zorvanta"),
                           QStringLiteral("ZorvantaContabil"))
               : QSettings(arquivo, QSettings::IniFormat);
}

// A settings key free of the separators QSettings gives a meaning to.
QString chaveSettings(const QString &chave)
{
    // The encoding turns "/" into "%2F", so a key cannot open a settings group, and "|" into
    // "%7C". The key has to be the last arg(): its "%2" sequences would otherwise be taken for
    // placeholders by the next call. WP_CODIGOUSUARIO keeps the answers of different users apart.
    return QStringLiteral("NaoMostrarNovamente/%1/%2")
        .arg(hostGlobals().WP_CODIGOUSUARIO)
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(chave)));
}

} // namespace

// --- stores of "Não mostrar novamente" -------------------------------------

TLembrancasDlg::~TLembrancasDlg() = default;

// An empty optional means "never answered", which a plain number could not say: 0 is a valid
// answer, given for the first button by MessageDlgBotoes.
std::optional<int> TLembrancasMemoria::resposta(const QString &chave) const
{
    const auto it = m_respostas.find(chave);
    if (it == m_respostas.end())
        return std::nullopt;
    return it->second;
}

void TLembrancasMemoria::guarda(const QString &chave, int resposta) { m_respostas[chave] = resposta; }

void TLembrancasMemoria::esquece(const QString &chave) { m_respostas.erase(chave); }

TLembrancasSettings::TLembrancasSettings(const QString &arquivo) : m_arquivo(arquivo) {}

std::optional<int> TLembrancasSettings::resposta(const QString &chave) const
{
    QSettings s = abreSettings(m_arquivo);
    bool ok = false;
    // A missing entry and one that is not a number both leave ok false, so a damaged entry just
    // makes the question appear again.
    const int r = s.value(chaveSettings(chave)).toInt(&ok);
    if (!ok)
        return std::nullopt;
    return r;
}

void TLembrancasSettings::guarda(const QString &chave, int resposta)
{
    // The object lives only for this call, and its destructor writes the pending change to the
    // file.
    QSettings s = abreSettings(m_arquivo);
    s.setValue(chaveSettings(chave), resposta);
}

void TLembrancasSettings::esquece(const QString &chave)
{
    QSettings s = abreSettings(m_arquivo);
    s.remove(chaveSettings(chave));
}

// --- the service ------------------------------------------------------------

DialogService::DialogService() : m_lembrancas(std::make_unique<TLembrancasMemoria>()) {}

DialogService::~DialogService() = default;

TRespostaDlg DialogService::choose(const TPerguntaDlg &pergunta) { return perguntaSemTela(pergunta, nullptr); }

QString DialogService::pickFile(const TPedidoArquivo &pedido) { arquivoSemTela(pedido); }

std::optional<TCredenciais> DialogService::credentials(const TPedidoCredenciais &pedido)
{
    credenciaisSemTela(pedido);
}

void DialogService::showInconsistencies(TInconsistencias_QZM &lista) { inconsistenciasSemTela(lista, nullptr); }

// Takes ownership and destroys the store used until now. Null is replaced by a fresh memory store,
// so m_lembrancas always points to one.
void DialogService::setLembrancas(std::unique_ptr<TLembrancasDlg> lembrancas)
{
    m_lembrancas = lembrancas ? std::move(lembrancas) : std::make_unique<TLembrancasMemoria>();
}

// The reference to an installed service holds only as long as its owner keeps it alive, so fetch
// it for each use instead of storing it across a setDialogService call.
DialogService &dialogService()
{
    if (installed())
        return *installed();
    return desktop();
}

// Hands the earlier service back to the caller, who can install it again afterwards. Passing null
// returns to the desktop service.
std::unique_ptr<DialogService> setDialogService(std::unique_ptr<DialogService> service)
{
    std::unique_ptr<DialogService> previous = std::move(installed());
    installed() = std::move(service);
    return previous;
}

// --- the functions the screens call ----------------------------------------

int MessageDlgQZM(const QString &text, int tipo, int botoes, int)
{
    return dialogService().message(text, tipoOf(tipo), botoesOf(botoes));
}

void DlgWarOk(const QString &text, int) { dialogService().message(text, mtWarning, mbOK); }
void DlgInfOk(const QString &text, int) { dialogService().message(text, mtInformation, mbOK); }
void DlgErrOk(const QString &text, int) { dialogService().message(text, mtError, mbOK); }
// There is no cancel button here, so Escape on the desktop counts as mrNo; DlgConfSimNaoEsc tells
// the two apart.
int DlgConfSimNao(const QString &text, int) { return dialogService().message(text, mtConfirmation, mbYesNo); }
int DlgConfSimNaoEsc(const QString &text, int) { return dialogService().message(text, mtConfirmation, mbYesNoCancel); }

int MessageDlgQZMBotoes(const QString &text, int tipo, const std::vector<TBotaoDlg> &botoes, int resultadoEsc,
                        int padrao)
{
    TPerguntaDlg p;
    p.texto = text;
    p.tipo = tipoOf(tipo);
    p.botoes = botoes;
    p.resultadoEsc = resultadoEsc;
    p.padrao = padrao;
    return dialogService().choose(p).resultado;
}

// The result is the position of the button: two captions give 0 or 1. Escape gives -1, which no
// position can equal.
int MessageDlgBotoes(const QString &text, int tipo, const QStringList &captions, int padrao)
{
    std::vector<TBotaoDlg> botoes;
    for (int i = 0; i < captions.size(); ++i)
        botoes.push_back({captions[i], i});
    return MessageDlgQZMBotoes(text, tipo, botoes, -1, padrao);
}

int DlgConfSimNaoTodos(const QString &text, bool comCancelar)
{
    // The accelerators S, T, N, O and C must stay different, because CaixaMensagem presses the
    // first button whose letter matches.
    std::vector<TBotaoDlg> botoes{{QStringLiteral("&Sim"), mrYes},
                                  {QStringLiteral("Sim para &todos"), mrYesToAll},
                                  {QStringLiteral("&Não"), mrNo},
                                  {QStringLiteral("Não para t&odos"), mrNoToAll}};
    if (comCancelar)
        botoes.push_back({QStringLiteral("&Cancelar"), mrCancel});
    // Escape means cancel only when that button is offered. Otherwise it is mrNo, which refuses
    // this item without deciding for the rest.
    return MessageDlgQZMBotoes(text, mtConfirmation, botoes, comCancelar ? mrCancel : mrNo);
}

int TRespostaParaTodos::Pergunta(const QString &texto)
{
    // Once an answer holds for all, it is returned without a dialog and the text is not shown.
    // m_perguntou tells whether the latest call really asked.
    if (ParaTodos()) {
        m_perguntou = false;
        return m_atual;
    }
    m_perguntou = true;
    m_atual = DlgConfSimNaoTodos(texto, m_comCancelar);
    return m_atual;
}

bool TRespostaParaTodos::Sim(const QString &texto)
{
    // No, no to all and cancel all come out as false. A loop that has to stop on cancel needs the
    // number from Pergunta.
    const int r = Pergunta(texto);
    return r == mrYes || r == mrYesToAll;
}

void TRespostaParaTodos::Reinicia()
{
    // Drops the previous answer, so that a "yes to all" given for one batch does not decide the
    // next.
    m_atual = mrNo;
    m_perguntou = false;
}

int MessageDlgNaoMostrar(const QString &chave, TPerguntaDlg pergunta)
{
    // One reference serves both the lookup and the saving, so the answer goes to the store that
    // was consulted.
    DialogService &service = dialogService();
    // The stored number is returned without being checked against the buttons, so a key must
    // always go with the same set of results.
    if (const std::optional<int> lembrada = service.lembrancas().resposta(chave))
        return *lembrada;
    // With a caption set, the question no longer counts as a plain notice. Without a screen it
    // therefore throws even if it has one button, unless an answer is already remembered.
    if (pergunta.caixa.isEmpty())
        pergunta.caixa = kNaoMostrar;
    const TRespostaDlg r = service.choose(pergunta);
    // Escape (an answer no button gives) is never kept.
    if (r.caixaMarcada && temResultado(pergunta.botoes, r.resultado))
        service.lembrancas().guarda(chave, r.resultado);
    return r.resultado;
}

void EsqueceNaoMostrar(const QString &chave) { dialogService().lembrancas().esquece(chave); }

// The message text is not part of the key, so questions of one window class with the same buttons
// and check box share an answer. For a QWidget owner, "&Sim" and "&Não" give "QWidget|Sim|Não|"
// followed by the check box caption. Leaving the accelerators out means that moving a "&" does not
// lose the answer.
QString ChaveDlgConfSimNaoExtra(QWidget *owner, const QString &botao1, const QString &botao2, const QString &caixa)
{
    const QString dono = owner ? QString::fromLatin1(owner->metaObject()->className()) : QString();
    return QStringList{dono, semAcelerador(botao1), semAcelerador(botao2), semAcelerador(caixa)}.join(u'|');
}

int DlgConfSimNaoExtra(QWidget *owner, const QString &text, const QString &botao1, const QString &botao2,
                       const QString &caixa, int padrao, int)
{
    TPerguntaDlg p;
    p.texto = text;
    p.tipo = mtConfirmation;
    p.botoes = {{botao1, mrYes}, {botao2, mrNo}};
    // Neither button gives mrCancel, so MessageDlgNaoMostrar never remembers an Escape from this
    // box.
    p.resultadoEsc = mrCancel;
    // The caller counts buttons from 1 and the request from 0: 2 becomes 1, and other values
    // choose the first button.
    p.padrao = padrao == 2 ? 1 : 0;
    p.caixa = caixa.isEmpty() ? kNaoMostrar : caixa;
    // The key is built from the caption really shown. To forget this answer, a caller that left
    // caixa empty must build the key with the default caption, not with an empty one.
    return MessageDlgNaoMostrar(ChaveDlgConfSimNaoExtra(owner, botao1, botao2, p.caixa), p);
}

QString ConverteFiltroArquivos(const QString &filtros)
{
    // Text without a "|" or with ";;" is taken to be in the Qt form already and passes unchanged.
    if (!filtros.contains(u'|') || filtros.contains(QStringLiteral(";;")))
        return filtros;
    const QStringList partes = filtros.split(u'|');
    QStringList out;
    for (int i = 0; i + 1 < partes.size(); i += 2) {
        const QString padroes = partes[i + 1].split(u';', Qt::SkipEmptyParts).join(u' ');
        // Giving both values to one arg() call fills them in a single pass, so a "%2" inside a
        // description is not replaced.
        out << QStringLiteral("%1 (%2)").arg(partes[i].trimmed(), padroes.trimmed());
    }
    if (partes.size() % 2 != 0 && !partes.last().trimmed().isEmpty())
        out << partes.last().trimmed();
    return out.join(QStringLiteral(";;"));
}

namespace {
QString pedeArquivo(TTipoArquivoDlg tipo, const QString &titulo, const QString &filtros, const QString &inicial)
{
    TPedidoArquivo p;
    p.tipo = tipo;
    p.titulo = titulo;
    // Converted before the service is chosen, so each implementation receives the Qt form.
    p.filtros = ConverteFiltroArquivos(filtros);
    p.inicial = inicial;
    return dialogService().pickFile(p);
}
} // namespace

QString AbrirArquivoDlg(const QString &titulo, const QString &filtros, const QString &pasta)
{
    return pedeArquivo(TTipoArquivoDlg::Abrir, titulo, filtros, pasta);
}

QString SalvarArquivoDlg(const QString &titulo, const QString &arquivoSugerido, const QString &filtros)
{
    // The suggested file travels in the same field that holds the starting folder for the other
    // two pickers.
    return pedeArquivo(TTipoArquivoDlg::Salvar, titulo, filtros, arquivoSugerido);
}

QString SelecionarPastaDlg(const QString &titulo, const QString &pasta)
{
    return pedeArquivo(TTipoArquivoDlg::Pasta, titulo, QString(), pasta);
}

std::optional<TCredenciais> PedeCredenciais(const TPedidoCredenciais &pedido)
{
    return dialogService().credentials(pedido);
}

// --- desktop ----------------------------------------------------------------

DesktopDialogs::DesktopDialogs(bool mesmoSemTela) : m_mesmoSemTela(mesmoSemTela)
{
    // Replaces the memory store set by the base constructor, so that answers outlive the program
    // run.
    setLembrancas(std::make_unique<TLembrancasSettings>());
}

bool DesktopDialogs::semTela() const
{
    // Lets the caller force real dialogs even on a platform without a screen; it has to be tested
    // before the other checks.
    if (m_mesmoSemTela)
        return false;
    // Widgets need a QApplication. The cast also gives null when there is no application object or
    // only a console one.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return true;
    const QString plataforma = QGuiApplication::platformName();
    // These Qt platforms display nothing, so exec() would wait for a click that cannot come.
    return plataforma == QLatin1String("offscreen") || plataforma == QLatin1String("minimal");
}

int DesktopDialogs::message(const QString &text, TMsgDlgTipo tipo, TMsgDlgBotoes botoes)
{
    if (semTela())
        return mensagemSemTela(text, tipo, botoes, nullptr);
    TPerguntaDlg p;
    p.texto = text;
    p.tipo = tipo;
    p.botoes = botoesPadrao(botoes);
    // Escape gives the mildest answer of the set: mrOk for a notice, mrNo for yes/no and mrCancel
    // when cancelling is possible.
    p.resultadoEsc = botoes == mbOK ? mrOk : botoes == mbYesNo ? mrNo : mrCancel;
    return choose(p).resultado;
}

TRespostaDlg DesktopDialogs::choose(const TPerguntaDlg &pergunta)
{
    if (semTela())
        return perguntaSemTela(pergunta, nullptr);
    // Works on a copy because the request is const and a box without buttons needs an OK to be
    // closed with.
    TPerguntaDlg p = pergunta;
    if (p.botoes.empty())
        p.botoes = botoesPadrao(mbOK);
    CaixaMensagem caixa(janelaAtiva(), p);
    caixa.exec();
    return caixa.resposta();
}

QString DesktopDialogs::pickFile(const TPedidoArquivo &pedido)
{
    if (semTela())
        arquivoSemTela(pedido);
    QWidget *pai = janelaAtiva();
    const QString titulo = interpretMarkers(pedido.titulo);
    switch (pedido.tipo) {
    // A cancelled picker returns an empty string, which goes to the caller as the answer; no
    // exception is thrown.
    case TTipoArquivoDlg::Abrir: return QFileDialog::getOpenFileName(pai, titulo, pedido.inicial, pedido.filtros);
    case TTipoArquivoDlg::Salvar: return QFileDialog::getSaveFileName(pai, titulo, pedido.inicial, pedido.filtros);
    case TTipoArquivoDlg::Pasta: return QFileDialog::getExistingDirectory(pai, titulo, pedido.inicial);
    }
    return QString();
}

std::optional<TCredenciais> DesktopDialogs::credentials(const TPedidoCredenciais &pedido)
{
    if (semTela())
        credenciaisSemTela(pedido);
    CaixaCredenciais caixa(janelaAtiva(), pedido);
    // Cancelling gives an empty optional, so it cannot be mistaken for a prompt confirmed with
    // blank fields.
    if (caixa.exec() != QDialog::Accepted)
        return std::nullopt;
    TCredenciais c = caixa.credenciais();
    // The read-only field does not keep the name intact: it cuts it at 60 characters and
    // credenciais() trims it. The caller's own value is put back.
    if (pedido.usuarioFixo)
        c.usuario = pedido.usuario;
    return c;
}

void DesktopDialogs::showInconsistencies(TInconsistencias_QZM &lista)
{
    if (semTela()) {
        inconsistenciasSemTela(lista, nullptr);
        return;
    }
    lista.MostraJanela();
}

// --- background tasks -------------------------------------------------------

int TaskDialogs::message(const QString &text, TMsgDlgTipo tipo, TMsgDlgBotoes botoes)
{
    // Follows the rules of a missing screen, but collects the notices in m_info instead of writing
    // them to the log. A question still throws.
    return mensagemSemTela(text, tipo, botoes, &m_info);
}

TRespostaDlg TaskDialogs::choose(const TPerguntaDlg &pergunta) { return perguntaSemTela(pergunta, &m_info); }

QString TaskDialogs::pickFile(const TPedidoArquivo &pedido) { arquivoSemTela(pedido); }

std::optional<TCredenciais> TaskDialogs::credentials(const TPedidoCredenciais &pedido) { credenciaisSemTela(pedido); }

void TaskDialogs::showInconsistencies(TInconsistencias_QZM &lista) { inconsistenciasSemTela(lista, &m_info); }

// --- tests --------------------------------------------------------------------

int ScriptedDialogs::takeAnswer(const QString &read, const std::vector<TBotaoDlg> &botoes, int seguro, bool *marcar)
{
    *marcar = false;
    // A missing answer is noted as a failure and the safe result returned, so the code under test
    // runs on instead of blocking.
    if (m_answers.empty()) {
        m_failures << QStringLiteral("Pergunta sem resposta programada: \"%1\"").arg(read);
        return seguro;
    }
    const Resposta r = m_answers.front();
    // The answer is used up even if it turns out not to fit, which keeps the later answers in step
    // with their questions.
    m_answers.pop_front();
    if (r.porCaption) {
        // Compared without accelerators, so "Sim" finds the "&Sim" button. The first match wins,
        // and the check box is ticked only when a button was found.
        for (const TBotaoDlg &b : botoes)
            if (semAcelerador(b.caption) == r.caption) {
                *marcar = r.marcarCaixa;
                return b.resultado;
            }
        m_failures << QStringLiteral("Botão \"%1\" não existe em \"%2\"").arg(r.caption, read);
        return seguro;
    }
    // The safe result is allowed although no button may give it, because that is how a script
    // plays Escape.
    if (!temResultado(botoes, r.resultado) && r.resultado != seguro) {
        m_failures << QStringLiteral("Resposta %1 não é um dos botões de \"%2\"").arg(r.resultado).arg(read);
        return seguro;
    }
    *marcar = r.marcarCaixa;
    return r.resultado;
}

int ScriptedDialogs::message(const QString &text, TMsgDlgTipo tipo, TMsgDlgBotoes botoes)
{
    const QString read = interpretMarkers(text);
    int answer = mrOk;
    // A lone OK takes no answer from the queue, so scripts list answers for real questions only.
    if (botoes != mbOK) {
        const int safe = botoes == mbYesNoCancel ? mrCancel : mrNo;
        bool marcar = false;
        answer = takeAnswer(read, botoesPadrao(botoes), safe, &marcar);
        if (!acceptsAnswer(botoes, answer))
            answer = safe;
    }
    m_shown.push_back({read, tipo, botoes, answer});
    return answer;
}

TRespostaDlg ScriptedDialogs::choose(const TPerguntaDlg &pergunta)
{
    const QString read = interpretMarkers(pergunta.texto);
    TRespostaDlg r;
    // A single button without a check box uses up no answer; the same button with a check box
    // does, as there is then something to decide.
    if (soAviso(pergunta)) {
        r.resultado = resultadoAviso(pergunta);
    } else {
        r.resultado = takeAnswer(read, pergunta.botoes, pergunta.resultadoEsc, &r.caixaMarcada);
        // A tick asked for by the script is dropped when the question has no check box, since a
        // user could not have made it.
        r.caixaMarcada = r.caixaMarcada && !pergunta.caixa.isEmpty();
    }
    m_shown.push_back({read, pergunta.tipo, mbPersonalizados, r.resultado, captionsLidos(pergunta.botoes),
                       semAcelerador(pergunta.caixa), r.caixaMarcada});
    return r;
}

QString ScriptedDialogs::pickFile(const TPedidoArquivo &pedido)
{
    const QString titulo = interpretMarkers(pedido.titulo);
    QString answer;
    // With nothing queued the answer stays empty, which the caller sees as a cancelled picker. The
    // request is recorded either way.
    if (m_files.empty()) {
        m_failures << QStringLiteral("Seleção de arquivo sem resposta programada: \"%1\"").arg(titulo);
    } else {
        answer = m_files.front();
        m_files.pop_front();
    }
    m_pickers.push_back({pedido.tipo, titulo, pedido.filtros, pedido.inicial, answer});
    return answer;
}

std::optional<TCredenciais> ScriptedDialogs::credentials(const TPedidoCredenciais &pedido)
{
    // The record starts as cancelled, and only an answer with values clears that. A scripted
    // cancel and a missing answer therefore look alike here, but the missing one also adds a
    // failure.
    Prompt prompt{interpretMarkers(pedido.titulo), interpretMarkers(pedido.mensagem), pedido.usuario, QString(),
                  pedido.confirmarSenha, true};
    std::optional<TCredenciais> answer;
    if (m_credentials.empty()) {
        m_failures << QStringLiteral("Pedido de usuário e senha sem resposta programada: \"%1\"")
                          .arg(prompt.titulo.isEmpty() ? prompt.mensagem : prompt.titulo);
    } else {
        answer = std::move(m_credentials.front());
        m_credentials.pop_front();
    }
    if (answer) {
        // Applies the rule of the desktop prompt: a fixed user name cannot be changed by the
        // answer.
        if (pedido.usuarioFixo)
            answer->usuario = pedido.usuario;
        // answerCredentials fills in a confirmation even when none is given, so it is removed here
        // if the prompt did not ask for one.
        if (!pedido.confirmarSenha)
            answer->confirmacao.clear();
        prompt.usuarioDado = answer->usuario;
        prompt.cancelado = false;
    }
    m_prompts.push_back(prompt);
    return answer;
}

void ScriptedDialogs::showInconsistencies(TInconsistencias_QZM &lista)
{
    // The worst entry decides the type: one error among several warnings gives mtError. Unlike the
    // task service, this one records a list with errors and does not throw.
    const TMsgDlgTipo tipo = lista.CountErros() > 0 ? mtError : lista.CountAtencao() > 0 ? mtWarning : mtInformation;
    m_shown.push_back({lista.Texto(), tipo, mbOK, mrOk});
}

void ScriptedDialogs::answer(int resultado, bool marcarCaixa)
{
    m_answers.push_back({resultado, false, QString(), marcarCaixa});
}

void ScriptedDialogs::answerButton(const QString &caption, bool marcarCaixa)
{
    // mrNone only fills the number field, which takeAnswer does not read when porCaption is true.
    m_answers.push_back({mrNone, true, semAcelerador(caption), marcarCaixa});
}

void ScriptedDialogs::answerFile(const QString &caminho) { m_files.push_back(caminho); }

void ScriptedDialogs::answerCredentials(const QString &usuario, const QString &senha,
                                        const std::optional<QString> &confirmacao)
{
    // Without a confirmation the password is repeated, so the two match; pass a different text to
    // play a typing mistake.
    m_credentials.push_back(TCredenciais{usuario, senha, confirmacao.value_or(senha)});
}

// An empty optional in the queue is a planned cancel, unlike an empty queue, which is a failure.
void ScriptedDialogs::cancelCredentials() { m_credentials.push_back(std::nullopt); }

// Adds up the three queues. A number above zero at the end of a test means that an expected dialog
// was never opened.
int ScriptedDialogs::pendingAnswers() const
{
    return int(m_answers.size() + m_files.size() + m_credentials.size());
}

// Covers messages, questions and inconsistency lists in the order shown; pickers and credential
// prompts have their own records.
QStringList ScriptedDialogs::texts() const
{
    QStringList out;
    for (const Shown &s : m_shown)
        out << s.text;
    return out;
}

// Empties the queues, the records and the failures. Answers kept by "Não mostrar novamente" stay
// in the store and can still suppress a question.
void ScriptedDialogs::clear()
{
    m_shown.clear();
    m_answers.clear();
    m_files.clear();
    m_credentials.clear();
    m_pickers.clear();
    m_prompts.clear();
    m_failures.clear();
}

} // namespace zorv
