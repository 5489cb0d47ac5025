#pragma once
// The old accounts of an I157 preparation and the balances the ECD export
// transfers from them.
//
// TPLANOS_TPLA_ECD_I157MGR works on PLANOS_TPLA_ECD_I157. The export hands
// it to the balance-transfer load (TPLANO_PADRAO_ECD_I157MGR::
// GetImportacaoSaldosTransferencia), which fills FItensSaldo from the
// delivered file; the check grid shows its rows (SelectPreparacao) split or
// netted by those items and compares the mapped balances with the books
// (criaListaSomaSaldos, adicionaAoSaldo, geraInconsistenciaSaldo).
//
// Balances are kept SIGNED wherever they are summed or compared: debit
// positive, credit negative. An old balance of 1.000,00 D against a
// destination of 1.000,00 C differs by 2.000,00.

#include "platform/db/TDAOFactory.h"
#include "platform/rtl/Currency.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace zorv {

// One balance of the delivered file: an old account (its code in the file)
// and old cost centre (empty for none) with the closing balance of the
// file's last period.
struct TItemSaldoI157 {
    QString BDCTALON;  // old account code as in the file (BDCTALONI157)
    QString BDCC;      // old cost-centre code, empty for none
    QString BDDEBCRE;  // "D" or "C"
    Currency BDSALDO;  // not negative
};

// A balance with its side, as the grids show it.
struct TSaldoDC {
    Currency saldo;    // not negative
    QString debCre;    // "D" or "C"

    // Debit positive, credit negative.
    Currency assinado() const { return debCre == QLatin1String("C") ? Currency() - saldo : saldo; }
    static TSaldoDC deAssinado(Currency assinado);
};

// What the export's I157 managers carry besides their rows: the balance
// items loaded from a file and the export's period.
class TItensSaldoI157 {
public:
    QList<TItemSaldoI157> FItensSaldo;
    QDate FDataInicial; // the export's period
    QDate FDataFinal;
    QString FArquivo;   // the file the items were read from (empty: none loaded)
    int FCodPlaPadrao = 0;      // chart and preparation of the last load
    int FCodPlaPadraoI157 = 0;

    bool ItensCarregados() const { return !FArquivo.isEmpty(); }
    // Reads the items of a delivered file: one per old account and old cost
    // centre of its last I150 period, with the closing balance (fields 8
    // and 9), replacing those held, and remembers the file. A file that
    // cannot be read (or has no I150) keeps the items held and answers
    // false after showing why through the dialog service.
    bool CarregaItensDoArquivo(const QString &arquivo);
    // Lets go of the items, so that the next load reads the file again.
    void LiberaItensSaldo();
    // The items of one old account, in file order.
    QList<TItemSaldoI157> ItensDaConta(const QString &classificacao) const;
};

// One row of the check grid made from an account's items when the
// preparation has a cost-centre plan.
struct TLinhaCentroCustoI157 {
    QString BDCC_ANT;   // old cost centre (empty: the account's own row)
    QString BDDEBCRE;
    Currency BDSALDO;
};

// The summed transferred balance of one destination account and participant.
struct TSomaSaldoI157 {
    int conta = 0;          // destination account (BDCODTPLA)
    int participante = 0;   // 0 for none
    Currency assinado;      // debit positive
};

// The list of summed balances per destination account and participant.
class TListaSomaSaldosI157 {
public:
    // Adds a signed balance to (account, participant); account <= 0 is ignored.
    void adiciona(int conta, int participante, Currency assinado);
    // In order of first addition.
    const std::vector<TSomaSaldoI157> &itens() const { return m_itens; }
    bool isEmpty() const { return m_itens.empty(); }

private:
    std::vector<TSomaSaldoI157> m_itens;
};

class TPLANOS_TPLA_ECD_I157MGR : public TDAOFactory, public TItensSaldoI157 {
    Q_OBJECT
public:
    static const QString &Tabela(); // "PLANOS_TPLA_ECD_I157"

    TPLANOS_TPLA_ECD_I157MGR(QObject *owner, const QString &dataModuleName = QString(),
                             const QString &dataSetName = QString());
    static TPLANOS_TPLA_ECD_I157MGR *CreateMgr(QObject *owner, bool editing = false);

    // Opens the old accounts of the preparation with their mapping: the
    // columns of ZORV_SP_RETORNA_CONTAS_I157 (BDSALDO 0 and BDDEBCRE "D"
    // when null) plus BDCC_ANT (text, empty), BDCC_ATU (integer, null) and
    // BDCODCENTRO (the preparation's cost-centre plan), ordered by
    // BDCTALONI157. Answers whether rows came back.
    bool SelectPreparacao(int plano, int preparacao);

    // The net balance of an account's items without cost centres: it starts
    // on the first item's side at 0, adds the items on its side and
    // subtracts the others; whenever it turns negative the side switches
    // and the amount becomes positive. No items: 0 "D".
    // 300,00 D and 500,00 C give 200,00 C.
    static TSaldoDC SomaItensSemCentroCusto(const QList<TItemSaldoI157> &itens);
    // The rows of an account's items with a cost-centre plan: one row per
    // item, the items without cost centre on the account's own row (BDCC_ANT
    // empty). manterLinhaConta is false when every item had a cost centre
    // (and there was one at least): the account then shows only through its
    // cost-centre rows.
    static QList<TLinhaCentroCustoI157> LinhasPorCentroCusto(const QList<TItemSaldoI157> &itens,
                                                             bool &manterLinhaConta);

    static std::unique_ptr<TListaSomaSaldosI157> criaListaSomaSaldos();
    // Adds the current row of the accounts manager (BDCODTPLA, BDCODTER,
    // BDSALDO, BDDEBCRE) to the list, signed. A row without destination
    // account adds nothing.
    static void adicionaAoSaldo(TListaSomaSaldosI157 &soma, TDAOFactory &contas);
    // Compares each destination's summed transferred balance with the books'
    // balance of that account (and participant) on the day before the
    // export's start (FDataInicial of the accounts manager), for the
    // companies ("1,2,3") and book (contabilizacao as the trial balance
    // takes it), through the kept balances. Returns one Portuguese line per
    // difference naming the account, both balances with their sides and the
    // difference; none when they agree. temInconsistencia tells whether
    // there was a line. The cost-centre plan is carried: the books are
    // compared per account and participant.
    static QStringList geraInconsistenciaSaldo(QObject *owner, const TListaSomaSaldosI157 &soma,
                                               TPLANOS_TPLA_ECD_I157MGR &contas, const QString &empresas,
                                               int contabilizacao, int plano, bool &temInconsistencia,
                                               int planoCentroCusto);
};

} // namespace zorv
