#pragma once
// The profit distribution of a company to its partners, free of widgets: the
// value to distribute, the partners grid's computation (division value,
// withholding, agreements and health plan, carried withholding, net), the
// checks before the run and the run itself.
//
// The grid's rows are the partners manager's dataset (TSociosMGR::Socios());
// the screen shows it and hands every edit here. Options come from the
// screen's controls in TOpcoesDistribuicao.
//
// Rounding: every product or quotient is taken to four places to the
// nearest, ties to even (multiplicaMeioPar / divideMeioPar), stored into its
// column and read back before the next step, so that what the grid shows is
// what the next step computes with.
//
// The run (Processo) asks its questions (existing distribution, the 2025
// minutes) through the dialog service BEFORE anything is written; then ONE
// transaction holds the key, the header, the posting service's entries and
// rows and the audit record. A failure anywhere leaves nothing.

#include "platform/rtl/Currency.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace zorv {

class ClientDataSet;
class Connection;
class TInconsistencias_QZM;
class TLogEvent;
class TSociosMGR;
class TVerificadorBloqueio;

// Items of the screen's "Saldo:" list.
enum TTipoSaldoDistribuicao : int { tsdMovimento = 0, tsdAtual = 1, tsdAnterior = 2, tsdValorInformado = 3 };

// City code of a company or partner abroad.
inline constexpr int kCidadeExterior = 999999;

// Everything the computation and the run read from the screen.
struct TOpcoesDistribuicao {
    int empresa = 0;
    int cidadeEmpresa = 0;          // the company's city (999999: abroad, nothing withheld)
    QList<int> empresasSaldo;       // ticked branches whose balances are summed; empty: the company alone
    QDate dataInicial, dataFinal, dataRecibo;
    int contabilizacao = 0;         // book index: 0 fiscal, 1 corporate
    int conta = 0;                  // the account the distribution is posted from (edCODCTA)
    int contaBase = 0;              // account whose formula gives the profit (edCodCtaBase); 0: none
    bool ignoraZeramento = false;
    int tipoSaldo = 0;              // TTipoSaldoDistribuicao
    Currency valor;                 // the value to distribute (edValor)
    int codRec = 0, codRecConvenio = 0;
    int compEnvio = 0;              // sending competence yyyymm; 0: empty
    QString nomeUsuario;            // the user's full name in messages; empty: the logged user's
    int chartOfAccounts = 0;        // the company's chart; 0: read from the company
    bool possuiConfigPadrao = false; // the screen has a saved default configuration (keeps edValor)
};

class TDistribuicaoLucros {
public:
    TDistribuicaoLucros(Connection &c, TSociosMGR &socios);
    ~TDistribuicaoLucros();
    TDistribuicaoLucros(const TDistribuicaoLucros &) = delete;
    TDistribuicaoLucros &operator=(const TDistribuicaoLucros &) = delete;

    // --- the grid ------------------------------------------------------------------------
    // Loads the partners of the company. primeira: shares 0 and the host's
    // reference month as the manager's competence; otherwise the quotas of
    // the final date's month.
    void CarregaSocios(const TOpcoesDistribuicao &o, bool primeira);
    // The partner codes of the last list (or of the last run's check),
    // comma-separated.
    QString Socios() const { return m_socios; }
    // The grid's rows (the partners manager's dataset).
    ClientDataSet &Linhas() const;

    // The value to distribute: the base account's formula, or the balance
    // of the posting account, by the balance kind; "Valor informado" keeps
    // o.valor (0 when there is no company or no saved configuration).
    // Formula problems go into inc (may be null). Does not recompute rows.
    Currency ValorSaldo(const TOpcoesDistribuicao &o, TInconsistencias_QZM *inc);

    // Every row recomputed from o.valor; the cursor ends on the first row.
    void RecalculaTodos(const TOpcoesDistribuicao &o);
    // The current row after its column was edited (BDMOVIMENTO, BDPERSOC,
    // BDCONVENIO or BDLANCPLANSAU; any other column changes nothing).
    void RecalculaLinha(const TOpcoesDistribuicao &o, const QString &colunaEditada);

