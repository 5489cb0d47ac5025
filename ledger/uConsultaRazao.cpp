/*
 * Shows a ledger as a tree of accounts and days beside a grid of entries, with totals below.
 * AbrirRazaoVideo creates the panel, links it to the manager, has the manager run the ledger and
 * builds the tree from the manager's dataset. Choosing a node filters that shared dataset for the
 * grid, while the totals are summed on a cloned cursor, FDBTotais, with a filter and an order of
 * its own. FCaFilter is off while the tree is rebuilt, so node changes do not filter in the middle
 * of the work. ReFiltrar runs the same ledger again and returns to the chosen node.
 */
#include "ledger/uConsultaRazao.h"

#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/accounting/TDadosLancamento.h"
#include "platform/db/ClientDataSet.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Guarda.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "platform/ui/Toolbar.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zorv {

namespace {

const QString kIndiceNome = QStringLiteral("iNOMCTA");
// Setting this order in setFiltro replaces the printing order, which therefore shapes the tree but
// not the grid once a node is shown.
const QString kOrdemContaDia = QStringLiteral("bdconta;bddata;bdordsaldo");
// The day nodes show their date in this format, and the filters copy that text as their date
// literal. Changing it changes what the dataset has to parse.
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

constexpr int kPapelConta = Qt::UserRole;       // root nodes: the account code
constexpr int kPapelData = Qt::UserRole + 1;    // day nodes: the date

// The grid's columns: field, caption. A column whose caption or field is not
// one of these is hidden when the rows are filtered (an opener's grid may
// bring more).
struct ColunaRazao {
    const char *campo;
    const char *titulo;
};
// The field names must be in upper case, because colunaDoRazao compares them with the upper-cased
// name of the grid's column. Captions contain accents and are read as UTF-8.
const ColunaRazao kColunas[] = {
    {"BDDATA", "Data"},          {"BDEMPRESA", "Filial"},  {"BDCHAVE", "Chave"},
    {"BDCONTRA", "Contra"},      {"BDDEBITO", "Débito"},   {"BDCREDITO", "Crédito"},
    {"BDSALDO", "Saldo"},        {"BDDC", "D/C"},          {"BDCODHIST", "Cod.Hist."},
    {"BDHISTORICO", "Histórico"}, {"BDCOMPL", "Complemento"},
};

// One match is enough: a column on BDSALDO with another caption stays, and so does a column
// captioned Saldo on another field. Captions are compared with their case, field names without it.
bool colunaDoRazao(const TColunaGrid &c)
{
    for (const ColunaRazao &k : kColunas)
        if (c.Caption == QString::fromUtf8(k.titulo) || c.FieldName.toUpper() == QLatin1String(k.campo))
            return true;
    // The one-value column of other ledgers ("Valor", unsigned).
    return c.Caption == QLatin1String("Valor") || c.FieldName.toUpper() == QLatin1String("BDVALORSEMSINAL");
}

QLabel *rotulo(QWidget *parent, const QString &texto, Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *l = new QLabel(texto, parent);
    l->setAlignment(alinhamento);
    return l;
}

QLabel *valor(QWidget *parent, const char *nome)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(nome));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(110);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

} // namespace

// No widgets are made here; the tree, the grid and the labels do not exist until FormCreate has
// run.
TfrConsultaRazao::TfrConsultaRazao(QWidget *parent) : TfrSimples_QZM(parent)
{
    setObjectName(QStringLiteral("frConsultaRazao"));
    setWindowTitle(QStringLiteral("Razão em Vídeo"));
}

TfrConsultaRazao::~TfrConsultaRazao()
{
    // The manager outlives the panel: its grid link and the filter the panel
    // left on its rows go with the panel.
    if (FContasPlanosDAO && FContasPlanosDAO->GetGridConsulta() == grRazao)
        FContasPlanosDAO->SetGridConsulta(nullptr);
    if (FDataSet) {
        FDataSet->SetFiltered(false);
        FDataSet->SetFilter(QString());
    }
}

