// The profit-distribution screen driven as a user drives it: what the field
// events load and enable, a cell edit the rules refuse, the partner's entry
// dialog opened on the current row, the screens that come later, and the
// confirm path on a small company (Sim posts, Não records only, Cancelar
// does nothing). The computation and the run are the core's and are tested
// there; here they are only seen through the screen.

#include "tests/period_end/DistribuicaoTelaFixture.h"

#include "period_end/uLancamentoDistribuicaoLucros.h"
#include "period_end/uProcessoDistribuicaoLucros.h"
#include "platform/accounting/TSociosMGR.h"
#include "platform/rtl/Currency.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"
#include "platform/ui/TEdit_String_Complemento_ZorvantA.h"
#include "tests/support/ConferenciaSaldos.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>

namespace zorv::test {
namespace {

// Both texts are compared whole with what the driver collected, so they must match the screen's
// wording character for character, including the space that ends the second one.
const QString kSemSocios = QStringLiteral(
    "A empresa não possui sócios com cotas cadastrados, portando não é possível gerar os recibos.");
const QString kSemCotas =
    QStringLiteral("Não foram encontradas cotas cadastradas para a data final informada no relatório. ");

// Each test opens the screen by class name, so the fixture first registers the two screen units
// the tests need and afterwards undoes just what it registered itself.
class DistribuicaoTela : public DistribuicaoTelaBase {
protected:
    void SetUp() override
    {
        // The base goes first because the insert at the end of this method already uses its
        // connection.
        DistribuicaoTelaBase::SetUp();
        // March 2026: no 2025 minutes question, the 2026 withholding rules.
        TEdit_Date_Padrao_QZM::SetHoje(QDate(2026, 3, 15));
        // Ties a screen's class name to the functions that register and unregister its unit, so
        // one loop serves both screens.
        for (const auto &[nome, ini, fim] :
             {std::tuple{"TfrProcessoDistribuicaoLucros", &uProcessoDistribuicaoLucros_Initialization,
                         &uProcessoDistribuicaoLucros_Finalization},
              std::tuple{"TfrLancamentoDistribuicaoLucros", &uLancamentoDistribuicaoLucros_Initialization,
                         &uLancamentoDistribuicaoLucros_Finalization}}) {
            if (!ClassRegistry::instance().isRegistered(QString::fromLatin1(nome))) {
                ini();
                // Kept only when this fixture did the registering. A class that was already there
                // stays registered after the test.
                m_finalizar.push_back(fim);
            }
        }
        // A company with no partners.
        Sql::exec(conn(), QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDCODPLAPADRAO, BDCODHIST, "
                                         "BDCODCID) VALUES (2, 'Empresa Dois', 10, 1, 100)"));
    }

    void TearDown() override
    {
        // GoogleTest builds a new fixture object for each test, so the list starts empty and needs
        // no clearing here.
        for (auto fim : m_finalizar)
            fim();
        DistribuicaoTelaBase::TearDown();
    }

    TfrProcessoDistribuicaoLucros *abre(ScreenDriver &d)
    {
        return d.open<TfrProcessoDistribuicaoLucros>(QStringLiteral("TfrProcessoDistribuicaoLucros"));
    }

    // Company 1 with its partners and the final date passed: shares 60/40.
    TfrProcessoDistribuicaoLucros *abreComSocios(ScreenDriver &d)
    {
        // Typing the company lists the partners without shares. The shares come when the final
        // date is left, which is why the field is focused and tabbed out of even though its
        // default date is kept.
        auto *t = abre(d);
        d.fill(QStringLiteral("edCODEMP"), QStringLiteral("1"));
        d.focus(QStringLiteral("edDataFim"));
        d.tab();
        return t;
    }

