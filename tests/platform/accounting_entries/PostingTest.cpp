// Posting, altering and deleting entries: the kept balances follow in the
// same transaction, refused entries leave nothing, deleted entries leave no
// split or satellite behind.

#include "EntriesFixture.h"

#include "platform/accounting/LancamentoCentroCustoMGR.h"
#include "platform/accounting/TContabilizacaoMGR.h"
#include "platform/db/KeyService.h"
#include "platform/db/Transaction.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

using namespace zorv;
using namespace zorv::test;

namespace {

// Writes entries by two routes and checks that the kept balance tables follow. One route is the
// direct calls on mgr, which take a Lancamento or a batch; the other edits rows in a
// TLancamentoMGR, optionally with a split manager attached as aggregate, and writes them at
// Commit. After a success the kept sums are compared with the entries; after a refusal or failure,
// row counts or a snapshot taken beforehand must come out unchanged. Keys, a second suite further
// down, covers how entry keys are handed out, also between threads.
class Posting : public EntriesTest {
protected:
    // The kept sums of one key (zeros when the row does not exist).
    MovimentoSaldo kept(int emp, int account, int participant, int month, int book)
    {
        // Reads the company's rows into a map and looks up the full key. A missing row and a row
        // of zeros give the same answer, so tests that need a row to be gone also count the table.
        const auto m = TSaldosContabeis::LerSaldos(conn(), emp);
        const auto it = m.find(ChaveSaldo{emp, account, participant, month, book});
        return it == m.end() ? MovimentoSaldo{} : it->second;
    }
    MovimentoSaldo keptCC(int emp, int account, int centre, int month, int book)
    {
        const auto m = TSaldosContabeis::LerSaldosCC(conn(), emp);
        // The key also holds the cost-centre plan, fixed here to kPlanoCC, because a centre is
        // identified within its plan.
        const auto it = m.find(ChaveSaldoCC{emp, account, kPlanoCC, centre, month, book});
        return it == m.end() ? MovimentoSaldo{} : it->second;
    }
    // Rows of every table an entry writes, to prove a refusal wrote nothing.
    std::vector<qint64> footprint()
    {
        // The last key handed out to company 1 is part of the list, so a refused entry that used
        // up a key would show as well. These are row counts: a sum changed inside an existing row
        // does not alter them, and tests about that compare snapshot() instead.
        return {count(QStringLiteral("ZORV_EMPRESAS_TLAN")), count(QStringLiteral("ZORV_EMPRESAS_TLCC")),
                count(QStringLiteral("ZORV_SALDOS")),        count(QStringLiteral("ZORV_SALDOS_CC")),
                count(QStringLiteral("ZORV_LOG_EVENT")),     KeyService::last(conn(), 1, TContabilizacaoMGR::TipoChave())};
    }
};

TEST_P(Posting, PostAlterDeleteKeepTheBalancesOfEveryKey)
{
    // Fiscal entry whose two debit shares, 600,00 and 400,00, cover the value exactly; the last
    // field of a share is its percentage.
    Lancamento l = entry(1, QDate(2024, 3, 10), kSalarios, kCaixa, "1.000,00", 1);
    l.rateios = {{0, 0, 10, R("600,00"), 60}, {0, 0, 11, R("400,00"), 40}};
    // Lancar returns the new key and also stores it in the entry passed in. The copy altered
    // further down relies on that to name the same entry.
    const qint64 key = mgr->Lancar(l);
    EXPECT_EQ(key, l.chave);
    EXPECT_EQ(kept(1, kSalarios, 0, 202403, 1).debito, R("1.000,00"));
    EXPECT_EQ(kept(1, kCaixa, 0, 202403, 1).credito, R("1.000,00"));
    EXPECT_EQ(keptCC(1, kSalarios, 10, 202403, 1).debito, R("600,00"));
    EXPECT_EQ(keptCC(1, kSalarios, 11, 202403, 1).debito, R("400,00"));
    expectBalancesMatchEntries();

    // A second entry on the same keys adds up.
    Lancamento l2 = entry(1, QDate(2024, 3, 20), kSalarios, kCaixa, "50,00", 1);
    mgr->Lancar(l2);
    // 1.000,00 + 50,00. The second entry has no shares, so the cost-centre sums stay at 600,00 and
    // 400,00.
    EXPECT_EQ(kept(1, kSalarios, 0, 202403, 1).debito, R("1.050,00"));

    // Altering moves every part: date (month), account, book, value, participant and splits.
    Lancamento alt = l;
    // Each change here alters a part of the balance key or an amount, so the old state has to be
    // taken out under its own keys before the new one is added under others.
    alt.data = QDate(2024, 4, 2);
    alt.debito = kClientes;
    alt.terceiroDebito = 7;
    alt.contabilizacao = 2;
    alt.valor = R("900,00");
    alt.rateios = {{0, 0, 11, R("900,00"), 100}};
    mgr->Alterar(alt);
    // March keeps just the second entry: 1.050,00 - 1.000,00 = 50,00 on Salários, and the same on
    // the credit side of Caixa. The 900,00 now stands in April, in book 2.
    EXPECT_EQ(kept(1, kSalarios, 0, 202403, 1).debito, R("50,00"));
    EXPECT_EQ(kept(1, kCaixa, 0, 202403, 1).credito, R("50,00"));
    EXPECT_EQ(kept(1, kClientes, 7, 202404, 2).debito, R("900,00"));
    EXPECT_EQ(kept(1, kCaixa, 0, 202404, 2).credito, R("900,00"));
    EXPECT_TRUE(keptCC(1, kSalarios, 10, 202403, 1).debito.isZero());
    EXPECT_EQ(keptCC(1, kClientes, 11, 202404, 2).debito, R("900,00"));
    // The two March rows, for centres 10 and 11, fall to zero and go; the April row of Clientes in
    // centre 11 is the one left.
    EXPECT_EQ(count(QStringLiteral("ZORV_SALDOS_CC")), 1) << "rows brought to zero are removed";
    expectBalancesMatchEntries();

    const std::optional<Lancamento> back = mgr->Ler(1, key);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->data, QDate(2024, 4, 2));
    EXPECT_EQ(back->terceiroDebito, 7);
    ASSERT_EQ(back->rateios.size(), 1u);
    EXPECT_EQ(back->rateios[0].valor, R("900,00"));

