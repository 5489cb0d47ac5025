/*
 * Edits a layout that assigns a field to each spreadsheet column, with a preview of a file in the
 * grid. The hidden spin boxes in seColunas hold the assignments as stored numbers; the titles and
 * the menu are derived from them. A title click remembers the column and opens the menu, and
 * ClickGrid writes the choice to the spin box and takes the field out of the menu. Loading a
 * layout rebuilds all of this from the spin boxes. setNumeroColunas and setDAOS must come before
 * LigaColunasPlanilha and FormCreate, which use what they set.
 */
#include "platform/ui/TfrCadastro_Padrao_Planilha_QZM.h"

#include "platform/accounting/TLancamentoMGR.h"
#include "platform/importacao/PlanilhaImportacao.h"
#include "platform/importacao/RegistroImportado.h"
#include "platform/importacao/TZORV_TCONFIG_IMP_LANC_PLANMGR.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QMenu>
#include <QSpinBox>

#include <climits>

namespace zorv {

namespace {

// The position in the list an item carries; -1 for a submenu's own action.
int cadPlanilha_PosicaoDaAcao(const QAction *a)
{
    return a && !a->menu() && a->data().isValid() ? a->data().toInt() : -1;
}

// The lowest list position under an action (a submenu's or an item's), the
// key the menu is kept ordered by.
int cadPlanilha_Ordem(const QAction *a) { return a->property("ordem").toInt(); }

// Puts the action before the first one with a higher order, so equal orders keep their arrival
// order: among 0, 3 and 7, a 5 goes before the 7. With none higher, antes stays null and
// insertAction appends.
void cadPlanilha_InsereOrdenado(QMenu *menu, QAction *nova, int ordem)
{
    nova->setProperty("ordem", ordem);
    QAction *antes = nullptr;
    for (QAction *a : menu->actions())
        if (cadPlanilha_Ordem(a) > ordem) {
            antes = a;
            break;
        }
    menu->insertAction(antes, nova);
}

// The preview's titles are centred over cells aligned to the left; the
// grid aligns a title as its cells, so the header reads through this.
class cadPlanilha_TitulosCentrados : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role == Qt::TextAlignmentRole && orientation == Qt::Horizontal)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        // A field's name rarely fits 77 pixels: the whole of it on hovering.
        if (role == Qt::ToolTipRole && orientation == Qt::Horizontal)
            return QIdentityProxyModel::headerData(section, orientation, Qt::DisplayRole);
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
};

} // namespace

const QString &TfrCadastro_Padrao_Planilha_QZM::SeparadorCelulas()
{
    // CarregaPrevia passes this to ExcelToCSV and splits the lines by it, so both uses must stay
    // the same.
    static const QString s = QStringLiteral("ç|ç@ç");
    return s;
}

bool TfrCadastro_Padrao_Planilha_QZM::CampoLivre(const QString &caption)
{
    return caption == QLatin1String("Nenhum") || caption == QLatin1String("Limpar");
}

TfrCadastro_Padrao_Planilha_QZM::TfrCadastro_Padrao_Planilha_QZM(QWidget *parent)
    : TfrCadastro_Padrao_Grid(parent)
{
    // A register screen: a code is typed to open or start a layout.
    spNovoCodigo->setChecked(false);
    FieldsContainer->SetExitLastEdit(false);

    // The preview grid: no row of it is a layout, so moving in it loads
    // nothing (the base's own connections are dropped).
    disconnect(grGridCad, &TDBGrid_Padrao_QZM::LinhaAlterada, this, nullptr);
    // The base connected lambdas, which cannot be named here; a null slot drops every connection
    // of the signal to this object.
    disconnect(grGridCad, &QAbstractItemView::clicked, this, nullptr);
    disconnect(grGridCad, &TDBGrid_Padrao_QZM::Escolher, this, nullptr);
    grGridCad->SetOrdenaTitulo(false);
    grGridCad->SetZebrado(false);
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    courier.setPointSize(9);
    grGridCad->setFont(courier);
    grGridCad->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grGridCad->horizontalHeader()->setSectionsClickable(true);
    // QMenu::popup wants global coordinates, which QCursor::pos gives.
    connect(grGridCad->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int secao) { grGridCadBeforeTitleClick(secao, QCursor::pos()); });

    pmGrid = new QMenu(this);
    pmGrid->setObjectName(QStringLiteral("pmGrid"));
}

