// Posting on the entry screen: what a typed entry is stored with, the SPED
// transaction carried across entries, altering entries, reconciled entries,
// an incomplete apportionment, and the one-transaction rule of a post.

#include "LancamentoPostFixture.h"

#include "platform/accounting/TArquivamentoContabil.h"
#include "platform/accounting/TBloqLanMGR.h"
#include "platform/accounting/LancamentoCentroCustoMGR.h"
#include "platform/accounting/TZORV_EMPRESAS_TLAN_COMPLMGR.h"
#include "platform/ui/TLabel_Padrao_QZM.h"

namespace zorv::test {
namespace {

// Each case goes through the same path: it prepares rows, opens the screen with a ScreenDriver,
// types an entry, clicks spOK and then reads the database back by key. Most of the interplay is in
// the driver: a question comes up during the click, so its answer is queued with answer()
// beforehand, and takeMessages() empties the list, so messages raised while typing are taken
// before the click whose messages matter. The screen's fields and FTransacao are checked beside
// the stored rows, since an open transaction lives in both places between posts.
class LancamentoGravacao : public LancamentoPost {};

// The account numbers, value and flags are read back from the stored row rather than from the
// screen, so the case covers the whole way from typing to the database, including the balances and
// the audit row.
TEST_P(LancamentoGravacao, TypedEntryIsStoredWithKeyTypeUserTimesBalancesAndAudit)
{
    ScreenDriver d;
    TfrLancamento *s = abreEmpresa(d);
    // Read before the post, because afterwards the service already reports the new key and the
    // check for exactly one more would compare the key with itself.
    const qint64 reservadaAntes = ultimaChaveReservada();
    digita(d, Digitacao::de(kCaixa, kReceita, "250,75"));
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(txt(d.takeMessages()), txt(QStringList()));

    // Stops the case here when nothing was stored, since every check below reads the row found by
    // ultimaChave().
    ASSERT_EQ(lancamentos(), 1);
    const qint64 chave = ultimaChave();
    EXPECT_EQ(chave, reservadaAntes + 1) << "the key comes from the key service";
    EXPECT_EQ(ultimaChaveReservada(), chave);
    EXPECT_EQ(texto(chave, "BDTIPOLAN"), QStringLiteral("1"));
    EXPECT_EQ(texto(chave, "BDCODUSU"), QStringLiteral("7"));
    EXPECT_EQ(texto(chave, "BDCODPLAPADRAO"), QStringLiteral("1"));
    EXPECT_EQ(texto(chave, "BDCODHIST"), QStringLiteral("1"));
    EXPECT_EQ(texto(chave, "BDDEBITO").toInt(), kCaixa);
    EXPECT_EQ(texto(chave, "BDCREDITO").toInt(), kReceita);
    EXPECT_EQ(valorDe(chave), Currency::parse(QStringLiteral("250,75")));
    EXPECT_EQ(texto(chave, "BDCOMPL"), QStringLiteral("Venda à vista"));
    EXPECT_FALSE(texto(chave, "BDDATALAN").isEmpty());
    EXPECT_EQ(texto(chave, "BDHORALAN").size(), 8);
    // Debit and credit in one entry: a transaction of its own, closed.
    EXPECT_GT(texto(chave, "BDTRANSACAO").toLongLong(), 0);
    // These flags are stored as the words TRUE and FALSE, so they are compared as text.
    EXPECT_EQ(texto(chave, "BDTRANFECHADA"), QStringLiteral("TRUE"));
    EXPECT_TRUE(s->edTransacao->text().isEmpty());
    // The next entry is typed for the same company, from its key.
    EXPECT_EQ(s->edCODEMP->ValorInteger(), kEmpresa);
    EXPECT_EQ(d.focusedName(), QStringLiteral("edCHAVE"));
    esperaSaldosCorretos();
    // Exactly one insertion row (action 1) is expected for the entry table; an entry logged twice
    // fails here as well as one not logged.
    EXPECT_EQ(contagem(QStringLiteral("ZORV_LOG_EVENT"), QStringLiteral("BDCODEMP = 1 AND BDACAO = 1 AND BDTABELA = ?"),
                       {QStringLiteral("ZORV_EMPRESAS_TLAN")}),
              1);
}

// A debit-only entry opens a SPED transaction that stays on screen for the
// next entries; a credit of the same value closes it on every entry.
TEST_P(LancamentoGravacao, SpedTransactionIsCarriedAcrossEntriesAndClosedWhenBalanced)
{
    ScreenDriver d;
    TfrLancamento *s = abreEmpresa(d);
    // Account 0 leaves that side of the entry without an account. The totals run 300,00 against 0,
    // then 300,00 against 100,00, and the last credit of 200,00 brings them to 300,00 on both
    // sides.
    digita(d, Digitacao::de(kCaixa, 0, "300,00"));
    d.click(QStringLiteral("spOK"));
    ASSERT_EQ(lancamentos(), 1);
    const qint64 primeiro = ultimaChave();
    const qint64 transacao = texto(primeiro, "BDTRANSACAO").toLongLong();
    EXPECT_GT(transacao, 0);
    EXPECT_EQ(texto(primeiro, "BDTRANFECHADA"), QStringLiteral("FALSE"));
    // Kept for the next entry: the number, disabled, and the date, frozen.
    EXPECT_EQ(s->edTransacao->ValorInteger(), transacao);
    EXPECT_FALSE(s->edTransacao->isEnabled());
    EXPECT_TRUE(s->lbDATA->Congelado());
    EXPECT_EQ(s->dtDATA->GetData(), QDate(2024, 3, 15));

    digita(d, Digitacao::de(0, kBanco, "100,00"));
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(txt(d.takeMessages()), txt(QStringList())) << "the current transaction is not announced again";
    const qint64 segundo = ultimaChave();
    // After a refused post ultimaChave() would still give the first entry, whose transaction
    // number and open flag would satisfy the two checks that follow.
    ASSERT_NE(segundo, primeiro);
    EXPECT_EQ(texto(segundo, "BDTRANSACAO").toLongLong(), transacao);
    EXPECT_EQ(texto(segundo, "BDTRANFECHADA"), QStringLiteral("FALSE"));
    EXPECT_EQ(s->edTransacao->ValorInteger(), transacao);

    digita(d, Digitacao::de(0, kReceita, "200,00"));
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(txt(d.takeMessages()), txt(QStringList()));
    const qint64 terceiro = ultimaChave();
    EXPECT_EQ(texto(terceiro, "BDTRANSACAO").toLongLong(), transacao);
    // Counting by transaction covers the two earlier rows too: both were stored with FALSE, so the
    // closing post has to rewrite them and not just mark its own row.
    EXPECT_EQ(contagem(QStringLiteral("ZORV_EMPRESAS_TLAN"),
                       QStringLiteral("BDTRANSACAO = ? AND BDTRANFECHADA = 'TRUE'"), {transacao}),
              3);
    // Closed: the next entry starts afresh.
    EXPECT_TRUE(s->edTransacao->text().isEmpty());
    EXPECT_FALSE(s->lbDATA->Congelado());
    // The emptied field is not enough: the number is also held in this record, and a value other
    // than 0 here would mean the transaction is still held for the next entry.
    EXPECT_EQ(s->FTransacao->FRecordTransacao.Transacao, 0);
    esperaSaldosCorretos();
}

// A transaction the user left open is announced when the screen is opened
// again on its company, and the next entries go into it until it balances.
TEST_P(LancamentoGravacao, OpenTransactionOfTheUserIsAnnouncedAndContinued)
{
    // The entry is posted through the manager without the screen, then given number 500 and the
    // open flag by hand. It has to be stored before the company is typed, since that is when the
    // screen looks for an open transaction.
    const qint64 deixado = lanca(QDate(2024, 3, 14), kAluguel, 0, QStringLiteral("300,00"), QStringLiteral("Aluguel"), 1);
    altera(deixado, QStringLiteral("BDTRANSACAO"), 500);
    altera(deixado, QStringLiteral("BDTRANFECHADA"), QStringLiteral("FALSE"));
    const QString aviso =
        QStringLiteral("A transação Sped 500 está aberta com o seu usuário. A mesma será carregada para que seja "
                       "concluída.");

    ScreenDriver d;
    TfrLancamento *s = abre(d);
    // Key 0 starts a new entry. The notice, the transaction number and its frozen date are all
    // expected from this one step, before anything else is typed.
    digitaChave(d, kEmpresa, 0);
    EXPECT_EQ(txt(d.takeMessages()), txt(QStringList{aviso}));
    EXPECT_EQ(s->edTransacao->ValorInteger(), 500);
    EXPECT_FALSE(s->edTransacao->isEnabled());
    EXPECT_EQ(s->dtDATA->GetData(), QDate(2024, 3, 14)) << "the transaction's date";
    EXPECT_TRUE(s->lbDATA->Congelado());

    digita(d, Digitacao::de(0, kBanco, "100,00"));
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(txt(d.takeMessages()), txt(QStringList()));
    const qint64 segundo = ultimaChave();
    ASSERT_NE(segundo, deixado);
    EXPECT_EQ(texto(segundo, "BDTRANSACAO").toLongLong(), 500);
    // The same default typing is stored with 15/03/2024 elsewhere in this suite, so 14/03/2024
    // here shows that the date of the open transaction prevails.
    EXPECT_EQ(texto(segundo, "BDDATA").left(10), QStringLiteral("2024-03-14"));
    EXPECT_EQ(texto(segundo, "BDTRANFECHADA"), QStringLiteral("FALSE"));
    EXPECT_EQ(s->edTransacao->ValorInteger(), 500) << "still open, kept for the next entry";

    digita(d, Digitacao::de(0, kBanco, "200,00"));
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(txt(d.takeMessages()), txt(QStringList()));
    // The debit of 300,00 left behind is met by 100,00 plus 200,00, so the entry posted before the
    // screen was opened must be closed along with the two typed ones.
    EXPECT_EQ(contagem(QStringLiteral("ZORV_EMPRESAS_TLAN"),
                       QStringLiteral("BDCODEMP = 1 AND BDTRANSACAO = 500 AND BDTRANFECHADA = 'TRUE'")),
              3);
    EXPECT_EQ(lancamentos(), 3);
    EXPECT_TRUE(s->edTransacao->text().isEmpty());
    EXPECT_EQ(s->FTransacao->FRecordTransacao.Transacao, 0);
    esperaSaldosCorretos();
}

// What the announced transaction puts on screen is not the user's typing:
// an existing entry is loaded at once, without asking to abandon changes.
TEST_P(LancamentoGravacao, AnnouncedTransactionLetsAnotherEntryLoadWithoutQuestion)
{
    const qint64 deixado = lanca(QDate(2024, 3, 14), kAluguel, 0, QStringLiteral("300,00"), QStringLiteral("Aluguel"), 1);
    altera(deixado, QStringLiteral("BDTRANSACAO"), 500);
    altera(deixado, QStringLiteral("BDTRANFECHADA"), QStringLiteral("FALSE"));
    // This second entry belongs to a closed transaction of its own, 600, so that its number cannot
    // be confused with the announced 500.
    const qint64 outro = lanca(QDate(2024, 3, 5), kCaixa, kReceita, QStringLiteral("50,00"), QStringLiteral("Venda"), 1);
    altera(outro, QStringLiteral("BDTRANSACAO"), 600);
    altera(outro, QStringLiteral("BDTRANFECHADA"), QStringLiteral("TRUE"));

    ScreenDriver d;
    TfrLancamento *s = abre(d);
    digitaChave(d, kEmpresa, outro);
    // The whole list is compared, so a question about abandoning changes would appear as a second
    // message and fail the case.
    EXPECT_EQ(txt(d.takeMessages()),
              txt(QStringList{QStringLiteral("A transação Sped 500 está aberta com o seu usuário. A mesma será "
                                             "carregada para que seja concluída.")}));
    EXPECT_EQ(s->edVALOR->GetValor(), Currency(50));
    EXPECT_EQ(s->dtDATA->GetData(), QDate(2024, 3, 5));
    // Loading the entry replaces the announced transaction in memory: 600 is held now, not 500.
    EXPECT_EQ(s->FTransacao->FRecordTransacao.Transacao, 600);
}

TEST_P(LancamentoGravacao, ManualNumberingAsksBeforeClosingTheTransaction)
{
    // Written before the screen is opened, so the setting is in place whenever the screen reads
    // the company.
    Sql::exec(conn(), QStringLiteral("UPDATE TEMPRESAS SET BDTRANSACAOMANUAL = 'TRUE' WHERE BDCODEMP = 1"));
    ScreenDriver d;
    TfrLancamento *s = abreEmpresa(d);
    digita(d, Digitacao::de(kCaixa, kReceita));
    d.takeMessages();
    // The question is raised inside the click, so the answer has to be waiting by then.
    d.answer(mrNo);
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(txt(d.takeMessages()),
              txt(QStringList{QStringLiteral("O valor a débito fecha com o a crédito. Deseja fechar a transação?")}));
    // Declining affects the closing alone. The entry is stored all the same, and its transaction
    // stays open although debit and credit are equal.
    const qint64 chave = ultimaChave();
    EXPECT_EQ(texto(chave, "BDTRANFECHADA"), QStringLiteral("FALSE"));
    // Not closed: the transaction stays on screen.
    EXPECT_EQ(s->edTransacao->ValorInteger(), texto(chave, "BDTRANSACAO").toLongLong());
}

// Changing an entry on this screen stores its altered type, who changed it
// and when; its value moves in its transaction's totals.
TEST_P(LancamentoGravacao, AlteringStoresTheAlteredTypeAndMovesTheTransactionTotals)
{
    // Each pair is the stored type before and after the change. Types 1 and 1000 stay as they are,
    // while 2 becomes 1000, 9 becomes 24, 11 becomes 25 and 40 becomes 41.
    const struct {
        int antes;
        int depois;
    } tipos[] = {{1, 1}, {2, 1000}, {9, 24}, {11, 25}, {1000, 1000}, {40, 41}};
    for (const auto &t : tipos) {
        SCOPED_TRACE(t.antes);
        const qint64 chave = lanca(QDate(2024, 3, 10), kCaixa, kReceita, QStringLiteral("50,00"),
                                   QStringLiteral("Original"), 1, t.antes);
        // A new driver and screen for each type keep the transaction held by one screen from
        // reaching the next; the entries themselves pile up in the same database.
        ScreenDriver d;
        TfrLancamento *s = abre(d);
        digitaChave(d, kEmpresa, chave);
        d.takeMessages();
        // Makes sure the stored entry was loaded; otherwise the new value would be typed into a
        // fresh entry and the later checks would mislead.
        ASSERT_EQ(s->edVALOR->GetValor(), Currency(50));
        d.fill(QStringLiteral("edVALOR"), QStringLiteral("60,00"));
        d.click(QStringLiteral("spOK"));
        EXPECT_EQ(txt(d.takeMessages()), txt(QStringList()));
        EXPECT_EQ(valorDe(chave), Currency(60));
        EXPECT_EQ(texto(chave, "BDTIPOLAN").toInt(), t.depois);
        EXPECT_EQ(texto(chave, "BDCODUSUALTERACAO"), QStringLiteral("7"));
        EXPECT_FALSE(texto(chave, "BDDATALANALT").isEmpty());
        EXPECT_EQ(texto(chave, "BDHORALANALT").size(), 8);
    }
    // Checked once over all the altered entries, so a balance that kept the old 50,00 beside the
    // new 60,00 of any type shows up here.
    esperaSaldosCorretos();

    // A transaction of a debit and a credit entry of 100,00, closed.
    const qint64 debito = lanca(QDate(2024, 3, 12), kCaixa, 0, QStringLiteral("100,00"), QStringLiteral("D"), 1);
    const qint64 credito = lanca(QDate(2024, 3, 12), 0, kReceita, QStringLiteral("100,00"), QStringLiteral("C"), 1);
    for (qint64 k : {debito, credito}) {
        altera(k, QStringLiteral("BDTRANSACAO"), 900);
        altera(k, QStringLiteral("BDTRANFECHADA"), QStringLiteral("TRUE"));
    }
    ScreenDriver d;
    TfrLancamento *s = abre(d);
    digitaChave(d, kEmpresa, debito);
    d.takeMessages();
    d.fill(QStringLiteral("edVALOR"), QStringLiteral("110,00"));
    d.takeMessages();
    d.click(QStringLiteral("spOK"));
    // Other messages are tolerated at this point; only one that reports a refused save fails the
    // case.
    for (const QString &m : d.takeMessages())
        EXPECT_FALSE(m.startsWith(QStringLiteral("Não foi possível"))) << txt(m);
    // The entry's former 100,00 has to leave the debit total before the new 110,00 enters it.
    // Adding without removing would give 210,00.
    EXPECT_EQ(s->FTransacao->FRecordTransacao.VlrDebito, Currency(110));
    EXPECT_EQ(s->FTransacao->FRecordTransacao.VlrCredito, Currency(100));
    // It no longer balances: open on both entries, and kept on screen.
    EXPECT_EQ(texto(debito, "BDTRANFECHADA"), QStringLiteral("FALSE"));
    // The credit entry was not loaded or edited, yet it must be reopened too, because the flag is
    // repeated on each row of the transaction.
    EXPECT_EQ(texto(credito, "BDTRANFECHADA"), QStringLiteral("FALSE"));
    EXPECT_EQ(s->edTransacao->ValorInteger(), 900);
    esperaSaldosCorretos();
}

// Altering a reconciled entry asks whether to undo the reconciliation; the
// answer goes into the audit with the accounts the entry was reconciled on.
TEST_P(LancamentoGravacao, ReconciledEntryAsksAndRecordsTheAnswer)
{
    // With "Sim" the flag is cleared and the audit gains a line naming the account; with "Não" the
    // flag stays TRUE, even though the debit account has changed, and that line is absent.
    const struct {
        int resposta;
        const char *conciliado;
        const char *linhas;
    } casos[] = {
        {mrYes, "FALSE",
         "Lançamento: %1\nOpção escolhida para desconciliação: [Sim]\nConta a débito [10] desconciliada."},
        {mrNo, "TRUE", "Lançamento: %1\nOpção escolhida para desconciliação: [Não]"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.resposta);
        const qint64 chave =
            lanca(QDate(2024, 3, 11), kCaixa, kReceita, QStringLiteral("40,00"), QStringLiteral("Conciliado"), 1);
        // Only the debit side is marked, which is why the question speaks of the debit and the
        // audit names a single account.
        altera(chave, QStringLiteral("BDCONCD"), QStringLiteral("TRUE"));
        altera(chave, QStringLiteral("BDTIPOCONC"), 1);
        ScreenDriver d;
        abre(d);
        digitaChave(d, kEmpresa, chave);
        d.takeMessages();
        // The debit goes from 10 to 11, while the expected audit names 10: the account recorded is
        // the one the entry had before the change.
        d.fill(QStringLiteral("edDebito"), QString::number(kBanco));
        d.takeMessages();
        d.answer(c.resposta);
        d.click(QStringLiteral("spOK"));
        EXPECT_EQ(txt(d.takeMessages()),
                  txt(QStringList{QStringLiteral("ana, você está alterando um lançamento que está conciliado a "
                                                 "débito.\n\nDeseja desconciliar o lançamento?")}));
        EXPECT_EQ(texto(chave, "BDDEBITO").toInt(), kBanco);
        EXPECT_EQ(texto(chave, "BDCONCD"), QString::fromLatin1(c.conciliado));
        // Both answers run against the same database, so the first round's audit row is still
        // there in the second. Taking the highest code picks the row of the current round.
        const QString audit =
            Sql::scalar(conn(), QStringLiteral("SELECT BDTEXTO FROM ZORV_LOG_EVENT WHERE BDACAO = 2 AND BDTEXTO LIKE ? "
                                               "ORDER BY BDCODIGO DESC LIMIT 1"),
                        {QStringLiteral("%desconcilia%")})
                .toString();
        // The expected lines hold accented letters and are read as UTF-8; %1 is replaced by the
        // key of this round's entry.
        EXPECT_EQ(txt(audit), txt(QString::fromUtf8(c.linhas).arg(chave)));
    }
}

// "Não" to an apportionment that does not reach the value keeps the entry
// and its split on screen, unsaved; "Sim" saves both.
TEST_P(LancamentoGravacao, IncompleteApportionmentIsKeptWhenTheUserDeclines)
{
    ScreenDriver d;
    TfrLancamento *s = abreEmpresa(d);
    digita(d, Digitacao::de(kAluguel, kBanco, "100,00"));
    // This is the screen's own set of debit split rows, so what is appended here is what the post
    // examines and saves.
    TLancamentoCentroCustoMGR *rateio = s->FLanCC_DEBDAO;
    // Two rows of 30,00 cover 60,00 of the 100,00 typed, leaving 40,00 unassigned, which brings up
    // the question. Both belong to plan 1 and differ in the centre. BDCHAVE is not set, because
    // the entry has no key yet.
    for (const auto &[centro, valor] : {std::pair{1, 30}, std::pair{2, 30}}) {
        rateio->Append();
        rateio->FN("BDCODEMP").SetAsInteger(kEmpresa);
        rateio->FN("BDCODCENTRO").SetAsInteger(1);
        rateio->FN("BDDEBCRE").SetAsInteger(0);
        rateio->FN("BDCODTPCC").SetAsInteger(centro);
        rateio->FN("BDVALOR").SetAsCurrency(Currency(valor));
        rateio->Post();
    }
    d.takeMessages();
    const QString pergunta = QStringLiteral("Rateio a débito não fechou 100%, deseja salvar mesmo assim?");
    d.answer(mrNo);
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(txt(d.takeMessages()), txt(QStringList{pergunta}));
    EXPECT_EQ(lancamentos(), 0);
    EXPECT_EQ(rateio->RecordCount(), 2) << "the split is kept to be put right";
    EXPECT_EQ(txt(d.focusedName()), "edVALOR");

    // Nothing is typed again between the two attempts, so the second click can succeed only if the
    // entry and both rows survived the refusal.
    d.answer(mrYes);
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(txt(d.takeMessages()), txt(QStringList{pergunta}));
    ASSERT_EQ(lancamentos(), 1);
    // The rows are found by the entry's key although they were appended without one, so the post
    // must have filled it in.
    EXPECT_EQ(contagem(QStringLiteral("ZORV_EMPRESAS_TLCC"), QStringLiteral("BDCODEMP = 1 AND BDCHAVE = ?"),
                       {ultimaChave()}),
              2);
    esperaSaldosCorretos();
}

// "CC 100%": the whole value of each side to the one cost centre typed for
// it, stored with the entry as its split row and kept in the cost-centre
// balances.
TEST_P(LancamentoGravacao, DirectCostCentreIsStoredWithTheEntryAndItsBalance)
{
    ScreenDriver d;
    TfrLancamento *s = abreEmpresa(d);
    // The fields are filled one by one rather than through digita(), because each cost centre is
    // typed right after the account it belongs to.
    d.fill(QStringLiteral("dtDATA"), QStringLiteral("15/03/2024"));
    d.click(QStringLiteral("spCC100"));
    ASSERT_TRUE(s->spCC100->isChecked());
    d.fill(QStringLiteral("edDebito"), QString::number(kAluguel));
    // Checked before typing into the field, so that a field left disabled is reported here instead
    // of as a wrong split row below.
    ASSERT_TRUE(s->edCCD->isEnabled());
    d.fill(QStringLiteral("edCCD"), QStringLiteral("2"));
    d.fill(QStringLiteral("edCredito"), QString::number(kBanco));
    ASSERT_TRUE(s->edCCC->isEnabled());
    d.fill(QStringLiteral("edCCC"), QStringLiteral("1"));
    d.fill(QStringLiteral("edVALOR"), QStringLiteral("120,00"));
    d.fill(QStringLiteral("edCODTPHI"), QStringLiteral("1"));
    d.type(QStringLiteral("edCOMPL"), QStringLiteral("Aluguel de março"));
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(txt(d.takeMessages()), txt(QStringList()));

    ASSERT_EQ(lancamentos(), 1);
    const qint64 chave = ultimaChave();
    QStringList rateio;
    // Ordering by side puts the debit row (0) before the credit row (1). The first line expected,
    // 0;1;2;120,00, therefore reads as debit, plan 1, centre 2 and the full value.
    QSqlQuery q = Sql::query(conn(),
                             QStringLiteral("SELECT BDDEBCRE, BDCODCENTRO, BDCODTPCC, BDVALOR FROM ZORV_EMPRESAS_TLCC "
                                            "WHERE BDCODEMP = 1 AND BDCHAVE = ? ORDER BY BDDEBCRE"),
                             {chave});
    while (q.next())
        rateio << QStringLiteral("%1;%2;%3;%4")
                      .arg(q.value(0).toInt())
                      .arg(q.value(1).toInt())
                      .arg(q.value(2).toInt())
                      .arg(Currency::fromRaw(q.value(3).toLongLong()).format(2));
    EXPECT_EQ(txt(rateio), txt(QStringList{QStringLiteral("0;1;2;120,00"), QStringLiteral("1;1;1;120,00")}));
    // The balance is kept by company, account, centre and month, with March 2024 written as
    // 202403. The column holds the raw integer of the amount, hence the comparison with raw()
    // instead of a formatted value.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDVLRDEB FROM ZORV_SALDOS_CC WHERE BDCODEMP = 1 AND "
                                                 "BDCODTPLA = ? AND BDCODTPCC = 2 AND BDANOMES = 202403"),
                          {kAluguel})
                  .toLongLong(),
              Currency(120).raw());
    // The credit goes to account 11 with centre 1. The two sides use different centres, so
    // swapping them would be noticed.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDVLRCRE FROM ZORV_SALDOS_CC WHERE BDCODEMP = 1 AND "
                                                 "BDCODTPLA = ? AND BDCODTPCC = 1 AND BDANOMES = 202403"),
                          {kBanco})
                  .toLongLong(),
              Currency(120).raw());
    esperaSaldosCorretos();
}

