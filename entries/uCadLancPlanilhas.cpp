// The template entry screen: layout, managers, opening, loading and posting.

#include "entries/uCadLancPlanilhas.h"

#include "entries/TLancamentoCCPlanilhaMGR.h"
#include "entries/TLancamentoPlanilhaMGR.h"
#include "entries/TelaLancamentoUtil.h"
#include "entries/uLancamento_Comum.h"

#include "platform/accounting/TParserPlanilhaZorvanta.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TConsultaGrupoDAO.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"
#include "platform/ui/TLabel_Padrao_QZM.h"
#include "platform/ui/TResourceCountQZM.h"
#include "platform/ui/Toolbar.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv {

namespace {
// One string serves three uses: the key for RegisterClass, the key for UnRegisterClass and the
// name passed to SetPrivilegioForm. Changing it moves the privileges of the screen as well as its
// registration.
const char *const kCadLancPlanilhasClasse = "TfrCadLancPlanilhas";
// Usage counter of typed template entries.
constexpr int kCadLancPlanilhasRecurso = 26;
} // namespace

using lancamento::codigo;
using lancamento::descricao;
using lancamento::nomeia;
using lancamento::rotulo;

// The order of the three calls matters. The events are connected to the buttons made by
// montaToolbar and the edits made by montaTela, so ligaEventos has to come last. No manager exists
// yet at this point: SetDAOFactory creates them and binds these same edits to the fields
// container.
TfrCadLancPlanilhas::TfrCadLancPlanilhas(QWidget *parent) : TfrDigitacao_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frCadLancPlanilhas"));
    setWindowTitle(QStringLiteral("Lançamentos de planilhas"));
    resize(900, 520);
    montaToolbar();
    montaTela();
    ligaEventos();
}

TfrCadLancPlanilhas::~TfrCadLancPlanilhas() = default;

void TfrCadLancPlanilhas::montaToolbar()
{
    auto *tb = nomeia(new Toolbar(this), "tlbLancPlanilhas");
    // Builds each button with the shared settings. The last argument makes a toggle, whose checked
    // state the loading code sets with Liga and reads with Ligado; the two apportionment buttons
    // are plain push buttons, since they hold no state of their own.
    auto botao = [tb](const char *nome, const QString &caption, const QString &hint, bool toggle) {
        QToolButton *b = tb->AddButton(QString::fromLatin1(nome), caption, hint, QIcon(), QKeySequence(), toggle);
        b->setMinimumWidth(0);
        b->setProperty("tag", 0);
        return b;
    };
    spCC100 = botao("spCC100", QStringLiteral("CC 100%"),
                    QStringLiteral("Lançamento de valor total direto em um centro de custo"), true);
    spRateioDebito = botao("spRateioDebito", QStringLiteral("Rateio D"), QStringLiteral("Rateio a débito..."), false);
    spRateioCredito = botao("spRateioCredito", QStringLiteral("Rateio C"), QStringLiteral("Rateio a crédito..."), false);
    spLote = botao("spLote", QStringLiteral("Lote"), QStringLiteral("Habilita campo Lote"), true);
    spFormulasRelatorio = botao("spFormulasRelatorio", QStringLiteral("Fórmulas"),
                                QStringLiteral("Fórmulas para relatório|Habilita/desabilita campos (DLPA, DMPL, DOAR, DFC, "
                                               "DVA, BRE)."),
                                true);
    spNe = botao("spNe", QStringLiteral("Nota"),
                 QStringLiteral("Nota explicativa|Habilita/desabilita o campo para informar nota explicativa."), true);
    // The cost-centre buttons start disabled because nothing is loaded yet. HabilitaRateios later
    // governs the two apportionment buttons, while loading an entry enables spCC100 when
    // PossuiPlanoCentros() holds.
    spRateioDebito->setEnabled(false);
    spRateioCredito->setEnabled(false);
    spCC100->setEnabled(false);
    // Index 1 keeps the item at index 0 of the screen's layout above this bar.
    LayoutTela()->insertWidget(1, tb);
}

// The four panels share one grid with fixed rows: 0 and 1 for the head, 2 to 5 for the two sides,
// 6 to 9 for the value and 10 and 11 for the flags and the note. The head has to be built first,
// because the account, cost-centre and history edits take edCODPLANILHA as their master. An added
// row must not fall inside a range already in use.
void TfrCadLancPlanilhas::montaTela()
{
    auto *raiz = new QVBoxLayout(pnCadastro_Padrao);
    raiz->setContentsMargins(8, 6, 8, 4);
    auto *g = new QGridLayout;
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(4);
    montaPainelCabecalho(g);
    montaPainelLados(g);
    montaPainelValor(g);
    montaPainelFormulas(g);
    g->setColumnStretch(2, 1);
    g->setColumnStretch(5, 1);
    raiz->addLayout(g);
    raiz->addStretch(1);
    // Typing order: head, debit side, credit side, value and the rest.
    const std::initializer_list<QWidget *> ordem{edCODPLANILHA, edCHAVE,   edLOTE,  dtDATA,  edDEBITO, edCODTERCEIROD,
                                                 edCCD,         edCREDITO, edCODTERCEIROC, edCCC, edFormula, edVALOR,
                                                 cbCONTABILIZACAO, edDCTO, edCODTPHI, edCOMPL, ckDLPA, ckDMPL, CKDOAR,
                                                 CKDFC,         CKDVA,     CKBE,    ckLalur, edDESCRICAO};
    QWidget *anterior = nullptr;
    // Chains neighbours in pairs. The first pass only remembers edCODPLANILHA, the second sets
    // edCODPLANILHA before edCHAVE, and so on. The list copies the pointers, so every panel must
    // have been built before it is formed.
    for (QWidget *w : ordem) {
        if (anterior)
            setTabOrder(anterior, w);
        anterior = w;
    }
}

