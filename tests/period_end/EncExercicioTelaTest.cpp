// The year-end closing screen driven as a user drives it: its defaults, the
// option dependencies, the date checks, the all-titles rules of the account
// list, the accounts already closed, the three kinds of opener, keys, the
// screens it opens and the double-click on its findings. The closing run
// itself is tested apart.

#include "tests/period_end/EncExercicioTelaFixture.h"

#include "platform/services/Dialogs.h"
#include "platform/tasks/TFiltroGluvo.h"
#include "platform/ui/TBloqueioLancamento_QZM.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TInconsistencias_QZM.h"
#include "period_end/ZORV_TENCEXE_CONTASDBMGR.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace zorv::test {
namespace {

// Drives the screen through a ScreenDriver that types, clicks and sends keys, mixed with direct
// calls to the screen's own methods where a case needs one step in isolation. Results are read
// from four places: the state of the controls, the messages collected by the driver, the focused
// control, and the list of opened screens that TfrTelaGravadora records. Taking the messages
// empties them, so a case that expects exactly one warning first drains what its preparation may
// have caused. The date classification at the end is a static function and is tested without a
// screen.
const QString kDataLan = QString::fromUtf8(TfrEncExercicio::MsgDataLancamento);
// Both warnings are read from the classes that define them, so rewording one there needs no change
// here. They are decoded as UTF-8 to keep their accents in the comparison.
const QString kAvisoTitulo = QString::fromUtf8(TListViewDB_QZM::MsgContaNivelSuperior);

// A control's own state, whatever its panel's.
bool habilitado(const QWidget *w) { return !w->testAttribute(Qt::WA_ForceDisabled); }

TEST_P(EncExercicioTela, OpensWithItsDefaults)
{
    ScreenDriver d;
    // Company 0 means that none is selected, so the options that depend on a company or its plan
    // must start disabled.
    auto *t = abre(d, 0);
    EXPECT_EQ(t->objectName(), QStringLiteral("frEncExercicio"));
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Encerramento do exercício - zeramento"));
    EXPECT_EQ(t->cbEncerramento->currentText(), QStringLiteral("Manual"));
    EXPECT_EQ(t->cbEncerramento->count(), 4);
    EXPECT_EQ(t->edDataIni->GetData(), QDate(2024, 1, 1));
    EXPECT_EQ(t->edDataFim->GetData(), QDate(2024, 12, 31));
    EXPECT_EQ(t->edDataIni->toolTip(), QStringLiteral("Pressione F9 para consultar encerramentos"));
    EXPECT_EQ(t->rgContabilizacao->ItemIndex(), 0);
    EXPECT_EQ(t->rgContabilizacao->Items(),
              (QStringList{QStringLiteral("Todos"), QStringLiteral("Fiscal"), QStringLiteral("Societária")}));
    EXPECT_EQ(t->edCOMPL->maxLength(), 200);
    EXPECT_EQ(t->edLote->maxLength(), 10);
    EXPECT_EQ(t->edLoteTrans->maxLength(), 10);
    // The run button waits for something to close: other cases see it enabled once an account is
    // ticked or once the political parties supply the accounts.
    EXPECT_FALSE(t->spZeramento->isEnabled());
    EXPECT_FALSE(t->ckPreparacao->isEnabled());
    EXPECT_FALSE(t->pnTransferencia->isEnabled());
    EXPECT_FALSE(t->ckConsolidarResultado->isEnabled());
    // isHidden asks about the button itself; a test on isVisible would also pass merely because a
    // parent was not on the screen.
    EXPECT_TRUE(t->spCentroCusto->isHidden());
    EXPECT_FALSE(t->miPreparacao->isChecked());
    EXPECT_FALSE(t->miPreparacaoPP->isChecked());
    EXPECT_EQ(t->spZeramento->toolTip(), QStringLiteral("Grava Encerramento do Exercício (Page Down)"));
    EXPECT_EQ(t->spZeramento->property("imagem").toString(), QStringLiteral("spOk"));
    EXPECT_EQ(t->spPreparacao->property("imagem").toString(), QStringLiteral("SPCONSULTADIFERENCA"));
    EXPECT_EQ(t->lvLista->CampoChave(), QStringLiteral("Conta"));
    EXPECT_EQ(t->lvLista->headerItem()->text(1), QStringLiteral("Classificação"));
    EXPECT_FALSE(t->FIsGLUVO);
    // This flag must start false: it is what keeps the screen open for the booking-chart change
    // process until a run has ended.
    EXPECT_FALSE(t->FFezZeramento);
    EXPECT_EQ(t->FEmpresaDeOutraTela, 0);
    EXPECT_FALSE(t->FEMUV);
    ASSERT_NE(t->FContasDAO, nullptr);
    ASSERT_NE(t->FContasPreparadas, nullptr);
    d.screenshot(QStringLiteral("encerramento_manual"));
}

TEST_P(EncExercicioTela, CompanyWithBranchesEnablesTheBranchesAndTheQuery)
{
    ScreenDriver d;
    auto *t = abre(d, 1);
    EXPECT_TRUE(t->spConsultaEncExe->isEnabled());
    EXPECT_EQ(t->FiliaisMarcadas(), QStringLiteral("1,2"));
    // The new company replaces the old ticks rather than adding to them. Company 3 has no
    // branches, so the list shrinks from "1,2" to its own code and the branch button is disabled.
    d.fill(QStringLiteral("edCODEMP"), QStringLiteral("3"));
    EXPECT_EQ(t->FiliaisMarcadas(), QStringLiteral("3"));
    EXPECT_FALSE(t->spFiliais->isEnabled());
}

// What each periodicity allows, with and without the preparation (online
// plan 7 has only the annual preparations; company 3's plan has none).
TEST_P(EncExercicioTela, PeriodicityPreparationAndPoliticalParties)
{
    struct Caso {
        int empresa, indice;
        bool usaPreparacao;
        // The expected state of each control group. dataTrans and contaHabilitada are compared
        // through habilitado, not isEnabled, because those controls can be enabled in their own
        // right while the transfer panel is still closed, as in the Manual row.
        bool prepHabilitada, dataLan, dataTrans, partidosHabilitado, contaHabilitada;
    } casos[] = {
        {1, 0, false, false, true, true, false, true},   // Manual
        {1, 1, false, true, false, true, false, true},   // Anual, preparation offered
        {1, 1, true, true, false, false, true, false},   // Anual with the preparation
        {1, 2, false, false, false, false, false, true}, // Trimestral: no quarterly preparation
        {1, 3, false, false, false, false, false, true}, // Mensal
        {3, 1, false, false, false, true, false, true},  // a plan without preparations
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(QStringLiteral("empresa %1, índice %2, preparação %3").arg(c.empresa).arg(c.indice).arg(c.usaPreparacao).toStdString());
        // Each row gets its own driver and screen, so no tick or periodicity carries over from the
        // row before.
        ScreenDriver d;
        auto *t = abre(d, c.empresa);
        t->cbEncerramento->setCurrentIndex(c.indice);
        // The click must follow the change of periodicity: ckPreparacao is enabled only for index
        // 1 with a plan that has annual preparations, and clicking a disabled check box changes
        // nothing.
        if (c.usaPreparacao)
            d.click(QStringLiteral("ckPreparacao"));
        EXPECT_EQ(t->ckPreparacao->isEnabled(), c.prepHabilitada);
        EXPECT_EQ(t->ckPreparacao->isChecked(), c.usaPreparacao);
        EXPECT_EQ(t->edDataLan->isEnabled(), c.dataLan);
        EXPECT_EQ(habilitado(t->edDataTrans), c.dataTrans);
        EXPECT_EQ(t->ckPartidosPoliticos->isEnabled(), c.partidosHabilitado);
        // Eight controls share one expected value because the preparation and the periodicity
        // switch them together. The casts give the braced list a single element type; with the
        // different widget classes left as they are, the loop would not compile.
        for (QWidget *w : {static_cast<QWidget *>(t->edContaContrapartida), static_cast<QWidget *>(t->edHist),
                           static_cast<QWidget *>(t->edCOMPL), static_cast<QWidget *>(t->edLote),
                           static_cast<QWidget *>(t->ckLancContraPartida), static_cast<QWidget *>(t->ckTransferencia),
                           static_cast<QWidget *>(t->edLucro), static_cast<QWidget *>(t->edLoteTrans)})
            EXPECT_EQ(habilitado(w), c.contaHabilitada) << w->objectName().toStdString();
        // The preparation supplies the transfer: its panel opens with it.
        EXPECT_EQ(t->pnTransferencia->isEnabled(), c.usaPreparacao);
        if (c.usaPreparacao)
            d.screenshot(QStringLiteral("encerramento_preparacao"));
    }
}

TEST_P(EncExercicioTela, LeavingThePreparationOrThePeriodicityDropsThePoliticalParties)
{
    ScreenDriver d;
    auto *t = abre(d, 1);
    // Index 1, Anual, comes first because it is the periodicity that offers the preparation, and
    // the preparation in turn enables the political parties.
    t->cbEncerramento->setCurrentIndex(1);
    d.click(QStringLiteral("ckPreparacao"));
    d.click(QStringLiteral("ckPartidosPoliticos"));
    // The accounts come from the political-parties preparations.
    EXPECT_FALSE(t->lvLista->isEnabled());
    EXPECT_FALSE(t->ckTodasContas->isEnabled());
    EXPECT_FALSE(t->lbTodasContas->isEnabled());
    // The run is allowed although no account is ticked in the list, which is itself disabled at
    // this point.
    EXPECT_TRUE(t->spZeramento->isEnabled());

    // This second click unticks the preparation. The political parties must be both unticked and
    // disabled with it, and since the accounts come from the list again and none is ticked there,
    // the run button is disabled.
    d.click(QStringLiteral("ckPreparacao"));
    EXPECT_FALSE(t->ckPartidosPoliticos->isChecked());
    EXPECT_FALSE(t->ckPartidosPoliticos->isEnabled());
    EXPECT_TRUE(t->lvLista->isEnabled());
    EXPECT_FALSE(t->spZeramento->isEnabled());

    d.click(QStringLiteral("ckPreparacao"));
    d.click(QStringLiteral("ckPartidosPoliticos"));
    // Same chain, broken from the top: index 2, Trimestral, has no preparation for this plan, so
    // one change of periodicity has to drop both options and give the all-accounts box back.
    t->cbEncerramento->setCurrentIndex(2);
    EXPECT_FALSE(t->ckPreparacao->isChecked());
    EXPECT_FALSE(t->ckPartidosPoliticos->isChecked());
    EXPECT_TRUE(t->ckTodasContas->isEnabled());
}

TEST_P(EncExercicioTela, TransferAndConsolidation)
{
    ScreenDriver d;
    auto *t = abre(d, 1);
    d.fill(QStringLiteral("edDataLan"), QStringLiteral("31/12/2024"));
    d.click(QStringLiteral("ckTransferencia"));
    EXPECT_TRUE(t->pnTransferencia->isEnabled());
    // The transfer date was not typed: ticking the transfer fills it, here with the same day as
    // the entry date above.
    EXPECT_EQ(t->edDataTrans->GetData(), QDate(2024, 12, 31));
    // Head office with its branch ticked: the result may be consolidated.
    EXPECT_TRUE(t->ckConsolidarResultado->isEnabled());
    EXPECT_TRUE(t->imInfoConsolidar->isEnabled());
    d.click(QStringLiteral("ckConsolidarResultado"));
    EXPECT_TRUE(t->ckConsolidarResultado->isChecked());

    // Without the branch ticked there is nothing to consolidate.
    t->SelecionaFiliais->getFiliais()->setCheck(2, false);
    // The tick was changed in code, so the update is called directly. The option must be unticked
    // as well as disabled, otherwise a choice made earlier would stay in force with nothing to
    // consolidate.
    t->AtualizaConsolidacao();
    EXPECT_FALSE(t->ckConsolidarResultado->isEnabled());
    EXPECT_FALSE(t->ckConsolidarResultado->isChecked());

    // This click turns the transfer off, so that the later click for company 3 turns it on again
    // and the consolidation is judged with the transfer active.
    d.click(QStringLiteral("ckTransferencia"));
    EXPECT_FALSE(t->pnTransferencia->isEnabled());

    // A company without branches never consolidates.
    d.fill(QStringLiteral("edCODEMP"), QStringLiteral("3"));
    d.click(QStringLiteral("ckTransferencia"));
    EXPECT_FALSE(t->ckConsolidarResultado->isEnabled());
}

TEST_P(EncExercicioTela, EntryDatesMayNotPrecedeTheFinalDate)
{
    ScreenDriver d;
    auto *t = abre(d, 1);
    d.fill(QStringLiteral("edDataIni"), QStringLiteral("01/01/2024"));
    d.fill(QStringLiteral("edDataFim"), QStringLiteral("30/06/2024"));
    // Leaving the final date brings the entry date along.
    EXPECT_EQ(t->edDataLan->GetData(), QDate(2024, 6, 30));
    // The transfer is opened so that edDataTrans can be typed into, and the messages are drained
    // so that the first row starts with none.
    d.click(QStringLiteral("ckTransferencia"));
    d.takeMessages();

    // The rows sit on both sides of the final date, 30/06/2024: the day before is refused, the day
    // itself and the day after are accepted. The comparison is therefore strict, and an entry on
    // the last day of the period is valid.
    struct Caso {
        const char *edit, *data;
        bool recusa;
    } casos[] = {
        {"edDataLan", "29/06/2024", true},  {"edDataLan", "30/06/2024", false}, {"edDataLan", "01/07/2024", false},
        {"edDataTrans", "15/06/2024", true}, {"edDataTrans", "30/06/2024", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.edit) + " " + c.data);
        const QString nome = QString::fromLatin1(c.edit);
        d.fill(nome, QString::fromLatin1(c.data));
        if (c.recusa) {
            EXPECT_EQ(d.takeMessages(), QStringList{kDataLan});
            // A refused date keeps the user in the field that caused the warning.
            EXPECT_EQ(d.focusedName(), nome);
            // The record of shown dialogs outlives takeMessages, so the kind of the last one can
            // still be read after its text was taken.
            EXPECT_EQ(d.dialogs().shown().back().tipo, mtWarning);
        } else {
            EXPECT_TRUE(d.takeMessages().isEmpty());
        }
    }
    // An initial date after the final one leaves the entry date alone.
    d.fill(QStringLiteral("edDataLan"), QStringLiteral("31/12/2024"));
    // SetData places both dates first and the exit handler is then called once, with the period
    // already inverted: 1 December to 30 November. With a valid period that handler would have
    // moved the entry date to the final date; here 31/12/2024 must stay.
    t->edDataIni->SetData(QDate(2024, 12, 1));
    t->edDataFim->SetData(QDate(2024, 11, 30));
    t->edDataFimExit();
    EXPECT_EQ(t->edDataLan->GetData(), QDate(2024, 12, 31));
}

