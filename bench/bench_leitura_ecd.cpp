// Reading a delivered ECD the way the I155 comparison reads it: the reading
// pass (the I150 blocks and their I155 lines) and then the account pass (the
// I050 accounts with their physical classification), both reporting to a
// progress window (TfrStatusProcesso, invisible here) and polling its cancel.
//
//   bench_leitura_ecd [entries ...] [--runs N]
//
// For each number of entries (default 100000 and 1000000; a year of
// 1,000,000 entries is about 3 million lines) a child process reads the file
// N times (at least 5), prints the median time and its resident memory
// before and after, so the sizes can be compared: the reader streams the
// file, and its memory must not grow with it. Goal: both passes of the
// 1,000,000-entry file in 3 s or less, and the peak resident memory of every
// size within 20 MB of the smallest.
//
// The files are made by bench/GeradorECD.h into ZORV_BENCH_DIR as
// ecd_<entries>.txt and used again when they exist (a temporary folder
// without it). Exits with 1 when a goal is missed. Not part of the test suite.

#include "bench/GeradorECD.h"
#include "bench/support/BenchMachine.h"

#include "platform/legal/LeitorECD.h"
#include "platform/ui/TfrStatusProcesso.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace zorv;

namespace {

struct Leitura {
    qsizetype blocos = 0, linhasI155 = 0, contas = 0;
};

// Both passes, as the comparison runs them for one file.
Leitura le(const QString &arquivo)
{
    auto status = TfrStatusProcesso::createStatusProcess(nullptr, TfrStatusProcesso::kBarra);
    ProgressoLeituraECD progresso;
    progresso.aviso = [&](const QString &texto, int posicao, int maximo) {
        status->setPrimaryStatusLabel(texto);
        status->setPrimaryMaxProgress(maximo);
        status->setPrimaryStatusProgress(posicao);
    };
    progresso.cancelado = [&] { return status->getCancel(); };

    LeitorECD leitor(arquivo);
    const QList<TPeriodoBloco> blocos = leitor.lerBlocos(progresso);
    TDictionaryQZM<TRegistroI050> contas(doOwnsValues);
    QStringList avisos;
    leitor.lerContas(contas, avisos, progresso);
    status->Finalize();
    Leitura r;
    r.blocos = blocos.size();
    for (const TPeriodoBloco &b : blocos)
        r.linhasI155 += b.LinhasI155.size();
    r.contas = contas.Count();
    return r;
}

int umTamanho(long lancamentos, int execucoes)
{
    QTemporaryDir tmp;
    const QString pasta = qEnvironmentVariable("ZORV_BENCH_DIR", tmp.path());
    QDir().mkpath(pasta);
    const QString arquivo = QDir(pasta).filePath(QStringLiteral("ecd_%1.txt").arg(lancamentos));
    if (!QFileInfo::exists(arquivo)) {
        QElapsedTimer t;
        t.start();
        if (!bench::GeradorECD::gera(arquivo, lancamentos)) {
            std::fprintf(stderr, "não foi possível gerar %s\n", qPrintable(arquivo));
            return 2;
        }
        std::printf("gerado %s em %.1f s\n", qPrintable(arquivo), t.elapsed() / 1000.0);
    }
    const double tamanhoMb = QFileInfo(arquivo).size() / 1048576.0;
    std::printf("arquivo %s (%.1f MB)\n", qPrintable(arquivo), tamanhoMb);
    const double antes = zorv::bench::memoriaMb("VmRSS:");
    std::printf("memória residente antes da leitura: %.1f MB\n", antes);

    Leitura lida;
    const double segundos = bench::runMedian("leitura do ECD (blocos + contas)", "s", [&] {
        QElapsedTimer t;
        t.start();
        lida = le(arquivo);
        return t.nsecsElapsed() / 1e9;
    }, execucoes);
    const double pico = zorv::bench::memoriaMb("VmHWM:");
    std::printf("%lld blocos, %lld linhas I155, %lld contas\n", qlonglong(lida.blocos), qlonglong(lida.linhasI155), qlonglong(lida.contas));
    std::printf("RESULTADO %ld lançamentos: %.1f MB lidos duas vezes em %.3f s (mediana), %.0f MB/s; "
                "memória residente antes %.1f MB, máxima %.1f MB\n",
                lancamentos, tamanhoMb, segundos, 2 * tamanhoMb / segundos, antes, pico);
    std::fflush(stdout);
    if (lida.blocos != 12 || lida.contas != 505)
        return 1;
    return lancamentos >= 1000000 && segundos > 3.0 ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TfrStatusProcesso::SetVisivel(false);
    std::vector<long> tamanhos;
    int execucoes = 5;
    bool filho = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            execucoes = std::max(5, args[++i].toInt());
        else if (args[i] == QLatin1String("--um"))
            filho = true;
        else if (args[i].toLong() > 0)
            tamanhos.push_back(args[i].toLong());
    }
    if (filho && tamanhos.size() == 1)
        return umTamanho(tamanhos.front(), execucoes);

    bench::printMachine();
    if (tamanhos.empty())
        tamanhos = {100000, 1000000};
    // Each size in a process of its own: its peak memory is its own.
    int falhas = 0;
    std::vector<double> picos;
    for (long n : tamanhos) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--um"), QString::number(n), QStringLiteral("--runs"), QString::number(execucoes)});
        p.waitForFinished(-1);
        const QByteArray saida = p.readAll();
        std::fwrite(saida.constData(), 1, size_t(saida.size()), stdout);
        std::fflush(stdout);
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            ++falhas;
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("máxima ([0-9.]+) MB")).match(QString::fromUtf8(saida));
        if (m.hasMatch())
            picos.push_back(m.captured(1).toDouble());
    }
    if (picos.size() == tamanhos.size() && picos.size() > 1) {
        const auto [menor, maior] = std::minmax_element(picos.begin(), picos.end());
        std::printf("memória máxima entre os tamanhos: de %.1f a %.1f MB\n", *menor, *maior);
        if (*maior - *menor > 20)
            ++falhas;
    }
    return falhas ? 1 : 0;
}