// Template, key, batch and date.
void TfrCadLancPlanilhas::montaPainelCabecalho(QGridLayout *g)
{
    QWidget *p = pnCadastro_Padrao;
    edCODPLANILHA = codigo(p, "edCODPLANILHA", tcPlanilhas, 9, 80);
    pnPlanilha = descricao(p, "pnPlanilha");
    edCODPLANILHA->SetPainelDescricao(pnPlanilha);
    lbCODPLANILHA = rotulo(p, "lbCODPLANILHA", QStringLiteral("Planilha:"), edCODPLANILHA);
    edCHAVE = codigo(p, "edCHAVE", tcNenhum, 9, 90);
    // An entry is identified by template and key together, as the getRateio(planilha, chave) calls
    // show, so the key edit is tied to the template edit.
    edCHAVE->SetEditMaster(edCODPLANILHA);
    edCHAVE->SetAceitaRetornoNulo(true);
    lbCHAVE = rotulo(p, "lbCHAVE", QStringLiteral("Chave:"), edCHAVE);
    edLOTE = nomeia(new TEdit_String_Padrao(p), "edLOTE");
    edLOTE->setMaxLength(10);
    edLOTE->setFixedWidth(90);
    // The batch starts closed, edit and label alike; the spLote toggle is the user's way to open
    // it.
    edLOTE->setEnabled(false);
    lbLOTE = rotulo(p, "lbLOTE", QStringLiteral("Lote:"), edLOTE);
    lbLOTE->setEnabled(false);
    dtDATA = nomeia(new TEdit_Date_Padrao_QZM(p), "dtDATA");
    dtDATA->setFixedWidth(90);
    lbDATA = rotulo(p, "lbDATA", QStringLiteral("Data:"), dtDATA, true);
    g->addWidget(lbCODPLANILHA, 0, 0);
    g->addWidget(edCODPLANILHA, 0, 1);
    g->addWidget(pnPlanilha, 0, 2, 1, 4);
    g->addWidget(lbCHAVE, 1, 0);
    g->addWidget(edCHAVE, 1, 1);
    auto *linha = new QHBoxLayout;
    linha->addWidget(lbLOTE);
    linha->addWidget(edLOTE);
    linha->addWidget(lbDATA);
    linha->addWidget(dtDATA);
    linha->addStretch(1);
    g->addLayout(linha, 1, 2, 1, 4);
}

// Accounts, participants and direct cost centres of both sides.
void TfrCadLancPlanilhas::montaPainelLados(QGridLayout *g)
{
    QWidget *p = pnCadastro_Padrao;
    // Builds one side of the entry in two grid rows: account and participant in row linha, cost
    // centre in the row below. The debit call with 2 fills rows 2 and 3 and the credit call with 4
    // fills rows 4 and 5, so the value panel can start at 6. Both sides share this code, so a
    // change made here reaches both.
    auto lado = [&](bool debito, int linha) {
        auto *conta = codigo(p, debito ? "edDEBITO" : "edCREDITO", tcContasPlanoContasAnalitica, 6, 90);
        auto *pnConta = descricao(p, debito ? "pnDebito" : "pnCredito");
        conta->SetEditMaster(edCODPLANILHA);
        conta->SetPainelDescricao(pnConta);
        conta->SetAceitaRetornoNulo(true);
        auto *lbConta = rotulo(p, debito ? "lbDEBITO" : "lbCREDITO",
                               debito ? QStringLiteral("Débito:") : QStringLiteral("Crédito:"), conta, true);
        auto *ter = codigo(p, debito ? "edCODTERCEIROD" : "edCODTERCEIROC", tcParticipante, 9, 90);
        auto *pnTer = descricao(p, debito ? "pnCODTERCEIROD" : "pnCODTERCEIROC");
        ter->SetPainelDescricao(pnTer);
        ter->SetAceitaRetornoNulo(true);
        ter->SetCampoRetorno(QStringLiteral("bdCODTER"));
        ter->setEnabled(false);
        auto *lbTer = rotulo(p, debito ? "lbCODTERCEIROD" : "lbCODTERCEIROC",
                             debito ? QStringLiteral("Participante (débito):") : QStringLiteral("Participante (crédito):"),
                             ter);
        lbTer->setEnabled(false);
        auto *cc = codigo(p, debito ? "edCCD" : "edCCC", tcCentroPlanoCentroCustos, debito ? 6 : 10, 90);
        auto *pnCc = descricao(p, debito ? "pnCCD" : "pnCCC");
        auto *spCc = nomeia(new QToolButton(p), debito ? "spCCD" : "spCCC");
        spCc->setText(QStringLiteral("…"));
        // The search button never takes the focus, so clicking it does not move the focus out of
        // the cost-centre edit.
        spCc->setFocusPolicy(Qt::NoFocus);
        cc->SetEditMaster(edCODPLANILHA);
        cc->SetPainelDescricao(pnCc);
        cc->SetBotaoSearch(spCc);
        cc->SetAceitaRetornoNulo(true);
        // The search gives back the CODTPCC column, the same code that loading an entry reads
        // through GetCODTPCC, so a searched and a loaded centre are held alike.
        cc->SetCampoRetorno(QStringLiteral("bdCODTPCC"));
        auto *lbCc = rotulo(p, debito ? "lbCCD" : "lbCCC",
                            debito ? QStringLiteral("Centro de custo (débito):") : QStringLiteral("Centro de custo (crédito):"),
                            cc);
        // Edit, panel, button and label change state together. The state of the edit also carries
        // data: FieldsContainerBeforePost sends 0 for a side whose cost-centre edit is disabled.
        for (QWidget *w : std::initializer_list<QWidget *>{cc, pnCc, spCc, lbCc})
            w->setEnabled(false);
        g->addWidget(lbConta, linha, 0);
        g->addWidget(conta, linha, 1);
        g->addWidget(pnConta, linha, 2);
        g->addWidget(lbTer, linha, 3);
        g->addWidget(ter, linha, 4);
        g->addWidget(pnTer, linha, 5);
        g->addWidget(lbCc, linha + 1, 0);
        auto *ccLinha = new QHBoxLayout;
        ccLinha->addWidget(cc);
        ccLinha->addWidget(spCc);
        g->addLayout(ccLinha, linha + 1, 1);
        g->addWidget(pnCc, linha + 1, 2);
        // Publishes the local controls as the members of the side just built. Until this point the
        // members are still unset, so code inside the lambda has to use the local names.
        if (debito) {
            edDEBITO = conta, pnDebito = pnConta, lbDEBITO = lbConta;
            edCODTERCEIROD = ter, pnCODTERCEIROD = pnTer, lbCODTERCEIROD = lbTer;
            edCCD = cc, pnCCD = pnCc, spCCD = spCc, lbCCD = lbCc;
        } else {
            edCREDITO = conta, pnCredito = pnConta, lbCREDITO = lbConta;
            edCODTERCEIROC = ter, pnCODTERCEIROC = pnTer, lbCODTERCEIROC = lbTer;
            edCCC = cc, pnCCC = pnCc, spCCC = spCc, lbCCC = lbCc;
        }
    };
    lado(true, 2);
    lado(false, 4);
}