void TfrConsultaRazao::FormCreate()
{
    TfrSimples_QZM::FormCreate();
    FCreate = true;

    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    tbBarraRazao = new Toolbar(this);
    tbBarraRazao->setObjectName(QStringLiteral("tbBarraRazao"));
    spEditar = tbBarraRazao->AddButton(QStringLiteral("spEditar"), QStringLiteral("Editar lançamento...  ( Enter )"),
                                       QStringLiteral("Abre o lançamento da linha para correção"),
                                       QStyle::SP_FileDialogDetailedView);
    spExpandir = tbBarraRazao->AddButton(QStringLiteral("spExpandir"), QStringLiteral("Expandir tudo"),
                                         QStringLiteral("Mostra os dias de todas as contas"), QStyle::SP_ArrowDown);
    spCumprimir = tbBarraRazao->AddButton(QStringLiteral("spCumprimir"), QStringLiteral("Recolher tudo"),
                                          QStringLiteral("Mostra só as contas"), QStyle::SP_ArrowUp);
    raiz->addWidget(tbBarraRazao);

    spDivisao = new QSplitter(Qt::Horizontal, this);
    spDivisao->setObjectName(QStringLiteral("spDivisao"));
    pnGrupo = new QFrame(spDivisao);
    pnGrupo->setObjectName(QStringLiteral("pnGrupo"));
    auto *grupo = new QVBoxLayout(pnGrupo);
    grupo->setContentsMargins(2, 2, 2, 2);
    lbFiltro = rotulo(pnGrupo, QStringLiteral(" Filtro"));
    lbFiltro->setObjectName(QStringLiteral("lbFiltro"));
    grupo->addWidget(lbFiltro);
    tvGrupos = new QTreeWidget(pnGrupo);
    tvGrupos->setObjectName(QStringLiteral("tvGrupos"));
    tvGrupos->setHeaderHidden(true);
    tvGrupos->setColumnCount(1);
    tvGrupos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvGrupos->setSelectionMode(QAbstractItemView::SingleSelection);
    // The chosen node keeps the highlight colours when the grid has the focus.
    QPalette pal = tvGrupos->palette();
    for (auto papel : {QPalette::Highlight, QPalette::HighlightedText})
        pal.setColor(QPalette::Inactive, papel, pal.color(QPalette::Active, papel));
    tvGrupos->setPalette(pal);
    // The Selected mode carries the open folder, so the tree swaps the picture by itself as the
    // selection moves. setTreeView picks this icon by its position in imGrupos, index 2.
    QIcon no;
    no.addPixmap(style()->standardPixmap(QStyle::SP_DirClosedIcon), QIcon::Normal);
    no.addPixmap(style()->standardPixmap(QStyle::SP_DirOpenIcon), QIcon::Selected);
    imGrupos = {QIcon(style()->standardPixmap(QStyle::SP_DirClosedIcon)),
                QIcon(style()->standardPixmap(QStyle::SP_DirOpenIcon)), no};
    grupo->addWidget(tvGrupos, 1);

    grRazao = new TDBGrid_Padrao_QZM(spDivisao);
    grRazao->setObjectName(QStringLiteral("grRazao"));
    for (const ColunaRazao &c : kColunas)
        grRazao->AddColuna(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo));
    grRazao->setShowGrid(true);
    spDivisao->addWidget(pnGrupo);
    spDivisao->addWidget(grRazao);
    // The factors keep on resizing the same 1 to 3 ratio that the initial widths, 260 and 780,
    // start with.
    spDivisao->setStretchFactor(0, 1);
    spDivisao->setStretchFactor(1, 3);
    spDivisao->setSizes({260, 780});
    raiz->addWidget(spDivisao, 1);

    // The totals, centred in the bottom panel at any width.
    pnRodape = new QFrame(this);
    pnRodape->setObjectName(QStringLiteral("pnRodape"));
    pnRodape->setFrameShape(QFrame::StyledPanel);
    auto *rodape = new QHBoxLayout(pnRodape);
    rodape->addStretch(1);
    pnTotais = new QFrame(pnRodape);
    pnTotais->setObjectName(QStringLiteral("pnTotais"));
    auto *g = new QGridLayout(pnTotais);
    g->setContentsMargins(4, 4, 4, 4);
    g->setHorizontalSpacing(8);
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    g->addWidget(rotulo(pnTotais, QStringLiteral("Débito:"), direita), 0, 1);
    g->addWidget(rotulo(pnTotais, QStringLiteral("Crédito:"), direita), 0, 2);
    const char *linhas[] = {"Total Ano", "Total Mês", "Total Dia", "Total Conta"};
    lbTotDebAno = valor(pnTotais, "lbTotDebAno");
    lbTotCreAno = valor(pnTotais, "lbTotCreAno");
    lbTotDebMes = valor(pnTotais, "lbTotDebMes");
    lbTotCreMes = valor(pnTotais, "lbTotCreMes");
    lbTotDebDia = valor(pnTotais, "lbTotDebDia");
    lbTotCreDia = valor(pnTotais, "lbTotCreDia");
    lbTotDebCta = valor(pnTotais, "lbTotDebCta");
    lbTotCreCta = valor(pnTotais, "lbTotCreCta");
    QLabel *valores[4][2] = {{lbTotDebAno, lbTotCreAno},
                             {lbTotDebMes, lbTotCreMes},
                             {lbTotDebDia, lbTotCreDia},
                             {lbTotDebCta, lbTotCreCta}};
    // Entry i of the captions and entry i of the label pairs belong together. They go to grid row
    // i + 1, since row 0 holds the headings.
    for (int i = 0; i < 4; ++i) {
        g->addWidget(rotulo(pnTotais, QString::fromUtf8(linhas[i])), i + 1, 0);
        g->addWidget(valores[i][0], i + 1, 1);
        g->addWidget(valores[i][1], i + 1, 2);
    }
    // Column 3 has no widget and keeps the totals apart from the balances in columns 4 and 5.
    g->setColumnMinimumWidth(3, 24);
    auto *saldo = rotulo(pnTotais, QStringLiteral("Saldo"), Qt::AlignCenter);
    QFont negrito = saldo->font();
    negrito.setBold(true);
    saldo->setFont(negrito);
    g->addWidget(saldo, 0, 4, 1, 2);
    lbSaldo = valor(pnTotais, "lbSaldo");
    lbSaldoAtual = valor(pnTotais, "lbSaldoAtual");
    g->addWidget(rotulo(pnTotais, QStringLiteral("Anterior:"), direita), 1, 4);
    g->addWidget(lbSaldo, 1, 5);
    g->addWidget(rotulo(pnTotais, QStringLiteral("Atual:"), direita), 2, 4);
    g->addWidget(lbSaldoAtual, 2, 5);
    rodape->addWidget(pnTotais);
    rodape->addStretch(1);
    raiz->addWidget(pnRodape);

    for (QLabel *l : {lbSaldo, lbSaldoAtual, lbTotDebAno, lbTotCreAno, lbTotDebMes, lbTotCreMes, lbTotDebDia,
                      lbTotCreDia, lbTotDebCta, lbTotCreCta})
        l->clear();

    connect(spEditar, &QToolButton::clicked, this, [this] { spEditarClick(); });
    connect(spExpandir, &QToolButton::clicked, this, [this] { spExpandirClick(); });
    connect(spCumprimir, &QToolButton::clicked, this, [this] { spCumprimirClick(); });
    // Filters for each newly chosen node, with the mouse or the keyboard alike. setFiltro also
    // refreshes the totals, so they need no call here.
    connect(tvGrupos, &QTreeWidget::currentItemChanged, this, [this] {
        if (!FCaFilter)
            return;
        setFiltro(0);
        setControls();
    });
    // Enter and a double click on a row.
    connect(grRazao, &TDBGrid_Padrao_QZM::Escolher, this, [this] { spEditarClick(); });
    // These keys change the current row, whose date is the reference for the year, month and day
    // totals. They are handled on release, when the press has already moved the row.
    connect(grRazao, &TDBGrid_Padrao_QZM::KeyUp, this, [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown)
            setTotais();
    });
    tvGrupos->installEventFilter(this);
    grRazao->installEventFilter(this);
    resize(1040, 620);
}