    // With both entries deleted, the balance tables must be empty, not filled with zero rows.
    // Deleting a key a second time is refused, so a caller learns that nothing was there.
    mgr->Excluir(1, key);
    mgr->Excluir(1, l2.chave);
    EXPECT_EQ(count(QStringLiteral("ZORV_SALDOS")), 0);
    EXPECT_EQ(count(QStringLiteral("ZORV_SALDOS_CC")), 0);
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLCC")), 0);
    EXPECT_FALSE(mgr->Ler(1, key));
    EXPECT_THROW(mgr->Excluir(1, key), ELancamento);
}

TEST_P(Posting, ZeroShareOfASplitIsKept)
{
    // 0.01 split evenly over two centres: the rule leaves 0.00 on the first.
    Lancamento l = entry(1, QDate(2024, 3, 10), kSalarios, kCaixa, "0,01", 1);
    // Shares of 0,00 and 0,01 with 50 percent on each. Dropping the zero share on writing would
    // lose the 50 percent that goes with it.
    l.rateios = {{0, 0, 10, Currency(), 50}, {0, 0, 11, R("0,01"), 50}};
    const qint64 key = mgr->Lancar(l);
    const std::optional<Lancamento> back = mgr->Ler(1, key);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->rateios.size(), 2u);
    // The zero share comes back in first place.
    EXPECT_TRUE(back->rateios[0].valor.isZero());
    EXPECT_EQ(back->rateios[1].valor, R("0,01"));
    EXPECT_EQ(keptCC(1, kSalarios, 11, 202403, 1).debito, R("0,01"));
    expectBalancesMatchEntries();
}

TEST_P(Posting, RefusedEntriesWriteNothing)
{
    // First entry of a fresh database, so it gets key 1, which the end of this test reads back.
    Lancamento existing = entry(1, QDate(2024, 1, 5), kCaixa, kVendas, "10,00");
    mgr->Lancar(existing);
    const struct {
        // A case receives a valid entry and spoils it, so the expected message can be traced to
        // that change.
        std::function<void(Lancamento &)> change;
        const char *message;
    } cases[] = {
        {[](Lancamento &l) { l.data = QDate(); }, "A data do lançamento não foi informada."},
        {[](Lancamento &l) { l.debito = l.credito = 0; }, "Informe a conta a débito ou a conta a crédito do lançamento."},
        {[](Lancamento &l) { l.valor = Currency(); }, "O valor do lançamento deve ser maior que zero."},
        {[](Lancamento &l) { l.valor = R("-5,00"); }, "O valor do lançamento deve ser maior que zero."},
        {[](Lancamento &l) { l.contabilizacao = 3; },
         "A contabilização do lançamento deve ser 0 (ambas), 1 (fiscal) ou 2 (societária)."},
        {[](Lancamento &l) { l.empresa = 9; }, "A empresa 9 não está cadastrada."},
        {[](Lancamento &l) { l.empresa = 3; }, "A empresa 3 não tem plano de contas."},
        {[](Lancamento &l) { l.debito = 99; }, "A conta a débito 99 não existe no plano de contas 10 da empresa 1."},
        {[](Lancamento &l) { l.credito = kCaixaBancos; },
         "A conta a crédito 3 é sintética; lançamentos só podem ser feitos em contas analíticas."},
        {[](Lancamento &l) { l.rateios = {{1, 0, 10, R("10,00"), 0}}; l.credito = 0; },
         "Há rateio de centro de custo a crédito, mas o lançamento não tem conta a crédito."},
        {[](Lancamento &l) { l.rateios = {{2, 0, 10, R("10,00"), 0}}; },
         "O lado de um rateio de centro de custo deve ser 0 (débito) ou 1 (crédito)."},
        {[](Lancamento &l) { l.rateios = {{0, 0, 10, -R("10,00"), 0}}; },
         "O valor do rateio a débito no centro de custo 10 não pode ser negativo."},
        {[](Lancamento &l) { l.rateios = {{0, 0, 99, R("10,00"), 0}}; },
         "O centro de custo 99 não existe no plano de centros de custo 5."},
        {[](Lancamento &l) { l.rateios = {{0, 0, 1, R("10,00"), 0}}; },
         "O centro de custo 1 é sintético; o rateio só pode usar centros de custo analíticos."},
        {[](Lancamento &l) { l.rateios = {{0, 0, 10, R("10,00"), 0}, {0, 0, 10, R("20,00"), 0}}; },
         "O centro de custo 10 aparece duas vezes no rateio a débito."},
        {[](Lancamento &l) { l.rateios = {{0, 0, 10, R("70,00"), 0}, {0, 0, 11, R("50,00"), 0}}; },
         "O rateio a débito (120,00) ultrapassa o valor do lançamento (100,00)."},
    };
    // Logging is switched on after the first entry and before the footprint is taken: a refusal
    // that wrote a log record would then change the count.
    mgr->SetEmpresaLog(1);
    const std::vector<qint64> before = footprint();
    for (const auto &tc : cases) {
        // Built anew for each case so that no change carries over into the next.
        Lancamento l = entry(1, QDate(2024, 2, 1), kCaixa, kVendas, "100,00");
        tc.change(l);
        SCOPED_TRACE(tc.message);
        // A plain try block instead of EXPECT_THROW, since the text of the message is checked too.
        try {
            mgr->Lancar(l);
            ADD_FAILURE() << "accepted";
        } catch (const ELancamento &e) {
            EXPECT_EQ(e.mensagem(), QString::fromUtf8(tc.message));
        }
        // Valida gives the same text as a return value, without throwing.
        EXPECT_EQ(mgr->Valida(l), QString::fromUtf8(tc.message));
        // The same entry inside a batch of good ones refuses the whole batch.
        std::vector<Lancamento> batch{entry(1, QDate(2024, 2, 1), kCaixa, kVendas, "1,00"), l};
        // The message gains the entry's place in the batch, counted from 1: the bad entry is at
        // index 1, hence "Lançamento 2".
        try {
            mgr->LancarLote(batch);
            ADD_FAILURE() << "batch accepted";
        } catch (const ELancamento &e) {
            EXPECT_EQ(e.mensagem(), QStringLiteral("Lançamento 2 do lote: ") + QString::fromUtf8(tc.message));
        }
        // Covers the single posting and the batch together. The good first entry of the batch must
        // have left no row, no balance and no used key.
        EXPECT_EQ(footprint(), before);
    }
    // An alteration to an invalid state is refused the same way and keeps the entry.
    Lancamento stored = *mgr->Ler(1, 1);
    stored.debito = kCaixaBancos;
    EXPECT_THROW(mgr->Alterar(stored), ELancamento);
    EXPECT_EQ(mgr->Ler(1, 1)->debito, kCaixa);
    EXPECT_EQ(footprint(), before);
}

