/*
 * Collects the filters of an account ledger and passes its own controls, as an ordered list, to
 * the form class that shows the result. Two paths fill the same controls: the user, led through
 * the fields by enter and exit handlers that supply blank limits and switch dependent options, or
 * an opener, whose values SetListaObj copies in before it starts the run through spOKClick. The
 * company has to be settled first, because the chart of accounts, the cost centres and the
 * real-estate options are taken from it. InicioProcesso completes the ranges and builds FListaObj;
 * FimProcesso hands that list over and does nothing when it is empty. Reconciliation boxes, print
 * order and sign style are loaded in FormCreate and saved in FormClose.
 */
#include "ledger/uRazaoVideo.h"

#include "ledger/ControlesRelatorioContas.h"
#include "ledger/RazaoDados.h"
#include "ledger/RazaoVideoDados.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/db/TSQLMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/Caixas.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/OpcoesRelatorioContas.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TPackages_Padrao_QZM.h"
#include "platform/ui/TScreenUserConfig.h"
#include "platform/ui/TSelecionaCentroCustos_QZM.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"
#include "platform/ui/TSelectContas.h"
#include "platform/ui/Toolbar.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv {

namespace {

// Used to register and unregister the class and also handed to TScreenUserConfig as the name for
// the saved settings, so changing the text touches both uses.
constexpr const char *kClasseRazaoVideo = "TfrRazaoVideo";
// The viewer is reached through this text alone, with no header of its own included here, so a
// mismatch with its registered name shows up when a run ends and not at compile time.
constexpr const char *kClasseConsultaRazaoVideo = "TfrConsultaRazaoVideo";

// Enables a box and unticks it when it ends disabled.
void habilitaOuDesmarca(QAbstractButton *c, bool on)
{
    c->setEnabled(on);
    // Enabling leaves the tick as it was. Unticking emits toggled when the box was ticked, so the
    // rules cascade: clearing ckDetalharUnidadeImobiliaria here also runs its handler, which
    // disables and clears ckMostrarPropUnidade.
    if (!on)
        c->setChecked(false);
}

// The class name of an object without its namespace, in upper case: the
// openers are told apart by their own class, not by what they derive from.
QString nomeClasseDono(const QObject *dono)
{
    if (!dono)
        return QString();
    // The name comes from the meta-object, so zorv::TfrLancamento becomes TFRLANCAMENTO. An opener
    // class without Q_OBJECT would report the name of its nearest base that has it, and would not
    // be recognised.
    const QString nome = QString::fromLatin1(dono->metaObject()->className());
    return nome.section(QStringLiteral("::"), -1).toUpper();
}

QToolButton *botaoBuscaVideo(QWidget *parent, const QString &name)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(parent->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    b->setToolTip(QStringLiteral("Consultar (F3)"));
    // Without focus of its own the button can be clicked while the cursor stays in the edit, so a
    // click on it does not set off the edit's exit handler.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(true);
    return b;
}

// Sets a code and looks it up at once. Callers read Encontrado, Campo or the company's flags
// straight afterwards, so a bare SetCodigo is enough only for clearing a field.
void pesquisaCodigo(TEdit_Codigo_Search_QZM *ed, const QString &codigo)
{
    ed->SetCodigo(codigo);
    ed->Validar();
}

// A code edit with its caption, search button and name panel on a row.
struct LinhaCodigoVideo {
    QLabel *rotulo;
    TEdit_Codigo_Search_ZorvantA *edit;
    QToolButton *botao;
    QLabel *painel;
};

// Builds one row and derives the four object names from the suffix: CODCTAINI gives lbCODCTAINI,
// edCODCTAINI, spCODCTAINI and pnCODCTAINI. The struct only carries the pointers back to the
// caller; the widgets are created as children of pai.
LinhaCodigoVideo linhaCodigoVideo(QWidget *pai, QGridLayout *grade, int linha, const QString &sufixo, const QString &rotulo,
                        TTipoCodigo tipo, int digitos)
{
    LinhaCodigoVideo l;
    l.rotulo = new QLabel(rotulo, pai);
    l.rotulo->setObjectName(QStringLiteral("lb") + sufixo);
    l.edit = editCodigo(pai, ("ed" + sufixo.toLatin1()).constData(), tipo, digitos);
    l.rotulo->setBuddy(l.edit);
    l.botao = botaoBuscaVideo(pai, QStringLiteral("sp") + sufixo);
    l.edit->SetBotaoSearch(l.botao);
    l.painel = painel(pai, ("pn" + sufixo.toLatin1()).constData());
    l.edit->SetPainelDescricao(l.painel);
    grade->addWidget(l.rotulo, linha, 0);
    grade->addWidget(l.edit, linha, 1);
    grade->addWidget(l.botao, linha, 2);
    grade->addWidget(l.painel, linha, 3);
    return l;
}

} // namespace

TfrRazaoVideo::TfrRazaoVideo(QWidget *parent) : TfrProcesso_Empresa_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frRazaoVideo"));
    setWindowTitle(QStringLiteral("Razão em vídeo"));
    resize(760, 640);
    edCODEMP->SetDigitos(9);

    // The layout has to exist before the montaPainel calls, since each one fetches it from
    // pnCadastro_Padrao to add itself. montaBotoes needs the edits and ckDetalharParticipante,
    // which it ties to the selectors, and ligaEventos needs every control. With the events
    // connected last, default values set while building run none of the handlers.
    auto *layout = new QVBoxLayout(pnCadastro_Padrao);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(8);
    montaPainelDatas();
    montaPainelContas();
    montaPainelTipoLancamento();
    montaPainelOpcoes();
    montaPainelApresentacao();
    layout->addStretch(1);
    montaBotoes();
    ligaEventos();

    // The company stands at both ends, which closes the tab order into a ring. rgSinaisExit
    // depends on this: tabbing forwards out of rgSinais lands on edCODEMP, and that starts the
    // run.
    QWidget *ordem[] = {edCODEMP,    edDATINI,    edDATFIN,  rgContabilizacao, edCODCTAINI, edCODCTAFIN,
                        edPartIni,   edPartFin,   edCodTipoLancamento, ckDetalharParticipante, ckAgruparPorCNPJ,
                        ckAgruparPorCPF, ckDCDoisLancamentos, ckCC, ckLancamentoSemCC, ckDetalharEmpreendimento,
                        ckDetalharUnidadeImobiliaria, ckMostrarPropUnidade, ckConciliados, ckNaoConciliados,
                        ckPendentes, rgOrdemImpressa, rgSinais, edCODEMP};
    for (std::size_t i = 0; i + 1 < std::size(ordem); ++i)
        QWidget::setTabOrder(ordem[i], ordem[i + 1]);
}

