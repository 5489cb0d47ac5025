// The entry query's totals on the reference size (1,000,000 entries of one
// company over 2024):
//
//   - through the screens, offscreen: the entry query opened from the host
//     menu (its list covers the year), then "Total lançamentos ( F5 )..."
//     until the totals window shows its figures (target: 1 s at most);
//   - the same totals from the entry manager's filter description, without
//     the screens (what the window runs: the aggregate over the list's
//     statement built without its order).
//
//     bench_totalizacao [benchmark flags]
//
// The database is ZORV_BENCH_DB when that file exists; otherwise it is made
// in a temporary folder by the generators beside this program
// (gen_entries 1000000 …, then post_entries …), and kept in ZORV_BENCH_DB
// when that names a file that does not exist yet. The plan the database
// chose for the totals is printed first.

#include "bench/BaseReferencia.h"
#include "bench/support/BenchMachine.h"
#include "bench/support/SessaoConsultaLancamento.h"
#include "entry_maintenance/TotalizacaoLancamentos.h"
#include "entry_maintenance/uConsultaLancamento.h"
#include "entry_maintenance/uConsultaTotalizacaoLanc.h"
#include "module/udmZorvantaConsultaEmpresas.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/Connection.h"
#include "platform/db/Migrations.h"
#include "platform/db/Sql.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TfrStatusProcesso.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace zorv;

namespace {

Connection *g_conn = nullptr;

void ano(TFiltroLancamentoMGR &f)
{
    f.Clear();
    f.SetEmpresas(QStringLiteral("1"));
    f.FDataLanInicial = QDate(2024, 1, 1);
    f.FDataLanFinal = QDate(2024, 12, 31);
    f.FTipoConsulta = tcLancamentos;
}

TfrConsultaTotalizacaoLanc *janelaTotais(TfrConsultaLancamento *q)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *t = qobject_cast<TfrConsultaTotalizacaoLanc *>(w); t && t->isVisible() && t->isEnabled())
            return t;
    Q_UNUSED(q);
    return nullptr;
}

void BM_TotaisPelaTela(benchmark::State &state)
{
    auto *q = qobject_cast<TfrConsultaLancamento *>(
        TPackagesUtil::CarregaForm(nullptr, QStringLiteral("TfrConsultaLancamento")));
    QApplication::processEvents();
    if (!q) {
        state.SkipWithError("a consulta não abriu");
        return;
    }
    for (auto _ : state) {
        q->spTotLanClick();
        TfrConsultaTotalizacaoLanc *t = janelaTotais(q);
        if (!t) {
            state.SkipWithError("a totalização não abriu");
            break;
        }
        state.counters["linhas"] = double(t->Totais().Linhas);
        state.PauseTiming();
        delete t;
        QApplication::processEvents();
        state.ResumeTiming();
    }
    delete q;
    QApplication::processEvents();
}
BENCHMARK(BM_TotaisPelaTela)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_TotaisDoComando(benchmark::State &state)
{
    TLancamentoMGR mgr(nullptr);
    mgr.SetConnection(g_conn);
    ano(mgr.FFiltroLancamento);
    for (auto _ : state) {
        const TTotaisLancamentos t = TotalizaLancamentos(mgr);
        state.counters["linhas"] = double(t.Linhas);
    }
}
BENCHMARK(BM_TotaisDoComando)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    // The screens run without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zorv::bench::initializeGoogleBenchmark(&argc, argv);
    QTemporaryDir dir;
    const std::unique_ptr<Connection> conn = bench::abreBase(bench::baseReferencia(dir));
    if (!conn)
        return 1;
    g_conn = conn.get();
    QObject dms;
    auto servicoAnterior = bench::sessaoDaConsultaLancamento(*g_conn, dms);
    if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrConsultaTotalizacaoLanc")))
        uConsultaTotalizacaoLanc_Initialization();
    std::printf("%lld lançamentos\n", bench::lancamentosNaBase(*g_conn));
    {
        TLancamentoMGR mgr(nullptr);
        mgr.SetConnection(g_conn);
        ano(mgr.FFiltroLancamento);
        bool agrupada = false;
        const TComandoSql lista = ComandoTotalizacao(mgr, &agrupada);
        std::printf("-- totais do ano\n");
        QSqlQuery q = Sql::query(*g_conn,
                                 QStringLiteral("EXPLAIN QUERY PLAN ") + SelectTotalizacaoLancamentos(lista.corpo, agrupada),
                                 lista.params);
        while (q.next())
            std::printf("   %s\n", qPrintable(q.value(3).toString()));
    }
    bench::executaBenchmarks();
    Connection::setDefaultConnection(nullptr);
    g_conn = nullptr;
    return 0;
}
