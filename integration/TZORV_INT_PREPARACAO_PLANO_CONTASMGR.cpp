/*
 * Keeps the preparation headers of a chart or plan: a common base class lists them, numbers them
 * and writes their audit records, and the chart class adds only its table, master column and name
 * query. An audit record is handed over before Commit, waits in the manager, and is written by
 * ChangesApplied along with the changes. When there was no change to carry it,
 * GravaRegistroPendente writes it instead. Both take the record out before writing, so whichever
 * runs first leaves nothing for the other.
 */
#include "integration/TZORV_INT_PREPARACAO_PLANO_CONTASMGR.h"

#include "platform/db/Connection.h"
#include "platform/db/DataModule.h"
#include "platform/db/KeyService.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"

namespace zorv {

TZORV_INT_PREPARACAO_DEPARAMGR::TZORV_INT_PREPARACAO_DEPARAMGR(QObject *owner, const QString &tabela,
                                                               const QString &colunaMestre,
                                                               const QString &dataModuleName,
                                                               const QString &dataSetName)
    : TDAOFactory(owner, dataModuleName, dataSetName, tabela), m_colunaMestre(colunaMestre)
{
}

// Spaces around the code are ignored: " 12 " lists chart 12, while "" or "12a" fails the
// conversion and is searched as -1. The query runs even then, so rows from an earlier selection do
// not stay behind.
bool TZORV_INT_PREPARACAO_DEPARAMGR::selectConsulta(const QString &plano)
{
    bool ok = false;
    const int codigo = plano.trimmed().toInt(&ok);
    // The table and column names are this class's own, never input.
    CommandText(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY BDCODPREP").arg(TableName(), m_colunaMestre), eaOpen,
                false, {ok ? codigo : -1});
    First();
    return !IsEmpty();
}

// Reading the highest stored number, raising the counter and reserving happen in one transaction.
// If 7 is the highest stored number, the counter is first lifted above 7, so a reservation of 3
// starts at 8 or later and the caller owns that number and the next two.
int TZORV_INT_PREPARACAO_DEPARAMGR::ChaveServidor(Connection &c, const QString &tabela, const QString &colunaMestre,
                                                  int plano, int n)
{
    Transaction tx(c);
    const qint64 maior =
        Sql::scalar(c, QStringLiteral("SELECT MAX(BDCODPREP) FROM %1 WHERE %2 = ?").arg(tabela, colunaMestre), {plano})
            .toLongLong();
    // MAX over no rows is null and becomes 0, so a chart without preparations leaves the counter
    // as it is.
    if (maior > 0)
        KeyService::ensureAbove(c, plano, tabela, maior);
    const qint64 primeira = KeyService::reserve(c, plano, tabela, n);
    tx.commit();
    return int(primeira);
}

void TZORV_INT_PREPARACAO_DEPARAMGR::GravaRegistroPendente()
{
    // Moving from an optional leaves it engaged with a moved-from value, so the reset is what
    // really empties the member and makes TemRegistroAuditoria answer false.
    std::optional<TLogEvent> registro = std::move(m_registro);
    m_registro.reset();
    if (!registro || !registro->GetGravarLog())
        return;
    // No Commit is carrying this record, so it gets a transaction of its own.
    Connection &c = GetConnection();
    Transaction tx(c);
    registro->Gravar(c);
    tx.commit();
}

void TZORV_INT_PREPARACAO_DEPARAMGR::ChangesApplied(Connection &c, const ChangeLog &log)
{
    // Taken out first: a record must never be written twice, not even by a
    // later Commit after this one failed.
    std::optional<TLogEvent> registro = std::move(m_registro);
    m_registro.reset();
    if (m_logAutomatico) {
        for (const Change &mudanca : log.changes) {
            if (mudanca.kind != Change::Insert)
                continue;
            TLogEvent automatico(TAcaoLog::Inclusao, TableName(), 0);
            // Names and values are paired by position, and the loop stops at the shorter list.
            // Each column gives one line, such as "BDCODPREP: 7"; a null reads "Vazio", whereas an
            // empty text leaves nothing after the colon.
            for (std::size_t i = 0; i < log.fields.size() && i < mudanca.newValues.size(); ++i) {
                const QVariant &v = mudanca.newValues[i];
                automatico.Add(log.fields[i].name + QStringLiteral(": ")
                               + (v.isNull() ? QStringLiteral("Vazio") : v.toString()));
            }
            automatico.Gravar(c);
        }
    }
    // Written in addition to the automatic records, not instead of them. A record whose
    // GetGravarLog is false is dropped, since it has already been taken out of the manager.
    if (registro && registro->GetGravarLog())
        registro->Gravar(c);
}

const QString &TZORV_INT_PREPARACAO_PLANO_CONTASMGR::Tabela()
{
    static const QString t = QStringLiteral("ZORV_INT_PREPARACAO_PLANO_CONTAS");
    return t;
}

TZORV_INT_PREPARACAO_PLANO_CONTASMGR::TZORV_INT_PREPARACAO_PLANO_CONTASMGR(QObject *owner,
                                                                           const QString &dataModuleName,
                                                                           const QString &dataSetName)
    : TZORV_INT_PREPARACAO_DEPARAMGR(owner, Tabela(), QStringLiteral("BDCODPLAPADRAO"), dataModuleName, dataSetName)
{
}

TZORV_INT_PREPARACAO_PLANO_CONTASMGR *TZORV_INT_PREPARACAO_PLANO_CONTASMGR::CreateMgr(QObject *owner, bool edicao)
{
    const QString dm = dataModuleFor(edicao, QStringLiteral("dmZorvantA"), QStringLiteral("dmZorvantaConsulta"));
    const QString ds = QStringLiteral("tbZORV_INT_PREPARACAO_PLANO_CONTAS");
    return new TZORV_INT_PREPARACAO_PLANO_CONTASMGR(owner, TDataModule::ComTemplate(dm, ds), ds);
}

int TZORV_INT_PREPARACAO_PLANO_CONTASMGR::GetChaveServidor(int plano, int n)
{
    return GetChaveServidor(GetConnection(), plano, n);
}

int TZORV_INT_PREPARACAO_PLANO_CONTASMGR::GetChaveServidor(Connection &c, int plano, int n)
{
    return ChaveServidor(c, Tabela(), QStringLiteral("BDCODPLAPADRAO"), plano, n);
}

QString TZORV_INT_PREPARACAO_PLANO_CONTASMGR::NomePlano(Connection &c, int plano)
{
    return Sql::scalar(c, QStringLiteral("SELECT TB.BDNOME FROM TPLANO_PADRAO TB WHERE TB.BDCODPLAPADRAO = ?"), {plano})
        .toString();
}

} // namespace zorv
