#pragma once
// TZORV_CONTAS_EMPRESAMGR: the accounts of a chart that a company uses
// (ZORV_CONTAS_EMPRESA). A company with no row for a chart is not limited in
// that chart: every account of it is allowed.

#include "platform/db/TDAOFactory.h"

namespace zorv {

class TZORV_CONTAS_EMPRESAMGR : public TDAOFactory {
    Q_OBJECT
public:
    static const QString &Tabela(); // "ZORV_CONTAS_EMPRESA"

    TZORV_CONTAS_EMPRESAMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName);
    static TZORV_CONTAS_EMPRESAMGR *CreateMgr(QObject *owner, bool editing = false);
    // The same manager opened empty (the "first 0" template).
    static TZORV_CONTAS_EMPRESAMGR *CreateMgrFirst0(QObject *owner, bool editing = false);

    // Whether the company may use the account of the chart: it is in the
    // company's list, or the company has no list for that chart. reservado:
    // kept for the callers that pass it (0).
    bool ContaPermitida(int empresa, int plano, int conta, int reservado = 0);
    // Adds the account to the company's list (nothing when it is there).
    void Save(int empresa, int plano, int conta);
    // Whether the company restricts its accounts: it lists accounts of its
    // own (of any chart). The owner only gives the connection.
    static bool UsadoPorEmpresa(QObject *owner, int empresa);
};

} // namespace zorv
