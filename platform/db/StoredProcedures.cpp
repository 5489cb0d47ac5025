/*
 * Keeps a process-wide table of named routines written in C++ and runs them by name, each
 * answering with a ResultRows of column names and value lists. Two routines are put in the table
 * when it is first used; modules add and remove others through registerProcedure and
 * unregisterProcedure. Every access to the table takes the one mutex, while the routine itself
 * runs after the lock is let go. The routines read their arguments by position from a list of
 * variants and throw EDatabase on those they refuse.
 */
#include "platform/db/StoredProcedures.h"

#include "platform/db/Dialect.h"
#include "platform/db/LinhasFormula.h"
#include "platform/db/Sql.h"
#include "platform/rtl/Currency.h"

#include <QMap>
#include <QMutex>
#include <QSqlQuery>
#include <QSqlRecord>

namespace zorv {

namespace {

struct Registered {
    QString name; // as registered
    StoredProcedure procedure;
};

// Built on first use, so a registration made while other static objects are still being
// constructed finds it ready.
QMutex &mutex()
{
    static QMutex m;
    return m;
}

// Makes " sp_x " and "SP_X" the same routine; lookups, insertions and removals must all go through
// it.
QString key(const QString &name) { return name.trimmed().toUpper(); }

// --- routines of the framework's own database ---------------------------------------------------

// "12", 12 or "'1, 2,3'" → {1, 2, 3}; an empty text gives no company.
QList<int> empresasDe(const QVariant &v)
{
    QList<int> out;
    QString texto = v.toString().trimmed();
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    if (texto.size() >= 2 && texto.startsWith(QLatin1Char('\'')) && texto.endsWith(QLatin1Char('\'')))
        texto = texto.mid(1, texto.size() - 2).trimmed();
    if (texto.isEmpty())
        return out;
    for (const QString &parte : texto.split(QLatin1Char(','))) {
        bool ok = false;
        const int codigo = parte.trimmed().toInt(&ok);
        // An empty part fails toInt, so "1,,2" is refused as a whole, as are zero and negative
        // codes. The report relies on this when it starts from company 0.
        if (!ok || codigo <= 0)
            throw EDatabase(QStringLiteral("Lista de empresas inválida: \"%1\".").arg(texto));
        // Repeats are dropped and the first order is kept: "3,1,3" gives {3, 1}.
        if (!out.contains(codigo))
            out << codigo;
    }
    return out;
}

// A date argument: QDate, QDateTime, "yyyy-MM-dd" or "mm/dd/yyyy" (the
// order the screens write dates for the database in).
QDate dataDe(const QVariant &v, const char *qual)
{
    QDate d;
    if (v.metaType() == QMetaType::fromType<QDate>())
        d = v.toDate();
    else if (v.metaType() == QMetaType::fromType<QDateTime>())
        d = v.toDateTime().date();
    else {
        QString texto = v.toString().trimmed();
        if (texto.size() >= 2 && texto.startsWith(QLatin1Char('\'')) && texto.endsWith(QLatin1Char('\'')))
            texto = texto.mid(1, texto.size() - 2);
        // ISO is tried first and month-first second, so "03/04/2024" is 4 March, not 3 April.
        d = QDate::fromString(texto, Qt::ISODate);
        if (!d.isValid())
            d = QDate::fromString(texto, QStringLiteral("MM/dd/yyyy"));
    }
    if (!d.isValid())
        throw EDatabase(QStringLiteral("Data %1 inválida.").arg(QString::fromLatin1(qual)));
    return d;
}

// SP_RETORNA_DIFERENCAS_ZORV_TLAN (companies, first date, last date, book,
// only differences, transaction [, transaction totals]): per company and
// day, the values of the entries with a debit account and of those with a
// credit account, their difference and the company's running difference.
// Book 0 sums every book, 1 the books 0 and 1, 2 the books 0 and 2. With
// the seventh argument 1 and a transaction, one row gives that
// transaction's totals, whatever the dates and book.
ResultRows diferencasLancamentos(Connection &c, const QVariantList &args)
{
    if (args.size() < 4)
        throw EDatabase("SP_RETORNA_DIFERENCAS_ZORV_TLAN: informe empresas, data inicial, data final e contabilização.");
    ResultRows r;
    r.columns = QStringList{QStringLiteral("PREMPRESA"), QStringLiteral("PRDATA"), QStringLiteral("PRDEBITO"),
                            QStringLiteral("PRCREDITO"), QStringLiteral("PRDIFERENCA"), QStringLiteral("PRTOTAL")};
    const QList<int> empresas = empresasDe(args.at(0));
    const QDate inicial = dataDe(args.at(1), "inicial");
    const QDate final_ = dataDe(args.at(2), "final");
    const int livro = args.at(3).toInt();
    // Left out, the fifth argument means true: days whose debits equal their credits are not
    // reported.
    const bool apenasDiferencas = args.size() > 4 ? args.at(4).toInt() != 0 : true;
    const qint64 transacao = args.size() > 5 ? args.at(5).toLongLong() : 0;
    // The seventh argument counts only with a positive transaction; otherwise the routine goes on
    // to the daily report.
    const bool totaisTransacao = args.size() > 6 && args.at(6).toInt() == 1 && transacao > 0;
    // Comes after the arguments are read, so an invalid date throws even with no companies. The
    // answer keeps its columns but has no rows, and no IN list is built without values.
    if (empresas.isEmpty())
        return r;

    // The values are bound by position, so they must be added in the order of the question marks:
    // companies, then dates, book and transaction, or companies and transaction alone for the
    // totals.
    QVariantList params;
    for (int e : empresas)
        params << e;
    // An entry with both accounts counts in both sums and leaves the difference unchanged; one of
    // 100 with only a debit account raises it by 100. A null account fails the comparison and adds
    // 0. The sums are cast to BIGINT because they are read back as raw Currency integers.
    const QString somas = QStringLiteral("CAST(SUM(CASE WHEN BDDEBITO > 0 THEN BDVALOR ELSE 0 END) AS BIGINT), "
                                         "CAST(SUM(CASE WHEN BDCREDITO > 0 THEN BDVALOR ELSE 0 END) AS BIGINT)");
    if (totaisTransacao) {
        params << transacao;
        QSqlQuery q = Sql::query(c,
                                 QStringLiteral("SELECT MIN(BDCODEMP), MAX(BDDATA), %1, COUNT(*) FROM ZORV_EMPRESAS_TLAN "
                                                "WHERE BDCODEMP IN (%2) AND BDTRANSACAO = ?")
                                     .arg(somas, Sql::marcadores(empresas.size())),
                                 params);
        // An aggregate without GROUP BY gives one row even when nothing matched, so the count
        // tells an absent transaction from one whose sums are zero. The row carries the lowest
        // company code and the latest date found, and the difference stands in for the running
        // total as well.
        if (q.next() && q.value(4).toLongLong() > 0) {
            const Currency deb = Currency::fromRaw(q.value(2).toLongLong());
            const Currency cre = Currency::fromRaw(q.value(3).toLongLong());
            const Currency dif = deb - cre;
            r.rows << QVariantList{q.value(0).toInt(), Dialect::toDate(q.value(1)), QVariant::fromValue(deb),
                                   QVariant::fromValue(cre), QVariant::fromValue(dif), QVariant::fromValue(dif)};
        }
        return r;
    }

    QString sql = QStringLiteral("SELECT BDCODEMP, BDDATA, %1 FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP IN (%2) "
                                 "AND BDDATA BETWEEN ? AND ?")
                      .arg(somas, Sql::marcadores(empresas.size()));
    params << Dialect::dateValue(inicial) << Dialect::dateValue(final_);
    // Any other number, such as 3, adds no filter and so sums every book, as 0 does.
    if (livro == 1 || livro == 2) {
        sql += QStringLiteral(" AND BDCONTABILIZACAO IN (0, ?)");
        params << livro;
    }
    if (transacao > 0) {
        sql += QStringLiteral(" AND BDTRANSACAO = ?");
        params << transacao;
    }
    // The loop below needs this order: it restarts the running total whenever the company changes,
    // and adds up the days by date.
    sql += QStringLiteral(" GROUP BY BDCODEMP, BDDATA ORDER BY BDCODEMP, BDDATA");
    QSqlQuery q = Sql::query(c, sql, params);
    // No company has code 0, as empresasDe refuses it, so the first row always starts a new total.
    int empresaAtual = 0;
    Currency acumulado;
    while (q.next()) {
        const int empresa = q.value(0).toInt();
        if (empresa != empresaAtual) {
            empresaAtual = empresa;
            acumulado = Currency();
        }
        const Currency deb = Currency::fromRaw(q.value(2).toLongLong());
        const Currency cre = Currency::fromRaw(q.value(3).toLongLong());
        const Currency dif = deb - cre;
        acumulado += dif;
        // A skipped day has a zero difference, so leaving it out never changes the running total.
        // Days of +50, 0 and -20 give rows with totals 50 and 30 here, and 50, 50 and 30 when all
        // days are wanted.
        if (apenasDiferencas && dif.isZero())
            continue;
        r.rows << QVariantList{empresa, Dialect::toDate(q.value(1)), QVariant::fromValue(deb), QVariant::fromValue(cre),
                               QVariant::fromValue(dif), QVariant::fromValue(acumulado)};
    }
    return r;
}

// ZORV_SP_IMPORTAFORMULA(chart, plan, level above which, last level, first
// classification, last classification, quadro): the chart's accounts into
// lines of the formula plan (LinhasFormula.h). Answers the lines made.
ResultRows importaFormulas(Connection &c, const QVariantList &args)
{
    if (args.size() != 7)
        throw EDatabase(QStringLiteral("ZORV_SP_IMPORTAFORMULA espera 7 parâmetros, recebeu %1.").arg(args.size()));
    const int feitas = ImportaFormulasDoPlanoContas(c, args.at(0).toInt(), args.at(1).toInt(), args.at(2).toInt(),
                                                    args.at(3).toInt(), args.at(4).toString(), args.at(5).toString(),
                                                    args.at(6).toInt());
    return ResultRows::single(QStringLiteral("QUANTIDADE"), feitas);
}

// Keyed by the upper-cased name; the framework's own routines are there
// from the first use on.
QMap<QString, Registered> &procedimentosRegistrados()
{
    static QMap<QString, Registered> r = [] {
        QMap<QString, Registered> m;
        const QString diferencas = QStringLiteral("SP_RETORNA_DIFERENCAS_ZORV_TLAN");
        m.insert(key(diferencas), Registered{diferencas, diferencasLancamentos});
        const QString importaFormula = QStringLiteral("ZORV_SP_IMPORTAFORMULA");
        m.insert(key(importaFormula), Registered{importaFormula, importaFormulas});
        return m;
    }();
    return r;
}

} // namespace

// Case is ignored and the first match wins, so a second column of the same name can be reached
// only by its index.
int ResultRows::columnIndex(const QString &name) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant ResultRows::value(int row, const QString &column) const
{
    const int c = columnIndex(column);
    if (c < 0)
        throw EDatabase(QStringLiteral("O resultado não tem a coluna %1.").arg(column));
    if (row < 0 || row >= rows.size())
        throw EDatabase(QStringLiteral("O resultado não tem a linha %1.").arg(row + 1));
    return rows.at(row).value(c);
}

// Reads forward from where the query stands, so rows the caller has already passed are not
// included, and the query is left at its end.
ResultRows ResultRows::fromQuery(QSqlQuery &q)
{
    ResultRows r;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        r.columns << rec.fieldName(i).toUpper();
    while (q.next()) {
        QVariantList row;
        row.reserve(r.columns.size());
        for (int i = 0; i < r.columns.size(); ++i)
            row << q.value(i);
        r.rows << row;
    }
    return r;
}

ResultRows ResultRows::single(const QString &column, const QVariant &value)
{
    ResultRows r;
    r.columns << column;
    r.rows << QVariantList{value};
    return r;
}

void StoredProcedures::registerProcedure(const QString &name, StoredProcedure procedure)
{
    if (key(name).isEmpty() || !procedure)
        throw EDatabase("Procedimento sem nome ou sem função.");
    // One lock covers both the test and the insertion, so two threads registering the same name
    // cannot both pass. A routine is never replaced silently: it has to be unregistered first.
    QMutexLocker lock(&mutex());
    if (procedimentosRegistrados().contains(key(name)))
        throw EDatabase(QStringLiteral("O procedimento %1 já está registrado.").arg(name));
    procedimentosRegistrados().insert(key(name), Registered{name.trimmed(), std::move(procedure)});
}

// An unknown name is ignored. The two routines put in at first use can be removed as well, and do
// not come back by themselves, since the table is filled only once.
void StoredProcedures::unregisterProcedure(const QString &name)
{
    QMutexLocker lock(&mutex());
    procedimentosRegistrados().remove(key(name));
}

bool StoredProcedures::isRegistered(const QString &name)
{
    QMutexLocker lock(&mutex());
    return procedimentosRegistrados().contains(key(name));
}

// The names come in the order of their upper-cased keys, not of registration, and spelled as they
// were registered.
QStringList StoredProcedures::names()
{
    QMutexLocker lock(&mutex());
    QStringList out;
    for (const Registered &r : procedimentosRegistrados())
        out << r.name;
    return out;
}

ResultRows StoredProcedures::call(const QString &name, Connection &c, const QVariantList &args)
{
    // The function is copied under the lock and run outside it. A routine may therefore call
    // another one or register one without waiting on a mutex its own thread holds, and
    // unregistering it meanwhile does not destroy the copy being run.
    StoredProcedure fn;
    {
        QMutexLocker lock(&mutex());
        const auto it = procedimentosRegistrados().constFind(key(name));
        if (it == procedimentosRegistrados().cend())
            throw EDatabase(QStringLiteral("Procedimento %1 não encontrado: nenhum módulo carregado o registrou.").arg(name));
        fn = it->procedure;
    }
    return fn(c, args);
}

} // namespace zorv
