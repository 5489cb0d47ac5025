// A migration from another system on the reference size: 1,000,000 entries
// of one company from an .xlsx, end to end through the other-systems runner
// (TImportacaoMigracaoLancContabeis): read, translated through the chart and
// cost-centre mappings, posted, and every migrated-entry row written, in
// the company's one transaction (target: at least 30,000 entries/s).
//
//     ZORV_BENCH_DIR=/work/benchdata bench_migracao [execuções]
//
// Each run also prints the CPU time the process spent on it, per entry:
// the figure to compare changes by on a machine others are using.
//
// Then the automatic matching of a chart mapping of 10,000 source accounts
// against a target chart of 10,000 accounts (classifications written with
// leading zeros on the source side, the same names), through the matching
// core: the mapping rows and the target chart read from the database, every
// link written, in one transaction undone after each run (target: at most
// 1 s).
//
// The database is a fresh SQLite file: a chart of 2,000 analytic accounts,
// a cost-centre plan of 200 centres, both mapped from another system's
// codes, and one company per run (each run migrates into a company of its
// own, so that no run has to be undone). The spreadsheet
// (migracao_1000000.xlsx) is kept in ZORV_BENCH_DIR and made again only
// when missing: source account codes, one line in four with a cost centre.
// The figure is the median of the runs. Not part of the tests.

#include "bench/support/BenchMachine.h"

#include "integration/ImportacaoMigracaoLancContabeis.h"
#include "platform/db/Connection.h"
#include "platform/db/Migrations.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/importacao/TZORV_TCONFIG_IMP_LANC_PLANMGR.h"
#include "platform/migracao/ClassificacaoSemZeros.h"
#include "platform/migracao/TTrataDeParaMigracaoLancamentos.h"
#include "platform/migracao/VinculoAutomaticoDePara.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/services/TInconsistencias_QZM.h"

#include <xlsxwriter.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <vector>

using namespace zorv;

namespace {

constexpr int kLinhas = 1000000;
constexpr int kContas = 2000;
constexpr int kCentros = 200;
constexpr int kOrigemConta = 100000; // source account code = this + target code
constexpr int kOrigemCentro = 5000;  // source cost centre = this + target code
constexpr int kLayout = 901;

void criaBase(Connection &c, int empresas)
{
    Transaction tx(c);
    Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_PADRAO (BDCODPLAPADRAO, BDNOME) VALUES (1, 'Plano')"));
    Sql::exec(c, QStringLiteral("INSERT INTO THIST (BDCODHIST, BDNOME) VALUES (1, 'Históricos')"));
    Sql::exec(c, QStringLiteral("INSERT INTO HIST_TPHI (BDCODHIST, BDCODTPHI, BDNOME) VALUES (1, 1, 'Migração')"));
    Sql::exec(c, QStringLiteral("INSERT INTO TCENTROS (BDCODCENTRO, BDNOME) VALUES (1, 'Centros')"));
    Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_CONF_ONLINE (BDCODPLANOONLINE, BDDESCRICAO, BDCODPLAPADRAO) "
                                "VALUES (7, 'Contabilização', 1)"));
    for (int e = 1; e <= empresas; ++e)
        Sql::exec(c, QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDCNPJEMP, BDCODPLAPADRAO, BDCODHIST, "
                                    "BDCODCENTRO, BDCODPLANOONLINE) VALUES (?, ?, NULL, 1, 1, 1, 7)"),
                  {e, QStringLiteral("Empresa %1").arg(e)});
    Sql::Statement conta(c, QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, "
                                           "BDTIPCTA, BDRELCTA, BDNIVEL) VALUES (1, ?, ?, ?, ?, ?, ?)"));
    conta.exec({kContas + 1, QStringLiteral("1"), QStringLiteral("CONTAS"), 0, 0, 1});
    Sql::Statement de(c, QStringLiteral("INSERT INTO ZORV_CONF_DE_PARA_PLANO_CONTAS (BDCODPLAPADRAO, BDCODPREP, "
                                        "BDCODTPLADE, BDCTALONDE, BDNOMCTADE, BDCODTPLAPARA) VALUES (1, 1, ?, ?, ?, ?)"));
    for (int i = 1; i <= kContas; ++i) {
        conta.exec({i, QStringLiteral("1.%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Conta %1").arg(i), 1,
                    i % 2, 2});
        de.exec({kOrigemConta + i, QStringLiteral("9.%1").arg(i, 4, 10, QLatin1Char('0')),
                 QStringLiteral("Conta de origem %1").arg(i), i});
    }
    Sql::Statement centro(c, QStringLiteral("INSERT INTO CENTROS_TPCC (BDCODCENTRO, BDCODTPCC, BDCTALON, BDNOMCTA, "
                                            "BDTIPCTA, BDNIVEL) VALUES (1, ?, ?, ?, ?, ?)"));
    centro.exec({kCentros + 1, QStringLiteral("1"), QStringLiteral("CENTROS"), 0, 1});
    Sql::Statement deCC(c, QStringLiteral("INSERT INTO ZORV_CONF_DE_PARA_CENTRO_CUSTO (BDCODCENTRO, BDCODPREP, "
                                          "BDCODTPCC_DE, BDCTALON_DE, BDCODTPCC_PARA) VALUES (1, 2, ?, ?, ?)"));
    for (int i = 1; i <= kCentros; ++i) {
        centro.exec({i, QStringLiteral("1.%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Centro %1").arg(i), 1,
                     2});
        deCC.exec({kOrigemCentro + i, QStringLiteral("9.%1").arg(i, 3, 10, QLatin1Char('0')), i});
    }
    Sql::exec(c,
              QStringLiteral("INSERT INTO ZORV_TCONFIG_IMP_LANC_PLAN (BDCODIMPLANC, BDMODELO, BDLINHA_INICIAL, BDA, BDB, "
                             "BDC, BDD, BDE, BDF, BDG, BDH, BDI) VALUES (?, 'Migração', 2, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {kLayout, int(opData), int(opDebito), int(opCredito), int(opValor), int(opHistorico),
               int(opComplemento), int(opDocumento), int(opCentroCusto), int(opValorRateio)});
    tx.commit();
}

