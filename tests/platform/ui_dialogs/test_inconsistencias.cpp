/*
 * Exercises a list of errors, warnings and notes whose Execute presents them through the installed
 * dialog service and returns false as soon as one line is an error. The scripted service receives
 * the visible lines as one message, the task service logs them or raises, and the desktop service
 * gives a window in which choosing a line leads to the control tied to it. Every test installs its
 * service first and puts the former one back at the end. The desktop tests also follow the
 * window's life, which does not end with the list's.
 */
#include "platform/ui/Dialogs.h"
#include "platform/ui/TInconsistencias_QZM.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace zorv;

namespace {

class Inconsistencias : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto s = std::make_unique<ScriptedDialogs>();
        // Borrowed for the checks; ownership passes to setDialogService in the next line.
        scripted = s.get();
        previous = setDialogService(std::move(s));
    }
    void TearDown() override { setDialogService(std::move(previous)); }

    ScriptedDialogs *scripted = nullptr;
    std::unique_ptr<DialogService> previous;
};

TEST_F(Inconsistencias, CountsByKindAndTheTextAsRead)
{
    TInconsistencias_QZM lista;
    lista.Add_Erro(QStringLiteral("Conta ~1.1.01~ inexistente."), true);
    lista.Add_Atencao(QStringLiteral("Participante sem ^CNPJ."), nullptr, QJsonObject{{QStringLiteral("CODIGO"), 12}});
    lista.Add_Informativo(QStringLiteral("Lote 3 ignorado."), true, nullptr, 1);
    // The false hides the line from the text but not from the counts: Count() is 4 and
    // CountAtencao() 2, while Texto() has 3 lines.
    lista.Add_Atencao(QStringLiteral("Só para quem chamou."), false);

    EXPECT_EQ(lista.Count(), 4);
    EXPECT_EQ(lista.CountErros(), 1);
    EXPECT_EQ(lista.CountAtencao(), 2);
    EXPECT_EQ(lista.CountInformativo(), 1);
    EXPECT_EQ(lista.Item(1).detalhes.value(QStringLiteral("CODIGO")).toInt(), 12);
    EXPECT_EQ(lista.Item(2).categoria, 1);
    EXPECT_EQ(lista.Texto(), QStringLiteral("Erro: Conta 1.1.01 inexistente.\n"
                                            "Atenção: Participante sem CNPJ.\n"
                                            "Informação: Lote 3 ignorado."));

    EXPECT_FALSE(lista.Execute()); // an error line: the work may not go on
    ASSERT_EQ(scripted->shown().size(), 1u);
    EXPECT_EQ(scripted->shown()[0].text, lista.Texto());
    // The gravest line sets the kind of the box: one error is enough, though warnings and notes
    // stand beside it.
    EXPECT_EQ(scripted->shown()[0].tipo, mtError);

    lista.Clear();
    EXPECT_EQ(lista.Count(), 0);
    EXPECT_TRUE(lista.Execute()); // nothing to show
    EXPECT_EQ(scripted->shown().size(), 1u);
}

TEST_F(Inconsistencias, WarningsAloneLetTheWorkGoOn)
{
    TInconsistencias_QZM lista;
    lista.Add_Atencao(QStringLiteral("Conta sem centro de custo."));
    EXPECT_TRUE(lista.Execute());
    ASSERT_EQ(scripted->shown().size(), 1u);
    EXPECT_EQ(scripted->shown()[0].tipo, mtWarning);

    // Only hidden lines, or a silent list: nothing shown, the answer stands.
    TInconsistencias_QZM oculta;
    oculta.Add_Erro(QStringLiteral("interno"), false);
    EXPECT_FALSE(oculta.Execute());
    TInconsistencias_QZM silenciosa;
    silenciosa.SetExecuteOnParser(true);
    silenciosa.Add_Erro(QStringLiteral("Fórmula inválida."));
    EXPECT_FALSE(silenciosa.Execute());
    // Still the single box shown for lista; the two later lists added none.
    EXPECT_EQ(scripted->shown().size(), 1u);
}

// Warnings alone are logged and Execute returns true. Once an error joins them it throws with the
// full text, lines in the order they were added, so the earlier warning comes first.
TEST(InconsistenciasTask, AnErrorRaisesTheRestIsLogged)
{
    auto t = std::make_unique<TaskDialogs>();
    TaskDialogs *task = t.get();
    auto previous = setDialogService(std::move(t));
    TInconsistencias_QZM lista;
    lista.Add_Atencao(QStringLiteral("Empresa ~5~ sem movimento."));
    EXPECT_TRUE(lista.Execute());
    EXPECT_EQ(task->informations(), QStringList{QStringLiteral("Atenção: Empresa 5 sem movimento.")});
    lista.Add_Erro(QStringLiteral("Plano de contas vazio."));
    try {
        lista.Execute();
        // Unlike FAIL(), this does not leave the function, so the former service is still put back
        // below.
        ADD_FAILURE() << "an error line must raise in a task";
    } catch (const EDialogInTask &e) {
        EXPECT_STREQ(e.what(), "Atenção: Empresa 5 sem movimento.\nErro: Plano de contas vazio.");
    }
    setDialogService(std::move(previous));
}

