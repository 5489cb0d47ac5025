// The layout formula language: values of formulas over lines, mistakes
// found when compiling (with their positions), lines that lack what a
// formula asks, and the splitting of delimited (CSV) lines.

#include "platform/importacao/FormulaLayout.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

// Takes one line through the full path: compile the formula, divide the line, evaluate. A null
// delimiter stands for fixed width, and it has to reach both the compiler (which then refuses
// CAMPO) and the divider, so the two agree on the kind of layout. Exceptions are not caught here;
// the test of lines that lack a column or position depends on getting them.
QString avaliaFormula(const QString &formula, QChar delimitador, const QString &linha)
{
    const TFormulaLayout f = TFormulaLayout::Compila(formula, !delimitador.isNull());
    TDivisorLinha divisor(delimitador);
    TLinhaLayout l;
    divisor.Divide(linha, 1, l);
    return f.Avalia(l);
}

// One formula, one line and the value they must give. The texts are UTF-8 bytes and are converted
// with fromUtf8 before use, so positions count characters: in "Ação  xy ", POSICAO(2,3) is "ção",
// and characters 5 to 8 of POSICAO(1,8) trim to "xy".
struct CasoValor {
    const char *formula;
    char delimitador;  // 0: fixed width
    const char *linha;
    const char *esperado;
};

TEST(FormulaLayout, ValoresDeFormulasSobreLinhas)
{
    // The table fixes the edges of each function. A length past the end is cut short: POSICAO(6,
    // 10) over 8 characters gives "FGH". SUBTEXTO starting past the end gives an empty text, while
    // POSICAO starting past the end of the line is an error, tested further down. A trailing
    // delimiter counts as one more, empty field, so CAMPO(3) of "a;b;" is empty. Quotes matter
    // only at the start of a field: text after the closing quote is appended ("x"y gives xy), and
    // quotes in the middle stay as they are.
    const CasoValor casos[] = {
        {"CAMPO(1)", ';', "a;b;c", "a"},
        {"CAMPO(3)", ';', "a;b;c", "c"},
        {"CAMPO(2)", ';', "a;;c", ""},
        {"CAMPO(3)", ';', "a;b;", ""},
        {"CAMPO(2) + \"-\" + CAMPO(1)", ';', "a;b", "b-a"},
        {"  campo ( 1 )  +  \" x \"  ", ';', "a;b", "a x "},
        {"\"X\"\"Y\"", ';', "", "X\"Y"},
        {"123", ';', "a", "123"},
        {"12 + 3 + \"\"", 0, "a", "123"},
        {"POSICAO(3, 4)", 0, "ABCDEFGH", "CDEF"},
        {"POSICAO(6, 10)", 0, "ABCDEFGH", "FGH"},
        {"POSICAO(8,1)", 0, "ABCDEFGH", "H"},
        {"POSICAO(1,3)", ';', "AB;CD", "AB;"},
        {"SUBTEXTO(CAMPO(1), 4, 2)", ';', "01/02/2026;x", "02"},
        {"SUBTEXTO(CAMPO(1) + CAMPO(2), 2, 3)", ';', "ab;cd", "bcd"},
        {"SUBTEXTO(\"ABC\", 5, 2)", 0, "", ""},
        {"SUBTEXTO(\"ABC\", 2, 9)", 0, "", "BC"},
        {"TRIM(CAMPO(2))", ';', "a;  b c  ;", "b c"},
        {"TRIM(POSICAO(9, 9))", 0, "20260201   150,00", "150,00"},
        {"TRIM(\" \" + CAMPO(1) + \" \") + \"|\"", ';', " a ", "a|"},
        {"POSICAO(2,3) + TRIM(SUBTEXTO(POSICAO(1,8), 5, 4))", 0, "Ação  xy ", "çãoxy"},
        {"", ';', "a", ""},
        {"   ", 0, "a", ""},
        {"CAMPO(1)", ';', "\"a;b\";c", "a;b"},
        {"CAMPO(2)", ';', "\"a;b\";\"diz \"\"oi\"\"\";c", "diz \"oi\""},
        {"CAMPO(3)", ';', "\"a;b\";\"diz \"\"oi\"\"\";c", "c"},
        {"CAMPO(1) + CAMPO(2)", ',', "\"\",\"x\"y", "xy"},
        {"CAMPO(2)", ',', "a,b\"c\",d", "b\"c\""},
    };
    for (const CasoValor &c : casos) {
        const QString formula = QString::fromUtf8(c.formula);
        // A delimiter of 0 must become a null QChar, since avaliaFormula tests isNull() to tell
        // fixed width from delimited.
        EXPECT_EQ(avaliaFormula(formula, c.delimitador ? QChar(QLatin1Char(c.delimitador)) : QChar(),
                                QString::fromUtf8(c.linha)),
                  QString::fromUtf8(c.esperado))
            << c.formula << " over " << c.linha;
        // Verifica and Compila have to agree: a formula that evaluates must also be reported as
        // free of errors.
        EXPECT_TRUE(TFormulaLayout::Verifica(formula, c.delimitador != 0).valido()) << c.formula;
    }
}

