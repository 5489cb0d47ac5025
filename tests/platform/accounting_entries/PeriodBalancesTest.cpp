// Period balances read from the kept tables, against a table worked by hand.
//
// Entries of company 1 (value, book):
//   e1 05/01 D Caixa        C Vendas              1.000,00  both
//   e2 10/01 D Aluguel      C Banco                 300,00  fiscal
//   e3 20/01 D Clientes(7)  C Vendas                500,00  corporate
//   e4 03/02 D Banco        C Clientes(7)           200,00  both
//   e5 15/02 D Salários     C Caixa                 150,00  fiscal   (splits D: centre 10 100,00, centre 11 50,00)
//   e6 20/02 D Caixa        C Fornecedores           80,00  corporate
// and of company 2: e7 10/02 D Caixa C Vendas 10,00 both.

#include "EntriesFixture.h"

#include <map>

using namespace zorv;
using namespace zorv::test;

namespace {

// Posts the seven entries of the table above through mgr before a test body runs, then asks
// TSaldosContabeis for period balances and compares them with figures worked by hand. The bodies
// start from february(), a filter for company 1 and one month, and change its fields to reach
// ranges, synthetic totals, several companies or bad input. Balances are debit minus credit, so an
// account with more credits reads negative. The tests post nothing further, so changing an entry
// in SetUp means reworking the expected numbers of the whole suite.
class PeriodBalances : public EntriesTest {
protected:
    void SetUp() override
    {
        EntriesTest::SetUp();
        Lancamento e[] = {
            entry(1, QDate(2024, 1, 5), kCaixa, kVendas, "1.000,00", 0),
            entry(1, QDate(2024, 1, 10), kAluguel, kBanco, "300,00", 1),
            entry(1, QDate(2024, 1, 20), kClientes, kVendas, "500,00", 2),
            entry(1, QDate(2024, 2, 3), kBanco, kClientes, "200,00", 0),
            entry(1, QDate(2024, 2, 15), kSalarios, kCaixa, "150,00", 1),
            entry(1, QDate(2024, 2, 20), kCaixa, kFornecedores, "80,00", 2),
            entry(2, QDate(2024, 2, 10), kCaixa, kVendas, "10,00", 0),
        };
        // The debit of e3 and the credit of e4 name the same participant, so Clientes nets to
        // 500,00 - 200,00 = 300,00 for participant 7.
        e[2].terceiroDebito = 7;
        e[3].terceiroCredito = 7;
        // Both shares are on the debit side (first field 0) and add up to the entry's 150,00. The
        // second field stays 0, yet the shares are found under kPlanoCC when read by cost centre.
        e[4].rateios = {{0, 0, 10, R("100,00"), 0}, {0, 0, 11, R("50,00"), 0}};
        for (Lancamento &l : e)
            mgr->Lancar(l);
    }

    FiltroSaldos february(int book) const
    {
        FiltroSaldos f;
        f.empresas = {1};
        // Months are written as year times 100 plus month. With both ends on February, January's
        // entries reach the result as the previous balance.
        f.mesInicial = 202402;
        f.mesFinal = 202402;
        f.contabilizacao = book;
        return f;
    }

