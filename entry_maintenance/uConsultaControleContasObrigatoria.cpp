/*
 * Shows a tree of accounts beside a grid of accounts and lets the user change, per company,
 * whether an account is mandatory. Selecting a node leads to setGroupSQL, which reads missing
 * children through FDAOAux and fills the grid through FContasDAO. Icons and bold marks come from
 * m_estados and m_classificacoesSalvas, which setCommandTextCtaControladas rebuilds from the
 * database. Both setContasObrigatoria and setInversaoControleContas hand the write to
 * TControleContasMGR and then rebuild these two. SetListaObj must supply the caller's edits first,
 * since company, plan and account range are read from them.
 */
#include "entry_maintenance/uConsultaControleContasObrigatoria.h"

#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/db/TSQLMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Guarda.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/TConsultaGrupoDAO.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>

namespace zorv {

namespace {

constexpr const char *kClasseConsultaControleContasObrigatoria = "TfrConsultaControleContasObrigatoria";
// The click, key and image handlers recognise the icon column by this name. FormCreate adds the
// column in lower case, so each of them compares without regard to case.
constexpr const char *kColunaIcone = "BDCTAOBRIG";
// Both the text and the key of the root node. Handlers tell the root from an account node by this
// text together with the lack of a parent.
const QString kRaiz = QStringLiteral("Contas");

// The three state pictures: a grey dot (the chart decides), a green tick
// (mandatory in the company), a red cross (not mandatory in the company).
QIcon controleIcone(int estado)
{
    QPixmap p(15, 15);
    // A new pixmap has undefined contents; the transparent fill also lets the row colour show
    // around the drawing.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    switch (estado) {
    case 1:
        g.setPen(QPen(QColor(0x1b, 0x8a, 0x2f), 2.5));
        g.drawLine(QPointF(2.5, 8), QPointF(6, 12));
        g.drawLine(QPointF(6, 12), QPointF(12.5, 3));
        break;
    case 2:
        g.setPen(QPen(QColor(0xc6, 0x28, 0x28), 2.5));
        g.drawLine(QPointF(3, 3), QPointF(12, 12));
        g.drawLine(QPointF(12, 3), QPointF(3, 12));
        break;
    default:
        g.setPen(QPen(QColor(0x75, 0x75, 0x75), 1));
        g.setBrush(QColor(0xbd, 0xbd, 0xbd));
        g.drawEllipse(QRectF(3.5, 3.5, 8, 8));
        break;
    }
    return QIcon(p);
}

// The conversion of each pop-up item, by its position (separators at 2, 5, 8).
struct ConversaoMenu {
    int posicao;
    TContasObrigatoria de;
    TContasObrigatoria para;
};
// The positions must match the order of the items in montaMenu, where separators are counted too.
// Position 9, the item that removes the selection, has no source or target state and passes
// coNenhum for both.
constexpr ConversaoMenu kConversoes[] = {
    {0, coPlano_Contas, coObrigatoria_Empresa},        {1, coPlano_Contas, coNao_Obrigatoria},
    {3, coObrigatoria_Empresa, coNao_Obrigatoria},     {4, coObrigatoria_Empresa, coPlano_Contas},
    {6, coNao_Obrigatoria, coObrigatoria_Empresa},     {7, coNao_Obrigatoria, coPlano_Contas},
    {9, coNenhum, coNenhum},
};

} // namespace

TfrConsultaControleContasObrigatoria::TfrConsultaControleContasObrigatoria(QWidget *parent)
    : TfrConsulta_Padrao_TreeView_QZM(parent)
{
    setObjectName(QStringLiteral("frConsultaControleContasObrigatoria"));
    setWindowTitle(QStringLiteral("Consulta controle de contas obrigatórias"));
    resize(900, 560);
    // The list index is the state number returned by ImagemConta, so the order 0, 1, 2 matters.
    // The list must be filled before montaLegenda, which takes its pictures from it.
    for (int i = 0; i < 3; ++i)
        imCheck << controleIcone(i);
    montaMenu();
    montaLegenda();
}

TfrConsultaControleContasObrigatoria::~TfrConsultaControleContasObrigatoria() = default;

