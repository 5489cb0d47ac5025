#include "entries/uAutoThreadLancamentoAutomatico.h"
