#pragma once
// The entry store: journal entries of ZORV_EMPRESAS_TLAN with their
// cost-centre splits (ZORV_EMPRESAS_TLCC) and satellites, and the kept
// balances that follow them (SaldosMGR.h), all in one transaction.
//
// Three ways in:
//
//  1. As a manager (TDAOFactory): a screen opens entries, edits, appends or
//     deletes rows and calls Commit. Inside the Commit's transaction, just
//     before the rows are written, ChangesApplying reads the altered and
//     deleted entries as the table holds them at that moment (locking them
//     on PostgreSQL until the Commit ends): an entry another user deleted
//     meanwhile fails the Commit, and the balance change never comes from
//     what the screen loaded earlier. After the rows reached the table,
//     ChangesApplied validates every inserted or changed entry (ELancamento
//     aborts the whole Commit), checks the period of every entry touched
//     (new and old dates), brings the kept balances up to date (an
//     alteration takes the stored row out and puts the row read back in)
//     and, when SetEmpresaLog is on, writes one audit record per entry. A
//     deletion also recomputes the closed marks of the SPED transactions the
//     deleted entries leave, in the same transaction. The cost-centre splits
//     follow through TLancamentoCentroCustoMGR (aggregate or alone).
//     Deleting a row takes its splits (and, through the schema's cascades,
//     its other satellites) with it: Delete here always deletes the
//     aggregates' rows too. A complement longer than BDCOMPL holds
//     (C_TAMANHO_COMPL_LANCAMENTO), given through SetCOMPL, leaves the row
//     empty and goes whole to ZORV_EMPRESAS_TLAN_COMPL at the Commit.
//
//  2. Direct calls for processes and the demo: Lancar, Alterar, Excluir
//     one entry (validation first, so a refused entry writes nothing and
//     reserves no key; then key, entry, splits, balances and audit in one
//     transaction, joining the caller's). Alterar and Excluir read the
//     entry again inside the transaction, locked on PostgreSQL; Excluir
//     recomputes the closed marks of the entry's SPED transaction there.
//
//  3. LancarLote: a batch posted in one transaction (joining the caller's)
//     with statements prepared once, keys reserved in one go per company
//     and the balance changes folded in memory into one upsert per key. On
//     SQLite the entries go in 64 per INSERT through SQLite's own interface,
//     with a larger page cache while the batch runs; a failing batch ends
//     the whole transaction (the caller's included, which its guard then
//     rolls back).
//
// Validation (Portuguese messages, ELancamento), the same on every path: the
// date is given and lies between 01/01/0001 and 31/12/9999 (what the date
// edits accept); a debit or a credit account is given; the value is
// positive; the book is 0, 1 or 2; every account given exists in the
// entry's chart (BDCODPLAPADRAO, or the company's) and is analytic
// (BDTIPCTA <> 0); debit and credit are not the same account with the same
// participant (unless a side is posted in a branch, BDTIPOLANCFILIAL, or the
// account is a real-estate unit account, whose unit rows tell the sides
// apart); the complement has at most 32700 characters; a split names side 0 or 1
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
// batch (with the accounts and participants the batch uses in that month),
// whoever the caller is: the batch asks the locks and archives too.

#include "platform/accounting/SaldosMGR.h"
#include "platform/accounting/TFiltroLancamentoMGR.h"
#include "platform/db/TDAOFactory.h"
#include "platform/rtl/Excecao.h"
#include "platform/rtl/Currency.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTime>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>


