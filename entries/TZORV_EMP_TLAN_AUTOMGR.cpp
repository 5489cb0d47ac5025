#include "entries/TZORV_EMP_TLAN_AUTOMGR.h"

#include "entries/TZORV_EMP_TLAN_AUTOPARMGR.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/ReservaChaves.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSetProvider.h"
#include "platform/db/Field.h"
#include "platform/db/KeyService.h"
#include "platform/db/Sql.h"
#include "platform/db/TModuloInstance.h"

#include <map>
#include <set>
#include <utility>

namespace zorv {

namespace {
const QString kLancAutoTemplate = QStringLiteral("tbZORV_EMP_TLAN_AUTO");

} // namespace

const QString &TZORV_EMP_TLAN_AUTOMGR::Tabela()
{
    static const QString t = QStringLiteral("ZORV_EMP_TLAN_AUTO");
    return t;
}

const QString &TZORV_EMP_TLAN_AUTOMGR::TipoChave() { return Tabela(); }

TZORV_EMP_TLAN_AUTOMGR::TZORV_EMP_TLAN_AUTOMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName)
    : TDAOFactory(owner, dataModuleName, dataSetName, Tabela())
{
}

TZORV_EMP_TLAN_AUTOMGR *TZORV_EMP_TLAN_AUTOMGR::CreateMgr(QObject *owner, bool editing)
{
    const QString dm = frameworkDataModule(editing);
    // Without the framework's modules (a bare test, a tool) the manager works
    // without template: every row fetched at once.
    const bool existe = TModuloInstance::findDataModule(dm) != nullptr;
    return new TZORV_EMP_TLAN_AUTOMGR(owner, existe ? dm : QString(), existe ? kLancAutoTemplate : QString());
}

TZORV_EMP_TLAN_AUTOMGR *TZORV_EMP_TLAN_AUTOMGR::CreateMgrFirst0(QObject *owner, bool editing)
{
    TZORV_EMP_TLAN_AUTOMGR *m = CreateMgr(owner, editing);
    m->SelectVazio();
    return m;
}

bool TZORV_EMP_TLAN_AUTOMGR::SelectCadastro(int empresa, qint64 chave)
{
    CommandText(QStringLiteral("SELECT * FROM ZORV_EMP_TLAN_AUTO WHERE BDCODEMP = ? AND BDCHAVE = ?"), eaNone, false,
                {empresa, chave});
    return !IsEmpty();
}

void TZORV_EMP_TLAN_AUTOMGR::SelectConsulta(int empresa)
{
    CommandText(QStringLiteral("SELECT * FROM ZORV_EMP_TLAN_AUTO WHERE BDCODEMP = ? ORDER BY BDCHAVE"), eaNone, false,
                {empresa});
}

qint64 TZORV_EMP_TLAN_AUTOMGR::GetChaveServidor(Connection &c, int empresa, int tipo, int n)
{
    Q_UNUSED(tipo);
    return KeyService::reserve(c, empresa, TipoChave(), n < 1 ? 1 : n);
}

bool TZORV_EMP_TLAN_AUTOMGR::TemPlanoGLUVO(Connection &c, int processo)
{
    const QVariant n =
        Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM QWB_BASE_TPLANO WHERE BDCODPROCESSO = ?"), {processo});
    return n.toLongLong() > 0;
}

bool TZORV_EMP_TLAN_AUTOMGR::TemOnline(Connection &c, int empresa, qint64 chave)
{
    // A link row with an entry key means an entry was posted from it; a
    // claim still being written (no key yet) is not a posting to show.
    const QVariant pagamentos = Sql::scalar(c,
                                            QStringLiteral("SELECT COUNT(*) FROM TOL_ZORV_EMP_TLAN_AUTOPARPGTO WHERE "
                                                           "BDCODEMP = ? AND BDCHAVELAN = ? AND BDCHAVE IS NOT NULL"),
                                            {empresa, chave});
    if (pagamentos.toLongLong() > 0)
        return true;
    const QVariant provisoes = Sql::scalar(c,
                                           QStringLiteral("SELECT COUNT(*) FROM TOL_ZORV_EMP_TLAN_AUTO WHERE "
                                                          "BDCODEMP = ? AND BDCHAVELAN = ? AND BDCHAVE IS NOT NULL"),
                                           {empresa, chave});
    return provisoes.toLongLong() > 0;
}

void TZORV_EMP_TLAN_AUTOMGR::ChangesPreparing(Connection &c)
{
    // New rows without a key take the next ones of their company.
    ReservaChavesNovas(*this, c, QStringLiteral("BDCODEMP"), QStringLiteral("BDCHAVE"), TipoChave());
}

void TZORV_EMP_TLAN_AUTOMGR::ChangesApplied(Connection &c, const ChangeLog &log)
{
    // The instalments follow the header in the same transaction, so a save
    // never leaves them apart (and a refused last instalment undoes the save).
    const int iEmp = log.fieldIndex(u"BDCODEMP");
    const int iChave = log.fieldIndex(u"BDCHAVE");
    if (iEmp < 0 || iChave < 0)
        return;
    std::set<std::pair<int, qint64>> regenerar;
    for (const Change &ch : log.changes) {
        if (ch.kind == Change::Delete)
            continue;
        regenerar.insert({ch.newValues[std::size_t(iEmp)].toInt(), ch.newValues[std::size_t(iChave)].toLongLong()});
    }
    for (const auto &[empresa, chave] : regenerar)
        TZORV_EMP_TLAN_AUTOPARMGR::RegeneraParcelas(c, empresa, chave);
}

} // namespace zorv
