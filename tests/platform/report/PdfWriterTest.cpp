// The streaming PDF writer, on its own and under the engine: what it writes
// must open cleanly in poppler's tools, read back with the right text
// (accents included), put shapes where they were drawn, and embed subsets
// of the fonts it uses.

#include "ReportTestSupport.h"

#include "platform/report/PdfWriter.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QImage>
#include <QRawFont>

namespace zorv {
namespace {

struct ToolResult {
    int exitCode = -1;
    QString out;
    QString err;
};

ToolResult runTool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    ToolResult r;
    if (!p.waitForFinished(60000))
        return r;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QRawFont reportFont(bool bold, qreal pixelSize)
{
    QFont f = ReportDefinition::defaultFont();
    f.setBold(bold);
    QRawFont raw = QRawFont::fromFont(f);
    raw.setPixelSize(pixelSize);
    return raw;
}

class PdfWriterTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }

    // Checks that poppler reads the file without a word of complaint.
    void expectClean(const QString &file)
    {
        const ToolResult text = runTool(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
        EXPECT_EQ(text.exitCode, 0);
        EXPECT_EQ(text.err, QString()) << file.toStdString();
        const ToolResult render = runTool(QStringLiteral("pdftoppm"),
                                          {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-png"), file,
                                           dir.filePath(QStringLiteral("render"))});
        EXPECT_EQ(render.exitCode, 0);
        EXPECT_EQ(render.err, QString()) << file.toStdString();
    }

    QTemporaryDir dir;
};

// Text that pdftotext reads back as written, Portuguese accents and all;
// the fonts go in as embedded subsets, bold apart from regular.
TEST_F(PdfWriterTest, TextReadsBackWithAccentsAndFontsAreEmbeddedSubsets)
{
    const QString file = path("texto.pdf");
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        PdfWriter w(out, QSizeF(595, 842), 1200);
        w.setTitle(QStringLiteral("Razão de teste"));
        const QRawFont regular = reportFont(false, 140), bold = reportFont(true, 140);
        const int fr = w.fontIndex(regular), fb = w.fontIndex(bold);
        ASSERT_GE(fr, 0);
        ASSERT_GE(fb, 0);
        EXPECT_NE(fr, fb);
        EXPECT_EQ(w.fontIndex(reportFont(false, 90)), fr);   // one font, any size
        auto line = [&](int font, const QRawFont &raw, qreal y, const QString &text) {
            const QList<quint32> glyphs = raw.glyphIndexesForString(text);
            ASSERT_EQ(glyphs.size(), text.size());
            w.drawGlyphs(font, raw.pixelSize(), QPointF(600, y), glyphs.constData(), glyphs.size(), Qt::black, text);
        };
        w.beginPage();
        line(fr, regular, 1000, QStringLiteral("Lançamento de ações à vista: é, ê, í, ó, ô, õ, ú, ü, Ç, Ã"));
        line(fb, bold, 1300, QStringLiteral("Total do mês 1.234,56 D"));
        w.endPage();
        w.beginPage();
        line(fr, regular, 1000, QStringLiteral("Página 2 — fim"));
        w.finish();
        EXPECT_FALSE(w.failed());
        EXPECT_EQ(w.pageCount(), 2);
    }
    expectClean(file);
    const QStringList pages = test::pdfText(file).split(u'\f');
    ASSERT_GE(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Lançamento de ações à vista: é, ê, í, ó, ô, õ, ú, ü, Ç, Ã"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Total do mês 1.234,56 D")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Página 2 — fim"))) << pages[1].toStdString();

    const ToolResult fonts = runTool(QStringLiteral("pdffonts"), {file});
    ASSERT_EQ(fonts.exitCode, 0);
    const QStringList rows = fonts.out.split(u'\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_EQ(rows.size(), 2) << fonts.out.toStdString();
    for (const QString &row : rows) {
        // NAME  TYPE  ENCODING  emb sub uni
        EXPECT_TRUE(row.contains(QRegularExpression(QStringLiteral("^[A-Z]{6}\\+\\S+\\s+CID TrueType\\s+Identity-H\\s+yes\\s+yes\\s+yes"))))
            << row.toStdString();
    }
    const ToolResult info = runTool(QStringLiteral("pdfinfo"), {file});
    EXPECT_TRUE(info.out.contains(QRegularExpression(QStringLiteral("Title:\\s+Razão de teste")))) << info.out.toStdString();
    EXPECT_TRUE(info.out.contains(QRegularExpression(QStringLiteral("Pages:\\s+2"))));
    // only the used outlines: far smaller than the two faces' files
    EXPECT_LT(QFileInfo(file).size(), 60 * 1024);
}

// Device units from the top-left corner land where they should on the
// rendered page: a filled square, a stroked frame, an image.
TEST_F(PdfWriterTest, ShapesAndImagesLandWhereTheyWereDrawn)
{
    const QString file = path("formas.pdf");
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 255));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // 100 x 100 points, 144 units an inch: the page is 200 x 200 units
        PdfWriter w(out, QSizeF(100, 100), 144);
        w.beginPage();
        w.fillRect(QRectF(20, 20, 40, 40), QColor(255, 0, 0));             // top left
        w.strokeRect(QRectF(120, 20, 60, 60), 6, QColor(0, 160, 0));     // top right
        w.drawImage(QRectF(20, 140, 80, 40), image);                      // bottom left
        w.strokeLine(QPointF(120, 160), QPointF(180, 160), 8, Qt::black);
        w.finish();
        ASSERT_FALSE(w.failed());
    }
    expectClean(file);
    // rendered at 144 dpi: one pixel per unit
    ASSERT_EQ(runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("144"), QStringLiteral("-png"),
                                                   QStringLiteral("-singlefile"), file, path("formas")})
                  .exitCode,
              0);
    const QImage page(path("formas.png"));
    ASSERT_EQ(page.size(), QSize(200, 200));
    auto near = [](QRgb a, QColor b) {
        return std::abs(qRed(a) - b.red()) < 40 && std::abs(qGreen(a) - b.green()) < 40 && std::abs(qBlue(a) - b.blue()) < 40;
    };
    const struct {
        QPoint at;
        QColor color;
    } cases[] = {
        {{40, 40}, QColor(255, 0, 0)},     // inside the fill
        {{10, 10}, Qt::white},             // outside it
        {{70, 40}, Qt::white},
        {{150, 20}, QColor(0, 160, 0)},    // on the frame's top side
        {{150, 50}, Qt::white},            // inside the frame
        {{180, 50}, QColor(0, 160, 0)},    // its right side
        {{60, 160}, QColor(0, 0, 255)},    // the image
        {{60, 130}, Qt::white},
        {{150, 160}, Qt::black},           // the line
        {{150, 170}, Qt::white},
    };
    for (const auto &c : cases)
        EXPECT_TRUE(near(page.pixel(c.at), c.color))
            << c.at.x() << "," << c.at.y() << ": " << QColor(page.pixel(c.at)).name().toStdString();
}