// All-titles mode: a title carries its sub-titles; unchecking a sub-title
// under a checked title is refused with the warning, once per popup command.
TEST_P(EncExercicioTela, AllTitlesCheckRulesAndShowOnceDuringAPopupCommand)
{
    ScreenDriver d;
    auto *t = abre(d, 1);
    d.click(QStringLiteral("ckTodasContas"));
    // Loads the accounts used below: title 40 with 41, 411 and 42 under it, and 50 apart from
    // them.
    carregaTitulos(t);
    TListViewDB_QZM *l = t->lvLista;

    l->ItemDaChave(40)->setCheckState(0, Qt::Checked);
    // An asterisk marks a ticked account. Ticking 40 reaches down two levels, to 411 under 41, and
    // leaves 50 alone.
    EXPECT_EQ(marcas(l), (QStringList{"40*", "41*", "411*", "42*", "50"}));
    EXPECT_TRUE(t->spZeramento->isEnabled());
    // The refusal is visible in two ways: one warning, and the tick of 41 put back because 40
    // above it is still ticked.
    l->ItemDaChave(41)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(d.takeMessages(), QStringList{kAvisoTitulo});
    EXPECT_TRUE(TListViewDB_QZM::IsChecked(l->ItemDaChave(41)));

    // The popup's "Inverter": three refusals, one warning; the next command warns again.
    l->ItemDaChave(40)->setCheckState(0, Qt::Unchecked);
    l->ItemDaChave(41)->setCheckState(0, Qt::Checked);
    l->ItemDaChave(42)->setCheckState(0, Qt::Checked);
    d.takeMessages();
    // Before the command 40 and 50 are unticked while 41, 411 and 42 are ticked. Inverting ticks
    // 40, which carries its sub-titles; turning off 41, 411 and 42 is then refused, and 50 is
    // simply ticked. All five end ticked, with a single warning for the three refusals.
    l->ClicarPopup(l->miInverter);
    EXPECT_EQ(d.takeMessages(), QStringList{kAvisoTitulo});
    // Both flags must be false again when the command ends. If the once-only state outlived it,
    // the second Inverter below would stay silent.
    EXPECT_FALSE(t->FEMUV);
    EXPECT_FALSE(t->FMsgCtaSupPrimeiraExibicao);
    EXPECT_EQ(marcas(l), (QStringList{"40*", "41*", "411*", "42*", "50*"}));
    l->ItemDaChave(40)->setCheckState(0, Qt::Unchecked);
    l->ItemDaChave(41)->setCheckState(0, Qt::Checked);
    d.takeMessages();
    l->ClicarPopup(l->miInverter);
    EXPECT_EQ(d.takeMessages(), QStringList{kAvisoTitulo});

    // Clearing everything works even with ticked titles in the list, and with no account left the
    // run button is disabled again.
    l->ClicarPopup(l->miDesmarcarTodos);
    EXPECT_EQ(l->CheckedCount(), 0);
    EXPECT_FALSE(t->spZeramento->isEnabled());

    // Outside all-titles mode the items are independent.
    t->ckTodasContas->setChecked(false);
    // The list keeps the title rule as a switch of its own, so it is turned off here as well as
    // the check box. Ticking 40 then leaves 41, 411 and 42 untouched.
    l->SetRegraHierarquia(false);
    l->ItemDaChave(40)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(marcas(l), (QStringList{"40*", "41", "411", "42", "50"}));
    // No message has been taken since the second Inverter, so this also shows that clearing all
    // accounts gave no warning.
    EXPECT_TRUE(d.takeMessages().isEmpty());
}

