// The trial-balance screen: its options and their rules, the checks before
// a run, the options handed to the data assembly, the outputs and the ways
// out of the preview (the ledger of an account, the referential
// preparation) and in (the auditor's parameters).

#include "tests/statements/RelBalanceteFixture.h"

#include "ledger/uRelRazao.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Sql.h"
#include "platform/report/ReportExports.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/ListaObj.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/services/TInconsistencias_QZM.h"
#include "platform/ui/TInconsistencias_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TfrListaSelecaoPadrao.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"
#include "statements/BalanceteMontagem.h"
#include "statements/DadosSelecaoEncerramento.h"

#include <QAction>
#include <QApplication>
#include <QTabWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QRadioButton>
#include <QTextStream>
#include <QToolButton>

#include <functional>

namespace zorv::test {

namespace {

// Last message of a refused run. EachRefusalOfTheChecksEndsWithNothingToPrint expects it after the
// specific reason in each case, so a change of wording here must match the screen's text letter
// for letter.
const QString kSemDados = QStringLiteral("Não há dados a serem impressos.");

// Returns void because ASSERT_TRUE expands to a plain return. A failed open therefore leaves only
// this helper, and the calling test runs on with the failure recorded. Each entry gets its own
// line end, so a final empty entry becomes a real blank line in the file.
void escreveLinhas(const QString &arquivo, const QStringList &linhas)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
    // Declared after the file, so it is destroyed first: the stream flushes its buffer while the
    // file is still open.
    QTextStream out(&f);
    for (const QString &l : linhas)
        out << l << "\n";
}


// Clicks a control of the trial balance as a person would: its tab first.
void clica(ScreenDriver &d, const QString &nome)
{
    // The search covers the widgets of the whole application, because the helper is given only a
    // name. When several windows hold a control of that name, the tab is brought forward in each
    // of them.
    for (QWidget *w : QApplication::allWidgets())
        if (w->objectName() == nome)
            if (auto *tela = qobject_cast<TfrRelBalancete *>(w->window()); tela || w->parentWidget()) {
                // Climbs from the control to its window. The pages of a QTabWidget sit in an inner
                // stacked widget, so the tab widget is the grandparent of a page and not its
                // parent; indexOf then confirms that the ancestor really is one of its pages. The
                // climb goes on after a hit, so tabs nested in tabs are all turned to the right
                // page.
                for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
                    if (auto *abas = qobject_cast<QTabWidget *>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr))
                        if (abas->indexOf(p) >= 0)
                            abas->setCurrentWidget(p);
            }
    // The click comes last, once the page that holds the control is the current one.
    d.click(nome);
}

} // namespace

// Adds nothing to the fixture; it gives the TEST_P cases below the suite name that the last line
// of the file instantiates.
class RelBalanceteTest : public RelBalanceteFixture {};

// --- the screen as it opens ------------------------------------------------------------------------------------

TEST_P(RelBalanceteTest, OpensFromTheHostMenuByClassNameWithItsStartStates)
{
    ScreenDriver d;
    auto *tela = abre(d);
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Balancete"));
    EXPECT_EQ(tela->objectName(), QStringLiteral("frRelBalancete"));
    // Enabled and checked are listed apart because they are independent: ckConsolidada opens
    // disabled and yet checked. ckTodasContas and ckConsolidada depend on the data of the company
    // and its chart, and ConsolidatedAccountsOfTheChartAndTheCompanysOwnAccountsDecideTwoOptions
    // covers their opposite states.
    const struct {
        QCheckBox *caixa;
        const char *caption;
        bool habilitada, marcada;
    } inicio[] = {
        {tela->ckTodasContas, "Todas as contas", true, false},   // the company is not restricted to its accounts
        {tela->ckDestacaAnalitica, "Destaca analítica", true, true},
        {tela->ckPulLin, "Linha de espaço nas títulos", true, true},
        {tela->ckSomarFormulas, "Somar fórmulas as títulos", false, false},
        {tela->ckMostraContaComp, "Contas de compensação", true, true},
        {tela->ckSomenteContasObrigatorias, "Somente contas obrigatórias", false, false},
        {tela->ckAgruparPorCNPJ, "Agrupar participante por CNPJ", false, false},
        {tela->ckSomaForResumo, "Não somar fórmulas no resumo", false, false},
        {tela->ckLancamentoSemCC, "Lançamentos sem centros de custos", false, false},
        {tela->ckDetalharEmpreendimento, "Detalhar por empreendimentos", false, false},
        // The chart of the company has no consolidated accounts.
        {tela->ckConsolidada, "Contas consolidadas", false, true},
    };
    // The caption goes into the trace so that a failure names the box. The captions are narrow
    // literals with accents, hence fromUtf8 in the comparison.
    for (const auto &c : inicio) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(c.caixa->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(c.caixa->isEnabled(), c.habilitada);
        EXPECT_EQ(c.caixa->isChecked(), c.marcada);
    }
    // isHidden looks at the control's own hidden state. isVisible would also be false for a
    // control on a tab that is not in front, and would prove nothing here.
    EXPECT_TRUE(tela->ckBalanceteMensal->isHidden());
    EXPECT_FALSE(tela->spSelecionaZeramento->isEnabled());
    EXPECT_EQ(tela->rgModeloCC->ItemIndex(), 0);
    EXPECT_FALSE(tela->rgModeloCC->isEnabled());
    // The four entries are the four flags that OpcoesBalancete::clImpCta carries in the snapshot
    // test.
    EXPECT_EQ(tela->clImpCta->count(), 4);
    EXPECT_EQ(tela->cbNivelTotalizacaoCC->count(), 2) << "cost-centre plan 5 has two levels";
    // The list counts from 0 and the levels from 1, so entry 1 is level 2.
    EXPECT_EQ(tela->cbNivelTotalizacaoCC->itemText(1), QStringLiteral("Nível 2"));
    // The level filter is an option from the start.
    EXPECT_TRUE(tela->clNivelConta->isEnabled());
    EXPECT_TRUE(tela->lbNiveis->isEnabled());
    EXPECT_TRUE(tela->cbNegritarNivel->isEnabled());
    // Needs only more than one entry, so the check does not depend on the exact depth of the
    // chart.
    EXPECT_GT(tela->clNivelConta->count(), 1);
    EXPECT_TRUE(d.takeMessages().isEmpty());
}

// At the smallest size the window takes, no toolbar caption is cut short.
TEST_P(RelBalanceteTest, TheToolbarKeepsEveryCaptionWhole)
{
    ScreenDriver d;
    auto *tela = abre(d);
    tela->show();
    // minimumSizeHint is the tightest size the layout asks for, the one at which captions would be
    // cut first.
    tela->resize(tela->minimumSizeHint());
    // Lets the pending layout and resize events run. Without this the widths measured below could
    // still be those of the earlier size.
    QApplication::processEvents();
    d.screenshot(QStringLiteral("balancete_menor_largura"));
    int vistos = 0;
    // Keeps only the buttons that share their parent with spPreviaImpressao, which is what marks
    // the toolbar here. Hidden buttons, buttons without text and icon-only buttons have no caption
    // to cut and are passed over.
    for (QToolButton *b : tela->findChildren<QToolButton *>()) {
        if (!b->isVisible() || b->text().isEmpty() || b->toolButtonStyle() == Qt::ToolButtonIconOnly ||
            b->parentWidget() != tela->spPreviaImpressao->parentWidget())
            continue;
        ++vistos;
        SCOPED_TRACE(b->objectName().toStdString());
        // The text alone with four pixels to spare; the size hint on the next line also counts the
        // picture and the style's margins.
        EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()) + 4);
        EXPECT_GE(b->width(), b->sizeHint().width());
        EXPECT_NE(b->toolButtonStyle(), Qt::ToolButtonTextOnly) << "every button has its picture";
    }
    // Guards the loop itself: if the filter stopped matching, no button would be measured and the
    // test would pass without checking anything.
    EXPECT_GE(vistos, 8);
}

// --- option rules ---------------------------------------------------------------------------------------------------

