// The SPED and FCont preparation screens as the user drives them: the
// process screens' years, the grid's in-place editing in export and normal
// mode, the deletion of a year and the copy to another year.

#include "tests/platform/accounting_sped/PreparacaoSpedFixture.h"
#include "tests/support/ScreenDriver.h"

#include "platform/accounting/TUsuarioMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/TEditorLookupGrid.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "sped_ecd/uConfiguraPreparacaoContasFCont.h"
#include "sped_ecd/uConfiguraPreparacaoContasSped.h"
#include "sped_ecd/uCopiaPreparacaoContasFCont.h"
#include "sped_ecd/uCopiaPreparacaoContasSped.h"
#include "sped_ecd/uPreparacaoContasFCont.h"
#include "sped_ecd/uPreparacaoContasSped.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <utility>

namespace zorv::test {
namespace {

// Drives the preparation, grid and copy screens through simulated keys and clicks, then checks
// messages, focus, grid contents and stored rows. SetUp fixes today's date, logs in a user with a
// known password and registers the screen classes that are still missing; TearDown undoes this. A
// test usually opens a screen through a ScreenDriver, queues the dialog answers, triggers the
// action and takes the messages. The grid helpers share the data set's cursor with the screen, so
// vaiPara must pick the row before escolhe edits it. Stored rows read as
// "account:chart/referential account/group", with a dash for no value.
class PreparacaoTelasTest : public PreparacaoSpedFixture {
protected:
    void SetUp() override
    {
        PreparacaoSpedFixture::SetUp();
        // Default years are computed from this date, so it must be fixed before a screen opens.
        // With 2024 as the current year the FCont screen proposes 2023, whatever day the tests
        // run.
        TEdit_Date_Padrao_QZM::SetHoje(QDate(2024, 6, 15));
        // Deleting a year asks the logged-in user's password.
        m_usuarioAnterior = hostGlobals().WP_CODIGOUSUARIO;
        // The host globals outlive the test, so the previous user is kept here and put back in
        // TearDown.
        m_nomeAnterior = hostGlobals().WP_NOMEUSUARIO;
        // The code returned for the new user becomes the logged-in one, so the password prompt can
        // later be answered with this same name and kSenha.
        hostGlobals().WP_CODIGOUSUARIO = TUsuarioMGR::CriaUsuario(QStringLiteral("Bia"), kSenha, true);
        hostGlobals().WP_NOMEUSUARIO = QStringLiteral("Bia");
        // Each class name is paired with the functions that register and unregister its unit. The
        // name is what the registry is asked about before either function is called.
        const std::pair<const char *, std::pair<void (*)(), void (*)()>> unidades[] = {
            {"TfrPreparacaoContasSped", {uPreparacaoContasSped_Initialization, uPreparacaoContasSped_Finalization}},
            {"TfrConfiguraPreparacaoContasSped",
             {uConfiguraPreparacaoContasSped_Initialization, uConfiguraPreparacaoContasSped_Finalization}},
            {"TfrCopiaPreparacaoContasSped", {uCopiaPreparacaoContasSped_Initialization, uCopiaPreparacaoContasSped_Finalization}},
            {"TfrPreparacaoContasFCont", {uPreparacaoContasFCont_Initialization, uPreparacaoContasFCont_Finalization}},
            {"TfrConfiguraPreparacaoContasFCont",
             {uConfiguraPreparacaoContasFCont_Initialization, uConfiguraPreparacaoContasFCont_Finalization}},
            {"TfrCopiaPreparacaoContasFCont",
             {uCopiaPreparacaoContasFCont_Initialization, uCopiaPreparacaoContasFCont_Finalization}},
        };
        // A class may already be registered by the time this runs. Skipping it avoids a second
        // initialization and also keeps TearDown from unregistering something this fixture did not
        // register.
        for (const auto &[classe, funcoes] : unidades)
            if (!ClassRegistry::instance().isRegistered(QString::fromLatin1(classe))) {
                funcoes.first();
                // The finalizer is stored only after its initializer has run, so the list matches
                // exactly what has to be undone.
                m_finalizar.push_back(funcoes.second);
            }
    }
    void TearDown() override
    {
        // Units are finalized in the reverse of the order in which they were initialized.
        for (auto it = m_finalizar.rbegin(); it != m_finalizar.rend(); ++it)
            (*it)();
        // A null date replaces the fixed one, so that 2024-06-15 does not carry over into later
        // tests.
        TEdit_Date_Padrao_QZM::SetHoje(QDate());
        hostGlobals().WP_CODIGOUSUARIO = m_usuarioAnterior;
        hostGlobals().WP_NOMEUSUARIO = m_nomeAnterior;
        // The base fixture goes last because it was set up first.
        PreparacaoSpedFixture::TearDown();
    }
    static inline const QString kSenha = QStringLiteral("senha-da-bia-1");
    int m_usuarioAnterior = 0;
    QString m_nomeAnterior;

