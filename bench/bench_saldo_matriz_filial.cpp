// The value to distribute of the partner payment processes: the balance of
// one account over a head office and its two branches for the year
// (SaldoMatrizFilial::Calcula, what the screens call, and the routine
// SP_RETORNA_SALDO_MATRIZFILIAL_X by name), on a year of 1,000,000 entries
// spread over the three companies. Target: 50 ms at most each.
//
//   BM_Ano                 the year; "Movimento" and "Atual" come from the same call;
//   BM_AnoIgnoraZeramento  the same leaving out the year-end closings;
//   BM_ProcedimentoPorNome the routine by name, closings left out;
//   BM_CincoContas         five equity accounts summed (the interest-on-equity form);
//   BM_MesesParciais       15/02 to 20/11: both ends corrected from the entries.
//
//     ZORV_BENCH_DIR=/work/benchdata bench_saldo_matriz_filial [benchmark flags]
//     ZORV_BENCH_PG='postgresql://user:password@host/db?schema=bench' bench_saldo_matriz_filial
//
// The database: ZORV_BENCH_DIR/saldo_matriz_filial_1000000.db when it
// exists; otherwise made there (or in a temporary folder without
// ZORV_BENCH_DIR): the chart and entries of gen_entries, the entries dealt
// in turn to companies 1, 2 and 3 (2 and 3 branches of 1) and posted
// through TLancamentoMGR::LancarLote in one transaction, then the year-end
// closing of every result account of each company into the profit account,
// also through the bulk path. With ZORV_BENCH_PG the same data is made in
// that PostgreSQL database (or schema, which must exist) the first time and the
// measures run there instead. This program is not part of the test suite.

#include "bench/BaseReferencia.h"
#include "bench/support/BenchMachine.h"
#include "platform/accounting/SaldoMatrizFilial.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/accounting/TTiposLancamentos.h"
#include "platform/db/Connection.h"
#include "platform/db/Migrations.h"
#include "platform/db/Sql.h"
#include "platform/db/StoredProcedures.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

using namespace zorv;

