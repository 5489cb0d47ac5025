/*
 * Builds the data module through which base tables are edited, and publishes it in dmZorvantA and
 * TModuloInstance once its templates and packet setting are in place.
 */
#include "module/udmZorvantA.h"

#include "module/DataModuleTemplates.h"
#include "platform/db/TModuloInstance.h"
#include "platform/rtl/ClassRegistry.h"

namespace zorv {

QPointer<TdmZorvantA> dmZorvantA;

TdmZorvantA::TdmZorvantA(QObject *owner) : TDataModule(owner)
{
    setObjectName(QStringLiteral("dmZorvantA"));
    buildBaseTemplates(this, true, kRemoteServer);
    DataModuleCreate();
}

void TdmZorvantA::DataModuleCreate()
{
    applyPacketSettings(kPacketRecords);
    // A second instance would take over this pointer, which becomes null when its module is
    // destroyed.
    dmZorvantA = this;
    TModuloInstance::SetDMZORVANTA(this);
}

void udmZorvantA_Initialization() { RegisterClass<TdmZorvantA>(QStringLiteral("TdmZorvantA"), ClassKind::DataModule); }
void udmZorvantA_Finalization() { UnRegisterClass(QStringLiteral("TdmZorvantA")); }

} // namespace zorv