TEST_P(LancamentoGravacao, LongComplementIsKeptWholeOutsideTheEntryRow)
{
    // The fragment has 58 characters, its final space included, so five repeats give 290.
    const QString longo = QStringLiteral("Pagamento da nota fiscal 123 conforme contrato de locação ").repeated(5);
    ScreenDriver d;
    TfrLancamento *s = abreEmpresa(d);
    Digitacao l = Digitacao::de(kAluguel, kBanco);
    l.complemento = longo;
    digita(d, l);
    d.click(QStringLiteral("spOK"));
    const qint64 chave = ultimaChave();
    ASSERT_GT(chave, 0);
    // For such an entry the row's own column is blank, so code that reads BDCOMPL alone sees no
    // complement; the full text comes from ComplementoCompleto.
    EXPECT_TRUE(texto(chave, "BDCOMPL").isEmpty());
    EXPECT_EQ(txt(TZORV_EMPRESAS_TLAN_COMPLMGR::ComplementoCompleto(conn(), kEmpresa, chave)), txt(longo));

    // Shortened: back in the row, the long row gone.
    digitaChave(d, kEmpresa, chave);
    d.takeMessages();
    // Replaces the whole text at once, so nothing of the long complement remains in front of the
    // new one.
    s->edCOMPL->setPlainText(QStringLiteral("Aluguel de março"));
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(texto(chave, "BDCOMPL"), QStringLiteral("Aluguel de março"));
    EXPECT_EQ(contagem(QStringLiteral("ZORV_EMPRESAS_TLAN_COMPL"), QStringLiteral("BDCODEMP = 1 AND BDCHAVE = ?"),
                       {chave}),
              0);
}

