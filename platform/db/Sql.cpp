/*
 * Runs SQL text on a connection with its values bound and turns a failure into an EDatabase whose
 * text leaves out the values. A scanner finds the placeholders, the check functions compare them
 * with the values before the statement runs, and the run() overloads then execute a new query for
 * each call. Statement does the same with a query it keeps, and prepared() leaves such statements
 * in the connection for reuse. Database failures pass through fail(), which marks an open
 * transaction failed before it throws; a mismatch of values and placeholders throws without that
 * mark, since nothing has reached the database.
 */
#include "platform/db/Sql.h"

#include <QSqlError>

#include <algorithm>

namespace zorv {

// What the statement helpers keep in a Connection: the prepared statements
// and the failed mark of the open transaction.
struct SqlAccess {
    static Sql::Statement *find(const Connection &c, const QString &sql) { return c.cachedStatement(sql); }
    static Sql::Statement &store(Connection &c, std::unique_ptr<Sql::Statement> s) { return c.cacheStatement(std::move(s)); }
    static void keep(Connection &c, QSqlQuery &&q) { c.keepFailedQuery(std::move(q)); }
    // With no transaction open there is nothing to mark. The mark is only ever set here, so a
    // later successful statement does not lift it.
    static void statementFailed(Connection &c)
    {
        if (c.m_txDepth > 0)
            c.m_txFailed = true;
    }
};

namespace Sql {

namespace {

struct Placeholders {
    // Counts every "?", while named holds each name once and without its colon: ":a = :a OR x =
    // :b" gives a and b.
    int positional = 0;
    QStringList named;
};

bool isNameStart(QChar ch) { return ch.isLetter() || ch == QLatin1Char('_'); }
bool isNameChar(QChar ch) { return ch.isLetterOrNumber() || ch == QLatin1Char('_'); }

// One pass over the text. Each branch leaves i on the last character it consumed, and the loop's
// own ++i steps past it. "a = :id AND b = ':x' -- ?" yields the single name id and no positional
// placeholder.
Placeholders scan(const QString &sql)
{
    Placeholders p;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = sql.at(i);
        const QChar next = i + 1 < n ? sql.at(i + 1) : QChar();
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            // A quoted text or identifier; a doubled quote stays inside.
            for (++i; i < n; ++i) {
                // In 'it''s' the quote after "it" has another behind it, so both are skipped and
                // the text ends at the last quote.
                if (sql.at(i) == ch) {
                    if (i + 1 < n && sql.at(i + 1) == ch)
                        ++i;
                    else
                        break;
                }
            }
        } else if (ch == QLatin1Char('-') && next == QLatin1Char('-')) {
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (ch == QLatin1Char('/') && next == QLatin1Char('*')) {
            i += 2;
            while (i < n && !(sql.at(i) == QLatin1Char('*') && i + 1 < n && sql.at(i + 1) == QLatin1Char('/')))
                ++i;
            // Moves from the closing star to the slash. In a comment that is never closed i is
            // already at the end, and the outer loop simply stops.
            ++i;
        } else if (ch == QLatin1Char('?')) {
            ++p.positional;
        } else if (ch == QLatin1Char(':')) {
            if (next == QLatin1Char(':')) { // PostgreSQL's x::type
                // Without skipping the second colon, x::text would be read as a placeholder named
                // text.
                ++i;
                continue;
            }
            // A colon before a digit or a space, as in the array slice a[1:2], is no placeholder.
            if (!isNameStart(next))
                continue;
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql.at(j)))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            if (!p.named.contains(name))
                p.named << name;
            i = j - 1;
        }
    }
    return p;
}

QString withColon(const QString &name) { return name.startsWith(QLatin1Char(':')) ? name : QLatin1Char(':') + name; }
QString withoutColon(const QString &name) { return name.startsWith(QLatin1Char(':')) ? name.mid(1) : name; }

[[noreturn]] void misuse(const QString &what, const QString &sql)
{
    // The two-argument arg() fills both places in one pass, so a "%2" inside the first text is not
    // replaced by the statement.
    throw EDatabase(QStringLiteral("%1\nComando: %2").arg(what, sql.simplified()));
}

void checkPositional(const QString &sql, const QVariantList &params)
{
    const Placeholders p = scan(sql);
    if (!p.named.isEmpty())
        misuse(QStringLiteral("O comando usa parâmetros nomeados (:%1), mas recebeu valores por posição.").arg(p.named.first()), sql);
    if (p.positional != params.size())
        misuse(QStringLiteral("O comando tem %1 parâmetro(s) e recebeu %2 valor(es).").arg(p.positional).arg(params.size()), sql);
}

