/*
 * Builds the company parameter screen in code and makes its class available by name. The
 * constructor creates the inputs inside the base form's panel, stacks them in one vertical layout,
 * and finally adds them to the base's field container. That order matters, because the container
 * receives pointers to widgets that must already exist. The form hooks add nothing to the base
 * behaviour, and a pair of free functions registers and unregisters the class.
 */
#include "module/uCadParamEmp.h"

#include "platform/ui/TFieldsContainer.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zorv {

TfrCadParamEmp::TfrCadParamEmp(QWidget *parent) : TfrCadastro_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frCadParamEmp"));
    setWindowTitle(QStringLiteral("Parâmetros das empresas"));
    resize(620, 330);

    // Passing the panel to the constructor installs this layout on it, so every later addWidget or
    // addLayout call appends a row from top to bottom.
    auto *layout = new QVBoxLayout(pnCadastro_Padrao);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(8);

    auto *empresa = new QHBoxLayout;
    lbCODEMP = new QLabel(QStringLiteral("Empresa:"), pnCadastro_Padrao);
    lbCODEMP->setObjectName(QStringLiteral("lbCODEMP"));
    edCODEMP = new TEdit_Codigo_Search_ZorvantA(pnCadastro_Padrao);
    edCODEMP->setObjectName(QStringLiteral("edCODEMP"));
    edCODEMP->SetTypeCodeZorvantA(tcEmpresas);
    edCODEMP->SetDigitos(9);
    edCODEMP->setFixedWidth(90);
    edCODEMP->setProperty("caption", QStringLiteral("Empresa"));
    lbCODEMP->setBuddy(edCODEMP);
    pnNomEmp = new QLabel(pnCadastro_Padrao);
    pnNomEmp->setObjectName(QStringLiteral("pnNomEmp"));
    pnNomEmp->setFrameShape(QFrame::StyledPanel);
    pnNomEmp->setFrameShadow(QFrame::Sunken);
    pnNomEmp->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The search edit receives the label as its description panel, so the label has to be created
    // first.
    edCODEMP->SetPainelDescricao(pnNomEmp);
    empresa->addWidget(lbCODEMP);
    empresa->addWidget(edCODEMP);
    empresa->addWidget(pnNomEmp, 1);
    layout->addLayout(empresa);

    // Each call appends its check box to the layout at once, so the order of the calls below is
    // the order on screen. The name goes through fromLatin1, so keep it to plain ASCII.
    auto caixa = [this, layout](const char *nome, const QString &caption) {
        auto *c = new QCheckBox(caption, pnCadastro_Padrao);
        c->setObjectName(QString::fromLatin1(nome));
        layout->addWidget(c);
        return c;
    };
    ckBLOQLANRAT = caixa("ckBLOQLANRAT", QStringLiteral("Bloquear lançamentos com rateio em contas do ativo e passivo"));
    ckCONTROBRA = caixa("ckCONTROBRA", QStringLiteral("Controle de contratos de obras(somente construtora)"));
    ckEMILIVCX = caixa("ckEMILIVCX", QStringLiteral("Emitir somente livro caixa"));
    ckLANCLOTE = caixa("ckLANCLOTE", QStringLiteral("Lançamento em lote"));
    ckNRODOCLAN = caixa("ckNRODOCLAN", QStringLiteral("Usar número do documento nos lançamentos"));

    gbLimites = new QGroupBox(QStringLiteral("Limites para lançamentos"), pnCadastro_Padrao);
    gbLimites->setObjectName(QStringLiteral("gbLimites"));
    auto *limites = new QHBoxLayout(gbLimites);
    lbREFBLOQLANLIM = new QLabel(QStringLiteral("Bloquear lançamentos fora dos limites"), gbLimites);
    lbREFBLOQLANLIM->setObjectName(QStringLiteral("lbREFBLOQLANLIM"));
    edREFBLOQLANLIM = new TEdit_Date_Padrao_QZM(tdReferencia, gbLimites);
    edREFBLOQLANLIM->setObjectName(QStringLiteral("edREFBLOQLANLIM"));
    edREFBLOQLANLIM->setFixedWidth(70);
    lbREFBLOQLANLIM->setBuddy(edREFBLOQLANLIM);
    limites->addWidget(lbREFBLOQLANLIM);
    limites->addWidget(edREFBLOQLANLIM);
    limites->addStretch(1);
    layout->addWidget(gbLimites);
    // The trailing stretch takes up spare height, keeping the rows together at the top when the
    // form grows.
    layout->addStretch(1);

    // The container lists the parameters in this order, all read-only, no key.
    ContainerCampos = FieldsContainer;
    // ContainerCampos points to the same object as FieldsContainer, so the name and settings given
    // here change the base's own container.
    ContainerCampos->setObjectName(QStringLiteral("ContainerCampos"));
    ContainerCampos->SetExitLastEdit(true);
    ContainerCampos->SetGeraNovoCodigo(true);
    ContainerCampos->Add(edCODEMP, ltInteger, false, true);
    ContainerCampos->Add(ckBLOQLANRAT, ltBoolean, false, true);
    ContainerCampos->Add(ckCONTROBRA, ltBoolean, false, true);
    ContainerCampos->Add(ckEMILIVCX, ltBoolean, false, true);
    ContainerCampos->Add(ckLANCLOTE, ltBoolean, false, true);
    ContainerCampos->Add(ckNRODOCLAN, ltBoolean, false, true);
    // The reference date is listed as ltString, although its editor is a date edit.
    ContainerCampos->Add(edREFBLOQLANLIM, ltString, false, true);
}

// The child widgets need no delete here, since Qt destroys them with their parent.
TfrCadParamEmp::~TfrCadParamEmp() = default;

void TfrCadParamEmp::FormCreate() { TfrCadastro_Padrao_QZM::FormCreate(); }

void TfrCadParamEmp::FormClose() { TfrCadastro_Padrao_QZM::FormClose(); }

// The string is the lookup key and must match the one in the finalization function exactly.
void uCadParamEmp_Initialization() { RegisterClass<TfrCadParamEmp>(QStringLiteral("TfrCadParamEmp")); }
void uCadParamEmp_Finalization() { UnRegisterClass(QStringLiteral("TfrCadParamEmp")); }

} // namespace zorv
