/*
 * Keeps one process-wide map from a normalised module name to a weak pointer, guarded by a mutex.
 * Lookups and listings remove the dead entries they meet. Each public method here takes the lock
 * itself, and the mutex is not recursive, so none may call another while holding it.
 */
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

// Being function-local, the mutex and the map are built on first use, whatever the order of static
// initialisation.
QMutex &mutexModulos()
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

// " DMZorvanta " and "dmZorvantA" both become "dmzorvanta".
QString chaveModulo(const QString &name) { return name.trimmed().toLower(); }

} // namespace

void TModuloInstance::RegisterDataModule(const QString &name, QObject *dm)
{
    QMutexLocker lock(&mutexModulos());
    if (!dm) {
        entries().remove(chaveModulo(name));
        return;
    }
    entries().insert(chaveModulo(name), Entry{name.trimmed(), dm});
}

void TModuloInstance::UnregisterDataModule(const QString &name)
{
    QMutexLocker lock(&mutexModulos());
    entries().remove(chaveModulo(name));
}

QObject *TModuloInstance::findDataModule(const QString &name)
{
    QMutexLocker lock(&mutexModulos());
    const auto it = entries().find(chaveModulo(name));
    if (it == entries().end())
        return nullptr;
    if (it->object.isNull()) {
        entries().erase(it);
        return nullptr;
    }
    // The lock protects the map, not the object, so the caller must not use the pointer beyond the
    // module's life.
    return it->object.data();
}

QStringList TModuloInstance::Names()
{
    QMutexLocker lock(&mutexModulos());
    QStringList out;
    // erase() already returns the next entry, so only the other branch advances. Names come out in
    // the order of their lower-cased keys.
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
    QMutexLocker lock(&mutexModulos());
    entries().clear();
}

} // namespace zorv
