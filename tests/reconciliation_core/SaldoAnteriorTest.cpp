// The prior balance of the reconciliation centre: kept yearly and monthly
// balances plus the days of the month before the date, over companies,
// participants and books, in the account's own sign.

#include "tests/reconciliation_core/ConciliacaoFixture.h"

#include "platform/accounting/uSP_Retorna_Saldo.h"

namespace zorv::test {
namespace {

// Checks the balance that TSP_Retorna_Saldo gives for an account before a date against sums worked
// by hand. The balance tests post entries through lanca, connect the object, call ExecutarSQL with
// the filters and only then read the getters, which answer for the latest run. The last test
// checks that bad arguments raise ESaldoAnterior.
class SaldoAnteriorTest : public ConciliacaoTest {
protected:
    // A debit sets the customer account against sales and a credit sets it against cash, with the
    // participant on the customer side. livro 0 counts in both books, 1 only in the fiscal and 2
    // only in the corporate one.
    Lancamento cliente(int emp, const QDate &data, bool debito, int participante, const char *valor, int livro = 0)
    {
        Lancamento l = debito ? entry(emp, data, kClientes, kVendas, valor, livro) : entry(emp, data, kCaixa, kClientes, valor, livro);
        (debito ? l.terceiroDebito : l.terceiroCredito) = participante;
        return l;
    }
};

TEST_P(SaldoAnteriorTest, BalanceBeforeTheDateFromKeptBalancesAndTheDaysOfItsMonth)
{
    for (int p : {100, 200, 300})
        Sql::exec(conn(), QStringLiteral("INSERT INTO TTERCEIRO (BDCODTER, BDNOMETER) VALUES (?, 'P')"), {p});
    lanca("ano anterior", cliente(1, QDate(2023, 6, 10), true, 100, "1000,00"));
    lanca("janeiro", cliente(1, QDate(2024, 1, 20), true, 100, "300,00"));
    lanca("fevereiro", cliente(1, QDate(2024, 2, 5), false, 200, "50,00"));
    lanca("marco", cliente(1, QDate(2024, 3, 3), true, 300, "70,00"));
    lanca("no dia", cliente(1, QDate(2024, 3, 10), true, 300, "1000,00"));
    lanca("depois", cliente(1, QDate(2024, 3, 15), true, 100, "5,00"));
    lanca("societario", cliente(1, QDate(2024, 3, 9), true, 100, "11,00", 2));
    lanca("fiscal", cliente(1, QDate(2024, 3, 8), true, 100, "17,00", 1));
    lanca("outra empresa", cliente(2, QDate(2024, 3, 1), true, 100, "13,00"));
    lanca("outra conta", entry(1, QDate(2024, 2, 1), kCaixa, kVendas, "999,00"));

    // Before 10/03 the fiscal book has 1000 + 300 - 50 + 70 + 17 = 1337. The corporate book takes
    // 11 in place of 17, giving 1331, and company 2 adds 13 for 1350. Participant 100 alone has
    // 1000 + 300 + 17 = 1317, or 1267 with the credit of 200. Before 01/03 there is 1000 + 300 -
    // 50 = 1250, and by 16/03 the fiscal sum has grown by 1000 and 5 to 2342.
    const struct {
        const char *nome;
        const char *empresas;
        QDate data;
        int contabilizacao;
        int participante;
        const char *lista;
        const char *saldo;
    } casos[] = {
        {"mid-month: the day itself is not before it", "1", QDate(2024, 3, 10), 1, 0, "", "1337,00"},
        {"corporate book", "1", QDate(2024, 3, 10), 2, 0, "", "1331,00"},
        {"branches", "1,2", QDate(2024, 3, 10), 1, 0, "", "1350,00"},
        {"one participant", "1", QDate(2024, 3, 10), 1, 100, "", "1317,00"},
        {"a participant list", "1", QDate(2024, 3, 10), 1, 100, "100,200", "1267,00"},
        {"the list wins over the participant", "1", QDate(2024, 3, 10), 1, 100, "300", "70,00"},
        {"first day of a month: kept months only", "1", QDate(2024, 3, 1), 1, 0, "", "1250,00"},
        {"first day of a year: kept years only", "1", QDate(2024, 1, 1), 1, 0, "", "1000,00"},
        {"after the day", "1", QDate(2024, 3, 16), 1, 0, "", "2342,00"},
        {"nothing before", "1", QDate(2023, 1, 1), 1, 0, "", "0,00"},
    };
    // One object serves all cases, so a filter left over from an earlier run would show as a wrong
    // sum.
    TSP_Retorna_Saldo sp;
    sp.SetConnection(&conn());
    for (const auto &c : casos) {
        // The filter screen passes dd/MM/yyyy; ISO is taken too.
        for (const QString &texto : {c.data.toString(QStringLiteral("dd/MM/yyyy")), c.data.toString(Qt::ISODate)}) {
            sp.ExecutarSQL(QString::fromLatin1(c.empresas), kClientes, texto, texto, c.contabilizacao, false, QString(),
                           c.participante, 0, 0, false, QString(), false, QString::fromLatin1(c.lista));
            EXPECT_EQ(sp.GetSaldoAnterior(), R(c.saldo)) << c.nome << " " << texto.toStdString();
        }
    }
}

TEST_P(SaldoAnteriorTest, ACreditNaturedAccountGivesItsCreditBalancePositive)
{
    lanca("compra", entry(1, QDate(2024, 1, 10), kAluguel, kFornecedores, "80,00"));
    lanca("pagamento", entry(1, QDate(2024, 2, 3), kFornecedores, kBanco, "30,00"));
    lanca("compra no mes", entry(1, QDate(2024, 2, 10), kAluguel, kFornecedores, "5,00"));
    TSP_Retorna_Saldo sp;
    sp.SetConnection(&conn());
    // January's 80, less 30 and plus 5 from the days of February before the 20th, gives 55 in
    // credit.
    sp.ExecutarSQL(QStringLiteral("1"), kFornecedores, QStringLiteral("20/02/2024"), QStringLiteral("20/02/2024"), 1);
    EXPECT_EQ(sp.GetSaldoAnterior(), R("55,00"));
    // This getter keeps debit minus credit, so the same balance comes out negative.
    EXPECT_EQ(sp.GetSaldoDevedor(), R("-55,00"));
    EXPECT_EQ(sp.GetGrupoConta(), 1);
    // The bank is debit-natured and has only the credit of 30, hence a negative balance.
    sp.ExecutarSQL(QStringLiteral("1"), kBanco, QStringLiteral("20/02/2024"), QStringLiteral("20/02/2024"), 1);
    EXPECT_EQ(sp.GetSaldoAnterior(), R("-30,00"));
}

TEST_P(SaldoAnteriorTest, BadArgumentsAreRefusedBeforeAnyRead)
{
    TSP_Retorna_Saldo sp;
    sp.SetConnection(&conn());
    // A good date, so that each call below has one bad argument: a company list split by a
    // semicolon, an empty one, 31 February, book 0, and a participant list that is not just
    // numbers.
    const QString data = QStringLiteral("01/03/2024");
    EXPECT_THROW(sp.ExecutarSQL(QStringLiteral("1;2"), kBanco, data, data, 1), ESaldoAnterior);
    EXPECT_THROW(sp.ExecutarSQL(QString(), kBanco, data, data, 1), ESaldoAnterior);
    EXPECT_THROW(sp.ExecutarSQL(QStringLiteral("1"), kBanco, QStringLiteral("31/02/2024"), data, 1), ESaldoAnterior);
    EXPECT_THROW(sp.ExecutarSQL(QStringLiteral("1"), kBanco, data, data, 0), ESaldoAnterior);
    EXPECT_THROW(sp.ExecutarSQL(QStringLiteral("1"), kBanco, data, data, 1, false, QString(), 0, 0, 0, false, QString(),
                                false, QStringLiteral("1 OR 1=1")),
                 ESaldoAnterior);
}

ZORV_ON_EACH_BACKEND(SaldoAnteriorTest);

} // namespace
} // namespace zorv::test
