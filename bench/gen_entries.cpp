// Writes the input files of bench/post_entries:
//
//     gen_entries N CHART.csv ENTRIES.csv [SEED]
//
// CHART.csv: "code;classification;name;kind" (kind 0 synthetic, 1 analytic),
// a chart of about 300 accounts over five levels under the six groups
// 1 assets, 2 liabilities, 3 equity, 4 revenue, 5 costs, 6 expenses.
// ENTRIES.csv: N lines "yyyy-mm-dd;debit code;credit code;value;history"
// over the year 2024, in date order, between two different analytic
// accounts, values from 1.00 to 10000.00 with two decimals.

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <random>
#include <vector>

namespace {

struct Account {
    int code;
    QString classification;
    QString name;
    int kind;
};

std::vector<Account> makeChart()
{
    static const char *groups[] = {"Ativo", "Passivo", "Patrimônio líquido", "Receitas", "Custos", "Despesas"};
    std::vector<Account> chart;
    int code = 0;
    for (int g = 1; g <= 6; ++g) {
        const QString l1 = QString::number(g);
        chart.push_back({++code, l1, QString::fromUtf8(groups[g - 1]), 0});
        for (int a = 1; a <= 2; ++a) {
            const QString l2 = l1 + QLatin1Char('.') + QString::number(a);
            chart.push_back({++code, l2, QStringLiteral("Grupo %1").arg(l2), 0});
            for (int b = 1; b <= 2; ++b) {
                const QString l3 = l2 + QStringLiteral(".%1").arg(b, 2, 10, QLatin1Char('0'));
                chart.push_back({++code, l3, QStringLiteral("Subgrupo %1").arg(l3), 0});
                for (int c = 1; c <= 2; ++c) {
                    const QString l4 = l3 + QStringLiteral(".%1").arg(c, 2, 10, QLatin1Char('0'));
                    chart.push_back({++code, l4, QStringLiteral("Título %1").arg(l4), 0});
                    // 4 or 5 analytic accounts under each title: about 300 in all.
                    const int n = 4 + (g + a + b + c) % 2;
                    for (int d = 1; d <= n; ++d) {
                        const QString l5 = l4 + QStringLiteral(".%1").arg(d, 4, 10, QLatin1Char('0'));
                        chart.push_back({++code, l5, QStringLiteral("Conta %1").arg(l5), 1});
                    }
                }
            }
        }
    }
    return chart;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "uso: gen_entries N CHART.csv ENTRIES.csv [SEED]\n");
        return 2;
    }
    bool ok = false;
    const long long n = QString::fromLocal8Bit(argv[1]).toLongLong(&ok);
    if (!ok || n < 0) {
        std::fprintf(stderr, "N inválido: %s\n", argv[1]);
        return 2;
    }
    const unsigned seed = argc > 4 ? QString::fromLocal8Bit(argv[4]).toUInt() : 42u;

    const std::vector<Account> chart = makeChart();
    QFile chartFile(QString::fromLocal8Bit(argv[2]));
    if (!chartFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "não foi possível gravar %s\n", argv[2]);
        return 1;
    }
    {
        QTextStream out(&chartFile);
        for (const Account &a : chart)
            out << a.code << ';' << a.classification << ';' << a.name << ';' << a.kind << '\n';
    }
    std::vector<int> analytic;
    for (const Account &a : chart)
        if (a.kind == 1)
            analytic.push_back(a.code);

    QFile entriesFile(QString::fromLocal8Bit(argv[3]));
    if (!entriesFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "não foi possível gravar %s\n", argv[3]);
        return 1;
    }
    std::mt19937_64 rng(seed);
    std::uniform_int_distribution<int> pickAccount(0, int(analytic.size()) - 1);
    std::uniform_int_distribution<long long> pickCents(100, 1000000);
    const QDate first(2024, 1, 1);
    const int days = first.daysTo(QDate(2024, 12, 31)) + 1;
    QByteArray line;
    for (long long i = 0; i < n; ++i) {
        // Spread evenly over the year, so the file is in date order.
        const QDate date = first.addDays(int(i * days / (n ? n : 1)));
        const int debit = analytic[std::size_t(pickAccount(rng))];
        int credit = debit;
        while (credit == debit)
            credit = analytic[std::size_t(pickAccount(rng))];
        const long long cents = pickCents(rng);
        line.clear();
        line += date.toString(Qt::ISODate).toLatin1();
        line += ';';
        line += QByteArray::number(debit);
        line += ';';
        line += QByteArray::number(credit);
        line += ';';
        line += QByteArray::number(cents / 100);
        line += '.';
        line += QByteArray::number(cents % 100).rightJustified(2, '0');
        line += ";Lançamento ";
        line += QByteArray::number(i + 1);
        line += '\n';
        entriesFile.write(line);
    }
    std::fprintf(stderr, "%zu contas (%zu analíticas), %lld lançamentos\n", chart.size(), analytic.size(), n);
    return 0;
}
