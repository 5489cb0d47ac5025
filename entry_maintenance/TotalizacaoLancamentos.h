#pragma once
// Counts and sums of the entries an entry query lists: of the whole list
// (one aggregate over the list's statement, read without its order) or of
// rows picked in its grid. Amounts are kept exact (Currency, ten-thousandths)
// and summed without rounding.
//
// What counts: every row of the list counts in the rows, the debit rows
// (those with a debit account) and the credit rows; the values take only
// ordinary entries and group rows of a grouped list, never the entries
// listed inside the expanded group (their value is already in their group
// row). The general count is debit rows plus credit rows, so an entry with
// both accounts counts twice there.

#include "platform/accounting/TFiltroLancamentoMGR.h"
#include "platform/rtl/Currency.h"

#include <QList>

namespace zorv {

class ClientDataSet;
class Connection;

struct TTotaisLancamentos {
    qint64 Linhas = 0;       // "Total de lançamentos linha:"
    qint64 Debitos = 0;      // "Total de débitos:"
    qint64 Creditos = 0;     // "Total de créditos:"
    qint64 Geral = 0;        // "Total de lançamentos geral:"
    qint64 Agrupados = 0;    // "Total de lançamentos agrupados:"
    qint64 Grupos = 0;       // "Total de grupos:"
    Currency ValorLinha;
    Currency ValorDebito;
    Currency ValorCredito;
    Currency ValorGeral;
    // Debit value minus credit value: negative when the credits weigh more.
    Currency Diferenca() const { return ValorDebito - ValorCredito; }
};

class TLancamentoMGR;

// The aggregate statement over the list's statement body (its order is not
// part of it; the caller hands TComandoSql::corpo, never cut text).
// agrupada: the body carries the grouping columns of a grouped list
// (BDGRUPO, BDAGRUPADOR, BDTOTLAN); without them every row is an entry.
QString SelectTotalizacaoLancamentos(const QString &corpoLista, bool agrupada = true);

// The list the manager's filter description chooses, built without its
// order: a grouped list with its group rows; any other one row per entry
// with the entry table's own columns (the same rows, without the joins
// that only name things for the grid).
TComandoSql ComandoTotalizacao(const TLancamentoMGR &mgr, bool *agrupada = nullptr);

// Totals of the whole list of that statement (its ordem is ignored).
TTotaisLancamentos TotalizaLancamentos(Connection &c, const TComandoSql &lista, bool agrupada = true);
// Totals of the list the manager's filter description chooses.
TTotaisLancamentos TotalizaLancamentos(const TLancamentoMGR &mgr);

// Totals of the given rows (0-based) of the query's dataset, its cursor
// left where it was. A row inside the expanded group is skipped.
TTotaisLancamentos TotalizaLinhas(ClientDataSet &ds, const QList<int> &linhas, const TExpandirRecord &expandido);

} // namespace zorv
