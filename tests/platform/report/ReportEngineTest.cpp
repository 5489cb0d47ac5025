// The engine's data side and layout, checked on the PDF as pdftotext reads
// it: rows, group totals, page numbers, page breaks, variables answered by
// the engine then the screen, report functions called by name, clicks.

#include "ReportTestSupport.h"

#include "platform/report/ReportFormat.h"

#include <QImage>
#include <QRegularExpression>

namespace zorv {
namespace {

using test::money;
using test::moneyV;

// N rows of BDSEQ (1..N), BDNOME ("Linha n"), BDVALOR (n,00), counting rewinds.
struct GeneratedRows {
    explicit GeneratedRows(int count) : count(count) {}
    // The constructor argument shadows this member, yet count(count) is well formed: the outer
    // name is the member and the inner one the argument.
    int count;
    // One rewind per pass over the rows, so this counts how often a report reads its data from the
    // start.
    int rewinds = 0;
    // Number of the last row handed out, not of the coming one: it is raised before use, so the
    // first row is 1 and 0 means nothing read yet.
    int next = 0;
    // Both lambdas capture this, so the object must stay alive and at the same address while the
    // returned source is read. The tests declare it before the source, which also makes it the
    // last of the two to be destroyed.
    RowCallbackSource source()
    {
        return RowCallbackSource(
            {{QStringLiteral("BDSEQ"), FieldType::Integer},
             {QStringLiteral("BDNOME"), FieldType::String},
             {QStringLiteral("BDVALOR"), FieldType::Currency}},
            [this] {
                ++rewinds;
                next = 0;
            },
            [this](std::vector<QVariant> &row) {
                // The check comes before the increment, so next never passes count, and a count of
                // 0 ends on the first call. False means no row was written.
                if (next >= count)
                    return false;
                ++next;
                // Values are stored by position, in the order of the field list above; the row
                // must already have its three slots, as nothing here resizes it.
                row[0] = qlonglong(next);
                row[1] = QStringLiteral("Linha %1").arg(next);
                // Row n is worth n,00, so the sum of rows 1 to n is n * (n + 1) / 2. The totals
                // expected below come from this.
                row[2] = QVariant::fromValue(Currency(next));
                return true;
            });
    }
};

// Page header 16 mm, column header 6 mm, detail 5 mm, page footer 6 mm on
// A4 with 10 mm margins: (297 - 10 - 6 - (10 + 22)) / 5 = 49 rows a page.
constexpr int kRowsPerPage = 49;

// Listing shared by the paging tests. Some of them patch objects by position: detail.objects[1] is
// the name column and pageFooter.objects[0] the sum line, so an object inserted before either
// would receive those edits instead. Changing a band height changes kRowsPerPage and the expected
// page counts.
ReportDefinition simpleListing(bool withTotalPages)
{
    ReportDefinition def;
    def.title = QStringLiteral("Listagem");
    def.pageHeader.height = 16;
    def.pageHeader.addText(QRectF(0, 0, 100, 6), QStringLiteral("Listagem de linhas"));
    // [TotalPages] must be known while page 1 is drawn, which takes a counting pass first. The
    // flag lets a test choose between one pass and two.
    def.pageHeader.addText(QRectF(100, 0, 90, 6),
                           withTotalPages ? QStringLiteral("Página [Page] de [TotalPages]") : QStringLiteral("Página [Page]"),
                           Qt::AlignRight | Qt::AlignVCenter);
    def.columnHeader.height = 6;
    def.columnHeader.addText(QRectF(0, 0, 30, 6), QStringLiteral("Seq"));
    def.columnHeader.addText(QRectF(30, 0, 100, 6), QStringLiteral("Nome"));
    def.columnHeader.addText(QRectF(130, 0, 60, 6), QStringLiteral("Valor"), Qt::AlignRight | Qt::AlignVCenter);
    def.detail.height = 5;
    // The number comes from the engine's [Line] and not from BDSEQ, so it can be checked against
    // the n of "Linha n".
    def.detail.addText(QRectF(0, 0, 30, 5), QStringLiteral("[Line]"));
    def.detail.addText(QRectF(30, 0, 100, 5), QStringLiteral("[BDNOME]"));
    def.detail.addText(QRectF(130, 0, 60, 5), QStringLiteral("[BDVALOR]"), Qt::AlignRight | Qt::AlignVCenter);
    def.pageFooter.height = 6;
    // No scope is given, so in a page footer the sum and the count cover that page's rows; the
    // same SUM in the summary below covers the whole report.
    def.pageFooter.addText(QRectF(0, 0, 190, 6), QStringLiteral("Soma da página: [SUM(BDVALOR)] em [COUNT()] linhas"));
    def.summary.height = 6;
    def.summary.addText(QRectF(0, 0, 190, 6), QStringLiteral("Total: [SUM(BDVALOR)]"));
    return def;
}

// Gives each test a fresh data set filled with the sample entries and an engine already set to the
// sample ledger. Tests that need other data replace the definition and the source before they
// export.
class ReportEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The fields have to be defined before CreateDataSet, and the data set created before it
        // can be filled.
        test::defineEntries(ds);
        ds.CreateDataSet();
        test::fillEntries(ds, test::sampleEntries());
        engine.setDefinition(test::sampleLedger());
        engine.setDataSet(&ds);
        // A fixed run time keeps the printed issue date the same on any day the test runs; the
        // ledger shows it as 01/02/2024.
        engine.setRunDateTime(QDateTime(QDate(2024, 2, 1), QTime(10, 30)));
    }
    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }
    // Splits the text at the form feed that pdftotext writes after each page. That leaves an empty
    // piece after the last page, which would count as one page too many. Only that one piece is
    // dropped, so blank pages of the report itself still count.
    QStringList pdfPages(const QString &file) const
    {
        QStringList pages = test::pdfText(file).split(u'\f');
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        return pages;
    }

    // Members are destroyed in reverse order: the engine goes before the data set it was given a
    // pointer to, and the folder with the written files goes last.
    QTemporaryDir dir;
    ClientDataSet ds;
    ReportEngine engine;
};