// Formula, value, book, history, document and complement.
void TfrCadLancPlanilhas::montaPainelValor(QGridLayout *g)
{
    QWidget *p = pnCadastro_Padrao;
    edFormula = nomeia(new TEdit_String_Padrao(p), "edFormula");
    edFormula->SetUpperCase(true);
    edFormula->setMaxLength(1024);
    lbFormula = rotulo(p, "lbFormula", QStringLiteral("Fórmula:"), edFormula);
    edVALOR = nomeia(new TEdit_Numerico_Padrao_QZM(p), "edVALOR");
    // Twelve whole digits and two decimals put the largest amount at 999999999999.99.
    edVALOR->SetDigitosInteiros(12);
    edVALOR->SetDigitosDecimais(2);
    edVALOR->setFixedWidth(110);
    lbVALOR = rotulo(p, "lbVALOR", QStringLiteral("Valor:"), edVALOR, true);
    cbCONTABILIZACAO = nomeia(new TComboBox_Padrao_QZM(p), "cbCONTABILIZACAO");
    // The container binds this box as ltComboBox_Index, so the position is the data: Ambas is 0,
    // Fiscal 1 and Societária 2. Reordering the items or inserting one before the end would change
    // the meaning of entries already stored.
    cbCONTABILIZACAO->SetItems({QStringLiteral("Ambas"), QStringLiteral("Fiscal"), QStringLiteral("Societária")});
    cbCONTABILIZACAO->setCurrentIndex(0);
    lbCONTABILIZACAO = rotulo(p, "lbCONTABILIZACAO", QStringLiteral("Contabilização:"), cbCONTABILIZACAO, true);
    edCODTPHI = codigo(p, "edCODTPHI", tcHistPlanoHistoricos, 10, 70);
    edCODTPHI->SetEditMaster(edCODPLANILHA);
    edCODTPHI->SetAceitaRetornoNulo(true);
    pnHist = descricao(p, "pnHist");
    edCODTPHI->SetPainelDescricao(pnHist);
    lbCODTPHI = rotulo(p, "lbCODTPHI", QStringLiteral("Histórico:"), edCODTPHI, true);
    edDCTO = nomeia(new TEdit_String_Padrao(p), "edDCTO");
    edDCTO->setMaxLength(15);
    edDCTO->setFixedWidth(110);
    lbDCTO = rotulo(p, "lbDCTO", QStringLiteral("Documento:"), edDCTO, true);
    edCOMPL = nomeia(new TEdit_Memo_Complemento_QZM(p), "edCOMPL");
    edCOMPL->SetMaxLength(200);
    edCOMPL->setFixedHeight(44);
    // Tab moves on to the next edit of the typing order instead of entering a tab character in the
    // complement.
    edCOMPL->setTabChangesFocus(true);
    lbCOMPL = rotulo(p, "lbCOMPL", QStringLiteral("Complemento:"), edCOMPL, true);
    lbCOMPL->setAlignment(Qt::AlignRight | Qt::AlignTop);

    g->addWidget(lbFormula, 6, 0);
    g->addWidget(edFormula, 6, 1, 1, 5);
    g->addWidget(lbVALOR, 7, 0);
    g->addWidget(edVALOR, 7, 1);
    auto *linha = new QHBoxLayout;
    linha->addWidget(lbCONTABILIZACAO);
    linha->addWidget(cbCONTABILIZACAO);
    linha->addWidget(lbDCTO);
    linha->addWidget(edDCTO);
    linha->addStretch(1);
    g->addLayout(linha, 7, 2, 1, 4);
    g->addWidget(lbCODTPHI, 8, 0);
    g->addWidget(edCODTPHI, 8, 1);
    g->addWidget(pnHist, 8, 2, 1, 4);
    g->addWidget(lbCOMPL, 9, 0);
    g->addWidget(edCOMPL, 9, 1, 1, 5);
}

