#include "platform/db/TModuloInstance.h"

#include <QMap>
#include <QMutex>
#include <QPointer>

namespace zorv {

const QString TModuloInstance::DMZORVANTA = QStringLiteral("dmZorvantA");
const QString TModuloInstance::DMZORVANTACONSULTA = QStringLiteral("dmZorvantaConsulta");
const QString TModuloInstance::DMZORVANTAEMPRESAS = QStringLiteral("dmZorvantaEmpresas");
const QString TModuloInstance::DMZORVANTACONSULTAEMPRESAS = QStringLiteral("dmZorvantaConsultaEmpresas");

namespace {

struct Entry {
    QString name; // as registered
    QPointer<QObject> object;
};

QMutex &mutex()
{
    static QMutex m;
    return m;
}

// Keyed by the lower-cased name; QPointer turns null when the object dies.
QMap<QString, Entry> &entries()
{
    static QMap<QString, Entry> e;
    return e;
}

QString key(const QString &name) { return name.trimmed().toLower(); }

} // namespace

void TModuloInstance::RegisterDataModule(const QString &name, QObject *dm)
{
    QMutexLocker lock(&mutex());
    if (!dm) {
        entries().remove(key(name));
        return;
    }
    entries().insert(key(name), Entry{name.trimmed(), dm});
}

void TModuloInstance::UnregisterDataModule(const QString &name)
{
    QMutexLocker lock(&mutex());
    entries().remove(key(name));
}

QObject *TModuloInstance::findDataModule(const QString &name)
{
    QMutexLocker lock(&mutex());
    const auto it = entries().find(key(name));
    if (it == entries().end())
        return nullptr;
    if (it->object.isNull()) {
        entries().erase(it);
        return nullptr;
    }
    return it->object.data();
}

QStringList TModuloInstance::Names()
{
    QMutexLocker lock(&mutex());
    QStringList out;
    for (auto it = entries().begin(); it != entries().end();) {
        if (it->object.isNull()) {
            it = entries().erase(it);
        } else {
            out << it->name;
            ++it;
        }
    }
    return out;
}

void TModuloInstance::Clear()
{
    QMutexLocker lock(&mutex());
    entries().clear();
}

} // namespace zorv
