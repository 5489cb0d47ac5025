/*
 * Runs a process from a form: a toolbar on top, a panel for the screen's own controls below it,
 * and one guarded run at a time. The confirm button leads to ExecutaProcesso, which checks
 * permission and hands over to executa; that one passes the checks and the question, then calls
 * the process steps in a fixed order. The running flag is shared by the run, the close query and
 * the entry check, so the form neither closes nor starts twice meanwhile. The company variant puts
 * a company bar and a branch selection on top of this and refuses to start without a valid
 * company.
 */
#include "platform/ui/TfrProcesso_Padrao_QZM.h"

#include "platform/rtl/HostGlobals.h"
#include "platform/ui/BarraEmpresa.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TBloqueioLancamento_QZM.h"
#include "platform/ui/TControleUsuario.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TInconsistencias_QZM.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "platform/ui/Toolbar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace zorv {

namespace {

// Puts the focus on the first control of panel that takes it.
void focaPrimeiro(QWidget *panel)
{
    // The focus chain is circular, so coming back to panel means that no control qualified, and
    // the focus stays where it was. The chain also passes through widgets outside the panel, hence
    // the isAncestorOf test. isVisibleTo(panel) ignores whether the form itself is on screen yet,
    // so this also works before it is shown.
    QWidget *w = panel->nextInFocusChain();
    while (w && w != panel) {
        if (panel->isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(panel) && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
        w = w->nextInFocusChain();
    }
}

// Clears the running flag and the progress window whatever way the run ends.
class FimDaExecucao {
public:
    explicit FimDaExecucao(std::function<void()> fim) : m_fim(std::move(fim)) {}
    ~FimDaExecucao() { m_fim(); }
    // Not copyable: each copy would call m_fim again from its own destructor.
    FimDaExecucao(const FimDaExecucao &) = delete;
    FimDaExecucao &operator=(const FimDaExecucao &) = delete;

private:
    std::function<void()> m_fim;
};

} // namespace

TfrProcesso_Padrao_QZM::TfrProcesso_Padrao_QZM(QWidget *parent) : TfrSimples_QZM(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    auto *tb = new Toolbar(this);
    tlbProcesso = tb;
    tb->setObjectName(QStringLiteral("tlbProcesso"));
    spOK = tb->AddButton(QStringLiteral("spOK"), QStringLiteral("Confirmar"), QStringLiteral("Confirmar e executar o processo"),
                         QStyle::SP_DialogApplyButton, QKeySequence(Qt::Key_PageDown));
    // spOk and spConfirmar are further pointers to the same button, so disabling spOK in a run
    // disables it under all three names.
    spOk = spOK;
    spConfirmar = spOK;
    tb->SetPermissao(spOK, pmAlterar);
    spConsulta = tb->AddButton(QStringLiteral("spConsulta"), QStringLiteral("Consultar"), QStringLiteral("Visualizar consulta"),
                               QStyle::SP_FileDialogContentsView);
    spConsulta->hide();
    spSeparadorConfigBaixaTarefa = tb->AddSeparator(QStringLiteral("spSeparadorConfigBaixaTarefa"));
    spSeparadorConfigBaixaTarefa->hide();
    spConfigBaixaTarefa = tb->AddButton(QStringLiteral("spConfigBaixaTarefa"), QStringLiteral("Tarefa"),
                                        QStringLiteral("Configurar a baixa da tarefa"), QStyle::SP_FileDialogInfoView);
    spConfigBaixaTarefa->hide();
    m_separadorCancelar = tb->AddSeparator();
    spCancelar = tb->AddButton(QStringLiteral("spCancelar"), QStringLiteral("Cancelar"), QStringLiteral("Sair da tela"),
                               QStyle::SP_DialogCancelButton, QKeySequence(Qt::Key_Escape));
    m_layout->addWidget(tb);

    pnCadastro_Padrao = new QFrame(this);
    pnCadastro_Padrao->setObjectName(QStringLiteral("pnCadastro_Padrao"));
    pnCadastro_Padrao->setFrameShape(QFrame::NoFrame);
    pnCadastro_Padrao->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The stretch factor of 1 gives this panel the spare height; the toolbar keeps its own.
    m_layout->addWidget(pnCadastro_Padrao, 1);

    BloqueioLancamento_Padrao_QZM = new TBloqueioLancamento_QZM(this);
    BloqueioLancamento_Padrao_QZM->setObjectName(QStringLiteral("BloqueioLancamento_Padrao_QZM"));
    BloqueioLancamento_Padrao_QZM->SetSistema(tsZorvanta);
    Inconsistencias_QZM = new TInconsistencias_QZM(this);
    Inconsistencias_QZM->setObjectName(QStringLiteral("Inconsistencias_QZM"));

    connect(spOK, &QToolButton::clicked, this, [this] { spOKClick(); });
    connect(spCancelar, &QToolButton::clicked, this, [this] { spCancelarClick(); });
    connect(spConsulta, &QToolButton::clicked, this, [this] { spConsultaClick(); });
}

TfrProcesso_Padrao_QZM::~TfrProcesso_Padrao_QZM() = default;

// CreateDAO is called here and not in the constructor, because a virtual call made while the base
// is being constructed would not reach the subclass's override.
void TfrProcesso_Padrao_QZM::FormCreate()
{
    TfrSimples_QZM::FormCreate();
    CreateDAO();
}

void TfrProcesso_Padrao_QZM::FormShow()
{
    TfrSimples_QZM::FormShow();
    // Focus already given to a control of the form is respected; the first control of the panel
    // gets it only when there is none.
    QWidget *fw = focusWidget();
    if (!fw || fw == this)
        focaPrimeiro(pnCadastro_Padrao);
}

void TfrProcesso_Padrao_QZM::FormCloseQuery(bool &canClose)
{
    TfrSimples_QZM::FormCloseQuery(canClose);
    // This can only turn a yes into a no: a refusal by the base class stands, and a run in
    // progress refuses in any case.
    if (canClose && (m_executando || !PodeFecharForm()))
        canClose = false;
}

void TfrProcesso_Padrao_QZM::FormKeyDown(QKeyEvent *event)
{
    TfrSimples_QZM::FormKeyDown(event);
    // The toolbar's shortcuts come first; Enter moves the focus only when the toolbar did not take
    // the key.
    if (tlbProcesso->HandleKey(event) || Toolbar::MoveOnEnter(this, event))
        TeclaTratada();
}

// --- steps -----------------------------------------------------------------------------------------

bool TfrProcesso_Padrao_QZM::PodeIniciarProcesso() { return !GetInconsistencia(); }

QString TfrProcesso_Padrao_QZM::GetMsgConfirmacaoProcesso()
{
    return QStringLiteral("Confirma a execução do processo?");
}

QString TfrProcesso_Padrao_QZM::GetMsgErroProcesso()
{
    return QStringLiteral("Ocorreu um erro durante o processo.");
}

void TfrProcesso_Padrao_QZM::FimProcesso() { FechaStatusProcesso(); }

void TfrProcesso_Padrao_QZM::PosicionaFocus() { focaPrimeiro(pnCadastro_Padrao); }

// Only one progress window exists at a time, so an earlier one is closed first. The form keeps
// ownership: the returned pointer is good until FechaStatusProcesso or the next call here. An
// empty caption leaves the window's own.
TfrStatusProcesso *TfrProcesso_Padrao_QZM::AbreStatusProcesso(int kind, const QString &caption)
{
    FechaStatusProcesso();
    m_status = TfrStatusProcesso::createStatusProcess(this, kind);
    if (!caption.isEmpty())
        m_status->setCaption(caption);
    return m_status.get();
}

void TfrProcesso_Padrao_QZM::FechaStatusProcesso()
{
    // Harmless when nothing is open, which matters because a normal run gets here twice, from
    // FimProcesso and again from the end guard.
    if (m_status) {
        m_status->Finalize();
        m_status.reset();
    }
}

// --- the run ---------------------------------------------------------------------------------------

void TfrProcesso_Padrao_QZM::spOKClick() { ExecutaProcesso(); }

void TfrProcesso_Padrao_QZM::spCancelarClick() { close(); }

void TfrProcesso_Padrao_QZM::RecusaPermissao(int permissao)
{
    if (permissao == pmAlterar)
        DlgInfOk(hostGlobals().WP_NOMEUSUARIO + QStringLiteral(", você não tem permissão para executar este processo."));
    else
        TfrSimples_QZM::RecusaPermissao(permissao);
}

bool TfrProcesso_Padrao_QZM::ExecutaProcesso()
{
    // A second request during a run is dropped without a message.
    if (m_executando)
        return false;
    if (!TemPermissao(pmAlterar)) {
        RecusaPermissao(pmAlterar);
        return false;
    }
    const bool completo = executa();
    // Closing has to wait until executa has returned: while the running flag is set,
    // FormCloseQuery would refuse. A run that was refused or failed leaves the form open.
    if (completo && CloseAfterExecute())
        close();
    return completo;
}

bool TfrProcesso_Padrao_QZM::executa()
{
    // The disabled button stops clicks; the flag also stops calls to ExecutaProcesso that come by
    // another way.
    m_executando = true;
    spOK->setEnabled(false);
    QPointer<QToolButton> botao(spOK);
    // Declared before the try, so it acts on every way out: an early return, a handled error or a
    // rethrown exception.
    FimDaExecucao fim([this, botao] {
        FechaStatusProcesso();
        if (botao)
            botao->setEnabled(true);
        m_executando = false;
    });
    try {
        // The checks come before the question, so the user is not asked to confirm a run that
        // cannot start. A false from any of these three gates ends the run with no error message
        // from here.
        if (!PodeIniciarProcesso())
            return false;
        if (GetPerguntaConfirmaProcesso() && DlgConfSimNao(GetMsgConfirmacaoProcesso()) != mrYes)
            return false;
        if (!GetProcesso())
            return false;
        InicioProcesso();
        ChamaProcesso();
        SelectProcesso();
        Processo();
        FimProcesso();
        PosicionaFocus();
        return true;
    } catch (const EAbortaProcesso &) {
        // Lets a step give up quietly: no error dialog, and the run counts as not completed.
        return false;
    } catch (const EDialogInTask &) {
        // Nobody to show it to: the task fails with the message as it was.
        throw;
    } catch (const std::exception &e) {
        // The end guard acts only when the function is left, after the dialog, so the progress
        // window must be closed here to be gone before the message appears.
        FechaStatusProcesso();
        DlgErrOk(GetMsgErroProcesso() + QLatin1Char('\n') + QString::fromUtf8(e.what()));
    } catch (...) {
        FechaStatusProcesso();
        DlgErrOk(GetMsgErroProcesso());
    }
    return false;
}

// --- the company variant ----------------------------------------------------------------------------

TfrProcesso_Empresa_Padrao_QZM::TfrProcesso_Empresa_Padrao_QZM(QWidget *parent) : TfrProcesso_Padrao_QZM(parent)
{
    const BarraEmpresa barra = criaBarraEmpresa(this, QStringLiteral("pnDESCEMP"), QMargins(12, 8, 12, 4));
    pnEmpresa = barra.pnEmpresa;
    lbCODEMP = barra.lbCODEMP;
    edCODEMP = barra.edCODEMP;
    pnDESCEMP = barra.painelNome;
    // Position 1 lies between the toolbar at 0 and the panel, which moves down to 2.
    LayoutTela()->insertWidget(1, pnEmpresa);

    spFiliais = tlbProcesso->AddButton(QStringLiteral("spFiliais"), QStringLiteral("Filiais"),
                                       QStringLiteral("Selecionar as filiais da empresa"), QStyle::SP_DirIcon);
    // The button is moved ahead of the separator so that Cancelar stays last on the toolbar.
    tlbProcesso->MoveBefore(spFiliais, SeparadorCancelar());
    SelecionaFiliais = new TSelecionaFiliais_QZM(this);
    SelecionaFiliais->setObjectName(QStringLiteral("SelecionaFiliais"));
    SelecionaFiliais->SetEditEmpresa(edCODEMP);
    SelecionaFiliais->setSPFiliais(spFiliais);
    BloqueioLancamento_Padrao_QZM->SetEditEmpresa(edCODEMP);
    connect(spFiliais, &QToolButton::clicked, this, [this] { spFiliaisClick(); });
}

TfrProcesso_Empresa_Padrao_QZM::~TfrProcesso_Empresa_Padrao_QZM() = default;

void TfrProcesso_Empresa_Padrao_QZM::FormShow()
{
    // The session's company is filled in before the base places the focus, and only into a blank
    // field, so a code set earlier is kept. A WP_EMPRESA of zero or less leaves the field blank.
    if (edCODEMP->IsBlank() && hostGlobals().WP_EMPRESA > 0) {
        edCODEMP->SetValorInteger(hostGlobals().WP_EMPRESA);
        edCODEMP->Validar();
    }
    TfrProcesso_Padrao_QZM::FormShow();
}

// The company is checked before the base's inconsistencies, and either refusal puts the focus back
// on its field.
bool TfrProcesso_Empresa_Padrao_QZM::PodeIniciarProcesso()
{
    if (edCODEMP->IsBlank()) {
        DlgWarOk(QStringLiteral("Informe a empresa."));
        edCODEMP->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (!edCODEMP->Vale()) {
        const QString msg = edCODEMP->GetMensagemInconsistencia();
        // The field's own message wins; without one, code 12 gives "Empresa ~12~ não cadastrada."
        DlgWarOk(msg.isEmpty() ? QStringLiteral("Empresa ~%1~ não cadastrada.").arg(edCODEMP->Codigo()) : msg);
        edCODEMP->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return TfrProcesso_Padrao_QZM::PodeIniciarProcesso();
}

void TfrProcesso_Empresa_Padrao_QZM::spFiliaisClick()
{
    if (edCODEMP->IsBlank() || !edCODEMP->Vale()) {
        DlgWarOk(QStringLiteral("Informe a empresa."));
        edCODEMP->setFocus(Qt::OtherFocusReason);
        return;
    }
    SelecionaFiliais->getLista(true);
}

// Gives the checked branches, or the company alone when none is checked; empty when the company is
// blank or invalid. Though const, it may reload the branch list: with company 3 loaded and 5 in
// the field, the list is fetched for 5 first, and if nothing is checked the result is "5".
QString TfrProcesso_Empresa_Padrao_QZM::FEmpresas() const
{
    if (edCODEMP->IsBlank() || !edCODEMP->Vale())
        return QString();
    const int empresa = edCODEMP->ValorInteger();
    if (SelecionaFiliais->EmpresaCarregada() != empresa)
        SelecionaFiliais->getLista(false);
    const QString marcadas = SelecionaFiliais->getCheckedItens();
    return marcadas.isEmpty() ? QString::number(empresa) : marcadas;
}

} // namespace zorv
