/*
 * Gathers the migrations of each owner from embedded resource files and from lists registered in
 * code, and runs those the database has not recorded. apply() creates the version table, sorts the
 * wanted owners into apply order, then cuts each pending script into statements for the database
 * at hand and executes them together with the record row in one transaction. The registry of lists
 * made in code is shared by the whole process and reached under its mutex. On the database side a
 * lock opens each migrating transaction, so processes that start together take turns.
 */
#include "platform/db/Migrations.h"

#include "platform/db/SchemaInfo.h"

#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace zorv {

namespace {

const QString kResourceRoot = QStringLiteral(":/zorv/schema");

// A static inside a function exists from its first use on, so registering from another file's
// static initialiser finds the mutex ready.
QMutex &registryMutex()
{
    static QMutex m;
    return m;
}

// Callers hold registryMutex() for as long as they use the map or an iterator into it.
QMap<QString, std::vector<Migration>> &registry()
{
    static QMap<QString, std::vector<Migration>> r;
    return r;
}

// The owner becomes a folder of the resource path and a value of BDOWNER, a VARCHAR(40): one
// lower-case letter and up to 39 further characters just fit.
void checkOwner(const QString &owner)
{
    static const QRegularExpression re(QStringLiteral("^[a-z][a-z0-9_]{0,39}$"));
    if (!re.match(owner).hasMatch())
        throw EDatabase(QStringLiteral("Nome de dono de migrações inválido: \"%1\".").arg(owner));
}

// The limit of 120 characters is the width of BDNOME in ZORV_SCHEMA_VERSION; widen both together.
void checkName(const QString &owner, const Migration &m)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_]{1,120}$"));
    if (m.version <= 0 || !re.match(m.name).hasMatch())
        throw EDatabase(QStringLiteral("Migração inválida de %1: versão %2, nome \"%3\".").arg(owner).arg(m.version).arg(m.name));
}

// Pads to at least four digits for messages: 7 gives "0007", while 12345 stays whole.
QString versionText(int v) { return QStringLiteral("%1").arg(v, 4, 10, QLatin1Char('0')); }

std::vector<Migration> resourceMigrations(const QString &owner)
{
    // "0012_add_index.sql" gives version 12 and name "add_index"; the number of digits is free.
    static const QRegularExpression fileName(QStringLiteral("^(\\d+)_([A-Za-z0-9_]+)\\.sql$"));
    std::vector<Migration> out;
    const QDir dir(kResourceRoot + QLatin1Char('/') + owner);
    // An owner registered only from code has no folder, which is no error.
    if (!dir.exists())
        return out;
    for (const QString &f : dir.entryList(QDir::Files, QDir::Name)) {
        const QRegularExpressionMatch m = fileName.match(f);
        // A file that does not fit the pattern raises instead of being passed over, so a
        // misspelled name cannot leave a migration silently unapplied.
        if (!m.hasMatch())
            throw EDatabase(QStringLiteral("Arquivo de migração de %1 com nome inválido: \"%2\" (esperado NNNN_nome.sql).")
                                .arg(owner, f));
        QFile file(dir.filePath(f));
        if (!file.open(QIODevice::ReadOnly))
            throw EDatabase(QStringLiteral("Não foi possível ler a migração %1 de %2.").arg(f, owner));
        out.push_back(Migration{m.captured(1).toInt(), m.captured(2), QString::fromUtf8(file.readAll())});
    }
    return out;
}

// Serialises migrating processes on one PostgreSQL schema (SQLite's BEGIN
// IMMEDIATE already does). Released with the transaction.
void lockMigrations(Connection &c)
{
    // The second key comes from the schema's name, so that migrations of different schemas in one
    // database need not wait for each other. current_schema() is null when the search path names
    // no existing schema; without COALESCE the lock function would get a null argument and take no
    // lock.
    if (c.kind() == DatabaseKind::PostgreSQL)
        Sql::exec(c, QStringLiteral("SELECT pg_advisory_xact_lock(1515146838, hashtext(COALESCE(current_schema(), '')))"));
}

bool isRecorded(Connection &c, const QString &owner, int version)
{
    return Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM ZORV_SCHEMA_VERSION WHERE BDOWNER = ? AND BDVERSAO = ?"),
                       {owner, version})
               .toInt()
           > 0;
}

} // namespace

