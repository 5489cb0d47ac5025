#include "entries/TZORV_EMP_TLAN_AUTOMGR.h"
