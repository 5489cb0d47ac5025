#include "entries/TZORV_EMP_TLAN_AUTOCCMGR.h"
