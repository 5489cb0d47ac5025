// The migration conference centre: runs by company, what each run left and
// the reviewed mark.

#include "integration/uMigracaoCentralConferiencia.h"

#include "platform/accounting/TUsuarioMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/DataModule.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/TControleNomeSistema.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/Toolbar.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSplitter>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace zorv {

namespace {

// Shared by registration and unregistration, so the two cannot drift apart.
const char *const kClasseCentralMig = "TfrMigracaoCentralConferiencia";

// Draws the icon in code on a transparent 14x14 pixmap, with coordinates chosen for that size. An
// index without a case yields a fully transparent icon rather than a null one, so list positions
// stay filled.
QIcon iconeCentralMig(int indice)
{
    QPixmap pm(14, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (indice) {
    case TfrMigracaoCentralConferiencia::iQualificado14: {
        p.setBrush(QColor(46, 160, 67));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(1, 1, 12, 12));
        p.setPen(QPen(Qt::white, 2));
        p.drawPolyline(QPolygonF({QPointF(4, 7), QPointF(6, 9.5), QPointF(10, 4.5)}));
        break;
    }
    case TfrMigracaoCentralConferiencia::iPendente14: {
        QPainterPath tri;
        tri.moveTo(7, 1);
        tri.lineTo(13, 12.5);
        tri.lineTo(1, 12.5);
        tri.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 160, 20));
        p.drawPath(tri);
        p.setPen(QPen(Qt::white, 1.6));
        p.drawLine(QPointF(7, 4.5), QPointF(7, 8.5));
        p.drawPoint(QPointF(7, 10.6));
        break;
    }
    case TfrMigracaoCentralConferiencia::iNaoQualificado14: {
        p.setBrush(QColor(200, 40, 40));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(1, 1, 12, 12));
        p.setPen(QPen(Qt::white, 2));
        p.drawLine(QPointF(4.5, 4.5), QPointF(9.5, 9.5));
        p.drawLine(QPointF(9.5, 4.5), QPointF(4.5, 9.5));
        break;
    }
    case TfrMigracaoCentralConferiencia::iOk13_Green:
    case TfrMigracaoCentralConferiencia::iOk13_d: {
        // Both review states draw the same rounded box; the flag picks green or grey for the
        // outline and decides whether the tick is added. An unreviewed run therefore still shows
        // an empty box that can be clicked.
        const bool sim = indice == TfrMigracaoCentralConferiencia::iOk13_Green;
        p.setPen(QPen(sim ? QColor(46, 160, 67) : QColor(170, 170, 170), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(1.5, 1.5, 11, 11), 2, 2);
        if (sim) {
            p.setPen(QPen(QColor(46, 160, 67), 2.2));
            p.drawPolyline(QPolygonF({QPointF(3.5, 7), QPointF(6, 10), QPointF(11, 3.5)}));
        }
        break;
    }
    default:
        break;
    }
    return QIcon(pm);
}

// Compares text, ignoring case and surrounding spaces: " true " gives "Sim", while anything else,
// an empty text included, gives "Não".
QString simNaoCentralMig(const TCampoGrid &campo)
{
    return campo.AsString().trimmed().toUpper() == QLatin1String("TRUE") ? QStringLiteral("Sim")
                                                                         : QStringLiteral("Não");
}

QString dataCentralMig(const TCampoGrid &campo)
{
    if (campo.IsNull())
        return QString();
    const QDate d = campo.AsDate();
    // A value that does not convert to a valid date is shown as its raw text instead of a blank
    // cell, so odd data stays visible. Null has already returned an empty string above.
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : campo.AsString();
}

// Selects the messages that get a tooltip in grInconMouseMove. The match is case-sensitive and
// looks for these phrases anywhere in the text, so rewording the messages elsewhere without
// changing them here would silently stop the hint.
bool contemPalavrasHintCentralMig(const QString &texto)
{
    return texto.contains(QStringLiteral("Foram ignorados os lançamentos de zeramento")) ||
           texto.contains(QStringLiteral("Existem lançamentos sem transação"));
}

} // namespace

// ---------------------------------------------------------------------------
// TConsultaGrupoDAO_Migracao
// ---------------------------------------------------------------------------

TConsultaGrupoDAO_Migracao *TConsultaGrupoDAO_Migracao::CreateMgr(QObject *owner, bool integracao)
{
    const QString dm = TDataModule::ComTemplate(QStringLiteral("dmQZMConsulta"), QStringLiteral("TBSQL"));
    // The template name is passed only when a data module was found; otherwise both names go in
    // empty. The integracao flag chooses tpMemory over tpTable, and setDaoFactory asks for the
    // memory variant.
    auto *mgr = new TConsultaGrupoDAO_Migracao(owner, dm, dm.isEmpty() ? QString() : QStringLiteral("TBSQL"), QString(),
                                               dtFireBird, integracao ? tpMemory : tpTable);
    mgr->FTodosRegistros = true;
    mgr->FListaNodosPai = true;
    mgr->FPesquisaRapidaNodoAnterior = true;
    mgr->FFocoUltimoNodo = false;
    mgr->FGuardaNodosExpandidos = true;
    return mgr;
}

