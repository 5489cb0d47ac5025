#pragma once
// TZORV_EMPRESAS_TORCMGR: the budget (ZORV_EMPRESAS_TORC): twelve monthly
// amounts per company, year, account, cost centre (0 none) and book.

#include "platform/db/TDAOFactory.h"
#include "platform/rtl/Currency.h"

namespace zorv {

class Connection;

class TZORV_EMPRESAS_TORCMGR : public TDAOFactory {
    Q_OBJECT
public:
    static const QString &Tabela(); // "ZORV_EMPRESAS_TORC"

    TZORV_EMPRESAS_TORCMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName);
    static TZORV_EMPRESAS_TORCMGR *CreateMgr(QObject *owner, bool editing);

    // The budget rows of the query (company, year, book and cost-centre
    // conditions given as values, not text).
    struct FiltroOrcamento {
        int empresa = 0;
        int ano = 0;
        int contabilizacao = 0;      // 0: every book; else rows of book 0 or this one
        bool porCentroCusto = false; // false: every cost centre
        bool semCentroCusto = false; // rows whose cost centre is 0 or empty
        int planoCentros = 0;
        qint64 centroCusto = 0;
    };
    void GetConsultaOrcamento(const FiltroOrcamento &filtro);

    // The duplicate rule of a new row: "" when allowed, else the refusal.
    static QString VerificaDuplicidade(Connection &c, int empresa, int ano, int conta, qint64 centroCusto,
                                       int contabilizacao);
};

} // namespace zorv
