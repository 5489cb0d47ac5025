// The head-office-and-branches balance (typed call and the routine by name)
// against a hand-worked ledger on chart 10 of the entry-store fixture;
// company 2 is a branch of company 1.
//
//   entry  co.  date        debit            credit            value   book  notes
//   E1     1    2023-06-10  Caixa 11         Vendas 41        1000,00  0     previous year
//   E2     1    2023-12-31  Vendas 41        Fornecedores 21   900,00  0     closing of 2023
//   E3     1    2024-01-05  Caixa 11         Vendas 41         200,00  0
//   E4     1    2024-01-20  Caixa 11         Vendas 41         300,00  1     fiscal only
//   E5     1    2024-02-10  Caixa 11         Vendas 41          50,00  2     corporate only
//   E6     1    2024-02-25  Aluguel 51       Caixa 11           80,00  0
//   E7     1    2024-03-03  Caixa 11         Vendas 41          10,00  0
//   E8     1    2024-03-28  Caixa 11         Vendas 41           7,00  0
//   E9     1    2024-03-31  Vendas 41        Fornecedores 21   500,00  0     closing of the quarter
//   F1     2    2023-03-01  Caixa 11         Vendas 41           5,00  0     the branch, previous year
//   F2     2    2024-02-12  Caixa 11         Vendas 41          60,00  0     the branch
//
// Vendas 41, fiscal book, company 1, first quarter of 2024: previous balance
// -1000 + 900 = -100,00 (signed debit minus credit); debits 500,00 (E9);
// credits 200 + 300 + 10 + 7 = 517,00; current -117,00.

#include "tests/platform/accounting_entries/EntriesFixture.h"

#include "platform/accounting/SaldoMatrizFilial.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/accounting/TTiposLancamentos.h"
#include "platform/db/StoredProcedures.h"

namespace zorv::test {
namespace {

QString saldoMFTexto(const ResultadoSaldoMatrizFilial &r)
{
    return QStringLiteral("ant %1 deb %2 cre %3 atu %4")
        .arg(r.anterior.toDbString(2), r.debitos.toDbString(2), r.creditos.toDbString(2), r.atual.toDbString(2));
}

class SaldoMatrizFilialTest : public EntriesTest {
protected:
    void SetUp() override
    {
        EntriesTest::SetUp();
        Sql::exec(conn(), QStringLiteral("UPDATE TEMPRESAS SET BDCODMATRIZ = 1 WHERE BDCODEMP = 2"));
        const int zer = TTiposLancamentos::getCodigoTipoLancamento(tlZeramento);
        lanca(1, QDate(2023, 6, 10), kCaixa, kVendas, "1000.00", 0);
        lanca(1, QDate(2023, 12, 31), kVendas, kFornecedores, "900.00", 0, zer);
        lanca(1, QDate(2024, 1, 5), kCaixa, kVendas, "200.00", 0);
        lanca(1, QDate(2024, 1, 20), kCaixa, kVendas, "300.00", 1);
        lanca(1, QDate(2024, 2, 10), kCaixa, kVendas, "50.00", 2);
        lanca(1, QDate(2024, 2, 25), kAluguel, kCaixa, "80.00", 0);
        lanca(1, QDate(2024, 3, 3), kCaixa, kVendas, "10.00", 0);
        lanca(1, QDate(2024, 3, 28), kCaixa, kVendas, "7.00", 0);
        lanca(1, QDate(2024, 3, 31), kVendas, kFornecedores, "500.00", 0, zer);
        lanca(2, QDate(2023, 3, 1), kCaixa, kVendas, "5.00", 0);
        lanca(2, QDate(2024, 2, 12), kCaixa, kVendas, "60.00", 0);
    }

    void lanca(int emp, const QDate &d, int deb, int cre, const char *v, int book, int tipo = 1)
    {
        Lancamento l = entry(emp, d, deb, cre, "1,00", book);
        l.valor = D(v);
        l.tipoLancamento = tipo;
        mgr->Lancar(l);
    }

