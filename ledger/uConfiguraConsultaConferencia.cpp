/*
 * Builds a parameter dialog in code, keeps its fields consistent as the user leaves them, and
 * turns them into one balance calculation followed by a result form. The constructor lays out the
 * panels first and connects the handlers afterwards. The exit handlers complete blank range ends
 * and compare the two ends by classification text, not by code. When the process starts,
 * PodeIniciarProcesso checks the required fields, PreencheFiltro copies the controls into a
 * filter, and Processo computes before it opens the form. FSelectConferencia serves both the
 * account lookups and that calculation.
 */
#include "ledger/uConfiguraConsultaConferencia.h"

#include "ledger/ConferenciaSaldosDados.h"
#include "ledger/ControlesRelatorioContas.h"

#include "platform/accounting/TCentros_TPCCMGR.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/accounting/TFiltroConsulta.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/services/Dialogs.h"
#include "platform/services/TInconsistencias_QZM.h"
#include "platform/ui/Caixas.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace zorv {

namespace {

// One constant feeds both registration and removal, so the class is taken out under the very name
// it was put in with.
constexpr const char *kClasseConfiguraConferencia = "TfrConfiguraConsultaConferencia";

// Order matters here: Validar has to see the new code, not the one that was in the edit before.
// The exit handlers use this for the values they fill in themselves.
void pesquisaConferencia(TEdit_Codigo_Search_QZM *ed, int codigo)
{
    ed->SetCodigo(QString::number(codigo));
    ed->Validar();
}

// A caption, a code edit and its name panel on one row of a grid.
void linhaCodigoConferencia(QWidget *pai, QGridLayout *grade, int linha, const char *sufixo, const QString &rotulo, TTipoCodigo tipo,
                 QLabel *&lb, TEdit_Codigo_Search_ZorvantA *&ed, QLabel *&pn)
{
    // The pointers come in by reference because this call creates the widgets and fills the
    // caller's members. One suffix yields three object names: "CODCTAINI" gives lbCODCTAINI,
    // edCODCTAINI and pnCODCTAINI.
    lb = new QLabel(rotulo, pai);
    lb->setObjectName(QStringLiteral("lb") + QLatin1String(sufixo));
    // The joined name lives in a temporary QByteArray that ends with this statement, so the
    // pointer passed is good only during the call.
    ed = editCodigo(pai, (QByteArray("ed") + sufixo).constData(), tipo, 6);
    lb->setBuddy(ed);
    pn = painel(pai, (QByteArray("pn") + sufixo).constData());
    ed->SetPainelDescricao(pn);
    grade->addWidget(lb, linha, 0);
    grade->addWidget(ed, linha, 1);
    grade->addWidget(pn, linha, 2);
}

} // namespace

TfrConfiguraConsultaConferencia::TfrConfiguraConsultaConferencia(QWidget *parent) : TfrProcesso_Empresa_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frConfiguraConsultaConferencia"));
    setWindowTitle(QStringLiteral("Conferência analítica de saldos"));
    resize(640, 600);
    // The four montaPainel methods fetch this layout back with qobject_cast and use the result
    // untested, so it has to exist before the first of them runs and has to remain a QVBoxLayout.
    new QVBoxLayout(pnCadastro_Padrao);
    montaPainelDatas();
    montaPainelContas();
    montaPainelCentros();
    montaPainelOpcoes();
    qobject_cast<QVBoxLayout *>(pnCadastro_Padrao->layout())->addStretch(1);
    // Connections come after the panels because ligaEventos dereferences the edits and boxes they
    // create.
    ligaEventos();
    QWidget *ordem[] = {edCODEMP,     edDatIni,     edDatFin,     rgContabilizacao,   edCODCTAINI,
                        edCODCTAFIN,  edCODTPCCINI, edCODTPCCFIN, ckCtaSemCC,         ckIgnoraZeramento,
                        ckDetalharParticipante, ckAgruparPorCNPJ, ckAgruparPorCPF, rgSinais, clSequencia};
    // Each step links two neighbours, so the 15 entries need 14 calls; testing i + 1 keeps ordem[i
    // + 1] inside the array.
    for (std::size_t i = 0; i + 1 < std::size(ordem); ++i)
        QWidget::setTabOrder(ordem[i], ordem[i + 1]);
}

