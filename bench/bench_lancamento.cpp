// Journal entries: posting and loading, measured.
//
//   BM_InteractivePosting   one entry posted through the entry manager's
//                           interactive path on the sample database:
//                           validation, period check, key, entry, cost-centre
//                           splits, kept balances and the audit record, in one
//                           transaction.
//   BM_TelaGravacao         the entry screen driven headless as a person types,
//                           on a company with 1,000,000 entries (SQLite): the
//                           time from leaving the value field (Tab) to the
//                           stored entry (Page Down confirms). Median over
//                           1,000 postings; target 20 ms at most.
//   BM_TelaGravacaoComplementos
//                           the same path on the same database, for an entry
//                           that carries a row in each complement manager
//                           (equity method, Y570, subaccounts on both sides,
//                           real estate, Carnê-Leão on both sides, DES-IF,
//                           rural producer) and a 10-row cost-centre split per
//                           side, filled in memory before the timed part as
//                           the complement and split screens leave them. Its
//                           accounts ask for no screen on leaving the value,
//                           so nothing opens while timed; the post still
//                           writes every row. Median over 1,000 postings;
//                           target 20 ms at most. After the run (untimed) the
//                           rows are counted and the kept balances, cost
//                           centres included, are checked against a rebuild.
//   BM_TelaCarregaChave     the same screen loading an entry by its key (the
//                           key typed, then left with Tab). Median over 1,000
//                           loads; target 10 ms at most.
//
// The database of the screen benchmarks is the sample database (registers and
// a year of entries, DemoDatabase) with the sample year posted again into
// company 1, spread over ten years, until it holds 1,000,000 entries, through
// the entry manager's bulk path. It is kept between runs: ZORV_BENCH_DIR names its folder (default: a
// "zorv-bench" folder in the temporary folder); delete the file to build it
// again. This program is not part of the test suite.

#include "bench/support/BenchMachine.h"
#include "entries/uLancamento.h"

#include "platform/accounting/ComplementosLancamentoMGR.h"
#include "platform/accounting/DemoDatabase.h"
#include "platform/accounting/LancamentoCentroCustoMGR.h"
#include "platform/accounting/SaldosMGR.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/accounting/TTiposLancamentos.h"
#include "platform/db/Migrations.h"
#include "platform/db/Sql.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "tests/support/ScreenDriver.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <list>
#include <random>

#include <time.h>

extern "C" void Initialize();
extern "C" void Finalize();

using namespace zorv;

