#pragma once
// The entry store: journal entries of ZORV_EMPRESAS_TLAN with their
// cost-centre splits (ZORV_EMPRESAS_TLCC) and satellites, and the kept
// balances that follow them (SaldosMGR.h), all in one transaction.
//
// Three ways in:
//
//  1. As a manager (TDAOFactory): a screen opens entries, edits, appends or
//     deletes rows and calls Commit. Inside the Commit's transaction, after
//     the rows reached the table, ChangesApplied validates every inserted or
//     changed entry (ELancamento aborts the whole Commit), checks the period
//     of every entry touched (new and old dates), brings the kept balances
//     up to date (an alteration takes the old values out and puts the new
//     ones in) and, when SetEmpresaLog is on, writes one audit record per
//     entry. The cost-centre splits follow through TLancamentoCentroCustoMGR
//     (aggregate or alone). Deleting a row takes its splits (and, through
//     the schema's cascades, its other satellites) with it: Delete here
//     always deletes the aggregates' rows too.
//
//  2. Direct calls for processes and the demo: Lancar, Alterar, Excluir
//     one entry (validation first, so a refused entry writes nothing and
//     reserves no key; then key, entry, splits, balances and audit in one
//     transaction, joining the caller's).
//
//  3. LancarLote: a batch posted in one transaction (joining the caller's)
//     with statements prepared once, keys reserved in one go per company
//     and the balance changes folded in memory into one upsert per key. On
//     SQLite the entries go in 64 per INSERT through SQLite's own interface,
//     with a larger page cache while the batch runs; a failing batch ends
//     the whole transaction (the caller's included, which its guard then
//     rolls back).
//
// Validation (Portuguese messages, ELancamento): the date is given; a debit
// or a credit account is given; the value is positive; the book is 0, 1 or
// 2; every account given exists in the entry's chart (BDCODPLAPADRAO, or the
// company's) and is analytic (BDTIPCTA <> 0); a split names side 0 or 1
// whose account is given, an existing, non-synthetic cost centre, a
// positive value, appears once per side and centre, and the splits of a
// side do not exceed the entry value. Then the period check (below).
//
// Period check. Locked and archived periods are decided elsewhere: the
// manager asks its VerificaPeriodo function (SetVerificaPeriodo), or else
// the process-wide one (SetVerificaPeriodoPadrao), or else the period locks
// and archived bookkeeping (TBloqLanMGR::VerificaPeriodoLancamento). It is
// asked for the new entry, for both the old and the new state of an
// altered entry, for a deleted entry, and once per company and month of a
// batch (with the accounts and participants the batch uses in that month).

#include "platform/accounting/SaldosMGR.h"
#include "platform/db/TDAOFactory.h"
#include "platform/rtl/Currency.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace zorv {

class TLancamentoCentroCustoMGR;

// A refused entry: the message is a Portuguese sentence for the user.
class ELancamento : public std::runtime_error {
public:
    explicit ELancamento(const QString &mensagem);
    QString mensagem() const { return QString::fromUtf8(what()); }
};

// One cost-centre split of a side of an entry (a row of ZORV_EMPRESAS_TLCC).
struct RateioCentroCusto {
    int debCre = 0;          // 0 debit, 1 credit
    int centro = 0;          // BDCODCENTRO, the cost-centre plan; 0: the company's
    int tpcc = 0;            // BDCODTPCC, the cost centre
    Currency valor;
    double percentual = 0;   // BDPERCENTUAL (a rate, not money)
};

// One entry as the direct calls take it.
struct Lancamento {
    int empresa = 0;
    qint64 chave = 0;        // 0 on Lancar: a new key is reserved (and written back)
    QDate data;
    int debito = 0;          // account codes (BDCODTPLA), 0 for a side left empty
    int terceiroDebito = 0;  // participants, 0 for none
    int credito = 0;
    int terceiroCredito = 0;
    Currency valor;
    int contabilizacao = 0;  // 0 both books, 1 fiscal, 2 corporate
    int tipoLancamento = 1;  // BDTIPOLAN
    int plano = 0;           // BDCODPLAPADRAO; 0: the company's chart
    int planoHistorico = 0;  // BDCODHIST; 0: the company's history plan
    int historico = 0;       // BDCODTPHI, 0 for none
    QString complemento;     // BDCOMPL
    QString documento;       // BDDCTO
    int lote = 0;            // BDLOTE, 0 for none
    qint64 transacao = 0;    // BDTRANSACAO, 0 for none
    std::vector<RateioCentroCusto> rateios;
};