void TfrConsultaRazao::FormShow()
{
    TfrSimples_QZM::FormShow();
    setaTamanhoTelaCheia(this);
    setControls();
}

void TfrConsultaRazao::setaTamanhoTelaCheia(QWidget *form) { setTamanhoTelaCheia(form); }

// The totals depend on which side has the focus, so they are redone on entry. The tree also
// applies its node's filter again; the grid keeps the rows it has and only changes the reference
// date.
bool TfrConsultaRazao::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && FCaFilter) {
        if (watched == tvGrupos) {
            setFiltro(0);
            setControls();
        } else if (watched == grRazao) {
            setTotais();
        }
    } else if (event->type() == QEvent::KeyPress && (watched == tvGrupos || watched == grRazao)) {
        // The panel's own keys win over the tree's and the grid's.
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_F11 || (k->key() == Qt::Key_L && (k->modifiers() & Qt::ControlModifier))) {
            FormKeyDown(k);
            // Returning true ends the key here, so neither the tree nor the grid acts on it as
            // well.
            return true;
        }
    }
    return TfrSimples_QZM::eventFilter(watched, event);
}

void TfrConsultaRazao::FormKeyDown(QKeyEvent *event)
{
    setControls();
    if (event->key() == Qt::Key_F11) {
        tvGrupos->setFocus(Qt::ShortcutFocusReason);
        event->accept();
        TeclaTratada();
        return;
    }
    if (event->key() == Qt::Key_L && (event->modifiers() & Qt::ControlModifier)) {
        AlternaLinhasGrade();
        event->accept();
        TeclaTratada();
        return;
    }
    // Enter opens an entry only from the grid; with the focus elsewhere it goes on to the base.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && grRazao->hasFocus()) {
        spEditarClick();
        TeclaTratada();
        return;
    }
    // Escape with a modifier is left to the base. TeclaTratada comes before close, while the panel
    // is certain to exist.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        TeclaTratada();
        close();
        return;
    }
    TfrSimples_QZM::FormKeyDown(event);
}