    // The grid's rows as "classification|group|referential account".
    static QStringList linhasGrade(TfrConfiguraPreparacaoContas_Base *g, const QString &campoConta)
    {
        QStringList out;
        TDAOFactory *dao = g->GetDAOFactory();
        // Reading the rows moves the same cursor the grid uses. Its record number is saved so that
        // calling this helper between two steps does not change the row being edited.
        const int atual = dao->GetRecNo();
        for (dao->First(); !dao->EOF(); dao->Next())
            out << QStringLiteral("%1|%2|%3").arg(dao->FN("BDCTALON").AsString(), dao->FN("BDNOME").AsString(),
                                                  dao->FN(campoConta).AsString());
        // The loop ends past the last row. A record number of zero or less points to no row, so in
        // that case the cursor is left where the loop ended.
        if (atual > 0)
            dao->SetRecNo(atual);
        return out;
    }
    // Puts the grid's cursor on the account of that classification.
    static void vaiPara(TfrConfiguraPreparacaoContas_Base *g, const QString &classificacao)
    {
        TDAOFactory *dao = g->GetDAOFactory();
        // The search starts from the first row and returns at the first match, leaving the cursor
        // there as its result. The comparison is exact, so "2" does not stop at "2.1.01".
        for (dao->First(); !dao->EOF(); dao->Next())
            if (dao->FN("BDCTALON").AsString() == classificacao)
                return;
        // This records a failure without stopping the test, and the cursor is then past the last
        // row.
        ADD_FAILURE() << "sem a conta " << classificacao.toStdString();
    }
    // Chooses the item in the cell's lookup and leaves it with Enter.
    static void escolhe(ScreenDriver &d, TfrConfiguraPreparacaoContas_Base *g, const QString &campo, const QString &item)
    {
        // The grid needs the focus first, since F2 is sent as a key press and edits the selected
        // column of the current row.
        g->grGrid->setFocus();
        g->grGrid->SetSelectedIndex(g->grGrid->GetColunaPorNome(campo));
        d.key(Qt::Key_F2);
        QComboBox *cb = g->FieldsContainer1->Editor();
        // A null editor means F2 did not open the cell. This assertion leaves the helper only: the
        // calling test continues with its next line.
        ASSERT_NE(cb, nullptr);
        // The text must match in full, code and description together. findText gives -1 when the
        // item is not in the list, which the next check turns into a failure showing the item.
        const int i = cb->findText(item);
        ASSERT_GE(i, 0) << item.toStdString();
        cb->setCurrentIndex(i);
        // Enter is what commits the choice. The callers check the saved result straight after it,
        // without a separate save step.
        d.key(Qt::Key_Return);
    }

