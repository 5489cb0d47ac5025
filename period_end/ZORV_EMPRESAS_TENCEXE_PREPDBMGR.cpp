#include "period_end/ZORV_EMPRESAS_TENCEXE_PREPDBMGR.h"

#include "period_end/PreparacaoEncerramentoRegras.h"
#include "platform/db/Connection.h"
#include "platform/db/Sql.h"

namespace zorv {

const QString &TZORV_EMPRESAS_TENCEXE_PREPMGR::Tabela()
{
    static const QString t = QStringLiteral("ZORV_EMPRESAS_TENCEXE_PREP");
    return t;
}

TZORV_EMPRESAS_TENCEXE_PREPMGR::TZORV_EMPRESAS_TENCEXE_PREPMGR(QObject *owner)
    : TDAOFactory(owner, QString(), QStringLiteral("tbTENCEXEPREP"), Tabela())
{
}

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
    const int preenchidos =
        Sql::scalar(c,
                    QStringLiteral("SELECT COUNT(DISTINCT BDTIPO) FROM ZORV_EMPRESAS_TENCEXE_PREP "
                                   "WHERE BDCODPLANOONLINE = ? AND BDTIPO BETWEEN ? AND ? "
                                   "AND COALESCE(BDCODTPLA, 0) > 0 AND COALESCE(BDCODTPHI, 0) > 0"),
                    {planoOnline, de, ate})
            .toInt();
    return preenchidos == tipos.size();
}

} // namespace zorv
