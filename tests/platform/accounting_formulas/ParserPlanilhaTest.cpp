// Template formulas: cents, balances only with a company and at the entry's
// date, and wrong texts refused with their position.

#include "FormulasFixture.h"

#include "platform/accounting/TParserPlanilhaZorvanta.h"

#include <gtest/gtest.h>

using namespace zorv;

namespace {

// Runs template formulas through TParserPlanilhaZorvanta against a database holding the shared
// company plus one template. Each test builds its own parser on the fixture's connection, so the
// company and date set on it do not leak into another test. The value tests compare what execute
// returns, first with no company, then with setEmpresa and setData choosing whose balances are
// read and up to when. The error test takes the same wrong texts through Valida and execute and
// expects the same position and message from both.
class ParserPlanilha : public FormulasFixture {
protected:
    // Code of the template row inserted by SetUp; execute and ValidaPlanilha receive it and look
    // accounts up in chart 1, the chart stored in that row.
    static constexpr int kPlanilha = 4;

    void SetUp() override
    {
        FormulasFixture::SetUp();
        // A template on chart 1, the chart of companies 1 and 2.
        Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_BASE_TPLANILHAS (BDCODPLANILHA, BDAPELIDO, BDNOME, "
                                         "BDCODPLANOONLINE, BDCODPLAPADRAO, BDCODHIST, BDCODCENTROS) "
                                         "VALUES (?, 'MENSAL', 'Despesas mensais', 1, 1, NULL, NULL)"),
                  {kPlanilha});
    }
};

// No setEmpresa call is made, so CONTA adds nothing: CONTA(2,25)+10.555 is 0 + 10.555, rounded to
// 10.56. With arredonda true the four-place result goes on to cents, so 2/3 passes from 0.6667 to
// 0.67.
TEST_P(ParserPlanilha, SemEmpresaSaldosValemZeroEResultadoEmCentavos)
{
    TParserPlanilhaZorvanta p(nullptr, &conn());
    const struct {
        const char *formula;
        bool arredonda;
        const char *valor;
    } casos[] = {
        {"100*1.5", true, "150"},
        {"10/3", true, "3.33"},
        {"2/3", true, "0.67"},
        {"2/3", false, "0.6667"},            // unrounded: the language's four places
        {"0.005*1", true, "0.01"},           // half away from zero
        {"-0.005*1", true, "-0.01"},
        {"1.125+0", true, "1.13"},
        {"-1.125", true, "-1.13"},
        {"1.124", true, "1.12"},
        {"conta(2)*2", true, "0"},           // lower case is read; no company: no balance
        {"CONTA(2,25)+10.555", true, "10.56"},
        {"CONTA(2,'01/01/2024','31/03/2024')", true, "0"},
        {"10/0", true, "0"},                 // a division by zero is worth 0
        {"", true, "0"},
        {"   ", true, "0"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.formula);
        EXPECT_EQ(p.execute(kPlanilha, QString::fromUtf8(c.formula), c.arredonda), valor(c.valor));
    }
}

// One parser serves the whole table, so a new setData has to take effect on the next execute.
// Balances are kept by month, so the day does not matter: 10/01 already reads all of January, 1000
// + 200 - 50 = 1150, and 01/03 gives Fornecedores 400 - 150 + 90 + 10.10 = 350.10. Company 1 is
// read without its branch; with it, Caixa in February would be 1339.50.
TEST_P(ParserPlanilha, ComEmpresaLeSaldosGuardadosNaDataDoLancamento)
{
    TParserPlanilhaZorvanta p(nullptr, &conn());
    p.setEmpresa(1);
    const struct {
        QDate data;
        const char *formula;
        const char *valor;
    } casos[] = {
        // Caixa: 1000 before 2024, +150 in 01, +179.50 in 02, -80.25 in 03, +999.99 in 04.
        {QDate(2024, 1, 10), "CONTA(2)", "1150"},
        {QDate(2024, 2, 15), "CONTA(2)", "1329.50"},
        {QDate(2024, 3, 31), "CONTA(2)", "1249.25"},
        {QDate(2024, 2, 15), "CONTA(2)/3", "443.17"},                 // 443.1666.. in cents
        {QDate(2024, 3, 1), "CONTA(5)", "350.10"},                    // credit nature: credit - debit
        {QDate(2024, 2, 29), "CONTA(7)", "3000"},                     // the corporate book stays out
        {QDate(2024, 2, 29), "CONTA(2)+CONTA(25)", "1649.50"},
        {QDate(2024, 3, 31), "CONTA(2,'01/03/2024','31/03/2024')", "1249.25"}, // its own period ends in 03
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 em %2").arg(QString::fromUtf8(c.formula), c.data.toString(u"dd/MM/yyyy")).toStdString());
        p.setData(c.data);
        EXPECT_EQ(p.execute(kPlanilha, QString::fromUtf8(c.formula), true), valor(c.valor));
    }

    // Another company reads its own balances; no company again reads none.
    p.setData(QDate(2024, 2, 29));
    // The date stays at 29/02 while the company changes: Filial has a single Caixa entry, 10 in
    // February.
    p.setEmpresa(2);
    EXPECT_EQ(p.execute(kPlanilha, QStringLiteral("CONTA(2)"), true), valor("10"));
    p.setEmpresa(0);
    EXPECT_EQ(p.execute(kPlanilha, QStringLiteral("CONTA(2)"), true), valor("0"));
}

