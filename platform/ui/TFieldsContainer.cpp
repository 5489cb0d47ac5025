/*
 * Moves one database row between a form's controls and a data manager, and tracks whether the
 * screen holds a new record or a loaded one. Add binds the controls; a manager must be set before
 * a record is located, inserted, confirmed or deleted. Looking up a key either loads its row or
 * opens an insert, and confirmation reads the controls, writes them to the dataset and posts.
 * m_novo, m_linha and m_keys say which record is on screen, while m_baseline tells edits from
 * loaded values. m_busy keeps the main operations from nesting when a handler calls back.
 */
#include "platform/ui/TFieldsContainer.h"

#include "platform/db/ConsultaPorChaves.h"
#include "platform/db/Dialect.h"
#include "platform/db/SchemaInfo.h"
#include "platform/db/SqlProvider.h"
#include "platform/db/TDAOFactory.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

namespace zorv {

namespace {

const QString kCabecalhoInconsistencia =
    QStringLiteral("Inconsistência nos dados digitados. Verifique o(s) seguinte(s) item(s):");

QString errorText(const std::exception &e) { return QString::fromUtf8(e.what()); }

// showValue and clearControl branch on these types, and readItem and fingerprint on all but
// labels, so a new type needs its branch there too. Subclasses pass as well: an edit derived from
// QLineEdit is handled as a line edit.
bool isSupported(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w) ||
           qobject_cast<const QTextEdit *>(w) || qobject_cast<const QAbstractButton *>(w) ||
           qobject_cast<const QComboBox *>(w) || qobject_cast<const QDateTimeEdit *>(w) ||
           qobject_cast<const QSpinBox *>(w) || qobject_cast<const QDoubleSpinBox *>(w) ||
           qobject_cast<const QLabel *>(w);
}

// The event filter uses this because Enter in such a control is a line break, not a wish to
// confirm.
bool isMemo(const QWidget *w) { return qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w); }

// For a combo box this decides what its value is: the text for these links, the item's index for
// the others.
bool isTextLink(TipoLink link) { return link == ltString || link == ltMemo; }

// A spin box or date edit showing its special value text stands for "no value".
bool showsSpecialNull(const QAbstractSpinBox *box, bool atMinimum)
{
    return !box->specialValueText().isEmpty() && atMinimum;
}

QString cleanCaption(QString text)
{
    // A doubled ampersand is a literal one, so it is parked as a control character while the
    // single mnemonic marks are removed: "&Nome && Sigla:" becomes "Nome & Sigla".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    text = text.trimmed();
    while (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

// A decimal number as typed in Brazil: "1.234,5", "1234,5", "1.500", "-3".
// A '.' only separates groups of three digits.
bool parseDecimalBR(const QString &typed, double *out)
{
    // Points are accepted only as complete groups after one to three leading digits, so "12.34"
    // and "1234.567" are refused instead of being read as some other number.
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d{1,3}(\\.\\d{3})+|\\d+)(,\\d+)?$"));
    const QString t = typed.trimmed();
    if (!re.match(t).hasMatch())
        return false;
    QString machine = t;
    // The points must go before the comma is turned into one: "1.234,5" becomes "1234,5" and then
    // "1234.5". In the other order the decimal point would be removed too.
    machine.remove(QLatin1Char('.'));
    machine.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = machine.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *out = v;
    return true;
}

bool parseIntegerText(const QString &typed, qint64 *out)
{
    static const QRegularExpression re(QStringLiteral("^[+-]?\\d+$"));
    const QString t = typed.trimmed();
    if (!re.match(t).hasMatch())
        return false;
    // Digits beyond the 64-bit range pass the pattern but fail here, and *out is then left
    // untouched.
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    if (ok)
        *out = v;
    return ok;
}

// A boolean in the form its column keeps.
QVariant boolFor(FieldType type, bool value)
{
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
        return Dialect::boolText(value);
    case FieldType::Integer:
        return QVariant(qlonglong(value ? 1 : 0));
    default:
        return QVariant(value);
    }
}

bool boolOf(const Field &f)
{
    if (f.IsNull())
        return false;
    switch (f.DataType()) {
    case FieldType::Boolean:
        return f.AsBoolean();
    case FieldType::Integer:
        return f.AsInteger() != 0;
    default:
        return Dialect::toBool(f.AsVariant());
    }
}

// The text a line edit or label shows for a field.
QString lineText(TipoLink link, const Field &f)
{
    if (f.IsNull())
        return QString();
    const FieldType t = f.DataType();
    switch (link) {
    case ltCurrency:
        // Currency and integer fields are converted without passing through a double; the other
        // types take that route below.
        if (t == FieldType::Currency)
            return f.AsCurrency().toString();
        if (t == FieldType::Integer)
            return Currency(f.AsInteger()).toString();
        return Currency::fromDouble(f.AsFloat()).toString();
    case ltDate:
        return f.AsDate().toString(QStringLiteral("dd/MM/yyyy"));
    case ltInteger:
        return t == FieldType::Integer ? f.AsString() : f.DisplayText();
    case ltBoolean:
        // A text column shows what is stored in it, not a normalised form.
        return t == FieldType::String ? f.AsString() : Dialect::boolText(boolOf(f));
    default:
        return (t == FieldType::String || t == FieldType::Memo) ? f.AsString() : f.DisplayText();
    }
}

} // namespace

// ------------------------------------------------------------------------------------------------

TFieldsContainer::TFieldsContainer(QObject *owner) : QObject(owner) {}

TFieldsContainer::~TFieldsContainer()
{
    // The manager may have been given to another container since; its back pointer is cleared only
    // when it still leads here.
    if (m_mgr && m_mgr->GetFieldsContainer() == this)
        m_mgr->SetFieldsContainer(nullptr);
}

QString TFieldsContainer::DefaultColumn(const QString &objectName)
{
    // The first two characters are taken as a prefix and dropped: "edNome" gives "BDNOME". A name
    // shorter than three characters gives no column, and Add then needs an explicit one.
    if (objectName.size() < 3)
        return QString();
    const QString col = QStringLiteral("BD") + objectName.mid(2).toUpper();
    return Dialect::isIdentifier(col) ? col : QString();
}

// Each check throws before anything is stored, so a refused control leaves the container as it
// was. The order of the calls matters later: focus goes through the items in that order, and the
// last key bound is treated as the record's own key, with the keys before it as those of its
// masters.
void TFieldsContainer::Add(QWidget *control, const QString &column, TipoLink link, bool key, bool readOnly)
{
    if (!control)
        throw EDataSet(QStringLiteral("Não é possível ligar um controle inexistente a um campo."));
    if (!isSupported(control))
        throw EDataSet(QStringLiteral("O controle %1 (%2) não é de um tipo que possa ser ligado a um campo.")
                           .arg(control->objectName(), QString::fromLatin1(control->metaObject()->className())));
    if (FindItem(control))
        throw EDataSet(QStringLiteral("O controle %1 já está ligado a um campo.").arg(control->objectName()));
    QString col = column.trimmed().toUpper();
    if (col.isEmpty())
        col = DefaultColumn(control->objectName());
    if (col.isEmpty() || !Dialect::isIdentifier(col))
        throw EDataSet(QStringLiteral("O controle %1 não dá um nome de coluna válido (\"%2\").")
                           .arg(control->objectName(), column.isEmpty() ? control->objectName() : column));

    TFieldItem item;
    item.Control = control;
    item.Column = col;
    item.Link = link;
    item.Key = key;
    // Labels are forced to read-only, which makes readAll pass over them; readItem has no way to
    // read one.
    item.ReadOnly = readOnly || qobject_cast<QLabel *>(control);
    m_items.push_back(item);
    applyReadOnly(m_items.back());
    watch(control);
    // Without a baseline of its own, a control that already holds text would count as altered
    // right after being bound.
    m_baseline.insert(control, fingerprint(m_items.back()));
}

