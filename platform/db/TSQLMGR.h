#pragma once
// The manager of ad-hoc SQL: no data module, no table of its own. Its
// results are read like any manager's (First/Next/FN); its statements run
// with eaExecute. The caller frees what CreateMgr gives; a pooled one is
// borrowed with getSQLMgr_do_Pool and handed back with devolveSQLMgr_Pool.

#include "platform/db/TDAOFactory.h"

#include <QDate>

namespace zorv {

class TSQLMGR : public TDAOFactory {
    Q_OBJECT
public:
    explicit TSQLMGR(QObject *owner = nullptr);

    static TSQLMGR *CreateMgr(QObject *owner) { return new TSQLMGR(owner); }

    // Borrows a manager from the pool of this thread (a new one when the pool
    // is empty); hand it back when done. Never free a pooled manager.
    static TSQLMGR *getSQLMgr_do_Pool();
    // Closes the manager and keeps it for the next borrower.
    static void devolveSQLMgr_Pool(TSQLMGR *mgr);
    // How many managers wait in this thread's pool.
    static int poolSize();

    // True when the bookkeeping of one of the companies ("1,2,3") is archived
    // in some part of the period; with mostrar, its message is shown. Kept
    // with the accounting managers (the archive is theirs), on the session's
    // connection.
    static bool TemArquivamentoContabil(const QString &empresas, const QDate &dataInicial, const QDate &dataFinal,
                                        bool mostrar);
};

} // namespace zorv