// Positions count from 1, and a text that ends too early is marked one past its end: "CONTA(" has
// six characters and gives 7.
TEST_P(ParserPlanilha, FormulaErradaRecusadaComPosicao)
{
    const struct {
        const char *formula;
        int posicao;
        const char *mensagem;
    } casos[] = {
        {"CONTA(", 7, "Fórmula incompleta: esperado um código de conta na função CONTA."},
        {"conta(2))", 9, "Parêntese \")\" sem o \"(\" correspondente."},
        {"XYZ(1)", 1, "Função desconhecida: XYZ."},
        {"1,5", 2, "Vírgula fora dos argumentos de uma função: o separador decimal é o ponto (1.5)."},
        {"CONTA(2) > 0", 10, "Comparações (>) só são permitidas em condições de impressão."},
        {"FORMULA(3)", 9, "A função FORMULA só pode ser usada nas linhas de um plano de fórmulas."},
        {"10 +", 5, "Fórmula incompleta: esperado um número, uma função ou \"(\"."},
    };
    TParserPlanilhaZorvanta p(nullptr, &conn());
    for (const auto &c : casos) {
        SCOPED_TRACE(c.formula);
        const QString texto = QString::fromUtf8(c.formula);
        // Valida sees just the text, without a template, so it can judge the syntax but not
        // whether an account exists: CONTA(2, 999) passes it and fails in ValidaPlanilha at 10,
        // where 999 starts.
        const TErroFormula e = TParserPlanilhaZorvanta::Valida(texto);
        EXPECT_EQ(e.posicao, c.posicao);
        EXPECT_EQ(e.mensagem, QString::fromUtf8(c.mensagem));
        const QString esperado =
            QStringLiteral("Fórmula inválida na posição %1: %2").arg(c.posicao).arg(QString::fromUtf8(c.mensagem));
        EXPECT_EQ(TParserPlanilhaZorvanta::TextoErro(e), esperado);
        try {
            p.execute(kPlanilha, texto, true);
            ADD_FAILURE() << "não recusou";
        } catch (const EFormulaPlanilha &erro) {
            EXPECT_EQ(erro.posicao(), c.posicao);
            EXPECT_EQ(erro.message(), esperado);
        }
    }
    EXPECT_TRUE(TParserPlanilhaZorvanta::Valida(QStringLiteral("conta(2) * 1.5 - (3 / 4)")).valido());

    // The accounts must be those of the template's chart.
    const TErroFormula semConta = p.ValidaPlanilha(kPlanilha, QStringLiteral("CONTA(2, 999)"));
    EXPECT_EQ(semConta.posicao, 10);
    EXPECT_EQ(semConta.mensagem, QStringLiteral("A conta 999 não existe no plano de contas 1 do plano de fórmulas."));
    EXPECT_TRUE(TParserPlanilhaZorvanta::Valida(QStringLiteral("CONTA(2, 999)")).valido());
    // No company is set on p, yet the unknown account is still refused instead of counting as
    // zero.
    EXPECT_THROW(p.execute(kPlanilha, QStringLiteral("CONTA(999)"), true), EFormulaPlanilha);
    EXPECT_TRUE(p.ValidaPlanilha(kPlanilha, QStringLiteral("CONTA(2, 25)")).valido());
}

} // namespace

ZORV_ON_EACH_BACKEND(ParserPlanilha);
