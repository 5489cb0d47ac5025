// The audit log as screens speak to it: kinds by number, one record per
// LogProcesso/LogDelete/Logger on the default connection, writing off.
#include "platform/db/Sql.h"
#include "platform/db/TLogEvent.h"
#include "platform/db/TdmQZMConnection.h"
#include "platform/db/Transaction.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace zorv;

namespace {

// Makes the test's connection the default one, because TLogEvent and TdmQZMConnection are called
// here without a connection and use the default.
class TLogEventFrameworkTest : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        Connection::setDefaultConnection(&conn());
    }
    void TearDown() override
    {
        // Cleared before the base takes its database down, so that the default never points to a
        // connection that is gone.
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }
    // The columns of one audit record that the tests compare; the record's key and time are left
    // out as they vary.
    struct Registro {
        int acao;
        int empresa;
        QString tabela;
        QString texto;
    };
    // Reads back the whole log by key, so that r[0] is the first record written and r[3] the
    // fourth.
    std::vector<Registro> registros()
    {
        std::vector<Registro> r;
        QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDACAO, BDCODEMP, BDTABELA, BDTEXTO FROM ZORV_LOG_EVENT ORDER BY BDCODIGO"));
        while (q.next())
            r.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toString()});
        return r;
    }
};

TEST_P(TLogEventFrameworkTest, EachWriteIsOneRecordAndTheNextStartsEmpty)
{
    TLogEvent log(TAcaoLog::Processo, QStringLiteral("ZORV_EMPRESAS_TLAN"), 0);
    log.setNomeTela(QStringLiteral("frCopiaLancamentos"));
    // Replaces the company 0 given to the constructor.
    log.SetEmpresaAtual(7);
    log.AddAcao(QStringLiteral("Empresa de origem: 7"));
    log.AddAcao(QStringLiteral("Empresa(s) de destino: 8,9"));
    // The result is positive when a record was written and 0 when none was. The empty text adds no
    // line, and 4 is the kind for a process.
    EXPECT_GT(log.LogProcesso(QString(), 4), 0);
    // The lines went with the record; table, screen and company stay.
    EXPECT_TRUE(log.Linhas().isEmpty());
    log.AddAcao(QStringLiteral("Chave: 15"));
    EXPECT_GT(log.LogDelete(), 0);
    // Logger() takes no kind, so the action is set first; 0 stands for an inclusion.
    log.SetTipoAcao(0);
    log.AddAcao(QStringLiteral("Código: 3"));
    EXPECT_GT(log.Logger(), 0);
    // The text given here becomes a line of the record without AddAcao(), and its caret is
    // dropped: ^Histórico is stored as Histórico.
    EXPECT_GT(log.LogProcesso(QStringLiteral("Troca de ^Histórico"), 8), 0);

    const auto r = registros();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].acao, int(TAcaoLog::Processo));
    EXPECT_EQ(r[0].empresa, 7);
    EXPECT_EQ(r[0].tabela, QStringLiteral("ZORV_EMPRESAS_TLAN"));
    // The screen's name comes first as a line of its own, then the added lines in order, joined by
    // line breaks.
    EXPECT_EQ(r[0].texto, QStringLiteral("Tela: frCopiaLancamentos\nEmpresa de origem: 7\nEmpresa(s) de destino: 8,9"));
    EXPECT_EQ(r[1].acao, int(TAcaoLog::Exclusao));
    EXPECT_EQ(r[1].texto, QStringLiteral("Tela: frCopiaLancamentos\nChave: 15"));
    EXPECT_EQ(r[2].acao, int(TAcaoLog::Inclusao));
    EXPECT_EQ(r[2].texto, QStringLiteral("Tela: frCopiaLancamentos\nCódigo: 3"));
    EXPECT_EQ(r[3].acao, int(TAcaoLog::Alteracao)) << "kind 8 is a bulk change";
    EXPECT_EQ(r[3].texto, QStringLiteral("Tela: frCopiaLancamentos\nTroca de Histórico"));
}

TEST_P(TLogEventFrameworkTest, WritingOffLeavesNoRecordUntilANewRecordStarts)
{
    TLogEvent log(TAcaoLog::Processo, QStringLiteral("ZORV_X"), 1);
    log.AddAcao(QStringLiteral("nada foi feito"));
    log.GravarLog(false);
    EXPECT_EQ(log.LogProcesso(QString(), 4), 0);
    // Writing stays off after the first refused write, not just for one record.
    EXPECT_EQ(log.LogDelete(), 0);
    EXPECT_TRUE(registros().empty());
    // A new record writes again, keeping the table and company; with
    // limparTela the screen and company go too.
    log.setNomeTela(QStringLiteral("frX"));
    log.InicializaVariaveis();
    EXPECT_TRUE(log.GetGravarLog());
    // The action is back to that of a process although LogDelete() was called in between.
    EXPECT_EQ(log.Acao(), TAcaoLog::Processo);
    // A record without lines is still written. Its text is the screen's line alone, which also
    // shows that the line added while writing was off has been dropped.
    EXPECT_GT(log.Logger(), 0);
    log.InicializaVariaveis(true);
    EXPECT_EQ(log.Empresa(), 0);
    EXPECT_TRUE(log.NomeTela().isEmpty());
    const auto r = registros();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].empresa, 1);
    EXPECT_EQ(r[0].texto, QStringLiteral("Tela: frX"));
}