// Builds the search key from the whole path, climbing from the node to its root and prepending
// each caption. For node "B" under "A" and text "C" the result is "A - B - C". Equal captions
// under different parents thus get different keys; with a null node the text is returned alone.
QString TConsultaGrupoDAO_Migracao::GetChaveFindNode(const QString &texto, const QTreeWidgetItem *node)
{
    if (!node)
        return texto;
    QStringList partes;
    for (const QTreeWidgetItem *n = node; n; n = n->parent())
        partes.prepend(n->text(0));
    partes << texto;
    return partes.join(QStringLiteral(" - "));
}

// ---------------------------------------------------------------------------
// TfrMigracaoCentralConferiencia
// ---------------------------------------------------------------------------

TfrMigracaoCentralConferiencia::TfrMigracaoCentralConferiencia(QWidget *parent)
    : TfrConsulta_Padrao_TreeView_QZM(parent)
{
    setObjectName(QStringLiteral("frMigracaoCentralConferiencia"));
    setWindowTitle(QStringLiteral("Central de conferência migrações"));
    resize(1200, 760);

    tbBarraConsulta->AddSeparator(QStringLiteral("spSeparadorStatus"));
    const QList<QIcon> imagens = ImagensCentralMigracao();
    spQualificado = tbBarraConsulta->AddButton(QStringLiteral("spQualificado"), QString(), QStringLiteral("Sucesso"),
                                               imagens.at(iQualificado14), QKeySequence(), true);
    spPendente = tbBarraConsulta->AddButton(QStringLiteral("spPendente"), QString(), QStringLiteral("Inconsistênte"),
                                            imagens.at(iPendente14), QKeySequence(), true);
    spNaoQualificado = tbBarraConsulta->AddButton(QStringLiteral("spNaoQualificado"), QString(),
                                                  QStringLiteral("Processo não realizado"), imagens.at(iNaoQualificado14),
                                                  QKeySequence(), true);
    // All three status buttons start pressed, so the first filter includes every status.
    // setChecked does not emit clicked, so preparing the buttons here does not start a query.
    for (QToolButton *b : {spQualificado, spPendente, spNaoQualificado}) {
        b->setChecked(true);
        connect(b, &QToolButton::clicked, this, [this] { spStatusClick(); });
    }

    // The grids are arranged before the legend because the legend is appended to the end of the
    // same layout and has to land below them.
    montaGradesInferiores();
    montaLegenda();
    montaColunasExecucoes();
    // The grid gets the same list the buttons use. grGridMostraDadoImagem returns positions in
    // this list, so the order must stay that of ImagensCentralMigracao.
    grGrid->SetImagens(imagens);

    connect(grGrid, &TDBGrid_Padrao_QZM::CellClick, this, [this](int coluna) { grGridCellClick(coluna); });
    connect(grGrid, &TDBGrid_Padrao_QZM::KeyUp, this, [this](int key, Qt::KeyboardModifiers) { grGridKeyUp(key); });
    pnGrupo->setMinimumWidth(200);
    spDivisao->setSizes({220, 980});
}

TfrMigracaoCentralConferiencia::~TfrMigracaoCentralConferiencia() = default;

// Callers index the result by enumerator, for example imagens.at(iPendente14). That holds only
// while iQualificado14 is 0 and the values up to iOk13_d are consecutive; a new icon has to keep
// to this and get a case in iconeCentralMig.
QList<QIcon> TfrMigracaoCentralConferiencia::ImagensCentralMigracao()
{
    QList<QIcon> out;
    for (int i = iQualificado14; i <= iOk13_d; ++i)
        out << iconeCentralMig(i);
    return out;
}

void TfrMigracaoCentralConferiencia::montaGradesInferiores()
{
    // The slot is noted before the grid is removed, so the splitter can take exactly that place in
    // the layout. Adding the grid to the splitter then reparents it.
    const int pos = layoutCliente->indexOf(grGrid);
    layoutCliente->removeWidget(grGrid);
    auto *divisao = new QSplitter(Qt::Vertical, pnCliente);
    divisao->setObjectName(QStringLiteral("spDivisaoGrades"));
    divisao->setChildrenCollapsible(false);
    divisao->addWidget(grGrid);

    grGridAggregate = new TDBGrid_Padrao_QZM(divisao);
    grGridAggregate->setObjectName(QStringLiteral("grGridAggregate"));
    // The display rules depend on m_participantes at the moment a cell is painted, so the callback
    // goes through the member method instead of fixing them here.
    grGridAggregate->MostraDado = [this](TDBGrid_Padrao_QZM &, const TCampoGrid &campo, bool, const QRect &,
                                         TCanvasGrid &canvas, const TColunaGrid &coluna, QString &texto) {
        grGridAggregateMostraDado(campo, canvas, coluna, texto);
    };
    divisao->addWidget(grGridAggregate);

    grIncon = new TDBGrid_Padrao_QZM(divisao);
    grIncon->setObjectName(QStringLiteral("grIncon"));
    grIncon->AddColuna(QStringLiteral("BDINCONSISTENCIA"),
                       QStringLiteral("Inconsistências (Dê um duplo clique na inconsistência para ser direcionado "
                                      "ao lançamento no grid abaixo)"),
                       1500);
    grIncon->MostraDado = [this](TDBGrid_Padrao_QZM &, const TCampoGrid &campo, bool, const QRect &, TCanvasGrid &,
                                 const TColunaGrid &, QString &texto) { grInconMostraDado(campo, texto); };
    grIncon->setMouseTracking(true);
    // Without tracking, Qt reports mouse moves only while a button is held. The event filter
    // installed next sits on the viewport because that is the widget that receives the moves;
    // eventFilter compares against the same object.
    grIncon->viewport()->setMouseTracking(true);
    grIncon->viewport()->installEventFilter(this);
    connect(grIncon, &TDBGrid_Padrao_QZM::Escolher, this, [this] { grInconDblClick(); });
    divisao->addWidget(grIncon);
    // Spare height is shared 3:2:1 between runs, items and inconsistencies, by the order in which
    // the grids were added to the splitter.
    divisao->setStretchFactor(0, 3);
    divisao->setStretchFactor(1, 2);
    divisao->setStretchFactor(2, 1);
    layoutCliente->insertWidget(pos, divisao, 1);
}

