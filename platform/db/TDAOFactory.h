#pragma once
// TDAOFactory: the base of every manager. A manager binds, by name, to a
// template dataset of a data module (which gives its packet size and fetch
// on demand), works on one table of the database that it chooses itself, and
// keeps its rows in a ClientDataSet of its own. Its pending changes, with
// those of its aggregate managers, are written in one transaction.
//
//     auto *mgr = new TDAOFactory(this, "dmZorvantaEmpresas", "tbTLCC", "ZORV_EMPRESAS_TLCC");
//     mgr->CommandText("select * from ZORV_EMPRESAS_TLCC where BDCODEMP = ?", eaNone, false, {7});
//     for (mgr->First(); !mgr->EOF(); mgr->Next()) total += mgr->FN("BDVALOR").AsCurrency();
//
// Statements take bound values (the params lists); identifiers that vary come
// from fixed lists. A failure raises EDatabase (database errors, with the
// statement but never the values) or EDataSet (fields, states).

#include "platform/db/ClientDataSet.h"
#include "platform/db/Connection.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>

#include <memory>

namespace zorv {

class SqlProvider;
class TFieldsContainer;

enum TDataBaseType { dtFireBird };                 // the one dialect the managers are written for
enum TTypePost { tpTable, tpMemory };              // apply to the table / keep until the master applies
enum TExecuteAction { eaNone, eaOpen, eaExecute }; // open a select (eaNone, eaOpen) / run a statement
enum TStateDAO { sdEditDAO = 0, sdInsertDAO = 1, sdBrowserDAO = 2, sdDelete = 3 };

class TDAOFactory : public QObject {
    Q_OBJECT
public:
    // Create (owner, dataModuleName, dataSetName, tableName, dtFireBird, typePost, keyField).
    // dataModuleName may be empty for a manager without template (every row
    // fetched at once). keyField: "BDCODEMP;BDCHAVE", or empty for the
    // table's primary key. Throws EDataSet when the data module or the
    // template does not exist.
    TDAOFactory(QObject *owner, const QString &dataModuleName, const QString &dataSetName, const QString &tableName,
                TDataBaseType dbType = dtFireBird, TTypePost typePost = tpTable, const QString &keyField = QString());
    ~TDAOFactory() override;

    static TDAOFactory *Create(QObject *owner, const QString &dataModuleName, const QString &dataSetName,
                               const QString &tableName, TDataBaseType dbType = dtFireBird,
                               TTypePost typePost = tpTable, const QString &keyField = QString())
    {
        return new TDAOFactory(owner, dataModuleName, dataSetName, tableName, dbType, typePost, keyField);
    }

    // --- binding ---------------------------------------------------------------
    QString DataModuleName() const { return m_dataModule; }
    QString DataSetName() const { return m_dataSet; }
    QString TableName() const { return m_table; }
    QString KeyField() const { return m_keyField; }
    TTypePost TypePost() const { return m_typePost; }
    // The connection the manager works on: the one set, else the host's.
    Connection &GetConnection() const;
    void SetConnection(Connection *c) { m_connection = c; }

    // The manager's dataset.
    ClientDataSet &GetInstanceFactory() const { return *m_ds; }
    ClientDataSet &DataSet() const { return *m_ds; }

    // --- opening -----------------------------------------------------------------
    // eaNone/eaOpen: opens the select (its rows in packets of the template's
    // size); eaExecute: runs the statement and returns the rows changed.
    int CommandText(const QString &sql, TExecuteAction action = eaNone, bool async = false,
                    const QVariantList &params = QVariantList());
    QString GetCommandText() const;
    // Every row of the table.
    void Open();
    // An empty result with the table's columns, ready to append to.
    void SelectVazio();
    // Re-runs the current select.
    void Reload();
    // Declares the type of a result column the schema cannot tell (an alias).
    void SetFieldType(const QString &name, FieldType type);
    bool Active() const { return m_ds->Active(); }
    void Close();

