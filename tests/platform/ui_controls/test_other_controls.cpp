// Frozen labels, the check tree, the lookup combo, the complement memo, the
// classification edit and the folder edit.

#include "ControlsFixture.h"

#include "platform/db/Sql.h"
#include "platform/db/TDAOFactory.h"
#include "platform/ui/TFieldsContainer.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TCheckTreeView.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TLabel_Padrao_QZM.h"

#include "tests/support/TestDatabase.h"

#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace zorv;
using namespace zorv::testing;

namespace {

// --- frozen label -------------------------------------------------------------

TEST(FrozenLabel, AClickFreezesTheFieldAndAnotherReleasesIt)
{
    ControlWindow w;
    auto *lb = w.add(new TLabel_Padrao_QZM(QStringLiteral("Data:")));
    auto *ed = w.add(new QLineEdit);
    // The buddy is the field that the label freezes: a click on the label enables or disables this
    // edit.
    lb->setBuddy(ed);
    TFieldsContainer container;
    // The container keeps the frozen state under the field, not the label, which is why it is
    // asked with ed below.
    lb->SetFieldsContainer(&container);
    ASSERT_TRUE(w.show());

    QTest::mouseClick(lb, Qt::LeftButton);
    EXPECT_FALSE(lb->Congelado()) << "only with PodeCongelar";
    EXPECT_TRUE(ed->isEnabled());

    // The handler is set after the first click, so it counts only the two that freeze and release.
    // The first of these must find the label already frozen, the second already released.
    int afterClicks = 0;
    lb->OnAfterClick = [&](TLabel_Padrao_QZM &l) {
        ++afterClicks;
        EXPECT_EQ(l.Congelado(), afterClicks == 1) << "the click's freezing is done before the event";
    };
    lb->SetPodeCongelar(true);
    // Gives the field a value, to show further down that freezing and releasing leave it alone.
    ed->setText(QStringLiteral("15/03/2024"));
    QTest::mouseClick(lb, Qt::LeftButton);
    EXPECT_TRUE(lb->Congelado());
    EXPECT_FALSE(ed->isEnabled());
    EXPECT_TRUE(container.GetCongelado(ed));
    EXPECT_EQ(lb->text(), QStringLiteral("Data:")) << "the caption stays the field's name";
    EXPECT_FALSE(lb->styleSheet().isEmpty()) << "a frozen label looks different";

    QTest::mouseClick(lb, Qt::LeftButton);
    EXPECT_FALSE(lb->Congelado());
    EXPECT_TRUE(ed->isEnabled());
    EXPECT_FALSE(container.GetCongelado(ed));
    EXPECT_EQ(ed->text(), QStringLiteral("15/03/2024"));
    EXPECT_EQ(afterClicks, 2);

    // A field disabled before freezing stays disabled when released; and
    // switching PodeCongelar off releases.
    lb->Congelar(true);
    // Taking the permission away must also release, or the field would stay disabled behind a
    // label that no longer answers clicks.
    lb->SetPodeCongelar(false);
    EXPECT_FALSE(lb->Congelado());
    EXPECT_TRUE(ed->isEnabled());
}

// --- check tree ------------------------------------------------------------------

class CheckTree : public ::testing::Test {
protected:
    // Builds three levels: Empresa 10 holds Ativo and Passivo, and Ativo holds Caixa and Bancos.
    // Each node carries its code as data, a number for the company and text for the accounts.
    void SetUp() override
    {
        empresa = tree.AddItem(nullptr, QStringLiteral("Empresa 10"), 10);
        ativo = tree.AddItem(empresa, QStringLiteral("Ativo"), QStringLiteral("1"));
        caixa = tree.AddItem(ativo, QStringLiteral("Caixa"), QStringLiteral("1.1"));
        bancos = tree.AddItem(ativo, QStringLiteral("Bancos"), QStringLiteral("1.2"));
        passivo = tree.AddItem(empresa, QStringLiteral("Passivo"), QStringLiteral("2"));
    }
    // Clicks the box as a person would (the check box of column 0).
    void clickBox(QTreeWidgetItem *item) { item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked); }