    // "account: previous debits credits current" of each account returned.
    std::map<int, QString> read(const FiltroSaldos &f)
    {
        std::map<int, QString> out;
        for (const SaldoConta &s : TSaldosContabeis::SaldosPeriodo(conn(), f))
            out[s.conta] = QStringLiteral("%1 %2 %3 %4").arg(s.anterior.toString(), s.debitos.toString(), s.creditos.toString(),
                                                             s.atual.toString());
        return out;
    }
};

TEST_P(PeriodBalances, EachBookTakesItsOwnEntriesAndThoseOfBoth)
{
    // Worked for Caixa: book 1 opens with 1.000,00 (e1) and loses 150,00 (e5), leaving 850,00;
    // book 2 gains 80,00 (e6) instead, giving 1.080,00; book 0 takes both, giving 930,00. As a
    // filter, then, 0 adds up the entries of the three kinds, while on an entry it means that both
    // books share it. Accounts without movement are expected too, with zeros, and e7 of company 2
    // must not show.
    const struct {
        int book;
        std::map<int, QString> expected;
    } cases[] = {
        {1,
         {{kCaixa, "1.000,00 0,00 150,00 850,00"},
          {kBanco, "-300,00 200,00 0,00 -100,00"},
          {kClientes, "0,00 0,00 200,00 -200,00"},
          {kFornecedores, "0,00 0,00 0,00 0,00"},
          {kVendas, "-1.000,00 0,00 0,00 -1.000,00"},
          {kAluguel, "300,00 0,00 0,00 300,00"},
          {kSalarios, "0,00 150,00 0,00 150,00"}}},
        {2,
         {{kCaixa, "1.000,00 80,00 0,00 1.080,00"},
          {kBanco, "0,00 200,00 0,00 200,00"},
          {kClientes, "500,00 0,00 200,00 300,00"},
          {kFornecedores, "0,00 0,00 80,00 -80,00"},
          {kVendas, "-1.500,00 0,00 0,00 -1.500,00"},
          {kAluguel, "0,00 0,00 0,00 0,00"},
          {kSalarios, "0,00 0,00 0,00 0,00"}}},
        {0,
         {{kCaixa, "1.000,00 80,00 150,00 930,00"},
          {kBanco, "-300,00 200,00 0,00 -100,00"},
          {kClientes, "500,00 0,00 200,00 300,00"},
          {kFornecedores, "0,00 0,00 80,00 -80,00"},
          {kVendas, "-1.500,00 0,00 0,00 -1.500,00"},
          {kAluguel, "300,00 0,00 0,00 300,00"},
          {kSalarios, "0,00 150,00 0,00 150,00"}}},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.book);
        EXPECT_EQ(read(february(tc.book)), tc.expected);
    }
}

TEST_P(PeriodBalances, NatureSyntheticTotalsRangesAndCompanies)
{
    // Synthetic accounts total their analytic ones; the range keeps a branch.
    FiltroSaldos f = february(0);
    f.sinteticas = true;
    // Both bounds name the same classification, and the final one still takes in what lies beneath
    // it: the synthetic account comes first, then Caixa and Banco.
    f.classificacaoInicial = QStringLiteral("1.1.01");
    f.classificacaoFinal = QStringLiteral("1.1.01");
    const std::vector<SaldoConta> branch = TSaldosContabeis::SaldosPeriodo(conn(), f);
    ASSERT_EQ(branch.size(), 3u);
    EXPECT_EQ(branch[0].conta, kCaixaBancos);
    EXPECT_EQ(branch[0].tipo, 0);
    // The branch sums its two accounts: previous 1.000,00 - 300,00, debits 80,00 + 200,00, credits
    // 150,00 + 0,00, current 930,00 - 100,00.
    EXPECT_EQ(branch[0].anterior, R("700,00"));
    EXPECT_EQ(branch[0].debitos, R("280,00"));
    EXPECT_EQ(branch[0].creditos, R("150,00"));
    EXPECT_EQ(branch[0].atual, R("830,00"));
    EXPECT_EQ(branch[1].conta, kCaixa);
    EXPECT_EQ(branch[2].conta, kBanco);

    f.classificacaoInicial.clear();
    f.classificacaoFinal.clear();
    std::map<int, SaldoConta> all;
    for (const SaldoConta &s : TSaldosContabeis::SaldosPeriodo(conn(), f))
        all[s.conta] = s;
    EXPECT_EQ(all.at(kAtivo).atual, R("1.130,00")) << "Caixa 930 + Banco -100 + Clientes 300";
    // The credit of e6 to Fornecedores is the whole of account 4.
    EXPECT_EQ(all.at(4).atual, R("-80,00"));
    // Liabilities, equity and revenue read credit minus debit.
    EXPECT_TRUE(all.at(kVendas).naturezaCredora());
    EXPECT_EQ(all.at(kVendas).atualNatureza(), R("1.500,00"));
    EXPECT_EQ(all.at(kFornecedores).atualNatureza(), R("80,00"));
    EXPECT_FALSE(all.at(kCaixa).naturezaCredora());
    EXPECT_EQ(all.at(kCaixa).atualNatureza(), R("930,00"));

    // A two-month period has no previous balance; two companies add up.
    FiltroSaldos both = february(0);
    // Starting in January leaves no entry before the period. Caixa's debits are then 1.000,00 +
    // 80,00 from company 1 and 10,00 from company 2.
    both.mesInicial = 202401;
    both.empresas = {1, 2};
    both.semMovimento = false;
    std::map<int, SaldoConta> sum;
    for (const SaldoConta &s : TSaldosContabeis::SaldosPeriodo(conn(), both))
        sum[s.conta] = s;
    EXPECT_EQ(sum.at(kCaixa).anterior, Currency());
    EXPECT_EQ(sum.at(kCaixa).debitos, R("1.090,00"));
    EXPECT_EQ(sum.at(kCaixa).creditos, R("150,00"));
    EXPECT_EQ(sum.size(), 7u) << "only the accounts with movement";

    // Before any entry: nothing moves; analytic accounts still listed, in
    // classification order.
    FiltroSaldos before = february(0);
    before.mesInicial = before.mesFinal = 202312;
    std::vector<int> order;
    for (const SaldoConta &s : TSaldosContabeis::SaldosPeriodo(conn(), before)) {
        EXPECT_TRUE(s.atual.isZero());
        order.push_back(s.conta);
    }
    EXPECT_EQ(order, (std::vector<int>{kCaixa, kBanco, kClientes, kFornecedores, kVendas, kAluguel, kSalarios}));

    FiltroSaldos bad = february(0);
    bad.empresas.clear();
    EXPECT_THROW(TSaldosContabeis::SaldosPeriodo(conn(), bad), std::invalid_argument);
    bad = february(0);
    // Month 13 does not exist. The case after it uses a real month, 202401, that ends the period
    // before its start in 202402.
    bad.mesFinal = 202313;
    EXPECT_THROW(TSaldosContabeis::SaldosPeriodo(conn(), bad), std::invalid_argument);
    bad.mesFinal = 202401;
    EXPECT_THROW(TSaldosContabeis::SaldosPeriodo(conn(), bad), std::invalid_argument);
}