// The header font runs opposite to the lines: hiding them makes the captions bold, and showing
// them again makes the captions plain.
void TfrConsultaRazao::AlternaLinhasGrade()
{
    QFont titulo = grRazao->horizontalHeader()->font();
    const bool comLinhas = grRazao->showGrid();
    grRazao->setShowGrid(!comLinhas);
    titulo.setBold(comLinhas);
    grRazao->horizontalHeader()->setFont(titulo);
}

// --- opening -----------------------------------------------------------------------

TfrConsultaRazao *TfrConsultaRazao::AbrirRazaoVideo(QWidget *owner, TContasPlanosMGR *razaoDAO,
                                                    const RazaoParametros &p)
{
    // Callers must be ready for null: it is returned without a manager, for a ledger without rows
    // and when Exibe does not show the panel.
    if (!razaoDAO)
        return nullptr;
    auto *painel = new TfrConsultaRazao(owner);
    {
        // Deletes the panel if an exception leaves this block, for instance from getRazao. On a
        // normal exit it does nothing, as the panel is still used below.
        auto descarta = aoFalhar([painel] { delete painel; });
        painel->Inicializar();
        painel->SetRazao(razaoDAO, p);
        {
            auto status = TfrStatusProcesso::createStatusProcess(owner, TfrStatusProcesso::kTexto);
            status->setCaption(QStringLiteral("Aguarde..."));
            status->setPrimaryStatusLabel(QStringLiteral("Executando o razão..."));
            // The manager's callback is cleared before the run, because the result is shown by
            // this panel.
            razaoDAO->SetOnRazaoVideo(nullptr);
            razaoDAO->getRazao(owner, p);
            status->Finalize();
        }
        // The order must be set before Execute, since setTreeView creates the accounts in the
        // order in which it meets their rows.
        painel->ordenaPorImpressao();
        painel->Execute();
    }
    if (!painel->FDataSet || !painel->FDataSet->Active() || painel->FDataSet->IsEmpty()) {
        delete painel;
        return nullptr;
    }
    if (!TPackagesUtil::Exibe(painel, nullptr, TListaObj(), {}))
        return nullptr;
    return painel;
}

void TfrConsultaRazao::SetRazao(TContasPlanosMGR *razaoDAO, const RazaoParametros &p)
{
    Inicializar();
    // A panel can be given another manager. Without this disconnect, the end of the former one
    // would still clear and close the panel.
    if (FContasPlanosDAO)
        disconnect(FContasPlanosDAO, nullptr, this, nullptr);
    FContasPlanosDAO = razaoDAO;
    FParametros = p;
    FDataSet = razaoDAO ? &razaoDAO->DataSet() : nullptr;
    grRazao->SetDAOFactory(razaoDAO);
    if (razaoDAO) {
        razaoDAO->SetGridConsulta(grRazao);
        // Without its rows the panel has nothing to show.
        connect(razaoDAO, &QObject::destroyed, this, [this] {
            // Turned off before the tree is cleared, because clearing it changes the current node
            // and would start a filter on the manager's dataset while the manager is being
            // destroyed.
            FCaFilter = false;
            tvGrupos->clear();
            close();
        });
    }
}

// Removes the filter and sets the order for building the tree: account name, day and bdordsaldo
// for oiEmpresa, otherwise no index fields at all.
void TfrConsultaRazao::ordenaPorImpressao()
{
    ClientDataSet *ds = FDataSet.data();
    if (!ds || !ds->Active())
        return;
    ds->SetFiltered(false);
    ds->SetFilter(QString());
    if (FParametros.ordemImpressao == oiEmpresa) {
        // The manager's dataset is reused between runs, so the index may already be there. That
        // failure is expected, and the existing index is selected below.
        try {
            ds->AddIndex(kIndiceNome, QStringLiteral("bdnome_conta;bddata;bdordsaldo"), IndexOptions{true, false});
        } catch (const EDataSet &) {
            // defined by an earlier run
        }
        ds->SetIndexName(kIndiceNome);
    } else {
        ds->SetIndexFieldNames(QString());
    }
    ds->First();
}

