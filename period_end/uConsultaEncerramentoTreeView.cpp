/*
 * Shows the closings of several companies: a tree of companies on one side, the closings of the
 * chosen node in a grid, and their accounts in a detail grid. SetListaObj receives the filter and
 * montaArvore builds the tree from it; selecting a node leads to setGroupSQL, which queries the
 * list and then the detail and the buttons. FArvorePronta holds those queries back while the tree
 * is being rebuilt. The slow steps share one status window, counted by AbreStatus and FechaStatus.
 * Columns, display rules and the entries browser come from the closing query.
 */
#include "period_end/uConsultaEncerramentoTreeView.h"

#include "period_end/ConsultaEncerramentoDados.h"
#include "period_end/ZORV_TENCEXE_CONTASDBMGR.h"
#include "period_end/uConsultaEncExercicio.h"

#include "platform/accounting/TEncExercicioMGR.h"
#include "platform/db/TSQLMGR.h"
#include "platform/report/TfrRelatorio_Padrao_QZM.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/TFieldsContainer.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TfrStatusProcesso.h"

#include <QPointer>
#include <QTimer>
#include <QToolButton>

namespace zorv {

namespace {

// Holds one request of the overview's shared status window.
class TStatusArvoreEncerramento {
public:
    // Ties one AbreStatus to one FechaStatus through scope, so early returns and exceptions
    // release the window too. The tela must outlive this object.
    TStatusArvoreEncerramento(TfrConsultaEncerramentoTreeView *tela, const QString &texto) : m_tela(tela)
    {
        m_tela->AbreStatus(texto);
    }
    ~TStatusArvoreEncerramento() { m_tela->FechaStatus(); }
    // A copy would call FechaStatus a second time for a single AbreStatus, so copying is ruled
    // out.
    TStatusArvoreEncerramento(const TStatusArvoreEncerramento &) = delete;
    TStatusArvoreEncerramento &operator=(const TStatusArvoreEncerramento &) = delete;

private:
    TfrConsultaEncerramentoTreeView *m_tela;
};

} // namespace

TfrConsultaEncerramentoTreeView::TfrConsultaEncerramentoTreeView(QWidget *parent)
    : TfrConsulta_Padrao_Itens_TreeView_QZM(parent)
{
    setObjectName(QStringLiteral("frConsultaEncerramentoTreeView"));
    setWindowTitle(QStringLiteral("Consulta de empresas com encerramento de exercício"));
    spOnline = AddBotao(QStringLiteral("spOnline"), QStringLiteral("Lançamentos"),
                        QStringLiteral("Mostrar lançamentos no contábil"));
    spPreviaImpressao = AddBotao(QStringLiteral("spPreviaImpressao"), QStringLiteral("Visualizar"),
                                 QStringLiteral("Visualizar impressão"));
    connect(spOnline, &QToolButton::clicked, this, [this] { spOnlineClick(); });
    connect(spPreviaImpressao, &QToolButton::clicked, this, [this] { spPreviaImpressaoClick(); });
    // The container is handed to the base through FieldsContainer and later to the report by
    // spPreviaImpressaoClick.
    fieldsContainerEncExercicio = new TFieldsContainer(this);
    fieldsContainerEncExercicio->setObjectName(QStringLiteral("fieldsContainerEncExercicio"));
    FieldsContainer = fieldsContainerEncExercicio;
    resize(1000, 620);
}

TfrConsultaEncerramentoTreeView::~TfrConsultaEncerramentoTreeView() = default;

// Only the first request creates the window; nested ones just change its text. If setGroupSQL runs
// inside montaArvore, the counter goes 1, 2, 1, 0 and one window serves both.
void TfrConsultaEncerramentoTreeView::AbreStatus(const QString &texto)
{
    if (FContadorStatus++ == 0)
        FStatus = TfrStatusProcesso::createStatusProcess(this, TfrStatusProcesso::kTexto);
    if (FStatus)
        FStatus->setPrimaryStatusLabel(texto);
}

// The zero test keeps an unmatched call from making the counter negative, which would stop the
// next AbreStatus from creating a window.
void TfrConsultaEncerramentoTreeView::FechaStatus()
{
    if (FContadorStatus == 0)
        return;
    if (--FContadorStatus == 0 && FStatus) {
        FStatus->Finalize();
        FStatus.reset();
    }
}

TDAOFactory *TfrConsultaEncerramentoTreeView::setDaoFactory()
{
    // The manager is kept in a typed member as well as returned, because montaArvore borrows its
    // connection and the detail reads its current row.
    FEncExercicioDAO = TEncExercicioMGR::CreateMgr(this, false);
    return FEncExercicioDAO;
}

TDAOFactory *TfrConsultaEncerramentoTreeView::SetDAOFactoryDetalhe()
{
    FContasDAO = TZORV_TENCEXE_CONTASMGR::CreateMgr(this, false);
    return FContasDAO;
}

void TfrConsultaEncerramentoTreeView::FormCreate()
{
    TfrConsulta_Padrao_Itens_TreeView_QZM::FormCreate();
    MontaColunasEncerramento(grGrid, true);
    MontaColunasContasEncerramento(grGridDetalhe);
}

void TfrConsultaEncerramentoTreeView::FormShow()
{
    TfrConsulta_Padrao_Itens_TreeView_QZM::FormShow();
    // The overview only browses, so the editing buttons are hidden after the base has shown the
    // window.
    for (QToolButton *b : {spNovo, spEditar, spExcluir, spExcluirTodos})
        if (b)
            b->setVisible(false);
    atualizaBotoes();
}

// Expects the filter at position 0 and, optionally, the online plan at position 1. Without a
// filter the previous one stays in force, while a missing plan resets it to 0. The tree is built
// last because it needs the filter.
void TfrConsultaEncerramentoTreeView::SetListaObj(const TListaObj &lista)
{
    if (auto *f = lista.As<TFiltroConsulta>(0)) {
        FFiltro.Empresas = f->Empresas;
        FFiltro.Contabilizacao = f->Contabilizacao;
        FFiltro.DatIni = f->DatIni;
        FFiltro.DatFin = f->DatFin;
    }
    FPlanoOnline = lista.Count() > 1 ? int(lista.Integer(1)) : 0;
    TfrConsulta_Padrao_Itens_TreeView_QZM::SetListaObj(lista);
    montaArvore();
}

void TfrConsultaEncerramentoTreeView::setGroups(TGroups &groups, QString &groupSQL)
{
    // The tree is built by montaArvore from the filter's own statement.
    groups.Add(QStringLiteral("BDTODOS"));
    // Second level, below the "BDTODOS" one. setGroupSQL relies on this depth: level 0 stands for
    // the whole filter and deeper nodes for one company.
    groups.Add(QStringLiteral("BDCODEMP"), QStringLiteral("BDNOMEMP"), FieldType::Integer);
    groupSQL.clear();
}

void TfrConsultaEncerramentoTreeView::montaArvore()
{
    TStatusArvoreEncerramento status(this, QStringLiteral("Calculando empresas..."));
    // Clearing the tree can change the selection. While the flag is false setGroupSQL returns at
    // once, so no list is queried for a half-built tree.
    FArvorePronta = false;
    tvGrupos->clear();
    QList<QPair<int, QString>> empresas;
    try {
        const TComandoSql c = TConsultaEncerramentoDados::SqlEmpresasComEncerramento(FFiltro);
        // A manager of its own on the shared connection, so reading the companies does not disturb
        // the rows of the closing list.
        TSQLMGR q(nullptr);
        q.SetConnection(&FEncExercicioDAO->GetConnection());
        q.CommandText(c.sql(), eaNone, false, c.params);
        for (q.First(); !q.EOF(); q.Next())
            empresas << qMakePair(int(q.FN("BDCODEMP").AsInteger()), q.FN("BDNOMEMP").AsString().trimmed());
    } catch (const std::exception &e) {
        DlgErrOk(QStringLiteral("Não foi possível listar as empresas: ") + QString::fromUtf8(e.what()));
    }
    // Must be set before a node is selected below, or the selection would not load the list.
    FArvorePronta = true;
    // The message node carries an invalid value, which setGroupSQL and atualizaBotoes take as
    // having no node. A read that failed before its first row ends here as well.
    if (empresas.isEmpty()) {
        SelecionaNodo(AddNodo(nullptr, TextoSemEncerramentos(), QVariant()));
        return;
    }
    // The root's value is a text, and therefore valid, which sets it apart from the message node
    // above.
    QTreeWidgetItem *raiz = AddNodo(nullptr, QStringLiteral("Todas"), QStringLiteral("Todas"),
                                    TObjItem(QStringLiteral("Todas"), QString()));
    // Each child carries its integer code as value: company 3 shows as "3 - " plus its name and
    // later yields 3. The name is substituted last, so a percent sign in it is not taken as a
    // placeholder.
    for (const auto &[codigo, nome] : empresas)
        AddNodo(raiz, QStringLiteral("%1 - %2").arg(codigo).arg(nome), codigo, TObjItem(codigo, QString()));
    raiz->setExpanded(true);
    SelecionaNodo(raiz);
}

// Turns the selected node into the list statement. The root gives empresa 0 with the filter's
// companies, a child with value 3 gives empresa 3, and the message node gives an empty company
// list. The other filter fields are passed on in each case.
void TfrConsultaEncerramentoTreeView::setGroupSQL(TGroups &groups)
{
    Q_UNUSED(groups);
    if (!FArvorePronta || !FEncExercicioDAO)
        return;
    TStatusArvoreEncerramento status(this, QStringLiteral("Calculando encerramentos..."));
    QTreeWidgetItem *no = NodoSelecionado();
    const bool semNo = !no || !ValorNodo(no).isValid();
    int empresa = 0;
    if (!semNo && NivelNodo(no) > 0)
        empresa = ValorNodo(no).toInt();
    // Without a node the list is the statement of no company.
    TFiltroConsulta f;
    f.Empresas = semNo ? QList<int>{} : FFiltro.Empresas;
    f.Contabilizacao = FFiltro.Contabilizacao;
    f.DatIni = FFiltro.DatIni;
    f.DatFin = FFiltro.DatFin;
    try {
        const TComandoSql c = TConsultaEncerramentoDados::SqlEncerramentosFiltro(f, empresa);
        SetFilterSearch(c.sql(), c.params);
        FEncExercicioDAO->CommandText(c.sql(), eaNone, false, c.params);
    } catch (const std::exception &e) {
        DlgErrOk(QStringLiteral("Não foi possível listar os encerramentos: ") + QString::fromUtf8(e.what()));
    }
    // From here on the steps also run after a failed query, so that the grid, the count, the
    // detail and the buttons match whatever rows there are.
    grGrid->setEnabled(!semNo);
    AtualizaQuantidade();
    SetConsultaGridDetalhe();
    atualizaBotoes();
}

// Depends on the list's current row, so it has to run after the list was queried. With no row the
// zero keys replace the accounts shown before.
void TfrConsultaEncerramentoTreeView::SetConsultaGridDetalhe()
{
    if (!FContasDAO || !FEncExercicioDAO)
        return;
    const TEncerramentoLinha l = LinhaEncerramento(FEncExercicioDAO);
    try {
        const TComandoSql c = l.empresa > 0
            ? TConsultaEncerramentoDados::ContasDoEncerramento(FEncExercicioDAO->GetConnection(), l, FPlanoOnline)
            : TConsultaEncerramentoDados::SqlContasEncerramento(0, 0, 0);
        FContasDAO->CommandText(c.sql(), eaNone, false, c.params);
    } catch (const std::exception &e) {
        DlgErrOk(QStringLiteral("Não foi possível ler as contas do encerramento: ") + QString::fromUtf8(e.what()));
    }
}

// Browsing entries needs a valid node and at least one row, whereas the preview needs only the
// node.
void TfrConsultaEncerramentoTreeView::atualizaBotoes()
{
    QTreeWidgetItem *no = NodoSelecionado();
    const bool temNo = no && ValorNodo(no).isValid();
    const bool temLinhas = FEncExercicioDAO && FEncExercicioDAO->Active() && !FEncExercicioDAO->IsEmpty();
    spOnline->setEnabled(temNo && temLinhas);
    spPreviaImpressao->setEnabled(temNo);
}

// Rebuilds the tree from the database, so companies that gained or lost closings are picked up;
// the selection goes back to the root.
void TfrConsultaEncerramentoTreeView::spAtualizarClick()
{
    montaArvore();
}

void TfrConsultaEncerramentoTreeView::spOnlineClick()
{
    const TEncerramentoLinha l = LinhaEncerramento(FEncExercicioDAO);
    if (l.chave <= 0)
        return;
    pAbreConsultaContabilizacaoSQLComp(this, TConsultaEncerramentoDados::SqlLancamentosEncerramento(l.empresa, l.chave),
                                       QStringLiteral("Lançamentos do encerramento %1").arg(l.chave));
}

void TfrConsultaEncerramentoTreeView::spPreviaImpressaoClick()
{
    TListaObj params;
    // The report form reads these by position, so the order of grid, manager and fields container
    // matters.
    params.AddRef(grGrid);
    params.AddRef(FEncExercicioDAO);
    params.AddRef(fieldsContainerEncExercicio);
    TfrSimples_QZM *rel =
        TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrRelatorio_Consulta_Padrao_QZM"), this, params);
    // The report screen's preview, as its own button would, once it shows.
    if (auto *r = qobject_cast<TfrRelatorio_Padrao_QZM *>(rel)) {
        QPointer<TfrRelatorio_Padrao_QZM> relatorio(r);
        // The zero delay puts the click off until control returns to the event loop. With r as
        // context the timer is dropped if the report is destroyed first, and the QPointer checks
        // the same inside the lambda.
        QTimer::singleShot(0, r, [relatorio] {
            if (relatorio)
                relatorio->spPreviaImpressaoClick(relatorio->spPreviaImpressao);
        });
    }
}

void TfrConsultaEncerramentoTreeView::grGridMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect,
                                                       TCanvasGrid &canvas, const TColunaGrid &coluna, QString &texto)
{
    // The base formats first, then the shared rules replace the coded values, so both windows show
    // closings alike.
    TfrConsulta_Padrao_Itens_TreeView_QZM::grGridMostraDado(campo, focado, rect, canvas, coluna, texto);
    MostraDadoEncerramento(campo, texto);
}

// Makes the overview available by class name; the finalization removes that same name.
void uConsultaEncerramentoTreeView_Initialization()
{
    RegisterClass<TfrConsultaEncerramentoTreeView>(QStringLiteral("TfrConsultaEncerramentoTreeView"));
}

void uConsultaEncerramentoTreeView_Finalization() { UnRegisterClass(QStringLiteral("TfrConsultaEncerramentoTreeView")); }

} // namespace zorv