    // Reads one money column of the grid's dataset as partner code and value pairs. The pairs keep
    // the dataset's order, so the expected lists check row order as well as values.
    static QList<std::pair<int, Currency>> linhas(TfrProcessoDistribuicaoLucros *t, const char *campo)
    {
        QList<std::pair<int, Currency>> r;
        ClientDataSet *ds = t->DataSetGrid();
        // The walk moves the cursor of the screen's own dataset. Cell edits and the entry dialog
        // work on the current row, so without putting it back a mere check would change what the
        // next step acts on.
        const int atual = ds->GetRecNo();
        for (ds->First(); !ds->EOF(); ds->Next())
            r << std::make_pair(int(ds->FN("BDCODSOC").AsInteger()), ds->FN(campo).AsCurrency());
        ds->SetRecNo(atual);
        return r;
    }

    // For queries that give one number, here the row counts that show what a run wrote.
    int conta(const QString &sql) { return Sql::scalar(conn(), sql).toInt(); }

    std::vector<void (*)()> m_finalizar;
};

TEST_P(DistribuicaoTela, OpensWithItsDefaultsColumnsAndTotals)
{
    ScreenDriver d;
    auto *t = abre(d);
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Processo de distribuição de lucros"));
    // The defaults are the first and last day of the month of the fixed today, so 15/03/2026 gives
    // 01/03 to 31/03.
    EXPECT_EQ(t->edDataIni->GetData(), QDate(2026, 3, 1));
    EXPECT_EQ(t->edDataFim->GetData(), QDate(2026, 3, 31));
    EXPECT_TRUE(t->dtCOMPENVIO->IsBlank());
    EXPECT_EQ(t->rgContabilizacao->Items(), (QStringList{QStringLiteral("Fiscal"), QStringLiteral("Societária")}));
    EXPECT_EQ(t->cbSaldo->count(), 4);
    EXPECT_EQ(t->cbSaldo->itemText(3), QStringLiteral("Valor informado"));
    EXPECT_EQ(t->GetIndice(), -1);
    EXPECT_FALSE(t->FImportacaoOK);
    EXPECT_EQ(t->spEditar->toolTip(), QStringLiteral("Editar dados de lançamentos (F2)"));
    EXPECT_FALSE(t->spEditar->isEnabled());
    EXPECT_EQ(t->spFiliais->toolTip(), QStringLiteral("Seleção de filiais..."));
    EXPECT_EQ(t->miGerador->text(), QStringLiteral("Gerador"));
    EXPECT_EQ(t->miImportacao->text(), QStringLiteral("Importação de distribuição de lucros"));
    QStringList titulos;
    // Collecting the captions first lets a single comparison cover their number, order and
    // wording.
    for (int i = 0; i < t->grGrid->ColunaCount(); ++i)
        titulos << t->grGrid->Coluna(i).Caption;
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("Código"), QStringLiteral("Sócio"), QStringLiteral("% Rateio"),
                                    QStringLiteral("Valor da divisão"), QStringLiteral("IRRF"),
                                    QStringLiteral("Convênios"), QStringLiteral("Lançamento plano de saúde"),
                                    QStringLiteral("Compensação do IRRF anterior"), QStringLiteral("Valor líquido")}));
    // The label's object name goes into the failure text, since the seven checks share one line of
    // code.
    for (QLabel *l : {t->lbTotalRateio, t->lbTotalValorDivisao, t->lbTotalConvenio, t->lbTotalLancSaude,
                      t->lbTotalValorLiquido, t->lbTotalIRRF, t->lbTotalIRRFAnt})
        EXPECT_EQ(l->text(), QStringLiteral("0,00")) << l->objectName().toStdString();
    // Nothing to distribute from without a company.
    EXPECT_FALSE(t->edValor->isEnabled());
    EXPECT_FALSE(t->cbSaldo->isEnabled());
    EXPECT_FALSE(t->ckIgnoraZeramento->isEnabled());
}