TfrCadastro_Padrao_Planilha_QZM::~TfrCadastro_Padrao_Planilha_QZM() = default;

void TfrCadastro_Padrao_Planilha_QZM::setNumeroColunas(int colunas)
{
    // The old spin boxes are deleted, so this must run before LigaColunasPlanilha hands their
    // pointers to the container.
    qDeleteAll(seColunas);
    seColunas.clear();
    for (int c = 0; c < colunas; ++c) {
        auto *s = new QSpinBox(pnCadastro_Padrao);
        s->setObjectName(QStringLiteral("se") + LetrasColunaPlanilha(c));
        // Values beyond today's list (a newer version's) are kept as stored.
        s->setRange(0, 9999);
        // Hidden and out of the tab order: the user changes the value through the title menu, and
        // the container reads and writes it like any other control.
        s->setVisible(false);
        s->setFocusPolicy(Qt::NoFocus);
        s->setProperty("caption", QStringLiteral("Coluna ") + LetrasColunaPlanilha(c));
        seColunas << s;
    }
}

// The order of campos gives the stored numbers their meaning: a field's number is its position
// plus primeiroValor. Inserting a caption in the middle would shift the fields after it in layouts
// already saved.
void TfrCadastro_Padrao_Planilha_QZM::setDAOS(TDAOFactory *layout, TDAOFactory *colunas, const QStringList &campos,
                                              int primeiroValor)
{
    FLayoutDAO = layout;
    FColunasDAO = colunas;
    FCampos = campos;
    FPrimeiroValor = primeiroValor;
}

void TfrCadastro_Padrao_Planilha_QZM::setEditsPlanilha(TEdit_Codigo_Search_ZorvantA *codigo,
                                                       TEdit_Diretorio_Padrao_QZM *arquivo)
{
    FEditCodigo = codigo;
    FEditArquivo = arquivo;
    connect(arquivo, &TEdit_Diretorio_Padrao_QZM::OnExit, this, [this](TExitKind) { edARQUIVOExit(); });
}

void TfrCadastro_Padrao_Planilha_QZM::LigaColunasPlanilha()
{
    // Binds each spin box to its column of the layout. The three callbacks keep the menu, titles
    // and preview in step when a record is loaded, cleared or started.
    TFieldsContainer *f = FieldsContainer;
    for (int c = 0; c < NumeroColunas(); ++c)
        f->Add(seColunas[c], CampoDaColuna(c), ltInteger);
    f->AfterLoadFields = [this](TFieldsContainer &) { FieldsContainerAfterLoadFields(); };
    f->OnClearFields = [this](TFieldsContainer &) { FieldsContainerClearFields(); };
    // A new layout started over a loaded one: its assignments are gone too.
    f->AfterInsert = [this](TFieldsContainer &) { FieldsContainerClearFields(); };
}

// --- values and positions -------------------------------------------------------------------------

int TfrCadastro_Padrao_Planilha_QZM::valorDaPosicao(int posicao) const
{
    // With FPrimeiroValor 1 and the list "Nenhum", "Data", "Valor", position 2 gives 3 and
    // position 0 gives 0, as a free caption stands for no field. Outside the list the answer is
    // -1.
    if (posicao < 0 || posicao >= FCampos.size())
        return -1;
    return CampoLivre(FCampos[posicao]) ? 0 : posicao + FPrimeiroValor;
}

int TfrCadastro_Padrao_Planilha_QZM::posicaoDoValor(int valor) const
{
    // The inverse of valorDaPosicao, but 0 leads to the first free caption, so a second one gets
    // no menu item of its own. In a list that starts with "Nenhum" and has FPrimeiroValor 1, value
    // 1 falls on that caption and gives -1.
    if (valor == 0) {
        for (int p = 0; p < FCampos.size(); ++p)
            if (CampoLivre(FCampos[p]))
                return p;
        return -1;
    }
    const int p = valor - FPrimeiroValor;
    return p >= 0 && p < FCampos.size() && !CampoLivre(FCampos[p]) ? p : -1;
}

int TfrCadastro_Padrao_Planilha_QZM::ValorDoCampo(const QString &caption) const
{
    return valorDaPosicao(int(FCampos.indexOf(caption)));
}

