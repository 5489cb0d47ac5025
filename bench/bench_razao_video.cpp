// The on-screen ledger's data (TRazaoVideoFonte, RazaoVideo.h) on the
// reference base (1,000,000 entries of company 1 over 2024) plus 200,000
// entry sides on one bank account in the year, as the screen calls it:
//
//   conta no ano       that account's ledger for the year: the tree's level 0,
//                      the node selected, its first page with balances and
//                      its totals (target: 200 ms at most);
//   plano inteiro      the same for the whole chart (target: 200 ms);
//   Ctrl+End           the last page of the account's node (target: 200 ms);
//   memória            resident memory from opening the account's node to
//                      having scrolled every row (target: 50 MB of growth);
//   selecionar todos   "» Selecionar todos" on a node of about 100,000 rows:
//                      the marks read and stored in one transaction
//                      (target: 3 s).
//
// A timed program: each measure runs five times and prints every run and
// the median, after the machine it ran on.
//
//     bench_razao_video
//
// The reference base is ZORV_BENCH_DB when that file exists (else made by
// the generators beside this program, see BaseReferencia.h); it is copied
// into a temporary folder, brought to the current schema and given the
// 200,000 sides there, so the file named is never written. This program is
// not part of the test suite.

#include "bench/BaseReferencia.h"
#include "bench/support/BenchMachine.h"
#include "platform/accounting/MarcasConciliacao.h"
#include "platform/accounting/RazaoVideo.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Migrations.h"
#include "platform/db/Sql.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

using namespace zorv;

