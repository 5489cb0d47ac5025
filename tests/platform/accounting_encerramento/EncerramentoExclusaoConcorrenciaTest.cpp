// Two users undoing the same closing at once: the second waits for the
// first and then finds the closing gone, says so and removes nothing.

#include "tests/platform/accounting_encerramento/EncerramentoExclusaoFixture.h"

#include "platform/accounting/SaldosMGR.h"
#include "platform/db/SqlProvider.h"
#include "platform/rtl/Excecao.h"

#include <QThread>

#include <atomic>
#include <thread>

namespace zorv::test::encexcl {

namespace {

// Whether a PostgreSQL session is waiting for a lock, asked from another.
bool sessaoEsperaTravaEnc(Connection &c, int pid)
{
    return Sql::scalar(c, QStringLiteral("SELECT wait_event_type FROM pg_stat_activity WHERE pid = ?"), {pid}).toString() ==
           QLatin1String("Lock");
}

} // namespace

class EncerramentoExclusaoDuasSessoes : public EncerramentoExclusaoTest {
protected:
    TestDatabase::Options options() const override { return {TestDatabase::Storage::File, true}; }
};

TEST_P(EncerramentoExclusaoDuasSessoes, SecondUndoWaitsThenFindsTheClosingGoneAndRemovesNothing)
{
    const qint64 chave = encerraManual(1, 1, 500);
    const qint64 outra = encerraManual(3, 1, 501);
    std::unique_ptr<Connection> observador = isPostgreSQL() ? db().connect() : nullptr;

    std::atomic<int> pid{0};
    std::atomic<bool> pronto{false};
    std::atomic<int> resultado{-1};   // 0 undone, 1 the "changed by another user" message, 2 another error
    QString mensagem;
    std::thread segunda;
    {
        TEncExercicioMGR primeira(nullptr);
        primeira.SetConnection(&conn());
        Transaction tx(conn());
        ASSERT_EQ(primeira.ExcluirEncerramentos({{1, chave}}, {}), 1);
        segunda = std::thread([&] {
            std::unique_ptr<Connection> propria = db().connect();
            if (observador)
                pid = Sql::scalar(*propria, QStringLiteral("SELECT pg_backend_pid()")).toInt();
            TEncExercicioMGR enc(nullptr);
            enc.SetConnection(propria.get());
            pronto = true;
            try {
                enc.ExcluirEncerramentos({{1, chave}, {3, outra}}, {});
                resultado = 0;
            } catch (const EZorvanta &e) {
                mensagem = e.message();
                resultado = e.message() == SqlProvider::changedByAnotherUser() ? 1 : 2;
            } catch (const std::exception &e) {
                mensagem = QString::fromUtf8(e.what());
                resultado = 2;
            }
        });
        // Hold the first undo open until the second is seen waiting
        // (PostgreSQL: for the closing's row; SQLite: at its BEGIN).
        for (int i = 0; i < 400 && resultado < 0 && !(pronto && (!observador || (pid > 0 && sessaoEsperaTravaEnc(*observador, pid))));
             ++i)
            QThread::msleep(5);
        if (!observador)
            QThread::msleep(100);
        EXPECT_LT(resultado.load(), 0) << "the second undo did not wait";
        tx.commit();
    }
    segunda.join();

    EXPECT_EQ(resultado.load(), 1) << mensagem.toStdString();
    EXPECT_EQ(encerramentos(1), (QList<QPair<int, qint64>>{}));
    EXPECT_EQ(encerramentos(3), (QList<QPair<int, qint64>>{{3, outra}}));
    EXPECT_GT(conta(QStringLiteral("ZORV_EMPRESAS_TLAN"), QStringLiteral("BDCODEMP = 3 AND BDCHAVEZER = ?"), {outra}), 0);
    EXPECT_EQ(conta(QStringLiteral("ZORV_LOG_EVENT"), QStringLiteral("BDTABELA = ?"), {TEncExercicioMGR::Tabela()}), 1);
    EXPECT_EQ(conta(QStringLiteral("ZORV_LX_EMPRESAS_TLAN")), 0);
}

ZORV_ON_EACH_BACKEND(EncerramentoExclusaoDuasSessoes);

} // namespace zorv::test::encexcl
