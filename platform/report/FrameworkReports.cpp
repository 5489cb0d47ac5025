/*
 * Registers the generic query report under its class name and takes it away again, handing one
 * pair of start and end functions to a table of units that both public calls share.
 */
#include "platform/report/FrameworkReports.h"

#include "platform/report/TfrRelatorio_Consulta_Padrao_QZM.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/PackageUnits.h"

namespace zorv {

namespace {

void uRelatorio_Consulta_Padrao_QZM_Initialization()
{
    RegisterClass<TfrRelatorio_Consulta_Padrao_QZM>(QStringLiteral("TfrRelatorio_Consulta_Padrao_QZM"), ClassKind::Other);
}

void uRelatorio_Consulta_Padrao_QZM_Finalization()
{
    UnRegisterClass(QStringLiteral("TfrRelatorio_Consulta_Padrao_QZM"));
}

PackageUnits &unidades()
{
    // Built on the first call and kept afterwards, so Initialize and Finalize act on one and the
    // same object.
    static PackageUnits units(QStringLiteral("zplatform"),
                              {UnitEntry{"uRelatorio_Consulta_Padrao_QZM", "", &uRelatorio_Consulta_Padrao_QZM_Initialization,
                                         &uRelatorio_Consulta_Padrao_QZM_Finalization}});
    return units;
}

} // namespace

void RegistraRelatoriosFramework() { unidades().Initialize(); }

void RemoveRelatoriosFramework() { unidades().Finalize(); }

} // namespace zorv
