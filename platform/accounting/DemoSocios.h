#pragma once
// The partners of the sample head office and what paying them needs:
//  - the city 999999 "EXTERIOR", the city of a partner or company abroad;
//  - three partners of the head office (kEmpresa): the responsible director
//    the ECD sample registers (1), a second resident individual (2) and a
//    holding company with its CNPJ (3), with quotas of 50, 30 and 20 % of the
//    capital from the first sample month; each partner is a participant
//    (TTERCEIRO) and its register names the accounts its payments use:
//    "Lucros a Distribuir" (the holding: "Dividendos a Pagar") with the
//    partner as participant, "Convênios e Planos de Saúde a Pagar",
//    "IRRF sobre Lucros Distribuídos a Recolher", "IRRF a Compensar de
//    Sócios" and, for interest on equity, "Juros sobre o Capital Próprio a
//    Pagar" with the partner as participant; the two payable accounts ask
//    for a participant;
//  - "Lucros do Exercício a Distribuir", a formula account of the equity
//    the distribution takes as its base account: the year's result,
//    CONTA(revenues, costs and expenses, "Resultado do Exercício"), so that
//    its credits minus debits give the profit whether the year-end closing
//    is counted or ignored;
//  - a health-plan entry of partner 2 (kLancamentoPlanoSaude) with two
//    dependants;
//  - the index "TJLP" (kIndiceTJLP) with a monthly value (percent, four
//    decimals) for every month of the sample year and the year before.
// No entry is posted. Part of DemoDatabase::create, after the ECD sample's
// partner: joins its transaction.

#include "platform/db/Connection.h"
#include "platform/rtl/Currency.h"

namespace zorv::demoSocios {

constexpr int kEmpresa = 1;
constexpr int kIndiceTJLP = 1;
constexpr int kLancamentoPlanoSaude = 1;
constexpr int kCidadeExterior = 999999;
// The partners of kEmpresa by code.
constexpr int kSocioDiretor = 1;
constexpr int kSocioPessoaFisica = 2;
constexpr int kSocioHolding = 3;

// The sample chart's accounts of the partners' payments, by code.
struct ContasSocios {
    int lucrosAcumulados = 0;   // "Lucros Acumulados": the distribution's debit
    int resultadoExercicio = 0; // "Resultado do Exercício", where the closing puts the year's result
    int baseLucro = 0;          // "Lucros do Exercício a Distribuir" (formula)
    int lucrosADistribuir = 0;  // partner's net (individuals)
    int dividendosAPagar = 0;   // partner's net (the holding)
    int convenios = 0;          // agreements and health plan deducted
    int irrfDistribuicao = 0;   // IRRF withheld on distributions (liability)
    int irACompensar = 0;       // IRRF the partners still owe (asset)
    int capital = 0;            // "Capital Subscrito": the equity of interest on equity
    int despesaJcp = 0;         // "Juros sobre o Capital Próprio" (expense)
    int jcpAPagar = 0;          // "Juros sobre o Capital Próprio a Pagar"
    int irrfJcp = 0;            // IRRF withheld on interest on equity (liability)
};
ContasSocios contas();

// The TJLP of a month (yyyymm) as the sample registers it, in percent.
Currency taxaTJLP(int anoMes);

// Creates the above for the sample that ends in lastMonth (yyyymm).
void cria(Connection &c, int lastMonth);

} // namespace zorv::demoSocios
