// The code-search edit on a real database: finding and refusing codes, the
// company's chart through the master edit, blank codes, the message on a
// forward exit only, the reference filter, the chooser and multi-selection.

#include "ControlsFixture.h"

#include "platform/db/Sql.h"
#include "platform/db/TDAOFactory.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"

#include "tests/support/TestDatabase.h"

#include <QLabel>
#include <QPointer>
#include <QTableView>
#include <QToolButton>
#include <QSignalSpy>

using namespace zorv;
using namespace zorv::testing;

namespace {

// Two companies with different charts (Alfa: chart 1, Beta: chart 2), a
// branch of Alfa, a cost-centre plan and a history plan for Alfa only.
void seed(Connection &c)
{
    Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_PADRAO (BDCODPLAPADRAO, BDNOME) VALUES (?, ?)"),
              {1, QStringLiteral("Plano Comércio")});
    Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_PADRAO (BDCODPLAPADRAO, BDNOME) VALUES (?, ?)"),
              {2, QStringLiteral("Plano Serviços")});
    // The codes are chosen so that the tests can tell the filters apart. Account 7 sits in chart 2
    // while 1, 5 and 6 sit in chart 1, account 1 alone has BDTIPCTA 0, and account 6 alone has
    // BDCTAUNIDADEIMOB 'TRUE'. Changing one of these values changes what several tests expect.
    const QString conta = QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, "
                                         "BDTIPCTA, BDGRUPOCTA, BDCTAUNIDADEIMOB) VALUES (?, ?, ?, ?, ?, ?, ?)");
    Sql::exec(c, conta, {1, 1, QStringLiteral("1"), QStringLiteral("ATIVO"), 0, 0, QStringLiteral("FALSE")});
    Sql::exec(c, conta, {1, 5, QStringLiteral("1.1.01.001"), QStringLiteral("Caixa geral"), 1, 0, QStringLiteral("FALSE")});
    Sql::exec(c, conta, {1, 6, QStringLiteral("1.1.01.002"), QStringLiteral("Banco do Povo"), 1, 0, QStringLiteral("TRUE")});
    Sql::exec(c, conta, {2, 7, QStringLiteral("1.1.02.001"), QStringLiteral("Bancos conta movimento"), 1, 0,
                         QStringLiteral("FALSE")});
    // The parameter lists below follow this column order. Company 10 leaves BDCODCENTROS null so
    // that its cost-centre plan has to come from BDCODCENTRO, while branch 11 fills both. A head
    // office appears in two forms, with BDCODMATRIZ null for 10 and 0 for 20.
    const QString emp = QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDCODMATRIZ, BDCODPLAPADRAO, "
                                       "BDCODHIST, BDCODCENTRO, BDCODCENTROS, BDCODPLANOONLINE, BDINCORPORADORAS) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Sql::exec(c, emp, {10, QStringLiteral("Alfa Comércio Ltda"), QVariant(), 1, 3, 4, QVariant(), 8,
                       QStringLiteral("TRUE")});
    Sql::exec(c, emp, {11, QStringLiteral("Alfa Filial Sul"), 10, 1, 3, 4, 4, QVariant(), QStringLiteral("FALSE")});
    Sql::exec(c, emp, {20, QStringLiteral("Beta Serviços S.A."), 0, 2, QVariant(), QVariant(), QVariant(), QVariant(),
                       QStringLiteral("FALSE")});
    Sql::exec(c, QStringLiteral("INSERT INTO TCENTROS (BDCODCENTRO, BDNOME) VALUES (?, ?)"),
              {4, QStringLiteral("Centros Alfa")});
    Sql::exec(c, QStringLiteral("INSERT INTO CENTROS_TPCC (BDCODCENTRO, BDCODTPCC, BDCTALON, BDNOMCTA) VALUES (?, ?, ?, ?)"),
              {4, 12, QStringLiteral("01"), QStringLiteral("Administrativo")});
    Sql::exec(c, QStringLiteral("INSERT INTO THIST (BDCODHIST, BDNOME) VALUES (?, ?)"), {3, QStringLiteral("Históricos")});
    Sql::exec(c, QStringLiteral("INSERT INTO HIST_TPHI (BDCODHIST, BDCODTPHI, BDNOME) VALUES (?, ?, ?)"),
              {3, 101, QStringLiteral("Pagamento a fornecedor")});
}

