/*
 * Turns report rows into CSV, XLSX, plain-text, HTML and RTF tables, and cuts an existing CSV file
 * into numbered parts. A writer is driven in a fixed order: begin with the columns, row once per
 * data row, then finish. The columns kept by begin rule every later row, so a row with too few
 * cells is filled up with empty ones and surplus cells are ignored. CSV, text, HTML and RTF bytes
 * gather in ChunkedOutput and reach the device through writeAllOrThrow, so the tail of an output
 * is written at finish. XLSX is built by libxlsxwriter in a temporary file, then renamed or copied
 * to its destination. Failures throw EReport, and the destructors of the CSV file and XLSX writers
 * remove what an unfinished export left.
 */
#include "platform/report/ReportExports.h"

#include "platform/report/ReportFormat.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/Guarda.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringEncoder>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <map>

namespace zorv {

namespace {

// Bytes gathered before a write to the device; also the block size in which a finished workbook is
// copied to a device.
constexpr qsizetype kFlushSize = 64 * 1024;

// Words the destination for error messages. QSaveFile and QTemporaryFile are QFileDevices too, so
// they are named like a plain QFile; a buffer or a socket has no file name and gets the general
// wording.
QString describeDevice(const QIODevice &device)
{
    if (const auto *f = qobject_cast<const QFileDevice *>(&device))
        return QStringLiteral("o arquivo \"%1\"").arg(f->fileName());
    return QStringLiteral("a exportação");
}

// Collects output and writes it in large blocks, checking every write.
class ChunkedOutput {
public:
    // Keeps a reference, so the device must outlive this object. There is no flush on destruction:
    // whoever owns it has to call flush() at the end, or the last bytes, fewer than kFlushSize,
    // are dropped.
    ChunkedOutput(QIODevice &device, QString what) : m_device(device), m_what(std::move(what)) {}
    void append(const QByteArray &bytes)
    {
        m_buffer += bytes;
        if (m_buffer.size() >= kFlushSize)
            flush();
    }
    void flush()
    {
        if (m_buffer.isEmpty())
            return;
        // The buffer is cleared only after the whole block has gone out; a failed write leaves by
        // exception before that.
        writeAllOrThrow(m_device, m_buffer, m_what);
        m_buffer.clear();
    }

private:
    QIODevice &m_device;
    QString m_what;
    QByteArray m_buffer;
};

// Quotes a field only when it holds the separator, a quote or a line break, and doubles the quotes
// inside. With ';' as separator, a;"b" becomes "a;""b""". splitCsvFile relies on this doubling to
// tell where a record ends.
QString csvQuote(const QString &text, QChar separator)
{
    if (!text.contains(separator) && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString s = text;
    s.replace(u'"', QLatin1StringView("\"\""));
    return u'"' + s + u'"';
}

QString csvLine(const std::vector<QString> &cells, QChar separator)
{
    QString line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // The separator goes between cells, so a line has one fewer than it has cells, and empty
        // cells still keep their place.
        if (i)
            line += separator;
        line += csvQuote(cells[i], separator);
    }
    return line;
}

QString titlesLine(const std::vector<ExportColumn> &columns, QChar separator)
{
    std::vector<QString> cells;
    for (const ExportColumn &c : columns)
        cells.push_back(c.title);
    return csvLine(cells, separator);
}

QString rowLine(const std::vector<ExportColumn> &columns, const std::vector<QVariant> &values, const CsvOptions &opt)
{
    std::vector<QString> cells;
    cells.reserve(columns.size());
    // Goes by the columns, not by the values: a short row gives empty trailing fields, so each
    // line has as many fields as the title line.
    for (std::size_t i = 0; i < columns.size(); ++i)
        cells.push_back(csvCellText(i < values.size() ? values[i] : QVariant(), columns[i], opt));
    return csvLine(cells, opt.separator);
}

void removeFileOrThrow(const QString &fileName)
{
    // A file that is not there is no error; only one that exists and cannot be removed is.
    if (QFile::exists(fileName) && !QFile::remove(fileName))
        throw EReport(QStringLiteral("Não foi possível substituir o arquivo \"%1\".").arg(fileName));
}

// Replaces `to` in one step (rename(2)): whatever happens, a reader finds
// either the earlier file or the complete new one.
void renameOrThrow(const QString &from, const QString &to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw EReport(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(to));
}

} // namespace

// QIODevice::write may take less than it is given, so the loop goes on from where the last write
// stopped. An answer of 0 counts as a failure as well as -1; otherwise a device that accepts
// nothing would keep the loop running forever.
void writeAllOrThrow(QIODevice &device, const QByteArray &data, const QString &what)
{
    qint64 done = 0;
    while (done < data.size()) {
        const qint64 n = device.write(data.constData() + done, data.size() - done);
        // Some devices fail without setting a message, so a general reason stands in for an empty
        // errorString.
        if (n <= 0)
            throw EReport(QStringLiteral("Não foi possível gravar %1: %2.")
                              .arg(what, device.errorString().isEmpty() ? QStringLiteral("falha na gravação")
                                                                        : device.errorString()));
        done += n;
    }
}

// Gives a cell as a spreadsheet or another program would read it back, not as the page shows it:
// negatives carry a minus sign whatever style the column asks for, and a null is an empty field.
// Quoting is left to csvQuote.
QString csvCellText(const QVariant &value, const ExportColumn &column, const CsvOptions &options)
{
    if (!value.isValid() || value.isNull())
        return QString();
    const bool numberFormat = column.format.kind == ReportFormat::Number;
    // Tested before the switch because Currency is a type of its own that no case there names. The
    // column's decimals are held to 0 to 4; a column without a number format gets 2.
    if (isCurrency(value))
        return formatAmountBr(value.value<Currency>(), numberFormat ? std::clamp(column.format.decimals, 0, 4) : 2,
                              options.thousands, NegativeStyle::Minus);
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        if (numberFormat)
            return formatNumberBr(value.toDouble(), column.format.decimals, options.thousands, NegativeStyle::Minus);
        {
            // A floating value in a column that is not a number column is formatted with the
            // default ReportFormat, so a date or text format of the column is not applied to it.
            ReportFormat f;
            f.negative = NegativeStyle::Minus;
            return formatReportValue(value, f);
        }
    // Integers skip the column's format altogether: 1234567 is written as 1234567, with no
    // thousands separator or decimals even in a number column.
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return value.toString();
    case QMetaType::QString: return value.toString();
    default: {
        ReportFormat f = column.format;
        // Dates, booleans and other types follow the column's format, except that a zero is
        // written out rather than left blank, so it can be told from a null.
        f.blankWhenZero = false;
        f.negative = NegativeStyle::Minus;
        return formatReportValue(value, f);
    }
    }
}