TEST_P(Posting, DeletedEntryLeavesNoSplitSatelliteOrBalance)
{
    Connection &c = conn();
    auto postWithSatellites = [&] {
        Lancamento l = entry(1, QDate(2024, 5, 5), kAluguel, kBanco, "300,00", 0);
        // The debit shares add up to 300,00 and so does the credit share: 600,00 in shares on an
        // entry of 300,00. The limit on shares therefore holds for each side by itself.
        l.rateios = {{0, 0, 10, R("100,00"), 0}, {0, 0, 11, R("200,00"), 0}, {1, 0, 10, R("300,00"), 0}};
        const qint64 key = mgr->Lancar(l);
        // The satellite rows are written by SQL under the entry's company and key, which is how
        // the deletion has to find them.
        Sql::exec(c, QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLAN_COMPL (BDCODEMP, BDCHAVE, BDCOMPL) VALUES (1, ?, 'longo')"), {key});
        Sql::exec(c, QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLANNE (BDCODEMP, BDCHAVE, BDDESCRICAO) VALUES (1, ?, 'nota')"), {key});
        return key;
    };
    // Counts the rows of this key in the entry table, the split table and the two satellites, then
    // adds the whole of both balance tables. Zero is thus reachable only while no other entry
    // exists, so each round must delete what it posted before the next begins.
    auto leftovers = [&](qint64 key) {
        qint64 n = 0;
        for (const char *t : {"ZORV_EMPRESAS_TLAN", "ZORV_EMPRESAS_TLCC", "ZORV_EMPRESAS_TLAN_COMPL", "ZORV_EMPRESAS_TLANNE"})
            n += count(QString::fromLatin1(t), QStringLiteral("BDCODEMP = 1 AND BDCHAVE = ?"), {key});
        return n + count(QStringLiteral("ZORV_SALDOS")) + count(QStringLiteral("ZORV_SALDOS_CC"));
    };

    const qint64 direct = postWithSatellites();
    mgr->Excluir(1, direct);
    EXPECT_EQ(leftovers(direct), 0);

    // Through the manager, with and without the split manager loaded.
    for (bool withSplits : {false, true}) {
        SCOPED_TRACE(withSplits ? "splits loaded" : "splits not loaded");
        const qint64 key = postWithSatellites();
        TLancamentoMGR m(nullptr);
        m.SetConnection(&c);
        TLancamentoCentroCustoMGR cc(nullptr, QString(), QStringLiteral("tbTLCC"), tpMemory);
        cc.SetConnection(&c);
        // The three splits are loaded before the manager is attached. In the other round the
        // entry's manager knows nothing of them, and the result must be the same.
        if (withSplits) {
            cc.getConsultaRateio(1, key);
            ASSERT_EQ(cc.RecordCount(), 3);
            m.AddAggregateDAO(&cc);
        }
        m.CommandText(QStringLiteral("SELECT * FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDCHAVE = ?"), eaNone, false, {1, key});
        // Delete(false) still takes the splits out of the balances.
        m.Delete(false);
        // The deletion reaches the tables at Commit; until then it is pending in the manager.
        m.Commit();
        EXPECT_EQ(leftovers(key), 0);
    }
}

TEST_P(Posting, ManagerCommitKeepsBalancesWithItsSplitAggregate)
{
    Connection &c = conn();
    TLancamentoMGR m(nullptr);
    m.SetConnection(&c);
    TLancamentoCentroCustoMGR cc(nullptr, QString(), QStringLiteral("tbTLCC"), tpMemory);
    cc.SetConnection(&c);
    // From here on m.Commit() also writes the rows of cc, which gets no Commit of its own in this
    // test.
    m.AddAggregateDAO(&cc);

    m.SelectVazio();
    cc.SelectVazio();
    // On this route the key is not assigned by the manager: it is drawn first and put into the row
    // by hand.
    const qint64 key = TContabilizacaoMGR::GetChaveLancamento(c, 1, 1, true);
    m.Append();
    m.FN("BDCODEMP").SetAsInteger(1);
    m.FN("BDCHAVE").SetAsInteger(key);
    m.FN("BDDATA").SetAsDate(QDate(2024, 6, 15));
    m.FN("BDDEBITO").SetAsInteger(kAluguel);
    m.FN("BDCREDITO").SetAsInteger(kBanco);
    m.FN("BDVALOR").SetAsCurrency(R("500,00"));
    m.FN("BDCONTABILIZACAO").SetAsInteger(1);
    m.Post();
    // The shares, 200,00 + 300,00, make up the entry's 500,00. Company and entry key are left out
    // of these rows: as an aggregate, cc is tied to the entry of m. The split manager used alone
    // further down has to set both.
    for (const auto &[centre, value] : {std::pair{10, "200,00"}, std::pair{11, "300,00"}}) {
        cc.Append();
        cc.FN("BDCODCENTRO").SetAsInteger(kPlanoCC);
        cc.FN("BDDEBCRE").SetAsInteger(0);
        cc.FN("BDCODTPCC").SetAsInteger(centre);
        cc.FN("BDVALOR").SetAsCurrency(R(value));
        cc.Post();
    }
    m.Commit();
    expectBalancesMatchEntries();
    EXPECT_EQ(count(QStringLiteral("ZORV_SALDOS_CC")), 2);

    // Alter the entry (account, date and value) and one split in one Commit.
    m.CommandText(QStringLiteral("SELECT * FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDCHAVE = ?"), eaNone, false, {1, key});
    // Loads the splits again so that both managers hold the stored rows of this entry before they
    // are edited.
    cc.getConsultaRateio(1, key);
    m.Edit();
    m.FN("BDDEBITO").SetAsInteger(kSalarios);
    m.FN("BDDATA").SetAsDate(QDate(2024, 7, 1));
    m.FN("BDVALOR").SetAsCurrency(R("450,00"));
    m.Post();
    // Moves to the share of centre 11, the one to be edited; ASSERT stops the test here, as Edit
    // would otherwise change another row.
    ASSERT_TRUE(cc.SearchKey(QStringLiteral("BDCODTPCC"), {11}));
    cc.Edit();
    // 300,00 becomes 250,00, which with the untouched 200,00 of centre 10 gives the new value of
    // 450,00. Centre 10's balance must move to Salários and July as well, although its own row was
    // not edited.
    cc.FN("BDVALOR").SetAsCurrency(R("250,00"));
    cc.Post();
    m.Commit();
    expectBalancesMatchEntries();

    // A manager that loaded only some columns still moves the right balances.
    TLancamentoMGR partial(nullptr);
    partial.SetConnection(&c);
    // Accounts, date and book are not among the loaded columns, yet they form the balance key, so
    // the rows in memory are not enough to move the balances.
    partial.CommandText(QStringLiteral("SELECT BDCODEMP, BDCHAVE, BDVALOR FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1"));
    partial.Edit();
    partial.FN("BDVALOR").SetAsCurrency(R("460,00"));
    partial.Post();
    partial.Commit();
    expectBalancesMatchEntries();
    // No split manager is attached here either, and the empty cost-centre table below shows that
    // the shares were taken out with the entry.
    partial.Delete();
    partial.Commit();
    expectBalancesMatchEntries();
    EXPECT_EQ(count(QStringLiteral("ZORV_SALDOS")), 0);
    EXPECT_EQ(count(QStringLiteral("ZORV_SALDOS_CC")), 0);

    // The split manager alone.
    Lancamento l = entry(1, QDate(2024, 8, 1), kAluguel, kCaixa, "100,00", 2);
    const qint64 k2 = mgr->Lancar(l);
    TLancamentoCentroCustoMGR alone(nullptr);
    alone.SetConnection(&c);
    // The entry has no shares yet; the call gives the manager an empty set to append to.
    alone.getConsultaRateio(1, k2);
    alone.Append();
    alone.FN("BDCODEMP").SetAsInteger(1);
    alone.FN("BDCHAVE").SetAsInteger(k2);
    alone.FN("BDCODCENTRO").SetAsInteger(kPlanoCC);
    // Side 1 is credit, so the 100,00 goes to Caixa in centre 10. The account, month and book of
    // that balance belong to the entry, not to the split row.
    alone.FN("BDDEBCRE").SetAsInteger(1);
    alone.FN("BDCODTPCC").SetAsInteger(10);
    alone.FN("BDVALOR").SetAsCurrency(R("100,00"));
    alone.Post();
    alone.Commit();
    expectBalancesMatchEntries();
    alone.Delete();
    alone.Commit();
    // The cost-centre table empties while the entry stays, so its two account balances must
    // remain, as the comparison after this checks.
    EXPECT_EQ(count(QStringLiteral("ZORV_SALDOS_CC")), 0);
    expectBalancesMatchEntries();
}

TEST_P(Posting, ManagerCommitRefusesInvalidEntries)
{
    Connection &c = conn();
    // Nothing has been posted, so this is the footprint of a database without entries.
    const std::vector<qint64> before = footprint();
    const struct {
        int debit;
        const char *value;
        const char *message;
    } cases[] = {
        {kCaixaBancos, "10,00", "A conta a débito 3 é sintética; lançamentos só podem ser feitos em contas analíticas."},
        {kCaixa, "0,00", "O valor do lançamento deve ser maior que zero."},
    };
    for (const auto &tc : cases) {
        TLancamentoMGR m(nullptr);
        m.SetConnection(&c);
        m.SelectVazio();
        m.Append();
        m.FN("BDCODEMP").SetAsInteger(1);
        // A key set by hand, which leaves the key counter alone, so the footprint can stay equal.
        m.FN("BDCHAVE").SetAsInteger(500);
        m.FN("BDDATA").SetAsDate(QDate(2024, 6, 15));
        m.FN("BDDEBITO").SetAsInteger(tc.debit);
        m.FN("BDCREDITO").SetAsInteger(kBanco);
        m.FN("BDVALOR").SetAsCurrency(R(tc.value));
        // Post accepts the row into the manager without complaint; the rules on entries are
        // applied at Commit.
        m.Post();
        try {
            m.Commit();
            ADD_FAILURE() << "accepted";
        } catch (const ELancamento &e) {
            EXPECT_EQ(e.mensagem(), QString::fromUtf8(tc.message));
        }
        EXPECT_TRUE(m.UpdatesPending()) << "the manager keeps its rows for the user to correct";
        EXPECT_EQ(footprint(), before);
    }
}

TEST_P(Posting, FailureMidCommitLeavesBalancesUntouched)
{
    Connection &c = conn();
    Lancamento l = entry(1, QDate(2024, 3, 1), kCaixa, kVendas, "100,00");
    const qint64 key = mgr->Lancar(l);
    // Taken after the good entry; the three failures below must each bring the balances back to
    // this.
    const QString before = snapshot();

    // The entry's change reaches the table and the balances, then its split
    // aggregate fails (two rows with the same key): everything goes back.
    TLancamentoMGR m(nullptr);
    m.SetConnection(&c);
    TLancamentoCentroCustoMGR cc(nullptr, QString(), QStringLiteral("tbTLCC"), tpMemory);
    cc.SetConnection(&c);
    m.AddAggregateDAO(&cc);
    m.CommandText(QStringLiteral("SELECT * FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDCHAVE = ?"), eaNone, false, {1, key});
    cc.getConsultaRateio(1, key);
    m.Edit();
    // Value and month both change, so a partial undo would show up in March or in September.
    m.FN("BDVALOR").SetAsCurrency(R("80,00"));
    m.FN("BDDATA").SetAsDate(QDate(2024, 9, 1));
    m.Post();
    // Two shares with the same centre and side. Together they are 20,00, within the entry's 80,00,
    // so the total does not exceed the entry; the repeated key is what fails.
    for (int i = 0; i < 2; ++i) {
        cc.Append();
        cc.FN("BDCODCENTRO").SetAsInteger(kPlanoCC);
        cc.FN("BDDEBCRE").SetAsInteger(0);
        cc.FN("BDCODTPCC").SetAsInteger(10);
        cc.FN("BDVALOR").SetAsCurrency(R("10,00"));
        cc.Post();
    }
    EXPECT_ANY_THROW(m.Commit());
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(mgr->Ler(1, key)->valor, R("100,00"));

    // A batch whose tenth entry repeats a key: nothing of it stays.
    std::vector<Lancamento> batch;
    for (int i = 0; i < 20; ++i)
        batch.push_back(entry(1, QDate(2024, 4, 1 + i), kCaixa, kVendas, "1,00"));
    // An entry that arrives with a key keeps it. Index 9 takes the key already stored, so nine
    // good entries come before the clash.
    batch[9].chave = key;
    EXPECT_ANY_THROW(mgr->LancarLote(batch));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN")), 1);

    // A large batch failing inside a caller's transaction: the caller's
    // later statements and commit are undone with it.
    {
        // The batch works inside this outer transaction, so it cannot undo its own part and let
        // the rest go on: the failure has to spoil the outer one too.
        Transaction outer(c);
        std::vector<Lancamento> big;
        for (int i = 0; i < 300; ++i)
            big.push_back(entry(1, QDate(2024, 5, 1 + i % 28), kCaixa, kVendas, "2,00"));
        // The clash sits at index 250 of 300, after many good entries.
        big[250].chave = key;
        EXPECT_ANY_THROW(mgr->LancarLote(big));
        try { // PostgreSQL refuses statements in a failed transaction; SQLite runs it
            Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_PADRAO (BDCODPLAPADRAO, BDNOME) VALUES (77, 'depois da falha')"));
        } catch (const EDatabase &) {
        }
        // commit() must throw and not report success, since part of the caller's work is lost. The
        // counts after the block then find neither the plan row nor the batch.
        EXPECT_ANY_THROW(outer.commit());
    }
    EXPECT_EQ(count(QStringLiteral("TPLANO_PADRAO"), QStringLiteral("BDCODPLAPADRAO = 77")), 0);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN")), 1);
    expectBalancesMatchEntries();
}

TEST_P(Posting, PeriodCheckIsAskedForEveryStateTouched)
{
    // Both entries are posted before the check is installed; afterwards the January one would be
    // refused.
    Lancamento jan = entry(1, QDate(2024, 1, 10), kCaixa, kVendas, "10,00");
    mgr->Lancar(jan);
    Lancamento mar = entry(1, QDate(2024, 3, 10), kCaixa, kVendas, "10,00");
    mgr->Lancar(mar);

    std::vector<VerificacaoPeriodo> asked;
    const QString locked = QStringLiteral("O período de 01/2024 está bloqueado para lançamentos.");
    // Stands in for a real lock: it notes what it was asked and returns the message for a range
    // that starts on or before 31 January. A returned message makes the manager refuse.
    auto lockJanuary = [&](Connection &, const VerificacaoPeriodo &v) {
        asked.push_back(v);
        return v.dataInicial <= QDate(2024, 1, 31) ? locked : QString();
    };
    mgr->SetVerificaPeriodo(lockJanuary);
    const QString before = snapshot();

    // Gives back the text of the refusal. Just ELancamento is caught, so a database error would
    // fail the test and not pass for a refusal.
    auto refused = [&](const std::function<void()> &f) {
        try {
            f();
        } catch (const ELancamento &e) {
            return e.mensagem();
        }
        return QString();
    };
    Lancamento other = entry(1, QDate(2024, 1, 20), kCaixa, kVendas, "5,00");
    EXPECT_EQ(refused([&] { mgr->Lancar(other); }), locked);
    EXPECT_EQ(refused([&] { mgr->Excluir(1, jan.chave); }), locked);
    Lancamento moved = mar;
    // 31 January is the last locked day, which tests the edge of the period as well.
    moved.data = QDate(2024, 1, 31);
    EXPECT_EQ(refused([&] { mgr->Alterar(moved); }), locked) << "the new date is checked";
    Lancamento fromJan = jan;
    fromJan.data = QDate(2024, 4, 1);
    EXPECT_EQ(refused([&] { mgr->Alterar(fromJan); }), locked) << "the old date is checked";
    // February is open and comes first in the batch; the January entry behind it must still stop
    // the whole batch.
    std::vector<Lancamento> batch{entry(1, QDate(2024, 2, 1), kCaixa, kVendas, "1,00"), other};
    EXPECT_EQ(refused([&] { mgr->LancarLote(batch); }), locked);
    EXPECT_EQ(snapshot(), before);

    // The batch asks once per company and month, with the accounts used.
    asked.clear();
    std::vector<Lancamento> ok{entry(1, QDate(2024, 5, 1), kCaixa, kVendas, "1,00"),
                               entry(1, QDate(2024, 5, 9), kBanco, kVendas, "1,00"),
                               entry(1, QDate(2024, 6, 2), kCaixa, kVendas, "1,00")};
    mgr->LancarLote(ok);
    // Three entries give two questions: May, with the range narrowed to the days in use, 1 to 9,
    // and June. Vendas is credited by both May entries and is listed once.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].dataInicial, QDate(2024, 5, 1));
    EXPECT_EQ(asked[0].dataFinal, QDate(2024, 5, 9));
    EXPECT_EQ(asked[0].contas, (QList<int>{kCaixa, kBanco, kVendas}));

    // Through the manager's Commit, and through the process-wide default.
    TLancamentoMGR m(nullptr);
    m.SetConnection(&conn());
    // m has no check of its own, so this default applies to it.
    TLancamentoMGR::SetVerificaPeriodoPadrao(lockJanuary);
    m.CommandText(QStringLiteral("SELECT * FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1 AND BDCHAVE = ?"), eaNone, false, {jan.chave});
    m.Delete();
    EXPECT_EQ(refused([&] { m.Commit(); }), locked);
    // The default outlives this test, while the lambda holds references to its local variables;
    // left in place, later tests would call into objects that are gone.
    TLancamentoMGR::SetVerificaPeriodoPadrao(nullptr);
    EXPECT_TRUE(mgr->Ler(1, jan.chave));
}

TEST_P(Posting, AuditRecordsWhenTheManagerLogs)
{
    Lancamento l = entry(1, QDate(2024, 3, 10), kCaixa, kVendas, "10,00");
    mgr->Lancar(l);
    // Without SetEmpresaLog no record is written, so the first entry is missing from the expected
    // list as well.
    EXPECT_EQ(count(QStringLiteral("ZORV_LOG_EVENT")), 0);
    mgr->SetEmpresaLog(1);
    Lancamento l2 = entry(1, QDate(2024, 3, 11), kCaixa, kVendas, "12,34");
    mgr->Lancar(l2);
    l2.valor = R("20,00");
    mgr->Alterar(l2);
    mgr->Excluir(1, l2.chave);
    QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDACAO, BDTABELA, BDCODEMP, BDTEXTO FROM ZORV_LOG_EVENT ORDER BY BDCODIGO"));
    QStringList got;
    // Keeps the first two lines of the log text, joined by a slash: the entry's key and the first
    // detail.
    while (q.next())
        got << QStringLiteral("%1|%2|%3|%4").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                                 q.value(3).toString().split(QLatin1Char('\n')).mid(0, 2).join(QLatin1Char('/')));
    const QString k = QString::number(l2.chave);
    // Actions 1, 2 and 3 are posting, altering and deleting, in the order carried out. The
    // alteration names just the value that changed, with old and new amounts.
    EXPECT_EQ(got, (QStringList{
                       QStringLiteral("1|ZORV_EMPRESAS_TLAN|1|Lançamento: %1/Data: 11/03/2024").arg(k),
                       QStringLiteral("2|ZORV_EMPRESAS_TLAN|1|Lançamento: %1/Valor[DE: 12,34] <-> [PARA: 20,00]").arg(k),
                       QStringLiteral("3|ZORV_EMPRESAS_TLAN|1|Lançamento: %1/Data: 11/03/2024").arg(k),
                   }));
}

TEST_P(Posting, BatchPostsWithConsecutiveKeysAndFoldedBalances)
{
    // Gives company 1 a key before the batch starts, so the two companies must continue from
    // different numbers.
    Lancamento first = entry(1, QDate(2024, 1, 2), kCaixa, kVendas, "1,00");
    mgr->Lancar(first);
    std::vector<Lancamento> batch;
    // The remainders spread the entries over two companies, twelve months and three books; days
    // stop at 28 so that the dates exist in February too. Even i goes to company 1, odd i to
    // company 2.
    for (int i = 0; i < 200; ++i) {
        Lancamento l = entry(1 + i % 2, QDate(2024, 1 + i % 12, 1 + i % 28), i % 3 ? kAluguel : kClientes, kBanco,
                             "12,34", i % 3);
        // i % 3 == 0 picks Clientes and book 0 together, with participants 1 to 5 in turn.
        if (l.debito == kClientes)
            l.terceiroDebito = 1 + i % 5;
        if (i % 4 == 0)
            l.rateios = {{0, 0, 10, R("10,00"), 0}, {1, 0, 11, R("12,34"), 0}};
        batch.push_back(l);
    }
    const ResultadoLote r = mgr->LancarLote(batch);
    EXPECT_EQ(r.lancamentos, 200);
    // Shares are added for every fourth entry: 50 entries with one debit and one credit share
    // each.
    EXPECT_EQ(r.rateios, 100);
    // Keys per company, consecutive in the batch's order, after what existed.
    qint64 next1 = first.chave + 1, next2 = 1;
    for (const Lancamento &l : batch)
        EXPECT_EQ(l.chave, l.empresa == 1 ? next1++ : next2++);
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN")), 201);
    expectBalancesMatchEntries(1);
    expectBalancesMatchEntries(2);
    // A balance key counts once however many entries fall on it. The 2 are the rows of the first
    // entry, Caixa and Vendas, accounts that the batch does not use.
    EXPECT_EQ(r.linhasSaldo, count(QStringLiteral("ZORV_SALDOS")) + count(QStringLiteral("ZORV_SALDOS_CC")) - 2);
}

TEST_P(Posting, VerifyReportsEveryDifferenceAndRepairs)
{
    Lancamento l = entry(1, QDate(2024, 3, 10), kSalarios, kCaixa, "100,00", 1);
    l.rateios = {{0, 0, 10, R("100,00"), 0}};
    mgr->Lancar(l);
    EXPECT_EQ(TSaldosContabeis::VerificarTexto(conn(), 1),
              QStringList{QStringLiteral("Saldos da empresa 1 conferem com os lançamentos.")});

    Connection &c = conn();
    // Amounts are stored as whole numbers with four decimals, so adding 1 makes 100,00 into
    // 100,0001, the smallest difference there is. In the same way 5000 below is 0,50 and 250000 is
    // 25,00.
    Sql::exec(c, QStringLiteral("UPDATE ZORV_SALDOS SET BDVLRDEB = BDVLRDEB + 1 WHERE BDCODTPLA = ?"), {kSalarios});
    Sql::exec(c, QStringLiteral("DELETE FROM ZORV_SALDOS WHERE BDCODTPLA = ?"), {kCaixa});
    Sql::exec(c, QStringLiteral("INSERT INTO ZORV_SALDOS (BDCODEMP, BDCODTPLA, BDCODTERCEIRO, BDANOMES, BDCONTABILIZACAO, "
                                "BDVLRDEB, BDVLRCRE) VALUES (1, 41, 0, 202402, 0, 0, 5000)"));
    // One moved row must give two differences: centre 10 lacks its 100,00 and centre 11 has 100,00
    // too many.
    Sql::exec(c, QStringLiteral("UPDATE ZORV_SALDOS_CC SET BDCODTPCC = 11"));
    // An entry written behind the manager's back.
    Sql::exec(c, QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLAN (BDCODEMP, BDCHAVE, BDDATA, BDDEBITO, BDCREDITO, BDVALOR, "
                                "BDCONTABILIZACAO) VALUES (1, 900, '2024-03-31', ?, NULL, 250000, 2)"),
              {kAluguel});

    // Four account rows come first, ordered by account, then the two cost-centre rows. A key found
    // on one side alone is reported with zeros on the other.
    EXPECT_EQ(TSaldosContabeis::VerificarTexto(c, 1),
              (QStringList{
                  QStringLiteral("Conta 11, participante 0, mês 03/2024, contabilização 1: mantido D 0,00 C 0,00; calculado D 0,00 C 100,00"),
                  QStringLiteral("Conta 41, participante 0, mês 02/2024, contabilização 0: mantido D 0,00 C 0,50; calculado D 0,00 C 0,00"),
                  QStringLiteral("Conta 51, participante 0, mês 03/2024, contabilização 2: mantido D 0,00 C 0,00; calculado D 25,00 C 0,00"),
                  QStringLiteral("Conta 52, participante 0, mês 03/2024, contabilização 1: mantido D 100,0001 C 0,00; calculado D 100,00 C 0,00"),
                  QStringLiteral("Conta 52, centro de custo 5/10, mês 03/2024, contabilização 1: mantido D 0,00 C 0,00; calculado D 100,00 C 0,00"),
                  QStringLiteral("Conta 52, centro de custo 5/11, mês 03/2024, contabilização 1: mantido D 100,00 C 0,00; calculado D 0,00 C 0,00"),
              }));
    // Returns how many rows were put right, the six listed above; a second run finds nothing to
    // do.
    EXPECT_EQ(TSaldosContabeis::Reconstruir(c, 1), 6);
    expectBalancesMatchEntries();
    EXPECT_EQ(TSaldosContabeis::Reconstruir(c, 1), 0);
}

TEST_P(Posting, ARepairLeavesNothingForTheVerification)
{
    Connection &c = conn();
    // Even i posts Aluguel in March in book 1; odd i posts Clientes with participant 2 in April in
    // book 2. Centre 11 is used by the odd entries alone.
    for (int i = 0; i < 6; ++i) {
        Lancamento l = entry(1, QDate(2024, 3 + i % 2, 5 + i), i % 2 ? kClientes : kAluguel, kBanco, "100,00", 1 + i % 2);
        l.terceiroDebito = l.debito == kClientes ? 2 : 0;
        // The debit share covers 40,00 of 100,00: an entry may be split in part.
        l.rateios = {{0, 0, 10 + i % 2, R("40,00"), 40}, {1, 0, 10, R("100,00"), 100}};
        mgr->Lancar(l);
    }
    const QString kept = snapshot();
    const struct {
        const char *name;
        const char *sql;
        // False for the case that adds a real entry, since the repair must then add balances. That
        // entry stays in the table, so the case has to remain last; a restoring case after it
        // could not get back to the kept snapshot.
        bool restores; // the repair gives back exactly the kept rows
    } cases[] = {
        {"a cost-centre sum changed", "UPDATE ZORV_SALDOS_CC SET BDVLRDEB = BDVLRDEB + 1 WHERE BDCODTPCC = 11", true},
        {"a cost-centre row moved to another centre", "UPDATE ZORV_SALDOS_CC SET BDCODTPCC = 12 WHERE BDCODTPCC = 11", true},
        {"a cost-centre row in a month without entries",
         "INSERT INTO ZORV_SALDOS_CC (BDCODEMP, BDCODTPLA, BDCODCENTRO, BDCODTPCC, BDANOMES, BDCONTABILIZACAO, BDVLRDEB, "
         "BDVLRCRE) VALUES (1, 51, 5, 10, 202407, 1, 700000, 0)",
         true},
        {"a participant's row under another participant",
         "UPDATE ZORV_SALDOS SET BDCODTERCEIRO = 3 WHERE BDCODTERCEIRO = 2", true},
        {"a book's row under another book", "UPDATE ZORV_SALDOS SET BDCONTABILIZACAO = 0 WHERE BDCONTABILIZACAO = 2", true},
        {"a month with only balances left",
         "INSERT INTO ZORV_SALDOS (BDCODEMP, BDCODTPLA, BDCODTERCEIRO, BDANOMES, BDCONTABILIZACAO, BDVLRDEB, BDVLRCRE) "
         "VALUES (1, 11, 0, 202301, 1, 5000000, 0)",
         true},
        {"a kept row missing", "DELETE FROM ZORV_SALDOS WHERE BDCODTPLA = 12 AND BDANOMES = 202403", true},
        {"every cost-centre row missing", "DELETE FROM ZORV_SALDOS_CC", true},
        {"an entry written behind the manager",
         "INSERT INTO ZORV_EMPRESAS_TLAN (BDCODEMP, BDCHAVE, BDDATA, BDDEBITO, BDCODTERCEIROD, BDCREDITO, BDVALOR, "
         "BDCONTABILIZACAO) VALUES (1, 900, '2024-05-31', 13, 4, 51, 250000, 2)",
         false},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.name);
        Sql::exec(c, QString::fromLatin1(tc.sql));
        // Taken before the repair, because the number of differences found must equal the number
        // repaired.
        const std::vector<DiferencaSaldo> found = TSaldosContabeis::Verificar(c, 1);
        EXPECT_FALSE(found.empty());
        EXPECT_EQ(TSaldosContabeis::Reconstruir(c, 1), int(found.size())) << "repairs what it reports";
        const QStringList left = TSaldosContabeis::VerificarTexto(c, 1);
        EXPECT_EQ(left, QStringList{QStringLiteral("Saldos da empresa 1 conferem com os lançamentos.")});
        if (tc.restores) {
            // Stricter than a clean verification: the rows must be those that posting had
            // produced.
            EXPECT_EQ(snapshot(), kept);
        }
    }
}

