// The comparative trial balance as its screens compute it, on the reference
// size (1,000,000 entries of one company over 2024): the options record,
// TContasPlanosMGR::getConsultaBalanceteComparativo from the kept balances
// and FinalizaBalanceteMensal into the query screen's grouped manager.
//
//   BM_MensalTodasContas        twelve monthly columns of every account of the
//                               chart (target: 100 ms at most);
//   BM_TrimestralParticipantes  four quarterly columns with the participant
//                               detail (target: 300 ms at most);
//   BM_MensalSaldoAtualSemZeramento  the balances at each month's end,
//                               leaving the closings out.
//
//     bench_balancete_comparativo [benchmark flags]
//
// The database is ZORV_BENCH_DB when that file exists; otherwise it is made
// by the generators beside this program (see BaseReferencia.h). This
// program is not part of the test suite.

#include "bench/support/BenchMachine.h"
#include "bench/support/BenchSessao.h"
#include "bench/BaseReferencia.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/accounting/TDadosConsultaBalanceteMensal.h"
#include "platform/db/Connection.h"
#include "platform/db/Migrations.h"
#include "platform/db/Sql.h"
#include "platform/rtl/TPeriodicidade_QZM.h"
#include "platform/ui/TConsultaGrupoDAO.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace zorv;

namespace {

Connection *g_conn = nullptr;

TDadosConsultaBalanceteMensal ano()
{
    TDadosConsultaBalanceteMensal f;
    f.Empresas = QStringLiteral("1");
    f.RefIni = 202401;
    f.RefFin = 202412;
    f.Modelo = tpsMensal;
    return f;
}

// What the parameter screen and the query screen do with the options.
void mede(benchmark::State &state, const TDadosConsultaBalanceteMensal &f)
{
    TContasPlanosMGR mgr(nullptr, QString(), QString());
    mgr.SetConnection(g_conn);
    TConsultaGrupoDAO dao(nullptr, QString(), QString(), QString());
    dao.SetConnection(g_conn);
    int linhas = 0;
    for (auto _ : state) {
        if (!mgr.getConsultaBalanceteComparativo(nullptr, f))
            state.SkipWithError("sem linhas");
        TContasPlanosMGR::FinalizaBalanceteMensal(mgr.DataSet(), &dao, f.DetalharFilial, f.EmpresaConta);
        linhas = dao.DataSet().RecordCount();
        benchmark::DoNotOptimize(linhas);
    }
    state.counters["linhas"] = linhas;
}

void BM_MensalTodasContas(benchmark::State &state) { mede(state, ano()); }

void BM_TrimestralParticipantes(benchmark::State &state)
{
    TDadosConsultaBalanceteMensal f = ano();
    f.Modelo = tpsTrimestral;
    f.DetalharPartic = true;
    mede(state, f);
}

void BM_MensalSaldoAtualSemZeramento(benchmark::State &state)
{
    TDadosConsultaBalanceteMensal f = ano();
    f.TipoSaldo = 1;
    f.IgnoraZerament = true;
    mede(state, f);
}

BENCHMARK(BM_MensalTodasContas)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TrimestralParticipantes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MensalSaldoAtualSemZeramento)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zorv::bench::initializeGoogleBenchmark(&argc, argv);
    QTemporaryDir dir;
    const std::unique_ptr<Connection> conn = bench::abreBase(bench::baseReferencia(dir));
    if (!conn)
        return 1;
    g_conn = conn.get();
    std::printf("%lld lançamentos; %lld saldos mantidos; %lld contas\n",
                bench::lancamentosNaBase(*g_conn),
                bench::saldosMantidos(*g_conn),
                Sql::scalar(*g_conn, QStringLiteral("SELECT COUNT(*) FROM PLANOS_TPLA")).toLongLong());
    bench::executaBenchmarks();
    g_conn = nullptr;
    return 0;
}
