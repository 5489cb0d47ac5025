#pragma once
// TTPARGERMGR: the general parameters of the installation (TPARGER, one row
// with key 1). A database without the row answers the defaults.

#include "platform/db/TDAOFactory.h"

namespace zorv {

class TTPARGERMGR : public TDAOFactory {
    Q_OBJECT
public:
    static const QString &Tabela(); // "TPARGER"

    TTPARGERMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName);
    static TTPARGERMGR *CreateMgr(QObject *owner, bool editing = false);

    // Ask before altering a reconciled entry (BDLANCCONCILIADOMENS; default
    // True). owner: whose connection to use (ConexaoDoDono).
    static bool GetLancConciliadoMens(QObject *owner = nullptr);
    static void SetLancConciliadoMens(QObject *owner, bool perguntar);
};

} // namespace zorv