TfrRazaoVideo::~TfrRazaoVideo() = default;

// " Datas " beside " Contabilização ".
void TfrRazaoVideo::montaPainelDatas()
{
    auto *linha = new QHBoxLayout;
    gbDatas = new QGroupBox(QStringLiteral(" Datas "), pnCadastro_Padrao);
    gbDatas->setObjectName(QStringLiteral("gbDatas"));
    auto *datas = new QHBoxLayout(gbDatas);
    const QDate hoje = TEdit_Date_Padrao_QZM::Hoje();
    const QDate inicio(hoje.year(), hoje.month(), 1);
    lbDATINI = new QLabel(QStringLiteral("Data inicial:"), gbDatas);
    lbDATINI->setObjectName(QStringLiteral("lbDATINI"));
    edDATINI = new TEdit_Date_Padrao_QZM(tdData, gbDatas);
    edDATINI->setObjectName(QStringLiteral("edDATINI"));
    edDATINI->SetData(inicio);
    edDATINI->setFixedWidth(90);
    lbDATINI->setBuddy(edDATINI);
    lbDATFIN = new QLabel(QStringLiteral("Data final:"), gbDatas);
    lbDATFIN->setObjectName(QStringLiteral("lbDATFIN"));
    edDATFIN = new TEdit_Date_Padrao_QZM(tdData, gbDatas);
    edDATFIN->setObjectName(QStringLiteral("edDATFIN"));
    // One month on and one day back gives the last day of the current month whatever its length:
    // from 1 February of a leap year it goes to 1 March and back to 29 February.
    edDATFIN->SetData(inicio.addMonths(1).addDays(-1));
    edDATFIN->setFixedWidth(90);
    lbDATFIN->setBuddy(edDATFIN);
    datas->addWidget(lbDATINI);
    datas->addWidget(edDATINI);
    datas->addSpacing(12);
    datas->addWidget(lbDATFIN);
    datas->addWidget(edDATFIN);
    datas->addStretch(1);

    rgContabilizacao = new TRadioGroup_Padrao_QZM(QStringLiteral(" Contabilização "),
                                                  {QStringLiteral("Fiscal"), QStringLiteral("Societária")},
                                                  pnCadastro_Padrao);
    rgContabilizacao->setObjectName(QStringLiteral("rgContabilizacao"));
    rgContabilizacao->SetColumns(2);
    rgContabilizacao->SetItemIndex(0);
    linha->addWidget(gbDatas, 1);
    linha->addWidget(rgContabilizacao);
    qobject_cast<QVBoxLayout *>(pnCadastro_Padrao->layout())->addLayout(linha);
}

// The account range and the participant range.
void TfrRazaoVideo::montaPainelContas()
{
    gbContas = new QGroupBox(QStringLiteral(" Contas / Participantes"), pnCadastro_Padrao);
    gbContas->setObjectName(QStringLiteral("gbContas"));
    auto *grade = new QGridLayout(gbContas);
    grade->setHorizontalSpacing(6);
    // The last four parameters are references to the member pointers, so one call both builds a
    // row and fills the matching lb, ed, sp and pn members.
    const auto poeLinha = [&](int linha, const QString &sufixo, const QString &rotulo, TTipoCodigo tipo, int digitos,
                              QLabel *&lb, TEdit_Codigo_Search_ZorvantA *&ed, QToolButton *&sp, QLabel *&pn) {
        const LinhaCodigoVideo l = linhaCodigoVideo(gbContas, grade, linha, sufixo, rotulo, tipo, digitos);
        lb = l.rotulo;
        ed = l.edit;
        sp = l.botao;
        pn = l.painel;
    };
    poeLinha(0, QStringLiteral("CODCTAINI"), QStringLiteral("Conta inicial:"), tcContasPlanoContas, 6, lbCODCTAINI,
             edCODCTAINI, spCODCTAINI, pnCODCTAINI);
    poeLinha(1, QStringLiteral("CODCTAFIN"), QStringLiteral("Conta final:"), tcContasPlanoContas, 6, lbCODCTAFIN,
             edCODCTAFIN, spCODCTAFIN, pnCODCTAFIN);
    // The account edits are tied to the company edit, which is why both openers look up the
    // company before any account.
    for (TEdit_Codigo_Search_ZorvantA *ed : {edCODCTAINI, edCODCTAFIN})
        ed->SetEditMaster(edCODEMP);

    poeLinha(2, QStringLiteral("PartIni"), QStringLiteral("Participante inicial:"), tcFornecedor, 9, lbPartIni, edPartIni,
             spPartIni, pnPartIni);
    poeLinha(3, QStringLiteral("PartFin"), QStringLiteral("Participante final:"), tcFornecedor, 9, lbPartFin, edPartFin,
             spPartFin, pnPartFin);
    for (TEdit_Codigo_Search_ZorvantA *ed : {edPartIni, edPartFin})
        ed->SetCampoRetorno(QStringLiteral("BDCODTER"));
    // Until one account that takes participants is chosen.
    for (QWidget *w : std::initializer_list<QWidget *>{lbPartIni, edPartIni, spPartIni, pnPartIni, lbPartFin,
                                                       edPartFin, spPartFin, pnPartFin})
        w->setEnabled(false);
    grade->setColumnStretch(3, 1);
    grade->setColumnMinimumWidth(0, 120);
    qobject_cast<QVBoxLayout *>(pnCadastro_Padrao->layout())->addWidget(gbContas);
}

