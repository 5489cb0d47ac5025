/*
 * Drives a screen where a tree selection picks which mapping rows the grid lists and each row can
 * be given a target code, by hand or in a batch. Selecting a node runs setGroupSQL, which adds the
 * node's children on demand and then has CarregaGrade run SQLConsulta with the node's filter. Both
 * ways of linking end in AtualizaVinculo followed by RecarregarDados. SetListaObj has to run
 * before any link is stored, because it sets the plan, the preparation and the log event that
 * AtualizaVinculo passes on. The visibility of edCodigoFuturo serves as the "editing" state, and
 * m_salvando blocks re-entry while a link is stored.
 */
#include "platform/ui/TfrVinculoDePara_Padrao_QZM.h"

#include "platform/db/ClientDataSet.h"
#include "platform/db/TLogEvent.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/TConsultaGrupoDAO.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TFieldsContainer.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "platform/ui/Toolbar.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace zorv {

namespace {

// Reads a parameter given either as an integer or as a line edit holding the code. A missing
// position, another kind of object or text that is not a number all give 0, so 0 cannot be told
// apart from "not given".
int VinculoDePara_valorParametro(const TListaObj &lista, int i)
{
    if (i >= lista.Count())
        return 0;
    if (lista.Kind(i) == TListaObj::SlotKind::Integer)
        return int(lista.Integer(i));
    if (auto *ed = lista.As<QLineEdit>(i))
        return ed->text().trimmed().toInt();
    return 0;
}

} // namespace

// FDescricao is kept as a reference, so the description passed in must outlive the screen. The
// virtual methods are reached through lambdas that run on a click, by which time overrides in the
// derived screen are in effect.
TfrVinculoDePara_Padrao_QZM::TfrVinculoDePara_Padrao_QZM(const TDescricaoVinculoDePara &descricao, QWidget *parent)
    : TfrConsulta_Padrao_TreeView_QZM(parent), FDescricao(descricao)
{
    resize(1100, 640);
    // The base's toggle, here the quick filter of the unlinked rows.
    spFiltroRapido->setText(QStringLiteral("Filtro rápido"));
    spFiltroRapido->setToolTip(QStringLiteral("Filtro rápido"));
    spFiltroRapido->setCheckable(true);
    spFiltroRapido->show();
    connect(spFiltroRapido, &QToolButton::clicked, this, [this] { spFiltroRapidoClick(); });
    spPreparacaoAutomatica = tbBarraConsulta->AddButton(
        QStringLiteral("spPreparacaoAutomatica"), QStringLiteral("Preparação automática"),
        QStringLiteral("Preparação automática"), QStyle::SP_BrowserReload);
    connect(spPreparacaoAutomatica, &QToolButton::clicked, this, [this] { spPreparacaoAutomaticaClick(); });

    // The container of the grid's rows: the link is the one value edited,
    // through the search of its code edit.
    FieldsContainer = new TFieldsContainer(this);
    FieldsContainer->setObjectName(QStringLiteral("FieldsContainer"));
    FieldsContainer->SetAlterSearch(true);

    // Never shown: it only holds the target plan that edCodigoFuturo searches in, set later by
    // SetListaObj.
    m_master = new TEdit_Codigo_Search_QZM(this);
    m_master->setObjectName(QStringLiteral("edPlanoDestino"));
    m_master->hide();
    // A child of the viewport, not of the grid, so that the rectangle from visualRect can be used
    // directly as its geometry.
    edCodigoFuturo = new TEdit_Codigo_Search_QZM(grGrid->viewport());
    edCodigoFuturo->setObjectName(QStringLiteral("edCodigoFuturo"));
    edCodigoFuturo->setProperty("caption", QStringLiteral("Código futuro"));
    edCodigoFuturo->SetAceitaRetornoNulo(true);
    edCodigoFuturo->SetEditMaster(m_master);
    edCodigoFuturo->hide();
    // Two filters feed eventFilter: this one catches Escape in the edit, the one on the grid
    // catches F2.
    edCodigoFuturo->installEventFilter(this);
    connect(edCodigoFuturo, &TEdit_Codigo_Search_QZM::OnExit, this,
            [this](TExitKind kind) { saiuEditor(int(kind)); });
    grGrid->installEventFilter(this);
}

// Defaulted here and not in the header, where TLogEvent is only forward declared: the unique_ptr
// needs the complete type to delete it.
TfrVinculoDePara_Padrao_QZM::~TfrVinculoDePara_Padrao_QZM() = default;

