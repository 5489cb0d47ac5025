// The SPED transaction keeper: reading a transaction, closing and reopening
// it, moving its date and book with the kept balances, and the totals and
// closed marks after an entry is removed.

#include "tests/platform/accounting/ServicosFixture.h"

#include "platform/accounting/LancamentoCentroCustoMGR.h"
#include "platform/accounting/TTransacaoContabil.h"
#include "platform/db/Transaction.h"

#include <functional>

namespace zorv::test {
namespace {


// Tests the keeper that holds one accounting transaction in FRecordTransacao and writes its date,
// book and closed mark to the entries. SetTransacao fills the record from the entries;
// UpdateTransacao counts them again, moves them and sets the marks. The record is a copy, so
// entries changed through the manager or by SQL show in it only after another call that reads
// them. The later tests check that deletions bring the marks up to date across a company group,
// and that a failure takes back both the deletion and the marks.
class TransacaoContabilTest : public ServicosTest {
protected:
    void SetUp() override
    {
        // The base comes first because it prepares the connection handed to the keeper.
        ServicosTest::SetUp();
        tran = std::make_unique<TTransacaoContabil>();
        tran->SetConnection(&conn());
    }
    void TearDown() override
    {
        // The keeper works on the fixture's connection, so it is released before the base takes
        // the fixture down.
        tran.reset();
        ServicosTest::TearDown();
    }
    std::unique_ptr<TTransacaoContabil> tran;
};

TEST_P(TransacaoContabilTest, SetTransacaoReadsTotalsStateAndFlagsFromTheEntries)
{
    const qint64 a = lanca(1, kDia, kCaixa, 0, "100,00", 7);
    lanca(1, kDia, 0, kVendas, "60,00", 7, 1);
    // Only the first entry gets an open mark and an extemporaneous date; the transaction as a
    // whole must still report both.
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDTRANFECHADA = 'FALSE', BDDATAEXTEMPORANEO = '2023-12-31' "
                                     "WHERE BDCODEMP = 1 AND BDCHAVE = ?"),
              {a});
    lanca(1, kDia, kCaixa, kVendas, "999,00", 8); // another transaction

    EXPECT_TRUE(tran->SetTransacao(QStringLiteral("1"), 7));
    // This is a reference, so it follows the keeper's record when a later call fills it again.
    const TRecordTransacao &r = tran->FRecordTransacao;
    EXPECT_EQ(r.Transacao, 7);
    EXPECT_EQ(r.VlrDebito, R("100,00"));
    EXPECT_EQ(r.VlrCredito, R("60,00"));
    EXPECT_EQ(r.VlrDebitoAnt, Currency());
    EXPECT_EQ(r.QtdRegistros, 2);
    EXPECT_FALSE(r.TranFechadaAtu);
    EXPECT_FALSE(r.TranFechadaAnt);
    // PodeFechar does not mean that the transaction balances: it is true here with 100,00 against
    // 60,00.
    EXPECT_TRUE(r.PodeFechar);
    EXPECT_EQ(r.DataLancAtu, kDia);
    EXPECT_EQ(r.DataLancAnt, kDia);
    EXPECT_EQ(r.DataExtemporaneoAtu, QDate(2023, 12, 31));
    EXPECT_EQ(r.ContabilizacaoAtu, 1); // the latest entry's book
    EXPECT_FALSE(r.TranOnline);
    EXPECT_FALSE(r.TranEntreEmp);

    // Given values win only when asked to, or when the transaction is new.
    tran->SetTransacao(QStringLiteral("1"), 7, 0, QDate(2024, 3, 11), QDate(), 2, false);
    EXPECT_EQ(tran->FRecordTransacao.DataLancAtu, kDia);
    EXPECT_EQ(tran->FRecordTransacao.ContabilizacaoAtu, 1);
    tran->SetTransacao(QStringLiteral("1"), 7, 0, QDate(2024, 3, 11), QDate(), 2, true);
    EXPECT_EQ(tran->FRecordTransacao.DataLancAtu, QDate(2024, 3, 11));
    EXPECT_EQ(tran->FRecordTransacao.ContabilizacaoAnt, 2);
    // Transaction 55 has no entries, so the call returns false, and the given date and book are
    // taken although the last argument is false.
    EXPECT_FALSE(tran->SetTransacao(QStringLiteral("1"), 55, 0, QDate(2024, 3, 12), QDate(), -1, false));
    EXPECT_EQ(tran->FRecordTransacao.DataLancAtu, QDate(2024, 3, 12));
    EXPECT_EQ(tran->FRecordTransacao.ContabilizacaoAtu, -1);