// Another system's books: a year of dates, two different source accounts,
// values from 1,00 to 10.000,00, a cost centre on one line in four.
bool geraPlanilha(const QString &arquivo)
{
    lxw_workbook_options opcoes{};
    opcoes.constant_memory = LXW_TRUE;
    const QByteArray nome = QFile::encodeName(arquivo);
    lxw_workbook *wb = workbook_new_opt(nome.constData(), &opcoes);
    if (!wb)
        return false;
    lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
    const char *titulos[] = {"Data", "Débito", "Crédito", "Valor", "Histórico", "Complemento", "Documento", "Centro",
                             "Valor CC"};
    for (int c = 0; c < 9; ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), titulos[c], nullptr);
    std::mt19937 rng(26);
    std::uniform_int_distribution<int> conta(1, kContas), centro(1, kCentros), dia(0, 364);
    std::uniform_int_distribution<qint64> valor(100, 1000000);
    const QDate base(1899, 12, 30), inicio(2024, 1, 1);
    for (lxw_row_t linha = 1; linha <= lxw_row_t(kLinhas); ++linha) {
        const int debito = conta(rng);
        int credito = conta(rng);
        while (credito == debito)
            credito = conta(rng);
        const double v = double(valor(rng)) / 100.0;
        worksheet_write_number(ws, linha, 0, double(base.daysTo(inicio.addDays(dia(rng)))), nullptr);
        worksheet_write_number(ws, linha, 1, kOrigemConta + debito, nullptr);
        worksheet_write_number(ws, linha, 2, kOrigemConta + credito, nullptr);
        worksheet_write_number(ws, linha, 3, v, nullptr);
        worksheet_write_number(ws, linha, 4, 1, nullptr);
        worksheet_write_string(ws, linha, 5, "Migração de teste", nullptr);
        worksheet_write_number(ws, linha, 6, double(linha), nullptr);
        if (linha % 4 == 0) {
            worksheet_write_number(ws, linha, 7, kOrigemCentro + centro(rng), nullptr);
            worksheet_write_number(ws, linha, 8, v, nullptr);
        }
    }
    return workbook_close(wb) == LXW_NO_ERROR;
}

