/*
 * Opens one company's developments from QJF_EMP_TCADEMPREENDIMENTO as a dataset in code order; the
 * manager names no data module or dataset, and CreateMgr picks a table or an in-memory one.
 */
#include "platform/accounting/TQJF_EMP_TCADEMPREENDIMENTOMGR.h"

namespace zorv {

TQJF_EMP_TCADEMPREENDIMENTOMGR::TQJF_EMP_TCADEMPREENDIMENTOMGR(QObject *owner, TTypePost typePost)
    : TDAOFactory(owner, QString(), QString(), QStringLiteral("QJF_EMP_TCADEMPREENDIMENTO"), dtFireBird, typePost)
{
}

TQJF_EMP_TCADEMPREENDIMENTOMGR *TQJF_EMP_TCADEMPREENDIMENTOMGR::CreateMgr(QObject *owner, bool editing, bool memory)
{
    // Accepted for a uniform signature; it changes nothing.
    Q_UNUSED(editing);
    return new TQJF_EMP_TCADEMPREENDIMENTOMGR(owner, memory ? tpMemory : tpTable);
}

void TQJF_EMP_TCADEMPREENDIMENTOMGR::GetConsultaEmpreendimentos(int empresa)
{
    CommandText(QStringLiteral("SELECT * FROM QJF_EMP_TCADEMPREENDIMENTO WHERE BDCODEMP = ? ORDER BY BDCODEMPREENDIMENTO"),
                eaNone, false, {empresa});
}

} // namespace zorv
