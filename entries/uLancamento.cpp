// The journal-entry screen: layout, managers, opening protocol, key field,
// last-entries grid, loading an entry and the state of the screen.

#include "entries/uLancamento.h"
#include "entries/uLancamento_Comum.h"
#include "entries/TelaLancamentoUtil.h"
#include "entries/LancamentoConsultas.h"

#include "module/Subsystems.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/LancamentoCentroCustoMGR.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/accounting/TDadosLancamento.h"
#include "platform/accounting/TEmpresasMGR.h"
#include "platform/accounting/TPlanosHistoricoMGR.h"
#include "platform/accounting/TTiposLancamentos.h"
#include "platform/accounting/TTransacaoContabil.h"
#include "platform/accounting/TZORV_BASE_LINK_CONT_ONLINEMGR.h"
#include "platform/accounting/TZORV_CONTAS_EMPRESAMGR.h"
#include "platform/accounting/TZORV_EMPRESAS_TLANCARAMGR.h"
#include "platform/accounting/TZORV_EMPRESAS_TLAN_COMPLMGR.h"
#include "platform/accounting/TZORV_EMPRESA_TTRANSLANMGR.h"
#include "platform/db/SchemaInfo.h"
#include "platform/db/Sql.h"
#include "platform/db/TModuloInstance.h"
#include "platform/db/TSQLMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Guarda.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TBloqueioLancamento_QZM.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"
#include "platform/ui/TLabel_Padrao_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TScreenUserConfig.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"
#include "platform/ui/Toolbar.h"

#include <QAction>
#include <QApplication>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv {

namespace {

// This one string is both the name the class is registered and unregistered under and the
// privilege name handed to the two field containers (SetDAOFactory and FormCreate). Changing it
// therefore moves the lookup by class name and the permissions together; openers that pass the
// name as text have to follow.
const char *const kClasse = "TfrLancamento";

// A data module's name when the host created it, else none (a manager
// without template fetches every row at once).
QString dataModule(const char *name)
{
    // The result is handed straight to manager constructors, so a module that is absent is no
    // failure here: the caller simply passes an empty name on. Nothing is cached, so each call
    // looks at the modules that exist at that moment.
    return TModuloInstance::findDataModule(QString::fromLatin1(name)) ? QString::fromLatin1(name) : QString();
}

// The picture of a closed (tick) or open (cross) transaction in the grid.
QIcon iconeTransacao(bool fechada)
{
    QPixmap pm(14, 14);
    // A new pixmap has undefined contents until it is filled. The transparent fill also lets the
    // row's own background, selected or not, show around the two strokes.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(fechada ? QColor(0x2e, 0x7d, 0x32) : QColor(0xc6, 0x28, 0x28), 2.2);
    p.setPen(pen);
    if (fechada) {
        // The tick is two strokes that share the point (5.5, 10.5): a short one down to it and a
        // long one up from it. The cross below is the two diagonals between 3 and 11 of the
        // 14-pixel square.
        p.drawLine(QPointF(2.5, 7.5), QPointF(5.5, 10.5));
        p.drawLine(QPointF(5.5, 10.5), QPointF(11.5, 3.5));
    } else {
        p.drawLine(QPointF(3, 3), QPointF(11, 11));
        p.drawLine(QPointF(11, 3), QPointF(3, 11));
    }
    return QIcon(pm);
}

} // namespace

// =====================================================================
// Construction and layout
// =====================================================================

TfrLancamento::TfrLancamento(QWidget *parent) : TfrDigitacao_Padrao_QZM(parent)
{
    // The build steps depend on each other. montaAtalhos needs spAtalho from montaToolbar and
    // edCOMPL from montaTela, and ligaEventos connects controls of all three, so it comes last. No
    // manager exists yet at this point: they are created in FormCreate, so nothing run from here
    // may rely on FLancamentoDAO or FTransacao.
    setObjectName(QStringLiteral("frLancamento"));
    setWindowTitle(QStringLiteral("Lançamentos contábeis"));
    resize(1024, 700);
    montaToolbar();
    montaTela();
    montaAtalhos();
    ligaEventos();
}

// The flag is raised before the child widgets are deleted. eventFilter is installed on many of
// them and tests it first, so late events go to the base and not to handlers that would touch
// controls already gone. FormDestroy raises the same flag earlier on the ordinary way out.
TfrLancamento::~TfrLancamento() { m_destruindo = true; }

namespace {

using lancamento::descricao;
using lancamento::nomeia;
using lancamento::rotulo;

TEdit_Codigo_Search_ZorvantA *codigo(QWidget *parent, const char *nome, TTipoCodigo tipo, int digitos, int largura)
{
    // Fixes the edit class of the shared template, so that the layout code below states only the
    // object name, the kind of code, the digits and the width. The object name matters beyond
    // layout: pBuscaLancTecla and the auditor's opening find controls by it.
    return lancamento::codigo<TEdit_Codigo_Search_ZorvantA>(parent, nome, tipo, digitos, largura);
}

// Makes a right-aligned amount label that starts at "0,00". The minimum width keeps the figures
// from pushing their neighbours about when a short amount replaces a long one. The day difference,
// the transaction totals and the balance panel are all built from it.
QLabel *valor(QWidget *parent, const char *nome)
{
    auto *l = nomeia(new QLabel(QStringLiteral("0,00"), parent), nome);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(86);
    return l;
}

} // namespace

void TfrLancamento::montaToolbar()
{
    // The screen's buttons take two rows under the base's toolbar: the tools
    // of the entry, then the complements and inquiries.
    auto *tb1 = nomeia(new Toolbar(this), "tlbLancamento");
    auto *tb2 = nomeia(new Toolbar(this), "tlbComplementos");
    // The last argument makes a toggle. Toggles such as spCC100, spTransLan, spNe and
    // spFormulasRelatorio hold screen state that the loading code reads with isChecked() and also
    // sets, so a button that is changed from toggle to plain loses that state and not only its
    // look.
    auto botao = [](Toolbar *tb, const char *nome, const QString &caption, const QString &hint,
                    bool checkable = false) {
        QToolButton *b = tb->AddButton(QString::fromLatin1(nome), caption, hint, QIcon(), QKeySequence(), checkable);
        b->setMinimumWidth(0);
        return b;
    };
    spConsultaDiferenca = botao(tb1, "spConsultaDiferenca", QStringLiteral("Gerenciar"),
                                QStringLiteral("Gerenciar lançamentos..."));
    tb1->AddSeparator();
    spCC100 = botao(tb1, "spCC100", QStringLiteral("CC 100%"),
                    QStringLiteral("Lançamento de valor total direto em um centro de custo..."), true);
    spRateioDebito = botao(tb1, "spRateioDebito", QStringLiteral("Rateio D"), QStringLiteral("Rateio a débito..."));
    spRateioCredito = botao(tb1, "spRateioCredito", QStringLiteral("Rateio C"), QStringLiteral("Rateio a crédito..."));
    spContraPartidaFlutuante = botao(tb1, "spContraPartidaFlutuante", QStringLiteral("Contrapartida"),
                                     QStringLiteral("Contra partida flutuante..."));
    spTransLan = botao(tb1, "spTransLan", QStringLiteral("Transferir"), QStringLiteral("Transferência de lançamento"),
                       true);
    spPlaLanc = botao(tb1, "spPlaLanc", QStringLiteral("Planilha"),
                      QStringLiteral("Importação planilha de lançamentos..."));
    tb1->AddSeparator();
    spFormulasRelatorio = botao(tb1, "spFormulasRelatorio", QStringLiteral("Fórmulas"),
                                QStringLiteral("Fórmulas para relatório|Habilita/desabilita campos (DLPA, DMPL, DOAR, "
                                               "DFC, DVA, BRE)."),
                                true);
    spNe = botao(tb1, "spNe", QStringLiteral("Nota"),
                 QStringLiteral("Nota explicativa|Habilita/desabilita o campo para informar nota explicativa."), true);
    spAtalho = botao(tb1, "spAtalho", QStringLiteral("Atalhos"),
                     QStringLiteral("Atalhos para o campo complemento|Diversos atalhos para auxiliar na elaboração do "
                                    "complemento."));
    spConciliacaoAut = botao(tb1, "spConciliacaoAut", QStringLiteral("Conciliação"),
                             QStringLiteral("Busca conciliação automática"), true);

    spTotLan = botao(tb2, "spTotLan", QStringLiteral("Saldos"), QStringLiteral("Mostrar saldo da contas"), true);
    spFiliais = botao(tb2, "spFiliais", QStringLiteral("Filiais"), QStringLiteral("Detalhar por filiais"));
    spRazaoVideo = botao(tb2, "spRazaoVideo", QStringLiteral("Razão"),
                         QStringLiteral("Abrir razão em vídeo (Ctrl + R)"));
    tb2->AddSeparator();
    spY620 = botao(tb2, "spY620", QStringLiteral("Y620"), QStringLiteral("Método de equivalência patrimonial"));
    spY570 = botao(tb2, "spY570", QStringLiteral("Y570"),
                   QStringLiteral("Demonstrativo do Imposto de Renda e CSLL Retidos na Fonte"));
    spRAS = botao(tb2, "spRAS", QStringLiteral("Subcontas"), QStringLiteral("Razão auxiliar das subcontas"));
    spLanIncorporadoras = botao(tb2, "spLanIncorporadoras", QStringLiteral("Imobiliário"),
                                QStringLiteral("Empreendimento e unidade imobiliária"));
    spCarneLeao = botao(tb2, "spCarneLeao", QStringLiteral("Carnê-Leão"), QStringLiteral("Dados do Carnê Leão"));
    spTarifaBanDESIF = botao(tb2, "spTarifaBanDESIF", QStringLiteral("DES-IF"), QStringLiteral("DES-IF"));
    spProdutorRural = botao(tb2, "spProdutorRural", QStringLiteral("Produtor rural"),
                            QStringLiteral("Dados do produtor rural"));
    // The toggles of the grid and of the search sit with the inquiries.
    tb2->AddSeparator();
    spConsultaTransacao = botao(tb2, "spConsultaTransacao", QStringLiteral("Transação"),
                                QStringLiteral("Lançamentos por transação"), true);
    spFiltroRapido = botao(tb2, "spFiltroRapido", QStringLiteral("Posicionar"),
                           QStringLiteral("Posicionar o foco no lançamento na consulta de lançamentos"), true);

    // Position 0 belongs to the base's toolbar, so the rows go in at 1 and 2, in this order;
    // inserting the second one first would swap them. The menus are attached afterwards, because
    // montaMenusToolbar uses buttons of both rows.
    LayoutTela()->insertWidget(1, tb1);
    LayoutTela()->insertWidget(2, tb2);
    montaMenusToolbar();
}

// Menus of the drop-down buttons; the complement buttons start disabled.
void TfrLancamento::montaMenusToolbar()
{
    pmGerencial = nomeia(new QMenu(this), "pmGerencial");
    miConsultarDiferencas = pmGerencial->addAction(QStringLiteral("Consultar diferenças"));
    miConsultarDiferencas->setObjectName(QStringLiteral("miConsultarDiferencas"));
    miTransacoesAbertas = pmGerencial->addAction(QStringLiteral("Transações abertas"));
    miTransacoesAbertas->setObjectName(QStringLiteral("miTransacoesAbertas"));
    miGerarTransacao = pmGerencial->addAction(QStringLiteral("Gerar transação manual"));
    miGerarTransacao->setObjectName(QStringLiteral("miGerarTransacao"));
    spRecuperacaoLancamentos = pmGerencial->addAction(QStringLiteral("Recuperação de lançamentos"));
    spRecuperacaoLancamentos->setObjectName(QStringLiteral("spRecuperacaoLancamentos"));
    // With InstantPopup a press opens the menu at once and the button has no action of its own.
    // That is why ligaEventos connects the menu's actions and not the button's clicked signal; a
    // slot on the button would not be reached this way.
    spConsultaDiferenca->setMenu(pmGerencial);
    spConsultaDiferenca->setPopupMode(QToolButton::InstantPopup);

    // Builds the two-entry menu, debit first and credit second, for a complement that is kept per
    // side. The two actions come back through the reference parameters, so each call fills its own
    // pair of members, and the menu itself is the return value.
    auto menuLados = [this](QToolButton *b, const char *menu, const char *d, const char *c, QAction *&miD,
                            QAction *&miC) {
        auto *m = nomeia(new QMenu(this), menu);
        miD = m->addAction(QStringLiteral("Conta a débito"));
        miD->setObjectName(QString::fromLatin1(d));
        miC = m->addAction(QStringLiteral("Conta a crédito"));
        miC->setObjectName(QString::fromLatin1(c));
        b->setMenu(m);
        b->setPopupMode(QToolButton::InstantPopup);
        return m;
    };
    pmRAS = menuLados(spRAS, "pmRAS", "miRASD", "miRASC", miRASD, miRASC);
    pmLanIncorporadoras =
        menuLados(spLanIncorporadoras, "pmLanIncorporadoras", "miLancIncD", "miLancIncC", miLancIncD, miLancIncC);
    pmCarneLeao = menuLados(spCarneLeao, "pmCarneLeao", "miCarneLeaoD", "miCarneLeaoC", miCarneLeaoD, miCarneLeaoC);
    pmLanDESIF = menuLados(spTarifaBanDESIF, "pmLanDESIF", "miLanDESIFD", "miLanDESIFC", miLanDESIFD, miLanDESIFC);

    // Complement buttons live only while the value field has the focus.
    for (QToolButton *b : {spY620, spY570, spRAS, spLanIncorporadoras, spCarneLeao, spTarifaBanDESIF, spProdutorRural,
                           spRateioDebito, spRateioCredito, spContraPartidaFlutuante, spRazaoVideo, spAtalho, spFiliais})
        b->setEnabled(false);
    // The actions are disabled on their own as well as their buttons. Enabling a complement
    // therefore takes two steps: the button, or the menu cannot be opened, and the action of the
    // side in question, or its line stays grey inside the open menu.
    for (QAction *a : {miRASD, miRASC, miLancIncD, miLancIncC, miCarneLeaoD, miCarneLeaoC, miLanDESIFD, miLanDESIFC})
        a->setEnabled(false);
}

// The order of the panels is also an order of creation. montaPainelCabecalho comes first because
// the edits of later panels take edCODEMP as their master, and montaOrdemEComponentes comes last
// because it chains and wires controls from all panels. Within raiz the grid of the last entries
// is the part added with a stretch, so it takes the spare height.
void TfrLancamento::montaTela()
{
    QWidget *p = pnCadastro_Padrao;
    auto *raiz = new QVBoxLayout(p);
    raiz->setContentsMargins(8, 6, 8, 4);
    raiz->setSpacing(4);

    QGridLayout *cab = montaPainelCabecalho(p);
    montaPainelData(p, cab);
    raiz->addLayout(cab);
    raiz->addWidget(montaPainelLados(p));
    QGridLayout *corpo = montaPainelValor(p);
    montaPainelDocumento(p, corpo);
    montaPainelFormulas(p, corpo);
    raiz->addLayout(corpo);
    montaPainelTransacao(p, raiz);
    montaPainelSaldos(p);
    raiz->addWidget(pnSaldos);
    montaBarraStatus();
    montaOrdemEComponentes();
}

// Head: company, reference, key, transaction.
QGridLayout *TfrLancamento::montaPainelCabecalho(QWidget *p)
{
    // The grid is returned without a parent: montaPainelData adds rows 1 and 2 to it before
    // montaTela puts it into the main layout. Row 0 is filled here, columns 0 to 10, and the rows
    // below span the same columns.
    auto *cab = new QGridLayout;
    cab->setHorizontalSpacing(6);
    cab->setVerticalSpacing(4);
    edCODEMP = codigo(p, "edCODEMP", tcEmpresas, 9, 80);
    pnDESCEMP = descricao(p, "pnDESCEMP");
    lbCODEMP = rotulo(p, "lbCODEMP", QStringLiteral("Empresa:"), edCODEMP);
    edCODEMP->SetPainelDescricao(pnDESCEMP);
    edCODEMP->SetBotaoSearch(spConsulta_Digitacao);
    dtMes = nomeia(new TEdit_String_Padrao(p), "dtMes");
    dtMes->setMaxLength(2);
    // Zero is admitted as a month, and likewise as a year below, because 00/0000 is a real state
    // of the screen: SetListaObj writes it to leave the reference period open, and the loading
    // code takes a zero as "no reference to update".
    dtMes->setValidator(new QIntValidator(0, 12, dtMes));
    dtMes->setFixedWidth(30);
    dtMes->setAlignment(Qt::AlignCenter);
    dtAno = nomeia(new TEdit_String_Padrao(p), "dtAno");
    dtAno->setMaxLength(4);
    dtAno->setValidator(new QIntValidator(0, 9999, dtAno));
    dtAno->setFixedWidth(46);
    dtAno->setAlignment(Qt::AlignCenter);
    lbReferencia = rotulo(p, "lbReferencia", QStringLiteral("Referência:"), dtMes);
    // A key that does not exist is the field container's question (a new
    // entry?), so the key edit itself takes any number; F9 searches entries.
    edCHAVE = codigo(p, "edCHAVE", tcNenhum, 9, 90);
    // A key identifies an entry only together with its company, which is why the company edit is
    // the master here and why the queries of this screen bind both numbers. The same holds for
    // edTransacao below.
    edCHAVE->SetEditMaster(edCODEMP);
    lbCHAVE = rotulo(p, "lbCHAVE", QStringLiteral("Chave:"), edCHAVE);
    // Numbers typed by hand may be new transactions: any number is taken.
    edTransacao = codigo(p, "edTransacao", tcNenhum, 9, 90);
    edTransacao->SetEditMaster(edCODEMP);
    edTransacao->SetAceitaRetornoNulo(true);
    edTransacao->setEnabled(false);
    lbTransacao = rotulo(p, "lbTransacao", QStringLiteral("Transação Sped:"), edTransacao);
    lbTransacao->setToolTip(QStringLiteral("Selecionar transação"));
    lbTransacao->setCursor(Qt::PointingHandCursor);

    auto *ref = new QHBoxLayout;
    ref->setSpacing(2);
    ref->addWidget(dtMes);
    ref->addWidget(new QLabel(QStringLiteral("/"), p));
    ref->addWidget(dtAno);
    cab->addWidget(lbCODEMP, 0, 0);
    cab->addWidget(edCODEMP, 0, 1);
    cab->addWidget(pnDESCEMP, 0, 2, 1, 3);
    cab->addWidget(lbReferencia, 0, 5);
    cab->addLayout(ref, 0, 6);
    cab->addWidget(lbCHAVE, 0, 7);
    cab->addWidget(edCHAVE, 0, 8);
    cab->addWidget(lbTransacao, 0, 9);
    cab->addWidget(edTransacao, 0, 10);
    return cab;
}

// Date, extemporaneous date, day difference, entry type.
void TfrLancamento::montaPainelData(QWidget *p, QGridLayout *cab)
{
    dtDATA = nomeia(new TEdit_Date_Padrao_QZM(p), "dtDATA");
    dtDATA->setFixedWidth(96);
    dtDATA->SetAceitaVazio(true);
    lbDATA = rotulo(p, "lbDATA", QStringLiteral("Data:"), dtDATA, true);
    ckLancaExtemporaneo = nomeia(new TCheckBox_Padrao_QZM(QStringLiteral("Data do lançamento extemporâneo"), p),
                                 "ckLancaExtemporaneo");
    // The checkbox and its date start disabled and are not switched on by the layout.
    // pHabilitaExtemporaneo decides about them; the key handlers call it after they have settled
    // FCongelarExtemporaneo, so that flag has to be right before the call.
    ckLancaExtemporaneo->setEnabled(false);
    dtDataExtemporaneo = nomeia(new TEdit_Date_Padrao_QZM(p), "dtDataExtemporaneo");
    dtDataExtemporaneo->setFixedWidth(96);
    dtDataExtemporaneo->setEnabled(false);
    // This date has no label built by rotulo, since the checkbox beside it serves as one. The
    // property carries the text instead, as it does for the participant, cost-centre and branch
    // edits.
    dtDataExtemporaneo->setProperty("caption", QStringLiteral("Data do lançamento extemporâneo"));
    imExtemporaneo = nomeia(new QLabel(p), "imExtemporaneo");
    imExtemporaneo->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    imExtemporaneo->setToolTip(QStringLiteral(
        "Lançamento extemporâneo: a correção de um lançamento de um período cuja ECD já foi autenticada é feita por "
        "um lançamento extemporâneo,\ncom a data do lançamento corrigido. Ele é exportado no registro I250 com a "
        "indicação própria de lançamento extemporâneo."));
    imExtemporaneo->setCursor(Qt::WhatsThisCursor);
    lbDiferencaData = nomeia(new QLabel(QStringLiteral("Diferenças na data:"), p), "lbDiferencaData");
    lbDiferencaDt = valor(p, "lbDiferencaDt");
    lbTipoLan = nomeia(new QLabel(p), "lbTipoLan");
    // A long caption takes the room there is (its whole text in the tip),
    // never widening the screen.
    lbTipoLan->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lbTipoLan->setMinimumWidth(0);
    lbTipoLan->setWordWrap(false);

    cab->addWidget(lbDATA, 1, 0);
    cab->addWidget(dtDATA, 1, 1);
    auto *ext = new QHBoxLayout;
    ext->setSpacing(4);
    ext->addWidget(ckLancaExtemporaneo);
    ext->addWidget(dtDataExtemporaneo);
    ext->addWidget(imExtemporaneo);
    ext->addSpacing(12);
    ext->addWidget(lbDiferencaData);
    ext->addWidget(lbDiferencaDt);
    ext->addStretch(1);
    cab->addLayout(ext, 1, 2, 1, 9);
    // The entry-type caption has a line of its own: its texts are long.
    cab->addWidget(lbTipoLan, 2, 1, 1, 10);
    // Column 2 holds the company's description in row 0 and begins the wide cells of the rows
    // below, so giving it the stretch lets the texts grow while the edits keep their fixed widths.
    cab->setColumnStretch(2, 1);
}

