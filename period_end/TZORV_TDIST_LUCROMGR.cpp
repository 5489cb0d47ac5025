/*
 * Stores and reads profit distribution headers. One column list serves the insert and the full-row
 * selects, and the row reader picks values by position in that same order, so all of these have to
 * change together. A run takes its key from ReservaChave first, because Insere writes whatever key
 * the row already carries. LePeriodo and AbreDistribuicoes build their SQL in one helper, so the
 * returned list and the open dataset select the same rows in the same order.
 */
#include "period_end/TZORV_TDIST_LUCROMGR.h"

#include "platform/db/KeyService.h"
#include "platform/db/Sql.h"

#include <QSqlQuery>

namespace zorv {

namespace {

// The order is a contract: Insere binds thirteen values in it and distLucroMgrLinha reads
// positions 0 to 12. A new column belongs at the end, with its placeholder, bound value and read.
const QString &distLucroMgrColunas()
{
    static const QString colunas = QStringLiteral(
        "BDCODEMP, BDDISTLUCRO, BDDATAINI, BDDATAFIN, BDDATAREC, BDCONTABILIZACAO, BDCODPLAPADRAO, BDCODTPLA, "
        "BDZERAMENTO, BDTIPSAL, BDVLRSAL, BDCOMPENVIO, BDCONTABILIZADO");
    return colunas;
}

// An invalid date becomes SQL null; a valid one is bound as ISO text such as 2024-03-31.
QVariant distLucroMgrData(const QDate &d) { return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant(); }

QDate distLucroMgrLeData(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    // Text may carry a time, so only the first ten characters are parsed: "2024-03-31T00:00:00"
    // gives 31 March 2024. Unparsable text gives an invalid date.
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

TZORV_TDIST_LUCRO distLucroMgrLinha(const QSqlQuery &q)
{
    TZORV_TDIST_LUCRO r;
    r.BDCODEMP = q.value(0).toInt();
    r.BDDISTLUCRO = q.value(1).toLongLong();
    r.BDDATAINI = distLucroMgrLeData(q.value(2));
    r.BDDATAFIN = distLucroMgrLeData(q.value(3));
    r.BDDATAREC = distLucroMgrLeData(q.value(4));
    r.BDCONTABILIZACAO = q.value(5).toInt();
    r.BDCODPLAPADRAO = q.value(6).toInt();
    r.BDCODTPLA = q.value(7).toInt();
    // Padding and letter case are ignored; null or any text other than TRUE reads as false.
    r.BDZERAMENTO = q.value(8).toString().trimmed().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
    r.BDTIPSAL = q.value(9).toInt();
    // The amount travels as its raw integer, matching raw() in Insere, so no floating-point
    // rounding enters on the way in or out.
    r.BDVLRSAL = Currency::fromRaw(q.value(10).toLongLong());
    r.BDCOMPENVIO = q.value(11).isNull() ? 0 : q.value(11).toInt();
    r.BDCONTABILIZADO = q.value(12).toInt();
    return r;
}

} // namespace

TZORV_TDIST_LUCROMGR::TZORV_TDIST_LUCROMGR(QObject *owner, bool /*editing*/)
    : TDAOFactory(owner, QString(), QStringLiteral("tbZORV_TDIST_LUCRO"), QStringLiteral("ZORV_TDIST_LUCRO"))
{
}

qint64 TZORV_TDIST_LUCROMGR::ReservaChave(Connection &c, int empresa)
{
    return KeyService::reserve(c, empresa, QStringLiteral("ZORV_TDIST_LUCRO"));
}

void TZORV_TDIST_LUCROMGR::Insere(Connection &c, const TZORV_TDIST_LUCRO &r)
{
    // An account or sending competence of zero or less is stored as null, and distLucroMgrLinha
    // turns that null back into 0.
    Sql::exec(c,
              QStringLiteral("INSERT INTO ZORV_TDIST_LUCRO (") + distLucroMgrColunas() +
                  QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {r.BDCODEMP, r.BDDISTLUCRO, distLucroMgrData(r.BDDATAINI), distLucroMgrData(r.BDDATAFIN),
               distLucroMgrData(r.BDDATAREC), r.BDCONTABILIZACAO, r.BDCODPLAPADRAO,
               r.BDCODTPLA > 0 ? QVariant(r.BDCODTPLA) : QVariant(),
               r.BDZERAMENTO ? QStringLiteral("TRUE") : QStringLiteral("FALSE"), r.BDTIPSAL, r.BDVLRSAL.raw(),
               r.BDCOMPENVIO > 0 ? QVariant(r.BDCOMPENVIO) : QVariant(), r.BDCONTABILIZADO});
}

std::optional<qint64> TZORV_TDIST_LUCROMGR::DistribuicaoNoPeriodo(Connection &c, int empresa, const QDate &ini,
                                                                 const QDate &fim, int contabilizacao)
{
    // MIN without grouping returns one row even when nothing matches, so a null value means no
    // distribution. With several matches the lowest key wins. Both ends are inclusive and
    // required: an invalid date binds null, the comparison is never true and the result is
    // nullopt, unlike the open ends of LePeriodo.
    const QVariant v = Sql::scalar(
        c,
        QStringLiteral("SELECT MIN(BDDISTLUCRO) FROM ZORV_TDIST_LUCRO WHERE BDCODEMP = ? AND BDDATAREC <= ? "
                       "AND BDDATAREC >= ? AND BDCONTABILIZACAO = ?"),
        {empresa, distLucroMgrData(fim), distLucroMgrData(ini), contabilizacao});
    if (v.isNull())
        return std::nullopt;
    return v.toLongLong();
}

std::optional<TZORV_TDIST_LUCRO> TZORV_TDIST_LUCROMGR::Le(Connection &c, int empresa, qint64 chave)
{
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT ") + distLucroMgrColunas() +
                                 QStringLiteral(" FROM ZORV_TDIST_LUCRO WHERE BDCODEMP = ? AND BDDISTLUCRO = ?"),
                             {empresa, chave});
    if (!q.next())
        return std::nullopt;
    return distLucroMgrLinha(q);
}

namespace {

// The company's distributions with a receipt date in [ini, fim] (an
// invalid end is open), in receipt order.
QString distLucroMgrSqlPeriodo(int empresa, const QDate &ini, const QDate &fim, QVariantList &params)
{
    QString sql = QStringLiteral("SELECT ") + distLucroMgrColunas() +
                  QStringLiteral(" FROM ZORV_TDIST_LUCRO WHERE BDCODEMP = ?");
    // The list is replaced, not extended, and each later value is appended together with its
    // condition, keeping values and question marks in step.
    params = QVariantList{empresa};
    if (ini.isValid()) {
        sql += QStringLiteral(" AND BDDATAREC >= ?");
        params << distLucroMgrData(ini);
    }
    if (fim.isValid()) {
        sql += QStringLiteral(" AND BDDATAREC <= ?");
        params << distLucroMgrData(fim);
    }
    // The key breaks ties between distributions received on the same day, which keeps the order
    // stable.
    return sql + QStringLiteral(" ORDER BY BDDATAREC, BDDISTLUCRO");
}

} // namespace

QList<TZORV_TDIST_LUCRO> TZORV_TDIST_LUCROMGR::LePeriodo(Connection &c, int empresa, const QDate &ini,
                                                         const QDate &fim)
{
    QVariantList params;
    const QString sql = distLucroMgrSqlPeriodo(empresa, ini, fim, params);
    QSqlQuery q = Sql::query(c, sql, params);
    QList<TZORV_TDIST_LUCRO> out;
    while (q.next())
        out << distLucroMgrLinha(q);
    return out;
}

void TZORV_TDIST_LUCROMGR::AbreDistribuicoes(int empresa, const QDate &ini, const QDate &fim)
{
    QVariantList params;
    const QString sql = distLucroMgrSqlPeriodo(empresa, ini, fim, params);
    CommandText(sql, eaOpen, false, params);
}

} // namespace zorv
