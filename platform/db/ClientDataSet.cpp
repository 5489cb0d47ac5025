#include "platform/db/ClientDataSet.h"

#include "platform/rtl/Guarda.h"

#include <QRegularExpression>
#include <QScopedValueRollback>

#include <algorithm>
#include <unordered_map>

namespace zorv {

namespace detail {

enum class RecStatus : quint8 { Unmodified, Modified, Inserted, Deleted, Dead };

struct RecMeta {
    RecStatus status = RecStatus::Unmodified;
    int logSeq = -1;      // position in the change log; -1 when not in it
    qint64 serial = 0;    // bookmark
};

// Field names by case-folded hash: FN costs one hash and one comparison.
class NameIndex {
public:
    void rebuild(const std::vector<FieldDef> &fields)
    {
        m_folded.clear();
        m_folded.reserve(fields.size());
        for (const FieldDef &f : fields) {
            QString u(f.name.size(), Qt::Uninitialized);
            for (qsizetype i = 0; i < f.name.size(); ++i)
                u[i] = QChar(fold(f.name[i].unicode()));
            m_folded.push_back(u);
        }
        std::size_t size = 8;
        while (size < fields.size() * 2)
            size *= 2;
        m_slots.assign(size, -1);
        m_mask = quint32(size - 1);
        for (std::size_t i = 0; i < m_folded.size(); ++i) {
            quint32 h = hash(m_folded[i].utf16(), m_folded[i].size()) & m_mask;
            while (m_slots[h] >= 0)
                h = (h + 1) & m_mask;
            m_slots[h] = int(i);
        }
    }
    template <typename Ch>
    int find(const Ch *s, qsizetype n) const
    {
        if (m_slots.empty())
            return -1;
        quint32 h = hash(s, n) & m_mask;
        while (m_slots[h] >= 0) {
            const int i = m_slots[h];
            const QString &f = m_folded[std::size_t(i)];
            if (f.size() == n && equal(f, s, n))
                return i;
            h = (h + 1) & m_mask;
        }
        return -1;
    }

private:
    static char16_t unit(char c) { return char16_t(uchar(c)); }
    static char16_t unit(char16_t c) { return c; }
    static char16_t unit(ushort c) { return char16_t(c); }
    static char16_t fold(char16_t c)
    {
        if (c < 128)
            return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
        return QChar(c).toUpper().unicode();
    }
    template <typename Ch>
    static quint32 hash(const Ch *s, qsizetype n)
    {
        quint32 h = 2166136261u;
        for (qsizetype i = 0; i < n; ++i) {
            h ^= fold(unit(s[i]));
            h *= 16777619u;
        }
        return h;
    }
    template <typename Ch>
    static bool equal(const QString &folded, const Ch *s, qsizetype n)
    {
        const auto *f = folded.utf16();
        for (qsizetype i = 0; i < n; ++i)
            if (char16_t(f[i]) != fold(unit(s[i])))
                return false;
        return true;
    }

    std::vector<QString> m_folded;
    std::vector<int> m_slots;
    quint32 m_mask = 0;
};

// The values of every record, row after row, in chunks of a power-of-two
// number of rows. Appending never moves what is stored (a growing flat array
// would copy every value and touch fresh memory at each doubling), and a row
// is still one contiguous run of nf values.
class CellStore {
public:
    void reset(int nf)
    {
        m_chunks.clear();
        m_rows = 0;
        m_nf = nf;
        // About 64 KiB per chunk, so chunks come from the heap and are reused.
        const int perChunk = std::max(16, 2048 / std::max(1, nf));
        m_shift = 4;
        while ((2 << m_shift) <= perChunk)
            ++m_shift;
        m_mask = (1 << m_shift) - 1;
    }
    int rows() const { return m_rows; }
    QVariant *row(int id)
    {
        return m_chunks[std::size_t(id >> m_shift)].get() + std::size_t(id & m_mask) * std::size_t(m_nf);
    }
    const QVariant *row(int id) const
    {
        return m_chunks[std::size_t(id >> m_shift)].get() + std::size_t(id & m_mask) * std::size_t(m_nf);
    }
    // A new row at the end, null in every field.
    QVariant *appendRow()
    {
        if (m_rows == int(m_chunks.size()) << m_shift)
            m_chunks.emplace_back(new QVariant[std::size_t(m_nf) << m_shift]);
        return row(m_rows++);
    }
    // Drops the rows from n on.
    void truncate(int n)
    {
        for (int id = n; id < m_rows; ++id) {
            QVariant *r = row(id);
            for (int f = 0; f < m_nf; ++f)
                r[f] = QVariant();
        }
        m_rows = std::min(m_rows, n);
        m_chunks.resize(std::size_t((m_rows + m_mask) >> m_shift));
    }

private:
    std::vector<std::unique_ptr<QVariant[]>> m_chunks;
    int m_rows = 0;
    int m_nf = 0;
    int m_shift = 4;
    int m_mask = 15;
};

struct DataStore {
    std::vector<FieldDef> fields;
    NameIndex names;
    int nf = 0;

    CellStore cells;
    std::vector<RecMeta> meta;       // one per record id
    std::vector<int> order;          // natural order of record ids (deleted ones kept until merged)
    std::unordered_map<int, std::vector<QVariant>> originals;   // values as last applied

    struct LogEntry {
        int id;
        int seq;
    };
    std::vector<LogEntry> log;
    int nextSeq = 0;
    int changeCount = 0;
    bool logChanges = true;

    qint64 nextSerial = 1;
    int deadCount = 0;

    std::shared_ptr<DataSetProvider> provider;
    bool fetchedAll = true;

    std::vector<ClientDataSet *> cursors;

    int size() const { return int(meta.size()); }
    const QVariant *row(int id) const { return cells.row(id); }
    QVariant *row(int id) { return cells.row(id); }
    bool live(int id) const
    {
        const RecStatus s = meta[std::size_t(id)].status;
        return s != RecStatus::Deleted && s != RecStatus::Dead;
    }

    // Only with no rows (addField keeps them).
    void setFields(std::vector<FieldDef> defs)
    {
        fields = std::move(defs);
        nf = int(fields.size());
        names.rebuild(fields);
        cells.reset(nf);
    }

    int append(std::vector<QVariant> &&values, RecStatus status)
    {
        const int id = size();
        QVariant *r = cells.appendRow();
        for (int f = 0; f < nf; ++f)
            r[f] = std::move(values[std::size_t(f)]);
        RecMeta m;
        m.status = status;
        m.serial = nextSerial++;
        meta.push_back(m);
        return id;
    }

    void logTouch(int id)
    {
        RecMeta &m = meta[std::size_t(id)];
        if (m.logSeq >= 0)
            return;
        m.logSeq = nextSeq++;
        log.push_back({id, m.logSeq});
        ++changeCount;
    }
    void logDrop(int id)
    {
        RecMeta &m = meta[std::size_t(id)];
        if (m.logSeq < 0)
            return;
        m.logSeq = -1;
        --changeCount;
        // Stale entries are skipped when read; drop them once they dominate.
        if (log.size() > 64 && std::size_t(changeCount) * 2 < log.size()) {
            std::vector<LogEntry> kept;
            kept.reserve(std::size_t(changeCount));
            for (const LogEntry &e : log)
                if (meta[std::size_t(e.id)].logSeq == e.seq)
                    kept.push_back(e);
            log.swap(kept);
        }
    }
    bool inLog(const LogEntry &e) const { return meta[std::size_t(e.id)].logSeq == e.seq; }

    void clearRows()
    {
        cells.reset(nf);
        meta.clear();
        order.clear();
        originals.clear();
        log.clear();
        changeCount = 0;
        deadCount = 0;
        fetchedAll = true;
    }

    void addField(const FieldDef &def)
    {
        const int oldNf = nf;
        const int n = size();
        std::vector<FieldDef> defs = fields;
        defs.push_back(def);
        CellStore old = std::move(cells);
        setFields(std::move(defs));
        for (int id = 0; id < n; ++id) {
            QVariant *dst = cells.appendRow();
            QVariant *src = old.row(id);
            for (int f = 0; f < oldNf; ++f)
                dst[f] = std::move(src[f]);
        }
        for (auto &entry : originals)
            entry.second.resize(std::size_t(nf));
    }

