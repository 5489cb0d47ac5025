#include "module/udmZorvantaEmpresas.h"

#include "platform/rtl/ClassRegistry.h"

namespace zorv {

TdmZorvantaEmpresas::TdmZorvantaEmpresas(QObject *owner) : QObject(owner) {}

void udmZorvantaEmpresas_Initialization() { RegisterClass<TdmZorvantaEmpresas>(QStringLiteral("TdmZorvantaEmpresas"), ClassKind::DataModule); }
void udmZorvantaEmpresas_Finalization() { UnRegisterClass(QStringLiteral("TdmZorvantaEmpresas")); }

} // namespace zorv
