#pragma once
// TLancamentoCCPlanilhaMGR: the cost-centre splits of template entries
// (ZORV_PLANILHAS_TLCC; key template code, entry key, side BDDEBCRE 0 debit
// / 1 credit, cost centre BDCODTPCC; with the cost-centre plan BDCODCENTRO,
// the value BDVALOR and the percentage BDPERCENTUAL).
//
// On the template entry screen two of them (one per side, in memory) are
// aggregates of TLancamentoPlanilhaMGR: their rows are posted and deleted
// with the template entry in one transaction, and new rows take the entry's
// key when it is given at the post. A manager may also commit alone.
// Template splits keep no balances: nothing derives from these rows.

#include "platform/accounting/TRateio.h"
#include "platform/db/TDAOFactory.h"
#include "platform/rtl/Currency.h"

namespace zorv {

class TLancamentoCCPlanilhaMGR : public TDAOFactory {
    Q_OBJECT
public:
    static const QString &Tabela(); // "ZORV_PLANILHAS_TLCC"

    TLancamentoCCPlanilhaMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName,
                             TTypePost typePost = tpTable);

    // On the template "tbTLancCCPlanilhas" of dmZorvantaEmpresas (edicao) or
    // dmZorvantaConsultaEmpresas. memoria: rows wait for the master's Commit
    // (tpMemory), as the screen's side managers do.
    static TLancamentoCCPlanilhaMGR *CreateMgr(QObject *owner, bool edicao, bool memoria = false);

    // Opens the splits of one template entry (lado -1: both sides), in side
    // and cost-centre order.
    void getRateio(int planilha, qint64 chave, int lado = -1);
    // Opens an empty result with the table's columns (a new entry's side).
    void AbreVazio();

    // Appends one split row on the given side (key fields left to the
    // master when planilha/chave are 0).
    void AdicionaRateio(int planilha, qint64 chave, int lado, int planoCentros, int codTpcc, Currency valor,
                        Currency percentual);
    // Deletes every loaded row (in memory; the table at Commit).
    void LimpaRateios();

    // The loaded rows as an apportionment object, in row order.
    TRateio getRateios() const;
    // Sum of BDVALOR of the loaded rows.
    Currency getValorTotal() const;

    // Current row.
    int GetCODPLANILHA() const;
    qint64 GetCHAVE() const;
    int GetDEBCRE() const;
    int GetCODTPCC() const;
    int GetCODCENTRO() const;
    Currency GetVALOR() const;
    Currency GetPERCENTUAL() const;
};

} // namespace zorv
