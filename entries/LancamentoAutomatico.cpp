#include "entries/LancamentoAutomatico.h"
