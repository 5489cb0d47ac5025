// The expression language of templates, evaluated over a fixed row: name
// resolution, exact money arithmetic, functions and the errors the screens
// rely on.

#include "ReportTestSupport.h"

#include "platform/report/ReportExpression.h"

#include <map>

namespace zorv {
namespace {

using test::money;
using test::moneyV;

// Fields BDVALOR (Currency), BDNOME, BDDATA, BDQTD (Integer), BDTAXA (double);
// one registered function GETSALDO(Conta: String; Ano: Integer = 0).
class Fixture : public ExpressionScope, public EvalContext {
public:
    // Runs parallel to row: an index found here is used to read the value there. Tests assign
    // row[0] to change BDVALOR.
    std::vector<QString> fields = {QStringLiteral("BDVALOR"), QStringLiteral("BDNOME"), QStringLiteral("BDDATA"),
                                   QStringLiteral("BDQTD"), QStringLiteral("BDTAXA")};
    // 29 February makes adding a day cross into March, and 0.5 has an exact binary form, so
    // products with BDTAXA carry no rounding noise.
    std::vector<QVariant> row = {moneyV("1.234,56"), QStringLiteral("Caixa"), QDate(2024, 2, 29), qlonglong(3), 0.5};
    std::map<QString, QVariant> userVars;
    // Function id and evaluated arguments of each call, in order.
    std::vector<std::pair<int, QVariantList>> calls;
    std::vector<EngineVariable> usedEngineVars;