    // An entry left out of the totals (being moved in).
    tran->SetTransacao(QStringLiteral("1"), 7, a);
    // Leaving out the 100,00 debit leaves the 60,00 credit alone, so the debit total is zero and
    // the count drops from 2 to 1.
    EXPECT_EQ(tran->FRecordTransacao.VlrDebito, Currency());
    EXPECT_EQ(tran->FRecordTransacao.QtdRegistros, 1);

    // Number 0 stands for no transaction. The companies are passed as text, and a list with a
    // semicolon is refused with an exception.
    EXPECT_FALSE(tran->SetTransacao(QStringLiteral("1"), 0));
    EXPECT_FALSE(tran->TemTransacao());
    EXPECT_THROW(tran->SetTransacao(QStringLiteral("1;2"), 7), std::invalid_argument);
}

TEST_P(TransacaoContabilTest, TransactionsOfAGroupAndOfGeneratedEntriesAreFlagged)
{
    lanca(1, kDia, kCaixa, 0, "10,00", 9);
    const qint64 b = lanca(4, kDia, 0, kVendas, "10,00", 9);
    tran->SetTransacao(QStringLiteral("1,4"), 9);
    // The debit is in company 1 and the credit in its branch 4; entries in two companies set this
    // flag.
    EXPECT_TRUE(tran->FRecordTransacao.TranEntreEmp);
    EXPECT_EQ(tran->FRecordTransacao.VlrCredito, R("10,00"));
    EXPECT_FALSE(tran->FRecordTransacao.TranOnline);
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDTIPOLAN = ? WHERE BDCODEMP = 4 AND BDCHAVE = ?"),
              {TTiposLancamentos::getCodigoTipoLancamento(tlZeramento), b});
    // One entry of a generated type is enough to flag the whole transaction, but the record has to
    // be read again to show it.
    tran->SetTransacao(QStringLiteral("1,4"), 9);
    EXPECT_TRUE(tran->FRecordTransacao.TranOnline);
}

TEST_P(TransacaoContabilTest, UpdateTransacaoClosesOnlyWhatBalancesAndIsAllowedToClose)
{
    const qint64 a = lanca(1, kDia, kCaixa, 0, "100,00", 7);
    const qint64 b = lanca(1, kDia, 0, kVendas, "100,00", 7);
    tran->SetTransacao(QStringLiteral("1"), 7);

    // Manual numbering answered "No": balanced but kept open.
    EXPECT_FALSE(tran->UpdateTransacao(QStringLiteral("1"), QStringLiteral("7"), false, kDia, kDia, QDate(), -1));
    EXPECT_EQ(marca(1, a), QStringLiteral("FALSE"));
    EXPECT_EQ(marca(1, b), QStringLiteral("FALSE"));

    EXPECT_TRUE(tran->UpdateTransacao(QStringLiteral("1"), QStringLiteral("7"), true, kDia, kDia, QDate(), -1));
    EXPECT_EQ(marca(1, a), QStringLiteral("TRUE"));
    EXPECT_EQ(marca(1, b), QStringLiteral("TRUE"));
    EXPECT_TRUE(tran->FRecordTransacao.TranFechadaAtu);

    // The screen believed it balanced; the entries say otherwise.
    lanca(1, kDia, kCaixa, 0, "5,00", 7);
    // Debits are now 105,00 against 100,00, so the permission is not enough: the earlier TRUE
    // marks go back to FALSE and the record takes the totals of the three entries.
    EXPECT_FALSE(tran->UpdateTransacao(QStringLiteral("1"), QStringLiteral("7"), true, kDia, kDia, QDate(), -1));
    EXPECT_EQ(marca(1, a), QStringLiteral("FALSE"));
    EXPECT_EQ(tran->FRecordTransacao.VlrDebito, R("105,00"));
    EXPECT_EQ(tran->FRecordTransacao.QtdRegistros, 3);
    // The transaction number is passed as text, and one that is not a number throws.
    EXPECT_THROW(tran->UpdateTransacao(QStringLiteral("1"), QStringLiteral("sete"), true, kDia, kDia, QDate(), -1),
                 std::invalid_argument);
}

