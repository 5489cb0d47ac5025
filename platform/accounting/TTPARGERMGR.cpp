/*
 * Reads and writes the reconciled-entry setting in the row of TPARGER whose key is 1, through
 * static calls that need just an owner to reach a connection.
 */
#include "platform/accounting/TTPARGERMGR.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/Dialect.h"
#include "platform/db/SchemaInfo.h"
#include "platform/db/Sql.h"

namespace zorv {

const QString &TTPARGERMGR::Tabela()
{
    static const QString t = QStringLiteral("TPARGER");
    return t;
}

TTPARGERMGR::TTPARGERMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName)
    : TDAOFactory(owner, dataModuleName, dataSetName, Tabela())
{
}

TTPARGERMGR *TTPARGERMGR::CreateMgr(QObject *owner, bool editing)
{
    Q_UNUSED(editing);
    return new TTPARGERMGR(owner, QString(), QStringLiteral("tbTPARGER"));
}

bool TTPARGERMGR::GetLancConciliadoMens(QObject *owner)
{
    Connection &c = ConexaoDoDono(owner);
    const QVariant v = Sql::scalar(c, QStringLiteral("SELECT BDLANCCONCILIADOMENS FROM TPARGER WHERE BDCHAVE = 1"));
    // A missing row and a null column both arrive here as a null value, so either one answers
    // true.
    if (v.isNull())
        return true;
    return Dialect::toBool(v.toString().trimmed().toUpper());
}

void TTPARGERMGR::SetLancConciliadoMens(QObject *owner, bool perguntar)
{
    // The upsert matches on BDCHAVE, so the first save creates row 1 and later saves change the
    // flag in it.
    Sql::exec(ConexaoDoDono(owner),
              Dialect::upsert(Tabela(), {QStringLiteral("BDCHAVE"), QStringLiteral("BDLANCCONCILIADOMENS")}, {QStringLiteral("BDCHAVE")}),
              {1, Dialect::boolText(perguntar)});
}

} // namespace zorv
