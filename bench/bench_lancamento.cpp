// One entry posted through the interactive path on the sample database:
// validation, period check (locks and archives), key, entry, cost-centre
// splits, kept balances and the audit record, in one transaction.

#include "platform/accounting/DemoDatabase.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/Migrations.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace zorv;

namespace {

void BM_InteractivePosting(benchmark::State &state)
{
    QTemporaryDir dir;
    Connection c(dir.filePath(QStringLiteral("demo.db")));
    Migrations::apply(c);
    DemoDatabase::create(c, 202412);
    QHash<QString, int> code;
    for (const DemoAccount &a : DemoDatabase::chart())
        code.insert(a.classification, a.code);

    TLancamentoMGR mgr(nullptr);
    mgr.SetConnection(&c);
    mgr.SetEmpresaLog(1);
    int day = 0;
    for (auto _ : state) {
        Lancamento l;
        l.empresa = 1;
        l.data = QDate(2024, 12, 1).addDays(day++ % 28);
        l.debito = code.value(QStringLiteral("4.2.2.03.002"));
        l.credito = code.value(QStringLiteral("1.1.1.02.001"));
        l.valor = Currency::fromCents(12345);
        l.historico = 10;
        l.complemento = QStringLiteral("Material de escritório");
        l.rateios.push_back({0, 0, 3, Currency::fromCents(10000), 81.0});
        l.rateios.push_back({0, 0, 4, Currency::fromCents(2345), 19.0});
        mgr.Lancar(l);
    }
    // The Time column is the time of one entry (target: 2 ms at most).
    state.counters["entries_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InteractivePosting)->Unit(benchmark::kMillisecond)->Iterations(500)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
