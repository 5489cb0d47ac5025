/*
 * Runs the dialog functions against three kinds of service: a scripted one that answers from
 * queues and records what it was asked, a task one that raises EDialogInTask when it would need a
 * person, and a desktop one that opens real Qt boxes driven by simulated keys. The free functions
 * go to the service last given to setDialogService, so a test that swaps it has to put the former
 * one back. Scripted tests queue answers, make the call, then compare the result with the records
 * and the failures. Desktop tests schedule the person's action first, because the modal call
 * returns only when the box closes.
 */
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace zorv;

namespace {

// Installs a scripted service for one test and puts the previous one back.
class ScriptedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto s = std::make_unique<ScriptedDialogs>();
        // Taken before the move: afterwards s is empty, and the tests still need the
        // ScriptedDialogs interface to queue answers and read records.
        scripted = s.get();
        previous = setDialogService(std::move(s));
    }
    // The scripted service handed back here is discarded and destroyed, so scripted must not be
    // used after this.
    void TearDown() override { setDialogService(std::move(previous)); }

    // Borrowed, not owned: valid from SetUp until TearDown.
    ScriptedDialogs *scripted = nullptr;
    std::unique_ptr<DialogService> previous;
};

// --- named buttons ------------------------------------------------------------

struct CasoBotoes {
    const char *nome;
    // Runs after clear() and before chamada; it may leave the queue empty to see what an
    // unanswered dialog gives.
    std::function<void(ScriptedDialogs &)> roteiro;
    // The plain int it gives is a result code for some dialogs and a button index for others.
    std::function<int()> chamada;
    int esperado;
    // Expected size of failures(): 0 when the script suited the dialog, 1 when it chose a button
    // that is not there or gave no answer.
    int falhas;
};

// Position and code are unrelated here: index 2 answers mrOk. No button answers mrCancel, so that
// result can only mean Escape or an unusable answer.
const std::vector<TBotaoDlg> kPreparacao{{QStringLiteral("&Substituir a preparação"), mrYes},
                                         {QStringLiteral("&Manter a preparação atual"), mrNo},
                                         {QStringLiteral("&Atualizar as contas"), mrOk}};
// Captions without codes: the dialog answers with the position, 0 to 2, or -1 when nothing was
// chosen.
const QStringList kFiltragem{QStringLiteral("Todos"), QStringLiteral("Somente filtragem atual"),
                             QStringLiteral("Cancelar")};

int preparacao() { return MessageDlgQZMBotoes(QStringLiteral("Já existe preparação."), mtConfirmation, kPreparacao); }
int filtragem() { return MessageDlgBotoes(QStringLiteral("A consulta atual está filtrada."), mtConfirmation, kFiltragem); }

