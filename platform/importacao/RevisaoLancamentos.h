#pragma once
// The rows an entry import shows in its review and posts: the datasets the
// import worker fills, the review screens edit and the posting reads.
//
// "Lançamentos" (CriaLancamentosRevisao), one row per entry to post:
//   bdCHAVE            sequence 1, 2, … (the server keys replace it at posting)
//   bdCODEMP           company that receives the entry (the head office or a branch)
//   bdDATA             date
//   bdDEBITO, bdCREDITO  accounts (BDCODTPLA of bdcodplapadrao); null: none
//   bdCODTERCEIROD, bdCODTERCEIROC  participants (BDCODTER); null: none.
//                      With bdALTTERD/C = 1 the code is the sequence of a row
//                      of "Participantes" (created by the same import)
//   bdTIPOTERD, bdTIPOTERC  BDPARTICIPANTE of the debit / credit account
//   bdALTTERD, bdALTTERC    1: the participant is one the import creates
//   bdALTCODTERCEIROD, bdALTCODTERCEIROC  participant chosen in the review
//   bdVALOR            value (Currency)
//   bdCODTPHI          history (BDCODTPHI of bdCODHIST); null: none
//   bdLOTE, bdDCTO, bdCOMPL  batch, document, complement (texts)
//   bdcodplapadrao, bdCODHIST  chart and history plan of the row
//   BDCONTABILIZACAO   0 both books, 1 fiscal, 2 corporate
//   BDCONCD, BDCONCC   'TRUE' / 'FALSE': reconciled sides
//   BDNOTAEXP          explanatory note (text; empty: none)
//   BDCODEMPREEACAOD, BDCODUNIIMOBACAOD, BDCODEMPREEACAOC, BDCODUNIIMOBACAOC
//   BDLINHA            line of the file the entry came from
//   BDDEBITOARQ, BDCREDITOARQ, BDTERCEIRODARQ, BDTERCEIROCARQ, BDHISTORICOARQ
//                      the file's texts of the account, participant and
//                      history fields, kept so that an unknown code can be
//                      named (the code field is then null while the text is not)
//
// "Rateios" (CriaRateiosRevisao): cost-centre splits of the entries, not a
// group of the review tree: bdCHAVE (the entry's sequence, renumbered with
// it), BDDEBCRE (0 debit, 1 credit), BDCODCENTRO, BDCODTPCC, BDVALOR
// (Currency), BDPERCENTUAL (Float).
//
// "Participantes" (CriaParticipantesRevisao): participants the import
// creates: BDCODTER (sequence; the server key replaces it) and the other
// columns of TTERCEIRO the review lists.

#include <QObject>
#include <QString>

namespace zorv {

class ClientDataSet;

inline const QString C_GRUPO_LANCAMENTOS = QStringLiteral("Lançamentos");
inline const QString C_GRUPO_PARTICIPANTES = QStringLiteral("Participantes");
inline const QString C_GRUPO_RATEIOS = QStringLiteral("Rateios");

// Empty datasets with those fields, owned by owner, named by their group.
ClientDataSet *CriaLancamentosRevisao(QObject *owner);
ClientDataSet *CriaRateiosRevisao(QObject *owner);
ClientDataSet *CriaParticipantesRevisao(QObject *owner);

} // namespace zorv
