/*
 * Shows account balances per period as a tree beside two grids that read one data set,
 * FBalanteceDAO, with a chart as the alternative view. SetListaObj takes over the filter and
 * possibly rows already computed; until then setGroups and setGroupSQL return at once. setGroups
 * supplies the rows of the whole balance, and setGroupSQL narrows them with a filter for the
 * selected node, without a new query. Accounts ticked in the tree, kept in FListCheck, replace the
 * range of that node. FLastNode and m_linhaLembrada carry the row position from one step to the
 * next.
 */
#include "ledger/uConsultaBalanceteMensal.h"

#include "ledger/BalanceteMensalDados.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Guarda.h"
#include "platform/rtl/TPeriodicidade_QZM.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/TConsultaGrupoDAO.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TFieldsContainer.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TScreenUserConfig.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"
#include "platform/ui/Toolbar.h"

#include <QAction>
#include <QChartView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv {

namespace {

// The depth is the number of dots: "1" gives 0 and "1.1.01" gives 2. The tree uses it to find
// parents and the fixed grid to indent names.
int profundidade(const QString &classificacao) { return int(classificacao.count(QLatin1Char('.'))); }

// Gives the upper bound of the text range that holds an account and everything under it. For "1.1"
// it is "1.1." filled with 9s to 60 characters: "1.1.05" sorts below it, while "1.10" sorts above
// because '0' comes after '.', so a neighbour with a similar start stays out.
QString faixaAte(const QString &classificacao)
{
    return (classificacao + QLatin1Char('.')).leftJustified(60, QLatin1Char('9'), true);
}

} // namespace

TfrConsultaBalanceteMensal::TfrConsultaBalanceteMensal(QWidget *parent) : TfrConsulta_Padrao_TreeView_QZM(parent)
{
    setObjectName(QStringLiteral("frConsultaBalanceteMensal"));
    setWindowTitle(QStringLiteral("Consulta balancete comparativo"));
    resize(1100, 640);
    montaBotoes();
    montaGrids();
    montaGrafico();
    FieldsContainerFixo = new TFieldsContainer(this);
    FieldsContainerFixo->setObjectName(QStringLiteral("FieldsContainerFixo"));
    FieldsContainer = new TFieldsContainer(this);
    FieldsContainer->setObjectName(QStringLiteral("FieldsContainer"));
    SelecionaFiliais = new TSelecionaFiliais_QZM(this);
    SelecionaFiliais->setObjectName(QStringLiteral("SelecionaFiliais"));
}

TfrConsultaBalanceteMensal::~TfrConsultaBalanceteMensal() = default;