    // Removes dead records; returns old id -> new id (-1 removed), or an
    // empty vector when nothing moved.
    std::vector<int> compact()
    {
        if (deadCount == 0)
            return {};
        const int n = size();
        std::vector<int> map(std::size_t(n), -1);
        int next = 0;
        for (int id = 0; id < n; ++id) {
            if (meta[std::size_t(id)].status == RecStatus::Dead)
                continue;
            map[std::size_t(id)] = next;
            if (next != id) {
                QVariant *dst = row(next);
                QVariant *src = row(id);
                for (int f = 0; f < nf; ++f)
                    dst[f] = std::move(src[f]);
                meta[std::size_t(next)] = meta[std::size_t(id)];
            }
            ++next;
        }
        cells.truncate(next);
        meta.resize(std::size_t(next));
        std::vector<int> newOrder;
        newOrder.reserve(std::size_t(next));
        for (int id : order)
            if (map[std::size_t(id)] >= 0)
                newOrder.push_back(map[std::size_t(id)]);
        order.swap(newOrder);
        std::unordered_map<int, std::vector<QVariant>> newOriginals;
        for (auto &entry : originals)
            if (map[std::size_t(entry.first)] >= 0)
                newOriginals.emplace(map[std::size_t(entry.first)], std::move(entry.second));
        originals.swap(newOriginals);
        std::vector<LogEntry> newLog;
        for (const LogEntry &e : log) {
            const int to = map[std::size_t(e.id)];
            if (to >= 0 && meta[std::size_t(to)].logSeq == e.seq)
                newLog.push_back({to, e.seq});
        }
        log.swap(newLog);
        deadCount = 0;
        return map;
    }
};

} // namespace detail

using detail::RecStatus;

namespace {

const QVariant &nullVariant()
{
    static const QVariant v;
    return v;
}

bool sameValue(FieldType type, const QVariant &a, const QVariant &b)
{
    if (a.isValid() != b.isValid())
        return false;
    if (!a.isValid())
        return true;
    return compareFieldValues(type, a, b) == 0;
}

} // namespace

// --- construction -------------------------------------------------------------------

ClientDataSet::ClientDataSet(QObject *parent) : QObject(parent), m_store(std::make_shared<detail::DataStore>())
{
    m_store->cursors.push_back(this);
}

ClientDataSet::~ClientDataSet()
{
    unlinkMaster();
    for (ClientDataSet *d : m_details) {
        d->m_master = nullptr;
        d->m_linkResolved = false;
        d->m_linkValues.clear();
        d->m_linkHasNull = false;
        if (d->Active()) {
            d->rebuildView(true);
            emit d->viewReset();
        }
    }
    auto &cs = m_store->cursors;
    cs.erase(std::remove(cs.begin(), cs.end(), this), cs.end());
}

QString ClientDataSet::Name() const
{
    const QString n = objectName();
    return n.isEmpty() ? QStringLiteral("(sem nome)") : n;
}

void ClientDataSet::fail(const QString &message) const
{
    throw EDataSet(message);
}

void ClientDataSet::checkActive() const
{
    if (m_state == dsInactive)
        fail(QStringLiteral("O conjunto de dados '%1' não está aberto.").arg(Name()));
}

void ClientDataSet::checkBrowseMode()
{
    if (m_state == dsEdit || m_state == dsInsert)
        Post();
}

// --- structure -------------------------------------------------------------------------

void ClientDataSet::AddFieldDef(const FieldDef &def)
{
    if (def.name.trimmed().isEmpty())
        fail(QStringLiteral("Nome de campo vazio no conjunto de dados '%1'.").arg(Name()));
    if (FieldIndex(def.name) >= 0)
        fail(QStringLiteral("O campo '%1' já existe no conjunto de dados '%2'.").arg(def.name, Name()));
    if (!Active()) {
        std::vector<FieldDef> defs = m_store->fields;
        defs.push_back(def);
        m_store->setFields(std::move(defs));
        return;
    }
    m_store->addField(def);
    const auto cursors = m_store->cursors;
    for (ClientDataSet *c : cursors)
        c->onFieldAdded();
}

void ClientDataSet::AddFieldDef(const QString &name, FieldType type, int size, bool required)
{
    FieldDef def;
    def.name = name;
    def.type = type;
    def.size = size;
    def.required = required;
    AddFieldDef(def);
}

void ClientDataSet::ClearFieldDefs()
{
    if (Active())
        fail(QStringLiteral("Não é possível apagar os campos do conjunto de dados '%1' aberto.").arg(Name()));
    m_store->setFields({});
}

const std::vector<FieldDef> &ClientDataSet::FieldDefs() const
{
    return m_store->fields;
}

int ClientDataSet::FieldCount() const
{
    return m_store->nf;
}

void ClientDataSet::SetDisplayLabel(QStringView fieldName, const QString &label)
{
    const Field f = FN(fieldName);
    m_store->fields[std::size_t(f.Index())].displayLabel = label;
}

int ClientDataSet::FieldIndex(QStringView name) const
{
    return m_store->names.find(name.utf16(), name.size());
}

Field ClientDataSet::FN(QStringView name) const
{
    const int i = m_store->names.find(name.utf16(), name.size());
    if (i < 0)
        fail(QStringLiteral("Campo '%1' não encontrado no conjunto de dados '%2'.").arg(name.toString(), Name()));
    return Field(const_cast<ClientDataSet *>(this), i);
}

Field ClientDataSet::FN(QLatin1String name) const
{
    const int i = m_store->names.find(name.data(), name.size());
    if (i < 0)
        fail(QStringLiteral("Campo '%1' não encontrado no conjunto de dados '%2'.").arg(QString(name), Name()));
    return Field(const_cast<ClientDataSet *>(this), i);
}

Field ClientDataSet::FN(const char *name) const
{
    const char *p = name;
    for (; *p; ++p)
        if (uchar(*p) >= 128)
            return FN(QStringView(QString::fromUtf8(name)));
    return FN(QLatin1String(name, p - name));
}

std::optional<Field> ClientDataSet::FindField(QStringView name) const
{
    const int i = FieldIndex(name);
    if (i < 0)
        return std::nullopt;
    return Field(const_cast<ClientDataSet *>(this), i);
}

Field ClientDataSet::Fields(int index) const
{
    if (index < 0 || index >= FieldCount())
        fail(QStringLiteral("Campo de número %1 inexistente no conjunto de dados '%2' (%3 campos).")
                 .arg(index)
                 .arg(Name())
                 .arg(FieldCount()));
    return Field(const_cast<ClientDataSet *>(this), index);
}

std::vector<int> ClientDataSet::parseFieldList(const QString &fields) const
{
    std::vector<int> out;
    const QStringList parts = fields.split(u';', Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const QString name = part.trimmed();
        if (name.isEmpty())
            continue;
        out.push_back(FN(QStringView(name)).Index());
    }
    return out;
}

std::vector<QVariant> ClientDataSet::coerceValues(const std::vector<int> &fields, const QVariantList &values,
                                                  bool checkSize) const
{
    std::vector<QVariant> out;
    out.reserve(fields.size());
    for (std::size_t k = 0; k < fields.size() && k < std::size_t(values.size()); ++k) {
        const FieldDef &def = m_store->fields[std::size_t(fields[k])];
        QVariant v;
        QString why;
        if (!coerceFieldValue(def, values[qsizetype(k)], &v, &why, checkSize))
            fail(QStringLiteral("Valor inválido para o campo '%1' do conjunto de dados '%2': %3.")
                     .arg(def.name, Name(), why));
        out.push_back(std::move(v));
    }
    return out;
}

// --- reading and writing through Field ---------------------------------------------------

const QVariant *ClientDataSet::rowPtr(int id) const
{
    return m_store->row(id);
}

int ClientDataSet::currentId() const
{
    if (m_pos < 0 || m_pos >= int(m_view.size()))
        return -1;
    return m_view[std::size_t(m_pos)];
}

const QVariant &ClientDataSet::readCell(int field) const
{
    if (m_evalRow)
        return m_evalRow[field];
    if (m_state == dsEdit || m_state == dsInsert)
        return m_buffer[std::size_t(field)];
    if (m_dirty)
        ensureView();
    if (m_pos < 0 || m_pos >= int(m_view.size()))
        return nullVariant();
    return m_store->row(m_view[std::size_t(m_pos)])[field];
}

const QVariant &ClientDataSet::oldCell(int field) const
{
    int id = -1;
    if (m_state == dsInsert)
        return nullVariant();
    if (m_state == dsEdit)
        id = m_editId;
    else {
        ensureView();
        id = currentId();
    }
    if (id < 0)
        return nullVariant();
    const auto it = m_store->originals.find(id);
    if (it != m_store->originals.end())
        return it->second[std::size_t(field)];
    if (m_store->meta[std::size_t(id)].status == RecStatus::Inserted)
        return nullVariant();
    return rowPtr(id)[field];
}

void ClientDataSet::writeCell(int field, const QVariant &value)
{
    const FieldDef &def = m_store->fields[std::size_t(field)];
    if (m_state != dsEdit && m_state != dsInsert)
        fail(QStringLiteral("Não é possível alterar o campo '%1': o conjunto de dados '%2' não está em edição "
                            "nem em inserção.")
                 .arg(def.name, Name()));
    if (def.readOnly)
        fail(QStringLiteral("O campo '%1' do conjunto de dados '%2' é somente leitura.").arg(def.name, Name()));
    // Values already in stored form (the typed setters) need no conversion
    // for the types whose every value is acceptable.
    const bool anyValueFits = def.type == FieldType::Integer || def.type == FieldType::Currency
                              || def.type == FieldType::Boolean || def.type == FieldType::Memo;
    if (anyValueFits && value.isValid() && value.metaType() == fieldMetaType(def.type) && !value.isNull()) {
        m_buffer[std::size_t(field)] = value;
        return;
    }
    QVariant out;
    QString why;
    if (!coerceFieldValue(def, value, &out, &why))
        fail(QStringLiteral("Valor inválido para o campo '%1' do conjunto de dados '%2': %3.").arg(def.name, Name(), why));
    m_buffer[std::size_t(field)] = std::move(out);
}

// --- provider and packets ----------------------------------------------------------------

void ClientDataSet::SetProvider(std::shared_ptr<DataSetProvider> provider)
{
    if (Active())
        fail(QStringLiteral("Não é possível trocar o provedor do conjunto de dados '%1' aberto.").arg(Name()));
    m_store->provider = std::move(provider);
}

void ClientDataSet::SetProvider(DataSetProvider *provider)
{
    SetProvider(std::shared_ptr<DataSetProvider>(provider, [](DataSetProvider *) {}));
}

DataSetProvider *ClientDataSet::Provider() const
{
    return m_store->provider.get();
}

void ClientDataSet::SetPacketRecords(int count)
{
    m_packetRecords = count > 0 ? count : -1;
}

int ClientDataSet::packetSize() const
{
    return (m_fetchOnDemand && m_packetRecords > 0) ? m_packetRecords : -1;
}

bool ClientDataSet::HasMorePackets() const
{
    return Active() && m_store->provider && !m_store->fetchedAll;
}

int ClientDataSet::GetNextPacket()
{
    checkActive();
    if (!HasMorePackets())
        return 0;
    const int before = m_store->size();
    fetchPacket(m_packetRecords > 0 ? m_packetRecords : -1);
    return m_store->size() - before;
}

void ClientDataSet::FetchAll()
{
    if (HasMorePackets())
        fetchPacket(-1);
}

void ClientDataSet::fetchPacket(int count)
{
    detail::DataStore &st = *m_store;
    if (!st.provider || st.fetchedAll)
        return;
    std::vector<std::vector<QVariant>> rows;
    const int got = st.provider->fetch(count, rows);
    if (count < 0 || got < count)
        st.fetchedAll = true;
    if (rows.empty())
        return;
    // Bring every value to stored form before touching the store, so a bad
    // value leaves the store as it was.
    const int nf = st.nf;
    std::vector<QVariant> converted;
    converted.reserve(rows.size() * std::size_t(nf));
    for (auto &r : rows) {
        for (int f = 0; f < nf; ++f) {
            const FieldDef &def = st.fields[std::size_t(f)];
            QVariant v = f < int(r.size()) ? std::move(r[std::size_t(f)]) : QVariant();
            if (v.isValid() && (v.metaType() != fieldMetaType(def.type) || v.isNull())) {
                QVariant out;
                QString why;
                if (!coerceFieldValue(def, v, &out, &why, false)) {
                    st.fetchedAll = true;
                    fail(QStringLiteral("O provedor entregou um valor inválido para o campo '%1' do conjunto de "
                                        "dados '%2': %3.")
                             .arg(def.name, Name(), why));
                }
                v = std::move(out);
            }
            converted.push_back(std::move(v));
        }
    }
    const int firstId = st.size();
    const int n = int(rows.size());
    for (int i = 0; i < n; ++i) {
        QVariant *r = st.cells.appendRow();
        for (int f = 0; f < nf; ++f)
            r[f] = std::move(converted[std::size_t(i) * std::size_t(nf) + std::size_t(f)]);
    }
    for (int i = 0; i < n; ++i) {
        detail::RecMeta m;
        m.serial = st.nextSerial++;
        st.meta.push_back(m);
        st.order.push_back(firstId + i);
    }
    const auto cursors = st.cursors;
    for (ClientDataSet *c : cursors)
        c->onFetched(firstId, n);
}

void ClientDataSet::onFetched(int firstId, int count)
{
    if (!Active() || m_dirty)
        return;
    std::vector<int> added;
    for (int id = firstId; id < firstId + count; ++id)
        if (passes(id))
            added.push_back(id);
    if (added.empty())
        return;
    const bool wasEmpty = m_view.empty();
    if (m_keyParts.empty()) {
        const int first = int(m_view.size());
        const int last = first + int(added.size()) - 1;
        emit rowsAboutToBeInserted(first, last);
        m_view.insert(m_view.end(), added.begin(), added.end());
        emit rowsInserted(first, last);
    } else {
        const int cur = currentId();
        const auto less = [this](int a, int b) { return lessByIndex(a, b); };
        std::sort(added.begin(), added.end(), less);
        const auto mid = m_view.size();
        m_view.insert(m_view.end(), added.begin(), added.end());
        std::inplace_merge(m_view.begin(), m_view.begin() + std::ptrdiff_t(mid), m_view.end(), less);
        if (cur >= 0)
            m_pos = int(std::find(m_view.begin(), m_view.end(), cur) - m_view.begin());
        emit viewReset();
    }
    if (wasEmpty) {
        m_pos = 0;
        m_bof = true;
        m_eof = false;
        notifyDetails();
    }
}

// --- open / close ----------------------------------------------------------------------

void ClientDataSet::Open()
{
    if (Active())
        return;
    if (!m_store->provider) {
        CreateDataSet();
        return;
    }
    if (BeforeOpen)
        BeforeOpen(*this);
    detail::DataStore &st = *m_store;
    {
        auto fecha = aoFalhar([&] {
            m_state = dsInactive;
            st.clearRows();
            m_view.clear();
            m_pos = -1;
            m_dirty = false;
        });
        st.provider->reset();
        std::vector<FieldDef> defs = st.provider->fieldDefs();
        for (const FieldDef &own : st.fields) {
            const auto same = std::find_if(defs.begin(), defs.end(), [&](const FieldDef &d) {
                return d.name.compare(own.name, Qt::CaseInsensitive) == 0;
            });
            if (same == defs.end())
                defs.push_back(own);
            else if (same->displayLabel.isEmpty())
                same->displayLabel = own.displayLabel;
        }
        st.setFields(std::move(defs));
        st.clearRows();
        st.fetchedAll = false;
        m_state = dsBrowse;
        openRows();
    }
    emit structureChanged();
    if (AfterOpen)
        AfterOpen(*this);
    scrolled();
}

void ClientDataSet::CreateDataSet()
{
    if (m_store->fields.empty())
        fail(QStringLiteral("O conjunto de dados '%1' não tem campos definidos.").arg(Name()));
    if (Active())
        Close();
    if (BeforeOpen)
        BeforeOpen(*this);
    m_store->clearRows();
    m_state = dsBrowse;
    {
        auto fecha = aoFalhar([&] {
            m_state = dsInactive;
            m_view.clear();
            m_pos = -1;
            m_dirty = false;
        });
        openRows();
    }
    emit structureChanged();
    if (AfterOpen)
        AfterOpen(*this);
    scrolled();
}

// Resolves the settings that depend on the fields, fetches the first
// packet and shows the first row.
void ClientDataSet::openRows()
{
    m_dirty = true; // no incremental view updates until the rebuild below
    m_keyParts = computeKeyParts();
    resolveFilter();
    if (m_rangeActive) {
        if (m_keyParts.empty())
            m_rangeActive = false;
        else {
            m_rangeLow = coerceKey(m_rangeLowInput);
            m_rangeHigh = coerceKey(m_rangeHighInput);
        }
    }
    m_linkResolved = false;
    if (m_master)
        computeLink();
    // An index orders what it sees: over part of the rows it would show an
    // order that later packets contradict.
    if (m_store->provider)
        fetchPacket(m_keyParts.empty() ? packetSize() : -1);
    rebuildView(true);
}

void ClientDataSet::Close()
{
    if (!Active())
        return;
    if (BeforeClose)
        BeforeClose(*this);
    quietCancel();
    m_state = dsInactive;
    detachStore();
    m_view.clear();
    m_pos = -1;
    m_bof = m_eof = true;
    m_dirty = false;
    m_filterExpr.reset();
    m_keyParts.clear();
    m_linkValues.clear();
    m_linkResolved = false;
    emit structureChanged();
    notifyDetails();
    if (AfterClose)
        AfterClose(*this);
}

void ClientDataSet::detachStore()
{
    auto &cs = m_store->cursors;
    cs.erase(std::remove(cs.begin(), cs.end(), this), cs.end());
    if (cs.empty()) {
        // The last cursor over these rows: the provider's result goes too,
        // so no read stays open in the database behind a closed dataset.
        if (m_store->provider)
            m_store->provider->close();
        m_store->clearRows();
        cs.push_back(this);
        return;
    }
    auto fresh = std::make_shared<detail::DataStore>();
    fresh->setFields(m_store->fields);
    fresh->provider = m_store->provider;
    fresh->logChanges = m_store->logChanges;
    fresh->cursors.push_back(this);
    m_store = std::move(fresh);
}

void ClientDataSet::quietCancel()
{
    if (m_state == dsEdit || m_state == dsInsert) {
        m_state = dsBrowse;
        m_buffer.clear();
        m_editId = -1;
        m_insertBefore = -1;
    }
}

void ClientDataSet::EmptyDataSet()
{
    checkActive();
    detail::DataStore &st = *m_store;
    const auto cursors = st.cursors;
    for (ClientDataSet *c : cursors)
        c->quietCancel();
    st.clearRows();
    for (ClientDataSet *c : cursors)
        c->onStoreReset();
}

void ClientDataSet::Refresh()
{
    checkActive();
    checkBrowseMode();
    if (UpdatesPending())
        fail(QStringLiteral("Não é possível atualizar o conjunto de dados '%1': há alterações pendentes.").arg(Name()));
    detail::DataStore &st = *m_store;
    if (!st.provider)
        return;
    // Where to come back to: the key of the current row, or its number.
    std::vector<int> keyFields;
    for (int f = 0; f < st.nf; ++f)
        if (st.fields[std::size_t(f)].key)
            keyFields.push_back(f);
    QVariantList keyValues;
    const int id = currentId();
    if (id >= 0)
        for (int f : keyFields)
            keyValues.push_back(rowPtr(id)[f]);
    const int recNo = GetRecNo();

    const auto cursors = st.cursors;
    for (ClientDataSet *c : cursors) {
        c->quietCancel();
        c->m_view.clear();
        c->m_pos = -1;
        c->m_dirty = true;
    }
    st.clearRows();
    st.provider->reset();
    st.fetchedAll = false;
    fetchPacket(m_keyParts.empty() ? packetSize() : -1);
    for (ClientDataSet *c : cursors)
        if (c != this)
            c->onStoreReset();
    rebuildView(true);
    if (!keyFields.empty() && !keyValues.isEmpty()) {
        FetchAll();
        const int row = findRow(keyFields, std::vector<QVariant>(keyValues.begin(), keyValues.end()), false, false);
        if (row >= 0)
            m_pos = row;
    } else if (recNo > 0 && !m_view.empty()) {
        while (recNo > int(m_view.size()) && HasMorePackets())
            fetchPacket(packetSize());
        m_pos = std::min(recNo, int(m_view.size())) - 1;
    }
    if (!m_view.empty()) {
        m_bof = m_pos == 0;
        m_eof = false;
    }
    emit viewReset();
    scrolled();
}

// --- the view ------------------------------------------------------------------------

bool ClientDataSet::passes(int id) const
{
    const QVariant *row = rowPtr(id);
    if (m_master) {
        if (m_linkHasNull || m_linkValues.size() != m_detailFields.size())
            return false;
        for (std::size_t k = 0; k < m_detailFields.size(); ++k) {
            const int f = m_detailFields[k];
            if (compareFieldValues(m_store->fields[std::size_t(f)].type, row[f], m_linkValues[k]) != 0)
                return false;
        }
    }
    if (m_rangeActive && (compareKey(row, m_rangeLow) < 0 || compareKey(row, m_rangeHigh) > 0))
        return false;
    if (m_filtered) {
        if (m_filterExpr && !m_filterExpr->matches(row))
            return false;
        if (m_onFilterRecord) {
            bool ok = false;
            {
                QScopedValueRollback<const QVariant *> evalRow(m_evalRow, row);
                ok = m_onFilterRecord(*this);
            }
            if (!ok)
                return false;
        }
    }
    return true;
}

bool ClientDataSet::viewDependsOnValues() const
{
    return (m_filtered && (m_filterExpr || m_onFilterRecord)) || !m_keyParts.empty() || m_rangeActive || m_master;
}

int ClientDataSet::compareKey(const QVariant *row, const std::vector<QVariant> &key) const
{
    const std::size_t n = std::min(key.size(), m_keyParts.size());
    for (std::size_t k = 0; k < n; ++k) {
        const KeyPart &p = m_keyParts[k];
        int c = compareFieldValues(p.type, row[p.field], key[k], p.caseInsensitive);
        if (p.descending)
            c = -c;
        if (c != 0)
            return c;
    }
    return 0;
}

bool ClientDataSet::lessByIndex(int a, int b) const
{
    const QVariant *ra = rowPtr(a);
    const QVariant *rb = rowPtr(b);
    for (const KeyPart &p : m_keyParts) {
        int c = compareFieldValues(p.type, ra[p.field], rb[p.field], p.caseInsensitive);
        if (p.descending)
            c = -c;
        if (c != 0)
            return c < 0;
    }
    return a < b; // equal keys keep their order of arrival
}

int ClientDataSet::sortedPos(int id) const
{
    return int(std::upper_bound(m_view.begin(), m_view.end(), id,
                                [this](int x, int y) { return lessByIndex(x, y); })
               - m_view.begin());
}

void ClientDataSet::ensureView() const
{
    if (m_dirty && !m_inRebuild)
        const_cast<ClientDataSet *>(this)->rebuildView(false);
}

void ClientDataSet::rebuildView(bool toFirst)
{
    QScopedValueRollback<bool> inRebuild(m_inRebuild, true);
    m_dirty = false;
    const int cur = toFirst ? -1 : currentId();
    const int oldPos = m_pos;
    const bool wasEmpty = m_view.empty();
    m_view.clear();
    if (Active() && !(m_master && m_linkHasNull)) {
        const detail::DataStore &st = *m_store;
        m_view.reserve(st.order.size());
        const bool plain = !viewDependsOnValues();
        for (int id : st.order) {
            if (!st.live(id))
                continue;
            if (plain || passes(id))
                m_view.push_back(id);
        }
        if (!m_keyParts.empty())
            std::sort(m_view.begin(), m_view.end(), [this](int a, int b) { return lessByIndex(a, b); });
    }
    if (m_view.empty()) {
        m_pos = -1;
        m_bof = m_eof = true;
        return;
    }
    if (toFirst || wasEmpty) {
        m_pos = 0;
        m_bof = true;
        m_eof = false;
        return;
    }
    int p = -1;
    if (cur >= 0) {
        const auto it = std::find(m_view.begin(), m_view.end(), cur);
        if (it != m_view.end())
            p = int(it - m_view.begin());
    }
    if (p < 0) {
        p = std::clamp(oldPos, 0, int(m_view.size()) - 1);
        m_eof = false;
    }
    m_pos = p;
    if (m_bof && m_eof)
        m_eof = false;
}

void ClientDataSet::markDirty()
{
    if (!Active() || m_dirty)
        return;
    m_dirty = true;
    emit viewReset();
}

// Rebuilds after a change of filter, index, range or master row.
void ClientDataSet::viewSettingsChanged(bool toFirst)
{
    if (!Active())
        return;
    checkBrowseMode();
    rebuildView(toFirst);
    emit viewReset();
    scrolled();
}

void ClientDataSet::scrolled()
{
    emit currentRowChanged(m_pos);
    if (AfterScroll)
        AfterScroll(*this);
    notifyDetails();
}

void ClientDataSet::beginMove()
{
    checkActive();
    checkBrowseMode();
    ensureView();
    if (BeforeScroll)
        BeforeScroll(*this);
}

// Fetches packets until the view holds more than `row` rows or the provider is done.
void ClientDataSet::fetchUntil(int row)
{
    while (int(m_view.size()) <= row && HasMorePackets()) {
        fetchPacket(packetSize());
        ensureView();
    }
}

// --- cursor --------------------------------------------------------------------------

void ClientDataSet::First()
{
    beginMove();
    fetchUntil(0);
    m_pos = m_view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.empty();
    scrolled();
}

void ClientDataSet::Next()
{
    beginMove();
    if (m_pos + 1 >= int(m_view.size()))
        fetchUntil(m_pos + 1);
    if (m_pos + 1 < int(m_view.size())) {
        ++m_pos;
        m_bof = false;
        m_eof = false;
        scrolled();
    } else {
        m_eof = true;
        if (m_view.empty())
            m_bof = true;
    }
}

void ClientDataSet::Prior()
{
    beginMove();
    if (m_pos > 0) {
        --m_pos;
        m_bof = false;
        m_eof = false;
        scrolled();
    } else {
        m_bof = true;
        if (m_view.empty())
            m_eof = true;
    }
}

void ClientDataSet::Last()
{
    beginMove();
    FetchAll();
    ensureView();
    m_pos = int(m_view.size()) - 1;
    m_eof = true;
    m_bof = m_view.empty();
    scrolled();
}

int ClientDataSet::MoveBy(int distance)
{
    beginMove();
    if (distance == 0 || m_view.empty())
        return 0;
    const int start = m_pos;
    int target = m_pos + distance;
    if (distance > 0)
        fetchUntil(target);
    const int last = int(m_view.size()) - 1;
    m_bof = false;
    m_eof = false;
    if (target > last) {
        target = last;
        m_eof = true;
    } else if (target < 0) {
        target = 0;
        m_bof = true;
    }
    m_pos = target;
    if (target != start)
        scrolled();
    return target - start;
}

bool ClientDataSet::EOF() const
{
    if (!Active())
        return true;
    ensureView();
    return m_eof;
}

bool ClientDataSet::BOF() const
{
    if (!Active())
        return true;
    ensureView();
    return m_bof;
}

int ClientDataSet::RecordCount()
{
    if (!Active())
        return 0;
    FetchAll();
    ensureView();
    return int(m_view.size());
}

int ClientDataSet::VisibleCount() const
{
    if (!Active())
        return 0;
    ensureView();
    return int(m_view.size());
}

bool ClientDataSet::IsEmpty()
{
    if (!Active())
        return true;
    ensureView();
    fetchUntil(0);
    return m_view.empty();
}

int ClientDataSet::GetRecNo() const
{
    if (!Active())
        return 0;
    ensureView();
    return m_pos + 1;
}

void ClientDataSet::SetRecNo(int recNo)
{
    beginMove();
    fetchUntil(recNo - 1);
    if (m_view.empty())
        return;
    m_pos = std::clamp(recNo, 1, int(m_view.size())) - 1;
    m_bof = false;
    m_eof = false;
    scrolled();
}

int ClientDataSet::findRow(const std::vector<int> &fields, const std::vector<QVariant> &values, bool caseInsensitive,
                           bool partialKey)
{
    const auto cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (std::size_t r = 0; r < m_view.size(); ++r) {
        const QVariant *row = rowPtr(m_view[r]);
        bool match = true;
        for (std::size_t k = 0; k < fields.size() && match; ++k) {
            const QVariant &a = row[fields[k]];
            const QVariant &b = values[k];
            if (!a.isValid() || !b.isValid()) {
                match = a.isValid() == b.isValid();
                continue;
            }
            const FieldType type = m_store->fields[std::size_t(fields[k])].type;
            if (partialKey && (type == FieldType::String || type == FieldType::Memo))
                match = static_cast<const QString *>(a.constData())->startsWith(b.toString(), cs);
            else
                match = compareFieldValues(type, a, b, caseInsensitive) == 0;
        }
        if (match)
            return int(r);
    }
    return -1;
}

bool ClientDataSet::Locate(const QString &fields, const QVariantList &values, bool caseInsensitive, bool partialKey)
{
    checkActive();
    checkBrowseMode();
    const std::vector<int> f = parseFieldList(fields);
    if (f.empty() || f.size() != std::size_t(values.size()))
        fail(QStringLiteral("Locate no conjunto de dados '%1': %2 campo(s) (\"%3\") para %4 valor(es).")
                 .arg(Name())
                 .arg(f.size())
                 .arg(fields)
                 .arg(values.size()));
    const std::vector<QVariant> key = coerceValues(f, values, false);
    FetchAll();
    ensureView();
    const int row = findRow(f, key, caseInsensitive, partialKey);
    if (row < 0)
        return false;
    if (BeforeScroll)
        BeforeScroll(*this);
    m_pos = row;
    m_bof = false;
    m_eof = false;
    scrolled();
    return true;
}

bool ClientDataSet::Locate(const QString &fields, const QVariant &value, bool caseInsensitive, bool partialKey)
{
    return Locate(fields, QVariantList{value}, caseInsensitive, partialKey);
}

QVariant ClientDataSet::Lookup(const QString &fields, const QVariantList &values, const QString &resultFields)
{
    checkActive();
    const std::vector<int> f = parseFieldList(fields);
    if (f.empty() || f.size() != std::size_t(values.size()))
        fail(QStringLiteral("Lookup no conjunto de dados '%1': %2 campo(s) (\"%3\") para %4 valor(es).")
                 .arg(Name())
                 .arg(f.size())
                 .arg(fields)
                 .arg(values.size()));
    const std::vector<int> result = parseFieldList(resultFields);
    const std::vector<QVariant> key = coerceValues(f, values, false);
    FetchAll();
    ensureView();
    const int row = findRow(f, key, false, false);
    if (row < 0)
        return QVariant();
    const QVariant *r = rowPtr(m_view[std::size_t(row)]);
    if (result.size() == 1)
        return r[result[0]];
    QVariantList out;
    for (int i : result)
        out.push_back(r[i]);
    return out;
}

ClientDataSet::Bookmark ClientDataSet::GetBookmark() const
{
    if (!Active())
        return 0;
    ensureView();
    const int id = m_state == dsEdit ? m_editId : currentId();
    return id < 0 ? 0 : m_store->meta[std::size_t(id)].serial;
}

bool ClientDataSet::BookmarkValid(Bookmark bookmark) const
{
    if (!Active() || bookmark <= 0)
        return false;
    ensureView();
    for (int id : m_view)
        if (m_store->meta[std::size_t(id)].serial == bookmark)
            return true;
    return false;
}

bool ClientDataSet::GotoBookmark(Bookmark bookmark)
{
    beginMove();
    for (std::size_t r = 0; r < m_view.size(); ++r) {
        if (m_store->meta[std::size_t(m_view[r])].serial == bookmark) {
            m_pos = int(r);
            m_bof = false;
            m_eof = false;
            scrolled();
            return true;
        }
    }
    return false;
}

QVariant ClientDataSet::ValueAt(int row, int field) const
{
    if (!Active() || field < 0 || field >= FieldCount())
        return QVariant();
    ensureView();
    if (row < 0 || row >= int(m_view.size()))
        return QVariant();
    return rowPtr(m_view[std::size_t(row)])[field];
}

QString ClientDataSet::DisplayTextAt(int row, int field) const
{
    if (field < 0 || field >= FieldCount())
        return QString();
    return fieldDisplayText(m_store->fields[std::size_t(field)].type, ValueAt(row, field));
}

// --- editing ------------------------------------------------------------------------

void ClientDataSet::Edit()
{
    checkActive();
    if (m_state == dsEdit || m_state == dsInsert)
        return;
    ensureView();
    if (m_view.empty()) {
        Append();
        return;
    }
    if (BeforeEdit)
        BeforeEdit(*this);
    const int id = currentId();
    const QVariant *row = rowPtr(id);
    m_buffer.assign(row, row + m_store->nf);
    m_editId = id;
    m_state = dsEdit;
    if (AfterEdit)
        AfterEdit(*this);
}

void ClientDataSet::Append()
{
    beginInsert(true);
}

void ClientDataSet::Insert()
{
    beginInsert(false);
}

void ClientDataSet::beginInsert(bool append)
{
    checkActive();
    checkBrowseMode();
    ensureView();
    if (BeforeInsert)
        BeforeInsert(*this);
    m_insertBefore = (append || m_view.empty()) ? -1 : currentId();
    m_buffer.assign(std::size_t(m_store->nf), QVariant());
    if (m_master && !m_linkHasNull)
        for (std::size_t k = 0; k < m_detailFields.size() && k < m_linkValues.size(); ++k)
            m_buffer[std::size_t(m_detailFields[k])] = m_linkValues[k];
    m_savedBof = m_bof;
    m_savedEof = m_eof;
    m_state = dsInsert;
    m_bof = m_eof = false;
    if (OnNewRecord) {
        auto desfaz = aoFalhar([&] {
            quietCancel();
            m_bof = m_savedBof;
            m_eof = m_savedEof;
        });
        OnNewRecord(*this);
    }
    if (AfterInsert)
        AfterInsert(*this);
    notifyDetails();
}

void ClientDataSet::Post()
{
    checkActive();
    if (m_state != dsEdit && m_state != dsInsert)
        return;
    if (BeforePost)
        BeforePost(*this);
    const detail::DataStore &st = *m_store;
    for (int f = 0; f < st.nf; ++f) {
        const FieldDef &def = st.fields[std::size_t(f)];
        if (def.required && !m_buffer[std::size_t(f)].isValid())
            fail(QStringLiteral("O campo '%1' é obrigatório e não foi preenchido (conjunto de dados '%2').")
                     .arg(def.name, Name()));
    }
    if (m_state == dsInsert)
        postInsert();
    else
        postEdit();
    if (AfterPost)
        AfterPost(*this);
    notifyDetails();
}

void ClientDataSet::postInsert()
{
    detail::DataStore &st = *m_store;
    const int id = st.append(std::move(m_buffer), st.logChanges ? RecStatus::Inserted : RecStatus::Unmodified);
    if (st.logChanges)
        st.logTouch(id);
    bool middle = false;
    if (m_insertBefore >= 0 && st.live(m_insertBefore)) {
        const auto it = std::find(st.order.begin(), st.order.end(), m_insertBefore);
        if (it != st.order.end()) {
            st.order.insert(it, id);
            middle = true;
        }
    }
    if (!middle)
        st.order.push_back(id);
    const int before = m_insertBefore;
    m_state = dsBrowse;
    m_buffer.clear();
    m_insertBefore = -1;

    if (!m_dirty && passes(id)) {
        int p = int(m_view.size());
        if (!m_keyParts.empty()) {
            p = sortedPos(id);
        } else if (middle) {
            const auto it = std::find(m_view.begin(), m_view.end(), before);
            if (it != m_view.end())
                p = int(it - m_view.begin());
        }
        emit rowsAboutToBeInserted(p, p);
        m_view.insert(m_view.begin() + p, id);
        m_pos = p;
        m_bof = false;
        m_eof = false;
        emit rowsInserted(p, p);
        emit currentRowChanged(m_pos);
    } else {
        m_bof = m_savedBof;
        m_eof = m_savedEof;
        if (m_dirty)
            ensureView();
    }
    if (st.cursors.size() < 2)
        return;
    const auto cursors = st.cursors;
    for (ClientDataSet *c : cursors) {
        if (c == this)
            continue;
        if (middle)
            c->onInsertedMiddle(id);
        else
            c->onAppended(id);
    }
}

void ClientDataSet::postEdit()
{
    detail::DataStore &st = *m_store;
    const int id = m_editId;
    if (id < 0 || id >= st.size() || !st.live(id)) {
        quietCancel();
        fail(QStringLiteral("O registro em edição no conjunto de dados '%1' não existe mais.").arg(Name()));
    }
    const int nf = st.nf;
    QVariant *row = st.row(id);
    bool any = false;
    for (int f = 0; f < nf && !any; ++f)
        any = !sameValue(st.fields[std::size_t(f)].type, row[f], m_buffer[std::size_t(f)]);
    m_state = dsBrowse;
    m_editId = -1;
    if (!any) {
        m_buffer.clear();
        return;
    }
    detail::RecMeta &meta = st.meta[std::size_t(id)];
    if (st.logChanges && meta.status == RecStatus::Unmodified) {
        st.originals.emplace(id, std::vector<QVariant>(row, row + nf));
        meta.status = RecStatus::Modified;
        st.logTouch(id);
    }
    for (int f = 0; f < nf; ++f)
        row[f] = std::move(m_buffer[std::size_t(f)]);
    m_buffer.clear();
    if (meta.status == RecStatus::Modified) {
        // Edited back to what was applied: nothing left to send.
        const auto it = st.originals.find(id);
        bool same = it != st.originals.end();
        for (int f = 0; f < nf && same; ++f)
            same = sameValue(st.fields[std::size_t(f)].type, row[f], it->second[std::size_t(f)]);
        if (same) {
            st.originals.erase(it);
            meta.status = RecStatus::Unmodified;
            st.logDrop(id);
        }
    }

    if (!m_dirty) {
        int oldPos = m_pos;
        if (oldPos < 0 || oldPos >= int(m_view.size()) || m_view[std::size_t(oldPos)] != id) {
            const auto it = std::find(m_view.begin(), m_view.end(), id);
            oldPos = it == m_view.end() ? -1 : int(it - m_view.begin());
        }
        if (oldPos < 0) {
            markDirty();
        } else if (!viewDependsOnValues()) {
            emit rowChanged(oldPos);
        } else {
            const bool stays = passes(id);
            int p = -1;
            if (stays) {
                m_view.erase(m_view.begin() + oldPos);
                p = m_keyParts.empty() ? oldPos : sortedPos(id);
                m_view.insert(m_view.begin() + oldPos, id);
            }
            if (p == oldPos) {
                m_pos = p;
                emit rowChanged(p);
            } else if (stays) {
                emit rowsAboutToBeRemoved(oldPos, oldPos);
                m_view.erase(m_view.begin() + oldPos);
                emit rowsRemoved(oldPos, oldPos);
                emit rowsAboutToBeInserted(p, p);
                m_view.insert(m_view.begin() + p, id);
                emit rowsInserted(p, p);
                m_pos = p;
                emit currentRowChanged(p);
            } else {
                // The row left the view: the cursor goes to the one that followed it.
                emit rowsAboutToBeRemoved(oldPos, oldPos);
                m_view.erase(m_view.begin() + oldPos);
                emit rowsRemoved(oldPos, oldPos);
                if (m_view.empty()) {
                    m_pos = -1;
                    m_bof = m_eof = true;
                } else {
                    m_pos = std::min(oldPos, int(m_view.size()) - 1);
                }
                emit currentRowChanged(m_pos);
            }
        }
    }
    if (st.cursors.size() < 2)
        return;
    const auto cursors = st.cursors;
    for (ClientDataSet *c : cursors)
        if (c != this)
            c->onModified(id);
}

void ClientDataSet::Cancel()
{
    if (m_state != dsEdit && m_state != dsInsert)
        return;
    if (BeforeCancel)
        BeforeCancel(*this);
    const bool wasInsert = m_state == dsInsert;
    quietCancel();
    if (wasInsert) {
        m_bof = m_savedBof;
        m_eof = m_savedEof;
    }
    if (AfterCancel)
        AfterCancel(*this);
    if (wasInsert)
        notifyDetails();
}

void ClientDataSet::Delete()
{
    checkActive();
    if (m_state == dsInsert) {
        Cancel();
        return;
    }
    if (m_state == dsEdit)
        quietCancel();
    ensureView();
    if (m_view.empty())
        fail(QStringLiteral("Não há registro para excluir no conjunto de dados '%1'.").arg(Name()));
    if (BeforeDelete)
        BeforeDelete(*this);
    detail::DataStore &st = *m_store;
    const int id = currentId();
    detail::RecMeta &meta = st.meta[std::size_t(id)];
    if (meta.status == RecStatus::Inserted || !st.logChanges) {
        meta.status = RecStatus::Dead;
        ++st.deadCount;
        st.logDrop(id);
    } else {
        // An unmodified row keeps its values in the store as the original;
        // a modified one has them in originals already.
        meta.status = RecStatus::Deleted;
        st.logTouch(id);
    }
    const int p = m_pos;
    emit rowsAboutToBeRemoved(p, p);
    m_view.erase(m_view.begin() + p);
    if (m_view.empty()) {
        m_pos = -1;
        m_bof = m_eof = true;
    } else if (p >= int(m_view.size())) {
        m_pos = int(m_view.size()) - 1;
        m_eof = true;
        m_bof = false;
    } else {
        m_pos = p;
        m_bof = false;
        m_eof = false;
    }
    emit rowsRemoved(p, p);
    const auto cursors = st.cursors;
    for (ClientDataSet *c : cursors)
        if (c != this)
            c->onDeleted(id);
    // Rows inserted and deleted again pile up only in scratch work; reclaim
    // them once they outnumber the living.
    if (st.deadCount > 4096 && st.deadCount * 2 > st.size()) {
        const std::vector<int> map = st.compact();
        for (ClientDataSet *c : cursors)
            c->onRemap(map);
    }
    if (AfterDelete)
        AfterDelete(*this);
    scrolled();
}

void ClientDataSet::AppendRecord(const QVariantList &values)
{
    Append();
    auto desfaz = aoFalhar([this] { Cancel(); });
    if (values.size() > FieldCount())
        fail(QStringLiteral("AppendRecord no conjunto de dados '%1': %2 valores para %3 campos.")
                 .arg(Name())
                 .arg(values.size())
                 .arg(FieldCount()));
    for (qsizetype i = 0; i < values.size(); ++i)
        Fields(int(i)).SetValue(values[i]);
    Post();
}

int ClientDataSet::AppendRows(std::vector<QVariant> &&values)
{
    checkActive();
    checkBrowseMode();
    detail::DataStore &st = *m_store;
    const int nf = st.nf;
    if (nf == 0 || values.size() % std::size_t(nf) != 0)
        fail(QStringLiteral("AppendRows no conjunto de dados '%1': %2 valores não formam linhas de %3 campos.")
                 .arg(Name())
                 .arg(values.size())
                 .arg(nf));
    const int n = int(values.size() / std::size_t(nf));
    if (n == 0)
        return 0;
    // Everything to stored form and checked before the store changes.
    std::vector<QMetaType> tipos;
    tipos.reserve(std::size_t(nf));
    for (const FieldDef &def : st.fields)
        tipos.push_back(fieldMetaType(def.type));
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::size_t f = i % std::size_t(nf);
        const FieldDef &def = st.fields[f];
        QVariant &v = values[i];
        const bool pronto = !v.isValid()
                            || (v.metaType() == tipos[f] && !v.isNull()
                                && (def.type != FieldType::String || def.size <= 0
                                    || v.toString().size() <= def.size));
        if (!pronto) {
            QVariant out;
            QString why;
            if (!coerceFieldValue(def, v, &out, &why))
                fail(QStringLiteral("Valor inválido para o campo '%1' do conjunto de dados '%2': %3.")
                         .arg(def.name, Name(), why));
            v = std::move(out);
        }
        if (def.required && !v.isValid())
            fail(QStringLiteral("O campo '%1' é obrigatório e não foi preenchido (conjunto de dados '%2').")
                     .arg(def.name, Name()));
    }
    const int firstId = st.size();
    const RecStatus status = st.logChanges ? RecStatus::Inserted : RecStatus::Unmodified;
    for (int r = 0; r < n; ++r) {
        QVariant *row = st.cells.appendRow();
        QVariant *src = values.data() + std::size_t(r) * std::size_t(nf);
        for (int f = 0; f < nf; ++f)
            row[f] = std::move(src[f]);
        detail::RecMeta m;
        m.status = status;
        m.serial = st.nextSerial++;
        st.meta.push_back(m);
        st.order.push_back(firstId + r);
        if (st.logChanges)
            st.logTouch(firstId + r);
    }
    values.clear();
    const auto cursors = st.cursors;
    for (ClientDataSet *c : cursors)
        c->onFetched(firstId, n);
    return n;
}

