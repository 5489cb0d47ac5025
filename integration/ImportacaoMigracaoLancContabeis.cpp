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
    : TImportacao_Empresa_DataIniFim_MGR(owner), FOwner(owner)
{
    m_worker = TImportacaoLancamentoContabilTxtMgr::CreateMgr(this);
    FBloqueioLancamento_QZM = new TBloqueioLancamento_QZM(this);
}

TImportacaoMigracaoLancContabeis::~TImportacaoMigracaoLancContabeis()
{
    // The worker keeps pointers to the auxiliary controls: it goes first.
    delete m_worker;
    m_worker = nullptr;
    delete FTrataMigracao;
    FTrataMigracao = nullptr;
    m_aux.reset();
}

Connection &TImportacaoMigracaoLancContabeis::conexao() const
{
    if (ConexaoDada())
        return *ConexaoDada();
    return ConexaoDoDono(FOwner ? FOwner : const_cast<TImportacaoMigracaoLancContabeis *>(this));
}

void TImportacaoMigracaoLancContabeis::Inicializar()
{
    if (!FTrataMigracao)
        FTrataMigracao = new TTrataDeParaMigracaoLancamentos(this);
    FTrataMigracao->SetConexao(&conexao());
    FTrataMigracao->FInconsistencia = Inconsistencias_QZM();
    FTrataMigracao->SetParametrosTela(FParametrosTela);
}

void TImportacaoMigracaoLancContabeis::Execute()
{
    Inicializar();
    if (!m_aux) {
        m_aux = std::make_unique<ImportacaoMigracaoAuxiliares>();
        m_aux->listaWorker.SetSilencioso(false);
    }
    m_aux->dataIni.SetData(FParametrosTela.MigrarPartirDe);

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
        TfrStatusProcesso::createStatusProcess(FOwner, TfrStatusProcesso::kBarraCancelar);
    progresso->setCaption(QStringLiteral("Migração contábil"));
    progresso->setPrimaryMaxProgress(int(empresas.size()));
    int feitas = 0;
    for (const auto &[empresa, edit] : empresas) {
        if (progresso->getCancel())
            FTrataMigracao->FBreakMigracao = true;
        if (FTrataMigracao->FBreakMigracao)
            break;
        progresso->setPrimaryStatusLabel(
            QStringLiteral("Empresa %1 (%2 de %3)").arg(empresa).arg(++feitas).arg(empresas.size()));
        QLineEdit *edEmpresa = qobject_cast<QLineEdit *>(edit);
        if (!edEmpresa) {
            m_aux->empresa.setText(QString::number(empresa));
            edEmpresa = &m_aux->empresa;
        }
        FBloqueioLancamento_QZM->SetConnection(&conexao());
        FBloqueioLancamento_QZM->SetSistema(4);
        FBloqueioLancamento_QZM->SetEditEmpresa(edEmpresa);
        FBloqueioLancamento_QZM->SetEditDataInicial(&m_aux->dataIni);
        FBloqueioLancamento_QZM->SetBloqueiaProcesso(true);

        FTrataMigracao->setCodEmp(empresa);
        FTrataMigracao->IniciaMigracao();
        try {
            if (!FTrataMigracao->Falhando())
                importaEmpresa(empresa, edEmpresa);
        } catch (const EZorvanta &e) {
            FTrataMigracao->Falhou(e.message());
        } catch (const std::exception &e) {
            FTrataMigracao->Falhou(QString::fromLocal8Bit(e.what()));
        }
        FTrataMigracao->FinalizaMigracao();
        progresso->incPrimaryStatusProgress();
    }
    progresso->Finalize();

    if (!FTrataMigracao->FBreakMigracao)
        DlgInfOk(QStringLiteral("Migração de dados realizada com sucesso!"));
}

void TImportacaoMigracaoLancContabeis::importaEmpresa(int empresa, QObject *edEmpresa)
{
    Connection &c = FTrataMigracao->Conexao();
    if (FParametrosTela.UtilizarCC) {
        const int plano = Sql::scalar(c,
                                      QStringLiteral("SELECT COALESCE(BDCODCENTROS, BDCODCENTRO) FROM TEMPRESAS "
                                                     "WHERE BDCODEMP = ?"),
                                      {empresa})
                              .toInt();
        if (plano != FParametrosTela.PlanoCentro) {
            FTrataMigracao->SetInconsistenciasMigracao(
                QStringLiteral("Processo não realizado pois a empresa utiliza um plano de centro de custo diferente "
                               "do informado para o processo."),
                false);
            return;
        }
    }

    TImportacaoLancamentoContabilTxtMgr &w = *m_worker;
    w.Inicializa();
    w.FDAOTrataMigracao = FTrataMigracao;
    w.SetOwner(this);
    w.FIsMigracao = true;
    w.SetTypeSistema(4);
    w.SetTypeLancamento(tlMigracaoContabil);
    w.SetConexao(&c);

    w.SetCodEmp(edEmpresa);
    w.SetCodEmpValor(empresa);
    w.SetDataIni(&m_aux->dataIni);
    if (FParametrosTela.MigrarPartirDe.isValid())
        w.SetDataIniValor(FParametrosTela.MigrarPartirDe);
    w.SetLayoutPlanilhaValor(FParametrosTela.CodGerador);
    w.FLimitador = QStringLiteral(";");
    w.SetArquivoValor(FParametrosTela.Arquivo);
    w.SetInconsistencias_QZM(&m_aux->listaWorker);
    w.SetBloqueioLancamento(FBloqueioLancamento_QZM);
    w.FReplace = QStringLiteral("ç|ç@ç");

    w.SetDataFim(&m_aux->dataFim);
    w.SetToolButtonTransacaoAut(&m_aux->transacaoAut);
    w.SetEditCkRateioAutomatico(&m_aux->rateioAutomatico);
    w.SetEditCodPlaTrocaInt(&m_aux->planoTroca);
    w.SetEditCkAlterarComplemento(&m_aux->alterarComplemento);
    w.SetSelecionaFiliais(nullptr);
    w.SetSeqValidacaoParticipante(0);
    w.SetEditCodGeradorImpLanc(nullptr);

    const bool ok = w.Execute();
    if (!ok) {
        const QString erros = m_aux->listaWorker.TextoErros().trimmed();
        FTrataMigracao->Falhou(erros.isEmpty() ? QStringLiteral("Importação não realizada.") : erros);
    }
}

} // namespace zorv