// A post refused by the entry store (an archived period) leaves nothing:
// neither the entry nor its key nor its transaction number.
TEST_P(LancamentoGravacao, RefusedCommitReservesNothing)
{
    // The archived range ends on 31/03/2024 and the typed date of 15/03/2024 falls inside it, so
    // the refusal comes from the store and not from a missing field.
    TArquivamentoContabil::Arquivar(conn(), kEmpresa, QDate(2024, 1, 1), QDate(2024, 3, 31));
    const qint64 reservada = ultimaChaveReservada();
    ScreenDriver d;
    TfrLancamento *s = abreEmpresa(d);
    digita(d, Digitacao::de(kCaixa, kReceita));
    d.takeMessages();
    d.click(QStringLiteral("spOK"));
    const QStringList mensagens = d.takeMessages();
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens.first().startsWith(QStringLiteral("Não foi possível gravar o registro."))) << txt(mensagens);
    EXPECT_EQ(lancamentos(), 0);
    EXPECT_EQ(ultimaChaveReservada(), reservada);
    // Counts insertions in any table, so an audit row that outlived the refused entry would be
    // found too.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_LOG_EVENT WHERE BDACAO = 1")).toInt(), 0);
    // The screen still holds what was typed, ready to be put right.
    EXPECT_EQ(s->edDebito->ValorInteger(), kCaixa);
    // An empty key field means the next attempt asks for a key again instead of reusing one that
    // was never kept.
    EXPECT_TRUE(s->edCHAVE->text().isEmpty());
    EXPECT_EQ(s->FTransacao->FRecordTransacao.Transacao, 0);
}

