/*
 * Lets the user pick a destination company and turns one entry into a copy there. SetListaObj
 * keeps a reference to the caller's entry data and links the company edit to its master.
 * PodeIniciarProcesso then vets the destination, and InicioProcesso copies the entry through the
 * manager that CreateDAO must already have built. On success the same data object is rewritten
 * with the destination and the new key and handed to the entry screen, so whoever else holds that
 * object sees the change too.
 */
#include "entry_maintenance/uSelecionaEmpresaCopiaLanc.h"

#include "platform/accounting/TDadosLancamento.h"
#include "platform/accounting/TEmpresasMGR.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "entry_maintenance/EmpresaDestinoCopia.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TBloqueioLancamento_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TPackagesUtil.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv {

namespace {
constexpr const char *kClasseSelecionaEmpresaCopia = "TfrSelecionaEmpresaCopiaLanc";
constexpr const char *kTelaLancamentoCopia = "TfrLancamento";
} // namespace

TfrSelecionaEmpresaCopiaLanc::TfrSelecionaEmpresaCopiaLanc(QWidget *parent) : TfrProcesso_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frSelecionaEmpresaCopiaLanc"));
    setWindowTitle(QStringLiteral("Seleciona a empresa destino para cópia de lançamento"));
    // A widget with a parent is drawn inside it unless it carries the window flag; this keeps the
    // ownership and still gives a separate window.
    if (parent)
        setWindowFlag(Qt::Window, true);
    resize(522, 112);

    auto *layout = new QVBoxLayout(pnCadastro_Padrao);
    layout->setContentsMargins(12, 8, 12, 8);
    // The helper has to fill edCODEMP, because the next line dereferences it.
    montaEmpresaDestinoCopia(this, layout, tcEmpresas_Filiais);
    edCODEMP->SetAceitaRetornoNulo(true);
    layout->addStretch(1);
    spConsulta->setVisible(false);
}

TfrSelecionaEmpresaCopiaLanc::~TfrSelecionaEmpresaCopiaLanc() = default;

void TfrSelecionaEmpresaCopiaLanc::CreateDAO()
{
    FLancamentoMGR = TLancamentoMGR::CreateMgr(this, false, false, tscNone, false, true);
}

void TfrSelecionaEmpresaCopiaLanc::FormDestroy()
{
    // The manager goes before the base class tears the form down. The pointer is nulled so that a
    // second pass would delete null, which does nothing.
    delete FLancamentoMGR;
    FLancamentoMGR = nullptr;
    TfrProcesso_Padrao_QZM::FormDestroy();
}

void TfrSelecionaEmpresaCopiaLanc::SetListaObj(const TListaObj &lista)
{
    TfrProcesso_Padrao_QZM::SetListaObj(lista);
    FListaObj = lista;
    FDadosLan = lista.As<TDadosLancamento>(0);
    // An object of another type in slot 1 sets no master here; without a master,
    // PodeIniciarProcesso skips its branch check.
    if (auto *master = qobject_cast<TEdit_Codigo_Search_QZM *>(lista.Obj(1)))
        edCODEMP->SetEditMaster(master);
    if (edCODEMP->isVisible() && edCODEMP->isEnabled())
        edCODEMP->setFocus(Qt::OtherFocusReason);
}

void TfrSelecionaEmpresaCopiaLanc::FormShow()
{
    TfrProcesso_Padrao_QZM::FormShow();
    // Each showing starts with no destination, so a code from an earlier use cannot be confirmed
    // by mistake.
    edCODEMP->SetCodigo(QString());
    edCODEMP->AceitaEmpresaMaster(true);
}

