/*
 * Keeps and tests the list of chart accounts a company may use, one row per company, chart and
 * account. Save adds rows, ContaPermitida reads them for one chart, and UsadoPorEmpresa asks
 * whether the company has rows in any chart. Having no rows means no limit, so the first Save for
 * a chart turns an open chart into a restricted one.
 */
#include "platform/accounting/TZORV_CONTAS_EMPRESAMGR.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/DataModule.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/db/TModuloInstance.h"

namespace zorv {

const QString &TZORV_CONTAS_EMPRESAMGR::Tabela()
{
    static const QString t = QStringLiteral("ZORV_CONTAS_EMPRESA");
    return t;
}

TZORV_CONTAS_EMPRESAMGR::TZORV_CONTAS_EMPRESAMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName)
    : TDAOFactory(owner, dataModuleName, dataSetName, Tabela())
{
}

TZORV_CONTAS_EMPRESAMGR *TZORV_CONTAS_EMPRESAMGR::CreateMgr(QObject *owner, bool editing)
{
    const QString dm = dataModuleFor(editing, QStringLiteral("dmZorvantaEmpresas"), QStringLiteral("dmZorvantaConsultaEmpresas"));
    const QString ds = QStringLiteral("tbZORV_CONTAS_EMPRESA");
    return new TZORV_CONTAS_EMPRESAMGR(owner, TDataModule::ComTemplate(dm, ds), ds);
}

TZORV_CONTAS_EMPRESAMGR *TZORV_CONTAS_EMPRESAMGR::CreateMgrFirst0(QObject *owner, bool editing)
{
    TZORV_CONTAS_EMPRESAMGR *mgr = CreateMgr(owner, editing);
    mgr->SelectVazio();
    return mgr;
}

// Asks for the exact account first and for any row of the chart only when that fails. If company 1
// lists just account 50 in chart 2, then 50 is allowed, 51 is refused, and in chart 3 both are
// allowed.
bool TZORV_CONTAS_EMPRESAMGR::ContaPermitida(int empresa, int plano, int conta, int)
{
    Connection &c = GetConnection();
    if (!Sql::scalar(c,
                     QStringLiteral("SELECT 1 FROM ZORV_CONTAS_EMPRESA WHERE BDCODEMP = ? AND BDCODPLAPADRAO = ? AND BDCODTPLA = ?"),
                     {empresa, plano, conta})
             .isNull())
        return true;
    // A company without a list for the chart may use all of it.
    return Sql::scalar(c, QStringLiteral("SELECT 1 FROM ZORV_CONTAS_EMPRESA WHERE BDCODEMP = ? AND BDCODPLAPADRAO = ?") +
                              Dialect(c.kind()).limit(1),
                       {empresa, plano})
        .isNull();
}

bool TZORV_CONTAS_EMPRESAMGR::UsadoPorEmpresa(QObject *owner, int empresa)
{
    // Returns before the owner is asked for its connection.
    if (empresa <= 0)
        return false;
    Connection &c = ConexaoDoDono(owner);
    return !Sql::scalar(c, QStringLiteral("SELECT 1 FROM ZORV_CONTAS_EMPRESA WHERE BDCODEMP = ?") + Dialect(c.kind()).limit(1),
                        {empresa})
                .isNull();
}

void TZORV_CONTAS_EMPRESAMGR::Save(int empresa, int plano, int conta)
{
    // The same three columns serve as data and as key, so a repeated row has no other column to
    // change.
    const QStringList colunas{QStringLiteral("BDCODEMP"), QStringLiteral("BDCODPLAPADRAO"), QStringLiteral("BDCODTPLA")};
    Sql::exec(GetConnection(), Dialect::upsert(Tabela(), colunas, colunas), {empresa, plano, conta});
}

} // namespace zorv