const TFieldsContainer::TFieldItem *TFieldsContainer::FindItem(const QWidget *control) const
{
    for (const TFieldItem &it : m_items)
        if (it.Control && it.Control.data() == control)
            return &it;
    return nullptr;
}

const TFieldsContainer::TFieldItem *TFieldsContainer::FindItemByColumn(const QString &column) const
{
    for (const TFieldItem &it : m_items)
        if (it.Column.compare(column, Qt::CaseInsensitive) == 0)
            return &it;
    return nullptr;
}

// The name used for a control in messages. A "caption" property comes first so that a form can
// override what its labels say; the object name is the last resort, so a message always has
// something to point to unless that is empty too.
QString TFieldsContainer::Caption(const QWidget *control)
{
    if (!control)
        return QString();
    const QVariant explicitCaption = control->property("caption");
    if (explicitCaption.isValid() && !explicitCaption.toString().trimmed().isEmpty())
        return cleanCaption(explicitCaption.toString());
    if (const QWidget *top = control->window())
        for (const QLabel *l : top->findChildren<QLabel *>())
            if (l->buddy() == control && !l->text().trimmed().isEmpty())
                return cleanCaption(l->text());
    if (const auto *b = qobject_cast<const QAbstractButton *>(control); b && !b->text().trimmed().isEmpty())
        return cleanCaption(b->text());
    if (!control->accessibleName().trimmed().isEmpty())
        return cleanCaption(control->accessibleName());
    return control->objectName();
}

void TFieldsContainer::SetDAOFactory(TDAOFactory *mgr)
{
    // The old manager is released only if it still belongs to this container.
    if (m_mgr && m_mgr != mgr && m_mgr->GetFieldsContainer() == this)
        m_mgr->SetFieldsContainer(nullptr);
    m_mgr = mgr;
    if (mgr)
        mgr->SetFieldsContainer(this);
    // The bookmark and the keys belong to the previous manager's rows, so the record on screen is
    // treated as new. The controls themselves are not cleared.
    m_novo = true;
    m_linha = 0;
    m_keysKnown = false;
}

void TFieldsContainer::SetEditarReadOnlyMaster(bool on)
{
    m_editarReadOnlyMaster = on;
    for (const TFieldItem &it : m_items)
        applyReadOnly(it);
}

void TFieldsContainer::applyReadOnly(const TFieldItem &item)
{
    // This only enables or disables the widget. The item stays ReadOnly, so readAll and
    // writeRecord go on ignoring what is typed in it.
    if (item.Control && item.ReadOnly && !qobject_cast<QLabel *>(item.Control.data()))
        item.Control->setEnabled(m_editarReadOnlyMaster);
}

void TFieldsContainer::SetCongelado(QWidget *control, bool frozen)
{
    // The control is removed before being added, so it is held once however often it is frozen.
    // Entries whose widget has been destroyed are dropped on the way.
    m_congelados.removeAll(QPointer<QWidget>(control));
    m_congelados.removeAll(QPointer<QWidget>());
    if (frozen && control)
        m_congelados.append(control);
}

bool TFieldsContainer::GetCongelado(const QWidget *control) const
{
    for (const QPointer<QWidget> &p : m_congelados)
        if (p && p.data() == control)
            return true;
    return false;
}

// --- manager access ------------------------------------------------------------------------------

TDAOFactory &TFieldsContainer::manager() const
{
    // Operations reach the manager through here, so a form without one gets a readable message
    // instead of a null pointer.
    if (!m_mgr)
        throw EDataSet(QStringLiteral("Nenhum gerenciador de dados está ligado a este formulário."));
    return *m_mgr;
}

ClientDataSet &TFieldsContainer::dataSet() const { return manager().DataSet(); }

void TFieldsContainer::ensureOpen()
{
    // Append and fieldDef both count on an active dataset; with a closed one fieldDef finds no
    // field and readAll would throw.
    if (!dataSet().Active())
        manager().SelectVazio();
}

// --- managers that keep their rows in memory ------------------------------------------------------
//
// Their other rows are typed, not applied: rolling the manager back or
// re-reading it from the table would throw them away. Everything below acts
// on the record on screen only.

bool TFieldsContainer::inMemory() const { return m_mgr && m_mgr->TypePost() == tpMemory; }

// The loaded row as it stands now, to put it back if what follows is abandoned.
void TFieldsContainer::keepOriginal()
{
    // The old copy is dropped before the early returns, so a row that is not kept cannot be
    // restored with another row's values. Zero in m_originalRow means nothing is kept.
    m_originalRow = 0;
    m_originalValues.clear();
    if (!inMemory() || m_novo || !m_linha)
        return;
    ClientDataSet &ds = dataSet();
    // The stored row, not an edit buffer that may be open on it.
    const int row = ds.GetRecNo() - 1;
    // With the cursor on some other row the values copied would be that row's, and a later revert
    // would write them over the loaded one.
    if (row < 0 || ds.GetBookmark() != m_linha)
        return;
    m_originalValues.reserve(std::size_t(ds.FieldCount()));
    for (int i = 0; i < ds.FieldCount(); ++i)
        m_originalValues.push_back(ds.ValueAt(row, i));
    // Set last, so an exception while copying leaves the copy marked as unusable.
    m_originalRow = m_linha;
}

// Whether the loaded row was posted with values other than those kept
// (the cursor must be on it, in browse mode).
bool TFieldsContainer::loadedRowChanged() const
{
    ClientDataSet &ds = dataSet();
    if (m_originalRow == 0 || m_originalRow != m_linha || ds.GetBookmark() != m_linha)
        return false;
    // The field count may differ from the time of the copy, so only positions present in both are
    // compared.
    const int n = std::min(ds.FieldCount(), int(m_originalValues.size()));
    for (int i = 0; i < n; ++i) {
        const Field f = ds.Fields(i);
        if (compareFieldValues(f.DataType(), f.AsVariant(), m_originalValues[std::size_t(i)]) != 0)
            return true;
    }
    return false;
}

// Puts the loaded row back to its kept values when something posted other
// values into it; the cursor stays where it was.
void TFieldsContainer::revertLoadedRow()
{
    ClientDataSet &ds = dataSet();
    if (m_novo || m_originalRow == 0 || m_originalRow != m_linha || !ds.Active() || !ds.BookmarkValid(m_linha))
        return;
    const ClientDataSet::Bookmark here = ds.GetBookmark();
    // When the loaded row cannot be reached, nothing is changed.
    if (here != m_linha && !ds.GotoBookmark(m_linha))
        return;
    // Checked first so that an unchanged row is not edited and posted, which would add a change
    // for nothing.
    if (loadedRowChanged()) {
        ds.Edit();
        const int n = std::min(ds.FieldCount(), int(m_originalValues.size()));
        for (int i = 0; i < n; ++i) {
            Field f = ds.Fields(i);
            if (!f.ReadOnly() && compareFieldValues(f.DataType(), f.AsVariant(), m_originalValues[std::size_t(i)]) != 0)
                f.SetValue(m_originalValues[std::size_t(i)]);
        }
        ds.Post();
    }
    if (here && here != m_linha)
        ds.GotoBookmark(here);
}