UpdateStatus ClientDataSet::GetUpdateStatus() const
{
    if (!Active())
        return usUnmodified;
    if (m_state == dsInsert)
        return usInserted;
    ensureView();
    const int id = m_state == dsEdit ? m_editId : currentId();
    if (id < 0)
        return usUnmodified;
    switch (m_store->meta[std::size_t(id)].status) {
    case RecStatus::Modified: return usModified;
    case RecStatus::Inserted: return usInserted;
    case RecStatus::Deleted:
    case RecStatus::Dead: return usDeleted;
    default: return usUnmodified;
    }
}

// --- store notifications ------------------------------------------------------------

void ClientDataSet::onAppended(int id)
{
    if (!Active() || m_dirty || !passes(id))
        return;
    const bool wasEmpty = m_view.empty();
    const int p = m_keyParts.empty() ? int(m_view.size()) : sortedPos(id);
    emit rowsAboutToBeInserted(p, p);
    m_view.insert(m_view.begin() + p, id);
    if (p <= m_pos)
        ++m_pos;
    emit rowsInserted(p, p);
    if (wasEmpty) {
        m_pos = 0;
        m_bof = true;
        m_eof = false;
        notifyDetails();
    }
}

void ClientDataSet::onInsertedMiddle(int id)
{
    if (m_keyParts.empty())
        markDirty();
    else
        onAppended(id);
}

