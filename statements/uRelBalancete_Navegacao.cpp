// Looking deeper from the trial balance: an account line opens its ledger,
// a referential warning opens the preparation, and the auditor's list opens
// the trial balance on a problem.

#include "statements/uRelBalancete.h"
#include "platform/ui/Caixas.h"

#include "ledger/uRelRazao.h"
#include "platform/accounting/TZORV_CONTAS_EMPRESAMGR.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/ListaObj.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TInconsistencias_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TSelecionaCentroCustos_QZM.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"
#include "platform/ui/TUtilForms_QZM.h"
#include "statements/BalanceteMontagem.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QToolButton>

namespace zorv {

namespace {

// Names are held in upper case because ClicaConta upper-cases the incoming name before looking it
// up. A new clickable view must be added here in capitals or its clicks are ignored.
const QStringList &viewsDeConta()
{
    static const QStringList v = {QStringLiteral("MMBDCTALON"), QStringLiteral("MMBDCODTPLA"), QStringLiteral("MMBDNOMCTA"),
                                  QStringLiteral("MMBDTIPO"), QStringLiteral("MMESPACO")};
    return v;
}

// The seven fields of an account view's tag.
struct TagConta {
    // Declared in the order the tag carries them. Zero stands for a missing or non-numeric part,
    // so callers test for greater than zero before using an optional id such as participante.
    int empresa = 0, conta = 0, tipo = 0, participante = 0, empreendimento = 0, unidade = 0;
    bool ccEmpreend = false;
};

// Splits on the bar and reads by position. The tag "3|1520|1|0|12|4|True" gives empresa 3, conta
// 1520, tipo 1, participante 0, empreendimento 12, unidade 4 and ccEmpreend true. A short tag is
// accepted: value() returns an empty string past the end, which converts to 0 or false.
TagConta leTag(const QString &tag)
{
    const QStringList p = tag.split(QLatin1Char('|'));
    TagConta t;
    auto inteiro = [&](int i) { return p.value(i).trimmed().toInt(); };
    t.empresa = inteiro(0);
    t.conta = inteiro(1);
    t.tipo = inteiro(2);
    t.participante = inteiro(3);
    t.empreendimento = inteiro(4);
    t.unidade = inteiro(5);
    // Only the word "true", in any letter case, switches this on; "1" reads as false.
    t.ccEmpreend = p.value(6).trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    return t;
}

void copia(QCheckBox *para, const QCheckBox *de) { para->setChecked(de->isChecked()); }

} // namespace

void TfrRelBalancete::ReportClickObject(const ReportClick &click)
{
    ClicaConta(click.objectName, click.tag, QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier));
}

