/*
 * Collects the filters of a comparative trial balance, validates them, runs the query and opens
 * the result form. Searching or leaving the company field updates which options can be ticked, and
 * the account fields complete the range when one is left blank. PodeIniciarProcesso checks the
 * required fields; Processo has PreencheDados turn the controls into one data object, queries
 * through a manager of its own and passes data, branch chooser and manager on. The account
 * handlers use FContasPlanosDAO, so CreateDAO has to run before them.
 */
#include "ledger/uFiltroConsultaBalanceteMensal.h"

#include "ledger/ControlesRelatorioContas.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/accounting/TDadosConsultaBalanceteMensal.h"
#include "platform/accounting/TZORV_CONTAS_EMPRESAMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/TPeriodicidade_QZM.h"
#include "platform/services/Dialogs.h"
#include "platform/services/TInconsistencias_QZM.h"
#include "platform/ui/Caixas.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TResourceCountQZM.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"
#include "platform/ui/Toolbar.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace zorv {

namespace {

// Enables a box and unticks it when it ends disabled.
void habilitaOuDesmarcaBalancete(QAbstractButton *c, bool on)
{
    // Unticking a ticked box emits toggled, so handlers connected to that signal run too:
    // switching ckFilial off here also runs ckFilialClick.
    c->setEnabled(on);
    if (!on)
        c->setChecked(false);
}

TRadioGroup_Padrao_QZM *grupo(QWidget *pai, const char *nome, const QString &titulo, const QStringList &itens, int colunas)
{
    auto *rg = new TRadioGroup_Padrao_QZM(titulo, itens, pai);
    rg->setObjectName(QString::fromLatin1(nome));
    rg->SetColumns(colunas);
    // Starts on the first item, so the groups built here hold a valid index before the user
    // touches them.
    rg->SetItemIndex(0);
    return rg;
}

// Gives null unless the widget has a QVBoxLayout. The constructor therefore installs one on
// pnCadastro_Padrao before it calls the montaPainel methods, which append to it through this
// function.
QVBoxLayout *layoutDe(QWidget *w) { return qobject_cast<QVBoxLayout *>(w->layout()); }

// The feature the usage counter records for this screen.
constexpr int kRecursoBalanceteComparativo = 23;

} // namespace

TfrFiltroConsultaBalanceteMensal::TfrFiltroConsultaBalanceteMensal(QWidget *parent) : TfrProcesso_Empresa_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frFiltroConsultaBalanceteMensal"));
    setWindowTitle(QStringLiteral("Consulta balancete comparativo"));
    resize(720, 620);
    edCODEMP->SetDigitos(9);
    spConsulta->hide();
    auto *layout = new QVBoxLayout(pnCadastro_Padrao);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(6);
    // Each of these calls appends to the same vertical layout, so their order is the order of the
    // panels on the screen.
    montaPainelModelo();
    montaPainelContas();
    montaPainelOpcoes();
    montaPainelSaldos();
    layout->addStretch(1);
    // Connected after the panels are built: the controls must exist by then, and the initial
    // values set while building do not trigger the handlers.
    ligaEventos();
    QWidget *ordem[] = {edCODEMP, rgTipo, edReferenciaIni, edReferenciaFim, rgContabilizacao, edCODCTAINI, edCODCTAFIN,
                        rgMostarConta, ckDetalharParticipante, ckAgruparPorCNPJ, ckAgruparPorCPF, ckDestacaAnalitica,
                        ckConsolidada, ckCtaSemSaldo, ckIgnoraZeramento, ckDestacaSaldoInverso, ckFilial, rgModelo,
                        rgTipoSaldo, rgSinais, rgExibirSaldos};
    // Chains neighbouring pairs in order; 21 controls make 20 calls, and the i + 1 bound keeps the
    // last one from reading past the array. A new control needs its place in the array to join the
    // chain.
    for (std::size_t i = 0; i + 1 < std::size(ordem); ++i)
        QWidget::setTabOrder(ordem[i], ordem[i + 1]);
}