    static ParametrosSaldoMatrizFilial trimestre(QList<int> contas = {kVendas})
    {
        ParametrosSaldoMatrizFilial p;
        p.empresa = 1;
        p.contas = contas;
        p.dataInicial = QDate(2024, 1, 1);
        p.dataFinal = QDate(2024, 3, 31);
        p.livro = 1;
        return p;
    }
};

TEST_P(SaldoMatrizFilialTest, BalancesOfTheKeptMonthsCorrectedAtPartialEnds)
{
    struct Caso {
        const char *nome;
        std::function<void(ParametrosSaldoMatrizFilial &)> ajuste;
        const char *esperado;
    };
    const Caso casos[] = {
        {"quarter", [](auto &) {}, "ant -100.00 deb 500.00 cre 517.00 atu -117.00"},
        // The closing of the quarter comes out of both sides; the one of
        // 2023 stays in the previous balance.
        {"ignore zeroing", [](auto &p) { p.ignoraZeramento = true; }, "ant -100.00 deb 0.00 cre 517.00 atu -617.00"},
        {"corporate book", [](auto &p) { p.livro = 2; }, "ant -100.00 deb 500.00 cre 267.00 atu 133.00"},
        {"every book", [](auto &p) { p.livro = 0; }, "ant -100.00 deb 500.00 cre 567.00 atu -167.00"},
        {"head office and branch", [](auto &p) { p.empresas = {1, 2}; }, "ant -105.00 deb 500.00 cre 577.00 atu -182.00"},
        {"the branch alone", [](auto &p) { p.empresas = {2}; }, "ant -5.00 deb 0.00 cre 60.00 atu -65.00"},
        // E3 moves into the previous balance.
        {"starts mid-month", [](auto &p) { p.dataInicial = QDate(2024, 1, 15); },
         "ant -300.00 deb 500.00 cre 317.00 atu -117.00"},
        // Ends late in March: the days after it are read and taken out.
        {"ends late in the month", [](auto &p) { p.dataFinal = QDate(2024, 3, 27); },
         "ant -100.00 deb 0.00 cre 510.00 atu -610.00"},
        // Ends early in March: March's kept sums stay out, its first days come in.
        {"ends early in the month", [](auto &p) { p.dataFinal = QDate(2024, 3, 5); },
         "ant -100.00 deb 0.00 cre 510.00 atu -610.00"},
        {"inside one month", [](auto &p) { p.dataInicial = QDate(2024, 1, 10); p.dataFinal = QDate(2024, 1, 25); },
         "ant -300.00 deb 0.00 cre 300.00 atu -600.00"},
        // January and February come from the monthly sums of the year.
        {"one whole month", [](auto &p) { p.dataInicial = QDate(2024, 3, 1); },
         "ant -600.00 deb 500.00 cre 17.00 atu -117.00"},
        {"previous year, zeroing ignored",
         [](auto &p) { p.dataInicial = QDate(2023, 1, 1); p.dataFinal = QDate(2023, 12, 31); p.ignoraZeramento = true; },
         "ant 0.00 deb 0.00 cre 1000.00 atu -1000.00"},
        {"closing after a mid-month end, zeroing ignored",
         [](auto &p) { p.dataFinal = QDate(2024, 3, 30); p.ignoraZeramento = true; },
         "ant -100.00 deb 0.00 cre 517.00 atu -617.00"},
        {"expense account", [](auto &p) { p.contas = {kAluguel}; }, "ant 0.00 deb 80.00 cre 0.00 atu 80.00"},
        {"two accounts summed", [](auto &p) { p.contas = {kVendas, kAluguel}; },
         "ant -100.00 deb 580.00 cre 517.00 atu -37.00"},
        {"the same account twice", [](auto &p) { p.contas = {kVendas, kVendas}; },
         "ant -100.00 deb 500.00 cre 517.00 atu -117.00"},
        // Caixa e bancos is Caixa (1000 before; 567 in, 80 out) and Banco (nothing).
        {"synthetic account", [](auto &p) { p.contas = {kCaixaBancos}; },
         "ant 1000.00 deb 517.00 cre 80.00 atu 1437.00"},
        {"synthetic with an analytic one under it", [](auto &p) { p.contas = {kCaixaBancos, kCaixa}; },
         "ant 1000.00 deb 517.00 cre 80.00 atu 1437.00"},
    };
    for (const Caso &caso : casos) {
        ParametrosSaldoMatrizFilial p = trimestre();
        caso.ajuste(p);
        const ResultadoSaldoMatrizFilial r = SaldoMatrizFilial::Calcula(conn(), p);
        EXPECT_EQ(saldoMFTexto(r), QString::fromLatin1(caso.esperado)) << caso.nome;
        EXPECT_EQ(r.movimento(), r.debitos - r.creditos) << caso.nome;
    }
}

TEST_P(SaldoMatrizFilialTest, RoutineByNameAnswersWhatTheTypedCallDoes)
{
    // Registered by the chart manager, as the screens that read it create one.
    StoredProcedures::unregisterProcedure(SaldoMatrizFilial::Nome());
    { TContasPlanosMGR chart(nullptr, QString(), QString()); }
    ASSERT_TRUE(StoredProcedures::isRegistered(QStringLiteral("sp_retorna_saldo_matrizfilial_x")));
    SaldoMatrizFilial::Registra(); // a second time does nothing

    struct Caso {
        QVariantList args;
        ParametrosSaldoMatrizFilial p;
    };
    auto com = [](auto ajuste) {
        ParametrosSaldoMatrizFilial p = trimestre();
        ajuste(p);
        return p;
    };
    const QVariant nulo;
    const Caso casos[] = {
        // The arguments as the screens write them: quoted texts, US dates.
        {{1, QStringLiteral("'1,2'"), kVendas, QStringLiteral("'01/15/2024'"), QStringLiteral("'03/27/2024'"), 1, nulo, nulo,
          202403, 0, 1, 0},
         com([](auto &p) {
             p.empresas = {1, 2};
             p.dataInicial = QDate(2024, 1, 15);
             p.dataFinal = QDate(2024, 3, 27);
             p.ignoraZeramento = true;
         })},
        {{1, QString(), kVendas, QDate(2024, 1, 1), QDate(2024, 3, 31), 0, nulo, nulo, 202403, 0, 2, 0},
         com([](auto &p) { p.livro = 2; })},
    };
    for (const Caso &caso : casos) {
        const ResultRows r = StoredProcedures::call(SaldoMatrizFilial::Nome(), conn(), caso.args);
        const ResultadoSaldoMatrizFilial t = SaldoMatrizFilial::Calcula(conn(), caso.p);
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(r.value(0, QStringLiteral("saldo_deb")).value<Currency>(), t.debitos);
        EXPECT_EQ(r.value(0, QStringLiteral("saldo_cre")).value<Currency>(), t.creditos);
        EXPECT_EQ(r.value(0, QStringLiteral("SALDO_ATUAL")).value<Currency>(), t.atual);
        EXPECT_EQ(r.value(0, QStringLiteral("SALDO_ANTERIOR")).value<Currency>(), t.anterior);
        EXPECT_EQ(r.value(0, QStringLiteral("MOVIMENTO")).value<Currency>(), t.debitos - t.creditos);
        EXPECT_FALSE(t.debitos.isZero() && t.creditos.isZero());
    }
}

TEST_P(SaldoMatrizFilialTest, RefusesWhatCannotBeRead)
{
    struct Caso {
        const char *nome;
        std::function<void(ParametrosSaldoMatrizFilial &)> ajuste;
        QString mensagem;
    };
    const Caso casos[] = {
        {"no company", [](auto &p) { p.empresa = 0; }, QStringLiteral("Informe a empresa do saldo.")},
        {"no account", [](auto &p) { p.contas.clear(); }, QStringLiteral("Informe a conta do saldo.")},
        {"no date", [](auto &p) { p.dataFinal = QDate(); }, QStringLiteral("Informe as datas inicial e final do saldo.")},
        {"dates reversed", [](auto &p) { p.dataFinal = QDate(2023, 12, 31); },
         QStringLiteral("A data final deve ser posterior ou igual à data inicial.")},
        {"company without chart", [](auto &p) { p.empresa = 3; },
         QStringLiteral("A empresa 3 não tem plano de contas.")},
        {"account not in the chart", [](auto &p) { p.contas = {kVendas, 999}; },
         QStringLiteral("A conta 999 não existe no plano de contas 10.")},
    };
    for (const Caso &caso : casos) {
        ParametrosSaldoMatrizFilial p = trimestre();
        caso.ajuste(p);
        try {
            SaldoMatrizFilial::Calcula(conn(), p);
            ADD_FAILURE() << caso.nome << ": no error";
        } catch (const ESaldoMatrizFilial &e) {
            EXPECT_EQ(e.message(), caso.mensagem) << caso.nome;
        }
    }
    SaldoMatrizFilial::Registra();
    const QVariant nulo;
    EXPECT_THROW(StoredProcedures::call(SaldoMatrizFilial::Nome(), conn(), {1, QString(), kVendas}), EDatabase);
    EXPECT_THROW(StoredProcedures::call(SaldoMatrizFilial::Nome(), conn(),
                                        {1, QStringLiteral("1;2"), kVendas, QDate(2024, 1, 1), QDate(2024, 3, 31), 0,
                                         nulo, nulo, 0, 0, 1, 0}),
                 EDatabase);
    EXPECT_THROW(StoredProcedures::call(SaldoMatrizFilial::Nome(), conn(),
                                        {1, QString(), kVendas, QStringLiteral("31/03/2024"), QDate(2024, 3, 31), 0,
                                         nulo, nulo, 0, 0, 1, 0}),
                 EDatabase);
}

ZORV_ON_EACH_BACKEND(SaldoMatrizFilialTest);

} // namespace
} // namespace zorv::test
