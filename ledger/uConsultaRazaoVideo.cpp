/*
 * Shows the ledger of a range of accounts on screen: a tree of account nodes, months and days, a
 * grid with the chosen node's rows, and totals with reconciliation marks below. The opener's
 * controls arrive as a positional array in SetListaObj; setGroups reads them, and pCalcularRazao
 * builds from them the source m_fonte, which works on FRazaoDAO's dataset. MontaNivelInicial makes
 * the root nodes, and setGroupSQL adds months and days when a node is first chosen, selects its
 * rows and refreshes the totals. The flag m_paginando is raised while the source changes rows, so
 * that the row and scroll handlers do not page again in the middle of it.
 */
#include "ledger/uConsultaRazaoVideo.h"

#include "ledger/uRazaoVideo.h"
#include "platform/accounting/LancamentoCentroCustoMGR.h"
#include "platform/accounting/MarcasConciliacao.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Guarda.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TConsultaGrupoDAO.h"
#include "platform/ui/TControleUsuario.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TPackages_Padrao_QZM.h"
#include "platform/ui/TSelecionaCentroCustos_QZM.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "platform/ui/Toolbar.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyle>
#include <QScrollBar>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv {

namespace {

constexpr const char *kClasse = "TfrConsultaRazaoVideo";
// Doubles as a marker: nodoDe compares a node's text with it to tell the placeholder from a real
// account, so the node must be added with exactly this text.
const QString kSemMovimento = QStringLiteral("Sem movimento no período");
// Both the column's key and the test for whether the user may mark: ticks are accepted only while
// this is the grid's selected field.
const QString kCampoConciliado = QStringLiteral("BDCONCILIADO");

// Positions of the parameter array (uRazaoVideo.h).
enum Pos {
    // The numbers are a contract with whoever fills the array, so a value may not be moved or
    // reused. A position past the end of a shorter array reads as null through obj, which the
    // helpers below turn into "off", 0 or no date.
    pFiliais = 0, pDataIni = 1, pDataFin = 2, pContaIni = 3, pContaFin = 4, pTela = 5, pOrdem = 6,
    pDetalharParticipante = 7, pEmpresa = 8, pPartIni = 9, pPartFin = 10, pSinais = 11, pGruposTipo = 12,
    pContabilizacao = 13, pContas = 14, pCNPJ = 15, pCC = 16, pSemCC = 17, pCentros = 18, pDCDois = 19,
    pEmpreendimento = 20, pUnidade = 21, pProprietario = 22, pCPF = 23, pTipoLancamento = 24
};

// A missing parameter or one of another type counts as unchecked, since qobject_cast gives null in
// both cases.
bool marcado(QObject *o)
{
    auto *c = qobject_cast<QCheckBox *>(o);
    return c && c->isChecked();
}

// Answers 0 when the control is absent, so a caller cannot tell "no control" from a code of 0.
int codigo(QObject *o)
{
    auto *e = qobject_cast<TEdit_Codigo_Search_QZM *>(o);
    return e ? e->ValorInteger() : 0;
}

// An absent radio group reads as its first option, index 0.
int indice(QObject *o)
{
    auto *r = qobject_cast<TRadioGroup_Padrao_QZM *>(o);
    return r ? r->ItemIndex() : 0;
}

// An absent control gives an invalid date, which pCalcularRazao checks for before it asks the
// source for nodes.
QDate dataDe(QObject *o)
{
    auto *e = qobject_cast<TEdit_Date_Padrao_QZM *>(o);
    return e ? e->GetData() : QDate();
}

// Reads a comma-separated list and drops what is not a whole number: "1, 2,,x" gives 1 and 2. The
// order and any duplicates are kept.
QList<int> inteiros(const QString &lista)
{
    QList<int> out;
    for (const QString &s : lista.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int v = s.trimmed().toInt(&ok);
        // toInt answers 0 on failure, so without this test a stray word would become code 0.
        if (ok)
            out << v;
    }
    return out;
}

// The row of a ledger dataset is pending on its own side.
bool pendenteNoLado(int pendente, bool semDebito, bool semCredito)
{
    // 3 is pending on both sides, 1 on the debit side and 2 on the credit side. A row's side is
    // known by its empty opposite column: value 1 is pending on a row without credit, but not on
    // the matching row without debit.
    return pendente == 3 || (pendente == 1 && semCredito) || (pendente == 2 && semDebito);
}

QLabel *rotulo(const QString &texto, QWidget *pai, bool negrito = false)
{
    auto *l = new QLabel(texto, pai);
    if (negrito) {
        // The widget hands out its font as read only, so a copy is changed and given back.
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

QLabel *valor(const QString &nome, QWidget *pai)
{
    auto *l = new QLabel(pai);
    l->setObjectName(nome);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(110);
    return l;
}

TDBText_Padrao_QZM *texto(const QString &nome, QWidget *pai, bool quantidade = false)
{
    auto *t = new TDBText_Padrao_QZM(pai);
    t->setObjectName(nome);
    t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    t->setMinimumWidth(110);
    // Only the starting text; limpaTotais and calcularTotais overwrite it. Counts start without
    // decimals because mostraQuantidade shows them as plain whole numbers.
    t->setText(quantidade ? QStringLiteral("0") : QStringLiteral("0,00"));
    return t;
}

// A caption and its value side by side in a totals box.
void par(QGridLayout *g, int linha, int coluna, const QString &texto, QWidget *valor)
{
    // Each pair takes two grid columns, the caption at coluna and the value at coluna + 1, so
    // pairs on the same line must start at 0, 2, 4. The caption gets the value's parent, which
    // keeps both in the same box.
    g->addWidget(rotulo(texto, valor->parentWidget()), linha, coluna);
    g->addWidget(valor, linha, coluna + 1);
}

void mostraQuantidade(TDBText_Padrao_QZM *t, int n)
{
    // A count, not money: shown as a plain number.
    t->setText(QString::number(n));
}

} // namespace

// ---------------------------------------------------------------------------
// The grid's field list
// ---------------------------------------------------------------------------

TCamposRazaoVideo::TCamposRazaoVideo()
{
    // Field, title and width of each column. montaColunas adds them in this order, so the order
    // here is the order on screen.
    m_campos = {{QStringLiteral("BDDATA"), QStringLiteral("Data"), 80},
                {QStringLiteral("BDEMPRESA"), QStringLiteral("Filial"), 50},
                {QStringLiteral("BDCHAVE"), QStringLiteral("Chave"), 70},
                {QStringLiteral("BDLOTE"), QStringLiteral("Lote"), 60},
                {QStringLiteral("BDDCTO"), QStringLiteral("Documento"), 80},
                {QStringLiteral("BDCONTRA"), QStringLiteral("Contra"), 60},
                {QStringLiteral("BDHISTCOMPL"), QStringLiteral("Histórico"), 300},
                {QStringLiteral("BDDEBITO"), QStringLiteral("Débito"), 100},
                {QStringLiteral("BDCREDITO"), QStringLiteral("Crédito"), 100},
                {QStringLiteral("BDSALDO"), QStringLiteral("Saldo"), 110},
                {QStringLiteral("BDCONCILIADO"), QStringLiteral("Conciliado"), 70},
                {QStringLiteral("BDCOD_TERCEIRO_CONTA"), QStringLiteral("Participante"), 80},
                {QStringLiteral("BDTIPOLAN"), QStringLiteral("Tipo"), 45}};
}

// Gives a pointer into the list itself, not a copy: SetListaObj and FormClose change a column's
// width and visibility through it.
TCampoRazaoVideo *TCamposRazaoVideo::Campo(const QString &nome)
{
    for (TCampoRazaoVideo &c : m_campos)
        if (c.campo.compare(nome, Qt::CaseInsensitive) == 0)
            return &c;
    // An unknown name is a normal answer, so callers test for null before writing.
    return nullptr;
}

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------

TfrConsultaRazaoVideo::TfrConsultaRazaoVideo(QWidget *parent) : TfrConsulta_Padrao_Itens_TreeView_QZM(parent)
{
    setObjectName(QStringLiteral("frConsultaRazaoVideo"));
    setWindowTitle(QStringLiteral("Razão em vídeo"));
    resize(1100, 680);
    pnGrupo->setMinimumWidth(220);
    // The panels, menu and pictures hang on widgets the base class has already created. No source
    // exists yet at this point, so code reached from here must cope with a null m_fonte.
    montaPainelTotais();
    montaMenuSelecao();
    criaImagens();
    ligaEventos();
    spAtualizar->setToolTip(QStringLiteral("Atualizar razão (F5)"));
    spImpressora->setToolTip(QStringLiteral("Imprimir razão"));
    // The rows are read only: sorting by a title would reorder one page.
    grGrid->SetOrdenaTitulo(false);
}

TfrConsultaRazaoVideo::~TfrConsultaRazaoVideo()
{
    // The source fills FRazaoDAO's dataset: it goes first.
    m_fonte.reset();
}

// Builds three boxes side by side, totals, balances and reconciliation, and puts them under the
// grid with a note line above them.
void TfrConsultaRazaoVideo::montaPainelTotais()
{
    pnTotais = new QFrame(pnCliente);
    pnTotais->setObjectName(QStringLiteral("pnTotais"));
    pnTotais->setFrameShape(QFrame::StyledPanel);
    auto *lt = new QHBoxLayout(pnTotais);
    lt->setContentsMargins(6, 4, 6, 4);

    auto *gbTotais = new QGroupBox(QStringLiteral("Totais"), pnTotais);
    gbTotais->setObjectName(QStringLiteral("gbTotais"));
    auto *g1 = new QGridLayout(gbTotais);
    teVlrDebitos = texto(QStringLiteral("teVlrDebitos"), gbTotais);
    teVlrCreditos = texto(QStringLiteral("teVlrCreditos"), gbTotais);
    lbVlrDiferenca = valor(QStringLiteral("lbVlrDiferenca"), gbTotais);
    teVlrQtd = texto(QStringLiteral("teVlrQtd"), gbTotais, true);
    par(g1, 0, 0, QStringLiteral("Débitos:"), teVlrDebitos);
    par(g1, 1, 0, QStringLiteral("Créditos:"), teVlrCreditos);
    par(g1, 0, 2, QStringLiteral("Diferença:"), lbVlrDiferenca);
    par(g1, 1, 2, QStringLiteral("Quantidade:"), teVlrQtd);
    lt->addWidget(gbTotais);

    auto *gbSaldo = new QGroupBox(QStringLiteral("Saldo"), pnTotais);
    gbSaldo->setObjectName(QStringLiteral("gbSaldo"));
    auto *g2 = new QGridLayout(gbSaldo);
    lbVlrSaldoIni = valor(QStringLiteral("lbVlrSaldoIni"), gbSaldo);
    lbVlrSaldoAtual = valor(QStringLiteral("lbVlrSaldoAtual"), gbSaldo);
    par(g2, 0, 0, QStringLiteral("Início período"), lbVlrSaldoIni);
    par(g2, 1, 0, QStringLiteral("Atual"), lbVlrSaldoAtual);
    lt->addWidget(gbSaldo);

    // The reconciliation box has a frame of its own so that SetListaObj can show or hide it in one
    // call without touching the other two boxes.
    pnSaldosConciliacao = new QFrame(pnTotais);
    pnSaldosConciliacao->setObjectName(QStringLiteral("pnSaldosConciliacao"));
    auto *lc = new QHBoxLayout(pnSaldosConciliacao);
    lc->setContentsMargins(0, 0, 0, 0);
    auto *gbConc = new QGroupBox(QStringLiteral("Conciliação"), pnSaldosConciliacao);
    gbConc->setObjectName(QStringLiteral("gbConciliacao"));
    auto *g3 = new QGridLayout(gbConc);
    teVlrDebitosConc = texto(QStringLiteral("teVlrDebitosConc"), gbConc);
    teVlrCreditosConc = texto(QStringLiteral("teVlrCreditosConc"), gbConc);
    lbVlrDiferencaConc = valor(QStringLiteral("lbVlrDiferencaConc"), gbConc);
    teVlrQtdConc = texto(QStringLiteral("teVlrQtdConc"), gbConc, true);
    lbVlrSaldoConciliar = valor(QStringLiteral("lbVlrSaldoConciliar"), gbConc);
    lbVlrSaldoConciliado = valor(QStringLiteral("lbVlrSaldoConciliado"), gbConc);
    par(g3, 0, 0, QStringLiteral("Débitos"), teVlrDebitosConc);
    par(g3, 1, 0, QStringLiteral("Créditos"), teVlrCreditosConc);
    par(g3, 0, 2, QStringLiteral("Diferença"), lbVlrDiferencaConc);
    par(g3, 1, 2, QStringLiteral("Quantidade"), teVlrQtdConc);
    par(g3, 0, 4, QStringLiteral("Saldo à conciliar"), lbVlrSaldoConciliar);
    par(g3, 1, 4, QStringLiteral("Saldo conciliação"), lbVlrSaldoConciliado);
    lc->addWidget(gbConc);
    lt->addWidget(pnSaldosConciliacao);
    lt->addStretch(1);

    lbObservacao = new QLabel(pnCliente);
    lbObservacao->setObjectName(QStringLiteral("lbObservacao"));
    lbObservacao->setWordWrap(true);

    // Under the grid and its detail: the note, then the totals.
    const int pos = layoutCliente->indexOf(spDivisaoDetalhe);
    // The note goes in first, which makes pos + 2 the place right after it: with the splitter at
    // 1, the note lands at 2 and the totals at 3.
    layoutCliente->insertWidget(pos + 1, lbObservacao);
    layoutCliente->insertWidget(pos + 2, pnTotais);
    // Must stay last, because it writes to the value labels created above.
    limpaTotais();
}

// Each entry differs only in the TSelecaoRazao value it passes on; setSelecao does the work for
// all of them.
void TfrConsultaRazaoVideo::montaMenuSelecao()
{
    pmSelecao = new QMenu(this);
    pmSelecao->setObjectName(QStringLiteral("pmSelecao"));
    // The value s is captured by copy because the action fires long after this helper has
    // returned.
    auto item = [this](const char *nome, const QString &texto, TSelecaoRazao s) {
        QAction *a = pmSelecao->addAction(texto);
        a->setObjectName(QString::fromLatin1(nome));
        connect(a, &QAction::triggered, this, [this, s] { setSelecao(s); });
        return a;
    };
    miSelecinarTodos = item("miSelecinarTodos", QStringLiteral("» Selecionar todos"), TSelecaoRazao::Todos);
    miTirarSelecaoTodos = item("miTirarSelecaoTodos", QStringLiteral("» Tirar seleção de todos"), TSelecaoRazao::TirarTodos);
    miInverterSelecao = item("miInverterSelecao", QStringLiteral("» Inverter seleção"), TSelecaoRazao::Inverter);
    miSelecionarTodosAcima =
        item("miSelecionarTodosAcima", QStringLiteral("» Selecionar todos acima"), TSelecaoRazao::TodosAcima);
    miTirarSelecaoTodosAcima =
        item("miTirarSelecaoTodosAcima", QStringLiteral("» Tirar seleção de todos acima"), TSelecaoRazao::TirarTodosAcima);
    miSelecionarTodosAbaixo =
        item("miSelecionarTodosAbaixo", QStringLiteral("» Selecionar todos abaixo"), TSelecaoRazao::TodosAbaixo);
    miTirarSelecaoTodosAbaixo = item("miTirarSelecaoTodosAbaixo", QStringLiteral("» Tirar seleção de todos abaixo"),
                                     TSelecaoRazao::TirarTodosAbaixo);
    grGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The point comes in the viewport's coordinates, so it is mapped from there and not from the
    // grid's frame. The policy is what switches the menu: SetListaObj changes it for the plain
    // ledger.
    connect(grGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        if (grGrid->contextMenuPolicy() == Qt::CustomContextMenu && pmSelecao)
            pmSelecao->popup(grGrid->viewport()->mapToGlobal(p));
    });
}

// The position in imCheck is the meaning: 0 ticked, 1 empty, 2 pending. grGridMostraDadoImagem
// answers with these numbers, so the drawing order may not change.
void TfrConsultaRazaoVideo::criaImagens()
{
    // Drawn once on the scratch picture: a tick, an empty box, a pending mark.
    imCheck.clear();
    for (int i = 0; i < 3; ++i) {
        wBMP = QPixmap(16, 16);
        wBMP.fill(Qt::transparent);
        QPainter p(&wBMP);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 1.5, 12, 12));
        if (i == 0) {
            p.setPen(QPen(QColor(0, 128, 0), 2.2));
            p.drawPolyline(QPolygonF({QPointF(4, 8), QPointF(6.5, 11), QPointF(12, 4.5)}));
        } else if (i == 2) {
            p.setBrush(QColor(255, 200, 0));
            p.drawRect(QRectF(1.5, 1.5, 12, 12));
            p.setPen(QPen(Qt::black, 2));
            p.drawLine(QPointF(7.5, 4), QPointF(7.5, 9));
            p.drawPoint(QPointF(7.5, 11.5));
        }
        // The painter has to let go of the pixmap before it is copied into an icon.
        p.end();
        imCheck << QIcon(wBMP);
    }
    // Leaves the scratch picture blank instead of holding the last mark drawn.
    wBMP = QPixmap(16, 16);
    wBMP.fill(Qt::transparent);
    grGrid->SetImagens(imCheck);
}

