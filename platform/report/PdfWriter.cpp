/*
 * Writes a PDF straight to a device while pages are drawn, with embedded TrueType subsets,
 * flate-compressed streams and shared images. Drawing calls append operators to one page buffer,
 * which endPage compresses and writes; images go out as soon as they are first drawn, but fonts
 * wait for finish, when the set of used glyphs is complete. Every object's byte offset is noted
 * for the cross-reference table that closes the file. Drawing belongs between beginPage and
 * endPage, because beginPage empties the buffer. Colour, line width and font are cached to skip
 * repeated operators, so the caches must follow each save and restore.
 */
#include "platform/report/PdfWriter.h"

#include <QBuffer>
#include <QDateTime>
#include <QGlyphRun>
#include <QIODevice>
#include <QPainterPath>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace zorv {

namespace {

// --- numbers and strings into PDF syntax ---------------------------------------------------

// A number with at most `decimals` decimals, no trailing zeros ("12", "0.5").
template <typename Out>
void appendNumber(Out &out, double v, int decimals = 2)
{
    // Half of the last printed place for each count of decimals. Anything smaller would print as
    // zero, perhaps with a minus sign, so it is set to plain 0 first: -0.004 at two decimals gives
    // "0", not "-0.00".
    static constexpr double kHalfUnit[] = {0.5, 0.05, 0.005, 0.0005, 0.00005, 0.000005, 0.0000005};
    decimals = std::clamp(decimals, 0, 6);
    if (std::abs(v) < kHalfUnit[decimals])
        v = 0;
    char buf[40];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    char *end = r.ptr;
    // Zeros are stripped only behind a decimal point: 12.50 becomes "12.5" and 12.00 becomes "12",
    // while 100 printed without decimals must keep its zeros.
    if (decimals > 0) {
        while (end > buf && end[-1] == '0')
            --end;
        if (end > buf && end[-1] == '.')
            --end;
    }
    // A tie still gets here with its sign: -0.5 without decimals rounds to "-0".
    if (end - buf == 2 && buf[0] == '-' && buf[1] == '0')
        out.push_back('0');
    else
        out.append(buf, end - buf);
}

template <typename Out>
void appendInt(Out &out, qint64 v)
{
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr - buf);
}

constexpr char kHex[] = "0123456789ABCDEF";

// Writes the low 16 bits as exactly four digits, the fixed width that both the glyph codes and the
// UTF-16 units of this file need; higher bits are dropped.
template <typename Out>
void appendHex16(Out &out, quint32 v)
{
    const char c[4] = {kHex[(v >> 12) & 15], kHex[(v >> 8) & 15], kHex[(v >> 4) & 15], kHex[v & 15]};
    out.append(c, 4);
}

// A text string for the document's information: UTF-16BE with its mark.
QByteArray textString(const QString &s)
{
    QByteArray out("<FEFF");
    for (QChar c : s)
        appendHex16(out, c.unicode());
    out.append('>');
    return out;
}

// zlib data for /FlateDecode (qCompress puts the length in front of it).
QByteArray deflate(const char *data, qsizetype size, int level)
{
    QByteArray z = qCompress(reinterpret_cast<const uchar *>(data), size, level);
    return z.size() >= 4 ? z.mid(4) : QByteArray();
}

QByteArray deflate(const QByteArray &data, int level) { return deflate(data.constData(), data.size(), level); }

// Font tables are big-endian. A read that passes the end of the table gives 0 instead of failing,
// so a short table reads as zeros.
quint16 u16(const QByteArray &t, qsizetype at)
{
    if (at + 2 > t.size())
        return 0;
    return quint16((quint8(t[at]) << 8) | quint8(t[at + 1]));
}

qint16 s16(const QByteArray &t, qsizetype at) { return qint16(u16(t, at)); }

quint32 u32(const QByteArray &t, qsizetype at)
{
    if (at + 4 > t.size())
        return 0;
    return (quint32(quint8(t[at])) << 24) | (quint32(quint8(t[at + 1])) << 16) | (quint32(quint8(t[at + 2])) << 8) |
           quint32(quint8(t[at + 3]));
}

// Overwrites two bytes in place, so both must already exist; subset relies on load having refused
// a "head" table shorter than 54 bytes.
void put16(QByteArray &t, qsizetype at, quint16 v)
{
    t[at] = char(v >> 8);
    t[at + 1] = char(v & 0xFF);
}

void append16(QByteArray &t, quint16 v)
{
    t.append(char(v >> 8));
    t.append(char(v & 0xFF));
}

void append32(QByteArray &t, quint32 v)
{
    append16(t, quint16(v >> 16));
    append16(t, quint16(v & 0xFFFF));
}

// Adds the table up as big-endian 32-bit words, wrapping on overflow, with missing bytes of the
// last word taken as zero. The bytes 00 00 00 01 02 give 1 + 0x02000000 = 0x02000001, the same as
// for the table padded to eight bytes.
quint32 tableChecksum(const QByteArray &t)
{
    quint32 sum = 0;
    const qsizetype n = (t.size() + 3) / 4;
    for (qsizetype i = 0; i < n; ++i) {
        quint32 w = 0;
        for (int b = 0; b < 4; ++b) {
            const qsizetype at = i * 4 + b;
            w = (w << 8) | (at < t.size() ? quint8(t[at]) : 0u);
        }
        sum += w;
    }
    return sum;
}

