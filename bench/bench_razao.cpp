// The general ledger (TContasPlanosMGR::getRazao) on the reference size
// (1,000,000 entries of one company over 2024), rows in the manager's
// dataset:
//
//   BM_UmaContaNoAno     one analytic account, the whole year (target: 100 ms at most);
//   BM_UmaContaDesdeJulho the same account from the 15th of July: the opening
//                        balance from the kept balances plus half a month of entries;
//   BM_PlanoInteiroNoMes every account of the chart, one month;
//   BM_PlanoInteiroNoAnoEmPacotes every account, the whole year, read as the
//                        printed ledger reads it: packets of 5,000 rows, the
//                        window moved (pAtualizaDao) at the end of each.
//
// Each case runs five times and reports the median (initializeGoogleBenchmark),
// after the machine it ran on.
//
//     bench_razao [benchmark flags]
//
// The database is ZORV_BENCH_DB when that file exists; otherwise it is made
// in a temporary folder by the generators beside this program
// (gen_entries 1000000 …, then post_entries …), and kept in ZORV_BENCH_DB
// when that names a file that does not exist yet. The plan of the entry
// statement and the number of rows of each case are printed first. This
// program is not part of the test suite.

#include "bench/support/BenchMachine.h"
#include "bench/support/BenchSessao.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "bench/BaseReferencia.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Migrations.h"
#include "platform/db/Sql.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace zorv;

namespace {

Connection *g_conn = nullptr;
QString g_db;
int g_conta = 0;

RazaoParametros umaConta(QDate inicio)
{
    RazaoParametros p;
    p.empresas = QStringLiteral("1");
    p.empresa = 1;
    p.contaInicial = p.contaFinal = g_conta;
    p.dataInicial = inicio;
    p.dataFinal = QDate(2024, 12, 31);
    p.contabilizacao = 1;
    return p;
}

RazaoParametros planoNoMes()
{
    RazaoParametros p;
    p.empresas = QStringLiteral("1");
    p.empresa = 1;
    p.dataInicial = QDate(2024, 3, 1);
    p.dataFinal = QDate(2024, 3, 31);
    p.contabilizacao = 1;
    return p;
}

void mede(benchmark::State &state, const RazaoParametros &p)
{
    TContasPlanosMGR mgr(nullptr, QString(), QString());
    mgr.SetConnection(g_conn);
    for (auto _ : state) {
        if (!mgr.getRazao(nullptr, p))
            state.SkipWithError("sem linhas");
        benchmark::DoNotOptimize(mgr.RecordCount());
    }
    state.counters["linhas"] = mgr.RecordCount();
}

void BM_UmaContaNoAno(benchmark::State &state) { mede(state, umaConta(QDate(2024, 1, 1))); }

void BM_UmaContaDesdeJulho(benchmark::State &state) { mede(state, umaConta(QDate(2024, 7, 15))); }
void BM_PlanoInteiroNoMes(benchmark::State &state) { mede(state, planoNoMes()); }

void BM_PlanoInteiroNoAnoEmPacotes(benchmark::State &state)
{
    RazaoParametros p = planoNoMes();
    p.dataInicial = QDate(2024, 1, 1);
    p.dataFinal = QDate(2024, 12, 31);
    TContasPlanosMGR mgr(nullptr, QString(), QString());
    mgr.SetConnection(g_conn);
    mgr.SetTamanhoPacoteRazao(5000);
    qint64 linhas = 0;
    int maior = 0;
    for (auto _ : state) {
        linhas = 0;
        if (!mgr.getRazao(nullptr, p))
            state.SkipWithError("sem linhas");
        ClientDataSet &ds = mgr.DataSet();
        for (ds.First(); !ds.EOF(); ds.Next()) {
            ++linhas;
            maior = std::max(maior, ds.RecordCount());
            mgr.pAtualizaDao();
        }
    }
    state.counters["linhas"] = double(linhas);
    state.counters["maior_pacote"] = maior;
}

BENCHMARK(BM_UmaContaNoAno)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UmaContaDesdeJulho)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlanoInteiroNoMes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PlanoInteiroNoAnoEmPacotes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The plan of the entry statement, taken through the on-screen callback.
void plano(const RazaoParametros &p, const char *titulo)
{
    TContasPlanosMGR mgr(nullptr, QString(), QString());
    mgr.SetConnection(g_conn);
    mgr.SetOnRazaoVideo([&](const QString &sql, const QVariantList &params, TContasPlanosMGR *&) {
        std::printf("-- %s\n", titulo);
        QSqlQuery q = Sql::query(*g_conn, QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params);
        while (q.next())
            std::printf("   %s\n", qPrintable(q.value(3).toString()));
    });
    mgr.getRazao(nullptr, p);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    zorv::bench::initializeGoogleBenchmark(&argc, argv);
    QTemporaryDir dir;
    g_db = bench::baseReferencia(dir);
    const std::unique_ptr<Connection> conn = bench::abreBase(g_db);
    if (!conn)
        return 1;
    g_conn = conn.get();
    // The analytic account with the most entry sides in the year.
    g_conta = Sql::scalar(*g_conn, QStringLiteral("SELECT BDDEBITO FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1 "
                                                   "GROUP BY BDDEBITO ORDER BY COUNT(*) DESC LIMIT 1"))
                  .toInt();
    std::printf("%lld lançamentos; conta %d\n",
                bench::lancamentosNaBase(*g_conn), g_conta);
    plano(umaConta(QDate(2024, 1, 1)), "uma conta no ano");
    bench::executaBenchmarks();
    g_conn = nullptr;
    return 0;
}