// Wires the grid to paging, marking and the note. Paging has three ways in: a change of row, the
// scroll bar reaching an end, and the first and last buttons.
void TfrConsultaRazaoVideo::ligaEventos()
{
    connect(grGrid, &TDBGrid_Padrao_QZM::LinhaAlterada, this, [this](int linha) { aoMudarLinha(linha); });
    // A click in the reconciliation column marks the row and steps to the next one. Testing coluna
    // >= 0 keeps a click outside any column from matching a missing column, which is also reported
    // as a negative number.
    connect(grGrid, &TDBGrid_Padrao_QZM::CellClick, this, [this](int coluna) {
        if (grGrid->GetColunaPorNome(kCampoConciliado) == coluna && coluna >= 0)
            setStatusConciliacao(QString(), true);
    });
    // The note belongs to the current row, so it is read again once a key that may have moved the
    // row is released.
    connect(grGrid, &TDBGrid_Padrao_QZM::KeyUp, this, [this](int, Qt::KeyboardModifiers) { CarregaObservacao(); });
    // Reaching an end of the scroll bar reads nothing by itself; it makes the edge row the current
    // record, and aoMudarLinha is where a change to such a row fetches the next page.
    connect(grGrid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        // Loading a page moves the scroll bar too; without this test the handler would react to
        // its own paging.
        if (m_paginando || !m_fonte || !m_fonte->NodoAtual())
            return;
        QScrollBar *sb = grGrid->verticalScrollBar();
        // When all rows fit, the bar's minimum and maximum are both 0. Requiring v > 0 keeps such
        // a short list from counting as scrolled to the bottom.
        if (v == sb->maximum() && v > 0 && !m_fonte->NoFim()) {
            // rowAt gives -1 where no row is drawn at that height, hence the test that follows.
            // Rows count from 0 and records from 1, so row 19 is record 20.
            const int ultimaVisivel = grGrid->rowAt(grGrid->viewport()->height() - 1);
            if (ultimaVisivel >= 0)
                FRazaoDAO->DataSet().SetRecNo(ultimaVisivel + 1);
        } else if (v == sb->minimum() && !m_fonte->NoInicio()) {
            const int primeiraVisivel = grGrid->rowAt(0);
            if (primeiraVisivel >= 0)
                FRazaoDAO->DataSet().SetRecNo(primeiraVisivel + 1);
        }
    });
    // The toolbar's ends are the node's ends, not the kept window's.
    connect(spPrimeiro, &QToolButton::clicked, this, [this] {
        if (!m_fonte || !m_fonte->NodoAtual() || m_fonte->NoInicio())
            return;
        // Keeps aoMudarLinha quiet while the source replaces the rows. The old value comes back
        // when the scope ends, also after an exception.
        QScopedValueRollback<bool> guarda(m_paginando, true);
        m_fonte->Primeira();
    });
    connect(spUltimo, &QToolButton::clicked, this, [this] {
        if (!m_fonte || !m_fonte->NodoAtual() || m_fonte->NoFim())
            return;
        QScopedValueRollback<bool> guarda(m_paginando, true);
        m_fonte->Ultima();
    });
    // Lets eventFilter see F5, Space, Ctrl+Home and Ctrl+End before the grid acts on them.
    grGrid->installEventFilter(this);
}

