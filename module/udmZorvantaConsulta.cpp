#include "module/udmZorvantaConsulta.h"

#include "platform/rtl/ClassRegistry.h"

namespace zorv {

TdmZorvantaConsulta::TdmZorvantaConsulta(QObject *owner) : QObject(owner) {}

void udmZorvantaConsulta_Initialization() { RegisterClass<TdmZorvantaConsulta>(QStringLiteral("TdmZorvantaConsulta"), ClassKind::DataModule); }
void udmZorvantaConsulta_Finalization() { UnRegisterClass(QStringLiteral("TdmZorvantaConsulta")); }

} // namespace zorv
