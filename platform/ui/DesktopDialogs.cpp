/*
 * Shows the program's messages, questions, file choices and password prompts as desktop windows.
 * Each call first asks semTela() whether there is a screen and, if not, turns to the matching
 * SemTela function. Otherwise message() builds a question and passes it to choose(), which runs a
 * CaixaMensagem; taskDialog() uses a QMessageBox because it needs rich text and links. The windows
 * are modal and live on the stack, so the answer is read from them after exec() returns.
 * InstalaServicosDesktop() puts one shared instance into service.
 */
#include "platform/ui/Dialogs.h"

#include "platform/rtl/TextMarkers.h"
#include "platform/services/DialogosSemTela.h"
#include "platform/ui/TInconsistencias_QZM.h"
#include "platform/ui/TPackagesUtil.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>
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
#include <QStyle>
#include <QVBoxLayout>

namespace zorv {

namespace {
using namespace dialogos;

// Null when no window of the program is active; the dialog then opens without a parent.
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
    // closing the window needs no handling of its own.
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
        // Plain text keeps characters such as < in a message from being read as markup.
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
            // With autoDefault on, a button would become the default on receiving the focus; off,
            // the default stays where it is set below.
            b->setAutoDefault(false);
            // Copied by value, so the lambda does not depend on p, which may be gone by the time
            // of the click.
            const int resultado = p.botoes[i].resultado;
            connect(b, &QPushButton::clicked, this, [this, resultado] {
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

        // padrao is an index into the buttons. Out of range falls back to the first: with two
        // buttons, 1 is kept, while 2 or -1 becomes 0.
        const int padrao = p.padrao >= 0 && size_t(p.padrao) < m_botoes.size() ? p.padrao : 0;
        if (!m_botoes.empty()) {
            m_botoes[size_t(padrao)]->setDefault(true);
            m_botoes[size_t(padrao)]->setFocus();
        }
    }

    // The tick is reported even when the box was closed with Escape; without a check box it is
    // false.
    TRespostaDlg resposta() const { return {m_resultado, m_caixa && m_caixa->isChecked()}; }

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        // Shift and the keypad flag are left out of the mask, so Shift with a letter and the
        // keypad Enter still work as shortcuts.
        const auto mods = e->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
        if (!mods) {
            if (e->key() == Qt::Key_Left || e->key() == Qt::Key_Right) {
                moveFoco(e->key() == Qt::Key_Right ? 1 : -1);
                return;
            }
            if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
                // The focused button takes Enter ahead of the default one. When no button has the
                // focus, the key goes on to QDialog, which presses the default.
                for (QPushButton *b : m_botoes)
                    if (b == focusWidget()) {
                        b->click();
                        return;
                    }
            }
            for (QPushButton *b : m_botoes) {
                // A caption "&Sim" gives the sequence Alt+S, of which only the key S is compared.
                // If two captions share a letter, the first button wins.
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
        if (m_botoes.empty())
            return;
        // When no button has the focus, counting starts from the first one.
        int atual = 0;
        for (size_t i = 0; i < m_botoes.size(); ++i)
            if (m_botoes[i] == focusWidget())
                atual = int(i);
        const int n = int(m_botoes.size());
        // Wraps round at both ends. Adding n keeps the index from going negative: with three
        // buttons, -1 from the first gives (-1 + 3) % 3 = 2, the last.
        m_botoes[size_t(((atual + passo) % n + n) % n)]->setFocus();
    }

    int m_resultado;
    QCheckBox *m_caixa = nullptr;
    std::vector<QPushButton *> m_botoes;
};

// The user and password prompt of the desktop.
class CaixaCredenciais : public QDialog {
public:
    // Builds the form from the request. The confirmation field exists only when asked for, so
    // m_confirmacao is null otherwise and its uses test for that.
    CaixaCredenciais(QWidget *parent, const TPedidoCredenciais &p) : QDialog(parent)
    {
        setObjectName(QStringLiteral("CaixaCredenciais"));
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
        // A fixed user stays visible but cannot be edited; the focus then starts on the password.
        m_usuario->setReadOnly(p.usuarioFixo);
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

    TCredenciais credenciais() const
    {
        // The user name is trimmed, but the passwords go back exactly as typed, since a space can
        // be part of one. Without a confirmation field its text is empty.
        return {m_usuario->text().trimmed(), m_senha->text(), m_confirmacao ? m_confirmacao->text() : QString()};
    }

private:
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
} // namespace

// --- desktop ----------------------------------------------------------------

DesktopDialogs::DesktopDialogs(bool mesmoSemTela) : m_mesmoSemTela(mesmoSemTela)
{
    setLembrancas(std::make_unique<TLembrancasSettings>());
}

// Decides whether windows can be shown. The constructor's flag comes first and forces them even on
// a platform without a display.
bool DesktopDialogs::semTela() const
{
    if (m_mesmoSemTela)
        return false;
    // A program started with a plain QCoreApplication, or with no application object, cannot
    // create widgets.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return true;
    // These two Qt platforms run widgets without a visible screen, so a modal window there would
    // wait for an answer nobody can give.
    const QString plataforma = QGuiApplication::platformName();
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
    // Escape takes the mildest answer of the set: OK for a lone OK, No for Yes/No, and Cancel for
    // the other sets.
    p.resultadoEsc = botoes == mbOK ? mrOk : botoes == mbYesNo ? mrNo : mrCancel;
    return choose(p).resultado;
}

// Rich text with its line breaks kept; a link opens in the system's browser.
int DesktopDialogs::taskDialog(const TTaskDialog &dialogo)
{
    if (semTela())
        return mensagemSemTela(dialogo.texto(), dialogo.tipo, dialogo.botoes, nullptr);
    QMessageBox caixa(janelaAtiva());
    caixa.setWindowTitle(dialogo.titulo.isEmpty() ? kTitulo : dialogo.titulo);
    caixa.setIcon(dialogo.tipo == mtWarning       ? QMessageBox::Warning
                  : dialogo.tipo == mtError       ? QMessageBox::Critical
                  : dialogo.tipo == mtInformation ? QMessageBox::Information
                                                  : QMessageBox::Question);
    QString html;
    for (const QString &peca : dialogo.textos) {
        // Pieces holding a link are markup already; the others are plain text.
        const bool link = dialogo.links && peca.contains(QLatin1String("<a "), Qt::CaseInsensitive);
        // Escaping keeps plain pieces literal, so "a < b" becomes "a &lt; b" instead of opening a
        // tag.
        html += link ? peca : peca.toHtmlEscaped();
    }
    // Without links the pieces joined above are dropped and the dialog's whole text is escaped
    // instead.
    if (!dialogo.links)
        html = dialogo.texto().toHtmlEscaped();
    // The pair must be replaced first; otherwise "\r\n" would become two breaks through the single
    // replacements below.
    html.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    html.replace(QChar(u'\r'), QLatin1String("<br>"));
    html.replace(QChar(u'\n'), QLatin1String("<br>"));
    caixa.setTextFormat(Qt::RichText);
    caixa.setText(html);
    caixa.setTextInteractionFlags(dialogo.links ? Qt::TextBrowserInteraction : Qt::NoTextInteraction);
    // The label is found by the object name Qt gives it inside QMessageBox, so the result is
    // tested in case it is missing.
    if (auto *rotulo = caixa.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
        // A label that opens links itself does not emit linkActivated, so this must be off for the
        // lambda to run.
        rotulo->setOpenExternalLinks(false);
        QObject::connect(rotulo, &QLabel::linkActivated, &caixa,
                         [](const QString &endereco) { QDesktopServices::openUrl(QUrl(endereco)); });
    }
    // The buttons all share one role, so the answer is looked up by the button pressed, not by its
    // role.
    QMap<QAbstractButton *, int> respostas;
    for (const TBotaoDlg &b : botoesPadrao(dialogo.botoes)) {
        QPushButton *bt = caixa.addButton(b.caption, QMessageBox::AcceptRole);
        respostas.insert(bt, b.resultado);
        // Here padrao is a result value, whereas in TPerguntaDlg it is the position of the button.
        if (b.resultado == dialogo.padrao)
            caixa.setDefaultButton(bt);
    }
    caixa.exec();
    // If the clicked button is not in the map, the answer falls back to OK for a lone OK and to No
    // for the other sets.
    return respostas.value(caixa.clickedButton(), dialogo.botoes == mbOK ? mrOk : mrNo);
}

TRespostaDlg DesktopDialogs::choose(const TPerguntaDlg &pergunta)
{
    if (semTela())
        return perguntaSemTela(pergunta, nullptr);
    // Works on a copy because a question without buttons is given an OK, so that there is
    // something to press.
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
    // A cancelled dialog returns an empty string, so callers test for that. The filters do not
    // apply when choosing a folder.
    switch (pedido.tipo) {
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
    // Cancelling gives nullopt, which callers can tell apart from a confirmed form with empty
    // fields.
    if (caixa.exec() != QDialog::Accepted)
        return std::nullopt;
    TCredenciais c = caixa.credenciais();
    // The caller's own text is returned for a fixed user, because the field trims it and cuts it
    // at 60 characters.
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

// Call it once the program is ready to use the desktop services; a second call installs the same
// objects again.
void InstalaServicosDesktop()
{
    // The service is registered by address, so it is static: built at the first call and alive
    // until the program ends.
    static DesktopDialogs desktop;
    setDefaultDialogService(&desktop);
    TInconsistencias_QZM::SetVisao(&visaoInconsistenciasDesktop());
    setLancadorTelas(&lancadorDesktop());
}

} // namespace zorv
