#pragma once
// The closing run of the result accounts, as the closing screen and the
// unattended task start it, free of widgets.
//
// The screen gathers its options into TOpcoesEncerramento and calls
// TProcessoEncerramento::Executar. The run walks the books ("Todos": fiscal
// then corporate) and, in a periodic run, the years, quarters or months of
// the range; for each it fills the closing manager's record (from the
// screen's values, the ordinary preparation of the period's kind or each
// political-parties preparation) and calls TEncExercicioMGR::EncerrarExercicio.
//
// Before the first write it checks the entry locks, the SPED transaction
// numbers of each book (a book with entries lacking them is skipped) and the
// cost-centre splits of another plan than the company's (the clean-up
// question, asked at most once per book). Everything it writes — the closing
// entries and rows of every book and period, the accepted split clean-up,
// the closed-account rows and the audit record — commits in ONE transaction:
// an error or a cancel from the progress leaves nothing closed.
//
// Finaliza shows the ending dialogs of an interactive run (success, no
// entries, the cost-centre hint, the SPED-transaction question); opening
// other screens is left to the hooks the screen sets.

#include "platform/accounting/TEncExercicioMGR.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;

namespace zorv {

class Connection;
class TInconsistencias_QZM;
class TVerificadorBloqueio;

// The settings that hold the help addresses of the two cost-centre dialogs.
inline constexpr const char *kChaveAjudaCentroCusto = "ajuda/encerramento_centro_custo";
inline constexpr const char *kChaveAjudaNaoContabilizarCC = "ajuda/encerramento_nao_contabilizar_cc";
inline constexpr const char *kAjudaEncerramentoPadrao = "https://ajuda.zorvanta.com.br/encerramento";

// Items of the screen's "Periodicidade" list and "Contabilização" radios.
enum TPeriodicidadeEncerramento : int { peManual = 0, peAnual = 1, peTrimestral = 2, peMensal = 3 };
enum TContabilizacaoEncerramento : int { ceTodos = 0, ceFiscal = 1, ceSocietaria = 2 };

// Everything the run reads from the screen.
struct TOpcoesEncerramento {
    int Empresa = 0;                // the screen's company
    QList<int> Filiais;             // ticked branches, head office included; empty: just Empresa
    int Periodicidade = peManual;   // cbEncerramento's item
    bool Preparacao = false;        // "Utilizar preparação do encerramento"
    bool PartidosPoliticos = false; // "Partidos políticos"
    QDate DataInicial, DataFinal;   // edDataIni, edDataFim
    QDate DataLancamento;           // edDataLan (manual runs)
    int Contabilizacao = ceTodos;   // rgContabilizacao's item

    int Conta = 0;                  // counterpart account
    int Historico = 0;
    QString Complemento, Lote;
    bool Contrapartida = false;     // "Lançar contrapartida"

    bool Transferencia = false;
    QDate DataTransferencia;        // edDataTrans
    bool DataTransferenciaHabilitada = true; // edDataTrans enabled
    int Lucro = 0, Prejuizo = 0, HistoricoTrans = 0;
    QString ComplementoTrans, LoteTrans;
    bool ConsolidarResult = false;

    QList<int> ContasMarcadas;      // ticked account codes, in list order
    bool TodasContas = false;       // "Mostrar todas as contas títulos ..."
    bool FormaAntiga = false;       // Shift+Ctrl+Alt: sums the entries instead of the kept balances
    bool Desassistido = false;      // driven by the unattended task (errors raised, no questions)

    // The company's plans; 0: read from the company row.
    int PlanoOnline = 0, PlanoContas = 0, PlanoHistorico = 0, PlanoCentroCusto = 0;
    int Referencia = 0;             // company reference in force; 0: read
    QString NomeUsuario;            // for the cost-centre dialogs; empty: the logged user
};

struct TResultadoEncerramento {
    bool Executou = false;            // the run reached its writing part (not stopped by a lock)
    bool Bloqueado = false;           // stopped by an entry lock (nothing written)
    bool ZerouContas = false;         // some account was zeroed (committed)
    QStringList Chaves;               // the closings made, committed
    QStringList LivrosSemTransacao;   // "Fiscal"/"Societária" skipped for missing SPED transactions
    bool PerguntouCentroCusto = false;// the cost-centre clean-up question was asked
    bool LimpouCentroCusto = false;   // and the clean-up was done
    bool Cancelado = false;           // cancelled from the progress (nothing committed)
    QString LogLimpeza;               // the clean-up lines written to the audit record
    TParametrosTelaEnc UltimosParametros; // the record of the last closing (for the referential check)
};

class TProcessoEncerramento {
public:
    explicit TProcessoEncerramento(Connection &c);
    ~TProcessoEncerramento();
    TProcessoEncerramento(const TProcessoEncerramento &) = delete;
    TProcessoEncerramento &operator=(const TProcessoEncerramento &) = delete;

    // Progress: a status line and whether cancel was pressed (both optional).
    void SetStatus(std::function<void(const QString &)> status) { m_status = std::move(status); }
    void SetCancelado(std::function<bool()> cancelado) { m_cancelado = std::move(cancelado); }
    // The security confirmation before the cost-centre clean-up; default
    // TUsuarioMGR::ShowSegurancaSoQzm.
    void SetSeguranca(std::function<bool()> seguranca) { m_seguranca = std::move(seguranca); }
    // Owner of the managers and of the audit record (the screen); may be null.
    void SetOwner(QObject *owner) { m_owner = owner; }
    // Test hook: called after each closing (book and period) succeeded.
    void SetAposEncerramento(std::function<void(int livro, const QDate &ini, const QDate &fim)> f)
    {
        m_apos = std::move(f);
    }

    // Runs the closing. Findings go into inc; locks are asked of bloqueio
    // (may be null: no lock check). Raises on a database error or, when
    // unattended, on what cannot be asked (after rolling everything back).
    TResultadoEncerramento Executar(const TOpcoesEncerramento &op, TInconsistencias_QZM *inc,
                                    TVerificadorBloqueio *bloqueio);

    // The ending dialogs of an interactive run (after Executar returned).
    // abrirCadastroEmpresa / abrirVinculoTransacao open the screens the
    // answers ask for.
    static void Finaliza(const TOpcoesEncerramento &op, const TResultadoEncerramento &r, TInconsistencias_QZM *inc,
                         Connection &c, const std::function<void()> &abrirCadastroEmpresa,
                         const std::function<void()> &abrirVinculoTransacao);

    // Deepest titles: of the listed codes (comma-separated) of the chart,
    // a title whose listed sub-titles follow it is replaced by them.
    static QString CarregaUltimasContas(Connection &c, int planoContas, const QString &contas);

    // The help address under a settings key (the default when unset or blank).
    static QString EnderecoAjuda(const char *chave);

private:
    struct Estado;
    void salvaContas(const TOpcoesEncerramento &op, int planoContas, const QStringList &chaves);
    Connection &m_c;
    QObject *m_owner = nullptr;
    std::function<void(const QString &)> m_status;
    std::function<bool()> m_cancelado;
    std::function<bool()> m_seguranca;
    std::function<void(int, const QDate &, const QDate &)> m_apos;
};

} // namespace zorv
