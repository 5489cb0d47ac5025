/*
 * Shows the records of a ClientDataSet in a table view, and offers a plain tree list that shares
 * the same cell drawing. Rows flow from the dataset through DataSetModel and Model to the
 * delegate, where defaultCanvas picks colours and alignment, paintText formats the value and runs
 * the handlers, and drawCell puts it on screen. The view's current row and the dataset's cursor
 * follow each other, with m_syncing stopping one move from echoing back as another. m_cols and
 * m_fieldOf run in parallel, so they must be rebuilt together before the cursor is synchronised.
 */
#include "platform/ui/TDBGrid_Padrao_QZM.h"

#include "platform/db/DataSetModel.h"
#include "platform/db/TDAOFactory.h"

#include <QApplication>
#include <QDateTime>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>

#include <algorithm>

namespace zorv {

// ---------------------------------------------------------------------------
// TCampoGrid
// ---------------------------------------------------------------------------

QString TCampoGrid::FieldName() const
{
    // An unbound field reads as an empty name instead of throwing; DataType and Value fall back in
    // the same way, so the As... conversions can run on it.
    if (!Valido())
        return QString();
    return m_ds->FieldDefs().at(size_t(m_field)).name;
}

FieldType TCampoGrid::DataType() const
{
    if (!Valido())
        return FieldType::String;
    return m_ds->FieldDefs().at(size_t(m_field)).type;
}

QVariant TCampoGrid::Value() const
{
    if (!Valido())
        return QVariant();
    return m_ds->ValueAt(m_row, m_field);
}

QString TCampoGrid::AsString() const
{
    return fieldValueText(DataType(), Value());
}

// Converts by field type and gives 0 for a null or for text that is not a whole number: " 42 "
// gives 42, while "4.2" gives 0.
qint64 TCampoGrid::AsInteger() const
{
    const QVariant v = Value();
    if (!v.isValid())
        return 0;
    switch (DataType()) {
    case FieldType::Currency: {
        const qint64 raw = v.value<Currency>().raw();
        // Half a unit is added to the magnitude and the sign put back afterwards, because integer
        // division truncates towards zero. A raw value worth 2.5 becomes 3 and one worth -2.5
        // becomes -3, so both signs round away from zero.
        const qint64 half = Currency::Scale / 2;
        return raw >= 0 ? (raw + half) / Currency::Scale : -((-raw + half) / Currency::Scale);
    }
    case FieldType::Float:
        return qRound64(v.toDouble());
    case FieldType::Boolean:
        return v.toBool() ? 1 : 0;
    default: {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        return ok ? n : 0;
    }
    }
}

double TCampoGrid::AsFloat() const
{
    const QVariant v = Value();
    if (!v.isValid())
        return 0.0;
    if (DataType() == FieldType::Currency)
        return v.value<Currency>().toDouble();
    // Text goes through the Currency parser, as in AsCurrency, so both accept the same spellings
    // of a number. Text it rejects counts as 0.
    if (DataType() == FieldType::String || DataType() == FieldType::Memo) {
        if (const auto c = Currency::tryParse(v.toString()))
            return c->toDouble();
        return 0.0;
    }
    return v.toDouble();
}

Currency TCampoGrid::AsCurrency() const
{
    const QVariant v = Value();
    if (!v.isValid())
        return Currency();
    switch (DataType()) {
    case FieldType::Currency:
        return v.value<Currency>();
    case FieldType::Integer:
        return Currency(v.toLongLong());
    case FieldType::Float:
        return Currency::fromDouble(v.toDouble());
    default:
        return Currency::tryParse(v.toString()).value_or(Currency());
    }
}

// Date fields are read directly and DateTime fields lose their time of day. Other types are
// coerced through a throwaway Date definition, and a value that cannot be coerced gives a null
// QDate, not an exception.
QDate TCampoGrid::AsDate() const
{
    const QVariant v = Value();
    if (DataType() == FieldType::Date)
        return v.toDate();
    if (DataType() == FieldType::DateTime)
        return v.toDateTime().date();
    QVariant out;
    FieldDef def(QStringLiteral("D"), FieldType::Date);
    if (coerceFieldValue(def, v, &out, nullptr))
        return out.toDate();
    return QDate();
}

// Null is false and numbers are true when not zero. Text is trimmed and compared without regard to
// case against a fixed list, so " sim " is true and text outside the list is false.
bool TCampoGrid::AsBoolean() const
{
    const QVariant v = Value();
    if (!v.isValid())
        return false;
    switch (DataType()) {
    case FieldType::Boolean:
        return v.toBool();
    case FieldType::Integer:
        return v.toLongLong() != 0;
    case FieldType::Currency:
        return !v.value<Currency>().isZero();
    case FieldType::Float:
        return v.toDouble() != 0.0;
    default: {
        const QString t = v.toString().trimmed().toUpper();
        return t == QLatin1String("TRUE") || t == QLatin1String("T") || t == QLatin1String("S")
            || t == QLatin1String("SIM") || t == QLatin1String("1");
    }
    }
}

QString TCampoGrid::DisplayText() const
{
    return fieldDisplayText(DataType(), Value());
}

// Reaches a sibling field of the same row, so a handler given one cell can read the others. It
// throws EDataSet when there is no dataset or the name is unknown; Existe makes the same test
// without throwing.
TCampoGrid TCampoGrid::FN(const QString &name) const
{
    if (!m_ds)
        throw EDataSet(QStringLiteral("A grade não tem dados para ler o campo %1.").arg(name));
    const int f = m_ds->FieldIndex(name);
    if (f < 0)
        throw EDataSet(QStringLiteral("O campo %1 não existe no conjunto de dados %2.").arg(name, m_ds->Name()));
    return TCampoGrid(m_ds, m_row, f);
}

bool TCampoGrid::Existe(const QString &name) const
{
    return m_ds && m_ds->FieldIndex(name) >= 0;
}

// ---------------------------------------------------------------------------
// The table model: the grid's columns over the rows of a DataSetModel
// ---------------------------------------------------------------------------

class TDBGrid_Padrao_QZM::Model : public QAbstractTableModel {
public:
    // Rows match the source one to one, so its row signals are passed on with the same numbers,
    // each "about to" signal opening what its partner closes. Columns do not match, because the
    // grid has its own list.
    Model(TDBGrid_Padrao_QZM *grid, DataSetModel *source) : QAbstractTableModel(grid), m_grid(grid), m_src(source)
    {
        connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
        connect(source, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
        connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this,
                [this](const QModelIndex &, int first, int last) { beginInsertRows(QModelIndex(), first, last); });
        connect(source, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
        connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [this](const QModelIndex &, int first, int last) { beginRemoveRows(QModelIndex(), first, last); });
        connect(source, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
        connect(source, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &tl, const QModelIndex &br) {
                    // A source column number means nothing here, so a change is widened to whole
                    // rows. With no columns there is no valid last index to announce, hence the
                    // test.
                    if (columnCount() > 0 && tl.isValid() && br.isValid())
                        emit dataChanged(index(tl.row(), 0), index(br.row(), columnCount() - 1));
                });
        connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] { emit layoutAboutToBeChanged(); });
        connect(source, &QAbstractItemModel::layoutChanged, this, [this] { emit layoutChanged(); });
    }

    // Brackets a change to m_cols or m_fieldOf. The view must not ask for cells between the two
    // calls, since the column count is read straight from m_cols.
    void beginColumns() { beginResetModel(); }
    void endColumns() { endResetModel(); }
    void refreshAll()
    {
        // An empty table has no last cell to build the range from, so nothing is sent.
        if (rowCount() > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_src->rowCount();
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_grid->m_cols.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return QVariant();
        switch (role) {
        case Qt::DisplayRole:
            // The display text comes from the same route as painting, so it includes what a
            // MostraDado handler does to it. EditRole below gives the raw field value instead.
            return m_grid->TextoCelula(index.row(), index.column());
        case Qt::EditRole: {
            const int f = m_grid->fieldOf(index.column());
            return f >= 0 && m_grid->m_ds ? m_grid->m_ds->ValueAt(index.row(), f) : QVariant();
        }
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(m_grid->defaultCanvas(index.row(), index.column(), false).Alignment);
        case Qt::CheckStateRole:
            if (m_grid->isCheckColumn(index.column()))
                return m_grid->Marcado(index.row()) ? Qt::Checked : Qt::Unchecked;
            return QVariant();
        default:
            return QVariant();
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
            return QVariant();
        const TColunaGrid &c = m_grid->m_cols.at(size_t(section));
        if (role == Qt::DisplayRole)
            return c.Caption.isEmpty() ? c.FieldName : c.Caption;
        if (role == Qt::TextAlignmentRole) {
            // A caption follows its column only when that is right aligned; centred columns get a
            // left aligned caption. Row 0 is merely a placeholder, as alignment does not depend on
            // the row and no value is read.
            const Qt::Alignment a = m_grid->defaultCanvas(0, section, false).Alignment & Qt::AlignHorizontal_Mask;
            return QVariant::fromValue(Qt::Alignment((a == Qt::AlignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
        }
        return QVariant();
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        // Cells are not editable through the view; check marks change through AlternaCheck, which
        // posts to the dataset.
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }
    // Passing this on lets scrolling pull further packets. The new rows come back through the
    // source's insert signals, not as a result of this call.
    bool canFetchMore(const QModelIndex &parent) const override { return m_src->canFetchMore(parent); }
    void fetchMore(const QModelIndex &parent) override { m_src->fetchMore(parent); }

private:
    TDBGrid_Padrao_QZM *m_grid;
    DataSetModel *m_src;
};

// ---------------------------------------------------------------------------
// The delegate: paints each cell through the painters
// ---------------------------------------------------------------------------

namespace {

// Draws one cell, with a check box winning over an icon and an icon over text. A check of -1 means
// no box, 0 an empty one and 1 a ticked one. The painter is saved and restored so that font and
// pen do not leak into the next cell.
void drawCell(QPainter *p, const QStyleOptionViewItem &opt, QWidget *widget, const TCanvasGrid &canvas,
              const QString &text, const QIcon *icon, int check, bool focusRect)
{
    p->save();
    p->fillRect(opt.rect, canvas.BrushColor);
    const QRect inner = opt.rect.adjusted(4, 0, -4, 0);
    if (check >= 0) {
        QStyleOptionButton box;
        const int side = widget->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget);
        box.rect = QRect(0, 0, side, side);
        box.rect.moveCenter(opt.rect.center());
        box.state = QStyle::State_Enabled | (check ? QStyle::State_On : QStyle::State_Off);
        widget->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, p, widget);
    } else if (icon) {
        icon->paint(p, opt.rect.adjusted(1, 1, -1, -1), Qt::AlignCenter);
    } else {
        p->setFont(canvas.Font);
        p->setPen(canvas.FontColor);
        const QString shown = QFontMetrics(canvas.Font).elidedText(text, Qt::ElideRight, inner.width());
        p->drawText(inner, int(canvas.Alignment), shown);
    }
    if (focusRect) {
        QStyleOptionFocusRect fr;
        fr.rect = opt.rect.adjusted(1, 1, -1, -1);
        fr.state = QStyle::State_Enabled | QStyle::State_HasFocus;
        fr.backgroundColor = canvas.BrushColor;
        widget->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &fr, p, widget);
    }
    p->restore();
}

QString delphiDateFormat(QString f)
{
    // Delphi writes months as "mm" and minutes as "nn"; Qt the other way.
    f.replace(QLatin1String("nn"), QLatin1String("\x01"));
    // Minutes are parked under a control character first, otherwise this step would turn them into
    // months too. "dd/mm/yyyy hh:nn" becomes "dd/MM/yyyy hh:" plus the marker, and the last
    // replacement makes it "dd/MM/yyyy hh:mm".
    f.replace(QLatin1String("mm"), QLatin1String("MM"), Qt::CaseInsensitive);
    f.replace(QLatin1String("\x01"), QLatin1String("mm"));
    return f;
}

// Counts the run of 0 and # after the last dot: "#,##0.00" gives 2, "0.0#" gives 2 and "0" gives
// 0. Any other character ends the run, and the result is capped at the digits Currency can hold.
int decimalsOf(const QString &formato)
{
    const int dot = formato.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return 0;
    int n = 0;
    for (int i = dot + 1; i < formato.size() && (formato.at(i) == QLatin1Char('0') || formato.at(i) == QLatin1Char('#'));
         ++i)
        ++n;
    return std::min(n, int(Currency::Decimals));
}

TColunaGrid colunaPadrao(const QString &field, const QString &caption)
{
    TColunaGrid c;
    c.FieldName = field;
    c.Caption = caption;
    return c;
}

bool isNumericType(FieldType t)
{
    return t == FieldType::Integer || t == FieldType::Float || t == FieldType::Currency;
}

} // namespace

// Paints through the grid's own canvas and handlers, so Qt's standard item drawing is not used for
// these cells.
class TDBGrid_Padrao_QZM::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(TDBGrid_Padrao_QZM *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter *p, const QStyleOptionViewItem &opt, const QModelIndex &index) const override
    {
        const int row = index.row();
        const int col = index.column();
        const bool selected = opt.state & QStyle::State_Selected;
        const bool focado = index == m_grid->currentIndex();
        TCanvasGrid canvas = m_grid->defaultCanvas(row, col, selected);
        // The painter is set before the handlers run, so that they can draw in the cell
        // themselves.
        canvas.Painter = p;
        int imagem = -1;
        const QString text = m_grid->paintText(row, col, focado, opt.rect, canvas, &imagem);
        // A handler that cleared DefaultDrawing has painted the cell itself; drawing on would
        // cover its work.
        if (!canvas.DefaultDrawing)
            return;
        // The handler's image number is checked against the list, so -1 or a number past the end
        // falls back to text.
        const QIcon *icon = imagem >= 0 && imagem < m_grid->m_imagens.size() ? &m_grid->m_imagens.at(imagem) : nullptr;
        const int check = m_grid->isCheckColumn(col) ? int(m_grid->Marcado(row)) : -1;
        drawCell(p, opt, m_grid, canvas, text, icon, check, focado && m_grid->hasFocus());
    }

private:
    TDBGrid_Padrao_QZM *m_grid;
};

