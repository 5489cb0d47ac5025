/*
 * Shows dataset rows as a flat, checkable list and keeps the check states consistent with an
 * optional predicate and a classification hierarchy. Clicks arrive through onItemChanged, while
 * the popup and AlterarMarcacao call in from code; all of them go through aplicaRegra, which may
 * refuse a change or carry it to other rows. SetChecked and Repintar bypass that rule. Writes made
 * by the class itself raise m_atualizando, so that the itemChanged signals they cause are not
 * taken for user clicks. Key field and columns must be set before Carregar, which reads them for
 * each row.
 */
#include "platform/ui/TListViewDB_QZM.h"

#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/services/Dialogs.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMenu>
#include <QScopedValueRollback>
#include <QToolTip>

namespace zorv {

namespace {
// Items keep their key here; the columns show text only.
constexpr int kPapelChave = Qt::UserRole + 1;
}

TListViewDB_QZM::TListViewDB_QZM(QWidget *parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setColumnCount(0);
    setMouseTracking(true);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("pmListView"));
    miMarcarTodos = m_menu->addAction(QStringLiteral("Marcar todos"));
    miMarcarTodos->setObjectName(QStringLiteral("miMarcarTodos"));
    miDesmarcarTodos = m_menu->addAction(QStringLiteral("Desmarcar todos"));
    miDesmarcarTodos->setObjectName(QStringLiteral("miDesmarcarTodos"));
    miInverter = m_menu->addAction(QStringLiteral("Inverter seleção"));
    miInverter->setObjectName(QStringLiteral("miInverter"));
    // Going through ClicarPopup, not straight to executaPopup, is what lets a handler set by the
    // screen take over the clicks.
    for (QAction *a : m_menu->actions())
        connect(a, &QAction::triggered, this, [this, a] { ClicarPopup(a); });

    connect(this, &QTreeWidget::itemChanged, this, &TListViewDB_QZM::onItemChanged);
}

TListViewDB_QZM::~TListViewDB_QZM() = default;

// --- columns and data ----------------------------------------------------------------------

void TListViewDB_QZM::AddColuna(const QString &caption, const QString &campo, int largura)
{
    // The position in m_campos is the column number, and Carregar relies on the two staying in
    // step.
    m_campos << campo;
    const int n = int(m_campos.size());
    setColumnCount(n);
    QTreeWidgetItem *h = headerItem();
    h->setText(n - 1, caption);
    // Zero or a negative width leaves the section at its current size.
    if (largura > 0)
        header()->resizeSection(n - 1, largura);
}

void TListViewDB_QZM::ClearColunas()
{
    Limpar();
    m_campos.clear();
    setColumnCount(0);
}

void TListViewDB_QZM::Limpar()
{
    // The guard puts back the previous value rather than false, so guarded calls can be nested.
    QScopedValueRollback guarda(m_atualizando, true);
    clear();
}

// Items are built detached and inserted in one call. Painting waits until the end because the
// predicate receives the list and may look at other rows. A column whose field is not in the
// dataset gets empty text, and a missing key field gives an invalid key.
void TListViewDB_QZM::Carregar(ClientDataSet &dados)
{
    QScopedValueRollback guarda(m_atualizando, true);
    clear();
    QList<QTreeWidgetItem *> itens;
    for (dados.First(); !dados.EOF(); dados.Next()) {
        auto *item = new QTreeWidgetItem;
        for (int c = 0; c < m_campos.size(); ++c) {
            const auto f = dados.FindField(m_campos.at(c));
            item->setText(c, f ? f->AsString() : QString());
        }
        const auto chave = dados.FindField(m_campoChave);
        item->setData(0, kPapelChave, chave ? chave->AsVariant() : QVariant());
        // Without auto-tristate an item's state is its own and never derived from child items.
        item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsAutoTristate);
        item->setCheckState(0, Qt::Unchecked);
        itens << item;
    }
    addTopLevelItems(itens);
    for (QTreeWidgetItem *item : itens)
        pintaItem(item);
}

// Compares the row counts first, then only the first key, as text: 3 rows starting at key 10
// against 3 items starting at key 10 gives false. When the counts match and are not zero, the
// dataset cursor is left on the first row.
bool TListViewDB_QZM::PrecisaRecarregar(ClientDataSet &dados)
{
    if (dados.RecordCount() != Count())
        return true;
    if (Count() == 0)
        return false;
    dados.First();
    const auto chave = dados.FindField(m_campoChave);
    const QVariant primeira = chave ? chave->AsVariant() : QVariant();
    return primeira.toString() != Chave(Item(0)).toString();
}

QVariant TListViewDB_QZM::Chave(const QTreeWidgetItem *item) const
{
    return item ? item->data(0, kPapelChave) : QVariant();
}

// Keys are compared as text, so the number 10 finds an item whose key is the string "10". With
// duplicate keys the first item in list order wins.
QTreeWidgetItem *TListViewDB_QZM::ItemDaChave(const QVariant &chave) const
{
    const QString texto = chave.toString();
    for (int i = 0; i < Count(); ++i)
        if (Chave(Item(i)).toString() == texto)
            return Item(i);
    return nullptr;
}

