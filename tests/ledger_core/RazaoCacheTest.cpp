// A ledger read in packets holds the SQLite page cache small while it
// streams, and gives the connection its own size back however the stream
// ends; the rows are the same whatever the cache.

#include "tests/platform/accounting_entries/EntriesFixture.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/db/ClientDataSet.h"

namespace zorv::test {
namespace {

class RazaoCacheTest : public EntriesTest {
protected:
    void SetUp() override
    {
        EntriesTest::SetUp();
        Connection::setDefaultConnection(&conn());
        m_dono = std::make_unique<QObject>();
        createFrameworkDataModules(m_dono.get());
        for (int dia = 1; dia <= 20; ++dia) {
            Lancamento l = entry(1, QDate(2024, 1, dia), kCaixa, kVendas, "10,00");
            mgr->Lancar(l);
        }
    }

    void TearDown() override
    {
        m_dono.reset();   // the data modules go before the database
        Connection::setDefaultConnection(nullptr);
        EntriesTest::TearDown();
    }

    std::unique_ptr<QObject> m_dono;

    RazaoParametros parametros() const
    {
        RazaoParametros p;
        p.empresas = QStringLiteral("1");
        p.empresa = 1;
        p.dataInicial = QDate(2024, 1, 1);
        p.dataFinal = QDate(2024, 12, 31);
        p.contabilizacao = 0;
        return p;
    }

    QVariant cacheSize() { return Sql::scalar(conn(), QStringLiteral("PRAGMA cache_size")); }

    // Every row of the ledger, read the way the report reads it.
    QStringList leTudo(TContasPlanosMGR &razao)
    {
        QStringList linhas;
        ClientDataSet &ds = razao.DataSet();
        for (;;) {
            for (ds.First(); !ds.EOF(); ds.Next())
                linhas << ds.FN("BDCONTA").AsString() + QLatin1Char(' ') + ds.FN("BDSALDO").AsString();
            ds.Last();
            if (!razao.pAtualizaDao())
                break;
            // The row kept from the previous packet is read again.
            linhas.removeLast();
        }
        return linhas;
    }
};

TEST_P(RazaoCacheTest, TheCacheIsSmallOnlyWhileTheLedgerStreams)
{
    if (isPostgreSQL())
        GTEST_SKIP() << "the page cache is SQLite's";
    const QVariant proprio = cacheSize();
    ASSERT_LT(proprio.toLongLong(), -4096) << "the connection's own cache is larger than the ledger's";

    std::unique_ptr<TContasPlanosMGR> inteiro(TContasPlanosMGR::CreateMgr(m_dono.get()));
    inteiro->SetConnection(&conn());
    ASSERT_TRUE(inteiro->getRazao(nullptr, parametros()));
    EXPECT_EQ(cacheSize(), proprio) << "a ledger held whole ends at once";
    const QStringList esperadas = leTudo(*inteiro);

    {
        std::unique_ptr<TContasPlanosMGR> razao(TContasPlanosMGR::CreateMgr(m_dono.get()));
        razao->SetConnection(&conn());
        razao->SetTamanhoPacoteRazao(4);
        ASSERT_TRUE(razao->getRazao(nullptr, parametros()));
        ASSERT_TRUE(razao->TemMaisRazao());
        EXPECT_EQ(cacheSize().toLongLong(), -4096);
        EXPECT_EQ(leTudo(*razao), esperadas);
        EXPECT_FALSE(razao->TemMaisRazao());
        EXPECT_EQ(cacheSize(), proprio) << "the stream ended";

        // Read again, and dropped half way with the manager.
        ASSERT_TRUE(razao->ReiniciaRazao());
        EXPECT_EQ(cacheSize().toLongLong(), -4096);
    }
    EXPECT_EQ(cacheSize(), proprio) << "the stream was dropped";
}

ZORV_ON_EACH_BACKEND(RazaoCacheTest);

} // namespace
} // namespace zorv::test