// Statement flags and the explanatory note.
void TfrCadLancPlanilhas::montaPainelFormulas(QGridLayout *g)
{
    QWidget *p = pnCadastro_Padrao;
    lbConstarNa = nomeia(new QLabel(QStringLiteral("Constar na:"), p), "lbConstarNa");
    lbConstarNa->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    gbConstar = nomeia(new QGroupBox(p), "gbConstar");
    gbConstar->setFlat(true);
    auto *checks = new QHBoxLayout(gbConstar);
    checks->setContentsMargins(0, 0, 0, 0);
    // The boxes are children of gbConstar, so disabling the group disables them too, whatever
    // their own state. Opening them therefore takes both the group and the boxes, as the loading
    // code does.
    auto check = [&](const char *nome, const QString &texto) {
        auto *c = nomeia(new TCheckBox_Padrao_QZM(texto, gbConstar), nome);
        checks->addWidget(c);
        return c;
    };
    ckDLPA = check("ckDLPA", QStringLiteral("DLPA:"));
    ckDMPL = check("ckDMPL", QStringLiteral("DMPL:"));
    CKDOAR = check("CKDOAR", QStringLiteral("Doar:"));
    CKDFC = check("CKDFC", QStringLiteral("DFC:"));
    CKDVA = check("CKDVA", QStringLiteral("DVA:"));
    CKBE = check("CKBE", QStringLiteral("BRE:"));
    ckLalur = check("ckLalur", QStringLiteral("Lalur:"));
    checks->addStretch(1);
    // Comes after the seven boxes are created, since the call works on the members that the lines
    // above fill. The call to HabilitaNota further down waits for the note edit and its label in
    // the same way.
    HabilitaFlags(false);
    edDESCRICAO = nomeia(new QPlainTextEdit(p), "edDESCRICAO");
    edDESCRICAO->setFixedHeight(44);
    edDESCRICAO->setTabChangesFocus(true);
    lbDESCRICAO = rotulo(p, "lbDESCRICAO", QStringLiteral("Nota explicativa:"), edDESCRICAO);
    lbDESCRICAO->setAlignment(Qt::AlignRight | Qt::AlignTop);
    HabilitaNota(false);
    g->addWidget(lbConstarNa, 10, 0);
    g->addWidget(gbConstar, 10, 1, 1, 5);
    g->addWidget(lbDESCRICAO, 11, 0);
    g->addWidget(edDESCRICAO, 11, 1, 1, 5);
}

// Connects the controls to the handlers. Exits by Escape skip the account, credit cost-centre,
// formula and value handlers, so leaving a field that way does not run their checks. The template
// exit has no such test and runs its handler whatever the kind of exit.
void TfrCadLancPlanilhas::ligaEventos()
{
    connect(edCODPLANILHA, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind) { edCODPLANILHAExit(); });
    connect(edDEBITO, &TEdit_Codigo_Search_QZM::OnChange, this, [this] { edDEBITOChange(); });
    connect(edCREDITO, &TEdit_Codigo_Search_QZM::OnChange, this, [this] { edCREDITOChange(); });
    // The direction is stored before the handler runs, so edDEBITOExit can rely on it. It is
    // stored on Escape too, which keeps the direction of an earlier exit from lingering. The
    // credit account follows the same order and shares the same member.
    connect(edDEBITO, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind k) {
        m_saidaAdiante = isForwardExit(k);
        if (k != TExitKind::Escape)
            edDEBITOExit();
    });
    connect(edCREDITO, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind k) {
        m_saidaAdiante = isForwardExit(k);
        if (k != TExitKind::Escape)
            edCREDITOExit();
    });
    connect(edCCC, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind k) {
        if (k != TExitKind::Escape)
            edCCCExit();
    });
    edCODTPHI->SetOnGetReferencia([this](TEdit_Codigo_Search_QZM &) { return edCODTPHIGetReferencia(); });
    // The search calls this with a null manager when there is no result to take; the history
    // handler then does not run and the flag passed by reference stays as it was.
    edCODTPHI->AfterSearch = [this](TEdit_Codigo_Search_QZM &, TDAOFactory *achado, bool &) {
        if (achado)
            edCODTPHIAfterSearch();
    };
    connect(dtDATA, &TEdit_Date_Padrao_QZM::OnEnter, this, [this](TExitKind) { dtDATAEnter(); });
    connect(edFormula, &TEdit_String_Padrao::OnChange, this, [this] { edFormulaChange(); });
    // QLineEdit::textChanged also fires when code sets the text, as when an entry is loaded. A
    // typed change may arrive through both signals, so edFormulaChange has to give the same result
    // when it runs twice.
    connect(edFormula, &QLineEdit::textChanged, this, [this] { edFormulaChange(); });
    connect(edFormula, &TEdit_String_Padrao::OnExit, this, [this](TExitKind k) {
        if (k != TExitKind::Escape)
            edFormulaExit();
    });
    connect(edVALOR, &TEdit_Numerico_Padrao_QZM::OnEnter, this, [this](TExitKind) { edVALOREnter(); });
    connect(edVALOR, &TEdit_Numerico_Padrao_QZM::OnExit, this, [this](TExitKind k) {
        if (k != TExitKind::Escape)
            edVALORExit();
        // Runs after Escape as well, unlike the exit handler: the focus has left the value either
        // way, and the apportionment buttons depend on it.
        HabilitaRateios();
    });
    edVALOR->installEventFilter(this);
    // The apportionment buttons follow the focus and what the value holds.
    connect(edVALOR, &QLineEdit::textChanged, this, [this] { HabilitaRateios(); });
    // This signal covers the whole application, so the slot also runs for focus changes in other
    // windows and should stay cheap. Passing this as the context object ends the connection when
    // the screen is destroyed.
    connect(qApp, &QApplication::focusChanged, this, [this] { HabilitaRateios(); });
    connect(spCC100, &QToolButton::clicked, this, [this] { spCC100Click(); });
    connect(spRateioDebito, &QToolButton::clicked, this, [this] { spRateioDebitoClick(); });
    connect(spRateioCredito, &QToolButton::clicked, this, [this] { spRateioCreditoClick(); });
    connect(spLote, &QToolButton::clicked, this, [this] { spLoteClick(); });
    connect(spFormulasRelatorio, &QToolButton::clicked, this, [this] { spFormulasRelatorioClick(); });
    connect(spNe, &QToolButton::clicked, this, [this] { spNeClick(); });
    // The last edit follows the note, the Lalur box and the complement.
    connect(edCOMPL, &TEdit_Memo_Complemento_QZM::OnEnter, this, [this](TExitKind) { SetLastEdit(); });
    connect(edCOMPL, &TEdit_Memo_Complemento_QZM::OnExit, this, [this](TExitKind) { SetLastEdit(); });
    // The note and the Lalur box report their focus through eventFilter, which calls SetLastEdit
    // when either gains or loses it. Without these two filters the last edit would follow the
    // complement alone.
    edDESCRICAO->installEventFilter(this);
    ckLalur->installEventFilter(this);

    // Complement variables.
    TEditsComplemento &v = edCOMPL->EditsComplemento();
    // Each variable joins a name to the edit that supplies it, optionally with a function that
    // produces the text. M, N and T all read the date edit, the first two through their own
    // functions. PD and CNPJCPF_PD share one participant edit, so their names are what tells them
    // apart. AD and AC share OnAlterandoConta, which receives the item and can thus tell the
    // accounts apart. F has no edit behind it.
    v.Add(QStringLiteral("D"), edDEBITO);
    v.Add(QStringLiteral("C"), edCREDITO);
    v.Add(QStringLiteral("M"), dtDATA, [this](const TEditComplementoItem &i) { return OnAlterandoM(i); });
    v.Add(QStringLiteral("N"), dtDATA, [this](const TEditComplementoItem &i) { return OnAlterandoN(i); });
    v.Add(QStringLiteral("F"), nullptr);
    v.Add(QStringLiteral("T"), dtDATA);
    v.Add(QStringLiteral("AD"), edDEBITO, [this](const TEditComplementoItem &i) { return OnAlterandoConta(i); });
    v.Add(QStringLiteral("AC"), edCREDITO, [this](const TEditComplementoItem &i) { return OnAlterandoConta(i); });
    v.Add(QStringLiteral("DC"), edDCTO);
    v.Add(QStringLiteral("PD"), edCODTERCEIROD);
    v.Add(QStringLiteral("PC"), edCODTERCEIROC);
    v.Add(QStringLiteral("CNPJCPF_PD"), edCODTERCEIROD);
    v.Add(QStringLiteral("CNPJCPF_PC"), edCODTERCEIROC);
}