// Builds a small form for each test: a company edit that acts as master for an account edit, each
// with a label for its description. The data is seeded again in each SetUp, so a test may change
// rows or settings without affecting the next one.
class CodigoSearch : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        seed(conn());
        previous = Connection::defaultConnection();
        // The edits are never handed a connection, so the default one must point at the test
        // database before any lookup runs. The previous default is kept for TearDown to restore.
        Connection::setDefaultConnection(&conn());
        dialogs = std::make_unique<ScriptedDialogsGuard>();
        w = std::make_unique<ControlWindow>();
        edEmpresa = w->add(new TEdit_Codigo_Search_QZM);
        edEmpresa->setObjectName(QStringLiteral("edCODEMP"));
        edEmpresa->SetTipoCodigo(tcEmpresas);
        edEmpresa->SetDigitos(9);
        pnEmpresa = w->add(new QLabel);
        edEmpresa->SetPainelDescricao(pnEmpresa);
        edConta = w->add(new TEdit_Codigo_Search_QZM);
        edConta->setObjectName(QStringLiteral("edCODCTA"));
        edConta->SetTipoCodigo(tcContasPlanoContas);
        // From here on the account edit depends on the company edit: an account code has no
        // meaning until the company supplies a chart.
        edConta->SetEditMaster(edEmpresa);
        pnConta = w->add(new QLabel);
        edConta->SetPainelDescricao(pnConta);
    }
    void TearDown() override
    {
        // The chooser is static and shared by all the edits, and some tests install lambdas that
        // capture their own locals by reference. Clearing it keeps a later test from calling into
        // variables that no longer exist.
        TEdit_Codigo_Search_QZM::SetChooser({});
        // The window goes first, so the controls are destroyed while the scripted dialogs and the
        // test connection are still in place.
        w.reset();
        dialogs.reset();
        Connection::setDefaultConnection(previous);
        DbBackendTest::TearDown();
    }
    // The first star unwraps the unique_ptr and the second goes through the guard to the dialogs.
    // The result can be used only between SetUp and TearDown, since the guard does not exist
    // outside them.
    ScriptedDialogs &msgs() { return **dialogs; }

    Connection *previous = nullptr;
    std::unique_ptr<ScriptedDialogsGuard> dialogs;
    std::unique_ptr<ControlWindow> w;
    // Plain pointers to controls added to the window. TearDown deletes none of them itself and
    // only resets the window, so they must not be used after that.
    TEdit_Codigo_Search_QZM *edEmpresa = nullptr;
    TEdit_Codigo_Search_QZM *edConta = nullptr;
    QLabel *pnEmpresa = nullptr;
    QLabel *pnConta = nullptr;
};

TEST_P(CodigoSearch, FindsACompanyAndAnswersItsPlans)
{
    edEmpresa->SetValorInteger(10);
    ASSERT_TRUE(edEmpresa->Vale());
    EXPECT_FALSE(edEmpresa->GetInconsistencia());
    EXPECT_EQ(pnEmpresa->text(), QStringLiteral("Alfa Comércio Ltda"));
    // The assertion stops the test here when no row was found, because the next line dereferences
    // the record.
    ASSERT_NE(edEmpresa->Registro(), nullptr);
    EXPECT_EQ(edEmpresa->Registro()->FN("BDNOMEMP").AsString(), QStringLiteral("Alfa Comércio Ltda"));
    EXPECT_EQ(edEmpresa->GetCodigoPlanoContas(), 1);
    EXPECT_EQ(edEmpresa->GetCodigoPlanoHistoricos(), 3);
    EXPECT_EQ(edEmpresa->GetCodigoPlanoCentroCustos(), 4) << "BDCODCENTROS empty: BDCODCENTRO";
    // The kind passed in selects which plan of the company is answered. For tcConfOnline that is
    // BDCODPLANOONLINE, seeded as 8 for company 10.
    EXPECT_EQ(edEmpresa->GetCodPlanoEmpresa(tcConfOnline), 8);
    EXPECT_TRUE(edEmpresa->GetIncorporadoras());
    EXPECT_EQ(edEmpresa->Valor().toInt(), 10);

    // Moving straight from one company to another shows that nothing of the first remains. Beta
    // has a null BDCODHIST, so the history plan must go from 3 to 0 rather than keep Alfa's value.
    edEmpresa->SetValorInteger(20);
    EXPECT_TRUE(edEmpresa->Vale());
    EXPECT_EQ(pnEmpresa->text(), QStringLiteral("Beta Serviços S.A."));
    EXPECT_EQ(edEmpresa->GetCodigoPlanoContas(), 2);
    EXPECT_EQ(edEmpresa->GetCodigoPlanoHistoricos(), 0);
    EXPECT_FALSE(edEmpresa->GetIncorporadoras());
}

