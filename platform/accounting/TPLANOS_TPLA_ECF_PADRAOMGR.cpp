/*
 * Looks up the accounts of a referential plan in PLANOS_TPLA_ECF_PADRAO and writes nothing to that
 * table. There are two routes: GetConsulta opens a plan's accounts in the manager's dataset, where
 * FindKey then searches by account code, while GetCampoContaRef reads a single column straight
 * from the database and needs no open list. GetConsulta has to run before FindKey, because it also
 * creates the index the search uses.
 */
#include "platform/accounting/TPLANOS_TPLA_ECF_PADRAOMGR.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/DataModule.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"

namespace zorv {

const QString &TPLANOS_TPLA_ECF_PADRAOMGR::Tabela()
{
    static const QString t = QStringLiteral("PLANOS_TPLA_ECF_PADRAO");
    return t;
}

TPLANOS_TPLA_ECF_PADRAOMGR::TPLANOS_TPLA_ECF_PADRAOMGR(QObject *owner, const QString &dataModuleName,
                                                       const QString &dataSetName)
    : TDAOFactory(owner, dataModuleName, dataSetName, Tabela())
{
}

TPLANOS_TPLA_ECF_PADRAOMGR *TPLANOS_TPLA_ECF_PADRAOMGR::CreateMgr(QObject *owner, bool editing)
{
    const QString dm = dataModuleFor(editing, QStringLiteral("dmQZM"), QStringLiteral("dmQZMConsulta"));
    const QString ds = QStringLiteral("tbPLANOS_TPLA_ECF_PADRAO");
    return new TPLANOS_TPLA_ECF_PADRAOMGR(owner, TDataModule::ComTemplate(dm, ds), ds);
}

bool TPLANOS_TPLA_ECF_PADRAOMGR::GetConsulta(int planoReferencial, int ano, int reservado)
{
    Q_UNUSED(reservado);
    Connection &c = GetConnection();
    QString sql = QStringLiteral(
        "SELECT RPA.BDCODPLAPADRAOREF, RPA.BDCODTPLAREF, RPA.BDCTALON, RPA.BDNOMCTA, RPA.BDTIPCTA, RPA.BDGRPCTA, "
        "GRP.BDNOME, RPA.BDANOINIVALIDADE, RPA.BDANOFIMVALIDADE, RPA.BDDTFIMVALIDADE "
        "FROM PLANOS_TPLA_ECF_PADRAO RPA LEFT JOIN TGRUPOCTA_ECF GRP ON GRP.BDCODGRUPOCTA = RPA.BDGRPCTA "
        "WHERE RPA.BDCODPLAPADRAOREF = ?");
    QVariantList params{planoReferencial};
    // A year of 0 or less lists the accounts of every period. Otherwise an account valid from 2020
    // to 2022 is listed for 2022 but not for 2023, and a null last year means no end. A null first
    // year fails the comparison and leaves the account out.
    if (ano > 0) {
        sql += QStringLiteral(" AND RPA.BDANOINIVALIDADE <= ? AND (RPA.BDANOFIMVALIDADE IS NULL OR RPA.BDANOFIMVALIDADE >= ?)");
        params << ano << ano;
    }
    // Classifications compare as bytes on both databases.
    sql += c.kind() == DatabaseKind::PostgreSQL ? QStringLiteral(" ORDER BY RPA.BDCTALON COLLATE \"C\"")
                                                : QStringLiteral(" ORDER BY RPA.BDCTALON");
    CommandText(sql, eaOpen, false, params);
    // The dataset keeps its index definitions from one statement to the next.
    if (!m_indiceCriado) {
        // Created on the first call only, since the definition survives later statements.
        DataSet().AddIndex(QStringLiteral("iIndex"), QStringLiteral("BDCODTPLAREF"), IndexOptions{true, false});
        m_indiceCriado = true;
    }
    First();
    return !IsEmpty();
}

bool TPLANOS_TPLA_ECF_PADRAOMGR::FindKey(const QVariant &contaReferencial)
{
    ClientDataSet &ds = DataSet();
    // Without open rows there is nothing to search, and the answer is simply false.
    if (!ds.Active() || ds.IsEmpty())
        return false;
    bool ok = false;
    const qlonglong codigo = contaReferencial.toString().trimmed().toLongLong(&ok);
    if (!ok || codigo <= 0)
        return false;
    const int antes = ds.GetRecNo();
    const QString indiceAnterior = ds.IndexName();
    // The key search compares its value with the field of the active index, so the index over
    // BDCODTPLAREF must be in force, not the classification order of the query.
    if (indiceAnterior != QLatin1String("iIndex"))
        ds.SetIndexName(QStringLiteral("iIndex"));
    if (ds.FindKey({codigo}))
        return true;
    ds.SetRecNo(antes);
    return false;
}

// These names are placed into the SQL text by GetCampoContaRef, so the list must hold only real
// columns of this table. The group name that GetConsulta shows is absent because it comes from a
// joined table.
const QStringList &TPLANOS_TPLA_ECF_PADRAOMGR::ColunasConsultaveis()
{
    static const QStringList colunas = {
        QStringLiteral("BDCODPLAPADRAOREF"), QStringLiteral("BDCODTPLAREF"),     QStringLiteral("BDCTALON"),
        QStringLiteral("BDNOMCTA"),          QStringLiteral("BDTIPCTA"),         QStringLiteral("BDGRPCTA"),
        QStringLiteral("BDANOINIVALIDADE"),  QStringLiteral("BDANOFIMVALIDADE"), QStringLiteral("BDDTFIMVALIDADE"),
    };
    return colunas;
}

QVariant TPLANOS_TPLA_ECF_PADRAOMGR::GetCampoContaRef(QObject *owner, const QString &coluna, int planoReferencial,
                                                      const QVariant &contaReferencial)
{
    return GetCampoContaRef(ConexaoDoDono(owner), coluna, planoReferencial, contaReferencial);
}

QVariant TPLANOS_TPLA_ECF_PADRAOMGR::GetCampoContaRef(Connection &c, const QString &coluna, int planoReferencial,
                                                      const QVariant &contaReferencial)
{
    const QString nome = coluna.trimmed().toUpper();
    // The column is checked before the account code, so a wrong name throws even when the account
    // is blank.
    if (!ColunasConsultaveis().contains(nome))
        throw EDatabase(QStringLiteral("A coluna \"%1\" não pode ser consultada no plano referencial.").arg(coluna));
    bool ok = false;
    // Going through text accepts a number as well as typed text: 12 and " 12 " both give 12. A
    // classification such as "1.01" does not convert and gives null.
    const qlonglong codigo = contaReferencial.toString().trimmed().toLongLong(&ok);
    if (!ok || codigo <= 0)
        return QVariant();
    // Null also comes back when the plan has no such account or the column itself is empty; the
    // caller cannot tell these cases apart.
    return Sql::scalar(
        c,
        QStringLiteral("SELECT %1 FROM PLANOS_TPLA_ECF_PADRAO WHERE BDCODPLAPADRAOREF = ? AND BDCODTPLAREF = ?").arg(nome),
        {planoReferencial, codigo});
}

} // namespace zorv
