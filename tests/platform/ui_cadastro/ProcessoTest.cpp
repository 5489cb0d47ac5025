// The process base: which steps of a confirmation run, in which order, what
// the user is told, and what is always cleaned up.

#include "platform/ui/Dialogs.h"
#include "platform/ui/TfrProcesso_Padrao_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "platform/ui/Toolbar.h"
#include "tests/support/ScreenDriver.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace zorv;

namespace {

// The script one run follows, read by the overrides of TfrProcessoGravador. With the defaults the
// question is asked and nothing refuses, throws or aborts. The names in lancaEm and abortaEm are
// compared with the text each step hands to passo(), so they must be spelled exactly as there;
// CreateDAO and Pergunta are recorded without passo() and cannot be made to fail this way.
struct Roteiro {
    bool podeIniciar = true;
    bool pergunta = true;
    bool getProcesso = true;
    QString lancaEm;    // the step that throws
    QString abortaEm;   // the step that stops silently
    bool abreStatus = false;
};

// A process screen whose overrides write their names into passos and then behave as r tells them.
// The members are public so that a test can change the script between two runs of the same screen.
// The two line edits give the keyboard test something to move the focus between.
class TfrProcessoGravador : public TfrProcesso_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrProcessoGravador(QWidget *parent = nullptr) : TfrProcesso_Padrao_QZM(parent)
    {
        setWindowTitle(QStringLiteral("Processo de teste"));
        auto *form = new QFormLayout(pnCadastro_Padrao);
        edInicial = new QLineEdit(pnCadastro_Padrao);
        edInicial->setObjectName(QStringLiteral("edInicial"));
        edFinal = new QLineEdit(pnCadastro_Padrao);
        edFinal->setObjectName(QStringLiteral("edFinal"));
        form->addRow(QStringLiteral("Conta inicial:"), edInicial);
        form->addRow(QStringLiteral("Conta final:"), edFinal);
    }

    Roteiro r;
    QStringList passos;
    bool fecha = false;
    // Sampled at the start of Processo(), because by the time ExecutaProcesso() returns
    // StatusProcesso() is expected to be null again.
    bool statusAbertoNoProcesso = false;
    // Called inside Processo() before the step is recorded, so a test can act on the screen in the
    // middle of a run.
    std::function<void()> duranteProcesso;
    QLineEdit *edInicial = nullptr;
    QLineEdit *edFinal = nullptr;

protected:
    // The name is recorded before the throw or the abort, so a failing step is still the last
    // entry of passos. With lancaEm set to "Processo" the list ends there and has six names, which
    // is what kTodos.mid(0, 6) expects.
    void passo(const QString &nome)
    {
        passos << nome;
        // The ~ and ^ marks are there to be removed: kErro expects the same sentence with "1.1.01"
        // and "CNPJ" free of them.
        if (r.lancaEm == nome)
            throw std::runtime_error("Falha ao gravar a conta ~1.1.01~ do ^CNPJ informado.");
        if (r.abortaEm == nome)
            AbortaProcesso();
    }
    // Belongs to the building of the screen and not to a confirmation, which is why it is absent
    // from kTodos and the tests clear passos before they compare a run.
    void CreateDAO() override { passos << QStringLiteral("CreateDAO"); }
    bool PodeIniciarProcesso() override
    {
        // When the base refuses, nothing is recorded and the script is not consulted, so the step
        // shows up in passos only if the base let the run go on.
        if (!TfrProcesso_Padrao_QZM::PodeIniciarProcesso())
            return false;
        passo(QStringLiteral("PodeIniciarProcesso"));
        return r.podeIniciar;
    }
    bool GetPerguntaConfirmaProcesso() override { return r.pergunta; }
    QString GetMsgConfirmacaoProcesso() override
    {
        passos << QStringLiteral("Pergunta");
        return QStringLiteral("Deseja gerar os lançamentos da empresa ~7~?");
    }
    bool GetProcesso() override
    {
        passo(QStringLiteral("GetProcesso"));
        return r.getProcesso;
    }
    void InicioProcesso() override
    {
        passo(QStringLiteral("InicioProcesso"));
        if (r.abreStatus)
            AbreStatusProcesso(TfrStatusProcesso::kBarra, QStringLiteral("Gerando lançamentos"));
    }
    void ChamaProcesso() override { passo(QStringLiteral("ChamaProcesso")); }
    void SelectProcesso() override { passo(QStringLiteral("SelectProcesso")); }
    void Processo() override
    {
        // Read before the hook and before passo(), which may throw. After them, the case that
        // throws in Processo would leave the flag false and hide an open progress window.
        statusAbertoNoProcesso = StatusProcesso() != nullptr;
        if (duranteProcesso)
            duranteProcesso();
        passo(QStringLiteral("Processo"));
    }
    void FimProcesso() override
    {
        // The base goes first, so "FimProcesso" in passos also means that its own version returned
        // without throwing.
        TfrProcesso_Padrao_QZM::FimProcesso();
        passo(QStringLiteral("FimProcesso"));
    }
    void PosicionaFocus() override
    {
        TfrProcesso_Padrao_QZM::PosicionaFocus();
        passo(QStringLiteral("PosicionaFocus"));
    }
    bool CloseAfterExecute() override { return fecha; }
};

