#pragma once
// The provider of a manager's dataset: runs a select on the connection and
// hands its rows over in packets, and writes a change log back to one table
// of the database in one transaction.
//
// Writing finds each row as it was loaded, so that two sessions never
// overwrite each other's work unseen: an UPDATE matches the key and the old
// values of the columns it changes, a DELETE the key and the old values of
// every table column the result loaded (NULL-safe; Dialect::matchesLoaded),
// except a null old value of a column the table fills itself (a default):
// a row this dataset inserted without it holds the default in the table.
// A row that no longer matches — another session changed or deleted it —
// fails the whole apply with
//     "O registro foi alterado ou excluído por outro usuário; atualize a
//      consulta e repita a alteração"
// Before anything is written every text going to a sized column is checked
// against the column's size, so both databases refuse a text too long alike
// (SQLite itself would store it).

#include "platform/db/Connection.h"
#include "platform/db/DataSetProvider.h"

#include <QHash>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

#include <memory>

namespace zorv {

class SqliteCursor;

class SqlProvider : public DataSetProvider {
public:
    // table: where changes are written (may be empty for read-only results);
    // keyFields: "A;B" or empty for the table's primary key.
    SqlProvider(Connection &c, QString table, QString keyFields = {});
    ~SqlProvider() override;

    // The select that reset() runs ("first/skip" templates are translated).
    void setCommand(const QString &sql, const QVariantList &params = {});
    QString command() const { return m_sql; }
    // Declares the type of a result column the schema does not tell
    // (an alias of a sum of money, say).
    void setFieldType(const QString &name, FieldType type);

    std::vector<FieldDef> fieldDefs() override;
    int fetch(int count, std::vector<std::vector<QVariant>> &rows) override;
    void applyUpdates(const ChangeLog &log) override;
    void reset() override;

    Connection &connection() const { return m_c; }
    QString table() const { return m_table; }
    QStringList keyFields() const;

    // The value a stored field value is bound as (money as its raw BIGINT,
    // dates as ISO texts, booleans as themselves).
    static QVariant toDatabase(FieldType type, const QVariant &stored);

    // The text of a write that found its row changed or deleted by another session.
    static const QString &changedByAnotherUser();

    // Drops the open result (its cursor and, on SQLite, its read).
    void close() override;

private:
    struct Target;
    void checkTextSizes(const ChangeLog &log, const Target &target) const;
    void applyChange(const ChangeLog &log, const Change &ch, const Target &target);
    static bool unknownOld(const Change &ch, int field, const Target &target);
    // A prepared statement for one shape of change: its kind, the columns it
    // writes and the columns whose old values it compares.
    struct Shape {
        QString sql;
        std::shared_ptr<QSqlQuery> query;
        std::vector<int> newFields; // bound first, from the new values
        std::vector<int> keyFields; // then the keys, from the old values
        std::vector<int> oldFields; // then the compared columns, from the old values
    };

    Connection &m_c;
    QString m_table;
    QString m_keyFields;
    QString m_sql;
    QVariantList m_params;
    QHash<QString, FieldType> m_declared;
    std::unique_ptr<QSqlQuery> m_query;          // PostgreSQL
    std::unique_ptr<SqliteCursor> m_cursor;      // SQLite
    std::vector<FieldType> m_types;
    std::vector<FieldDef> m_defs;
    bool m_exhausted = true;
    QHash<QByteArray, Shape> m_shapes;
    QStringList m_shapeLayout;
};

} // namespace zorv
