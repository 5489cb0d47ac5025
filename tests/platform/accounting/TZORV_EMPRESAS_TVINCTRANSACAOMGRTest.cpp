// Grouping a period's entries into SPED transactions.

#include "tests/platform/accounting/ServicosFixture.h"

#include "platform/accounting/TZORV_EMPRESAS_TVINCTRANSACAOMGR.h"

#include <map>

namespace zorv::test {
namespace {

// Groups entries without a transaction number inside a period, here March 2024, and checks the
// numbers and closed marks they receive. GerarTransacoes pairs debits and credits that balance,
// gives what is left an open transaction, and records the run so that grouped entries point back
// to it. Entries outside the period, in companies not asked for or already numbered keep what they
// had. Other tests cover consolidation with branches, redoing earlier groupings, refused arguments
// and the manual mode, which leaves the grouping to a screen.
const QDate kIni(2024, 3, 1);
const QDate kFim(2024, 3, 31);

class VincTransacaoTest : public ServicosTest {
protected:
    void SetUp() override
    {
        ServicosTest::SetUp();
        vinc.reset(TZORV_EMPRESAS_TVINCTRANSACAOMGR::CreateMgr(nullptr));
        vinc->SetConnection(&conn());
    }
    void TearDown() override
    {
        // Released before the base class tears down, since it works on the fixture's connection.
        vinc.reset();
        ServicosTest::TearDown();
    }
    // A NULL transaction reads as 0, so 0 in the checks below means the entry was not grouped.
    qint64 transacao(int emp, qint64 chave) { return coluna("BDTRANSACAO", emp, chave).toLongLong(); }
    std::unique_ptr<TZORV_EMPRESAS_TVINCTRANSACAOMGR> vinc;
};

TEST_P(VincTransacaoTest, AutomaticGroupingFormsClosedAndOpenTransactions)
{
    const qint64 dupla = lanca(1, QDate(2024, 3, 2), kCaixa, kVendas, "10,00");
    const qint64 d1 = lanca(1, QDate(2024, 3, 3), kCaixa, 0, "30,00");
    const qint64 c1 = lanca(1, QDate(2024, 3, 3), 0, kVendas, "30,00");
    const qint64 d2 = lanca(1, QDate(2024, 3, 4), kCaixa, 0, "8,00");     // nothing balances it
    // Same day and side as c1 but in another book (the last argument, 2), so it must not join the
    // pair of 30,00.
    const qint64 outroLivro = lanca(1, QDate(2024, 3, 3), 0, kVendas, "3,00", 0, 2);
    const qint64 jaTem = lanca(1, QDate(2024, 3, 5), kCaixa, 0, "1,00", 900);
    const qint64 fora = lanca(1, QDate(2024, 4, 1), kCaixa, kVendas, "1,00");
    const qint64 filial = lanca(4, QDate(2024, 3, 3), kCaixa, kVendas, "1,00");

    // Four transactions: dupla balances by itself, d1 and c1 balance together at 30,00, and d2 and
    // outroLivro each stay open alone. The other three are left out: jaTem already has 900, fora
    // is dated 1 April and filial belongs to company 4.
    EXPECT_EQ(vinc->GerarTransacoes(nullptr, 1, kIni, kFim, 0, false, false, false), 4);
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("4 transação(ões) Sped gerada(s).")});

    EXPECT_EQ(marca(1, dupla), QStringLiteral("TRUE"));
    EXPECT_EQ(transacao(1, d1), transacao(1, c1));
    EXPECT_EQ(marca(1, d1), QStringLiteral("TRUE"));
    EXPECT_EQ(marca(1, d2), QStringLiteral("FALSE"));
    EXPECT_EQ(marca(1, outroLivro), QStringLiteral("FALSE"));
    EXPECT_NE(transacao(1, outroLivro), transacao(1, c1));
    EXPECT_EQ(transacao(1, jaTem), 900);
    EXPECT_EQ(transacao(1, fora), 0);
    EXPECT_EQ(transacao(4, filial), 0);
    // Numbers from the head office's numbering, above those in use.
    std::set<qint64> numeros{transacao(1, dupla), transacao(1, d1), transacao(1, d2), transacao(1, outroLivro)};
    // The highest number in use is 900, so the four new ones are 901 to 904. Comparing sets proves
    // them distinct without fixing which group gets which.
    EXPECT_EQ(numeros, (std::set<qint64>{901, 902, 903, 904}));
    // One run recorded, and every grouped entry points at it.
    QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDCHAVEVINC, BDCODEMP, BDCODUSU, BDDATAINI, BDDATAFIM, BDTIPOVINC "
                                                    "FROM ZORV_EMPRESAS_TVINCTRANSACAO"));
    ASSERT_TRUE(q.next());
    const qint64 run = q.value(0).toLongLong();
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_EQ(q.value(2).toInt(), 3);
    EXPECT_EQ(Dialect::toDate(q.value(3)), kIni);
    EXPECT_EQ(Dialect::toDate(q.value(4)), kFim);
    EXPECT_EQ(q.value(5).toInt(), 0);
    EXPECT_FALSE(q.next());
    EXPECT_EQ(coluna("BDCHAVEVINC", 1, d2).toLongLong(), run);
    // An entry that already had its transaction is not claimed by the run.
    EXPECT_TRUE(coluna("BDCHAVEVINC", 1, jaTem).isNull());

    // A second run finds nothing left to group.
    EXPECT_EQ(vinc->GerarTransacoes(nullptr, 1, kIni, kFim, 0, false, true, false), 0);
    EXPECT_FALSE(vinc->GetLancamentoSemTransacao(QStringLiteral("1"), kIni, kFim));
    // Company 4's entry was not part of the run, so adding that company to the list finds an entry
    // still to be grouped.
    EXPECT_TRUE(vinc->GetLancamentoSemTransacao(QStringLiteral("1,4"), kIni, kFim));
    EXPECT_TRUE(vinc->Select_Consulta(QStringLiteral("1")));
    EXPECT_EQ(vinc->RecordCount(), 1);
}