    // Whether the current row's column may be edited (a partner has an
    // agreement deduction or a health-plan entry, never both).
    bool PodeEditar(const QString &coluna) const;
    // The warning for a value about to go into the current row's column,
    // or empty when it is accepted.
    QString ValidaCelula(const TOpcoesDistribuicao &o, const QString &coluna, const QVariant &valor) const;
    // Zeroes shares and amounts of the rows primeiraLinha..ultimaLinha
    // (0-based, inclusive, clamped); the current row is kept.
    void Zera(int primeiraLinha, int ultimaLinha);

    // --- the rules, for the screen and the tests ------------------------------------------
    // The withholding of a division value M when the partner's earlier
    // bases of the month are B; taxa(amount) is the rate service (0: none).
    static Currency CalculaIrrf(const std::function<Currency(Currency)> &taxa, Currency B, Currency M);
    // The health-plan amount deducted for an entry of a partner (0 unless
    // company and key are positive; socio <= 0: any partner).
    Currency ValorLancamentosPlanoSaude(int empresa, int chave, int socio) const;

    // --- the run --------------------------------------------------------------------------
    // The checks before the run: at most one information about exempt
    // payments, then verificacaoBase (the screen's base check; false stops),
    // the account and value, the totals (rounding rest to the last row with
    // a value), BDBASECALC, the later-receipts advice and the attention
    // items of every row. False stops; the list is shown when it has items.
    bool PodeIniciarProcesso(const TOpcoesDistribuicao &o, TInconsistencias_QZM *inc,
                             const std::function<bool()> &verificacaoBase = {});
    // Only the first check (the exempt-payment information); true when a
    // message was shown.
    bool InformaIsencao(const TOpcoesDistribuicao &o);

    struct Resultado {
        bool executou = false;      // the distribution was recorded (committed)
        qint64 chave = 0;           // its key
        int lancamentos = 0;        // entries posted
    };
    // The run: lock, the existing-distribution question, base clearing,
    // the 2025 minutes question, then one transaction with the key, the
    // header, the posting service and the audit record: the lines are added
    // to log and the record is written inside the transaction (null: a
    // record of its own); after the commit log starts a new, empty record,
    // so the caller must not write it again.
    // bloqueio may be null (no lock check). Raises on a database error
    // after rolling everything back.
    Resultado Processo(const TOpcoesDistribuicao &o, bool contabilizar, TInconsistencias_QZM *inc,
                       TVerificadorBloqueio *bloqueio, TLogEvent *log);

    // The audit lines of a run, in order.
    static QStringList LinhasAuditoria(const QString &socios, Currency valor, int compEnvio, bool contabilizar);

    // Test hook: called inside the run's transaction after the posting
    // service returned.
    void SetAposLancamento(std::function<void(qint64 chave)> f) { m_aposLancamento = std::move(f); }

private:
    static QDate dataRecibo(const TOpcoesDistribuicao &o);
    QString nomeUsuario(const TOpcoesDistribuicao &o) const;
    int planoContas(const TOpcoesDistribuicao &o) const;
    bool exigeParticipante(int plano, int conta) const;
    Currency taxa(const TOpcoesDistribuicao &o, int socio, Currency valor) const;
    Currency irrfLinha(const TOpcoesDistribuicao &o, int socio, Currency M) const;
    Currency irrfAnterior(const TOpcoesDistribuicao &o, int socio) const;
    void ajustaIrrfAnterior();
    void verificaContasIrrf(TInconsistencias_QZM *inc) const;
    QString codigosComValor() const;
    Currency valorFormula(const TOpcoesDistribuicao &o, int grupo, const QString &formula, TInconsistencias_QZM *inc);

    Connection &m_c;
    TSociosMGR &m_mgr;
    QString m_socios;
    std::function<void(qint64)> m_aposLancamento;
};

} // namespace zorv
