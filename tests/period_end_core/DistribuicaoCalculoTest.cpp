// The partners grid of a profit distribution: the list, the value to
// distribute, each partner's division value, withholding, deductions,
// carried withholding and net, and the cell rules.

#include "tests/period_end_core/DistribuicaoFixture.h"

#include "platform/accounting/TTiposLancamentos.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

class DistribuicaoCalculo : public DistribuicaoTest {};

// The withholding rule, free of the database: the rate of the month's
// earlier bases alone taxes only the new value; else the rate of the month
// taxes the whole month; else the new value alone. Products round to four
// places, ties to even.
TEST(DistribuicaoIrrfRegra, TaxesByWhichAmountCrossesTheThreshold)
{
    // 10 % above 50.000,00, as the rate table has it.
    const auto limite = [](Currency v) { return v > Currency(50000) ? dlR("0,1") : Currency(); };
    // A rate that only the new value alone triggers (a table that is not
    // monotonic): the third branch.
    const auto soNovo = [](Currency v) { return v == Currency(7) ? dlR("0,2") : Currency(); };
    struct Caso {
        const char *nome;
        std::function<Currency(Currency)> taxa;
        const char *B, *M, *irrf;
    };
    const Caso casos[] = {
        {"earlier bases above: only the new value", limite, "60.000,00", "10.000,00", "1.000,00"},
        {"together above: the whole month", limite, "30.000,00", "30.000,00", "6.000,00"},
        {"no earlier base, value above", limite, "0,00", "60.000,00", "6.000,00"},
        {"together below", limite, "10.000,00", "30.000,00", "0,00"},
        {"exactly the threshold is not above it", limite, "20.000,00", "30.000,00", "0,00"},
        {"the new value alone", soNovo, "5,00", "7,00", "1,40"},
        {"ties round to even", [](Currency) { return dlR("0,1"); }, "0,00", "1,2345", "0,1234"},
        {"ties round to even, upwards", [](Currency) { return dlR("0,1"); }, "0,00", "1,2355", "0,1236"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TDistribuicaoLucros::CalculaIrrf(c.taxa, dlR(c.B), dlR(c.M)), dlR(c.irrf)) << c.nome;
}

// The same rule through the grid, with the rate table's row and the bases
// of distributions already made (only those of the receipt's month count).
TEST_P(DistribuicaoCalculo, WithholdingUsesTheMonthsEarlierBases)
{
    struct Caso {
        int socio;
        QDate reciboAnterior; // null: none
        const char *B, *M, *irrf;
    };
    const Caso casos[] = {
        {1, QDate(2026, 1, 5), "60.000,00", "10.000,00", "1.000,00"},
        {2, QDate(2026, 1, 5), "30.000,00", "30.000,00", "6.000,00"},
        {3, QDate(), "0,00", "60.000,00", "6.000,00"},
        {4, QDate(2026, 1, 5), "10.000,00", "30.000,00", "0,00"},
        {5, QDate(2025, 12, 31), "60.000,00", "10.000,00", "0,00"},   // last month's base does not count
        {6, QDate(2026, 2, 1), "60.000,00", "10.000,00", "0,00"},     // nor next month's
    };
    for (const Caso &c : casos) {
        socio({c.socio, QStringLiteral("Sócio %1").arg(c.socio), QStringLiteral("%1%1%1.111.111-11").arg(c.socio),
               false, 3550308, Currency(10)});
        if (c.reciboAnterior.isValid())
            distribuicaoAnterior(c.reciboAnterior, {{c.socio, dlR(c.B)}});
    }
    const TOpcoesDistribuicao o = opcoes();
    carrega(o);
    for (const Caso &c : casos) {
        grava(c.socio, "BDMOVIMENTO", QVariant::fromValue(dlR(c.M)));
        dist->RecalculaLinha(o, QStringLiteral("BDMOVIMENTO"));
        EXPECT_EQ(campo(c.socio, "BDIRRF"), dlR(c.irrf)) << "partner " << c.socio;
        EXPECT_EQ(campo(c.socio, "BDLIQUIDO"), dlR(c.M) - dlR(c.irrf)) << "partner " << c.socio;
    }
}

// Division values follow the shares; the rate of the receipt date applies.
TEST_P(DistribuicaoCalculo, EveryRowIsRecomputedFromTheValue)
{
    tresSocios();
    const TOpcoesDistribuicao o = opcoes("120.000,00");
    ClientDataSet &ds = carrega(o);
    EXPECT_EQ(ds.GetRecNo(), 1);
    EXPECT_EQ(campo(1, "BDMOVIMENTO"), dlR("60.000,00"));
    EXPECT_EQ(campo(1, "BDIRRF"), dlR("6.000,00"));
    EXPECT_EQ(campo(1, "BDLIQUIDO"), dlR("54.000,00"));
    EXPECT_EQ(campo(2, "BDMOVIMENTO"), dlR("36.000,00"));
    EXPECT_EQ(campo(2, "BDIRRF"), Currency());
    EXPECT_EQ(campo(3, "BDLIQUIDO"), dlR("24.000,00"));
    EXPECT_EQ(moedaDaColuna(ds.AggregateValue(QStringLiteral("BDSOMA_MOVIMENTO"))), dlR("120.000,00"));
    EXPECT_EQ(moedaDaColuna(ds.AggregateValue(QStringLiteral("BDSOMA_IRRF"))), dlR("6.000,00"));
    EXPECT_EQ(moedaDaColuna(ds.AggregateValue(QStringLiteral("BDSOMA_PERSOC"))), Currency(100));

    // Before the rate's first day nothing is withheld.
    TOpcoesDistribuicao antes = o;
    antes.dataRecibo = QDate(2024, 12, 20);
    dist->RecalculaTodos(antes);
    EXPECT_EQ(campo(1, "BDIRRF"), Currency());
    EXPECT_EQ(campo(1, "BDLIQUIDO"), dlR("60.000,00"));

    // A company abroad withholds nothing.
    TOpcoesDistribuicao exterior = o;
    exterior.cidadeEmpresa = kCidadeExterior;
    dist->RecalculaTodos(exterior);
    EXPECT_EQ(campo(1, "BDIRRF"), Currency());
}

// The IRRF left by earlier payments is the sum of what each still has to
// compensate; it comes off the net, never beyond it.
TEST_P(DistribuicaoCalculo, CarriedWithholdingIsCompensatedUpToTheNet)
{
    tresSocios();
    // Partner 1: one payment left 500,00.
    pagamento(1, 202512, 1, dlR("70.000,00"), dlR("7.000,00"), dlR("500,00"));
    // Partner 2: two payments; the first was partly compensated (120,00 left).
    pagamento(2, 202511, 1, dlR("70.000,00"), dlR("7.000,00"), dlR("300,00"));
    compensacao(2, 202511, 1, 1, dlR("180,00"), dlR("120,00"));
    pagamento(2, 202512, 1, dlR("65.000,00"), dlR("6.500,00"), dlR("200,00"));
    // A payment of a later month is not carried into this one.
    pagamento(2, 202602, 1, dlR("65.000,00"), dlR("6.500,00"), dlR("900,00"));
    // Partner 3 owes more than this payment's net.
    pagamento(3, 202512, 1, dlR("90.000,00"), dlR("9.000,00"), dlR("25.000,00"));

    const TOpcoesDistribuicao o = opcoes();   // 50.000 / 30.000 / 20.000, nothing withheld now
    carrega(o);
    EXPECT_EQ(campo(1, "BDIRRFANT"), dlR("500,00"));
    EXPECT_EQ(campo(1, "BDLIQUIDO"), dlR("49.500,00"));
    EXPECT_EQ(campo(2, "BDIRRFANT"), dlR("320,00"));
    EXPECT_EQ(campo(2, "BDLIQUIDO"), dlR("29.680,00"));
    EXPECT_EQ(campo(3, "BDIRRFANT"), dlR("20.000,00"));
    EXPECT_EQ(campo(3, "BDLIQUIDO"), Currency());

    // Editing a row takes the compensation out of the rebuilt net, once.
    grava(1, "BDCONVENIO", QVariant::fromValue(dlR("1.000,00")));
    dist->RecalculaLinha(o, QStringLiteral("BDCONVENIO"));
    EXPECT_EQ(campo(1, "BDLIQUIDO"), dlR("48.500,00"));
    dist->RecalculaLinha(o, QStringLiteral("BDCONVENIO"));
    EXPECT_EQ(campo(1, "BDLIQUIDO"), dlR("48.500,00"));
}

// A partner has an agreement deduction or a health-plan entry, never both;
// the health-plan amount is the sum of its dependants'.
TEST_P(DistribuicaoCalculo, AgreementAndHealthPlanDeductions)
{
    tresSocios();
    planoSaude(10, 2, {dlR("300,00"), dlR("200,00")});
    planoSaude(11, 1, {dlR("100,00")});
    planoSaude(12, 2, {dlR("40.000,00")});
    const TOpcoesDistribuicao o = opcoes();
    carrega(o);

    linha(1);
    EXPECT_EQ(dist->ValidaCelula(o, QStringLiteral("BDCONVENIO"), QVariant::fromValue(dlR("1.000,00"))), QString());
    grava(1, "BDCONVENIO", QVariant::fromValue(dlR("1.000,00")));
    dist->RecalculaLinha(o, QStringLiteral("BDCONVENIO"));
    EXPECT_EQ(campo(1, "BDLIQUIDO"), dlR("49.000,00"));
    EXPECT_FALSE(dist->PodeEditar(QStringLiteral("BDLANCPLANSAU")));
    EXPECT_TRUE(dist->PodeEditar(QStringLiteral("BDCONVENIO")));

    linha(2);
    EXPECT_EQ(dist->ValidaCelula(o, QStringLiteral("BDLANCPLANSAU"), 10), QString());
    EXPECT_EQ(dist->ValidaCelula(o, QStringLiteral("BDLANCPLANSAU"), 0), QString());
    EXPECT_EQ(dist->ValidaCelula(o, QStringLiteral("BDLANCPLANSAU"), 11),
              QStringLiteral("Sócio do lançamento difere do sócio selecionado!"));
    EXPECT_EQ(dist->ValidaCelula(o, QStringLiteral("BDLANCPLANSAU"), 99), QStringLiteral("Valor inválido!"));
    EXPECT_EQ(dist->ValidaCelula(o, QStringLiteral("BDLANCPLANSAU"), 12),
              QStringLiteral("Valor dos lançamentos superior ao valor da divisão!"));
    grava(2, "BDLANCPLANSAU", 10);
    dist->RecalculaLinha(o, QStringLiteral("BDLANCPLANSAU"));
    EXPECT_EQ(campo(2, "BDVAL_TOTAL_LANC"), dlR("500,00"));
    EXPECT_EQ(campo(2, "BDLIQUIDO"), dlR("29.500,00"));
    EXPECT_FALSE(dist->PodeEditar(QStringLiteral("BDCONVENIO")));
    EXPECT_TRUE(dist->PodeEditar(QStringLiteral("BDLANCPLANSAU")));
    // The division value may not go below the entries it pays.
    EXPECT_EQ(dist->ValidaCelula(o, QStringLiteral("BDMOVIMENTO"), QVariant::fromValue(dlR("499,99"))),
              QStringLiteral("Valor da divisão inferior ao valor dos lançamentos!"));

    // Recomputing everything keeps both deductions.
    dist->RecalculaTodos(o);
    EXPECT_EQ(campo(1, "BDLIQUIDO"), dlR("49.000,00"));
    EXPECT_EQ(campo(2, "BDLIQUIDO"), dlR("29.500,00"));
    EXPECT_EQ(moedaDaColuna(dist->Linhas().AggregateValue(QStringLiteral("BDSOMA_LANCPLANSAU"))), dlR("500,00"));
}

// A row whose value does not cover its deductions, with nothing withheld,
// pays the whole division value and drops agreement and health plan.
TEST_P(DistribuicaoCalculo, RowThatCannotCoverItsDeductionsIsCleared)
{
    tresSocios();
    planoSaude(10, 3, {dlR("150,00")});
    const TOpcoesDistribuicao o = opcoes("1.000,00");   // 500 / 300 / 200
    carrega(o);
    grava(2, "BDCONVENIO", QVariant::fromValue(dlR("300,00")));   // exactly the division value
    grava(3, "BDCONVENIO", QVariant::fromValue(dlR("60,00")));
    grava(3, "BDLANCPLANSAU", 10);                                // 60 + 150 > 200
    dist->RecalculaTodos(o);
    for (int s : {2, 3}) {
        EXPECT_EQ(campo(s, "BDCONVENIO"), Currency()) << s;
        EXPECT_EQ(linha(s).FN("BDLANCPLANSAU").AsInteger(), 0) << s;
        EXPECT_EQ(campo(s, "BDVAL_TOTAL_LANC"), Currency()) << s;
        EXPECT_EQ(campo(s, "BDLIQUIDO"), campo(s, "BDMOVIMENTO")) << s;
    }
    EXPECT_EQ(campo(1, "BDLIQUIDO"), dlR("500,00"));
}

// Editing the share recomputes the division value and the other way round.
TEST_P(DistribuicaoCalculo, EditedShareOrValueRecomputesTheOther)
{
    tresSocios();
    TOpcoesDistribuicao o = opcoes("200.000,00");
    carrega(o);
    grava(2, "BDPERSOC", QVariant::fromValue(dlR("40,00")));
    dist->RecalculaLinha(o, QStringLiteral("bdpersoc"));
    EXPECT_EQ(campo(2, "BDMOVIMENTO"), dlR("80.000,00"));
    EXPECT_EQ(campo(2, "BDIRRF"), dlR("8.000,00"));
    EXPECT_EQ(campo(2, "BDLIQUIDO"), dlR("72.000,00"));

    grava(3, "BDMOVIMENTO", QVariant::fromValue(dlR("30.000,00")));
    dist->RecalculaLinha(o, QStringLiteral("BDMOVIMENTO"));
    EXPECT_EQ(campo(3, "BDPERSOC"), dlR("15,00"));
    EXPECT_EQ(campo(3, "BDLIQUIDO"), dlR("30.000,00"));

    // A third of the value: the quotient rounds to four places.
    grava(3, "BDMOVIMENTO", QVariant::fromValue(dlR("66.666,67")));
    dist->RecalculaLinha(o, QStringLiteral("BDMOVIMENTO"));
    EXPECT_EQ(campo(3, "BDPERSOC"), dlR("33,3333"));

    o.valor = Currency();
    dist->RecalculaLinha(o, QStringLiteral("BDMOVIMENTO"));
    EXPECT_EQ(campo(3, "BDPERSOC"), Currency());

    // Other columns change nothing.
    const Currency liquido = campo(2, "BDLIQUIDO");
    dist->RecalculaLinha(o, QStringLiteral("BDNOMSOC"));
    EXPECT_EQ(campo(2, "BDLIQUIDO"), liquido);
}

TEST_P(DistribuicaoCalculo, CellValidatorsRefuseWithTheirMessages)
{
    tresSocios();
    const TOpcoesDistribuicao o = opcoes("1.000,00");   // partner 1: 500,00
    carrega(o);
    grava(1, "BDCONVENIO", QVariant::fromValue(dlR("200,00")));
    linha(1);
    struct Caso {
        const char *coluna;
        const char *valor;
        const char *mensagem;
    };
    const Caso casos[] = {
        {"BDPERSOC", "-0,01", "Valor inválido!"},
        {"BDPERSOC", "100,01", "Valor inválido!"},
        {"BDPERSOC", "19,99", "Valor do pencentual inferior ao valor do convênio!"},
        {"BDPERSOC", "20,00", ""},
        {"BDPERSOC", "100,00", ""},
        {"BDMOVIMENTO", "-1,00", "Valor inválido!"},
        {"BDMOVIMENTO", "1.000,01", "Valor inválido!"},
        {"BDMOVIMENTO", "199,99", "Valor da divisão inferior ao valor do convênio!"},
        {"BDMOVIMENTO", "1.000,00", ""},
        {"BDCONVENIO", "-1,00", "Valor inválido!"},
        {"BDCONVENIO", "1.000,01", "Valor inválido!"},
        {"BDCONVENIO", "500,01", "Valor do convênio superior ao valor da divisão!"},
        {"BDCONVENIO", "500,00", ""},
        {"BDCODSOC", "7", ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(dist->ValidaCelula(o, QString::fromLatin1(c.coluna), QVariant::fromValue(dlR(c.valor))),
                  QString::fromUtf8(c.mensagem))
            << c.coluna << " " << c.valor;
    // Typed text is read as the cell editor gives it.
    EXPECT_EQ(dist->ValidaCelula(o, QStringLiteral("BDPERSOC"), QStringLiteral("101,00")), QStringLiteral("Valor inválido!"));
    EXPECT_FALSE(dist->PodeEditar(QStringLiteral("BDLIQUIDO")));
    EXPECT_FALSE(dist->PodeEditar(QStringLiteral("BDIRRF")));
}

TEST_P(DistribuicaoCalculo, ZeroMenuClearsTheRangeAndKeepsTheCurrentRow)
{
    tresSocios();
    planoSaude(10, 3, {dlR("150,00")});
    const TOpcoesDistribuicao o = opcoes("100.000,00");
    carrega(o);
    grava(3, "BDLANCPLANSAU", 10);
    dist->RecalculaLinha(o, QStringLiteral("BDLANCPLANSAU"));
    linha(1);
    dist->Zera(1, 99);   // "Zerar sócios abaixo" from the second row
    EXPECT_EQ(dist->Linhas().FN("BDCODSOC").AsInteger(), 1);
    EXPECT_EQ(campo(1, "BDMOVIMENTO"), dlR("50.000,00"));
    for (int s : {2, 3}) {
        for (const char *c : {"BDPERSOC", "BDMOVIMENTO", "BDCONVENIO", "BDLIQUIDO", "BDIRRF", "BDIRRFANT", "BDVAL_TOTAL_LANC"})
            EXPECT_EQ(campo(s, c), Currency()) << s << " " << c;
        EXPECT_EQ(linha(s).FN("BDLANCPLANSAU").AsInteger(), 0);
    }
    dist->Zera(0, 0);
    EXPECT_EQ(campo(1, "BDPERSOC"), Currency());
}

// The list leaves out partners that left on or before the initial date; the
// first load has no shares, later ones the quotas of the final date's month.
TEST_P(DistribuicaoCalculo, PartnerListFollowsExitDateAndQuotaMonth)
{
    tresSocios();
    SocioTeste saiu{4, QStringLiteral("Saiu no dia"), QStringLiteral("444.444.444-44"), false, 3550308, Currency(10)};
    saiu.saida = QDate(2026, 1, 1);
    socio(saiu);
    SocioTeste saiDepois{5, QStringLiteral("Sai depois"), QStringLiteral("555.555.555-55"), false, 3550308, Currency(10)};
    saiDepois.saida = QDate(2026, 1, 2);
    socio(saiDepois);
    cota(1, 202602, Currency(40));

    TOpcoesDistribuicao o = opcoes();
    dist->CarregaSocios(o, true);
    EXPECT_EQ(dist->Socios(), QStringLiteral("1,2,3,5"));
    EXPECT_EQ(dist->Linhas().RecordCount(), 4);
    EXPECT_EQ(campo(1, "BDPERSOC"), Currency());

    dist->CarregaSocios(o, false);
    EXPECT_EQ(campo(1, "BDPERSOC"), Currency(50));
    o.dataFinal = QDate(2026, 2, 28);
    dist->CarregaSocios(o, false);
    EXPECT_EQ(campo(1, "BDPERSOC"), Currency(40));
    EXPECT_EQ(campo(2, "BDPERSOC"), Currency(30));
}

// The value from the base account's formula, on the account's nature.
TEST_P(DistribuicaoCalculo, ValueFromTheBaseAccountFormula)
{
    lanca(QDate(2025, 12, 10), 2, 21, dlR("1.000,00"));
    lanca(QDate(2026, 1, 10), 2, 21, dlR("10.000,00"));
    lanca(QDate(2026, 1, 12), 31, 2, dlR("4.000,00"));
    lanca(QDate(2026, 1, 12), 2, 21, dlR("700,00"), 2);   // the branch's sales
    TOpcoesDistribuicao o = opcoes("1,00");
    o.contaBase = 22;
    struct Caso {
        int tipo;
        QList<int> filiais;
        const char *valor;
    };
    const Caso casos[] = {
        {tsdMovimento, {}, "6.000,00"},
        {tsdAtual, {}, "7.000,00"},
        {tsdAnterior, {}, "1.000,00"},
        {tsdMovimento, {1, 2}, "6.700,00"},
        {tsdValorInformado, {}, "1,00"},
    };
    for (const Caso &c : casos) {
        o.tipoSaldo = c.tipo;
        o.empresasSaldo = c.filiais;
        EXPECT_EQ(dist->ValorSaldo(o, inc.get()), dlR(c.valor)) << c.tipo << " " << c.filiais.size();
    }
    EXPECT_EQ(inc->Count(), 0);

    // The year-end closing of the sales, left out when asked.
    lanca(QDate(2026, 1, 31), 21, 11, dlR("10.000,00"), 1, TTiposLancamentos::getCodigoTipoLancamento(tlZeramento));
    o.tipoSaldo = tsdMovimento;
    o.empresasSaldo = {};
    EXPECT_NE(dist->ValorSaldo(o, inc.get()), dlR("6.000,00"));
    o.ignoraZeramento = true;
    EXPECT_EQ(dist->ValorSaldo(o, inc.get()), dlR("6.000,00"));
    o.tipoSaldo = tsdValorInformado;

    // Without a saved configuration the typed value is not kept.
    o.possuiConfigPadrao = false;
    EXPECT_EQ(dist->ValorSaldo(o, inc.get()), Currency());
}

// The value from the posting account's kept balance, on its nature (the
// profit sits on the credit side of equity).
TEST_P(DistribuicaoCalculo, ValueFromThePostingAccountBalance)
{
    lanca(QDate(2025, 12, 10), 2, 11, dlR("2.000,00"));
    lanca(QDate(2026, 1, 10), 2, 11, dlR("8.000,00"));
    lanca(QDate(2026, 1, 15), 11, 2, dlR("500,00"));
    lanca(QDate(2026, 1, 16), 2, 11, dlR("300,00"), 2);
    TOpcoesDistribuicao o = opcoes("1,00");
    struct Caso {
        int tipo;
        QList<int> filiais;
        const char *valor;
    };
    const Caso casos[] = {
        {tsdMovimento, {}, "7.500,00"},
        {tsdAtual, {}, "9.500,00"},
        {tsdAnterior, {}, "2.000,00"},
        {tsdMovimento, {1, 2}, "7.800,00"},
    };
    for (const Caso &c : casos) {
        o.tipoSaldo = c.tipo;
        o.empresasSaldo = c.filiais;
        EXPECT_EQ(dist->ValorSaldo(o, inc.get()), dlR(c.valor)) << c.tipo << " " << c.filiais.size();
    }
    // The closing that zeroes the account on the period's last day.
    lanca(QDate(2026, 1, 31), 11, 2, dlR("7.500,00"), 1, TTiposLancamentos::getCodigoTipoLancamento(tlZeramento));
    o.tipoSaldo = tsdMovimento;
    o.empresasSaldo = {};
    EXPECT_EQ(dist->ValorSaldo(o, inc.get()), Currency());
    o.ignoraZeramento = true;
    EXPECT_EQ(dist->ValorSaldo(o, inc.get()), dlR("7.500,00"));
}

} // namespace

ZORV_ON_EACH_BACKEND(DistribuicaoCalculo);

} // namespace zorv
