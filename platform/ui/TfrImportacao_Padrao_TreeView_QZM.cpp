/*
 * Runs the review and storing of an import around a worker object that supplies named groups of
 * rows. FormCreate obtains the worker and MontaArvore turns its groups into tree nodes; selecting
 * one leads through nodoEscolhido and AtualizaDados to PesquisaDAONodo, which records the bound
 * data set in m_atual. The CSV export and GetArrayOfCDS read that same pointer, so they follow the
 * selection, while the import itself hands the whole job to the worker.
 */
#include "platform/ui/TfrImportacao_Padrao_TreeView_QZM.h"

#include "platform/db/Connection.h"
#include "platform/services/TUtilImportacao_Padrao_Treeview.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TControleUsuario.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TInconsistencias_QZM.h"
#include "platform/ui/Toolbar.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QSaveFile>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zorv {

TfrImportacao_Padrao_TreeView_QZM::TfrImportacao_Padrao_TreeView_QZM(QWidget *parent) : TfrSimples_QZM(parent)
{
    auto *tela = new QVBoxLayout(this);
    tela->setContentsMargins(0, 0, 0, 0);
    tela->setSpacing(0);
    tlbImportacao = new Toolbar(this);
    tlbImportacao->setObjectName(QStringLiteral("tlbImportacao"));
    spImportar = tlbImportacao->AddButton(QStringLiteral("spImportar"), QStringLiteral("Importar"),
                                          QStringLiteral("Gravar os dados importados"), QStyle::SP_DialogApplyButton,
                                          QKeySequence(Qt::Key_F9));
    tlbImportacao->SetPermissao(spImportar, pmIncluir);
    btSalvarComo = tlbImportacao->AddButton(QStringLiteral("btSalvarComo"), QStringLiteral("Salvar como"),
                                            QStringLiteral("Salvar as linhas do grupo em um arquivo"),
                                            QStyle::SP_DialogSaveButton);
    btSalvarComo->setVisible(false);
    tlbImportacao->AddSeparator();
    spCancelar = tlbImportacao->AddButton(QStringLiteral("spCancelar"), QStringLiteral("Cancelar"),
                                          QStringLiteral("Sair da tela"), QStyle::SP_DialogCancelButton,
                                          QKeySequence(Qt::Key_Escape));
    tela->addWidget(tlbImportacao);

    spDivisao = new QSplitter(Qt::Horizontal, this);
    spDivisao->setObjectName(QStringLiteral("spDivisao"));
    tvGrupos = new QTreeWidget(spDivisao);
    tvGrupos->setObjectName(QStringLiteral("tvGrupos"));
    tvGrupos->setHeaderHidden(true);
    tvGrupos->setColumnCount(1);
    grGrid = new TDBGrid_Padrao_QZM(spDivisao);
    grGrid->setObjectName(QStringLiteral("grGrid"));
    spDivisao->setStretchFactor(1, 1);
    tela->addWidget(spDivisao, 1);

    Inconsistencias_QZM = new TInconsistencias_QZM(this);
    Inconsistencias_QZM->setObjectName(QStringLiteral("Inconsistencias_QZM"));

    // Going through lambdas lets a subclass's override of spImportacaoClick or spCancelarClick run
    // without connecting again.
    connect(spImportar, &QToolButton::clicked, this, [this] { spImportacaoClick(); });
    connect(btSalvarComo, &QToolButton::clicked, this, [this] { btSalvarComoClick(); });
    connect(spCancelar, &QToolButton::clicked, this, [this] { spCancelarClick(); });
    connect(tvGrupos, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *atual, QTreeWidgetItem *) { nodoEscolhido(atual); });
}

TfrImportacao_Padrao_TreeView_QZM::~TfrImportacao_Padrao_TreeView_QZM() = default;

