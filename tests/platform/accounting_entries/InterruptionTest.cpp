// A process killed in the middle of a bulk post or of a deletion leaves
// nothing of it behind: the parent runs this test binary again as a child
// that opens a transaction, writes, says so on its output and waits; the
// parent kills it (SIGKILL) and then finds the database as it was.

#include "tests/support/ProcessoFilho.h"
#include "EntriesFixture.h"

#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include <cstdio>

using namespace zorv;
using namespace zorv::test;

namespace {

// What the child is told through its environment.
const char *const kEnvUrl = "ZORV_INTERRUPCAO_URL";
const char *const kEnvTarefa = "ZORV_INTERRUPCAO_TAREFA";
const char *const kEnvChaves = "ZORV_INTERRUPCAO_CHAVES";
// The line the child writes once its work is written and not committed.
const char *const kPronto = "ZORV-INTERRUPCAO-PRONTO";

// The child. Run only when the parent asks for it by name.
TEST(InterruptionChild, DISABLED_WritesAndWaitsToBeKilled)
{
    const QString url = qEnvironmentVariable(kEnvUrl);
    ASSERT_FALSE(url.isEmpty());
    Connection c(url);
    TLancamentoMGR m(nullptr);
    m.SetConnection(&c);
    Transaction tx(c);
    if (qEnvironmentVariable(kEnvTarefa) == QLatin1String("lote")) {
        std::vector<Lancamento> batch;
        for (int i = 0; i < 300; ++i) {
            Lancamento l;
            l.empresa = 1 + i % 2;
            l.data = QDate(2024, 1 + i % 12, 1 + i % 28);
            l.debito = i % 3 ? kAluguel : kClientes;
            l.terceiroDebito = l.debito == kClientes ? 1 + i % 4 : 0;
            l.credito = kBanco;
            l.valor = Currency::fromCents(1000 + i);
            l.complemento = i % 10 == 0 ? QString(250, QLatin1Char('k')) : QStringLiteral("lote interrompido");
            if (i % 4 == 0)
                l.rateios = {{0, 0, 10, Currency::fromCents(500), 0}};
            batch.push_back(l);
        }
        m.LancarLote(batch);
    } else {
        // Through the manager, as a screen deletes: into the trash, out of
        // the balances, the closed marks recomputed.
        QVariantList chaves;
        for (const QString &k : qEnvironmentVariable(kEnvChaves).split(QLatin1Char(','), Qt::SkipEmptyParts))
            chaves << k.toLongLong();
        ASSERT_FALSE(chaves.isEmpty());
        m.CommandText(QStringLiteral("SELECT * FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1 AND BDCHAVE IN (%1)")
                          .arg(Sql::marcadores(int(chaves.size()))),
                      eaNone, false, chaves);
        ASSERT_GT(m.RecordCount(), 0);
        while (!m.IsEmpty()) {
            m.First();
            m.Delete();
        }
        m.Commit();
    }
    std::fputs(kPronto, stdout);
    std::fputs("\n", stdout);
    std::fflush(stdout);
    // The parent kills this process; it never gets further.
    QThread::sleep(120);
    ADD_FAILURE() << "not killed";
}

class Interruption : public EntriesTest {
protected:
    TestDatabase::Options options() const override { return {TestDatabase::Storage::File, true}; }

