#include "platform/ui/TConsultaGrupoDAO.h"

#include "platform/db/DataModule.h"

namespace zorv {

TConsultaGrupoDAO::TConsultaGrupoDAO(QObject *owner, const QString &dataModuleName, const QString &dataSetName,
                                     const QString &tableName, TDataBaseType dbType, TTypePost typePost)
    : TDAOFactory(owner, dataModuleName, dataSetName, tableName, dbType, typePost)
{
}

TConsultaGrupoDAO *TConsultaGrupoDAO::CreateMgr(QObject *owner, bool integracao)
{
    // The generic statement template; without the query module (a core
    // test) the manager works on its statements alone.
    const QString dm = TDataModule::ComTemplate(QStringLiteral("dmQZMConsulta"), QStringLiteral("TBSQL"));
    return new TConsultaGrupoDAO(owner, dm, dm.isEmpty() ? QString() : QStringLiteral("TBSQL"), QString(),
                                 dtFireBird, integracao ? tpMemory : tpTable);
}

TConsultaGrupoDAO *TConsultaGrupoDAO::CreateMgr(QObject *owner, const QString &dataModuleName,
                                                const QString &dataSetName, const QString &tableName,
                                                TDataBaseType dbType, TTypePost typePost)
{
    return new TConsultaGrupoDAO(owner, dataModuleName, dataSetName, tableName, dbType, typePost);
}

void TConsultaGrupoDAO::SetSQL(const QString &sql, const QVariantList &params)
{
    FSQL = sql;
    FParams = params;
}

void TConsultaGrupoDAO::Executa()
{
    if (FSQL.isEmpty())
        return;
    CommandText(FSQL, eaNone, false, FParams);
    if (FTodosRegistros)
        DataSet().FetchAll();
}

void TConsultaGrupoDAO::Executa(const QString &sql, const QVariantList &params)
{
    SetSQL(sql, params);
    Executa();
}

void TConsultaGrupoDAO::Reload(bool manterPosicao)
{
    if (m_recarga) {
        if (m_antes)
            m_antes();
        m_recarga(manterPosicao);
        if (m_depois)
            m_depois();
        return;
    }
    // The last statement the manager ran (a screen's filter may have
    // narrowed the installed one): that is what the user is looking at.
    if (GetCommandText().isEmpty())
        return;
    if (m_antes)
        m_antes();
    const int recNo = Active() ? GetRecNo() : 0;
    TDAOFactory::Reload();
    if (FTodosRegistros)
        DataSet().FetchAll();
    if (manterPosicao && recNo > 0 && !IsEmpty())
        SetRecNo(recNo);
    if (m_depois)
        m_depois();
}

} // namespace zorv
