// The company report bases: the company bar with its branches and cost
// centres, the period and book of the product's base, the economic-group
// menu, the values kept per user and the company's default configuration,
// and the formula and account variants.

#include "RelatorioFixture.h"

#include "platform/db/SchemaInfo.h"
#include "platform/report/TfrRelConsulta_Empresa_Conta_Padrao.h"
#include "platform/report/TfrRelatorio_Padrao_Demonstrativo_Formulas_Zorvanta.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TSelecionaCentroCustos_QZM.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

using namespace zorv;
using namespace zorv::testes;

namespace {

// The entries report with a "detail by branch" box and cost-centre boxes.
class TfrRelComCaixasTeste : public TfrRelLancamentosTeste {
public:
    // The boxes are built here because FormCreate below passes these pointers on, so they must be
    // filled by then. A call to FormCreate from a base constructor could not reach this class's
    // version, so the pointers cannot be read too early. The panel given as parent owns the boxes
    // and deletes them.
    explicit TfrRelComCaixasTeste(QWidget *parent = nullptr) : TfrRelLancamentosTeste(parent)
    {
        ckFilial = new QCheckBox(QStringLiteral("Detalhar por filial"), pnRelatorio_Padrao);
        ckFilial->setObjectName(QStringLiteral("ckFilial"));
        ckCC = new QCheckBox(QStringLiteral("Centros de custo"), pnRelatorio_Padrao);
        ckCC->setObjectName(QStringLiteral("ckCC"));
        ckMostraCC = new QCheckBox(QStringLiteral("Mostrar centros de custo"), pnRelatorio_Padrao);
        ckMostraCC->setObjectName(QStringLiteral("ckMostraCC"));
    }
    QCheckBox *ckFilial = nullptr;
    QCheckBox *ckCC = nullptr;
    QCheckBox *ckMostraCC = nullptr;

protected:
    // The boxes are handed over before the inherited FormCreate runs, so whatever it sets up from
    // them already finds them. The branch box is a plain field, while the two cost-centre boxes go
    // in together because the second depends on the first.
    void FormCreate() override
    {
        FCheckBoxFiliais = ckFilial;
        SetCheckBoxCC(ckCC, ckMostraCC);
        TfrRelLancamentosTeste::FormCreate();
    }
};

class EmpresaRelatorio : public RelatorioFixture {
protected:
    // Enters a code and validates it at once, so the checks that follow see the boxes and lists of
    // the new company and not those of the one before.
    void escolhe(TEdit_Codigo_Search_QZM *ed, int codigo)
    {
        ed->SetValorInteger(codigo);
        ed->Validar();
    }
};

// One screen goes through companies 1, 3 and 99 in turn, so each step also checks that nothing of
// the previous company is left behind.
TEST_P(EmpresaRelatorio, TheCompanyDecidesBranchesAndCostCentres)
{
    // Set before the screen opens, because an empty company field is filled from the host while
    // opening.
    hostGlobals().WP_EMPRESA = 1;
    auto tela = abre<TfrRelComCaixasTeste>();
    EXPECT_EQ(tela->edCODEMP->ValorInteger(), 1) << "an empty company takes the host's";
    EXPECT_EQ(tela->pnNOMEMP->text(), QStringLiteral("Comércio Silva Ltda"));
    EXPECT_EQ(tela->getNomeEmpresa(), QStringLiteral("Comércio Silva Ltda"));
    EXPECT_FALSE(tela->spCC->isHidden()) << "a screen with a cost-centre box offers the chooser";

    // Company 1 has a branch and a cost-centre plan.
    EXPECT_TRUE(tela->ckFilial->isEnabled());
    EXPECT_TRUE(tela->ckCC->isEnabled());
    EXPECT_FALSE(tela->spCC->isEnabled()) << "only while the box is ticked";
    EXPECT_FALSE(tela->ckMostraCC->isEnabled());
    // Ticking this box is what frees both the chooser button and the second box; the two checks
    // above pin down the locked state they start from.
    tela->ckCC->setChecked(true);
    EXPECT_TRUE(tela->spCC->isEnabled());
    EXPECT_TRUE(tela->ckMostraCC->isEnabled());
    // Nothing was picked in either chooser, so both start with everything selected. The branch
    // list counts the company itself: company 1 and its one branch give "1,2", hence "2 de 2" in
    // the hint.
    EXPECT_EQ(tela->SelecionaCentroCustos->GetCheckedItens(), QStringLiteral("1,2"));
    EXPECT_EQ(tela->GetSelecaoFiliais(), QStringLiteral("1,2"));
    EXPECT_TRUE(tela->SelecionaFiliais->TextoHint().contains(QStringLiteral("2 de 2")));

    // Company 3 has neither: the boxes are cleared and locked.
    tela->ckFilial->setChecked(true);
    // Both boxes are ticked first, as an unticked box would make the "cleared" checks below pass
    // without proving anything.
    tela->ckMostraCC->setChecked(true);
    escolhe(tela->edCODEMP, 3);
    EXPECT_FALSE(tela->ckFilial->isEnabled());
    EXPECT_FALSE(tela->ckFilial->isChecked());
    EXPECT_FALSE(tela->ckCC->isEnabled());
    EXPECT_FALSE(tela->ckCC->isChecked());
    EXPECT_FALSE(tela->ckMostraCC->isChecked());
    EXPECT_FALSE(tela->spCC->isEnabled());
    // With no branches the selection is not empty: it falls back to the company's own code, so a
    // filter built from it still finds company 3.
    EXPECT_EQ(tela->GetSelecaoFiliais(), QStringLiteral("3"));
    EXPECT_EQ(tela->GetCNPJ(), QStringLiteral("44.555.666/0001-99"));

    // A company that does not exist.
    escolhe(tela->edCODEMP, 99);
    // The typed 99 is not passed on: an unknown company reads as 0, and its branch selection is
    // empty, unlike company 3, which at least lists itself.
    EXPECT_EQ(tela->GetEmpresa(), 0);
    EXPECT_EQ(tela->getNomeEmpresa(), QString());
    EXPECT_EQ(tela->GetSelecaoFiliais(), QString());
}

TEST_P(EmpresaRelatorio, PeriodAndBookOfTheProductsBase)
{
    auto tela = abre();
    EXPECT_EQ(tela->edDatIni->GetData(), QDate(2024, 1, 1)) << "the host's month";
    EXPECT_EQ(tela->edDatFin->GetData(), QDate(2024, 1, 31));
    EXPECT_EQ(tela->GetContabilizacao(), 1);
    // The radio group counts from 0 and the book from 1, so item 1 gives book 2.
    tela->rgContabilizacao->SetItemIndex(1);
    EXPECT_EQ(tela->GetContabilizacao(), 2);
    // Both dates are output parameters, and the result tells whether they may be used. After the
    // final date is cleared only the result is checked, since the dates then have no agreed value.
    QDate i, f;
    EXPECT_TRUE(tela->GetPeriodoRelatorio(i, f));
    EXPECT_EQ(f, QDate(2024, 1, 31));
    tela->edDatFin->clear();
    EXPECT_FALSE(tela->GetPeriodoRelatorio(i, f)) << "half a period is no period";
    // Without currencies or languages to choose, their buttons are not offered.
    EXPECT_TRUE(tela->spTrocaMoeda->isHidden());
    EXPECT_TRUE(tela->spTrocaIdioma->isHidden());
    // Zero stands for "none chosen" in both the currency index and the language.
    EXPECT_EQ(tela->FCodigoIndice, 0);
    EXPECT_EQ(tela->FCodigoIdioma, 0);
    // With no language chosen a known key still gives its Portuguese text, and an unknown key
    // comes back unchanged, so a missing entry shows up as its own name instead of a blank.
    EXPECT_EQ(tela->FDAO_Itens->GetCampoIdiomaItens(QStringLiteral("C_TOTAL")), QStringLiteral("Total"));
    EXPECT_EQ(tela->FDAO_Itens->GetCampoIdiomaItens(QStringLiteral("C_QUALQUER")), QStringLiteral("C_QUALQUER"));
}

TEST_P(EmpresaRelatorio, EconomicGroupsComeFromTheirRegister)
{
    // The first screen lives in its own block and is gone before the groups are inserted; the menu
    // is then checked on a screen opened after them.
    hostGlobals().WP_EMPRESA = 1;
    {
        auto tela = abre();
        EXPECT_FALSE(tela->spGE->isEnabled()) << "no group registered: nothing to choose";
        EXPECT_EQ(tela->FCodGrpEco, 0);
    }
    // Code 9 goes in before code 5, and its description also sorts first, so neither insertion
    // order nor alphabetical order could give the menu expected below.
    for (const auto &[codigo, descricao] : std::vector<std::pair<int, const char *>>{{9, "Grupo Silva"}, {5, "Holding Sul"}})
        Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_BASE_TGRPECO VALUES (?, ?, 1)"),
                  {codigo, QString::fromUtf8(descricao)});

