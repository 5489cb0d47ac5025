/*
 * Builds the options screen of the trial balance report ("Balancete") and keeps its options
 * consistent with one another and with the chosen company, economic group and chart of accounts.
 * The constructor creates the widgets and then connects them, FormCreate adds what the report
 * needs at run time, and a company search recomputes most of the options. The handlers of boxes
 * and buttons listen to clicked, which a tick set by code does not emit, so methods that change a
 * box themselves also call the handler of whatever depends on it. Referential accounts and
 * secondary charts lock a list of controls and remember their enabled flags by position, to give
 * them back later. The choice of year-end closings lives in one holder, FDadosZeramentos, which is
 * refreshed from the filter and then lent to the selection screen.
 */
#include "statements/uRelBalancete.h"
#include "platform/ui/Caixas.h"

#include "ledger/ControlesRelatorioContas.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/accounting/TZORV_BASE_TGRPECOMGR.h"
#include "platform/accounting/TZORV_CONTAS_EMPRESAMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Sql.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/ListaObj.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/GrupoEmpreendimentos.h"
#include "platform/ui/OpcoesRelatorioContas.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TInconsistencias_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TScreenUserConfig.h"
#include "platform/ui/TSelecionaCentroCustos_QZM.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"
#include "platform/ui/TSelectContas.h"
#include "platform/ui/TfrListaSelecaoPadrao.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "platform/ui/Toolbar.h"
#include "statements/BalanceteConsultas.h"
#include "statements/BalanceteFuncoes.h"
#include "statements/BalanceteMontagem.h"
#include "statements/DadosSelecaoEncerramento.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv {

namespace {

// "X follows C": enabled exactly when C holds, cleared when it ends disabled.
// The tick goes first: the report base re-enables its cost-centre box on a toggle.
void segue(QAbstractButton *c, bool condicao)
{
    // A true condition only enables the box and leaves its tick as it was. Clearing emits toggled
    // but not clicked, so the handlers connected in ligaHandlers do not run: a caller whose box
    // has dependents must update them itself.
    if (!condicao)
        c->setChecked(false);
    c->setEnabled(condicao);
}

} // namespace

// FDono keeps the parent so that the destructor and FormDestroy can enable it again. The widgets
// have to exist before ligaHandlers, which connects to them directly.
TfrRelBalancete::TfrRelBalancete(QWidget *parent) : TfrRelatorio_Contas_Zorvanta(parent), FDono(parent)
{
    setObjectName(QStringLiteral("frRelBalancete"));
    setWindowTitle(QStringLiteral("Balancete"));
    montaTela();
    ligaHandlers();
}

// Repeats what FormDestroy does, so the owner is enabled whichever of the two runs; doing it twice
// changes nothing. A missing owner or one with another object name is left alone.
TfrRelBalancete::~TfrRelBalancete()
{
    // The auditor's list waits disabled while it is open (SetListaObj).
    if (auto *dono = qobject_cast<QWidget *>(FDono.data());
        dono && dono->objectName() == QLatin1String("frConsultaInconformidadesAuditorContabil"))
        dono->setEnabled(true);
}

void TfrRelBalancete::montaTela()
{
    // The order matters: the first call creates the tab pages the next four fill, and
    // montaPainelOpcoes takes the grid that montaPainelOrdemEImpressao puts on tsOpcoes.
    montaPainelAbas();
    montaPainelOrdemEImpressao();
    montaPainelOpcoes();
    montaPainelCentroCusto();
    montaPainelIncorporadoras();
    montaPainelTipoLancamento();
    montaBotoes();
}

// The option tabs of the first column.
void TfrRelBalancete::montaPainelAbas()
{
    // Relies on pnColuna1 already having a QVBoxLayout; with another kind of layout the cast gives
    // null and addWidget below would crash.
    auto *col = qobject_cast<QVBoxLayout *>(pnColuna1->layout());
    PageControl1 = new QTabWidget(pnColuna1);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Takes the member pointer by reference, so each call both creates the page and stores it in
    // its field. The order of the calls is the order of the tabs.
    auto aba = [&](QWidget *&w, const char *name, const QString &caption) {
        w = new QWidget(PageControl1);
        w->setObjectName(QString::fromLatin1(name));
        PageControl1->addTab(w, caption);
    };
    aba(tsOpcoes, "tsOpcoes", QStringLiteral("Opções"));
    aba(tsOpcoesCC, "tsOpcoesCC", QStringLiteral("Opções de centro de custo"));
    aba(tsOpcoes2, "tsOpcoes2", QStringLiteral("Opções de incorporadoras"));
    // The stretch of 1 gives the tabs the spare height, and the entry type group added later to
    // the same column stays below them.
    col->addWidget(PageControl1, 1);
}

// "Opções": the account order and how accounts are printed.
void TfrRelBalancete::montaPainelOrdemEImpressao()
{
    auto *lo = new QGridLayout(tsOpcoes);
    rgOrdemContas = radioOrdemContas(tsOpcoes);
    auto *gbImp = new QGroupBox(QStringLiteral("Imprimir conta"), tsOpcoes);
    gbImp->setObjectName(QStringLiteral("gbImpCta"));
    auto *lImp = new QVBoxLayout(gbImp);
    clImpCta = new QListWidget(gbImp);
    clImpCta->setObjectName(QStringLiteral("clImpCta"));
    for (const QString &s : {QStringLiteral("Curta"), QStringLiteral("Apelido"), QStringLiteral("Longa"),
                             QStringLiteral("Tipo")}) {
        auto *it = new QListWidgetItem(s, clImpCta);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        // Qt draws the box of a list item only once it has a check state, so it is set even though
        // unchecked sounds like the default.
        it->setCheckState(Qt::Unchecked);
    }
    clImpCta->setMaximumHeight(80);
    lImp->addWidget(clImpCta);
    lo->addWidget(rgOrdemContas, 0, 0);
    // Starts on row 1 and spans three rows, so the column ends level with the options panel, which
    // montaPainelOpcoes places beside it over rows 0 to 3.
    lo->addWidget(gbImp, 1, 0, 3, 1);
}

