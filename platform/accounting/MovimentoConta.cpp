/*
 * Sums the debits and credits of one account, from the kept balances where whole months allow it
 * and from the entries for the rest. The constructor settles the filter and the list of accounts
 * once, and the reads use those fields without changing them. Daily movement comes from the
 * entries alone, while a period takes its whole months from the monthly read and adds the partial
 * ones. The SQL uses positional markers, so each value must join the parameters in the order its
 * marker appears in the text.
 */
#include "platform/accounting/MovimentoConta.h"

#include "platform/accounting/SaldosMGR.h"
#include "platform/accounting/TTiposLancamentos.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"

#include <QSqlQuery>

namespace zorv {

namespace {

void vinculaListaMov(QVariantList &params, const QList<int> &valores)
{
    for (int v : valores)
        params << v;
}

// The month before a yyyymm value, stepping over the year: 202403 gives 202402, and 202401 gives
// 202312.
int mesAnteriorMov(int yyyymm) { return yyyymm % 100 == 1 ? (yyyymm / 100 - 1) * 100 + 12 : yyyymm - 1; }

} // namespace

MovimentoConta::MovimentoConta(Connection &c, const FiltroMovimentoConta &f) : m_c(c), m_f(f)
{
    if (m_f.empresas.isEmpty())
        throw EMovimentoConta(QStringLiteral("Informe a empresa da consulta."));
    // Any other book becomes 0 here, so the queries need only test for 0 to leave the book
    // condition out.
    if (m_f.contabilizacao != 1 && m_f.contabilizacao != 2)
        m_f.contabilizacao = 0;
    // Codes of zero or below and repeats are dropped, so a list holding only zeros means no
    // cost-centre filter. The queries use m_centros, not the list in the filter.
    for (int cc : m_f.centros)
        if (cc > 0 && !m_centros.contains(cc))
            m_centros << cc;
    m_porCentro = !m_centros.isEmpty();
    m_zeramento = TTiposLancamentos::getCodigoTipoLancamento(tlZeramento);

    // The first company's chart decides for all: the account codes found in it are then looked up
    // in the entries and balances of every company of the filter.
    const int plano = TSaldosContabeis::PlanoDaEmpresa(c, m_f.empresas.first());
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDCTALON, BDTIPCTA, BDGRUPOCTA FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? "
                                            "AND BDCODTPLA = ?"),
                             {plano, m_f.conta});
    // For an account not in the chart m_contas stays empty and m_grupo stays -1. The reads test
    // m_contas before they build an IN list from it.
    if (!q.next())
        return;
    m_existe = true;
    const QString classificacao = q.value(0).toString().trimmed();
    const int tipo = q.value(1).toInt();
    m_grupo = q.value(2).toInt();
    if (tipo == 1) {
        m_contas << m_f.conta;
    } else {
        // The analytic accounts under it: the classification followed by a
        // level separator ("1.1" takes "1.1.01" but not "1.10").
        const QString raiz = classificacao + QLatin1Char('.');
        // For "1.1" the root is "1.1." and the first 4 characters are compared. A synthetic
        // account with no analytic account under it still exists, but has nothing to sum, so its
        // figures are zero.
        QSqlQuery a = Sql::query(c,
                                 QStringLiteral("SELECT BDCODTPLA FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? AND BDTIPCTA = 1 "
                                                "AND SUBSTR(BDCTALON, 1, ?) = ?"),
                                 {plano, int(raiz.size()), raiz});
        while (a.next())
            m_contas << a.value(0).toInt();
    }
    if (m_porCentro)
        m_planoCentros = Sql::scalar(c,
                                     QStringLiteral("SELECT COALESCE(BDCODCENTROS, BDCODCENTRO) FROM TEMPRESAS WHERE BDCODEMP = ?"),
                                     {m_f.empresas.first()})
                             .toInt();
}

