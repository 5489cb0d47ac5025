// Writing a company's yearly ECD the way the export screen's worker writes
// it (TExportacaoSpedZorvDBMGR: temporary file in the folder, renamed when
// complete), then comparing two such files with the I155 comparison.
//
//   bench_ecd [OUTPUT] [--runs N] [--tamanhos 100000,1000000]
//
// For each reference base (ZORV_BENCH_DIR/ref_<n>.db, copied into a
// temporary folder and brought to the current schema) a child process
// writes the file N times (at least 5) and prints the median time, the
// entries written per second and its peak resident memory; the 1,000,000
// child also reads the written file twice (as the previous and the current
// year) through TCOMPARATIVOSALDOSI155DBMGR. OUTPUT keeps the last file
// written for the largest base.
//
// Goals: 1,000,000 entries in 5 s or less (200,000 entries/s or more), the
// peak memory of the two sizes within 10% of each other, and the comparison
// of two 1,000,000-entry files in 5 s or less. Exits with 1 when a goal is
// missed. Not part of the test suite.

#include "bench/support/BenchMachine.h"

#include "platform/accounting/TCOMPARATIVOSALDOSI155DBMGR.h"
#include "platform/db/Connection.h"
#include "platform/db/Migrations.h"
#include "platform/db/Sql.h"
#include "platform/legal/TExportacaoSpedZorvDBMGR.h"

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

// The signers and identification a delivered book needs, on the copy.
void completaEmpresa(Connection &c)
{
    Sql::exec(c, QStringLiteral("UPDATE TEMPRESAS SET BDCNPJEMP = '11.222.333/0001-81', BDSIGLAUF = 'SP' WHERE BDCODEMP = 1"));
    Sql::exec(c, QStringLiteral("DELETE FROM TCONTADOR_PADRAO WHERE BDCODCONT = 1"));
    Sql::exec(c, QStringLiteral("INSERT INTO TCONTADOR_PADRAO (BDCODCONT, BDNOMECONT, BDCPFCONT, BDQUALIFICACAOSOC, BDCRCCONT, "
                                "BDUFCRC, BDINDCRC, BDEMAILCONT, BDFONECONT) VALUES (1, 'Contador de Referência', "
                                "'529.982.247-25', 1, '1SP123456', 'SP', 'SP/2024/000123', 'contador@exemplo.com.br', "
                                "'1133334444')"));
}

OpcoesExportacaoECD opcoes(const QString &pasta)
{
    OpcoesExportacaoECD op;
    op.empresa = 1;
    op.dataIni = QDate(2024, 1, 1);
    op.dataFim = QDate(2024, 12, 31);
    op.pasta = pasta;
    op.matrizFiliais = QStringLiteral("1");
    op.numeroLivroDiario = 1;
    op.contadores = QStringLiteral("1");
    return op;
}