    // --- rows -------------------------------------------------------------------
    void First() { m_ds->First(); }
    void Next() { m_ds->Next(); }
    void Prior() { m_ds->Prior(); }
    void Last() { m_ds->Last(); }
    int MoveBy(int n) { return m_ds->MoveBy(n); }
    bool EOF() const { return m_ds->EOF(); }
    bool BOF() const { return m_ds->BOF(); }
    int RecordCount() const { return m_ds->RecordCount(); }
    bool IsEmpty() const { return m_ds->IsEmpty(); }
    int GetRecNo() const { return m_ds->GetRecNo(); }
    void SetRecNo(int n) { m_ds->SetRecNo(n); }
    Field FN(QStringView name) const { return m_ds->FN(name); }
    Field FN(const char *name) const { return m_ds->FN(name); }
    Field FieldByName(QStringView name) const { return m_ds->FN(name); }
    Field FieldByName(const char *name) const { return m_ds->FN(name); }
    // Positions on the first row whose fields ("A;B") hold the values.
    bool SearchKey(const QString &fields, const QVariantList &values, bool caseInsensitive = false);

    // --- changes ---------------------------------------------------------------
    void Edit();
    void Append();
    void Insert();
    void Post();
    void Cancel();
    // Deletes the current row; with deleteAggregates the aggregate managers'
    // rows of that row go with it (in memory now, in the table at Commit).
    void Delete(bool deleteAggregates = true, bool unused = true);
    TStateDAO GetState() const;
    // Whether the current row differs from what was loaded (or is new).
    bool getAlter() const;

    // --- applying --------------------------------------------------------------
    // Writes the pending changes of this manager and of its aggregates in
    // one transaction: all of them or none. Returns the number of changes.
    int Commit(bool showMessage = false);
    // The same; the result stays open and positioned (Commit keeps it too).
    int CommitRetanning() { return Commit(false); }
    // Discards the pending changes of this manager and of its aggregates.
    void RollBack();
    bool UpdatesPending() const;

    // Detail managers posted and deleted with this manager's rows. A detail's
    // rows are linked to the master by the whole key of the master's table:
    // when both managers have a table, the detail's table must have every
    // key column of the master's, or the declaration is refused (EDataSet
    // naming both tables and the missing column) — a link by part of the key
    // would take other masters' detail rows with a deleted one. The schema
    // is read at declaration when a connection is open (the manager's or the
    // host's), else when the link is first used. A detail without a table is
    // linked only when its dataset has every key field of the master.
    void AddAggregateDAO(TDAOFactory *detail);
    void AddAggregateDAO(std::initializer_list<TDAOFactory *> details);
    QList<TDAOFactory *> Aggregates() const;

    // --- screens -----------------------------------------------------------------
    void SetFieldsContainer(TFieldsContainer *container) { m_container = container; }
    TFieldsContainer *GetFieldsContainer() const { return m_container; }
    void SetSearch(const QString &className) { m_search = className; }
    QString GetSearch() const { return m_search; }
    void SetSearchMaster(const QString &className) { m_searchMaster = className; }
    QString GetSearchMaster() const { return m_searchMaster; }
    void SetGridConsulta(QObject *grid) { m_grid = grid; }
    QObject *GetGridConsulta() const { return m_grid; }
    void SetFormIsSearch(bool on) { m_formIsSearch = on; }
    bool GetFormIsSearch() const { return m_formIsSearch; }
    // The reference month (yyyymm) the manager's queries are limited to, 0 for none.
    void SetCompentencia(int anoMes) { m_competencia = anoMes; }
    int GetCompentencia() const { return m_competencia; }
    // The company the manager's own audit records are written for (0: none).
    void SetEmpresaLog(int empresa) { m_empresaLog = empresa; }
    int GetEmpresaLog() const { return m_empresaLog; }