// Returning true consumes the key, so the value edit never receives one that edVALORKeyDown has
// handled. Focus events are only observed: after SetLastEdit they still go on to the base class
// and the control.
bool TfrCadLancPlanilhas::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edVALOR && event->type() == QEvent::KeyPress) {
        if (edVALORKeyDown(static_cast<QKeyEvent *>(event)))
            return true;
    }
    if ((watched == edDESCRICAO || watched == ckLalur) &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        SetLastEdit();
    return TfrDigitacao_Padrao_QZM::eventFilter(watched, event);
}

// =====================================================================
// Managers and the container
// =====================================================================

TDAOFactory *TfrCadLancPlanilhas::SetDAOFactory()
{
    // The entry manager comes first because both side split managers are obtained from it.
    // FConsultaCCDAO is kept apart from them: loading an entry runs several split queries through
    // it and walks their rows without moving the managers that take part in the post.
    FLancPlaDAO = TLancamentoPlanilhaMGR::CreateMGR(this, true);
    FLancPlaDAO->setObjectName(QStringLiteral("FLancPlaDAO"));
    FLancPlaDAO->SetSearchMaster(QStringLiteral("TfrConsultaPlanilhas"));
    FLancPlaDAO->SetSearch(QStringLiteral("TfrConsultaLancPlanilhas"));
    // The manager creates its two side split managers (in memory) and
    // registers them as its aggregates, debit first.
    FCCDEBDAO = FLancPlaDAO->getCentroCustoDebito();
    FCCCREDAO = FLancPlaDAO->getCentroCustoCredito();
    FLancCCDAO = TLancamentoCCPlanilhaMGR::CreateMgr(this, true);
    FConsultaCCDAO = TLancamentoCCPlanilhaMGR::CreateMgr(this, false);

    TFieldsContainer *fc = FieldsContainer;
    // Template and key, the pair that identifies an entry, are the two fields added with true. The
    // direct cost centres edCCD and edCCC are deliberately absent from this list: the container
    // neither loads, clears nor writes them, so the load, clear and post handlers below do it by
    // hand. A new edit bound to a column needs its own line here.
    fc->Add(edCODPLANILHA, ltInteger, true);
    fc->Add(edCHAVE, ltInteger, true);
    fc->Add(edLOTE, ltString);
    fc->Add(dtDATA, ltDate);
    fc->Add(edDEBITO, ltInteger);
    fc->Add(edCODTERCEIROD, ltInteger);
    fc->Add(edCREDITO, ltInteger);
    fc->Add(edCODTERCEIROC, ltInteger);
    fc->Add(edFormula, ltString);
    fc->Add(edVALOR, ltCurrency);
    fc->Add(cbCONTABILIZACAO, ltComboBox_Index);
    fc->Add(edCODTPHI, ltInteger);
    fc->Add(edDCTO, ltString);
    fc->Add(edCOMPL, ltString);
    fc->Add(ckDLPA, ltBoolean);
    fc->Add(ckDMPL, ltBoolean);
    fc->Add(CKDOAR, ltBoolean);
    fc->Add(CKDFC, ltBoolean);
    fc->Add(CKDVA, ltBoolean);
    fc->Add(CKBE, ltBoolean);
    fc->Add(ckLalur, ltBoolean);
    fc->Add(edDESCRICAO, ltMemo);
    fc->SetExitLastEdit(true);
    // A new entry's key comes from the key service when it is posted.
    fc->SetGeraNovoCodigo(false);
    fc->SetPrivilegioForm(QString::fromLatin1(kCadLancPlanilhasClasse));
    // The handlers follow the life of a record: clear, load, validate, confirm, post. OnValidateOK
    // answers with the inverse of the rule list: when fValidaDadosLancamento returns true, inc
    // becomes false and the confirmation goes on.
    fc->BeforeLoadFields = [this](TFieldsContainer &s) { FieldsContainerBeforeLoadFields(s); };
    fc->AfterLoadFields = [this](TFieldsContainer &s) { FieldsContainerAfterLoadFields(s); };
    fc->OnClearFields = [this](TFieldsContainer &s) { FieldsContainerClearFields(s); };
    // The rule list refuses before anything is written into the row.
    fc->OnValidateOK = [this](TFieldsContainer &, bool &inc) { inc = !fValidaDadosLancamento(edCHAVE, true); };
    fc->BeforeConfirmation = [this](TFieldsContainer &s) { FieldsContainerBeforeConfirmation(s); };
    fc->BeforePost = [this](TFieldsContainer &s, bool &abort) { FieldsContainerBeforePost(s, abort); };
    fc->AfterConfirmation = [this](TFieldsContainer &s) { FieldsContainerAfterConfirmation(s); };
    // findChildren sees just the labels that exist now, so a label created later would not be tied
    // to the container. lbConstarNa is a plain QLabel and is not among them.
    for (TLabel_Padrao_QZM *l : findChildren<TLabel_Padrao_QZM *>())
        l->SetFieldsContainer(fc);
    edCODPLANILHA->SetSearchManager(FLancPlaDAO);
    // The manager's own search lists a template's entries (for the key);
    // the template code is looked up among the templates.
    edCODPLANILHA->SetSearchClass(QStringLiteral("TfrConsultaPlanilhas"));
    return FLancPlaDAO;
}