TEST_P(RelBalanceteTest, OptionRulesEnableAndClearWhatFollows)
{
    // Each case pairs the clicks with the states they must lead to. The order of the clicks
    // matters, since several options are disabled until another one is ticked.
    const struct {
        const char *caso;
        std::function<void(ScreenDriver &, TfrRelBalancete *)> acao;
        std::function<void(TfrRelBalancete *)> confere;
    } casos[] = {
        {"branch detail offers the branch CNPJ",
         [](ScreenDriver &d, TfrRelBalancete *) { clica(d, QStringLiteral("ckFilial")); },
         [](TfrRelBalancete *t) { EXPECT_TRUE(t->ckCNPJFil->isEnabled()); }},
        {"clearing branch detail clears the branch CNPJ",
         [](ScreenDriver &d, TfrRelBalancete *) {
             // Three clicks: branch detail on, branch CNPJ on, branch detail off. The CNPJ box has
             // to be ticked in between, or its being clear at the end would say nothing.
             clica(d, QStringLiteral("ckFilial"));
             clica(d, QStringLiteral("ckCNPJFil"));
             clica(d, QStringLiteral("ckFilial"));
         },
         [](TfrRelBalancete *t) {
             EXPECT_FALSE(t->ckCNPJFil->isEnabled());
             EXPECT_FALSE(t->ckCNPJFil->isChecked());
         }},
        {"ignoring closings enables their selection",
         [](ScreenDriver &d, TfrRelBalancete *) { clica(d, QStringLiteral("ckIgnoraZeramento")); },
         [](TfrRelBalancete *t) { EXPECT_TRUE(t->spSelecionaZeramento->isEnabled()); }},
        {"mandatory accounts only: no summary and no cost-centre detail",
         [](ScreenDriver &d, TfrRelBalancete *) {
             // The summary and the cost-centre detail are ticked first so that there is something
             // to clear. ckControlaCtaObrig must come before ckSomenteContasObrigatorias, which
             // starts disabled and is offered only while the control is on.
             clica(d, QStringLiteral("ckResumo"));
             clica(d, QStringLiteral("ckCC"));
             clica(d, QStringLiteral("ckControlaCtaObrig"));
             clica(d, QStringLiteral("ckSomenteContasObrigatorias"));
         },
         [](TfrRelBalancete *t) {
             EXPECT_FALSE(t->ckResumo->isEnabled());
             EXPECT_FALSE(t->ckResumo->isChecked());
             EXPECT_FALSE(t->ckCC->isEnabled());
             EXPECT_FALSE(t->ckCC->isChecked());
         }},
        {"accounts without balance and all accounts exclude each other",
         [](ScreenDriver &d, TfrRelBalancete *) { clica(d, QStringLiteral("ckCtaSemSaldo")); },
         [](TfrRelBalancete *t) { EXPECT_FALSE(t->ckTodasContas->isEnabled()); }},
        {"participant detail offers its groupings",
         [](ScreenDriver &d, TfrRelBalancete *) { clica(d, QStringLiteral("ckDetalharParticipante")); },
         [](TfrRelBalancete *t) {
             EXPECT_TRUE(t->ckAgruparPorCNPJ->isEnabled());
             EXPECT_TRUE(t->ckAgruparPorCPF->isEnabled());
             EXPECT_TRUE(t->ckCPFCNPJParticipante->isEnabled());
         }},
        {"a CNPJ grouping has no last-entry date",
         [](ScreenDriver &d, TfrRelBalancete *) {
             // The last-entry date is ticked while it is still offered, so its later clearing can
             // be seen. The participant detail comes before the CNPJ grouping because the grouping
             // opens disabled.
             clica(d, QStringLiteral("ckDataUltLancamento"));
             clica(d, QStringLiteral("ckDetalharParticipante"));
             clica(d, QStringLiteral("ckAgruparPorCNPJ"));
         },
         [](TfrRelBalancete *t) {
             EXPECT_FALSE(t->ckDataUltLancamento->isEnabled());
             EXPECT_FALSE(t->ckDataUltLancamento->isChecked());
         }},
        {"cost-centre detail, model 0: every cost-centre option",
         [](ScreenDriver &d, TfrRelBalancete *) { clica(d, QStringLiteral("ckCC")); },
         [](TfrRelBalancete *t) {
             // Model 0 is the one selected when the screen opens, so ticking ckCC alone is enough
             // to reach this state.
             for (QWidget *w : std::initializer_list<QWidget *>{t->ckLancamentoSemCC, t->ckConsolidaConformeFiltro,
                                                                t->rgModeloCC, t->ckPularPaginaCC, t->ckTotalizaCC,
                                                                t->ckImprimirNiveisCC, t->rgImpContaCC})
                 EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
             // The total level waits for ckTotalizaCC; the case of the model by column shows it
             // enabled after that tick.
             EXPECT_FALSE(t->cbNivelTotalizacaoCC->isEnabled());
         }},
        {"model \"Conta/Centro de custo\" leaves out page skip, levels, totals and account print",
         [](ScreenDriver &d, TfrRelBalancete *t) {
             // The page skip is ticked under model 0, where it is offered. Changing to model 1
             // must then both disable it and take the tick away.
             clica(d, QStringLiteral("ckCC"));
             clica(d, QStringLiteral("ckPularPaginaCC"));
             t->rgModeloCC->Button(1)->click();
         },
         [](TfrRelBalancete *t) {
             for (QWidget *w : std::initializer_list<QWidget *>{t->ckPularPaginaCC, t->ckImprimirNiveisCC,
                                                                t->ckTotalizaCC, t->rgImpContaCC})
                 EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
             // Of the four controls only this one was ticked beforehand, so it is the only one
             // whose clearing can be judged.
             EXPECT_FALSE(t->ckPularPaginaCC->isChecked());
         }},
        {"model \"Centro de custo por coluna\" keeps only the total level",
         [](ScreenDriver &d, TfrRelBalancete *t) {
             // The total is ticked after the model is chosen, which shows that the option can
             // still be used there and that it opens the choice of level.
             clica(d, QStringLiteral("ckCC"));
             t->rgModeloCC->Button(2)->click();
             clica(d, QStringLiteral("ckTotalizaCC"));
         },
         [](TfrRelBalancete *t) {
             EXPECT_TRUE(t->ckTotalizaCC->isEnabled());
             EXPECT_TRUE(t->cbNivelTotalizacaoCC->isEnabled());
             EXPECT_FALSE(t->ckPularPaginaCC->isEnabled());
             EXPECT_FALSE(t->ckImprimirNiveisCC->isEnabled());
             EXPECT_FALSE(t->rgImpContaCC->isEnabled());
         }},
        {"consolidating as filtered offers entries without filter",
         [](ScreenDriver &d, TfrRelBalancete *) {
             // The consolidation option belongs to the cost-centre detail, so ckCC has to be on
             // before it can be clicked.
             clica(d, QStringLiteral("ckCC"));
             clica(d, QStringLiteral("ckConsolidaConformeFiltro"));
         },
         [](TfrRelBalancete *t) { EXPECT_TRUE(t->ckLancCCSemFiltro->isEnabled()); }},
        {"a summary without formulas has nothing to leave unsummed",
         [](ScreenDriver &d, TfrRelBalancete *) { clica(d, QStringLiteral("ckResumo")); },
         [](TfrRelBalancete *t) { EXPECT_FALSE(t->ckSomaForResumo->isEnabled()); }},
        {"amount in words takes template 1 by default",
         [](ScreenDriver &d, TfrRelBalancete *) { clica(d, QStringLiteral("ckExtenso")); },
         [](TfrRelBalancete *t) {
             EXPECT_TRUE(t->edExtenso->isEnabled());
             // The 1 is filled in by the tick itself; the case enters no template number.
             EXPECT_EQ(t->edExtenso->ValorInteger(), 1);
         }},
    };
    // A fresh screen for each case, so no tick left by one case can enable or clear something in
    // the next.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        ScreenDriver d;
        auto *tela = abre(d);
        c.acao(d, tela);
        c.confere(tela);
        // What the clicks may have said is dropped: this test judges the state of the controls
        // only.
        d.takeMessages();
    }
}

TEST_P(RelBalanceteTest, FormulasOfferTheirSumAndPassTheChecks)
{
    ScreenDriver d;
    auto *tela = abre(d);
    clica(d, QStringLiteral("ckFormulas"));
    EXPECT_TRUE(d.takeMessages().isEmpty());
    EXPECT_TRUE(tela->ckFormulas->isChecked());
    EXPECT_TRUE(tela->ckSomarFormulas->isEnabled());
    clica(d, QStringLiteral("ckSomarFormulas"));
    // The checks compare the two ends of the account range, so a range in the right order is given
    // and only the formula options are left to be judged.
    tela->edCODCTAINI->SetValorInteger(kAtivo);
    tela->edCODCTAFIN->SetValorInteger(kSalarios);
    // True means that the run may go on; the refused cases further down get false from the same
    // method.
    EXPECT_TRUE(tela->getInconsistencias(tela->SelecionaFiliais->getCheckedItens(), QString()));
    EXPECT_TRUE(d.takeMessages().isEmpty());
    clica(d, QStringLiteral("ckFormulas"));
    // The second click clears ckFormulas, and its dependent option goes back to disabled, as it
    // was when the screen opened.
    EXPECT_FALSE(tela->ckSomarFormulas->isEnabled());
}

