#include "formulas/PlanoFormulasRegras.h"