// A text the report's font lacks and wrapped lines go through the layout
// path; what they show still reads back.
TEST_F(PdfWriterTest, WrappedAndClippedTextsReadBack)
{
    ClientDataSet ds;
    ds.AddFieldDef(QStringLiteral("BDHIST"), FieldType::String, 400);
    ds.CreateDataSet();
    ds.AppendRecord({QStringLiteral("Pagamento da fatura de energia elétrica referente ao mês de março, com juros e "
                                    "multa por atraso")});
    ReportDefinition def;
    def.title = QStringLiteral("Quebras");
    def.detail.height = 5;
    ReportObject &o = def.detail.addText(QRectF(0, 0, 40, 5), QStringLiteral("[BDHIST]"), Qt::AlignLeft | Qt::AlignTop);
    o.wordWrap = true;
    o.canGrow = true;
    def.detail.addText(QRectF(60, 0, 60, 5), QStringLiteral("Fixo à direita"), Qt::AlignRight | Qt::AlignVCenter);
    ReportEngine engine(def);
    engine.setDataSet(&ds);
    const QString file = path("quebras.pdf");
    ASSERT_EQ(engine.exportPdf(file), 1);
    expectClean(file);
    const QString text = test::pdfText(file, false).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("Pagamento da fatura de energia elétrica referente ao mês de março, com "
                                             "juros e multa por atraso")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Fixo à direita")));
    // wrapped: the history takes several lines of the layout
    const QStringList lines = test::pdfText(file).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_GE(lines.size(), 3) << test::pdfText(file).toStdString();
}

// A long report goes out page by page; a device that fills up gives the
// engine's clear error instead of a half file presented as done.
TEST_F(PdfWriterTest, LongReportsStreamAndAFullDeviceFails)
{
    ClientDataSet ds;
    ds.AddFieldDef(QStringLiteral("BDSEQ"), FieldType::Integer);
    ds.AddFieldDef(QStringLiteral("BDNOME"), FieldType::String, 40);
    ds.CreateDataSet();
    for (int i = 1; i <= 2000; ++i)
        ds.AppendRecord({qlonglong(i), QStringLiteral("Conta nº %1 — ação").arg(i)});
    ReportDefinition def;
    def.title = QStringLiteral("Listagem");
    def.pageHeader.height = 6;
    def.pageHeader.addText(QRectF(0, 0, 190, 6), QStringLiteral("Página [Page] de [TotalPages]"), Qt::AlignRight | Qt::AlignVCenter);
    def.detail.height = 5;
    def.detail.addText(QRectF(0, 0, 30, 5), QStringLiteral("[BDSEQ]"));
    def.detail.addText(QRectF(30, 0, 100, 5), QStringLiteral("[BDNOME]"));
    def.detail.add(ReportObject::lineObject(QPointF(0, 5), QPointF(190, 5), 0.1));
    ReportEngine engine(def);
    engine.setDataSet(&ds);
    const QString file = path("longo.pdf");
    const int pages = engine.exportPdf(file);
    EXPECT_EQ(pages, (2000 + 53) / 54);
    expectClean(file);
    const QStringList text = test::pdfText(file).split(u'\f');
    ASSERT_GE(text.size(), pages);
    EXPECT_TRUE(text[pages - 1].contains(QStringLiteral("Conta nº 2000 — ação"))) << text[pages - 1].toStdString();
    EXPECT_TRUE(text[pages - 1].contains(QStringLiteral("Página %1 de %1").arg(pages)));

    test::FailingDevice full(20000);
    try {
        engine.exportPdf(full);
        ADD_FAILURE() << "no error on a full device";
    } catch (const EReport &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("disco cheio"))) << e.message().toStdString();
    }
    EXPECT_LE(full.transferred(), 20000);
}

} // namespace
} // namespace zorv
