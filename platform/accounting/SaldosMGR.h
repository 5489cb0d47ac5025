#pragma once
// Kept balances: the balance engine of the accounting core.
//
// What is kept (tables of platform/schema/0004_saldos.sql, 0022_saldos_anuais.sql):
//   ZORV_SALDOS     per company, analytic account, participant (0: none),
//                   month (yyyymm) and book: the sums of debits and credits;
//   ZORV_SALDOS_ANO the same summed per year (yyyy), for opening balances
//                   that do not grow with the years of history;
//   ZORV_SALDOS_CC  per company, account, cost-centre plan and centre,
//                   month and book: the sums of the cost-centre splits.
//
// How an entry counts. An entry (ZORV_EMPRESAS_TLAN) adds its value to the
// debit of (company, BDDEBITO, BDCODTERCEIROD, month of BDDATA, book) and to
// the credit of (company, BDCREDITO, BDCODTERCEIROC, …); a side whose
// account is null or 0 counts nowhere. A split (ZORV_EMPRESAS_TLCC) of side
// BDDEBCRE 0 adds its value to the debit of the entry's debit account in
// its cost centre, side 1 to the credit of the credit account; a split of
// a side without account, or of another BDDEBCRE, counts nowhere.
//
// Books. The kept rows carry the entry's own book (0 both, 1 fiscal,
// 2 corporate; -1 when the entry has none). A read for book 1 takes the rows
// of books 0 and 1, for book 2 those of books 0 and 2, and for book 0 every
// row: the "both books" entries count in each book.
//
// Who keeps them. TLancamentoMGR and TLancamentoCentroCustoMGR bring them up
// to date inside the transaction that writes the entries, through
// DeltaSaldos: the changes of a transaction are folded in memory and written
// with one upsert per key. Whatever writes entries by other means must call
// TSaldosContabeis::Reconstruir for the company afterwards; Verificar finds
// any difference.
//
// Reads cost O(kept rows of the companies), i.e. O(accounts × months), never
// O(entries).

#include "platform/db/Connection.h"
#include "platform/rtl/Currency.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <unordered_map>
#include <vector>

namespace zorv {

// The book kept for an entry's BDCONTABILIZACAO (null gives -1).
int livroSaldo(const QVariant &bdcontabilizacao);

// What of an entry the kept balances depend on.
struct ImagemLancamento {
    int empresa = 0;
    qint64 chave = 0;
    QDate data;
    int debito = 0;          // account, 0 none
    int terceiroDebito = 0;  // participant, 0 none
    int credito = 0;
    int terceiroCredito = 0;
    Currency valor;
    int contabilizacao = 0;  // as livroSaldo gives it
};

// What of a cost-centre split the kept balances depend on.
struct ImagemRateio {
    int debCre = 0;   // 0 debit, 1 credit
    int centro = 0;   // BDCODCENTRO, the plan
    int tpcc = 0;     // BDCODTPCC, the centre
    Currency valor;
};

struct ChaveSaldo {
    int empresa = 0;
    int conta = 0;
    int terceiro = 0;
    int anoMes = 0;
    int contabilizacao = 0;
    friend bool operator==(const ChaveSaldo &, const ChaveSaldo &) = default;
};

struct ChaveSaldoCC {
    int empresa = 0;
    int conta = 0;
    int centro = 0;
    int tpcc = 0;
    int anoMes = 0;
    int contabilizacao = 0;
    friend bool operator==(const ChaveSaldoCC &, const ChaveSaldoCC &) = default;
};

struct HashChaveSaldo {
    std::size_t operator()(const ChaveSaldo &k) const noexcept;
    std::size_t operator()(const ChaveSaldoCC &k) const noexcept;
};

struct MovimentoSaldo {
    Currency debito;
    Currency credito;
};

// Changes to the kept balances, folded in memory and written at once.
class DeltaSaldos {
public:
    // sinal +1 adds the entry's effect, -1 takes it out.
    void addLancamento(const ImagemLancamento &l, int sinal);
    // The effect of one split of the entry l.
    void addRateio(const ImagemLancamento &l, const ImagemRateio &r, int sinal);
    void add(const ChaveSaldo &k, Currency debito, Currency credito);
    void add(const ChaveSaldoCC &k, Currency debito, Currency credito);

    bool empty() const { return m_saldos.empty() && m_cc.empty(); }
    void clear();
    std::size_t size() const { return m_saldos.size() + m_cc.size(); }
    const std::unordered_map<ChaveSaldo, MovimentoSaldo, HashChaveSaldo> &saldos() const { return m_saldos; }
    const std::unordered_map<ChaveSaldoCC, MovimentoSaldo, HashChaveSaldo> &saldosCC() const { return m_cc; }

    // Writes the changes (inside the caller's transaction, or its own): one
    // upsert per key that changed, then the removal of the rows a negative
    // change may have brought to zero. Returns the number of keys written.
    int aplicar(Connection &c) const;

private:
    // anoMes of the last day asked: the entries of a batch come in date order.
    int mesDe(const QDate &d);