void TfrConsultaControleContasObrigatoria::montaMenu()
{
    pmControleContas = new QMenu(this);
    pmControleContas->setObjectName(QStringLiteral("pmControleContas"));
    // Each entry carries the address of the member that receives the created action; a null
    // address marks a separator.
    const struct {
        QAction **acao;
        const char *nome;
        QString texto;
    } itens[] = {
        {&mmPlaContas_Controlada, "mmPlaContas_Controlada", QStringLiteral("Plano de contas para controlada")},
        {&mmPlaContas_NaoControlada, "mmPlaContas_NaoControlada", QStringLiteral("Plano de contas para não controlada")},
        {nullptr, "", QString()},
        {&mmControlada_NaoControlada, "mmControlada_NaoControlada", QStringLiteral("Controlada para não controlada")},
        {&mmControlada_PlaContas, "mmControlada_PlaContas", QStringLiteral("Controlada para plano de contas")},
        {nullptr, "", QString()},
        {&mmNaoControlada_Controlada, "mmNaoControlada_Controlada", QStringLiteral("Não controlada para controlada")},
        {&mmNaoControlada_PlaContas, "mmNaoControlada_PlaContas", QStringLiteral("Não controlada para plano de contas")},
        {nullptr, "", QString()},
        {&mmTirarSelecao, "mmTirarSelecao", QStringLiteral("Tirar seleção (controla pelo plano de contas)")},
    };
    int posicao = 0;
    for (const auto &item : itens) {
        if (!item.acao) {
            pmControleContas->addSeparator();
        } else {
            QAction *a = pmControleContas->addAction(item.texto);
            a->setObjectName(QString::fromLatin1(item.nome));
            *item.acao = a;
            // The position is captured by value, so each action keeps its own number while the
            // loop counts on.
            connect(a, &QAction::triggered, this, [this, posicao] { pSetMenuControleContas(posicao); });
        }
        // Separators advance the position as well: the first action after the first separator gets
        // 3, and the last action gets 9, as kConversoes expects.
        ++posicao;
    }
    grGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the requested point in viewport coordinates, so it is the viewport,
    // not the grid widget, that maps it to the screen.
    connect(grGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { pmControleContas->popup(grGrid->viewport()->mapToGlobal(p)); });
}

void TfrConsultaControleContasObrigatoria::montaLegenda()
{
    sbProcesso = new QStatusBar(this);
    sbProcesso->setObjectName(QStringLiteral("sbProcesso"));
    sbProcesso->setSizeGripEnabled(false);
    const struct {
        QLabel **imagem;
        QLabel **rotulo;
        const char *nomeImagem;
        const char *nomeRotulo;
        QString texto;
        int indice;
    } legendas[] = {
        {&imPlanoContas, &lbPlanoContas, "imPlanoContas", "lbPlanoContas", QStringLiteral("Controlado pelo plano de contas."), 0},
        {&imContaObrigatoria, &lbContaObrigatoria, "imContaObrigatoria", "lbContaObrigatoria",
         QStringLiteral("Conta obrigatório. (Na empresa selecionada)"), 1},
        {&imContaNaoObrigatoria, &lbContaNaoObrigatoria, "imContaNaoObrigatoria", "lbContaNaoObrigatoria",
         QStringLiteral("Conta não obrigatória. (Na empresa selecionada)"), 2},
    };
    for (const auto &l : legendas) {
        auto *img = new QLabel(sbProcesso);
        img->setObjectName(QString::fromLatin1(l.nomeImagem));
        // The legend reuses the grid's own pictures, so a changed icon changes in both places.
        img->setPixmap(imCheck.at(l.indice).pixmap(15, 15));
        img->setFixedSize(15, 15);
        auto *rot = new QLabel(l.texto, sbProcesso);
        rot->setObjectName(QString::fromLatin1(l.nomeRotulo));
        rot->setContentsMargins(0, 0, 10, 0);
        sbProcesso->addPermanentWidget(img);
        sbProcesso->addPermanentWidget(rot);
        *l.imagem = img;
        *l.rotulo = rot;
    }
    layoutTela->addWidget(sbProcesso);
}

