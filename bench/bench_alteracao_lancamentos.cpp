// The bulk alteration of entry fields on the reference size (1,000,000
// entries of one company), through what the "Alteração de vários
// registros" screen runs: the scope as the keys of the query's statement
// (the 100,000 entries of one debit account), the count asked before the
// question (the bulk path worked out and rolled back), then the run that
// changes the debit account and the history of those 100,000 entries in one
// transaction (entries read again, steps applied, period checked, rows
// written, kept balances folded, one audit record). Targets: the count 1 s
// at most, the run 5 s at most. Each run swaps the account and the history
// back, so every run changes the same 100,000 entries. Afterwards the kept
// balances are compared with a rebuild from the entries (what "zorvanta
// verify-balances" prints); there must be no difference.
//
//     bench_alteracao_lancamentos [benchmark flags]
//
// The database is a copy of ZORV_BENCH_DIR/ref_1000000.db when that exists,
// else it is made in a temporary folder by the generators beside this
// program (BaseReferencia.h). Before the runs, two new analytic accounts are
// added to the chart and 100,000 entries moved to the first with history 1
// (not timed).

#include "bench/support/BenchMachine.h"
#include "bench/support/BenchSessao.h"
#include "bench/BaseReferencia.h"
#include "entry_maintenance/AlteracaoCamposLancamentoDados.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/Connection.h"
#include "platform/rtl/HostGlobals.h"


#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace zorv;

namespace {

constexpr int kEmpresa = 1;
constexpr int kEntradas = 100000;
constexpr int kContaA = 990101;
constexpr int kContaB = 990102;

Connection *g_conn = nullptr;
int g_de = kContaA, g_para = kContaB;
int g_histDe = 1, g_histPara = 2;

// The query filtered by the debit account, as the screen takes it from its owner.
EscopoAlteracaoCampos escopo(int conta)
{
    EscopoAlteracaoCampos e;
    e.tipo = tcLancamentos;
    e.codigo = kEmpresa;
    e.aplicarEm = aeFiltradoLanctos;
    e.consulta.corpo = QStringLiteral("SELECT LAN.BDCODEMP, LAN.BDCHAVE FROM ZORV_EMPRESAS_TLAN LAN WHERE LAN.BDCODEMP = ? "
                                      "AND LAN.BDDEBITO = ?");
    e.consulta.params = {kEmpresa, conta};
    return e;
}

AlteracaoLote alteracao(int de, int para, int histDe, int histPara)
{
    CamposLote c;
    c.contaDebito = CamposLote::Conta{de, para, {}, false};
    c.historico = TrocaLote<int>{histDe, histPara};
    c.empresasTransacao = {kEmpresa};
    AlteracaoLote a;
    a.campos = c;
    return a;
}

void BM_ContagemAntesDaPergunta100k(benchmark::State &state)
{
    TLancamentoMGR mgr(nullptr);
    mgr.SetConnection(g_conn);
    OpcoesAlteracaoLote op;
    op.somenteContar = true;
    for (auto _ : state) {
        const auto chaves = AlteracaoCamposLancamentoDados::Chaves(*g_conn, escopo(g_de));
        const ResultadoAlteracaoLote r = mgr.AlterarLote(chaves, alteracao(g_de, g_para, g_histDe, g_histPara), op);
        if (r.chaves.size() != std::size_t(kEntradas))
            state.SkipWithError("a contagem não achou os 100.000 lançamentos");
    }
    state.SetItemsProcessed(state.iterations() * kEntradas);
}
BENCHMARK(BM_ContagemAntesDaPergunta100k)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_AlteraContaDebitoEHistorico100k(benchmark::State &state)
{
    TLancamentoMGR mgr(nullptr);
    mgr.SetConnection(g_conn);
    for (auto _ : state) {
        state.PauseTiming();
        // The count the user agreed to (timed above).
        const auto chaves = AlteracaoCamposLancamentoDados::Chaves(*g_conn, escopo(g_de));
        OpcoesAlteracaoLote conta;
        conta.somenteContar = true;
        const AlteracaoLote a = alteracao(g_de, g_para, g_histDe, g_histPara);
        const ResultadoAlteracaoLote contagem = mgr.AlterarLote(chaves, a, conta);
        state.ResumeTiming();
        OpcoesAlteracaoLote op;
        op.esperadas = contagem.chaves;
        op.processo = QStringLiteral("Alteração de vários registros");
        const ResultadoAlteracaoLote r = mgr.AlterarLote(chaves, a, op);
        if (r.alterados != kEntradas)
            state.SkipWithError("a alteração não alterou os 100.000 lançamentos");
        std::swap(g_de, g_para);
        std::swap(g_histDe, g_histPara);
    }
    state.SetItemsProcessed(state.iterations() * kEntradas);
}
BENCHMARK(BM_AlteraContaDebitoEHistorico100k)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Two accounts nobody uses, of the company's chart, and 100,000 entries on the first with history 1.
bool prepara(Connection &c)
{
    bench::contasSemUso(c, kEmpresa, {kContaA, kContaB}, QStringLiteral("Conta de alteração"));
    const std::vector<std::pair<int, qint64>> chaves = bench::chavesAlteraveis(c, kEmpresa, kEntradas, true);
    if (int(chaves.size()) != kEntradas)
        return false;
    TLancamentoMGR mgr(nullptr);
    mgr.SetConnection(&c);
    AlteracaoLote a;
    a.debito = TrocaLote<int>{std::nullopt, kContaA};
    a.historico = TrocaLote<int>{std::nullopt, 1};
    return mgr.AlterarLote(chaves, a).alterados == kEntradas;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::mainAlteracaoNaReferencia(argc, argv, kEmpresa, g_conn, prepara, "não foi possível preparar os 100.000 lançamentos");
}