// ---------------------------------------------------------------------------
// Life
// ---------------------------------------------------------------------------

TDAOFactory *TfrConsultaRazaoVideo::setDaoFactory()
{
    // This manager lends its connection and dataset to m_fonte; the rows shown in the grid are
    // whatever the source puts in that dataset.
    FRazaoDAO = TConsultaGrupoDAO::CreateMgr(this, QStringLiteral("dmQZMConsulta"), QStringLiteral("tbLancamentos_QZM"),
                                             QStringLiteral("ZORV_EMPRESAS_TLAN"));
    FRazaoDAO->setObjectName(QStringLiteral("FRazaoDAO"));
    // The two hooks tie a reload to this screen: before it, a refresh if the entry screen was
    // opened; after it, the placeholder if the tree is empty.
    FRazaoDAO->SetonBeforeReload([this] { RazaoDAOBeforeReload(); });
    FRazaoDAO->SetonAfterReload([this] { RazaoDAOAfterReload(); });
    // The entry screen reloads this manager on close: the source reads the
    // same node and page again.
    FRazaoDAO->SetRecarga([this](bool) {
        if (!m_fonte || !m_fonte->NodoAtual())
            return;
        // Totals follow at once, since an entry changed in the other screen can alter sums and
        // balances as well as the row.
        m_fonte->Recarrega();
        calcularTotais();
    });
    FContasPlanosDAO = TContasPlanosMGR::CreateMgr(this, false);
    FLancamentoDAO = new TDAOFactory(this, QString(), QString(), QStringLiteral("ZORV_EMPRESAS_TLAN"));
    FLancamentoDAO->setObjectName(QStringLiteral("FLancamentoDAO"));
    return FRazaoDAO;
}

TDAOFactory *TfrConsultaRazaoVideo::SetDAOFactoryDetalhe()
{
    FRazaoDAODetalhe = TLancamentoCentroCustoMGR::CreateMgr(this, false, false);
    FRazaoDAODetalhe->setObjectName(QStringLiteral("FRazaoDAODetalhe"));
    // The cost-centre grid starts with no query of its own; SetConsultaGridDetalhe gives it one
    // for the current ledger row.
    FRazaoDAODetalhe->SetSQLVazio(QString());
    return FRazaoDAODetalhe;
}

void TfrConsultaRazaoVideo::FormCreate()
{
    TfrConsulta_Padrao_Itens_TreeView_QZM::FormCreate();
    FAbriuTelaLancamentos = false;
    TControleUsuario controle(this);
    // The right to delete is taken from the entry screen's permissions, not from this screen's,
    // because what is deleted here is an entry. The mask leaves only the delete bit.
    FPermissaoExcluir = (controle.PermissoesSessao(QStringLiteral("TfrLancamento")) & pmExcluir) != 0;
    spExcluir->setEnabled(FPermissaoExcluir);
    spEditar->setToolTip(QStringLiteral("Editar lançamento"));
    // Quick filters are conditions of the source, never over the kept pages.
    FForcaFiltroEmMemoria = true;
    // Columns of the cost-centre split of one ledger row; they are set once here, while the rows
    // change with SetConsultaGridDetalhe.
    grGridDetalhe->AddColuna(QStringLiteral("BDDEBCRE"), QStringLiteral("D/C"), 40);
    grGridDetalhe->AddColuna(QStringLiteral("BDCODTPCC"), QStringLiteral("Centro"), 60);
    grGridDetalhe->AddColuna(QStringLiteral("BDNOMCTA"), QStringLiteral("Nome"), 240);
    grGridDetalhe->AddColuna(QStringLiteral("BDVALOR"), QStringLiteral("Valor"), 100);
    grGridDetalhe->AddColuna(QStringLiteral("BDPERCENTUAL"), QStringLiteral("Percentual"), 80);
    // Changes only the text drawn, not the data: an empty or zero percentage is shown as 100,00,
    // and the other columns keep the text they came with.
    grGridDetalhe->MostraDado = [](TDBGrid_Padrao_QZM &, const TCampoGrid &campo, bool, const QRect &, TCanvasGrid &,
                                   const TColunaGrid &, QString &texto) {
        if (campo.FieldName().compare(QLatin1String("BDPERCENTUAL"), Qt::CaseInsensitive) == 0 &&
            (campo.IsNull() || campo.AsFloat() == 0.0))
            texto = QStringLiteral("100,00");
    };
}