// The steps of a complete run without a question, in calling order. The cases cut prefixes from
// it: mid(0, 5) ends at SelectProcesso and mid(0, 6) at Processo, so a step added or moved here
// shifts those expectations too.
const QStringList kTodos = {QStringLiteral("PodeIniciarProcesso"), QStringLiteral("GetProcesso"),
                            QStringLiteral("InicioProcesso"),      QStringLiteral("ChamaProcesso"),
                            QStringLiteral("SelectProcesso"),      QStringLiteral("Processo"),
                            QStringLiteral("FimProcesso"),         QStringLiteral("PosicionaFocus")};

// One row of the table: the script, the answer to queue, and what must be seen afterwards. The
// field completo is the value ExecutaProcesso() has to return. The field tipoUltima is compared
// only when mensagens is not empty, so in rows without messages its value has no effect.
struct Caso {
    const char *nome;
    Roteiro roteiro;
    int resposta;              // the answer to the question; 0: no question expected
    QStringList passos;
    QStringList mensagens;
    TMsgDlgTipo tipoUltima = mtConfirmation;
    bool completo = false;
};

// Puts the question right after PodeIniciarProcesso, at index 1, so the list needs at least one
// entry. It works on a copy: kTodos keeps its eight names while the result has nine.
QStringList comPergunta(QStringList passos)
{
    passos.insert(1, QStringLiteral("Pergunta"));
    return passos;
}

// The question as the user reads it: "~7~" in GetMsgConfirmacaoProcesso() becomes a plain 7.
const QString kPergunta = QStringLiteral("Deseja gerar os lançamentos da empresa 7?");
const QString kErro =
    QStringLiteral("Ocorreu um erro durante o processo.\nFalha ao gravar a conta 1.1.01 do CNPJ informado.");

std::vector<Caso> casos()
{
    Roteiro semPergunta;
    semPergunta.pergunta = false;
    // Changes a copy of the script, so semPergunta can be the starting point of several rows
    // without one row affecting the next.
    auto com = [](Roteiro r, auto mod) {
        mod(r);
        return r;
    };
    return {
        {"PerguntaRespondidaSim", Roteiro{}, mrYes, comPergunta(kTodos), {kPergunta}, mtConfirmation, true},
        {"PodeIniciarFalsoParaTudo", com(Roteiro{}, [](Roteiro &r) { r.podeIniciar = false; }), 0,
         {QStringLiteral("PodeIniciarProcesso")}, {}, mtConfirmation, false},
        {"PerguntaRespondidaNao", Roteiro{}, mrNo, comPergunta({QStringLiteral("PodeIniciarProcesso")}), {kPergunta},
         mtConfirmation, false},
        {"SemPergunta", semPergunta, 0, kTodos, {}, mtConfirmation, true},
        {"GetProcessoFalsoParaAntesDoInicio", com(semPergunta, [](Roteiro &r) { r.getProcesso = false; }), 0,
         {QStringLiteral("PodeIniciarProcesso"), QStringLiteral("GetProcesso")}, {}, mtConfirmation, false},
        {"ExcecaoEmProcessoParaOFimEMostraOErro",
         com(semPergunta,
             [](Roteiro &r) {
                 r.lancaEm = QStringLiteral("Processo");
                 // Opens the progress window before the throw, so this row also checks that the
                 // window is gone after a failed run.
                 r.abreStatus = true;
             }),
         0, kTodos.mid(0, 6), {kErro}, mtError, false},
        {"ExcecaoNaValidacao", com(semPergunta, [](Roteiro &r) { r.lancaEm = QStringLiteral("PodeIniciarProcesso"); }),
         0, {QStringLiteral("PodeIniciarProcesso")}, {kErro}, mtError, false},
        {"AbortaSemMensagem", com(semPergunta, [](Roteiro &r) { r.abortaEm = QStringLiteral("SelectProcesso"); }), 0,
         kTodos.mid(0, 5), {}, mtConfirmation, false},
    };
}

