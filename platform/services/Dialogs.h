#pragma once
// Every message to the user goes through the dialog service, never through
// QMessageBox directly, so that the same screen logic runs on the desktop,
// under the tests (scripted answers, every message recorded) and inside a
// background task (where a question or an error cannot be shown and raises).
// The same holds for file and folder pickers, the user-and-password prompt
// and the inconsistency list (TInconsistencias_QZM::Execute).
//
// Texts may carry the markers of the system's messages: "^" before a word
// that keeps its capitals and "~" around an inserted value. The service
// interprets them; what the user reads has no marker left.
//
// Button captions may carry "&" before the letter of their accelerator key
// ("&Sim"); a recorded caption, and a caption a test answers with, has no "&".

#include "platform/rtl/Excecao.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class QObject;

namespace zorv {

class TInconsistencias_QZM;

// MessageDlgQZM kinds and buttons, and the answers, as the screens use them.
enum TMsgDlgTipo { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3 };
// mbPersonalizados marks, in what ScriptedDialogs records, a box with named
// buttons (Shown::captions); it is not an argument of MessageDlgQZM.
enum TMsgDlgBotoes { mbOK = 0, mbYesNoCancel = 3, mbYesNo = 4, mbPersonalizados = 99 };
// mrNoToAll / mrYesToAll: "Não para todos" / "Sim para todos".
enum TModalResultado { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7, mrNoToAll = 13, mrYesToAll = 14 };

// One named button: its caption and the answer it gives.
struct TBotaoDlg {
    QString caption;
    int resultado = mrOk;
};

// A box with named buttons, shown left to right in the order given.
struct TPerguntaDlg {
    QString texto;
    TMsgDlgTipo tipo = mtConfirmation;
    std::vector<TBotaoDlg> botoes;
    int resultadoEsc = mrCancel; // the answer to Escape or to closing the box
    int padrao = 0;              // index of the button Enter presses
    QString caixa;               // caption of a check box under the text ("Não mostrar novamente"); empty: none
};
struct TRespostaDlg {
    int resultado = mrCancel;
    bool caixaMarcada = false;
};

// A task dialog: a title, a text built of pieces (joined as given; a piece
// may hold an HTML link "<a href=...>clique aqui.</a>", followed only when
// links is on), standard buttons and the default one. The desktop shows it
// in rich text and opens a clicked link in the system's browser; the tests
// record it as a message; a background task cannot show it and raises.
struct TTaskDialog {
    QString titulo;
    QStringList textos;
    TMsgDlgTipo tipo = mtConfirmation;
    TMsgDlgBotoes botoes = mbYesNo;
    int padrao = mrNo;     // the answer of the button Enter presses
    bool links = true;     // hyperlinks on
    QString texto() const { return textos.join(QString()); }
};

// A user name and password prompt. The password is never recorded, logged
// or shown by any implementation.
struct TPedidoCredenciais {
    QString titulo;
    QString mensagem;          // markers interpreted
    QString usuario;           // name offered
    bool usuarioFixo = false;  // the name is shown but cannot be changed
    bool confirmarSenha = false; // the password is typed twice (a new password)
};
struct TCredenciais {
    QString usuario;
    QString senha;
    QString confirmacao; // the second typing, when asked for
};

// File and folder pickers.
enum class TTipoArquivoDlg { Abrir, Salvar, Pasta };
struct TPedidoArquivo {
    TTipoArquivoDlg tipo = TTipoArquivoDlg::Abrir;
    QString titulo;
    QString filtros; // "Arquivos texto (*.txt);;Todos os arquivos (*)"; see ConverteFiltroArquivos
    QString inicial; // folder to start in, or the file name offered when saving
};

// Where the answers of "Não mostrar novamente" are kept, by key.
class TLembrancasDlg {
public:
    virtual ~TLembrancasDlg();
    virtual std::optional<int> resposta(const QString &chave) const = 0;
    virtual void guarda(const QString &chave, int resposta) = 0;
    virtual void esquece(const QString &chave) = 0;
};

// Kept for the life of the object (tests, tasks).
class TLembrancasMemoria : public TLembrancasDlg {
public:
    std::optional<int> resposta(const QString &chave) const override;
    void guarda(const QString &chave, int resposta) override;
    void esquece(const QString &chave) override;

private:
    std::map<QString, int> m_respostas;
};

// Kept in the user's settings file of this computer, apart for each system
// user (group "NaoMostrarNovamente/<WP_CODIGOUSUARIO>"), so they survive a
// restart. arquivo: an INI file; empty: the application's settings
// (organisation "Zorvanta", application "ZorvantaContabil").
class TLembrancasSettings : public TLembrancasDlg {
public:
    explicit TLembrancasSettings(const QString &arquivo = QString());
    std::optional<int> resposta(const QString &chave) const override;
    void guarda(const QString &chave, int resposta) override;
    void esquece(const QString &chave) override;

private:
    QString m_arquivo;
};

class DialogService {
public:
    DialogService();
    virtual ~DialogService();
    // Shows text (markers interpreted) and returns the button pressed.
    virtual int message(const QString &text, TMsgDlgTipo tipo, TMsgDlgBotoes botoes) = 0;
    // A box with named buttons; the check box state comes back in the answer.
    // The base raises EDialogInTask (an implementation that cannot show it).
    virtual TRespostaDlg choose(const TPerguntaDlg &pergunta);
    // The path chosen, or empty when cancelled. The base raises.
    virtual QString pickFile(const TPedidoArquivo &pedido);
    // The name and password typed, or nullopt when cancelled. The base raises.
    virtual std::optional<TCredenciais> credentials(const TPedidoCredenciais &pedido);
    // Shows the list's lines (called only with at least one line to show).
    // The base raises when there is an error line and logs the rest.
    virtual void showInconsistencies(TInconsistencias_QZM &lista);
    // A task dialog; returns the button pressed. The base shows its text
    // (links kept as written) through message().
    virtual int taskDialog(const TTaskDialog &dialogo);

