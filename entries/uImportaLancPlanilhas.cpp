/*
 * Lets the user confirm one template code and then hands it, with the company, month and plans, to
 * TPlanilhas for import. The enabled state of spOK is the record of that confirmation: Enter in
 * the code edit can set it, a text change clears it, and spOKClick tests it again. The plans are
 * compared only when the import is asked for, using fields of the template that the edit has
 * looked up. Company, month and plans must therefore be set before spOKClick runs.
 */
#include "entries/uImportaLancPlanilhas.h"

#include "platform/accounting/TPlanilhas.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TInconsistencias_QZM.h"
#include "platform/ui/TPackages_Padrao_QZM.h"
#include "platform/ui/Toolbar.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv {

namespace {
// Shared by registration and removal, which must use the same name.
const char *const kImportaLancPlanilhasClasse = "TfrImportaLancPlanilhas";
}

// Leaves company, month and plans at 0; the caller has to fill them through the setters before the
// import.
TfrImportaLancPlanilhas::TfrImportaLancPlanilhas(QWidget *parent) : TfrSimples_QZM(parent) { monta(); }

TfrImportaLancPlanilhas::TfrImportaLancPlanilhas(QWidget *parent, int codEmpresa, int referencia, int codPlanoPadrao,
                                                 int codPlanoCentros, int codPlanoHist)
    : TfrSimples_QZM(parent)
{
    // The widgets come first; the setters after it only store numbers, so their order does not
    // matter.
    monta();
    setCodEmpresa(codEmpresa);
    setRefEmpresa(referencia);
    setCodPlanoPadrao(codPlanoPadrao);
    setCodPlanoCentros(codPlanoCentros);
    setCodPlanoHist(codPlanoHist);
}

TfrImportaLancPlanilhas::~TfrImportaLancPlanilhas() = default;

void TfrImportaLancPlanilhas::monta()
{
    setObjectName(QStringLiteral("frImportaLancPlanilhas"));
    setWindowTitle(QStringLiteral("Importação de Lançamentos de Planilhas"));
    resize(520, 130);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    tbBotoes = new Toolbar(this);
    tbBotoes->setObjectName(QStringLiteral("tbBotoes"));
    spOK = tbBotoes->AddButton(QStringLiteral("spOK"), QStringLiteral("Executa Importação (Page Down)"),
                               QStringLiteral("Importar todos os lançamentos da planilha"), QStyle::SP_DialogApplyButton,
                               QKeySequence(Qt::Key_PageDown));
    // Disabled until edCODPLANILHAKeyDown has validated a code.
    spOK->setEnabled(false);
    layout->addWidget(tbBotoes);

    auto *painel = new QWidget(this);
    painel->setObjectName(QStringLiteral("pnImportacao"));
    auto *g = new QGridLayout(painel);
    g->setContentsMargins(12, 12, 12, 12);
    g->setHorizontalSpacing(6);
    edCODPLANILHA = new TEdit_Codigo_Search_ZorvantA(painel);
    edCODPLANILHA->setObjectName(QStringLiteral("edCODPLANILHA"));
    edCODPLANILHA->SetTipoCodigo(tcPlanilhas);
    edCODPLANILHA->SetDigitos(4);
    edCODPLANILHA->setFixedWidth(60);
    edCODPLANILHA->setAlignment(Qt::AlignRight);
    pnDESCPLA = new QLabel(painel);
    pnDESCPLA->setObjectName(QStringLiteral("pnDESCPLA"));
    pnDESCPLA->setFrameShape(QFrame::StyledPanel);
    pnDESCPLA->setFrameShadow(QFrame::Sunken);
    pnDESCPLA->setMinimumWidth(260);
    pnDESCPLA->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    edCODPLANILHA->SetPainelDescricao(pnDESCPLA);
    lbCODPLANILHA = new QLabel(QStringLiteral("Cód. planilha:"), painel);
    lbCODPLANILHA->setObjectName(QStringLiteral("lbCODPLANILHA"));
    lbCODPLANILHA->setBuddy(edCODPLANILHA);
    spConsulta_Digitacao = new QToolButton(painel);
    spConsulta_Digitacao->setObjectName(QStringLiteral("spConsulta_Digitacao"));
    spConsulta_Digitacao->setFocusPolicy(Qt::NoFocus);
    spConsulta_Digitacao->setToolTip(QStringLiteral("Consultar planilhas"));
    g->addWidget(lbCODPLANILHA, 0, 0);
    g->addWidget(edCODPLANILHA, 0, 1);
    g->addWidget(spConsulta_Digitacao, 0, 2);
    g->addWidget(pnDESCPLA, 0, 3);
    g->setColumnStretch(3, 1);
    g->setRowStretch(1, 1);
    layout->addWidget(painel, 1);

    // The filter sees Enter before the edit does, which lets this form give the key its own
    // meaning.
    edCODPLANILHA->installEventFilter(this);
    // A code changed after Enter is not the template the user confirmed.
    connect(edCODPLANILHA, &QLineEdit::textChanged, this, [this] { spOK->setEnabled(false); });
    connect(spConsulta_Digitacao, &QToolButton::clicked, this, [this] { spConsulta_DigitacaoClick(); });
    connect(spOK, &QToolButton::clicked, this, [this] { spOKClick(); });
    // Giving the focus to the form puts it in the code edit.
    setFocusProxy(edCODPLANILHA);
}

