/*
 * Compiles a report definition into bands of templates and expressions, then lays data rows out on
 * pages (PDF, paged Qt device, PNG) or writes them as a table (CSV, XLSX, text, HTML). Paged
 * outputs run prepare() and then render(), which calls runLayout() once to draw and, when a
 * template shows the page total, once before that to count. runLayout() reads rows, finds group
 * changes and passes bands to placeBand(), which evaluates, measures, breaks pages and draws. Impl
 * is also the expressions' scope, so its current row, page and sums decide what a text shows.
 * Table exports need only prepareData() and the columns.
 */
#include "platform/report/ReportEngine.h"

#include "platform/db/ClientDataSet.h"
#include "platform/report/PdfWriter.h"
#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportExpression.h"
#include "platform/report/ReportFormat.h"

#include <QBuffer>
#include <QFile>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QSaveFile>
#include <QTextLayout>

#include <array>
#include <cmath>
#include <mutex>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace zorv {

namespace {

// Slack for comparing sums of fractions. It is used both in mm (does a band fit the page) and in
// device units (does a text fit its box), so it has to stay far below anything visible in either.
constexpr qreal kEpsilon = 1e-6;
constexpr qreal kGrowPadding = 0.6;   // mm added around the wrapped text of a growing object
// A text too wide for its box is drawn smaller down to this share of its
// size, and cut (ending in kCutMark) beyond it.
constexpr qreal kMinShrink = 0.7;
constexpr char16_t kCutMark = u'\u2026';

// Qt's PDF engine compresses each page through two fresh 10 MB buffers, and
// zlib (ours too) allocates its window and tables for every page's stream.
// With glibc's defaults the heap grows for them and shrinks again on every
// page, and the pages it touches are faulted in anew each time: that cost
// three times the drawing itself (measured with bench/report_pdf). A large
// top pad and trim threshold keep the heap's top in place. Only address
// space is reserved; untouched pages cost no memory.
void tuneAllocatorForPdf()
{
#ifdef __GLIBC__
    // mallopt changes the whole process and is not undone, hence once per process. The 10 MB
    // buffers lie under the 32 MB mmap threshold, so they come from the heap; a mapping of their
    // own would go back to the system on each free and be faulted in again.
    static std::once_flag once;
    std::call_once(once, [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TOP_PAD, 64 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
    });
#endif
}

// Forwards writes to another device and remembers a failure, which
// QPdfWriter would otherwise ignore.
class CheckedDevice : public QIODevice {
public:
    // Keeps only a reference: the inner device must be open for writing and outlive this one. The
    // wrapper itself has to be opened too before a writer can use it.
    explicit CheckedDevice(QIODevice &inner) : m_inner(inner) {}
    bool failed() const { return m_failed; }
    QString innerError() const { return m_inner.errorString(); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    // Accepts all of `len` or fails. After the first failure later writes are refused at once, so
    // nothing is written after a gap.
    qint64 writeData(const char *data, qint64 len) override
    {
        if (m_failed)
            return -1;
        qint64 done = 0;
        while (done < len) {
            // The inner device may take less than it is offered, so the rest is offered again. An
            // answer of 0 counts as a failure like a negative one; otherwise this loop would never
            // end.
            const qint64 n = m_inner.write(data + done, len - done);
            if (n <= 0) {
                m_failed = true;
                return -1;
            }
            done += n;
        }
        return len;
    }

private:
    QIODevice &m_inner;
    bool m_failed = false;
};

// Where pages go. The engine asks for a painter per page, in order.
class PageTarget {
public:
    // The calls come in the order beginPage, endPage for each page and then finish once; device(),
    // dpi() and fastText() are asked before the first page. A counting pass has no target at all.
    virtual ~PageTarget() = default;
    virtual QPaintDevice *device() = 0;   // for measuring, valid before the first page
    virtual double dpi() const = 0;
    // Text as glyph runs (much faster) where the paint engine keeps them as
    // such; a preview's picture recorder would turn them into outlines.
    virtual bool fastText() const = 0;
    // `page` counts from 1. Null means that the page is drawn through pdf() instead, which the
    // drawing helpers test first.
    virtual QPainter *beginPage(int page) = 0;
    virtual void endPage() = 0;
    virtual void finish() = 0;
    // Our own PDF writer, when pages go to it instead of a painter.
    virtual PdfWriter *pdf() { return nullptr; }
};

// Pages straight into our PDF writer. Text is measured on a QPdfWriter that
// never paints, so that layout comes out as it would through Qt's engine.
class PdfTarget : public PageTarget {
public:
    // Writer and measuring device are borrowed and must outlive the target. `dpi` has to be the
    // resolution of both, since the widths measured on one are drawn in the units of the other.
    PdfTarget(PdfWriter &writer, QPaintDevice &measure, double dpi) : m_writer(writer), m_measure(measure), m_dpi(dpi) {}
    QPaintDevice *device() override { return &m_measure; }
    double dpi() const override { return m_dpi; }
    bool fastText() const override { return true; }
    QPainter *beginPage(int) override
    {
        // The writer adds pages in the order they are begun, so the page number is not needed.
        m_writer.beginPage();
        return nullptr;
    }
    // A device that failed (a full disk) ends the run at once: laying out
    // the rest of a long report would only be wasted.
    struct WriteFailed {};
    void endPage() override
    {
        // The failure is looked at once per page, after the page has been handed over, so at most
        // the page in progress is laid out for nothing.
        m_writer.endPage();
        if (m_writer.failed())
            throw WriteFailed();
    }
    void finish() override { m_writer.finish(); }
    PdfWriter *pdf() override { return &m_writer; }

private:
    PdfWriter &m_writer;
    QPaintDevice &m_measure;
    double m_dpi;
};

// Pages through one QPainter that stays active from the first page to finish(); serves print() and
// the PDFs that our own writer does not take.
class PagedTarget : public PageTarget {
public:
    PagedTarget(QPagedPaintDevice &device, double dpi)
        : m_device(device), m_dpi(dpi)
    {
        // Only the PDF and raster engines get glyph runs. Any other engine, or a device without
        // one, makes the texts go through a text layout.
        const QPaintEngine *engine = device.paintEngine();
        m_fast = engine && (engine->type() == QPaintEngine::Pdf || engine->type() == QPaintEngine::Raster);
    }
    QPaintDevice *device() override { return &m_device; }
    double dpi() const override { return m_dpi; }
    bool fastText() const override { return m_fast; }
    QPainter *beginPage(int page) override
    {
        // begin() already gives the device its first page, so newPage() is called from the second
        // page on; calling it for the first would leave a blank sheet in front.
        if (page == 1 || !m_painter.isActive()) {
            if (!m_painter.begin(&m_device))
                throw EReport(QStringLiteral("Não foi possível iniciar a impressão do relatório."));
        } else if (!m_device.newPage()) {
            throw EReport(QStringLiteral("Não foi possível iniciar a página %1 do relatório.").arg(page));
        }
        return &m_painter;
    }
    // Nothing to close here: the next beginPage() moves the device on, and finish() ends the last
    // page with the painter.
    void endPage() override {}
    void finish() override
    {
        if (m_painter.isActive())
            m_painter.end();
    }

private:
    QPagedPaintDevice &m_device;
    double m_dpi;
    bool m_fast = false;
    QPainter m_painter;
};

// One PNG file per page. Only the page being drawn is held as pixels, so memory does not grow with
// the length of the report.
class PngTarget : public PageTarget {
public:
    PngTarget(QString base, int dpi, QSizeF paperMm) : m_base(std::move(base)), m_dpi(dpi)
    {
        // Paper size in whole pixels: A4 (210 x 297 mm) at 100 dpi gives 826.8 x 1169.3, rounded
        // to 827 x 1169.
        m_size = QSize(int(std::lround(paperMm.width() * dpi / 25.4)), int(std::lround(paperMm.height() * dpi / 25.4)));
        // One pixel is enough, because this image is only asked for font metrics; what matters is
        // its resolution, which must be that of the page images.
        m_metrics = QImage(1, 1, QImage::Format_RGB32);
        setDpi(m_metrics);
    }
    QPaintDevice *device() override { return &m_metrics; }
    double dpi() const override { return m_dpi; }
    bool fastText() const override { return true; }
    QPainter *beginPage(int page) override
    {
        m_page = page;
        m_image = QImage(m_size, QImage::Format_RGB32);
        // Must come before the painter begins: fonts are sized in points, and the image's
        // resolution is what turns points into pixels.
        setDpi(m_image);
        m_image.fill(Qt::white);
        m_painter.begin(&m_image);
        m_painter.setRenderHint(QPainter::Antialiasing);
        return &m_painter;
    }
    void endPage() override
    {
        // The painter has to let go of the image before it is saved and replaced. It is begun
        // again for the next page.
        m_painter.end();
        // Page 3 of the base "rel" becomes "rel_3.png". An existing file of that name is
        // overwritten.
        const QString name = m_base + u'_' + QString::number(m_page) + QStringLiteral(".png");
        if (!m_image.save(name, "PNG"))
            throw EReport(QStringLiteral("Não foi possível gravar a imagem \"%1\".").arg(name));
        // Frees the pixels now rather than when the next page replaces them.
        m_image = QImage();
        m_files.append(name);
    }
    void finish() override {}
    QStringList files() const { return m_files; }

private:
    void setDpi(QImage &image) const
    {
        // QImage keeps its resolution in dots per metre: 100 dpi / 0.0254 = 3937.
        const int dpm = int(std::lround(m_dpi / 0.0254));
        image.setDotsPerMeterX(dpm);
        image.setDotsPerMeterY(dpm);
    }
    QString m_base;
    int m_dpi;
    QSize m_size;
    QImage m_metrics;
    QImage m_image;
    QPainter m_painter;
    int m_page = 0;
    QStringList m_files;
};

// When a sum starts over: once per run, with each page, or when its group changes.
enum class Scope { Global, Page, Group };
// What a band is placed as, which may differ from the band it is: a group header repeated at the
// top of a page is placed as Setup. Setup and PageFooter bands do not cause a page break, as they
// are themselves part of starting or ending a page.
enum class Role { Setup, PageFooter, GroupHeader, Detail, GroupFooter, Summary };

// One running sum or count. Each aggregate compiled in a band gets its own slot, and the compiled
// expression refers to it by its index in Impl::accumulators, so slots must not be reordered
// between compiling and printing.
struct Accumulator {
    AggregateKind kind = AggregateKind::Sum;
    // Null for an aggregate without an argument, which then counts rows.
    std::shared_ptr<const detail::ExprNode> argument;
    Scope scope = Scope::Global;
    // Index of the group whose change resets it; -1 when compiled outside the group bands.
    int group = -1;
    QVariant zero;   // the empty sum, typed as the summed field
    // Invalid until a value has been added since the last reset; aggregateValue() then answers
    // `zero`.
    QVariant sum;
    qlonglong count = 0;
};

// A font as one layout pass uses it. Its metrics belong to the measuring device and the resolution
// of that pass, so entries are not carried over to another run.
struct FontEntry {
    QFont font;
    QFontMetricsF metrics;
    // Set only when `fast` was possible, already scaled to device units.
    QRawFont raw;
    bool fast = false;
    int pdfFont = -1;    // the PDF writer's number for `raw`
    qreal ascent = 0;    // device units
    qreal descent = 0;
    // Glyph and advance of the first 256 characters, looked up once: report
    // texts are mostly Latin-1, and asking the font for every character of
    // every line shows in long reports. Glyph 0 = not looked up yet.
    std::array<quint32, 256> glyphs{};
    std::array<qreal, 256> advances{};

