// The account selection: the tree of the chart (a title counts when all
// under it is ticked), the classification list the reports take, saving per
// user, screen and company, replicating to a company of another chart, and
// the participant and range kinds.
#include "SelecaoFixture.h"

#include "platform/ui/TSelectContas.h"
#include "platform/ui/TfrSimples_QZM.h"

#include <QCheckBox>
#include <QToolButton>

using namespace zorv;

namespace {

// Every selector here comes from `novo` unless a test needs its own parent, and `marca` scripts
// the chooser that the next `Execute(true)` opens. A test thus ticks, executes, and then checks
// the classification list, the rows saved, or what another selector loads from them.
class SelectContasTest : public SelecaoTest {
protected:
    void SetUp() override
    {
        SelecaoTest::SetUp();
        sel = novo();
    }
    // Each selector made here has the same screen name and company edit, so a second one finds
    // what the first one saved.
    TSelectContas *novo()
    {
        auto *s = new TSelectContas(tela.get());
        s->SetEditEmpresa(edEmpresa);
        s->SetNomeTela(QStringLiteral("TfrRelTeste"));
        return s;
    }
    // Ticks exactly the given lines of the chooser's tree and confirms.
    void marca(QList<int> codigos)
    {
        // The codes are captured by value, since this function runs later, inside `Execute`, when
        // `marca` has already returned.
        responde([codigos](QDialog &d) {
            auto *tree = d.findChild<QTreeWidget *>(QStringLiteral("tvContas"));
            ASSERT_NE(tree, nullptr);
            // The tree opens with the current selection ticked, so it is cleared first to leave
            // exactly the given lines.
            clica(d, "btDesmarcarTodas");
            for (int c : codigos) {
                QTreeWidgetItem *l = linha(tree, c);
                ASSERT_NE(l, nullptr) << c;
                l->setCheckState(0, Qt::Checked);
            }
            clica(d, "btOk");
        });
    }
    TSelectContas *sel = nullptr;
};

TEST_P(SelectContasTest, ATitleCountsWhenEverythingUnderItIsTicked)
{
    empresa(1);
    marca({2}); // "1.1": its three accounts, and "1" whose only child it is
    EXPECT_TRUE(sel->Execute(true));
    EXPECT_EQ(sel->GetClassificacaoSelecionada(1), QStringLiteral("1,1.1,1.1.01,1.1.02,1.1.03"));
    EXPECT_EQ(sel->GetContasSelecionadas(1), QStringLiteral("1,2,3,4,5"));
    EXPECT_EQ(sel->GetClassificacaoSelecionada(2), QString()) << "another chart";

    marca({3, 5, 12});
    EXPECT_TRUE(sel->Execute(true));
    // Accounts 3 and 5 without 4 leave "1.1" half ticked, and 12 without 13 does the same to
    // "2.1", so no title is in the list.
    EXPECT_EQ(sel->GetClassificacaoSelecionada(1), QStringLiteral("1.1.01,1.1.03,2.1.01"));

    // Cancelling keeps the selection.
    responde([](QDialog &d) {
        clica(d, "btMarcarTodas");
        clica(d, "btCancelar");
    });
    EXPECT_FALSE(sel->Execute(true));
    // The chooser had everything ticked when it was cancelled; the count of 3 shows that its ticks
    // reach the selection only through OK.
    EXPECT_EQ(sel->Count(), 3);

    sel->ClearAll();
    EXPECT_EQ(sel->GetClassificacaoSelecionada(1), QString());
}

TEST_P(SelectContasTest, TheTreeOpensWithTheSelectionTicked)
{
    empresa(1);
    ASSERT_TRUE(sel->AdicionaConta(1, 12));
    ASSERT_TRUE(sel->AdicionaConta(1, 4));
    // A code that the chart does not have is refused and leaves the selection as it was.
    EXPECT_FALSE(sel->AdicionaConta(1, 999));
    // Account 12 was added before 4, yet the list comes out in the order of the classification and
    // not of the calls.
    EXPECT_EQ(sel->GetClassificacaoSelecionada(1), QStringLiteral("1.1.02,2.1.01"));
    responde([](QDialog &d) {
        auto *tree = d.findChild<QTreeWidget *>(QStringLiteral("tvContas"));
        EXPECT_EQ(linha(tree, 4)->checkState(0), Qt::Checked);
        EXPECT_EQ(linha(tree, 12)->checkState(0), Qt::Checked);
        EXPECT_EQ(linha(tree, 3)->checkState(0), Qt::Unchecked);
        EXPECT_EQ(linha(tree, 2)->checkState(0), Qt::PartiallyChecked);
        EXPECT_EQ(linha(tree, 3)->parent(), linha(tree, 2));
        clica(d, "btCancelar");
    });
    EXPECT_FALSE(sel->Execute(true));

    // A title added on its own stands for everything under it.
    sel->ClearAll();
    ASSERT_TRUE(sel->AdicionaConta(1, 11));
    responde([](QDialog &d) {
        auto *tree = d.findChild<QTreeWidget *>(QStringLiteral("tvContas"));
        EXPECT_EQ(linha(tree, 12)->checkState(0), Qt::Checked);
        EXPECT_EQ(linha(tree, 13)->checkState(0), Qt::Checked);
        clica(d, "btOk");
    });
    EXPECT_TRUE(sel->Execute(true));
    // Only code 11 was added. The tree ticked the two accounts under it, and "2" as well because
    // "2.1" is its only child, and the OK takes all four lines.
    EXPECT_EQ(sel->GetClassificacaoSelecionada(1), QStringLiteral("2,2.1,2.1.01,2.1.02"));
}

TEST_P(SelectContasTest, SavedPerUserScreenAndCompanyAndReadOnTheFirstLoad)
{
    empresa(1);
    marca({3, 12});
    ASSERT_TRUE(sel->Execute(true));
    sel->SaveItems();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZORV_SELECAO_CONTAS WHERE BDCODUSU = 5 AND BDTELA = 'TfrRelTeste' "
                                   "AND BDCODEMP = 1")),
              2);

    TSelectContas *outro = novo();
    // `Load` returns how many accounts are selected afterwards, so 2 means that both saved rows
    // were read.
    EXPECT_EQ(outro->Load(0), 2);
    EXPECT_EQ(outro->GetClassificacaoSelecionada(1), QStringLiteral("1.1.01,2.1.01"));

    // Another user, another screen, the default configuration: none of them.
    hostGlobals().WP_CODIGOUSUARIO = 6;
    EXPECT_EQ(novo()->Load(0), 0);
    hostGlobals().WP_CODIGOUSUARIO = 5;
    TSelectContas *outraTela = novo();
    outraTela->SetNomeTela(QStringLiteral("TfrRelOutro"));
    EXPECT_EQ(outraTela->Load(0), 0);
    // While the default configuration is on, the saved rows are not used; they are not deleted
    // either, as the load of 2 after switching it off shows.
    outro->setConfigPadrao(true);
    EXPECT_EQ(outro->Load(0), 0);
    outro->setConfigPadrao(false);
    EXPECT_EQ(outro->Load(0), 2);

    // Saving again replaces; an emptied selection saves as empty.
    sel->ClearAll();
    sel->SaveItems();
    // The count covers the whole table: saving an empty selection removes the earlier rows and
    // leaves none in their place.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZORV_SELECAO_CONTAS")), 0);
}