// " Modelo ", the references and the book.
void TfrFiltroConsultaBalanceteMensal::montaPainelModelo()
{
    auto *linha = new QHBoxLayout;
    rgTipo = grupo(pnCadastro_Padrao, "rgTipo", QStringLiteral(" Modelo "),
                   {QStringLiteral("Mensal"), QStringLiteral("Trimestral"), QStringLiteral("Anual")}, 3);
    gbDatas = new QGroupBox(QStringLiteral("Referências"), pnCadastro_Padrao);
    gbDatas->setObjectName(QStringLiteral("gbDatas"));
    auto *datas = new QHBoxLayout(gbDatas);
    const QDate hoje = TEdit_Date_Padrao_QZM::Hoje();
    lbDataIni = new QLabel(QStringLiteral("Inicial:"), gbDatas);
    lbDataIni->setObjectName(QStringLiteral("lbDataIni"));
    edReferenciaIni = new TEdit_Date_Padrao_QZM(tdReferencia, gbDatas);
    edReferenciaIni->setObjectName(QStringLiteral("edReferenciaIni"));
    // The default range runs from January to the current month: opened in August 2024, it covers
    // January to August 2024.
    edReferenciaIni->SetData(QDate(hoje.year(), 1, 1));
    edReferenciaIni->setFixedWidth(80);
    lbDataIni->setBuddy(edReferenciaIni);
    lbDataFim = new QLabel(QStringLiteral("Final:"), gbDatas);
    lbDataFim->setObjectName(QStringLiteral("lbDataFim"));
    edReferenciaFim = new TEdit_Date_Padrao_QZM(tdReferencia, gbDatas);
    edReferenciaFim->setObjectName(QStringLiteral("edReferenciaFim"));
    edReferenciaFim->setEditInicial(edReferenciaIni);
    edReferenciaFim->SetData(QDate(hoje.year(), hoje.month(), 1));
    edReferenciaFim->setFixedWidth(80);
    lbDataFim->setBuddy(edReferenciaFim);
    datas->addWidget(lbDataIni);
    datas->addWidget(edReferenciaIni);
    datas->addSpacing(12);
    datas->addWidget(lbDataFim);
    datas->addWidget(edReferenciaFim);
    datas->addStretch(1);
    rgContabilizacao = grupo(pnCadastro_Padrao, "rgContabilizacao", QStringLiteral("Contabilização"),
                             {QStringLiteral("Fiscal"), QStringLiteral("Societária")}, 2);
    linha->addWidget(rgTipo);
    linha->addWidget(gbDatas, 1);
    linha->addWidget(rgContabilizacao);
    layoutDe(pnCadastro_Padrao)->addLayout(linha);
}

