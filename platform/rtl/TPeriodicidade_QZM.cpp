/*
 * Cuts a date range into calendar periods that GetNext visits one at a time, each starting the day
 * after the one before ended; Start must be called to walk the range again.
 */
#include "platform/rtl/TPeriodicidade_QZM.h"

#include <algorithm>

namespace zorv {

TPeriodicidade_QZM::TPeriodicidade_QZM(QObject *owner, TTipoPeriodicidade tipo, const QDate &dataInicial,
                                       const QDate &dataFinal)
    : QObject(owner), FPeriocidade(tipo), FDataInicial(dataInicial), FDataFinal(dataFinal)
{
}

void TPeriodicidade_QZM::Start()
{
    m_ini = m_fim = QDate();
    m_numero = 0;
}

QDate TPeriodicidade_QZM::fimDoPeriodo(const QDate &d) const
{
    auto ultimoDoMes = [&](int mes) { return QDate(d.year(), mes, QDate(d.year(), mes, 1).daysInMonth()); };
    switch (FPeriocidade) {
    case tpsMensal:
        return ultimoDoMes(d.month());
    case tpsTrimestral:
        // Rounds the month up to the end of its quarter: May gives (5 - 1) / 3 + 1 = 2, times 3 =
        // June.
        return ultimoDoMes(((d.month() - 1) / 3 + 1) * 3);
    case tpsSemestral:
        return ultimoDoMes(d.month() <= 6 ? 6 : 12);
    case tpsAnual:
        return QDate(d.year(), 12, 31);
    case tpsUnica:
        break;
    }
    return FDataFinal;
}

bool TPeriodicidade_QZM::GetNext()
{
    if (!FDataInicial.isValid() || !FDataFinal.isValid() || FDataFinal < FDataInicial)
        return false;
    const QDate proximo = m_numero == 0 ? FDataInicial : m_fim.addDays(1);
    if (proximo > FDataFinal)
        return false;
    m_ini = proximo;
    m_fim = std::min(fimDoPeriodo(proximo), FDataFinal);
    ++m_numero;
    return true;
}

int TPeriodicidade_QZM::GetCount() const
{
    // Counts with a second object over the same range, so a walk in progress on this one keeps its
    // place.
    TPeriodicidade_QZM p(nullptr, FPeriocidade, FDataInicial, FDataFinal);
    int n = 0;
    for (p.Start(); p.GetNext();)
        ++n;
    return n;
}

} // namespace zorv