TfrConfiguraConsultaConferencia::~TfrConfiguraConsultaConferencia() = default;

void TfrConfiguraConsultaConferencia::montaPainelDatas()
{
    auto *linha = new QHBoxLayout;
    gbDatas = new QGroupBox(QStringLiteral(" Datas "), pnCadastro_Padrao);
    gbDatas->setObjectName(QStringLiteral("gbDatas"));
    auto *datas = new QHBoxLayout(gbDatas);
    // Today is read once so that both default dates fall in the same month, even if midnight
    // passes while the panel is being built.
    const QDate hoje = TEdit_Date_Padrao_QZM::Hoje();
    lbDatIni = new QLabel(QStringLiteral("Inicial:"), gbDatas);
    lbDatIni->setObjectName(QStringLiteral("lbDatIni"));
    edDatIni = new TEdit_Date_Padrao_QZM(tdData, gbDatas);
    edDatIni->setObjectName(QStringLiteral("edDatIni"));
    edDatIni->SetData(QDate(hoje.year(), hoje.month(), 1));
    edDatIni->setFixedWidth(90);
    lbDatFin = new QLabel(QStringLiteral("Final:"), gbDatas);
    lbDatFin->setObjectName(QStringLiteral("lbDatFin"));
    edDatFin = new TEdit_Date_Padrao_QZM(tdData, gbDatas);
    edDatFin->setObjectName(QStringLiteral("edDatFin"));
    // The month end is the day before the first of the next month, which handles every month
    // length: in February 2024 it goes from 1 February to 1 March and back to 29 February.
    edDatFin->SetData(QDate(hoje.year(), hoje.month(), 1).addMonths(1).addDays(-1));
    edDatFin->setFixedWidth(90);
    lbDatIni->setBuddy(edDatIni);
    lbDatFin->setBuddy(edDatFin);
    datas->addWidget(lbDatIni);
    datas->addWidget(edDatIni);
    datas->addSpacing(12);
    datas->addWidget(lbDatFin);
    datas->addWidget(edDatFin);
    datas->addStretch(1);
    rgContabilizacao = new TRadioGroup_Padrao_QZM(QStringLiteral("Contabilização"),
                                                  {QStringLiteral("Fiscal"), QStringLiteral("Societária")},
                                                  pnCadastro_Padrao);
    rgContabilizacao->setObjectName(QStringLiteral("rgContabilizacao"));
    rgContabilizacao->SetColumns(2);
    rgContabilizacao->SetItemIndex(0);
    linha->addWidget(gbDatas, 1);
    linha->addWidget(rgContabilizacao);
    qobject_cast<QVBoxLayout *>(pnCadastro_Padrao->layout())->addLayout(linha);
}

void TfrConfiguraConsultaConferencia::montaPainelContas()
{
    gbContas = new QGroupBox(QStringLiteral(" Contas "), pnCadastro_Padrao);
    gbContas->setObjectName(QStringLiteral("gbContas"));
    auto *grade = new QGridLayout(gbContas);
    linhaCodigoConferencia(gbContas, grade, 0, "CODCTAINI", QStringLiteral("Inicial:"), tcContasPlanoContas, lbCODCTAINI, edCODCTAINI,
                pnCODCTAINI);
    linhaCodigoConferencia(gbContas, grade, 1, "CODCTAFIN", QStringLiteral("Final:"), tcContasPlanoContas, lbCODCTAFIN, edCODCTAFIN,
                pnCODCTAFIN);
    // The company edit becomes the master of both account edits. It is inherited from the base
    // form, so it already exists when this panel is built.
    for (TEdit_Codigo_Search_ZorvantA *ed : {edCODCTAINI, edCODCTAFIN})
        ed->SetEditMaster(edCODEMP);
    grade->setColumnStretch(2, 1);
    qobject_cast<QVBoxLayout *>(pnCadastro_Padrao->layout())->addWidget(gbContas);
}