// The name of a font in PDF: letters, digits and hyphens.
QByteArray postScriptName(const QRawFont &f)
{
    QByteArray out;
    auto add = [&](const QString &s) {
        for (QChar c : s) {
            const char16_t u = c.unicode();
            if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9'))
                out.append(char(u));
        }
    };
    // Family "DejaVu Sans" with style "Bold" becomes "DejaVuSans-Bold"; a "Regular" or "Book"
    // style adds nothing. Only ASCII letters and digits survive, so a family written in another
    // script can leave nothing, hence the fallback below.
    add(f.familyName());
    const QString style = f.styleName();
    if (!style.isEmpty() && style.compare(QLatin1StringView("Regular"), Qt::CaseInsensitive) != 0 &&
        style.compare(QLatin1StringView("Book"), Qt::CaseInsensitive) != 0) {
        out.append('-');
        add(style);
    }
    if (out.isEmpty())
        out = "Font";
    return out;
}

// The size is left out on purpose of the key: one embedded font serves all sizes, since the size
// is given with each text object.
QString fontKey(const QRawFont &f)
{
    return f.familyName() + u'|' + f.styleName() + u'|' + QString::number(f.weight()) + u'|' +
           QString::number(int(f.style()));
}

} // namespace

// --- fonts -----------------------------------------------------------------------------------

namespace {

// One embedded font: its source tables, its object numbers and what the pages have used of it.
// load must succeed before anything else is called; use then collects glyphs while pages are
// drawn, and subset builds the reduced font file at the end.
struct PdfFont {
    QRawFont raw;
    QByteArray name;          // subset tag + PostScript name
    int resource = 0;         // /F<resource>
    // Reserved when the font is added, but written only by writeFont at the end of the document.
    int type0Id = 0, cidId = 0, descriptorId = 0, fileId = 0, toUnicodeId = 0;
    QByteArray head, hhea, maxp, hmtx, loca, glyf, cvt, fpgm, prep;
    int unitsPerEm = 1000;
    int glyphCount = 0;
    // Whether "loca" holds 32-bit byte offsets or 16-bit halves of them.
    bool longLoca = false;
    std::vector<double> width;    // per glyph, thousandths of the em
    std::vector<char> used;
    // The character each glyph stands for in text extraction; 0 while none is known.
    std::vector<char32_t> unicode;

    // Returns false for a font that cannot be embedded this way, for instance one with CFF
    // outlines, which has no "glyf" or "loca" table. The caller then falls back to drawing
    // outlines. The minimum sizes checked here cover the fixed fields read later.
    bool load(const QRawFont &f)
    {
        raw = f;
        head = f.fontTable("head");
        hhea = f.fontTable("hhea");
        maxp = f.fontTable("maxp");
        hmtx = f.fontTable("hmtx");
        loca = f.fontTable("loca");
        glyf = f.fontTable("glyf");
        cvt = f.fontTable("cvt ");
        fpgm = f.fontTable("fpgm");
        prep = f.fontTable("prep");
        if (head.size() < 54 || hhea.size() < 36 || maxp.size() < 6 || hmtx.isEmpty() || loca.isEmpty() ||
            glyf.isEmpty())
            return false;
        // The lower bound also keeps a zero in the table from becoming a division by zero in the
        // widths.
        unitsPerEm = std::max<int>(16, u16(head, 18));
        longLoca = s16(head, 50) == 1;
        glyphCount = u16(maxp, 4);
        // "hmtx" may hold fewer advances than there are glyphs; the glyphs after the last entry
        // share its advance, which is why the index is capped below. An advance of 1024 in an em
        // of 2048 gives a width of 500.
        const int metrics = std::max<int>(1, u16(hhea, 34));
        // "loca" needs one entry more than there are glyphs, because a glyph ends where the next
        // one starts.
        if (loca.size() < (glyphCount + 1) * (longLoca ? 4 : 2) || hmtx.size() < metrics * 4)
            return false;
        width.resize(std::size_t(glyphCount));
        for (int g = 0; g < glyphCount; ++g)
            width[std::size_t(g)] = u16(hmtx, std::min(g, metrics - 1) * 4) * 1000.0 / unitsPerEm;
        used.assign(std::size_t(glyphCount), 0);
        unicode.assign(std::size_t(glyphCount), 0);
        return true;
    }

    // Short offsets are stored halved: an entry of 150 means byte 300. g may equal glyphCount,
    // which gives the end of the last glyph.
    qsizetype glyphOffset(int g) const
    {
        return longLoca ? qsizetype(u32(loca, qsizetype(g) * 4)) : qsizetype(u16(loca, qsizetype(g) * 2)) * 2;
    }

    // The first character seen for a glyph wins. A c of 0 marks the glyph as used without naming a
    // character, and a later call may still supply one.
    void use(quint32 g, char32_t c)
    {
        if (g >= quint32(glyphCount))
            return;
        used[g] = 1;
        if (!unicode[g])
            unicode[g] = c;
    }