// A ledger without rows leaves the tree unbuilt; AbrirRazaoVideo makes the same test afterwards
// and discards the panel.
void TfrConsultaRazao::Execute()
{
    if (FDataSet && FDataSet->Active() && !FDataSet->IsEmpty())
        setTreeView();
}

// --- the tree -------------------------------------------------------------------------

QDate TfrConsultaRazao::dataDoNo(const QTreeWidgetItem *item)
{
    // Only day nodes have a parent, so an account node and null both give an invalid date, which
    // selecionaNo takes as no day chosen.
    return item && item->parent() ? item->data(0, kPapelData).toDate() : QDate();
}

int TfrConsultaRazao::contaDoNo(const QTreeWidgetItem *item)
{
    // Without a node the result is 0, which the filter methods and ReFiltrar treat as no account
    // given.
    if (!item)
        return 0;
    // Only the roots carry the account code, so a day node goes up to its parent for it.
    const QTreeWidgetItem *raiz = item->parent() ? item->parent() : item;
    return raiz->data(0, kPapelConta).toInt();
}

QString TfrConsultaRazao::getCodCta(const QString &texto)
{
    // Cuts at the first separator: "1234 - Caixa - Geral" gives "1234". A text without one comes
    // back whole.
    const int fim = texto.indexOf(QStringLiteral(" - "));
    return fim < 0 ? texto : texto.left(fim);
}

void TfrConsultaRazao::setTreeView()
{
    FCaFilter = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ClientDataSet *ds = FDataSet.data();
    // Runs when the method is left, also by an exception, so the controls, both panels and the
    // cursor come back in any case. The steps are in a needed order: the totals cursor exists and
    // filtering is allowed before a node is chosen, because choosing it filters and sums at once.
    auto concluir = [this] {
        delete FDBTotais.data();
        if (FDataSet && FDataSet->Active()) {
            // The clone reads the same rows with its own filter, order and position, so summing
            // never moves the grid's current row. It is made anew for each tree because the rows
            // may come from a new run.
            FDBTotais = new ClientDataSet(this);
            FDBTotais->setObjectName(QStringLiteral("FDBTotais"));
            FDBTotais->CloneCursor(*FDataSet, false);
        }
        FCaFilter = true;
        if (tvGrupos->topLevelItemCount() > 0)
            tvGrupos->setCurrentItem(tvGrupos->topLevelItem(0));
        if (FDataSet)
            FDataSet->EnableControls();
        pnGrupo->setEnabled(true);
        grRazao->setEnabled(true);
        QApplication::restoreOverrideCursor();
        tvGrupos->setFocus();
        // With an empty tree no node was chosen above, and this call is what brings the order, the
        // totals and the columns up to date.
        setFiltro(0);
    };
    if (ds)
        ds->DisableControls();
    auto fim = aoSair(concluir);
    {
        pnGrupo->setEnabled(false);
        grRazao->setEnabled(false);
        // The block covers only the rebuilding. The blocker is gone before concluir runs, so the
        // node chosen there does reach the handler.
        const QSignalBlocker bloqueio(tvGrupos);
        tvGrupos->clear();
        if (ds && ds->Active()) {
            // A filter left by an earlier node would hide the other accounts, and the tree would
            // come out with that account alone.
            ds->SetFiltered(false);
            ds->SetFilter(QString());
            ds->SetFiltered(true);

            // One root per account (a ledger split by company or participant
            // adds no second root), one child per day in date order.
            const int fConta = ds->FieldIndex(u"BDCONTA");
            const int fNome = ds->FieldIndex(u"BDNOME_CONTA");
            const int fData = ds->FieldIndex(u"BDDATA");
            // An account's rows need not be together: under the name index, two accounts with the
            // same name interleave by date. The map finds the first root again when the account
            // returns.
            QHash<int, QTreeWidgetItem *> raizes;
            // Keeps each root's dates sorted and in step with its children, so a position in the
            // list is also the child's index.
            QHash<QTreeWidgetItem *, QList<QDate>> dias;
            QTreeWidgetItem *raiz = nullptr;
            int contaAnterior = 0;
            QDate dataAnterior;
            // Loads the remaining rows first, so that the count below covers the whole ledger.
            ds->FetchAll();
            const int total = ds->VisibleCount();
            for (int r = 0; r < total; ++r) {
                const int conta = ds->ValueAt(r, fConta).toInt();
                const QDate data = ds->ValueAt(r, fData).toDate();
                // Consecutive rows of one account skip the lookup. The test for a missing root is
                // needed for the first row, whose code could equal the initial 0.
                if (!raiz || conta != contaAnterior) {
                    raiz = raizes.value(conta);
                    if (!raiz) {
                        raiz = new QTreeWidgetItem(tvGrupos, {QStringLiteral("%1 - %2").arg(conta).arg(
                                                                  ds->ValueAt(r, fNome).toString())});
                        raiz->setData(0, kPapelConta, conta);
                        raizes.insert(conta, raiz);
                    }
                    contaAnterior = conta;
                    // An account may begin on the very day the one before it ended; without this
                    // reset that day would be taken as already added.
                    dataAnterior = QDate();
                }
                // A row without a valid date adds no day, though its account has its root by now.
                if (data == dataAnterior || !data.isValid())
                    continue;
                dataAnterior = data;
                QList<QDate> &lista = dias[raiz];
                // With 01/03 and 05/03 in the list, 03/03 gets index 1 and goes between them in
                // both the list and the tree. A day found there already adds nothing.
                const auto pos = std::lower_bound(lista.begin(), lista.end(), data);
                if (pos != lista.end() && *pos == data)
                    continue;
                const int indice = int(pos - lista.begin());
                lista.insert(indice, data);
                auto *dia = new QTreeWidgetItem({data.toString(kFormatoData)});
                dia->setData(0, kPapelData, data);
                raiz->insertChild(indice, dia);
            }
            QTreeWidgetItemIterator it(tvGrupos);
            for (; *it; ++it)
                (*it)->setIcon(0, imGrupos.value(2));
        }
    }
}