// Accounts of closings that overlap the period are grey in all-titles mode:
// the account itself (without the preparation) and every title above it.
TEST_P(EncExercicioTela, AlreadyClosedItemsAreGreyAndCannotBeChecked)
{
    ScreenDriver d;
    auto *t = abre(d, 1);
    d.click(QStringLiteral("ckTodasContas"));
    carregaTitulos(t);
    // The accounts closed before, as the closed-accounts manager reads them.
    ClientDataSet &ds = t->FContasPreparadas->DataSet();
    // The dataset is closed before its fields are replaced, then created empty with just the three
    // fields this case needs. AppendRecord fills them by position, so the order of the definitions
    // and of the values must agree.
    ds.Close();
    ds.ClearFieldDefs();
    ds.AddFieldDef(QStringLiteral("BDCHAVEZER"), FieldType::Integer);
    ds.AddFieldDef(QStringLiteral("BDCTAENC"), FieldType::Integer);
    ds.AddFieldDef(QStringLiteral("BDCTALON"), FieldType::String, 40);
    ds.CreateDataSet();
    // One closed account, 41 with classification 4.1. It makes 41 grey by itself and 40 grey as
    // the title above it; 411 lies below it, and 42 and 50 are on other branches, so these three
    // stay free.
    ds.AppendRecord({5, 41, QStringLiteral("4.1")});
    // The record went straight into the dataset, so the list is repainted before its colours and
    // tooltips are read.
    t->lvLista->Repintar();

    struct Caso {
        int conta;
        bool cinza;
    } casos[] = {{40, true}, {41, true}, {411, false}, {42, false}, {50, false}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.conta);
        QTreeWidgetItem *i = t->lvLista->ItemDaChave(c.conta);
        EXPECT_EQ(t->ContaJaEncerrada(i), c.cinza);
        EXPECT_EQ(i->foreground(0).color() == QColor(Qt::gray), c.cinza);
        EXPECT_EQ(i->toolTip(0), c.cinza ? QStringLiteral("Conta para encerramento já preparada") : QString());
        // The same attempt is made on grey and free accounts: a grey one stays unticked, a free
        // one takes the tick. It is unticked again afterwards so that the next row starts from a
        // clear list.
        i->setCheckState(0, Qt::Checked);
        EXPECT_EQ(TListViewDB_QZM::IsChecked(i), !c.cinza);
        i->setCheckState(0, Qt::Unchecked);
    }
    // A closed account found by its code alone (its classification row is
    // another's) counts only without the preparation.
    ds.AppendRecord({6, 50, QStringLiteral("8")});
    EXPECT_TRUE(t->ContaJaEncerrada(t->lvLista->ItemDaChave(50)));
    // Set in code because setChecked works whatever the enabled state, while a click needs the box
    // enabled. With the preparation on, the match by code alone stops counting for 50, but 40
    // still counts as the title above 4.1.
    t->ckPreparacao->setChecked(true);
    EXPECT_FALSE(t->ContaJaEncerrada(t->lvLista->ItemDaChave(50)));
    EXPECT_TRUE(t->ContaJaEncerrada(t->lvLista->ItemDaChave(40)));
    // Outside all-titles mode nothing counts as closed.
    t->ckPreparacao->setChecked(false);
    t->ckTodasContas->setChecked(false);
    EXPECT_FALSE(t->ContaJaEncerrada(t->lvLista->ItemDaChave(40)));
}