    // The cut mark's glyph, looked up once (0: the font has none).
    quint32 markGlyph = 0;
    qreal markAdvance = 0;
    bool markLooked = false;

    FontEntry(const QFont &f, QPaintDevice *device) : font(f), metrics(f, device) {}

    // Finds the cut mark on the first call. `markLooked` remembers a failed search as well, so a
    // font without the mark is asked only once.
    bool cutMarkGlyph()
    {
        if (!markLooked) {
            markLooked = true;
            const QList<quint32> g = raw.glyphIndexesForString(QString(QChar(kCutMark)));
            if (g.size() == 1 && g.front() != 0) {
                markGlyph = g.front();
                markAdvance = raw.advancesForGlyphIndexes(g, QRawFont::UseDesignMetrics).front().x();
            }
        }
        return markGlyph != 0;
    }

    // Glyphs and advances of `text`; false when a character has no glyph in
    // this font (the text then needs Qt's font fallback).
    bool shape(const QString &text, QList<quint32> &outGlyphs, QList<qreal> &outAdvances)
    {
        // Both lists end up with one entry per UTF-16 unit on this path. They are the caller's
        // scratch lists, so what they hold after a false answer must not be used.
        outGlyphs.resize(text.size());
        outAdvances.resize(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text.at(i).unicode();
            // One character beyond the table sends the whole text to shapeSlow(), which looks it
            // up afresh; the entries filled so far are overwritten.
            if (c >= 256 || QChar::isSurrogate(c))
                return shapeSlow(text, outGlyphs, outAdvances);
            if (glyphs[c] == 0) {
                const QList<quint32> g = raw.glyphIndexesForString(QString(QChar(c)));
                // A missing glyph leaves the table entry at 0, so the character is looked up again
                // the next time it occurs.
                if (g.size() != 1 || g.front() == 0)
                    return false;
                glyphs[c] = g.front();
                // Design metrics are not hinted and therefore grow and shrink in proportion to the
                // size. drawTextFast() relies on that when it multiplies advances by its scale.
                advances[c] = raw.advancesForGlyphIndexes(g, QRawFont::UseDesignMetrics).front().x();
            }
            outGlyphs[i] = glyphs[c];
            outAdvances[i] = advances[c];
        }
        return true;
    }

    // Looks the whole text up in one call. A surrogate pair is two units of text but one
    // character, so the number of glyphs may differ from text.size(); callers that match glyphs to
    // characters must compare the two first.
    bool shapeSlow(const QString &text, QList<quint32> &outGlyphs, QList<qreal> &outAdvances)
    {
        outGlyphs = raw.glyphIndexesForString(text);
        for (quint32 g : std::as_const(outGlyphs))
            if (g == 0)
                return false;
        const QList<QPointF> adv = raw.advancesForGlyphIndexes(outGlyphs, QRawFont::UseDesignMetrics);
        outAdvances.resize(adv.size());
        for (qsizetype i = 0; i < adv.size(); ++i)
            outAdvances[i] = adv[i].x();
        return true;
    }
};

// A report object with its templates and expressions compiled. `src` points into Impl::def, so the
// definition must not change between prepare() and the end of the run.
struct CObject {
    const ReportObject *src = nullptr;
    ReportTemplate text;
    ReportTemplate tag;
    ReportExpression visibleIf;
    ReportExpression boldIf;
    QFont font;
    QFont boldFont;
    // Indexes into Impl::fonts, given by setupFonts() at the start of each pass. They stay -1 for
    // objects that are not text.
    int fontIndex = -1;
    int boldFontIndex = -1;
};

// A compiled band together with the working values of its current placement. Those values are
// overwritten each time the band is placed, including when it is evaluated again after a page
// break.
struct CBand {
    const ReportBand *src = nullptr;
    std::vector<CObject> objects;
    ReportExpression visibleIf;
    // Taken from the definition; an empty band takes no space. For the page footer it also decides
    // whether room is reserved.
    bool empty = true;
    // True when at least one text object can grow; otherwise measureBand() answers the fixed
    // height without laying out any text.
    bool canGrow = false;
    // Set by addAggregate() while this band compiles. Such a detail band is evaluated a second
    // time once its own row has been added.
    bool usesAggregates = false;
    // per placement
    std::vector<QString> texts;
    // Index by object, like the other vectors here. Where this is 0, the text and bold entries may
    // still belong to an earlier placement and must not be read.
    std::vector<char> visible;
    std::vector<char> bold;
    std::vector<qreal> heights;   // mm, growing objects
};

// One grouping level, the outermost first. A change of key at one level also ends every level
// inside it.
struct CGroup {
    const ReportGroup *src = nullptr;
    ReportExpression condition;
    CBand header;
    CBand footer;
    // The condition's value for the rows now in the group, compared with the value of each new
    // row.
    QVariant key;
    // True from after the header is placed until after the footer is. startPage() repeats the
    // headers of open groups only, so a header that itself causes the page break is not printed
    // twice.
    bool open = false;
};

// Where an object with a tag was drawn, for hitTest(). The objects of one band placement share a
// single copy of the row.
struct ClickArea {
    int page = 0;
    QRectF rect;   // mm
    QString name;
    QString tag;
    std::shared_ptr<const std::vector<QVariant>> row;
};

} // namespace

// --- declarations ----------------------------------------------------------------------

ReportEngine::FunctionInfo parseFunctionDeclaration(const QString &declaration)
{
    // Only the name and the number of arguments are taken; types are ignored. "function F(A, B:
    // Double; C: Integer = 0): Double;" gives the name F, two required arguments and at most
    // three.
    ReportEngine::FunctionInfo info;
    info.declaration = declaration;
    QString s = declaration.trimmed();
    while (s.endsWith(u';'))
        s.chop(1);
    for (const char *word : {"function", "procedure"}) {
        const QLatin1StringView w(word);
        // The keyword must be followed by white space, so a function whose name merely begins with
        // "function" keeps its full name.
        if (s.startsWith(w, Qt::CaseInsensitive) && s.size() > w.size() && s.at(w.size()).isSpace()) {
            s = s.mid(w.size()).trimmed();
            break;
        }
    }
    qsizetype i = 0;
    while (i < s.size() && (s.at(i).isLetterOrNumber() || s.at(i) == u'_'))
        ++i;
    info.name = s.left(i);
    // The name ends at the first character that is no letter, digit or underscore. A declaration
    // that starts with another sign, or with a digit, is refused.
    if (info.name.isEmpty() || info.name.at(0).isDigit())
        throw EReport(QStringLiteral("Declaração de função de relatório inválida: \"%1\".").arg(declaration));
    QString rest = s.mid(i).trimmed();
    // Without parentheses both argument counts stay 0.
    if (rest.startsWith(u'(')) {
        const qsizetype close = rest.indexOf(u')');
        if (close < 0)
            throw EReport(QStringLiteral("Declaração de função de relatório inválida: \"%1\" (falta \")\").").arg(declaration));
        const QString params = rest.mid(1, close - 1);
        for (const QString &group : params.split(u';', Qt::SkipEmptyParts)) {
            QString names = group.section(u':', 0, 0).trimmed();
            // A modifier stands once in front of a group and is removed before the names are
            // counted. The blank in each word keeps a parameter such as "variance" whole.
            for (const char *mod : {"const ", "var ", "out "}) {
                if (names.startsWith(QLatin1StringView(mod), Qt::CaseInsensitive))
                    names = names.mid(qsizetype(strlen(mod))).trimmed();
            }
            if (names.isEmpty())
                continue;
            const int count = int(names.split(u',', Qt::SkipEmptyParts).size());
            // A default value makes the whole group optional: it raises the maximum but not the
            // minimum.
            const bool optional = group.contains(u'=');
            info.maxArgs += count;
            if (!optional)
                info.minArgs += count;
        }
    }
    return info;
}

// --- engine ------------------------------------------------------------------------------

struct ReportEngine::Impl : public ExpressionScope, public EvalContext {
    // Compiled bands and groups keep pointers into this object, so replacing it is followed by a
    // new prepare() before anything is laid out again.
    ReportDefinition def;
    // May be null: the report then has no rows but still prints its headers, summary and footers.
    // Not owned, unless it is the one in `ownedSource`.
    ReportDataSource *source = nullptr;
    std::unique_ptr<ClientDataSetSource> ownedSource;
    GetValueHandler getValue;
    std::function<void(const ReportVolume &)> volumeHandler;
    QHash<QString, QVariant> variables;   // upper-cased names
    std::vector<FunctionInfo> functionInfos;
    // Runs parallel to functionInfos: a function's id is its index in both, and functionIndex maps
    // the name to it.
    std::vector<UserFunction> handlers;
    QHash<QString, int> functionIndex;    // upper-cased names
    // Invalid means that the time at the start of each output is used.
    QDateTime fixedRunDateTime;
    bool recordClicks = false;
    // Filled while drawing and cleared at the start of each render().
    std::vector<ClickArea> clicks;
    bool recordTexts = false;
    std::vector<ReportTextBox> textBoxes;
    int placement = 0;            // bands placed so far in the run (ReportTextBox::band)
    int lastPages = 0;

    // compiled
    std::vector<ReportField> fields;
    // Upper-cased names. Of two fields whose names differ only in case the later one is found.
    QHash<QString, int> fieldIndexByName;
    CBand pageHeader, reportTitle, columnHeader, detail, summary, pageFooter, firstPage, lastPage;
    std::vector<CGroup> groups;
    std::vector<Accumulator> accumulators;
    ReportTemplate title;
    bool usesTotalPages = false;
    bool layoutNeedsAggregates = false;   // a sum decides a band's height or visibility
    // Context of the band being compiled, read by addAggregate(): a SUM gets the scope of the band
    // it stands in unless it names another.
    Scope compilingScope = Scope::Global;
    int compilingGroup = -1;
    CBand *compilingBand = nullptr;
    // Off while the title, the group conditions and the export columns are compiled, as no sum is
    // kept for them.
    bool allowAggregates = true;