TEST_P(CodigoSearch, RefusesACodeThatDoesNotExist)
{
    edEmpresa->SetCodigo(QStringLiteral("999"));
    EXPECT_FALSE(edEmpresa->Vale());
    EXPECT_TRUE(edEmpresa->GetInconsistencia());
    EXPECT_EQ(edEmpresa->GetMensagemInconsistencia(), QStringLiteral("Código 999 não cadastrado."));
    // A refused code leaves nothing to read: no record, an empty panel, plan 0 and a null value.
    // Code that uses the record has to check it for null first.
    EXPECT_EQ(edEmpresa->Registro(), nullptr);
    EXPECT_TRUE(pnEmpresa->text().isEmpty());
    EXPECT_EQ(edEmpresa->GetCodigoPlanoContas(), 0);
    EXPECT_TRUE(edEmpresa->Valor().isNull());
}

TEST_P(CodigoSearch, AnAccountIsLookedUpInTheChartOfTheMasterCompany)
{
    edEmpresa->SetValorInteger(10);
    edConta->SetValorInteger(5);
    EXPECT_TRUE(edConta->Vale());
    EXPECT_EQ(pnConta->text(), QStringLiteral("Caixa geral"));
    EXPECT_EQ(edConta->GetClassificacao(), QStringLiteral("1.1.01.001"));

    // Account 7 does exist in PLANOS_TPLA, but under chart 2. Company 10 uses chart 1, so the
    // refusal shows that the lookup compares the chart as well as the account code.
    edConta->SetValorInteger(7);
    EXPECT_FALSE(edConta->Vale()) << "account 7 belongs to the other company's chart";
    EXPECT_EQ(edConta->GetMensagemInconsistencia(), QStringLiteral("Código 7 não cadastrado."));

    // Changing the company is enough: the account is looked up again.
    edEmpresa->SetValorInteger(20);
    EXPECT_TRUE(edConta->Vale());
    EXPECT_EQ(edConta->Descricao(), QStringLiteral("Bancos conta movimento"));

    // With the company blank there is no chart to search, so the message asks for the company
    // instead of calling account 7 unregistered. The account edit itself has not been touched
    // since 7 was typed.
    edEmpresa->SetCodigo(QString());
    EXPECT_FALSE(edConta->Vale());
    EXPECT_EQ(edConta->GetMensagemInconsistencia(), QStringLiteral("Informe antes uma empresa com plano de contas."));
}

TEST_P(CodigoSearch, CostCentresAndHistoriesFollowTheCompanyPlans)
{
    // These two edits share the company edit as master, yet each takes a different plan from it:
    // centre 12 is looked up in plan 4 and history 101 in plan 3.
    auto *edCC = w->add(new TEdit_Codigo_Search_QZM);
    edCC->SetTipoCodigo(tcCentroPlanoCentroCustos);
    edCC->SetEditMaster(edEmpresa);
    auto *edHist = w->add(new TEdit_Codigo_Search_QZM);
    edHist->SetTipoCodigo(tcHistPlanoHistoricos);
    edHist->SetEditMaster(edEmpresa);
    edEmpresa->SetValorInteger(10);
    edCC->SetValorInteger(12);
    edHist->SetValorInteger(101);
    EXPECT_TRUE(edCC->Vale());
    EXPECT_TRUE(edHist->Vale());
    EXPECT_EQ(edHist->Descricao(), QStringLiteral("Pagamento a fornecedor"));
    // The branch keeps the same plans (BDCODCENTROS given).
    edEmpresa->SetValorInteger(11);
    EXPECT_TRUE(edCC->Vale());
    // Beta has no plans at all.
    edEmpresa->SetValorInteger(20);
    // Beta's history and centre columns are null, so codes 12 and 101, valid a moment ago, have no
    // plan to be found in and both edits turn invalid without being retyped.
    EXPECT_FALSE(edCC->Vale());
    EXPECT_FALSE(edHist->Vale());
}

TEST_P(CodigoSearch, ABlankCodeIsValidOnlyWhenNullIsAccepted)
{
    // Nothing has been typed yet, so this is the state of a new edit: blank is refused until
    // SetAceitaRetornoNulo allows it.
    EXPECT_FALSE(edEmpresa->Vale());
    EXPECT_EQ(edEmpresa->GetMensagemInconsistencia(), QStringLiteral("O código deve ser informado."));
    edEmpresa->SetAceitaRetornoNulo(true);
    EXPECT_TRUE(edEmpresa->Vale());
    // A blank code gives a null Valor() but 0 from ValorInteger(). A caller that must tell blank
    // from zero has to use Valor().
    EXPECT_TRUE(edEmpresa->Valor().isNull());
    EXPECT_EQ(edEmpresa->ValorInteger(), 0);
}