// A formula that must not compile. The position counts from 1 over the characters of the formula,
// and the message is the bare text, without the prefix that the exception adds.
struct CasoErro {
    const char *formula;
    bool delimitado;
    int posicao;
    const char *mensagem;
};

TEST(FormulaLayout, ErrosDeCompilacaoComAPosicao)
{
    // The position points at what a user would correct. A surplus argument is marked at its comma
    // (8 in "CAMPO(1, 2)"), a lacking one at the closing parenthesis (10 in "POSICAO(1)"). An
    // unclosed parenthesis or quote is marked where it opens, so "TRIM(CAMPO(1)" gives 5, the
    // outer one. A formula that ends too early is marked one past its end: "CAMPO(1) +" has 10
    // characters and gives 11.
    const CasoErro casos[] = {
        {"CAMPOS(1)", true, 1, "função desconhecida \"CAMPOS\""},
        {"CAMPO(1) + valor(2)", true, 12, "função desconhecida \"VALOR\""},
        {"CAMPO(1, 2)", true, 8, "a função CAMPO espera 1 argumento(s)"},
        {"POSICAO(1)", true, 10, "a função POSICAO espera 2 argumento(s)"},
        {"SUBTEXTO(CAMPO(1), 1, 2, 3)", true, 24, "a função SUBTEXTO espera 3 argumento(s)"},
        {"TRIM()", true, 6, "a função TRIM espera 1 argumento(s)"},
        {"CAMPO(\"1\")", true, 7, "o argumento 1 de CAMPO deve ser um número"},
        {"POSICAO(1, CAMPO(2))", true, 12, "o argumento 2 de POSICAO deve ser um número"},
        {"CAMPO(1 + 1)", true, 7, "o argumento 1 de CAMPO deve ser um número"},
        {"CAMPO(0)", true, 7, "o número deve ser maior que zero"},
        {"SUBTEXTO(CAMPO(1), 0, 2)", true, 20, "o número deve ser maior que zero"},
        {"POSICAO(1, 00)", false, 12, "o número deve ser maior que zero"},
        {"CAMPO(99999999999)", true, 7, "número grande demais"},
        {"CAMPO(1", true, 6, "parêntese \"(\" sem fechamento"},
        {"TRIM(CAMPO(1)", true, 5, "parêntese \"(\" sem fechamento"},
        {"CAMPO(1))", true, 9, "parêntese \")\" sem abertura"},
        {")", true, 1, "parêntese \")\" sem abertura"},
        {"TRIM(CAMPO(1) \"X\")", true, 15, "esperado \")\""},
        {"\"ABC", true, 1, "aspas sem fechamento"},
        {"CAMPO(1) + \"X\"\"", true, 12, "aspas sem fechamento"},
        {"CAMPO(1)", false, 1, "CAMPO não pode ser usada em leiaute sem delimitador"},
        {"  POSICAO(1,2) +  CAMPO(2)", false, 19, "CAMPO não pode ser usada em leiaute sem delimitador"},
        {"CAMPO(1) +", true, 11, "esperado um texto, um número ou uma função"},
        {"-1", true, 1, "esperado um texto, um número ou uma função"},
        {"CAMPO(1) CAMPO(2)", true, 10, "esperado \"+\" ou o fim da fórmula"},
        {"CAMPO 1", true, 7, "esperado \"(\" depois de CAMPO"},
    };
    for (const CasoErro &c : casos) {
        // The same mistake is checked by both ways in: Verifica returns it as a value, Compila
        // throws it with the position written into the message.
        const TErroFormulaLayout e = TFormulaLayout::Verifica(QString::fromUtf8(c.formula), c.delimitado);
        EXPECT_EQ(e.posicao, c.posicao) << c.formula;
        EXPECT_EQ(e.mensagem, QString::fromUtf8(c.mensagem)) << c.formula;
        try {
            TFormulaLayout::Compila(QString::fromUtf8(c.formula), c.delimitado);
            // Reached only when Compila did not throw; without it a wrongly accepted formula would
            // pass unnoticed.
            ADD_FAILURE() << "compiled: " << c.formula;
        } catch (const EFormulaLayout &ex) {
            EXPECT_EQ(ex.message(),
                      QStringLiteral("Fórmula inválida na posição %1: %2").arg(c.posicao).arg(QString::fromUtf8(c.mensagem)));
        }
    }
}

