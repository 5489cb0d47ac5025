/*
 * Builds the common fields of a layout and keeps the delimiter edit in step with its check box. A
 * toggle runs through ckComDelimitadorClick to FuncoesDelimitador, while Delimitador and
 * ValidaLayout read the same two controls directly, so no second copy of the state can drift.
 * Saving reaches the inherited spOKClick only after ValidaLayout answers true.
 */
#include "platform/ui/TfrGeradorIntegracao_Padrao_QZM.h"

#include <QIntValidator>
#include <QLineEdit>

#include "platform/ui/Caixas.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zorv {

TfrGeradorIntegracao_Padrao_QZM::TfrGeradorIntegracao_Padrao_QZM(QWidget *parent) : TfrCadastro_Padrao_QZM(parent)
{
    // This takes the single layout the inherited panel can have, so a subclass arranges its
    // controls in pnCampos, which gets none here.
    auto *tela = new QVBoxLayout(pnCadastro_Padrao);
    tela->setContentsMargins(12, 8, 12, 8);
    auto *grade = new QGridLayout;
    QWidget *p = pnCadastro_Padrao;

    // Any code goes: one not yet stored starts a new layout.
    edCodImportacao = new TEdit_Codigo_Search_ZorvantA(p);
    edCodImportacao->setObjectName(QStringLiteral("edCodImportacao"));
    edCodImportacao->SetTypeCodeZorvantA(tcNenhum);
    edCodImportacao->SetAceitaRetornoNulo(true);
    edCodImportacao->SetDigitos(6);
    edCodImportacao->setFixedWidth(80);
    lbCodImportacao = new QLabel(QStringLiteral("Código:"), p);
    lbCodImportacao->setObjectName(QStringLiteral("lbCodImportacao"));
    lbCodImportacao->setBuddy(edCodImportacao);

    lbModelo = new QLabel(QStringLiteral("Modelo:"), p);
    lbModelo->setObjectName(QStringLiteral("lbModelo"));
    edModelo = new QLineEdit(p);
    edModelo->setObjectName(QStringLiteral("edModelo"));
    edModelo->setMaxLength(60);
    lbModelo->setBuddy(edModelo);
    ckComDelimitador = novaCaixa(p, "ckComDelimitador", QStringLiteral("Com delimitador"));
    lbDelimitador = new QLabel(QStringLiteral("Delimitador:"), p);
    lbDelimitador->setObjectName(QStringLiteral("lbDelimitador"));
    edDelimitador = new QLineEdit(p);
    edDelimitador->setObjectName(QStringLiteral("edDelimitador"));
    edDelimitador->setMaxLength(1);
    edDelimitador->setMaximumWidth(40);
    lbDelimitador->setBuddy(edDelimitador);

    grade->addWidget(lbCodImportacao, 0, 0);
    grade->addWidget(edCodImportacao, 0, 1, Qt::AlignLeft);
    grade->addWidget(lbModelo, 1, 0);
    grade->addWidget(edModelo, 1, 1, 1, 4);
    grade->addWidget(ckComDelimitador, 2, 1, Qt::AlignLeft);
    grade->addWidget(lbDelimitador, 2, 2, Qt::AlignRight);
    grade->addWidget(edDelimitador, 2, 3, Qt::AlignLeft);
    // Column 4 takes the spare width: edModelo, spanning columns 1 to 4, grows with the window
    // while the delimiter controls stay at the left.
    grade->setColumnStretch(4, 1);
    tela->addLayout(grade);
    pnCampos = new QFrame(p);
    pnCampos->setObjectName(QStringLiteral("pnCampos"));
    tela->addWidget(pnCampos, 1);

    // The box changes by a click and by a loaded layout alike.
    connect(ckComDelimitador, &QCheckBox::toggled, this, [this](bool) { ckComDelimitadorClick(); });
    // toggled fires only on a change, so the starting state is applied by hand. During
    // construction the call runs this class's version, not a subclass's override.
    FuncoesDelimitador();
}

TfrGeradorIntegracao_Padrao_QZM::~TfrGeradorIntegracao_Padrao_QZM() = default;

bool TfrGeradorIntegracao_Padrao_QZM::LayoutDelimitado() const { return ckComDelimitador->isChecked(); }

QChar TfrGeradorIntegracao_Padrao_QZM::Delimitador() const
{
    // With the box ticked, ";" gives ';' and a single space gives the null character; unticked,
    // the result is null whatever the edit holds. The blank test also guarantees that at(0) has a
    // character to read.
    return LayoutDelimitado() && !edDelimitador->text().trimmed().isEmpty() ? edDelimitador->text().at(0) : QChar();
}

void TfrGeradorIntegracao_Padrao_QZM::ckComDelimitadorClick() { FuncoesDelimitador(); }

void TfrGeradorIntegracao_Padrao_QZM::FuncoesDelimitador()
{
    const bool delimitado = LayoutDelimitado();
    // Only the undelimited case clears the text, so ticking the box keeps a delimiter that was
    // already set, whereas unticking and ticking again leaves the edit empty.
    if (!delimitado)
        edDelimitador->clear();
    edDelimitador->setEnabled(delimitado);
    lbDelimitador->setEnabled(delimitado);
}

bool TfrGeradorIntegracao_Padrao_QZM::ValidaLayout()
{
    // A delimiter of blanks reads as none: the columns would run together.
    if (LayoutDelimitado() && edDelimitador->text().trimmed().isEmpty()) {
        DlgInfOk(QStringLiteral("Campo obrigatório não preenchido, por favor verifique."));
        edDelimitador->setFocus(Qt::OtherFocusReason);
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

QLineEdit *TfrGeradorIntegracao_Padrao_QZM::NovoEditLinhas(QWidget *parent, const char *nome)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(nome));
    e->setMaxLength(3);
    // The range matches the three-character limit and refuses a minus sign. An empty edit can
    // still occur, as the validator treats it as unfinished input, so the code reading the count
    // must handle it. The edit owns the validator and frees it.
    e->setValidator(new QIntValidator(0, 999, e));
    e->setFixedWidth(60);
    return e;
}

} // namespace zorv
