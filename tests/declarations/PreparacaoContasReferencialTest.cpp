// The referential preparation process: its openers, the year rule, the
// registration and taxation questions with their audit records, and the
// array it hands to the mapping grid.

#include "tests/declarations/ReferencialFixture.h"

#include "declarations/uConfiguraPreparacaoContaReferencialECF.h"
#include "declarations/uPreparacaoContasReferencialECF.h"

#include "platform/db/Sql.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TUtilForms_QZM.h"

#include <QComboBox>

namespace zorv::test {
namespace {

// Runs the referential preparation process from its own screen, from the trial balance and from
// the year-end closing, and follows it to the grid it opens. The process may ask for confirmation,
// then compare the choice with the company's registration, then with its form of taxation; a No
// stops it before the grid. Tests queue one answer per expected question, in that order, and
// compare the complete message list, so an extra or missing question fails. The grid is looked up
// afterwards with grade, which gives null when none was opened.
const QString kConfirmacao = QStringLiteral("Deseja realizar a preparação das contas referenciais para ECF?");

// Builds the registration question for the chosen plan. %1 appears twice and a single arg call
// fills both places. The chart is fixed at 10 on both sides, so this text fits just the cases
// where the plan differs and the chart does not.
QString perguntaCadastro(const QString &escolhido)
{
    return QStringLiteral("Ana, a empresa 1 - Comercial Ltda utiliza o plano de contas: 10 - Plano comercial e o plano de "
                          "contas referencial: PJ GERAL para o ano selecionado. E você selecionou o plano de contas: 10 - "
                          "Plano comercial e o plano de contas referencial: %1\n"
                          "Realizar a preparação para o plano errado irá acarretar em problemas na exportação do Sped ECD "
                          "e ECF. Portanto, o recomendado é acessar o cadastro da empresa selecionada e confirmar se as "
                          "informações de forma de tributação e plano de contas referencial estão corretas.\n\n"
                          "Confirma a preparação com o plano de contas 10 - Plano comercial e o plano de contas referencial "
                          "%1?\n")
        .arg(escolhido);
}

// The three texts go in with one arg call, which replaces them in a single pass, so a percent sign
// inside one of them could not be taken for a later marker.
QString perguntaTributacao(const QString &forma, const QString &exemplo, const QString &escolhido)
{
    return QStringLiteral("A empresa selecionada possui a forma de tributação: %1. Para que não ocorram erros na entrega do "
                          "Sped ECD e ECF,  o indicado é realizar a preparação do plano de contas referencial como por "
                          "exemplo: %2, ou acesse o cadastro da empresa selecionada e confirme se as informações de forma "
                          "de tributação e plano de contas referencial estão corretas.\n\nDeseja continuar como %3?\n")
        .arg(forma, exemplo, escolhido);
}

class PreparacaoReferencialTest : public ReferencialTest {
protected:
    TfrPreparacaoContasReferencialECF *abre(ScreenDriver &d)
    {
        return d.open<TfrPreparacaoContasReferencialECF>(QStringLiteral("TfrPreparacaoContasReferencialECF"));
    }
    // The grid the process opened, adopted by the driver; null when none.
    static TfrConfiguraPreparacaoContaReferencialECF *grade(ScreenDriver &d)
    {
        // qobject_cast accepts null and gives null back, so a form that was not found and a form
        // of another class both end as no grid.
        auto *g = qobject_cast<TfrConfiguraPreparacaoContaReferencialECF *>(
            TUtilForms_QZM::FindChildForm(QStringLiteral("TfrConfiguraPreparacaoContaReferencialECF")));
        if (g)
            d.adopt(g);
        return g;
    }
    int logsDeProcesso()
    {
        // Counts the records with action 4, the ones the process writes for its questions. The
        // tests compare the total itself, so they rely on starting with none.
        return Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_LOG_EVENT WHERE BDACAO = 4")).toInt();
    }
};

TEST_P(PreparacaoReferencialTest, OpensWithTheRegistrationOfThePreviousYearAndTheGridForTheChoice)
{
    ScreenDriver d;
    auto *tela = abre(d);
    EXPECT_EQ(tela->edAno->GetData_Ano(), 2024) << "the previous calendar year";
    // Chart and plan come from the company's registration when the screen opens; the test types
    // nothing before pressing OK.
    EXPECT_EQ(tela->edCODPLAPADRAO->ValorInteger(), 10);
    EXPECT_EQ(tela->cbCodPlaPadraoRef->currentText(), QStringLiteral("PJ em Geral"));
    EXPECT_EQ(tela->FormaTributacao(), 2);
    d.answer(mrYes);
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(d.takeMessages(), QStringList{kConfirmacao}) << "registration and taxation agree: nothing else asked";
    auto *g = grade(d);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->PlanoPadrao(), 10);
    EXPECT_EQ(g->Ano(), 2024);
    EXPECT_EQ(g->PlanoReferencial(), 1);
    // These are the seven slots the grid expects, the same layout that the grid's own tests build
    // by hand.
    EXPECT_EQ(tela->ListaGrade().Count(), 7);
}

TEST_P(PreparacaoReferencialTest, OpenedByTheTrialBalanceItRunsWithoutConfirmationAndPositionsTheGrid)
{
    TfrRelBalancete balancete;
    ScreenDriver d;
    TListaObj p;
    // The opener's list is year, chart, plan and account, in that order, unlike the grid's list,
    // which begins with the chart.
    p.AddInteger(2024).AddInteger(10).AddInteger(2).AddInteger(211);
    // Plan 2 differs from the registration (plan 1): the registration question still comes, then the
    // taxation one (lucro real does not indicate "PJ em Geral - Lucro Presumido").
    d.answer(mrYes);
    // Both answers are queued before the load, because the process runs while the form is being
    // created and its questions appear before the call returns.
    d.answer(mrYes);
    auto *tela = TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrPreparacaoContasReferencialECF"), &balancete, p);
    ASSERT_NE(tela, nullptr);
    d.adopt(tela);
    // The general confirmation is absent from the list: an opener that supplies the parameters
    // skips it, but the comparisons still run.
    EXPECT_EQ(d.takeMessages(),
              (QStringList{perguntaCadastro(QStringLiteral("PJ em Geral - Lucro Presumido")),
                           perguntaTributacao(QStringLiteral("Lucro Real"), QStringLiteral("PJ em Geral"),
                                              QStringLiteral("PJ em Geral - Lucro Presumido"))}));
    EXPECT_EQ(logsDeProcesso(), 2) << "each answer is logged";
    auto *g = grade(d);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->PlanoReferencial(), 2);
    EXPECT_EQ(g->Preparacao()->FN("BDCODTPLA").AsString().toInt(), 211) << "the grid is on the trial balance's account";
}