    // The font file with only the used glyphs' outlines (and the parts of
    // composite glyphs), glyphs keeping their numbers.
    QByteArray subset() const
    {
        // Works on a copy, so parts pulled in by composite glyphs do not count as used and get no
        // width or character entry.
        std::vector<char> keep(used.begin(), used.end());
        // Glyph 0 is the one shown for missing characters and has to exist in a TrueType font.
        if (!keep.empty())
            keep[0] = 1;
        std::vector<int> pending;
        for (int g = 0; g < glyphCount; ++g)
            if (keep[std::size_t(g)])
                pending.push_back(g);
        while (!pending.empty()) {
            const int g = pending.back();
            pending.pop_back();
            const qsizetype start = glyphOffset(g), end = glyphOffset(g + 1);
            // Only composite glyphs, marked by a negative contour count, refer to other glyphs.
            // Empty glyphs such as the blank are shorter than the ten-byte header and are passed
            // over, as are offsets beyond the table.
            if (end - start < 10 || end > glyf.size() || s16(glyf, start) >= 0)
                continue;
            qsizetype at = start + 10;
            for (;;) {
                if (at + 4 > end)
                    break;
                const quint16 flags = u16(glyf, at);
                const quint16 part = u16(glyf, at + 2);
                // A part is queued only the first time it is met, so parts shared by several
                // glyphs are walked once and a circular reference cannot loop.
                if (part < glyphCount && !keep[part]) {
                    keep[part] = 1;
                    pending.push_back(part);
                }
                // Component records vary in length: flags and glyph number take 4 bytes, the two
                // arguments 4 or 2, and a scale 2, 4 or 8. Flags 0x0061 mean 4 + 4 + 4 = 12 bytes
                // with another component following. A wrong step would read the next glyph number
                // from the wrong place.
                at += 4 + ((flags & 0x0001) ? 4 : 2);
                if (flags & 0x0008)
                    at += 2;
                else if (flags & 0x0040)
                    at += 4;
                else if (flags & 0x0080)
                    at += 8;
                if (!(flags & 0x0020))
                    break;
            }
        }
        QByteArray newGlyf, newLoca;
        newLoca.reserve((glyphCount + 1) * 4);
        // Each glyph keeps its number, since the page text refers to it. A dropped glyph gets the
        // same offset as its successor, which marks it as empty.
        for (int g = 0; g < glyphCount; ++g) {
            append32(newLoca, quint32(newGlyf.size()));
            if (!keep[std::size_t(g)])
                continue;
            const qsizetype start = glyphOffset(g), end = std::min(glyphOffset(g + 1), glyf.size());
            if (end > start) {
                newGlyf.append(glyf.constData() + start, end - start);
                // Keeps the next offset on a 4-byte boundary: 13 bytes of outline take up 16.
                while (newGlyf.size() % 4)
                    newGlyf.append('\0');
            }
        }
        append32(newLoca, quint32(newGlyf.size()));
        QByteArray newHead = head;
        put16(newHead, 8, 0);
        put16(newHead, 10, 0);   // checksum adjustment: not kept
        put16(newHead, 50, 1);   // long offsets

        // Only points at the data, so the new tables must stay alive and unmoved until they are
        // copied to out.
        struct Table {
            const char *tag;
            const QByteArray *data;
        };
        std::vector<Table> tables;
        // sorted by tag
        if (!cvt.isEmpty())
            tables.push_back({"cvt ", &cvt});
        if (!fpgm.isEmpty())
            tables.push_back({"fpgm", &fpgm});
        tables.push_back({"glyf", &newGlyf});
        tables.push_back({"head", &newHead});
        tables.push_back({"hhea", &hhea});
        tables.push_back({"hmtx", &hmtx});
        tables.push_back({"loca", &newLoca});
        tables.push_back({"maxp", &maxp});
        if (!prep.isEmpty())
            tables.push_back({"prep", &prep});
        const quint16 n = quint16(tables.size());
        // Search fields of the table directory, from the largest power of two not above n. With 9
        // tables: power 8 and log2 3, so the values written are 128, 3 and 16.
        quint16 power = 1, log2 = 0;
        while (power * 2 <= n) {
            power *= 2;
            ++log2;
        }
        QByteArray out;
        append32(out, 0x00010000);
        append16(out, n);
        append16(out, quint16(power * 16));
        append16(out, log2);
        append16(out, quint16(n * 16 - power * 16));
        // Tables start behind the 12-byte header and 16 bytes per directory entry, at 156 for 9
        // tables. The offsets advance by the padded sizes and must agree with the padding in the
        // second loop; the length entry stays unpadded.
        quint32 offset = 12 + 16 * n;
        for (const Table &t : tables) {
            out.append(t.tag, 4);
            append32(out, tableChecksum(*t.data));
            append32(out, offset);
            append32(out, quint32(t.data->size()));
            offset += quint32((t.data->size() + 3) / 4 * 4);
        }
        for (const Table &t : tables) {
            out.append(*t.data);
            while (out.size() % 4)
                out.append('\0');
        }
        return out;
    }
};

} // namespace

// --- the writer ------------------------------------------------------------------------------

struct PdfWriter::Impl {
    // Held by reference: the device must outlive the writer, whose destructor may still write.
    QIODevice &device;
    QSizeF pagePt;
    double dpi;
    double scale;        // points per device unit
    int level = 1;
    QString title;
    QString creator;
    bool failed = false;
    bool finished = false;
    // Bytes written since the writer's header, not the device's own position; all object offsets
    // count from there.
    qint64 written = 0;
    std::vector<qint64> offsets;   // by object id; [0] unused
    std::vector<int> pages;        // page object ids
    // Fixed numbers, so that pages can name their parent and resources before those objects are
    // written. The texts in endPage and finish repeat them as "1 0 R" to "4 0 R", and both places
    // must change together.
    enum : int { kCatalog = 1, kPages = 2, kResources = 3, kInfo = 4 };

    std::vector<std::unique_ptr<PdfFont>> fonts;
    // Holds -1 for a font that failed to load, so it is not tried again for every text.
    QHash<QString, int> fontByKey;
    QHash<qint64, int> imageByKey;     // QImage::cacheKey -> object id
    std::vector<int> images;           // object ids, /Im<n> = images[n]