TEST_P(SelectContasTest, TheSameCompanyKeepsItsTicksAnotherCompanyReadsItsOwn)
{
    empresa(1);
    marca({3});
    ASSERT_TRUE(sel->Execute(true));
    sel->SaveItems();
    marca({4});
    ASSERT_TRUE(sel->Execute(true));
    // The company is the same as before, so `Load` keeps the ticks in memory: account 4 was never
    // saved, and the saved account 3 does not replace it.
    EXPECT_EQ(sel->Load(0), 1);
    EXPECT_EQ(sel->GetClassificacaoSelecionada(1), QStringLiteral("1.1.02")) << "not saved, still in force";

    // While the edit names another company, this selection is not its.
    empresa(2);
    // The selection stops counting as soon as the edit names company 2, even before `Load` is
    // called.
    EXPECT_EQ(sel->Count(), 0);
    EXPECT_EQ(sel->Load(0), 0);
    empresa(1);
    // Loading for company 2 gave up the unsaved account 4, so returning to company 1 reads the
    // saved account 3.
    EXPECT_EQ(sel->Load(0), 1);
    EXPECT_EQ(sel->GetClassificacaoSelecionada(1), QStringLiteral("1.1.01")) << "read again from what was saved";
    sel->setFirstLoad(true);
    marca({4});
    ASSERT_TRUE(sel->Execute(true));
    // Makes the next `Load` read the saved rows even though the company is unchanged. Without it
    // the unsaved account 4 would stay, as it did in the first half of this test.
    sel->setFirstLoad(true);
    EXPECT_EQ(sel->Load(0), 1);
    EXPECT_EQ(sel->GetClassificacaoSelecionada(1), QStringLiteral("1.1.01"));
}

