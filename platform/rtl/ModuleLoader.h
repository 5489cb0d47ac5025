#pragma once
// Loads a module library into the process the way the host does: dlopen,
// then the three exports of the module protocol.

#include "platform/rtl/Excecao.h"
#include "platform/rtl/PackageInfo.h"

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace zorv {

class EModuleLoad : public EZorvanta {
public:
    using EZorvanta::EZorvanta;
};

class ModuleLoader {
public:
    ModuleLoader() = default;
    ~ModuleLoader(); // finalizes (if initialized) and unloads
    ModuleLoader(const ModuleLoader &) = delete;
    ModuleLoader &operator=(const ModuleLoader &) = delete;

    // Loads the library and resolves its exports; throws EModuleLoad with a
    // clear message when the file is missing or is not a module.
    void load(const QString &path);
    // Calls Initialize; returns the errors the units and the registry reported.
    QStringList initialize();
    // Calls Finalize once for each Initialize still open.
    void finalize();
    void unload();

    bool isLoaded() const { return m_handle != nullptr; }
    QString path() const { return m_path; }
    const ZorvPackageInfo *packageInfo() const;
    QStringList unitNames() const;

private:
    void *m_handle = nullptr;
    QString m_path;
    int m_openInitializations = 0;
    ZorvInitializeFn m_initialize = nullptr;
    ZorvFinalizeFn m_finalize = nullptr;
    ZorvGetPackageInfoTableFn m_info = nullptr;
};

} // namespace zorv
