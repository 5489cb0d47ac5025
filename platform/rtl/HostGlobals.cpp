#include "platform/rtl/HostGlobals.h"

namespace zorv {

HostGlobals &hostGlobals()
{
    static HostGlobals globals;
    return globals;
}

} // namespace zorv
