#include "integration/uGeradorIntegracaoLancContabilPlan.h"

#include "platform/accounting/TLancamentoMGR.h"
#include "platform/importacao/PlanilhaImportacao.h"
#include "platform/importacao/RegistroImportado.h"
#include "platform/importacao/TZORV_TCONFIG_IMP_LANC_PLANMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QToolButton>

#include <climits>

namespace zorv {

namespace {

// The option's path levels ("Lançamento|Data" -> "Lançamento", "Data").
QStringList uGeradorPlan_Niveis(int indice)
{
    return OpcaoPlanilha(indice).split(QLatin1Char('|'));
}

// The option index an item carries; -1 for a submenu's own action.
int uGeradorPlan_IndiceDaAcao(const QAction *a)
{
    return a && !a->menu() && a->data().isValid() ? a->data().toInt() : -1;
}

// The lowest option index under an action (a submenu's or an item's), the
// key the menu is kept ordered by.
int uGeradorPlan_Ordem(const QAction *a)
{
    return a->property("ordem").toInt();
}

void uGeradorPlan_InsereOrdenado(QMenu *menu, QAction *nova, int ordem)
{
    nova->setProperty("ordem", ordem);
    QAction *antes = nullptr;
    for (QAction *a : menu->actions())
        if (uGeradorPlan_Ordem(a) > ordem) {
            antes = a;
            break;
        }
    menu->insertAction(antes, nova);
}

// The preview's titles are centred over cells aligned to the left; the
// grid aligns a title as its cells, so the header reads through this.
class uGeradorPlan_TitulosCentrados : public QIdentityProxyModel {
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

const QString &TfrGeradorIntegracaoLancContabilPlan::SeparadorCelulas()
{
    static const QString s = QStringLiteral("ç|ç@ç");
    return s;
}

TfrGeradorIntegracaoLancContabilPlan::TfrGeradorIntegracaoLancContabilPlan(QWidget *parent)
    : TfrCadastro_Padrao_Grid(parent)
{
    setObjectName(QStringLiteral("frGeradorIntegracaoLancContabilPlan"));
    setWindowTitle(QStringLiteral("Gerador de integração de lançamentos contábeis por planilha"));
    resize(1000, 560);
    // A register screen: a code is typed to open or start a layout.
    spNovoCodigo->setChecked(false);
    FieldsContainer->SetExitLastEdit(false);
    montaPainelCampos();
    montaColunasOpcao();

    // The preview grid: no row of it is a layout, so moving in it loads
    // nothing (the base's own connections are dropped).
    disconnect(grGridCad, &TDBGrid_Padrao_QZM::LinhaAlterada, this, nullptr);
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
    connect(grGridCad->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int secao) { grGridCadBeforeTitleClick(secao, QCursor::pos()); });