namespace {

constexpr int kBloco = 100000;

Connection *g_conn = nullptr;
int g_contaLucro = 0;          // the profit account: the closings' counterpart
QList<int> g_contasPL;         // the equity accounts

ParametrosSaldoMatrizFilial ano(bool ignoraZeramento)
{
    ParametrosSaldoMatrizFilial p;
    p.empresa = 1;
    p.empresas = {1, 2, 3};
    p.contas = {g_contaLucro};
    p.dataInicial = QDate(2024, 1, 1);
    p.dataFinal = QDate(2024, 12, 31);
    p.ignoraZeramento = ignoraZeramento;
    p.livro = 1;
    return p;
}

void mede(benchmark::State &state, const ParametrosSaldoMatrizFilial &p)
{
    ResultadoSaldoMatrizFilial r;
    for (auto _ : state) {
        r = SaldoMatrizFilial::Calcula(*g_conn, p);
        benchmark::DoNotOptimize(r);
    }
    state.counters["movimento"] = r.movimento().toDouble();
    state.counters["atual"] = r.atual.toDouble();
}

void BM_Ano(benchmark::State &state) { mede(state, ano(false)); }
void BM_AnoIgnoraZeramento(benchmark::State &state) { mede(state, ano(true)); }

void BM_CincoContas(benchmark::State &state)
{
    ParametrosSaldoMatrizFilial p = ano(true);
    p.contas = g_contasPL.mid(0, 5);
    mede(state, p);
}

void BM_MesesParciais(benchmark::State &state)
{
    ParametrosSaldoMatrizFilial p = ano(true);
    p.dataInicial = QDate(2024, 2, 15);
    p.dataFinal = QDate(2024, 11, 20);
    mede(state, p);
}

void BM_ProcedimentoPorNome(benchmark::State &state)
{
    const QVariant nulo;
    const QVariantList args{1, QStringLiteral("1,2,3"), g_contaLucro, QStringLiteral("'01/01/2024'"),
                            QStringLiteral("'12/31/2024'"), 1, nulo, nulo, 202412, 0, 1, 0};
    for (auto _ : state) {
        ResultRows r = StoredProcedures::call(SaldoMatrizFilial::Nome(), *g_conn, args);
        benchmark::DoNotOptimize(r);
    }
}

// --- the data -------------------------------------------------------------------------------

int saldoMFBenchGrupo(const QString &classificacao)
{
    // gen_entries: 1 assets, 2 liabilities, 3 equity, 4 revenue, 5 costs, 6 expenses.
    switch (classificacao.isEmpty() ? '0' : classificacao.at(0).toLatin1()) {
    case '1': return 0;
    case '2': return 1;
    case '3': return 2;
    case '4': return 3;
    default: return 4;
    }
}

bool carregaPlano(Connection &c, const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_PADRAO (BDCODPLAPADRAO, BDNOME) VALUES (1, 'Plano de referência')"));
    for (int e = 1; e <= 3; ++e)
        Sql::exec(c,
                  QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDCODPLAPADRAO, BDCODMATRIZ) VALUES (?, ?, 1, 1)"),
                  {e, e == 1 ? QStringLiteral("Matriz") : QStringLiteral("Filial %1").arg(e - 1)});
    Sql::Statement ins(c, QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDTIPCTA, "
                                         "BDGRUPOCTA, BDNIVEL) VALUES (1, ?, ?, ?, ?, ?, ?)"));
    while (!f.atEnd()) {
        const QStringList p = QString::fromUtf8(f.readLine()).trimmed().split(QLatin1Char(';'));
        if (p.size() < 4)
            continue;
        const QString cl = p.at(1).trimmed();
        ins.exec({p.at(0).toInt(), cl, p.at(2), p.at(3).toInt(), saldoMFBenchGrupo(cl), int(cl.count(QLatin1Char('.'))) + 1});
    }
    return true;
}

// "yyyy-mm-dd;debit;credit;value;history" lines, dealt to the companies in turn.
bool lancaEntradas(TLancamentoMGR &mgr, const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    std::vector<Lancamento> bloco;
    bloco.reserve(kBloco);
    long long n = 0;
    auto descarrega = [&] {
        if (!bloco.empty())
            mgr.LancarLote(bloco);
        bloco.clear();
    };
    while (!f.atEnd()) {
        const QList<QByteArray> p = f.readLine().trimmed().split(';');
        if (p.size() < 5)
            continue;
        Lancamento l;
        l.empresa = int(n++ % 3) + 1;
        l.data = QDate::fromString(QString::fromLatin1(p.at(0)), Qt::ISODate);
        l.debito = p.at(1).toInt();
        l.credito = p.at(2).toInt();
        l.valor = Currency::parseDb(QString::fromLatin1(p.at(3)));
        l.complemento = QString::fromUtf8(p.at(4));
        bloco.push_back(std::move(l));
        if (int(bloco.size()) == kBloco)
            descarrega();
    }
    descarrega();
    return n > 0;
}

