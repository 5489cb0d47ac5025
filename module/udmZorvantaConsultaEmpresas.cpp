#include "module/udmZorvantaConsultaEmpresas.h"

#include "platform/rtl/ClassRegistry.h"

namespace zorv {

TdmZorvantaConsultaEmpresas::TdmZorvantaConsultaEmpresas(QObject *owner) : QObject(owner) {}

void udmZorvantaConsultaEmpresas_Initialization() { RegisterClass<TdmZorvantaConsultaEmpresas>(QStringLiteral("TdmZorvantaConsultaEmpresas"), ClassKind::DataModule); }
void udmZorvantaConsultaEmpresas_Finalization() { UnRegisterClass(QStringLiteral("TdmZorvantaConsultaEmpresas")); }

} // namespace zorv