// ---------------------------------------------------------------------------
// TDBGrid_Padrao_QZM
// ---------------------------------------------------------------------------

TDBGrid_Padrao_QZM::TDBGrid_Padrao_QZM(QWidget *parent) : QTableView(parent), m_corZebrado(0xEE, 0xF3, 0xF9)
{
    // The order matters: Model connects to the source in its constructor, and the view needs the
    // model. The view's own slots are connected inside setModel, so they run before the sync
    // connections made at the end of this constructor.
    m_source = new DataSetModel(nullptr, this);
    m_model = new Model(this, m_source);
    m_delegate = new Delegate(this);
    setModel(m_model);
    setItemDelegate(m_delegate);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TDBGrid_Padrao_QZM::onHeaderClicked);
    // Rows arrive in packets; the cursor may have moved to a row the view had
    // not yet: keep the two together when the view catches up.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] { syncFromDataSet(); });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { syncFromDataSet(); });
}

// The connected lambdas use the grid's members, which are gone by the time the QObject base drops
// its connections. Cutting them here keeps a late dataset signal from reaching a half destroyed
// grid.
TDBGrid_Padrao_QZM::~TDBGrid_Padrao_QZM()
{
    for (const auto &c : std::as_const(m_dsConnections))
        disconnect(c);
}

