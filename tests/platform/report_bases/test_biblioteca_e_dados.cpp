// The template library and the data side of the report bases: templates by
// library and name, the report functions and variables the templates reach,
// the title as a report expression, the output kind of each control and the
// names of the exported files.

#include "RelatorioFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QToolButton>

using namespace zorv;
using namespace zorv::testes;

namespace {

// --- the template library ------------------------------------------------------------------------

TEST(ReportLibraryTest, FindsTemplatesIgnoringCaseAndNamesBothWhenOneIsMissing)
{
    // The library is one instance shared by the whole process, so the test has to take out what it
    // registers.
    ReportLibrary &lib = ReportLibrary::instance();
    int criados = 0;
    // The builder holds a reference to the local counter, so the template must be unregistered
    // before this test returns, as it is at the end.
    lib.registerTemplate(QStringLiteral("BibliotecaA"), QStringLiteral("frRelRazao"), [&criados] {
        ++criados;
        return ReportDefinition();
    });
    EXPECT_TRUE(lib.hasTemplate(QStringLiteral("bibliotecaa"), QStringLiteral("FRRELRAZAO")));
    // The request is in capitals on purpose: the definition comes back with no name of its own and
    // gets the spelling it was registered with, not the one asked for.
    const ReportDefinition def = lib.load(QStringLiteral("BIBLIOTECAA"), QStringLiteral("FRRELRAZAO"));
    EXPECT_EQ(def.name, QStringLiteral("frRelRazao")) << "an unnamed template is named after itself";
    // Still 1 after hasTemplate and one load, so asking whether a template exists does not build
    // it.
    EXPECT_EQ(criados, 1) << "each load builds a fresh definition";
    lib.load(QStringLiteral("BibliotecaA"), QStringLiteral("frRelRazao"));
    EXPECT_EQ(criados, 2);

    // One case for each reason a lookup can fail: the library is there but lacks the template, the
    // library is not loaded, or no library was named. The first case needs BibliotecaA to be
    // registered still.
    const struct {
        const char *biblioteca;
        const char *modelo;
        const char *mensagem;
    } casos[] = {
        {"BibliotecaA", "frRelBalancete", "O relatório \"frRelBalancete\" não existe na biblioteca de relatórios \"BibliotecaA\"."},
        {"BibliotecaB", "frRelRazao",
         "A biblioteca de relatórios \"BibliotecaB\" não está carregada: o relatório \"frRelRazao\" não pode ser gerado."},
        {"", "frRelRazao", "Nenhuma biblioteca de relatórios foi informada para o relatório \"frRelRazao\"."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensagem);
        try {
            // A try block instead of EXPECT_THROW, because the text of the error is what is being
            // checked; going past this line means nothing was thrown.
            lib.load(QString::fromUtf8(c.biblioteca), QString::fromUtf8(c.modelo));
            ADD_FAILURE() << "no error";
        } catch (const EReport &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.mensagem));
        }
    }

    // The library goes with its last template.
    EXPECT_TRUE(lib.unregisterTemplate(QStringLiteral("bibliotecaa"), QStringLiteral("frrelrazao")));
    EXPECT_FALSE(lib.hasLibrary(QStringLiteral("BibliotecaA")));
    // Removing what is already gone answers false and does not throw, unlike registering a
    // template without a name, which is refused with EReport.
    EXPECT_FALSE(lib.unregisterTemplate(QStringLiteral("BibliotecaA"), QStringLiteral("frRelRazao")));
    EXPECT_THROW(lib.registerTemplate(QStringLiteral("BibliotecaA"), QString(), [] { return ReportDefinition(); }),
                 EReport);
}

// The template name of a screen is its class name without the leading "T".
class TfrRelExemploNome : public TfrRelatorio_Padrao_QZM {
public:
    using TfrRelatorio_Padrao_QZM::TfrRelatorio_Padrao_QZM;
};

TEST(ReportLibraryTest, TheTemplateOfAScreenIsItsClassNameWithoutTheLeadingT)
{
    // The class adds nothing but the inherited constructors, so the name comes from the base and
    // not from an override as in the fixture's screen.
    TfrRelExemploNome tela;
    EXPECT_EQ(tela.fNameFormRel(), QStringLiteral("frRelExemploNome"));
}

// --- the data side ------------------------------------------------------------------------------------

class DadosRelatorio : public RelatorioFixture {};

