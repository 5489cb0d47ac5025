/*
 * Computes an account's balance before a date by adding up to three reads: yearly sums, monthly
 * sums and single entries, which meet without overlapping. For 15/03/2024 these are the years
 * before 2024, January and February 2024, and 1 to 14 March. ExecutarSQL validates its text
 * arguments, opens a read snapshot, gathers raw debits and credits, optionally adds the movement
 * of a following period, and only then applies the account's sign. The results stay in the
 * object's fields for the getters, so ExecutarSQL must run first and each call replaces the
 * previous answer.
 */
#include "platform/accounting/uSP_Retorna_Saldo.h"

#include "platform/accounting/MovimentoConta.h"
#include "platform/accounting/SaldosMGR.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"

namespace zorv {

namespace {

// Day first wins where both readings are possible: "03/04/2024" is 3 April, while "04/25/2024"
// fails as day first and is read as 25 April. Cutting to ten characters lets an ISO date carry a
// time after it. Text that fits no format gives an invalid date, which the caller treats as an
// error for dataIni and as no period for dataFim.
QDate dataDoArgumento(const QString &texto)
{
    const QString t = texto.trimmed();
    QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        d = QDate::fromString(t.left(10), Qt::ISODate);
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("MM/dd/yyyy"));
    return d;
}

// "3, 5,3" gives 3 and 5; empty text gives an empty list, and one bad item rejects the whole text.
// Dropping duplicates matters for participants, because "7,7" must count as one for the period
// read.
QList<int> inteirosDoArgumento(const QString &texto, const QString &oque)
{
    QList<int> out;
    for (const QString &p : texto.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int v = p.trimmed().toInt(&ok);
        if (!ok)
            throw ESaldoAnterior(QStringLiteral("Lista de %1 inválida: %2").arg(oque, texto));
        if (!out.contains(v))
            out << v;
    }
    return out;
}

// Debits and credits of one read, summed into the totals.
void somaDebitosCreditos(QSqlQuery &&q, qint64 &debitos, qint64 &creditos)
{
    if (q.next()) {
        debitos += q.value(0).toLongLong();
        creditos += q.value(1).toLongLong();
    }
}

} // namespace

Connection &TSP_Retorna_Saldo::conexao() const
{
    Connection *c = m_connection ? m_connection : Connection::defaultConnection();
    if (!c)
        throw ESaldoAnterior(QStringLiteral("Nenhum banco de dados está aberto."));
    return *c;
}