// "Opções": the print options.
void TfrRelBalancete::montaPainelOpcoes()
{
    // This is the grid created by montaPainelOrdemEImpressao; called before it, the page would
    // have no layout and the pointer would be null.
    auto *lo = qobject_cast<QGridLayout *>(tsOpcoes->layout());
    auto *gbOp = new QWidget(tsOpcoes);
    auto *lop = new QGridLayout(gbOp);
    lop->setContentsMargins(0, 0, 0, 0);
    int n = 0;
    // Places the boxes three to a row in the order of the calls: ckDestacaAnalitica comes with n =
    // 4 and lands on row 1, column 1. A box inserted in the middle therefore shifts all that
    // follow it.
    auto op = [&](QCheckBox *&c, const char *name, const QString &caption) {
        c = novaCaixa(gbOp, name, caption);
        lop->addWidget(c, n / 3, n % 3);
        ++n;
    };
    op(ckFilial, "ckFilial", QStringLiteral("Detalhar por filial"));
    op(ckCNPJFil, "ckCNPJFil", QStringLiteral("CNPJ da filial"));
    op(ckCtaSemSaldo, "ckCtaSemSaldo", QStringLiteral("Contas sem saldos"));
    op(ckTodasContas, "ckTodasContas", QStringLiteral("Todas as contas"));
    op(ckDestacaAnalitica, "ckDestacaAnalitica", QStringLiteral("Destaca analítica"));
    op(ckPulLin, "ckPulLin", QStringLiteral("Linha de espaço nas títulos"));
    op(ckPulPagGrup, "ckPulPagGrup", QStringLiteral("Pular página por grupo"));
    op(ckQuebraLinha, "ckQuebraLinha", QStringLiteral("Quebrar texto extenso"));
    op(ckFormulas, "ckFormulas", QStringLiteral("Fórmulas"));
    op(ckSomarFormulas, "ckSomarFormulas", QStringLiteral("Somar fórmulas as títulos"));
    op(ckIgnoraZeramento, "ckIgnoraZeramento", QStringLiteral("Ignora zeramento"));
    op(ckIgnoraSalAnt, "ckIgnoraSalAnt", QStringLiteral("Ignorar saldo anterior"));
    op(ckMostraContaComp, "ckMostraContaComp", QStringLiteral("Contas de compensação"));
    op(ckConsolidada, "ckConsolidada", QStringLiteral("Contas consolidadas"));
    op(ckControlaCtaObrig, "ckControlaCtaObrig", QStringLiteral("Controlar contas obrigatórias"));
    op(ckSomenteContasObrigatorias, "ckSomenteContasObrigatorias", QStringLiteral("Somente contas obrigatórias"));
    op(ckDetalharParticipante, "ckDetalharParticipante", QStringLiteral("Detalhar por participante"));
    op(ckAgruparPorCNPJ, "ckAgruparPorCNPJ", QStringLiteral("Agrupar participante por CNPJ"));
    op(ckAgruparPorCPF, "ckAgruparPorCPF", QStringLiteral("Agrupar participante por CPF"));
    op(ckCPFCNPJParticipante, "ckCPFCNPJParticipante", QStringLiteral("CPF/CNPJ do participante"));
    op(ckContasReferenciais, "ckContasReferenciais", QStringLiteral("Imprimir contas referenciais"));
    op(ckResumo, "ckResumo", QStringLiteral("Mostrar resumo no final"));
    op(ckSomaForResumo, "ckSomaForResumo", QStringLiteral("Não somar fórmulas no resumo"));
    op(ckTotBaixo, "ckTotBaixo", QStringLiteral("Totalizar embaixo"));
    op(ckLinhasZebradas, "ckLinhasZebradas", QStringLiteral("Linhas zebradas"));
    op(ckContabilizacaoTitulo, "ckContabilizacaoTitulo", QStringLiteral("Imprimir tipo de contabilização"));
    op(ckDataUltLancamento, "ckDataUltLancamento", QStringLiteral("Data do último lançamento"));
    op(ckCsvCabecalho, "ckCsvCabecalho", QStringLiteral("Exportar CSV com cabeçalho"));
    op(ckBalanceteMensal, "ckBalanceteMensal", QStringLiteral("Balancete mensal"));
    // The box exists but is not offered to the user. As it is the last one added, hiding it leaves
    // no gap in the grid.
    ckBalanceteMensal->hide();
    lo->addWidget(gbOp, 0, 1, 4, 1);
    // No handler has run yet, so the starting states are set by hand to match the rules.
    // ckTodasContas waits for a company, whose search decides whether it may be used; the other
    // disabled boxes wait for the box they depend on.
    ckTodasContas->setEnabled(false);
    ckDestacaAnalitica->setChecked(true);
    ckPulLin->setChecked(true);
    ckSomarFormulas->setEnabled(false);
    ckMostraContaComp->setChecked(true);
    ckSomenteContasObrigatorias->setEnabled(false);
    ckAgruparPorCNPJ->setEnabled(false);
    ckAgruparPorCPF->setEnabled(false);
    ckCPFCNPJParticipante->setEnabled(false);
    ckSomaForResumo->setEnabled(false);
}

// "Opções de centro de custo".
void TfrRelBalancete::montaPainelCentroCusto()
{
    auto *lcc = new QGridLayout(tsOpcoesCC);
    ckCC = novaCaixa(tsOpcoesCC, "ckCC", QStringLiteral("Detalhar por centro de custo"));
    ckLancamentoSemCC = novaCaixa(tsOpcoesCC, "ckLancamentoSemCC", QStringLiteral("Lançamentos sem centros de custos"));
    ckPularPaginaCC = novaCaixa(tsOpcoesCC, "ckPularPaginaCC", QStringLiteral("Pular página por centro de custo"));
    ckImprimirNiveisCC =
        novaCaixa(tsOpcoesCC, "ckImprimirNiveisCC", QStringLiteral("Imprimir níveis acima do centro de custo"));
    ckTotalizaCC = novaCaixa(tsOpcoesCC, "ckTotalizaCC", QStringLiteral("Totalizar centro de custo no nível:"));
    cbNivelTotalizacaoCC = new QComboBox(tsOpcoesCC);
    cbNivelTotalizacaoCC->setObjectName(QStringLiteral("cbNivelTotalizacaoCC"));
    ckConsolidaConformeFiltro =
        novaCaixa(tsOpcoesCC, "ckConsolidaConformeFiltro", QStringLiteral("Consolidar conforme o filtro"));
    ckLancCCSemFiltro =
        novaCaixa(tsOpcoesCC, "ckLancCCSemFiltro", QStringLiteral("Lançamentos de centro de custos sem filtro"));
    // The rules test the position and not the caption: 0 is cost centre then account, 1 account
    // then cost centre, 2 one column per cost centre. Reordering the captions would change which
    // options RegrasCentroCusto allows.
    rgModeloCC = new TRadioGroup_Padrao_QZM(QStringLiteral(" Modelo do centro de custo "),
                                            {QStringLiteral("Centro de custo/Conta"),
                                             QStringLiteral("Conta/Centro de custo"),
                                             QStringLiteral("Centro de custo por coluna")},
                                            tsOpcoesCC);
    rgModeloCC->setObjectName(QStringLiteral("rgModeloCC"));
    rgModeloCC->SetItemIndex(0);
    rgImpContaCC = radioImpContaCC(tsOpcoesCC);
    lcc->addWidget(ckCC, 0, 0);
    lcc->addWidget(ckLancamentoSemCC, 1, 0);
    lcc->addWidget(ckPularPaginaCC, 2, 0);
    lcc->addWidget(ckImprimirNiveisCC, 3, 0);
    auto *ltot = new QHBoxLayout;
    ltot->addWidget(ckTotalizaCC);
    ltot->addWidget(cbNivelTotalizacaoCC);
    ltot->addStretch(1);
    lcc->addLayout(ltot, 4, 0);
    lcc->addWidget(ckConsolidaConformeFiltro, 5, 0);
    lcc->addWidget(ckLancCCSemFiltro, 6, 0);
    lcc->addWidget(rgModeloCC, 0, 1, 4, 1);
    lcc->addWidget(rgImpContaCC, 4, 1, 3, 1);
    // With ckCC unticked nothing below it applies, so its dependents start disabled; ckCCClick
    // opens them. The element type is spelled out because the list mixes widget classes.
    for (QWidget *w : std::initializer_list<QWidget *>{ckLancamentoSemCC, ckPularPaginaCC, ckImprimirNiveisCC,
                                                       ckTotalizaCC, cbNivelTotalizacaoCC, ckConsolidaConformeFiltro,
                                                       ckLancCCSemFiltro, rgModeloCC, rgImpContaCC})
        w->setEnabled(false);
}