    // run
    QDateTime runDateTime;
    // One null per field. `row` points here whenever no data row is current, so an expression with
    // fields can still be evaluated.
    std::vector<QVariant> emptyRow;
    // The row that fields are read from. While group footers print it is the row before the one
    // just read.
    const std::vector<QVariant> *row = nullptr;
    int page = 0;
    int totalPages = 0;
    // Number of the data row, from 1; rows whose detail band is hidden are counted too.
    qlonglong line = 0;
    // Counts only detail bands that were placed, so the alternating fill stays regular when rows
    // are hidden.
    qlonglong detailIndex = 0;
    // Null in a counting pass: everything is placed and measured, but nothing is drawn.
    PageTarget *target = nullptr;
    QPainter *painter = nullptr;
    PdfWriter *pdf = nullptr;     // drawing goes here instead of a painter
    QPaintDevice *measureDevice = nullptr;
    // Positions are kept in mm and multiplied by this when measuring and drawing: at 1200 dpi it
    // is 1200 / 25.4 = 47.24.
    double unit = 1;              // device units per mm
    bool fastText = false;
    bool snapToUnits = false;     // glyphs at whole device units (fine devices only)
    std::vector<std::unique_ptr<FontEntry>> fonts;
    QHash<QString, int> fontIndexByKey;
    QSizeF paper;
    // Where the next band goes, in mm from the top edge of the paper.
    qreal y = 0;
    // Where the body starts, below the headers. While `y` is still here the page has no content of
    // its own, and a page break would only produce another page with the same headers.
    qreal bodyTop = 0;
    // The lowest point a band may reach, above the bottom margin and the room kept for the page
    // footer.
    qreal bottomLimit = 0;
    std::vector<QVariant> newKeys;
    // bound volumes (def.volumePages > 0)
    int volume = 0;
    int volumeStart = 1;          // page of the volume's opening term
    int volumeBody = 0;           // pages of its own laid out in the volume
    // Points at the row buffer of the last detail placed in this volume, null when there is none
    // yet.
    const std::vector<QVariant> *lastDetail = nullptr;
    // A copy, because the buffer of the first row is reused long before the volume closes.
    std::vector<QVariant> volumeFirstRow;
    bool volumeHasRow = false;
    // scratch of the text drawing, kept between texts
    QList<quint32> m_glyphs;
    QList<qreal> m_advances;
    QList<QPointF> m_positions;

    // --- ExpressionScope ---
    int fieldIndex(const QString &name) const override
    {
        return fieldIndexByName.value(name.toUpper(), -1);
    }
    bool isDataSetName(const QString &name) const override
    {
        return name.compare(def.dataSetName, Qt::CaseInsensitive) == 0;
    }
    int userFunction(const QString &upperName, int *minArgs, int *maxArgs) const override
    {
        // For an unknown name the answer is -1 and the two counts are left untouched.
        const int id = functionIndex.value(upperName, -1);
        if (id >= 0) {
            *minArgs = functionInfos[std::size_t(id)].minArgs;
            *maxArgs = functionInfos[std::size_t(id)].maxArgs;
        }
        return id;
    }
    // Registers a slot and answers its index, which the compiled expression keeps. The same SUM
    // written in two places gets two slots, each with its own scope.
    int addAggregate(AggregateKind kind, std::shared_ptr<const detail::ExprNode> argument,
                     AggregateScope scope) override
    {
        Accumulator a;
        a.kind = kind;
        a.scope = compilingScope;
        a.group = compilingGroup;
        switch (scope) {
        case AggregateScope::Default: break;
        case AggregateScope::Report: a.scope = Scope::Global; break;
        case AggregateScope::Page: a.scope = Scope::Page; break;
        case AggregateScope::Group:
            // A sum per group has nothing to reset it outside a group's header or footer, so
            // asking for one there is an error of the definition.
            if (compilingGroup < 0)
                throw EReport(QStringLiteral("Soma por grupo fora das faixas de um grupo."));
            a.scope = Scope::Group;
            break;
        }
        // prepare() combines this mark with growing and conditional objects to decide whether a
        // page count needs the sums.
        if (compilingBand)
            compilingBand->usesAggregates = true;
        // A sum over nothing should look like a sum of that field: a Currency field starts at a
        // Currency zero, a Float field at 0.0, and everything else, calculated arguments included,
        // at the integer 0.
        const int f = reportNodeFieldIndex(argument.get());
        a.zero = qlonglong(0);
        if (kind == AggregateKind::Sum && f >= 0) {
            if (fields[std::size_t(f)].type == FieldType::Currency)
                a.zero = QVariant::fromValue(Currency());
            else if (fields[std::size_t(f)].type == FieldType::Float)
                a.zero = 0.0;
        }
        a.argument = std::move(argument);
        accumulators.push_back(std::move(a));
        return int(accumulators.size()) - 1;
    }
    void usesEngineVariable(EngineVariable v) override
    {
        // Noted while compiling; render() then makes a counting pass before the one that draws.
        if (v == EngineVariable::TotalPages)
            usesTotalPages = true;
    }
    bool aggregatesAllowed() const override { return allowAggregates; }

    // --- EvalContext ---
    QVariant fieldValue(int index) const override
    {
        // A row shorter than the field list reads as null beyond its end.
        return std::size_t(index) < row->size() ? (*row)[std::size_t(index)] : QVariant();
    }
    QVariant engineVariable(EngineVariable v) const override
    {
        switch (v) {
        case EngineVariable::Page: return qlonglong(page);
        // Still 0 during the counting pass, since the total is what that pass finds out.
        case EngineVariable::TotalPages: return qlonglong(totalPages);
        case EngineVariable::Date: return runDateTime.date();
        case EngineVariable::Time: return runDateTime.time();
        case EngineVariable::Line: return line;
        }
        return QVariant();
    }
    QVariant userVariable(const QString &name) override
    {
        // These two names are answered before the variables and the handler, so neither can
        // replace them. In a volume that opened on page 101, page 103 has VolumePage 3; without
        // volumes it is simply the page number and Volume is 1.
        if (name.compare(QLatin1String("VolumePage"), Qt::CaseInsensitive) == 0)
            return qlonglong(def.volumePages > 0 ? page - volumeStart + 1 : page);
        if (name.compare(QLatin1String("Volume"), Qt::CaseInsensitive) == 0)
            return qlonglong(def.volumePages > 0 ? volume : 1);
        // Variables set by the program win over the handler. The handler is asked on each
        // evaluation and nothing is kept, so its answer may change from band to band.
        const auto it = variables.constFind(name.toUpper());
        if (it != variables.constEnd())
            return *it;
        QVariant value;
        if (getValue)
            getValue(name, value);
        return value;
    }
    QVariant callUserFunction(int id, const QVariantList &arguments) override
    {
        // The id is the one userFunction() gave at compile time. A function registered without a
        // handler evaluates to null.
        const UserFunction &h = handlers[std::size_t(id)];
        if (!h)
            return QVariant();
        return h(functionInfos[std::size_t(id)].name.toUpper(), arguments);
    }
    QVariant aggregateValue(int slot) const override
    {
        const Accumulator &a = accumulators[std::size_t(slot)];
        if (a.kind == AggregateKind::Count)
            return a.count;
        return a.sum.isValid() ? a.sum : a.zero;
    }
    NegativeStyle negativeStyle() const override { return def.negativeStyle; }

    // --- compiling ---
    [[noreturn]] static void rethrowIn(const EReport &e, const QString &where)
    {
        // Adds the place in the definition to the message, since the expression compiler sees only
        // the text and not the band or object it came from.
        throw EReport(e.message() + QStringLiteral(" (%1)").arg(where));
    }

    ReportExpression compileExpression(const QString &text, const QString &where)
    {
        try {
            return ReportExpression::compile(text, *this);
        } catch (const EReport &e) {
            rethrowIn(e, where);
        }
    }
    ReportTemplate compileTemplate(const QString &text, const QString &where)
    {
        try {
            return ReportTemplate::compile(text, *this);
        } catch (const EReport &e) {
            rethrowIn(e, where);
        }
    }

    // Compiles one band into `cb` in place. The scope and group set here are what addAggregate()
    // picks up, and aggregates stay allowed on return, so a caller that compiles something without
    // sums must switch them off again.
    void compileBand(CBand &cb, const ReportBand &band, const QString &bandName, Scope scope, int group)
    {
        cb = CBand();
        compilingBand = &cb;
        cb.src = &band;
        cb.empty = band.isEmpty();
        compilingScope = scope;
        compilingGroup = group;
        allowAggregates = true;
        cb.visibleIf = compileExpression(band.visibleIf, QStringLiteral("faixa %1").arg(bandName));
        cb.objects.reserve(band.objects.size());
        for (std::size_t i = 0; i < band.objects.size(); ++i) {
            const ReportObject &o = band.objects[i];
            const QString where = o.name.isEmpty() ? QStringLiteral("objeto %1 da faixa %2").arg(i + 1).arg(bandName)
                                                   : QStringLiteral("objeto \"%1\"").arg(o.name);
            CObject co;
            co.src = &o;
            if (o.kind == ReportObjectKind::Text)
                co.text = compileTemplate(o.text, where);
            co.tag = compileTemplate(o.tag, where);
            co.visibleIf = compileExpression(o.visibleIf, where);
            co.boldIf = compileExpression(o.boldIf, where);
            // An object without a font of its own takes the report's. The bold variant is always
            // made, but gets a font entry only when a bold condition exists.
            co.font = o.font.value_or(def.font);
            co.boldFont = co.font;
            co.boldFont.setBold(true);
            if (o.kind == ReportObjectKind::Text && o.canGrow)
                cb.canGrow = true;
            cb.objects.push_back(std::move(co));
        }
        compilingBand = nullptr;
        const std::size_t n = cb.objects.size();
        // Sized once here, so that placing a band for every row does not have to resize them.
        cb.texts.resize(n);
        cb.visible.resize(n);
        cb.bold.resize(n);
        cb.heights.resize(n);
    }

    // The part shared by pages and table exports: the field list, against which expressions are
    // compiled, and a clean starting state. It must run before any template is compiled.
    void prepareData()
    {
        fields = source ? source->fields() : std::vector<ReportField>();
        fieldIndexByName.clear();
        for (std::size_t i = 0; i < fields.size(); ++i)
            fieldIndexByName.insert(fields[i].name.toUpper(), int(i));
        emptyRow.assign(fields.size(), QVariant());
        row = &emptyRow;
        // Read once per output, so that all pages carry the same date and time however long the
        // printing takes.
        runDateTime = fixedRunDateTime.isValid() ? fixedRunDateTime : QDateTime::currentDateTime();
        page = 0;
        totalPages = 0;
        line = 0;
    }

    // Compiles the whole definition afresh for each paged output, so changes to the definition,
    // fields or functions since the last one take effect.
    void prepare()
    {
        prepareData();
        // Both are filled as a side effect of compiling, so they are cleared first.
        usesTotalPages = false;
        accumulators.clear();
        allowAggregates = false;
        title = compileTemplate(def.title, QStringLiteral("título do relatório"));
        compileBand(pageHeader, def.pageHeader, QStringLiteral("cabeçalho de página"), Scope::Page, -1);
        compileBand(reportTitle, def.reportTitle, QStringLiteral("título"), Scope::Global, -1);
        compileBand(columnHeader, def.columnHeader, QStringLiteral("cabeçalho de colunas"), Scope::Global, -1);
        groups.clear();
        groups.resize(def.groups.size());
        for (std::size_t g = 0; g < def.groups.size(); ++g) {
            CGroup &cg = groups[g];
            cg.src = &def.groups[g];
            // Compiling the bands of the group before has allowed aggregates again; a group
            // condition must not use them, as it is evaluated before its row has been added to any
            // sum.
            allowAggregates = false;
            cg.condition = compileExpression(def.groups[g].condition, QStringLiteral("condição do grupo %1").arg(g + 1));
            compileBand(cg.header, def.groups[g].header, QStringLiteral("cabeçalho do grupo %1").arg(g + 1), Scope::Group, int(g));
            compileBand(cg.footer, def.groups[g].footer, QStringLiteral("rodapé do grupo %1").arg(g + 1), Scope::Group, int(g));
        }
        compileBand(detail, def.detail, QStringLiteral("detalhe"), Scope::Global, -1);
        compileBand(summary, def.summary, QStringLiteral("resumo"), Scope::Global, -1);
        compileBand(pageFooter, def.pageFooter, QStringLiteral("rodapé de página"), Scope::Page, -1);
        compileBand(firstPage, def.firstPage, QStringLiteral("primeira página"), Scope::Global, -1);
        compileBand(lastPage, def.lastPage, QStringLiteral("última página"), Scope::Global, -1);
        newKeys.assign(groups.size(), QVariant());
        // Sums matter for counting pages only if one can change a height or hide something. A band
        // that uses a sum and can grow, or has a visibility condition on itself or on an object,
        // is taken to be such a case; otherwise accumulate() has nothing to do while counting.
        layoutNeedsAggregates = false;
        for (CBand *b : allBands()) {
            bool conditional = !b->visibleIf.isNull();
            for (const CObject &o : b->objects)
                conditional = conditional || !o.visibleIf.isNull();
            if (b->usesAggregates && (b->canGrow || conditional))
                layoutNeedsAggregates = true;
        }
    }