class SequenciaDoProcesso : public ::testing::TestWithParam<Caso> {
protected:
    // This turns off the showing only. A status object is still expected to exist during the run,
    // as statusAbertoNoProcesso checks.
    void SetUp() override { TfrStatusProcesso::SetVisivel(false); }
};

TEST_P(SequenciaDoProcesso, RunsTheStepsInOrderAndStopsWhereItMust)
{
    const Caso &c = GetParam();
    ScreenDriver d;
    auto *tela = d.exibe(new TfrProcessoGravador);
    tela->r = c.roteiro;
    // Drops what building and showing the screen recorded; the comparison below is with the whole
    // list and would fail on those entries.
    tela->passos.clear();
    // An answer is queued only when the case expects a question. A question nobody expected would
    // still be noticed, since its text would appear in messages().
    if (c.resposta)
        d.answer(c.resposta);

    EXPECT_EQ(tela->ExecutaProcesso(), c.completo);

    EXPECT_EQ(tela->passos, c.passos);
    EXPECT_EQ(d.messages(), c.mensagens);
    if (!c.mensagens.isEmpty()) {
        // The guard above matters: back() on an empty list is undefined.
        EXPECT_EQ(d.dialogs().shown().back().tipo, c.tipoUltima);
    }
    // The base's own cleanup, whatever the outcome.
    EXPECT_FALSE(tela->EmExecucao());
    EXPECT_TRUE(tela->spOK->isEnabled());
    EXPECT_EQ(tela->StatusProcesso(), nullptr);
    if (c.roteiro.abreStatus) {
        EXPECT_TRUE(tela->statusAbertoNoProcesso) << "the progress window was open while the process ran";
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, SequenciaDoProcesso, ::testing::ValuesIn(casos()),
                         [](const ::testing::TestParamInfo<Caso> &info) { return std::string(info.param.nome); });

class ProcessoTela : public ::testing::Test {
protected:
    void SetUp() override { TfrStatusProcesso::SetVisivel(false); }
};

TEST_F(ProcessoTela, CreateDaoRunsOnceWhileTheScreenIsBuilt)
{
    TfrProcessoGravador tela;
    // Constructing the screen must not create the DAO yet. The first Inicializar() does that, and
    // the second must add nothing to the list.
    EXPECT_TRUE(tela.passos.isEmpty());
    tela.Inicializar();
    tela.Inicializar();
    EXPECT_EQ(tela.passos, QStringList{QStringLiteral("CreateDAO")});
    // Three member names have to lead to one and the same button, so code using any of them acts
    // on the same object.
    EXPECT_EQ(tela.spOk, tela.spOK);
    EXPECT_EQ(tela.spConfirmar, tela.spOK);
    EXPECT_EQ(tela.spOK->objectName(), QStringLiteral("spOK"));
    EXPECT_EQ(tela.spOK->text(), QStringLiteral("Confirmar"));
    EXPECT_TRUE(tela.spConsulta->isHidden());
    EXPECT_TRUE(tela.spConfigBaixaTarefa->isHidden());
}

TEST_F(ProcessoTela, WhileRunningASecondConfirmIsIgnoredAndTheScreenStaysOpen)
{
    ScreenDriver d;
    auto *tela = d.exibe(new TfrProcessoGravador);
    tela->r.pergunta = false;
    // These start with the opposite of the expected values, so the test also fails if the hook is
    // not reached.
    bool segundo = true, fechou = true, botaoLigado = true;
    tela->duranteProcesso = [&] {
        segundo = tela->ExecutaProcesso();
        fechou = tela->close();
        botaoLigado = tela->spOK->isEnabled();
    };
    EXPECT_TRUE(tela->ExecutaProcesso());
    EXPECT_FALSE(segundo);
    EXPECT_FALSE(fechou);
    EXPECT_FALSE(botaoLigado);
    // The nested call came from inside Processo(), so a count of 1 shows that it returned false
    // without getting as far as that step.
    EXPECT_EQ(tela->passos.count(QStringLiteral("Processo")), 1);
    EXPECT_TRUE(tela->isVisible());
}

TEST_F(ProcessoTela, KeysEnterMovesOnPageDownConfirmsEscCloses)
{
    ScreenDriver d;
    // A QPointer turns null if closing deletes the screen. The last check therefore accepts either
    // a deleted or a hidden screen, and does not touch a dead object.
    QPointer<TfrProcessoGravador> tela = d.exibe(new TfrProcessoGravador);
    tela->r.pergunta = false;
    tela->passos.clear();
    EXPECT_EQ(d.focusedName(), QStringLiteral("edInicial")) << "the first control takes the focus on show";

    d.type(QStringLiteral("edInicial"), QStringLiteral("1"));
    d.enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("edFinal"));

    d.key(Qt::Key_PageDown);
    EXPECT_EQ(tela->passos, kTodos);

    // A disabled confirm button is not pressed by its key either.
    tela->passos.clear();
    tela->spOK->setEnabled(false);
    d.key(Qt::Key_PageDown);
    EXPECT_TRUE(tela->passos.isEmpty());

    d.key(Qt::Key_Escape);
    EXPECT_TRUE(!tela || !tela->isVisible());
}