void TfrConsultaRazaoVideo::FormShow()
{
    TfrConsulta_Padrao_Itens_TreeView_QZM::FormShow();
    // This screen edits through the entry screen, not a register screen.
    spEditar->setVisible(true);
    spExcluir->setVisible(true);
    spAtualizar->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    // The tree gets 300 pixels and the grid the rest, but never asks for less than 600: a width of
    // 1100 gives 300 and 800, a width of 700 gives 300 and 600, which the splitter then scales to
    // fit.
    spDivisao->setSizes({300, std::max(600, width() - 300)});
    if (isMinimized())
        showNormal();
}

void TfrConsultaRazaoVideo::resizeEvent(QResizeEvent *event)
{
    TfrConsulta_Padrao_Itens_TreeView_QZM::resizeEvent(event);
    // Clears only the minimized bit, so a maximized state set along with it survives.
    if (windowState() & Qt::WindowMinimized)
        setWindowState(windowState() & ~Qt::WindowMinimized);
}

// Undoes what SetListaObj did to the reconciliation column for the plain ledger, in the field list
// and in the grid, and does so before the base class closes the screen.
void TfrConsultaRazaoVideo::FormClose()
{
    // True only when the set holds trNormal and nothing else, the same test that made SetListaObj
    // hide the column.
    if (FTipoConciliacao == TTiposRazao{trNormal}) {
        if (TCampoRazaoVideo *c = FieldsContainerRazaoVideo.Campo(kCampoConciliado)) {
            c->largura = FSavedWidth;
            c->visivel = true;
        }
        const int col = grGrid->GetColunaPorNome(kCampoConciliado);
        if (col >= 0) {
            grGrid->SetColunaLargura(col, FSavedWidth);
            grGrid->SetColunaVisivel(col, true);
        }
    }
    TfrConsulta_Padrao_Itens_TreeView_QZM::FormClose();
    // Opened by the parameter screen on the entry screen's behalf: that
    // screen goes with this one.
    if (auto *dono = qobject_cast<QWidget *>(parent()))
        if (QObject *avo = dono->parent(); avo && avo->inherits("zorv::TfrLancamento"))
            dono->close();
}

void TfrConsultaRazaoVideo::FormKeyDown(QKeyEvent *event)
{
    TfrConsulta_Padrao_Itens_TreeView_QZM::FormKeyDown(event);
    // Typing in the reconciliation column ticks instead of searching.
    SetConsultaSoletrada(grGrid->GetSelectedField().compare(kCampoConciliado, Qt::CaseInsensitive) != 0);
}

// Takes the grid's keys that mean something else here and answers true, so the grid does not act
// on them as well. The remaining events go to the base class.
bool TfrConsultaRazaoVideo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grGrid && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_F5) {
            // Goes through the button, so F5 does nothing while the button is disabled.
            spAtualizar->click();
            return true;
        }
        if (k->key() == Qt::Key_Space &&
            grGrid->GetSelectedField().compare(kCampoConciliado, Qt::CaseInsensitive) == 0) {
            setStatusConciliacao(QString(), true);
            return true;
        }
        // The grid's own Ctrl+Home and Ctrl+End would stop at the ends of the rows now held; these
        // go to the ends of the whole node through the source.
        if (m_fonte && m_fonte->NodoAtual() && (k->modifiers() & Qt::ControlModifier) &&
            (k->key() == Qt::Key_End || k->key() == Qt::Key_Home)) {
            QScopedValueRollback<bool> guarda(m_paginando, true);
            if (k->key() == Qt::Key_End)
                m_fonte->Ultima();
            else
                m_fonte->Primeira();
            CarregaObservacao();
            return true;
        }
    }
    return TfrConsulta_Padrao_Itens_TreeView_QZM::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Parameters and load
// ---------------------------------------------------------------------------

QObject *TfrConsultaRazaoVideo::obj(int i) const { return i < m_lista.Count() ? m_lista.Obj(i) : nullptr; }

// The checked branches win; only when none is checked does the text of the company field count. An
// empty answer is possible and makes pCalcularRazao stop before reading nodes.
QString TfrConsultaRazaoVideo::getEmpresasSelecionada() const
{
    QString empresas;
    if (auto *f = qobject_cast<TSelecionaFiliais_QZM *>(obj(pFiliais)))
        empresas = f->getCheckedItens();
    if (empresas.trimmed().isEmpty())
        if (auto *e = qobject_cast<TEdit_Codigo_Search_QZM *>(obj(pEmpresa)))
            empresas = e->text().trimmed();
    return empresas.trimmed();
}

// Collects the query from the opener's controls as they stand now. The participant range and the
// reconciliation kinds come from members instead, so setGroups has to fill those first.
RazaoVideoParametros TfrConsultaRazaoVideo::Parametros() const
{
    RazaoVideoParametros p;
    // FEmpresas is the selection stored by the last pCalcularRazao; the controls are asked only
    // while it is empty.
    p.empresas = inteiros(FEmpresas.isEmpty() ? getEmpresasSelecionada() : FEmpresas);
    p.empresa = codigo(obj(pEmpresa));
    p.contaInicial = codigo(obj(pContaIni));
    p.contaFinal = codigo(obj(pContaFin));
    p.dataInicial = dataDe(obj(pDataIni));
    p.dataFinal = dataDe(obj(pDataFin));
    // The radio group counts from 0 and the parameter from 1: the first option gives 1, and so
    // does a missing group.
    p.contabilizacao = indice(obj(pContabilizacao)) + 1;
    p.tipoConciliacao = FTipoConciliacao;
    p.detalharParticipante = marcado(obj(pDetalharParticipante));
    p.participanteInicial = FPartiIni;
    p.participanteFinal = FPartiFin;
    if (auto *t = qobject_cast<TEdit_Codigo_Search_QZM *>(obj(pTipoLancamento))) {
        // A single typed code takes precedence; the multiple selection is read only when that code
        // is 0 or less.
        if (t->ValorInteger() > 0)
            p.tiposLancamento = {t->ValorInteger()};
        else
            p.tiposLancamento = inteiros(t->GetSQLMultiSelectInteger());
    }
    p.dcDoisLancamentos = marcado(obj(pDCDois));
    // The centre list and the "without centre" choice are passed only with cost-centre detail
    // checked and a centre list behind the control; otherwise both keep their default values.
    if (marcado(obj(pCC)))
        if (auto *s = qobject_cast<TSelecionaCentroCustos_QZM *>(obj(pCentros)); s && s->getCC()) {
            p.centrosCusto = s->getCC()->GetCheckedCodigos();
            p.semCentroCusto = marcado(obj(pSemCC));
        }
    p.detalharEmpreendimento = marcado(obj(pEmpreendimento));
    p.detalharUnidadeImobiliaria = marcado(obj(pUnidade));
    p.ordemImpressao = indice(obj(pOrdem));
    return p;
}