    // Holds the finalizers of the units this fixture registered itself, in registration order.
    std::vector<void (*)()> m_finalizar;
};

TEST_P(PreparacaoTelasTest, TheSpedProcessRefusesYearsAfter2013AndOpensTheGridOnTheChartEdit)
{
    ScreenDriver d;
    auto *tela = d.open<TfrPreparacaoContasSped>(QStringLiteral("TfrPreparacaoContasSped"));
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Preparação de exportação para Receita Federal  - Sped"));
    // With today in 2024 last year would be 2023, but this screen proposes 2013, the latest year
    // it accepts.
    EXPECT_EQ(tela->edAno->text(), QStringLiteral("2013"));
    d.fill(QStringLiteral("edCODPLAPADRAO"), QStringLiteral("7"));
    const QString recusa = QStringLiteral("A preparação de ano base superior a 2013 deverá ser efetuada juntamente com a "
                                          "preparação da ECF, pois o plano de contas referencial foi unificado entre a ECD e a ECF.");
    // Leaving the year and confirming both refuse it; no grid opens.
    d.fill(QStringLiteral("edAno"), QStringLiteral("2014"));
    // Taking the messages also empties the list, so the next check sees just what the click
    // produces.
    EXPECT_EQ(d.takeMessages(), QStringList{recusa});
    // The refused year keeps the focus, so the user can correct it at once.
    EXPECT_EQ(d.focusedName(), QStringLiteral("edAno"));
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(d.takeMessages(), QStringList{recusa});
    // Grade() stays null until a confirmed year opens the grid.
    EXPECT_EQ(tela->Grade(), nullptr);

    // An empty year is 2013; the question, then the grid owned by the chart edit.
    d.type(QStringLiteral("edAno"), QString());
    // The answer is queued before the click because the question is asked while the click is being
    // handled.
    d.answer(mrYes);
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Deseja realizar a preparação das contas para o Sped?")});
    auto *grade = qobject_cast<TfrConfiguraPreparacaoContasSped *>(tela->Grade());
    ASSERT_NE(grade, nullptr);
    EXPECT_EQ(grade->parent(), tela->edCODPLAPADRAO);
    EXPECT_EQ(grade->windowTitle(), QStringLiteral("Preparação de exportação para Receita Federal  -  Sped"));
    // The chart typed as 7 on the process screen must reach the grid as its company chart.
    EXPECT_EQ(grade->FCodPlanoEmp, kPlano);
    EXPECT_EQ(grade->FAno, 2013);
    // For 2013 the Sped grid works with referential chart 2; the FCont grid stays on chart 1 for
    // the years tested below.
    EXPECT_EQ(grade->FCodPlaPadraoSped, QStringLiteral("2"));
    EXPECT_FALSE(grade->FExportacao);
    // In normal mode the grid lists the nine accounts of the chart, titles included, whether
    // prepared or not.
    EXPECT_EQ(grade->GetDAOFactory()->RecordCount(), 9);
    // The button named spExcluir is hidden. The year is deleted through spCancelar, as the
    // deletion test shows.
    EXPECT_FALSE(grade->spExcluir->isVisible());
    // The referential lookup lists chart 2's analytic accounts.
    EXPECT_TRUE(grade->FieldsContainer1->Itens(QStringLiteral("BDNOMCTA_SPED"))
                    .contains(QStringLiteral("1.01.03.01.00 - Estoques")));
    // The grid is deleted while its parent edit is still alive. Qt then removes it from the
    // parent's children, so it is not destroyed a second time with the screen.
    delete grade;
}

TEST_P(PreparacaoTelasTest, TheFContProcessAcceptsAnyYear)
{
    // The years fall before the Sped limit of 2013, just after it, and beyond the fixed current
    // year of 2024.
    for (const int ano : {2008, 2014, 2031}) {
        SCOPED_TRACE(ano);
        ScreenDriver d;
        auto *tela = d.open<TfrPreparacaoContasFCont>(QStringLiteral("TfrPreparacaoContasFCont"));
        EXPECT_EQ(tela->windowTitle(), QStringLiteral("Preparação de exportação para Receita Federal  - FCont"));
        EXPECT_EQ(tela->edAno->text(), QStringLiteral("2023"));   // last year
        d.fill(QStringLiteral("edCODPLAPADRAO"), QStringLiteral("7"));
        d.fill(QStringLiteral("edAno"), QString::number(ano));
        d.answer(mrYes);
        d.click(QStringLiteral("spOK"));
        EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Deseja realizar a preparação das contas para o FCont?")});
        auto *grade = qobject_cast<TfrConfiguraPreparacaoContasFCont *>(tela->Grade());
        ASSERT_NE(grade, nullptr);
        // Here the grid belongs to the process screen itself, whereas the Sped grid belongs to the
        // chart edit.
        EXPECT_EQ(grade->parent(), tela);
        EXPECT_EQ(grade->FAno, ano);
        EXPECT_EQ(grade->FCodPlaPadraoSped, QStringLiteral("1"));
        // The FCont title carries the base year; the Sped grid's title does not.
        EXPECT_EQ(grade->windowTitle(),
                  QStringLiteral("Preparação de exportação para Receita Federal  -  FCont - Ano base %1").arg(ano));
        // A column the grid does not have gives -1. The Sped grid does have this validity column,
        // and its colour is checked in the next test.
        EXPECT_EQ(grade->grGrid->GetColunaPorNome(QStringLiteral("BDDTFIMVALIDADE")), -1);
        delete grade;
    }
}

TEST_P(PreparacaoTelasTest, InExportModeASavedRowLeavesTheGridInNormalModeItStays)
{
    ScreenDriver d;
    {
        // The ECD export's call: [0] the chart, [1] given, [2] the year.
        TListaObj p;
        // The value in the middle slot is what turns export mode on. The later calls leave that
        // slot nil and get normal mode.
        p.AddInteger(kPlano).AddInteger(1).AddInteger(2012);
        auto *g = d.open<TfrConfiguraPreparacaoContasSped>(QStringLiteral("TfrConfiguraPreparacaoContasSped"), p);
        EXPECT_TRUE(g->FExportacao);
        // Five of the nine accounts are listed: title accounts are left out, and so are accounts
        // that already have a referential account.
        EXPECT_EQ(linhasGrade(g, QStringLiteral("BDNOMCTA_SPED")),
                  (QStringList{"1.1.01||", "1.1.02||", "1.1.03||", "1.10||", "2.1.01||"}));
        vaiPara(g, QStringLiteral("1.1.02"));
        escolhe(d, g, QStringLiteral("BDNOMCTA_SPED"), QStringLiteral("1.01.01.02.00 - Bancos conta movimento"));
        // Saving the referential account takes 1.1.02 off the list at once, without reopening the
        // screen, and leaves four rows.
        EXPECT_EQ(linhasGrade(g, QStringLiteral("BDNOMCTA_SPED")),
                  (QStringList{"1.1.01||", "1.1.03||", "1.10||", "2.1.01||"}));
        // A group alone does not prepare the account: the row stays.
        vaiPara(g, QStringLiteral("2.1.01"));
        escolhe(d, g, QStringLiteral("BDNOME"), QStringLiteral("02 - Contas de passivo"));
        EXPECT_EQ(linhasGrade(g, QStringLiteral("BDNOMCTA_SPED")).last(), QStringLiteral("2.1.01|02 - Contas de passivo|"));
        // The export grid is closed before the same screen class is opened again in normal mode
        // with the same driver.
        d.closeScreen();
    }
    {
        // This widget owns the two edits passed by reference below and deletes them at the end of
        // the block.
        QWidget dono;
        auto *edPlano = new TEdit_Codigo_Search_QZM(&dono);
        edPlano->SetValorInteger(kPlano);
        auto *edAno = new TEdit_Date_Padrao_QZM(tdAno, &dono);
        edAno->setText(QStringLiteral("2012"));
        TListaObj p;
        // The chart and the year can come as edits, as here, or as plain integers, as in the
        // export call.
        p.AddRef(edPlano).AddNil().AddRef(edAno);
        auto *g = d.open<TfrConfiguraPreparacaoContasSped>(QStringLiteral("TfrConfiguraPreparacaoContasSped"), p);
        EXPECT_FALSE(g->FExportacao);
        EXPECT_EQ(g->GetDAOFactory()->RecordCount(), 9);
        vaiPara(g, QStringLiteral("1.1.01"));
        escolhe(d, g, QStringLiteral("BDNOMCTA_SPED"), QStringLiteral("1.01.01.01.00 - Caixa"));
        // The count stays at nine: in normal mode a saved referential account does not filter the
        // row out.
        EXPECT_EQ(g->GetDAOFactory()->RecordCount(), 9);
        // The cursor stays on the saved row, which shows its new value.
        EXPECT_EQ(g->GetDAOFactory()->FN("BDCTALON").AsString(), QStringLiteral("1.1.01"));
        EXPECT_EQ(g->GetDAOFactory()->FN("BDNOMCTA_SPED").AsString(), QStringLiteral("1.01.01.01.00 - Caixa"));
        // A title account's group goes to the accounts below it; the lookup
        // opens on the row's current group.
        vaiPara(g, QStringLiteral("2"));
        escolhe(d, g, QStringLiteral("BDNOME"), QStringLiteral("02 - Contas de passivo"));
        vaiPara(g, QStringLiteral("2.1.01"));
        g->grGrid->SetSelectedIndex(g->grGrid->GetColunaPorNome(QStringLiteral("BDNOME")));
        // The editor is opened directly here, since the test needs to read its initial text and
        // not to choose an item.
        ASSERT_TRUE(g->FieldsContainer1->Editar(QStringLiteral("BDNOME")));
        EXPECT_EQ(g->FieldsContainer1->Editor()->currentText(), QStringLiteral("02 - Contas de passivo"));
        // The edit is cancelled, so this look at the lookup leaves the stored rows as they are.
        g->FieldsContainer1->Cancelar();
        // Display: indented names, the kind letters, blue analytic rows.
        const int nome = g->grGrid->GetColunaPorNome(QStringLiteral("BDNOMCTA"));
        const int tipo = g->grGrid->GetColunaPorNome(QStringLiteral("BDTIPCTA"));
        // Cell rows count from zero, so the nine accounts are rows 0 to 8 and Caixa, the third, is
        // row 2. Its two leading spaces are the indentation.
        EXPECT_EQ(g->grGrid->TextoCelula(2, nome), QStringLiteral("  Caixa"));
        EXPECT_EQ(g->grGrid->TextoCelula(0, tipo), QStringLiteral(" T"));
        EXPECT_EQ(g->grGrid->TextoCelula(8, tipo), QStringLiteral(" C"));
        // An analytic row such as Caixa shows no kind letter.
        EXPECT_EQ(g->grGrid->TextoCelula(2, tipo), QString());
        // When a canvas is passed, TextoCelula also sets the cell's colours on it, so they can be
        // checked without painting.
        TCanvasGrid canvas;
        g->grGrid->TextoCelula(3, g->grGrid->GetColunaPorNome(QStringLiteral("BDDTFIMVALIDADE")), &canvas);
        EXPECT_EQ(canvas.BrushColor, QColor(Qt::red));   // Bancos: inactive since 2020
        g->grGrid->TextoCelula(2, nome, &canvas);
        EXPECT_EQ(canvas.FontColor, QColor(Qt::blue));
    }
    // Both modes wrote to the same year. Account 4 was saved in export mode and account 3 in
    // normal mode, each without a group; accounts 6 and 7 have group 2 and no referential account.
    EXPECT_EQ(linhas(QStringLiteral("PLANOS_TPLA_SPED"), 2012),
              (QStringList{"3:2/104/-", "4:2/105/-", "6:2/-/2", "7:2/-/2"}));
}

TEST_P(PreparacaoTelasTest, DeletingAYearAsksAndTellsTheOutcome)
{
    struct Caso {
        const char *classe, *pergunta, *mensagem, *tabela;
    };
    // The texts are compared exactly, including the leading space in the FCont success message.
    const Caso casos[] = {
        {"TfrConfiguraPreparacaoContasSped", "Confirma a exclusão da preparação do Sped?", "Exclusão realizada com sucesso!",
         "PLANOS_TPLA_SPED"},
        {"TfrConfiguraPreparacaoContasFCont", "Confirma a exclusão da preparação do FCont?", " Exclusão realizada com sucesso!",
         "PLANOS_TPLA_FCONT"},
    };
    // Each table gets one row for 2012, the year deleted, and one for 2013, which must survive.
    linhaSped(2012, 3, 2, 104, 1);
    linhaSped(2013, 3, 2, 104, 1);
    linhaFCont(2012, 3, 3, 1);
    linhaFCont(2013, 3, 3, 1);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.classe);
        const QString tabela = QString::fromLatin1(c.tabela);
        ScreenDriver d;
        TListaObj p;
        p.AddInteger(kPlano).AddNil().AddInteger(2012);
        d.open(QString::fromLatin1(c.classe), p);
        d.answer(mrNo);
        // On this grid spCancelar is the button that deletes the year, as the question it raises
        // shows.
        d.click(QStringLiteral("spCancelar"));
        EXPECT_EQ(d.takeMessages(), QStringList{QString::fromUtf8(c.pergunta)});
        EXPECT_EQ(linhas(tabela, 2012).size(), 1);
        // The password prompt cancelled: nothing deleted.
        d.answer(mrYes);
        // After the Yes the deletion still depends on the password, so this second answer is
        // queued before the click too.
        d.dialogs().cancelCredentials();
        d.click(QStringLiteral("spCancelar"));
        // The messages of the cancelled attempt are discarded, so the last check compares those of
        // the successful one alone.
        d.takeMessages();
        EXPECT_EQ(linhas(tabela, 2012).size(), 1);
        d.answer(mrYes);
        // The prompt gets the name and password of the user created in SetUp.
        d.dialogs().answerCredentials(QStringLiteral("Bia"), kSenha);
        d.click(QStringLiteral("spCancelar"));
        EXPECT_EQ(d.takeMessages(), (QStringList{QString::fromUtf8(c.pergunta), QString::fromUtf8(c.mensagem)}));
        EXPECT_TRUE(linhas(tabela, 2012).isEmpty());
        EXPECT_EQ(linhas(tabela, 2013).size(), 1);
    }
}

