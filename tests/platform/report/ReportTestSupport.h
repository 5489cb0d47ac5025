/*
 * Builds the fields, rows and layout of a small ledger report, and reads exported files back as
 * text that tests can compare. A caller defines the fields, creates the dataset, appends rows and
 * hands dataset and layout to an engine. The two meet only through the field names, so a renamed
 * field has to change in the layout's bracketed texts and group condition as well. The PDF and zip
 * readers run external programs and turn a missing tool, a non-zero exit or a wait of over a
 * minute into a recorded test failure plus an empty string, so the calling test goes on.
 */
#pragma once
// Shared helpers of the report tests: a ledger-like sample report over a small
// dataset, and readers of the written files (pdftotext, unzip).

#include "platform/db/ClientDataSet.h"
#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportEngine.h"
#include "tests/support/FailingDevice.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QIODevice>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace zorv::test {

inline Currency money(const char *brazilian)
{
    return Currency::parse(QString::fromUtf8(brazilian));
}

// Keeps the amount as a Currency inside the variant, so no cent passes through a double on its way
// to the row.
inline QVariant moneyV(const char *brazilian)
{
    return QVariant::fromValue(money(brazilian));
}

// The text pointers are not owned: they must outlive the row, as string literals do.
struct EntryRow {
    const char *account;
    const char *history;
    QDate date;
    const char *value;   // Brazilian text
};

// BDCONTA String, BDHIST String, BDDATA Date, BDVALOR Currency, BDSEQ Integer.
inline void defineEntries(ClientDataSet &ds)
{
    // Runs before CreateDataSet. The order of these definitions is the order in which callers list
    // their values in AppendRecord, so inserting a field in the middle shifts every row they
    // append.
    ds.setObjectName(QStringLiteral("cdsLancamentos"));
    ds.AddFieldDef(QStringLiteral("BDCONTA"), FieldType::String, 20);
    ds.AddFieldDef(QStringLiteral("BDHIST"), FieldType::String, 200);
    ds.AddFieldDef(QStringLiteral("BDDATA"), FieldType::Date);
    ds.AddFieldDef(QStringLiteral("BDVALOR"), FieldType::Currency);
    ds.AddFieldDef(QStringLiteral("BDSEQ"), FieldType::Integer);
}

inline void fillEntries(ClientDataSet &ds, const std::vector<EntryRow> &rows)
{
    // The dataset must already be created. Numbering restarts at 1 on each call, so filling the
    // same dataset twice repeats BDSEQ values.
    qint64 seq = 0;
    for (const EntryRow &r : rows)
        ds.AppendRecord({QString::fromUtf8(r.account), QString::fromUtf8(r.history), r.date, moneyV(r.value), ++seq});
}

// Three accounts, six entries: 1.1.01 (1.234,56 + 100,00 = 1.334,56),
// 1.1.02 (-50,25 + 2.000,00 + 0,10 = 1.949,85), 2.1.01 (10.000,00); all 13.284,41.
inline std::vector<EntryRow> sampleEntries()
{
    // Rows come in account order, the field sampleLedger groups by. Dates rise only within an
    // account: 31/01 of 1.1.02 is followed by 20/01 of 2.1.01.
    return {
        {"1.1.01", "Venda à vista", QDate(2024, 1, 5), "1.234,56"},
        {"1.1.01", "Recebimento", QDate(2024, 1, 9), "100,00"},
        {"1.1.02", "Estorno de tarifa", QDate(2024, 1, 10), "-50,25"},
        {"1.1.02", "Depósito", QDate(2024, 1, 15), "2.000,00"},
        {"1.1.02", "Juros", QDate(2024, 1, 31), "0,10"},
        {"2.1.01", "Empréstimo", QDate(2024, 1, 20), "10.000,00"},
    };
}