void TfrConsultaRazao::spExpandirClick()
{
    tvGrupos->expandAll();
    // Opening all the accounts can push the current node out of view, so it is brought back.
    if (QTreeWidgetItem *atual = tvGrupos->currentItem())
        tvGrupos->scrollToItem(atual);
}

void TfrConsultaRazao::spCumprimirClick() { tvGrupos->collapseAll(); }

void TfrConsultaRazao::setControls()
{
    // The buttons depend only on the tree having nodes; whether the current row can be edited is
    // checked in spEditarClick.
    const bool temNos = tvGrupos && tvGrupos->topLevelItemCount() > 0;
    spExpandir->setEnabled(temNos);
    spCumprimir->setEnabled(temNos);
    spEditar->setEnabled(temNos);
    pnRodape->setFrameShadow(QFrame::Sunken);
}

// --- filters and totals ------------------------------------------------------------

QString TfrConsultaRazao::getFiltro(int conta) const
{
    // Differs from setFiltro on a day node: this filter runs up to and including the day, the
    // other takes the day alone. With 10/03/2024 chosen, the grid shows that day's entries while
    // the totals add up everything until its end.
    if (conta != 0)
        return QStringLiteral("bdconta = %1").arg(conta);
    if (tvGrupos->topLevelItemCount() == 0)
        return QString();
    const QTreeWidgetItem *no = tvGrupos->currentItem();
    if (!no)
        return QString();
    if (no->parent())
        return QStringLiteral("bdconta = %1 and bddata <= '%2'").arg(contaDoNo(no)).arg(no->text(0));
    return QStringLiteral("bdconta = %1").arg(contaDoNo(no));
}

void TfrConsultaRazao::setFiltro(int conta)
{
    ClientDataSet *ds = FDataSet.data();
    if (!ds || !ds->Active())
        return;
    QString filtro;
    // An account passed in wins over the tree; 0 means the current node decides.
    if (conta != 0) {
        filtro = QStringLiteral("bdconta = %1").arg(conta);
    } else if (tvGrupos->topLevelItemCount() > 0) {
        const QTreeWidgetItem *no = tvGrupos->currentItem();
        if (no && no->parent())
            filtro = QStringLiteral("bdconta = %1 and bddata = '%2'").arg(contaDoNo(no)).arg(no->text(0));
        else if (no)
            filtro = QStringLiteral("bdconta = %1").arg(contaDoNo(no));
    }
    // Without a node there is nothing to filter by, so the filter in force stays, while the order,
    // the totals and the columns are still refreshed.
    if (!filtro.isEmpty()) {
        // Filtering is off while the text changes, so the rows are filtered once, with the
        // complete new condition.
        ds->SetFiltered(false);
        ds->SetFilter(filtro);
        ds->SetFiltered(true);
    }
    ds->SetIndexFieldNames(kOrdemContaDia);
    ds->First();
    // Must follow First: with the focus in the grid, the period totals take their date from the
    // current row.
    setTotais();
    aplicaColunas();
}

