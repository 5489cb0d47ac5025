#pragma once
// Schema migrations, per owner, applied in order at start.
//
// An owner is "platform", "module" or a subsystem folder. Its migrations are
// the files <owner folder>/schema/NNNN_name.sql, embedded into the binaries
// as Qt resources under :/zorv/schema/<owner>/ (the library of the owner
// carries them, so the installed program needs no source tree), plus any
// registered from C++ with registerOwner (tests do).
//
// apply() runs, owner by owner (platform, module, then the subsystems in
// their order, then any other owner by name), every migration not yet
// recorded in ZORV_SCHEMA_VERSION, each in its own transaction together
// with its record. A second run applies nothing. A failing migration leaves
// nothing behind and raises EDatabase naming its owner, version and the
// database's message; the migrations after it are not tried.
//
// One SQL text serves both databases: portable DDL only (INTEGER, BIGINT,
// VARCHAR(n), DATE, TIMESTAMP, TEXT, NUMERIC(p,s), and CURRENCY for money
// (a BIGINT of ten-thousandths; see SchemaInfo.h); no AUTOINCREMENT).
// Statements are separated by ';' outside quotes and comments, except
// inside the BEGIN … END body of a CREATE TRIGGER (SQLite's search index of
// the entries is the one use: triggers keep it in step with every writer).
//
// A statement for one database only (a sequence, a view replaced in place)
// carries a marker line among the comment lines just before it:
//
//     -- only: postgresql
//     CREATE SEQUENCE ZORV_LOG_EVENT_SEQ;
//
// The name is "sqlite" or "postgresql"; the other database skips the
// statement. A marker naming anything else fails the migration. Keep such
// statements few: the schema must mean the same on both.

#include "platform/db/Connection.h"

#include <QStringList>

#include <vector>

namespace zorv {

struct Migration {
    int version = 0;
    QString name;
    QString sql;
};

struct AppliedMigration {
    QString owner;
    int version = 0;
    QString name;

    friend bool operator==(const AppliedMigration &, const AppliedMigration &) = default;
};

class Migrations {
public:
    // The owners of the product in the order their migrations apply.
    static const QStringList &ownerOrder();

    // Adds migrations of an owner from code (besides its resource files);
    // a second call for the same owner replaces the first one's list.
    static void registerOwner(const QString &owner, const std::vector<Migration> &migrations);
    static void unregisterOwner(const QString &owner);

    // Every owner that has migrations in this process, in apply order.
    static QStringList owners();
    // The migrations of one owner, by version. Raises EDatabase for a file
    // whose name is not NNNN_name.sql or for a version given twice.
    static std::vector<Migration> migrationsOf(const QString &owner);

    // Applies what is missing, of every owner or of the owners listed (in
    // apply order either way); returns what it applied. Not inside a
    // transaction: each migration is its own.
    static std::vector<AppliedMigration> apply(Connection &c);
    static std::vector<AppliedMigration> apply(Connection &c, const QStringList &owners);

    // What the database has recorded, in order of owner and version.
    static std::vector<AppliedMigration> applied(Connection &c);

    // Creates ZORV_SCHEMA_VERSION when it is missing.
    static void ensureVersionTable(Connection &c);

    // The statements of a script: split on ';' outside '…', "…", -- and
    // /* */ comments; empty statements and bare comments dropped.
    static QStringList splitStatements(const QString &script);
    // The statements of a script that run on one database: those without a
    // marker and those whose marker names it (see above).
    static QStringList statementsFor(const QString &script, DatabaseKind kind);
};

} // namespace zorv