    std::vector<CBand *> allBands()
    {
        // The group entries are addresses inside `groups`, so the list must not be kept across a
        // prepare().
        std::vector<CBand *> out = {&pageHeader, &reportTitle, &columnHeader, &detail,
                                    &summary,    &pageFooter,  &firstPage,    &lastPage};
        for (CGroup &g : groups) {
            out.push_back(&g.header);
            out.push_back(&g.footer);
        }
        return out;
    }

    // --- fonts ---
    int fontFor(const QFont &f)
    {
        // The key describes the whole font, so equal fonts of different objects share one entry
        // and its glyph table.
        const QString key = f.key();
        const auto it = fontIndexByKey.constFind(key);
        if (it != fontIndexByKey.constEnd())
            return *it;
        // No shaping: ligatures ("fi" as one glyph) would reach the PDF as
        // a character that searches and text extraction do not match.
        QFont plain = f;
        plain.setStyleStrategy(QFont::StyleStrategy(f.styleStrategy() | QFont::PreferNoShaping));
        auto e = std::make_unique<FontEntry>(plain, measureDevice);
        e->ascent = e->metrics.ascent();
        e->descent = e->metrics.descent();
        // Underline and strike-out are not part of the glyphs, so a font with either goes through
        // the text layout, as does one whose size is not given in points.
        e->fast = fastText && !f.underline() && !f.strikeOut() && f.pointSizeF() > 0;
        if (e->fast) {
            e->raw = QRawFont::fromFont(f);
            // Points to device units: `unit` * 25.4 is the dpi, so 10 pt at 1200 dpi is 10 * 1200
            // / 72 = 166.7 units.
            e->raw.setPixelSize(f.pointSizeF() * unit * 25.4 / 72.0);
            e->fast = e->raw.isValid();
            if (e->fast) {
                // Text placed from the raw font must use the raw font's ascent and descent, which
                // may differ from those of QFontMetricsF.
                e->ascent = e->raw.ascent();
                e->descent = e->raw.descent();
                if (pdf)
                    e->pdfFont = pdf->fontIndex(e->raw);
            }
        }
        fonts.push_back(std::move(e));
        const int index = int(fonts.size()) - 1;
        fontIndexByKey.insert(key, index);
        return index;
    }

    void setupFonts()
    {
        // Rebuilt for each pass because metrics depend on its device and resolution, and the
        // writer's font numbers on its writer.
        fonts.clear();
        fontIndexByKey.clear();
        for (CBand *b : allBands()) {
            for (CObject &o : b->objects) {
                if (o.src->kind != ReportObjectKind::Text)
                    continue;
                o.fontIndex = fontFor(o.font);
                // Without a bold condition the bold font is never chosen, so no entry is made for
                // it.
                o.boldFontIndex = o.boldIf.isNull() ? o.fontIndex : fontFor(o.boldFont);
            }
        }
    }

    // --- aggregates ---
    void resetAccumulators(Scope scope, int group = -1)
    {
        for (Accumulator &a : accumulators) {
            // A negative group matches every accumulator of the scope, which is how page sums are
            // reset.
            if (a.scope == scope && (group < 0 || a.group == group)) {
                a.sum = QVariant();
                a.count = 0;
            }
        }
    }
    void resetAllAccumulators()
    {
        for (Accumulator &a : accumulators) {
            a.sum = QVariant();
            a.count = 0;
        }
    }
    // Every data row, printed or hidden, counts once in every accumulator.
    // Counting pages needs the sums only when one decides where bands fall.
    void accumulate()
    {
        // Skipped sums stay at their zero while counting, which is harmless because prepare()
        // found no band whose height or visibility uses one.
        if (!target && !layoutNeedsAggregates)
            return;
        for (Accumulator &a : accumulators) {
            // An aggregate without an argument counts the row whatever it holds.
            if (!a.argument) {
                ++a.count;
                continue;
            }
            const QVariant v = ReportExpression::evaluateNode(*a.argument, *this);
            if (a.kind == AggregateKind::Count) {
                // A count with an argument leaves out rows where the argument is null.
                if (v.isValid() && !v.isNull())
                    ++a.count;
            } else {
                a.sum = reportSumValues(a.sum, v);
            }
        }
    }

    // --- layout ---
    int runLayout(PageTarget *pageTarget, QPaintDevice *device, double dpi, bool fast)
    {
        target = pageTarget;
        painter = nullptr;
        pdf = pageTarget ? pageTarget->pdf() : nullptr;
        measureDevice = device;
        unit = dpi / 25.4;
        fastText = fast;
        // Rounding to whole units is invisible at 600 dpi and above; on a coarse device such as a
        // 96 dpi image it would make letter spacing uneven.
        snapToUnits = dpi >= 600;
        setupFonts();
        paper = def.paperSizeMm();
        page = 0;
        line = 0;
        detailIndex = 0;
        resetAllAccumulators();
        for (CGroup &g : groups) {
            g.open = false;
            g.key = QVariant();
        }
        row = &emptyRow;
        // Each pass reads all rows from the start, so the source has to answer the same rows twice
        // when pages are counted first.
        if (source)
            source->rewind();

        volume = 0;
        volumeStart = 1;
        volumeBody = 0;
        lastDetail = nullptr;
        volumeHasRow = false;
        // Whatever has a page of its own comes before startPage(), which opens the first page of
        // the body.
        if (def.volumePages > 0)
            openVolume();
        else
            placeOwnPage(firstPage);
        startPage();
        // Two buffers, because the change of a group shows only after the next row has been read,
        // while the footers of the old group still need its last row. They swap at the end of each
        // round.
        std::vector<QVariant> bufA, bufB;
        std::vector<QVariant> *cur = &bufA, *prev = &bufB;
        bool any = false;
        const std::size_t n = groups.size();
        while (source && source->next(*cur)) {
            if (cur->size() < fields.size())
                cur->resize(fields.size());
            ++line;
            row = cur;
            // The outermost group that changes with this row; n means none.
            std::size_t changed = n;
            for (std::size_t g = 0; g < n; ++g)
                newKeys[g] = groups[g].condition.evaluate(*this);
            if (!any) {
                // The first row opens every group, and there is no footer to print.
                changed = 0;
            } else {
                for (std::size_t g = 0; g < n; ++g) {
                    // The search stops at the outermost change: with keys (1, 5) followed by (2,
                    // 5), `changed` is 0, so the inner group ends as well although its own key is
                    // the same.
                    if (!reportValuesEqual(newKeys[g], groups[g].key)) {
                        changed = g;
                        break;
                    }
                }
                if (changed < n) {
                    // Footers print from the innermost outwards and read their fields from the
                    // last row of the group they close. Their sums do not include the new row,
                    // which is added only when its detail is placed.
                    row = prev;
                    for (std::size_t g = n; g-- > changed;) {
                        placeBand(groups[g].footer, Role::GroupFooter);
                        groups[g].open = false;
                    }
                    row = cur;
                }
            }
            for (std::size_t g = changed; g < n; ++g) {
                // After the footers have shown the sums and before the headers are evaluated. A
                // group sum in a header is therefore still zero there, and in a header repeated on
                // a later page it holds the rows so far.
                resetAccumulators(Scope::Group, int(g));
                groups[g].key = newKeys[g];
            }
            for (std::size_t g = changed; g < n; ++g) {
                // Not for the first row, which already has a fresh page. Groups further out are
                // open by now, so their headers can be repeated on the new page.
                if (groups[g].src->startNewPage && any)
                    breakPage();
                placeBand(groups[g].header, Role::GroupHeader);
                groups[g].open = true;
            }
            placeBand(detail, Role::Detail);
            any = true;
            // The row just printed becomes `prev`. Its buffer is overwritten only by the second
            // read from now, which keeps `lastDetail` valid across the next break.
            std::swap(cur, prev);
        }
        if (any) {
            // After the last row the buffers have been swapped, so the row to close the groups
            // with is in `prev`. The summary that follows reads its fields from the same row, or
            // from the empty row if there was none.
            row = prev;
            for (std::size_t g = n; g-- > 0;) {
                placeBand(groups[g].footer, Role::GroupFooter);
                groups[g].open = false;
            }
        }
        placeBand(summary, Role::Summary);
        endPage();
        if (def.volumePages > 0)
            closeVolume();
        else
            placeOwnPage(lastPage);
        if (target)
            target->finish();
        const int pages = page;
        // The target and both row buffers end with the caller's or this scope, so no member may go
        // on pointing at them.
        target = nullptr;
        painter = nullptr;
        pdf = nullptr;
        row = &emptyRow;
        return pages;
    }

    // With volumePages = 3 and both terms printed, page 1 is the opening term, 2 to 4 the body, 5
    // the closing term and 6 the next opening term.
    void openVolume()
    {
        ++volume;
        volumeStart = page + 1;
        volumeBody = 0;
        volumeHasRow = false;
        lastDetail = nullptr;
        // Called before the opening term is placed, so values it sets show in that term. It runs
        // in a counting pass too, and must therefore bear being called twice for one volume.
        if (volumeHandler) {
            ReportVolume v;
            v.number = volume;
            v.firstPage = volumeStart;
            volumeHandler(v);
        }
        placeOwnPage(firstPage);
    }

    void closeVolume()
    {
        if (volumeHandler) {
            ReportVolume v;
            v.number = volume;
            v.closing = true;
            v.firstPage = volumeStart;
            v.lastPage = page + 1;
            // A volume without detail rows leaves both rows of `v` as they were made.
            if (volumeHasRow) {
                v.firstRow = volumeFirstRow;
                if (lastDetail)
                    v.lastRow = *lastDetail;
            }
            // Before the closing term is evaluated, for the same reason as when opening.
            volumeHandler(v);
        }
        placeOwnPage(lastPage);
    }

