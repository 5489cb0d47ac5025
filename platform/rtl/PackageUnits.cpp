#include "platform/rtl/PackageUnits.h"

#include "platform/rtl/ClassRegistry.h"

#include <exception>

namespace zorv {

PackageUnits::PackageUnits(QString module, std::vector<UnitEntry> units)
    : m_module(std::move(module)), m_units(std::move(units)), m_counters(m_units.size(), 0)
{
    for (const auto &u : m_units) {
        m_entries.push_back({u.initialization, u.finalization});
        m_unitNames.push_back(u.unitName);
    }
    m_info.UnitCount = static_cast<int>(m_entries.size());
    m_info.UnitInfo = m_entries.data();
    // Classes are known by name through the registry; the package carries no type table.
    m_info.TypeCount = 0;
    m_info.TypeNames = nullptr;
    m_info.UnitNameCount = static_cast<int>(m_unitNames.size());
    m_info.UnitNames = m_unitNames.data();
}

void PackageUnits::runUnitStep(const UnitEntry &u, void (*step)(), const char *what)
{
    if (!step)
        return;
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
        const int before = m_counters[i]--;
        if (before == 0)
            runUnitStep(m_units[i], m_units[i].initialization, "inicialização");
    }
}

void PackageUnits::Finalize()
{
    for (std::size_t i = m_units.size(); i-- > 0;) {
        if (++m_counters[i] == 0)
            runUnitStep(m_units[i], m_units[i].finalization, "finalização");
    }
}

} // namespace zorv
