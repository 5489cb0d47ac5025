#pragma once
// ClientDataSet: the framework's in-memory dataset. Fields, rows, a cursor,
// edit states, a change log applied through a DataSetProvider in one call,
// filters, indexes, ranges, clone cursors, aggregates and master/detail.
//
// Layout. Rows live in one shared store, row after row in chunks of stored
// values (see Field.h; appending never moves a row), with a natural order (arrival order; Insert
// puts a row before the current one). Each dataset object is a cursor over
// the store: it keeps the vector of the rows it shows (its "view": what the
// filter, range and master link let through, in index order or natural
// order) and a position in it. Moving the cursor never evaluates anything;
// the view is kept up to date as rows post, are deleted or arrive, and is
// rebuilt when the filter, index, range or master row changes. Clone
// cursors share the store and the change log and keep their own view.
//
// Cursor semantics are the classic ones: on an empty view EOF() and BOF()
// are both true; First() sets BOF(), Next() past the last row sets EOF()
// and stays on the last row, Prior() before the first sets BOF(). Moving
// the cursor, Locate and the like post a pending Edit/Insert first.
//
// Fetching. With a provider, Open fetches one packet of PacketRecords rows
// when FetchOnDemand is on and PacketRecords > 0, and everything otherwise
// (and always everything when an index is set: an order over part of the
// rows would be contradicted by the next packet). The rest arrives as it is needed: Next at the last fetched row fetches the
// next packet; Last, RecordCount, SetRecNo beyond the fetched rows, Locate,
// Lookup, FindKey, FindNearest, SetRange, setting an index, Refresh to a
// key and the aggregates fetch everything first. VisibleCount() and the model
// (canFetchMore/fetchMore) see only what is fetched.
//
// Change log. Every posted insert, modification and delete is logged with
// the row's values as last applied (Change in DataSetProvider.h). A row
// inserted and then deleted leaves the log; a new row modified stays an
// insert; a modified row edited back to its old values leaves the log; a
// posted Edit that changes nothing logs nothing. ApplyUpdates hands the log
// to the provider in one call and merges it only when the provider returns.
// With LogChanges off (pure scratch tables) nothing is logged.
//
// Names: field names match case-insensitively; FN is O(1) (a hash of the
// case-folded name kept with the store). Values set through Field are
// converted to the field's stored form or refused (Field.h).
//
// Errors are EDataSet with a Portuguese message naming the dataset (its
// objectName) and, where there is one, the field.
//
// Not thread-safe: one thread uses a dataset and its clones.

#include "platform/db/DataSetProvider.h"
#include "platform/db/Field.h"
#include "platform/db/FilterExpression.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// <cstdio> defines EOF as a macro, which would turn the classic EOF() into
// a syntax error. It is included above so that no later include brings the
// macro back; code that needs the constant uses std::char_traits<char>::eof().
#ifdef EOF
#undef EOF
#endif

namespace zorv {

enum DataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };
enum UpdateStatus { usUnmodified, usModified, usInserted, usDeleted };

struct IndexOptions {
    bool caseInsensitive = false;   // text fields compare ignoring case
    bool descending = false;        // every field of the index descending
};

namespace detail {
struct DataStore;
}

class ClientDataSet : public QObject {
    Q_OBJECT
public:
    using NotifyEvent = std::function<void(ClientDataSet &)>;
    using FilterRecordEvent = std::function<bool(const ClientDataSet &)>;
    // A row's identity that survives index, filter and change-log merges
    // (not Close). 0 is "no row".
    using Bookmark = qint64;

    explicit ClientDataSet(QObject *parent = nullptr);
    ~ClientDataSet() override;

    // objectName, or "(sem nome)"; used in every message.
    QString Name() const;

    // --- structure -------------------------------------------------------------
    // Before Open: declares a field. On an open dataset: adds a column to
    // every row (null in all of them), seen by all clones. A second field of
    // the same name (in any case) throws.
    void AddFieldDef(const FieldDef &def);
    void AddFieldDef(const QString &name, FieldType type, int size = 0, bool required = false);
    void ClearFieldDefs();                              // inactive only
    const std::vector<FieldDef> &FieldDefs() const;
    int FieldCount() const;
    void SetDisplayLabel(QStringView fieldName, const QString &label);

    // O(1); throw EDataSet naming the field and the dataset when unknown.
    Field FN(QStringView name) const;
    Field FN(QLatin1String name) const;
    Field FN(const char *name) const;
    Field FieldByName(QStringView name) const { return FN(name); }
    Field FieldByName(QLatin1String name) const { return FN(name); }
    Field FieldByName(const char *name) const { return FN(name); }
    std::optional<Field> FindField(QStringView name) const;
    Field Fields(int index) const;                      // by position; throws out of range
    int FieldIndex(QStringView name) const;             // -1 when unknown

