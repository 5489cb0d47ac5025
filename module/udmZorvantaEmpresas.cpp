/*
 * Builds the data module for editing per-company tables, with a packet setting of 1, and publishes
 * it in the same two places as its query counterpart.
 */
#include "module/udmZorvantaEmpresas.h"

#include "module/DataModuleTemplates.h"
#include "platform/db/TModuloInstance.h"
#include "platform/rtl/ClassRegistry.h"

namespace zorv {

QPointer<TdmZorvantaEmpresas> dmZorvantaEmpresas;

TdmZorvantaEmpresas::TdmZorvantaEmpresas(QObject *owner) : TDataModule(owner)
{
    setObjectName(QStringLiteral("dmZorvantaEmpresas"));
    // The flag is true here and false in the query module, which also names another remote server;
    // keep flag and server matched.
    buildCompanyTemplates(this, true, kRemoteServer);
    DataModuleCreate();
}

void TdmZorvantaEmpresas::DataModuleCreate()
{
    applyPacketSettings(kPacketRecords);
    dmZorvantaEmpresas = this;
    TModuloInstance::SetDMZORVANTAEMPRESAS(this);
}

void udmZorvantaEmpresas_Initialization() { RegisterClass<TdmZorvantaEmpresas>(QStringLiteral("TdmZorvantaEmpresas"), ClassKind::DataModule); }
void udmZorvantaEmpresas_Finalization() { UnRegisterClass(QStringLiteral("TdmZorvantaEmpresas")); }

} // namespace zorv