// The booking-chart change process hands over its company edit; the screen
// then stays open until a run for that company has ended.
TEST_P(EncExercicioTela, BookingChartChangeOwnerCannotCloseBeforeARun)
{
    ScreenDriver d;
    auto *dono = d.adopt(new QWidget);
    // The screen tells its openers apart by object name, so a plain widget bearing the name is
    // enough to stand for the real one.
    dono->setObjectName(QStringLiteral("frProcessoTrocaPlanoContabilizacao"));
    auto *edEmpresa = new TEdit_Codigo_Search_QZM(dono);
    edEmpresa->setObjectName(QStringLiteral("edCODEMP"));
    edEmpresa->SetValorInteger(1);
    TListaObj p;
    // The edit is a child of dono, so it goes in by reference; parameters made just for the call
    // are added with AddNew in the other cases.
    p.AddRef(edEmpresa);
    auto *t = d.exibe(new TfrEncExercicio(dono), p);
    EXPECT_EQ(t->FEmpresaDeOutraTela, 1);
    EXPECT_EQ(t->GetEmpresa(), 1);
    // The company has come with the call, so the focus starts on the initial date.
    EXPECT_EQ(d.focusedName(), QStringLiteral("edDataIni"));

    EXPECT_FALSE(d.closeScreen());
    EXPECT_EQ(d.takeMessages(),
              QStringList{QStringLiteral("É necessário fazer o encerramento para finalizar a troca de plano de contabilização!")});
    EXPECT_EQ(d.dialogs().shown().back().tipo, mtWarning);
    // The flag is set by hand in place of a run. The same screen that refused to close a moment
    // ago then closes, so the refusal depends on this flag.
    t->FFezZeramento = true;
    EXPECT_TRUE(d.closeScreen());
}