TEST_P(RelBalanceteTest, ReferentialAccountsRestoreOnlyTheEnabledStates)
{
    ScreenDriver d;
    auto *tela = abre(d);
    // Ticked so that the referential option has a branch detail to clear, and so that the way back
    // can show that the tick stays lost.
    clica(d, QStringLiteral("ckFilial"));
    // Whether consolidated accounts are offered depends on the chart, so the state is remembered
    // rather than assumed. On this chart it is disabled, which means that leaving the referential
    // option must not simply enable everything.
    const bool consolidadaAntes = tela->ckConsolidada->isEnabled();
    // One level is taken out so that the check below, which wants all levels ticked, proves that
    // the option ticked it again.
    tela->clNivelConta->item(0)->setCheckState(Qt::Unchecked);
    clica(d, QStringLiteral("ckContasReferenciais"));
    EXPECT_TRUE(tela->ckConsolidada->isChecked());
    EXPECT_FALSE(tela->ckConsolidada->isEnabled());
    EXPECT_TRUE(tela->ckMostraContaComp->isChecked());
    EXPECT_FALSE(tela->ckMostraContaComp->isEnabled());
    EXPECT_FALSE(tela->ckFilial->isEnabled());
    EXPECT_FALSE(tela->ckFilial->isChecked());
    EXPECT_FALSE(tela->clNivelConta->isEnabled());
    EXPECT_FALSE(tela->cbNegritarNivel->isEnabled());
    for (int i = 0; i < tela->clNivelConta->count(); ++i)
        EXPECT_EQ(tela->clNivelConta->item(i)->checkState(), Qt::Checked);
    EXPECT_TRUE(tela->ckCtaSemSaldo->isEnabled());

    // The second click leaves the referential option. From here on the enabled states must be
    // those from before the first click, while the check marks keep what the option did to them.
    clica(d, QStringLiteral("ckContasReferenciais"));
    EXPECT_TRUE(tela->ckFilial->isEnabled());
    EXPECT_FALSE(tela->ckFilial->isChecked()) << "check marks are not restored";
    EXPECT_EQ(tela->ckConsolidada->isEnabled(), consolidadaAntes);
    EXPECT_TRUE(tela->ckMostraContaComp->isEnabled());
    EXPECT_TRUE(tela->clNivelConta->isEnabled());
    EXPECT_TRUE(tela->cbNegritarNivel->isEnabled());
    EXPECT_TRUE(d.takeMessages().isEmpty());
}

// The mandatory-accounts control lists, after the balance, the accounts the
// company must show and that did not move in the period: the company's own
// choice over the chart's flag.
TEST_P(RelBalanceteTest, MandatoryAccountsThatDidNotMoveAreListedByTheCompanysChoice)
{
    // Worked through: the chart flags Banco, Salários and Caixa; the company adds Aluguel with
    // choice 1 and lifts Salários with choice 2, which leaves Banco, Caixa and Aluguel. Caixa
    // moved in January and drops out, so Banco and Aluguel are listed.
    Sql::exec(conn(), QStringLiteral("UPDATE PLANOS_TPLA SET BDCTAOBRIGATORIA = 'TRUE' WHERE BDCODPLAPADRAO = 10 AND "
                                     "BDCODTPLA IN (?, ?, ?)"),
              {kBanco, kSalarios, kCaixa});
    // Aluguel mandatory by the company alone; Salários lifted by it.
    for (const auto &[conta, escolha] : {std::pair{kAluguel, 1}, std::pair{kSalarios, 2}})
        Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_EMPRESAS_TCONTROLECONTAS (BDCODEMP, BDCODPLAPADRAO, BDCODTPLA, "
                                         "BDCTAOBRIGATORIA) VALUES (1, 10, ?, ?)"),
                  {conta, escolha});
    ScreenDriver d;
    auto *tela = abreEmpresa1(d);
    // January: Banco, Aluguel and Salários have no figures yet; Caixa moved.
    tela->edDatFin->SetData(QDate(2024, 1, 31));
    clica(d, QStringLiteral("ckControlaCtaObrig"));
    // An assertion rather than an expectation: without the tick the list below would not be the
    // one under test. The messages are added to the failure because they tell why the screen may
    // have refused the option.
    ASSERT_TRUE(tela->ckControlaCtaObrig->isChecked()) << d.messages().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(tela->ckSomenteContasObrigatorias->isEnabled());
    d.click(QStringLiteral("spPreviaImpressao"));
    // The output is counted before FMontagem is read, because the data set below is the result of
    // that run.
    ASSERT_EQ(saida->saidas().size(), 1u) << d.messages().join(QLatin1Char('|')).toStdString();
    // The data assembly stays with the screen after the run, so the list can be read as records
    // instead of being searched for in the PDF.
    ClientDataSet &obrig = tela->FMontagem->ContasObrigatorias();
    QList<int> contas;
    for (obrig.First(); !obrig.EOF(); obrig.Next())
        contas << obrig.FN("BDCODTPLA").AsInteger();
    // QList compares position by position, so the order of the accounts is checked as well: Banco
    // before Aluguel.
    EXPECT_EQ(contas, (QList<int>{kBanco, kAluguel}));
}

// With the referential preparation kept, a run warns about the analytic
// accounts it found with a balance or movement that have no referential
// account for the start year: not about accounts without figures, nor about
// a prepared one.
TEST_P(RelBalanceteTest, ReferentialWarningsOnlyForAccountsWithFiguresAndNoPreparation)
{
    // Gives the company referential chart 1, the same number that the preparation rows below are
    // inserted with.
    Sql::exec(conn(), QStringLiteral("UPDATE TEMPRESAS SET BDCODPLAPADRAOREF = 1 WHERE BDCODEMP = 1"));
    // Only a row of the start year that names a referential account counts as a preparation. Caixa
    // and Banco have one; Vendas has it for 2023 only, and the row of Clientes has a null in its
    // place.
    const struct {
        int ano, conta;
        QVariant referencial;
    } preparacao[] = {
        {2024, kCaixa, 5},            // prepared
        {2023, kVendas, 124},         // another year's preparation
        {2024, kClientes, QVariant()}, // a row without the referential account
        {2024, kBanco, 7},
    };
    for (const auto &p : preparacao)
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO PLANOS_TPLA_ECF (BDANO, BDCODPLAPADRAO, BDCODTPLA, BDCODPLAPADRAOREF, "
                                 "BDCODTPLAREF) VALUES (?, 10, ?, 1, ?)"),
                  {p.ano, p.conta, p.referencial});
    ScreenDriver d;
    auto *tela = abre(d);
    // January: Banco, Aluguel and Salários have no figures yet.
    tela->edDatFin->SetData(QDate(2024, 1, 31));
    tela->edCODCTAINI->SetValorInteger(kAtivo);
    tela->edCODCTAFIN->SetValorInteger(kSalarios);
    // Clears every tick before setting company 1, so the figures come from that company alone
    // whatever the screen ticked when it opened.
    tela->SelecionaFiliais->getFiliais()->CheckTodos(false);
    tela->SelecionaFiliais->getFiliais()->setCheck(1);
    clica(d, QStringLiteral("ckContasReferenciais"));
    ASSERT_TRUE(tela->ckContasReferenciais->isChecked()) << d.messages().join(QLatin1Char('|')).toStdString();
    d.click(QStringLiteral("spPreviaImpressao"));
    ASSERT_EQ(saida->saidas().size(), 1u) << d.messages().join(QLatin1Char('|')).toStdString();
    QList<int> contas;
    // The account is read from the item's details under CONTA, the same key that the double-click
    // tests below rely on. The text must name that very account, which is why it is built from the
    // value just appended.
    for (int i = 0; i < tela->Inconsistencias_QZM->Count(); ++i) {
        const TItemInconsistencia &item = tela->Inconsistencias_QZM->Item(i);
        contas << item.detalhes.value(QStringLiteral("CONTA")).toInt();
        EXPECT_EQ(item.texto, QStringLiteral("A conta contábil %1 apresenta saldo e/ou movimentação, mas não possui "
                                             "preparação de conta referencial. Verifique a preparação antes de "
                                             "prosseguir. Para ajustar, dê um duplo clique.")
                                  .arg(contas.last()));
    }
    // Fornecedores has no preparation row at all, Clientes a row without an account and Vendas one
    // for the wrong year. Aluguel and Salários are unprepared too but have no January figures, so
    // they give no warning.
    EXPECT_EQ(contas, (QList<int>{kClientes, kFornecedores, kVendas}));
}

