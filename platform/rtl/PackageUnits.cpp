/*
 * Runs the start and stop steps of a module's units and publishes their classes in a menu
 * catalogue shared by the process. Counters go down on Initialize and up on Finalize, so only the
 * first start and the matching last stop have an effect. Failures in a step go to the
 * ClassRegistry instead of the caller, which lets the remaining units proceed. The constructor
 * also flattens the units into the C tables that packageInfo() exposes.
 */
#include "platform/rtl/PackageUnits.h"

#include "platform/rtl/ClassRegistry.h"

#include <QHash>

#include <exception>
#include <mutex>

namespace zorv {

namespace {
// The menu entries of the initialized units of every module in the process.
struct CatalogoMenu {
    // Guards telas for both publishing and lookup.
    std::mutex mutex;
    QHash<QString, TTelaMenu> telas;
};

CatalogoMenu &catalogoMenu()
{
    static CatalogoMenu c;
    return c;
}

void publicaTipos(const UnitEntry &u, bool publicar)
{
    CatalogoMenu &c = catalogoMenu();
    std::lock_guard<std::mutex> lock(c.mutex);
    for (const UnitType &t : u.types) {
        const QString nome = QString::fromUtf8(t.className);
        // Removal goes by class name alone, whichever unit published the entry.
        if (!publicar) {
            c.telas.remove(nome);
            continue;
        }
        TTelaMenu m;
        m.noMenu = t.caption != nullptr;
        if (t.caption)
            m.caption = QString::fromUtf8(t.caption);
        // Replaces an entry of the same name, so the last unit published wins.
        c.telas.insert(nome, m);
    }
}
} // namespace

std::optional<TTelaMenu> PackageUnits::TelaMenu(const QString &className)
{
    CatalogoMenu &c = catalogoMenu();
    std::lock_guard<std::mutex> lock(c.mutex);
    const auto it = c.telas.constFind(className);
    if (it == c.telas.constEnd())
        return std::nullopt;
    // Copied while the lock is held, so the caller's value does not depend on later changes to the
    // catalogue.
    return *it;
}

QStringList PackageUnits::typeNames() const
{
    QStringList r;
    for (const char *n : m_typeNames)
        r << QString::fromUtf8(n);
    return r;
}

// m_counters takes its size from m_units, which works because m_units is declared before it and is
// already filled.
PackageUnits::PackageUnits(QString module, std::vector<UnitEntry> units)
    : m_module(std::move(module)), m_units(std::move(units)), m_counters(m_units.size(), 0)
{
    for (const auto &u : m_units) {
        m_entries.push_back({u.initialization, u.finalization});
        m_unitNames.push_back(u.unitName);
        for (const UnitType &t : u.types)
            m_typeNames.push_back(t.className);
    }
    // Pointers are taken only once the vectors are complete, because push_back may move their
    // storage. For the same reason the vectors must not grow afterwards.
    m_info.UnitCount = static_cast<int>(m_entries.size());
    m_info.UnitInfo = m_entries.data();
    m_info.TypeCount = static_cast<int>(m_typeNames.size());
    m_info.TypeNames = m_typeNames.empty() ? nullptr : m_typeNames.data();
    m_info.UnitNameCount = static_cast<int>(m_unitNames.size());
    m_info.UnitNames = m_unitNames.data();
}

void PackageUnits::runUnitStep(const UnitEntry &u, void (*step)(), const char *what)
{
    if (!step)
        return;
    // Gives the registry the module and menu group while the step runs.
    ClassRegistry::Scope scope(m_module, QString::fromUtf8(u.group));
    try {
        step();
    } catch (const std::exception &e) {
        ClassRegistry::instance().reportError(QStringLiteral("Falha na %1 da unidade %2: %3")
                        .arg(QString::fromUtf8(what), QString::fromUtf8(u.unitName), QString::fromUtf8(e.what())));
    } catch (...) {
        ClassRegistry::instance().reportError(
            QStringLiteral("Falha na %1 da unidade %2.").arg(QString::fromUtf8(what), QString::fromUtf8(u.unitName)));
    }
}

void PackageUnits::Initialize()
{
    for (std::size_t i = 0; i < m_units.size(); ++i) {
        // Two Initialize calls take a counter from 0 to -1 to -2, and only the first sees 0. Two
        // Finalize calls bring it back to -1 and then 0, where the finalization runs.
        const int before = m_counters[i]--;
        if (before == 0) {
            runUnitStep(m_units[i], m_units[i].initialization, "inicialização");
            publicaTipos(m_units[i], true);
        }
    }
}

void PackageUnits::Finalize()
{
    // The test comes before the decrement, so the unsigned index reaches 0 without wrapping inside
    // the body. Going backward stops later units before the earlier ones they may rely on.
    for (std::size_t i = m_units.size(); i-- > 0;) {
        if (++m_counters[i] == 0) {
            // Withdrawn before the finalization runs, so the menu does not offer a class that is
            // being unregistered.
            publicaTipos(m_units[i], false);
            runUnitStep(m_units[i], m_units[i].finalization, "finalização");
        }
    }
}

} // namespace zorv