    // page state
    bool inPage = false;
    // Operators of the current page only. Because they wait here, image objects can be written to
    // the device in the middle of a page.
    std::string content;
    bool inText = false;
    // Values last sent to the page. They let equal settings be skipped and are valid only as long
    // as the PDF graphics state really holds them.
    int textFont = -1;
    qreal textSize = -1;
    QRgb fill = 0;
    bool fillSet = false;
    QRgb stroke = 0;
    bool strokeSet = false;
    qreal lineWidth = -1;

    Impl(QIODevice &dev, QSizeF pt, double d) : device(dev), pagePt(pt), dpi(d), scale(72.0 / d)
    {
        // Entry 0 plus the four fixed objects; reserve therefore hands out numbers from 5 on.
        offsets.assign(5, 0);
        content.reserve(128 * 1024);
    }

    void write(const char *data, qsizetype len)
    {
        if (failed || len <= 0)
            return;
        qsizetype done = 0;
        // A device may take only part of the data, so the rest is offered again. The first failure
        // is kept and turns all later writes into nothing, which lets callers check failed() once
        // at the end.
        while (done < len) {
            const qint64 n = device.write(data + done, len - done);
            if (n <= 0) {
                failed = true;
                return;
            }
            done += n;
        }
        written += len;
    }
    void write(const QByteArray &b) { write(b.constData(), b.size()); }

    // Must run before any path, image, clip or save/restore operator, as PDF does not allow these
    // between BT and ET. Changing the fill colour is allowed there, so text drawing skips it.
    void endText()
    {
        if (inText) {
            content.append("ET\n");
            inText = false;
        }
    }

    // Gives out a number without writing anything. Every reserved number has to be written through
    // beginObject before finish builds the cross-reference table.
    int reserve()
    {
        offsets.push_back(0);
        return int(offsets.size()) - 1;
    }

    void beginObject(int id)
    {
        // Taken before the first byte of the object, since the table must point at its number.
        offsets[std::size_t(id)] = written;
        QByteArray h;
        appendInt(h, id);
        h.append(" 0 obj\n");
        write(h);
    }
    void writeObject(int id, const QByteArray &body)
    {
        beginObject(id);
        write(body);
        write("\nendobj\n", 8);
    }
    // A stream object; `dict` holds the entries besides /Length.
    void writeStream(int id, const QByteArray &dict, const QByteArray &data)
    {
        beginObject(id);
        // The length counts the data alone, not the line break put before "endstream".
        QByteArray h("<< /Length ");
        appendInt(h, data.size());
        h.append(' ');
        h.append(dict);
        h.append(" >>\nstream\n");
        write(h);
        write(data);
        write("\nendstream\nendobj\n", 18);
    }

    // --- page state ---
    void setFill(const QColor &c)
    {
        // Only red, green and blue are compared and written; alpha plays no part from here on.
        const QRgb rgb = c.rgb();
        if (fillSet && rgb == fill)
            return;
        fill = rgb;
        fillSet = true;
        appendColor(rgb);
        content.append(" rg\n");
    }
    void setStroke(const QColor &c, qreal width)
    {
        const QRgb rgb = c.rgb();
        if (!strokeSet || rgb != stroke) {
            stroke = rgb;
            strokeSet = true;
            appendColor(rgb);
            content.append(" RG\n");
        }
        // The width is in device units, because the page matrix scales everything that is drawn.
        // The cached -1 forces the operator after a reset.
        if (width != lineWidth) {
            lineWidth = width;
            appendNumber(content, width);
            content.append(" w\n");
        }
    }
    void appendColor(QRgb rgb)
    {
        // Maps 0..255 to 0..1: 128 is written as 0.502.
        appendNumber(content, qRed(rgb) / 255.0, 3);
        content.push_back(' ');
        appendNumber(content, qGreen(rgb) / 255.0, 3);
        content.push_back(' ');
        appendNumber(content, qBlue(rgb) / 255.0, 3);
    }
    void appendPoint(QPointF p)
    {
        appendNumber(content, p.x());
        content.push_back(' ');
        appendNumber(content, p.y());
    }
    void appendRect(const QRectF &r)
    {
        appendNumber(content, r.x());
        content.push_back(' ');
        appendNumber(content, r.y());
        content.push_back(' ');
        appendNumber(content, r.width());
        content.push_back(' ');
        appendNumber(content, r.height());
        content.append(" re");
    }

    // Returns the index in fonts, or -1 when the font cannot be embedded. Both answers are
    // remembered under the font's key.
    int addFont(const QRawFont &raw)
    {
        const QString key = fontKey(raw);
        const auto it = fontByKey.constFind(key);
        if (it != fontByKey.constEnd())
            return *it;
        auto f = std::make_unique<PdfFont>();
        int index = -1;
        if (f->load(raw)) {
            index = int(fonts.size());
            f->resource = index + 1;
            // A subset's name starts with six capitals and a plus sign. The index is written in
            // base 26 from the right and the first letter is then fixed: index 0 gives "ZAAAAA"
            // and index 27 gives "ZAAABB", so two fonts of one document get different tags.
            QByteArray tag(6, 'A');
            for (int i = 5, n = index; i >= 0 && n > 0; --i, n /= 26)
                tag[i] = char('A' + n % 26);
            tag[0] = 'Z';
            f->name = tag + '+' + postScriptName(raw);
            f->type0Id = reserve();
            f->cidId = reserve();
            f->descriptorId = reserve();
            f->fileId = reserve();
            f->toUnicodeId = reserve();
            fonts.push_back(std::move(f));
        }
        fontByKey.insert(key, index);
        return index;
    }

