// The account-range report base, through the ledger print (its first
// subclass): levels, bold rule, account defaults and checks, secondary charts.

#include "tests/ledger/LedgerFixture.h"

#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TScreenUserConfig.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QToolButton>

namespace zorv::test {
namespace {

// Adds nothing to LedgerFixture; it gives these tests a suite name of their own, which the
// instantiation at the end needs. Each test opens the ledger print afresh and works on it through
// the driver or by calling the screen's methods directly.
class RelatorioContasTest : public LedgerFixture {};

TEST_P(RelatorioContasTest, LevelsFollowTheDeepestLevelOfTheChartAllChecked)
{
    ScreenDriver d;
    auto *tela = abreRazao(d);
    // The deepest level of chart 1 is 4 (1.1.01.001): "Analíticas" and levels 2 to 5.
    QStringList itens;
    for (int i = 0; i < tela->clNivelConta->count(); ++i) {
        itens << tela->clNivelConta->item(i)->text();
        EXPECT_EQ(tela->clNivelConta->item(i)->checkState(), Qt::Checked);
    }
    EXPECT_EQ(itens, (QStringList{QStringLiteral("Analíticas"), QStringLiteral("Nível 2"), QStringLiteral("Nível 3"),
                                  QStringLiteral("Nível 4"), QStringLiteral("Nível 5")}));
    EXPECT_EQ(tela->cbNegritarNivel->count(), 5);
    EXPECT_EQ(tela->cbNegritarNivel->currentIndex(), -1);
    // The list reports positions counted from 1, not captions: "Analíticas" gives 1, and "Nível
    // 3", at index 2, gives 3. Unchecking indexes 1, 3 and 4 below leaves 0 and 2, hence "1,3".
    EXPECT_EQ(tela->getNiveisSelecionado(tnsPlanoContas), QStringLiteral("1,2,3,4,5"));
    for (int i : {1, 3, 4})
        tela->clNivelConta->item(i)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(tela->getNiveisSelecionado(tnsPlanoContas), QStringLiteral("1,3"));

    // A chart whose deepest level value is 0 (company 3: levels 1 and 3 → 3).
    d.fill(QStringLiteral("edCODEMP"), QString::number(kRural));
    // Changing the company rebuilds the list. With 3 as the deepest level it holds "Analíticas"
    // and levels 2 to 4, which makes four items.
    EXPECT_EQ(tela->clNivelConta->count(), 4);
}

TEST_P(RelatorioContasTest, BoldRuleByChosenLevel)
{
    ScreenDriver d;
    auto *tela = abreRazao(d);
    const struct {
        int escolha;
        const char *cls;
        int tipo;
        bool negrito;
    } casos[] = {
        {-1, "1", 0, false},       {0, "1.1.01.001", 1, true}, {0, "1.1.01.001", 2, true},
        {0, "1", 0, false},        {2, "1.1.01", 0, true},     {2, "1.1.01", 2, true},
        {2, "1.1.01.001", 1, false}, {2, "1.1", 3, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.cls);
        tela->cbNegritarNivel->setCurrentIndex(c.escolha);
        EXPECT_EQ(tela->getNegritarNivel(QString::fromLatin1(c.cls), c.tipo), c.negrito);
        // The same rule is also reached by function name with variant arguments, and both routes
        // must agree.
        EXPECT_EQ(tela->UserFunction(QStringLiteral("GETNEGRITARNIVEL"), {QString::fromLatin1(c.cls), c.tipo}).toBool(),
                  c.negrito);
    }
}

TEST_P(RelatorioContasTest, EmptyAccountsTakeTheChartsEndsAndAnAnalyticStartIsARangeOfOne)
{
    ScreenDriver d;
    auto *tela = abreRazao(d);
    // Zero codes count as no account given, and the screen puts in the first and last accounts of
    // the chart. The name panel has to follow, so the default also looks up the account's name.
    contas(d, 0, 0);
    EXPECT_EQ(tela->edCODCTAINI->ValorInteger(), kAtivo);
    EXPECT_EQ(tela->edCODCTAFIN->ValorInteger(), kAluguel);
    EXPECT_EQ(tela->pnNOMCTAINI->text(), QStringLiteral("ATIVO"));

    // The final account still holds kAluguel from the step above. Typing an initial account that
    // takes postings moves it to that same account, and no message appears.
    d.fill(QStringLiteral("edCODCTAINI"), QString::number(kBanco));
    EXPECT_EQ(tela->edCODCTAFIN->ValorInteger(), kBanco);
    EXPECT_EQ(d.takeMessages(), QStringList());
}

TEST_P(RelatorioContasTest, AFinalAccountBeforeTheInitialOneIsToldEqualOnesPass)
{
    ScreenDriver d;
    auto *tela = abreRazao(d);
    // The initial account goes in first, so that the check made on the final account already has
    // the later one to compare with. The warning does not undo the entry.
    d.fill(QStringLiteral("edCODCTAINI"), QString::number(kReceita));
    d.fill(QStringLiteral("edCODCTAFIN"), QString::number(kCaixa));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("A conta final deve ser posterior ou igual à conta inicial.")});
    EXPECT_EQ(tela->edCODCTAFIN->ValorInteger(), kCaixa) << "the value stays";

