// A whole entry template imported into the reference base (1,000,000
// entries of one company) through TPlanilhas, as the screen "Importação de
// Lançamentos de Planilhas" runs it: a template of 10,000 entries, each with
// two cost-centre splits per side, one entry in ten given by a formula (its
// splits redone by the split rule), all written in one transaction with the
// kept balances (target: at most 1 s).
//
//     ZORV_BENCH_DIR=/work/benchdata bench_planilhas [execuções]
//
// The database is a copy of ZORV_BENCH_DIR/ref_1000000.db (made by the
// generators beside this program when there is none). Each run imports the
// template into a reference month of its own, so that no run has to be
// undone. The figure is the median of the runs. Not part of the tests.
#include "bench/BaseReferencia.h"
#include "bench/support/BenchMachine.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/RegraRateio.h"
#include "platform/accounting/TPlanilhas.h"
#include "platform/db/Connection.h"
#include "platform/db/Migrations.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/services/TInconsistencias_QZM.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

using namespace zorv;

namespace {

constexpr int kLancamentos = 10000;
constexpr int kPlanilha = 1;
constexpr int kPlanoCentros = 1;
constexpr int kPlanoHist = 1;
constexpr int kCentros = 10;

// The template and what it needs beside the reference base: a histories
// plan, a cost-centre plan of the company, the online configuration.
void criaPlanilha(Connection &c)
{
    Transaction tx(c);
    const int plano = Sql::scalar(c, QStringLiteral("SELECT BDCODPLAPADRAO FROM TEMPRESAS WHERE BDCODEMP = 1")).toInt();
    Sql::exec(c, QStringLiteral("INSERT INTO THIST (BDCODHIST, BDNOME) VALUES (?, 'Históricos') ON CONFLICT DO NOTHING"),
              {kPlanoHist});
    Sql::exec(c, QStringLiteral("INSERT INTO TCENTROS (BDCODCENTRO, BDNOME) VALUES (?, 'Centros') ON CONFLICT DO NOTHING"),
              {kPlanoCentros});
    for (int cc = 1; cc <= kCentros; ++cc)
        Sql::exec(c, QStringLiteral("INSERT INTO CENTROS_TPCC (BDCODCENTRO, BDCODTPCC, BDCTALON, BDNOMCTA, BDTIPCTA, BDNIVEL) "
                                    "VALUES (?, ?, ?, ?, 1, 1) ON CONFLICT DO NOTHING"),
                  {kPlanoCentros, cc, QString::number(cc), QStringLiteral("Centro %1").arg(cc)});
    Sql::exec(c, QStringLiteral("UPDATE TEMPRESAS SET BDCODHIST = ?, BDCODCENTRO = ?, BDCODCENTROS = ? WHERE BDCODEMP = 1"),
              {kPlanoHist, kPlanoCentros, kPlanoCentros});
    Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_CONF_ONLINE (BDCODPLANOONLINE, BDDESCRICAO, BDCODPLAPADRAO, BDCODHIST, "
                                "BDCODCENTRO) VALUES (77, 'Planilhas', ?, ?, ?)"),
              {plano, kPlanoHist, kPlanoCentros});
    Sql::exec(c, QStringLiteral("INSERT INTO ZORV_BASE_TPLANILHAS (BDCODPLANILHA, BDAPELIDO, BDNOME, BDCODPLANOONLINE, "
                                "BDCODPLAPADRAO, BDCODHIST, BDCODCENTROS) VALUES (?, 'BENCH', 'Planilha de medida', 77, ?, ?, ?)"),
              {kPlanilha, plano, kPlanoHist, kPlanoCentros});

    QList<int> contas;
    QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDCODTPLA FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? AND BDTIPCTA <> 0 "
                                               "ORDER BY BDCODTPLA LIMIT 40"),
                             {plano});
    while (q.next())
        contas << q.value(0).toInt();
    q.finish();

    Sql::Statement lan(c, QStringLiteral("INSERT INTO ZORV_PLANILHAS_TLAN (BDCODPLANILHA, BDCHAVE, BDDATA, BDDEBITO, BDCREDITO, "
                                         "BDFORMULA, BDVALOR, BDCODPLAPADRAO, BDCODHIST, BDCOMPL, BDDESCRICAO) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    Sql::Statement cc(c, QStringLiteral("INSERT INTO ZORV_PLANILHAS_TLCC (BDCODPLANILHA, BDCHAVE, BDDEBCRE, BDCODTPCC, "
                                        "BDCODCENTRO, BDVALOR, BDPERCENTUAL) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 1; i <= kLancamentos; ++i) {
        const Currency valor = Currency::fromCents(10000 + i);
        const bool formula = i % 10 == 0;
        lan.exec({kPlanilha, i, QDate(2024, 1, 1 + i % 31).toString(Qt::ISODate), contas.value(i % contas.size()),
                  contas.value((i + 7) % contas.size()),
                  formula ? QVariant(QStringLiteral("%1 * 1.1").arg(valor.toDbString(2))) : QVariant(), valor.raw(), plano,
                  kPlanoHist, QStringLiteral("Lançamento %1 da planilha").arg(i),
                  i % 100 == 0 ? QVariant(QStringLiteral("Nota do lançamento %1").arg(i)) : QVariant()});
        // 30 % and 70 % on each side.
        const Currency primeira = rateio::Parcela(valor, Currency(30));
        for (int lado = 0; lado <= 1; ++lado) {
            cc.exec({kPlanilha, i, lado, 1 + (i + lado) % kCentros, kPlanoCentros, primeira.raw(), QStringLiteral("30.0000")});
            cc.exec({kPlanilha, i, lado, 1 + (i + lado + 1) % kCentros, kPlanoCentros, (valor - primeira).raw(),
                     QStringLiteral("70.0000")});
        }
    }
    tx.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int execucoes = argc > 1 ? std::max(5, atoi(argv[1])) : 5;
    bench::printMachine();
    QTemporaryDir dir;
    const QString db = bench::copiaDaReferencia(dir);
    if (db.isEmpty())
        return 1;
    auto conn = std::make_unique<Connection>(db);
    Migrations::apply(*conn);
    Connection::setDefaultConnection(conn.get());
    QObject owner;
    createFrameworkDataModules(&owner);
    hostGlobals().WP_CODIGOUSUARIO = 1;
    hostGlobals().WP_REFERENCIA = 202412;
    const int plano = Sql::scalar(*conn, QStringLiteral("SELECT BDCODPLAPADRAO FROM TEMPRESAS WHERE BDCODEMP = 1")).toInt();
    criaPlanilha(*conn);

    int mes = 0;
    bench::runMedian("planilha de 10.000 lançamentos (2 rateios por lado)", "s", [&] {
        ++mes;
        const int referencia = 202500 + mes;
        TInconsistencias_QZM inc;
        inc.SetSilencioso(true);
        TPlanilhas p(kPlanilha, 1, referencia, plano, kPlanoCentros, kPlanoHist);
        QElapsedTimer t;
        t.start();
        const bool ok = p.exportaLancamentosPlanilha(&owner, &inc);
        const double s = t.nsecsElapsed() / 1e9;
        if (!ok || p.Resultado().importados != kLancamentos)
            std::fprintf(stderr, "importação incompleta em %d: %s\n", referencia, qPrintable(inc.Texto()));
        return s;
    }, execucoes);
    Connection::setDefaultConnection(nullptr);
    return 0;
}