// Creates four datasets with separate roles: FContasDAO feeds the grid, FDAOAux reads tree
// children, FDAOContasObrig fills the state cache, and FDAOCtaObrigSalva is searched for the saved
// row of an account when the user toggles it. Keeping them apart lets the tree and the states be
// read without moving the grid's current row.
TDAOFactory *TfrConsultaControleContasObrigatoria::setDaoFactory()
{
    FContasDAO = TConsultaGrupoDAO::CreateMgr(this, QStringLiteral("dmQZMConsulta"), QStringLiteral("tbTPLA"),
                                              QStringLiteral("PLANOS_TPLA"));
    FContasDAO->setObjectName(QStringLiteral("FContasDAO"));
    FContasDAO->FTodosRegistros = true;
    // The picture shown in this column does not depend on the field's value;
    // grGridMostraDadoImagem takes it from m_estados.
    FContasDAO->SetFieldType(QString::fromLatin1(kColunaIcone), FieldType::Integer);
    FDAOAux = TDAOFactory::Create(this, QStringLiteral("dmQZMConsulta"), QStringLiteral("tbTPLA"), QStringLiteral("PLANOS_TPLA"));
    FDAOAux->setObjectName(QStringLiteral("FDAOAux"));
    FDAOContasObrig = TControleContasMGR::CreateMgr(this, false);
    FDAOContasObrig->setObjectName(QStringLiteral("FDAOContasObrig"));
    FDAOCtaObrigSalva = TControleContasMGR::CreateMgr(this, false);
    FDAOCtaObrigSalva->setObjectName(QStringLiteral("FDAOCtaObrigSalva"));
    // Opened empty: the rows come with the first node selected.
    const TControleContasMGR::Comando vazio =
        TControleContasMGR::GetConsultaContasAnaliticas(FContasDAO->GetConnection(), 0, QString());
    FContasDAO->Executa(vazio.sql, vazio.params);
    return FContasDAO;
}

void TfrConsultaControleContasObrigatoria::FormCreate()
{
    TfrConsulta_Padrao_TreeView_QZM::FormCreate();
    SetRetirarFiltroExitGrid(false);
    grGrid->ClearColunas();
    grGrid->AddColuna(QStringLiteral("bdctaobrig"), QStringLiteral("Conta obrigatória"), 110, Qt::AlignCenter);
    grGrid->AddColuna(QStringLiteral("bdcodtpla"), QStringLiteral("Código"), 70);
    grGrid->AddColuna(QStringLiteral("bdctalon"), QStringLiteral("Classificação"), 130);
    grGrid->AddColuna(QStringLiteral("bdnomcta"), QStringLiteral("Nome"), 320);
    grGrid->AddColuna(QStringLiteral("bdapecta"), QStringLiteral("Apelido"), 140);
    grGrid->SetImagens(imCheck);
    // The filter sees key presses before the grid does, which lets Space change the state instead
    // of reaching the grid.
    grGrid->installEventFilter(this);
    connect(grGrid, &TDBGrid_Padrao_QZM::CellClick, this, [this](int coluna) {
        // The range check comes first because Coluna is then called with the same index. Clicks on
        // other columns change nothing.
        if (coluna >= 0 && coluna < grGrid->ColunaCount() &&
            grGrid->Coluna(coluna).FieldName.compare(QLatin1String(kColunaIcone), Qt::CaseInsensitive) == 0)
            setContasObrigatoria();
    });
}

void TfrConsultaControleContasObrigatoria::FormShow()
{
    TfrConsulta_Padrao_TreeView_QZM::FormShow();
    // States are changed only through the icon, Space and the pop-up menu, so the buttons to add,
    // edit and delete are hidden. This follows the base FormShow so that its own work on the
    // buttons cannot undo it.
    for (QToolButton *b : {spNovo, spEditar, spExcluir, spExcluirTodos})
        if (b)
            b->setVisible(false);
}

void TfrConsultaControleContasObrigatoria::FormClose()
{
    TfrConsulta_Padrao_TreeView_QZM::FormClose();
    // Read results are let go at close, so no connection keeps an old view.
    for (TDAOFactory *dao : {FDAOAux, static_cast<TDAOFactory *>(FDAOContasObrig), static_cast<TDAOFactory *>(FDAOCtaObrigSalva)})
        if (dao)
            dao->Close();
}

// Reads the caller's edit on each call, so a company changed there is used from the next query on.
// FCodEmp is a QPointer and turns null when the edit is destroyed; the company is then 0.
int TfrConsultaControleContasObrigatoria::CodigoEmpresa() const { return FCodEmp ? FCodEmp->ValorInteger() : 0; }

