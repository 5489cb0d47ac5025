// What the distribution reads of earlier payments: the IRRF bases of the
// receipt month, the IRRF still to compensate, the health-plan amounts.

#include "tests/platform/socios/SociosFixture.h"

namespace zorv {
namespace {

class SociosLeitoresTest : public SociosFixture {
protected:
    void tol(qint64 dist, qint64 chave, int socio, const char *base)
    {
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO TOL_ZORV_TDIST_LUCRO (BDCODEMP, BDDISTLUCRO, BDCHAVE, BDCODSOC, BDCODEMPSOC, "
                                 "BDVALOR, BDVALORBASE) VALUES (1, ?, ?, ?, 1, 0, ?)"),
                  {dist, chave, socio, sociosR(base).raw()});
    }
    void pagamento(int socio, int ref, int ordem, const char *valor, const char *irrf, const char *seguinte)
    {
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO EMPRESAS_TSOCCOTAS_PGTO (BDCODEMP, BDCODSOC, BDREFCOTA, BDORDEM, BDVALOR, "
                                 "BDVALORIRRETIDO, BDVALORIRSEGUINTE) VALUES (1, ?, ?, ?, ?, ?, ?)"),
                  {socio, ref, ordem, sociosR(valor).raw(), sociosR(irrf).raw(), sociosR(seguinte).raw()});
    }
    void compensacao(int socio, int ref, int ordem, int seq, const char *compensado, const char *resta)
    {
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO EMPRESAS_TSOCCOTAS_PGTO_IR (BDCODEMP, BDCODSOC, BDREFCOTA, BDORDEM, BDSEQ, "
                                 "BDVALCOMPENSADO, BDVALACOMPENSAR) VALUES (1, ?, ?, ?, ?, ?, ?)"),
                  {socio, ref, ordem, seq, sociosR(compensado).raw(), sociosR(resta).raw()});
    }
};

TEST_P(SociosLeitoresTest, BasesAnterioresSomamSoAsDistribuicoesDoPeriodo)
{
    insereDistribuicao(1, 1, QDate(2026, 1, 1), QDate(2026, 1, 31), QDate(2026, 2, 5));
    insereDistribuicao(1, 2, QDate(2026, 2, 1), QDate(2026, 2, 28), QDate(2026, 2, 28));
    insereDistribuicao(1, 3, QDate(2026, 3, 1), QDate(2026, 3, 31), QDate(2026, 3, 1));
    insereDistribuicao(2, 1, QDate(2026, 2, 1), QDate(2026, 2, 28), QDate(2026, 2, 10));
    tol(1, 100, 1, "30000.00");
    tol(1, 101, 1, "0");          // the partner's other entries carry no base
    tol(1, 102, 2, "7000.00");
    tol(2, 103, 1, "25000.00");
    tol(3, 104, 1, "9999.00");    // next month
    Sql::exec(conn(), QStringLiteral("INSERT INTO TOL_ZORV_TDIST_LUCRO (BDCODEMP, BDDISTLUCRO, BDCHAVE, BDCODSOC, BDCODEMPSOC, "
                                     "BDVALOR, BDVALORBASE) VALUES (2, 1, 105, 1, 2, 0, 888)"));

    TSociosMGR *m = novoSociosMgr();
    const QDate ini(2026, 2, 1), fim(2026, 2, 28);
    EXPECT_EQ(m->BasesAnteriores(1, 1, ini, fim), sociosR("55000.00"));
    EXPECT_EQ(m->BasesAnteriores(1, 2, ini, fim), sociosR("7000.00"));
    EXPECT_EQ(m->BasesAnteriores(1, 3, ini, fim), Currency());
    // The later-receipt check: from the day after a receipt to the month's end.
    EXPECT_EQ(m->BasesAnteriores(1, 1, QDate(2026, 2, 6), fim), sociosR("25000.00"));
    EXPECT_EQ(m->BasesAnteriores(1, 1, QDate(2026, 3, 1), QDate(2026, 3, 31)), sociosR("9999.00"));
}

TEST_P(SociosLeitoresTest, IrrfACompensarSomaOQueCadaPagamentoAindaTem)
{
    TSociosMGR *m = novoSociosMgr();
    EXPECT_EQ(m->IrrfACompensar(1, 2, 202603), Currency());

    // One payment that left 500,00 for later, not compensated yet.
    pagamento(2, 202601, 1, "1000.00", "1500.00", "500.00");
    EXPECT_EQ(m->IrrfACompensar(1, 2, 202601), sociosR("500.00"));
    EXPECT_EQ(m->IrrfACompensar(1, 2, 202512), Currency()); // later than the receipt month

    // Compensated twice: what is left is the last (least) remainder.
    compensacao(2, 202601, 1, 1, "300.00", "200.00");
    compensacao(2, 202601, 1, 2, "50.00", "150.00");
    EXPECT_EQ(m->IrrfACompensar(1, 2, 202602), sociosR("150.00"));

    // A second payment with something left: the sum of both, not the last row's.
    pagamento(2, 202602, 1, "2000.00", "2400.00", "400.00");
    compensacao(2, 202602, 1, 1, "100.00", "300.00");
    EXPECT_EQ(m->IrrfACompensar(1, 2, 202602), sociosR("450.00"));

    // Fully compensated payments, payments that left nothing, and a payment
    // entirely of IRRF count for nothing.
    pagamento(2, 202602, 2, "1000.00", "100.00", "200.00");
    compensacao(2, 202602, 2, 1, "200.00", "0");
    pagamento(2, 202602, 3, "1000.00", "100.00", "0");
    pagamento(2, 202602, 4, "300.00", "300.00", "300.00");
    EXPECT_EQ(m->IrrfACompensar(1, 2, 202602), sociosR("450.00"));
    // Another partner's payments are not this one's.
    pagamento(1, 202602, 1, "1000.00", "1100.00", "100.00");
    EXPECT_EQ(m->IrrfACompensar(1, 2, 202602), sociosR("450.00"));
    EXPECT_EQ(m->IrrfACompensar(1, 1, 202602), sociosR("100.00"));
}

TEST_P(SociosLeitoresTest, PlanoDeSaudeSomaOsDependentesDoLancamento)
{
    TSociosMGR *m = novoSociosMgr();
    struct Caso {
        int empresa, chave, socio;
        const char *valor;
    } casos[] = {
        {1, 500, 0, "350.00"}, {1, 500, 1, "350.00"}, {1, 500, 3, "0"},   {1, 502, 0, "350.00"},
        {1, 502, 3, "350.00"}, {1, 999, 0, "0"},      {0, 500, 1, "0"},   {1, 0, 1, "0"},
        {2, 500, 0, "0"},
    };
    for (const Caso &k : casos)
        EXPECT_EQ(m->ValorLancamentosPlanoSaude(k.empresa, k.chave, k.socio), sociosR(k.valor))
            << k.empresa << "/" << k.chave << "/" << k.socio;
}

ZORV_ON_EACH_BACKEND(SociosLeitoresTest);

} // namespace
} // namespace zorv
