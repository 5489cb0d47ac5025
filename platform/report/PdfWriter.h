#pragma once
// A PDF written page by page straight to a device, for what reports draw:
// glyph runs of TrueType fonts, lines, rectangles, fills and images.
//
// Each page's content stream is compressed and written when the page ends,
// so memory stays flat however many pages a report has; what is kept until
// the end is small and bounded: an offset per object, the glyphs used of
// each font (for its subset and its text-extraction map) and one object id
// per distinct image.
//
// Coordinates are device units (`dpi` per inch) from the page's top-left
// corner, y downwards, as the report engine lays pages out. Glyphs keep the
// font's own numbering (Identity-H); the embedded font file is the original
// with the outlines of unused glyphs left out.
//
// Write errors of the device are remembered (failed()); nothing throws.

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QPointF>
#include <QRawFont>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

class QIODevice;
class QGlyphRun;

namespace zorv {

class PdfWriter {
public:
    // `pageSizePt`: the media box in points.
    PdfWriter(QIODevice &device, QSizeF pageSizePt, double dpi);
    ~PdfWriter();
    PdfWriter(const PdfWriter &) = delete;
    PdfWriter &operator=(const PdfWriter &) = delete;

    void setTitle(const QString &title);
    void setCreator(const QString &creator);
    // zlib level of the page streams (1 fastest, 9 smallest).
    void setCompressionLevel(int level);

    // True when the font's outlines can be embedded (TrueType outlines).
    static bool canEmbed(const QRawFont &font);
    // The writer's number for the font (same face, any size), -1 when it
    // cannot be embedded.
    int fontIndex(const QRawFont &font);

    void beginPage();
    void endPage();
    // Writes fonts, the page tree, the cross-reference table. Called by the
    // destructor when not called before.
    void finish();
    int pageCount() const;
    bool failed() const;

    // --- drawing (inside a page) ---
    void fillRect(const QRectF &rect, const QColor &color);
    void strokeLine(QPointF from, QPointF to, qreal width, const QColor &color);
    void strokeRect(const QRectF &rect, qreal width, const QColor &color);
    // Glyphs of font `font` (fontIndex) at `pixelSize` device units, placed
    // one after the other by their own advances from the baseline origin.
    // `chars` are the characters shown, one per glyph.
    void drawGlyphs(int font, qreal pixelSize, QPointF origin, const quint32 *glyphs, qsizetype count,
                    const QColor &color, QStringView chars);
    // A glyph run with its own positions (relative to `origin`); `text` is
    // the text it shows, for text extraction.
    void drawGlyphRun(const QGlyphRun &run, QPointF origin, const QColor &color, QStringView text);
    void drawImage(const QRectF &rect, const QImage &image);
    // Drawing between these is clipped to `rect`; they nest.
    void pushClip(const QRectF &rect);
    void popClip();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace zorv