    // Starts a text object at `origin` in font `font` of `size` device units.
    // Texts of a page share text objects until something else is drawn.
    void beginText(const PdfFont &font, qreal size, QPointF origin)
    {
        if (!inText) {
            content.append("BT\n");
            inText = true;
            // Forces the font to be sent again: a clip may have been popped since the last text
            // object, bringing back an older font.
            textFont = -1;
        }
        if (font.resource != textFont || size != textSize) {
            textFont = font.resource;
            textSize = size;
            content.append("/F");
            appendInt(content, font.resource);
            content.push_back(' ');
            appendNumber(content, size, 3);
            content.append(" Tf\n");
        }
        // The page matrix turns y downwards, so the text matrix flips it once more to keep letters
        // upright. Tm sets an absolute position, independent of the text shown before.
        content.append("1 0 0 -1 ");
        appendPoint(origin);
        content.append(" Tm\n");
    }

    // Writes the five objects of a font. It may run only after the last page is closed, because
    // glyphs used later would be absent from the file, the widths and the character map.
    void writeFont(const PdfFont &f)
    {
        // the font file
        const QByteArray file = f.subset();
        // /Length1 is the size of the font file before compression.
        QByteArray dict("/Filter /FlateDecode /Length1 ");
        appendInt(dict, file.size());
        writeStream(f.fileId, dict, deflate(file, 6));

        // Turns font units into thousandths of the em: with 2048 units per em, -1000 becomes -488.
        const double em = 1000.0 / f.unitsPerEm;
        QByteArray d("<< /Type /FontDescriptor /FontName /");
        d.append(f.name);
        d.append(" /Flags 32 /FontBBox [");
        for (int i = 0; i < 4; ++i) {
            d.append(' ');
            appendNumber(d, s16(f.head, 36 + 2 * i) * em, 0);
        }
        const double ascent = s16(f.hhea, 4) * em, descent = s16(f.hhea, 6) * em;
        d.append(" ] /ItalicAngle ");
        appendInt(d, f.raw.style() == QFont::StyleNormal ? 0 : -12);
        d.append(" /Ascent ");
        appendNumber(d, ascent, 0);
        d.append(" /Descent ");
        appendNumber(d, descent, 0);
        d.append(" /CapHeight ");
        appendNumber(d, ascent, 0);
        d.append(" /StemV ");
        appendInt(d, f.raw.weight() >= QFont::Bold ? 120 : 80);
        d.append(" /FontFile2 ");
        appendInt(d, f.fileId);
        d.append(" 0 R >>");
        writeObject(f.descriptorId, d);

        QByteArray c("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /");
        c.append(f.name);
        c.append(" /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor ");
        appendInt(c, f.descriptorId);
        // Text codes are glyph numbers (identity map), which works because subset keeps the
        // numbering. /DW 0 gives every glyph missing from the list no width.
        c.append(" 0 R /CIDToGIDMap /Identity /DW 0 /W [");
        // Neighbouring used glyphs share one run: glyphs 36, 37 and 40 give "36 [ w w ] 40 [ w ]".
        // The inner loop leaves g on the first unused glyph, so the outer loop has no step of its
        // own.
        for (int g = 0; g < f.glyphCount;) {
            if (!f.used[std::size_t(g)]) {
                ++g;
                continue;
            }
            c.append(' ');
            appendInt(c, g);
            c.append(" [");
            while (g < f.glyphCount && f.used[std::size_t(g)]) {
                c.append(' ');
                appendNumber(c, f.width[std::size_t(g)], 3);
                ++g;
            }
            c.append(" ]");
        }
        c.append(" ] >>");
        writeObject(f.cidId, c);

        QByteArray cmap("/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n");
        std::vector<int> mapped;
        // Glyphs without a known character are left out: they still print but cannot be extracted
        // as text.
        for (int g = 0; g < f.glyphCount; ++g)
            if (f.used[std::size_t(g)] && f.unicode[std::size_t(g)])
                mapped.push_back(g);
        // A bfchar block may hold at most 100 entries, so 250 glyphs are split into blocks of 100,
        // 100 and 50.
        for (std::size_t i = 0; i < mapped.size(); i += 100) {
            const std::size_t n = std::min<std::size_t>(100, mapped.size() - i);
            appendInt(cmap, qint64(n));
            cmap.append(" beginbfchar\n");
            for (std::size_t k = i; k < i + n; ++k) {
                const int g = mapped[k];
                cmap.append('<');
                appendHex16(cmap, quint32(g));
                cmap.append("> <");
                const char32_t u = f.unicode[std::size_t(g)];
                // Characters above U+FFFF go out as two UTF-16 units: U+1F600 becomes D83D DE00.
                if (u > 0xFFFF) {
                    appendHex16(cmap, QChar::highSurrogate(u));
                    appendHex16(cmap, QChar::lowSurrogate(u));
                } else {
                    appendHex16(cmap, u);
                }
                cmap.append(">\n");
            }
            cmap.append("endbfchar\n");
        }
        cmap.append("endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n");
        writeStream(f.toUnicodeId, "/Filter /FlateDecode", deflate(cmap, 6));

        QByteArray t("<< /Type /Font /Subtype /Type0 /BaseFont /");
        t.append(f.name);
        t.append(" /Encoding /Identity-H /DescendantFonts [");
        appendInt(t, f.cidId);
        t.append(" 0 R] /ToUnicode ");
        appendInt(t, f.toUnicodeId);
        t.append(" 0 R >>");
        writeObject(f.type0Id, t);
    }

