// The module protocol: the three exports the host calls by name. Loading the
// library runs nothing of the module (no static registers anything); only
// Initialize makes the classes known.

#include "module/UnitTable.h"

#define ZORV_EXPORT extern "C" __attribute__((visibility("default")))

ZORV_EXPORT void Initialize() { zorv::moduleUnits().Initialize(); }

ZORV_EXPORT void Finalize() { zorv::moduleUnits().Finalize(); }

ZORV_EXPORT const ZorvPackageInfo *GetPackageInfoTable() { return zorv::moduleUnits().packageInfo(); }