namespace zorv {

class FonteDiario;
class ReportDataSource;

class TVerificadorBloqueio;
class TDadosLancamento;
class TInconsistencias_QZM;
class TLancamentoCentroCustoMGR;
class TComplementoLancamentoMGR;
class TTransacaoContabil;

// How a query manager saves what it shows (accepted for the callers that
// pass it; the entry manager saves nothing of its own).
enum TTipoSalvarConsulta { tscNone = 0, tscTxt = 1 };

// A refused entry: the message is a Portuguese sentence for the user.
class ELancamento : public EZorvanta {
public:
    explicit ELancamento(const QString &mensagem) : EZorvanta(mensagem) {}
    QString mensagem() const { return message(); }
};

// A copy or cut of entries refused as a whole (the reasons, one per line).
class ECopiaLancamentos : public ELancamento {
public:
    using ELancamento::ELancamento;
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
    // The run of a process that posted the entry, so that undoing the run
    // finds it (0 none): a year-end closing (BDCHAVEZER), a construction
    // progress process (BDCHAVEPROCEVOLUCOBRA), a distrato reversal
    // (BDCHAVEPROCEDISTRATO).
    qint64 chaveZer = 0;
    qint64 chaveProcEvolucObra = 0;
    qint64 chaveProcDistrato = 0;
    // A batch text for BDLOTE; when given it is written in place of lote.
    QString loteTexto;
    // Sides already reconciled when the entry comes in (BDCONCD, BDCONCC);
    // BDTIPOCONC follows them: 1 debit, 2 credit, 3 both, none when neither.
    bool conciliadoDebito = false;
    bool conciliadoCredito = false;
    // Explanatory note (ZORV_EMPRESAS_TLANNE), written with the entry; none when empty.
    QString notaExplicativa;
    // Development and real-estate unit of each side (0: none).
    int empreendimentoDebito = 0;
    int unidadeDebito = 0;
    int empreendimentoCredito = 0;
    int unidadeCredito = 0;
    // BDCHAVEONLINE: the key of the run or document outside the entry store
    // the entry stands for (a profit distribution, an online integration);
    // none when empty.
    QString chaveOnline;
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

struct OpcoesExclusaoLote {
    bool semLixeira = false;   // the entries are not kept in the trash (a process undone)
    bool registrarLog = true;  // one audit record per company (when SetEmpresaLog is on)
};

struct ResultadoLote {
    int lancamentos = 0;
    int rateios = 0;
    int linhasSaldo = 0;       // kept-balance keys written
};

// --- bulk alteration (TLancamentoMGR_Lote.cpp) ------------------------------------
// One column of a bulk alteration: the new value, and the value the stored
// entry must hold for the change to apply (none: whatever it holds).
template <class T>
struct TrocaLote {
    std::optional<T> de;
    T para{};
};

// The alteration of entry fields ("Alteração de vários registros"): each
// step is one field on one side, with the value the entry must hold
// (`de`) and the one it takes (`para`). The steps run in the order of the
// members below, each over the images the earlier ones left, so a later
// step finds an entry by a value an earlier one gave it. A step never asks
// for a value its entry does not hold; an entry no step matches is not
// touched. A date or book change reaches every entry of the accounting
// transaction (BDTRANSACAO) in the companies of `empresasTransacao` (empty:
// the companies of the keys); a transaction that holds an entry no bulk
// change may touch, or one in a locked month, is left whole.
struct CamposLote {
    struct Conta {
        std::optional<int> de;            // none: the side is empty
        std::optional<int> para;          // none: the side is emptied
        std::optional<int> participante;  // the side's participant takes it
        bool limpaParticipante = false;   // else: the participant is cleared
        // The side's development and unit (ZORV_EMPRESAS_TLINCORP) follow
        // the account: both 0 removes the side's row, else it takes them.
        bool alteraEmpreendimento = false;
        int empreendimento = 0, unidade = 0;
    };
    // The development and unit of the sides whose account is `conta`: the
    // row must hold `de` (0: none) and takes `para`. The entry is not stamped.
    struct EmpreendimentoUnidade {
        int conta = 0;
        int deEmpreendimento = 0, deUnidade = 0;
        int paraEmpreendimento = 0, paraUnidade = 0;
    };
    struct CentroCusto {
        int plano = 0;                    // BDCODCENTRO of the company
        int de = 0;                       // 0: the side has no split
        int para = 0;                     // 0: the split of `de` goes
        bool somenteGrupo3 = false;       // head office forbids splits below group 3
    };
    struct Participante {
        int conta = 0;                    // the side's account
        std::optional<int> de, para;      // none: no participant
    };
    // Compared ignoring case; an empty `de` is an empty or null column. meio:
    // `de` is found inside the text and replaced there.
    struct Texto {
        QString de, para;
        bool meio = false;
    };
    struct Formula {
        QString coluna;                   // one of ColunasFormula()
        bool de = false, para = false;
    };
    std::optional<Conta> contaDebito, contaCredito;
    std::optional<CentroCusto> centroDebito, centroCredito;
    std::optional<Participante> participanteDebito, participanteCredito;
    std::optional<TrocaLote<QDate>> data;          // `de` none: matches nothing
    std::optional<Texto> lote, complemento, documento;
    std::optional<TrocaLote<int>> historico;       // `de` none: no history; 0 in `para`: none
    // The new history fills the complement again (its name holds "*" or it
    // skips the complement): the caller says so, having read the history.
    bool historicoRefazComplemento = false;
    bool historicoPulaComplemento = false;
    QString historicoTexto;                        // the text the complement is made from
    std::optional<TrocaLote<int>> tipoFCont;       // 0 not exported, 1 purge, 2 fiscal
    std::optional<TrocaLote<int>> contabilizacao;  // `de` -1: "Nenhum" (no valid book)
    std::vector<Formula> formulas;
    std::optional<EmpreendimentoUnidade> empreendimentoDebito, empreendimentoCredito;
    // "Lançar a": side `lado` (0 debit, 1 credit) of each entry with both
    // sides, of a company whose branch `filial` is, and not yet linked, is
    // posted to the branch (TZORV_EMPRESAS_TLANCARAMGR) in the same run.
    struct LancarA {
        int filial = 0;
        int lado = 0;
    };
    std::optional<LancarA> lancarA;
    QList<int> empresasTransacao;

    bool vazia() const
    {
        return !contaDebito && !contaCredito && !centroDebito && !centroCredito && !participanteDebito &&
               !participanteCredito && !data && !lote && !complemento && !documento && !historico && !tipoFCont &&
               !contabilizacao && formulas.empty() && !lancarA && !empreendimentoDebito && !empreendimentoCredito;
    }
    // BDDLPA, BDDMPL, BDDOAR, BDDFC, BDDVA, BDBE, BDLALUR.
    static const QStringList &ColunasFormula();
};

// What a bulk alteration changes. Accounts: 0 in `para` is refused (a side
// is never emptied here). lote: an empty text clears the batch.
struct AlteracaoLote {
    std::optional<TrocaLote<QDate>> data;       // BDDATA
    std::optional<TrocaLote<int>> debito;       // BDDEBITO
    std::optional<TrocaLote<int>> credito;      // BDCREDITO
    std::optional<TrocaLote<int>> historico;    // BDCODTPHI (0: none)
    std::optional<TrocaLote<QString>> lote;     // BDLOTE
    // Debit and credit given with the same `de`: an entry needs the old
    // account on one side only, and each side that holds it takes `para`.
    bool contaEmQualquerLado = false;
    // The field alteration of many entries (below): when given, the fields
    // above are not used and its steps run instead.
    std::optional<CamposLote> campos;
    bool vazia() const { return !data && !debito && !credito && !historico && !lote && (!campos || campos->vazia()); }
};

// Why an entry is left out of a bulk alteration (none: it may change).
enum class ForaDoLote { Nenhum, Extemporaneo, TipoGerado, Filial };

struct OpcoesAlteracaoLote {
    // BDTIPOLAN the altered entries take (0: each keeps its own).
    int tipoLancamento = 0;
    bool registrarLog = true;  // the one audit record of the run
    // The process named in the audit record ("Substituição de dados").
    QString processo;
    // Told after each batch of rows written (done, total); an exception
    // thrown from it ends the run and nothing stays written.
    std::function<void(int, int)> progresso;
    // Field alteration only. somenteContar: the run is worked out and rolled
    // back; `chaves` tells what would change. esperadas: only these entries
    // may change (the count the user agreed to); one of them that no longer
    // would is listed as changed by another user.
    bool somenteContar = false;
    std::optional<std::vector<std::pair<int, qint64>>> esperadas;
    // The keys are (template, key) of ZORV_PLANILHAS_TLAN: no stamp, locks
    // or balances.
    bool planilha = false;
};

struct ResultadoAlteracaoLote {
    int alterados = 0;
    int extemporaneos = 0;     // left out: late-dated (BDDATAEXTEMPORANEO)
    int tiposGerados = 0;      // left out: type generated by another routine
    int filiais = 0;           // left out: posted to a branch (BDTIPOLANCFILIAL)
    int linhasSaldo = 0;       // kept-balance keys written
    // Field alteration: the entries changed (or that would change), and the
    // lines of what was left and why.
    std::vector<std::pair<int, qint64>> chaves;
    int bloqueados = 0;        // left: a locked or archived month
    int alteradosPorOutro = 0; // left: no longer as counted
    int lancadosFilial = 0;    // "Lançar a": entries posted to the branch
    // Cost centre, per side (0 debit, 1 credit): entries that held the old
    // centre and already the new one on that side, left as they were.
    int conflitosCentro[2] = {0, 0};
    QStringList avisos;
    int foraDoLote() const { return extemporaneos + tiposGerados + filiais; }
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