namespace {

double ms(QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

RazaoVideoParametros ano(int conta)
{
    RazaoVideoParametros p;
    p.empresas = {1};
    p.empresa = 1;
    p.contaInicial = p.contaFinal = conta;
    p.dataInicial = QDate(2024, 1, 1);
    p.dataFinal = QDate(2024, 12, 31);
    p.tipoConciliacao = TTiposRazao{trTodos};
    return p;
}

// 200,000 sides on the account over the year, half debit, half credit,
// against the other analytic accounts, through the entry manager's batch.
void acrescenta(Connection &c, int conta)
{
    QList<int> outras;
    QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDCODTPLA FROM PLANOS_TPLA WHERE BDTIPCTA = 1 AND BDCODTPLA <> ? "
                                               "AND BDCODPLAPADRAO = (SELECT BDCODPLAPADRAO FROM TEMPRESAS WHERE BDCODEMP = 1)"),
                             {conta});
    while (q.next())
        outras << q.value(0).toInt();
    q.finish();
    TLancamentoMGR mgr(nullptr);
    mgr.SetConnection(&c);
    OpcoesLote opcoes;
    opcoes.validar = false;
    opcoes.registrarLog = false;
    for (int lote = 0; lote < 10; ++lote) {
        std::vector<Lancamento> ls;
        ls.reserve(20000);
        for (int i = 0; i < 20000; ++i) {
            const int n = lote * 20000 + i;
            Lancamento l;
            l.empresa = 1;
            l.data = QDate(2024, 1, 1).addDays(n % 366);
            const int outra = outras.at(n % outras.size());
            l.debito = n % 2 ? conta : outra;
            l.credito = n % 2 ? outra : conta;
            l.valor = Currency::fromCents(100 + (n * 37) % 900000);
            l.contabilizacao = 0;
            l.complemento = QStringLiteral("Extrato %1").arg(n);
            ls.push_back(std::move(l));
        }
        mgr.LancarLote(ls, opcoes);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::printMachine();
    QTemporaryDir dir;
    const QString ref = bench::baseReferencia(dir);
    if (ref.isEmpty())
        return 1;
    const QString db = dir.filePath(QStringLiteral("razao_video.db"));
    if (!QFile::copy(ref, db)) {
        std::fprintf(stderr, "não foi possível copiar %s\n", qPrintable(ref));
        return 1;
    }
    auto conn = std::make_unique<Connection>(db);
    Connection &c = *conn;
    Migrations::apply(c);
    const int conta = Sql::scalar(c, QStringLiteral("SELECT BDDEBITO FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1 "
                                                    "GROUP BY BDDEBITO ORDER BY COUNT(*) DESC LIMIT 1"))
                          .toInt();
    {
        QElapsedTimer t;
        t.start();
        acrescenta(c, conta);
        std::printf("200.000 lados acrescentados na conta %d em %.0f ms\n", conta, ms(t));
    }
    const qint64 lados = Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1 AND "
                                                       "(BDDEBITO = ? OR BDCREDITO = ?)"),
                                     {conta, conta})
                             .toLongLong();
    std::printf("%lld lançamentos; conta %d com %lld lados no ano\n",
                Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN")).toLongLong(), conta, lados);
    std::fflush(stdout);

    auto primeiraPagina = [&](const RazaoVideoParametros &p) {
        ClientDataSet ds;
        QElapsedTimer t;
        t.start();
        TRazaoVideoFonte fonte(c, ds, p);
        const std::vector<RazaoVideoNodo> nodos = fonte.Nodos();
        if (nodos.empty())
            return -1.0;
        fonte.Seleciona(nodos.front());
        const RazaoVideoTotais tot = fonte.Totais();
        const double d = ms(t);
        if (ds.IsEmpty() || tot.somas.quantidade <= 0)
            return -1.0;
        return d;
    };
    bench::runMedian("conta no ano: primeiras linhas com saldos e totais", "ms", [&] { return primeiraPagina(ano(conta)); });
    RazaoVideoParametros plano = ano(0);
    plano.contaInicial = plano.contaFinal = 0;
    bench::runMedian("plano inteiro no ano: primeiras linhas com saldos e totais", "ms",
                     [&] { return primeiraPagina(plano); });

    bench::runMedian("Ctrl+End na conta no ano", "ms", [&] {
        ClientDataSet ds;
        TRazaoVideoFonte fonte(c, ds, ano(conta));
        fonte.Seleciona(fonte.Nodos().front());
        QElapsedTimer t;
        t.start();
        fonte.Ultima();
        const double d = ms(t);
        return ds.IsEmpty() ? -1.0 : d;
    });

    {
        const double antes = bench::memoriaMb("VmRSS:");
        ClientDataSet ds;
        TRazaoVideoFonte fonte(c, ds, ano(conta));
        fonte.Seleciona(fonte.Nodos().front());
        const double aberto = bench::memoriaMb("VmRSS:");
        qint64 linhas = ds.RecordCount();
        int maior = ds.RecordCount();
        QElapsedTimer t;
        t.start();
        while (fonte.Proxima()) {
            linhas += fonte.TamanhoPagina();
            maior = std::max(maior, ds.RecordCount());
        }
        const double depois = bench::memoriaMb("VmRSS:");
        std::printf("memória: %.1f MB antes, %.1f MB com o nó aberto, %.1f MB depois de rolar %lld linhas em %.0f ms "
                    "(crescimento desde a abertura %.1f MB; maior janela %d linhas)\n",
                    antes, aberto, depois, linhas, ms(t), depois - aberto, maior);
    }

    {
        // A node of the account of about 100,000 rows: the months from January on.
        ClientDataSet ds;
        TRazaoVideoFonte fonte(c, ds, ano(conta));
        RazaoVideoNodo nodo = fonte.Nodos().front();
        int linhas = 0;
        for (const RazaoVideoGrupo &m : fonte.Meses(nodo)) {
            nodo.ate = m.ate;
            linhas += m.somas.quantidade;
            if (linhas >= 100000)
                break;
        }
        fonte.Seleciona(nodo);
        TMarcasConciliacao marcas(c);
        marcas.SetLiberacao([] { return TUsuarioMGR::TUsuarioLiberacao{1, QStringLiteral("bench"), true}; });
        bool marcar = true;
        std::size_t gravadas = 0;
        bench::runMedian("selecionar todos / tirar seleção de todos (uma transação)", "ms", [&] {
            QElapsedTimer t;
            t.start();
            const auto m = fonte.MarcasDaSelecao(marcar ? TSelecaoRazao::Todos : TSelecaoRazao::TirarTodos);
            const double lidas = ms(t);
            const auto r = fonte.Marca(marcas, m);
            const double d = ms(t);
            std::printf("    (marcas lidas em %.0f ms, gravadas e janela relida em %.0f ms)\n", lidas, d - lidas);
            gravadas = m.size();
            marcar = !marcar;
            return r.gravado ? d : -1.0;
        });
        std::printf("nó de %d linhas (até %s); %zu marcas por execução\n", linhas,
                    qPrintable(nodo.ate.toString(Qt::ISODate)), gravadas);
    }
    return 0;
}