void TfrCadLancPlanilhas::FormCreate()
{
    TfrDigitacao_Padrao_QZM::FormCreate();
    // Created after the base class has finished its own creation step. The company starts at 0
    // because no template has been chosen yet.
    ParserPlanilhaZorvanta = new TParserPlanilhaZorvanta(this);
    ParserPlanilhaZorvanta->setObjectName(QStringLiteral("ParserPlanilhaZorvanta"));
    ParserPlanilhaZorvanta->setEmpresa(0);
    // Gives the direct centres their neutral state, empty and disabled, before SetLastEdit works
    // out where typing ends.
    EsvaziaCentrosDiretos();
    SetLastEdit();
}

void TfrCadLancPlanilhas::AfterAddButtons() { spCC100->setProperty("imagem", QStringLiteral("spRateio100")); }

void TfrCadLancPlanilhas::FormShow() { TfrDigitacao_Padrao_QZM::FormShow(); }

// Fills the screen when the import screen opens it. Slots 0, 1 and 2 carry template, key and date,
// and an optional slot 3 carries the query behind the import grid. The opener is recognised by the
// parent's object name, compared in upper case. With any other parent, or with fewer than three
// slots, the list is kept and nothing is typed in.
void TfrCadLancPlanilhas::SetListaObj(const TListaObj &prListaObj)
{
    TfrDigitacao_Padrao_QZM::SetListaObj(prListaObj);
    FListaObj = prListaObj;
    m_abertaPelaImportacao = parent() && parent()->objectName().toUpper() == QLatin1String("FRIMPORTACAOPLANILHA");
    if (!m_abertaPelaImportacao || prListaObj.Count() < 3)
        return;
    // Set again on each import opening: a list of exactly three slots gives null, so a query from
    // an earlier opening is not used.
    m_consultaImportacao = prListaObj.Count() > 3 ? prListaObj.As<TConsultaGrupoDAO>(3) : nullptr;
    // Turns a slot into edit text, trying a plain integer, then a boxed integer, string and date,
    // and last the current row of the query. The first match decides: a boxed but invalid date
    // gives an empty text and does not fall back to the grid. Dates come out as dd/MM/yyyy, so 5
    // March 2024 becomes "05/03/2024".
    auto texto = [&](int i, const char *coluna) -> QString {
        if (prListaObj.Kind(i) == TListaObj::SlotKind::Integer)
            return QString::number(prListaObj.Integer(i));
        if (auto *n = prListaObj.As<TInteger_QZM>(i))
            return QString::number(n->GetValor());
        if (auto *s = prListaObj.As<TString_QZM>(i))
            return s->GetValor();
        if (auto *d = prListaObj.As<TDateTime_QZM>(i))
            return d->GetData().isValid() ? d->GetData().toString(QStringLiteral("dd/MM/yyyy")) : QString();
        // Without a boxed value the import grid's current row gives it.
        if (m_consultaImportacao && m_consultaImportacao->Active() && !m_consultaImportacao->IsEmpty()) {
            const Field f = m_consultaImportacao->FN(coluna);
            if (f.IsNull())
                return QString();
            return f.DataType() == FieldType::Date ? f.AsDate().toString(QStringLiteral("dd/MM/yyyy")) : f.AsString();
        }
        return QString();
    };
    // The template goes in before the key, which depends on it. Its exit handler is called by hand
    // because setting the code moves no focus, and the handler's work has to be done before the
    // key is filled.
    edCODPLANILHA->SetCodigo(texto(0, "BDCODPLANILHA"));
    edCODPLANILHAExit();
    edCHAVE->SetCodigo(texto(1, "BDCHAVE"));
    // The key given opens that entry.
    if (spNovoCodigo->isChecked())
        spNovoCodigo->setChecked(false);
    const QString data = texto(2, "BDDATA");
    // An empty or blank date leaves whatever the date edit already shows.
    if (!data.trimmed().isEmpty())
        dtDATA->setText(data);
    edCHAVE->setFocus();
}