    // --- complements of the entry (ComplementosLancamentoMGR.h) ---------------------
    // The complement managers among the aggregates, in the order they were added.
    QList<TComplementoLancamentoMGR *> ComplementosAgregados() const;
    // Opens every complement aggregate on the rows of (company, key), each
    // on its own side (TComplementoLancamentoMGR::SetLadoFixo) or on both;
    // key 0 (a new entry) opens them empty. This is how a screen loads an
    // entry's complements; they are posted, deleted and copied to the
    // trash with the entry by its Commit.
    void AbreComplementos(int empresa, qint64 chave);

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
    // The entry as stored (its full complement, note, reconciled sides and
    // splits included); nullopt when it does not exist.
    std::optional<Lancamento> Ler(int empresa, qint64 chave);

    // Checks an entry without writing anything: empty when valid, else the
    // message Lancar would raise (the period check included).
    // ladoFilial: BDTIPOLANCFILIAL of the row the entry comes from (the
    // direct calls write none).
    QString Valida(const Lancamento &l, int ladoFilial = 0);

    // --- batch ----------------------------------------------------------------------
    // Posts the entries in one transaction (all or none). Entries with key 0
    // get consecutive keys per company, written back into the vector. A
    // refused entry raises ELancamento naming its position ("Lançamento 12
    // do lote: …") and writes nothing.
    ResultadoLote LancarLote(std::vector<Lancamento> &lancamentos, const OpcoesLote &opcoes = {});

    // Deletes the entries (company, key) in one transaction (joining the
    // caller's), with their splits and satellites, as Excluir does one by
    // one: the entries are read again inside the transaction (locked on
    // PostgreSQL), the period check is asked once per company and month,
    // the kept balances lose their effect folded into one update per key,
    // the closed marks of the SPED transactions they leave are recomputed,
    // each goes to the trash unless semLixeira, and one audit record per
    // company is written. An entry that no longer exists raises ELancamento
    // and nothing is deleted. Returns the number deleted.
    int ExcluirLote(const std::vector<std::pair<int, qint64>> &chaves, const OpcoesExclusaoLote &opcoes = {});

    // The keys of the entries a process run posted: column is one of
    // "BDCHAVEZER", "BDCHAVEPROCEVOLUCOBRA", "BDCHAVEPROCEDISTRATO".
    static std::vector<std::pair<int, qint64>> ChavesPorOrigem(Connection &c, const QString &coluna, int empresa,
                                                               qint64 chaveOrigem);

    // Removes every cost-centre split of the companies' entries dated
    // between ini and fim in the book (1: books 0 and 1, 2: 0 and 2, 0 any),
    // taking them out of the kept cost-centre balances, in one transaction
    // (joining the caller's). The period check is asked per company and
    // month. Returns the number of splits removed.
    int ExcluirRateiosPeriodo(const QList<int> &empresas, const QDate &ini, const QDate &fim, int livro);

    // --- bulk alteration (TLancamentoMGR_Lote.cpp) ------------------------------------
    // Changes the entries (company, key) as alteracao says, in one
    // transaction (joining the caller's). Needs the session user's pmAlterar
    // on the entry screen ("TfrLancamento"). The entries are read again
    // inside the transaction (locked on PostgreSQL): one that no longer
    // exists or no longer holds a `de` value fails the whole run (changed by
    // another user). Late-dated entries, generated types and entries posted
    // to a branch are left out and counted. The new images are validated
    // (accounts of the chart, analytic, sides apart), the period check
    // (locks, archives) is asked per company and month of the old and of the
    // new images, the rows are written by prepared statements with the
    // alteration stamp (user, date, time), the kept balances (and the
    // cost-centre ones of the splits) move in one upsert per key, and one
    // audit record per company tells the fields changed and the count.
    // Refusals raise ELancamento and write nothing.
    ResultadoAlteracaoLote AlterarLote(const std::vector<std::pair<int, qint64>> &chaves, const AlteracaoLote &alteracao,
                                       const OpcoesAlteracaoLote &opcoes = {});
    // Why the bulk alteration leaves out an entry of this type, late date
    // (null: none) and branch side.
    static ForaDoLote MotivoForaDoLote(int tipoLancamento, const QDate &dataExtemporaneo, int ladoFilial);
    // The screen whose change right a bulk alteration needs.
    static const QString &TelaPermissaoLote();   // "TfrLancamento"

    // --- alteration stamp of entries whose satellite rows a bulk process
    // changed (TLancamentoMGR_Carimbo.cpp) -----------------------------------------------
    // Writes only the alteration stamp (opcoes.tipoLancamento when above 0,
    // the user, date and time) on the entries (company, key), in one
    // transaction (joining the caller's), under the same rules as
    // AlterarLote: the change right, the entries read again (locked on
    // PostgreSQL) and failing the run when gone or no longer alterable in
    // bulk, the period check once per company and month, one audit record
    // per company. Neither the balances nor the splits move. Refusals raise
    // ELancamento. Returns the number stamped.
    int CarimbarAlteracao(const std::vector<std::pair<int, qint64>> &chaves, const OpcoesAlteracaoLote &opcoes = {});
private:
    ResultadoAlteracaoLote alterarCamposLote(const std::vector<std::pair<int, qint64>> &chaves, const CamposLote &campos,
                                             const OpcoesAlteracaoLote &opcoes);

public:

    // --- filtered lists of entries ---------------------------------------------------
    // What the entry query, the filter builder and the bulk alteration want
    // listed; getFiltroLancamentoFast turns it into one statement.
    TFiltroLancamentoMGR FFiltroLancamento;

