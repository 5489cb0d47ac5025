// The formula language: what a text is worth, or where and why it is wrong.

#include "FormulasFixture.h"

#include "platform/services/TInconsistencias_QZM.h"

#include <gtest/gtest.h>

using namespace zorv;

namespace {

// Checks the formula language on TParserZorvanta: the value of a text, the refusal of a wrong one,
// and the links between the lines of a plan. Single texts go through SetSource and Run after
// CalcParams.Tipo_Calculo has chosen the balance column, while whole plans come from a
// TFonteFormulasMemoria given to SetFonte and go through Execute. ValidaFormula judges a text
// without evaluating it, and is also told the plan and line the text belongs to when references
// matter.
class Linguagem : public FormulasFixture {};

// A small plan for the references between lines:
//   1 "1" FORMULA(2) · 2 "2" FORMULA(3) · 3 "3" CONTA(2) · 4 "4" CONTA(25)
//   10 "5" title without formula · 11 "5.1" CONTA(7)
TPlanoFormulas planoReferencias()
{
    TPlanoFormulas p;
    p.codigo = 20;
    p.planoContas = 1;
    auto l = [](int codigo, const char *cl, int tipo, const char *formula) {
        TLinhaPlanoFormula x;
        x.codigo = codigo;
        x.classificacao = QString::fromLatin1(cl);
        x.tipo = tipo;
        x.formula = QString::fromLatin1(formula);
        return x;
    };
    p.linhas = {l(1, "1", 1, "FORMULA(2)"), l(2, "2", 1, "FORMULA(3)"), l(3, "3", 1, "CONTA(2)"),
                l(4, "4", 1, "CONTA(25)"),  l(10, "5", 0, ""),          l(11, "5.1", 1, "CONTA(7)")};
    return p;
}

// The column decides what CONTA reads. For Caixa, psDebAtu is the period's debits alone, 300, and
// not 1500 with the earlier ones, while psDebAnt is 1000 + 200 = 1200. In -CONTA(1,2)*2 the
// accounts are added as listed, so Caixa counts twice: 1724.80 + 1249.25 = 2974.05, then doubled
// and negated.
TEST_P(Linguagem, ValoresDasFormulas)
{
    // Company 1 alone, 02/2024 to 03/2024.
    auto p = avaliador(QStringLiteral("1"));
    const struct {
        const char *texto;
        TSaldoPZrv tipo;
        const char *valor;
    } casos[] = {
        {"CONTA(25)", psMovPer, "225.55"},
        {"conta( 25 )", psMovPer, "225.55"},
        {"CONTA(25,'01/01/2024','31/03/2024')", psMovPer, "325.55"},   // its own period
        {"CONTA(25)", psAnterior, "100"},
        {"CONTA(25)", psAtual, "325.55"},
        // a synthetic account brings its subtree: 1249.25 + 150 + 325.55, plus Caixa again
        {"-CONTA(1,2)*2", psAtual, "-5948.10"},
        {"CONTA(5)", psAtual, "350.10"},                                 // credit nature reads credit - debit
        {"CONTA(5)", psMovPer, "-49.90"},
        {"CONTA(2)", psDebAtu, "300"},
        {"CONTA(2)", psCreAtu, "200.75"},
        {"CONTA(2)", psDebAnt, "1200"},
        {"CONTA(2)", psCreAnt, "50"},
        {"CONTA(3)", psAtual, "150"},                                    // book 2 rows stay out, book 1 in
        {"CONTA(7)", psMovPer, "3500.55"},
        {"2*3+4", psAtual, "10"},
        {"10-4-3", psAtual, "3"},
        {"(1+2)*3", psAtual, "9"},
        {"1.5*1.5", psAtual, "2.25"},
        {"2/3", psAtual, "0.6667"},                                      // four places, half away from zero
        {"-2/3", psAtual, "-0.6667"},
        {"0.00005*1", psAtual, "0.0001"},
        {"", psAtual, "0"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        // Both the column and the text are replaced on the same parser before each Run; the
        // balances that avaliador loaded stay in use.
        p->CalcParams.Tipo_Calculo = c.tipo;
        p->SetSource(QString::fromUtf8(c.texto));
        EXPECT_EQ(p->Run(), valor(c.valor));
        EXPECT_EQ(p->FVResult, valor(c.valor));
    }
}

// Positions count from 1 and point at the first character of the wrong piece. In
// CONTA(25,'31/02/2024',...) the quote opens at 10, so the impossible date is reported there; with
// a single date, the closing parenthesis at 22 is where the second was due. A text cut short
// points one past its end, as "1." does with 3.
TEST_P(Linguagem, ErrosComPosicaoEMensagem)
{
    TParserZorvanta p(nullptr, nullptr, &conn());
    const struct {
        const char *texto;
        int posicao;
        const char *mensagem;
    } casos[] = {
        {"CONTA(", 7, "Fórmula incompleta: esperado um código de conta na função CONTA."},
        {"CONTA(25))", 10, "Parêntese \")\" sem o \"(\" correspondente."},
        {"XYZ(1)", 1, "Função desconhecida: XYZ."},
        {"1,5", 2, "Vírgula fora dos argumentos de uma função: o separador decimal é o ponto (1.5)."},
        {"CONTA(999)", 7, "A conta 999 não existe no plano de contas 1 do plano de fórmulas."},
        {"CONTA(2,999)", 9, "A conta 999 não existe no plano de contas 1 do plano de fórmulas."},
        {"CONTA()", 7, "A função CONTA precisa de ao menos um código de conta."},
        {"CONTA(1.5)", 7, "Código inválido na função CONTA: 1.5 (use um número inteiro maior que zero)."},
        {"CONTA(25,'31/02/2024','31/03/2024')", 10, "Data inválida: '31/02/2024'. Use o formato 'dd/mm/aaaa'."},
        {"CONTA(25,'01/03/2024')", 22, "O período da função CONTA precisa de duas datas: 'dd/mm/aaaa','dd/mm/aaaa'."},
        {"CONTA(25,'01/03/2024','01/02/2024')", 23, "A data final do período é anterior à inicial."},
        {"CONTA(25,'01/03/2024','31/03/2024',3)", 36, "Na função CONTA o período vem depois dos códigos."},
        {"CONTA(25 26)", 10, "Na função CONTA os argumentos se separam por vírgula."},
        {"CONTA(25) > 0", 11, "Comparações (>) só são permitidas em condições de impressão."},
        {"CONTA(2) E CONTA(3)", 10, "\"E\" só é permitido em condições de impressão."},
        {"CONTA(2) +", 11, "Fórmula incompleta: esperado um número, uma função ou \"(\"."},
        {"(CONTA(2)", 10, "Fórmula incompleta: falta fechar o parêntese."},
        {"SALDO", 1, "Nome desconhecido: SALDO. Uma função se escreve NOME(argumentos)."},
        {"CONTA(2) # 3", 10, "Caractere não permitido na fórmula: \"#\"."},
        {"1.", 3, "Número incompleto: falta a parte decimal depois do ponto."},
        {"FORMULA(3)", 9, "A função FORMULA só pode ser usada nas linhas de um plano de fórmulas."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        // The 1 is the chart in which accounts are looked up, which is what lets CONTA(999) fail
        // here. No plan is named, so FORMULA is refused.
        const TErroFormula e = p.ValidaFormula(QString::fromUtf8(c.texto), 1);
        EXPECT_EQ(e.posicao, c.posicao);
        EXPECT_EQ(e.mensagem, QString::fromUtf8(c.mensagem));
    }
    // Run refuses the same way, naming the position.
    p.SetSource(QStringLiteral("CONTA(25))"));
    try {
        p.Run();
        ADD_FAILURE() << "não recusou";
    } catch (const EFormula &e) {
        EXPECT_EQ(e.posicao(), 10);
        EXPECT_EQ(e.message(), QStringLiteral("Fórmula, posição 10: Parêntese \")\" sem o \"(\" correspondente."));
    }
}

TEST_P(Linguagem, ReferenciasEntreLinhas)
{
    // The source is handed over by address and declared before the parser, so it is destroyed
    // after it.
    TFonteFormulasMemoria fonte;
    fonte.Adiciona(planoReferencias());
    TParserZorvanta p(nullptr, nullptr, &conn());
    p.SetFonte(&fonte);
    const struct {
        const char *caso;
        const char *texto;
        int linha;
        int posicao;     // 0: accepted
        const char *mensagem;
    } casos[] = {
        {"a line naming itself", "FORMULA(2)+1", 2, 9, "A fórmula não pode usar a própria linha (código 2)."},
        {"a three-line cycle", "CONTA(2)+FORMULA(1)", 3, 18, "Referência circular entre fórmulas: 3 → 1 → 2 → 3."},
        {"a cycle through a title's sum", "FORMULA(10)", 11, 9, "Referência circular entre fórmulas: 11 → 10 → 11."},
        {"an unknown line", "FORMULA(99)", 4, 9, "A fórmula 99 não existe neste plano de fórmulas."},
        {"a chain without a cycle", "FORMULA(1)", 4, 0, ""},
        {"several lines at once", "FORMULA(3,4,10)", 1, 0, ""},
        {"a new line (no code yet)", "FORMULA(1)", 0, 0, ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const TErroFormula e = p.ValidaFormula(QString::fromUtf8(c.texto), 1, 20, c.linha);
        EXPECT_EQ(e.posicao, c.posicao);
        EXPECT_EQ(e.mensagem, QString::fromUtf8(c.mensagem));
    }
}

TEST_P(Linguagem, UmCicloGravadoEhRecusadoNaAvaliacao)
{
    TPlanoFormulas plano = planoReferencias();
    // Index 2 is the line with code 3. The change goes straight into the plan without
    // ValidaFormula, so the cycle is first met by Execute.
    plano.linhas[2].formula = QStringLiteral("CONTA(2)+FORMULA(1)");
    TFonteFormulasMemoria fonte;
    fonte.Adiciona(plano);
    auto p = avaliador();
    p->SetFonte(&fonte);
    p->CalcParams.Plano_Formula = 20;
    try {
        p->Execute();
        ADD_FAILURE() << "não recusou";
    } catch (const EFormula &e) {
        EXPECT_TRUE(e.mensagem().startsWith(QStringLiteral("Referência circular"))) << e.message().toStdString();
    }
}

TEST_P(Linguagem, CondicoesDeImpressao)
{
    TParserZorvanta p(nullptr, nullptr, &conn());
    // The last argument, true, marks the text as a print condition, which is what admits
    // comparisons, E and OU.
    EXPECT_TRUE(p.ValidaFormula(QStringLiteral("CONTA(2) > 0 E (CONTA(5) <= 1000 OU CONTA(7) <> 0)"), 1, 0, 0, true).valido());
    const TErroFormula e = p.ValidaFormula(QStringLiteral("CONTA(2) > "), 1, 0, 0, true);
    EXPECT_EQ(e.posicao, 12);

    // Evaluated per line: BDIMPRIME.
    TPlanoFormulas plano;
    plano.codigo = 30;
    plano.planoContas = 1;
    TLinhaPlanoFormula a = linha(1, "1", 1, 0, "CONTA(2)");
    a.condicao = QStringLiteral("CONTA(2) > 1000 E CONTA(5) = 350.10");
    TLinhaPlanoFormula b = linha(2, "2", 1, 0, "CONTA(2)");
    b.condicao = QStringLiteral("CONTA(2) < 0 OU CONTA(5) >= 351");
    TLinhaPlanoFormula c = linha(3, "3", 1, 0, "CONTA(2)");
    plano.linhas = {a, b, c};
    TFonteFormulasMemoria fonte;
    fonte.Adiciona(plano);
    auto av = avaliador(QStringLiteral("1"));
    av->SetFonte(&fonte);
    av->CalcParams.Plano_Formula = 30;
    ASSERT_TRUE(av->Execute());
    std::vector<bool> imprime;
    for (av->FResult->First(); !av->FResult->EOF(); av->FResult->Next())
        imprime.push_back(av->FResult->FN("BDIMPRIME").AsBoolean());
    // A line whose condition fails keeps its row, with BDIMPRIME false. For company 1 Caixa is
    // 1249.25 and Fornecedores 350.10, so the first line passes both comparisons, the second
    // passes neither, and the third, with no condition, prints.
    EXPECT_EQ(imprime, std::vector<bool>({true, false, true}));
}

TEST_P(Linguagem, TabelaDeFuncoes)
{
    // ASSERT_NE stops the test before a null pointer would be dereferenced below. Lookup by name
    // ignores case, and an unknown code gives null.
    ASSERT_NE(TParserZorvanta::FuncaoPorCodigo(156), nullptr);
    EXPECT_EQ(TParserZorvanta::FuncaoPorCodigo(156)->nome, QStringLiteral("CONTA"));
    EXPECT_TRUE(TParserZorvanta::FuncaoPorCodigo(156)->contas);
    ASSERT_NE(TParserZorvanta::FuncaoPorNome(QStringLiteral("formula")), nullptr);
    EXPECT_EQ(TParserZorvanta::FuncaoPorNome(QStringLiteral("formula"))->codigo, 157);
    EXPECT_EQ(TParserZorvanta::FuncaoPorCodigo(1), nullptr);
}

ZORV_ON_EACH_BACKEND(Linguagem);

} // namespace
