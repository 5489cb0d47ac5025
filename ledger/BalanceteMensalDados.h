#pragma once
// The rules of the comparative trial balance screen that need no window:
// amounts as the screen writes them, the colour of a row, the titles of
// the period columns, the entries' period of a focused column and the
// filter of the checked accounts.

#include "platform/rtl/Currency.h"

#include <QColor>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace zorv {

// An amount with two decimals in the Brazilian form and the sign
// presentation of the options: 0 "-1.000,00", 1 "1.000,00-", 2 "(1.000,00)".
// The flags and the column are those the report functions take; only the
// presentation, the decimals and the separators act here.
QString getFormataValorRelatorio(Currency valor, bool mostraZero, bool negrito, int coluna, int apresentacaoSinais,
                                 int decimais, QChar separadorDecimal, QChar separadorMilhar);

// The font colour of a cell: red when destacaInverso and the amount is
// negative (against the account's nature), otherwise with destacarAnalit
// blue for synthetic (0) and green for type 2; otherwise `atual`.
QColor corLinhaBalancete(Currency valor, int tipoConta, bool destacaInverso, bool destacarAnalit, const QColor &atual);

// The title of a period column: "mm/yyyy" (monthly), "yyyy" (yearly) or
// "mm/yyyy a mm/yyyy" (quarterly), from the period's first and last month.
QString tituloColunaBalancete(int modelo, int primeiroMes, int ultimoMes);

// The months of the entries an amount column stands for: the digits of its
// field (BDSALDO202403) give month m; monthly m..m, quarterly m to the end
// of m's quarter, yearly m..m + 11. Any other field ("BDSALDO_ANTERIOR",
// no field) gives the whole period.
QPair<int, int> periodoLancamentosBalancete(const QString &campo, int modelo, int refIni, int refFin);

// The filter of the checked accounts: " BDCTALON = 'cl'" per key, with
// " and bdcodempfilial = n" when rows are per branch in the "Empresa/Conta"
// order, joined with "or"; with a branch filter "(accounts) and (branches)".
// Classifications are quoted (single quotes doubled).
struct ContaMarcadaBalancete {
    QString classificacao;
    int filial = 0;
};
QString filtroContasMarcadas(const QList<ContaMarcadaBalancete> &contas, bool porFilialEmpresaConta,
                             const QString &filtroFiliais);
// "BDCODEMPFILIAL = 1 or BDCODEMPFILIAL = 2" of the checked branches.
QString filtroFiliaisBalancete(const QList<int> &filiais);

} // namespace zorv
