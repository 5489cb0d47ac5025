// The scheduler's month of automatic entries in the reference base
// (1,000,000 entries of one company, dated in 2024): 1,000 automatic entries
// of 12 instalments from July 2024 on, both instalment sides split over two
// cost centres, all marked for the scheduler. Half are "Apropriação", half
// "Parcelamento" whose first six instalments are paid on their due dates
// (one of those entries in five pays interest too).
//
// The figure: December 2024, the sixth instalment of each, as the scheduler
// meets a month in the middle of the series: 1,000 instalments to post (and
// the interest entries of their payments), no provisions. Target at most 2 s;
// run again at once it finds everything linked and posts nothing: target at
// most 0.5 s. A second figure, labelled as such, takes July 2024, the
// entries' first month, where each also posts its provision.
//
// The task TAutoThreadLancamentoAutomatico runs for the company and the month
// as the scheduler runs it (created by class name, runTask with its
// parameters), on a fresh copy of the base each time so that every first run
// posts. The stages are the task's own log lines, timed as they arrive.
//
//     ZORV_BENCH_DIR=/work/benchdata bench_lancamento_automatico [execuções]
//     ZORV_BENCH_DB=/tmp/ref.db bench_lancamento_automatico [execuções]
//
// The base is ZORV_BENCH_DIR/ref_1000000.db or ZORV_BENCH_DB (either made by
// the generators beside this program when there is none, and never written
// here: the automatic entries go into a copy). The figures are the medians of
// the runs. Not part of the tests.
#include "bench/BaseReferencia.h"
#include "bench/support/BenchMachine.h"
#include "module/UnitTable.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/RegraRateio.h"
#include "platform/db/Connection.h"
#include "platform/db/KeyService.h"
#include "platform/db/Migrations.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/tasks/TAutoThreadPadrao.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

using namespace zorv;

