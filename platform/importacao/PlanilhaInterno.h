#pragma once
// What the spreadsheet readers share inside the import core (not for
// callers: they use PlanilhaImportacao.h).

#include "platform/importacao/PlanilhaImportacao.h"

#include <QDate>
#include <QStringView>

#include <memory>

namespace zorv {

class LeitorPlanilha::Impl {
public:
    virtual ~Impl() = default;
    virtual bool Proxima(QStringList &celulas) = 0;
    qint64 linha = 0;
    qint64 total = -1;
    QString formato;
};

std::unique_ptr<LeitorPlanilha::Impl> CriaLeitorXlsx(const QString &arquivo);
std::unique_ptr<LeitorPlanilha::Impl> CriaLeitorXls(const QString &arquivo);
std::unique_ptr<LeitorPlanilha::Impl> CriaLeitorTextoPlanilha(const QString &arquivo, const QString &delimitador);

// "O arquivo <name> não é uma planilha válida: <motivo>"
EImportacao PlanilhaInvalida(const QString &arquivo, const QString &motivo);

// The shortest text of a number as the spreadsheets show it: 15
// significant digits, no exponent between 1e-10 and 1e15, "-0" as "0".
QString TextoNumeroPlanilha(double valor);
// The same from the text a workbook stores ("1234.5", "1.0000000000000001E-2"):
// kept as it is when it is already that text; a text that is no number
// stays as it is.
QString TextoNumeroPlanilha(QStringView texto);
// The serial day number of a date (1 = 01/01/1900 with the spreadsheets'
// phantom 29/02/1900, so 01/03/1900 = 61), plus the time of day as the
// fraction; as TextoNumeroPlanilha gives it.
QString SerialDataPlanilha(const QDate &data, int segundosDoDia = 0);

} // namespace zorv