// The debit and credit sides: account, participant, cost centre.
QFrame *TfrLancamento::montaPainelLados(QWidget *p)
{
    auto *lados = new QGridLayout;
    lados->setHorizontalSpacing(6);
    lados->setVerticalSpacing(4);
    // Builds one whole side at a column offset: label at col, edit at col + 1, description at col
    // + 2. The debit side gets col 0 and uses columns 0 to 2, the credit side gets col 4 and uses
    // 4 to 6, and column 3 stays as a 14-pixel gap. A change made here reaches both sides; what
    // differs between them hangs on the debito argument.
    auto lado = [&](int col, bool debito) {
        auto *conta = codigo(p, debito ? "edDebito" : "edCredito", tcContasPlanoContasAnalitica, 10, 90);
        auto *pnConta = descricao(p, debito ? "pnDebito" : "pnCredito");
        conta->SetEditMaster(edCODEMP);
        conta->SetPainelDescricao(pnConta);
        conta->SetAceitaRetornoNulo(true);
        auto *lbConta = rotulo(p, debito ? "lbDebito" : "lbCredito",
                               debito ? QStringLiteral("Débito:") : QStringLiteral("Crédito:"), conta, true);
        auto *ter = codigo(p, debito ? "edCODTERCEIROD" : "edCODTERCEIROC", tcParticipante, 9, 90);
        auto *pnTer = descricao(p, debito ? "pnCODTERCEIROD" : "pnCODTERCEIROC");
        // Unlike the account and the cost centre, the participant edit gets no master company. It
        // also returns bdCODTER from the row its search finds, and that found row is later read
        // again for the CNPJ/CPF variables of the complement.
        ter->SetPainelDescricao(pnTer);
        ter->SetAceitaRetornoNulo(true);
        ter->SetCampoRetorno(QStringLiteral("bdCODTER"));
        ter->setEnabled(false);
        auto *lbTer = rotulo(p, debito ? "lbCODTERCEIROD" : "lbCODTERCEIROC", QStringLiteral("Participante:"), ter);
        lbTer->setEnabled(false);
        ter->setProperty("caption", debito ? QStringLiteral("Participante a débito") : QStringLiteral("Participante a crédito"));
        auto *cc = codigo(p, debito ? "edCCD" : "edCCC", tcCentroPlanoCentroCustos, 10, 90);
        auto *pnCc = descricao(p, debito ? "pnCCD" : "pnCCC");
        cc->SetEditMaster(edCODEMP);
        cc->SetPainelDescricao(pnCc);
        cc->SetAceitaRetornoNulo(true);
        cc->SetCampoRetorno(QStringLiteral("bdCODTPCC"));
        // Cost centres start disabled because they are usable only in the direct mode of spCC100.
        // FormCreate confirms this with pHabilitaLancamentoCC(false), and SetEnableComponentes
        // leaves the decision to pHabilitaContasCC rather than enabling them with the other
        // fields.
        cc->setEnabled(false);
        cc->setProperty("caption", debito ? QStringLiteral("Centro de custo a débito")
                                          : QStringLiteral("Centro de custo a crédito"));
        auto *lbCc = rotulo(p, debito ? "lbCCD" : "lbCCC", QStringLiteral("Centro de custo:"), cc, true);
        lbCc->setEnabled(false);
        lados->addWidget(lbConta, 0, col);
        lados->addWidget(conta, 0, col + 1);
        lados->addWidget(pnConta, 0, col + 2);
        lados->addWidget(lbTer, 1, col);
        lados->addWidget(ter, 1, col + 1);
        lados->addWidget(pnTer, 1, col + 2);
        lados->addWidget(lbCc, 2, col);
        lados->addWidget(cc, 2, col + 1);
        lados->addWidget(pnCc, 2, col + 2);
        lados->setColumnStretch(col + 2, 1);
        // The locals become members only here, once the side is complete. Code inside the lambda
        // must therefore use conta, ter and cc: edDebito or edCredito still hold their former
        // value while the side is being built.
        if (debito) {
            edDebito = conta, pnDebito = pnConta, lbDebito = lbConta;
            edCODTERCEIROD = ter, pnCODTERCEIROD = pnTer, lbCODTERCEIROD = lbTer;
            edCCD = cc, pnCCD = pnCc, lbCCD = lbCc;
        } else {
            edCredito = conta, pnCredito = pnConta, lbCredito = lbConta;
            edCODTERCEIROC = ter, pnCODTERCEIROC = pnTer, lbCODTERCEIROC = lbTer;
            edCCC = cc, pnCCC = pnCc, lbCCC = lbCc;
        }
    };
    lado(0, true);
    lados->setColumnMinimumWidth(3, 14);
    lado(4, false);
    auto *boxLados = nomeia(new QFrame(p), "pnLados");
    boxLados->setFrameShape(QFrame::StyledPanel);
    boxLados->setLayout(lados);
    lados->setContentsMargins(6, 4, 6, 4);
    return boxLados;
}

// Value, book, history and the complement.
QGridLayout *TfrLancamento::montaPainelValor(QWidget *p)
{
    // This grid is shared by three builders: value and complement fill rows 0 and 1 here,
    // montaPainelDocumento fills row 2, and montaPainelFormulas fills rows 3 and 4. All of them
    // work on columns 0 to 9, so wide cells start at column 5 with a span of 5 or at column 1 with
    // a span of 9. A new column means adjusting those spans.
    auto *corpo = new QGridLayout;
    corpo->setHorizontalSpacing(6);
    corpo->setVerticalSpacing(4);
    edVALOR = nomeia(new TEdit_Numerico_Padrao_QZM(p), "edVALOR");
    edVALOR->SetDigitosInteiros(12);
    edVALOR->SetDigitosDecimais(2);
    edVALOR->setFixedWidth(110);
    edVALOR->setToolTip(QStringLiteral("|F2 - Retona o número máximo suportado pelo campo. "));
    lbVALOR = rotulo(p, "lbVALOR", QStringLiteral("Valor:"), edVALOR, true);
    cbCONTABILIZACAO = nomeia(new TComboBox_Padrao_QZM(p), "cbCONTABILIZACAO");
    // The order of these items is data. The combo is bound by index, and the book remembered by
    // the transaction is put back with setCurrentIndex, so 0 is Ambas, 1 is Fiscal and 2 is
    // Societária in stored entries too. Add new items at the end; inserting one would change the
    // meaning of entries already saved.
    cbCONTABILIZACAO->SetItems({QStringLiteral("Ambas"), QStringLiteral("Fiscal"), QStringLiteral("Societária")});
    cbCONTABILIZACAO->setCurrentIndex(0);
    lbCONTABILIZACAO = rotulo(p, "lbCONTABILIZACAO", QStringLiteral("Contabilização:"), cbCONTABILIZACAO, true);
    edCODTPHI = codigo(p, "edCODTPHI", tcHistPlanoHistoricos, 10, 70);
    edCODTPHI->SetEditMaster(edCODEMP);
    edCODTPHI->SetAceitaRetornoNulo(true);
    edCODTPHI->setToolTip(
        QStringLiteral("[Ctrl+F9] - Consulta históricos configurados por conta|Movimenta entre as contas [Ctrl + <- ->]"));
    pnHist = descricao(p, "pnHist");
    edCODTPHI->SetPainelDescricao(pnHist);
    lbCODTPHI = rotulo(p, "lbCODTPHI", QStringLiteral("Histórico:"), edCODTPHI, true);
    corpo->addWidget(lbVALOR, 0, 0);
    corpo->addWidget(edVALOR, 0, 1);
    corpo->addWidget(lbCONTABILIZACAO, 0, 2);
    corpo->addWidget(cbCONTABILIZACAO, 0, 3);
    corpo->addWidget(lbCODTPHI, 0, 4);
    auto *hist = new QHBoxLayout;
    hist->setSpacing(6);
    hist->addWidget(edCODTPHI);
    hist->addWidget(pnHist, 1);
    corpo->addLayout(hist, 0, 5, 1, 5);

    // --- complement --------------------------------------------------------------------
    edCOMPL = nomeia(new TEdit_Memo_Complemento_QZM(p), "edCOMPL");
    edCOMPL->SetMaxLength(0);   // the limit is checked on confirmation, with its message
    edCOMPL->setToolTip(QStringLiteral("(Ctrl + Esquerda) ou (Ctrl + Direita) para navegar entre complementos dos "
                                       "últimos 40 lançamentos."));
    edCOMPL->setFixedHeight(44);
    // Without this a Tab typed in the memo would become part of the text and the keyboard user
    // could not leave the field, which sits in the middle of the tab chain. The explanatory note
    // gets the same setting.
    edCOMPL->setTabChangesFocus(true);
    lbCOMPL = rotulo(p, "lbCOMPL", QStringLiteral("Complemento:"), edCOMPL, true);
    lbCOMPL->setAlignment(Qt::AlignRight | Qt::AlignTop);
    corpo->addWidget(lbCOMPL, 1, 0);
    corpo->addWidget(edCOMPL, 1, 1, 1, 9);
    return corpo;
}

// Document, FCont, batch, branch entry.
void TfrLancamento::montaPainelDocumento(QWidget *p, QGridLayout *corpo)
{
    edDCTO = nomeia(new TEdit_String_Padrao(p), "edDCTO");
    edDCTO->setMaxLength(15);
    edDCTO->setFixedWidth(110);
    edDCTO->setEnabled(false);
    lbDcto = rotulo(p, "lbDcto", QStringLiteral("Documento:"), edDCTO, true);
    cbTipoFCont = nomeia(new TComboBox_Padrao_QZM(p), "cbTipoFCont");
    // As with the book, the position is what gets stored. The index -1 is used as well:
    // FieldsContainerClearFields and FieldsContainerAfterInsert set it to show no type at all when
    // FCont is off or no company is typed, which is different from item 0, "Não exporta".
    cbTipoFCont->SetItems({QStringLiteral("Não exporta"), QStringLiteral("X-Lançamento de eXpurgo"),
                           QStringLiteral("F-Lançamento Fiscal")});
    cbTipoFCont->setCurrentIndex(0);
    // The list shows the whole texts; the closed combo needs less room.
    cbTipoFCont->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbTipoFCont->setMinimumContentsLength(14);
    cbTipoFCont->view()->setMinimumWidth(220);
    lbTipoFCont = rotulo(p, "lbTipoFCont", QStringLiteral("Tipo FCont:"), cbTipoFCont, true);
    edLOTE = nomeia(new TEdit_String_Padrao(p), "edLOTE");
    edLOTE->setMaxLength(10);
    edLOTE->setFixedWidth(90);
    lbLOTE = rotulo(p, "lbLOTE", QStringLiteral("Lote:"), edLOTE, true);
    cbTipoLancFilial = nomeia(new TComboBox_Padrao_QZM(p), "cbTipoLancFilial");
    // Bound by index too, and index 0 has a further role: SetLastEdit accepts this combo as the
    // last field of the screen only while it stands on "Nenhum". With a side chosen it is passed
    // over.
    cbTipoLancFilial->SetItems({QStringLiteral("Nenhum"), QStringLiteral("Débito"), QStringLiteral("Crédito")});
    cbTipoLancFilial->setCurrentIndex(0);
    cbTipoLancFilial->setEnabled(false);
    lbTIPOLANCFILIAL = rotulo(p, "lbTIPOLANCFILIAL", QStringLiteral("Lançar a:"), cbTipoLancFilial);
    lbTIPOLANCFILIAL->setEnabled(false);
    edFILIAL = codigo(p, "edFILIAL", tcEmpresas_Filiais, 9, 70);
    edFILIAL->SetEditMaster(edCODEMP);
    edFILIAL->SetAceitaRetornoNulo(true);
    edFILIAL->setEnabled(false);
    edFILIAL->setProperty("caption", QStringLiteral("Filial"));
    lbFILIAL = rotulo(p, "lbFILIAL", QStringLiteral("na"), edFILIAL);
    lbFILIAL->setEnabled(false);
    spFILIAL = nomeia(new QToolButton(p), "spFILIAL");
    spFILIAL->setText(QStringLiteral("…"));
    // The button stays out of the focus chain, so neither Tab nor a click on it takes the focus
    // from the branch edit. The edit's exit handler is thus not set off by merely opening the
    // search.
    spFILIAL->setFocusPolicy(Qt::NoFocus);
    spFILIAL->setEnabled(false);
    edFILIAL->SetBotaoSearch(spFILIAL);
    pnFILIAL = descricao(p, "pnFILIAL");
    pnFILIAL->setMinimumWidth(50);
    edFILIAL->SetPainelDescricao(pnFILIAL);
    corpo->addWidget(lbDcto, 2, 0);
    corpo->addWidget(edDCTO, 2, 1);
    corpo->addWidget(lbTipoFCont, 2, 2);
    corpo->addWidget(cbTipoFCont, 2, 3);
    corpo->addWidget(lbLOTE, 2, 4);
    auto *filial = new QHBoxLayout;
    filial->setSpacing(6);
    filial->addWidget(edLOTE);
    filial->addSpacing(4);
    filial->addWidget(lbTIPOLANCFILIAL);
    filial->addWidget(cbTipoLancFilial);
    filial->addWidget(lbFILIAL);
    filial->addWidget(edFILIAL);
    filial->addWidget(spFILIAL);
    filial->addWidget(pnFILIAL, 1);
    corpo->addLayout(filial, 2, 5, 1, 5);
}

// Transfer, report formulas and the explanatory note.
void TfrLancamento::montaPainelFormulas(QWidget *p, QGridLayout *corpo)
{
    // The transfer controls live in a frame of their own, so disabling the frame disables the
    // label, edit and button in one go. SetControlesTransferenciaLancamento is the place that
    // switches them, following the spTransLan toggle.
    pnCODTRANSLAN = nomeia(new QFrame(p), "pnCODTRANSLAN");
    auto *trans = new QHBoxLayout(pnCODTRANSLAN);
    trans->setContentsMargins(0, 0, 0, 0);
    trans->setSpacing(6);
    edCODEMPTRANS = codigo(pnCODTRANSLAN, "edCODEMPTRANS", tcEmpresas_Filiais, 9, 70);
    edCODEMPTRANS->SetEditMaster(edCODEMP);
    edCODEMPTRANS->SetAceitaRetornoNulo(true);
    lbCODEMPTRANS = rotulo(pnCODTRANSLAN, "lbCODEMPTRANS", QStringLiteral("Transferir para:"), edCODEMPTRANS);
    spConsultaTRansLan = nomeia(new QToolButton(pnCODTRANSLAN), "spConsultaTRansLan");
    spConsultaTRansLan->setText(QStringLiteral("…"));
    spConsultaTRansLan->setFocusPolicy(Qt::NoFocus);
    edCODEMPTRANS->SetBotaoSearch(spConsultaTRansLan);
    pnCODEMPTRANS = descricao(pnCODTRANSLAN, "pnCODEMPTRANS");
    pnCODEMPTRANS->setMinimumWidth(50);
    edCODEMPTRANS->SetPainelDescricao(pnCODEMPTRANS);
    trans->addWidget(lbCODEMPTRANS);
    trans->addWidget(edCODEMPTRANS);
    trans->addWidget(spConsultaTRansLan);
    trans->addWidget(pnCODEMPTRANS, 1);
    pnCODTRANSLAN->setEnabled(false);

    lbConstarNa = nomeia(new QLabel(QStringLiteral("Constar na:"), p), "lbConstarNa");
    lbConstarNa->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbConstarNa->setEnabled(false);
    gbConstar = nomeia(new QGroupBox(p), "gbConstar");
    gbConstar->setFlat(true);
    auto *checks = new QHBoxLayout(gbConstar);
    checks->setContentsMargins(0, 0, 0, 0);
    checks->setSpacing(10);
    // Each call adds the box at the end of the row, so the order of the calls is the order on the
    // screen. The boxes are children of gbConstar and become unusable when it is disabled, which
    // is why SetLastEdit asks about gbConstar before it settles on ckLalur.
    auto check = [&](const char *nome, const QString &texto) {
        auto *c = nomeia(new TCheckBox_Padrao_QZM(texto, gbConstar), nome);
        checks->addWidget(c);
        return c;
    };
    ckDLPA = check("ckDLPA", QStringLiteral("DLPA"));
    ckDMPL = check("ckDMPL", QStringLiteral("DMPL"));
    CKDOAR = check("CKDOAR", QStringLiteral("Doar"));
    CKDFC = check("CKDFC", QStringLiteral("DFC"));
    CKDVA = check("CKDVA", QStringLiteral("DVA"));
    CKBE = check("CKBE", QStringLiteral("BRE"));
    ckLalur = check("ckLalur", QStringLiteral("Lalur"));
    checks->addStretch(1);
    gbConstar->setEnabled(false);
    corpo->addWidget(pnCODTRANSLAN, 3, 0, 1, 4);
    corpo->addWidget(lbConstarNa, 3, 4);
    corpo->addWidget(gbConstar, 3, 5, 1, 5);

    // --- explanatory note --------------------------------------------------------------
    edDESCRICAO = nomeia(new QPlainTextEdit(p), "edDESCRICAO");
    edDESCRICAO->setFixedHeight(34);
    edDESCRICAO->setTabChangesFocus(true);
    edDESCRICAO->setEnabled(false);
    lbDESCRICAO = rotulo(p, "lbDESCRICAO", QStringLiteral("Nota explicativa:"), edDESCRICAO);
    lbDESCRICAO->setAlignment(Qt::AlignRight | Qt::AlignTop);
    lbDESCRICAO->setEnabled(false);
    corpo->addWidget(lbDESCRICAO, 4, 0);
    corpo->addWidget(edDESCRICAO, 4, 1, 1, 9);
    corpo->setColumnStretch(9, 1);
}

// The last entries and the transaction totals.
void TfrLancamento::montaPainelTransacao(QWidget *p, QVBoxLayout *raiz)
{
    grLancamentos = nomeia(new TDBGrid_Padrao_QZM(p), "grLancamentos");
    grLancamentos->setMinimumHeight(110);
    // The last column takes the width that is left. FormCreate adds the complement last, so the
    // free text is what grows with the window; a column added after it would take over that role.
    grLancamentos->horizontalHeader()->setStretchLastSection(true);
    raiz->addWidget(grLancamentos, 1);

    pnTransacao = nomeia(new QFrame(p), "pnTransacao");
    auto *tr = new QHBoxLayout(pnTransacao);
    tr->setContentsMargins(4, 2, 4, 2);
    lbTransDeb = nomeia(new QLabel(QStringLiteral("Total de débito da transação:"), pnTransacao), "lbTransDeb");
    lbTransDebVal = valor(pnTransacao, "lbTransDebVal");
    lbTransCred = nomeia(new QLabel(QStringLiteral("Total de crédito da transação:"), pnTransacao), "lbTransCred");
    lbTransCredVal = valor(pnTransacao, "lbTransCredVal");
    lbDiferencaTransacao =
        nomeia(new QLabel(QStringLiteral("Diferenças na transação:"), pnTransacao), "lbDiferencaTransacao");
    lbDiferencaTran = valor(pnTransacao, "lbDiferencaTran");
    tr->addWidget(lbTransDeb);
    tr->addWidget(lbTransDebVal);
    tr->addSpacing(16);
    tr->addWidget(lbTransCred);
    tr->addWidget(lbTransCredVal);
    tr->addSpacing(16);
    tr->addWidget(lbDiferencaTransacao);
    tr->addWidget(lbDiferencaTran);
    tr->addStretch(1);
    raiz->addWidget(pnTransacao);
}

