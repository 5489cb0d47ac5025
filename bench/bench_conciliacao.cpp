// The reconciliation centre on one bank account with 100,000 entry sides in
// the year, beside the reference base (100,000 entries of company 1 over 2024):
//
//   aplicar 100.000 marcas   the apply as the centre runs it: the grid
//                            reloaded with the marked sides (notes manager's
//                            select, inner join on the pending marks), the
//                            rows walked (sums, changes, audit lines), and
//                            everything written in one transaction (entries,
//                            audit records, removal of the applied marks).
//                            Target: 3 s at most (33,000 marks/s).
//   depois de aplicar        what the centre does next to show the result (for
//                            reference, no target of its own): the balance
//                            work table reloaded (SetSaldo) and the grid
//                            reloaded on the whole year.
//
// Each run first marks every side (reconciled and not reconciled in turn, so
// every run changes all 100,000) through the pending changes' queue, untimed,
// then applies. The peak memory of the process is printed after each run: it
// must stay flat from run to run.
//
// Before that, the centre screen itself (medeAberturaEConciliarTodos):
//
//   abrir a central no ano   opened through the launcher on the year until
//                            it is shown. Target: 2 s at most.
//   Conciliar todos          the pop-up command over the 100,000 rows.
//                            Target: 2 s at most.
//
//     bench_conciliacao [--runs N]
//
// The database is ref_1000000.db of ZORV_BENCH_DIR, extended in a copy (the
// account and its 100,000 entries are posted through the entry manager's
// batch path); without it the generators beside this program make a base in
// a temporary folder. Median of N runs (at least 5). Exits with 1 when the
// target is missed. Not part of the test suite.

#include "bench/BaseReferencia.h"
#include "bench/support/BenchMachine.h"
#include "bench/support/BenchSessao.h"

#include "platform/accounting/TBloqueioCentralConciliacao.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/Connection.h"
#include "platform/db/Migrations.h"
#include "platform/db/Sql.h"
#include "platform/db/TSQLMGR.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "reconciliation/AplicaConciliacao.h"
#include "reconciliation/uCentralConciliacoes.h"
#include "reconciliation/uFiltroCentralConciliacoes.h"
#include "reconciliation/uSaldosCentralConciliacao.h"
#include "reconciliation/uStringList_CentralConciliacao.h"
#include "reconciliation/uZORV_EMPRESAS_TOBSMGR.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

using namespace zorv;

namespace {

constexpr int kLados = 100000;
constexpr double kMetaAplicarMs = 3000.0;

long picoMemoriaKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// A new bank account in company 1's chart and its 100,000 entries over
// 2024, half on the debit side, half on the credit side, against the
// chart's first analytic accounts.
int criaContaBancaria(Connection &c)
{
    const int plano = Sql::scalar(c, QStringLiteral("SELECT BDCODPLAPADRAO FROM TEMPRESAS WHERE BDCODEMP = 1")).toInt();
    const int conta = Sql::scalar(c, QStringLiteral("SELECT MAX(BDCODTPLA) + 1 FROM PLANOS_TPLA")).toInt();
    Sql::exec(c,
              QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDTIPCTA, BDGRUPOCTA, "
                             "BDNIVEL, BDPARTICIPANTE) VALUES (?, ?, '1.1.01.99.0001', 'Banco da conciliação', 1, 0, 5, 0)"),
              {plano, conta});
    std::vector<int> contrapartidas;
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDCODTPLA FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? AND BDTIPCTA = 1 "
                                            "AND BDCODTPLA <> ? ORDER BY BDCTALON LIMIT 20"),
                             {plano, conta});
    while (q.next())
        contrapartidas.push_back(q.value(0).toInt());
    std::vector<Lancamento> lote;
    lote.reserve(kLados);
    const QDate inicio(2024, 1, 1);
    for (int i = 0; i < kLados; ++i) {
        Lancamento l;
        l.empresa = 1;
        l.data = inicio.addDays(i % 366);
        const int outra = contrapartidas[size_t(i) % contrapartidas.size()];
        l.debito = i % 2 ? outra : conta;
        l.credito = i % 2 ? conta : outra;
        l.valor = Currency::fromRaw(qint64(1000 + (i % 977) * 100) * 100);
        l.complemento = QStringLiteral("Movimento bancário %1").arg(i);
        l.documento = QString::number(100000 + i);
        lote.push_back(std::move(l));
    }
    TLancamentoMGR mgr(nullptr);
    mgr.SetConnection(&c);
    OpcoesLote opcoes;
    opcoes.validar = false;
    opcoes.registrarLog = false;
    mgr.LancarLote(lote, opcoes);
    return conta;
}