// Valid only once setDaoFactory has created FDAOConsulta, which is dereferenced without a test.
Connection &TfrVinculoDePara_Padrao_QZM::Conexao() const { return FDAOConsulta->GetConnection(); }

// Takes the parameters by position and prepares the log event and the code edit from them. The
// base receives the list last, when the plan, the preparation and the code type are already in
// place.
void TfrVinculoDePara_Padrao_QZM::SetListaObj(const TListaObj &lista)
{
    // Held through QPointer, so these become null if the caller's edits are destroyed. The codes
    // are copied into FPlano and FPreparacao below and do not follow later changes in those edits.
    FedPlaPadrao = lista.Obj(0);
    FedPreparacao = lista.Obj(1);
    FPlano = VinculoDePara_valorParametro(lista, 0);
    FPreparacao = VinculoDePara_valorParametro(lista, 1);
    // A missing third parameter, or any value other than tiPrismo, gives tiGerador.
    FTipoIntegracao = lista.Count() > 2 && lista.Integer(2) == tiPrismo ? tiPrismo : tiGerador;
    FLogEvent = std::make_unique<TLogEvent>();
    FLogEvent->SetTabela(FDescricao.tabela);
    // Takes the object name as it is now, so the name must be set before this method is called.
    FLogEvent->setNomeTela(objectName());
    // The master edit keeps the plan of accounts and the plan of cost centres apart, so the target
    // code type decides which of the two receives FPlano.
    if (TipoCodigoDestino() == tcContasPlanoContasAnalitica)
        m_master->SetCodigoPlanoContas(FPlano);
    else
        m_master->SetCodigoPlanoCentroCustos(FPlano);
    edCodigoFuturo->SetTipoCodigo(TipoCodigoDestino());
    edCodigoFuturo->SetCampoRetorno(FDescricao.colCodigoDestino);
    setWindowTitle(windowTitle() + QStringLiteral(" - ") + FDescricao.captionPlano + QStringLiteral(" ") +
                   QString::number(FPlano) + QStringLiteral(" - Preparação ") + QString::number(FPreparacao));
    TfrConsulta_Padrao_TreeView_QZM::SetListaObj(lista);
}

// Creates the query object, gives it a first result with no mapping chosen and builds the grid
// columns on it. It calls the virtual SQLConsulta, so an override must cope with being called
// while FPlano and FPreparacao are still 0.
TDAOFactory *TfrVinculoDePara_Padrao_QZM::setDaoFactory()
{
    FDAOConsulta = TConsultaGrupoDAO::CreateMgr(this, true);
    FDAOConsulta->FTodosRegistros = true;
    FDAOConsulta->FListaNodosPai = true;
    FDAOConsulta->FPesquisaRapidaNodoAnterior = true;
    FDAOConsulta->FGuardaNodosExpandidos = true;
    for (const QString &c : {QStringLiteral("CTALONNIVEL1"), FDescricao.aliasClassificacaoDestino,
                             FDescricao.aliasNomeDestino})
        FDAOConsulta->SetFieldType(c, FieldType::String);
    // Empty until the parameters say which mapping: the columns are there.
    const auto [sql, params] = SQLConsulta(QStringLiteral("0"), true, false);
    // The first two parameters are overwritten with -1. An override of SQLConsulta must therefore
    // return at least two, with the two values that identify the mapping in front.
    QVariantList vazio = params;
    vazio[0] = -1;
    vazio[1] = -1;
    FDAOConsulta->Executa(sql, vazio);
    FieldsContainer->SetDAOFactory(FDAOConsulta);
    montaColunas();
    return FDAOConsulta;
}

// Rebuilds the columns from the description: source, link, target, then whatever the derived
// screen adds. "Classificação" and "Nome" each appear twice as titles, so code must find a column
// by its field name, as EditaCodigoFuturo does.
void TfrVinculoDePara_Padrao_QZM::montaColunas()
{
    const TDescricaoVinculoDePara &d = FDescricao;
    grGrid->ClearColunas();
    grGrid->AddColuna(d.colCodigo, QStringLiteral("Código"), 70);
    grGrid->AddColuna(d.colClassificacao, QStringLiteral("Classificação"), 120);
    grGrid->AddColuna(d.colNome, QStringLiteral("Nome"), 260);
    grGrid->AddColuna(d.colDestino, QStringLiteral("Código futuro"), 90);
    grGrid->AddColuna(d.aliasClassificacaoDestino, QStringLiteral("Classificação"), 120);
    grGrid->AddColuna(d.aliasNomeDestino, QStringLiteral("Nome"), 260);
    MontaColunasOcultas();
}