// The entry types, chosen one by one with F11.
void TfrRazaoVideo::montaPainelTipoLancamento()
{
    gbTipoLancamento = new QGroupBox(QStringLiteral("Tipo de lançamento"), pnCadastro_Padrao);
    gbTipoLancamento->setObjectName(QStringLiteral("gbTipoLancamento"));
    auto *linha = new QHBoxLayout(gbTipoLancamento);
    const LinhaTipoLancamento tipo = linhaTipoLancamento(gbTipoLancamento, "pnCodTipoLancamento");
    lbCodTipoLancamento = tipo.rotulo;
    lbCodTipoLancamento->setObjectName(QStringLiteral("lbCodTipoLancamento"));
    edCodTipoLancamento = tipo.edit;
    pnCodTipoLancamento = tipo.painel;
    edCodTipoLancamento->setToolTip(QStringLiteral("|F11 - Selecionar, Ctrl + F11 - Tira seleção"));
    linha->addWidget(lbCodTipoLancamento);
    linha->addWidget(edCodTipoLancamento);
    linha->addWidget(pnCodTipoLancamento, 1);
    qobject_cast<QVBoxLayout *>(pnCadastro_Padrao->layout())->addWidget(gbTipoLancamento);

    // The groups of entry types the ledger totals as one line: kept, never shown.
    gbAgrupaTipoLancamento = new QGroupBox(QStringLiteral(" Agrupar lançamentos "), pnCadastro_Padrao);
    gbAgrupaTipoLancamento->setObjectName(QStringLiteral("gbAgrupaTipoLancamento"));
    auto *lga = new QVBoxLayout(gbAgrupaTipoLancamento);
    clAgrupaTipoLancamento = new QListWidget(gbAgrupaTipoLancamento);
    clAgrupaTipoLancamento->setObjectName(QStringLiteral("clAgrupaTipoLancamento"));
    lga->addWidget(clAgrupaTipoLancamento);
    gbAgrupaTipoLancamento->hide();
}

// The detail options in two columns.
void TfrRazaoVideo::montaPainelOpcoes()
{
    gbOpcoes = new QGroupBox(pnCadastro_Padrao);
    gbOpcoes->setObjectName(QStringLiteral("gbOpcoes"));
    auto *grade = new QGridLayout(gbOpcoes);
    int n = 0;
    auto caixa = [&](QCheckBox *&c, const char *nome, const QString &caption) {
        c = novaCaixa(gbOpcoes, nome, caption);
        // Fills column by column, five boxes to a column: n = 4 goes to row 4 of column 0, and n =
        // 5, ckLancamentoSemCC, to row 0 of column 1. The order of the calls below is therefore
        // the order on screen.
        grade->addWidget(c, n % 5, n / 5);
        ++n;
    };
    caixa(ckDetalharParticipante, "ckDetalharParticipante", QStringLiteral("Detalhar por participante"));
    caixa(ckAgruparPorCNPJ, "ckAgruparPorCNPJ", QStringLiteral("Agrupar participante por CNPJ"));
    caixa(ckAgruparPorCPF, "ckAgruparPorCPF", QStringLiteral("Agrupar participante por CPF"));
    caixa(ckDCDoisLancamentos, "ckDCDoisLancamentos", QStringLiteral("Débito/Crédito em dois lançamentos"));
    caixa(ckCC, "ckCC", QStringLiteral("Detalhar por centro de custo"));
    caixa(ckLancamentoSemCC, "ckLancamentoSemCC", QStringLiteral("Lançamentos sem centros de custos"));
    caixa(ckDetalharEmpreendimento, "ckDetalharEmpreendimento", QStringLiteral("Detalhar por empreendimentos"));
    caixa(ckDetalharUnidadeImobiliaria, "ckDetalharUnidadeImobiliaria",
          QStringLiteral("Detalhar por unidades imobiliárias"));
    caixa(ckMostrarPropUnidade, "ckMostrarPropUnidade", QStringLiteral("Mostrar o proprietário"));
    // These depend on another choice and start disabled: the two groupings on
    // ckDetalharParticipante, ckLancamentoSemCC on ckCC, and the real-estate boxes on the company
    // or the chosen account. The handlers enable them later.
    for (QCheckBox *c : {ckAgruparPorCNPJ, ckAgruparPorCPF, ckLancamentoSemCC, ckDetalharEmpreendimento,
                         ckDetalharUnidadeImobiliaria, ckMostrarPropUnidade})
        c->setEnabled(false);
    grade->setColumnStretch(2, 1);
    qobject_cast<QVBoxLayout *>(pnCadastro_Padrao->layout())->addWidget(gbOpcoes);
}

// Reconciliation kinds, print order and sign presentation.
void TfrRazaoVideo::montaPainelApresentacao()
{
    auto *linha = new QHBoxLayout;
    gbConciliacao = new QGroupBox(QStringLiteral("Tipo de conciliação"), pnCadastro_Padrao);
    gbConciliacao->setObjectName(QStringLiteral("gbConciliacao"));
    auto *conc = new QVBoxLayout(gbConciliacao);
    ckConciliados = novaCaixa(gbConciliacao, "ckConciliados", QStringLiteral("Conciliados"), conc);
    ckNaoConciliados = novaCaixa(gbConciliacao, "ckNaoConciliados", QStringLiteral("Não conciliados"), conc);
    ckPendentes = novaCaixa(gbConciliacao, "ckPendentes", QStringLiteral("Pendentes"), conc);
    conc->addStretch(1);

    rgOrdemImpressa = new TRadioGroup_Padrao_QZM(QStringLiteral(" Ordem de impressão "),
                                                 {QStringLiteral("Código da Conta"), QStringLiteral("Nome da Conta")},
                                                 pnCadastro_Padrao);
    rgOrdemImpressa->setObjectName(QStringLiteral("rgOrdemImpressa"));
    rgOrdemImpressa->SetItemIndex(0);

    rgSinais = new TRadioGroup_Padrao_QZM(QStringLiteral(" Apresentação de sinais "),
                                          {QStringLiteral("Sinal negativo à esquerda = -1.000,00"),
                                           QStringLiteral("Sinal negativo à direita = 1.000,00-"),
                                           QStringLiteral("Valor negativo entre parênteses = (1.000,00)"),
                                           QStringLiteral("Débito / Crédito = 1.000,00D ou 1.000,00C")},
                                          pnCadastro_Padrao);
    rgSinais->setObjectName(QStringLiteral("rgSinais"));
    rgSinais->SetItemIndex(0);
    linha->addWidget(gbConciliacao);
    linha->addWidget(rgOrdemImpressa);
    linha->addWidget(rgSinais, 1);
    qobject_cast<QVBoxLayout *>(pnCadastro_Padrao->layout())->addLayout(linha);
}

