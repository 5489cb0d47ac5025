#pragma once
// The template of the auxiliary ledger of subaccounts
// (TfrRelRazaoAuxiliarSubcontas), kept in the product's library as
// kRelRazaoSubcontasTemplate.
//
// It prints over the rows of TContasPlanosMGR::GetRazaoAuxiliarSubcontas,
// ordered by the account's classification, then date, key and side, A4
// landscape:
//
//   group header  "Subconta:" and the account (reduced code, classification
//                 or both as the screen's rgImpCta says: 0, 1, 2) and name
//   column header date, key, D/C, correlated account, nature, asset code,
//                 investee CNPJ, item, description, recognition date,
//                 instalment, adoption, value
//   detail        one line per entry side with subaccount data
//   group footer  "Total da conta" with the debits and the credits
//   summary       "Total geral" with the debits and the credits
//
// The exports (CSV, spreadsheets) write one line per entry side: account,
// account name, date, key, D/C, correlated account, nature, asset code,
// CNPJ, initial quantity, item, description, recognition date, instalment,
// adoption and value.

#include "platform/report/ReportModel.h"

namespace zorv {

inline constexpr const char *kRelRazaoSubcontasTemplate = "frRelRazaoAuxiliarSubcontas";

ReportDefinition ModeloRazaoAuxiliarSubcontas();

} // namespace zorv