// Switches the grid to another dataset, or to none when null. The title order is forgotten, as it
// belonged to the old dataset. m_ds is set before the source model so that a sync started by a
// model reset already reads the new one.
void TDBGrid_Padrao_QZM::SetDataSet(ClientDataSet *dataSet)
{
    for (const auto &c : std::as_const(m_dsConnections))
        disconnect(c);
    m_dsConnections.clear();
    m_ds = dataSet;
    m_ordemCampo.clear();
    horizontalHeader()->setSortIndicatorShown(false);
    m_source->setDataSet(dataSet);
    if (dataSet) {
        m_dsConnections << connect(dataSet, &ClientDataSet::currentRowChanged, this, [this] { syncFromDataSet(); });
        m_dsConnections << connect(dataSet, &ClientDataSet::controlsEnabled, this, [this] { syncFromDataSet(); });
        m_dsConnections << connect(dataSet, &ClientDataSet::structureChanged, this, [this] {
            // The title order is settled first, then the columns are rebuilt, and the cursor comes
            // last because it can only be placed when columns exist.
            reaplicaOrdem();
            rebuildColumns();
            syncFromDataSet();
        });
    }
    rebuildColumns();
    syncFromDataSet();
}

TDAOFactory *TDBGrid_Padrao_QZM::DAOFactory() const
{
    // The downcast holds because SetDAOFactory stores a TDAOFactory here.
    return static_cast<TDAOFactory *>(m_dao.data());
}

// Binds the grid to the factory's dataset and then registers the grid with the factory, in that
// order, so the factory gets a grid that is already attached. Null detaches the dataset and
// registers nothing.
void TDBGrid_Padrao_QZM::SetDAOFactory(TDAOFactory *manager)
{
    m_dao = manager;
    SetDataSet(manager ? &manager->DataSet() : nullptr);
    if (manager)
        manager->SetGridConsulta(this);
}

// The first call discards the columns generated from the fields and from then on the list belongs
// to the caller, until ClearColunas. The returned reference points into m_cols, so it does not
// survive ClearColunas, and a Width set through it has no effect until applyWidths runs again.
TColunaGrid &TDBGrid_Padrao_QZM::AddColuna(const QString &fieldName, const QString &caption, int width,
                                           Qt::Alignment alignment)
{
    m_model->beginColumns();
    if (!m_userColumns) {
        m_cols.clear();
        m_fieldOf.clear();
        m_userColumns = true;
    }
    TColunaGrid c;
    c.FieldName = fieldName;
    c.Caption = caption.isEmpty() ? fieldName : caption;
    c.Width = width;
    c.Alignment = alignment;
    m_cols.push_back(c);
    // An unknown field, or no dataset yet, is stored as -1. The column then shows empty cells
    // until rebuildColumns resolves the name.
    m_fieldOf.push_back(m_ds ? m_ds->FieldIndex(fieldName) : -1);
    m_model->endColumns();
    applyWidths();
    syncFromDataSet();
    return m_cols.back();
}

