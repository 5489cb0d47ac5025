// What the line query shows of an evaluated plan: the value and D/C against
// the line's nature, and the plan evaluated for the chosen companies.

#include "tests/formulas/FormulasTelasFixture.h"

#include "formulas/uConsultaFormulasPlanoFormulas_Valores.h"
#include "platform/accounting/TFiltroConsulta.h"
#include "platform/accounting/TParserZorvanta.h"

namespace zorv::test {
namespace {

// The nature names the side on which a positive balance is normal: 0 is debit, 1 is credit. The
// value is shown without its sign, and a negative balance flips the letter, so -150,00 shows C on
// a nature 0 line and D on a nature 1 line. Zero counts as positive, which is why 0 with nature 1
// gives C.
TEST(ConsultaFormulasValores, ValorAbsolutoEDebitoCreditoPelaNatureza)
{
    const struct {
        // No balance at all is different from a balance of zero: it shows two empty texts, while
        // zero shows "0,00" and a letter.
        std::optional<Currency> saldo;
        int natureza;
        const char *valor;
        const char *dc;
    } casos[] = {
        {R("-150,00"), 0, "150,00", "C"},     {R("-150,00"), 1, "150,00", "D"},
        {R("150,00"), 0, "150,00", "D"},      {R("150,00"), 1, "150,00", "C"},
        {R("1234567,891"), 0, "1.234.567,89", "D"}, {R("0"), 1, "0,00", "C"},
        {std::nullopt, 0, "", ""},            {std::nullopt, 1, "", ""},
    };
    for (const auto &c : casos) {
        const TValorExibidoFormula v = ValorExibidoFormula(c.saldo, c.natureza);
        EXPECT_EQ(v.valor, QString::fromLatin1(c.valor)) << c.natureza;
        EXPECT_EQ(v.dc, QString::fromLatin1(c.dc)) << c.natureza;
    }
    EXPECT_EQ(TextoNaturezaFormula(0), QStringLiteral("Devedor"));
    EXPECT_EQ(TextoNaturezaFormula(1), QStringLiteral("Credor"));
    EXPECT_EQ(TextoTipoFormulaParticipante(true, 4), QStringLiteral("Saldo a crédito"));
    // The same kind code 4 yields an empty text once the participant flag is false, so the flag is
    // decisive and not the code.
    EXPECT_EQ(TextoTipoFormulaParticipante(false, 4), QString());
    EXPECT_EQ(TextoIndicadorSaldo(0), QStringLiteral("Nenhum"));
    EXPECT_EQ(TextoIndicadorSaldo(2), QStringLiteral("Saldo final"));
}

using ConsultaFormulasValoresTest = FormulasTelasTest;

TEST_P(ConsultaFormulasValoresTest, PlanoAvaliadoSomaAsEmpresasEscolhidas)
{
    // The first account is debited and the second credited. Account 11 of company 1 therefore ends
    // January at 500,00 - 120,00 = 380,00.
    for (Lancamento l : {entry(1, QDate(2024, 1, 10), 11, 41, "500,00"), entry(1, QDate(2024, 1, 20), 51, 11, "120,00"),
                         entry(2, QDate(2024, 1, 15), 11, 41, "60,00")})
        mgr->Lancar(l);
    grava(linha(1, "1", 0));
    grava(linha(1, "1.01", 1, "CONTA(11)"));
    auto vendas = linha(1, "1.02", 1, "0-CONTA(41)");
    grava(vendas);

    TFiltroConsulta filtro;
    filtro.Empresas = {1};
    filtro.DatIni = QDate(2024, 1, 1);
    filtro.DatFin = QDate(2024, 1, 31);
    // One parser serves the three calls below, with balances kept between them. A new parser per
    // call would leave the call that does not reload with nothing to reuse.
    TParserZorvanta parser(nullptr, nullptr, &conn());
    QHash<QString, Currency> v = CalculaValoresPlanoFormulas(parser, filtro, 1, true);
    EXPECT_EQ(v.value(QStringLiteral("1.01")), R("380,00"));
    EXPECT_EQ(v.value(QStringLiteral("1.02")), R("-500,00"));
    EXPECT_EQ(ValorExibidoFormula(v.value(QStringLiteral("1.02")), 0).dc, QStringLiteral("C"));

    // Without reloading, the balances of company 1 stay; reloading with
    // both companies adds them together.
    filtro.Empresas = {1, 2};
    v = CalculaValoresPlanoFormulas(parser, filtro, 1, false);
    EXPECT_EQ(v.value(QStringLiteral("1.01")), R("380,00"));
    v = CalculaValoresPlanoFormulas(parser, filtro, 1, true);
    // Company 2 adds its 60,00 to both lines: 380,00 + 60,00 = 440,00 and -500,00 - 60,00 =
    // -560,00.
    EXPECT_EQ(v.value(QStringLiteral("1.01")), R("440,00"));
    EXPECT_EQ(v.value(QStringLiteral("1.02")), R("-560,00"));
}

ZORV_ON_EACH_BACKEND(ConsultaFormulasValoresTest);

} // namespace
} // namespace zorv::test