    // The statement of the entries FFiltroLancamento chooses for its list
    // kind, ready for CommandText(comando). The flags:
    //  prColunasConsulta  the columns of the entry query (type names, users,
    //                     transfer partner, apportionment mark, full
    //                     complement, real-estate data when asked, trash
    //                     data, grouping columns); false: the entry table's
    //                     own columns (LAN.*), no joins, for statements that
    //                     wrap this one.
    //  prSemAgrupar       one row per entry even when FAgrupar names
    //                     integration types (no group rows).
    //  prOrdenar          the order (ordem); false: none, so a wrapper or the
    //                     grid's own sort decides.
    //  prApenasEscopo     the companies (or template) and the list kind only:
    //                     every criterion, period and search is left out.
    // prCondicao: a further condition written by the program (never typed
    // text), ANDed; its values go in prParams. The companies must be set for
    // kinds 0, 2 and 3, the template for kind 1; without them the answer is
    // empty. A grouped list (FAgrupar with types, kind 0, prSemAgrupar off)
    // carries per row BDGRUPO (the grouped type), BDAGRUPADOR (null on
    // ordinary entries, 1 on a group row, 0 on the entries of the expanded
    // group Expandir), BDTOTLAN (entries in the group) and BDCHAVEONLINE;
    // group rows have no key. Type 100 groups per company, transaction and
    // date; any other grouped type per company, integration key, date, debit
    // and credit.
    TComandoSql getFiltroLancamentoFast(bool prColunasConsulta, bool prSemAgrupar, bool prOrdenar, bool prApenasEscopo,
                                        const QString &prCondicao = QString(),
                                        const QVariantList &prParams = QVariantList()) const;
    // Opens a statement built above (eaNone) with its values.
    using TDAOFactory::CommandText;
    int CommandText(const TComandoSql &comando, TExecuteAction action = eaNone)
    {
        return CommandText(comando.sql(), action, false, comando.params);
    }
    void setOrdem(int indice) { FFiltroLancamento.setOrdem(indice); }

    // Keep-filter of the entry screen's search, across openings of the query.
    static inline bool FSalvaFazFiltro = false;
    static inline QString FSalvaCodEmp_Mes_ano;
    static inline TComandoSql FSalvaConsultaSQL;
    static inline QString FSalvaEdSearch;

    // --- search of the entry screen (F3 / F5; TLancamentoMGR_Busca.cpp) -------------
    // The entry screen asks the entry query for the entries like the one
    // being typed. campo is the field the cursor was on: 1 debit account,
    // 2 credit account, 3 complement, 4 date, 5 history, 6 batch, 7 debit
    // cost centre, 8 credit cost centre, 9 value, 10 debit participant,
    // 11 credit participant, 12 document (0 none).
    //  F3: the entries whose searched field holds what was typed there;
    //  F5: the entries that match every field typed so far (the key aside).
    // The companies are the branch selector's ticked ones, else the edit's
    // company, else the entry's; the period and the other settings of
    // FFiltroLancamento (the query's month) stay, earlier search criteria go.
    // Every typed value is bound. Opens the list in this manager (the entry
    // query's columns, normal order) and returns its statement; an empty
    // field searched lists the period's entries.
    // empresaEdit: the company typed on the screen (0 none); filiais: the
    // branches ticked on its selector (they win over the company).
    TComandoSql GetBuscaLancF3(int campo, const TDadosLancamento &dados, int empresaEdit, const QList<int> &filiais);
    TComandoSql GetBuscaLancF5(int campo, const TDadosLancamento &dados, int empresaEdit, const QList<int> &filiais);
    // The entries of one account on one day of a company, for the screen of
    // accounts with a balance against their nature: the balance of that day
    // was read for the company alone, so the branches ticked on the
    // selector (filiais) count only when they are that company. Earlier
    // criteria of FFiltroLancamento go; opens the list (the entry query's
    // columns, normal order) and returns its statement.
    TComandoSql getLancamentoSaldoCredor(int codEmp, const QDate &data, int conta, const QList<int> &filiais);
    // Puts the criterion of one field of the entry into FFiltroLancamento;
    // false when that field of the entry is empty.
    static bool AplicaCampoBusca(TFiltroLancamentoMGR &filtro, int campo, const TDadosLancamento &dados);

    // --- services of the entry screen ------------------------------------------------
    // CreateMgr (owner, editing, flag, tscNone, flag, flag): the flags after
    // `editing` are accepted for the callers that pass them.
    static TLancamentoMGR *CreateMgr(QObject *owner, bool editing, bool flag2, TTipoSalvarConsulta salvar, bool flag4,
                                     bool flag5);

    // Whether a stored entry type is generated by another routine (closing,
    // result transfer, fixed assets, fiscal, payroll and LALUR integrations,
    // real-estate development, present value, cost of goods, exchange
    // variation): such entries are changed and deleted there, not here.
    static bool EhTipoOnline(int tipoLancamento);

    // Whether the entry was posted by the profit-distribution routine and is
    // still bound to it: an entry of the profit-distribution type that
    // carries the key of the run that generated it (BDCHAVEONLINE). This
    // database keeps no other record of that routine.
    bool TemVinculoDistLucro(int empresa, qint64 chave);

    // Reserves n consecutive SPED transaction numbers of the company (pass
    // the head office for a company of a group: its branches share its
    // numbering) and returns the first. The counter is first moved above
    // the highest number the company and its branches already use, so
    // numbers that came in by other means are never handed out again. Joins
    // the caller's transaction (the reservation is undone with it).
    qint64 GetTransacaoContabil(int empresa, int n = 1);
    static qint64 GetTransacaoContabil(Connection &c, int empresa, int n = 1);

    // The complements of the logged user's last 40 entries of the company
    // (full complements, the newest last; empty ones and repeats left out,
    // a repeat counting at its newest place). getComplementoList rebuilds the
    // list and returns its size; the walk starts after the newest, so the
    // first PriorValue gives the newest complement. PriorValue and NextValue
    // move one step and return the complement there; at either end they stay
    // and return the end's complement (empty when the list is empty).
    int getComplementoList(int empresa);
    QString getComplementoListPriorValue();
    QString getComplementoListNextValue();
    // Puts the walk after the newest complement again.
    void getComplementoListPosicionaFim();
    const QStringList &getComplementoListItens() const { return m_complementos; }

