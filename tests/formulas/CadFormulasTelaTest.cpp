// The formula screens driven as a user would: the line editor refusing a
// wrong formula and saving a right one, the balance-function dialog, and
// the line query with the values of a company chosen in the chooser.

#include "tests/formulas/FormulasTelasUiFixture.h"

#include "formulas/uCadFormulasPlanoFormulas.h"
#include "formulas/uConfiguracaoFormulasContabilFormulasSaldo.h"
#include "formulas/uConsultaFormulasPlanoFormulas.h"
#include "formulas/uSelecionaEmpresaValorFormula.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/accounting/TFiltroConsulta.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TEdit_Formula_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QRadioButton>

namespace zorv::test {
namespace {

// Drives the formula screens by object name through ScreenDriver and checks the outcome in the
// messages shown, in the form's own controls and in the stored rows. Lines a test relies on are
// saved with grava before the screen opens. After a click that opens a dialog, switchTo returns
// the form now being driven. The dialogs hand their result back to the opener: the balance dialog
// writes into the formula text, and the company chooser fills a TFiltroConsulta.
class CadFormulasTelaTest : public FormulasTelasUiTest {};

TEST_P(CadFormulasTelaTest, EditorRecusaFormulaComPosicaoEGravaACorrigida)
{
    // 3.01 needs its superior 3 in the plan; without it the save would stop on the classification,
    // not on the formula.
    grava(linha(1, "3", 0));
    ScreenDriver d;
    auto *s = abreEditor(d, 1);
    d.type(QStringLiteral("edCLAFOR"), QStringLiteral("3.01"));
    s->cbTIPFOR->setCurrentIndex(1);
    d.type(QStringLiteral("edNOMFOR"), QStringLiteral("Receita de vendas"));
    d.type(QStringLiteral("mmDESCFOR"), QStringLiteral("conta(41)+"));
    EXPECT_EQ(s->mmDESCFOR->Texto(), QStringLiteral("CONTA(41)+"));
    d.click(QStringLiteral("spOK"));
    const QStringList msgs = d.takeMessages();
    ASSERT_EQ(msgs.size(), 1);
    // The message counts from 1: CONTA(41)+ has 10 characters, and the missing operand would start
    // at 11. The cursor counts from 0, so its position 10 is the same place.
    EXPECT_TRUE(msgs.first().startsWith(QStringLiteral("Fórmula inválida na posição 11: "))) << msgs.first().toStdString();
    EXPECT_EQ(s->mmDESCFOR->textCursor().position(), 10);
    d.screenshot(QStringLiteral("formulas_editor_formula_recusada"));
    EXPECT_EQ(linhasDoPlano(1), 1);

    // Typing replaces the refused text instead of adding to it, as the stored formula shows.
    d.type(QStringLiteral("mmDESCFOR"), QStringLiteral("CONTA(41)+CONTA(51)"));
    d.click(QStringLiteral("spOK"));
    EXPECT_TRUE(d.takeMessages().isEmpty());
    EXPECT_EQ(linhasDoPlano(1), 2);
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDDESCFOR FROM ZORV_BASE_TFORMULA_TPFO WHERE BDCODPFOR = 1 "
                                                 "AND BDCLAFOR = '3.01'"))
                  .toString(),
              QStringLiteral("CONTA(41)+CONTA(51)"));
}

TEST_P(CadFormulasTelaTest, EditorRecusaAnaliticaNoNivel1EPlanoMensal)
{
    ScreenDriver d;
    auto *s = abreEditor(d, 2);
    d.type(QStringLiteral("edCLAFOR"), QStringLiteral("3"));
    s->cbTIPFOR->setCurrentIndex(1);
    d.type(QStringLiteral("edNOMFOR"), QStringLiteral("Lucro"));
    // The type is shown, then the line goes back to its code, where it stays.
    const QStringList focos = focosDurante([&] { d.click(QStringLiteral("spOK")); });
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Verifique a classificação da conta!")});
    EXPECT_EQ(focos, (QStringList{QStringLiteral("cbTIPFOR"), QStringLiteral("edCODFOR")}));
    EXPECT_EQ(d.focusedName(), QStringLiteral("edCODFOR"));
    EXPECT_EQ(s->edCLAFOR->text(), QStringLiteral("3"));
    EXPECT_EQ(linhasDoPlano(2), 0);

    // The refusal comes as the plan code is filled in, without OK being clicked.
    d.fill(QStringLiteral("edCODPFOR"), QStringLiteral("5"));
    EXPECT_EQ(d.takeMessages(),
              QStringList{QStringLiteral(
                  "Este plano de fórmula é uma estrutura demonstrativo mensal, não pode ser alterada nesta tela.")});
}

