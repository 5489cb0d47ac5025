#include "platform/rtl/Relogio.h"

#include <atomic>

namespace zorv {

namespace {
// Julian day of the fixed date; 0 when none is set.
std::atomic<qint64> g_relogioDiaFixo{0};
} // namespace

QDate DataAtualQZM()
{
    const qint64 dia = g_relogioDiaFixo.load(std::memory_order_relaxed);
    return dia != 0 ? QDate::fromJulianDay(dia) : QDate::currentDate();
}

void DefineDataAtualQZM(std::optional<QDate> dia)
{
    g_relogioDiaFixo.store(dia && dia->isValid() ? dia->toJulianDay() : 0, std::memory_order_relaxed);
}

} // namespace zorv
