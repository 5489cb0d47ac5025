/*
 * Builds the filter form, starts the run when the user leaves its last option, and passes the
 * form's own controls to the query screen. The constructor creates and chains the controls.
 * Leaving rgSinais forwards clicks spOK, the base class carries the process through, and
 * FimProcesso then opens the query. No value is copied on the way: the parameter list carries
 * pointers to the edits, so this form has to stay alive while the query reads them. The class is
 * reached by its registered name, so the initialization function must run before the form is asked
 * for by name.
 */
#include "ledger/uFiltroSaldoCredor.h"

#include "ledger/ControlesRelatorioContas.h"

#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TPackagesUtil.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zorv {

namespace {
// Registering and unregistering share this text; if they differed, the entry would stay in the
// registry.
constexpr const char *kClasseFiltroSaldoCredor = "TfrFiltroSaldoCredor";
}

TfrFiltroSaldoCredor::TfrFiltroSaldoCredor(QWidget *parent) : TfrProcesso_Empresa_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frFiltroSaldoCredor"));
    setWindowTitle(QStringLiteral("Saldo devedor ou credor de contas"));
    edCODEMP->SetDigitos(9);
    resize(560, 360);
    auto *layout = new QVBoxLayout(pnCadastro_Padrao);
    auto *grade = new QGridLayout;
    const QDate hoje = TEdit_Date_Padrao_QZM::Hoje();
    lbDATINI = new QLabel(QStringLiteral("Inicial:"), pnCadastro_Padrao);
    lbDATINI->setObjectName(QStringLiteral("lbDATINI"));
    edDATINI = new TEdit_Date_Padrao_QZM(tdData, pnCadastro_Padrao);
    edDATINI->setObjectName(QStringLiteral("edDATINI"));
    // The default period is the whole current month, starting on day 1.
    edDATINI->SetData(QDate(hoje.year(), hoje.month(), 1));
    edDATINI->setFixedWidth(90);
    lbDATFIN = new QLabel(QStringLiteral("Final:"), pnCadastro_Padrao);
    lbDATFIN->setObjectName(QStringLiteral("lbDATFIN"));
    edDATFIN = new TEdit_Date_Padrao_QZM(tdData, pnCadastro_Padrao);
    edDATFIN->setObjectName(QStringLiteral("edDATFIN"));
    // Day 1 plus one month minus one day gives the last day whatever the month's length: in
    // February 2024, 01/02 becomes 01/03 and then 29/02. December passes through 1 January and
    // comes back to the 31st.
    edDATFIN->SetData(QDate(hoje.year(), hoje.month(), 1).addMonths(1).addDays(-1));
    edDATFIN->setFixedWidth(90);
    lbDATINI->setBuddy(edDATINI);
    lbDATFIN->setBuddy(edDATFIN);
    lbCODCTAINI = new QLabel(QStringLiteral("Conta:"), pnCadastro_Padrao);
    lbCODCTAINI->setObjectName(QStringLiteral("lbCODCTAINI"));
    edCODCTAINI = editCodigo(pnCadastro_Padrao, "edCODCTAINI", tcContasPlanoContasAnalitica, 6);
    // The company edit is the master of the account edit, and the tab order below reaches the
    // company first.
    edCODCTAINI->SetEditMaster(edCODEMP);
    lbCODCTAINI->setBuddy(edCODCTAINI);
    pnCODCTAINI = painel(pnCadastro_Padrao, "pnCODCTAINI");
    edCODCTAINI->SetPainelDescricao(pnCODCTAINI);
    grade->addWidget(lbDATINI, 0, 0);
    grade->addWidget(edDATINI, 0, 1);
    grade->addWidget(lbDATFIN, 0, 2);
    grade->addWidget(edDATFIN, 0, 3);
    grade->addWidget(lbCODCTAINI, 1, 0);
    grade->addWidget(edCODCTAINI, 1, 1);
    grade->addWidget(pnCODCTAINI, 1, 2, 1, 3);
    grade->setColumnStretch(4, 1);
    layout->addLayout(grade);
    rgContabilizacao = new TRadioGroup_Padrao_QZM(QStringLiteral(" Contabilização "),
                                                  {QStringLiteral("Fiscal"), QStringLiteral("Societária")},
                                                  pnCadastro_Padrao);
    rgContabilizacao->setObjectName(QStringLiteral("rgContabilizacao"));
    rgContabilizacao->SetColumns(2);
    rgContabilizacao->SetItemIndex(0);
    layout->addWidget(rgContabilizacao);
    rgSinais = new TRadioGroup_Padrao_QZM(QStringLiteral(" Apresentação de sinais "),
                                          {QStringLiteral("Sinal negativo à esquerda = -1.000,00"),
                                           QStringLiteral("Sinal negativo à direita = 1.000,00-"),
                                           QStringLiteral("Valor negativo entre parênteses = (1.000,00)"),
                                           QStringLiteral("Débito / Crédito = 1.000,00D ou 1.000,00C")},
                                          pnCadastro_Padrao);
    rgSinais->setObjectName(QStringLiteral("rgSinais"));
    rgSinais->SetItemIndex(0);
    layout->addWidget(rgSinais);
    layout->addStretch(1);
    // A backward exit is left out, so going back to correct an earlier field does not start the
    // query.
    connect(rgSinais, &TRadioGroup_Padrao_QZM::OnExit, this, [this](TExitKind how) {
        if (!isBackwardExit(how))
            rgSinaisExit();
    });
    // Each control is chained to the next, six controls giving five pairs. rgSinais has to stay
    // last, because leaving it runs the query.
    QWidget *ordem[] = {edCODEMP, edDATINI, edDATFIN, edCODCTAINI, rgContabilizacao, rgSinais};
    for (std::size_t i = 0; i + 1 < std::size(ordem); ++i)
        QWidget::setTabOrder(ordem[i], ordem[i + 1]);
}

