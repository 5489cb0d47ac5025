#include "entries/uAutoThreadLancamentoAutomatico.h"

#include "entries/TZORV_EMP_TLAN_AUTOMGR.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Periods.h"

#include <memory>

namespace zorv {

namespace {

// A parameter the scheduler must give as a whole number. Absent: required
// names the parameter as missing, otherwise it counts as 0.
int uAutoThreadLancAuto_Inteiro(const TAutoThreadPadrao &tarefa, const QString &nome, bool obrigatorio)
{
    const QString texto = tarefa.GetParametro(nome).trimmed();
    if (texto.isEmpty()) {
        if (obrigatorio)
            throw TErroException(QStringLiteral("O parâmetro %1 não foi informado.").arg(nome));
        return 0;
    }
    bool ok = false;
    const int n = texto.toInt(&ok);
    if (!ok)
        throw TErroException(QStringLiteral("O parâmetro %1 (\"%2\") não é um número inteiro válido.").arg(nome, texto));
    return n;
}

} // namespace

TAutoThreadLancamentoAutomatico::TAutoThreadLancamentoAutomatico(QObject *owner) : TAutoThreadPushPadrao(owner) {}

Connection &TAutoThreadLancamentoAutomatico::Conexao() const
{
    Connection *c = conexao();
    if (!c)
        throw TErroException(QStringLiteral("Não há conexão com o banco de dados para a tarefa."));
    return *c;
}

void TAutoThreadLancamentoAutomatico::LeParametros()
{
    FEmpresa = uAutoThreadLancAuto_Inteiro(*this, QStringLiteral("cod_empresa"), true);
    if (FEmpresa <= 0)
        throw TErroException(QStringLiteral("O parâmetro cod_empresa (%1) não é uma empresa válida.").arg(FEmpresa));
    FReferencia = uAutoThreadLancAuto_Inteiro(*this, QStringLiteral("referencia"), true);
    if (!isValidAnoMes(FReferencia))
        throw TErroException(QStringLiteral("O parâmetro referencia (%1) não é um mês válido (aaaamm).")
                                 .arg(GetParametro(QStringLiteral("referencia")).trimmed()));
    FDataAntPos = uAutoThreadLancAuto_Inteiro(*this, QStringLiteral("rgDataLancamento"), false);
    FTipoExecucao = uAutoThreadLancAuto_Inteiro(*this, QStringLiteral("rgTipoLancamento"), false);
}

void TAutoThreadLancamentoAutomatico::Execute()
{
    TAutoThreadPushPadrao::Execute();
    GravarLogGluvo(this, QStringLiteral("Iniciando o processo..."));
    // Nothing is read before the parameters are known to be sound.
    FEmpresa = FReferencia = FDataAntPos = FTipoExecucao = 0;
    LeParametros();
    GravarLogGluvo(this, QStringLiteral("Empresa: ") + GetParametro(QStringLiteral("cod_empresa")) +
                             QStringLiteral("; Referência: ") + GetParametro(QStringLiteral("referencia")));

    Connection &c = Conexao();
    // Owned by the task, so that what the manager logs reaches this run's
    // log; freed however the run ends.
    std::unique_ptr<TZORV_EMP_TLAN_AUTOMGR> mgr(TZORV_EMP_TLAN_AUTOMGR::CreateMgr(this, true));
    mgr->SetConnection(&c);
    mgr->FIsGLUVO = true;
    mgr->FEmpresa = FEmpresa;
    mgr->FReferencia = FReferencia;
    mgr->FDataAntPos = FDataAntPos;
    mgr->FTipoExecucao = FTipoExecucao;

    // One transaction for the whole month: a failure anywhere leaves the
    // month as it was, never half posted.
    Transaction tx(c);

    mgr->SelectConsulta(FEmpresa);
    if (mgr->IsEmpty())
        throw EExceptionTratadaInformativa_QZM(QString::fromUtf8(lancauto::msg::EmpresaSemLancAutomatico()));

    GravarLogGluvo(this, QStringLiteral("Contabilizando provisões..."));
    mgr->FTipoContabilizacao = tcProvisao;
    mgr->SelectProvisoesGLUVO();
    mgr->SetControlMemory(true);
    // Every due provision is prepared on its own row, then all of them are
    // checked and posted together: posted one by one, each would be a
    // batch of a single entry, and the complement index writes a segment of
    // its own for every statement (a month of 1,000 provisions took seconds).
    int provisoes = 0;
    std::unique_ptr<TDAOFactory> provisoesDoMes;
    for (mgr->First(); !mgr->EOF(); mgr->Next()) {
        ++provisoes;
        mgr->PreparaContabilizacao();
        TDAOFactory &linhas = *mgr->FDAOContabilizacao;
        if (!provisoesDoMes) {
            provisoesDoMes = std::make_unique<TDAOFactory>(nullptr, QString(), QStringLiteral("cdsProvisoesDoMes"), QString());
            for (const FieldDef &def : linhas.DataSet().FieldDefs())
                provisoesDoMes->DataSet().AddFieldDef(def);
            provisoesDoMes->DataSet().CreateDataSet();
        }
        for (linhas.First(); !linhas.EOF(); linhas.Next()) {
            provisoesDoMes->Append();
            for (const QString &coluna : TZORV_EMP_TLAN_AUTOMGR::ColunasContabilizacao())
                provisoesDoMes->FN(coluna).SetValue(linhas.FN(coluna).Value());
            provisoesDoMes->Post();
        }
    }
    if (provisoesDoMes && provisoesDoMes->RecordCount() > 0) {
        mgr->VerificaContabilizacao(provisoesDoMes.get());
        mgr->RealizarContabilizacao(provisoesDoMes.get());
    }

    GravarLogGluvo(this, QStringLiteral("Contabilizando pagamentos..."));
    mgr->FTipoContabilizacao = tcPagamento;
    mgr->PreparaContabilizacao();
    const int pagamentos = mgr->FDAOContabilizacao ? mgr->FDAOContabilizacao->RecordCount() : 0;
    if (pagamentos > 0) {
        mgr->VerificaContabilizacao(mgr->FDAOContabilizacao);
        mgr->RealizarContabilizacao(mgr->FDAOContabilizacao);
    }

    const int total = provisoes + pagamentos;
    if (total > 0 && total == mgr->FQuantidadeBloqueio)
        throw EExceptionTratadaInformativa_QZM(mgr->FMensagemBloqueio);

    mgr->GravarLogContabilizacao(c);
    tx.commit();
    mgr.reset();
    GravarLogGluvo(this, QStringLiteral("Processo finalizado"));
}

void uAutoThreadLancamentoAutomatico_Initialization()
{
    RegisterClass<TAutoThreadLancamentoAutomatico>(QStringLiteral("TAutoThreadLancamentoAutomatico"), ClassKind::Task);
}

void uAutoThreadLancamentoAutomatico_Finalization()
{
    UnRegisterClass(QStringLiteral("TAutoThreadLancamentoAutomatico"));
}

} // namespace zorv