const QStringList &Migrations::ownerOrder()
{
    static const QStringList order{
        QStringLiteral("platform"),       QStringLiteral("module"),       QStringLiteral("entries"),
        QStringLiteral("ledger"),         QStringLiteral("entry_maintenance"), QStringLiteral("formulas"),
        QStringLiteral("statements"),     QStringLiteral("reconciliation"), QStringLiteral("sped_ecd"),
        QStringLiteral("declarations"),   QStringLiteral("charts"),       QStringLiteral("period_end"),
        QStringLiteral("integration"),
    };
    return order;
}

// The whole list is checked before the registry is touched, so an invalid entry leaves the owner's
// earlier list in place. Repeated versions are not looked for here; migrationsOf() finds them once
// the resource files are merged in.
void Migrations::registerOwner(const QString &owner, const std::vector<Migration> &migrations)
{
    checkOwner(owner);
    for (const Migration &m : migrations)
        checkName(owner, m);
    QMutexLocker lock(&registryMutex());
    registry()[owner] = migrations;
}

// Takes away only the list registered from code; resource files of the owner and rows already
// recorded in a database stay.
void Migrations::unregisterOwner(const QString &owner)
{
    QMutexLocker lock(&registryMutex());
    registry().remove(owner);
}

QStringList Migrations::owners()
{
    QSet<QString> found;
    for (const QString &d : QDir(kResourceRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        found.insert(d);
    {
        QMutexLocker lock(&registryMutex());
        for (auto it = registry().cbegin(); it != registry().cend(); ++it)
            found.insert(it.key());
    }
    // remove() is both the test and the bookkeeping: it tells whether the owner was found and
    // takes it out, so only owners absent from ownerOrder() remain. With platform, charts, zeta
    // and alpha found, the result is platform, charts, alpha, zeta.
    QStringList out;
    for (const QString &o : ownerOrder())
        if (found.remove(o))
            out << o;
    QStringList rest(found.begin(), found.end());
    // A QSet has no stable order; without the sort the remaining owners could run in a different
    // order on each start.
    rest.sort();
    return out + rest;
}

std::vector<Migration> Migrations::migrationsOf(const QString &owner)
{
    checkOwner(owner);
    std::vector<Migration> all = resourceMigrations(owner);
    {
        QMutexLocker lock(&registryMutex());
        const auto it = registry().constFind(owner);
        if (it != registry().cend())
            all.insert(all.end(), it->begin(), it->end());
    }
    std::sort(all.begin(), all.end(), [](const Migration &a, const Migration &b) { return a.version < b.version; });
    // After the sort equal versions are neighbours, so comparing each one with its predecessor is
    // enough: 3, 1, 3 becomes 1, 3, 3 and the last pair raises.
    for (size_t i = 1; i < all.size(); ++i)
        if (all[i].version == all[i - 1].version)
            throw EDatabase(QStringLiteral("A migração %1 de %2 aparece duas vezes (%3 e %4).")
                                .arg(versionText(all[i].version), owner, all[i - 1].name, all[i].name));
    return all;
}

// Runs at every apply(), so each step tolerates being repeated. The lock comes first because two
// PostgreSQL sessions creating the same table at once can collide even with IF NOT EXISTS. CREATE
// DOMAIN has no such clause, hence the DO block; it looks for 'currency' in lower case because
// PostgreSQL folds unquoted names.
void Migrations::ensureVersionTable(Connection &c)
{
    Transaction tx(c);
    lockMigrations(c);
    Sql::exec(c, QStringLiteral("CREATE TABLE IF NOT EXISTS ZORV_SCHEMA_VERSION ("
                                "BDOWNER VARCHAR(40) NOT NULL, "
                                "BDVERSAO INTEGER NOT NULL, "
                                "BDNOME VARCHAR(120) NOT NULL, "
                                "BDAPLICADO TIMESTAMP NOT NULL, "
                                "PRIMARY KEY (BDOWNER, BDVERSAO))"));
    // Money columns are declared CURRENCY: a BIGINT of ten-thousandths. SQLite
    // takes the name as it is (numeric affinity keeps the integers exact);
    // PostgreSQL needs the domain, once per schema.
    if (c.kind() == DatabaseKind::PostgreSQL)
        Sql::exec(c, QStringLiteral("DO $$ BEGIN "
                                    "IF NOT EXISTS (SELECT 1 FROM pg_type t JOIN pg_namespace n ON n.oid = t.typnamespace "
                                    "WHERE t.typname = 'currency' AND n.nspname = current_schema()) THEN "
                                    "CREATE DOMAIN CURRENCY AS BIGINT; END IF; END $$"));
    tx.commit();
}

std::vector<AppliedMigration> Migrations::apply(Connection &c) { return apply(c, owners()); }

std::vector<AppliedMigration> Migrations::apply(Connection &c, const QStringList &ownerList)
{
    if (c.transactionDepth() > 0)
        throw EDatabase("As migrações do banco de dados não podem rodar dentro de uma transação.");
    // Must come before the loop, whose first query reads this table.
    ensureVersionTable(c);

    // Walking owners() rather than ownerList keeps the apply order whatever order the caller
    // gives. A listed name without migrations in this process is dropped without an error, and one
    // listed twice runs once.
    QStringList ordered;
    for (const QString &o : owners())
        if (ownerList.contains(o))
            ordered << o;

    std::vector<AppliedMigration> done;
    for (const QString &owner : ordered) {
        // Read once per owner and without the lock, so an up-to-date database opens no transaction
        // in the loop below.
        QSet<int> recorded;
        {
            QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDVERSAO FROM ZORV_SCHEMA_VERSION WHERE BDOWNER = ?"), {owner});
            while (q.next())
                recorded.insert(q.value(0).toInt());
        }
        for (const Migration &m : migrationsOf(owner)) {
            if (recorded.contains(m.version))
                continue;
            Transaction tx(c);
            // The lock must precede the second look at the version table: recorded was read
            // without it, and another process may have committed this version since.
            lockMigrations(c);
            if (isRecorded(c, owner, m.version)) { // another process was quicker
                // Nothing was written; the commit only ends the transaction and with it the lock.
                tx.commit();
                continue;
            }
            // The script is split inside the try, so an unknown marker is reported with the owner
            // and version just like a failing statement.
            try {
                for (const QString &statement : statementsFor(m.sql, c.kind()))
                    Sql::exec(c, statement);
                // Written in the same transaction as the statements, so a migration and its record
                // are kept or lost together.
                Sql::exec(c,
                          QStringLiteral("INSERT INTO ZORV_SCHEMA_VERSION (BDOWNER, BDVERSAO, BDNOME, BDAPLICADO) VALUES (?, ?, ?, ?)"),
                          {owner, m.version, m.name, Dialect::timestampValue(QDateTime::currentDateTime())});
                tx.commit();
            } catch (const EDatabase &e) {
                // Undoes this migration only; those committed earlier in the run stay, and the
                // next run goes on from here.
                tx.rollback();
                c.clearPreparedStatements();
                throw EDatabase(QStringLiteral("Falha na migração %1 %2 (%3); nada dela foi aplicado. %4")
                                    .arg(owner, versionText(m.version), m.name, e.message()));
            }
            done.push_back(AppliedMigration{owner, m.version, m.name});
        }
    }
    // A kept statement may read a table that a migration just changed.
    if (!done.empty()) {
        c.clearPreparedStatements();
        SchemaInfo::invalidate(c);
    }
    return done;
}

// A database that was never migrated gives an empty list instead of an error over the missing
// table.
std::vector<AppliedMigration> Migrations::applied(Connection &c)
{
    std::vector<AppliedMigration> out;
    if (!tableExists(c, QStringLiteral("ZORV_SCHEMA_VERSION")))
        return out;
    QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDOWNER, BDVERSAO, BDNOME FROM ZORV_SCHEMA_VERSION ORDER BY BDOWNER, BDVERSAO"));
    while (q.next())
        out.push_back(AppliedMigration{q.value(0).toString(), q.value(1).toInt(), q.value(2).toString()});
    return out;
}

// Scans one character at a time; each branch consumes a whole quoted text or comment, so a ';' in
// it separates nothing. The text "-- a;b", a new line, then "CREATE TABLE X (Y TEXT DEFAULT ';');
// ;" gives one statement with its comment line still in front, because statementsFor() looks for
// markers there.
QStringList Migrations::splitStatements(const QString &script)
{
    // Lets "--" lines stand before CREATE TRIGGER, since a marker line is part of the statement's
    // text.
    static const QRegularExpression isTrigger(QStringLiteral("^\\s*(--[^\\n]*\\n\\s*)*CREATE\\s+TRIGGER\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression endsBody(QStringLiteral("\\bEND\\s*$"), QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    QString current;
    bool hasCode = false; // something besides blanks and comments
    const qsizetype n = script.size();
    // Clears the text even when it is dropped, so a comment before a lone ';' does not drift into
    // the next statement.
    auto flush = [&] {
        if (hasCode)
            out << current.trimmed();
        current.clear();
        hasCode = false;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = script.at(i);
        // Past the last character this is a null QChar, which equals none of the characters tested
        // below.
        const QChar next = i + 1 < n ? script.at(i + 1) : QChar();
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            hasCode = true;
            current += ch;
            for (++i; i < n; ++i) {
                current += script.at(i);
                if (script.at(i) == ch) {
                    // A doubled quote is an escaped one: in 'it''s' the second and third quotes
                    // are copied together and the text goes on to the last. An unclosed quote runs
                    // to the end of the script.
                    if (i + 1 < n && script.at(i + 1) == ch)
                        current += script.at(++i);
                    else
                        break;
                }
            }
        } else if (ch == QLatin1Char('-') && next == QLatin1Char('-')) {
            while (i < n && script.at(i) != QLatin1Char('\n'))
                current += script.at(i++);
            // The line break is kept, as the marker and trigger patterns tell comment lines apart
            // by it.
            if (i < n)
                current += script.at(i);
        } else if (ch == QLatin1Char('/') && next == QLatin1Char('*')) {
            current += QLatin1String("/*");
            i += 2;
            while (i < n && !(script.at(i) == QLatin1Char('*') && i + 1 < n && script.at(i + 1) == QLatin1Char('/')))
                current += script.at(i++);
            current += QLatin1String("*/");
            // Steps from '*' to '/', and the loop's own increment then leaves the comment. hasCode
            // stays as it was, so a comment alone makes no statement.
            ++i;
        } else if (ch == QLatin1Char(';')) {
            // A trigger's body holds statements of its own: it ends at END.
            if (hasCode && isTrigger.match(current).hasMatch() && !endsBody.match(current).hasMatch())
                current += ch;
            else
                flush();
        } else {
            if (!ch.isSpace())
                hasCode = true;
            current += ch;
        }
    }
    // The last statement may lack its ';'.
    flush();
    return out;
}

QStringList Migrations::statementsFor(const QString &script, DatabaseKind kind)
{
    // The name may be empty in the pattern, so that a bare "-- only:" is caught and refused below
    // rather than read as an ordinary comment.
    static const QRegularExpression marker(QStringLiteral("^--\\s*only\\s*:\\s*(\\S*)\\s*$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QString mine = kind == DatabaseKind::PostgreSQL ? QStringLiteral("postgresql") : QStringLiteral("sqlite");
    QStringList out;
    for (const QString &statement : splitStatements(script)) {
        QString only;
        // Only the comment lines ahead of the statement count; a line of the same form further
        // down has no effect. With several markers the last one decides.
        for (const QString &raw : statement.split(QLatin1Char('\n'))) {
            const QString line = raw.trimmed();
            if (line.isEmpty())
                continue;
            if (!line.startsWith(QLatin1String("--")))
                break; // the statement itself begins
            const QRegularExpressionMatch m = marker.match(line);
            if (!m.hasMatch())
                continue;
            only = m.captured(1).toLower();
            if (only != QLatin1String("sqlite") && only != QLatin1String("postgresql"))
                throw EDatabase(QStringLiteral("Marca de banco de dados desconhecida na migração: \"%1\" (esperado sqlite "
                                               "ou postgresql).")
                                    .arg(line));
        }
        // On SQLite a statement marked postgresql is left out here, while one without a marker
        // goes to both databases.
        if (only.isEmpty() || only == mine)
            out << statement;
    }
    return out;
}

} // namespace zorv
