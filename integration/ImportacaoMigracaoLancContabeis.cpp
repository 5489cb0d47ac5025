/*
 * Runs the accounting entry import once per company, using the interactive import's worker without
 * its screen. Execute gathers the companies, then for each one sets up the lock, starts the
 * migration handler, runs the worker and finishes the handler, so that one company's failure is
 * recorded and the loop can go on. The worker, the handler and the lock are reused from one
 * company to the next, so per-company settings are given again on each pass. The worker's findings
 * go to a separate list, whose error text reaches the handler when an import fails.
 */
#include "integration/ImportacaoMigracaoLancContabeis.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TTiposLancamentos.h"
#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/importacao/TImportacaoLancamentoContabilTxtMgr.h"
#include "platform/migracao/TTrataDeParaMigracaoLancamentos.h"
#include "platform/rtl/Excecao.h"
#include "platform/services/Dialogs.h"
#include "platform/services/TInconsistencias_QZM.h"
#include "platform/ui/TBloqueioLancamento_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"

#include <QCheckBox>
#include <QToolButton>

#include <exception>

namespace zorv {

// The controls the worker reads in place of the interactive import's: all
// empty or cleared, so a migration never gets a final date, an automatic
// transaction, automatic apportionment, an exchange plan or rewritten
// complements. The company edit stands for a company given as a value.
struct ImportacaoMigracaoAuxiliares {
    // Holds the starting date from the parameters, set at each run and handed to both the lock and
    // the worker.
    TEdit_Date_Padrao_QZM dataIni;
    TEdit_Date_Padrao_QZM dataFim;
    QToolButton transacaoAut;
    QCheckBox rateioAutomatico;
    TEdit_Codigo_Search_QZM planoTroca;
    QCheckBox alterarComplemento;
    TEdit_Codigo_Search_QZM empresa;
    // The worker's own findings (the screen's list gets the handler's summary).
    TInconsistencias_QZM listaWorker;
};

TImportacaoMigracaoLancContabeis::TImportacaoMigracaoLancContabeis(QObject *owner)
    : QObject(owner), m_owner(owner)
{
    m_worker = TImportacaoLancamentoContabilTxtMgr::CreateMgr(this);
    m_bloqueio = new TBloqueioLancamento_QZM(this);
}

TImportacaoMigracaoLancContabeis::~TImportacaoMigracaoLancContabeis()
{
    // The worker keeps pointers to the auxiliary controls: it goes first.
    delete m_worker;
    m_worker = nullptr;
    // The handler goes after the worker, which was given a pointer to it; deleting null is
    // harmless when Execute never ran.
    delete m_trata;
    m_trata = nullptr;
    m_aux.reset();
}

void TImportacaoMigracaoLancContabeis::SetInconsistencias_QZM(TInconsistencias_QZM *lista)
{
    m_lista = lista;
}

Connection &TImportacaoMigracaoLancContabeis::conexao() const
{
    if (m_conexao)
        return *m_conexao;
    return ConexaoDoDono(m_owner ? m_owner : const_cast<TImportacaoMigracaoLancContabeis *>(this));
}

// Creates the handler on first use and then keeps it; connection, list and parameters are passed
// again on each call, so changes between runs reach it.
void TImportacaoMigracaoLancContabeis::Inicializar()
{
    if (!m_trata)
        m_trata = new TTrataDeParaMigracaoLancamentos(this);
    m_trata->SetConexao(&conexao());
    m_trata->FInconsistencia = m_lista;
    m_trata->SetParametrosTela(m_param);
}

void TImportacaoMigracaoLancContabeis::Execute()
{
    Inicializar();
    // Built once and kept between runs, because the worker, which also outlives a run, holds
    // pointers to these controls.
    if (!m_aux) {
        m_aux = std::make_unique<ImportacaoMigracaoAuxiliares>();
        m_aux->listaWorker.SetSilencioso(false);
    }
    m_aux->dataIni.SetData(m_param.MigrarPartirDe);

    // Pairs each company number with its edit, or with null when the companies were given as
    // values, which take precedence over the edits. Blank or non-numeric text, like a null edit,
    // gives company 0.
    QList<std::pair<int, QObject *>> empresas;
    if (m_empresasValor) {
        for (int e : *m_empresasValor)
            empresas.append({e, nullptr});
    } else {
        for (QObject *ed : FEmpresas)
            empresas.append({ed ? ed->property("text").toString().trimmed().toInt() : 0, ed});
    }

    // Cancel stops the run before the next company (the one running is
    // finished as a whole).
    std::unique_ptr<TfrStatusProcesso> progresso =
        TfrStatusProcesso::createStatusProcess(m_owner, TfrStatusProcesso::kBarraCancelar);
    progresso->setCaption(QStringLiteral("Migração contábil"));
    progresso->setPrimaryMaxProgress(int(empresas.size()));
    int feitas = 0;
    for (const auto &[empresa, edit] : empresas) {
        if (progresso->getCancel())
            m_trata->FBreakMigracao = true;
        if (m_trata->FBreakMigracao)
            break;
        progresso->setPrimaryStatusLabel(
            QStringLiteral("Empresa %1 (%2 de %3)").arg(empresa).arg(++feitas).arg(empresas.size()));
        QLineEdit *edEmpresa = qobject_cast<QLineEdit *>(edit);
        // The cast is null for a company given as a value, and also for a control that isn't a
        // QLineEdit; the auxiliary edit then carries the number.
        if (!edEmpresa) {
            m_aux->empresa.setText(QString::number(empresa));
            edEmpresa = &m_aux->empresa;
        }
        m_bloqueio->SetConnection(&conexao());
        m_bloqueio->SetSistema(4);
        m_bloqueio->SetEditEmpresa(edEmpresa);
        m_bloqueio->SetEditDataInicial(&m_aux->dataIni);
        m_bloqueio->SetBloqueiaProcesso(true);

        m_trata->setCodEmp(empresa);
        m_trata->IniciaMigracao();
        try {
            // A handler that already reports failure after starting skips the import but is still
            // finished below.
            if (!m_trata->Falhando())
                importaEmpresa(empresa, edEmpresa);
        } catch (const EZorvanta &e) {
            // Errors become this company's failure instead of leaving the loop, so
            // FinalizaMigracao still runs and the next company gets its turn.
            m_trata->Falhou(e.message());
        } catch (const std::exception &e) {
            m_trata->Falhou(QString::fromLocal8Bit(e.what()));
        }
        m_trata->FinalizaMigracao();
        progresso->incPrimaryStatusProgress();
    }
    progresso->Finalize();

    if (!m_trata->FBreakMigracao)
        DlgInfOk(QStringLiteral("Migração de dados realizada com sucesso!"));
}

void TImportacaoMigracaoLancContabeis::importaEmpresa(int empresa, QObject *edEmpresa)
{
    Connection &c = m_trata->Conexao();
    if (m_param.UtilizarCC) {
        // BDCODCENTROS wins when filled, otherwise BDCODCENTRO is used: null and 5 give 5, and
        // with 7 as the requested plan the company is left out before the worker is touched.
        const int plano = Sql::scalar(c,
                                      QStringLiteral("SELECT COALESCE(BDCODCENTROS, BDCODCENTRO) FROM TEMPRESAS "
                                                     "WHERE BDCODEMP = ?"),
                                      {empresa})
                              .toInt();
        if (plano != m_param.PlanoCentro) {
            m_trata->SetInconsistenciasMigracao(
                QStringLiteral("Processo não realizado pois a empresa utiliza um plano de centro de custo diferente "
                               "do informado para o processo."),
                false);
            return;
        }
    }

    TImportacaoLancamentoContabilTxtMgr &w = *m_worker;
    w.Inicializa();
    w.FDAOTrataMigracao = m_trata;
    w.SetOwner(this);
    w.FIsMigracao = true;
    w.SetTypeSistema(4);
    w.SetTypeLancamento(tlMigracaoContabil);
    w.SetConexao(&c);

    w.SetCodEmp(edEmpresa);
    w.SetCodEmpValor(empresa);
    w.SetDataIni(&m_aux->dataIni);
    if (m_param.MigrarPartirDe.isValid())
        w.SetDataIniValor(m_param.MigrarPartirDe);
    w.SetLayoutPlanilhaValor(m_param.CodGerador);
    w.FLimitador = QStringLiteral(";");
    w.SetArquivoValor(m_param.Arquivo);
    w.SetInconsistencias_QZM(&m_aux->listaWorker);
    w.SetBloqueioLancamento(m_bloqueio);
    w.FReplace = QStringLiteral("ç|ç@ç");

    w.SetDataFim(&m_aux->dataFim);
    w.SetToolButtonTransacaoAut(&m_aux->transacaoAut);
    w.SetEditCkRateioAutomatico(&m_aux->rateioAutomatico);
    w.SetEditCodPlaTrocaInt(&m_aux->planoTroca);
    w.SetEditCkAlterarComplemento(&m_aux->alterarComplemento);
    w.SetSelecionaFiliais(nullptr);
    w.SetSeqValidacaoParticipante(0);
    w.SetEditCodGeradorImpLanc(nullptr);

    // A false result carries no reason, so the error text comes from the worker's list, with a
    // general message when that is blank; exceptions go to the catch blocks in Execute.
    const bool ok = w.Execute();
    if (!ok) {
        const QString erros = m_aux->listaWorker.TextoErros().trimmed();
        m_trata->Falhou(erros.isEmpty() ? QStringLiteral("Importação não realizada.") : erros);
    }
}

} // namespace zorv