    // Why the entry may not be deleted from the screen named by origem
    // ("tela de lançamentos"), empty when it may:
    //  - a generated type (EhTipoOnline) or a profit-distribution entry
    //    still bound to its run: changed only by the routine that made it;
    //  - a counterpart generated in this company by an entry of another
    //    company ("Lançar a"): deleted with its origin;
    //  - a copy received by transfer from another company: the transfer is
    //    undone in the origin;
    //  - an entry of another company than the edit's that is not of its
    //    group (empresaEdit 0: not checked).
    QString GetInconsistenciaExclusaoTipo(QObject *owner, int tipo, int empresa, qint64 chave, int empresaEdit,
                                          const QString &origem);

    // Automatic reconciliation by document: the company's entries that move
    // the account (with that participant, when above 0) on a side not yet
    // reconciled and whose trimmed document equals documento are reconciled
    // together when their debits on the account equal their credits (and
    // both are above 0): BDCONCD/BDCONCC 'TRUE' on those sides and BDTIPOCONC
    // := tipoConciliacao. Returns the number of entries reconciled (0 when
    // they do not balance or the document is empty). With mostrarMensagem a
    // reconciliation is told to the user.
    int getConciliacaoAutomatica(QObject *owner, int empresa, int conta, int participante, const QString &documento,
                                 int tipoConciliacao = 1, bool mostrarMensagem = true);

    // The reconciliation kind (BDTIPOCONC) an entry takes when the side named
    // by prColuna ("BDCONCD"/"BDCONCC", any case) has just been reconciled or
    // released. prConcC and prConcD are the entry's flags as they will be
    // stored ('TRUE' reconciles a side; anything else does not). The kind
    // keeps, per side, how it was reconciled: 0 neither; 1, 2, 3 debit,
    // credit, both by hand (or by other means); 4, 5, 6 the same
    // automatically; 7 debit automatically and credit by hand; 8 debit by
    // hand and credit automatically. The changed side is by hand unless
    // prAutomatica; the other side keeps its way from the current kind
    // (prTipoAtual; when blank and prLerTipoAtual, the stored entry's
    // BDTIPOCONC, read on c or the default connection), by hand when the
    // current kind does not know it as reconciled. Implemented in
    // TLancamentoMGR_Conciliacao.cpp.
    static int getTipoConciliacao(QObject *owner, bool prAutomatica, const QString &prConcC, const QString &prConcD,
                                  const QString &prCodEmp, const QString &prChave, const QString &prColuna,
                                  bool prLerTipoAtual, const QString &prTipoAtual, Connection *c = nullptr);

    // Copies the entry prChave of prEmpresaOrigem into prEmpresaDestino under
    // a new key: same date, accounts, participants, value, history,
    // document, full complement and splits; no SPED transaction and no
    // reconciliation marks. Returns the new key. A copy the entry rules
    // refuse (ELancamento) is shown as a warning and answers 0 when
    // prMostrarMensagem, else raised; 0 also when the entry does not exist.
    // Implemented in TLancamentoMGR_Copia.cpp.
    qint64 copiaLancamento(QObject *owner, int prEmpresaOrigem, int prEmpresaDestino, qint64 prChave,
                           bool prMostrarMensagem = true);

    // --- copy and cut of entries to another company (TLancamentoMGR_Copia.cpp) ------
    // Copies (or, with prRecortar, moves) the entries of prLancamentos into
    // prEmpresaDestino, all or none, in one transaction. Each item names one
    // entry as the entry query writes it, "(BDCODEMP = 5) and(BDCHAVE = 17)"
    // (blanks free); the text is read for its two numbers only, never run,
    // and an item of any other form refuses the whole copy. A copy keeps the
    // date, accounts, participants (with their kinds), value, book, type,
    // history, document, full complement, explanatory note, statement marks,
    // extemporaneous date, its cost-centre splits (moved to the plan
    // prPlanoCentrosDestino, 0: the destination's) and the rows of its
    // complements (Y570, real estate, subaccount, rural producer, Y620,
    // DES-IF, Carnê-Leão); it takes the destination's chart and history
    // plan and gets a new key (one reservation of consecutive keys), no
    // reconciliation marks and no SPED transaction, unless prGerarTransacao:
    // then the copies are grouped into new transactions by the rule of the
    // automatic generation (an entry with both sides alone; one-sided ones
    // by date, book and extemporaneous date; a group whose debits equal its
    // credits closed, else open), numbered by the destination's head office,
    // under one automatic run. A cut then deletes the sources as a deletion
    // does (kept balances, trash, transaction marks).
    // Checked before anything is written, for every entry: it exists (read
    // again and held inside the transaction), a cut does not move it into
    // its own company, the copy passes the entry rules (accounts in the
    // destination's chart, cost centres in the destination's plan) and the
    // period check, and prBloqueio (optional) finds no lock on the copy in
    // the destination nor, for a cut, on the source. A refusal writes
    // nothing: each entry refused becomes an error line of prInconsistencias
    // (optional) and ECopiaLancamentos is raised listing them. One audit
    // record (action 4, the destination company) lists every source with
    // its new key. Returns the (source company, source key, new key) of each
    // entry, in the list's order.
    struct TCopiaLancamento {
        int empresaOrigem = 0;
        qint64 chaveOrigem = 0;
        qint64 chaveNova = 0;
    };
    std::vector<TCopiaLancamento> CopiarLancamentos(bool prRecortar, bool prGerarTransacao,
                                                    const QStringList &prLancamentos, int prEmpresaDestino,
                                                    TVerificadorBloqueio *prBloqueio, int prPlanoCentrosDestino,
                                                    TInconsistencias_QZM *prInconsistencias = nullptr);
    // The (company, key) an item of CopiarLancamentos names; nullopt when
    // the item is not of that form.
    static std::optional<std::pair<int, qint64>> ChaveItemCopia(const QString &item);

    // Copies a rural-producer entry to the partners of the producer's
    // exploitation contracts, each with its share of valor. This database
    // keeps no exploitation contracts, so there is no partner to copy to:
    // returns the number of copies made (0).
    int copiaLancamentoProdutorRural(QObject *owner, int empresa, qint64 chave, const Currency &valor);