TEST_P(DistribuicaoTela, CompanyExitLoadsThePartnersOrWarnsThereAreNone)
{
    ScreenDriver d;
    auto *t = abre(d);
    d.fill(QStringLiteral("edCODEMP"), QStringLiteral("1"));
    EXPECT_TRUE(d.takeMessages().isEmpty());
    // The first list has no shares yet.
    EXPECT_EQ(linhas(t, "BDPERSOC"),
              (QList<std::pair<int, Currency>>{{7, Currency()}, {8, Currency()}}));
    // The partner codes of the loaded rows, joined with commas in row order.
    EXPECT_EQ(t->FSocios, QStringLiteral("7,8"));
    // Still false because the final date has not been left yet, which goes with the zero shares
    // above.
    EXPECT_FALSE(t->FPassouDataFinal);
    EXPECT_TRUE(t->edValor->isEnabled());   // a company and no account

    // Changing to a company without partners must also empty the grid. Company 1's two rows would
    // otherwise stay under company 2, so the row count is checked besides the warning and the
    // focus.
    d.fill(QStringLiteral("edCODEMP"), QStringLiteral("2"));
    EXPECT_EQ(d.takeMessages(), QStringList{kSemSocios});
    EXPECT_EQ(d.focusedName(), QStringLiteral("edCODEMP"));
    EXPECT_EQ(t->DataSetGrid()->RecordCount(), 0);
}

TEST_P(DistribuicaoTela, FinalDateLoadsTheQuotasOrSaysThereAreNone)
{
    ScreenDriver d;
    auto *t = abreComSocios(d);
    EXPECT_TRUE(d.takeMessages().isEmpty());
    EXPECT_TRUE(t->FPassouDataFinal);
    // The same two rows as after the company exit, now with shares. 60 and 40 add up to the 100,00
    // in the total label.
    EXPECT_EQ(linhas(t, "BDPERSOC"), (QList<std::pair<int, Currency>>{{7, Currency(60)}, {8, Currency(40)}}));
    EXPECT_EQ(t->lbTotalRateio->text(), QStringLiteral("100,00"));

    // Company 3's only partner left on 10/03/2026: listed from 01/03, gone
    // once the period starts after that.
    Connection &c = conn();
    // Added after the screen is open, which works because the partners are read when the company
    // field is left.
    Sql::exec(c, QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDCODPLAPADRAO, BDCODHIST, BDCODCID) "
                                "VALUES (3, 'Empresa Tres', 10, 1, 100)"));
    Sql::exec(c, QStringLiteral("INSERT INTO EMPRESAS_TSOC (BDCODEMP, BDCODSOC, BDCODCTA, BDDATASAISOC) "
                                "VALUES (3, 9, 31, ?)"),
              {QDate(2026, 3, 10)});
    Sql::exec(c, QStringLiteral("INSERT INTO EMPRESAS_TSOC_REF (BDCODEMP, BDCODSOC, BDREFSOC, BDNOMSOC) "
                                "VALUES (3, 9, 202401, 'Ana Dias')"));
    Sql::exec(c, QStringLiteral("INSERT INTO EMPRESAS_TSOCCOTAS (BDCODEMP, BDCODSOC, BDREFCOTA, BDPERCCOTA) "
                                "VALUES (3, 9, 202501, 1000000)"));
    d.fill(QStringLiteral("edCODEMP"), QStringLiteral("3"));
    EXPECT_TRUE(d.takeMessages().isEmpty());
    EXPECT_EQ(t->DataSetGrid()->RecordCount(), 1);
    // The date is typed as day, month and year without separators. The period now starts on the
    // leaving date itself, 10/03/2026, and that already drops the partner: the count goes from 1
    // to 0.
    d.fill(QStringLiteral("edDataIni"), QStringLiteral("10032026"));
    EXPECT_EQ(t->DataSetGrid()->RecordCount(), 0);
    d.focus(QStringLiteral("edDataFim"));
    d.tab();
    // The list holds just one text, so emptying the grid on the start date's exit gave no message;
    // the warning waits for the final date, which then keeps the focus.
    EXPECT_EQ(d.takeMessages(), QStringList{kSemCotas});
    EXPECT_EQ(d.focusedName(), QStringLiteral("edDataFim"));
}