// Takes over the opener's controls and adapts the screen to them. What follows the base call
// relies on setGroups having run by then, as it reads FTipoConciliacao and m_nodos.
void TfrConsultaRazaoVideo::SetListaObj(const TListaObj &lista)
{
    // Stored before the base call because setGroups and the other overrides reach the controls
    // through obj, which reads this list.
    m_lista = lista;
    TfrConsulta_Padrao_Itens_TreeView_QZM::SetListaObj(lista);
    // 1. The caption of a single reconciliation kind.
    if (FTipoConciliacao == TTiposRazao{trConciliados})
        setWindowTitle(QStringLiteral("Razão em vídeo - Lançamentos conciliados"));
    else if (FTipoConciliacao == TTiposRazao{trNaoConciliados})
        setWindowTitle(QStringLiteral("Razão em vídeo - Lançamentos não conciliados"));
    else if (FTipoConciliacao == TTiposRazao{trPendentes})
        setWindowTitle(QStringLiteral("Razão em vídeo - Lançamentos pendentes"));
    // 2. An empty period.
    if (tvGrupos->topLevelItemCount() == 0)
        SelecionaNodo(AddNodo(nullptr, kSemMovimento, QVariant()));
    // 3. The cost-centre split only with cost-centre detail.
    const bool cc = marcado(obj(pCC));
    // The same check decides here whether the split is visible and in SetConsultaGridDetalhe
    // whether it is queried.
    pnDetalhe->setVisible(cc);
    grGridDetalhe->setVisible(cc);
    SetConsultaGridDetalhe();
    // 4. Printing needs rows.
    spImpressora->setEnabled(!m_nodos.empty());
    // 6. The plain ledger has no reconciliation column, totals or menu.
    const int col = grGrid->GetColunaPorNome(kCampoConciliado);
    // Must be read before the width is overwritten with -1 below, as FormClose puts this value
    // back. It is -1 when the grid has no such column.
    FSavedWidth = col >= 0 ? grGrid->Coluna(col).Width : -1;
    const bool normal = FTipoConciliacao == TTiposRazao{trNormal};
    if (normal) {
        if (TCampoRazaoVideo *c = FieldsContainerRazaoVideo.Campo(kCampoConciliado))
            c->visivel = false;
        if (col >= 0) {
            grGrid->SetColunaLargura(col, -1);
            grGrid->SetColunaVisivel(col, false);
        }
        pnSaldosConciliacao->hide();
        // With this policy Qt no longer sends the custom menu request, so the marking menu cannot
        // open on the plain ledger.
        grGrid->setContextMenuPolicy(Qt::DefaultContextMenu);
    } else {
        pnSaldosConciliacao->show();
        grGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    }
}

// Turns the parameters into the state the source needs and starts the calculation. The order
// matters: participant range and reconciliation kinds are set before pCalcularRazao, which reads
// them through Parametros.
void TfrConsultaRazaoVideo::setGroups(TGroups &groups, QString &groupSQL)
{
    // Either document option makes the participant be grouped by document number instead of by
    // code.
    const bool porDocumento = marcado(obj(pCNPJ)) || marcado(obj(pCPF));
    groups.Add(QStringLiteral("bdconta"), QStringLiteral("bdnome_conta"), FieldType::String,
               porDocumento ? QStringLiteral("BDCNPJPART") : QStringLiteral("BDCODPARTICIPANTE"));
    FRazaoDAO->SetControlaCodigo(false);
    FPartiIni = codigo(obj(pPartIni));
    FPartiFin = codigo(obj(pPartFin));
    // Without the parameter screen in the array, FTipoConciliacao keeps the value it already had.
    if (auto *tela = qobject_cast<TfrRazaoVideo *>(obj(pTela)))
        FTipoConciliacao = GetBoolToTiposRazao(tela->ckConciliados->isChecked(), tela->ckNaoConciliados->isChecked(),
                                               tela->ckPendentes->isChecked());
    pCalcularRazao();
    // The first level comes from the source (MontaNivelInicial), not from a statement.
    groupSQL.clear();
}

// Replaces the source with one for the current parameters and reads its nodes. It touches no tree
// node: the caller rebuilds the tree afterwards, because old nodes hold indexes into the previous
// m_nodos.
void TfrConsultaRazaoVideo::pCalcularRazao()
{
    // Set before Parametros is called, which prefers this stored text; a stale value would keep a
    // refresh on the old companies.
    FEmpresas = getEmpresasSelecionada();
    // The progress window is left open on purpose when this method ends; setGroupSQL closes it
    // after the first node has been loaded, and this flag tells it to.
    FFinalizaBarra = true;
    FBarraProgressao = TfrStatusProcesso::createStatusProcess(this, TfrStatusProcesso::kTexto);
    FBarraProgressao->setPrimaryStatusLabel(QStringLiteral("Aguarde, atualizando razão em vídeo."));
    m_sinais = indice(obj(pSinais));
    RazaoVideoParametros p = Parametros();
    // A quick filter in force stays through a refresh.
    if (m_fonte) {
        // Copied out now because the old source, which holds the filter, is destroyed a few lines
        // below.
        p.filtroColuna = m_fonte->Parametros().filtroColuna;
        p.filtroTexto = m_fonte->Parametros().filtroTexto;
    }
    // Has to be noted before the reset, after which there is never a source and each refresh would
    // look like the first run.
    const bool primeira = !m_fonte;
    // The old source goes before the new one is built, as both work on the same dataset; assigning
    // directly would construct the new one while the old still lives.
    m_fonte.reset();
    // Emptied up front so that the early return below leaves no nodes, which gives the placeholder
    // and disables printing.
    m_nodos.clear();
    m_fonte = std::make_unique<TRazaoVideoFonte>(FRazaoDAO->GetConnection(), FRazaoDAO->DataSet(), p);
    // Kept across refreshes: unlike the source it does not depend on the parameters.
    if (!m_marcas)
        m_marcas = std::make_unique<TMarcasConciliacao>(FRazaoDAO->GetConnection(), this);
    // Columns are built on the first run only, so a refresh leaves their widths and visibility as
    // they are.
    if (primeira)
        montaColunas();
    // Without a company or with an invalid date there is nothing to ask; the source still exists
    // but has no chosen node.
    if (p.empresas.isEmpty() || !p.dataInicial.isValid() || !p.dataFinal.isValid())
        return;
    m_nodos = m_fonte->Nodos();
}

void TfrConsultaRazaoVideo::montaColunas()
{
    grGrid->ClearColunas();
    for (const TCampoRazaoVideo &c : FieldsContainerRazaoVideo.Campos()) {
        // The reference is used up before the next column is added, so it does not matter whether
        // adding one moves the others.
        TColunaGrid &col = grGrid->AddColuna(c.campo, c.titulo, c.largura);
        col.Visible = c.visivel;
        // The balance column is left out here because grGridMostraDado writes its text with the
        // sign rule of the account's group.
        if (c.campo == QLatin1String("BDDEBITO") || c.campo == QLatin1String("BDCREDITO"))
            col.Formato = QStringLiteral("#,##0.00");
    }
}

// Adds one root per ledger node. The root stores its index in m_nodos, which nodoDe uses to find
// the node again, so the two must be rebuilt together and keep the same order.
bool TfrConsultaRazaoVideo::MontaNivelInicial()
{
    for (int i = 0; i < int(m_nodos.size()); ++i) {
        const RazaoVideoNodo &n = m_nodos[size_t(i)];
        // A negative participante means none and is passed as an empty text, so it cannot be
        // mistaken for a code.
        AddNodo(nullptr, n.Texto(), i, TObjItem(i, n.participante >= 0 ? QString::number(n.participante) : QString()));
    }
    return true;
}

// ---------------------------------------------------------------------------
// Tree: nodes, ranges and totals
// ---------------------------------------------------------------------------