void TfrImportacao_Padrao_TreeView_QZM::FormCreate()
{
    TfrSimples_QZM::FormCreate();
    // Asked for here and not in the constructor, where a virtual call would not reach the
    // subclass's override.
    FUtilImportacao = CreateUtilImportacao();
    if (FUtilImportacao) {
        if (!FUtilImportacao->parent())
            FUtilImportacao->setParent(this);
        FUtilImportacao->SetInconsistencias(Inconsistencias_QZM);
    }
    MontaArvore();
}

void TfrImportacao_Padrao_TreeView_QZM::FormKeyDown(QKeyEvent *event)
{
    TfrSimples_QZM::FormKeyDown(event);
    if (tlbImportacao->HandleKey(event))
        TeclaTratada();
}

void TfrImportacao_Padrao_TreeView_QZM::SetListaObj(const TListaObj &lista)
{
    TfrSimples_QZM::SetListaObj(lista);
    // Without a findings list at index 1 the worker keeps the screen's own, set in FormCreate.
    if (auto *l = lista.As<TInconsistencias_QZM>(1); l && FUtilImportacao)
        FUtilImportacao->SetInconsistencias(l);
    MontaArvore();
    AfterListaObj();
}

void TfrImportacao_Padrao_TreeView_QZM::MontaArvore()
{
    // Taken as text before clear() deletes the items, so that the same group can be chosen again
    // after a rebuild.
    const QString atual = tvGrupos->currentItem() ? tvGrupos->currentItem()->text(0) : QString();
    tvGrupos->clear();
    if (!FUtilImportacao) {
        nodoEscolhido(nullptr);
        return;
    }
    setGroups();
    setGroupSQL();
    setDaoFactory();
    QTreeWidgetItem *escolher = nullptr;
    for (const QString &g : FUtilImportacao->Grupos()) {
        auto *item = new QTreeWidgetItem(tvGrupos, QStringList{g});
        // The first group is the fallback and a match replaces it: with groups A, B, C and B
        // chosen before, escolher goes from A to B; if B is gone, A stays.
        if (!escolher || g == atual)
            escolher = item;
    }
    // Making the item current emits currentItemChanged, which binds the grid. With no groups there
    // is no item to emit for, so the lookup is run directly to clear the grid and m_atual.
    if (escolher)
        tvGrupos->setCurrentItem(escolher);
    else
        nodoEscolhido(nullptr);
}

void TfrImportacao_Padrao_TreeView_QZM::nodoEscolhido(QTreeWidgetItem *item)
{
    Q_UNUSED(item);
    AtualizaDados();
}

void TfrImportacao_Padrao_TreeView_QZM::AtualizaDados()
{
    QTreeWidgetItem *item = tvGrupos->currentItem();
    const QString grupo = item ? item->text(0) : QString();
    // The old rows and columns go first, so nothing shaped for the previous group is left when the
    // new one has no data set and SetFieldsContainerGrid is skipped.
    grGrid->SetDataSet(nullptr);
    grGrid->ClearColunas();
    if (PesquisaDAONodo(grupo))
        SetFieldsContainerGrid(grupo);
}

QList<ClientDataSet *> TfrImportacao_Padrao_TreeView_QZM::GetArrayOfCDS()
{
    return m_atual ? QList<ClientDataSet *>{m_atual} : QList<ClientDataSet *>{};
}

namespace {

QString importacaoPadraoCsv(QString texto)
{
    // Only texts holding a separator, a quote or a line feed are quoted. Inner quotes are doubled
    // before the outer pair is added, or that pair would be doubled too: a;"b" becomes "a;""b""".
    if (texto.contains(QLatin1Char(';')) || texto.contains(QLatin1Char('"')) || texto.contains(QLatin1Char('\n'))) {
        texto.replace(QLatin1String("\""), QLatin1String("\"\""));
        texto = QLatin1Char('"') + texto + QLatin1Char('"');
    }
    return texto;
}

} // namespace