QStringList TfrCadastro_Padrao_Planilha_QZM::niveis(int posicao) const
{
    // A caption carries its menu path: "Conta|Débito" gives a submenu and an item. A position
    // outside the list gives one empty string, so last() still has an element.
    return FCampos.value(posicao).split(QLatin1Char('|'));
}

// --- the preview ------------------------------------------------------------------------------------

QString TfrCadastro_Padrao_Planilha_QZM::getSQLConsulta() const
{
    // LIMIT 0 returns the columns without rows: one text column per spreadsheet column and
    // BDNUMERO for the row number. Opening it again is how the preview is emptied.
    QString sql = QStringLiteral("SELECT ");
    for (int c = 0; c < NumeroColunas(); ++c)
        sql += QStringLiteral("CAST(NULL AS VARCHAR(100)) AS ") + ColunaLayoutPlanilha(c) + QStringLiteral(", ");
    sql += QStringLiteral("0 AS BDNUMERO FROM ZORV_EMPRESAS_TLAN LIMIT 0");
    return sql;
}

void TfrCadastro_Padrao_Planilha_QZM::criaPrevia()
{
    FPreviaDAO = TLancamentoMGR::CreateMgr(this, false);
    for (int c = 0; c < NumeroColunas(); ++c)
        FPreviaDAO->SetFieldType(ColunaLayoutPlanilha(c), FieldType::String);
    FPreviaDAO->SetFieldType(QStringLiteral("BDNUMERO"), FieldType::Integer);
    FPreviaDAO->CommandText(getSQLConsulta(), eaOpen);
}

void TfrCadastro_Padrao_Planilha_QZM::AdicionaCamposGrid()
{
    grGridCad->ClearColunas();
    for (int c = 0; c < NumeroColunas(); ++c)
        grGridCad->AddColuna(ColunaLayoutPlanilha(c), LetrasColunaPlanilha(c), NumeroColunas() > 26 ? 77 : 110,
                             Qt::AlignLeft | Qt::AlignVCenter);
}

void TfrCadastro_Padrao_Planilha_QZM::FormCreate()
{
    // The preview manager and its columns are made before the base's FormCreate, so that
    // LigaDAOFactory has FPreviaDAO to give to the grid.
    criaPrevia();
    AdicionaCamposGrid();
    TfrCadastro_Padrao_Grid::FormCreate();
    LoadPopup();
}

void TfrCadastro_Padrao_Planilha_QZM::LigaDAOFactory(TDAOFactory *manager)
{
    // Skips the direct base on purpose: that one would show the layouts in the grid. The container
    // gets the layout manager and the grid gets the preview.
    TfrCadastro_Padrao_QZM::LigaDAOFactory(manager);
    grGridCad->SetDAOFactory(FPreviaDAO);
    QHeaderView *titulos = grGridCad->horizontalHeader();
    // The proxy goes on the header alone, so the cells keep their own alignment. It is set after
    // SetDAOFactory because a QTableView hands its header the view's model whenever that model is
    // set. The cast avoids a proxy over a proxy.
    if (!dynamic_cast<cadPlanilha_TitulosCentrados *>(titulos->model())) {
        auto *centrados = new cadPlanilha_TitulosCentrados(titulos);
        centrados->setSourceModel(grGridCad->model());
        titulos->setModel(centrados);
    }
}

// This and the next two overrides go past TfrCadastro_Padrao_Grid, whose versions search, move
// along and delete the rows of its grid; here those rows are lines of a file.
bool TfrCadastro_Padrao_Planilha_QZM::BuscaChave() { return TfrCadastro_Padrao_QZM::BuscaChave(); }

bool TfrCadastro_Padrao_Planilha_QZM::Navega(TNavegacao direcao) { return TfrCadastro_Padrao_QZM::Navega(direcao); }

void TfrCadastro_Padrao_Planilha_QZM::spExcluirClick() { TfrCadastro_Padrao_QZM::spExcluirClick(); }

bool TfrCadastro_Padrao_Planilha_QZM::eventFilter(QObject *watched, QEvent *event)
{
    // The direct base would take Insert, Delete and the arrows as work on records, so events of
    // the preview skip it.
    if (watched == grGridCad || watched == grGridCad->viewport())
        return TfrCadastro_Padrao_QZM::eventFilter(watched, event);
    return TfrCadastro_Padrao_Grid::eventFilter(watched, event);
}

