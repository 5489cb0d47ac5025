/*
 * Opens, checks and deletes the closing preparation rows of an online plan. GetPreparacao and
 * AbrePeriodo load this manager's own dataset, by period kind or by key, and leave it on the first
 * row for the caller to read by column name. The static methods leave that dataset alone and query
 * the connection directly, so they see what is in the table, not edits still held by a manager.
 */
#include "period_end/ZORV_EMPRESAS_TENCEXE_PREPDBMGR.h"

#include "period_end/PreparacaoEncerramentoRegras.h"
#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"

namespace zorv {

const QString &TZORV_EMPRESAS_TENCEXE_PREPMGR::Tabela()
{
    static const QString t = QStringLiteral("ZORV_EMPRESAS_TENCEXE_PREP");
    return t;
}

TZORV_EMPRESAS_TENCEXE_PREPMGR::TZORV_EMPRESAS_TENCEXE_PREPMGR(QObject *owner, TTypePost typePost)
    : TDAOFactory(owner, QString(), QStringLiteral("tbTENCEXEPREP"), Tabela(), dtFireBird, typePost)
{
}

// The editing flag is ignored; the manager is created with the default tpTable posting.
TZORV_EMPRESAS_TENCEXE_PREPMGR *TZORV_EMPRESAS_TENCEXE_PREPMGR::CreateMgr(QObject *owner, bool)
{
    return new TZORV_EMPRESAS_TENCEXE_PREPMGR(owner);
}

bool TZORV_EMPRESAS_TENCEXE_PREPMGR::GetPreparacao(int planoOnline, int tipo)
{
    CommandText(QStringLiteral("SELECT * FROM ZORV_EMPRESAS_TENCEXE_PREP WHERE BDCODPLANOONLINE = ? AND BDTIPO = ? "
                               "ORDER BY BDCHAVEZER"),
                eaOpen, false, {planoOnline, tipo});
    First();
    return !IsEmpty();
}

void TZORV_EMPRESAS_TENCEXE_PREPMGR::AbrePeriodo(int planoOnline, int chave)
{
    CommandText(
        QStringLiteral("SELECT * FROM ZORV_EMPRESAS_TENCEXE_PREP WHERE BDCODPLANOONLINE = ? AND BDCHAVEZER = ?"),
        eaOpen, false, {planoOnline, chave});
    First();
}

bool TZORV_EMPRESAS_TENCEXE_PREPMGR::TemPreparacaoCompleta(int planoOnline, int periodicidade)
{
    Connection *c = Connection::defaultConnection();
    // Without a default connection the answer is false, the same as for an incomplete preparation.
    return c && TemPreparacaoCompleta(*c, planoOnline, periodicidade);
}

bool TZORV_EMPRESAS_TENCEXE_PREPMGR::TemPreparacaoCompleta(Connection &c, int planoOnline, int periodicidade)
{
    const QList<int> tipos = TiposDaPeriodicidade(periodicidade);
    if (tipos.isEmpty() || planoOnline <= 0)
        return false;
    // The kinds of the periodicity that have a filled row; complete when
    // every one of them does.
    const int ate = tipos.last(), de = tipos.first();
    // The range test relies on the kinds being in ascending order without gaps. Quarterly needs
    // kinds 1 to 4, so the count must reach 4; if the third quarter has no history it is 3 and the
    // preparation is incomplete. DISTINCT keeps duplicate rows of one kind from making up for a
    // missing one, and null counts as unfilled just like 0.
    const int preenchidos =
        Sql::scalar(c,
                    QStringLiteral("SELECT COUNT(DISTINCT BDTIPO) FROM ZORV_EMPRESAS_TENCEXE_PREP "
                                   "WHERE BDCODPLANOONLINE = ? AND BDTIPO BETWEEN ? AND ? "
                                   "AND COALESCE(BDCODTPLA, 0) > 0 AND COALESCE(BDCODTPHI, 0) > 0"),
                    {planoOnline, de, ate})
            .toInt();
    return preenchidos == tipos.size();
}

bool TZORV_EMPRESAS_TENCEXE_PREPMGR::PlanosDoPlanoOnline(Connection &c, int planoOnline, int *planoContas,
                                                         int *planoHistorico)
{
    int plano = 0, historico = 0;
    bool existe = false;
    if (planoOnline > 0) {
        QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDCODPLAPADRAO FROM TPLANO_CONF_ONLINE WHERE BDCODPLANOONLINE = ?"),
                                 {planoOnline});
        if (q.next()) {
            // Existence depends on the plan row alone; a null chart or no company with a history
            // plan still returns true, with 0 in that output.
            existe = true;
            plano = q.value(0).toInt();
            historico = Sql::scalar(c,
                                    QStringLiteral("SELECT BDCODHIST FROM TEMPRESAS WHERE BDCODPLANOONLINE = ? "
                                                   "AND COALESCE(BDCODHIST, 0) > 0 ORDER BY BDCODEMP LIMIT 1"),
                                    {planoOnline})
                            .toInt();
        }
    }
    // Either pointer may be null. Outputs that are passed are written even when the plan is not
    // found, so the caller gets 0 and not an old value.
    if (planoContas)
        *planoContas = plano;
    if (planoHistorico)
        *planoHistorico = historico;
    return existe;
}

// Returns 0 when the plan had no rows, which is not an error.
int TZORV_EMPRESAS_TENCEXE_PREPMGR::ExcluiPreparacao(Connection &c, int planoOnline)
{
    Transaction tx(c);
    const int n = Sql::exec(c, QStringLiteral("DELETE FROM ZORV_EMPRESAS_TENCEXE_PREP WHERE BDCODPLANOONLINE = ?"),
                            {planoOnline});
    tx.commit();
    return n;
}

} // namespace zorv
