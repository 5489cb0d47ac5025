// The configurations of automatic locks: the first lock day, the question
// asked, and a configuration stored with its companies and audit record in
// one transaction.

#include "entry_maintenance/uConfigBloqueioAutomaticoMGR.h"
#include "platform/db/Sql.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

// Checks how an automatic lock configuration is worked out, worded and stored. The first two tests
// call functions that need no database: one gives the first lock day, the other builds the
// question that quotes this day and the month it closes. The last test takes a manager through
// append, edit and a failing commit, and reads the tables back after each step. Commit is the
// point where configuration, companies and audit record must go in together.
TEST(ConfigBloqueioAutomatico, FirstLockDayIsTheDayOfTheNextMonthOrItsLastDay)
{
    // The lock falls in the month after the reference, on the last day if the month is too short:
    // 202401 with day 31 gives 29 February 2024, 202301 gives 28 February 2023. December moves
    // into January of the next year. Month 13 and day 0 give a null date.
    const struct {
        int referencia, dia;
        QDate esperado;
    } casos[] = {
        {202401, 10, QDate(2024, 2, 10)}, {202401, 31, QDate(2024, 2, 29)}, {202301, 31, QDate(2023, 2, 28)},
        {202401, 29, QDate(2024, 2, 29)}, {202303, 31, QDate(2023, 4, 30)}, {202412, 15, QDate(2025, 1, 15)},
        {202412, 31, QDate(2025, 1, 31)}, {202401, 1, QDate(2024, 2, 1)},   {202413, 10, QDate()},
        {202401, 0, QDate()},
    };
    for (const auto &c : casos)
        EXPECT_EQ(TZORV_CONFIG_BLOQUEIO_AUTOMGR::PrimeiroBloqueio(c.referencia, c.dia), c.esperado)
            << c.referencia << " " << c.dia;
}

TEST(ConfigBloqueioAutomatico, TheQuestionNamesTheFirstLockAndTheMonthItCloses)
{
    const QString m = TZORV_CONFIG_BLOQUEIO_AUTOMGR::MensagemConfirmacao(202401, 31);
    const QStringList linhas = m.split(QLatin1Char('\n'));
    // The lines are read by index below, so a different number of them has to stop the test here.
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_EQ(linhas[0], QStringLiteral("O bloqueio será feito automaticamente no dia informado no campo \"Dia\", será "
                                        "bloqueado o mês anterior, levando como mês inicial o informado no campo "
                                        "\"Referência\"."));
    // The day appears as it was typed, 31, while the first lock is announced for 29/02/2024, the
    // day it really falls on.
    EXPECT_EQ(linhas[1], QStringLiteral("Conforme a referência informada 01/2024, dia informado 31, com essas "
                                        "informações, o primeiro bloqueio será realizado de forma automática no dia "
                                        "29/02/2024 e será bloqueado a referência 01/2024 (01/01/2024 a 31/01/2024), "
                                        "em todos os módulos. E nos próximos meses ocorrerá o bloqueio "
                                        "automaticamente, no dia configurado será bloqueado o mês anterior."));
    EXPECT_EQ(linhas[2], QStringLiteral("Confirma o bloqueio automático?"));
    // A day of one digit is written with two, 05, and the period closed runs to 29 February in a
    // leap year.
    EXPECT_TRUE(TZORV_CONFIG_BLOQUEIO_AUTOMGR::MensagemConfirmacao(202402, 5).contains(
        QStringLiteral("dia informado 05, com essas informações, o primeiro bloqueio será realizado de forma automática "
                       "no dia 05/03/2024 e será bloqueado a referência 02/2024 (01/02/2024 a 29/02/2024)")));
}

