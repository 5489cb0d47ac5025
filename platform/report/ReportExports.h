#pragma once
// The data exports of reports: rows of typed cells (the report's columns)
// written as CSV, XLSX, fixed-column text or an HTML table. The writers know
// nothing of the engine (which evaluates the columns and feeds them rows), so
// each can be tested alone on any device.
//
// Every writer checks each write: a device that fails (a full disk) gives an
// EReport naming the file, and the file variants write through a temporary
// file (QSaveFile), so a failed export never leaves a half file under the
// asked name.

#include "platform/report/ReportTypes.h"

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

namespace zorv {

struct ExportColumn {
    QString title;
    int width = 0;                              // characters; 0 = from the title
    Qt::Alignment alignment = Qt::AlignLeft;    // horizontal part used
    ReportFormat format;
};

// Receives a table: begin once, row per data row, finish once.
class TableWriter {
public:
    virtual ~TableWriter() = default;
    virtual void begin(const std::vector<ExportColumn> &columns) = 0;
    virtual void row(const std::vector<QVariant> &cells) = 0;
    virtual void finish() = 0;
};

// --- CSV ---------------------------------------------------------------------------

struct CsvOptions {
    QChar separator = u';';
    bool header = true;                     // the column titles as the first line
    QString lineEnd = QStringLiteral("\r\n");
    bool byteOrderMark = false;             // UTF-8 BOM (some spreadsheets need it to read accents)
    // Amounts as "1234,56" by default, which a Brazilian spreadsheet reads as
    // a number; true gives "1.234,56".
    bool thousands = false;
    // 0: one file. Otherwise the export is split into parts of at most this
    // many lines, the title line counted and repeated at the top of each part,
    // named "<name without .csv>_<n>.csv"; a single part keeps the asked name.
    qint64 maxLinesPerFile = 0;
};

// The text of one CSV cell (no quoting): amounts "1234,56" (places from the
// column's Number format, else 2; always "-" for negatives), dates
// dd/MM/yyyy, texts as they are.
QString csvCellText(const QVariant &value, const ExportColumn &column, const CsvOptions &options);

// CSV on an open device, one part (maxLinesPerFile is ignored).
class CsvWriter : public TableWriter {
public:
    CsvWriter(QIODevice &device, CsvOptions options = {});
    ~CsvWriter() override;
    void begin(const std::vector<ExportColumn> &columns) override;
    void row(const std::vector<QVariant> &cells) override;
    void finish() override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// CSV files, split as CsvOptions::maxLinesPerFile says. files() lists what
// was written, in order. A failure removes every part written.
class CsvFileWriter : public TableWriter {
public:
    CsvFileWriter(const QString &fileName, CsvOptions options = {});
    ~CsvFileWriter() override;
    void begin(const std::vector<ExportColumn> &columns) override;
    void row(const std::vector<QVariant> &cells) override;
    void finish() override;
    QStringList files() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// "<fileName without its last four characters>_<part>.csv" (the whole name
// when it does not end in ".csv").
QString csvPartFileName(const QString &fileName, int part);

struct CsvSplitResult {
    qint64 linesRead = 0;     // lines (records) of the original file
    QStringList files;        // parts written, in order (just fileName when not split)
};

// Rewrites an exported CSV file in parts of at most maxLines lines, as the
// screens post-process an export "without page breaks": lines that are
// empty or only separators (after trimming) are dropped when asked; every
// part begins with the original first line; when a part fills up, the next
// one starts with that title line even if no line follows; the original is
// replaced (one part) or removed (several parts named by csvPartFileName).
// A line is a record, as a spreadsheet counts rows: a quoted field holding
// line breaks stays whole, in one part, and counts once.
// Streams line by line: the file is never held in memory.
CsvSplitResult splitCsvFile(const QString &fileName, qint64 maxLines = kSpreadsheetMaxLines,
                            bool dropSeparatorOnlyLines = true, QChar separator = u';');

// --- XLSX ------------------------------------------------------------------------

struct XlsxOptions {
    QString sheetName = QStringLiteral("Relatório");
    bool header = true;                        // titles in bold on the first row
    // Rows per sheet, title row included; the rest continues on a new sheet
    // "<sheetName> (2)" with the titles repeated.
    qint64 maxRowsPerSheet = kSpreadsheetMaxLines;
};

// A workbook written with libxlsxwriter in constant-memory mode (rows go to
// disk as they come). Amounts and numbers are numbers ("#,##0.00", or the
// column's places), integers "0", dates real dates ("dd/mm/yyyy"), booleans
// booleans; column widths are the columns' or fit the longest text (at most 60).
//
// libxlsxwriter writes files only: the file variant builds the workbook
// under a temporary name in the same folder and gives it the asked name when
// complete (an earlier file of that name stays as it was on failure); the
// device variant builds it in the temporary folder and copies it to the
// device in finish(), checking every write.
class XlsxWriter : public TableWriter {
public:
    XlsxWriter(const QString &fileName, XlsxOptions options = {});
    // An open device, written only in finish().
    XlsxWriter(QIODevice &device, XlsxOptions options = {});
    ~XlsxWriter() override;
    void begin(const std::vector<ExportColumn> &columns) override;
    void row(const std::vector<QVariant> &cells) override;
    void finish() override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// --- fixed-column text -------------------------------------------------------------

struct TextOptions {
    enum class Encoding { Utf8, Utf8Bom, Latin1 };
    Encoding encoding = Encoding::Utf8;        // Latin1 writes "?" for what it cannot hold
    QString lineEnd = QStringLiteral("\r\n");
    bool header = true;                        // titles and a line of dashes
    QString columnSeparator = QStringLiteral(" ");
};

// Each cell padded (or cut) to its column's width: right-aligned columns to
// the right, centred ones in the middle; values formatted as on paper.
class TextTableWriter : public TableWriter {
public:
    TextTableWriter(QIODevice &device, TextOptions options = {}, NegativeStyle negative = NegativeStyle::Minus);
    ~TextTableWriter() override;
    void begin(const std::vector<ExportColumn> &columns) override;
    void row(const std::vector<QVariant> &cells) override;
    void finish() override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// --- HTML ---------------------------------------------------------------------------

// One UTF-8 page: the title as heading and a table; values formatted as on paper.
class HtmlTableWriter : public TableWriter {
public:
    HtmlTableWriter(QIODevice &device, QString title, NegativeStyle negative = NegativeStyle::Minus);
    ~HtmlTableWriter() override;
    void begin(const std::vector<ExportColumn> &columns) override;
    void row(const std::vector<QVariant> &cells) override;
    void finish() override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Writes all of `data` or throws EReport naming `what` (a file name).
void writeAllOrThrow(QIODevice &device, const QByteArray &data, const QString &what);

} // namespace zorv

namespace zorv {

// --- RTF ----------------------------------------------------------------------------

// The text of an RTF document: "\", "{" and "}" escaped, Latin characters as
// \'xx (Windows-1252, which agrees with Latin-1 from 0xA0 up), anything else
// as \uN? (N the signed UTF-16 unit); line breaks become \line, other
// control characters a blank.
QByteArray rtfEscape(const QString &text);

// A Word-readable RTF document: the title centred in bold, the lines of
// `subtitulos` centred below it, then one table with the column titles in
// bold and one row per data row; right-aligned columns (the amounts) stay
// right-aligned. Values are formatted as on paper.
class RtfTableWriter : public TableWriter {
public:
    RtfTableWriter(QIODevice &device, QString title, NegativeStyle negative = NegativeStyle::Minus,
                   QStringList subtitulos = {});
    ~RtfTableWriter() override;
    void begin(const std::vector<ExportColumn> &columns) override;
    void row(const std::vector<QVariant> &cells) override;
    void finish() override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace zorv