TEST(FormulaLayout, LinhaSemOQueAFormulaPedeEUmaAspaQueNaoFecha)
{
    // These formulas compile; the fault shows only against a given line. A column that is absent
    // is an error, unlike an empty one, and the error must come through enclosing calls: TRIM and
    // SUBTEXTO do not turn it into an empty text.
    const struct {
        const char *formula;
        char delimitador;
        const char *linha;
        const char *mensagem;
    } casos[] = {
        {"CAMPO(4)", ';', "a;b;c", "a linha tem 3 campos; a coluna 4 não existe."},
        {"TRIM(CAMPO(1) + CAMPO(2))", ';', "a", "a linha tem 1 campos; a coluna 2 não existe."},
        {"POSICAO(10, 2)", 0, "ABCDEFGH", "a linha tem 8 caracteres; a posição 10 não existe."},
        {"POSICAO(9, 1)", ';', "ABCDEFGH", "a linha tem 8 caracteres; a posição 9 não existe."},
        {"SUBTEXTO(POSICAO(9, 1), 1, 1)", 0, "ABCDEFGH", "a linha tem 8 caracteres; a posição 9 não existe."},
    };
    for (const auto &c : casos) {
        try {
            avaliaFormula(QString::fromUtf8(c.formula), c.delimitador ? QChar(QLatin1Char(c.delimitador)) : QChar(),
                          QString::fromUtf8(c.linha));
            ADD_FAILURE() << "no error: " << c.formula;
        } catch (const EImportacao &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.mensagem)) << c.formula;
            EXPECT_EQ(e.linha(), 0) << "the caller names the line";
        }
    }

    // The quote opens in the second field and takes in the next ";", so the line ends still in
    // column 2. This error comes from the divider, which was given line number 5 and puts it both
    // in the message and in linha().
    TDivisorLinha divisor(QLatin1Char(';'));
    TLinhaLayout l;
    try {
        divisor.Divide(QStringLiteral("a;\"b;c"), 5, l);
        ADD_FAILURE() << "unclosed quote accepted";
    } catch (const EImportacao &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Linha 5: aspas sem fechamento na coluna 2."));
        EXPECT_EQ(e.linha(), 5);
    }
}

// A formula and a divider are reused line after line: what one line gave
// must not change when the next is read.
TEST(FormulaLayout, ResultadosNaoMudamComALinhaSeguinte)
{
    const TFormulaLayout concatena = TFormulaLayout::Compila(QStringLiteral("CAMPO(2) + \"/\" + CAMPO(1)"), true);
    const TFormulaLayout campo = TFormulaLayout::Compila(QStringLiteral("CAMPO(1)"), true);
    TDivisorLinha divisor(QLatin1Char(';'));
    TLinhaLayout l;
    QString linha = QStringLiteral("\"um\";\"dois\"");
    divisor.Divide(linha, 1, l);
    // These two results are kept across the next Divide and compared only after it, so a result
    // that still pointed into the divided line or the divider's buffers would show up as changed
    // text.
    const QString a = concatena.Avalia(l);
    const QString a1 = campo.Avalia(l);
    // The same variable takes the new text, which is longer and has one more field, so that old
    // storage is likely to be overwritten.
    linha = QStringLiteral("\"três longo\";\"quatro\";x");
    divisor.Divide(linha, 2, l);
    const QString b = concatena.Avalia(l);
    EXPECT_EQ(a, QStringLiteral("dois/um"));
    EXPECT_EQ(a1, QStringLiteral("um"));
    EXPECT_EQ(b, QStringLiteral("quatro/três longo"));
    EXPECT_EQ(campo.Avalia(l), QStringLiteral("três longo"));
    // The fields of the second line replace those of the first; if they were appended, there would
    // be 5.
    EXPECT_EQ(l.campos.size(), 3u);
}

} // namespace
} // namespace zorv
