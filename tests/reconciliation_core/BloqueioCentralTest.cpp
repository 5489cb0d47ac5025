// The lock of the reconciliation centre: one centre per company, account,
// participant and period, across connections and processes, gone with the
// connection or process that held it.

#include "platform/accounting/TBloqueioCentralConciliacao.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace zorv::test {
namespace {

// Checks that TBloqueioCentralConciliacao lets one holder at a time have a given key, first
// between objects and connections, then between processes. Tests take a key through one object and
// try it through another, expecting a verify result above 0 while it is held and 0 once it is
// free. Release is tried by explicit removal, by destroying the holder, by closing its connection
// and by killing its process. The process test starts this same program again with a filter that
// runs only Ajudante. The last test covers the numbers given to open centres.
const ChaveBloqueioCentral kChave{1, 12, 0, QDate(2024, 1, 1), QDate(2024, 1, 31)};

class BloqueioCentralTest : public DbBackendTest {
protected:
    TestDatabase::Options options() const override
    {
        TestDatabase::Options o;
        // A file can be opened by further connections and by the child process, which a private
        // in-memory database would not allow.
        o.storage = TestDatabase::Storage::File;
        o.migrate = false;
        return o;
    }
};

TEST_P(BloqueioCentralTest, SegundaCentralRecusadaEOutrasChavesLivres)
{
    // Declared before b, so that b is destroyed while its connection is still open.
    auto outra = db().connect();
    TBloqueioCentralConciliacao a(conn()), b(*outra);
    EXPECT_EQ(a.VerifyBloqueio_CentralConciliacoes(kChave), 0);
    ASSERT_TRUE(a.AddBloqueio_CentralConciliacoes(kChave, 3));
    // The holder sees its own lock as well: verify says whether the key is taken, not whether
    // someone else has it.
    EXPECT_GT(a.VerifyBloqueio_CentralConciliacoes(kChave), 0);
    EXPECT_GT(b.VerifyBloqueio_CentralConciliacoes(kChave), 0);
    EXPECT_FALSE(b.AddBloqueio_CentralConciliacoes(kChave, 4));
    {
        // A second centre of the very same connection is another centre.
        TBloqueioCentralConciliacao mesmaConexao(conn());
        EXPECT_FALSE(mesmaConexao.AddBloqueio_CentralConciliacoes(kChave, 3));
    }
    // Its refusal and its end left a's lock alone.
    EXPECT_GT(b.VerifyBloqueio_CentralConciliacoes(kChave), 0);

    // Any one of the five values makes another key.
    struct Caso {
        const char *nome;
        ChaveBloqueioCentral chave;
    } casos[] = {
        {"outra empresa", {2, 12, 0, kChave.dataIni, kChave.dataFim}},
        {"outra conta", {1, 13, 0, kChave.dataIni, kChave.dataFim}},
        {"com participante", {1, 12, 7, kChave.dataIni, kChave.dataFim}},
        {"outro início", {1, 12, 0, QDate(2024, 1, 2), kChave.dataFim}},
        {"outro fim", {1, 12, 0, kChave.dataIni, QDate(2024, 2, 29)}},
    };
    // Keys are compared for equality, not for overlapping periods: 1 January to 29 February is
    // free although it contains the locked January.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(b.VerifyBloqueio_CentralConciliacoes(c.chave), 0);
        EXPECT_TRUE(b.AddBloqueio_CentralConciliacoes(c.chave, 4));
        EXPECT_FALSE(a.AddBloqueio_CentralConciliacoes(c.chave, 3));
    }

    a.RemoveBloqueio_CentralConciliacoes(kChave);
    EXPECT_EQ(b.VerifyBloqueio_CentralConciliacoes(kChave), 0);
    EXPECT_TRUE(b.AddBloqueio_CentralConciliacoes(kChave, 4));
    // Releasing a key it does not hold changes nothing.
    a.RemoveBloqueio_CentralConciliacoes(kChave);
    EXPECT_GT(a.VerifyBloqueio_CentralConciliacoes(kChave), 0);
}