// A code typed before its row exists: valid, nothing found, an empty panel,
// and no message when leaving forwards; a registered code still shows its
// name.
TEST_P(CodigoSearch, ACodeNotRegisteredIsAcceptedWhenAsked)
{
    edEmpresa->SetAceitaNaoCadastrado(true);
    edEmpresa->SetValorInteger(10);
    EXPECT_TRUE(edEmpresa->Vale());
    EXPECT_EQ(pnEmpresa->text(), QStringLiteral("Alfa Comércio Ltda"));

    edEmpresa->SetCodigo(QStringLiteral("999"));
    // Here a true Vale() does not mean that a row exists. The number typed is kept, as
    // ValorInteger() shows with 999, but Registro() is null and the plans answer 0.
    EXPECT_TRUE(edEmpresa->Vale());
    EXPECT_FALSE(edEmpresa->GetInconsistencia());
    EXPECT_TRUE(edEmpresa->GetMensagemInconsistencia().isEmpty());
    EXPECT_EQ(edEmpresa->Registro(), nullptr);
    EXPECT_TRUE(pnEmpresa->text().isEmpty());
    EXPECT_EQ(edEmpresa->ValorInteger(), 999);
    EXPECT_EQ(edEmpresa->GetCodigoPlanoContas(), 0);

    // The second half repeats the check through the keyboard, since the message and the return of
    // the focus happen on leaving and not in Vale(). Code 998 is also unregistered, so a normal
    // edit would complain here.
    ASSERT_TRUE(w->show());
    edEmpresa->setFocus(Qt::OtherFocusReason);
    edEmpresa->SetCodigo(QStringLiteral("998"));
    QTest::keyClick(edEmpresa, Qt::Key_Tab);
    w->settle();
    EXPECT_TRUE(msgs().texts().isEmpty());
    EXPECT_FALSE(edEmpresa->hasFocus());

    // Switching it off looks the code up again and refuses it.
    edEmpresa->SetAceitaNaoCadastrado(false);
    // The edit still holds 998 and no key was pressed, so the answer changes because of the
    // setting alone.
    EXPECT_FALSE(edEmpresa->Vale());
    EXPECT_EQ(edEmpresa->GetMensagemInconsistencia(), QStringLiteral("Código 998 não cadastrado."));
}

// One way of leaving the company edit: the code it holds, the key pressed and what must follow. An
// empty messages list means that no dialog may appear, and staysInEdit says whether the focus is
// back in the edit afterwards.
struct LeaveCase {
    const char *name;
    QString code;
    bool aceitaNulo;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    QStringList messages;
    bool staysInEdit;
};

TEST_P(CodigoSearch, LeavingForwardsWithABadCodeComplainsAndComesBack)
{
    // In these rows a message and the return of the focus go together. The same bad code 999
    // complains with Tab, Enter and Down but leaves quietly with Shift+Tab and Up, so the user can
    // always go back to an earlier field.
    const LeaveCase cases[] = {
        {"tab invalid", QStringLiteral("999"), false, Qt::Key_Tab, Qt::NoModifier,
         {QStringLiteral("Código 999 não cadastrado.")}, true},
        {"enter invalid", QStringLiteral("999"), false, Qt::Key_Return, Qt::NoModifier,
         {QStringLiteral("Código 999 não cadastrado.")}, true},
        {"down invalid", QStringLiteral("999"), false, Qt::Key_Down, Qt::NoModifier,
         {QStringLiteral("Código 999 não cadastrado.")}, true},
        {"shift+tab invalid", QStringLiteral("999"), false, Qt::Key_Backtab, Qt::ShiftModifier, {}, false},
        {"up invalid", QStringLiteral("999"), false, Qt::Key_Up, Qt::NoModifier, {}, false},
        {"tab valid", QStringLiteral("10"), false, Qt::Key_Tab, Qt::NoModifier, {}, false},
        {"tab blank refused", QString(), false, Qt::Key_Tab, Qt::NoModifier,
         {QStringLiteral("O código deve ser informado.")}, true},
        {"tab blank accepted", QString(), true, Qt::Key_Tab, Qt::NoModifier, {}, false},
    };
    ASSERT_TRUE(w->show());
    for (const LeaveCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one window, so messages left by the row before would be counted in this
        // one. The blank setting and the focus are set again for the same reason.
        msgs().clear();
        edEmpresa->SetAceitaRetornoNulo(c.aceitaNulo);
        edEmpresa->setFocus(Qt::OtherFocusReason);
        edEmpresa->SetCodigo(c.code);
        // The spy is created after the code is set, so it counts just the signals caused by
        // leaving the edit.
        QSignalSpy validated(edEmpresa, &TEdit_Codigo_Search_QZM::validated);
        QTest::keyClick(edEmpresa, c.key, c.mods);
        w->settle();
        EXPECT_EQ(msgs().texts(), c.messages);
        EXPECT_EQ(edEmpresa->hasFocus(), c.staysInEdit);
        // The code is checked once per exit in both directions, and only the complaint depends on
        // the direction. The assertion also guards the read of the first signal on the next line.
        ASSERT_EQ(validated.count(), 1);
        // The signal carries the real result even when nothing is shown. For "shift+tab invalid"
        // it is false with no message, and for "tab blank accepted" it is true because aceitaNulo
        // is set.
        EXPECT_EQ(validated.at(0).at(0).toBool(), c.code == QLatin1String("10") || (c.code.isEmpty() && c.aceitaNulo));
    }
}