    // Days whose debits and credits differ: the database routine
    // SP_RETORNA_DIFERENCAS_ZORV_TLAN (StoredProcedures::call), arguments
    //   [0] companies: a code or the text "1,2,3" (empty: no rows);
    //   [1] first and [2] last date (QDate, "yyyy-MM-dd" or "mm/dd/yyyy");
    //   [3] book: 0 every book, 1 fiscal (books 0 and 1), 2 corporate (0, 2);
    //   [4] 1: only the days that do not balance; 0: every day with entries;
    //   [5] SPED transaction (0: every entry);
    //   [6] optional, 1: one row with the transaction's own totals, whatever
    //       the dates and book and whether it balances (needs [5] > 0).
    // Rows, by company and date: PREMPRESA, PRDATA (QDate), PRDEBITO,
    // PRCREDITO (Currency sums of the values of the entries with a debit,
    // with a credit account), PRDIFERENCA (debit minus credit) and PRTOTAL
    // (the company's running difference from the first date on).
    static const QString &ProcedimentoDiferencas(); // "SP_RETORNA_DIFERENCAS_ZORV_TLAN"

    // The statement of the open SPED transactions of the companies (one row
    // per transaction: BDTRANSACAO, BDNOMUSU the user of its latest entry,
    // BDDEBITO, BDCREDITO the totals, BDDIFERENCA their difference), with its
    // bound values in *params. Companies as a validated list.
    static QString getFiltroTransacao(const QList<int> &empresas, QVariantList *params);

    // --- apportionment of a side (TLancamentoMGR_Rateio.cpp) -------------------------
    // The proposal from the company's prepared apportionment of the account
    // (ZORV_EMPRESAS_TRAT) for a side of an entry of value valor: the shares
    // by the split rule (RegraRateio.h, entry tolerance), in cost-centre
    // order, computed in Currency. plano / centro: the chart and the
    // cost-centre plan (0: the company's). Empty when the account has no
    // prepared share or valor is 0.
    std::vector<RateioCentroCusto> getPreparacaoRateio(int empresa, int conta, Currency valor, int debCre,
                                                       int plano = 0, int centro = 0);
    // Whether the company has prepared shares for the account in its chart
    // and cost-centre plan: the question the entry screen asks before it
    // opens a side's apportionment editor by itself. referencia (yyyymm),
    // chave, debCre and valor describe the entry being typed; prepared
    // shares are not dated nor bound to an entry, so only the company and
    // the account decide the answer, read on this manager's connection
    // (owner: the screen asking).
    bool getPreparacaoRateio(QObject *owner, int empresa, int referencia, qint64 chave, int conta, int debCre,
                             Currency valor);
    // Direct cost centre of a side (0 debit, 1 credit) of the current entry:
    // the side's split manager (the aggregate TLancamentoCentroCustoMGR of
    // that side) ends with exactly one row of the whole entry value for
    // codTpcc (> 0) in planoCentros, or none when codTpcc is 0 (or the side
    // has no account). The rows go to the table with the entry, in its
    // Commit, and the kept cost-centre balances follow them. A second call
    // replaces the row, never adds one.
    void setCC100(int planoCentros, int codTpcc, int lado);
    // The side (0 debit, 1 credit) and the split manager of that side the
    // apportionment editor works on; the entry screen sets them before it
    // opens the editor, which attaches a manager it created when none was set.
    void SetLancamentoCC(int debCre, TLancamentoCentroCustoMGR *manager);
    // Selects a side and that side's split manager: the one last given for
    // the side through SetLancamentoCC, else among the aggregates (one per
    // side: the first the debit's, the second the credit's; a single one
    // holds both).
    void SetLancamentoCC_DEBCRE(int debCre);
    int GetLancamentoCC_DEBCRE() const;
    TLancamentoCentroCustoMGR *getLancamentoCC() const;

    // The value edit of the screen that types the entries (not owned).
    void SetEditValor(QObject *edit);
    QObject *GetEditValor() const;

    // --- typed access to the current row (the dataset must be editing or
    // inserting for the setters; a 0 code or an empty text stores null) ----------
    void SetCHAVE(qint64 chave);
    void SetTRANSACAO(qint64 transacao);
    void SetTRANFECHADA(bool fechada);            // 'TRUE' / 'FALSE'
    void SetCODPLAPADRAO(int plano);
    void SetCODHIST(int planoHistorico);
    void SetTIPOLAN(int tipo);
    void SetCODUSU(int usuario);
    void SetFILIAL(int filial);
    void SetDATALANINICIAL(const QDate &data);    // BDDATALAN: typing started
    void SetHORALANINICIAL(const QTime &hora);    // BDHORALAN, "HH:MM:SS"
    void SetCODUSUALTERACAO(int usuario);
    void SetDATALANALT(const QDate &data);
    void SetHORALANALT(const QTime &hora);        // "HH:MM:SS"
    void SetCONCD(bool conciliado);               // 'TRUE' / 'FALSE'
    void SetCONCC(bool conciliado);
    void SetTIPOCONC(int tipo);                   // stored as given (0 included)
    // A complement longer than BDCOMPL holds leaves the row's empty and is
    // kept whole in ZORV_EMPRESAS_TLAN_COMPL by the Commit (set BDCODEMP
    // and BDCHAVE first); a non-empty one that fits replaces, at the Commit,
    // a long one the entry had. An empty one only empties the row's.
    void SetCOMPL(const QString &complemento);
    int GetCODEMP() const;
    qint64 GetCHAVE() const;
    qint64 GetTRANSACAO() const;
    bool GetTRANFECHADA() const;
    int GetTIPOLAN() const;
    QDate GetDATA() const;
    Currency GetVALOR() const;
    int GetDEBITO() const;
    int GetCREDITO() const;
    bool GetCONCD() const;
    bool GetCONCC() const;
    QString GetCOMPL() const;

    // --- reading helpers shared with the split manager ------------------------------
    static std::optional<ImagemLancamento> LerImagem(Connection &c, int empresa, qint64 chave);
    static std::vector<ImagemRateio> LerRateios(Connection &c, int empresa, qint64 chave);

