/*
 * Loads and saves one report screen's settings for one company through a single working copy,
 * m_config. SelectConfig fills it and sets its key, the caller changes it through Config(), and
 * Commit writes it back whole.
 */
#include "platform/accounting/TConfigRelatoriosMGR.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/rtl/HostGlobals.h"

#include <QDateTime>
#include <QSqlQuery>

namespace zorv {

namespace {

QString textoFlag(bool b) { return b ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); }

// NULL or any text other than TRUE, in whatever case, reads as false.
bool flagDoTexto(const QVariant &v) { return v.toString().trimmed().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0; }

} // namespace

TConfigRelatoriosMGR::TConfigRelatoriosMGR(QObject *owner) : m_c(&ConexaoDoDono(owner)) {}

bool TConfigRelatoriosMGR::SelectConfig(const QString &classe, int empresa)
{
    // Starting from a fresh object keeps values of an earlier selection from leaking into this one
    // when no row is found.
    m_config = TCONFIG_RELATORIOS();
    m_config.SetCLASSE(classe);
    m_config.SetCODEMP(empresa);
    QSqlQuery q = Sql::query(*m_c,
                             QStringLiteral("SELECT BDPAGINICONREL, BDFOLHA, BDFRENTEVERSO, BDORIENTACAO, BDSINAIS FROM "
                                            "TCONFIG_RELATORIOS WHERE BDCLASSE = ? AND BDCODEMP = ?"),
                             {classe, empresa});
    if (!q.next())
        return false;
    // The setters bring stored values into range: a first page of 0 or NULL becomes 1, and an
    // orientation of 5 becomes -1. A NULL orientation reads as 0, which is portrait.
    m_config.SetPAGINICONREL(q.value(0).toInt());
    m_config.SetFOLHA(flagDoTexto(q.value(1)));
    m_config.SetFRENTEVERSO(flagDoTexto(q.value(2)));
    m_config.SetORIENTACAO(q.value(3).toInt());
    m_config.SetSINAIS(q.value(4).toInt());
    return true;
}

void TConfigRelatoriosMGR::Commit()
{
    const TCONFIG_RELATORIOS &c = m_config;
    // ON CONFLICT needs a unique key on exactly BDCLASSE and BDCODEMP. The bound values must keep
    // the order of the column list; the time and user of the change are taken at this moment, not
    // from m_config.
    Sql::exec(*m_c,
              QStringLiteral("INSERT INTO TCONFIG_RELATORIOS (BDCLASSE, BDCODEMP, BDPAGINICONREL, BDFOLHA, BDFRENTEVERSO, "
                             "BDORIENTACAO, BDSINAIS, BDDATAALTERACAO, BDCODUSU) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) "
                             "ON CONFLICT (BDCLASSE, BDCODEMP) DO UPDATE SET BDPAGINICONREL = excluded.BDPAGINICONREL, "
                             "BDFOLHA = excluded.BDFOLHA, BDFRENTEVERSO = excluded.BDFRENTEVERSO, "
                             "BDORIENTACAO = excluded.BDORIENTACAO, BDSINAIS = excluded.BDSINAIS, "
                             "BDDATAALTERACAO = excluded.BDDATAALTERACAO, BDCODUSU = excluded.BDCODUSU"),
              {c.GetCLASSE(), c.GetCODEMP(), c.GetPAGINICONREL(), textoFlag(c.GetFOLHA()), textoFlag(c.GetFRENTEVERSO()),
               c.GetORIENTACAO(), c.GetSINAIS(), Dialect::timestampValue(QDateTime::currentDateTime()),
               hostGlobals().WP_CODIGOUSUARIO});
}

} // namespace zorv