// Builds the WHERE shared by the reads of kept balances. Callers add their month or year condition
// after it, and its values after those already in params. m_contas must not be empty. Book 1 gives
// BDCONTABILIZACAO IN (0, 1), so rows common to both books stay in.
QString MovimentoConta::filtroMantidos(QVariantList &params, bool porCentro) const
{
    QString w = QStringLiteral(" WHERE BDCODEMP IN (%1) AND BDCODTPLA IN (%2)")
                    .arg(Sql::marcadores(m_f.empresas.size()), Sql::marcadores(m_contas.size()));
    vinculaListaMov(params, m_f.empresas);
    vinculaListaMov(params, m_contas);
    if (m_f.contabilizacao != 0) {
        w += QStringLiteral(" AND BDCONTABILIZACAO IN (0, ?)");
        params << m_f.contabilizacao;
    }
    if (porCentro) {
        w += QStringLiteral(" AND BDCODCENTRO = ? AND BDCODTPCC IN (%1)").arg(Sql::marcadores(m_centros.size()));
        params << m_planoCentros;
        vinculaListaMov(params, m_centros);
    } else if (m_f.participante > 0) {
        // A participant together with cost centres does not reach this function:
        // somenteLancamentos sends that pair to the entries.
        w += QStringLiteral(" AND BDCODTERCEIRO = ?");
        params << m_f.participante;
    }
    return w;
}

// For 202403 the yearly table gives the years before 2024 and the monthly one gives 202401 and
// 202402; for 202401 the yearly table is enough and the second read is skipped. With cost centres
// a single read covers every month before anoMes.
DebitoCredito MovimentoConta::lerMantidosAntes(int anoMes)
{
    DebitoCredito out;
    auto soma = [&](QSqlQuery &&q) {
        if (q.next()) {
            out.debitos += Currency::fromRaw(q.value(0).toLongLong());
            out.creditos += Currency::fromRaw(q.value(1).toLongLong());
        }
    };
    const QString somas = QStringLiteral("SELECT CAST(COALESCE(SUM(BDVLRDEB), 0) AS BIGINT), "
                                         "CAST(COALESCE(SUM(BDVLRCRE), 0) AS BIGINT) FROM ");
    if (m_porCentro) {
        QVariantList params;
        const QString w = filtroMantidos(params, true);
        params << anoMes;
        soma(Sql::query(m_c, somas + QStringLiteral("ZORV_SALDOS_CC") + w + QStringLiteral(" AND BDANOMES < ?"), params));
        return out;
    }
    // Whole years from the yearly sums, the months of the year from the
    // monthly ones: the rows read do not grow with the years of history.
    const int ano = anoMes / 100;
    {
        QVariantList params;
        const QString w = filtroMantidos(params, false);
        params << ano;
        soma(Sql::query(m_c, somas + QStringLiteral("ZORV_SALDOS_ANO") + w + QStringLiteral(" AND BDANO < ?"), params));
    }
    if (anoMes % 100 > 1) {
        QVariantList params;
        const QString w = filtroMantidos(params, false);
        params << ano * 100 + 1 << anoMes;
        soma(Sql::query(m_c, somas + QStringLiteral("ZORV_SALDOS") + w + QStringLiteral(" AND BDANOMES >= ? AND BDANOMES < ?"),
                        params));
    }
    return out;
}

std::map<int, DebitoCredito> MovimentoConta::lerMantidosMeses(int de, int ate)
{
    std::map<int, DebitoCredito> out;
    QVariantList params;
    const QString w = filtroMantidos(params, m_porCentro);
    params << de << ate;
    QSqlQuery q = Sql::query(m_c,
                             QStringLiteral("SELECT BDANOMES, CAST(SUM(BDVLRDEB) AS BIGINT), CAST(SUM(BDVLRCRE) AS BIGINT) FROM ") +
                                 (m_porCentro ? QStringLiteral("ZORV_SALDOS_CC") : QStringLiteral("ZORV_SALDOS")) + w +
                                 QStringLiteral(" AND BDANOMES BETWEEN ? AND ? GROUP BY BDANOMES"),
                             params);
    while (q.next()) {
        DebitoCredito &d = out[q.value(0).toInt()];
        d.debitos += Currency::fromRaw(q.value(1).toLongLong());
        d.creditos += Currency::fromRaw(q.value(2).toLongLong());
    }
    return out;
}

