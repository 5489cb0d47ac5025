/*
 * Sorts the output kinds into spreadsheet and other outputs, and gives them the names that
 * messages show.
 */
#include "platform/report/ReportTypes.h"

namespace zorv {


bool isSpreadsheetOutput(TPrintType type)
{
    // ptExportXLS and ptExportCSV give false here, so a caller that means them too must test them
    // itself.
    return type == ptXLS || type == ptCSV || type == ptXLSX || type == ptODS;
}

QString printTypeName(TPrintType type)
{
    switch (type) {
    case ptVideo: return QStringLiteral("vídeo");
    case ptImpressora: return QStringLiteral("impressora");
    case ptPDF: return QStringLiteral("PDF");
    case ptXLS: return QStringLiteral("XLS");
    case ptDOC: return QStringLiteral("DOC");
    case ptTXT: return QStringLiteral("TXT");
    case ptHTML: return QStringLiteral("HTML");
    case ptEML: return QStringLiteral("e-mail");
    case ptCSV: return QStringLiteral("CSV");
    case ptXLSX: return QStringLiteral("XLSX");
    case ptDOCX: return QStringLiteral("DOCX");
    case ptODS: return QStringLiteral("ODS");
    case ptExportXLS: return QStringLiteral("exportação XLS");
    case ptExportCSV: return QStringLiteral("exportação CSV");
    case ptNenhum: return QStringLiteral("nenhuma");
    case ptRTF: return QStringLiteral("RTF");
    }
    // Reached by a number outside the enum: a stored 12 shows as "12" instead of an empty name.
    return QString::number(int(type));
}

} // namespace zorv
