#pragma once
// The balance of one account, or of several summed, over a period and a
// head office with its branches: what the profit-distribution and the
// interest-on-equity processes take as their base value.
//
// Read from the kept balances (SaldosMGR.h): the yearly sums for the years
// before the period's first year, the monthly sums after, so the cost is
// that of the accounts and months asked for, never of the entries. A period
// that starts or ends inside a month is corrected from that month's entries
// of the accounts (indexes IX_TLAN_DEBITO / IX_TLAN_CREDITO), as the trial
// balance does. With ignoraZeramento the year-end closings (entry type
// tlZeramento) dated inside the period are taken out of the period's debits
// and credits; closings before the period stay in the previous balance.
//
// Accounts: an analytic account counts as itself; a synthetic (or
// consolidated) one as the sum of the analytic accounts under its
// classification. The same account given twice counts once.
//
// The same computation answers by name as the routine
// SP_RETORNA_SALDO_MATRIZFILIAL_X (StoredProcedures.h), with twelve
// positional arguments:
//   0 company, 1 companies as text ("1,2,3"; empty: the company),
//   2 account, 3 initial date, 4 final date (QDate, ISO or 'MM/DD/YYYY'
//   text, quotes allowed), 5 ignore zeroing (0/1), 6 and 7 unused (null),
//   8 reference month (yyyymm, unused), 9 unused, 10 book (1 fiscal,
//   2 corporate, 0 every book), 11 unused;
// and one row: SALDO_DEB, SALDO_CRE, SALDO_ATUAL, SALDO_ANTERIOR and
// MOVIMENTO (SALDO_DEB - SALDO_CRE), all Currency.

#include "platform/db/Connection.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/Excecao.h"

#include <QDate>
#include <QList>
#include <QString>

namespace zorv {

// A balance that cannot be read as asked (Portuguese message for the user).
class ESaldoMatrizFilial : public EZorvanta {
public:
    explicit ESaldoMatrizFilial(const QString &mensagem) : EZorvanta(mensagem) {}
};

struct ParametrosSaldoMatrizFilial {
    int empresa = 0;            // the company whose chart the accounts belong to
    QList<int> empresas;        // head office and ticked branches; empty: the company alone
    QList<int> contas;          // summed
    QDate dataInicial, dataFinal;
    bool ignoraZeramento = false;
    int livro = 1;              // 1 fiscal (books 0 and 1), 2 corporate (0 and 2), 0 every book
};

// anterior and atual are signed debit minus credit, as kept; the caller
// reads them by the account's nature where it must.
struct ResultadoSaldoMatrizFilial {
    Currency debitos, creditos, atual, anterior;
    Currency movimento() const { return debitos - creditos; }
};

class SaldoMatrizFilial {
public:
    // Throws ESaldoMatrizFilial for a missing company, account or date, a
    // final date before the initial one, or an account the chart lacks.
    static ResultadoSaldoMatrizFilial Calcula(Connection &c, const ParametrosSaldoMatrizFilial &p);

    // Registers SP_RETORNA_SALDO_MATRIZFILIAL_X when it is not yet (the chart
    // manager does it on creation; calling it again does nothing).
    static void Registra();
    static void Remove();
    static const QString &Nome();   // "SP_RETORNA_SALDO_MATRIZFILIAL_X"
};

} // namespace zorv