namespace {

constexpr int kEmpresa = 1;
constexpr int kAutomaticos = 1000;
constexpr int kParcelas = 12;
constexpr int kParcelasPagas = 6;
constexpr int kMesInicial = 202407;  // provisions and first instalments
constexpr int kMesDoMeio = 202412;   // the sixth instalment of each
constexpr int kPlanoCentros = 1;
constexpr int kPlanoHist = 1;
constexpr int kCentros = 10;
const QString kTarefa = QStringLiteral("TAutoThreadLancamentoAutomatico");

// The automatic entries, their instalments, splits and payments, and what
// they need beside the reference base (histories and cost-centre plans).
void criaLancamentosAutomaticos(Connection &c)
{
    Transaction tx(c);
    const int plano = Sql::scalar(c, QStringLiteral("SELECT BDCODPLAPADRAO FROM TEMPRESAS WHERE BDCODEMP = ?"), {kEmpresa}).toInt();
    Sql::exec(c, QStringLiteral("INSERT INTO THIST (BDCODHIST, BDNOME) VALUES (?, 'Históricos') ON CONFLICT DO NOTHING"),
              {kPlanoHist});
    Sql::exec(c, QStringLiteral("INSERT INTO TCENTROS (BDCODCENTRO, BDNOME) VALUES (?, 'Centros') ON CONFLICT DO NOTHING"),
              {kPlanoCentros});
    for (int cc = 1; cc <= kCentros; ++cc)
        Sql::exec(c, QStringLiteral("INSERT INTO CENTROS_TPCC (BDCODCENTRO, BDCODTPCC, BDCTALON, BDNOMCTA, BDTIPCTA, BDNIVEL) "
                                    "VALUES (?, ?, ?, ?, 1, 1) ON CONFLICT DO NOTHING"),
                  {kPlanoCentros, cc, QString::number(cc), QStringLiteral("Centro %1").arg(cc)});
    Sql::exec(c, QStringLiteral("UPDATE TEMPRESAS SET BDCODHIST = ?, BDCODCENTRO = ?, BDCODCENTROS = ? WHERE BDCODEMP = ?"),
              {kPlanoHist, kPlanoCentros, kPlanoCentros, kEmpresa});

    QList<int> contas;
    QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDCODTPLA FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? AND BDTIPCTA <> 0 "
                                               "AND COALESCE(BDPARTICIPANTE, 0) <> 1 ORDER BY BDCODTPLA LIMIT 40"),
                             {plano});
    while (q.next())
        contas << q.value(0).toInt();
    q.finish();

    const qint64 primeira = KeyService::reserve(c, kEmpresa, QStringLiteral("ZORV_EMP_TLAN_AUTO"), kAutomaticos);
    Sql::Statement cab(c, QStringLiteral(
        "INSERT INTO ZORV_EMP_TLAN_AUTO (BDCODEMP, BDCHAVE, BDTIPO, BDOPERACAO, BDDESCRICAO, BDDATAPROV, BDDEBITOPROV, "
        "BDCREDITOPROV, BDCOMPLPROV, BDVALORPROV, BDCONTABILIZACAOPROV, BDGLUVOPROV, BDDATAPAR, BDDEBITOPAR, BDCREDITOPAR, "
        "BDCOMPLPAR, BDVALORPAR, BDCONTABILIZACAOPAR, BDQTDPAR, BDGLUVOPAR, BDCODPLAPADRAO, BDCODHIST) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 'TRUE', ?, ?, ?, ?, ?, 0, ?, 'TRUE', ?, ?)"));
    Sql::Statement par(c, QStringLiteral("INSERT INTO ZORV_EMP_TLAN_AUTOPAR (BDCODEMP, BDCHAVE, BDORDEMPAR, BDDATA, BDVALOR) "
                                         "VALUES (?, ?, ?, ?, ?)"));
    Sql::Statement cc(c, QStringLiteral("INSERT INTO ZORV_EMP_TLAN_AUTOCC (BDCODEMP, BDCHAVE, BDDEBCRE, BDPROVPAR, BDORDEM, "
                                        "BDCODTPCC, BDVALOR, BDPERCENTUAL, BDCODCENTROS) VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?)"));
    Sql::Statement pgto(c, QStringLiteral(
        "INSERT INTO ZORV_EMP_TLAN_AUTOPARPGTO (BDCODEMP, BDCHAVE, BDORDEMPAR, BDDATAPGTO, BDVALOR, BDVALORJUROS, "
        "BDCODTPLAJUROS, BDCODPLAPADRAO, BDCODHIST) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const QDate inicio(kMesInicial / 100, kMesInicial % 100, 1);
    for (int i = 0; i < kAutomaticos; ++i) {
        const qint64 chave = primeira + i;
        const bool parcelamento = i % 2 == 1;
        const Currency total = Currency::fromCents(1200000 + 100 * i + i % 7);
        const Currency parcela = Currency::fromRaw(total.raw() / kParcelas / 100 * 100);
        const int d1 = contas.value(i % contas.size()), c1 = contas.value((i + 7) % contas.size());
        const int d2 = contas.value((i + 13) % contas.size()), c2 = contas.value((i + 19) % contas.size());
        const QDate prov = inicio.addDays(i % 28);
        cab.exec({kEmpresa, chave, parcelamento ? 1 : 0, 0, QStringLiteral("Automático %1").arg(i + 1), prov.toString(Qt::ISODate),
                  d1, c1, QStringLiteral("Provisão %1").arg(i + 1), total.raw(), prov.toString(Qt::ISODate), d2, c2,
                  QStringLiteral("Parcela do automático %1").arg(i + 1), parcela.raw(), kParcelas, plano, kPlanoHist});
        Currency lancado;
        for (int o = 1; o <= kParcelas; ++o) {
            const Currency v = o == kParcelas ? total - lancado : parcela;
            lancado += v;
            par.exec({kEmpresa, chave, o, prov.addMonths(o - 1).toString(Qt::ISODate), v.raw()});
        }
        // 30 % and 70 % on each instalment side.
        const Currency primeiraParte = rateio::Parcela(parcela, Currency(30));
        for (int lado = 0; lado <= 1; ++lado) {
            cc.exec({kEmpresa, chave, lado, 1, 1 + (i + lado) % kCentros, primeiraParte.raw(), QStringLiteral("30.0000"),
                     kPlanoCentros});
            cc.exec({kEmpresa, chave, lado, 2, 1 + (i + lado + 1) % kCentros, (parcela - primeiraParte).raw(),
                     QStringLiteral("70.0000"), kPlanoCentros});
        }
        if (parcelamento) {
            // Paid on the due date, so that each payment falls in its
            // instalment's month.
            const bool juros = i % 5 == 1;
            const Currency valorJuros = juros ? Currency::fromCents(1500) : Currency();
            for (int o = 1; o <= kParcelasPagas; ++o)
                pgto.exec({kEmpresa, chave, o, prov.addMonths(o - 1).toString(Qt::ISODate), (parcela + valorJuros).raw(),
                           valorJuros.raw(), juros ? QVariant(contas.value((i + 23) % contas.size())) : QVariant(), plano,
                           kPlanoHist});
        }
    }
    tx.commit();
}

qint64 benchLancAutoConta(Connection &c, const char *sql)
{
    return Sql::scalar(c, QString::fromLatin1(sql), {kEmpresa}).toLongLong();
}

// The task's log lines, each with the time it arrived: the stages of a run
// are the spans between them.
struct BenchLancAutoEtapas {
    QElapsedTimer relogio;
    std::vector<std::pair<QString, double>> marcas;
    bool ativo = false;
};
BenchLancAutoEtapas &benchLancAutoEtapas()
{
    static BenchLancAutoEtapas e;
    return e;
}

void benchLancAutoMensagem(QtMsgType tipo, const QMessageLogContext &ctx, const QString &texto)
{
    BenchLancAutoEtapas &e = benchLancAutoEtapas();
    if (e.ativo && ctx.category && qstrcmp(ctx.category, "zorv.tarefas") == 0) {
        e.marcas.emplace_back(texto.section(QStringLiteral(": "), 1), e.relogio.nsecsElapsed() / 1e9);
        return;
    }
    if (tipo != QtDebugMsg && tipo != QtInfoMsg)
        std::fprintf(stderr, "%s\n", qPrintable(texto));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int execucoes = argc > 1 ? std::max(5, atoi(argv[1])) : 5;
    bench::printMachine();
    QTemporaryDir dir;
    QString referencia = bench::copiaDaReferencia(dir);
    if (referencia.isEmpty())
        return 1;
    // A base named by ZORV_BENCH_DB is the caller's: the automatic entries
    // go into a copy of it.
    if (!referencia.startsWith(dir.path())) {
        const QString copia = dir.filePath(QStringLiteral("ref.db"));
        if (!QFile::copy(referencia, copia)) {
            std::fprintf(stderr, "cópia da base falhou\n");
            return 1;
        }
        referencia = copia;
    }
    {
        Connection prep(referencia);
        Migrations::apply(prep);
        criaLancamentosAutomaticos(prep);
    }
    // The module's units register their classes, the task among them, as
    // the module's load does.
    if (!ClassRegistry::instance().isRegistered(kTarefa))
        moduleUnits().Initialize();
    hostGlobals().WP_CODIGOUSUARIO = 1;
    qInstallMessageHandler(benchLancAutoMensagem);

    // One run of the task on a connection of its own, as the scheduler
    // gives it; the time of runTask alone.
    auto roda = [&](Connection &c, int mes) {
        hostGlobals().WP_REFERENCIA = mes;
        const TaskParameters parametros{{QStringLiteral("cod_empresa"), QString::number(kEmpresa)},
                                        {QStringLiteral("referencia"), QString::number(mes)},
                                        {QStringLiteral("rgDataLancamento"), QStringLiteral("0")},
                                        {QStringLiteral("rgTipoLancamento"), QStringLiteral("0")}};
        QObject owner;
        std::unique_ptr<QObject> obj(ClassRegistry::instance().create(kTarefa, &owner));
        auto *tarefa = dynamic_cast<TAutoThreadPadrao *>(obj.get());
        if (!tarefa) {
            std::fprintf(stderr, "a tarefa %s não está registrada\n", qPrintable(kTarefa));
            std::exit(1);
        }
        tarefa->SetConnection(&c);
        BenchLancAutoEtapas &etapas = benchLancAutoEtapas();
        etapas.marcas.clear();
        etapas.ativo = true;
        etapas.relogio.start();
        try {
            tarefa->runTask(parametros);
        } catch (const std::exception &e) {
            std::fprintf(stderr, "a tarefa falhou: %s\n", e.what());
        }
        const double total = etapas.relogio.nsecsElapsed() / 1e9;
        etapas.ativo = false;
        return total;
    };
    auto etapasTexto = [] {
        const auto &m = benchLancAutoEtapas().marcas;
        QStringList s;
        for (size_t i = 0; i + 1 < m.size(); ++i)
            s << QStringLiteral("%1 %2 s").arg(m[i].first).arg(m[i + 1].second - m[i].second, 0, 'f', 3);
        return s.join(QStringLiteral("; "));
    };

    auto mede = [&](const char *rotulo, int mes) {
        std::vector<double> segundas;
        int execucao = 0;
        bench::runMedian(rotulo, "s", [&] {
            const QString copia = dir.filePath(QStringLiteral("run%1.db").arg(++execucao));
            if (!QFile::copy(referencia, copia)) {
                std::fprintf(stderr, "cópia da base falhou\n");
                std::exit(1);
            }
            double primeira = 0;
            {
                auto conn = std::make_unique<Connection>(copia);
                Connection::setDefaultConnection(conn.get());
                QObject modulos;
                createFrameworkDataModules(&modulos);
                primeira = roda(*conn, mes);
                std::printf("  etapas: %s\n", qPrintable(etapasTexto()));
                const qint64 lancamentos = benchLancAutoConta(*conn, "SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? "
                                                                     "AND BDTIPOLAN IN (27, 29)");
                const qint64 links =
                    benchLancAutoConta(*conn, "SELECT COUNT(*) FROM TOL_ZORV_EMP_TLAN_AUTO WHERE BDCODEMP = ?") +
                    benchLancAutoConta(*conn, "SELECT COUNT(*) FROM TOL_ZORV_EMP_TLAN_AUTOPARPGTO WHERE BDCODEMP = ?");
                segundas.push_back(roda(*conn, mes));
                const qint64 depois = benchLancAutoConta(*conn, "SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? "
                                                                 "AND BDTIPOLAN IN (27, 29)");
                std::printf("  lançamentos postados: %lld; vínculos: %lld; a segunda execução postou %lld (%.3f s)\n",
                            static_cast<long long>(lancamentos), static_cast<long long>(links),
                            static_cast<long long>(depois - lancamentos), segundas.back());
                Connection::setDefaultConnection(nullptr);
            }
            QFile::remove(copia);
            return primeira;
        }, execucoes);
        std::printf("%s, segunda execução (nada a postar): mediana %.3f s\n", rotulo, bench::median(segundas));
    };

    mede("mês do meio (12/2024): 1.000 parcelas de automáticos de 12 parcelas, rateio em 2 centros", kMesDoMeio);
    if (qEnvironmentVariable("ZORV_BENCH_SO_MES_DO_MEIO").isEmpty())
        mede("primeiro mês (07/2024): 1.000 provisões e 1.000 parcelas", kMesInicial);
    return 0;
}