TEST_P(RelBalanceteTest, AnEconomicGroupTakesItsCompaniesAndLocksBranchAndCostCentreDetail)
{
    // A group is stored as one row per company, with the code and the name repeated. Two rows of
    // group 12 must still give a single entry in the menu.
    for (int emp : {1, 2})
        Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_BASE_TGRPECO (BDCODGRPECO, BDDESCRICAO, BDCODEMP) VALUES (?, ?, ?)"),
                  {12, QStringLiteral("Grupo Sul"), emp});
    ScreenDriver d;
    auto *tela = abre(d);
    ASSERT_TRUE(tela->spGE->isEnabled());
    const QList<QAction *> itens = tela->pmGE->actions();
    // The entry for no group and the one group. The size is asserted because both entries are
    // taken by index from here on.
    ASSERT_EQ(itens.size(), 2);
    EXPECT_EQ(itens[0]->objectName(), QStringLiteral("mi_NenhumGE"));
    EXPECT_TRUE(itens[0]->isChecked());
    EXPECT_EQ(itens[1]->text(), QStringLiteral("Grupo Sul"));
    // Ticked before the group is chosen, so that the choice has a cost-centre detail to clear as
    // well as to lock.
    clica(d, QStringLiteral("ckCC"));
    itens[1]->trigger();
    EXPECT_EQ(tela->getCodGrupoEconomico(), 12);
    EXPECT_FALSE(tela->ckFilial->isEnabled());
    EXPECT_FALSE(tela->ckCC->isEnabled());
    EXPECT_FALSE(tela->ckCC->isChecked());
    EXPECT_FALSE(tela->rgModeloCC->isEnabled());
    // The codes of the group's companies come joined by commas.
    EXPECT_EQ(tela->getCodigoEmpresas(), QStringLiteral("1,2"));
    // The name is still a report expression at this point: the word for the group is looked up
    // when the expression is evaluated, and only the code and the name are plain text.
    EXPECT_EQ(tela->getNomeEmpresa(),
              QStringLiteral("[UpperCase(CampoIdiomaItens(<C_GRUPO_ECONOMICO>))]: 1 - Grupo Sul"));
    EXPECT_EQ(tela->opcoesDaTela().grupoEconomico, 12);

    // Going back to no group gives code 0 and an empty name, and unlocks the two details. Nothing
    // is claimed here about the tick that ckCC lost.
    itens[0]->trigger();
    EXPECT_EQ(tela->getCodGrupoEconomico(), 0);
    EXPECT_TRUE(tela->ckFilial->isEnabled());
    EXPECT_TRUE(tela->ckCC->isEnabled());
    EXPECT_TRUE(tela->getNomeEmpresa().isEmpty());
}

TEST_P(RelBalanceteTest, TheGroupsPickListOffersItsCompaniesOnTheChartAndKeepsOnlyConfirmedTicks)
{
    // Company 9 joins the same group but uses chart 99 instead of 10, the chart of the company on
    // the screen.
    Sql::exec(conn(), QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDCODPLAPADRAO) VALUES (9, 'Outro plano', 99)"));
    for (int emp : {1, 2, 9})
        Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_BASE_TGRPECO (BDCODGRPECO, BDDESCRICAO, BDCODEMP) VALUES (?, ?, ?)"),
                  {12, QStringLiteral("Grupo Sul"), emp});
    ScreenDriver d;
    auto *tela = abre(d);
    tela->pmGE->actions().at(1)->trigger();
    EXPECT_EQ(tela->getCodigoEmpresas(), QStringLiteral("1,2")) << "a company on another chart is not taken";

    // Opens the pick list, notes the ticks it shows, unticks its second line and then confirms or
    // cancels. The result is the list as it was on opening, before the untick, written as code and
    // sign: "2+" is company 2 ticked and "2-" the same company without its tick.
    auto escolhe = [&](bool confirma) {
        tela->spGEClick();
        // A guarded pointer, because the list goes away after either button and the pointer must
        // then read as null instead of dangling.
        QPointer<TfrListaSelecaoPadrao> lista = tela->findChild<TfrListaSelecaoPadrao *>();
        // Returns a text that cannot match an expected list, so a missing pick list fails the
        // comparison with a readable reason instead of a crash.
        if (!lista)
            return QStringList{QStringLiteral("no pick list")};
        QStringList vistos;
        for (int i = 0; i < lista->Count(); ++i)
            vistos << lista->Codigo(i) + (lista->Marcado(i) ? QStringLiteral("+") : QStringLiteral("-"));
        EXPECT_EQ(lista->windowTitle(), QStringLiteral("Lista de Empresas"));
        lista->SetMarcado(1, false);
        confirma ? lista->spOKClick() : lista->spCancelarClick();
        // A deletion requested with deleteLater waits for the event loop, which does not run
        // inside a test body. Delivering those events here lets the list go now, so the next call
        // cannot find the old one with findChild.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(lista.isNull());
        return vistos;
    };
    // Cancelled first: company 2 was unticked in the list, and yet the next opening must show both
    // companies ticked again.
    EXPECT_EQ(escolhe(false), (QStringList{QStringLiteral("1+"), QStringLiteral("2+")}));
    EXPECT_EQ(tela->getCodigoEmpresas(), QStringLiteral("1,2")) << "a cancelled pick list changes nothing";
    EXPECT_EQ(escolhe(true), (QStringList{QStringLiteral("1+"), QStringLiteral("2+")}));
    // Confirming the same untick leaves company 1 alone, both in the screen's list of companies
    // and in the options handed to the assembly.
    EXPECT_EQ(tela->getCodigoEmpresas(), QStringLiteral("1"));
    EXPECT_EQ(tela->opcoesDaTela().empresasGrupoEconomico, QStringLiteral("1"));
    EXPECT_EQ(escolhe(false), (QStringList{QStringLiteral("1+"), QStringLiteral("2-")})) << "the list shows the kept ticks";

    // Choosing the group again starts from all of its companies.
    tela->pmGE->actions().at(0)->trigger();
    // The screen leaves the group and chooses it anew, which drops the selection confirmed before:
    // company 2 is back.
    tela->pmGE->actions().at(1)->trigger();
    EXPECT_EQ(tela->getCodigoEmpresas(), QStringLiteral("1,2"));
}

TEST_P(RelBalanceteTest, ConsolidatedAccountsOfTheChartAndTheCompanysOwnAccountsDecideTwoOptions)
{
    // Turns Caixa into a consolidated account, which is enough for the chart to offer the
    // consolidated option. The flag belongs to the chart, so the screen opened on company 2 sees
    // it as well.
    Sql::exec(conn(), QStringLiteral("UPDATE PLANOS_TPLA SET BDTIPCTA = 2 WHERE BDCODPLAPADRAO = 10 AND BDCODTPLA = ?"),
              {kCaixa});
    // One row is enough to restrict company 1 to its own accounts. The row carries the company's
    // code, so company 2 stays unrestricted.
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_CONTAS_EMPRESA (BDCODEMP, BDCODPLAPADRAO, BDCODTPLA) VALUES (1, 10, ?)"),
              {kCaixa});
    ScreenDriver d;
    auto *tela = abre(d);
    EXPECT_TRUE(tela->ckConsolidada->isEnabled());
    EXPECT_FALSE(tela->ckTodasContas->isEnabled()) << "company 1 lists its own accounts";
    // Ticking "Contas sem saldos" disables "Todas as contas"; the second click releases that lock.
    // The release must not offer the option to a company that is restricted for another reason.
    clica(d, QStringLiteral("ckCtaSemSaldo"));
    clica(d, QStringLiteral("ckCtaSemSaldo"));
    EXPECT_FALSE(tela->ckCtaSemSaldo->isChecked());
    EXPECT_FALSE(tela->ckTodasContas->isEnabled()) << "clearing \"Contas sem saldos\" does not offer it either";

    // A second driver and screen on company 2, with the first screen still open: the two options
    // are decided for each screen from its own company.
    ScreenDriver d2;
    auto *filial = abre(d2, 2);
    EXPECT_TRUE(filial->ckTodasContas->isEnabled()) << "company 2 has no list of its own";
    EXPECT_TRUE(filial->ckConsolidada->isEnabled());
}

// --- the checks before a run -----------------------------------------------------------------------------------------