TEST_P(TLogEventFrameworkTest, ARecordWrittenInsideAProcessGoesWithItsRollback)
{
    TLogEvent log(TAcaoLog::Processo, QStringLiteral("ZORV_X"), 1);
    {
        // The log writes through the default connection, which is this one, so its record belongs
        // to this transaction. The block ends without a commit and undoes it.
        Transaction tx(conn());
        log.AddAcao(QStringLiteral("processo desfeito"));
        // A positive key only says that the record was written, not that it will last.
        EXPECT_GT(log.LogProcesso(QString(), 4), 0);
    }
    EXPECT_TRUE(registros().empty());
}

TEST_P(TLogEventFrameworkTest, ServerKeysAreConsecutivePerTableAndUndoneWithTheirTransaction)
{
    const qint64 a = TdmQZMConnection::GetChaveDoServidor(QStringLiteral("ZORV_CHECKLIST_EMP"));
    // Asks for three keys and gets the first of them. If a is 1, b is 2 and the keys 2, 3 and 4
    // are taken, so the next call gives 5, that is b + 3.
    const qint64 b = TdmQZMConnection::GetChaveDoServidor(QStringLiteral("zorv_checklist_emp"), 3);
    EXPECT_EQ(b, a + 1) << "the name is the table's whatever its case";
    EXPECT_EQ(TdmQZMConnection::GetChaveDoServidor(QStringLiteral("ZORV_CHECKLIST_EMP")), b + 3);
    EXPECT_EQ(TdmQZMConnection::GetChaveDoServidor(QStringLiteral("ZORV_OUTRA")), 1) << "each table counts on its own";
    {
        Transaction tx(conn());
        // Takes 2 to 11, but the block ends without a commit and the counter goes back, so the
        // next key is 2 again. A key fetched in a transaction is good only if that transaction is
        // committed.
        TdmQZMConnection::GetChaveDoServidor(QStringLiteral("ZORV_OUTRA"), 10);
    }
    EXPECT_EQ(TdmQZMConnection::GetChaveDoServidor(QStringLiteral("ZORV_OUTRA")), 2);
    // A blank table name and a count below 1 are errors, as is having no default connection.
    EXPECT_THROW(TdmQZMConnection::GetChaveDoServidor(QStringLiteral(" "), 1), EDatabase);
    EXPECT_THROW(TdmQZMConnection::GetChaveDoServidor(QStringLiteral("ZORV_OUTRA"), 0), EDatabase);
    Connection::setDefaultConnection(nullptr);
    EXPECT_THROW(TdmQZMConnection::GetChaveDoServidor(QStringLiteral("ZORV_OUTRA")), EDatabase);
}

ZORV_ON_EACH_BACKEND(TLogEventFrameworkTest);

TEST(TLogEventFramework, KindNumbersMapToActionsAndUnknownOnesAreRefused)
{
    // Kinds 1 and 8 share one action, so the number cannot be recovered from the action.
    const struct {
        int tipo;
        TAcaoLog acao;
    } casos[] = {{0, TAcaoLog::Inclusao}, {1, TAcaoLog::Alteracao}, {2, TAcaoLog::Exclusao}, {4, TAcaoLog::Processo},
                 {5, TAcaoLog::Exportacao}, {6, TAcaoLog::Importacao}, {8, TAcaoLog::Alteracao}};
    for (const auto &c : casos)
        EXPECT_EQ(TLogEvent::AcaoDoTipo(c.tipo), c.acao) << c.tipo;
    TLogEvent log;
    // Set to something definite, so that a change made by a refused kind would show.
    log.SetAcao(TAcaoLog::Exportacao);
    // Below the range, the two gaps inside it and above it.
    for (int tipo : {-1, 3, 7, 9})
        EXPECT_THROW(log.SetTipoAcao(tipo), EZorvanta) << tipo;
    EXPECT_EQ(log.Acao(), TAcaoLog::Exportacao) << "a refused kind leaves the action as it was";
    // Without a connection nothing is written and the lines still start over.
    log.AddAcao(QStringLiteral("x"));
    // This test has no database fixture, so there is no default connection. Logger() answers 0
    // instead of throwing.
    EXPECT_EQ(log.Logger(), 0);
    EXPECT_TRUE(log.Linhas().isEmpty());
}

} // namespace
