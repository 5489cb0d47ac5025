#pragma once
// The RTF output of the report engine: the report's title, then its columns
// as one table, one row per data row (RtfTableWriter). Word opens it; the
// ECD attaches such files as its J800 documents.

#include <QString>
#include <QStringList>

class QIODevice;

namespace zorv {

class ReportEngine;

// On an open device; a failed write throws EReport.
void ExportaRTF(ReportEngine &engine, QIODevice &device, const QStringList &subtitulos = {});
// Into a file, written under a temporary name that takes the asked one only
// when complete: a failure leaves no half file (and an earlier file as it was).
void ExportaRTF(ReportEngine &engine, const QString &fileName, const QStringList &subtitulos = {});

} // namespace zorv