TEST_P(DistribuicaoTela, TheValueIsTypedOnlyWithoutAnAccountOrWhenInformed)
{
    ScreenDriver d;
    auto *t = abreComSocios(d);
    d.fill(QStringLiteral("edValor"), QStringLiteral("1000,00"));
    // 1.000,00 split by the shares: 60% is 600 for partner 7 and 40% is 400 for partner 8. Nothing
    // is deducted yet, so the net total below equals the division total.
    EXPECT_EQ(linhas(t, "BDMOVIMENTO"), (QList<std::pair<int, Currency>>{{7, Currency(600)}, {8, Currency(400)}}));
    EXPECT_EQ(t->lbTotalValorDivisao->text(), QStringLiteral("1.000,00"));
    EXPECT_EQ(t->lbTotalValorLiquido->text(), QStringLiteral("1.000,00"));

    // Going back out of the account reads no balance; leaving it forwards does.
    d.type(QStringLiteral("edCODCTA"), QStringLiteral("21"));
    // Leaves the field backwards. The typed 1.000,00 surviving is the proof that no balance
    // replaced it.
    d.shiftTab();
    EXPECT_EQ(t->edValor->GetValor(), Currency(1000));
    // This time the field is left forwards, so the value comes from the account: typing it is
    // closed, and the balance choice and its check box open.
    d.fill(QStringLiteral("edCODCTA"), QStringLiteral("21"));
    EXPECT_FALSE(t->edValor->isEnabled());
    EXPECT_TRUE(t->cbSaldo->isEnabled());
    EXPECT_TRUE(t->ckIgnoraZeramento->isEnabled());
    // The informed value is the choice that lets the user type even with an account. Going back to
    // the movement closes the field again and replaces the 1.000,00.
    t->cbSaldo->SetItemIndex(tsdValorInformado);
    EXPECT_TRUE(t->edValor->isEnabled());
    t->cbSaldo->SetItemIndex(tsdMovimento);
    EXPECT_FALSE(t->edValor->isEnabled());
    // No entries on the account: the movement is 0 and so is every row.
    EXPECT_EQ(t->edValor->GetValor(), Currency());
    EXPECT_EQ(t->lbTotalValorDivisao->text(), QStringLiteral("0,00"));
}

TEST_P(DistribuicaoTela, ACellTheRulesRefuseWarnsAndKeepsTheRow)
{
    ScreenDriver d;
    auto *t = abreComSocios(d);
    d.fill(QStringLiteral("edValor"), QStringLiteral("1000,00"));
    // AlteraCelula works on the current row, so the cursor is put on partner 7, the one with 60%.
    t->DataSetGrid()->First();
    EXPECT_FALSE(t->AlteraCelula(QStringLiteral("BDPERSOC"), QVariant::fromValue(Currency(150))));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Valor inválido!")});
    EXPECT_EQ(t->DataSetGrid()->FN("BDPERSOC").AsCurrency(), Currency(60));
    // A division value edited gives the share back.
    ASSERT_TRUE(t->AlteraCelula(QStringLiteral("BDMOVIMENTO"), QVariant::fromValue(Currency(250))));
    // 250 of the 1.000,00 to distribute is 25%. Partner 8 is not rebalanced and keeps 400, so the
    // total becomes 250 + 400 = 650,00.
    EXPECT_EQ(t->DataSetGrid()->FN("BDPERSOC").AsCurrency(), Currency(25));
    EXPECT_EQ(t->lbTotalValorDivisao->text(), QStringLiteral("650,00"));
    // Out of the quarter's validity, the competence is refused.
    t->edDataRecibo->SetData(QDate(2026, 3, 31));
    // Typed as month and year, February 2026, against a receipt dated 31/03/2026. The refusal also
    // keeps the focus in the field.
    d.fill(QStringLiteral("dtCOMPENVIO"), QStringLiteral("022026"));
    EXPECT_EQ(d.takeMessages(),
              QStringList{QStringLiteral("Data competência fora do período de validade!\rCompetência máxima da "
                                         "entrega, é válido até o mês seguinte ao final do trimestre.")});
    EXPECT_EQ(d.focusedName(), QStringLiteral("dtCOMPENVIO"));
    d.screenshot(QStringLiteral("processo_distribuicao_lucros"));
}

