// The trial balance's formula accounts (BDFORMULA of the chart).

#include "FormulasFixture.h"

#include "platform/accounting/BalanceteParametros.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/services/TInconsistencias_QZM.h"

#include <gtest/gtest.h>

using namespace zorv;

namespace {

// Checks the passes that follow getBalancete over the trial balance's dataset. SetUp adds two
// accounts whose value comes from a formula, and m_mgr holds the dataset that the calls work on in
// turn: getBalancete builds the rows, getBalanceteParser fills in the formula accounts, and
// getBalanceteParserTotaliza adds them to the titles above. Each step relies on the one before it,
// so the tests keep that order and read the rows between steps.
class BalanceteFormulas : public FormulasFixture {
protected:
    void SetUp() override
    {
        FormulasFixture::SetUp();
        const QString conta = QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDTIPCTA, "
                                             "BDGRUPOCTA, BDNIVEL, BDFORMULA) VALUES (1, ?, ?, ?, 1, ?, 2, ?)");
        Sql::exec(conn(), conta, {26, QStringLiteral("1.4"), QStringLiteral("Disponível"), 0, QStringLiteral("CONTA(2)+CONTA(25)")});
        Sql::exec(conn(), conta, {27, QStringLiteral("2.2"), QStringLiteral("Fornecedores em dobro"), 1, QStringLiteral("CONTA(5)*2")});
        m_mgr = std::make_unique<TContasPlanosMGR>(nullptr, QString(), QString());
        m_mgr->SetConnection(&conn());
    }

    BalanceteParametros trimestre() const
    {
        BalanceteParametros p;
        p.empresas = QStringLiteral("1");
        p.empresa = 1;
        p.dataInicial = QDate(2024, 2, 1);
        p.dataFinal = QDate(2024, 3, 31);
        p.contabilizacao = 1;
        p.consolidaFiliais = true;
        p.formulas = true;
        return p;
    }

    // "classification: anterior deb cre atual DC" of the rows asked.
    QStringList linhas(const QStringList &classificacoes)
    {
        QStringList out;
        ClientDataSet &ds = m_mgr->DataSet();
        for (const QString &cl : classificacoes) {
            // Locate stops at a single row per classification, which suits a balance without
            // branch rows; the per-branch test walks the dataset instead. A missing row becomes
            // text, so the comparison shows it beside the others.
            if (!ds.Locate(QStringLiteral("BDCTALON"), cl)) {
                out << cl + QStringLiteral(": (sem linha)");
                continue;
            }
            // BDDC_ATUAL is empty for a zero balance, so the expected text of such a row ends in a
            // space.
            out << QStringLiteral("%1: %2 %3 %4 %5 %6")
                       .arg(cl, ds.FN("BDSALDO_ANTERIOR").AsCurrency().toDbString(2),
                            ds.FN("BDSALDO_DEB").AsCurrency().toDbString(2), ds.FN("BDSALDO_CRE").AsCurrency().toDbString(2),
                            ds.FN("BDSALDO_ATUAL").AsCurrency().toDbString(2), ds.FN("BDDC_ATUAL").AsString());
        }
        return out;
    }

    std::unique_ptr<TContasPlanosMGR> m_mgr;
};

TEST_P(BalanceteFormulas, ContasDeFormulaEASomaNosTitulos)
{
    ASSERT_TRUE(m_mgr->getBalancete(nullptr, trimestre()));
    // Kept by the engine with zeros (they have no balances of their own).
    EXPECT_EQ(linhas({"1.4", "2.2"}), QStringList({"1.4: 0.00 0.00 0.00 0.00 ", "2.2: 0.00 0.00 0.00 0.00 "}));

    ASSERT_TRUE(m_mgr->getBalanceteParser(nullptr, QDate(2024, 2, 1), QDate(2024, 3, 31), 1, nullptr, false));
    const QStringList esperado = {
        // Caixa + Bancos: 1150 + 100 before, 1249.25 + 325.55 now
        "1.4: 1250.00 324.80 0.00 1574.80 D",
        // twice Fornecedores, credit nature: 800 C before, 700.20 C now
        "2.2: -800.00 99.80 0.00 -700.20 C",
    };
    EXPECT_EQ(linhas({"1.4", "2.2"}), esperado);
    // Without the sum the titles keep the engine's figures.
    EXPECT_EQ(linhas({"1", "2"}), QStringList({"1: 1750.00 705.55 730.75 1724.80 D", "2: -400.00 150.00 100.10 -350.10 C"}));

    // Title 1 takes 1.4 on top of Caixa and Bancos themselves: 1724.80 + 1574.80 = 3299.60. Title
    // 2 goes from -350.10 to -1050.30 in the same way.
    ASSERT_TRUE(m_mgr->getBalanceteParserTotaliza(nullptr, false));
    EXPECT_EQ(linhas({"1", "2", "1.4", "2.2"}), QStringList({"1: 3000.00 1030.35 730.75 3299.60 D",
                                                             "2: -1200.00 249.80 100.10 -1050.30 C", esperado[0],
                                                             esperado[1]}));
}

TEST_P(BalanceteFormulas, PorFilialEFormulaErrada)
{
    Sql::exec(conn(), QStringLiteral("UPDATE PLANOS_TPLA SET BDFORMULA = 'CONTA(2' WHERE BDCODTPLA = 27"));
    BalanceteParametros p = trimestre();
    p.empresas = QStringLiteral("1,2");
    // Keeping the branches apart gives 1.4 and 2.2 one row for each of the two companies; the
    // parser call below takes true as its last argument, where the consolidated test gives false.
    p.consolidaFiliais = false;
    ASSERT_TRUE(m_mgr->getBalancete(nullptr, p));
    TInconsistencias_QZM inc;
    inc.SetSilencioso(true);
    ASSERT_TRUE(m_mgr->getBalanceteParser(nullptr, QDate(2024, 2, 1), QDate(2024, 3, 31), 1, &inc, true));
    // Each branch's row reads its own balances.
    QStringList porFilial;
    ClientDataSet &ds = m_mgr->DataSet();
    for (ds.First(); !ds.EOF(); ds.Next())
        if (ds.FN("BDCTALON").AsString() == QLatin1String("1.4"))
            porFilial << QStringLiteral("%1 %2").arg(ds.FN("BDCODEMPFILIAL").AsInteger()).arg(
                             ds.FN("BDSALDO_ATUAL").AsCurrency().toDbString(2));
    // Sorting keeps the order of the two companies' rows out of the check. Filial has 10 in Caixa
    // and nothing in Bancos.
    porFilial.sort();
    EXPECT_EQ(porFilial, QStringList({"1 1574.80", "2 10.00"}));
    // The wrong formula: one error line per row, the row left at zero.
    EXPECT_EQ(inc.CountErros(), 2);
    EXPECT_EQ(inc.Item(0).texto, QStringLiteral("Conta 2.2 (27): fórmula \"CONTA(2\", posição 8: Fórmula incompleta: "
                                                 "falta fechar o parêntese da função CONTA."));

    // Without a list the mistake raises.
    ASSERT_TRUE(m_mgr->getBalancete(nullptr, p));
    EXPECT_THROW(m_mgr->getBalanceteParser(nullptr, QDate(2024, 2, 1), QDate(2024, 3, 31), 1, nullptr, true), EFormula);
}

ZORV_ON_EACH_BACKEND(BalanceteFormulas);

} // namespace