// --- tree ---------------------------------------------------------------------------------

void TfrVinculoDePara_Padrao_QZM::setGroups(TGroups &groups, QString &groupSQL)
{
    groups.Clear();
    groups.Add(QStringLiteral("BDDESCRICAO"), QString(), FieldType::String, QStringLiteral("BDFILTRO"));
    FCTALONPadrao = ValidaClassificacao();
    AposDefinirNiveis();
    // The root alone, from a statement every database runs (no table).
    const bool porGrupo = !FCTALONPadrao && !FDescricao.colGrupo.isEmpty();
    groupSQL = QStringLiteral("SELECT CAST('%1' AS VARCHAR(20)) AS BDFILTRO, CAST('%2' AS VARCHAR(60)) AS BDDESCRICAO")
                   .arg(porGrupo ? QStringLiteral("0,1,2,3,4,5") : QStringLiteral("0"), FDescricao.captionPlano);
}

// Runs for the selected node: the children are added first, then the grid is loaded with that
// node's filter.
void TfrVinculoDePara_Padrao_QZM::setGroupSQL(TGroups &groups)
{
    Q_UNUSED(groups);
    QTreeWidgetItem *node = NodoSelecionado();
    if (!node)
        return;
    criaSubNivel(node);
    CarregaGrade();
}

// A node below the root, or one that already has children, goes straight to adicionaFilhos. For a
// root without children, each top-level node still empty is filled, not just the selected one.
void TfrVinculoDePara_Padrao_QZM::criaSubNivel(QTreeWidgetItem *node)
{
    if (node->parent() || node->childCount() > 0) {
        adicionaFilhos(node);
        return;
    }
    for (int i = 0; i < tvGrupos->topLevelItemCount(); ++i)
        if (tvGrupos->topLevelItem(i)->childCount() == 0)
            adicionaFilhos(tvGrupos->topLevelItem(i));
}

// Adds one level under the node. By classification it takes two queries: the first finds the first
// row below the node and takes its level, the second lists the rows of that level, so the next
// level present is used without assuming its number. By group, only the root gets children.
void TfrVinculoDePara_Padrao_QZM::adicionaFilhos(QTreeWidgetItem *node)
{
    // Existing children mean the level was read before, so selecting the node again neither
    // queries nor duplicates it.
    if (node->childCount() > 0)
        return;
    const TDescricaoVinculoDePara &d = FDescricao;
    if (FCTALONPadrao) {
        const QString classificacao = GetObjItem(node).FClassificacao;
        auto primeiro = NiveisPorClassificacao(classificacao, -1, true);
        if (!primeiro || primeiro->IsEmpty())
            return;
        primeiro->First();
        const int nivel = TConsultaVinculoDePara::NivelClassificacao(primeiro->FN(d.colClassificacao).AsString());
        auto filhos = NiveisPorClassificacao(classificacao, nivel, false);
        for (filhos->First(); !filhos->EOF(); filhos->Next()) {
            const QString c = filhos->FN(d.colClassificacao).AsString().trimmed();
            AddNodo(node, filhos->FN(d.colNome).AsString().trimmed(), c, TObjItem(c, c));
        }
    } else if (!node->parent()) {
        // The default NiveisPorGrupo returns null, which leaves the root alone.
        auto grupos = NiveisPorGrupo();
        if (!grupos)
            return;
        for (grupos->First(); !grupos->EOF(); grupos->Next()) {
            const QString g = QString::number(grupos->FN("BDGRUPOCTADE").AsInteger());
            AddNodo(node, grupos->FN("BDDESCRICAO").AsString(), g, TObjItem(g, g));
        }
    }
    node->setExpanded(true);
}

// --- grid -------------------------------------------------------------------------------------

void TfrVinculoDePara_Padrao_QZM::CarregaGrade()
{
    QTreeWidgetItem *node = NodoSelecionado();
    const QString filtro = node ? GetObjItem(node).FClassificacao : QStringLiteral("0");
    const auto [sql, params] = SQLConsulta(filtro, FCTALONPadrao, spFiltroRapido->isChecked());
    FDAOConsulta->Executa(sql, params);
    FDAOConsulta->First();
    RefreshGridAux();
}

