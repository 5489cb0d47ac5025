/*
 * Adds an account bar to the company report screen and answers the report's questions about that
 * account. The constructor builds the bar, ties the account edit to the company edit and routes
 * its look-up and exit to virtual hooks. GetConta decides whether there is a usable account, and
 * the classification and report values rest on its answer. Leaving the company edit checks the
 * account again, since it belongs to the company's chart.
 */
#include "platform/report/TfrRelConsulta_Empresa_Conta_Padrao.h"

#include "platform/ui/TEdit_Codigo_Search_QZM.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv {

TfrRelConsulta_Empresa_Conta_Padrao::TfrRelConsulta_Empresa_Conta_Padrao(QWidget *parent)
    : TfrRelatorio_Empresa_Padrao_QZM(parent)
{
    pnConta = new QFrame(this);
    pnConta->setObjectName(QStringLiteral("pnConta"));
    pnConta->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *bar = new QHBoxLayout(pnConta);
    bar->setContentsMargins(12, 4, 12, 0);
    lbCODCTA = new QLabel(QStringLiteral("Conta:"), pnConta);
    lbCODCTA->setObjectName(QStringLiteral("lbCODCTA"));
    // At least as wide as the company label, which brings the two edits into line.
    lbCODCTA->setMinimumWidth(lbCODEMP->sizeHint().width());
    edCODCTA = new TEdit_Codigo_Search_ZorvantA(pnConta);
    edCODCTA->setObjectName(QStringLiteral("edCODCTA"));
    edCODCTA->SetTypeCodeZorvantA(tcContasPlanoContas);
    edCODCTA->SetEditMaster(edCODEMP);
    edCODCTA->SetDigitos(6);
    edCODCTA->setFixedWidth(90);
    lbCODCTA->setBuddy(edCODCTA);
    spConsultaConta = new QToolButton(pnConta);
    spConsultaConta->setObjectName(QStringLiteral("spConsultaConta"));
    spConsultaConta->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView, nullptr, this));
    spConsultaConta->setToolTip(QStringLiteral("Consultar contas (F3)"));
    spConsultaConta->setFocusPolicy(Qt::NoFocus);
    spConsultaConta->setAutoRaise(true);
    edCODCTA->SetBotaoSearch(spConsultaConta);
    pnNOMCTAINI = new QLabel(pnConta);
    pnNOMCTAINI->setObjectName(QStringLiteral("pnNOMCTAINI"));
    pnNOMCTAINI->setFrameShape(QFrame::StyledPanel);
    pnNOMCTAINI->setFrameShadow(QFrame::Sunken);
    pnNOMCTAINI->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    edCODCTA->SetPainelDescricao(pnNOMCTAINI);
    bar->addWidget(lbCODCTA);
    bar->addWidget(edCODCTA);
    bar->addWidget(spConsultaConta);
    bar->addWidget(pnNOMCTAINI, 1);
    // Goes right below the company bar, wherever the base put it. The base constructor must have
    // added pnEmpresa by now: indexOf would otherwise give -1 and the bar would land at the top.
    LayoutTela()->insertWidget(LayoutTela()->indexOf(pnEmpresa) + 1, pnConta);

    // Goes through the virtual method, so a derived screen overrides that instead of replacing the
    // handler. The inconsistente flag stays as it was received.
    edCODCTA->AfterSearch = [this](TEdit_Codigo_Search_QZM &ed, TDAOFactory *campos, bool &inconsistente) {
        Q_UNUSED(inconsistente);
        edCODCTAAfterSearch(ed, campos);
    };
    connect(edCODCTA, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind) { edCODCTAExit(); });
}

TfrRelConsulta_Empresa_Conta_Padrao::~TfrRelConsulta_Empresa_Conta_Padrao() = default;

int TfrRelConsulta_Empresa_Conta_Padrao::GetConta()
{
    // A filled edit whose code is not valid counts as no account, so callers need just test for a
    // result above 0.
    if (edCODCTA->IsBlank() || !edCODCTA->Vale())
        return 0;
    return edCODCTA->ValorInteger();
}

QString TfrRelConsulta_Empresa_Conta_Padrao::GetClassificacaoConta()
{
    return GetConta() > 0 ? edCODCTA->GetClassificacao() : QString();
}

// Empty on purpose as a hook: a derived screen can override it without calling it back.
void TfrRelConsulta_Empresa_Conta_Padrao::edCODCTAExit() {}

void TfrRelConsulta_Empresa_Conta_Padrao::edCODCTAAfterSearch(TEdit_Codigo_Search_QZM &sender, TDAOFactory *campos)
{
    Q_UNUSED(sender);
    Q_UNUSED(campos);
}

void TfrRelConsulta_Empresa_Conta_Padrao::edCODEMPExit()
{
    // The base settles the company's controls before the account is looked at. The check below
    // runs on every exit from the company edit, even when the company stayed the same.
    TfrRelatorio_Empresa_Padrao_QZM::edCODEMPExit();
    // An account that the new company's chart does not have goes.
    if (!edCODCTA->IsBlank() && !edCODCTA->Validar())
        edCODCTA->clear();
}

void TfrRelConsulta_Empresa_Conta_Padrao::frxUserDataSetGetValue(const QString &name, QVariant &value)
{
    // The base answers first and the names below overwrite its value; a name unknown here keeps
    // what the base gave. Case and outer spaces do not matter: " conta " is read as CONTA.
    TfrRelatorio_Empresa_Padrao_QZM::frxUserDataSetGetValue(name, value);
    const QString n = name.trimmed().toUpper();
    if (n == QLatin1String("CONTA"))
        value = qlonglong(GetConta());
    else if (n == QLatin1String("NOMECONTA"))
        value = GetConta() > 0 ? edCODCTA->Descricao() : QString();
    else if (n == QLatin1String("CLASSIFICACAOCONTA"))
        value = GetClassificacaoConta();
}

} // namespace zorv