int umTamanho(long lancamentos, int execucoes, const QString &saida)
{
    const QString origem = QDir(qEnvironmentVariable("ZORV_BENCH_DIR", QStringLiteral("/work/benchdata")))
                               .filePath(QStringLiteral("ref_%1.db").arg(lancamentos));
    if (!QFileInfo::exists(origem)) {
        std::fprintf(stderr, "base de referência %s não encontrada\n", qPrintable(origem));
        return 2;
    }
    QTemporaryDir tmp;
    const QString db = tmp.filePath(QStringLiteral("ref.db"));
    if (!QFile::copy(origem, db))
        return 2;
    Connection c(db);
    Migrations::apply(c);
    completaEmpresa(c);
    const qlonglong entradas = Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN")).toLongLong();
    const QString pasta = tmp.filePath(QStringLiteral("saida"));
    QDir().mkpath(pasta);
    const double antes = zorv::bench::memoriaMb("VmRSS:");

    TExportacaoSpedZorvDBMGR mgr;
    mgr.SetConnection(&c);
    mgr.SetOpcoes(opcoes(pasta));
    // Memory first, in a fresh process. SQLite's page cache (64 MB as the
    // connection opens) fills up to the size of the base: the 100,000-entry
    // base (40 MB) cannot fill it, the larger one does, so the peaks would
    // differ by that bounded cache, not by the writer. This run uses a cache
    // both bases fill, so its peak compares what the writer keeps.
    Sql::exec(c, QStringLiteral("PRAGMA cache_size = -16384"));
    mgr.Gerar();
    const double pico = zorv::bench::memoriaMb("VmHWM:");
    Sql::exec(c, QStringLiteral("PRAGMA cache_size = -65536"));
    const double segundos = bench::runMedian("escrita da ECD (lançamentos do ano)", "s", [&] {
        QElapsedTimer t;
        t.start();
        mgr.Gerar();
        return t.nsecsElapsed() / 1e9;
    }, execucoes);
    const double picoCacheNormal = zorv::bench::memoriaMb("VmHWM:");
    const QString arquivo = mgr.ArquivoGerado();
    const double tamanhoMb = QFileInfo(arquivo).size() / 1048576.0;
    std::printf("RESULTADO %lld lançamentos: %lld linhas, %.1f MB em %.3f s (mediana), %.0f lançamentos/s; "
                "memória residente antes %.1f MB, máxima %.1f MB (cache do SQLite de 16 MB; %.1f MB com o de 64 MB); "
                "%lld avisos\n",
                entradas, qlonglong(mgr.LinhasGeradas()), tamanhoMb, segundos, entradas / segundos, antes, pico,
                picoCacheNormal, qlonglong(mgr.Avisos().size()));
    std::fflush(stdout);
    int falhas = 0;
    if (lancamentos >= 1000000 && (segundos > 5.0 || entradas / segundos < 200000))
        ++falhas;

    if (lancamentos >= 1000000) {
        // The comparison of two such files: this year's as the year before
        // and as the current one.
        const QString anterior = tmp.filePath(QStringLiteral("anterior.txt"));
        QFile::copy(arquivo, anterior);
        ProgressoLeituraECD progresso;
        const double comparacao = bench::runMedian("comparativo I155 de dois arquivos", "s", [&] {
            QElapsedTimer t;
            t.start();
            TComparativoI155Dados dados;
            QString erro;
            if (!TCOMPARATIVOSALDOSI155DBMGR::ImportarComparativoSaldos(c, anterior, progresso, dados, true, &erro) ||
                !TCOMPARATIVOSALDOSI155DBMGR::ImportarComparativoSaldos(c, arquivo, progresso, dados, false, &erro))
                std::fprintf(stderr, "comparativo falhou: %s\n", qPrintable(erro));
            const QStringList achados =
                TCOMPARATIVOSALDOSI155DBMGR::Verificar(TCOMPARATIVOSALDOSI155DBMGR::ConsultarComparativo(c, dados.Sessao()));
            (void)achados;
            TCOMPARATIVOSALDOSI155DBMGR::LiberarComparativo(c, dados.Sessao());
            return t.nsecsElapsed() / 1e9;
        }, execucoes);
        std::printf("RESULTADO comparativo I155 de dois arquivos de %lld lançamentos: %.3f s (mediana)\n", entradas, comparacao);
        if (comparacao > 5.0)
            ++falhas;
        if (!saida.isEmpty()) {
            QFile::remove(saida);
            if (!QFile::copy(arquivo, saida))
                std::fprintf(stderr, "não foi possível copiar para %s\n", qPrintable(saida));
            else
                std::printf("arquivo mantido em %s\n", qPrintable(saida));
        }
    }
    std::fflush(stdout);
    return falhas ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::vector<long> tamanhos;
    int execucoes = 5;
    bool filho = false;
    QString saida;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            execucoes = std::max(5, args[++i].toInt());
        else if (args[i] == QLatin1String("--um") && i + 1 < args.size()) {
            filho = true;
            tamanhos = {args[++i].toLong()};
        } else if (args[i] == QLatin1String("--tamanhos") && i + 1 < args.size()) {
            for (const QString &t : args[++i].split(QLatin1Char(',')))
                tamanhos.push_back(t.toLong());
        } else if (args[i] == QLatin1String("--saida") && i + 1 < args.size()) {
            saida = args[++i];
        } else {
            saida = QFileInfo(args[i]).absoluteFilePath();
        }
    }
    if (filho)
        return umTamanho(tamanhos.front(), execucoes, saida);

    bench::printMachine();
    if (tamanhos.empty())
        tamanhos = {100000, 1000000};
    std::sort(tamanhos.begin(), tamanhos.end());
    int falhas = 0;
    std::vector<double> picos;
    for (long n : tamanhos) {
        QStringList a = {QStringLiteral("--um"), QString::number(n), QStringLiteral("--runs"), QString::number(execucoes)};
        if (!saida.isEmpty() && n == tamanhos.back())
            a << QStringLiteral("--saida") << saida;
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QCoreApplication::applicationFilePath(), a);
        p.waitForFinished(-1);
        const QByteArray out = p.readAll();
        std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
        std::fflush(stdout);
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            ++falhas;
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("máxima ([0-9.]+) MB")).match(QString::fromUtf8(out));
        if (m.hasMatch())
            picos.push_back(m.captured(1).toDouble());
    }
    if (picos.size() == tamanhos.size() && picos.size() > 1) {
        const auto [menor, maior] = std::minmax_element(picos.begin(), picos.end());
        std::printf("memória máxima entre os tamanhos: de %.1f a %.1f MB (%.1f%%)\n", *menor, *maior,
                    100.0 * (*maior - *menor) / *menor);
        if (*maior > *menor * 1.10)
            ++falhas;
    }
    return falhas ? 1 : 0;
}