// The account range and how accounts are shown.
void TfrFiltroConsultaBalanceteMensal::montaPainelContas()
{
    gbContas = new QGroupBox(QStringLiteral(" Contas"), pnCadastro_Padrao);
    gbContas->setObjectName(QStringLiteral("gbContas"));
    auto *grade = new QGridLayout(gbContas);
    lbCTAINI = new QLabel(QStringLiteral("Conta inicial:"), gbContas);
    lbCTAINI->setObjectName(QStringLiteral("lbCTAINI"));
    edCODCTAINI = editCodigo(gbContas, "edCODCTAINI", tcContasPlanoContas, 6);
    pnNOMCTAINI = painel(gbContas, "pnNOMCTAINI");
    edCODCTAINI->SetPainelDescricao(pnNOMCTAINI);
    lbCTAFIN = new QLabel(QStringLiteral("Conta final:"), gbContas);
    lbCTAFIN->setObjectName(QStringLiteral("lbCTAFIN"));
    edCODCTAFIN = editCodigo(gbContas, "edCODCTAFIN", tcContasPlanoContas, 6);
    pnNOMCTAFIN = painel(gbContas, "pnNOMCTAFIN");
    edCODCTAFIN->SetPainelDescricao(pnNOMCTAFIN);
    for (TEdit_Codigo_Search_ZorvantA *ed : {edCODCTAINI, edCODCTAFIN})
        ed->SetEditMaster(edCODEMP);
    lbCTAINI->setBuddy(edCODCTAINI);
    lbCTAFIN->setBuddy(edCODCTAFIN);
    grade->addWidget(lbCTAINI, 0, 0);
    grade->addWidget(edCODCTAINI, 0, 1);
    grade->addWidget(pnNOMCTAINI, 0, 2);
    grade->addWidget(lbCTAFIN, 1, 0);
    grade->addWidget(edCODCTAFIN, 1, 1);
    grade->addWidget(pnNOMCTAFIN, 1, 2);
    grade->setColumnStretch(2, 1);
    layoutDe(pnCadastro_Padrao)->addWidget(gbContas);
    rgMostarConta = grupo(pnCadastro_Padrao, "rgMostarConta", QStringLiteral("Mostrar conta"),
                          {QStringLiteral("Curta"), QStringLiteral("Longa"), QStringLiteral("Ambas"), QStringLiteral("Nenhuma")},
                          4);
    layoutDe(pnCadastro_Padrao)->addWidget(rgMostarConta);
}

void TfrFiltroConsultaBalanceteMensal::montaPainelOpcoes()
{
    gbOpcoes = new QGroupBox(QStringLiteral("Opções"), pnCadastro_Padrao);
    gbOpcoes->setObjectName(QStringLiteral("gbOpcoes"));
    auto *grade = new QGridLayout(gbOpcoes);
    int n = 0;
    // Fills the grid down its columns, five boxes to each. The sixth box has n = 5 and lands in
    // row 0, column 1; ckFilial has n = 8 and lands in row 3, column 1. That leaves row 4, column
    // 1 for rgModelo below, a cell that a tenth box would also claim.
    auto caixa = [&](QCheckBox *&c, const char *nome, const QString &caption) {
        c = novaCaixa(gbOpcoes, nome, caption);
        grade->addWidget(c, n % 5, n / 5);
        ++n;
    };
    caixa(ckDetalharParticipante, "ckDetalharParticipante", QStringLiteral("Detalhar por participante"));
    caixa(ckAgruparPorCNPJ, "ckAgruparPorCNPJ", QStringLiteral("Agrupar participante por CNPJ"));
    caixa(ckAgruparPorCPF, "ckAgruparPorCPF", QStringLiteral("Agrupar participante por CPF"));
    caixa(ckDestacaAnalitica, "ckDestacaAnalitica", QStringLiteral("Destaca analítica"));
    caixa(ckConsolidada, "ckConsolidada", QStringLiteral("Contas consolidadas"));
    caixa(ckCtaSemSaldo, "ckCtaSemSaldo", QStringLiteral("Contas sem saldos"));
    caixa(ckIgnoraZeramento, "ckIgnoraZeramento", QStringLiteral("Ignora zeramento"));
    caixa(ckDestacaSaldoInverso, "ckDestacaSaldoInverso", QStringLiteral("Destaca saldo inverso a natureza da conta"));
    caixa(ckFilial, "ckFilial", QStringLiteral("Detalhar por filial"));
    rgModelo = grupo(gbOpcoes, "rgModelo", QString(), {QStringLiteral("Empresa/Conta"), QStringLiteral("Conta/Empresa")}, 2);
    grade->addWidget(rgModelo, 4, 1);
    // These depend on other choices, so they start disabled: the two groupings wait for
    // ckDetalharParticipante, ckFilial for a company with branches, and rgModelo for ckFilial.
    for (QWidget *w : std::initializer_list<QWidget *>{ckAgruparPorCNPJ, ckAgruparPorCPF, rgModelo, ckFilial})
        w->setEnabled(false);
    grade->setColumnStretch(1, 1);
    layoutDe(pnCadastro_Padrao)->addWidget(gbOpcoes);
}