// What follows the entry is written in the entry's own transaction: when
// the SPED transaction cannot be brought to the new date (its other entry
// lies in a period locked meanwhile), the new entry is not saved either.
TEST_P(LancamentoGravacao, FailureAfterTheEntryUndoesTheWholePost)
{
    ScreenDriver d;
    TfrLancamento *s = abreEmpresa(d);
    digita(d, Digitacao::de(kCaixa, 0, "100,00"));
    d.click(QStringLiteral("spOK"));
    ASSERT_EQ(lancamentos(), 1);
    const qint64 primeiro = ultimaChave();
    // Taken after the first post, so it already includes that entry's key and any increase later
    // on could come only from the failed one.
    const qint64 reservada = ultimaChaveReservada();
    TNovoBloqueio bloqueio;
    bloqueio.empresa = kEmpresa;
    bloqueio.dataInicial = QDate(2024, 3, 1);
    bloqueio.dataFinal = QDate(2024, 3, 31);
    bloqueio.motivo = QStringLiteral("Março fechado");
    // The lock has to follow the first post: that entry is dated 15/03/2024 and lies within the
    // locked month.
    TBloqLanMGR::Bloquear(conn(), bloqueio);

    // The open transaction froze the date, and it must be released before 05/04/2024 can be typed.
    s->lbDATA->Congelar(false);
    Digitacao l = Digitacao::de(0, kReceita, "100,00");
    l.data = QStringLiteral("05/04/2024");
    digita(d, l);
    d.takeMessages();
    // Accepting the date change takes the post past the question to the step that fails, moving
    // the first entry out of the locked month.
    d.answer(mrYes);
    d.click(QStringLiteral("spOK"));
    const QStringList mensagens = d.takeMessages();
    ASSERT_EQ(mensagens.size(), 2) << txt(mensagens);
    EXPECT_EQ(txt(mensagens.at(0)), txt(QStringLiteral("A data do lançamento está diferente da informada na transação "
                                                       "Sped. Deseja continuar o lançamento e alterar a data desta "
                                                       "transação?")));
    EXPECT_TRUE(mensagens.at(1).startsWith(
        QStringLiteral("O lançamento não foi gravado e nada foi alterado no banco de dados.")))
        << txt(mensagens.at(1));
    EXPECT_EQ(lancamentos(), 1);
    EXPECT_EQ(texto(primeiro, "BDDATA").left(10), QStringLiteral("2024-03-15"));
    // The credit of 100,00 would have balanced the transaction, so FALSE shows that the closing
    // was undone together with the entry and the new date.
    EXPECT_EQ(texto(primeiro, "BDTRANFECHADA"), QStringLiteral("FALSE"));
    EXPECT_EQ(ultimaChaveReservada(), reservada);
    esperaSaldosCorretos();
}

