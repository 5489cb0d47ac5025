#pragma once
// TSaldosCentralConciliacao: the balances of a reconciliation centre,
// without widgets. The screen keeps one, calls it as the user marks rows
// and selects tree nodes, and shows its fields.
//
// The work table (FSaldosDAO) holds the entries of the whole period grouped
// by date, side, stored and current states and participants, with the
// pending states of the open centre joined in; a mark patches it in memory
// (InsertSaldo) instead of reading it again. CalcularSaldos derives the
// balances of a node's period from it; the running totals of a mark are
// kept by AtualizarTotais. The tree's months, days and status nodes come
// from the same table (SetNodes, CalcularNodes).

#include "platform/db/TSQLMGR.h"
#include "reconciliation/uParametersList.h"
#include "platform/accounting/uSP_Retorna_Saldo.h"

#include <QDate>
#include <memory>
#include <QObject>

namespace zorv {

class TZORV_EMPRESAS_TOBSMGR;
class ClientDataSet;

// A month node of the tree and its days, in date order.
struct TNoMesConciliacao {
    QDate Mes;              // first day of the month
    QString Texto;          // "MM/YYYY"
    QList<QDate> Dias;
    QStringList TextosDias; // "DD/MM/YYYY"
};

class TSaldosCentralConciliacao : public QObject {
    Q_OBJECT
public:
    // obs: the centre's notes manager, which holds the parameters and the
    // view filter and builds the selects; not owned.
    TSaldosCentralConciliacao(QObject *owner, TZORV_EMPRESAS_TOBSMGR *obs);

    Currency FSaldoAnteriorTotal;
    Currency FSaldoAnterior;
    Currency FSaldoAtual;
    Currency FSaldoConc;
    Currency FSaldoAConc;
    Currency FSaldoPen;
    int FGrupoConta = 0;

    // The work table (owned).
    TSQLMGR *FSaldosDAO = nullptr;
    // The balance procedure, only while CalcularSaldoAnterior runs.
    std::unique_ptr<TSP_Retorna_Saldo> FRetornaSaldo;

    void SetConnection(Connection *c);

    // Prior balance of the whole period (TSP_Retorna_Saldo) into
    // FSaldoAnteriorTotal.
    void CalcularSaldoAnterior();
    // Reloads the work table of the whole period with the pending states of
    // the centre; the view filter is switched off while the select is built.
    void SetSaldo();
    bool TemSaldos() const;

    // Adds the current grid row (BDDATA, BDDEBCRE, BDVALOR, BDCONCILIADO,
    // BDCONCILIADOBASE) times multiplier (+1 or -1) to the work table.
    void InsertSaldo(const ClientDataSet &grid, int multiplier);
    // Adds valor to the row of that date, side and stored and current states
    // of the side, or appends such a row.
    void InsertSaldo(const QDate &data, int statusBase, int statusAtual, int debCre, Currency valor);

    // The running totals of a mark: a row of side debCre and amount valor
    // leaves (multiplier -1) or joins (+1) the total of state status.
    void AtualizarTotais(int status, int debCre, Currency valor, int multiplier);
    // SetConciliar's bookkeeping around a change of the grid row's state:
    // call with -1 before the change and +1 after it.
    void AtualizarSaldoLinha(const ClientDataSet &grid, int multiplier);

    // Balances of the period ini..fim; statusNo: the stored state of a
    // selected status node, -1 for none.
    void CalcularSaldos(const QDate &ini, const QDate &fim, int statusNo = -1);
    // The same for the view filter's node (its period while it is on, else
    // the parameters' period; its state when the node is a status node).
    void CalcularSaldos();

    // Months and days of the tree, from the work table.
    QList<TNoMesConciliacao> SetNodes();
    // The stored states shown under a day node, in the order they are first
    // found among the day's rows (debit side, then credit side of each row).
    QList<int> CalcularNodes(const QDate &dia);
    // Caption of a status node: "Conciliados", "Não conciliados", "Pendentes".
    static QString NomeNoStatus(int status);

    // A stored state is counted when ExibirLancamentos holds it and, under a
    // status node, it is that node's state.
    bool StatusExibido(int statusBase, int statusNo) const;

private:
    TZORV_EMPRESAS_TOBSMGR *m_obs;
    Connection *m_connection = nullptr;
    bool m_indices = false;
};

} // namespace zorv