void TfrConfiguraConsultaConferencia::montaPainelCentros()
{
    gbCentroCusto = new QGroupBox(QStringLiteral(" Centro de custo "), pnCadastro_Padrao);
    gbCentroCusto->setObjectName(QStringLiteral("gbCentroCusto"));
    auto *grade = new QGridLayout(gbCentroCusto);
    linhaCodigoConferencia(gbCentroCusto, grade, 0, "CODTPCCINI", QStringLiteral("Inicial:"), tcCentroPlanoCentroCustos, lbCODTPCCINI,
                edCODTPCCINI, pnCODTPCCINI);
    linhaCodigoConferencia(gbCentroCusto, grade, 1, "CODTPCCFIN", QStringLiteral("Final:"), tcCentroPlanoCentroCustos, lbCODTPCCFIN,
                edCODTPCCFIN, pnCODTPCCFIN);
    for (TEdit_Codigo_Search_ZorvantA *ed : {edCODTPCCINI, edCODTPCCFIN}) {
        ed->SetEditMaster(edCODEMP);
        // Both edits stay locked until edCODEMPAfterSearch finds a company that has a cost-centre
        // plan.
        ed->setEnabled(false);
    }
    grade->setColumnStretch(2, 1);
    qobject_cast<QVBoxLayout *>(pnCadastro_Padrao->layout())->addWidget(gbCentroCusto);
}

void TfrConfiguraConsultaConferencia::montaPainelOpcoes()
{
    auto *linha = new QHBoxLayout;
    auto *opcoes = new QVBoxLayout;
    ckCtaSemCC = novaCaixa(pnCadastro_Padrao, "ckCtaSemCC", QStringLiteral("Contas sem centro de custo"), opcoes);
    ckCtaSemCC->setEnabled(false);
    ckIgnoraZeramento = novaCaixa(pnCadastro_Padrao, "ckIgnoraZeramento", QStringLiteral("Ignora zeramento"), opcoes);
    ckDetalharParticipante =
        novaCaixa(pnCadastro_Padrao, "ckDetalharParticipante", QStringLiteral("Detalhar por participante"), opcoes);
    ckAgruparPorCNPJ =
        novaCaixa(pnCadastro_Padrao, "ckAgruparPorCNPJ", QStringLiteral("Agrupar participante por CNPJ"), opcoes);
    ckAgruparPorCPF = novaCaixa(pnCadastro_Padrao, "ckAgruparPorCPF", QStringLiteral("Agrupar participante por CPF"), opcoes);
    // Grouping depends on the participant detail, which starts unticked;
    // ckDetalharParticipanteClick opens and closes these two boxes from then on.
    ckAgruparPorCNPJ->setEnabled(false);
    ckAgruparPorCPF->setEnabled(false);
    opcoes->addStretch(1);
    linha->addLayout(opcoes);

    rgSinais = new TRadioGroup_Padrao_QZM(QStringLiteral(" Apresentação de sinais "),
                                          {QStringLiteral("Sinal negativo à esquerda = -1.000,00"),
                                           QStringLiteral("Sinal negativo à direita = 1.000,00-"),
                                           QStringLiteral("Valor negativo entre parênteses = (1.000,00)")},
                                          pnCadastro_Padrao);
    rgSinais->setObjectName(QStringLiteral("rgSinais"));
    rgSinais->SetItemIndex(0);
    linha->addWidget(rgSinais, 1);

    clSequencia = new QListWidget(pnCadastro_Padrao);
    clSequencia->setObjectName(QStringLiteral("clSequencia"));
    // The captions double as values: ColunasMarcadas sends the item text itself to the filter, so
    // changing a caption here also changes what the calculation's filter carries. All columns
    // start ticked.
    for (const QString &c : ColunasSaldoConferencia()) {
        auto *item = new QListWidgetItem(c, clSequencia);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    clSequencia->setMaximumHeight(70);
    clSequencia->setMaximumWidth(150);
    linha->addWidget(clSequencia);
    qobject_cast<QVBoxLayout *>(pnCadastro_Padrao->layout())->addLayout(linha);
}

void TfrConfiguraConsultaConferencia::ligaEventos()
{
    // AfterSearch holds a single callback, so assigning a new one would drop whatever the base
    // form had put there. The old one is copied into the lambda and called first, and this
    // screen's rules run after it.
    auto anterior = edCODEMP->AfterSearch;
    edCODEMP->AfterSearch = [this, anterior](TEdit_Codigo_Search_QZM &ed, TDAOFactory *achado, bool &inconsistente) {
        if (anterior)
            anterior(ed, achado, inconsistente);
        edCODEMPAfterSearch();
    };
    connect(edCODCTAINI, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind) { edCODCTAINIExit(); });
    connect(edCODCTAFIN, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind how) { edCODCTAFINExit(how); });
    connect(edCODTPCCINI, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind) { edCODTPCCINIExit(); });
    connect(edCODTPCCFIN, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind how) { edCODTPCCFINExit(how); });
    // The toggled signal also fires when code changes the box, so the two grouping boxes follow it
    // however it is switched.
    connect(ckDetalharParticipante, &QCheckBox::toggled, this, [this] { ckDetalharParticipanteClick(); });
}