void ClientDataSet::onModified(int)
{
    if (!Active() || m_dirty)
        return;
    if (viewDependsOnValues())
        markDirty();
    else
        emit valuesChanged();
}

void ClientDataSet::onDeleted(int)
{
    markDirty();
}

void ClientDataSet::onStoreReset()
{
    if (!Active())
        return;
    rebuildView(false);
    emit viewReset();
    notifyDetails();
}

void ClientDataSet::onFieldAdded()
{
    if (m_state == dsEdit || m_state == dsInsert)
        m_buffer.resize(std::size_t(m_store->nf));
    emit structureChanged();
}

void ClientDataSet::onRemap(const std::vector<int> &map)
{
    if (map.empty())
        return;
    const auto to = [&](int id) { return id >= 0 && id < int(map.size()) ? map[std::size_t(id)] : -1; };
    bool lost = false;
    std::vector<int> view;
    view.reserve(m_view.size());
    for (int id : m_view) {
        const int n = to(id);
        if (n >= 0)
            view.push_back(n);
        else
            lost = true;
    }
    m_view.swap(view);
    if (m_editId >= 0)
        m_editId = to(m_editId);
    if (m_insertBefore >= 0)
        m_insertBefore = to(m_insertBefore);
    if (lost) {
        m_pos = std::min(m_pos, int(m_view.size()) - 1);
        m_dirty = false;
        markDirty();
    }
}