TEST_P(RelBalanceteTest, EachRefusalOfTheChecksEndsWithNothingToPrint)
{
    // Each case spoils one thing in a screen that would otherwise pass, and lists all the messages
    // in the order in which they must appear.
    const struct {
        const char *caso;
        std::function<void(ScreenDriver &, TfrRelBalancete *)> prepara;
        QStringList mensagens;
    } casos[] = {
        {"final date before the initial one",
         [](ScreenDriver &, TfrRelBalancete *t) {
             t->edDatIni->SetData(QDate(2024, 1, 31));
             t->edDatFin->SetData(QDate(2024, 1, 1));
         },
         {QStringLiteral("A data final deve ser posterior ou igual à data inicial."), kSemDados}},
        {"final account before the initial one",
         [](ScreenDriver &, TfrRelBalancete *t) {
             // The order is that of the chart: Vendas stands after Caixa, so the range runs
             // backwards.
             t->edCODCTAINI->SetValorInteger(kVendas);
             t->edCODCTAFIN->SetValorInteger(kCaixa);
         },
         {QStringLiteral("A conta final deve ser posterior ou igual à conta inicial."), kSemDados}},
        {"a branch on another chart",
         [this](ScreenDriver &, TfrRelBalancete *t) {
             // These changes stay in the database for the rest of the loop, so this case comes
             // last. A case added after it would find company 2 on chart 11.
             Sql::exec(conn(), QStringLiteral("INSERT INTO TPLANO_PADRAO (BDCODPLAPADRAO, BDNOME) VALUES (11, 'Outro')"));
             Sql::exec(conn(), QStringLiteral("UPDATE TEMPRESAS SET BDCODPLAPADRAO = 11 WHERE BDCODEMP = 2"));
             // Exactly companies 1 and 2 are ticked, since the check looks at the ticked branches
             // and company 2 must be among them.
             t->SelecionaFiliais->getFiliais()->CheckTodos(false);
             t->SelecionaFiliais->getFiliais()->setCheck(1);
             t->SelecionaFiliais->getFiliais()->setCheck(2);
         },
         {QStringLiteral("Verificar o cadastro da filial \n2 - Empresa 2\nela está com plano de contas diferente do "
                         "cadastrado na matriz"),
          kSemDados}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        ScreenDriver d;
        auto *tela = abre(d);
        // A valid account range first; prepara comes after it and may overwrite it, as the second
        // case does.
        tela->edCODCTAINI->SetValorInteger(kAtivo);
        tela->edCODCTAFIN->SetValorInteger(kSalarios);
        c.prepara(d, tela);
        // Messages raised while the case was being set up are dropped, so only those of the checks
        // are counted.
        d.takeMessages();
        EXPECT_FALSE(tela->getInconsistencias(tela->SelecionaFiliais->getCheckedItens(), QString()));
        QStringList msgs = d.takeMessages();
        // Line breaks inside a message may come as carriage returns. They are turned into line
        // feeds, the form used in the expected texts.
        for (QString &m : msgs)
            m.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        // The count is asserted before the texts are compared by index; it also catches a missing
        // or an extra message.
        ASSERT_EQ(msgs.size(), c.mensagens.size()) << msgs.join(QLatin1Char('|')).toStdString();
        for (int i = 0; i < msgs.size(); ++i) {
            if (!c.mensagens[i].isEmpty()) {
                EXPECT_EQ(msgs[i].toStdString(), c.mensagens[i].toStdString());
            }
        }
        // The stopwatch text is there even after a refusal, so it does not depend on a completed
        // run.
        EXPECT_TRUE(tela->UltimoTempoBalancete().startsWith(QStringLiteral("Tempo do balancete")));
    }
}

TEST_P(RelBalanceteTest, TheStopwatchNamesTheDetailsOfTheRun)
{
    ScreenDriver d;
    auto *tela = abre(d);
    clica(d, QStringLiteral("ckFilial"));
    clica(d, QStringLiteral("ckCC"));
    tela->rgModeloCC->Button(1)->click();
    // The dates are the wrong way round on purpose: the checks refuse the run, and the stopwatch
    // must still name its details without a report being made.
    tela->edDatIni->SetData(QDate(2024, 2, 1));
    tela->edDatFin->SetData(QDate(2024, 1, 1));
    tela->getInconsistencias(QString(), QString());
    // The number after the cost centre is the index of the chosen model, here 1. The details stand
    // in brackets, separated by a comma without a space.
    EXPECT_EQ(tela->UltimoTempoBalancete(), QStringLiteral("Tempo do balancete (Filial,Centro de custo - 1): "));
    d.takeMessages();
}

// --- the options handed on ---------------------------------------------------------------------------------------------

TEST_P(RelBalanceteTest, TheOptionsSnapshotFollowsTheControlsInEachModel)
{
    // A new screen for each model, as choosing a model can clear options that the next one would
    // need.
    for (int modelo : {0, 1, 2}) {
        SCOPED_TRACE(modelo);
        ScreenDriver d;
        auto *tela = abre(d);
        tela->edCODCTAINI->SetValorInteger(kCaixa);
        tela->edCODCTAFIN->SetValorInteger(kVendas);
        // The cost-centre detail comes first: the model and the option for entries without a cost
        // centre are disabled until it is on.
        clica(d, QStringLiteral("ckCC"));
        tela->rgModeloCC->Button(modelo)->click();
        clica(d, QStringLiteral("ckLancamentoSemCC"));
        clica(d, QStringLiteral("ckIgnoraSalAnt"));
        // The options count the accounting kinds one higher than the radio group: index 1 here is
        // expected as contabilizacao() 2 below.
        tela->rgContabilizacao->SetItemIndex(1);
        // Only the third entry is ticked, so the flags must come out as false, false, true, false.
        // A shift by one place would show.
        tela->clImpCta->item(2)->setCheckState(Qt::Checked);
        // The branches and the cost centres are given by the caller and must come back unchanged;
        // the other values are read from the controls.
        const OpcoesBalancete o = tela->opcoesDaTela(QStringLiteral("1,2"), QStringLiteral("10"));
        EXPECT_EQ(o.edCODEMP, 1);
        EXPECT_EQ(o.plano, 10);
        EXPECT_EQ(o.planoCentroCusto, kPlanoCC);
        // The dates are the first quarter of 2024 set when the screen was opened; this test does
        // not touch them.
        EXPECT_EQ(o.edDatIni, QDate(2024, 1, 1));
        EXPECT_EQ(o.edDatFin, QDate(2024, 3, 31));
        EXPECT_EQ(o.contabilizacao(), 2);
        EXPECT_EQ(o.edCODCTAINI, kCaixa);
        EXPECT_EQ(o.edCODCTAFIN, kVendas);
        EXPECT_EQ(o.filiaisMarcadas, QStringLiteral("1,2"));
        EXPECT_EQ(o.centrosCustoMarcados, QStringLiteral("10"));
        EXPECT_TRUE(o.ckCC);
        EXPECT_EQ(o.rgModeloCC, modelo);
        EXPECT_TRUE(o.ckLancamentoSemCC);
        EXPECT_TRUE(o.ckIgnoraSalAnt);
        EXPECT_EQ(o.ckPularPaginaCC, false);
        // In models 1 and 2 the account print is disabled, and the snapshot carries -1 instead of
        // the index the radio group still shows.
        EXPECT_EQ(o.rgImpContaCC, modelo == 0 ? 0 : -1) << "the account print is the template's only in model 0";
        EXPECT_EQ(o.clImpCta, (QList<bool>{false, false, true, false}));
        EXPECT_TRUE(o.ckConsolidada);
        EXPECT_TRUE(o.ckMostraContaComp);
        EXPECT_EQ(o.grupoEconomico, 0);
        // No closings were selected, so the list of ignored ones must be empty.
        EXPECT_TRUE(o.zeramentosIgnorados.isEmpty());
        d.takeMessages();
    }
}

// --- outputs -------------------------------------------------------------------------------------------------------------

TEST_P(RelBalanceteTest, TitleFileNameAndProtocolNote)
{
    ScreenDriver d;
    auto *tela = abre(d);
    tela->edCODCTAINI->SetValorInteger(kCaixa);
    tela->edCODCTAFIN->SetValorInteger(kVendas);
    // The title is an expression in the report's language, not finished text: words and date
    // format are looked up when it is evaluated, and only the two dates are written in.
    // AvaliaTitulo below does that evaluation.
    const QString periodo = QStringLiteral(
        " [CampoIdiomaItens(<C_FROM>)] [FormatDateTime(CampoIdiomaItens(<C_FORMATO_DATA>), StrToDate('01/01/2024'))]"
        " [CampoIdiomaItens(<C_TO>)] [FormatDateTime(CampoIdiomaItens(<C_FORMATO_DATA>), StrToDate('31/03/2024'))]");
    // Every branch ticked, no branch detail: the consolidated title.
    EXPECT_EQ(tela->getTituloRelatorio().toStdString(),
              (QStringLiteral("[CampoIdiomaItens(<C_TITULO_BALANCETE_CONSOLIDADO>)]") + periodo).toStdString());
    // With company 2 unticked a single branch is left, and the title is no longer the consolidated
    // one.
    tela->SelecionaFiliais->getFiliais()->setCheck(2, false);
    EXPECT_EQ(tela->getTituloRelatorio().toStdString(),
              (QStringLiteral("[CampoIdiomaItens(<C_TITULO_BALANCETE>)]") + periodo).toStdString());
    // This option puts the accounting kind into the title as plain text in place of the looked-up
    // word; the period stays an expression.
    clica(d, QStringLiteral("ckContabilizacaoTitulo"));
    EXPECT_EQ(tela->getTituloRelatorio().toStdString(), (QStringLiteral("Balancete - Fiscal") + periodo).toStdString());
    // After evaluation the date must still be there and no function name may be left, which would
    // mean that part of the expression was printed as it stands.
    const QString avaliado = tela->AvaliaTitulo(tela->getTituloRelatorio(), false);
    EXPECT_TRUE(avaliado.startsWith(QStringLiteral("Balancete - Fiscal"))) << avaliado.toStdString();
    EXPECT_TRUE(avaliado.contains(QStringLiteral("01/01/2024"))) << avaliado.toStdString();
    EXPECT_FALSE(avaliado.contains(QStringLiteral("CampoIdiomaItens"))) << avaliado.toStdString();
    // The beginning and the end are checked apart, leaving the middle of the name open. The end is
    // made of the two dates as year, month and day, followed by the first and the last account, 11
    // for Caixa and 41 for Vendas.
    EXPECT_TRUE(tela->GetNomeArquivoPDF().startsWith(QStringLiteral("Balancete_")));
    EXPECT_TRUE(tela->GetNomeArquivoPDF().endsWith(QStringLiteral("_20240101_20240331_11_41")));
    EXPECT_EQ(tela->ObservacaoProtocolo(), QStringLiteral("De: 01/01/2024 até: 31/03/2024"));
}

TEST_P(RelBalanceteTest, MissingArgumentsOfReportFunctionsAreTold)
{
    ScreenDriver d;
    auto *tela = abre(d);
    // Two things are needed for true: the phrase about missing parameters and the name of a known
    // function. The second call writes the name in small letters, so case does not count, and the
    // message still shows it in capitals.
    EXPECT_TRUE(tela->TrataExceptionExtenso(QStringLiteral("Sem parâmetros suficientes em SALATU_CTA()")));
    EXPECT_TRUE(tela->TrataExceptionExtenso(QStringLiteral("Sem parâmetros suficientes: ger_extenso()")));
    // A function that is not known here, and then a known one without the phrase: both give false,
    // so the exception is left to others.
    EXPECT_FALSE(tela->TrataExceptionExtenso(QStringLiteral("Sem parâmetros suficientes: OUTRA()")));
    EXPECT_FALSE(tela->TrataExceptionExtenso(QStringLiteral("SALATU_CTA() falhou")));
    // Exactly two messages: the calls that returned false must not have said anything.
    EXPECT_EQ(d.takeMessages(), (QStringList{QStringLiteral("Expressão [SALATU_CTA()] Conta não informada."),
                                             QStringLiteral("Expressão [GER_EXTENSO()] Conta ou Fórmula não informada.")}));
}

TEST_P(RelBalanceteTest, TheCsvWithoutPageBreaksIsSplitAtTheLimitWithTheTitleOnEachPart)
{
    ScreenDriver d;
    auto *tela = abre(d);
    // The limit is set on the class and not on this screen. Four lines are allowed per file, and
    // the title line counts as one of them.
    TfrRelBalancete::SetLimiteLinhasCSV(4);
    QTemporaryDir dir;
    // In the third case the line made only of separators and blanks is dropped before counting.
    // The title and rows 1 to 3 fill the first part, the title and rows 4 to 6 the second.
    // Reaching the limit opens the next part at once, so a third one holds the title alone.
    const struct {
        const char *caso;
        QStringList linhas;
        QList<QStringList> partes;
    } casos[] = {
        {"under the limit: rewritten in place without separator-only lines",
         {"Titulo;A", "1;x", ";;", "2;y"},
         {{"Titulo;A", "1;x", "2;y"}}},
        {"exactly the limit: a second part with the title alone",
         {"Titulo;A", "1;x", "2;y", "3;z"},
         {{"Titulo;A", "1;x", "2;y", "3;z"}, {"Titulo;A"}}},
        {"over the limit: parts of four lines, each with the title",
         {"Titulo;A", "1;x", "2;y", "  ;  ", "3;z", "4;w", "5;v", "6;u", ""},
         {{"Titulo;A", "1;x", "2;y", "3;z"}, {"Titulo;A", "4;w", "5;v", "6;u"}, {"Titulo;A"}}},
    };
    // Numbers the files so that each case writes its own and finds no parts left by an earlier
    // one.
    int n = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const QString arquivo = dir.filePath(QStringLiteral("balancete%1.csv").arg(++n));
        escreveLinhas(arquivo, c.linhas);
        const QStringList arquivos = tela->DivideCSVEmPartes(arquivo);
        // Asserted because the loop below takes the expected parts by the same index.
        ASSERT_EQ(arquivos.size(), c.partes.size());
        for (int i = 0; i < arquivos.size(); ++i)
            EXPECT_EQ(linhasDoArquivo(arquivos[i]), c.partes[i]) << arquivos[i].toStdString();
        // A file that stays below the limit keeps its name. Once it is split, the parts are
        // numbered from 1 before the extension.
        if (c.partes.size() == 1) {
            EXPECT_EQ(arquivos[0], arquivo);
        } else {
            EXPECT_FALSE(QFile::exists(arquivo)) << "the original goes once every part is written";
            EXPECT_TRUE(arquivos[0].endsWith(QStringLiteral("balancete%1_1.csv").arg(n)));
        }
    }
    const QStringList msgs = d.takeMessages();
    // The first case stays below four lines and says nothing, the second reaches the limit once
    // and the third twice, which makes three messages.
    EXPECT_EQ(msgs.size(), 3) << "the line limit is told for each file that reaches it";
}