TEST_P(CodigoSearch, EscapeAndTheMouseNeverComplain)
{
    ASSERT_TRUE(w->show());
    edEmpresa->setFocus();
    QTest::keyClicks(edEmpresa, QStringLiteral("999"));
    QTest::keyClick(edEmpresa, Qt::Key_Escape);
    // Escape alone does not move the focus, so the test moves it. The exit must still count as
    // Escape although the focus change itself came from code.
    w->after->setFocus(Qt::OtherFocusReason);
    w->settle();
    EXPECT_TRUE(edEmpresa->GetExitEscape());
    EXPECT_TRUE(edEmpresa->GetInconsistencia()) << "still looked up, only not reported";

    edEmpresa->setFocus();
    QTest::mouseClick(w->after, Qt::LeftButton);
    w->settle();
    // The messages are not cleared between the two halves, so this covers the Escape exit and the
    // mouse exit together.
    EXPECT_TRUE(msgs().texts().isEmpty()) << qPrintable(msgs().texts().join(QLatin1Char('|')));
    EXPECT_TRUE(w->after->hasFocus());
}

TEST_P(CodigoSearch, EventsRunInOrderAndMayRefuse)
{
    QStringList steps;
    // BeforeSearch may add columns to the query before it runs. The name is added as bdGRUPOCTA
    // and read back as BDGRUPOCTA, so its case does not matter.
    edConta->BeforeSearch = [&](TEdit_Codigo_Search_QZM &, TCamposProcurar &campos) {
        campos.AdicionarCampo(QStringLiteral("bdGRUPOCTA"));
        steps << QStringLiteral("BeforeSearch");
    };
    // AfterSearch receives the row found and may still reject it. Account 5 has BDTIPCTA 1 and
    // passes, while account 1 has 0 and is marked inconsistent.
    edConta->AfterSearch = [&](TEdit_Codigo_Search_QZM &ed, TDAOFactory *row, bool &inconsistente) {
        steps << QStringLiteral("AfterSearch %1").arg(row->FN("BDGRUPOCTA").AsInteger());
        // A title account cannot take entries.
        inconsistente = ed.Campo(QStringLiteral("BDTIPCTA")).toInt() == 0;
    };
    edConta->OnValidar = [&](TEdit_Codigo_Search_QZM &, bool &valido) {
        steps << QStringLiteral("OnValidar");
        valido = true;
    };
    QObject scope;   // disconnects before steps goes away
    QObject::connect(edConta, &TEdit_Codigo_Search_QZM::OnExit, &scope,
                     [&](TExitKind) { steps << QStringLiteral("OnExit"); });
    edEmpresa->SetValorInteger(10);
    ASSERT_TRUE(w->show());

    edConta->setFocus();
    edConta->SetValorInteger(5);
    QTest::keyClick(edConta, Qt::Key_Tab);
    w->settle();
    // Comparing the whole list checks the order and also that there was a single lookup, since a
    // second one would add another BeforeSearch. The 0 is the BDGRUPOCTA seeded for account 5.
    EXPECT_EQ(steps, (QStringList{QStringLiteral("BeforeSearch"), QStringLiteral("AfterSearch 0"),
                                  QStringLiteral("OnValidar"), QStringLiteral("OnExit")}));

    steps.clear();
    edConta->setFocus();
    // Account 1 exists in the chart, so the refusal comes from AfterSearch and not from the
    // lookup. OnExit is still sent even though the focus then comes back.
    edConta->SetValorInteger(1);
    QTest::keyClick(edConta, Qt::Key_Tab);
    w->settle();
    EXPECT_EQ(steps, (QStringList{QStringLiteral("BeforeSearch"), QStringLiteral("AfterSearch 0"),
                                  QStringLiteral("OnExit")}))
        << "an inconsistent account is not offered to OnValidar";
    EXPECT_TRUE(edConta->GetInconsistencia());
    EXPECT_TRUE(edConta->hasFocus());
    EXPECT_TRUE(msgs().texts().isEmpty()) << "the handler that marks it tells the user itself";

    // OnValidar refusing keeps the focus too.
    edConta->OnValidar = [](TEdit_Codigo_Search_QZM &, bool &valido) { valido = false; };
    edConta->SetValorInteger(5);
    QTest::keyClick(edConta, Qt::Key_Tab);
    w->settle();
    EXPECT_TRUE(edConta->hasFocus());
}