    TCheckTreeView tree;
    // The items belong to the tree and go with it, so nothing here deletes them.
    QTreeWidgetItem *empresa, *ativo, *caixa, *bancos, *passivo;
};

TEST_F(CheckTree, CheckingPropagatesDownAndSummarisesUp)
{
    QList<QTreeWidgetItem *> clicked;
    // Records the node that was clicked, not the parents and children that change with it: the
    // four clicks below give four entries.
    tree.CheckClick = [&](TCheckTreeView &, QTreeWidgetItem *it) { clicked << it; };

    // One of Ativo's two children is checked, so Ativo is partly checked, and so is Empresa above
    // it.
    clickBox(caixa);
    EXPECT_EQ(ativo->checkState(0), Qt::PartiallyChecked);
    EXPECT_EQ(empresa->checkState(0), Qt::PartiallyChecked);
    clickBox(bancos);
    EXPECT_EQ(ativo->checkState(0), Qt::Checked);
    // Bancos completes Ativo, whose "1" now comes out ahead of its children's codes. Empresa is
    // only partly checked, so its 10 is left out.
    EXPECT_EQ(tree.GetCheckedData(), (QVariantList{QStringLiteral("1"), QStringLiteral("1.1"), QStringLiteral("1.2")}));

    clickBox(empresa);   // partly checked -> checked: everything below
    EXPECT_EQ(tree.CheckedCount(), 5);
    // Ativo was checked, so this unchecks it together with Caixa and Bancos. Passivo stays, which
    // leaves Empresa partly checked and out of the list.
    clickBox(ativo);
    EXPECT_EQ(tree.GetCheckedTexts(), QStringList{QStringLiteral("Passivo")});
    EXPECT_EQ(empresa->checkState(0), Qt::PartiallyChecked);
    EXPECT_EQ(clicked, (QList<QTreeWidgetItem *>{caixa, bancos, empresa, ativo}));
}

TEST_F(CheckTree, CanUpdateCheckMayRefuseAChange)
{
    // The count does not yet include the change being asked about: with one node checked the
    // second is let in, and with two the third is refused. A partly checked parent does not count,
    // or Caixa would already use up both places through Ativo.
    tree.CanUpdateCheck = [&](TCheckTreeView &t, QTreeWidgetItem *it, bool checked, TOrigemCheck origem, bool &allow) {
        // The first level cannot be chosen, nor anything through the menu,
        // and at most two nodes may be checked.
        allow = it->parent() && origem != TOrigemCheck::ocMenu && (!checked || t.CheckedCount() < 2);
    };
    int clicks = 0;
    tree.CheckClick = [&](TCheckTreeView &, QTreeWidgetItem *) { ++clicks; };

    clickBox(empresa);
    EXPECT_EQ(empresa->checkState(0), Qt::Unchecked) << "refused: the box goes back";
    // The same node is accepted when clicked on the next line, so only the menu origin can be the
    // cause of this refusal.
    EXPECT_FALSE(tree.ChangeCheck(caixa, true, TOrigemCheck::ocMenu));
    clickBox(caixa);
    clickBox(passivo);
    clickBox(bancos);
    EXPECT_EQ(tree.GetCheckedTexts(), (QStringList{QStringLiteral("Caixa"), QStringLiteral("Passivo")}));
    EXPECT_EQ(bancos->checkState(0), Qt::Unchecked);
    // Of the four clicks, those on Empresa and Bancos were refused, and a refused click does not
    // reach CheckClick.
    EXPECT_EQ(clicks, 2);

    // Code is not asked.
    tree.SetChecked(empresa, false);
    // The handler would refuse any change to Empresa, yet SetChecked goes through and clears Caixa
    // and Passivo below it.
    EXPECT_EQ(tree.CheckedCount(), 0);
}

// --- lookup combo -------------------------------------------------------------------

class LookupCombo : public DbBackendTest {};

