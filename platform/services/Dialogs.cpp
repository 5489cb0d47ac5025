/*
 * Routes the message, question, file and credential boxes of the screens to one dialog service and
 * holds the services that need no display. The free functions build a request and pass it to
 * dialogService(), which takes the installed service, else the default one, else a shared
 * TaskDialogs. DialogService's own defaults and TaskDialogs log information and raise
 * EDialogInTask for what would need a user; ScriptedDialogs takes its answers from queues filled
 * beforehand and records each box. Kept "Não mostrar novamente" answers belong to the service in
 * use, so changing the service can change which answers are remembered.
 */
#include "platform/services/Dialogs.h"
#include "platform/services/DialogosSemTela.h"

#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/TextMarkers.h"
#include "platform/services/TInconsistencias_QZM.h"

#include <QSettings>
#include <QUrl>
#include <QtDebug>

namespace zorv {

// What every implementation shares: the standard buttons and what is done
// where nothing can be shown (DialogosSemTela.h).
namespace dialogos {

const QString kTitulo = QStringLiteral("Zorvanta Contábil");
const QString kNaoMostrar = QStringLiteral("Não mostrar novamente");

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

// Callers pass plain ints. The range test rests on mtWarning being the lowest kind and
// mtConfirmation the highest; a number outside falls back to a warning.
TMsgDlgTipo tipoOf(int tipo)
{
    return tipo >= mtWarning && tipo <= mtConfirmation ? TMsgDlgTipo(tipo) : mtWarning;
}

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

int resultadoAviso(const TPerguntaDlg &p) { return p.botoes.empty() ? mrOk : p.botoes.front().resultado; }

QStringList captionsLidos(const std::vector<TBotaoDlg> &botoes)
{
    QStringList out;
    for (const TBotaoDlg &b : botoes)
        out << semAcelerador(b.caption);
    return out;
}

int mensagemSemTela(const QString &text, TMsgDlgTipo tipo, TMsgDlgBotoes botoes, QStringList *log)
{
    const QString read = interpretMarkers(text);
    // Information with a lone OK is the one case that can go on unseen. A warning or an error
    // raises even though OK is its sole button.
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
    // A check box counts as a question, so information that offers one raises too. The result
    // handed back is the one the single button would give, with the box unchecked.
    if (p.tipo == mtInformation && soAviso(p)) {
        if (log)
            *log << read;
        else
            qInfo().noquote() << read;
        return {resultadoAviso(p), false};
    }
    throw EDialogInTask(read);
}

[[noreturn]] void arquivoSemTela(const TPedidoArquivo &p)
{
    throw EDialogInTask(QStringLiteral("Não é possível escolher um arquivo ou uma pasta sem uma tela: %1")
                            .arg(interpretMarkers(p.titulo)));
}

[[noreturn]] void credenciaisSemTela(const TPedidoCredenciais &p)
{
    throw EDialogInTask(QStringLiteral("Não é possível pedir usuário e senha sem uma tela: %1")
                            .arg(interpretMarkers(p.titulo.isEmpty() ? p.mensagem : p.titulo)));
}

void inconsistenciasSemTela(TInconsistencias_QZM &lista, QStringList *log)
{
    const QString texto = lista.Texto();
    // One error in the list is enough to raise, and the exception carries the whole list's text. A
    // list without errors is just logged.
    if (lista.CountErros() > 0)
        throw EDialogInTask(texto);
    if (log)
        *log << texto;
    else
        qInfo().noquote() << texto;
}

} // namespace dialogos

namespace {
using namespace dialogos;

std::unique_ptr<DialogService> &installed()
{
    static std::unique_ptr<DialogService> service;
    return service;
}

// The service in use when none is installed: the one of background tasks,
// until the user interface offers its own (setDefaultDialogService).
DialogService *&padrao()
{
    // A plain pointer that is not deleted here: whoever sets it keeps ownership and must clear it
    // or keep the service alive.
    static DialogService *service = nullptr;
    return service;
}

TaskDialogs &semInterface()
{
    static TaskDialogs d;
    return d;
}

QSettings abreSettings(const QString &arquivo)
{
    // Both branches create the QSettings directly in the return value, because a QSettings can be
    // neither copied nor moved. An empty path means the user's own INI file.
    return arquivo.isEmpty()
               ? QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Zorvanta"),
                           QStringLiteral("ZorvantaContabil"))
               : QSettings(arquivo, QSettings::IniFormat);
}

// A settings key free of the separators QSettings gives a meaning to.
QString chaveSettings(const QString &chave)
{
    // Answers are kept per user code. The percent-encoded key has to be inserted last: a key "A/B"
    // becomes "A%2FB", and a further arg() would take its "%2" for a place marker.
    return QStringLiteral("NaoMostrarNovamente/%1/%2")
        .arg(hostGlobals().WP_CODIGOUSUARIO)
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(chave)));
}

} // namespace

