/*
 * Keeps a process-wide, mutex-guarded list of named factories that create QObjects. A Scope puts a
 * module and a group into thread-local variables, and registrations and removals on that thread
 * read them to decide who holds a name. Lookups ignore case and hand out copies, so callers hold
 * no pointer into the list. Refused registrations become texts that pile up until takeErrors
 * drains them, whereas create throws for an unknown name.
 */
#include "platform/rtl/ClassRegistry.h"

#include <algorithm>

namespace zorv {

namespace {
thread_local QString t_module;
thread_local QString t_group;
} // namespace

ClassRegistry &ClassRegistry::instance()
{
    static ClassRegistry registry;
    return registry;
}

ClassRegistry::Scope::Scope(const QString &module, const QString &group)
    : m_prevModule(t_module), m_prevGroup(t_group)
{
    // The old values were saved first, so scopes nest: one for module B inside one for A gives A
    // back when it ends. Scopes must end in reverse order, on the thread that opened them.
    t_module = module;
    t_group = group;
}

ClassRegistry::Scope::~Scope()
{
    t_module = m_prevModule;
    t_group = m_prevGroup;
}

QString ClassRegistry::currentModule() { return t_module; }
QString ClassRegistry::currentGroup() { return t_group; }

bool ClassRegistry::registerClass(const QString &name, ClassKind kind, ClassFactory factory)
{
    std::lock_guard lock(m_mutex);
    // Code outside a Scope registers as "host". unregisterClass uses the same fallback, and the
    // two must stay alike for the host to remove its own classes.
    const QString module = t_module.isEmpty() ? QStringLiteral("host") : t_module;
    if (name.trimmed().isEmpty() || !factory) {
        m_errors << QStringLiteral("Registro de classe sem nome ou sem construtor no módulo %1.").arg(module);
        return false;
    }
    auto it = std::find_if(m_classes.begin(), m_classes.end(),
                           [&](const RegisteredClass &c) { return c.name.compare(name, Qt::CaseInsensitive) == 0; });
    if (it != m_classes.end()) {
        if (it->module == module)
            m_errors << QStringLiteral("A classe %1 já está registrada por este módulo (%2).").arg(name, module);
        else
            m_errors << QStringLiteral("A classe %1 já está registrada pelo módulo %2; o registro pelo módulo %3 foi recusado.")
                            .arg(name, it->module, module);
        return false;
    }
    m_classes.push_back(RegisteredClass{name, module, t_group, kind, std::move(factory)});
    if (m_listener)
        m_listener(QStringLiteral("register"), name);
    return true;
}

bool ClassRegistry::unregisterClass(const QString &name)
{
    std::lock_guard lock(m_mutex);
    const QString module = t_module.isEmpty() ? QStringLiteral("host") : t_module;
    auto it = std::find_if(m_classes.begin(), m_classes.end(), [&](const RegisteredClass &c) {
        return c.name.compare(name, Qt::CaseInsensitive) == 0 && c.module == module;
    });
    if (it == m_classes.end())
        return false;
    // Copied before erase invalidates the iterator. The listener gets the registered spelling, not
    // the caller's.
    const QString removed = it->name;
    m_classes.erase(it);
    if (m_listener)
        m_listener(QStringLiteral("unregister"), removed);
    return true;
}

std::optional<RegisteredClass> ClassRegistry::find(const QString &name) const
{
    std::lock_guard lock(m_mutex);
    auto it = std::find_if(m_classes.begin(), m_classes.end(),
                           [&](const RegisteredClass &c) { return c.name.compare(name, Qt::CaseInsensitive) == 0; });
    if (it == m_classes.end())
        return std::nullopt;
    return *it;
}

QObject *ClassRegistry::create(const QString &name, QObject *owner) const
{
    // The factory is copied under the lock but runs after its release. The mutex is not recursive,
    // so a constructor that used the registry would otherwise deadlock.
    ClassFactory factory;
    QString registeredName;
    {
        std::lock_guard lock(m_mutex);
        auto it = std::find_if(m_classes.begin(), m_classes.end(),
                               [&](const RegisteredClass &c) { return c.name.compare(name, Qt::CaseInsensitive) == 0; });
        if (it == m_classes.end())
            throw ERegistry(QStringLiteral("Classe %1 não encontrada. O módulo que a registra não está carregado.")
                                .arg(name));
        factory = it->factory;
        registeredName = it->name;
    }
    QObject *obj = factory(owner);
    if (obj && obj->objectName().isEmpty())
        obj->setObjectName(registeredName.mid(1)); // TfrX -> frX, as a component is named after its class
    return obj;
}

std::vector<RegisteredClass> ClassRegistry::classes() const
{
    std::lock_guard lock(m_mutex);
    return m_classes;
}

QStringList ClassRegistry::names() const
{
    std::lock_guard lock(m_mutex);
    QStringList out;
    for (const auto &c : m_classes)
        out << c.name;
    return out;
}

QStringList ClassRegistry::takeErrors()
{
    std::lock_guard lock(m_mutex);
    // Copy and clear share one lock, so an error reported by another thread is neither lost nor
    // returned twice.
    QStringList out = m_errors;
    m_errors.clear();
    return out;
}

void ClassRegistry::setListener(Listener listener)
{
    std::lock_guard lock(m_mutex);
    m_listener = std::move(listener);
}

void ClassRegistry::reportError(const QString &text)
{
    std::lock_guard lock(m_mutex);
    m_errors << text;
}

QString classKindName(ClassKind kind)
{
    switch (kind) {
    case ClassKind::Screen: return QStringLiteral("tela");
    case ClassKind::DataModule: return QStringLiteral("módulo de dados");
    case ClassKind::Task: return QStringLiteral("tarefa");
    // With no default label, the compiler can warn when a new kind is left out of the switch.
    case ClassKind::Other: break;
    }
    return QStringLiteral("classe");
}

bool ehDaClasse(const QObject *obj, QLatin1String classe)
{
    if (!obj)
        return false;
    // Climbs from the object's own class up to QObject, so the name of a base class matches too.
    // Unlike the registry's lookups, the comparison is case-sensitive.
    for (const QMetaObject *m = obj->metaObject(); m; m = m->superClass()) {
        QLatin1String nome(m->className());
        // In "zorv::ui::TfrX" the last "::" is at 8, so the view moves to 10 and leaves "TfrX",
        // still pointing into the meta-object's own string.
        const int sep = QString::fromLatin1(nome).lastIndexOf(QStringLiteral("::"));
        if (sep >= 0)
            nome = QLatin1String(nome.data() + sep + 2, nome.size() - sep - 2);
        if (nome == classe)
            return true;
    }
    return false;
}

} // namespace zorv