TEST_P(DistribuicaoTela, HealthPlanEntryThroughTheCodeEditor)
{
    // Entry 5 of partner 7: two dependants, 80,00 in all.
    Connection &c = conn();
    Sql::exec(c, QStringLiteral("INSERT INTO QJF_EMP_TLAN_PLASAUDE (BDCODEMP, BDCHAVE, BDCODSOC, BDDESCRICAO) "
                                "VALUES (1, 5, 7, 'Plano março')"));
    // The amounts are stored as integers with four implied decimals: 300000 is 30,00 and 500000 is
    // 50,00, which gives the 80,00 expected below.
    for (const auto &[seq, valor] : {std::pair{1, 300000}, std::pair{2, 500000}})
        Sql::exec(c, QStringLiteral("INSERT INTO QJF_EMP_TLAN_PLASAUDE_DEP (BDCODEMP, BDCHAVE, BDSEQ, BDVALORPLANO) "
                                    "VALUES (1, 5, ?, ?)"),
                  {seq, valor});
    ScreenDriver d;
    auto *t = abreComSocios(d);
    d.fill(QStringLiteral("edValor"), QStringLiteral("1000,00"));
    ClientDataSet *ds = t->DataSetGrid();
    ds->Last();   // partner 8
    // Two different refusals, in the order of the messages checked below: entry 5 exists but
    // belongs to partner 7, while entry 99 does not exist.
    EXPECT_FALSE(t->AlteraCelula(QStringLiteral("BDLANCPLANSAU"), 5));
    EXPECT_FALSE(t->AlteraCelula(QStringLiteral("BDLANCPLANSAU"), 99));
    EXPECT_EQ(d.takeMessages(), (QStringList{QStringLiteral("Sócio do lançamento difere do sócio selecionado!"),
                                             QStringLiteral("Valor inválido!")}));
    ds->First();   // partner 7
    // The same entry is accepted on its own partner's row. The net value falls from 600 to 600 -
    // 80 = 520.
    ASSERT_TRUE(t->AlteraCelula(QStringLiteral("BDLANCPLANSAU"), 5));
    EXPECT_EQ(t->EditorCelula(), nullptr);
    EXPECT_EQ(ds->FN("BDVAL_TOTAL_LANC").AsCurrency(), Currency(80));
    EXPECT_EQ(ds->FN("BDLIQUIDO").AsCurrency(), Currency(520));
    EXPECT_EQ(t->lbTotalLancSaude->text(), QStringLiteral("80,00"));
    // The arguments are company, entry and partner, and the function gives the same 80,00 the row
    // received.
    EXPECT_EQ(t->fGetValorLancamentosPlanoSaude(1, 5, 7), Currency(80));
    // With a health-plan entry the agreement column cannot be edited.
    EXPECT_FALSE(t->EditaCelula(QStringLiteral("BDCONVENIO")));
    // The zero menu clears the partner's row and the entry.
    t->miZerarTodos->trigger();
    // The command must leave the cursor on partner 7's row, where it was triggered.
    EXPECT_EQ(ds->GetRecNo(), 1);
    // Either an empty field or a zero counts as no entry.
    EXPECT_TRUE(ds->FN("BDLANCPLANSAU").IsNull() || ds->FN("BDLANCPLANSAU").AsInteger() == 0);
    // This total also includes partner 8's 400, so it reaches 0,00 only if that row's value is
    // cleared too.
    EXPECT_EQ(t->lbTotalValorDivisao->text(), QStringLiteral("0,00"));
}

