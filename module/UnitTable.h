#pragma once

#include "platform/rtl/PackageUnits.h"

namespace zorv {

// The module's units in unit order, with their load counters.
PackageUnits &moduleUnits();

} // namespace zorv