    // Puts the headers on a new page. Called when the page before is finished, footer included, as
    // a volume may have to be closed first.
    void startPage()
    {
        if (def.volumePages > 0) {
            // Only pages of the body count towards the limit; the opening and closing terms come
            // on top.
            if (volumeBody >= def.volumePages) {
                closeVolume();
                openVolume();
            }
            ++volumeBody;
        }
        ++page;
        // Before the header is evaluated, so a page sum there starts at zero, and before the row
        // that caused the break is added.
        resetAccumulators(Scope::Page);
        if (target)
            painter = target->beginPage(page);
        y = def.margins.top();
        // The footer's room is reserved from its fixed height in the definition, even on pages
        // where its condition hides it. Paper 297 mm, margin 10 and footer 12 leave a limit of
        // 275.
        bottomLimit = paper.height() - def.margins.bottom() - (pageFooter.empty ? 0.0 : def.pageFooter.height);
        bodyTop = y;
        placeBand(pageHeader, Role::Setup);
        if (page == 1)
            placeBand(reportTitle, Role::Setup);
        placeBand(columnHeader, Role::Setup);
        // Outermost first. Groups that are just being closed still count as open until their
        // footer is placed, so a footer moved to a new page comes below its group's header.
        for (CGroup &g : groups) {
            if (g.open && g.src->reprintHeaderOnNewPage)
                placeBand(g.header, Role::Setup);
        }
        bodyTop = y;
    }

    // A band on a page of its own (ReportDefinition::firstPage, lastPage):
    // no page header, column header or page footer; skipped when empty or
    // not visible.
    void placeOwnPage(CBand &b)
    {
        // Decided before the page number moves on, so a skipped band leaves no gap in the
        // numbering.
        if (b.empty || (!b.visibleIf.isNull() && !b.visibleIf.isTrue(*this)))
            return;
        ++page;
        resetAccumulators(Scope::Page);
        if (target)
            painter = target->beginPage(page);
        y = def.margins.top();
        // There is no footer on such a page, so the band may use the space down to the margin.
        bottomLimit = paper.height() - def.margins.bottom();
        bodyTop = y;
        placeBand(b, Role::Setup);
        if (target)
            target->endPage();
        painter = nullptr;
    }

    void endPage()
    {
        if (!pageFooter.empty) {
            // The footer stands at a fixed place whatever the body's length. Its page sums hold
            // the rows of this page only, since the row that caused the break has not been added
            // yet.
            y = paper.height() - def.margins.bottom() - def.pageFooter.height;
            placeBand(pageFooter, Role::PageFooter);
        }
        if (target)
            target->endPage();
        // Nothing may be painted until startPage() has a painter again.
        painter = nullptr;
    }

    // A new page, unless nothing but headers is on this one yet.
    void breakPage()
    {
        if (y <= bodyTop + kEpsilon)
            return;
        endPage();
        startPage();
    }

    // Evaluates what the band needs: visibility, and the texts (all of
    // them when drawing, the growing ones when only measuring).
    void evaluateBand(CBand &b, bool drawing)
    {
        for (std::size_t i = 0; i < b.objects.size(); ++i) {
            CObject &o = b.objects[i];
            // Conditions are evaluated in a counting pass as well: a hidden object does not make
            // its band grow.
            const bool vis = o.visibleIf.isNull() || o.visibleIf.isTrue(*this);
            b.visible[i] = vis;
            if (!vis || o.src->kind != ReportObjectKind::Text)
                continue;
            // A counting pass skips fixed texts, which cannot move anything; that saves most of
            // the formatting work. Bold matters with the same condition, because it changes the
            // width of a growing text.
            const bool needed = drawing || o.src->canGrow;
            b.bold[i] = needed && !o.boldIf.isNull() && o.boldIf.isTrue(*this);
            if (needed)
                b.texts[i] = o.text.text(*this, o.src->format, def.negativeStyle);
        }
    }

    // Height of the band in mm, after evaluateBand(). A growing object pushes the band's foot
    // down: in a 5 mm band, a text at y = 1 needing 11.4 mm gets 11.4 + 0.6 = 12, and the band
    // becomes 13 high. Objects are not moved, and a band does not get lower than its defined
    // height.
    qreal measureBand(CBand &b)
    {
        qreal h = b.src->height;
        if (!b.canGrow)
            return h;
        for (std::size_t i = 0; i < b.objects.size(); ++i) {
            const CObject &o = b.objects[i];
            b.heights[i] = o.src->rect.height();
            if (!b.visible[i] || o.src->kind != ReportObjectKind::Text || !o.src->canGrow)
                continue;
            const FontEntry &fe = *fonts[std::size_t(b.bold[i] ? o.boldFontIndex : o.fontIndex)];
            // Text is wrapped inside the padding on both sides, in the same width that drawBand()
            // hands to the drawing.
            const qreal width = std::max<qreal>(0, o.src->rect.width() - 2 * o.src->padding) * unit;
            // laid out as drawn (drawTextSlow), so the grown box holds every line
            const qreal grown = std::max(o.src->rect.height(),
                                         textHeight(fe.font, b.texts[i], width, o.src->wordWrap) / unit + kGrowPadding);
            b.heights[i] = grown;
            h = std::max(h, o.src->rect.y() + grown);
        }
        return h;
    }

    // The only way a band gets onto a page: evaluate, measure, break the page if needed, add the
    // row to the sums, evaluate again if that changed anything, draw and move `y` on. Header bands
    // come back into this method through startPage(), so `b` must not be a band that startPage()
    // is placing at the same time.
    void placeBand(CBand &b, Role role)
    {
        const bool isDetail = role == Role::Detail;
        if (b.empty || (!b.visibleIf.isNull() && !b.visibleIf.isTrue(*this))) {
            // A hidden row still belongs to the totals. Its condition has been evaluated before
            // the row was added.
            if (isDetail)
                accumulate();
            return;
        }
        const bool drawing = target != nullptr;
        // Has to come before the break test, as the texts decide the height of a growing band.
        evaluateBand(b, drawing);
        qreal h = measureBand(b);
        bool stale = false;
        // With a limit of 275, a band of 5 mm at y = 271 would reach 276 and moves on. At the top
        // of the body it is placed even if it does not fit; without that test a band taller than
        // the page would break pages for ever.
        if (role != Role::Setup && role != Role::PageFooter && y + h > bottomLimit + kEpsilon && y > bodyTop + kEpsilon) {
            endPage();
            startPage();
            stale = true;   // page numbers and page sums changed with the page
        }
        // A row counts on the page it lands on, so that the footer's
        // "A transportar" and the next header's "Transporte" agree; a
        // running SUM in the detail itself includes its own row.
        if (isDetail) {
            accumulate();
            stale = stale || b.usesAggregates;
            if (def.volumePages > 0) {
                // The row in its buffer lives until the next one is read,
                // which is after any break its placing causes.
                lastDetail = row;
                if (!volumeHasRow) {
                    volumeFirstRow = *row;
                    volumeHasRow = true;
                }
            }
        }
        if (stale) {
            // The texts were made with the old page number and sums. The new height is taken as it
            // is; the band is not tested against the page a second time.
            evaluateBand(b, drawing);
            h = measureBand(b);
        }
        // Counted when drawing is off as well, which is why render() sets it back before the
        // drawing pass.
        ++placement;
        if (painter || pdf)
            drawBand(b, role, h);
        // After drawing, so the first detail has index 0 and the alternate fill begins with the
        // second.
        if (role == Role::Detail)
            ++detailIndex;
        y += h;
    }

    // --- drawing ---
    QRectF toDevice(const QRectF &mm) const
    {
        return QRectF(mm.x() * unit, mm.y() * unit, mm.width() * unit, mm.height() * unit);
    }

    void fillRect(const QRectF &r, const QColor &color)
    {
        if (pdf)
            pdf->fillRect(r, color);
        else
            painter->fillRect(r, color);
    }

    void drawLine(QPointF from, QPointF to, qreal width, const QColor &color)
    {
        if (pdf)
            pdf->strokeLine(from, to, width, color);
        else {
            painter->setPen(QPen(color, width));
            painter->drawLine(from, to);
        }
    }

