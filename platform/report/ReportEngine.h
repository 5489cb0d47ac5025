#pragma once
// The report engine: lays out a ReportDefinition (ReportModel.h) over the
// rows of a data source, page by page, with QPainter, and writes the
// outputs the report screens offer (TPrintType).
//
// Streaming. Pages are drawn one after the other and let go: a PDF goes
// through our own writer (PdfWriter.h), which writes each page as it ends
// (reports whose fonts it cannot embed, or that underline text, go through
// QPdfWriter), a printer takes pages in sequence, PNG pages are saved as they
// are done, the rows come from the source one at a time. Nothing grows with the number of
// pages (except the click areas, kept only while a preview asks for them).
// When a template shows TotalPages the engine first runs the same layout
// without drawing, evaluating only what decides where bands fall (group
// conditions, visibility, growing texts), to count the pages.
//
// Variables. An expression's variable is answered by the engine first
// (Page, TotalPages, Date, Time, Line: the data row's number), then by the
// values given with setVariable, then by the screen's callback
// (frxUserDataSetGetValue: the name as written, and a value to fill; left
// invalid it reads as empty).
//
// Functions. addFunction registers a report function from its declaration
// ("function getNegritarNivel(CtaLon: String; TipCta: Integer): Boolean");
// the engine calls the handler with the upper-cased name and the evaluated
// arguments, and an invalid answer gives an empty result. A call with fewer
// arguments than the declaration asks fails with "Sem parâmetros
// suficientes para a função NAME() ...".
//
// Errors are EReport: compile errors of a template (they name it), file
// errors, and whatever a handler throws passes through.

#include "platform/report/ReportExports.h"
#include "platform/report/ReportModel.h"
#include "platform/report/ReportTypes.h"

#include <QDateTime>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QIODevice;
class QPagedPaintDevice;

namespace zorv {

class ClientDataSet;
class ReportDataSource;

// What a click in the preview hit.
struct ReportClick {
    int page = 0;                 // 1-based
    QString objectName;
    QString tag;                  // the object's tag template, evaluated on its row
    QVariantMap values;           // the row's fields (by name) when it was printed
};

// A text as a page shows it, kept when asked (setRecordTextBoxes): what
// lets a test check that no figure runs over its neighbour.
struct ReportTextBox {
    int page = 0;             // 1-based
    int band = 0;             // the band placement it belongs to: the texts of one printed band share it
    QString objectName;
    QRectF box;               // mm from the page's corner: the room for the text (inside the padding)
    QRectF ink;               // mm: where the text drawn runs (its advances, the height of its lines)
    QString text;             // as drawn; a cut text ends in the cut mark "…"
    qreal pointSize = 0;      // as drawn: below the object's font when shrunk
    bool shrunk = false;      // drawn smaller to fit
    bool cut = false;         // did not fit even smaller: cut, ending in "…"
};

// A volume of a report cut into bound volumes (ReportDefinition::volumePages),
// as the volume handler hears it: when it opens (before its opening term is
// laid out) and when it closes (before its closing term). Pages are the
// run's own numbers (Page); the rows are the first and the last data rows
// printed in the volume (empty while none is).
struct ReportVolume {
    int number = 0;           // 1-based
    bool closing = false;
    int firstPage = 0;        // the opening term's page
    int lastPage = 0;         // closing: the closing term's page
    std::vector<QVariant> firstRow;
    std::vector<QVariant> lastRow;
};

class ReportEngine {
public:
    using UserFunction = std::function<QVariant(const QString &methodName, const QVariantList &params)>;
    using GetValueHandler = std::function<void(const QString &name, QVariant &value)>;

    struct FunctionInfo {
        QString declaration;
        QString name;          // as declared
        QString category;
        QString description;
        int minArgs = 0;
        int maxArgs = 0;
    };

    explicit ReportEngine(ReportDefinition definition = ReportDefinition());
    ~ReportEngine();
    ReportEngine(const ReportEngine &) = delete;
    ReportEngine &operator=(const ReportEngine &) = delete;

    ReportDefinition &definition();
    const ReportDefinition &definition() const;
    void setDefinition(ReportDefinition definition);

