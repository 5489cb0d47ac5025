// The bulk alteration of rural-producer data on the reference size
// (1,000,000 entries of one company): the property of the rural rows of
// 100,000 entries replaced through what the "Troca global do produtor rural"
// screen runs (TAlteracaoProdutorRural: the candidates of the scope's keys
// with their accounts, the period check per month, one conditional upsert
// per row, then the entry manager's stamp of every entry changed). Target:
// 5 s at most. Each run swaps the property back, so every run changes the
// same 100,000 rows. The kept balances are compared with a rebuild
// afterwards: the stamp must not move them.
//
//     bench_produtor_rural [benchmark flags]
//
// The database is a copy of ZORV_BENCH_DIR/ref_1000000.db when that exists,
// else it is made in a temporary folder (BaseReferencia.h). Before the runs
// (not timed) the accounts of the company's chart become rural-producer
// cash accounts and the first 100,000 entries get a rural row on property 1.

#include "bench/support/BenchMachine.h"
#include "bench/support/BenchSessao.h"
#include "bench/BaseReferencia.h"
#include "entry_maintenance/AlteracaoProdutorRural.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/services/TInconsistencias_QZM.h"


#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace zorv;

namespace {

constexpr int kEmpresa = 1;
constexpr int kEntradas = 100000;

Connection *g_conn = nullptr;
std::vector<std::pair<int, qint64>> g_escopo;
int g_de = 1, g_para = 2;

void BM_TrocaImovel100k(benchmark::State &state)
{
    for (auto _ : state) {
        TInconsistencias_QZM inc;
        TValoresProdutorRural v;
        v.edImovelAnt = g_de;
        v.edImovelAtu = g_para;
        Transaction tx(*g_conn);
        TAlteracaoProdutorRural alt(*g_conn, kEmpresa, inc);
        const TResultadoProdutorRural r = alt.Executa(g_escopo, v);
        tx.commit();
        if (r.linhasGravadas != kEntradas || r.lancamentosCarimbados != kEntradas)
            state.SkipWithError("a troca não alterou as 100.000 linhas");
        std::swap(g_de, g_para);
    }
    state.SetItemsProcessed(state.iterations() * kEntradas);
}
BENCHMARK(BM_TrocaImovel100k)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

bool prepara(Connection &c)
{
    const int plano = TSaldosContabeis::PlanoDaEmpresa(c, kEmpresa);
    Sql::exec(c, QStringLiteral("UPDATE PLANOS_TPLA SET BDCTACAIXAPR = 'TRUE' WHERE BDCODPLAPADRAO = ?"), {plano});
    g_escopo = bench::chavesAlteraveis(c, kEmpresa, kEntradas);
    if (int(g_escopo.size()) != kEntradas)
        return false;
    Transaction tx(c);
    Sql::Statement ins(c, QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLPR (BDCODEMP, BDCHAVE, BDCODIMOVRUR, BDTIPMOV) "
                                         "VALUES (?, ?, 1, 0)"));
    for (const auto &[empresa, chave] : g_escopo)
        ins.exec({empresa, chave});
    tx.commit();
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::mainAlteracaoNaReferencia(argc, argv, kEmpresa, g_conn, prepara, "não foi possível preparar as 100.000 linhas de produtor rural");
}
