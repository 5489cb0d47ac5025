/*
 * Looks up cost centres in CENTROS_TPCC through the one dataset inherited from TDAOFactory. Each
 * lookup puts a new statement on that dataset, and the getters read whichever row it then stands
 * on, so a second lookup changes what they answer.
 */
#include "platform/accounting/TCentros_TPCCMGR.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Sql.h"

namespace zorv {

TCentros_TPCCMGR::TCentros_TPCCMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName)
    : TDAOFactory(owner, dataModuleName, dataSetName, QStringLiteral("CENTROS_TPCC"))
{
}

TCentros_TPCCMGR *TCentros_TPCCMGR::CreateMgr(QObject *owner, bool editing)
{
    return new TCentros_TPCCMGR(owner, frameworkDataModule(editing), QStringLiteral("tbTPCC"));
}

QString TCentros_TPCCMGR::ordemClassificacao() const
{
    // Classifications compare as bytes on both databases (see TContasPlanosMGR).
    return GetConnection().kind() == DatabaseKind::PostgreSQL ? QStringLiteral("BDCTALON COLLATE \"C\"")
                                                              : QStringLiteral("BDCTALON");
}

bool TCentros_TPCCMGR::getConta(int plano, int codigo)
{
    // The name column is aliased to BDNOMTPCC because GetNOMTPCC reads the field under that name;
    // the alias has to stay the same in both lookups.
    CommandText(QStringLiteral("SELECT BDCODTPCC, BDCTALON, BDNOMCTA AS BDNOMTPCC FROM CENTROS_TPCC "
                               "WHERE BDCODCENTRO = ? AND BDCODTPCC = ?"),
                eaNone, false, {plano, codigo});
    return !IsEmpty();
}

bool TCentros_TPCCMGR::getContasNivel(int plano, const QStringList &classificacoes)
{
    // Values are bound by position: the plan fills the first placeholder and the classifications
    // follow in list order, as in the statement below.
    QVariantList params{plano};
    for (const QString &c : classificacoes)
        params << c;
    // No classification selects nothing; the statement still opens the fields.
    const QString lista = classificacoes.isEmpty() ? QStringLiteral("NULL") : Sql::marcadores(int(classificacoes.size()));
    // Only the placeholders and the sort expression are put into the text; the classifications
    // themselves are bound.
    CommandText(QStringLiteral("SELECT BDCODTPCC, BDCTALON, BDNOMCTA AS BDNOMTPCC FROM CENTROS_TPCC "
                               "WHERE BDCODCENTRO = ? AND BDCTALON IN (%1) ORDER BY %2")
                    .arg(lista, ordemClassificacao()),
                eaNone, false, params);
    return !IsEmpty();
}

int TCentros_TPCCMGR::GetCODTPCC() const { return IsEmpty() ? 0 : FN(QStringLiteral("BDCODTPCC")).AsInteger(); }

// The classification is trimmed here, while GetNOMTPCC gives the name untrimmed.
QString TCentros_TPCCMGR::GetCTALON() const { return IsEmpty() ? QString() : FN(QStringLiteral("BDCTALON")).AsString().trimmed(); }

QString TCentros_TPCCMGR::GetNOMTPCC() const { return IsEmpty() ? QString() : FN(QStringLiteral("BDNOMTPCC")).AsString(); }

} // namespace zorv
