// Every unit of the module, once, in unit order. Initialize walks this table
// forward and Finalize backward; a unit registers its classes only on the
// first initialization and unregisters them only on the matching last
// finalization. Units that register nothing keep their place and counter.

#include "module/UnitTable.h"

#include "module/Subsystems.h"
#include "module/udmZorvantA.h"
#include "module/udmZorvantaConsulta.h"
#include "module/udmZorvantaConsultaEmpresas.h"
#include "module/udmZorvantaEmpresas.h"

namespace zorv {

#define ZORV_UNIT(unit, group) UnitEntry{#unit, group, &unit##_Initialization, &unit##_Finalization}

PackageUnits &moduleUnits()
{
    static PackageUnits units(QStringLiteral("zorvanta_contabil"),
                              {
                                  // Module frame and shared data
                                  ZORV_UNIT(udmZorvantA, grupo::Modulo),
                                  ZORV_UNIT(udmZorvantaConsulta, grupo::Modulo),
                                  ZORV_UNIT(udmZorvantaConsultaEmpresas, grupo::Modulo),
                                  ZORV_UNIT(udmZorvantaEmpresas, grupo::Modulo),
                              });
    return units;
}

#undef ZORV_UNIT

} // namespace zorv
