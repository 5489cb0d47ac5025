// The formula-plan register, its list and the two screens that turn chart
// accounts into lines, driven as a user drives them. Chart and helpers in
// PlanoFormulasFixture.h.

#include "tests/formulas/PlanoFormulasFixture.h"

#include "formulas/uCadPlanoFormulas.h"
#include "formulas/uConsultaPlanoFormulas.h"
#include "formulas/uImportaFormulas.h"
#include "formulas/uSelecionaContasFormulas.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TPlanoFormulaMGR.h"
#include "platform/db/Sql.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/TComboBox_FormulaRelatorio.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "tests/support/ScreenDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QTreeWidget>

#include <memory>

namespace zorv::test {
namespace {

// Adds to the database fixture what the screens need to run: the shared data modules, the
// registered screen classes and a hidden progress display. Its helpers type a new plan, load a
// stored one and read which options are enabled.
class PlanoFormulasTela : public PlanoFormulasTest {
protected:
    void SetUp() override
    {
        PlanoFormulasTest::SetUp();
        m_modulos = std::make_unique<QObject>();
        createFrameworkDataModules(m_modulos.get());
        TfrStatusProcesso::SetVisivel(false);
        // A class that is already registered is left as it is. The names registered here are
        // remembered so that TearDown takes back only those.
        for (const auto &[nome, ini] :
             {std::pair{"TfrCadPlanoFormulas", &uCadPlanoFormulas_Initialization},
              std::pair{"TfrConsultaPlanoFormulas", &uConsultaPlanoFormulas_Initialization}})
            if (!ClassRegistry::instance().isRegistered(QString::fromLatin1(nome))) {
                ini();
                m_registrados << QString::fromLatin1(nome);
            }
    }
    void TearDown() override
    {
        if (m_registrados.contains(QStringLiteral("TfrCadPlanoFormulas")))
            uCadPlanoFormulas_Finalization();
        if (m_registrados.contains(QStringLiteral("TfrConsultaPlanoFormulas")))
            uConsultaPlanoFormulas_Finalization();
        // Teardown runs in the reverse order of SetUp: screen classes, then modules, then the base
        // fixture that was set up before them.
        m_modulos.reset();
        PlanoFormulasTest::TearDown();
    }

    // A new plan on screen: code, short name, name, kind and chart typed.
    TfrCadPlanoFormulas *novo(ScreenDriver &d, int codigo, int tipo, const QString &planoContas)
    {
        // The combo index doubles as the kind number. Since the kind is set from code, the focus
        // before it and the tab after it supply the entering and leaving that a user would cause.
        // The chart comes after the kind because the link option depends on both.
        auto *t = d.open<TfrCadPlanoFormulas>(QStringLiteral("TfrCadPlanoFormulas"));
        d.fill(QStringLiteral("edCODPFOR"), QString::number(codigo));
        d.fill(QStringLiteral("edAPEPFOR"), QStringLiteral("P%1").arg(codigo));
        d.fill(QStringLiteral("edNOMPFOR"), QStringLiteral("Plano %1").arg(codigo));
        d.focus(QStringLiteral("edTIPFOR"));
        t->edTIPFOR->setCurrentIndex(tipo);
        d.tab();
        d.fill(QStringLiteral("edCODPLAPADRAO"), planoContas);
        return t;
    }
    // An existing plan loaded by its code.
    TfrCadPlanoFormulas *abre(ScreenDriver &d, int codigo)
    {
        auto *t = d.open<TfrCadPlanoFormulas>(QStringLiteral("TfrCadPlanoFormulas"));
        d.fill(QStringLiteral("edCODPFOR"), QString::number(codigo));
        return t;
    }
    // Enabled state of the options: totalizer, link, CPC 26, layout 8, nature.
    static QString habilitadas(TfrCadPlanoFormulas *t)
    {
        // The letters stand in the order of opcoesTexto in the rules test, but a cleared option
        // shows as - too, so -TcTc there reads -T-T- here. The casts give the braced list a single
        // element type, without which the range-for could not deduce it.
        QString s;
        for (QWidget *w : {static_cast<QWidget *>(t->cbTotalizadorECD), static_cast<QWidget *>(t->ckCadAutomatico),
                           static_cast<QWidget *>(t->ckESTRUTURADMPLCPC26), static_cast<QWidget *>(t->ckDRELeiaute8),
                           static_cast<QWidget *>(t->ckNaturezaTitulo)})
            s += w->isEnabled() ? QLatin1Char('T') : QLatin1Char('-');
        return s;
    }