TEST_F(ReportEngineTest, PdfShowsTitleRowsGroupTotalsPageNumbersAndSummary)
{
    const QString file = path("razao.pdf");
    // An assertion, not an expectation, because everything after it reads the file written here.
    ASSERT_EQ(engine.exportPdf(file), 1);
    const QString text = test::pdfText(file);
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {file});
    // Also false when pdfinfo cannot be started, so a machine without that tool fails here and not
    // on the title check.
    ASSERT_TRUE(info.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Title:\\s+Relatório de Lançamentos"))));
    // The figures hang together: the accounts give 1.334,56 + 1.949,85 + 10.000,00 = 13.284,41.
    // The page sum equals the report total because all rows fit on one page.
    for (const char *expected : {"Relatório de Lançamentos", "Página 1 de 1", "Conta: 1.1.01", "Venda à vista",
                                 "05/01/2024", "1.234,56", "Estorno de tarifa", "-50,25", "Total da conta 1.1.01 (2 lançamentos)",
                                 "1.334,56", "Total da conta 1.1.02 (3 lançamentos)", "1.949,85", "10.000,00",
                                 "Total geral", "13.284,41", "Emitido em 01/02/2024", "Soma da página: 13.284,41"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    }
    // the group footer comes after the group's rows and before the next group
    EXPECT_LT(text.indexOf(QStringLiteral("Recebimento")), text.indexOf(QStringLiteral("1.334,56")));
    // Compares the positions of first occurrences in the text, which follows the order of the page
    // from top to bottom.
    EXPECT_LT(text.indexOf(QStringLiteral("1.334,56")), text.indexOf(QStringLiteral("Conta: 1.1.02")));
}

TEST_F(ReportEngineTest, ParenthesesStyleForNegativesComesFromTheReport)
{
    // Changes the definition the engine already holds, so no second setDefinition is needed; the
    // style is picked up by the next export.
    engine.definition().negativeStyle = NegativeStyle::Parentheses;
    const QString file = path("parenteses.pdf");
    engine.exportPdf(file);
    const QString text = test::pdfText(file);
    EXPECT_TRUE(text.contains(QStringLiteral("(50,25)")));
    // The row of -50,25 must have lost its minus sign everywhere, not just gained parentheses in
    // one place.
    EXPECT_FALSE(text.contains(QStringLiteral("-50,25")));
}

TEST_F(ReportEngineTest, PagesBreakAtTheBottomAndEveryPageKnowsTheTotal)
{
    GeneratedRows rows(300);
    RowCallbackSource source = rows.source();
    engine.setDefinition(simpleListing(true));
    // rows and source are locals passed by address, so they have to outlive both the export and
    // the later page count.
    engine.setDataSource(&source);
    const QString file = path("listagem.pdf");
    const int pages = engine.exportPdf(file);
    // Division rounded up: (300 + 48) / 49 = 7 pages. Six full pages take 294 rows, and the last
    // page holds 6 rows and the 6 mm summary with plenty of room.
    const int expectedPages = (300 + kRowsPerPage - 1) / kRowsPerPage;   // the summary fits on the last page
    EXPECT_EQ(pages, expectedPages);
    EXPECT_EQ(rows.rewinds, 2) << "one counting pass, one drawing pass";

    const QStringList texts = pdfPages(file);
    ASSERT_EQ(texts.size(), expectedPages);
    // MultilineOption lets ^ match at each line start, since a whole page is one string. The
    // number before "Linha" keeps the title and the footer's "49 linhas" out of the count.
    const QRegularExpression rowLine(QStringLiteral("^\\s*\\d+\\s+Linha \\d+"), QRegularExpression::MultilineOption);
    for (int p = 0; p < expectedPages; ++p) {
        EXPECT_TRUE(texts[p].contains(QStringLiteral("Página %1 de %2").arg(p + 1).arg(expectedPages))) << p + 1;
        const int rowsOnPage = int(texts[p].count(rowLine));
        // The last page gets what is left: 300 - 49 * 6 = 6 rows.
        EXPECT_EQ(rowsOnPage, p + 1 < expectedPages ? kRowsPerPage : 300 - kRowsPerPage * (expectedPages - 1)) << p + 1;
    }
    // page sums: page 1 holds 1..49, page 2 holds 50..98
    EXPECT_TRUE(texts[0].contains(QStringLiteral("Soma da página: 1.225,00 em 49 linhas")));
    // (50 + 98) * 49 / 2 = 3.626. A sum that did not start over at the page break would show
    // 4.851,00 here.
    EXPECT_TRUE(texts[1].contains(QStringLiteral("Soma da página: 3.626,00 em 49 linhas")));
    // 300 * 301 / 2 = 45.150, so the summary is not affected by the restarts of the page sums.
    EXPECT_TRUE(texts.last().contains(QStringLiteral("Total: 45.150,00")));
    EXPECT_TRUE(texts.last().contains(QRegularExpression(QStringLiteral("\\b300\\s+Linha 300\\b")))) << "Line numbers the rows";

    // Comes after the check on rewinds, which would otherwise see any further reading done by the
    // count.
    EXPECT_EQ(engine.countPages(), expectedPages);
}

// Carries a balance forward: the header of a page must repeat the amount at which the footer of
// the page before it stopped.
TEST_F(ReportEngineTest, RunningTotalsCarryFromPageToPage)
{
    GeneratedRows rows(120);
    RowCallbackSource source = rows.source();
    ReportDefinition def = simpleListing(false);
    // 'RELATORIO' widens the sum to the whole report; without it a page band would sum its own
    // page. The text sits at 8 to 14 mm inside the 16 mm header, so the band does not grow and a
    // page still holds 49 rows.
    def.pageHeader.addText(QRectF(0, 8, 190, 6), QStringLiteral("Transporte: [SUM(BDVALOR, 'RELATORIO')]"));
    def.pageFooter.objects[0].text = QStringLiteral("A transportar: [SUM(BDVALOR, 'RELATORIO')]");
    // In the detail band a sum without scope runs on from row to row and is not reset by a page
    // break, as rows 3 and 50 show below.
    def.detail.objects[1].text = QStringLiteral("[BDNOME] acumulado [SUM(BDVALOR)]");
    engine.setDefinition(def);
    engine.setDataSource(&source);
    const QString file = path("transporte.pdf");
    // 49 + 49 + 22 rows make 3 pages.
    ASSERT_EQ(engine.exportPdf(file), 3);
    const QStringList pages = pdfPages(file);
    ASSERT_EQ(pages.size(), 3);
    // page 1 ends after row 49 (1 + ... + 49 = 1.225), page 2 after row 98 (4.851)
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Transporte: 0,00")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("A transportar: 1.225,00")));
    // Row 50 is already waiting when this header is printed, but must not be in the sum yet: with
    // it the header would show 1.275,00.
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Transporte: 1.225,00")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("A transportar: 4.851,00")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Transporte: 4.851,00")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Linha 3 acumulado 6,00"))) << "a running total includes its own row";
    // 50 * 51 / 2 = 1.275: the first row of page 2 continues the total of page 1.
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Linha 50 acumulado 1.275,00")));
}

