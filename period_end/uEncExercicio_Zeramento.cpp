// The closing run of TfrEncExercicio: the checks of the typed entry data,
// the options gathered from the controls, the run in the closing core
// (TProcessoEncerramento, one transaction), and its ending dialogs.

#include "period_end/uEncExercicio.h"

#include "period_end/ProcessoEncerramento.h"

#include "platform/db/Connection.h"
#include "platform/rtl/ListaObj.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TBloqueioLancamento_QZM.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TInconsistencias_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TfrStatusProcesso.h"

#include <QCheckBox>
#include <QComboBox>
#include <QToolButton>

namespace zorv {

namespace {

// Shows the message and puts the focus on the control; always false, so a
// check reads "if (!ok) return falhaZeramento(...)".
bool falhaZeramento(const QString &mensagem, QWidget *foco)
{
    DlgInfOk(mensagem);
    if (foco && foco->isEnabled())
        foco->setFocus();
    return false;
}

} // namespace

// Step 1: the typed entry data (the preparation supplies its own).
static bool verificaDadosZeramento(TfrEncExercicio &t)
{
    // With the preparation ticked, nothing typed is checked here, the transfer accounts and dates
    // included.
    if (t.ckPreparacao->isChecked())
        return true;
    if (t.edContaContrapartida->ValorInteger() <= 0)
        return falhaZeramento(QStringLiteral("A conta contra partida deve ser informada."), t.edContaContrapartida);
    // The two result accounts are required together and only for a transfer; a code of zero or
    // below counts as not informed.
    if (t.ckTransferencia->isChecked()) {
        if (t.edLucro->ValorInteger() <= 0)
            return falhaZeramento(QStringLiteral("A conta de transferência de lucro deve ser informada."), t.edLucro);
        if (t.edPrejuizo->ValorInteger() <= 0)
            return falhaZeramento(QStringLiteral("A conta de transferência de prejuízo deve ser informada."), t.edPrejuizo);
    }
    const QDate fim = t.edDataFim->GetData();
    // The combo index is compared with peManual directly, so the order of the combo's items has to
    // follow the periodicity values. For the other periodicities the posting date is not checked
    // here.
    if (t.cbEncerramento->currentIndex() == peManual) {
        if (!t.edDataLan->GetData().isValid())
            return falhaZeramento(QStringLiteral("A data de lançamento deve ser informada."), t.edDataLan);
        // The posting may fall on the last day of the period but not before it: with an end of
        // 31/12, a posting on 31/12 passes and one on 30/12 is refused. An invalid end date skips
        // the comparison, since spZeramentoClick has the period edits validate themselves later.
        if (fim.isValid() && t.edDataLan->GetData() < fim)
            return falhaZeramento(QString::fromUtf8(TfrEncExercicio::MsgDataLancamento), t.edDataLan);
    }
    if (t.ckTransferencia->isChecked()) {
        if (!t.edDataTrans->GetData().isValid())
            return falhaZeramento(QStringLiteral("A data de lançamento de tranferência deve ser informada."), t.edDataTrans);
        if (fim.isValid() && t.edDataTrans->GetData() < fim)
            return falhaZeramento(QString::fromUtf8(TfrEncExercicio::MsgDataLancamento), t.edDataTrans);
    }
    return true;
}

// Copies the controls into plain values, so that the core works on one fixed set of options and
// does not read the form while it runs.
static TOpcoesEncerramento opcoesZeramento(TfrEncExercicio &t)
{
    TOpcoesEncerramento op;
    op.Empresa = t.Empresa();
    op.Filiais = t.ListaFiliaisMarcadas();
    op.Periodicidade = t.cbEncerramento->currentIndex();
    op.Preparacao = t.ckPreparacao->isChecked();
    op.PartidosPoliticos = t.ckPartidosPoliticos->isChecked();
    op.DataInicial = t.edDataIni->GetData();
    op.DataFinal = t.edDataFim->GetData();
    op.DataLancamento = t.edDataLan->GetData();
    op.Contabilizacao = t.rgContabilizacao->ItemIndex();
    op.Conta = t.edContaContrapartida->ValorInteger();
    op.Historico = t.edHist->ValorInteger();
    op.Complemento = t.edCOMPL->Texto();
    op.Lote = t.edLote->Texto();
    op.Contrapartida = t.ckLancContraPartida->isChecked();
    op.Transferencia = t.ckTransferencia->isChecked();
    op.DataTransferencia = t.edDataTrans->GetData();
    op.DataTransferenciaHabilitada = t.edDataTrans->isEnabled();
    op.Lucro = t.edLucro->ValorInteger();
    op.Prejuizo = t.edPrejuizo->ValorInteger();
    op.HistoricoTrans = t.edHistTrans->ValorInteger();
    op.ComplementoTrans = t.edComplTrans->Texto();
    op.LoteTrans = t.edLoteTrans->Texto();
    op.ConsolidarResult = t.ckConsolidarResultado->isChecked();
    // Turns the comma list into numbers: "12, 15" gives 12 and 15. Empty parts are skipped, so an
    // empty list stays empty instead of becoming one account 0.
    for (const QString &c : t.ContasMarcadas().split(QLatin1Char(','), Qt::SkipEmptyParts))
        op.ContasMarcadas << c.trimmed().toInt();
    op.TodasContas = t.ckTodasContas->isChecked();
    op.FormaAntiga = t.FALTCTRLSHIFT;
    op.Desassistido = t.FIsGLUVO;
    op.PlanoOnline = t.PlanoOnline();
    return op;
}

// Runs the closing in a fixed order: check, gather the options, execute, close the progress
// window, then the dialogs. A failed check, a missing connection, an error or a blocked result
// leaves early, before FFezZeramento is touched.
void TfrEncExercicio::spZeramentoClick()
{
    if (!verificaDadosZeramento(*this))
        return;
    const TOpcoesEncerramento op = opcoesZeramento(*this);
    Connection *c = Connection::defaultConnection();
    if (!c)
        return;

    TProcessoEncerramento processo(*c);
    processo.SetOwner(this);
    std::unique_ptr<TfrStatusProcesso> progresso;
    if (!FIsGLUVO) {
        // The callbacks keep a raw pointer to the progress window, so the window has to outlive
        // the run; the unique_ptr holds it until this method returns. Unattended runs get neither
        // window nor callbacks.
        progresso = TfrStatusProcesso::createStatusProcess(this, TfrStatusProcesso::kTextoCancelar);
        TfrStatusProcesso *p = progresso.get();
        processo.SetStatus([p](const QString &texto) { p->setPrimaryStatusLabel(texto); });
        processo.SetCancelado([p] { return p->getCancel(); });
    }

    // The edits check their own dates; a refused one ends the run untouched.
    const bool datasValidas = edDataIni->ValidaData(!FIsGLUVO) && edDataFim->ValidaData(!FIsGLUVO);

    TResultadoEncerramento r;
    try {
        if (datasValidas) {
            r = processo.Executar(op, Inconsistencias_QZM, BloqueioLancamento_QZM);
        } else {
            // A refused date never reaches the core. The list is cleared here so that findings
            // left by an earlier run are not shown further down as if they were new.
            Inconsistencias_QZM->Clear();
            r.Executou = true;
        }
    } catch (const std::exception &erro) {
        // The progress window is closed before anything is rethrown or shown.
        if (progresso)
            progresso->Finalize();
        if (FIsGLUVO)
            throw; // the core already worded the unattended errors
        // An EZorvanta carries its text in message(); any other exception has only what(), read as
        // UTF-8.
        const QString mensagem =
            dynamic_cast<const EZorvanta *>(&erro) ? static_cast<const EZorvanta &>(erro).message() : QString::fromUtf8(erro.what());
        // The collected findings come up before the error itself, because the return below skips
        // the normal display at the end.
        if (Inconsistencias_QZM->Count() > 0)
            Inconsistencias_QZM->Execute();
        DlgErrOk(QStringLiteral("Erro ao executar processo.") + QLatin1Char('\n') + mensagem);
        return;
    }
    if (progresso)
        progresso->Finalize();
    // A blocked run ends without a message here and does not count as a closing done.
    if (r.Bloqueado)
        return;

    // A 0 in FEmpresaDeOutraTela accepts whichever company was run. Otherwise only that company
    // counts: with 7 stored, a run for company 9 leaves the flag as it was.
    if (FEmpresaDeOutraTela == 0 || FEmpresaDeOutraTela == op.Empresa)
        FFezZeramento = true;
    // The ending dialogs need a user and a run that was not cancelled. The two callbacks open the
    // company form and the transaction link form, handing them this form's own edits as
    // parameters.
    if (!FIsGLUVO && !r.Cancelado) {
        TProcessoEncerramento::Finaliza(
            op, r, Inconsistencias_QZM, *c,
            [this] {
                TListaObj p;
                p.AddRef(edCODEMP);
                TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrCadEmpresas"), this, p);
            },
            [this] {
                TListaObj p;
                p.AddRef(edDataIni);
                p.AddRef(edDataFim);
                TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrProcessoVinculoTransacao"), this, p);
            });
    }
    if (Inconsistencias_QZM->Count() > 0 && !FIsGLUVO)
        Inconsistencias_QZM->Execute();

    // With all accounts offered, the closed accounts are loaded again so that the list is
    // repainted with the new state. The button is then disabled and the focus goes back to the
    // company for the next choice.
    if (ckTodasContas->isChecked()) {
        CarregaContasPreparadas();
        spZeramento->setEnabled(false);
        edCODEMP->setFocus();
    }
}

} // namespace zorv
