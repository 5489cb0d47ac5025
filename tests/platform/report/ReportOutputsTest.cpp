// The data exports read back: XLSX cells through unzip, CSV parts and their
// split, fixed-column text in its encodings, HTML, and every writer against
// a device that fails.

#include "ReportTestSupport.h"

#include "platform/report/ReportExports.h"

#include <QBuffer>
#include <QRegularExpression>

namespace zorv {
namespace {

using test::money;
using test::moneyV;

// Every test gets its own folder, dataset and engine, so edits to the records or the definition in
// one test don't reach the next.
class ReportOutputsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no export runs against
        // a folder that was not created.
        ASSERT_TRUE(dir.isValid());
        // The fields are defined first, then the dataset is created from them, and then it can
        // take records.
        test::defineEntries(ds);
        ds.CreateDataSet();
        test::fillEntries(ds, test::sampleEntries());
        engine.setDefinition(test::sampleLedger());
        engine.setDataSet(&ds);
    }
    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    ClientDataSet ds;
    // Declared after ds, and so destroyed before it: the engine was given a pointer to that
    // dataset.
    ReportEngine engine;
};

TEST_F(ReportOutputsTest, ColumnsComeFromTheDetailBandTitledByTheColumnHeader)
{
    const std::vector<ReportColumn> cols = engine.exportColumns();
    // Fatal on purpose, because the checks below index up to the fourth column.
    ASSERT_EQ(cols.size(), 4u);
    EXPECT_EQ(cols[0].title, QStringLiteral("Conta"));
    EXPECT_EQ(cols[1].title, QStringLiteral("Histórico"));
    EXPECT_EQ(cols[3].title, QStringLiteral("Valor"));
    EXPECT_EQ(cols[3].text, QStringLiteral("[BDVALOR]"));
    // The alignment is a set of flags, so the test looks for the right-align bit and lets a
    // vertical flag stand beside it.
    EXPECT_TRUE(cols[3].alignment & Qt::AlignRight);
}

TEST_F(ReportOutputsTest, XlsxKeepsNumbersAndDatesTyped)
{
    const QString file = path(QStringLiteral("razao.xlsx"));
    engine.exportXlsx(file);
    const QString sheet = test::zipEntry(file, QStringLiteral("xl/worksheets/sheet1.xml"));
    // titles in the first row, as text
    EXPECT_TRUE(sheet.contains(QStringLiteral("<t>Histórico</t>"))) << sheet.toStdString();
    // amounts are numbers, not texts
    EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"D2\" s=\"(\\d+)\"><v>1234.56</v></c>"))))
        << sheet.toStdString();
    // Cell values use a dot for decimals and no grouping, whatever the Brazilian texts look like,
    // because the number format is applied when the sheet is shown.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>-50.25</v>")));
    // 05/01/2024 is day 45296 of the spreadsheet calendar
    EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"C2\" s=\"\\d+\"><v>45296</v></c>"))));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<t>Venda à vista</t>")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<col ")) && sheet.contains(QStringLiteral("width=")));

    // the amount's style is "#,##0.00" (built-in format 4), the date's dd/mm/yyyy
    const QString styles = test::zipEntry(file, QStringLiteral("xl/styles.xml"));
    // The s attribute of a cell is a zero-based index into the cellXfs list of styles.xml. Finding
    // a cell's format therefore takes two steps: read the index here, then look up that entry
    // below.
    const QRegularExpressionMatch amount =
        QRegularExpression(QStringLiteral("<c r=\"D2\" s=\"(\\d+)\">")).match(sheet);
    const QRegularExpressionMatch date = QRegularExpression(QStringLiteral("<c r=\"C2\" s=\"(\\d+)\">")).match(sheet);
    ASSERT_TRUE(amount.hasMatch() && date.hasMatch());
    // Narrowed to cellXfs because styles.xml can hold other xf lists, such as cellStyleXfs, whose
    // entries would shift the index.
    const QString xfs = styles.section(QStringLiteral("<cellXfs"), 1).section(QStringLiteral("</cellXfs>"), 0, 0);
    // The first piece of the split is the rest of the opening cellXfs tag; dropping it makes xf[0]
    // the style that s="0" refers to.
    const QStringList xf = xfs.split(QStringLiteral("<xf "), Qt::SkipEmptyParts).mid(1);
    const int a = amount.captured(1).toInt(), d = date.captured(1).toInt();
    ASSERT_LT(a, xf.size());
    ASSERT_LT(d, xf.size());
    EXPECT_TRUE(xf[a].contains(QStringLiteral("numFmtId=\"4\""))) << xf[a].toStdString();
    // The date format's number is read from the style, not fixed here, and then matched to its
    // formatCode.
    const QString dateFmt = QRegularExpression(QStringLiteral("numFmtId=\"(\\d+)\"")).match(xf[d]).captured(1);
    EXPECT_TRUE(styles.contains(QStringLiteral("numFmtId=\"%1\" formatCode=\"dd/mm/yyyy\"").arg(dateFmt)));
}