// CPU seconds the process has spent (every thread).
double benchMigracaoCpu()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

constexpr int kContasVinculo = 10000;

// Chart 2 (the target) and its mapping preparation 1: every source account
// matches one target account by classification key and name.
void criaVinculo(Connection &c)
{
    Transaction tx(c);
    Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_PADRAO (BDCODPLAPADRAO, BDNOME) VALUES (2, 'Plano destino')"));
    Sql::Statement conta(c, QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, "
                                           "BDAPECTA, BDTIPCTA, BDNIVEL) VALUES (2, ?, ?, ?, ?, 1, 3)"));
    Sql::Statement de(c, QStringLiteral("INSERT INTO ZORV_CONF_DE_PARA_PLANO_CONTAS (BDCODPLAPADRAO, BDCODPREP, "
                                        "BDCODTPLADE, BDCTALONDE, BDNOMCTADE, BDAPECTADE, BDTIPCTADE, BDCTALONNIVEL1) "
                                        "VALUES (2, 1, ?, ?, ?, ?, 1, ?)"));
    for (int i = 1; i <= kContasVinculo; ++i) {
        const QString nome = QStringLiteral("Conta %1").arg(i);
        conta.exec({i, QStringLiteral("%1.%2.%3").arg(1 + i % 5).arg(i / 100).arg(i % 100), nome,
                    QStringLiteral("C%1").arg(i)});
        const QString origem = QStringLiteral("%1.%2.%3")
                                   .arg(1 + i % 5, 2, 10, QLatin1Char('0'))
                                   .arg(i / 100, 3, 10, QLatin1Char('0'))
                                   .arg(i % 100, 4, 10, QLatin1Char('0'));
        de.exec({50000 + i, origem, nome, QStringLiteral("C%1").arg(i), ClassificacaoSemZeros(origem)});
    }
    tx.commit();
}

