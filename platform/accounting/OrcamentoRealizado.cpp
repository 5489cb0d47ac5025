/*
 * Computes twelve monthly amounts for one account from stored debit and credit balances, and
 * offers the same calculation as a routine called by name. Registra ties the name to an adapter
 * that unpacks the positional arguments, calls Calcula and turns its array into a single row.
 * Calcula settles the sign and the month range first, then runs one query on one of two balance
 * tables and adds the rows up in memory. Nothing is cached between calls, so each result reflects
 * the balances as read at that moment.
 */
#include "platform/accounting/OrcamentoRealizado.h"

#include "platform/accounting/SaldosMGR.h"
#include "platform/db/Sql.h"
#include "platform/db/StoredProcedures.h"

#include <QSqlQuery>

#include <algorithm>

namespace zorv {

namespace {

// The company's cost-centre plan, as the company views give it.
int orcamentoRealizadoPlanoCentros(Connection &c, int empresa)
{
    // BDCODCENTROS wins when filled and BDCODCENTRO is the fallback; a company without a row, or
    // with both null, gives 0.
    const QVariant v = Sql::scalar(
        c, QStringLiteral("SELECT COALESCE(BDCODCENTROS, BDCODCENTRO) FROM TEMPRESAS WHERE BDCODEMP = ?"), {empresa});
    return v.isNull() ? 0 : v.toInt();
}

ResultRows orcamentoRealizadoProcedimento(Connection &c, const QVariantList &args)
{
    // The check must come before the args.at calls below, which require valid indexes. Arguments 5
    // and 6 are counted here but never read.
    if (args.size() != 7)
        throw EDatabase(QStringLiteral("%1 espera 7 parâmetros, recebeu %2.").arg(OrcamentoRealizado::Nome()).arg(args.size()));
    const OrcamentoRealizado::Meses meses = OrcamentoRealizado::Calcula(
        c, args.at(0).toInt(), args.at(1).toInt(), args.at(2).toLongLong(), args.at(3).toInt(), args.at(4).toInt());
    ResultRows r;
    QVariantList linha;
    for (int m = 1; m <= 12; ++m) {
        r.columns << QStringLiteral("BDSAL%1").arg(m, 2, 10, QLatin1Char('0'));
        linha << QVariant::fromValue(meses[std::size_t(m - 1)]);
    }
    r.rows << linha;
    return r;
}

} // namespace

const QString &OrcamentoRealizado::Nome()
{
    static const QString n = QStringLiteral("ZORV_SP_RETORNA_SALDO_CONS_ORCA");
    return n;
}

void OrcamentoRealizado::Registra()
{
    if (StoredProcedures::isRegistered(Nome()))
        return;
    try {
        StoredProcedures::registerProcedure(Nome(), orcamentoRealizadoProcedimento);
    } catch (const EDatabase &) {
        // Registered meanwhile by another thread: the same routine.
        if (!StoredProcedures::isRegistered(Nome()))
            throw;
    }
}

void OrcamentoRealizado::Remove() { StoredProcedures::unregisterProcedure(Nome()); }

OrcamentoRealizado::Meses OrcamentoRealizado::Calcula(Connection &c, int empresa, int conta, qint64 centroCusto,
                                                      int ano, int referencia)
{
    // Value-initialised, so the early returns and the months without balance rows all hand back
    // the same zero amounts.
    Meses meses{};
    if (empresa <= 0 || conta <= 0 || ano <= 0)
        return meses;
    const int plano = TSaldosContabeis::PlanoDaEmpresa(c, empresa);
    const int grupo =
        Sql::scalar(c, QStringLiteral("SELECT BDGRUPOCTA FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? AND BDCODTPLA = ?"),
                    {plano, conta})
            .toInt();
    // An account missing from the plan reads as group 0 and is therefore treated as debit minus
    // credit.
    const bool credora = grupo >= 1 && grupo <= 3;
    const int primeiro = ano * 100 + 1;
    // With ano 2024 and referencia 202405 the range is 202401 to 202405; with referencia 202312 it
    // ends before it starts and the query is skipped.
    const int ultimo = std::min(ano * 100 + 12, referencia);
    if (ultimo < primeiro)
        return meses;

    QSqlQuery q;
    if (centroCusto > 0) {
        q = Sql::query(c,
                       QStringLiteral("SELECT BDANOMES, BDVLRDEB, BDVLRCRE FROM ZORV_SALDOS_CC WHERE BDCODEMP = ? AND "
                                      "BDCODTPLA = ? AND BDCODCENTRO = ? AND BDCODTPCC = ? AND BDANOMES BETWEEN ? AND ?"),
                       {empresa, conta, orcamentoRealizadoPlanoCentros(c, empresa), centroCusto, primeiro, ultimo});
    } else {
        q = Sql::query(c,
                       QStringLiteral("SELECT BDANOMES, BDVLRDEB, BDVLRCRE FROM ZORV_SALDOS WHERE BDCODEMP = ? AND "
                                      "BDCODTPLA = ? AND BDANOMES BETWEEN ? AND ?"),
                       {empresa, conta, primeiro, ultimo});
    }
    // Summed here, row by row, so both databases give the same exact amount.
    while (q.next()) {
        // 202403 % 100 is 3, stored at index 2. The range test protects the array index.
        const int mes = q.value(0).toInt() % 100;
        if (mes < 1 || mes > 12)
            continue;
        const Currency debito = Currency::fromRaw(q.value(1).toLongLong());
        const Currency credito = Currency::fromRaw(q.value(2).toLongLong());
        meses[std::size_t(mes - 1)] += credora ? credito - debito : debito - credito;
    }
    return meses;
}

} // namespace zorv
