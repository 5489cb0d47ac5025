#pragma once
// The framework's own data modules, beside the module's four: "dmQZM" (the
// editing module, one row per packet) and "dmQZMConsulta" (the query module,
// fifty rows per packet). The framework's managers bind to their templates
// (TContasPlanosMGR to "tbTPLA", TEmpresasMGR to "tbTEmpresas", the entry
// managers to "tbLancamentos_QZM", ...), and so do the module's screens that
// name them.
//
// The host creates them once, after opening the database and before any
// screen, with createFrameworkDataModules(owner); each registers itself in
// TModuloInstance under its name and drops out of it when destroyed.

#include "platform/db/Connection.h"
#include "platform/db/DataModule.h"

#include <QObject>

namespace zorv {

class TdmQZM : public TDataModule {
    Q_OBJECT
public:
    static constexpr int kPacketRecords = 1;
    static constexpr const char *kName = "dmQZM";
    static constexpr const char *kRemoteServer = "dmProviders.dsQZMCadastro";

    explicit TdmQZM(QObject *owner = nullptr);
};

class TdmQZMConsulta : public TDataModule {
    Q_OBJECT
public:
    static constexpr int kPacketRecords = 50;
    static constexpr const char *kName = "dmQZMConsulta";
    static constexpr const char *kRemoteServer = "dmProviders.dsQZMConsulta";

    explicit TdmQZMConsulta(QObject *owner = nullptr);
};

// The framework's editing or query data module, by name, for the CreateMgr
// of the framework's own managers.
inline QString frameworkDataModule(bool editing)
{
    return QString::fromLatin1(editing ? TdmQZM::kName : TdmQZMConsulta::kName);
}

struct FrameworkDataModules {
    TdmQZM *dmQZM = nullptr;
    TdmQZMConsulta *dmQZMConsulta = nullptr;
};

// Creates both modules, owned by owner, and registers them by name. A second
// call replaces the registrations with the new modules.
FrameworkDataModules createFrameworkDataModules(QObject *owner);

// The connection a framework class function works on for its owner: the
// connection of the nearest manager among the owner and its parents (so a
// manager that calls inside its own transaction stays in it), else the
// session's. Throws EDatabase when there is none.
Connection &ConexaoDoDono(QObject *owner);

} // namespace zorv