// The balances of the day and of the month of both accounts.
void TfrLancamento::montaPainelSaldos(QWidget *p)
{
    pnSaldos = nomeia(new QFrame(p), "pnSaldos");
    pnSaldos->setFrameShape(QFrame::StyledPanel);
    auto *sg = new QGridLayout(pnSaldos);
    sg->setContentsMargins(6, 2, 6, 2);
    sg->setHorizontalSpacing(8);
    sg->setVerticalSpacing(0);
    auto cabecalho = [&](const char *nome, const QString &texto) {
        auto *l = nomeia(new QLabel(texto, pnSaldos), nome);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont f = l->font();
        f.setPointSizeF(f.pointSizeF() * 0.92);
        l->setFont(f);
        return l;
    };
    lbContas = cabecalho("lbContas", QStringLiteral("contas"));
    lbContas->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lbSaldosDoDia = cabecalho("lbSaldosDoDia", QStringLiteral("saldos do dia"));
    lbSaldosDoDia->setAlignment(Qt::AlignCenter);
    lbSaldosDoMes = cabecalho("lbSaldosDoMes", QStringLiteral("saldos do mês"));
    lbSaldosDoMes->setAlignment(Qt::AlignCenter);
    lbDiaAnterior = cabecalho("lbDiaAnterior", QStringLiteral("anterior"));
    lbDiaDebito = cabecalho("lbDiaDebito", QStringLiteral("débito"));
    lbDiaCredito = cabecalho("lbDiaCredito", QStringLiteral("crédito"));
    lbDiaAtual = cabecalho("lbDiaAtual", QStringLiteral("atual"));
    lbMesAnterior = cabecalho("lbMesAnterior", QStringLiteral("anterior"));
    lbMesDebito = cabecalho("lbMesDebito", QStringLiteral("débito"));
    lbMesCredito = cabecalho("lbMesCredito", QStringLiteral("crédito"));
    lbMesMovimento = cabecalho("lbMesMovimento", QStringLiteral("movimento"));
    lbMesAtual = cabecalho("lbMesAtual", QStringLiteral("atual"));
    sg->addWidget(lbContas, 1, 0);
    sg->addWidget(lbSaldosDoDia, 0, 1, 1, 4);
    sg->addWidget(lbSaldosDoMes, 0, 5, 1, 5);
    // Counts the sub-headings into columns 1 to 9 of row 1. The first four sit under "saldos do
    // dia", which spans columns 1 to 4, and the other five under "saldos do mês", which spans 5 to
    // 9. Their order has to match the four arrays below.
    int col = 1;
    for (QLabel *l : {lbDiaAnterior, lbDiaDebito, lbDiaCredito, lbDiaAtual, lbMesAnterior, lbMesDebito, lbMesCredito,
                      lbMesMovimento, lbMesAtual})
        sg->addWidget(l, 1, col++);
    lbCaptionDeb = nomeia(new QLabel(QStringLiteral("Debito"), pnSaldos), "lbCaptionDeb");
    lbCaptionCre = nomeia(new QLabel(QStringLiteral("Credito"), pnSaldos), "lbCaptionCre");
    sg->addWidget(lbCaptionDeb, 2, 0);
    sg->addWidget(lbCaptionCre, 3, 0);
    // Arrays of addresses of the member pointers, so that one loop can create the labels and store
    // them in their members. These arrays and the name arrays run in parallel with the headings:
    // index 3 is the day's current balance, goes to column 4 and lands under lbDiaAtual; index 7
    // is the month's movement, in column 8. Moving an item in one array means moving it in all of
    // them.
    QLabel **linhaD[] = {&lbANT_DO_DIA_D, &lbDEB_DO_DIA_D, &lbCRED_DO_DIA_D, &lbATUAL_DO_DIA_D, &lbANT_AO_MES_D,
                         &lbDEB_DO_MES_D, &lbCRED_DO_MES_D, &lbMOV_DO_MES_D, &lbATUAL_DO_MES_D};
    QLabel **linhaC[] = {&lbANT_DO_DIA_C, &lbDEB_DO_DIA_C, &lbCRED_DO_DIA_C, &lbATUAL_DO_DIA_C, &lbANT_AO_MES_C,
                         &lbDEB_DO_MES_C, &lbCRED_DO_MES_C, &lbMOV_DO_MES_C, &lbATUAL_DO_MES_C};
    const char *nomesD[] = {"lbANT_DO_DIA_D", "lbDEB_DO_DIA_D", "lbCRED_DO_DIA_D", "lbATUAL_DO_DIA_D", "lbANT_AO_MES_D",
                            "lbDEB_DO_MES_D", "lbCRED_DO_MES_D", "lbMOV_DO_MES_D", "lbATUAL_DO_MES_D"};
    const char *nomesC[] = {"lbANT_DO_DIA_C", "lbDEB_DO_DIA_C", "lbCRED_DO_DIA_C", "lbATUAL_DO_DIA_C", "lbANT_AO_MES_C",
                            "lbDEB_DO_MES_C", "lbCRED_DO_MES_C", "lbMOV_DO_MES_C", "lbATUAL_DO_MES_C"};
    for (int i = 0; i < 9; ++i) {
        *linhaD[i] = valor(pnSaldos, nomesD[i]);
        *linhaC[i] = valor(pnSaldos, nomesC[i]);
        (*linhaD[i])->setText(QStringLiteral("0.00"));
        (*linhaC[i])->setText(QStringLiteral("0.00"));
        sg->addWidget(*linhaD[i], 2, i + 1);
        sg->addWidget(*linhaC[i], 3, i + 1);
        sg->setColumnStretch(i + 1, 1);
    }
}

// Status bar: the plans of the company.
void TfrLancamento::montaBarraStatus()
{
    stbStatus = nomeia(new QFrame(this), "stbStatus");
    stbStatus->setFrameShape(QFrame::StyledPanel);
    stbStatus->setFrameShadow(QFrame::Sunken);
    auto *st = new QHBoxLayout(stbStatus);
    st->setContentsMargins(8, 2, 8, 2);
    st->setSpacing(4);
    st->addWidget(new QLabel(QStringLiteral("Planos:"), stbStatus));
    lbPC = nomeia(new QLabel(QStringLiteral("Conta"), stbStatus), "lbPC");
    edPC = nomeia(new QLabel(QStringLiteral("(000000)"), stbStatus), "edPC");
    lbPH = nomeia(new QLabel(QStringLiteral("Histórico"), stbStatus), "lbPH");
    edPH = nomeia(new QLabel(QStringLiteral("(000000)"), stbStatus), "edPH");
    lbPCC = nomeia(new QLabel(QStringLiteral("Centro de  custo"), stbStatus), "lbPCC");
    edPCC = nomeia(new QLabel(QStringLiteral("(000000)"), stbStatus), "edPCC");
    edDadosEmpresa = nomeia(new QLabel(stbStatus), "edDadosEmpresa");
    // The list alternates caption and code, so the extra space after edPC and edPH separates the
    // three pairs. These labels and the company data start hidden; FormShow calls
    // pCarregaLabelPlanos once a company may be known, and the heading "Planos:" stays visible
    // throughout.
    for (QLabel *l : {lbPC, edPC, lbPH, edPH, lbPCC, edPCC}) {
        st->addWidget(l);
        if (l == edPC || l == edPH)
            st->addSpacing(10);
    }
    st->addStretch(1);
    st->addWidget(edDadosEmpresa);
    LayoutTela()->addWidget(stbStatus);
    for (QLabel *l : {lbPC, edPC, lbPH, edPH, lbPCC, edPCC, edDadosEmpresa})
        l->setVisible(false);
}

// Focus order (as the user types an entry) and the components of the form.
void TfrLancamento::montaOrdemEComponentes()
{
    // The list is linked pair by pair, each control to the one after it, so the position in the
    // list is all that counts. The debit side comes complete, with account, participant and
    // centre, before the credit side. Qt skips disabled controls while tabbing, so fields that are
    // often locked can stay in the chain.
    const QList<QWidget *> ordem = {
        edCODEMP, dtMes,          dtAno,       edCHAVE,       edTransacao,      dtDATA,   ckLancaExtemporaneo,
        dtDataExtemporaneo,       edDebito,    edCODTERCEIROD, edCCD,           edCredito, edCODTERCEIROC,
        edCCC,    edVALOR,        cbCONTABILIZACAO, edCODTPHI,  edCOMPL,         edDCTO,   cbTipoFCont,
        edLOTE,   cbTipoLancFilial, edFILIAL,  edCODEMPTRANS, ckDLPA,           ckDMPL,   CKDOAR,
        CKDFC,    CKDVA,          CKBE,        ckLalur,       edDESCRICAO,      grLancamentos};
    for (int i = 1; i < ordem.size(); ++i)
        QWidget::setTabOrder(ordem[i - 1], ordem[i]);

    // Components of the form.
    SelecionaFiliais = nomeia(new TSelecionaFiliais_QZM(this), "SelecionaFiliais");
    // These components are given the edits themselves, which is why they are made after all the
    // panels. The lock component gets the company, the date and both accounts; a control rebuilt
    // later would have to be handed to it again.
    SelecionaFiliais->SetEditEmpresa(edCODEMP);
    BloqueioLancamento_QZM = nomeia(new TBloqueioLancamento_QZM(this), "BloqueioLancamento_QZM");
    BloqueioLancamento_QZM->SetEditEmpresa(edCODEMP);
    BloqueioLancamento_QZM->SetEditData(dtDATA);
    BloqueioLancamento_QZM->SetSistema(tsZorvanta);
    BloqueioLancamento_QZM->AddConta(edDebito, 0);
    BloqueioLancamento_QZM->AddConta(edCredito, 0);
}

// The 25 complement shortcuts of pmAtalho (tag = position).
void TfrLancamento::montaAtalhos()
{
    struct Atalho {
        const char *nome;
        const char *caption;
        QKeySequence tecla;
    };
    // The position in this table becomes the number stored in the action, and the object name of a
    // separator is made from it as well. An entry put in the middle shifts the number of every one
    // after it, so handlers that go by that number have to be changed along with the table.
    const Atalho atalhos[] = {
        {"miNomeContaDebito", "Nome da conta a débito", QKeySequence(Qt::Key_F8)},
        {"miApelidoContaDebito", "Apelido da conta a débito", QKeySequence(Qt::ALT | Qt::Key_F8)},
        {"miNomeContaCredito", "Nome da conta a crédito", QKeySequence(Qt::Key_F9)},
        {"miApelidoContaCredito", "Apelido da conta a crédito", QKeySequence(Qt::ALT | Qt::Key_F9)},
        {"miDataLancamento", "Data do lançamento", QKeySequence(Qt::Key_F2)},
        {"miMesAnoLancamento", "Mês e ano da data do lançamento", QKeySequence(Qt::Key_F3)},
        {"miMesAnteriorDataLancamento", "Mês anterior a data do lançamento", QKeySequence(Qt::ALT | Qt::Key_F2)},
        {"miNomeCC_Debito", "Nome do centro de custo a débito", QKeySequence(Qt::Key_F11)},
        {"miApelidoCC_Debito", "Apelido do centro de custo a débito", QKeySequence(Qt::ALT | Qt::Key_F11)},
        {"miCodigoCC_Debido", "Código do centro de custo a débito", QKeySequence(Qt::CTRL | Qt::Key_F11)},
        {"miNomeCC_Credito", "Nome do centro de custo a crédito", QKeySequence(Qt::Key_F12)},
        {"miApelidoCC_Credito", "Apelido do centro de custo a crédito", QKeySequence(Qt::ALT | Qt::Key_F12)},
        {"miCodigoCC_Credito", "Código do centro de custo a crédito", QKeySequence(Qt::CTRL | Qt::Key_F12)},
        {"mmNomeParticipanteDebito", "Nome do participante a débito", QKeySequence(Qt::Key_F6)},
        {"mmNomeParticipanteCredito", "Nome do participante a crédito", QKeySequence(Qt::ALT | Qt::Key_F6)},
        {"mmCPFCNPJParticipanteDeb", "CNPJ/CPF do participante a débito", QKeySequence(Qt::SHIFT | Qt::Key_F6)},
        {"mmCPFCNPJParticipanteCre", "CNPJ/CPF do participante a crédito",
         QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_F6)},
        {"miDescricaoEmpreendimentoDebito", "Descrição do empreendimento a débito", QKeySequence(Qt::Key_F1)},
        {"miDescricaoEmpreendimentoCredito", "Descrição do empreendimento a crédito",
         QKeySequence(Qt::ALT | Qt::Key_F1)},
        {"miDescricaoUnidadeDebito", "Descrição da unidade a débito", QKeySequence(Qt::Key_F4)},
        {"miDescricaounidadeCredito", "Descrição da unidade a crédito", QKeySequence(Qt::ALT | Qt::Key_F4)},
        {"miNomeAdquirenteDebito", "Nome do adquirente a débito", QKeySequence(Qt::ALT | Qt::Key_F5)},
        {"miNomeAdquirenteCredito", "Nome do adquirente a crédito", QKeySequence(Qt::ALT | Qt::Key_F7)},
        {"miNrContratoDebito", "Número do contrato a débito", QKeySequence(Qt::Key_F10)},
        {"miNrContratoCredito", "Número do contrato a crédito", QKeySequence(Qt::ALT | Qt::Key_F10)},
    };
    pmAtalho = nomeia(new QMenu(this), "pmAtalho");
    int tag = 0;
    for (const Atalho &a : atalhos) {
        QAction *act = pmAtalho->addAction(QString::fromUtf8(a.caption));
        act->setObjectName(QString::fromLatin1(a.nome));
        act->setData(tag);
        act->setShortcut(a.tecla);
        // The menu keys act only while the complement has the focus.
        act->setShortcutContext(Qt::WidgetShortcut);
        // A WidgetShortcut fires only while a widget that owns the action has the focus, so the
        // action must be added to the memo as well as to the menu; being in the menu alone would
        // not let the key work while typing. F3 is free for this here, since pBuscaLancTecla maps
        // F3 only for the date, the accounts and the value.
        edCOMPL->addAction(act);
        FAtalhos << act;
        // The separators close the groups by position: 0 to 6 are accounts and dates, 7 to 12 cost
        // centres, 13 to 16 participants, and the rest concern developments, units, buyers and
        // contracts. The three numbers have to move when an entry is added to an earlier group.
        if (tag == 6 || tag == 12 || tag == 16)
            pmAtalho->addSeparator()->setObjectName(QStringLiteral("sep%1").arg(tag));
        ++tag;
    }
    spAtalho->setMenu(pmAtalho);
    spAtalho->setPopupMode(QToolButton::InstantPopup);
    // The custom policy replaces the memo's standard right-click menu by pmAtalho. The request
    // gives a position relative to the memo while popup expects screen coordinates, hence the
    // mapping.
    edCOMPL->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edCOMPL, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { pmAtalho->popup(edCOMPL->mapToGlobal(pos)); });
    // From the menu or by its key: the same click.
    for (QAction *a : FAtalhos)
        connect(a, &QAction::triggered, this, [this, a] { OnClickAtalho(a); });
}

// =====================================================================
// Events of the controls
// =====================================================================