// The hand-worked company printed and exported from the screen: the fiscal
// trial balance of company 1 for the first quarter (see BalanceteFixture.h).
TEST_P(RelBalanceteTest, TheHandWorkedCompanyPrintsAndExportsWithBalancedTotals)
{
    ScreenDriver d;
    auto *tela = abreEmpresa1(d);
    d.click(QStringLiteral("spPreviaImpressao"));
    ASSERT_EQ(saida->saidas().size(), 1u) << d.messages().join(QLatin1Char('|')).toStdString();
    ASSERT_NE(tela->FMontagem, nullptr);

    // Debits equal credits over the analytic accounts (Salários, back to zero
    // in March, is left out: no balance and no option asking for it).
    ClientDataSet &ds = tela->FMontagem->DadosBalancete();
    Currency debitos, creditos;
    // Only accounts of type 1 are added up. The title accounts already contain the amounts of the
    // accounts below them, and counting both would double the totals.
    for (ds.First(); !ds.EOF(); ds.Next())
        if (ds.FN("BDTIPCTA").AsInteger() == 1) {
            debitos += ds.FN("BDSALDO_DEB").AsCurrency();
            creditos += ds.FN("BDSALDO_CRE").AsCurrency();
        }
    EXPECT_EQ(debitos, R("1.290,00"));
    EXPECT_EQ(creditos, R("1.290,00"));

    const QString texto = pdfTexto(1);
    // The PDF writes amounts with a point for the thousands and a comma for the decimals; the CSV
    // below has the same 1.340,00 as 1340,00.
    for (const char *s : {"1.340,00", "1.600,00", "1.460,00", "700,00", "1.000,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s << "\n" << texto.toStdString();
    // Runs only when the environment variable names a folder, and turns the PDF into page pictures
    // to look at. The test's result does not depend on it.
    if (const QByteArray png = qgetenv("ZORV_RELATORIOS_PNG"); !png.isEmpty())
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("70"),
                                                       m_dir.filePath(QStringLiteral("saida_1.pdf")),
                                                       QString::fromLocal8Bit(png) + QStringLiteral("/balancete")});

    // The CSV without page breaks: one file, no separator-only lines.
    const QString csv = m_dir.filePath(QStringLiteral("balancete.csv"));
    // Fixes where the export goes, so the test knows which file to read.
    tela->setExportFileName(csv);
    // One handler serves the preview and the exports; the button passed as sender decides which
    // output is made.
    tela->spPreviaImpressaoClick(tela->spExportaCSVSemQuebraPag);
    const QStringList linhas = linhasDoArquivo(csv);
    ASSERT_FALSE(linhas.isEmpty()) << d.messages().join(QLatin1Char('|')).toStdString();
    bool caixa = false;
    // The row of Caixa is found by its long code and must hold both amounts on the same line. The
    // flag is assigned anew at each match, so the last matching line decides.
    for (const QString &l : linhas) {
        EXPECT_FALSE(l.trimmed().isEmpty());
        if (l.contains(QStringLiteral("1.1.01.001")))
            caixa = l.contains(QStringLiteral("1340,00")) && l.contains(QStringLiteral("570,00"));
    }
    EXPECT_TRUE(caixa) << linhas.join(QLatin1Char('\n')).toStdString();
}