// A ledger-like report: page header with the page numbers, column titles,
// a group per account with its total and count, details, a summary and a
// page footer with the page's sum.
inline ReportDefinition sampleLedger()
{
    ReportDefinition def;
    def.name = QStringLiteral("Razão de teste");
    def.title = QStringLiteral("Relatório de Lançamentos");
    // Right-hand objects are placed back from this width so that they end at the body's edge; the
    // amount column takes what is left after 145 mm.
    const qreal w = def.bodyWidthMm();

    def.pageHeader.height = 16;
    def.pageHeader.addText(QRectF(0, 0, 120, 6), QStringLiteral("Empresa Exemplo Ltda"));
    def.pageHeader.addText(QRectF(w - 60, 0, 60, 6), QStringLiteral("Página [Page] de [TotalPages]"),
                           Qt::AlignRight | Qt::AlignVCenter);
    {
        ReportObject &t = def.pageHeader.addText(QRectF(0, 7, w, 8), QStringLiteral("Relatório de Lançamentos"),
                                                 Qt::AlignHCenter | Qt::AlignVCenter);
        QFont f = ReportDefinition::defaultFont();
        f.setPointSizeF(12);
        f.setBold(true);
        t.font = f;
    }
    def.pageHeader.add(ReportObject::lineObject(QPointF(0, 15.5), QPointF(w, 15.5), 0.3));

    def.columnHeader.height = 6;
    // Each column starts where the one before ends: 0 + 25 = 25, 25 + 95 = 120, 120 + 25 = 145.
    // The detail, group footer and summary bands repeat these offsets as literals, so a new width
    // must be changed there too.
    const struct {
        qreal x, width;
        const char *title;
        Qt::Alignment align;
    } cols[] = {
        {0, 25, "Conta", Qt::AlignLeft}, {25, 95, "Histórico", Qt::AlignLeft},
        {120, 25, "Data", Qt::AlignHCenter}, {145, w - 145, "Valor", Qt::AlignRight}};
    for (const auto &c : cols) {
        ReportObject &o = def.columnHeader.addText(QRectF(c.x, 0, c.width, 6), QString::fromUtf8(c.title),
                                                   c.align | Qt::AlignVCenter);
        o.frame = ReportFrame::bottomLine();
        QFont f = ReportDefinition::defaultFont();
        f.setBold(true);
        o.font = f;
    }

    ReportGroup group;
    // A bare field name, unlike the printed texts, where fields stand in square brackets.
    group.condition = QStringLiteral("BDCONTA");
    group.header.height = 6;
    {
        ReportObject &o = group.header.addText(QRectF(0, 0, w, 6), QStringLiteral("Conta: [BDCONTA]"));
        QFont f = ReportDefinition::defaultFont();
        f.setBold(true);
        o.font = f;
    }
    group.footer.height = 6;
    group.footer.addText(QRectF(25, 0, 95, 6), QStringLiteral("Total da conta [BDCONTA] ([COUNT()] lançamentos)"));
    {
        // The same SUM expression serves the group footer, the summary and the page footer; the
        // band it sits in decides which rows count. With the sample entries, account 1.1.02 gives
        // 1.949,85 here and the summary gives 13.284,41.
        ReportObject &o = group.footer.addText(QRectF(145, 0, w - 145, 6), QStringLiteral("[SUM(BDVALOR)]"),
                                               Qt::AlignRight | Qt::AlignVCenter);
        o.name = QStringLiteral("MMTOTALCONTA");
        o.frame = ReportFrame::topLine();
    }
    // The list receives a copy, so the group has to be complete by now.
    def.groups.push_back(group);

    def.detail.height = 5;
    def.detail.addText(QRectF(0, 0, 25, 5), QStringLiteral("[BDCONTA]"));
    def.detail.addText(QRectF(25, 0, 95, 5), QStringLiteral("[BDHIST]"));
    def.detail.addText(QRectF(120, 0, 25, 5), QStringLiteral("[BDDATA]"), Qt::AlignHCenter | Qt::AlignVCenter);
    {
        ReportObject &v = def.detail.addText(QRectF(145, 0, w - 145, 5), QStringLiteral("[BDVALOR]"),
                                             Qt::AlignRight | Qt::AlignVCenter);
        v.name = QStringLiteral("MMBDVALOR");
        v.format = ReportFormat::number(2);
        // BDSEQ appears in no printed text; here it tells apart the rows of one account.
        v.tag = QStringLiteral("[BDCONTA]|[BDSEQ]");
    }

    def.summary.height = 8;
    // Keep this caption first in the band and its wording unchanged: the writers' tests underline
    // the summary's first object and search the PDF for this text.
    def.summary.addText(QRectF(25, 1, 95, 6), QStringLiteral("Total geral"));
    {
        ReportObject &o = def.summary.addText(QRectF(145, 1, w - 145, 6), QStringLiteral("[SUM(BDVALOR)]"),
                                              Qt::AlignRight | Qt::AlignVCenter);
        QFont f = ReportDefinition::defaultFont();
        f.setBold(true);
        o.font = f;
        o.frame = ReportFrame::topLine(0.4);
    }

    def.pageFooter.height = 6;
    def.pageFooter.addText(QRectF(0, 0, 80, 6), QStringLiteral("Emitido em [Date]"));
    def.pageFooter.addText(QRectF(w - 80, 0, 80, 6), QStringLiteral("Soma da página: [SUM(BDVALOR)]"),
                           Qt::AlignRight | Qt::AlignVCenter);
    return def;
}

// The text of a PDF as pdftotext reads it (pages separated by form feeds).
inline QString pdfText(const QString &fileName, bool layout = true)
{
    QProcess p;
    QStringList args;
    if (layout)
        args << QStringLiteral("-layout");
    // The final "-" sends the text to standard output instead of a file next to the PDF.
    args << fileName << QStringLiteral("-");
    p.start(QStringLiteral("pdftotext"), args);
    // Also false when the program could not be started, so the exit code is read only after a real
    // run.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed on " << fileName.toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return QString();
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// One entry of a zip (an XLSX), read with unzip -p.
inline QString zipEntry(const QString &zipFile, const QString &entry)
{
    QProcess p;
    // With -p only the entry's content is printed, with no file names mixed in.
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zipFile, entry});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << "unzip failed on " << zipFile.toStdString() << " " << entry.toStdString();
        return QString();
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline QStringList readLines(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << fileName.toStdString();
        return {};
    }
    QString all = QString::fromUtf8(f.readAll());
    // CRLF is tested first, since such a text also ends in a line feed and chopping one character
    // would leave a carriage return on the last line. Only one line end goes: "a\r\nb\r\n" gives
    // two lines, while an empty file gives one empty line.
    if (all.endsWith(QLatin1StringView("\r\n")))
        all.chop(2);
    else if (all.endsWith(u'\n'))
        all.chop(1);
    return all.split(QRegularExpression(QStringLiteral("\r?\n")));
}

} // namespace zorv::test
