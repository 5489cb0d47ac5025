#pragma once
// Brazilian text of report values, written by hand so that no machine locale
// ever changes a figure: "1.234,56", "-1.234,56" or "(1.234,56)", dates
// dd/MM/yyyy. Also the two classic format functions that report expressions
// offer (FormatFloat and FormatDateTime with day-month-year patterns).

#include "platform/report/ReportTypes.h"
#include "platform/rtl/Currency.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace zorv {

// Amount with `decimals` places (0..4), rounded half away from zero; a value
// that rounds to zero has no sign.
QString formatAmountBr(Currency value, int decimals = 2, bool thousands = true,
                       NegativeStyle negative = NegativeStyle::Minus);
// The same for a double (rates, quantities): read as its 15 significant
// digits (Currency.h) before rounding, so 2.675 shows as "2,68". decimals 0..15.
QString formatNumberBr(double value, int decimals = 2, bool thousands = true,
                       NegativeStyle negative = NegativeStyle::Minus);

// The text of a value under a format. `negative` is the report's style, used
// when the format has none. Null gives "". Accepts the stored forms of
// Field.h (Currency, qlonglong, double, QString, QDate, QDateTime, bool) and
// QTime and int.
QString formatReportValue(const QVariant &value, const ReportFormat &format,
                          NegativeStyle negative = NegativeStyle::Minus);

// True for the numeric types above (Currency included).
bool isNumericValue(const QVariant &value);
// True when the value is a number equal to zero.
bool isZeroValue(const QVariant &value);

// FormatFloat of report expressions: '0' digit, '#' optional digit, '.'
// decimal point, ',' (anywhere in the integer part) grouping, text in quotes
// or any other character as a literal; up to three sections
// "positive;negative;zero" (the negative section gets the absolute value).
// Output in the Brazilian form: FormatFloat("#,##0.00", 1234.5) == "1.234,50".
QString formatFloatPattern(const QString &pattern, const QVariant &value);

// FormatDateTime of report expressions: d dd ddd dddd, m mm mmm mmmm (month;
// minutes right after an hour), yy yyyy, h hh, n nn (minutes), s ss, z zzz,
// 'quoted' or "quoted" literals; Portuguese day and month names.
QString formatDateTimePattern(const QString &pattern, const QDateTime &value);

// "dd/mm/yyyy" (also d/m/yy) into a date; an invalid QDate when it is not one.
QDate parseDateBr(const QString &text);

} // namespace zorv