int TfrConsultaControleContasObrigatoria::CodigoPlano() const
{
    return FCodEmp ? FCodEmp->GetCodigoPlanoContas() : 0;
}

// Takes the edits by position: 0 company, 1 initial account, 2 final account. They are stored
// before the base call because MontaNivelInicial adds no root, and setGroupSQL reads nothing,
// while FCodEmp is null.
void TfrConsultaControleContasObrigatoria::SetListaObj(const TListaObj &lista)
{
    FCodEmp = lista.As<TEdit_Codigo_Search_QZM>(0);
    FCtaIni = lista.As<TEdit_Codigo_Search_QZM>(1);
    FCtaFim = lista.As<TEdit_Codigo_Search_QZM>(2);
    TfrConsulta_Padrao_TreeView_QZM::SetListaObj(lista);
    setCommandTextCtaControladas();
    // Until this flag is set tvGruposCustomDrawItem leaves every node alone. On the first call the
    // marking inside setCommandTextCtaControladas therefore has no effect, and atualizaNegrito is
    // called again at the end.
    wCarregouColunas = true;
    // Adds the root only when the tree is still empty, so a root already made by MontaNivelInicial
    // is not doubled.
    if (tvGrupos->topLevelItemCount() == 0)
        SelecionaNodo(AddNodo(nullptr, kRaiz, kRaiz));
    atualizaNegrito();
}

void TfrConsultaControleContasObrigatoria::spAtualizarClick()
{
    TfrConsulta_Padrao_TreeView_QZM::spAtualizarClick();
    // Runs after the base refresh so that the bold marks are set on the nodes the tree holds
    // afterwards.
    setCommandTextCtaControladas();
}

void TfrConsultaControleContasObrigatoria::setGroups(TGroups &groups, QString &groupSQL)
{
    groups.Clear();
    groups.Add(QStringLiteral("BDCODTPLA"), QStringLiteral("BDNOMCTA"), FieldType::String);
    // No group statement is given: setGroupSQL reads the children itself, through adicionaFilhos.
    groupSQL.clear();
}

bool TfrConsultaControleContasObrigatoria::MontaNivelInicial()
{
    // The one first-level node is the root; its children are read when it
    // is selected.
    if (FCodEmp)
        AddNodo(nullptr, kRaiz, kRaiz);
    return true;
}

// Turns an account code into its classification in the plan of the current company. A code of 0 or
// less, such as the 0 passed when an account edit is missing, gives an empty string without a
// lookup.
QString TfrConsultaControleContasObrigatoria::classificacaoConta(int conta)
{
    if (conta <= 0)
        return QString();
    return TContasPlanosMGR::GetCampoConta(this, CodigoPlano(), conta, QStringLiteral("bdctalon")).toString();
}

// Runs the tree query for the two classifications and adds one node per row under pai. FDAOAux is
// shared by all nodes, so it is closed once its rows have been copied.
void TfrConsultaControleContasObrigatoria::adicionaFilhos(QTreeWidgetItem *pai, const QString &cls1,
                                                          const QString &cls2, bool primeiroNivel)
{
    const TControleContasMGR::Comando cmd = TControleContasMGR::GetConsultaTreeViewContas(
        FDAOAux->GetConnection(), CodigoEmpresa(), cls1, cls2, primeiroNivel);
    FDAOAux->CommandText(cmd.sql, eaNone, false, cmd.params);
    for (FDAOAux->First(); !FDAOAux->EOF(); FDAOAux->Next()) {
        // setGroupSQL reads the account code back from this text, so the code must stay in front
        // of the first hyphen. The classification travels in the node's TObjItem, where
        // tvGruposCustomDrawItem looks for it.
        const QString texto = FDAOAux->FN("BDCODTPLA").AsString() + QStringLiteral(" - ") + FDAOAux->FN("BDNOMCTA").AsString();
        AddNodo(pai, texto, texto, TObjItem(texto, FDAOAux->FN("BDCTALON").AsString()));
    }
    FDAOAux->Close();
    pai->setExpanded(true);
}

