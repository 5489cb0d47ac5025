#include "entry_maintenance/ConsultaLancamentoAtualDados.h"

#include "platform/db/Sql.h"

namespace zorv {

QString SelectLancamentoAtual()
{
    return QStringLiteral("SELECT COALESCE(LAN.BDTIPOLANORIG, LAN.BDTIPOLAN) AS BDLANORIGINAL, LAN.* "
                          "FROM ZORV_EMPRESAS_TLAN LAN WHERE LAN.BDCODEMP = ? AND LAN.BDCHAVE = ? LIMIT 1");
}

bool LancamentoAtualTemRateio(Connection &c, int empresa, qint64 chave, int lado)
{
    return !Sql::scalar(c,
                        QStringLiteral("SELECT 1 FROM ZORV_EMPRESAS_TLCC WHERE BDCODEMP = ? AND BDCHAVE = ? "
                                       "AND BDDEBCRE = ? LIMIT 1"),
                        {empresa, chave, lado})
                .isNull();
}

} // namespace zorv
