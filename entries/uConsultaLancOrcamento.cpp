#include "entries/uConsultaLancOrcamento.h"
