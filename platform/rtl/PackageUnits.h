#pragma once
// The unit table of a module and the load counters that make a unit act only
// once however often the host initializes the module.

#include "platform/rtl/PackageInfo.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zorv {

// A class a unit registers, as the package's type table and the host's
// menus know it.
struct UnitType {
    const char *className;
    // The caption the host's menu shows (its "^"/"~" markers are removed
    // there); null for a class the menu does not offer: a data module, a
    // task, a base, or a screen that only another screen opens (it needs
    // that screen's parameters).
    const char *caption = nullptr;
};

struct UnitEntry {
    const char *unitName;
    const char *group;        // menu group of the classes it registers (the subsystem)
    void (*initialization)(); // registers the unit's classes; null for units that register none
    void (*finalization)();   // unregisters them; null for units that register none
    std::vector<UnitType> types = {}; // the classes its initialization registers, in order
};

// What the menus know of a registered class of a loaded module.
struct TTelaMenu {
    QString caption;      // empty when the class is not offered in the menu
    bool noMenu = false;  // whether the menu offers it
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
    // The type table: every class of every unit, in unit order.
    QStringList typeNames() const;

    // The menu entry of a class whose unit is initialized in some module of
    // the process; nothing for a class no initialized unit declares.
    static std::optional<TTelaMenu> TelaMenu(const QString &className);

private:
    void runUnitStep(const UnitEntry &u, void (*step)(), const char *what);

    QString m_module;
    std::vector<UnitEntry> m_units;
    std::vector<int> m_counters;
    std::vector<ZorvPackageUnitEntry> m_entries;
    std::vector<const char *> m_unitNames;
    std::vector<const char *> m_typeNames;
    ZorvPackageInfo m_info{};
};

} // namespace zorv
