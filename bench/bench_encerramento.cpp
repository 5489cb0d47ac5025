// The year-end closing on the reference size (1,000,000 entries of one
// company over 2024, plus 20,000 entries with cost-centre splits), through
// the same core the closing screen and the unattended task call
// (TProcessoEncerramento::Executar, one transaction) and the undo of the
// closing query (TEncExercicioMGR::ExcluirEncerramentos):
//
//   anual      "Todos" (fiscal and corporate), the result carried to equity
//              (target: 5 s at most);
//   mensal     "Todos", month by month over the year, with the transfer
//              (target: 5 s at most);
//   desfazer   the undo of each of those runs (target: 2 s at most).
//
//     ZORV_BENCH_DIR=/work/benchdata bench_encerramento [execuções]
//
// The database is a copy of ZORV_BENCH_DIR/ref_1000000.db (made by the
// generators beside this program when there is none). Before measuring, the
// copy's entries get SPED transaction numbers (what the transaction link
// process would give them; the run skips a book without them) and the split
// entries are posted through the entry store. Every run starts from the
// same state: the previous closing is undone first. Not part of the tests.

#include "bench/BaseReferencia.h"
#include "bench/support/BenchMachine.h"

#include "period_end/ProcessoEncerramento.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TEncExercicioMGR.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/Connection.h"
#include "platform/db/Migrations.h"
#include "platform/db/Sql.h"
#include "platform/db/TSQLMGR.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/services/TInconsistencias_QZM.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

using namespace zorv;

namespace {

struct Contas {
    int contrapartida = 0, lucro = 0, prejuizo = 0;
    QList<int> resultado; // analytic result accounts, for the split entries
    int caixa = 0;
};

Contas contasDoPlano(Connection &c)
{
    Contas k;
    QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDCODTPLA FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = 1 AND BDTIPCTA <> 0 "
                                               "AND BDGRUPOCTA = 2 ORDER BY BDCTALON LIMIT 3"));
    QList<int> pl;
    while (q.next())
        pl << q.value(0).toInt();
    k.contrapartida = pl.value(0);
    k.lucro = pl.value(1);
    k.prejuizo = pl.value(2);
    QSqlQuery r = Sql::query(c, QStringLiteral("SELECT BDCODTPLA FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = 1 AND BDTIPCTA <> 0 "
                                               "AND BDGRUPOCTA IN (3, 4) ORDER BY BDCTALON LIMIT 20"));
    while (r.next())
        k.resultado << r.value(0).toInt();
    k.caixa = Sql::scalar(c, QStringLiteral("SELECT MIN(BDCODTPLA) FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = 1 AND BDTIPCTA <> 0 "
                                            "AND BDGRUPOCTA = 0"))
                  .toInt();
    return k;
}