void TfrLancamento::ligaEventos()
{
    // Key field.
    connect(edCHAVE, &TEdit_Codigo_Search_QZM::OnEnter, this, [this] { edCHAVEEnter(); });
    connect(edCHAVE, &TEdit_Codigo_Search_QZM::OnExit, this, [this] { edCHAVEExit(); });
    connect(edCHAVE, &TEdit_Codigo_Search_QZM::OnChange, this, [this] { edCHAVEChange(); });
    // The key edit names an entry that may not exist yet: the field
    // container asks about it, not the code edit.
    edCHAVE->SetAceitaRetornoNulo(true);
    edCHAVE->OnValidar = [](TEdit_Codigo_Search_QZM &, bool &valido) { valido = true; };
    // The second half of letting an unknown key pass. The validation above accepts the number, and
    // this hook clears the inconsistency mark whatever the search found, so that the lookup can go
    // on to FieldsContainerAfterInsert, where the user is asked whether a new entry is wanted.
    edCHAVE->AfterSearch = [](TEdit_Codigo_Search_QZM &, TDAOFactory *, bool &inconsistente) { inconsistente = false; };
    connect(edTransacao, &TEdit_Codigo_Search_QZM::OnExit, this, [this] { edTransacaoExit(); });

    // Company and accounts share their exit handler.
    edCODEMP->AfterSearch = [this](TEdit_Codigo_Search_QZM &, TDAOFactory *found, bool &) {
        // The company handler runs only when a row was found, since it works with the data of that
        // company. The account hooks further down make no such test and run in either case, so
        // their handlers must cope with an account that was not found.
        if (found)
            edCODEMPAfterSearch();
    };
    // One handler serves the company and both accounts and is told by its argument which edit was
    // left. Each account has its own enter, search and reference hooks in addition, because those
    // differ by side.
    connect(edCODEMP, &TEdit_Codigo_Search_QZM::OnExit, this, [this] { edCODEMPExit(edCODEMP); });
    connect(edDebito, &TEdit_Codigo_Search_QZM::OnExit, this, [this] { edCODEMPExit(edDebito); });
    connect(edCredito, &TEdit_Codigo_Search_QZM::OnExit, this, [this] { edCODEMPExit(edCredito); });
    connect(edDebito, &TEdit_Codigo_Search_QZM::OnEnter, this, [this] { edDebitoEnter(); });
    connect(edCredito, &TEdit_Codigo_Search_QZM::OnEnter, this, [this] { edCreditoEnter(); });
    // The search hooks receive the search criteria by reference: what the handler adds to c takes
    // part in the search that is about to run, and nothing has to be returned.
    edDebito->BeforeSearch = [this](TEdit_Codigo_Search_QZM &, TCamposProcurar &c) { edDebitoBeforeSearch(c); };
    edCredito->BeforeSearch = [this](TEdit_Codigo_Search_QZM &, TCamposProcurar &c) { edCreditoBeforeSearch(c); };
    edDebito->SetOnGetReferencia([this](TEdit_Codigo_Search_QZM &) { return edDebitoGetReferencia(); });
    edCredito->SetOnGetReferencia([this](TEdit_Codigo_Search_QZM &) { return edCreditoGetReferencia(); });
    edDebito->AfterSearch = [this](TEdit_Codigo_Search_QZM &, TDAOFactory *, bool &) { edDebitoAfterSearch(); };
    edCredito->AfterSearch = [this](TEdit_Codigo_Search_QZM &, TDAOFactory *, bool &) { edCreditoAfterSearch(); };
    connect(edDebito, &TEdit_Codigo_Search_QZM::OnChange, this, [this] { OnChangeContas(); });
    connect(edCredito, &TEdit_Codigo_Search_QZM::OnChange, this, [this] { OnChangeContas(); });
    connect(edCODTERCEIROD, &TEdit_Codigo_Search_QZM::OnExit, this, [this] { edCODTERCEIRODExit(); });
    connect(edCODTERCEIROC, &TEdit_Codigo_Search_QZM::OnExit, this, [this] { edCODTERCEIROCExit(); });
    edCCD->SetOnGetReferencia([this](TEdit_Codigo_Search_QZM &) { return edCCDGetReferencia(); });
    edCCC->SetOnGetReferencia([this](TEdit_Codigo_Search_QZM &) { return edCCCGetReferencia(); });

    // Reference period and date.
    connect(dtMes, &TEdit_String_Padrao::OnExit, this, [this] { dtMesExit(); });
    connect(dtAno, &TEdit_String_Padrao::OnExit, this, [this] { dtAnoExit(); });
    connect(dtDATA, &TEdit_Date_Padrao_QZM::OnEnter, this, [this] { dtDATAEnter(); });
    connect(dtDATA, &TEdit_Date_Padrao_QZM::OnExit, this, [this] { dtDATAExit(dtDATA); });
    connect(dtDataExtemporaneo, &TEdit_Date_Padrao_QZM::OnEnter, this, [this] { dtDATAEnter(); });
    connect(dtDataExtemporaneo, &TEdit_Date_Padrao_QZM::OnExit, this, [this] { dtDATAExit(dtDataExtemporaneo); });
    connect(ckLancaExtemporaneo, &QCheckBox::clicked, this, [this] { ckLancaExtemporaneoClick(); });
    lbDATA->OnAfterClick = [this](TLabel_Padrao_QZM &) { lbDATAMouseUp(); };

    // Batch, FCont, book, branch entry.
    connect(edLOTE, &TEdit_String_Padrao::OnEnter, this, [this] { edLOTEEnter(); });
    // The FCont type and the book share their handlers. They listen to activated, which Qt emits
    // only when the user picks an item, so the setCurrentIndex calls made while loading or
    // carrying over a transaction do not set off the close-up handler.
    for (TComboBox_Padrao_QZM *cb : {cbTipoFCont, cbCONTABILIZACAO}) {
        connect(cb, &TComboBox_Padrao_QZM::OnEnter, this, [this] { cbTipoFContEnter(); });
        connect(cb, &TComboBox_Padrao_QZM::OnExit, this, [this] { cbTipoFContExit(); });
        connect(cb, qOverload<int>(&QComboBox::activated), this, [this] { cbTipoFContCloseUp(); });
    }
    // Here the signal is currentIndexChanged, which is emitted for changes made by code too. The
    // m_carregando test is therefore needed: without it, putting a loaded entry on the screen
    // would run the user's reaction to choosing a side.
    connect(cbTipoLancFilial, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        if (!m_carregando)
            cbTipoLancFilialChange();
    });
    connect(cbTipoLancFilial, &TComboBox_Padrao_QZM::OnEnter, this, [this] { cbTipoLancFilialEnter(); });
    connect(cbTipoLancFilial, &TComboBox_Padrao_QZM::OnExit, this, [this] { cbTipoLancFilialExit(); });
    connect(edFILIAL, &TEdit_Codigo_Search_QZM::OnEnter, this, [this] { edFILIALEnter(); });
    connect(edFILIAL, &TEdit_Codigo_Search_QZM::OnExit, this, [this] { edFILIALExit(); });
    connect(ckLalur, &TCheckBox_Padrao_QZM::OnEnter, this, [this] { ckLalurEnter(); });
    connect(ckLalur, &TCheckBox_Padrao_QZM::OnExit, this, [this] { ckLalurExit(); });

    // History, complement, value.
    connect(edCODTPHI, &TEdit_Codigo_Search_QZM::OnEnter, this, [this] { edCODTPHIEnter(); });
    connect(edCODTPHI, &TEdit_Codigo_Search_QZM::OnExit, this, [this] { edCODTPHIExit(); });
    edCODTPHI->BeforeSearch = [this](TEdit_Codigo_Search_QZM &, TCamposProcurar &c) { edCODTPHIBeforeSearch(c); };
    edCODTPHI->AfterSearch = [this](TEdit_Codigo_Search_QZM &, TDAOFactory *, bool &) {
        if (!m_carregando)
            edCODTPHIAfterSearch();
    };
    // Whether OK is enabled depends on there being a history or a complement, so both fields have
    // the rule worked out again at every change. During a load this is held back, since the fields
    // are filled one after the other and the state in between would say nothing about the entry.
    connect(edCODTPHI, &TEdit_Codigo_Search_QZM::OnChange, this, [this] {
        if (!m_carregando)
            FieldsContainerAfterPermissions();
    });
    connect(edCOMPL, &TEdit_Memo_Complemento_QZM::OnEnter, this, [this] { OnEnterComplemento(); });
    connect(edCOMPL, &TEdit_Memo_Complemento_QZM::OnExit, this, [this] { edCOMPLExit(); });
    connect(edCOMPL, &TEdit_Memo_Complemento_QZM::OnChange, this, [this] {
        if (!m_carregando)
            FieldsContainerAfterPermissions();
    });
    connect(edVALOR, &TEdit_Numerico_Padrao_QZM::OnEnter, this, [this] { edVALOREnter(); });
    connect(edVALOR, &TEdit_Numerico_Padrao_QZM::OnExit, this, [this] { edVALORExit(); });
    connect(edVALOR, &TEdit_Numerico_Padrao_QZM::OnChange, this, [this] { edVALORChange(); });

    // The complement variables (the complement edit replaces them).
    TEditsComplemento &vars = edCOMPL->EditsComplemento();
    // Each variable has a name and then either an edit, an edit with a function that makes the
    // text, or a function alone. The order of the calls is of no consequence to this code, but the
    // names are: they are what a complement text refers to, so renaming one leaves existing texts
    // without their variable.
    vars.Add(QStringLiteral("D"), edDebito);
    vars.Add(QStringLiteral("C"), edCredito);
    vars.Add(QStringLiteral("M"), dtDATA, [this](const TEditComplementoItem &i) { return OnAlterandoM(i); });
    vars.Add(QStringLiteral("N"), dtDATA, [this](const TEditComplementoItem &i) { return OnAlterandoN(i); });
    vars.Add(QStringLiteral("F"), nullptr);
    vars.Add(QStringLiteral("T"), dtDATA);
    vars.Add(QStringLiteral("AD"), edDebito, [this](const TEditComplementoItem &i) { return OnAlterandoDebito(i); });
    // The same function serves the debit and the credit account. It tells them apart by the item
    // it is given, which carries the edit registered here, and not by anything in its name.
    vars.Add(QStringLiteral("AC"), edCredito, [this](const TEditComplementoItem &i) { return OnAlterandoDebito(i); });
    vars.Add(QStringLiteral("DC"), edDCTO);
    vars.Add(QStringLiteral("PD"), edCODTERCEIROD);
    vars.Add(QStringLiteral("PC"), edCODTERCEIROC);
    // A participant's CNPJ/CPF comes from the row its search found.
    vars.Add(QStringLiteral("CNPJCPF_PD"), edCODTERCEIROD, [this](const TEditComplementoItem &) {
        return edCODTERCEIROD->Campo(QStringLiteral("BDCGCTER")).toString().trimmed();
    });
    vars.Add(QStringLiteral("CNPJCPF_PC"), edCODTERCEIROC, [this](const TEditComplementoItem &) {
        return edCODTERCEIROC->Campo(QStringLiteral("BDCGCTER")).toString().trimmed();
    });
    // The variables about developments, units, buyers and contracts have no edit on this screen.
    // They are registered with a null edit and get their text only from the function, one for each
    // side.
    vars.Add(QStringLiteral("EMP_D"), nullptr, [this](const TEditComplementoItem &i) { return OnAlterandoEmpreendD(i); });
    vars.Add(QStringLiteral("EMP_C"), nullptr, [this](const TEditComplementoItem &i) { return OnAlterandoEmpreendC(i); });
    vars.Add(QStringLiteral("UND_D"), nullptr, [this](const TEditComplementoItem &i) { return OnAlterandoUnidImobD(i); });
    vars.Add(QStringLiteral("UND_C"), nullptr, [this](const TEditComplementoItem &i) { return OnAlterandoUnidImobC(i); });
    vars.Add(QStringLiteral("ADQ_D"), nullptr,
             [this](const TEditComplementoItem &i) { return OnAlterandoAdquirenteD(i); });
    vars.Add(QStringLiteral("ADQ_C"), nullptr,
             [this](const TEditComplementoItem &i) { return OnAlterandoAdquirenteC(i); });
    vars.Add(QStringLiteral("CTT_D"), nullptr,
             [this](const TEditComplementoItem &i) { return OnAlterandoNrContratoD(i); });
    vars.Add(QStringLiteral("CTT_C"), nullptr,
             [this](const TEditComplementoItem &i) { return OnAlterandoNrContratoC(i); });
    edCOMPL->SetSubstituirAoSair(true);

    // Freezable labels of value, history and complement: at most two frozen.
    lbVALOR->OnAfterClick = [this](TLabel_Padrao_QZM &l) {
        // The permission to freeze is put back after each click on the label. The decision itself
        // falls earlier, in eventFilter: lbVALORClick, lbCODTPHIClick and lbCOMPLClick run on the
        // mouse release and may swallow it, so that the label never gets to see the click.
        l.SetPodeCongelar(true);
        lbVALORAfterClickCongela();
    };
    lbCODTPHI->OnAfterClick = [](TLabel_Padrao_QZM &l) { l.SetPodeCongelar(true); };
    lbCOMPL->OnAfterClick = [](TLabel_Padrao_QZM &l) { l.SetPodeCongelar(true); };

    // Toolbar of the screen.
    connect(spCC100, &QToolButton::clicked, this, [this] { spCC100Click(); });
    connect(spRateioDebito, &QToolButton::clicked, this, [this] { spRateioDebitoClick(); });
    connect(spRateioCredito, &QToolButton::clicked, this, [this] { spRateioCreditoClick(); });
    connect(spContraPartidaFlutuante, &QToolButton::clicked, this, [this] { spContraPartidaFlutuanteClick(); });
    connect(spTransLan, &QToolButton::clicked, this, [this] { spTransLanClick(); });
    connect(spPlaLanc, &QToolButton::clicked, this, [this] { spPlaLancClick(); });
    connect(spFormulasRelatorio, &QToolButton::clicked, this, [this] { spFormulasRelatorioClick(); });
    connect(spNe, &QToolButton::clicked, this, [this] { spNeClick(); });
    connect(spConciliacaoAut, &QToolButton::clicked, this, [this] { spConciliacaoAutClick(); });
    connect(spTotLan, &QToolButton::clicked, this, [this] { spTotLanClick(); });
    connect(spFiliais, &QToolButton::clicked, this, [this] { spFiliaisClick(); });
    connect(spRazaoVideo, &QToolButton::clicked, this, [this] { spRazaoVideoClick(); });
    connect(spY620, &QToolButton::clicked, this, [this] { spY620Click(); });
    connect(spY570, &QToolButton::clicked, this, [this] { spY570Click(); });
    connect(spProdutorRural, &QToolButton::clicked, this, [this] { spProdutorRuralClick(); });
    connect(spConsultaTransacao, &QToolButton::clicked, this, [this] { spConsultaTransacaoClick(); });
    connect(miConsultarDiferencas, &QAction::triggered, this, [this] { spConsultaDiferencaClick(); });
    connect(miTransacoesAbertas, &QAction::triggered, this, [this] { spTransacaoAbertaClick(); });
    connect(miGerarTransacao, &QAction::triggered, this, [this] { spGerarTransacaoClick(); });
    connect(spRecuperacaoLancamentos, &QAction::triggered, this, [this] { spRecuperacaoLancamentosClick(); });
    connect(miRASD, &QAction::triggered, this, [this] { spRASdClick(); });
    connect(miRASC, &QAction::triggered, this, [this] { spRAScClick(); });
    connect(miLancIncD, &QAction::triggered, this, [this] { miLancIncDClick(); });
    connect(miLancIncC, &QAction::triggered, this, [this] { miLancIncCClick(); });
    connect(miCarneLeaoD, &QAction::triggered, this, [this] { miCarneLeaoDClick(); });
    connect(miCarneLeaoC, &QAction::triggered, this, [this] { miCarneLeaoCClick(); });
    connect(miLanDESIFD, &QAction::triggered, this, [this] { miLanDESIFDClick(); });
    connect(miLanDESIFC, &QAction::triggered, this, [this] { miLanDESIFCClick(); });

    // Grid of the last entries.
    connect(grLancamentos, &TDBGrid_Padrao_QZM::Escolher, this, [this] { grLancamentosEscolher(); });

    // Keys, label clicks and mouse moves go through the screen's filter.
    for (QWidget *w : {static_cast<QWidget *>(edCODEMP), static_cast<QWidget *>(edCHAVE),
                       static_cast<QWidget *>(dtDATA), static_cast<QWidget *>(edDebito),
                       static_cast<QWidget *>(edCredito), static_cast<QWidget *>(edCODTERCEIROD),
                       static_cast<QWidget *>(edCODTERCEIROC), static_cast<QWidget *>(edCCD),
                       static_cast<QWidget *>(edCCC), static_cast<QWidget *>(edVALOR),
                       static_cast<QWidget *>(edCODTPHI), static_cast<QWidget *>(edCOMPL),
                       static_cast<QWidget *>(edDCTO), static_cast<QWidget *>(edLOTE),
                       static_cast<QWidget *>(lbTipoLan), static_cast<QWidget *>(lbTransacao),
                       static_cast<QWidget *>(lbVALOR), static_cast<QWidget *>(lbCODTPHI),
                       static_cast<QWidget *>(lbCOMPL), static_cast<QWidget *>(spFiliais),
                       static_cast<QWidget *>(grLancamentos)})
        w->installEventFilter(this);
    // In a Qt item view the mouse events arrive at the viewport, while key and focus events arrive
    // at the view itself. The filter therefore sits on both: the double click is recognised on the
    // viewport, and the refresh on FocusIn on the grid.
    grLancamentos->viewport()->installEventFilter(this);
}

// Central dispatcher for keys, label clicks, hovering and the grid. A key first goes to the F3/F5
// search and then to the handler of the field it was pressed in; when one of them reports it as
// handled, the control never sees it. Whatever is not consumed must end in the base's filter,
// which has work of its own to do.
bool TfrLancamento::eventFilter(QObject *watched, QEvent *event)
{
    if (m_destruindo)
        return TfrDigitacao_Padrao_QZM::eventFilter(watched, event);
    const QEvent::Type tipo = event->type();
    if (tipo == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        const int key = ke->key();
        // Qt marks keys of the numeric pad with an extra modifier. It is removed so that handlers
        // can compare exactly: edCHAVEKeyDown, for one, asks for NoModifier, and a key from the
        // pad would otherwise never match.
        const Qt::KeyboardModifiers shift = ke->modifiers() & ~Qt::KeypadModifier;
        bool tratado = false;
        // What the form sees of every key first (its key preview).
        FBuscaLancTecla = false;
        // The grid is left out, because the search starts from the content of an entry field. When
        // the search takes the key, the field's own handler is skipped, so F3 and F5 in a mapped
        // field cannot be given another meaning further down.
        if (auto *w = qobject_cast<QWidget *>(watched); w && w != grLancamentos)
            tratado = pBuscaLancTecla(w, key);
        if (!tratado) {
            if (watched == edCHAVE)
                tratado = edCHAVEKeyDown(key, shift);
            else if (watched == edCODEMP)
                tratado = edCODEMPKeyDown(key, shift);
            else if (watched == edDebito)
                tratado = edDebitoKeyDown(key, shift);
            else if (watched == edCredito)
                tratado = edCreditoKeyDown(key, shift);
            else if (watched == edVALOR)
                tratado = edVALORKeyDown(key, shift);
            else if (watched == edCODTPHI)
                tratado = edCODTPHIKeyDown(key, shift);
            else if (watched == edCOMPL)
                tratado = edCOMPLKeyDown(key, shift);
            else if (watched == edLOTE)
                tratado = edLOTEKeyDown(key, shift);
        }
        if (tratado) {
            ke->accept();
            return true;
        }
    } else if (tipo == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(event);
        // The two plain labels run their click and let the event go on to the base. The three
        // freezable ones may refuse: when their handler returns false the release is consumed
        // here, and the label, which would act on it next, stays as it was.
        if (me->button() == Qt::LeftButton) {
            if (watched == lbTipoLan)
                lbTipoLanClick();
            else if (watched == lbTransacao)
                lbTransacaoClick();
            else if (watched == lbVALOR && !lbVALORClick())
                return true;
            else if (watched == lbCODTPHI && !lbCODTPHIClick())
                return true;
            else if (watched == lbCOMPL && !lbCOMPLClick())
                return true;
        }
    } else if (tipo == QEvent::MouseButtonDblClick && watched == grLancamentos->viewport()) {
        // Consumed, so that the base does not handle the same double click again. It ends in
        // grLancamentosEscolher, the same place as the grid's own Escolher signal, and choosing a
        // line by mouse or by key therefore does the same thing.
        grLancamentosDblClick();
        return true;
    } else if (tipo == QEvent::Enter) {
        if (watched == lbTipoLan)
            lbTipoLanMouseEnter();
        else if (watched == spFiliais)
            spFiliaisMouseEnter();
    } else if (tipo == QEvent::Leave && watched == lbTipoLan) {
        lbTipoLanMouseLeave();
    } else if (tipo == QEvent::FocusIn && watched == grLancamentos) {
        // The event is not consumed: the grid still has to take the focus. The handler only brings
        // the list up to date first when it shows a transaction other than the current one.
        grLancamentosEnter();
    }
    return TfrDigitacao_Padrao_QZM::eventFilter(watched, event);
}

// =====================================================================
// Managers and bindings
// =====================================================================

TDAOFactory *TfrLancamento::SetDAOFactory()
{
    // Creates the main manager and ties the controls to its fields. FormCreate relies on this
    // having happened by the time the base's creation returns: the cost-centre and complement
    // managers are attached to FLancamentoDAO right after. The manager is a child of the screen
    // and is not deleted by hand.
    FLancamentoDAO = new TLancamentoMGR(this, dataModule("dmQZM"), QStringLiteral("tbLancamentos_QZM"), tpTable);
    FLancamentoDAO->setObjectName(QStringLiteral("FLancamentoDAO"));
    FLancamentoDAO->SetSearchMaster(QStringLiteral("TfrConsultaEmpresas"));
    FLancamentoDAO->SetSearch(QStringLiteral("TfrConsultaLancamento"));
    FLancamentoDAO->SetEmpresaLog(0);

    TFieldsContainer *fc = FieldsContainer;
    // The company and the key are the two fields added with the extra argument true. They are the
    // pair that identifies an entry, and the other fields are looked up by them. Order matters for
    // a reader too: the company has to be known before a key means anything.
    fc->Add(edCODEMP, ltInteger, true);
    fc->Add(edTransacao, ltInteger);
    fc->Add(edCHAVE, ltInteger, true);
    fc->Add(dtDATA, ltDate);
    fc->Add(edDebito, ltInteger);
    fc->Add(edCODTERCEIROD, ltInteger);
    fc->Add(edCredito, ltInteger);
    fc->Add(edCODTERCEIROC, ltInteger);
    fc->Add(edVALOR, ltCurrency);
    // Bound by position and not by text, so the captions of the three combos may be reworded
    // freely, but their order may not change.
    fc->Add(cbCONTABILIZACAO, ltComboBox_Index);
    fc->Add(edCODTPHI, ltInteger);
    fc->Add(edDCTO, ltString);
    fc->Add(cbTipoFCont, ltComboBox_Index);
    fc->Add(edLOTE, ltString);
    fc->Add(cbTipoLancFilial, ltComboBox_Index);
    fc->Add(edFILIAL, ltInteger);
    fc->Add(ckDLPA, ltBoolean);
    fc->Add(ckDMPL, ltBoolean);
    fc->Add(CKDOAR, ltBoolean);
    fc->Add(CKDFC, ltBoolean);
    fc->Add(CKDVA, ltBoolean);
    fc->Add(CKBE, ltBoolean);
    fc->Add(ckLalur, ltBoolean);
    fc->Add(edDESCRICAO, ltMemo);
    fc->Add(edCCC, ltInteger);
    fc->Add(edCCD, ltInteger);
    fc->Add(ckLancaExtemporaneo, ltBoolean);
    fc->Add(dtDataExtemporaneo, ltDate);
    // The complement is not bound: BDCOMPL holds only a short one and a
    // longer one lives in ZORV_EMPRESAS_TLAN_COMPL, so the screen loads the
    // full text itself (getComplemento) and the posting stores it.
    fc->SetExitLastEdit(true);
    fc->SetGeraNovoCodigo(true);
    fc->SetPularCodigo(false);
    fc->SetAlterSearch(false);
    fc->SetEditarReadOnlyMaster(false);
    fc->SetHabilitaKeyDownSearch(false);
    fc->SetPrivilegioForm(QString::fromLatin1(kClasse));

    // From here on the container drives the screen through these hooks. BeforeLoadFields and
    // AfterLoadFields enclose the loading of an entry, and AfterInsert takes over when a typed key
    // leads to a new record. OnValidateOK, BeforePost and BeforeDelete carry a bool by reference,
    // and it is through this flag that the screen can stop the step; the others only react.
    fc->BeforeLoadFields = [this](TFieldsContainer &s) { FieldsContainerBeforeLoadFields(s); };
    fc->AfterLoadFields = [this](TFieldsContainer &s) { FieldsContainerAfterLoadFields(s); };
    fc->OnClearFields = [this](TFieldsContainer &s) { FieldsContainerClearFields(s); };
    fc->AfterInsert = [this](TFieldsContainer &s) { FieldsContainerAfterInsert(s); };
    fc->AfterPermissions = [this](TFieldsContainer &s) { FieldsContainerAfterPermissions(s); };
    fc->OnMensagemAbandonarAlteracoes = [this](TFieldsContainer &s) { FieldsContainerMensagemAbandonarAlteracoes(s); };
    fc->OnValidateOK = [this](TFieldsContainer &s, bool &inc) { FieldsContainerValidateOK(s, inc); };
    fc->BeforeConfirmation = [this](TFieldsContainer &s) { FieldsContainerBeforeConfirmation(s); };
    fc->BeforePost = [this](TFieldsContainer &s, bool &abort) { FieldsContainerBeforePost(s, abort); };
    fc->AfterConfirmationAggregates = [this](TFieldsContainer &s) { FieldsContainerAfterConfirmationAggregates(s); };
    fc->AfterConfirmation = [this](TFieldsContainer &s) { FieldsContainerAfterConfirmation(s); };
    fc->AfterApplyUpdates = [this](TFieldsContainer &s) { FieldsContainerAfterApplyUpdates(s); };
    fc->AfterPostClick = [this](TFieldsContainer &s) { FieldsContainerAfterPostClick(s); };
    fc->BeforeDelete = [this](TFieldsContainer &s, bool &refuse) { FieldsContainerBeforeDelete(s, refuse); };
    fc->AfterDelete = [this](TFieldsContainer &s) { FieldsContainerAfterDelete(s); };

    // The search covers all levels below the form, so it finds the freezable labels inside the
    // nested frames as well. It works because the constructor has already built the layout; a
    // label created after this point would have to be given the container separately.
    for (TLabel_Padrao_QZM *l : findChildren<TLabel_Padrao_QZM *>())
        l->SetFieldsContainer(fc);
    edCODEMP->SetSearchManager(FLancamentoDAO);
    return FLancamentoDAO;
}

