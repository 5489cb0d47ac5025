#pragma once
// What the sample database offers for the entry complements and the cost
// centres on the entry screen, all in the head office:
//  - the cost-centre plan of the companies and the prepared split of the
//    electricity expense (demoPlanilhas) serve the split editor and the
//    direct cost centres; nothing is added for them;
//  - a financial investment whose credits ask for the withheld income tax
//    (kContaAplicacao);
//  - an investment in a subsidiary valued by the equity method
//    (kContaInvestimento) and its goodwill kept as a subaccount of it
//    (kContaMaisValia, nature kNaturezaMaisValia, whose explanation code 60
//    asks for the investee's CNPJ);
//  - real estate for sale controlled by development (kContaImoveis), the head
//    office a developer with one development (kEmpreendimento) and one unit;
//  - a bank-fee revenue mapped, in the company's preparation of secondary
//    chart 1 (the financial institutions' chart), to a "7…" account valid
//    from kAnoInicioCosif on: its entries carry DES-IF data.
// The sample has no individual's company and no rural producer: the
// Carnê-Leão and rural-producer complements have nothing to show here.
// The new accounts are part of DemoDatabase::chart() (its added accounts).
// Part of DemoDatabase::create: joins its transaction.

#include "platform/db/Connection.h"

namespace zorv::demoComplementos {

constexpr int kEmpresa = 1;
inline const char *kContaAplicacao = "1.1.1.03.004";
inline const char *kContaImoveis = "1.1.3.01.008";
inline const char *kContaInvestimento = "1.2.2.01.004";
inline const char *kContaMaisValia = "1.2.2.01.005";
inline const char *kContaTarifas = "3.3.1.01.005";

// The subaccount nature of the goodwill and its explanation code.
constexpr int kNaturezaMaisValia = 60;
constexpr int kCodExpMaisValia = 60;

constexpr int kEmpreendimento = 1;
inline const char *kNomeEmpreendimento = "Residencial Aurora Parque";
constexpr int kUnidade = 101;
inline const char *kDescricaoUnidade = "Apartamento 101 - Torre A";

// Secondary chart 1: the "7…" account the bank fees are mapped to.
constexpr int kPlanoCosif = 1;
constexpr int kContaCosif = 3;
inline const char *kCtalonCosif = "7.1.7.10";
constexpr int kAnoInicioCosif = 2015;

struct DemoComplementosCriada {
    int aplicacao = 0;      // account codes of the accounts above
    int imoveis = 0;
    int investimento = 0;
    int maisValia = 0;
    int tarifas = 0;
    bool empreendimento = false; // the development register exists and holds kEmpreendimento
};

// Flags the accounts, maps the bank fees and registers the development.
DemoComplementosCriada cria(Connection &c);

} // namespace zorv::demoComplementos