// The cost-centre and account-selection buttons, and the selectors they open.
void TfrRazaoVideo::montaBotoes()
{
    spCC = tlbProcesso->AddButton(QStringLiteral("spCC"), QStringLiteral("Centros de custo"),
                                  QStringLiteral("Detalhar por centro de custo"), QStyle::SP_FileDialogListView);
    tlbProcesso->MoveBefore(spCC, SeparadorCancelar());
    spSelecaoContas = tlbProcesso->AddButton(QStringLiteral("spSelecaoContas"), QStringLiteral("Contas"),
                                             QStringLiteral("Seleciona contas..."), QStyle::SP_FileDialogDetailedView,
                                             QKeySequence(), true);
    tlbProcesso->MoveBefore(spSelecaoContas, SeparadorCancelar());

    // The selector works directly on this form's company and account edits, its button and the
    // participant box. It is also passed to the viewer in montaListaRazao, so it has to outlive a
    // run.
    scContas = new TSelectContas(this);
    scContas->setObjectName(QStringLiteral("scContas"));
    scContas->SetEditEmpresa(edCODEMP);
    scContas->SetEditContaInicial(edCODCTAINI);
    scContas->SetEditContaFinal(edCODCTAFIN);
    scContas->SetButtonSelecionaContas(spSelecaoContas);
    scContas->SetDetalharParticipante(ckDetalharParticipante);
    scContas->SetTipoFiltro(tfConta);

    SelecionaCentroCustos = new TSelecionaCentroCustos_QZM(this);
    SelecionaCentroCustos->setObjectName(QStringLiteral("SelecionaCentroCustos"));
    SelecionaCentroCustos->SetEditEmpresa(edCODEMP);
    SelecionaCentroCustos->SetMarcarTodosAoCarregar(true);
}

// The exit kind is passed on only to the handlers that must tell the user's own move from a focus
// set by code, or a forward exit from a backward one; the other lambdas drop it.
void TfrRazaoVideo::ligaEventos()
{
    connect(edCODEMP, &TEdit_Codigo_Search_QZM::OnEnter, this, [this](TExitKind) { edCODEMPEnter(); });
    connect(edCODEMP, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind) { edCODEMPExit(); });
    // AfterSearch is a callable that is assigned, not a signal: assigning it again elsewhere would
    // replace this handler and leave the real-estate boxes without their company rule.
    edCODEMP->AfterSearch = [this](TEdit_Codigo_Search_QZM &, TDAOFactory *, bool &) { edCODEMPAfterSearch(); };
    connect(edDATINI, &TEdit_Date_Padrao_QZM::OnEnter, this, [this](TExitKind) { edDATINIEnter(); });
    connect(edCODCTAINI, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind) { edCODCTAINIExit(); });
    connect(edCODCTAFIN, &TEdit_Codigo_Search_QZM::OnEnter, this, [this](TExitKind how) { edCODCTAFINEnter(how); });
    connect(edCODCTAFIN, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind how) { edCODCTAFINExit(how); });
    connect(edPartIni, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind) { edPartIniExit(); });
    connect(edPartFin, &TEdit_Codigo_Search_QZM::OnEnter, this, [this](TExitKind how) { edPartFinEnter(how); });
    connect(edPartFin, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind) { edPartFinExit(); });
    // Ticking by code counts as well: an opener's values follow the same rules.
    connect(ckDetalharParticipante, &QCheckBox::toggled, this, [this] { ckDetalharParticipanteClick(); });
    connect(ckCC, &QCheckBox::toggled, this, [this] { ckCCClick(); });
    connect(ckDetalharUnidadeImobiliaria, &QCheckBox::toggled, this, [this] { ckDetalharUnidadeImobiliariaClick(); });
    connect(rgSinais, &TRadioGroup_Padrao_QZM::OnExit, this, [this](TExitKind) { rgSinaisExit(); });
    connect(spCC, &QToolButton::clicked, this, [this] { spCCClick(); });
    connect(spSelecaoContas, &QToolButton::clicked, this, [this] { spSelecaoContasClick(); });
}

// --- life -------------------------------------------------------------------------------------------

void TfrRazaoVideo::CreateDAO()
{
    TfrProcesso_Empresa_Padrao_QZM::CreateDAO();
    // This manager serves the account lookups of the form. Each successful lookup places it on one
    // account, which must be read before the next lookup moves it. FDAOProcesso is a separate
    // instance, so those lookups do not disturb it.
    FContasPlanosDAO = TContasPlanosMGR::CreateMgr(this);
    FContasPlanosDAO->setObjectName(QStringLiteral("FContasPlanosDAO"));
    FDAOProcesso = TContasPlanosMGR::CreateMgr(this);
    FDAOProcesso->setObjectName(QStringLiteral("FDAOProcesso"));
    FDAOProcesso->SelectVazio();
}

