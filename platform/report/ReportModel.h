#pragma once
// The report model: what a report template, written in code, describes.
//
// A report is a page (size, orientation, margins) and bands. Each band is a
// strip as wide as the printable area holding objects (text, line,
// rectangle, image) placed in millimetres from the band's top-left corner.
// The engine (ReportEngine.h) prints, page by page:
//
//   page header        top of every page
//   report title       once, on the first page, under the page header
//   column header      under them, on every page
//   group headers      when a group's condition changes (outermost first)
//   detail             once per data row
//   group footers      when the group ends (innermost first)
//   summary            once, after the last row
//   page footer        bottom of every page
//
// and, when a template has them, a first and a last page of their own
// (firstPage, lastPage) around all of it.
//
// Texts are templates: fixed text with expressions in brackets,
// "Página [Page] de [TotalPages]", "[BDVALOR]", "Total: [SUM(BDVALOR)]"
// (the expression language is described in ReportExpression.h). A template
// that is exactly one expression keeps its value's type for the spreadsheet
// exports (an amount stays a number).
//
// SUM and COUNT add up data rows (printed or hidden), each row counted when
// it lands on its page. By default: in a group's header and footer, the
// group's rows; in the page header and footer, the page's rows; anywhere
// else, every row so far (the summary: all of them; a detail: a running
// total). SUM(BDVALOR, 'RELATORIO') in a page footer is the classic
// "A transportar", and the same in the next page header its "Transporte".

#include "platform/report/ReportTypes.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

namespace zorv {

// Lines around an object; width in millimetres.
struct ReportFrame {
    bool left = false, top = false, right = false, bottom = false;
    qreal width = 0.2;
    QColor color = Qt::black;

    bool any() const { return left || top || right || bottom; }
    static ReportFrame all(qreal width = 0.2)
    {
        ReportFrame f;
        f.left = f.top = f.right = f.bottom = true;
        f.width = width;
        return f;
    }
    static ReportFrame topLine(qreal width = 0.2)
    {
        ReportFrame f;
        f.top = true;
        f.width = width;
        return f;
    }
    static ReportFrame bottomLine(qreal width = 0.2)
    {
        ReportFrame f;
        f.bottom = true;
        f.width = width;
        return f;
    }
};

enum class ReportObjectKind { Text, Line, Rectangle, Image };

struct ReportObject {
    ReportObjectKind kind = ReportObjectKind::Text;
    // Names the object to the screens (a click reports it, as "MMBDCTALON").
    QString name;
    // Millimetres from the band's top-left corner. A Line runs from the
    // rectangle's top-left to its bottom-right corner (height 0: horizontal).
    QRectF rect;

    // --- Text ---
    QString text;                                            // template
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    std::optional<QFont> font;                               // the report's font when unset
    QColor color = Qt::black;
    ReportFormat format;
    bool wordWrap = false;
    // The object (and its band) grows downwards to show all its wrapped text.
    bool canGrow = false;
    // The object takes the band's final height (frames of a table row line up
    // when a neighbour grew).
    bool stretchToBand = false;
    qreal padding = 0.5;                                     // mm inside the frame, left and right
    // A template; when not empty the object is clickable in the preview and a
    // click reports (name, evaluated tag, the row's values) to the screen.
    QString tag;
    QString visibleIf;   // expression; the object is skipped when false
    QString boldIf;      // expression; the text is bold when true

    // --- all kinds ---
    QColor fill;         // background; invalid = none
    ReportFrame frame;   // Text and Image
    qreal penWidth = 0.2;          // Line and Rectangle, mm
    QColor penColor = Qt::black;   // Line and Rectangle

    // --- Image ---
    QImage image;
    bool keepAspect = true;