void TfrConsultaRazao::aplicaColunas()
{
    // Sets each column both ways, so one hidden earlier comes back if it now belongs to the
    // ledger.
    for (int i = 0; i < grRazao->ColunaCount(); ++i)
        grRazao->SetColunaVisivel(i, colunaDoRazao(grRazao->Coluna(i)));
}

QString TfrConsultaRazao::getFormatoValor(bool sinal, Currency valor)
{
    // Without the sign, -12.5 is formatted as 12.5. setTotais asks for the sign, so negative
    // balances remain visible as such.
    if (!sinal && valor.isNegative())
        valor = -valor;
    return valor.toString();
}

// Fills the balance and total labels in one pass over the clone. Account totals and balances cover
// the rows of getFiltro; the year, month and day totals narrow those rows around a reference date.
void TfrConsultaRazao::setTotais()
{
    Currency debCta, creCta, debAno, creAno, debMes, creMes, debDia, creDia;
    Currency anterior, atual;
    const QTreeWidgetItem *no = tvGrupos->currentItem();
    const bool noDeConta = no && !no->parent();
    ClientDataSet *tot = FDBTotais.data();
    if (tot && tot->Active() && tvGrupos->topLevelItemCount() > 0) {
        tot->SetFiltered(false);
        tot->SetFilter(getFiltro(0));
        tot->SetFiltered(true);
        tot->DisableControls();
        // The order decides both balances: the first row supplies the previous one through
        // BDSALDOANTERIOR, the last row the current one through BDSALDO.
        tot->SetIndexFieldNames(QStringLiteral("bdCONTA;bdDATA;bdordsaldo"));
        tot->First();
        if (!tot->EOF())
            anterior = tot->FN("BDSALDOANTERIOR").AsCurrency();

        // Which rows count for the year, month and day.
        enum { nenhum, doNo, daLinha } origem = nenhum;
        QDate referencia;
        // A day node gives the date while the tree has the focus, the current row while the grid
        // has it. In other cases there is no reference, and only the account totals are summed.
        if (tvGrupos->hasFocus() && no && no->parent()) {
            origem = doNo;
            referencia = dataDoNo(no);
        } else if (grRazao->hasFocus() && FDataSet && FDataSet->Active() && !FDataSet->IsEmpty()) {
            origem = daLinha;
            referencia = FDataSet->FN("BDDATA").AsDate();
        }
        const int fData = tot->FieldIndex(u"BDDATA");
        const int fDeb = tot->FieldIndex(u"BDDEBITO");
        const int fCre = tot->FieldIndex(u"BDCREDITO");
        const int fSaldo = tot->FieldIndex(u"BDSALDO");
        const int linhas = tot->RecordCount();
        // Rows are read by position, without moving the clone's cursor.
        for (int r = 0; r < linhas; ++r) {
            const Currency deb = tot->ValueAt(r, fDeb).value<Currency>();
            const Currency cre = tot->ValueAt(r, fCre).value<Currency>();
            debCta += deb;
            creCta += cre;
            if (origem == nenhum || !referencia.isValid())
                continue;
            const QDate d = tot->ValueAt(r, fData).toDate();
            // Each test narrows the one before. Against 10/03/2024, a row of 05/03/2024 counts for
            // the year and the month, one of 05/02/2024 for the year only, and one of 10/03/2023
            // for none of them.
            if (d.year() != referencia.year())
                continue;
            debAno += deb;
            creAno += cre;
            if (d.month() != referencia.month())
                continue;
            debMes += deb;
            creMes += cre;
            if (d != referencia)
                continue;
            debDia += deb;
            creDia += cre;
        }
        if (linhas > 0)
            atual = tot->ValueAt(linhas - 1, fSaldo).value<Currency>();
        tot->EnableControls();
    }
    lbSaldo->setText(getFormatoValor(true, anterior));
    lbSaldoAtual->setText(getFormatoValor(true, atual));
    lbTotDebCta->setText(getFormatoValor(true, debCta));
    lbTotCreCta->setText(getFormatoValor(true, creCta));
    const std::pair<QLabel *, Currency> periodos[] = {{lbTotDebAno, debAno}, {lbTotCreAno, creAno},
                                                      {lbTotDebMes, debMes}, {lbTotCreMes, creMes},
                                                      {lbTotDebDia, debDia}, {lbTotCreDia, creDia}};
    // An account node stands for no single day, so its period labels show a dash even when the
    // grid's current row supplied a date.
    for (const auto &[rotulo, v] : periodos)
        rotulo->setText(noDeConta ? QStringLiteral("-") : getFormatoValor(true, v));
}