// The company heads every page; a page per account group gives several.
TEST_P(RelBalanceteTest, EveryPageHeaderNamesTheCompany)
{
    ScreenDriver d;
    abreEmpresa1(d);
    // Asks for a new page at each account group, which gives the test several headers to look at.
    clica(d, QStringLiteral("ckPulPagGrup"));
    d.click(QStringLiteral("spPreviaImpressao"));
    ASSERT_EQ(saida->saidas().size(), 1u) << d.messages().join(QLatin1Char('|')).toStdString();
    // The laid-out text separates pages with a form feed. One after the last page would leave an
    // empty piece at the end, so blank pieces are removed there, and only there: an empty page in
    // the middle still counts and fails the test.
    QStringList paginas = pdfTexto(1).split(QLatin1Char('\f'));
    while (!paginas.isEmpty() && paginas.last().trimmed().isEmpty())
        paginas.removeLast();
    // Ativo, Passivo, Receitas, Despesas: a page each, none left empty by
    // the blank lines ahead of the titles.
    ASSERT_EQ(paginas.size(), 4) << pdfTexto(1).toStdString();
    // The page may begin with blank lines, so the first line with any text is taken as the start
    // of the header.
    for (const QString &pagina : paginas) {
        QString primeira;
        for (const QString &l : pagina.split(QLatin1Char('\n')))
            if (!l.trimmed().isEmpty()) {
                primeira = l;
                break;
            }
        EXPECT_TRUE(primeira.contains(QStringLiteral("Empresa 1"))) << pagina.toStdString();
    }
    // The same optional page pictures as in the test before, under another name so that the two
    // sets do not overwrite each other.
    if (const QByteArray png = qgetenv("ZORV_RELATORIOS_PNG"); !png.isEmpty())
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("70"),
                                                       m_dir.filePath(QStringLiteral("saida_1.pdf")),
                                                       QString::fromLocal8Bit(png) + QStringLiteral("/paginas")});
}

// "Exportar CSV com cabeçalho": the company and the title with its period on
// top of each CSV file, the table below as without it; the parts of a CSV
// without page breaks leave room for them under the line limit.
TEST_P(RelBalanceteTest, TheCsvHeaderOptionPutsCompanyAndTitleOnTopOfEachFile)
{
    // Makes one export on a screen of its own and returns every file written, each as its list of
    // lines. The name must differ between calls, since the files share one folder and are
    // recognised by it.
    auto exporta = [this](bool cabecalho, bool semQuebra, qint64 limite, const QString &nome) {
        ScreenDriver d;
        auto *tela = abreEmpresa1(d);
        if (cabecalho)
            clica(d, QStringLiteral("ckCsvCabecalho"));
        // Set on every call because the value lives on the class: otherwise the limit of an
        // earlier export would carry over.
        TfrRelBalancete::SetLimiteLinhasCSV(limite);
        const QString csv = m_dir.filePath(nome + QStringLiteral(".csv"));
        tela->setExportFileName(csv);
        // The two CSV buttons go through the same handler; the one for no page breaks is the one
        // that splits at the limit.
        tela->spPreviaImpressaoClick(semQuebra ? tela->spExportaCSVSemQuebraPag : tela->spExportaCSV);
        d.takeMessages();
        QList<QStringList> arquivos;
        QStringList nomes{csv};
        // A split removes the file of the plain name, so its absence means parts. They are looked
        // for from number 1 upwards until one is missing, which relies on numbering without gaps.
        if (!QFile::exists(csv)) {
            nomes.clear();
            for (int parte = 1; QFile::exists(csvPartFileName(csv, parte)); ++parte)
                nomes << csvPartFileName(csv, parte);
        }
        for (const QString &n : nomes) {
            QFile f(n);
            f.open(QIODevice::ReadOnly);
            // The header is put above the table, but the byte order mark must stay ahead of it: in
            // the middle of a file it would be read as a stray character. peek looks at the bytes
            // without moving the read position.
            EXPECT_TRUE(f.peek(3) == QByteArray("\xEF\xBB\xBF")) << "the byte order mark stays first: " << n.toStdString();
            arquivos << linhasDoArquivo(n);
        }
        return arquivos;
    };
    // The export without the header is the reference for the other two.
    const QList<QStringList> sem = exporta(false, false, 0, QStringLiteral("sem"));
    ASSERT_EQ(sem.size(), 1);
    // At least nine lines, so that the comparisons below have real rows to work on.
    ASSERT_GT(sem[0].size(), 8);
    const QString titulos = sem[0][0];
    EXPECT_FALSE(titulos.contains(QStringLiteral("Empresa 1")));

    const QList<QStringList> com = exporta(true, false, 0, QStringLiteral("com"));
    ASSERT_EQ(com.size(), 1);
    // Exactly two more lines than the reference: company and title.
    ASSERT_EQ(com[0].size(), sem[0].size() + 2);
    EXPECT_EQ(com[0][0], QStringLiteral("1 - Empresa 1"));
    EXPECT_TRUE(com[0][1].contains(QStringLiteral("01/01/2024")) && com[0][1].contains(QStringLiteral("31/03/2024")))
        << com[0][1].toStdString();
    EXPECT_FALSE(com[0][1].contains(QStringLiteral("CampoIdiomaItens"))) << com[0][1].toStdString();
    // Below the two header lines the table must be the reference line for line.
    EXPECT_EQ(com[0].mid(2), sem[0]);

    // Six lines per file at most: two of header, the column titles and three rows.
    const QList<QStringList> partes = exporta(true, true, 6, QStringLiteral("partes"));
    ASSERT_GE(partes.size(), 2);
    QStringList linhas;
    for (const QStringList &p : partes) {
        EXPECT_LE(p.size(), 6);
        // Asserted because the next lines read the first three entries of the part.
        ASSERT_GE(p.size(), 3);
        EXPECT_EQ(p[0], QStringLiteral("1 - Empresa 1"));
        EXPECT_EQ(p[2], titulos);
        // Drops the header and the column titles, so that only the rows of all the parts are
        // collected, one after the other.
        linhas << p.mid(3);
    }
    QStringList esperadas;
    // The export without page breaks leaves out blank lines and lines made only of semicolons, so
    // they are taken out of the reference too. A line counts as such when it equals a run of
    // semicolons of its own length. The column titles are skipped, as they repeat in each part.
    for (const QString &l : sem[0].mid(1))
        if (!l.trimmed().isEmpty() && l.trimmed() != QString(l.trimmed().size(), QLatin1Char(';')))
            esperadas << l;
    EXPECT_EQ(linhas, esperadas) << "every row once, in order";
}

// --- navigation -----------------------------------------------------------------------------------------------------------

TEST_P(RelBalanceteTest, AClickOnAnAccountPrintsItsLedgerAndKeepsTheHostCompany)
{
    ScreenDriver d;
    auto *tela = abre(d);
    tela->rgContabilizacao->SetItemIndex(0);
    // Entries 0 and 2 are the two account forms that the ledger's radio group offers together as
    // its choice 2.
    tela->clImpCta->item(0)->setCheckState(Qt::Checked);
    tela->clImpCta->item(2)->setCheckState(Qt::Checked);
    // Given a known value, so that the check after the click can tell whether the ledger left its
    // own company behind in the host.
    hostGlobals().WP_EMPRESA = 1;
    // The tag of the clicked view is a row of fields parted by bars: company first, account
    // second. The last argument tells whether Ctrl was held.
    tela->ClicaConta(QStringLiteral("mmBDCTALON"), QStringLiteral("1|%1|1|0|0|0|False").arg(kCaixa), false);
    auto *razao = qobject_cast<TfrRelRazao *>(tela->UltimoRazao());
    // The cast gives null for another kind of screen as well as for none, and every line below
    // uses the result.
    ASSERT_NE(razao, nullptr);
    EXPECT_EQ(razao->edCODEMP->ValorInteger(), 1);
    // The account is both the first and the last of the range, so the ledger covers it alone, over
    // the same dates as the trial balance.
    EXPECT_EQ(razao->edCODCTAINI->ValorInteger(), kCaixa);
    EXPECT_EQ(razao->edCODCTAFIN->ValorInteger(), kCaixa);
    EXPECT_EQ(razao->edDatIni->GetData(), QDate(2024, 1, 1));
    EXPECT_EQ(razao->edDatFin->GetData(), QDate(2024, 3, 31));
    EXPECT_EQ(razao->rgImpCta->ItemIndex(), 2) << "\"Curta\" and \"Longa\": both";
    EXPECT_EQ(razao->rgModelo->ItemIndex(), 0);
    EXPECT_TRUE(razao->edCODEMP->isEnabled());
    EXPECT_EQ(hostGlobals().WP_EMPRESA, 1) << "the host's company is put back";
    ASSERT_EQ(saida->saidas().size(), 1u) << d.messages().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(tela->ckConsolidaConformeFiltro->isEnabled());

    // Other views, and empty tags, do nothing.
    tela->ClicaConta(QStringLiteral("mmOutro"), QStringLiteral("1|11|1|0|0|0|False"), false);
    tela->ClicaConta(QStringLiteral("MMBDNOMCTA"), QString(), false);
    // Still the one ledger from before: neither the unknown view nor the empty tag printed
    // another.
    EXPECT_EQ(saida->saidas().size(), 1u);
}