// --- change log -------------------------------------------------------------------------

int ClientDataSet::ChangeCount() const
{
    return m_store->changeCount;
}

bool ClientDataSet::LogChanges() const
{
    return m_store->logChanges;
}

void ClientDataSet::SetLogChanges(bool on)
{
    if (!on && m_store->logChanges && Active())
        MergeChangeLog();
    m_store->logChanges = on;
}

ChangeLog ClientDataSet::GetChangeLog() const
{
    const detail::DataStore &st = *m_store;
    ChangeLog log;
    log.fields = st.fields;
    log.changes.reserve(std::size_t(st.changeCount));
    const int nf = st.nf;
    for (const auto &entry : st.log) {
        if (!st.inLog(entry))
            continue;
        const int id = entry.id;
        const QVariant *row = st.row(id);
        const auto orig = st.originals.find(id);
        Change c;
        switch (st.meta[std::size_t(id)].status) {
        case RecStatus::Inserted:
            c.kind = Change::Insert;
            c.newValues.assign(row, row + nf);
            c.changedFields.assign(std::size_t(nf), true);
            break;
        case RecStatus::Modified:
            if (orig == st.originals.end())
                continue;
            c.kind = Change::Modify;
            c.oldValues = orig->second;
            c.newValues.assign(row, row + nf);
            c.changedFields.resize(std::size_t(nf));
            for (int f = 0; f < nf; ++f)
                c.changedFields[std::size_t(f)] =
                    !sameValue(st.fields[std::size_t(f)].type, c.oldValues[std::size_t(f)], row[f]);
            break;
        case RecStatus::Deleted:
            c.kind = Change::Delete;
            if (orig != st.originals.end())
                c.oldValues = orig->second;
            else
                c.oldValues.assign(row, row + nf);
            c.changedFields.assign(std::size_t(nf), false);
            break;
        default:
            continue;
        }
        log.changes.push_back(std::move(c));
    }
    return log;
}