// The field handlers use both managers without a null test, so they have to be created before the
// user can leave a field.
void TfrConfiguraConsultaConferencia::CreateDAO()
{
    TfrProcesso_Empresa_Padrao_QZM::CreateDAO();
    FSelectConferencia = TContasPlanosMGR::CreateMgr(this, true);
    FSelectConferencia->setObjectName(QStringLiteral("FSelectConferencia"));
    FCentrosDAO = TCentros_TPCCMGR::CreateMgr(this, true);
    FCentrosDAO->setObjectName(QStringLiteral("FCentrosDAO"));
}

// The base form is torn down first, while both managers still exist. The pointers are cleared
// after deletion so that they do not dangle.
void TfrConfiguraConsultaConferencia::FormDestroy()
{
    TfrProcesso_Empresa_Padrao_QZM::FormDestroy();
    delete FCentrosDAO;
    FCentrosDAO = nullptr;
    // The result screen may still read the rows: it is closed with this one.
    delete FSelectConferencia;
    FSelectConferencia = nullptr;
}

// --- field rules -------------------------------------------------------------------------------

void TfrConfiguraConsultaConferencia::edCODEMPAfterSearch()
{
    // Cost centres need both a valid company and a plan on it; a company whose plan code is 0
    // leaves the range closed.
    const bool comCentros = edCODEMP->ValorInteger() > 0 && edCODEMP->GetCodigoPlanoCentroCustos() > 0;
    for (TEdit_Codigo_Search_ZorvantA *ed : {edCODTPCCINI, edCODTPCCFIN}) {
        ed->setEnabled(comCentros);
        // Codes left from the previous company are wiped, since they would belong to another plan.
        if (!comCentros)
            ed->SetCodigo(QString());
    }
    // The box for accounts without a cost centre follows the same condition, and is unticked on
    // closing so that PreencheFiltro does not send an old tick from a disabled control.
    ckCtaSemCC->setEnabled(comCentros);
    if (!comCentros)
        ckCtaSemCC->setChecked(false);
    // An exception while the branch list is reloaded stops here, so the company search still
    // completes and the field states set above stand.
    try {
        SelecionaFiliais->getLista(false);
    } catch (const std::exception &) {
    }
}