// The centre's parameters: company 1, the account, the whole of 2024, every stored state.
TParametersList parametrosDoAno(Connection &c, int conta)
{
    TParametersList p;
    p.Empresa = 1;
    p.ListaFiliais = QStringLiteral("1");
    p.PlanoContas = Sql::scalar(c, QStringLiteral("SELECT BDCODPLAPADRAO FROM TEMPRESAS WHERE BDCODEMP = 1")).toInt();
    p.Conta = conta;
    p.DataIni = QDate(2024, 1, 1);
    p.DataFim = QDate(2024, 12, 31);
    p.ExibirLancamentos = {scConciliadoBase, scNaoConciliadoBase, scPendenteBase};
    return p;
}

// One open centre on the account over the year (what the screen holds).
struct Centro {
    Centro(Connection &c, int conta)
        : numero(), pendentes(nullptr, numero.numero(), &c), notas(nullptr)
    {
        notas.SetConnection(&c);
        TParametersList &p = notas.FParametersList;
        p = parametrosDoAno(c, conta);
        p.Central = numero.numero();
        notas.CarregarObservacoes();
    }
    TNumeroCentralConciliacao numero;
    TStringList_CentralConciliacao pendentes;
    TZORV_EMPRESAS_TOBSMGR notas;
};

// Marks every side of the account with `estado`, as the centre's queue does
// for many rows (flushed every 5,000).
int marcaTodos(Connection &c, Centro &centro, int conta, int estado)
{
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDCHAVE, CASE WHEN BDDEBITO = ? THEN 0 ELSE 1 END FROM ZORV_EMPRESAS_TLAN "
                                            "WHERE BDCODEMP = 1 AND (BDDEBITO = ? OR BDCREDITO = ?) ORDER BY BDCHAVE"),
                             {conta, conta, conta});
    int n = 0;
    centro.pendentes.StartTransaction();
    while (q.next()) {
        if (n > 0 && n % C_LOTE_APLICACAO == 0)
            centro.pendentes.StartTransaction();
        centro.pendentes.SetValue(TChaveLadoConciliacao::Texto(1, q.value(0).toLongLong(), q.value(1).toInt()), estado);
        ++n;
    }
    centro.pendentes.EndTransaction();
    return n;
}

// --- opening the centre and "Conciliar todos" --------------------------------------
// The centre screen itself, offscreen: opened through the launcher on the
// year as the filter opens it (lock, names, prior balance, work table, tree,
// grid of the 100,000 sides with their running balance, labels) until it is
// shown; then "Conciliar todos" from its pop-up menu over every row (pending
// changes queued and flushed, balances patched, grid repainted once). Each
// against its 2 s target.
constexpr double kMetaTelaMs = 2000.0;

bool medeAberturaEConciliarTodos(Connection &c, int conta, int runs)
{
    QObject modulos;
    createFrameworkDataModules(&modulos);
    TfrStatusProcesso::SetVisivel(false);
    auto servicoAnterior = setDialogService(std::make_unique<ScriptedDialogs>());
    bench::sessaoDoBench(1);
    if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrCentralConciliacoes")))
        uCentralConciliacoes_Initialization();

    const TParametersList p = parametrosDoAno(c, conta);
    auto abre = [&]() -> TfrCentralConciliacoes * {
        TListaObj lista;
        lista.AddNew<TParametersListObj>(p);
        return qobject_cast<TfrCentralConciliacoes *>(
            TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrCentralConciliacoes"), nullptr, lista));
    };

    bool ok = true;
    const double abertura = bench::runMedian("abrir a central no ano (100.000 lados)", "ms", [&] {
        QElapsedTimer relogio;
        relogio.start();
        std::unique_ptr<TfrCentralConciliacoes> tela(abre());
        QCoreApplication::processEvents();
        const double ms = double(relogio.elapsed());
        if (!tela || tela->GetDAOFactory()->DataSet().RecordCount() != kLados) {
            std::fprintf(stderr, "falhou: a central não abriu com os %d lados\n", kLados);
            ok = false;
        }
        return ms;
    }, runs);
    const double conciliar = bench::runMedian("Conciliar todos (100.000 linhas)", "ms", [&] {
        std::unique_ptr<TfrCentralConciliacoes> tela(abre());
        if (!tela)
            return 0.0;
        QCoreApplication::processEvents();
        QAction *acao = nullptr;
        for (QAction *a : tela->pmOpcoesTodos->actions())
            if (a->text() == QLatin1String("Conciliar todos"))
                acao = a;
        QElapsedTimer relogio;
        relogio.start();
        acao->trigger();
        QCoreApplication::processEvents();
        const double ms = double(relogio.elapsed());
        if (tela->MantemConciliacao()->Count() != kLados) {
            std::fprintf(stderr, "falhou: %d marcas de %d\n", tela->MantemConciliacao()->Count(), kLados);
            ok = false;
        }
        // Deleted without closing: the marks go with it, nobody is asked.
        return ms;
    }, runs);
    std::printf("meta da tela: %.0f ms cada (abertura %s, Conciliar todos %s)\n", kMetaTelaMs,
                abertura <= kMetaTelaMs ? "cumprida" : "NÃO cumprida", conciliar <= kMetaTelaMs ? "cumprida" : "NÃO cumprida");
    setDialogService(std::move(servicoAnterior));
    return ok && abertura <= kMetaTelaMs && conciliar <= kMetaTelaMs;
}

} // namespace

