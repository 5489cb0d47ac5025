#pragma once
// The product's report templates: the library kBibliotecaRelatoriosZorvanta
// (the screens' FDllReportZrv). Each report unit registers its template in
// its initialization and takes it away in its finalization:
//
//     RegistraModeloZorvanta(QStringLiteral("frRelTeste"), &ModeloRelTeste);
//     RemoveModeloZorvanta(QStringLiteral("frRelTeste"));
//
// Templates are written in code (ReportModel.h). The standard header of the
// product's reports prints the company, the title, the date and
// "Página N de M"; its footer the product's name and when it was issued.

#include "platform/report/ReportLibrary.h"

namespace zorv {

void RegistraModeloZorvanta(const QString &nome, ReportLibrary::Factory modelo);
void RemoveModeloZorvanta(const QString &nome);

// The standard page header and footer of the product's reports on a page
// `largura` mm wide (the body between the margins).
ReportBand CabecalhoPadraoZorvanta(qreal largura);
ReportBand RodapePadraoZorvanta(qreal largura);

// The test report (TfrRelTeste, template "frRelTeste"): the register row of
// one company, one line per company under column titles, with its plans and
// address in smaller type below.
ReportDefinition ModeloRelTeste();

} // namespace zorv