// Reads the date of slot 2 afresh at each call: a boxed date, then a string, then the current row
// of the import query. The result is an invalid QDate when there is no source or when a string is
// not in dd/MM/yyyy form, so callers must test isValid().
QDate TfrCadLancPlanilhas::DataImportacao() const
{
    if (FListaObj.Count() < 3)
        return QDate();
    if (auto *d = FListaObj.As<TDateTime_QZM>(2))
        return d->GetData();
    if (auto *s = FListaObj.As<TString_QZM>(2))
        return QDate::fromString(s->GetValor(), QStringLiteral("dd/MM/yyyy"));
    if (m_consultaImportacao && m_consultaImportacao->Active() && !m_consultaImportacao->IsEmpty())
        return m_consultaImportacao->FN("BDDATA").AsDate();
    return QDate();
}

bool TfrCadLancPlanilhas::AbertaPelaImportacao() const { return m_abertaPelaImportacao; }

void TfrCadLancPlanilhas::FormClose()
{
    TfrDigitacao_Padrao_QZM::FormClose();
    // The import sees the entries as they are now.
    if (m_abertaPelaImportacao && m_consultaImportacao)
        m_consultaImportacao->Reload(false);
}

// Keeps its own object filled from the caller's, replacing the one held before. A fresh TRateio
// each time means no line of an earlier debit apportionment survives. Entering the date edit
// discards it again.
void TfrCadLancPlanilhas::setRateiosD(const TRateio &rateio)
{
    FRateiosD = std::make_unique<TRateio>();
    FRateiosD->Assign(rateio);
}

void TfrCadLancPlanilhas::setRateiosC(const TRateio &rateio)
{
    FRateiosC = std::make_unique<TRateio>();
    FRateiosC->Assign(rateio);
}

// Entering the date drops the apportionments of both sides, so they have to be given after the
// date. In an import opening the imported date is also written back on each entry, replacing a
// date typed earlier; an invalid one leaves the edit alone.
void TfrCadLancPlanilhas::dtDATAEnter()
{
    FRateiosD.reset();
    FRateiosC.reset();
    if (m_abertaPelaImportacao) {
        const QDate d = DataImportacao();
        if (d.isValid())
            dtDATA->SetData(d);
    }
}

int TfrCadLancPlanilhas::PlanoContas() const
{
    // With no template there is no company to take a plan from, and 0 stands for that.
    // FieldsContainerBeforePost passes this 0 into the row as it is, both here and for the
    // histories plan.
    return edCODPLANILHA->IsBlank() ? 0 : edCODPLANILHA->GetCodPlanoEmpresa(tcPlanoContas);
}

int TfrCadLancPlanilhas::PlanoHistoricos() const
{
    return edCODPLANILHA->IsBlank() ? 0 : edCODPLANILHA->GetCodPlanoEmpresa(tcPlanoHistorico);
}

int TfrCadLancPlanilhas::PlanoCentroCustos() const
{
    // Here 0 also works as a switch: FieldsContainerBeforePost leaves the direct cost centres
    // alone unless the plan is greater than 0.
    return edCODPLANILHA->IsBlank() ? 0 : edCODPLANILHA->GetCodPlanoEmpresa(tcPlanoCentroCustos);
}

// =====================================================================
// Loading and posting
// =====================================================================

void TfrCadLancPlanilhas::EsvaziaCentrosDiretos()
{
    // Every SetCodigo here is followed by Validar, because no exit of the edit takes place to
    // process the new code.
    for (TEdit_Codigo_Search_QZM *e : {edCCD, edCCC}) {
        e->SetCodigo(QString());
        e->Validar();
    }
    for (QWidget *w : std::initializer_list<QWidget *>{edCCD, spCCD, pnCCD, lbCCD, edCCC, spCCC, pnCCC, lbCCC})
        w->setEnabled(false);
}

void TfrCadLancPlanilhas::FieldsContainerBeforeLoadFields(TFieldsContainer &)
{
    // The container does not know these two edits, so without this the codes of the previous entry
    // would stay, and the load handler would take them for centres of the new one. The toggle is a
    // fit test because loading switches it on when either edit holds a code.
    if (Ligado(spCC100)) {
        for (TEdit_Codigo_Search_QZM *e : {edCCD, edCCC}) {
            e->SetCodigo(QString());
            e->Validar();
        }
    }
}

void TfrCadLancPlanilhas::FieldsContainerClearFields(TFieldsContainer &s) { FieldsContainerBeforeLoadFields(s); }

