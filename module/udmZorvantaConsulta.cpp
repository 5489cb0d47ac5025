/*
 * Builds the query counterpart of the base tables' editing module, with 50 records per packet
 * instead of 1, and publishes the instance in a global pointer and in TModuloInstance.
 */
#include "module/udmZorvantaConsulta.h"

#include "module/DataModuleTemplates.h"
#include "platform/db/TModuloInstance.h"
#include "platform/rtl/ClassRegistry.h"

namespace zorv {

QPointer<TdmZorvantaConsulta> dmZorvantaConsulta;

TdmZorvantaConsulta::TdmZorvantaConsulta(QObject *owner) : TDataModule(owner)
{
    setObjectName(QStringLiteral("dmZorvantaConsulta"));
    buildBaseTemplates(this, false, kRemoteServer);
    // Called last in the constructor, so the instance is not published before its templates are
    // built.
    DataModuleCreate();
}

void TdmZorvantaConsulta::DataModuleCreate()
{
    applyPacketSettings(kPacketRecords);
    dmZorvantaConsulta = this;
    TModuloInstance::SetDMZORVANTACONSULTA(this);
}

void udmZorvantaConsulta_Initialization() { RegisterClass<TdmZorvantaConsulta>(QStringLiteral("TdmZorvantaConsulta"), ClassKind::DataModule); }
void udmZorvantaConsulta_Finalization() { UnRegisterClass(QStringLiteral("TdmZorvantaConsulta")); }

} // namespace zorv