TEST_P(DistribuicaoTela, EditButtonOpensTheEntryDialogOnTheCurrentRow)
{
    ScreenDriver d;
    auto *t = abreComSocios(d);
    d.fill(QStringLiteral("edCODCTA"), QStringLiteral("21"));
    // The button follows the focus: with the account filled in it is still disabled, and it opens
    // once the grid has the focus. Pending events are processed so that the focus change reaches
    // the screen before the check.
    EXPECT_FALSE(t->spEditar->isEnabled());
    t->grGrid->setFocus();
    ScreenDriver::processEvents();
    EXPECT_TRUE(t->spEditar->isEnabled());
    // Moves to partner 8 so that the dialog is seen to take the current row and not simply the
    // first one.
    t->DataSetGrid()->Last();
    d.click(QStringLiteral("spEditar"));
    // The driver has to be switched to the dialog before its fields and buttons can be used by
    // name. The cast gives null for a missing or different window, and the assertion stops the
    // test before it is dereferenced.
    auto *dlg = qobject_cast<TfrLancamentoDistribuicaoLucros *>(d.switchTo(QStringLiteral("frLancamentoDistribuicaoLucros")));
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->edCODSOC->ValorInteger(), 8);
    // The debit account is the one typed on the screen, and the complement carries the name of the
    // row's partner.
    EXPECT_EQ(dlg->edDebito->ValorInteger(), 21);
    EXPECT_EQ(dlg->edCOMPL->text(), QStringLiteral("Recibo de distribuição de lucros para João Lima"));
    // The screen is disabled for as long as the dialog is open, and cancelling has to enable it
    // again.
    EXPECT_FALSE(t->isEnabled());
    d.click(QStringLiteral("spCancelar"));
    EXPECT_TRUE(t->isEnabled());

    // F2 in the grid does the same; in another field it does nothing.
    d.switchTo(QStringLiteral("frProcessoDistribuicaoLucros"));
    d.focus(QStringLiteral("edDataRecibo"));
    d.key(Qt::Key_F2);
    EXPECT_FALSE(d.has(QStringLiteral("frLancamentoDistribuicaoLucros")));
    t->grGrid->setFocus();
    ScreenDriver::processEvents();
    // Partner 7 this time, so a dialog still showing partner 8 from the first opening would fail
    // the check.
    t->DataSetGrid()->First();
    d.key(Qt::Key_F2);
    auto *dlg2 = qobject_cast<TfrLancamentoDistribuicaoLucros *>(d.switchTo(QStringLiteral("frLancamentoDistribuicaoLucros")));
    ASSERT_NE(dlg2, nullptr);
    EXPECT_EQ(dlg2->edCODSOC->ValorInteger(), 7);
}

TEST_P(DistribuicaoTela, ScreensThatComeLaterAnswerWithTheLaunchersMessage)
{
    ScreenDriver d;
    auto *t = abre(d);
    // Builds the launcher's message for a class name. The fixture registers just the process
    // screen and the entry dialog, not the four screens asked for here.
    const auto aviso = [](const char *classe) {
        return QStringLiteral("A tela %1 não está disponível: o módulo que a registra não está carregado.")
            .arg(QString::fromLatin1(classe));
    };
    d.click(QStringLiteral("spConsulta"));
    d.click(QStringLiteral("spImprimir"));
    t->miGerador->trigger();
    t->miImportacao->trigger();
    // The order of the texts follows the order of the clicks and menu triggers, so a button wired
    // to the wrong screen shows up.
    EXPECT_EQ(d.takeMessages(), (QStringList{aviso("TfrConsultaDistribuicaoLucros"),
                                             aviso("TfrRelReciboDistribuicaoLucros"),
                                             aviso("TfrGeradorPlanilhaDistLucro"),
                                             aviso("TfrImportacaoDistribuicaoLucros")}));
    d.focus(QStringLiteral("edDataIni"));
    // F9 from an ordinary field asks for the same screen as the spConsulta button.
    d.key(Qt::Key_F9);
    EXPECT_EQ(d.takeMessages(), QStringList{aviso("TfrConsultaDistribuicaoLucros")});
}

