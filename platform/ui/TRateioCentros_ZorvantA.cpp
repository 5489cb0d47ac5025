/*
 * Shows a list of cost-centre shares and its total line, both drawn from the rows in m_linhas.
 * Loading, emptying and deleting change that vector first and then call mostra, which rebuilds the
 * whole tree, so item i of the tree is row i of the vector. The setters for side, master and
 * account only store their value: call them before carregaRateios, which reads them, since they do
 * not reload the list.
 */
#include "platform/ui/TRateioCentros_ZorvantA.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zorv {

namespace {

// The values are the column positions in the tree, so they must stay in the order of the header
// labels set in the constructor.
enum RateioCentrosColuna { rcColCodigo = 0, rcColNome, rcColValor, rcColPercentual };

Currency rateioCentrosCem() { return Currency::fromUnits(100); }

} // namespace

TRateioCentros_ZorvantA::TRateioCentros_ZorvantA(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    lvRateio = new QTreeWidget(this);
    lvRateio->setObjectName(QStringLiteral("lvRateio"));
    lvRateio->setRootIsDecorated(false);
    lvRateio->setUniformRowHeights(true);
    lvRateio->setAlternatingRowColors(true);
    lvRateio->setSelectionMode(QAbstractItemView::SingleSelection);
    lvRateio->setColumnCount(4);
    lvRateio->setHeaderLabels({QStringLiteral("Código"), QStringLiteral("Centro de custo"), QStringLiteral("Valor"),
                               QStringLiteral("Percentual (%)")});
    lvRateio->header()->setSectionResizeMode(rcColNome, QHeaderView::Stretch);
    lvRateio->header()->setStretchLastSection(false);
    lvRateio->setColumnWidth(rcColCodigo, 80);
    lvRateio->setColumnWidth(rcColValor, 110);
    lvRateio->setColumnWidth(rcColPercentual, 100);
    layout->addWidget(lvRateio, 1);

    lbTotal = new QLabel(this);
    lbTotal->setObjectName(QStringLiteral("lbTotal"));
    lbTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(lbTotal);

    acExcluir = new QAction(QStringLiteral("Excluir"), this);
    acExcluir->setObjectName(QStringLiteral("acExcluir"));
    acExcluir->setShortcut(QKeySequence::Delete);
    // Del acts only while the list itself has the focus, so pressing it in another field of the
    // same screen does not remove a share.
    acExcluir->setShortcutContext(Qt::WidgetShortcut);
    lvRateio->addAction(acExcluir);
    lvRateio->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(acExcluir, &QAction::triggered, this, [this] { ExcluiItemSelecionado(); });

    // Brings the action and the context menu policy in line with the initial m_readOnly before the
    // first drawing.
    SetReadOnly(false);
    mostra();
}

TRateioCentros_ZorvantA::~TRateioCentros_ZorvantA() = default;

void TRateioCentros_ZorvantA::SetCheckPercentual(bool on)
{
    m_checkPercentual = on;
    mostraTotal();
}

void TRateioCentros_ZorvantA::SetReadOnly(bool on)
{
    m_readOnly = on;
    acExcluir->setEnabled(!on);
    acExcluir->setVisible(!on);
    lvRateio->setContextMenuPolicy(on ? Qt::NoContextMenu : Qt::ActionsContextMenu);
}

// Only the display changes: the rows keep their values and getValorTotal still adds them up while
// the column is hidden.
void TRateioCentros_ZorvantA::SetShowColunaValor(bool on)
{
    m_showColunaValor = on;
    lvRateio->setColumnHidden(rcColValor, !on);
    mostraTotal();
}

void TRateioCentros_ZorvantA::carregaRateios(int empresa, qint64 chave, bool preparado)
{
    const int lado = m_tipoRateio == trCredito ? 1 : 0;
    if (preparado) {
        // The prepared rows are read without a side, so each one is stamped here with the side
        // this list shows. The other branch passes the side to the query instead.
        m_linhas = TRateioCentrosLeitura::LePreparados(this, m_codigoMaster, m_contaRateio);
        for (LinhaRateioCentros &l : m_linhas)
            l.debCre = lado;
    } else {
        // A template's rows belong to the template given as master; an
        // entry's to its company (the master's when none is given).
        const int dono = m_tipoMaster == tcPlanilha ? m_codigoMaster : (empresa > 0 ? empresa : m_codigoMaster);
        m_linhas = TRateioCentrosLeitura::LeRateios(this, m_tipoMaster, dono, chave, lado);
    }
    mostra();
}

