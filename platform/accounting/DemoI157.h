#pragma once
// The sample database's I157 preparation: the company changed its chart at
// the start of the sample year, so the ECD it delivered for the year before
// carries an old chart. That file is written by demoI157::escreveArquivo
// and read into preparation 1 of the sample chart through the preparation
// manager, with most old accounts mapped onto the sample chart.
//
// Its closing balances are the head office's opening position, the capital
// paid in by the sample's first entry: the two old banks together make the
// Banco do Brasil account, the old capital the subscribed capital, every
// other account is at zero. The old cash account is deliberately off by
// 1.500,00 (the sample's cash starts empty) and its counterpart, an old
// loan from partners, is left unmapped for the user to map. Against the
// opening entries alone every mapped account agrees but the cash.

#include "platform/db/Connection.h"

#include <QString>

namespace zorv::demoI157 {

constexpr int kPreparacao = 1;

// Writes the delivered file of the year before the sample year (the sample
// ends in lastMonth) to the path given.
void escreveArquivo(Connection &c, const QString &caminho, int lastMonth);
// Writes the file to the application's data folder and loads it into
// preparation 1 of the sample chart, mapped. Part of DemoDatabase::create:
// joins its transaction.
void criaPreparacao(Connection &c, int lastMonth);
// The same with the file at a path of the caller's.
void criaPreparacao(Connection &c, int lastMonth, const QString &caminho);

} // namespace zorv::demoI157
