#pragma once
// The unit table of a module and the load counters that make a unit act only
// once however often the host initializes the module.

#include "platform/rtl/PackageInfo.h"

#include <QString>
#include <vector>

namespace zorv {

struct UnitEntry {
    const char *unitName;
    const char *group;        // menu group of the classes it registers (the subsystem)
    void (*initialization)(); // registers the unit's classes; null for units that register none
    void (*finalization)();   // unregisters them; null for units that register none
};

class PackageUnits {
public:
    PackageUnits(QString module, std::vector<UnitEntry> units);

    // Walks the units forward. A unit's initialization runs only when its
    // counter was 0 before the decrement, i.e. on the first initialization.
    void Initialize();
    // Walks the units backward. A unit's finalization runs only when its
    // counter comes back to 0, i.e. on the matching last finalization.
    void Finalize();

    const ZorvPackageInfo *packageInfo() const { return &m_info; }
    int counter(std::size_t unit) const { return m_counters.at(unit); }
    std::size_t size() const { return m_units.size(); }
    const UnitEntry &unit(std::size_t i) const { return m_units.at(i); }

private:
    void runUnitStep(const UnitEntry &u, void (*step)(), const char *what);

    QString m_module;
    std::vector<UnitEntry> m_units;
    std::vector<int> m_counters;
    std::vector<ZorvPackageUnitEntry> m_entries;
    std::vector<const char *> m_unitNames;
    ZorvPackageInfo m_info{};
};

} // namespace zorv