TEST_P(LookupCombo, FillsFromATableChecksNamesAndReturnsTheKey)
{
    // The rows go in out of name order and out of key order, so a sorted list cannot come from the
    // insertion order.
    for (auto [code, name] : {std::pair{237, "Banco Bradesco"}, {1, "Banco do Brasil"}, {104, "Caixa Econômica"}})
        Sql::exec(conn(), QStringLiteral("INSERT INTO TBANCOS (BDCODBAN, BDNOMBAN) VALUES (?, ?)"),
                  {code, QString::fromUtf8(name)});
    TComboBox_Loockup_Padrao_QZM cb;
    cb.SetConnection(&conn());
    cb.SetTableName(QStringLiteral("TBANCOS"));
    cb.SetKeyField(QStringLiteral("BDCODBAN"));
    cb.SetDescriptionField(QStringLiteral("BDNOMBAN"));
    // Accepting empty puts a blank row with a null key first, so three banks make four rows.
    cb.SetAceitaVazio(true);
    cb.LoadComboLoockup();
    ASSERT_EQ(cb.count(), 4);
    EXPECT_EQ(cb.itemText(0), QString());
    EXPECT_EQ(cb.itemText(1), QStringLiteral("Banco Bradesco")) << "ordered by the description";
    EXPECT_TRUE(cb.GetItem().isNull());
    // SetItem looks for the key, not the position: 104 is the key of the third bank.
    EXPECT_TRUE(cb.SetItem(104));
    EXPECT_EQ(cb.GetItemText(), QString::fromUtf8("Caixa Econômica"));
    EXPECT_EQ(cb.GetItem().toInt(), 104);

    // Reloading keeps the choice; a condition narrows the rows (bound).
    cb.SetCondicao(QStringLiteral("BDNOMBAN"), QStringLiteral("Caixa Econômica"));
    cb.LoadComboLoockup();
    // The blank row is not subject to the condition, so one matching bank makes two rows.
    EXPECT_EQ(cb.count(), 2);
    EXPECT_EQ(cb.GetItem().toInt(), 104);

    // Names are checked against the schema before anything runs.
    cb.SetOrderField(QStringLiteral("BDNOMBAN; DROP TABLE TBANCOS"));
    EXPECT_THROW(cb.LoadComboLoockup(), EDataSet);
    // Clears the refused order field, so that the next exception can only come from the table
    // name.
    cb.SetOrderField(QString());
    cb.SetTableName(QStringLiteral("TNADA"));
    EXPECT_THROW(cb.LoadComboLoockup(), EDataSet);
    // All three rows are still there, so the text given as an order field never ran.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM TBANCOS")).toInt(), 3);

    // A statement of the program, its values bound.
    cb.SetSQL(QStringLiteral("SELECT BDCODBAN, BDNOMBAN FROM TBANCOS WHERE BDCODBAN < ? ORDER BY BDCODBAN"), {200});
    // The statement takes the place of the table and the condition set before: TNADA does not
    // exist, and the condition would keep only one bank. Keys 1 and 104 are below 200, and without
    // the blank row that makes two.
    cb.SetAceitaVazio(false);
    cb.LoadComboLoockup();
    EXPECT_EQ(cb.count(), 2);
    EXPECT_EQ(cb.itemData(0).toInt(), 1);
}

// Google Test runs a TEST_P only once its suite is instantiated, so the combo test depends on this
// line.
ZORV_ON_EACH_BACKEND(LookupCombo);

// --- radio group ------------------------------------------------------------------------

TEST(RadioGroup, ChoosesByIndexAndReportsLeavingTheGroupOnce)
{
    ControlWindow w;
    auto *rg = w.add(new TRadioGroup_Padrao_QZM(QStringLiteral("Saldo"),
                                                {QStringLiteral("Devedor"), QStringLiteral("Credor"),
                                                 QStringLiteral("Ambos")}));
    QSignalSpy clicks(rg, &TRadioGroup_Padrao_QZM::OnClick);
    QSignalSpy exits(rg, &TRadioGroup_Padrao_QZM::OnExit);
    ASSERT_TRUE(w.show());
    EXPECT_EQ(rg->ItemIndex(), -1);
    // A choice made by code raises OnClick as a press of the button does, which is why the count
    // below is 2.
    rg->SetItemIndex(1);
    EXPECT_EQ(rg->ItemIndex(), 1);
    rg->Button(2)->click();
    EXPECT_EQ(rg->ItemIndex(), 2);
    EXPECT_EQ(clicks.count(), 2);

    rg->Button(2)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(rg->Button(2), Qt::Key_Up);   // moves to another item, stays in the group
    EXPECT_TRUE(rg->isAncestorOf(QApplication::focusWidget()));
    // Moving between the buttons changes the focus but is no exit; OnExit waits until the focus
    // leaves the whole group.
    EXPECT_EQ(exits.count(), 0);
    // The arrow moved the focus to another button, so the one that has it now must be looked up
    // again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(w.before->hasFocus());
    ASSERT_EQ(exits.count(), 1);
    // Tells a form which way the user left: here backwards, to the control before.
    EXPECT_TRUE(rg->GetExitAcima());
    rg->SetItemIndex(-1);
    EXPECT_EQ(rg->ItemIndex(), -1);
}