// Loads what belongs to the selected node: its children, if it has none yet, and the grid. The
// groups argument is not used.
void TfrConsultaControleContasObrigatoria::setGroupSQL(TGroups &groups)
{
    Q_UNUSED(groups);
    QTreeWidgetItem *no = NodoSelecionado();
    if (!no || !FCodEmp)
        return;
    const bool raiz = !no->parent() && no->text(0).toUpper() == kRaiz.toUpper();
    QString classificacao;
    if (raiz) {
        // Children are read only while the node has none, so selecting it again does not add them
        // twice. A node whose query returned no rows is queried again at each selection.
        if (no->childCount() == 0)
            adicionaFilhos(no, classificacaoConta(FCtaIni ? FCtaIni->ValorInteger() : 0),
                           classificacaoConta(FCtaFim ? FCtaFim->ValorInteger() : 0), true);
    } else {
        bool ok = false;
        // Takes the code from the node text: "120 - Caixa" gives "120 ", which is trimmed and read
        // as 120. Text that is not a number counts as account 0, and its classification is then
        // empty, as for the root.
        const int conta = no->text(0).section(QLatin1Char('-'), 0, 0).trimmed().toInt(&ok);
        classificacao = classificacaoConta(ok ? conta : 0);
        // Below the root both limits are the node's own classification; the account range of the
        // edits is used for the first level.
        if (no->childCount() == 0)
            adicionaFilhos(no, classificacao, classificacao, false);
    }
    // The classification is still empty here when the root is selected.
    carregaGrid(classificacao);
    // Nodes just added have no bold mark yet.
    atualizaNegrito();
}

// Passes the account range of the edits along with the node's classification, whichever node is
// selected. The edits are read again on each load, so a changed range takes effect at the next
// selection.
void TfrConsultaControleContasObrigatoria::carregaGrid(const QString &classificacao)
{
    const TControleContasMGR::Comando cmd = TControleContasMGR::GetConsultaContasAnaliticas(
        FContasDAO->GetConnection(), CodigoEmpresa(), classificacao,
        classificacaoConta(FCtaIni ? FCtaIni->ValorInteger() : 0), classificacaoConta(FCtaFim ? FCtaFim->ValorInteger() : 0));
    FContasDAO->Executa(cmd.sql, cmd.params);
    FContasDAO->First();
}

// Runs the two state queries for the current company and plan, then rebuilds both caches from
// FDAOContasObrig. It is called after each write, including a failed one, so the screen shows what
// is stored.
void TfrConsultaControleContasObrigatoria::setCommandTextCtaControladas()
{
    Connection &c = FDAOContasObrig->GetConnection();
    const int empresa = CodigoEmpresa();
    const int plano = CodigoPlano();
    const TControleContasMGR::Comando obrig = TControleContasMGR::getContasControladas(c, empresa, plano, true);
    FDAOContasObrig->CommandText(obrig.sql, eaNone, false, obrig.params);
    const TControleContasMGR::Comando salva = TControleContasMGR::getContasControladas(c, empresa, plano, false);
    FDAOCtaObrigSalva->CommandText(salva.sql, eaNone, false, salva.params);
    m_estados.clear();
    m_classificacoesSalvas.clear();
    for (FDAOContasObrig->First(); !FDAOContasObrig->EOF(); FDAOContasObrig->Next()) {
        m_estados.insert(int(FDAOContasObrig->FN("BDCODTPLA").AsInteger()), int(FDAOContasObrig->FN("BDCTAOBRIGATORIA").AsInteger()));
        m_classificacoesSalvas << FDAOContasObrig->FN("BDCTALON").AsString();
    }
    // tvGruposCustomDrawItem finds its match by binary search, which needs this order; an unsorted
    // list would give wrong bold marks.
    std::sort(m_classificacoesSalvas.begin(), m_classificacoesSalvas.end());
    // The icons depend on m_estados and not on the grid's dataset, so a change of state does not
    // repaint the grid by itself.
    grGrid->viewport()->update();
    atualizaNegrito();
}

// An account without a saved row gets 0, the picture for "the chart decides". A stored 1 gives 1,
// and any other stored value gives 2, so the result is always a valid index into imCheck.
int TfrConsultaControleContasObrigatoria::ImagemConta(int conta) const
{
    const auto it = m_estados.constFind(conta);
    if (it == m_estados.constEnd())
        return 0;
    return it.value() == 1 ? 1 : 2;
}

