// Binding controls to columns: naming, loading each kind of control,
// writing back in the stored forms, bad input, abandoning changes and the
// last edit's keyboard.

#include "FieldsFixture.h"

#include <QApplication>
#include <QPushButton>
#include <QSlider>
#include <QTest>

using namespace zorv;
using namespace zorv::test;

namespace {

// Covers the path between a control and its column in both directions, from deriving the column
// name to confirming with the keyboard. The naming tests need no database; the others use the
// register form, loading a record through its key, changing controls and checking the stored
// columns directly. Input that cannot be converted stops a confirmation before the validation
// event and leaves the typed text in place. The last group needs a shown, active window, because
// there a confirmation is started by focus leaving the last edit.
TEST(FieldsContainerNaming, DefaultColumnIsBDPlusTheNameWithoutItsKindPrefix)
{
    // The first two characters are dropped and the rest is upper-cased behind "BD": "edTransacao"
    // gives "BDTRANSACAO". An empty result means that no column can be derived, either because
    // nothing follows the prefix or because the rest has a space or an accented letter.
    const struct {
        const char *objectName;
        const char *column;
    } cases[] = {
        {"edCODEMP", "BDCODEMP"},
        {"ckBLOQLANRAT", "BDBLOQLANRAT"},
        {"edREFBLOQLANLIM", "BDREFBLOQLANLIM"},
        {"edTransacao", "BDTRANSACAO"},   // columns are upper case
        {"dtDATA", "BDDATA"},
        {"cbTipoFCont", "BDTIPOFCONT"},
        {"edX", "BDX"},
        {"ed", ""},                       // nothing after the prefix
        {"", ""},
        {"edDESCRIÇÃO", ""},              // not a column name
        {"ed COD", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TFieldsContainer::DefaultColumn(QString::fromUtf8(c.objectName)), QString::fromLatin1(c.column))
            << c.objectName;
}

TEST(FieldsContainerNaming, AddTakesTheGivenColumnAndRefusesWhatCannotBind)
{
    QWidget top;
    auto *edTransacao = new QLineEdit(&top);
    edTransacao->setObjectName(QStringLiteral("edTransacao"));
    auto *edValorLan = new QLineEdit(&top);
    edValorLan->setObjectName(QStringLiteral("edValorLan"));
    auto *slider = new QSlider(&top);
    slider->setObjectName(QStringLiteral("slNIVEL"));
    auto *edAcao = new QLineEdit(&top);
    edAcao->setObjectName(QStringLiteral("edAÇÃO"));

    TFieldsContainer fc;
    fc.Add(edTransacao, ltInteger);
    // This overload takes the column explicitly, overriding the BDVALORLAN that the name would
    // give, and still upper-cases it. The last argument makes the item read-only.
    fc.Add(edValorLan, QStringLiteral("bdValor"), ltCurrency, false, true);
    ASSERT_EQ(fc.Items().size(), 2u);
    EXPECT_EQ(fc.Items()[0].Column, QStringLiteral("BDTRANSACAO"));
    EXPECT_EQ(fc.Items()[1].Column, QStringLiteral("BDVALOR"));
    EXPECT_TRUE(fc.Items()[1].ReadOnly);
    EXPECT_FALSE(edValorLan->isEnabled());   // read-only items are disabled...
    fc.SetEditarReadOnlyMaster(true);
    EXPECT_TRUE(edValorLan->isEnabled());    // ...unless the screen edits them
    EXPECT_EQ(fc.FindItemByColumn(QStringLiteral("bdtransacao"))->Control, edTransacao);

    // A refused control raises an exception at binding time, so a mistake in a screen shows up
    // when it is built and not when a record is saved.
    EXPECT_THROW(fc.Add(edTransacao, ltInteger), EDataSet);   // bound twice
    EXPECT_THROW(fc.Add(slider, ltInteger), EDataSet);        // no such kind of control
    EXPECT_THROW(fc.Add(edAcao, ltString), EDataSet);            // no valid column
    EXPECT_THROW(fc.Add(nullptr, ltString), EDataSet);
}

class FieldsBinding : public FieldsTest {};

TEST_P(FieldsBinding, LoadsEveryKindOfControlAndWritesTheStoredForms)
{
    // The row is inserted in stored form, without the container. raw() scales money by 10000, so
    // 1.234,56 goes in as 12345600; one boolean is the text 'TRUE' and the other the integer 1.
    Sql::exec(conn(), QStringLiteral("INSERT INTO T_CAD (BDCODEMP, BDCODIGO, BDNOME, BDATIVO, BDBLOQ, BDVALOR, BDDATA, "
                                     "BDVENC, BDTIPO, BDCATEG, BDQTDE, BDOBS, BDCRIADO) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {1, 7, QStringLiteral("Ana"), QStringLiteral("TRUE"), 1,
               Currency::parse(QStringLiteral("1.234,56")).raw(), QStringLiteral("2024-03-05"),
               QStringLiteral("2024-04-10"), 2, QStringLiteral("Fornecedor"), 12,
               QStringLiteral("linha 1\nlinha 2"), QStringLiteral("sistema")});

    ASSERT_TRUE(open(QStringLiteral("1"), QStringLiteral("7"))) << fc->LastError().toStdString();
    EXPECT_FALSE(fc->IsNovo());
    EXPECT_EQ(f->edNOME->text(), QStringLiteral("Ana"));
    EXPECT_TRUE(f->ckATIVO->isChecked());            // 'TRUE' text
    EXPECT_TRUE(f->ckBLOQ->isChecked());             // integer 1
    EXPECT_EQ(f->edVALOR->text(), QStringLiteral("1.234,56"));
    EXPECT_EQ(f->dtDATA->date(), QDate(2024, 3, 5));
    EXPECT_EQ(f->edVENC->text(), QStringLiteral("10/04/2024"));
    EXPECT_EQ(f->cbTIPO->currentIndex(), 2);
    EXPECT_EQ(f->cbCATEG->currentText(), QStringLiteral("Fornecedor"));
    EXPECT_EQ(f->spQTDE->value(), 12);
    EXPECT_EQ(f->mmOBS->toPlainText(), QStringLiteral("linha 1\nlinha 2"));
    EXPECT_EQ(f->edCRIADO->text(), QStringLiteral("sistema"));
    EXPECT_FALSE(f->edCRIADO->isEnabled());
    // Filling the controls during a load must not count as a change by the user, or leaving an
    // untouched record would raise the question about unsaved data.
    EXPECT_FALSE(fc->Alterado());

    // Everything changed, the read-only item too: it must not be written.
    f->edNOME->setText(QStringLiteral("Beatriz"));
    f->ckATIVO->setChecked(false);
    f->ckBLOQ->setChecked(false);
    f->edVALOR->setText(QStringLiteral("-0,5"));
    f->dtDATA->setDate(f->dtDATA->minimumDate());   // shows blank: null
    f->edVENC->setText(QStringLiteral("31/12/2024"));
    f->cbTIPO->setCurrentIndex(0);
    f->cbCATEG->setCurrentIndex(0);
    f->spQTDE->setValue(0);
    f->mmOBS->setPlainText(QString());
    // setText works on a disabled edit, so this gets a changed value into the read-only control.
    // The stored "sistema" must survive it.
    f->edCRIADO->setText(QStringLiteral("intruso"));
    EXPECT_TRUE(fc->Alterado());
    ASSERT_TRUE(fc->Confirmar()) << fc->LastError().toStdString();

    EXPECT_EQ(column(1, 7, "BDNOME").toString(), QStringLiteral("Beatriz"));
    // Booleans go back in the form their column uses: FALSE as text here, 0 in the integer column
    // below.
    EXPECT_EQ(column(1, 7, "BDATIVO").toString(), QStringLiteral("FALSE"));
    EXPECT_EQ(column(1, 7, "BDBLOQ").toLongLong(), 0);
    // -0,5 times 10000 is stored as -5000, and the later load shows it with two decimals as
    // "-0,50".
    EXPECT_EQ(column(1, 7, "BDVALOR").toLongLong(), -5000);
    EXPECT_TRUE(column(1, 7, "BDDATA").isNull());
    EXPECT_EQ(Dialect::toDate(column(1, 7, "BDVENC")), QDate(2024, 12, 31));
    EXPECT_EQ(column(1, 7, "BDTIPO").toLongLong(), 0);
    EXPECT_EQ(column(1, 7, "BDCATEG").toString(), QStringLiteral("Cliente"));
    EXPECT_EQ(column(1, 7, "BDQTDE").toLongLong(), 0);
    EXPECT_EQ(column(1, 7, "BDOBS").toString(), QString());
    EXPECT_EQ(column(1, 7, "BDCRIADO").toString(), QStringLiteral("sistema"));
    // One row in the table means that the loaded record was updated and not inserted a second
    // time.
    EXPECT_EQ(count("T_CAD"), 1);

    // A fresh load shows what was stored, money in the pt-BR form.
    ASSERT_TRUE(open(QStringLiteral("1"), QStringLiteral("8")));   // another key: a new record
    EXPECT_TRUE(fc->IsNovo());
    EXPECT_EQ(f->edNOME->text(), QString());                         // the other record's values are gone
    ASSERT_TRUE(open(QStringLiteral("1"), QStringLiteral("7")));
    EXPECT_EQ(f->edVALOR->text(), QStringLiteral("-0,50"));
    EXPECT_EQ(f->dtDATA->text(), QStringLiteral(" "));
    EXPECT_FALSE(f->ckATIVO->isChecked());
    EXPECT_EQ(f->edVENC->text(), QStringLiteral("31/12/2024"));
}

TEST_P(FieldsBinding, BadInputIsAnInconsistencyNamingTheCaptionAndWritesNothing)
{
    // Controls are named by pointer to member and resolved against the current form when a case
    // runs. The 41-character name exceeds VARCHAR(40) by one; only the start of its message is
    // compared.
    const struct {
        QLineEdit *CadForm::*control;
        QString text;
        QString line;
    } cases[] = {
        {&CadForm::edCODIGO, QStringLiteral("12a"), QStringLiteral("> Código: \"12a\" não é um número inteiro.")},
        {&CadForm::edCODEMP, QStringLiteral("1,5"), QStringLiteral("> Empresa: \"1,5\" não é um número inteiro.")},
        {&CadForm::edVALOR, QStringLiteral("1,2,3"),
         QStringLiteral("> Valor: \"1,2,3\" não é um valor válido (use o formato 1.234,56).")},
        {&CadForm::edVENC, QStringLiteral("31/02/2024"),
         QStringLiteral("> Vencimento: \"31/02/2024\" não é uma data válida (dd/mm/aaaa).")},
        {&CadForm::edNOME, QString(41, QLatin1Char('x')), QStringLiteral("> Nome: ")},   // longer than the column
    };
    // Counts calls of the validation event, which must stay at zero: a screen's own checks should
    // not run on values that could not be converted.
    int validations = 0;
    fc->OnValidateOK = [&](TFieldsContainer &, bool &) { ++validations; };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Starts a new record for the case, and valid key and name are typed before the bad text
        // goes in. The mistake under test is then the only one, which the count of one
        // inconsistency requires.
        ASSERT_TRUE(fc->Insert());
        f->edCODEMP->setText(QStringLiteral("1"));
        f->edCODIGO->setText(QStringLiteral("2"));
        f->edNOME->setText(QStringLiteral("Ana"));
        ((*f).*(c.control))->setText(c.text);
        EXPECT_FALSE(fc->Confirmar());
        ASSERT_EQ(fc->Inconsistencias().size(), 1);
        EXPECT_TRUE(fc->Inconsistencias()[0].startsWith(c.line)) << fc->Inconsistencias()[0].toStdString();
        EXPECT_TRUE(fc->LastError().startsWith(
            QStringLiteral("Inconsistência nos dados digitados. Verifique o(s) seguinte(s) item(s):\n")));
        EXPECT_EQ(((*f).*(c.control))->text(), c.text);   // the typing stays
    }
    EXPECT_EQ(validations, 0);
    EXPECT_EQ(count("T_CAD"), 0);

    // Several bad controls give one line each, in the order of the items.
    f->edCODIGO->setText(QStringLiteral("x"));
    f->edVALOR->setText(QStringLiteral("abc"));
    f->edNOME->setText(QStringLiteral("Ana"));
    f->edVENC->setText(QStringLiteral("  /  /    "));   // a mask left empty is no date
    EXPECT_FALSE(fc->Confirmar());
    ASSERT_EQ(fc->Inconsistencias().size(), 2);
    EXPECT_TRUE(fc->Inconsistencias()[0].startsWith(QStringLiteral("> Código:")));
    EXPECT_TRUE(fc->Inconsistencias()[1].startsWith(QStringLiteral("> Valor:")));
}

TEST_P(FieldsBinding, LeavingARecordWithChangesAsksBeforeAbandoningThem)
{
    addRow(1, 1, QStringLiteral("Ana"));
    addRow(1, 2, QStringLiteral("Bia"));
    int questions = 0;
    bool answer = false;
    // The answer is captured by reference, so the test can switch from "No" to "Yes" later without
    // replacing the handler.
    fc->Perguntar = [&](const QString &q) {
        ++questions;
        EXPECT_EQ(q, QStringLiteral("Existem alterações não gravadas. Deseja abandoná-las?"));
        return answer;
    };
    logEvents();

    ASSERT_TRUE(open(QStringLiteral("1"), QStringLiteral("1")));
    EXPECT_EQ(questions, 0);
    // Leaving the key edit on the same key keeps what was typed.
    f->edNOME->setText(QStringLiteral("Ana Maria"));
    events.clear();
    // The key in the edits is still that of the loaded record, so there is nothing to load: no
    // question, no event, and the typed name stays. Reloading here would wipe it each time the
    // user passed through the key edit.
    EXPECT_TRUE(fc->FindKeyLoadFields());
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(events, Events{});
    EXPECT_EQ(f->edNOME->text(), QStringLiteral("Ana Maria"));

    // Another key: "No" keeps the record and what was typed.
    EXPECT_FALSE(open(QStringLiteral("1"), QStringLiteral("2")));
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(f->edNOME->text(), QStringLiteral("Ana Maria"));
    EXPECT_EQ(events, Events{});

    // "Yes" raises the event and loads the other record.
    answer = true;
    // The refusal left the key edits at 1 and 2, so calling again without retyping asks about the
    // same target record.
    EXPECT_TRUE(fc->FindKeyLoadFields());
    EXPECT_EQ(questions, 2);
    // The event for abandoning changes comes before loading starts, the last moment at which the
    // old record's typed values are still in the controls.
    EXPECT_EQ(events, (Events{"MensagemAbandonarAlteracoes", "BeforeLoadFields", "AfterLoadFields", "AfterPermissions"}));
    EXPECT_EQ(f->edNOME->text(), QStringLiteral("Bia"));

    // Without changes nobody is asked.
    EXPECT_TRUE(open(QStringLiteral("1"), QStringLiteral("1")));
    EXPECT_EQ(questions, 2);
    // The abandoned "Ana Maria" was not written on the way out; the row keeps its original name.
    EXPECT_EQ(column(1, 1, "BDNOME").toString(), QStringLiteral("Ana"));
}

ZORV_ON_EACH_BACKEND(FieldsBinding);

// The last edit, driven from the keyboard on a shown window.
class FieldsLastEdit : public FieldsTest {
protected:
    void SetUp() override
    {
        FieldsTest::SetUp();
        f->top.show();
        QApplication::setActiveWindow(&f->top);
        // Keyboard focus is only given within an active window, so the test waits for activation.
        // Without it hasFocus() in press() could fail for reasons unrelated to the container.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f->top));
        fc->AfterConfirmation = [this](TFieldsContainer &) { ++confirmations; };
        fc->SetExitLastEdit(true);
        fc->setLastEdit(f->edVALOR);
        // No row has key 1/4, so this begins a new record. Name and value are then filled in so
        // that a confirmation can succeed.
        ASSERT_TRUE(open(QStringLiteral("1"), QStringLiteral("4")));
        f->edNOME->setText(QStringLiteral("Ana"));
        f->edVALOR->setText(QStringLiteral("10,00"));
    }
    // Focuses the last edit, presses the key and lets the event loop run.
    void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // Focus is placed on the last edit anew for each key, because an earlier key may have
        // moved it. Events are processed once before the key, so that the focus has settled, and
        // once after it, so that work queued by leaving the edit has run before the caller checks.
        f->edVALOR->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        ASSERT_TRUE(f->edVALOR->hasFocus());
        QTest::keyClick(f->edVALOR, key, mods);
        QCoreApplication::processEvents();
    }
    int confirmations = 0;
};