// Each half of the query reads one side of the entries, so an entry whose debit and credit
// accounts are both in the list counts once as a debit and once as a credit. An invalid de or ate
// leaves that end open.
std::map<QDate, DebitoCredito> MovimentoConta::lerLancamentos(const QDate &de, const QDate &ate, bool porDia, Zeramentos z)
{
    std::map<QDate, DebitoCredito> out;
    if (m_contas.isEmpty() || (de.isValid() && ate.isValid() && de > ate))
        return out;
    struct Lado {
        const char *conta, *terceiro;
        int debCre;
    };
    static const Lado lados[] = {{"BDDEBITO", "BDCODTERCEIROD", 0}, {"BDCREDITO", "BDCODTERCEIROC", 1}};
    QVariantList params;
    QStringList partes;
    const QString dia = porDia ? QStringLiteral("L.BDDATA") : QStringLiteral("NULL");
    for (const Lado &l : lados) {
        QString s = QStringLiteral("SELECT %1 AS BDDIA, %2 AS BDLADO, CAST(SUM(%3) AS BIGINT) FROM ZORV_EMPRESAS_TLAN L")
                        .arg(dia)
                        .arg(l.debCre)
                        .arg(m_porCentro ? QStringLiteral("C.BDVALOR") : QStringLiteral("L.BDVALOR"));
        // The split rows of this side replace the entry's own value, so only the part given to the
        // chosen centres is summed. Their values are added here because the JOIN markers come
        // before those of the WHERE.
        if (m_porCentro) {
            s += QStringLiteral(" JOIN ZORV_EMPRESAS_TLCC C ON C.BDCODEMP = L.BDCODEMP AND C.BDCHAVE = L.BDCHAVE"
                                " AND C.BDDEBCRE = %1 AND C.BDCODCENTRO = ? AND C.BDCODTPCC IN (%2)")
                     .arg(l.debCre)
                     .arg(Sql::marcadores(m_centros.size()));
            params << m_planoCentros;
            vinculaListaMov(params, m_centros);
        }
        s += QStringLiteral(" WHERE L.BDCODEMP IN (%1) AND L.%2 IN (%3)")
                 .arg(Sql::marcadores(m_f.empresas.size()), QLatin1String(l.conta), Sql::marcadores(m_contas.size()));
        vinculaListaMov(params, m_f.empresas);
        vinculaListaMov(params, m_contas);
        if (de.isValid()) {
            s += QStringLiteral(" AND L.BDDATA >= ?");
            params << Dialect::dateValue(de);
        }
        if (ate.isValid()) {
            s += QStringLiteral(" AND L.BDDATA <= ?");
            params << Dialect::dateValue(ate);
        }
        if (m_f.participante > 0) {
            s += QStringLiteral(" AND COALESCE(L.%1, 0) = ?").arg(QLatin1String(l.terceiro));
            params << m_f.participante;
        }
        if (m_f.contabilizacao != 0) {
            s += QStringLiteral(" AND L.BDCONTABILIZACAO IN (0, ?)");
            params << m_f.contabilizacao;
        }
        // COALESCE keeps the entries with a null type: a plain <> is neither true nor false for
        // them and would drop them.
        if (z == Zeramentos::Sem) {
            s += QStringLiteral(" AND COALESCE(L.BDTIPOLAN, 0) <> ?");
            params << m_zeramento;
        } else if (z == Zeramentos::Somente) {
            s += QStringLiteral(" AND L.BDTIPOLAN = ?");
            params << m_zeramento;
        }
        if (porDia)
            s += QStringLiteral(" GROUP BY L.BDDATA");
        partes << s;
    }
    QSqlQuery q = Sql::query(m_c, partes.join(QStringLiteral(" UNION ALL ")), params);
    while (q.next()) {
        const qint64 v = q.value(2).toLongLong();
        // Without GROUP BY, a half that finds no entries still returns one row, with a null sum.
        if (q.value(2).isNull())
            continue;
        DebitoCredito &d = out[porDia ? Dialect::toDate(q.value(0)) : QDate()];
        (q.value(1).toInt() == 0 ? d.debitos : d.creditos) += Currency::fromRaw(v);
    }
    return out;
}

// Closing entries count here whatever consideraZeramento says. For 15 March 2024 the kept balances
// give everything before 202403 and the entries give 1 to 14 March; for 1 March no entry is read.
DebitoCredito MovimentoConta::anterior(const QDate &data)
{
    DebitoCredito out;
    if (m_contas.isEmpty() || !data.isValid())
        return out;
    if (somenteLancamentos()) {
        for (const auto &[d, v] : lerLancamentos(QDate(), data.addDays(-1), false, Zeramentos::Todos))
            out += v;
        return out;
    }
    out = lerMantidosAntes(data.year() * 100 + data.month());
    if (data.day() > 1)
        for (const auto &[d, v] : lerLancamentos(QDate(data.year(), data.month(), 1), data.addDays(-1), false, Zeramentos::Todos))
            out += v;
    return out;
}