TEST_P(PreparacaoReferencialTest, OpenedByTheClosingTheAccountTravelsInSlot6AndSlot3StaysTheFilterFlag)
{
    TfrEncExercicio encExercicio;
    ScreenDriver d;
    TListaObj p;
    // The registered chart and plan, and lucro real with "PJ em Geral": no question at all.
    p.AddInteger(2024).AddInteger(10).AddInteger(1).AddInteger(211);
    auto *tela = qobject_cast<TfrPreparacaoContasReferencialECF *>(
        TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrPreparacaoContasReferencialECF"), &encExercicio, p));
    ASSERT_NE(tela, nullptr);
    d.adopt(tela);
    EXPECT_TRUE(d.takeMessages().isEmpty());
    // The account arrives in slot 3 of the opener's list and leaves in slot 6 of the grid's.
    // Copied to the same position, 211 would be read as the filter flag.
    EXPECT_EQ(tela->ListaGrade().Integer(3), 0);
    EXPECT_EQ(tela->ListaGrade().Integer(6), 211);
    auto *g = grade(d);
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(g->spFiltroRapido->isChecked());
    EXPECT_EQ(g->Preparacao()->FN("BDCODTPLA").AsString().toInt(), 211) << "the grid is on the closing's account";
}

TEST_P(PreparacaoReferencialTest, NoToTheRegistrationQuestionSkipsTheTaxationOneAndOpensNoGrid)
{
    ScreenDriver d;
    auto *tela = abre(d);
    // The item index is one less than the plan code, so index 1 is plan 2, while the registration
    // has plan 1.
    tela->cbCodPlaPadraoRef->setCurrentIndex(1);
    d.answer(mrYes);
    // Yes answers the confirmation and No the registration question. A third question would appear
    // in the message list and fail the comparison.
    d.answer(mrNo);
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(d.takeMessages(), (QStringList{kConfirmacao, perguntaCadastro(QStringLiteral("PJ em Geral - Lucro Presumido"))}));
    EXPECT_EQ(tela->cbCodPlaPadraoRef->currentIndex(), 0) << "back to the registered plan";
    EXPECT_EQ(grade(d), nullptr);
    const QString log =
        Sql::scalar(conn(), QStringLiteral("SELECT BDTEXTO FROM ZORV_LOG_EVENT WHERE BDACAO = 4 ORDER BY BDCODIGO DESC LIMIT 1"))
            .toString();
    EXPECT_TRUE(log.contains(QStringLiteral("Ano base: 2024"))) << log.toStdString();
    // The record stores the question followed by the answer. The question's own text ends in a
    // line break, which puts "Não" on the last line.
    EXPECT_TRUE(log.endsWith(QStringLiteral("?\nNão"))) << log.toStdString();
}

TEST_P(PreparacaoReferencialTest, TheTaxationFormDecidesWhetherThePlanIsQuestioned)
{
    // Form 1 with item 0 is questioned and No moves the choice to item 1; form 3 with item 0 moves
    // it to item 4. Where nothing is asked, the last column repeats the chosen item, because the
    // selection must not change.
    const struct {
        int forma;
        int item;          // plan chosen (item index)
        bool pergunta;
        int itemAoRecusar; // selected after "Não"
    } casos[] = {{0, 3, false, 3}, {2, 2, false, 2}, {1, 0, true, 1}, {3, 0, true, 4}, {4, 4, false, 4}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.forma);
        Sql::exec(conn(), QStringLiteral("UPDATE TENQFED SET BDFORMATRIBUTACAO = ?"), {c.forma});
        // The registration is given the same plan that will be chosen, item plus one, so the
        // registration question stays out and only the taxation rule is tested.
        Sql::exec(conn(), QStringLiteral("UPDATE TEMPRESAS_REF SET BDCODPLAPADRAOREF = ?"), {c.item + 1});
        // A new driver and screen for each case, because the registration is read on opening and
        // the updates above would not reach a screen already open.
        ScreenDriver d;
        auto *tela = abre(d);
        ASSERT_EQ(tela->cbCodPlaPadraoRef->currentIndex(), c.item);
        d.answer(mrYes);
        if (c.pergunta)
            d.answer(mrNo);
        d.click(QStringLiteral("spOK"));
        // The confirmation alone gives one message; the taxation question adds the second.
        EXPECT_EQ(d.takeMessages().size(), c.pergunta ? 2 : 1);
        EXPECT_EQ(tela->cbCodPlaPadraoRef->currentIndex(), c.itemAoRecusar);
        EXPECT_EQ(grade(d) != nullptr, !c.pergunta);
    }
}