    auto tela = abre();
    ASSERT_TRUE(tela->spGE->isEnabled());
    QStringList nomes, captions;
    for (QAction *a : tela->pmGE->actions()) {
        nomes << a->objectName();
        captions << a->text();
    }
    // The entry for no group leads, then the groups by code: 5 "Holding Sul" before 9 "Grupo
    // Silva". Each action carries its group's code in its object name.
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("mi_NenhumGE"), QStringLiteral("mi_5"), QStringLiteral("mi_9")}));
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Nenhum"), QStringLiteral("Holding Sul"), QStringLiteral("Grupo Silva")}));
    EXPECT_TRUE(tela->pmGE->actions()[0]->isChecked());
    // Position 2 is "mi_9", so triggering it must leave 9 in FCodGrpEco, and the title marker must
    // evaluate to the same code as text. Triggering the first entry takes it back to 0.
    tela->pmGE->actions()[2]->trigger();
    EXPECT_EQ(tela->FCodGrpEco, 9);
    EXPECT_EQ(tela->AvaliaTitulo(QStringLiteral("<Grupo econômico>"), true), QStringLiteral("9"));
    tela->pmGE->actions()[0]->trigger();
    EXPECT_EQ(tela->FCodGrpEco, 0);

    // A company without groups.
    tela->edCODEMP->SetValorInteger(3);
    tela->edCODEMP->Validar();
    EXPECT_FALSE(tela->spGE->isEnabled());
    EXPECT_TRUE(tela->pmGE->actions().isEmpty());
}