TEST_P(FieldsLastEdit, LeavingTheLastEditForwardsConfirms)
{
    const struct {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool confirms;
        bool escape;
        bool pageDown;
    } cases[] = {
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, false, false, false},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, false, true, false},
        {"Up", Qt::Key_Up, Qt::NoModifier, false, false, false},
        {"PageDown", Qt::Key_PageDown, Qt::NoModifier, false, false, true},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, true, false, false},
        {"Enter", Qt::Key_Return, Qt::NoModifier, true, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = confirmations;
        press(c.key, c.mods);
        EXPECT_EQ(confirmations - before, c.confirms ? 1 : 0);
        if (!c.confirms) {   // a confirmation moves the focus, which resets the flags
            EXPECT_EQ(fc->GetEscapeVisto(), c.escape);
            EXPECT_EQ(fc->GetPageDownVisto(), c.pageDown);
        }
    }
    // Tab and Enter both confirmed, yet there is one row: the second confirmation saved the same
    // record again.
    EXPECT_EQ(count("T_CAD"), 1);
    EXPECT_EQ(column(1, 4, "BDVALOR").toLongLong(), 100000);

    // Switched off, leaving it is just leaving it.
    fc->SetExitLastEdit(false);
    const int before = confirmations;
    press(Qt::Key_Tab);
    EXPECT_EQ(confirmations, before);
}