    // Draws with the current fill colour, so setFill comes first. Subpaths need no closing
    // operator, since filling closes them by itself.
    void fillPath(const QPainterPath &path)
    {
        endText();
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            switch (e.type) {
            case QPainterPath::MoveToElement:
                appendPoint(e);
                content.append(" m\n");
                break;
            case QPainterPath::LineToElement:
                appendPoint(e);
                content.append(" l\n");
                break;
            case QPainterPath::CurveToElement:
                // A Qt curve takes three elements: this one and two data elements with the second
                // control point and the end. All three are used here and the index moves past the
                // data.
                if (i + 2 < path.elementCount()) {
                    appendPoint(e);
                    content.push_back(' ');
                    appendPoint(path.elementAt(i + 1));
                    content.push_back(' ');
                    appendPoint(path.elementAt(i + 2));
                    content.append(" c\n");
                    i += 2;
                }
                break;
            case QPainterPath::CurveToDataElement: break;
            }
        }
        content.append(path.fillRule() == Qt::WindingFill ? "f\n" : "f*\n");
    }

    // Returns the object number of the image, writing it on first use only. The cache key
    // identifies the pixel contents, so copies of one QImage share a single object across all
    // pages.
    int imageObject(const QImage &image)
    {
        const auto it = imageByKey.constFind(image.cacheKey());
        if (it != imageByKey.constEnd())
            return *it;
        const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
        QByteArray pixels;
        pixels.reserve(qsizetype(rgb.width()) * rgb.height() * 3);
        // Copied line by line because QImage pads its lines to 4 bytes: 5 pixels take 15 bytes of
        // a 16-byte line, and the padding must not reach the PDF.
        for (int y = 0; y < rgb.height(); ++y)
            pixels.append(reinterpret_cast<const char *>(rgb.constScanLine(y)), qsizetype(rgb.width()) * 3);
        int mask = 0;
        // PDF keeps transparency apart from the colours, as a grey image of its own. It is written
        // first, and mask stays 0, which is never an image's number, when there is none.
        if (image.hasAlphaChannel()) {
            const QImage a = image.convertToFormat(QImage::Format_ARGB32);
            QByteArray alpha;
            alpha.reserve(qsizetype(a.width()) * a.height());
            for (int y = 0; y < a.height(); ++y) {
                const QRgb *line = reinterpret_cast<const QRgb *>(a.constScanLine(y));
                for (int x = 0; x < a.width(); ++x)
                    alpha.append(char(qAlpha(line[x])));
            }
            mask = reserve();
            QByteArray dict("/Type /XObject /Subtype /Image /Width ");
            appendInt(dict, a.width());
            dict.append(" /Height ");
            appendInt(dict, a.height());
            dict.append(" /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /FlateDecode");
            writeStream(mask, dict, deflate(alpha, 6));
        }
        const int id = reserve();
        QByteArray dict("/Type /XObject /Subtype /Image /Width ");
        appendInt(dict, rgb.width());
        dict.append(" /Height ");
        appendInt(dict, rgb.height());
        dict.append(" /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode");
        if (mask) {
            dict.append(" /SMask ");
            appendInt(dict, mask);
            dict.append(" 0 R");
        }
        writeStream(id, dict, deflate(pixels, 6));
        images.push_back(id);
        imageByKey.insert(image.cacheKey(), id);
        return id;
    }
};

PdfWriter::PdfWriter(QIODevice &device, QSizeF pageSizePt, double dpi)
    : d(std::make_unique<Impl>(device, pageSizePt, dpi))
{
    // The 15 bytes are the version line and a comment with four bytes above 127, which tells
    // transfer programs that the file is binary.
    d->write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n", 15);
}

PdfWriter::~PdfWriter()
{
    // Completes the document if the caller did not, including a page still open.
    if (!d->finished)
        finish();
}

void PdfWriter::setTitle(const QString &title) { d->title = title; }
void PdfWriter::setCreator(const QString &creator) { d->creator = creator; }
// Applies to page contents, and takes effect when a page ends; fonts and images use a fixed level
// of 6.
void PdfWriter::setCompressionLevel(int level) { d->level = std::clamp(level, 0, 9); }
int PdfWriter::pageCount() const { return int(d->pages.size()); }
bool PdfWriter::failed() const { return d->failed; }

// Tries the load on a temporary font, so asking does not add the font to the document.
bool PdfWriter::canEmbed(const QRawFont &font)
{
    PdfFont f;
    return font.isValid() && f.load(font);
}

// The index is what drawGlyphs expects. Asking for it adds the font, which finish then writes even
// if no text uses it.
int PdfWriter::fontIndex(const QRawFont &font)
{
    return font.isValid() ? d->addFont(font) : -1;
}

void PdfWriter::beginPage()
{
    // A page left open is written out first, so its contents are not lost.
    if (d->inPage)
        endPage();
    d->inPage = true;
    d->content.resize(0);   // keeps its room for the next page
    d->inText = false;
    // Each page starts with the default graphics state, so nothing remembered from the page before
    // may be skipped.
    d->fillSet = d->strokeSet = false;
    d->lineWidth = -1;
    // device units, y downwards; square caps and bevel joins as the engine's pens
    d->content.append("q ");
    // Maps device units to points with the origin at the top left. At 600 dpi on a page 842 points
    // high this gives "0.12 0 0 -0.12 0 842 cm": y = 0 lands at the top edge and y = 600 one inch
    // below it.
    appendNumber(d->content, d->scale, 6);
    d->content.append(" 0 0 ");
    appendNumber(d->content, -d->scale, 6);
    d->content.append(" 0 ");
    appendNumber(d->content, d->pagePt.height(), 3);
    d->content.append(" cm 2 J 2 j\n");
}