    // Every row a post or a deletion touches, as text.
    QString everything()
    {
        QStringList out{snapshot()};
        for (const char *sql :
             {"SELECT BDCODEMP, BDCHAVE, BDDATA, BDDEBITO, BDCREDITO, BDVALOR, BDCOMPL, BDTRANFECHADA FROM ZORV_EMPRESAS_TLAN "
              "ORDER BY 1, 2",
              "SELECT BDCODEMP, BDCHAVE, BDDEBCRE, BDCODTPCC, BDVALOR FROM ZORV_EMPRESAS_TLCC ORDER BY 1, 2, 3, 4",
              "SELECT BDCODEMP, BDCHAVE, BDCOMPL FROM ZORV_EMPRESAS_TLAN_COMPL ORDER BY 1, 2",
              "SELECT BDCHAVEEXCLUSAO, BDCODEMP, BDCHAVE FROM ZORV_LX_EMPRESAS_TLAN ORDER BY 1",
              "SELECT COUNT(*) FROM ZORV_LX_EMPRESAS_TLCC", "SELECT COUNT(*) FROM ZORV_LOG_EVENT"}) {
            QSqlQuery q = Sql::query(conn(), QString::fromLatin1(sql));
            while (q.next()) {
                QStringList cols;
                for (int i = 0; i < q.record().count(); ++i)
                    cols << q.value(i).toString();
                out << cols.join(QLatin1Char(';'));
            }
        }
        return out.join(QLatin1Char('\n'));
    }

    // Runs the child with its task, waits for its line and kills it.
    void runAndKill(const QString &tarefa, const QString &chaves = QString())
    {
        QProcess child;
        QProcessEnvironment env = ambienteProcessoFilho();
        env.insert(QString::fromLatin1(kEnvUrl), db().url());
        env.insert(QString::fromLatin1(kEnvTarefa), tarefa);
        env.insert(QString::fromLatin1(kEnvChaves), chaves);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=InterruptionChild.DISABLED_WritesAndWaitsToBeKilled"),
                     QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(child.waitForStarted(30000));
        QByteArray output;
        while (!output.contains(kPronto)) {
            if (!child.waitForReadyRead(60000)) {
                ADD_FAILURE() << "the child did not get to its line:\n" << output.toStdString();
                break;
            }
            output += child.readAllStandardOutput();
        }
        child.kill(); // SIGKILL: no clean-up of any kind in the child
        ASSERT_TRUE(child.waitForFinished(30000));
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    }
};

TEST_P(Interruption, AKilledBulkPostLeavesNothing)
{
    Lancamento l = entry(1, QDate(2024, 2, 2), kCaixa, kVendas, "10,00");
    mgr->Lancar(l);
    const QString before = everything();

    runAndKill(QStringLiteral("lote"));

    EXPECT_EQ(everything(), before);
    // The database is free for the next writer, and the keys the child
    // reserved were never given out.
    Lancamento next = entry(1, QDate(2024, 2, 3), kCaixa, kVendas, "1,00");
    EXPECT_EQ(mgr->Lancar(next), l.chave + 1);
    expectBalancesMatchEntries(1);
    expectBalancesMatchEntries(2);
}

TEST_P(Interruption, AKilledDeletionLeavesNothing)
{
    QStringList chaves;
    for (int i = 0; i < 20; ++i) {
        Lancamento l = entry(1, QDate(2024, 1 + i % 6, 1 + i), i % 2 ? kAluguel : kClientes, kBanco, "25,00");
        l.terceiroDebito = l.debito == kClientes ? 2 : 0;
        l.transacao = 1 + i / 2;
        l.complemento = i % 5 == 0 ? QString(300, QLatin1Char('q')) : QStringLiteral("curto");
        l.rateios = {{0, 0, 10, R("5,00"), 20}};
        mgr->Lancar(l);
        if (i % 3 != 2)
            chaves << QString::number(l.chave);
    }
    // The trash already holds one entry.
    Lancamento old = entry(1, QDate(2024, 1, 1), kCaixa, kVendas, "1,00");
    mgr->Lancar(old);
    mgr->Excluir(1, old.chave);
    const QString before = everything();

    runAndKill(QStringLiteral("exclusao"), chaves.join(QLatin1Char(',')));

    EXPECT_EQ(everything(), before);
    mgr->Excluir(1, chaves.first().toLongLong());
    expectBalancesMatchEntries(1);
}

} // namespace

ZORV_ON_EACH_BACKEND(Interruption);
