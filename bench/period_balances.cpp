// Period balances of every analytic account, read from the kept balances:
//
//     period_balances DB COMPANY FIRST_MONTH LAST_MONTH
//
// Prints "code;debit;credit;balance" per analytic account of the company's
// chart (debits and credits of the period; balance: the current balance as
// the account's nature reads it, credit minus debit for liabilities, equity
// and revenue), amounts in machine form ("1234.56"), and the time of the
// read on standard error.

#include "platform/accounting/SaldosMGR.h"
#include "platform/db/Connection.h"
#include "platform/db/SchemaInfo.h"
#include "platform/rtl/Periods.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

using namespace zorv;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "uso: period_balances DB COMPANY FIRST_MONTH LAST_MONTH\n");
        return 2;
    }
    bool okE = false, okI = false, okF = false;
    const int company = QString::fromLocal8Bit(argv[2]).toInt(&okE);
    const int first = QString::fromLocal8Bit(argv[3]).toInt(&okI);
    const int last = QString::fromLocal8Bit(argv[4]).toInt(&okF);
    if (!okE || !okI || !okF || !isValidAnoMes(first) || !isValidAnoMes(last)) {
        std::fprintf(stderr, "empresa e meses (aaaamm) inválidos\n");
        return 2;
    }
    try {
        // Only reads: the database is opened read-only and never migrated,
        // so pointing the tool at a database in use changes nothing in it.
        Connection c(QString::fromLocal8Bit(argv[1]), Connection::Access::ReadOnly);
        if (SchemaInfo::columns(c, QStringLiteral("ZORV_SALDOS")).empty()) {
            std::fprintf(stderr, "erro: o banco de dados não tem os saldos do sistema (ZORV_SALDOS)\n");
            return 2;
        }
        FiltroSaldos f;
        f.empresas = {company};
        f.mesInicial = first;
        f.mesFinal = last;

        QElapsedTimer timer;
        timer.start();
        const std::vector<SaldoConta> saldos = TSaldosContabeis::SaldosPeriodo(c, f);
        const double ms = double(timer.nsecsElapsed()) / 1e6;

        QByteArray out;
        for (const SaldoConta &s : saldos) {
            out += QByteArray::number(s.conta) + ';' + s.debitos.toDbString(2).toLatin1() + ';' +
                   s.creditos.toDbString(2).toLatin1() + ';' + s.atualNatureza().toDbString(2).toLatin1() + '\n';
        }
        std::fwrite(out.constData(), 1, std::size_t(out.size()), stdout);
        std::fprintf(stderr, "saldos do período: %zu contas analíticas em %.2f ms\n", saldos.size(), ms);
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "erro: %s\n", e.what());
        return 1;
    }
}
