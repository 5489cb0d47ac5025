#pragma once
// The quarters of an export period: one record per calendar quarter the
// period touches, numbered 1 to 4 within its year, cut to the period (an
// export from 15/02 to 31/12 gives 15/02-31/03, 01/04-30/06, ...).

#include <QDate>

#include <vector>

namespace zorv {

struct TPeriodoTrimestral {
    int trimestre = 0; // 1..4
    QDate inicio;
    QDate fim;
};

// Empty for an invalid period or one that ends before it starts.
std::vector<TPeriodoTrimestral> fRetornaPeriodoTrimestral(const QDate &dataInicial, const QDate &dataFinal);

} // namespace zorv