TEST_P(DadosRelatorio, FunctionsArriveUpperCasedWithTheirArgumentsAndTheBaseKeepsItsOwn)
{
    auto tela = abre();
    // The name is taken from the declaration, so a function has to be added before an expression
    // uses it. The screen answers Soma and Eco in UserFunction; Ninguem is declared and left
    // without an answer. The description may be omitted, as the next two calls do.
    tela->addFunction(QStringLiteral("function Soma(A: Integer; B: Integer): Integer"), QStringLiteral("Teste"),
                      QStringLiteral("Soma dois números."));
    tela->addFunction(QStringLiteral("function Eco(Texto: String): String"), QStringLiteral("Teste"));
    tela->addFunction(QStringLiteral("function Ninguem(): String"), QStringLiteral("Teste"));

    // With true the whole string is evaluated as one expression: Soma(2, 3) gives 5, times 10 is
    // 50, returned as text.
    EXPECT_EQ(tela->AvaliaTitulo(QStringLiteral("Soma(2, 3) * 10"), true), QStringLiteral("50"));
    EXPECT_EQ(tela->chamadas, QStringList{QStringLiteral("SOMA")});
    // Entry 0 is the argument list of the first call, already evaluated to the numbers 2 and 3.
    EXPECT_EQ(tela->argumentos.value(0).toList(), (QVariantList{qlonglong(2), qlonglong(3)}));
    // The argument is worked out before the call, so Eco receives the joined text; the lower-case
    // name still finds the function.
    EXPECT_EQ(tela->AvaliaTitulo(QStringLiteral("eco('Olá ' + 'mundo')"), true), QStringLiteral("Olá mundo"));
    // The brackets make an empty result visible: "[]" proves the expression was evaluated to its
    // end.
    EXPECT_EQ(tela->AvaliaTitulo(QStringLiteral("'[' + Ninguem() + ']'"), true), QStringLiteral("[]"))
        << "a name nobody answers gives an empty result";

    // The base's own functions are answered by the base even though the
    // screen's handler claims every "CAMPOIDIOMAITENS" for itself.
    tela->chamadas.clear();
    EXPECT_EQ(tela->AvaliaTitulo(QStringLiteral("CampoIdiomaItens('C_TOTAL')"), true), QStringLiteral("Total"));
    EXPECT_TRUE(tela->chamadas.isEmpty());
    // A reference is year times 100 plus month, so 202403 is shown as 03/2024.
    EXPECT_EQ(tela->AvaliaTitulo(QStringLiteral("FormatReferencia(202403)"), true), QStringLiteral("03/2024"));

    // A registered function is listed with its category and description.
    const auto &funcoes = tela->FReport->Engine().functions();
    // The list keeps the declared spelling "Soma", although the handler receives the name in
    // capitals.
    const auto soma = std::find_if(funcoes.begin(), funcoes.end(), [](const auto &f) { return f.name == QLatin1String("Soma"); });
    // Fatal on failure, because the iterator is dereferenced right after.
    ASSERT_NE(soma, funcoes.end());
    EXPECT_EQ(soma->category, QStringLiteral("Teste"));
    EXPECT_EQ(soma->description, QStringLiteral("Soma dois números."));
}

TEST_P(DadosRelatorio, VariablesAreAnsweredByTheBaseThenByTheScreen)
{
    // Set before the screen is opened, because the company field takes its value from here on
    // opening.
    hostGlobals().WP_EMPRESA = 1;
    auto tela = abre();
    ASSERT_EQ(tela->edCODEMP->ValorInteger(), 1);
    tela->edDatIni->SetData(QDate(2024, 3, 1));
    tela->edDatFin->SetData(QDate(2024, 3, 31));
    tela->setDefaultField(QStringLiteral("Campo da tela"));
    auto *caixa = new QCheckBox(QStringLiteral("Destacar"), tela->pnRelatorio_Padrao);
    // The object name is what the expression <ckDestacar> refers to, and the variable gives the
    // checked state. The panel is the parent and deletes the box.
    caixa->setObjectName(QStringLiteral("ckDestacar"));
    caixa->setChecked(true);

    // The expected values come from the fixture and the lines above: company 1 with its branch 2
    // gives "1,2", and the user is the one set in the globals. <Periodo> is already a text, while
    // <DataFinal> is a date and needs DateToStr. A default field without a value and an unknown
    // name both come out empty.
    const struct {
        const char *expressao;
        const char *valor;
    } casos[] = {
        {"<NomeEmpresa>", "Comércio Silva Ltda"},
        {"<CNPJ>", "11.222.333/0001-81"},
        {"<CodigoEmpresa>", "1"},
        {"<Filiais>", "1,2"},
        {"<Periodo>", "01/03/2024 a 31/03/2024"},
        {"DateToStr(<DataFinal>)", "31/03/2024"},
        {"<Usuario>", "MARIA"},
        {"<Contabilizacao>", "1"},
        {"<Grupo econômico>", "0"},
        {"<C_TITULO_BALANCETE>", "Balancete"},
        {"IIF(<ckDestacar>, 'sim', 'não')", "sim"},
        {"'[' + <Campo da tela> + ']'", "[]"},
        {"<Variável da tela>", "valor da tela"},
        {"'[' + <Ninguém sabe> + ']'", "[]"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.expressao);
        EXPECT_EQ(tela->AvaliaTitulo(QString::fromUtf8(c.expressao), true), QString::fromUtf8(c.valor));
    }
    // The base had answered before the screen: nothing for the screen's own name.
    EXPECT_FALSE(tela->respostaDaBase.value(QStringLiteral("Variável da tela")).isValid());
    // respostaDaBase is filled on every request, so this is the answer from the last time
    // <Usuario> was evaluated.
    EXPECT_EQ(tela->respostaDaBase.value(QStringLiteral("Usuario")).toString(), QStringLiteral("MARIA"));
    // And the screen has the last word on a name the base knows.
    tela->usuarioDaTela = QStringLiteral("JOÃO");
    EXPECT_EQ(tela->AvaliaTitulo(QStringLiteral("<Usuario>"), true), QStringLiteral("JOÃO"));
}