// The year-end closing of each company: every revenue, cost and expense
// account's balance of the year into the profit account, dated 31/12.
void lancaZeramentos(Connection &c, TLancamentoMGR &mgr)
{
    const int tipo = TTiposLancamentos::getCodigoTipoLancamento(tlZeramento);
    std::vector<Lancamento> lote;
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT S.BDCODEMP, S.BDCODTPLA, CAST(SUM(S.BDVLRDEB - S.BDVLRCRE) AS BIGINT) "
                                            "FROM ZORV_SALDOS S JOIN PLANOS_TPLA P ON P.BDCODPLAPADRAO = 1 "
                                            "AND P.BDCODTPLA = S.BDCODTPLA WHERE P.BDGRUPOCTA >= 3 AND S.BDANOMES "
                                            "BETWEEN 202401 AND 202412 GROUP BY S.BDCODEMP, S.BDCODTPLA"));
    while (q.next()) {
        const Currency saldo = Currency::fromRaw(q.value(2).toLongLong());
        if (saldo.isZero())
            continue;
        Lancamento l;
        l.empresa = q.value(0).toInt();
        l.data = QDate(2024, 12, 31);
        const int conta = q.value(1).toInt();
        // A debit balance is closed by a credit on the account, and the other way round.
        l.debito = saldo > Currency() ? g_contaLucro : conta;
        l.credito = saldo > Currency() ? conta : g_contaLucro;
        l.valor = saldo > Currency() ? saldo : -saldo;
        l.tipoLancamento = tipo;
        l.complemento = QStringLiteral("Zeramento do exercício");
        lote.push_back(std::move(l));
    }
    q.finish();
    mgr.LancarLote(lote);
}

void contasPL(Connection &c)
{
    QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDCODTPLA FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = 1 AND BDTIPCTA = 1 "
                                               "AND BDGRUPOCTA = 2 ORDER BY BDCTALON"));
    g_contasPL.clear();
    while (q.next())
        g_contasPL << q.value(0).toInt();
    g_contaLucro = g_contasPL.value(0);
}

bool criaBase(Connection &c, QTemporaryDir &tmp)
{
    if (Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM TEMPRESAS WHERE BDCODEMP = 3")).toInt() > 0) {
        contasPL(c);
        return g_contaLucro > 0;
    }
    const QString plano = tmp.filePath(QStringLiteral("chart.csv")), entradas = tmp.filePath(QStringLiteral("entries.csv"));
    std::fprintf(stderr, "gerando 1.000.000 de lançamentos em três empresas ...\n");
    if (!bench::executa(QStringLiteral("gen_entries"), {QStringLiteral("1000000"), plano, entradas}))
        return false;
    Transaction tx(c);
    if (!carregaPlano(c, plano))
        return false;
    contasPL(c);
    if (g_contaLucro <= 0)
        return false;
    TLancamentoMGR mgr(nullptr);
    mgr.SetConnection(&c);
    if (!lancaEntradas(mgr, entradas))
        return false;
    lancaZeramentos(c, mgr);
    tx.commit();
    return true;
}

BENCHMARK(BM_Ano)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AnoIgnoraZeramento)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ProcedimentoPorNome)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CincoContas)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MesesParciais)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    zorv::bench::initializeGoogleBenchmark(&argc, argv);
    QTemporaryDir tmp;
    const QString pg = qEnvironmentVariable("ZORV_BENCH_PG");
    QString url = pg;
    if (url.isEmpty()) {
        const QString pasta = qEnvironmentVariable("ZORV_BENCH_DIR", tmp.path());
        url = QDir(pasta).filePath(QStringLiteral("saldo_matriz_filial_1000000.db"));
    }
    auto conn = std::make_unique<Connection>(url);
    Migrations::apply(*conn);
    TTiposLancamentos::AtualizaTabela(*conn);
    g_conn = conn.get();
    if (!criaBase(*g_conn, tmp)) {
        std::fprintf(stderr, "não foi possível montar a base do benchmark\n");
        return 1;
    }
    SaldoMatrizFilial::Registra();
    std::printf("%s: %lld lançamentos (%lld zeramentos); %lld saldos mantidos; conta %d\n",
                pg.isEmpty() ? "SQLite" : "PostgreSQL",
                Sql::scalar(*g_conn, QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN")).toLongLong(),
                Sql::scalar(*g_conn, QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDTIPOLAN = ?"),
                            {TTiposLancamentos::getCodigoTipoLancamento(tlZeramento)})
                    .toLongLong(),
                Sql::scalar(*g_conn, QStringLiteral("SELECT COUNT(*) FROM ZORV_SALDOS")).toLongLong(), g_contaLucro);
    std::fflush(stdout);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_conn = nullptr;
    return 0;
}