// Takes one of two routes once the account is accepted. With ctrl it hands the filters to the
// on-screen ledger and returns; without it, it builds a ledger report, copies this screen's
// filters into it field by field and runs its preview.
void TfrRelBalancete::ClicaConta(const QString &nomeView, const QString &tag, bool ctrl)
{
    if (!viewsDeConta().contains(nomeView.toUpper()) || tag.trimmed().isEmpty())
        return;
    const TagConta t = leTag(tag);
    const int plano = edCODEMP->GetCodigoPlanoContas();
    {
        auto *contas = TZORV_CONTAS_EMPRESAMGR::CreateMgr(this);
        // Asked before either route, so an account not set up for the company opens nothing. The
        // manager is deleted before the answer is tested, which covers the early return as well.
        const bool permitida = contas->ContaPermitida(edCODEMP->ValorInteger(), plano, t.conta, 0);
        delete contas;
        if (!permitida) {
            DlgWarOk(QStringLiteral("Esta conta não está preparada em \"Contas contábeis por empresa\" para esta empresa."));
            return;
        }
    }
    if (ctrl) {
        // The entries have no names, so position is what tells them apart: company and account
        // come first, the participant is eighth. Inserting or moving one shifts those after it.
        TListaObj p;
        p.AddNew<TString_Padrao_QZM>(QString::number(t.empresa));
        p.AddNew<TString_Padrao_QZM>(QString::number(t.conta));
        p.AddRef(edDatIni);
        p.AddRef(edDatFin);
        p.AddRef(ckDetalharParticipante);
        p.AddRef(rgContabilizacao);
        p.AddRef(ckDetalharCCEmpreend);
        p.AddNew<TString_Padrao_QZM>(QString::number(t.participante));
        p.AddRef(ckDetalharUnidadeImobiliaria);
        p.AddRef(ckDetalharEmpreendimento);
        p.AddRef(ckAgruparPorCNPJ);
        p.AddRef(ckAgruparPorCPF);
        p.AddRef(ckLancamentoSemCC);
        p.AddRef(ckMostrarPropUnidade);
        p.AddRef(ckCC);
        TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrRazaoVideo"), this, p);
        return;
    }

    // Qt stacks override cursors, so this call needs exactly one matching restore, made in the
    // destructor below.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The ledger reads the host's current company; it is put back afterwards
    // so that the other screens keep theirs.
    const int empresaHost = hostGlobals().WP_EMPRESA;
    // Doing the restoring in a destructor covers every way out of the function from here on,
    // exceptions included. The company must be saved before it is set to 0, or 0 is what would be
    // put back.
    struct Restaura {
        int empresa;
        ~Restaura()
        {
            hostGlobals().WP_EMPRESA = empresa;
            QApplication::restoreOverrideCursor();
        }
    } restaura{empresaHost};
    hostGlobals().WP_EMPRESA = 0;

    // Keeps at most one ledger opened by this route: the previous one is destroyed before the next
    // is built. On the first click the pointer is null and delete does nothing.
    delete m_ultimoRazao.data();
    auto *r = new TfrRelRazao(this);
    // A widget with a parent would otherwise be drawn inside it; the flag makes it a window of its
    // own while the parent still owns it.
    r->setWindowFlag(Qt::Window);
    m_ultimoRazao = r;
    r->Inicializar();
    // 1.
    r->edCODEMP->SetValorInteger(edCODEMP->ValorInteger());
    // Called by hand, since filling the field from code does not make the user leave it.
    r->edCODEMPExit();
    r->edCODEMP->Validar();
    r->edCODEMP->setEnabled(false);
    // 2.
    if (r->spConfigPadraoRel->isChecked())
        r->spConfigPadraoRel->click();
    // 3.
    for (QWidget *w : std::initializer_list<QWidget *>{r->edCODCTAINI, r->edCODCTAFIN, r->edDatIni, r->edDatFin,
                                                       r->rgContabilizacao, r->rgImpCta, r->ckDetalharFilial, r->ckCC,
                                                       r->ckLancamentoSemCC, r->ckDetalharParticipante})
        w->setEnabled(false);
    ckConsolidaConformeFiltro->setEnabled(false);
    ckLancCCSemFiltro->setEnabled(false);
    // 5.
    const QList<QAction *> meus = pmPlanoSecundario->actions();
    // Plans are paired by menu position, not by text, so both menus must keep the same order. Only
    // the first checked entry counts. If it is the third and the ledger's menu has two, nothing is
    // triggered. trigger() is used because setChecked() would not emit the triggered signal.
    for (int i = 0; i < meus.size(); ++i)
        if (meus[i]->isChecked() && i < r->pmPlanoSecundario->actions().size()) {
            r->pmPlanoSecundario->actions()[i]->trigger();
            break;
        }
    // 6.
    r->SelecionaFiliais->getLista(false);
    // Marks are copied row by row, and only when both lists have the same length; this relies on
    // both listing the branches in the same order.
    TListaFiliais *minhas = SelecionaFiliais->getFiliais();
    TListaFiliais *delas = r->SelecionaFiliais->getFiliais();
    if (minhas && delas && minhas->Count() == delas->Count())
        for (int i = 0; i < minhas->Count(); ++i)
            delas->setCheck(delas->Item(i).codigo, minhas->Item(i).marcada);
    // 7.
    if (marcado(ckDetalharCCEmpreend) && FMontagem) {
        // The answer is a comma-separated list of classifications. Empty parts are dropped, so an
        // empty answer unchecks every cost centre.
        const QStringList cls = FMontagem->GetCCDetalharEmpreendimento(QString::number(t.empreendimento), true)
                                    .split(QLatin1Char(','), Qt::SkipEmptyParts);
        // This marks the trial balance's own list, so it has to run before the copy below, which
        // passes those marks to the ledger.
        TListaCC *lista = SelecionaCentroCustos->getCC();
        for (int i = 0; i < lista->Count(); ++i)
            lista->setCheck(lista->Item(i).codigo, cls.contains(lista->Item(i).classificacao));
    }
    r->SelecionaCentroCustos->getLista();
    if (TListaCC *minhasCC = SelecionaCentroCustos->getCC(); minhasCC && minhasCC->Count() > 0) {
        // Matched by code rather than by row, so the two lists may differ in order or length.
        TListaCC *delasCC = r->SelecionaCentroCustos->getCC();
        for (int i = 0; i < delasCC->Count(); ++i)
            delasCC->setCheck(delasCC->Item(i).codigo, minhasCC->getChecked(delasCC->Item(i).codigo));
    }
    // 8.
    copia(r->ckAgruparPorCNPJ, ckAgruparPorCNPJ);
    copia(r->ckAgruparPorCPF, ckAgruparPorCPF);
    // 9.
    r->edCODCTAINI->SetValorInteger(t.conta);
    r->edCODCTAINI->Validar();
    // The same account goes in both ends, so the range covers just that one: 1520 to 1520.
    r->edCODCTAFIN->SetValorInteger(t.conta);
    r->edCODCTAFIN->Validar();
    // 10.
    r->edPartIni->SetCodigo(QString());
    r->edPartFin->SetCodigo(QString());
    // With no participant in the tag both ends stay cleared.
    if (t.participante > 0) {
        r->edPartIni->SetValorInteger(t.participante);
        r->edPartIni->Validar();
        r->edPartFin->SetValorInteger(t.participante);
        r->edPartFin->Validar();
    }
    // 11.
    r->edDatIni->SetData(edDatIni->GetData());
    r->edDatFin->SetData(edDatFin->GetData());
    r->rgContabilizacao->SetItemIndex(rgContabilizacao->ItemIndex());
    // Two independent checks become one choice: both give 2, only the third item gives 1, and only
    // the first item, or neither, gives 0.
    const bool curta = clImpCta->item(0)->checkState() == Qt::Checked;
    const bool longa = clImpCta->item(2)->checkState() == Qt::Checked;
    r->rgImpCta->SetItemIndex(longa && curta ? 2 : (longa ? 1 : 0));
    // 12.
    copia(r->ckDetalharFilial, ckFilial);
    // ckDetalharCCEmpreend is not copied itself. It forces on three ledger options: this one,
    // ckLancamentoSemCC and ckDetalharEmpreendimento, even when their counterparts here are off.
    r->ckCC->setChecked(marcado(ckCC) || marcado(ckDetalharCCEmpreend));
    r->ckLancamentoSemCC->setChecked(marcado(ckLancamentoSemCC) || marcado(ckDetalharCCEmpreend));
    copia(r->ckDetalharParticipante, ckDetalharParticipante);
    copia(r->ckAgruparPorCNPJ, ckAgruparPorCNPJ);
    copia(r->ckAgruparPorCPF, ckAgruparPorCPF);
    copia(r->ckLinhasZebradas, ckLinhasZebradas);
    copia(r->ckIgnoraSalAnt, ckIgnoraSalAnt);
    r->ckDetalharEmpreendimento->setChecked(marcado(ckDetalharEmpreendimento) || marcado(ckDetalharCCEmpreend));
    copia(r->ckDetalharUnidadeImobiliaria, ckDetalharUnidadeImobiliaria);
    copia(r->ckMostrarPropUnidade, ckMostrarPropUnidade);
    if (marcado(ckDetalharEmpreendimento) || marcado(ckDetalharUnidadeImobiliaria))
        r->ckSoSemEmpreedimento->setChecked(false);
    // 13.
    if (marcado(ckDetalharEmpreendimento) && t.empreendimento > 0) {
        // The unit is filled in only together with its empreendimento, never alone.
        r->edEmpreendimento->SetValorInteger(t.empreendimento);
        if (marcado(ckDetalharUnidadeImobiliaria) && t.unidade > 0)
            r->edUnidImobiliaria->SetValorInteger(t.unidade);
    }
    // 14.
    r->rgModelo->SetItemIndex(0);
    r->rgModelo->setFocus(Qt::OtherFocusReason);
    // Runs the preview directly, so every filter must be in place by now. The fields locked
    // earlier are released only after it returns.
    r->spPreviaImpressaoClick(r->spPreviaImpressao);
    // 15.
    for (QWidget *w : std::initializer_list<QWidget *>{r->edCODEMP, r->edCODCTAINI, r->edCODCTAFIN, r->edDatIni,
                                                       r->edDatFin, r->rgContabilizacao, r->rgImpCta, r->ckDetalharFilial})
        w->setEnabled(true);
    // These three follow the state of the ledger's spCC instead of being enabled outright like the
    // fields above.
    const bool cc = r->spCC->isEnabled();
    r->ckCC->setEnabled(cc);
    r->ckLancamentoSemCC->setEnabled(cc);
    r->ckDetalharParticipante->setEnabled(cc);
}