    std::unique_ptr<QObject> m_modulos;
    QStringList m_registrados;
};

TEST_P(PlanoFormulasTela, ANewIncomeStatementPlanOffersItsOptionsAndTakesChosenAccounts)
{
    ScreenDriver d;
    auto *t = novo(d, 1, tpfDRE, QStringLiteral("10"));
    EXPECT_TRUE(t->Inserindo());
    EXPECT_EQ(habilitadas(t), QStringLiteral("-T-T-"));
    EXPECT_TRUE(t->edCopiaPlano->isEnabled());
    // The automatic link asks before it is switched on for good.
    d.answer(mrNo);
    // The answer is queued before the click because the question comes up during it. With No the
    // box ends unticked and can be tried again; with Yes it stays ticked and locks.
    d.click(QStringLiteral("ckCadAutomatico"));
    EXPECT_FALSE(t->ckCadAutomatico->isChecked());
    EXPECT_TRUE(t->ckCadAutomatico->isEnabled());
    d.answer(mrYes);
    d.click(QStringLiteral("ckCadAutomatico"));
    EXPECT_TRUE(t->ckCadAutomatico->isChecked());
    EXPECT_FALSE(t->ckCadAutomatico->isEnabled());
    // The list holds the question twice, once for each click. Taking the messages also empties the
    // driver's list, so the check after the save sees only what the save itself says.
    EXPECT_EQ(d.takeMessages(),
              QStringList(2, QStringLiteral("Ao habilitar esse parâmetro, o mesmo não poderá ser desabilitado. "
                                            "Deseja continuar?")));
    d.click(QStringLiteral("ckDRELeiaute8"));
    d.screenshot(QStringLiteral("cadastro_plano_formulas"));

    d.click(QStringLiteral("spOK"));
    EXPECT_TRUE(d.takeMessages().isEmpty());
    const auto plano = TPlanoFormulaMGR::Le(conn(), 1);
    ASSERT_TRUE(plano.has_value());
    EXPECT_EQ(plano->TIPFOR, tpfDRE);
    EXPECT_EQ(plano->CODPLAPADRAO, 10);
    EXPECT_TRUE(plano->CADAUTOMATICO);
    EXPECT_TRUE(plano->DRELEIAUTE8);

    // The account selection opens on the new plan, nothing ticked.
    TfrSelecionaContasFormulas *sel = t->SelecaoContas();
    ASSERT_NE(sel, nullptr);
    d.switchTo(QStringLiteral("frSelecionaContasFormulas"));
    EXPECT_EQ(sel->windowTitle(), QStringLiteral("Seleciona contas para o plano de fórmulas"));
    EXPECT_TRUE(sel->ClassificacoesMarcadas().isEmpty());
    EXPECT_EQ(sel->ckClass->topLevelItemCount(), 4);
    ASSERT_TRUE(sel->Marca(QStringLiteral("1"), true));
    ASSERT_TRUE(sel->Marca(QStringLiteral("1.01"), true));
    d.screenshot(QStringLiteral("seleciona_contas_formulas"));
    d.click(QStringLiteral("spConfirmar"));
    // Each ticked account becomes a line. Account 1.01 gets the formula CONTA(25), while account 1
    // shows - in that place.
    EXPECT_EQ(linhas(1), (QStringList{QStringLiteral("1|0|0|-|Ativo"), QStringLiteral("1.01|1|0|CONTA(25)|Caixa")}));
}

TEST_P(PlanoFormulasTela, OptionsFollowTheKind)
{
    // Plans 5 and 6 differ only in the line that 5 holds, which isolates the effect of a line on
    // the locks. Plan 7 has lines on two levels, 1 and 1.01, for the totalizer list.
    novoPlano(5, tpfDMPL, 10);
    novaLinha(5, 1, QStringLiteral("1"), 0);
    novoPlano(6, tpfDMPL, 10);
    novoPlano(7, tpfDRE, 10);
    novaLinha(7, 1, QStringLiteral("1"), 0);
    novaLinha(7, 2, QStringLiteral("1.01"), 1);
    ScreenDriver d;
    {
        auto *t = novo(d, 1, tpfDLPA, QStringLiteral("10"));
        EXPECT_EQ(habilitadas(t), QStringLiteral("----T")); // a DLPA: the nature option only
        // A change of kind must refresh the options at once, without leaving the field. The
        // strings match the rows for new plans of kinds 9, 10 and 3 in the rules test.
        t->edTIPFOR->setCurrentIndex(tpfDemonstrativoMensal);
        EXPECT_EQ(habilitadas(t), QStringLiteral("-T---")); // monthly: the link, not layout 8
        t->edTIPFOR->setCurrentIndex(tpfBalancoPatrimonial);
        EXPECT_EQ(habilitadas(t), QStringLiteral("-T--T"));
        t->edTIPFOR->setCurrentIndex(tpfDMPL);
        EXPECT_EQ(habilitadas(t), QStringLiteral("--T-T"));
        // CPC 26 and the nature of titles exclude each other.
        d.click(QStringLiteral("ckESTRUTURADMPLCPC26"));
        // The exclusion works from either side and lasts while the box is ticked: CPC 26 on locks
        // nature, CPC 26 off frees it, then nature on locks CPC 26.
        EXPECT_FALSE(t->ckNaturezaTitulo->isEnabled());
        d.click(QStringLiteral("ckESTRUTURADMPLCPC26"));
        EXPECT_TRUE(t->ckNaturezaTitulo->isEnabled());
        d.click(QStringLiteral("ckNaturezaTitulo"));
        EXPECT_FALSE(t->ckESTRUTURADMPLCPC26->isEnabled());
        // Without a chart there is no link.
        t->edTIPFOR->setCurrentIndex(tpfDRE);
        d.fill(QStringLiteral("edCODPLAPADRAO"), QString());
        EXPECT_FALSE(t->ckCadAutomatico->isEnabled());
        // Closing with unsaved typing asks first, so Yes is queued beforehand. The question is
        // then discarded so that it does not turn up in a later check of messages.
        d.answer(mrYes);
        d.closeScreen();
        d.takeMessages();
    }
    {
        // A DMPL with a line keeps its structure; an empty one may change it.
        auto *t = abre(d, 5);
        EXPECT_FALSE(t->ckESTRUTURADMPLCPC26->isEnabled());
        // With a line present the chart and the copy source are locked along with the structure,
        // since the existing line was made under that chart.
        EXPECT_FALSE(t->edCODPLAPADRAO->isEnabled());
        EXPECT_FALSE(t->edCopiaPlano->isEnabled());
        d.closeScreen();
        t = abre(d, 6);
        EXPECT_TRUE(t->ckESTRUTURADMPLCPC26->isEnabled());
        d.closeScreen();
    }
    {
        // An income statement with lines offers its levels as totalizers.
        auto *t = abre(d, 7);
        EXPECT_TRUE(t->cbTotalizadorECD->isEnabled());
        EXPECT_EQ(t->cbTotalizadorECD->count(), 3);
        EXPECT_EQ(t->cbTotalizadorECD->itemText(0), QStringLiteral("[Nenhum]"));
        EXPECT_EQ(t->cbTotalizadorECD->itemText(2), QStringLiteral("Nível 2"));
        d.closeScreen();
    }
}

TEST_P(PlanoFormulasTela, RefusedSavesKeepTheScreenAndSayWhy)
{
    novoPlano(5, tpfDMPL, 10, true);
    novoPlano(7, tpfDRE, 10);
    novaLinha(7, 1, QStringLiteral("1"), 0);
    novoPlano(8, tpfDemonstrativoMensal, 10);
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_BASE_FORMULA_TMENSAL (BDCODPFOR, BDQUADRO, BDCODFOR, BDNOMFOR, "
                                     "BDCLAFOR) VALUES (8, 0, 1, 'Receita', '1')"));
    ScreenDriver d;
    {
        auto *t = novo(d, 1, tpfDMPL, QStringLiteral("10"));
        d.click(QStringLiteral("ckESTRUTURADMPLCPC26"));
        // Leaving the copy source (the last edit) forwards saves.
        d.fill(QStringLiteral("edCopiaPlano"), QStringLiteral("5"));
        // No click on spOK is needed here. A DMPL has the totalizer and the link disabled, so in
        // the order that UltimoEdit follows the copy source comes first among the enabled edits,
        // and leaving it starts the save that is refused.
        EXPECT_EQ(d.takeMessages(),
                  QStringList{QStringLiteral("Não é possível copiar um plano de formulas do padrão DMPL CPC 26.")});
        EXPECT_EQ(d.focusedName(), QStringLiteral("edCopiaPlano"));
        EXPECT_FALSE(TPlanoFormulaMGR::Le(conn(), 1).has_value());
        EXPECT_EQ(t->edCopiaPlano->Codigo(), QStringLiteral("5"));
        // With CPC 26 ticked the field looks up both sorts of DMPL, so plan 5 can be typed as a
        // source and it is the save that turns it down.
        EXPECT_EQ(t->edCopiaPlano->TipoCodigo(), tcPlanoFormulaDMPLeCPC26);
        d.answer(mrYes); // abandon the typed plan
        d.closeScreen();
        d.takeMessages();
    }
    const struct {
        int plano, novoTipo;
        const char *mensagem;
    } casos[] = {
        {7, tpfDemonstrativoMensal,
         "Já existem cadastros de fórmulas. Não é possível alterar o tipo para demonstrativo mensal."},
        {8, tpfDRE, "Já existem cadastros de fórmulas do demonstrativo mensal. Não é possível alterar o tipo."},
    };
    for (const auto &c : casos) {
        auto *t = abre(d, c.plano);
        t->edTIPFOR->setCurrentIndex(c.novoTipo);
        d.click(QStringLiteral("spOK"));
        EXPECT_EQ(d.takeMessages(), QStringList{QString::fromUtf8(c.mensagem)});
        // The stored kind must still be the old one: the refusal comes before anything is written,
        // although the screen already shows the new kind.
        EXPECT_EQ(TPlanoFormulaMGR::Le(conn(), c.plano)->TIPFOR, c.plano == 7 ? tpfDRE : tpfDemonstrativoMensal);
        d.answer(mrYes);
        d.closeScreen();
        d.takeMessages();
    }
}

TEST_P(PlanoFormulasTela, ANewPlanCopiesAnotherAndIsRemindedOfItsChart)
{
    novoPlano(1, tpfDRE, 10);
    novaLinha(1, 1, QStringLiteral("1"), 0);
    // Line codes 1 and 4 leave a gap, so a copy can be told from a renumbering: the comparison of
    // codigos below would fail if the new plan got 1 and 2.
    novaLinha(1, 4, QStringLiteral("1.01"), 1, 0, QStringLiteral("CONTA(25)"));
    ScreenDriver d;
    auto *t = novo(d, 2, tpfDRE, QStringLiteral("20"));
    // The copy source's list: income statements of every chart.
    d.focus(QStringLiteral("edCopiaPlano"));
    EXPECT_EQ(t->edCopiaPlano->TipoCodigo(), tcPlanoFormulaDRE);
    d.key(Qt::Key_F3);
    auto *lista = qobject_cast<TfrConsultaPlanoFormulas *>(d.switchTo(QStringLiteral("TfrConsultaPlanoFormulas")));
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->windowTitle(),
              QStringLiteral("Consulta do Plano de Fórmulas da Demonstração do Resultado do Exercício"));
    // Plan 1 is listed although it is on chart 10 and the new plan is on 20, which is the tag 1
    // case of the rules test. Plan 2 is not stored yet, so the count is 1.
    EXPECT_EQ(lista->GetDAOFactory()->RecordCount(), 1);
    d.screenshot(QStringLiteral("consulta_plano_formulas"));
    d.key(Qt::Key_Return);
    d.switchTo(QStringLiteral("frCadPlanoFormulas"));
    EXPECT_EQ(t->edCopiaPlano->Codigo(), QStringLiteral("1"));