void TfrMigracaoCentralConferiencia::montaLegenda()
{
    pnLegenda = new QFrame(pnCliente);
    pnLegenda->setObjectName(QStringLiteral("pnLegenda"));
    auto *l = new QHBoxLayout(pnLegenda);
    l->setContentsMargins(2, 2, 2, 2);
    l->setSpacing(6);
    const QList<QIcon> imagens = ImagensCentralMigracao();
    // Adds one icon and caption pair and returns only the caption, which the class keeps. The icon
    // label belongs to pnLegenda and is destroyed with it.
    auto item = [&](int indice, const QString &nome, const QString &texto) {
        auto *figura = new QLabel(pnLegenda);
        figura->setPixmap(imagens.at(indice).pixmap(14, 14));
        auto *rotulo = new QLabel(texto, pnLegenda);
        rotulo->setObjectName(nome);
        l->addWidget(figura);
        l->addWidget(rotulo);
        l->addSpacing(12);
        return rotulo;
    };
    lbLegendaSucesso = item(iQualificado14, QStringLiteral("lbLegendaSucesso"), QStringLiteral("Processo realizado com sucesso"));
    lbLegendaInconsistencia = item(iPendente14, QStringLiteral("lbLegendaInconsistencia"),
                                   QStringLiteral("Processo realizado com inconsistência"));
    lbLegendaNaoRealizado =
        item(iNaoQualificado14, QStringLiteral("lbLegendaNaoRealizado"), QStringLiteral("Processo não realizado"));
    l->addStretch(1);
    layoutCliente->addWidget(pnLegenda);
}

// Columns are tied to behaviour by field name: the display methods and grGridCellClick look names
// up, not positions. Columns can be reordered here freely, but renaming a field means changing
// those methods as well.
void TfrMigracaoCentralConferiencia::montaColunasExecucoes()
{
    grGrid->ClearColunas();
    grGrid->AddColuna(QStringLiteral("BDCODSTATUS"), QStringLiteral("Status"), 50, Qt::AlignCenter);
    grGrid->AddColuna(QStringLiteral("BDCONFERIDO"), QStringLiteral("Conferido"), 65, Qt::AlignCenter);
    grGrid->AddColuna(QStringLiteral("BDCODIGO"), QStringLiteral("Código"));
    grGrid->AddColuna(QStringLiteral("BDNOMUSU"), QStringLiteral("Usuário"), 120);
    grGrid->AddColuna(QStringLiteral("BDDATAEXECUTADO"), QStringLiteral("Realizado em"), 90);
    grGrid->AddColuna(QStringLiteral("BDDESCRICAO"), QStringLiteral("Descrição"), 220);
    grGrid->AddColuna(QStringLiteral("BDTIPO"), QStringLiteral("Sistema"), 70, Qt::AlignLeft | Qt::AlignVCenter);
    grGrid->AddColuna(QStringLiteral("BDMIGRARDE"), QStringLiteral("Migrar lançamentos a partir de"));
    grGrid->AddColuna(QStringLiteral("BDDIR_EMP_ZORVANTA"), QStringLiteral("Caminho empresa Zorvanta"), 200);
    grGrid->AddColuna(QStringLiteral("BDDEPARA_PLANCONTAS"), QStringLiteral("De/Para plano de contas"));
    grGrid->AddColuna(QStringLiteral("BDCODCENTRO"), QStringLiteral("Plano de centro de custo"));
    grGrid->AddColuna(QStringLiteral("BDDEPARA_CC"), QStringLiteral("De/Para plano de centro de custo"));
    grGrid->AddColuna(QStringLiteral("BDIMP_CLIENTE_TOLVENA"), QStringLiteral("Importar clientes Prismo Tolvena"));
    grGrid->AddColuna(QStringLiteral("BDIMP_FORNECEDOR_TOLVENA"), QStringLiteral("Importar fornecedores Prismo Tolvena"));
    grGrid->AddColuna(QStringLiteral("BDCODGERADOR"), QStringLiteral("Gerador"));
    grGrid->AddColuna(QStringLiteral("BDARQUIVO"), QStringLiteral("Arquivo"), 200);
    grGrid->AddColuna(QStringLiteral("BDIMPDIFERENCA"),
                      QStringLiteral("Importar mesmo que possua diferença entre débito e crédito"));
    grGrid->AddColuna(QStringLiteral("BDCOMPRARLANC"), QStringLiteral("Comparar lançamentos a importar com já importados"));
    grGrid->AddColuna(QStringLiteral("BDLANC_SEM_CC_NEXIL"),
                      QStringLiteral("Importar lançamentos que possuem centro de custo no Prismo Zorvanta sem "
                                     "utilizar centro de custo no ") +
                          TControleNomeSistema::getNomeSistema());
}

