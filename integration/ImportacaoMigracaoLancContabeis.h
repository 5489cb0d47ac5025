#pragma once
// The runner of a migration from another system: for each company of the
// definition it opens the company's run on the migration handler
// (TTrataDeParaMigracaoLancamentos) and drives the entry-import worker over
// the definition's spreadsheet in migration mode, so that the chart and
// cost-centre mappings translate every line and the handler keeps the
// migrated entries, their inconsistencies and the run's status.
//
// Use (the definition screen):
//     TImportacaoMigracaoLancContabeis r(screen);
//     r.FEmpresas = …;                 // company code-search edits, or SetEmpresasValor
//     r.SetParametrosTela(params);
//     r.SetInconsistencias_QZM(screen's list);
//     r.Execute();
//
// Per company, in list order: the entry-lock component is set to this
// company from the first migrated date (system 4, it blocks the process);
// the handler's run is opened (setCodEmp, IniciaMigracao); with "Utilizar
// centro de custo" a company whose cost-centre plan is not the
// definition's is not performed ("Processo não realizado pois a empresa
// utiliza um plano de centro de custo diferente do informado para o
// processo."); otherwise the worker imports the spreadsheet with the
// migration entry type, ";" as delimiter, "ç|ç@ç" between cells, and none
// of the interactive import's extras: no final date, exchange plan,
// branches, automatic apportionment, automatic transaction or complement
// rewrite (the auxiliary controls, created once per run, say so). The
// handler's run is always finished (FinalizaMigracao), also when the
// worker raised: that company is rolled back with its status-5 row and the
// run goes on with the next one. Unless the handler signals a break, the
// run ends with "Migração de dados realizada com sucesso!" (also for an
// empty company list).
//
// The screen's list receives one line per company (the handler's summary);
// the worker's own findings go to the company's run as inconsistencies.

#include "platform/migracao/MigracaoTipos.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

namespace zorv {

class Connection;
class TBloqueioLancamento_QZM;
class TImportacaoLancamentoContabilTxtMgr;
class TInconsistencias_QZM;
class TTrataDeParaMigracaoLancamentos;
struct ImportacaoMigracaoAuxiliares;

class TImportacaoMigracaoLancContabeis : public QObject {
    Q_OBJECT
public:
    explicit TImportacaoMigracaoLancContabeis(QObject *owner);
    ~TImportacaoMigracaoLancContabeis() override;

    // Company code-search edits (their "text" is the company code), in the
    // order the companies run.
    QList<QObject *> FEmpresas;
    // Companies as values (tasks, tests); when given they win over FEmpresas.
    void SetEmpresasValor(const QList<int> &empresas) { m_empresasValor = empresas; }

    void SetParametrosTela(const TParametrosTela &p) { m_param = p; }
    void SetInconsistencias_QZM(TInconsistencias_QZM *lista);
    void SetConexao(Connection *c) { m_conexao = c; }

    // Creates the handler and hands it the list and the parameters.
    void Inicializar();
    void InicializaVariaveis() {}
    void Execute();

    TImportacaoLancamentoContabilTxtMgr *Worker() const { return m_worker; }
    TTrataDeParaMigracaoLancamentos *TrataMigracao() const { return m_trata; }
    TBloqueioLancamento_QZM *BloqueioLancamento() const { return m_bloqueio; }

private:
    Connection &conexao() const;
    void importaEmpresa(int empresa, QObject *edEmpresa);

    QObject *m_owner = nullptr;
    TImportacaoLancamentoContabilTxtMgr *m_worker = nullptr;
    TTrataDeParaMigracaoLancamentos *m_trata = nullptr;
    TBloqueioLancamento_QZM *m_bloqueio = nullptr;
    TInconsistencias_QZM *m_lista = nullptr;
    Connection *m_conexao = nullptr;
    TParametrosTela m_param;
    std::optional<QList<int>> m_empresasValor;
    // The auxiliary controls of a run (created once, deleted with the runner).
    std::unique_ptr<ImportacaoMigracaoAuxiliares> m_aux;
};

} // namespace zorv