TEST_P(TransacaoContabilTest, UpdateTransacaoMovesDateBookAndExtemporaneousDateOfEveryEntryWithTheBalances)
{
    const qint64 a = lanca(1, kDia, kCaixa, 0, "100,00", 7);
    const qint64 b = lanca(1, kDia, 0, kVendas, "100,00", 7);
    // An entry of another transaction on the same day, which must keep its date and book.
    const qint64 fora = lanca(1, kDia, kCaixa, kVendas, "1,00", 8);
    const QDate novo(2024, 4, 2); // another month: the kept balances must move

    // The new date comes before the old one in the arguments, followed by the extemporaneous date
    // and the book.
    tran->UpdateTransacao(QStringLiteral("1"), QStringLiteral("7"), true, novo, kDia, QDate(2023, 12, 31), 2);
    for (qint64 k : {a, b}) {
        EXPECT_EQ(Dialect::toDate(coluna("BDDATA", 1, k)), novo);
        EXPECT_EQ(coluna("BDCONTABILIZACAO", 1, k).toInt(), 2);
        EXPECT_EQ(Dialect::toDate(coluna("BDDATAEXTEMPORANEO", 1, k)), QDate(2023, 12, 31));
        EXPECT_EQ(coluna("BDLANCAEXTEMPORANEO", 1, k).toString(), QStringLiteral("TRUE"));
    }
    EXPECT_EQ(Dialect::toDate(coluna("BDDATA", 1, fora)), kDia);
    EXPECT_EQ(coluna("BDCONTABILIZACAO", 1, fora).toInt(), 0);
    // The balances are kept apart from the entries, so moving the entries from March to April must
    // also move the amounts between months.
    expectBalancesMatchEntries(1);

    // Leaving the extemporaneous date out takes it from every entry.
    tran->UpdateTransacao(QStringLiteral("1"), QStringLiteral("7"), true, novo, novo, QDate(), -1);
    EXPECT_TRUE(coluna("BDDATAEXTEMPORANEO", 1, a).isNull());
    EXPECT_EQ(coluna("BDLANCAEXTEMPORANEO", 1, b).toString(), QStringLiteral("FALSE"));
}

TEST_P(TransacaoContabilTest, ALockedTargetPeriodChangesNothing)
{
    const qint64 a = lanca(1, kDia, kCaixa, 0, "100,00", 7);
    lanca(1, kDia, 0, kVendas, "100,00", 7);
    // Taken after the postings, so that the comparison at the end covers the refused update alone.
    const QString antes = snapshot();
    // The check answers with the reason for a refusal, and an empty text lets the period through.
    // Only April is refused here, so the March postings are not affected.
    TLancamentoMGR::SetVerificaPeriodoPadrao([](Connection &, const VerificacaoPeriodo &v) {
        return v.dataInicial.month() == 4 ? QStringLiteral("Período bloqueado.") : QString();
    });
    EXPECT_THROW(tran->UpdateTransacao(QStringLiteral("1"), QStringLiteral("7"), true, QDate(2024, 4, 2), kDia, QDate(), -1),
                 ELancamento);
    // The check is set on the class, not on one manager, so it must be removed here or it would
    // act on later tests too.
    TLancamentoMGR::SetVerificaPeriodoPadrao({});
    EXPECT_EQ(Dialect::toDate(coluna("BDDATA", 1, a)), kDia);
    // The mark is still null, as after posting, so nothing was written before the refusal.
    EXPECT_EQ(marca(1, a), QString());
    EXPECT_EQ(snapshot(), antes);
}

