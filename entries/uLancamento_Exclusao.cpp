// Deleting an entry from the entry screen, closing the screen (with the
// refresh of the screen that opened it) and the small tools of the screen.
//
// The deletion itself is the field container's: BeforeDelete may refuse it,
// then the entry manager deletes the entry with its cost-centre splits and
// satellites and commits, in one transaction in which the kept balances
// and the audit record follow (TLancamentoMGR), then AfterDelete runs and
// the controls are cleared.

#include "entries/uLancamento.h"

#include "platform/rtl/ClassRegistry.h"
#include "platform/accounting/TEmpresasMGR.h"
#include "platform/accounting/TTransacaoContabil.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TConsultaGrupoDAO.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"
#include "platform/ui/TLabel_Padrao_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TPackages_Padrao_QZM.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"
#include "platform/ui/EditsPadrao.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QMetaObject>
#include <QTimer>
#include <QToolButton>

namespace zorv {

namespace {

// The text of the companies of the current SPED transaction: the company,
// or the company and its branches when the transaction spans them.
QString empresasTransacao(TfrLancamento &t)
{
    const int empresa = t.EmpresaDigitada();
    if (empresa <= 0)
        return QString();
    if (t.FTransacao->FRecordTransacao.TranEntreEmp) {
        const QString grupo = TEmpresasMGR::getConsultaEmpresasFiliais(&t, empresa, 1);
        if (!grupo.isEmpty())
            return grupo;
    }
    return QString::number(empresa);
}

} // namespace

// =====================================================================
// Deleting
// =====================================================================

void TfrLancamento::FieldsContainerBeforeDelete(TFieldsContainer &, bool &refuse)
{
    // The deletion is written to the audit log of the entry's company.
    const int empresa = FLancamentoDAO->GetCODEMP();
    FLancamentoDAO->SetEmpresaLog(empresa > 0 ? empresa : EmpresaDigitada());
    if (LancamentoBloqueado(true)) {
        refuse = true;   // the lock component has told why
        return;
    }
    const QString motivo =
        FLancamentoDAO->GetInconsistenciaExclusaoTipo(this, FLancamentoDAO->GetTIPOLAN(), empresa,
                                                      FLancamentoDAO->GetCHAVE(), EmpresaDigitada(),
                                                      QStringLiteral("tela de lançamentos"));
    if (!motivo.isEmpty()) {
        DlgWarOk(motivo);
        refuse = true;
    }
}

void TfrLancamento::pMostraTransacaoAberta()
{
    const TRecordTransacao &rt = FTransacao->FRecordTransacao;
    if (rt.Transacao <= 0 || rt.TranFechadaAtu)
        return;
    edTransacao->SetValorInteger(int(rt.Transacao));
    edTransacao->setEnabled(false);
    if (rt.DataLancAtu.isValid()) {
        dtDATA->SetData(rt.DataLancAtu);
        if (!lbDATA->Congelado())
            lbDATA->Congelar(true);
    }
    if (rt.DataExtemporaneoAtu.isValid()) {
        ckLancaExtemporaneo->setChecked(true);
        dtDataExtemporaneo->SetData(rt.DataExtemporaneoAtu);
    }
    if (rt.ContabilizacaoAtu >= 0)
        cbCONTABILIZACAO->setCurrentIndex(rt.ContabilizacaoAtu);
    FCongelarExtemporaneo = true;
}

void TfrLancamento::FieldsContainerAfterDelete(TFieldsContainer &)
{
    FCongelarExtemporaneo = false;
    TRecordTransacao &rt = FTransacao->FRecordTransacao;
    if (rt.Transacao > 0) {
        // The deleted entry leaves the totals with its own values, signed:
        // an absolute difference would turn a debit surplus into a credit
        // one. The database then has the last word: the totals are read
        // again from the entries left, and their stored closed mark follows
        // (entries of a transaction that no longer balances are open).
        FTransacao->RetiraLancamentoDosTotais();
        const QString empresas = empresasTransacao(*this);
        if (!empresas.isEmpty()) {
            const bool fechada = FTransacao->RecalculaTransacao(empresas, rt.Transacao);
            rt.TranFechadaAnt = fechada;
        }
        if (rt.QtdRegistros > 0 && rt.VlrDebito != rt.VlrCredito) {
            // Open again: kept current for the entry that will balance it.
            rt.TranFechadaAtu = false;
            pMostraTransacaoAberta();
        } else {
            FTransacao->LimpaRecordTransacao();
        }
    }
    if (rt.Transacao <= 0) {
        edTransacao->clear();
        edTransacao->setEnabled(false);
        if (FPodeDescongelarData && lbDATA->Congelado())
            lbDATA->Congelar(false);
        FCongelarExtemporaneo = true;
    } else {
        // The container clears the controls right after this event; the
        // open transaction is shown again once that is done.
        QPointer<TfrLancamento> tela(this);
        QTimer::singleShot(0, this, [tela] {
            if (tela)
                tela->pMostraTransacaoAberta();
        });
    }
    pHabilitaExtemporaneo();
}

// =====================================================================
// Closing
// =====================================================================

void TfrLancamento::FormClose()
{
    QObject *dono = FDono.data();

    // 1. The openers that raised the new/clear buttons on show get them back.
    if (ehDaClasse(dono, QLatin1String("TfrConsultaRazaoVideo")) || ehDaClasse(dono, QLatin1String("TfrRelRazao")) ||
        ehDaClasse(dono, QLatin1String("TfrCentralConciliacoes"))) {
        spNovoCodigo->setChecked(FDownNovoCodigo);
        spLimpaCampos->setChecked(FDownLimpaCampos);
    }
    // 2. An entry query opened to edit entries waited while this screen was open.
    const bool consultaLancamento = ehDaClasse(dono, QLatin1String("TfrConsultaLancamento"));
    if (consultaLancamento && dono->property("FConsultaParaCadastro").toBool())
        if (auto *w = qobject_cast<QWidget *>(dono))
            w->setEnabled(true);

    // 3. The inherited close.
    TfrDigitacao_Padrao_QZM::FormClose();

    // 4. The opener's view is refreshed when the user wants it.
    auto *atualiza = dynamic_cast<IAtualizaAbridor *>(dono);
    auto pergunta = [](const QString &texto) { return MessageDlgQZM(texto, mtInformation, mbYesNo) == mrYes; };
    if (ehDaClasse(dono, QLatin1String("TfrConsultaRazao"))) {
        if (atualiza && pergunta(QStringLiteral("Atualizar a visualização do razão em vídeo?"))) {
            setEnabled(false);
            atualiza->ReFiltrar();
        }
    } else if (ehDaClasse(dono, QLatin1String("TfrRelatorio_Padrao_QZM"))) {
        auto *relatorio = qobject_cast<QWidget *>(dono);
        auto *previa = dono->findChild<QAbstractButton *>(QStringLiteral("spPreviaImpressao"));
        if (relatorio && previa &&
            pergunta(QStringLiteral("Atualizar a visualização do relatório %1?").arg(relatorio->windowTitle()))) {
            setEnabled(false);
            previa->click();
        }
    } else if (ehDaClasse(dono, QLatin1String("TfrCentralConciliacoes"))) {
        if (atualiza && pergunta(QStringLiteral("Atualizar a visualização da central de conciliação?"))) {
            atualiza->SetSaldo(nullptr);
            atualiza->ReloadGroups();
        }
    } else if (ehDaClasse(dono, QLatin1String("TfrSelecionaEmpresaCopiaLanc"))) {
        if (auto *w = qobject_cast<QWidget *>(dono))
            w->setEnabled(true);
    }

    // 5. The opener's data: the grouped manager of the ledger screens is
    //    reloaded; the entry query runs again and returns to its row.
    const TListaObj &lista = ListaObj();
    QObject *p0 = lista.Obj(0);
    if (p0 && ehDaClasse(p0, QLatin1String("TConsultaGrupoDAO"))) {
        const bool razaoVideo = ehDaClasse(dono, QLatin1String("TfrConsultaRazaoVideo"));
        if (auto *grupo = dynamic_cast<IAtualizaAbridor *>(p0))
            grupo->Reload(razaoVideo);
        else if (auto *paginado = qobject_cast<TConsultaGrupoDAO *>(p0); paginado && paginado->TemRecarga())
            paginado->Reload(razaoVideo); // a paged source: same node and page
        else if (auto *m = qobject_cast<TDAOFactory *>(p0); m && m->Active())
            m->Reload();
    } else if (p0 && ehDaClasse(p0, QLatin1String("TDadosLancamento")) && consultaLancamento) {
        TDAOFactory *consulta = qobject_cast<TDAOFactory *>(dono->property("FLancamentoDAO").value<QObject *>());
        if (!consulta)
            consulta = dono->findChild<TDAOFactory *>(QStringLiteral("FLancamentoDAO"));
        if (consulta && consulta->Active()) {
            const int registro = consulta->GetRecNo();
            consulta->Reload();
            ClientDataSet &ds = consulta->DataSet();
            while (ds.VisibleCount() < registro && ds.GetNextPacket() > 0) {
            }
            // A query that now holds fewer rows (the entry was deleted)
            // keeps its own position.
            if (registro > 0 && ds.VisibleCount() >= registro)
                consulta->SetRecNo(registro);
        }
    }

    // 6. The real-estate objects of the screen.
    delete FEmpreend.data();
    delete FUnidImob.data();
}

void TfrLancamento::AgregadosChangeFormAberto(QObject *)
{
    const bool aberto = (FCarneLeaoDAODeb && FCarneLeaoDAODeb->property("FFormAberto").toBool()) ||
                        (FCarneLeaoDAOCre && FCarneLeaoDAOCre->property("FFormAberto").toBool());
    setEnabled(!aberto);
}

// =====================================================================
// Tools
// =====================================================================

void TfrLancamento::spRecuperacaoLancamentosClick()
{
    TPackagesUtil::CarregaForm(this, QStringLiteral("TfrRecuperarLancamentos"));
}

void TfrLancamento::spConsultaDiferencaClick()
{
    TPackages_Padrao_QZM pacotes(this);
    pacotes.CarregaForm(QStringLiteral("TfrConsultaDiferencas"), this);
}

void TfrLancamento::spTotLanClick()
{
    const bool mostrar = spTotLan->isChecked();
    if (mostrar && QApplication::focusWidget() == edVALOR) {
        PuxaSaldosDebito();
        PuxaSaldosCredito();
    } else {
        // Switched off the rows go blank; switched on elsewhere they wait,
        // zeroed, for the next entry into the value field.
        InicializaSaldoDebito(false);
        InicializaSaldoCredito(false);
    }
    ShowMsgValorCongelado();
    spFiliais->setEnabled(mostrar);
    SelecionaFiliais->getLista(false);
}

void TfrLancamento::spConciliacaoAutClick()
{
    // The button is a toggle: its down state is the switch, and everything
    // that reads the switch (hint, reconciliation after a post, the saved
    // user setting) reads that one state.
    spConciliacaoAut->setProperty("tag", spConciliacaoAut->isChecked() ? 1 : 0);
    setHintConciliacaoAutomatica();
}

} // namespace zorv
