/*
 * Opens SQL selects as editable in-memory rows and later writes the edits of a whole tree of
 * managers in one transaction. Each select goes through openProvider, which puts a fresh
 * SqlProvider behind m_ds; edits then gather in the change log of m_ds. Deleting a master row
 * drops its loaded detail rows at once and queues its key in m_pendingCascade for a later DELETE
 * by key. Commit walks the tree through applyTree, masters before their details, and merges logs
 * and clears queues after the transaction has committed, so a failed write leaves them pending.
 */
#include "platform/db/TDAOFactory.h"

#include "platform/db/DataModule.h"
#include "platform/db/Dialect.h"
#include "platform/db/SchemaInfo.h"
#include "platform/db/Sql.h"
#include "platform/db/SqlProvider.h"
#include "platform/db/TModuloInstance.h"
#include "platform/db/Transaction.h"

#include <QScopedValueRollback>

#include <algorithm>

namespace zorv {

namespace {

TClientDataSet *findTemplate(TDataModule *dm, const QString &name)
{
    // Component names ignore case, as the data modules' own names do.
    for (TClientDataSet *t : dm->Templates())
        if (t->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return t;
    return nullptr;
}

} // namespace

// The data module is looked up, not created, so it must exist before the manager does. The
// database type is accepted but not used. Without a module name the packet size stays -1 and fetch
// on demand stays off.
TDAOFactory::TDAOFactory(QObject *owner, const QString &dataModuleName, const QString &dataSetName,
                         const QString &tableName, TDataBaseType, TTypePost typePost, const QString &keyField)
    : QObject(owner), m_dataModule(dataModuleName), m_dataSet(dataSetName), m_keyField(keyField), m_typePost(typePost)
{
    // The name is later joined into SQL text, so it passes through Dialect::identifier once, here.
    // A blank name leaves m_table empty: Open and SelectVazio then refuse, while CommandText still
    // works.
    if (!tableName.trimmed().isEmpty())
        m_table = Dialect::identifier(tableName.trimmed().toUpper());
    if (!dataModuleName.isEmpty()) {
        auto *dm = qobject_cast<TDataModule *>(TModuloInstance::findDataModule(dataModuleName));
        if (!dm)
            throw EDataSet(QStringLiteral("O módulo de dados \"%1\" não está disponível: ele é criado pelo sistema ao "
                                          "iniciar.")
                               .arg(dataModuleName));
        TClientDataSet *tpl = findTemplate(dm, dataSetName);
        if (!tpl)
            throw EDataSet(QStringLiteral("O conjunto de dados modelo \"%1\" não existe no módulo de dados \"%2\".")
                               .arg(dataSetName, dataModuleName));
        m_packetRecords = tpl->PacketRecords;
        m_fetchOnDemand = tpl->FetchOnDemand;
    }
    // Owned through the QObject parent, so it goes when the manager goes.
    m_ds = new ClientDataSet(this);
    m_ds->setObjectName(dataSetName.isEmpty() ? m_table : dataSetName);
}

TDAOFactory::~TDAOFactory() = default;

Connection &TDAOFactory::GetConnection() const
{
    // Resolved again on each call. The provider is given the connection in force at opening and
    // Commit starts its transaction on the one in force then, so keep the same connection from
    // opening to Commit, and the same one across the aggregates.
    Connection *c = m_connection ? m_connection : Connection::defaultConnection();
    if (!c)
        throw EDatabase("Nenhum banco de dados está aberto.");
    return *c;
}

QStringList TDAOFactory::keyColumns() const
{
    // "bdcodemp; BDCHAVE" becomes BDCODEMP and BDCHAVE. The upper case matters, because
    // checkAggregateKey compares these names with the schema's exactly.
    if (!m_keyField.trimmed().isEmpty()) {
        QStringList out;
        for (const QString &k : m_keyField.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            out << k.trimmed().toUpper();
        return out;
    }
    return m_table.isEmpty() ? QStringList() : SchemaInfo::primaryKey(GetConnection(), m_table);
}

void TDAOFactory::openProvider(const QString &sql, const QVariantList &params)
{
    // Closes the dataset alone, not through TDAOFactory::Close, so deletes already queued in
    // m_pendingCascade outlive a reopening and still run at the next Commit.
    m_ds->Close();
    m_ds->ClearFieldDefs();
    auto provider = std::make_shared<SqlProvider>(GetConnection(), m_table, m_keyField);
    // The provider is new at each opening, so the declared types are replayed onto it before the
    // select runs.
    for (auto it = m_declaredTypes.cbegin(); it != m_declaredTypes.cend(); ++it)
        provider->setFieldType(it.key(), it.value());
    provider->setCommand(sql, params);
    m_provider = provider;
    // Kept before Open is tried, so Reload repeats this statement with the same values even if the
    // opening fails.
    m_command = sql;
    m_params = params;
    m_ds->SetProvider(provider);
    m_ds->SetPacketRecords(m_packetRecords);
    m_ds->SetFetchOnDemand(m_fetchOnDemand);
    m_ds->Open();
}

int TDAOFactory::CommandText(const QString &sql, TExecuteAction action, bool, const QVariantList &params)
{
    // A statement run this way reaches the database at once instead of waiting for Commit, and
    // leaves the open dataset and the command kept for Reload as they were.
    if (action == eaExecute) {
        Connection &c = GetConnection();
        return Sql::exec(c, Dialect(c.kind()).translateFirstSkip(sql), params);
    }
    openProvider(sql, params);
    return 0;
}

QString TDAOFactory::GetCommandText() const { return m_command; }

void TDAOFactory::Open()
{
    if (m_table.isEmpty())
        throw EDataSet(QStringLiteral("O gerenciador %1 não tem tabela para abrir.").arg(m_ds->Name()));
    openProvider(QStringLiteral("SELECT * FROM ") + m_table, {});
}

void TDAOFactory::SelectVazio()
{
    if (m_table.isEmpty())
        throw EDataSet(QStringLiteral("O gerenciador %1 não tem tabela para abrir.").arg(m_ds->Name()));
    // This text becomes the current command, so a later Reload gives an empty result again, not
    // the table's rows.
    openProvider(QStringLiteral("SELECT * FROM ") + m_table + QStringLiteral(" LIMIT 0"), {});
}

void TDAOFactory::Reload()
{
    if (m_command.isEmpty())
        return;
    openProvider(m_command, m_params);
}

// Takes effect at the next opening; a dataset already open keeps its types. Declaring a name
// again, in whatever case, replaces the earlier type.
void TDAOFactory::SetFieldType(const QString &name, FieldType type) { m_declaredTypes.insert(name.toUpper(), type); }

// Drops the queued detail deletes too, but keeps the command, so Reload can open the dataset
// again.
void TDAOFactory::Close()
{
    m_ds->Close();
    m_pendingCascade.clear();
}

bool TDAOFactory::SearchKey(const QString &fields, const QVariantList &values, bool caseInsensitive)
{
    return m_ds->Locate(fields, values, caseInsensitive);
}

void TDAOFactory::Edit() { m_ds->Edit(); }
void TDAOFactory::Append() { m_ds->Append(); }
void TDAOFactory::Insert() { m_ds->Insert(); }
void TDAOFactory::Post() { m_ds->Post(); }
void TDAOFactory::Cancel() { m_ds->Cancel(); }

// A table that does not exist yet has no columns and would fail here on its first key, which is
// why AddAggregateDAO calls this only once the schema lists some.
void TDAOFactory::checkAggregateKey(Connection &c, const QStringList &keys, const TDAOFactory &detail) const
{
    const std::vector<ColumnInfo> columns = SchemaInfo::columns(c, detail.m_table);
    for (const QString &k : keys) {
        const bool has = std::any_of(columns.begin(), columns.end(), [&](const ColumnInfo &col) { return col.name == k; });
        if (!has)
            throw EDataSet(QStringLiteral("A tabela %1 não pode ser agregada à tabela %2: falta-lhe a coluna %3 da chave "
                                          "de %2, e sem ela a exclusão de um registro de %2 apagaria registros de %1 "
                                          "que pertencem a outros.")
                               .arg(detail.m_table, m_table, k));
    }
}

// The values come from the row the master stands on now, so position it first. Between two tables
// a missing key field raises an error; when either side has no table the link just comes back
// empty and callers skip the detail.
std::vector<std::pair<QString, QVariant>> TDAOFactory::masterLink(const TDAOFactory &detail) const
{
    std::vector<std::pair<QString, QVariant>> link;
    const QStringList keys = keyColumns();
    if (keys.isEmpty())
        return link;
    if (!m_table.isEmpty() && !detail.m_table.isEmpty()) {
        checkAggregateKey(GetConnection(), keys, detail);
        for (const QString &k : keys)
            if (!m_ds->FindField(k))
                throw EDataSet(QStringLiteral("O conjunto de dados %1 não tem o campo %2 da chave da tabela %3: os "
                                              "registros da tabela %4 ligados a ele não podem ser localizados.")
                                   .arg(m_ds->Name(), k, m_table, detail.m_table));
    } else {
        for (const QString &k : keys)
            if (!m_ds->FindField(k) || !detail.m_ds->FindField(k))
                return link;
    }
    for (const QString &k : keys)
        link.emplace_back(k, m_ds->FN(k).AsVariant());
    return link;
}

void TDAOFactory::deleteAggregateRows()
{
    for (const QPointer<TDAOFactory> &p : m_aggregates) {
        if (!p)
            continue;
        TDAOFactory &detail = *p;
        const auto link = masterLink(detail);
        if (link.empty())
            continue;
        // Rows of the master's key that are loaded go now; the table is
        // cleaned of the others at Commit.
        if (detail.m_ds->Active()) {
            // Next is called only when the row stays: the loop counts on Delete to leave the
            // cursor on another row, and a further step could pass over one untested. Deleting
            // through the detail's own Delete lets its aggregates cascade in turn.
            detail.m_ds->First();
            while (!detail.m_ds->IsEmpty() && !detail.m_ds->EOF()) {
                bool match = true;
                for (const auto &[name, value] : link)
                    if (detail.m_ds->FN(name).AsVariant() != value) {
                        match = false;
                        break;
                    }
                if (match)
                    detail.Delete(true);
                else
                    detail.m_ds->Next();
            }
        }
        // Queued even when no detail row was loaded. The key values are copied, so moving the
        // master afterwards does not change what will be deleted.
        if (!detail.m_table.isEmpty())
            m_pendingCascade.emplace_back(p, link);
    }
}

void TDAOFactory::Delete(bool deleteAggregates, bool)
{
    // Makes GetState answer sdDelete while the deletion runs; the guard restores the former value
    // even when something throws.
    QScopedValueRollback<bool> deleting(m_deleting, true);
    // Must come before the row itself is deleted, since masterLink reads the key from the current
    // row.
    if (deleteAggregates)
        deleteAggregateRows();
    m_ds->Delete();
}

TStateDAO TDAOFactory::GetState() const
{
    if (m_deleting)
        return sdDelete;
    switch (m_ds->State()) {
    case dsEdit: return sdEditDAO;
    case dsInsert: return sdInsertDAO;
    default: return sdBrowserDAO;
    }
}

bool TDAOFactory::getAlter() const
{
    // With no row to compare, the answer is true only while a new one is being typed.
    if (!m_ds->Active() || m_ds->IsEmpty())
        return m_ds->State() == dsInsert;
    if (m_ds->State() == dsInsert || m_ds->GetUpdateStatus() == usInserted)
        return true;
    // Compares values, not the fact of an edit: a field changed from 5 to 6 and back to 5 counts
    // as unaltered.
    for (int i = 0; i < m_ds->FieldCount(); ++i) {
        const Field f = m_ds->Fields(i);
        if (compareFieldValues(f.DataType(), f.AsVariant(), f.OldValue()) != 0)
            return true;
    }
    return false;
}

// Refusal by checkAggregateKey comes before the append, so a rejected detail leaves the list as it
// was. Longer cycles (A to B to A) are not detected and must be kept out by the caller, because
// RollBack and others recurse through the list.
void TDAOFactory::AddAggregateDAO(TDAOFactory *detail)
{
    if (!detail || detail == this)
        return;
    // A detail listed twice would have its deletes queued twice and be applied twice in a Commit.
    for (const auto &p : m_aggregates)
        if (p == detail)
            return;
    if (!m_table.isEmpty() && !detail->m_table.isEmpty()) {
        Connection *c = m_connection ? m_connection : Connection::defaultConnection();
        // A table not created yet is checked when the link is used.
        if (c && !SchemaInfo::columns(*c, detail->m_table).empty()) {
            const QStringList keys = keyColumns();
            checkAggregateKey(*c, keys, *detail);
        }
    }
    m_aggregates.append(detail);
    detail->m_master = this;
}

void TDAOFactory::AddAggregateDAO(std::initializer_list<TDAOFactory *> details)
{
    // Added one by one: when one is refused, those before it stay attached.
    for (TDAOFactory *d : details)
        AddAggregateDAO(d);
}

QList<TDAOFactory *> TDAOFactory::Aggregates() const
{
    QList<TDAOFactory *> out;
    for (const auto &p : m_aggregates)
        if (p)
            out << p.data();
    return out;
}

bool TDAOFactory::UpdatesPending() const
{
    // An edit still open counts as pending, as Commit would post it.
    if (m_ds->State() == dsEdit || m_ds->State() == dsInsert || m_ds->UpdatesPending() || !m_pendingCascade.empty())
        return true;
    for (const auto &p : m_aggregates)
        if (p && p->UpdatesPending())
            return true;
    return false;
}

// Runs inside Commit's transaction and calls itself for each open detail. removedByLink holds the
// master keys whose rows the caller has already deleted from this manager's table.
void TDAOFactory::applyTree(std::vector<TDAOFactory *> &applied, const std::vector<Link> &removedByLink)
{
    Connection &c = GetConnection();
    // An edit not yet posted has to be posted to be written with the rest.
    if (m_ds->State() == dsEdit || m_ds->State() == dsInsert)
        m_ds->Post();

    // Detail rows of deleted master rows, loaded or not.
    for (const auto &[detail, link] : m_pendingCascade) {
        if (!detail)
            continue;
        QString where;
        QVariantList values;
        // A link of BDCODEMP 7 and BDCHAVE 3 gives two conditions joined by AND, with 7 and 3
        // bound in that order. Each value is converted by the type of the master's field, or as a
        // string if the field is gone.
        for (const auto &[name, value] : link) {
            where += (where.isEmpty() ? QString() : QStringLiteral(" AND ")) + Dialect::identifier(name) + QStringLiteral(" = ?");
            const std::optional<Field> f = m_ds->FindField(name);
            values << SqlProvider::toDatabase(f ? f->DataType() : FieldType::String, value);
        }
        detail->DeletingByLink(c, link);
        // Runs before the master's own deletion is written, so a foreign key from detail to master
        // does not block it.
        Sql::exec(c, QStringLiteral("DELETE FROM %1 WHERE %2").arg(detail->m_table, where), values);
    }

    if (m_ds->Active() && m_ds->UpdatesPending()) {
        ChangesPreparing(c);
        // ChangesPreparing may edit rows and leave one unposted. For the same reason the pending
        // state is tested again below and the log is read only after the hook.
        if (m_ds->State() == dsEdit || m_ds->State() == dsInsert)
            m_ds->Post();
    }
    if (m_ds->Active() && m_ds->UpdatesPending()) {
        if (!m_provider)
            throw EDataSet(QStringLiteral("O gerenciador %1 não foi aberto sobre uma tabela.").arg(m_ds->Name()));
        ChangeLog log = m_ds->GetChangeLog();
        // Deletions of rows that went already with their master's link are
        // not written (nor counted) twice.
        if (!removedByLink.empty()) {
            auto goneWithMaster = [&](const Change &ch) {
                if (ch.kind != Change::Delete)
                    return false;
                // Matches on the old values, which are what the table held. With master key 7
                // removed, a logged deletion whose old key was 7 is dropped, while one with 8
                // stays; a link column absent from the log means no match.
                for (const Link &link : removedByLink) {
                    bool all = true;
                    for (const auto &[name, value] : link) {
                        const int idx = log.fieldIndex(name);
                        if (idx < 0 || compareFieldValues(log.fields[std::size_t(idx)].type,
                                                          ch.oldValues[std::size_t(idx)], value) != 0) {
                            all = false;
                            break;
                        }
                    }
                    if (all)
                        return true;
                }
                return false;
            };
            std::erase_if(log.changes, goneWithMaster);
        }
        ChangesApplying(c, log);
        m_provider->applyUpdates(log);
        ChangesApplied(c, log);
    }
    // Added even when it had nothing to write, so Commit also clears its queue and calls its
    // ChangesCommitted.
    applied.push_back(this);

    for (const QPointer<TDAOFactory> &p : m_aggregates) {
        if (!p || !p->m_ds->Active())
            continue;
        TDAOFactory &detail = *p;
        if (detail.m_ds->State() == dsEdit || detail.m_ds->State() == dsInsert)
            detail.m_ds->Post();
        // New detail rows take the master's key where they have none yet
        // (the key of a new master is often given only just before it posts).
        const auto link = masterLink(detail);
        if (!link.empty() && detail.m_ds->UpdatesPending() && !m_ds->IsEmpty()) {
            // The scan moves the cursor, so the detail's position is saved here and restored after
            // it.
            const ClientDataSet::Bookmark mark = detail.m_ds->GetBookmark();
            for (detail.m_ds->First(); !detail.m_ds->EOF(); detail.m_ds->Next()) {
                // Only new rows are filled, and only where the key is null: with the master on 7,
                // a null BDCODEMP becomes 7 and one already holding 9 stays.
                if (detail.m_ds->GetUpdateStatus() != usInserted)
                    continue;
                bool editing = false;
                for (const auto &[name, value] : link)
                    if (detail.m_ds->FindField(name) && detail.m_ds->FN(name).IsNull()) {
                        if (!editing) {
                            detail.m_ds->Edit();
                            editing = true;
                        }
                        detail.m_ds->FN(name).SetValue(value);
                    }
                if (editing)
                    detail.m_ds->Post();
            }
            if (mark)
                detail.m_ds->GotoBookmark(mark);
        }
        // The deletes queued for this detail have just run by key; passing their links down keeps
        // its log from deleting the same rows again.
        std::vector<Link> removed;
        for (const auto &[d, link] : m_pendingCascade)
            if (d == p)
                removed.push_back(link);
        detail.applyTree(applied, removed);
    }
}

// A tpMemory manager that has a master returns 0 here without writing; its rows are written when
// the master's Commit reaches it through applyTree.
int TDAOFactory::Commit(bool)
{
    // Rows of a memory manager wait for their master.
    if (m_typePost == tpMemory && m_master)
        return 0;
    std::vector<TDAOFactory *> applied;
    int changes = 0;
    {
        // An exception from applyTree leaves this block before commit is called, and so skips the
        // merging below.
        Transaction tx(GetConnection());
        applyTree(applied);
        tx.commit();
    }
    for (TDAOFactory *m : applied) {
        // Counted before the merge empties the log. Detail rows removed only by a queued DELETE
        // are not in the number.
        changes += m->m_ds->Active() ? m->m_ds->ChangeCount() : 0;
        if (m->m_ds->Active())
            m->m_ds->MergeChangeLog();
        m->m_pendingCascade.clear();
    }
    // A separate loop, so that each log in the tree is merged before the first hook runs.
    for (TDAOFactory *m : applied)
        m->ChangesCommitted();
    emit afterCommit();
    return changes;
}

void TDAOFactory::RollBack()
{
    // Works in memory alone, and an open edit is cancelled before the posted changes are undone.
    if (m_ds->Active()) {
        if (m_ds->State() == dsEdit || m_ds->State() == dsInsert)
            m_ds->Cancel();
        m_ds->CancelUpdates();
    }
    m_pendingCascade.clear();
    for (const auto &p : m_aggregates)
        if (p)
            p->RollBack();
}

QString TDAOFactory::Executa_Script(const QStringList &statements, Connection *c)
{
    Connection *conn = c ? c : Connection::defaultConnection();
    if (!conn)
        return QStringLiteral("Nenhum banco de dados está aberto.");
    const Dialect dialect(conn->kind());
    // The transaction lives inside the try, so it has already ended when the handler turns the
    // exception into the returned text.
    try {
        Transaction tx(*conn);
        for (const QString &s : statements)
            if (!s.trimmed().isEmpty())
                Sql::exec(*conn, dialect.translateFirstSkip(s));
        tx.commit();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

// Returns only the piece to append, not the whole text: operator 0 with "B = ?" after "A = ?"
// gives " AND B = ?".
QString TOperadores::GetOpType(int op, const QString &condition, const QString &textSoFar)
{
    // The first condition gets no operator, and op is not checked for it; an unknown operator
    // raises only from the second condition on.
    if (textSoFar.trimmed().isEmpty())
        return condition;
    switch (op) {
    case 0: return QStringLiteral(" AND ") + condition;
    case 1: return QStringLiteral(" OR ") + condition;
    case 4: return QStringLiteral(", ") + condition;
    default: break;
    }
    throw std::invalid_argument("TOperadores: operador desconhecido");
}

} // namespace zorv