void TfrConsultaControleContasObrigatoria::grGridMostraDadoImagem(const TCampoGrid &campo, bool focado, const QRect &rect,
                                                                  TCanvasGrid &canvas, const TColunaGrid &coluna, int &indice)
{
    TfrConsulta_Padrao_TreeView_QZM::grGridMostraDadoImagem(campo, focado, rect, canvas, coluna, indice);
    // Other columns, and a dataset without the account code, keep the index set by the base class.
    if (coluna.FieldName.toUpper() != QLatin1String(kColunaIcone) || !campo.Existe(QStringLiteral("BDCODTPLA")))
        return;
    indice = ImagemConta(int(campo.FN(QStringLiteral("BDCODTPLA")).AsInteger()));
}

bool TfrConsultaControleContasObrigatoria::tvGruposCustomDrawItem(QTreeWidgetItem *node)
{
    if (!node || !wCarregouColunas)
        return false;
    bool negrito = false;
    if (!node->parent() && node->text(0).toUpper() == kRaiz.toUpper()) {
        // The root has no classification to compare, so any saved choice of the company makes it
        // bold.
        negrito = !m_estados.isEmpty();
    } else if (TemObjItem(node)) {
        // The saved classification nearest after the node's: a choice under
        // the node sorts right after it ("1.1" holds "1.1.05", not "1.10.001").
        const QString raiz = GetObjItem(node).FClassificacao + QLatin1Char('.');
        // With "1.1.05" and "1.10.001" saved, node "1.1" searches for "1.1." and lands on
        // "1.1.05", which starts with it: bold. Node "1.2" searches for "1.2.", which sorts after
        // both, and reaches the end: not bold. One look is enough because any text starting with
        // the prefix sorts directly from that point on.
        const auto it = std::lower_bound(m_classificacoesSalvas.cbegin(), m_classificacoesSalvas.cend(), raiz);
        // A node with an empty classification searches for "." alone; the size check keeps it from
        // being marked.
        negrito = raiz.size() > 1 && it != m_classificacoesSalvas.cend() && it->startsWith(raiz);
    }
    QFont f = node->font(0);
    // Set in both directions, so a node loses its bold when the last choice under it is removed.
    f.setBold(negrito);
    node->setFont(0, f);
    return negrito;
}

// Visits every node with a stack of its own instead of recursion. The order does not matter, since
// each mark depends only on the node and the two caches.
void TfrConsultaControleContasObrigatoria::atualizaNegrito()
{
    std::vector<QTreeWidgetItem *> pilha;
    for (int i = 0; i < tvGrupos->topLevelItemCount(); ++i)
        pilha.push_back(tvGrupos->topLevelItem(i));
    while (!pilha.empty()) {
        QTreeWidgetItem *n = pilha.back();
        pilha.pop_back();
        tvGruposCustomDrawItem(n);
        for (int k = 0; k < n->childCount(); ++k)
            pilha.push_back(n->child(k));
    }
}

// Moves the account on the grid's current row one state on. Does nothing when the grid is closed
// or empty.
void TfrConsultaControleContasObrigatoria::setContasObrigatoria()
{
    if (!FContasDAO->Active() || FContasDAO->IsEmpty())
        return;
    const int conta = int(FContasDAO->FN("BDCODTPLA").AsInteger());
    // What the user sees is the saved row as last read.
    const bool wExiste = FDAOCtaObrigSalva->SearchKey(QStringLiteral("BDCODEMP;BDCODPLAPADRAO;BDCODTPLA"),
                                                      {CodigoEmpresa(), CodigoPlano(), conta});
    // This is the state the account has now, not the wanted one; 0 stands for no saved row. The
    // next state is worked out by TControleContasMGR.
    const int wObrig = wExiste ? int(FDAOCtaObrigSalva->FN("BDCTAOBRIGATORIA").AsInteger()) : 0;
    try {
        TControleContasMGR::setContasObrigatoria(FDAOCtaObrigSalva->GetConnection(), CodigoEmpresa(), CodigoPlano(), conta,
                                                 wObrig);
    } catch (const std::exception &e) {
        // The error is shown and not passed on, so the reload below also runs after a failed
        // write.
        DlgErrOk(QString::fromUtf8(e.what()));
    }
    setCommandTextCtaControladas();
    // Switches back on what FormKeyPress switched off before a Space toggle.
    if (!GetConsultaSoletrada())
        SetConsultaSoletrada(true);
}