TEST_P(TransacaoContabilTest, RemovingAnEntryGivesSignedTotalsAndReopensTheTransaction)
{
    const qint64 a = lanca(1, kDia, kCaixa, 0, "80,00", 7);
    const qint64 b = lanca(1, kDia, kCaixa, 0, "20,00", 7);
    lanca(1, kDia, 0, kVendas, "100,00", 7);
    // Debits of 80,00 and 20,00 meet the credit of 100,00, so the transaction closes.
    tran->UpdateTransacao(QStringLiteral("1"), QStringLiteral("7"), true, kDia, kDia, QDate(), -1);
    ASSERT_EQ(marca(1, b), QStringLiteral("TRUE"));

    // In memory: the loaded entry's values leave the totals, signed.
    tran->SetTransacao(QStringLiteral("1"), 7);
    // The values are set by hand: 50,00 less the loaded entry's 80,00 gives -30,00. The total is
    // not cut off at zero, and the entry's own value is cleared once it has been taken out.
    tran->FRecordTransacao.VlrDebito = R("50,00"); // a record that went wrong
    tran->FRecordTransacao.VlrDebitoAnt = R("80,00");
    tran->RetiraLancamentoDosTotais();
    EXPECT_EQ(tran->FRecordTransacao.VlrDebito, R("-30,00"));
    EXPECT_EQ(tran->FRecordTransacao.VlrDebitoAnt, Currency());

    // From the entries: the truth after the deletion.
    mgr->Excluir(1, a);
    ASSERT_TRUE(tran->RecarregaTotais(QStringLiteral("1")));
    EXPECT_EQ(tran->FRecordTransacao.VlrDebito, R("20,00"));
    EXPECT_EQ(tran->FRecordTransacao.VlrCredito, R("100,00"));
    // The result tells whether the transaction is closed; 20,00 against 100,00 is not, and both
    // the stored mark and the record must say so.
    EXPECT_FALSE(tran->RecalculaTransacao(QStringLiteral("1"), 7));
    EXPECT_EQ(marca(1, b), QStringLiteral("FALSE"));
    EXPECT_FALSE(tran->FRecordTransacao.TranFechadaAtu);
}

TEST_P(TransacaoContabilTest, DeletionsRememberTheirTransactionsAndRecomputeThemOverTheGroup)
{
    const qint64 d = lanca(1, kDia, kCaixa, 0, "30,00", 9);
    const qint64 c = lanca(4, kDia, 0, kVendas, "30,00", 9);
    const qint64 x = lanca(4, kDia, 0, kVendas, "5,00", 9);
    // The debit of 30,00 faces credits of 35,00 in the branch, so the transaction stays open until
    // the 5,00 entry is deleted.
    tran->UpdateTransacao(QStringLiteral("1,4"), QStringLiteral("9"), true, kDia, kDia, QDate(), -1);
    ASSERT_EQ(marca(1, d), QStringLiteral("FALSE"));
    mgr->Excluir(4, x);
    // The same transaction is added twice and then a 0, which stands for none; one transaction is
    // left to recompute, hence the result of 1.
    tran->AddTransacoesExcluidas(4, 9);
    tran->AddTransacoesExcluidas(4, 9);
    tran->AddTransacoesExcluidas(4, 0);
    EXPECT_EQ(tran->UpdateTransacoesLancExcluidos(), 1);
    // The deletion was noted for branch 4, yet the head office's entry closes too, because the
    // recomputation covers the whole group.
    EXPECT_EQ(marca(1, d), QStringLiteral("TRUE"));
    EXPECT_EQ(marca(4, c), QStringLiteral("TRUE"));
    // The first call empties the list, so a second one finds nothing to do.
    EXPECT_EQ(tran->UpdateTransacoesLancExcluidos(), 0);
}

