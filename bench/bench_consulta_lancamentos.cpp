// The entry query's statements on the reference size (1,000,000 entries of
// one company over 2024), built by the entry manager from a filter
// description:
//
//   - the first page (100 rows) of one month in the normal order
//     (target: 100 ms at most);
//   - the whole month read through the manager's dataset;
//   - a year searched by a history text (the complement contains it)
//     (target: 1 s at most);
//   - the same two through the screens, offscreen: the entry query opened
//     on one month by its own load path (the monthly balance's opening)
//     until its first page is in the grid (target: 100 ms at most), the
//     query opened from the host menu (two years around the current
//     month), and the history text applied through the filter builder's
//     "Aplicar" on the open query, first page and the whole result
//     (target: 1 s at most).
//
//     bench_consulta_lancamentos [benchmark flags]
//
// The database is ZORV_BENCH_DB when that file exists; otherwise it is made
// in a temporary folder by the generators beside this program
// (gen_entries 1000000 …, then post_entries …), and kept in ZORV_BENCH_DB
// when that names a file that does not exist yet. The plans the database
// chose are printed first.

#include "bench/support/BenchMachine.h"
#include "bench/support/SessaoConsultaLancamento.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "bench/BaseReferencia.h"
#include "entry_maintenance/uConsultaLancamento.h"
#include "entry_maintenance/uFiltroLancamentos.h"
#include "module/udmZorvantaConsultaEmpresas.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/Connection.h"
#include "platform/db/Migrations.h"
#include "platform/db/Sql.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "platform/ui/EditsPadrao.h"

#include <QApplication>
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

// --- through the screens -------------------------------------------------------------

} // namespace

// The monthly comparative balance as the entry query sees it: the month,
// the company edit and the branch selector it lends (the query recognises
// it by its class name).
class TfrConsultaBalanceteMensal : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QVariant FiltroLancamentos MEMBER FiltroLancamentos)
    Q_PROPERTY(QObject *EditEmpresa MEMBER EditEmpresa)
    Q_PROPERTY(QObject *SelecionaFilial MEMBER SelecionaFilial)
    Q_PROPERTY(bool FNaConsulta MEMBER FNaConsulta)
public:
    TfrConsultaBalanceteMensal()
    {
        auto *ed = new TEdit_Codigo_Search_QZM(this);
        ed->setObjectName(QStringLiteral("EditEmpresa"));
        ed->SetTipoCodigo(tcEmpresas);
        ed->SetValorInteger(1);
        ed->Validar();
        auto *sel = new TSelecionaFiliais_QZM(this);
        sel->SetEditEmpresa(ed);
        EditEmpresa = ed;
        SelecionaFilial = sel;
        FiltroLancamentos = QVariantList{QStringLiteral("1"), 202403, 202403, 0};
    }
    QVariant FiltroLancamentos;
    QObject *EditEmpresa = nullptr;
    QObject *SelecionaFilial = nullptr;
    bool FNaConsulta = true;
};

namespace {

// Rows the grid holds after the load (the first packet, at least a page).
int linhasNaGrade(TfrConsultaLancamento *q)
{
    ClientDataSet &ds = q->FLancamentoDAO->DataSet();
    return ds.VisibleCount();
}

void BM_TelaPrimeiraPaginaDoMes(benchmark::State &state)
{
    TfrConsultaBalanceteMensal dono;
    for (auto _ : state) {
        auto *q = qobject_cast<TfrConsultaLancamento *>(
            TPackagesUtil::CarregaForm(&dono, QStringLiteral("TfrConsultaLancamento")));
        QApplication::processEvents();
        if (!q) {
            state.SkipWithError("a consulta não abriu");
            break;
        }
        state.counters["linhas"] = linhasNaGrade(q);
        state.PauseTiming();
        delete q;
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TelaPrimeiraPaginaDoMes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_TelaAbertaPeloMenu(benchmark::State &state)
{
    for (auto _ : state) {
        auto *q = qobject_cast<TfrConsultaLancamento *>(
            TPackagesUtil::CarregaForm(nullptr, QStringLiteral("TfrConsultaLancamento")));
        QApplication::processEvents();
        if (!q) {
            state.SkipWithError("a consulta não abriu");
            break;
        }
        state.counters["linhas"] = linhasNaGrade(q);
        state.PauseTiming();
        delete q;
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TelaAbertaPeloMenu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The builder of the open query, typed in as a person would fill it.
TfrFiltroLancamentos *abreFiltro(TfrConsultaLancamento *q)
{
    q->spFiltrarClick();
    QApplication::processEvents();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<TfrFiltroLancamentos *>(w); f && f->Dono() == q && f->isVisible()) {
            f->spLimpaCamposClick();
            f->edDataLanInicial->SetData(QDate(2024, 1, 1));
            f->edDataLanFinal->SetData(QDate(2024, 12, 31));
            f->edComplemento->setText(QStringLiteral("lançamento 77777"));
            return f;
        }
    return nullptr;
}

void historicoPelaTela(benchmark::State &state, bool inteiro)
{
    auto *q = qobject_cast<TfrConsultaLancamento *>(
        TPackagesUtil::CarregaForm(nullptr, QStringLiteral("TfrConsultaLancamento")));
    QApplication::processEvents();
    if (!q) {
        state.SkipWithError("a consulta não abriu");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        TfrFiltroLancamentos *f = abreFiltro(q);
        if (!f) {
            state.SkipWithError("o filtro não abriu");
            break;
        }
        state.ResumeTiming();
        f->spOkClick();
        QApplication::processEvents();
        if (inteiro)
            q->FLancamentoDAO->Last();
        state.counters["linhas"] = inteiro ? q->FLancamentoDAO->RecordCount() : linhasNaGrade(q);
    }
    delete q;
    QApplication::processEvents();
}

void BM_TelaHistoricoNoAnoPrimeiraPagina(benchmark::State &state) { historicoPelaTela(state, false); }
BENCHMARK(BM_TelaHistoricoNoAnoPrimeiraPagina)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_TelaHistoricoNoAnoInteiro(benchmark::State &state) { historicoPelaTela(state, true); }
BENCHMARK(BM_TelaHistoricoNoAnoInteiro)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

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
    std::printf("%lld lançamentos\n", bench::lancamentosNaBase(*g_conn));
    {
        TLancamentoMGR mgr(nullptr);
        mgr.SetConnection(g_conn);
        mes(mgr.FFiltroLancamento);
        plano(mgr, "um mês, ordem normal");
        historicoNoAno(mgr.FFiltroLancamento);
        plano(mgr, "histórico no ano");
    }
    bench::executaBenchmarks();
    Connection::setDefaultConnection(nullptr);
    g_conn = nullptr;
    return 0;
}

#include "bench_consulta_lancamentos.moc"