// The auditor's query: company and references in a key, then the component to focus.
TEST_P(EncExercicioTela, AuditorOwnerFillsThePeriodAndFocusesTheComponent)
{
    ScreenDriver d;
    auto *dono = d.adopt(new QWidget);
    dono->setObjectName(QStringLiteral("frConsultaInconformidadesAuditorContabil"));
    TListaObj p;
    // The key holds the company, the first reference and the last one, as year and month. 202403
    // becomes 1 March 2024 and 202406 becomes 30 June 2024, the last day of its month.
    p.AddNew<TString_QZM>(QStringLiteral("1.202403.202406"));
    p.AddNew<TString_QZM>(QStringLiteral("edLote"));
    auto *t = d.exibe(new TfrEncExercicio(dono), p);
    EXPECT_EQ(t->GetEmpresa(), 1);
    EXPECT_EQ(t->edDataIni->GetData(), QDate(2024, 3, 1));
    EXPECT_EQ(t->edDataFim->GetData(), QDate(2024, 6, 30));
    EXPECT_EQ(d.focusedName(), QStringLiteral("edLote"));
    // A company received this way is not recorded as coming from another screen, which is why the
    // screen closes below without a run.
    EXPECT_EQ(t->FEmpresaDeOutraTela, 0);
    EXPECT_TRUE(d.closeScreen());
}