TEST_P(TransacaoContabilTest, ADeletionRecomputesTheClosedMarksInItsOwnTransaction)
{
    // Transaction 9 of the group (1 and its branch 4), closed; 12 of company
    // 2 stays apart.
    auto posta = [&] {
        // Transaction 9 is made of two pairs that balance by themselves, 100,00 in company 1 and
        // 40,00 in branch 4, so one pair can leave without opening the rest. The braces guarantee
        // that the postings run from left to right.
        struct {
            qint64 d, c, filialD, filialC, outra;
        } k{lanca(1, kDia, kCaixa, 0, "100,00", 9), lanca(1, kDia, 0, kVendas, "100,00", 9),
            lanca(4, kDia, kCaixa, 0, "40,00", 9), lanca(4, kDia, 0, kVendas, "40,00", 9),
            lanca(2, kDia, kCaixa, kVendas, "7,00", 12)};
        tran->UpdateTransacao(QStringLiteral("1,4"), QStringLiteral("9"), true, kDia, kDia, QDate(), -1);
        tran->UpdateTransacao(QStringLiteral("2"), QStringLiteral("12"), true, kDia, kDia, QDate(), -1);
        return k;
    };
    // Reads the marks in a fixed order: two of company 1, two of the branch, then the one of
    // company 2. The checks below rely on these positions.
    auto marcas = [&](const auto &k) {
        return QStringList{marca(1, k.d), marca(1, k.c), marca(4, k.filialD), marca(4, k.filialC), marca(2, k.outra)};
    };
    // Deletes through a manager of its own: the row is loaded, Delete takes it from the data set,
    // and Commit carries the deletion to the database.
    auto deleteThroughTheManager = [&](int emp, qint64 key) {
        TLancamentoMGR m(nullptr);
        m.SetConnection(&conn());
        m.CommandText(QStringLiteral("SELECT * FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDCHAVE = ?"), eaNone, false, {emp, key});
        m.Delete();
        m.Commit();
    };
    const QString t = QStringLiteral("TRUE"), f = QStringLiteral("FALSE");
    const struct {
        // Both ways of deleting go through the same steps below, since the marks must come out
        // alike whichever is used.
        const char *name;
        std::function<void(int, qint64)> exclui;
    } deleters[] = {
        {"direct call", [&](int emp, qint64 key) { mgr->Excluir(emp, key); }},
        {"manager's Commit", deleteThroughTheManager},
    };
    for (const auto &del : deleters) {
        SCOPED_TRACE(del.name);
        // A balancing pair leaves: the rest still balances and stays closed.
        auto k = posta();
        ASSERT_EQ(marcas(k), (QStringList{t, t, t, t, t}));
        // After the first deletion credits of 140,00 face debits of 100,00; the second brings both
        // to 100,00 again, so the transaction must end up closed.
        del.exclui(4, k.filialD);
        del.exclui(4, k.filialC);
        // Only the first two marks are compared, because the branch's entries no longer exist.
        EXPECT_EQ(marcas(k).mid(0, 2), (QStringList{t, t}));
        // One side leaves: every entry of the group's transaction opens, the
        // other company's transaction is untouched.
        del.exclui(1, k.c);
        EXPECT_EQ(marca(1, k.d), f);
        EXPECT_EQ(marca(2, k.outra), t);
        // The entry that unbalanced it leaves: closed again.
        const qint64 extra = lanca(1, kDia, 0, kVendas, "30,00", 20);
        const qint64 par = lanca(1, kDia, kCaixa, 0, "30,00", 20);
        const qint64 sobra = lanca(1, kDia, kCaixa, 0, "5,00", 20);
        tran->UpdateTransacao(QStringLiteral("1"), QStringLiteral("20"), true, kDia, kDia, QDate(), -1);
        ASSERT_EQ(marca(1, extra), f);
        del.exclui(1, sobra);
        EXPECT_EQ(marca(1, extra), t);
        EXPECT_EQ(marca(1, par), t);
        // The remaining entries are deleted because the second round posts under the same numbers,
        // and leftovers would enter its totals.
        for (const auto &[emp, key] : {std::pair{1, k.d}, std::pair{2, k.outra}, std::pair{1, extra}, std::pair{1, par}})
            mgr->Excluir(emp, key);
    }
}

TEST_P(TransacaoContabilTest, AFailureAfterTheDeletionTakesBackTheEntryAndTheMarks)
{
    const qint64 d = lanca(1, kDia, kCaixa, 0, "100,00", 9);
    const qint64 c = lanca(1, kDia, 0, kVendas, "100,00", 9);
    tran->UpdateTransacao(QStringLiteral("1"), QStringLiteral("9"), true, kDia, kDia, QDate(), -1);
    // Taken once the transaction is closed, so the last comparison covers the marks as well as the
    // entries.
    const QString before = snapshot();

    // Inside a process's transaction: the marks follow at once, and go back
    // with the deletion.
    {
        Transaction tx(conn());
        // The deletion works inside the open transaction, and the mark read on the same connection
        // already shows FALSE before the rollback.
        mgr->Excluir(1, c);
        EXPECT_EQ(marca(1, d), QStringLiteral("FALSE"));
        tx.rollback();
    }
    EXPECT_TRUE(mgr->Ler(1, c));
    EXPECT_EQ(marca(1, d), QStringLiteral("TRUE"));
    EXPECT_EQ(marca(1, c), QStringLiteral("TRUE"));

    // Inside one Commit: the entry's deletion and the recomputation are
    // written, then a split of another entry fails (two rows with one key).
    TLancamentoMGR m(nullptr);
    m.SetConnection(&conn());
    TLancamentoCentroCustoMGR cc(nullptr, QString(), QStringLiteral("tbTLCC"), tpMemory);
    cc.SetConnection(&conn());
    // Attaching the split manager makes its rows part of m's Commit, so a failure there must also
    // undo the entry's deletion.
    m.AddAggregateDAO(&cc);
    m.CommandText(QStringLiteral("SELECT * FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1 AND BDCHAVE IN (?, ?) ORDER BY BDCHAVE"),
                  eaNone, false, {d, c});
    cc.getConsultaRateio(1, d);
    // Both entries are loaded and Delete acts on the current row, so the position is first moved
    // to c; d must remain, as the splits belong to it.
    ASSERT_TRUE(m.SearchKey(QStringLiteral("BDCHAVE"), {c}));
    m.Delete();
    // Both rows get the same values and both Post calls go through; the clash of keys comes out at
    // Commit.
    for (int i = 0; i < 2; ++i) {
        cc.Append();
        cc.FN("BDCODEMP").SetAsInteger(1);
        cc.FN("BDCHAVE").SetAsInteger(d);
        cc.FN("BDCODCENTRO").SetAsInteger(kPlanoCC);
        cc.FN("BDDEBCRE").SetAsInteger(0);
        cc.FN("BDCODTPCC").SetAsInteger(10);
        cc.FN("BDVALOR").SetAsCurrency(R("10,00"));
        cc.Post();
    }
    EXPECT_ANY_THROW(m.Commit());
    EXPECT_TRUE(mgr->Ler(1, c));
    EXPECT_EQ(marca(1, d), QStringLiteral("TRUE"));
    EXPECT_EQ(snapshot(), before);
    // A failed Commit must leave no row in this table either.
    EXPECT_EQ(count(QStringLiteral("ZORV_LX_EMPRESAS_TLAN")), 0);
}