TEST_P(PreparacaoReferencialTest, WithoutACurrentCompanyNothingIsCompared)
{
    // Must be set before the screen opens, since that is when the company's registration is
    // loaded.
    hostGlobals().WP_EMPRESA = 0;
    ScreenDriver d;
    auto *tela = abre(d);
    EXPECT_TRUE(tela->edCODPLAPADRAO->IsBlank()) << "no registration loaded";
    // With no registration to fill it in, the chart has to be typed before the process can run.
    d.fill(QStringLiteral("edCODPLAPADRAO"), QStringLiteral("10"));
    tela->cbCodPlaPadraoRef->setCurrentIndex(3);
    d.answer(mrYes);
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(d.takeMessages(), QStringList{kConfirmacao});
    ASSERT_NE(grade(d), nullptr);
    // The confirmation was answered, yet no record exists: the answers that get logged are those
    // to the registration and taxation questions.
    EXPECT_EQ(logsDeProcesso(), 0);
}

TEST_P(PreparacaoReferencialTest, AYearBefore2014IsRefused)
{
    ScreenDriver d;
    auto *tela = abre(d);
    // 2013 is the nearest year below the limit. Filling the field is enough to raise the refusal,
    // and the focus goes back to the year.
    d.fill(QStringLiteral("edAno"), QStringLiteral("2013"));
    EXPECT_EQ(d.takeMessages(),
              QStringList{QStringLiteral("A preparação de ano base inferior a 2014 deverá ser efetuada na preparação do Sped ECD")});
    EXPECT_EQ(d.focusedName(), QStringLiteral("edAno"));
    // OK checks the year again before anything else, so the confirmation never appears and no
    // answer has to be queued.
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(d.takeMessages(),
              QStringList{QStringLiteral("A preparação de ano base inferior a 2014 deverá ser efetuada na preparação do Sped ECD")});
    EXPECT_EQ(grade(d), nullptr);
    Q_UNUSED(tela);
}

ZORV_ON_EACH_BACKEND(PreparacaoReferencialTest);

} // namespace
} // namespace zorv::test