void TfrFiltroConsultaBalanceteMensal::montaPainelSaldos()
{
    // PreencheDados passes the item positions of these groups on as plain indexes, so reordering
    // or inserting items changes what the query receives.
    rgTipoSaldo = grupo(pnCadastro_Padrao, "rgTipoSaldo", QStringLiteral("Tipo de saldo"),
                        {QStringLiteral("Movimento"), QStringLiteral("Saldo atual"),
                         QStringLiteral("Ativo e Passivo - Saldo Atual Resultado - Movimento")},
                        3);
    rgSinais = grupo(pnCadastro_Padrao, "rgSinais", QStringLiteral(" Apresentação de sinais "),
                     {QStringLiteral("Sinal negativo à esquerda = -1.000,00"),
                      QStringLiteral("Sinal negativo à direita = 1.000,00-"),
                      QStringLiteral("Valor negativo entre parênteses = (1.000,00)")},
                     2);
    rgExibirSaldos = grupo(pnCadastro_Padrao, "rgExibirSaldos", QStringLiteral("Exibir saldos"),
                           {QStringLiteral("Todos"), QStringLiteral("Da mesma natureza"), QStringLiteral("Inverso da sua natureza")},
                           3);
    for (QWidget *w : std::initializer_list<QWidget *>{rgTipoSaldo, rgSinais, rgExibirSaldos})
        layoutDe(pnCadastro_Padrao)->addWidget(w);
}

void TfrFiltroConsultaBalanceteMensal::ligaEventos()
{
    connect(rgTipo, &TRadioGroup_Padrao_QZM::OnClick, this, [this](int) { rgTipoClick(); });
    // The toggled signal also fires when code changes the tick, not just on a user's click, so the
    // dependent controls follow in both cases.
    connect(ckDetalharParticipante, &QCheckBox::toggled, this, [this] { ckDetalharParticipanteClick(); });
    connect(ckFilial, &QCheckBox::toggled, this, [this] { ckFilialClick(); });
    edCODEMP->AfterSearch = [this](TEdit_Codigo_Search_QZM &, TDAOFactory *, bool &) { edCODEMPAfterSearch(); };
    connect(edCODEMP, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind) { edCODEMPExit(); });
    connect(edReferenciaIni, &TEdit_Date_Padrao_QZM::OnEnter, this, [this](TExitKind) { edReferenciaIniEnter(); });
    connect(edCODCTAINI, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind) { edCODCTAINIExit(); });
    connect(edCODCTAFIN, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind) { edCODCTAFINExit(); });
}

void TfrFiltroConsultaBalanceteMensal::CreateDAO()
{
    TfrProcesso_Empresa_Padrao_QZM::CreateDAO();
    // This manager serves the lookups made while the fields are edited. Processo creates a
    // separate one, because it gives that one away to the result form.
    FContasPlanosDAO = TContasPlanosMGR::CreateMgr(this);
    FContasPlanosDAO->setObjectName(QStringLiteral("FContasPlanosDAO"));
}

// --- rules --------------------------------------------------------------------------------

void TfrFiltroConsultaBalanceteMensal::rgTipoClick()
{
    // The monthly and quarterly models both take month references; the third item, the yearly one,
    // switches the edits to years.
    const TTipoData tipo = rgTipo->ItemIndex() == 2 ? tdAno : tdReferencia;
    // Moving between monthly and quarterly needs no change, so the edits and the title are left as
    // they are.
    if (edReferenciaIni->TipoData() == tipo)
        return;
    for (TEdit_Date_Padrao_QZM *ed : {edReferenciaIni, edReferenciaFim}) {
        // The date is read before the type changes and written back afterwards, so the user's
        // choice is carried over to the new type.
        const QDate d = ed->GetData();
        ed->SetTipoData(tipo);
        ed->SetData(d);
    }
    gbDatas->setTitle(tipo == tdAno ? QStringLiteral("Anos") : QStringLiteral("Referências"));
}