    // The "Não mostrar novamente" answers of this service: in memory unless
    // another store is set (the desktop one keeps them in the settings).
    TLembrancasDlg &lembrancas() { return *m_lembrancas; }
    void setLembrancas(std::unique_ptr<TLembrancasDlg> lembrancas);

private:
    std::unique_ptr<TLembrancasDlg> m_lembrancas;
};

// The service in use: the one installed, else the default one. The core has
// no screen, so its default is a TaskDialogs; the user interface makes the
// desktop one the default when it starts (InstalaServicosDesktop).
DialogService &dialogService();
// Installs a service (null restores the default one); returns the previous
// one, which the caller gets back ownership of when it installed it.
std::unique_ptr<DialogService> setDialogService(std::unique_ptr<DialogService> service);
// The default one (not owned; it must outlive its use); null: TaskDialogs.
void setDefaultDialogService(DialogService *service);

int MessageDlgQZM(const QString &text, int tipo, int botoes, int ajuda = 0);
void DlgWarOk(const QString &text, int ajuda = 0);
void DlgInfOk(const QString &text, int ajuda = 0);
void DlgErrOk(const QString &text, int ajuda = 0);
inline void DlgErroOk(const QString &text, int ajuda = 0) { DlgErrOk(text, ajuda); }
// Yes/No: mrYes (6) or mrNo (7).
int DlgConfSimNao(const QString &text, int ajuda = 0);
// Yes/No with Escape: mrYes, mrNo or mrCancel (2).
int DlgConfSimNaoEsc(const QString &text, int ajuda = 0);

// A task dialog through the service in use (see TTaskDialog).
int TaskDialogQZM(const TTaskDialog &dialogo);
// An address kept in the application's settings under chave (e.g.
// "ajuda/encerramento_centro_custo"); padrao when unset or blank.
QString EnderecoConfigurado(const QString &chave, const QString &padrao);

// Named buttons, each with the answer it gives; Escape gives resultadoEsc.
//   MessageDlgQZMBotoes(texto, mtConfirmation,
//       {{"Substituir a preparação", mrYes}, {"Manter a preparação atual", mrNo},
//        {"Atualizar as contas", mrOk}});
int MessageDlgQZMBotoes(const QString &text, int tipo, const std::vector<TBotaoDlg> &botoes,
                        int resultadoEsc = mrCancel, int padrao = 0);
// Named buttons by position: the index of the button pressed (0 the first),
// or -1 for Escape.
int MessageDlgBotoes(const QString &text, int tipo, const QStringList &captions, int padrao = 0);

// "Sim" / "Sim para todos" / "Não" / "Não para todos" (and "Cancelar" when
// asked for): mrYes, mrYesToAll, mrNo, mrNoToAll or mrCancel. Escape gives
// mrCancel with the cancel button and mrNo without it.
int DlgConfSimNaoTodos(const QString &text, bool comCancelar = false);

// The answer to one question over many rows or companies, for one run:
// once "Sim para todos" or "Não para todos" is chosen the question is not
// asked again and that answer stands for the rest of the run.
//
//     TRespostaParaTodos sobrepor;
//     for (each duplicate) if (sobrepor.Sim(texto)) update(...);
//
// Start a new object (or Reinicia()) for the next run.
class TRespostaParaTodos {
public:
    // comCancelar adds a "Cancelar" button (the run stops on mrCancel).
    explicit TRespostaParaTodos(bool comCancelar = false) : m_comCancelar(comCancelar) {}
    // Asks unless an "all" answer stands; returns mrYes, mrYesToAll, mrNo,
    // mrNoToAll or mrCancel (the standing answer when it did not ask).
    int Pergunta(const QString &texto);
    // Pergunta, answered as "yes" (mrYes or mrYesToAll) or not.
    bool Sim(const QString &texto);
    // The last answer (mrNo before the first question).
    int Atual() const { return m_atual; }
    // An "all" answer stands.
    bool ParaTodos() const { return m_atual == mrYesToAll || m_atual == mrNoToAll; }
    // Whether the last Pergunta showed the question (false: the standing answer).
    bool Perguntou() const { return m_perguntou; }
    void Reinicia();

private:
    bool m_comCancelar;
    int m_atual = mrNo;
    bool m_perguntou = false;
};

// A box with a check box under the text ("Não mostrar novamente" unless
// pergunta.caixa names another). When the person ticks it, the button they
// pressed is kept under chave in the service's store, and later calls with
// that key return it without showing anything. Escape is never kept.
int MessageDlgNaoMostrar(const QString &chave, TPerguntaDlg pergunta);
// Shows the question under chave again.
void EsqueceNaoMostrar(const QString &chave);
// Two buttons and a check box: mrYes for the first, mrNo for the second,
// mrCancel for Escape. padrao is the button Enter presses (1 or 2). The
// answer is kept under the owner's class name and the three captions.
int DlgConfSimNaoExtra(const QObject *owner, const QString &text, const QString &botao1, const QString &botao2,
                       const QString &caixa, int padrao = 1, int ajuda = 0);
// The key DlgConfSimNaoExtra keeps its answer under.
QString ChaveDlgConfSimNaoExtra(const QObject *owner, const QString &botao1, const QString &botao2, const QString &caixa);

// Pickers: the path chosen, or empty when cancelled. filtros may be written
// as Qt takes them ("Arquivos texto (*.txt);;Todos (*)") or as pairs
// "descrição|padrão|descrição|padrão" (see ConverteFiltroArquivos).
QString AbrirArquivoDlg(const QString &titulo, const QString &filtros = QString(), const QString &pasta = QString());
// Saving asks before replacing an existing file (desktop).
QString SalvarArquivoDlg(const QString &titulo, const QString &arquivoSugerido = QString(),
                         const QString &filtros = QString());
QString SelecionarPastaDlg(const QString &titulo, const QString &pasta = QString());
// "arquivos texto|*.txt|Todos|*.*" -> "arquivos texto (*.txt);;Todos (*.*)";
// a text already in Qt's form (or without "|") is returned as it is.
QString ConverteFiltroArquivos(const QString &filtros);

// The user name and password prompt; nullopt when cancelled.
std::optional<TCredenciais> PedeCredenciais(const TPedidoCredenciais &pedido);

// For background tasks: information is written to the log and answered OK;
// a warning, an error or a question cannot be shown and raises, with the text.
// So do pickers and the credentials prompt; the inconsistency list raises
// when it has an error line and is logged otherwise.
class EDialogInTask : public EZorvanta {
public:
    explicit EDialogInTask(const QString &text) : EZorvanta(text) {}
};
class TaskDialogs : public DialogService {
public:
    int message(const QString &text, TMsgDlgTipo tipo, TMsgDlgBotoes botoes) override;
    TRespostaDlg choose(const TPerguntaDlg &pergunta) override;
    QString pickFile(const TPedidoArquivo &pedido) override;
    std::optional<TCredenciais> credentials(const TPedidoCredenciais &pedido) override;
    void showInconsistencies(TInconsistencias_QZM &lista) override;
    int taskDialog(const TTaskDialog &dialogo) override;
    const QStringList &informations() const { return m_info; }

private:
    QStringList m_info;
};

// For tests: records every message as the user would read it and answers
// questions from a queue. A question without a queued answer, or a queued
// answer that is not one of the buttons shown, is recorded as a failure
// (failures()) and answered Cancel/No so the screen goes on safely.
//
// A box with a single button and no check box takes no answer. Named-button
// boxes take the same queue: the queued number is what the call returns
// (a TModalResultado, or the index for MessageDlgBotoes), or answerButton()
// names the caption. Pickers and the credentials prompt have queues of their
// own; one without a queued answer is a failure and is cancelled. The
// inconsistency list is recorded as one message (mbOK) whose text is
// TInconsistencias_QZM::Texto().
//
// Of a credentials prompt only the prompt and the user name are recorded,
// never a password.
class ScriptedDialogs : public DialogService {
public:
    struct Shown {
        QString text; // as read: markers interpreted
        TMsgDlgTipo tipo;
        TMsgDlgBotoes botoes;
        int answer;
        QStringList captions = {}; // named buttons, without "&"
        QString caixa = {};        // the check box, when there is one
        bool caixaMarcada = false;
    };
    struct Picker {
        TTipoArquivoDlg tipo;
        QString titulo;
        QString filtros;
        QString inicial;
        QString answer; // empty: cancelled
    };
    struct Prompt {
        QString titulo;
        QString mensagem;     // as read
        QString usuario;      // the name offered
        QString usuarioDado;  // the name answered (empty when cancelled)
        bool confirmarSenha;
        bool cancelado;
    };

