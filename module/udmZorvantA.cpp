#include "module/udmZorvantA.h"

#include "platform/rtl/ClassRegistry.h"

namespace zorv {

TdmZorvantA::TdmZorvantA(QObject *owner) : QObject(owner) {}

void udmZorvantA_Initialization() { RegisterClass<TdmZorvantA>(QStringLiteral("TdmZorvantA"), ClassKind::DataModule); }
void udmZorvantA_Finalization() { UnRegisterClass(QStringLiteral("TdmZorvantA")); }

} // namespace zorv