    // --- provider and packets ------------------------------------------------------
    void SetProvider(std::shared_ptr<DataSetProvider> provider);   // inactive only
    void SetProvider(DataSetProvider *provider);                   // not owned
    DataSetProvider *Provider() const;
    int PacketRecords() const { return m_packetRecords; }
    void SetPacketRecords(int count);                   // -1 = all
    bool FetchOnDemand() const { return m_fetchOnDemand; }
    void SetFetchOnDemand(bool on) { m_fetchOnDemand = on; }
    // Fetches the next packet (PacketRecords rows, or all when -1); returns
    // how many rows arrived.
    int GetNextPacket();
    bool HasMorePackets() const;
    void FetchAll();

    // --- open / close ----------------------------------------------------------------
    // With a provider: reset() it, take its fields and fetch the first
    // packet. Without one: CreateDataSet().
    void Open();
    // Drops the rows and any unapplied change of this dataset; the last
    // cursor over the rows also lets go of the provider's result
    // (DataSetProvider::close), so no read stays open behind a closed dataset.
    void Close();
    bool Active() const { return m_state != dsInactive; }
    void SetActive(bool active) { active ? Open() : Close(); }
    // An empty in-memory table with the declared fields (throws with none).
    void CreateDataSet();
    // Drops every row and the change log (of the store: clones too); nothing
    // is sent to the provider.
    void EmptyDataSet();
    // Re-runs the provider and reloads the rows, keeping the cursor on the
    // same key (key fields) when it still exists. Refuses pending updates.
    void Refresh();
    DataSetState State() const { return m_state; }

    // --- cursor --------------------------------------------------------------------
    void First();
    void Next();
    void Prior();
    void Last();
    int MoveBy(int distance);                           // returns how far it moved
    bool EOF() const;
    bool BOF() const;
    bool Eof() const { return EOF(); }
    bool Bof() const { return BOF(); }
    int RecordCount();                                  // visible rows; fetches the rest first
    int VisibleCount() const;                           // visible rows fetched so far
    bool IsEmpty();
    int GetRecNo() const;                               // 1-based; 0 when empty
    void SetRecNo(int recNo);                           // clamped to 1..RecordCount
    int RecNo() const { return GetRecNo(); }

    // Moves to the first visible row (in cursor order) whose fields
    // ("A;B") equal the values; null matches null. partialKey: a text field
    // matches when it starts with the value. Unknown fields or values that
    // do not fit throw. Returns false (cursor unmoved) when nothing matches.
    bool Locate(const QString &fields, const QVariantList &values, bool caseInsensitive = false,
                bool partialKey = false);
    bool Locate(const QString &fields, const QVariant &value, bool caseInsensitive = false,
                bool partialKey = false);
    // As Locate without moving: the value of resultField ("A;B" gives a
    // QVariantList) on the matching row, QVariant() when none matches.
    QVariant Lookup(const QString &fields, const QVariantList &values, const QString &resultFields);

    Bookmark GetBookmark() const;                       // 0 when empty
    bool BookmarkValid(Bookmark bookmark) const;        // the row exists and is visible
    bool GotoBookmark(Bookmark bookmark);

    // Visible row `row` (0-based, cursor order, fetched rows only) without
    // moving the cursor; for grids. QVariant() out of range.
    QVariant ValueAt(int row, int field) const;
    QString DisplayTextAt(int row, int field) const;

    // --- editing ---------------------------------------------------------------------
    void Edit();           // on an empty view, starts an Append
    void Append();         // new row at the end
    void Insert();         // new row before the current one (natural order)
    void Post();           // checks required fields, then writes and logs
    void Cancel();         // drops the edit buffer; the current row is unchanged
    void Delete();         // the current row; the cursor moves to the next one
    // Append(), set the fields by position (fewer values leave the rest
    // null), Post(); a value that does not fit cancels and throws.
    void AppendRecord(const QVariantList &values);
    // Appends many rows at the end in one step, for results built in memory
    // (ledgers, reports). `values` holds the rows one after another,
    // FieldCount() values each; any form SetValue accepts will do, and
    // values already in their field's stored form (Field.h) are taken as
    // they are, which is what makes it fast. Every value is checked before
    // the first row goes in: one that does not fit throws and appends
    // nothing. The rows are logged as inserts when LogChanges is on.
    // Unlike AppendRecord there are no insert or post events and the
    // cursor stays where it was (on the first row when there was none);
    // every cursor of the store sees the rows at once. `values` is left
    // empty with its capacity kept, ready to be filled again. Returns the
    // number of rows appended.
    int AppendRows(std::vector<QVariant> &&values);
    UpdateStatus GetUpdateStatus() const;               // of the current row