TEST_P(PreparacaoTelasTest, TheCopyRefusesTheSameYearThenCopiesAndTheGridClosesWhenReactivated)
{
    // Both rows of 2011 use referential chart 1: account 3 points to 4 and account 5 to 8, each
    // with group 1.
    linhaSped(2011, 3, 1, 4, 1);
    linhaSped(2011, 5, 1, 8, 1);
    ScreenDriver d;
    TListaObj p;
    p.AddInteger(kPlano).AddNil().AddInteger(2011);
    auto *grade = d.open<TfrConfiguraPreparacaoContasSped>(QStringLiteral("TfrConfiguraPreparacaoContasSped"), p);
    // A QPointer becomes null when the grid is destroyed, so the end of the test can ask about it
    // without touching a dangling pointer.
    QPointer<TfrConfiguraPreparacaoContasSped> vigia(grade);
    d.click(QStringLiteral("spImportaPreparacao"));
    auto *copia = qobject_cast<TfrCopiaPreparacaoContasSped *>(d.switchTo(QStringLiteral("frCopiaPreparacaoContasSped")));
    ASSERT_NE(copia, nullptr);
    EXPECT_EQ(copia->windowTitle(), QStringLiteral("Importa preparação para outro ano base do Sped"));
    EXPECT_EQ(copia->edCODPLAPADRAO->ValorInteger(), kPlano);
    EXPECT_EQ(copia->edAnoBaseAtual->text(), QStringLiteral("2011"));
    // The source chart and year come from the grid and cannot be changed here; the new year is
    // what the user enters.
    EXPECT_FALSE(copia->edCODPLAPADRAO->isEnabled());
    EXPECT_FALSE(copia->edAnoBaseAtual->isEnabled());
    EXPECT_EQ(d.focusedName(), QStringLiteral("edNovoAnoBase"));

    // fill also leaves the field, and leaving it is what runs the check on the year.
    d.fill(QStringLiteral("edNovoAnoBase"), QStringLiteral("2011"));
    EXPECT_EQ(d.takeMessages(),
              QStringList{QStringLiteral("Ano atual e novo ano base não podem ser iguais. Informe um novo ano base!")});
    EXPECT_EQ(d.focusedName(), QStringLiteral("edNovoAnoBase"));

    // No keeps the screen on the new year; Yes copies (moving to chart 2).
    d.answer(mrNo);
    d.fill(QStringLiteral("edNovoAnoBase"), QStringLiteral("2012"));
    // A valid new year asks for confirmation as soon as the field is left, before the OK button is
    // used.
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Confirma a importação da preparação do Sped agora?")});
    EXPECT_EQ(d.focusedName(), QStringLiteral("edNovoAnoBase"));
    EXPECT_TRUE(linhas(QStringLiteral("PLANOS_TPLA_SPED"), 2012).isEmpty());
    d.answer(mrYes);
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(d.takeMessages(),
              (QStringList{QStringLiteral("Confirma a importação da preparação do Sped agora?"),
                           QStringLiteral("Em 2012 o plano de contas referencial mudou. Deverá ser revista a parametrização das contas."),
                           QStringLiteral("Importação realizada com sucesso!")}));
    // The change of chart is visible here: account 3's referential account 4 becomes 104 in chart
    // 2, while account 5's account 8 comes over empty. Both keep group 1.
    EXPECT_EQ(linhas(QStringLiteral("PLANOS_TPLA_SPED"), 2012), (QStringList{"3:2/104/1", "5:2/-/1"}));
    ASSERT_FALSE(vigia.isNull());
    // A successful copy leaves the new year on the grid that opened it. This has to happen before
    // the grid is activated again below.
    EXPECT_EQ(vigia->wNovoAnoBase, 2012);

    // Back on the grid: it closes.
    QEvent ativa(QEvent::WindowActivate);
    QApplication::sendEvent(vigia.data(), &ativa);
    ScreenDriver::processEvents();
    // The grid may be destroyed or just hidden when it closes, and either counts.
    EXPECT_TRUE(vigia.isNull() || !vigia->isVisible());
}