    pmGrid = new QMenu(this);
    pmGrid->setObjectName(QStringLiteral("pmGrid"));
}

TfrGeradorIntegracaoLancContabilPlan::~TfrGeradorIntegracaoLancContabilPlan() = default;

void TfrGeradorIntegracaoLancContabilPlan::montaPainelCampos()
{
    QWidget *p = pnCadastro_Padrao;
    auto *g = new QGridLayout(p);
    auto rotulo = [p](const char *nome, const QString &texto, QWidget *buddy) {
        auto *l = new QLabel(texto, p);
        l->setObjectName(QString::fromLatin1(nome));
        l->setBuddy(buddy);
        return l;
    };

    edCodImportacao = new TEdit_Codigo_Search_ZorvantA(p);
    edCodImportacao->setObjectName(QStringLiteral("edCodImportacao"));
    // Any code goes: one not yet registered starts a new layout; the search
    // lists the layouts.
    edCodImportacao->SetTypeCodeZorvantA(tcNenhum);
    edCodImportacao->SetAceitaRetornoNulo(true);
    edCodImportacao->SetDigitos(6);
    edCodImportacao->SetSearchClass(QStringLiteral("TfrConsultaGeradorIntegracaoLancContabeisPlan"));
    edCodImportacao->setFixedWidth(80);
    lbCodImportacao = rotulo("lbCodImportacao", QStringLiteral("Código:"), edCodImportacao);

    edModelo = new QLineEdit(p);
    edModelo->setObjectName(QStringLiteral("edModelo"));
    edModelo->setMaxLength(60);
    lbModelo = rotulo("lbModelo", QStringLiteral("* Modelo:"), edModelo);

    edLinha_Inicial = new QSpinBox(p);
    edLinha_Inicial->setObjectName(QStringLiteral("edLinha_Inicial"));
    edLinha_Inicial->setRange(1, 9999999);
    edLinha_Inicial->setFixedWidth(90);
    lbLinha_Inicial = rotulo("lbLinha_Inicial", QStringLiteral("Linha inicial:"), edLinha_Inicial);

    edDescartar_Linhas = new QSpinBox(p);
    edDescartar_Linhas->setObjectName(QStringLiteral("edDescartar_Linhas"));
    edDescartar_Linhas->setRange(0, 9999999);
    edDescartar_Linhas->setFixedWidth(90);
    lbDescartar_Linhas = rotulo("lbDescartar_Linhas", QStringLiteral("Total de linhas a descartar no final do arquivo:"),
                                edDescartar_Linhas);

    edARQUIVO = new TEdit_Diretorio_Padrao_QZM(p);
    edARQUIVO->setObjectName(QStringLiteral("edARQUIVO"));
    edARQUIVO->SetTipo(todAbrirArquivo);
    edARQUIVO->SetFiltro(QStringLiteral("Planilhas (*.xlsx *.xls)"));
    edARQUIVO->SetTitulo(QStringLiteral("Planilha de exemplo"));
    edARQUIVO->setMaxLength(1500);
    // The layout's default file may live on another machine: it is kept
    // as typed, and previewed only when it exists here.
    edARQUIVO->setValidar(false);
    lbARQUIVO = rotulo("lbARQUIVO", QStringLiteral("Arquivo:"), edARQUIVO);
    connect(edARQUIVO, &TEdit_Diretorio_Padrao_QZM::OnExit, this, [this](TExitKind) { edARQUIVOExit(); });

    g->addWidget(lbCodImportacao, 0, 0);
    g->addWidget(edCodImportacao, 0, 1, Qt::AlignLeft);
    g->addWidget(lbModelo, 0, 2, Qt::AlignRight);
    g->addWidget(edModelo, 0, 3, 1, 3);
    g->addWidget(lbLinha_Inicial, 1, 0);
    g->addWidget(edLinha_Inicial, 1, 1, Qt::AlignLeft);
    g->addWidget(lbDescartar_Linhas, 1, 2, 1, 3, Qt::AlignRight);
    g->addWidget(edDescartar_Linhas, 1, 5, Qt::AlignLeft);
    g->addWidget(lbARQUIVO, 2, 0);
    g->addWidget(edARQUIVO, 2, 1, 1, 5);
    g->setColumnStretch(3, 1);
}

void TfrGeradorIntegracaoLancContabilPlan::montaColunasOpcao()
{
    for (int c = 0; c < C_COLUNAS_PLANILHA; ++c) {
        auto *s = new QSpinBox(pnCadastro_Padrao);
        s->setObjectName(QStringLiteral("se") + LetrasColunaPlanilha(c));
        // Indices beyond today's list (a newer version's) are kept as stored.
        s->setRange(0, 9999);
        s->setVisible(false);
        s->setFocusPolicy(Qt::NoFocus);
        s->setProperty("caption", QStringLiteral("Coluna ") + LetrasColunaPlanilha(c));
        seColunas[size_t(c)] = s;
    }
}

QString TfrGeradorIntegracaoLancContabilPlan::getSQLConsulta() const
{
    QString sql = QStringLiteral("SELECT ");
    for (int c = 0; c < C_COLUNAS_PLANILHA; ++c)
        sql += QStringLiteral("CAST(NULL AS VARCHAR(100)) AS ") + ColunaLayoutPlanilha(c) + QStringLiteral(", ");
    sql += QStringLiteral("0 AS BDNUMERO FROM ZORV_EMPRESAS_TLAN LIMIT 0");
    return sql;
}

void TfrGeradorIntegracaoLancContabilPlan::criaPrevia()
{
    FPreviaDAO = TLancamentoMGR::CreateMgr(this, false);
    for (int c = 0; c < C_COLUNAS_PLANILHA; ++c)
        FPreviaDAO->SetFieldType(ColunaLayoutPlanilha(c), FieldType::String);
    FPreviaDAO->SetFieldType(QStringLiteral("BDNUMERO"), FieldType::Integer);
    FPreviaDAO->CommandText(getSQLConsulta(), eaOpen);
}

void TfrGeradorIntegracaoLancContabilPlan::AdicionaCamposGrid()
{
    grGridCad->ClearColunas();
    for (int c = 0; c < C_COLUNAS_PLANILHA; ++c)
        grGridCad->AddColuna(ColunaLayoutPlanilha(c), LetrasColunaPlanilha(c), 77, Qt::AlignLeft | Qt::AlignVCenter);
}

TDAOFactory *TfrGeradorIntegracaoLancContabilPlan::SetDAOFactory()
{
    FCadastroDAO = TZORV_TCONFIG_IMP_LANC_PLANMGR::CreateMgrFirst0(this, true);
    FCadastroDAO->SetSearch(QStringLiteral("TfrConsultaGeradorIntegracaoLancContabeisPlan"));
    TFieldsContainer *f = FieldsContainer;
    f->Add(edCodImportacao, QStringLiteral("BDCODIMPLANC"), ltInteger, true);
    f->Add(edModelo, QStringLiteral("BDMODELO"), ltString);
    f->Add(edLinha_Inicial, QStringLiteral("BDLINHA_INICIAL"), ltInteger);
    f->Add(edDescartar_Linhas, QStringLiteral("BDDESCARTAR_LINHAS"), ltInteger);
    f->Add(edARQUIVO, QStringLiteral("BDARQUIVO"), ltString);
    for (int c = 0; c < C_COLUNAS_PLANILHA; ++c)
        f->Add(seColunas[size_t(c)], ColunaLayoutPlanilha(c), ltInteger);
    f->AfterLoadFields = [this](TFieldsContainer &) { FieldsContainerAfterLoadFields(); };
    f->OnClearFields = [this](TFieldsContainer &) { FieldsContainerClearFields(); };
    // A new layout started over a loaded one: its options are gone too.
    f->AfterInsert = [this](TFieldsContainer &) { FieldsContainerClearFields(); };
    f->OnValidateOK = [this](TFieldsContainer &, bool &inconsistente) {
        if (edModelo->text().trimmed().isEmpty()) {
            DlgWarOk(QStringLiteral("Informe o modelo."));
            edModelo->setFocus(Qt::OtherFocusReason);
            inconsistente = true;
        }
    };
    return FCadastroDAO;
}

void TfrGeradorIntegracaoLancContabilPlan::FormCreate()
{
    criaPrevia();
    AdicionaCamposGrid();
    TfrCadastro_Padrao_Grid::FormCreate();
    LoadPopup();
}

void TfrGeradorIntegracaoLancContabilPlan::FormShow()
{
    TfrCadastro_Padrao_Grid::FormShow();
    setaTamanhoTelaCheia(this);
    edCodImportacao->setFocus(Qt::OtherFocusReason);
}

void TfrGeradorIntegracaoLancContabilPlan::setaTamanhoTelaCheia(QWidget *form) { setTamanhoTelaCheia(form); }

void TfrGeradorIntegracaoLancContabilPlan::LigaDAOFactory(TDAOFactory *manager)
{
    TfrCadastro_Padrao_QZM::LigaDAOFactory(manager);
    grGridCad->SetDAOFactory(FPreviaDAO);
    QHeaderView *titulos = grGridCad->horizontalHeader();
    if (!dynamic_cast<uGeradorPlan_TitulosCentrados *>(titulos->model())) {
        auto *centrados = new uGeradorPlan_TitulosCentrados(titulos);
        centrados->setSourceModel(grGridCad->model());
        titulos->setModel(centrados);
    }
}

bool TfrGeradorIntegracaoLancContabilPlan::BuscaChave() { return TfrCadastro_Padrao_QZM::BuscaChave(); }

bool TfrGeradorIntegracaoLancContabilPlan::Navega(TNavegacao direcao) { return TfrCadastro_Padrao_QZM::Navega(direcao); }

void TfrGeradorIntegracaoLancContabilPlan::spExcluirClick() { TfrCadastro_Padrao_QZM::spExcluirClick(); }

bool TfrGeradorIntegracaoLancContabilPlan::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grGridCad || watched == grGridCad->viewport())
        return TfrCadastro_Padrao_QZM::eventFilter(watched, event);
    return TfrCadastro_Padrao_Grid::eventFilter(watched, event);
}

