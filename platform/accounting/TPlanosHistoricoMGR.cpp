/*
 * Gives access to the standard histories in HIST_TPHI through a bound dataset. A select method
 * loads either a whole history plan or a single history, and the getters then read the current
 * row. They can be called before any select, since a closed or empty dataset gives them neutral
 * values.
 */
#include "platform/accounting/TPlanosHistoricoMGR.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/DataModule.h"
#include "platform/db/Dialect.h"
#include "platform/db/TModuloInstance.h"

namespace zorv {

const QString &TPlanosHistoricoMGR::Tabela()
{
    static const QString t = QStringLiteral("HIST_TPHI");
    return t;
}

TPlanosHistoricoMGR::TPlanosHistoricoMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName)
    : TDAOFactory(owner, dataModuleName, dataSetName, Tabela())
{
}

TPlanosHistoricoMGR *TPlanosHistoricoMGR::CreateMgr(QObject *owner, bool editing)
{
    const QString dm = frameworkDataModule(editing);
    const QString ds = QStringLiteral("tbTPHI");
    return new TPlanosHistoricoMGR(owner, TDataModule::ComTemplate(dm, ds), ds);
}

// Ordered by code and placed on the first row, so the getters describe the lowest history code
// straight away; false means the plan has none.
bool TPlanosHistoricoMGR::Select_Consulta(int planoHistorico, int planoConfOnline, int planoContas, const QVariant &debito,
                                          const QVariant &credito)
{
    // No histories are configured per account in this database: the plan's
    // own list stands for them.
    Q_UNUSED(planoConfOnline);
    Q_UNUSED(planoContas);
    Q_UNUSED(debito);
    Q_UNUSED(credito);
    CommandText(QStringLiteral("SELECT * FROM HIST_TPHI WHERE BDCODHIST = ? ORDER BY BDCODTPHI"), eaNone, false,
                {planoHistorico});
    First();
    return !IsEmpty();
}

// Both codes are needed, as a history is looked up by its code within its plan.
bool TPlanosHistoricoMGR::Select_Edit(int planoHistorico, int codigo, const QString &filtro)
{
    Q_UNUSED(filtro);
    CommandText(QStringLiteral("SELECT * FROM HIST_TPHI WHERE BDCODHIST = ? AND BDCODTPHI = ?"), eaNone, false,
                {planoHistorico, codigo});
    return !IsEmpty();
}

int TPlanosHistoricoMGR::GetCODHIST() const { return Active() && !IsEmpty() ? int(FN("BDCODHIST").AsInteger()) : 0; }
int TPlanosHistoricoMGR::GetCODTPHI() const { return Active() && !IsEmpty() ? int(FN("BDCODTPHI").AsInteger()) : 0; }
QString TPlanosHistoricoMGR::GetNOME() const { return Active() && !IsEmpty() ? FN("BDNOME").AsString() : QString(); }
bool TPlanosHistoricoMGR::GetPULACOMPL() const
{
    // Trimmed and upper-cased before conversion, so " true " is read like "TRUE"; without a row
    // the answer is false.
    return Active() && !IsEmpty() && Dialect::toBool(FN("BDPULACOMPL").AsString().trimmed().toUpper());
}

} // namespace zorv