std::optional<RazaoVideoNodo> TfrConsultaRazaoVideo::nodoDe(QTreeWidgetItem *node) const
{
    // No node and the "no movement" placeholder both mean there is nothing to query.
    if (!node || node->text(0) == kSemMovimento)
        return std::nullopt;
    // Only a root carries an index; months and days carry dates, so the search climbs to the top
    // first.
    QTreeWidgetItem *raiz = node;
    while (raiz->parent())
        raiz = raiz->parent();
    bool ok = false;
    // The range is checked because m_nodos may have been emptied or shortened by a refresh while
    // an older tree is still on screen.
    const int i = ValorNodo(raiz).toInt(&ok);
    if (!ok || i < 0 || i >= int(m_nodos.size()))
        return std::nullopt;
    // A copy, so narrowing its dates below does not change the root's full period in m_nodos.
    RazaoVideoNodo n = m_nodos[size_t(i)];
    const int nivel = NivelNodo(node);
    if (nivel == 1) {
        // A month's value is its starting date. One month on and one day back gives the end: 1
        // February becomes 1 March, then 28 or 29 February.
        const QDate mes = ValorNodo(node).toDate();
        n.de = mes;
        n.ate = mes.addMonths(1).addDays(-1);
    } else if (nivel == 2) {
        // A day is a range that starts and ends on the same date.
        n.de = n.ate = ValorNodo(node).toDate();
    }
    return n;
}

// Clears the four codes first, so a placeholder leaves them at 0 and not at the last node's
// values. Past that point it needs m_fonte, which setGroupSQL checks before calling.
void TfrConsultaRazaoVideo::setParametrosFiltro(QTreeWidgetItem *node)
{
    wCodCliFor = 0;
    FCodEmp = 0;
    FEmpreendimento = 0;
    FUnidImob = 0;
    const std::optional<RazaoVideoNodo> n = nodoDe(node);
    if (!n)
        return;
    // Negative codes mark "not part of this node" and become 0 here.
    wCodCliFor = std::max(0, n->participante);
    // The company matters only for a development or a unit. The first of the chosen companies is
    // used, and value(0) answers 0 for an empty list.
    FCodEmp = n->empreendimento >= 0 || n->unidade >= 0 ? (m_fonte->Parametros().empresas.value(0)) : 0;
    FEmpreendimento = std::max(0, n->empreendimento);
    FUnidImob = std::max(0, n->unidade);
}

// Runs for the chosen node: adds its children if it has none yet, lets the source select its rows
// and recomputes the totals. No SQL is built here, so groups stays unused.
void TfrConsultaRazaoVideo::setGroupSQL(TGroups &groups)
{
    Q_UNUSED(groups);
    // Tied to the scope so that the progress window is closed and the note refreshed on the early
    // return too, not only at the end.
    auto limpeza = aoSair([this] {
        if (FFinalizaBarra && FBarraProgressao)
            FBarraProgressao->Finalize();
        FBarraProgressao.reset();
        FFinalizaBarra = false;
        CarregaObservacao();
    });
    QTreeWidgetItem *node = NodoSelecionado();
    const std::optional<RazaoVideoNodo> n = nodoDe(node);
    if (!m_fonte || !n) {
        // A source may exist while the placeholder is chosen; its rows are emptied so the grid
        // does not keep those of the node before.
        if (m_fonte)
            m_fonte->Limpa();
        grGrid->setEnabled(false);
        limpaTotais();
        return;
    }
    grGrid->setEnabled(true);
    setParametrosFiltro(node);
    const int nivel = NivelNodo(node);
    // Children are read on the first visit only. Level 0 gets months and level 1 gets days; a day
    // at level 2 has no children.
    if (nivel == 0 && node->childCount() == 0) {
        for (const RazaoVideoGrupo &g : m_fonte->Meses(*n))
            AddNodo(node, g.texto, g.de, TObjItem(g.de, node->text(0)));
        node->setExpanded(true);
    } else if (nivel == 1 && node->childCount() == 0) {
        // The node n has already been narrowed to the month by nodoDe, so n->de is that month's
        // starting date.
        for (const RazaoVideoGrupo &g : m_fonte->Dias(*n, n->de))
            AddNodo(node, g.texto, g.de, TObjItem(g.de, node->text(0)));
        node->setExpanded(true);
    }
    {
        // Selecting refills the dataset and moves the current row; the flag keeps aoMudarLinha
        // from taking that for the user reaching an edge. It is lowered before the totals are
        // computed.
        QScopedValueRollback<bool> guarda(m_paginando, true);
        m_fonte->Seleciona(*n);
    }
    calcularTotais();
}

void TfrConsultaRazaoVideo::limpaTotais()
{
    for (TDBText_Padrao_QZM *t : {teVlrDebitos, teVlrCreditos, teVlrDebitosConc, teVlrCreditosConc})
        t->SetValorCurr(Currency());
    mostraQuantidade(teVlrQtd, 0);
    mostraQuantidade(teVlrQtdConc, 0);
    // Zero goes through the same formatter as real values, so an empty panel follows the chosen
    // sign style.
    for (QLabel *l : {lbVlrDiferenca, lbVlrSaldoIni, lbVlrSaldoAtual, lbVlrDiferencaConc, lbVlrSaldoConciliar,
                      lbVlrSaldoConciliado})
        l->setText(fFormataValorRazao(Currency()));
}

// Refreshes the four balances alone and leaves sums and counts as they are. Without a chosen node
// it returns without clearing, unlike calcularTotais.
void TfrConsultaRazaoVideo::pTotConta()
{
    if (!m_fonte || !m_fonte->NodoAtual())
        return;
    const RazaoVideoTotais t = m_fonte->Totais();
    lbVlrSaldoIni->setText(fFormataValorRazao(t.saldoInicial));
    lbVlrSaldoAtual->setText(fFormataValorRazao(t.saldoAtual));
    lbVlrSaldoConciliar->setText(fFormataValorRazao(t.saldoAConciliar));
    lbVlrSaldoConciliado->setText(fFormataValorRazao(t.saldoConciliado));
}

// Asks the source for the totals instead of adding up the grid, which holds only the pages kept in
// memory.
void TfrConsultaRazaoVideo::calcularTotais()
{
    if (!m_fonte || !m_fonte->NodoAtual()) {
        limpaTotais();
        return;
    }
    const RazaoVideoTotais t = m_fonte->Totais();
    teVlrDebitos->SetValorCurr(t.somas.debitos);
    teVlrCreditos->SetValorCurr(t.somas.creditos);
    mostraQuantidade(teVlrQtd, t.somas.quantidade);
    lbVlrDiferenca->setText(fFormataValorRazao(t.diferenca));
    lbVlrSaldoIni->setText(fFormataValorRazao(t.saldoInicial));
    lbVlrSaldoAtual->setText(fFormataValorRazao(t.saldoAtual));
    lbVlrSaldoConciliar->setText(fFormataValorRazao(t.saldoAConciliar));
    lbVlrSaldoConciliado->setText(fFormataValorRazao(t.saldoConciliado));
    getTotaisConciliacao(t);
}

void TfrConsultaRazaoVideo::getTotaisConciliacao(const RazaoVideoTotais &t)
{
    teVlrDebitosConc->SetValorCurr(t.somas.debitosConc);
    teVlrCreditosConc->SetValorCurr(t.somas.creditosConc);
    mostraQuantidade(teVlrQtdConc, t.somas.quantidadeConc);
    lbVlrDiferencaConc->setText(fFormataValorRazao(t.diferencaConc));
}

// ---------------------------------------------------------------------------
// Paging
// ---------------------------------------------------------------------------

void TfrConsultaRazaoVideo::posicionaChave(const std::optional<RazaoVideoChave> &k, int deslocamento)
{
    if (!k)
        return;
    ClientDataSet &ds = FRazaoDAO->DataSet();
    // Company and key alone do not tell the debit row of an entry from its credit row, so the side
    // is part of the search.
    if (ds.Locate(QStringLiteral("BDEMPRESA;BDCHAVE;BDDEBCRE"), {k->empresa, k->chave, k->lado})) {
        // The row's number may differ after paging: a row that was record 40 may now be record 12,
        // and an offset of 1 then aims at 13. A target outside the visible rows leaves the located
        // row current.
        const int alvo = ds.GetRecNo() + deslocamento;
        if (alvo >= 1 && alvo <= ds.VisibleCount())
            ds.SetRecNo(alvo);
    }
}