    // --- change log -----------------------------------------------------------------
    int ChangeCount() const;
    bool UpdatesPending() const { return ChangeCount() > 0; }
    ChangeLog GetChangeLog() const;
    void CancelUpdates();    // back to the last applied state (all clones)
    void MergeChangeLog();   // accepts the changes locally
    // Posts a pending edit, hands the log to the provider in one call and
    // merges it when the provider returns; when it throws, the exception
    // propagates and the log stays as it was. Returns the number of changes
    // applied. Throws without a provider.
    int ApplyUpdates();
    bool LogChanges() const;
    void SetLogChanges(bool on);   // turning it off merges the current log

    // --- filters ---------------------------------------------------------------------
    // The text is parsed as soon as the fields are known (here, or at Open);
    // an error throws EDataSet and leaves the previous filter in place.
    void SetFilter(const QString &text);
    QString Filter() const { return m_filterText; }
    void SetFiltered(bool on);
    bool Filtered() const { return m_filtered; }
    void SetFilterOptions(FilterOptions options);
    FilterOptions GetFilterOptions() const { return m_filterOptions; }
    // Applied with the text filter while Filtered(); inside the callback FN
    // reads the row being tested.
    void SetOnFilterRecord(FilterRecordEvent callback);
    // Re-evaluates the filter (after the callback's inputs changed).
    void RefreshFilter();

    // --- indexes and ranges -------------------------------------------------------
    // Equal keys keep their order of arrival. Changing the index keeps the
    // current row and cancels the range.
    void AddIndex(const QString &name, const QString &fields, IndexOptions options = {});
    void DeleteIndex(const QString &name);
    void SetIndexName(const QString &name);             // "" = natural order
    QString IndexName() const { return m_indexName; }
    void SetIndexFieldNames(const QString &fields);     // ascending, case-sensitive; "" = natural
    QString IndexFieldNames() const { return m_indexFieldNames; }
    // Rows whose leading index fields lie between low and high, inclusive,
    // in index order (for a descending index low is the first key shown).
    // Fewer values than index fields compare that many. Needs an index.
    void SetRange(const QVariantList &low, const QVariantList &high);
    void CancelRange();
    bool RangeActive() const { return m_rangeActive; }
    // Positions on the first row whose leading index fields equal the values.
    bool FindKey(const QVariantList &values);
    // Positions on the first row whose key is >= the values (the last row
    // when none is); false only when the view is empty.
    bool FindNearest(const QVariantList &values);

    // --- clone cursors ------------------------------------------------------------
    // This dataset becomes a second cursor over source's rows and change
    // log (source must be open): its own position, filter, index and range,
    // starting on the first row in natural order unless keepSettings copies
    // source's filter, index and range. Index definitions are copied.
    void CloneCursor(ClientDataSet &source, bool keepSettings = false);

    // --- aggregates -----------------------------------------------------------------
    // "SUM(F)", "COUNT(F)", "COUNT(*)", "MIN(F)", "MAX(F)", "AVG(F)" over the
    // visible rows (filter, range and master link apply), computed when
    // asked. SUM keeps the field's type (Currency stays exact), AVG of a
    // Currency is a Currency rounded half away from zero, of a number a
    // double. Nulls are skipped; over no values SUM/MIN/MAX/AVG give
    // QVariant() and COUNT 0.
    void AddAggregate(const QString &name, const QString &expression);
    void RemoveAggregate(const QString &name);
    QVariant AggregateValue(const QString &name);

    // --- master/detail ----------------------------------------------------------------
    // Shows only the rows whose detailFields equal masterFields on the
    // master's current row, following the master's cursor; Append/Insert
    // fill the detail fields from the master. nullptr unlinks.
    void SetMasterSource(ClientDataSet *master, const QString &masterFields, const QString &detailFields);
    ClientDataSet *MasterSource() const { return m_master; }

    // --- controls -------------------------------------------------------------------
    void DisableControls() { ++m_disableCount; }
    void EnableControls();
    bool ControlsDisabled() const { return m_disableCount > 0; }

    // --- events (each optional) --------------------------------------------------
    // An exception thrown from a Before* event aborts the operation.
    NotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    NotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    NotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
    NotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    NotifyEvent OnNewRecord;   // after Append/Insert set up the new row

signals:
    // For views of the visible rows (DataSetModel). Emitted whether or not
    // controls are disabled; listeners check ControlsDisabled().
    void viewReset();                        // rows, order or count changed in unknown ways
    // Rows first..last of the view: the "about" signal comes before the view
    // changes, the other after, as Qt's models expect.
    void rowsAboutToBeInserted(int first, int last);
    void rowsInserted(int first, int last);
    void rowsAboutToBeRemoved(int first, int last);
    void rowsRemoved(int first, int last);
    void rowChanged(int row);
    void valuesChanged();                    // values changed, positions unknown
    void structureChanged();                 // opened, closed, fields added
    void currentRowChanged(int row);
    void controlsEnabled();                  // EnableControls brought the count to 0

private:
    friend class Field;
    friend struct detail::DataStore;