void TfrConsultaBalanceteMensal::montaBotoes()
{
    spEditar->setToolTip(QStringLiteral("Consultar lançamentos... (F2)"));
    spAtualizar->setToolTip(QStringLiteral("Atualizar balancete (F5)"));
    btCenterAlign = AddBotao(QStringLiteral("btCenterAlign"), QStringLiteral("Comprimir este nível"),
                             QStringLiteral("Linhas zebradas"), style()->standardIcon(QStyle::SP_FileDialogListView));
    btCenterAlign->setCheckable(true);
    btGrid = AddBotao(QStringLiteral("btGrid"), QStringLiteral("Dados"), QStringLiteral("Visualizar dados"),
                      style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    btGrid->setCheckable(true);
    // The data button starts checked to match montaGrafico, which leaves the chart panel hidden.
    btGrid->setChecked(true);
    btGraficoEvolutivo = AddBotao(QStringLiteral("btGraficoEvolutivo"), QStringLiteral("Evolutivo"),
                                  QStringLiteral("Visualizar gráfico evolutivo"), style()->standardIcon(QStyle::SP_ArrowUp));
    btGraficoEvolutivo->setCheckable(true);
    pmGraficoEvolutivo = new QMenu(btGraficoEvolutivo);
    pmGraficoEvolutivo->setObjectName(QStringLiteral("pmGraficoEvolutivo"));
    miGraficoEvolutivoBarras = pmGraficoEvolutivo->addAction(QStringLiteral("Barras"));
    miGraficoEvolutivoBarras->setObjectName(QStringLiteral("miGraficoEvolutivoBarras"));
    miGraficoEvolutivoLinhas = pmGraficoEvolutivo->addAction(QStringLiteral("Linhas"));
    miGraficoEvolutivoLinhas->setObjectName(QStringLiteral("miGraficoEvolutivoLinhas"));
    for (QAction *a : {miGraficoEvolutivoBarras, miGraficoEvolutivoLinhas})
        a->setCheckable(true);
    btGraficoEvolutivo->setMenu(pmGraficoEvolutivo);
    // MenuButtonPopup splits the button: a click on its face runs the handler connected below, and
    // only the arrow opens the menu.
    btGraficoEvolutivo->setPopupMode(QToolButton::MenuButtonPopup);
    btGraficoComparativo = AddBotao(QStringLiteral("btGraficoComparativo"), QStringLiteral("Comparativo"),
                                    QStringLiteral("Visualizar gráfico comparativo"),
                                    style()->standardIcon(QStyle::SP_DialogHelpButton));
    btGraficoComparativo->setCheckable(true);
    spReembolso = AddBotao(QStringLiteral("spReembolso"), QStringLiteral("Valores"), QStringLiteral("Exibir valores no gráfico"),
                           style()->standardIcon(QStyle::SP_FileDialogInfoView));
    spReembolso->setCheckable(true);
    spReembolso->setChecked(true);
    spFiliais = AddBotao(QStringLiteral("spFiliais"), QStringLiteral("Filiais"), QStringLiteral("Detalhar por filiais"),
                         style()->standardIcon(QStyle::SP_DirIcon));
    spPreviaImpressao = AddBotao(QStringLiteral("spPreviaImpressao"), QStringLiteral("Visualizar"),
                                 QStringLiteral("Visualizar impressão"), style()->standardIcon(QStyle::SP_FileIcon));
    // The clicked and triggered signals come from user actions, not from setChecked, so code can
    // change a check mark without running these handlers.
    connect(btCenterAlign, &QToolButton::clicked, this, [this] { btCenterAlignClick(); });
    connect(btGrid, &QToolButton::clicked, this, [this] { btGridClick(); });
    // The button itself shows the lines, or the kind chosen last.
    connect(btGraficoEvolutivo, &QToolButton::clicked, this, [this] {
        miGraficoEvolutivoBarras->isChecked() ? miGraficoEvolutivoBarrasClick() : miGraficoEvolutivoLinhasClick();
    });
    connect(miGraficoEvolutivoBarras, &QAction::triggered, this, [this] { miGraficoEvolutivoBarrasClick(); });
    connect(miGraficoEvolutivoLinhas, &QAction::triggered, this, [this] { miGraficoEvolutivoLinhasClick(); });
    connect(btGraficoComparativo, &QToolButton::clicked, this, [this] { btGraficoComparativoClick(); });
    connect(spReembolso, &QToolButton::clicked, this, [this] { spReembolsoClick(); });
    connect(spFiliais, &QToolButton::clicked, this, [this] { spFiliaisClick(); });
    connect(spPreviaImpressao, &QToolButton::clicked, this, [this] { spPreviaImpressaoClick(); });
}

// The fixed grid beside the amounts; both scroll together.
void TfrConsultaBalanceteMensal::montaGrids()
{
    pnGrids = new QWidget(pnCliente);
    pnGrids->setObjectName(QStringLiteral("pnGrids"));
    auto *linha = new QHBoxLayout(pnGrids);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(0);
    grGridFixo = new TDBGrid_Padrao_QZM(pnGrids);
    grGridFixo->setObjectName(QStringLiteral("grGridFixo"));
    grGridFixo->SetOrdenaTitulo(false);
    grGridFixo->setFont(QFont(QStringLiteral("Courier New")));
    grGridFixo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grGridFixo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The base form has already placed grGrid in the client layout. It is taken out and given a
    // new parent so that both grids can sit side by side in pnGrids.
    layoutCliente->removeWidget(grGrid);
    grGrid->setParent(pnGrids);
    grGrid->SetOrdenaTitulo(false);
    linha->addWidget(grGridFixo);
    linha->addWidget(grGrid, 1);
    layoutCliente->addWidget(pnGrids, 1);
    // The two bars drive each other. This does not loop, because a scroll bar emits valueChanged
    // only when its value really changes, so the second call ends the exchange.
    connect(grGrid->verticalScrollBar(), &QScrollBar::valueChanged, grGridFixo->verticalScrollBar(), &QScrollBar::setValue);
    connect(grGridFixo->verticalScrollBar(), &QScrollBar::valueChanged, grGrid->verticalScrollBar(), &QScrollBar::setValue);
    grGrid->MostraDado = [this](TDBGrid_Padrao_QZM &, const TCampoGrid &campo, bool focado, const QRect &, TCanvasGrid &canvas,
                                const TColunaGrid &, QString &texto) { pintaValor(campo, focado, canvas, texto); };
    grGridFixo->MostraDado = [this](TDBGrid_Padrao_QZM &, const TCampoGrid &campo, bool focado, const QRect &,
                                    TCanvasGrid &canvas, const TColunaGrid &, QString &texto) {
        pintaFixo(campo, focado, canvas, texto);
    };
    connect(grGridFixo, &TDBGrid_Padrao_QZM::Escolher, this, [this] { AbreConsultaLancamento(); });
    // The fixed grid has no horizontal scroll bar, so when a column is resized the grid itself has
    // to change width or its columns would be cut off.
    connect(grGridFixo->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { ajustaGridFixo(); });
}

void TfrConsultaBalanceteMensal::montaGrafico()
{
    pnDados = new QWidget(pnCliente);
    pnDados->setObjectName(QStringLiteral("pnDados"));
    auto *l = new QVBoxLayout(pnDados);
    l->setContentsMargins(0, 0, 0, 0);
    chGrafico = new QChartView(pnDados);
    chGrafico->setObjectName(QStringLiteral("chGrafico"));
    chGrafico->setRenderHint(QPainter::Antialiasing);
    chGrafico->setRubberBand(QChartView::NoRubberBand);
    l->addWidget(chGrafico);
    layoutCliente->addWidget(pnDados, 1);
    pnDados->hide();
}

// Creates the data source that the base form, both grids and the chart work on. The placeholder
// data set has the single field BDCTALON, which is why pintaFixo checks that BDTIPCTA exists
// before reading it.
TDAOFactory *TfrConsultaBalanceteMensal::setDaoFactory()
{
    FBalanteceDAO = TConsultaGrupoDAO::CreateMgr(this, true);
    FBalanteceDAO->setObjectName(QStringLiteral("FBalanteceDAO"));
    FBalanteceDAO->FTodosRegistros = true;
    // Open and empty until the parameters bring the rows: nothing to read.
    ClientDataSet &ds = FBalanteceDAO->DataSet();
    ds.AddFieldDef(QStringLiteral("BDCTALON"), FieldType::String);
    ds.CreateDataSet();
    return FBalanteceDAO;
}

// The visibility is set after the base method so that these choices are the last word on its
// buttons.
void TfrConsultaBalanceteMensal::AfterAddButtons()
{
    TfrConsulta_Padrao_TreeView_QZM::AfterAddButtons();
    spEditar->setVisible(true);
    spNovo->setVisible(false);
    spExcluir->setVisible(false);
    spExcluirTodos->setVisible(false);
}

void TfrConsultaBalanceteMensal::FormCreate()
{
    TfrConsulta_Padrao_TreeView_QZM::FormCreate();
    FirstTime = true;
    FListCheck.clear();
    ScreenUserConfig1 = new TScreenUserConfig(this, QStringLiteral("TfrConsultaBalanceteMensal"));
    ScreenUserConfig1->setObjectName(QStringLiteral("ScreenUserConfig1"));
    // The button has to be added before LoadAll so that its saved state is restored. SetListaObj
    // later calls btCenterAlignClick to carry that state over to the grids.
    ScreenUserConfig1->AddComponent(btCenterAlign);
    ScreenUserConfig1->LoadAll();
    // Both grids use the same source and so share one current row, which makes them look like a
    // single table.
    grGridFixo->SetDAOFactory(FBalanteceDAO);
    grGrid->SetDAOFactory(FBalanteceDAO);
    tvGrupos->SetCheckBoxes(true);
    tvGrupos->SetPropagar(false);
    tvGrupos->CanUpdateCheck = [this](TCheckTreeView &, QTreeWidgetItem *n, bool checked, TOrigemCheck o, bool &allow) {
        tvGruposCanUpdateCheck(n, checked, o, allow);
    };
    tvGrupos->CheckClick = [this](TCheckTreeView &, QTreeWidgetItem *n) { tvGruposCheckClick(n); };
    tvGrupos->setContextMenuPolicy(Qt::NoContextMenu);
    connect(tvGrupos, &QTreeWidget::itemExpanded, this, [this] { tvGruposExpanded(); });
    connect(tvGrupos, &QTreeWidget::currentItemChanged, this, [this] { tvGruposChanging(); });
    connect(tvGrupos, &QTreeWidget::itemPressed, this, [this] { showGraphic(); });
    connect(grGrid, &TDBGrid_Padrao_QZM::Escolher, this, [this] { AbreConsultaLancamento(); });
    SelecionaFiliais->setSPFiliais(spFiliais);
    // The chart manager has no connection yet; SetListaObj sets it before abrePlano runs the first
    // query.
    FPlanoContasMgr = TContasPlanosMGR::CreateMgr(this);
    FPlanoContasMgr->setObjectName(QStringLiteral("FPlanoContasMgr"));
}

void TfrConsultaBalanceteMensal::FormShow()
{
    TfrConsulta_Padrao_TreeView_QZM::FormShow();
    SetDelayedIncrementalSearch(true);
    ajustaGridFixo();
}

void TfrConsultaBalanceteMensal::FormClose()
{
    if (ScreenUserConfig1)
        ScreenUserConfig1->Save();
    TfrConsulta_Padrao_TreeView_QZM::FormClose();
}

// The managers and the filter are released before the base form is torn down. FSelectBalancete is
// a plain pointer to one of these managers or to the caller's, so it must not be used from here
// on.
void TfrConsultaBalanceteMensal::FormDestroy()
{
    FSelectBalancetePai.reset();
    FSelectBalanceteProprio.reset();
    FFiltros.reset();
    FListValue.clear();
    FListCheck.clear();
    TfrConsulta_Padrao_TreeView_QZM::FormDestroy();
}

// --- parameters -----------------------------------------------------------------------

void TfrConsultaBalanceteMensal::SetListaObj(const TListaObj &lista)
{
    // Take is called on a copy, so the caller's list keeps its entries and can still be passed to
    // the base method further down.
    TListaObj copia = lista;
    if (auto *f = lista.As<TDadosConsultaBalanceteMensal>(0)) {
        std::unique_ptr<QObject> tomado = copia.Take(0);
        // The filter ends up owned by this screen either way: taken over when Take delivers it,
        // copied when it does not. ChangeEmpresas writes to it later, so it needs an object of its
        // own.
        FFiltros.reset(tomado ? static_cast<TDadosConsultaBalanceteMensal *>(tomado.release())
                              : new TDadosConsultaBalanceteMensal(*f));
    }
    // Nothing below works without a filter. One kept from an earlier call is accepted; with
    // neither, the method stops with an exception.
    if (!FFiltros)
        throw EZorvanta(QStringLiteral("Parâmetros do balancete comparativo não informados."));
    FEmpresasLoaded = FFiltros->Empresas;
    // The selector of the parameter screen is optional. Without it there is no company edit, and
    // setGroups falls back on the first company of the filter.
    SelecionaFilial = lista.As<TSelecionaFiliais_QZM>(1);
    EditEmpresa = SelecionaFilial ? SelecionaFilial->EditEmpresa() : nullptr;
    SelecionaFiliais->SetEditEmpresa(EditEmpresa.data());
    if (EditEmpresa)
        SelecionaFiliais->getLista(false);
    // The connection comes first because abrePlano runs its query at once.
    FPlanoContasMgr->SetConnection(&ConexaoDoDono(this));
    abrePlano();
    // When ownership passes to this screen, FSelectBalancetePai holds the manager and setGroups
    // uses its computed rows. When it does not, only the plain pointer is kept and setGroups runs
    // the query through that manager.
    if (auto *mgr = lista.As<TContasPlanosMGR>(2)) {
        std::unique_ptr<QObject> tomado = copia.Take(2);
        if (tomado)
            FSelectBalancetePai.reset(static_cast<TContasPlanosMGR *>(tomado.release()));
        FSelectBalancete = mgr;
    }
    // Columns are set up before the base method builds the tree, because this step may also switch
    // off the tree's check boxes and AddContas looks at that setting for each node.
    montaColunas();
    // The branches checked on the parameter screen.
    if (SelecionaFilial) {
        TListaFiliais *origem = SelecionaFilial->getFiliais();
        TListaFiliais *destino = SelecionaFiliais->getFiliais();
        // Branches are matched by code and not by position, so the two lists may differ in order.
        // The selection counts as partial when fewer are checked than listed, for example 2 of 5.
        for (int i = 0; i < destino->Count(); ++i)
            destino->setCheck(destino->Item(i).codigo, origem->getChecked(destino->Item(i).codigo));
        SelecionaFiliais->setSelecaoParcial(destino->getCountChecked() < destino->Count());
    }
    TfrConsulta_Padrao_TreeView_QZM::SetListaObj(lista);
    // The tree starts with no ticks, and FListCheck is emptied with it, because the two have to
    // agree for SetRange to choose the right kind of filter.
    tvGrupos->CheckAll(false);
    FListCheck.clear();
    btCenterAlignClick();
    grGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    TPeriodicidade_QZM p(nullptr, TTipoPeriodicidade(FFiltros->Modelo), TDateTime_QZM::GetDataPrimeiroDia(FFiltros->RefIni),
                         TDateTime_QZM::GetUltimoDiaData(FFiltros->RefFin));
    // A chart over time needs at least two points, so with one period the button is disabled and
    // its hint tells the user why.
    if (p.GetCount() <= 1) {
        btGraficoEvolutivo->setEnabled(false);
        btGraficoEvolutivo->setToolTip(QStringLiteral("Para visualizar o gráfico evolutivo é necessário que mais de um "
                                                      "período seja selecionado para consulta."));
    }
}

void TfrConsultaBalanceteMensal::montaColunas()
{
    grGridFixo->ClearColunas();
    // 0 shows the code, 1 the classification and 2 both; the name column is present in each case.
    const int mostrar = FFiltros->MostrarConta;
    if (mostrar == 0 || mostrar == 2)
        grGridFixo->AddColuna(QStringLiteral("BDCODCTA"), QStringLiteral("Código"), 77);
    if (mostrar == 1 || mostrar == 2)
        grGridFixo->AddColuna(QStringLiteral("BDCTALON"), QStringLiteral("Classificação"), 110);
    grGridFixo->AddColuna(QStringLiteral("BDNOMCTA"), QStringLiteral("Nome"), 300, Qt::AlignLeft | Qt::AlignVCenter);
    // With one line per company and account, the company gets a column of its own and ticking
    // accounts is switched off.
    if (FFiltros->EmpresaConta == 1) {
        grGridFixo->AddColuna(QStringLiteral("BDAPEEMP"), QStringLiteral("Empresa"), 180, Qt::AlignLeft | Qt::AlignVCenter);
        tvGrupos->SetCheckBoxes(false);
    }
    grGrid->ClearColunas();
    grGrid->AddColuna(QStringLiteral("BDSALDO_ANTERIOR"), QStringLiteral("Saldo anterior"), 112,
                      Qt::AlignRight | Qt::AlignVCenter);
    TPeriodicidade_QZM p(nullptr, TTipoPeriodicidade(FFiltros->Modelo), TDateTime_QZM::GetDataPrimeiroDia(FFiltros->RefIni),
                         TDateTime_QZM::GetUltimoDiaData(FFiltros->RefFin));
    // There is one column per period, and the field name is built from the first month of that
    // period. If GetAnoMesInicial returns 202401 the field is BDSALDO202401, so the rows must
    // carry fields named by the same rule.
    for (p.Start(); p.GetNext();)
        grGrid->AddColuna(QStringLiteral("BDSALDO%1").arg(p.GetAnoMesInicial()),
                          tituloColunaBalancete(FFiltros->Modelo, p.GetAnoMesInicial(), p.GetAnoMesFinal()),
                          FFiltros->Modelo == tpsTrimestral ? 140 : 97, Qt::AlignRight | Qt::AlignVCenter);
    ajustaGridFixo();
}

// Makes the fixed grid as wide as its visible columns plus 15 pixels. Columns of 77, 110 and 300
// give 502. It has to run again after anything that shows, hides or resizes a column.
void TfrConsultaBalanceteMensal::ajustaGridFixo()
{
    int largura = 15;
    for (int i = 0; i < grGridFixo->ColunaCount(); ++i)
        if (grGridFixo->Coluna(i).Visible)
            largura += grGridFixo->columnWidth(i);
    grGridFixo->setFixedWidth(largura);
}

// True when the tree has a top node for each branch and rows must therefore match the selected
// one. Tree building, filtering and the keys of ticked accounts all rest on this condition.
bool TfrConsultaBalanceteMensal::porFilialEmpresaConta() const
{
    return FFiltros && FFiltros->DetalharFilial && FFiltros->EmpresaConta == 0;
}

// --- the tree -------------------------------------------------------------------------

void TfrConsultaBalanceteMensal::setGroups(TGroups &groups, QString &groupSQL)
{
    if (!FFiltros)
        return;
    QTreeWidgetItem *atual = NodoSelecionado();
    // When the tree is rebuilt with the same node still selected, the current row is kept for
    // setGroupSQL. FLastNode is then cleared, since the node it points to may not survive the
    // rebuild.
    if (atual && atual == FLastNode && FBalanteceDAO->Active())
        m_linhaLembrada = FBalanteceDAO->DataSet().GetRecNo();
    FLastNode = nullptr;
    const int empresa = EditEmpresa ? EditEmpresa->ValorInteger() : 0;
    QList<int> empresas;
    // Each company gets its own top node only when branches are detailed and accounts are not
    // listed per company. Otherwise one company is enough: the one in the edit, or the first of
    // the list, so "3,7" gives 3.
    if (FFiltros->EmpresaConta == 0 && FFiltros->DetalharFilial) {
        for (const QString &t : FFiltros->Empresas.split(QLatin1Char(','), Qt::SkipEmptyParts))
            empresas << t.trimmed().toInt();
    }
    if (empresas.isEmpty())
        empresas << (empresa > 0 ? empresa : FFiltros->Empresas.section(QLatin1Char(','), 0, 0).toInt());
    QVariantList params;
    for (int e : empresas)
        params << e;
    // One placeholder is written per company, so 3 and 7 become "in (?,?)" and the codes travel as
    // parameters. The number of marks has to equal the number of values.
    QStringList marcas;
    for (qsizetype i = 0; i < empresas.size(); ++i)
        marcas << QStringLiteral("?");
    groupSQL = FFiltros->EmpresaConta != 0
                   ? QStringLiteral("select EMP.BDCODEMP, 'Todas' as BDNOMEMP from TEMPRESAS EMP where EMP.BDCODEMP in (%1)")
                   : QStringLiteral("select EMP.BDCODEMP, EMP.BDNOMEMP from TEMPRESAS EMP where EMP.BDCODEMP in (%1) "
                                    "order by EMP.BDCODEMP");
    groupSQL = groupSQL.arg(marcas.join(QLatin1Char(',')));
    SetGroupParams(params);
    if (FFiltros->EmpresaConta != 0)
        groups.Add(QStringLiteral("BDNOMEMP"), QString(), FieldType::String, QStringLiteral("BDCODEMP"));
    else
        groups.Add(QStringLiteral("BDCODEMP"), QStringLiteral("BDNOMEMP"), FieldType::String, QStringLiteral("BDCODEMP"));

    // Rows that came with the parameters are used once. After that FSelectBalancete points to a
    // manager owned by this screen, so the next pass goes to the query branch instead.
    if (FSelectBalancetePai && FSelectBalancete == FSelectBalancetePai.get()) {
        // The first time: the rows the parameter screen computed.
        TContasPlanosMGR::FinalizaBalanceteMensal(FSelectBalancetePai->DataSet(), FBalanteceDAO, FFiltros->DetalharFilial,
                                                  FFiltros->EmpresaConta);
        FSelectBalanceteProprio.reset(TContasPlanosMGR::CreateMgr(nullptr));
        FSelectBalanceteProprio->SetConnection(&FBalanteceDAO->GetConnection());
        FSelectBalancete = FSelectBalanceteProprio.get();
    } else if (!FChangingEmpresa) {
        SelectBalanceteMensal();
        // By now FSelectBalancete points elsewhere, so the manager that brought the first rows can
        // be released.
        FSelectBalancetePai.reset();
    }
}

void TfrConsultaBalanceteMensal::setGroupSQL(TGroups &groups)
{
    Q_UNUSED(groups);
    if (!FFiltros || !FBalanteceDAO)
        return;
    // The row is remembered when the same node is handled again and nothing is ticked, and
    // forgotten when the user moves to another node. Just after a rebuild FLastNode is null, so
    // neither case applies and the row saved by setGroups survives.
    QTreeWidgetItem *no = NodoSelecionado();
    if (no && no == FLastNode && FListCheck.isEmpty())
        m_linhaLembrada = FBalanteceDAO->DataSet().GetRecNo();
    else if (no != FLastNode && FLastNode)
        m_linhaLembrada = 0;
    FLastNode = no;
    if (!no)
        return;
    // The top ancestor carries the company code, which the row filter in SetRange compares with
    // BDCODEMPFILIAL.
    QTreeWidgetItem *topo = no;
    while (topo->parent())
        topo = topo->parent();
    m_empresaSelecionada = ValorNodo(topo).toInt();
    if (NivelNodo(no) > 0) {
        const QString cl = GetObjItem(no).FClassificacao;
        SetRange(cl, faixaAte(cl), false);
    } else {
        const QString ate(60, QLatin1Char('9'));
        // A top node gets its accounts when it is selected while still childless. That pass asks
        // for the plain range, because ticked accounts would otherwise hide rows the tree needs.
        // The range is then set again with the ticks taken into account.
        if (no->childCount() == 0) {
            SetRange(QStringLiteral("0"), ate, true);
            AddContas(no);
        }
        SetRange(QStringLiteral("0"), ate, false);
    }
    ClientDataSet &ds = FBalanteceDAO->DataSet();
    if (ds.IsEmpty())
        DlgWarOk(QStringLiteral("Não há dados no período."));
    else
        reposiciona(m_linhaLembrada);
    // The remembered row is good for one use; left in place, it would move the cursor at a later
    // selection.
    m_linhaLembrada = 0;
    if (GraficoVisivel())
        showGraphic();
}

// The row is limited to the number of rows present: a remembered 40 in a set of 25 becomes 25.
// Callers check for an empty set first, because the limit would then be 0.
void TfrConsultaBalanceteMensal::reposiciona(int linha)
{
    ClientDataSet &ds = FBalanteceDAO->DataSet();
    if (linha <= 0) {
        ds.First();
        return;
    }
    ds.SetRecNo(std::min(linha, ds.RecordCount()));
}

void TfrConsultaBalanceteMensal::SetRange(const QString &de, const QString &ate, bool soFaixa)
{
    ClientDataSet &ds = FBalanteceDAO->DataSet();
    m_faixaDe = de;
    m_faixaAte = ate;
    const QString filtroFiliais = getFiltroEmpresaFilial();
    // The controls are held while filter and cursor change, so the grids do not redraw at each
    // step. The guard turns them on again even if an exception leaves the method.
    ds.DisableControls();
    auto habilita = aoSair([&] { ds.EnableControls(); });
    // Filtering is off while both the text filter and the callback are cleared, so no row is
    // tested against a mix of old and new conditions.
    ds.SetFiltered(false);
    ds.SetFilter(QString());
    ds.SetOnFilterRecord(nullptr);
    if (FListCheck.isEmpty() || soFaixa) {
        const bool porFilial = porFilialEmpresaConta();
        const int empresa = m_empresaSelecionada;
        // The callback outlives this method inside the data set, so it captures copies of its
        // values, not references or the form itself.
        ds.SetOnFilterRecord([de, ate, porFilial, empresa](const ClientDataSet &d) {
            const QString cl = d.FN("BDCTALON").AsString();
            if (cl < de || cl > ate)
                return false;
            return !porFilial || d.FN("BDCODEMPFILIAL").AsInteger() == empresa;
        });
        if (!filtroFiliais.isEmpty())
            ds.SetFilter(QLatin1Char('(') + filtroFiliais + QLatin1Char(')'));
    } else {
        // With ticks present the node's range plays no part: the filter is built from the
        // classification and branch of each ticked account.
        QList<ContaMarcadaBalancete> contas;
        for (const auto &[chave, obj] : FListCheck)
            contas.push_back({obj.FClassificacao, obj.FChave.toInt()});
        ds.SetFilter(filtroContasMarcadas(contas, porFilialEmpresaConta(), filtroFiliais));
    }
    ds.SetFiltered(true);
    ds.First();
}

// An empty result means no restriction: branches are not detailed, none is checked, or the checked
// list is the very one loaded. Only a differing selection leads to a filter over the rows in
// memory.
QString TfrConsultaBalanceteMensal::getFiltroEmpresaFilial() const
{
    if (!FFiltros || !FFiltros->DetalharFilial)
        return QString();
    const QString marcadas = SelecionaFiliais->getCheckedItens();
    if (marcadas.isEmpty() || marcadas == FEmpresasLoaded)
        return QString();
    QList<int> filiais;
    for (const QString &t : marcadas.split(QLatin1Char(','), Qt::SkipEmptyParts))
        filiais << t.toInt();
    return filtroFiliaisBalancete(filiais);
}

// Builds the account nodes in one pass over the rows. It relies on their order: a parent has to
// come before its children, and rows of the same account have to be neighbours.
void TfrConsultaBalanceteMensal::AddContas(QTreeWidgetItem *empresa)
{
    ClientDataSet &ds = FBalanteceDAO->DataSet();
    ds.DisableControls();
    auto habilita = aoSair([&] { ds.EnableControls(); });
    QTreeWidgetItem *ultimo = empresa;
    QString ultimaClassificacao;
    for (ds.First(); !ds.EOF(); ds.Next()) {
        const QString cl = ds.FN("BDCTALON").AsString();
        // An account can have several rows in a row, such as one per branch; only the first makes
        // a node. The test on ultimo keeps the first row from being compared with the empty
        // starting text.
        if (ultimo != empresa && cl == ultimaClassificacao)
            continue;
        const int nivel = profundidade(cl);
        // Up to the nearest node the row lies under: by depth, and by the
        // classification too, so an account whose chart skips a level
        // never lands under an account it does not belong to.
        while (ultimo != empresa && (profundidade(GetObjItem(ultimo).FClassificacao) >= nivel ||
                                     !TContasPlanosMGR::ClassificacaoDentroDe(cl, GetObjItem(ultimo).FClassificacao)))
            ultimo = ultimo->parent();
        // For example, after "1.1.01" the row "1.2" has climbed past "1.1.01" and "1.1" and is
        // added under "1". The new node becomes the starting point for the next row.
        ultimo = AddNodo(ultimo, ds.FN("BDNOMCTA").AsString(), cl,
                         TObjItem(ds.FN("BDCODEMPFILIAL").AsInteger(), cl));
        if (!tvGrupos->CheckBoxes())
            ultimo->setData(0, Qt::CheckStateRole, QVariant());
        // FindKey searches by classification, which works because abrePlano has set the index on
        // BDCTALON.
        if (FFiltros->DestacarAnalit && FPlanoContasMgr->DataSet().FindKey({cl}))
            ultimo->setForeground(0, corLinhaBalancete(Currency(), int(FPlanoContasMgr->DataSet().FN("BDTIPCTA").AsInteger()),
                                                       false, true, tvGrupos->palette().text().color()));
        ultimaClassificacao = cl;
    }
    ds.First();
    empresa->setExpanded(true);
}

// The checked branches go into the filter first, because the query reads them from there.
// FEmpresasLoaded then records which companies the rows are for, and getFiltroEmpresaFilial
// compares later selections with it.
void TfrConsultaBalanceteMensal::SelectBalanceteMensal()
{
    ChangeEmpresas(SelecionaFiliais->getCheckedItens());
    FEmpresasLoaded = FFiltros->Empresas;
    if (!FSelectBalancete) {
        FSelectBalanceteProprio.reset(TContasPlanosMGR::CreateMgr(nullptr));
        FSelectBalanceteProprio->SetConnection(&FBalanteceDAO->GetConnection());
        FSelectBalancete = FSelectBalanceteProprio.get();
    }
    FSelectBalancete->getConsultaBalanceteComparativo(FBalanteceDAO, *FFiltros);
    abrePlano();
}

void TfrConsultaBalanceteMensal::abrePlano()
{
    // Loads the code, classification and kind of each account in the filter's plan. It is read
    // again after each balance query so that AddContas colours from current data.
    FPlanoContasMgr->CommandText(
        QStringLiteral("select BDCODTPLA,BDCTALON, BDTIPCTA from PLANOS_TPLA WHERE BDCODPLAPADRAO = ?"), eaNone, false,
        {FFiltros->PlanoConta});
    FPlanoContasMgr->DataSet().SetIndexFieldNames(QStringLiteral("BDCTALON"));
}

void TfrConsultaBalanceteMensal::ChangeEmpresas(const QString &lista)
{
    if (lista.isEmpty() || lista == FFiltros->Empresas)
        return;
    // While this flag is set, setGroups builds the company groups without calling
    // SelectBalanceteMensal, which would lead straight back here. The rollback clears it on every
    // way out.
    const QScopedValueRollback<bool> mudando(FChangingEmpresa, true);
    // The new list has to be in the filter before the groups are rebuilt, since setGroups reads it
    // from there. The ticks are dropped afterwards because they referred to the old nodes.
    FFiltros->Empresas = lista;
    ReloadGroups(false);
    FListCheck.clear();
    tvGrupos->CheckAll(false);
}

// --- checks ---------------------------------------------------------------------------

void TfrConsultaBalanceteMensal::tvGruposCanUpdateCheck(QTreeWidgetItem *node, bool checked, TOrigemCheck origem,
                                                       bool &allow)
{
    if (!node->parent()) {
        allow = false;
        // A repaint of the node is no change of the user's.
        if (checked == TCheckTreeView::IsChecked(node))
            return;
        DlgInfOk(QStringLiteral("Não é possível selecionar o primeiro nível!"));
        return;
    }
    if (origem == TOrigemCheck::ocMenu) {
        allow = false;
        return;
    }
    // The limit applies to ticking only, so accounts can still be unticked when the list is full.
    if (checked && FListCheck.size() >= kLimiteContasMarcadas)
        allow = false;
}

void TfrConsultaBalanceteMensal::tvGruposCheckClick(QTreeWidgetItem *node)
{
    if (!node || !node->parent())
        return;
    QString chave = node->text(0);
    const TObjItem obj = GetObjItem(node);
    // With a top node per branch, the same account appears once under each, so the branch goes
    // into the key. Branch 3, name Caixa and classification 1.1.01 give "3.Caixa", a separator
    // character and "1.1.01".
    if (porFilialEmpresaConta())
        chave = QString::number(obj.FChave.toInt()) + QLatin1Char('.') + chave;
    // The classification tells apart two accounts of the same name.
    chave += QChar(1) + obj.FClassificacao;
    const auto pos = std::find_if(FListCheck.begin(), FListCheck.end(), [&](const auto &p) { return p.first == chave; });
    if (TCheckTreeView::IsChecked(node)) {
        if (pos != FListCheck.end())
            return;
        FListCheck.append({chave, obj});
    } else {
        // Nodes made or cleared by the screen itself change nothing.
        if (pos == FListCheck.end())
            return;
        FListCheck.erase(pos);
    }
    // Selecting the current node again would bring no selection change, so the filter is applied
    // directly in that case. For another node, selecting it is what leads to the new filter.
    if (NodoSelecionado() == node)
        setGroupSQL(FGroups);
    else
        SelecionaNodo(node);
}

// --- cells ----------------------------------------------------------------------------

void TfrConsultaBalanceteMensal::pintaValor(const TCampoGrid &campo, bool focado, TCanvasGrid &canvas, QString &texto)
{
    // Only money fields are formatted here. A focused cell keeps its own font colour so that it
    // stays readable on the selection.
    if (!FFiltros || campo.DataType() != FieldType::Currency)
        return;
    const Currency v = campo.AsCurrency();
    texto = getFormataValorRelatorio(v, true, false, -1, FFiltros->ApresentacaoSinais, 2, QLatin1Char(','),
                                     QLatin1Char('.'));
    if (!focado)
        canvas.FontColor = corLinhaBalancete(v, int(campo.FN(QStringLiteral("BDTIPCTA")).AsInteger()), FFiltros->DestacaInverso,
                                             FFiltros->DestacarAnalit, canvas.FontColor);
}

void TfrConsultaBalanceteMensal::pintaFixo(const TCampoGrid &campo, bool focado, TCanvasGrid &canvas, QString &texto)
{
    if (!FFiltros || !campo.Existe(QStringLiteral("BDTIPCTA")))
        return;
    // Indents the name by one space per level, so an account "1.1.01" is moved by two. This shows
    // the hierarchy without changing the stored name.
    if (campo.FieldName() == QLatin1String("BDNOMCTA"))
        texto = QString(profundidade(campo.FN(QStringLiteral("BDCTALON")).AsString()), QLatin1Char(' ')) + texto;
    if (!focado)
        canvas.FontColor = corLinhaBalancete(Currency(), int(campo.FN(QStringLiteral("BDTIPCTA")).AsInteger()),
                                             FFiltros->DestacaInverso, FFiltros->DestacarAnalit, canvas.FontColor);
}

// Nodes are also selected while the form is being filled, and focus is taken only once it is
// visible.
void TfrConsultaBalanceteMensal::tvGruposChanging()
{
    if (isVisible())
        tvGrupos->setFocus();
}

// Only the first expansion matters. AddContas causes it by opening the company node, and the fixed
// grid is then measured once more.
void TfrConsultaBalanceteMensal::tvGruposExpanded()
{
    if (FirstTime) {
        FirstTime = false;
        ajustaGridFixo();
    }
}

void TfrConsultaBalanceteMensal::btCenterAlignClick()
{
    for (TDBGrid_Padrao_QZM *g : {grGridFixo, grGrid}) {
        g->SetCorZebrado(QColor(0xD6, 0xD6, 0xD6));
        g->SetZebrado(btCenterAlign->isChecked());
        g->viewport()->update();
    }
}

// --- search and keys ------------------------------------------------------------------

void TfrConsultaBalanceteMensal::SetRegistrosFiltrados(bool filtrado, const QString &texto)
{
    TfrConsulta_Padrao_TreeView_QZM::SetRegistrosFiltrados(filtrado, texto);
    ajustaGridFixo();
}

// Searching acts on the grid that has the focus; when neither has it, GetCampoAtual falls back on
// the amounts grid.
bool TfrConsultaBalanceteMensal::ForcaFiltro() { return grGridFixo->hasFocus(); }

QString TfrConsultaBalanceteMensal::GetCampoAtual()
{
    TDBGrid_Padrao_QZM *g = grGridFixo->hasFocus() ? grGridFixo : grGrid;
    return g->GetSelectedField();
}

void TfrConsultaBalanceteMensal::SearchFilter(const QString &campo, const QString &texto)
{
    TfrConsulta_Padrao_TreeView_QZM::SearchFilter(campo, texto);
}

void TfrConsultaBalanceteMensal::spRetirarFiltroClick(QObject *sender)
{
    if (GetRegistrosFiltrados())
        TfrConsulta_Padrao_TreeView_QZM::spRetirarFiltroClick(sender);
}

void TfrConsultaBalanceteMensal::FormKeyDown(QKeyEvent *event)
{
    const int tecla = event->key();
    if (tecla == Qt::Key_F5) {
        spAtualizarClick();
        TeclaTratada();
        return;
    }
    if (tecla == Qt::Key_F2) {
        AbreConsultaLancamento();
        TeclaTratada();
        return;
    }
    // The two grids behave as one row for the keyboard. Tab or Right on the last fixed column
    // jumps to the first amount, and Left on the first amount jumps back. Anywhere else the key
    // goes on to the base form.
    if ((tecla == Qt::Key_Tab || tecla == Qt::Key_Right) && grGridFixo->hasFocus() &&
        grGridFixo->GetSelectedIndex() == grGridFixo->ColunaCount() - 1) {
        grGrid->setFocus();
        grGrid->SetSelectedIndex(0);
        TeclaTratada();
        return;
    }
    if (tecla == Qt::Key_Left && grGrid->hasFocus() && grGrid->GetSelectedIndex() == 0) {
        grGridFixo->setFocus();
        grGridFixo->SetSelectedIndex(grGridFixo->ColunaCount() - 1);
        TeclaTratada();
        return;
    }
    TfrConsulta_Padrao_TreeView_QZM::FormKeyDown(event);
}

// --- refresh, branches, entries, print ------------------------------------------------

void TfrConsultaBalanceteMensal::spAtualizarClick()
{
    if (DlgConfSimNaoEsc(QStringLiteral("Atualizar a visualização do balancete comparativo?")) != mrYes)
        return;
    // The rebuilt tree selects the same node again, on the same row.
    const int linha = FBalanteceDAO->Active() ? FBalanteceDAO->DataSet().GetRecNo() : 0;
    ReloadGroups(true);
    if (linha > 0 && FBalanteceDAO->Active() && !FBalanteceDAO->DataSet().IsEmpty())
        reposiciona(linha);
}

// The flag is set when the entries are opened from here. It is cleared before the refresh, because
// the confirmation question can itself activate this window again and would then be asked twice.
void TfrConsultaBalanceteMensal::OnActivate()
{
    TfrConsulta_Padrao_TreeView_QZM::OnActivate();
    if (FNaConsulta) {
        FNaConsulta = false;
        spAtualizarClick();
    }
}

void TfrConsultaBalanceteMensal::spFiliaisClick()
{
    if (SelecionaFiliais->getLista(true))
        spAtualizarClick();
    const QString marcadas = SelecionaFiliais->getCheckedItens();
    // After an accepted refresh the filter already holds the checked branches and this part is
    // skipped. If they still differ, for instance because the question was declined, the rows
    // already loaded are narrowed in memory.
    if (FFiltros && FFiltros->DetalharFilial && !marcadas.isEmpty() && marcadas != FFiltros->Empresas) {
        ChangeEmpresas(marcadas);
        const QString filtro = getFiltroEmpresaFilial();
        if (!filtro.isEmpty()) {
            ClientDataSet &ds = FBalanteceDAO->DataSet();
            ds.SetFilter(filtro);
            ds.SetFiltered(true);
        }
    }
}

void TfrConsultaBalanceteMensal::spEditarClick() { AbreConsultaLancamento(); }

void TfrConsultaBalanceteMensal::AbreConsultaLancamento()
{
    FNaConsulta = true;
    if (!FFiltros || GraficoVisivel() || !FBalanteceDAO->Active() || FBalanteceDAO->DataSet().IsEmpty())
        return;
    ClientDataSet &ds = FBalanteceDAO->DataSet();
    // Only accounts of kind 1 lead to the entries; on any other row the method ends here.
    if (ds.FN("BDTIPCTA").AsInteger() != 1)
        return;
    // The period follows the column under the cursor, but only when the amounts grid has the
    // focus. From the fixed grid or the tree the field is empty, and the period is worked out from
    // the filter's own range.
    const QString campo = grGrid->hasFocus() ? grGrid->GetSelectedField() : QString();
    const QPair<int, int> periodo = periodoLancamentosBalancete(campo, FFiltros->Modelo, FFiltros->RefIni, FFiltros->RefFin);
    const QString empresas =
        FFiltros->DetalharFilial ? QString::number(ds.FN("BDCODEMPFILIAL").AsInteger()) : FFiltros->Empresas;
    // The selection is stored before the form is opened so that it is in place by the time the
    // form loads. With branches detailed it names the branch of the row, otherwise the whole
    // company list.
    FiltroLancamentos = {empresas, periodo.first, periodo.second, ds.FN("BDCODCTA").AsInteger()};
    TPackagesUtil::CarregaForm(this, QStringLiteral("TfrConsultaLancamento"));
}

void TfrConsultaBalanceteMensal::spPreviaImpressaoClick()
{
    // The print button follows the view: with the chart on screen the chart is printed, otherwise
    // the report form opens. That form receives references to the filter first and the parameter
    // screen's selector second, and the selector may be null.
    if (GraficoVisivel()) {
        ImprimeGrafico();
        return;
    }
    TListaObj params;
    params.AddRef(FFiltros.get());
    params.AddRef(SelecionaFilial.data());
    TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrRelComparativo"), this, params);
}

void uConsultaBalanceteMensal_Initialization()
{
    RegisterClass<TfrConsultaBalanceteMensal>(QStringLiteral("TfrConsultaBalanceteMensal"));
}

void uConsultaBalanceteMensal_Finalization() { UnRegisterClass(QStringLiteral("TfrConsultaBalanceteMensal")); }

} // namespace zorv