// Looks the account up in the company's chart and reads the classification from the record just
// found. A code of 0 or an unknown account gives an empty text. The lookup moves
// FSelectConferencia to that account, so the result has to be taken before the next lookup.
QString TfrConfiguraConsultaConferencia::classificacaoConta(int conta)
{
    const int plano = edCODEMP->GetCodigoPlanoContas();
    return conta > 0 && FSelectConferencia->getConta(plano, conta) ? FSelectConferencia->GetCTALON() : QString();
}

// Works like classificacaoConta but can also report the kind of centre. The variable behind tipo
// is written only when the centre is found, so the caller must give it a starting value.
QString TfrConfiguraConsultaConferencia::classificacaoCentro(int centro, int *tipo)
{
    const int plano = edCODEMP->GetCodigoPlanoCentroCustos();
    if (centro <= 0 || !FCentrosDAO->getConta(plano, centro))
        return QString();
    if (tipo)
        *tipo = int(FCentrosDAO->FN("BDTIPCTA").AsInteger());
    return FCentrosDAO->GetCTALON();
}

void TfrConfiguraConsultaConferencia::edCODCTAINIExit()
{
    const int plano = edCODEMP->GetCodigoPlanoContas();
    if (edCODCTAINI->IsBlank()) {
        // A blank start is filled with the account that getContaGrupo finds for group 0 of the
        // plan. The method then returns without touching the final account.
        if (FSelectConferencia->getContaGrupo(plano, 0))
            pesquisaConferencia(edCODCTAINI, FSelectConferencia->GetCODTPLA());
        return;
    }
    // An analytic account asks about itself alone.
    if (FSelectConferencia->getConta(plano, edCODCTAINI->ValorInteger()) && FSelectConferencia->GetTIPCTA() == 1)
        pesquisaConferencia(edCODCTAFIN, edCODCTAINI->ValorInteger());
}

void TfrConfiguraConsultaConferencia::edCODCTAFINExit(TExitKind how)
{
    Q_UNUSED(how);
    // The warning and the focus change below can make the edit lose focus again while this method
    // is still running. The flag makes such a nested exit return at once, and the scoped rollback
    // restores it on every way out.
    if (m_saindoFinal)
        return;
    const QScopedValueRollback<bool> saindo(m_saindoFinal, true);
    if (edCODCTAFIN->IsBlank()) {
        // A blank end means up to the last account of the plan; with an empty plan there is
        // nothing to fill in or compare.
        if (!FSelectConferencia->getLast(edCODEMP->GetCodigoPlanoContas()))
            return;
        pesquisaConferencia(edCODCTAFIN, FSelectConferencia->GetCODTPLA());
    }
    // Codes say nothing about position in the chart, so the classifications are compared as text:
    // a start of "2.1" and an end of "1.3" bring up the warning. An account that is not found
    // counts as empty text, which sorts before any other.
    if (classificacaoConta(edCODCTAINI->ValorInteger()) > classificacaoConta(edCODCTAFIN->ValorInteger())) {
        DlgInfOk(QStringLiteral("A conta final deve ser posterior ou igual à conta inicial."));
        if (edCODCTAFIN->isEnabled())
            edCODCTAFIN->setFocus(Qt::OtherFocusReason);
    }
}

void TfrConfiguraConsultaConferencia::edCODTPCCINIExit()
{
    const int plano = edCODEMP->GetCodigoPlanoCentroCustos();
    // Without a cost-centre plan the edits are disabled and there is no range to complete.
    if (plano <= 0)
        return;
    if (edCODTPCCINI->IsBlank()) {
        if (const auto primeiro = PrimeiroCentroCusto(FCentrosDAO->GetConnection(), plano))
            pesquisaConferencia(edCODTPCCINI, primeiro->codigo);
        return;
    }
    // A centre of kind 1 is copied into the final edit, so the range covers just that centre.
    // Starting at 0 keeps an unknown centre from matching.
    int tipo = 0;
    if (!classificacaoCentro(edCODTPCCINI->ValorInteger(), &tipo).isEmpty() && tipo == 1)
        pesquisaConferencia(edCODTPCCFIN, edCODTPCCINI->ValorInteger());
}