// Closing gives the owner back its input, except the auditor's query, which
// manages that itself.
TEST_P(EncExercicioTela, OwnerEnabledAgainOnDestroyExceptTheAuditor)
{
    for (const char *nome : {"frQualquer", "frConsultaInconformidadesAuditorContabil"}) {
        SCOPED_TRACE(nome);
        ScreenDriver d;
        auto *dono = d.adopt(new QWidget);
        dono->setObjectName(QString::fromLatin1(nome));
        d.exibe(new TfrEncExercicio(dono));
        // The owner is disabled only after the screen is up, so that finding it enabled at the end
        // can be put down to the closing.
        dono->setEnabled(false);
        ASSERT_TRUE(d.closeScreen());
        // Pending events run first, so that work the closing left in the queue is done before the
        // owner is read.
        ScreenDriver::processEvents();
        EXPECT_EQ(dono->isEnabled(), QByteArray(nome) == "frQualquer");
    }
}

TEST_P(EncExercicioTela, SchedulerFilterTakesTheFirstCompany)
{
    ScreenDriver d;
    TListaObj p;
    // The filter is expected as the second parameter, so the first place is filled with nil.
    p.AddNil();
    auto *filtro = p.AddNew<TFiltroGluvo>();
    // The higher code is put first on purpose: getting 3 shows that the order of the filter
    // counts, not the lowest code.
    filtro->SetEmpresas({3, 1});
    auto *t = d.open<TfrEncExercicio>(QStringLiteral("TfrEncExercicio"), p);
    EXPECT_EQ(t->GetEmpresa(), 3);
}