class ConfigBloqueioAutomaticoGravacao : public DbBackendTest {
protected:
    int conta(const QString &tabela)
    {
        // A table name cannot be bound as a parameter and is put into the SQL text, so it is
        // checked against this list first.
        static const QStringList permitidas{QStringLiteral("ZORV_CONFIG_BLOQUEIO_AUTO"),
                                            QStringLiteral("ZORV_CONFIG_BLOQUEIO_AUTO_EMP"),
                                            QStringLiteral("ZORV_LOG_EVENT")};
        EXPECT_TRUE(permitidas.contains(tabela));
        return Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabela)).toInt();
    }
    // A new configuration on screen, as the record screen leaves it before Commit.
    void nova(TZORV_CONFIG_BLOQUEIO_AUTOMGR &mgr, int chave, const QList<int> &empresas)
    {
        // The order follows the record's life: an empty selection, a new record, its fields, then
        // Post. The companies and the audit record are handed to the manager afterwards and wait
        // there for the caller's Commit.
        mgr.SelectVazio();
        mgr.Append();
        mgr.FN("BDCHAVE").SetValue(chave);
        mgr.FN("BDREFERENCIA").SetValue(202401);
        mgr.FN("BDDIA").SetValue(10);
        mgr.Post();
        mgr.SetEmpresas(empresas);
        TLogEvent log(TAcaoLog::Inclusao, TZORV_CONFIG_BLOQUEIO_AUTOMGR::Tabela(), 0);
        log.Add(QStringLiteral("Resposta da mensagem de confirmação: Sim"));
        mgr.SetRegistroAuditoria(log);
    }
};

TEST_P(ConfigBloqueioAutomaticoGravacao, ConfigurationCompaniesAndAuditAreStoredTogetherOrNotAtAll)
{
    TZORV_CONFIG_BLOQUEIO_AUTOMGR mgr(nullptr, QString(), QString());
    mgr.SetConnection(&conn());
    const int chave = mgr.GetCodigo();
    // The second code differs although nothing was stored under the first, so a code is used up
    // when it is asked for.
    EXPECT_NE(mgr.GetCodigo(), chave) << "each new configuration its own code";
    // Company 3 is given twice and out of order; it must be stored once, and the list comes back
    // as 1, 3.
    nova(mgr, chave, {3, 1, 3});
    mgr.Commit();
    EXPECT_EQ(TZORV_CONFIG_BLOQUEIO_AUTOMGR::Empresas(conn(), chave), (QList<int>{1, 3}));
    EXPECT_EQ(conta(QStringLiteral("ZORV_LOG_EVENT")), 1);

    // Edited without a new choice: the companies stay.
    mgr.Edit();
    // SetEmpresas is not called this time. Commit must take that as no change, not as an empty
    // list.
    mgr.FN("BDDIA").SetValue(20);
    mgr.Post();
    mgr.Commit();
    EXPECT_EQ(TZORV_CONFIG_BLOQUEIO_AUTOMGR::Carrega(conn(), chave)->BDDIA, 20);
    EXPECT_EQ(TZORV_CONFIG_BLOQUEIO_AUTOMGR::Empresas(conn(), chave), (QList<int>{1, 3}));

    // A failure while writing the companies leaves neither the new
    // configuration nor its audit record.
    const int configs = conta(QStringLiteral("ZORV_CONFIG_BLOQUEIO_AUTO"));
    const int logs = conta(QStringLiteral("ZORV_LOG_EVENT"));
    // Without this table the companies cannot be written, which makes Commit fail partway.
    Sql::exec(conn(), QStringLiteral("DROP TABLE ZORV_CONFIG_BLOQUEIO_AUTO_EMP"));
    // Drops statements prepared while the table still existed, so that none of them is used again
    // after the change.
    conn().clearPreparedStatements();
    TZORV_CONFIG_BLOQUEIO_AUTOMGR outro(nullptr, QString(), QString());
    outro.SetConnection(&conn());
    // A new code rules out a key clash, so the missing table is what makes the commit fail.
    nova(outro, outro.GetCodigo(), {2});
    EXPECT_ANY_THROW(outro.Commit());
    EXPECT_EQ(conta(QStringLiteral("ZORV_CONFIG_BLOQUEIO_AUTO")), configs);
    EXPECT_EQ(conta(QStringLiteral("ZORV_LOG_EVENT")), logs);
}

ZORV_ON_EACH_BACKEND(ConfigBloqueioAutomaticoGravacao);

} // namespace
} // namespace zorv
