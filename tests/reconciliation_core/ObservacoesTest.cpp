// The notes on entry sides: loading the period's notes, editing them in the
// cache, and writing them alone or inside a caller's transaction.

#include "tests/reconciliation_core/ConciliacaoFixture.h"

#include "platform/db/Transaction.h"

namespace zorv::test {
namespace {

// Checks that notes on entry sides are loaded, edited in memory and written back, on each database
// backend. SetUp posts the bank entries, stores four notes by plain SQL and gives obs the
// parameters that limit its load. Each test then loads the cache, edits it and writes it with
// CommitRetanning. The outcome is compared with gravadas, which reads the table directly past the
// cache, and in the first test also with the audit rows that registrosLog counts.
class ObservacoesTest : public ConciliacaoTest {
protected:
    void SetUp() override
    {
        // The base creates obs and montaBanco fills chaves, so both must run before nota can look
        // up an entry by name.
        ConciliacaoTest::SetUp();
        montaBanco();
        // e1 debit (in), e1 credit (the other account), a note before the
        // period and one of the other company.
        nota(1, "e1", 0, "conferido no extrato");
        nota(1, "e1", 1, "lado de vendas");
        nota(1, "antes", 0, "fevereiro");
        nota(2, "e7", 0, "filial");
        obs->FParametersList = parametrosBanco();
    }
    // The entry must already be posted through lanca, since an unknown name looks up as key 0.
    // lado is 0 for debit and 1 for credit.
    void nota(int empresa, const char *nome, int lado, const char *texto)
    {
        Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_EMPRESAS_TOBS (BDCODEMP, BDCHAVE, BDDEBCRE, BDOBSERVACAO) "
                                         "VALUES (?, ?, ?, ?)"),
                  {empresa, chaves.value(QString::fromLatin1(nome)), lado, QString::fromUtf8(texto)});
    }
    // The stored notes of company 1 as "name:side=text", sorted.
    QStringList gravadas()
    {
        QStringList out;
        QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDCHAVE, BDDEBCRE, BDOBSERVACAO FROM ZORV_EMPRESAS_TOBS "
                                                        "WHERE BDCODEMP = 1"));
        while (q.next())
            out << QStringLiteral("%1:%2=%3").arg(nomes.value(qMakePair(1, q.value(0).toLongLong())), q.value(1).toString(),
                                                  q.value(2).toString());
        // Sorting the finished text makes the expected lists independent of the order in which the
        // database returns rows.
        out.sort();
        return out;
    }
    qint64 registrosLog()
    {
        return count(QStringLiteral("ZORV_LOG_EVENT"), QStringLiteral("BDTABELA = 'ZORV_EMPRESAS_TOBS'"));
    }
};

