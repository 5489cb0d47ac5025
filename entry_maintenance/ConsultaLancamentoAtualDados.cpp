/*
 * Builds the two statements that load a single entry, live or from the trash, and answers whether
 * an entry has cost-centre, equity-method or rural-producer data. The SELECT builders only return
 * text, so the caller binds the values in placeholder order. The checks run their own query or use
 * the manager passed in.
 */
#include "entry_maintenance/ConsultaLancamentoAtualDados.h"

#include "platform/accounting/ComplementosLancamentoMGR.h"
#include "platform/db/Sql.h"

namespace zorv {

QString SelectLancamentoAtual()
{
    return QStringLiteral("SELECT COALESCE(LAN.BDTIPOLANORIG, LAN.BDTIPOLAN) AS BDLANORIGINAL, LAN.* "
                          "FROM ZORV_EMPRESAS_TLAN LAN WHERE LAN.BDCODEMP = ? AND LAN.BDCHAVE = ? LIMIT 1");
}

QString SelectLancamentoAtualLixeira()
{
    return QStringLiteral("SELECT COALESCE(LAN.BDTIPOLANORIG, LAN.BDTIPOLAN) AS BDLANORIGINAL, LAN.* "
                          "FROM ZORV_LX_EMPRESAS_TLAN LAN WHERE LAN.BDCHAVEEXCLUSAO = ? LIMIT 1");
}

bool LancamentoAtualTemRateio(Connection &c, int empresa, qint64 chave, int lado, qint64 chaveExclusao)
{
    // A positive deletion key wins over empresa and chave, which are then not used. A null scalar
    // is read as no row on that side.
    if (chaveExclusao > 0)
        return !Sql::scalar(c,
                            QStringLiteral("SELECT 1 FROM ZORV_LX_EMPRESAS_TLCC WHERE BDCHAVEEXCLUSAO = ? "
                                           "AND BDDEBCRE = ? LIMIT 1"),
                            {chaveExclusao, lado})
                    .isNull();
    return !Sql::scalar(c,
                        QStringLiteral("SELECT 1 FROM ZORV_EMPRESAS_TLCC WHERE BDCODEMP = ? AND BDCHAVE = ? "
                                       "AND BDDEBCRE = ? LIMIT 1"),
                        {empresa, chave, lado})
                .isNull();
}

bool LancamentoAtualTemMEP(Connection &c, int empresa, qint64 chave)
{
    return !Sql::scalar(c, QStringLiteral("SELECT BDCHAVE FROM ZORV_EMPRESAS_TLY620 WHERE BDCODEMP = ? AND BDCHAVE = ? LIMIT 1"),
                        {empresa, chave})
                .isNull();
}

bool GetExisteProdutorRural(TZORV_EMPRESAS_TLPRMGR &mgr, int empresa, qint64 chave)
{
    // Must come before TemLinhaLado, which takes no key and answers from what the manager holds.
    mgr.SelectLancamento(empresa, chave);
    return mgr.TemLinhaLado(-1);
}

} // namespace zorv
