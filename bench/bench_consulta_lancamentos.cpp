// The entry query's statements on the reference size (1,000,000 entries of
// one company over 2024), built by the entry manager from a filter
// description:
//
//   - the first page (100 rows) of one month in the normal order
//     (target: 100 ms at most);
//   - the whole month read through the manager's dataset;
//   - a year searched by a history text (the complement contains it)
//     (target: 1 s at most).
//
//     bench_consulta_lancamentos [benchmark flags]
//
// The database is ZORV_BENCH_DB when that file exists; otherwise it is made
// in a temporary folder by the generators beside this program
// (gen_entries 1000000 …, then post_entries …), and kept in ZORV_BENCH_DB
// when that names a file that does not exist yet. The plans the database
// chose are printed first.

#include "platform/accounting/TLancamentoMGR.h"
#include "bench/BaseReferencia.h"
#include "platform/db/Connection.h"
#include "platform/db/Migrations.h"
#include "platform/db/Sql.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace zorv;

namespace {

Connection *g_conn = nullptr;

void mes(TFiltroLancamentoMGR &f)
{
    f.Clear();
    f.SetEmpresas(QStringLiteral("1"));
    f.FReferencia = 202403;
}

void historicoNoAno(TFiltroLancamentoMGR &f)
{
    f.Clear();
    f.SetEmpresas(QStringLiteral("1"));
    f.FDataLanInicial = QDate(2024, 1, 1);
    f.FDataLanFinal = QDate(2024, 12, 31);
    f.FComplemento = QStringLiteral("lançamento 77777");
}

void plano(TLancamentoMGR &mgr, const char *titulo)
{
    const TComandoSql cmd = mgr.getFiltroLancamentoFast(true, false, true, false);
    std::printf("-- %s\n", titulo);
    QSqlQuery q = Sql::query(*g_conn, QStringLiteral("EXPLAIN QUERY PLAN ") + cmd.sql(), cmd.params);
    while (q.next())
        std::printf("   %s\n", qPrintable(q.value(3).toString()));
}

void BM_PrimeiraPaginaDoMes(benchmark::State &state)
{
    TLancamentoMGR mgr(nullptr);
    mgr.SetConnection(g_conn);
    mes(mgr.FFiltroLancamento);
    for (auto _ : state) {
        const TComandoSql cmd = mgr.getFiltroLancamentoFast(true, false, true, false);
        QSqlQuery q = Sql::query(*g_conn, cmd.sql(), cmd.params);
        int n = 0;
        while (n < 100 && q.next())
            ++n;
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_PrimeiraPaginaDoMes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MesInteiroNoDataset(benchmark::State &state)
{
    TLancamentoMGR mgr(nullptr);
    mgr.SetConnection(g_conn);
    mes(mgr.FFiltroLancamento);
    for (auto _ : state) {
        mgr.CommandText(mgr.getFiltroLancamentoFast(true, false, true, false));
        mgr.Last();
        state.counters["linhas"] = mgr.RecordCount();
    }
}
BENCHMARK(BM_MesInteiroNoDataset)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_HistoricoNoAno(benchmark::State &state)
{
    TLancamentoMGR mgr(nullptr);
    mgr.SetConnection(g_conn);
    historicoNoAno(mgr.FFiltroLancamento);
    for (auto _ : state) {
        mgr.CommandText(mgr.getFiltroLancamentoFast(true, false, true, false));
        mgr.Last();
        state.counters["linhas"] = mgr.RecordCount();
    }
}
BENCHMARK(BM_HistoricoNoAno)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    const QString db = bench::baseReferencia(dir);
    if (db.isEmpty())
        return 1;
    auto conn = std::make_unique<Connection>(db);
    Migrations::apply(*conn);
    g_conn = conn.get();
    std::printf("%lld lançamentos\n",
                Sql::scalar(*g_conn, QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN")).toLongLong());
    {
        TLancamentoMGR mgr(nullptr);
        mgr.SetConnection(g_conn);
        mes(mgr.FFiltroLancamento);
        plano(mgr, "um mês, ordem normal");
        historicoNoAno(mgr.FFiltroLancamento);
        plano(mgr, "histórico no ano");
    }
    std::fflush(stdout);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_conn = nullptr;
    return 0;
}