// "Opções de incorporadoras": the shared developments-and-units group.
void TfrRelBalancete::montaPainelIncorporadoras()
{
    auto *li = new QVBoxLayout(tsOpcoes2);
    // Both boxes and the inherited edCODEMP are arguments of GrupoEmpreendimentos::monta further
    // down, so they have to be created first.
    ckDetalharEmpreendimento = GrupoEmpreendimentos::caixaEmpreendimentos(tsOpcoes2);
    ckDetalharUnidadeImobiliaria = GrupoEmpreendimentos::caixaUnidades(tsOpcoes2);
    ckMostrarPropUnidade = novaCaixa(tsOpcoes2, "ckMostrarPropUnidade", QStringLiteral("Mostrar o proprietário"));
    ckDetalharCCEmpreend = novaCaixa(tsOpcoes2, "ckDetalharCCEmpreend", QStringLiteral("Detalhar por centro de custo e empreendimento/unidade imobiliária"));
    imInfoCCEmpreend = new QLabel(tsOpcoes2);
    imInfoCCEmpreend->setObjectName(QStringLiteral("imInfoCCEmpreend"));
    imInfoCCEmpreend->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    imInfoCCEmpreend->setToolTip(
        QStringLiteral("Ao selecionar a opção \"Detalhar por centro de custo e empreendimento/unidade imobiliária\", \n"
                       "as opções da aba \"Opções de centro de custo\" serão automaticamente desmarcadas e desabilitadas."));
    li->addWidget(ckDetalharEmpreendimento);
    li->addWidget(ckDetalharUnidadeImobiliaria);
    li->addWidget(ckMostrarPropUnidade);
    auto *lce = new QHBoxLayout;
    lce->addWidget(ckDetalharCCEmpreend);
    lce->addWidget(imInfoCCEmpreend);
    lce->addStretch(1);
    li->addLayout(lce);
    FGrupoEmpreendimentos =
        GrupoEmpreendimentos::monta(tsOpcoes2, edCODEMP, ckDetalharEmpreendimento, ckDetalharUnidadeImobiliaria);
    // These members only point to controls that monta created inside the group. ligaHandlers
    // connects to edEmpreendimento through them, so they must be filled in before it runs.
    lbEmpreendimento = FGrupoEmpreendimentos.lbEmpreendimento;
    edEmpreendimento = FGrupoEmpreendimentos.edEmpreendimento;
    lbUnidImobiliaria = FGrupoEmpreendimentos.lbUnidImobiliaria;
    edUnidImobiliaria = FGrupoEmpreendimentos.edUnidImobiliaria;
    li->addWidget(FGrupoEmpreendimentos.gbSelecionaEmpreendimentos);
    li->addStretch(1);
    // Both wait for a company: ckMostrarPropUnidade needs a developer with units detailed,
    // ckDetalharCCEmpreend needs cost centres and a detail by development or unit.
    ckMostrarPropUnidade->setEnabled(false);
    ckDetalharCCEmpreend->setEnabled(false);
}

// Outside the tabs: entry types and amount in words.
void TfrRelBalancete::montaPainelTipoLancamento()
{
    auto *col = qobject_cast<QVBoxLayout *>(pnColuna1->layout());
    gbTipoLancamento = new QGroupBox(QStringLiteral("Tipo de lançamento"), pnColuna1);
    gbTipoLancamento->setObjectName(QStringLiteral("gbTipoLancamento"));
    auto *lt = new QGridLayout(gbTipoLancamento);
    // The helper returns label, edit and description panel together; edit and panel go to members
    // because other methods or the base may need them, while the label is only laid out here.
    const LinhaTipoLancamento tipo = linhaTipoLancamento(gbTipoLancamento, "pnTipoLancamento");
    QLabel *lbTipo = tipo.rotulo;
    edCodTipoLancamento = tipo.edit;
    pnTipoLancamento = tipo.painel;
    ckExtenso = novaCaixa(gbTipoLancamento, "ckExtenso", QStringLiteral("Extenso"));
    edExtenso = editCodigo(gbTipoLancamento, "edExtenso", tcGeradorExtenso, 4);
    edExtenso->SetCampoRetorno(QStringLiteral("BDCODIGO"));
    edExtenso->SetAceitaRetornoNulo(false);
    spExtenso = new QToolButton(gbTipoLancamento);
    spExtenso->setObjectName(QStringLiteral("spExtenso"));
    spExtenso->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    spExtenso->setAutoRaise(true);
    // Without focus of its own, the search button can be clicked while the cursor stays in the
    // field it serves.
    spExtenso->setFocusPolicy(Qt::NoFocus);
    edExtenso->SetBotaoSearch(spExtenso);
    pnExtenso = painel(gbTipoLancamento, "pnExtenso");
    edExtenso->SetPainelDescricao(pnExtenso);
    lt->addWidget(lbTipo, 0, 0);
    lt->addWidget(edCodTipoLancamento, 0, 1);
    lt->addWidget(pnTipoLancamento, 0, 2, 1, 2);
    lt->addWidget(ckExtenso, 1, 0);
    lt->addWidget(edExtenso, 1, 1);
    lt->addWidget(spExtenso, 1, 2);
    lt->addWidget(pnExtenso, 1, 3);
    lt->setColumnStretch(3, 1);
    col->addWidget(gbTipoLancamento);
}

// The toolbar's buttons and what the base shows of its own.
void TfrRelBalancete::montaBotoes()
{
    // Starts disabled because choosing closings makes sense only while ckIgnoraZeramento is
    // ticked; ckIgnoraZeramentoClick keeps the two in step.
    spSelecionaZeramento = AddBotao(QStringLiteral("spSelecionaZeramento"), QStringLiteral("Zeramentos"),
                                    QStringLiteral("Selecionar zeramentos"));
    spSelecionaZeramento->setEnabled(false);

    Inconsistencias_QZM = new TInconsistencias_QZM(this);
    Inconsistencias_QZM->setObjectName(QStringLiteral("Inconsistencias_QZM"));

    // The level filter is an option of this report from the start.
    gbNivelConta->setEnabled(true);
    gbNivelConta->show();
    lbNiveis->setEnabled(true);
    clNivelConta->setEnabled(true);
    spSelecaoContas->show();
    spSelecaoContas->setToolTip(QStringLiteral("Seleciona contas participante..."));
    spPlanoSecundario->show();
    spGE->setToolTip(QStringLiteral("Grupo econômico"));
    // Every button of the row shows a picture over its caption, as the base's do.
    spSelecaoContas->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    spPlanoSecundario->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    spSelecionaZeramento->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    // The style has to be set before CaptionsInteiros below, because the size hint it measures
    // depends on whether the text is shown under the icon.
    for (QToolButton *b : {spSelecaoContas, spPlanoSecundario, spSelecionaZeramento})
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    CaptionsInteiros();
}

// Only ever raises the minimum width, so it can run again at any time: a button with minimum 60
// and hint 74 goes to 74, one already at 90 stays at 90. It runs once after the buttons are made
// and again in FormShow.
void TfrRelBalancete::CaptionsInteiros()
{
    // A button is never narrower than its caption: the window keeps room
    // for the whole row instead of cutting captions short.
    for (QToolButton *b : tlbRelatorio_Pai->Buttons())
        b->setMinimumWidth(std::max(b->minimumWidth(), b->sizeHint().width()));
}

