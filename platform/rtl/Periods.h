#pragma once
// Dates and accounting months.
//
// A month is an int yyyymm (202402 is February 2024), the form every table
// and screen keeps. A valid month has a year 1..9999 and a month 1..12.
// Functions that compute from a month throw std::invalid_argument for an
// invalid one; check with isValidAnoMes() where the month comes from input.
//
// Date texts are written and read by hand, never through the machine's
// locale: "dd/MM/yyyy" for people, "MM/dd/yyyy" for the SQL texts that need
// it, ISO "yyyy-MM-dd" for the database.

#include <QDate>
#include <QString>

#include <optional>

namespace zorv {

// --- months (yyyymm) ---

bool isValidAnoMes(int yyyymm);
// year * 100 + month; 0 for an invalid date (0 is never a valid month).
int anoMes(const QDate &date);
// Builds yyyymm; std::invalid_argument for a year outside 1..9999 or a month outside 1..12.
int makeAnoMes(int year, int month);
int yearOf(int yyyymm);    // 2024 for 202402 (not validated)
int monthOf(int yyyymm);   // 2 for 202402 (not validated)

QDate firstDayOfMonth(int yyyymm);
QDate lastDayOfMonth(int yyyymm);   // 29/02 in leap years
// The month n months later (n < 0 goes back): incMonth(202411, 3) == 202502.
// std::out_of_range when the result leaves the years 1..9999.
int incMonth(int yyyymm, int n);
// Months from a to b: monthsBetween(202311, 202402) == 3; negative when b is before a.
int monthsBetween(int a, int b);

// "mm/yyyy": refComBarras(202402) == "02/2024".
QString refComBarras(int yyyymm);
// Reads "mm/yyyy" (also "m/yyyy"); nullopt for anything else or an invalid month.
std::optional<int> parseRefComBarras(const QString &text);

// --- dates ---

// "dd/MM/yyyy" and "MM/dd/yyyy"; "" for an invalid date.
QString formatDMY(const QDate &date);
QString formatMDY(const QDate &date);
// Strict readers: day and month of one or two digits, a four-digit year,
// '/' between them, blanks around ignored; a date that does not exist
// (31/02/2025, 29/02/2023) gives nullopt.
std::optional<QDate> parseDMY(const QString &text);
std::optional<QDate> parseMDY(const QString &text);

// ISO "yyyy-MM-dd" for the database; "" for an invalid date.
QString toIsoDate(const QDate &date);
// Reads "yyyy-MM-dd" exactly (two-digit month and day). A time part after
// 'T' or a blank ("2024-02-29 00:00:00"), as some drivers give for a date
// column, is ignored. nullopt for anything else.
std::optional<QDate> fromIsoDate(const QString &text);

} // namespace zorv