// --- the option menu ----------------------------------------------------------------------------

QMenu *TfrGeradorIntegracaoLancContabilPlan::menuDoCaminho(const QStringList &niveis, bool criar)
{
    QMenu *menu = pmGrid;
    for (int n = 0; n + 1 < niveis.size(); ++n) {
        QMenu *sub = nullptr;
        for (QAction *a : menu->actions())
            if (a->menu() && a->text() == niveis[n]) {
                sub = a->menu();
                break;
            }
        if (!sub) {
            if (!criar)
                return nullptr;
            sub = new QMenu(niveis[n], menu);
            sub->setObjectName(QStringLiteral("mi") + QString::number(n) + QLatin1Char('_') + niveis[n]);
            // Ordered by the option that asked for it; later options that
            // share it only go after.
            uGeradorPlan_InsereOrdenado(menu, sub->menuAction(), INT_MAX);
        }
        menu = sub;
    }
    return menu;
}

void TfrGeradorIntegracaoLancContabilPlan::AdicionaMenuGrid(int indice)
{
    if (indice < 0 || indice >= int(C_OPCOES.size()) || AcaoDaOpcao(indice))
        return;
    const QStringList niveis = uGeradorPlan_Niveis(indice);
    QMenu *menu = menuDoCaminho(niveis, true);
    // Each submenu on the path is ordered by the lowest option under it.
    for (QMenu *m = menu; m && m != pmGrid; m = qobject_cast<QMenu *>(m->parent())) {
        QAction *propria = m->menuAction();
        if (uGeradorPlan_Ordem(propria) > indice) {
            auto *pai = qobject_cast<QMenu *>(m->parent());
            pai->removeAction(propria);
            uGeradorPlan_InsereOrdenado(pai, propria, indice);
        }
    }
    auto *item = new QAction(niveis.last(), menu);
    item->setObjectName(QStringLiteral("miOpcao") + QString::number(indice));
    item->setData(indice);
    connect(item, &QAction::triggered, this, [this, item] { ClickGrid(item); });
    uGeradorPlan_InsereOrdenado(menu, item, indice);
}

