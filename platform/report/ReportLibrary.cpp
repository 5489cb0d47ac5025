/*
 * Keeps one shared two-level map, from library name to template name to factory, and builds report
 * definitions from it on request. Methods that touch the map take the same mutex, and the listing
 * methods return copies, so a caller never holds a reference into it. load() picks the factory
 * under the lock but calls it after the lock is released.
 */
#include "platform/report/ReportLibrary.h"

namespace zorv {

ReportLibrary &ReportLibrary::instance()
{
    static ReportLibrary library;
    return library;
}

void ReportLibrary::registerTemplate(const QString &library, const QString &templateName, Factory factory)
{
    // The trimming serves this check alone: names are stored as given, so "frRelTeste" and
    // "frRelTeste " are two templates.
    if (library.trimmed().isEmpty() || templateName.trimmed().isEmpty() || !factory)
        throw EReport(QStringLiteral("Modelo de relatório sem nome, sem biblioteca ou sem construtor (\"%1\" em \"%2\").")
                          .arg(templateName, library));
    std::lock_guard lock(m_mutex);
    // Creates the library with its first template. On a replacement the map key keeps its first
    // spelling while the entry takes the new one, which is the spelling templates() lists.
    m_libraries[library][templateName] = Entry{templateName, std::move(factory)};
}

bool ReportLibrary::unregisterTemplate(const QString &library, const QString &templateName)
{
    std::lock_guard lock(m_mutex);
    auto lib = m_libraries.find(library);
    if (lib == m_libraries.end())
        return false;
    const bool removed = lib->second.erase(templateName) > 0;
    // An empty library must go, or hasLibrary() would still answer true and load() would blame the
    // template instead of the library.
    if (lib->second.empty())
        m_libraries.erase(lib);
    return removed;
}

void ReportLibrary::unregisterLibrary(const QString &library)
{
    std::lock_guard lock(m_mutex);
    m_libraries.erase(library);
}

bool ReportLibrary::hasLibrary(const QString &library) const
{
    std::lock_guard lock(m_mutex);
    return m_libraries.count(library) > 0;
}

bool ReportLibrary::hasTemplate(const QString &library, const QString &templateName) const
{
    std::lock_guard lock(m_mutex);
    auto lib = m_libraries.find(library);
    return lib != m_libraries.end() && lib->second.count(templateName) > 0;
}

QStringList ReportLibrary::templates(const QString &library) const
{
    std::lock_guard lock(m_mutex);
    QStringList out;
    auto lib = m_libraries.find(library);
    if (lib != m_libraries.end())
        for (const auto &[key, entry] : lib->second)
            out << entry.name;
    return out;
}

QStringList ReportLibrary::libraries() const
{
    std::lock_guard lock(m_mutex);
    QStringList out;
    for (const auto &[name, templates] : m_libraries)
        out << name;
    return out;
}

ReportDefinition ReportLibrary::load(const QString &library, const QString &templateName) const
{
    // These are copies, so an unregisterTemplate() on another thread cannot destroy the factory
    // while it runs.
    Factory factory;
    QString name;
    {
        std::lock_guard lock(m_mutex);
        if (library.trimmed().isEmpty())
            throw EReport(QStringLiteral("Nenhuma biblioteca de relatórios foi informada para o relatório \"%1\".")
                              .arg(templateName));
        auto lib = m_libraries.find(library);
        if (lib == m_libraries.end())
            throw EReport(QStringLiteral("A biblioteca de relatórios \"%1\" não está carregada: o relatório \"%2\" "
                                         "não pode ser gerado.")
                              .arg(library, templateName));
        auto it = lib->second.find(templateName);
        if (it == lib->second.end())
            throw EReport(QStringLiteral("O relatório \"%1\" não existe na biblioteca de relatórios \"%2\".")
                              .arg(templateName, library));
        factory = it->second.factory;
        name = it->second.name;
    }
    // The factory runs outside the lock: it may be slow, or look other templates up.
    ReportDefinition def = factory();
    // Falls back to the registered spelling, not the one asked for: loading "FRRELTESTE" can give
    // "frRelTeste".
    if (def.name.isEmpty())
        def.name = name;
    return def;
}

} // namespace zorv