    d.fill(QStringLiteral("edCODCTAINI"), QString::number(kAtivo));
    d.fill(QStringLiteral("edCODCTAFIN"), QString::number(kAtivo));
    // The earlier warning was already taken from the queue, so an empty list here covers both
    // fills with the same account.
    EXPECT_EQ(d.takeMessages(), QStringList());
}

TEST_P(RelatorioContasTest, MissingAccountsStopThePrintWithAWarning)
{
    ScreenDriver d;
    auto *tela = abreRazao(d);
    // The codes are blanked directly instead of being typed, since typed empty accounts would be
    // replaced by the ends of the chart and the warning could not be reached.
    tela->edCODCTAINI->SetCodigo(QString());
    tela->edCODCTAFIN->SetCodigo(QString());
    EXPECT_FALSE(tela->getAutoContas());
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Informe as contas contábeis!")});
}

TEST_P(RelatorioContasTest, WithoutPreparedSecondaryChartsTheMenuHoldsOnlyNenhum)
{
    ScreenDriver d;
    auto *tela = abreRazao(d);
    const auto itens = tela->pmPlanoSecundario->actions();
    // An assertion that ends the test is needed here, because the lines below index the first
    // action.
    ASSERT_EQ(itens.size(), 1);
    EXPECT_EQ(itens[0]->text(), QStringLiteral("Nenhum"));
    EXPECT_EQ(itens[0]->objectName(), QStringLiteral("miPlanoSecundario0"));
    itens[0]->trigger();
    // The item's code 0 stands for no secondary chart. Choosing it leaves the levels being read
    // from the main chart, as before the trigger.
    EXPECT_EQ(tela->getCodigoPlanoSecundario(), 0);
    EXPECT_EQ(tela->OnReferenciaPlanoSecundario(), QString());
    EXPECT_EQ(tela->getNiveisSelecionado(tnsPlanoContas), QStringLiteral("1,2,3,4,5"));
    EXPECT_EQ(tela->UserFunction(QStringLiteral("GETPLANOSECUNDARIO"), {}).toInt(), 0);
}

TEST_P(RelatorioContasTest, ADefaultConfigurationKeepsThePeriodAndAccountEditsLocked)
{
    ScreenDriver d;
    auto *tela = abreRazao(d);
    // The accounts are filled before the configuration is saved, so that the saved default
    // contains kCaixa and kBanco for the later check of the lent values.
    contas(d, kCaixa, kBanco);
    // The company's default configuration of the screen, then the toggle.
    TScreenUserConfig &cfg = *tela->ScreenUserConfig;
    // The kind of configuration and the company must be set before Save, because they decide where
    // it is stored. Going back to tscUser afterwards returns the screen to the user's own
    // configuration, from which the default is then switched on.
    cfg.setScreenConfig(tscConfigPadrao);
    cfg.setEmpresa(kEmpresa);
    ASSERT_TRUE(cfg.Save());
    cfg.setScreenConfig(tscUser);
    ASSERT_TRUE(tela->getPossuiConfigPadrao());
    tela->spConfigPadraoRel->setEnabled(true);
    tela->spConfigPadraoRel->setChecked(true);
    // In Qt, setChecked changes the state without emitting clicked, so the click handler is called
    // explicitly. Without it the edits would not be locked.
    tela->spConfigPadraoRelClick();
    for (QWidget *w : std::initializer_list<QWidget *>{tela->edDatIni, tela->edDatFin, tela->edCODCTAINI, tela->edCODCTAFIN})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(tela->edCODCTAFIN->ValorInteger(), kBanco) << "the default lends its values";

    // Whatever an edit's own set-up enabled, its after-load handler locks again.
    const std::pair<QWidget *, void (TfrRelatorio_Contas_Zorvanta::*)()> handlers[] = {
        {tela->edDatIni, &TfrRelatorio_Contas_Zorvanta::edDatIniAfterAllConfigScreen},
        {tela->edDatFin, &TfrRelatorio_Contas_Zorvanta::edDatFinAfterAllConfigScreen},
        {tela->edCODCTAINI, &TfrRelatorio_Contas_Zorvanta::edCODCTAINIAfterAllConfigScreen},
        {tela->edCODCTAFIN, &TfrRelatorio_Contas_Zorvanta::edCODCTAFINAfterAllConfigScreen},
    };
    for (const auto &[w, h] : handlers) {
        w->setEnabled(true);
        (tela->*h)();
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    }
    // Released, the edits are the user's again and the handlers leave them so.
    tela->spConfigPadraoRel->setChecked(false);
    // The loop above left the four edits disabled, so finding them enabled below shows that
    // switching the default off really gave them back.
    tela->spConfigPadraoRelClick();
    for (const auto &[w, h] : handlers) {
        (tela->*h)();
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    }
}

TEST_P(RelatorioContasTest, EmailTextAndReference)
{
    ScreenDriver d;
    auto *tela = abreRazao(d);
    EXPECT_EQ(tela->getDescricaoExportEmail(QString()),
              QStringLiteral("Prezado(a) Comercial Horizonte Ltda.\r\nSegue anexo o relatório Razão e Livro Caixa de "
                             "01/01/2024 até 29/02/2024.\r\n"));
    // The reference is year times 100 plus month, taken from the final date: 29/02/2024 gives
    // 202402, where the initial date would give 202401.
    EXPECT_EQ(tela->GetRefRelatorio(), 202402);
}

ZORV_ON_EACH_BACKEND(RelatorioContasTest);

} // namespace
} // namespace zorv::test