TEST_P(BloqueioCentralTest, SelecaoDeEmpresasTudoOuNada)
{
    auto outra = db().connect();
    TBloqueioCentralConciliacao a(conn());
    auto b = std::make_unique<TBloqueioCentralConciliacao>(*outra);
    ChaveBloqueioCentral empresa3 = kChave;
    empresa3.empresa = 3;
    ASSERT_TRUE(b->AddBloqueio_CentralConciliacoes(empresa3, 4));

    int recusada = -1;
    // Companies 1 and 2 are free and 3 is held by b, so the call fails as a whole and reports 3.
    EXPECT_FALSE(a.AddBloqueioEmpresas({1, 2, 3, 4}, kChave, 3, &recusada));
    EXPECT_EQ(recusada, 3);
    EXPECT_TRUE(a.Chaves().isEmpty());
    EXPECT_EQ(b->VerifyBloqueioEmpresas({1, 2, 4}, kChave), 0) << "what was taken before the refusal is given back";
    EXPECT_EQ(b->VerifyBloqueioEmpresas({1, 2, 3, 4}, kChave), 3);

    // b is held by pointer so that it can be destroyed here, in the middle of the test.
    b.reset(); // the other centre closes
    ASSERT_TRUE(a.AddBloqueioEmpresas({1, 2, 3, 4}, kChave, 3, &recusada));
    EXPECT_EQ(recusada, 0);
    EXPECT_EQ(a.Chaves().size(), 4);
    TBloqueioCentralConciliacao c(*outra);
    // Company 5 is free and passed over; the answer is the first one found locked, here 4.
    EXPECT_EQ(c.VerifyBloqueioEmpresas({5, 4}, kChave), 4);
    a.RemoveTodos();
    EXPECT_EQ(c.VerifyBloqueioEmpresas({1, 2, 3, 4}, kChave), 0);
}

TEST_P(BloqueioCentralTest, DestruirOuFecharAConexaoLibera)
{
    auto outra = db().connect();
    {
        TBloqueioCentralConciliacao a(conn());
        ASSERT_TRUE(a.AddBloqueio_CentralConciliacoes(kChave, 3));
    }
    TBloqueioCentralConciliacao b(*outra);
    EXPECT_EQ(b.VerifyBloqueio_CentralConciliacoes(kChave), 0) << "the centre closed";

    // A connection that goes away (a dropped session) takes its locks along,
    // though the centre never released them.
    auto terceira = db().connect();
    // Held by pointer so that it can outlive its connection, which is closed first.
    auto c = std::make_unique<TBloqueioCentralConciliacao>(*terceira);
    ASSERT_TRUE(c->AddBloqueio_CentralConciliacoes(kChave, 5));
    EXPECT_FALSE(b.AddBloqueio_CentralConciliacoes(kChave, 4));
    terceira.reset();
    QElapsedTimer t;
    t.start();
    // The end of a session may reach the database server a little later, so the check is repeated
    // for up to five seconds.
    while (b.VerifyBloqueio_CentralConciliacoes(kChave) > 0 && t.elapsed() < 5000)
        QThread::msleep(20);
    EXPECT_TRUE(b.AddBloqueio_CentralConciliacoes(kChave, 4));
    c.reset(); // forgets; must not touch the closed connection
    // c had the same key that b holds now, so a late release by c would show here as 0.
    EXPECT_GT(b.VerifyBloqueio_CentralConciliacoes(kChave), 0);
}

// --- another process -----------------------------------------------------------

// The helper run in a child process: takes kChave on the database named by
// ZORV_BLOQUEIO_URL, prints TOMADO or RECUSADO, and with
// ZORV_BLOQUEIO_SEGURA=1 holds it until killed.
TEST(BloqueioCentralProcesso, Ajudante)
{
    // In an ordinary run the variable is not set and the test skips itself.
    const QString url = qEnvironmentVariable("ZORV_BLOQUEIO_URL");
    if (url.isEmpty())
        GTEST_SKIP() << "only run as the child of the process test";
    Connection c(url);
    TBloqueioCentralConciliacao b(c);
    const bool tomou = b.AddBloqueio_CentralConciliacoes(kChave, 9);
    std::printf("%s\n", tomou ? "TOMADO" : "RECUSADO");
    // Output to a pipe is buffered, so without the flush the parent would get no answer while this
    // process sleeps.
    std::fflush(stdout);
    // The sleep has an end, so a child that is never killed still finishes after two minutes.
    if (tomou && qEnvironmentVariable("ZORV_BLOQUEIO_SEGURA") == QLatin1String("1"))
        QThread::sleep(120);
}