void TfrRelBalancete::ligaHandlers()
{
    // Adapts a handler without parameters to clicked. The signal comes from a user's click and not
    // from setChecked, which keeps handlers that change each other's boxes from calling one
    // another in a loop.
    auto clique = [this](QAbstractButton *c, void (TfrRelBalancete::*h)()) {
        connect(c, &QAbstractButton::clicked, this, [this, h] { (this->*h)(); });
    };
    clique(ckFilial, &TfrRelBalancete::ckFilialClick);
    clique(ckFormulas, &TfrRelBalancete::ckFormulasClick);
    clique(ckResumo, &TfrRelBalancete::ckResumoClick);
    clique(ckIgnoraZeramento, &TfrRelBalancete::ckIgnoraZeramentoClick);
    clique(ckControlaCtaObrig, &TfrRelBalancete::ckControlaCtaObrigClick);
    clique(ckSomenteContasObrigatorias, &TfrRelBalancete::ckSomenteContasObrigatoriasClick);
    clique(ckTodasContas, &TfrRelBalancete::ckTodasContasClick);
    clique(ckCtaSemSaldo, &TfrRelBalancete::ckCtaSemSaldoClick);
    clique(ckDetalharParticipante, &TfrRelBalancete::ckDetalharParticipanteClick);
    clique(ckAgruparPorCNPJ, &TfrRelBalancete::ckAgruparPorCNPJClick);
    clique(ckAgruparPorCPF, &TfrRelBalancete::ckAgruparPorCPFClick);
    clique(ckCC, &TfrRelBalancete::ckCCClick);
    clique(ckTotalizaCC, &TfrRelBalancete::ckTotalizaCCClick);
    clique(ckConsolidaConformeFiltro, &TfrRelBalancete::ckConsolidaConformeFiltroClick);
    clique(ckDetalharCCEmpreend, &TfrRelBalancete::ckDetalharCCEmpreendClick);
    clique(ckDetalharEmpreendimento, &TfrRelBalancete::ckDetalharEmpreendimentoClick);
    clique(ckDetalharUnidadeImobiliaria, &TfrRelBalancete::ckDetalharUnidadeImobiliariaClick);
    clique(ckExtenso, &TfrRelBalancete::ckExtensoClick);
    clique(ckContasReferenciais, &TfrRelBalancete::ckContasReferenciaisClick);
    clique(spSelecionaZeramento, &TfrRelBalancete::spSelecionaZeramentoClick);
    connect(rgModeloCC, &TRadioGroup_Padrao_QZM::OnClick, this, [this](int) { rgModeloCCClick(); });
    connect(edDatIni, &TEdit_Date_Padrao_QZM::OnEnter, this, [this](TExitKind) { edDATINIEnter(); });
    // A change in the development field passes false to HabilitarCamposEmpreeUnidImob, whereas a
    // finished search passes true.
    connect(edEmpreendimento, &TEdit_Codigo_Search_QZM::OnChange, this, [this] { edEmpreendimentoChange(); });
    edEmpreendimento->AfterSearch = [this](TEdit_Codigo_Search_QZM &, TDAOFactory *, bool &) {
        HabilitarCamposEmpreeUnidImob(true);
    };
    // Uses toggled and not clicked, so that SelectContas also hears of ticks removed by segue or
    // desabilitaLimpa. The null check covers a toggle that comes while SelectContas does not
    // exist.
    connect(ckDetalharParticipante, &QCheckBox::toggled, this, [this] {
        if (SelectContas)
            SelectContas->SetControles();
    });
    connect(Inconsistencias_QZM, &TInconsistencias_QZM::ExecuteItem, this,
            [this](int item) { Inconsistencias_QZMExecuteItem(item); });
}

// --- creation and life ----------------------------------------------------------------------------------------

void TfrRelBalancete::FormCreate()
{
    // The base receives this report's cost-centre and branch boxes before its own FormCreate, so
    // that they are already known while it runs.
    SetCheckBoxCC(ckCC);
    FCheckBoxFiliais = ckFilial;
    TfrRelatorio_Contas_Zorvanta::FormCreate();
    setReportDll(FDllReportZrv);
    // One holder serves the whole life of the form, with the form as its parent. The selection
    // screen writes the ticks into it, so the choice is still there after that screen closes.
    FDadosZeramentos = new TDadosSelecaoEncerramento(this);
    FDadosZeramentos->setObjectName(QStringLiteral("FDadosZeramentos"));
    setDefaultField(QStringLiteral("Grupo econômico"));

    // The report functions the templates call (answered in UserFunction).
    for (const DeclaracaoFuncaoBalancete &f : TBalanceteFuncoes::Funcoes())
        addFunction(f.declaracao, f.categoria, f.descricao);
    setDefaultField(TBalanceteFuncoes::CampoExtenso());

    SelectContas->SetTipoFiltro(tfParticipante);
    SelectContas->SetDetalharParticipante(ckDetalharParticipante);
    ScreenUserConfig->AddNaoSalvar(ckContabilizacaoTitulo);
    // The casts give the braced list a single type, since the loop needs all its elements to be
    // the same pointer type.
    for (QObject *o : {static_cast<QObject *>(gbData), static_cast<QObject *>(gbContas),
                       static_cast<QObject *>(edDatIni), static_cast<QObject *>(edDatFin),
                       static_cast<QObject *>(edCODCTAINI), static_cast<QObject *>(edCODCTAFIN),
                       static_cast<QObject *>(spSelecionaZeramento)})
        ScreenUserConfig->AddControlado(o);
    // ckFilial may have been disabled during creation without a click, so its dependent box is
    // brought into line here. The same check follows the other places where the base handles the
    // company.
    if (!ckFilial->isEnabled())
        segue(ckCNPJFil, false);
}

void TfrRelBalancete::AfterAddButtons()
{
    // The base goes first, and the icon is set afterwards so that this one is what remains on the
    // button.
    TfrRelatorio_Contas_Zorvanta::AfterAddButtons();
    spGE->setIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
}

void TfrRelBalancete::FormShow()
{
    TfrRelatorio_Contas_Zorvanta::FormShow();
    // The box is hidden, so the user could not remove a tick that had been left on it.
    ckBalanceteMensal->setChecked(false);
    // Brings the fields for the amount in words into line with ckExtenso, whose tick may have been
    // set without a click.
    LoadExtenso();
    if (!edCodTipoLancamento->IsBlank())
        edCodTipoLancamento->Validar();
    // Opens the account selection when the screen appears with a company already filled in, a case
    // in which the user has not gone through the field.
    if (!edCODEMP->IsBlank())
        spSelecaoContas->setEnabled(true);
    CaptionsInteiros();
}

void TfrRelBalancete::FormClose() { TfrRelatorio_Contas_Zorvanta::FormClose(); }

void TfrRelBalancete::FormDestroy()
{
    // The base finishes its own teardown before the owner is enabled again.
    TfrRelatorio_Contas_Zorvanta::FormDestroy();
    if (auto *dono = qobject_cast<QWidget *>(FDono.data());
        dono && dono->objectName() == QLatin1String("frConsultaInconformidadesAuditorContabil"))
        dono->setEnabled(true);
}

// --- option rules -----------------------------------------------------------------------------------------------

void TfrRelBalancete::ckFilialClick() { segue(ckCNPJFil, marcado(ckFilial)); }

// Returns true when the option has to be refused: the box is ticked and the preparation it needs
// is not available on this connection. It then also shows the warning, so the caller only has to
// undo the tick. With the box unticked the connection is not consulted.
bool TfrRelBalancete::RecusaContasReferenciais()
{
    if (!marcado(ckContasReferenciais) || preparacaoReferencialDisponivel(ConexaoDoDono(this)))
        return false;
    DlgWarOk(TBalanceteMontagem::mensagemContasReferenciais());
    return true;
}

// ckSomaForResumo depends on the formulas as well as on the summary, so it is decided again here
// after ckSomarFormulas.
void TfrRelBalancete::ckFormulasClick()
{
    segue(ckSomarFormulas, marcado(ckFormulas));
    pControlaSomaForResumo();
}

void TfrRelBalancete::ckResumoClick() { pControlaSomaForResumo(); }

void TfrRelBalancete::pControlaSomaForResumo()
{
    // The decision comes from TBalanceteMontagem, given both ticks. It must be asked again
    // whenever either of them changes, also when code and not the user cleared ckResumo.
    segue(ckSomaForResumo, TBalanceteMontagem::pControlaSomaForResumo(marcado(ckResumo), marcado(ckFormulas)));
}

void TfrRelBalancete::ckIgnoraZeramentoClick() { spSelecionaZeramento->setEnabled(marcado(ckIgnoraZeramento)); }

