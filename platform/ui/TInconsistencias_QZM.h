#pragma once
// The inconsistency list lives in the core (platform/services), where
// processes fill it without a screen; the desktop shows it in a window of
// its own (visaoInconsistenciasDesktop, installed by InstalaServicosDesktop).

#include "platform/services/TInconsistencias_QZM.h"

namespace zorv {

TVisaoInconsistencias &visaoInconsistenciasDesktop();

} // namespace zorv