// Checks both directions: each placeholder needs a value and each value needs a placeholder. Keys
// may be written "id" or ":id".
void checkNamed(const QString &sql, const Placeholders &p, const QVariantMap &params)
{
    if (p.positional > 0)
        misuse(QStringLiteral("O comando usa parâmetros \"?\", mas recebeu valores por nome."), sql);
    for (const QString &name : p.named)
        if (!params.contains(name) && !params.contains(QLatin1Char(':') + name))
            misuse(QStringLiteral("O parâmetro :%1 do comando não recebeu valor.").arg(name), sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        if (!p.named.contains(withoutColon(it.key())))
            misuse(QStringLiteral("O valor :%1 não corresponde a nenhum parâmetro do comando.").arg(withoutColon(it.key())), sql);
}

// For a query that lives on after the failure, such as the one a Statement owns; it is only read
// here, not moved away.
[[noreturn]] void fail(Connection &c, const QSqlQuery &q, const QString &sql, const QVariantList &values)
{
    SqlAccess::statementFailed(c);
    throw EDatabase(errorText(q.lastError(), sql, values));
}

// The same for a one-shot query, which on PostgreSQL inside a transaction
// is kept until the rollback, when it can free its server-side statement.
[[noreturn]] void fail(Connection &c, QSqlQuery &&q, const QString &sql, const QVariantList &values)
{
    // The text is built first because the error belongs to q, which may be moved into the
    // connection below.
    const QString text = errorText(q.lastError(), sql, values);
    SqlAccess::statementFailed(c);
    if (c.kind() == DatabaseKind::PostgreSQL && c.transactionDepth() > 0)
        SqlAccess::keep(c, std::move(q));
    throw EDatabase(text);
}

QSqlQuery prepareOrThrow(Connection &c, const QString &sql)
{
    QSqlQuery q(c.db());
    // Qt wants forward-only set before the query is prepared or executed.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        fail(c, q, sql, {});
    return q;
}

// Runs sql with positional values. A statement without placeholders runs
// unprepared: PostgreSQL cannot prepare DDL, SET and the like.
QSqlQuery run(Connection &c, const QString &sql, const QVariantList &params)
{
    checkPositional(sql, params);
    if (params.isEmpty()) {
        QSqlQuery q(c.db());
        q.setForwardOnly(true);
        if (!q.exec(sql))
            fail(c, std::move(q), sql, {});
        return q;
    }
    QSqlQuery q = prepareOrThrow(c, sql);
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, params.at(i));
    if (!q.exec())
        fail(c, std::move(q), sql, params);
    return q;
}

QSqlQuery run(Connection &c, const QString &sql, const QVariantMap &params)
{
    checkNamed(sql, scan(sql), params);
    // checkNamed() has just shown that no values means no placeholders, so the positional overload
    // can take the unprepared path.
    if (params.isEmpty())
        return run(c, sql, QVariantList{});
    QSqlQuery q = prepareOrThrow(c, sql);
    // The map yields its keys sorted, not in statement order, which does no harm because each
    // value is bound by name.
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.bindValue(withColon(it.key()), it.value());
    if (!q.exec())
        fail(c, std::move(q), sql, params.values());
    return q;
}

QVariant firstValue(QSqlQuery &q)
{
    QVariant v;
    if (q.next())
        v = q.value(0);
    // Completes the statement: an unfinished one keeps SQLite's transaction open.
    q.finish();
    return v;
}

} // namespace

void markTransactionFailed(Connection &c) { SqlAccess::statementFailed(c); }

void raiseFailure(Connection &c, QSqlQuery &&q, const QString &sql, const QVariantList &boundValues)
{
    fail(c, std::move(q), sql, boundValues);
}

QStringList namedPlaceholders(const QString &sql) { return scan(sql).named; }
int positionalPlaceholders(const QString &sql) { return scan(sql).positional; }