void TfrCadLancPlanilhas::FieldsContainerAfterLoadFields(TFieldsContainer &)
{
    // A blank key means there is no stored entry whose splits could be read.
    if (edCHAVE->IsBlank())
        return;
    const int planilha = edCODPLANILHA->ValorInteger();
    // The key is read as a 64-bit number, matching chave, while the template code fits an int.
    // Text that is not a number gives 0.
    const qint64 chave = edCHAVE->Codigo().trimmed().toLongLong();
    FLancPlaDAO->CarregaCentrosCusto();
    // 1. One row on each side: both direct cost centres.
    FConsultaCCDAO->getRateio(planilha, chave);
    if (FConsultaCCDAO->RecordCount() <= 2 && FConsultaCCDAO->RecordCount() >= 2) {
        FConsultaCCDAO->First();
        // The two conditions above together mean exactly two rows, but both may belong to one
        // side, as when a debit is divided between two centres. The sides are therefore compared
        // first. Rows with DEBCRE 0 and centre 5, then DEBCRE 1 and centre 8, put 5 in edCCD and 8
        // in edCCC; two rows with DEBCRE 0 fill neither edit here.
        const int lado1 = FConsultaCCDAO->GetDEBCRE();
        FConsultaCCDAO->Next();
        if (FConsultaCCDAO->GetDEBCRE() != lado1)
            for (FConsultaCCDAO->First(); !FConsultaCCDAO->EOF(); FConsultaCCDAO->Next()) {
                TEdit_Codigo_Search_QZM *e = FConsultaCCDAO->GetDEBCRE() != 0 ? edCCC : edCCD;
                e->SetValorInteger(FConsultaCCDAO->GetCODTPCC());
                e->Validar();
            }
    }
    // 2. An edit holding a code is enabled with its button, panel and label.
    for (bool debito : {true, false}) {
        TEdit_Codigo_Search_QZM *e = debito ? edCCD : edCCC;
        // The enabled state decides more than the look: posting takes the code of a side only
        // while its edit is enabled.
        const bool on = !e->IsBlank();
        for (QWidget *w : std::initializer_list<QWidget *>{e, debito ? spCCD : spCCC, debito ? pnCCD : pnCCC,
                                                            debito ? static_cast<QWidget *>(lbCCD) : lbCCC})
            w->setEnabled(on);
    }
    // 3. A side with exactly one row: its direct cost centre.
    for (int lado = 0; lado < 2; ++lado) {
        // The third argument limits the query to one side, 0 for debit and 1 for credit. Several
        // rows on a side are an apportionment, which a single edit cannot show. With one debit row
        // and three credit rows, edCCD receives a code here and edCCC receives none.
        FConsultaCCDAO->getRateio(planilha, chave, lado);
        if (FConsultaCCDAO->RecordCount() == 1) {
            TEdit_Codigo_Search_QZM *e = lado == 0 ? edCCD : edCCC;
            FConsultaCCDAO->First();
            e->SetValorInteger(FConsultaCCDAO->GetCODTPCC());
            e->Validar();
        }
    }
    // 4. The direct cost-centre toggle.
    spCC100->setEnabled(PossuiPlanoCentros());
    // Reads the enabled state set just above, so the two lines must keep their order. Without a
    // cost-centre plan the toggle stays off even if an edit holds a code.
    Liga(spCC100, spCC100->isEnabled() && (!edCCD->IsBlank() || !edCCC->IsBlank()));
    // 5. Statement flags.
    bool algum = false;
    // The seven flags open as one group. An entry with just the DFC box ticked opens all seven, so
    // the others can be ticked too; with none ticked the group stays closed and its toggle is off.
    for (QCheckBox *c : std::initializer_list<QCheckBox *>{ckDLPA, ckDMPL, CKDOAR, CKDFC, CKDVA, CKBE, ckLalur})
        algum = algum || c->isChecked();
    Liga(spFormulasRelatorio, algum);
    lbConstarNa->setEnabled(algum);
    gbConstar->setEnabled(algum);
    for (QCheckBox *c : std::initializer_list<QCheckBox *>{ckDLPA, ckDMPL, CKDOAR, CKDFC, CKDVA, CKBE, ckLalur})
        c->setEnabled(algum);
    // 6. Explanatory note.
    HabilitaNota(!edDESCRICAO->toPlainText().trimmed().isEmpty());
    // Uses the same trimmed test as the line above, so the toggle and the note edit agree. A note
    // made of spaces alone counts as no note.
    Liga(spNe, !edDESCRICAO->toPlainText().trimmed().isEmpty());
    // Stays last, because the last edit depends on the note and the Lalur box, whose states are
    // settled just above.
    SetLastEdit();
}

void TfrCadLancPlanilhas::FieldsContainerBeforeConfirmation(TFieldsContainer &)
{
    // Validated already (OnValidateOK): nothing typed reaches the row when it fails.
}

void TfrCadLancPlanilhas::FieldsContainerBeforePost(TFieldsContainer &, bool &)
{
    // The plan numbers have no edit on the screen, so they are taken from the template's company
    // and put into the row just before it is written. The abort flag is not used: refusals belong
    // to the validation step.
    FLancPlaDAO->SetCODPLAPADRAO(PlanoContas());
    FLancPlaDAO->SetCODHIST(PlanoHistoricos());
    // The direct cost centres go to the table with the entry, in its
    // transaction: a refused post leaves the splits as they were.
    const int plano = PlanoCentroCustos();
    if (plano > 0) {
        // The last argument is the side, 0 for debit and 1 for credit, as in getRateio. A disabled
        // edit sends 0 in place of its code: with centre 5 enabled on the debit side and the
        // credit edit disabled, the calls carry 5 and 0.
        FLancPlaDAO->setCC100(plano, edCCD->isEnabled() ? edCCD->ValorInteger() : 0, 0);
        FLancPlaDAO->setCC100(plano, edCCC->isEnabled() ? edCCC->ValorInteger() : 0, 1);
    }
}

void TfrCadLancPlanilhas::FieldsContainerAfterConfirmation(TFieldsContainer &)
{
    // Counted after the confirmation, so an entry refused by the rule list does not add to the
    // usage.
    TResourceCountQZM::Increment(this, kCadLancPlanilhasRecurso);
}

void uCadLancPlanilhas_Initialization()
{
    // Makes the screen known to the class registry by name. uCadLancPlanilhas_Finalization removes
    // the same name, so the two calls belong together as a pair.
    RegisterClass<TfrCadLancPlanilhas>(QString::fromLatin1(kCadLancPlanilhasClasse));
}

void uCadLancPlanilhas_Finalization() { UnRegisterClass(QString::fromLatin1(kCadLancPlanilhasClasse)); }

} // namespace zorv