void TfrRelBalancete::ckControlaCtaObrigClick()
{
    // segue may clear ckSomenteContasObrigatorias silently, so its handler is called next.
    // Example: with both ticked, unticking ckControlaCtaObrig clears the second, and the handler
    // then sees somente = false and may open the summary and the cost centres again.
    segue(ckSomenteContasObrigatorias, marcado(ckControlaCtaObrig));
    ckSomenteContasObrigatoriasClick();
}

void TfrRelBalancete::ckSomenteContasObrigatoriasClick()
{
    // Printing only mandatory accounts excludes the summary and the detail by cost centre. Both
    // boxes are cleared and locked while it is ticked; when it ends they are enabled again if
    // their other conditions hold, but the lost ticks do not return.
    const bool somente = marcado(ckSomenteContasObrigatorias);
    segue(ckResumo, !somente && GetTipoPlanoSecundario() != 1);
    // Four conditions must hold together: no restriction to mandatory accounts, a company with
    // cost centres, no detail by cost centre and development, and no economic group. Other methods
    // open the same box, so a new condition has to be considered there too.
    segue(ckCC, !somente && ckCCPossivel() && !marcado(ckDetalharCCEmpreend) && getCodGrupoEconomico() == 0);
    // If ckCC was cleared just now, its options have to close as well. If it is still ticked, they
    // are already right and keep the user's choices.
    if (!marcado(ckCC))
        ckCCClick();
    // Comes last because it reads ckResumo, which may have been cleared above.
    pControlaSomaForResumo();
}

// ckTodasContas and ckCtaSemSaldo exclude each other: ticking one clears and disables the other,
// and unticking it enables the other again without a tick. The opposite direction is in
// ckCtaSemSaldoClick.
void TfrRelBalancete::ckTodasContasClick() { segue(ckCtaSemSaldo, !marcado(ckTodasContas)); }

bool TfrRelBalancete::EmpresaRestritaContas()
{
    // Reads the company field at each call, so the answer follows a change of company without any
    // stored state.
    return TZORV_CONTAS_EMPRESAMGR::UsadoPorEmpresa(this, edCODEMP->ValorInteger());
}

// Besides the mutual exclusion, ckTodasContas stays closed for a company with its own restriction
// of accounts, even when ckCtaSemSaldo is unticked.
void TfrRelBalancete::ckCtaSemSaldoClick() { segue(ckTodasContas, !marcado(ckCtaSemSaldo) && !EmpresaRestritaContas()); }

void TfrRelBalancete::ckDetalharParticipanteClick()
{
    // The two grouping boxes are settled before ckDataUltLancamento is decided, because that line
    // reads them. When the detail ends, both are cleared and the date of the last entry becomes
    // available again.
    const bool on = marcado(ckDetalharParticipante);
    segue(ckAgruparPorCNPJ, on);
    segue(ckCPFCNPJParticipante, on);
    segue(ckAgruparPorCPF, on);
    ckDataUltLancamento->setEnabled(!marcado(ckAgruparPorCNPJ) && !marcado(ckAgruparPorCPF));
    SelectContas->SetControles();
}

void TfrRelBalancete::ckAgruparPorCNPJClick()
{
    // The date of the last entry does not go together with grouped participants, so its tick is
    // dropped first and the box then locked. It opens only when neither grouping is ticked: with
    // both on, unticking the CNPJ one leaves it locked because of the CPF one.
    if (marcado(ckAgruparPorCNPJ))
        ckDataUltLancamento->setChecked(false);
    ckDataUltLancamento->setEnabled(!marcado(ckAgruparPorCNPJ) && !marcado(ckAgruparPorCPF));
}

void TfrRelBalancete::ckAgruparPorCPFClick()
{
    // Mirrors ckAgruparPorCNPJClick; both test the two boxes, so the order in which the user
    // unticks them does not matter.
    if (marcado(ckAgruparPorCPF))
        ckDataUltLancamento->setChecked(false);
    ckDataUltLancamento->setEnabled(!marcado(ckAgruparPorCNPJ) && !marcado(ckAgruparPorCPF));
}

void TfrRelBalancete::ckCCClick()
{
    // Brings all cost-centre options into line with ckCC. It reads only current states and can be
    // repeated, so other methods call it after changing ckCC by code.
    const bool cc = marcado(ckCC);
    segue(ckLancamentoSemCC, cc);
    segue(ckConsolidaConformeFiltro, cc);
    // ckConsolidaConformeFiltro may have been cleared by the line above without a click, so its
    // own dependent is updated explicitly.
    ckConsolidaConformeFiltroClick();
    // Only the access changes; the chosen layout keeps its position while disabled. For that
    // reason the rules below test ckCC together with the position.
    rgModeloCC->setEnabled(cc);
    RegrasCentroCusto();
}

void TfrRelBalancete::rgModeloCCClick() { RegrasCentroCusto(); }

void TfrRelBalancete::RegrasCentroCusto()
{
    // These three depend both on ckCC and on the layout chosen in rgModeloCC, so they run after a
    // change of either one.
    pControlaPularPaginaCC();
    pControlaImprimirNiveisCC();
    pControlaImpContaCC();
}

void TfrRelBalancete::pControlaPularPaginaCC()
{
    // A page break per cost centre needs the layout in which the cost centre comes first, position
    // 0.
    segue(ckPularPaginaCC, marcado(ckCC) && rgModeloCC->ItemIndex() == 0);
}

void TfrRelBalancete::pControlaImprimirNiveisCC()
{
    const int modelo = rgModeloCC->ItemIndex();
    const bool cc = marcado(ckCC);
    // Totals by level are offered for layouts 0 and 2; in layout 1 the account comes first, so the
    // box is cleared and closed. The call that follows closes the level list with it.
    segue(ckTotalizaCC, cc && (modelo == 0 || modelo == 2));
    ckTotalizaCCClick();
    // segue does not fit here because the tick has one condition more than the access. With ckCC
    // ticked, layout 0 and spConfigPadraoRel unchecked, the box ends enabled but unticked.
    ckImprimirNiveisCC->setEnabled(cc && modelo == 0);
    if (!(cc && modelo == 0 && spConfigPadraoRel->isChecked()))
        ckImprimirNiveisCC->setChecked(false);
}

void TfrRelBalancete::pControlaImpContaCC() { rgImpContaCC->setEnabled(marcado(ckCC) && rgModeloCC->ItemIndex() == 0); }

// The list is only locked and keeps its chosen level for the next time the box is ticked.
void TfrRelBalancete::ckTotalizaCCClick() { cbNivelTotalizacaoCC->setEnabled(marcado(ckTotalizaCC)); }

void TfrRelBalancete::ckConsolidaConformeFiltroClick() { segue(ckLancCCSemFiltro, marcado(ckConsolidaConformeFiltro)); }

void TfrRelBalancete::ckDetalharCCEmpreendClick()
{
    // The two kinds of cost-centre detail exclude each other. Ticking this one clears and locks
    // ckCC, and ckCCClick then closes its options; unticking it opens ckCC again, but the user has
    // to tick it anew.
    if (marcado(ckCC))
        ckCC->setChecked(!marcado(ckDetalharCCEmpreend));
    if (marcado(ckDetalharCCEmpreend))
        ckCC->setChecked(false);
    ckCC->setEnabled(!marcado(ckDetalharCCEmpreend));
    ckCCClick();
}

void TfrRelBalancete::ckDetalharEmpreendimentoClick() { HabilitarCamposEmpreeUnidImob(true); }

void TfrRelBalancete::edEmpreendimentoChange() { HabilitarCamposEmpreeUnidImob(false); }

void TfrRelBalancete::ckDetalharUnidadeImobiliariaClick()
{
    // The owner can be shown only when units are detailed and the company is a developer;
    // otherwise the tick goes too.
    segue(ckMostrarPropUnidade, edCODEMP->GetIncorporadoras() && marcado(ckDetalharUnidadeImobiliaria));
    HabilitarCamposEmpreeUnidImob(true);
}

