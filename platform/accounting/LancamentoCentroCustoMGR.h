#pragma once
// TLancamentoCentroCustoMGR: the manager of ZORV_EMPRESAS_TLCC, the
// cost-centre splits of entries (key company, cost-centre plan, entry key,
// side, cost centre; BDDEBCRE 0 debit, 1 credit).
//
// Usually an aggregate of TLancamentoMGR (its rows posted and deleted with
// the entry), it may also commit alone. Either way the kept cost-centre
// balances (ZORV_SALDOS_CC) follow its rows inside the Commit's
// transaction: just before the rows are written (ChangesApplying) the
// entries they belong to are locked (PostgreSQL) and the altered and
// deleted splits are read as stored; then a changed split takes that
// stored value out of the balance of its side's account and puts the value
// read back in, against the entry as it stands in the table at that moment;
// rows removed with a deleted entry are taken out before they go
// (DeletingByLink). A split another user deleted meanwhile fails the Commit.

#include "platform/db/TDAOFactory.h"
#include "platform/rtl/Currency.h"

#include <optional>
#include <vector>

namespace zorv {

// One split row of an entry, as read from a manager's current row.
struct TLancamentoCentroCusto {
    int empresa = 0;         // BDCODEMP
    qint64 chave = 0;        // BDCHAVE (0 while the entry has none)
    int lado = 0;            // BDDEBCRE: 0 debit, 1 credit
    int planoCentros = 0;    // BDCODCENTRO
    int codTpcc = 0;         // BDCODTPCC
    Currency valor;

    static TLancamentoCentroCusto Le(const TDAOFactory &m);
};

class TLancamentoCentroCustoMGR : public TDAOFactory {
    Q_OBJECT
public:
    static const QString &Tabela();   // "ZORV_EMPRESAS_TLCC"

    explicit TLancamentoCentroCustoMGR(QObject *owner, const QString &dataModuleName = QString(),
                                       const QString &dataSetName = QStringLiteral("tbTLCC"),
                                       TTypePost typePost = tpTable);

    // The editing ("dmZorvantaEmpresas") or query ("dmZorvantaConsultaEmpresas")
    // template when that data module exists, else none. memory: tpMemory
    // (rows wait for the entry manager's Commit).
    static TLancamentoCentroCustoMGR *CreateMgr(QObject *owner, bool editing = false, bool memory = false);

    // Opens the splits of one entry (side -1: both), in side and centre order.
    void getConsultaRateio(int empresa, qint64 chave, int debCre = -1);
    // Opens one side of one entry's splits with the cost centres' names:
    // BDCODTPCC, BDNOMCTA, BDVALOR, in cost-centre order. A split whose
    // cost centre is gone still shows (without a name).
    void getConsultaRateioCentros(int empresa, qint64 chave, int debCre);
    // The split of an entry as the ledger's detail grid lists it: side,
    // cost centre, name, value and BDPERCENTUAL, in side and centre order;
    // only the given cost centres (BDCODTPCC) when any, one side (debCre 0
    // or 1) or both (-1).
    void GetConsultaCC(int empresa, qint64 chave, const QList<int> &centros, int debCre = -1);
    // An empty result (the detail grid before any row is chosen). The text is
    // the statement of the empty result; empty: the table's columns.
    void SetSQLVazio(const QString &sql);

protected:
    void ChangesApplying(Connection &c, const ChangeLog &log) override;
    void ChangesApplied(Connection &c, const ChangeLog &log) override;
    void DeletingByLink(Connection &c, const std::vector<std::pair<QString, QVariant>> &link) override;

public:
    // Takes the splits that match the link columns (read from the table,
    // with their entries) out of the kept balances. Used by this manager and
    // by the entry manager before split rows are removed by link.
    static void RetiraSaldosPorVinculo(Connection &c, const std::vector<std::pair<QString, QVariant>> &link);

    // The stored state of the altered and deleted splits of a change log,
    // read (and their entries locked) just before the log is written.
    struct ValoresAntes {
        // By position in the log: the stored value of each altered or
        // deleted split (none for insertions, or when the log cannot name
        // its row).
        std::vector<std::optional<Currency>> porMudanca;
    };
    static ValoresAntes LeValoresAntes(Connection &c, const ChangeLog &log);
    // Brings the kept balances up to date for a change log of split rows
    // that reached the table, taking out what antes read (or, without it,
    // the log's old values).
    static void AplicaSaldos(Connection &c, const ChangeLog &log, const ValoresAntes *antes = nullptr);

private:
    ValoresAntes m_antes;
};

} // namespace zorv