TEST_P(CadFormulasTelaTest, DialogoDeSaldoMontaOsParametrosENaoAceitaAPropriaLinha)
{
    grava(linha(1, "3", 0));
    // Title 3 has code 1 and this line the next one, so FORMULA(1) at the end refers to the title.
    const int receita = grava(linha(1, "3.01", 1, "CONTA(41)"));
    ScreenDriver d;
    TListaObj p;
    p.AddNew<TInteger_QZM>(1);
    p.AddNew<TInteger_QZM>(receita);
    auto *s = d.open<TfrCadFormulasPlanoFormulas>(QStringLiteral("TfrCadFormulasPlanoFormulas"), p);
    ASSERT_EQ(s->edCLAFOR->text(), QStringLiteral("3.01"));
    ASSERT_TRUE(s->spEditarFormula->isEnabled());

    // The dialog inserts at the cursor and adds no operator, which is why the text ends as
    // CONTA(41)FORMULA(1).
    s->mmDESCFOR->moveCursor(QTextCursor::End);
    d.click(QStringLiteral("spEditarFormula"));
    auto *dlg = qobject_cast<TfrConfiguracaoFormulasContabilFormulasSaldo *>(
        d.switchTo(QStringLiteral("TfrConfiguracaoFormulasContabilFormulasSaldo")));
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->CodigoFuncao(), TfrConfiguracaoFormulasContabilFormulasSaldo::kFuncaoConta);
    EXPECT_EQ(dlg->lbCODTPLA->text(), QStringLiteral("Conta:"));
    EXPECT_FALSE(dlg->edDataInicial->isEnabled());

    // Any other function picks lines of the plan, never the line itself.
    ASSERT_TRUE(dlg->SelecionaFuncao(157));
    EXPECT_EQ(dlg->lbCODTPLA->text(), QStringLiteral("Fórmula:"));
    d.fill(QStringLiteral("edCODTPLA"), QString::number(receita));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Não é permitido a seleção da própria fórmula!")});
    // The edit has already complained; confirming checks again, so ignoring the first message does
    // not let the line refer to itself.
    d.click(QStringLiteral("spConfirmar"));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Não é permitido a seleção da própria fórmula!")});

    // Function 157 with the report period gives the code alone; 156 with a defined period adds
    // both dates, quoted and as day/month/year.
    const struct {
        int funcao;
        const char *codigo;
        bool definido;
        QStringList esperado;
    } casos[] = {
        {157, "1", false, {QStringLiteral("1")}},
        {156, "11", true, {QStringLiteral("11"), QStringLiteral("'01/01/2024'"), QStringLiteral("'31/01/2024'")}},
    };
    for (const auto &c : casos) {
        dlg->SelecionaFuncao(c.funcao);
        dlg->edCODTPLA->setText(QString::fromLatin1(c.codigo));
        (c.definido ? dlg->rbPeriodoDefinido : dlg->rbPeriodoRelatorio)->setChecked(true);
        EXPECT_EQ(dlg->edDataInicial->isEnabled(), c.definido);
        // The dates are filled in both cases, so the single parameter of the first shows that the
        // radio button decides, not the content of the date edits.
        dlg->edDataInicial->SetData(QDate(2024, 1, 1));
        dlg->edDataFinal->SetData(QDate(2024, 1, 31));
        EXPECT_EQ(dlg->Parametros(), c.esperado) << c.funcao;
    }
    // Several lines chosen with F11 when the edit holds no single code.
    dlg->SelecionaFuncao(157);
    dlg->rbPeriodoRelatorio->setChecked(true);
    dlg->edCODTPLA->setText(QStringLiteral("1"));
    // The selection keeps code 1 after the edit is cleared, and Parametros falls back on it.
    ASSERT_TRUE(dlg->edCODTPLA->AdicionarMultiSelecao());
    dlg->edCODTPLA->clear();
    EXPECT_EQ(dlg->Parametros(), QStringList{QStringLiteral("1")});

    dlg->edCODTPLA->setText(QStringLiteral("1"));
    d.click(QStringLiteral("spConfirmar"));
    EXPECT_EQ(s->mmDESCFOR->Texto(), QStringLiteral("CONTA(41)FORMULA(1)"));
}

