#pragma once
// TZORV_TDIST_LUCROMGR: the header of a profit distribution (ZORV_TDIST_LUCRO),
// one row per run. The entries, link rows (TOL_), shares (PAR_), quota and
// payment rows a run leaves are written by TSociosMGR's posting service; this
// manager keeps only the header and answers the questions asked of it.
//
// A row's key (BDDISTLUCRO) is reserved from the key service (kind
// "ZORV_TDIST_LUCRO", per company) inside the run's transaction, so two
// runs of the same company never see each other's key.

#include "platform/db/TDAOFactory.h"
#include "platform/rtl/Currency.h"

#include <QDate>
#include <QList>

#include <optional>

namespace zorv {

class Connection;

// One distribution header as stored.
struct TZORV_TDIST_LUCRO {
    int BDCODEMP = 0;
    qint64 BDDISTLUCRO = 0;
    QDate BDDATAINI, BDDATAFIN, BDDATAREC;
    int BDCONTABILIZACAO = 0;   // book index: 0 fiscal, 1 corporate
    int BDCODPLAPADRAO = 0;     // the company's chart
    int BDCODTPLA = 0;          // the account the distribution is posted from
    bool BDZERAMENTO = false;   // "Ignorar zeramento" (stored 'TRUE'/'FALSE')
    int BDTIPSAL = 0;           // balance kind 0-3
    Currency BDVLRSAL;          // the value distributed
    int BDCOMPENVIO = 0;        // sending competence yyyymm; 0 is stored as null
    int BDCONTABILIZADO = 0;    // 1 when entries were posted
};

class TZORV_TDIST_LUCROMGR : public TDAOFactory {
    Q_OBJECT
public:
    explicit TZORV_TDIST_LUCROMGR(QObject *owner, bool editing = false);
    static TZORV_TDIST_LUCROMGR *CreateMgr(QObject *owner, bool editing = false)
    {
        return new TZORV_TDIST_LUCROMGR(owner, editing);
    }

    // Reserves the next distribution key of the company (joins the caller's
    // transaction; call it inside the run's).
    static qint64 ReservaChave(Connection &c, int empresa);
    // Inserts the header as given (BDDISTLUCRO must be set). Joins the
    // caller's transaction.
    static void Insere(Connection &c, const TZORV_TDIST_LUCRO &row);

    // The key of some distribution of the company and book whose receipt
    // date lies in [ini, fim], or nullopt.
    static std::optional<qint64> DistribuicaoNoPeriodo(Connection &c, int empresa, const QDate &ini,
                                                       const QDate &fim, int contabilizacao);

    // One header by key, or nullopt.
    static std::optional<TZORV_TDIST_LUCRO> Le(Connection &c, int empresa, qint64 chave);
    // The company's headers whose receipt date lies in [ini, fim] (null
    // dates: open), by receipt date then key.
    static QList<TZORV_TDIST_LUCRO> LePeriodo(Connection &c, int empresa, const QDate &ini, const QDate &fim);

    // Opens this manager's dataset on the company's headers (columns of the
    // table), by receipt date then key; null dates: open.
    void AbreDistribuicoes(int empresa, const QDate &ini, const QDate &fim);
};

} // namespace zorv