TEST_P(FieldsLastEdit, ARefusedValidationReturnsTheFocusToTheLastEdit)
{
    // Setting the flag refuses the confirmation, so AfterConfirmation is not reached and the user
    // is returned to the edit they were leaving.
    fc->OnValidateOK = [](TFieldsContainer &, bool &inconsistent) { inconsistent = true; };
    press(Qt::Key_Tab);
    EXPECT_EQ(confirmations, 0);
    EXPECT_TRUE(f->edVALOR->hasFocus());

    // Switched off, the focus goes where the validation's handler put it.
    fc->SetValidateOKLastEdit(false);
    // Both automatic focus moves are off now, so the handler's own choice of edNOME must survive.
    // Since inconsistent is true, the handler passes false again and the first edit does not take
    // the focus either.
    fc->SetCanFocusFirstEdit(false);
    fc->OnValidateOK = [this](TFieldsContainer &c, bool &inconsistent) {
        inconsistent = true;
        f->edNOME->setFocus(Qt::OtherFocusReason);
        c.SetCanFocusFirstEdit(!inconsistent);
    };
    press(Qt::Key_Tab);
    EXPECT_EQ(confirmations, 0);
    EXPECT_TRUE(f->edNOME->hasFocus());
    EXPECT_EQ(count("T_CAD"), 0);
}

ZORV_ON_EACH_BACKEND(FieldsLastEdit);

} // namespace