TEST_F(ReportOutputsTest, XlsxContinuesOnANewSheetPastTheRowLimit)
{
    XlsxOptions options;
    // The six sample records fill two sheets: records 1 to 3 under the first title row and 4 to 6
    // under the second.
    options.maxRowsPerSheet = 4;   // title + 3 rows
    const QString file = path(QStringLiteral("folhas.xlsx"));
    engine.exportXlsx(file, options);
    const QString second = test::zipEntry(file, QStringLiteral("xl/worksheets/sheet2.xml"));
    EXPECT_TRUE(second.contains(QStringLiteral("<t>Valor</t>"))) << "the titles repeat";
    EXPECT_TRUE(second.contains(QStringLiteral("<v>2000</v>")));
    // The continuation sheet takes the report's name with a number added, as sheet names must
    // differ within a workbook.
    EXPECT_TRUE(test::zipEntry(file, QStringLiteral("xl/workbook.xml")).contains(QStringLiteral("Relatório (2)")));
}

TEST_F(ReportOutputsTest, CsvUsesSemicolonsBrazilianNumbersAndQuotes)
{
    ds.First();
    ds.Edit();
    // The text holds both the separator and quotes, so the writer has to enclose the field and
    // double its inner quotes; without that, the semicolon would start a new column.
    ds.FN("BDHIST").SetAsString(QStringLiteral("Venda; à \"vista\""));
    ds.Post();
    const QString file = path(QStringLiteral("razao.csv"));
    const QStringList files = engine.exportCsv(file);
    EXPECT_EQ(files, QStringList{file});
    const QStringList lines = test::readLines(file);
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], QStringLiteral("Conta;Histórico;Data;Valor"));
    // Amounts carry a decimal comma but no thousands dots: 1234,56 here, against 1.234,56 in the
    // HTML and text outputs.
    EXPECT_EQ(lines[1], QStringLiteral("1.1.01;\"Venda; à \"\"vista\"\"\";05/01/2024;1234,56"));
    EXPECT_EQ(lines[3], QStringLiteral("1.1.02;Estorno de tarifa;10/01/2024;-50,25"));
}