void TfrFiltroConsultaBalanceteMensal::ckDetalharParticipanteClick()
{
    // Ticking the detail just makes the two groupings available; unticking it also clears them, so
    // no grouping stays ticked behind a disabled box.
    const bool on = ckDetalharParticipante->isChecked();
    habilitaOuDesmarcaBalancete(ckAgruparPorCNPJ, on);
    habilitaOuDesmarcaBalancete(ckAgruparPorCPF, on);
}

void TfrFiltroConsultaBalanceteMensal::ckFilialClick()
{
    // With the branch detail off, the group returns to its first item, so a disabled control does
    // not keep showing an earlier choice.
    rgModelo->setEnabled(ckFilial->isChecked());
    if (!rgModelo->isEnabled())
        rgModelo->SetItemIndex(0);
}

void TfrFiltroConsultaBalanceteMensal::setControleFilial()
{
    // The conditions are tested from left to right, so the chooser is asked about branches only
    // once a company code is filled in and was found.
    const bool filiais = edCODEMP->ValorInteger() > 0 && edCODEMP->Encontrado() && SelecionaFiliais->getPossuiFiliais();
    spFiliais->setEnabled(filiais);
    // Reads the state back from the button because Qt reports a widget as disabled while a parent
    // is; ckFilial then goes off together with the button.
    habilitaOuDesmarcaBalancete(ckFilial, spFiliais->isEnabled());
    // Called directly because toggled is not emitted when ckFilial was already unticked, and
    // rgModelo must be brought into line in that case too.
    ckFilialClick();
}

void TfrFiltroConsultaBalanceteMensal::edCODEMPAfterSearch()
{
    const int empresa = edCODEMP->ValorInteger();
    // The box is disabled and unticked when UsadoPorEmpresa is true for the company. With company
    // 0 that test is skipped and the box stays available.
    habilitaOuDesmarcaBalancete(ckCtaSemSaldo, !(empresa > 0 && TZORV_CONTAS_EMPRESAMGR::UsadoPorEmpresa(this, empresa)));
    SelecionaFiliais->getLista(false);
}

void TfrFiltroConsultaBalanceteMensal::edCODEMPExit() { setControleFilial(); }

void TfrFiltroConsultaBalanceteMensal::edReferenciaIniEnter() { setControleFilial(); }

QString TfrFiltroConsultaBalanceteMensal::classificacao(int conta)
{
    // Returns the account's CTALON in the company's plan, or an empty string for code 0 or an
    // account not found. The lookup goes through the shared FContasPlanosDAO, so values of a
    // previously found account must be read before calling this.
    const int plano = edCODEMP->GetCodigoPlanoContas();
    return conta > 0 && FContasPlanosDAO->getConta(plano, conta) ? FContasPlanosDAO->GetCTALON() : QString();
}

void TfrFiltroConsultaBalanceteMensal::edCODCTAINIExit()
{
    const int plano = edCODEMP->GetCodigoPlanoContas();
    if (!edCODCTAINI->IsBlank()) {
        // An account of type 1 is copied to the final field, replacing what was there, so the
        // range becomes that single account. Other types leave the final account untouched,
        // letting the user choose where the range ends.
        if (TContasPlanosMGR::getTipoConta(this, plano, edCODCTAINI->ValorInteger()) == 1) {
            edCODCTAFIN->SetCodigo(edCODCTAINI->Codigo());
            edCODCTAFIN->Validar();
        }
        return;
    }
    // A blank initial account is filled from the plan when getContaGrupo finds one; otherwise the
    // field stays blank.
    if (FContasPlanosDAO->getContaGrupo(plano, 0)) {
        edCODCTAINI->SetCodigo(QString::number(FContasPlanosDAO->GetCODTPLA()));
        edCODCTAINI->Validar();
    }
}