// Extends the rows when the current one is the first or the last held. linha counts from 0, so
// with 50 rows the last is 49.
void TfrConsultaRazaoVideo::aoMudarLinha(int linha)
{
    if (m_paginando || !m_fonte || !m_fonte->NodoAtual())
        return;
    ClientDataSet &ds = FRazaoDAO->DataSet();
    const int total = ds.VisibleCount();
    if (total == 0)
        return;
    // Set before paging, since replacing rows and going back to the old one both change the row
    // and would call this method again.
    QScopedValueRollback<bool> guarda(m_paginando, true);
    // With a single row held, both edges match; the end is tried first and the beginning only when
    // the node has nothing further on.
    if (linha >= total - 1 && !m_fonte->NoFim()) {
        // The key is taken before the page is read, because afterwards the same record number may
        // stand for another row.
        const std::optional<RazaoVideoChave> k = m_fonte->ChaveAtual();
        if (m_fonte->Proxima())
            posicionaChave(k, 0);
    } else if (linha <= 0 && !m_fonte->NoInicio()) {
        const std::optional<RazaoVideoChave> k = m_fonte->ChaveAtual();
        if (m_fonte->Anterior())
            posicionaChave(k, 0);
    }
}

// ---------------------------------------------------------------------------
// Presentation
// ---------------------------------------------------------------------------

QString TfrConsultaRazaoVideo::fFormataValorRazao(Currency v) const
{
    // The account group of the chosen node goes into the sign rule; 0 stands for no node, as while
    // the panel is being built.
    const int grupo = m_fonte && m_fonte->NodoAtual() ? m_fonte->NodoAtual()->grupo : 0;
    // The namespace is needed: without it the name would find this method itself and not the free
    // function.
    return zorv::fFormataValorRazao(v, m_sinais, grupo);
}

void TfrConsultaRazaoVideo::grGridMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect,
                                             TCanvasGrid &canvas, const TColunaGrid &coluna, QString &texto)
{
    TfrConsulta_Padrao_Itens_TreeView_QZM::grGridMostraDado(campo, focado, rect, canvas, coluna, texto);
    const QString nome = campo.FieldName().toUpper();
    if (nome == QLatin1String("BDSALDOANTERIOR") || nome == QLatin1String("BDSALDO")) {
        // Uses the group of the row itself, not of the chosen node as the totals do; a dataset
        // without that field counts as group 0.
        const int grupo = campo.Existe(QStringLiteral("BDGRUPOCONTA")) ? int(campo.FN(QStringLiteral("BDGRUPOCONTA")).AsInteger()) : 0;
        texto = zorv::fFormataValorRazao(campo.AsCurrency(), m_sinais, grupo);
    } else if (nome == QLatin1String("BDHISTCOMPL")) {
        // Puts the field's full text back in place of whatever the base class made of it.
        texto = campo.AsString();
    }
}

void TfrConsultaRazaoVideo::grGridMostraDadoImagem(const TCampoGrid &campo, bool focado, const QRect &rect,
                                                   TCanvasGrid &canvas, const TColunaGrid &coluna, int &indice)
{
    TfrConsulta_Padrao_Itens_TreeView_QZM::grGridMostraDadoImagem(campo, focado, rect, canvas, coluna, indice);
    if (campo.FieldName().compare(kCampoConciliado, Qt::CaseInsensitive) != 0)
        return;
    const bool pendente = pendenteNoLado(int(campo.FN(QStringLiteral("BDCONCILIACAOPENDENTE")).AsInteger()),
                                         campo.FN(QStringLiteral("BDDEBITO")).IsNull(),
                                         campo.FN(QStringLiteral("BDCREDITO")).IsNull());
    // Pending wins over the stored mark: a row marked TRUE but pending on its own side shows
    // picture 2, otherwise TRUE shows 0 and anything else 1.
    indice = pendente ? 2 : (campo.AsString().toUpper() == QLatin1String("TRUE") ? 0 : 1);
    const QColor clHighlight = palette().color(QPalette::Highlight);
    const QColor clHighlightText = palette().color(QPalette::HighlightedText);
    const QColor clWindow = palette().color(QPalette::Base);
    // Without focus the text takes the background's colour, so the field's raw value cannot be
    // read beside the picture.
    canvas.FontColor = focado ? clHighlightText : clWindow;
    canvas.BrushColor = focado ? clHighlight : clWindow;
}

void TfrConsultaRazaoVideo::CarregaObservacao()
{
    // Cleared before the checks, so a return below never leaves the note of another row on screen.
    lbObservacao->clear();
    if (!m_fonte || !m_fonte->NodoAtual())
        return;
    ClientDataSet &ds = FRazaoDAO->DataSet();
    // The note is shown only for a row whose reconciliation is pending.
    if (!ds.Active() || ds.IsEmpty() || !m_fonte->PendenteLinhaAtual())
        return;
    QString obs = ds.FN("BDOBSERVACAO").AsString();
    // Line breaks become spaces so the note runs on as one paragraph and wraps to the label's
    // width.
    obs.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    if (!obs.isEmpty())
        lbObservacao->setText(QStringLiteral("Observação: ") + obs);
}

// Loads the cost-centre split of the current ledger row. It does nothing unless cost-centre detail
// was asked for, and empties the split when there is no row.
void TfrConsultaRazaoVideo::SetConsultaGridDetalhe()
{
    if (!FRazaoDAODetalhe || !marcado(obj(pCC)) || !m_fonte)
        return;
    ClientDataSet &ds = FRazaoDAO->DataSet();
    if (!ds.Active() || ds.IsEmpty()) {
        FRazaoDAODetalhe->SetSQLVazio(QString());
        return;
    }
    // Stays empty when the opener has no centre list; the query receives it as it is.
    QList<int> centros;
    if (auto *s = qobject_cast<TSelecionaCentroCustos_QZM *>(obj(pCentros)); s && s->getCC())
        centros = s->getCC()->GetCheckedCodigos();
    // The side is passed along with company and key because the two sides of an entry are separate
    // rows here, each with a split of its own.
    FRazaoDAODetalhe->GetConsultaCC(ds.FN("BDEMPRESA").AsInteger(), ds.FN("BDCHAVE").AsLargeInt(), centros,
                                    ds.FN("BDDEBCRE").AsInteger());
}

// ---------------------------------------------------------------------------
// Reconciliation marks
// ---------------------------------------------------------------------------

void TfrConsultaRazaoVideo::setStatusConciliacao(const QString &novo, bool mover)
{
    if (!m_fonte || !m_fonte->NodoAtual())
        return;
    ClientDataSet &ds = FRazaoDAO->DataSet();
    if (!ds.Active() || ds.IsEmpty())
        return;
    // Steps down one row if the caller asked for it; on the last visible row it stays where it is.
    auto proxima = [&] {
        if (mover && ds.GetRecNo() < ds.VisibleCount())
            ds.SetRecNo(ds.GetRecNo() + 1);
    };
    // Outside the reconciliation column nothing is marked; the call only moves down, if asked to.
    if (grGrid->GetSelectedField().compare(kCampoConciliado, Qt::CaseInsensitive) != 0) {
        proxima();
        return;
    }
    // Stays empty when no text was given and the row is not pending; MarcaDaLinhaAtual is then
    // called without a wished value.
    std::optional<bool> valor;
    if (!novo.isEmpty())
        valor = novo.toUpper() == QLatin1String("TRUE");
    else if (m_fonte->PendenteLinhaAtual()) {
        // Changing a pending row needs the user's consent. Yes marks it as reconciled, any other
        // answer leaves the row and the position untouched.
        if (MessageDlgQZM(QStringLiteral("Lançamento com conciliação pendente, deseja alterá-lo?"), mtConfirmation,
                          mbYesNo) != mrYes)
            return;
        valor = true;
    }
    const std::optional<MarcaConciliacao> marca = m_fonte->MarcaDaLinhaAtual(valor);
    if (!marca)
        return;
    try {
        // Lives inside the try block so that it is released before proxima runs: that step has to
        // reach aoMudarLinha, which loads more rows at the edge.
        QScopedValueRollback<bool> guarda(m_paginando, true);
        const TMarcasConciliacao::Resultado r = m_fonte->Marca(*m_marcas, {*marca});
        // A refusal may carry a message or not. In both cases the method ends here, so totals and
        // position change only after a mark was really written.
        if (!r.gravado && !r.mensagem.isEmpty()) {
            DlgWarOk(r.mensagem);
            return;
        }
        if (!r.gravado)
            return;
    } catch (const std::exception &e) {
        DlgErrOk(QStringLiteral("Não foi possível alterar a conciliação: ") + QString::fromUtf8(e.what()));
        return;
    }
    calcularTotais();
    proxima();
    CarregaObservacao();
}

