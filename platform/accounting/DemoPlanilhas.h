#pragma once
// What the sample database offers for cost-centre splits and entry
// templates:
//  - the sample's online-plan configuration names the chart, the histories
//    plan and the cost-centre plan the companies use, so templates made on
//    it fit them;
//  - a prepared split of the electricity expense of the head office over
//    three cost centres (kRateioPreparado), which the entry screen proposes
//    when that account is apportioned;
//  - a monthly template "Despesas fixas mensais" with entries dated in the
//    sample's last month: the rent, electricity given by a formula and split
//    over two cost centres by percentages, and the bank fees on the 31st,
//    one of them with an explanatory note. Importing it into the next month
//    moves each day into that month.
// Keys come from the key service, as the screens' own would. Part of
// DemoDatabase::create: joins its transaction.

#include "platform/db/Connection.h"

#include <QString>

namespace zorv::demoPlanilhas {

constexpr int kEmpresa = 1;
inline const char *kContaRateada = "4.2.2.01.002";   // Energia Elétrica
inline const char *kContaAluguel = "4.2.2.01.001";
inline const char *kContaTarifas = "4.3.1.01.003";
inline const char *kContaBanco = "1.1.1.02.001";
inline const char *kNomePlanilha = "Despesas fixas mensais";

// The prepared split of kContaRateada: (cost centre, percentage).
struct ParcelaPreparada {
    int tpcc;
    const char *percentual;
};
inline constexpr ParcelaPreparada kRateioPreparado[] = {{2, "40.0000"}, {3, "35.0000"}, {7, "25.0000"}};

struct DemoPlanilhasCriada {
    int planilha = 0;        // the template's code
    int lancamentos = 0;     // its entries
    int contaRateada = 0;    // account code of kContaRateada
};

// Creates everything above for a sample whose last month is lastMonth (yyyymm).
DemoPlanilhasCriada cria(Connection &c, int lastMonth);

} // namespace zorv::demoPlanilhas