// The row number has to be taken before Reload, which replaces the rows it refers to. Row numbers
// start at 1 and the move starts from the first row, so recNo 3 lands on row 4, ready for the next
// link.
void TfrVinculoDePara_Padrao_QZM::RecarregarDados(int recNo)
{
    if (recNo < 1)
        recNo = FDAOConsulta->GetRecNo();
    FDAOConsulta->Reload(false);
    FDAOConsulta->First();
    FDAOConsulta->MoveBy(recNo);
    RefreshGridAux();
}

// Lets the base fill the text and then adjusts it: names are indented by the depth of their
// classification, and the font colour depends on the field name.
void TfrVinculoDePara_Padrao_QZM::grGridMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect,
                                                   TCanvasGrid &canvas, const TColunaGrid &coluna, QString &texto)
{
    TfrConsulta_Padrao_TreeView_QZM::grGridMostraDado(campo, focado, rect, canvas, coluna, texto);
    const QString nome = campo.FieldName().toUpper();
    const auto recua = [&](const QString &campoClassificacao) {
        const QString c = campo.FN(campoClassificacao).AsString();
        int n = int(c.count(QLatin1Char('.'))) - 1;
        if (c.contains(QLatin1String(".Z"), Qt::CaseInsensitive))
            --n;
        if (n > 0)
            texto = QString(n, QLatin1Char(' ')) + texto;
    };
    if (nome == FDescricao.colNome.toUpper())
        recua(FDescricao.colClassificacao);
    else if (nome == FDescricao.aliasNomeDestino.toUpper())
        recua(FDescricao.aliasClassificacaoDestino);
    // The colour hangs on the ending of the field name alone, so a column added or renamed with
    // this ending also turns red.
    if (nome.endsWith(QLatin1String("DE")))
        canvas.FontColor = QColor(Qt::red);
}

// --- manual link ----------------------------------------------------------------------------

void TfrVinculoDePara_Padrao_QZM::EscolheRegistro() { EditaCodigoFuturo(); }

// Places the code edit over the link cell of the current row. Besides an empty result, a missing
// column or an invalid row also gives false, and nothing is shown.
bool TfrVinculoDePara_Padrao_QZM::EditaCodigoFuturo()
{
    if (!FDAOConsulta->Active() || FDAOConsulta->IsEmpty())
        return false;
    const int coluna = grGrid->GetColunaPorNome(FDescricao.colDestino);
    const QModelIndex indice = grGrid->model()->index(grGrid->LinhaAtual(), coluna);
    if (coluna < 0 || !indice.isValid())
        return false;
    const Field destino = FDAOConsulta->FN(FDescricao.colDestino);
    // Kept as text, with an empty string for no link, because saiuEditor compares it with the
    // edit's text to see whether anything changed.
    m_inicialEditor = destino.IsNull() ? QString() : QString::number(destino.AsInteger());
    edCodigoFuturo->SetCodigo(m_inicialEditor);
    // Scroll first: visualRect gives the cell's place at the current scroll position.
    grGrid->scrollTo(indice);
    edCodigoFuturo->setGeometry(grGrid->visualRect(indice).adjusted(0, 0, 0, 2));
    edCodigoFuturo->show();
    edCodigoFuturo->raise();
    edCodigoFuturo->setFocus(Qt::OtherFocusReason);
    edCodigoFuturo->selectAll();
    return true;
}

// Hides the edit and, if asked, gives the focus back to the grid. An exit reported as a result of
// hiding finds the edit invisible, and saiuEditor ignores it.
void TfrVinculoDePara_Padrao_QZM::fechaEditor(bool devolveFoco)
{
    if (!edCodigoFuturo->isVisible())
        return;
    edCodigoFuturo->hide();
    if (devolveFoco)
        grGrid->setFocus(Qt::OtherFocusReason);
}