// What the period check is asked: may entries of these accounts and
// participants be written (or removed) in this company between these dates?
struct VerificacaoPeriodo {
    int empresa = 0;
    QDate dataInicial;
    QDate dataFinal;
    QList<int> contas;
    QList<int> participantes;
};
// Returns an empty text when allowed, else the Portuguese reason of the
// refusal (a lock, an archived period).
using VerificaPeriodo = std::function<QString(Connection &, const VerificacaoPeriodo &)>;

struct OpcoesLote {
    bool validar = true;       // validation of every entry (off only for data known good)
    bool registrarLog = true;  // one audit record for the batch (when SetEmpresaLog is on)
};

struct ResultadoLote {
    int lancamentos = 0;
    int rateios = 0;
    int linhasSaldo = 0;       // kept-balance keys written
};

class TLancamentoMGR : public TDAOFactory {
    Q_OBJECT
public:
    static const QString &Tabela();   // "ZORV_EMPRESAS_TLAN"

    // A manager over ZORV_EMPRESAS_TLAN bound to that template (both names
    // may be empty: no template, every row fetched at once).
    explicit TLancamentoMGR(QObject *owner, const QString &dataModuleName = QString(),
                            const QString &dataSetName = QStringLiteral("tbTLAN"), TTypePost typePost = tpTable);
    ~TLancamentoMGR() override;

    // The editing ("dmZorvantaEmpresas") or query ("dmZorvantaConsultaEmpresas")
    // template when that data module exists, else none.
    static TLancamentoMGR *CreateMgr(QObject *owner, bool editing = false);

    // Deletes the current entry with the rows of its aggregates (the
    // splits' balances go with them); deleteAggregates is ignored: the
    // schema would remove the splits anyway.
    void Delete(bool deleteAggregates = true, bool unused = true);

    // --- period check ---------------------------------------------------------------
    void SetVerificaPeriodo(VerificaPeriodo f) { m_verificaPeriodo = std::move(f); }
    static void SetVerificaPeriodoPadrao(VerificaPeriodo f);

    // --- direct calls -----------------------------------------------------------------
    // Posts a new entry with its splits; returns its key (also written into
    // l.chave). A key given in l.chave is used as it is.
    qint64 Lancar(Lancamento &l);
    // Replaces the entry l.chave of l.empresa and its splits with l.
    void Alterar(const Lancamento &l);
    // Deletes the entry with its splits and satellites.
    void Excluir(int empresa, qint64 chave);
    // The entry as stored (splits included); nullopt when it does not exist.
    std::optional<Lancamento> Ler(int empresa, qint64 chave);

    // Checks an entry without writing anything: empty when valid, else the
    // message Lancar would raise (the period check included).
    QString Valida(const Lancamento &l);

    // --- batch ----------------------------------------------------------------------
    // Posts the entries in one transaction (all or none). Entries with key 0
    // get consecutive keys per company, written back into the vector. A
    // refused entry raises ELancamento naming its position ("Lançamento 12
    // do lote: …") and writes nothing.
    ResultadoLote LancarLote(std::vector<Lancamento> &lancamentos, const OpcoesLote &opcoes = {});

    // --- reading helpers shared with the split manager ------------------------------
    static std::optional<ImagemLancamento> LerImagem(Connection &c, int empresa, qint64 chave);
    static std::vector<ImagemRateio> LerRateios(Connection &c, int empresa, qint64 chave);

protected:
    void ChangesApplied(Connection &c, const ChangeLog &log) override;

private:
    QString verificaPeriodo(Connection &c, const VerificacaoPeriodo &v) const;
    QString verificaPeriodoDe(Connection &c, const ImagemLancamento &l) const;

    VerificaPeriodo m_verificaPeriodo;
    TDAOFactory *m_guardaRateios = nullptr;
};

} // namespace zorv
