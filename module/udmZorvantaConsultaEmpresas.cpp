/*
 * Builds the data module that queries per-company tables, using the company templates instead of
 * the base ones, and makes the instance reachable through a global pointer and TModuloInstance.
 */
#include "module/udmZorvantaConsultaEmpresas.h"

#include "module/DataModuleTemplates.h"
#include "platform/db/TModuloInstance.h"
#include "platform/rtl/ClassRegistry.h"

namespace zorv {

QPointer<TdmZorvantaConsultaEmpresas> dmZorvantaConsultaEmpresas;

TdmZorvantaConsultaEmpresas::TdmZorvantaConsultaEmpresas(QObject *owner) : TDataModule(owner)
{
    setObjectName(QStringLiteral("dmZorvantaConsultaEmpresas"));
    buildCompanyTemplates(this, false, kRemoteServer);
    DataModuleCreate();
}

void TdmZorvantaConsultaEmpresas::DataModuleCreate()
{
    applyPacketSettings(kPacketRecords);
    // The QPointer does not own the module: it turns null when the module is destroyed, so users
    // must test it before use.
    dmZorvantaConsultaEmpresas = this;
    TModuloInstance::SetDMZORVANTACONSULTAEMPRESAS(this);
}

void udmZorvantaConsultaEmpresas_Initialization() { RegisterClass<TdmZorvantaConsultaEmpresas>(QStringLiteral("TdmZorvantaConsultaEmpresas"), ClassKind::DataModule); }
void udmZorvantaConsultaEmpresas_Finalization() { UnRegisterClass(QStringLiteral("TdmZorvantaConsultaEmpresas")); }

} // namespace zorv