QAction *TfrGeradorIntegracaoLancContabilPlan::AcaoDaOpcao(int indice) const
{
    if (!pmGrid || indice < 0 || indice >= int(C_OPCOES.size()))
        return nullptr;
    QList<QMenu *> pendentes{pmGrid};
    while (!pendentes.isEmpty()) {
        QMenu *m = pendentes.takeFirst();
        for (QAction *a : m->actions()) {
            if (a->menu())
                pendentes << a->menu();
            else if (uGeradorPlan_IndiceDaAcao(a) == indice)
                return a;
        }
    }
    return nullptr;
}

void TfrGeradorIntegracaoLancContabilPlan::RemoveMenuItem(int indice)
{
    QAction *a = AcaoDaOpcao(indice);
    if (!a)
        return;
    if (auto *dono = qobject_cast<QMenu *>(a->parent()))
        dono->removeAction(a);
    // The item may be the one being triggered right now.
    a->deleteLater();
}

void TfrGeradorIntegracaoLancContabilPlan::RemoveSingleSubmenuItems()
{
    // Deepest first, so a branch whose only child was an empty submenu goes too.
    bool removeu = true;
    while (removeu) {
        removeu = false;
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

void TfrGeradorIntegracaoLancContabilPlan::LoadPopup()
{
    for (QAction *a : pmGrid->actions()) {
        pmGrid->removeAction(a);
        if (a->menu())
            a->menu()->deleteLater();
        else
            a->deleteLater();
    }
    for (int i = 0; i < int(C_OPCOES.size()); ++i)
        AdicionaMenuGrid(i);
}

// --- choosing a column's field --------------------------------------------------------------------

bool TfrGeradorIntegracaoLancContabilPlan::PodeEscolherOpcao() const
{
    // A click anywhere after the code edit starts a record even with no
    // code; a layout needs its code before its columns mean anything.
    if (!FCadastroDAO || !FCadastroDAO->Active() || edCodImportacao->IsBlank())
        return false;
    const DataSetState estado = FCadastroDAO->DataSet().State();
    return estado == dsInsert || estado == dsEdit || !FieldsContainer->IsNovo();
}

void TfrGeradorIntegracaoLancContabilPlan::grGridCadBeforeTitleClick(int coluna, const QPoint &posicao)
{
    if (coluna < 0 || coluna >= C_COLUNAS_PLANILHA)
        return;
    FColunaClicada = coluna;
    pmGrid->popup(posicao);
}

int TfrGeradorIntegracaoLancContabilPlan::OpcaoDaColuna(int coluna) const
{
    return coluna >= 0 && coluna < C_COLUNAS_PLANILHA ? seColunas[size_t(coluna)]->value() : 0;
}

QString TfrGeradorIntegracaoLancContabilPlan::TituloColuna(int coluna) const
{
    return coluna >= 0 && coluna < grGridCad->ColunaCount() ? grGridCad->Coluna(coluna).Caption : QString();
}

void TfrGeradorIntegracaoLancContabilPlan::tituloOpcao(int coluna, int indice)
{
    const QString titulo = indice > 0 && indice < int(C_OPCOES.size()) ? uGeradorPlan_Niveis(indice).last()
                                                                        : LetrasColunaPlanilha(coluna);
    grGridCad->SetColunaCaption(coluna, titulo);
}

void TfrGeradorIntegracaoLancContabilPlan::ClickGrid(QAction *acao)
{
    pmGrid->hide();
    const int coluna = FColunaClicada;
    const int indice = uGeradorPlan_IndiceDaAcao(acao);
    if (coluna < 0 || coluna >= C_COLUNAS_PLANILHA || indice < 0 || !PodeEscolherOpcao())
        return;
    const int atual = OpcaoDaColuna(coluna);
    if (atual == indice)
        return;
    if (atual > 0)
        AdicionaMenuGrid(atual);
    seColunas[size_t(coluna)]->setValue(indice);
    tituloOpcao(coluna, indice);
    if (indice > 0)
        RemoveMenuItem(indice);
    RemoveSingleSubmenuItems();
}

// --- loading and clearing ---------------------------------------------------------------------------

void TfrGeradorIntegracaoLancContabilPlan::ClearGrid()
{
    if (FPreviaDAO)
        FPreviaDAO->CommandText(getSQLConsulta(), eaOpen);
    for (int c = 0; c < grGridCad->ColunaCount(); ++c)
        grGridCad->SetColunaCaption(c, LetrasColunaPlanilha(c));
}

void TfrGeradorIntegracaoLancContabilPlan::FieldsContainerAfterLoadFields()
{
    LoadPopup();
    ClearGrid();
    for (int c = 0; c < C_COLUNAS_PLANILHA; ++c) {
        const int indice = OpcaoDaColuna(c);
        if (indice <= 0)
            continue;
        tituloOpcao(c, indice);
        RemoveMenuItem(indice);
    }
    RemoveSingleSubmenuItems();
    carregaPrevia(edARQUIVO->Diretorio());
}

void TfrGeradorIntegracaoLancContabilPlan::FieldsContainerClearFields()
{
    // The column clicked is kept: the title click that left the code edit
    // starts the record only after the menu is already up.
    LoadPopup();
    ClearGrid();
}

// --- preview ------------------------------------------------------------------------------------------

void TfrGeradorIntegracaoLancContabilPlan::edARQUIVOExit() { carregaPrevia(edARQUIVO->Diretorio()); }

bool TfrGeradorIntegracaoLancContabilPlan::carregaPrevia(const QString &arquivo)
{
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
        const int colunas = qMin(int(celulas.size()), C_COLUNAS_PLANILHA);
        for (int c = 0; c < colunas; ++c)
            ds.FN(ColunaLayoutPlanilha(c)).SetAsString(celulas[c].left(C_TAMANHO_CELULA));
        ds.Post();
        status->setPrimaryStatusProgress(l + 1);
    }
    ds.First();
    status->Finalize();
    return true;
}

void uGeradorIntegracaoLancContabilPlan_Initialization()
{
    RegisterClass<TfrGeradorIntegracaoLancContabilPlan>(QStringLiteral("TfrGeradorIntegracaoLancContabilPlan"));
}

void uGeradorIntegracaoLancContabilPlan_Finalization()
{
    UnRegisterClass(QStringLiteral("TfrGeradorIntegracaoLancContabilPlan"));
}

} // namespace zorv