TEST_F(ProcessoTela, CloseAfterExecuteClosesOnlyAfterACompleteRun)
{
    ScreenDriver d;
    QPointer<TfrProcessoGravador> tela = d.exibe(new TfrProcessoGravador);
    tela->r.pergunta = false;
    tela->fecha = true;
    // The first click stops at PodeIniciarProcesso, so the run is incomplete and the screen must
    // stay although fecha is already true. The second click changes only this switch.
    tela->r.podeIniciar = false;
    d.click(QStringLiteral("spOK"));
    ASSERT_TRUE(tela);
    EXPECT_TRUE(tela->isVisible());

    tela->r.podeIniciar = true;
    d.click(QStringLiteral("spOK"));
    EXPECT_TRUE(!tela || !tela->isVisible());
}

TEST(Toolbar, ShowsTheKeyInTheHintAndTakesOnlyItsKeys)
{
    Toolbar tb;
    int clicks = 0;
    QToolButton *b = tb.AddButton(QStringLiteral("spOK"), QStringLiteral("Gravar"), QStringLiteral("Gravar o registro"),
                                  QStyle::SP_DialogSaveButton, QKeySequence(Qt::Key_PageDown));
    QObject::connect(b, &QToolButton::clicked, [&] { ++clicks; });
    EXPECT_EQ(b->toolTip(), QStringLiteral("Gravar o registro (Page Down)"));
    EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(tb.Button(QStringLiteral("spOK")), b);

    QKeyEvent pgDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QKeyEvent ctrlPgDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::ControlModifier);
    // The modifiers must match as well: the same key with Ctrl is left unhandled, so the caller
    // can pass it on.
    EXPECT_FALSE(tb.HandleKey(&ctrlPgDown));
    EXPECT_TRUE(tb.HandleKey(&pgDown));
    EXPECT_EQ(clicks, 1);
    b->hide();
    EXPECT_FALSE(tb.HandleKey(&pgDown));
    // Shown again before being disabled, so the next refusal can come only from the disabled state
    // and not from the button being hidden.
    b->show();
    b->setEnabled(false);
    EXPECT_FALSE(tb.HandleKey(&pgDown));
    // Still 1: neither the hidden nor the disabled button was clicked by its key.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Toolbar::KeyText(QKeySequence(Qt::CTRL | Qt::Key_Delete)), QStringLiteral("Ctrl+Del"));
}

} // namespace

#include "ProcessoTest.moc"
