#pragma once
// The year-end closing of the sample database:
//  - the online booking configuration of the sample chart (TPLANO_CONF_ONLINE)
//    that every sample company uses;
//  - two histories of the closing ("Encerramento do exercício" and
//    "Transferência do resultado do exercício");
//  - the ordinary closing preparation of that online plan, complete for
//    every periodicity (annual, the four quarters, monthly): the result
//    accounts zeroed against "Resultado do Exercício", both sides on each
//    entry, and the result moved to "Lucros Acumulados" or "(-) Prejuízos
//    Acumulados";
//  - encerraAno, the closing of a company's calendar year made by the
//    closing engine as the closing screen makes it (closing rows, keys,
//    undoable). The sample's own year-end closings are still those of
//    demoExportacaoECD::criaEncerramento: the reports' golden files of the
//    sample are drawn from them.
// Part of DemoDatabase::create: joins its transaction.

#include "platform/db/Connection.h"

#include <QDate>
#include <QString>

namespace zorv::demoEncerramento {

// The online plan of the sample and the histories of its closings.
constexpr int kPlanoOnline = 1;
constexpr int kHistoricoEncerramento = 90;
constexpr int kHistoricoTransferencia = 91;

// Creates the online plan, puts it on every sample company, adds the two
// histories and writes the six rows of the closing preparation.
void criaPreparacao(Connection &c);

// The accounts of the sample chart the preparation names, by code:
// counterpart, profit and loss; and the accounts a closing ticks (the top
// title of each result group), "12,40".
struct ContasEncerramento {
    int resultado = 0, lucros = 0, prejuizos = 0;
    QString contasZerar;
};
ContasEncerramento contas();

// Closes inicio..fim of the company in the book (1 fiscal: the balances of
// books 0 and 1 zeroed by entries of book 1; 2 corporate) through
// TEncExercicioMGR::EncerrarExercicio, dated fim, the result transferred on
// fim. Returns the key of the closing made, 0 when nothing had a balance.
// Raises when the engine reports a problem.
qint64 encerraAno(Connection &c, int empresa, const QDate &inicio, const QDate &fim, int livro = 1);

} // namespace zorv::demoEncerramento
