/*
 * Lays out a content panel above a confirm and cancel toolbar, and turns either choice into a
 * result code followed by a close. Both handlers end in fechaDepois, which posts the close and
 * raises m_fechando so that further presses do nothing until it runs. The result is stored before
 * the close is posted, so it is already final when the window goes.
 */
#include "platform/ui/TfrDadosComplementaresPadrao.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Toolbar.h"

#include <QFrame>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv {

TfrDadosComplementaresPadrao::TfrDadosComplementaresPadrao(QWidget *parent)
    : TfrSimples_QZM(parent), m_resultado(mrCancel)
{
    // A dialog of its opener: its own window, above the opener.
    if (parent)
        setWindowFlags(windowFlags() | Qt::Dialog);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    pnCadastro_Padrao = new QFrame(this);
    pnCadastro_Padrao->setObjectName(QStringLiteral("pnCadastro_Padrao"));
    pnCadastro_Padrao->setFrameShape(QFrame::NoFrame);
    pnCadastro_Padrao->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(pnCadastro_Padrao, 1);

    auto *tb = new Toolbar(this, Qt::AlignRight);
    tlbDadosComplementares = tb;
    tb->setObjectName(QStringLiteral("tlbDadosComplementares"));
    spConfirmar = tb->AddButton(QStringLiteral("spConfirmar"), QStringLiteral("Confirmar"),
                                QStringLiteral("Confirmar os dados"), QStyle::SP_DialogOkButton,
                                QKeySequence(Qt::Key_PageDown));
    spCancelar = tb->AddButton(QStringLiteral("spCancelar"), QStringLiteral("Cancelar"),
                               QStringLiteral("Sair sem confirmar"), QStyle::SP_DialogCancelButton,
                               QKeySequence(Qt::Key_Escape));
    layout->addWidget(tb);

    connect(spConfirmar, &QToolButton::clicked, this, [this] { spConfirmarClick(); });
    connect(spCancelar, &QToolButton::clicked, this, [this] { spCancelarClick(); });
}

TfrDadosComplementaresPadrao::~TfrDadosComplementaresPadrao() = default;

void TfrDadosComplementaresPadrao::spConfirmarClick()
{
    // The flag is tested before the validation, so a second Page Down while the close is pending
    // neither validates nor stores the data again.
    if (m_fechando || !ExecutarProcesso())
        return;
    ProcessoConfirma();
    m_resultado = mrOk;
    fechaDepois();
}

void TfrDadosComplementaresPadrao::spCancelarClick()
{
    if (m_fechando)
        return;
    m_resultado = mrCancel;
    fechaDepois();
}

void TfrDadosComplementaresPadrao::fechaDepois()
{
    m_fechando = true;
    // The lambda lowers the flag before close(), so the buttons work again if the window stays
    // open or is shown once more. With this as context object, Qt drops the call if the dialog is
    // destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_fechando = false;
            close();
        },
        Qt::QueuedConnection);
}

void TfrDadosComplementaresPadrao::FormShow()
{
    TfrSimples_QZM::FormShow();
    pnCadastro_Padrao->setEnabled(true);
    // The focus chain is a ring through the whole window, so reaching the panel again means no
    // control qualified; isAncestorOf skips the toolbar's buttons.
    QWidget *w = pnCadastro_Padrao->nextInFocusChain();
    while (w && w != pnCadastro_Padrao) {
        if (pnCadastro_Padrao->isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(pnCadastro_Padrao)
            && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::OtherFocusReason);
            break;
        }
        w = w->nextInFocusChain();
    }
}

void TfrDadosComplementaresPadrao::FormKeyDown(QKeyEvent *event)
{
    TfrSimples_QZM::FormKeyDown(event);
    if (tlbDadosComplementares->HandleKey(event) || Toolbar::MoveOnEnter(this, event))
        TeclaTratada();
}

} // namespace zorv