// During a confirmation of a new record: the row a handler posted itself
// (the cursor is on a row inserted since the confirmation began, holding the
// key the controls gave), or 0.
ClientDataSet::Bookmark TFieldsContainer::newRowPostedByHandler() const
{
    // Each condition rules out a row typed earlier. If confirmar noted 4 changes, the count must
    // now exceed 4 and the current row must be an inserted one. A negative m_changesBeforePost
    // means that no confirmation on an in-memory manager is under way.
    ClientDataSet &ds = dataSet();
    if (!m_novo || m_changesBeforePost < 0 || ds.State() != dsBrowse || ds.IsEmpty()
        || ds.ChangeCount() <= m_changesBeforePost || ds.GetUpdateStatus() != usInserted)
        return 0;
    // A handler may have left the cursor on a different inserted row; comparing the keys that were
    // written tells the two apart.
    for (const auto &[column, value] : m_writtenKeys) {
        const Field f = ds.FN(column);
        if (compareFieldValues(f.DataType(), f.AsVariant(), value) != 0)
            return 0;
    }
    return ds.GetBookmark();
}

void TFieldsContainer::discardRecord()
{
    if (!m_mgr)
        return;
    ClientDataSet &ds = dataSet();
    if (!ds.Active())
        return;
    // The open edit is cancelled first because the comparison in revertLoadedRow needs the row in
    // browse mode.
    if (ds.State() == dsEdit || ds.State() == dsInsert)
        ds.Cancel();
    revertLoadedRow();
}

// The greatest value of the empty key among the rows in memory that share
// the other keys' values; QVariant() when none does.
QVariant TFieldsContainer::maxInMemory(const Leitura &empty, const std::vector<Leitura> &values) const
{
    // Example: with the first key at 7 and the second blank, the rows (7,1), (7,2) and (8,9) give
    // 2, because the last row has another first key.
    ClientDataSet &ds = dataSet();
    // A second cursor reads the rows without moving the one being inserted.
    ClientDataSet rows;
    rows.CloneCursor(ds);
    const int column = rows.FieldIndex(empty.item->Column);
    if (column < 0)
        return QVariant();
    std::vector<std::pair<int, const Leitura *>> others;
    for (const Leitura &l : values) {
        if (!l.item->Key || &l == &empty)
            continue;
        // Without one of the other key columns the rows cannot be told apart, so no value is
        // offered and the caller keeps the table's maximum.
        const int idx = rows.FieldIndex(l.item->Column);
        if (idx < 0)
            return QVariant();
        others.emplace_back(idx, &l);
    }
    const std::vector<FieldDef> &defs = rows.FieldDefs();
    QVariant best;
    for (int r = 0; r < rows.VisibleCount(); ++r) {
        bool same = true;
        for (const auto &[idx, l] : others)
            if (compareFieldValues(defs[std::size_t(idx)].type, rows.ValueAt(r, idx), l->value) != 0) {
                same = false;
                break;
            }
        const QVariant v = rows.ValueAt(r, column);
        // Null values are skipped, so the first real one becomes the starting point for the
        // comparison.
        if (same && v.isValid() && (!best.isValid() || v.toLongLong() > best.toLongLong()))
            best = v;
    }
    return best;
}

// The definition of a bound column: the manager's field when its result
// has it, else the table's column.
const FieldDef *TFieldsContainer::fieldDef(const QString &column) const
{
    // Null when the dataset is closed or has no such field; callers must check, as readAll does by
    // throwing.
    ClientDataSet &ds = dataSet();
    if (ds.Active())
        if (const std::optional<Field> f = ds.FindField(column))
            return &f->Def();
    return nullptr;
}

FieldType TFieldsContainer::columnType(const QString &column) const
{
    // The type comes from the table's schema, not from the dataset, so keys can be read before any
    // query has been opened. A missing table name or column throws.
    TDAOFactory &mgr = manager();
    if (mgr.TableName().isEmpty())
        throw EDataSet(QStringLiteral("O gerenciador %1 não tem tabela onde procurar o registro.")
                           .arg(mgr.DataSet().Name()));
    const std::optional<ColumnInfo> col = SchemaInfo::column(mgr.GetConnection(), mgr.TableName(), column);
    if (!col)
        throw EDataSet(QStringLiteral("A coluna %1 não existe na tabela %2.").arg(column, mgr.TableName()));
    return col->type;
}

// --- reading and showing controls ----------------------------------------------------------------

bool TFieldsContainer::readItem(const TFieldItem &item, const FieldDef *def, QVariant *out, QString *reason) const
{
    // An invalid natural value means "no value" from here to coerceFieldValue, so a branch that
    // finds its control blank simply leaves it unset. Only text that cannot be understood returns
    // false, with a reason for the user.
    QWidget *w = item.Control.data();
    const FieldType type = def->type;
    QVariant natural;

    if (auto *cb = qobject_cast<QComboBox *>(w)) {
        if (isTextLink(item.Link))
            natural = cb->currentText();
        else if (cb->currentIndex() >= 0)
            natural = QVariant(qlonglong(cb->currentIndex()));
    } else if (auto *de = qobject_cast<QDateTimeEdit *>(w)) {
        // The minimum counts as blank only when the control has a special value text; otherwise it
        // is an ordinary date.
        if (!showsSpecialNull(de, de->dateTime() == de->minimumDateTime()))
            natural = type == FieldType::DateTime ? QVariant(de->dateTime()) : QVariant(de->date());
    } else if (auto *dsb = qobject_cast<QDoubleSpinBox *>(w)) {
        if (!showsSpecialNull(dsb, dsb->value() == dsb->minimum())) {
            // The box holds a double, so the amount is rounded to the decimals it displays, which
            // drops binary noise. The clamp keeps the count within the four places of Currency: a
            // box with 6 decimals is rounded to 4.
            if (item.Link == ltCurrency || type == FieldType::Currency)
                natural = QVariant::fromValue(Currency::fromDouble(dsb->value()).rounded(std::clamp(dsb->decimals(), 0, 4)));
            else
                natural = dsb->value();
        }
    } else if (auto *sb = qobject_cast<QSpinBox *>(w)) {
        if (!showsSpecialNull(sb, sb->value() == sb->minimum()))
            natural = QVariant(qlonglong(sb->value()));
    } else if (auto *pt = qobject_cast<QPlainTextEdit *>(w)) {
        natural = pt->toPlainText();
    } else if (auto *te = qobject_cast<QTextEdit *>(w)) {
        natural = te->toPlainText();
    } else if (auto *btn = qobject_cast<QAbstractButton *>(w)) {
        natural = boolFor(type, btn->isChecked());
    } else if (auto *le = qobject_cast<QLineEdit *>(w)) {
        const QString text = le->text();
        const QString trimmed = text.trimmed();
        switch (item.Link) {
        case ltInteger: {
            if (trimmed.isEmpty())
                break;
            qint64 v = 0;
            if (!parseIntegerText(trimmed, &v)) {
                *reason = QStringLiteral("\"%1\" não é um número inteiro").arg(trimmed);
                return false;
            }
            natural = QVariant(qlonglong(v));
            break;
        }
        case ltCurrency:
        case ltFloat: {
            if (trimmed.isEmpty())
                break;
            // The column's type matters as well as the link: a float link on a Currency column is
            // still parsed exactly, without going through a double.
            if (item.Link == ltCurrency || type == FieldType::Currency) {
                const std::optional<Currency> c = Currency::tryParse(trimmed);
                if (!c) {
                    *reason = QStringLiteral("\"%1\" não é um valor válido (use o formato 1.234,56)").arg(trimmed);
                    return false;
                }
                natural = QVariant::fromValue(*c);
            } else {
                double d = 0;
                if (!parseDecimalBR(trimmed, &d)) {
                    *reason = QStringLiteral("\"%1\" não é um número válido (use o formato 1.234,56)").arg(trimmed);
                    return false;
                }
                natural = d;
            }
            break;
        }
        case ltDate: {
            // An input mask leaves its separators in an empty date.
            QString digits = trimmed;
            // With a mask an empty date reads like "__/__/____"; once the separators are gone
            // nothing is left and the value is null.
            digits.remove(QRegularExpression(QStringLiteral("[/_ .-]")));
            if (digits.isEmpty())
                break;
            // The two-digit form is tried first and the short one next, so "5/3/2024" is accepted
            // as 5 March.
            QDate d = QDate::fromString(trimmed, QStringLiteral("dd/MM/yyyy"));
            if (!d.isValid())
                d = QDate::fromString(trimmed, QStringLiteral("d/M/yyyy"));
            if (!d.isValid()) {
                *reason = QStringLiteral("\"%1\" não é uma data válida (dd/mm/aaaa)").arg(trimmed);
                return false;
            }
            natural = d;
            break;
        }
        default:
            // Plain text keeps its surrounding spaces; only the numeric and date links work on the
            // trimmed text.
            natural = text;
            break;
        }
    } else {
        *reason = QStringLiteral("o controle não pode ser lido");
        return false;
    }

    QString why;
    // The last word belongs to the column's definition: a value that reads well can still be
    // refused here, and the reason reaches the user.
    if (!coerceFieldValue(*def, natural, out, &why, true)) {
        *reason = why;
        return false;
    }
    return true;
}

