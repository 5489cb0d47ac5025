// A closing run killed half way leaves nothing behind: a child process
// (fork) opens its own connection, starts the run in one transaction, and
// is killed by the batch hook right after its first batch of entries
// reached the database.

#include "EncerramentoFixture.h"

#include "platform/db/Transaction.h"

#include <csignal>
#include <cstdio>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zorv::test::encerramento_interrompido {


class EncerramentoInterrompido : public EncerramentoTest {
protected:
    TestDatabase::Options options() const override
    {
        TestDatabase::Options o;
        o.storage = TestDatabase::Storage::File;
        return o;
    }

    // Everything a closing writes or changes, as text.
    QStringList estado()
    {
        QStringList out;
        for (const char *sql : {"SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN", "SELECT COUNT(*) FROM ZORV_EMPRESAS_TLCC",
                                "SELECT COUNT(*) FROM ZORV_EMPRESAS_TENCEXE", "SELECT COUNT(*) FROM ZORV_TENCEXE_CONTAS",
                                "SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDCHAVEZER IS NOT NULL",
                                "SELECT CAST(SUM(BDVLRDEB) AS BIGINT) || '/' || CAST(SUM(BDVLRCRE) AS BIGINT) FROM ZORV_SALDOS",
                                "SELECT CAST(SUM(BDVLRDEB) AS BIGINT) || '/' || CAST(SUM(BDVLRCRE) AS BIGINT) FROM ZORV_SALDOS_CC",
                                "SELECT CAST(SUM(BDVLRDEB) AS BIGINT) || '/' || CAST(SUM(BDVLRCRE) AS BIGINT) FROM ZORV_SALDOS_ANO"})
            out << QString::fromLatin1(sql) + QStringLiteral(" = ") + Sql::scalar(conn(), QString::fromLatin1(sql)).toString();
        return out;
    }
};

TEST_P(EncerramentoInterrompido, RunKilledAfterItsFirstBatchLeavesNothing)
{
    const QString url = db().url();
    ASSERT_FALSE(url.isEmpty());
    const QStringList antes = estado();
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t filho = ::fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        // The child: never returns into the test framework.
        int codigo = 3;
        try {
            Connection c(url);
            TEncExercicioMGR m(nullptr);
            m.SetConnection(&c);
            m.SetTamanhoLote(2);
            int lotes = 0;
            m.SetAposLote([&lotes] {
                if (++lotes == 1)
                    ::kill(::getpid(), SIGKILL);
            });
            TParametrosTelaEnc p = opcoes(1, true);
            p.ConsolidarResult = true;
            m.ParametrosTela = p;
            Transaction tx(c);
            m.EncerrarExercicio(nullptr, {1, 2}, false);
            tx.commit();
        } catch (...) {
            codigo = 4;
        }
        ::_exit(codigo);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(filho, &status, 0), filho);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with code " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    EXPECT_EQ(estado(), antes);
    // TearDown checks the kept balances against a rebuild.
}

ZORV_ON_EACH_BACKEND(EncerramentoInterrompido);

} // namespace zorv::test::encerramento_interrompido