// --- complement memo -------------------------------------------------------------------

TEST(ComplementMemo, ReplacesRegisteredVariables)
{
    TEdit_Memo_Complemento_QZM memo;
    QLineEdit dcto;
    dcto.setText(QStringLiteral("4512"));
    // A name may be registered bare, as here, or between # marks, as below; in the text both are
    // written between marks, in upper or lower case. The value comes from an edit, or from a
    // function when there is no edit.
    memo.EditsComplemento().Add(QStringLiteral("DCTO"), &dcto);
    memo.EditsComplemento().Add(QStringLiteral("#D#"), nullptr,
                                [](const TEditComplementoItem &) { return QStringLiteral("Caixa geral"); });

    struct Case {
        const char *text;
        const char *result;
    };
    // A doubled ## stands for one plain #, so "##1" gives "#1". An unknown name, a lone # and a
    // name without its closing # stay as they were typed.
    const Case cases[] = {
        {"Pagamento NF #DCTO# via #d#", "Pagamento NF 4512 via Caixa geral"},
        {"Item ##1 de #DCTO#", "Item #1 de 4512"},
        {"Custo #X# e #DCTO#", "Custo #X# e 4512"},
        {"50# de desconto", "50# de desconto"},
        {"#DCTO", "#DCTO"},
    };
    for (const Case &c : cases) {
        memo.SetTexto(QString::fromUtf8(c.text));
        EXPECT_EQ(memo.GetTextoSubstituido(), QString::fromUtf8(c.result)) << c.text;
    }
    memo.SetTexto(QStringLiteral("#DCTO# #X# #D# #dcto#"));
    // Each name is listed once, in upper case and in order of first use: #dcto# adds nothing to
    // DCTO. X is listed although it is not registered.
    EXPECT_EQ(memo.VariaveisUsadas(), (QStringList{QStringLiteral("DCTO"), QStringLiteral("X"), QStringLiteral("D")}));
    // The edit is read at the moment of replacing, not when it was registered, so the new 99 is
    // used.
    dcto.setText(QStringLiteral("99"));
    // This writes the result into the memo itself, so the replaced variables are gone from its
    // text and only the unknown #X# is left.
    memo.SubstituirVariaveis();
    EXPECT_EQ(memo.Texto(), QStringLiteral("99 #X# Caixa geral 99"));

    // A limit set later also cuts the text already there, here to its first five characters, even
    // in the middle of a variable.
    memo.SetMaxLength(5);
    EXPECT_EQ(memo.Texto(), QStringLiteral("99 #X"));
}

// --- classification edit --------------------------------------------------------------------

