// ClientDataSet throughput: appending rows and walking them with First/Next/FN,
// the two paths every manager of the system leans on.

#include "bench/support/BenchMachine.h"
#include "platform/db/ClientDataSet.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QString>

#include <memory>

using zorv::ClientDataSet;
using zorv::Currency;
using zorv::FieldType;

namespace {

// Measures the dataset purely in memory, with no connection or SQL behind it. The benchmarks share
// one row layout and one filler, which must run in that order because the filler finds its fields
// by name. Appending builds a new dataset on every pass, while walking and indexing fill one
// beforehand and reuse it.
constexpr int kRows = 100000;

// BDCODEMP, BDCHAVE, BDDATA, BDHISTORICO, BDVALOR, BDATIVO: the shape of a
// ledger row.
void defineEntries(ClientDataSet &ds)
{
    ds.setObjectName(QStringLiteral("cdsBench"));
    ds.AddFieldDef(QStringLiteral("BDCODEMP"), FieldType::Integer, 0, true);
    ds.AddFieldDef(QStringLiteral("BDCHAVE"), FieldType::Integer, 0, true);
    ds.AddFieldDef(QStringLiteral("BDDATA"), FieldType::Date);
    ds.AddFieldDef(QStringLiteral("BDHISTORICO"), FieldType::String, 60);
    ds.AddFieldDef(QStringLiteral("BDVALOR"), FieldType::Currency);
    ds.AddFieldDef(QStringLiteral("BDATIVO"), FieldType::Boolean);
    // Comes after the field definitions, which give the dataset its structure.
    ds.CreateDataSet();
}

void appendEntries(ClientDataSet &ds, int rows)
{
    const QDate start(2024, 1, 1);
    const QString history = QStringLiteral("Pagamento de fornecedor");
    for (int i = 0; i < rows; ++i) {
        ds.Append();
        // Looking fields up by name on every row is part of the measured cost.
        ds.FN("BDCODEMP").SetAsInteger(1 + i % 5);
        ds.FN("BDCHAVE").SetAsInteger(i + 1);
        ds.FN("BDDATA").SetAsDate(start.addDays(i % 365));
        ds.FN("BDHISTORICO").SetAsString(history);
        ds.FN("BDVALOR").SetAsCurrency(Currency::fromRaw(qint64(i) * 137));
        ds.FN("BDATIVO").SetAsBoolean(i % 2 == 0);
        ds.Post();
    }
}

void BM_AppendRows(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto ds = std::make_unique<ClientDataSet>();
        defineEntries(*ds);
        state.ResumeTiming();
        appendEntries(*ds, kRows);
        benchmark::DoNotOptimize(ds->ChangeCount());
        // The clock stops again so that freeing 100,000 rows is not counted as appending.
        state.PauseTiming();
        ds.reset();
        state.ResumeTiming();
    }
    state.counters["rows_per_s"] = benchmark::Counter(double(kRows) * double(state.iterations()),
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AppendRows)->Unit(benchmark::kMillisecond);

void BM_WalkRows(benchmark::State &state)
{
    ClientDataSet ds;
    defineEntries(ds);
    appendEntries(ds, kRows);
    // Folds the appended rows into the base data, so the walk does not run over a pending change
    // log.
    ds.MergeChangeLog();
    for (auto _ : state) {
        qint64 keys = 0;
        Currency total;
        qsizetype chars = 0;
        int n = 0;
        for (ds.First(); !ds.EOF(); ds.Next()) {
            keys += ds.FN("BDCHAVE").AsInteger();
            total += ds.FN("BDVALOR").AsCurrency();
            chars += ds.FN("BDHISTORICO").AsString().size();
            ++n;
        }
        benchmark::DoNotOptimize(keys);
        benchmark::DoNotOptimize(total);
        benchmark::DoNotOptimize(chars);
        // A walk that stops early or repeats rows would give a false rate, so it is reported as an
        // error.
        if (n != kRows)
            state.SkipWithError("walk saw the wrong number of rows");
    }
    state.counters["rows_per_s"] = benchmark::Counter(double(kRows) * double(state.iterations()),
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WalkRows)->Unit(benchmark::kMillisecond);

// Sorting the whole table by a two-field index, then walking a range of it.
void BM_IndexAndRange(benchmark::State &state)
{
    ClientDataSet ds;
    defineEntries(ds);
    appendEntries(ds, kRows);
    ds.MergeChangeLog();
    for (auto _ : state) {
        // The index comes first because the range values pair with its fields in order: company,
        // then date.
        ds.SetIndexFieldNames(QStringLiteral("BDCODEMP;BDDATA"));
        // Company 3 takes rows where i % 5 is 2, and 365 is a multiple of 5, so its March dates
        // are the 3rd, 8th, 13th, 18th, 23rd and 28th. Each occurs 274 times, which puts 1,644
        // rows in the range.
        ds.SetRange({3, QDate(2024, 3, 1)}, {3, QDate(2024, 3, 31)});
        benchmark::DoNotOptimize(ds.RecordCount());
        // Clears the index so that the next pass has to set it again.
        ds.SetIndexFieldNames(QString());
    }
    // The rate counts the whole table being indexed, not the rows inside the range.
    state.counters["rows_per_s"] = benchmark::Counter(double(kRows) * double(state.iterations()),
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_IndexAndRange)->Unit(benchmark::kMillisecond);

} // namespace

#ifndef ZORV_BENCH_NO_MAIN
// Defining ZORV_BENCH_NO_MAIN drops this entry point, so the benchmarks, which register themselves
// at start-up, can be linked into a program with its own main.
int main(int argc, char **argv)
{
    zorv::bench::initializeGoogleBenchmark(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
#endif
