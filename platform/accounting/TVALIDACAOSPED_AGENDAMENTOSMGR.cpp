/*
 * Queues SPED validation requests and lists those still waiting. PodeHabilitarSpedAutomatico is a
 * check for the screen that touches no data; RodarSpedAutomatico applies its own stricter checks,
 * then refreshes or inserts one row per company in a single transaction. Pendentes reads the rows
 * back while BDSITUACAO is 0, the same condition that decides whether a repeated request reuses a
 * row.
 */
#include "platform/accounting/TVALIDACAOSPED_AGENDAMENTOSMGR.h"

#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/KeyService.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/Excecao.h"
#include "platform/rtl/HostGlobals.h"

#include <QSqlQuery>


namespace zorv {

namespace {

const QString kTabelaAgendamentosSped = QStringLiteral("TVALIDACAOSPED_AGENDAMENTOS");

bool periodoAgendamentoValido(const QDate &inicio, const QDate &fim)
{
    // Both ends are inclusive, so a single day is a valid period. 01/01/2024 to 31/12/2024 passes;
    // 01/12/2024 to 31/01/2025 fails because it crosses the year, and a single reference year
    // could not describe it.
    return inicio.isValid() && fim.isValid() && inicio <= fim && inicio.year() == fim.year();
}

} // namespace

bool TVALIDACAOSPED_AGENDAMENTOSMGR::PodeHabilitarSpedAutomatico(const QString &empresas, const QDate &dataInicial,
                                                                 const QDate &dataFinal)
{
    if (!periodoAgendamentoValido(dataInicial, dataFinal))
        return false;
    for (const QString &parte : empresas.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        // toInt gives 0 for text that is not a number, so such parts are skipped, not refused. "0,
        // abc, 5" answers true at the third part; "0,abc" answers false.
        if (parte.trimmed().toInt(&ok) > 0 && ok)
            return true;
    }
    return false;
}

int TVALIDACAOSPED_AGENDAMENTOSMGR::RodarSpedAutomatico(Connection &c, const TParamsAgendamento &p)
{
    if (p.Empresas.isEmpty())
        throw EZorvanta(QStringLiteral("Informe ao menos uma empresa para agendar o Sped automático."));
    // One bad code refuses the whole list, unlike the screen's check, which needs just one good
    // code. All the checks come before the transaction, so a refused request writes nothing.
    for (int empresa : p.Empresas)
        if (empresa <= 0)
            throw EZorvanta(QStringLiteral("Informe ao menos uma empresa para agendar o Sped automático."));
    if (!periodoAgendamentoValido(p.DataInicial, p.DataFinal))
        throw EZorvanta(QStringLiteral("Informe um período válido para agendar o Sped automático."));
    if (p.Tipo < tvFiscal || p.Tipo > tvECF)
        throw EZorvanta(QStringLiteral("Informe o tipo de Sped a agendar."));

    // A reference of 0 or below falls back to the year of the final date; the period check has
    // already ensured that the initial date shares it.
    const int referencia = p.Referencia > 0 ? p.Referencia : p.DataFinal.year();
    // An invalid time becomes a null value, which is how "as soon as possible" is stored.
    const QVariant quando = p.QuandoExecutar.isValid() ? Dialect::timestampValue(p.QuandoExecutar) : QVariant();
    // Read once before the loop, so that all rows of one request carry the same registration time.
    const QVariant agora = Dialect::timestampValue(QDateTime::currentDateTime());
    const int usuario = hostGlobals().WP_CODIGOUSUARIO;
    const QVariant inicio = Dialect::dateValue(p.DataInicial);
    const QVariant fim = Dialect::dateValue(p.DataFinal);

    Transaction tx(c);
    QList<int> feitas;
    for (int empresa : p.Empresas) {
        // A company repeated in the list is handled once: 3, 5, 3 writes for two companies and
        // answers 2.
        if (feitas.contains(empresa))
            continue;
        feitas << empresa;
        // The update is tried first and its row count tells whether a waiting request exists for
        // this company, kind and exact period. Rows already taken or done do not match, so asking
        // again after a run queues a new one.
        const int atualizadas =
            Sql::exec(c,
                      QStringLiteral("UPDATE TVALIDACAOSPED_AGENDAMENTOS SET BDREFERENCIA = ?, BDQUANDOEXECUTAR = ?, "
                                     "BDDATACADASTRO = ?, BDCODUSU = ? WHERE BDCODEMP = ? AND BDTIPO = ? AND "
                                     "BDDATAINI = ? AND BDDATAFIM = ? AND BDSITUACAO = 0"),
                      {referencia, quando, agora, usuario, empresa, int(p.Tipo), inicio, fim});
        if (atualizadas > 0)
            continue;
        // Reached only when nothing was refreshed, so no key is reserved for a repeated request.
        const qint64 codigo = KeyService::reserve(c, 0, kTabelaAgendamentosSped);
        Sql::exec(c,
                  QStringLiteral("INSERT INTO TVALIDACAOSPED_AGENDAMENTOS (BDCODIGO, BDCODEMP, BDTIPO, BDDATAINI, "
                                 "BDDATAFIM, BDREFERENCIA, BDQUANDOEXECUTAR, BDSITUACAO, BDDATACADASTRO, BDCODUSU) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, ?)"),
                  {codigo, empresa, int(p.Tipo), inicio, fim, referencia, quando, agora, usuario});
    }
    tx.commit();
    // Counts refreshed and inserted requests alike, so it is not the number of new rows.
    return int(feitas.size());
}

std::vector<TVALIDACAOSPED_AGENDAMENTOSMGR::Agendamento> TVALIDACAOSPED_AGENDAMENTOSMGR::Pendentes(Connection &c,
                                                                                                  int tipo)
{
    // The loop below reads these columns by position; keep both in the same order.
    QString sql = QStringLiteral("SELECT BDCODIGO, BDCODEMP, BDTIPO, BDDATAINI, BDDATAFIM, BDREFERENCIA, "
                                 "BDQUANDOEXECUTAR, BDSITUACAO FROM TVALIDACAOSPED_AGENDAMENTOS WHERE BDSITUACAO = 0");
    QVariantList params;
    // A kind of 0 or below adds no filter. The optional condition and its parameter are added
    // together, keeping placeholders and values in step.
    if (tipo > 0) {
        sql += QStringLiteral(" AND BDTIPO = ?");
        params << tipo;
    }
    sql += QStringLiteral(" ORDER BY BDCODIGO");
    std::vector<Agendamento> out;
    QSqlQuery q = Sql::query(c, sql, params);
    while (q.next()) {
        Agendamento a;
        a.codigo = q.value(0).toInt();
        a.empresa = q.value(1).toInt();
        a.tipo = q.value(2).toInt();
        a.dataInicial = Dialect::toDate(q.value(3));
        a.dataFinal = Dialect::toDate(q.value(4));
        a.referencia = q.value(5).toInt();
        a.quandoExecutar = Dialect::toDateTime(q.value(6));
        a.situacao = q.value(7).toInt();
        out.push_back(a);
    }
    return out;
}

} // namespace zorv