    d.click(QStringLiteral("spOK"));
    // The reminder does not stop the save: source chart 10 against typed chart 20 gives the
    // message, and the copied lines are there right after.
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("O plano de contas informado difere do plano de contas a ser "
                                                           "copiado. Não se esqueça de verificar o plano de fórmulas.")});
    EXPECT_EQ(linhas(2), linhas(1));
    EXPECT_EQ(codigos(2), codigos(1));
    // The account selection of chart 20 follows; closing it adds nothing.
    ASSERT_NE(t->SelecaoContas(), nullptr);
    d.switchTo(QStringLiteral("frSelecionaContasFormulas"));
    d.click(QStringLiteral("spCancelar"));
    EXPECT_EQ(linhas(2).size(), 2);
}

TEST_P(PlanoFormulasTela, ImportScreenFillsTheRangeAndChecksIt)
{
    novoPlano(1, tpfDRE, 10);
    ScreenDriver d;
    auto *t = d.exibe(new TfrImportaFormulas(nullptr, 10, 1, 0));
    EXPECT_FALSE(t->edCODPLAPADRAO->isEnabled());
    EXPECT_EQ(t->edCODPLAPADRAO->ValorInteger(), 10);
    EXPECT_EQ(t->edNivelIni->value(), 1);
    EXPECT_EQ(t->edNivelFim->value(), 5);

    // Confirming without accounts says which is missing.
    d.click(QStringLiteral("spOK"));
    // The accounts are checked in order and the first gap ends the confirmation, so with both
    // empty only the initial one is reported.
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Informe a conta inicial.")});
    EXPECT_EQ(d.focusedName(), QStringLiteral("edContaInicial"));
    d.fill(QStringLiteral("edContaInicial"), QStringLiteral("26"));
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Informe a conta final.")});
    EXPECT_TRUE(linhas(1).isEmpty());

    // A final account before the initial one.
    d.fill(QStringLiteral("edContaFinal"), QStringLiteral("25"));
    // This check runs on leaving the field, without a click on spOK: 25 comes before the initial
    // account 26, and the focus goes back to the final account.
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("A conta final deve ser posterior ou igual à conta inicial.")});
    EXPECT_EQ(d.focusedName(), QStringLiteral("edContaFinal"));

    // Left empty, the edits take the chart's first and last accounts.
    d.fill(QStringLiteral("edContaFinal"), QString());
    // An emptied edit is filled with an end of the chart, 30 for the final account and 1 for the
    // initial. That also replaces the refused range of 26 to 25 with a valid one.
    EXPECT_EQ(t->edContaFinal->ValorInteger(), 30);
    d.fill(QStringLiteral("edContaInicial"), QString());
    EXPECT_EQ(t->edContaInicial->ValorInteger(), 1);
    EXPECT_TRUE(d.takeMessages().isEmpty());
    d.type(QStringLiteral("edNivelFim"), QStringLiteral("2"));
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Importação das fórmulas realizada com sucesso.")});
    // Both limits apply together: the range from account 1 to 30 takes in the whole chart, and the
    // upper level of 2 then leaves out the deeper account.
    EXPECT_EQ(linhas(1).size(), 9); // every account but 1.02.001 (level 3)
}

ZORV_ON_EACH_BACKEND(PlanoFormulasTela);

} // namespace
} // namespace zorv::test