bool TfrSelecionaEmpresaCopiaLanc::PodeIniciarProcesso()
{
    auto foca = [this] {
        if (edCODEMP->isVisible() && edCODEMP->isEnabled())
            edCODEMP->setFocus(Qt::OtherFocusReason);
    };
    // 1. A branch of the query's company (or the company itself).
    if (!edCODEMP->GetExitEscape() && edCODEMP->EditMaster()) {
        if (!TEmpresasMGR::getFilialEmpresa(this, edCODEMP->EditMaster()->Codigo(), edCODEMP->Codigo(), true)) {
            MessageDlgQZM(QStringLiteral("Empresas ou filial inválida."), mtInformation, mbOK, 0);
            foca();
            return false;
        }
    }
    // 2. A registered company of the edit's kind.
    if (!edCODEMP->Validar() || edCODEMP->ValorInteger() == 0) {
        if (!edCODEMP->GetMensagemInconsistencia().isEmpty())
            DlgWarOk(edCODEMP->GetMensagemInconsistencia());
        foca();
        return false;
    }
    // 3. The destination's period locks at the entry's own date.
    if (FDadosLan) {
        // The title is swapped only for the duration of the lock check and restored before the
        // answer is tested, so both outcomes leave the caption unchanged. The entry's date is
        // passed twice, as the two ends of a one-day range.
        const QString caption = windowTitle();
        setWindowTitle(QStringLiteral("Lançamentos"));
        const bool bloqueado = BloqueioLancamento_Padrao_QZM->Execute(
            this, edCODEMP->ValorInteger(), FDadosLan->FData, FDadosLan->FData, QStringLiteral("frLancamento"),
            hostGlobals().WP_CODIGOUSUARIO, 4, true, {}, 0, false, QString(), false, -1, false);
        setWindowTitle(caption);
        if (bloqueado)
            return false;
    }
    // 4. The framework's own checks.
    return TfrProcesso_Padrao_QZM::PodeIniciarProcesso();
}

QString TfrSelecionaEmpresaCopiaLanc::GetMsgConfirmacaoProcesso()
{
    // FCodEmp still holds the source company here, because InicioProcesso overwrites it only after
    // the copy.
    return QStringLiteral("Deseja efetuar a cópia do lançamento da empresa ") +
           QString::number(FDadosLan ? FDadosLan->FCodEmp : 0) + QStringLiteral(" para a empresa ") +
           QString::number(edCODEMP->ValorInteger()) + QStringLiteral("?");
}

void TfrSelecionaEmpresaCopiaLanc::InicioProcesso()
{
    // Zero means "no copy made". Without this reset, a key left from an earlier run would pass the
    // test below and open the wrong entry.
    FChaveNova = 0;
    const int destino = edCODEMP->ValorInteger();
    if (FDadosLan)
        FChaveNova = FLancamentoMGR->copiaLancamento(this, FDadosLan->FCodEmp, destino, FDadosLan->FChave, true);
    TfrProcesso_Padrao_QZM::InicioProcesso();
    if (FChaveNova == 0)
        return;
    // From here the shared object describes the copy: entry 120 of company 1, copied to company 3
    // as key 845, leaves FCodEmp 3 and FChave 845.
    FDadosLan->FCodEmp = destino;
    FDadosLan->FChave = int(FChaveNova);
    TListaObj lista;
    lista.AddRef(FDadosLan);
    QPointer<TfrSelecionaEmpresaCopiaLanc> self(this);
    QPointer<TfrSimples_QZM> lancamento = TPackagesUtil::CarregaFormParamsObj(
        QString::fromLatin1(kTelaLancamentoCopia), this, lista, [self](TfrSimples_QZM &form) {
            if (self)
                self->OnCloseLancamento(form);
        });
    // Leaving before the window is disabled matters: with no entry screen, no close callback would
    // come to enable it again.
    if (!lancamento)
        return;
    setEnabled(false);
    // The entry screen is a window of this one, which would take it along.
    lancamento->setEnabled(true);
}

void TfrSelecionaEmpresaCopiaLanc::OnCloseLancamento(TfrSimples_QZM &form)
{
    Q_UNUSED(form);
    // After the entry screen's own close has finished.
    QPointer<TfrSelecionaEmpresaCopiaLanc> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self) {
            // Enabled before closing, so that a refused close still leaves a usable window.
            self->setEnabled(true);
            self->close();
        }
    });
}

void TfrSelecionaEmpresaCopiaLanc::ChamaProcesso() { TfrProcesso_Padrao_QZM::ChamaProcesso(); }

void TfrSelecionaEmpresaCopiaLanc::FimProcesso() { TfrProcesso_Padrao_QZM::FimProcesso(); }

// The registered name is the one callers use to create the screen, and unregistering must use the
// same constant.
void uSelecionaEmpresaCopiaLanc_Initialization() { RegisterClass<TfrSelecionaEmpresaCopiaLanc>(QString::fromLatin1(kClasseSelecionaEmpresaCopia)); }

void uSelecionaEmpresaCopiaLanc_Finalization() { UnRegisterClass(QString::fromLatin1(kClasseSelecionaEmpresaCopia)); }

} // namespace zorv