// Reads every writable control before reporting, so the user gets all the faults in one message
// and the focus goes to the first. Keys are read only for a new record. On false, out may already
// hold the good values and must not be written. Each reading points to its item in m_items instead
// of copying it.
bool TFieldsContainer::readAll(std::vector<Leitura> &out, bool keysToo)
{
    QStringList lines;
    QWidget *firstBad = nullptr;
    for (const TFieldItem &it : m_items) {
        if (!it.Control || it.ReadOnly || (it.Key && !keysToo))
            continue;
        const FieldDef *def = fieldDef(it.Column);
        // A column the manager does not have is a mistake in the form, not in the input, so it
        // throws instead of joining the list.
        if (!def)
            throw EDataSet(QStringLiteral("O campo %1, ligado ao controle %2, não existe no gerenciador %3.")
                               .arg(it.Column, it.Control->objectName(), dataSet().Name()));
        QVariant v;
        QString why;
        if (!readItem(it, def, &v, &why)) {
            lines << QStringLiteral("> %1: %2.").arg(Caption(it.Control), why);
            if (!firstBad)
                firstBad = it.Control;
            continue;
        }
        out.push_back({&it, v});
    }
    if (lines.isEmpty())
        return true;
    reportInconsistencias(lines, firstBad);
    return false;
}

void TFieldsContainer::showValue(const TFieldItem &item, const Field &f)
{
    QWidget *w = item.Control.data();
    if (!w)
        return;
    if (auto *cb = qobject_cast<QComboBox *>(w)) {
        if (isTextLink(item.Link)) {
            const QString text = f.AsString();
            // A text missing from the list gives -1, which deselects; only an editable combo can
            // still show it.
            const int idx = cb->findText(text);
            cb->setCurrentIndex(idx);
            if (idx < 0 && cb->isEditable())
                cb->setEditText(text);
        } else {
            const qint64 idx = f.IsNull() ? -1 : f.AsInteger();
            // A stored index outside the list selects nothing: with 3 items, a stored 5 becomes
            // -1.
            cb->setCurrentIndex(idx >= 0 && idx < cb->count() ? int(idx) : -1);
        }
    } else if (auto *de = qobject_cast<QDateTimeEdit *>(w)) {
        // Null is shown as the minimum, which readItem turns back into null when the control has a
        // special value text. The spin boxes below follow the same rule.
        if (f.IsNull())
            de->setDateTime(de->minimumDateTime());
        else if (f.DataType() == FieldType::DateTime)
            de->setDateTime(f.AsDateTime());
        else
            de->setDate(f.AsDate());
    } else if (auto *dsb = qobject_cast<QDoubleSpinBox *>(w)) {
        dsb->setValue(f.IsNull() ? dsb->minimum()
                                 : (f.DataType() == FieldType::Currency ? f.AsCurrency().toDouble() : f.AsFloat()));
    } else if (auto *sb = qobject_cast<QSpinBox *>(w)) {
        sb->setValue(f.IsNull() ? sb->minimum() : int(f.AsInteger()));
    } else if (auto *pt = qobject_cast<QPlainTextEdit *>(w)) {
        pt->setPlainText(lineText(ltMemo, f));
    } else if (auto *te = qobject_cast<QTextEdit *>(w)) {
        te->setPlainText(lineText(ltMemo, f));
    } else if (auto *btn = qobject_cast<QAbstractButton *>(w)) {
        btn->setChecked(boolOf(f));
    } else if (auto *le = qobject_cast<QLineEdit *>(w)) {
        le->setText(lineText(item.Link, f));
    } else if (auto *lb = qobject_cast<QLabel *>(w)) {
        lb->setText(lineText(item.Link, f));
    }
}

void TFieldsContainer::clearControl(const TFieldItem &item)
{
    // Blank here means what readItem takes for no value, where the control has such a state. A
    // button has none: it ends unchecked and reads as false.
    QWidget *w = item.Control.data();
    if (!w)
        return;
    if (auto *cb = qobject_cast<QComboBox *>(w)) {
        // A combo bound by index starts on its first item, the default choice.
        if (!isTextLink(item.Link) && cb->count() > 0) {
            cb->setCurrentIndex(0);
        } else {
            // The deselection comes before the text, since an editable combo would otherwise keep
            // what was typed.
            cb->setCurrentIndex(-1);
            if (cb->isEditable())
                cb->setEditText(QString());
        }
    } else if (auto *de = qobject_cast<QDateTimeEdit *>(w)) {
        de->setDateTime(de->minimumDateTime());
    } else if (auto *dsb = qobject_cast<QDoubleSpinBox *>(w)) {
        dsb->setValue(dsb->minimum());
    } else if (auto *sb = qobject_cast<QSpinBox *>(w)) {
        sb->setValue(sb->minimum());
    } else if (auto *pt = qobject_cast<QPlainTextEdit *>(w)) {
        pt->clear();
    } else if (auto *te = qobject_cast<QTextEdit *>(w)) {
        te->clear();
    } else if (auto *btn = qobject_cast<QAbstractButton *>(w)) {
        btn->setChecked(false);
    } else if (auto *le = qobject_cast<QLineEdit *>(w)) {
        le->clear();
    } else if (auto *lb = qobject_cast<QLabel *>(w)) {
        lb->clear();
    }
}

void TFieldsContainer::clearControls(bool keysToo, bool keepMasters)
{
    // The last key bound is the record's own and the earlier ones belong to its masters. With keys
    // A, B and C, keepMasters leaves A and B and clears C; a single key is always the last one and
    // is cleared.
    const TFieldItem *ultimaChave = nullptr;
    for (const TFieldItem &it : m_items)
        if (it.Key)
            ultimaChave = &it;
    for (const TFieldItem &it : m_items) {
        // Frozen controls keep their content even when everything else is cleared, keys included.
        if (!it.Control || (!keysToo && it.Key) || GetCongelado(it.Control))
            continue;
        if (keepMasters && it.Key && &it != ultimaChave)
            continue;
        clearControl(it);
    }
}

// After a saved record the next one is typed for the same master: clear
// like ClearFields(true) but keep the master keys' controls.
void TFieldsContainer::clearAfterConfirmation()
{
    limpa(true, true);
}