// --- entries ------------------------------------------------------------------------

void TfrConsultaRazao::spEditarClick()
{
    // Works on the grid's current row, whether called by the button, by Enter or by a double
    // click.
    ClientDataSet *ds = FDataSet.data();
    if (!ds || !ds->Active() || ds->IsEmpty())
        return;
    const qint64 chave = ds->FN("BDCHAVE").AsInteger();
    const qint64 empresa = ds->FN("BDEMPRESA").AsInteger();
    // The opening row is no entry.
    if (chave <= 0 || empresa <= 0)
        return;
    // A grouped row stands for several entries, so its key does not lead to one entry that could
    // be opened.
    if (ds->FN("BDQTDAGRUPADOS").AsInteger() > 1) {
        DlgWarOk(QStringLiteral("Lançamentos agrupados não podem ser editados pelo razão: desmarque o agrupamento "
                                "do tipo de lançamento para editar cada um."));
        return;
    }
    TListaObj lista;
    lista.AddOwned(new TDadosLancamento(int(empresa), int(chave)));
    FLancamento = TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrLancamento"), this, lista);
    if (!FLancamento)
        return;
    FLantoClose = false;
    // The panel is the context of the connection, so Qt drops it if the panel is destroyed before
    // the entry form.
    connect(FLancamento, &QObject::destroyed, this, [this] { FLantoClose = true; });
}

// --- re-running -----------------------------------------------------------------------

void TfrConsultaRazao::selecionaNo(int conta, const QDate &data)
{
    // Accounts without day nodes are passed over. If the account is gone after the new run, the
    // node setTreeView chose stays selected.
    for (int i = 0; i < tvGrupos->topLevelItemCount(); ++i) {
        QTreeWidgetItem *raiz = tvGrupos->topLevelItem(i);
        if (raiz->childCount() == 0 || contaDoNo(raiz) != conta)
            continue;
        QTreeWidgetItem *alvo = raiz;
        if (data.isValid()) {
            const int n = raiz->childCount();
            // Stands when every day of the account is before the wanted one: looking for 10/03
            // among days that end at 08/03 selects 08/03.
            alvo = raiz->child(n - 1);
            for (int k = 0; k < n; ++k) {
                // The children are in date order, so the search can stop at the first day that is
                // not before the wanted one.
                const QDate d = dataDoNo(raiz->child(k));
                if (d == data) {
                    alvo = raiz->child(k);
                    break;
                }
                if (d > data) {
                    alvo = raiz->child(k <= 1 ? k : k - 1);
                    break;
                }
            }
        }
        // Changing the current node fires the tree's handler, which filters the grid and refreshes
        // the totals.
        tvGrupos->setCurrentItem(alvo);
        return;
    }
}

void TfrConsultaRazao::ReFiltrar()
{
    TContasPlanosMGR *mgr = FContasPlanosDAO.data();
    if (!mgr)
        return;
    const QTreeWidgetItem *no = tvGrupos->currentItem();
    // The account and the day are kept as values, because setTreeView deletes the nodes and the
    // pointer would no longer be valid.
    const int conta = contaDoNo(no);
    const QDate data = dataDoNo(no);
    try {
        {
            auto status = TfrStatusProcesso::createStatusProcess(this, TfrStatusProcesso::kTexto);
            status->setCaption(QStringLiteral("Aguarde..."));
            status->setPrimaryStatusLabel(QStringLiteral("Atualizando o razão..."));
            mgr->SetOnRazaoVideo(nullptr);
            // Uses the parameters kept by SetRazao, so the new run covers the same selection as
            // the first.
            mgr->getRazao(FDono.data(), FParametros);
            status->Finalize();
        }
        ordenaPorImpressao();
        setTreeView();
    } catch (const std::exception &e) {
        DlgErrOk(QStringLiteral("Não foi possível atualizar o razão: %1").arg(QString::fromUtf8(e.what())));
        return;
    }
    // With no node chosen before the run the account is 0, and the first account selected by
    // setTreeView is kept.
    if (conta > 0)
        selecionaNo(conta, data);
}

// --- unit ------------------------------------------------------------------------------

void uConsultaRazao_Initialization() { RegisterClass<TfrConsultaRazao>(QStringLiteral("TfrConsultaRazao")); }

// Has to name the class exactly as the registration above does.
void uConsultaRazao_Finalization() { UnRegisterClass(QStringLiteral("TfrConsultaRazao")); }

} // namespace zorv