void TfrConfiguraConsultaConferencia::edCODTPCCFINExit(TExitKind how)
{
    Q_UNUSED(how);
    const int plano = edCODEMP->GetCodigoPlanoCentroCustos();
    // The flag is shared with edCODCTAFINExit, so while either handler is running the other one
    // also returns at once.
    if (plano <= 0 || m_saindoFinal)
        return;
    const QScopedValueRollback<bool> saindo(m_saindoFinal, true);
    if (edCODTPCCFIN->IsBlank()) {
        const auto ultimo = UltimoCentroCusto(FCentrosDAO->GetConnection(), plano);
        if (!ultimo)
            return;
        pesquisaConferencia(edCODTPCCFIN, ultimo->codigo);
    }
    // Same rule as for the accounts: the order comes from the classification text, and equal ends
    // are accepted.
    if (classificacaoCentro(edCODTPCCINI->ValorInteger()) > classificacaoCentro(edCODTPCCFIN->ValorInteger())) {
        DlgInfOk(QStringLiteral("A conta final deve ser posterior ou igual à conta inicial."));
        if (edCODTPCCFIN->isEnabled())
            edCODTPCCFIN->setFocus(Qt::OtherFocusReason);
    }
}

void TfrConfiguraConsultaConferencia::ckDetalharParticipanteClick()
{
    const bool on = ckDetalharParticipante->isChecked();
    // Switching the detail off also clears both grouping boxes, so the filter cannot carry a
    // grouping without the detail it depends on.
    for (QCheckBox *c : {ckAgruparPorCNPJ, ckAgruparPorCPF}) {
        c->setEnabled(on);
        if (!on)
            c->setChecked(false);
    }
}

// --- the process -------------------------------------------------------------------------------

bool TfrConfiguraConsultaConferencia::PodeIniciarProcesso()
{
    // Problems are collected and shown together, each tied to its control, so the user sees all
    // missing fields in one pass. The list is cleared first because entries from an earlier
    // attempt would otherwise block this one.
    Inconsistencias_QZM->Clear();
    if (edCODEMP->IsBlank() || !edCODEMP->Vale())
        Inconsistencias_QZM->Add_Atencao(QStringLiteral("O campo empresa é obrigatório!"), edCODEMP);
    if (!edDatIni->GetData().isValid())
        Inconsistencias_QZM->Add_Atencao(QStringLiteral("O campo data inicial é obrigatório!"), edDatIni);
    if (!edDatFin->GetData().isValid())
        Inconsistencias_QZM->Add_Atencao(QStringLiteral("O campo data final é obrigatório!"), edDatFin);
    if (edCODCTAINI->IsBlank())
        Inconsistencias_QZM->Add_Atencao(QStringLiteral("O campo conta inicial é obrigatório!"), edCODCTAINI);
    if (edCODCTAFIN->IsBlank())
        Inconsistencias_QZM->Add_Atencao(QStringLiteral("O campo conta final é obrigatório!"), edCODCTAFIN);
    // A centre is required only while its edit is enabled, that is, when the company has a
    // cost-centre plan.
    if (edCODTPCCINI->isEnabled() && edCODTPCCINI->IsBlank())
        Inconsistencias_QZM->Add_Atencao(QStringLiteral("O campo centro de custo inicial é obrigatório!"), edCODTPCCINI);
    if (edCODTPCCFIN->isEnabled() && edCODTPCCFIN->IsBlank())
        Inconsistencias_QZM->Add_Atencao(QStringLiteral("O campo centro de custo final é obrigatório!"), edCODTPCCFIN);
    if (Inconsistencias_QZM->Count() > 0) {
        Inconsistencias_QZM->Execute();
        return false;
    }
    // The call names TfrProcesso_Padrao_QZM, so an override in the direct base
    // TfrProcesso_Empresa_Padrao_QZM would be passed over.
    return TfrProcesso_Padrao_QZM::PodeIniciarProcesso();
}

