#include "entries/uConsultaContabilizacaoLancamentoAutomatico.h"