TEST_P(CodigoSearch, TheReferenceFilterNarrowsTheRowsWithoutReachingTheSql)
{
    edEmpresa->SetValorInteger(10);
    edConta->SetOnGetReferencia(
        [](TEdit_Codigo_Search_QZM &) { return QStringLiteral("BDCTAUNIDADEIMOB = 'TRUE'"); });
    edConta->SetValorInteger(5);
    // Account 5 is in the company's chart and would be valid without the filter. It fails because
    // its BDCTAUNIDADEIMOB is 'FALSE', while account 6 has 'TRUE'.
    EXPECT_FALSE(edConta->Vale());
    edConta->SetValorInteger(6);
    EXPECT_TRUE(edConta->Vale());

    // A hostile reference is a filter that fails, never a statement.
    edConta->SetOnGetReferencia([](TEdit_Codigo_Search_QZM &) {
        return QStringLiteral("1 = 1; DELETE FROM TEMPRESAS");
    });
    // The edit still holds 6, which the previous filter accepted. A filter that cannot be
    // evaluated therefore matches nothing instead of letting all the rows through. The count of 3
    // is the seeded companies 10, 11 and 20.
    EXPECT_FALSE(edConta->Vale());
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM TEMPRESAS")).toInt(), 3);
}

TEST_P(CodigoSearch, SearchOffersTheRowsOfTheKindAndTakesTheChoice)
{
    edEmpresa->SetValorInteger(10);
    QStringList offered;
    // The chooser stands in for the lookup window. It gets the rows already opened and returns the
    // chosen code, or a null QVariant when nothing was chosen.
    TEdit_Codigo_Search_QZM::SetChooser([&](TEdit_Codigo_Search_QZM &, TDAOFactory &rows) {
        for (rows.First(); !rows.EOF(); rows.Next())
            offered << rows.FN("BDCTALON").AsString();
        return QVariant(6);
    });
    QSignalSpy validated(edConta, &TEdit_Codigo_Search_QZM::validated);
    EXPECT_TRUE(edConta->Search());
    EXPECT_EQ(offered, (QStringList{QStringLiteral("1"), QStringLiteral("1.1.01.001"), QStringLiteral("1.1.01.002")}))
        << "only the company's chart, in classification order";
    EXPECT_EQ(edConta->ValorInteger(), 6);
    EXPECT_EQ(pnConta->text(), QStringLiteral("Banco do Povo"));
    // Taking a choice validates the edit once, just as leaving it does, so listeners need no
    // separate case for a searched code.
    EXPECT_EQ(validated.count(), 1);

    // Nothing chosen leaves the edit as it was.
    TEdit_Codigo_Search_QZM::SetChooser([](TEdit_Codigo_Search_QZM &, TDAOFactory &) { return QVariant(); });
    EXPECT_FALSE(edConta->Search());
    EXPECT_EQ(edConta->ValorInteger(), 6);

    // F3 and the search button open it too.
    int asked = 0;
    TEdit_Codigo_Search_QZM::SetChooser([&](TEdit_Codigo_Search_QZM &, TDAOFactory &) {
        ++asked;
        return QVariant();
    });
    // The chooser returns null both times, so these searches change nothing and the count of 2 is
    // one for the key and one for the button.
    QTest::keyClick(edConta, Qt::Key_F3);
    auto *sp = w->add(new QToolButton);
    edConta->SetBotaoSearch(sp);
    sp->click();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(sp->focusPolicy(), Qt::NoFocus) << "the button never takes the focus from the edit";
}