void ClientDataSet::CancelUpdates()
{
    checkActive();
    detail::DataStore &st = *m_store;
    const auto cursors = st.cursors;
    for (ClientDataSet *c : cursors)
        c->quietCancel();
    const int nf = st.nf;
    for (const auto &entry : st.log) {
        if (!st.inLog(entry))
            continue;
        const int id = entry.id;
        detail::RecMeta &m = st.meta[std::size_t(id)];
        if (m.status == RecStatus::Inserted) {
            m.status = RecStatus::Dead;
            ++st.deadCount;
        } else {
            const auto orig = st.originals.find(id);
            if (orig != st.originals.end()) {
                QVariant *row = st.row(id);
                for (int f = 0; f < nf; ++f)
                    row[f] = orig->second[std::size_t(f)];
            }
            m.status = RecStatus::Unmodified;
        }
        m.logSeq = -1;
    }
    st.originals.clear();
    st.log.clear();
    st.changeCount = 0;
    const std::vector<int> map = st.compact();
    for (ClientDataSet *c : cursors) {
        c->onRemap(map);
        c->onStoreReset();
    }
}

void ClientDataSet::MergeChangeLog()
{
    detail::DataStore &st = *m_store;
    for (const auto &entry : st.log) {
        if (!st.inLog(entry))
            continue;
        detail::RecMeta &m = st.meta[std::size_t(entry.id)];
        if (m.status == RecStatus::Deleted) {
            m.status = RecStatus::Dead;
            ++st.deadCount;
        } else {
            m.status = RecStatus::Unmodified;
        }
        m.logSeq = -1;
    }
    st.originals.clear();
    st.log.clear();
    st.changeCount = 0;
    const std::vector<int> map = st.compact();
    const auto cursors = st.cursors;
    for (ClientDataSet *c : cursors)
        c->onRemap(map);
}