TEST_P(LancamentoGravacao, TransactionOfAGeneratedEntryIsRefusedOnLeavingItsField)
{
    // Type 10 is the one the refusal below describes as the zeroing of the result accounts; the
    // transaction number is added to the stored row afterwards.
    const qint64 gerado = lanca(QDate(2024, 3, 1), kCaixa, kReceita, QStringLiteral("5,00"), QStringLiteral("Z"), 1, 10);
    altera(gerado, QStringLiteral("BDTRANSACAO"), 77);
    ScreenDriver d;
    TfrLancamento *s = abreEmpresa(d);
    // The transaction field is opened through the label's click handler; the next check makes sure
    // it accepts typing.
    s->lbTransacaoClick();
    ASSERT_TRUE(s->edTransacao->isEnabled());
    // spOK is not clicked in this case: filling the field is enough to bring the refusal, return
    // the focus to it and leave no transaction held.
    d.fill(QStringLiteral("edTransacao"), QStringLiteral("77"));
    EXPECT_EQ(txt(d.takeMessages()),
              txt(QStringList{QStringLiteral("Esta transação Sped pertence a um lançamento do tipo 'Zeramento das "
                                             "contas de resultado' e ela não pode ser utilizada.")}));
    EXPECT_EQ(txt(d.focusedName()), "edTransacao");
    EXPECT_EQ(s->FTransacao->FRecordTransacao.Transacao, 0);
}