TEST_P(CodigoSearch, ASearchScreenSetOnTheManagerIsOpenedByName)
{
    TDAOFactory mgr(nullptr, QString(), QString(), QStringLiteral("TEMPRESAS"));
    mgr.SetSearch(QStringLiteral("TfrConsultaEmpresasInexistente"));
    edEmpresa->SetSearchManager(&mgr);
    int asked = 0;
    TEdit_Codigo_Search_QZM::SetChooser([&](TEdit_Codigo_Search_QZM &, TDAOFactory &) {
        ++asked;
        return QVariant();
    });
    EXPECT_FALSE(edEmpresa->Search());
    // The chooser is installed only to detect a fallback to the list. When the manager names a
    // screen, that screen is tried, and its failure does not open the list instead.
    EXPECT_EQ(asked, 0) << "the screen, not the list";
    ASSERT_EQ(msgs().texts().size(), 1) << "the launcher reports the class it could not open";
    EXPECT_TRUE(msgs().texts()[0].contains(QStringLiteral("TfrConsultaEmpresasInexistente")));
}

TEST_P(CodigoSearch, TheDefaultLookupWindowFiltersAsYouTypeAndChoosesWithEnter)
{
    edEmpresa->SetValorInteger(10);
    ASSERT_TRUE(w->show());
    // No chooser is set, so Search() opens its own window and returns before the user has
    // answered. False here means no choice yet, and the code arrives in the edit later.
    EXPECT_FALSE(edConta->Search()) << "the window answers later";
    // QPointer turns null when the window is deleted, which is how the last check can tell that it
    // was freed and not merely hidden.
    QPointer<QWidget> janela;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("frLookup") && top->isVisible())
            janela = top;
    ASSERT_FALSE(janela.isNull());
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Consulta - Contas do plano de contas"));
    auto *filtro = janela->findChild<QLineEdit *>(QStringLiteral("edProcurar"));
    auto *grade = janela->findChild<QTableView *>(QStringLiteral("grConsulta"));
    ASSERT_TRUE(filtro && grade);
    EXPECT_EQ(grade->model()->rowCount(), 3);
    // The three rows are accounts 1, 5 and 6, and only "Banco do Povo" contains the text. Account
    // 7, "Bancos conta movimento", would match as well but belongs to chart 2.
    QTest::keyClicks(filtro, QStringLiteral("banco"));
    EXPECT_EQ(grade->model()->rowCount(), 1) << "case-insensitive, over every column";
    QTest::keyClick(filtro, Qt::Key_Return);
    w->settle();
    EXPECT_EQ(edConta->ValorInteger(), 6);
    EXPECT_EQ(pnConta->text(), QStringLiteral("Banco do Povo"));
    // A deferred delete waits in the event queue, so it is dispatched by hand before checking that
    // the window is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(janela.isNull()) << "the window closes and is freed";
}

TEST_P(CodigoSearch, AKindWithoutTableReportsItselfUnavailable)
{
    auto *ed = w->add(new TEdit_Codigo_Search_QZM);
    ed->SetTipoCodigo(tcContador);
    ed->SetValorInteger(1);
    EXPECT_FALSE(ed->Disponivel());
    EXPECT_FALSE(ed->Vale());
    EXPECT_EQ(ed->GetMensagemInconsistencia(), QStringLiteral("A consulta de contadores ainda não está disponível."));
    EXPECT_FALSE(ed->Search());
    // The list holds exactly one message, so it comes from Search(). Vale() failed just before
    // with the same text but showed no dialog.
    EXPECT_EQ(msgs().texts(), QStringList{QStringLiteral("A consulta de contadores ainda não está disponível.")});
}