TEST_P(TransacaoContabilTest, TheUsersOpenTransactionIsOfferedAgain)
{
    lanca(1, kDia, kCaixa, 0, "10,00", 3);                 // open, older
    lanca(1, kDia, kCaixa, 0, "10,00", 4);                 // open, newer
    lanca(1, kDia, kCaixa, kVendas, "10,00", 5);           // balances: not left open
    const qint64 g = lanca(1, kDia, kCaixa, 0, "10,00", 6); // generated type
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDTIPOLAN = ? WHERE BDCODEMP = 1 AND BDCHAVE = ?"),
              {TTiposLancamentos::getCodigoTipoLancamento(tlVariacaoCambial), g});
    // Transaction 6 is the newest and does not balance, but its type is a generated one, and 5
    // balances, so 4 is offered. With 4 as the second argument the answer is 3; a user or company
    // without an open transaction gives 0.
    EXPECT_EQ(tran->GetTransacaoAbertaUsuario(QStringLiteral("1"), 0, 3), 4);
    EXPECT_EQ(tran->GetTransacaoAbertaUsuario(QStringLiteral("1"), 4, 3), 3);
    EXPECT_EQ(tran->GetTransacaoAbertaUsuario(QStringLiteral("1"), 0, 99), 0);
    EXPECT_EQ(tran->GetTransacaoAbertaUsuario(QStringLiteral("2"), 0, 3), 0);
    // The mark is written in small letters on purpose: it must count as closed too, which leaves
    // transaction 3.
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDTRANFECHADA = 'true' WHERE BDTRANSACAO = 4"));
    EXPECT_EQ(tran->GetTransacaoAbertaUsuario(QStringLiteral("1"), 0, 3), 3);
}

TEST_P(TransacaoContabilTest, ResultAccountsAreLookedForInTheOtherEntries)
{
    const qint64 a = lanca(1, kDia, kCaixa, 0, "10,00", 7);
    const qint64 r = lanca(1, kDia, 0, kVendas, "10,00", 7); // revenue: a result group
    // With true, the entry named last is left out of the search. Without a, the revenue entry is
    // still found; without r, only cash is left. With false, r itself counts, and transaction 0
    // finds nothing.
    EXPECT_TRUE(tran->GetPertenceGrupoResultado(true, QStringLiteral("1"), 7, a));
    EXPECT_FALSE(tran->GetPertenceGrupoResultado(true, QStringLiteral("1"), 7, r));
    EXPECT_TRUE(tran->GetPertenceGrupoResultado(false, QStringLiteral("1"), 7, r));
    EXPECT_FALSE(tran->GetPertenceGrupoResultado(true, QStringLiteral("1"), 0, a));
    lanca(1, kDia, kCaixa, kFornecedores, "10,00", 8); // assets and liabilities only
    EXPECT_FALSE(tran->GetPertenceGrupoResultado(false, QStringLiteral("1"), 8, 0));
}

ZORV_ON_EACH_BACKEND(TransacaoContabilTest);

} // namespace
} // namespace zorv::test
