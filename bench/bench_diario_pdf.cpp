// The printed journal as a user prints it in definitive: the screen
// "Relatório Diário" (TfrRelDiario) opened by class name the way the host's
// menu opens it, the company and the year 2024 typed in, the "Simplificado"
// model with the key and the day and month totals ticked, book number 1 and
// volumes of 500 pages ("Quebrar com"), and the PDF button pressed. The
// screen streams the journal from its cursor through the report engine into
// the PDF, each volume between its opening and closing terms, and records
// the volumes in the book register (cleared again before the next run).
//
//   bench_diario_pdf [entries ...] [--runs N] [--pdf file.pdf]
//
// For each number of entries (default 100000 and 1000000) a child process
// prints the pages per second (median of N runs, at least 5), the resident
// memory at each quarter of a run and its peak, so that the sizes can be
// compared: the goal is 500 pages/s or more, memory flat along the run and
// the peaks of the sizes within 10 % of each other.
//
// The databases are made by the generators beside this program (gen_entries
// and post_entries) in a temporary folder, or kept in ZORV_BENCH_DIR as
// ref_<entries>.db and used again (through a copy) when they exist. Exits
// with 1 when a goal is missed. This program is not part of the test suite.

#include "bench/BaseReferencia.h"
#include "bench/support/BenchMachine.h"
#include "bench/support/BenchSessao.h"

#include "ledger/uRelDiario.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/Connection.h"
#include "platform/db/Migrations.h"
#include "platform/db/Sql.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/TRelatorioQZM.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TfrStatusProcesso.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>
#include <cstdio>
#include <cstdlib>

extern "C" void Initialize();

using namespace zorv;

namespace {

// The resident memory along a run, sampled on a thread of its own.
struct Amostras {
    std::mutex m;
    std::vector<std::pair<qint64, double>> pontos;   // ms since the start, MB
    std::atomic<bool> fim{false};
};

// One definitive print of the year to PDF through the screen; the pages printed.
int imprime(const QString &pdf)
{
    auto *tela = qobject_cast<TfrRelDiario *>(bench::abreTela(QStringLiteral("TfrRelDiario")));
    if (!tela)
        return 0;
    bench::ativa(tela);
    bench::digita(tela->edCODEMP, QStringLiteral("1"));
    tela->edDatIni->SetData(QDate(2024, 1, 1));
    tela->edDatFin->SetData(QDate(2024, 12, 31));
    for (QCheckBox *box : {tela->ckChave, tela->ckTotDia, tela->ckTotMes})
        if (!box->isChecked())
            box->click();
    bench::digita(tela->edNumLivDia, QStringLiteral("1"));
    bench::digita(tela->edQuebraPagina, QStringLiteral("500"));
    return bench::imprimeEmPdf(tela, pdf);
}

int umTamanho(long entradas, int execucoes, QString pdf)
{
    QTemporaryDir tmp;
    QObject modulos;
    const std::unique_ptr<Connection> conn =
        bench::abreImpressaoDoTamanho(tmp, entradas, modulos, pdf, QStringLiteral("diario.pdf"));
    if (!conn)
        return 2;
    Connection &c = *conn;
    Initialize();
    int paginas = 0;
    double segundos = 0;
    double quartos[4] = {0, 0, 0, 0};
    const double taxa = bench::runMedian("diário definitivo em PDF", "páginas/s", [&] {
        // Each run prints the same book anew.
        Sql::exec(c, QStringLiteral("DELETE FROM TLIVRO WHERE BDCODEMP = 1 AND BDCODREL IN (2, 3)"));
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
        paginas = imprime(pdf);
        segundos = t.elapsed() / 1000.0;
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
    const double pico = zorv::bench::memoriaMb("VmHWM:");
    // Counted after the peak was read: a count of every entry reads the
    // whole of an index, which no print does.
    const long lancamentos = long(bench::lancamentosNaBase(c));
    std::printf("%ld lançamentos na base\n", lancamentos);
    std::printf("RESULTADO %ld lançamentos: %d páginas, %.0f páginas/s (mediana), memória residente máxima %.1f MB, "
                "PDF %.1f MB\n",
                entradas, paginas, taxa, pico, QFileInfo(pdf).size() / 1048576.0);
    std::fflush(stdout);
    Connection::setDefaultConnection(nullptr);
    const long volumes = Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM TLIVRO WHERE BDCODEMP = 1 AND BDCODREL = 2"))
                             .toLongLong();
    std::printf("%ld volumes registrados\n", volumes);
    // Flat: the last quarter within 10 % of the first.
    const bool plana = quartos[0] > 0 && quartos[3] <= quartos[0] * 1.10;
    return paginas > 0 && taxa >= 500 && plana ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::mainPorTamanho(argc, argv, umTamanho, ">= 500 páginas/s, memória plana em cada tamanho");
}