void TfrRelBalancete::HabilitarCamposEmpreeUnidImob(bool prLimparEmpreend)
{
    // The group updates its own fields first, since Detalha() is read right after to decide on
    // ckDetalharCCEmpreend. When no detail by development or unit is left, that box also loses its
    // tick.
    FGrupoEmpreendimentos.Habilitar(prLimparEmpreend);
    ckDetalharCCEmpreend->setEnabled(ckCCPossivel() && FGrupoEmpreendimentos.Detalha());
    if (!FGrupoEmpreendimentos.Detalha())
        ckDetalharCCEmpreend->setChecked(false);
}

void TfrRelBalancete::ckExtensoClick() { LoadExtenso(); }

void TfrRelBalancete::LoadExtenso()
{
    // Unticked, the code and its description are emptied as well as locked, so no old choice stays
    // behind. Ticked with no code, the field falls back to 1; a code already present is kept, so
    // running this again in FormShow does not overwrite it.
    const bool on = marcado(ckExtenso);
    edExtenso->setEnabled(on);
    spExtenso->setEnabled(on);
    pnExtenso->setEnabled(on);
    if (!on) {
        edExtenso->SetCodigo(QString());
        pnExtenso->clear();
        return;
    }
    if (edExtenso->ValorInteger() == 0)
        edExtenso->SetValorInteger(1);
    // Validates only when the search is available, because the code may have been set here and not
    // typed by the user.
    if (edExtenso->Disponivel())
        edExtenso->Validar();
}

// --- referential accounts and secondary charts ----------------------------------------------------------------------

QList<QObject *> TfrRelBalancete::ControlesReferenciais() const
{
    // The order of this list is part of the contract: ckContasReferenciaisClick stores the enabled
    // flags by position and gives them back by the same position. ckConsolidada and
    // ckMostraContaComp are kept out because they are ticked and not cleared, and they are stored
    // after the list.
    return {ckFilial, ckTodasContas, ckTotBaixo, ckFormulas, ckSomarFormulas, ckIgnoraSalAnt, ckControlaCtaObrig,
            ckSomenteContasObrigatorias, ckDetalharParticipante, ckAgruparPorCNPJ, ckAgruparPorCPF,
            ckDetalharEmpreendimento, ckDetalharUnidadeImobiliaria, ckMostrarPropUnidade, ckDetalharCCEmpreend,
            imInfoCCEmpreend, ckResumo, ckSomaForResumo, ckBalanceteMensal, ckCC, spTrocaMoeda, spTrocaIdioma,
            spCC, spSelecaoContas, spGE};
}

QList<QObject *> TfrRelBalancete::ControlesPlanoSecundario() const
{
    // ckConsolidada must stay last: OnClickPlanoSecundario ticks the last entry and clears all the
    // others. Of the 15 entries, that is index 14.
    return {ckFormulas, ckSomarFormulas, ckControlaCtaObrig, ckSomenteContasObrigatorias, ckDetalharParticipante,
            ckAgruparPorCNPJ, ckAgruparPorCPF, ckContasReferenciais, ckDetalharEmpreendimento,
            ckDetalharUnidadeImobiliaria, ckMostrarPropUnidade, ckDetalharCCEmpreend, ckSomaForResumo,
            spSelecaoContas, ckConsolidada};
}

void TfrRelBalancete::desabilitaLimpa(QObject *o, bool marcar)
{
    // Entries that are not widgets are skipped, so the lists may hold any QObject.
    auto *w = qobject_cast<QWidget *>(o);
    if (!w)
        return;
    // marcar matters only for check boxes; a tool button gets its neutral state from its menu
    // below.
    if (auto *c = qobject_cast<QCheckBox *>(w))
        c->setChecked(marcar);
    w->setEnabled(false);
    // Triggering the first menu entry returns the button to its neutral choice; for spGE that is
    // "Nenhum", which LoadGrupoEconomicoPopupMenu adds first. An empty menu is left alone.
    if (auto *b = qobject_cast<QToolButton *>(w); b && b->menu() && !b->menu()->actions().isEmpty())
        b->menu()->actions().first()->trigger();
}

void TfrRelBalancete::ckContasReferenciaisClick()
{
    // Refusal comes before any flag is stored, so the screen stays as it was. Removing the tick
    // does not emit clicked and therefore does not enter this handler again.
    if (RecusaContasReferenciais()) {
        ckContasReferenciais->setChecked(false);
        return;
    }
    const QList<QObject *> lista = ControlesReferenciais();
    auto habilitado = [](QObject *o) {
        auto *w = qobject_cast<QWidget *>(o);
        return w && w->isEnabled();
    };
    if (marcado(ckContasReferenciais)) {
        FContasReferenciaisEnabled.clear();
        // All flags are read in a pass of their own before anything is locked, because locking one
        // control can change another, for example through a menu action. Reading and locking in
        // one loop would store states that are already altered.
        for (QObject *o : lista)
            FContasReferenciaisEnabled << habilitado(o);
        for (QObject *o : lista)
            desabilitaLimpa(o, false);
        // ckCC was cleared by code in the loop above, so its options have to be closed by hand.
        ckCCClick();
        // All levels are ticked and the list is locked, so no level filter chosen before remains
        // in force without the user being able to change it.
        for (int i = 0; i < clNivelConta->count(); ++i)
            clNivelConta->item(i)->setCheckState(Qt::Checked);
        clNivelConta->setEnabled(false);
        lbNiveis->setEnabled(false);
        cbNegritarNivel->setEnabled(false);
        cbNegritarNivel->setCurrentIndex(-1);
        // ckTodasContas has just been cleared by code. If it had been holding ckCtaSemSaldo
        // disabled, that box would otherwise stay locked for no reason.
        ckCtaSemSaldo->setEnabled(true);
        // These two flags go after those of the list: with 25 controls, they take positions 25 and
        // 26. They are read before the two boxes are ticked and locked.
        FContasReferenciaisEnabled << ckConsolidada->isEnabled() << ckMostraContaComp->isEnabled();
        desabilitaLimpa(ckConsolidada, true);
        desabilitaLimpa(ckMostraContaComp, true);
        return;
    }
    // Restores only a complete set of flags, the list plus the two extra ones. With nothing stored
    // there is no earlier state to go back to.
    if (FContasReferenciaisEnabled.size() != lista.size() + 2)
        return;
    // Only the access is given back. Ticks cleared when the option was switched on stay cleared,
    // and the bold level stays without a choice.
    for (int i = 0; i < lista.size(); ++i)
        if (auto *w = qobject_cast<QWidget *>(lista[i]))
            w->setEnabled(FContasReferenciaisEnabled[i]);
    ckCtaSemSaldo->setEnabled(true);
    ckConsolidada->setEnabled(FContasReferenciaisEnabled[lista.size()]);
    ckMostraContaComp->setEnabled(FContasReferenciaisEnabled[lista.size() + 1]);
    cbNegritarNivel->setEnabled(true);
    clNivelConta->setEnabled(true);
    lbNiveis->setEnabled(true);
    FContasReferenciaisEnabled.clear();
}

