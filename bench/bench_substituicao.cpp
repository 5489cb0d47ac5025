// The substitution of entry data on the reference size (1,000,000 entries
// of one company): the debit account of 100,000 entries replaced by another
// through what the "Substituir dados" screen runs (the entries chosen by
// their old values, then the entry manager's bulk alteration: stored rows
// read again, new images checked, period checked, rows written, kept
// balances folded per key, one audit record). Target: 5 s at most. Each run
// swaps the account back, so every run changes the same 100,000 entries.
// Afterwards the kept balances are compared with a rebuild from the entries
// (what "zorvanta verify-balances" prints); there must be no difference.
//
//     bench_substituicao [benchmark flags]
//
// The database is a copy of ZORV_BENCH_DIR/ref_1000000.db when that exists,
// else it is made in a temporary folder by the generators beside this
// program (BaseReferencia.h). Before the runs, two new analytic accounts
// are added to the chart and 100,000 entries moved to the first (not timed).

#include "bench/support/BenchMachine.h"
#include "bench/support/BenchSessao.h"
#include "bench/BaseReferencia.h"
#include "entry_maintenance/SubstituirLancamentosDados.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/Connection.h"
#include "platform/db/Migrations.h"
#include "platform/rtl/HostGlobals.h"


#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace zorv;

namespace {

constexpr int kEmpresa = 1;
constexpr int kEntradas = 100000;
constexpr int kContaA = 990001;
constexpr int kContaB = 990002;

Connection *g_conn = nullptr;
int g_de = kContaA, g_para = kContaB;

// What the screen gathers for "Contas", side "Débito", over every entry of the company.
DadosSubstituicao dados(int de, int para)
{
    DadosSubstituicao d;
    d.empresa = kEmpresa;
    d.conta = de;
    d.contaPor = para;
    d.lado = lsDebito;
    d.aplicarSobre = asTodos;
    return d;
}

void BM_SubstituiContaDebito100k(benchmark::State &state)
{
    TLancamentoMGR mgr(nullptr);
    mgr.SetConnection(g_conn);
    for (auto _ : state) {
        const DadosSubstituicao d = dados(g_de, g_para);
        const PreviaSubstituicao p = SubstituirLancamentosDados::Seleciona(*g_conn, d);
        const ResultadoAlteracaoLote r = SubstituirLancamentosDados::Executa(mgr, p, d);
        if (r.alterados != kEntradas)
            state.SkipWithError("a substituição não alterou os 100.000 lançamentos");
        std::swap(g_de, g_para);
    }
    state.SetItemsProcessed(state.iterations() * kEntradas);
}
BENCHMARK(BM_SubstituiContaDebito100k)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Two accounts nobody uses, of the company's chart, and 100,000 entries on the first.
bool prepara(Connection &c)
{
    bench::contasSemUso(c, kEmpresa, {kContaA, kContaB}, QStringLiteral("Conta de substituição"));
    const std::vector<std::pair<int, qint64>> chaves = bench::chavesAlteraveis(c, kEmpresa, kEntradas);
    if (int(chaves.size()) != kEntradas)
        return false;
    TLancamentoMGR mgr(nullptr);
    mgr.SetConnection(&c);
    AlteracaoLote a;
    a.debito = TrocaLote<int>{std::nullopt, kContaA};
    return mgr.AlterarLote(chaves, a).alterados == kEntradas;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::mainAlteracaoNaReferencia(argc, argv, kEmpresa, g_conn, prepara, "não foi possível preparar os 100.000 lançamentos");
}