TEST_P(CadFormulasTelaTest, ConsultaMostraValoresDaEmpresaEscolhida)
{
    // Account 11 is debited 500 and credited 120, leaving 380 D; account 41 is credited 500.
    for (Lancamento l : {entry(1, QDate(2024, 1, 10), 11, 41, "500,00"), entry(1, QDate(2024, 1, 20), 51, 11, "120,00")})
        mgr->Lancar(l);
    grava(linha(1, "1", 0));
    grava(linha(1, "1.01", 1, "CONTA(11)"));
    auto credora = linha(1, "1.02", 1, "0-CONTA(41)");
    // Nature 1 is credit. 1.02 and 1.03 both evaluate to -500, and a negative value shows on the
    // side opposite to the line's nature: D for 1.02, C for 1.03.
    credora.natureza = 1;
    grava(credora);
    grava(linha(1, "1.03", 1, "0-CONTA(41)"));

    ScreenDriver d;
    auto *q = d.open<TfrConsultaFormulasPlanoFormulas>(QStringLiteral("TfrConsultaFormulasPlanoFormulas"));
    q->SetPlano(1);
    EXPECT_EQ(q->GetDAOFactory()->RecordCount(), 4);
    // Recalculating needs a company, so the button stays disabled until the chooser has been
    // confirmed.
    EXPECT_FALSE(q->spAtualizaValor->isEnabled());

    d.click(QStringLiteral("spSaldoEmpresa"));
    auto *esc = qobject_cast<TfrSelecionaEmpresaValorFormula *>(d.switchTo(QStringLiteral("TfrSelecionaEmpresaValorFormula")));
    ASSERT_NE(esc, nullptr);
    // 10 is the chart of accounts tied to the formula plan; company 3 uses another and is refused
    // as its code is filled in.
    EXPECT_EQ(esc->PlanoContasAceito(), 10);
    // A company on another chart is refused.
    d.fill(QStringLiteral("edCODEMP"), QStringLiteral("3"));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Esta empresa não pode ser selecionada, pois seu plano de "
                                                           "contas é diferente do plano de contas selecionado neste "
                                                           "plano de fórmulas.")});
    d.fill(QStringLiteral("edCODEMP"), QStringLiteral("1"));
    esc->edDataInicial->SetData(QDate(2024, 1, 1));
    esc->edDataFinal->SetData(QDate(2024, 1, 31));
    d.click(QStringLiteral("spConfirmar"));
    d.switchTo(QStringLiteral("TfrConsultaFormulasPlanoFormulas"));
    EXPECT_EQ(q->Filtro()->Empresas, QList<int>{1});
    EXPECT_TRUE(q->spAtualizaValor->isEnabled());
    EXPECT_TRUE(q->spValidaDRE->isEnabled());

    // Columns are looked up by field name, so the checks do not hang on their order in the grid.
    const int cValor = q->grGrid->GetColunaPorNome(QStringLiteral("BDVALOR"));
    const int cDC = q->grGrid->GetColunaPorNome(QStringLiteral("BDDC"));
    const int cTipo = q->grGrid->GetColunaPorNome(QStringLiteral("BDTIPFOR"));
    const int cNat = q->grGrid->GetColunaPorNome(QStringLiteral("BDGRUPOFOR"));
    ASSERT_TRUE(q->grGrid->Coluna(cValor).Visible);
    // Rows follow the classifications 1, 1.01, 1.02 and 1.03. In the title's sum 1.02 has the
    // opposite nature, so its -500 is subtracted and adds 500, while 1.03 enters as -500.
    const struct {
        const char *valor, *dc, *tipo, *natureza;
    } linhas[] = {
        {"380,00", "D", "T", "Devedor"},      // 1: 380 + 500 (opposite nature) - 500
        {"380,00", "D", "", "Devedor"},      // 1.01 CONTA(11)
        {"500,00", "D", "", "Credor"},       // 1.02 credit nature, negative
        {"500,00", "C", "", "Devedor"},      // 1.03 debit nature, negative
    };
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(q->grGrid->TextoCelula(r, cValor), QString::fromLatin1(linhas[r].valor)) << r;
        EXPECT_EQ(q->grGrid->TextoCelula(r, cDC), QString::fromLatin1(linhas[r].dc)) << r;
    }
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(q->grGrid->TextoCelula(r, cTipo), QString::fromLatin1(linhas[r].tipo)) << r;
        EXPECT_EQ(q->grGrid->TextoCelula(r, cNat), QString::fromUtf8(linhas[r].natureza)) << r;
    }
    EXPECT_FALSE(q->grGrid->Coluna(q->grGrid->GetColunaPorNome(QStringLiteral("BDDLPAECD"))).Visible);
    // Brings the debit/credit column into view before the picture is taken.
    q->grGrid->scrollTo(q->grGrid->model()->index(1, cDC));
    d.screenshot(QStringLiteral("formulas_consulta_valores"));
}

