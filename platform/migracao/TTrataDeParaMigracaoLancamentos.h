#pragma once
// The migration handler: what a migration of another system's books (a
// spreadsheet through the entry-import worker, or the older product line)
// does per company besides posting the entries. It applies the chart and
// cost-centre mappings, decides which source entries were already migrated,
// and writes what the conference centre reads of each run.
//
// Per company, always in this order:
//
//     h.setCodEmp(emp);
//     h.IniciaMigracao();          // the company's transaction opens here
//     … ContaDestino / CentroDestino / JaMigrado, entries posted on
//       Conexao() (joining the transaction), RegistraLancamento,
//       RegistraInconsistencia, RegistraTerceiro …
//     h.FinalizaMigracao();        // commit, or roll back (see below)
//
// FinalizaMigracao must be reached for every IniciaMigracao, also when the
// company is skipped or something raised (call it from the cleanup).
//
// The transaction. IniciaMigracao opens a Transaction guard on the
// connection and holds it until FinalizaMigracao: everything of the company
// (entries, participants, migrated-entry rows, inconsistencies, the run row)
// is written inside it, and any writer that opens its own guard on the same
// connection joins it (nested guards), so nothing commits on its own.
// FinalizaMigracao commits it as a whole when the run did not fail. The run
// fails when Falhou() was called, when SetInconsistenciasMigracao(…, false)
// said the company is not performed, when a guard inside it failed (a
// refused statement or posting marks the transaction failed) or when the
// commit itself is refused. Then everything of the company is rolled back,
// and a fresh transaction writes the run row alone with status 5 and one
// inconsistency of key 0 with the reason; the next company goes on.
//
// Run numbers. BDORDEM is max + 1 of the company's runs of (plan,
// definition), read inside the company's transaction; the run row is
// inserted at once (status null), so a second session running the same
// definition and company at the same time is refused by its primary key
// and fails whole (status 5 with the database's reason).
//
// Status of a company run (BDCODSTATUS):
//   1 done without inconsistencies;
//   2 done with inconsistencies: a line not integrated (unmapped account or
//     cost centre, a line the worker refused) or a run-level line kept with
//     SetInconsistenciasMigracao(…, true);
//   5 not performed: nothing of the company was kept.
//
// Rows written (all with the run key BDCODPLANOONLINE = the plan,
// BDCODIGO / BDCODIGOMIGRACAO = the definition, BDCODEMP, BDORDEM):
// - ZORV_EMP_TCONF_TLAN_MIGRACAO: one per run; BDCODSTATUS as above,
//   BDCODUSUARIO the parameters' user (else the session's "zorv.usuario"),
//   BDDATAEXECUTADO today, BDCONFERIDO 'FALSE'.
// - ZORV_TLAN_MIGRACAO: one per source entry of the run (RegistraLancamento):
//   BDCHAVE numbers the run's source entries from 1 (the older line: its own
//   entry key), BDEDITCHAVE where the user finds the entry in the source
//   (the spreadsheet's line), BDDATA, BDDEBITO/BDCREDITO/BDCODTPHI the codes
//   here (null when none or not integrated), BDDEBITOARQ/BDCREDITOARQ/
//   BDHISTARQ the source texts, BDCODTERCEIROD/C, BDVALOR, BDCOMPL, BDLOTE,
//   BDSTATUS 1 integrated / 2 not integrated / 3 updated, BDIMPSALDO 'TRUE'
//   for opening-balance entries, BDCHAVELANC the posted entry's key (null
//   when not posted), BDCHAVEORIGEM the compare key (below).
// - ZORV_MIGRACAO_INCONSISTENCIAS: BDSEQ from 1 per run, BDCHAVE the entry's
//   BDCHAVE (0 for a run-level line), BDINCONSISTENCIA the text. Unmapped
//   texts read "Conta <texto> sem vínculo no de/para do plano de contas."
//   and "Centro de custo <texto> sem vínculo no de/para do plano de centro
//   de custo.".
// - ZORV_TERCEIRO_MIGRACAO / ZORV_TERCEIRO_INCON_MIGRACAO: a participant run
//   (company 0): one row per participant (BDSTATUS 0 imported, 1
//   inconsistent) and its inconsistencies by BDCODTER.
// Rows are inserted in batches through prepared statements with bound
// values; nothing is queried per source line (the mappings and the
// company's migrated keys are read once in IniciaMigracao).
//
// Mappings (loaded in IniciaMigracao): the chart mapping is
// ZORV_CONF_DE_PARA_PLANO_CONTAS of (the parameters' CodPlanoContas,
// DeParaPlanoContas); the cost-centre mapping ZORV_CONF_DE_PARA_CENTRO_CUSTO
// of (PlanoCentro, DeParaCC), only with UtilizarCC. A source text that is an
// integer is the source code (BDCODTPLADE / BDCODTPCC_DE); any other text is
// matched, trimmed, against the source classification (BDCTALONDE /
// BDCTALON_DE). The answer is the linked target code, or nothing when the
// text is unknown or its row is not linked yet.
//
// Compare keys (BDCHAVEORIGEM). A spreadsheet entry: the hex SHA-1 (40
// characters) of its trimmed texts (date, debit, credit, participants,
// value, history, complement, document and splits) + "#" + its occurrence
// among identical entries of the same file (ChaveOrigemPlanilha). The older
// line: "<BDCODCONTABIL>/<BDCODFILIAL>/<its entry key>". With the
// parameters' CompararLancamentos, JaMigrado answers true for a key the
// company already has an integrated row of (BDSTATUS 1 or 3, any run of any
// definition); such an entry gets no row and is not posted, and
// FinalizaMigracao adds the information line "<N> lançamento(s) já
// importado(s) foram ignorados." (key 0, status unchanged).
//
// FInconsistencia (the screen's list, may be null) gets one line per
// company as it finishes: information for status 1, attention for 2, error
// for 5 (with the reason).

