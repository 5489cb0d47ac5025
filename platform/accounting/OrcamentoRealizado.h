#pragma once
// The realised side of the budget: each month's movement of one account of
// a company (optionally of one cost centre) in one year, read from the kept
// balances (SaldosMGR.h), so the cost grows with the months asked for, never
// with the entries.
//
// The movement is read on the account's nature: groups 1 to 3 (liabilities,
// equity, revenue) credit minus debit, the others debit minus credit. Every
// book counts (a "both books" entry once). A cost centre above 0 reads the
// kept cost-centre balances of the company's cost-centre plan; 0 reads the
// account's own. Months after the reference month (yyyymm) give 0.
//
// It answers by name as the routine ZORV_SP_RETORNA_SALDO_CONS_ORCA
// (StoredProcedures.h), with seven positional arguments: company, account,
// cost centre, year, reference month, and two constants the callers pass
// (99 and 0) that change nothing; one row with the columns BDSAL01 to
// BDSAL12 (Currency).

#include "platform/db/Connection.h"
#include "platform/rtl/Currency.h"

#include <QString>

#include <array>

namespace zorv {

class OrcamentoRealizado {
public:
    using Meses = std::array<Currency, 12>;

    static Meses Calcula(Connection &c, int empresa, int conta, qint64 centroCusto, int ano, int referencia);

    // Registers ZORV_SP_RETORNA_SALDO_CONS_ORCA when it is not yet (the
    // budget manager does it on creation; calling it again does nothing).
    static void Registra();
    static void Remove();
    static const QString &Nome(); // "ZORV_SP_RETORNA_SALDO_CONS_ORCA"
};

} // namespace zorv
