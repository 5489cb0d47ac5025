#pragma once
// The cost-centre twin of TZORV_INT_PREPARACAO_PLANO_CONTASMGR: the headers
// of the cost-centre mapping preparations (ZORV_INT_PREPARACAO_CENTRO_CUSTO),
// numbered per cost-centre plan (BDCODCENTRO).

#include "integration/TZORV_INT_PREPARACAO_PLANO_CONTASMGR.h"

namespace zorv {

class TZORV_INT_PREPARACAO_CENTRO_CUSTOMGR : public TZORV_INT_PREPARACAO_DEPARAMGR {
    Q_OBJECT
public:
    static const QString &Tabela(); // "ZORV_INT_PREPARACAO_CENTRO_CUSTO"

    TZORV_INT_PREPARACAO_CENTRO_CUSTOMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName);
    static TZORV_INT_PREPARACAO_CENTRO_CUSTOMGR *CreateMgr(QObject *owner, bool edicao);

    // A new preparation number of the cost-centre plan.
    int GetChaveServidor(int plano, int n = 1);
    static int GetChaveServidor(Connection &c, int plano, int n = 1);
    // The cost-centre plan's name ("" when there is no such plan).
    static QString NomePlano(Connection &c, int plano);
};

} // namespace zorv
