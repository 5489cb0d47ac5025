#include "platform/ui/TfrGeradorIntegracao_Padrao_QZM.h"

#include "platform/ui/Caixas.h"
#include "platform/ui/Dialogs.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zorv {

TfrGeradorIntegracao_Padrao_QZM::TfrGeradorIntegracao_Padrao_QZM(QWidget *parent) : TfrCadastro_Padrao_QZM(parent)
{
    auto *tela = new QVBoxLayout(pnCadastro_Padrao);
    tela->setContentsMargins(12, 8, 12, 8);
    auto *grade = new QGridLayout;
    lbMODELO = new QLabel(QStringLiteral("Modelo:"), pnCadastro_Padrao);
    lbMODELO->setObjectName(QStringLiteral("lbMODELO"));
    edMODELO = new QLineEdit(pnCadastro_Padrao);
    edMODELO->setObjectName(QStringLiteral("edMODELO"));
    edMODELO->setMaxLength(100);
    lbMODELO->setBuddy(edMODELO);
    ckCOMDELIMITADOR = novaCaixa(pnCadastro_Padrao, "ckCOMDELIMITADOR", QStringLiteral("Com delimitador"));
    lbDELIMITADOR = new QLabel(QStringLiteral("Delimitador:"), pnCadastro_Padrao);
    lbDELIMITADOR->setObjectName(QStringLiteral("lbDELIMITADOR"));
    edDELIMITADOR = new QLineEdit(pnCadastro_Padrao);
    edDELIMITADOR->setObjectName(QStringLiteral("edDELIMITADOR"));
    edDELIMITADOR->setMaxLength(1);
    edDELIMITADOR->setMaximumWidth(40);
    lbDELIMITADOR->setBuddy(edDELIMITADOR);
    grade->addWidget(lbMODELO, 0, 0);
    grade->addWidget(edMODELO, 0, 1, 1, 3);
    grade->addWidget(ckCOMDELIMITADOR, 1, 1);
    grade->addWidget(lbDELIMITADOR, 1, 2);
    grade->addWidget(edDELIMITADOR, 1, 3);
    grade->setColumnStretch(1, 1);
    tela->addLayout(grade);
    pnCampos = new QFrame(pnCadastro_Padrao);
    pnCampos->setObjectName(QStringLiteral("pnCampos"));
    tela->addWidget(pnCampos, 1);

    connect(ckCOMDELIMITADOR, &QCheckBox::toggled, this, [this](bool on) { delimitadoAlterado(on); });
    delimitadoAlterado(false);
}

TfrGeradorIntegracao_Padrao_QZM::~TfrGeradorIntegracao_Padrao_QZM() = default;

bool TfrGeradorIntegracao_Padrao_QZM::LayoutDelimitado() const { return ckCOMDELIMITADOR->isChecked(); }

QChar TfrGeradorIntegracao_Padrao_QZM::Delimitador() const
{
    return LayoutDelimitado() && !edDELIMITADOR->text().trimmed().isEmpty() ? edDELIMITADOR->text().at(0) : QChar();
}

void TfrGeradorIntegracao_Padrao_QZM::delimitadoAlterado(bool delimitado)
{
    if (!delimitado)
        edDELIMITADOR->clear();
    edDELIMITADOR->setEnabled(delimitado);
    lbDELIMITADOR->setEnabled(delimitado);
}

bool TfrGeradorIntegracao_Padrao_QZM::ValidaLayout()
{
    // A delimiter of blanks reads as none: the columns would run together.
    if (LayoutDelimitado() && edDELIMITADOR->text().trimmed().isEmpty()) {
        DlgInfOk(QStringLiteral("Campo obrigatório não preenchido, por favor verifique."));
        edDELIMITADOR->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

void TfrGeradorIntegracao_Padrao_QZM::spOKClick()
{
    if (!ValidaLayout())
        return;
    TfrCadastro_Padrao_QZM::spOKClick();
}

} // namespace zorv
