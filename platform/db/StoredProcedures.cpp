#include "platform/db/StoredProcedures.h"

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

QMutex &mutex()
{
    static QMutex m;
    return m;
}

// Keyed by the upper-cased name.
QMap<QString, Registered> &registry()
{
    static QMap<QString, Registered> r;
    return r;
}

QString key(const QString &name) { return name.trimmed().toUpper(); }

} // namespace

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
        throw EDatabase(QStringLiteral("O resultado não tem a coluna %1.").arg(column).toStdString());
    if (row < 0 || row >= rows.size())
        throw EDatabase(QStringLiteral("O resultado não tem a linha %1.").arg(row + 1).toStdString());
    return rows.at(row).value(c);
}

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
    QMutexLocker lock(&mutex());
    if (registry().contains(key(name)))
        throw EDatabase(QStringLiteral("O procedimento %1 já está registrado.").arg(name).toStdString());
    registry().insert(key(name), Registered{name.trimmed(), std::move(procedure)});
}

void StoredProcedures::unregisterProcedure(const QString &name)
{
    QMutexLocker lock(&mutex());
    registry().remove(key(name));
}

bool StoredProcedures::isRegistered(const QString &name)
{
    QMutexLocker lock(&mutex());
    return registry().contains(key(name));
}

QStringList StoredProcedures::names()
{
    QMutexLocker lock(&mutex());
    QStringList out;
    for (const Registered &r : registry())
        out << r.name;
    return out;
}

ResultRows StoredProcedures::call(const QString &name, Connection &c, const QVariantList &args)
{
    StoredProcedure fn;
    {
        QMutexLocker lock(&mutex());
        const auto it = registry().constFind(key(name));
        if (it == registry().cend())
            throw EDatabase(QStringLiteral("Procedimento %1 não encontrado: nenhum módulo carregado o registrou.").arg(name).toStdString());
        fn = it->procedure;
    }
    return fn(c, args);
}

} // namespace zorv
