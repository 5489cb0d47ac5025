// The trial balance (TContasPlanosMGR::getBalancete) on the reference size
// (1,000,000 entries of one company over 2024), rows in the manager's
// dataset:
//
//   BM_AnoAnaliticas     the year, analytic accounts only (target: 100 ms at most);
//   BM_AnoTodosNiveis    the year, analytic and synthetic accounts (target: 100 ms at most);
//   BM_AnoSemZeramento   the year leaving out the closing entries;
//   BM_DesdeQuinzeJulho  from the 15th of July: two partial months read from the entries;
//   BM_AnoPdf            the year, every level, with the total row, rendered to a
//                        PDF of one page per 50 rows (target: 1 s at most);
//   BM_DezAnosDeHistorico the last year of a company with ten years of entries
//                        (company 2, 2015 to 2024, added to the reference
//                        database the first time): the opening balance must
//                        not grow with the years behind it (target: 10 ms at most).
//
//     bench_balancete [benchmark flags]
//
// The database is ZORV_BENCH_DB when that file exists; otherwise it is made
// in a temporary folder by the generators beside this program and kept in
// ZORV_BENCH_DB when that names a file that does not exist yet. This
// program is not part of the test suite.

#include "bench/support/BenchMachine.h"
#include "bench/support/BenchSessao.h"
#include "bench/BaseReferencia.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/Transaction.h"
#include "platform/db/Connection.h"
#include "platform/db/Migrations.h"
#include "platform/db/Sql.h"
#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportEngine.h"

#include <QGuiApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <vector>

using namespace zorv;