void TfrRazaoVideo::FormCreate()
{
    TfrProcesso_Empresa_Padrao_QZM::FormCreate();
    edDATFIN->setEditInicial(edDATINI);
    // The presentation the user chose last time. Loaded before an opener puts
    // its own values in, so that the opener's win.
    ScreenUserConfig = new TScreenUserConfig(this, QString::fromLatin1(kClasseRazaoVideo));
    ScreenUserConfig->setObjectName(QStringLiteral("ScreenUserConfig"));
    ScreenUserConfig->AddComponents({ckConciliados, ckNaoConciliados, ckPendentes});
    ScreenUserConfig->LoadAll();
    // The radio groups are kept by their item index.
    for (TRadioGroup_Padrao_QZM *rg : {rgOrdemImpressa, rgSinais}) {
        bool achou = false;
        bool ok = false;
        const int indice = ScreenUserConfig->Load(rg->objectName(), achou).toInt(&ok);
        // A stored index counts only if it was found, is a number and lies within the group. For
        // the two items of rgOrdemImpressa, 0 and 1 are accepted, while 2 or plain text leaves the
        // default 0 from the constructor.
        if (achou && ok && indice >= 0 && indice < rg->Count())
            rg->SetItemIndex(indice);
    }
}

void TfrRazaoVideo::FormShow()
{
    TfrProcesso_Empresa_Padrao_QZM::FormShow();
    if (!edCodTipoLancamento->IsBlank())
        edCodTipoLancamento->Validar();
}

void TfrRazaoVideo::FormClose()
{
    TfrProcesso_Empresa_Padrao_QZM::FormClose();
    // The settings object is created in FormCreate, so a form closed before that step has nothing
    // to save.
    if (!ScreenUserConfig)
        return;
    ScreenUserConfig->Save();
    // Saved as the text of the item index, which FormCreate converts back. Reordering the captions
    // of either group would change the meaning of what users have already stored.
    for (TRadioGroup_Padrao_QZM *rg : {rgOrdemImpressa, rgSinais})
        ScreenUserConfig->Save(rg->objectName(), QString::number(rg->ItemIndex()));
}

// Escape works in two steps: from any other field it returns to the company, and from the company
// it closes the form. TeclaTratada and the return keep the base class from acting on the same key;
// Escape with a modifier goes to the base class like any other key. The account selector's
// controls are refreshed on each key before that.
void TfrRazaoVideo::FormKeyDown(QKeyEvent *event)
{
    scContas->SetControles();
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (edCODEMP->hasFocus())
            close();
        else
            edCODEMP->setFocus(Qt::OtherFocusReason);
        TeclaTratada();
        return;
    }
    TfrProcesso_Empresa_Padrao_QZM::FormKeyDown(event);
}

// --- openers ----------------------------------------------------------------------------------------

QList<QWidget *> TfrRazaoVideo::editsDoAbridor() const
{
    // The fields an opener supplies. Both opening methods disable them while filling and enable
    // them again on the way out, so a field added here takes part in both.
    return {edCODEMP, edCODCTAINI, edCODCTAFIN, edDATINI, edDATFIN};
}

// The opener is recognised by the class of the parent widget, and that class decides how the list
// is read. With no parent, a parent that is not a widget, or another class, the list gets no
// further reading here and the form stays as it was for the user to fill.
void TfrRazaoVideo::SetListaObj(const TListaObj &lista)
{
    TfrProcesso_Empresa_Padrao_QZM::SetListaObj(lista);
    const QObject *dono = parent();
    if (!qobject_cast<const QWidget *>(dono))
        return;
    const QString classe = nomeClasseDono(dono);
    if (classe == QLatin1String("TFRRELBALANCETE"))
        abreDoBalancete(lista);
    else if (classe == QLatin1String("TFRLANCAMENTO"))
        abreDoLancamento(lista);
}

// Copies the trial balance's filters for one account and runs the ledger without waiting for the
// user. The list is read by fixed positions: 0 company, 1 account, 2 and 3 dates, 5 the book, 7
// participant, the rest tick boxes. The opener has to keep to that order.
void TfrRazaoVideo::abreDoBalancete(const TListaObj &lista)
{
    // Whatever happens below, the edits and the ticked boxes are given back.
    struct Restaura {
        TfrRazaoVideo *t;
        ~Restaura()
        {
            for (QWidget *w : t->editsDoAbridor())
                w->setEnabled(true);
            t->rgContabilizacao->setEnabled(true);
            // Only a ticked box is given back by force; an unticked one keeps the state the
            // dependency handlers left it in. This runs after spOKClick has returned, because the
            // guard lives until the end of the method.
            for (QCheckBox *c : {t->ckDetalharParticipante, t->ckAgruparPorCPF, t->ckAgruparPorCNPJ,
                                 t->ckDetalharEmpreendimento, t->ckDetalharUnidadeImobiliaria, t->ckLancamentoSemCC,
                                 t->ckMostrarPropUnidade, t->ckCC})
                if (c->isChecked())
                    c->setEnabled(true);
            QApplication::restoreOverrideCursor();
        }
    };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Restaura restaura{this};
    for (QWidget *w : editsDoAbridor())
        w->setEnabled(false);
    rgContabilizacao->setEnabled(false);
    ckDetalharParticipante->setEnabled(false);

    // The three readers turn a null result from As into a neutral value: an empty text, an
    // unticked box or an invalid date. A missing option in the list therefore counts as not
    // chosen.
    auto texto = [&lista](int i) {
        const auto *s = lista.As<TString_QZM>(i);
        return s ? s->GetValor().trimmed() : QString();
    };
    auto ticado = [&lista](int i) {
        const auto *c = lista.As<QAbstractButton>(i);
        return c && c->isChecked();
    };
    auto data = [&lista](int i) {
        const auto *d = lista.As<TEdit_Date_Padrao_QZM>(i);
        return d ? d->GetData() : QDate();
    };

    pesquisaCodigo(edCODEMP, texto(0));
    // Called by hand because the field is filled by code and the user never leaves it. This is the
    // step that loads the entry types and decides whether cost centres are available.
    edCODEMPExit();
    edDATINI->SetData(data(2));
    edDATFIN->SetData(data(3));
    // The book is copied by index, so the opener's group has to list its items in the same order
    // as rgContabilizacao: index 0 fiscal, index 1 societária.
    if (const auto *livro = lista.As<TRadioGroup_Padrao_QZM>(5))
        rgContabilizacao->SetItemIndex(livro->ItemIndex());
    pesquisaCodigo(edCODCTAINI, texto(1));
    edPartIni->SetCodigo(QString());
    edPartFin->SetCodigo(QString());

    const QString participante = texto(7);
    // Empty and "0" both mean no participant, and the range stays blank. Any other code, say 25,
    // is put in both ends, giving the range 25 to 25; the controls are enabled first because they
    // start disabled.
    if (!participante.isEmpty() && participante != QLatin1String("0")) {
        for (QWidget *w : std::initializer_list<QWidget *>{lbPartIni, edPartIni, spPartIni, pnPartIni, lbPartFin,
                                                           edPartFin, spPartFin, pnPartFin})
            w->setEnabled(true);
        pesquisaCodigo(edPartIni, participante);
        pesquisaCodigo(edPartFin, participante);
    }
    // The ledger of the one account clicked.
    pesquisaCodigo(edCODCTAFIN, texto(1));

    // Comes before the two grouping boxes: when this tick is removed, its handler unticks both,
    // which would undo values set earlier. An account that was found with BDPARTICIPANTE equal to
    // 0 overrides the opener's tick; an account that was not found leaves it alone.
    ckDetalharParticipante->setChecked(ticado(4));
    if (edCODCTAINI->Encontrado() && edCODCTAINI->Campo(QStringLiteral("BDPARTICIPANTE")).toInt() == 0)
        ckDetalharParticipante->setChecked(false);
    ckDetalharEmpreendimento->setChecked(ticado(9));
    ckDetalharUnidadeImobiliaria->setChecked(ticado(8));
    ckAgruparPorCNPJ->setChecked(ticado(10));
    ckAgruparPorCPF->setChecked(ticado(11));
    ckLancamentoSemCC->setChecked(ticado(12));
    ckMostrarPropUnidade->setChecked(ticado(13));
    // Set after ckLancamentoSemCC. Turning ckCC on keeps that tick and clears ckDCDoisLancamentos,
    // while turning it off clears ckLancamentoSemCC.
    ckCC->setChecked(ticado(14));
    // FormCreate may have loaded ticks from the user's saved settings; they are removed so that
    // the opened ledger does not depend on an earlier choice.
    for (QCheckBox *c : {ckConciliados, ckNaoConciliados, ckPendentes})
        c->setChecked(false);
    spOKClick();
}