// --- the field menu -----------------------------------------------------------------------------------

QMenu *TfrCadastro_Padrao_Planilha_QZM::menuDoCaminho(const QStringList &caminho, bool criar)
{
    // Walks every level but the last, which is the item itself, so a caption without "|" gives
    // pmGrid. Each submenu has its parent menu as QObject parent, which AdicionaMenuGrid relies on
    // to climb back.
    QMenu *menu = pmGrid;
    for (int n = 0; n + 1 < caminho.size(); ++n) {
        QMenu *sub = nullptr;
        for (QAction *a : menu->actions())
            if (a->menu() && a->text() == caminho[n]) {
                sub = a->menu();
                break;
            }
        if (!sub) {
            if (!criar)
                return nullptr;
            sub = new QMenu(caminho[n], menu);
            sub->setObjectName(QStringLiteral("mi") + QString::number(n) + QLatin1Char('_') + caminho[n]);
            // Ordered by the field that asked for it; later fields that
            // share it only go after.
            cadPlanilha_InsereOrdenado(menu, sub->menuAction(), INT_MAX);
        }
        menu = sub;
    }
    return menu;
}

void TfrCadastro_Padrao_Planilha_QZM::AdicionaMenuGrid(int valor)
{
    // Unknown values and fields already in the menu are skipped, so a repeated call adds no second
    // item.
    const int posicao = posicaoDoValor(valor);
    if (posicao < 0 || AcaoDaOpcao(valor))
        return;
    const QStringList caminho = niveis(posicao);
    QMenu *menu = menuDoCaminho(caminho, true);
    // Each submenu on the path is ordered by the lowest position under it.
    for (QMenu *m = menu; m && m != pmGrid; m = qobject_cast<QMenu *>(m->parent())) {
        // A submenu is moved by taking its action out and inserting it again; removeAction does
        // not delete it. One just created has order INT_MAX and drops to this position, and one at
        // 8 that receives field 3 moves to 3.
        QAction *propria = m->menuAction();
        if (cadPlanilha_Ordem(propria) > posicao) {
            auto *pai = qobject_cast<QMenu *>(m->parent());
            pai->removeAction(propria);
            cadPlanilha_InsereOrdenado(pai, propria, posicao);
        }
    }
    auto *item = new QAction(caminho.last(), menu);
    item->setObjectName(QStringLiteral("miOpcao") + QString::number(valor));
    // The item carries the list position, not the stored number; ClickGrid converts it.
    item->setData(posicao);
    connect(item, &QAction::triggered, this, [this, item] { ClickGrid(item); });
    cadPlanilha_InsereOrdenado(menu, item, posicao);
}

QAction *TfrCadastro_Padrao_Planilha_QZM::AcaoDaOpcao(int valor) const
{
    const int posicao = posicaoDoValor(valor);
    if (!pmGrid || posicao < 0)
        return nullptr;
    QList<QMenu *> pendentes{pmGrid};
    while (!pendentes.isEmpty()) {
        QMenu *m = pendentes.takeFirst();
        for (QAction *a : m->actions()) {
            if (a->menu())
                pendentes << a->menu();
            else if (cadPlanilha_PosicaoDaAcao(a) == posicao)
                return a;
        }
    }
    return nullptr;
}

QStringList TfrCadastro_Padrao_Planilha_QZM::CamposOferecidos() const
{
    QStringList out;
    for (int p = 0; p < FCampos.size(); ++p)
        if (AcaoDaOpcao(valorDaPosicao(p)))
            out << FCampos[p];
    return out;
}

void TfrCadastro_Padrao_Planilha_QZM::RemoveMenuItem(int valor)
{
    // The action leaves its menu at once, so AcaoDaOpcao stops finding it although its deletion
    // waits for the event loop. A field already gone is ignored, as when two columns of a loaded
    // layout hold the same number.
    QAction *a = AcaoDaOpcao(valor);
    if (!a)
        return;
    if (auto *dono = qobject_cast<QMenu *>(a->parent()))
        dono->removeAction(a);
    // The item may be the one being triggered right now.
    a->deleteLater();
}