TEST_P(CadFormulasTelaTest, EscolhaDeEmpresaServeAsPreparacoesI157)
{
    const QString dePara = QStringLiteral("Verifica e configura automaticamente o de/para de contas contábeis");
    const QString incorporadora =
        QStringLiteral("Seleciona a empresa para mostrar saldo da conta destino incorporadora");
    // Cases one and three pass the same text, so the owner's object name and the third parameter
    // tell them apart; case two has a neutral owner name and is known by its text.
    const struct {
        const char *caso;
        const char *nomeDono;
        QString texto;
        bool empresaDoDono;   // [2] is the opener's company edit (else a chart)
        bool travada;
    } casos[] = {
        {"incorporação pelo nome do dono", "frConfiguraPreparacaoI157Incorp", dePara, true, true},
        {"incorporação pelo texto", "frOutraTela", incorporadora, true, true},
        {"plano de contas", "frConfiguraPreparacaoECDI157", dePara, false, false},
    };
    for (const auto &c : casos) {
        ScreenDriver d;
        auto *dono = d.adopt(new QWidget);
        dono->setObjectName(QString::fromLatin1(c.nomeDono));
        auto *empresaDono = new TEdit_Codigo_Search_ZorvantA(dono);
        empresaDono->SetTipoCodigo(tcEmpresas);
        empresaDono->SetCodigo(QStringLiteral("2"));
        auto *nomeTela = new TEdit_Codigo_Search_QZM(dono);
        nomeTela->setText(c.texto);
        TFiltroConsulta filtro;
        TListaObj p;
        // Parameters go by position: the filter to fill, the edit whose text becomes the window
        // title, then a company edit or a chart code. The filter goes in by reference because the
        // test reads the choice from it after confirming.
        p.AddRef(&filtro);
        p.AddRef(nomeTela);
        if (c.empresaDoDono)
            p.AddRef(empresaDono);
        else
            p.AddNew<TInteger_QZM>(10);
        // The chooser must be created under dono, whose object name it goes by, so this call
        // passes the owner explicitly.
        auto *esc = qobject_cast<TfrSelecionaEmpresaValorFormula *>(
            TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrSelecionaEmpresaValorFormula"), dono, p));
        ASSERT_NE(esc, nullptr) << c.caso;
        d.adopt(esc);
        EXPECT_EQ(esc->windowTitle(), c.texto) << c.caso;
        EXPECT_EQ(!esc->edCODEMP->isEnabled(), c.travada) << c.caso;
        // A company handed over by the opener is fixed and no chart is imposed (0); with a chart
        // given, the company is left to the user and must belong to chart 10.
        EXPECT_EQ(esc->PlanoContasAceito(), c.empresaDoDono ? 0 : 10) << c.caso;
        if (!c.travada)
            d.fill(QStringLiteral("edCODEMP"), QStringLiteral("2"));
        d.click(QStringLiteral("spConfirmar"));
        EXPECT_EQ(filtro.Empresas, QList<int>{2}) << c.caso;
        EXPECT_EQ(filtro.PlanoContas, 10) << c.caso;
        EXPECT_TRUE(filtro.IgnoraZer) << c.caso;
        EXPECT_EQ(filtro.Contabilizacao, 0) << c.caso;
        // The test enters no dates; confirming passes on those the chooser already held.
        EXPECT_EQ(filtro.DatIni, QDate(2024, 1, 1)) << c.caso;
        EXPECT_EQ(filtro.DatFin, QDate(2024, 1, 31)) << c.caso;
    }

    // Cancelling empties the companies the opener would read.
    ScreenDriver d;
    TFiltroConsulta filtro;
    // Seeded with a company so that the empty list at the end can come only from opening and
    // cancelling the chooser.
    filtro.Empresas = {1};
    TListaObj p;
    p.AddRef(&filtro);
    p.AddNew<TString_QZM>(QStringLiteral("Seleciona empresa para visualizar o valor da fórmula"));
    d.open(QStringLiteral("TfrSelecionaEmpresaValorFormula"), p);
    d.click(QStringLiteral("spCancelar"));
    EXPECT_TRUE(filtro.Empresas.isEmpty());
}

// googletest runs TEST_P bodies only for an instantiated suite, so without this line none of the
// tests above would run.
ZORV_ON_EACH_BACKEND(CadFormulasTelaTest);

} // namespace
} // namespace zorv::test