int ClientDataSet::ApplyUpdates()
{
    checkActive();
    checkBrowseMode();
    if (!m_store->provider)
        fail(QStringLiteral("O conjunto de dados '%1' não tem provedor para aplicar as alterações.").arg(Name()));
    const ChangeLog log = GetChangeLog();
    if (log.empty())
        return 0;
    m_store->provider->applyUpdates(log);
    MergeChangeLog();
    return int(log.size());
}

// --- filters -------------------------------------------------------------------------

std::unique_ptr<FilterExpression> ClientDataSet::compileFilter(const QString &text, FilterOptions options) const
{
    if (text.trimmed().isEmpty() || FieldCount() == 0)
        return nullptr;
    const auto resolve = [this](QStringView name) -> std::optional<FilterFieldInfo> {
        const int i = FieldIndex(name);
        if (i < 0)
            return std::nullopt;
        const FieldDef &def = m_store->fields[std::size_t(i)];
        return FilterFieldInfo{i, def.type, def.name};
    };
    return FilterExpression::compile(text, resolve, options, Name());
}

void ClientDataSet::resolveFilter()
{
    m_filterExpr = compileFilter(m_filterText, m_filterOptions);
}

void ClientDataSet::SetFilter(const QString &text)
{
    auto expr = compileFilter(text, m_filterOptions);
    m_filterText = text;
    m_filterExpr = std::move(expr);
    if (m_filtered)
        viewSettingsChanged(true);
}

void ClientDataSet::SetFiltered(bool on)
{
    if (on == m_filtered)
        return;
    if (on && !m_filterExpr)
        m_filterExpr = compileFilter(m_filterText, m_filterOptions);
    m_filtered = on;
    viewSettingsChanged(true);
}

void ClientDataSet::SetFilterOptions(FilterOptions options)
{
    auto expr = compileFilter(m_filterText, options);
    m_filterOptions = options;
    m_filterExpr = std::move(expr);
    if (m_filtered)
        viewSettingsChanged(true);
}

void ClientDataSet::SetOnFilterRecord(FilterRecordEvent callback)
{
    m_onFilterRecord = std::move(callback);
    if (m_filtered)
        viewSettingsChanged(true);
}

void ClientDataSet::RefreshFilter()
{
    viewSettingsChanged(false);
}

// --- indexes and ranges ---------------------------------------------------------------

void ClientDataSet::AddIndex(const QString &name, const QString &fields, IndexOptions options)
{
    if (name.trimmed().isEmpty())
        fail(QStringLiteral("Nome de índice vazio no conjunto de dados '%1'.").arg(Name()));
    for (const IndexDef &d : m_indexDefs)
        if (d.name.compare(name, Qt::CaseInsensitive) == 0)
            fail(QStringLiteral("O índice '%1' já existe no conjunto de dados '%2'.").arg(name, Name()));
    if (FieldCount() > 0 && parseFieldList(fields).empty())
        fail(QStringLiteral("O índice '%1' do conjunto de dados '%2' não tem campos.").arg(name, Name()));
    m_indexDefs.push_back({name, fields, options});
}

void ClientDataSet::DeleteIndex(const QString &name)
{
    const auto it = std::find_if(m_indexDefs.begin(), m_indexDefs.end(), [&](const IndexDef &d) {
        return d.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (it == m_indexDefs.end())
        fail(QStringLiteral("O índice '%1' não existe no conjunto de dados '%2'.").arg(name, Name()));
    const bool current = m_indexName.compare(name, Qt::CaseInsensitive) == 0;
    m_indexDefs.erase(it);
    if (current)
        SetIndexName(QString());
}

std::vector<ClientDataSet::KeyPart> ClientDataSet::computeKeyParts() const
{
    QString fields;
    IndexOptions options;
    if (!m_indexName.isEmpty()) {
        const auto it = std::find_if(m_indexDefs.begin(), m_indexDefs.end(), [&](const IndexDef &d) {
            return d.name.compare(m_indexName, Qt::CaseInsensitive) == 0;
        });
        if (it == m_indexDefs.end())
            fail(QStringLiteral("O índice '%1' não existe no conjunto de dados '%2'.").arg(m_indexName, Name()));
        fields = it->fields;
        options = it->options;
    } else {
        fields = m_indexFieldNames;
    }
    std::vector<KeyPart> parts;
    if (fields.trimmed().isEmpty() || FieldCount() == 0)
        return parts;
    for (int f : parseFieldList(fields))
        parts.push_back({f, m_store->fields[std::size_t(f)].type, options.caseInsensitive, options.descending});
    return parts;
}

void ClientDataSet::applyIndex(const QString &name, const QString &fieldNames)
{
    const QString oldName = m_indexName;
    const QString oldFields = m_indexFieldNames;
    m_indexName = name;
    m_indexFieldNames = fieldNames;
    std::vector<KeyPart> parts;
    {
        auto desfaz = aoFalhar([&] {
            m_indexName = oldName;
            m_indexFieldNames = oldFields;
        });
        parts = computeKeyParts();
    }
    m_rangeActive = false;
    if (!Active()) {
        m_keyParts = std::move(parts);
        return;
    }
    checkBrowseMode();
    m_keyParts = std::move(parts);
    if (!m_keyParts.empty())
        FetchAll();
    rebuildView(false);
    emit viewReset();
    emit currentRowChanged(m_pos);
}

void ClientDataSet::SetIndexName(const QString &name)
{
    applyIndex(name, QString());
}

void ClientDataSet::SetIndexFieldNames(const QString &fields)
{
    applyIndex(QString(), fields);
}

std::vector<QVariant> ClientDataSet::coerceKey(const QVariantList &values) const
{
    if (std::size_t(values.size()) > m_keyParts.size())
        fail(QStringLiteral("Foram dados %1 valores para um índice de %2 campo(s) no conjunto de dados '%3'.")
                 .arg(values.size())
                 .arg(m_keyParts.size())
                 .arg(Name()));
    std::vector<int> fields;
    for (const KeyPart &p : m_keyParts)
        fields.push_back(p.field);
    fields.resize(std::size_t(values.size()));
    return coerceValues(fields, values, false);
}

void ClientDataSet::requireIndex(const char *operation) const
{
    checkActive();
    if (m_keyParts.empty())
        fail(QStringLiteral("%1 exige um índice ativo no conjunto de dados '%2'.")
                 .arg(QString::fromUtf8(operation), Name()));
}

void ClientDataSet::SetRange(const QVariantList &low, const QVariantList &high)
{
    requireIndex("SetRange");
    std::vector<QVariant> lo = coerceKey(low);
    std::vector<QVariant> hi = coerceKey(high);
    FetchAll();
    m_rangeLowInput = low;
    m_rangeHighInput = high;
    m_rangeLow = std::move(lo);
    m_rangeHigh = std::move(hi);
    m_rangeActive = true;
    viewSettingsChanged(true);
}

void ClientDataSet::CancelRange()
{
    if (!m_rangeActive)
        return;
    m_rangeActive = false;
    viewSettingsChanged(false);
}

bool ClientDataSet::FindKey(const QVariantList &values)
{
    requireIndex("FindKey");
    checkBrowseMode();
    const std::vector<QVariant> key = coerceKey(values);
    FetchAll();
    ensureView();
    const auto it = std::lower_bound(m_view.begin(), m_view.end(), key, [this](int id, const std::vector<QVariant> &k) {
        return compareKey(rowPtr(id), k) < 0;
    });
    if (it == m_view.end() || compareKey(rowPtr(*it), key) != 0)
        return false;
    if (BeforeScroll)
        BeforeScroll(*this);
    m_pos = int(it - m_view.begin());
    m_bof = false;
    m_eof = false;
    scrolled();
    return true;
}

bool ClientDataSet::FindNearest(const QVariantList &values)
{
    requireIndex("FindNearest");
    checkBrowseMode();
    const std::vector<QVariant> key = coerceKey(values);
    FetchAll();
    ensureView();
    if (m_view.empty())
        return false;
    const auto it = std::lower_bound(m_view.begin(), m_view.end(), key, [this](int id, const std::vector<QVariant> &k) {
        return compareKey(rowPtr(id), k) < 0;
    });
    if (BeforeScroll)
        BeforeScroll(*this);
    m_pos = std::min(int(it - m_view.begin()), int(m_view.size()) - 1);
    m_bof = false;
    m_eof = false;
    scrolled();
    return true;
}

// --- clone cursors ----------------------------------------------------------------------

void ClientDataSet::CloneCursor(ClientDataSet &source, bool keepSettings)
{
    if (&source == this)
        fail(QStringLiteral("O conjunto de dados '%1' não pode clonar a si mesmo.").arg(Name()));
    if (!source.Active())
        fail(QStringLiteral("Não é possível clonar o conjunto de dados '%1': ele não está aberto.").arg(source.Name()));
    if (Active())
        Close();
    auto &own = m_store->cursors;
    own.erase(std::remove(own.begin(), own.end(), this), own.end());
    m_store = source.m_store;
    m_store->cursors.push_back(this);
    m_indexDefs = source.m_indexDefs;
    m_packetRecords = source.m_packetRecords;
    m_fetchOnDemand = source.m_fetchOnDemand;
    if (keepSettings) {
        m_filterText = source.m_filterText;
        m_filtered = source.m_filtered;
        m_filterOptions = source.m_filterOptions;
        m_onFilterRecord = source.m_onFilterRecord;
        m_indexName = source.m_indexName;
        m_indexFieldNames = source.m_indexFieldNames;
        m_rangeActive = source.m_rangeActive;
        m_rangeLowInput = source.m_rangeLowInput;
        m_rangeHighInput = source.m_rangeHighInput;
    } else {
        m_filterText.clear();
        m_filtered = false;
        m_filterOptions = {};
        m_onFilterRecord = nullptr;
        m_indexName.clear();
        m_indexFieldNames.clear();
        m_rangeActive = false;
        m_rangeLowInput.clear();
        m_rangeHighInput.clear();
    }
    m_state = dsBrowse;
    {
        auto desfaz = aoFalhar([this] {
            m_state = dsInactive;
            detachStore();
        });
        m_keyParts = computeKeyParts();
        resolveFilter();
        if (m_rangeActive) {
            m_rangeLow = coerceKey(m_rangeLowInput);
            m_rangeHigh = coerceKey(m_rangeHighInput);
        }
        m_linkResolved = false;
        if (m_master)
            computeLink();
    }
    rebuildView(true);
    emit structureChanged();
    scrolled();
}

// --- aggregates ---------------------------------------------------------------------------

namespace {
enum AggregateFunction { aggSum, aggCount, aggMin, aggMax, aggAvg };
}

void ClientDataSet::AddAggregate(const QString &name, const QString &expression)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*(SUM|COUNT|MIN|MAX|AVG)\s*\(\s*(\*|[^()]*?)\s*\)\s*$)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(expression);
    if (name.trimmed().isEmpty() || !m.hasMatch() || m.captured(2).isEmpty())
        fail(QStringLiteral("Expressão de agregado inválida \"%1\" no conjunto de dados '%2'.").arg(expression, Name()));
    for (const Aggregate &a : m_aggregates)
        if (a.name.compare(name, Qt::CaseInsensitive) == 0)
            fail(QStringLiteral("O agregado '%1' já existe no conjunto de dados '%2'.").arg(name, Name()));
    const QString fn = m.captured(1).toUpper();
    Aggregate a;
    a.name = name;
    a.expression = expression;
    a.function = fn == u"SUM" ? aggSum : fn == u"COUNT" ? aggCount : fn == u"MIN" ? aggMin : fn == u"MAX" ? aggMax : aggAvg;
    a.fieldName = m.captured(2) == u"*" ? QString() : m.captured(2).trimmed();
    if (a.fieldName.isEmpty() && a.function != aggCount)
        fail(QStringLiteral("Expressão de agregado inválida \"%1\" no conjunto de dados '%2': só COUNT aceita *.")
                 .arg(expression, Name()));
    if (!a.fieldName.isEmpty() && FieldCount() > 0)
        checkAggregateField(a);
    m_aggregates.push_back(a);
}

