// Managers on SQLite: writing 100,000 appended rows back with one Commit,
// and opening a 100,000-row query and walking it with First/Next/FN.

#include "bench/support/BenchMachine.h"
#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/db/TDAOFactory.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace zorv;

namespace {

// Times the two directions of a manager's work against a temporary SQLite file. The write
// benchmark builds 100,000 appended rows in memory with the clock stopped, so the Commit carries
// the measurement. The read benchmark fills the table once by plain SQL, then repeats the open and
// the walk with a new manager on each pass. Both report rows per second.
constexpr int kRows = 100000;

void createTable(Connection &c)
{
    Sql::exec(c, QStringLiteral("CREATE TABLE B_LAN (BDCODEMP INTEGER NOT NULL, BDCHAVE INTEGER NOT NULL, BDDATA DATE, "
                                "BDDEBITO INTEGER, BDHISTORICO VARCHAR(60), BDVALOR BIGINT, "
                                "CONSTRAINT PK_B_LAN PRIMARY KEY (BDCODEMP, BDCHAVE))"));
}

void appendRows(TDAOFactory &mgr, int offset)
{
    // The fields are looked up once and reused after every Append, so the loop relies on each one
    // following the current row.
    ClientDataSet &ds = mgr.DataSet();
    Field emp = ds.FN("BDCODEMP"), chave = ds.FN("BDCHAVE"), data = ds.FN("BDDATA"), deb = ds.FN("BDDEBITO"),
                hist = ds.FN("BDHISTORICO"), valor = ds.FN("BDVALOR");
    const QDate day(2024, 1, 1);
    const QString h = QStringLiteral("Pagamento de fornecedor");
    for (int i = 0; i < kRows; ++i) {
        ds.Append();
        emp.SetAsInteger(1);
        chave.SetAsInteger(offset + i);
        // 2024 is a leap year, so offsets 0 to 364 run from 1 January to 30 December.
        data.SetAsDate(day.addDays(i % 365));
        deb.SetAsInteger(1000 + i % 300);
        hist.SetAsString(h);
        valor.SetAsInteger(i * 7);
        ds.Post();
    }
}

void BM_ApplyUpdates_100k_Appended(benchmark::State &state)
{
    QTemporaryDir dir;
    // Declared after the folder, so the connection is destroyed before its directory is removed.
    Connection c(dir.filePath(QStringLiteral("b.db")));
    createTable(c);
    int offset = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TDAOFactory mgr(nullptr, QString(), QStringLiteral("tbB"), QStringLiteral("B_LAN"));
        mgr.SetConnection(&c);
        mgr.SelectVazio();
        appendRows(mgr, offset);
        // The company is always 1, so the key alone keeps the primary key unique: pass one writes
        // 0 to 99999, pass two starts at 100000.
        offset += kRows;
        state.ResumeTiming();
        mgr.Commit();
    }
    state.counters["rows_per_s"] = benchmark::Counter(double(kRows) * double(state.iterations()), benchmark::Counter::kIsRate);
}
// With three fixed passes the table ends at 300,000 rows; wall time also counts waiting on the
// disk.
BENCHMARK(BM_ApplyUpdates_100k_Appended)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_OpenAndWalk_100k(benchmark::State &state)
{
    QTemporaryDir dir;
    Connection c(dir.filePath(QStringLiteral("w.db")));
    createTable(c);
    {
        // One transaction spans all the inserts, sparing SQLite a commit per row.
        Transaction tx(c);
        Sql::Statement ins(c, QStringLiteral("INSERT INTO B_LAN VALUES (1, ?, '2024-01-01', ?, 'Historico', ?)"));
        for (int i = 0; i < kRows; ++i)
            ins.exec({i, 1000 + i % 300, i * 7});
        tx.commit();
    }
    // Needs 64 bits: the keys of a single pass already sum to 4,999,950,000.
    qint64 checksum = 0;
    for (auto _ : state) {
        TDAOFactory mgr(nullptr, QString(), QStringLiteral("tbB"), QStringLiteral("B_LAN"));
        mgr.SetConnection(&c);
        mgr.CommandText(QStringLiteral("select * from B_LAN"));
        const Field chave = mgr.FN("BDCHAVE"), deb = mgr.FN("BDDEBITO"), valor = mgr.FN("BDVALOR");
        for (mgr.First(); !mgr.EOF(); mgr.Next())
            checksum += chave.AsInteger() + deb.AsInteger() + valor.AsInteger();
    }
    benchmark::DoNotOptimize(checksum);
    state.counters["rows_per_s"] = benchmark::Counter(double(kRows) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OpenAndWalk_100k)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    zorv::bench::initializeGoogleBenchmark(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