    // Draws the objects in the order of the definition, so a later one covers an earlier one.
    // Relies on what evaluateBand() and measureBand() left in `b` for this very placement.
    void drawBand(CBand &b, Role role, qreal h)
    {
        const qreal left = def.margins.left();
        if (role == Role::Detail && b.src->alternateFill.isValid() && (detailIndex % 2) == 1)
            fillRect(toDevice(QRectF(left, y, def.bodyWidthMm(), h)), b.src->alternateFill);
        // Made for the first object with a tag and shared by the rest of the band. A copy is
        // needed because the row's buffer is filled again by later reads.
        std::shared_ptr<const std::vector<QVariant>> rowCopy;
        for (std::size_t i = 0; i < b.objects.size(); ++i) {
            if (!b.visible[i])
                continue;
            const CObject &o = b.objects[i];
            const ReportObject &src = *o.src;
            qreal oh = src.rect.height();
            // A stretched object reaches from its own top to the foot of the band: in a band grown
            // to 13 mm, one at y = 1 becomes 12 high. This wins over the object's own grown
            // height.
            if (src.stretchToBand)
                oh = h - src.rect.y();
            else if (b.canGrow && src.canGrow)
                oh = b.heights[i];
            const QRectF rMm(left + src.rect.x(), y + src.rect.y(), src.rect.width(), oh);
            switch (src.kind) {
            case ReportObjectKind::Text: {
                const QRectF r = toDevice(rMm);
                if (src.fill.isValid())
                    fillRect(r, src.fill);
                const QString &text = b.texts[i];
                if (!text.isEmpty()) {
                    FontEntry &fe = *fonts[std::size_t(b.bold[i] ? o.boldFontIndex : o.fontIndex)];
                    const QRectF tr = r.adjusted(src.padding * unit, 0, -src.padding * unit, 0);
                    // The fast path sets a single line with one font. Wrapped text, a font without
                    // raw glyphs, or one that our writer has no number for needs the layout.
                    if (fe.fast && !src.wordWrap && (!pdf || fe.pdfFont >= 0))
                        drawTextFast(fe, tr, text, src);
                    else
                        drawTextSlow(fe, tr, text, src);
                }
                drawFrame(r, src.frame);
                break;
            }
            case ReportObjectKind::Line: {
                // The line is the diagonal of the object's rectangle: height 0 makes it
                // horizontal, width 0 vertical.
                const QPointF from(left + src.rect.left(), y + src.rect.top());
                const QPointF to(left + src.rect.right(), y + src.rect.bottom());
                drawLine(from * unit, to * unit, src.penWidth * unit, src.penColor);
                break;
            }
            case ReportObjectKind::Rectangle: {
                const QRectF r = toDevice(rMm);
                if (src.fill.isValid())
                    fillRect(r, src.fill);
                if (src.penWidth > 0) {
                    if (pdf) {
                        pdf->strokeRect(r, src.penWidth * unit, src.penColor);
                    } else {
                        painter->setPen(QPen(src.penColor, src.penWidth * unit));
                        painter->setBrush(Qt::NoBrush);
                        painter->drawRect(r);
                    }
                }
                break;
            }
            case ReportObjectKind::Image: {
                const QRectF r = toDevice(rMm);
                if (src.fill.isValid())
                    fillRect(r, src.fill);
                if (!src.image.isNull()) {
                    QRectF ir = r;
                    if (src.keepAspect) {
                        // The largest size of the same proportions, centred: a square image in a
                        // box of 40 x 20 is drawn 20 x 20 with 10 free on either side.
                        const QSizeF s = QSizeF(src.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
                        ir = QRectF(r.x() + (r.width() - s.width()) / 2, r.y() + (r.height() - s.height()) / 2,
                                    s.width(), s.height());
                    }
                    if (pdf)
                        pdf->drawImage(ir, src.image);
                    else
                        painter->drawImage(ir, src.image);
                }
                drawFrame(r, src.frame);
                break;
            }
            }
            // The area is the object's box in mm at its drawn height, not the ink of its text. The
            // tag is evaluated here, with the page and row of this placement.
            if (recordClicks && !o.tag.isEmpty()) {
                if (!rowCopy)
                    rowCopy = std::make_shared<const std::vector<QVariant>>(*row);
                clicks.push_back({page, rMm, src.name, o.tag.text(*this, ReportFormat(), def.negativeStyle), rowCopy});
            }
        }
    }

    // Sides are drawn one by one because each can be switched off; lines run along the edge of the
    // box, so half their width lies outside it.
    void drawFrame(const QRectF &r, const ReportFrame &f)
    {
        if (!f.any())
            return;
        if (pdf) {
            const qreal w = f.width * unit;
            if (f.top)
                pdf->strokeLine(r.topLeft(), r.topRight(), w, f.color);
            if (f.bottom)
                pdf->strokeLine(r.bottomLeft(), r.bottomRight(), w, f.color);
            if (f.left)
                pdf->strokeLine(r.topLeft(), r.bottomLeft(), w, f.color);
            if (f.right)
                pdf->strokeLine(r.topRight(), r.bottomRight(), w, f.color);
            return;
        }
        QPainter &p = *painter;
        // Square caps extend each side by half its width, which closes the corners where two sides
        // meet.
        p.setPen(QPen(f.color, f.width * unit, Qt::SolidLine, Qt::SquareCap));
        if (f.top)
            p.drawLine(r.topLeft(), r.topRight());
        if (f.bottom)
            p.drawLine(r.bottomLeft(), r.bottomRight());
        if (f.left)
            p.drawLine(r.topLeft(), r.bottomLeft());
        if (f.right)
            p.drawLine(r.topRight(), r.bottomRight());
    }

    // --- text that must fit its box ---
    //
    // A one-line text wider than its box is drawn smaller, down to
    // kMinShrink of its size; one that still does not fit is cut and ends in
    // the cut mark. A wrapped text breaks inside a word longer than its box,
    // and when its lines run past the box's foot the last line shown ends in
    // the mark. So a figure never runs over its neighbour, and a cut never
    // passes for a whole value: both drawing paths follow these rules.

    // The text as a layout shows it: one line, or lines at the line breaks.
    static QString layoutInput(const QString &text, bool wrap)
    {
        QString shown = text;
        if (!wrap) {
            // The pair goes first; replacing the single characters first would turn one line break
            // into two spaces.
            shown.replace(QLatin1StringView("\r\n"), QStringLiteral(" "));
            shown.replace(u'\n', u' ');
            shown.replace(u'\r', u' ');
        } else {
            // QTextLayout takes its text as one paragraph and breaks lines at the line separator,
            // not at a newline.
            shown.replace(QLatin1StringView("\r\n"), QString(QChar::LineSeparator));
            shown.replace(u'\n', QChar::LineSeparator);
        }
        return shown;
    }

    // Lays `layout` out in lines of `lineWidth` (wrapping) or one line, and
    // answers the widest line and the height of them all.
    void layOut(QTextLayout &layout, const QFont &font, qreal lineWidth, bool wrap, qreal *width, qreal *height) const
    {
        QTextOption option;
        option.setAlignment(Qt::AlignLeft);
        option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
        // Counts trailing blanks in the width, as the fast path does by adding up all advances;
        // both paths then decide alike whether a text fits.
        if (!wrap)
            option.setFlags(QTextOption::IncludeTrailingSpaces);
        layout.setTextOption(option);
        const qreal leading = QFontMetricsF(font, measureDevice).leading();
        // Leading belongs between lines only. Starting at -leading puts the first line at 0: two
        // lines of 10 with a leading of 2 stand at 0 and 12 and are 22 high.
        qreal h = -leading, w = 0;
        layout.beginLayout();
        for (;;) {
            QTextLine l = layout.createLine();
            if (!l.isValid())
                break;
            // A line that must not wrap gets a width that no text reaches; the caller compares the
            // natural width with its box.
            l.setLineWidth(wrap ? std::max<qreal>(0, lineWidth) : qreal(0x01000000));
            h += leading;
            l.setPosition(QPointF(0, h));
            h += l.ascent() + l.descent();
            w = std::max(w, l.naturalTextWidth());
        }
        layout.endLayout();
        *width = w;
        *height = std::max<qreal>(0, h);
    }

    // Height (device units) of a text laid out in a box `width` wide.
    qreal textHeight(const QFont &font, const QString &text, qreal width, bool wrap) const
    {
        QTextLayout layout(layoutInput(text, wrap), font, measureDevice);
        qreal w = 0, h = 0;
        layOut(layout, font, width, wrap, &w, &h);
        return h;
    }

    void recordText(const QRectF &box, const QRectF &ink, const QString &shown, qreal pointSize, bool shrunk, bool cut,
                    const ReportObject &src)
    {
        // Recording only reads what was decided for drawing; both drawing paths report here.
        if (!recordTexts)
            return;
        ReportTextBox t;
        t.page = page;
        t.band = placement;
        t.objectName = src.name;
        // Back from device units to mm, so that records of outputs at different resolutions can be
        // compared.
        t.box = QRectF(box.x() / unit, box.y() / unit, box.width() / unit, box.height() / unit);
        t.ink = QRectF(ink.x() / unit, ink.y() / unit, ink.width() / unit, ink.height() / unit);
        t.text = shown;
        t.pointSize = pointSize;
        t.shrunk = shrunk;
        t.cut = cut;
        textBoxes.push_back(std::move(t));
    }

    // Through a text layout on the measuring device, with whatever fallback
    // fonts the text needs; drawn as glyph runs in our PDF writer, by the
    // painter otherwise.
    void drawTextSlow(FontEntry &fe, const QRectF &r, const QString &text, const ReportObject &src)
    {
        const bool wrap = src.wordWrap;
        QFont font = fe.font;
        QString shown = layoutInput(text, wrap);
        bool shrunk = false, cut = false;
        auto layout = std::make_unique<QTextLayout>(shown, font, measureDevice);
        qreal width = 0, height = 0;
        layOut(*layout, font, r.width(), wrap, &width, &height);
        if (!wrap && width > r.width() + kEpsilon && font.pointSizeF() > 0) {
            // smaller, in steps: hinting does not scale a width exactly
            const qreal size = font.pointSizeF();
            qreal s = std::max<qreal>(0, r.width()) / width;
            while (s >= kMinShrink && width > r.width() + kEpsilon) {
                font.setPointSizeF(size * s);
                layout = std::make_unique<QTextLayout>(shown, font, measureDevice);
                layOut(*layout, font, r.width(), wrap, &width, &height);
                shrunk = true;
                s *= 0.98;
            }
            // No permitted size fits: the text returns to full size before it is cut, so a cut
            // text is not also made smaller.
            if (width > r.width() + kEpsilon) {
                font = fe.font;
                shrunk = false;
                cut = true;
                shown = cutToWidth(font, shown, r.width());
                layout = std::make_unique<QTextLayout>(shown, font, measureDevice);
                layOut(*layout, font, r.width(), wrap, &width, &height);
            }
        } else if (wrap && layout->lineCount() > 1 && height > r.height() + kEpsilon) {
            // the lines that fit, the last of them cut
            int keep = 0;
            for (int i = 0; i < layout->lineCount(); ++i) {
                const QTextLine l = layout->lineAt(i);
                // The first line is kept even if it is higher than the box, since cutting it would
                // leave nothing to show; the clip below then trims it.
                if (i > 0 && l.y() + l.height() > r.height() + kEpsilon)
                    break;
                keep = i + 1;
            }
            if (keep < layout->lineCount()) {
                // Everything from the last kept line on is joined into one line and cut to the
                // width with the mark. The lines before it are unchanged and wrap as they did.
                const int start = layout->lineAt(keep - 1).textStart();
                QString rest = shown.mid(start);
                rest.replace(QChar::LineSeparator, u' ');
                shown = shown.left(start) + cutToWidth(font, rest + QString(kCutMark), r.width());
                // The text may have ended in a mark of its own, to which another was added.
                if (shown.endsWith(QString(kCutMark) + QString(kCutMark)))
                    shown.chop(1);
                cut = true;
                layout = std::make_unique<QTextLayout>(shown, font, measureDevice);
                layOut(*layout, font, r.width(), wrap, &width, &height);
            }
        }
        const int flags = int(src.alignment);
        qreal yoff = 0;
        if (flags & Qt::AlignBottom)
            yoff = r.height() - height;
        else if (flags & Qt::AlignVCenter)
            yoff = (r.height() - height) / 2;
        qreal xoffAll = 0;
        if (flags & Qt::AlignRight)
            xoffAll = r.width() - width;
        else if (flags & Qt::AlignHCenter)
            xoffAll = (r.width() - width) / 2;
        const QRectF bounds(r.x() + xoffAll, r.y() + yoff, width, height);
        // Clipping costs extra output, so it is set only when the text really passes its box.
        const bool clip = !r.contains(bounds);
        if (pdf) {
            if (clip)
                pdf->pushClip(r);
        } else {
            // Clip and pen must not leak into the objects drawn next; restore() below is the
            // counterpart.
            painter->save();
            if (clip)
                painter->setClipRect(r, Qt::IntersectClip);
            painter->setPen(src.color);
        }
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            // Each line is aligned by its own advance, whereas `bounds` above was placed by the
            // widest one.
            const qreal advance = line.horizontalAdvance();
            qreal xoff = 0;
            if (flags & Qt::AlignRight)
                xoff = r.width() - advance;
            else if (flags & Qt::AlignHCenter)
                xoff = (r.width() - advance) / 2;
            if (pdf) {
                const QStringView lineText = QStringView(shown).mid(line.textStart(), line.textLength());
                for (const QGlyphRun &run : line.glyphRuns())
                    pdf->drawGlyphRun(run, QPointF(r.x() + xoff, r.y() + yoff), src.color, lineText);
            } else {
                line.draw(painter, QPointF(r.x() + xoff, r.y() + yoff));
            }
        }
        if (pdf) {
            if (clip)
                pdf->popClip();
        } else {
            painter->restore();
        }
        recordText(r, bounds, shown, font.pointSizeF(), shrunk, cut, src);
    }

    // The longest head of `text` that fits `width` with the cut mark after it.
    QString cutToWidth(const QFont &font, const QString &text, qreal width) const
    {
        const QFontMetricsF fm(font, measureDevice);
        QString head = text;
        // A mark already at the end is taken off and counted once, with the one added at the end.
        if (head.endsWith(kCutMark))
            head.chop(1);
        const QString mark(kCutMark);
        // Takes characters off the end until head and mark fit. In a box narrower than the mark
        // itself, the mark alone is left.
        while (!head.isEmpty() && fm.horizontalAdvance(head + mark) > width + kEpsilon) {
            head.chop(1);
            // Half of a surrogate pair is not a character, so its first half goes with the second.
            if (!head.isEmpty() && head.back().isHighSurrogate())
                head.chop(1);
        }
        return head + mark;
    }