namespace {

Connection *g_conn = nullptr;
QTemporaryDir *g_dir = nullptr;

BalanceteParametros ano(const QString &niveis)
{
    BalanceteParametros p;
    p.empresas = QStringLiteral("1");
    p.empresa = 1;
    p.dataInicial = QDate(2024, 1, 1);
    p.dataFinal = QDate(2024, 12, 31);
    p.contabilizacao = 1;
    p.consolidaFiliais = true;
    p.niveis = niveis;
    return p;
}

void mede(benchmark::State &state, const BalanceteParametros &p)
{
    TContasPlanosMGR mgr(nullptr, QString(), QString());
    mgr.SetConnection(g_conn);
    for (auto _ : state) {
        if (!mgr.getBalancete(nullptr, p))
            state.SkipWithError("sem linhas");
        benchmark::DoNotOptimize(mgr.RecordCount());
    }
    state.counters["linhas"] = mgr.RecordCount();
}

void BM_AnoAnaliticas(benchmark::State &state) { mede(state, ano(QStringLiteral("1"))); }
void BM_AnoTodosNiveis(benchmark::State &state) { mede(state, ano(QString())); }
void BM_AnoSemZeramento(benchmark::State &state)
{
    BalanceteParametros p = ano(QString());
    p.consideraZeramento = false;
    mede(state, p);
}
void BM_DesdeQuinzeJulho(benchmark::State &state)
{
    BalanceteParametros p = ano(QString());
    p.dataInicial = QDate(2024, 7, 15);
    p.dataFinal = QDate(2024, 11, 20);
    mede(state, p);
}

// A plain trial-balance layout: classification, name, the four figures.
ReportDefinition layout()
{
    ReportDefinition def;
    def.title = QStringLiteral("Balancete");
    const qreal w = def.bodyWidthMm();
    def.pageHeader.height = 14;
    def.pageHeader.addText(QRectF(0, 0, 120, 6), QStringLiteral("Empresa 1"));
    def.pageHeader.addText(QRectF(w - 60, 0, 60, 6), QStringLiteral("Página [Page] de [TotalPages]"), Qt::AlignRight | Qt::AlignVCenter);
    def.pageHeader.addText(QRectF(0, 6, w, 7), QStringLiteral("Balancete de 01/01/2024 até 31/12/2024"), Qt::AlignCenter);
    def.columnHeader.height = 6;
    const char *titulos[] = {"Conta", "Nome", "Saldo anterior", "Débito", "Crédito", "Saldo atual"};
    const char *campos[] = {"[BDCTALON]", "[BDNOMCTA]", "[BDSALDO_ANTERIOR]", "[BDSALDO_DEB]", "[BDSALDO_CRE]", "[BDSALDO_ATUAL]"};
    const qreal xs[] = {0, 28, 80, 107, 134, 161};
    const qreal ws[] = {28, 52, 27, 27, 27, w - 161};
    def.detail.height = 5;
    for (int i = 0; i < 6; ++i) {
        const auto alin = (i >= 2 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        def.columnHeader.addText(QRectF(xs[i], 0, ws[i], 6), QString::fromUtf8(titulos[i]), alin);
        ReportObject &o = def.detail.addText(QRectF(xs[i], 0, ws[i], 5), QString::fromLatin1(campos[i]), alin);
        if (i >= 2)
            o.format = ReportFormat::number(2);
    }
    return def;
}

void BM_AnoPdf(benchmark::State &state)
{
    TContasPlanosMGR mgr(nullptr, QString(), QString());
    mgr.SetConnection(g_conn);
    const QString arquivo = g_dir->filePath(QStringLiteral("balancete.pdf"));
    int paginas = 0;
    for (auto _ : state) {
        if (!mgr.getBalancete(nullptr, ano(QString())))
            state.SkipWithError("sem linhas");
        mgr.getBalanceteTotalizaEmBaixo(nullptr, QStringLiteral("Total"));
        ClientDataSetSource fonte(mgr.DataSet());
        ReportEngine engine(layout());
        engine.setDataSource(&fonte);
        paginas = engine.exportPdf(arquivo);
    }
    state.counters["linhas"] = mgr.RecordCount();
    state.counters["paginas"] = paginas;
}

void BM_DezAnosDeHistorico(benchmark::State &state)
{
    BalanceteParametros p = ano(QString());
    p.empresas = QStringLiteral("2");
    p.empresa = 2;
    mede(state, p);
}

// Company 2: 20,000 entries a year from 2015 to 2024 between the analytic
// accounts of chart 1, posted through the entry manager.
bool criaDezAnos(Connection &c)
{
    if (Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM TEMPRESAS WHERE BDCODEMP = 2")).toInt() > 0)
        return true;
    std::vector<int> analiticas;
    QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDCODTPLA FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = 1 AND BDTIPCTA = 1"));
    while (q.next())
        analiticas.push_back(q.value(0).toInt());
    q.finish();
    if (analiticas.size() < 2)
        return false;
    std::fprintf(stderr, "gerando dez anos de lançamentos da empresa 2 ...\n");
    Transaction tx(c);
    Sql::exec(c, QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDCODPLAPADRAO) VALUES (2, 'Empresa de dez anos', 1)"));
    TLancamentoMGR mgr(nullptr);
    mgr.SetConnection(&c);
    std::mt19937 rng(7);
    std::uniform_int_distribution<std::size_t> conta(0, analiticas.size() - 1);
    std::uniform_int_distribution<qint64> centavos(100, 1000000);
    for (int ano = 2015; ano <= 2024; ++ano) {
        std::vector<Lancamento> lote;
        const QDate primeiro(ano, 1, 1);
        const int dias = primeiro.daysInYear();
        for (int i = 0; i < 20000; ++i) {
            Lancamento l;
            l.empresa = 2;
            l.data = primeiro.addDays(i * dias / 20000);
            l.debito = analiticas[conta(rng)];
            do
                l.credito = analiticas[conta(rng)];
            while (l.credito == l.debito);
            l.valor = Currency::fromCents(centavos(rng));
            l.complemento = QStringLiteral("Lançamento %1").arg(i + 1);
            lote.push_back(std::move(l));
        }
        mgr.LancarLote(lote);
    }
    tx.commit();
    return true;
}

BENCHMARK(BM_AnoAnaliticas)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AnoTodosNiveis)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AnoSemZeramento)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DesdeQuinzeJulho)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AnoPdf)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DezAnosDeHistorico)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    zorv::bench::initializeGoogleBenchmark(&argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    const std::unique_ptr<Connection> conn = bench::abreBase(bench::baseReferencia(dir));
    if (!conn)
        return 1;
    g_conn = conn.get();
    if (!criaDezAnos(*g_conn))
        return 1;
    std::printf("%lld lançamentos; %lld saldos mantidos\n",
                bench::lancamentosNaBase(*g_conn),
                bench::saldosMantidos(*g_conn));
    bench::executaBenchmarks();
    g_conn = nullptr;
    g_dir = nullptr;
    return 0;
}