    int message(const QString &text, TMsgDlgTipo tipo, TMsgDlgBotoes botoes) override;
    TRespostaDlg choose(const TPerguntaDlg &pergunta) override;
    QString pickFile(const TPedidoArquivo &pedido) override;
    std::optional<TCredenciais> credentials(const TPedidoCredenciais &pedido) override;
    void showInconsistencies(TInconsistencias_QZM &lista) override;
    // Recorded as a message (text as joined, links kept) and answered from
    // the queue; the title is kept in taskTitles().
    int taskDialog(const TTaskDialog &dialogo) override;
    const QStringList &taskTitles() const { return m_taskTitles; }

    // The answer to the next question (mrYes, mrNo, mrCancel, mrOk, mrYesToAll,
    // ...) and, for a box with a check box, whether to tick it.
    void answer(int resultado, bool marcarCaixa = false);
    // The answer to the next question by the caption of its button ("Sim para todos").
    void answerButton(const QString &caption, bool marcarCaixa = false);
    // The next picker's answer; an empty path cancels it.
    void answerFile(const QString &caminho);
    // The next credentials prompt's answer; confirmacao defaults to senha.
    void answerCredentials(const QString &usuario, const QString &senha,
                           const std::optional<QString> &confirmacao = std::nullopt);
    void cancelCredentials();

    const std::vector<Shown> &shown() const { return m_shown; }
    QStringList texts() const;
    const std::vector<Picker> &pickers() const { return m_pickers; }
    const std::vector<Prompt> &prompts() const { return m_prompts; }
    const QStringList &failures() const { return m_failures; }
    // Queued answers not used yet: questions, files and credentials.
    int pendingAnswers() const;
    void clear();

private:
    struct Resposta {
        int resultado = mrNone;
        bool porCaption = false; // answerButton: caption matched against the buttons
        QString caption;
        bool marcarCaixa = false;
    };
    int takeAnswer(const QString &read, const std::vector<TBotaoDlg> &botoes, int seguro, bool *marcar);

    std::vector<Shown> m_shown;
    std::deque<Resposta> m_answers;
    std::deque<QString> m_files;
    std::deque<std::optional<TCredenciais>> m_credentials;
    std::vector<Picker> m_pickers;
    std::vector<Prompt> m_prompts;
    QStringList m_failures;
    QStringList m_taskTitles;
};

} // namespace zorv
