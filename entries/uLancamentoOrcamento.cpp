#include "entries/uLancamentoOrcamento.h"
