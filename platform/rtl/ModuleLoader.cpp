/*
 * Drives a shared library through its life: load() resolves the exports, initialize() and
 * finalize() call into it, and unload() closes it. A count of open initializations ties these
 * together, so closing the library first balances each Initialize with a Finalize. Registration
 * errors travel back through the ClassRegistry singleton, which initialize() drains.
 */
#include "platform/rtl/ModuleLoader.h"

#include "platform/rtl/ClassRegistry.h"

#include <QFileInfo>

#include <dlfcn.h>

namespace zorv {

ModuleLoader::~ModuleLoader()
{
    // An exception leaving a destructor would end the process.
    try {
        unload();
    } catch (...) {
    }
}

void ModuleLoader::load(const QString &path)
{
    if (m_handle)
        throw EModuleLoad(QStringLiteral("O módulo %1 já está carregado.").arg(m_path));
    const QFileInfo fi(path);
    if (!fi.exists())
        throw EModuleLoad(QStringLiteral("Módulo não encontrado: %1").arg(path));
    // RTLD_NOW makes an unresolved function fail here instead of at its first call, and RTLD_LOCAL
    // keeps the module's symbols from resolving those of libraries loaded later. The absolute path
    // stops dlopen from searching the library directories for a bare name.
    void *handle = dlopen(QFile::encodeName(fi.absoluteFilePath()).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char *err = dlerror();
        throw EModuleLoad(QStringLiteral("Não foi possível carregar o módulo %1: %2")
                              .arg(path, QString::fromLocal8Bit(err ? err : "erro desconhecido")));
    }
    auto init = reinterpret_cast<ZorvInitializeFn>(dlsym(handle, "Initialize"));
    auto fin = reinterpret_cast<ZorvFinalizeFn>(dlsym(handle, "Finalize"));
    auto info = reinterpret_cast<ZorvGetPackageInfoTableFn>(dlsym(handle, "GetPackageInfoTable"));
    // The members are set only after this check, so a failed load leaves the loader empty and
    // load() can be tried again.
    if (!init || !fin || !info) {
        dlclose(handle);
        throw EModuleLoad(QStringLiteral("O arquivo %1 não é um módulo: faltam as funções Initialize, Finalize e GetPackageInfoTable.")
                              .arg(path));
    }
    m_handle = handle;
    m_path = fi.absoluteFilePath();
    m_initialize = init;
    m_finalize = fin;
    m_info = info;
    m_openInitializations = 0;
}

QStringList ModuleLoader::initialize()
{
    if (!m_handle)
        throw EModuleLoad("Nenhum módulo carregado.");
    ClassRegistry::instance().takeErrors(); // start clean: report only what this call causes
    m_initialize();
    // Counted after the call, so an Initialize that throws gets no matching Finalize.
    ++m_openInitializations;
    return ClassRegistry::instance().takeErrors();
}

void ModuleLoader::finalize()
{
    if (!m_handle)
        return;
    while (m_openInitializations > 0) {
        m_finalize();
        --m_openInitializations;
    }
}

void ModuleLoader::unload()
{
    if (!m_handle)
        return;
    // Must precede dlclose, since m_finalize points to code inside the library.
    finalize();
    dlclose(m_handle);
    m_handle = nullptr;
    m_initialize = nullptr;
    m_finalize = nullptr;
    m_info = nullptr;
}

const ZorvPackageInfo *ModuleLoader::packageInfo() const
{
    return m_info ? m_info() : nullptr;
}

QStringList ModuleLoader::unitNames() const
{
    QStringList out;
    // The names are copied into QStrings, so the list stays valid after unload().
    if (const ZorvPackageInfo *info = packageInfo())
        for (int i = 0; i < info->UnitNameCount; ++i)
            out << QString::fromUtf8(info->UnitNames[i]);
    return out;
}

} // namespace zorv