TEST_P(CodigoSearch, MultiSelectionCollectsCodesWithF11AndClearsWithCtrlF11)
{
    edEmpresa->SetMultiSelecao(true);
    ASSERT_TRUE(w->show());
    edEmpresa->setFocus();
    // 10 and 20 are collected, the second 10 is dropped as a repeat and 999 is refused because no
    // such company exists.
    for (const char *code : {"10", "20", "10", "999"}) {
        edEmpresa->SetCodigo(QString::fromLatin1(code));
        QTest::keyClick(edEmpresa, Qt::Key_F11);
    }
    EXPECT_EQ(edEmpresa->GetMultiSelecao(), (QList<int>{10, 20})) << "repeated and unknown codes are not added";
    EXPECT_EQ(edEmpresa->Codigo(), QStringLiteral("999")) << "a refused code stays to be fixed";
    edEmpresa->SetCodigo(QStringLiteral("11"));
    // Code 11 was typed but never collected with F11, and it is still added after 10 and 20. The
    // SQL lists therefore may hold one code more than GetMultiSelecao().
    EXPECT_EQ(edEmpresa->GetSQLMultiSelectInteger(), QStringLiteral("10,20,11")) << "the code typed last counts";
    EXPECT_EQ(edEmpresa->GetSQLMultiSelectString(), QStringLiteral("'10','20','11'"));
    edEmpresa->SetCodigo(QString());
    EXPECT_EQ(pnEmpresa->text(), QStringLiteral("Selecionados: 10, 20"));

    QTest::keyClick(edEmpresa, Qt::Key_F11, Qt::ControlModifier);
    EXPECT_TRUE(edEmpresa->GetMultiSelecao().isEmpty());
    // With nothing collected and the edit blank the result is an empty string, so a caller that
    // builds an IN list has to treat that case apart.
    EXPECT_EQ(edEmpresa->GetSQLMultiSelectInteger(), QString());

    // A plain code edit collects whatever is typed.
    auto *edLivre = w->add(new TEdit_Codigo_Search_QZM);
    // This edit has no kind set, so there is no table to check the codes against and none is
    // refused.
    edLivre->SetMultiSelecao(true);
    edLivre->setFocus();
    for (const char *code : {"5", "7"}) {
        edLivre->SetCodigo(QString::fromLatin1(code));
        QTest::keyClick(edLivre, Qt::Key_F11);
    }
    EXPECT_EQ(edLivre->GetSQLMultiSelectInteger(), QStringLiteral("5,7"));
}

TEST_P(CodigoSearch, ABranchKindListsTheMasterCompanyAndItsBranches)
{
    auto *edFilial = w->add(new TEdit_Codigo_Search_QZM);
    edFilial->SetTipoCodigo(tcEmpresas_Filiais);
    edFilial->SetEditMaster(edEmpresa);
    edEmpresa->SetValorInteger(10);
    QList<int> codes;
    // AbrirConsulta hands the opened rows over to the caller, who must delete them, hence the
    // unique_ptr.
    std::unique_ptr<TDAOFactory> rows(edFilial->AbrirConsulta(nullptr));
    for (rows->First(); !rows->EOF(); rows->Next())
        codes << int(rows->FN("BDCODEMP").AsInteger());
    // The list holds the master company 10 itself and 11, whose BDCODMATRIZ is 10. Company 20 is
    // registered but belongs to neither group, so it is refused below.
    EXPECT_EQ(codes, (QList<int>{10, 11}));
    edFilial->SetValorInteger(20);
    EXPECT_FALSE(edFilial->Vale());
}

ZORV_ON_EACH_BACKEND(CodigoSearch);

TEST(LookupKindsTable, EveryKindWithAStatementRunsOnAnEmptyDatabase)
{
    // This database is not seeded. The test asks only whether each statement runs, which catches a
    // wrong table or column name without needing rows.
    TestDatabase db;
    for (TTipoCodigo kind : allLookupKinds()) {
        const LookupKind &k = lookupKind(kind);
        SCOPED_TRACE(k.name.toStdString());
        if (!k.available()) {
            EXPECT_TRUE(k.tabela.isEmpty());
            continue;
        }
        EXPECT_FALSE(k.keyColumn.isEmpty());
        EXPECT_FALSE(k.columns.isEmpty());
        const LookupStatement st = lookupStatement(k, 1, 1);
        EXPECT_NO_THROW(Sql::query(db.connection(), st.sql, st.params)) << st.sql.toStdString();
        // The statement and its parameters are built together, and a count that differs would
        // leave a placeholder without a value or a value without a place.
        EXPECT_EQ(Sql::positionalPlaceholders(st.sql), st.params.size());
    }
    EXPECT_EQ(lookupKindByName(QStringLiteral("TCCONTASPLANOCONTAS"))->kind, tcContasPlanoContas);
    // The number itself is checked, so inserting or reordering kinds in a way that shifts this one
    // makes the test fail.
    EXPECT_EQ(int(tcContasPlanoContas), 8);
    // A value outside the table does not fail: its name is the number as text, and its entry
    // reports itself as unavailable.
    EXPECT_EQ(lookupKindName(TTipoCodigo(9999)), QStringLiteral("9999"));
    EXPECT_FALSE(lookupKind(TTipoCodigo(9999)).available());
}

TEST(LookupKindsTable, AKindThatNeedsAMasterListsNothingWithoutIt)
{
    // The null QVariant is the missing master. The statement stays valid SQL but has a condition
    // that is never true, so it returns no rows and needs no parameters.
    const LookupStatement st = lookupStatement(lookupKind(tcContasPlanoContas), QVariant());
    EXPECT_TRUE(st.sql.contains(QStringLiteral("1 = 0")));
    EXPECT_TRUE(st.params.isEmpty());
}

} // namespace