TEST_F(ReportOutputsTest, CsvSplitsIntoPartsThatRepeatTheTitleLine)
{
    int next = 0;
    // The first callback rewinds the counter and the second fills one row for each call, returning
    // false once 25 rows are out. The row's values follow the order of the fields declared here.
    RowCallbackSource source({{QStringLiteral("BDSEQ"), FieldType::Integer}, {QStringLiteral("BDVALOR"), FieldType::Currency}},
                             [&] { next = 0; },
                             [&](std::vector<QVariant> &row) {
                                 if (next >= 25)
                                     return false;
                                 ++next;
                                 row[0] = qlonglong(next);
                                 // Row n is worth n times 150 cents, so a value tells which row it
                                 // came from: row 10 is 15,00 and row 25 is 37,50.
                                 row[1] = QVariant::fromValue(Currency::fromCents(next * 150));
                                 return true;
                             });
    ReportDefinition def;
    def.columns = {{QStringLiteral("Seq"), QStringLiteral("[BDSEQ]"), 0, Qt::AlignLeft, {}},
                   {QStringLiteral("Valor"), QStringLiteral("[BDVALOR]"), 0, Qt::AlignRight, {}}};
    engine.setDefinition(def);
    engine.setDataSource(&source);
    CsvOptions options;
    // The limit includes the title line, leaving nine rows for a full part: 25 rows split as 9, 9
    // and 7.
    options.maxLinesPerFile = 10;
    const QString file = path(QStringLiteral("grande.csv"));
    const QStringList files = engine.exportCsv(file, options);
    ASSERT_EQ(files, (QStringList{path(QStringLiteral("grande_1.csv")), path(QStringLiteral("grande_2.csv")),
                                  path(QStringLiteral("grande_3.csv"))}));
    // Once the export splits, the first part is numbered too, and nothing stays under the name
    // that was asked for.
    EXPECT_FALSE(QFile::exists(file));
    const QStringList p1 = test::readLines(files[0]), p2 = test::readLines(files[1]), p3 = test::readLines(files[2]);
    EXPECT_EQ(p1.size(), 10);
    EXPECT_EQ(p2.size(), 10);
    EXPECT_EQ(p3.size(), 1 + 25 - 18);
    for (const QStringList *p : {&p1, &p2, &p3})
        EXPECT_EQ(p->first(), QStringLiteral("Seq;Valor"));
    EXPECT_EQ(p1[1], QStringLiteral("1;1,50"));
    // The second part starts at row 10, right after the nine rows of the first, so no row is lost
    // or repeated at the cut.
    EXPECT_EQ(p2[1], QStringLiteral("10;15,00"));
    EXPECT_EQ(p3.last(), QStringLiteral("25;37,50"));

    // exactly one part's worth keeps the asked name
    next = 0;
    // The title and 25 rows make 26 lines, exactly the limit. The writer must not open a second
    // part before there is a row to put in it, unlike splitCsvFile below, which does add a
    // title-only file at the exact limit.
    options.maxLinesPerFile = 26;
    const QString single = path(QStringLiteral("inteiro.csv"));
    EXPECT_EQ(engine.exportCsv(single, options), QStringList{single});
    EXPECT_EQ(test::readLines(single).size(), 26);
}

// The screens' post-processing of an export without page breaks, at a
// small limit (10 lines) standing for 1,048,576.
TEST(CsvSplit, PartsOfAFixedSizeEachStartingWithTheTitle)
{
    QTemporaryDir dir;
    // Builds a CSV of one title and dataLines records and returns its full path. The file is
    // closed when the lambda returns, so the split that follows reads complete contents.
    auto write = [&](const QString &name, int dataLines, bool withSeparatorLines) {
        QFile f(dir.filePath(name));
        // A fatal ASSERT can't be used here, since it returns no value and this lambda returns the
        // file name.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Conta;Nome;Saldo\r\n");
        for (int i = 1; i <= dataLines; ++i) {
            f.write(QStringLiteral("%1;Conta %1;%1,00\r\n").arg(i).toUtf8());
            // A separator-only line follows every third record, alternating between the two forms:
            // with seven records, semicolons come after the third and blanks after the sixth.
            if (withSeparatorLines && i % 3 == 0)
                f.write(i % 2 ? ";;;\r\n" : "  \r\n");
        }
        return f.fileName();
    };

    // 25 lines (title included) -> 10 + 10 + (title + 6)
    QString file = write(QStringLiteral("a.csv"), 24, false);
    // The title is repeated within the limit, so the parts hold records 1 to 9, 10 to 18 and 19 to
    // 24. linesRead counts the source's lines, 25, and not the 27 written with the repeated
    // titles.
    CsvSplitResult r = splitCsvFile(file, 10);
    EXPECT_EQ(r.linesRead, 25);
    ASSERT_EQ(r.files, (QStringList{dir.filePath(QStringLiteral("a_1.csv")), dir.filePath(QStringLiteral("a_2.csv")),
                                    dir.filePath(QStringLiteral("a_3.csv"))}));
    EXPECT_FALSE(QFile::exists(file)) << "the exported file is gone";
    EXPECT_EQ(test::readLines(r.files[0]).size(), 10);
    EXPECT_EQ(test::readLines(r.files[1]).first(), QStringLiteral("Conta;Nome;Saldo"));
    EXPECT_EQ(test::readLines(r.files[1])[1], QStringLiteral("10;Conta 10;10,00"));
    EXPECT_EQ(test::readLines(r.files[2]), (QStringList{QStringLiteral("Conta;Nome;Saldo"), QStringLiteral("19;Conta 19;19,00"),
                                                          QStringLiteral("20;Conta 20;20,00"), QStringLiteral("21;Conta 21;21,00"),
                                                          QStringLiteral("22;Conta 22;22,00"), QStringLiteral("23;Conta 23;23,00"),
                                                          QStringLiteral("24;Conta 24;24,00")}));

    // exactly 10 lines -> the first file with all of them, the second with the title alone
    file = write(QStringLiteral("b.csv"), 9, false);
    r = splitCsvFile(file, 10);
    // Reaching the limit is enough to start another part here, even with no record left for it.
    ASSERT_EQ(r.files.size(), 2);
    EXPECT_EQ(test::readLines(r.files[0]).size(), 10);
    EXPECT_EQ(test::readLines(r.files[1]), QStringList{QStringLiteral("Conta;Nome;Saldo")});

    // fewer lines: rewritten under its own name without separator-only lines
    file = write(QStringLiteral("c.csv"), 7, true);
    r = splitCsvFile(file, 10);
    EXPECT_EQ(r.files, QStringList{file});
    // Lines read and lines kept differ: the title, seven records and two separator-only lines make
    // 10 read, of which 8 are kept. The dropped lines don't count towards the limit, or this file
    // would split as the previous one did.
    EXPECT_EQ(r.linesRead, 10);
    const QStringList kept = test::readLines(file);
    EXPECT_EQ(kept.size(), 8);
    EXPECT_FALSE(kept.contains(QStringLiteral(";;;")));
    // No file with the .parte suffix may stay beside the rewritten one.
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".parte")));
}