std::map<int, DebitoCredito> MovimentoConta::meses(int mesInicial, int mesFinal)
{
    std::map<int, DebitoCredito> out;
    if (m_contas.isEmpty() || mesInicial > mesFinal)
        return out;
    const QDate ini(mesInicial / 100, mesInicial % 100, 1);
    const QDate ultimo(mesFinal / 100, mesFinal % 100, 1);
    const QDate fim(ultimo.year(), ultimo.month(), ultimo.daysInMonth());
    if (somenteLancamentos()) {
        const Zeramentos z = m_f.consideraZeramento ? Zeramentos::Todos : Zeramentos::Sem;
        for (const auto &[d, v] : lerLancamentos(ini, fim, true, z))
            out[d.year() * 100 + d.month()] += v;
    } else {
        // The kept balances include the closing entries, so leaving these out takes a second read
        // of them alone, subtracted month by month.
        out = lerMantidosMeses(mesInicial, mesFinal);
        if (!m_f.consideraZeramento)
            for (const auto &[d, v] : lerLancamentos(ini, fim, true, Zeramentos::Somente))
                out[d.year() * 100 + d.month()] -= v;
    }
    // Only months with both sides at zero go: 100 of debits against 100 of credits stays, although
    // its balance is zero.
    std::erase_if(out, [](const auto &p) { return p.second.zero(); });
    return out;
}

std::map<QDate, DebitoCredito> MovimentoConta::dias(const QDate &inicio, const QDate &fim)
{
    if (!inicio.isValid() || !fim.isValid() || inicio > fim)
        return {};
    // No test of m_contas is needed here, since lerLancamentos returns an empty map when there are
    // no accounts.
    auto out = lerLancamentos(inicio, fim, true, m_f.consideraZeramento ? Zeramentos::Todos : Zeramentos::Sem);
    std::erase_if(out, [](const auto &p) { return p.second.zero(); });
    return out;
}

DebitoCredito MovimentoConta::periodo(const QDate &inicio, const QDate &fim)
{
    DebitoCredito out;
    if (m_contas.isEmpty() || !inicio.isValid() || !fim.isValid() || inicio > fim)
        return out;
    const int mesIni = inicio.year() * 100 + inicio.month();
    const int mesFim = fim.year() * 100 + fim.month();
    const bool inteiroIni = inicio.day() == 1;
    const bool inteiroFim = fim.day() == fim.daysInMonth();
    const Zeramentos z = m_f.consideraZeramento ? Zeramentos::Todos : Zeramentos::Sem;
    // A period inside one month must end here: 10 to 20 January would otherwise be read as 10 to
    // 31 plus 1 to 20, counting 10 to 20 twice and taking in days outside it.
    if (somenteLancamentos() || mesIni == mesFim) {
        for (const auto &[d, v] : lerLancamentos(inicio, fim, false, z))
            out += v;
        return out;
    }
    // The whole months inside from the kept balances, the partial months at
    // the ends from their entries.
    const int de = inteiroIni ? mesIni : (mesIni % 100 == 12 ? (mesIni / 100 + 1) * 100 + 1 : mesIni + 1);
    // From 10 January to 15 March 2024 only 202402 is whole. From 10 January to 15 February de is
    // 202402 and ate is 202401, and meses returns nothing for such a reversed range. A start
    // inside December 2023 makes de 202401.
    const int ate = inteiroFim ? mesFim : mesAnteriorMov(mesFim);
    for (const auto &[m, v] : meses(de, ate))
        out += v;
    if (!inteiroIni)
        for (const auto &[d, v] : lerLancamentos(inicio, QDate(inicio.year(), inicio.month(), inicio.daysInMonth()), false, z))
            out += v;
    if (!inteiroFim)
        for (const auto &[d, v] : lerLancamentos(QDate(fim.year(), fim.month(), 1), fim, false, z))
            out += v;
    return out;
}

} // namespace zorv