// Opens the ledger of one account for a single day. Here the list holds the opener's edits
// themselves, not texts: 0 company, 1 account, 2 date. Without a date edit the dates already on
// the form, by default the current month, stay.
void TfrRazaoVideo::abreDoLancamento(const TListaObj &lista)
{
    struct Restaura {
        TfrRazaoVideo *t;
        ~Restaura()
        {
            for (QWidget *w : t->editsDoAbridor())
                w->setEnabled(true);
            if (t->ckDetalharParticipante->isChecked())
                t->ckDetalharParticipante->setEnabled(true);
            QApplication::restoreOverrideCursor();
        }
    };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Restaura restaura{this};
    for (QWidget *w : editsDoAbridor())
        w->setEnabled(false);

    const auto *empresa = lista.As<TEdit_Codigo_Search_QZM>(0);
    const auto *conta = lista.As<TEdit_Codigo_Search_QZM>(1);
    const auto *data = lista.As<TEdit_Date_Padrao_QZM>(2);
    // A missing edit or a code of zero becomes a blank field and not the text "0": 1234 gives
    // "1234", 0 gives an empty code.
    const int codigoConta = conta ? conta->ValorInteger() : 0;
    pesquisaCodigo(edCODEMP, empresa && empresa->ValorInteger() > 0 ? QString::number(empresa->ValorInteger()) : QString());
    edCODEMPExit();
    const QString textoConta = codigoConta > 0 ? QString::number(codigoConta) : QString();
    pesquisaCodigo(edCODCTAINI, textoConta);
    pesquisaCodigo(edCODCTAFIN, textoConta);
    // The ledger of that account on the entry's day.
    if (data) {
        edDATINI->SetData(data->GetData());
        edDATFIN->SetData(data->GetData());
    }
    for (QCheckBox *c : {ckConciliados, ckNaoConciliados, ckPendentes})
        c->setChecked(false);
    // With no account there is nothing to open, so the form stays ready for the user instead of
    // running over a range nobody asked for.
    if (edCODCTAINI->ValorInteger() > 0)
        spOKClick();
}

// --- company ----------------------------------------------------------------------------------------

void TfrRazaoVideo::edCODEMPEnter()
{
    spSelecaoContas->setEnabled(false);
    spCC->setEnabled(false);
}

// With a blank or zero company the entry types and ckCC are left as they were and spCC is not
// enabled again, whereas the account selection button comes back in both cases.
void TfrRazaoVideo::edCODEMPExit()
{
    if (edCODEMP->ValorInteger() > 0) {
        setGrupoTipoLancamento();
        const bool usaCentros = SelecionaCentroCustos->getPossuiCC();
        spCC->setEnabled(usaCentros);
        habilitaOuDesmarca(ckCC, usaCentros);
    }
    spSelecaoContas->setEnabled(true);
}

// Runs after each company search, successful or not; a company that was not found counts as not
// being a developer and clears all three boxes. The owner box is set last because it reads the
// unit box, which the line before may just have unticked.
void TfrRazaoVideo::edCODEMPAfterSearch()
{
    const bool incorporadora = edCODEMP->Encontrado() && edCODEMP->GetIncorporadoras();
    habilitaOuDesmarca(ckDetalharEmpreendimento, incorporadora);
    habilitaOuDesmarca(ckDetalharUnidadeImobiliaria, incorporadora);
    habilitaOuDesmarca(ckMostrarPropUnidade, incorporadora && ckDetalharUnidadeImobiliaria->isChecked());
}