// Participant runs and entry runs return different fields, so the columns are cleared and rebuilt
// for the kind given. RecarregaAuxiliares calls this before it runs the item query.
void TfrMigracaoCentralConferiencia::montaColunasItens(bool participantes)
{
    grGridAggregate->ClearColunas();
    if (participantes) {
        grGridAggregate->AddColuna(QStringLiteral("BDNOMETER"), QStringLiteral("Participante"), 240);
        grGridAggregate->AddColuna(QStringLiteral("BDAPELIDOTER"), QStringLiteral("Apelido"), 140);
        grGridAggregate->AddColuna(QStringLiteral("BDCGCTER"), QStringLiteral("CNPJ/CPF/CIE"), 130);
        grGridAggregate->AddColuna(QStringLiteral("BDSTATUS"), QStringLiteral("Integrado"));
        return;
    }
    grGridAggregate->AddColuna(QStringLiteral("BDEDITCHAVE"), QStringLiteral("Chave"));
    grGridAggregate->AddColuna(QStringLiteral("BDDATA"), QStringLiteral("Data"), 85);
    grGridAggregate->AddColuna(QStringLiteral("BDDEBITO"), QStringLiteral("Débito"));
    grGridAggregate->AddColuna(QStringLiteral("BDCODTERCEIROD"), QStringLiteral("Participante Débito"));
    grGridAggregate->AddColuna(QStringLiteral("BDCREDITO"), QStringLiteral("Crédito"));
    grGridAggregate->AddColuna(QStringLiteral("BDCODTERCEIROC"), QStringLiteral("Participante Crédito"));
    // AddColuna returns the new column by reference, which lets the number format be set directly
    // on it.
    grGridAggregate->AddColuna(QStringLiteral("BDVALOR"), QStringLiteral("Valor"), 100).Formato =
        QStringLiteral("#,##0.00");
    grGridAggregate->AddColuna(QStringLiteral("BDCODTPHI"), QStringLiteral("Histórico"));
    grGridAggregate->AddColuna(QStringLiteral("BDCOMPL"), QStringLiteral("Complemento"), 220);
    grGridAggregate->AddColuna(QStringLiteral("BDLOTE"), QStringLiteral("Lote"));
    grGridAggregate->AddColuna(QStringLiteral("BDSTATUS"), QStringLiteral("Integrado"));
}

// Creates the manager for the runs and two more for the lower grids, all owned by this form. The
// runs' manager must be a TConsultaGrupoDAO_Migracao, since carregaExecucoes and alternaConferido
// cast FDAOFactory to that type with an unchecked static_cast.
TDAOFactory *TfrMigracaoCentralConferiencia::setDaoFactory()
{
    auto *grupo = TConsultaGrupoDAO_Migracao::CreateMgr(this, true);
    grupo->setObjectName(QStringLiteral("FDAOFactory"));
    FDAOAggregate = TSQLMGR::CreateMgr(this);
    FDAOAggregate->setObjectName(QStringLiteral("FDAOAggregate"));
    FDAOIncon = TSQLMGR::CreateMgr(this);
    FDAOIncon->setObjectName(QStringLiteral("FDAOIncon"));
    grGridAggregate->SetDAOFactory(FDAOAggregate);
    grIncon->SetDAOFactory(FDAOIncon);
    SetRetirarFiltroExitGrid(false);
    return grupo;
}

void TfrMigracaoCentralConferiencia::FormShow()
{
    // The base goes first so that hiding the delete buttons afterwards is what stands.
    TfrConsulta_Padrao_TreeView_QZM::FormShow();
    // The runs are the migration's record: the centre only reviews them.
    spExcluir->setVisible(false);
    spExcluirTodos->setVisible(false);
}

// The list is positional: company editor at 0, start date at 1, end date at 2. The pointers are
// stored before the base call so that anything it triggers already finds them in Filtro.
void TfrMigracaoCentralConferiencia::SetListaObj(const TListaObj &lista)
{
    FedEmpresa = lista.As<TEdit_Codigo_Search_ZorvantA>(0);
    FedDataIni = lista.As<TEdit_Date_Padrao_QZM>(1);
    FedDataFim = lista.As<TEdit_Date_Padrao_QZM>(2);
    TfrConsulta_Padrao_TreeView_QZM::SetListaObj(lista);
}

// Gives helper queries the connection of the runs' manager, so reads and the reviewed mark go
// through the same one. Before that manager exists it falls back to the default connection, which
// must then be set because it is dereferenced.
Connection &TfrMigracaoCentralConferiencia::conexaoCentral() const
{
    return FDAOFactory ? FDAOFactory->GetConnection() : *Connection::defaultConnection();
}