TEST_P(DadosRelatorio, TheTitleFormulaJoinsLanguageItemsAndDates)
{
    auto tela = abre();
    // <C_TITULO_BALANCETE> already gives "Balancete", and the result shows that CampoIdiomaItens
    // returns such a text unchanged. The date format is a language item as well, so the dates
    // follow the language and not a pattern written here.
    const QString formula =
        QStringLiteral("CampoIdiomaItens(<C_TITULO_BALANCETE>) + ' ' + CampoIdiomaItens(<C_FROM>) + ' ' + "
                       "FormatDateTime(CampoIdiomaItens(<C_FORMATO_DATA>), StrToDate('01/01/2024')) + ' ' + "
                       "CampoIdiomaItens(<C_TO>) + ' ' + "
                       "FormatDateTime(CampoIdiomaItens(<C_FORMATO_DATA>), StrToDate('31/01/2024'))");
    tela->titulo = formula;
    // Treats the whole title as one expression; with the flag off, only the parts in brackets are
    // evaluated.
    tela->FTituloFormula = true;
    tela->spPreviaImpressaoClick(nullptr); // prepares only
    EXPECT_EQ(tela->TituloAvaliado(), QStringLiteral("Balancete de 01/01/2024 a 31/01/2024"));
    EXPECT_TRUE(saida->saidas().empty()) << "no sender: nothing is shown";

    // In capitals when the configuration asks for it.
    tela->FConfig.Pagina.Titulo.PadraoMaiusculo = true;
    // The title is evaluated while the report is prepared, so every change of setting needs
    // another call before TituloAvaliado shows it. The capitals apply to the finished text: "de"
    // and "a" change too.
    tela->spPreviaImpressaoClick(nullptr);
    EXPECT_EQ(tela->TituloAvaliado(), QStringLiteral("BALANCETE DE 01/01/2024 A 31/01/2024"));

    // Without the flag the title is a text with bracketed expressions.
    tela->FConfig.Pagina.Titulo.PadraoMaiusculo = false;
    tela->FTituloFormula = false;
    // A doubled bracket stands for a literal one: "[[1.1]" comes out as "[1.1]", while the first
    // pair is evaluated to "Razão".
    tela->titulo = QStringLiteral("[CampoIdiomaItens(<C_TITULO_RAZAO>)] - conta [[1.1]");
    tela->spPreviaImpressaoClick(nullptr);
    EXPECT_EQ(tela->TituloAvaliado(), QStringLiteral("Razão - conta [1.1]"));

    // The book part of a title.
    EXPECT_EQ(tela->getTituloContabilizacao(0, true), QStringLiteral(" - Fiscal"));
    EXPECT_EQ(tela->getTituloContabilizacao(1, true), QStringLiteral(" - Societária"));
    EXPECT_EQ(tela->getTituloContabilizacao(1, false), QString());
}

