#pragma once
// The template libraries of the report screens. A library is a named set of
// report templates; each template is a factory, written in code, that
// returns a fresh ReportDefinition. A report screen names its library
// (setReportDll) and prints the template called by its fNameFormRel().
//
//     // in a unit's initialization function (never in a static initializer):
//     ReportLibrary::instance().registerTemplate(kBibliotecaRelatoriosZorvanta,
//                                                QStringLiteral("frRelTeste"), &modeloRelTeste);
//     // and in its finalization:
//     ReportLibrary::instance().unregisterTemplate(kBibliotecaRelatoriosZorvanta, QStringLiteral("frRelTeste"));
//
// Library and template names are compared without regard to case ("FRRELRAZAO"
// and "frRelRazao" are the same template). A library exists while it holds at
// least one template. Looking up a missing library or template throws EReport
// with a Portuguese sentence naming both. The registry is shared by the host
// and every module, and may be used from any thread.

#include "platform/report/ReportModel.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <mutex>

namespace zorv {

// The product's report-template library (the name the screens give setReportDll).
inline constexpr const char *kBibliotecaRelatoriosZorvanta = "RelatoriosZorvanta";

class ReportLibrary {
public:
    using Factory = std::function<ReportDefinition()>;

    static ReportLibrary &instance();

    // Registers (or replaces) a template. Throws EReport for an empty name or
    // factory.
    void registerTemplate(const QString &library, const QString &templateName, Factory factory);
    // Removes a template; false when it was not there. The library goes with
    // its last template.
    bool unregisterTemplate(const QString &library, const QString &templateName);
    // Removes every template of a library.
    void unregisterLibrary(const QString &library);

    bool hasLibrary(const QString &library) const;
    bool hasTemplate(const QString &library, const QString &templateName) const;
    // The templates of a library, as registered (sorted, case-insensitive).
    QStringList templates(const QString &library) const;
    QStringList libraries() const;

    // A fresh definition of the template. Throws EReport when no library is
    // named, the library holds no template, or the template is not in it.
    // A definition without a name is named after the template.
    ReportDefinition load(const QString &library, const QString &templateName) const;

private:
    ReportLibrary() = default;
    struct Less {
        bool operator()(const QString &a, const QString &b) const
        {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        }
    };
    struct Entry {
        QString name;
        Factory factory;
    };
    mutable std::mutex m_mutex;
    std::map<QString, std::map<QString, Entry, Less>, Less> m_libraries;
};

} // namespace zorv
