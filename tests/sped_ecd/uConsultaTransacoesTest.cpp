// The open SPED transactions of the company, as the entry screen's menu
// "Transações abertas" shows them.

#include "tests/platform/accounting/ServicosFixture.h"
#include "tests/support/ScreenDriver.h"

#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "sped_ecd/uConsultaTransacoes.h"

#include <QToolButton>

namespace zorv::test {
namespace {

// Builds a small ledger of three transactions in SetUp, opens the list screen on it and compares
// the rows it offers with the sums worked out by hand. All entries fall on this one date, so only
// the company, the transaction number and the closed flag decide what a test sees. The current
// company is a host-wide global that each test sets before it opens the screen.
const QDate kDia(2024, 3, 10);

class ConsultaTransacoesTest : public ServicosTest {
protected:
    void SetUp() override
    {
        ServicosTest::SetUp();
        // Registers the form class only when it is still missing and remembers that, so TearDown
        // undoes just this fixture's own registration.
        m_registrou = !ClassRegistry::instance().isRegistered(QStringLiteral("TfrConsultaTransacoes"));
        if (m_registrou)
            uConsultaTransacoes_Initialization();
        m_empresaAnterior = hostGlobals().WP_EMPRESA;
        // Transaction 7 is split over two companies: 100,00 debit in company 1 and 60,00 credit in
        // company 4, which leaves it 40,00 apart.
        lanca(1, kDia, kCaixa, 0, "100,00", 7);
        lanca(4, kDia, 0, kVendas, "60,00", 7);
        lanca(1, kDia, kCaixa, kVendas, "5,00", 8);
        // Transaction 8 has 5,00 on both sides and is marked closed, so it must stay out of the
        // list.
        Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDTRANFECHADA = 'TRUE' WHERE BDTRANSACAO = 8"));
        // Transaction 9 has only a credit, in company 5, so its difference is negative.
        lanca(5, kDia, 0, kVendas, "3,00", 9);
    }
    void TearDown() override
    {
        hostGlobals().WP_EMPRESA = m_empresaAnterior;
        if (m_registrou)
            uConsultaTransacoes_Finalization();
        ServicosTest::TearDown();
    }

    // "transaction debit credit difference" per row of the list.
    static QStringList linhas(TfrConsultaTransacoes *tela)
    {
        QStringList out;
        TDAOFactory *dao = tela->GetDAOFactory();
        // Moves the screen's own cursor to the end of the rows.
        for (dao->First(); !dao->EOF(); dao->Next())
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(dao->FN("BDTRANSACAO").AsInteger())
                       .arg(dao->FN("BDDEBITO").AsCurrency().toString(), dao->FN("BDCREDITO").AsCurrency().toString(),
                            dao->FN("BDDIFERENCA").AsCurrency().toString());
        return out;
    }

private:
    bool m_registrou = false;
    int m_empresaAnterior = 0;
};

TEST_P(ConsultaTransacoesTest, ListsTheOpenTransactionsOfTheCurrentCompanyAndItsBranches)
{
    hostGlobals().WP_EMPRESA = 1;
    ScreenDriver d;
    auto *tela = d.open<TfrConsultaTransacoes>(QStringLiteral("TfrConsultaTransacoes"));
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Transações abertas"));
    EXPECT_EQ(tela->Empresa(), 1);
    EXPECT_EQ(linhas(tela), QStringList{QStringLiteral("7 100,00 60,00 40,00")});
    EXPECT_FALSE(tela->spExcluir->isVisible());
    EXPECT_FALSE(tela->spExcluirTodos->isVisible());
    EXPECT_EQ(tela->grGrid->ColunaCount(), 5);
    d.screenshot(QStringLiteral("consulta_transacoes_abertas"));
}

TEST_P(ConsultaTransacoesTest, TheOpenersCompanyEditChoosesTheCompany)
{
    hostGlobals().WP_EMPRESA = 1;
    ScreenDriver d;
    QWidget dono;
    dono.setObjectName(QStringLiteral("frLancamento"));
    auto *edCODEMP = new TEdit_Codigo_Search_QZM(&dono);
    edCODEMP->setObjectName(QStringLiteral("edCODEMP"));
    // The opener's edit says 5 while the global says 1, so the result shows which of the two wins.
    edCODEMP->SetValorInteger(5);
    TPackagesUtil::CarregaForm(&dono, QStringLiteral("TfrConsultaTransacoes"));
    auto *tela = qobject_cast<TfrConsultaTransacoes *>(d.switchTo(QStringLiteral("frConsultaTransacoes")));
    ASSERT_NE(tela, nullptr);
    EXPECT_EQ(tela->Empresa(), 5);
    EXPECT_EQ(linhas(tela), QStringList{QStringLiteral("9 0,00 3,00 -3,00")});
}

TEST_P(ConsultaTransacoesTest, WithoutACompanyTheListIsEmpty)
{
    hostGlobals().WP_EMPRESA = 0;
    ScreenDriver d;
    auto *tela = d.open<TfrConsultaTransacoes>(QStringLiteral("TfrConsultaTransacoes"));
    EXPECT_TRUE(linhas(tela).isEmpty());
}

ZORV_ON_EACH_BACKEND(ConsultaTransacoesTest);

} // namespace
} // namespace zorv::test
