#pragma once
// TZORV_EMP_TLAN_AUTOCCMGR: the cost-centre shares of an automatic entry
// (ZORV_EMP_TLAN_AUTOCC, key company, key, side BDDEBCRE, part BDPROVPAR,
// BDORDEM). The screen keeps four of them in memory, one per side and part
// (settingDados), as aggregates of the automatic-entry manager: their rows
// are posted and deleted with it, and new rows take its key at the post.

#include "entries/LancamentoAutomatico.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/TDAOFactory.h"
#include "platform/rtl/Currency.h"

#include <vector>

namespace zorv {

class Connection;

// One share row, as read from a manager's current row.
struct TZORV_EMP_TLAN_AUTOCC {
    int empresa = 0;
    qint64 chave = 0;        // 0 while the automatic entry has no key yet
    int debCre = 0;          // BDDEBCRE: 0 debit, 1 credit
    int provPar = 0;         // BDPROVPAR: 0 provision, 1 instalments
    int ordem = 0;           // BDORDEM
    int codTpcc = 0;         // BDCODTPCC
    Currency valor;
    Currency percentual;     // BDPERCENTUAL, four decimals
    int planoCentros = 0;    // BDCODCENTROS

    static TZORV_EMP_TLAN_AUTOCC Le(const TDAOFactory &m);
};

class TZORV_EMP_TLAN_AUTOCCMGR : public TDAOFactory {
    Q_OBJECT
public:
    static const QString &Tabela(); // "ZORV_EMP_TLAN_AUTOCC"

    TZORV_EMP_TLAN_AUTOCCMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName,
                             TTypePost typePost = tpTable);

    // editing: on the editing template; memoria: rows wait for the master's
    // post (tpMemory).
    static TZORV_EMP_TLAN_AUTOCCMGR *CreateMgr(QObject *owner, bool editing, bool memoria);

    // The side (0 debit, 1 credit) and part (0 provision, 1 instalments) this
    // manager holds.
    void settingDados(int debCre, int provPar);
    int DebCre() const { return FDados.FDebCre; }
    int ProvPar() const { return FDados.FProvPar; }
    // Opens the rows of the side and part of an automatic entry.
    void SelectRateio(int empresa, qint64 chave);
    // Drops the side's rows from memory (the account was emptied): deleted
    // at the master's post.
    void LimparDadosMemoria();
    // The current row (an empty row when there is none).
    TZORV_EMP_TLAN_AUTOCC GetLinha() const { return TZORV_EMP_TLAN_AUTOCC::Le(*this); }
    // Mirrors this manager's in-memory rows into a grid manager.
    void SetDaoFactoryGridCadMemory(TDAOFactory *grid) const;

    // The stored shares of a side and part, in BDORDEM order, as splits of an
    // entry (percentages kept) — what posting redoes for each value.
    static std::vector<RateioCentroCusto> LeRateio(Connection &c, int empresa, qint64 chave, int debCre, int provPar);

    TDadosLancAutoCC FDados;
};

} // namespace zorv