    // Ignores case, so "bdvalor" finds BDVALOR. -1 means no such field, and the name may then be
    // something else, such as a variable.
    int fieldIndex(const QString &name) const override
    {
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (fields[i].compare(name, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    }
    bool isDataSetName(const QString &name) const override { return name == u"frxDBDados"; }
    // Expects the name already in upper case. The ids 7 and 8 are arbitrary: the compiled
    // expression hands them back to callUserFunction. For -1 the argument limits are left unset.
    int userFunction(const QString &upperName, int *minArgs, int *maxArgs) const override
    {
        if (upperName == u"GETSALDO") {
            *minArgs = 1;
            *maxArgs = 2;
            return 7;
        }
        if (upperName == u"GETTRIBUTACAO") {
            *minArgs = 0;
            *maxArgs = 0;
            return 8;
        }
        return -1;
    }
    // Only notes the scope. The shared index 0 is enough because aggregateValue answers with an
    // empty value: aggregates are compiled here, never summed.
    int addAggregate(AggregateKind, std::shared_ptr<const detail::ExprNode>, AggregateScope scope) override
    {
        scopes.push_back(scope);
        return 0;
    }
    std::vector<AggregateScope> scopes;
    void usesEngineVariable(EngineVariable v) override { usedEngineVars.push_back(v); }

    QVariant fieldValue(int index) const override { return row[std::size_t(index)]; }
    // Page is 2 and any other engine variable 9, so a mix-up of the two shows in the text.
    QVariant engineVariable(EngineVariable v) const override
    {
        return v == EngineVariable::Page ? QVariant(qlonglong(2)) : QVariant(qlonglong(9));
    }
    // An exact lookup that separates upper and lower case; a missing name gives an invalid value,
    // which expressions treat as empty.
    QVariant userVariable(const QString &name) override
    {
        auto it = userVars.find(name);
        return it == userVars.end() ? QVariant() : it->second;
    }
    // Function 7 repeats its first argument in the result, so a test can see that the argument was
    // evaluated before the call.
    QVariant callUserFunction(int id, const QVariantList &args) override
    {
        calls.emplace_back(id, args);
        return id == 7 ? QVariant(QStringLiteral("saldo de ") + args.value(0).toString()) : QVariant(qlonglong(1));
    }
    QVariant aggregateValue(int) const override { return QVariant(); }

    // One object serves both stages: as scope it resolves names while compiling, as context it
    // supplies values while evaluating.
    QVariant eval(const QString &text) { return ReportExpression::compile(text, *this).evaluate(*this); }
    QString text(const QString &tmpl)
    {
        return ReportTemplate::compile(tmpl, *this).text(*this, ReportFormat(), NegativeStyle::Minus);
    }
};

// Covers the ways a name can be written: bare, in angle brackets, qualified by its data set, with
// accents and spaces, or with a trailing #.
TEST(ReportExpression, ResolvesFieldsVariablesAndLiterals)
{
    Fixture f;
    f.userVars[QStringLiteral("Título do relatório")] = QStringLiteral("Balancete");
    f.userVars[QStringLiteral("EMPRESA")] = qlonglong(12);

    EXPECT_EQ(f.eval(QStringLiteral("bdvalor")), moneyV("1.234,56")) << "field names ignore case";
    EXPECT_EQ(f.eval(QStringLiteral("<frxDBDados.\"BDNOME\">")), QVariant(QStringLiteral("Caixa")));
    EXPECT_EQ(f.eval(QStringLiteral("<Page>")), QVariant(qlonglong(2)));
    EXPECT_EQ(f.eval(QStringLiteral("Page#")), QVariant(qlonglong(2)));
    EXPECT_EQ(f.eval(QStringLiteral("<Título do relatório>")), QVariant(QStringLiteral("Balancete")));
    EXPECT_EQ(f.eval(QStringLiteral("EMPRESA")), QVariant(qlonglong(12))) << "a bare unknown name is a variable";
    EXPECT_EQ(f.eval(QStringLiteral("'it''s'")), QVariant(QStringLiteral("it's")));
    EXPECT_FALSE(f.eval(QStringLiteral("NADA")).isValid()) << "an unanswered variable is empty";
    // "[[" stands for one literal bracket, so "[[x]" prints as [x] and x is not looked up.
    EXPECT_EQ(f.text(QStringLiteral("Página [Page] de [TotalPages] [[x]")), QStringLiteral("Página 2 de 9 [x]"));
    // Each use is reported and repeats are not merged: <Page>, Page#, and the two in the template.
    ASSERT_EQ(f.usedEngineVars.size(), 4u);
}

// The operand types decide the result: money times or divided by a number stays money, money
// divided by money is a plain ratio, and + joins when one side is text.
TEST(ReportExpression, MoneyStaysExactAndMixesWithOtherNumbers)
{
    Fixture f;
    struct Case {
        const char *expr;
        QVariant expected;
    } cases[] = {
        {"BDVALOR + 0.01", moneyV("1.234,57")},
        {"BDVALOR * BDQTD", moneyV("3.703,68")},
        {"BDVALOR * BDTAXA", moneyV("617,28")},
        {"BDVALOR / 4", moneyV("308,64")},
        {"BDVALOR / BDVALOR", QVariant(1.0)},
        {"BDVALOR - BDVALOR", moneyV("0")},
        {"-BDVALOR", moneyV("-1.234,56")},
        {"7 div 2", QVariant(qlonglong(3))},
        {"7 mod 2", QVariant(qlonglong(1))},
        {"7 / 2", QVariant(3.5)},
        {"BDQTD * 2 + 1", QVariant(qlonglong(7))},
        {"BDVALOR / 0", QVariant()},               // a share of nothing is empty
        {"'1.234,56' + 0", QVariant(QStringLiteral("1.234,560"))},   // + joins texts
        {"'1.234,56' - 0.01", moneyV("1.234,55")},                  // other operators read numbers
        {"BDDATA + 1", QVariant(QDate(2024, 3, 1))},
        {"'Conta ' + BDNOME + ': ' + BDVALOR", QVariant(QStringLiteral("Conta Caixa: 1.234,56"))},
    };
    // All cases read the same row, so BDVALOR * BDQTD is 1.234,56 * 3 = 3.703,68. Dividing by zero
    // gives an empty value and no error.
    for (const Case &c : cases)
        EXPECT_EQ(f.eval(QString::fromUtf8(c.expr)), c.expected) << c.expr;
    // 0.1 + 0.2 as money, never as binary fractions
    f.row[0] = moneyV("0,1");
    // As doubles, three times 0.1 gives 0.30000000000000004.
    EXPECT_EQ(f.eval(QStringLiteral("BDVALOR + BDVALOR + BDVALOR")), moneyV("0,3"));
}

// Comparisons bind tighter than "and" and "or", so they need no parentheses around them, unlike in
// Pascal.
TEST(ReportExpression, ComparisonsLogicAndBuiltins)
{
    Fixture f;
    struct Case {
        const char *expr;
        QVariant expected;
    } cases[] = {
        {"BDVALOR > 1000", true},
        {"BDVALOR = 1234.56", true},
        {"BDVALOR <> 1234.56", false},
        {"BDNOME = 'Caixa' and not (BDQTD >= 4)", true},
        {"BDNOME < 'Banco' or BDQTD <= 3", true},
        {"BDDATA < StrToDate('01/03/2024')", true},
        {"IIF(BDVALOR < 0, 'D', 'C')", QStringLiteral("C")},
        {"FormatFloat('#,##0.00;(#,##0.00)', -BDVALOR)", QStringLiteral("(1.234,56)")},
        {"FormatDateTime('mmmm/yyyy', BDDATA)", QStringLiteral("fevereiro/2024")},
        {"FormatDateTime('dd/mm/yyyy', StrToDate('05/01/2024'))", QStringLiteral("05/01/2024")},
        {"UpperCase(Copy(BDNOME, 2, 3))", QStringLiteral("AIX")},
        {"Length(Trim('  ab  '))", qlonglong(2)},
        {"DateToStr(BDDATA)", QStringLiteral("29/02/2024")},
        {"IntToStr(BDQTD) + 'x'", QStringLiteral("3x")},
        {"FloatToStr(BDTAXA)", QStringLiteral("0,5")},
        {"NULL = NULL", true},
    };
    // Copy counts from 1, so Copy('Caixa', 2, 3) is "aix". FormatFloat uses the second section of
    // its pattern for negative numbers, so -1.234,56 becomes (1.234,56).
    for (const Case &c : cases)
        EXPECT_EQ(f.eval(QString::fromUtf8(c.expr)), c.expected) << c.expr;
}

TEST(ReportExpression, RegisteredFunctionsGetEvaluatedArguments)
{
    Fixture f;
    EXPECT_EQ(f.eval(QStringLiteral("getSaldo(BDNOME, 2023 + 1)")), QVariant(QStringLiteral("saldo de Caixa")));
    ASSERT_EQ(f.calls.size(), 1u);
    EXPECT_EQ(f.calls[0].first, 7);
    // The second argument arrives as 2024, the result of 2023 + 1, and the field as its value.
    EXPECT_EQ(f.calls[0].second, (QVariantList{QStringLiteral("Caixa"), qlonglong(2024)}));
    EXPECT_EQ(f.eval(QStringLiteral("GetTributacao")), QVariant(qlonglong(1))) << "no parentheses, as Pascal allows";
    EXPECT_EQ(f.eval(QStringLiteral("getsaldo('x')")), QVariant(QStringLiteral("saldo de x"))) << "optional parameter";
}

// The cases are only compiled, never evaluated: a mistake in a template is found before any row is
// read. The messages are matched in part, so wording around the given text may change.
TEST(ReportExpression, ErrorsNameTheExpressionAndTheReason)
{
    Fixture f;
    struct Case {
        const char *text;
        const char *mustContain;
    } cases[] = {
        {"[GETSALDO()]", "Sem parâmetros suficientes para a função GETSALDO()"},
        {"[GETSALDO(1, 2, 3)]", "Parâmetros em excesso para a função GETSALDO()"},
        {"[NAOEXISTE(1)]", "a função NAOEXISTE não existe"},
        {"[BDVALOR +]", "termina antes do esperado"},
        {"[(BDVALOR]", "falta \")\""},
        {"[<Outro.\"BDVALOR\">]", "o conjunto de dados \"Outro\" não existe"},
        {"[<frxDBDados.\"XX\">]", "o campo \"XX\" não existe"},
        {"Total [BDVALOR", "falta \"]\""},
        {"[]", "expressão vazia"},
        {"['aberto]", "falta \"]\""},
        {"[SUM(SUM(BDVALOR))]", "dentro de outra soma"},
        {"[SUM(BDVALOR, 'SEMANA')]", "o alcance da soma"},
        {"[SUM(BDVALOR, 'PAGINA', 1)]", "SUM pede um parâmetro"},
        {"[BDVALOR BDNOME]", "texto inesperado"},
    };
    // In "['aberto]" the open quote swallows the bracket, so the missing "]" is what gets
    // reported. The same quote without brackets fails as well, as checked below.
    for (const Case &c : cases) {
        try {
            ReportTemplate::compile(QString::fromUtf8(c.text), f);
            // Unlike FAIL, this does not leave the function, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const EReport &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.mustContain))) << e.message().toStdString();
        }
    }
    EXPECT_THROW(f.eval(QStringLiteral("'aberto")), EReport);
    // runtime: arithmetic on a text that is no number
    EXPECT_THROW(f.eval(QStringLiteral("BDNOME * 2")), EReport);
}

// A template that is one expression and nothing else hands on the value itself, so money stays
// Currency; any text around it turns the result into a string.
TEST(ReportExpression, TemplatesKeepTheTypeOfASingleExpression)
{
    Fixture f;
    const ReportTemplate single = ReportTemplate::compile(QStringLiteral("[BDVALOR]"), f);
    const ReportTemplate mixed = ReportTemplate::compile(QStringLiteral("R$ [BDVALOR]"), f);
    const ReportTemplate fixed = ReportTemplate::compile(QStringLiteral("Conta"), f);
    EXPECT_TRUE(single.isSingleExpression());
    EXPECT_EQ(single.value(f, ReportFormat(), NegativeStyle::Minus), moneyV("1.234,56"));
    EXPECT_EQ(mixed.value(f, ReportFormat(), NegativeStyle::Minus), QVariant(QStringLiteral("R$ 1.234,56")));
    EXPECT_TRUE(fixed.isFixed());
    EXPECT_EQ(fixed.fixedText(), QStringLiteral("Conta"));
    ReportFormat paren = ReportFormat::number(2);
    f.row[0] = moneyV("-5");
    // mixed was compiled before row[0] changed and still prints the new amount: a template holds
    // no values, and the format and negative style are chosen at each evaluation.
    EXPECT_EQ(mixed.text(f, paren, NegativeStyle::Parentheses), QStringLiteral("R$ (5,00)"));
}

TEST(ReportExpression, AggregatesTakeAnOptionalScope)
{
    Fixture f;
    // Compiling is enough to register an aggregate, so the results are dropped. Scope names are
    // accepted in lower case and with their accent.
    for (const char *t : {"[SUM(BDVALOR)]", "[SUM(BDVALOR, 'relatorio')]", "[COUNT(BDNOME, 'Página')]", "[COUNT()]",
                          "[COUNT(BDNOME)]", "[SUM(BDVALOR * 2, 'GRUPO')]"})
        ReportTemplate::compile(QString::fromUtf8(t), f);
    // The scopes appear in the order of the templates, each of which holds one aggregate. Default
    // means none was written, which leaves the choice to the band it is used in.
    EXPECT_EQ(f.scopes, (std::vector<AggregateScope>{AggregateScope::Default, AggregateScope::Report, AggregateScope::Page,
                                                     AggregateScope::Default, AggregateScope::Default, AggregateScope::Group}));
}

// Text is judged by its meaning, not by being non-empty: "FALSE" is false and "sim" is true. An
// empty value is false, and a number is true unless it is zero.
TEST(ReportExpression, TruthOfValues)
{
    EXPECT_TRUE(reportValueIsTrue(QStringLiteral("TRUE")));
    EXPECT_TRUE(reportValueIsTrue(QStringLiteral("sim")));
    EXPECT_FALSE(reportValueIsTrue(QStringLiteral("FALSE")));
    EXPECT_FALSE(reportValueIsTrue(QVariant()));
    EXPECT_TRUE(reportValueIsTrue(moneyV("0,01")));
    EXPECT_FALSE(reportValueIsTrue(QVariant(qlonglong(0))));
    // Values are compared across types, so money of 10,00 equals the integer 10.
    EXPECT_TRUE(reportValuesEqual(moneyV("10"), QVariant(qlonglong(10))));
    EXPECT_FALSE(reportValuesEqual(QVariant(), QVariant(qlonglong(0)))) << "a group keyed by null differs from 0";
}

} // namespace
} // namespace zorv