TEST_P(VincTransacaoTest, ConsolidatingGroupsTheHeadOfficeWithItsBranches)
{
    const qint64 d = lanca(1, QDate(2024, 3, 3), kCaixa, 0, "30,00");
    const qint64 c = lanca(4, QDate(2024, 3, 3), 0, kVendas, "30,00");
    // The call names branch 4, yet the debit in company 1 is grouped too: with the last flag on,
    // the run covers the head office and its branches. Neither entry balances within its own
    // company; together they do.
    EXPECT_EQ(vinc->GerarTransacoes(nullptr, 4, kIni, kFim, 0, false, true, true), 1);
    EXPECT_EQ(transacao(1, d), transacao(4, c));
    EXPECT_EQ(marca(4, c), QStringLiteral("TRUE"));
}

TEST_P(VincTransacaoTest, RedoingRegroupsOnlyTransactionsWhollyInsideThePeriod)
{
    const qint64 a = lanca(1, QDate(2024, 3, 3), kCaixa, 0, "30,00", 50);
    const qint64 b = lanca(1, QDate(2024, 3, 3), 0, kVendas, "30,00", 51);
    const qint64 dentro = lanca(1, QDate(2024, 3, 9), kCaixa, 0, "5,00", 60);
    lanca(1, QDate(2024, 4, 9), 0, kVendas, "5,00", 60); // transaction 60 crosses the period's end
    // Retyped below as a closing entry (tlZeramento), which redoing must leave alone even though
    // transaction 70 lies inside March.
    const qint64 gerado = lanca(1, QDate(2024, 3, 10), kCaixa, kVendas, "2,00", 70);
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDTIPOLAN = ? WHERE BDCODEMP = 1 AND BDCHAVE = ?"),
              {TTiposLancamentos::getCodigoTipoLancamento(tlZeramento), gerado});
    // With redoing on, the numbers 50 and 51 are dropped and their entries, 30,00 on each side,
    // form one closed transaction. Number 60 stays because its other entry is dated 9 April, and
    // regrouping the March half would tear it apart.
    EXPECT_EQ(vinc->GerarTransacoes(nullptr, 1, kIni, kFim, 0, true, true, false), 1);
    EXPECT_EQ(transacao(1, a), transacao(1, b));
    // The new number must lie above 70, the highest already in use.
    EXPECT_GT(transacao(1, a), 70);
    EXPECT_EQ(marca(1, a), QStringLiteral("TRUE"));
    EXPECT_EQ(transacao(1, dentro), 60);
    EXPECT_EQ(transacao(1, gerado), 70);
}

TEST_P(VincTransacaoTest, AnEmptyPeriodOrCompanyIsRefusedAndManualModeOpensTheLinkTree)
{
    // The dates are swapped, so the period ends before it begins. The next two calls name company
    // 0 and a company that does not exist.
    EXPECT_THROW(vinc->GerarTransacoes(nullptr, 1, kFim, kIni, 0, false, true, false), ELancamento);
    EXPECT_THROW(vinc->GerarTransacoes(nullptr, 0, kIni, kFim, 0, false, true, false), ELancamento);
    EXPECT_THROW(vinc->GerarTransacoes(nullptr, 99, kIni, kFim, 0, false, true, false), ELancamento);
    // The link tree is not registered in this process: the launcher says so.
    lanca(1, QDate(2024, 3, 3), kCaixa, 0, "30,00");
    // Mode 1 is the manual one: it groups nothing itself, hence 0, and the entry is still without
    // a transaction at the end.
    EXPECT_EQ(vinc->GerarTransacoes(nullptr, 1, kIni, kFim, 1, false, false, false), 0);
    // An assertion that stops the test, because front() on an empty list would be undefined.
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_TRUE(dialogs->shown().front().text.contains(QStringLiteral("TfrConsultaVincTranTreeView")))
        << dialogs->shown().front().text.toStdString();
    EXPECT_TRUE(vinc->GetLancamentoSemTransacao(QStringLiteral("1"), kIni, kFim));
}

ZORV_ON_EACH_BACKEND(VincTransacaoTest);

} // namespace
} // namespace zorv::test
