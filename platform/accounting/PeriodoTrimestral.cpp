/*
 * Splits a date range into consecutive pieces that break at calendar quarter ends, walking from
 * the start date until the end date is passed.
 */
#include "platform/accounting/PeriodoTrimestral.h"

#include <algorithm>

namespace zorv {

std::vector<TPeriodoTrimestral> fRetornaPeriodoTrimestral(const QDate &dataInicial, const QDate &dataFinal)
{
    std::vector<TPeriodoTrimestral> out;
    if (!dataInicial.isValid() || !dataFinal.isValid() || dataFinal < dataInicial)
        return out;
    QDate inicio = dataInicial;
    while (inicio <= dataFinal) {
        const int trimestre = (inicio.month() - 1) / 3 + 1;
        // Stepping back from the next month's first day finds the quarter's last day, whether 30
        // or 31.
        const QDate fimTrimestre = QDate(inicio.year(), trimestre * 3, 1).addMonths(1).addDays(-1);
        const QDate fim = std::min(fimTrimestre, dataFinal);
        out.push_back({trimestre, inicio, fim});
        inicio = fimTrimestre.addDays(1);
    }
    return out;
}

} // namespace zorv