// With the automatic reconciliation on, the entries of an account that
// reconciles automatically and carry the same document are reconciled once
// their debits meet their credits.
TEST_P(LancamentoGravacao, AutomaticReconciliationAfterThePostClosesMatchingDocuments)
{
    // Only account 11 is set to reconcile automatically, so just the sides of the entries that use
    // it are expected to change.
    Sql::exec(conn(), QStringLiteral("UPDATE PLANOS_TPLA SET BDCONCILIAAUTOMATICA = 'TRUE' WHERE BDCODTPLA = ?"),
              {kBanco});
    ScreenDriver d;
    TfrLancamento *s = abreEmpresa(d);
    // The button is a toggle, so clicking it when it is already on would turn the reconciliation
    // off.
    if (!s->spConciliacaoAut->isChecked())
        d.click(QStringLiteral("spConciliacaoAut"));
    ASSERT_TRUE(s->spConciliacaoAut->isChecked());
    Digitacao deposito = Digitacao::de(kBanco, kReceita, "100,00");
    deposito.documento = QStringLiteral("NF10");
    digita(d, deposito);
    d.click(QStringLiteral("spOK"));
    const qint64 primeiro = ultimaChave();
    EXPECT_EQ(texto(primeiro, "BDCONCD"), QStringLiteral("FALSE")) << "alone it does not balance";

    // Account 11 received 100,00 as a debit under NF10, and this entry credits it with 100,00
    // under the same document, so the two cancel out.
    Digitacao pagamento = Digitacao::de(kAluguel, kBanco, "100,00");
    pagamento.documento = QStringLiteral("NF10");
    digita(d, pagamento);
    d.click(QStringLiteral("spOK"));
    const qint64 segundo = ultimaChave();
    ASSERT_NE(segundo, primeiro);
    EXPECT_EQ(texto(primeiro, "BDCONCD"), QStringLiteral("TRUE"));
    EXPECT_EQ(texto(segundo, "BDCONCC"), QStringLiteral("TRUE"));
    // The debit side of this entry is account 60, which does not reconcile automatically, so it
    // stays unmarked while the credit side is marked.
    EXPECT_EQ(texto(segundo, "BDCONCD"), QStringLiteral("FALSE"));
    // The screen's reconciliation flag must be down again once the post is over.
    EXPECT_FALSE(s->Conciliacao);
}