QString errorText(const QSqlError &error, const QString &sql, const QVariantList &boundValues)
{
    QString message = error.databaseText().trimmed();
    if (message.isEmpty())
        message = error.driverText().trimmed();
    // PostgreSQL points at the failing spot with "LINE n: <the statement as
    // executed>" and a caret line; as executed means with the values in it.
    QStringList kept;
    const QStringList lines = message.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        // These lines repeat the statement with values in it, so they are dropped whole, together
        // with a following line that holds only the caret.
        if (line.startsWith(QLatin1String("LINE ")) || line.startsWith(QLatin1String("LINHA "))) {
            if (i + 1 < lines.size() && lines.at(i + 1).trimmed() == QLatin1String("^"))
                ++i;
            continue;
        }
        if (!line.isEmpty())
            kept << line;
    }
    message = kept.join(QLatin1Char(' '));

    QStringList secrets;
    for (const QVariant &v : boundValues) {
        if (v.isNull())
            continue;
        const QString s = v.toString();
        // Masking shorter values would garble the message: with 1 bound, every digit 1 in it would
        // become "***".
        if (s.size() >= 3) {
            secrets << s;
            // Inside an SQL literal O'Neil is written O''Neil, so both spellings are masked.
            if (s.contains(QLatin1Char('\'')))
                secrets << QString(s).replace(QLatin1Char('\''), QLatin1String("''"));
        }
    }
    // Longest first: with 123 and 1234 bound, replacing 123 first would turn 1234 into "***4" and
    // leave a digit readable.
    std::sort(secrets.begin(), secrets.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &s : secrets)
        message.replace(s, QLatin1String("***"));
    if (message.isEmpty())
        message = QStringLiteral("erro desconhecido");
    return QStringLiteral("Erro no banco de dados: %1\nComando: %2").arg(message, sql.simplified());
}

int exec(Connection &c, const QString &sql, const QVariantList &params)
{
    QSqlQuery q = run(c, sql, params);
    return q.numRowsAffected();
}

int exec(Connection &c, const QString &sql, const QVariantMap &params)
{
    QSqlQuery q = run(c, sql, params);
    return q.numRowsAffected();
}

QSqlQuery query(Connection &c, const QString &sql, const QVariantList &params) { return run(c, sql, params); }
QSqlQuery query(Connection &c, const QString &sql, const QVariantMap &params) { return run(c, sql, params); }

QVariant scalar(Connection &c, const QString &sql, const QVariantList &params)
{
    QSqlQuery q = run(c, sql, params);
    return firstValue(q);
}

QVariant scalar(Connection &c, const QString &sql, const QVariantMap &params)
{
    QSqlQuery q = run(c, sql, params);
    return firstValue(q);
}

// The query is prepared in the initializer list, so text the database rejects throws before a
// Statement exists.
Statement::Statement(Connection &c, const QString &sql) : m_c(c), m_sql(sql), m_q(prepareOrThrow(c, sql))
{
    const Placeholders p = scan(sql);
    m_positional = p.positional;
    m_named = p.named;
}

int Statement::exec(const QVariantList &params)
{
    // The usual case compares two counts and does not scan the text again. When this condition
    // holds, checkPositional() always throws, with the message that fits.
    if (!m_named.isEmpty() || params.size() != m_positional)
        checkPositional(m_sql, params);
    for (int i = 0; i < params.size(); ++i)
        m_q.bindValue(i, params.at(i));
    // m_q is passed as an lvalue, so the overload that leaves it in place is chosen and this
    // Statement still owns its query.
    if (!m_q.exec())
        fail(m_c, m_q, m_sql, params);
    return m_q.numRowsAffected();
}

int Statement::exec(const QVariantMap &params)
{
    checkNamed(m_sql, Placeholders{m_positional, m_named}, params);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        m_q.bindValue(withColon(it.key()), it.value());
    if (!m_q.exec())
        fail(m_c, m_q, m_sql, params.values());
    return m_q.numRowsAffected();
}

void Statement::finish()
{
    // Only the reading of rows ends; the query stays prepared and can be executed again.
    if (m_q.isActive())
        m_q.finish();
}

Statement &prepared(Connection &c, const QString &sql)
{
    if (Statement *s = SqlAccess::find(c, sql))
        return *s;
    // If preparing throws, store() is not reached, so nothing is cached and the next call tries
    // again.
    return SqlAccess::store(c, std::make_unique<Statement>(c, sql));
}

// An n of 0 gives an empty text, and PostgreSQL rejects "IN ()", so a caller has to handle an
// empty list itself.
QString marcadores(qsizetype n)
{
    QStringList m;
    m.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(QStringLiteral(", "));
}

} // namespace Sql
} // namespace zorv