TEST_P(SelectContasTest, ReplicatingToACompanyOfAnotherChartGoesByClassification)
{
    empresa(1);
    marca({3, 4, 12});
    ASSERT_TRUE(sel->Execute(true));
    // Codes differ between charts, so accounts are matched by classification: 3 is "1.1.01" and
    // becomes 103, 12 is "2.1.01" and becomes 112, and 4 has no counterpart and is left out.
    sel->replicaChecked(4);
    sel->replicaChecked(2);
    QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDCODEMP, BDCODPLAPADRAO, BDCODTPLA FROM ZORV_SELECAO_CONTAS "
                                                    "ORDER BY BDCODEMP, BDCODTPLA"));
    QStringList linhas;
    while (q.next())
        linhas << QStringLiteral("%1/%2/%3").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toInt());
    // Company 2 shares chart 1; chart 2 has no "1.1.02".
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("2/1/3"), QStringLiteral("2/1/4"), QStringLiteral("2/1/12"),
                                   QStringLiteral("4/2/103"), QStringLiteral("4/2/112")}));
    empresa(4);
    // The replicated rows are read like a selection saved by hand. `SaveItems` was not called, so
    // `replicaChecked` writes them itself.
    EXPECT_EQ(sel->Load(0), 2);
    EXPECT_EQ(sel->GetClassificacaoSelecionada(2), QStringLiteral("1.1.01,2.1.01"));
}

TEST_P(SelectContasTest, ParticipantKindOffersParticipantAccountsOnlyWhileDetailIsTicked)
{
    QCheckBox ckDetalharParticipante;
    QToolButton spSelecaoContas;
    spSelecaoContas.setCheckable(true);
    sel->SetTipoFiltro(tfParticipante);
    sel->SetDetalharParticipante(&ckDetalharParticipante);
    sel->SetButtonSelecionaContas(&spSelecaoContas);
    empresa(1);

    // The button's state is not worked out by the setters above alone; this call applies the rules
    // before the box is touched.
    sel->SetControles();
    EXPECT_FALSE(spSelecaoContas.isEnabled());
    // With the detail box clear the chooser is refused with a message, so no `responde` is needed
    // before this call.
    EXPECT_FALSE(sel->Execute(true));
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Marque \"Detalhar por participante\" para selecionar as contas.")});

    ckDetalharParticipante.setChecked(true);
    EXPECT_TRUE(spSelecaoContas.isEnabled()) << "the box refreshes the controls";
    responde([](QDialog &d) {
        auto *tree = d.findChild<QTreeWidget *>(QStringLiteral("tvContas"));
        EXPECT_EQ(linha(tree, 3), nullptr) << "no participants: not offered";
        ASSERT_NE(linha(tree, 2), nullptr) << "the title above a participant account shows";
        clica(d, "btMarcarTodas");
        clica(d, "btOk");
    });
    EXPECT_TRUE(sel->Execute(true));
    EXPECT_EQ(sel->GetClassificacaoSelecionada(1), QStringLiteral("1.1.03,2.1.01")) << "titles are structure only";
    EXPECT_TRUE(spSelecaoContas.isChecked());

    ckDetalharParticipante.setChecked(false);
    // Clearing the box changes what the selection answers and refreshes the button at once,
    // without another call to `SetControles`.
    EXPECT_EQ(sel->GetClassificacaoSelecionada(1), QString()) << "not in force without the detail";
    EXPECT_FALSE(spSelecaoContas.isChecked());
    EXPECT_FALSE(spSelecaoContas.isEnabled());
}

