// Bulk posting with kept balances, measured:
//
//     post_entries CHART.csv ENTRIES.csv DB [RUNS]
//
// RUNS (default 5) posts the whole file that many times, each into a fresh
// SQLite file, and prints every rate and their median; the last run is
// kept in DB, the others are removed. RUNS 1 posts once (how the other
// benchmarks make their reference database).
//
// Each run creates the SQLite file (DB must not exist), loads the chart
// ("code;classification;name;kind") as chart 1 and company 1 on it, and
// posts the entries ("yyyy-mm-dd;debit;credit;value;history") through
// TLancamentoMGR::LancarLote in one transaction, in blocks of 100,000
// entries read from the file as the posting goes. Prints the rate of the
// posting (reading the file included) and checks the kept balances against
// a rebuild. Then posts 1,000 more entries one by one through the
// interactive path (Lancar: validation, key, entry, balances and audit
// record, one transaction each) and prints the time per entry.

#include "bench/support/BenchMachine.h"
#include "platform/accounting/SaldosMGR.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/Connection.h"
#include "platform/db/Migrations.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace zorv;

namespace {

constexpr int kBlock = 100000;

int groupOf(const QString &classification)
{
    // 1 assets, 2 liabilities, 3 equity, 4 revenue, 5 costs and 6 expenses.
    switch (classification.isEmpty() ? '0' : classification.at(0).toLatin1()) {
    case '1': return 0;
    case '2': return 1;
    case '3': return 2;
    case '4': return 3;
    case '5':
    case '6': return 4;
    default: return 5;
    }
}

bool loadChart(Connection &c, const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("não foi possível ler %1").arg(path);
        return false;
    }
    Transaction tx(c);
    Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_PADRAO (BDCODPLAPADRAO, BDNOME) VALUES (1, 'Plano de referência')"));
    Sql::exec(c, QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDCODPLAPADRAO) VALUES (1, 'Empresa de referência', 1)"));
    Sql::Statement ins(c, QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDTIPCTA, "
                                         "BDGRUPOCTA, BDNIVEL) VALUES (1, ?, ?, ?, ?, ?, ?)"));
    int line = 0;
    while (!f.atEnd()) {
        ++line;
        const QString text = QString::fromUtf8(f.readLine()).trimmed();
        if (text.isEmpty())
            continue;
        const QStringList p = text.split(QLatin1Char(';'));
        bool okCode = false, okKind = false;
        const int code = p.value(0).toInt(&okCode);
        const int kind = p.value(3).toInt(&okKind);
        if (p.size() < 4 || !okCode || !okKind) {
            *error = QStringLiteral("%1, linha %2: esperado código;classificação;nome;tipo").arg(path).arg(line);
            return false;
        }
        const QString cl = p.at(1).trimmed();
        ins.exec({code, cl, p.at(2), kind, groupOf(cl), int(cl.count(QLatin1Char('.'))) + 1});
    }
    tx.commit();
    return true;
}

// A non-negative integer of the field [b, e); -1 when it is not one.
long long number(const char *b, const char *e)
{
    if (b == e || e - b > 18)
        return -1;
    long long v = 0;
    for (; b < e; ++b) {
        if (*b < '0' || *b > '9')
            return -1;
        v = v * 10 + (*b - '0');
    }
    return v;
}

// "1234.56", "1234.5" or "1234" as cents; -1 when it is not one.
long long cents(const char *b, const char *e)
{
    const char *dot = std::find(b, e, '.');
    const long long units = number(b, dot);
    if (units < 0)
        return -1;
    if (dot == e)
        return units * 100;
    const long long frac = number(dot + 1, e);
    if (frac < 0 || e - dot - 1 > 2)
        return -1;
    return units * 100 + (e - dot - 1 == 1 ? frac * 10 : frac);
}

// Reads up to kBlock entries; false with *error set on a bad line.
bool readBlock(QFile &f, std::vector<Lancamento> &out, long long &line, QString *error)
{
    out.clear();
    QByteArray raw;
    while (!f.atEnd() && int(out.size()) < kBlock) {
        ++line;
        raw = f.readLine();
        while (!raw.isEmpty() && (raw.back() == '\n' || raw.back() == '\r'))
            raw.chop(1);
        if (raw.isEmpty())
            continue;
        const char *p = raw.constData(), *end = p + raw.size();
        const char *f1 = std::find(p, end, ';');
        const char *f2 = f1 == end ? end : std::find(f1 + 1, end, ';');
        const char *f3 = f2 == end ? end : std::find(f2 + 1, end, ';');
        const char *f4 = f3 == end ? end : std::find(f3 + 1, end, ';');
        Lancamento l;
        l.empresa = 1;
        if (f1 - p == 10 && p[4] == '-' && p[7] == '-')
            l.data = QDate(int(number(p, p + 4)), int(number(p + 5, p + 7)), int(number(p + 8, p + 10)));
        const long long debit = f2 == end ? -1 : number(f1 + 1, f2);
        const long long credit = f3 == end ? -1 : number(f2 + 1, f3);
        const long long value = f4 == end ? -1 : cents(f3 + 1, f4);
        if (f4 == end || !l.data.isValid() || debit < 0 || credit < 0 || value < 0) {
            *error = QStringLiteral("linha %1: esperado aaaa-mm-dd;débito;crédito;valor;histórico").arg(line);
            return false;
        }
        l.debito = int(debit);
        l.credito = int(credit);
        l.valor = Currency::fromCents(value);
        l.complemento = QString::fromUtf8(f4 + 1, end - f4 - 1);
        out.push_back(std::move(l));
    }
    return true;
}