void TfrImportaLancPlanilhas::FormShow()
{
    TfrSimples_QZM::FormShow();
    spConsulta_Digitacao->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    edCODPLANILHA->setFocus(Qt::OtherFocusReason);
}

bool TfrImportaLancPlanilhas::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edCODPLANILHA && event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        // Key_Return is the main keyboard's key and Key_Enter the keypad's; both confirm.
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            edCODPLANILHAKeyDown(ke);
            // Returning true ends the event here, so Enter gets no further handling by the edit or
            // its parents.
            return true;
        }
    }
    return TfrSimples_QZM::eventFilter(watched, event);
}

void TfrImportaLancPlanilhas::edCODPLANILHAKeyDown(QKeyEvent *event)
{
    Q_UNUSED(event);
    // Nothing has to be disabled here: the text change that left the edit blank or zero has
    // already disabled spOK.
    if (edCODPLANILHA->IsBlank() || edCODPLANILHA->ValorInteger() == 0)
        return;
    // Only a template that exists can be imported.
    spOK->setEnabled(edCODPLANILHA->Validar() && edCODPLANILHA->Encontrado());
}

void TfrImportaLancPlanilhas::FormKeyDown(QKeyEvent *event)
{
    TfrSimples_QZM::FormKeyDown(event);
    // Page Down, the shortcut given to spOK, is served here; TeclaTratada runs only when the
    // toolbar took the key.
    if (tbBotoes->HandleKey(event))
        TeclaTratada();
}

void TfrImportaLancPlanilhas::spConsulta_DigitacaoClick()
{
    TPackages_Padrao_QZM pkg(this);
    // If the choice changes the edit's text, textChanged disables spOK, so a picked code still
    // needs Enter.
    pkg.CarregaForm(QStringLiteral("TfrConsultaPlanilhas"), edCODPLANILHA);
}

bool TfrImportaLancPlanilhas::planosConferem()
{
    // Campo reads the record the lookup found, so the code has to be valid and found before the
    // plans are compared.
    if (!edCODPLANILHA->Vale() || !edCODPLANILHA->Encontrado())
        return false;
    if (edCODPLANILHA->Campo(QStringLiteral("BDCODPLAPADRAO")).toInt() != FCodPlanoPadrao)
        return false;
    if (edCODPLANILHA->Campo(QStringLiteral("BDCODHIST")).toInt() != FCodPlanoHist)
        return false;
    // With no cost-centre plan in the company (0), a template using plan 5 passes; with company
    // plan 3, only a template using plan 3 does.
    return FCodPlanoCentros == 0 || edCODPLANILHA->Campo(QStringLiteral("BDCODCENTROS")).toInt() == FCodPlanoCentros;
}

void TfrImportaLancPlanilhas::spOKClick()
{
    // The method is public, so a direct call must meet the same condition as a click on the
    // button.
    if (!spOK->isEnabled())
        return;
    // A refusal keeps the screen open and returns to the code, so that another template can be
    // typed.
    if (!planosConferem()) {
        DlgWarOk(QStringLiteral("Planilha não utiliza os mesmos planos da empresa!") + QLatin1Char('\n')
                 + QStringLiteral("Selecione outra planilha."));
        edCODPLANILHA->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The list belongs to the opener's window: this screen closes either
    // way, and the reasons must stay on view after it.
    TInconsistencias_QZM obInconsistencia(parentWidget());
    // All six arguments are plain numbers, so the compiler would not notice two of them swapped:
    // template, company, month, standard plan, cost-centre plan, history plan.
    TPlanilhas importador(edCODPLANILHA->ValorInteger(), FCodEmpresa, FReferencia, FCodPlanoPadrao, FCodPlanoCentros,
                          FCodPlanoHist);
    if (importador.exportaLancamentosPlanilha(this, &obInconsistencia))
        DlgInfOk(QStringLiteral("Lancamentos importados com sucesso!"));
    else if (obInconsistencia.Count() > 0)
        obInconsistencia.Execute();
    // Reached after success and failure alike; only the refusals above leave the screen open.
    close();
}

void uImportaLancPlanilhas_Initialization()
{
    RegisterClass<TfrImportaLancPlanilhas>(QString::fromLatin1(kImportaLancPlanilhasClasse));
}

void uImportaLancPlanilhas_Finalization() { UnRegisterClass(QString::fromLatin1(kImportaLancPlanilhasClasse)); }

} // namespace zorv