// Puts the part number before the extension: "vendas.csv" and part 2 give "vendas_2.csv". The
// extension is matched in any case but written back in lower case, and a name without it gains
// ".csv".
QString csvPartFileName(const QString &fileName, int part)
{
    const QString base = fileName.endsWith(QLatin1StringView(".csv"), Qt::CaseInsensitive) ? fileName.chopped(4) : fileName;
    return base + u'_' + QString::number(part) + QStringLiteral(".csv");
}

// --- CsvWriter ---------------------------------------------------------------------

struct CsvWriter::Impl {
    Impl(QIODevice &device, CsvOptions o) : out(device, describeDevice(device)), opt(std::move(o)) {}
    ChunkedOutput out;
    CsvOptions opt;
    std::vector<ExportColumn> columns;
};

CsvWriter::CsvWriter(QIODevice &device, CsvOptions options) : d(std::make_unique<Impl>(device, std::move(options))) {}
CsvWriter::~CsvWriter() = default;

void CsvWriter::begin(const std::vector<ExportColumn> &columns)
{
    d->columns = columns;
    // The three bytes are the UTF-8 byte order mark; they must come before anything else in the
    // output.
    if (d->opt.byteOrderMark)
        d->out.append(QByteArrayLiteral("\xEF\xBB\xBF"));
    if (d->opt.header)
        d->out.append((titlesLine(columns, d->opt.separator) + d->opt.lineEnd).toUtf8());
}

void CsvWriter::row(const std::vector<QVariant> &cells)
{
    d->out.append((rowLine(d->columns, cells, d->opt) + d->opt.lineEnd).toUtf8());
}

// Must be called after the last row: up to 64 KB of lines may still be waiting in the buffer.
void CsvWriter::finish()
{
    d->out.flush();
}

// --- CsvFileWriter -----------------------------------------------------------------

struct CsvFileWriter::Impl {
    QString fileName;
    CsvOptions opt;
    std::vector<ExportColumn> columns;
    // The part being written. QSaveFile gives it the real name only on commit; destroyed before
    // that, it discards what was written.
    std::unique_ptr<QSaveFile> file;
    // Writes into *file, so the two are created together for each part and let go together.
    std::unique_ptr<ChunkedOutput> out;
    // Lines in the open part, title line included, since maxLinesPerFile limits the whole file and
    // not just the data.
    qint64 linesInPart = 0;
    int part = 0;
    QStringList files;   // parts committed
    bool finished = false;

    // Opens the next part with its own byte order mark and title line, so each part can be read by
    // itself. Part 1 takes the plain name asked for; row() renames it once a second part proves
    // necessary.
    void openPart()
    {
        ++part;
        const QString name = part == 1 ? fileName : csvPartFileName(fileName, part);
        file = std::make_unique<QSaveFile>(name);
        if (!file->open(QIODevice::WriteOnly))
            throw EReport(QStringLiteral("Não foi possível criar o arquivo \"%1\": %2.").arg(name, file->errorString()));
        out = std::make_unique<ChunkedOutput>(*file, QStringLiteral("o arquivo \"%1\"").arg(name));
        linesInPart = 0;
        if (opt.byteOrderMark)
            out->append(QByteArrayLiteral("\xEF\xBB\xBF"));
        if (opt.header) {
            out->append((titlesLine(columns, opt.separator) + opt.lineEnd).toUtf8());
            ++linesInPart;
        }
    }