void TSP_Retorna_Saldo::ExecutarSQL(const QString &empresas, int conta, const QString &dataIni, const QString &dataFim,
                                    int contabilizacao, bool ignoraZeramento, const QString &, int participante, int,
                                    int, bool, const QString &, bool, const QString &participantes)
{
    // Cleared before the arguments are checked, so a call that throws leaves zeros and group -1
    // instead of the previous account's figures.
    m_saldo = Currency();
    m_saldoDevedor = Currency();
    m_saldoAtual = Currency();
    m_debito = Currency();
    m_credito = Currency();
    m_grupo = -1;
    const QList<int> emps = inteirosDoArgumento(empresas, QStringLiteral("empresas"));
    QList<int> terceiros = inteirosDoArgumento(participantes, QStringLiteral("participantes"));
    // The single participant counts only when the list is empty.
    if (terceiros.isEmpty() && participante > 0)
        terceiros << participante;
    const QDate data = dataDoArgumento(dataIni);
    if (emps.isEmpty())
        throw ESaldoAnterior(QStringLiteral("Informe a empresa do saldo anterior."));
    if (!data.isValid())
        throw ESaldoAnterior(QStringLiteral("Data inválida para o saldo anterior: %1").arg(dataIni));
    if (contabilizacao != 1 && contabilizacao != 2)
        throw ESaldoAnterior(QStringLiteral("Contabilização inválida para o saldo anterior: %1").arg(contabilizacao));

    // Reached only with valid arguments, so bad ones throw ESaldoAnterior before the database is
    // touched.
    Connection &c = conexao();
    // The three reads see one state of the database.
    Transaction tx(c, Transaction::Kind::ReadSnapshot);
    // The group, and with it the sign of the result, comes from the chart of the first company
    // alone, even when several are summed.
    const QVariant grupo = Sql::scalar(c, QStringLiteral("SELECT BDGRUPOCTA FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? "
                                                         "AND BDCODTPLA = ?"),
                                       {TSaldosContabeis::PlanoDaEmpresa(c, emps.first()), conta});
    m_grupo = grupo.isNull() ? -1 : grupo.toInt();

    // What every read of the kept balances shares: companies, account,
    // book (the entries of both books count in each) and participants.
    auto filtroSaldos = [&](QVariantList &params) {
        // The binds are appended in the order of the placeholders. Callers add their date
        // condition after this text and their date binds after these, which keeps both in step.
        QString w = QStringLiteral(" WHERE BDCODEMP IN (%1) AND BDCODTPLA = ? AND BDCONTABILIZACAO IN (0, ?)")
                        .arg(Sql::marcadores(emps.size()));
        for (int e : emps)
            params << e;
        params << conta << contabilizacao;
        if (!terceiros.isEmpty()) {
            w += QStringLiteral(" AND BDCODTERCEIRO IN (%1)").arg(Sql::marcadores(terceiros.size()));
            for (int t : terceiros)
                params << t;
        }
        return w;
    };

    qint64 debitos = 0, creditos = 0;
    const int ano = data.year();
    {
        QVariantList params;
        const QString w = filtroSaldos(params);
        params << ano;
        somaDebitosCreditos(Sql::query(c, QStringLiteral("SELECT CAST(COALESCE(SUM(BDVLRDEB), 0) AS BIGINT), "
                                                         "CAST(COALESCE(SUM(BDVLRCRE), 0) AS BIGINT) FROM ZORV_SALDOS_ANO")
                                              + w + QStringLiteral(" AND BDANO < ?"),
                                          params),
                            debitos, creditos);
    }
    // In January there are no earlier months of the year to add.
    if (data.month() > 1) {
        QVariantList params;
        const QString w = filtroSaldos(params);
        // Months are keyed as year * 100 + month: a date in March 2024 reads from 202401 up to but
        // not including 202403.
        params << ano * 100 + 1 << ano * 100 + data.month();
        somaDebitosCreditos(Sql::query(c, QStringLiteral("SELECT CAST(COALESCE(SUM(BDVLRDEB), 0) AS BIGINT), "
                                                         "CAST(COALESCE(SUM(BDVLRCRE), 0) AS BIGINT) FROM ZORV_SALDOS")
                                              + w + QStringLiteral(" AND BDANOMES >= ? AND BDANOMES < ?"),
                                          params),
                            debitos, creditos);
    }
    if (data.day() > 1) {
        // The days of the month before the date, from the entries.
        QString terD, terC;
        // The binds follow the statement's text: account and participants for the debit sum, the
        // same for the credit sum, companies, the two dates, book, and the account twice more for
        // the WHERE.
        QVariantList params;
        params << conta;
        if (!terceiros.isEmpty()) {
            // Each side of an entry has its own participant, so the filter sits inside each CASE.
            // In the WHERE it would also let in the amount of the opposite side.
            terD = QStringLiteral(" AND COALESCE(BDCODTERCEIROD, 0) IN (%1)").arg(Sql::marcadores(terceiros.size()));
            for (int t : terceiros)
                params << t;
        }
        params << conta;
        if (!terceiros.isEmpty()) {
            terC = QStringLiteral(" AND COALESCE(BDCODTERCEIROC, 0) IN (%1)").arg(Sql::marcadores(terceiros.size()));
            for (int t : terceiros)
                params << t;
        }
        for (int e : emps)
            params << e;
        params << Dialect::dateValue(QDate(ano, data.month(), 1)) << Dialect::dateValue(data) << contabilizacao << conta
               << conta;
        somaDebitosCreditos(
            Sql::query(c,
                       QStringLiteral("SELECT CAST(COALESCE(SUM(CASE WHEN BDDEBITO = ?%1 THEN BDVALOR ELSE 0 END), 0) AS BIGINT), "
                                      "CAST(COALESCE(SUM(CASE WHEN BDCREDITO = ?%2 THEN BDVALOR ELSE 0 END), 0) AS BIGINT) "
                                      "FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP IN (%3) AND BDDATA >= ? AND BDDATA < ? "
                                      "AND BDCONTABILIZACAO IN (0, ?) AND (BDDEBITO = ? OR BDCREDITO = ?)")
                           .arg(terD, terC, Sql::marcadores(emps.size())),
                       params),
            debitos, creditos);
    }
    // The period after it, when one is asked for.
    const QDate fim = dataDoArgumento(dataFim);
    DebitoCredito periodo;
    // The filter holds a single participant, so a longer list skips the period. The movement is
    // then left out, and the current balance equals the previous one.
    if (fim.isValid() && fim >= data && terceiros.size() <= 1 && m_grupo >= 0) {
        FiltroMovimentoConta f;
        f.empresas = emps;
        f.conta = conta;
        f.participante = terceiros.isEmpty() ? 0 : terceiros.first();
        f.contabilizacao = contabilizacao;
        // Affects only this period; the reads of the previous balance do not look at
        // ignoraZeramento.
        f.consideraZeramento = !ignoraZeramento;
        periodo = MovimentoConta(c, f).periodo(data, fim);
    }
    // Committed only after the period read, so that read also falls within the transaction.
    tx.commit();
    m_saldoDevedor = Currency::fromRaw(debitos - creditos);
    // With raw debits of 300 and credits of 500 the debtor balance is -200, and groups 1 to 3 show
    // 200. An account not found (-1) keeps the debit sign.
    const bool credora = m_grupo == 1 || m_grupo == 2 || m_grupo == 3;
    m_saldo = credora ? Currency::fromRaw(creditos - debitos) : m_saldoDevedor;
    m_debito = periodo.debitos;
    m_credito = periodo.creditos;
    // The movement is added on the debtor side and the sign turned once at the end; adding it to
    // m_saldo would mix signs for credit accounts.
    const Currency devedorAtual = m_saldoDevedor + periodo.saldo();
    m_saldoAtual = credora ? -devedorAtual : devedorAtual;
}

} // namespace zorv
