#include "entries/uLancamentoAutomaticoRateio.h"