    void commitPart()
    {
        // The buffer has to reach the QSaveFile before commit, or the file would take its final
        // name without its last lines.
        out->flush();
        const QString name = file->fileName();
        if (!file->commit())
            throw EReport(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.").arg(name, file->errorString()));
        // Recorded only once committed, so the destructor removes parts that really exist under
        // these names.
        files.append(name);
        file.reset();
        out.reset();
    }
};

CsvFileWriter::CsvFileWriter(const QString &fileName, CsvOptions options) : d(std::make_unique<Impl>())
{
    d->fileName = fileName;
    d->opt = std::move(options);
    // 0 means no limit. With a title line the least limit is 2, because a part of one line would
    // be full before its first data row.
    if (d->opt.maxLinesPerFile < 0 || (d->opt.maxLinesPerFile > 0 && d->opt.maxLinesPerFile < (d->opt.header ? 2 : 1)))
        throw EReport(QStringLiteral("Limite de linhas por arquivo CSV inválido: %1.").arg(d->opt.maxLinesPerFile));
}

CsvFileWriter::~CsvFileWriter()
{
    if (d->finished)
        return;
    // A failed export leaves nothing behind: the open part is discarded by
    // QSaveFile and the parts already written are removed.
    d->out.reset();
    d->file.reset();
    for (const QString &f : std::as_const(d->files))
        QFile::remove(f);
}

void CsvFileWriter::begin(const std::vector<ExportColumn> &columns)
{
    d->columns = columns;
    d->openPart();
}

// Checks the limit before writing, so a new part is opened only when there is a row to put in it.
// With a limit of 3 and a title line, a part holds two data rows: the third row finds linesInPart
// at 3, commits the part and starts the next.
void CsvFileWriter::row(const std::vector<QVariant> &cells)
{
    if (d->opt.maxLinesPerFile > 0 && d->linesInPart >= d->opt.maxLinesPerFile) {
        d->commitPart();
        if (d->part == 1) {
            // a second part exists: the first takes its numbered name
            const QString first = csvPartFileName(d->fileName, 1);
            renameOrThrow(d->fileName, first);
            // Keeps the list in step with the disk: both files() and the destructor's clean-up
            // need the name the part has now.
            d->files.back() = first;
        }
        d->openPart();
    }
    d->out->append((rowLine(d->columns, cells, d->opt) + d->opt.lineEnd).toUtf8());
    ++d->linesInPart;
}

void CsvFileWriter::finish()
{
    d->commitPart();
    // Set only after the last commit has succeeded; until then the destructor treats the export as
    // failed and removes the parts.
    d->finished = true;
}

QStringList CsvFileWriter::files() const
{
    return d->files;
}

// --- splitCsvFile ------------------------------------------------------------------

CsvSplitResult splitCsvFile(const QString &fileName, qint64 maxLines, bool dropSeparatorOnlyLines, QChar separator)
{
    // Each later part spends one line on the title, so 2 is the least that leaves room for a data
    // row.
    if (maxLines < 2)
        throw EReport(QStringLiteral("Limite de linhas por arquivo CSV inválido: %1.").arg(maxLines));
    QFile in(fileName);
    if (!in.open(QIODevice::ReadOnly))
        throw EReport(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2.").arg(fileName, in.errorString()));

    CsvSplitResult result;
    // The file is handled as raw bytes without decoding, so the separator is compared as a single
    // byte, as with ';' or ','.
    const char sep = char(separator.unicode());
    // Used when the first record has no line break to learn the file's own style from.
    QByteArray lineEnd = QByteArrayLiteral("\r\n");
    QByteArray title;
    bool first = true;
    int part = 1;
    // Lines in the open part, counting the repeated title.
    qint64 held = 0;
    std::vector<QString> written;   // parts saved, removed again on failure
    std::unique_ptr<QSaveFile> out;
    std::unique_ptr<ChunkedOutput> chunks;

    auto openOut = [&](const QString &name) {
        out = std::make_unique<QSaveFile>(name);
        if (!out->open(QIODevice::WriteOnly))
            throw EReport(QStringLiteral("Não foi possível criar o arquivo \"%1\": %2.").arg(name, out->errorString()));
        chunks = std::make_unique<ChunkedOutput>(*out, QStringLiteral("o arquivo \"%1\"").arg(name));
        held = 0;
    };
    // Takes a line without its ending and adds the one found in the first record, so the parts use
    // a single style and a last line that had no line break gains one.
    auto add = [&](const QByteArray &line) {
        chunks->append(line);
        chunks->append(lineEnd);
        ++held;
    };
    auto commitOut = [&] {
        chunks->flush();
        const QString name = out->fileName();
        if (!out->commit())
            throw EReport(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.").arg(name, out->errorString()));
        written.push_back(name);
        out.reset();
        chunks.reset();
    };

    // Parts are written under their final names except the last, which goes
    // to a temporary name until we know whether it is the only one.
    const QString pending = fileName + QStringLiteral(".parte");
    {
        // On failure the open QSaveFile is let go first, which discards its unsaved content; then
        // the saved parts and the pending file are deleted. The source's own name is left out of
        // the deletion.
        auto limpa = aoFalhar([&] {
            chunks.reset();
            out.reset();
            for (const QString &f : written)
                if (f != fileName)
                    QFile::remove(f);
            QFile::remove(pending);
        });
        openOut(pending);
        while (!in.atEnd()) {
            // One record: a quoted field may hold line breaks, and a part
            // never ends inside it (the quotes of a field's text are doubled,
            // so an odd count means the record goes on).
            QByteArray line;
            bool quoted = false;
            do {
                const QByteArray piece = in.readLine();
                if (piece.isEmpty() && in.error() != QFileDevice::NoError)
                    throw EReport(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2.").arg(fileName, in.errorString()));
                // Only an odd count of quotes changes the state. A record whose first line is 1;"a
                // has one quote, so reading goes on; the next line b";2 has one more and ends it.
                // A doubled quote inside a field adds two and changes nothing.
                if (piece.count('"') % 2)
                    quoted = !quoted;
                line += piece;
            } while (quoted && !in.atEnd());
            // Strips only the ending of the whole record; line breaks inside a quoted field stay
            // as they were.
            if (line.endsWith('\n')) {
                line.chop(1);
                if (first)
                    lineEnd = line.endsWith('\r') ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
                if (line.endsWith('\r'))
                    line.chop(1);
            }
            // Counts records, not physical lines: one with a line break inside a quoted field
            // counts once. The title and the lines dropped below are counted too.
            ++result.linesRead;
            if (first) {
                title = line;
                first = false;
            }
            const QByteArray trimmed = line.trimmed();
            if (dropSeparatorOnlyLines && trimmed.count(sep) == trimmed.size())
                continue;   // empty, or separators only
            add(line);
            // The title written by add(title) counts in held: with maxLines 3, a full later part
            // has the title and two rows. The part is committed under the pending name first and
            // then renamed, which frees that name for the next one.
            if (held == maxLines) {
                commitOut();
                renameOrThrow(pending, csvPartFileName(fileName, part));
                // Updated only after the rename, so a clean-up in between still looks for the name
                // the file really has.
                written.back() = csvPartFileName(fileName, part);
                ++part;
                openOut(pending);
                add(title);
            }
        }
        in.close();
        commitOut();
        if (part == 1) {
            renameOrThrow(pending, fileName);
            written.back() = fileName;
        } else {
            removeFileOrThrow(fileName);
            renameOrThrow(pending, csvPartFileName(fileName, part));
            written.back() = csvPartFileName(fileName, part);
        }
    }
    for (const QString &f : written)
        result.files.append(f);
    return result;
}

// --- XlsxWriter ------------------------------------------------------------------

namespace {

// Makes a name a spreadsheet accepts: characters it forbids become '_', a blank name becomes
// "Planilha", and the result keeps to 31 characters. Sheets after the first get a number, and the
// base is cut to make room for it: " (2)" takes 4, leaving 27. Cutting the base and not the suffix
// keeps the names of the sheets distinct.
QString sheetNameFor(const QString &base, int number)
{
    QString name = base;
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    for (QChar &ch : name)
        if (forbidden.contains(ch))
            ch = u'_';
    if (name.trimmed().isEmpty())
        name = QStringLiteral("Planilha");
    const QString suffix = number > 1 ? QStringLiteral(" (%1)").arg(number) : QString();
    return name.left(31 - suffix.size()) + suffix;
}

QString lxwMessage(lxw_error error)
{
    return QString::fromUtf8(lxw_strerror(error));
}

} // namespace

struct XlsxWriter::Impl {
    QString fileName;
    QIODevice *device = nullptr;   // the device variant's destination
    QString what;                  // "a planilha \"name\"", for messages
    XlsxOptions opt;
    std::vector<ExportColumn> columns;
    // The file libxlsxwriter builds. Empty until begin() has reserved it, which tells the
    // destructor whether there is something to remove.
    QString tempName;
    std::string tmpDir;
    // Owned here until workbook_close; not null in the destructor means the export stopped before
    // that. The sheets and formats below belong to the workbook and go with it.
    lxw_workbook *workbook = nullptr;
    std::vector<lxw_worksheet *> sheets;
    lxw_format *bold = nullptr;
    lxw_format *integer = nullptr;
    lxw_format *date = nullptr;
    lxw_format *dateTime = nullptr;
    std::map<int, lxw_format *> numberFormats;   // by decimal places
    // Next row to write in the current sheet, 0-based, which makes it also the number of rows
    // used, title included.
    qint64 rowInSheet = 0;
    std::vector<double> widths;                  // longest text per column
    bool finished = false;

    [[noreturn]] void fail(const QString &reason) const
    {
        throw EReport(QStringLiteral("Não foi possível gravar %1: %2.").arg(what, reason));
    }
    // libxlsxwriter reports errors by return value; passing each call through here turns them into
    // EReport, so a refused cell ends the export instead of going missing.
    void check(lxw_error error) const
    {
        if (error != LXW_NO_ERROR)
            fail(lxwMessage(error));
    }
    // In constant-memory mode the rows wait in a temporary file per sheet
    // whose write errors libxlsxwriter does not check: a full disk would
    // silently cut rows out of the workbook. Checked as rows go and before
    // the workbook is closed (`flush` pushes out what stdio still holds).
    void checkRowFiles(bool flush) const
    {
        // Goes over all the sheets, not just the current one, because each has a row file of its
        // own. The error flag of a FILE stays set, so a failure between two checks is still seen
        // at the next.
        for (lxw_worksheet *ws : sheets) {
            FILE *rows = ws->optimize_tmpfile;
            if (rows && ((flush && std::fflush(rows) != 0) || std::ferror(rows)))
                fail(QStringLiteral("falha na gravação do arquivo temporário das linhas"));
        }
    }
    // Nor does it always notice a write that fails while it closes the zip:
    // a workbook whose last bytes are not the zip's closing record is
    // incomplete.
    void checkComplete() const
    {
        QFile built(tempName);
        // The closing record of a zip takes 22 bytes when it carries no comment and begins with
        // the signature PK 05 06, so that is what must stand 22 bytes before the end.
        constexpr qint64 kEndRecord = 22;
        if (!built.open(QIODevice::ReadOnly) || built.size() < kEndRecord || !built.seek(built.size() - kEndRecord) ||
            built.read(4) != QByteArrayLiteral("PK\x05\x06"))
            fail(QStringLiteral("o arquivo ficou incompleto"));
    }

    // Creates a format the first time a number of decimals is asked for and reuses it after that,
    // so the workbook gets one per distinct count and not one per cell. Decimals are held to 0 to
    // 10; 3 gives "#,##0.000".
    lxw_format *numberFormat(int decimals)
    {
        decimals = std::clamp(decimals, 0, 10);
        auto it = numberFormats.find(decimals);
        if (it != numberFormats.end())
            return it->second;
        lxw_format *f = workbook_add_format(workbook);
        // the spreadsheet's own "#,##0" and "#,##0.00", which every reader knows
        if (decimals == 0 || decimals == 2) {
            format_set_num_format_index(f, decimals == 0 ? 3 : 4);
            numberFormats.emplace(decimals, f);
            return f;
        }
        const QByteArray pattern = (QStringLiteral("#,##0") + (decimals > 0 ? u'.' + QString(decimals, u'0') : QString())).toUtf8();
        format_set_num_format(f, pattern.constData());
        numberFormats.emplace(decimals, f);
        return f;
    }

    // Starts a sheet, the first or one more when the last is full, and makes it the current one.
    // Each sheet repeats the bold titles on row 0, so its data starts on row 1; without titles it
    // starts on row 0.
    void addSheet()
    {
        const QByteArray name = sheetNameFor(opt.sheetName, int(sheets.size()) + 1).toUtf8();
        lxw_worksheet *ws = workbook_add_worksheet(workbook, name.constData());
        if (!ws)
            fail(QStringLiteral("nome de planilha inválido \"%1\"").arg(QString::fromUtf8(name)));
        sheets.push_back(ws);
        rowInSheet = 0;
        if (opt.header) {
            for (std::size_t c = 0; c < columns.size(); ++c) {
                const QByteArray t = columns[c].title.toUtf8();
                check(worksheet_write_string(ws, 0, lxw_col_t(c), t.constData(), bold));
                // Titles count towards the automatic width, so a column of short values still
                // shows its heading.
                widths[c] = std::max(widths[c], double(columns[c].title.size()));
            }
            rowInSheet = 1;
        }
    }

    // Chooses the cell type from the value and not from the column: numbers and dates are stored
    // as such, so the spreadsheet can add and sort them, and text stays text, so a code such as
    // 00123 keeps its zeros. The column's format only sets the decimals shown.
    void writeCell(lxw_worksheet *ws, lxw_row_t r, lxw_col_t c, const QVariant &v)
    {
        const ExportColumn &col = columns[c];
        const bool numberKind = col.format.kind == ReportFormat::Number;
        // Nothing is written, which leaves the cell empty rather than holding an empty text.
        if (!v.isValid() || v.isNull())
            return;
        if (isCurrency(v)) {
            check(worksheet_write_number(ws, r, c, v.value<Currency>().toDouble(),
                                         numberFormat(numberKind ? col.format.decimals : 2)));
            return;
        }
        switch (v.metaType().id()) {
        case QMetaType::Double:
        case QMetaType::Float:
            check(worksheet_write_number(ws, r, c, v.toDouble(), numberKind ? numberFormat(col.format.decimals) : nullptr));
            return;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            // A number column shows its thousands separators and decimals; other columns use the
            // plain "0" format, which suits codes and document numbers.
            check(worksheet_write_number(ws, r, c, double(v.toLongLong()),
                                         numberKind ? numberFormat(col.format.decimals) : integer));
            return;
        case QMetaType::Bool: check(worksheet_write_boolean(ws, r, c, v.toBool(), nullptr)); return;
        case QMetaType::QDate: {
            const QDate d = v.toDate();
            lxw_datetime dt = {d.year(), d.month(), d.day(), 0, 0, 0};
            check(worksheet_write_datetime(ws, r, c, &dt, date));
            return;
        }
        case QMetaType::QDateTime: {
            const QDateTime x = v.toDateTime();
            // Milliseconds go in as a fraction of the seconds: 30 s and 250 ms give 30.25.
            lxw_datetime dt = {x.date().year(), x.date().month(), x.date().day(), x.time().hour(), x.time().minute(),
                               x.time().second() + x.time().msec() / 1000.0};
            check(worksheet_write_datetime(ws, r, c, &dt, dateTime));
            return;
        }
        default: {
            // the most a cell holds
            const QByteArray s = v.toString().left(32767).toUtf8();
            check(worksheet_write_string(ws, r, c, s.constData(), nullptr));
            return;
        }
        }
    }
};

namespace {

// The limit counts the title row, so with titles it must be at least 2. A lower one would leave
// each new sheet full before its first data row.
void checkSheetRows(const XlsxOptions &opt)
{
    if (opt.maxRowsPerSheet < (opt.header ? 2 : 1) || opt.maxRowsPerSheet > kSpreadsheetMaxLines)
        throw EReport(QStringLiteral("Limite de linhas por planilha inválido: %1.").arg(opt.maxRowsPerSheet));
}

} // namespace

XlsxWriter::XlsxWriter(const QString &fileName, XlsxOptions options) : d(std::make_unique<Impl>())
{
    d->fileName = fileName;
    d->what = QStringLiteral("a planilha \"%1\"").arg(fileName);
    d->opt = std::move(options);
    checkSheetRows(d->opt);
}

XlsxWriter::XlsxWriter(QIODevice &device, XlsxOptions options) : d(std::make_unique<Impl>())
{
    // Only the address is kept: the device must stay alive and open until finish() has copied the
    // workbook into it.
    d->device = &device;
    if (const auto *f = qobject_cast<const QFileDevice *>(&device))
        d->what = QStringLiteral("a planilha \"%1\"").arg(f->fileName());
    else
        d->what = QStringLiteral("a planilha");
    d->opt = std::move(options);
    checkSheetRows(d->opt);
}

// Frees a workbook that was never closed, then removes the temporary file. After a successful file
// export that file already bears the asked name and must stay; with a device it was only copied,
// so it goes in either case.
XlsxWriter::~XlsxWriter()
{
    if (d->workbook)
        lxw_workbook_free(d->workbook);
    if ((!d->finished || d->device) && !d->tempName.isEmpty())
        QFile::remove(d->tempName);
}

void XlsxWriter::begin(const std::vector<ExportColumn> &columns)
{
    d->columns = columns;
    d->widths.assign(columns.size(), 0.0);
    // libxlsxwriter writes the file itself: it goes to a temporary name in
    // the same folder and takes the asked name only when complete (or is
    // copied to the device).
    const QFileInfo info(d->fileName);
    // Being in the destination's folder keeps the later rename within one file system, where it
    // can replace the file in one step. The device variant has no folder and uses the system's
    // temporary one.
    QTemporaryFile reserve(d->device ? QDir::tempPath() + QStringLiteral("/planilha.XXXXXX.xlsx")
                                     : info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    // The object serves only to reserve a unique name. It goes out of scope at the end of begin(),
    // and with removal left on it would take the workbook's file with it.
    reserve.setAutoRemove(false);
    if (!reserve.open())
        d->fail(reserve.errorString());
    d->tempName = reserve.fileName();
    reserve.close();

    d->tmpDir = QDir::tempPath().toStdString();
    lxw_workbook_options options = {};
    // Keeps memory flat however many rows there are: finished rows go to disk. In return cells
    // must be written in row order, as row() does, since an earlier row can no longer be changed.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = d->tmpDir.data();
    const QByteArray path = QFile::encodeName(d->tempName);
    d->workbook = workbook_new_opt(path.constData(), &options);
    if (!d->workbook)
        d->fail(QStringLiteral("a planilha não pôde ser criada"));
    d->bold = workbook_add_format(d->workbook);
    format_set_bold(d->bold);
    d->integer = workbook_add_format(d->workbook);
    format_set_num_format(d->integer, "0");
    d->date = workbook_add_format(d->workbook);
    format_set_num_format(d->date, "dd/mm/yyyy");
    d->dateTime = workbook_add_format(d->workbook);
    format_set_num_format(d->dateTime, "dd/mm/yyyy hh:mm:ss");
    d->addSheet();
}

void XlsxWriter::row(const std::vector<QVariant> &cells)
{
    // The new sheet is opened only when a row needs it. With a limit of 3 and titles, a sheet
    // takes rows 0 to 2, and the third data row goes to row 1 of the next.
    if (d->rowInSheet >= d->opt.maxRowsPerSheet)
        d->addSheet();
    lxw_worksheet *ws = d->sheets.back();
    for (std::size_t c = 0; c < d->columns.size(); ++c) {
        const QVariant v = c < cells.size() ? cells[c] : QVariant();
        d->writeCell(ws, lxw_row_t(d->rowInSheet), lxw_col_t(c), v);
        // Measures the text as the report would show it, only for columns without a width of their
        // own; finish() turns the longest into the column's width.
        if (d->columns[c].width <= 0 && v.isValid()) {
            const qsizetype len = formatReportValue(v, d->columns[c].format).size();
            d->widths[c] = std::max(d->widths[c], double(len));
        }
    }
    ++d->rowInSheet;
    // Looks at the row files once every 4096 rows of a sheet, so a full disk stops a long export
    // early at little cost.
    if ((d->rowInSheet & 0xFFF) == 0)
        d->checkRowFiles(false);
}

// Finishes in an order that matters: widths first, while the workbook is open, then the row files,
// then the close, then the check of the built file. Only a workbook that passed them all is
// renamed or copied to its destination.
void XlsxWriter::finish()
{
    for (lxw_worksheet *ws : d->sheets) {
        for (std::size_t c = 0; c < d->columns.size(); ++c) {
            // The measured width gets 2 characters of margin and stops at 60: a longest text of 14
            // gives 16, one of 200 gives 60. It is taken over all the sheets, so they look alike.
            const double w = d->columns[c].width > 0 ? d->columns[c].width : std::min(60.0, d->widths[c] + 2);
            d->check(worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), w, nullptr));
        }
    }
    d->checkRowFiles(true);
    lxw_workbook *wb = d->workbook;
    d->workbook = nullptr;   // workbook_close frees it, whatever it answers
    d->check(workbook_close(wb));
    d->checkComplete();
    if (d->device) {
        QFile built(d->tempName);
        if (!built.open(QIODevice::ReadOnly))
            d->fail(built.errorString());
        ChunkedOutput out(*d->device, d->what);
        while (!built.atEnd()) {
            const QByteArray block = built.read(kFlushSize);
            // An empty block with no error is just the end of the file; with one it must stop
            // here, or the device would receive a cut workbook.
            if (block.isEmpty() && built.error() != QFileDevice::NoError)
                d->fail(built.errorString());
            out.append(block);
        }
        out.flush();
    } else {
        renameOrThrow(d->tempName, d->fileName);
    }
    // Reached only if nothing above threw; otherwise the destructor removes the temporary file.
    d->finished = true;
}

// --- TextTableWriter --------------------------------------------------------------

namespace {

// Width in characters: the column's own, or else its title's length with a least of 12. A title of
// 8 letters gives 12, one of 20 gives 20. Titles, dashes and rows all ask here, which keeps them
// aligned.
int columnWidth(const ExportColumn &c)
{
    return c.width > 0 ? c.width : std::max<int>(int(c.title.size()), 12);
}

// Pads or cuts a text to exactly `width` characters. A number that does not fit is replaced by '#'
// signs, because a cut one would read as a different amount: 123456 in 5 places gives #####. Other
// text loses its end.
QString fitCell(const QString &text, int width, Qt::Alignment alignment, bool numeric)
{
    if (text.size() > width)
        return numeric ? QString(width, u'#') : text.left(width);
    const int gap = width - int(text.size());
    if (alignment & Qt::AlignRight)
        return QString(gap, u' ') + text;
    // An odd gap leaves the extra space on the right: a gap of 5 puts 2 before and 3 after.
    if (alignment & Qt::AlignHCenter)
        return QString(gap / 2, u' ') + text + QString(gap - gap / 2, u' ');
    return text + QString(gap, u' ');
}

} // namespace

struct TextTableWriter::Impl {
    Impl(QIODevice &device, TextOptions o, NegativeStyle n)
        : out(device, describeDevice(device)), opt(std::move(o)), negative(n),
          encoder(opt.encoding == TextOptions::Encoding::Latin1 ? QStringConverter::Latin1 : QStringConverter::Utf8)
    {
    }
    ChunkedOutput out;
    TextOptions opt;
    NegativeStyle negative;
    QStringEncoder encoder;
    std::vector<ExportColumn> columns;

    void line(const QString &text)
    {
        QByteArray bytes = encoder.encode(text + opt.lineEnd);
        out.append(bytes);
    }
};

TextTableWriter::TextTableWriter(QIODevice &device, TextOptions options, NegativeStyle negative)
    : d(std::make_unique<Impl>(device, std::move(options), negative))
{
}
TextTableWriter::~TextTableWriter() = default;

void TextTableWriter::begin(const std::vector<ExportColumn> &columns)
{
    d->columns = columns;
    // Written as raw bytes and not through the encoder, which handles this encoding and plain
    // UTF-8 alike.
    if (d->opt.encoding == TextOptions::Encoding::Utf8Bom)
        d->out.append(QByteArrayLiteral("\xEF\xBB\xBF"));
    if (!d->opt.header)
        return;
    QStringList titles, dashes;
    for (const ExportColumn &c : columns) {
        const int w = columnWidth(c);
        // Titles are passed as not numeric, so a long one is cut and not turned into '#' signs.
        titles.append(fitCell(c.title, w, c.alignment, false));
        dashes.append(QString(w, u'-'));
    }
    d->line(titles.join(d->opt.columnSeparator));
    d->line(dashes.join(d->opt.columnSeparator));
}

void TextTableWriter::row(const std::vector<QVariant> &cells)
{
    QStringList parts;
    for (std::size_t c = 0; c < d->columns.size(); ++c) {
        const ExportColumn &col = d->columns[c];
        const QVariant v = c < cells.size() ? cells[c] : QVariant();
        QString text = formatReportValue(v, col.format, d->negative);
        // A line break inside a value would split the row and upset the columns. It is replaced
        // before fitCell measures the text, one character for one.
        text.replace(u'\n', u' ').replace(u'\r', u' ');
        parts.append(fitCell(text, columnWidth(col), col.alignment, isNumericValue(v)));
    }
    d->line(parts.join(d->opt.columnSeparator));
}

void TextTableWriter::finish()
{
    d->out.flush();
}

// --- HtmlTableWriter --------------------------------------------------------------

struct HtmlTableWriter::Impl {
    Impl(QIODevice &device, QString t, NegativeStyle n) : out(device, describeDevice(device)), title(std::move(t)), negative(n) {}
    ChunkedOutput out;
    QString title;
    NegativeStyle negative;
    std::vector<ExportColumn> columns;
};

HtmlTableWriter::HtmlTableWriter(QIODevice &device, QString title, NegativeStyle negative)
    : d(std::make_unique<Impl>(device, std::move(title), negative))
{
}
HtmlTableWriter::~HtmlTableWriter() = default;

namespace {
// The class names are those of the style sheet that begin() writes: "d" aligns right and "c"
// centres. Left is the default and needs none. The leading space lets the result follow the tag
// name directly.
const char *alignClass(Qt::Alignment a)
{
    if (a & Qt::AlignRight)
        return " class=\"d\"";
    if (a & Qt::AlignHCenter)
        return " class=\"c\"";
    return "";
}
} // namespace

void HtmlTableWriter::begin(const std::vector<ExportColumn> &columns)
{
    d->columns = columns;
    // Escaped once and used for both the page title and the heading, so characters such as < and &
    // show as text and do not become markup.
    const QString t = d->title.toHtmlEscaped();
    QString head = QStringLiteral("<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\">\n<title>") + t +
                   QStringLiteral("</title>\n<style>\nbody{font-family:sans-serif;font-size:10pt}\n"
                                  "table{border-collapse:collapse}\nth,td{border:1px solid #999;padding:2px 6px}\n"
                                  "th{background:#eee}\n.d{text-align:right}\n.c{text-align:center}\n</style>\n"
                                  "</head>\n<body>\n");
    if (!t.isEmpty())
        head += QStringLiteral("<h1>") + t + QStringLiteral("</h1>\n");
    head += QStringLiteral("<table>\n<thead>\n<tr>");
    for (const ExportColumn &c : columns)
        head += QStringLiteral("<th%1>%2</th>").arg(QLatin1StringView(alignClass(c.alignment)), c.title.toHtmlEscaped());
    head += QStringLiteral("</tr>\n</thead>\n<tbody>\n");
    d->out.append(head.toUtf8());
}

void HtmlTableWriter::row(const std::vector<QVariant> &cells)
{
    QString line = QStringLiteral("<tr>");
    for (std::size_t c = 0; c < d->columns.size(); ++c) {
        const ExportColumn &col = d->columns[c];
        const QVariant v = c < cells.size() ? cells[c] : QVariant();
        // Both values go in one arg() call, which substitutes them in a single pass. With chained
        // calls, a %1 or %2 inside a cell's text could be taken for a placeholder.
        line += QStringLiteral("<td%1>%2</td>")
                    .arg(QLatin1StringView(alignClass(col.alignment)),
                         formatReportValue(v, col.format, d->negative).toHtmlEscaped());
    }
    line += QStringLiteral("</tr>\n");
    d->out.append(line.toUtf8());
}

void HtmlTableWriter::finish()
{
    // Closes the elements that begin() left open, so the document is complete only after this
    // call.
    d->out.append(QByteArrayLiteral("</tbody>\n</table>\n</body>\n</html>\n"));
    d->out.flush();
}

} // namespace zorv

namespace zorv {

// --- RtfTableWriter ---------------------------------------------------------------

QByteArray rtfEscape(const QString &text)
{
    QByteArray out;
    out.reserve(text.size() + 8);
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += char(u);
        } else if (u == u'\n') {
            out += "\\line ";
        } else if (u == u'\r') {
            continue;
        } else if (u < 0x20 || u == 0x7f) {
            out += ' ';
        } else if (u < 0x80) {
            out += char(u);
        } else if (u >= 0xa0 && u <= 0xff) {
            out += "\\'";
            out += QByteArray::number(int(u), 16).rightJustified(2, '0');
        } else {
            out += "\\u";
            out += QByteArray::number(int(qint16(u)));
            out += '?';
        }
    }
    return out;
}

namespace {

// Twips of the printable width of an A4 page with 1.5 cm margins.
constexpr int kRtfLarguraUtil = 11906 - 2 * 850;

// Builds one table row: first the right edge of each cell, then the cells' contents in the same
// order. `bordas` and `colunas` must have the same length, as RTF pairs each edge with a cell.
// `negrito` marks the title row, which is bold and flagged to repeat at the top of each page.
QByteArray rtfLinhaTabela(const std::vector<int> &bordas, const std::vector<ExportColumn> &colunas,
                          const QStringList &textos, bool negrito)
{
    QByteArray l = "\\trowd\\trgaph70\\trleft0";
    if (negrito)
        l += "\\trhdr";
    for (const int b : bordas)
        l += "\\clbrdrb\\brdrs\\brdrw10\\cellx" + QByteArray::number(b);
    l += '\n';
    for (std::size_t c = 0; c < colunas.size(); ++c) {
        const Qt::Alignment a = colunas[c].alignment;
        l += "\\pard\\intbl";
        l += (a & Qt::AlignRight) ? "\\qr" : (a & Qt::AlignHCenter) ? "\\qc" : "\\ql";
        // The braces keep the bold inside this cell.
        l += negrito ? "{\\b " : "{";
        // value() gives an empty text when there are fewer texts than columns, so the number of
        // cells still matches the edges.
        l += rtfEscape(textos.value(int(c)));
        l += "}\\cell\n";
    }
    l += "\\row\n";
    return l;
}

} // namespace

struct RtfTableWriter::Impl {
    Impl(QIODevice &device, QString t, NegativeStyle n, QStringList s)
        : out(device, describeDevice(device)), title(std::move(t)), negative(n), subtitulos(std::move(s))
    {
    }
    ChunkedOutput out;
    QString title;
    NegativeStyle negative;
    QStringList subtitulos;
    std::vector<ExportColumn> columns;
    std::vector<int> bordas;   // right edge of each cell, twips
};

RtfTableWriter::RtfTableWriter(QIODevice &device, QString title, NegativeStyle negative, QStringList subtitulos)
    : d(std::make_unique<Impl>(device, std::move(title), negative, std::move(subtitulos)))
{
}
RtfTableWriter::~RtfTableWriter() = default;

void RtfTableWriter::begin(const std::vector<ExportColumn> &columns)
{
    d->columns = columns;
    // Widths in proportion to the columns' (or their titles'), the text
    // columns never narrower than an amount.
    std::vector<int> pesos;
    int total = 0;
    for (const ExportColumn &c : columns) {
        // A column counts for its width, or its title's length, and never for less than 12. Thus
        // total is above zero whenever there is a column.
        const int p = std::max(c.width > 0 ? c.width : int(c.title.size()), 12);
        pesos.push_back(p);
        total += p;
    }
    d->bordas.clear();
    int acumulado = 0;
    for (const int p : pesos) {
        acumulado += p;
        // Each edge is worked out from the running sum and not by adding rounded widths, so
        // rounding does not pile up and the last edge falls exactly on the full width. Columns of
        // 30 and 5 weigh 30 and 12: the edges are 10206 * 30 / 42 = 7290 and 10206. The product is
        // taken in 64 bits so that it cannot overflow an int.
        d->bordas.push_back(total > 0 ? int(qint64(kRtfLarguraUtil) * acumulado / total) : kRtfLarguraUtil);
    }

    // The outer brace opened here is closed by finish(). The paper size and the margins of 850
    // twips are the ones kRtfLarguraUtil is computed from, so they must change together.
    QByteArray head = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1046\\uc1\n"
                      "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\n"
                      "\\paperw11906\\paperh16838\\margl850\\margr850\\margt850\\margb850\n"
                      "\\viewkind4\\pard\\plain\\f0\\fs18\n";
    if (!d->title.isEmpty())
        head += "{\\pard\\qc\\b\\fs24 " + rtfEscape(d->title) + "\\par}\n";
    for (const QString &s : std::as_const(d->subtitulos))
        head += "{\\pard\\qc\\fs18 " + rtfEscape(s) + "\\par}\n";
    head += "{\\pard\\par}\n";
    // Without columns the document has just its headings; row() likewise writes nothing then.
    if (!columns.empty()) {
        QStringList titulos;
        for (const ExportColumn &c : columns)
            titulos << c.title;
        head += rtfLinhaTabela(d->bordas, columns, titulos, true);
    }
    d->out.append(head);
}

void RtfTableWriter::row(const std::vector<QVariant> &cells)
{
    if (d->columns.empty())
        return;
    QStringList textos;
    for (std::size_t c = 0; c < d->columns.size(); ++c) {
        const QVariant v = c < cells.size() ? cells[c] : QVariant();
        textos << formatReportValue(v, d->columns[c].format, d->negative);
    }
    d->out.append(rtfLinhaTabela(d->bordas, d->columns, textos, false));
}

void RtfTableWriter::finish()
{
    // \pard leaves the table's paragraph settings before the last paragraph, and the brace closes
    // the group opened by begin(), without which the RTF would be incomplete.
    d->out.append(QByteArrayLiteral("\\pard\\par\n}\n"));
    d->out.flush();
}

} // namespace zorv
