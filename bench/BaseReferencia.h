#pragma once
// The reference database of the benchmarks: 1,000,000 entries made by the
// generator programs beside the benchmark (gen_entries, post_entries).
// ZORV_BENCH_DB names a file to keep between runs: used when it exists,
// made there when it does not.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>

namespace zorv::bench {

inline bool executa(const QString &programa, const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QDir(QCoreApplication::applicationDirPath()).filePath(programa), args);
    if (!p.waitForStarted() || !p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "falhou: %s\n", qPrintable(programa));
        return false;
    }
    return true;
}

// The database file, made in `dir` when ZORV_BENCH_DB names none; empty
// when the generators failed.
inline QString baseReferencia(QTemporaryDir &dir)
{
    const QString pedida = qEnvironmentVariable("ZORV_BENCH_DB");
    if (!pedida.isEmpty() && QFileInfo::exists(pedida))
        return pedida;
    const QString db = pedida.isEmpty() ? dir.filePath(QStringLiteral("ref.db")) : pedida;
    const QString chart = dir.filePath(QStringLiteral("chart.csv")), entries = dir.filePath(QStringLiteral("entries.csv"));
    std::fprintf(stderr, "gerando 1.000.000 de lançamentos em %s ...\n", qPrintable(db));
    if (!executa(QStringLiteral("gen_entries"), {QStringLiteral("1000000"), chart, entries}) ||
        !executa(QStringLiteral("post_entries"), {chart, entries, db, QStringLiteral("1")}))
        return QString();
    return db;
}

// A copy in `dir` of the reference base of 1,000,000 entries kept in
// ZORV_BENCH_DIR (ref_1000000.db, never written), or baseReferencia when
// there is none; empty when neither could be had.
inline QString copiaDaReferencia(QTemporaryDir &dir)
{
    const QString pasta = qEnvironmentVariable("ZORV_BENCH_DIR");
    const QString ref = pasta.isEmpty() ? QString() : QDir(pasta).filePath(QStringLiteral("ref_1000000.db"));
    if (!ref.isEmpty() && QFileInfo::exists(ref)) {
        const QString copia = dir.filePath(QStringLiteral("ref.db"));
        return QFile::copy(ref, copia) ? copia : QString();
    }
    return baseReferencia(dir);
}

} // namespace zorv::bench