// Each case is one call on a freshly cleared service. For example, "código que não é botão" queues
// mrYesToAll, which kPreparacao does not offer: the call falls back to mrCancel, one failure is
// noted, and the answer still leaves the queue.
TEST_F(ScriptedTest, NamedButtonsAnswerWhatTheScriptChose)
{
    // Escape and a missing answer give the same result, mrCancel for coded buttons and -1 for
    // indexed ones. Only the failure count tells them apart, so each case states both.
    const std::vector<CasoBotoes> casos{
        {"por código", [](ScriptedDialogs &s) { s.answer(mrOk); }, preparacao, mrOk, 0},
        {"pelo caption sem &", [](ScriptedDialogs &s) { s.answerButton(QStringLiteral("Manter a preparação atual")); },
         preparacao, mrNo, 0},
        {"Escape", [](ScriptedDialogs &s) { s.answer(mrCancel); }, preparacao, mrCancel, 0},
        {"código que não é botão", [](ScriptedDialogs &s) { s.answer(mrYesToAll); }, preparacao, mrCancel, 1},
        {"caption que não existe", [](ScriptedDialogs &s) { s.answerButton(QStringLiteral("Sim")); }, preparacao,
         mrCancel, 1},
        {"sem resposta", [](ScriptedDialogs &) {}, preparacao, mrCancel, 1},
        {"índice pelo caption", [](ScriptedDialogs &s) { s.answerButton(QStringLiteral("Somente filtragem atual")); },
         filtragem, 1, 0},
        {"índice por número", [](ScriptedDialogs &s) { s.answer(2); }, filtragem, 2, 0},
        {"índice Escape", [](ScriptedDialogs &s) { s.answer(-1); }, filtragem, -1, 0},
        {"índice sem resposta", [](ScriptedDialogs &) {}, filtragem, -1, 1},
        {"um só botão não pergunta", [](ScriptedDialogs &) {},
         [] { return MessageDlgQZMBotoes(QStringLiteral("Saldos implantados."), mtInformation, {{QStringLiteral("Ok"), mrOk}}); },
         mrOk, 0},
        {"Sim/Não padrão pelo caption", [](ScriptedDialogs &s) { s.answerButton(QStringLiteral("Sim")); },
         [] { return DlgConfSimNao(QStringLiteral("Confirma?")); }, mrYes, 0},
        {"quatro botões", [](ScriptedDialogs &s) { s.answer(mrNoToAll); },
         [] { return DlgConfSimNaoTodos(QStringLiteral("Sobrepor?")); }, mrNoToAll, 0},
        {"quatro botões, Não", [](ScriptedDialogs &s) { s.answer(mrNo); },
         [] { return DlgConfSimNaoTodos(QStringLiteral("Sobrepor?")); }, mrNo, 0},
        {"cinco botões com Cancelar", [](ScriptedDialogs &s) { s.answerButton(QStringLiteral("Cancelar")); },
         [] { return DlgConfSimNaoTodos(QStringLiteral("Sobrepor?"), true); }, mrCancel, 0},
    };
    for (const CasoBotoes &caso : casos) {
        // The cases share the same assertion lines, so the name is needed to tell which one
        // failed.
        SCOPED_TRACE(caso.nome);
        // One service serves the whole table; without this the records of earlier cases would add
        // up and shown() would hold 2 entries in the second case.
        scripted->clear();
        caso.roteiro(*scripted);
        EXPECT_EQ(caso.chamada(), caso.esperado);
        EXPECT_EQ(scripted->failures().size(), caso.falhas) << scripted->failures().join(u'\n').toStdString();
        // An answer that was rejected counts as used, so the queue is empty in the failing cases
        // too.
        EXPECT_EQ(scripted->pendingAnswers(), 0);
        // A fatal check, as the next line reads the first record. The one-button notice is
        // recorded as well, although it takes no answer from the queue.
        ASSERT_EQ(scripted->shown().size(), 1u);
        EXPECT_EQ(scripted->shown()[0].answer, caso.esperado);
    }
}

// The records hold what a person would read: the ~ and & marks are gone, and the captions keep the
// order of the buttons.
TEST_F(ScriptedTest, NamedButtonsAreRecordedAsReadWithoutAccelerators)
{
    scripted->answer(mrYes);
    MessageDlgQZMBotoes(QStringLiteral("A conta ~1.1~ já tem preparação."), mtWarning, kPreparacao);
    scripted->answer(mrYesToAll);
    DlgConfSimNaoTodos(QStringLiteral("Sobrepor?"));

    ASSERT_EQ(scripted->shown().size(), 2u);
    const ScriptedDialogs::Shown &a = scripted->shown()[0];
    EXPECT_EQ(a.text, QStringLiteral("A conta 1.1 já tem preparação."));
    EXPECT_EQ(a.tipo, mtWarning);
    // Named buttons are filed under this one value, so the captions are what identifies them.
    EXPECT_EQ(a.botoes, mbPersonalizados);
    // The outer parentheses keep the preprocessor from splitting the braced list at its commas.
    EXPECT_EQ(a.captions, (QStringList{QStringLiteral("Substituir a preparação"),
                                       QStringLiteral("Manter a preparação atual"), QStringLiteral("Atualizar as contas")}));
    EXPECT_EQ(scripted->shown()[1].captions,
              (QStringList{QStringLiteral("Sim"), QStringLiteral("Sim para todos"), QStringLiteral("Não"),
                           QStringLiteral("Não para todos")}));
}

// --- "para todos" over one run ------------------------------------------------