    std::unordered_map<ChaveSaldo, MovimentoSaldo, HashChaveSaldo> m_saldos;
    std::unordered_map<ChaveSaldoCC, MovimentoSaldo, HashChaveSaldo> m_cc;
    bool m_temDia = false;
    qint64 m_dia = 0;
    int m_mes = 0;
};

// --- reading -------------------------------------------------------------------

struct FiltroSaldos {
    QList<int> empresas;          // summed together (a head office and its branches)
    int mesInicial = 0;           // yyyymm: the period's first month
    int mesFinal = 0;             // yyyymm: its last month
    int contabilizacao = 0;       // 0 every book, 1 fiscal, 2 corporate (see the top)
    int plano = 0;                // chart of accounts; 0: the first company's
    // Classification range (BDCTALON), inclusive; empty ends are open. An
    // account is in when classificacaoInicial <= its classification and its
    // classification <= classificacaoFinal or starts with it followed by a
    // point ("1.1" to "1.1" is group 1.1 and everything under it).
    QString classificacaoInicial;
    QString classificacaoFinal;
    bool sinteticas = false;      // also the synthetic accounts, totalled from their analytic ones
    bool semMovimento = true;     // also the accounts that have no kept row (all zeros)
};

// One account's balances for the period. anterior and atual are signed
// debit minus credit; the *Natureza forms give them as the account's nature
// reads them (groups 1 to 3 — liabilities, equity, revenue — credit minus
// debit). atual = anterior + debitos - creditos.
struct SaldoConta {
    int conta = 0;
    QString classificacao;
    QString nome;
    int tipo = 1;                 // BDTIPCTA: 0 synthetic, 1 analytic
    int grupo = 0;                // BDGRUPOCTA
    int nivel = 0;
    Currency anterior;
    Currency debitos;
    Currency creditos;
    Currency atual;

    bool naturezaCredora() const { return grupo >= 1 && grupo <= 3; }
    Currency anteriorNatureza() const { return naturezaCredora() ? -anterior : anterior; }
    Currency atualNatureza() const { return naturezaCredora() ? -atual : atual; }
};

// The balances of one account broken down by participant or cost centre.
struct SaldoDetalhe {
    int conta = 0;
    int terceiro = 0;             // by participant (0: entries without one)
    int centro = 0;               // by cost centre: plan and centre
    int tpcc = 0;
    Currency anterior;
    Currency debitos;
    Currency creditos;
    Currency atual;
};

// A difference between the kept balances and those computed from the entries.
struct DiferencaSaldo {
    bool centroCusto = false;     // a ZORV_SALDOS_CC row
    bool anual = false;           // a ZORV_SALDOS_ANO row: anoMes holds the year
    int empresa = 0;
    int conta = 0;
    int terceiro = 0;
    int centro = 0;
    int tpcc = 0;
    int anoMes = 0;
    int contabilizacao = 0;
    MovimentoSaldo mantido;
    MovimentoSaldo calculado;
    // "Conta 1101, participante 0, mês 03/2024, contabilização 1: mantido D 10,00 C 0,00;
    // calculado D 12,00 C 0,00"
    QString texto() const;
};

class TSaldosContabeis {
public:
    // Period balances of the accounts of the chart (analytic ones, and the
    // synthetic ones when asked), in classification order. Throws
    // std::invalid_argument for an empty company list or invalid months.
    static std::vector<SaldoConta> SaldosPeriodo(Connection &c, const FiltroSaldos &f);
    // The analytic accounts of the filter by participant, in account and
    // participant order; only pairs with some kept row.
    static std::vector<SaldoDetalhe> SaldosPorParticipante(Connection &c, const FiltroSaldos &f);
    // The same by cost centre; planoCentros 0 takes every plan.
    static std::vector<SaldoDetalhe> SaldosPorCentroCusto(Connection &c, const FiltroSaldos &f, int planoCentros = 0);

    // The kept balances compared with those computed from the company's
    // entries: every key where they differ (a missing row counts as zeros).
    // Both are read in one snapshot (Transaction::Kind::ReadSnapshot), so
    // entries other users post meanwhile never show as differences; inside
    // a caller's transaction it reads what that transaction sees.
    static std::vector<DiferencaSaldo> Verificar(Connection &c, int empresa);
    // Verificar as text lines (for "zorvanta verify-balances"): one line per
    // difference, or the single line "Saldos da empresa N conferem com os
    // lançamentos." when there is none.
    static QStringList VerificarTexto(Connection &c, int empresa);
    // The same lines for differences already found.
    static QStringList TextoVerificacao(int empresa, const std::vector<DiferencaSaldo> &diferencas);
    // Rewrites the company's kept balances from its entries, in one
    // transaction that holds back other writers of kept balances while it
    // reads and writes (so it is right while others post); returns the
    // number of differences it found and repaired: afterwards Verificar
    // finds none.
    static int Reconstruir(Connection &c, int empresa);

    // The same computation into memory (for tests and the verify).
    static std::unordered_map<ChaveSaldo, MovimentoSaldo, HashChaveSaldo> CalcularSaldos(Connection &c, int empresa);
    static std::unordered_map<ChaveSaldoCC, MovimentoSaldo, HashChaveSaldo> CalcularSaldosCC(Connection &c, int empresa);
    static std::unordered_map<ChaveSaldo, MovimentoSaldo, HashChaveSaldo> LerSaldos(Connection &c, int empresa);
    static std::unordered_map<ChaveSaldoCC, MovimentoSaldo, HashChaveSaldo> LerSaldosCC(Connection &c, int empresa);
    // The yearly sums (ChaveSaldo::anoMes holds the year).
    static std::unordered_map<ChaveSaldo, MovimentoSaldo, HashChaveSaldo> LerSaldosAno(Connection &c, int empresa);

    // The chart of accounts of a company (TEMPRESAS.BDCODPLAPADRAO), 0 when
    // the company does not exist or has none.
    static int PlanoDaEmpresa(Connection &c, int empresa);
};

} // namespace zorv