// Decides what leaving the edit means. Escape drops the change. A forward exit with an invalid
// code keeps the edit open, and with an unchanged one just closes it. Any other exit closes it
// without storing if the code is invalid or unchanged, leaving the focus where the user put it. A
// valid change is stored in either direction: from "12" to "15" stores 15.
void TfrVinculoDePara_Padrao_QZM::saiuEditor(int kind)
{
    const auto k = TExitKind(kind);
    if (!edCodigoFuturo->isVisible() || m_salvando)
        return;
    if (k == TExitKind::Escape) {
        fechaEditor(true);
        return;
    }
    const bool valido = !edCodigoFuturo->GetInconsistencia() && edCodigoFuturo->Vale();
    const bool mudou = edCodigoFuturo->Codigo() != m_inicialEditor;
    if (isForwardExit(k)) {
        // A code that is not valid keeps the edit: it has said why.
        if (!valido)
            return;
        if (!mudou) {
            fechaEditor(true);
            return;
        }
    } else if (!valido || !mudou) {
        fechaEditor(false);
        return;
    }
    // From the event loop: storing reloads the grid under the edit.
    QTimer::singleShot(0, this, [this] {
        // The edit may have been closed since the call was queued. The test also stops a second
        // queued call from storing the same code again.
        if (!edCodigoFuturo->isVisible())
            return;
        // The value is read and the edit closed before storing, so the reload does not run beneath
        // an open edit.
        const int codigo = edCodigoFuturo->ValorInteger();
        fechaEditor(true);
        SalvaCodigoFuturo(codigo);
    });
}

// Stores the link for the row the data set stands on. An error is shown as a warning and skips the
// reload, so the grid stays on the same row for another try.
void TfrVinculoDePara_Padrao_QZM::SalvaCodigoFuturo(int codigo)
{
    if (!FDAOConsulta->Active() || FDAOConsulta->IsEmpty() || m_salvando)
        return;
    // While this is set, saiuEditor ignores exits and a second call returns at once, even if the
    // warning dialog or the reload moves the focus.
    m_salvando = true;
    const TDescricaoVinculoDePara &d = FDescricao;
    try {
        const Field tipo = FDAOConsulta->FN(d.colTipo);
        // A null type is passed as -1, which keeps it distinct from a real type 0.
        AtualizaVinculo(int(FDAOConsulta->FN(d.colCodigo).AsInteger()), codigo,
                        tipo.IsNull() ? -1 : int(tipo.AsInteger()), FDAOConsulta->FN(d.colClassificacao).AsString(),
                        false);
        RecarregarDados(0);
    } catch (const std::exception &e) {
        DlgWarOk(QString::fromUtf8(e.what()));
    }
    m_salvando = false;
}

// Returning true consumes the key. F2 on the grid is consumed even when the edit could not be
// opened.
bool TfrVinculoDePara_Padrao_QZM::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Escape gives the cell up; it must not reach the screen, which would close.
        if (watched == edCodigoFuturo && key == Qt::Key_Escape) {
            fechaEditor(true);
            return true;
        }
        if (watched == grGrid && key == Qt::Key_F2) {
            EditaCodigoFuturo();
            return true;
        }
    }
    return TfrConsulta_Padrao_TreeView_QZM::eventFilter(watched, event);
}

// While the code edit has the focus its keys are kept from the base's key handling, so typing a
// code does not trigger the screen's shortcuts.
void TfrVinculoDePara_Padrao_QZM::FormKeyDown(QKeyEvent *event)
{
    if (edCodigoFuturo->isVisible() && edCodigoFuturo->hasFocus())
        return;
    TfrConsulta_Padrao_TreeView_QZM::FormKeyDown(event);
}

// --- filter, automatic link, closing --------------------------------------------------------

void TfrVinculoDePara_Padrao_QZM::spFiltroRapidoClick()
{
    // The button has already toggled when clicked is emitted, so CarregaGrade reads the new state.
    CarregaGrade();
    SetRegistrosFiltrados(spFiltroRapido->isChecked(), spFiltroRapido->isChecked()
                                                           ? QStringLiteral("Somente os registros sem vínculo")
                                                           : QString());
}

void TfrVinculoDePara_Padrao_QZM::spRetirarFiltroClick(QObject *sender)
{
    // setChecked does not emit clicked, so spFiltroRapidoClick does not run here and the reload is
    // left to the call below.
    spFiltroRapido->setChecked(false);
    TfrConsulta_Padrao_TreeView_QZM::spRetirarFiltroClick(sender);
    SetRegistrosFiltrados(false);
    CarregaGrade();
}

void TfrVinculoDePara_Padrao_QZM::spPreparacaoAutomaticaClick() { PreparacaoAutomatica(); }