TEST_P(EmpresaRelatorio, TheControlsAreKeptPerUserButNotTheCompany)
{
    hostGlobals().WP_EMPRESA = 1;
    {
        // Three values of different kinds are changed (orientation, sign style and a date), and
        // the screen is closed before the next one opens, so that they are there to be read back.
        auto tela = abre();
        tela->miPaisagem->trigger();
        tela->findChild<QAction *>(QStringLiteral("miSinaisDepois"))->trigger();
        tela->edDatIni->SetData(QDate(2023, 7, 1));
        tela->close();
    }
    // The host moves to another company between the two screens. Had it stayed at 1, a remembered
    // company and the host's company would look the same.
    hostGlobals().WP_EMPRESA = 3;
    auto tela = abre();
    EXPECT_TRUE(tela->miPaisagem->isChecked());
    // The restored values must reach the configuration record and not only the menu's tick marks.
    EXPECT_EQ(tela->FConfig.Pagina.Orientacao, 1);
    EXPECT_EQ(tela->FConfig.Valores.Sinais, 1);
    EXPECT_EQ(tela->edDatIni->GetData(), QDate(2023, 7, 1));
    EXPECT_EQ(tela->edCODEMP->ValorInteger(), 3) << "the company is the host's, not the last one used";

    // Another user finds the screen as it comes.
    tela->close();
    // The user changes only after the screen is closed, so anything kept on closing belongs to the
    // first user and not to user 4.
    hostGlobals().WP_CODIGOUSUARIO = 4;
    auto outra = abre();
    EXPECT_FALSE(outra->miPaisagem->isChecked());
}