class BloqueioCentralProcessoTest : public BloqueioCentralTest {
protected:
    // Starts the helper; its first line of output.
    QString inicia(QProcess &p, bool segura)
    {
        // The parent's environment is kept and only the two variables are added, so the child runs
        // under the same settings.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZORV_BLOQUEIO_URL"), db().url());
        env.insert(QStringLiteral("ZORV_BLOQUEIO_SEGURA"), segura ? QStringLiteral("1") : QStringLiteral("0"));
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=BloqueioCentralProcesso.Ajudante")});
        if (!p.waitForStarted(10000))
            return QStringLiteral("não iniciou");
        QElapsedTimer t;
        t.start();
        // Waits in short steps for up to 20 seconds, because starting the program and connecting
        // take time.
        while (!p.canReadLine() && t.elapsed() < 20000)
            p.waitForReadyRead(200);
        // gtest's own lines come first.
        while (p.canReadLine()) {
            const QString linha = QString::fromUtf8(p.readLine()).trimmed();
            if (linha == QLatin1String("TOMADO") || linha == QLatin1String("RECUSADO"))
                return linha;
            if (!p.canReadLine())
                p.waitForReadyRead(2000);
        }
        return QStringLiteral("sem resposta");
    }
};

TEST_P(BloqueioCentralProcessoTest, OutroProcessoRecusadoELiberadoQuandoMorre)
{
    {
        TBloqueioCentralConciliacao a(conn());
        ASSERT_TRUE(a.AddBloqueio_CentralConciliacoes(kChave, 3));
        QProcess p;
        // The refused child does not sleep and ends by itself. The block then releases a, which
        // leaves the key free for the second child.
        EXPECT_EQ(inicia(p, false), QStringLiteral("RECUSADO"));
        p.waitForFinished(20000);
    }

    QProcess filho;
    ASSERT_EQ(inicia(filho, true), QStringLiteral("TOMADO"));
    TBloqueioCentralConciliacao a(conn());
    EXPECT_GT(a.VerifyBloqueio_CentralConciliacoes(kChave), 0);
    EXPECT_FALSE(a.AddBloqueio_CentralConciliacoes(kChave, 3));
    filho.kill(); // a crash: nothing is released by the program
    filho.waitForFinished(10000);
    QElapsedTimer t;
    t.start();
    // The lock goes when the system or the server notices the dead process, so up to ten seconds
    // are allowed.
    while (a.VerifyBloqueio_CentralConciliacoes(kChave) > 0 && t.elapsed() < 10000)
        QThread::msleep(50);
    EXPECT_TRUE(a.AddBloqueio_CentralConciliacoes(kChave, 3));
}

ZORV_ON_EACH_BACKEND(BloqueioCentralTest);
ZORV_ON_EACH_BACKEND(BloqueioCentralProcessoTest);

TEST(NumeroCentralConciliacao, UnicoNuncaZeroEReaproveitado)
{
    // Numbers may already be in use in this process, so the final count is checked against this
    // one.
    const int antes = TNumeroCentralConciliacao::emUso();
    auto a = std::make_unique<TNumeroCentralConciliacao>();
    TNumeroCentralConciliacao b;
    EXPECT_GT(a->numero(), 0);
    EXPECT_GT(b.numero(), 0);
    EXPECT_NE(a->numero(), b.numero());
    const int livre = a->numero();
    a.reset();
    TNumeroCentralConciliacao c;
    EXPECT_EQ(c.numero(), livre) << "a closed centre's number is given again";
    EXPECT_NE(c.numero(), b.numero());
    // a was closed and c took its number, so b and c are the two added.
    EXPECT_EQ(TNumeroCentralConciliacao::emUso(), antes + 2);
}

} // namespace
} // namespace zorv::test