// Goes back to one column per dataset field; the grid is left without columns only when there are
// no fields to show.
void TDBGrid_Padrao_QZM::ClearColunas()
{
    m_userColumns = false;
    rebuildColumns();
    syncFromDataSet();
}

// Generated columns are made anew from the field definitions, while user columns stay as they are.
// Field positions are looked up again in both cases, because a changed structure may have moved
// them.
void TDBGrid_Padrao_QZM::rebuildColumns()
{
    m_model->beginColumns();
    if (!m_userColumns) {
        m_cols.clear();
        if (m_ds)
            for (const FieldDef &d : m_ds->FieldDefs())
                m_cols.push_back(colunaPadrao(d.name, d.displayLabel.isEmpty() ? d.name : d.displayLabel));
    }
    m_fieldOf.clear();
    for (const auto &c : m_cols)
        m_fieldOf.push_back(m_ds ? m_ds->FieldIndex(c.FieldName) : -1);
    m_model->endColumns();
    applyWidths();
}

// Sets each column's visibility and width. A Width above zero is used as it is; otherwise the
// width comes from the field type and the caption. It covers all the columns, so widths dragged
// with the mouse are replaced.
void TDBGrid_Padrao_QZM::applyWidths()
{
    const QFontMetrics fm(font());
    for (int i = 0; i < int(m_cols.size()); ++i) {
        const TColunaGrid &c = m_cols.at(size_t(i));
        setColumnHidden(i, !c.Visible);
        int w = c.Width;
        if (w <= 0) {
            int byType = 140;
            const int f = m_fieldOf.at(size_t(i));
            if (m_ds && f >= 0) {
                const FieldDef &d = m_ds->FieldDefs().at(size_t(f));
                switch (d.type) {
                case FieldType::Integer: byType = 70; break;
                case FieldType::Currency:
                case FieldType::Float: byType = 105; break;
                case FieldType::Date: byType = 85; break;
                case FieldType::DateTime: byType = 135; break;
                case FieldType::Boolean: byType = 55; break;
                case FieldType::String:
                    // With an average character of 7 pixels, size 20 gives 20 * 7 + 12 = 152,
                    // while size 100 gives 712 and is held to 300. Strings with no declared size
                    // get 200.
                    byType = d.size > 0 ? std::clamp(d.size * fm.averageCharWidth() + 12, 60, 300) : 200;
                    break;
                default: byType = 200; break;
                }
            }
            if (isCheckColumn(i))
                byType = 36;
            // The caption can widen the column but not narrow it: a check column of 36 with a
            // caption 50 pixels wide becomes 68.
            w = std::max(byType, fm.horizontalAdvance(c.Caption) + 18);
        }
        setColumnWidth(i, w);
    }
    // The last column takes the spare width, unless it holds numbers (their
    // right edge would run away from their caption).
    int ultima = -1;
    for (int i = 0; i < int(m_cols.size()); ++i)
        if (m_cols.at(size_t(i)).Visible)
            ultima = i;
    const bool numerica = ultima >= 0 && (defaultCanvas(0, ultima, false).Alignment & Qt::AlignRight);
    horizontalHeader()->setStretchLastSection(!numerica);
}

// Maps a grid column to its dataset field. It returns -1 for a column out of range as well as for
// one whose field was not found, so callers need a single test.
int TDBGrid_Padrao_QZM::fieldOf(int column) const
{
    if (column < 0 || column >= int(m_fieldOf.size()))
        return -1;
    return m_fieldOf.at(size_t(column));
}