int ClientDataSet::checkAggregateField(const Aggregate &a) const
{
    const int f = FN(QStringView(a.fieldName)).Index();
    const FieldType t = m_store->fields[std::size_t(f)].type;
    const bool numeric = t == FieldType::Integer || t == FieldType::Float || t == FieldType::Currency;
    if ((a.function == aggSum || a.function == aggAvg) && !numeric)
        fail(QStringLiteral("O agregado '%1' do conjunto de dados '%2' soma o campo '%3', que não é numérico.")
                 .arg(a.name, Name(), a.fieldName));
    return f;
}

void ClientDataSet::RemoveAggregate(const QString &name)
{
    m_aggregates.erase(std::remove_if(m_aggregates.begin(), m_aggregates.end(),
                                      [&](const Aggregate &a) { return a.name.compare(name, Qt::CaseInsensitive) == 0; }),
                       m_aggregates.end());
}

QVariant ClientDataSet::AggregateValue(const QString &name)
{
    const auto it = std::find_if(m_aggregates.begin(), m_aggregates.end(),
                                 [&](const Aggregate &a) { return a.name.compare(name, Qt::CaseInsensitive) == 0; });
    if (it == m_aggregates.end())
        fail(QStringLiteral("O agregado '%1' não existe no conjunto de dados '%2'.").arg(name, Name()));
    if (!Active())
        return QVariant();
    FetchAll();
    ensureView();
    return computeAggregate(*it);
}

QVariant ClientDataSet::computeAggregate(const Aggregate &a)
{
    if (a.fieldName.isEmpty())
        return QVariant(qlonglong(m_view.size()));
    const int f = checkAggregateField(a);
    const FieldType type = m_store->fields[std::size_t(f)].type;
    qlonglong count = 0;
    qint64 intSum = 0;
    long double floatSum = 0;
    Currency moneySum;
    const QVariant *best = nullptr;
    try {
        for (int id : m_view) {
            const QVariant &v = rowPtr(id)[f];
            if (!v.isValid())
                continue;
            ++count;
            switch (a.function) {
            case aggMin:
                if (!best || compareFieldValues(type, v, *best) < 0)
                    best = &v;
                break;
            case aggMax:
                if (!best || compareFieldValues(type, v, *best) > 0)
                    best = &v;
                break;
            case aggSum:
            case aggAvg:
                if (type == FieldType::Currency) {
                    moneySum += *static_cast<const Currency *>(v.constData());
                } else if (type == FieldType::Integer) {
                    const qint64 x = *static_cast<const qlonglong *>(v.constData());
                    if (__builtin_add_overflow(intSum, x, &intSum))
                        throw std::overflow_error("soma");
                    floatSum += x;
                } else {
                    floatSum += *static_cast<const double *>(v.constData());
                }
                break;
            default:
                break;
            }
        }
    } catch (const std::overflow_error &) {
        fail(QStringLiteral("O agregado '%1' do conjunto de dados '%2' excede a capacidade do campo '%3'.")
                 .arg(a.name, Name(), a.fieldName));
    }
    switch (a.function) {
    case aggCount:
        return QVariant(count);
    case aggMin:
    case aggMax:
        return best ? *best : QVariant();
    case aggSum:
        if (count == 0)
            return QVariant();
        if (type == FieldType::Currency)
            return QVariant::fromValue(moneySum);
        if (type == FieldType::Integer)
            return QVariant(qlonglong(intSum));
        return QVariant(double(floatSum));
    case aggAvg:
        if (count == 0)
            return QVariant();
        if (type == FieldType::Currency)
            return QVariant::fromValue(moneySum.divInt(count));
        return QVariant(double(floatSum / count));
    }
    return QVariant();
}

// --- master/detail ------------------------------------------------------------------------

void ClientDataSet::unlinkMaster()
{
    if (!m_master)
        return;
    auto &ds = m_master->m_details;
    ds.erase(std::remove(ds.begin(), ds.end(), this), ds.end());
    m_master = nullptr;
    m_linkResolved = false;
    m_linkValues.clear();
    m_linkHasNull = false;
}

void ClientDataSet::SetMasterSource(ClientDataSet *master, const QString &masterFields, const QString &detailFields)
{
    if (master == this)
        fail(QStringLiteral("O conjunto de dados '%1' não pode ser mestre de si mesmo.").arg(Name()));
    for (ClientDataSet *m = master; m; m = m->m_master)
        if (m == this)
            fail(QStringLiteral("Ligação mestre/detalhe circular entre '%1' e '%2'.").arg(Name(), master->Name()));
    unlinkMaster();
    if (master) {
        m_master = master;
        m_masterFieldsText = masterFields;
        m_detailFieldsText = detailFields;
        master->m_details.push_back(this);
        if (Active()) {
            // Left unlinked when the link fails: the view shows every row again.
            auto desfaz = aoFalhar([this] {
                unlinkMaster();
                m_masterFieldsText.clear();
                m_detailFieldsText.clear();
                viewSettingsChanged(true);
            });
            computeLink();
        }
    } else {
        m_masterFieldsText.clear();
        m_detailFieldsText.clear();
    }
    viewSettingsChanged(true);
}

// Resolves the link fields (once the master knows its fields) and reads the
// master's current values into the detail's types.
void ClientDataSet::computeLink()
{
    if (!m_linkResolved) {
        if (m_master->FieldCount() == 0) {
            m_linkValues.clear();
            m_linkHasNull = true;
            return;
        }
        std::vector<int> mf = m_master->parseFieldList(m_masterFieldsText);
        std::vector<int> df = parseFieldList(m_detailFieldsText);
        if (mf.empty() || mf.size() != df.size())
            fail(QStringLiteral("Ligação mestre/detalhe inválida no conjunto de dados '%1': %2 campo(s) do mestre "
                                "('%3') e %4 do detalhe ('%5').")
                     .arg(Name())
                     .arg(mf.size())
                     .arg(m_masterFieldsText)
                     .arg(df.size())
                     .arg(m_detailFieldsText));
        m_masterFields = std::move(mf);
        m_detailFields = std::move(df);
        m_linkResolved = true;
    }
    m_linkValues.clear();
    m_linkHasNull = false;
    for (std::size_t k = 0; k < m_masterFields.size(); ++k) {
        const QVariant &mv = m_master->Active() ? m_master->readCell(m_masterFields[k]) : nullVariant();
        QVariant v;
        if (!coerceFieldValue(m_store->fields[std::size_t(m_detailFields[k])], mv, &v, nullptr, false))
            v = QVariant();
        if (!v.isValid())
            m_linkHasNull = true;
        m_linkValues.push_back(std::move(v));
    }
}

void ClientDataSet::refreshLink()
{
    if (!Active() || !m_master)
        return;
    const std::vector<QVariant> old = m_linkValues;
    const bool oldNull = m_linkHasNull;
    computeLink();
    if (oldNull == m_linkHasNull && old.size() == m_linkValues.size()) {
        bool same = true;
        for (std::size_t k = 0; k < old.size() && same; ++k)
            same = sameValue(m_store->fields[std::size_t(m_detailFields[k])].type, old[k], m_linkValues[k]);
        if (same)
            return;
    }
    checkBrowseMode();
    rebuildView(true);
    emit viewReset();
    scrolled();
}

void ClientDataSet::notifyDetails()
{
    if (m_details.empty())
        return;
    const auto details = m_details;
    for (ClientDataSet *d : details)
        d->refreshLink();
}

void ClientDataSet::EnableControls()
{
    if (m_disableCount > 0 && --m_disableCount == 0)
        emit controlsEnabled();
}

} // namespace zorv
