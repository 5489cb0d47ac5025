#pragma once
// Interest on equity (JCP) of a company for a period, free of widgets: the
// partners grid and its row computation, the base value, the rate of the
// index register, the checks before the run and the run itself.
//
// The grid is the partners manager's dataset (TSociosMGR::
// AbreSociosJurosSobCap). Every figure is computed on the four-place money
// scale, each product or quotient rounded to nearest with ties to even, and
// stored into its column and read back before the next step:
//   1. BDMOVIMENTO = base value × BDTAXA ÷ 100
//   2. BDBRUTO     = BDPERSOC × BDMOVIMENTO ÷ 100
//   3. the IRRF rate in force on the receipt date for the partner's kind
//      (dated rows of ZORV_ALIQUOTA_IRRF_SOCIO, kind 1)
//   4. BDIRRF      = rate × BDBRUTO ÷ 100
//   5. BDLIQUIDO   = BDBRUTO − BDIRRF
//
// The run (Processo) checks the entry lock of the receipt date and asks
// about an overlapping run of the same book before anything is written;
// then ONE transaction holds the key (key service, kind
// "ZORV_TJUROS_SOB_CAP"), the header row, the posting call on the rows with
// BDBRUTO > 0 (partner rows always; entries, links and quota rows when
// posting) and the audit record. A failure leaves nothing.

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

// Items of the balance choice (cbSaldo).
enum TTipoSaldoJurosSobCap : int { tsjMovimento = 0, tsjAtual = 1, tsjAnterior = 2, tsjValorInformado = 3 };

// The key kind of the runs and the name the lock check and the audit use.
inline constexpr const char *kChaveJurosSobCap = "ZORV_TJUROS_SOB_CAP";
inline constexpr const char *kTelaJurosSobCap = "frProcessoJurosSobCap";

// Everything the computation and the run read from the screen.
struct TOpcoesJurosSobCap {
    int empresa = 0;                 // edCODEMP
    QList<int> empresasSaldo;        // ticked branches; empty: the company alone
    QDate dataInicial, dataFinal;    // edDatIni, edDatFin
    QDate dataRecibo;                // edDatRec
    int contabilizacao = 0;          // rgContabilizacao: 0 fiscal, 1 corporate (entries go to book index + 1)
    QList<int> contasPL;             // edCODCTAPL: one account, or the multi-selection
    bool selecaoMultipla = false;    // contasPL came from the multi-selection
    bool ignoraZeramento = false;    // ckIgnoraZeramento
    int tipoSaldo = tsjMovimento;    // cbSaldo
    Currency valor;                  // edValor: the base value
    int codTaxa = 0;                 // edCodTaxa
    int contaDespesa = 0;            // edCodCtaJCP
    int contaIRRF = 0;               // edCodCtaIRRF
    int imposto = 0;                 // edCodImp (0: none)
    int planoContas = 0;             // the company's chart; 0: read from the company
    int referencia = 0;              // reference month (yyyymm) of the balance read; 0: the current one
};

class TJurosSobCapital {
public:
    // The columns the zero menu clears.
    static const QStringList &ColunasZeradas();

    TJurosSobCapital(Connection &c, TSociosMGR &socios);
    ~TJurosSobCapital();
    TJurosSobCapital(const TJurosSobCapital &) = delete;
    TJurosSobCapital &operator=(const TJurosSobCapital &) = delete;

    // The grid (the partners manager's dataset).
    ClientDataSet &Linhas() const;

    // --- the grid ----------------------------------------------------------------
    // Loads the partners of o.empresa (left before o.dataInicial excluded)
    // with the quotas of the competence month (yyyymm), sets the totals up
    // and recomputes every row with the rate applied last. Returns the
    // number of rows.
    int CarregaSocios(const TOpcoesJurosSobCap &o, int competencia);
    // FSocios: the codes of the grid (after loading) or of the rows to be
    // paid (after PodeIniciarProcesso), comma-separated.
    QString Socios() const { return m_socios; }

