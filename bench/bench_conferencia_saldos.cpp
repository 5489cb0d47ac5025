// The analytic balance conference on the reference size (1,000,000 entries
// of company 1 over 2024), as its screens run it: the parameter screen's
// TContasPlanosMGR::getConferenciaSaldos over every account of the chart for
// the year, then the result screen's clone of the rows, its index and its
// zero filter over the three balance columns:
//
//   BM_ConferenciaAno            every account, the year (target: 100 ms at most);
//   BM_ConferenciaAnoParticipantes the same with the participant detail;
//   BM_ConferenciaDesdeQuinzeJulho from the 15th of July: partial months read
//                                from the entries.
//
//     bench_conferencia_saldos [benchmark flags]
//
// The database is ZORV_BENCH_DB when that file exists; otherwise it is made
// in a temporary folder by the generators beside this program and kept in
// ZORV_BENCH_DB when that names a file that does not exist yet. This
// program is not part of the test suite.

#include "bench/BaseReferencia.h"
#include "bench/support/BenchMachine.h"
#include "bench/support/BenchSessao.h"
#include "ledger/ConferenciaSaldosDados.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Migrations.h"
#include "platform/db/Sql.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace zorv;

namespace {

Connection *g_conn = nullptr;

struct Opcoes {
    int plano = 0, planoCentros = 0, contaIni = 0, contaFin = 0, centroIni = 0, centroFin = 0;
};
Opcoes g_op;

void mede(benchmark::State &state, const QDate &de, bool participantes)
{
    TContasPlanosMGR mgr(nullptr, QString(), QString());
    mgr.SetConnection(g_conn);
    ClientDataSet grade;
    int linhas = 0;
    for (auto _ : state) {
        // The parameter screen's process.
        mgr.getConferenciaSaldos(nullptr, 1, g_op.plano, g_op.planoCentros, QStringLiteral("1"), de,
                                 QDate(2024, 12, 31), g_op.contaIni, g_op.contaFin, g_op.centroIni, g_op.centroFin, 1,
                                 participantes, false, false, true, true);
        // The result screen's load: clone, index, zero filter, first row.
        grade.CloneCursor(mgr.DataSet(), false);
        grade.SetIndexFieldNames(QStringLiteral("BDCTALON;BDCODEMPFILIAL;BDCODTPCC"));
        const auto faixa = FaixaNodoConferencia(QString());
        grade.SetRange({faixa.first}, {faixa.second});
        grade.SetFilter(FiltroZerosConferencia(QStringLiteral("Saldo Anterior,Movimento,Saldo Atual")));
        grade.SetFiltered(true);
        grade.First();
        linhas = grade.RecordCount();
        benchmark::DoNotOptimize(linhas);
    }
    state.counters["linhas"] = mgr.RecordCount();
    state.counters["na_grade"] = linhas;
}

void BM_ConferenciaAno(benchmark::State &state) { mede(state, QDate(2024, 1, 1), false); }
void BM_ConferenciaAnoParticipantes(benchmark::State &state) { mede(state, QDate(2024, 1, 1), true); }
void BM_ConferenciaDesdeQuinzeJulho(benchmark::State &state) { mede(state, QDate(2024, 7, 15), false); }

BENCHMARK(BM_ConferenciaAno)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ConferenciaAnoParticipantes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ConferenciaDesdeQuinzeJulho)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    zorv::bench::initializeGoogleBenchmark(&argc, argv);
    QTemporaryDir dir;
    const std::unique_ptr<Connection> conn = bench::abreBase(bench::baseReferencia(dir));
    if (!conn)
        return 1;
    g_conn = conn.get();
    // What the parameter screen fills: the company's chart and cost-centre
    // plan, the chart's first asset account and its last account, and the
    // plan's whole range of centres with the part without centre.
    g_op.plano = Sql::scalar(*g_conn, QStringLiteral("SELECT BDCODPLAPADRAO FROM TEMPRESAS WHERE BDCODEMP = 1")).toInt();
    g_op.planoCentros =
        Sql::scalar(*g_conn, QStringLiteral("SELECT COALESCE(BDCODCENTROS, BDCODCENTRO, 0) FROM TEMPRESAS WHERE BDCODEMP = 1"))
            .toInt();
    {
        TContasPlanosMGR contas(nullptr, QString(), QString());
        contas.SetConnection(g_conn);
        if (contas.getContaGrupo(g_op.plano, 0))
            g_op.contaIni = contas.GetCODTPLA();
        if (contas.getLast(g_op.plano))
            g_op.contaFin = contas.GetCODTPLA();
    }
    if (g_op.planoCentros > 0) {
        if (const auto c = PrimeiroCentroCusto(*g_conn, g_op.planoCentros))
            g_op.centroIni = c->codigo;
        if (const auto c = UltimoCentroCusto(*g_conn, g_op.planoCentros))
            g_op.centroFin = c->codigo;
    }
    std::printf("%lld lançamentos; %lld saldos mantidos; plano %d, contas %d a %d, centros %d a %d\n",
                bench::lancamentosNaBase(*g_conn),
                bench::saldosMantidos(*g_conn), g_op.plano,
                g_op.contaIni, g_op.contaFin, g_op.centroIni, g_op.centroFin);
    bench::executaBenchmarks();
    g_conn = nullptr;
    return 0;
}