TEST_P(PreparacaoTelasTest, ACancelledCopyChangesNothingAndReportsNoSuccess)
{
    linhaSped(2012, 3, 2, 104, 1);
    linhaSped(2012, 4, 2, 105, 1);
    // The target year already holds a different account, so any replaced or added row would show
    // in the final check.
    linhaSped(2013, 7, 2, 111, 2);
    ScreenDriver d;
    TListaObj p;
    p.AddInteger(kPlano).AddNil().AddInteger(2012);
    auto *grade = d.open<TfrConfiguraPreparacaoContasSped>(QStringLiteral("TfrConfiguraPreparacaoContasSped"), p);
    d.click(QStringLiteral("spImportaPreparacao"));
    auto *copia = qobject_cast<TfrCopiaPreparacaoContasSped *>(d.switchTo(QStringLiteral("frCopiaPreparacaoContasSped")));
    ASSERT_NE(copia, nullptr);
    // type puts the text in without leaving the field. The question is then asked once, by the OK
    // click, after the cancellation has been scheduled.
    d.type(QStringLiteral("edNovoAnoBase"), QStringLiteral("2013"));
    // The user presses Cancel in the progress window as soon as it shows.
    QTimer::singleShot(0, [] {
        // The click does not return until the copy has ended, so the cancellation has to run from
        // the event loop during it. If no progress window exists yet, nothing is cancelled.
        if (TfrStatusProcesso *s = TfrStatusProcesso::ultimo())
            s->requestCancel();
    });
    d.answer(mrYes);
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(d.takeMessages(),
              (QStringList{QStringLiteral("Confirma a importação da preparação do Sped agora?"),
                           QStringLiteral("Importação cancelada. A preparação do ano base 2013 não foi alterada.")}));
    EXPECT_EQ(linhas(QStringLiteral("PLANOS_TPLA_SPED"), 2013), QStringList{"7:2/111/2"});
    // A cancelled copy leaves this at 0, where a successful one stores the new year.
    EXPECT_EQ(grade->wNovoAnoBase, 0);
    EXPECT_TRUE(copia->isVisible());
    // The driver last switched to the copy screen, so this is that screen's button and not the
    // grid's delete button.
    d.click(QStringLiteral("spCancelar"));
}