    // --- data --------------------------------------------------------------------
    // Not owned; must outlive the outputs.
    void setDataSource(ReportDataSource *source);
    // The screen's frxDBDados: the visible rows of the dataset (not owned).
    void setDataSet(ClientDataSet *dataSet);

    // --- variables and functions -------------------------------------------------
    void setGetValueHandler(GetValueHandler handler);
    // Hears the volumes open and close (ReportVolume); the terms' texts
    // are set from it before they are laid out.
    void setVolumeHandler(std::function<void(const ReportVolume &)> handler);
    void setVariable(const QString &name, const QVariant &value);
    void clearVariables();
    // Throws EReport when the declaration cannot be read. Registering a name
    // again replaces the earlier function.
    void addFunction(const QString &declaration, const QString &category, UserFunction handler,
                     const QString &description = QString());
    const std::vector<FunctionInfo> &functions() const;
    // Date and Time of the run (now, unless fixed here; tests fix it).
    void setRunDateTime(const QDateTime &dateTime);

    // --- page outputs (each returns the number of pages) -------------------------
    int countPages();
    int exportPdf(const QString &fileName);
    int exportPdf(QIODevice &device);          // an open device
    // Prints on a paged device as it is set up (the printer a screen
    // created; see ImprimeRelatorio in ReportPreview.h): page size and
    // orientation are the report's. aoPreparar gets the document's title
    // before the first page is drawn.
    int print(QPagedPaintDevice &device, int resolution,
              const std::function<void(const QString &titulo)> &aoPreparar = {});
    // One PNG per page, "<fileNameBase>_<page>.png"; returns the file names.
    QStringList exportPng(const QString &fileNameBase, int dpi = 150);
    int lastPageCount() const;

    // --- data exports ----------------------------------------------------------------
    // The columns (explicit, or taken from the detail band).
    std::vector<ReportColumn> exportColumns() const;
    // Feeds any writer the report's columns, one row per data row.
    void exportTable(TableWriter &writer);
    // The file variants write through a temporary file (QSaveFile or its
    // like) that takes the asked name only when complete: a failed export
    // leaves an earlier file of that name as it was and no half file. The
    // device variants write to an open device (one CSV part: the split is a
    // matter of files); a failed write throws EReport naming the device.
    QStringList exportCsv(const QString &fileName, const CsvOptions &options = CsvOptions());
    void exportCsv(QIODevice &device, const CsvOptions &options = CsvOptions());
    void exportXlsx(const QString &fileName, const XlsxOptions &options = XlsxOptions());
    void exportXlsx(QIODevice &device, const XlsxOptions &options = XlsxOptions());
    void exportText(const QString &fileName, const TextOptions &options = TextOptions());
    void exportText(QIODevice &device, const TextOptions &options = TextOptions());
    void exportHtml(const QString &fileName);
    void exportHtml(QIODevice &device);
    // The file outputs by kind: PDF, CSV (and ptExportCSV), XLSX (also for
    // ptXLS and ptExportXLS), TXT, HTML. Returns the files written. The preview
    // and the printer belong to the screen (ReportPreview.h); the other kinds
    // throw EReport saying the format is not available.
    QStringList exportFile(TPrintType type, const QString &fileName);

    // --- clicks --------------------------------------------------------------------
    // While on, drawing keeps the area of every object that has a tag.
    void setRecordClickAreas(bool on);
    // The tagged object under `pointMm` (millimetres from the page's corner).
    std::optional<ReportClick> hitTest(int page, QPointF pointMm) const;

    // While on, drawing keeps every text drawn (textBoxes, cleared by each
    // output). A text wider than its box is drawn smaller, to 70% of its
    // size at most, and beyond that cut with a visible "…"; a wrapped text
    // whose lines pass the box's foot ends its last line shown in "…".
    void setRecordTextBoxes(bool on);
    const std::vector<ReportTextBox> &textBoxes() const;

    // The report's title template evaluated outside any row.
    QString titleText();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Reads a declaration: "function Name(A: String; B, C: Integer = 0): Boolean"
// (also "procedure", no parameters, no parentheses). Parameters with a
// default are optional. Throws EReport when there is no name.
ReportEngine::FunctionInfo parseFunctionDeclaration(const QString &declaration);

} // namespace zorv
