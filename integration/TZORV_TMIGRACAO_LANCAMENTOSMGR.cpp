/*
 * Manages the entry-migration definitions of an accounting plan: listing, numbering, looking up
 * the plan's chart and history codes, and the work that must accompany a commit. That work is in
 * ChangesApplied, which receives the applied changes, removes the companies of deleted definitions
 * and then writes the audit. It writes either the one record handed over beforehand or, failing
 * that, an automatic record per change when that option is on.
 */
#include "integration/TZORV_TMIGRACAO_LANCAMENTOSMGR.h"

#include "platform/db/Connection.h"
#include "platform/db/DataModule.h"
#include "platform/db/KeyService.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"

namespace zorv {

namespace {

// Returns "" when the column is not in the log or the row has fewer values than columns. The
// negative index has to be tested first, as the cast to size_t would turn it into a huge number.
QString tmigLancMgr_Texto(const ChangeLog &log, const std::vector<QVariant> &valores, const char *campo)
{
    const int i = log.fieldIndex(QString::fromLatin1(campo));
    if (i < 0 || std::size_t(i) >= valores.size())
        return QString();
    return valores[std::size_t(i)].toString();
}

} // namespace

const QString &TZORV_TMIGRACAO_LANCAMENTOSMGR::Tabela()
{
    static const QString t = QStringLiteral("ZORV_TMIGRACAO_LANCAMENTOS");
    return t;
}

TZORV_TMIGRACAO_LANCAMENTOSMGR::TZORV_TMIGRACAO_LANCAMENTOSMGR(QObject *owner, const QString &dataModuleName,
                                                               const QString &dataSetName)
    : TDAOFactory(owner, dataModuleName, dataSetName, Tabela())
{
}

TZORV_TMIGRACAO_LANCAMENTOSMGR *TZORV_TMIGRACAO_LANCAMENTOSMGR::CreateMgr(QObject *owner, bool editing)
{
    const QString dm = dataModuleFor(editing, QStringLiteral("dmZorvantA"), QStringLiteral("dmZorvantaConsulta"));
    const QString ds = QStringLiteral("tbZORV_TMIGRACAO_LANCAMENTOS");
    return new TZORV_TMIGRACAO_LANCAMENTOSMGR(owner, TDataModule::ComTemplate(dm, ds), ds);
}

// Opens no transaction and does not compare with the codes already stored, unlike the numbering of
// the preparations. The result is the first of `quantidade` codes.
int TZORV_TMIGRACAO_LANCAMENTOSMGR::GetChaveServidor(Connection &c, int plano, int quantidade)
{
    return int(KeyService::reserve(c, plano, Tabela(), quantidade));
}

bool TZORV_TMIGRACAO_LANCAMENTOSMGR::SelectConsulta(int plano)
{
    CommandText(QStringLiteral("SELECT * FROM ZORV_TMIGRACAO_LANCAMENTOS WHERE BDCODPLANOONLINE = ? ORDER BY BDCODIGO"),
                eaOpen, false, {plano});
    First();
    return !IsEmpty();
}

// Each output pointer may be null when the caller does not need that value. The others are always
// filled, with 0 or "" when the plan does not exist, so the return value is what tells a missing
// plan from one with empty columns.
bool TZORV_TMIGRACAO_LANCAMENTOSMGR::PlanosDoPlanoOnline(Connection &c, int planoOnline, int *planoContas,
                                                          int *planoHistorico, QString *descricao)
{
    int plano = 0, historico = 0;
    QString texto;
    bool existe = false;
    if (planoOnline > 0) {
        QSqlQuery q = Sql::query(c,
                                 QStringLiteral("SELECT BDCODPLAPADRAO, BDDESCRICAO FROM TPLANO_CONF_ONLINE "
                                                "WHERE BDCODPLANOONLINE = ?"),
                                 {planoOnline});
        if (q.next()) {
            existe = true;
            plano = q.value(0).toInt();
            texto = q.value(1).toString();
            // The history code is taken from the plan's companies: the lowest company code with a
            // positive value wins. If company 3 has 0, company 5 has 12 and company 8 has 4, the
            // answer is 12. When no company has one, the null result becomes 0.
            historico = Sql::scalar(c,
                                    QStringLiteral("SELECT BDCODHIST FROM TEMPRESAS WHERE BDCODPLANOONLINE = ? "
                                                   "AND COALESCE(BDCODHIST, 0) > 0 ORDER BY BDCODEMP LIMIT 1"),
                                    {planoOnline})
                            .toInt();
        }
    }
    if (planoContas)
        *planoContas = plano;
    if (planoHistorico)
        *planoHistorico = historico;
    if (descricao)
        *descricao = texto;
    return existe;
}

void TZORV_TMIGRACAO_LANCAMENTOSMGR::ChangesApplied(Connection &c, const ChangeLog &log)
{
    // A deleted definition takes its companies with it.
    for (const Change &ch : log.changes) {
        if (ch.kind != Change::Delete)
            continue;
        // The key is read from the old values because they describe the row as it was before the
        // deletion. Plan and code are both needed, since a code alone may exist under several
        // plans.
        Sql::exec(c, QStringLiteral("DELETE FROM ZORV_TMIGRACAO_EMPRESAS WHERE BDCODPLANOONLINE = ? AND BDCODIGO = ?"),
                  {tmigLancMgr_Texto(log, ch.oldValues, "BDCODPLANOONLINE").toInt(),
                   tmigLancMgr_Texto(log, ch.oldValues, "BDCODIGO").toInt()});
    }
    // Taken out first: a record is never written twice, not even by a later
    // Commit after this one failed.
    std::optional<TLogEvent> registro = std::move(m_registro);
    m_registro.reset();
    // A record handed over replaces the automatic ones for the whole commit, even when its
    // GetGravarLog is false and nothing is written.
    if (registro) {
        if (registro->GetGravarLog())
            registro->Gravar(c);
        return;
    }
    if (!m_logAutomatico)
        return;
    for (const Change &ch : log.changes) {
        // A deletion is described by the values the row had; an insert or a change by its new
        // ones.
        const std::vector<QVariant> &v = ch.kind == Change::Delete ? ch.oldValues : ch.newValues;
        TLogEvent r(ch.kind == Change::Insert   ? TAcaoLog::Inclusao
                    : ch.kind == Change::Delete ? TAcaoLog::Exclusao
                                                : TAcaoLog::Alteracao,
                    Tabela(), 0);
        r.Add(QStringLiteral("Plano de contabilização: ") + tmigLancMgr_Texto(log, v, "BDCODPLANOONLINE"));
        r.Add(QStringLiteral("Código: ") + tmigLancMgr_Texto(log, v, "BDCODIGO"));
        r.Add(QStringLiteral("Descrição: ") + tmigLancMgr_Texto(log, v, "BDDESCRICAO"));
        r.Gravar(c);
    }
}

} // namespace zorv
