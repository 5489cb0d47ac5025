/*
 * Supplies the cost-centre table, its master column and its data module names to the shared
 * preparation manager, which does the listing, numbering and audit work. The master column is
 * written both in the constructor and in the key reservation, and the two must agree, or numbers
 * would be checked against another column than the one listed.
 */
#include "integration/TZORV_INT_PREPARACAO_CENTRO_CUSTOMGR.h"

#include "platform/db/DataModule.h"
#include "platform/db/Sql.h"

namespace zorv {

const QString &TZORV_INT_PREPARACAO_CENTRO_CUSTOMGR::Tabela()
{
    static const QString t = QStringLiteral("ZORV_INT_PREPARACAO_CENTRO_CUSTO");
    return t;
}

TZORV_INT_PREPARACAO_CENTRO_CUSTOMGR::TZORV_INT_PREPARACAO_CENTRO_CUSTOMGR(QObject *owner,
                                                                           const QString &dataModuleName,
                                                                           const QString &dataSetName)
    : TZORV_INT_PREPARACAO_DEPARAMGR(owner, Tabela(), QStringLiteral("BDCODCENTRO"), dataModuleName, dataSetName)
{
}

TZORV_INT_PREPARACAO_CENTRO_CUSTOMGR *TZORV_INT_PREPARACAO_CENTRO_CUSTOMGR::CreateMgr(QObject *owner, bool edicao)
{
    const QString dm = dataModuleFor(edicao, QStringLiteral("dmZorvantA"), QStringLiteral("dmZorvantaConsulta"));
    const QString ds = QStringLiteral("tbZORV_INT_PREPARACAO_CENTRO_CUSTO");
    return new TZORV_INT_PREPARACAO_CENTRO_CUSTOMGR(owner, TDataModule::ComTemplate(dm, ds), ds);
}

// Uses the manager's own connection; the static overload serves callers that already hold one.
int TZORV_INT_PREPARACAO_CENTRO_CUSTOMGR::GetChaveServidor(int plano, int n)
{
    return GetChaveServidor(GetConnection(), plano, n);
}

int TZORV_INT_PREPARACAO_CENTRO_CUSTOMGR::GetChaveServidor(Connection &c, int plano, int n)
{
    return ChaveServidor(c, Tabela(), QStringLiteral("BDCODCENTRO"), plano, n);
}

// A missing plan and a plan with a null name both give "", because an invalid or null value
// converts to an empty text.
QString TZORV_INT_PREPARACAO_CENTRO_CUSTOMGR::NomePlano(Connection &c, int plano)
{
    return Sql::scalar(c, QStringLiteral("SELECT TB.BDNOME FROM TCENTROS TB WHERE TB.BDCODCENTRO = ?"), {plano}).toString();
}

} // namespace zorv
