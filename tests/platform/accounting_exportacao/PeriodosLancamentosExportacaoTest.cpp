// The quarters an export is split into, and the entries of a period and
// book that still lack a SPED transaction.

#include "tests/platform/accounting/ServicosFixture.h"

#include "platform/accounting/PeriodoTrimestral.h"
#include "platform/accounting/TZORV_EMPRESAS_TVINCTRANSACAOMGR.h"

#include <gtest/gtest.h>

namespace zorv::test {
namespace {

// Checks how a period is cut into quarters, and whether given companies have entries without a
// transaction in a period and book. The quarter tests compare text built here, where 1 January to
// 31 March reads "1:0101-3103", without the year. The entry tests post with lanca and then query
// through a new manager on the same connection.
QStringList trimestresTexto(const QDate &ini, const QDate &fim)
{
    QStringList out;
    for (const TPeriodoTrimestral &t : fRetornaPeriodoTrimestral(ini, fim))
        out << QStringLiteral("%1:%2-%3").arg(t.trimestre).arg(t.inicio.toString(QStringLiteral("ddMM")),
                                                               t.fim.toString(QStringLiteral("ddMM")));
    return out;
}

TEST(PeriodoTrimestralTest, APeriodIsCutIntoTheCalendarQuartersItTouches)
{
    EXPECT_EQ(trimestresTexto(QDate(2023, 1, 1), QDate(2023, 12, 31)),
              (QStringList{"1:0101-3103", "2:0104-3006", "3:0107-3009", "4:0110-3112"}));
    // Only the outer quarters are clipped to the period, here to 15 February and 10 August; the
    // middle one stays whole.
    EXPECT_EQ(trimestresTexto(QDate(2023, 2, 15), QDate(2023, 8, 10)),
              (QStringList{"1:1502-3103", "2:0104-3006", "3:0107-1008"}));
    EXPECT_EQ(trimestresTexto(QDate(2024, 5, 3), QDate(2024, 5, 3)), QStringList{"2:0305-0305"});
    EXPECT_EQ(trimestresTexto(QDate(2024, 3, 31), QDate(2024, 4, 1)), (QStringList{"1:3103-3103", "2:0104-0104"}));
    // A reversed or invalid period gives an empty list, not an error.
    EXPECT_TRUE(fRetornaPeriodoTrimestral(QDate(2023, 12, 31), QDate(2023, 1, 1)).empty());
    EXPECT_TRUE(fRetornaPeriodoTrimestral(QDate(), QDate(2023, 1, 1)).empty());
}

class SemTransacaoExpTest : public ServicosTest {
protected:
    bool semTransacao(const char *empresas, int livro)
    {
        // CreateMgr gets no owner, so the unique_ptr frees the manager.
        std::unique_ptr<TZORV_EMPRESAS_TVINCTRANSACAOMGR> m(TZORV_EMPRESAS_TVINCTRANSACAOMGR::CreateMgr(nullptr));
        m->SetConnection(&conn());
        return m->GetLancamentoSemTransacao(QString::fromLatin1(empresas), QDate(2024, 3, 1), QDate(2024, 3, 31), livro);
    }
};

TEST_P(SemTransacaoExpTest, OnlyEntriesOfTheCompaniesPeriodAndBookCount)
{
    lanca(1, QDate(2024, 3, 2), kCaixa, kVendas, "10,00", 900);           // has its transaction
    lanca(1, QDate(2024, 4, 1), kCaixa, kVendas, "10,00", 0, 1);          // after the period
    lanca(4, QDate(2024, 3, 5), kCaixa, kVendas, "10,00", 0, 2);          // corporate book, branch
    EXPECT_FALSE(semTransacao("1", 1));
    // Adding company 4 changes nothing, since its only entry is in book 2.
    EXPECT_FALSE(semTransacao("1,4", 1));
    EXPECT_TRUE(semTransacao("1,4", 2));
    // Asked with book 0, the query also finds the entry of book 2.
    EXPECT_TRUE(semTransacao("4", 0));

    // An entry of both books counts for either.
    lanca(1, QDate(2024, 3, 31), kCaixa, kVendas, "10,00", 0, 0);
    // The entry dated 31 March counts, so the last day belongs to the period.
    EXPECT_TRUE(semTransacao("1", 1));
    EXPECT_TRUE(semTransacao("1", 2));
    EXPECT_FALSE(semTransacao("5", 1));
}

} // namespace

ZORV_ON_EACH_BACKEND(SemTransacaoExpTest);

} // namespace zorv::test