    // --- trash of deleted entries (TLancamentoMGR_Lixeira.cpp) -------------------------
    // Every deletion of an entry (Delete + Commit, Excluir) first copies it,
    // in the deletion's transaction, into the trash: the entry row whole
    // into ZORV_LX_EMPRESAS_TLAN under a new deletion key (BDCHAVEEXCLUSAO,
    // one global counter) with who and when (BDCODUSUEXCLUSAO,
    // BDDATAEXCLUSAO, BDHORAEXCLUSAO), its splits into ZORV_LX_EMPRESAS_TLCC
    // and the rows that hang on it alone into their trash tables (see
    // platform/schema/0011_lixeira_satelites.sql). Nothing else changes:
    // the deletion itself still takes the kept balances out.
    //
    // Recovery brings an entry back whole (row, splits, satellites) and puts
    // its effect back into the kept balances through the same readers the
    // deletion took it out with, so they return exactly. It keeps its key
    // when the company has no entry of that key; otherwise it gets a new key
    // of the company's counter and an information line says so. The
    // recovered entry is marked BDRECLIXEIRA 'TRUE'. Before anything is
    // written each entry is checked as a new entry would be (accounts,
    // cost centres, the period check of this manager) and, when a lock
    // component is given, against the screen's locks; a refused entry stays
    // in the trash with an error line. The entries that pass are recovered
    // in one transaction (a database failure leaves every one in the
    // trash) with one audit record per company.

    // Copies the entry into the trash inside the caller's transaction and
    // returns its deletion key (0 when the entry does not exist).
    static qint64 GravaLixeira(Connection &c, int empresa, qint64 chave);

    // The recovery of the trash query. lista: items "company;key" (every
    // trash row of that entry, the latest deletion first) or
    // "company;key;deletion key". What cannot be recovered goes to
    // inconsistencias as error lines (also when null: then only counted);
    // keys changed go as information lines. bloqueio (optional) adds the
    // screen's locks; transacao (optional) recomputes the closed mark of the
    // SPED transactions the entries come back into. empresa names the run
    // in the audit when an item names no company of its own. Returns the
    // number of entries recovered. The owner is accepted for the callers.
    int RecuperarLancamentosLixeira(QObject *owner, int empresa, const QStringList &lista,
                                    TVerificadorBloqueio *bloqueio, TInconsistencias_QZM *inconsistencias,
                                    TTransacaoContabil *transacao);
    // One trash row back; returns the key it got. Raises ELancamento with
    // the reason when it cannot come back (nothing written).
    qint64 RecuperarLixeira(qint64 chaveExclusao);

    // Deletes trash rows for good, with their splits and satellites, in one
    // transaction, with an audit record per company. Returns how many went.
    int ExcluirLixeira(const QList<qint64> &chavesExclusao);

    // The deletion keys of an entry in the trash, the latest first.
    static QList<qint64> ChavesLixeira(Connection &c, int empresa, qint64 chave);
    // The live tables whose rows go to the trash with an entry, each with
    // its trash table (the splits first).
    static const std::vector<std::pair<QString, QString>> &TabelasLixeira();

    // The older entry import from a text file (ImportacaoLancTxtAntiga.h):
    // layout 0 reads fields 1 … 7 split by the delimiter (date, debit,
    // credit, value, history, complement, document), another code its
    // stored layout; no review, posted at once when nothing is wrong. The
    // controls are read as the import worker reads them. True when posted.
    bool GetImportacaoLancTxt(int sistema, QObject *edEmpresa, QObject *edPlanoTroca, QObject *edArquivo, QObject *owner,
                              const QString &delimitador, bool rateioAutomatico, QObject *bloqueio,
                              QObject *botaoTransacao, const QString &dataInicial, const QString &dataFinal,
                              QObject *selecionaFiliais, int layout, bool alterarComplemento);

    // --- the printed journal (TLancamentoMGR_Diario.cpp, RelatorioDiario.h) --------
    // Prepares the journal of the company (with the branches of prFiliais,
    // "1,2"; empty: the company alone) from prDataIni to prDataFin for the
    // book prContabilizacao (1 fiscal, 2 corporate; entries of both books
    // always count): a row source read forward, in date order, straight
    // from the database (FonteRelatorioDiario). prCentrosCusto: empty (no
    // cost-centre filter), the selector's work-table subquery or a list of
    // centres, whose entries alone are printed, each side with its split.
    // prDetalharFilial: rows by branch, each branch's journal in turn;
    // prModelo 0 "Simplificado", 1 "Detalhado", 2 "Normal";
    // prDetalharParticipante: the sides' participants; prGrupoTipoLancamento
    // the entry types printed grouped per day, account, side and type ("1,9").
    // Answers whether the period has rows.
    bool GetRelatorioDiario(int prEmpresa, const QDate &prDataIni, const QDate &prDataFin, const QString &prFiliais,
                            const QString &prCentrosCusto, int prDetalharFilial, int prModelo,
                            int prDetalharParticipante, int prContabilizacao, bool prOrdenarFilial, bool prOrdem,
                            const QString &prGrupoTipoLancamento);
    // The rows of the last GetRelatorioDiario (null before it); the manager
    // keeps it, and the report reads it as often as it asks.
    ReportDataSource *FonteRelatorioDiario() const;
    // The entry types a journal may group, code and description, in code order.
    struct GrupoTipoLancamento {
        int codigo = 0;
        QString descricao;
    };
    static QList<GrupoTipoLancamento> setGrupoTipoLancamento(Connection &c, const QString &prEmpresa);
    // The ticked codes as the journal takes them ("1,9"; "" for none).
    static QString getGrupoTipoLancamento(const QList<int> &marcados);