    // The base value for cbSaldo (0 for "Valor informado" or without a
    // company or account): movement, current or prior balance of the
    // accounts summed over the companies, each account read by its nature
    // (credit minus debit for liabilities, equity and revenue).
    Currency ValorSaldo(const TOpcoesJurosSobCap &o) const;

    // The index value of the final date's month (yyyymm) or day (yyyymmdd);
    // 0 when the register has none.
    static Currency TaxaCadastrada(Connection &c, int codIndice, const QDate &dataFinal);
    // The rate last applied to the rows.
    Currency Taxa() const { return m_taxa; }
    // BDTAXA = taxa on every row, then the row computation.
    void AplicaTaxa(const TOpcoesJurosSobCap &o, Currency taxa);
    // Every row from step 1 with its own BDTAXA.
    void RecalculaTodos(const TOpcoesJurosSobCap &o);
    // The current row from step 2 (after its share was edited).
    void RecalculaLinha(const TOpcoesJurosSobCap &o);
    // The IRRF rate (percent) in force on the receipt date for a partner's
    // kind (TTipoSocio); 0 without a date or a rate in force.
    Currency CalculaAliquota(int tipoSocio, const QDate &dataRecibo);
    // The kind of the partner of the grid's current row.
    static int TipoSocioDaLinha(const ClientDataSet &ds);

    // Only BDPERSOC is edited in the grid.
    static bool PodeEditar(const QString &coluna);
    // "Valor inválido!" for a share below 0 or above 100 (or not a number),
    // empty when accepted.
    static QString ValidaParticipacao(const QVariant &valor);
    // The zero menu: BDMOVIMENTO, BDIRRF, BDTAXA, BDBRUTO, BDLIQUIDO of rows
    // first..last (0-based, inclusive, view order); the current row stays.
    void Zera(int primeiraLinha, int ultimaLinha);

    // The totals under the grid (aggregates BDSOMA_*; the interest to divide
    // is the largest row's, since each row holds all of it); zeros when empty.
    struct Totais {
        Currency participacao, movimento, bruto, irrf, liquido;
    };
    Totais GetTotais();

    // --- the run -----------------------------------------------------------------
    // Checks 1-6 before the run, stopping at the first failure with its
    // warning (dialog service); check 6 fills inc with its attention lines
    // and shows them. Also sets Socios() to the rows with BDMOVIMENTO > 0.
    bool PodeIniciarProcesso(const TOpcoesJurosSobCap &o, TInconsistencias_QZM *inc);

    struct Resultado {
        bool executou = false;    // false: stopped by the lock or the overlap question
        qint64 chave = 0;
        int lancamentos = 0;
        int socios = 0;
    };
    // The run: lock (bloqueio may be null: no check), the overlap question,
    // then one transaction (key, header, posting call, audit record when log
    // is given). Raises on a failure after rolling everything back; the
    // grid's filter is removed in every case.
    Resultado Processo(const TOpcoesJurosSobCap &o, bool contabilizar, TVerificadorBloqueio *bloqueio,
                       TLogEvent *log);

    // Whether a run of the company overlaps the period in the same book.
    static bool ExisteProcessoNoPeriodo(Connection &c, int empresa, const QDate &ini, const QDate &fim,
                                        int contabilizacao);
    // BDCODTPLAPL: the single code, or the codes joined by ", " cut to 200
    // characters.
    static QString TextoContasPL(const QList<int> &contas);
    // The audit lines of a run.
    static QStringList LinhasAuditoria(const TOpcoesJurosSobCap &o, const QString &socios, bool contabilizar);

    // Test hook: runs inside the transaction just before the commit.
    void SetAntesDoCommit(std::function<void()> f) { m_antesDoCommit = std::move(f); }

private:
    void calculaLinha(const TOpcoesJurosSobCap &o, bool desdeMovimento);
    void criaTotais();

    Connection &m_c;
    TSociosMGR &m_mgr;
    QString m_socios;
    Currency m_taxa;
    bool m_totaisCriados = false;
    std::function<void()> m_antesDoCommit;
};

} // namespace zorv