// Reads the widgets afresh on each call, so the root, company and run queries all follow the
// current screen state. Editors that were not supplied leave their fields at the struct's
// defaults.
FiltroCentralMigracao TfrMigracaoCentralConferiencia::Filtro() const
{
    FiltroCentralMigracao f;
    if (FedDataIni)
        f.dataIni = FedDataIni->GetData();
    if (FedDataFim)
        f.dataFim = FedDataFim->GetData();
    f.sucesso = spQualificado->isChecked();
    f.inconsistente = spPendente->isChecked();
    f.naoRealizado = spNaoQualificado->isChecked();
    if (FedEmpresa) {
        // A multiple selection wins over the typed code. With none selected and text in the
        // editor, the list holds just the editor's integer value; with the editor blank too, it
        // stays empty.
        f.empresas = FedEmpresa->GetMultiSelecao();
        if (f.empresas.isEmpty() && !FedEmpresa->text().trimmed().isEmpty())
            f.empresas << FedEmpresa->ValorInteger();
    }
    return f;
}

void TfrMigracaoCentralConferiencia::setGroups(TGroups &groups, QString &groupSQL)
{
    groups.Add(QStringLiteral("BDIMPORTACAO_DE"), QString(), FieldType::String, QStringLiteral("BDIMPORTACAO_DE"));
    const SQLCentralMigracao raizes = TCentralConferenciaMigracaoMGR::SQLRaizes(Filtro());
    groupSQL = raizes.first;
    // The parameters belong to the SQL handed back in groupSQL and must come from the same
    // SQLRaizes call, otherwise text and values could reflect different filters.
    SetGroupParams(raizes.second);
}

// Answers a change of tree selection by loading runs, and fills the company level of the tree on
// the way. No selection or a root loads with -1 as the company, the participants' root loads its
// own type with company 0, and a company node loads with that company's code.
void TfrMigracaoCentralConferiencia::setGroupSQL(TGroups &groups)
{
    Q_UNUSED(groups);
    QTreeWidgetItem *node = NodoSelecionado();
    if (!node) {
        carregaExecucoes(TCentralConferenciaMigracaoMGR::kTipoEmpresas, -1);
        return;
    }
    // The participants' root is recognised by its caption, so the text the root query produces has
    // to equal RaizParticipantes().
    if (!node->parent() && node->text(0) == TCentralConferenciaMigracaoMGR::RaizParticipantes()) {
        carregaExecucoes(TCentralConferenciaMigracaoMGR::kTipoParticipantes, 0);
        return;
    }
    // Company nodes are added on demand, whichever node is selected at the time, provided the
    // first root is the companies' one. The childCount test prevents duplicates on later calls; if
    // the query returns nothing, it is tried again at the next selection.
    QTreeWidgetItem *primeira = tvGrupos->topLevelItem(0);
    if (primeira && primeira->childCount() == 0 &&
        primeira->text(0) == TCentralConferenciaMigracaoMGR::RaizEmpresas()) {
        const SQLCentralMigracao empresas = TCentralConferenciaMigracaoMGR::SQLEmpresas(Filtro());
        TSQLMGR q(nullptr);
        q.SetConnection(&conexaoCentral());
        q.CommandText(empresas.first, eaNone, false, empresas.second);
        for (q.First(); !q.EOF(); q.Next()) {
            const int codigo = int(q.FN("BDCODEMP").AsInteger());
            // The caption is for reading only, such as "12 - Name". The code itself travels in the
            // TObjItem, from which it is read back below, so a name containing " - " does no harm.
            AddNodo(primeira, QString::number(codigo) + QStringLiteral(" - ") + q.FN("BDNOMEMP").AsString(), codigo,
                    TObjItem(codigo, QString()));
        }
        primeira->setExpanded(true);
    }
    // Having a parent, no children and an attached item identifies a company node. The roots fail
    // the parent test and take the other branch.
    if (node->parent() && node->childCount() == 0 && TemObjItem(node))
        carregaExecucoes(TCentralConferenciaMigracaoMGR::kTipoEmpresas, GetObjItem(node).FChave.toInt());
    else
        carregaExecucoes(TCentralConferenciaMigracaoMGR::kTipoEmpresas, -1);
}

void TfrMigracaoCentralConferiencia::carregaExecucoes(int tipo, int empresa)
{
    if (!FDAOFactory)
        return;
    const SQLCentralMigracao sql = TCentralConferenciaMigracaoMGR::SQLExecucoes(Filtro(), tipo, empresa);
    // The search filter gets the same SQL and parameters as the query executed next, so both work
    // on the same set of runs.
    SetFilterSearch(sql.first, sql.second);
    static_cast<TConsultaGrupoDAO_Migracao *>(FDAOFactory)->Executa(sql.first, sql.second);
    m_temExecucoes = !FDAOFactory->IsEmpty();
    grGrid->viewport()->update();
    // The new result puts the cursor on another run or on none, so the lower grids have to be
    // reloaded last, once the query has finished.
    RecarregaAuxiliares();
}

// Fills the four-part key of the run under the cursor. An unopened or empty result, or a row whose
// BDORDEM is null, counts as no run; k is then left untouched, so a caller that goes on must fill
// it itself.
bool TfrMigracaoCentralConferiencia::ExecucaoAtual(ChaveExecucaoMigracao &k) const
{
    if (!FDAOFactory || !FDAOFactory->Active() || FDAOFactory->IsEmpty() || FDAOFactory->FN("BDORDEM").IsNull())
        return false;
    k.plano = int(FDAOFactory->FN("BDCODPLANOONLINE").AsInteger());
    k.codigo = int(FDAOFactory->FN("BDCODIGO").AsInteger());
    k.empresa = int(FDAOFactory->FN("BDCODEMP").AsInteger());
    k.ordem = int(FDAOFactory->FN("BDORDEM").AsInteger());
    return true;
}