void TRateioCentros_ZorvantA::Limpa()
{
    m_linhas.clear();
    mostra();
}

TRateio TRateioCentros_ZorvantA::getRateios() const { return TRateioCentrosLeitura::ParaRateio(m_linhas); }

Currency TRateioCentros_ZorvantA::getPercentualTotal() const
{
    Currency total;
    for (const LinhaRateioCentros &l : m_linhas)
        total += l.percentual;
    return total;
}

Currency TRateioCentros_ZorvantA::getValorTotal() const
{
    Currency total;
    for (const LinhaRateioCentros &l : m_linhas)
        total += l.valor;
    return total;
}

// The comparison is exact, with no tolerance: three shares of 33.33 total 99.99 and do not count
// as closed.
bool TRateioCentros_ZorvantA::PercentualFechado() const { return getPercentualTotal() == rateioCentrosCem(); }

int TRateioCentros_ZorvantA::Count() const { return int(m_linhas.size()); }

QString TRateioCentros_ZorvantA::ItemCaption(int i) const
{
    QTreeWidgetItem *item = lvRateio->topLevelItem(i);
    return item ? item->text(rcColCodigo) : QString();
}

int TRateioCentros_ZorvantA::ItemCentro(int i) const
{
    return i >= 0 && i < Count() ? m_linhas[size_t(i)].tpcc : 0;
}

int TRateioCentros_ZorvantA::ItemSelecionado() const
{
    QTreeWidgetItem *item = lvRateio->currentItem();
    return item ? lvRateio->indexOfTopLevelItem(item) : -1;
}

// An index out of range gives a null item, which leaves the list with no current item, so
// ItemSelecionado then returns -1.
void TRateioCentros_ZorvantA::SelecionaItem(int i)
{
    lvRateio->setCurrentItem(lvRateio->topLevelItem(i));
}

bool TRateioCentros_ZorvantA::ExcluiItemSelecionado()
{
    const int i = ItemSelecionado();
    if (m_readOnly || i < 0 || i >= Count())
        return false;
    // Copied before the erase, because the row is gone by the time the callback needs its cost
    // centre.
    const int tpcc = m_linhas[size_t(i)].tpcc;
    m_linhas.erase(m_linhas.begin() + i);
    // The list is redrawn before the callback runs, so the owner already sees the new rows and
    // totals and may reload the list from there. The rebuild also drops the current item, so
    // another delete needs an item to become current again.
    mostra();
    if (AfterDeleteItemList)
        AfterDeleteItemList(tpcc);
    return true;
}

void TRateioCentros_ZorvantA::mostra()
{
    lvRateio->clear();
    QList<QTreeWidgetItem *> itens;
    for (const LinhaRateioCentros &l : m_linhas) {
        auto *item = new QTreeWidgetItem;
        item->setText(rcColCodigo, QString::number(l.tpcc));
        item->setText(rcColNome, l.nome);
        item->setText(rcColValor, l.valor.toString());
        // Formatting affects only the text shown; the total and the check against 100 add up the
        // stored percentages.
        item->setText(rcColPercentual, l.percentual.format(2));
        item->setTextAlignment(rcColValor, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(rcColPercentual, Qt::AlignRight | Qt::AlignVCenter);
        itens << item;
    }
    lvRateio->addTopLevelItems(itens);
    mostraTotal();
}

void TRateioCentros_ZorvantA::mostraTotal()
{
    QString texto = QStringLiteral("Total:");
    if (m_showColunaValor)
        texto += QStringLiteral("  ") + getValorTotal().toString();
    texto += QStringLiteral("  ") + getPercentualTotal().format(2) + QStringLiteral(" %");
    lbTotal->setText(texto);
    // An incomplete or exceeded apportionment shows in red when checked.
    const bool alerta = m_checkPercentual && !m_linhas.empty() && !PercentualFechado();
    // With the check on, shares of 60 and 30 total 90 and show in red, and a further share of 10
    // brings back the plain bold style. An empty list totals 0 but raises no alert.
    lbTotal->setStyleSheet(alerta ? QStringLiteral("color: #c00000; font-weight: bold;")
                                  : QStringLiteral("font-weight: bold;"));
}

} // namespace zorv