TEST_P(SelectContasTest, BothKindKeepsOnlyParticipantAccountsWhileDetailIsTicked)
{
    QCheckBox ckDetalharParticipante;
    sel->SetTipoFiltro(tfAmbos);
    sel->SetDetalharParticipante(&ckDetalharParticipante);
    empresa(1);
    // Of these three accounts only 5 takes participants; 3 and 13 do not.
    marca({3, 5, 13});
    ASSERT_TRUE(sel->Execute(true));
    EXPECT_EQ(sel->GetClassificacaoSelecionada(1), QStringLiteral("1.1.01,1.1.03,2.1.02"));
    ckDetalharParticipante.setChecked(true);
    // The filter is applied when the list is read: ticking the box cuts it down to account 5
    // without opening the chooser again.
    EXPECT_EQ(sel->GetClassificacaoSelecionada(1), QStringLiteral("1.1.03"));
}

TEST_P(SelectContasTest, AccountKindTakesOverTheRangeEditsAndGivesThemBack)
{
    auto *edIni = new TEdit_Codigo_Search_QZM(tela.get());
    auto *edFin = new TEdit_Codigo_Search_QZM(tela.get());
    for (TEdit_Codigo_Search_QZM *e : {edIni, edFin}) {
        e->SetTipoCodigo(tcContasPlanoContas);
        // The range edits look up their accounts in the chart of the company named in this edit.
        e->SetEditMaster(edEmpresa);
    }
    QToolButton spSelecaoContas;
    spSelecaoContas.setCheckable(true);
    sel->SetTipoFiltro(tfConta);
    sel->SetEditContaInicial(edIni);
    sel->SetEditContaFinal(edFin);
    sel->SetButtonSelecionaContas(&spSelecaoContas);
    empresa(1);
    // This range, 1 to 13, is what the edits have to get back once the selection is cleared.
    edIni->SetCodigo(QStringLiteral("1"));
    edFin->SetCodigo(QStringLiteral("13"));

    marca({4, 12});
    ASSERT_TRUE(sel->Execute(true));
    // The edits show the first and last selected accounts, 4 and 12, and are disabled so that the
    // range cannot be changed beside the selection.
    EXPECT_EQ(edIni->Codigo(), QStringLiteral("4"));
    EXPECT_EQ(edFin->Codigo(), QStringLiteral("12"));
    EXPECT_FALSE(edIni->isEnabled());
    EXPECT_FALSE(edFin->isEnabled());
    EXPECT_TRUE(spSelecaoContas.isChecked());

    sel->ClearAll();
    // Clearing brings back the typed values as well as the enabled state, so the selector has to
    // remember them from before it took the edits over.
    EXPECT_EQ(edIni->Codigo(), QStringLiteral("1"));
    EXPECT_EQ(edFin->Codigo(), QStringLiteral("13"));
    EXPECT_TRUE(edIni->isEnabled());
    EXPECT_TRUE(edFin->isEnabled());
    EXPECT_FALSE(spSelecaoContas.isChecked());
}

TEST_P(SelectContasTest, WithoutACompanyThereIsNothingToChoose)
{
    QToolButton spSelecaoContas;
    sel->SetButtonSelecionaContas(&spSelecaoContas);
    // `empresa` turns 0 into an empty text, so this is an edit left blank and not a company
    // numbered 0.
    empresa(0);
    EXPECT_FALSE(sel->Execute(true));
    EXPECT_FALSE(spSelecaoContas.isEnabled());
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Informe a empresa antes de selecionar as contas.")});
    EXPECT_EQ(sel->Load(0), 0);
}

TEST_P(SelectContasTest, SavesUnderTheScreenThatOwnsItNotTheWindowAroundIt)
{
    // The screen is nested inside an area of a larger window, so taking the topmost window would
    // give the wrong name.
    QWidget janelaPrincipal;
    auto *area = new QWidget(&janelaPrincipal);
    auto *screen = new TfrSimples_QZM(area);
    // The screen is the direct parent here, and its class name becomes the name under which the
    // selection is saved.
    TSelectContas naTela(screen);
    EXPECT_EQ(naTela.NomeTela(), QStringLiteral("TfrSimples_QZM"));
    // There is no screen above this one, so the name falls back to the class of a plain widget and
    // is not left empty.
    TSelectContas foraDeTela(area);
    EXPECT_EQ(foraDeTela.NomeTela(), QStringLiteral("QWidget"));
}

ZORV_ON_EACH_BACKEND(SelectContasTest);

} // namespace