// User and system processor time of this process so far, in seconds.
double tempoDeCpu()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// One run into the new file db: the bulk rate (entries/s); with `completo`,
// also the interactive path and the check of the kept balances. Returns a
// negative value on failure (the message printed).
double umaExecucao(const QString &chartPath, const QString &entriesPath, const QString &dbPath, bool completo)
{
    Connection c(dbPath);
    Migrations::apply(c);
    QString error;
    if (!loadChart(c, chartPath, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return -1;
    }
    QFile f(entriesPath);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "não foi possível ler %s\n", qPrintable(entriesPath));
        return -1;
    }
    TLancamentoMGR mgr(nullptr);
    mgr.SetConnection(&c);

    QElapsedTimer timer;
    timer.start();
    const double cpu0 = tempoDeCpu();
    long long line = 0, posted = 0;
    int balanceRows = 0;
    std::vector<Lancamento> block;
    block.reserve(kBlock);
    {
        // One transaction: the blocks' own guards join it.
        Transaction tx(c);
        for (;;) {
            if (!readBlock(f, block, line, &error)) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(entriesPath), qPrintable(error));
                return -1;
            }
            if (block.empty())
                break;
            const ResultadoLote r = mgr.LancarLote(block);
            posted += r.lancamentos;
            balanceRows += r.linhasSaldo;
        }
        tx.commit();
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    const double cpu = tempoDeCpu() - cpu0;
    const double rate = seconds > 0 ? double(posted) / seconds : 0.0;
    const qint64 kept = Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM ZORV_SALDOS")).toLongLong();
    // On a shared machine the processor time tells the cost apart from the
    // waiting for a processor.
    std::printf("lançamentos: %lld; tempo: %.3f s (processador: %.3f s, %.0f lançamentos por segundo de processador); "
                "taxa: %.0f lançamentos/s; linhas de saldo mantidas: %lld (%d atualizações em lote)\n",
                posted, seconds, cpu, cpu > 0 ? double(posted) / cpu : 0.0, rate, kept, balanceRows);
    std::fflush(stdout);
    if (!completo)
        return rate;

    // The interactive path, one entry per transaction, audit on.
    {
        constexpr int kInterativos = 1000;
        std::vector<int> analiticas;
        QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDCODTPLA FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = 1 AND "
                                                   "BDTIPCTA = 1 ORDER BY BDCODTPLA"));
        while (q.next())
            analiticas.push_back(q.value(0).toInt());
        q.finish();
        if (analiticas.size() >= 2) {
            mgr.SetEmpresaLog(1);
            QElapsedTimer one;
            one.start();
            for (int i = 0; i < kInterativos; ++i) {
                Lancamento l;
                l.empresa = 1;
                l.data = QDate(2024, 12, 1 + i % 28);
                l.debito = analiticas[std::size_t(i) % analiticas.size()];
                l.credito = analiticas[std::size_t(i + 1) % analiticas.size()];
                l.valor = Currency::fromCents(100 + i);
                l.complemento = QStringLiteral("Lançamento interativo %1").arg(i + 1);
                mgr.Lancar(l);
            }
            std::printf("lançamento interativo: %.3f ms por lançamento (%d lançamentos, com validação, chave, "
                        "saldos e registro de auditoria)\n",
                        double(one.nsecsElapsed()) / 1e6 / kInterativos, kInterativos);
            mgr.SetEmpresaLog(0);
        }
    }

    QElapsedTimer check;
    check.start();
    const auto diffs = TSaldosContabeis::Verificar(c, 1);
    std::printf("verificação dos saldos: %zu diferenças (%.3f s)\n", diffs.size(), double(check.nsecsElapsed()) / 1e9);
    return diffs.empty() ? rate : -1;
}

void removeBanco(const QString &path)
{
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "uso: post_entries CHART.csv ENTRIES.csv DB [EXECUÇÕES]\n");
        return 2;
    }
    const QString chartPath = QString::fromLocal8Bit(argv[1]);
    const QString entriesPath = QString::fromLocal8Bit(argv[2]);
    const QString dbPath = QString::fromLocal8Bit(argv[3]);
    bool ok = true;
    const int runs = argc == 5 ? QString::fromLocal8Bit(argv[4]).toInt(&ok) : 5;
    if (!ok || runs < 1) {
        std::fprintf(stderr, "número de execuções inválido: %s\n", argv[4]);
        return 2;
    }
    if (QFileInfo::exists(dbPath)) {
        std::fprintf(stderr, "%s já existe: informe um arquivo novo\n", argv[3]);
        return 2;
    }
    try {
        if (runs == 1)
            return umaExecucao(chartPath, entriesPath, dbPath, true) < 0 ? 1 : 0;
        zorv::bench::printMachine();
        int run = 0;
        bool failed = false;
        const int total = std::max(runs, 5);
        zorv::bench::runMedian("lançamento em lote", "lançamentos/s", [&] {
            // Every run but the last into a file of its own, removed after.
            const bool last = ++run == total;
            const QString path = last ? dbPath : dbPath + QStringLiteral(".execucao%1").arg(run);
            removeBanco(path);
            const double rate = umaExecucao(chartPath, entriesPath, path, last);
            if (!last)
                removeBanco(path);
            failed |= rate < 0;
            return rate;
        }, total);
        zorv::bench::printMachine();
        return failed ? 1 : 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "erro: %s\n", e.what());
        return 1;
    }
}