bool TfrImportacao_Padrao_TreeView_QZM::btSalvarComoClick()
{
    if (!m_atual || m_atual->IsEmpty()) {
        DlgWarOk(QStringLiteral("Não há dados para salvar."));
        return false;
    }
    const QTreeWidgetItem *item = tvGrupos->currentItem();
    const QString arquivo = SalvarArquivoDlg(QStringLiteral("Salvar como"),
                                             (item ? item->text(0) : QStringLiteral("importacao")) + QStringLiteral(".csv"),
                                             QStringLiteral("Arquivos CSV (*.csv);;Todos os arquivos (*)"));
    if (arquivo.isEmpty())
        return false;
    // QSaveFile writes to a temporary file and replaces the target in commit(), so a failure
    // before that leaves an existing file as it was.
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) {
        DlgWarOk(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(arquivo, f.errorString()));
        return false;
    }
    // What the grid shows: its visible columns, captions and texts.
    QList<int> colunas;
    QStringList titulos;
    for (int i = 0; i < grGrid->ColunaCount(); ++i)
        if (grGrid->Coluna(i).Visible && !grGrid->isColumnHidden(i)) {
            // Keeps grid column indexes, so the cells below come out in the same order as the
            // captions.
            colunas << i;
            titulos << importacaoPadraoCsv(grGrid->Coluna(i).Caption.isEmpty() ? grGrid->Coluna(i).FieldName
                                                                              : grGrid->Coluna(i).Caption);
        }
    QByteArray saida = titulos.join(QLatin1Char(';')).toUtf8() + '\n';
    // Records are counted in the data set but read as text from the grid, which must therefore
    // show one row per record.
    const int linhas = m_atual->RecordCount();
    for (int r = 0; r < linhas; ++r) {
        QStringList campos;
        for (int col : colunas)
            campos << importacaoPadraoCsv(grGrid->TextoCelula(r, col));
        saida += campos.join(QLatin1Char(';')).toUtf8() + '\n';
    }
    f.write(saida);
    if (!f.commit()) {
        DlgWarOk(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(arquivo, f.errorString()));
        return false;
    }
    return true;
}

ClientDataSet *TfrImportacao_Padrao_TreeView_QZM::PesquisaDAONodo(const QString &texto)
{
    // An empty text, as when no node is chosen, gives null without asking the worker, and the grid
    // is left unbound.
    m_atual = FUtilImportacao && !texto.isEmpty() ? FUtilImportacao->PesquisaDAONodo(texto) : nullptr;
    grGrid->SetDataSet(m_atual);
    return m_atual;
}

void TfrImportacao_Padrao_TreeView_QZM::spImportacaoClick()
{
    if (!spImportar->isEnabled())
        return;
    if (!FUtilImportacao || FUtilImportacao->Grupos().isEmpty()) {
        DlgWarOk(QStringLiteral("Não há dados para importar."));
        return;
    }
    Connection *c = Connection::defaultConnection();
    if (!c) {
        DlgWarOk(QStringLiteral("Não há conexão com o banco de dados."));
        return;
    }
    // The list is taken from the worker, as the opener's may have replaced the screen's own;
    // clearing it keeps findings of an earlier attempt out of this one.
    TInconsistencias_QZM *lista = FUtilImportacao->Inconsistencias();
    lista->Clear();
    try {
        m_importou = FUtilImportacao->Importar(*c);
    } catch (const std::exception &e) {
        // An earlier success must not remain in Importou() after a failed attempt; the screen
        // stays open.
        m_importou = false;
        DlgErroOk(QStringLiteral("Não foi possível importar os dados.\n") + QString::fromUtf8(e.what()));
        return;
    }
    if (!m_importou) {
        // A silent list (the import screens hand one) shows nothing itself.
        if (lista->Silencioso() && lista->CountErros() > 0)
            DlgWarOk(QStringLiteral("Importação não realizada. Verifique o(s) seguinte(s) item(s):\n") +
                     lista->TextoErros());
        else
            lista->Execute();
        return;
    }
    if (lista->Count() > 0)
        lista->Execute();
    DlgInfOk(QStringLiteral("Importação realizada com sucesso."));
    // Comes last because the base implementation closes the screen; m_importou is already set for
    // whoever reads Importou() then.
    FimImportacao();
}

} // namespace zorv