TEST_F(ReportEngineTest, WithoutTotalPagesTheRowsAreReadOnce)
{
    GeneratedRows rows(120);
    RowCallbackSource source = rows.source();
    engine.setDefinition(simpleListing(false));
    engine.setDataSource(&source);
    EXPECT_EQ(engine.exportPdf(path("uma-passada.pdf")), 3);
    // The first pass also begins with a rewind, so one is the least a report can show; two would
    // mean a needless counting pass.
    EXPECT_EQ(rows.rewinds, 1);
}

TEST_F(ReportEngineTest, GroupsCanStartPagesAndRepeatTheirHeader)
{
    ReportDefinition def = test::sampleLedger();
    // The sample has three accounts and so three pages. The first group must not ask for a new
    // page when it already stands at the top of one, or there would be a blank page in front.
    def.groups[0].startNewPage = true;
    engine.setDefinition(def);
    const QString file = path("grupos.pdf");
    ASSERT_EQ(engine.exportPdf(file), 3);
    const QStringList pages = pdfPages(file);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Conta: 1.1.01")) && !pages[0].contains(QStringLiteral("Conta: 1.1.02")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("1.949,85")) && pages[1].contains(QStringLiteral("Página 2 de 3")));
    // The report total follows the last group on its page and does not open a page of its own.
    EXPECT_TRUE(pages[2].contains(QStringLiteral("13.284,41")));

    // one long group: its header is printed again on the continued page
    GeneratedRows rows(80);
    RowCallbackSource source = rows.source();
    ReportDefinition listing = simpleListing(true);
    ReportGroup g;
    // A constant condition never changes value, so a single group stays open through all 80 rows
    // and the page break falls inside it.
    g.condition = QStringLiteral("'único'");
    g.header.height = 6;
    // Printing a field of the current row shows which row the header was evaluated on.
    g.header.addText(QRectF(0, 0, 100, 6), QStringLiteral("Grupo [BDSEQ]"));
    g.reprintHeaderOnNewPage = true;
    listing.groups.push_back(g);
    engine.setDefinition(listing);
    engine.setDataSource(&source);
    const QString file2 = path("continuado.pdf");
    // The 6 mm group header leaves room for 48 rows on page 1; the other 32, with the header
    // printed again, fit on page 2.
    ASSERT_EQ(engine.exportPdf(file2), 2);
    const QStringList pages2 = pdfPages(file2);
    EXPECT_TRUE(pages2[0].contains(QStringLiteral("Grupo 1")));
    // on the continued page the header shows the row that went over
    EXPECT_TRUE(pages2[1].contains(QRegularExpression(QStringLiteral("Grupo \\d+"))));
}