void TFieldsContainer::loadControls()
{
    ClientDataSet &ds = dataSet();
    // Without a stored row to show, the screen turns to a new record, and forgetting the keys
    // makes the next lookup run in full.
    if (!ds.Active() || ds.IsEmpty() || ds.State() == dsInsert) {
        clearControls(true);
        m_novo = true;
        m_linha = 0;
        m_keysKnown = false;
        return;
    }
    for (const TFieldItem &it : m_items)
        showValue(it, ds.FN(it.Column));
    m_novo = false;
    m_linha = ds.GetBookmark();
    // The keys are taken from the row, not from the controls, so later comparisons use the stored
    // values.
    m_keys.clear();
    for (const TFieldItem &it : m_items)
        if (it.Key)
            m_keys << ds.FN(it.Column).AsVariant();
    m_keysKnown = true;
    // Must come last: keepOriginal relies on m_novo and m_linha being up to date.
    keepOriginal();
}

// Turns a control's content into a text that changes whenever the user changes it. It is compared
// only with an earlier fingerprint of the same control, so its form does not matter beyond that.
QString TFieldsContainer::fingerprint(const TFieldItem &item) const
{
    const QWidget *w = item.Control.data();
    if (!w)
        return QString();
    // The index and the text are both needed: two items may share a text, and an editable combo
    // can change its text without changing the index.
    if (auto *cb = qobject_cast<const QComboBox *>(w))
        return QString::number(cb->currentIndex()) + QLatin1Char('|') + cb->currentText();
    if (auto *de = qobject_cast<const QDateTimeEdit *>(w))
        return de->dateTime().toString(Qt::ISODate);
    // Seventeen significant digits are enough to tell any two doubles apart, so even the smallest
    // step is noticed.
    if (auto *dsb = qobject_cast<const QDoubleSpinBox *>(w))
        return QString::number(dsb->value(), 'g', 17);
    if (auto *sb = qobject_cast<const QSpinBox *>(w))
        return QString::number(sb->value());
    if (auto *pt = qobject_cast<const QPlainTextEdit *>(w))
        return pt->toPlainText();
    if (auto *te = qobject_cast<const QTextEdit *>(w))
        return te->toPlainText();
    if (auto *btn = qobject_cast<const QAbstractButton *>(w))
        return btn->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto *le = qobject_cast<const QLineEdit *>(w))
        return le->text();
    return QString();
}

void TFieldsContainer::takeBaseline()
{
    // To be taken after the form's handlers have run, because whatever they put in the controls
    // would otherwise look like the user's typing.
    m_baseline.clear();
    for (const TFieldItem &it : m_items)
        if (it.Control)
            m_baseline.insert(it.Control.data(), fingerprint(it));
}

bool TFieldsContainer::Alterado(bool withKeys) const
{
    for (const TFieldItem &it : m_items) {
        // Keys count only on request. AbandonarAlteracoes leaves them out, since typing another
        // key is how a different record is looked up and must not by itself raise the question.
        if (!it.Control || it.ReadOnly || (it.Key && !withKeys))
            continue;
        if (fingerprint(it) != m_baseline.value(it.Control.data()))
            return true;
    }
    return false;
}

// The key controls' values in the stored form of their columns. Bad input
// is reported and gives false.
bool TFieldsContainer::keyValues(QVariantList &values, bool *allFilled)
{
    values.clear();
    *allFilled = true;
    QStringList lines;
    QWidget *firstBad = nullptr;
    // Walks the key items with the same conditions and in the same order as the column list of
    // FindKeyLoadFields, which pairs values with columns by position. Change both together.
    for (const TFieldItem &it : m_items) {
        if (!it.Key || !it.Control)
            continue;
        // The definition carries only a name and a type, so that keys can be read while the
        // dataset is still closed.
        FieldDef def;
        def.name = it.Column;
        def.type = columnType(it.Column);
        QVariant v;
        QString why;
        if (!readItem(it, &def, &v, &why)) {
            lines << QStringLiteral("> %1: %2.").arg(Caption(it.Control), why);
            if (!firstBad)
                firstBad = it.Control;
            continue;
        }
        // A blank key is not an error, as it may be numbered on saving; it only tells the caller
        // that no lookup is possible. Text made of spaces counts as blank.
        if (!v.isValid() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()))
            *allFilled = false;
        values << v;
    }
    if (lines.isEmpty())
        return true;
    reportInconsistencias(lines, firstBad);
    return false;
}

// --- errors and events ---------------------------------------------------------------------------

void TFieldsContainer::fail(const QString &message)
{
    // Stored before the handler runs, so the message can be read even when OnErro is not set or
    // throws.
    m_lastError = message;
    if (OnErro) {
        try {
            OnErro(*this, message);
        } catch (...) {
            // Showing an error must not raise another one.
        }
    }
}

void TFieldsContainer::reportInconsistencias(const QStringList &lines, QWidget *focus)
{
    m_inconsistencias = lines;
    fail(kCabecalhoInconsistencia + QLatin1Char('\n') + lines.join(QLatin1Char('\n')));
    // The focus moves after the message has been shown, and only to a control that can take it.
    if (focus && focus->isEnabled() && focus->isVisible())
        focus->setFocus(Qt::OtherFocusReason);
}

// The return value and *flag answer different questions: false means that the handler threw and
// the error has been reported, while *flag is the handler's own answer. Callers need to look at
// both.
bool TFieldsContainer::runFlag(const TFlagEvent &event, bool *flag)
{
    *flag = false;
    if (!event)
        return true;
    try {
        event(*this, *flag);
    } catch (const std::exception &e) {
        fail(errorText(e));
        return false;
    } catch (...) {
        fail(QStringLiteral("Erro inesperado no tratamento de um evento do formulário."));
        return false;
    }
    return true;
}

void TFieldsContainer::raise(const TNotifyEvent &event)
{
    // Exceptions pass through, unlike in runFlag, so the caller's own try block decides what a
    // failing handler means.
    if (event)
        event(*this);
}

void TFieldsContainer::FocusFirstEdit()
{
    focaPrimeiroEdit(false);
}

