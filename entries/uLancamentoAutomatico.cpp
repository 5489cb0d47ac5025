#include "entries/uLancamentoAutomatico.h"