    // Runs the statements in order in one transaction. The first failure
    // rolls every statement back and its text is returned; empty when all ran.
    static QString Executa_Script(const QStringList &statements, Connection *c = nullptr);

signals:
    void afterCommit();

protected:
    // For the CreateMgr of table managers: the editing or the query data module.
    static QString dataModuleFor(bool editing, const QString &editingModule, const QString &queryModule)
    {
        return editing ? editingModule : queryModule;
    }
    // The key columns of the table (KeyField or the primary key).
    QStringList keyColumns() const;

    // Called inside the Commit's transaction before this manager's pending
    // changes are read for writing: a manager may still change its own rows
    // here (a new row's code reserved from the key service, so a failed
    // write takes the reservation back). Throwing aborts the whole Commit.
    virtual void ChangesPreparing(Connection &c) { Q_UNUSED(c); }
    // Called inside the Commit's transaction just before this manager's own
    // changes are written: a manager that derives data from its rows (kept
    // balances) reads them here as the table holds them at the moment of the
    // write (locking them where the database can), never as a screen loaded
    // them earlier. Throwing aborts the whole Commit.
    virtual void ChangesApplying(Connection &c, const ChangeLog &log)
    {
        Q_UNUSED(c);
        Q_UNUSED(log);
    }
    // Called inside the Commit's transaction, right after this manager's own
    // changes reached the table and before its aggregates are written: a
    // manager that keeps derived data (kept balances, links) brings it up to
    // date here, so it commits or rolls back with the rows. Throwing aborts
    // the whole Commit.
    virtual void ChangesApplied(Connection &c, const ChangeLog &log)
    {
        Q_UNUSED(c);
        Q_UNUSED(log);
    }
    // Called on an aggregate inside the master's Commit, just before the rows
    // of a deleted master row are removed from its table by the link columns
    // (loaded or not): the place to take them out of derived data.
    virtual void DeletingByLink(Connection &c, const std::vector<std::pair<QString, QVariant>> &link)
    {
        Q_UNUSED(c);
        Q_UNUSED(link);
    }
    // Called after the Commit's transaction committed.
    virtual void ChangesCommitted() {}

private:
    void openProvider(const QString &sql, const QVariantList &params);
    using Link = std::vector<std::pair<QString, QVariant>>;
    void applyTree(std::vector<TDAOFactory *> &applied, const std::vector<Link> &removedByLink = {});
    void deleteAggregateRows();
    // The master's whole key with the current row's values, or nothing when
    // the detail cannot be linked (see AddAggregateDAO); never part of it.
    std::vector<std::pair<QString, QVariant>> masterLink(const TDAOFactory &detail) const;
    // Refuses a detail whose table lacks a key column of this manager's table.
    void checkAggregateKey(Connection &c, const QStringList &keys, const TDAOFactory &detail) const;

    QString m_dataModule;
    QString m_dataSet;
    QString m_table;
    QString m_keyField;
    TTypePost m_typePost;
    int m_packetRecords = -1;
    bool m_fetchOnDemand = false;
    Connection *m_connection = nullptr;
    ClientDataSet *m_ds = nullptr;
    std::shared_ptr<SqlProvider> m_provider;
    QList<QPointer<TDAOFactory>> m_aggregates;
    QPointer<TDAOFactory> m_master;
    // Detail rows of deleted master rows, removed from the table at Commit.
    std::vector<std::pair<QPointer<TDAOFactory>, std::vector<std::pair<QString, QVariant>>>> m_pendingCascade;
    QHash<QString, FieldType> m_declaredTypes;
    QString m_command;
    QVariantList m_params;
    TFieldsContainer *m_container = nullptr;
    QString m_search;
    QString m_searchMaster;
    QPointer<QObject> m_grid;
    bool m_formIsSearch = false;
    int m_competencia = 0;
    int m_empresaLog = 0;
    bool m_deleting = false;
};

// Joins conditions of a statement being built: the condition, preceded by
// the operator when the text so far is not empty. Operators: 0 AND, 1 OR,
// 4 the comma between the assignments of a SET list.
class TOperadores {
public:
    static QString GetOpType(int op, const QString &condition, const QString &textSoFar);
};

} // namespace zorv