TEST_P(DadosRelatorio, EachOutputControlGivesItsPrintType)
{
    auto tela = abre();
    // The cases run in order on the same screen, so the one after spExportaCSVSemQuebraPag also
    // shows that the flag goes back to false. That flag is about CSV alone: the XLSX control
    // without page breaks leaves it false.
    const struct {
        QObject *controle;
        TPrintType tipo;
        bool semQuebra;
    } casos[] = {
        {tela->spPreviaImpressao, ptVideo, false},
        {tela->spImpressora, ptImpressora, false},
        {tela->spPDF, ptPDF, false},
        {tela->spExportaPDF, ptPDF, false},
        {tela->spExportaWord, ptDOC, false},
        {tela->spExportaWordDOCX, ptDOCX, false},
        {tela->spExportaExcel, ptXLS, false},
        {tela->spExportaExcelXLSXSemQuebraPag, ptXLSX, false},
        {tela->spExportaODS, ptODS, false},
        {tela->spExportaCSV, ptCSV, false},
        {tela->spExportaCSVSemQuebraPag, ptCSV, true},
        {tela->spExportaHTML, ptHTML, false},
        {tela->spExportaTXT, ptTXT, false},
        {tela->spEmail, ptEML, false},
        {tela->spFiliais, ptVideo, false},   // any other control previews
        {nullptr, ptNenhum, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.controle ? c.controle->objectName().toStdString() : std::string("nenhum"));
        // ResetPrintType both returns the type and stores it; the next two checks read the stored
        // state.
        EXPECT_EQ(tela->ResetPrintType(c.controle), c.tipo);
        EXPECT_EQ(tela->GetPrintType(), c.tipo);
        EXPECT_EQ(tela->GetCSVSemQuebraPagina(), c.semQuebra);
    }
    // Two controls give ptCSV, and the way back from type to control picks the one with page
    // breaks.
    EXPECT_EQ(tela->ControleDoTipo(ptCSV), tela->spExportaCSV);
    // What no writer can produce is not offered.
    for (QAction *a : {tela->spExportaWord, tela->spExportaWordDOCX, tela->spExportaODS})
        EXPECT_FALSE(a->isVisible()) << a->objectName().toStdString();
    // isHidden tells the button's own state, while isVisible would also be false under a parent
    // that is not shown.
    EXPECT_TRUE(tela->spEmail->isHidden());
}

TEST_P(DadosRelatorio, PageNumbersFollowTheConfiguration)
{
    auto tela = abre();
    // The number is the starting one plus the page minus 1: from 41, page 2 is 42. Printed on both
    // sides, two pages share a sheet, so from 10 pages 1 and 2 are sheet 10 and page 3 is sheet
    // 11. The total appears in the case that starts at 1 and is left out of those that start
    // later.
    const struct {
        int inicial;
        bool folha;
        bool frenteVerso;
        int pagina;
        int total;
        int numero;
        const char *texto;
    } casos[] = {
        {1, false, false, 2, 5, 2, "Página 2 de 5"},
        {41, false, false, 2, 5, 42, "Página 42"},
        {41, true, false, 3, 5, 43, "Folha 43"},
        {10, true, true, 1, 4, 10, "Folha 10"},
        {10, true, true, 2, 4, 10, "Folha 10"},
        {10, true, true, 3, 4, 11, "Folha 11"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        tela->FConfig.Pagina.NumeroInicial = c.inicial;
        tela->FConfig.Pagina.Folha = c.folha;
        tela->FConfig.Pagina.FrenteVerso = c.frenteVerso;
        EXPECT_EQ(tela->NumeroPagina(c.pagina), c.numero);
        // The page and total are passed as plain numbers, so the text can be checked without
        // preparing a report.
        EXPECT_EQ(tela->AvaliaTitulo(QStringLiteral("getTextoPagina(%1, %2)").arg(c.pagina).arg(c.total), true),
                  QString::fromUtf8(c.texto));
    }
}

TEST_P(DadosRelatorio, TheSuggestedFileNameIsTheCaptionAndThePeriod)
{
    auto tela = abre();
    // The colon and the slash cannot stand in a file name on every platform; each becomes a
    // hyphen, and the dates are written with hyphens too.
    tela->setWindowTitle(QStringLiteral("Balancete: Fiscal/Societária"));
    tela->edDatIni->SetData(QDate(2024, 1, 1));
    tela->edDatFin->SetData(QDate(2024, 6, 30));
    EXPECT_EQ(tela->GetNomeArquivoPDF(), QStringLiteral("Balancete- Fiscal-Societária de 01-01-2024 até 30-06-2024"));
    // Without a period, the caption alone.
    tela->gbData->hide();
    EXPECT_EQ(tela->GetNomeArquivoPDF(), QStringLiteral("Balancete- Fiscal-Societária"));
    // A period given by the opener stands in for the dates.
    tela->SetDadosEmpresaQZMReport({QDate(2023, 1, 1), QDate(2023, 12, 31)});
    EXPECT_EQ(tela->GetNomeArquivoPDF(), QStringLiteral("Balancete- Fiscal-Societária de 01-01-2023 até 31-12-2023"));
    // Taken from the final date: 2023 times 100 plus 12; the initial date would have given 202301.
    EXPECT_EQ(tela->GetRefRelatorio(), 202312);
}

// Runs the suite on each database backend; without it the TEST_P cases above would be defined but
// not run.
ZORV_ON_EACH_BACKEND(DadosRelatorio);

} // namespace