// --- stores of "Não mostrar novamente" -------------------------------------

TLembrancasDlg::~TLembrancasDlg() = default;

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
    // A missing key gives an invalid QVariant, whose toInt clears ok just as a text that is no
    // number does; both count as no kept answer.
    const int r = s.value(chaveSettings(chave)).toInt(&ok);
    if (!ok)
        return std::nullopt;
    return r;
}

void TLembrancasSettings::guarda(const QString &chave, int resposta)
{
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

// A service that knows no task dialog shows it as a message of its kind.
// The text is taken as written: a link may hold characters the markers use.
int DialogService::taskDialog(const TTaskDialog &dialogo)
{
    return message(dialogo.texto(), dialogo.tipo, dialogo.botoes);
}

void DialogService::setLembrancas(std::unique_ptr<TLembrancasDlg> lembrancas)
{
    // A null argument installs an empty memory store, as the constructor does, so code that reads
    // lembrancas() does not have to test for a missing one.
    m_lembrancas = lembrancas ? std::move(lembrancas) : std::make_unique<TLembrancasMemoria>();
}

// Looked up again on each call, so a service set with setDialogService takes over from the next
// box on. A caller should not keep the reference across such a change.
DialogService &dialogService()
{
    if (installed())
        return *installed();
    if (padrao())
        return *padrao();
    return semInterface();
}

void setDefaultDialogService(DialogService *service) { padrao() = service; }

// Ownership of the former service goes back to the caller, who can reinstall it later; passing
// null leaves none installed and brings back the default.
std::unique_ptr<DialogService> setDialogService(std::unique_ptr<DialogService> service)
{
    std::unique_ptr<DialogService> previous = std::move(installed());
    installed() = std::move(service);
    return previous;
}

// --- the functions the screens call ----------------------------------------

int TaskDialogQZM(const TTaskDialog &dialogo) { return dialogService().taskDialog(dialogo); }

QString EnderecoConfigurado(const QString &chave, const QString &padrao)
{
    const QSettings s = abreSettings(QString());
    const QString valor = s.value(chave).toString().trimmed();
    return valor.isEmpty() ? padrao : valor;
}

int MessageDlgQZM(const QString &text, int tipo, int botoes, int)
{
    return dialogService().message(text, tipoOf(tipo), botoesOf(botoes));
}

// In a background task these three differ: TaskDialogs collects the information, while the warning
// and the error raise EDialogInTask.
void DlgWarOk(const QString &text, int) { dialogService().message(text, mtWarning, mbOK); }
void DlgInfOk(const QString &text, int) { dialogService().message(text, mtInformation, mbOK); }
void DlgErrOk(const QString &text, int) { dialogService().message(text, mtError, mbOK); }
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

int MessageDlgBotoes(const QString &text, int tipo, const QStringList &captions, int padrao)
{
    std::vector<TBotaoDlg> botoes;
    // Each caption's position is its result, so the second of three buttons returns 1. Escape
    // returns -1, which no position can equal.
    for (int i = 0; i < captions.size(); ++i)
        botoes.push_back({captions[i], i});
    return MessageDlgQZMBotoes(text, tipo, botoes, -1, padrao);
}

int DlgConfSimNaoTodos(const QString &text, bool comCancelar)
{
    std::vector<TBotaoDlg> botoes{{QStringLiteral("&Sim"), mrYes},
                                  {QStringLiteral("Sim para &todos"), mrYesToAll},
                                  {QStringLiteral("&Não"), mrNo},
                                  {QStringLiteral("Não para t&odos"), mrNoToAll}};
    if (comCancelar)
        botoes.push_back({QStringLiteral("&Cancelar"), mrCancel});
    // Without a Cancel button Escape counts as mrNo, which refuses this one item and not all that
    // follow.
    return MessageDlgQZMBotoes(text, mtConfirmation, botoes, comCancelar ? mrCancel : mrNo);
}

int TRespostaParaTodos::Pergunta(const QString &texto)
{
    // Once an answer holds for all, it is returned again without a box, and m_perguntou records
    // whether this call really asked.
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
    const int r = Pergunta(texto);
    return r == mrYes || r == mrYesToAll;
}

void TRespostaParaTodos::Reinicia()
{
    // mrNo is no "to all" answer, so a run started afresh does not inherit the earlier choice.
    m_atual = mrNo;
    m_perguntou = false;
}

int MessageDlgNaoMostrar(const QString &chave, TPerguntaDlg pergunta)
{
    // Fetched once, so the store that is read, the box that is shown and the store that is written
    // belong to the same service.
    DialogService &service = dialogService();
    // A kept answer skips the box entirely, which also lets a background task go on where the
    // question would raise.
    if (const std::optional<int> lembrada = service.lembrancas().resposta(chave))
        return *lembrada;
    // Filling in the check box makes soAviso false: in a background task even a one-button
    // information raises here unless an answer is kept.
    if (pergunta.caixa.isEmpty())
        pergunta.caixa = kNaoMostrar;
    const TRespostaDlg r = service.choose(pergunta);
    // Escape (an answer no button gives) is never kept.
    if (r.caixaMarcada && temResultado(pergunta.botoes, r.resultado))
        service.lembrancas().guarda(chave, r.resultado);
    return r.resultado;
}

void EsqueceNaoMostrar(const QString &chave) { dialogService().lembrancas().esquece(chave); }

QString ChaveDlgConfSimNaoExtra(const QObject *owner, const QString &botao1, const QString &botao2, const QString &caixa)
{
    // The question's text is not in the key: questions of one owner class with the same captions
    // share one kept answer. Accelerators are taken out, so moving an "&" keeps old answers valid.
    // With "&Sim", "&Não" and kNaoMostrar an owner of class TJanela gives "TJanela|Sim|Não|Não
    // mostrar novamente"; a null owner leaves the first part empty.
    const QString dono = owner ? QString::fromLatin1(owner->metaObject()->className()) : QString();
    return QStringList{dono, semAcelerador(botao1), semAcelerador(botao2), semAcelerador(caixa)}.join(u'|');
}

int DlgConfSimNaoExtra(const QObject *owner, const QString &text, const QString &botao1, const QString &botao2,
                       const QString &caixa, int padrao, int)
{
    TPerguntaDlg p;
    p.texto = text;
    p.tipo = mtConfirmation;
    p.botoes = {{botao1, mrYes}, {botao2, mrNo}};
    p.resultadoEsc = mrCancel;
    // Callers number the buttons from 1, the request from 0: 2 selects the second button and other
    // values the first.
    p.padrao = padrao == 2 ? 1 : 0;
    // Filled in before the key is built, so an empty caixa is stored under the standard caption.
    // To forget such an answer, the key must be built with kNaoMostrar, not with an empty text.
    p.caixa = caixa.isEmpty() ? kNaoMostrar : caixa;
    return MessageDlgNaoMostrar(ChaveDlgConfSimNaoExtra(owner, botao1, botao2, p.caixa), p);
}

QString ConverteFiltroArquivos(const QString &filtros)
{
    // Text without "|" or with ";;" is taken to be in Qt's form already and goes through
    // unchanged.
    if (!filtros.contains(u'|') || filtros.contains(QStringLiteral(";;")))
        return filtros;
    const QStringList partes = filtros.split(u'|');
    QStringList out;
    for (int i = 0; i + 1 < partes.size(); i += 2) {
        const QString padroes = partes[i + 1].split(u';', Qt::SkipEmptyParts).join(u' ');
        out << QStringLiteral("%1 (%2)").arg(partes[i].trimmed(), padroes.trimmed());
    }
    // An odd count leaves a last part without a partner; it is kept as a filter of its own unless
    // blank, as after a closing "|".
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

// --- background tasks -------------------------------------------------------

int TaskDialogs::message(const QString &text, TMsgDlgTipo tipo, TMsgDlgBotoes botoes)
{
    return mensagemSemTela(text, tipo, botoes, &m_info);
}

TRespostaDlg TaskDialogs::choose(const TPerguntaDlg &pergunta) { return perguntaSemTela(pergunta, &m_info); }

QString TaskDialogs::pickFile(const TPedidoArquivo &pedido) { arquivoSemTela(pedido); }

std::optional<TCredenciais> TaskDialogs::credentials(const TPedidoCredenciais &pedido) { credenciaisSemTela(pedido); }

void TaskDialogs::showInconsistencies(TInconsistencias_QZM &lista) { inconsistenciasSemTela(lista, &m_info); }

// Nobody can answer (or follow a link) in a background task.
int TaskDialogs::taskDialog(const TTaskDialog &dialogo)
{
    // Same rule as mensagemSemTela, but not delegated to it, since that would interpret the
    // markers in a text that is to be kept as written.
    if (dialogo.tipo == mtInformation && dialogo.botoes == mbOK) {
        m_info << dialogo.texto();
        return mrOk;
    }
    throw EDialogInTask(dialogo.texto());
}

// --- tests --------------------------------------------------------------------

int ScriptedDialogs::takeAnswer(const QString &read, const std::vector<TBotaoDlg> &botoes, int seguro, bool *marcar)
{
    *marcar = false;
    // Running out of answers is recorded, not thrown, so the code under test goes on with seguro
    // and the failure can be read afterwards.
    if (m_answers.empty()) {
        m_failures << QStringLiteral("Pergunta sem resposta programada: \"%1\"").arg(read);
        return seguro;
    }
    // Taken off the queue before it is checked, so a wrong answer is used up and does not shift to
    // the next box.
    const Resposta r = m_answers.front();
    m_answers.pop_front();
    if (r.porCaption) {
        for (const TBotaoDlg &b : botoes)
            if (semAcelerador(b.caption) == r.caption) {
                *marcar = r.marcarCaixa;
                return b.resultado;
            }
        m_failures << QStringLiteral("Botão \"%1\" não existe em \"%2\"").arg(r.caption, read);
        return seguro;
    }
    // seguro is accepted even when no button gives it, which lets a script answer as Escape would.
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
    // A box with only OK uses up no scripted answer; scripts list answers just for boxes that
    // offer a choice.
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

int ScriptedDialogs::taskDialog(const TTaskDialog &dialogo)
{
    const QString read = dialogo.texto();
    int answer = mrOk;
    if (dialogo.botoes != mbOK) {
        const int safe = dialogo.botoes == mbYesNoCancel ? mrCancel : mrNo;
        bool marcar = false;
        answer = takeAnswer(read, botoesPadrao(dialogo.botoes), safe, &marcar);
        if (!acceptsAnswer(dialogo.botoes, answer))
            answer = safe;
    }
    m_shown.push_back({read, dialogo.tipo, dialogo.botoes, answer});
    m_taskTitles << dialogo.titulo;
    return answer;
}

TRespostaDlg ScriptedDialogs::choose(const TPerguntaDlg &pergunta)
{
    const QString read = interpretMarkers(pergunta.texto);
    TRespostaDlg r;
    if (soAviso(pergunta)) {
        r.resultado = resultadoAviso(pergunta);
    } else {
        r.resultado = takeAnswer(read, pergunta.botoes, pergunta.resultadoEsc, &r.caixaMarcada);
        // A script may ask to mark a box that the question does not have; it is then reported as
        // unmarked.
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
    // Starts out as cancelled and is corrected once an answer is found. The password is not copied
    // into the record.
    Prompt prompt{interpretMarkers(pedido.titulo), interpretMarkers(pedido.mensagem), pedido.usuario, QString(),
                  pedido.confirmarSenha, true};
    std::optional<TCredenciais> answer;
    // An empty queue is a gap in the script and is recorded as a failure; a queued std::nullopt is
    // a deliberate cancel and is not.
    if (m_credentials.empty()) {
        m_failures << QStringLiteral("Pedido de usuário e senha sem resposta programada: \"%1\"")
                          .arg(prompt.titulo.isEmpty() ? prompt.mensagem : prompt.titulo);
    } else {
        answer = std::move(m_credentials.front());
        m_credentials.pop_front();
    }
    if (answer) {
        // A fixed user name wins over the scripted one, and a confirmation that was not asked for
        // is emptied, so the answer holds what the request allows.
        if (pedido.usuarioFixo)
            answer->usuario = pedido.usuario;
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
    const TMsgDlgTipo tipo = lista.CountErros() > 0 ? mtError : lista.CountAtencao() > 0 ? mtWarning : mtInformation;
    m_shown.push_back({lista.Texto(), tipo, mbOK, mrOk});
}

void ScriptedDialogs::answer(int resultado, bool marcarCaixa)
{
    m_answers.push_back({resultado, false, QString(), marcarCaixa});
}

void ScriptedDialogs::answerButton(const QString &caption, bool marcarCaixa)
{
    // mrNone only fills the field, since porCaption makes takeAnswer compare captions.
    // Accelerators are removed on both sides, so "&Sim" and "Sim" name the same button.
    m_answers.push_back({mrNone, true, semAcelerador(caption), marcarCaixa});
}

void ScriptedDialogs::answerFile(const QString &caminho) { m_files.push_back(caminho); }

void ScriptedDialogs::answerCredentials(const QString &usuario, const QString &senha,
                                        const std::optional<QString> &confirmacao)
{
    m_credentials.push_back(TCredenciais{usuario, senha, confirmacao.value_or(senha)});
}

void ScriptedDialogs::cancelCredentials() { m_credentials.push_back(std::nullopt); }

int ScriptedDialogs::pendingAnswers() const
{
    // Above zero after a run, some scripted answers were not asked for.
    return int(m_answers.size() + m_files.size() + m_credentials.size());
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
    // Failures go too, so they must be read before this call. Kept "Não mostrar novamente" answers
    // are not touched.
    m_shown.clear();
    m_answers.clear();
    m_files.clear();
    m_credentials.clear();
    m_pickers.clear();
    m_prompts.clear();
    m_failures.clear();
    m_taskTitles.clear();
}

} // namespace zorv