// SPED transactions on every entry, a cost-centre plan and 20,000 split entries.
void preparaBase(Connection &c, QObject *owner, const Contas &k)
{
    {
        Transaction tx(c);
        Sql::exec(c, QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDTRANSACAO = BDCHAVE WHERE BDTRANSACAO IS NULL OR BDTRANSACAO = 0"));
        Sql::exec(c, QStringLiteral("INSERT INTO TCENTROS (BDCODCENTRO, BDNOME) VALUES (1, 'Centros')"));
        for (int cc = 1; cc <= 10; ++cc)
            Sql::exec(c, QStringLiteral("INSERT INTO CENTROS_TPCC (BDCODCENTRO, BDCODTPCC, BDCTALON, BDNOMCTA, BDTIPCTA, BDNIVEL) "
                                        "VALUES (1, ?, ?, ?, 1, 1)"),
                      {cc, QString::number(cc), QStringLiteral("Centro %1").arg(cc)});
        Sql::exec(c, QStringLiteral("UPDATE TEMPRESAS SET BDCODCENTRO = 1, BDCODCENTROS = 1 WHERE BDCODEMP = 1"));
        tx.commit();
    }
    std::vector<Lancamento> ls;
    ls.reserve(20000);
    for (int i = 0; i < 20000; ++i) {
        Lancamento l;
        l.empresa = 1;
        l.data = QDate(2024, 1, 1).addDays(i % 366);
        const int conta = k.resultado.value(i % k.resultado.size());
        l.debito = i % 2 ? conta : k.caixa;
        l.credito = i % 2 ? k.caixa : conta;
        l.valor = Currency::fromCents(10000 + i);
        l.transacao = 2000000 + i;
        RateioCentroCusto r;
        r.debCre = i % 2 ? 0 : 1;
        r.centro = 1;
        r.tpcc = 1 + i % 10;
        r.valor = l.valor;
        r.percentual = 100.0;
        l.rateios.push_back(r);
        ls.push_back(std::move(l));
    }
    std::unique_ptr<TLancamentoMGR> m(TLancamentoMGR::CreateMgr(owner));
    m->SetConnection(&c);
    Transaction tx(c);
    m->LancarLote(ls);
    tx.commit();
}

TOpcoesEncerramento opcoes(Connection &c, QObject *owner, const Contas &k, int periodicidade)
{
    TOpcoesEncerramento op;
    op.Empresa = 1;
    op.Periodicidade = periodicidade;
    op.DataInicial = QDate(2024, 1, 1);
    op.DataFinal = QDate(2024, 12, 31);
    op.DataLancamento = op.DataFinal;
    op.Contabilizacao = ceTodos;
    op.Conta = k.contrapartida;
    op.Contrapartida = true;
    op.Transferencia = true;
    op.DataTransferencia = op.DataFinal;
    op.DataTransferenciaHabilitada = periodicidade == peManual;
    op.Lucro = k.lucro;
    op.Prejuizo = k.prejuizo;
    // The accounts the screen offers, all ticked.
    std::unique_ptr<TEncExercicioMGR> mgr(TEncExercicioMGR::CreateMgr(owner));
    mgr->SetConnection(&c);
    TSQLMGR *oferecidas = mgr->getContasPlanoContasZeramento(owner, 1, 0, false);
    for (oferecidas->First(); !oferecidas->EOF(); oferecidas->Next())
        op.ContasMarcadas << oferecidas->FN("CONTA").AsInteger();
    return op;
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

    const Contas k = contasDoPlano(*conn);
    QElapsedTimer prep;
    prep.start();
    preparaBase(*conn, &owner, k);
    std::printf("preparação (transações Sped e 20.000 lançamentos com rateio): %.1f s\n", prep.elapsed() / 1000.0);

    std::unique_ptr<TEncExercicioMGR> desfaz(TEncExercicioMGR::CreateMgr(&owner));
    desfaz->SetConnection(conn.get());
    TInconsistencias_QZM inc;
    inc.SetSilencioso(true);

    for (const int periodicidade : {int(peManual), int(peMensal)}) {
        const TOpcoesEncerramento op = opcoes(*conn, &owner, k, periodicidade);
        const char *nome = periodicidade == peManual ? "anual (Todos, com transferência)" : "mensal (Todos, 12 meses)";
        std::vector<double> undos;
        QList<QPair<int, qint64>> feitos;
        qint64 lancamentos = 0;
        const auto desfazFeitos = [&] {
            if (feitos.isEmpty())
                return;
            QElapsedTimer t;
            t.start();
            desfaz->ExcluirEncerramentos(feitos, {});
            undos.push_back(t.nsecsElapsed() / 1e9);
            feitos.clear();
        };
        bench::runMedian(nome, "s", [&] {
            desfazFeitos();
            TProcessoEncerramento p(*conn);
            p.SetOwner(&owner);
            QElapsedTimer t;
            t.start();
            const TResultadoEncerramento r = p.Executar(op, &inc, nullptr);
            const double s = t.nsecsElapsed() / 1e9;
            if (!r.ZerouContas || inc.Count() > 0)
                std::fprintf(stderr, "nada encerrado (%s)\n", qPrintable(inc.Texto()));
            for (const QString &ch : r.Chaves)
                feitos << qMakePair(1, ch.toLongLong());
            lancamentos = Sql::scalar(*conn, QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDCHAVEZER > 0"))
                              .toLongLong();
            return s;
        }, execucoes);
        desfazFeitos();
        std::printf("  %lld lançamentos de encerramento por execução\n", static_cast<long long>(lancamentos));
        std::printf("desfazer %s: mediana de %zu execuções: %.3f s\n", nome, undos.size(), bench::median(undos));
    }
    Connection::setDefaultConnection(nullptr);
    return 0;
}