    // One line of text as a glyph run: no shaping and no layout engine, the
    // font's own glyphs and advances. Texts that need more (a glyph the font
    // lacks, several lines) take the slow path.
    void drawTextFast(FontEntry &fe, const QRectF &r, const QString &text, const ReportObject &src)
    {
        QList<quint32> &glyphs = m_glyphs;
        QList<qreal> &advances = m_advances;
        // The scratch lists are shared by all texts; the slow path does not touch them, so falling
        // back from here is possible at any point before drawing.
        if (!fe.shape(text, glyphs, advances)) {
            drawTextSlow(fe, r, text, src);
            return;
        }
        qreal natural = 0;
        for (qreal a : std::as_const(advances))
            natural += a;
        qreal scale = 1;
        bool cut = false;
        QString cutText;
        if (natural > r.width() + kEpsilon) {
            const qreal s = std::max<qreal>(0, r.width()) / natural;
            if (s >= kMinShrink) {
                // Shrunk in one step, because these advances scale exactly. The tiny reduction
                // keeps rounding from making the scaled text wider than its box.
                scale = s * (1 - 1e-9);
            } else {
                // The cut is counted in glyphs but applied to the text, so both must have the same
                // length.
                if (glyphs.size() != text.size() || !fe.cutMarkGlyph()) {
                    drawTextSlow(fe, r, text, src);
                    return;
                }
                qsizetype count = 0;
                qreal x = 0;
                // Each further character must leave room for the mark. Ten characters of 10 units
                // in a box of 45, with a mark of 10: three are kept, and with the mark the text is
                // 40 wide.
                while (count < glyphs.size() && x + advances[count] + fe.markAdvance <= r.width() + kEpsilon)
                    x += advances[count++];
                glyphs.resize(count);
                advances.resize(count);
                glyphs.append(fe.markGlyph);
                advances.append(fe.markAdvance);
                cutText = text.left(count) + QString(kCutMark);
                cut = true;
            }
        }
        const QString &shown = cut ? cutText : text;
        // On a fine device (a PDF at 1200 dpi) glyphs go to whole device
        // units, 1/1200 inch, which nobody sees: the PDF then holds short
        // integers instead of long fractions for every glyph, and writing
        // and compressing pages gets much cheaper. Our own PDF writer places
        // glyphs by their own advances and needs no positions at all.
        auto place = [this](qreal v) { return snapToUnits ? std::round(v) : v; };
        QList<QPointF> &positions = m_positions;
        positions.clear();
        qreal x = 0;
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            // Only the written position is rounded, not `x`, so rounding errors do not add up
            // along the line.
            if (!pdf)
                positions.append(QPointF(place(x), 0));
            x += advances[i] * scale;
        }
        if (glyphs.isEmpty())
            return;
        const Qt::Alignment h = src.alignment & Qt::AlignHorizontal_Mask;
        qreal left = r.left();
        // `x` is now the width as drawn, scaled and with the mark, so a shortened text still ends
        // at the right edge.
        if (h & Qt::AlignRight)
            left = r.right() - x;
        else if (h & Qt::AlignHCenter)
            left = r.left() + (r.width() - x) / 2;
        const qreal ascent = fe.ascent * scale, descent = fe.descent * scale;
        qreal baseline;
        const Qt::Alignment v = src.alignment & Qt::AlignVertical_Mask;
        // The baseline from the ascent and descent as drawn. Centred in a box 30 high, with ascent
        // 16 and descent 4, it lies 5 + 16 = 21 below the top.
        if (v & Qt::AlignTop)
            baseline = r.top() + ascent;
        else if (v & Qt::AlignBottom)
            baseline = r.bottom() - descent;
        else
            baseline = r.top() + (r.height() - (ascent + descent)) / 2 + ascent;
        // Recorded before rounding to whole units, so the ink rectangle is the computed one.
        recordText(r, QRectF(left, baseline - ascent, x, ascent + descent), shown, fe.font.pointSizeF() * scale,
                   scale < 1, cut, src);
        left = place(left);
        baseline = place(baseline);
        if (pdf) {
            pdf->drawGlyphs(fe.pdfFont, fe.raw.pixelSize() * scale, QPointF(left, baseline), glyphs.constData(),
                            glyphs.size(), src.color, QStringView(shown));
            return;
        }
        QGlyphRun run;
        if (scale < 1) {
            // A copy at the smaller size; `fe.raw` serves other texts and must keep its own.
            QRawFont smaller = fe.raw;
            smaller.setPixelSize(fe.raw.pixelSize() * scale);
            run.setRawFont(smaller);
        } else {
            run.setRawFont(fe.raw);
        }
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        painter->setPen(src.color);
        painter->drawGlyphRun(QPointF(left, baseline), run);
    }

    // --- outputs ---
    int render(PageTarget &pageTarget)
    {
        totalPages = 0;
        if (usesTotalPages)
            totalPages = runLayout(nullptr, pageTarget.device(), pageTarget.dpi(), pageTarget.fastText());
        // Keeps records of this output only.
        clicks.clear();
        textBoxes.clear();
        placement = 0;
        const int pages = runLayout(&pageTarget, pageTarget.device(), pageTarget.dpi(), pageTarget.fastText());
        lastPages = pages;
        return pages;
    }

    QString evaluateTitle()
    {
        // There is no current row for the title, so fields in it read as null.
        row = &emptyRow;
        return title.text(*this, ReportFormat(), def.negativeStyle);
    }