// Checks the order in which a name is looked up: the engine's own variables, then those given by
// setVariable, then the screen's callback. A name nobody answers prints as nothing.
TEST_F(ReportEngineTest, VariablesAreAnsweredByTheEngineThenTheScreen)
{
    QStringList asked;
    engine.setGetValueHandler([&](const QString &name, QVariant &value) {
        asked << name;
        // The callback would answer Page as well, so a wrong order of lookup would show as "P=da
        // tela" in the output.
        if (name.toUpper() == u"PAGE" || name.toUpper() == u"EMPRESA")
            value = QStringLiteral("da tela");
        // Compared as written, accents and case included, because the name must arrive unchanged.
        if (name == u"Título do relatório")
            value = QStringLiteral("Razão Analítico");
    });
    // Stored as "Usuario" and read as <USUARIO>: these names are found whatever their case.
    engine.setVariable(QStringLiteral("Usuario"), QStringLiteral("ana"));
    ReportDefinition def = test::sampleLedger();
    def.reportTitle.height = 6;
    // Angle brackets allow names with spaces, such as <Título do relatório>; EMPRESA shows that a
    // plain name works without them.
    def.reportTitle.addText(QRectF(0, 0, 190, 6),
                            QStringLiteral("P=[Page] T=[<Título do relatório>] E=[EMPRESA] U=[<USUARIO>] N=[<Nada>]."));
    engine.setDefinition(def);
    const QString file = path("variaveis.pdf");
    engine.exportPdf(file);
    EXPECT_TRUE(test::pdfText(file).contains(QStringLiteral("P=1 T=Razão Analítico E=da tela U=ana N=.")));
    EXPECT_FALSE(asked.contains(QStringLiteral("Page"))) << "the engine answers its own variables";
    EXPECT_TRUE(asked.contains(QStringLiteral("Título do relatório"))) << "the name reaches the screen as written";
    EXPECT_FALSE(asked.contains(QStringLiteral("USUARIO"))) << "setVariable answers before the callback";
}