TEST_P(RelBalanceteTest, CtrlClickOpensTheOnScreenLedgerWithItsFifteenParameters)
{
    ScreenDriver d;
    auto *tela = abre(d);
    // The blanks around the fields are there on purpose: the account must arrive as 13 without
    // them, and the 100 in the fourth field as parameter 7.
    tela->ClicaConta(QStringLiteral("MMBDCODTPLA"), QStringLiteral(" 1 | 13 | 1 | 100 |0|0|False"), true);
    // TelaGravadora stands in for the on-screen ledger and keeps what it was given in a static
    // list, so the list can be read without a pointer to the screen.
    const QStringList p = TelaGravadora::recebidos();
    ASSERT_EQ(p.size(), 15);
    EXPECT_EQ(p[0], QStringLiteral("1"));
    EXPECT_EQ(p[1], QStringLiteral("13"));
    // A control is recorded by its object name, so these entries show that the controls themselves
    // are handed over, not their values.
    EXPECT_EQ(p[2], QStringLiteral("edDatIni"));
    EXPECT_EQ(p[3], QStringLiteral("edDatFin"));
    EXPECT_EQ(p[5], QStringLiteral("rgContabilizacao"));
    EXPECT_EQ(p[7], QStringLiteral("100"));
    EXPECT_EQ(p[14], QStringLiteral("ckCC"));
    EXPECT_EQ(TelaGravadora::dono(), tela);
    // The ledger on screen prints nothing, unlike the plain click of the test before.
    EXPECT_TRUE(saida->saidas().empty());
}

TEST_P(RelBalanceteTest, AnAccountNotPreparedForTheCompanyIsRefused)
{
    // Company 1 is given a list of its own with Banco alone, so the click on Caixa further down is
    // for an account outside it.
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_CONTAS_EMPRESA (BDCODEMP, BDCODPLAPADRAO, BDCODTPLA) VALUES (1, 10, ?)"),
              {kBanco});
    ScreenDriver d;
    auto *tela = abre(d);
    // Drops whatever the opening said, so that the refusal is the only message compared.
    d.takeMessages();
    tela->ClicaConta(QStringLiteral("MMBDCTALON"), QStringLiteral("1|%1|1|0|0|0|False").arg(kCaixa), false);
    EXPECT_EQ(d.takeMessages(),
              QStringList{QStringLiteral("Esta conta não está preparada em \"Contas contábeis por empresa\" para esta empresa.")});
    // The refusal comes before a ledger is created, not after.
    EXPECT_EQ(tela->UltimoRazao(), nullptr);
    EXPECT_FALSE(tela->ckTodasContas->isEnabled()) << "a company restricted to its accounts has no \"all accounts\"";
}

TEST_P(RelBalanceteTest, HoverTextOnlyOverAccountViewsOfAccounts)
{
    ScreenDriver d;
    auto *tela = abre(d);
    const QString texto = QStringLiteral("Razão (Click), Razão em vídeo (Ctrl + Click)");
    // The name of the view is accepted in either case, as the beginnings mm and MM show.
    EXPECT_EQ(tela->TextoSobreObjeto(QStringLiteral("mmBDNOMCTA"), QStringLiteral("1|11|1|0|0|0|False")), texto);
    EXPECT_EQ(tela->TextoSobreObjeto(QStringLiteral("MMBDCTALON"), QStringLiteral("1|11|2|0|0|0|False")), texto);
    // The third field decides here: with 1 or 2 the text appears, with 0 it does not, although the
    // view is the same.
    EXPECT_TRUE(tela->TextoSobreObjeto(QStringLiteral("MMBDCTALON"), QStringLiteral("1|1|0|0|0|0|False")).isEmpty());
    // A valid account tag is not enough; the view has to be one of those that show the account.
    EXPECT_TRUE(tela->TextoSobreObjeto(QStringLiteral("MMBDTIPO"), QStringLiteral("1|11|1|0|0|0|False")).isEmpty());
}

TEST_P(RelBalanceteTest, DoubleClickOnAReferentialWarningOpensThePreparationOnItsAccount)
{
    ScreenDriver d;
    auto *tela = abre(d);
    // Worded much like the real warning but added without the CONTA detail. A double click must go
    // by the detail, not by the text.
    tela->Inconsistencias_QZM->Add_Atencao(QStringLiteral("Outra coisa, mas não possui preparação de conta referencial."));
    tela->Inconsistencias_QZM->Add_Atencao(
        QStringLiteral("A conta contábil 123456 apresenta saldo e/ou movimentação, mas não possui preparação de conta "
                       "referencial. Verifique a preparação antes de prosseguir. Para ajustar, dê um duplo clique."),
        nullptr, QJsonObject{{QStringLiteral("CONTA"), 123456}});
    tela->Inconsistencias_QZMExecuteItem(0);
    EXPECT_TRUE(TelaGravadora::recebidos().isEmpty()) << "a line without an account opens nothing";
    tela->Inconsistencias_QZMExecuteItem(1);
    // The year of the start date, the chart and, in the last place, the account of the warning.
    EXPECT_EQ(TelaGravadora::recebidos(),
              (QStringList{QStringLiteral("2024"), QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("123456")}));
}

TEST_P(RelBalanceteTest, DoubleClickOnAReferentialWarningPositionsAnOpenConfigurationInstead)
{
    ScreenDriver d;
    auto *tela = abre(d);
    // Two configuration screens exist at once, and only one will be shown. The test tells them
    // apart by the accounts each one was positioned on.
    TfrConfiguraPreparacaoContaReferencialECF escondida, aberta;
    tela->Inconsistencias_QZM->Add_Atencao(QStringLiteral("A conta contábil 123456 apresenta saldo e/ou movimentação, mas "
                                                          "não possui preparação de conta referencial."),
                                           nullptr, QJsonObject{{QStringLiteral("CONTA"), 123456}});
    // A configuration screen built but not shown is not open: the preparation opens.
    tela->Inconsistencias_QZMExecuteItem(0);
    EXPECT_TRUE(escondida.contas.isEmpty());
    // value() gives an empty text when the list is shorter, so a preparation that did not open
    // fails the check instead of reading past the end.
    EXPECT_EQ(TelaGravadora::recebidos().value(3), QStringLiteral("123456"));

    // The static list still holds the call before; without clearing it the check at the end would
    // always find something.
    TelaGravadora::recebidos().clear();
    aberta.show();
    tela->Inconsistencias_QZMExecuteItem(0);
    EXPECT_EQ(aberta.contas, QList<int>{123456});
    EXPECT_TRUE(TelaGravadora::recebidos().isEmpty()) << "an open configuration is positioned, nothing else opens";
}

TEST_P(RelBalanceteTest, TheAuditorsListOpensTheTrialBalanceOnAProblem)
{
    ScreenDriver d;
    QWidget auditor;
    // The caller is a plain widget known only by this object name; the screen of the auditor
    // itself is not needed.
    auditor.setObjectName(QStringLiteral("frConsultaInconformidadesAuditorContabil"));
    TListaObj p;
    // Company, first month and last month in one text, the months as year and month. 202401
    // becomes 1 January and 202403 becomes 31 March, the last day of that month.
    p.AddNew<TString_Padrao_QZM>(QStringLiteral("1.202401.202403"));
    p.AddNew<TString_Padrao_QZM>(QStringLiteral("ckResumo"));
    // Opened by class name with the caller as owner, as another subsystem would do it. The cast
    // gives null if the class name leads to another screen, which the assertion below catches.
    auto *tela = d.adopt(qobject_cast<TfrRelBalancete *>(
        TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrRelBalancete"), &auditor, p)));
    ASSERT_NE(tela, nullptr);
    EXPECT_EQ(tela->edCODEMP->ValorInteger(), 1);
    EXPECT_EQ(tela->edDatIni->GetData(), QDate(2024, 1, 1));
    EXPECT_EQ(tela->edDatFin->GetData(), QDate(2024, 3, 31));
    EXPECT_FALSE(auditor.isEnabled()) << "the owner waits while the trial balance is open";
    // Destroying the screen must be enough to release the owner, with no closing call before it.
    delete tela;
    EXPECT_TRUE(auditor.isEnabled());
}

TEST_P(RelBalanceteTest, TheClosingsSelectionOpensByClassNameWithTheHolder)
{
    ScreenDriver d;
    auto *tela = abre(d);
    // The selection button is disabled until closings are ignored, so this tick has to come first.
    clica(d, QStringLiteral("ckIgnoraZeramento"));
    d.click(QStringLiteral("spSelecionaZeramento"));
    // The holder is handed over as an object and recorded by its name, so the selection screen
    // works on the trial balance's own FDadosZeramentos.
    EXPECT_EQ(TelaGravadora::recebidos(), QStringList{QStringLiteral("FDadosZeramentos")});
    // The holder must already carry the state of the screen when the selection opens: closings
    // ignored, and the final date of the quarter.
    EXPECT_TRUE(tela->FDadosZeramentos->DadosTela().IgnoraZer);
    EXPECT_EQ(tela->FDadosZeramentos->DadosTela().DatFin, QDate(2024, 3, 31));
}

// TEST_P only declares the cases; they run once the suite is instantiated, here for each database
// backend. A new TEST_P of this suite is picked up without being listed.
ZORV_ON_EACH_BACKEND(RelBalanceteTest);

} // namespace zorv::test
