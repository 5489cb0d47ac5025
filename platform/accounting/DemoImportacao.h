#pragma once
// What the sample database offers for importing a client's entries:
//  - the text layout "Extrato do cliente (;)" (kLayoutTexto): fields
//    separated by ";" in the order date, debit, credit, value, history,
//    complement, document;
//  - the spreadsheet layout "Planilha do cliente" (kLayoutPlanilha): the
//    same columns A … G after a title row, then fine, interest and discount
//    in H, I and J;
//  - the exchange plan "Contas do cliente" (kPlanoTroca) of the sample's
//    online plan with one action: the client's account "CAIXA", on either
//    side, becomes "Caixa Geral";
//  - the spreadsheet preparation of the online plan: the accounts and
//    histories of the fine, interest and discount entries.
// Part of DemoDatabase::create: joins its transaction.

#include "platform/db/Connection.h"

namespace zorv::demoImportacao {

constexpr int kLayoutTexto = 1;
constexpr int kLayoutPlanilha = 1;
constexpr int kPlanoTroca = 1;

void cria(Connection &c);

} // namespace zorv::demoImportacao
