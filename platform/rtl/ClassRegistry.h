#pragma once
// The registry of classes by name shared by the host and every module loaded
// into the process. A module registers its screens, data modules and tasks
// while it is initialized and takes them away when it is finalized; from then
// on anybody creates them by name with an owner.

#include "platform/rtl/Excecao.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace zorv {

// What a registered class is, so the host can tell screens from data modules and tasks.
enum class ClassKind { Screen, DataModule, Task, Other };

using ClassFactory = std::function<QObject *(QObject *owner)>;

struct RegisteredClass {
    QString name;
    QString module;     // the module (library) that holds the name
    QString group;      // the menu group a screen belongs to (the subsystem)
    ClassKind kind = ClassKind::Other;
    ClassFactory factory;
};

class ERegistry : public EZorvanta {
public:
    using EZorvanta::EZorvanta;
};

class ClassRegistry {
public:
    static ClassRegistry &instance();

    // Registers a class under its name for the module and group in scope.
    // A name that is already held is refused: the error names the holder.
    // Returns false and records the error instead of throwing, so one bad
    // unit never stops a module from loading the rest of its classes.
    bool registerClass(const QString &name, ClassKind kind, ClassFactory factory);

    // Removes the name if the module in scope (or the given module) holds it.
    // A name held by another module is left alone.
    bool unregisterClass(const QString &name);

    // A copy of the entry, so it stays valid whatever is registered next.
    std::optional<RegisteredClass> find(const QString &name) const;
    bool isRegistered(const QString &name) const { return find(name).has_value(); }

    // Creates the registered class with an owner. Throws ERegistry when the
    // name is unknown.
    QObject *create(const QString &name, QObject *owner = nullptr) const;

    // Every registered class, in the order of registration.
    std::vector<RegisteredClass> classes() const;
    QStringList names() const;

    // Registration errors (and failures of units while they registered)
    // recorded since the last call, oldest first.
    QStringList takeErrors();
    void reportError(const QString &text);

    // Called after every successful registration ("register") and
    // unregistration ("unregister"); lets tests and the host follow the order.
    // It runs under the registry lock: it must not call the registry.
    using Listener = std::function<void(const QString &event, const QString &name)>;
    void setListener(Listener listener);

    // Sets the module and group that registrations and unregistrations of
    // this thread are made for, until the scope ends.
    class Scope {
    public:
        Scope(const QString &module, const QString &group = QString());
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        QString m_prevModule;
        QString m_prevGroup;
    };

    // The module and group in scope on this thread.
    static QString currentModule();
    static QString currentGroup();

private:
    ClassRegistry() = default;
    mutable std::mutex m_mutex;
    std::vector<RegisteredClass> m_classes;
    QStringList m_errors;
    Listener m_listener;
};

namespace detail {
// A class that takes its owner as its parent (data modules, tasks) is
// created here. A widget cannot be parented by any QObject: its factory is
// zorvCriaWidget of platform/ui/ScreenRegistry.h, found through the widget's
// base class (argument-dependent lookup), so that the core needs no widget.
template <class T> constexpr bool criaComDono = std::is_constructible_v<T, QObject *>;

template <class T> QObject *createWithOwner(QObject *owner)
{
    if constexpr (criaComDono<T>)
        return new T(owner);
    else
        return zorvCriaWidget<T>(owner, static_cast<T *>(nullptr));
}

template <class T> constexpr ClassKind kindOf()
{
    return criaComDono<T> ? ClassKind::Other : ClassKind::Screen;
}
} // namespace detail

// RegisterClass / UnRegisterClass as units call them.
template <class T> bool RegisterClass(const QString &name, ClassKind kind = detail::kindOf<T>())
{
    return ClassRegistry::instance().registerClass(name, kind, &detail::createWithOwner<T>);
}

inline bool UnRegisterClass(const QString &name)
{
    return ClassRegistry::instance().unregisterClass(name);
}

QString classKindName(ClassKind kind);

// Whether obj is of the class, or derives from it. The name is compared
// without its namespace, so a screen of any subsystem is recognised by its
// own name (openers are told apart by their class).
bool ehDaClasse(const QObject *obj, QLatin1String classe);

} // namespace zorv
