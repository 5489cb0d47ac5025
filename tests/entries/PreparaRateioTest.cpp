// The prepared apportionment kept by its manager (the rules hold there,
// whoever writes) and the proposal the entry manager makes from it.

#include "tests/entries/LancamentoFixture.h"

#include "platform/accounting/TLancamentoMGR.h"
#include "platform/accounting/TPreparaRateioMGR.h"
#include "platform/db/Sql.h"

#include <memory>

namespace zorv::test {
namespace {

Currency pc(const char *texto) { return Currency::parseDb(QString::fromLatin1(texto)); }

class PreparaRateioMGRTest : public LancamentoFixture {
protected:
    void SetUp() override
    {
        LancamentoFixture::SetUp();
        Sql::exec(conn(), QStringLiteral("INSERT INTO CENTROS_TPCC (BDCODCENTRO, BDCODTPCC, BDCTALON, BDNOMCTA, BDAPECTA, "
                                         "BDTIPCTA, BDNIVEL) VALUES (1, 3, '3', 'Produção', 'PROD', 1, 1)"));
        mgr.reset(TPreparaRateioMGR::CreateMgr(nullptr, true));
        mgr->SetConnection(&conn());
    }
    void TearDown() override
    {
        mgr.reset();
        LancamentoFixture::TearDown();
    }
    void grava(int tpcc, const char *perc, int conta = kAluguel)
    {
        mgr->Grava(kEmpresa, kPlano, conta, 1, tpcc, pc(perc));
    }
    int linhas()
    {
        return Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TRAT")).toInt();
    }
    std::unique_ptr<TPreparaRateioMGR> mgr;
};

TEST_P(PreparaRateioMGRTest, KeepsSharesUpToAHundredAndRefusesZeroOrMore)
{
    grava(1, "60");
    grava(2, "40");
    EXPECT_EQ(mgr->getPercentualTotal(kEmpresa, kPlano, kAluguel, 1), pc("100"));

    // A third share past 100: refused, nothing of it stays.
    try {
        grava(3, "20");
        FAIL() << "a total of 120 % was stored";
    } catch (const EPreparaRateio &e) {
        EXPECT_EQ(e.message(), TPreparaRateioMGR::MensagemTotalAcima());
    }
    EXPECT_EQ(linhas(), 2);

    // Raising a share already stored past the total is refused the same way.
    EXPECT_THROW(grava(2, "40.01"), EPreparaRateio);
    EXPECT_EQ(mgr->getPercentualTotal(kEmpresa, kPlano, kAluguel, 1), pc("100"));

    // 0 % is refused with its own message (before the table's check fires).
    try {
        grava(3, "0", kReceita);
        FAIL() << "a share of 0 % was stored";
    } catch (const EPreparaRateio &e) {
        EXPECT_EQ(e.message(), TPreparaRateioMGR::MensagemPercentualZero());
    }
    EXPECT_EQ(linhas(), 2);

    // The total is per account: another account starts from 0; four decimals kept.
    grava(1, "33.3333", kReceita);
    grava(2, "66.6667", kReceita);
    EXPECT_EQ(mgr->getPercentualTotal(kEmpresa, kPlano, kReceita, 1), pc("100"));
}

TEST_P(PreparaRateioMGRTest, DeleteRemovesOnlyTheChosenShare)
{
    grava(1, "50");
    grava(2, "30");
    grava(1, "100", kReceita);
    EXPECT_TRUE(mgr->Exclui(kEmpresa, kPlano, kAluguel, 1, 2));
    EXPECT_FALSE(mgr->Exclui(kEmpresa, kPlano, kAluguel, 1, 2));
    const auto restantes = mgr->Preparacao(kEmpresa, kPlano, kAluguel, 1);
    ASSERT_EQ(restantes.size(), 1u);
    EXPECT_EQ(restantes[0].tpcc, 1);
    EXPECT_EQ(restantes[0].percentual, pc("50"));
    EXPECT_EQ(mgr->Preparacao(kEmpresa, kPlano, kReceita, 1).size(), 1u);
}

// The proposal: the split rule over the prepared percentages, in Currency.
TEST_P(PreparaRateioMGRTest, ProposalFollowsTheSplitRule)
{
    struct Caso {
        const char *nome;
        std::vector<const char *> percentuais;
        const char *valor;
        std::vector<const char *> parcelas;
    };
    const std::vector<Caso> casos = {
        {"tres terços", {"33.33", "33.33", "33.34"}, "100.00", {"33.33", "33.33", "33.34"}},
        {"quatro casas", {"33.3333", "33.3333", "33.3334"}, "1000.00", {"333.33", "333.33", "333.34"}},
        {"um centavo", {"33.3333", "33.3333", "33.3334"}, "0.01", {"0.00", "0.00", "0.01"}},
        {"um centro", {"100"}, "250.00", {"250.00"}},
        // 90 % prepared: the shares stop short of the value, nothing is filled.
        {"incompleto", {"60", "30"}, "100.00", {"60.00", "30.00"}},
    };
    TLancamentoMGR lan(nullptr);
    lan.SetConnection(&conn());
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        Sql::exec(conn(), QStringLiteral("DELETE FROM ZORV_EMPRESAS_TRAT"));
        for (std::size_t i = 0; i < caso.percentuais.size(); ++i)
            grava(int(i) + 1, caso.percentuais[i]);
        const auto linhas = lan.getPreparacaoRateio(kEmpresa, kAluguel, pc(caso.valor), 1);
        ASSERT_EQ(linhas.size(), caso.parcelas.size());
        for (std::size_t i = 0; i < linhas.size(); ++i) {
            EXPECT_EQ(linhas[i].valor, pc(caso.parcelas[i])) << i;
            EXPECT_EQ(linhas[i].tpcc, int(i) + 1);
            EXPECT_EQ(linhas[i].debCre, 1);
            EXPECT_EQ(linhas[i].centro, 1);
        }
    }
    // Nothing divides a zero value; an account without shares proposes nothing.
    EXPECT_TRUE(lan.getPreparacaoRateio(kEmpresa, kAluguel, Currency(), 0).empty());
    EXPECT_TRUE(lan.getPreparacaoRateio(kEmpresa, kCaixa, pc("10"), 0).empty());
    // A company without a cost-centre plan has none to propose.
    EXPECT_TRUE(lan.getPreparacaoRateio(kOutraEmpresa, kAluguel, pc("10"), 0).empty());
}

ZORV_ON_EACH_BACKEND(PreparaRateioMGRTest);

} // namespace
} // namespace zorv::test