TEST_P(EmpresaRelatorio, TheCompanysDefaultConfigurationLendsItsValuesAndLocksThem)
{
    hostGlobals().WP_EMPRESA = 1;
    {
        auto tela = abre();
        EXPECT_FALSE(tela->spConfigPadraoRel->isEnabled()) << "no default configuration yet";
        // The order makes the two values differ: landscape is on when replicarBotoes stores the
        // default for company 1, and the second trigger turns it off again before closing. The
        // company then has landscape and the user portrait, without which lending and giving back
        // could not be told apart.
        tela->miPaisagem->trigger();
        tela->replicarBotoes(QStringLiteral("1"));
        tela->miPaisagem->trigger(); // the user's own value: portrait
        tela->close();
    }
    auto tela = abre();
    ASSERT_TRUE(tela->spConfigPadraoRel->isEnabled());
    EXPECT_FALSE(tela->miPaisagem->isChecked());
    // The button works as a switch: the first click shows the company's value and locks the
    // control, the second restores the user's own value and unlocks it.
    tela->spConfigPadraoRel->click();
    EXPECT_TRUE(tela->miPaisagem->isChecked());
    EXPECT_FALSE(tela->miPaisagem->isEnabled());
    tela->spConfigPadraoRel->click();
    EXPECT_FALSE(tela->miPaisagem->isChecked()) << "the user's value comes back";
    EXPECT_TRUE(tela->miPaisagem->isEnabled());

    // Company 3 has no default.
    tela->edCODEMP->SetValorInteger(3);
    tela->edCODEMP->Validar();
    EXPECT_FALSE(tela->spConfigPadraoRel->isEnabled());
}

// A statement screen on the formula bases.
class TfrRelDemonstrativoTeste : public TfrRelatorio_Padrao_Demonstrativo_Formulas_Zorvanta {
public:
    using TfrRelatorio_Padrao_Demonstrativo_Formulas_Zorvanta::TfrRelatorio_Padrao_Demonstrativo_Formulas_Zorvanta;
};

// The period is entered as years and the date group is hidden, yet callers still receive two full
// dates.
TEST_P(EmpresaRelatorio, FormulaReportsRunOverWholeYears)
{
    auto tela = abre<TfrRelDemonstrativoTeste>();
    EXPECT_TRUE(tela->gbData->isHidden());
    EXPECT_EQ(tela->edCODPFOR->TipoCodigo(), tcPlanoFormula);
    EXPECT_EQ(tela->edAnoIni->GetData_Ano(), 2024);
    // Only the first year is changed and the last one stays at 2024, so the period runs from 1
    // January 2022 to 31 December 2024.
    tela->edAnoIni->SetData(QDate(2022, 1, 1));
    QDate i, f;
    ASSERT_TRUE(tela->GetPeriodoRelatorio(i, f));
    EXPECT_EQ(i, QDate(2022, 1, 1));
    EXPECT_EQ(f, QDate(2024, 12, 31));
    EXPECT_FALSE(tela->getDetalharParticipante());
    EXPECT_EQ(tela->GetSequenciasMarcadas(), QStringLiteral("1"));
    // No figures yet: the preview finds nothing to print.
    tela->spPreviaImpressao->click();
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Não há dados a serem impressos.")});
}

class TfrRelContaTeste : public TfrRelConsulta_Empresa_Conta_Padrao {
public:
    using TfrRelConsulta_Empresa_Conta_Padrao::TfrRelConsulta_Empresa_Conta_Padrao;
};

TEST_P(EmpresaRelatorio, TheAccountReportReadsTheAccountOfTheCompanysChart)
{
    // The account belongs to a standard chart and not to a company, which is why the account field
    // needs the company field as its master to know which chart to search.
    Sql::exec(conn(),
              QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDTIPCTA, BDNIVEL) "
                             "VALUES (1, 15, '1.1.01', 'Caixa geral', 1, 3)"));
    hostGlobals().WP_EMPRESA = 1;
    auto tela = abre<TfrRelContaTeste>();
    EXPECT_EQ(tela->edCODCTA->EditMaster(), tela->edCODEMP);
    tela->edCODCTA->SetValorInteger(15);
    ASSERT_TRUE(tela->edCODCTA->Validar());
    EXPECT_EQ(tela->pnNOMCTAINI->text(), QStringLiteral("Caixa geral"));
    EXPECT_EQ(tela->GetConta(), 15);
    // The expression joins two markers with a literal space, so this checks that both the
    // classification and the name are taken from the account found.
    EXPECT_EQ(tela->AvaliaTitulo(QStringLiteral("<ClassificacaoConta> + ' ' + <NomeConta>"), true),
              QStringLiteral("1.1.01 Caixa geral"));
    // Account 16 was not inserted. GetConta returns 0 and not the typed code, even though Validar
    // has not been called for the new value.
    tela->edCODCTA->SetValorInteger(16);
    EXPECT_EQ(tela->GetConta(), 0);
}

// The TEST_P bodies above run only once their fixture is instantiated with parameters; a new
// fixture needs its own line like this one.
ZORV_ON_EACH_BACKEND(EmpresaRelatorio);

} // namespace