QString TfrRelBalancete::TextoSobreObjeto(const QString &nomeView, const QString &tag) const
{
    const QString nome = nomeView.toUpper();
    if (nome != QLatin1String("MMBDCTALON") && nome != QLatin1String("MMBDCODTPLA") && nome != QLatin1String("MMBDNOMCTA"))
        return QString();
    // The type is compared as text. The tag "3|1520|2" gets the hint, while a third part of "3",
    // or none, gives an empty string.
    const QString tipo = tag.split(QLatin1Char('|')).value(2).trimmed();
    if (tipo == QLatin1String("1") || tipo == QLatin1String("2"))
        return QStringLiteral("Razão (Click), Razão em vídeo (Ctrl + Click)");
    return QString();
}

// An empty text is passed on too, which clears the hint left by the previous object.
void TfrRelBalancete::ReportMouseOverObject(const QString &nomeView, const QString &tag)
{
    setStatusTip(TextoSobreObjeto(nomeView, tag));
}

void TfrRelBalancete::Inconsistencias_QZMExecuteItem(int item)
{
    if (item < 0 || item >= Inconsistencias_QZM->Count())
        return;
    // The account travels in the warning's details, not in its wording.
    const TItemInconsistencia &i = Inconsistencias_QZM->Item(item);
    // A warning without this detail converts to 0 and is ignored by the test below.
    const int conta = i.detalhes.value(QStringLiteral("CONTA")).toInt();
    if (conta <= 0)
        return;
    if (QWidget *w = TUtilForms_QZM::FindChildForm(QStringLiteral("TfrConfiguraPreparacaoContaReferencialECF"))) {
        // The method is called by name at run time, so renaming it or changing its int parameter
        // compiles but stops the call from working.
        QMetaObject::invokeMethod(w, "PosicionaNaConta", Q_ARG(int, conta));
        return;
    }
    TListaObj p;
    p.AddInteger(edDatFin->GetData().year());
    p.AddInteger(edCODEMP->GetCodigoPlanoContas());
    p.AddInteger(edCODEMP->GetCodigoContaReferencial());
    p.AddInteger(conta);
    TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrPreparacaoContasReferencialECF"), this, p);
}

