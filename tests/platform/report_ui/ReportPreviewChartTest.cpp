// The preview window (offscreen): pages rendered through the printer path,
// and a click on a tagged object reported to the screen. The chart base:
// each kind renders and saves as PNG.

#include "tests/platform/report/ReportTestSupport.h"

#include "platform/report/ReportChart.h"
#include "platform/report/ReportPreview.h"

#include <QChart>
#include <QChartView>
#include <QGraphicsView>
#include <QImage>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSignalSpy>
#include <QTest>

namespace zorv {
namespace {

using test::moneyV;

// The fixture loads sample entries into a data set and gives the engine that data set and the
// sample ledger definition, so each TEST_F starts from a fresh report.
class ReportPreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fields come first because CreateDataSet builds the data set from them, and rows can be
        // added once it exists.
        test::defineEntries(ds);
        ds.CreateDataSet();
        test::fillEntries(ds, test::sampleEntries());
        engine.setDefinition(test::sampleLedger());
        engine.setDataSet(&ds);
    }
    // Declared before engine, so destroyed after it: the address given to setDataSet stays valid
    // for as long as the engine lives.
    ClientDataSet ds;
    ReportEngine engine;
};

TEST_F(ReportPreviewTest, AClickOnATaggedObjectReachesTheScreen)
{
    ReportPreviewDialog dialog(engine);
    QSignalSpy clicked(&dialog, &ReportPreviewDialog::objectClicked);
    dialog.resize(900, 1200);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The preview is rebuilt and pending events are run first, so the error text, page count and
    // positions read below belong to a finished preview.
    dialog.previewWidget()->updatePreview();
    QCoreApplication::processEvents();
    ASSERT_TRUE(dialog.lastError().isEmpty()) << dialog.lastError().toStdString();
    EXPECT_EQ(dialog.previewWidget()->pageCount(), 1);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Relatório de Lançamentos"));

    // the amount of the second detail row (first group): see ClickAreasReportTheTagAndTheRow
    const auto point = dialog.viewportPointOf(1, QPointF(10 + 170, 38 + 5 + 2.5));
    // The position is x = 180, y = 45.5 on page 1: 5 steps over the first detail row and 2.5
    // reaches the middle of the second.
    ASSERT_TRUE(point.has_value());
    // clickAt answers what lies under the point without emitting objectClicked; the count of 1
    // after the real mouse click below depends on that.
    const auto hit = dialog.clickAt(*point);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->tag, QStringLiteral("1.1.01|2"));

    // A scroll area receives mouse events on its viewport, and the point is already in viewport
    // coordinates.
    QTest::mouseClick(dialog.pageView()->viewport(), Qt::LeftButton, {}, *point);
    ASSERT_EQ(clicked.count(), 1);
    const auto click = clicked.at(0).at(0).value<ReportClick>();
    EXPECT_EQ(click.objectName, QStringLiteral("MMBDVALOR"));
    EXPECT_EQ(click.values.value(QStringLiteral("BDVALOR")), moneyV("100,00"));

    // a click on blank paper says nothing
    const auto blank = dialog.viewportPointOf(1, QPointF(100, 250));
    // Blank paper still maps to a viewport point; what is missing there is an object to report, so
    // the count stays at 1.
    ASSERT_TRUE(blank.has_value());
    QTest::mouseClick(dialog.pageView()->viewport(), Qt::LeftButton, {}, *blank);
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(ReportPreviewTest, PrinterOutputGoesThroughTheSameLayout)
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("impresso.pdf")));
    // The return value is the number of pages printed, and the text read back from the PDF must
    // agree with it.
    EXPECT_EQ(ImprimeRelatorio(engine, printer), 1);
    const QString text = test::pdfText(printer.outputFileName());
    EXPECT_TRUE(text.contains(QStringLiteral("Página 1 de 1")));
    EXPECT_TRUE(text.contains(QStringLiteral("13.284,41")));
}

TEST(ReportChart, EachKindRendersAndSavesAsPng)
{
    QTemporaryDir dir;
    for (ChartKind kind : {ChartKind::Bar, ChartKind::Line, ChartKind::Pie}) {
        ReportChart chart;
        chart.kind = kind;
        chart.title = QStringLiteral("Lançamentos por mês");
        chart.categories = {QStringLiteral("jan"), QStringLiteral("fev"), QStringLiteral("mar")};
        chart.axisXTitle = QStringLiteral("Mês");
        chart.axisYTitle = QStringLiteral("Quantidade");
        ChartSeries &s = chart.addSeries(QStringLiteral("2024"), {120, 80, 200});
        s.color = QColor(200, 30, 30);
        if (kind != ChartKind::Pie)
            chart.addSeries(QStringLiteral("2023"), {90, 110, 60});

        // The kind's number in the name gives each chart its own file, so an image left by an
        // earlier kind cannot make a later one pass.
        const QString file = dir.filePath(QStringLiteral("grafico%1.png").arg(int(kind)));
        chart.savePng(file, QSize(640, 480));
        const QImage image(file);
        ASSERT_FALSE(image.isNull()) << int(kind);
        EXPECT_EQ(image.size(), QSize(640, 480));
        if (kind != ChartKind::Pie) {
            // the series colour is drawn
            int red = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    // The series colour (200, 30, 30) passes these limits, while white and grey
                    // fail on green and blue.
                    if (c.red() > 150 && c.green() < 100 && c.blue() < 100)
                        ++red;
                }
            EXPECT_GT(red, 100) << int(kind);
        }
    }

    ReportChart chart;
    chart.kind = ChartKind::Line;
    ChartSeries s;
    s.name = QStringLiteral("taxa");
    // These points carry their own x values, unevenly spaced, so this line chart needs no
    // categories.
    s.points = {{1, 0.5}, {2, 0.75}, {4, 0.25}};
    chart.series.push_back(s);
    std::unique_ptr<QChartView> view(chart.createView());
    EXPECT_EQ(view->chart()->series().size(), 1);
    EXPECT_EQ(view->chart()->axes(Qt::Horizontal).size(), 1);

    // The folder "nao" does not exist: savePng does not create it and reports the failed write as
    // EReport.
    EXPECT_THROW(chart.savePng(dir.filePath(QStringLiteral("nao/existe.png"))), EReport);
}

} // namespace
} // namespace zorv
