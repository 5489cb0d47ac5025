#include "entries/TZORV_EMPRESAS_TORCMGR.h"
