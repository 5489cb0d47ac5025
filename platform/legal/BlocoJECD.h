#pragma once
// The statements of block J of the ECD: for each closing period a J005 with
// its balance sheet (J100), income statement (J150), retained-earnings or
// equity statement (J210/J215) and the attached rich-text files (J800), and
// the substitution term (J801) of a book that replaces another. The values
// come from the formula plans the user chose (through the formula
// evaluator) or, for J150, from the referential preparation of the chart.

#include <QHash>
#include <QString>
#include <QStringList>

namespace zorv {

class Connection;
class SaidaRegistrosECD;
struct OpcoesExportacaoECD;

// Writes every J005 of the book's closing periods with its children, then
// the J801. Lines that cannot become a valid record, and statements left
// out, are told in `avisos` (may be null).
void GravaDemonstracoesECD(Connection &db, const OpcoesExportacaoECD &op,
                           SaidaRegistrosECD &saida, QStringList *avisos);

// The aggregation code (COD_AGL of I052) of each analytic account of the
// company's chart: account code -> the code of the D line of the balance
// sheet or income-statement plan that takes the account. Accounts no D
// line takes are absent.
QHash<int, QString> CodigosAglutinacaoECD(Connection &db, const OpcoesExportacaoECD &op);

} // namespace zorv
