#pragma once
// Posting a reviewed entry import: the rows of "Lançamentos", their splits
// ("Rateios") and the participants the import creates ("Participantes")
// (RevisaoLancamentos.h) become entries in one transaction, all or nothing.
//
// In order, inside one transaction (joining the caller's):
//  1. refusal while any row still has an unresolved account, participant or
//     history (a code null while the file's text is not): EImportacao naming
//     up to ten rows and the count; nothing is written;
//  2. the participants of "Participantes" are created (TTERCEIRO and its
//     TTERCEIRO_REF row of the month) under keys of the key service, and
//     their keys replace the import's sequence in bdCODTERCEIROD/C of the
//     rows with bdALTTERD/C = 1; a participant chosen in the review
//     (bdALTCODTERCEIROD/C) wins over the file's;
//  3. the entry keys are reserved per company (consecutive, after the
//     entries the company already has), unless the caller reserved them;
//     once posted, the rows and their splits take them (the datasets keep
//     the server keys afterwards);
//  4. the entries go through the entry store's batch path (balances, locks
//     and archived periods, explanatory notes, reconciled sides);
//  5. with the automatic-transaction flag, the SPED transactions of the
//     period of the posted entries (company and branches);
//  6. one audit record naming the file and the counts.

#include "platform/accounting/TLancamentoMGR.h"
#include "platform/importacao/RegistroImportado.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <vector>

namespace zorv {

class ClientDataSet;
class Connection;

struct OpcoesGravacaoImportacao {
    int empresa = 0;                 // the company of the import (head office of the branches)
    int tipoLancamento = 8;          // BDTIPOLAN of the posted entries (tlIntegracao_TXT)
    bool transacaoAutomatica = true; // SPED transactions generated after posting
    QDate dataInicial, dataFinal;    // the import's period (empty: the posted entries' own)
    QString arquivo;                 // the file imported (for the audit)
    bool registrarLog = true;        // the audit record
    // Keys the caller reserved already (the review's worker, in the same
    // transaction): the import's sequence of an entry -> its key in the
    // row's company, of a participant -> its code. When either is given the
    // datasets are left as they are: the caller renumbers them once
    // everything is stored.
    const QHash<qint64, qint64> *chavesLancamentos = nullptr;
    const QHash<qint64, qint64> *chavesParticipantes = nullptr;
    // False: a caller that reads the keys from ResultadoGravacaoImportacao::
    // chaves and nothing else of the datasets afterwards (a migration) spares
    // rewriting every row. Rows that refer to participants the import
    // created (or the participants dataset) are renumbered all the same.
    bool renumerarConjuntos = true;
    // True: the new keys of a company follow the entries' dates (rows of a
    // date in the rows' order) instead of the rows' order. The entry store
    // writes a batch in date order; keys that rise with it append to the
    // key indexes instead of landing all over them, which on a large import
    // in no date order (a migration) is most of the cost of writing it.
    bool chavesPorData = false;
};

struct ResultadoGravacaoImportacao {
    int lancamentos = 0;
    int rateios = 0;
    int participantes = 0;
    int transacoes = 0;              // SPED transactions formed
    qint64 primeiraChave = 0;        // first key given to the company of the import (0: none)
    // The key each row of "Lançamentos" was posted under, in the rows' order.
    std::vector<qint64> chaves;
};

// rateios and participantes may be null (none). The datasets are changed in
// place: keys renumbered, participants' keys put into the rows (see
// renumerarConjuntos).
ResultadoGravacaoImportacao GravaImportacaoLancamentos(Connection &c, ClientDataSet &lancamentos, ClientDataSet *rateios,
                                                      ClientDataSet *participantes,
                                                      const OpcoesGravacaoImportacao &opcoes);

// An import posted straight from its resolution, without the review
// datasets between (a migration, which is never reviewed): the entries as
// the entry store takes them and, in the same order, what the file said of
// each. The import's sequence of an entry is its position + 1.
struct LinhaImportacaoResolvida {
    qint64 linha = 0;       // the line of the file (spreadsheet: its row)
    // The file's texts of the codes (empty when it gave none).
    QString debitoArq, creditoArq, terceiroDArq, terceiroCArq, historicoArq;
    // The kind of participant of each side's account (-1: no account).
    int tipoTerceiroD = -1, tipoTerceiroC = -1;
};

struct LancamentosImportacaoResolvidos {
    std::vector<Lancamento> lancamentos;
    std::vector<LinhaImportacaoResolvida> linhas;
    void clear()
    {
        lancamentos = {};
        linhas = {};
    }
};

// The same posting from resolved entries: the same refusal of unresolved
// codes, keys, batch path, transactions and audit record. The entries take
// their keys (and opcoes.tipoLancamento) in place; no participant is
// created. renumerarConjuntos does not apply.
ResultadoGravacaoImportacao GravaImportacaoLancamentos(Connection &c, LancamentosImportacaoResolvidos &resolvidos,
                                                      const OpcoesGravacaoImportacao &opcoes);

// Reserves n consecutive participant codes (TTERCEIRO) and returns the
// first, after every code already in use; n = 0 only moves the counter
// above them (returns 0). Joins the caller's transaction.
qint64 ReservaChavesParticipantes(Connection &c, int n);

// What the review screen asks of the import that opened it (the import
// worker, handed to the review as its first parameter, implements it):
// the rows to show and post, how to post them, and what to do once posted
// (e.g. the spreadsheet of the rejected lines). A worker that does not
// implement it is still reviewed: its datasets are then found among its
// children by their group names and the options come from the review's
// own parameters.
class IImportacaoRevisada {
public:
    virtual ~IImportacaoRevisada() = default;
    virtual ClientDataSet *Lancamentos() = 0;
    virtual ClientDataSet *Rateios() = 0;
    virtual ClientDataSet *Participantes() { return nullptr; }
    virtual OpcoesGravacaoImportacao OpcoesGravacao() const = 0;
    virtual void AposGravar(const ResultadoGravacaoImportacao &resultado) { (void)resultado; }
};

// The rows of lancamentos whose account, participant or history is still
// unresolved, as the refusal names them: 'Linha L: conta débito "x" não
// encontrada.' (one text per unresolved code, in row order).
QStringList PendenciasImportacao(ClientDataSet &lancamentos);

} // namespace zorv