TEST_P(EncExercicioTela, KeysRecordTheThreeModifiersAndMoveTheFocus)
{
    ScreenDriver d;
    auto *t = abre(d, 1);
    d.focus(QStringLiteral("edLote"));
    // The flag follows the latest key: true with the three modifiers together, false again as soon
    // as a key arrives with only two of them.
    d.key(Qt::Key_A, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(t->FALTCTRLSHIFT);
    d.key(Qt::Key_A, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_FALSE(t->FALTCTRLSHIFT);

    // Page Down does nothing while there is nothing to close.
    d.key(Qt::Key_PageDown);
    EXPECT_TRUE(d.takeMessages().isEmpty());
    // Esc away from the company goes back to it.
    d.focus(QStringLiteral("edLote"));
    d.key(Qt::Key_Escape);
    EXPECT_EQ(d.focusedName(), QStringLiteral("edCODEMP"));
    EXPECT_TRUE(t->isVisible());

    // F6 opens the preparation with the company's online plan.
    d.key(Qt::Key_F6);
    ASSERT_EQ(TfrTelaGravadora::abertas().size(), 1);
    EXPECT_EQ(TfrTelaGravadora::abertas().at(0).classe, QStringLiteral("TfrPreparacaoEncerramentoExe"));
    EXPECT_EQ(TfrTelaGravadora::abertas().at(0).parametros, QVariantList{7});
}

TEST_P(EncExercicioTela, ScreensOpenedFromTheToolbar)
{
    ScreenDriver d;
    auto *t = abre(d, 0);
    // F9 is the shortcut announced by the tooltip of the initial date, hence the focus there.
    // Without a company it must end in an error and open nothing.
    d.focus(QStringLiteral("edDataIni"));
    d.key(Qt::Key_F9);
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Nenhuma empresa está selecionada !")});
    EXPECT_EQ(d.dialogs().shown().back().tipo, mtError);
    EXPECT_TRUE(TfrTelaGravadora::abertas().isEmpty());

    d.fill(QStringLiteral("edCODEMP"), QStringLiteral("1"));
    d.click(QStringLiteral("spConsultaEncExe"));
    t->miPreparacaoPP->trigger();
    d.click(QStringLiteral("spConsultaDetalhada"));
    QStringList classes;
    // The recorded screens keep their opening order, so the comparison below covers the sequence
    // as well as the classes. This screen must own each of them.
    for (const TelaAberta &a : TfrTelaGravadora::abertas()) {
        classes << a.classe;
        EXPECT_EQ(a.dono.data(), t) << a.classe.toStdString();
    }
    EXPECT_EQ(classes, (QStringList{QStringLiteral("TfrConsultaEncExercicio"), QStringLiteral("TfrPreEncExePartidoPolitico"),
                                    QStringLiteral("TfrFiltroConsultaEncerramentos")}));
    EXPECT_EQ(TfrTelaGravadora::abertas().at(1).parametros, QVariantList{7});
}

// Double-click on a finding: the transaction link, or the referential chart
// (an open configuration positioned, else the preparation opened).
TEST_P(EncExercicioTela, DoubleClickOnAFindingOpensWhereItIsFixed)
{
    ScreenDriver d;
    auto *t = abre(d, 1);
    d.fill(QStringLiteral("edContaContrapartida"), QStringLiteral("91"));
    t->Inconsistencias_QZM->Add_Erro(QStringLiteral("Existem lançamentos sem transação no período para a contabilização "
                                                    "Fiscal. Clique aqui para ajustar a situação para realizar o processo."));
    t->Inconsistencias_QZM->Add_Atencao(QStringLiteral("A conta 91 não possui grupo referencial."));
    t->Inconsistencias_QZM->Add_Atencao(QStringLiteral("Outra coisa."));

    // The unrelated finding goes first, while no screen has been opened yet, so the empty list
    // shows that it leads nowhere. The index is the order in which the findings were added: 0 the
    // missing transactions, 1 the account without a group, 2 this one.
    t->Inconsistencias_QZMDblClick(2);
    EXPECT_TRUE(TfrTelaGravadora::abertas().isEmpty());
    t->Inconsistencias_QZMDblClick(0);
    t->Inconsistencias_QZMDblClick(1);
    ASSERT_EQ(TfrTelaGravadora::abertas().size(), 2);
    EXPECT_EQ(TfrTelaGravadora::abertas().at(0).classe, QStringLiteral("TfrProcessoVinculoTransacao"));
    EXPECT_TRUE(TfrTelaGravadora::abertas().at(0).parametros.isEmpty());
    EXPECT_EQ(TfrTelaGravadora::abertas().at(1).classe, QStringLiteral("TfrPreparacaoContasReferencialECF"));
    // The last parameter is account 91, the one named in the finding and typed as the counterpart.
    EXPECT_EQ(TfrTelaGravadora::abertas().at(1).parametros, (QVariantList{2024, 10, 0, 91}));

    // An open referential configuration is positioned instead.
    auto *config = d.adopt(new TfrTelaGravadora);
    config->SetNomeClasse(QStringLiteral("TfrConfiguraPreparacaoContaReferencialECF"));
    t->Inconsistencias_QZMDblClick(1);
    // The open configuration is moved to account 91, and the count below stays at 2 because no
    // further preparation was opened.
    EXPECT_EQ(config->m_posicionadas, QList<int>{91});
    EXPECT_EQ(TfrTelaGravadora::abertas().size(), 2);
}

TEST_P(EncExercicioTela, ReportSequenceSetsTheEntryDatesAndChecksEveryAccount)
{
    ScreenDriver d;
    auto *t = abre(d, 1);
    carregaTitulos(t);
    TDadosSequenciaRelatorio dados;
    dados.DataFinal = QDate(2024, 12, 31);
    // Only the final date is filled in the sequence data; both entry dates must come from it, with
    // nothing typed on the screen.
    t->ExecutarSequencia(TPrintType(), QString(), dados);
    EXPECT_EQ(t->edDataLan->GetData(), QDate(2024, 12, 31));
    EXPECT_EQ(t->edDataTrans->GetData(), QDate(2024, 12, 31));
    // Compared with the list's own count, so the check holds whatever number of accounts was
    // loaded.
    EXPECT_EQ(t->lvLista->CheckedCount(), t->lvLista->Count());
    EXPECT_TRUE(t->spZeramento->isEnabled());
}

TEST(EncExercicioTipoPeriodo, KindOfTheScreensDates)
{
    // The whole year and March to October give 0. January to March gives 1 and July to September
    // 3, the number of the quarter. April to December covers three quarters and gives 4, the
    // quarter in which it ends.
    struct Caso {
        QDate ini, fim;
        int tipo;
    } casos[] = {
        {QDate(2024, 1, 1), QDate(2024, 12, 31), 0}, {QDate(2024, 3, 1), QDate(2024, 10, 31), 0},
        {QDate(2024, 1, 1), QDate(2024, 3, 31), 1},  {QDate(2024, 4, 1), QDate(2024, 12, 31), 4},
        {QDate(2024, 7, 1), QDate(2024, 9, 30), 3},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TfrEncExercicio::TipoPeriodo(c.ini, c.fim), c.tipo) << c.ini.toString().toStdString();
}

// Gives the parameterised cases above their backends; without it they would have no parameter to
// run with. The date classification is a plain TEST and runs once.
ZORV_ON_EACH_BACKEND(EncExercicioTela);

} // namespace
} // namespace zorv::test
