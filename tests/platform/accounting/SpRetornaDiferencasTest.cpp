// SP_RETORNA_DIFERENCAS_ZORV_TLAN: the days whose debits and credits differ,
// per company, with the running difference; the book filter; one
// transaction's days and its totals.

#include "tests/platform/accounting/ServicosFixture.h"

#include "platform/db/StoredProcedures.h"

namespace zorv::test {
namespace {

class DiferencasTest : public ServicosTest {
protected:
    ResultRows chama(const QVariantList &args)
    {
        return StoredProcedures::call(TLancamentoMGR::ProcedimentoDiferencas(), conn(), args);
    }
    // "company date debit credit difference total" per row.
    static QStringList linhas(const ResultRows &r)
    {
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                       .arg(r.value(i, QStringLiteral("prEmpresa")).toInt())
                       .arg(r.value(i, QStringLiteral("prData")).toDate().toString(Qt::ISODate))
                       .arg(r.value(i, QStringLiteral("prDebito")).value<Currency>().toString())
                       .arg(r.value(i, QStringLiteral("prCredito")).value<Currency>().toString())
                       .arg(r.value(i, QStringLiteral("prDiferenca")).value<Currency>().toString())
                       .arg(r.value(i, QStringLiteral("prTotal")).value<Currency>().toString());
        return out;
    }
};

TEST_P(DiferencasTest, DaysThatDoNotBalanceWithTheRunningDifference)
{
    lanca(1, QDate(2024, 3, 1), kCaixa, kVendas, "50,00");        // balances by itself
    lanca(1, QDate(2024, 3, 2), kCaixa, 0, "100,00");
    lanca(1, QDate(2024, 3, 2), 0, kVendas, "30,00");
    lanca(1, QDate(2024, 3, 3), kCaixa, 0, "10,00");              // a balanced day in between
    lanca(1, QDate(2024, 3, 3), 0, kVendas, "10,00");
    lanca(1, QDate(2024, 3, 5), 0, kVendas, "90,00");
    lanca(1, QDate(2024, 4, 1), kCaixa, 0, "1,00");               // outside the period
    lanca(2, QDate(2024, 3, 2), kCaixa, 0, "7,00");

    EXPECT_EQ(linhas(chama({1, QDate(2024, 3, 1), QDate(2024, 3, 31), 0, 1, 0})),
              (QStringList{QStringLiteral("1 2024-03-02 100,00 30,00 70,00 70,00"),
                           QStringLiteral("1 2024-03-05 0,00 90,00 -90,00 -20,00")}));
    // Every day with entries, and two companies in the text the screens pass.
    EXPECT_EQ(linhas(chama({QStringLiteral("'1, 2'"), QStringLiteral("03/01/2024"), QStringLiteral("2024-03-02"), 0, 0, 0})),
              (QStringList{QStringLiteral("1 2024-03-01 50,00 50,00 0,00 0,00"), QStringLiteral("1 2024-03-02 100,00 30,00 70,00 70,00"),
                           QStringLiteral("2 2024-03-02 7,00 0,00 7,00 7,00")}));
    EXPECT_TRUE(chama({QString(), QDate(2024, 3, 1), QDate(2024, 3, 31), 0, 1, 0}).isEmpty());
    EXPECT_TRUE(chama({1, QDate(2024, 6, 1), QDate(2024, 6, 30), 0, 1, 0}).isEmpty());
    EXPECT_THROW(chama({1, QStringLiteral("31/02/2024"), QDate(2024, 3, 31), 0}), EDatabase);
    EXPECT_THROW(chama({QStringLiteral("1;2"), QDate(2024, 3, 1), QDate(2024, 3, 31), 0}), EDatabase);
    EXPECT_THROW(chama({1, QDate(2024, 3, 1)}), EDatabase);
}

TEST_P(DiferencasTest, TheBookChoosesWhichEntriesCount)
{
    const QDate d(2024, 3, 2);
    lanca(1, d, kCaixa, 0, "100,00", 0, 0); // both books
    lanca(1, d, 0, kVendas, "100,00", 0, 1); // fiscal
    lanca(1, d, 0, kVendas, "40,00", 0, 2);  // corporate
    EXPECT_EQ(linhas(chama({1, d, d, 0, 1, 0})), QStringList{QStringLiteral("1 2024-03-02 100,00 140,00 -40,00 -40,00")});
    EXPECT_TRUE(chama({1, d, d, 1, 1, 0}).isEmpty());
    EXPECT_EQ(linhas(chama({1, d, d, 2, 1, 0})), QStringList{QStringLiteral("1 2024-03-02 100,00 40,00 60,00 60,00")});
}

TEST_P(DiferencasTest, OneTransactionByDayOrAsItsTotals)
{
    const QDate d(2024, 3, 2);
    lanca(1, d, kCaixa, 0, "100,00", 7);
    lanca(1, d, 0, kVendas, "100,00", 7);
    lanca(1, d, kCaixa, 0, "25,00", 8);
    lanca(4, QDate(2024, 3, 4), 0, kVendas, "5,00", 8, 2);
    // The day of transaction 7 balances: no row; the day's difference comes from 8.
    EXPECT_TRUE(chama({1, d, d, 0, 1, 7}).isEmpty());
    EXPECT_EQ(linhas(chama({1, d, d, 0, 1, 8})), QStringList{QStringLiteral("1 2024-03-02 25,00 0,00 25,00 25,00")});
    // Its totals over the group, whatever the dates and book, balanced or not.
    EXPECT_EQ(linhas(chama({QStringLiteral("1,4"), d, d, 1, 1, 8, 1})),
              QStringList{QStringLiteral("1 2024-03-04 25,00 5,00 20,00 20,00")});
    EXPECT_EQ(linhas(chama({1, d, d, 0, 1, 7, 1})), QStringList{QStringLiteral("1 2024-03-02 100,00 100,00 0,00 0,00")});
    EXPECT_TRUE(chama({1, d, d, 0, 1, 99, 1}).isEmpty());
}

ZORV_ON_EACH_BACKEND(DiferencasTest);

} // namespace
} // namespace zorv::test
