#include "period_end/DistribuicaoLucros.h"