// Looks the position up in kConversoes. A position without an entry, such as the separators 2, 5
// and 8, does nothing.
void TfrConsultaControleContasObrigatoria::pSetMenuControleContas(int posicao)
{
    for (const ConversaoMenu &c : kConversoes)
        if (c.posicao == posicao) {
            setInversaoControleContas(c.de, c.para);
            return;
        }
}

// Converts the accounts listed in the grid from one state to another: collects their codes, hands
// the whole list to TControleContasMGR and shows the progress. The status window may be missing,
// so each use of it is checked.
void TfrConsultaControleContasObrigatoria::setInversaoControleContas(TContasObrigatoria prDe, TContasObrigatoria prPara)
{
    auto status = TfrStatusProcesso::createStatusProcess(this, TfrStatusProcesso::kBarra);
    if (status) {
        status->setCaption(QStringLiteral("Preparando inversão, aguarde..."));
        status->setPrimaryStatusLabel(QStringLiteral("Alterando controle de contas..."));
        status->setPrimaryMaxProgress(100);
        status->setPrimaryStatusProgress(0);
    }
    ClientDataSet &ds = FContasDAO->DataSet();
    // Keeps the grid from following the cursor while the loop below runs through all rows.
    ds.DisableControls();
    // Runs when the function is left, also after an error: the grid is enabled again, the states
    // are reloaded and the status window is closed. It uses ds and status by reference, so both
    // must be declared before it.
    auto fim = aoSair([&] {
        ds.EnableControls();
        setCommandTextCtaControladas();
        if (status)
            status->Finalize();
    });
    QList<int> contas;
    // The loop ends past the last row, so the user's position is noted here and restored before
    // the write. An empty dataset has no record number above 0 and is left as it is.
    const int recNo = ds.GetRecNo();
    for (ds.First(); !ds.EOF(); ds.Next())
        contas << int(ds.FN("BDCODTPLA").AsInteger());
    if (recNo > 0)
        ds.SetRecNo(recNo);
    try {
        TControleContasMGR::setInversaoControleContas(
            FDAOCtaObrigSalva->GetConnection(), CodigoEmpresa(), CodigoPlano(), contas, prDe, prPara,
            [&status](int indice, int total) {
                // The index counts from 0, hence the + 1: index 0 of 4 gives 25 and index 3 gives
                // 100. The check on total avoids a division by zero.
                if (status && total > 0)
                    status->setPrimaryStatusProgress((indice + 1) * 100 / total);
            });
    } catch (const std::exception &e) {
        DlgErrOk(QString::fromUtf8(e.what()));
    }
}

bool TfrConsultaControleContasObrigatoria::FormKeyPress(QKeyEvent *event)
{
    const bool noIcone =
        grGrid->GetSelectedField().compare(QLatin1String(kColunaIcone), Qt::CaseInsensitive) == 0;
    // Only a plain Space on the icon column is used up here. With Shift or Ctrl, or on another
    // column, it goes on to the grid like other keys.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && noIcone) {
        SetConsultaSoletrada(false);
        setContasObrigatoria();
        return true;
    }
    SetConsultaSoletrada(true);
    return false;
}

bool TfrConsultaControleContasObrigatoria::eventFilter(QObject *watched, QEvent *event)
{
    // The order of the tests matters: the cast to QKeyEvent is valid only once the type is known
    // to be KeyPress. Returning true stops the event, so the grid does not see that Space.
    if (watched == grGrid && event->type() == QEvent::KeyPress && FormKeyPress(static_cast<QKeyEvent *>(event)))
        return true;
    return TfrConsulta_Padrao_TreeView_QZM::eventFilter(watched, event);
}

void uConsultaControleContasObrigatoria_Initialization()
{
    // Registered and unregistered through the same constant, so the two names cannot drift apart.
    RegisterClass<TfrConsultaControleContasObrigatoria>(QString::fromLatin1(kClasseConsultaControleContasObrigatoria));
}

void uConsultaControleContasObrigatoria_Finalization()
{
    UnRegisterClass(QString::fromLatin1(kClasseConsultaControleContasObrigatoria));
}

} // namespace zorv
