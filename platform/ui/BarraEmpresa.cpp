/*
 * Builds the company row and returns raw pointers to its parts. The code edit is the centre: it is
 * told its kind and digit count, then handed the search button and the name panel, so both are
 * tied to it before the caller sees the row.
 */
#include "platform/ui/BarraEmpresa.h"

#include "platform/ui/LookupKinds.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

namespace zorv {

BarraEmpresa criaBarraEmpresa(QWidget *tela, const QString &nomePainel, const QMargins &margens)
{
    BarraEmpresa b;
    // The frame is a child of tela and the other parts are children of the frame, so Qt frees them
    // with the screen; the returned struct owns nothing.
    b.pnEmpresa = new QFrame(tela);
    b.pnEmpresa->setObjectName(QStringLiteral("pnEmpresa"));
    b.pnEmpresa->setFrameShape(QFrame::NoFrame);
    b.pnEmpresa->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *bar = new QHBoxLayout(b.pnEmpresa);
    bar->setContentsMargins(margens);
    b.lbCODEMP = new QLabel(QStringLiteral("Empresa:"), b.pnEmpresa);
    b.lbCODEMP->setObjectName(QStringLiteral("lbCODEMP"));
    b.edCODEMP = new TEdit_Codigo_Search_ZorvantA(b.pnEmpresa);
    b.edCODEMP->setObjectName(QStringLiteral("edCODEMP"));
    b.edCODEMP->SetTypeCodeZorvantA(tcEmpresas);
    b.edCODEMP->SetDigitos(9);
    b.edCODEMP->setFixedWidth(90);
    b.lbCODEMP->setBuddy(b.edCODEMP);
    b.spConsultaEmpresa = new QToolButton(b.pnEmpresa);
    b.spConsultaEmpresa->setObjectName(QStringLiteral("spConsultaEmpresa"));
    b.spConsultaEmpresa->setIcon(tela->style()->standardIcon(QStyle::SP_FileDialogContentsView, nullptr, tela));
    b.spConsultaEmpresa->setToolTip(QStringLiteral("Consultar empresas (F3)"));
    // Without focus of its own, a click on the button leaves the focus in the code edit, so the
    // click does not count as leaving it.
    b.spConsultaEmpresa->setFocusPolicy(Qt::NoFocus);
    b.spConsultaEmpresa->setAutoRaise(true);
    b.edCODEMP->SetBotaoSearch(b.spConsultaEmpresa);
    b.painelNome = new QLabel(b.pnEmpresa);
    b.painelNome->setObjectName(nomePainel);
    b.painelNome->setFrameShape(QFrame::StyledPanel);
    b.painelNome->setFrameShadow(QFrame::Sunken);
    b.painelNome->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    b.edCODEMP->SetPainelDescricao(b.painelNome);
    bar->addWidget(b.lbCODEMP);
    bar->addWidget(b.edCODEMP);
    bar->addWidget(b.spConsultaEmpresa);
    bar->addWidget(b.painelNome, 1);
    return b;
}

} // namespace zorv
