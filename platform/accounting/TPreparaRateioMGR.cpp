#include "platform/accounting/TPreparaRateioMGR.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"

namespace zorv {

bool TPreparaRateioMGR::GetPossuiRateio(QObject *owner, int empresa)
{
    if (empresa <= 0)
        return false;
    Connection &c = ConexaoDoDono(owner);
    const QString tabela = QStringLiteral("ZORV_EMPRESAS_TRAT");
    if (!tableExists(c, tabela))
        return false;
    return Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TRAT WHERE BDCODEMP = ?"), {empresa}).toInt() > 0;
}

} // namespace zorv
