// Renders a long report to PDF and reports pages per second and the peak
// resident memory. The goal: 10,000 pages of 50 detail lines at 500 pages/s
// or more, under 200 MB, with "Página n de N" on every page (so the count
// pass is included). Prints the machine, each of five runs and their median.
//
//   report_pdf [pages=10000] [output.pdf]
//
// Exits with 1 when a goal is missed.

#include "bench/support/BenchMachine.h"
#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportEngine.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

using namespace zorv;

namespace {

// VmHWM is the high-water mark the kernel keeps for the whole life of the process, so one reading
// after the last run covers all of them. The line reads like "VmHWM:   123456 kB": mid(6) drops
// the label, trimmed() the padding, and the first word left is the figure in kB.
long peakRssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // Files under /proc report a size of 0, so the text is read whole and then split, not looped
    // over with atEnd().
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// A4 portrait, 10 mm margins: 297 - 20 - 14 (page header) - 6 (column
// header) - 6 (page footer) = 251 mm, room for 50 lines of 5 mm.
ReportDefinition ledger()
{
    ReportDefinition def;
    def.title = QStringLiteral("Razão analítico");
    // With A4 and the 10 mm margins above, w is 190, which leaves 190 - 160 = 30 mm for the last
    // column.
    const qreal w = def.bodyWidthMm();
    def.pageHeader.height = 14;
    def.pageHeader.addText(QRectF(0, 0, 120, 6), QStringLiteral("Empresa Exemplo Ltda - CNPJ 12.345.678/0001-95"));
    def.pageHeader.addText(QRectF(w - 60, 0, 60, 6), QStringLiteral("Página [Page] de [TotalPages]"), Qt::AlignRight | Qt::AlignVCenter);
    def.pageHeader.addText(QRectF(0, 6, w, 7), QStringLiteral("Razão analítico de 01/01/2024 até 31/12/2024"), Qt::AlignCenter);
    def.pageHeader.add(ReportObject::lineObject(QPointF(0, 13.5), QPointF(w, 13.5), 0.3));
    def.columnHeader.height = 6;
    const char *titles[] = {"Data", "Conta", "Histórico", "Débito", "Crédito"};
    const qreal xs[] = {0, 22, 48, 130, 160};
    const qreal ws[] = {22, 26, 82, 30, w - 160};
    // The detail band below uses the same xs and ws, so headings and values stay aligned. Each
    // column starts where the one before it ends (22 + 26 = 48, 48 + 82 = 130); a changed width
    // must move the later starts too. Columns 3 and 4 hold amounts and are aligned right.
    for (int i = 0; i < 5; ++i) {
        ReportObject &o = def.columnHeader.addText(QRectF(xs[i], 0, ws[i], 6), QString::fromUtf8(titles[i]),
                                                   (i >= 3 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        o.frame = ReportFrame::bottomLine();
    }
    def.detail.height = 5;
    def.detail.addText(QRectF(xs[0], 0, ws[0], 5), QStringLiteral("[BDDATA]"));
    def.detail.addText(QRectF(xs[1], 0, ws[1], 5), QStringLiteral("[BDCONTA]"));
    def.detail.addText(QRectF(xs[2], 0, ws[2], 5), QStringLiteral("[BDHIST]"));
    ReportObject &debit = def.detail.addText(QRectF(xs[3], 0, ws[3], 5), QStringLiteral("[BDDEBITO]"), Qt::AlignRight | Qt::AlignVCenter);
    debit.format = ReportFormat::number(2);
    // The source fills one side of each row and puts a zero in the other; this leaves the zero
    // side empty, as in a printed ledger.
    debit.format.blankWhenZero = true;
    ReportObject &credit = def.detail.addText(QRectF(xs[4], 0, ws[4], 5), QStringLiteral("[BDCREDITO]"), Qt::AlignRight | Qt::AlignVCenter);
    credit.format = ReportFormat::number(2);
    credit.format.blankWhenZero = true;
    def.pageFooter.height = 6;
    def.pageFooter.addText(QRectF(0, 0, 80, 6), QStringLiteral("Emitido em [Date] às [Time]"));
    def.pageFooter.addText(QRectF(w - 100, 0, 100, 6), QStringLiteral("A transportar: [SUM(BDDEBITO)]"), Qt::AlignRight | Qt::AlignVCenter);
    def.summary.height = 6;
    def.summary.addText(QRectF(0, 0, w, 6), QStringLiteral("Total de débitos: [SUM(BDDEBITO)]  Total de créditos: [SUM(BDCREDITO)]"));
    return def;
}

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while QGuiApplication is being built, so the variable must be
    // set before that. A platform chosen by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int pages = argc > 1 ? std::atoi(argv[1]) : 10000;
    // The folder is deleted when main returns, and the default razao.pdf with it; give a second
    // argument to keep the PDF.
    QTemporaryDir dir;
    const QString output = argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.filePath(QStringLiteral("razao.pdf"));
    // The 50 must match the detail lines that fit on a page in ledger(), or the page count drifts
    // from the one asked for. The default gives 10,000 * 50 = 500,000 rows. The cast comes before
    // the product, so the multiplication is done in 64 bits.
    const qint64 rows = qint64(pages) * 50;

    // Both lambdas share this counter by reference. The first sets it back to 0, and each row
    // depends on the counter alone, so every pass over the source yields the same rows and the
    // runs stay comparable.
    qint64 next = 0;
    const QDate start(2024, 1, 1);
    RowCallbackSource source(
        {{QStringLiteral("BDDATA"), FieldType::Date},
         {QStringLiteral("BDCONTA"), FieldType::String},
         {QStringLiteral("BDHIST"), FieldType::String},
         {QStringLiteral("BDDEBITO"), FieldType::Currency},
         {QStringLiteral("BDCREDITO"), FieldType::Currency}},
        [&] { next = 0; },
        [&](std::vector<QVariant> &row) {
            if (next >= rows)
                return false;
            ++next;
            row[0] = start.addDays(next % 366);
            row[1] = QStringLiteral("1.1.%1.%2").arg(next % 7 + 1).arg(next % 97 + 1, 3, 10, QChar(u'0'));
            row[2] = QStringLiteral("Lançamento %1 conforme documento %2").arg(next).arg(next * 7 % 100000);
            // The added 1 keeps the amount between 1 and 1,000,000 cents, so the side in use is
            // never zero and never left blank.
            const Currency value = Currency::fromCents(next * 137 % 1000000 + 1);
            row[3] = QVariant::fromValue(next % 2 ? value : Currency());
            row[4] = QVariant::fromValue(next % 2 ? Currency() : value);
            return true;
        });

    bench::printMachine();
    ReportEngine engine(ledger());
    engine.setDataSource(&source);
    int written = 0;
    const double rate = bench::runMedian("PDF", "páginas/s", [&] {
        QElapsedTimer timer;
        timer.start();
        written = engine.exportPdf(output);
        // The clock counts whole milliseconds, so a very short export can read 0; the rate is then
        // given as 0 instead of dividing by it. 10,000 pages in 16 s give 625 pages/s.
        const double seconds = timer.elapsed() / 1000.0;
        return seconds > 0 ? written / seconds : 0.0;
    });
    const double peakMb = peakRssKb() / 1024.0;
    const qint64 size = QFileInfo(output).size();
    std::printf("páginas: %d  páginas/s (mediana): %.0f  memória residente máxima: %.1f MB  PDF: %.1f MB\n", written,
                rate, peakMb, size / 1048576.0);
    // Both goals must hold: a median of exactly 500 passes, a peak of exactly 200 MB does not.
    const bool ok = rate >= 500 && peakMb < 200;
    std::printf("%s\n", ok ? "metas atingidas (>= 500 páginas/s, < 200 MB)" : "ABAIXO DAS METAS (>= 500 páginas/s, < 200 MB)");
    return ok ? 0 : 1;
}