    void setupWriter(QPdfWriter &writer)
    {
        // No margins on the writer: the layout adds the report's margins to every position itself,
        // and margins here would shift the page twice.
        writer.setPageLayout(QPageLayout(def.pageSize, def.orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        writer.setTitle(evaluateTitle());
        writer.setCreator(QStringLiteral("Zorvanta Contábil"));
    }

    // Our own PDF writer takes every report whose fonts it can embed
    // (TrueType outlines) and that underlines or strikes out nothing; the
    // rest goes through Qt's PDF engine.
    bool ownPdfWriterFits()
    {
        QHash<QString, bool> checked;
        for (CBand *b : allBands()) {
            for (const CObject &o : b->objects) {
                if (o.src->kind != ReportObjectKind::Text)
                    continue;
                // The bold variant is tested even when no condition asks for it, so a family whose
                // bold cannot be embedded sends the report to Qt's engine.
                for (const QFont *f : {&o.font, &o.boldFont}) {
                    if (f->underline() || f->strikeOut() || f->pointSizeF() <= 0)
                        return false;
                    const QString key = f->key();
                    // canEmbed() is asked once per different font, as many objects share one.
                    auto it = checked.find(key);
                    if (it == checked.end())
                        it = checked.insert(key, PdfWriter::canEmbed(QRawFont::fromFont(*f)));
                    if (!*it)
                        return false;
                }
            }
        }
        return true;
    }

    // Common to files and devices; `what` names the output in the error message. The caller opens
    // `device` before and commits or closes it after.
    int writePdf(QIODevice &device, const QString &what)
    {
        tuneAllocatorForPdf();
        prepare();
        CheckedDevice checked(device);
        checked.open(QIODevice::WriteOnly);
        int pages = 0;
        if (ownPdfWriterFits()) {
            // never painted: it only answers the font metrics of a PDF page
            QBuffer nowhere;
            nowhere.open(QIODevice::WriteOnly);
            QPdfWriter measure(&nowhere);
            setupWriter(measure);
            // Page size, resolution, title and creator come from the measuring writer, so both PDF
            // paths describe their pages alike.
            const QSizeF pagePt = measure.pageLayout().fullRectPoints().size();
            PdfWriter writer(checked, pagePt, measure.resolution());
            writer.setTitle(measure.title());
            writer.setCreator(measure.creator());
            PdfTarget pdfTarget(writer, measure, measure.resolution());
            try {
                pages = render(pdfTarget);
            } catch (const PdfTarget::WriteFailed &) {
                // reported below, with the device's error
                target = nullptr;
                // The exception left runLayout() before it could clear its state. `row` in
                // particular would point into a buffer that no longer exists.
                painter = nullptr;
                pdf = nullptr;
                row = &emptyRow;
            }
        } else {
            QPdfWriter writer(&checked);
            setupWriter(writer);
            PagedTarget pdfTarget(writer, writer.resolution());
            pages = render(pdfTarget);
        }
        // Asked after the writer's block has ended, so a failure of its last writes is noticed
        // too. This is where the error becomes a message for the user.
        if (checked.failed())
            throw EReport(QStringLiteral("Não foi possível gravar %1: %2.")
                              .arg(what, checked.innerError().isEmpty() ? QStringLiteral("falha na gravação")
                                                                        : checked.innerError()));
        return pages;
    }

    std::vector<ReportColumn> columnsForExport() const
    {
        // Columns given in the definition are used as they stand; otherwise they are derived from
        // the texts of the detail band, one per object.
        if (!def.columns.empty())
            return def.columns;
        std::vector<const ReportObject *> cells;
        for (const ReportObject &o : def.detail.objects)
            if (o.kind == ReportObjectKind::Text && !o.text.isEmpty())
                cells.push_back(&o);
        // Columns follow the position on paper, left to right, not the order of definition. The
        // sort is stable, so objects at the same x keep that order.
        std::stable_sort(cells.begin(), cells.end(),
                         [](const ReportObject *a, const ReportObject *b) { return a->rect.x() < b->rect.x(); });
        std::vector<ReportColumn> out;
        for (const ReportObject *o : cells) {
            ReportColumn c;
            c.text = o->text;
            c.alignment = o->alignment & Qt::AlignHorizontal_Mask;
            c.format = o->format;
            // A cell 36 mm wide gives a column of 36 / 1.8 = 20; narrow ones get at least 4.
            c.width = std::max(4, int(std::lround(o->rect.width() / 1.8)));
            qreal best = 0;
            for (const ReportObject &h : def.columnHeader.objects) {
                if (h.kind != ReportObjectKind::Text)
                    continue;
                // A column takes its title from the header text that overlaps it most. A cell from
                // 10 to 40 shares 5 mm with a header from 0 to 15 and 28 with one from 12 to 42,
                // so it gets the second; merely touching does not count.
                const qreal overlap = std::min(h.rect.right(), o->rect.right()) - std::max(h.rect.left(), o->rect.left());
                if (overlap > best) {
                    best = overlap;
                    c.title = h.text;
                }
            }
            // With no header above it, the column is named after its object.
            if (c.title.isEmpty())
                c.title = o->name;
            out.push_back(std::move(c));
        }
        return out;
    }
};

ReportEngine::ReportEngine(ReportDefinition definition) : d(std::make_unique<Impl>())
{
    d->def = std::move(definition);
}

// Defined here because Impl is complete only in this file, and the unique_ptr needs that to delete
// it.
ReportEngine::~ReportEngine() = default;

ReportDefinition &ReportEngine::definition()
{
    // Changes made through this reference take effect with the next output, which compiles the
    // definition again.
    return d->def;
}

const ReportDefinition &ReportEngine::definition() const
{
    return d->def;
}

void ReportEngine::setDefinition(ReportDefinition definition)
{
    d->def = std::move(definition);
}

void ReportEngine::setDataSource(ReportDataSource *source)
{
    // Drops a wrapper made by setDataSet(). The source given here stays the caller's and must live
    // as long as outputs are made from it.
    d->ownedSource.reset();
    d->source = source;
}

void ReportEngine::setDataSet(ClientDataSet *dataSet)
{
    // A null data set leaves the report without rows. The wrapper is owned, the data set is not.
    d->ownedSource = dataSet ? std::make_unique<ClientDataSetSource>(*dataSet) : nullptr;
    d->source = d->ownedSource.get();
}

void ReportEngine::setGetValueHandler(GetValueHandler handler)
{
    d->getValue = std::move(handler);
}

void ReportEngine::setVolumeHandler(std::function<void(const ReportVolume &)> handler)
{
    d->volumeHandler = std::move(handler);
}

void ReportEngine::setVariable(const QString &name, const QVariant &value)
{
    // Stored in upper case, so the name is found however a template writes it. Setting it again
    // replaces the value.
    d->variables.insert(name.toUpper(), value);
}

void ReportEngine::clearVariables()
{
    d->variables.clear();
}

// Registers a function for the templates; an invalid declaration throws before anything is
// changed.
void ReportEngine::addFunction(const QString &declaration, const QString &category, UserFunction handler,
                               const QString &description)
{
    FunctionInfo info = parseFunctionDeclaration(declaration);
    info.category = category;
    info.description = description;
    const QString key = info.name.toUpper();
    const int existing = d->functionIndex.value(key, -1);
    // A function declared again takes over the old one's place, so its id stays and the list does
    // not grow.
    if (existing >= 0) {
        d->functionInfos[std::size_t(existing)] = std::move(info);
        d->handlers[std::size_t(existing)] = std::move(handler);
        return;
    }
    // The two lists must grow together: the new index serves both.
    d->functionInfos.push_back(std::move(info));
    d->handlers.push_back(std::move(handler));
    d->functionIndex.insert(key, int(d->functionInfos.size()) - 1);
}

const std::vector<ReportEngine::FunctionInfo> &ReportEngine::functions() const
{
    return d->functionInfos;
}

void ReportEngine::setRunDateTime(const QDateTime &dateTime)
{
    d->fixedRunDateTime = dateTime;
}

int ReportEngine::countPages()
{
    d->prepare();
    QImage metrics(1, 1, QImage::Format_RGB32);
    metrics.setDotsPerMeterX(int(std::lround(1200 / 0.0254)));
    metrics.setDotsPerMeterY(int(std::lround(1200 / 0.0254)));
    const int pages = d->runLayout(nullptr, &metrics, 1200, true);
    d->lastPages = pages;
    return pages;
}

int ReportEngine::exportPdf(QIODevice &device)
{
    return d->writePdf(device, QStringLiteral("o PDF do relatório"));
}

int ReportEngine::exportPdf(const QString &fileName)
{
    // QSaveFile writes to a temporary file and replaces the target on commit(). If the export
    // throws, the file that was there before stays as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EReport(QStringLiteral("Não foi possível criar o arquivo \"%1\": %2.").arg(fileName, file.errorString()));
    const int pages = d->writePdf(file, QStringLiteral("o arquivo \"%1\"").arg(fileName));
    if (!file.commit())
        throw EReport(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.").arg(fileName, file.errorString()));
    return pages;
}

// `resolution` turns mm into device units, so it must be the one the device paints with. The
// device stays the caller's.
int ReportEngine::print(QPagedPaintDevice &device, int resolution,
                        const std::function<void(const QString &titulo)> &aoPreparar)
{
    d->prepare();
    // Size and orientation are set before the painter begins; only then do they hold for the first
    // page.
    device.setPageSize(d->def.pageSize);
    device.setPageOrientation(d->def.orientation);
    // The title can be evaluated only after prepare(), and the callback gets it while the device
    // has not started painting yet.
    if (aoPreparar)
        aoPreparar(d->evaluateTitle());
    PagedTarget target(device, resolution);
    return d->render(target);
}

// Answers the names of the files written, in page order. If a page cannot be saved the export
// stops, and the images already written stay.
QStringList ReportEngine::exportPng(const QString &fileNameBase, int dpi)
{
    d->prepare();
    PngTarget target(fileNameBase, dpi, d->def.paperSizeMm());
    d->render(target);
    return target.files();
}

int ReportEngine::lastPageCount() const
{
    // Pages of the last completed output or count, 0 before the first. Table exports do not change
    // it.
    return d->lastPages;
}

std::vector<ReportColumn> ReportEngine::exportColumns() const
{
    return d->columnsForExport();
}

// Sends the rows through the columns to any table writer: header first, then one call per row,
// then finish(). No bands are compiled or placed, so groups, sums and page breaks play no part.
void ReportEngine::exportTable(TableWriter &writer)
{
    d->prepareData();
    d->accumulators.clear();
    // Nothing is accumulated here, so a column with a SUM is refused when compiled instead of
    // showing a wrong figure.
    d->allowAggregates = false;
    const std::vector<ReportColumn> columns = d->columnsForExport();
    std::vector<ReportTemplate> cells;
    std::vector<ExportColumn> out;
    for (const ReportColumn &c : columns) {
        const QString where = QStringLiteral("coluna \"%1\" da exportação").arg(c.title);
        cells.push_back(d->compileTemplate(c.text, where));
        const ReportTemplate title = d->compileTemplate(c.title, where);
        // Column titles are templates too; they are evaluated before any row is read, so fields in
        // them are null.
        out.push_back({title.text(*d, ReportFormat(), d->def.negativeStyle), c.width, c.alignment, c.format});
    }
    writer.begin(out);
    std::vector<QVariant> row, values(columns.size());
    // A table is treated as a single page for templates that show the page number.
    d->page = 1;
    if (d->source) {
        d->source->rewind();
        while (d->source->next(row)) {
            if (row.size() < d->fields.size())
                row.resize(d->fields.size());
            ++d->line;
            d->row = &row;
            for (std::size_t i = 0; i < cells.size(); ++i)
                values[i] = cells[i].value(*d, columns[i].format, d->def.negativeStyle);
            writer.row(values);
        }
    }
    // `row` is a local buffer, so the member must not keep pointing at it.
    d->row = &d->emptyRow;
    writer.finish();
}

QStringList ReportEngine::exportCsv(const QString &fileName, const CsvOptions &options)
{
    CsvFileWriter writer(fileName, options);
    exportTable(writer);
    // There can be more than one file, depending on the options; the writer knows which names it
    // used.
    return writer.files();
}

void ReportEngine::exportCsv(QIODevice &device, const CsvOptions &options)
{
    CsvWriter writer(device, options);
    exportTable(writer);
}

void ReportEngine::exportXlsx(const QString &fileName, const XlsxOptions &options)
{
    XlsxWriter writer(fileName, options);
    exportTable(writer);
}

void ReportEngine::exportXlsx(QIODevice &device, const XlsxOptions &options)
{
    XlsxWriter writer(device, options);
    exportTable(writer);
}

namespace {

// The file variant of a device export: the device is a QSaveFile, committed
// only when the whole export went through.
template <typename Export>
void exportThroughSaveFile(const QString &fileName, Export run)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EReport(QStringLiteral("Não foi possível criar o arquivo \"%1\": %2.").arg(fileName, file.errorString()));
    // An exception from the export leaves this function before commit(), so the old file is not
    // replaced by half an export.
    run(file);
    if (!file.commit())
        throw EReport(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.").arg(fileName, file.errorString()));
}

} // namespace

void ReportEngine::exportText(const QString &fileName, const TextOptions &options)
{
    // Inside the lambda the argument is a device, which selects the overload below.
    exportThroughSaveFile(fileName, [&](QIODevice &dev) { exportText(dev, options); });
}

void ReportEngine::exportText(QIODevice &device, const TextOptions &options)
{
    // The text writer formats values itself and therefore needs the report's style for negative
    // numbers.
    TextTableWriter writer(device, options, d->def.negativeStyle);
    exportTable(writer);
}

void ReportEngine::exportHtml(const QString &fileName)
{
    exportThroughSaveFile(fileName, [&](QIODevice &dev) { exportHtml(dev); });
}

void ReportEngine::exportHtml(QIODevice &device)
{
    // The writer wants the title when it is made, before exportTable() does its own preparing;
    // hence the fields and the clock are set up here first.
    d->prepareData();
    d->allowAggregates = false;
    const QString title = d->compileTemplate(d->def.title, QStringLiteral("título do relatório"))
                              .text(*d, ReportFormat(), d->def.negativeStyle);
    HtmlTableWriter writer(device, title, d->def.negativeStyle);
    exportTable(writer);
}

// Picks the export by print type and answers the files written. Several types share one format;
// types with no file form throw.
QStringList ReportEngine::exportFile(TPrintType type, const QString &fileName)
{
    switch (type) {
    case ptPDF: exportPdf(fileName); return {fileName};
    case ptCSV:
    case ptExportCSV: return exportCsv(fileName);
    case ptXLS:
    case ptXLSX:
    case ptExportXLS: exportXlsx(fileName); return {fileName};
    case ptTXT: exportText(fileName); return {fileName};
    case ptHTML: exportHtml(fileName); return {fileName};
    default: break;
    }
    throw EReport(QStringLiteral("A saída %1 não está disponível para relatórios em arquivo.").arg(printTypeName(type)));
}

void ReportEngine::setRecordClickAreas(bool on)
{
    // Takes effect with the next output. Switching it off drops the areas already recorded, so
    // hitTest() finds nothing any more.
    d->recordClicks = on;
    if (!on)
        d->clicks.clear();
}

void ReportEngine::setRecordTextBoxes(bool on)
{
    // Works like the click areas: recorded by the next output, dropped when switched off.
    d->recordTexts = on;
    if (!on)
        d->textBoxes.clear();
}

const std::vector<ReportTextBox> &ReportEngine::textBoxes() const
{
    return d->textBoxes;
}

std::optional<ReportClick> ReportEngine::hitTest(int page, QPointF pointMm) const
{
    // Searched backwards, because what was drawn last lies on top: where two areas overlap, the
    // upper object gets the click.
    for (auto it = d->clicks.rbegin(); it != d->clicks.rend(); ++it) {
        if (it->page != page || !it->rect.contains(pointMm))
            continue;
        ReportClick click;
        click.page = page;
        click.objectName = it->name;
        click.tag = it->tag;
        if (it->row) {
            // Values go out under their field names, from the row as it was when the object was
            // drawn. The shorter of the two lists sets the end.
            for (std::size_t f = 0; f < d->fields.size() && f < it->row->size(); ++f)
                click.values.insert(d->fields[f].name, (*it->row)[f]);
        }
        return click;
    }
    return std::nullopt;
}

QString ReportEngine::titleText()
{
    // Compiles only the title, not the bands, so it is cheap and reads no rows from the source.
    d->prepareData();
    d->allowAggregates = false;
    d->title = d->compileTemplate(d->def.title, QStringLiteral("título do relatório"));
    return d->evaluateTitle();
}

} // namespace zorv
