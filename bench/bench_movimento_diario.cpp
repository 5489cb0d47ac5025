// The daily movement of one account (TContasPlanosMGR::getRetornaMovimentoDiario,
// what "Consulta do Movimento Diário" calls) on the reference base
// (1,000,000 entries of company 1 over 2024): the account with most entry
// sides, the whole year, every day of it (366 rows) and only the days with
// movement (target: 100 ms at most each); and, beside it, the monthly
// movement of the same account for the year (getRetornaMovimentoMensal)
// and the daily movement of a first-level synthetic account (no target).
//
// A timed program: each measure runs five times and prints every run and
// the median, after the machine it ran on.
//
//     bench_movimento_diario
//
// The reference base is ZORV_BENCH_DIR/ref_1000000.db or ZORV_BENCH_DB when
// such a file exists (else made by the generators beside this program, see
// BaseReferencia.h); it is copied into a temporary folder, so the file named
// is never written. This program is not part of the test suite.

#include "bench/BaseReferencia.h"
#include "bench/support/BenchMachine.h"
#include "bench/support/BenchSessao.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Migrations.h"
#include "platform/db/Sql.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

using namespace zorv;

namespace {

double ms(QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

constexpr double kMetaMs = 100.0;

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::printMachine();
    QTemporaryDir dir;
    const std::unique_ptr<Connection> conn = bench::abreBase(bench::copiaDaReferencia(dir));
    if (!conn)
        return 1;
    Connection &c = *conn;
    Connection::setDefaultConnection(&c);
    QObject modulos;
    createFrameworkDataModules(&modulos);

    const int conta = Sql::scalar(c, QStringLiteral("SELECT BDDEBITO FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1 "
                                                    "GROUP BY BDDEBITO ORDER BY COUNT(*) DESC LIMIT 1"))
                          .toInt();
    const qint64 lados = Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1 AND "
                                                       "(BDDEBITO = ? OR BDCREDITO = ?)"),
                                     {conta, conta})
                             .toLongLong();
    std::printf("%lld lançamentos; conta %d com %lld lados\n",
                bench::lancamentosNaBase(c), conta, lados);
    std::fflush(stdout);

    std::unique_ptr<TContasPlanosMGR> mgr(TContasPlanosMGR::CreateMgr(nullptr));
    auto diario = [&](bool apenasComMovimento) {
        QElapsedTimer t;
        t.start();
        const bool ok = mgr->getRetornaMovimentoDiario(nullptr, QStringLiteral("1"), conta, QDate(2024, 1, 1),
                                                       QDate(2024, 12, 31), 1, apenasComMovimento, 0);
        const double d = ms(t);
        return ok && mgr->DataSet().RecordCount() > 0 ? d : -1.0;
    };
    const double todos = bench::runMedian("movimento diário do ano, todos os dias", "ms", [&] { return diario(false); });
    std::printf("    (%d linhas)\n", mgr->DataSet().RecordCount());
    const double comMov = bench::runMedian("movimento diário do ano, dias com movimento", "ms", [&] { return diario(true); });
    std::printf("    (%d linhas)\n", mgr->DataSet().RecordCount());
    // For comparison (no target): a first-level synthetic account, which
    // sums every analytic account under it.
    const int sintetica = Sql::scalar(c, QStringLiteral("SELECT BDCODTPLA FROM PLANOS_TPLA WHERE BDTIPCTA = 0 AND "
                                                        "BDCODPLAPADRAO = (SELECT BDCODPLAPADRAO FROM TEMPRESAS WHERE "
                                                        "BDCODEMP = 1) ORDER BY BDCTALON LIMIT 1"))
                              .toInt();
    bench::runMedian("movimento diário do ano de uma conta sintética de 1º nível (sem meta)", "ms", [&] {
        QElapsedTimer t;
        t.start();
        const bool ok = mgr->getRetornaMovimentoDiario(nullptr, QStringLiteral("1"), sintetica, QDate(2024, 1, 1),
                                                       QDate(2024, 12, 31), 1, false, 0);
        const double d = ms(t);
        return ok ? d : -1.0;
    });
    bench::runMedian("movimento mensal do ano", "ms", [&] {
        QElapsedTimer t;
        t.start();
        const bool ok = mgr->getRetornaMovimentoMensal(nullptr, QStringLiteral("1"), conta, QString(), 2024, 2024, 1, 1, 0);
        const double d = ms(t);
        return ok ? d : -1.0;
    });
    const bool dentro = todos >= 0 && comMov >= 0 && todos <= kMetaMs && comMov <= kMetaMs;
    std::printf("meta de %.0f ms: %s\n", kMetaMs, dentro ? "atendida" : "NÃO atendida");
    Connection::setDefaultConnection(nullptr);
    return dentro ? 0 : 2;
}