class Keys : public EntriesTest {
protected:
    // File storage lets the threads below open connections of their own to the same data.
    TestDatabase::Options options() const override { return {TestDatabase::Storage::File, true}; }
};

TEST_P(Keys, ConsecutiveAboveExistingAndUndoneWithTheTransaction)
{
    Connection &c = conn();
    // Asks for a block of 5 and gets its first key, 1; keys 1 to 5 are taken, so the next call for
    // this company returns 6.
    EXPECT_EQ(TContabilizacaoMGR::GetChaveLancamento(c, 1, 5, true), 1);
    EXPECT_EQ(TContabilizacaoMGR::GetChaveLancamento(c, 1, 1, true), 6);
    EXPECT_EQ(TContabilizacaoMGR::GetChaveLancamento(c, 2, 1, true), 1) << "keys are per company";
    // An entry written with its own key (an import): the next key is above it.
    Sql::exec(c, QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLAN (BDCODEMP, BDCHAVE, BDDATA, BDDEBITO, BDVALOR) "
                                "VALUES (1, 1000, '2024-01-01', 11, 10000)"));
    TSaldosContabeis::Reconstruir(c, 1); // what an import does after writing its entries
    // A block of two, 1001 and 1002, above the imported key 1000. The keys between 6 and 1000 are
    // not filled in.
    EXPECT_EQ(TContabilizacaoMGR::GetChaveLancamento(c, 1, 2, true), 1001);
    {
        // Inside the transaction the block starts at 1003. The rollback gives it back, so the same
        // 1003 is expected again afterwards and leaves no gap.
        Transaction tx(c);
        EXPECT_EQ(TContabilizacaoMGR::GetChaveLancamento(c, 1, 10, true), 1003);
        tx.rollback();
    }
    EXPECT_EQ(TContabilizacaoMGR::GetChaveLancamento(c, 1, 1, true), 1003);
    // A block of no keys is refused.
    EXPECT_ANY_THROW(TContabilizacaoMGR::GetChaveLancamento(c, 1, 0, true));
}

