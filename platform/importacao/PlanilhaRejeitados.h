#pragma once
// The spreadsheet of the lines an import left out (out of the period,
// refused), for the accountant to fix and send again.

#include <QString>
#include <QStringList>

#include <vector>

namespace zorv {

// Writes arquivoXlsx: the first row the titles, then one row per line (all
// cells as text). The workbook is written to a temporary file in the same
// folder and renamed over arquivoXlsx only when complete, so a failure
// leaves neither a half file nor a changed old one. EImportacao on failure.
void GravaPlanilhaRejeitados(const QString &arquivoXlsx, const QStringList &titulos,
                             const std::vector<QStringList> &linhas);

} // namespace zorv
