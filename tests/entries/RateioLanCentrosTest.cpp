// The shares list: what it reads for each kind of master (an entry of a
// company, an entry in the trash, a template line, the prepared
// apportionment of an account), its total and percentage check, and its
// delete action.

#include "tests/entries/RateioLanFixture.h"

#include "platform/accounting/RateioCentrosLeitura.h"
#include "platform/db/Dialect.h"
#include "platform/ui/TRateioCentros_ZorvantA.h"

#include <QLabel>
#include <QTreeWidget>

namespace zorv::test {
namespace {

// Exercises the shares list against rows stored by the fixture's entry helper or by direct SQL. A
// list is first told its kind of master, side, master code and account, then carregaRateios fills
// it, and the tests compare the displayed text, the totals and the label. The second argument of
// the load changes meaning with the master: entry key, deletion key or template line key. When the
// third is true, the prepared shares of the account are read instead. Changing the side is
// followed by a new load.
class RateioLanCentrosTest : public RateioLanFixture {
protected:
    // Rows of a list as shown: code, name, value, percentage.
    static QStringList linhas(const TRateioCentros_ZorvantA &rc)
    {
        // Takes the cell texts as formatted for the screen, so the expected strings also fix the
        // decimal comma and the two places. A hidden column still yields its text.
        QStringList out;
        for (int i = 0; i < rc.lvRateio->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *it = rc.lvRateio->topLevelItem(i);
            out << QStringList{it->text(0), it->text(1), it->text(2), it->text(3)}.join(QLatin1Char('|'));
        }
        return out;
    }
    // Only configures the list; it stays unloaded until the caller runs carregaRateios. The code
    // is a company for entries and trash, but a template for tcPlanilha, and the account matters
    // only for prepared shares.
    static std::unique_ptr<TRateioCentros_ZorvantA> lista(TTypeCodeMasterRateio master, TTypeRateio lado, int codigo,
                                                          int conta = 0)
    {
        auto rc = std::make_unique<TRateioCentros_ZorvantA>();
        rc->SetTipoCodigoMaster(master);
        rc->SetTipoRateio(lado);
        rc->SetCodigoMaster(codigo);
        rc->SetContaRateio(conta);
        return rc;
    }
};

TEST_P(RateioLanCentrosTest, LancamentoDaEmpresaPorLado)
{
    // Comercial is given before Administrativo on purpose: the rows are expected in order of
    // centre code, not of entry.
    const qint64 chave = lancaRateado(kAluguel, kCaixa, "300,00", {{kComercial, "200,00"}, {kAdm, "100,00"}},
                                      {{kFinanceiro, "300,00"}});
    lancaRateado(kAluguel, kCaixa, "50,00", {{kAdm, "50,00"}}, {});   // another entry: not read
    auto rc = lista(tcEmpresa, trDebito, kEmpresa);
    rc->carregaRateios(kEmpresa, chave, false);
    // Percentages follow from the values: 100,00 of 300,00 is 33,33 and 200,00 of 300,00 is 66,67.
    EXPECT_EQ(linhas(*rc), (QStringList{"1|Administrativo|100,00|33,33", "2|Comercial|200,00|66,67"}));
    EXPECT_EQ(rc->getValorTotal(), Currency::parse(QStringLiteral("300,00")));
    EXPECT_EQ(rc->lbTotal->text(), QStringLiteral("Total:  300,00  100,00 %"));

    rc->SetTipoRateio(trCredito);
    rc->carregaRateios(0, chave, false);   // company 0: the master's
    EXPECT_EQ(linhas(*rc), (QStringList{"3|Financeiro|300,00|100,00"}));

    // A key with no entry must clear the rows of the previous load, and the percentage total must
    // be zero although there is no value to divide by.
    rc->carregaRateios(kEmpresa, chave + 1000, false);
    EXPECT_EQ(rc->Count(), 0);
    EXPECT_EQ(rc->getPercentualTotal(), Currency());
}

TEST_P(RateioLanCentrosTest, LixeiraPelaChaveDeExclusao)
{
    // The same entry key deleted twice: each deletion keeps its own splits.
    Connection &c = conn();
    // Both deletions share entry key 77, so only BDCHAVEEXCLUSAO can tell them apart.
    for (const auto &[exclusao, valor] : std::vector<std::pair<int, const char *>>{{501, "80.00"}, {502, "120.00"}}) {
        Sql::exec(c, QStringLiteral("INSERT INTO ZORV_LX_EMPRESAS_TLAN (BDCHAVEEXCLUSAO, BDCODEMP, BDCHAVE, BDDATA, "
                                    "BDDEBITO, BDCREDITO, BDVALOR, BDTIPOLAN) VALUES (?, ?, 77, ?, ?, ?, ?, 1)"),
                  {exclusao, kEmpresa, Dialect::dateValue(QDate(2024, 3, 5)), kAluguel, kCaixa,
                   Currency::parseDb(QString::fromLatin1(valor)).raw()});
    }
    // Deletion 501 gets one split of 80,00; 502 gets 30,00 and 90,00, which close on its 120,00.
    // All three are debits.
    Sql::exec(c, QStringLiteral("INSERT INTO ZORV_LX_EMPRESAS_TLCC (BDCHAVEEXCLUSAO, BDCODEMP, BDCODCENTRO, BDCHAVE, "
                                "BDDEBCRE, BDCODTPCC, BDVALOR) VALUES (501, ?, 1, 77, 0, 1, ?), (502, ?, 1, 77, 0, 2, ?), "
                                "(502, ?, 1, 77, 0, 3, ?)"),
              {kEmpresa, Currency::parse(QStringLiteral("80,00")).raw(), kEmpresa,
               Currency::parse(QStringLiteral("30,00")).raw(), kEmpresa, Currency::parse(QStringLiteral("90,00")).raw()});
    auto rc = lista(tcLixeira, trDebito, kEmpresa);
    rc->carregaRateios(kEmpresa, 502, false);
    // 30,00 of 120,00 is 25 % and 90,00 is 75 %. Reading by entry key 77 would have mixed in the
    // 80,00 of deletion 501.
    EXPECT_EQ(linhas(*rc), (QStringList{"2|Comercial|30,00|25,00", "3|Financeiro|90,00|75,00"}));
    rc->carregaRateios(kEmpresa, 501, false);
    EXPECT_EQ(linhas(*rc), (QStringList{"1|Administrativo|80,00|100,00"}));
    // No credit split was stored for 501, so the reload has to drop the debit row shown before.
    rc->SetTipoRateio(trCredito);
    rc->carregaRateios(kEmpresa, 501, false);
    EXPECT_EQ(rc->Count(), 0);
}

TEST_P(RateioLanCentrosTest, LinhaDePlanilha)
{
    Connection &c = conn();
    Sql::exec(c, QStringLiteral("INSERT INTO ZORV_BASE_TPLANILHAS (BDCODPLANILHA, BDAPELIDO, BDNOME, BDCODPLANOONLINE, "
                                "BDCODPLAPADRAO, BDCODHIST, BDCODCENTROS) VALUES (4, 'ALUG', 'Aluguéis mensais', 1, 1, 1, 1)"));
    // Line 1 keeps its value; line 2 takes it from its formula (stored 0).
    Sql::exec(c, QStringLiteral("INSERT INTO ZORV_PLANILHAS_TLAN (BDCODPLANILHA, BDCHAVE, BDDEBITO, BDCREDITO, BDVALOR, "
                                "BDFORMULA) VALUES (4, 1, ?, ?, ?, NULL), (4, 2, ?, ?, 0, 'SALDO(10)')"),
              {kAluguel, kCaixa, Currency::parse(QStringLiteral("200,00")).raw(), kAluguel, kCaixa});
    // A split that leaves its plan empty belongs to the template's plan.
    Sql::exec(c, QStringLiteral("INSERT INTO ZORV_PLANILHAS_TLCC (BDCODPLANILHA, BDCHAVE, BDDEBCRE, BDCODTPCC, BDCODCENTRO, "
                                "BDVALOR, BDPERCENTUAL) VALUES (4, 1, 0, 1, NULL, ?, 25), (4, 1, 0, 2, 1, ?, 75), "
                                "(4, 2, 0, 3, 1, 0, 33.3333), (4, 2, 0, 1, 1, 0, 66.6667)"),
              {Currency::parse(QStringLiteral("50,00")).raw(), Currency::parse(QStringLiteral("150,00")).raw()});
    // For a template the master code is the template's and the second argument of the load is the
    // line's key; the company argument is 0.
    auto rc = lista(tcPlanilha, trDebito, 4);
    rc->carregaRateios(0, 1, false);
    EXPECT_EQ(linhas(*rc), (QStringList{"1|Administrativo|50,00|25,00", "2|Comercial|150,00|75,00"}));
    rc->carregaRateios(0, 2, false);
    // With both values at 0 no percentage can be derived from them, so the stored ones are shown:
    // 33.3333 as 33,33 and 66.6667 as 66,67, with an exact total of 100.
    EXPECT_EQ(linhas(*rc), (QStringList{"1|Administrativo|0,00|66,67", "3|Financeiro|0,00|33,33"}));
    EXPECT_EQ(rc->getPercentualTotal(), Currency::fromUnits(100));
    // The company's entry with the same key is not a template line.
    auto outro = lista(tcEmpresa, trDebito, 4);
    outro->carregaRateios(4, 1, false);
    EXPECT_EQ(outro->Count(), 0);
}

TEST_P(RateioLanCentrosTest, RateioPreparadoDaContaEChecagemDoPercentual)
{
    // BDPERC holds the percentage as a decimal number, unlike BDVALOR, which is written from
    // raw().
    Connection &c = conn();
    // The account's shares in the company's chart and plan; another
    // account's, another plan's and another company's are not read.
    Sql::exec(c, QStringLiteral("INSERT INTO ZORV_EMPRESAS_TRAT (BDCODEMP, BDCODPLAPADRAO, BDCODTPLA, BDCODCENTRO, BDCODTPCC, "
                                "BDPERC) VALUES (?, 1, ?, 1, 2, 33.3333), (?, 1, ?, 1, 1, 33.3333), (?, 1, ?, 1, 3, 33.3334), "
                                "(?, 1, ?, 1, 1, 100), (?, 1, ?, 2, 1, 50), (?, 1, ?, 1, 1, 10)"),
              {kEmpresa, kAluguel, kEmpresa, kAluguel, kEmpresa, kAluguel, kEmpresa, kCaixa, kEmpresa, kAluguel,
               kOutraEmpresa, kAluguel});
    auto rc = lista(tcEmpresa, trDebito, kEmpresa, kAluguel);
    rc->SetShowColunaValor(false);
    rc->SetCheckPercentual(true);
    // Both keys are 0 because the company and the account come from the list's own settings; the
    // true flag selects the prepared shares.
    rc->carregaRateios(0, 0, true);
    // The third share is 33.3334 but shows as 33,33. Adding the displayed figures would give
    // 99,99, so the total checked below cannot come from the cell texts.
    EXPECT_EQ(linhas(*rc), (QStringList{"1|Administrativo|0,00|33,33", "2|Comercial|0,00|33,33", "3|Financeiro|0,00|33,33"}));
    EXPECT_TRUE(rc->lvRateio->isColumnHidden(2));
    // The total is the stored percentages' sum, to four places.
    EXPECT_EQ(rc->getPercentualTotal(), Currency::fromUnits(100));
    EXPECT_TRUE(rc->PercentualFechado());
    // With the value column hidden the label leaves out the amount and keeps only the percentage.
    EXPECT_EQ(rc->lbTotal->text(), QStringLiteral("Total:  100,00 %"));
    // The lines give their percentages as doubles; converting them to Currency lets them be
    // compared exactly at four places.
    std::vector<Currency> percentuais;
    const TRateio preparado = rc->getRateios();
    for (const RateioCentroCusto &r : preparado.Linhas())
        percentuais.push_back(Currency::fromDouble(r.percentual));
    EXPECT_EQ(percentuais, (std::vector<Currency>{Currency::parseDb(QStringLiteral("33.3333")),
                                                  Currency::parseDb(QStringLiteral("33.3333")),
                                                  Currency::parseDb(QStringLiteral("33.3334"))}));

    // Incomplete: shown in red when the list checks the percentage.
    Sql::exec(c, QStringLiteral("DELETE FROM ZORV_EMPRESAS_TRAT WHERE BDCODEMP = ? AND BDCODTPLA = ? AND BDCODTPCC = 3"),
              {kEmpresa, kAluguel});
    // Without the 33.3334 share the total is 66.6666, so the percentage is no longer closed.
    rc->carregaRateios(0, 0, true);
    EXPECT_FALSE(rc->PercentualFechado());
    EXPECT_TRUE(rc->lbTotal->styleSheet().contains(QStringLiteral("#c00000")));
    // Switching the check off must restore the label at once, without another load.
    rc->SetCheckPercentual(false);
    EXPECT_FALSE(rc->lbTotal->styleSheet().contains(QStringLiteral("#c00000")));

    // A company without the account's shares, or no account: empty.
    for (const auto &[empresa, conta] : std::vector<std::pair<int, int>>{{kOutraEmpresa, kCaixa}, {kEmpresa, 0}}) {
        // The other company has a share only for kAluguel, not for kCaixa, and account 0 matches
        // nothing even in a company that has shares.
        auto vazio = lista(tcEmpresa, trDebito, empresa, conta);
        vazio->carregaRateios(0, 0, true);
        EXPECT_EQ(vazio->Count(), 0);
    }
}

TEST_P(RateioLanCentrosTest, ExcluirItemSoQuandoEditavel)
{
    const qint64 chave = lancaRateado(kAluguel, kCaixa, "90,00", {{kAdm, "30,00"}, {kComercial, "30,00"},
                                                                   {kFinanceiro, "30,00"}}, {});
    // Both passes load the same entry; the second still finds three rows because the list's delete
    // does not touch the database.
    for (bool somenteLeitura : {true, false}) {
        SCOPED_TRACE(somenteLeitura ? "somente leitura" : "editável");
        auto rc = lista(tcEmpresa, trDebito, kEmpresa);
        rc->SetReadOnly(somenteLeitura);
        std::vector<int> excluidos;
        // Records the centre code handed to the callback, which shows both whether it fired and
        // for which row.
        rc->AfterDeleteItemList = [&excluidos](int tpcc) { excluidos.push_back(tpcc); };
        rc->carregaRateios(kEmpresa, chave, false);
        // With no row selected the delete returns false, even in the editable pass.
        EXPECT_FALSE(rc->ExcluiItemSelecionado());   // nothing selected
        // The index starts at 0, so 1 is the second row, Comercial.
        rc->SelecionaItem(1);
        EXPECT_EQ(rc->ExcluiItemSelecionado(), !somenteLeitura);
        EXPECT_EQ(rc->acExcluir->isEnabled(), !somenteLeitura);
        if (somenteLeitura) {
            EXPECT_EQ(rc->Count(), 3);
            EXPECT_TRUE(excluidos.empty());
        } else {
            EXPECT_EQ(excluidos, std::vector<int>{kComercial});
            // The remaining percentages are not worked out again: each row keeps 33,33 although
            // 30,00 is now half of the 60,00 left.
            EXPECT_EQ(linhas(*rc), (QStringList{"1|Administrativo|30,00|33,33", "3|Financeiro|30,00|33,33"}));
            // The row after the deleted one moves up, so index 1 now gives Financeiro.
            EXPECT_EQ(rc->ItemCentro(1), kFinanceiro);
        }
    }
    // The list removes items only: the stored splits stay.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLCC")).toInt(), 3);
}

ZORV_ON_EACH_BACKEND(RateioLanCentrosTest);

} // namespace
} // namespace zorv::test