// Runs after the base's creation, since the last step attaches managers to FLancamentoDAO. All are
// children of the screen and live as long as it does. Two kinds should not be confused: some only
// read what is stored, and others hold the rows of the entry being typed.
void TfrLancamento::criaGerenciadores()
{
    const QString dmConsEmp = dataModule("dmZorvantaConsultaEmpresas");
    const QString dmQZMConsulta = dataModule("dmQZMConsulta");

    FDAOConsultaLanc = TLancamentoMGR::CreateMgr(this, false, false, tscNone, false, true);
    // This pair only queries the stored cost-centre rows while an entry is loaded, to see whether
    // a side went to a single centre. The pair below it, opened in memory, holds the rows being
    // edited and is the one that the split screen and the posting work with.
    FConsultaCCDebDAO = new TLancamentoCentroCustoMGR(this, dmQZMConsulta, QStringLiteral("tbLancamentosCC_QZM"));
    FConsultaCCCreDAO = new TLancamentoCentroCustoMGR(this, dmQZMConsulta, QStringLiteral("tbLancamentosCC_QZM"));
    FLanCC_DEBDAO = new TLancamentoCentroCustoMGR(this, dmConsEmp, QStringLiteral("tbTLCC"), tpMemory);
    FLanCC_CREDAO = new TLancamentoCentroCustoMGR(this, dmConsEmp, QStringLiteral("tbTLCC"), tpMemory);
    // The complements of the entry, in memory until the entry posts.
    FZORV_EMPRESAS_TLY620DAO = TZORV_EMPRESAS_TLY620MGR::CreateMgr(this);
    FRASDAODEB = TZORV_EMPRESAS_TLSUBCTAMGR::CreateMgr(this);
    FRASDAOCRE = TZORV_EMPRESAS_TLSUBCTAMGR::CreateMgr(this);
    FLanIncorpDAO = TZORV_EMPRESAS_TLINCORPMGR::CreateMgr(this);
    FZORV_EMPRESAS_TLPR = TZORV_EMPRESAS_TLPRMGR::CreateMgr(this);
    FCarneLeaoDAODeb = TLancamentoCarneLeaoMGR::CreateMgr(this);
    FCarneLeaoDAOCre = TLancamentoCarneLeaoMGR::CreateMgr(this);
    FLanDESIFDAO = TZORV_EMPRESAS_TLDESIFMGR::CreateMgr(this);
    FLanY570DAO = TZORV_EMPRESAS_TLAN_Y570MGR::CreateMgr(this);
    FZORV_EMPRESAS_COMPLMGRDAO = TZORV_EMPRESAS_TLAN_COMPLMGR::CreateMgr(this, true, false, false);
    FZORV_EMPRESA_TTRANSLANDAO = TZORV_EMPRESA_TTRANSLANMGR::CreateMgr(this, false);
    FZORV_EMPRESAS_TLANCARADAO = TZORV_EMPRESAS_TLANCARAMGR::CreateMgr(this, true);
    FZORV_BASE_LINK_CONT_ONLINEMGR = TZORV_BASE_LINK_CONT_ONLINEMGR::CreateMgrFirst0(this, true);
    FZORV_CONTAS_EMPRESAMGR = TZORV_CONTAS_EMPRESAMGR::CreateMgrFirst0(this, true);

    // One manager per side for subaccounts and Carnê-Leão; the others hold both sides.
    FRASDAODEB->SetLadoFixo(0);
    // Side 0 is debit and side 1 is credit, here as in the BDDEBCRE column and in the calls of
    // abreSateliteLancamento. Swapping the two numbers would file the rows of one side under the
    // other.
    FRASDAOCRE->SetLadoFixo(1);
    FCarneLeaoDAODeb->SetLadoFixo(0);
    FCarneLeaoDAOCre->SetLadoFixo(1);
    // What is in this list goes with the entry as its aggregates. The managers that only query,
    // and those for the long complement, the transfer and the link between companies, are not in
    // it, and their data is dealt with by separate calls. A new satellite that is created but not
    // added here would not be among the entry's aggregates.
    FLancamentoDAO->AddAggregateDAO({FLanCC_DEBDAO, FLanCC_CREDAO, FZORV_EMPRESAS_TLY620DAO, FRASDAODEB, FRASDAOCRE,
                                     FLanIncorpDAO, FZORV_EMPRESAS_TLPR, FCarneLeaoDAODeb, FCarneLeaoDAOCre,
                                     FLanDESIFDAO, FLanY570DAO});
}

// The numbered steps depend on each other. The base's creation makes FLancamentoDAO,
// criaGerenciadores needs it, and setCamposListaObj then packs it for the screens opened from
// here. FTransacao comes only in step 8, and hooks of the container can run earlier, which is why
// some of them test the managers and the transaction keeper for null.
void TfrLancamento::FormCreate()
{
    // 1. Design heights; the base's creation (managers bound by SetDAOFactory).
    FHeightGrid = 190;
    FHeightPTran = pnTransacao->sizeHint().height();
    TfrDigitacao_Padrao_QZM::FormCreate();

    // 2. Toolbar states kept per user.
    ScreenUserConfig = new TScreenUserConfig(this, QStringLiteral("frLancamento"));
    ScreenUserConfig->setObjectName(QStringLiteral("ScreenUserConfig"));
    for (QObject *o : {spConciliacaoAut, spTotLan, spConsultaTransacao, spFiltroRapido})
        ScreenUserConfig->AddComponent(o);
    // The components have to be registered before the stored states are loaded, and the states
    // must be loaded before the next line reads isChecked(). Taken earlier, the tag of
    // spConciliacaoAut would show the default and not the user's choice.
    ScreenUserConfig->LoadAll();
    spConciliacaoAut->setProperty("tag", spConciliacaoAut->isChecked() ? 1 : 0);
    setHintConciliacaoAutomatica();

    // 3. Balance panel, transaction totals, flags.
    InicializaSaldoDebito(false);
    InicializaSaldoCredito(false);
    pMostraTransacaoDC();
    // While this flag is true, the key field's handlers may release a frozen date on their own.
    // FCongelarExtemporaneo is the companion for the extemporaneous date: the handlers set it
    // first and pHabilitaExtemporaneo acts on it afterwards.
    FPodeDescongelarData = true;
    FCongelarExtemporaneo = false;
    FHabilitaFCont = true;
    Conciliacao = false;

    // 4. Managers and aggregates.
    criaGerenciadores();

    // 5. Parameter array, cost-centre edits, value edit.
    setCamposListaObj();
    pHabilitaLancamentoCC(false);
    FLancamentoDAO->SetEditValor(edVALOR);

    // 6. Ad-hoc SQL, balances, histories.
    FConsultaContaDAO = TSQLMGR::CreateMgr(this);
    FBuscaLancTecla = false;
    FPlanosHistoricoDAO = TPlanosHistoricoMGR::CreateMgr(this, false);
    FValidaHistoricoDAO = TPlanosHistoricoMGR::CreateMgr(this, false);

    // 7. Pictures of the grid: 0 open, 1 closed transaction.
    imTranFechada = {iconeTransacao(false), iconeTransacao(true)};
    // The position in the list is the number that MostraDadoImagem returns: 0 for an open and 1
    // for a closed transaction. The pictures are made once and serve every row.
    grLancamentos->SetImagens(imTranFechada);

    // 8. Transaction keeper; the container does not validate on leaving the
    //    last edit by itself; branch selector.
    FTransacao = new TTransacaoContabil(this);
    FieldsContainer->SetValidateOKLastEdit(false);
    SelecionaFiliais->setSPFiliais(spFiliais);

    // The grid of the last entries.
    fieldsContainerConsulta = new TFieldsContainer(this);
    fieldsContainerConsulta->setObjectName(QStringLiteral("fieldsContainerConsulta"));
    fieldsContainerConsulta->SetPrivilegioForm(QString::fromLatin1(kClasse));
    // The grid and its manager are tied in both directions. This query manager is separate from
    // FLancamentoDAO, so moving through the list leaves the entry on the screen alone until a line
    // is actually chosen.
    FDAOConsultaLanc->SetGridConsulta(grLancamentos);
    grLancamentos->SetDAOFactory(FDAOConsultaLanc);
    // The field names have to be among the columns that GetSelectConsultaLancamento selects, in
    // both of its variants. The first column has a caption of blanks and a narrow width because it
    // shows only a picture; the company column is hidden but still fetched.
    grLancamentos->AddColuna(QStringLiteral("BDTRANFECHADA"), QStringLiteral("  "), 26);
    grLancamentos->AddColuna(QStringLiteral("BDTRANSACAO"), QStringLiteral("Transação"), 70);
    grLancamentos->AddColuna(QStringLiteral("BDCHAVE"), QStringLiteral("Chave"), 70);
    grLancamentos->AddColuna(QStringLiteral("BDCODEMP"), QStringLiteral("Cód. empresa"), 60).Visible = false;
    grLancamentos->AddColuna(QStringLiteral("BDDATA"), QStringLiteral("Data"), 84);
    grLancamentos->AddColuna(QStringLiteral("BDDEBITO"), QStringLiteral("Débito"), 62);
    grLancamentos->AddColuna(QStringLiteral("BDCODTERCEIROD"), QStringLiteral("Participante a débito"), 128);
    grLancamentos->AddColuna(QStringLiteral("BDCREDITO"), QStringLiteral("Crédito"), 62);
    grLancamentos->AddColuna(QStringLiteral("BDCODTERCEIROC"), QStringLiteral("Participante a crédito"), 132);
    grLancamentos->AddColuna(QStringLiteral("BDVALOR"), QStringLiteral("Valor"), 96).Formato = QStringLiteral("#,##0.00");
    grLancamentos->AddColuna(QStringLiteral("BDCODTPHI"), QStringLiteral("Histórico"), 60);
    grLancamentos->AddColuna(QStringLiteral("BDCOMPL"), QStringLiteral("Complemento"), 260);
    grLancamentos->MostraDado = [this](TDBGrid_Padrao_QZM &, const TCampoGrid &campo, bool, const QRect &,
                                       TCanvasGrid &, const TColunaGrid &coluna, QString &texto) {
        Q_UNUSED(campo);
        // The stored value of this column is a text such as TRUE. It is blanked so that the cell
        // shows the picture alone, without the word printed beside or under it.
        if (coluna.FieldName.compare(QStringLiteral("BDTRANFECHADA"), Qt::CaseInsensitive) == 0)
            texto.clear();
        grLancamentosMostraDado();
    };
    grLancamentos->MostraDadoImagem = [this](TDBGrid_Padrao_QZM &, const TCampoGrid &campo, bool, const QRect &,
                                             TCanvasGrid &, const TColunaGrid &coluna, int &indice) {
        if (coluna.FieldName.compare(QStringLiteral("BDTRANFECHADA"), Qt::CaseInsensitive) != 0)
            return;
        // Only the text TRUE, in any case and with blanks around it, counts as closed. Anything
        // else, an empty field included, gives 0 and so the cross of an open transaction.
        indice = campo.AsString().trimmed().toUpper() == QStringLiteral("TRUE") ? 1 : 0;
        grLancamentosMostraDadoImagem();
    };

    // The satellites start empty (a new entry).
    for (TDAOFactory *m : std::initializer_list<TDAOFactory *>{FLanCC_DEBDAO, FLanCC_CREDAO})
        abreSateliteLancamento(m, 0, 0);
    // Company 0 with key 0 stands for an entry that does not exist yet: the managers are opened
    // and usable, but hold no rows. FieldsContainerAfterInsert does the same for every new entry,
    // so that rows of the entry before it are not carried along.
    FLancamentoDAO->AbreComplementos(0, 0);

    // 9. An entry query opened to edit entries waits while this screen is
    // open: see DesabilitaConsultaDona, run once the screen is placed.
}

// Called from FormShow and not earlier, because only then is it settled whether the screen has a
// window of its own. The owner is disabled only if it is the entry query, has its
// FConsultaParaCadastro property set and does not contain this screen; with any other opener
// nothing happens.
void TfrLancamento::DesabilitaConsultaDona()
{
    // Disabling a widget disables everything inside it: while this screen
    // is still drawn inside its owner (no host window placed it), disabling
    // the owner would disable this screen too, so the owner stays enabled.
    auto *dono = qobject_cast<QWidget *>(FDono.data());
    if (!dono || !ehDaClasse(dono, QLatin1String("TfrConsultaLancamento")) ||
        !dono->property("FConsultaParaCadastro").toBool() || dono->isAncestorOf(this))
        return;
    dono->setEnabled(false);
}