#include "platform/importacao/TImportacaoLancamentoContabilTxtMgr.h"
#include "platform/migracao/MigracaoTipos.h"
#include "platform/rtl/Currency.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace zorv {

class Connection;
class TInconsistencias_QZM;
class Transaction;

// A source entry of a company run, as RegistraLancamento writes it.
struct LancamentoMigrado {
    qint64 chave = 0;           // BDCHAVE; 0: the next number of the run
    QString editChave;          // BDEDITCHAVE
    QDate data;
    std::optional<int> debito, credito, terceiroD, terceiroC, historico;
    QString debitoArq, creditoArq, historicoArq, complemento;
    Currency valor;
    std::optional<int> lote;
    int status = 1;             // 1 integrated, 2 not integrated, 3 updated
    bool impSaldo = false;      // an opening-balance entry
    std::optional<qint64> chaveLancamento;  // BDCHAVELANC
    QString chaveOrigem;        // BDCHAVEORIGEM
};

// A participant of a participant run (company 0).
struct TerceiroMigrado {
    int codigo = 0;             // BDCODTER
    QString nome, apelido, cgc;
    int status = 0;             // 0 imported, 1 inconsistent
};

class TTrataDeParaMigracaoLancamentos : public QObject, public ITrataMigracaoImportacao {
    Q_OBJECT
public:
    explicit TTrataDeParaMigracaoLancamentos(QObject *owner = nullptr);
    ~TTrataDeParaMigracaoLancamentos() override;

    // The screen's list (one line per company), may stay null.
    TInconsistencias_QZM *FInconsistencia = nullptr;
    // Set when the user cancels or a run-level fault asks the run to stop;
    // the runners stop at the next company and show no success message.
    bool FBreakMigracao = false;

    // The connection everything runs on (default: the owner's).
    void SetConexao(Connection *c);
    Connection &Conexao() const;
    void SetParametrosTela(const TParametrosTela &p);
    const TParametrosTela &ParametrosTela() const { return m_param; }
    void setCodEmp(int empresa);

    // Opens the company's transaction, inserts the run row with the next
    // BDORDEM and loads the mappings and the company's migrated keys. A
    // failure here (the run number taken by another session, a database
    // fault) leaves the run failed: FinalizaMigracao still has to be called.
    void IniciaMigracao();
    // Commits the company's run, or rolls it back and writes the status-5
    // run row alone with its reason. Never throws; answers the final status.
    int FinalizaMigracao();

    // A run-level line (key 0). continua false: the company is not performed
    // (status 5, the text is its reason); true: kept as an inconsistency of
    // the run (status 2).
    void SetInconsistenciasMigracao(const QString &texto, bool continua);
    // A run-level information line (key 0); the status is unchanged.
    void RegistraInformacao(const QString &texto);
    // The company's run failed (an exception, a refused posting): it is
    // rolled back by FinalizaMigracao with this reason (the first one kept).
    void Falhou(const QString &motivo);
    bool Falhando() const;

    // Target account / cost centre of a source text (see Mappings above).
    std::optional<int> ContaDestino(const QString &contaOrigem) const;
    std::optional<int> CentroDestino(const QString &centroOrigem) const;
    // Whether an integrated row of this source key exists for the company
    // (always false without CompararLancamentos). Counts the skipped ones.
    bool JaMigrado(const QString &chaveOrigem);

    // The rows of the run (batched; flushed at FinalizaMigracao at the
    // latest). RegistraLancamento answers the BDCHAVE it used; an entry not
    // integrated (status 2) makes the run status 2.
    qint64 RegistraLancamento(const LancamentoMigrado &l);
    void RegistraInconsistencia(qint64 chave, const QString &texto);
    void RegistraTerceiro(const TerceiroMigrado &t);
    void RegistraInconsistenciaTerceiro(int codTerceiro, const QString &texto);
    // The next BDCHAVE RegistraLancamento would give.
    qint64 ProximaChave() const { return m_proximaChave; }

    int Ordem() const { return m_ordem; }
    // The status the run has so far (the final one after FinalizaMigracao).
    int Status() const;
    int Empresa() const { return m_empresa; }
    // Entries skipped by the compare in this run.
    int Ignorados() const { return m_ignorados; }

    // The compare key of a spreadsheet entry: SHA-1 of its texts + "#" + the
    // occurrence (1 for the first of identical entries).
    static QString ChaveOrigemPlanilha(const RegistroImportado &r, int ocorrencia);
    static QByteArray ResumoRegistro(const RegistroImportado &r);

    // --- ITrataMigracaoImportacao (the worker in migration mode) ------------------
    // The line's summary, on the reading thread (ResumoRegistro: nothing of the handler).
    void PreparaNaLeitura(RegistroImportado &registro) const override;
    DecisaoMigracao PreparaRegistro(RegistroImportado &registro, TraducaoMigracao &traducao) override;
    bool TrataLinhaNaoImportada(const RegistroImportado &registro, const QString &motivo) override;
    void LancamentoPostado(const LancamentoPostadoMigracao &lancamento) override;
    void FalhaPostagem(const QString &motivo) override;
    Connection *ConexaoMigracao() override { return &Conexao(); }

private:
    struct Impl;
    std::unique_ptr<Impl> m;
    TParametrosTela m_param;
    Connection *m_conexao = nullptr;
    int m_empresa = 0;
    int m_ordem = 0;
    int m_ignorados = 0;
    qint64 m_proximaChave = 1;
};

} // namespace zorv