int main(int argc, char **argv)
{
    // The centre screen is measured too: widgets, offscreen unless a display is set.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int runs = 5;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(5, std::atoi(argv[i + 1]));
    bench::printMachine();
    QTemporaryDir tmp;
    const std::unique_ptr<Connection> conn = bench::abreBase(bench::copiaDaReferencia(tmp));
    if (!conn)
        return 1;
    Connection &c = *conn;
    Connection::setDefaultConnection(&c);
    QElapsedTimer t;
    t.start();
    const int conta = criaContaBancaria(c);
    std::printf("base: %lld lançamentos; conta %d com %d lados lançados em %.1f s\n",
                bench::lancamentosNaBase(c), conta, kLados,
                double(t.elapsed()) / 1000.0);

    const bool telaOk = medeAberturaEConciliarTodos(c, conta, runs);

    Centro centro(c, conta);
    TSaldosCentralConciliacao saldos(nullptr, &centro.notas);
    saldos.SetConnection(&c);
    std::vector<double> depois;
    int rodada = 0;
    bool ok = true;
    const double mediana = bench::runMedian("aplicar 100.000 marcas", "ms", [&] {
        const int estado = rodada++ % 2 == 0 ? scConciliadoProcesso : scNaoConciliadoProcesso;
        const int marcados = marcaTodos(c, centro, conta, estado);
        QElapsedTimer relogio;
        relogio.start();
        // The reload of the apply: the grid rows with their pending marks.
        TSQLMGR grade(nullptr);
        grade.SetConnection(&c);
        centro.notas.FParametersFilter.FilterEnabled = false;
        centro.notas.FParametersFilter.InnerJoin = true;
        TZORV_EMPRESAS_TOBSMGR::AbrirSelect(grade, centro.notas.GetSelect(true, Currency(), true));
        centro.notas.FParametersFilter.InnerJoin = false;
        centro.notas.FParametersFilter.FilterEnabled = true;
        const qint64 carga = relogio.elapsed();
        TAplicaConciliacao aplica(c, centro.pendentes, &centro.notas);
        // The time each label of the status window was first shown.
        QStringList etapas;
        QString ultimo;
        aplica.SetProgresso([&](const QString &rotulo, int, int) {
            if (rotulo != ultimo && !rotulo.startsWith(QLatin1String("Aguarde")))
                etapas << QStringLiteral("%1 %2 ms").arg(rotulo).arg(relogio.elapsed());
            ultimo = rotulo;
        });
        const TPlanoAplicacao plano = aplica.Prepara(TAplicaConciliacao::LinhasDoDataSet(grade.DataSet()));
        const qint64 preparo = relogio.elapsed() - carga;
        const QString erro = aplica.Aplica(plano);
        const double total = double(relogio.elapsed());
        if (!erro.isEmpty() || int(plano.alteracoes.size()) != marcados || centro.pendentes.Count() != 0) {
            std::fprintf(stderr, "falhou: %s (%zu de %d alterações, %d pendentes)\n", qPrintable(erro),
                         plano.alteracoes.size(), marcados, centro.pendentes.Count());
            ok = false;
        }
        std::printf("   carga %lld ms, percurso %lld ms, gravação %.0f ms (%s); %d marcas; pico de memória %ld kB\n",
                    carga, preparo, total - double(carga + preparo), qPrintable(etapas.join(QStringLiteral(", "))),
                    marcados, picoMemoriaKb());
        // The screen then shows the stored states again.
        QElapsedTimer recarga;
        recarga.start();
        saldos.SetSaldo();
        TSQLMGR grade2(nullptr);
        grade2.SetConnection(&c);
        TZORV_EMPRESAS_TOBSMGR::AbrirSelect(grade2, centro.notas.GetSelect(true, Currency(), true));
        depois.push_back(double(recarga.elapsed()));
        std::printf("   depois de aplicar: saldos e grade recarregados em %.0f ms (%d linhas)\n", depois.back(),
                    grade2.DataSet().RecordCount());
        return total;
    }, runs);
    std::printf("depois de aplicar: mediana de %zu execuções: %.0f ms\n", depois.size(), bench::median(depois));
    std::printf("meta: %.0f ms (%s); %.0f marcas/s\n", kMetaAplicarMs, mediana <= kMetaAplicarMs ? "cumprida" : "NÃO cumprida",
                mediana > 0 ? kLados * 1000.0 / mediana : 0.0);
    Connection::setDefaultConnection(nullptr);
    return ok && telaOk && mediana <= kMetaAplicarMs ? 0 : 1;
}