// A quoted field may hold line breaks: a part ends between records only,
// and the limit counts records (rows of a spreadsheet), not physical lines.
TEST(CsvSplit, AQuotedFieldWithLineBreaksIsNeverCut)
{
    QTemporaryDir dir;
    const struct {
        const char *caso;
        // Held as raw bytes, so that the CRLF between records and the bare line feeds inside
        // quotes are compared exactly.
        QByteArray arquivo;
        QList<QByteArray> partes;   // each part's bytes
    } casos[] = {
        {"a two-line record as the last of a part stays whole in it",
         "T;H\r\n1;a\r\n2;\"linha um\r\nlinha dois\"\r\n3;c\r\n",
         {"T;H\r\n1;a\r\n2;\"linha um\r\nlinha dois\"\r\n", "T;H\r\n3;c\r\n"}},
        {"a record of three lines with doubled quotes and an empty line inside counts once",
         "T;H\r\n\"x \"\"1\"\"\n\n;;\";b\r\n2;c\r\n3;d\r\n",
         {"T;H\r\n\"x \"\"1\"\"\n\n;;\";b\r\n2;c\r\n", "T;H\r\n3;d\r\n"}},
        {"under the limit in records though over it in lines: one file",
         "T;H\r\n1;\"a\nb\nc\nd\"\r\n;;\r\n",
         {"T;H\r\n1;\"a\nb\nc\nd\"\r\n"}},
    };
    int n = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const QString file = dir.filePath(QStringLiteral("q%1.csv").arg(++n));
        {
            // The inner block closes the file, and so flushes it, before splitCsvFile opens it.
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.arquivo);
        }
        // Three records for a part means the title and two others. In the first case the first
        // part spans four physical lines but holds three records; in the last, the title and one
        // four-line record are two records, so nothing is split.
        const CsvSplitResult r = splitCsvFile(file, 3);
        // Fatal on a mismatch, because the loop uses the same index for the files and the expected
        // parts.
        ASSERT_EQ(r.files.size(), c.partes.size()) << r.files.join(u' ').toStdString();
        for (int i = 0; i < r.files.size(); ++i) {
            QFile f(r.files[i]);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), c.partes[i]) << r.files[i].toStdString();
        }
    }
}

