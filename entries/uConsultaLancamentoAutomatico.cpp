#include "entries/uConsultaLancamentoAutomatico.h"