TEST_P(ObservacoesTest, TheCacheHoldsThePeriodsNotesAndItsChangesUntilCommitted)
{
    // Of the four stored notes only e1's debit side qualifies: its credit side is on the sales
    // account, "antes" is dated 28/02 and e7 belongs to company 2, while the parameters ask for
    // the bank, March and company 1.
    obs->CarregarObservacoes();
    EXPECT_EQ(obs->RecordCount(), 1) << "only the account's sides of the period and companies";
    EXPECT_EQ(obs->GetObservacao(1, int(chaves.value("e1")), 0), QStringLiteral("conferido no extrato"));
    EXPECT_TRUE(obs->GetObservacao(1, int(chaves.value("e1")), 1).isNull());
    EXPECT_FALSE(obs->HasChanges());

    obs->SetObservacao(1, int(chaves.value("e2")), 1, QStringLiteral("aguardando comprovante"));
    obs->SetObservacao(1, int(chaves.value("e1")), 0, QStringLiteral("conferido"));
    // A null text still makes a record, so the delete below finds one and returns true, while e3
    // has none and gives false. Added and deleted before the commit, e4 leaves nothing to write,
    // so the commit counts only e2 and e1.
    obs->SetObservacao(1, int(chaves.value("e4")), 0, QString());
    EXPECT_TRUE(obs->DeleteObservacao(1, int(chaves.value("e4")), 0));
    EXPECT_FALSE(obs->DeleteObservacao(1, int(chaves.value("e3")), 0));
    EXPECT_TRUE(obs->HasChanges());
    EXPECT_EQ(gravadas().size(), 3) << "nothing written before the commit";

    const qint64 logAntes = registrosLog();
    EXPECT_EQ(obs->CommitRetanning(), 2);
    EXPECT_FALSE(obs->HasChanges());
    EXPECT_EQ(gravadas(), (QStringList{"antes:0=fevereiro", "e1:0=conferido", "e1:1=lado de vendas",
                                       "e2:1=aguardando comprovante"}));
    EXPECT_EQ(registrosLog(), logAntes + 1);
    const QString texto = Sql::scalar(conn(), QStringLiteral("SELECT BDTEXTO FROM ZORV_LOG_EVENT WHERE BDTABELA = "
                                                             "'ZORV_EMPRESAS_TOBS' ORDER BY BDCODIGO DESC LIMIT 1"))
                              .toString();
    EXPECT_TRUE(texto.contains(QStringLiteral("aguardando comprovante"))) << texto.toStdString();

    // A delete reaches the table too; with the log switched off nothing is
    // audited.
    obs->FGravaLog = false;
    EXPECT_TRUE(obs->DeleteObservacao(1, int(chaves.value("e2")), 1));
    EXPECT_EQ(obs->CommitRetanning(), 1);
    EXPECT_EQ(gravadas(), (QStringList{"antes:0=fevereiro", "e1:0=conferido", "e1:1=lado de vendas"}));
    EXPECT_EQ(registrosLog(), logAntes + 1);
    EXPECT_EQ(obs->CommitRetanning(), 0);

    // Reloading drops what was not committed.
    obs->SetObservacao(1, int(chaves.value("e3")), 1, QStringLiteral("esquecida"));
    obs->CarregarObservacoes();
    EXPECT_FALSE(obs->HasChanges());
    EXPECT_FALSE(obs->TemObservacao(1, int(chaves.value("e3")), 1));
    EXPECT_THROW(obs->SetObservacao(1, int(chaves.value("e3")), 2, QStringLiteral("x")), EConciliacao);
}

TEST_P(ObservacoesTest, InsideTheCallersTransactionTheCacheWaitsForItsOutcome)
{
    obs->CarregarObservacoes();
    obs->SetObservacao(1, int(chaves.value("e2")), 1, QStringLiteral("pendente"));
    {
        Transaction tx(conn());
        // Inside an open transaction the rows are written but the cache keeps its changes marked,
        // because the caller can still roll back.
        EXPECT_EQ(obs->CommitRetanning(), 1);
        // The caller fails after the notes were written.
        tx.rollback();
    }
    EXPECT_EQ(gravadas().size(), 3) << "the note went with the rolled-back transaction";
    EXPECT_TRUE(obs->HasChanges()) << "and stays pending in the cache";

    {
        Transaction tx(conn());
        EXPECT_EQ(obs->CommitRetanning(), 1);
        tx.commit();
    }
    // Only the caller knows that its commit succeeded, so it reports it here, which clears the
    // changes that CommitRetanning left pending.
    obs->ConfirmarCommitRetanning();
    EXPECT_FALSE(obs->HasChanges());
    EXPECT_TRUE(gravadas().contains(QStringLiteral("e2:1=pendente")));
}

TEST_P(ObservacoesTest, ANoteChangedByAnotherSessionIsNotOverwritten)
{
    obs->CarregarObservacoes();
    obs->SetObservacao(1, int(chaves.value("e1")), 0, QStringLiteral("minha versão"));
    // Changing the row by SQL after the load plays the other session: the cache was loaded with
    // "conferido no extrato", which the row no longer holds when the commit comes.
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMPRESAS_TOBS SET BDOBSERVACAO = 'outra versão' WHERE BDCODEMP = 1 "
                                     "AND BDCHAVE = ? AND BDDEBCRE = 0"),
              {chaves.value("e1")});
    EXPECT_ANY_THROW(obs->CommitRetanning());
    EXPECT_TRUE(gravadas().contains(QStringLiteral("e1:0=outra versão")));
    EXPECT_TRUE(obs->HasChanges());
}

ZORV_ON_EACH_BACKEND(ObservacoesTest);

} // namespace
} // namespace zorv::test