int TDBGrid_Padrao_QZM::GetColunaPorNome(const QString &fieldName) const
{
    for (int i = 0; i < int(m_cols.size()); ++i)
        if (m_cols.at(size_t(i)).FieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TDBGrid_Padrao_QZM::SetColunaVisivel(int index, bool visible)
{
    if (index < 0 || index >= int(m_cols.size()))
        return;
    m_cols[size_t(index)].Visible = visible;
    setColumnHidden(index, !visible);
}

// Zero or a negative width returns the column to automatic sizing.
void TDBGrid_Padrao_QZM::SetColunaLargura(int index, int width)
{
    if (index < 0 || index >= int(m_cols.size()))
        return;
    m_cols[size_t(index)].Width = width;
    applyWidths();
}

void TDBGrid_Padrao_QZM::SetColunaCaption(int index, const QString &caption)
{
    if (index < 0 || index >= int(m_cols.size()))
        return;
    m_cols[size_t(index)].Caption = caption;
    // Only the header is told to repaint; an automatic width keeps its value until applyWidths
    // next runs. An empty caption shows the field name.
    emit m_model->headerDataChanged(Qt::Horizontal, index, index);
}

void TDBGrid_Padrao_QZM::SetColunaFormato(int index, const QString &formato)
{
    if (index < 0 || index >= int(m_cols.size()))
        return;
    m_cols[size_t(index)].Formato = formato;
    m_model->refreshAll();
}

// Prefers the view's current cell, then the remembered column if it is still visible, then the
// first visible one. It returns -1 when there are no columns or all are hidden.
int TDBGrid_Padrao_QZM::GetSelectedIndex() const
{
    const QModelIndex cur = currentIndex();
    if (cur.isValid())
        return cur.column();
    // A reload resets the view: the column chosen before is still the one.
    if (m_ultimaColuna >= 0 && m_ultimaColuna < int(m_cols.size()) && !isColumnHidden(m_ultimaColuna))
        return m_ultimaColuna;
    for (int i = 0; i < int(m_cols.size()); ++i)
        if (!isColumnHidden(i))
            return i;
    return -1;
}

void TDBGrid_Padrao_QZM::SetSelectedIndex(int index)
{
    if (index < 0 || index >= int(m_cols.size()))
        return;
    // Remembered before looking for a row, so the choice also holds on an empty grid and is used
    // once rows arrive.
    m_ultimaColuna = index;
    const int row = std::max(0, LinhaAtual());
    if (row < m_model->rowCount()) {
        // With the flag up, currentChanged treats this as the grid's own move and does not write a
        // position to the dataset.
        QScopedValueRollback<bool> syncing(m_syncing, true);
        selectionModel()->setCurrentIndex(m_model->index(row, index), QItemSelectionModel::ClearAndSelect
                                                                         | QItemSelectionModel::Rows);
    }
}

QString TDBGrid_Padrao_QZM::GetSelectedField() const
{
    const int i = GetSelectedIndex();
    return i >= 0 ? m_cols.at(size_t(i)).FieldName : QString();
}

void TDBGrid_Padrao_QZM::SetZebrado(bool on)
{
    m_zebrado = on;
    viewport()->update();
}

void TDBGrid_Padrao_QZM::SetCorZebrado(const QColor &color)
{
    m_corZebrado = color;
    viewport()->update();
}

// Turns a value into cell text, null giving an empty string. The format is used only for numbers
// and dates; for other types, and for a numeric format with neither 0 nor #, the default display
// text is used.
QString TDBGrid_Padrao_QZM::pMostraDadosPadraoMemoria_QZM(const QVariant &valor, FieldType tipo, const QString &formato)
{
    if (!valor.isValid())
        return QString();
    if (!formato.isEmpty()) {
        if (isNumericType(tipo) && (formato.contains(QLatin1Char('0')) || formato.contains(QLatin1Char('#')))) {
            Currency c;
            if (tipo == FieldType::Currency)
                c = valor.value<Currency>();
            else if (tipo == FieldType::Integer)
                c = Currency(valor.toLongLong());
            else
                c = Currency::fromDouble(valor.toDouble());
            // Only the number of decimals is taken from the mask: an Integer 7 with "0.00" is
            // converted to Currency and formatted with 2 decimals. Separators and other mask
            // characters have no influence.
            return c.format(decimalsOf(formato));
        }
        if (tipo == FieldType::Date)
            return valor.toDate().toString(delphiDateFormat(formato));
        if (tipo == FieldType::DateTime)
            return valor.toDateTime().toString(delphiDateFormat(formato));
    }
    return fieldDisplayText(tipo, valor);
}

QString TDBGrid_Padrao_QZM::pMostraDadosPadrao_QZM(const TCampoGrid &campo, const TColunaGrid &coluna)
{
    if (!campo.Valido())
        return QString();
    return pMostraDadosPadraoMemoria_QZM(campo.Value(), campo.DataType(), coluna.Formato);
}

bool TDBGrid_Padrao_QZM::isCheckColumn(int column) const
{
    return !m_campoCheck.isEmpty() && column >= 0 && column < int(m_cols.size())
        && m_cols.at(size_t(column)).FieldName.compare(m_campoCheck, Qt::CaseInsensitive) == 0;
}

// Builds the look of a cell before any handler touches it. It reads no field values, so it also
// works for a row that does not exist, which the header and applyWidths rely on.
TCanvasGrid TDBGrid_Padrao_QZM::defaultCanvas(int row, int column, bool selected) const
{
    TCanvasGrid c;
    c.Font = font();
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    if (selected) {
        c.BrushColor = palette().color(group, QPalette::Highlight);
        c.FontColor = palette().color(group, QPalette::HighlightedText);
    } else {
        // Rows count from zero, so the stripe falls on the second, fourth and following even rows
        // as the user sees them. Selection colours take precedence over it.
        c.BrushColor = m_zebrado && (row % 2 == 1) ? m_corZebrado : palette().color(QPalette::Base);
        c.FontColor = palette().color(QPalette::Text);
    }
    Qt::Alignment a = Qt::AlignLeft;
    // An alignment set on the column wins over the one derived from the type. Without one, numbers
    // go right, Date and Boolean are centred and the rest, DateTime included, stays left.
    if (column >= 0 && column < int(m_cols.size()) && m_cols.at(size_t(column)).Alignment != Qt::Alignment()) {
        a = m_cols.at(size_t(column)).Alignment;
    } else {
        const int f = fieldOf(column);
        if (m_ds && f >= 0) {
            const FieldType t = m_ds->FieldDefs().at(size_t(f)).type;
            if (isNumericType(t))
                a = Qt::AlignRight;
            else if (t == FieldType::Date || t == FieldType::Boolean)
                a = Qt::AlignHCenter;
        }
    }
    if (!(a & Qt::AlignVertical_Mask))
        a |= Qt::AlignVCenter;
    c.Alignment = a;
    return c;
}

// Shared by painting, TextoCelula and ImagemCelula, so handlers run for each of them and not just
// when a cell is drawn. Only Delegate::paint sets canvas.Painter, so a handler that draws must
// check for it.
QString TDBGrid_Padrao_QZM::paintText(int row, int column, bool focado, const QRect &rect, TCanvasGrid &canvas,
                                      int *imagem) const
{
    if (column < 0 || column >= int(m_cols.size()))
        return QString();
    const TColunaGrid &coluna = m_cols.at(size_t(column));
    const TCampoGrid campo(m_ds.data(), row, fieldOf(column));
    QString text = isCheckColumn(column) ? QString() : pMostraDadosPadrao_QZM(campo, coluna);
    // The handlers take a grid that is not const, while this method is reached from const painting
    // and model code.
    auto *self = const_cast<TDBGrid_Padrao_QZM *>(this);
    // The order is part of the contract: MostraDado can settle text and canvas first, then
    // DrawColumnCell sees that canvas, and the image is asked for last and only when the caller
    // wants one.
    if (MostraDado)
        MostraDado(*self, campo, focado, rect, canvas, coluna, text);
    if (DrawColumnCell)
        DrawColumnCell(*self, campo, focado, rect, canvas, coluna);
    if (imagem && MostraDadoImagem)
        MostraDadoImagem(*self, campo, focado, rect, canvas, coluna, *imagem);
    return text;
}

// Gives the text of a cell as the screen would show it, with the real selection and focus state
// handed to the handlers. If canvas is given it receives the final look; no image is requested.
QString TDBGrid_Padrao_QZM::TextoCelula(int row, int column, TCanvasGrid *canvas) const
{
    const QModelIndex cur = currentIndex();
    const bool selected = selectionModel() && selectionModel()->isRowSelected(row, QModelIndex());
    TCanvasGrid c = defaultCanvas(row, column, selected);
    const QString text =
        paintText(row, column, cur.isValid() && cur.row() == row && cur.column() == column, visualRect(m_model->index(row, column)), c, nullptr);
    if (canvas)
        *canvas = c;
    return text;
}

// Asks the handlers for the image number with an unselected canvas and an empty rectangle. The
// result is -1 when none was chosen, and it is not checked against the image list.
int TDBGrid_Padrao_QZM::ImagemCelula(int row, int column) const
{
    TCanvasGrid c = defaultCanvas(row, column, false);
    int imagem = -1;
    paintText(row, column, false, QRect(), c, &imagem);
    return imagem;
}

void TDBGrid_Padrao_QZM::SetCampoCheck(const QString &fieldName, const QVariant &marcado, const QVariant &desmarcado)
{
    m_campoCheck = fieldName;
    m_checkOn = marcado;
    m_checkOff = desmarcado;
    // A check column has its own narrow automatic width, so a new check field changes the layout
    // and not just the drawing.
    applyWidths();
    viewport()->update();
}

// A row counts as marked only if its value equals the "on" value. Null, an unknown field and any
// value other than that one all read as unmarked.
bool TDBGrid_Padrao_QZM::Marcado(int row) const
{
    if (!m_ds || m_campoCheck.isEmpty())
        return false;
    const int f = m_ds->FieldIndex(m_campoCheck);
    if (f < 0)
        return false;
    const FieldDef &def = m_ds->FieldDefs().at(size_t(f));
    const QVariant v = m_ds->ValueAt(row, f);
    if (!v.isValid())
        return false;
    QVariant on;
    // The "on" value is brought to the field's type first, so that both sides of the comparison
    // have the same type. If it cannot be converted, no row is marked.
    if (!coerceFieldValue(def, m_checkOn, &on, nullptr, false))
        return false;
    return compareFieldValues(def.type, v, on, true) == 0;
}

// Flips the mark by editing the record and posting at once, which leaves the dataset's cursor on
// that row. It returns false without a signal if the row is out of range or the dataset refuses.
bool TDBGrid_Padrao_QZM::AlternaCheck(int row)
{
    if (!m_ds || m_campoCheck.isEmpty() || row < 0 || row >= m_ds->VisibleCount())
        return false;
    const bool was = Marcado(row);
    try {
        // Grid rows start at 0 and record numbers at 1; the same shift appears wherever the grid
        // talks to the cursor.
        m_ds->SetRecNo(row + 1);
        m_ds->Edit();
        m_ds->FN(m_campoCheck).SetValue(was ? m_checkOff : m_checkOn);
        m_ds->Post();
    } catch (const std::exception &) {
        // A failed Post can leave the record in edit state, so the edit is cancelled to keep the
        // half made change from lingering.
        if (m_ds && (m_ds->State() == dsEdit || m_ds->State() == dsInsert))
            m_ds->Cancel();
        return false;
    }
    viewport()->update();
    emit CheckAlterado(row);
    return true;
}

void TDBGrid_Padrao_QZM::SetMultiSelecao(bool on)
{
    m_multi = on;
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

// Returns rows in ascending order, since the selection model does not promise any. With nothing
// selected the current row stands in, so the list is empty only when there is no current row
// either.
QList<int> TDBGrid_Padrao_QZM::GetLinhasSelecionadas() const
{
    QList<int> rows;
    if (selectionModel())
        for (const QModelIndex &i : selectionModel()->selectedRows())
            rows << i.row();
    std::sort(rows.begin(), rows.end());
    if (rows.isEmpty() && LinhaAtual() >= 0)
        rows << LinhaAtual();
    return rows;
}

// The cursor as a zero-based row. It is -1 with no open dataset, and also when the record number
// is 0.
int TDBGrid_Padrao_QZM::LinhaAtual() const
{
    if (!m_ds || !m_ds->Active())
        return -1;
    return m_ds->GetRecNo() - 1;
}

// Makes text comparable regardless of accents and case. Decomposition splits a letter from its
// accent, the accent marks are dropped and the rest is put in upper case: "São" becomes "SAO".
QString TDBGrid_Padrao_QZM::NormalizaPesquisa(const QString &texto)
{
    const QString d = texto.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(d.size());
    for (const QChar ch : d)
        if (ch.category() != QChar::Mark_NonSpacing)
            out.append(ch);
    return out.toUpper();
}

// Searches the formatted text of a field, without the handlers, and moves the cursor to the first
// match. The field need not be a grid column. The search does not wrap round, and when nothing
// matches the cursor stays put although more rows may have been loaded.
bool TDBGrid_Padrao_QZM::Localizar(const QString &fieldName, const QString &texto, bool inicioCampo,
                                   bool aPartirDoProximo)
{
    if (!m_ds || !m_ds->Active())
        return false;
    const int f = m_ds->FieldIndex(fieldName);
    const QString alvo = NormalizaPesquisa(texto);
    if (f < 0 || alvo.isEmpty())
        return false;
    const int c = GetColunaPorNome(fieldName);
    const TColunaGrid coluna = c >= 0 ? m_cols.at(size_t(c)) : colunaPadrao(fieldName, fieldName);
    int row = aPartirDoProximo ? std::max(0, LinhaAtual() + 1) : 0;
    for (;;) {
        const int n = m_ds->VisibleCount();
        for (; row < n; ++row) {
            const QString t = NormalizaPesquisa(pMostraDadosPadrao_QZM(TCampoGrid(m_ds.data(), row, f), coluna));
            if (inicioCampo ? t.startsWith(alvo) : t.contains(alvo)) {
                m_ds->SetRecNo(row + 1);
                return true;
            }
        }
        // Further packets are fetched only when the loaded rows hold no match. The row counter is
        // kept, so after 200 rows the scan goes on at row 200 instead of starting over. A packet
        // with no rows ends the loop.
        if (!m_ds->HasMorePackets() || m_ds->GetNextPacket() == 0)
            return false;
    }
}

// Moves the view to the dataset's row; currentChanged does the opposite direction. It may be
// called at any time, as it returns early when there is nothing to do.
void TDBGrid_Padrao_QZM::syncFromDataSet()
{
    // While the dataset's controls are disabled its cursor moves freely; the
    // grid catches up once when they are enabled again.
    if (m_syncing || (m_ds && m_ds->ControlsDisabled()))
        return;
    const int row = LinhaAtual();
    // The cursor can be ahead of the rows the view knows. Leaving here is enough, because the
    // rowsInserted connection calls again when they arrive.
    if (row < 0 || row >= m_model->rowCount() || m_cols.empty())
        return;
    const QModelIndex cur = currentIndex();
    // Already in place: returning spares a selection change and a scroll that would disturb the
    // user's position.
    if (cur.isValid() && cur.row() == row && selectionModel()->isRowSelected(row, QModelIndex()))
        return;
    int col = cur.isValid() ? cur.column() : GetSelectedIndex();
    if (col < 0)
        col = 0;
    {
        QScopedValueRollback<bool> syncing(m_syncing, true);
        selectionModel()->setCurrentIndex(m_model->index(row, col),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    scrollTo(m_model->index(row, col));
}

// Carries a move made in the view over to the dataset. The row is compared with the cursor first,
// so moving between columns does not touch the dataset.
void TDBGrid_Padrao_QZM::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (current.isValid())
        m_ultimaColuna = current.column();
    if (!current.isValid() || !m_ds || !m_ds->Active())
        return;
    if (!m_syncing && current.row() != LinhaAtual()) {
        {
            // Moving the cursor makes the dataset signal back to syncFromDataSet; the flag holds
            // that off until the outcome is known.
            QScopedValueRollback<bool> syncing(m_syncing, true);
            try {
                m_ds->SetRecNo(current.row() + 1);
            } catch (const std::exception &) {
                // A pending edit that cannot post keeps the cursor where it was.
            }
        }
        // If the dataset did not accept the move, the view is taken back to the dataset's row.
        if (current.row() != LinhaAtual())
            syncFromDataSet();
    }
    if (!previous.isValid() || previous.row() != current.row())
        emit LinhaAlterada(current.row());
}

namespace {
// One fixed name serves every title order, so a new order replaces the last one and indexes under
// other names are not deleted.
const QString kIndiceTitulo = QStringLiteral("ixOrdemTitulo");
}

// Replaces the title index with one on the given field. The old index is deselected before it is
// deleted, and an EDataSet raised by the deletion is swallowed so that the first sort, with
// nothing to delete, still goes through. Other EDataSet failures return false.
bool TDBGrid_Padrao_QZM::aplicaOrdem(const QString &field, bool desc)
{
    try {
        if (m_ds->IndexName() == kIndiceTitulo)
            m_ds->SetIndexName(QString());
        try {
            m_ds->DeleteIndex(kIndiceTitulo);
        } catch (const EDataSet &) {
        }
        m_ds->AddIndex(kIndiceTitulo, field, IndexOptions{true, desc});
        m_ds->SetIndexName(kIndiceTitulo);
    } catch (const EDataSet &) {
        return false;
    }
    return true;
}

void TDBGrid_Padrao_QZM::reaplicaOrdem()
{
    // The title order must not outlive its column: it is taken off while the
    // dataset closes (a new statement may not have the column) and put back
    // when the column is there again.
    if (!m_ds || m_ordemCampo.isEmpty())
        return;
    if (!m_ds->Active()) {
        try {
            if (m_ds->IndexName() == kIndiceTitulo)
                m_ds->SetIndexName(QString());
            m_ds->DeleteIndex(kIndiceTitulo);
        } catch (const EDataSet &) {
        }
        // The field and direction stay remembered here; they are what the next call, with the
        // dataset open, uses to restore the order.
        return;
    }
    if (m_ds->FieldIndex(m_ordemCampo) < 0 || !aplicaOrdem(m_ordemCampo, m_ordemDesc)) {
        m_ordemCampo.clear();
        horizontalHeader()->setSortIndicatorShown(false);
    }
}

void TDBGrid_Padrao_QZM::onHeaderClicked(int section)
{
    if (!m_ordenaTitulo || !m_ds || !m_ds->Active() || section < 0 || section >= int(m_cols.size()))
        return;
    const QString field = m_cols.at(size_t(section)).FieldName;
    if (m_ds->FieldIndex(field) < 0)
        return;
    // A new field starts ascending and another click on the same title reverses it: the first
    // click gives desc false, the second true, the third false again.
    const bool desc = m_ordemCampo.compare(field, Qt::CaseInsensitive) == 0 && !m_ordemDesc;
    if (!aplicaOrdem(field, desc))
        return;
    // Stored only after the index is in place, so a failed click leaves the remembered order and
    // the arrow alone.
    m_ordemCampo = field;
    m_ordemDesc = desc;
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(section, desc ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TDBGrid_Padrao_QZM::keyPressEvent(QKeyEvent *event)
{
    // Keypad keys carry their own modifier flag; without removing it, Enter on the keypad would
    // not count as a plain Enter.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (mods == Qt::NoModifier) {
            emit Escolher();
            event->accept();
            return;
        }
        break;
    case Qt::Key_Delete:
        if (mods == Qt::NoModifier) {
            emit PedidoExclusao();
            event->accept();
            return;
        }
        break;
    case Qt::Key_Space:
        // Space toggles the mark only when no search text is pending. In the middle of a search it
        // falls through and is added to the text, so values with several words can be typed.
        if (!m_campoCheck.isEmpty() && mods == Qt::NoModifier && m_pesquisa.isEmpty()) {
            AlternaCheck(LinhaAtual());
            event->accept();
            return;
        }
        break;
    case Qt::Key_Backspace:
        if (!m_pesquisa.isEmpty()) {
            m_pesquisa.chop(1);
            // Correcting the text also restarts the pause timer, so the next letter extends the
            // shortened text instead of beginning a new one.
            m_pesquisaEm = QDateTime::currentMSecsSinceEpoch();
            if (!m_pesquisa.isEmpty())
                Localizar(GetSelectedField(), m_pesquisa, true);
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).isPrint() && !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        // A screen that listens to TextoPesquisa gets the typed text and does its own searching;
        // the built-in incremental search runs only when nobody is connected.
        if (isSignalConnected(QMetaMethod::fromSignal(&TDBGrid_Padrao_QZM::TextoPesquisa))) {
            emit TextoPesquisa(text);
        } else {
            const qint64 now = QDateTime::currentMSecsSinceEpoch();
            // Letters typed within 1.5 seconds of each other build one search: "m" then "a" looks
            // for "ma". After a longer pause the "a" starts a new search.
            if (now - m_pesquisaEm > 1500)
                m_pesquisa.clear();
            m_pesquisaEm = now;
            m_pesquisa += text;
            Localizar(GetSelectedField(), m_pesquisa, true);
        }
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape || (event->key() >= Qt::Key_F1 && event->key() <= Qt::Key_F35)) {
        // Leaving and function keys belong to the screen.
        m_pesquisa.clear();
        event->ignore();
        return;
    }
    // Arrow keys and other navigation end the search in progress before the view handles them.
    m_pesquisa.clear();
    QTableView::keyPressEvent(event);
}

void TDBGrid_Padrao_QZM::keyReleaseEvent(QKeyEvent *event)
{
    QTableView::keyReleaseEvent(event);
    // A held key produces repeated releases; filtering them makes KeyUp fire once, when the key is
    // really let go.
    if (!event->isAutoRepeat())
        emit KeyUp(event->key(), event->modifiers());
}

void TDBGrid_Padrao_QZM::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The cell is taken before the base class runs, since its handling can move or scroll the
    // view. A check column is left out of choosing, because clicks there belong to the mark.
    const QModelIndex at = indexAt(event->position().toPoint());
    QTableView::mouseDoubleClickEvent(event);
    if (at.isValid() && !isCheckColumn(at.column()))
        emit Escolher();
}

void TDBGrid_Padrao_QZM::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    // The base class goes first, so the current row and the dataset's cursor have already followed
    // the click when the mark is toggled and CellClick is sent.
    QTableView::mousePressEvent(event);
    if (!at.isValid())
        return;
    m_pesquisa.clear();
    if (event->button() == Qt::LeftButton && isCheckColumn(at.column()))
        AlternaCheck(at.row());
    emit CellClick(at.column());
}

// ---------------------------------------------------------------------------
// TListView_Padrao_QZM
// ---------------------------------------------------------------------------

class TListView_Padrao_QZM::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(TListView_Padrao_QZM *list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter *p, const QStyleOptionViewItem &opt, const QModelIndex &index) const override
    {
        // Without a handler the list keeps Qt's own drawing, icons included. With one, the cell is
        // drawn by drawCell with text only.
        if (!m_list->CustomDrawSubItem) {
            QStyledItemDelegate::paint(p, opt, index);
            return;
        }
        QTreeWidgetItem *item = m_list->itemFromIndex(index);
        TCanvasGrid canvas;
        const bool selected = opt.state & QStyle::State_Selected;
        canvas.Font = m_list->font();
        canvas.BrushColor = selected ? m_list->palette().color(QPalette::Highlight) : m_list->palette().color(QPalette::Base);
        canvas.FontColor = selected ? m_list->palette().color(QPalette::HighlightedText) : m_list->palette().color(QPalette::Text);
        canvas.Alignment = m_list->m_align.value(index.column(), Qt::AlignLeft) | Qt::AlignVCenter;
        canvas.Painter = p;
        QString text = item ? item->text(index.column()) : QString();
        if (item)
            m_list->CustomDrawSubItem(*m_list, item, index.column(), canvas, text);
        // As in the grid, a handler that has drawn the cell itself clears DefaultDrawing to
        // suppress the text.
        if (canvas.DefaultDrawing)
            drawCell(p, opt, m_list, canvas, text, nullptr, -1, false);
    }

private:
    TListView_Padrao_QZM *m_list;
};

TListView_Padrao_QZM::TListView_Padrao_QZM(QWidget *parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    // A tree widget starts with one column. Removing it lets the first AddColuna take index 0 and
    // keeps m_align in step with the columns.
    setColumnCount(0);
    setItemDelegate(new Delegate(this));
}

// Appends a column and its alignment at the same index, which the delegate, AddItem and TextoItem
// use for their lookups. A width of zero or less leaves the size to Qt.
void TListView_Padrao_QZM::AddColuna(const QString &caption, int width, Qt::Alignment alignment)
{
    const int n = columnCount();
    setColumnCount(n + 1);
    QTreeWidgetItem *h = headerItem();
    h->setText(n, caption);
    m_align << alignment;
    if (width > 0)
        setColumnWidth(n, width);
}

// Removes the items along with the columns, so the list has to be filled again afterwards.
void TListView_Padrao_QZM::ClearColunas()
{
    clear();
    m_align.clear();
    setColumnCount(0);
}

// The tree owns the new item; the caller must not delete it while also expecting the tree to keep
// it. Alignments are copied from the columns present now, so columns should be added first. dado
// is kept under UserRole in column 0, and only when valid.
QTreeWidgetItem *TListView_Padrao_QZM::AddItem(const QStringList &textos, const QVariant &dado)
{
    auto *item = new QTreeWidgetItem(this, textos);
    for (int i = 0; i < textos.size(); ++i)
        item->setTextAlignment(i, m_align.value(i, Qt::AlignLeft) | Qt::AlignVCenter);
    if (dado.isValid())
        item->setData(0, Qt::UserRole, dado);
    return item;
}

// Gives the text a cell would show after the CustomDrawSubItem handler, without painting. Colours
// start from the unselected look even for a selected item, and no painter is set, so the handler
// must not count on one. A null item gives empty text and skips the handler.
QString TListView_Padrao_QZM::TextoItem(QTreeWidgetItem *item, int subItem, TCanvasGrid *canvas)
{
    TCanvasGrid c;
    c.Font = font();
    c.BrushColor = palette().color(QPalette::Base);
    c.FontColor = palette().color(QPalette::Text);
    c.Alignment = m_align.value(subItem, Qt::AlignLeft) | Qt::AlignVCenter;
    QString text = item ? item->text(subItem) : QString();
    if (item && CustomDrawSubItem)
        CustomDrawSubItem(*this, item, subItem, c, text);
    if (canvas)
        *canvas = c;
    return text;
}

} // namespace zorv