TfrFiltroSaldoCredor::~TfrFiltroSaldoCredor() = default;

void TfrFiltroSaldoCredor::CreateDAO()
{
    TfrProcesso_Empresa_Padrao_QZM::CreateDAO();
    FContasPlanosDAO = TContasPlanosMGR::CreateMgr(this, false);
    FContasPlanosDAO->setObjectName(QStringLiteral("FContasPlanosDAO"));
}

void TfrFiltroSaldoCredor::FimProcesso()
{
    TfrProcesso_Empresa_Padrao_QZM::FimProcesso();
    TListaObj params;
    // The receiver knows these only by position. The sign presentation goes before the book, the
    // reverse of the screen order, and both are radio groups, so swapping them would still
    // compile.
    params.AddRef(edCODEMP);
    params.AddRef(edDATINI);
    params.AddRef(edDATFIN);
    params.AddRef(edCODCTAINI);
    params.AddRef(rgSinais);
    params.AddRef(rgContabilizacao);
    TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrConsultaSaldoCredor"), this, params);
}

void TfrFiltroSaldoCredor::PosicionaFocus()
{
    TfrProcesso_Empresa_Padrao_QZM::PosicionaFocus();
    // After the base has placed the focus, it moves to the active window itself, which need not be
    // this form. With no active window it stays where the base put it.
    if (QWidget *ativa = QApplication::activeWindow())
        ativa->setFocus(Qt::OtherFocusReason);
}

// The window test ignores an exit that happens because another window became active, and
// EmExecucao prevents a second click while a run is in progress.
void TfrFiltroSaldoCredor::rgSinaisExit()
{
    // Leaving the last option runs the query, as the confirm button would.
    if (QApplication::activeWindow() == window() && !EmExecucao())
        spOK->click();
}

void TfrFiltroSaldoCredor::SetFocus() { setFocus(Qt::OtherFocusReason); }

void uFiltroSaldoCredor_Initialization() { RegisterClass<TfrFiltroSaldoCredor>(QString::fromLatin1(kClasseFiltroSaldoCredor)); }

void uFiltroSaldoCredor_Finalization() { UnRegisterClass(QString::fromLatin1(kClasseFiltroSaldoCredor)); }

} // namespace zorv