// Marks many rows from the menu with the same rules as a single mark, but without moving to
// another row and without asking about pending ones.
void TfrConsultaRazaoVideo::setSelecao(TSelecaoRazao item)
{
    if (!m_fonte || !m_fonte->NodoAtual())
        return;
    ClientDataSet &ds = FRazaoDAO->DataSet();
    if (!ds.Active() || ds.IsEmpty())
        return;
    // Marks are made in the reconciliation column only.
    if (grGrid->GetSelectedField().compare(kCampoConciliado, Qt::CaseInsensitive) != 0)
        return;
    try {
        QScopedValueRollback<bool> guarda(m_paginando, true);
        const std::vector<MarcaConciliacao> marcas = m_fonte->MarcasDaSelecao(item);
        if (marcas.empty())
            return;
        // The marks go in one call, so there is one result for the whole selection and one message
        // at most.
        const TMarcasConciliacao::Resultado r = m_fonte->Marca(*m_marcas, marcas);
        if (!r.gravado) {
            if (!r.mensagem.isEmpty())
                DlgWarOk(r.mensagem);
            return;
        }
    } catch (const std::exception &e) {
        DlgErrOk(QStringLiteral("Não foi possível alterar a conciliação: ") + QString::fromUtf8(e.what()));
        return;
    }
    calcularTotais();
    CarregaObservacao();
}

// ---------------------------------------------------------------------------
// Refresh, editing, deleting, filters
// ---------------------------------------------------------------------------

void TfrConsultaRazaoVideo::spAtualizarClick()
{
    // The question also comes up after F5, a deletion or a return from the entry screen, as those
    // press the same button.
    if (DlgConfSimNaoEsc(QStringLiteral("Atualizar a visualização do razão em vídeo?")) != mrYes)
        return;
    // Runs before the tree is reloaded, since the new root nodes are made from the m_nodos it
    // fills.
    pCalcularRazao();
    ReloadGroups(true);
    // Makes sure an empty result still shows the placeholder; the method adds it only if the tree
    // has no node.
    if (tvGrupos->topLevelItemCount() == 0)
        RazaoDAOAfterReload();
    spImpressora->setEnabled(!m_nodos.empty());
}

void TfrConsultaRazaoVideo::RazaoDAOBeforeReload()
{
    if (FAbriuTelaLancamentos) {
        // Lowered before the click, because the refresh may reload the manager and come through
        // here again; with the flag still up it would start another refresh.
        FAbriuTelaLancamentos = false;
        spAtualizar->click();
    }
}

void TfrConsultaRazaoVideo::RazaoDAOAfterReload()
{
    // Testing for an empty tree first keeps a second call from adding a second placeholder.
    if (tvGrupos->topLevelItemCount() == 0)
        SelecionaNodo(AddNodo(nullptr, kSemMovimento, QVariant()));
}

// Opens the entry screen on the current row, handing it FRazaoDAO, the manager whose dataset
// stands on that row.
void TfrConsultaRazaoVideo::spEditarClick()
{
    ClientDataSet &ds = FRazaoDAO->DataSet();
    if (!m_fonte || !ds.Active() || ds.IsEmpty()) {
        DlgInfOk(QStringLiteral("Nenhum dado a ser impresso."));
        return;
    }
    FListObj = TListaObj();
    FListObj.AddRef(FRazaoDAO);
    TPackages_Padrao_QZM pacotes(this);
    pacotes.CarregaFormParamsObj(QStringLiteral("TfrLancamento"), this, FListObj);
    // Remembered so that the manager's next reload refreshes the whole ledger, and so that
    // removing a filter takes the reload path.
    FAbriuTelaLancamentos = true;
}

void TfrConsultaRazaoVideo::spExcluirClick()
{
    ClientDataSet &ds = FRazaoDAO->DataSet();
    // The permission is tested again here, so the method does not depend on the button being
    // disabled.
    if (!FPermissaoExcluir || !m_fonte || !ds.Active() || ds.IsEmpty())
        return;
    // Company and key are read while the row is still current and then passed by value, so the
    // deletion does not depend on the dataset staying put.
    const int empresa = int(ds.FN("BDEMPRESA").AsInteger());
    const qint64 chave = ds.FN("BDCHAVE").AsLargeInt();
    ResultadoExclusaoRazao r;
    try {
        // The question is handed over as a function, which leaves the moment of asking to the
        // deletion routine. Only a plain Yes counts as consent.
        r = ExcluiLancamentoRazaoVideo(FRazaoDAO->GetConnection(), this, empresa, chave, codigo(obj(pEmpresa)), [] {
            return DlgConfSimNao(QStringLiteral("Confirma a exclusão do registro selecionado?")) == mrYes;
        });
    } catch (const std::exception &e) {
        DlgErrOk(QString::fromUtf8(e.what()));
        return;
    }
    if (!r.excluido) {
        // A deletion that did not happen may come without a message; then nothing is shown and the
        // ledger is not refreshed.
        if (!r.mensagem.isEmpty())
            DlgWarOk(r.mensagem);
        return;
    }
    // A full refresh and not just one row less, as balances, totals and even the tree's days can
    // change with the entry.
    spAtualizar->click();
}

void TfrConsultaRazaoVideo::SearchFilter(const QString &campo, const QString &texto)
{
    // The columns the source filters by condition; another column searches
    // the kept rows as the base does.
    QString coluna = campo.toUpper();
    // The history shown in the grid is filtered under another field name: a search in BDHISTCOMPL
    // goes to the source as BDCOMPL.
    if (coluna == QLatin1String("BDHISTCOMPL") || coluna == QLatin1String("BDHISTORICO"))
        coluna = QStringLiteral("BDCOMPL");
    // Compared after the renaming above, but the base class gets the field name as it was typed in
    // the call.
    if (!m_fonte || !RazaoVideoParametros::ColunasFiltroRapido().contains(coluna)) {
        TfrConsulta_Padrao_Itens_TreeView_QZM::SearchFilter(campo, texto);
        return;
    }
    {
        QScopedValueRollback<bool> guarda(m_paginando, true);
        m_fonte->SetFiltroRapido(coluna, texto);
    }
    calcularTotais();
    // An empty text means the filter was lifted, so the screen's filtered mark goes off with it.
    SetRegistrosFiltrados(!texto.isEmpty(), texto.isEmpty() ? QString() : texto);
}

void TfrConsultaRazaoVideo::spRetirarFiltroClick(QObject *sender)
{
    // After the entry screen was opened, the reload does the work: RazaoDAOBeforeReload finds the
    // flag up and starts the refresh.
    if (FAbriuTelaLancamentos) {
        TfrConsulta_Padrao_Itens_TreeView_QZM::spRetirarFiltroClick(sender);
        FRazaoDAO->Reload(true);
        return;
    }
    // Acts only on a filter held by the source; with an empty filter text nothing is reloaded.
    if (m_fonte && !m_fonte->Parametros().filtroTexto.isEmpty()) {
        {
            QScopedValueRollback<bool> guarda(m_paginando, true);
            m_fonte->SetFiltroRapido(QString(), QString());
        }
        calcularTotais();
        imCloseClick();
        SetRegistrosFiltrados(false);
    }
}

// ---------------------------------------------------------------------------
// Registration
// ---------------------------------------------------------------------------

void uConsultaRazaoVideo_Initialization() { RegisterClass<TfrConsultaRazaoVideo>(QString::fromLatin1(kClasse)); }

// Must use the same name as the registration above, hence the shared constant.
void uConsultaRazaoVideo_Finalization() { UnRegisterClass(QString::fromLatin1(kClasse)); }

} // namespace zorv