void TfrRelBalancete::OnClickPlanoSecundario(QObject *sender)
{
    // The base handles the menu choice first; the chart code and type are read after it.
    TfrRelatorio_Contas_Zorvanta::OnClickPlanoSecundario(sender);
    const QList<QObject *> lista = ControlesPlanoSecundario();
    // The flags of an earlier secondary chart are given back before the new choice is applied.
    // Going straight from one secondary chart to another would otherwise store a screen that is
    // already locked, and returning to the main chart would leave it locked.
    if (!FPlanoSecundarioEnabled.isEmpty()) {
        for (int i = 0; i < lista.size() && i < FPlanoSecundarioEnabled.size(); ++i)
            if (auto *w = qobject_cast<QWidget *>(lista[i]))
                w->setEnabled(FPlanoSecundarioEnabled[i]);
        // ckTodasContas is not in the list but depends on ckCtaSemSaldo and on the company, so it
        // is worked out again.
        ckCtaSemSaldoClick();
        FPlanoSecundarioEnabled.clear();
    }
    // Taken before the types change, to be compared at the end of the method.
    const TTipoCodigo antes = edCODCTAINI->TipoCodigo();
    // The reference callback serves only secondary charts; it is removed first and set again below
    // when one is chosen.
    edCODCTAINI->SetOnGetReferencia({});
    edCODCTAFIN->SetOnGetReferencia({});
    // Whether the summary is allowed depends on the type of secondary chart, so these rules run
    // again. They run before the flags are stored, so that the stored state is the one that obeys
    // them.
    ckSomenteContasObrigatoriasClick();
    if (getCodigoPlanoSecundario() == 0) {
        edCODCTAINI->SetTypeCodeZorvantA(tcContasPlanoContas);
        edCODCTAFIN->SetTypeCodeZorvantA(tcContasPlanoContas);
    } else {
        auto ref = [this](TEdit_Codigo_Search_QZM &) { return OnReferenciaPlanoSecundario(); };
        edCODCTAINI->SetTypeCodeZorvantA(tcContasPlanoSecundario);
        edCODCTAFIN->SetTypeCodeZorvantA(tcContasPlanoSecundario);
        edCODCTAINI->SetOnGetReferencia(ref);
        edCODCTAFIN->SetOnGetReferencia(ref);
        // As with the referential accounts, all flags are stored before the first control is
        // locked.
        for (QObject *o : lista) {
            auto *w = qobject_cast<QWidget *>(o);
            FPlanoSecundarioEnabled << (w && w->isEnabled());
        }
        for (int i = 0; i < lista.size(); ++i)
            desabilitaLimpa(lista[i], i == lista.size() - 1);
    }
    // Account codes belong to one chart, so the range is emptied when the chart changes. The type
    // alone would not show a change between two secondary charts, as both use
    // tcContasPlanoSecundario; hence the second test.
    if (edCODCTAINI->TipoCodigo() != antes || getCodigoPlanoSecundario() != 0) {
        edCODCTAFIN->SetCodigo(QString());
        edCODCTAINI->SetCodigo(QString());
        // The exit handlers of the base run as if the user had left the emptied fields, so what
        // hangs on them is updated too. The qualified names call the base versions directly.
        TfrRelatorio_Contas_Zorvanta::edCODCTAFINExit();
        TfrRelatorio_Contas_Zorvanta::edCODCTAINIExit();
    }
}

// --- company, groups, levels ------------------------------------------------------------------------------------------

bool TfrRelBalancete::ckCCPossivel() const
{
    // m_possuiCC is the answer stored by the last company search, so calling this often costs no
    // new question to the cost-centre selector. Before the first search it relies on the initial
    // value of that field.
    return SelecionaCentroCustos && edCODEMP->ValorInteger() > 0 && m_possuiCC;
}

void TfrRelBalancete::edCODEMPEnter()
{
    TfrRelatorio_Contas_Zorvanta::edCODEMPEnter();
    if (!ckFilial->isEnabled())
        segue(ckCNPJFil, false);
}

void TfrRelBalancete::edCODEMPExit()
{
    TfrRelatorio_Contas_Zorvanta::edCODEMPExit();
    // Comes after the base has dealt with the company, so the account selection adapts to the
    // company now in the field.
    SelectContas->SetControles();
}

void TfrRelBalancete::edCODEMPAfterSearch(TEdit_Codigo_Search_QZM &sender, TDAOFactory *campos)
{
    // A null campos counts as no company, and the code 0 then closes the options that need one in
    // the steps below.
    const int empresa = campos ? int(campos->FN("BDCODEMP").AsInteger()) : 0;
    // Has to be set first, because ckCCPossivel, used by several steps below, reads it. With no
    // company the selector is not asked.
    m_possuiCC = empresa > 0 && SelecionaCentroCustos->getPossuiCC();
    // 1. Real-estate detail only for developers.
    const bool incorporadora = empresa > 0 && edCODEMP->GetIncorporadoras();
    ckDetalharEmpreendimento->setEnabled(incorporadora);
    ckDetalharUnidadeImobiliaria->setEnabled(incorporadora);
    // Besides being locked, the boxes lose their ticks, so a detail chosen for the previous
    // developer does not reach a company that has none.
    if (!incorporadora) {
        ckDetalharEmpreendimento->setChecked(false);
        ckDetalharUnidadeImobiliaria->setChecked(false);
        ckDetalharCCEmpreend->setChecked(false);
    }
    segue(ckMostrarPropUnidade, incorporadora && marcado(ckDetalharUnidadeImobiliaria));
    // Development and unit codes belong to the previous company, so both the multiple selection
    // and the code are emptied. A disabled field is not touched.
    if (edEmpreendimento->isEnabled()) {
        edEmpreendimento->LimparMultiSelecao();
        edEmpreendimento->SetCodigo(QString());
    }
    if (edUnidImobiliaria->isEnabled()) {
        edUnidImobiliaria->LimparMultiSelecao();
        edUnidImobiliaria->SetCodigo(QString());
    }
    // 2.
    HabilitarCamposEmpreeUnidImob(true);
    // 3. Economic groups (the base runs the menu again; the list goes either way).
    FListaDadosEmpresas.clear();
    // 4.
    ScreenUserConfig->SetNotSave(false);
    // 5. Consolidated accounts: a choice only where the chart has them.
    const int plano = empresa > 0 ? edCODEMP->GetCodigoPlanoContas() : 0;
    // Without a company the chart code passed here is 0.
    const bool consolidadas = TContasPlanosMGR::getPossuiContasConsolidadas(this, plano);
    if (consolidadas) {
        ckConsolidada->setEnabled(true);
    } else {
        // When the chart has no consolidated accounts the box is shown ticked and locked; a chart
        // that has them leaves the tick as the user set it.
        ckConsolidada->setChecked(true);
        ckConsolidada->setEnabled(false);
    }
    // 6.
    ckTodasContas->setEnabled(!EmpresaRestritaContas());
    // 7. Levels, secondary charts, branches, cost centres, groups.
    TfrRelatorio_Contas_Zorvanta::edCODEMPAfterSearch(sender, campos);
    // 8.
    const bool detalhe = marcado(ckDetalharEmpreendimento) || marcado(ckDetalharUnidadeImobiliaria);
    // Worked out again after the base, whose own treatment of the company has just run and may
    // have changed the boxes this depends on.
    segue(ckDetalharCCEmpreend, incorporadora && ckCCPossivel() && detalhe);
    // While this detail stays ticked, the cost-centre layout is put back to its first position and
    // ckCC is cleared and locked, the same exclusion that ckDetalharCCEmpreendClick applies to a
    // click.
    if (marcado(ckDetalharCCEmpreend)) {
        rgImpContaCC->SetItemIndex(2);
        rgModeloCC->SetItemIndex(0);
        segue(ckCC, false);
    }
    // 9.
    if (!ckTodasContas->isEnabled())
        ckTodasContas->setChecked(false);
    if (!ckFilial->isEnabled())
        segue(ckCNPJFil, false);
    // Runs last because ckCC may have been changed by code in any step above, and its options must
    // follow the final state.
    ckCCClick();
}

