#pragma once
// What the database says about its tables, read once per connection and
// table and kept: the columns with their types, sizes and keys. Managers use
// it to type the fields of a result and to write changes back only to real
// columns of their table.
//
// Money columns are declared with the type CURRENCY (a BIGINT of
// ten-thousandths: a domain on PostgreSQL, a declared type with numeric
// affinity on SQLite). A result column that is not a column of the manager's
// table is typed as money when its name is the name of a money column
// anywhere in the schema (BDVALOR, BDSALDO, ...); an alias with any other
// name reads as a plain integer unless the manager declares its type.

#include "platform/db/Connection.h"
#include "platform/db/Field.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zorv {

struct ColumnInfo {
    QString name;              // upper case
    FieldType type = FieldType::String;
    int size = 0;              // characters, for VARCHAR/CHAR
    int scale = -1;            // decimals, for NUMERIC(p,s)/DECIMAL(p,s); -1 when not declared
    bool notNull = false;
    bool hasDefault = false;   // the table fills it when an insert leaves it out
    bool primaryKey = false;
};

class SchemaInfo {
public:
    // The columns of a table or view in table order; empty when it does not exist.
    static std::vector<ColumnInfo> columns(Connection &c, const QString &table);
    static std::optional<ColumnInfo> column(Connection &c, const QString &table, const QString &name);
    // The primary-key columns of a table, in key order.
    static QStringList primaryKey(Connection &c, const QString &table);
    // Whether some table of the schema has a money column of that name.
    static bool isCurrencyColumnName(Connection &c, const QString &name);
    // Forgets what was read (after a migration changed the schema).
    static void invalidate(Connection &c);

    // The field type of a declared SQL type ("VARCHAR(40)", "CURRENCY", ...).
    static FieldType typeOfDeclared(const QString &declared, int *size = nullptr, int *scale = nullptr);
};

} // namespace zorv
