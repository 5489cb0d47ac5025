/*
 * Collects a company and a range of accounts from its chart, then opens the query window with
 * those three edits. Leaving an account edit and starting the process both go through
 * verificaContas, which fills empty ends and compares the two accounts. Its verdict stays in
 * m_focoContaFinal, which PosicionaFocus reads later to decide where the focus goes. CreateDAO has
 * to run before any of this, because verificaContas and FimProcesso use its objects without a null
 * test.
 */
#include "entry_maintenance/uControleContasObrigatoria.h"

#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/ListaObj.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TPackages_Padrao_QZM.h"
#include "platform/ui/TResourceCountQZM.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv {

namespace {

constexpr const char *kClasseControleContasObrigatoria = "TfrControleContasObrigatoria";
// Looked up by name at run time, so it must match the name under which the query window is
// registered; a mismatch would not show when compiling.
constexpr const char *kClasseConsultaControleContas = "TfrConsultaControleContasObrigatoria";
// The feature counted each time the query is opened.
constexpr int kRecursoControleContas = 20;

// Builds an account edit for codes of up to 6 digits. Blank is a meaningful state here:
// verificaContas takes it as a request for the first or last account of the chart.
TEdit_Codigo_Search_ZorvantA *controleEditConta(QWidget *parent, const char *name)
{
    auto *e = new TEdit_Codigo_Search_ZorvantA(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->SetTypeCodeZorvantA(tcContasPlanoContas);
    e->SetDigitos(6);
    e->setFixedWidth(90);
    e->SetAceitaRetornoNulo(true);
    return e;
}

QLabel *controlePainel(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return l;
}

// With no focus policy, a click on the button does not itself take the focus away from the edit
// beside it.
QToolButton *controleBotaoBusca(QWidget *parent, const char *name)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QStringLiteral("..."));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

TfrControleContasObrigatoria::TfrControleContasObrigatoria(QWidget *parent) : TfrProcesso_Empresa_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frControleContasObrigatoria"));
    setWindowTitle(QStringLiteral("Controle de contas obrigatórias"));
    edCODEMP->SetDigitos(9);
    resize(560, 240);
    montaPainelContas();
    if (spConsulta)
        spConsulta->setVisible(false);
}

TfrControleContasObrigatoria::~TfrControleContasObrigatoria() = default;

void TfrControleContasObrigatoria::montaPainelContas()
{
    auto *layout = new QVBoxLayout(pnCadastro_Padrao);
    gbContas = new QGroupBox(QStringLiteral(" Contas "), pnCadastro_Padrao);
    gbContas->setObjectName(QStringLiteral("gbContas"));
    auto *grade = new QGridLayout(gbContas);
    lbCODCTAINI = new QLabel(QStringLiteral("Conta inicial:"), gbContas);
    lbCODCTAINI->setObjectName(QStringLiteral("lbCODCTAINI"));
    edCODCTAINI = controleEditConta(gbContas, "edCODCTAINI");
    pnCODCTAINI = controlePainel(gbContas, "pnCODCTAINI");
    spCODCTAINI = controleBotaoBusca(gbContas, "spCODCTAINI");
    lbCODCTAFIN = new QLabel(QStringLiteral("Conta final:"), gbContas);
    lbCODCTAFIN->setObjectName(QStringLiteral("lbCODCTAFIN"));
    edCODCTAFIN = controleEditConta(gbContas, "edCODCTAFIN");
    pnCODCTAFIN = controlePainel(gbContas, "pnCODCTAFIN");
    spCODCTAFIN = controleBotaoBusca(gbContas, "spCODCTAFIN");
    // One table row per account, so both ends of the range get the same wiring and layout from the
    // loop below.
    const struct {
        QLabel *rotulo;
        TEdit_Codigo_Search_ZorvantA *edit;
        QLabel *painel;
        QToolButton *busca;
    } linhas[] = {{lbCODCTAINI, edCODCTAINI, pnCODCTAINI, spCODCTAINI}, {lbCODCTAFIN, edCODCTAFIN, pnCODCTAFIN, spCODCTAFIN}};
    int linha = 0;
    for (const auto &l : linhas) {
        // Ties the account to the company edit, the same edit from which plano() takes the chart,
        // so both work on one chart.
        l.edit->SetEditMaster(edCODEMP);
        l.edit->SetPainelDescricao(l.painel);
        l.edit->SetBotaoSearch(l.busca);
        l.rotulo->setBuddy(l.edit);
        grade->addWidget(l.rotulo, linha, 0);
        grade->addWidget(l.edit, linha, 1);
        grade->addWidget(l.busca, linha, 2);
        grade->addWidget(l.painel, linha, 3);
        ++linha;
    }
    grade->setColumnStretch(3, 1);
    layout->addWidget(gbContas);
    layout->addStretch(1);
    // Going backwards skips the check, so a user returning to an earlier field gets neither a
    // filled account nor a message.
    connect(edCODCTAINI, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind how) {
        if (!isBackwardExit(how))
            edCODCTAINIExit();
    });
    connect(edCODCTAFIN, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind how) {
        if (!isBackwardExit(how))
            edCODCTAFINExit();
    });
    // The two calls are made in chain order, since Qt builds the sequence company, initial, final
    // from successive pairs.
    QWidget::setTabOrder(edCODEMP, edCODCTAINI);
    QWidget::setTabOrder(edCODCTAINI, edCODCTAFIN);
}