void TfrLancamento::AfterAddButtons()
{
    TfrDigitacao_Padrao_QZM::AfterAddButtons();
    // The six tools the eye looks for first get a picture of the product's
    // set beside their caption; the row keeps the height of its text.
    const struct {
        QToolButton *botao;
        QStyle::StandardPixmap imagem;
    } imagens[] = {
        {spConsultaDiferenca, QStyle::SP_FileDialogDetailedView}, // entries to manage: differences, transactions
        {spContraPartidaFlutuante, QStyle::SP_BrowserReload},      // the counterpart that follows the entry
        {spCC100, QStyle::SP_DirIcon},                            // the whole value to one cost centre
        {spPlaLanc, QStyle::SP_DialogOpenButton},                 // a template brought into the books
        {spLanIncorporadoras, QStyle::SP_DirHomeIcon},            // development and real-estate unit
        {spRAS, QStyle::SP_FileDialogListView},                   // the subaccounts' own ledger
    };
    // The buttons were created in montaToolbar without an icon. This runs after the base has added
    // its own buttons, and only the look changes: captions, names and connections remain as they
    // were.
    for (const auto &i : imagens) {
        i.botao->setIcon(style()->standardIcon(i.imagem, nullptr, i.botao));
        i.botao->setIconSize(QSize(16, 16));
        i.botao->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
}

void TfrLancamento::FormShow()
{
    // The base starts a new record on show, which empties the controls: the
    // company an opener gave stays.
    const QString empresa = edCODEMP->text();
    // The steps around this call repair what it resets. The company text is taken before and put
    // back after, followed by Validar so that the code is looked up again and its description
    // shown; setText alone would leave a number without its company data.
    TfrDigitacao_Padrao_QZM::FormShow();
    if (edCODEMP->text().isEmpty() && !empresa.isEmpty()) {
        edCODEMP->setText(empresa);
        edCODEMP->Validar();
    }
    // SetListaObj runs before the screen is shown and notes where the focus belongs, since the
    // focus it sets itself can be lost when the base starts a record. The note is used once and
    // then dropped, so showing the screen again does not pull the focus back to the same field.
    if (m_focoAbertura && m_focoAbertura->isEnabled())
        m_focoAbertura->setFocus();
    m_focoAbertura = nullptr;
    // The caption of an entry the opener loaded stays.
    if (FieldsContainer->IsNovo())
        lbTipoLan->clear();
    pCarregaLabelPlanos();
    DesabilitaConsultaDona();
    QObject *dono = FDono.data();
    if (ehDaClasse(dono, QLatin1String("TfrConsultaRazaoVideo")) || ehDaClasse(dono, QLatin1String("TfrRelRazao")) ||
        ehDaClasse(dono, QLatin1String("TfrCentralConciliacoes"))) {
        // With these three kinds of owner the screen is used to correct entries one at a time, so
        // new code and clear fields are switched off. Their states are saved first; saving after
        // the change would only record the two zeros.
        FDownNovoCodigo = spNovoCodigo->isChecked();
        FDownLimpaCampos = spLimpaCampos->isChecked();
        spNovoCodigo->setChecked(false);
        spLimpaCampos->setChecked(false);
    }
}

void TfrLancamento::FormDestroy()
{
    // From here on eventFilter leaves every event to the base, because the base's FormDestroy and
    // the deletion that follows still send events to controls that are being taken down.
    m_destruindo = true;
    if (QObject *dono = FDono.data(); dono && dono->objectName() == QStringLiteral("frConsultaInconformidadesAuditorContabil"))
        if (auto *w = qobject_cast<QWidget *>(dono))
            w->setEnabled(true);
    // The configuration object exists only if FormCreate got as far as creating it, hence the
    // test. It has to save before the base tears the form down, as it reads the toggles
    // themselves.
    if (ScreenUserConfig)
        ScreenUserConfig->Save();
    // Managers, the transaction keeper and the on-demand managers are
    // children of the screen and go with it.
    TfrDigitacao_Padrao_QZM::FormDestroy();
}

void TfrLancamento::OnActivate()
{
    TfrDigitacao_Padrao_QZM::OnActivate();
    // The list is queried again each time the screen becomes active, so entries posted from
    // another window in the meantime appear without the user asking. With no company typed the
    // call returns without a query.
    GetSelectConsultaLancamento();
}

void TfrLancamento::FormKeyDown(QKeyEvent *event)
{
    // The base handles the key first, so the focus and the value read below are those after the
    // key. Each split button needs its account, a value other than zero, the focus in the value
    // field, the direct cost-centre mode off and a cost-centre plan. With a debit account and
    // 150,00 but no credit account, only the debit button is enabled; with 0,00 neither is.
    TfrDigitacao_Padrao_QZM::FormKeyDown(event);
    QWidget *foco = QApplication::focusWidget();
    const bool temPlanoCC = PlanoCentroCustos() > 0;
    const bool naoZero = !edVALOR->GetValor().isZero();
    spRateioDebito->setEnabled(!edDebito->IsBlank() && naoZero && foco == edVALOR && !spCC100->isChecked() &&
                               temPlanoCC);
    spRateioCredito->setEnabled(!edCredito->IsBlank() && naoZero && foco == edVALOR && !spCC100->isChecked() &&
                                temPlanoCC);
    spContraPartidaFlutuante->setEnabled(foco == edCHAVE);
}

bool TfrLancamento::BuscaChave()
{
    // The container can look an entry up only with both halves of its identity, so a key without a
    // company, or an empty key, goes to the base's own search. The result says whether the lookup
    // succeeded, as the caller expects from either path.
    if (!edCHAVE->IsBlank() && EmpresaDigitada() > 0)
        return FieldsContainer->FindKeyLoadFields();
    return TfrDigitacao_Padrao_QZM::BuscaChave();
}

// =====================================================================
// Opening protocol
// =====================================================================

namespace {

// The parts of the auditor's key text "company.key"; a part that is not a
// number is refused with a message instead of being read as 0 or raising.
bool separaChaveAuditor(const QString &texto, int *empresa, int *chave, bool *temChave)
{
    // "12.345" gives company 12 and key 345. "12" and "12." are accepted as well, with temChave
    // false and key 0, so only the company is filled in. "0.5", "12.x" and an empty text are
    // refused. Parts after the second are not looked at.
    const QStringList partes = texto.split(QLatin1Char('.'));
    bool ok = false;
    *empresa = partes.value(0).trimmed().toInt(&ok);
    if (!ok || *empresa <= 0)
        return false;
    *temChave = partes.size() > 1 && !partes.at(1).trimmed().isEmpty();
    *chave = 0;
    // The key is checked only when there is one, but then strictly: zero, a negative number or
    // text makes the whole reference invalid, and the caller must not use the company already
    // written to the output either.
    if (*temChave) {
        *chave = partes.at(1).trimmed().toInt(&ok);
        if (!ok || *chave <= 0)
            return false;
    }
    return true;
}

} // namespace

// Recognises who opens the screen, by the first object or by the owner, and reduces each case to a
// company, a key and whether to load. The common end then fills the edits and loads the entry. The
// order of the cases counts: the class of the first object is tried before most owners, and the
// auditor's case finishes by itself because it also chooses the control to focus.
void TfrLancamento::SetListaObj(const TListaObj &prListaObj)
{
    TfrDigitacao_Padrao_QZM::SetListaObj(prListaObj);
    FListaObj = prListaObj;
    // Opened without parameters: there is nothing to load, and only the list that this screen
    // hands on to others is prepared.
    if (prListaObj.IsEmpty()) {
        setCamposListaObj();
        return;
    }
    QObject *dono = FDono.data();
    // Qt's className() includes the namespace, as in "zorv::TfrLancamento". The cases below that
    // compare this text therefore look at its end, and a plain comparison with the short name
    // would never match.
    const QString classeDono = dono ? QString::fromLatin1(dono->metaObject()->className()) : QString();
    QObject *p0 = prListaObj.Obj(0);
    int empresa = 0;
    int chave = 0;
    bool abrir = false;
    auto periodoAberto = [this] {
        // 00/0000 leaves the reference period open, so that an entry of any month can be reached.
        // The loading code keeps it that way: it rewrites month and year only when they are
        // greater than zero.
        dtMes->setText(QStringLiteral("00"));
        dtAno->setText(QStringLiteral("0000"));
    };

    if (ehDaClasse(p0, QLatin1String("TConsultaGrupoDAO"))) {
        // 1. The ledger screens' grouped manager, on the chosen line.
        auto *m = qobject_cast<TDAOFactory *>(p0);
        // The line is read only from an open manager that has rows. Otherwise abrir stays false
        // and both numbers stay 0, and the screen opens on an empty key without a message.
        if (m && m->Active() && !m->IsEmpty()) {
            empresa = int(m->FN(QStringLiteral("bdEMPRESA")).AsInteger());
            chave = int(m->FN(QStringLiteral("bdCHAVE")).AsInteger());
            abrir = true;
        }
    } else if (auto *dados = qobject_cast<TDadosLancamento *>(p0)) {
        // 2. The entry query and the copy of an entry.
        if (spNovoCodigo->isChecked())
            spNovoCodigo->setChecked(false);
        empresa = dados->FCodEmp;
        chave = dados->FChave;
        abrir = true;
    } else if (dono && dono->objectName() == QStringLiteral("frConsultaInconformidadesAuditorContabil")) {
        // 3. The auditor's jump to an inconsistency: "company.key" and the
        //    name of the control to focus.
        const auto *texto = prListaObj.As<TString_QZM>(0);
        const auto *nome = prListaObj.As<TString_QZM>(1);
        bool temChave = false;
        // Both a missing text object and a malformed text end here, with a warning that quotes
        // what was received. Nothing has been written to the edits yet, so the screen keeps the
        // state it had.
        if (!texto || !separaChaveAuditor(texto->GetValor(), &empresa, &chave, &temChave)) {
            DlgWarOk(QStringLiteral("A chave do lançamento informada pelo auditor (%1) não é válida.")
                         .arg(texto ? texto->GetValor() : QString()));
            return;
        }
        edCODEMP->SetValorInteger(empresa);
        edCODEMP->Validar();
        periodoAberto();
        if (temChave) {
            edCHAVE->SetValorInteger(chave);
            abrir = true;
        }
        if (abrir) {
            // With new code switched on, the screen is set to number a new entry; it is switched
            // off so that the key just filled in is treated as an existing one. The same step
            // precedes the common load at the end of this method.
            if (spNovoCodigo->isChecked())
                spNovoCodigo->setChecked(false);
            FieldsContainer->FindKeyLoadFields();
        }
        edCHAVE->setFocus();
        m_focoAbertura = edCHAVE;
        if (nome) {
            // The control is found by its object name, so renaming a control breaks the jump for
            // that field. An unknown name or a disabled control is no error: the focus simply
            // stays on the key. The choice is also kept in m_focoAbertura, because FormShow still
            // has to apply it.
            if (auto *alvo = findChild<QWidget *>(nome->GetValor()); alvo && alvo->isEnabled()) {
                alvo->setFocus();
                m_focoAbertura = alvo;
            }
        }
        setCamposListaObj();
        return;
    } else if (classeDono.endsWith(QStringLiteral("TfrExportacaoEsfinge"))) {
        // 4. Boxed integers: company and key, period open.
        empresa = int(prListaObj.Integer(0));
        chave = int(prListaObj.Integer(1));
        periodoAberto();
        abrir = true;
    } else if (classeDono.endsWith(QStringLiteral("TfrExportacaoLCDProdutorRural"))) {
        // 5. A string list: company, key.
        if (const auto *linhas = prListaObj.As<TStringList_QZM>(0)) {
            // Each line is converted on its own, and a line that is not a positive number leaves
            // its 0. With "12" and "abc" the company is 12 and the key 0: abrir becomes true, but
            // the common load below also asks for a key, so only the company is filled.
            bool ok = false;
            const int e = linhas->Strings(0).trimmed().toInt(&ok);
            if (ok && e > 0)
                empresa = e;
            const int k = linhas->Strings(1).trimmed().toInt(&ok);
            if (ok && k > 0)
                chave = k;
        }
        periodoAberto();
        abrir = empresa > 0;
    } else if (auto *mgr = qobject_cast<TLancamentoMGR *>(p0)) {
        // 6. An entry manager on the entry.
        if (mgr->Active() && !mgr->IsEmpty()) {
            empresa = int(mgr->FN(QStringLiteral("BDCODEMP")).AsInteger());
            chave = int(mgr->FN(QStringLiteral("BDCHAVE")).AsInteger());
            abrir = true;
        }
    }

    if (empresa > 0) {
        // The company goes in and is validated before the key, because the key edit has it as its
        // master and the load looks for both together. The reverse order would have the key judged
        // against the company that was there before.
        edCODEMP->SetValorInteger(empresa);
        edCODEMP->Validar();
    }
    if (chave > 0)
        edCHAVE->SetValorInteger(chave);
    if (qobject_cast<TDadosLancamento *>(p0)) {
        // Opened to edit one entry: the key is that entry, no key search.
        edCHAVE->SetTypeCodeZorvantA(tcNenhum);
        FLancamentoDAO->SetSearch(QString());
    }
    // The entry is loaded as when the user leaves the filled key.
    if (abrir && empresa > 0 && chave > 0) {
        // Loading needs all three: a case that asked for it, a company and a key. A missing key
        // leaves the company on the screen and the focus on the empty key field.
        if (spNovoCodigo->isChecked())
            spNovoCodigo->setChecked(false);
        FieldsContainer->FindKeyLoadFields();
    }
    edCHAVE->setFocus();
    m_focoAbertura = edCHAVE;
    setCamposListaObj();
}

// Builds the positional list that screens opened from here receive: manager, company, debit,
// credit, value, key. TfrLanRateio reads exactly these places, so the order is a contract and new
// items belong at the end. SetListaObj calls this again after filling the edits, because
// participants are included only when they have a code.
void TfrLancamento::setCamposListaObj()
{
    TListaObj lista;
    TEdit_Codigo_Search_QZM *empresa = edCODEMP;
    TEdit_Codigo_Search_QZM *chave = edCHAVE;
    const bool copiaRateio = (spRateioDebito->isDown() || spRateioCredito->isDown()) && FEmpresaCP > 0 && FChaveCP > 0;
    if (copiaRateio) {
        // The apportionment of the inter-company counterpart: its company and key.
        if (!edCODEMPCP) {
            edCODEMPCP = new TEdit_Codigo_Search_ZorvantA(this);
            edCODEMPCP->setObjectName(QStringLiteral("edCODEMPCP"));
            edCODEMPCP->SetTipoCodigo(tcEmpresas);
            edCODEMPCP->setVisible(false);
        }
        // The hidden company edit is created once and reused, with the screen as its parent.
        // Validar runs before the key edit is built, so that the key finds its master already
        // holding the counterpart's company.
        edCODEMPCP->SetValorInteger(FEmpresaCP);
        edCODEMPCP->Validar();
        empresa = edCODEMPCP;
        // This edit is created anew on each call and has no parent; AddOwned below hands it to the
        // list, which is then responsible for it. It must not be added with AddRef, which in this
        // method is used for objects that the screen itself keeps.
        auto *k = new TEdit_Codigo_Search_ZorvantA;
        k->setObjectName(QStringLiteral("edCHAVECP"));
        k->SetTipoCodigo(tcLancamento);
        k->SetEditMaster(edCODEMPCP);
        k->SetValorInteger(FChaveCP);
        lista.AddRef(FLancamentoDAO).AddRef(empresa).AddRef(edDebito).AddRef(edCredito).AddRef(edVALOR);
        lista.AddOwned(k);
    } else {
        lista.AddRef(FLancamentoDAO).AddRef(empresa).AddRef(edDebito).AddRef(edCredito).AddRef(edVALOR).AddRef(chave);
    }
    // Participants come after the six fixed places. With both present, debit is at position 6 and
    // credit at 7; with only one, it takes position 6 whichever side it is. A reader can thus tell
    // the side only from the edit it finds there, not from the position.
    const bool temD = edCODTERCEIROD->ValorInteger() > 0;
    const bool temC = edCODTERCEIROC->ValorInteger() > 0;
    if (temD && temC)
        lista.AddRef(edCODTERCEIROD).AddRef(edCODTERCEIROC);
    else if (temD)
        lista.AddRef(edCODTERCEIROD);
    else if (temC)
        lista.AddRef(edCODTERCEIROC);
    FListaObj = lista;
}

// =====================================================================
// Last-entries grid
// =====================================================================

void TfrLancamento::GetSelectConsultaLancamento()
{
    // The activation of the screen can ask for the list before criaGerenciadores has run, so the
    // manager is tested first. Without a company there is nothing to list, and the previous
    // content of the grid stays.
    if (!FDAOConsultaLanc)
        return;
    const int empresa = EmpresaDigitada();
    if (empresa <= 0)
        return;
    // The tail shared by both queries, from the column list to the join. The join is an outer one,
    // so entries without a row in the complement table are still listed. Any column used by the
    // grid or read from the chosen line has to be named here.
    const QString colunas =
        QStringLiteral("lan.BDCODEMP, lan.BDTRANSACAO, lan.BDCHAVE, lan.BDDATA, lan.BDDEBITO, lan.BDCODTERCEIROD, "
                       "lan.BDCREDITO, lan.BDCODTERCEIROC, lan.BDVALOR, lan.BDCODTPHI, ") +
        TZORV_EMPRESAS_TLAN_COMPLMGR::GetComplementoCampoSelect(QStringLiteral("LAN"), QStringLiteral("COMPL"),
                                                                QStringLiteral("BDCOMPL"), true) +
        QStringLiteral(" , lan.BDTRANFECHADA from ZORV_EMPRESAS_TLAN lan left outer join ZORV_EMPRESAS_TLAN_COMPL COMPL "
                       "on (lan.BDCODEMP = COMPL.BDCODEMP and lan.BDCHAVE = COMPL.BDCHAVE)");
    QString sql;
    QVariantList params;
    const qint64 transacao = edTransacao->ValorInteger();
    // Two lists share the grid. With the toggle on and a transaction typed, all entries of that
    // transaction are shown; in every other case, including the toggle on without a number, it is
    // the user's own latest entries.
    if (spConsultaTransacao->isChecked() && transacao > 0) {
        if (FTransacao && FTransacao->FRecordTransacao.TranEntreEmp) {
            // The companies come from the group list as numbers: bound one by one.
            const QList<int> empresas = TEmpresasMGR::GetListaEmpresaMatrizFilial(this, empresa);
            // One marker is produced for each company and its number is appended at the same time,
            // so markers and values cannot drift apart. For three companies the text becomes "in
            // (?,?,?)" and the parameters hold the three numbers, followed by the transaction.
            QStringList marcas;
            for (int e : empresas) {
                marcas << QStringLiteral("?");
                params << e;
            }
            sql = QStringLiteral("select ") + colunas + QStringLiteral(" where LAN.BDCODEMP in (") +
                  marcas.join(QLatin1Char(',')) + QStringLiteral(") and BDTRANSACAO = ?");
        } else {
            sql = QStringLiteral("select ") + colunas + QStringLiteral(" where LAN.BDCODEMP = ? and BDTRANSACAO = ?");
            params << empresa;
        }
        // The transaction is the last marker in both forms of the query, so it is appended after
        // the company or companies. Moving this line up would bind the numbers to the wrong
        // places.
        params << transacao;
        sql += QStringLiteral(" order by LAN.BDCODEMP desc,LAN.BDCHAVE desc");
    } else {
        sql = QStringLiteral("select ") + colunas +
              QStringLiteral(" where LAN.BDCODEMP = ? and BDCODUSU = ? and (LAN.BDTIPOLAN in (1,11,1000,38))"
                             " order by LAN.BDCODEMP desc,LAN.BDCHAVE desc limit 7");
        // The order has to be company and then user, as in the text above. The keys are sorted
        // downwards and cut at seven, so what remains are the newest entries of this user among
        // the listed types.
        params << empresa << hostGlobals().WP_CODIGOUSUARIO;
    }
    FDAOConsultaLanc->CommandText(sql, eaNone, false, params);
}

void TfrLancamento::grLancamentosEnter()
{
    if (!FDAOConsultaLanc || !FDAOConsultaLanc->Active() || FDAOConsultaLanc->IsEmpty())
        return;
    // The list is fetched again only if it shows transactions and its current row belongs to
    // another one than the current transaction. Entering the grid in other cases costs no query
    // and keeps the row the user was on.
    if (spConsultaTransacao->isChecked() && FTransacao &&
        FDAOConsultaLanc->FN(QStringLiteral("BDTRANSACAO")).AsInteger() != FTransacao->FRecordTransacao.Transacao)
        GetSelectConsultaLancamento();
}

void TfrLancamento::grLancamentosDblClick() { grLancamentosEscolher(); }

void TfrLancamento::grLancamentosEscolher()
{
    if (!FDAOConsultaLanc || !FDAOConsultaLanc->Active() || FDAOConsultaLanc->IsEmpty())
        return;
    const bool novo = spNovoCodigo->isChecked();
    // New code is switched off while the line is opened, so that its key is loaded as an existing
    // entry. The user's setting is kept in novo and put back at the end on both paths. Cancel
    // drops what was being typed before the key field is overwritten.
    spNovoCodigo->setChecked(false);
    FieldsContainer->Cancel();
    const qint64 chave = FDAOConsultaLanc->FN(QStringLiteral("BDCHAVE")).AsInteger();
    edCHAVE->SetValorInteger(int(chave));
    // While another form has this screen disabled it cannot take the focus, so the focus is moved
    // only when it is enabled. The load below does not depend on it, since edCHAVEExit is called
    // directly.
    if (isEnabled())
        edCHAVE->setFocus();
    // When the current transaction is marked online, choosing a line only puts its key in the
    // field. Otherwise the exit handler runs first, so that the transaction and the locks are
    // settled, and then the entry is loaded.
    if (!(FTransacao && FTransacao->FRecordTransacao.TranOnline)) {
        // As Enter on the key: leaving it loads the entry.
        edCHAVEExit();
        FieldsContainer->FindKeyLoadFields();
    }
    spNovoCodigo->setChecked(novo);
}

void TfrLancamento::grLancamentosMostraDado() {}

void TfrLancamento::grLancamentosMostraDadoImagem() {}

// =====================================================================
// F3/F5 search into the entry query
// =====================================================================

bool TfrLancamento::pBuscaLancTecla(QWidget *sender, int key)
{
    // Turns F3 or F5 pressed in a field into a search of the entry query, starting from what is on
    // the screen. It returns false for other keys and for fields without a mapping, and
    // eventFilter then offers the key to the field's own handler.
    if (!sender || (key != Qt::Key_F3 && key != Qt::Key_F5))
        return false;
    const QString nome = sender->objectName().toUpper();
    TBuscaLancTecla campo = blNenhum;
    if (key == Qt::Key_F3) {
        if (nome == QStringLiteral("DTDATA"))
            campo = blData;
        else if (nome == QStringLiteral("EDDEBITO"))
            campo = blDebito;
        else if (nome == QStringLiteral("EDCREDITO"))
            campo = blCredito;
        else if (nome == QStringLiteral("EDVALOR"))
            campo = blValor;
    } else {
        // F5 knows twelve fields, F3 only the date, the two accounts and the value. In the
        // document field, F5 starts a search and F3 goes on to the normal handling. The names are
        // in capitals because the sender's name was converted; an entry in mixed case would never
        // match.
        static const std::pair<const char *, TBuscaLancTecla> mapa[] = {
            {"DTDATA", blData},          {"EDLOTE", blLote},     {"EDDEBITO", blDebito},
            {"EDCODTERCEIROD", blParticipanteDebito},            {"EDCCD", blCCDeb},
            {"EDCREDITO", blCredito},    {"EDCODTERCEIROC", blParticipanteCredito},
            {"EDCCC", blCCCre},          {"EDVALOR", blValor},   {"EDCODTPHI", blHistorico},
            {"EDCOMPL", blComplemento},  {"EDDCTO", blDcto}};
        for (const auto &[n, c] : mapa)
            if (nome == QLatin1String(n))
                campo = c;
    }
    if (campo == blNenhum)
        return false;

    auto *dados = new TDadosLancamento;
    // A snapshot of the fields is passed instead of the controls, so later typing does not alter
    // the search. The object is only created once the field is known to have a mapping, and it
    // then belongs to the parameter list.
    dados->FCodEmp = EmpresaDigitada();
    dados->FChave = ChaveDigitada();
    dados->FLote = edLOTE->text().trimmed();
    dados->FData = dtDATA->GetData();
    dados->FDebito = edDebito->ValorInteger();
    dados->FCCDeb = edCCD->ValorInteger();
    dados->FCredito = edCredito->ValorInteger();
    dados->FCCCre = edCCC->ValorInteger();
    dados->FValor = edVALOR->GetValor();
    dados->FHistorico = edCODTPHI->ValorInteger();
    dados->FDocumento = edDCTO->text();
    dados->FComplemento = edCOMPL->toPlainText();
    // The participants take part in the F5 search only. For F3 the two fields keep the values the
    // object was created with.
    if (key == Qt::Key_F5) {
        dados->FParticipanteDeb = edCODTERCEIROD->ValorInteger();
        dados->FParticipanteCre = edCODTERCEIROC->ValorInteger();
    }
    auto *busca = new tParametrosBuscaLancTecla;
    // The query is told which key was used by a fixed number, 114 for F3 and 116 for F5, and not
    // by Qt's key value. Both sides have to agree on these two numbers.
    busca->FTecla = key == Qt::Key_F3 ? 114 : 116;
    busca->FCodEmp = edCODEMP;
    busca->FBuscaLancTecla = campo;
    TListaObj params;
    // Both objects pass to the list here and must not be deleted or kept by this method.
    // FBuscaLancTecla stays true after the call and is reset by eventFilter at the next key that
    // passes through it.
    params.AddOwned(dados).AddOwned(busca);
    FBuscaLancTecla = true;
    TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrConsultaLancamento"), edCHAVE, params);
    return true;
}

// =====================================================================
// Key field
// =====================================================================

qint64 TfrLancamento::PegaTransacaoAbertaUsuario(int empresa)
{
    // Looks for a transaction the user left open in this company and makes it the current one.
    // With none it returns 0 and leaves the field alone. If number 57 is found and 57 is already
    // current, nothing is announced and only the field is filled again; with any other current
    // number the user is told and the record is switched first.
    const qint64 n =
        FTransacao->GetTransacaoAbertaUsuario(QString::number(empresa), 0, hostGlobals().WP_CODIGOUSUARIO);
    if (n <= 0)
        return 0;
    if (n != FTransacao->FRecordTransacao.Transacao) {
        DlgWarOk(QStringLiteral("A transação Sped %1 está aberta com o seu usuário. A mesma será carregada para "
                                "que seja concluída.")
                     .arg(n));
        // Announced as loaded: it becomes the current transaction, so the
        // entries typed next go into it until it balances.
        FTransacao->SetTransacao(QString::number(empresa), n, 0, QDate(), QDate(), -1, false);
    }
    edTransacao->SetValorInteger(int(n));
    return n;
}

// Prepares the screen for the next entry: finds the user's open transaction, clears what a
// finished or abandoned one left behind, and carries number, date and book of the current one
// over. The steps rely on their order, since the first two may change the transaction record that
// the later ones read.
void TfrLancamento::edCHAVEEnter()
{
    spFiltroRapido->setEnabled(AnoReferencia() > 0);
    FCongelarExtemporaneo = false;
    spRazaoVideo->setEnabled(false);
    spContraPartidaFlutuante->setEnabled(true);
    const int empresa = EmpresaDigitada();
    // In a company with manual transactions the user chooses the number. The automatic search for
    // an open transaction is then skipped, and a number typed without a loaded transaction is not
    // cleared further down.
    const bool manual = empresa > 0 && TEmpresasMGR::GetTransacaoManual(this, empresa);
    TRecordTransacao &rt = FTransacao->FRecordTransacao;
    // What the transaction puts into a new entry below (number, date, book)
    // is carried over, not typed: an entry nobody has typed into yet stays
    // free to be left for another key without the question about changes.
    const bool intocado = FieldsContainer->IsNovo() && !FieldsContainer->Alterado(false);

    // wShowMessageTran makes this search happen once. Whichever of the enter and exit handlers
    // runs first uses it up, so the user is not told about the same open transaction at every
    // visit to the key field.
    if (wShowMessageTran && !manual && empresa > 0) {
        PegaTransacaoAbertaUsuario(empresa);
        edTransacao->setEnabled(false);
    }
    wShowMessageTran = false;

    // This is the case of an entry left with Escape: wShowMessageEscEdit was set when the
    // container asked about abandoning the changes. If the transaction on the screen is closed it
    // is not continued; the record is cleared and the user's open transaction, if there is one,
    // takes its place in the field.
    if (wShowMessageEscEdit && FieldsContainer->GetEscapeVisto() && rt.Transacao > 0 && rt.TranFechadaAtu) {
        FTransacao->LimpaRecordTransacao();
        qint64 n = 0;
        if (!manual && empresa > 0)
            n = FTransacao->GetTransacaoAbertaUsuario(QString::number(empresa), 0, hostGlobals().WP_CODIGOUSUARIO);
        edTransacao->SetValorInteger(int(n));
        edTransacao->setEnabled(false);
    }
    // A number in the field without a transaction behind it is a leftover and is cleared, as a new
    // entry could otherwise seem to belong to it. Manual companies are exempt, since there the
    // number may have been typed for a transaction yet to come.
    if (rt.Transacao <= 0 && edTransacao->ValorInteger() > 0 && !manual) {
        edTransacao->clear();
        edTransacao->setEnabled(false);
    }
    wShowMessageEscEdit = false;

    if (rt.Transacao > 0) {
        if (rt.DataExtemporaneoAtu.isValid()) {
            ckLancaExtemporaneo->setChecked(true);
            dtDataExtemporaneo->SetData(rt.DataExtemporaneoAtu);
        }
        FCongelarExtemporaneo = true;
        // A book of -1 means that the transaction has none to impose. The test is for 0 and above
        // because 0 is a real choice, the first item of the combo.
        if (rt.ContabilizacaoAtu >= 0)
            cbCONTABILIZACAO->setCurrentIndex(rt.ContabilizacaoAtu);
    }
    if (rt.Transacao > 0 && rt.DataLancAtu.isValid()) {
        dtDATA->SetData(rt.DataLancAtu);
        // The date is frozen to the transaction's date, but not if the user just left the date
        // field backwards, by Escape or by moving up. Freezing it then would lock the very field
        // the user was in.
        const bool saiuVoltando = dtDATA->GetExitEscape() || dtDATA->GetExitAcima();
        if (!lbDATA->Congelado() && dtDATA->isEnabled() && !saiuVoltando)
            lbDATA->Congelar(true);
    } else if (lbDATA->Congelado() && !FieldsContainer->IsNovo() && FPodeDescongelarData) {
        if (getTipoLancamentoOnline(TipoLancamentoCarregado()))
            lbDATA->Congelar(false);
        FCongelarExtemporaneo = true;
    }
    // With neither a key nor a transaction, nothing justifies a frozen date any more, so it is
    // released. Where FPodeDescongelarData is false the date stays frozen regardless.
    if (lbDATA->Congelado() && edCHAVE->IsBlank() && edTransacao->IsBlank() && FPodeDescongelarData) {
        lbDATA->Congelar(false);
        FCongelarExtemporaneo = true;
    }
    // The record was untouched on entry, so any change found now comes from the lines above and
    // not from the user. It is cancelled to keep the question about unsaved changes away; an entry
    // that already had typing in it does not reach this.
    if (intocado && FieldsContainer->Alterado(false))
        FieldsContainer->Cancel();
    pConsultaDiferencas();
    // A loaded entry keeps its accounts as last searched, so that changing
    // one still drops that side's satellite rows.
    if (FieldsContainer->IsNovo()) {
        FDebAnt = 0;
        FCreAnt = 0;
    }
    // Comes last because the branches above may set FCongelarExtemporaneo more than once, and only
    // the final value should decide about the extemporaneous date.
    pHabilitaExtemporaneo();
}

// Closes the visit to the key field. A filled key means an existing entry is about to be loaded,
// and an empty one means a new entry, for which the fields are opened and traces of another
// transaction or counterpart removed. Other methods call it directly to imitate the user leaving
// the field.
void TfrLancamento::edCHAVEExit()
{
    spContraPartidaFlutuante->setEnabled(false);
    CopiarProdutorRural = false;
    ValorCopiarProdutorRural = Currency();
    const int empresa = EmpresaDigitada();
    TRecordTransacao &rt = FTransacao->FRecordTransacao;
    // Still set only when no enter handler has used the flag up, as when a key is opened by code.
    // The open transaction is then looked for here, and its date, extemporaneous date and book are
    // carried over just as on entry.
    if (wShowMessageTran) {
        const bool manual = empresa > 0 && TEmpresasMGR::GetTransacaoManual(this, empresa);
        if (!manual && empresa > 0)
            PegaTransacaoAbertaUsuario(empresa);
        edTransacao->setEnabled(false);
        if (rt.Transacao > 0) {
            if (rt.DataLancAtu.isValid())
                dtDATA->SetData(rt.DataLancAtu);
            if (rt.DataExtemporaneoAtu.isValid()) {
                dtDataExtemporaneo->SetData(rt.DataExtemporaneoAtu);
                ckLancaExtemporaneo->setChecked(true);
            }
            if (rt.ContabilizacaoAtu >= 0)
                cbCONTABILIZACAO->setCurrentIndex(rt.ContabilizacaoAtu);
            FCongelarExtemporaneo = true;
        }
    }
    if (!edCHAVE->IsBlank()) {
        FCongelarExtemporaneo = false;
    } else {
        SetEnableComponentes(true);
        // A new entry must not continue a transaction that is online, spans companies or is
        // already closed. The record, the number and the caption are cleared, and the date frozen
        // for it is released. An ordinary open transaction stays, so that the next entry goes into
        // it.
        if (rt.Transacao > 0 && (rt.TranOnline || rt.TranEntreEmp || rt.TranFechadaAtu)) {
            FTransacao->LimpaRecordTransacao();
            edTransacao->clear();
            lbTipoLan->clear();
            if (FPodeDescongelarData && lbDATA->Congelado())
                lbDATA->Congelar(false);
        }
        // Both halves of the counterpart are dropped for a new entry. Left in place, they would
        // keep the condition for the counterpart's company and key alive in setCamposListaObj,
        // which needs both to be above zero.
        FChaveCP = 0;
        FEmpresaCP = 0;
    }
    wShowMessageTran = false;
    pHabilitaExtemporaneo();
}

void TfrLancamento::edCHAVEChange()
{
    if (m_carregando)
        return;
    TDAOFactory *m = FieldsContainer->GetDAOFactory();
    // Only a key erased while a new record is being inserted matters here. Erasing the key of a
    // loaded entry, or any change made during a load, leaves the extemporaneous fields as they
    // are.
    if (edCHAVE->IsBlank() && m && m->Active() && m->DataSet().State() == dsInsert) {
        FCongelarExtemporaneo = false;
        pHabilitaExtemporaneo();
    }
}

bool TfrLancamento::edCHAVEKeyDown(int key, Qt::KeyboardModifiers shift)
{
    // F2 counts only without modifiers, so combinations with it stay available. Since true is
    // returned, the key edit does not see the key at all.
    if (key == Qt::Key_F2 && shift == Qt::NoModifier) {
        spContraPartidaFlutuanteClick();
        return true;
    }
    return false;
}

// =====================================================================
// Loading an entry and screen state
// =====================================================================

int TfrLancamento::TipoLancamentoCarregado() const
{
    // The result 0 means that no entry is loaded. Callers can use it without a further test: 0 is
    // not among the editable types, and no type name is shown for it.
    if (!FLancamentoDAO || !FLancamentoDAO->Active() || FLancamentoDAO->IsEmpty())
        return 0;
    return int(FLancamentoDAO->FN(QStringLiteral("BDTIPOLAN")).AsInteger());
}

int TfrLancamento::ChaveDigitada() const { return edCHAVE ? edCHAVE->ValorInteger() : 0; }

int TfrLancamento::EmpresaDigitada() const { return edCODEMP ? edCODEMP->ValorInteger() : 0; }

int TfrLancamento::PlanoContas() { return edCODEMP->GetCodigoPlanoContas(); }

int TfrLancamento::PlanoHistoricos() { return edCODEMP->GetCodigoPlanoHistoricos(); }

// Above zero means that the company has a cost-centre plan. The split buttons and the direct mode
// both depend on this test, so a company without a plan never gets them enabled.
int TfrLancamento::PlanoCentroCustos() { return edCODEMP->GetCodigoPlanoCentroCustos(); }

bool TfrLancamento::getTipoLancamentoOnline(int tipo) const { return TLancamentoMGR::EhTipoOnline(tipo); }

bool TfrLancamento::getTipoLancamentoEditavel(int tipo)
{
    // Types not in this list, and 0 for no entry, are refused. Loading such an entry still shows
    // it, but FieldsContainerAfterLoadFields stops before the report formulas, the note and the
    // branch fields are prepared. The list is built once and shared by all calls.
    static const QList<int> editaveis = {1,  2,  4,  5,  9,  11, 13, 21, 22, 24,  25,  27,  28,   29,
                                         30, 38, 40, 41, 43, 44, 45, 46, 50, 100, 200, 300, 1000, 2000};
    return editaveis.contains(tipo);
}

QString TfrLancamento::getDescricaoAlterado() const
{
    // The text is the end of a sentence, hence the leading blank or comma. It depends on
    // FTelaDestino, so LoadLinkOnlineReverso must have run for the entry now loaded; otherwise the
    // caption would offer the link of the one before.
    return FTelaDestino.isEmpty() ? QStringLiteral(" e não pode ser alterado!")
                                  : QStringLiteral(", clique aqui para alterar!");
}

void TfrLancamento::FieldsContainerBeforeLoadFields(TFieldsContainer &)
{
    // The captions, the centres and the destination mark all belong to the entry that is leaving.
    // They are emptied first because the loading code fills them only under conditions: an entry
    // without a counterpart or without a single centre would otherwise show those of its
    // predecessor.
    lbTipoLan->clear();
    FCaptionContraPartida.clear();
    cbTipoLancFilial->setEnabled(true);
    if (spCC100->isChecked()) {
        edCCD->clear();
        edCCC->clear();
        pnCCD->clear();
        pnCCC->clear();
    }
    FLancadoDestino = false;
    // The delete button follows the permissions of the entry once it is
    // loaded (FieldsContainerAfterPermissions).
    // An online entry's accounts used to be added to the company's allowed
    // accounts while it was read; loading never writes anything now: the
    // entry is shown as it is and its accounts are checked when it is posted.
}

// Completes a loaded entry in fixed order: note and complement, satellites, transaction, direct
// cost-centre mode, counterpart, link to the origin, and finally the locks. Step 8 ends the method
// for generated entries and step 9 for those that are locked or of another type, so only ordinary
// entries reach the last steps. Something needed for all of them has to stand before step 8.
void TfrLancamento::FieldsContainerAfterLoadFields(TFieldsContainer &)
{
    // The screen's own reactions stay off while the entry is put on it; the
    // steps below turn them back on as soon as what follows is not loading.
    m_carregando = true;
    // The guard clears the flag on every way out, including the early returns. Two places below
    // also clear it by hand, because enabling the fields should already run with the normal
    // reactions. If the flag stayed true, changes typed by the user would go unnoticed.
    auto fimCarga = aoSair([this] { m_carregando = false; });
    const int empresa = EmpresaDigitada();
    const int chave = int(FLancamentoDAO->FN(QStringLiteral("BDCHAVE")).AsInteger());
    const int tipo = TipoLancamentoCarregado();

    // 1. Explanatory note.
    if (chave > 0) {
        // The note is optional: without one the field is left as it is. The key comes from the
        // manager and not from the edit, so it is the key of the row that was really loaded.
        if (const auto nota = notaExplicativaLancamento(FLancamentoDAO->GetConnection(), empresa, chave)) {
            edDESCRICAO->setPlainText(*nota);
            edCOMPL->setEnabled(true);
        }
    }
    // 2. Transfer state and the full complement.
    getTransferencia();
    // A frozen complement is the user's text, kept on purpose for the following entries, and the
    // loaded one must not overwrite it.
    if (!lbCOMPL->Congelado())
        edCOMPL->setPlainText(getComplemento());

    // The satellites of the entry.
    abreSateliteLancamento(FLanCC_DEBDAO, empresa, chave, 0);
    abreSateliteLancamento(FLanCC_CREDAO, empresa, chave, 1);
    FLancamentoDAO->AbreComplementos(empresa, chave);
    // Remembers the accounts the satellite rows belong to. limpaDAOMemory compares them with the
    // edits later; if they were not set here, replacing an account of a loaded entry would leave
    // rows of the old account in place.
    FDebAnt = edDebito->ValorInteger();
    FCreAnt = edCredito->ValorInteger();
    // The description panels show what the loaded codes are.
    for (TEdit_Codigo_Search_QZM *e : {static_cast<TEdit_Codigo_Search_QZM *>(edDebito), static_cast<TEdit_Codigo_Search_QZM *>(edCredito),
                                       static_cast<TEdit_Codigo_Search_QZM *>(edCODTERCEIROD),
                                       static_cast<TEdit_Codigo_Search_QZM *>(edCODTERCEIROC), static_cast<TEdit_Codigo_Search_QZM *>(edCCD),
                                       static_cast<TEdit_Codigo_Search_QZM *>(edCCC), static_cast<TEdit_Codigo_Search_QZM *>(edCODTPHI),
                                       static_cast<TEdit_Codigo_Search_QZM *>(edFILIAL)})
        if (!e->IsBlank())
            e->Validar();

    if (edCHAVE->IsBlank())
        return;

    // Whether it is the counterpart of another company's entry (read-only).
    FLancadoDestino = chave > 0 && FZORV_EMPRESAS_TLANCARADAO->GetLancadoEntreEmpresasDestino(empresa, chave);

    // 3. The entry's SPED transaction as loaded.
    TRecordTransacao &rt = FTransacao->FRecordTransacao;
    const qint64 transacao = FLancamentoDAO->FN(QStringLiteral("BDTRANSACAO")).AsInteger();
    const QDate data = FLancamentoDAO->FN(QStringLiteral("BDDATA")).AsDate();
    // The transaction record is replaced only if there is none or the entry belongs to another.
    // When the user moves between entries of one transaction, the record with its current state is
    // kept.
    if (rt.Transacao <= 0 || transacao != rt.Transacao)
        FTransacao->SetTransacao(QString::number(empresa), transacao, 0, data, QDate(), -1, true);
    const Currency valor = FLancamentoDAO->FN(QStringLiteral("BDVALOR")).AsCurrency();
    // Notes the entry's share in the transaction before any change, a side counting only if it has
    // an account. An entry of 100,00 with a debit account and no credit account gives 100,00 and
    // 0,00. The fields ending in Ant hold this loaded state beside the current one.
    rt.VlrDebitoAnt = FLancamentoDAO->FN(QStringLiteral("BDDEBITO")).AsInteger() > 0 ? valor : Currency();
    rt.VlrCreditoAnt = FLancamentoDAO->FN(QStringLiteral("BDCREDITO")).AsInteger() > 0 ? valor : Currency();
    rt.TranFechadaAnt = FLancamentoDAO->FN(QStringLiteral("BDTRANFECHADA")).AsString().trimmed().toUpper() ==
                        QStringLiteral("TRUE");
    rt.DataLancAnt = data;
    rt.DataExtemporaneoAnt = FLancamentoDAO->FN(QStringLiteral("BDDATAEXTEMPORANEO")).AsDate();
    rt.ContabilizacaoAnt = int(FLancamentoDAO->FN(QStringLiteral("BDCONTABILIZACAO")).AsInteger());

    // 4. Name of the entry's type.
    if (tipo > 1)
        lbTipoLan->setText(TTiposLancamentos::getNomeTipoLancamento(tipo));

    // 5. Direct cost-centre mode from the stored apportionment.
    FConsultaCCDebDAO->CommandText(QStringLiteral("select bdCODTPCC,bdDEBCRE from ZORV_EMPRESAS_TLCC where (bdCODEMP = ?) "
                                                  "and (bdCHAVE = ?) and (bdDEBCRE = 0)"),
                                   eaNone, false, {empresa, chave});
    FConsultaCCCreDAO->CommandText(QStringLiteral("select bdCODTPCC,bdDEBCRE from ZORV_EMPRESAS_TLCC where (bdCODEMP = ?) "
                                                  "and (bdCHAVE = ?) and (bdDEBCRE = 1)"),
                                   eaNone, false, {empresa, chave});
    // The number of rows on each side decides how the entry was posted. One row on a side and at
    // most one on the other is the direct mode; more rows on either side mean a real split.
    const int nDeb = FConsultaCCDebDAO->RecordCount();
    const int nCre = FConsultaCCCreDAO->RecordCount();
    bool ligouCC = false;
    auto ligaCC100 = [this, &ligouCC] {
        // Switches the direct mode on at most once, although both sides may ask for it. The click
        // handler has to react as if the user had pressed the button, so m_carregando is lowered
        // for the call and put back by the rollback object when the block ends.
        if (!spCC100->isChecked() && !ligouCC) {
            QScopedValueRollback<bool> reage(m_carregando, false);
            spCC100Click();
        }
        ligouCC = true;
    };
    // With one debit row and one credit row both this block and the next apply, and both centres
    // are filled. With one debit row and none on credit only this one does. With one debit row and
    // three on credit neither applies, and the centres stay empty because a split cannot be shown
    // in a single field.
    if (nDeb == 1 && nCre <= 1) {
        ligaCC100();
        FConsultaCCDebDAO->First();
        edCCD->SetValorInteger(int(FConsultaCCDebDAO->FN(QStringLiteral("BDCODTPCC")).AsInteger()));
        edCCD->Validar();
    }
    if (nCre == 1 && nDeb <= 1) {
        ligaCC100();
        FConsultaCCCreDAO->First();
        edCCC->SetValorInteger(int(FConsultaCCCreDAO->FN(QStringLiteral("BDCODTPCC")).AsInteger()));
        edCCC->Validar();
    }
    // Without a cost-centre plan the direct mode is neither offered nor left on, whatever the
    // stored rows switched on just before.
    spCC100->setEnabled(PlanoCentroCustos() > 0);
    if (!spCC100->isEnabled())
        spCC100->setChecked(false);

    // 6. Inter-company counterpart.
    if (FZORV_EMPRESAS_TLANCARADAO->GetLancadoEntreEmpresas(empresa, chave)) {
        TZORV_EMPRESAS_TLANCARAMGR *l = FZORV_EMPRESAS_TLANCARADAO;
        const int empDestino = int(l->FN(QStringLiteral("BDCODEMPDESTINO")).AsInteger());
        const int empOrigem = int(l->FN(QStringLiteral("BDCODEMPORIGEM")).AsInteger());
        const int chaveDestino = int(l->FN(QStringLiteral("BDCHAVELANDESTINO")).AsInteger());
        const int chaveOrigem = int(l->FN(QStringLiteral("BDCHAVELANORIGEM")).AsInteger());
        // The entry may be either end of the link. If company 5, key 10 is the destination, the
        // counterpart is the origin; otherwise it is the destination. FEmpresaCP and FChaveCP
        // therefore always name the opposite end, and the caption, the split list and the lookup
        // of the centre rely on that.
        if (empDestino == empresa && chaveDestino == chave) {
            FChaveCP = chaveOrigem;
            FEmpresaCP = empOrigem;
        } else {
            FChaveCP = chaveDestino;
            FEmpresaCP = empDestino;
        }
        // The caption names the other end of the link, never this entry.
        FCaptionContraPartida = QStringLiteral("Este lançamento possui uma contrapartida na empresa %1, chave %2.")
                                    .arg(FEmpresaCP)
                                    .arg(FChaveCP);
        lbTipoLan->setText(FCaptionContraPartida);
        if (FZORV_EMPRESAS_TLANCARADAO->DebitoCreditoEmpresas(empresa, chave)) {
            // Fills the empty side of the entry with the counterpart's account, participant and
            // centre. Each code is validated after it is set, so that its description appears. The
            // centre is filled only if the counterpart has one for that side, and the direct mode
            // is switched on first, since the field has no use without it.
            auto preenche = [&](TEdit_Codigo_Search_QZM *conta, TEdit_Codigo_Search_QZM *part,
                                TEdit_Codigo_Search_QZM *cc, const char *colConta, const char *colPart, int lado) {
                conta->SetValorInteger(int(l->FN(QString::fromLatin1(colConta)).AsInteger()));
                conta->Validar();
                part->SetValorInteger(int(l->FN(QString::fromLatin1(colPart)).AsInteger()));
                part->Validar();
                const int centro = l->GetCC100(FEmpresaCP, FChaveCP, lado);
                if (centro > 0) {
                    if (!ligouCC && !spCC100->isChecked())
                        ligaCC100();
                    cc->SetValorInteger(centro);
                    cc->Validar();
                }
            };
            // An entry between companies has only one of its accounts here, and the other comes
            // from the counterpart. FDebCreCP records which side was borrowed, 0 for debit and 1
            // for credit. Debit is tested first; with both accounts present nothing is borrowed.
            if (edDebito->IsBlank() || edDebito->ValorInteger() == 0) {
                FDebCreCP = 0;
                preenche(edDebito, edCODTERCEIROD, edCCD, "BDDEBITO", "BDCODTERCEIROD", 0);
            } else if (edCredito->IsBlank() || edCredito->ValorInteger() == 0) {
                FDebCreCP = 1;
                preenche(edCredito, edCODTERCEIROC, edCCC, "BDCREDITO", "BDCODTERCEIROC", 1);
            }
        }
    }

    // 7. Reverse link to the routine that generated the entry.
    LoadLinkOnlineReverso();

    // 8. Generated entries: read-only but for the report fields.
    const bool destino = FLancadoDestino;
    // The type alone does not lock a profit distribution; it must also have a link to the
    // distribution. The link is asked for only when the type fits, because of the short circuit,
    // and entries of that type without a link go on like any other.
    const bool distribuicao = tipo == TTiposLancamentos::getCodigoTipoLancamento(tlDistribuicaoLucros) &&
                              FLancamentoDAO->TemVinculoDistLucro(empresa, chave);
    if (getTipoLancamentoOnline(tipo) || distribuicao || destino) {
        if (destino) {
            // Asked a second time on purpose: the calls in step 6 used the same manager for
            // another query, so it no longer stands on the link whose origin is read below.
            FZORV_EMPRESAS_TLANCARADAO->GetLancadoEntreEmpresasDestino(empresa, chave);
            const int empOrigem = int(FZORV_EMPRESAS_TLANCARADAO->FN(QStringLiteral("BDCODEMPORIGEM")).AsInteger());
            const int chaveOrigem =
                int(FZORV_EMPRESAS_TLANCARADAO->FN(QStringLiteral("BDCHAVELANORIGEM")).AsInteger());
            lbTipoLan->setText(QStringLiteral("Este lançamento foi originado na empresa %1, chave %2")
                                   .arg(empOrigem)
                                   .arg(chaveOrigem) +
                               getDescricaoAlterado());
        } else {
            lbTipoLan->setText(QStringLiteral("Este lançamento é do tipo '%1'")
                                   .arg(TTiposLancamentos::getNomeTipoLancamento(tipo)) +
                               getDescricaoAlterado());
        }
        m_carregando = false;
        // If one of these three toggles is on, the note and the report fields are opened again
        // after everything was locked, as these may still be filled in on a generated entry. The
        // order matters, because the general lock would close them again. Otherwise the focus goes
        // to the key, the place to move on from.
        if (spFormulasRelatorio->isChecked() || spNe->isChecked() || spConsultaTransacao->isChecked()) {
            SetEnableComponentes(false);
            pHabilitaFormulasRel();
            pHabilitaNE();
        } else {
            edCHAVE->setFocus();
            SetEnableComponentes(false);
        }
        FMontaListCompl = true;
        return;
    }

    // 9. Other entries: locks and the editable types.
    m_carregando = false;
    // Everything is opened first and then restricted: a locked entry or a type outside the
    // editable list returns here with the focus on the key, and the steps after it are for entries
    // that can be worked on.
    SetEnableComponentes(true);
    if (LancamentoBloqueado(false) || !getTipoLancamentoEditavel(tipo)) {
        edCHAVE->setFocus();
        FMontaListCompl = true;
        return;
    }

    // 10. Report formulas and the explanatory note.
    const bool formula = ckDLPA->isChecked() || ckDMPL->isChecked() || CKDOAR->isChecked() || CKDFC->isChecked() ||
                         CKDVA->isChecked() || CKBE->isChecked() || ckLalur->isChecked();
    // The toggles follow the data: one box checked is enough to open the group, and an entry
    // without any closes it, so the setting left by the previous entry does not linger. The "tag"
    // property is kept equal to the checked state, as FormCreate does for spConciliacaoAut.
    if (formula) {
        spFormulasRelatorio->setChecked(true);
        spFormulasRelatorio->setProperty("tag", 1);
        pHabilitaFormulasRel();
    } else {
        spFormulasRelatorio->setChecked(false);
        spFormulasRelatorio->setProperty("tag", 0);
        pHabilitaFormulasRel();
    }
    if (!edDESCRICAO->toPlainText().trimmed().isEmpty()) {
        spNe->setChecked(true);
        spNe->setProperty("tag", 1);
    } else {
        spNe->setChecked(false);
        spNe->setProperty("tag", 0);
    }
    pHabilitaNE();

    // 11. Day difference, branch entry, reference fields.
    pConsultaDiferencas();
    SetEnabledTipoLancFilial();
    // The reference follows the date of the entry only if one was set. An open period, 00/0000,
    // stays open, so the next key is not suddenly limited to the month of this one.
    if (MesReferencia() > 0)
        dtMes->setText(data.toString(QStringLiteral("MM")));
    if (AnoReferencia() > 0)
        dtAno->setText(data.toString(QStringLiteral("yyyy")));
    FMontaListCompl = true;
}

void TfrLancamento::getTransferencia()
{
    const int empresa = EmpresaDigitada();
    if (edCHAVE->text().trimmed().isEmpty()) {
        spTransLan->setChecked(false);
        edCODEMPTRANS->clear();
    } else if (FZORV_EMPRESA_TTRANSLANDAO->getTransferido(empresa, ChaveDigitada())) {
        // A transfer is stored once and can be read from both ends, so the company shown is the
        // one that is not current. With 3 sending to 7, the screen shows 7 when working in company
        // 3 and 3 when working in company 7.
        const int outra = FZORV_EMPRESA_TTRANSLANDAO->GetCODEMP() == empresa
                              ? FZORV_EMPRESA_TTRANSLANDAO->GetCODEMPREC()
                              : FZORV_EMPRESA_TTRANSLANDAO->GetCODEMP();
        edCODEMPTRANS->SetValorInteger(outra);
        edCODEMPTRANS->Validar();
        spTransLan->setChecked(true);
    } else {
        spTransLan->setChecked(false);
        edCODEMPTRANS->clear();
    }
    SetControlesTransferenciaLancamento();
}

// Applies one chain of conditions: a transfer that is not possible is unchecked, an unchecked one
// loses its company, and the fields follow the result. It can be called at any time and gives the
// same state for the same data, but an unchecked toggle does clear the company typed before.
void TfrLancamento::SetControlesTransferenciaLancamento()
{
    const int empresa = EmpresaDigitada();
    bool grupo = false;
    if (empresa > 0) {
        const QList<int> lista = TEmpresasMGR::GetListaEmpresaMatrizFilial(this, empresa);
        // A transfer needs another company to go to. For company 7, the list [7] gives false, [7,
        // 8] gives true, and [3] gives true as well, because the first one is not the current
        // company. An empty list gives false.
        grupo = (!lista.isEmpty() && lista.first() != empresa) || lista.size() > 1;
    }
    const bool imobiliario = edDebito->GetContaEmpreendimentosImob() || edCredito->GetContaEmpreendimentosImob();
    spTransLan->setEnabled(grupo && !imobiliario);
    if (!spTransLan->isEnabled())
        spTransLan->setChecked(false);
    if (!spTransLan->isChecked())
        edCODEMPTRANS->clear();
    const bool ativo = spTransLan->isChecked() && spTransLan->isEnabled();
    pnCODTRANSLAN->setEnabled(ativo);
    edCODEMPTRANS->setEnabled(ativo);
    lbCODEMPTRANS->setEnabled(ativo);
    spConsultaTRansLan->setEnabled(ativo);
}

void TfrLancamento::setTranferenciaLancamento()
{
    // The three conditions are tested again here, because the button may have been disabled or
    // released since the company was typed. With one of them missing nothing is recorded, and no
    // message appears.
    if (edCODEMPTRANS->IsBlank() || !spTransLan->isChecked() || !spTransLan->isEnabled())
        return;
    // For an existing entry the key is in the field. For a new one the field is empty, and the key
    // is taken from the manager, so in that case the method can only be called once the manager
    // has the key.
    const qint64 chave = !edCHAVE->text().trimmed().isEmpty() ? ChaveDigitada() : FLancamentoDAO->GetCHAVE();
    FZORV_EMPRESA_TTRANSLANDAO->setTransferencia(EmpresaDigitada(), chave, edCODEMPTRANS->ValorInteger());
}

void TfrLancamento::LoadLinkOnlineReverso()
{
    FTelaDestino = FZORV_BASE_LINK_CONT_ONLINEMGR->SelectLinkOnlineReverso(
        EmpresaDigitada(), FLancamentoDAO->FN(QStringLiteral("BDCHAVE")).AsInteger(), TipoLancamentoCarregado());
    ControlLinkOnlineReverso();
}

void TfrLancamento::ControlLinkOnlineReverso()
{
    // Keeps the flag, the colour and the cursor of the caption in agreement with FTelaDestino. It
    // has to be called after every change of that text, as loading and inserting do; otherwise the
    // caption would look clickable for an entry without a link, or the reverse.
    FLinkTipoLan = !FTelaDestino.isEmpty();
    if (FLinkTipoLan) {
        lbTipoLan->setStyleSheet(QStringLiteral("color: #1f4fa8; font-weight: bold;"));
        lbTipoLan->setCursor(Qt::PointingHandCursor);
    } else {
        lbTipoLan->setStyleSheet(QStringLiteral("color: #b3261e;"));
        lbTipoLan->setCursor(Qt::ArrowCursor);
    }
}

void TfrLancamento::AlertaCloseFormProcLinkReverso(QObject *)
{
    // The screen was disabled while the linked form was open and is released first, because a
    // disabled widget cannot take the focus set below.
    setEnabled(true);
    const qint64 chave = FZORV_BASE_LINK_CONT_ONLINEMGR->RecarregarChaveAtual();
    if (chave != ChaveDigitada()) {
        edCHAVE->setFocus();
        // A key below 1 means that there is no entry to return to, and the field is emptied as for
        // a new one. A different key from 1 up is loaded, with new code switched off for the
        // moment. If the key is unchanged, the method does nothing beyond enabling the screen.
        if (chave < 1)
            edCHAVE->clear();
        else
            edCHAVE->SetValorInteger(int(chave));
        edCHAVEExit();
        if (chave >= 1) {
            const bool novo = spNovoCodigo->isChecked();
            spNovoCodigo->setChecked(false);
            FieldsContainer->FindKeyLoadFields();
            spNovoCodigo->setChecked(novo);
        }
    }
}

void TfrLancamento::FieldsContainerClearFields(TFieldsContainer &)
{
    // The former value is restored at the end, not simply false. Fields can be cleared in the
    // middle of a load, and that load must still count as loading afterwards.
    QScopedValueRollback<bool> carregando(m_carregando, true);
    edCHAVE->clear();
    lbTipoLan->clear();
    FCaptionContraPartida.clear();
    // The two differences are reset only where their base is gone: the day's figure once the date
    // is empty, the transaction's while a transaction is current. A frozen date survives the
    // clearing, and its difference stays on the screen with it.
    if (dtDATA->IsBlank())
        lbDiferencaDt->setText(QStringLiteral("0,00"));
    if (FTransacao && FTransacao->FRecordTransacao.Transacao > 0)
        lbDiferencaTran->setText(QStringLiteral("0,00"));
    if (spCC100->isChecked()) {
        edCCD->clear();
        edCCC->clear();
        pnCCD->clear();
        pnCCC->clear();
    }
    if (!lbCOMPL->Congelado())
        edCOMPL->clear();
    // No FCont type without a company that exports it.
    if (!FHabilitaFCont || EmpresaDigitada() <= 0)
        cbTipoFCont->setCurrentIndex(-1);
}

void TfrLancamento::FieldsContainerAfterInsert(TFieldsContainer &)
{
    // A key still in the field means that the user typed one and it was not found. On yes the key
    // is emptied, so the new entry gets a number of its own and not the typed one. On no the
    // insertion is cancelled and the key is selected, ready to be typed over.
    if (!edCHAVE->IsBlank()) {
        if (MessageDlgQZM(QStringLiteral("Chave de lançamento não encontrada, deseja gerar um registro novo?"),
                          mtConfirmation, mbYesNo) == mrYes) {
            edCHAVE->clear();
        } else {
            FieldsContainer->Cancel();
            edCHAVE->setFocus();
            edCHAVE->selectAll();
        }
    }
    // The satellites of a new entry start empty.
    for (TDAOFactory *m : std::initializer_list<TDAOFactory *>{FLanCC_DEBDAO, FLanCC_CREDAO})
        abreSateliteLancamento(m, 0, 0);
    FLancamentoDAO->AbreComplementos(0, 0);
    if (!FHabilitaFCont || EmpresaDigitada() <= 0)
        cbTipoFCont->setCurrentIndex(-1);
    // Without previous accounts limpaDAOMemory has nothing to compare and leaves the satellites
    // alone, which is right for an entry whose managers have just been opened empty.
    FDebAnt = 0;
    FCreAnt = 0;
    FLancadoDestino = false;
    FDataHoraLanInicial = QDateTime::currentDateTime();
    FMontaListCompl = true;
    // Must be emptied before the call below, which derives the look of the caption from it.
    FTelaDestino.clear();
    ControlLinkOnlineReverso();
}

void TfrLancamento::FieldsContainerAfterPermissions(TFieldsContainer &) { FieldsContainerAfterPermissions(); }

void TfrLancamento::FieldsContainerAfterPermissions()
{
    // The container can report permissions while the base's creation is still running, before
    // criaGerenciadores has made the link manager. Until both managers exist the buttons are left
    // as the base set them.
    if (!FLancamentoDAO || !FZORV_EMPRESAS_TLANCARADAO)
        return;
    const int tipo = TipoLancamentoCarregado();
    // An entry needs a history or a complement; either is enough, and blanks do not count as a
    // complement. That is why the change events of both fields lead to this method.
    const bool semHistorico = edCODTPHI->ValorInteger() == 0 && edCOMPL->toPlainText().trimmed().isEmpty();
    const bool destino = FLancadoDestino && !FieldsContainer->IsNovo();
    // A generated entry cannot be saved, unless the note or the report formulas are switched on,
    // as those are the parts of it that may still be edited. The counterpart of another company's
    // entry has no such exception.
    const bool online = getTipoLancamentoOnline(tipo) && !FieldsContainer->IsNovo() && !spNe->isChecked() &&
                        !spFormulasRelatorio->isChecked();
    if (online || semHistorico || destino) {
        spOK->setEnabled(false);
        spExcluir->setEnabled(false);
        spAtalho->setEnabled(false);
    } else {
        spOK->setEnabled(true);
        spAtalho->setEnabled(edCOMPL->hasFocus());
        // Delete is enabled only for an entry that exists already. For a new one the button is
        // left untouched, and OK follows the rule alone.
        if (!FieldsContainer->IsNovo())
            spExcluir->setEnabled(true);
    }
}

void TfrLancamento::FieldsContainerMensagemAbandonarAlteracoes(TFieldsContainer &) { wShowMessageEscEdit = true; }

void TfrLancamento::SetEnableComponentes(bool enabled)
{
    // The participants are switched off first in both directions. When enabling,
    // pHabilitaParticipante(true) at the end decides again which of them the accounts call for, so
    // no setting of the previous entry survives.
    pHabilitaParticipante(false);
    static const QStringList excecoes = {
        QStringLiteral("LBCHAVE"),           QStringLiteral("LBTIPOLAN"),       QStringLiteral("LBDESCRICAO"),
        QStringLiteral("LBCONSTARNA"),       QStringLiteral("LBDIFERENCADATA"), QStringLiteral("LBDIFERENCADT"),
        QStringLiteral("LBCODTERCEIROD"),    QStringLiteral("LBCODTERCEIROC"),  QStringLiteral("LBDIFERENCATRANSACAO"),
        QStringLiteral("LBDIFERENCATRAN"),   QStringLiteral("LBTRANSACAO"),     QStringLiteral("LBCODEMP"),
        QStringLiteral("LBREFERENCIA"),      QStringLiteral("LBTIPOFCONT"),     QStringLiteral("LBTIPOLANCFILIAL"),
        QStringLiteral("LBFILIAL"),          QStringLiteral("LBCODEMPTRANS"),   QStringLiteral("LBCCD"),
        QStringLiteral("LBCCC")};
    // Goes by the labels: each one leads to its field through its buddy, so a field is covered as
    // soon as it has a freezable label. The names above are left out because other rules govern
    // their fields. A new label that needs its own rule has to be added there in capitals.
    for (TLabel_Padrao_QZM *l : pnCadastro_Padrao->findChildren<TLabel_Padrao_QZM *>()) {
        if (excecoes.contains(l->objectName().toUpper()))
            continue;
        QWidget *campo = l->buddy();
        // Locking applies to every field, but unlocking passes over the frozen ones: a frozen
        // value is to be kept and must stay closed. The label itself is always enabled again,
        // since a click on it is what releases the field.
        if (campo && (!enabled || !l->Congelado()))
            campo->setEnabled(enabled);
        l->setEnabled(enabled);
    }
    // The document edit follows the account exits; the complement the history.
    const bool fcont = enabled && FHabilitaFCont;
    lbTipoFCont->setEnabled(fcont);
    cbTipoFCont->setEnabled(fcont && !lbTipoFCont->Congelado());
    if (enabled) {
        // These fields depend on more than the general lock: on the accounts, the direct mode and
        // the company. Their own methods decide after the loop. When locking there is nothing to
        // weigh, and the other branch simply disables them all.
        pHabilitaParticipante(true);
        pHabilitaContasCC();
        SetEnabledTipoLancFilial();
    } else {
        for (QWidget *w : {static_cast<QWidget *>(cbTipoLancFilial), static_cast<QWidget *>(edFILIAL),
                           static_cast<QWidget *>(edCCD), static_cast<QWidget *>(edCCC),
                           static_cast<QWidget *>(ckLancaExtemporaneo), static_cast<QWidget *>(dtDataExtemporaneo)})
            w->setEnabled(false);
    }
}

void TfrLancamento::SetLastEdit()
{
    auto pode = [](QWidget *w) { return lancamento::podeFocar(w); };
    QWidget *ultimo = nullptr;
    // Listed from the end of the screen backwards, so the first one that can take the focus is the
    // last field the user will reach. If the note, the Lalur box, the branch fields and the batch
    // are closed and the FCont type is open, the FCont type is the last edit.
    const QList<QWidget *> ordem = {edDESCRICAO,  ckLalur, edFILIAL,  cbTipoLancFilial, edLOTE,           cbTipoFCont,
                                    edCOMPL,      edDCTO,  edCODTPHI, edCODEMPTRANS,    cbCONTABILIZACAO, edVALOR};
    for (QWidget *w : ordem) {
        if (!pode(w))
            continue;
        // The box can be enabled itself while its group is closed, so the group is asked
        // separately; otherwise the last edit could be a field the user cannot reach.
        if (w == ckLalur && !gbConstar->isEnabled())
            continue;
        if (w == cbTipoLancFilial && cbTipoLancFilial->currentIndex() != 0)
            continue;
        ultimo = w;
        break;
    }
    // With none of the fields available the container gets a null pointer and so has no last edit.
    // The result is only valid for the present state of the controls and has to be worked out
    // again when fields are opened or closed.
    FieldsContainer->setLastEdit(ultimo);
}

// Removes the satellite rows of a side after its account was changed. It does nothing if there was
// no account before or if it is still the same: going from 100 to 100 keeps the rows, and going
// from 100 to 200 removes them. The previous accounts come from FDebAnt and FCreAnt, so it must be
// called before these are updated.
void TfrLancamento::limpaDAOMemory(TDAOFactory *manager, TTipoLancContabil side)
{
    if (!manager || !manager->Active() || manager->IsEmpty())
        return;
    TEdit_Codigo_Search_QZM *conta = side == tlcDebito ? edDebito : edCredito;
    const int anterior = side == tlcDebito ? FDebAnt : FCreAnt;
    if (anterior <= 0 || anterior == conta->ValorInteger())
        return;
    // Every row of the side goes (not only the current one): rows of the
    // old account must not be posted with the new one.
    const bool temLado = manager->DataSet().FindField(QStringLiteral("BDDEBCRE")).has_value();
    // After a deletion the manager already stands on the following row, so Next is called only for
    // a row that is kept; calling it both times would skip every second row. Of the rows debit,
    // debit, credit, cleaning the debit side leaves the credit one. A manager without a BDDEBCRE
    // column holds a single side and is emptied. IsEmpty ends the loop once the last row has gone.
    manager->First();
    while (!manager->IsEmpty() && !manager->EOF()) {
        if (!temLado || manager->FN(QStringLiteral("BDDEBCRE")).AsInteger() == int(side))
            manager->Delete(true, true);
        else
            manager->Next();
    }
}

// =====================================================================
// Registration of the unit
// =====================================================================

// The floating-counterpart dialog is created directly by this screen and is
// not registered.
void uLancamento_Initialization() { RegisterClass<TfrLancamento>(QString::fromLatin1(kClasse)); }

// The counterpart of the registration above, with the same constant, so the name that was entered
// is the one taken out again. After it the screen can no longer be opened by class name.
void uLancamento_Finalization() { UnRegisterClass(QString::fromLatin1(kClasse)); }

} // namespace zorv
