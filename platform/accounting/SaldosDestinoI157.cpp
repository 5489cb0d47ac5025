#include "platform/accounting/SaldosDestinoI157.h"

#include "platform/accounting/TContasPlanosMGR.h"

namespace zorv {

TSaldosDestinoI157::TSaldosDestinoI157(QObject *owner) : QObject(owner) {}

void TSaldosDestinoI157::Calcula(const QString &, const QDate &, const QDate &, int, int) { m_calculado = true; }

TSaldoDestinoI157 TSaldosDestinoI157::Avalia(int, int, int, Currency, const QString &) const { return {}; }

} // namespace zorv