void TfrMigracaoCentralConferiencia::SetConsultaGridDetalhe()
{
    RecarregaAuxiliares();
}

void TfrMigracaoCentralConferiencia::RecarregaAuxiliares()
{
    // The manager is null until setDaoFactory has run, and a reload before that has nothing to
    // fill.
    if (!FDAOAggregate)
        return;
    ChaveExecucaoMigracao k;
    if (!ExecucaoAtual(k)) {
        // No run: an empty list under the entries' columns.
        k.empresa = m_participantes ? 0 : 1;
        // These values stand for no run while the company chosen above keeps the kind last shown.
        // After a participant run, k.empresa is 0 and the participant columns stay in place over
        // the empty list.
        k.plano = k.codigo = k.ordem = -1;
    }
    // Company 0 marks a participant run and any other code an entry run. The flag must be updated
    // before the columns are built and the query opened, because the cell display and the
    // double-click search both depend on it.
    m_participantes = k.empresa == 0;
    montaColunasItens(m_participantes);
    const SQLCentralMigracao itens = TCentralConferenciaMigracaoMGR::SQLItens(k);
    FDAOAggregate->CommandText(itens.first, eaNone, false, itens.second);
    // Attaches the manager again after the columns and the query have changed, so the grid works
    // from the new result.
    grGridAggregate->SetDAOFactory(FDAOAggregate);
    RecarregaInconsistencias();
}

// Separate from RecarregaAuxiliares so that a click can refresh the messages without rebuilding
// the item columns and running the item query again.
void TfrMigracaoCentralConferiencia::RecarregaInconsistencias()
{
    if (!FDAOIncon)
        return;
    ChaveExecucaoMigracao k;
    if (!ExecucaoAtual(k)) {
        k.empresa = 1;
        k.plano = k.codigo = k.ordem = -1;
    }
    const SQLCentralMigracao incon = TCentralConferenciaMigracaoMGR::SQLInconsistencias(k);
    FDAOIncon->CommandText(incon.first, eaNone, false, incon.second);
    grIncon->SetDAOFactory(FDAOIncon);
}

void TfrMigracaoCentralConferiencia::grGridCellClick(int coluna)
{
    RecarregaInconsistencias();
    // The bounds test comes first because Coluna is then called with the index. The column is
    // found by field name, so the toggle follows it if the order changes.
    if (coluna >= 0 && coluna < grGrid->ColunaCount() &&
        grGrid->Coluna(coluna).FieldName == QLatin1String("BDCONFERIDO"))
        alternaConferido();
}

void TfrMigracaoCentralConferiencia::grGridKeyUp(int key)
{
    // These keys move the cursor to another run, so the lower grids must follow it. Other keys
    // leave them as they are.
    if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown)
        RecarregaAuxiliares();
}

// Toggles the reviewed mark of the current run: take its key, ask for authorisation if the mark is
// already set, write, reload, then find the row again. The key has to be copied before the reload,
// which replaces the rows it was read from.
void TfrMigracaoCentralConferiencia::alternaConferido()
{
    ChaveExecucaoMigracao k;
    if (!ExecucaoAtual(k))
        return;
    QString autorizadoPor;
    if (TCentralConferenciaMigracaoMGR::Conferido(FDAOFactory->FN("BDCONFERIDO").AsString())) {
        // Clearing a review takes an administrator; anyone else leaves it as it is.
        TfrSegurancaProcesso seguranca(this);
        seguranca.setQualquerUsuario(true);
        // Cancelling the dialog or identifying a user who is not an administrator ends here,
        // before anything is written.
        if (!seguranca.Execute() || !seguranca.Administrador())
            return;
        autorizadoPor = seguranca.NomeUsuario();
    }
    // autorizadoPor is empty when a run is being marked and holds the administrator's name when a
    // mark is being cleared.
    TCentralConferenciaMigracaoMGR::AlternaConferido(conexaoCentral(), k, autorizadoPor);

    // The same run again, on the same node.
    static_cast<TConsultaGrupoDAO_Migracao *>(FDAOFactory)->Reload(true);
    // All four key fields are compared, since a match on some of them could stop at a different
    // run. The break leaves the cursor on the matching row.
    for (FDAOFactory->First(); !FDAOFactory->EOF(); FDAOFactory->Next()) {
        if (FDAOFactory->FN("BDCODPLANOONLINE").AsInteger() == k.plano &&
            FDAOFactory->FN("BDCODIGO").AsInteger() == k.codigo &&
            FDAOFactory->FN("BDCODEMP").AsInteger() == k.empresa && FDAOFactory->FN("BDORDEM").AsInteger() == k.ordem)
            break;
    }
    // Reaching the end means the run is no longer in the result; the cursor then goes to the first
    // row instead of staying past the last one.
    if (FDAOFactory->EOF())
        FDAOFactory->First();
    grGrid->viewport()->update();
}