// The base class always receives the list first. The rest applies only when the owner is the
// auditor's list: the first entry gives the company and period, the optional second names the
// field to focus.
void TfrRelBalancete::SetListaObj(const TListaObj &lista)
{
    TfrRelatorio_Contas_Zorvanta::SetListaObj(lista);
    auto *dono = qobject_cast<QWidget *>(FDono.data());
    if (!dono || dono->objectName() != QLatin1String("frConsultaInconformidadesAuditorContabil") || lista.Count() < 1)
        return;
    auto *chave = lista.As<TString_QZM>(0);
    if (!chave)
        return;
    // The key is company, first period and last period joined by dots. Fewer than three parts
    // leaves the screen's fields untouched; extra parts are ignored.
    const QStringList partes = chave->GetValor().split(QLatin1Char('.'));
    if (partes.size() < 3)
        return;
    const int empresa = partes[0].trimmed().toInt();
    const int refIni = partes[1].trimmed().toInt();
    const int refFin = partes[2].trimmed().toInt();
    edCODEMP->setFocus(Qt::OtherFocusReason);
    edCODEMP->SetValorInteger(empresa);
    edCODEMP->Validar();
    edCODEMPExit();
    edDatIni->setFocus(Qt::OtherFocusReason);
    edDatIni->SetData(TDateTime_QZM::GetDataPrimeiroDia(refIni));
    edDatFin->setFocus(Qt::OtherFocusReason);
    edDatFin->SetData(TDateTime_QZM::GetUltimoDiaData(refFin));
    if (lista.Count() > 1)
        if (auto *nome = lista.As<TString_QZM>(1))
            if (auto *w = findChild<QWidget *>(nome->GetValor()); w && w->isEnabled() && w->isVisibleTo(this))
                w->setFocus(Qt::OtherFocusReason);
    // Reached only after the key was read and the fields filled; the early returns above leave the
    // auditor's list enabled.
    dono->setEnabled(false);
}

} // namespace zorv