void PdfWriter::endPage()
{
    // Calling it without an open page does nothing, which lets finish call it unconditionally.
    if (!d->inPage)
        return;
    d->inPage = false;
    // The text object has to close before the Q that matches the q of beginPage.
    d->endText();
    d->content.append("Q\n");
    const int contents = d->reserve();
    d->writeStream(contents, "/Filter /FlateDecode", deflate(d->content.data(), qsizetype(d->content.size()), d->level));
    const int page = d->reserve();
    QByteArray p("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ");
    appendNumber(p, d->pagePt.width(), 3);
    p.append(' ');
    appendNumber(p, d->pagePt.height(), 3);
    p.append("] /Resources 3 0 R /Contents ");
    appendInt(p, contents);
    p.append(" 0 R >>");
    d->writeObject(page, p);
    d->pages.push_back(page);
}

// Closes the document; a second call does nothing. Fonts and resources come after the last page,
// and the cross-reference table comes last because it needs the offsets of all the other objects.
void PdfWriter::finish()
{
    if (d->finished)
        return;
    endPage();
    d->finished = true;
    for (const auto &f : d->fonts)
        d->writeFont(*f);

    // All pages share this one resource dictionary, so a font or image first used on a late page
    // needs no change to pages already written.
    QByteArray r("<< /ProcSet [/PDF /Text /ImageB /ImageC] /Font <<");
    for (const auto &f : d->fonts) {
        r.append(" /F");
        appendInt(r, f->resource);
        r.append(' ');
        appendInt(r, f->type0Id);
        r.append(" 0 R");
    }
    r.append(" >> /XObject <<");
    for (std::size_t i = 0; i < d->images.size(); ++i) {
        r.append(" /Im");
        // Images are named by position plus one, the same rule as in drawImage; the first is /Im1.
        appendInt(r, qint64(i) + 1);
        r.append(' ');
        appendInt(r, d->images[i]);
        r.append(" 0 R");
    }
    r.append(" >> >>");
    d->writeObject(Impl::kResources, r);

    QByteArray pages("<< /Type /Pages /Kids [");
    for (std::size_t i = 0; i < d->pages.size(); ++i) {
        // A line break every 16 entries keeps the lines of a long document short.
        pages.append(i % 16 == 0 ? '\n' : ' ');
        appendInt(pages, d->pages[i]);
        pages.append(" 0 R");
    }
    pages.append("] /Count ");
    appendInt(pages, qint64(d->pages.size()));
    pages.append(" >>");
    d->writeObject(Impl::kPages, pages);
    d->writeObject(Impl::kCatalog, "<< /Type /Catalog /Pages 2 0 R >>");

    QByteArray info("<< /Producer ");
    info.append(textString(d->creator.isEmpty() ? QStringLiteral("Zorvanta") : d->creator));
    if (!d->title.isEmpty()) {
        info.append(" /Title ");
        info.append(textString(d->title));
    }
    if (!d->creator.isEmpty()) {
        info.append(" /Creator ");
        info.append(textString(d->creator));
    }
    info.append(" /CreationDate (D:");
    info.append(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1());
    info.append("Z) >>");
    d->writeObject(Impl::kInfo, info);

    // Taken before the table itself is written, as startxref must give the table's first byte.
    const qint64 xref = d->written;
    QByteArray x("xref\n0 ");
    // The count includes the free entry 0, whose line follows.
    appendInt(x, qint64(d->offsets.size()));
    x.append("\n0000000000 65535 f \n");
    for (std::size_t i = 1; i < d->offsets.size(); ++i) {
        char line[24];
        // Each entry must be exactly 20 bytes, with the blank before the line break included: 10 +
        // 1 + 5 + 1 + 1 + 1 + 1. Readers find an entry by multiplying its number by 20.
        std::snprintf(line, sizeof line, "%010lld 00000 n \n", static_cast<long long>(d->offsets[i]));
        x.append(line, 20);
    }
    x.append("trailer\n<< /Size ");
    appendInt(x, qint64(d->offsets.size()));
    x.append(" /Root 1 0 R /Info 4 0 R >>\nstartxref\n");
    appendInt(x, xref);
    x.append("\n%%EOF\n");
    d->write(x);
}

void PdfWriter::fillRect(const QRectF &rect, const QColor &color)
{
    // Invalid and fully transparent colours draw nothing, and an open text object stays open for
    // the next text.
    if (!color.isValid() || color.alpha() == 0)
        return;
    d->endText();
    d->setFill(color);
    d->appendRect(rect);
    d->content.append(" f\n");
}

void PdfWriter::strokeLine(QPointF from, QPointF to, qreal width, const QColor &color)
{
    d->endText();
    d->setStroke(color, width);
    d->appendPoint(from);
    d->content.append(" m ");
    d->appendPoint(to);
    d->content.append(" l S\n");
}

void PdfWriter::strokeRect(const QRectF &rect, qreal width, const QColor &color)
{
    d->endText();
    d->setStroke(color, width);
    d->appendRect(rect);
    d->content.append(" S\n");
}

