#include "entries/uConsultaParcelasLancamentoAutomatico.h"