// Joins the ticked captions in list order: with A, B and C in the list and B unticked the result
// is "A,C". With nothing ticked it is empty.
QString TfrConfiguraConsultaConferencia::ColunasMarcadas() const
{
    QStringList marcadas;
    for (int i = 0; i < clSequencia->count(); ++i)
        if (clSequencia->item(i)->checkState() == Qt::Checked)
            marcadas << clSequencia->item(i)->text();
    return marcadas.join(QLatin1Char(','));
}

void TfrConfiguraConsultaConferencia::PreencheFiltro(TFiltroConsulta &filtro) const
{
    // Clearing first leaves no values from an earlier use in fields that are not set below.
    filtro.Limpa();
    filtro.SetEmpresasTexto(FEmpresas());
    filtro.DatIni = edDatIni->GetData();
    filtro.DatFin = edDatFin->GetData();
    filtro.PlanoContas = edCODEMP->GetCodigoPlanoContas();
    filtro.CtaIni = edCODCTAINI->ValorInteger();
    filtro.CtaFin = edCODCTAFIN->ValorInteger();
    // A disabled cost-centre edit counts as 0, whatever text it holds.
    filtro.CCIni = edCODTPCCINI->isEnabled() ? edCODTPCCINI->ValorInteger() : 0;
    filtro.CCFin = edCODTPCCFIN->isEnabled() ? edCODTPCCFIN->ValorInteger() : 0;
    // The filter counts from 1 while the radio group counts from 0: Fiscal is sent as 1 and
    // Societária as 2.
    filtro.Contabilizacao = rgContabilizacao->ItemIndex() + 1;
    filtro.DetalharParticipante = ckDetalharParticipante->isChecked();
    filtro.AgruparPorCNPJ = ckAgruparPorCNPJ->isChecked();
    filtro.AgruparPorCPF = ckAgruparPorCPF->isChecked();
    filtro.ContasSemCC = ckCtaSemCC->isChecked();
    filtro.ColunasSaldo = ColunasMarcadas();
    // A group with no choice reports a negative index; qMax turns that into 0, the first sign
    // style.
    filtro.Sinais = qMax(0, rgSinais->ItemIndex());
    filtro.IgnoraZer = ckIgnoraZeramento->isChecked();
}

void TfrConfiguraConsultaConferencia::Processo()
{
    // The receiving form finds its parameters by position, so the order of the Add calls is part
    // of the contract and the branch selector has to come fourth.
    TListaObj params;
    params.AddRef(FSelectConferencia);
    params.AddRef(edCODEMP);
    auto *filtro = params.AddNew<TFiltroConsulta>();
    PreencheFiltro(*filtro);
    // The calculation has to finish before the form is opened, because the form shows the rows
    // this call leaves in FSelectConferencia. The last argument is inverted: ticking the option to
    // ignore the closing entries passes false.
    FSelectConferencia->getConferenciaSaldos(
        this, edCODEMP->ValorInteger(), edCODEMP->GetCodigoPlanoContas(), edCODEMP->GetCodigoPlanoCentroCustos(),
        filtro->EmpresasTexto(), filtro->DatIni, filtro->DatFin, filtro->CtaIni, filtro->CtaFin, filtro->CCIni,
        filtro->CCFin, filtro->Contabilizacao, filtro->DetalharParticipante, filtro->AgruparPorCNPJ,
        filtro->AgruparPorCPF, filtro->ContasSemCC, !filtro->IgnoraZer);
    params.AddRef(SelecionaFiliais);
    TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrConferenciaSaldosTreeview"), this, params);
}

// The form can be created by name only after this has run; the finalization below undoes it.
void uConfiguraConsultaConferencia_Initialization()
{
    RegisterClass<TfrConfiguraConsultaConferencia>(QString::fromLatin1(kClasseConfiguraConferencia));
}

void uConfiguraConsultaConferencia_Finalization() { UnRegisterClass(QString::fromLatin1(kClasseConfiguraConferencia)); }

} // namespace zorv
