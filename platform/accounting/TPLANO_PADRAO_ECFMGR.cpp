/*
 * Reads the referential plans of TPLANO_PADRAO_ECF as rows of text and finds a plan's name among
 * them. The owner overload of GetListaContaReferencialECF only resolves the connection and hands
 * over to the Connection one. NomePlano works on rows already read, so one query can serve many
 * lookups.
 */
#include "platform/accounting/TPLANO_PADRAO_ECFMGR.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/DataModule.h"
#include "platform/db/Sql.h"

#include <QSqlQuery>

namespace zorv {

const QString &TPLANO_PADRAO_ECFMGR::Tabela()
{
    static const QString t = QStringLiteral("TPLANO_PADRAO_ECF");
    return t;
}

TPLANO_PADRAO_ECFMGR::TPLANO_PADRAO_ECFMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName)
    : TDAOFactory(owner, dataModuleName, dataSetName, Tabela())
{
}

TPLANO_PADRAO_ECFMGR *TPLANO_PADRAO_ECFMGR::CreateMgr(QObject *owner, bool editing)
{
    const QString dm = dataModuleFor(editing, QStringLiteral("dmQZM"), QStringLiteral("dmQZMConsulta"));
    const QString ds = QStringLiteral("tbTPLANO_PADRAO_ECF");
    return new TPLANO_PADRAO_ECFMGR(owner, TDataModule::ComTemplate(dm, ds), ds);
}

TArrayOfArrayOfString TPLANO_PADRAO_ECFMGR::GetListaContaReferencialECF(QObject *owner)
{
    return GetListaContaReferencialECF(ConexaoDoDono(owner));
}

TArrayOfArrayOfString TPLANO_PADRAO_ECFMGR::GetListaContaReferencialECF(Connection &c)
{
    TArrayOfArrayOfString out;
    // The columns are selected in the order of ColunaLista, by which the rows are indexed; change
    // both together.
    QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDCODPLAPADRAOREF, BDNOME, BDAPELIDO, BDCODEXP FROM TPLANO_PADRAO_ECF "
                                               "ORDER BY BDCODPLAPADRAOREF"));
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
    return out;
}

// Codes are compared as numbers, so \"01\" matches 1. A row too short to hold a name is skipped
// before any column is read.
QString TPLANO_PADRAO_ECFMGR::NomePlano(const TArrayOfArrayOfString &lista, int planoReferencial)
{
    for (const QStringList &linha : lista)
        if (linha.size() > lcNome && linha.at(lcCodigo).toInt() == planoReferencial)
            return linha.at(lcNome);
    return QString();
}

} // namespace zorv