void TFieldsContainer::focaPrimeiroEdit(bool pulaMestres)
{
    const TFieldItem *ultimaChave = nullptr;
    for (const TFieldItem &it : m_items)
        if (it.Key)
            ultimaChave = &it;
    for (const TFieldItem &it : m_items) {
        QWidget *w = it.Control.data();
        // With m_pularCodigo the keys are passed over altogether, whatever pulaMestres says.
        if (!w || (m_pularCodigo && it.Key) || qobject_cast<QLabel *>(w))
            continue;
        // After a save the master keys keep their values, so typing resumes at the record's own
        // key.
        if (pulaMestres && it.Key && &it != ultimaChave)
            continue;
        if (w->isEnabled() && w->isVisible() && w->focusPolicy() != Qt::NoFocus) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

// --- operations ----------------------------------------------------------------------------------

void TFieldsContainer::LoadFields()
{
    // Called only for its exception: the events must not run on a form without a manager.
    manager();
    raise(BeforeLoadFields);
    loadControls();
    raise(AfterLoadFields);
    raise(AfterPermissions);
    takeBaseline();
}

// Opens a new row and copies the looked-up keys into it, so handlers of the insert already find
// them there. clearOthers empties the controls that are not keys.
void TFieldsContainer::startInsert(bool clearOthers)
{
    ensureOpen();
    TDAOFactory &mgr = manager();
    ClientDataSet &ds = dataSet();
    if (ds.State() == dsEdit || ds.State() == dsInsert)
        ds.Cancel();
    mgr.Append();
    int k = 0;
    for (const TFieldItem &it : m_items) {
        if (!it.Key || !it.Control)
            continue;
        // A null key leaves its field unset but still uses up its position, so the following
        // values stay aligned with their columns.
        if (k < m_keys.size() && m_keys[k].isValid())
            ds.FN(it.Column).SetValue(m_keys[k]);
        ++k;
    }
    if (clearOthers)
        clearControls(false);
    // Changed only once the append has worked; if it throws, the earlier record is still the
    // current one.
    m_novo = true;
    m_linha = 0;
}

bool TFieldsContainer::FindKeyLoadFields()
{
    m_lastError.clear();
    m_inconsistencias.clear();
    // Handlers and focus changes can call back in here; a nested call returns false without a
    // message.
    if (m_busy)
        return false;
    if (!m_mgr) {
        fail(QStringLiteral("Nenhum gerenciador de dados está ligado a este formulário."));
        return false;
    }
    QScopedValueRollback<bool> busy(m_busy, true);
    try {
        TDAOFactory &mgr = manager();
        QStringList keyColumns;
        QList<FieldType> keyTypes;
        for (const TFieldItem &it : m_items)
            if (it.Key && it.Control) {
                keyColumns << it.Column;
                keyTypes << columnType(it.Column);
            }
        if (keyColumns.isEmpty())
            throw EDataSet(QStringLiteral("Nenhum campo chave foi definido para localizar o registro."));

        QVariantList values;
        bool allFilled = true;
        // Unreadable keys have been reported by keyValues already.
        if (!keyValues(values, &allFilled))
            return false;

        // The record on screen already: keep what is typed.
        if (m_keysKnown && m_keys.size() == values.size()) {
            bool same = true;
            // Compared by column type, so the same key typed in another way still counts as the
            // same.
            for (int i = 0; i < values.size() && same; ++i)
                same = compareFieldValues(keyTypes[i], m_keys[i], values[i]) == 0;
            if (same)
                return true;
        }
        // The question comes before anything is discarded, so a refusal leaves the record and the
        // typed values as they are.
        if (!AbandonarAlteracoes())
            return false;
        // Noted now because the state changes below. The other controls are cleared only when they
        // showed a stored record; values typed for a new one survive a change of its key.
        const bool hadRecord = !m_novo;
        if (inMemory()) {
            discardRecord();
            m_keys = values;
            m_keysKnown = true;
            // The rows typed so far are the manager's, not the table's.
            ensureOpen();
            if (allFilled && dataSet().Locate(keyColumns.join(QLatin1Char(';')), values)) {
                LoadFields();
                return true;
            }
            startInsert(hadRecord);
            raise(AfterInsert);
            raise(AfterPermissions);
            takeBaseline();
            return true;
        }
        mgr.RollBack();
        m_keys = values;
        m_keysKnown = true;

        // With a key still blank there is nothing to search for, so the code goes straight to a
        // new record, whose code may be generated on saving.
        if (allFilled) {
            QVariantList params;
            for (int i = 0; i < keyColumns.size(); ++i)
                params << SqlProvider::toDatabase(keyTypes[i], values[i]);
            // The parameters follow the order of keyColumns, which is the order given to the query
            // builder.
            mgr.CommandText(ConsultaPorChaves::Registro(mgr.TableName(), keyColumns), eaNone, false, params);
            if (!dataSet().IsEmpty()) {
                dataSet().First();
                LoadFields();
                return true;
            }
        }
        startInsert(hadRecord);
        raise(AfterInsert);
        raise(AfterPermissions);
        takeBaseline();
        return true;
    } catch (const std::exception &e) {
        fail(errorText(e));
    } catch (...) {
        fail(QStringLiteral("Erro inesperado ao localizar o registro."));
    }
    return false;
}

void TFieldsContainer::ClearFields(bool all)
{
    limpa(all, false);
}

void TFieldsContainer::limpa(bool all, bool keepMasters)
{
    // With all false only the controls change; the record behind them stays current and can still
    // be confirmed.
    clearControls(all, keepMasters);
    if (all) {
        if (m_mgr) {
            try {
                if (inMemory())
                    discardRecord();
                else
                    m_mgr->RollBack();
            } catch (...) {
                // Nothing pending to discard is the usual case.
            }
        }
        m_novo = true;
        m_linha = 0;
        m_keysKnown = false;
    }
    raise(OnClearFields);
    // The handler may fill in defaults, so the baseline is taken after it.
    takeBaseline();
}

bool TFieldsContainer::Insert()
{
    m_lastError.clear();
    m_inconsistencias.clear();
    if (m_busy)
        return false;
    if (!m_mgr) {
        fail(QStringLiteral("Nenhum gerenciador de dados está ligado a este formulário."));
        return false;
    }
    // Asked before anything is cleared, so the user can still stay on the current record.
    if (!AbandonarAlteracoes())
        return false;
    QScopedValueRollback<bool> busy(m_busy, true);
    try {
        ClearFields(true);
        // Otherwise startInsert would copy the keys of the previous record into the new one.
        m_keys.clear();
        startInsert(false);
        raise(AfterInsert);
        raise(AfterPermissions);
        takeBaseline();
        FocusFirstEdit();
        return true;
    } catch (const std::exception &e) {
        fail(errorText(e));
    } catch (...) {
        fail(QStringLiteral("Erro inesperado ao iniciar um novo registro."));
    }
    return false;
}

bool TFieldsContainer::Edit()
{
    m_lastError.clear();
    // Refused without a message when no stored record is on screen; m_lastError stays empty.
    if (m_busy || !m_mgr || m_novo || !m_linha)
        return false;
    try {
        ClientDataSet &ds = dataSet();
        if (ds.State() != dsEdit) {
            // The cursor may have moved since the load, so it returns to the loaded row before the
            // edit is opened.
            if (!ds.GotoBookmark(m_linha))
                return false;
            manager().Edit();
        }
        raise(AfterEdit);
        return true;
    } catch (const std::exception &e) {
        fail(errorText(e));
    }
    return false;
}

void TFieldsContainer::Cancel()
{
    if (m_mgr) {
        try {
            if (inMemory())
                discardRecord();
            else
                m_mgr->RollBack();
            // A loaded record is shown again from the dataset. A new one has no stored row to
            // return to, so its controls keep what was typed.
            if (!m_novo && m_linha && dataSet().GotoBookmark(m_linha))
                loadControls();
        } catch (...) {
            // The controls stay as they are.
        }
    }
    // After cancelling a new record its key must be searched again, while a loaded record remains
    // identified.
    m_keysKnown = m_keysKnown && !m_novo;
    takeBaseline();
}

// True means that the caller may go on, either because nothing was altered or because the changes
// were dropped. Without a Perguntar handler they are dropped with no question.
bool TFieldsContainer::AbandonarAlteracoes()
{
    if (!Alterado(false))
        return true;
    if (Perguntar && !Perguntar(QStringLiteral("Existem alterações não gravadas. Deseja abandoná-las?")))
        return false;
    raise(OnMensagemAbandonarAlteracoes);
    if (m_mgr) {
        try {
            if (inMemory())
                discardRecord();
            else
                m_mgr->RollBack();
        } catch (...) {
            // Nothing pending to discard is the usual case.
        }
    }
    // The abandoned values may still be on screen; taking them as the baseline stops the same
    // question from coming up again.
    takeBaseline();
    return true;
}

// --- confirmation ----------------------------------------------------------------------------------

bool TFieldsContainer::Confirmar() { return confirmar(false); }

// Numbers the one blank key with the next value among the records sharing the other keys. If the
// table's highest is 12 and a row in memory has 14, the result is 15; with no rows at all it is 1.
// The value is changed in place, so the caller writes it and remembers it with the rest.
void TFieldsContainer::generateCode(std::vector<Leitura> &values)
{
    TDAOFactory &mgr = manager();
    if (mgr.TableName().isEmpty())
        return;
    Leitura *empty = nullptr;
    int empties = 0;
    for (Leitura &l : values)
        if (l.item->Key && !l.value.isValid()) {
            empty = &l;
            ++empties;
        }
    // With no blank key there is nothing to number, and with several no single one can be chosen,
    // so the blanks stay.
    if (empties != 1)
        return;
    const FieldType type = columnType(empty->item->Column);
    if (type != FieldType::Integer)
        return;
    std::vector<TChaveConsulta> filtro;
    for (const Leitura &l : values) {
        if (!l.item->Key || &l == empty)
            continue;
        filtro.push_back({l.item->Column, SqlProvider::toDatabase(columnType(l.item->Column), l.value)});
    }
    QVariant max = ConsultaPorChaves::MaiorValor(mgr.GetConnection(), mgr.TableName(), empty->item->Column, filtro);
    // Rows typed earlier are not in the table yet, and a row deleted in
    // memory still is: the code must clear both.
    if (inMemory())
        if (const QVariant typed = maxInMemory(*empty, values);
            typed.isValid() && (max.isNull() || typed.toLongLong() > max.toLongLong()))
            max = typed;
    empty->value = QVariant(qlonglong(max.isNull() ? 1 : max.toLongLong() + 1));
    // Remembered so that writeRecord can show the number and restoreAfterFailure can take it off
    // the screen again.
    m_generatedControl = empty->item->Control;
}

bool TFieldsContainer::writeRecord(std::vector<Leitura> &values)
{
    TDAOFactory &mgr = manager();
    ClientDataSet &ds = dataSet();
    if (m_novo) {
        // The insert opened by the lookup is reused, so values that handlers put in its fields are
        // kept. Only when it is gone is a new row appended.
        if (ds.State() != dsInsert) {
            if (ds.State() == dsEdit)
                ds.Cancel();
            mgr.Append();
        }
        if (m_geraNovoCodigo)
            generateCode(values);
    } else if (ds.State() != dsEdit) {
        // A handler may have moved the cursor; editing without going back would write the controls
        // over another row.
        if (!m_linha || !ds.GotoBookmark(m_linha))
            throw EDataSet(QStringLiteral("O registro carregado não está mais disponível; carregue-o novamente."));
        mgr.Edit();
    }
    for (const Leitura &l : values) {
        // The keys of a loaded record are not written, so a key changed on screen does not alter
        // the stored row.
        if (l.item->ReadOnly || (l.item->Key && !m_novo))
            continue;
        ds.FN(l.item->Column).SetValue(l.value);
    }
    if (m_generatedControl)
        if (const TFieldItem *it = FindItem(m_generatedControl))
            showValue(*it, ds.FN(it->Column));
    return true;
}

void TFieldsContainer::reopenInsert()
{
    ensureOpen();
    TDAOFactory &mgr = manager();
    ClientDataSet &ds = dataSet();
    mgr.Append();
    for (const TFieldItem &it : m_items) {
        if (!it.Key || !it.Control || it.ReadOnly)
            continue;
        const FieldDef *def = fieldDef(it.Column);
        QVariant v;
        QString why;
        // The keys still on screen go into the fresh insert so that the user can try again. One
        // that cannot be read is passed over in silence here, as the next confirmation reports it.
        if (def && readItem(it, def, &v, &why) && v.isValid())
            ds.FN(it.Column).SetValue(v);
    }
}

void TFieldsContainer::restoreAfterFailure()
{
    try {
        if (inMemory()) {
            ClientDataSet &ds = dataSet();
            // A new row a handler posted itself before the failure goes
            // again; the rows typed earlier stay.
            const ClientDataSet::Bookmark posted = newRowPostedByHandler();
            // Either the row is still open and is cancelled, or a handler has posted it and it is
            // deleted. The lookup of the posted row had to come first, as it depends on the state
            // and the counters cleared below.
            if (ds.State() == dsEdit || ds.State() == dsInsert)
                ds.Cancel();
            else if (posted && ds.GotoBookmark(posted))
                ds.Delete();
            revertLoadedRow();
        } else {
            manager().RollBack();
        }
        m_changesBeforePost = -1;
        m_writtenKeys.clear();
        if (m_generatedControl) {
            // A number generated for the failed attempt is removed, so the next one computes it
            // afresh instead of taking it for the user's own entry.
            if (const TFieldItem *it = FindItem(m_generatedControl))
                clearControl(*it);
            m_generatedControl.clear();
        }
        // A new record needs an open insert again, and a loaded one needs the cursor back on its
        // row.
        if (m_novo)
            reopenInsert();
        else if (m_linha)
            dataSet().GotoBookmark(m_linha);
    } catch (...) {
        // The rollback above already discarded the changes; the rest is courtesy.
    }
}

// Saves the record in steps: check the input, validate, write, post. Before the writing starts a
// refusal needs no undoing; afterwards the failing paths go through restoreAfterFailure. True
// means that the record was saved, even if a later handler failed.
bool TFieldsContainer::confirmar(bool fromLastEdit)
{
    m_lastError.clear();
    m_inconsistencias.clear();
    if (m_busy)
        return false;
    if (!m_mgr) {
        fail(QStringLiteral("Nenhum gerenciador de dados está ligado a este formulário."));
        return false;
    }
    QScopedValueRollback<bool> busy(m_busy, true);
    m_generatedControl.clear();

    // 0. The input must be readable before anybody looks at it.
    try {
        ensureOpen();
        // This first reading is thrown away; it only makes sure that OnValidateOK does not run on
        // input that cannot be read.
        std::vector<Leitura> check;
        if (!readAll(check, m_novo))
            return false;
    } catch (const std::exception &e) {
        fail(errorText(e));
        return false;
    }

    // 1. Validation.
    bool inconsistent = false;
    if (!runFlag(OnValidateOK, &inconsistent))
        return false;
    if (inconsistent) {
        // When the confirmation came from the last edit, the form can have the focus stay there
        // instead of going back to the first.
        if (fromLastEdit && m_validateOKLastEdit && m_lastEdit && m_lastEdit->isEnabled())
            m_lastEdit->setFocus(Qt::OtherFocusReason);
        else if (m_canFocusFirstEdit)
            FocusFirstEdit();
        return false;
    }

    // 2.
    try {
        raise(BeforeConfirmation);
    } catch (const std::exception &e) {
        fail(errorText(e));
        return false;
    }

    // 3 to 6: from here a failure rolls the manager back.
    try {
        // Read again because the handlers above may have changed the controls.
        std::vector<Leitura> values;
        if (!readAll(values, m_novo)) {
            restoreAfterFailure();
            return false;
        }
        ClientDataSet &ds = dataSet();
        // Noted before the row is written, so that newRowPostedByHandler can tell a row posted
        // during this confirmation from those typed earlier.
        m_changesBeforePost = inMemory() ? ds.ChangeCount() : -1;
        m_writtenKeys.clear();
        writeRecord(values);
        // Collected after writeRecord, so a generated code is among the keys.
        for (const Leitura &l : values)
            if (l.item->Key)
                m_writtenKeys.emplace_back(l.item->Column, l.value);

        bool abort = false;
        if (BeforePost)
            BeforePost(*this, abort);
        // BeforePost may have posted the row itself, which leaves the dataset in browse mode. That
        // still counts as writing if a change can be found; if none is, the handler has undone the
        // record.
        bool stillWriting = ds.State() == dsEdit || ds.State() == dsInsert;
        if (!stillWriting) {
            if (!inMemory())
                // A handler that rolled the manager back left its edit state with nothing to apply.
                stillWriting = ds.UpdatesPending();
            else if (m_novo)
                // The rows typed earlier are pending anyway: only the row the handler posted counts.
                stillWriting = newRowPostedByHandler() != 0;
            else
                stillWriting = ds.GetBookmark() == m_linha && loadedRowChanged();
        }
        // Ends without a message of its own, so a handler that aborts has to tell the user why.
        if (abort || !stillWriting) {
            restoreAfterFailure();
            return false;
        }
        manager().Post();
        // An in-memory manager keeps the row for its master to apply.
        if (!inMemory())
            manager().Commit();
        m_changesBeforePost = -1;
        m_writtenKeys.clear();
    } catch (const std::exception &e) {
        // The undo runs before the message, so nothing stays pending while a dialog waits for the
        // user.
        restoreAfterFailure();
        fail(QStringLiteral("Não foi possível gravar o registro.\n") + errorText(e));
        return false;
    } catch (...) {
        restoreAfterFailure();
        fail(QStringLiteral("Não foi possível gravar o registro: erro inesperado."));
        return false;
    }

    // The record is saved.
    m_generatedControl.clear();
    {
        ClientDataSet &ds = dataSet();
        // The record just saved becomes the loaded one. Its keys are read back from the row, so a
        // generated code is included.
        m_novo = false;
        m_linha = ds.GetBookmark();
        m_keys.clear();
        for (const TFieldItem &it : m_items)
            if (it.Key)
                m_keys << ds.FN(it.Column).AsVariant();
        m_keysKnown = true;
        keepOriginal();
    }
    // Taken before the handlers run, so the saved values no longer count as pending changes if one
    // of them asks.
    takeBaseline();
    if (m_canFocusFirstEdit)
        FocusFirstEdit();
    // The row is already stored, so a failure from here on is reported but does not turn the
    // result into false.
    try {
        raise(AfterApplyUpdates);
        raise(AfterConfirmationAggregates);
        raise(AfterConfirmation);
        raise(AfterPostClick);
        if (m_novoAposConfirmar) {
            clearAfterConfirmation();
            // No keys are copied into the new row. The master keys stay in their controls and are
            // read from there at the next confirmation.
            m_keys.clear();
            startInsert(false);
            raise(AfterInsert);
            raise(AfterPermissions);
            focaPrimeiroEdit(true);
        } else if (m_limparAposConfirmar) {
            clearAfterConfirmation();
        }
    } catch (const std::exception &e) {
        fail(QStringLiteral("O registro foi gravado, mas o processamento seguinte falhou.\n") + errorText(e));
    } catch (...) {
        fail(QStringLiteral("O registro foi gravado, mas o processamento seguinte falhou."));
    }
    takeBaseline();
    return true;
}

// --- deletion ---------------------------------------------------------------------------------------

bool TFieldsContainer::Excluir()
{
    m_lastError.clear();
    m_inconsistencias.clear();
    if (m_busy)
        return false;
    if (!m_mgr) {
        fail(QStringLiteral("Nenhum gerenciador de dados está ligado a este formulário."));
        return false;
    }
    QScopedValueRollback<bool> busy(m_busy, true);
    TDAOFactory &mgr = manager();
    ClientDataSet &ds = dataSet();
    try {
        // Only a stored row can be deleted. Going back to its bookmark makes sure that the delete
        // does not hit a row the cursor moved to in the meantime.
        if (m_novo || !m_linha || !ds.Active() || !ds.GotoBookmark(m_linha)) {
            fail(QStringLiteral("Nenhum registro gravado está carregado para ser excluído."));
            return false;
        }
        // The handlers see the record in its edit state; rolling it back refuses.
        if (ds.State() != dsEdit)
            mgr.Edit();
    } catch (const std::exception &e) {
        fail(errorText(e));
        return false;
    }

    bool refuse = false;
    // There are three ways to refuse: setting the flag, throwing, or taking the row out of its
    // edit state. In each case the edit is cancelled and the record stays loaded.
    if (!runFlag(BeforeDelete, &refuse) || refuse || ds.State() != dsEdit) {
        try {
            if (ds.State() == dsEdit || ds.State() == dsInsert)
                ds.Cancel();
            ds.GotoBookmark(m_linha);
        } catch (...) {
            // The record was not touched.
        }
        return false;
    }

    try {
        // The edit was opened only for the handlers, so it is closed before the row is deleted.
        ds.Cancel();
        mgr.Delete(true);
        // An in-memory manager keeps the deletion for its master to apply.
        if (!inMemory())
            mgr.Commit();
    } catch (const std::exception &e) {
        // Undone inside a try of its own, so a second error cannot hide the first one, which is
        // the one reported.
        try {
            if (inMemory()) {
                if (ds.State() == dsEdit || ds.State() == dsInsert)
                    ds.Cancel();
            } else {
                mgr.RollBack();
            }
            ds.GotoBookmark(m_linha);
        } catch (...) {
            // The rollback is what matters.
        }
        fail(QStringLiteral("Não foi possível excluir o registro.\n") + errorText(e));
        return false;
    }

    // Reset before AfterDelete runs, so a handler already finds the form without a loaded record.
    m_novo = true;
    m_linha = 0;
    m_keysKnown = false;
    try {
        raise(AfterDelete);
        ClearFields(true);
    } catch (const std::exception &e) {
        fail(QStringLiteral("O registro foi excluído, mas o processamento seguinte falhou.\n") + errorText(e));
    }
    return true;
}

// --- the last edit ------------------------------------------------------------------------------------

void TFieldsContainer::watch(QWidget *control)
{
    // Qt does not install the same filter twice on an object, so a control that is both bound and
    // the last edit still gets each event once.
    if (control)
        control->installEventFilter(this);
}

void TFieldsContainer::setLastEdit(QWidget *control)
{
    m_lastEdit = control;
    watch(control);
}

// Only observes and returns false on each path, so the controls handle their events as usual.
bool TFieldsContainer::eventFilter(QObject *watched, QEvent *event)
{
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        // Entering a control forgets the keys pressed in the previous one.
        m_escapeVisto = false;
        m_pageDownVisto = false;
        break;
    case QEvent::KeyPress: {
        const auto *ke = static_cast<const QKeyEvent *>(event);
        // The flags tell how the control is being left: by the last key pressed.
        m_escapeVisto = ke->key() == Qt::Key_Escape;
        m_pageDownVisto = ke->key() == Qt::Key_PageDown;
        const bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
        // The keypad modifier is not in the mask, so Enter on the numeric keypad confirms like the
        // main one.
        const bool plain = !(ke->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
        if (enter && plain && w == m_lastEdit && m_exitLastEdit && !isMemo(w))
            scheduleLastEditConfirm();
        break;
    }
    case QEvent::FocusOut: {
        const auto *fe = static_cast<const QFocusEvent *>(event);
        // Only moving forwards with Tab confirms; Shift+Tab and the mouse give other focus
        // reasons.
        if (fe->reason() == Qt::TabFocusReason && w == m_lastEdit && m_exitLastEdit)
            scheduleLastEditConfirm();
        break;
    }
    default:
        break;
    }
    return false;
}

void TFieldsContainer::scheduleLastEditConfirm()
{
    // Enter can be followed by a Tab-style focus change for the same exit; the flag merges both
    // into one confirmation. The call is queued so that the control finishes its own event first.
    if (m_confirmScheduled || m_busy)
        return;
    m_confirmScheduled = true;
    QMetaObject::invokeMethod(this, [this] { confirmFromLastEdit(); }, Qt::QueuedConnection);
}

void TFieldsContainer::confirmFromLastEdit()
{
    // Reset before confirming, so a failed attempt can be scheduled again.
    m_confirmScheduled = false;
    // Checked again because the settings or the manager may have changed while the call was
    // queued.
    if (!m_exitLastEdit || !m_mgr)
        return;
    confirmar(true);
}

} // namespace zorv