// The hidden line has index 0, so window rows and list indices differ by one: row 0 is item 1 with
// edCODCTA, row 1 is item 2 with edNome. FocaItem and the ExecuteItem signal use the list's index,
// not the row.
TEST(InconsistenciasDesktop, ChoosingALineFocusesItsControlOnItsTabPage)
{
    auto previous = setDialogService(std::make_unique<DesktopDialogs>(true));
    QWidget tela;
    auto *abas = new QTabWidget(&tela);
    auto *geral = new QWidget;
    auto *edNome = new QLineEdit(geral);
    (new QVBoxLayout(geral))->addWidget(edNome);
    auto *contas = new QWidget;
    auto *edCODCTA = new QLineEdit(contas);
    (new QVBoxLayout(contas))->addWidget(edCODCTA);
    // The first page added becomes the current one, so edCODCTA starts on a page that is not in
    // front and the double click has to change pages.
    abas->addTab(geral, QStringLiteral("Geral"));
    abas->addTab(contas, QStringLiteral("Contas"));
    (new QVBoxLayout(&tela))->addWidget(abas);
    tela.show();

    TInconsistencias_QZM lista(&tela);
    QSignalSpy escolhidos(&lista, &TInconsistencias_QZM::ExecuteItem);
    lista.Add_Informativo(QStringLiteral("Sem campo."), false);
    lista.Add_Erro(QStringLiteral("Informe a conta."), edCODCTA);
    lista.Add_Atencao(QStringLiteral("Nome curto."), edNome);
    lista.Add_Informativo(QStringLiteral("Sem controle."));
    // Returns while its window stays open, which lets the lines below drive it; false comes from
    // the error line.
    EXPECT_FALSE(lista.Execute());

    QWidget *janela = qobject_cast<QWidget *>(lista.Janela());
    ASSERT_NE(janela, nullptr);
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Inconsistências"));
    EXPECT_EQ(janela->findChild<QLabel *>(QStringLiteral("lbResumo"))->text(),
              QStringLiteral("Inconsistências: 1 erro, 1 atenção e 1 informação."));
    // Mouse positions need an exposed window and a finished layout, hence this wait and
    // doItemsLayout() before any item rectangle is read.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(janela));
    auto *linhas = janela->findChild<QListWidget *>(QStringLiteral("lvInconsistencias"));
    ASSERT_EQ(linhas->count(), 3); // the hidden line is not listed
    linhas->doItemsLayout();
    EXPECT_EQ(linhas->item(0)->text(), QStringLiteral("Erro: Informe a conta."));
    EXPECT_FALSE(linhas->item(0)->icon().isNull());

    // Double click on the error: the "Contas" page comes forward, focus on the edit.
    const QRect r = linhas->visualItemRect(linhas->item(0));
    // A double click starts with a click, as the person's mouse sends it.
    QTest::mouseClick(linhas->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    QTest::mouseDClick(linhas->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    EXPECT_EQ(abas->currentWidget(), contas);
    EXPECT_EQ(tela.focusWidget(), edCODCTA);
    // One signal for the whole gesture: had the opening click chosen the line too, the count would
    // be 2.
    ASSERT_EQ(escolhidos.count(), 1);
    EXPECT_EQ(escolhidos.at(0).at(0).toInt(), 1); // the item's index in the list

    // Enter on a line does the same.
    linhas->setCurrentRow(1);
    QTest::keyClick(linhas, Qt::Key_Return);
    EXPECT_EQ(abas->currentWidget(), geral);
    EXPECT_EQ(tela.focusWidget(), edNome);
    ASSERT_EQ(escolhidos.count(), 2);
    EXPECT_EQ(escolhidos.at(1).at(0).toInt(), 2);

    // A control that is gone is forgotten; a second Execute refreshes the same window.
    delete edCODCTA;
    // Item 1 is still in the list, but its control was destroyed, so there is nothing to focus and
    // the answer is false.
    EXPECT_FALSE(lista.FocaItem(1));
    lista.Clear();
    lista.Add_Atencao(QStringLiteral("Outra."));
    EXPECT_TRUE(lista.Execute());
    // The same window also means that linhas is still valid and can be read for the new count.
    EXPECT_EQ(lista.Janela(), janela);
    EXPECT_EQ(linhas->count(), 1);

    QTest::keyClick(janela, Qt::Key_Escape);
    QApplication::processEvents();
    // Called outside an event loop, processEvents() leaves deferred deletions waiting, so they are
    // sent explicitly; only then is the window gone and Janela() null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(lista.Janela(), nullptr);
    setDialogService(std::move(previous));
}

// The list is destroyed at the end of the inner block, yet its window stays and Return on a line
// still reaches edConta. The window therefore cannot lean on the list object for its lines or
// controls.
TEST(InconsistenciasDesktop, TheWindowOutlivesAListLocalToAFunction)
{
    auto previous = setDialogService(std::make_unique<DesktopDialogs>(true));
    QWidget tela;
    auto *edValor = new QLineEdit(&tela);
    auto *edConta = new QLineEdit(&tela);
    (new QVBoxLayout(&tela))->addWidget(edValor);
    tela.layout()->addWidget(edConta);
    tela.show();
    // Starts the focus on the other field, so that finding it on edConta later proves the Return
    // moved it.
    edValor->setFocus();

    // Becomes null if the window is destroyed with the list, so the check after the block cannot
    // meet a dangling pointer.
    QPointer<QWidget> janela;
    {
        TInconsistencias_QZM lista(&tela);
        lista.Add_Erro(QStringLiteral("O valor para contabilização não pode ser 0!"), edConta);
        lista.Execute();
        janela = qobject_cast<QWidget *>(lista.Janela());
    }
    ASSERT_TRUE(janela);
    EXPECT_TRUE(janela->isVisible());
    auto *linhas = janela->findChild<QListWidget *>(QStringLiteral("lvInconsistencias"));
    linhas->setCurrentRow(0);
    QTest::keyClick(linhas, Qt::Key_Return);
    EXPECT_EQ(tela.focusWidget(), edConta);
    delete janela.data();
    setDialogService(std::move(previous));
}

} // namespace
