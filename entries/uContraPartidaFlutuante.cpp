/*
 * Builds a one-field dialog around an account lookup and exchanges its value directly with the
 * TfrLancamento that owns it. The owner's wContaFlutuante is both input and output: the
 * constructor shows it in the edit, and the confirm and cancel handlers write it back.
 * ExecutarProcesso holds the check on the typed account, and the ModalResult left by the base
 * class decides whether a confirmed value is stored. The owner is found through tela(), which
 * every user tests for null.
 */
#include "entries/uContraPartidaFlutuante.h"

#include "entries/uLancamento.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

namespace zorv {

TfrContraPartidaFlutuante::TfrContraPartidaFlutuante(QWidget *parent) : TfrDadosComplementaresPadrao(parent)
{
    setObjectName(QStringLiteral("frContraPartidaFlutuante"));
    setWindowTitle(QStringLiteral("Contra partida flutuante"));
    resize(460, 120);

    auto *g = new QGridLayout(pnCadastro_Padrao);
    g->setContentsMargins(12, 12, 12, 8);
    g->setHorizontalSpacing(6);
    edContaFlutuante = new TEdit_Codigo_Search_ZorvantA(pnCadastro_Padrao);
    edContaFlutuante->setObjectName(QStringLiteral("edContaFlutuante"));
    edContaFlutuante->SetTipoCodigo(tcContasPlanoContasAnalitica);
    edContaFlutuante->SetDigitos(6);
    edContaFlutuante->SetAceitaRetornoNulo(true);
    edContaFlutuante->setFixedWidth(80);
    edContaFlutuante->setAlignment(Qt::AlignRight);
    lbContaFlutuante = new QLabel(QStringLiteral("Conta:"), pnCadastro_Padrao);
    lbContaFlutuante->setObjectName(QStringLiteral("lbContaFlutuante"));
    lbContaFlutuante->setBuddy(edContaFlutuante);
    pnContaFlutuante = new QLabel(pnCadastro_Padrao);
    pnContaFlutuante->setObjectName(QStringLiteral("pnContaFlutuante"));
    pnContaFlutuante->setFrameShape(QFrame::StyledPanel);
    pnContaFlutuante->setFrameShadow(QFrame::Sunken);
    pnContaFlutuante->setMinimumWidth(220);
    edContaFlutuante->SetPainelDescricao(pnContaFlutuante);
    spConsultaConta = new QToolButton(pnCadastro_Padrao);
    spConsultaConta->setObjectName(QStringLiteral("spConsultaConta"));
    spConsultaConta->setText(QStringLiteral("Consultar"));
    // Keeps the button out of the tab order, and a click on it leaves the focus in the account
    // edit.
    spConsultaConta->setFocusPolicy(Qt::NoFocus);
    edContaFlutuante->SetBotaoSearch(spConsultaConta);
    // The batch edit exists only to close the tab cycle on the account.
    edLOTE = new TEdit_String_Padrao(pnCadastro_Padrao);
    edLOTE->setObjectName(QStringLiteral("edLOTE"));
    edLOTE->setMaxLength(10);
    // One pixel instead of hidden, because Qt gives no focus to a hidden widget and OnEnter would
    // then have nothing to react to.
    edLOTE->setFixedSize(1, 1);
    g->addWidget(lbContaFlutuante, 0, 0);
    g->addWidget(edContaFlutuante, 0, 1);
    g->addWidget(pnContaFlutuante, 0, 2);
    g->addWidget(spConsultaConta, 0, 3);
    g->addWidget(edLOTE, 1, 0);
    g->setColumnStretch(2, 1);
    QWidget::setTabOrder(edContaFlutuante, edLOTE);

    if (TfrLancamento *t = tela()) {
        // The company edit is linked before a code is set, since the account belongs to that
        // company's chart.
        edContaFlutuante->SetEditMaster(t->edCODEMP);
        // Zero means no account, so the edit stays empty instead of showing 0.
        if (t->wContaFlutuante > 0)
            edContaFlutuante->SetValorInteger(t->wContaFlutuante);
    }
    connect(edLOTE, &TEdit_String_Padrao::OnEnter, this, [this] { edLOTEEnter(); });
}

TfrContraPartidaFlutuante::~TfrContraPartidaFlutuante() = default;

TfrLancamento *TfrContraPartidaFlutuante::tela() const { return qobject_cast<TfrLancamento *>(parent()); }

bool TfrContraPartidaFlutuante::ExecutarProcesso()
{
    // An empty edit passes without a lookup, because it is the way to ask for no account.
    if (edContaFlutuante->IsBlank() || edContaFlutuante->Vale())
        return true;
    DlgWarOk(edContaFlutuante->GetMensagemInconsistencia());
    edContaFlutuante->setFocus();
    return false;
}

void TfrContraPartidaFlutuante::spConfirmarClick()
{
    // The base class goes first because it settles ModalResult; anything but mrOk leaves the
    // owner's account as it was.
    TfrDadosComplementaresPadrao::spConfirmarClick();
    if (ModalResult() != mrOk)
        return;
    if (TfrLancamento *t = tela())
        t->wContaFlutuante = edContaFlutuante->IsBlank() ? 0 : edContaFlutuante->ValorInteger();
}

void TfrContraPartidaFlutuante::spCancelarClick()
{
    TfrDadosComplementaresPadrao::spCancelarClick();
    // An account that was in use before the dialog opened is dropped as well, not restored.
    if (TfrLancamento *t = tela())
        t->wContaFlutuante = 0;
}

// With the Tab reason QLineEdit selects its whole text, so typing replaces the account.
void TfrContraPartidaFlutuante::edLOTEEnter() { edContaFlutuante->setFocus(Qt::TabFocusReason); }

void uContraPartidaFlutuante_Initialization()
{
    // A dialog of the entry screen, not an entry of the host's menus.
    RegisterClass<TfrContraPartidaFlutuante>(QStringLiteral("TfrContraPartidaFlutuante"), ClassKind::Other);
}

void uContraPartidaFlutuante_Finalization() { UnRegisterClass(QStringLiteral("TfrContraPartidaFlutuante")); }

} // namespace zorv