void TfrRelBalancete::edDATINIEnter()
{
    // Validates the account range again when the user enters the start date. Empty fields, whose
    // value is 0, are skipped.
    for (TEdit_Codigo_Search_ZorvantA *e : {edCODCTAINI, edCODCTAFIN})
        if (e->ValorInteger() > 0)
            e->Validar();
}

void TfrRelBalancete::LoadGrupoEconomicoPopupMenu()
{
    // Clearing the menu also removes its old actions, and the group is then replaced at once,
    // because getCodGrupoEconomico reads the checked action through agGE. On the first run agGE
    // may be null, which delete accepts.
    pmGE->clear();
    delete agGE;
    agGE = new QActionGroup(pmGE);
    agGE->setObjectName(QStringLiteral("agGE"));
    FCodGrpEco = 0;
    FListaEmp.clear();
    FListaDadosEmpresas.clear();
    const int empresa = edCODEMP->ValorInteger();
    const auto grupos = empresa > 0 ? TZORV_BASE_TGRPECOMGR::GruposDaEmpresa(ConexaoDoDono(this), empresa)
                                    : std::vector<TGrupoEconomico>{};
    // With no groups the menu stays empty and the button disabled; FCodGrpEco has already been set
    // to 0 above, so no group remains chosen.
    spGE->setEnabled(!grupos.empty());
    if (grupos.empty())
        return;
    auto adiciona = [this](const QString &nome, const QString &caption, int codigo, bool marcar) {
        QAction *a = pmGE->addAction(caption);
        a->setObjectName(nome);
        a->setData(codigo);   // the code travels with the item, never parsed from its name
        a->setCheckable(true);
        a->setChecked(marcar);
        agGE->addAction(a);
        connect(a, &QAction::triggered, this, [this, a] { OnClickPopupMenu(a); });
    };
    // "Nenhum" must be the first entry, because desabilitaLimpa triggers the first action to undo
    // a choice. It starts checked, so a new company begins without a group.
    adiciona(QStringLiteral("mi_NenhumGE"), QStringLiteral("Nenhum"), 0, true);
    for (const TGrupoEconomico &g : grupos)
        adiciona(QStringLiteral("mi_%1").arg(g.codigo), g.descricao, g.codigo, false);
    // Checking an action by code does not emit triggered, so the rules for "no group" are applied
    // by this direct call. The handler reads the checked action and not the sender, so null is
    // enough.
    OnClickPopupMenu(nullptr);
}

int TfrRelBalancete::getCodGrupoEconomico() const
{
    // Returns 0 without a menu, without a checked entry and for "mi_NenhumGE", recognised by
    // NENHUM in its upper-case name. An entry named mi_12 carries 12 in its data, and that is what
    // comes back.
    QAction *a = agGE ? agGE->checkedAction() : nullptr;
    if (!a || a->objectName().toUpper().contains(QLatin1String("NENHUM")))
        return 0;
    return a->data().toInt();
}

void TfrRelBalancete::OnClickPopupMenu(QObject *sender)
{
    Q_UNUSED(sender);
    // The company list belongs to the group chosen before, so it is dropped at every choice;
    // spGEClick loads it again when needed.
    FListaDadosEmpresas.clear();
    FCodGrpEco = getCodGrupoEconomico();
    FListaEmp.clear();
    // A group adds several companies together, so details by branch and by cost centre are cleared
    // and locked. Without a group they open again, each under its own condition.
    if (FCodGrpEco > 0) {
        segue(ckFilial, false);
        segue(ckCC, false);
        segue(ckLancamentoSemCC, false);
        segue(ckCNPJFil, false);
        rgModeloCC->setEnabled(false);
    } else {
        // Detail by branch is offered only when the company has more than one branch.
        const bool filiais = edCODEMP->ValorInteger() > 0 && SelecionaFiliais->getFiliais()->Count() > 1;
        segue(ckFilial, filiais);
        segue(ckCC, ckCCPossivel() && !marcado(ckDetalharCCEmpreend));
        segue(ckLancamentoSemCC, ckCCPossivel() && marcado(ckCC));
        rgModeloCC->setEnabled(ckCCPossivel() && marcado(ckCC));
    }
    // ckCC may have been cleared above without a click, so the totals and printed levels that
    // depend on it are adjusted here.
    pControlaImprimirNiveisCC();
}

void TfrRelBalancete::spGEClick()
{
    const int grupo = getCodGrupoEconomico();
    if (grupo <= 0)
        return;
    // Loads the companies only when the list is empty. After an OK it holds what Escolhidas
    // returned, and the next opening for the same group starts from that.
    if (FListaDadosEmpresas.empty())
        FListaDadosEmpresas = TZORV_BASE_TGRPECOMGR::GetListaEmpresa(ConexaoDoDono(this), edCODEMP->GetCodigoPlanoContas(), grupo);
    auto *lista = new TfrListaSelecaoPadrao(this, QStringLiteral("Lista de Empresas"), FListaDadosEmpresas);
    lista->setAttribute(Qt::WA_DeleteOnClose);
    // The list deletes itself on closing and may outlive this form, so the callback holds a
    // guarded pointer that becomes null if the form goes first.
    QPointer<TfrRelBalancete> self(this);
    lista->Executa([self, grupo](TfrLista_Selecao_Padrao_QZM &l) {
        // A group changed while the list was open leaves its companies alone.
        if (self && l.ModalResult() == mrOk && self->getCodGrupoEconomico() == grupo)
            self->FListaDadosEmpresas = static_cast<TfrListaSelecaoPadrao &>(l).Escolhidas();
    });
}

void TfrRelBalancete::getNiveisContas()
{
    TfrRelatorio_Contas_Zorvanta::getNiveisContas();
    // Without a company the chart code passed on is 0.
    const int plano = edCODEMP->ValorInteger() > 0 ? edCODEMP->GetCodigoPlanoCentroCustos() : 0;
    const QList<int> niveis = niveisCentroCustos(ConexaoDoDono(this), plano);
    // Rebuilds the list only when the number of levels differs, so the user's level survives
    // repeated calls: going from 3 levels to 3 keeps the choice, from 3 to 5 starts again at the
    // first.
    if (cbNivelTotalizacaoCC->count() != niveis.size()) {
        cbNivelTotalizacaoCC->clear();
        for (int n : niveis)
            cbNivelTotalizacaoCC->addItem(QStringLiteral("Nível %1").arg(n));
        if (!niveis.isEmpty())
            cbNivelTotalizacaoCC->setCurrentIndex(0);
    }
}

// --- year-end closings ------------------------------------------------------------------------------------------------

void TfrRelBalancete::AtualizaDadosZeramento()
{
    // Copies the current filter to the holder. The position in rgContabilizacao counts from 0 and
    // the holder is given it plus 1, so the first option goes as 1.
    FDadosZeramentos->alterarDados(getCodigoEmpresas(), edDatIni->GetData(), edDatFin->GetData(),
                                   rgContabilizacao->ItemIndex() + 1, marcado(ckIgnoraZeramento));
}

void TfrRelBalancete::spSelecionaZeramentoClick()
{
    // The holder must carry the current companies and period before the screen opens, because that
    // screen lists the closings from it. It is passed by reference, so the ticks made there arrive
    // in FDadosZeramentos directly.
    AtualizaDadosZeramento();
    TListaObj params;
    params.AddRef(FDadosZeramentos);
    TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrConsultaSelecaoEncExercicio"), this, params);
}

// --- registration -----------------------------------------------------------------------------------------------------

void uRelBalancete_Initialization() { RegisterClass<TfrRelBalancete>(QStringLiteral("TfrRelBalancete")); }

// The name must match the one given at registration, since it is the key under which the class was
// stored.
void uRelBalancete_Finalization() { UnRegisterClass(QStringLiteral("TfrRelBalancete")); }

} // namespace zorv