    // --- entry critique (TLancamentoMGR_Critica.cpp) -----------------------------------
    // The "Normal" critique: the entries of the companies prFiliais ("1,2")
    // from prDataIni to prDataFin, filtered by the key, batch and
    // transaction ranges (texts of the screen's edits; empty: open), the
    // cost centres prCC ("10,11": entries with a split in one of them),
    // the days prDatas (null: every day; the days are bound, never
    // written into the statement), the entry type named prTipoLanc (empty
    // or "Todos": any), the book (99 any, 1 fiscal, 2 corporate: their
    // entries and those of both books) and the transaction state
    // prTransacao (0 any, 1 open, 2 closed; with 0, prSemTransacao 0 leaves
    // out the entries outside any transaction). The rows stream in the
    // order prOrdem (0 key, 1 date, 2 batch, 3 transaction) from
    // FonteCriticaLancamentos(); the subtotal flags and prColunas reach the
    // report only. Answers whether there is a row. Bad range texts raise
    // ELancamento.
    bool GetRelatorioCriticaLanc(const QString &prFiliais, const QDate &prDataIni, const QDate &prDataFin,
                                 const QString &prChaveIni, const QString &prChaveFin, const QString &prLoteIni,
                                 const QString &prLoteFin, const QString &prTransIni, const QString &prTransFin,
                                 const QString &prCC, int prOrdem, int prColunas, int prTotDia, int prTotMes,
                                 int prTotAno, int prTotLote, const QList<QDate> *prDatas, int prSemTransacao,
                                 const QString &prTipoLanc, int prContabilizacao, bool prVideo, int prTransacao);
    // The rows of the last GetRelatorioCriticaLanc (null before it).
    ReportDataSource *FonteCriticaLancamentos() const;
    // Rows of the Normal listing read at a time.
    static inline int FBlocoCritica = 2000;
    // The per-company totals of the critique: the database routine
    // ZORV_SP_RETORNA_TOTAIS_LANC (StoredProcedures::call), arguments
    //   [0] companies "1,2"; [1] first and [2] last date;
    //   [3] a QVariantMap of the key and batch ranges ("chaveInicial",
    //       "chaveFinal", "loteInicial", "loteFinal"; absent or empty: open)
    //       or null; [4] reference yyyymm (accepted); [5] book (99 any);
    //   [6] accepted; [7] transaction state (0 any, 1 open, 2 closed);
    //   [8] 1: entries outside a transaction count (with state 0);
    //   [9] the days (a QVariantList of dates) or null for every day.
    // One row per company: BDCODEMP, BDQTDLINHA / BDVALLINHA (entries and
    // their values), BDQTDDEB / BDVALDEB (those with a debit account),
    // BDQTDCRE / BDVALCRE (with a credit account), BDQTDGERAL / BDVALGERAL
    // (both sides together) and BDDIF (debits less credits), money as Currency.
    static const QString &ProcedimentoTotaisCritica();   // "ZORV_SP_RETORNA_TOTAIS_LANC"
    static void RegistraProcedimentoTotaisCritica();

    // The analytic critique: every entry of the period tested against the
    // rules (codes of TErroLancamento), one row per entry and broken rule.
    enum TErroLancamento {
        elChaveInvalida, elDataInvalida, elValorInvalido, elNenhumaConta, elDebitoNaoCadastrado,
        elCreditoNaoCadastrado, elDebitoTitulo, elCreditoTitulo, elContasIguais, elHistoricoNaoCadastrado,
        elHistoricoComplementoVazios, elParticipanteDebito, elParticipanteCredito, elCentroNaoCadastrado,
        elCentroTitulo, elRateioDifere, elImobiliarioDebito, elImobiliarioCredito, elProdutorRuralAusente,
        elImovelRural, elTipoDocumentoRural, elTipoLancamentoRural, elCPFRural, elContaBancariaRural,
        elTipoOperacaoRural, elContabilizacaoInvalida
    };
    // The message of a rule code; empty outside the table.
    static QString DescricaoErroLancamento(int codigo);
    struct OpcoesCriticaAnalitica {
        QList<int> empresas;              // the company, or it and its branches
        QDate dataInicial, dataFinal;
        QString chaveInicial, chaveFinal, loteInicial, loteFinal, transacaoInicial, transacaoFinal;
        // 0 entries, 1 cost centres, 2 rural-producer book, 3 all.
        int familias = 0;
        bool incorporadora = false;       // the real-estate developer system is present
        bool produtorRural = false;       // the company is a rural producer
        QString cnpj;                     // the company's, for the producer's own transfers
        int bloco = 4000;                 // rows read at a time
    };
    // One entry as the rules read it (null: the column was null).
    struct LinhaCritica {
        QVariant chave, data, valor, debito, credito, terceiroDebito, terceiroCredito, historico, planoHistorico;
        QVariant complemento, complementoCompleto, contabilizacao, plano;
        QVariant empreendimentoDebito, unidadeDebito, empreendimentoCredito, unidadeCredito;
    };
    struct ContaCritica {
        int tipo = 1;
        int participante = 0;
        bool empreendimento = false, unidade = false;
    };
    // The entry rules (codes 0 to 12, 16, 17, 25) of one entry, in the order
    // they are raised. contas: (chart, account) -> account; historicos:
    // (plan, history) present.
    static std::vector<int> RegrasLancamento(const LinhaCritica &l,
                                             const QHash<QPair<int, int>, ContaCritica> &contas,
                                             const QSet<QPair<int, int>> &historicos, bool incorporadora);
    // Fills dataSet (emptied, made with the analytic row's columns) with the
    // rows of the broken rules, window by window of a month; the rows keep
    // the order they were found in (PRSEQUENCIA numbers them). Answers
    // whether there is a row.
    bool GetCriticaAnalitica(const OpcoesCriticaAnalitica &opcoes, ClientDataSet &dataSet);
    // The columns of the analytic row, in order.
    static const std::vector<FieldDef> &CamposCriticaAnalitica();

protected:
    void ChangesApplying(Connection &c, const ChangeLog &log) override;
    void ChangesApplied(Connection &c, const ChangeLog &log) override;
    void ChangesCommitted() override;

private:
    // Gives the new complement rows still without company or key (0 or
    // empty: typed before the entry had its key) the current entry's, and
    // a side-bound manager's rows its side, whatever filter the managers
    // have on. Run by the Commit before the aggregates are written.
    void chaveiaComplementos();
    QString verificaPeriodo(Connection &c, const VerificacaoPeriodo &v) const;
    QString verificaPeriodoDe(Connection &c, const ImagemLancamento &l) const;
    // Groups new copies into SPED transactions (CopiarLancamentos); returns
    // how many were formed.
    int agrupaTransacoesCopias(Connection &c, int empresa, const std::vector<Lancamento> &copias);

    // The stored rows ChangesApplying read, for ChangesApplied.
    struct ImagensAntes;
    std::unique_ptr<ImagensAntes> m_antes;
    // Complements too long for BDCOMPL given to SetCOMPL, by company and
    // key, written to their table at the Commit.
    std::map<std::pair<int, qint64>, QString> m_complementosLongos;
    std::set<std::pair<int, qint64>> m_complementosGravados;   // written by the Commit under way
    VerificaPeriodo m_verificaPeriodo;
    TDAOFactory *m_guardaRateios = nullptr;
    QStringList m_complementos;
    int m_posComplemento = 0;
    QPointer<QObject> m_editValor;
    std::shared_ptr<FonteDiario> m_fonteDiario;
    std::shared_ptr<ReportDataSource> m_fonteCritica;
};

} // namespace zorv
