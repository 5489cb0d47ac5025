// The audit log: what a record holds, markers out, transaction kept.
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/db/TLogEvent.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/HostGlobals.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace zorv;

namespace {

class TLogEventTest : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        m_savedUser = hostGlobals().WP_CODIGOUSUARIO;
        hostGlobals().WP_CODIGOUSUARIO = 42;
    }
    void TearDown() override
    {
        hostGlobals().WP_CODIGOUSUARIO = m_savedUser;
        DbBackendTest::TearDown();
    }
    int count() { return Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_LOG_EVENT")).toInt(); }

private:
    int m_savedUser = 0;
};

TEST_P(TLogEventTest, RecordHoldsTheEventWithMarkersRemoved)
{
    TLogEvent log;
    log.SetAcao(TAcaoLog::Alteracao);
    log.SetTabela(QStringLiteral("^ZORV_EMPRESAS_TLAN"));
    log.SetEmpresa(15);
    log.Add(QStringLiteral("Lançamento ~123~ da empresa ^CNPJ ~12.345.678/0001-90~ alterado"));
    log.AddAlteracao(QStringLiteral("Histórico"), QStringLiteral("Pagto ~A~"), QStringLiteral("^NF 10"));
    log.Add(QStringLiteral("Valor^^ ~~sem~ marcas"));
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const qint64 code = log.Gravar(conn());
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);

    QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDCODIGO, BDACAO, BDTABELA, BDCODEMP, BDCODUSUARIO, BDDATAHORA, BDTEXTO "
                                                    "FROM ZORV_LOG_EVENT"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), code);
    EXPECT_EQ(q.value(1).toInt(), static_cast<int>(TAcaoLog::Alteracao));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("ZORV_EMPRESAS_TLAN"));
    EXPECT_EQ(q.value(3).toInt(), 15);
    EXPECT_EQ(q.value(4).toInt(), 42);
    const QDateTime when = Dialect::toDateTime(q.value(5));
    EXPECT_TRUE(when >= before.addMSecs(-before.time().msec()) && when <= after) << q.value(5).toString().toStdString();
    EXPECT_EQ(q.value(6).toString(), QStringLiteral("Lançamento 123 da empresa CNPJ 12.345.678/0001-90 alterado\n"
                                                    "Histórico[DE: Pagto A] <-> [PARA: NF 10]\n"
                                                    "Valor sem marcas"));
    EXPECT_FALSE(q.next());
}

TEST_P(TLogEventTest, EachRecordGetsItsOwnKeyAndFollowsTheTransaction)
{
    Logger logger(conn());
    const qint64 a = logger.log(TAcaoLog::Processo, QStringLiteral("ZORV_X"), 1, {QStringLiteral("um")});
    const qint64 b = logger.error(QStringLiteral("ZORV_X"), 1, QStringLiteral("falhou"));
    EXPECT_LT(a, b);
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDACAO FROM ZORV_LOG_EVENT WHERE BDCODIGO = ?"), {b}).toInt(),
              static_cast<int>(TAcaoLog::Erro));

    // Written inside a process that fails: gone with it.
    EXPECT_THROW(
        {
            Transaction tx(conn());
            logger.log(TAcaoLog::Importacao, QStringLiteral("ZORV_X"), 1, {QStringLiteral("importado")});
            throw std::runtime_error("a importação falhou");
        },
        std::runtime_error);
    EXPECT_EQ(count(), 2);

    // An explicit user wins over the logged-in one.
    TLogEvent e(TAcaoLog::Exclusao, QStringLiteral("ZORV_X"), 2);
    e.SetUsuario(7);
    const qint64 c = e.Gravar(conn());
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDCODUSUARIO FROM ZORV_LOG_EVENT WHERE BDCODIGO = ?"), {c}).toInt(), 7);
}

ZORV_ON_EACH_BACKEND(TLogEventTest);

TEST(TLogEvent, ChangeLineAndActionNames)
{
    EXPECT_EQ(TLogEvent::LinhaAlteracao(QStringLiteral("Conta"), QStringLiteral("1.1"), QStringLiteral("1.2")),
              QStringLiteral("Conta[DE: 1.1] <-> [PARA: 1.2]"));
    EXPECT_EQ(TLogEvent::LinhaAlteracao(QStringLiteral("Nome "), QString(), QStringLiteral("X")), QStringLiteral("Nome [DE: ] <-> [PARA: X]"));
    EXPECT_EQ(nomeAcao(TAcaoLog::Inclusao), QStringLiteral("Inclusão"));
    EXPECT_EQ(nomeAcao(TAcaoLog::Exportacao), QStringLiteral("Exportação"));
}

} // namespace