TEST_F(ReportOutputsTest, TextFileHasFixedColumnsInTheAskedEncoding)
{
    ReportDefinition def = test::sampleLedger();
    // Widths of 8, 12 and 8 characters with one blank between columns give lines of 30 characters.
    def.columns = {{QStringLiteral("Conta"), QStringLiteral("[BDCONTA]"), 8, Qt::AlignLeft, {}},
                   {QStringLiteral("Histórico"), QStringLiteral("[BDHIST]"), 12, Qt::AlignLeft, {}},
                   {QStringLiteral("Valor"), QStringLiteral("[BDVALOR]"), 8, Qt::AlignRight, ReportFormat::number(2)}};
    engine.setDefinition(def);

    TextOptions latin;
    latin.encoding = TextOptions::Encoding::Latin1;
    latin.lineEnd = QStringLiteral("\n");
    const QString file = path(QStringLiteral("razao.txt"));
    engine.exportText(file, latin);
    // Called after each of the two exports, as the second one writes over the first file.
    auto readAll = [&] {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    };
    // Splitting eight terminated lines leaves an empty ninth piece, which shows that the last line
    // has its end too.
    const QList<QByteArray> lines = readAll().split('\n');
    ASSERT_EQ(lines.size(), 9);   // titles, dashes, six rows, and the last line's end
    EXPECT_EQ(lines[0], QByteArray("Conta    Hist\xF3rico       Valor"));
    EXPECT_EQ(lines[1], QByteArray("-------- ------------ --------"));
    // "Venda à vista" has 13 characters and its column 12, so the last letter is dropped and the
    // amount stays in place.
    EXPECT_EQ(lines[2], QByteArray("1.1.01   Venda \xE0 vist 1.234,56")) << "long texts are cut to the column";
    EXPECT_EQ(lines[4], QByteArray("1.1.02   Estorno de t   -50,25"));
    // Numbers are not cut as texts are: an amount missing some digits would still look like a
    // valid, different amount.
    EXPECT_EQ(lines[7], QByteArray("2.1.01   Empr\xE9stimo   ########")) << "an amount wider than its column shows as #";
    EXPECT_TRUE(lines[8].isEmpty());

    engine.exportText(file);   // UTF-8 and CRLF by default
    const QByteArray utf8 = readAll();
    // The letter ó takes two bytes in UTF-8, yet the same seven blanks follow the title. Widths
    // are counted in characters, not bytes.
    EXPECT_TRUE(utf8.startsWith("Conta    Hist\xC3\xB3rico       Valor\r\n"));
    // Eight line ends: titles, dashes and six rows.
    EXPECT_EQ(utf8.count("\r\n"), 8);
}

TEST_F(ReportOutputsTest, HtmlIsATableWithEscapedValues)
{
    ds.First();
    ds.Edit();
    // Holds markup and an ampersand, which must reach the page as visible text and not as tags.
    ds.FN("BDHIST").SetAsString(QStringLiteral("<b>Venda</b> & cia"));
    ds.Post();
    const QString file = path(QStringLiteral("razao.html"));
    engine.exportFile(ptHTML, file);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("<h1>Relatório de Lançamentos</h1>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<th>Histórico</th>")));
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;Venda&lt;/b&gt; &amp; cia")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td class=\"d\">1.234,56</td>")));
    // One title row and six records.
    EXPECT_EQ(html.count(QStringLiteral("<tr>")), 7);
}

TEST_F(ReportOutputsTest, FileOutputsByPrintType)
{
    EXPECT_EQ(engine.exportFile(ptPDF, path(QStringLiteral("a.pdf"))), QStringList{path(QStringLiteral("a.pdf"))});
    // Finding the amount in the text taken from the PDF shows that the page has content, beyond
    // the file merely existing.
    EXPECT_TRUE(test::pdfText(path(QStringLiteral("a.pdf"))).contains(QStringLiteral("13.284,41")));
    engine.exportFile(ptXLSX, path(QStringLiteral("a.xlsx")));
    EXPECT_TRUE(test::zipEntry(path(QStringLiteral("a.xlsx")), QStringLiteral("xl/worksheets/sheet1.xml")).contains(QStringLiteral("<v>10000</v>")));
    engine.exportFile(ptExportCSV, path(QStringLiteral("a.csv")));
    EXPECT_EQ(test::readLines(path(QStringLiteral("a.csv"))).size(), 7);
    engine.exportFile(ptTXT, path(QStringLiteral("a.txt")));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("a.txt"))));
    // These print types must raise an error naming the output as unavailable, not return as if a
    // file had been written. ptODS is among them even though isSpreadsheetOutput counts it as a
    // spreadsheet.
    for (TPrintType t : {ptDOCX, ptODS, ptRTF, ptVideo}) {
        try {
            engine.exportFile(t, path(QStringLiteral("x")));
            ADD_FAILURE() << "no error for " << int(t);
        } catch (const EReport &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("não está disponível"))) << e.message().toStdString();
        }
    }
}

