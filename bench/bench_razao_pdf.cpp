// The printed general ledger as a user prints it: the screen "Razão e Livro
// Caixa" (TfrRelRazao) opened by class name the way the host's menu opens
// it, the company and the year 2024 typed in, every account (the account
// edits left empty), the "Normal" model with key, document, counterpart and
// the month and account totals ticked, and the PDF button pressed. The
// screen runs its own ledger query, reads it in packets and lays the pages
// out through the report engine into the PDF file.
//
//   bench_razao_pdf [entries ...] [--runs N] [--pdf file.pdf]
//
// For each number of entries (default 100000 and 1000000) a child process
// prints the pages per second (median of N runs, at least 5) and its peak
// resident memory, so that the figures of the sizes can be compared: the
// goal is 500 pages/s or more and at most 300 MB, the same within 10 % at
// every size.
//
// The databases are made by the generators beside this program (gen_entries
// and post_entries) in a temporary folder, or kept in ZORV_BENCH_DIR as
// ref_<entries>.db and used again (through a copy) when they exist. Exits with 1 when a goal
// is missed. This program is not part of the test suite.

#include "bench/BaseReferencia.h"
#include "bench/support/BenchMachine.h"
#include "bench/support/BenchSessao.h"

#include "ledger/uRelRazao.h"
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
#include <cstdio>
#include <cstdlib>

extern "C" void Initialize();

using namespace zorv;

namespace {

int g_primeiraConta = 0, g_ultimaConta = 0;

// One print of the year to PDF through the screen; the pages printed.
int imprime(const QString &pdf)
{
    // As the host's menu opens a screen: by class name, checked, shown.
    auto *tela = qobject_cast<TfrRelRazao *>(bench::abreTela(QStringLiteral("TfrRelRazao")));
    if (!tela)
        return 0;
    // What a user types and ticks: the company code left with Tab, so that
    // its options load, the period, the boxes.
    bench::ativa(tela);
    bench::digita(tela->edCODEMP, QStringLiteral("1"));
    tela->edDatIni->SetData(QDate(2024, 1, 1));
    tela->edDatFin->SetData(QDate(2024, 12, 31));
    // Every account: the first and the last of the company's chart.
    bench::digita(tela->edCODCTAINI, QString::number(g_primeiraConta));
    bench::digita(tela->edCODCTAFIN, QString::number(g_ultimaConta));
    for (QCheckBox *box : {tela->ckChave, tela->ckNumDoc, tela->ckContra, tela->cktotmes, tela->cktotcta})
        if (!box->isChecked())
            box->click();
    // The file the save dialog would ask for.
    return bench::imprimeEmPdf(tela, pdf);
}

int umTamanho(long entradas, int execucoes, QString pdf)
{
    QTemporaryDir tmp;
    QObject modulos;
    const std::unique_ptr<Connection> conn =
        bench::abreImpressaoDoTamanho(tmp, entradas, modulos, pdf, QStringLiteral("razao.pdf"));
    if (!conn)
        return 2;
    Connection &c = *conn;
    Initialize();
    // The chart's first and last accounts, in the chart's order.
    std::vector<std::pair<QString, int>> plano;
    {
        QSqlQuery q = Sql::query(c, QStringLiteral("SELECT P.BDCTALON, P.BDCODTPLA FROM PLANOS_TPLA P JOIN TEMPRESAS E "
                                                   "ON E.BDCODPLAPADRAO = P.BDCODPLAPADRAO WHERE E.BDCODEMP = 1"));
        while (q.next())
            plano.emplace_back(q.value(0).toString(), q.value(1).toInt());
    }
    if (plano.empty())
        return 2;
    std::sort(plano.begin(), plano.end());
    g_primeiraConta = plano.front().second;
    g_ultimaConta = plano.back().second;
    int paginas = 0;
    double segundos = 0;
    const double taxa = bench::runMedian("razão em PDF", "páginas/s", [&] {
        QElapsedTimer t;
        t.start();
        paginas = imprime(pdf);
        segundos = t.elapsed() / 1000.0;
        std::printf("  %d páginas em %.2f s; memória residente %.1f MB\n", paginas, segundos, zorv::bench::memoriaMb("VmRSS:"));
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
    return paginas > 0 && taxa >= 500 && pico <= 300 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::mainPorTamanho(argc, argv, umTamanho, ">= 500 páginas/s, <= 300 MB em cada tamanho");
}