// The confirm path on company 1: account 21, 1.000,00 informed, receipt
// 31/03/2026, shares 60/40; the answer to "Deseja contabilizar ...".
class DistribuicaoTelaConfirma : public DistribuicaoTela {
protected:
    // The order matters: entering the account closes the value field, and choosing the informed
    // value reopens it for typing. Messages are drained at the end so the tests see just those of
    // the confirm button.
    TfrProcessoDistribuicaoLucros *prepara(ScreenDriver &d)
    {
        auto *t = abreComSocios(d);
        d.fill(QStringLiteral("edCODCTA"), QStringLiteral("21"));
        t->cbSaldo->SetItemIndex(tsdValorInformado);
        d.fill(QStringLiteral("edValor"), QStringLiteral("1000,00"));
        t->edDataRecibo->SetData(QDate(2026, 3, 31));
        d.takeMessages();
        return t;
    }
};

TEST_P(DistribuicaoTelaConfirma, YesPostsTheDistribution)
{
    ScreenDriver d;
    auto *t = prepara(d);
    // Queued before the click because the question is asked while the click is being handled.
    d.answer(mrYes);
    d.click(QStringLiteral("spOK"));
    // The question is itself recorded as a message, ahead of the success text.
    EXPECT_EQ(d.takeMessages(), (QStringList{QStringLiteral("Deseja contabilizar a distribuição de lucros?"),
                                             QStringLiteral("Processo executado com sucesso!")}));
    ASSERT_TRUE(t->Resultado().executou);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_TDIST_LUCRO WHERE BDCODEMP = 1 AND BDCONTABILIZADO = 1")),
              1);
    // Checks that there are entries of type 47 without fixing how many, so the test does not
    // depend on how the run splits them.
    EXPECT_GT(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1 AND BDTIPOLAN = 47")),
              0);
    // Empty after posting, while the run without entries leaves two rows here.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM PAR_ZORV_TDIST_LUCRO")), 0);
    EXPECT_EQ(t->FSocios, QStringLiteral("7,8"));
    ConfereSaldos(conn());
}

TEST_P(DistribuicaoTelaConfirma, NoRecordsWithoutEntries)
{
    ScreenDriver d;
    auto *t = prepara(d);
    d.answer(mrNo);
    d.click(QStringLiteral("spOK"));
    // Answering no is still a run: the distribution is recorded, but marked as not posted.
    EXPECT_TRUE(t->Resultado().executou);
    EXPECT_FALSE(t->FContabilizar);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_TDIST_LUCRO WHERE BDCODEMP = 1 AND BDCONTABILIZADO = 0")),
              1);
    // Two rows, matching the two partners of company 1.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM PAR_ZORV_TDIST_LUCRO WHERE BDCODEMP = 1")), 2);
    // No filter on the entry type, so an entry of another kind would fail the test as well.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1")), 0);
    ConfereSaldos(conn());
}

TEST_P(DistribuicaoTelaConfirma, CancelDoesNothing)
{
    ScreenDriver d;
    auto *t = prepara(d);
    d.answer(mrCancel);
    d.click(QStringLiteral("spOK"));
    // Just the question and no success text. The counts below have no company filter, so they
    // cover the whole tables.
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Deseja contabilizar a distribuição de lucros?")});
    EXPECT_FALSE(t->Resultado().executou);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_TDIST_LUCRO")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN")), 0);
}

TEST_P(DistribuicaoTelaConfirma, WithoutAnAccountTheRunDoesNotStart)
{
    ScreenDriver d;
    auto *t = prepara(d);
    // Empties the account that prepara filled in, leaving the rest of the form ready to run.
    d.fill(QStringLiteral("edCODCTA"), QString());
    d.click(QStringLiteral("spOK"));
    // No answer is queued because the account is checked before the question: the list holds the
    // account message alone.
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Informe a conta para contabilização!")});
    EXPECT_FALSE(t->Resultado().executou);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_TDIST_LUCRO")), 0);
}

// Parameterised tests run only when their suite is instantiated, so the derived fixture needs a
// line of its own. It does not repeat the tests written for DistribuicaoTela.
ZORV_ON_EACH_BACKEND(DistribuicaoTela);
ZORV_ON_EACH_BACKEND(DistribuicaoTelaConfirma);

} // namespace
} // namespace zorv::test