    struct KeyPart {
        int field;
        FieldType type;
        bool caseInsensitive;
        bool descending;
    };
    struct IndexDef {
        QString name;
        QString fields;
        IndexOptions options;
    };
    struct Aggregate {
        QString name;
        QString expression;
        int function = 0;
        QString fieldName;   // empty for COUNT(*)
    };

    // reading and writing through Field
    const QVariant &readCell(int field) const;
    const QVariant &oldCell(int field) const;
    void writeCell(int field, const QVariant &value);
    [[noreturn]] void fail(const QString &message) const;

    // helpers
    void checkActive() const;
    void checkBrowseMode();            // posts a pending edit
    void quietCancel();                // leaves dsEdit/dsInsert without events
    int currentId() const;
    const QVariant *rowPtr(int id) const;
    std::vector<int> parseFieldList(const QString &fields) const;
    std::vector<QVariant> coerceValues(const std::vector<int> &fields, const QVariantList &values,
                                       bool checkSize) const;

    // the view
    bool passes(int id) const;
    bool viewDependsOnValues() const;
    bool lessByIndex(int a, int b) const;
    int compareKey(const QVariant *row, const std::vector<QVariant> &key) const;
    int sortedPos(int id) const;
    void ensureView() const;
    void rebuildView(bool toFirst);
    void markDirty();
    void viewSettingsChanged(bool toFirst);
    int findRow(const std::vector<int> &fields, const std::vector<QVariant> &values, bool caseInsensitive,
                bool partialKey);

    // cursor
    void beginMove();
    void scrolled();
    void fetchUntil(int row);
    int packetSize() const;
    void fetchPacket(int count);

    // open/close and editing
    void openRows();
    void detachStore();
    void beginInsert(bool append);
    void postInsert();
    void postEdit();

    // filters, indexes, aggregates, master/detail
    std::unique_ptr<FilterExpression> compileFilter(const QString &text, FilterOptions options) const;
    void resolveFilter();
    std::vector<KeyPart> computeKeyParts() const;
    void applyIndex(const QString &name, const QString &fieldNames);
    std::vector<QVariant> coerceKey(const QVariantList &values) const;
    void requireIndex(const char *operation) const;
    int checkAggregateField(const Aggregate &aggregate) const;
    QVariant computeAggregate(const Aggregate &aggregate);
    void unlinkMaster();
    void computeLink();
    void refreshLink();
    void notifyDetails();

    // called by the store on every cursor after a change made elsewhere
    void onAppended(int id);
    void onInsertedMiddle(int id);
    void onModified(int id);
    void onDeleted(int id);
    void onFetched(int firstId, int count);
    void onStoreReset();
    void onFieldAdded();
    void onRemap(const std::vector<int> &map);

    std::shared_ptr<detail::DataStore> m_store;
    DataSetState m_state = dsInactive;

    mutable std::vector<int> m_view;   // record ids, cursor order
    mutable int m_pos = -1;            // index in m_view; -1 when empty
    mutable bool m_dirty = false;      // m_view must be rebuilt before use
    bool m_bof = true;
    bool m_eof = true;
    bool m_savedBof = true;            // where Cancel of an Append/Insert returns
    bool m_savedEof = true;

    std::vector<QVariant> m_buffer;    // edit/insert buffer
    int m_editId = -1;
    int m_insertBefore = -1;           // Insert: record id to go before (-1 = end)
    mutable const QVariant *m_evalRow = nullptr;   // row under OnFilterRecord

    int m_packetRecords = -1;
    bool m_fetchOnDemand = true;

    QString m_filterText;
    bool m_filtered = false;
    FilterOptions m_filterOptions;
    std::unique_ptr<FilterExpression> m_filterExpr;
    FilterRecordEvent m_onFilterRecord;

    std::vector<IndexDef> m_indexDefs;
    QString m_indexName;
    QString m_indexFieldNames;
    std::vector<KeyPart> m_keyParts;

    bool m_rangeActive = false;
    QVariantList m_rangeLowInput, m_rangeHighInput;
    std::vector<QVariant> m_rangeLow, m_rangeHigh;

    ClientDataSet *m_master = nullptr;
    QString m_masterFieldsText, m_detailFieldsText;
    std::vector<int> m_masterFields, m_detailFields;
    std::vector<QVariant> m_linkValues;
    bool m_linkHasNull = false;
    bool m_linkResolved = false;
    std::vector<ClientDataSet *> m_details;

    std::vector<Aggregate> m_aggregates;
    int m_disableCount = 0;
    bool m_inRebuild = false;
};

} // namespace zorv