QString TListViewDB_QZM::Classificacao(const QTreeWidgetItem *item) const
{
    if (!item || m_colClassificacao < 0)
        return {};
    return item->text(m_colClassificacao).trimmed();
}

QTreeWidgetItem *TListViewDB_QZM::ItemDaClassificacao(const QString &classificacao) const
{
    // aplicaRegra looks up the level above through here; without this test an empty classification
    // would match the first row whose own one is blank.
    if (classificacao.isEmpty())
        return nullptr;
    for (int i = 0; i < Count(); ++i)
        if (Classificacao(Item(i)) == classificacao)
            return Item(i);
    return nullptr;
}

// --- checks ----------------------------------------------------------------------------------

bool TListViewDB_QZM::IsChecked(const QTreeWidgetItem *item)
{
    return item && item->checkState(0) == Qt::Checked;
}

void TListViewDB_QZM::setEstado(QTreeWidgetItem *item, bool checked)
{
    // setCheckState emits itemChanged synchronously. Without the guard onItemChanged would run the
    // rule again for each row that a command touches.
    QScopedValueRollback guarda(m_atualizando, true);
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void TListViewDB_QZM::SetChecked(QTreeWidgetItem *item, bool checked)
{
    if (!item)
        return;
    // A request to check a row that may not be checked becomes a request to uncheck it, so on an
    // unchecked row nothing happens and no signal is sent.
    const bool valor = checked && !NaoMarcavel(item);
    if (IsChecked(item) == valor)
        return;
    setEstado(item, valor);
    emit itemCheckChanged(item, valor);
    emit checksChanged();
}

bool TListViewDB_QZM::AlterarMarcacao(QTreeWidgetItem *item, bool checked)
{
    if (!item)
        return false;
    // checksChanged goes out even when the change is refused; the return value tells the two cases
    // apart.
    const bool ok = aplicaRegra(item, checked);
    emit checksChanged();
    return ok;
}

// The user's change (already made on item when it comes from a click).
bool TListViewDB_QZM::aplicaRegra(QTreeWidgetItem *item, bool checked)
{
    // On a click Qt has already checked the box, so refusing means writing the old state back.
    if (checked && NaoMarcavel(item)) {
        setEstado(item, false);
        return false;
    }
    // Only the row directly one level up is consulted. If that row is not in the list, the item
    // can be unchecked freely.
    if (m_regra && m_colClassificacao >= 0 && !checked) {
        const QString acima = TContasPlanosMGR::GetNivelAcimaConta(Classificacao(item));
        QTreeWidgetItem *pai = ItemDaClassificacao(acima);
        if (pai && IsChecked(pai)) {
            // In show-once mode the first refusal finds m_primeiraPendente true and warns; later
            // ones are still refused, but silently.
            if (!m_umaVez || m_primeiraPendente)
                DlgWarOk(QString::fromUtf8(MsgContaNivelSuperior));
            m_primeiraPendente = false;
            setEstado(item, true);
            return false;
        }
    }
    // Redundant after a click, but needed when the command comes from code.
    setEstado(item, checked);
    emit itemCheckChanged(item, checked);
    if (m_regra && m_colClassificacao >= 0) {
        const QString cls = Classificacao(item);
        if (!cls.isEmpty()) {
            // A single pass reaches all depths, since each row is tested against the changed
            // item's classification and not against its direct parent. Rows already in the wanted
            // state are skipped, so they send no signal.
            for (int i = 0; i < Count(); ++i) {
                QTreeWidgetItem *outro = Item(i);
                if (outro == item || NaoMarcavel(outro) || IsChecked(outro) == checked)
                    continue;
                if (TContasPlanosMGR::ClassificacaoDentroDe(Classificacao(outro), cls)) {
                    setEstado(outro, checked);
                    emit itemCheckChanged(outro, checked);
                }
            }
        }
    }
    return true;
}

void TListViewDB_QZM::onItemChanged(QTreeWidgetItem *item, int column)
{
    // The check box lives in column 0, so edits to other columns are not check changes.
    if (m_atualizando || column != 0)
        return;
    // itemChanged arrives after the change, so IsChecked already gives the state the user asked
    // for.
    aplicaRegra(item, IsChecked(item));
    emit checksChanged();
}

void TListViewDB_QZM::CheckAll(bool checked)
{
    for (int i = 0; i < Count(); ++i) {
        QTreeWidgetItem *item = Item(i);
        // The state is read afresh for each row because an earlier title may have carried it: once
        // "4" has unchecked "4.1", the loop passes over "4.1". This works best with titles listed
        // before their sub-titles.
        if (IsChecked(item) != checked && !(checked && NaoMarcavel(item)))
            aplicaRegra(item, checked);
    }
    emit checksChanged();
}

void TListViewDB_QZM::InverterSelecao()
{
    // Decide every item from the states before the command, so a title
    // carrying its sub-titles does not make them flip twice.
    QList<QTreeWidgetItem *> alvo;
    for (int i = 0; i < Count(); ++i)
        alvo << Item(i);
    QList<bool> antes;
    for (QTreeWidgetItem *item : alvo)
        antes << IsChecked(item);
    for (int i = 0; i < alvo.size(); ++i) {
        QTreeWidgetItem *item = alvo.at(i);
        const bool novo = !antes.at(i);
        // With "4" and "4.1" both unchecked, both are to become checked; checking "4" carries
        // "4.1" along, and this test then leaves "4.1" alone.
        if (IsChecked(item) != novo && !(novo && NaoMarcavel(item)))
            aplicaRegra(item, novo);
    }
    emit checksChanged();
}

int TListViewDB_QZM::CheckedCount() const
{
    return int(ItensMarcados().size());
}

QList<QTreeWidgetItem *> TListViewDB_QZM::ItensMarcados() const
{
    QList<QTreeWidgetItem *> r;
    for (int i = 0; i < Count(); ++i)
        if (IsChecked(Item(i)))
            r << Item(i);
    return r;
}

QVariantList TListViewDB_QZM::ChavesMarcadas() const
{
    QVariantList r;
    for (QTreeWidgetItem *item : ItensMarcados())
        r << Chave(item);
    return r;
}

QString TListViewDB_QZM::ChavesMarcadasTexto() const
{
    QStringList r;
    for (const QVariant &v : ChavesMarcadas())
        r << v.toString();
    // Gives an empty string when nothing is checked. Keys are joined as they are, without quotes.
    return r.join(u',');
}

// --- not checkable ------------------------------------------------------------------------------

void TListViewDB_QZM::SetNaoMarcavel(TPredicado predicado, const QString &dica)
{
    m_naoMarcavel = std::move(predicado);
    m_dica = dica;
    Repintar();
}

bool TListViewDB_QZM::NaoMarcavel(const QTreeWidgetItem *item) const
{
    // Evaluated on each call and not cached, so the answer follows the row's current data. Without
    // a predicate every row can be checked.
    return item && m_naoMarcavel && m_naoMarcavel(*this, item);
}

void TListViewDB_QZM::pintaItem(QTreeWidgetItem *item)
{
    const bool cinza = NaoMarcavel(item);
    // Colours and tool tips are item data too, and setting them emits itemChanged; unguarded,
    // painting column 0 would run the hierarchy rule.
    QScopedValueRollback guarda(m_atualizando, true);
    for (int c = 0; c < columnCount(); ++c) {
        if (cinza)
            item->setForeground(c, QBrush(Qt::gray));
        else
            item->setData(c, Qt::ForegroundRole, QVariant());
        item->setToolTip(c, cinza ? m_dica : QString());
    }
}

void TListViewDB_QZM::Repintar()
{
    bool mudou = false;
    for (int i = 0; i < Count(); ++i) {
        QTreeWidgetItem *item = Item(i);
        pintaItem(item);
        if (IsChecked(item) && NaoMarcavel(item)) {
            // Unchecks this row alone: neither the refusal nor the carrying to sub-titles applies
            // here.
            setEstado(item, false);
            emit itemCheckChanged(item, false);
            mudou = true;
        }
    }
    if (mudou)
        emit checksChanged();
    viewport()->update();
}

// --- hierarchy rule ------------------------------------------------------------------------------

void TListViewDB_QZM::SetExibeMsgUmaVez(bool ligado)
{
    m_umaVez = ligado;
    // Switching the mode off clears the pending mark as well, but then the mark is not consulted
    // and each refusal warns.
    m_primeiraPendente = ligado;
}

// --- popup menu ---------------------------------------------------------------------------------

TListViewDB_QZM::THandlerPopup TListViewDB_QZM::HandlerPopup() const
{
    // The returned handler holds a plain pointer to this list and must not be called after the
    // list is destroyed. It runs executaPopup directly, so a screen's handler can call it without
    // coming back to itself.
    auto *self = const_cast<TListViewDB_QZM *>(this);
    return [self](QObject *sender) { self->executaPopup(sender); };
}

void TListViewDB_QZM::ClicarPopup(QAction *item)
{
    if (m_handlerTela)
        m_handlerTela(item);
    else
        executaPopup(item);
}

void TListViewDB_QZM::executaPopup(QObject *sender)
{
    // A sender other than the three actions is ignored.
    if (sender == miMarcarTodos)
        CheckAll(true);
    else if (sender == miDesmarcarTodos)
        CheckAll(false);
    else if (sender == miInverter)
        InverterSelecao();
}

void TListViewDB_QZM::contextMenuEvent(QContextMenuEvent *event)
{
    if (!isEnabled() || Count() == 0)
        return;
    m_menu->popup(event->globalPos());
    event->accept();
}

bool TListViewDB_QZM::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *he = static_cast<QHelpEvent *>(event);
        QTreeWidgetItem *item = itemAt(he->pos());
        // The predicate is asked at hover time, so the tip is right even if the row has not been
        // repainted since its data changed.
        if (item && NaoMarcavel(item)) {
            QToolTip::showText(he->globalPos(), m_dica, viewport());
            return true;
        }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QTreeWidget::viewportEvent(event);
}

} // namespace zorv