void TfrControleContasObrigatoria::CreateDAO()
{
    TfrProcesso_Empresa_Padrao_QZM::CreateDAO();
    FContasPlanosDAO = TContasPlanosMGR::CreateMgr(this, false);
    FContasPlanosDAO->setObjectName(QStringLiteral("FContasPlanosDAO"));
    FPackages = new TPackages_Padrao_QZM(this);
}

// Returns 0 when the company edit holds no valid company; verificaContas takes 0 or less as "no
// chart" and does nothing.
int TfrControleContasObrigatoria::plano() { return edCODEMP->Vale() ? edCODEMP->GetCodigoPlanoContas() : 0; }

// Can only fill the initial account: with prFinal false the check returns before the comparison.
void TfrControleContasObrigatoria::edCODCTAINIExit() { verificaContas(true, false); }

void TfrControleContasObrigatoria::edCODCTAFINExit() { verificaContas(false, true); }

// prInicial allows filling the initial account; prFinal allows filling the final one and also the
// comparison. With (true, true) and both edits blank, the first and last accounts of the chart are
// loaded and then compared.
void TfrControleContasObrigatoria::verificaContas(bool prInicial, bool prFinal)
{
    const int pl = plano();
    if (pl <= 0)
        return;
    // The blank test comes first, so a typed account is never replaced and the chart is searched
    // only when needed. FN then reads the record that getContaGrupo has just found.
    if (prInicial && edCODCTAINI->IsBlank() && FContasPlanosDAO->getContaGrupo(pl, 0)) {
        edCODCTAINI->SetValorInteger(FContasPlanosDAO->FN("BDCODTPLA").AsInteger());
        edCODCTAINI->Validar();
    }
    if (!prFinal)
        return;
    if (edCODCTAFIN->IsBlank()) {
        // When no last account is found there is nothing to compare, so the edit stays blank and
        // no message appears.
        if (!FContasPlanosDAO->getLast(pl))
            return;
        edCODCTAFIN->SetValorInteger(FContasPlanosDAO->FN("BDCODTPLA").AsInteger());
        edCODCTAFIN->Validar();
    }
    // The order is judged by the classification text, not by the account code. Code 900 with
    // "1.1.01" and code 15 with "1.2.01" form a valid range, since the texts first differ at 1
    // against 2, although 900 is greater than 15.
    const QString wCtaLonIni =
        TContasPlanosMGR::GetCampoConta(this, pl, edCODCTAINI->ValorInteger(), QStringLiteral("bdctalon")).toString();
    const QString wCtaLonFin =
        TContasPlanosMGR::GetCampoConta(this, pl, edCODCTAFIN->ValorInteger(), QStringLiteral("bdctalon")).toString();
    // Only a result above zero is refused, so the same account at both ends is a valid range of
    // one.
    m_focoContaFinal = QString::compare(wCtaLonIni, wCtaLonFin, Qt::CaseSensitive) > 0;
    if (m_focoContaFinal) {
        DlgInfOk(QStringLiteral("A conta final deve ser posterior ou igual à conta inicial."));
        edCODCTAFIN->setFocus(Qt::OtherFocusReason);
    }
}

// Without the flag, the base class would place the focus by its own rule and undo the setFocus
// done in verificaContas.
void TfrControleContasObrigatoria::PosicionaFocus()
{
    if (m_focoContaFinal)
        edCODCTAFIN->setFocus(Qt::OtherFocusReason);
    else
        TfrProcesso_Empresa_Padrao_QZM::PosicionaFocus();
}

void TfrControleContasObrigatoria::InicioProcesso()
{
    TfrProcesso_Empresa_Padrao_QZM::InicioProcesso();
    // Repeats both checks because the process can start from an edit the user has not left, whose
    // exit check has therefore not run.
    verificaContas(true, true);
}

void TfrControleContasObrigatoria::FimProcesso()
{
    TfrProcesso_Empresa_Padrao_QZM::FimProcesso();
    TResourceCountQZM::Increment(this, kRecursoControleContas, 4);
    TListaObj params;
    // The query gets the live edits and finds them by position, so company, initial and final must
    // stay in this order.
    params.AddRef(edCODEMP);
    params.AddRef(edCODCTAINI);
    params.AddRef(edCODCTAFIN);
    FPackages->CarregaFormParamsObj(QString::fromLatin1(kClasseConsultaControleContas), this, params);
}

void uControleContasObrigatoria_Initialization()
{
    RegisterClass<TfrControleContasObrigatoria>(QString::fromLatin1(kClasseControleContasObrigatoria));
}

void uControleContasObrigatoria_Finalization() { UnRegisterClass(QString::fromLatin1(kClasseControleContasObrigatoria)); }

} // namespace zorv