namespace {

constexpr qint64 kLancamentos = 1000000;
constexpr int kAnos = 10;   // the years the entries are spread over
constexpr int kEmpresa = 1;

// --- the manager's interactive path ------------------------------------------------

void BM_InteractivePosting(benchmark::State &state)
{
    QTemporaryDir dir;
    Connection c(dir.filePath(QStringLiteral("demo.db")));
    Migrations::apply(c);
    DemoDatabase::create(c, 202412);
    QHash<QString, int> code;
    for (const DemoAccount &a : DemoDatabase::chart())
        code.insert(a.classification, a.code);

    TLancamentoMGR mgr(nullptr);
    mgr.SetConnection(&c);
    mgr.SetEmpresaLog(1);
    int day = 0;
    for (auto _ : state) {
        Lancamento l;
        l.empresa = 1;
        l.data = QDate(2024, 12, 1).addDays(day++ % 28);
        l.debito = code.value(QStringLiteral("4.2.2.03.002"));
        l.credito = code.value(QStringLiteral("1.1.1.02.001"));
        l.valor = Currency::fromCents(12345);
        l.historico = 10;
        l.complemento = QStringLiteral("Material de escritório");
        l.rateios.push_back({0, 0, 3, Currency::fromCents(10000), 81.0});
        l.rateios.push_back({0, 0, 4, Currency::fromCents(2345), 19.0});
        mgr.Lancar(l);
    }
    // The Time column is the time of one entry (target: 2 ms at most).
    state.counters["entries_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InteractivePosting)->Unit(benchmark::kMillisecond)->Iterations(500)->UseRealTime();

// --- the database of a million entries ------------------------------------------------

QString caminhoBase()
{
    QString pasta = qEnvironmentVariable("ZORV_BENCH_DIR");
    if (pasta.isEmpty())
        pasta = QDir::temp().filePath(QStringLiteral("zorv-bench"));
    QDir().mkpath(pasta);
    return QDir(pasta).filePath(QStringLiteral("lancamentos-%1-%2anos.db").arg(kLancamentos).arg(kAnos));
}

qint64 lancamentosDaEmpresa(Connection &c)
{
    return Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ?"), {kEmpresa})
        .toLongLong();
}

bool baseProntaEm(const QString &caminho)
{
    if (!QFile::exists(caminho))
        return false;
    try {
        Connection c(caminho);
        Migrations::apply(c);
        return lancamentosDaEmpresa(c) >= kLancamentos;
    } catch (const std::exception &) {
        return false;
    }
}

// Builds the database in a file of its own and moves it into place only
// when complete, so an interrupted run never leaves a half database behind.
void geraBase(const QString &caminho)
{
    const QString parcial = caminho + QStringLiteral(".parcial");
    QFile::remove(parcial);
    QFile::remove(parcial + QStringLiteral("-wal"));
    QFile::remove(parcial + QStringLiteral("-shm"));
    QElapsedTimer relogio;
    relogio.start();
    {
        Connection c(parcial);
        Migrations::apply(c);
        DemoDatabase::create(
            c,
            [](Connection &cx, std::vector<Lancamento> &ano) {
                DemoDatabase::postEntries(cx, ano);
                TLancamentoMGR mgr(nullptr);
                mgr.SetConnection(&cx);
                OpcoesLote opcoes;
                opcoes.validar = false;      // the sample's own entries, already validated once
                opcoes.registrarLog = false;
                qint64 feitos = lancamentosDaEmpresa(cx);
                std::vector<Lancamento> bloco;
                std::size_t i = 0;
                while (feitos < kLancamentos) {
                    bloco.clear();
                    const qint64 n = std::min<qint64>(100000, kLancamentos - feitos);
                    for (qint64 k = 0; k < n; ++k, ++i) {
                        // The sample year again, spread over ten years: a
                        // large company, not a dense one.
                        Lancamento l = ano[i % ano.size()];
                        l.data = l.data.addYears(-int((i / ano.size()) % kAnos));
                        l.empresa = kEmpresa;
                        l.chave = 0;
                        l.transacao = 0;
                        l.rateios.clear();
                        bloco.push_back(std::move(l));
                    }
                    mgr.LancarLote(bloco, opcoes);
                    feitos += n;
                    std::fprintf(stderr, "\r  %lld lançamentos", static_cast<long long>(feitos));
                }
                std::fprintf(stderr, "\n");
            },
            202412);
    }
    QFile::remove(caminho);
    if (!QFile::rename(parcial, caminho))
        throw std::runtime_error("não foi possível guardar a base de lançamentos gerada");
    std::fprintf(stderr, "Base gerada em %.1f s: %s\n", double(relogio.elapsed()) / 1000.0, qPrintable(caminho));
}

// --- the screen ------------------------------------------------------------------------

struct Medidas {
    std::vector<double> ms;
    double mediana() const
    {
        if (ms.empty())
            return 0;
        std::vector<double> v = ms;
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        return v[v.size() / 2];
    }
    double percentil(double p) const
    {
        if (ms.empty())
            return 0;
        std::vector<double> v = ms;
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, std::size_t(p * double(v.size())))];
    }
};

struct Tela {
    Connection *conexao = nullptr;
    std::unique_ptr<ScreenDriver> driver;
    TfrLancamento *tela = nullptr;
    int debito = 0;
    int credito = 0;
    int falhas = 0;        // postings or loads that did not happen
    qint64 primeiraGravada = 0;   // the first key this run posts (removed at the end)
    // The number the next posted entry's value and complement are made of:
    // it runs on across repetitions, so no repetition types an entry an
    // earlier one posted (the duplicate question would stop the post).
    qint64 proximoValor = 0;
    Medidas gravacao;
    // The entry with complements and splits: its own accounts, the keys it
    // posted (checked after the run), its times (wall and this thread's CPU).
    int debitoCompl = 0;
    int creditoCompl = 0;
    std::vector<qint64> chavesCompl;
    int aberturasCompl = 0;   // complement or split screens left open on leaving the value
    Medidas gravacaoCompl;
    Medidas cpuCompl;
    Medidas carga;
};

Tela *g_tela = nullptr;

qint64 ultimaChave(Connection &c)
{
    return Sql::scalar(c, QStringLiteral("SELECT MAX(BDCHAVE) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ?"), {kEmpresa})
        .toLongLong();
}

void BM_TelaGravacao(benchmark::State &state)
{
    Tela &t = *g_tela;
    ScreenDriver &d = *t.driver;
    if (!t.tela->spNovoCodigo->isChecked())
        d.click(QStringLiteral("spNovoCodigo"));
    // Values and complements no entry of the base has (earlier runs
    // included), so no duplicate is asked about.
    if (t.primeiraGravada == 0)
        t.primeiraGravada = ultimaChave(*t.conexao) + 1;
    if (t.proximoValor == 0)
        t.proximoValor = t.primeiraGravada;
    qint64 &n = t.proximoValor;
    for (auto _ : state) {
        // The entry as a person types it.
        if (t.tela->edCODEMP->ValorInteger() != kEmpresa)
            d.fill(QStringLiteral("edCODEMP"), QString::number(kEmpresa));
        if (t.tela->dtDATA->isEnabled())
            d.fill(QStringLiteral("dtDATA"), QStringLiteral("16/12/2024"));
        d.fill(QStringLiteral("edDebito"), QString::number(t.debito));
        d.fill(QStringLiteral("edCredito"), QString::number(t.credito));
        d.type(QStringLiteral("edVALOR"), Currency::fromCents(50000000 + n).toString());
        const qint64 antes = ultimaChave(*t.conexao);

        // Timed: leaving the value, and the confirmation up to the stored
        // entry; the history and complement the person types in between
        // are not.
        QElapsedTimer relogio;
        relogio.start();
        d.tab();                       // leaves the value
        double ms = double(relogio.nsecsElapsed()) / 1e6;
        d.fill(QStringLiteral("edCODTPHI"), QStringLiteral("10"));
        d.fill(QStringLiteral("edCOMPL"), QStringLiteral("Venda à vista %1").arg(n));
        ++n;
        relogio.restart();
        d.key(Qt::Key_PageDown);       // confirms
        ms += double(relogio.nsecsElapsed()) / 1e6;

        state.SetIterationTime(ms / 1000.0);
        t.gravacao.ms.push_back(ms);
        if (ultimaChave(*t.conexao) <= antes)
            ++t.falhas;
    }
    state.counters["mediana_ms"] = t.gravacao.mediana();
    state.counters["p90_ms"] = t.gravacao.percentil(0.9);
    state.counters["meta_ms"] = 20;
}

// --- the entry with every complement and a split per side ---------------------------

// The cost centres a split takes: ten analytic centres of the company's plan.
constexpr int kCentrosRateio[] = {2, 3, 4, 5, 7, 8, 10, 11, 12, 13};
constexpr int kLinhasRateio = int(std::size(kCentrosRateio));

// Rows each posted entry must hold afterwards, by table.
struct BenchComplLinhas {
    const char *tabela;
    int porLancamento;
};
constexpr BenchComplLinhas kBenchComplLinhas[] = {
    {"ZORV_EMPRESAS_TLY620", 1},       {"ZORV_EMPRESAS_TLAN_Y570", 1}, {"ZORV_EMPRESAS_TLSUBCTA", 2},
    {"ZORV_EMPRESAS_TLINCORP", 1},     {"ZORV_EMPRESAS_TLCARNELEAO", 2}, {"ZORV_EMPRESAS_TLDESIF", 1},
    {"ZORV_EMPRESAS_TLPR", 1},         {"ZORV_EMPRESAS_TLCC", 2 * kLinhasRateio},
};

// The registers the entry needs, added once to the kept database: the
// company is a rural producer (a rural-producer row stays only then), the
// debit account is a rural-producer bank account and a real-estate
// development account (so its rows stay), and the plan has a tenth analytic
// cost centre. No account or company flag opens a screen on leaving the value
// (no split opening, no "open the rural producer", not a developer company),
// so the timed part opens nothing.
void benchComplPreparaCadastros(Connection &c, int debito)
{
    Sql::exec(c, QStringLiteral("UPDATE TEMPRESAS SET BDPRODUTORRURAL = 'TRUE' WHERE BDCODEMP = ?"), {kEmpresa});
    Sql::exec(c,
              QStringLiteral("UPDATE PLANOS_TPLA SET BDCTABANCOPR = 'TRUE', BDCTAEMPREENDIMENTOSIMOB = 'TRUE' "
                             "WHERE BDCODPLAPADRAO = (SELECT BDCODPLAPADRAO FROM TEMPRESAS WHERE BDCODEMP = ?) "
                             "AND BDCODTPLA = ?"),
              {kEmpresa, debito});
    const bool temCentro = Sql::scalar(c,
                                       QStringLiteral("SELECT COUNT(*) FROM CENTROS_TPCC WHERE BDCODCENTRO = ? AND "
                                                      "BDCODTPCC = ?"),
                                       {DemoDatabase::kCostCentrePlan, 13})
                               .toInt() > 0;
    if (!temCentro)
        Sql::exec(c,
                  QStringLiteral("INSERT INTO CENTROS_TPCC (BDCODCENTRO, BDCODTPCC, BDCTALON, BDNOMCTA, BDAPECTA, "
                                 "BDTIPCTA, BDNIVEL) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {DemoDatabase::kCostCentrePlan, 13, QStringLiteral("3.04"), QStringLiteral("Qualidade"),
                   QStringLiteral("QUALIDADE"), 1, 2});
}

// An empty set of rows in a manager of the entry (as a new entry has).
void benchComplEsvazia(TDAOFactory *m)
{
    if (!m->Active() || !m->IsEmpty() || m->UpdatesPending())
        m->SelectVazio();
}

// One complement row of a side, as its screen leaves it for a new entry
// (key 0: the post gives it the entry's key).
void benchComplLinha(TDAOFactory *m, int lado, const std::function<void(TDAOFactory &)> &campos)
{
    m->Append();
    m->FN("BDCODEMP").SetAsInteger(kEmpresa);
    m->FN("BDCHAVE").SetAsInteger(0);
    if (lado >= 0)
        m->FN("BDDEBCRE").SetAsInteger(lado);
    campos(*m);
    m->Post();
}

// A split of the whole value over ten cost centres, as the split screen
// leaves it in the side's manager.
void benchComplRateio(TDAOFactory *m, int lado, Currency valor)
{
    benchComplEsvazia(m);
    const qint64 total = valor.raw() / 100;   // in cents
    const qint64 parte = total / kLinhasRateio;
    for (int i = 0; i < kLinhasRateio; ++i) {
        const qint64 centavos = i + 1 < kLinhasRateio ? parte : total - parte * (kLinhasRateio - 1);
        m->Append();
        m->FN("BDCODEMP").SetAsInteger(kEmpresa);
        m->FN("BDCODCENTRO").SetAsInteger(DemoDatabase::kCostCentrePlan);
        m->FN("BDCHAVE").SetAsInteger(0);
        m->FN("BDDEBCRE").SetAsInteger(lado);
        m->FN("BDCODTPCC").SetAsInteger(kCentrosRateio[i]);
        m->FN("BDVALOR").SetAsCurrency(Currency::fromCents(centavos));
        m->FN("BDPERCENTUAL").SetAsFloat(100.0 * double(centavos) / double(total));
        m->Post();
    }
}

void benchComplPreenche(TfrLancamento &tela, Currency valor, const QDate &data)
{
    TDAOFactory *y620 = tela.FZORV_EMPRESAS_TLY620DAO;
    benchComplEsvazia(y620);
    benchComplLinha(y620, -1, [&](TDAOFactory &m) {
        m.FN("BDDATAEVENTO").SetAsDate(data);
        m.FN("BDINDRELACIONAMENTO").SetAsInteger(1);
        m.FN("BDVALORRESULTADO").SetAsCurrency(valor);
        m.FN("BDPERCAPITALTOTAL").SetAsFloat(25.0);
    });
    TDAOFactory *y570 = tela.FLanY570DAO;
    benchComplEsvazia(y570);
    benchComplLinha(y570, 1, [&](TDAOFactory &m) {
        m.FN("BDCNPJ").SetAsString(QStringLiteral("11.222.333/0001-81"));
        m.FN("BDINDICADOR").SetAsInteger(1);
        m.FN("BDNOME").SetAsString(QStringLiteral("Banco Pagador S.A."));
        m.FN("BDCODREC").SetAsInteger(3426);
        m.FN("BDVLRRENDIMENTO").SetAsCurrency(valor);
        m.FN("BDVLRIR").SetAsCurrency(valor);
    });
    for (int lado = 0; lado < 2; ++lado) {
        TDAOFactory *ras = lado == 0 ? static_cast<TDAOFactory *>(tela.FRASDAODEB) : tela.FRASDAOCRE;
        benchComplEsvazia(ras);
        benchComplLinha(ras, lado, [&](TDAOFactory &m) {
            m.FN("BDCODPATRIMONIAL").SetAsString(QStringLiteral("PAT-%1").arg(lado));
            m.FN("BDCNPJINVESTIDA").SetAsString(QStringLiteral("44.555.666/0001-99"));
            m.FN("BDQTDEINICIAL").SetAsInteger(10);
            m.FN("BDDESCRESUMIDA").SetAsString(QStringLiteral("Participação societária"));
            m.FN("BDDATARECONHECIMENTO").SetAsDate(data);
            m.FN("BDVLRPARCELA").SetAsCurrency(valor);
        });
        TDAOFactory *cl = lado == 0 ? static_cast<TDAOFactory *>(tela.FCarneLeaoDAODeb) : tela.FCarneLeaoDAOCre;
        benchComplEsvazia(cl);
        benchComplLinha(cl, lado, [](TDAOFactory &m) {
            m.FN("BDCODTER").SetAsInteger(1);
            m.FN("BDCODDEP").SetAsInteger(0);
        });
    }
    TDAOFactory *incorp = tela.FLanIncorpDAO;
    benchComplEsvazia(incorp);
    benchComplLinha(incorp, 0, [](TDAOFactory &m) {
        m.FN("BDCODEMPREENDIMENTO").SetAsInteger(1);
        m.FN("BDCODIGOUNIIMOB").SetAsInteger(101);
    });
    TDAOFactory *desif = tela.FLanDESIFDAO;
    benchComplEsvazia(desif);
    benchComplLinha(desif, 1, [](TDAOFactory &m) {
        m.FN("BDCODTARBAN").SetAsInteger(1001);
        m.FN("BDVALORUNIT").SetAsCurrency(Currency::fromCents(1250));
        m.FN("BDCODEVENTCONT").SetAsInteger(7);
    });
    TDAOFactory *pr = tela.FZORV_EMPRESAS_TLPR;
    benchComplEsvazia(pr);
    benchComplLinha(pr, -1, [&](TDAOFactory &m) {
        m.FN("BDCODIMOVRUR").SetAsInteger(1);
        m.FN("BDTIPMOV").SetAsInteger(1);
        m.FN("BDCTACOR").SetAsInteger(12345);
        m.FN("BDTIPDOC").SetAsInteger(1);
        m.FN("BDTIPLAN").SetAsInteger(1);
        m.FN("BDTIPOPE").SetAsInteger(0);
        m.FN("BDTIPOPARTICIPANTE").SetAsInteger(1);
        m.FN("BDVALORORIGINAL").SetAsCurrency(valor);
    });
    benchComplRateio(tela.FLanCC_DEBDAO, 0, valor);
    benchComplRateio(tela.FLanCC_CREDAO, 1, valor);
}

double benchComplCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

void BM_TelaGravacaoComplementos(benchmark::State &state)
{
    Tela &t = *g_tela;
    ScreenDriver &d = *t.driver;
    if (!t.tela->spNovoCodigo->isChecked())
        d.click(QStringLiteral("spNovoCodigo"));
    // Direct cost centres off: the splits are the ones the split screen left.
    if (t.tela->spCC100->isChecked())
        d.click(QStringLiteral("spCC100"));
    if (t.primeiraGravada == 0)
        t.primeiraGravada = ultimaChave(*t.conexao) + 1;
    // Values no entry of the base has, apart from those of BM_TelaGravacao
    // (keys only grow, so each repetition starts past the last).
    qint64 n = ultimaChave(*t.conexao) + 1;
    const QDate data(2024, 12, 16);
    Medidas repeticao;   // this repetition's postings (the counters)
    Medidas repeticaoCpu;
    for (auto _ : state) {
        if (t.tela->edCODEMP->ValorInteger() != kEmpresa)
            d.fill(QStringLiteral("edCODEMP"), QString::number(kEmpresa));
        if (t.tela->dtDATA->isEnabled())
            d.fill(QStringLiteral("dtDATA"), data.toString(QStringLiteral("dd/MM/yyyy")));
        d.fill(QStringLiteral("edDebito"), QString::number(t.debitoCompl));
        d.fill(QStringLiteral("edCredito"), QString::number(t.creditoCompl));
        const Currency valor = Currency::fromCents(70000000 + n);
        d.type(QStringLiteral("edVALOR"), valor.toString());
        // What the complement and split screens would have left.
        benchComplPreenche(*t.tela, valor, data);
        const qint64 antes = ultimaChave(*t.conexao);

        QElapsedTimer relogio;
        relogio.start();
        double cpu = benchComplCpuMs();
        d.tab();                       // leaves the value
        double ms = double(relogio.nsecsElapsed()) / 1e6;
        double cpuMs = benchComplCpuMs() - cpu;
        // The accounts ask for no screen: one open here would change what is
        // measured (and hold the post back), so it is counted and reported.
        if (t.tela->ComplementoAberto())
            ++t.aberturasCompl;
        d.fill(QStringLiteral("edCODTPHI"), QStringLiteral("10"));
        d.fill(QStringLiteral("edCOMPL"), QStringLiteral("Rendimento com complementos %1").arg(n));
        ++n;
        relogio.restart();
        cpu = benchComplCpuMs();
        d.key(Qt::Key_PageDown);       // confirms
        ms += double(relogio.nsecsElapsed()) / 1e6;
        cpuMs += benchComplCpuMs() - cpu;

        state.SetIterationTime(ms / 1000.0);
        t.gravacaoCompl.ms.push_back(ms);
        t.cpuCompl.ms.push_back(cpuMs);
        repeticao.ms.push_back(ms);
        repeticaoCpu.ms.push_back(cpuMs);
        const qint64 depois = ultimaChave(*t.conexao);
        if (depois <= antes)
            ++t.falhas;
        else
            t.chavesCompl.push_back(depois);
    }
    state.counters["mediana_ms"] = repeticao.mediana();
    state.counters["p90_ms"] = repeticao.percentil(0.9);
    state.counters["cpu_mediana_ms"] = repeticaoCpu.mediana();
    state.counters["meta_ms"] = 20;
}

// After the run, untimed: every posted entry holds its rows, and the kept
// balances (cost centres included) equal a rebuild from the entries.
// Returns the problems found, one line each.
QStringList benchComplConfere(Connection &c, const std::vector<qint64> &chaves)
{
    QStringList problemas;
    if (chaves.empty())
        return problemas;
    const auto [menor, maior] = std::minmax_element(chaves.begin(), chaves.end());
    const qint64 n = qint64(chaves.size());
    for (const BenchComplLinhas &l : kBenchComplLinhas) {
        // The table names come from the fixed list above.
        const qint64 linhas =
            Sql::scalar(c,
                        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BDCODEMP = ? AND BDCHAVE BETWEEN ? AND ?")
                            .arg(QString::fromLatin1(l.tabela)),
                        {kEmpresa, *menor, *maior})
                .toLongLong();
        if (linhas != n * l.porLancamento)
            problemas << QStringLiteral("%1: %2 linhas para %3 lançamentos (esperadas %4)")
                             .arg(QString::fromLatin1(l.tabela))
                             .arg(linhas)
                             .arg(n)
                             .arg(n * l.porLancamento);
    }
    for (const DiferencaSaldo &dif : TSaldosContabeis::Verificar(c, kEmpresa))
        problemas << dif.texto();
    return problemas;
}

void BM_TelaCarregaChave(benchmark::State &state)
{
    Tela &t = *g_tela;
    ScreenDriver &d = *t.driver;
    // The company while "new code" is down (no key is looked up yet); then
    // "new code" goes up, since leaving the key looks it up only then.
    if (!t.tela->spNovoCodigo->isChecked())
        d.click(QStringLiteral("spNovoCodigo"));
    if (t.tela->edCODEMP->ValorInteger() != kEmpresa)
        d.fill(QStringLiteral("edCODEMP"), QString::number(kEmpresa));
    d.click(QStringLiteral("spNovoCodigo"));
    std::mt19937_64 sorteio(20241216u);
    std::uniform_int_distribution<qint64> chave(1, ultimaChave(*t.conexao));
    auto existe = [&t](qint64 k) {
        return Sql::scalar(*t.conexao,
                           QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDCHAVE = ?"),
                           {kEmpresa, k})
                   .toInt() > 0;
    };
    for (auto _ : state) {
        qint64 k = chave(sorteio);
        while (!existe(k))
            k = chave(sorteio);
        d.type(QStringLiteral("edCHAVE"), QString::number(k));
        // The new entry begun on the screen is let go at the first load.
        if (t.tela->FieldsContainer->Alterado(false))
            d.answer(mrYes);

        QElapsedTimer relogio;
        relogio.start();
        d.tab();                       // leaves the key: the entry loads
        const double ms = double(relogio.nsecsElapsed()) / 1e6;

        state.SetIterationTime(ms / 1000.0);
        t.carga.ms.push_back(ms);
        if (t.tela->FieldsContainer->IsNovo() || t.tela->FLancamentoDAO->GetCHAVE() != k)
            ++t.falhas;
    }
    state.counters["mediana_ms"] = t.carga.mediana();
    state.counters["p90_ms"] = t.carga.percentil(0.9);
    state.counters["meta_ms"] = 10;
}

// Registered after the screen is ready (main), so that a filter that leaves
// them out never builds the database.
void registraBenchmarksDaTela()
{
    // ZORV_BENCH_ITERACOES shortens a trial run; the figures are for 1,000.
    bool ok = false;
    const int vezes = qEnvironmentVariableIntValue("ZORV_BENCH_ITERACOES", &ok);
    const int iteracoes = ok && vezes > 0 ? vezes : 1000;
    benchmark::RegisterBenchmark("BM_TelaGravacao", BM_TelaGravacao)
        ->Iterations(iteracoes)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_TelaGravacaoComplementos", BM_TelaGravacaoComplementos)
        ->Iterations(iteracoes)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_TelaCarregaChave", BM_TelaCarregaChave)
        ->Iterations(iteracoes)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

// Whether the run asks for the screen benchmarks (no filter, or a filter
// that takes one of them).
bool pedeTela(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (!a.startsWith(QLatin1String("--benchmark_filter=")))
            continue;
        const QString filtro = a.mid(19);
        if (filtro.isEmpty() || filtro == QLatin1String("all"))
            return true;
        const QRegularExpression re(filtro);
        return re.match(QStringLiteral("BM_TelaGravacao")).hasMatch() ||
               re.match(QStringLiteral("BM_TelaGravacaoComplementos")).hasMatch() ||
               re.match(QStringLiteral("BM_TelaCarregaChave")).hasMatch();
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool comTela = pedeTela(argc, argv);
    zorv::bench::initializeGoogleBenchmark(&argc, argv);

    std::unique_ptr<Connection> conexao;
    QObject donoModulos;
    std::list<std::unique_ptr<QObject>> modulosDados;
    Tela tela;
    if (comTela) try {
        const QString caminho = caminhoBase();
        if (!baseProntaEm(caminho)) {
            std::fprintf(stderr, "Gerando a base de %lld lançamentos (guardada para as próximas execuções)...\n",
                         static_cast<long long>(kLancamentos));
            geraBase(caminho);
        }
        // As the host starts: the module, the database, the data modules.
        Initialize();
        conexao = std::make_unique<Connection>(caminho);
        Migrations::apply(*conexao);
        Connection::setDefaultConnection(conexao.get());
        createFrameworkDataModules(&donoModulos);
        TTiposLancamentos::AtualizaTabela(*conexao);
        for (const RegisteredClass &c : ClassRegistry::instance().classes())
            if (c.kind == ClassKind::DataModule)
                modulosDados.emplace_back(ClassRegistry::instance().create(c.name, nullptr));
        hostGlobals().WP_CODIGOUSUARIO = 1;
        hostGlobals().WP_EMPRESA = kEmpresa;
        hostGlobals().WP_REFERENCIA = 202412;

        QHash<QString, int> codigo;
        for (const DemoAccount &a : DemoDatabase::chart())
            codigo.insert(a.classification, a.code);
        tela.conexao = conexao.get();
        tela.debito = codigo.value(QStringLiteral("1.1.1.02.001"));    // Banco do Brasil
        tela.credito = codigo.value(QStringLiteral("3.1.1.01.001"));   // Vendas de mercadorias
        tela.debitoCompl = codigo.value(QStringLiteral("1.1.1.02.003"));
        tela.creditoCompl = codigo.value(QStringLiteral("3.1.1.03.001"));
        benchComplPreparaCadastros(*conexao, tela.debitoCompl);
        tela.driver = std::make_unique<ScreenDriver>();
        tela.tela = tela.driver->exibe(new TfrLancamento);
        std::fprintf(stderr, "Empresa %d com %lld lançamentos.\n", kEmpresa,
                     static_cast<long long>(lancamentosDaEmpresa(*conexao)));
        g_tela = &tela;
        registraBenchmarksDaTela();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "Não foi possível preparar a tela de lançamentos: %s\n", e.what());
        return 1;
    }

    benchmark::RunSpecifiedBenchmarks();

    if (comTela) {
        if (!tela.gravacao.ms.empty())
            std::printf("Gravação pela tela (saída do valor até o lançamento gravado): mediana %.2f ms, p90 %.2f ms "
                        "em %zu lançamentos (meta: até 20 ms)\n",
                        tela.gravacao.mediana(), tela.gravacao.percentil(0.9), tela.gravacao.ms.size());
        if (!tela.carga.ms.empty())
            std::printf("Carga de um lançamento pela chave: mediana %.2f ms, p90 %.2f ms em %zu cargas "
                        "(meta: até 10 ms)\n",
                        tela.carga.mediana(), tela.carga.percentil(0.9), tela.carga.ms.size());
        if (!tela.gravacaoCompl.ms.empty()) {
            std::printf("Gravação pela tela com os sete complementos e rateio de %d centros por lado: mediana %.2f ms, "
                        "p90 %.2f ms, CPU (mediana) %.2f ms em %zu lançamentos (meta: até 20 ms)\n",
                        kLinhasRateio, tela.gravacaoCompl.mediana(), tela.gravacaoCompl.percentil(0.9),
                        tela.cpuCompl.mediana(), tela.gravacaoCompl.ms.size());
            if (tela.aberturasCompl > 0)
                std::printf("Atenção: %d vezes uma tela de complemento ou de rateio abriu ao sair do valor.\n",
                            tela.aberturasCompl);
            const QStringList problemas = benchComplConfere(*conexao, tela.chavesCompl);
            if (problemas.isEmpty())
                std::printf("Conferência: linhas dos complementos e rateios gravadas; saldos mantidos (centros de "
                            "custo inclusive) iguais à reconstrução.\n");
            else
                std::printf("Atenção: %s\n", qPrintable(problemas.join(QStringLiteral("\nAtenção: "))));
        }
        if (tela.falhas > 0)
            std::printf("Atenção: %d gravações ou cargas não aconteceram.\n", tela.falhas);
        const QStringList mensagens = tela.driver->messages();
        if (!mensagens.isEmpty())
            std::printf("Mensagens da tela: %lld (a primeira: %s)\n", static_cast<long long>(mensagens.size()),
                        qPrintable(mensagens.first()));
        g_tela = nullptr;
        tela.driver.reset();
        // The entries this run posted go again, so the kept base stays as built.
        if (tela.primeiraGravada > 0) {
            TLancamentoMGR mgr(nullptr);
            mgr.SetConnection(conexao.get());
            const qint64 ultima = ultimaChave(*conexao);
            for (qint64 k = tela.primeiraGravada; k <= ultima; ++k)
                if (mgr.Ler(kEmpresa, k))
                    mgr.Excluir(kEmpresa, k);
        }
        // The kept base stays right for the next runs: its balances (cost
        // centres included) still equal a rebuild after the removal.
        if (!tela.chavesCompl.empty()) {
            const std::vector<DiferencaSaldo> diferencas = TSaldosContabeis::Verificar(*conexao, kEmpresa);
            if (!diferencas.empty())
                std::printf("Atenção: depois da remoção dos lançamentos medidos, %zu diferenças de saldos (a primeira: "
                            "%s)\n",
                            diferencas.size(), qPrintable(diferencas.front().texto()));
        }
        modulosDados.clear();
        Connection::setDefaultConnection(nullptr);
        conexao.reset();
        Finalize();
    }
    benchmark::Shutdown();
    return 0;
}