void TfrCadastro_Padrao_Planilha_QZM::RemoveSingleSubmenuItems()
{
    // Deepest first, so a branch whose only child was an empty submenu goes too.
    bool removeu = true;
    while (removeu) {
        removeu = false;
        // Each removal restarts the search from the top, since it may have emptied the parent. If
        // A holds only an empty B, the first pass removes B, the second removes A and the third
        // finds nothing and ends the loop.
        QList<QMenu *> pendentes{pmGrid};
        while (!pendentes.isEmpty() && !removeu) {
            QMenu *m = pendentes.takeFirst();
            for (QAction *a : m->actions()) {
                QMenu *sub = a->menu();
                if (!sub)
                    continue;
                if (sub->actions().isEmpty()) {
                    m->removeAction(a);
                    sub->deleteLater();
                    removeu = true;
                    break;
                }
                pendentes << sub;
            }
        }
    }
}

void TfrCadastro_Padrao_Planilha_QZM::LoadPopup()
{
    // Old actions are taken out before the new ones are added; otherwise AcaoDaOpcao would still
    // find them and AdicionaMenuGrid would skip those fields. The result offers every field, and
    // the caller removes the ones in use.
    for (QAction *a : pmGrid->actions()) {
        pmGrid->removeAction(a);
        if (a->menu())
            a->menu()->deleteLater();
        else
            a->deleteLater();
    }
    for (int p = 0; p < FCampos.size(); ++p)
        AdicionaMenuGrid(valorDaPosicao(p));
}

// --- choosing a column's field ---------------------------------------------------------------------

bool TfrCadastro_Padrao_Planilha_QZM::PodeEscolherOpcao() const
{
    // A click anywhere after the code edit starts a record even with no
    // code; a layout needs its code before its columns mean anything.
    if (!FLayoutDAO || !FLayoutDAO->Active() || (FEditCodigo && FEditCodigo->IsBlank()))
        return false;
    // Beyond an open layout with a code, there must be a record to change: one being inserted or
    // edited, or one already loaded.
    const DataSetState estado = FLayoutDAO->DataSet().State();
    return estado == dsInsert || estado == dsEdit || !FieldsContainer->IsNovo();
}

void TfrCadastro_Padrao_Planilha_QZM::grGridCadBeforeTitleClick(int coluna, const QPoint &posicao)
{
    if (coluna < 0 || coluna >= NumeroColunas())
        return;
    // popup returns at once and the chosen item tells the field but not the column, so the column
    // is kept for ClickGrid.
    FColunaClicada = coluna;
    pmGrid->popup(posicao);
}

int TfrCadastro_Padrao_Planilha_QZM::OpcaoDaColuna(int coluna) const
{
    return coluna >= 0 && coluna < NumeroColunas() ? seColunas[coluna]->value() : 0;
}

QString TfrCadastro_Padrao_Planilha_QZM::CampoDaColunaAtribuido(int coluna) const
{
    const int valor = OpcaoDaColuna(coluna);
    // Gives the whole caption with its path, unlike the title, and an empty string for a stored
    // number that the list does not have.
    return valor > 0 && posicaoDoValor(valor) >= 0 ? FCampos[posicaoDoValor(valor)] : QString();
}

QString TfrCadastro_Padrao_Planilha_QZM::TituloColuna(int coluna) const
{
    return coluna >= 0 && coluna < grGridCad->ColunaCount() ? grGridCad->Coluna(coluna).Caption : QString();
}

void TfrCadastro_Padrao_Planilha_QZM::tituloOpcao(int coluna, int valor)
{
    const int posicao = valor > 0 ? posicaoDoValor(valor) : -1;
    grGridCad->SetColunaCaption(coluna, posicao >= 0 ? niveis(posicao).last() : LetrasColunaPlanilha(coluna));
}