TEST(ClassificationEdit, LaysTheDigitsOverTheMask)
{
    TEdit_Classificacao_Zorvanta ed;
    // Each 9 is a place for a digit and the dots part the levels: four levels with 1, 1, 2 and 3
    // digits, seven in all.
    ed.SetMascara(QStringLiteral("9.9.99.999"));
    // Only digits are typed and the edit puts in the dots. The fifth digit starts the last level,
    // which stays incomplete until the next two arrive.
    QTest::keyClicks(&ed, QStringLiteral("11010"));
    EXPECT_EQ(ed.GetClassificacao(), QStringLiteral("1.1.01.0"));
    QTest::keyClicks(&ed, QStringLiteral("01"));
    EXPECT_EQ(ed.GetClassificacao(), QStringLiteral("1.1.01.001"));
    EXPECT_TRUE(ed.Completa());
    EXPECT_EQ(ed.Nivel(), 4);
    EXPECT_EQ(ed.GetNivelAcima(), QStringLiteral("1.1.01"));
    // All seven places are taken, so an eighth digit is dropped.
    QTest::keyClick(&ed, Qt::Key_9);
    EXPECT_EQ(ed.GetClassificacao(), QStringLiteral("1.1.01.001")) << "nothing beyond the mask";

    // A dot appears only when a digit follows it, so "2" does not become "2.".
    EXPECT_EQ(TEdit_Classificacao_Zorvanta::Formatar(QStringLiteral("2"), QStringLiteral("9.9.99")), QStringLiteral("2"));
    EXPECT_EQ(TEdit_Classificacao_Zorvanta::Formatar(QStringLiteral("21"), QStringLiteral("9.9.99")), QStringLiteral("2.1"));
    ed.SetClassificacao(QStringLiteral("3"));
    // A code of the first level has nothing above it, which reads as an empty string.
    EXPECT_EQ(ed.GetNivelAcima(), QString());
    EXPECT_FALSE(ed.Completa());
}

// --- folder edit ------------------------------------------------------------------------------

TEST(FolderEdit, ValidatesByKindAndUsesTheChooserHook)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The path lies inside a new temporary folder, so it surely does not exist yet.
    const QString missing = dir.filePath(QStringLiteral("nao_existe"));
    TEdit_Diretorio_Padrao_QZM ed;

    ed.SetDiretorio(dir.path());
    EXPECT_TRUE(ed.Validar());
    ed.SetDiretorio(missing);
    EXPECT_FALSE(ed.Validar());
    EXPECT_EQ(ed.MensagemValidacao(), QStringLiteral("A pasta \"%1\" não existe.").arg(missing));
    ed.SetTipo(todSalvarPasta);
    ed.SetCriarPasta(true);
    // Validar does more than check: with this kind and CriarPasta on, it creates the missing
    // folder.
    EXPECT_TRUE(ed.Validar());
    EXPECT_TRUE(QFileInfo(missing).isDir()) << "created";
    // The path now exists but is a folder, so it cannot be opened as a file.
    ed.SetTipo(todAbrirArquivo);
    EXPECT_FALSE(ed.Validar());
    ed.SetTipo(todSalvarArquivo);
    // A file to save need not exist, but its folder must. x/y below is missing, and CriarPasta,
    // still on, does not create it for this kind.
    ed.SetDiretorio(dir.filePath(QStringLiteral("saida.txt")));
    EXPECT_TRUE(ed.Validar());
    ed.SetDiretorio(dir.filePath(QStringLiteral("x/y/saida.txt")));
    EXPECT_FALSE(ed.Validar());

    QString offered;
    // The hook is static and its lambda holds references to this test's locals, so it has to be
    // taken off again before they go. It receives the current path and returns the chosen one.
    TEdit_Diretorio_Padrao_QZM::SetEscolher([&](TEdit_Diretorio_Padrao_QZM &, const QString &atual) {
        offered = atual;
        return dir.path();
    });
    QTest::keyClick(&ed, Qt::Key_F3);
    TEdit_Diretorio_Padrao_QZM::SetEscolher({});
    EXPECT_EQ(offered, dir.filePath(QStringLiteral("x/y/saida.txt")));
    // The edit gives the path with the system's own separators, so the expected one is converted
    // too.
    EXPECT_EQ(ed.Diretorio(), QDir::toNativeSeparators(dir.path()));
}

TEST(CurrencyCaption, ShowsMoneyInTheBrazilianForm)
{
    TDBText_Padrao_QZM lb;
    // The half cent rounds away from zero: -1234,565 becomes -1.234,57. A negative amount also
    // gets a style of its own.
    lb.SetValorCurr(Currency::parse(QStringLiteral("-1234,565")));
    EXPECT_EQ(lb.text(), QStringLiteral("-1.234,57"));
    EXPECT_FALSE(lb.styleSheet().isEmpty());
    // The second argument is the number of decimals. Using the same label again shows that a
    // positive amount removes the negative style.
    lb.SetValorCurr(Currency(5), 0);
    EXPECT_EQ(lb.text(), QStringLiteral("5"));
    EXPECT_TRUE(lb.styleSheet().isEmpty());
}

} // namespace
