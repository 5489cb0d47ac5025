/*
 * Builds an entry stamp from the session's user and one clock reading, so date and time cannot
 * straddle midnight.
 */
#include "platform/accounting/Carimbo.h"

#include "platform/db/Dialect.h"
#include "platform/rtl/HostGlobals.h"

#include <QDateTime>

namespace zorv {

Carimbo Carimbo::agora()
{
    const QDateTime now = QDateTime::currentDateTime();
    return Carimbo{hostGlobals().WP_CODIGOUSUARIO, Dialect::dateValue(now.date()),
                   now.time().toString(QStringLiteral("HH:mm:ss"))};
}

} // namespace zorv