// The status buttons are part of Filtro, which also feeds the query for the tree's roots, so a
// filled tree is reloaded as a whole. With no roots there is nothing to select, and the runs are
// loaded directly.
void TfrMigracaoCentralConferiencia::spStatusClick()
{
    if (tvGrupos->topLevelItemCount() > 0)
        ReloadGroups(true);
    else
        carregaExecucoes(TCentralConferenciaMigracaoMGR::kTipoEmpresas, -1);
}

void TfrMigracaoCentralConferiencia::grInconDblClick()
{
    if (!FDAOIncon || !FDAOIncon->Active() || FDAOIncon->IsEmpty() || !FDAOAggregate || !FDAOAggregate->Active())
        return;
    // The field that links the two lists depends on the kind of run: BDCODTER for participants,
    // BDCHAVE for entries. It is read from the inconsistency and then searched for under the same
    // name among the items.
    const QString campo = m_participantes ? QStringLiteral("BDCODTER") : QStringLiteral("BDCHAVE");
    const qint64 alvo = FDAOIncon->FN(campo).AsInteger();
    // Loads the remaining rows before the search, so a match is not missed because it had yet to
    // be fetched.
    FDAOAggregate->DataSet().FetchAll();
    for (FDAOAggregate->First(); !FDAOAggregate->EOF(); FDAOAggregate->Next()) {
        if (FDAOAggregate->FN(campo).AsInteger() == alvo) {
            // The grid follows the cursor; its own ordering goes so the row stays found.
            grGridAggregate->SetOrdenaTitulo(false);
            grGridAggregate->setFocus();
            return;
        }
    }
    // Without a match the cursor returns to the first row, as the loop has left it past the end.
    FDAOAggregate->First();
}

// Takes a position in viewport coordinates, as indexAt expects, and returns the hint it chose, or
// an empty string. Empty space below the rows, a missing column and an ordinary message all end
// with an empty hint.
QString TfrMigracaoCentralConferiencia::grInconMouseMove(const QPoint &pos)
{
    const QModelIndex idx = grIncon->indexAt(pos);
    QString hint;
    if (idx.isValid()) {
        const int coluna = grIncon->GetColunaPorNome(QStringLiteral("BDINCONSISTENCIA"));
        if (coluna >= 0) {
            const QString texto = grIncon->TextoCelula(idx.row(), coluna);
            if (contemPalavrasHintCentralMig(texto))
                hint = texto;
        }
    }
    // Set even when empty, so the hint of a previous row does not linger on the viewport. showText
    // then displays a new hint at once, without the usual hover delay.
    grIncon->viewport()->setToolTip(hint);
    if (hint.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(grIncon->viewport()->mapToGlobal(pos), hint, grIncon->viewport());
    return hint;
}

// Only observes mouse moves over the inconsistencies; the event still goes on to the base, whose
// answer decides whether it is consumed. The null test covers events that arrive before
// montaGradesInferiores has created the grid.
bool TfrMigracaoCentralConferiencia::eventFilter(QObject *watched, QEvent *event)
{
    if (grIncon && watched == grIncon->viewport() && event->type() == QEvent::MouseMove)
        grInconMouseMove(static_cast<QMouseEvent *>(event)->position().toPoint());
    return TfrConsulta_Padrao_TreeView_QZM::eventFilter(watched, event);
}

void TfrMigracaoCentralConferiencia::grGridMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect,
                                                      TCanvasGrid &canvas, const TColunaGrid &coluna, QString &texto)
{
    // The base formats the cell first and the branches below replace its text for particular
    // fields. Fields not listed keep what the base produced.
    TfrConsulta_Padrao_TreeView_QZM::grGridMostraDado(campo, focado, rect, canvas, coluna, texto);
    const QString f = coluna.FieldName.toUpper();
    if (f == QLatin1String("BDTIPO")) {
        texto = TCentralConferenciaMigracaoMGR::NomeSistema(campo.Value());
    } else if (f == QLatin1String("BDDATAEXECUTADO") || f == QLatin1String("BDMIGRARDE")) {
        texto = dataCentralMig(campo);
    } else if (f == QLatin1String("BDIMP_CLIENTE_TOLVENA") || f == QLatin1String("BDIMP_FORNECEDOR_TOLVENA") ||
               f == QLatin1String("BDIMPDIFERENCA") || f == QLatin1String("BDCOMPRARLANC") ||
               f == QLatin1String("BDLANC_SEM_CC_NEXIL")) {
        texto = simNaoCentralMig(campo);
    } else if (f == QLatin1String("BDSTATUS") && !campo.IsNull()) {
        const qint64 s = campo.AsInteger();
        texto = s == 0 ? QStringLiteral("Sucesso")
                       : (s == 1 ? QStringLiteral("Inconsistente") : QStringLiteral("Processo não realizado"));
    } else if (f == QLatin1String("BDCODSTATUS") || f == QLatin1String("BDCONFERIDO")) {
        // These two columns show only the icon chosen by grGridMostraDadoImagem, so the raw value
        // must not be painted beside it.
        texto.clear();
    }
}

