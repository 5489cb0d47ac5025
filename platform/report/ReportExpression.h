#pragma once
// The expression language of report templates.
//
// A template is fixed text with expressions in brackets:
//     "Página [Page] de [TotalPages]"     "[BDVALOR]"     "Total: [SUM(BDVALOR)]"
// "[[" writes a literal "[". Inside the brackets:
//
//   BDVALOR                  a field of the report's data set (case-insensitive);
//                            when no field has that name: an engine variable,
//                            then a registered function without parameters, then
//                            a variable answered by the screen
//   <frxDBDados."BDVALOR">   a field, naming the data set (the report's name for it)
//   <Page>  <Título do relatório>
//                            a variable: the engine's (Page, TotalPages, Date,
//                            Time, Line; "Page#" and "TotalPages#" too), else the
//                            screen's callback; names may hold blanks
//   'text'  12  1.5  True    literals ('' inside quotes is one quote)
//   + - * / div mod          arithmetic; + joins texts; amounts stay exact
//                            (Currency), integers stay integers except with '/'
//   = <> < <= > >=  and or not
//   NAME(args)               a function: SUM(expr) and COUNT() / COUNT(expr)
//                            (aggregates: what they add up depends on their band,
//                            see ReportModel.h; a second argument 'RELATORIO',
//                            'PAGINA' or 'GRUPO' chooses it, as the running total
//                            "A transportar" of a page footer), a
//                            function the screen registered (addFunction), or a
//                            built-in: IIF(c, a, b), FormatFloat(fmt, v),
//                            FormatDateTime(fmt, d), UpperCase, LowerCase, Trim,
//                            Copy(s, start, count), Length, StrToDate('dd/mm/yyyy'),
//                            DateToStr, IntToStr, FloatToStr
//
// A null value counts as 0 in arithmetic and as "" when joined to text. Names
// of functions and keywords are case-insensitive. Errors (syntax, unknown
// function, too few arguments) throw EReport naming the expression.

#include "platform/report/ReportTypes.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace zorv {

namespace detail {
struct ExprNode;
}

enum class AggregateKind { Sum, Count };
// What an aggregate adds up: its band's default, every row so far, the
// page's rows, or the rows of its band's group.
enum class AggregateScope { Default, Report, Page, Group };

// The engine's variables, by id.
enum class EngineVariable { Page, TotalPages, Date, Time, Line };

// What the compiler asks of the engine while resolving names.
class ExpressionScope {
public:
    virtual ~ExpressionScope() = default;
    // Index of the field, -1 when the data set has none of that name.
    virtual int fieldIndex(const QString &name) const = 0;
    // True when `name` names the report's data set (in <Name."FIELD">).
    virtual bool isDataSetName(const QString &name) const = 0;
    // A registered function: its id, or -1. `minArgs`/`maxArgs` receive its
    // parameter counts (maxArgs -1: any number).
    virtual int userFunction(const QString &upperName, int *minArgs, int *maxArgs) const = 0;
    // Reserves an accumulator for SUM/COUNT; `argument` may be null (COUNT()).
    virtual int addAggregate(AggregateKind kind, std::shared_ptr<const detail::ExprNode> argument,
                             AggregateScope scope) = 0;
    // Told of every engine variable an expression uses (the engine counts
    // pages first only when TotalPages is shown).
    virtual void usesEngineVariable(EngineVariable) {}
    // May SUM/COUNT appear here? Aggregates inside aggregates never may.
    virtual bool aggregatesAllowed() const { return true; }
};

// What evaluation asks of the engine.
class EvalContext {
public:
    virtual ~EvalContext() = default;
    virtual QVariant fieldValue(int index) const = 0;
    virtual QVariant engineVariable(EngineVariable variable) const = 0;
    virtual QVariant userVariable(const QString &name) = 0;
    virtual QVariant callUserFunction(int id, const QVariantList &arguments) = 0;
    virtual QVariant aggregateValue(int slot) const = 0;
    // The report's style for negative amounts (joined texts, FloatToStr).
    virtual NegativeStyle negativeStyle() const { return NegativeStyle::Minus; }
};

class ReportExpression {
public:
    ReportExpression() = default;
    // Throws EReport with the expression and the reason.
    static ReportExpression compile(const QString &text, ExpressionScope &scope);

    bool isNull() const { return !m_root; }
    QVariant evaluate(EvalContext &context) const;
    // Evaluates as a condition: bool, a number not 0, or "TRUE"/"T"/"S"/"SIM"/"1".
    bool isTrue(EvalContext &context) const;
    std::shared_ptr<const detail::ExprNode> root() const { return m_root; }

    static QVariant evaluateNode(const detail::ExprNode &node, EvalContext &context);

private:
    std::shared_ptr<const detail::ExprNode> m_root;
};

class ReportTemplate {
public:
    ReportTemplate() = default;
    static ReportTemplate compile(const QString &text, ExpressionScope &scope);

    bool isEmpty() const { return m_parts.empty(); }
    // No expression at all: the text is fixed.
    bool isFixed() const { return m_fixed; }
    // Exactly one expression and nothing else ("[BDVALOR]").
    bool isSingleExpression() const { return m_parts.size() == 1 && !m_parts.front().expression.isNull(); }

    // The single expression's value, else the text.
    QVariant value(EvalContext &context, const ReportFormat &format, NegativeStyle negative) const;
    QString text(EvalContext &context, const ReportFormat &format, NegativeStyle negative) const;
    // The text of a fixed template, without evaluating.
    QString fixedText() const;

private:
    struct Part {
        QString literal;
        ReportExpression expression;   // null for a literal part
    };
    std::vector<Part> m_parts;
    bool m_fixed = true;
};

// Comparison and truth of values as the language sees them.
bool reportValuesEqual(const QVariant &a, const QVariant &b);
bool reportValueIsTrue(const QVariant &value);
// a + b for SUM: amounts stay exact, null is skipped, a text that reads as a
// number counts as one; anything else throws EReport.
QVariant reportSumValues(const QVariant &a, const QVariant &b);
// The field an expression node reads when it is just a field, else -1.
int reportNodeFieldIndex(const detail::ExprNode *node);

} // namespace zorv
