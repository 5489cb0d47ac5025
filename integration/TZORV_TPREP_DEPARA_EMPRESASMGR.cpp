/*
 * Serves the company mapping in two ways: SelectConsulta opens it in the manager's own dataset for
 * a screen, while Carrega and Lista are static, query the table on the caller's connection and
 * return plain structs. The only state added to the base is a pending audit record.
 * ChangesApplied, the commit hook, takes that record and writes it on the connection it receives.
 */
#include "integration/TZORV_TPREP_DEPARA_EMPRESASMGR.h"

#include "platform/db/Connection.h"
#include "platform/db/DataModule.h"
#include "platform/db/Sql.h"

namespace zorv {

const QString &TZORV_TPREP_DEPARA_EMPRESASMGR::Tabela()
{
    // Built once, on the first call, so the returned reference stays valid for later callers.
    static const QString t = QStringLiteral("ZORV_TPREP_DEPARA_EMPRESAS");
    return t;
}

TZORV_TPREP_DEPARA_EMPRESASMGR::TZORV_TPREP_DEPARA_EMPRESASMGR(QObject *owner, const QString &dataModuleName,
                                                               const QString &dataSetName)
    : TDAOFactory(owner, dataModuleName, dataSetName, Tabela())
{
}

TZORV_TPREP_DEPARA_EMPRESASMGR *TZORV_TPREP_DEPARA_EMPRESASMGR::CreateMgr(QObject *owner, bool editing)
{
    const QString dm = dataModuleFor(editing, QStringLiteral("dmZorvantA"), QStringLiteral("dmZorvantaConsulta"));
    const QString ds = QStringLiteral("tbZORV_TPREP_DEPARA_EMPRESAS");
    return new TZORV_TPREP_DEPARA_EMPRESASMGR(owner, TDataModule::ComTemplate(dm, ds), ds);
}

bool TZORV_TPREP_DEPARA_EMPRESASMGR::SelectConsulta(const QString &filtro)
{
    const QString f = filtro.trimmed();
    if (f.isEmpty() || f == QLatin1String("#")) {
        CommandText(QStringLiteral("SELECT * FROM ZORV_TPREP_DEPARA_EMPRESAS ORDER BY BDCODEMP"), eaOpen);
    } else {
        bool ok = false;
        // ok turns false for text such as "12a" or a number too large for int, and -1 is then
        // bound; "12" binds 12.
        const int empresa = f.toInt(&ok);
        // Not a code: no row rather than every row.
        CommandText(QStringLiteral("SELECT * FROM ZORV_TPREP_DEPARA_EMPRESAS WHERE BDCODEMP = ? ORDER BY BDCODEMP"),
                    eaOpen, false, {ok ? empresa : -1});
    }
    First();
    return !IsEmpty();
}

std::optional<DeParaEmpresa> TZORV_TPREP_DEPARA_EMPRESASMGR::Carrega(Connection &c, int empresa)
{
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDCODCONTABIL, BDCODFILIAL FROM ZORV_TPREP_DEPARA_EMPRESAS "
                                            "WHERE BDCODEMP = ?"),
                             {empresa});
    if (!q.next())
        return std::nullopt;
    // The values follow the struct's field order: company, accounting code, branch. A null column
    // reads as 0.
    return DeParaEmpresa{empresa, q.value(0).toInt(), q.value(1).toInt()};
}

std::vector<DeParaEmpresa> TZORV_TPREP_DEPARA_EMPRESASMGR::Lista(Connection &c)
{
    std::vector<DeParaEmpresa> out;
    QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDCODEMP, BDCODCONTABIL, BDCODFILIAL "
                                               "FROM ZORV_TPREP_DEPARA_EMPRESAS ORDER BY BDCODEMP"));
    while (q.next())
        out.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt()});
    return out;
}

void TZORV_TPREP_DEPARA_EMPRESASMGR::ChangesApplied(Connection &c, const ChangeLog &)
{
    // Taken out first: a record must never be written twice, not even by a
    // later Commit after this one failed.
    std::optional<TLogEvent> registro = std::move(m_registro);
    // Moving from an optional leaves it engaged with a moved-from value, so TemRegistroAuditoria
    // would still answer true without this reset.
    m_registro.reset();
    // A record whose GetGravarLog is false is dropped here without being written.
    if (registro && registro->GetGravarLog())
        registro->Gravar(c);
}

} // namespace zorv