TEST_P(Keys, TwoWritersNeverShareAKey)
{
    constexpr int kThreads = 3, kRounds = 40;
    // Sized before the threads start. A thread appends to its own inner vector, so no lock is
    // needed.
    std::vector<std::vector<qint64>> got(kThreads);
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // An exception that leaves a thread's function ends the whole program, so it is
            // counted here and checked after the joins.
            try {
                // A connection per thread, declared before the manager that uses it, so that the
                // manager is destroyed first.
                std::unique_ptr<Connection> own = db().connect();
                TLancamentoMGR m(nullptr);
                m.SetConnection(own.get());
                for (int i = 0; i < kRounds; ++i) {
                    // Odd rounds draw a block of three keys without posting, even rounds post an
                    // entry that draws one. Both ways of taking keys thus compete for the same
                    // counter.
                    if (i % 2) {
                        const qint64 first = TContabilizacaoMGR::GetChaveLancamento(*own, 1, 3, true);
                        for (int k = 0; k < 3; ++k)
                            got[std::size_t(t)].push_back(first + k);
                    } else {
                        Lancamento l = entry(1, QDate(2024, 2, 1 + i % 28), kCaixa, kVendas, "1,00");
                        got[std::size_t(t)].push_back(m.Lancar(l));
                    }
                }
            } catch (...) {
                ++failures;
            }
        });
    // The results may be read only after the joins.
    for (std::thread &th : threads)
        th.join();
    ASSERT_EQ(failures.load(), 0);
    std::vector<qint64> all;
    for (const auto &v : got)
        all.insert(all.end(), v.begin(), v.end());
    // Sorting puts equal keys side by side, which adjacent_find needs.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "a key was handed out twice";
    // Two rounds use 1 + 3 = 4 keys, so 3 threads with 20 such pairs take 240.
    EXPECT_EQ(all.size(), std::size_t(kThreads * (kRounds / 2) * 4));
    // With 240 different keys counted from 1, a highest key of 240 means that there is no gap.
    EXPECT_EQ(all.back(), qint64(all.size())) << "no key was skipped";
    expectBalancesMatchEntries();
}

} // namespace

// Keys is a class of its own, so it needs its own line after this one to run.
ZORV_ON_EACH_BACKEND(Posting);
ZORV_ON_EACH_BACKEND(Keys);