TEST_P(PreparacaoTelasTest, TheFContCopyRunsTheProcedure)
{
    linhaFCont(2022, 3, 3, 1);
    // Zero stands for no referential account and no group, and the copied row shows dashes for
    // both.
    linhaFCont(2022, 5, 0, 0);
    ScreenDriver d;
    TListaObj p;
    p.AddInteger(kPlano).AddNil().AddInteger(2022);
    auto *grade = d.open<TfrConfiguraPreparacaoContasFCont>(QStringLiteral("TfrConfiguraPreparacaoContasFCont"), p);
    d.click(QStringLiteral("spImportaFormulas"));
    ASSERT_NE(d.switchTo(QStringLiteral("frCopiaPreparacaoContasFCont")), nullptr);
    d.answer(mrYes);
    // Leaving the field asks the question, and the queued Yes starts the copy without a click on
    // OK.
    d.fill(QStringLiteral("edNovoAnoBase"), QStringLiteral("2023"));
    EXPECT_EQ(d.takeMessages(), (QStringList{QStringLiteral("Confirma a importação da preparação do FCont agora?"),
                                             QStringLiteral(" Importação realizada com sucesso!")}));
    // The rows arrive unchanged and still on referential chart 1, so no message about a changed
    // chart is expected.
    EXPECT_EQ(linhas(QStringLiteral("PLANOS_TPLA_FCONT"), 2023), (QStringList{"3:1/3/1", "5:1/-/-"}));
    EXPECT_EQ(grade->wNovoAnoBase, 2023);
}

// TEST_P only defines the tests; this line instantiates them for the database backends.
ZORV_ON_EACH_BACKEND(PreparacaoTelasTest);

} // namespace
} // namespace zorv::test