// The explanatory note is kept apart from the entry; emptying it removes it.
TEST_P(LancamentoGravacao, ExplanatoryNoteIsStoredAndRemovedWhenEmptied)
{
    ScreenDriver d;
    TfrLancamento *s = abreEmpresa(d);
    digita(d, Digitacao::de(kCaixa, kReceita));
    if (!s->spNe->isChecked())
        d.click(QStringLiteral("spNe"));
    ASSERT_TRUE(s->edDESCRICAO->isEnabled());
    d.type(QStringLiteral("edDESCRICAO"), QStringLiteral("Venda ao cliente Alfa, conforme contrato."));
    d.click(QStringLiteral("spOK"));
    const qint64 chave = ultimaChave();
    // Queries the table at each call, so the same helper shows the note after the first post and
    // its absence after the second.
    auto nota = [&] {
        return Sql::scalar(conn(), QStringLiteral("SELECT BDDESCRICAO FROM ZORV_EMPRESAS_TLANNE WHERE BDCODEMP = 1 AND "
                                                  "BDCHAVE = ?"),
                           {chave});
    };
    EXPECT_EQ(nota().toString(), QStringLiteral("Venda ao cliente Alfa, conforme contrato."));

    digitaChave(d, kEmpresa, chave);
    d.takeMessages();
    // Loading an entry that has a note must enable the field by itself; spNe is not clicked again
    // here.
    ASSERT_TRUE(s->edDESCRICAO->isEnabled());
    s->edDESCRICAO->clear();
    d.click(QStringLiteral("spOK"));
    EXPECT_TRUE(nota().isNull());
}

// GoogleTest does not run TEST_P cases until their suite is instantiated. This line does it for
// the whole suite, so a case added above needs no registration of its own.
ZORV_ON_EACH_BACKEND(LancamentoGravacao);

} // namespace
} // namespace zorv::test
