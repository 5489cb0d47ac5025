#include "entries/uBaixaLancamentoAutomatico.h"
