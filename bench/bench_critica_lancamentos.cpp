// The entry critique of a year as the screen "Relatório Crítica de
// Lançamentos" (TfrRelCriticaLancamentos) runs it, on the reference company:
//
//   1. the analytic critique ("Analítico de lançamento", every rule family):
//      the entry manager's GetCriticaAnalitica with the options the screen
//      gathers, month window by month window; the goal is 5 s or less for
//      the year, with memory bounded by the rows reported;
//   2. the "Normal" model of the year to PDF through the screen (order
//      "Data" with the day and month totals, entries outside a transaction
//      included), its rows streamed from the database into the report; the
//      goal is 500 pages/s or more with memory flat along the run.
//
//   bench_critica_lancamentos [entries ...] [--runs N] [--pdf file.pdf]
//
// For each number of entries (default 100000 and 1000000) a child process
// prints the medians of N runs (at least 5), the resident memory at each
// quarter of the PDF run and the peaks. The databases come from the
// generators beside this program, or from ZORV_BENCH_DIR (ref_<entries>.db).
// Exits with 1 when a goal is missed. This program is not part of the test suite.

#include "bench/BaseReferencia.h"
#include "bench/support/BenchMachine.h"
#include "bench/support/BenchSessao.h"

#include "entry_maintenance/uRelCriticaLancamentos.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

extern "C" void Initialize();

using namespace zorv;

namespace {

struct Amostras {
    std::mutex m;
    std::vector<std::pair<qint64, double>> pontos;   // ms since the start, MB
    std::atomic<bool> fim{false};
};

// The analytic critique of the year with every rule family, as the screen
// asks for it; the rows reported.
int analitico(Connection &c)
{
    TLancamentoMGR mgr(nullptr, QString(), QString());
    mgr.SetConnection(&c);
    TLancamentoMGR::OpcoesCriticaAnalitica o;
    o.empresas = {1};
    o.dataInicial = QDate(2024, 1, 1);
    o.dataFinal = QDate(2024, 12, 31);
    o.familias = 3;
    o.incorporadora = hostGlobals().WP_SISTEMAS.Contem(TTypeSistema::Incorporadora);
    o.produtorRural = Sql::scalar(c, QStringLiteral("SELECT BDPRODUTORRURAL FROM TEMPRESAS WHERE BDCODEMP = 1"))
                          .toString()
                          .compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
    ClientDataSet ds;
    mgr.GetCriticaAnalitica(o, ds);
    return ds.RecordCount();
}

int normalEmPdf(const QString &pdf)
{
    auto *tela = qobject_cast<TfrRelCriticaLancamentos *>(bench::abreTela(QStringLiteral("TfrRelCriticaLancamentos")));
    if (!tela)
        return 0;
    bench::ativa(tela);
    bench::digita(tela->edCODEMP, QStringLiteral("1"));
    tela->edDatIni->SetData(QDate(2024, 1, 1));
    tela->edDatFin->SetData(QDate(2024, 12, 31));
    tela->rgOrdemContas->SetItemIndex(1);
    tela->setControles();
    for (QCheckBox *box : {tela->ckImprimirLancSemTrans, tela->cktotdia, tela->cktotmes})
        if (!box->isChecked())
            box->click();
    return bench::imprimeEmPdf(tela, pdf);
}

int umTamanho(long entradas, int execucoes, QString pdf)
{
    QTemporaryDir tmp;
    QObject modulos;
    const std::unique_ptr<Connection> conn =
        bench::abreImpressaoDoTamanho(tmp, entradas, modulos, pdf, QStringLiteral("critica.pdf"));
    if (!conn)
        return 2;
    Connection &c = *conn;
    Initialize();

    int linhas = 0;
    const double antes = bench::memoriaMb("VmRSS:");
    const double segAnalitico = bench::runMedian("crítica analítica do ano", "s", [&] {
        QElapsedTimer t;
        t.start();
        linhas = analitico(c);
        return t.elapsed() / 1000.0;
    }, execucoes);
    const double picoAnalitico = bench::memoriaMb("VmHWM:");
    std::printf("  %d linhas de falhas; memória residente antes %.1f MB, pico %.1f MB\n", linhas, antes, picoAnalitico);

    int paginas = 0;
    double quartos[4] = {0, 0, 0, 0};
    const double taxa = bench::runMedian("modelo Normal do ano em PDF", "páginas/s", [&] {
        Amostras a;
        QElapsedTimer t;
        t.start();
        std::thread amostrador([&a, &t] {
            while (!a.fim) {
                const double mb = zorv::bench::memoriaMb("VmRSS:");
                {
                    std::lock_guard<std::mutex> l(a.m);
                    a.pontos.emplace_back(t.elapsed(), mb);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        paginas = normalEmPdf(pdf);
        const double segundos = t.elapsed() / 1000.0;
        a.fim = true;
        amostrador.join();
        const qint64 total = std::max<qint64>(1, t.elapsed());
        for (int q = 0; q < 4; ++q) {
            const qint64 alvo = total * (q + 1) / 4;
            for (const auto &p : a.pontos)
                if (p.first <= alvo)
                    quartos[q] = p.second;
        }
        std::printf("  %d páginas em %.2f s; memória residente a cada quarto: %.1f / %.1f / %.1f / %.1f MB\n", paginas,
                    segundos, quartos[0], quartos[1], quartos[2], quartos[3]);
        return segundos > 0 ? paginas / segundos : 0.0;
    }, execucoes);
    const double pico = bench::memoriaMb("VmHWM:");
    const long lancamentos = long(bench::lancamentosNaBase(c));
    std::printf("%ld lançamentos na base\n", lancamentos);
    std::printf("RESULTADO %ld lançamentos: analítico %.2f s (mediana, %d linhas); Normal %d páginas, %.0f páginas/s "
                "(mediana), memória residente máxima %.1f MB, PDF %.1f MB\n",
                entradas, segAnalitico, linhas, paginas, taxa, pico, QFileInfo(pdf).size() / 1048576.0);
    std::fflush(stdout);
    Connection::setDefaultConnection(nullptr);
    const bool plana = quartos[0] > 0 && quartos[3] <= quartos[0] * 1.10;
    return paginas > 0 && taxa >= 500 && plana && segAnalitico <= 5.0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::mainPorTamanho(argc, argv, umTamanho,
                                 "analítico <= 5 s; Normal >= 500 páginas/s, memória plana em cada tamanho");
}