TEST_P(PeriodBalances, ByParticipantAndByCostCentre)
{
    FiltroSaldos f = february(0);
    // Narrows the result to Clientes: e3 gives the previous 500,00 and e4 the credit of 200,00,
    // both for participant 7, so one row is expected.
    f.classificacaoInicial = f.classificacaoFinal = QStringLiteral("1.1.02");
    const std::vector<SaldoDetalhe> p = TSaldosContabeis::SaldosPorParticipante(conn(), f);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].conta, kClientes);
    EXPECT_EQ(p[0].terceiro, 7);
    EXPECT_EQ(p[0].anterior, R("500,00"));
    EXPECT_EQ(p[0].creditos, R("200,00"));
    EXPECT_EQ(p[0].atual, R("300,00"));
    // Participant 0 marks amounts posted without a participant, as in the first row listed here.
    EXPECT_TRUE(TSaldosContabeis::SaldosPorParticipante(conn(), february(1))[0].terceiro == 0);

    for (int book : {0, 1, 2}) {
        SCOPED_TRACE(book);
        const std::vector<SaldoDetalhe> cc = TSaldosContabeis::SaldosPorCentroCusto(conn(), february(book), kPlanoCC);
        // The shares all come from e5, which is fiscal: books 0 and 1 see them and the corporate
        // book has none.
        if (book == 2) {
            EXPECT_TRUE(cc.empty());
            continue;
        }
        ASSERT_EQ(cc.size(), 2u);
        EXPECT_EQ(cc[0].conta, kSalarios);
        EXPECT_EQ(cc[0].tpcc, 10);
        EXPECT_EQ(cc[0].debitos, R("100,00"));
        EXPECT_EQ(cc[1].tpcc, 11);
        EXPECT_EQ(cc[1].atual, R("50,00"));
    }
    // A cost-centre plan that holds no shares gives an empty result, not an error.
    EXPECT_TRUE(TSaldosContabeis::SaldosPorCentroCusto(conn(), february(0), 99).empty());
}

} // namespace

// GoogleTest runs TEST_P bodies only for a suite that has been instantiated.
ZORV_ON_EACH_BACKEND(PeriodBalances);
