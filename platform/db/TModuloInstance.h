#pragma once
// The registry of the module's data modules.
//
// The host creates the module's shared data modules and each one registers
// itself here under its name; screens and managers find them by name. Names
// match without regard to case ("dmZorvanta" finds "dmZorvantA"). The
// registry does not own the objects: one that is destroyed disappears from
// it by itself. Used from the GUI thread.

#include <QObject>
#include <QString>
#include <QStringList>

namespace zorv {

class TModuloInstance {
public:
    // The names of the four shared data modules.
    static const QString DMZORVANTA;                 // "dmZorvantA"
    static const QString DMZORVANTACONSULTA;         // "dmZorvantaConsulta"
    static const QString DMZORVANTAEMPRESAS;         // "dmZorvantaEmpresas"
    static const QString DMZORVANTACONSULTAEMPRESAS; // "dmZorvantaConsultaEmpresas"

    static void SetDMZORVANTA(QObject *dm) { RegisterDataModule(DMZORVANTA, dm); }
    static void SetDMZORVANTACONSULTA(QObject *dm) { RegisterDataModule(DMZORVANTACONSULTA, dm); }
    static void SetDMZORVANTAEMPRESAS(QObject *dm) { RegisterDataModule(DMZORVANTAEMPRESAS, dm); }
    static void SetDMZORVANTACONSULTAEMPRESAS(QObject *dm) { RegisterDataModule(DMZORVANTACONSULTAEMPRESAS, dm); }
    static QObject *GetDMZORVANTA() { return findDataModule(DMZORVANTA); }
    static QObject *GetDMZORVANTACONSULTA() { return findDataModule(DMZORVANTACONSULTA); }
    static QObject *GetDMZORVANTAEMPRESAS() { return findDataModule(DMZORVANTAEMPRESAS); }
    static QObject *GetDMZORVANTACONSULTAEMPRESAS() { return findDataModule(DMZORVANTACONSULTAEMPRESAS); }

    // Registers dm under name, replacing whatever had that name; a null dm
    // unregisters the name.
    static void RegisterDataModule(const QString &name, QObject *dm);
    static void UnregisterDataModule(const QString &name);
    // The data module registered under name (any case), or null.
    static QObject *findDataModule(const QString &name);
    // The same, cast to the caller's type (null when it is not one).
    template <typename T>
    static T *findDataModule(const QString &name)
    {
        return qobject_cast<T *>(findDataModule(name));
    }
    // The names of the living data modules, as registered.
    static QStringList Names();
    static void Clear();
};

} // namespace zorv
