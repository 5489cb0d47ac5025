#pragma once
// Small types shared by the report engine, its outputs and the report screens.

#include "platform/rtl/Excecao.h"

#include <QString>

#include <optional>
#include <stdexcept>

namespace zorv {

// The output a report screen asks for. The numbers are part of the contract
// with the screens (they store and compare them); 12 is unused.
enum TPrintType {
    ptVideo = 0,        // preview window
    ptImpressora = 1,   // printer
    ptPDF = 2,
    ptXLS = 3,
    ptDOC = 4,
    ptTXT = 5,
    ptHTML = 6,
    ptEML = 7,
    ptCSV = 8,
    ptXLSX = 9,
    ptDOCX = 10,
    ptODS = 11,
    ptExportXLS = 13,
    ptExportCSV = 14,
    ptNenhum = 15,
    ptRTF = 16,
};

// ptXLS, ptCSV, ptXLSX and ptODS: the outputs a spreadsheet opens.
bool isSpreadsheetOutput(TPrintType type);
// "PDF", "CSV", ... for messages.
QString printTypeName(TPrintType type);

// The most lines a spreadsheet sheet (and so a CSV meant for one) holds.
inline constexpr qint64 kSpreadsheetMaxLines = 1048576;

// Every error of the report engine and its outputs: a Portuguese sentence
// that names the object, function or file involved. what() gives UTF-8.
class EReport : public EZorvanta {
public:
    explicit EReport(const QString &message) : EZorvanta(message) {}
};

// How a negative amount is written: "-1.234,56", "(1.234,56)" or "1.234,56-".
enum class NegativeStyle { Minus, Parentheses, TrailingMinus };

// How a value becomes text in a report object or an export column.
struct ReportFormat {
    enum Kind {
        Auto,       // by the value's type: amounts "#,##0.00", dates dd/MM/yyyy, codes as digits
        Number,     // numbers with `decimals` places (and grouping when `thousands`)
        Date,       // dd/MM/yyyy, or `pattern`
        DateTime,   // dd/MM/yyyy hh:mm:ss, or `pattern`
        Text,       // the value's plain text, untouched
    };

    Kind kind = Auto;
    int decimals = 2;                        // Number, and amounts under Auto
    bool thousands = true;                   // "1.234,56" rather than "1234,56"
    std::optional<NegativeStyle> negative;   // the report's style when unset
    bool blankWhenZero = false;              // a zero number shows as nothing
    QString pattern;                         // Date/DateTime: "dd/mm/yyyy hh:nn" (day-month-year letters, n = minutes)

    static ReportFormat number(int decimals = 2, bool thousands = true)
    {
        ReportFormat f;
        f.kind = Number;
        f.decimals = decimals;
        f.thousands = thousands;
        return f;
    }
};

} // namespace zorv