// Links the listed rows in one run: LeDestinos supplies the candidates, the data set is turned
// into a list of rows, and Executa calls back for each link and for progress. Both outcomes close
// the progress window, read the grid again and turn its updates back on before a dialog appears.
void TfrVinculoDePara_Padrao_QZM::PreparacaoAutomatica()
{
    const int recNo = FDAOConsulta->GetRecNo();
    auto status = TfrStatusProcesso::createStatusProcess(this, TfrStatusProcesso::kBarra);
    status->setPrimaryStatusLabel(QStringLiteral("Vinculando contas..."));
    status->setPrimaryMaxProgress(100);
    grGrid->setUpdatesEnabled(false);
    int vinculadas = 0;
    try {
        TVinculoAutomaticoDePara vinculo;
        vinculo.CarregaDestinos(LeDestinos());
        // The description is recognised by address, not by content. A screen built on a copy of
        // PlanoContas() would be given the cost-centre fields.
        const auto linhas = TVinculoAutomaticoDePara::LinhasDoDataSet(
            FDAOConsulta->DataSet(), &FDescricao == &TDescricaoVinculoDePara::PlanoContas()
                                         ? TCamposVinculoDePara::PlanoContas()
                                         : TCamposVinculoDePara::CentroCusto());
        const auto r = vinculo.Executa(
            linhas, &TVinculoAutomaticoDePara::PerguntaPadrao,
            [this](const TLinhaVinculoDePara &l, int destino) {
                AtualizaVinculo(l.codigo, destino, l.tipo, l.classificacao, true);
            },
            [&status](int feitas, int total) {
                // Integer percentage: 3 of 8 gives 300 / 8 = 37. A total of 0 reports 100 and
                // avoids dividing by zero.
                status->setPrimaryStatusProgress(total > 0 ? feitas * 100 / total : 100);
            });
        vinculadas = r.vinculadas;
    } catch (const std::exception &e) {
        status->Finalize();
        grGrid->setUpdatesEnabled(true);
        RecarregarDados(recNo);
        DlgErrOk(QString::fromUtf8(e.what()));
        return;
    }
    status->Finalize();
    RecarregarDados(recNo);
    grGrid->setUpdatesEnabled(true);
    DlgInfOk(TVinculoAutomaticoDePara::TextoResultado(vinculadas));
}

// The hiding comes after the base's FormShow so that it has the last word on these buttons; rows
// here are only linked, not created or deleted.
void TfrVinculoDePara_Padrao_QZM::FormShow()
{
    TfrConsulta_Padrao_TreeView_QZM::FormShow();
    for (QToolButton *b : {spNovo, spEditar, spExcluir, spExcluirTodos})
        if (b)
            b->setVisible(false);
}

// The base may refuse first, in which case the question is not asked.
void TfrVinculoDePara_Padrao_QZM::FormCloseQuery(bool &canClose)
{
    TfrConsulta_Padrao_TreeView_QZM::FormCloseQuery(canClose);
    if (!canClose)
        return;
    canClose = MessageDlgQZM(QStringLiteral("Deseja realmente sair da preparação?"), mtInformation, mbYesNo) == mrYes;
}

// --- the mapping's queries (the chart screen goes through its manager) ----------------------

std::pair<QString, QVariantList> TfrVinculoDePara_Padrao_QZM::SQLConsulta(const QString &filtroNo,
                                                                          bool porClassificacao, bool filtroRapido)
{
    return TConsultaVinculoDePara::SQLConsulta(FDescricao, FPlano, FPreparacao, filtroNo, porClassificacao,
                                               filtroRapido);
}

bool TfrVinculoDePara_Padrao_QZM::ValidaClassificacao()
{
    return TConsultaVinculoDePara::ClassificacaoValida(Conexao(), FDescricao, FPlano, FPreparacao);
}

std::unique_ptr<ClientDataSet> TfrVinculoDePara_Padrao_QZM::NiveisPorClassificacao(const QString &classificacao,
                                                                                   int nivel, bool primeiro)
{
    return TConsultaVinculoDePara::Niveis(Conexao(), FDescricao, FPlano, FPreparacao, classificacao, nivel,
                                          primeiro);
}

void TfrVinculoDePara_Padrao_QZM::AtualizaVinculo(int codigoDe, int codigoPara, int tipoDe,
                                                  const QString &classificacaoDe, bool automatico)
{
    // The log event is null until SetListaObj has created it. A derived screen that overrides this
    // method takes over both the update and its audit record.
    TConsultaVinculoDePara::AtualizaVinculo(Conexao(), FDescricao, FLogEvent.get(), FPlano, FPreparacao, codigoDe,
                                            codigoPara, tipoDe, classificacaoDe, automatico);
}

} // namespace zorv
