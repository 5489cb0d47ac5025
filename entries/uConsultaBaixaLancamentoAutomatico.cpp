#include "entries/uConsultaBaixaLancamentoAutomatico.h"
