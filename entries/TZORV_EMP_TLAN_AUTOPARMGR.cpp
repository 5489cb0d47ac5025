#include "entries/TZORV_EMP_TLAN_AUTOPARMGR.h"
