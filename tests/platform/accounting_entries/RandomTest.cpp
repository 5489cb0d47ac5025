// A seeded random sequence of posts, alterations and deletions, through the
// direct calls and through the managers, checked against a rebuild of the
// kept balances from the entries.

#include "EntriesFixture.h"

#include "platform/accounting/LancamentoCentroCustoMGR.h"
#include "platform/accounting/TContabilizacaoMGR.h"

#include <random>

using namespace zorv;
using namespace zorv::test;

namespace {

// Runs a long mix of operations on entries of companies 1 and 2, drawn from one seeded generator,
// and checks that the kept balances still agree with the entries. The list live holds the company
// and key of the entries that should be stored; posts add to it, deletions remove from it, and the
// alterations draw their target from it. Some steps call mgr directly, others load the row into a
// TLancamentoMGR and commit it. The balances are compared during the run and again after it, when
// Reconstruir must also return 0 for both companies.
class RandomSequence : public EntriesTest {};

TEST_P(RandomSequence, KeptBalancesAlwaysEqualTheRebuild)
{
    Connection &c = conn();
    std::mt19937 rng(20240229u);
    // Gives 0 to n - 1, so n must be at least 1. The seed fixes the generator's numbers, but how
    // the distribution maps them is left to the standard library, so another library may run a
    // different sequence.
    auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    const int accounts[] = {kCaixa, kBanco, kClientes, kFornecedores, kVendas, kAluguel, kSalarios};
    auto account = [&] { return accounts[pick(7)]; };
    // One account with one participant on both sides is refused: another credit.
    auto twoSides = [&](Lancamento &l) {
        // The new credit is kVendas, or kCaixa when the debit is already kVendas. Neither is
        // kClientes, so the participant is cleared with it.
        if (l.debito != 0 && l.debito == l.credito && l.terceiroDebito == l.terceiroCredito) {
            l.credito = l.debito == kVendas ? kCaixa : kVendas;
            l.terceiroCredito = 0;
        }
    };
    auto cents = [&](int max) { return Currency::fromCents(1 + pick(max)); };
    auto randomSplits = [&](const Lancamento &l) {
        std::vector<RateioCentroCusto> out;
        for (int side = 0; side < 2; ++side) {
            // Side 0 is the debit and side 1 the credit. A side without an account gets no splits,
            // and a third of the others are left without them too.
            if ((side == 0 ? l.debito : l.credito) == 0 || pick(3) == 0)
                continue;
            Currency rest = l.valor;
            for (int centre : {10, 11}) {
                if (pick(2) == 0 || rest.isZero())
                    continue;
                // The draw stays between one cent and what is left, so the splits of a side cannot
                // pass the entry's value. With 5,00 left, pick(500) gives 0 to 499, hence 1 to 500
                // cents.
                const Currency v = Currency::fromCents(1 + pick(int(rest.raw() / 100)));
                out.push_back({side, 0, centre, v, 0});
                rest -= v;
            }
        }
        return out;
    };
    auto randomEntry = [&] {
        Lancamento l = entry(1 + pick(2), QDate(2024, 1 + pick(4), 1 + pick(28)), account(), account(), "1,00", pick(3));
        l.valor = cents(500000);
        // One entry in six loses one side, and only one, so an account remains on the other.
        if (pick(6) == 0)
            (pick(2) ? l.debito : l.credito) = 0;
        if (l.debito == kClientes)
            l.terceiroDebito = 1 + pick(3);
        if (l.credito == kClientes)
            l.terceiroCredito = 1 + pick(3);
        // Must come before the splits, which look at the final accounts and are cut from the final
        // value.
        twoSides(l);
        l.rateios = randomSplits(l);
        return l;
    };

    std::vector<std::pair<int, qint64>> live;
    int ops = 0;
    for (int step = 0; step < 400; ++step) {
        // An empty list forces a post, which also keeps pick away from a size of 0 below.
        // Otherwise, of ten draws three post, two alter directly, two alter through the managers,
        // two delete and one tries a refused post.
        const int op = live.empty() ? 0 : pick(10);
        if (op <= 2) { // post, one by one or a small batch
            if (pick(4) == 0) {
                std::vector<Lancamento> batch;
                for (int i = 0, n = 1 + pick(6); i < n; ++i)
                    batch.push_back(randomEntry());
                mgr->LancarLote(batch);
                for (const Lancamento &l : batch)
                    live.emplace_back(l.empresa, l.chave);
            } else {
                Lancamento l = randomEntry();
                mgr->Lancar(l);
                live.emplace_back(l.empresa, l.chave);
            }
        } else if (op <= 4) { // alter directly: value, account, date, book, splits
            const auto [emp, key] = live[std::size_t(pick(int(live.size())))];
            Lancamento l = *mgr->Ler(emp, key);
            switch (pick(5)) {
            case 0: l.valor = cents(500000); break;
            // The participant is drawn again with the account, because only kClientes carries one
            // here.
            case 1: l.debito = account(); l.terceiroDebito = l.debito == kClientes ? 1 + pick(3) : 0; break;
            case 2: l.data = QDate(2024, 1 + pick(4), 1 + pick(28)); break;
            case 3: l.contabilizacao = pick(3); break;
            default: break;
            }
            if (l.debito == 0 && l.credito == 0)
                l.credito = kVendas;
            twoSides(l);
            // Splits are redrawn whatever changed, since old ones could exceed a smaller value. In
            // the default case they are the only change.
            l.rateios = randomSplits(l);
            mgr->Alterar(l);
        } else if (op <= 6) { // alter through the managers, splits included
            const auto [emp, key] = live[std::size_t(pick(int(live.size())))];
            TLancamentoMGR m(nullptr);
            m.SetConnection(&c);
            TLancamentoCentroCustoMGR cc(nullptr, QString(), QStringLiteral("tbTLCC"), tpMemory);
            cc.SetConnection(&c);
            // The splits are attached to the entry's manager, so the single m.Commit() below
            // covers both; cc gets no commit of its own.
            m.AddAggregateDAO(&cc);
            m.CommandText(QStringLiteral("SELECT * FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDCHAVE = ?"), eaNone, false,
                          {emp, key});
            cc.getConsultaRateio(emp, key);
            m.Edit();
            switch (pick(4)) {
            case 0: m.FN("BDVALOR").SetAsCurrency(m.FN("BDVALOR").AsCurrency() + Currency::fromCents(1 + pick(1000))); break;
            case 1: m.FN("BDDATA").SetAsDate(QDate(2024, 1 + pick(4), 1 + pick(28))); break;
            case 2: m.FN("BDCONTABILIZACAO").SetAsInteger(pick(3)); break;
            default:
                if (!m.FN("BDCREDITO").IsNull() && m.FN("BDCREDITO").AsInteger() != 0) {
                    int a = account();
                    // Compares accounts only, so this path does not produce the same account on
                    // both sides even where the participants would differ.
                    if (a == m.FN("BDDEBITO").AsInteger())
                        a = a == kVendas ? kCaixa : kVendas;
                    m.FN("BDCREDITO").SetAsInteger(a);
                    m.FN("BDCODTERCEIROC").SetValue(a == kClientes ? QVariant(1 + pick(3)) : QVariant());
                }
            }
            m.Post();
            if (!cc.IsEmpty()) {
                cc.First();
                if (pick(2)) {
                    cc.Edit();
                    cc.FN("BDVALOR").SetAsCurrency(cc.FN("BDVALOR").AsCurrency() + Currency::fromCents(1 + pick(100)));
                    cc.Post();
                } else {
                    cc.Delete();
                }
            }
            m.Commit();
        } else if (op <= 8) { // delete, directly or through the manager
            const std::size_t i = std::size_t(pick(int(live.size())));
            const auto [emp, key] = live[i];
            if (pick(2)) {
                mgr->Excluir(emp, key);
            } else {
                TLancamentoMGR m(nullptr);
                m.SetConnection(&c);
                m.CommandText(QStringLiteral("SELECT * FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDCHAVE = ?"), eaNone,
                              false, {emp, key});
                m.Delete();
                m.Commit();
            }
            // A key left here after its deletion would be picked by a later step that expects to
            // read the entry.
            live.erase(live.begin() + std::ptrdiff_t(i));
        } else { // a refused post changes nothing
            Lancamento l = randomEntry();
            // The synthetic account makes the post throw. Nothing is added to live, and the next
            // balance check would show anything left behind.
            l.debito = kCaixaBancos;
            EXPECT_THROW(mgr->Lancar(l), ELancamento);
        }
        ++ops;
        if (step % 100 == 99) {
            expectBalancesMatchEntries(1);
            expectBalancesMatchEntries(2);
        }
    }
    EXPECT_EQ(ops, 400);
    // These floors show that the comparisons ran over a fair number of entries and cost-centre
    // balances, not over nearly empty tables.
    EXPECT_GT(count(QStringLiteral("ZORV_EMPRESAS_TLAN")), 20);
    EXPECT_GT(count(QStringLiteral("ZORV_SALDOS_CC")), 5);
    expectBalancesMatchEntries(1);
    expectBalancesMatchEntries(2);
    EXPECT_EQ(TSaldosContabeis::Reconstruir(c, 1), 0);
    EXPECT_EQ(TSaldosContabeis::Reconstruir(c, 2), 0);
}

} // namespace

ZORV_ON_EACH_BACKEND(RandomSequence);