// Registers three functions on one handler, then checks what reaches it and what its answers
// print. The second half checks that a call with too few arguments ends the export with an error.
TEST_F(ReportEngineTest, ReportFunctionsAreCalledByNameWithTheirArguments)
{
    std::vector<std::pair<QString, QVariantList>> calls;
    // The names are compared in upper case although the declarations are in mixed case: the engine
    // passes them on in upper case. The lambda keeps references to locals, so no export may run
    // after this test body ends.
    auto handler = [&](const QString &name, const QVariantList &params) -> QVariant {
        calls.emplace_back(name, params);
        // An account such as 1.1.01 has two dots, so the answer for it is false; the test looks at
        // the calls, not at bold text.
        if (name == u"GETNEGRITARNIVEL")
            return params.value(0).toString().count(u'.') < 2;
        if (name == u"SALATU_CTA")
            return QVariant::fromValue(money("99,90"));
        // An invalid value prints as empty text, which is why GetCentrosCustos gives "C=." below.
        return QVariant();   // unanswered
    };
    engine.addFunction(QStringLiteral("function getNegritarNivel(CtaLon: String; TipCta: Integer): Boolean"),
                       QStringLiteral("Zorvanta"), handler,
                       QStringLiteral("Informa se o nivel passado por parâmetro está selecionado para negritar."));
    engine.addFunction(QStringLiteral("function SALATU_CTA(Conta: String): Currency"), QStringLiteral("Zorvanta"), handler);
    engine.addFunction(QStringLiteral("function GetCentrosCustos: String;"), QStringLiteral("QZM"), handler);
    ASSERT_EQ(engine.functions().size(), 3u);
    EXPECT_EQ(engine.functions()[0].category, QStringLiteral("Zorvanta"));

    ReportDefinition def = test::sampleLedger();
    // GetCentrosCustos has no parameters and is called without parentheses; the registered name is
    // enough to make it a call and not a variable.
    def.summary.addText(QRectF(0, 0, 25, 6), QStringLiteral("S=[SALATU_CTA('1.1.01')] C=[GetCentrosCustos]."));
    def.detail.objects[1].boldIf = QStringLiteral("getNegritarNivel(BDCONTA, 2)");
    engine.setDefinition(def);
    const QString file = path("funcoes.pdf");
    engine.exportPdf(file);
    EXPECT_TRUE(test::pdfText(file).contains(QStringLiteral("S=99,90 C=.")));

    int negritar = 0;
    for (const auto &[name, params] : calls) {
        if (name != u"GETNEGRITARNIVEL")
            continue;
        ++negritar;
        ASSERT_EQ(params.size(), 2);
        // An integer literal in a template arrives as qlonglong.
        EXPECT_EQ(params[1], QVariant(qlonglong(2)));
    }
    // The ledger prints its page total and so needs a counting pass too. Six calls for 2 + 3 + 1
    // rows show that boldIf is evaluated only when drawing; twelve would mean the counting pass
    // asks as well.
    EXPECT_EQ(negritar, 6) << "once per printed row";
    EXPECT_NE(std::find_if(calls.begin(), calls.end(),
                           [](const auto &c) { return c.first == u"SALATU_CTA" && c.second == QVariantList{QStringLiteral("1.1.01")}; }),
              calls.end());

    // a function called without its argument stops the run with the text the screens look for
    def.summary.addText(QRectF(0, 0, 25, 6), QStringLiteral("[SALATU_CTA()]"));
    // def is the test's own object, so the added text has no effect until it is handed to the
    // engine again.
    engine.setDefinition(def);
    try {
        engine.exportPdf(path("sem-parametro.pdf"));
        // Reached only when exportPdf returns normally, since the expected EReport jumps straight
        // to the handler.
        FAIL() << "no error";
    } catch (const EReport &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Sem parâmetros suficientes"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("SALATU_CTA()"))) << e.message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(path("sem-parametro.pdf"))) << "no half file";
}

// Needs no engine, hence no fixture: the parser works on the declaration text alone.
TEST(ReportFunctionDeclaration, ParameterCountsFromTheDeclaration)
{
    struct Case {
        const char *declaration;
        const char *name;
        // The two differ only when a parameter has a default value.
        int minArgs, maxArgs;
    } cases[] = {
        {"function getNegritarNivel(CtaLon: String; TipCta: Integer): Boolean", "getNegritarNivel", 2, 2},
        {"function getPlanoSecundario(): Integer", "getPlanoSecundario", 0, 0},
        {"function GetTributacao: Integer", "GetTributacao", 0, 0},
        {"function GetCentrosCustos: String;", "GetCentrosCustos", 0, 0},
        {"function F(A, B: String; const C: Integer = 0): String", "F", 2, 3},
        {"procedure Marca(var X: Integer)", "Marca", 1, 1},
        {"GER_EXTENSO(Valor: Currency)", "GER_EXTENSO", 1, 1},
    };
    // In "A, B: String; const C: Integer = 0" the comma gives two parameters of one type and C may
    // be left out, so 2 to 3 arguments. The keyword, the parentheses, the result type and a
    // closing semicolon may each be absent.
    for (const Case &c : cases) {
        const auto info = parseFunctionDeclaration(QString::fromUtf8(c.declaration));
        EXPECT_EQ(info.name, QString::fromUtf8(c.name)) << c.declaration;
        EXPECT_EQ(info.minArgs, c.minArgs) << c.declaration;
        EXPECT_EQ(info.maxArgs, c.maxArgs) << c.declaration;
    }
    // A declaration without a name cannot be called by one, so it is refused with an error and not
    // registered as an empty name.
    EXPECT_THROW(parseFunctionDeclaration(QStringLiteral("function (A: Integer)")), EReport);
}

// The first half hides a whole band by row and a single object in a visible band; the second half
// lets a text grow its band and compares the page count with the drawing.
TEST_F(ReportEngineTest, HiddenBandsAndObjectsAndGrowingTexts)
{
    ReportDefinition def = test::sampleLedger();
    // Evaluated for each row: the one of -50,25 is left out, while positive rows such as
    // "Depósito" still print.
    def.detail.visibleIf = QStringLiteral("BDVALOR > 0");
    def.summary.objects[0].visibleIf = QStringLiteral("False");
    engine.setDefinition(def);
    QString file = path("ocultos.pdf");
    engine.exportPdf(file);
    QString text = test::pdfText(file);
    EXPECT_FALSE(text.contains(QStringLiteral("Estorno de tarifa")));
    EXPECT_FALSE(text.contains(QStringLiteral("Total geral")));
    EXPECT_TRUE(text.contains(QStringLiteral("Depósito")));

    // a history long enough to wrap: the band grows, and all of it is printed
    GeneratedRows rows(200);
    RowCallbackSource source = rows.source();
    ReportDefinition listing = simpleListing(true);
    listing.detail.objects[1].text = QStringLiteral("[BDNOME] com um histórico comprido que não cabe numa só linha "
                                                    "da coluna e continua até a palavra final");
    // Wrapping breaks the text inside its 100 mm column, and canGrow lets the band become higher
    // than 5 mm to show the extra lines.
    listing.detail.objects[1].wordWrap = true;
    listing.detail.objects[1].canGrow = true;
    engine.setDefinition(listing);
    engine.setDataSource(&source);
    file = path("cresce.pdf");
    const int pages = engine.exportPdf(file);
    // At 5 mm a row, 200 rows would need exactly 5 pages (4 * 49 = 196, and 4 more), so a sixth
    // page proves that the bands grew.
    EXPECT_GT(pages, 5) << "grown rows take more room than 49 a page";
    // If counting took the fixed height of 5 mm, [TotalPages] would be too low on each page
    // printed.
    EXPECT_EQ(engine.countPages(), pages) << "counting measures as drawing does";
    text = test::pdfText(file, false);
    // One hit per row means no text was cut off. A font ligature for the "fi" of "final" would
    // make the search miss it.
    EXPECT_EQ(text.count(QStringLiteral("palavra final")), 200) << "wrapped, and without ligatures";
    EXPECT_TRUE(text.contains(QStringLiteral("Página %1 de %1").arg(pages)));
}

TEST_F(ReportEngineTest, TheDataSetIsReadWithItsFilterAndWithoutMovingTheCursor)
{
    // The filter is set after the engine got the data set in SetUp, so it has to be honoured at
    // the time of the export.
    ds.SetFilter(QStringLiteral("BDCONTA = '1.1.02'"));
    ds.SetFiltered(true);
    // Moves away from the first row, so that an export that left the cursor at the start would be
    // noticed.
    ds.Last();
    const int recNo = ds.RecNo();
    const QString file = path("filtro.pdf");
    engine.exportPdf(file);
    const QString text = test::pdfText(file);
    EXPECT_FALSE(text.contains(QStringLiteral("Venda à vista")));
    EXPECT_TRUE(text.contains(QStringLiteral("1.949,85")));
    EXPECT_EQ(ds.RecNo(), recNo);
}

// No row means that no group opens and so no group footer prints, but the page bands and the
// summary still appear, with sums of zero and not blanks.
TEST_F(ReportEngineTest, AnEmptyReportStillHasItsPageAndZeroTotals)
{
    ds.EmptyDataSet();
    const QString file = path("vazio.pdf");
    EXPECT_EQ(engine.exportPdf(file), 1);
    const QString text = test::pdfText(file);
    EXPECT_TRUE(text.contains(QStringLiteral("Página 1 de 1")));
    EXPECT_TRUE(text.contains(QStringLiteral("0,00")));
    EXPECT_FALSE(text.contains(QStringLiteral("Total da conta")));
}

TEST_F(ReportEngineTest, ClickAreasReportTheTagAndTheRow)
{
    // Has to be on before the export, because the areas are collected while the pages are drawn.
    engine.setRecordClickAreas(true);
    engine.exportPdf(path("cliques.pdf"));
    // first detail row: 10 mm margin + 16 page header + 6 column header + 6 group header
    const auto hit = engine.hitTest(1, QPointF(10 + 160, 38 + 2.5));
    // Pages count from 1 and the point is in millimetres from the corner of the sheet. 10 + 16 + 6
    // + 6 = 38 is the top of the row, and 2.5 more is the middle of its 5 mm.
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->objectName, QStringLiteral("MMBDVALOR"));
    // The tag is filled in for each row: one row further down the same object gives 1.1.01|2.
    EXPECT_EQ(hit->tag, QStringLiteral("1.1.01|1"));
    // The hit carries the fields of its row with their types, a Currency here and not its printed
    // text, including fields other than the one clicked.
    EXPECT_EQ(hit->values.value(QStringLiteral("BDVALOR")), moneyV("1.234,56"));
    EXPECT_EQ(hit->values.value(QStringLiteral("BDHIST")), QVariant(QStringLiteral("Venda à vista")));
    const auto second = engine.hitTest(1, QPointF(10 + 160, 38 + 5 + 2.5));
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->tag, QStringLiteral("1.1.01|2"));
    // This point is inside the first detail row too (38 to 43 mm), but over a column that has no
    // tag, so position alone is not enough for a hit.
    EXPECT_FALSE(engine.hitTest(1, QPointF(20, 40)).has_value()) << "an untagged object";
    EXPECT_FALSE(engine.hitTest(2, QPointF(170, 40.5)).has_value()) << "no such page";
}

