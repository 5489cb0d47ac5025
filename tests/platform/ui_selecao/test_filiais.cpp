// The branch selector: the company and its branches, ticked by default; what
// the chooser changes (and what cancelling leaves); the hint of its button.
#include "SelecaoFixture.h"

#include "platform/ui/TSelecionaFiliais_QZM.h"

#include <QCoreApplication>
#include <QEvent>
#include <QListWidget>
#include <QSignalSpy>
#include <QToolButton>

using namespace zorv;

namespace {

// Each test names a company through empresa(), then calls getLista. With false the list is loaded
// and nothing is shown; with true the chooser opens, or a message says why it can't.
class Filiais : public SelecaoTest {
protected:
    void SetUp() override
    {
        SelecaoTest::SetUp();
        sel = new TSelecionaFiliais_QZM(tela.get());
        sel->SetEditEmpresa(edEmpresa);
    }
    // Ticks in the chooser exactly the companies given, then presses botao.
    void escolhe(QList<int> marcadas, const char *botao)
    {
        // This must run before getLista(true), since the handler only acts once the chooser is
        // open. Both captures are by value because escolhe has returned by then; botao points to a
        // literal, which stays valid.
        responde([marcadas, botao](QDialog &d) {
            auto *lista = d.findChild<QListWidget *>(QStringLiteral("lbFiliais"));
            // ASSERT_NE leaves only this lambda, not the test, so without the list no button is
            // pressed.
            ASSERT_NE(lista, nullptr);
            // The company code of a row sits in its Qt::UserRole data. Rows not in marcadas are
            // unticked on purpose, so the outcome doesn't depend on the ticks the chooser opened
            // with.
            for (int i = 0; i < lista->count(); ++i)
                lista->item(i)->setCheckState(marcadas.contains(lista->item(i)->data(Qt::UserRole).toInt()) ? Qt::Checked
                                                                                                             : Qt::Unchecked);
            clica(d, botao);
        });
    }
    TSelecionaFiliais_QZM *sel = nullptr;
};

TEST_P(Filiais, ListsTheCompanyFirstThenItsBranchesAllTicked)
{
    empresa(1);
    EXPECT_TRUE(sel->getLista(false));
    ASSERT_EQ(sel->getFiliais()->Count(), 3);
    EXPECT_EQ(sel->getFiliais()->Item(0).codigo, 1);
    EXPECT_EQ(sel->getFiliais()->Item(0).nome, QStringLiteral("Matriz Ltda"));
    // The codes are joined by commas in list order, and the selector and its list must give the
    // same text.
    EXPECT_EQ(sel->getCheckedItens(), QStringLiteral("1,2,3"));
    EXPECT_EQ(sel->getFiliais()->getCheckedItens(), QStringLiteral("1,2,3"));
    EXPECT_TRUE(sel->getPossuiFiliais());
    EXPECT_FALSE(sel->getSelecaoParcial());
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

TEST_P(Filiais, ACompanyWithoutBranchesAnswersItsOwnCode)
{
    empresa(4);
    EXPECT_TRUE(sel->getLista(false));
    EXPECT_EQ(sel->getCheckedItens(), QStringLiteral("4"));
    EXPECT_FALSE(sel->getPossuiFiliais());
    // A branch lists itself only: it is no head office.
    empresa(2);
    // Company 2 is in the list of company 1, yet asked for by itself it brings neither its head
    // office nor its sister branch 3.
    EXPECT_TRUE(sel->getLista(false));
    EXPECT_EQ(sel->getCheckedItens(), QStringLiteral("2"));
    EXPECT_FALSE(sel->getPossuiFiliais());
}

TEST_P(Filiais, TheChooserChangesTheTicksOnlyWhenConfirmed)
{
    empresa(1);
    QSignalSpy alterou(sel, &TSelecionaFiliais_QZM::selecaoAlterada);
    escolhe({1, 3}, "btOk");
    EXPECT_TRUE(sel->getLista(true));
    EXPECT_EQ(sel->getCheckedItens(), QStringLiteral("1,3"));
    EXPECT_EQ(sel->getCountChecked(), 2);
    EXPECT_TRUE(sel->getSelecaoParcial());
    // The number of signals is left open: going from 1,2,3 to 1,3 needs at least one.
    EXPECT_GE(alterou.count(), 1);

    escolhe({2}, "btCancelar");
    EXPECT_FALSE(sel->getLista(true));
    // The handler had left only 2 ticked before cancelling, so ticks made in the chooser must not
    // reach the selector until btOk is accepted.
    EXPECT_EQ(sel->getCheckedItens(), QStringLiteral("1,3")) << "cancelled: nothing changes";

    // Confirming with nothing ticked is refused in the chooser itself.
    responde([](QDialog &d) {
        clica(d, "btDesmarcarTodas");
        clica(d, "btOk");
        // A QDialog's result is Rejected until it is accepted, so this shows that btOk did not go
        // through. The handler then has to cancel, or the chooser would stay open.
        EXPECT_EQ(d.result(), QDialog::Rejected) << "still open";
        clica(d, "btCancelar");
    });
    EXPECT_FALSE(sel->getLista(true));
    // The texts pile up over the whole test, so this also proves that the two earlier choosers
    // showed no message.
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Marque ao menos uma empresa.")});
    EXPECT_EQ(sel->getCheckedItens(), QStringLiteral("1,3"));
}

TEST_P(Filiais, AReloadKeepsTheTicksOfTheSameCompanyAndResetsForAnother)
{
    empresa(1);
    sel->getLista(false);
    // setCheck takes the company code, not the position: 2 goes out, while company 3, at index 2,
    // stays ticked.
    sel->getFiliais()->setCheck(2, false);
    // A branch registered meanwhile comes in ticked.
    Sql::exec(conn(), QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDCODMATRIZ) VALUES (9, 'Filial Leste', 1)"));
    sel->getLista(false);
    // 1 and 3 kept their ticks, 2 stayed unticked through the reload, and 9 was not in the list
    // before, so it came in ticked.
    EXPECT_EQ(sel->getCheckedItens(), QStringLiteral("1,3,9"));

    empresa(4);
    sel->getLista(false);
    EXPECT_EQ(sel->getCheckedItens(), QStringLiteral("4"));
    empresa(1);
    sel->getLista(false);
    // The untick of 2 is gone after the detour through company 4: ticks last only while the same
    // company is reloaded.
    EXPECT_EQ(sel->getCheckedItens(), QStringLiteral("1,2,3,9")) << "another company starts all ticked";

    // The setting acts when another company is loaded, hence the change to 4: its one row comes in
    // unticked and the answer is an empty text.
    sel->SetMarcarTodasAoCarregar(false);
    empresa(4);
    sel->getLista(false);
    EXPECT_EQ(sel->getCheckedItens(), QString());
}

TEST_P(Filiais, WithoutACompanyThereIsNothingToChoose)
{
    empresa(0);
    // Loading without the chooser fails silently. Only the two getLista(true) calls below add a
    // message, one for company 0 and one for a code that is not in the table.
    EXPECT_FALSE(sel->getLista(false));
    EXPECT_EQ(sel->getCheckedItens(), QString());
    EXPECT_FALSE(sel->getLista(true));
    empresa(77);
    EXPECT_FALSE(sel->getLista(true));
    EXPECT_EQ(dialogs->texts(), (QStringList{QStringLiteral("Informe a empresa antes de selecionar as filiais."),
                                             QStringLiteral("Empresa 77 não cadastrada.")}));
}

TEST_P(Filiais, TheButtonHintCountsTheTickedCompanies)
{
    QToolButton spFiliais;
    spFiliais.setToolTip(QStringLiteral("Seleciona filiais..."));
    empresa(1);
    // The button's own hint has to be set before this call, because it becomes the first line of
    // the combined one. The count appears without any getLista in the test.
    sel->setSPFiliais(&spFiliais);
    EXPECT_EQ(spFiliais.toolTip(), QStringLiteral("Seleciona filiais...\nEmpresas selecionadas: 3 de 3."));
    // A changed tick reaches the hint at once, with no mouse event. The first line still appears
    // once, so the hint is built anew and not added to the previous one.
    sel->getFiliais()->setCheck(3, false);
    EXPECT_EQ(spFiliais.toolTip(), QStringLiteral("Seleciona filiais...\nEmpresas selecionadas: 2 de 3."));

    // The mouse over the button refreshes it for a company changed meanwhile.
    empresa(4);
    QEvent enter(QEvent::Enter);
    // sendEvent delivers the event before it returns, so the hint can be checked on the next line.
    QCoreApplication::sendEvent(&spFiliais, &enter);
    EXPECT_EQ(spFiliais.toolTip(), QStringLiteral("Seleciona filiais...\nA empresa não possui filiais."));
}

ZORV_ON_EACH_BACKEND(Filiais);

} // namespace