void TfrCadastro_Padrao_Planilha_QZM::ClickGrid(QAction *acao)
{
    pmGrid->hide();
    const int coluna = FColunaClicada;
    // A null action or one without a position becomes -1 here and is refused below, while 0 is a
    // valid choice that frees the column.
    const int valor = valorDaPosicao(cadPlanilha_PosicaoDaAcao(acao));
    if (coluna < 0 || coluna >= NumeroColunas() || valor < 0 || !PodeEscolherOpcao())
        return;
    const int atual = OpcaoDaColuna(coluna);
    if (atual == valor)
        return;
    // The column's previous field goes back to the menu before the new one is taken out. Pruning
    // comes last, so a submenu that both share is not deleted and built again.
    if (atual > 0)
        AdicionaMenuGrid(atual);
    seColunas[coluna]->setValue(valor);
    tituloOpcao(coluna, valor);
    // The free item stays in the menu because any number of columns may have no field.
    if (valor > 0)
        RemoveMenuItem(valor);
    RemoveSingleSubmenuItems();
}

// --- loading and clearing ------------------------------------------------------------------------------

void TfrCadastro_Padrao_Planilha_QZM::ClearGrid()
{
    if (FPreviaDAO)
        FPreviaDAO->CommandText(getSQLConsulta(), eaOpen);
    for (int c = 0; c < grGridCad->ColunaCount(); ++c)
        grGridCad->SetColunaCaption(c, LetrasColunaPlanilha(c));
}

void TfrCadastro_Padrao_Planilha_QZM::FieldsContainerAfterLoadFields()
{
    // The menu must be complete before the fields in use are taken out, and the titles back to
    // letters before the assigned ones are written. A number beyond the list keeps its letter
    // title and removes nothing.
    LoadPopup();
    ClearGrid();
    for (int c = 0; c < NumeroColunas(); ++c) {
        const int valor = OpcaoDaColuna(c);
        if (valor <= 0)
            continue;
        tituloOpcao(c, valor);
        RemoveMenuItem(valor);
    }
    RemoveSingleSubmenuItems();
    if (FEditArquivo)
        CarregaPrevia(FEditArquivo->Diretorio());
}

void TfrCadastro_Padrao_Planilha_QZM::FieldsContainerClearFields()
{
    // The column clicked is kept: the title click that left the code edit
    // starts the record only after the menu is already up.
    LoadPopup();
    ClearGrid();
}

void TfrCadastro_Padrao_Planilha_QZM::edARQUIVOExit()
{
    if (FEditArquivo)
        CarregaPrevia(FEditArquivo->Diretorio());
}

bool TfrCadastro_Padrao_Planilha_QZM::CarregaPrevia(const QString &arquivo)
{
    // No path, or one that is not a file, leaves the current preview as it is. So does a failed
    // read, because the preview is emptied after ExcelToCSV has returned.
    if (arquivo.isEmpty() || !QFileInfo(arquivo).isFile())
        return false;
    auto status = TfrStatusProcesso::createStatusProcess(this, TfrStatusProcesso::kBarra);
    status->setPrimaryStatusLabel(QStringLiteral("Carregando arquivo..."));
    QStringList linhas;
    try {
        linhas = ExcelToCSV(this, arquivo, C_LINHAS_PREVIA, QString(), SeparadorCelulas());
    } catch (const EImportacao &e) {
        status->Finalize();
        // A file held or locked elsewhere: the system's own reason, as
        // information; a file that is no spreadsheet: a warning.
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly))
            DlgInfOk(e.message());
        else
            DlgWarOk(e.message());
        return false;
    }
    FPreviaDAO->CommandText(getSQLConsulta(), eaOpen);
    const int n = qMin(int(linhas.size()), C_LINHAS_PREVIA);
    status->setPrimaryMaxProgress(n);
    ClientDataSet &ds = FPreviaDAO->DataSet();
    for (int l = 0; l < n; ++l) {
        const QStringList celulas = linhas[l].split(SeparadorCelulas());
        ds.Append();
        ds.FN("BDNUMERO").SetAsInteger(l + 1);
        // Cells beyond the layout's columns are dropped, and a shorter line leaves its remaining
        // fields unset. Each text is cut to C_TAMANHO_CELULA characters before it goes into its
        // field.
        const int colunas = qMin(int(celulas.size()), NumeroColunas());
        for (int c = 0; c < colunas; ++c)
            ds.FN(ColunaLayoutPlanilha(c)).SetAsString(celulas[c].left(C_TAMANHO_CELULA));
        ds.Post();
        status->setPrimaryStatusProgress(l + 1);
    }
    // Appending leaves the cursor on the last line, so it goes back to show the top of the file.
    ds.First();
    status->Finalize();
    return true;
}

} // namespace zorv