// Seconds to link the mapping of chart 2 (undone afterwards).
double vinculaAutomatico(Connection &c)
{
    Transaction tx(c);
    QElapsedTimer t;
    t.start();
    std::vector<TLinhaVinculoDePara> linhas;
    linhas.reserve(kContasVinculo);
    QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDCODTPLADE, BDNOMCTADE, BDAPECTADE, BDCTALONDE, "
                                               "BDCTALONNIVEL1, BDTIPCTADE, BDCODTPLAPARA FROM "
                                               "ZORV_CONF_DE_PARA_PLANO_CONTAS WHERE BDCODPLAPADRAO = 2 AND "
                                               "BDCODPREP = 1 ORDER BY BDCODTPLADE"));
    while (q.next()) {
        TLinhaVinculoDePara l;
        l.codigo = q.value(0).toInt();
        l.nome = q.value(1).toString();
        l.apelido = q.value(2).toString();
        l.classificacao = q.value(3).toString();
        l.chave = q.value(4).toString();
        l.tipo = q.value(5).toInt();
        if (!q.value(6).isNull())
            l.destinoAtual = q.value(6).toInt();
        linhas.push_back(std::move(l));
    }
    TVinculoAutomaticoDePara v;
    v.CarregaDestinos(TVinculoAutomaticoDePara::LeContasPlano(c, 2));
    Sql::Statement grava(c, QStringLiteral("UPDATE ZORV_CONF_DE_PARA_PLANO_CONTAS SET BDCODTPLAPARA = ? WHERE "
                                           "BDCODPLAPADRAO = 2 AND BDCODPREP = 1 AND BDCODTPLADE = ?"));
    const TResultadoVinculoDePara r = v.Executa(
        linhas, [](const QString &) { return 0; },
        [&](const TLinhaVinculoDePara &l, int destino) { grava.exec({destino, l.codigo}); });
    const double segundos = t.nsecsElapsed() / 1e9;
    tx.rollback();
    if (r.vinculadas != kContasVinculo) {
        std::fprintf(stderr, "vinculou %d conta(s)\n", r.vinculadas);
        std::exit(1);
    }
    return segundos;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int execucoes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    bench::printMachine();

    QTemporaryDir dir;
    const QString pasta = qEnvironmentVariable("ZORV_BENCH_DIR");
    const QString planilha = QDir(pasta.isEmpty() ? dir.path() : pasta).filePath(QStringLiteral("migracao_1000000.xlsx"));
    if (!QFileInfo::exists(planilha)) {
        std::fprintf(stderr, "gerando %s ...\n", qPrintable(planilha));
        if (!geraPlanilha(planilha)) {
            QFile::remove(planilha);
            return 1;
        }
    }

    auto conexao = std::make_unique<Connection>(dir.filePath(QStringLiteral("migracao.db")));
    Connection &c = *conexao;
    Migrations::apply(c);
    Connection::setDefaultConnection(&c);
    hostGlobals().WP_CODIGOUSUARIO = 1;
    criaBase(c, std::max(execucoes, 5) + 2);

    TParametrosTela p;
    p.CodPlanoOnline = 7;
    p.CodPlanoContas = 1;
    p.CodMigracao = 1;
    p.Migracao = tiGerador;
    p.MigrarPartirDe = QDate(2024, 1, 1);
    p.DeParaPlanoContas = 1;
    p.UtilizarCC = true;
    p.PlanoCentro = 1;
    p.DeParaCC = 2;
    p.CodGerador = kLayout;
    p.Arquivo = planilha;
    p.CodUsuario = 1;

    int empresa = 0;
    std::vector<double> cpuPorLancamento;
    // ZORV_BENCH_SO_VINCULO=1: only the matching; ZORV_BENCH_SO_MIGRACAO=1:
    // only the migration.
    if (qEnvironmentVariableIsEmpty("ZORV_BENCH_SO_VINCULO")) {
        bench::runMedian(
            "migração de planilha .xlsx (ponta a ponta)", "lançamentos/s",
            [&] {
                ++empresa;
                QObject tela;
                TInconsistencias_QZM lista;
                lista.SetSilencioso(true);
                TImportacaoMigracaoLancContabeis r(&tela);
                r.SetConexao(&c);
                r.SetParametrosTela(p);
                r.SetInconsistencias_QZM(&lista);
                r.SetEmpresasValor({empresa});
                QElapsedTimer t;
                const double cpuAntes = benchMigracaoCpu();
                t.start();
                r.Execute();
                const double segundos = t.nsecsElapsed() / 1e9;
                const double cpu = benchMigracaoCpu() - cpuAntes;
                cpuPorLancamento.push_back(cpu * 1e6 / kLinhas);
                std::printf("    tempo de CPU do processo: %.1f s (%.2f µs por lançamento)\n", cpu,
                            cpuPorLancamento.back());
                std::fflush(stdout);
                const int status = r.TrataMigracao()->Status();
                const qint64 migrados = Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM ZORV_TLAN_MIGRACAO WHERE "
                                                                      "BDCODEMP = ? AND BDCHAVELANC IS NOT NULL"),
                                                    {empresa})
                                            .toLongLong();
                if (status != 1 || migrados != kLinhas) {
                    std::fprintf(stderr, "a migração não foi completa: status %d, %lld lançamento(s) migrado(s)\n%s\n",
                                 status, static_cast<long long>(migrados), qPrintable(lista.Texto()));
                    std::exit(1);
                }
                return kLinhas / segundos;
            },
            execucoes);
        // Wall time moves with the machine's load; the CPU the process
        // spent compares runs made on a busy machine.
        std::printf("tempo de CPU por lançamento: mediana de %d execuções: %.2f µs\n", int(cpuPorLancamento.size()),
                    bench::median(cpuPorLancamento));
    }
    std::printf("pico de memória: %.0f MB\n", bench::memoriaMb("VmHWM:"));
    std::fflush(stdout);
    if (!qEnvironmentVariableIsEmpty("ZORV_BENCH_SO_MIGRACAO")) {
        Connection::setDefaultConnection(nullptr);
        return 0;
    }

    criaVinculo(c);
    bench::runMedian("vinculação automática de 10.000 contas", "s", [&] { return vinculaAutomatico(c); }, execucoes);
    Connection::setDefaultConnection(nullptr);
    return 0;
}