    static ReportObject textObject(const QRectF &rect, const QString &text,
                                   Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
    {
        ReportObject o;
        o.rect = rect;
        o.text = text;
        o.alignment = alignment;
        return o;
    }
    static ReportObject lineObject(QPointF from, QPointF to, qreal width = 0.2)
    {
        ReportObject o;
        o.kind = ReportObjectKind::Line;
        o.rect = QRectF(from, to);
        o.penWidth = width;
        return o;
    }
    static ReportObject rectangleObject(const QRectF &rect, qreal width = 0.2, const QColor &fill = QColor())
    {
        ReportObject o;
        o.kind = ReportObjectKind::Rectangle;
        o.rect = rect;
        o.penWidth = width;
        o.fill = fill;
        return o;
    }
    static ReportObject imageObject(const QRectF &rect, const QImage &image)
    {
        ReportObject o;
        o.kind = ReportObjectKind::Image;
        o.rect = rect;
        o.image = image;
        return o;
    }
};

struct ReportBand {
    qreal height = 0;                     // mm; grows with canGrow objects
    std::vector<ReportObject> objects;
    QString visibleIf;                    // expression; the band is skipped when false
    // Detail bands: every second row gets this background (zebra lines).
    QColor alternateFill;

    // A band with no height and no objects is not printed at all.
    bool isEmpty() const { return height <= 0 && objects.empty(); }
    ReportObject &add(ReportObject object)
    {
        objects.push_back(std::move(object));
        return objects.back();
    }
    ReportObject &addText(const QRectF &rect, const QString &text,
                          Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
    {
        return add(ReportObject::textObject(rect, text, alignment));
    }
};

struct ReportGroup {
    // Expression; a new group starts whenever its value changes from one row
    // to the next (rows must come ordered by it).
    QString condition;
    ReportBand header;
    ReportBand footer;    // SUM/COUNT here add up the group's rows
    bool startNewPage = false;            // each group after the first starts a page
    bool reprintHeaderOnNewPage = false;  // the header repeats at the top of a continued page
};

// A column of the data exports (CSV, XLSX, text, HTML).
struct ReportColumn {
    QString title;
    QString text;                  // template, usually one field: "[BDVALOR]"
    int width = 0;                 // characters (text file, spreadsheet); 0 = from the data
    Qt::Alignment alignment = Qt::AlignLeft;
    ReportFormat format;
};

struct ReportDefinition {
    QString name;                  // names the report in messages
    QString title;                 // template; PDF title, HTML heading
    QPageSize pageSize = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins = QMarginsF(10, 10, 10, 10);   // mm
    QFont font = defaultFont();
    NegativeStyle negativeStyle = NegativeStyle::Minus;
    // The name templates use in <Name."FIELD"> references.
    QString dataSetName = QStringLiteral("frxDBDados");

    ReportBand pageHeader;
    ReportBand reportTitle;
    ReportBand columnHeader;
    std::vector<ReportGroup> groups;   // outermost first
    ReportBand detail;
    ReportBand summary;                // SUM/COUNT here add up every row
    ReportBand pageFooter;             // SUM/COUNT here add up the page's rows
    // Pages of their own, before the first page of the report and after its
    // last (the opening and closing terms of a bound book): each band is
    // drawn alone on its page, without page header, column header or page
    // footer, and counts as a page (Page, TotalPages). Skipped when empty or
    // when its visibleIf is false.
    ReportBand firstPage;
    ReportBand lastPage;
    // Bound volumes: above 0, the report is cut into volumes of this many
    // pages of its own (page header to page footer), each one between
    // firstPage and lastPage (its opening and closing terms). The variables
    // "Volume" (1, 2, ...) and "VolumePage" (the page's number inside its
    // volume, the opening term being its page 1) are answered in every band;
    // the engine's volume handler hears each volume open and close.
    int volumePages = 0;

    // The export columns; when empty they are taken from the detail band's
    // text objects, left to right, titled by the column header's text above
    // each of them.
    std::vector<ReportColumn> columns;

    // Paper size in mm, orientation applied.
    QSizeF paperSizeMm() const;
    // Width of the printable area (between the margins), mm.
    qreal bodyWidthMm() const { return paperSizeMm().width() - margins.left() - margins.right(); }

    static QFont defaultFont()
    {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSizeF(8);
        return f;
    }
    // The same font at a size, bold or not: what templates written in code use.
    static QFont defaultFont(qreal pontos, bool negrito = false)
    {
        QFont f = defaultFont();
        f.setPointSizeF(pontos);
        f.setBold(negrito);
        return f;
    }
};

} // namespace zorv