TEST_F(ReportEngineTest, PngPagesLookLikeThePdf)
{
    GeneratedRows rows(60);
    RowCallbackSource source = rows.source();
    ReportDefinition def = simpleListing(true);
    // a 20 x 10 mm logo and a filled box, placed in millimetres from the margins
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(QColor(220, 0, 0));
    // 40 x 20 pixels and 20 x 10 mm have the same proportions, so the logo fills its box and the
    // colour at its centre is certain.
    def.pageHeader.add(ReportObject::imageObject(QRectF(130, 0, 20, 10), logo));
    def.pageHeader.add(ReportObject::rectangleObject(QRectF(100, 0, 10, 10), 0.2, QColor(0, 0, 220)));
    engine.setDefinition(def);
    engine.setDataSource(&source);
    // The second argument is the resolution in dots per inch. One file is written per page: 60
    // rows give 49 and 11.
    const QStringList files = engine.exportPng(path("pagina"), 100);
    ASSERT_EQ(files.size(), 2);
    const QImage page1(files[0]);
    ASSERT_FALSE(page1.isNull());
    // 210 / 25.4 * 100 = 826.8 and 297 / 25.4 * 100 = 1169.3, rounded to whole pixels.
    EXPECT_EQ(page1.size(), QSize(827, 1169)) << "A4 at 100 dpi";
    // ink in the header line and none below the last row of the last page
    auto inkIn = [](const QImage &img, QRect r) {
        // Counts pixels darker than middle grey, so the pale edges of smoothed letters are
        // ignored. QRect's bottom and right are the last pixels inside, hence <= in the loops.
        int dark = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (qGray(img.pixel(x, y)) < 128)
                    ++dark;
        return dark;
    };
    // The 10 mm margins are about 39 pixels, so this strip starts where the title text does.
    EXPECT_GT(inkIn(page1, QRect(40, 40, 300, 20)), 20);
    // Millimetres to pixels at 100 dpi, cut to a whole number: 150 mm gives 590. Changing the
    // export resolution means changing this too.
    auto px = [](qreal mm) { return int(mm / 25.4 * 100); };
    // Colours are compared exactly, which works at the centre of a flat area but not near its
    // edges.
    EXPECT_EQ(page1.pixelColor(px(10 + 140), px(10 + 5)), QColor(220, 0, 0)) << "logo centre";
    EXPECT_EQ(page1.pixelColor(px(10 + 105), px(10 + 5)), QColor(0, 0, 220)) << "box centre";
    EXPECT_EQ(page1.pixelColor(px(10 + 125), px(10 + 5)), QColor(Qt::white)) << "between them";
    const QImage page2(files[1]);
    // The 11 rows and the summary end at about 93 mm, or pixel 366, and the page footer starts at
    // 281 mm, or pixel 1106. Pixels 700 to 999 lie between them and must stay blank.
    EXPECT_EQ(inkIn(page2, QRect(40, 700, 700, 300)), 0);
}

} // namespace
} // namespace zorv