// A full disk: every writer says so and presents no file as done.
TEST_F(ReportOutputsTest, WritersFailClearlyOnAFullDevice)
{
    // Passes when run throws an EReport that states both the failed write and the device's own
    // reason. Another exception type is not caught here and fails the test by escaping.
    auto expectFailure = [](const std::function<void()> &run, const char *what) {
        try {
            run();
            ADD_FAILURE() << "no error: " << what;
        } catch (const EReport &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("Não foi possível gravar"))) << what << ": " << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("disco cheio"))) << what << ": " << e.message().toStdString();
        }
    };
    // enough rows that the writers flush before the end
    ds.EmptyDataSet();
    // The account changes every 100 records, so the 3000 records spread over 30 accounts, 1.1.0 to
    // 1.1.29.
    for (int i = 0; i < 3000; ++i)
        ds.AppendRecord({QStringLiteral("1.1.%1").arg(i / 100), QStringLiteral("Histórico %1").arg(i), QDate(2024, 1, 1),
                         QVariant::fromValue(Currency(i)), qlonglong(i)});

    // Each writer gets a new device, so that one failure does not carry over to the next check.
    expectFailure([&] { test::FailingDevice dev(1000); engine.exportPdf(dev); }, "pdf");
    expectFailure([&] { test::FailingDevice dev(1000); CsvWriter w(dev); engine.exportTable(w); }, "csv");
    expectFailure([&] { test::FailingDevice dev(1000); TextTableWriter w(dev); engine.exportTable(w); }, "txt");
    expectFailure([&] { test::FailingDevice dev(1000); HtmlTableWriter w(dev, QStringLiteral("x")); engine.exportTable(w); }, "html");

    // a folder that does not exist: clear errors, nothing written
    const QString missing = path(QStringLiteral("nao/existe/razao"));
    EXPECT_THROW(engine.exportPdf(missing + QStringLiteral(".pdf")), EReport);
    EXPECT_THROW(engine.exportCsv(missing + QStringLiteral(".csv")), EReport);
    EXPECT_THROW(engine.exportXlsx(missing + QStringLiteral(".xlsx")), EReport);
    EXPECT_THROW(engine.exportText(missing + QStringLiteral(".txt")), EReport);
    // The exporters must not create the missing folders on the way to failing.
    EXPECT_FALSE(QDir(path(QStringLiteral("nao"))).exists());

    // a workbook that cannot take its name leaves no temporary file behind
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("ocupado.xlsx")));
    EXPECT_THROW(engine.exportXlsx(path(QStringLiteral("ocupado.xlsx"))), EReport);
    // Hidden files are listed too, since a temporary file may have a name starting with a dot. The
    // folder ocupado.xlsx is not a file and stays out of the list; the list also covers the failed
    // exports above.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST(CsvSplit, AFailedSplitExportRemovesItsParts)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("x.csv"));
    {
        CsvOptions o;
        // The title and two rows fill a part, so five rows reach a third one. The cleanup must
        // cover parts already completed as well as the one being written.
        o.maxLinesPerFile = 3;
        // Lives in an inner block so that its destructor has run before the folder is listed; that
        // destructor does the removal when finish() was not called.
        CsvFileWriter w(file, o);
        ExportColumn column;
        column.title = QStringLiteral("A");
        w.begin({column});
        for (int i = 0; i < 5; ++i)
            w.row({QVariant(qlonglong(i))});
        // destroyed without finish(): as when the run throws
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty()) << QDir(dir.path()).entryList(QDir::Files).join(u' ').toStdString();
}

} // namespace
} // namespace zorv
