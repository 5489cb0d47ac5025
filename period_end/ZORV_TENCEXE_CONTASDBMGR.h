#pragma once
// TZORV_TENCEXE_CONTASMGR: the accounts ticked for each closing
// (ZORV_TENCEXE_CONTAS), so that the closing screen greys what a period has
// already closed and the closing query lists them.
//
// A row: BDCODEMP (the company that owns the closing key), BDCHAVEZER,
// BDCODPLAPADRAO (chart), BDCTAENC (account code as ticked: a title or an
// analytic account) and BDTIPO, the kind of the closing's dates
// (TipoPeriodo).

#include "platform/db/TDAOFactory.h"

#include <QDate>
#include <QList>

namespace zorv {

class TZORV_TENCEXE_CONTASMGR : public TDAOFactory {
    Q_OBJECT
public:
    explicit TZORV_TENCEXE_CONTASMGR(QObject *owner, bool editing = false);
    static TZORV_TENCEXE_CONTASMGR *CreateMgr(QObject *owner, bool editing = false)
    {
        return new TZORV_TENCEXE_CONTASMGR(owner, editing);
    }

    // 0 when ini lies in the first quarter and fim in the fourth, otherwise
    // the quarter (1-4) of fim.
    static int TipoPeriodo(const QDate &ini, const QDate &fim);

    // Replaces the rows of one closing key by one row per account code (a
    // code given twice is written once). Joins the caller's transaction.
    void GravaContas(int empresa, qint64 chave, int plano, const QList<int> &contas, int tipo);
    // Removes the rows of the closing keys (any company). Returns the rows removed.
    int ExcluiPorChave(const QList<qint64> &chaves);

    // The accounts already closed for the company, as the closing screen
    // greys them: columns BDCHAVEZER, BDCTAENC and BDCTALON (the account's
    // classification in the chart). With both dates valid, of the closings
    // whose period overlaps ini..fim; otherwise the rows whose BDTIPO is
    // TipoPeriodo(ini, fim). The result is this manager's dataset, indexed
    // on BDCTAENC.
    void CarregaContasEncerradas(int empresa, int plano, const QDate &ini, const QDate &fim);

    // The accounts of one closing for the query: BDCTAENC, BDCTALON and
    // BDNOMCTA, in classification order (this manager's dataset).
    void CarregaContasDoEncerramento(int empresa, qint64 chave);

    // The codes of the accounts in the current dataset's BDCTAENC, in row order.
    QList<int> Codigos() const;
};

} // namespace zorv
