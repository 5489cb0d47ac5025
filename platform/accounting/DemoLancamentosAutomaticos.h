#pragma once
// What the sample database offers for automatic entries and the budget, in
// the head office (which has a cost-centre plan):
//  - a bank loan taken on the 1st of the sample's last month and paid back
//    in 12 monthly instalments from the 15th of the next month ("Parcelamento",
//    "Pagamento"): the provision debits the bank and credits the loans
//    payable, every instalment debits the loans payable and credits the bank;
//    the instalment debit side is split between the board and finance
//    (60/40), the provision debit side is not split. Nobody settled an
//    instalment yet and the scheduler does not post it;
//  - the yearly insurance premium paid on the 10th of the last month and
//    appropriated monthly from the last day of that month ("Apropriação"),
//    both the provision and the instalments marked for the scheduler;
//  - the budget of each calendar year the sample covers for accounts moved
//    every month (salaries, bank fees, depreciation), and for the last
//    month's year the salaries of the cost centre that carries the largest
//    share of that month's payroll.
// The instalment rows are those the automatic-entry screen's save writes:
// every instalment takes the total over the quantity rounded down to cents,
// the last one the remainder. These are stored rows only: no entry is
// posted. Keys come from the key service, as the screen's own would. Part
// of DemoDatabase::create: joins its transaction.

#include "platform/db/Connection.h"

namespace zorv::demoLancamentosAutomaticos {

constexpr int kEmpresa = 1;
inline const char *kContaBanco = "1.1.1.02.001";        // Banco do Brasil S.A.
inline const char *kContaEmprestimos = "2.1.2.01.001";  // Empréstimos Bancários
inline const char *kContaSegurosAApropriar = "1.1.4.01.001";
inline const char *kContaSeguros = "4.2.2.03.005";
inline const char *kContaSalarios = "4.2.1.01.001";
inline const char *kContaTarifas = "4.3.1.01.003";
inline const char *kContaDepreciacao = "4.2.2.03.010";
inline const char *kDescricaoEmprestimo = "Empréstimo bancário - capital de giro";
inline const char *kDescricaoSeguro = "Seguro empresarial - apólice anual";
inline const char *kValorEmprestimo = "50000.00";
inline const char *kValorSeguro = "7200.00";
constexpr int kParcelas = 12;
// The split of the loan's instalment debit side: (cost centre, percentage).
struct RateioDemo {
    int tpcc;
    const char *percentual;
};
inline constexpr RateioDemo kRateioParcelas[] = {{2, "60.0000"}, {3, "40.0000"}};

struct DemoLancamentosAutomaticosCriados {
    qint64 emprestimo = 0;  // automatic entry key of the loan
    qint64 seguro = 0;      // automatic entry key of the insurance
    int orcamentos = 0;     // budget rows written
};

// Creates everything above for a sample whose last month is lastMonth (yyyymm).
DemoLancamentosAutomaticosCriados cria(Connection &c, int lastMonth);

} // namespace zorv::demoLancamentosAutomaticos