TEST_F(ScriptedTest, AnAllAnswerStandsForTheRestOfTheRunOnly)
{
    // Two answers for four rounds: round 1 uses mrYes, round 2 uses mrNoToAll, and rounds 3 and 4
    // reuse the latter without a dialog. A third question would find the queue empty.
    scripted->answer(mrYes);
    scripted->answer(mrNoToAll);
    // Carries the "all" answer from round to round, so it has to live outside the loop; one made
    // per round would ask each time.
    TRespostaParaTodos sobrepor;
    std::vector<bool> sim;
    std::vector<bool> perguntou;
    for (int empresa = 1; empresa <= 4; ++empresa) {
        sim.push_back(sobrepor.Sim(QStringLiteral("Empresa ~%1~: sobrepor?").arg(empresa)));
        // Tells whether the latest Sim showed a dialog, so it is read before the next call. Round
        // 2 gives true, as the "all" answer was only given there.
        perguntou.push_back(sobrepor.Perguntou());
    }
    EXPECT_EQ(sim, (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(perguntou, (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(sobrepor.Atual(), mrNoToAll);
    EXPECT_TRUE(sobrepor.ParaTodos());
    EXPECT_EQ(scripted->texts(), (QStringList{QStringLiteral("Empresa 1: sobrepor?"), QStringLiteral("Empresa 2: sobrepor?")}));

    // The next run asks again.
    sobrepor.Reinicia();
    // One answer for two calls: the first shows the dialog and the second reuses mrYesToAll, so
    // the record grows from 2 to 3.
    scripted->answer(mrYesToAll);
    EXPECT_TRUE(sobrepor.Sim(QStringLiteral("Outra execução")));
    EXPECT_TRUE(sobrepor.Sim(QStringLiteral("Outra execução")));
    EXPECT_EQ(scripted->shown().size(), 3u);
    EXPECT_TRUE(scripted->failures().isEmpty());
}

// With true the dialog gains a Cancelar button at the end. Its mrCancel reaches the caller but
// does not stand for the rest of the run.
TEST_F(ScriptedTest, AnAllAnswerRunCanBeCancelled)
{
    scripted->answer(mrCancel);
    TRespostaParaTodos resposta(true);
    EXPECT_EQ(resposta.Pergunta(QStringLiteral("Excluir?")), mrCancel);
    EXPECT_FALSE(resposta.ParaTodos());
    EXPECT_EQ(scripted->shown()[0].captions.last(), QStringLiteral("Cancelar"));
    EXPECT_TRUE(scripted->failures().isEmpty());
}

// --- "Não mostrar novamente" ------------------------------------------------------

// Two screens of different classes (the key uses the class name).
using TelaRecibo = QFrame;
using TelaOutra = QLabel;

// Keeps the text and captions fixed, so that only the owner's class can change the key. The first
// caption answers mrYes and the second mrNo.
int avisoIrrf(QWidget *owner)
{
    return DlgConfSimNaoExtra(owner, QStringLiteral("Há ^IRRF calculado."), QStringLiteral("OK"),
                              QStringLiteral("Processo de distribuição"), QStringLiteral("Não mostrar novamente"), 1, 0);
}

// Follows one answer through its life: asked while not kept, stored, reused, forgotten, asked
// again. The size of shown() tells a question from a reuse: 3 after the first three calls, still 3
// after two reuses, then 4 and 5.
TEST_F(ScriptedTest, ATickedBoxKeepsTheAnswerAndSkipsTheQuestion)
{
    TelaRecibo recibo;
    // A QLabel is also a QFrame by inheritance, so being asked for it below shows that the key
    // takes the object's own class.
    TelaOutra outra;
    scripted->answer(mrNo); // not ticked: asked again next time
    EXPECT_EQ(avisoIrrf(&recibo), mrNo);
    scripted->answer(mrCancel, true); // Escape is never kept, ticked or not
    EXPECT_EQ(avisoIrrf(&recibo), mrCancel);
    // Tick and button come together here for the first time, so this call stores mrNo. Had either
    // earlier call stored something, this one would show nothing and the record would stay short
    // of 3.
    scripted->answerButton(QStringLiteral("Processo de distribuição"), true);
    EXPECT_EQ(avisoIrrf(&recibo), mrNo);
    ASSERT_EQ(scripted->shown().size(), 3u);
    EXPECT_EQ(scripted->shown()[2].caixa, QStringLiteral("Não mostrar novamente"));
    EXPECT_TRUE(scripted->shown()[2].caixaMarcada);

    // Kept: nothing shown, no answer taken.
    EXPECT_EQ(avisoIrrf(&recibo), mrNo);
    // Repeated because reading a kept answer must not use it up.
    EXPECT_EQ(avisoIrrf(&recibo), mrNo);
    EXPECT_EQ(scripted->shown().size(), 3u);

    // Another screen has its own key.
    scripted->answer(mrYes);
    EXPECT_EQ(avisoIrrf(&outra), mrYes);
    EXPECT_EQ(scripted->shown().size(), 4u);

    // Forgotten: asked again.
    EsqueceNaoMostrar(ChaveDlgConfSimNaoExtra(&recibo, QStringLiteral("OK"), QStringLiteral("Processo de distribuição"),
                                              QStringLiteral("Não mostrar novamente")));
    // The key was rebuilt from the same class, captions and box text that avisoIrrf passes. With
    // any part different, the kept mrNo would still answer and this mrYes would stay in the queue.
    scripted->answer(mrYes);
    EXPECT_EQ(avisoIrrf(&recibo), mrYes);
    EXPECT_EQ(scripted->shown().size(), 5u);
    EXPECT_TRUE(scripted->failures().isEmpty());
}

// The caller may also choose the key itself. The second call with the same key returns the kept
// mrOk, so two calls leave one record.
TEST_F(ScriptedTest, ANoticeWithACheckBoxTakesAnAnswer)
{
    TPerguntaDlg p;
    p.texto = QStringLiteral("A exportação ignora contas zeradas.");
    p.tipo = mtInformation;
    p.botoes = {{QStringLiteral("OK"), mrOk}};
    p.resultadoEsc = mrOk;
    // Unlike the plain one-button notice in the table above, this one reads the queue, because the
    // tick is something only the script can supply.
    scripted->answer(mrOk, true);
    EXPECT_EQ(MessageDlgNaoMostrar(QStringLiteral("exportacao/zeradas"), p), mrOk);
    EXPECT_EQ(MessageDlgNaoMostrar(QStringLiteral("exportacao/zeradas"), p), mrOk);
    EXPECT_EQ(scripted->shown().size(), 1u);
    EXPECT_TRUE(scripted->failures().isEmpty());
}

// Each step builds a new TLembrancasSettings on the same file, so no object carries the answer
// over from one step to the next. The current user code separates the entries: what user 7 keeps
// is not found for user 8.
TEST(LembrancasSettings, KeptPerUserInTheSettingsFileAcrossInstances)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString arquivo = dir.filePath(QStringLiteral("dialogos.ini"));
    // The globals are shared by the whole process, so the former code is put back at the end.
    const int usuarioAntes = hostGlobals().WP_CODIGOUSUARIO;
    // Holds a slash, a bar and one backslash, characters that a settings file may treat specially;
    // the lookups below also prove that such a key is found again.
    const QString chave = QStringLiteral("TfrRelRecibo|OK/Processo\\x|Não mostrar");

    hostGlobals().WP_CODIGOUSUARIO = 7;
    TLembrancasSettings(arquivo).guarda(chave, mrNo);
    // The optional keeps "nothing stored" apart from every stored code.
    EXPECT_EQ(TLembrancasSettings(arquivo).resposta(chave), std::optional<int>(mrNo));
    EXPECT_EQ(TLembrancasSettings(arquivo).resposta(QStringLiteral("outra")), std::nullopt);

    hostGlobals().WP_CODIGOUSUARIO = 8; // another user of the same computer
    EXPECT_EQ(TLembrancasSettings(arquivo).resposta(chave), std::nullopt);

    // The entry belongs to user 7, so that user has to be current again before it is removed.
    hostGlobals().WP_CODIGOUSUARIO = 7;
    TLembrancasSettings(arquivo).esquece(chave);
    EXPECT_EQ(TLembrancasSettings(arquivo).resposta(chave), std::nullopt);
    hostGlobals().WP_CODIGOUSUARIO = usuarioAntes;
}

// --- pickers ----------------------------------------------------------------

TEST_F(ScriptedTest, PickersAnswerFromTheirQueueAndAreRecorded)
{
    // Open, save and folder pickers draw on one queue, so the answers must stand in the order of
    // the calls.
    scripted->answerFile(QStringLiteral("/dados/extrato.txt"));
    scripted->answerFile(QString()); // cancelled
    scripted->answerFile(QStringLiteral("/dados/saida"));
    EXPECT_EQ(AbrirArquivoDlg(QStringLiteral("Arquivo do extrato"), QStringLiteral("arquivos texto|*.txt"),
                              QStringLiteral("/dados")),
              QStringLiteral("/dados/extrato.txt"));
    EXPECT_EQ(SalvarArquivoDlg(QStringLiteral("Salvar ^ECD"), QStringLiteral("ecd.txt")), QString());
    EXPECT_EQ(SelecionarPastaDlg(QStringLiteral("Pasta")), QStringLiteral("/dados/saida"));
    // The fourth call finds the queue empty. It returns an empty string just as the cancelled one
    // did, but only this one is noted in failures().
    EXPECT_EQ(AbrirArquivoDlg(QStringLiteral("Sem resposta")), QString());

    ASSERT_EQ(scripted->pickers().size(), 4u);
    const auto &p = scripted->pickers();
    EXPECT_EQ(p[0].tipo, TTipoArquivoDlg::Abrir);
    // Recorded after conversion to the Qt form, not as the caller wrote it.
    EXPECT_EQ(p[0].filtros, QStringLiteral("arquivos texto (*.txt)"));
    EXPECT_EQ(p[0].inicial, QStringLiteral("/dados"));
    EXPECT_EQ(p[1].tipo, TTipoArquivoDlg::Salvar);
    EXPECT_EQ(p[1].titulo, QStringLiteral("Salvar ECD"));
    // For saving this is the proposed file name; for opening, above, it was the folder.
    EXPECT_EQ(p[1].inicial, QStringLiteral("ecd.txt"));
    EXPECT_EQ(p[2].tipo, TTipoArquivoDlg::Pasta);
    ASSERT_EQ(scripted->failures().size(), 1);
    // The failure carries the title, which points to the call that had no answer.
    EXPECT_TRUE(scripted->failures()[0].contains(QStringLiteral("Sem resposta")));
    EXPECT_TRUE(scripted->shown().empty());
}

// Description and pattern pairs split by | become Qt filters joined by ;;, and patterns within a
// pair change from ; to a space: Planilhas|*.xlsx;*.xls gives Planilhas (*.xlsx *.xls). Text
// without a | comes back unchanged, be it in Qt form already, a lone pattern or empty. Patterns
// are not corrected: *txt stays *txt.
TEST(ConverteFiltroArquivos, PairsBecomeQtFilters)
{
    const std::vector<std::pair<QString, QString>> casos{
        {QStringLiteral("arquivos texto|*txt"), QStringLiteral("arquivos texto (*txt)")},
        {QStringLiteral("Texto|*.txt|Todos|*.*"), QStringLiteral("Texto (*.txt);;Todos (*.*)")},
        {QStringLiteral("Planilhas|*.xlsx;*.xls"), QStringLiteral("Planilhas (*.xlsx *.xls)")},
        {QStringLiteral("Texto (*.txt);;Todos (*)"), QStringLiteral("Texto (*.txt);;Todos (*)")},
        {QStringLiteral("*.csv"), QStringLiteral("*.csv")},
        {QString(), QString()},
    };
    for (const auto &[entrada, saida] : casos)
        EXPECT_EQ(ConverteFiltroArquivos(entrada), saida) << entrada.toStdString();
}

// --- credentials ----------------------------------------------------------------

TEST_F(ScriptedTest, CredentialsAnswerFromTheirQueueAndNeverRecordThePassword)
{
    // Occurs in no other string of this test, so a hit in the search at the end can only be the
    // password itself.
    const QString senha = QStringLiteral("s3gr3d0-Forte");
    // Without a third argument the confirmation equals the password.
    scripted->answerCredentials(QStringLiteral("maria"), senha);
    // Meets the request with a fixed name and no confirmation, so neither the other name nor the
    // differing confirmation comes through.
    scripted->answerCredentials(QStringLiteral("outro"), senha, QStringLiteral("diferente"));
    // A cancel takes a place in the queue, which is why the third call leaves no failure and the
    // fourth, with nothing queued, does.
    scripted->cancelCredentials();

    TPedidoCredenciais livre;
    livre.titulo = QStringLiteral("Acesso");
    livre.mensagem = QStringLiteral("Informe o ^usuário.");
    livre.confirmarSenha = true;
    const auto a = PedeCredenciais(livre);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->usuario, QStringLiteral("maria"));
    EXPECT_EQ(a->senha, senha);
    EXPECT_EQ(a->confirmacao, senha);

    TPedidoCredenciais fixo;
    fixo.titulo = QStringLiteral("Segurança");
    fixo.usuario = QStringLiteral("JOSE");
    fixo.usuarioFixo = true;
    const auto b = PedeCredenciais(fixo);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->usuario, QStringLiteral("JOSE")); // a fixed name cannot be changed
    EXPECT_TRUE(b->confirmacao.isEmpty());         // not asked for

    EXPECT_FALSE(PedeCredenciais(fixo));  // cancelled
    EXPECT_FALSE(PedeCredenciais(livre)); // nothing queued
    EXPECT_EQ(scripted->failures().size(), 1);
    EXPECT_EQ(scripted->pendingAnswers(), 0);

    // Cancelled and unanswered prompts are recorded too, hence 4 records for 4 calls.
    ASSERT_EQ(scripted->prompts().size(), 4u);
    EXPECT_EQ(scripted->prompts()[0].mensagem, QStringLiteral("Informe o usuário."));
    EXPECT_EQ(scripted->prompts()[0].usuarioDado, QStringLiteral("maria"));
    EXPECT_TRUE(scripted->prompts()[0].confirmarSenha);
    EXPECT_TRUE(scripted->prompts()[2].cancelado);

    // Joins box texts, failures and the strings of each prompt, so that one search covers them
    // all.
    QStringList tudo = scripted->texts() + scripted->failures();
    for (const auto &p : scripted->prompts())
        tudo << p.titulo << p.mensagem << p.usuario << p.usuarioDado;
    EXPECT_FALSE(tudo.join(u'\n').contains(senha));
}

// One entry in each of the three queues makes 3, and clear() empties them together. Tests use this
// count to notice answers that no dialog took.
TEST_F(ScriptedTest, PendingAnswersCountEveryQueue)
{
    scripted->answer(mrYes);
    scripted->answerFile(QStringLiteral("/x"));
    scripted->answerCredentials(QStringLiteral("a"), QStringLiteral("bbbbbb"));
    EXPECT_EQ(scripted->pendingAnswers(), 3);
    scripted->clear();
    EXPECT_EQ(scripted->pendingAnswers(), 0);
}

// --- background tasks ---------------------------------------------------------

TEST(TaskDialogsExtra, QuestionsPickersAndPromptsRaiseNoticesAreLogged)
{
    // With nobody to ask, the outcome depends on what the dialog needs: a notice with one button
    // answers itself and its text is logged, while a choice, a picker or a credentials prompt
    // throws.
    TaskDialogs task;
    TPerguntaDlg aviso;
    aviso.texto = QStringLiteral("Saldos implantados para ~3~ contas.");
    aviso.tipo = mtInformation;
    aviso.botoes = {{QStringLiteral("Ok"), mrOk}};
    EXPECT_EQ(task.choose(aviso).resultado, mrOk);
    EXPECT_EQ(task.informations(), QStringList{QStringLiteral("Saldos implantados para 3 contas.")});

    TPerguntaDlg pergunta;
    pergunta.texto = QStringLiteral("Sobrepor?");
    pergunta.botoes = {{QStringLiteral("Sim"), mrYes}, {QStringLiteral("Não"), mrNo}};
    // Caught by hand instead of with EXPECT_THROW, since the exception must also carry the
    // question's text.
    try {
        task.choose(pergunta);
        FAIL();
    } catch (const EDialogInTask &e) {
        EXPECT_STREQ(e.what(), "Sobrepor?");
    }
    EXPECT_THROW(task.pickFile({TTipoArquivoDlg::Abrir, QStringLiteral("Arquivo"), {}, {}}), EDialogInTask);
    EXPECT_THROW(task.credentials({QStringLiteral("Segurança"), {}, {}, false, false}), EDialogInTask);
}

// Kept answers are looked up before anyone is asked, so a task can pass a question already
// settled: the QFrame key holds mrYes and returns it, the QLabel key holds nothing and throws.
TEST(TaskDialogsExtra, AKeptAnswerIsUsedWithoutAsking)
{
    auto task = std::make_unique<TaskDialogs>();
    TelaRecibo recibo;
    // Stored before the move below, which leaves task empty. The key has to match the one
    // avisoIrrf leads to, captions included.
    task->lembrancas().guarda(ChaveDlgConfSimNaoExtra(&recibo, QStringLiteral("OK"),
                                                      QStringLiteral("Processo de distribuição"),
                                                      QStringLiteral("Não mostrar novamente")),
                              mrYes);
    auto previous = setDialogService(std::move(task));
    EXPECT_EQ(avisoIrrf(&recibo), mrYes);
    TelaOutra outra;
    EXPECT_THROW(avisoIrrf(&outra), EDialogInTask);
    setDialogService(std::move(previous));
}

// --- desktop ----------------------------------------------------------------

// Runs what a person would do on the modal box that the call opens.
void naCaixa(std::function<void(QWidget *)> acao)
{
    // Call this before the dialog call: the timer fires when an event loop next runs, and that is
    // the loop of the modal box. Scheduled afterwards, it would come too late to close the box.
    // The action is copied because the parameter is gone by then.
    QTimer::singleShot(0, [acao] {
        QWidget *caixa = QApplication::activeModalWidget();
        // Inside a lambda this leaves only the lambda, so acao is not run on a null widget, while
        // the test itself goes on.
        ASSERT_NE(caixa, nullptr);
        acao(caixa);
    });
}

// Keys go where the person's keyboard would send them: the focused control.
void tecla(QWidget *caixa, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // Null when no child has taken the focus; the key then goes to the box itself.
    QWidget *foco = caixa->focusWidget();
    QTest::keyClick(foco ? foco : caixa, key, mods);
}

TEST(DesktopDialogsTest, KeyboardDrivesTheNamedButtonBox)
{
    // With true it opens its boxes on the offscreen platform too, where one built without
    // arguments throws on a question, as the last test shows.
    DesktopDialogs desktop(true);
    TPerguntaDlg p;
    p.texto = QStringLiteral("Já existe preparação.");
    p.botoes = kPreparacao;
    // Counts from 0, so this is "Manter", which answers mrNo. Each choose opens a new box, so the
    // key moves below start here every time.
    p.padrao = 1;

    naCaixa([](QWidget *c) { tecla(c, Qt::Key_M); }); // accelerator letter, no Alt
    EXPECT_EQ(desktop.choose(p).resultado, mrNo);

    naCaixa([](QWidget *c) { tecla(c, Qt::Key_Return); }); // default button
    EXPECT_EQ(desktop.choose(p).resultado, mrNo);

    // One step from index 1 to index 2, "Atualizar as contas", which answers mrOk.
    naCaixa([](QWidget *c) {
        tecla(c, Qt::Key_Right);
        tecla(c, Qt::Key_Return);
    });
    EXPECT_EQ(desktop.choose(p).resultado, mrOk);

    // From index 1 to 0, then past the first button to the last, index 2.
    naCaixa([](QWidget *c) {
        tecla(c, Qt::Key_Left);
        tecla(c, Qt::Key_Left);
        tecla(c, Qt::Key_Return);
    });
    EXPECT_EQ(desktop.choose(p).resultado, mrOk); // wraps around

    naCaixa([](QWidget *c) { tecla(c, Qt::Key_Escape); });
    EXPECT_EQ(desktop.choose(p).resultado, mrCancel);
}

TEST(DesktopDialogsTest, TheCheckBoxStateComesBackWithTheButton)
{
    DesktopDialogs desktop(true);
    TPerguntaDlg p;
    p.texto = QStringLiteral("Há IRRF.");
    p.botoes = {{QStringLiteral("OK"), mrYes}, {QStringLiteral("Processo de distribuição"), mrNo}};
    p.caixa = QStringLiteral("Não mostrar novamente");
    naCaixa([](QWidget *c) {
        // Controls are looked up by object name, so renaming one in the dialog makes findChild
        // return null here.
        auto *caixa = c->findChild<QCheckBox *>(QStringLiteral("ckCaixa"));
        ASSERT_NE(caixa, nullptr);
        EXPECT_EQ(caixa->text(), QStringLiteral("Não mostrar novamente"));
        caixa->setChecked(true);
        // Buttons are numbered from 0: btBotao1 is the second one, which answers mrNo.
        c->findChild<QPushButton *>(QStringLiteral("btBotao1"))->click();
    });
    const TRespostaDlg r = desktop.choose(p);
    EXPECT_EQ(r.resultado, mrNo);
    EXPECT_TRUE(r.caixaMarcada);
}

// What Escape means depends on the buttons: mrCancel where the set has a cancel, mrNo where it has
// only yes and no. The letter S picks "Sim" without Alt.
TEST(DesktopDialogsTest, StandardBoxesKeepTheirAnswers)
{
    DesktopDialogs desktop(true);
    naCaixa([](QWidget *c) { tecla(c, Qt::Key_Escape); });
    EXPECT_EQ(desktop.message(QStringLiteral("Gravar?"), mtConfirmation, mbYesNoCancel), mrCancel);
    naCaixa([](QWidget *c) { tecla(c, Qt::Key_Escape); });
    EXPECT_EQ(desktop.message(QStringLiteral("Excluir?"), mtConfirmation, mbYesNo), mrNo);
    naCaixa([](QWidget *c) { tecla(c, Qt::Key_S); });
    EXPECT_EQ(desktop.message(QStringLiteral("Excluir?"), mtConfirmation, mbYesNo), mrYes);
    naCaixa([](QWidget *c) { tecla(c, Qt::Key_Return); });
    EXPECT_EQ(desktop.message(QStringLiteral("Pronto."), mtInformation, mbOK), mrOk);
}

// Enter moves from name to password to confirmation and, on the last field, accepts the prompt.
// Each text is typed into whatever has the focus, so an Enter that failed to move on would show up
// as a wrong value.
TEST(DesktopDialogsTest, CredentialsPromptHidesThePasswordAndMovesOnWithEnter)
{
    DesktopDialogs desktop(true);
    TPedidoCredenciais pedido;
    pedido.titulo = QStringLiteral("Acesso");
    pedido.confirmarSenha = true;
    naCaixa([](QWidget *c) {
        auto *senha = c->findChild<QLineEdit *>(QStringLiteral("edSenha"));
        auto *confirmacao = c->findChild<QLineEdit *>(QStringLiteral("edConfirmacao"));
        ASSERT_TRUE(senha && confirmacao);
        EXPECT_EQ(senha->echoMode(), QLineEdit::Password);
        EXPECT_EQ(confirmacao->echoMode(), QLineEdit::Password);
        // The blanks around the name are trimmed: it comes back as "ana".
        QTest::keyClicks(c->focusWidget(), QStringLiteral(" ana ")); // the name field comes first
        tecla(c, Qt::Key_Return);
        QTest::keyClicks(c->focusWidget(), QStringLiteral("abc123"));
        tecla(c, Qt::Key_Return);
        // One digit off from the password. The prompt still returns both as typed, so comparing
        // them is left to the caller.
        QTest::keyClicks(c->focusWidget(), QStringLiteral("abc124"));
        tecla(c, Qt::Key_Return);
    });
    const auto r = desktop.credentials(pedido);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->usuario, QStringLiteral("ana"));
    EXPECT_EQ(r->senha, QStringLiteral("abc123"));
    EXPECT_EQ(r->confirmacao, QStringLiteral("abc124"));

    // A fixed name makes its field read-only and sends the first focus to the password. Escape
    // then gives an empty result.
    pedido.usuario = QStringLiteral("ANA");
    pedido.usuarioFixo = true;
    pedido.confirmarSenha = false;
    naCaixa([](QWidget *c) {
        EXPECT_TRUE(c->findChild<QLineEdit *>(QStringLiteral("edUsuario"))->isReadOnly());
        EXPECT_EQ(c->focusWidget()->objectName(), QStringLiteral("edSenha"));
        tecla(c, Qt::Key_Escape);
    });
    EXPECT_FALSE(desktop.credentials(pedido));
}

// A notice can answer itself with mrOk, but a question, a prompt or a picker throws at once, since
// a modal loop here would have nobody to end it.
TEST(DesktopDialogsTest, WithoutADisplayNothingWaitsForAnAnswer)
{
    // On any other platform these calls could open real boxes and hold up the run.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        GTEST_SKIP() << "runs without a display only";
    DesktopDialogs desktop;
    EXPECT_EQ(desktop.message(QStringLiteral("Pronto."), mtInformation, mbOK), mrOk);
    EXPECT_THROW(desktop.message(QStringLiteral("Excluir?"), mtConfirmation, mbYesNo), EDialogInTask);
    EXPECT_THROW(desktop.credentials({QStringLiteral("Acesso"), {}, {}, false, false}), EDialogInTask);
    EXPECT_THROW(desktop.pickFile({TTipoArquivoDlg::Pasta, QStringLiteral("Pasta"), {}, {}}), EDialogInTask);
}

} // namespace