void TfrFiltroConsultaBalanceteMensal::edCODCTAFINExit()
{
    // Sending the focus back leaves the edit once more: not the user's leaving.
    if (m_saindoContaFinal)
        return;
    // The flag is restored on each way out, including the early return below. If it stayed set,
    // later exits from this field would be ignored.
    const QScopedValueRollback<bool> saindo(m_saindoContaFinal, true);
    if (edCODCTAFIN->IsBlank()) {
        // A blank final account becomes the last one of the plan. If the plan yields none, there
        // is nothing to compare and the handler ends.
        if (!FContasPlanosDAO->getLast(edCODEMP->GetCodigoPlanoContas()))
            return;
        edCODCTAFIN->SetCodigo(QString::number(FContasPlanosDAO->GetCODTPLA()));
        edCODCTAFIN->Validar();
    }
    // Compares the classification texts, not the account codes: code 900 classified "1.1" comes
    // before code 5 classified "2.1", so 900 to 5 is a valid range. An account not found gives an
    // empty text, which sorts before the others; a final account not found is therefore refused
    // when the initial one has a classification.
    if (classificacao(edCODCTAINI->ValorInteger()) > classificacao(edCODCTAFIN->ValorInteger())) {
        DlgInfOk(QStringLiteral("A conta final deve ser posterior ou igual à conta inicial."));
        if (edCODCTAFIN->isEnabled())
            edCODCTAFIN->setFocus(Qt::OtherFocusReason);
    }
}

// --- the process --------------------------------------------------------------------------

bool TfrFiltroConsultaBalanceteMensal::PodeIniciarProcesso()
{
    // Emptied first, because entries from an earlier attempt would still count below and block the
    // start.
    Inconsistencias_QZM->Clear();
    if (edCODEMP->ValorInteger() == 0)
        Inconsistencias_QZM->Add_Atencao(QStringLiteral("O campo empresa é obrigatório!"), edCODEMP);
    if (!edReferenciaIni->GetData().isValid())
        Inconsistencias_QZM->Add_Atencao(QStringLiteral("O campo data inicial é obrigatório!"), edReferenciaIni);
    if (!edReferenciaFim->GetData().isValid())
        Inconsistencias_QZM->Add_Atencao(QStringLiteral("O campo data final é obrigatório!"), edReferenciaFim);
    // The three required fields are checked before anything is shown, so the user gets all the
    // gaps at once. The base class's own check runs only when there are none.
    if (Inconsistencias_QZM->Count() > 0) {
        Inconsistencias_QZM->Execute();
        return false;
    }
    return TfrProcesso_Empresa_Padrao_QZM::PodeIniciarProcesso();
}