// Shows glyphs from one origin at the font's own advances, without placing each one. Character i
// is taken as the source of glyph i; glyphs beyond the end of chars are marked used without a
// character. A font of -1 or a count of 0 draws nothing.
void PdfWriter::drawGlyphs(int font, qreal pixelSize, QPointF origin, const quint32 *glyphs, qsizetype count,
                           const QColor &color, QStringView chars)
{
    if (font < 0 || std::size_t(font) >= d->fonts.size() || count <= 0)
        return;
    PdfFont &f = *d->fonts[std::size_t(font)];
    d->setFill(color);
    d->beginText(f, pixelSize, origin);
    std::string &c = d->content;
    c.push_back('<');
    for (qsizetype i = 0; i < count; ++i) {
        const quint32 g = glyphs[i];
        // Only a glyph's first use is recorded, so repeated glyphs cost no more than this test.
        if (g < quint32(f.glyphCount) && !f.used[g])
            f.use(g, i < chars.size() ? char32_t(chars[i].unicode()) : 0);
        appendHex16(c, g);
    }
    c.append("> Tj\n");
}

// Shows a laid-out run with each glyph where the layout put it. The pen follows where a PDF reader
// would stand after each glyph, and a correction is written only where the layout differs from
// that.
void PdfWriter::drawGlyphRun(const QGlyphRun &run, QPointF origin, const QColor &color, QStringView text)
{
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    if (glyphs.isEmpty() || positions.size() != glyphs.size())
        return;
    const QRawFont raw = run.rawFont();
    const int font = d->addFont(raw);
    d->setFill(color);
    if (font < 0) {
        // not embeddable: the outlines, filled
        for (qsizetype i = 0; i < glyphs.size(); ++i)
            d->fillPath(raw.pathForGlyph(glyphs[i]).translated(origin + positions[i]));
        return;
    }
    PdfFont &f = *d->fonts[std::size_t(font)];
    // characters of the text this font shows, for text extraction
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t u = text[i].unicode();
        if (QChar::isHighSurrogate(char16_t(u)) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            // Joins a surrogate pair into one character and skips its second half.
            u = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        // Each character is looked up alone, since glyphs of a shaped run need not match the text
        // one to one. Characters giving several glyphs, or glyph 0, name nothing.
        const QList<quint32> g = raw.glyphIndexesForString(QString::fromUcs4(&u, 1));
        if (g.size() == 1 && g.front() < quint32(f.glyphCount) && g.front() != 0)
            f.use(g.front(), u);
    }
    const qreal size = raw.pixelSize();
    std::string &c = d->content;
    bool open = false;
    QPointF pen;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        const quint32 g = glyphs[i];
        // Shaped glyphs such as ligatures may not have been met above; without this mark their
        // outline and width would be missing from the file.
        if (g < quint32(f.glyphCount))
            f.used[g] = 1;
        const QPointF at = origin + positions[i];
        // TJ can move the pen only along the line, so a change of height ends the string and
        // starts another with its own origin.
        if (open && std::abs(at.y() - pen.y()) > 0.01) {
            c.append(">] TJ\n");
            open = false;
        }
        if (!open) {
            d->beginText(f, size, at);
            c.append("[<");
            pen = at;
            open = true;
        } else {
            const qreal diff = at.x() - pen.x();
            // The pen keeps the summed widths, so differences too small to correct add up until
            // they pass 0.05 and are then removed together; the error never grows along a long
            // line.
            if (std::abs(diff) > 0.05) {
                c.push_back('>');
                // TJ numbers are thousandths of the font size and are subtracted: at size 20, a
                // glyph that belongs 1 unit further right gets -50.
                appendNumber(c, -diff * 1000.0 / size, 2);
                c.push_back('<');
                pen.rx() = at.x();
            }
        }
        appendHex16(c, g);
        pen.rx() += (g < quint32(f.glyphCount) ? f.width[g] : 0.0) * size / 1000.0;
    }
    if (open)
        c.append(">] TJ\n");
}

// Each clip must be popped on the same page, because the q here needs its Q before the one endPage
// writes. The remembered colours stay valid, since saving the state does not change them.
void PdfWriter::pushClip(const QRectF &rect)
{
    d->endText();
    d->content.append("q ");
    d->appendRect(rect);
    d->content.append(" W n\n");
}

void PdfWriter::popClip()
{
    d->endText();
    d->content.append("Q\n");
    // the graphics state is back to what it was before the clip
    d->fillSet = d->strokeSet = false;
    // -1 is no real width, so the next stroke sends its width again.
    d->lineWidth = -1;
}

void PdfWriter::drawImage(const QRectF &rect, const QImage &image)
{
    if (image.isNull() || rect.isEmpty())
        return;
    const int id = d->imageObject(image);
    // Found in all cases, as imageObject lists every number it returns; the position gives the
    // resource name.
    const auto it = std::find(d->images.begin(), d->images.end(), id);
    d->endText();
    std::string &c = d->content;
    // PDF draws an image into a unit square with y upwards, so the matrix flips it into the
    // rectangle. For x 10, y 20, width 100 and height 50 it is "100 0 0 -50 10 70": the bottom
    // edge lies at y = 70 and the top at 20. The q and Q keep this matrix from later drawing.
    c.append("q ");
    appendNumber(c, rect.width());
    c.append(" 0 0 ");
    appendNumber(c, -rect.height());
    c.push_back(' ');
    appendNumber(c, rect.x());
    c.push_back(' ');
    appendNumber(c, rect.y() + rect.height());
    c.append(" cm /Im");
    appendInt(c, qint64(it - d->images.begin()) + 1);
    c.append(" Do Q\n");
}

} // namespace zorv