// Rebuilds the list from the database with every item unticked, so leaving the company field again
// discards earlier ticks. Without the clear, each exit would add the same types once more. The
// type's code travels in Qt::UserRole, since the item's text is only the description.
void TfrRazaoVideo::setGrupoTipoLancamento()
{
    clAgrupaTipoLancamento->clear();
    for (const TipoLancamentoPadrao &tipo : tiposLancamentoPadrao(ConexaoDoDono(this))) {
        auto *item = new QListWidgetItem(tipo.descricao, clAgrupaTipoLancamento);
        item->setData(Qt::UserRole, tipo.codigo);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

// The button and the run both come through here, so they use the same filter; they differ only in
// mostrar, true from spCCClick and false from InicioProcesso.
void TfrRazaoVideo::setListaCC(bool mostrar)
{
    SelecionaCentroCustos->getLista(filtroCentrosCustoComRateio(), mostrar);
}

void TfrRazaoVideo::spCCClick() { setListaCC(true); }

void TfrRazaoVideo::spSelecaoContasClick()
{
    scContas->Execute(true);
    scContas->SetControles();
}

// --- accounts ---------------------------------------------------------------------------------------

QString TfrRazaoVideo::classificacao(int conta)
{
    const int plano = edCODEMP->GetCodigoPlanoContas();
    return conta > 0 && FContasPlanosDAO->getConta(plano, conta) ? FContasPlanosDAO->GetCTALON() : QString();
}

// Puts the chart's first account in the field and looks it up as if typed. It returns false with
// the field untouched when the chart yields none. InicioProcesso tolerates that here, but not in
// preencheContaFinal.
bool TfrRazaoVideo::preencheContaInicial()
{
    if (!FContasPlanosDAO->getContaGrupo(edCODEMP->GetCodigoPlanoContas(), 0))
        return false;
    pesquisaCodigo(edCODCTAINI, QString::number(FContasPlanosDAO->GetCODTPLA()));
    return true;
}

bool TfrRazaoVideo::preencheContaFinal()
{
    if (!FContasPlanosDAO->getLast(edCODEMP->GetCodigoPlanoContas()))
        return false;
    pesquisaCodigo(edCODCTAFIN, QString::number(FContasPlanosDAO->GetCODTPLA()));
    return true;
}

void TfrRazaoVideo::edCODCTAINIExit()
{
    if (edCODCTAINI->IsBlank())
        preencheContaInicial();
}

void TfrRazaoVideo::edCODCTAFINEnter(TExitKind how)
{
    // The user coming to the field; the focus sent back here after a range
    // told to be wrong keeps what the user typed.
    if (how == TExitKind::Other)
        return;
    // Each arrival by the user replaces what stood in the field with the first account. Leaving at
    // once therefore gives a one-account range, the only kind that can take participants, and with
    // the text selected the next key typed replaces it.
    edCODCTAFIN->SetCodigo(edCODCTAINI->Codigo());
    edCODCTAFIN->selectAll();
}

void TfrRazaoVideo::edCODCTAFINExit(TExitKind how)
{
    // The focus is sent back here and then on from inside this handler: the
    // leaving that causes is not the user's.
    if (m_saindoContaFinal)
        return;
    const QScopedValueRollback<bool> saindo(m_saindoContaFinal, true);
    if (edCODCTAFIN->IsBlank() && !preencheContaFinal())
        return;
    // The order is that of the classifications, compared as text, not of the codes. If account 10
    // is classified 2.1 and account 500 is classified 1.1, the range 10 to 500 is refused. An
    // unknown account gives an empty text, which sorts first, so an unknown final account is
    // refused when the initial one has a classification.
    if (classificacao(edCODCTAINI->ValorInteger()) > classificacao(edCODCTAFIN->ValorInteger())) {
        DlgInfOk(QStringLiteral("A conta final deve ser posterior ou igual à conta inicial."));
        edCODCTAFIN->setFocus(Qt::OtherFocusReason);
    }
    if (isBackwardExit(how))
        return;
    // Has to come before the test below, as it decides whether edPartIni is enabled. A backward
    // exit has already returned, so the user's move to the previous field is not redirected.
    setControleParticipante();
    if (edPartIni->isEnabled())
        edPartIni->setFocus(Qt::TabFocusReason);
    else
        edCodTipoLancamento->setFocus(Qt::TabFocusReason);
    setControleImobiliario();
}

// The dates follow the company in the tab order, so the account rules are applied again here in
// case the company, and with it the chart, has changed since the accounts were chosen.
void TfrRazaoVideo::edDATINIEnter()
{
    setControleParticipante();
    setControleImobiliario();
}

// Participants are allowed only for a range of exactly one account whose PARTICIPANTE is 1: 100 to
// 100 may qualify, 100 to 101 does not. Otherwise the codes are erased as well as disabled, so
// that an old participant range is not carried into the run, and unticking the detail box clears
// both groupings through its handler.
void TfrRazaoVideo::setControleParticipante()
{
    const QList<QWidget *> controles = {lbPartIni, edPartIni, spPartIni, pnPartIni,
                                        lbPartFin, edPartFin, spPartFin, pnPartFin, ckDetalharParticipante};
    const int ini = edCODCTAINI->ValorInteger();
    bool habilitar = false;
    // An account the chart does not have takes no participants either.
    if (ini > 0 && ini == edCODCTAFIN->ValorInteger() &&
        FContasPlanosDAO->getConta(edCODEMP->GetCodigoPlanoContas(), ini))
        habilitar = FContasPlanosDAO->GetPARTICIPANTE() == 1;
    for (QWidget *w : controles)
        w->setEnabled(habilitar);
    if (!habilitar) {
        edPartIni->SetCodigo(QString());
        edPartFin->SetCodigo(QString());
        ckDetalharParticipante->setChecked(false);
    }
}

// Unlike the participant rule, a range of several accounts changes nothing here, and the boxes
// keep what the company search decided. For a single account its own flags take over: an account
// kept by unit allows both details, one kept only by development allows just the first.
void TfrRazaoVideo::setControleImobiliario()
{
    const int ini = edCODCTAINI->ValorInteger();
    if (ini <= 0 || ini != edCODCTAFIN->ValorInteger())
        return;
    const bool porUnidade = edCODCTAINI->GetContaUnidadeImob();
    habilitaOuDesmarca(ckDetalharEmpreendimento, porUnidade || edCODCTAINI->GetContaEmpreendimentosImob());
    habilitaOuDesmarca(ckDetalharUnidadeImobiliaria, porUnidade);
}

// --- participants -----------------------------------------------------------------------------------

void TfrRazaoVideo::edPartIniExit()
{
    // A blank start is replaced by the lowest participant code in the database. When there is none
    // the field stays blank, and a typed code is left as it is.
    if (!edPartIni->IsBlank())
        return;
    if (const std::optional<int> menor = participanteExtremo(ConexaoDoDono(this), false))
        pesquisaCodigo(edPartIni, QString::number(*menor));
}

void TfrRazaoVideo::edPartFinEnter(TExitKind how)
{
    if (how == TExitKind::Other)
        return;
    edPartFin->SetCodigo(edPartIni->Codigo());
    edPartFin->selectAll();
}

void TfrRazaoVideo::edPartFinExit()
{
    if (edPartFin->IsBlank()) {
        if (const std::optional<int> maior = participanteExtremo(ConexaoDoDono(this), true))
            pesquisaCodigo(edPartFin, QString::number(*maior));
    }
    // Participants are compared by their numeric codes, without the classification lookup that
    // accounts need: 9 to 10 is accepted and 10 to 9 brings the message. A blank end has been
    // filled with the highest code before this point.
    if (edPartIni->ValorInteger() > edPartFin->ValorInteger()) {
        DlgInfOk(QStringLiteral("O participante final deve ser posterior ou igual ao participante inicial."));
        edPartFin->setFocus(Qt::OtherFocusReason);
    }
}

// --- detail boxes -----------------------------------------------------------------------------------

void TfrRazaoVideo::ckDetalharParticipanteClick()
{
    habilitaOuDesmarca(ckAgruparPorCNPJ, ckDetalharParticipante->isChecked());
    habilitaOuDesmarca(ckAgruparPorCPF, ckDetalharParticipante->isChecked());
}

// The two boxes follow ckCC in opposite directions: entries without a cost centre make sense only
// with the detail on, while debit and credit in two entries is offered only with it off. Neither
// of them has a handler of its own, so this cannot loop back.
void TfrRazaoVideo::ckCCClick()
{
    habilitaOuDesmarca(ckLancamentoSemCC, ckCC->isChecked());
    habilitaOuDesmarca(ckDCDoisLancamentos, !ckCC->isChecked());
}

void TfrRazaoVideo::ckDetalharUnidadeImobiliariaClick()
{
    habilitaOuDesmarca(ckMostrarPropUnidade, edCODEMP->GetIncorporadoras() && ckDetalharUnidadeImobiliaria->isChecked());
}

void TfrRazaoVideo::rgSinaisExit()
{
    // The last option left forwards, round to the company: the user is done.
    QTimer::singleShot(0, this, [this] {
        if (QApplication::focusWidget() == edCODEMP)
            spOKClick();
    });
}

// --- the run ----------------------------------------------------------------------------------------

void TfrRazaoVideo::InicioProcesso()
{
    TfrProcesso_Empresa_Padrao_QZM::InicioProcesso();
    // Starts from an empty list, since montaListaRazao appends and a second run would otherwise
    // add its entries after those of the first. The empty list also tells FimProcesso that a run
    // did not get as far as building it.
    FListaObj = TListaObj();
    if (edCODCTAINI->IsBlank())
        preencheContaInicial();
    // Without a last account there is no ledger to show.
    if (edCODCTAFIN->IsBlank() && !preencheContaFinal())
        AbortaProcesso();
    // The button's state records that the company has cost centres. Their list is fetched here as
    // well, because the user may never have opened the selection.
    if (spCC->isEnabled())
        setListaCC(false);
    montaListaRazao();
}

// The viewer gets controls, not values, and their order is the contract: 0 the branches, 1 and 2
// the dates, 5 this form, 24 the entry type. A new entry belongs at the end, as inserting one
// shifts those after it. The reconciliation boxes have no position of their own; of the list's
// entries, the form at position 5 is the one that holds them.
void TfrRazaoVideo::montaListaRazao()
{
    FListaObj.AddRef(SelecionaFiliais)
        .AddRef(edDATINI)
        .AddRef(edDATFIN)
        .AddRef(edCODCTAINI)
        .AddRef(edCODCTAFIN)
        .AddRef(this)
        .AddRef(rgOrdemImpressa)
        .AddRef(ckDetalharParticipante)
        .AddRef(edCODEMP)
        .AddRef(edPartIni)
        .AddRef(edPartFin)
        .AddRef(rgSinais)
        .AddRef(clAgrupaTipoLancamento)
        .AddRef(rgContabilizacao)
        .AddRef(scContas)
        .AddRef(ckAgruparPorCNPJ)
        .AddRef(ckCC)
        .AddRef(ckLancamentoSemCC)
        .AddRef(SelecionaCentroCustos)
        .AddRef(ckDCDoisLancamentos)
        .AddRef(ckDetalharEmpreendimento)
        .AddRef(ckDetalharUnidadeImobiliaria)
        .AddRef(ckMostrarPropUnidade)
        .AddRef(ckAgruparPorCPF)
        .AddRef(edCodTipoLancamento);
}

void TfrRazaoVideo::FimProcesso()
{
    TfrProcesso_Empresa_Padrao_QZM::FimProcesso();
    if (FListaObj.IsEmpty())
        return;
    // When the check reports accounting archiving for this company and period, the method ends
    // here and the viewer is not opened.
    if (TSQLMGR::TemArquivamentoContabil(QString::number(edCODEMP->ValorInteger()), edDATINI->GetData(),
                                         edDATFIN->GetData(), true))
        return;
    TPackages_Padrao_QZM pacotes(this);
    // The viewer is created from its class name with this form as owner and receives the list. The
    // references in it point to this form's controls, so the form has to stay alive while they are
    // read.
    pacotes.CarregaFormParamsObj(QString::fromLatin1(kClasseConsultaRazaoVideo), this, FListaObj);
}

// --- registration -----------------------------------------------------------------------------------

void uRazaoVideo_Initialization() { RegisterClass<TfrRazaoVideo>(QString::fromLatin1(kClasseRazaoVideo)); }

void uRazaoVideo_Finalization() { UnRegisterClass(QString::fromLatin1(kClasseRazaoVideo)); }

} // namespace zorv