void TfrMigracaoCentralConferiencia::grGridMostraDadoImagem(const TCampoGrid &campo, bool focado, const QRect &rect,
                                                            TCanvasGrid &canvas, const TColunaGrid &coluna, int &indice)
{
    TfrConsulta_Padrao_TreeView_QZM::grGridMostraDadoImagem(campo, focado, rect, canvas, coluna, indice);
    const QString f = coluna.FieldName.toUpper();
    if (f == QLatin1String("BDCODSTATUS")) {
        // Null is treated as 1, which falls through to the success icon. Only 2 gives the warning
        // triangle and only 5 the red cross, so an unfamiliar code also shows as success. These
        // codes differ from those of BDSTATUS, where 0 is success and 1 inconsistent.
        const qint64 s = campo.IsNull() ? 1 : campo.AsInteger();
        indice = s == 2 ? iPendente14 : (s == 5 ? iNaoQualificado14 : iQualificado14);
    } else if (f == QLatin1String("BDCONFERIDO")) {
        indice = TCentralConferenciaMigracaoMGR::Conferido(campo.AsString()) ? iOk13_Green : iOk13_d;
    }
}

void TfrMigracaoCentralConferiencia::grGridAggregateMostraDado(const TCampoGrid &campo, TCanvasGrid &canvas,
                                                               const TColunaGrid &coluna, QString &texto)
{
    Q_UNUSED(canvas);
    const QString f = coluna.FieldName.toUpper();
    // BDSTATUS means different things in the two kinds of run: for participants 0 is success and 1
    // inconsistent, while for entries 2 and 3 are the special values. The early return keeps the
    // entry rules away from participant rows.
    if (m_participantes) {
        if (f == QLatin1String("BDSTATUS") && !campo.IsNull()) {
            const qint64 s = campo.AsInteger();
            texto = s == 0 ? QStringLiteral("Sucesso")
                           : (s == 1 ? QStringLiteral("Inconsistente") : QStringLiteral("Processo não realizado"));
        }
        return;
    }
    if (f == QLatin1String("BDSTATUS")) {
        const qint64 s = campo.AsInteger();
        // For an entry, 2 shows "Não" and 3 "Atualizado"; any other number, 0 and 1 included,
        // shows "Sim".
        texto = s == 2 ? QStringLiteral("Não") : (s == 3 ? QStringLiteral("Atualizado") : QStringLiteral("Sim"));
    } else if (f == QLatin1String("BDDEBITO") || f == QLatin1String("BDCREDITO") || f == QLatin1String("BDCODTPHI")) {
        // With a code of zero or less, the cell shows the text from the matching ARQ field
        // instead. For example, BDDEBITO 0 with BDDEBITOARQ "1.1.01" displays "1.1.01"; if the
        // result lacks that field, the cell is blank.
        if (campo.AsInteger() <= 0) {
            const QString arq = f == QLatin1String("BDDEBITO")    ? QStringLiteral("BDDEBITOARQ")
                                : f == QLatin1String("BDCREDITO") ? QStringLiteral("BDCREDITOARQ")
                                                                  : QStringLiteral("BDHISTARQ");
            texto = campo.Existe(arq) ? campo.FN(arq).AsString() : QString();
        }
    } else if (f == QLatin1String("BDDATA")) {
        texto = dataCentralMig(campo);
    }
}

void TfrMigracaoCentralConferiencia::grInconMostraDado(const TCampoGrid &campo, QString &texto)
{
    // Participant messages, and results without BDCHAVELANCAMENTO, keep the text already supplied.
    // The field test also guards the reads below, which belong to the entry query.
    if (m_participantes || !campo.Existe(QStringLiteral("BDCHAVELANCAMENTO")))
        return;
    const TCampoGrid lanc = campo.FN(QStringLiteral("BDCHAVELANCAMENTO"));
    const TCampoGrid edit = campo.FN(QStringLiteral("BDEDITCHAVE"));
    const TCampoGrid tipo = campo.FN(QStringLiteral("BDTIPO"));
    // The flag is accepted as "T" or "TRUE" in either case, so both spellings count as set;
    // anything else, an empty text included, counts as not set.
    const QString impSaldo = campo.FN(QStringLiteral("BDIMPSALDO")).AsString().trimmed().toUpper();
    // The message is composed when the cell is painted, from the original text and the entry's
    // fields. Nulls are translated on the way: a null BDCHAVELANCAMENTO becomes false, a null
    // BDEDITCHAVE an empty string and a null BDTIPO -1, which keeps it distinct from a type of 0.
    texto = TCentralConferenciaMigracaoMGR::TextoInconsistencia(
        campo.FN(QStringLiteral("BDTEXTOORIGINAL")).AsString(), !lanc.IsNull(), campo.FN(QStringLiteral("BDCHAVE")).AsInteger(),
        edit.IsNull() ? QString() : edit.AsString(), impSaldo == QLatin1String("T") || impSaldo == QLatin1String("TRUE"),
        tipo.IsNull() ? -1 : int(tipo.AsInteger()));
}

// Makes the form available by class name, so this has to run before anything looks it up; the
// finalization below removes the same name.
void uMigracaoCentralConferiencia_Initialization()
{
    RegisterClass<TfrMigracaoCentralConferiencia>(QString::fromLatin1(kClasseCentralMig));
}

void uMigracaoCentralConferiencia_Finalization() { UnRegisterClass(QString::fromLatin1(kClasseCentralMig)); }

} // namespace zorv