void TfrFiltroConsultaBalanceteMensal::PreencheDados(TDadosConsultaBalanceteMensal &d) const
{
    const QString marcadas = SelecionaFiliais->getFiliais()->getCheckedItens();
    // Ticked branches take the place of the company code; with none ticked, company 12 goes out
    // alone as "12".
    d.Empresas = marcadas.isEmpty() ? QString::number(edCODEMP->ValorInteger()) : marcadas;
    // The yearly model widens the years to whole ones in year * 100 + month form: 2023 to 2024
    // becomes 202301 to 202412.
    if (rgTipo->ItemIndex() == 2) {
        d.RefIni = edReferenciaIni->GetData().year() * 100 + 1;
        d.RefFin = edReferenciaFim->GetData().year() * 100 + 12;
    } else {
        d.RefIni = edReferenciaIni->GetData_AnoMesBD();
        d.RefFin = edReferenciaFim->GetData_AnoMesBD();
    }
    d.CtaIni = edCODCTAINI->ValorInteger();
    d.CtaFin = edCODCTAFIN->ValorInteger();
    d.PlanoConta = edCODEMP->GetCodigoPlanoContas();
    d.TipoSaldo = rgTipoSaldo->ItemIndex();
    d.TipoContabilizacao = rgContabilizacao->ItemIndex();
    d.ApresentacaoSinais = rgSinais->ItemIndex();
    d.MostrarConta = rgMostarConta->ItemIndex();
    d.DetalharFilial = ckFilial->isChecked();
    d.DetalharPartic = ckDetalharParticipante->isChecked();
    // A grouping without the detail would group nothing.
    d.AgruparTerCNPJ = d.DetalharPartic && ckAgruparPorCNPJ->isChecked();
    d.AgruparTerCPF = d.DetalharPartic && ckAgruparPorCPF->isChecked();
    d.IgnoraZerament = ckIgnoraZeramento->isChecked();
    d.DestacarAnalit = ckDestacaAnalitica->isChecked();
    d.CtaConsolidada = ckConsolidada->isChecked();
    // A disabled box counts as unticked, whatever its state.
    d.CtaSemMovimento = ckCtaSemSaldo->isEnabled() && ckCtaSemSaldo->isChecked();
    static const int modelos[] = {tpsMensal, tpsTrimestral, tpsAnual};
    // The array follows the order of rgTipo's items, so the two must change together. The clamp
    // keeps the index inside the array: -1, for no selection, becomes 0 and gives tpsMensal.
    d.Modelo = modelos[std::clamp(rgTipo->ItemIndex(), 0, 2)];
    // While rgModelo is disabled the value is 0, the position of its first item.
    d.EmpresaConta = rgModelo->isEnabled() ? rgModelo->ItemIndex() : 0;
    d.DestacaInverso = ckDestacaSaldoInverso->isChecked();
    d.ExibirSaldos = rgExibirSaldos->ItemIndex();
}

void TfrFiltroConsultaBalanceteMensal::SelectProcesso() { TfrProcesso_Empresa_Padrao_QZM::SelectProcesso(); }

void TfrFiltroConsultaBalanceteMensal::Processo()
{
    auto dados = std::make_unique<TDadosConsultaBalanceteMensal>();
    PreencheDados(*dados);
    auto *mgr = TContasPlanosMGR::CreateMgr(nullptr);
    // Holds the manager while the connection is set and the query runs, so an exception there
    // frees it.
    std::unique_ptr<TContasPlanosMGR> guarda(mgr);
    mgr->SetConnection(&ConexaoDoDono(this));
    // The query runs before the form is opened, on the same data object and manager that are then
    // handed over.
    mgr->getConsultaBalanceteComparativo(nullptr, *dados);
    TListaObj params;
    // The data and the manager are released from their unique_ptrs into the list, which owns them
    // from then on. SelecionaFiliais goes in as a reference because this form goes on using it.
    // Giving the list ownership of it, or keeping the other two here as well, would end in a
    // double delete.
    params.AddOwned(dados.release());
    params.AddRef(SelecionaFiliais);
    params.AddOwned(guarda.release());
    TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrConsultaBalanceteMensal"), this, params);
}

void TfrFiltroConsultaBalanceteMensal::FimProcesso()
{
    TfrProcesso_Empresa_Padrao_QZM::FimProcesso();
    // Counted after the base class has finished, so an exception raised there leaves the use
    // unrecorded.
    TResourceCountQZM::Increment(this, kRecursoBalanceteComparativo, 4);
}

void uFiltroConsultaBalanceteMensal_Initialization()
{
    // The registry key is this string; Processo opens its result form by name in the same way, so
    // renaming a class means updating the strings that refer to it.
    RegisterClass<TfrFiltroConsultaBalanceteMensal>(QStringLiteral("TfrFiltroConsultaBalanceteMensal"));
}

void uFiltroConsultaBalanceteMensal_Finalization() { UnRegisterClass(QStringLiteral("TfrFiltroConsultaBalanceteMensal")); }

} // namespace zorv
