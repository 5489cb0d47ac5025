/*
 * Compiles report expressions and texts with bracketed expressions, then evaluates them against an
 * EvalContext. The parser descends through the text by precedence and builds a tree of shared,
 * constant nodes. While parsing it asks the ExpressionScope to resolve fields, user functions and
 * aggregates to numbers, so evaluation uses those slots, and only user variables are still looked
 * up by name. Values travel as QVariant, where an invalid one is null: arithmetic and comparison
 * count it as 0 beside a number. Templates cut a text into literal and expression parts and join
 * the formatted results. Errors in syntax or operands surface as EReport.
 */
#include "platform/report/ReportExpression.h"

#include "platform/report/ReportFormat.h"
#include "platform/rtl/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QScopedValueRollback>

#include <cmath>
#include <stdexcept>

namespace zorv {

namespace detail {

// One node of a compiled expression. Nodes are filled in by the parser and then handed out as
// pointers to const, so a subtree can be shared with the scope (the argument of an aggregate)
// without copying.
struct ExprNode {
    // The operator fixes how many args a node has: two for the binary ones, one for Neg and Not,
    // none for the leaves. evaluateNode indexes args without checking, so whoever builds a node
    // must keep to this.
    enum Op {
        Const, Field, EngineVar, UserVar,
        Neg, Not, And, Or,
        Add, Sub, Mul, Div, IntDiv, Mod,
        Eq, Ne, Lt, Le, Gt, Ge,
        Builtin, UserFn, Aggregate,
    };
    Op op = Const;
    // Set for Const nodes; an invalid value there is the literal NULL.
    QVariant value;
    int index = -1;   // field, engine variable, builtin, user function or aggregate slot
    QString name;     // variable or function name (messages)
    // Operands in source order: for "a - b", args[0] is a and args[1] is b. An Aggregate leaves
    // this empty, since its argument goes to the scope.
    std::vector<std::shared_ptr<const ExprNode>> args;
};

} // namespace detail

using detail::ExprNode;
using NodePtr = std::shared_ptr<const ExprNode>;

namespace {

// Stored as an int in ExprNode::index and cast back in evalBuiltin. A new function needs an entry
// here, a row in kBuiltins and a case in evalBuiltin; without the case it would evaluate to null.
enum Builtin { BIif, BFormatFloat, BFormatDateTime, BUpper, BLower, BTrim, BCopy, BLength, BStrToDate, BDateToStr,
               BIntToStr, BFloatToStr };

// Both limits are inclusive and are enforced by checkCount at compile time, which lets evalBuiltin
// read its arguments without testing how many there are.
struct BuiltinInfo {
    const char *name;
    Builtin id;
    int minArgs;
    int maxArgs;
};

// Names must be in upper case, because parseCall compares them with the upper-cased name from the
// text. User functions are searched before this table, so one with the same name replaces the
// built-in.
constexpr BuiltinInfo kBuiltins[] = {
    {"IIF", BIif, 3, 3},
    {"FORMATFLOAT", BFormatFloat, 2, 2},
    {"FORMATDATETIME", BFormatDateTime, 2, 2},
    {"UPPERCASE", BUpper, 1, 1},
    {"LOWERCASE", BLower, 1, 1},
    {"TRIM", BTrim, 1, 1},
    {"COPY", BCopy, 3, 3},
    {"LENGTH", BLength, 1, 1},
    {"STRTODATE", BStrToDate, 1, 1},
    {"DATETOSTR", BDateToStr, 1, 1},
    {"INTTOSTR", BIntToStr, 1, 1},
    {"FLOATTOSTR", BFloatToStr, 1, 1},
};

// Ignores case and surrounding blanks, and takes the counters with or without a final "#". Gives
// -1 for a name that is no engine variable, which callers use to go on to the next kind of name.
int engineVariableByName(const QString &name)
{
    const QString n = name.trimmed().toUpper();
    if (n == u"PAGE" || n == u"PAGE#")
        return int(EngineVariable::Page);
    if (n == u"TOTALPAGES" || n == u"TOTALPAGES#")
        return int(EngineVariable::TotalPages);
    if (n == u"DATE")
        return int(EngineVariable::Date);
    if (n == u"TIME")
        return int(EngineVariable::Time);
    if (n == u"LINE" || n == u"LINE#")
        return int(EngineVariable::Line);
    return -1;
}

// --- parser --------------------------------------------------------------------

class Parser {
public:
    // Keeps references, not copies: the text and the scope must outlive the parser.
    // ReportExpression::compile holds to this by using the parser as a local.
    Parser(const QString &text, ExpressionScope &scope) : m_text(text), m_scope(scope) {}

    // Precedence from loosest to tightest: or, and, not, comparison, + and -, then * / div mod,
    // sign, primary. Each level calls the next tighter one. Text left over after a complete
    // expression is an error, so "1 2" fails instead of quietly giving 1.
    NodePtr parse()
    {
        NodePtr n = parseOr();
        skipSpaces();
        if (m_pos < m_text.size())
            fail(QStringLiteral("texto inesperado \"%1\"").arg(m_text.mid(m_pos)));
        return n;
    }

private:
    [[noreturn]] void fail(const QString &reason) const
    {
        // Both values go in one arg() call: a "%2" inside the expression text is then left as it
        // is, not taken for a placeholder.
        throw EReport(QStringLiteral("Erro na expressão [%1] do relatório: %2.").arg(m_text, reason));
    }

    void skipSpaces()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
    }
    bool atEnd() const { return m_pos >= m_text.size(); }
    QChar peek(qsizetype ahead = 0) const
    {
        // Past the end this gives a null QChar, which equals none of the characters tested, so
        // callers can look ahead without a bounds check.
        return m_pos + ahead < m_text.size() ? m_text.at(m_pos + ahead) : QChar();
    }
    static bool isIdentStart(QChar c) { return c.isLetter() || c == u'_'; }
    static bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

    // Consumes the keyword when the next word is it.
    bool keyword(QLatin1StringView word)
    {
        skipSpaces();
        const qsizetype n = word.size();
        if (m_pos + n > m_text.size())
            return false;
        if (QStringView(m_text).mid(m_pos, n).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        // The word must end here: without this test "order" would be read as the operator "or"
        // followed by "der".
        if (m_pos + n < m_text.size() && isIdentChar(m_text.at(m_pos + n)))
            return false;
        m_pos += n;
        return true;
    }
    bool symbol(QLatin1StringView sym)
    {
        skipSpaces();
        // A plain prefix test, with no regard for what follows. Where one symbol begins another,
        // the caller must try the longer one first.
        if (QStringView(m_text).mid(m_pos).startsWith(sym)) {
            m_pos += sym.size();
            return true;
        }
        return false;
    }

    static NodePtr make(ExprNode::Op op, std::vector<NodePtr> args = {})
    {
        auto n = std::make_shared<ExprNode>();
        n->op = op;
        n->args = std::move(args);
        return n;
    }

    NodePtr parseOr()
    {
        NodePtr left = parseAnd();
        // Loops rather than recursing on the right, so "a or b or c" groups as "(a or b) or c".
        // The same pattern in the levels below makes them left-associative too.
        while (keyword(QLatin1StringView("or")))
            left = make(ExprNode::Or, {left, parseAnd()});
        return left;
    }
    NodePtr parseAnd()
    {
        NodePtr left = parseNot();
        while (keyword(QLatin1StringView("and")))
            left = make(ExprNode::And, {left, parseNot()});
        return left;
    }
    NodePtr parseNot()
    {
        // Binds looser than a comparison: "not A = B" means "not (A = B)". The recursion accepts
        // repeated "not".
        if (keyword(QLatin1StringView("not")))
            return make(ExprNode::Not, {parseNot()});
        return parseComparison();
    }
    NodePtr parseComparison()
    {
        NodePtr left = parseAdditive();
        // Order matters: the two-character symbols come first, otherwise "<=" would match as "<"
        // and leave "=" where an operand is expected.
        static const std::pair<const char *, ExprNode::Op> ops[] = {
            {"<=", ExprNode::Le}, {">=", ExprNode::Ge}, {"<>", ExprNode::Ne},
            {"=", ExprNode::Eq},  {"<", ExprNode::Lt},  {">", ExprNode::Gt},
        };
        for (const auto &[sym, op] : ops) {
            // Returns after one comparison, so they do not chain: in "A = B = C" the second "="
            // remains unread and parse() rejects it.
            if (symbol(QLatin1StringView(sym)))
                return make(op, {left, parseAdditive()});
        }
        return left;
    }
    NodePtr parseAdditive()
    {
        NodePtr left = parseMultiplicative();
        // Folds to the left, which subtraction needs: "10 - 3 - 2" becomes "(10 - 3) - 2" = 5, not
        // 10 - (3 - 2) = 9.
        for (;;) {
            if (symbol(QLatin1StringView("+")))
                left = make(ExprNode::Add, {left, parseMultiplicative()});
            else if (symbol(QLatin1StringView("-")))
                left = make(ExprNode::Sub, {left, parseMultiplicative()});
            else
                return left;
        }
    }
    NodePtr parseMultiplicative()
    {
        NodePtr left = parseUnary();
        for (;;) {
            // "div" and "mod" are words, so they go through keyword(), which ignores case and
            // demands a word boundary; the signs need neither.
            if (symbol(QLatin1StringView("*")))
                left = make(ExprNode::Mul, {left, parseUnary()});
            else if (symbol(QLatin1StringView("/")))
                left = make(ExprNode::Div, {left, parseUnary()});
            else if (keyword(QLatin1StringView("div")))
                left = make(ExprNode::IntDiv, {left, parseUnary()});
            else if (keyword(QLatin1StringView("mod")))
                left = make(ExprNode::Mod, {left, parseUnary()});
            else
                return left;
        }
    }
    NodePtr parseUnary()
    {
        // A sign binds tighter than multiplication, so "-2 * 3" is "(-2) * 3", and it may repeat:
        // "--2" is 2. A plus leaves no node behind, so it does not check that its operand is a
        // number.
        if (symbol(QLatin1StringView("-")))
            return make(ExprNode::Neg, {parseUnary()});
        if (symbol(QLatin1StringView("+")))
            return parseUnary();
        return parsePrimary();
    }

    NodePtr constant(QVariant v)
    {
        auto n = std::make_shared<ExprNode>();
        n->op = ExprNode::Const;
        n->value = std::move(v);
        return n;
    }

    NodePtr parsePrimary()
    {
        skipSpaces();
        if (atEnd())
            fail(QStringLiteral("a expressão termina antes do esperado"));
        const QChar c = peek();
        // Square brackets group just like parentheses, but each must be closed by its own kind:
        // "(1]" fails.
        if (c == u'(' || c == u'[') {
            ++m_pos;
            NodePtr inner = parseOr();
            if (!symbol(QLatin1StringView(c == u'(' ? ")" : "]")))
                fail(c == u'(' ? QStringLiteral("falta \")\"") : QStringLiteral("falta \"]\""));
            return inner;
        }
        if (c == u'\'')
            return constant(parseString());
        if (c.isDigit())
            return constant(parseNumber());
        // Here an operand is expected, so "<" opens a reference. The "<" of a comparison is
        // consumed earlier, by parseComparison, after its left operand.
        if (c == u'<')
            return parseReference();
        if (isIdentStart(c))
            return parseIdentifier();
        fail(QStringLiteral("caractere inesperado \"%1\"").arg(c));
    }

    QString parseString()
    {
        ++m_pos;   // opening quote
        QString out;
        while (!atEnd()) {
            const QChar ch = m_text.at(m_pos++);
            if (ch == u'\'') {
                // A doubled apostrophe stands for one: 'D''OR' gives D'OR. Any other apostrophe
                // ends the text.
                if (peek() == u'\'') {
                    out.append(u'\'');
                    ++m_pos;
                    continue;
                }
                return out;
            }
            out.append(ch);
        }
        fail(QStringLiteral("texto sem o apóstrofo de fechamento"));
    }

    QVariant parseNumber()
    {
        const qsizetype start = m_pos;
        while (!atEnd() && peek().isDigit())
            ++m_pos;
        bool isDouble = false;
        // The point belongs to the number only when a digit follows, so "1." stops after the 1 and
        // the point is reported as unexpected text. The decimal mark is the point, as the comma
        // separates arguments.
        if (peek() == u'.' && peek(1).isDigit()) {
            isDouble = true;
            ++m_pos;
            while (!atEnd() && peek().isDigit())
                ++m_pos;
        }
        const QString digits = m_text.mid(start, m_pos - start);
        bool ok = false;
        if (isDouble) {
            const double d = digits.toDouble(&ok);
            if (ok)
                return d;
        } else {
            // Whole numbers stay integers, which keeps them exact and selects the integer branches
            // of arithmetic(). One too large for 64 bits makes ok false and ends in the error
            // below.
            const qlonglong v = digits.toLongLong(&ok);
            if (ok)
                return v;
        }
        fail(QStringLiteral("número inválido %1").arg(digits));
    }

    // <Name."FIELD"> or <Variable name>
    NodePtr parseReference()
    {
        // The first ">" closes the reference, so a name between the angle brackets cannot contain
        // one.
        const qsizetype close = m_text.indexOf(u'>', m_pos + 1);
        if (close < 0)
            fail(QStringLiteral("falta \">\""));
        const QString inner = m_text.mid(m_pos + 1, close - m_pos - 1).trimmed();
        m_pos = close + 1;
        if (inner.isEmpty())
            fail(QStringLiteral("referência vazia \"<>\""));
        const qsizetype dotQuote = inner.indexOf(QLatin1StringView(".\""));
        if (dotQuote > 0 && inner.endsWith(u'"')) {
            const QString dataSet = inner.left(dotQuote).trimmed();
            // Skips the two characters of ." and leaves out the closing quote. For Ds."VAL" the
            // size is 8 and dotQuote is 2, so it takes 8 - 2 - 3 = 3 characters from position 4:
            // VAL.
            const QString field = inner.mid(dotQuote + 2, inner.size() - dotQuote - 3);
            // The data set name is only checked for existence; the field lookup below receives the
            // field name alone.
            if (!m_scope.isDataSetName(dataSet))
                fail(QStringLiteral("o conjunto de dados \"%1\" não existe neste relatório").arg(dataSet));
            const int idx = m_scope.fieldIndex(field);
            if (idx < 0)
                fail(QStringLiteral("o campo \"%1\" não existe em \"%2\"").arg(field, dataSet));
            auto n = std::make_shared<ExprNode>();
            n->op = ExprNode::Field;
            n->index = idx;
            n->name = field;
            return n;
        }
        return variable(inner);
    }

    NodePtr variable(const QString &name)
    {
        auto n = std::make_shared<ExprNode>();
        n->name = name;
        // An unknown name is no error here: it becomes a user variable, left for the context to
        // resolve by name on each evaluation. A misspelt name therefore passes compilation.
        const int ev = engineVariableByName(name);
        if (ev >= 0) {
            n->op = ExprNode::EngineVar;
            n->index = ev;
            // Reported while compiling, so the scope knows which engine variables the report uses
            // before anything is evaluated.
            m_scope.usesEngineVariable(EngineVariable(ev));
        } else {
            n->op = ExprNode::UserVar;
        }
        return n;
    }

    NodePtr parseIdentifier()
    {
        const qsizetype start = m_pos;
        while (!atEnd() && isIdentChar(peek()))
            ++m_pos;
        // Takes in the "#" of names such as PAGE# and LINE#, which isIdentChar does not accept.
        if (peek() == u'#')
            ++m_pos;
        const QString name = m_text.mid(start, m_pos - start);
        const QString upper = name.toUpper();
        if (upper == u"TRUE")
            return constant(true);
        if (upper == u"FALSE")
            return constant(false);
        if (upper == u"NULL")
            return constant(QVariant());

        // Blanks are skipped before looking for "(", so "SUM (X)" is a call as well. The literals
        // above were tested first, so TRUE, FALSE and NULL cannot name a function or a bare field.
        skipSpaces();
        if (peek() == u'(') {
            ++m_pos;
            return parseCall(name, upper);
        }

        // Bare names are tried as field, engine variable, user function, then user variable. A
        // field called DATE therefore hides the engine variable here, while "<DATE>" skips the
        // field search and still reaches it.
        const int field = m_scope.fieldIndex(name);
        if (field >= 0) {
            auto n = std::make_shared<ExprNode>();
            n->op = ExprNode::Field;
            n->index = field;
            n->name = name;
            return n;
        }
        if (engineVariableByName(name) >= 0)
            return variable(name);
        int minArgs = 0, maxArgs = 0;
        const int fn = m_scope.userFunction(upper, &minArgs, &maxArgs);
        // A user function that can do without arguments may be written without parentheses. One
        // that needs some falls through and its bare name is read as a user variable.
        if (fn >= 0 && minArgs == 0) {
            auto n = std::make_shared<ExprNode>();
            n->op = ExprNode::UserFn;
            n->index = fn;
            n->name = upper;
            return n;
        }
        return variable(name);
    }

    std::vector<NodePtr> parseArguments()
    {
        std::vector<NodePtr> args;
        // Tested once before the loop so that "()" gives an empty list. Inside the loop an
        // expression is required, so "(A,)" fails.
        if (symbol(QLatin1StringView(")")))
            return args;
        for (;;) {
            args.push_back(parseOr());
            if (symbol(QLatin1StringView(")")))
                return args;
            if (!symbol(QLatin1StringView(",")))
                fail(QStringLiteral("falta \",\" ou \")\" nos parâmetros"));
        }
    }

    NodePtr parseCall(const QString &name, const QString &upper)
    {
        // Handled before user functions and built-ins, so neither can redefine SUM or COUNT.
        if (upper == u"SUM" || upper == u"COUNT") {
            if (m_inAggregate)
                fail(QStringLiteral("%1 dentro de outra soma ou contagem").arg(upper));
            if (!m_scope.aggregatesAllowed())
                fail(QStringLiteral("%1 não pode ser usado aqui").arg(upper));
            std::vector<NodePtr> args;
            {
                // Set only while the arguments are parsed and restored afterwards, even when an
                // error is thrown. SUM(SUM(A)) is refused this way, while SUM(A) + SUM(B) is
                // accepted.
                QScopedValueRollback<bool> inAggregate(m_inAggregate, true);
                args = parseArguments();
            }
            const bool isSum = upper == u"SUM";
            AggregateScope scope = AggregateScope::Default;
            // SUM(expr[, scope]); COUNT([expr[, scope]]) - COUNT(scope) alone would be ambiguous
            const std::size_t valueArgs = isSum ? 1 : std::min<std::size_t>(args.size(), 1);
            // One argument more than the value means the last is the scope. SUM(V, 'PAGINA') has 2
            // = 1 + 1, so 'PAGINA' is removed from the list and V remains. COUNT('PAGINA') has 1,
            // not 2, so the text stays as the value to count and the scope remains Default.
            if (args.size() == valueArgs + 1) {
                scope = aggregateScope(*args.back());
                args.pop_back();
            }
            if ((isSum && args.size() != 1) || args.size() > 1)
                fail(isSum ? QStringLiteral("SUM pede um parâmetro (e, se quiser, o alcance)")
                           : QStringLiteral("COUNT pede no máximo um parâmetro (e, se quiser, o alcance)"));
            auto n = std::make_shared<ExprNode>();
            n->op = ExprNode::Aggregate;
            n->name = upper;
            // The expression is handed to the scope, which returns a slot; the node keeps only
            // that number. Evaluation reads the slot's value and does not walk the argument. A
            // null pointer means COUNT without an expression.
            n->index = m_scope.addAggregate(isSum ? AggregateKind::Sum : AggregateKind::Count,
                                            args.empty() ? nullptr : args.front(), scope);
            return n;
        }

        std::vector<NodePtr> args = parseArguments();
        const int given = int(args.size());
        int minArgs = 0, maxArgs = 0;
        const int fn = m_scope.userFunction(upper, &minArgs, &maxArgs);
        // User functions come before the built-ins, so the report can supply its own version of
        // one of them.
        if (fn >= 0) {
            checkCount(upper, given, minArgs, maxArgs);
            auto n = std::make_shared<ExprNode>();
            n->op = ExprNode::UserFn;
            n->index = fn;
            n->name = upper;
            n->args = std::move(args);
            return n;
        }
        for (const BuiltinInfo &b : kBuiltins) {
            if (upper == QLatin1StringView(b.name)) {
                checkCount(upper, given, b.minArgs, b.maxArgs);
                auto n = std::make_shared<ExprNode>();
                n->op = ExprNode::Builtin;
                n->index = b.id;
                n->name = upper;
                n->args = std::move(args);
                return n;
            }
        }
        fail(QStringLiteral("a função %1 não existe").arg(name));
    }

    AggregateScope aggregateScope(const ExprNode &node)
    {
        // The scope must be a quoted constant, because it is fixed at compile time. An unquoted
        // PAGINA parses as a variable or field, gives an empty name here and is refused.
        const QString name = node.op == ExprNode::Const ? node.value.toString().trimmed().toUpper() : QString();
        if (name == u"RELATORIO" || name == u"RELATÓRIO" || name == u"REPORT")
            return AggregateScope::Report;
        if (name == u"PAGINA" || name == u"PÁGINA" || name == u"PAGE")
            return AggregateScope::Page;
        if (name == u"GRUPO" || name == u"GROUP")
            return AggregateScope::Group;
        fail(QStringLiteral("o alcance da soma deve ser 'RELATORIO', 'PAGINA' ou 'GRUPO'"));
    }

    void checkCount(const QString &upper, int given, int minArgs, int maxArgs)
    {
        // The screens recognise this text (and the "NAME()" in it) to tell
        // the user which report function lacks its argument.
        if (given < minArgs)
            throw EReport(QStringLiteral("Sem parâmetros suficientes para a função %1() na expressão [%2]: "
                                         "ela pede %3 e recebeu %4.")
                              .arg(upper, m_text)
                              .arg(minArgs)
                              .arg(given));
        // A negative maxArgs means there is no upper limit.
        if (maxArgs >= 0 && given > maxArgs)
            throw EReport(QStringLiteral("Parâmetros em excesso para a função %1() na expressão [%2]: "
                                         "ela aceita %3 e recebeu %4.")
                              .arg(upper, m_text)
                              .arg(maxArgs)
                              .arg(given));
    }

    const QString &m_text;
    ExpressionScope &m_scope;
    qsizetype m_pos = 0;
    bool m_inAggregate = false;
};

// --- values --------------------------------------------------------------------

enum class NumKind { None, Int, Double, Money };

// Classifies a value for arithmetic and comparison. Dates, texts and booleans give None, so TRUE +
// 1 does not add up as 2 and SUM refuses a boolean.
NumKind numKind(const QVariant &v)
{
    if (!v.isValid())
        return NumKind::Int;   // null counts as 0
    if (isCurrency(v))
        return NumKind::Money;
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Long: return NumKind::Int;
    case QMetaType::Double:
    case QMetaType::Float: return NumKind::Double;
    default: return NumKind::None;
    }
}

Currency toMoney(const QVariant &v)
{
    if (!v.isValid())
        return Currency();
    if (isCurrency(v))
        return v.value<Currency>();
    // Integers are converted directly; going through double would lose digits in large ones.
    if (numKind(v) == NumKind::Int)
        return Currency(v.toLongLong());
    return Currency::fromDouble(v.toDouble());
}

double toDouble(const QVariant &v)
{
    if (!v.isValid())
        return 0;
    if (isCurrency(v))
        return v.value<Currency>().toDouble();
    return v.toDouble();
}

bool isText(const QVariant &v)
{
    return v.metaType().id() == QMetaType::QString;
}

// A text that reads as a number takes part in arithmetic as one.
QVariant numericFromText(const QVariant &v)
{
    if (!isText(v))
        return v;
    const QString s = v.toString().trimmed();
    // Blank text becomes null, so it counts as 0 in arithmetic instead of raising an error.
    if (s.isEmpty())
        return QVariant();
    bool ok = false;
    // Tried from the most exact kind to the least: integer, amount, then double. Text that none of
    // them can read comes back unchanged, and the caller sees kind None.
    const qlonglong i = s.toLongLong(&ok);
    if (ok)
        return i;
    if (const auto c = Currency::tryParse(s))
        return QVariant::fromValue(*c);
    const double d = s.toDouble(&ok);
    if (ok)
        return d;
    return v;
}

QString textOf(const QVariant &v, NegativeStyle negative)
{
    return formatReportValue(v, ReportFormat(), negative);
}

[[noreturn]] void arithmeticError(const char *op, const QVariant &a, const QVariant &b)
{
    throw EReport(QStringLiteral("Operação \"%1\" inválida no relatório entre \"%2\" e \"%3\".")
                      .arg(QLatin1StringView(op), a.toString(), b.toString()));
}

// Applies one binary operator after settling the kinds of its operands. Dates and text joining
// come first, then texts are read as numbers, and the result takes the kind of the operands: money
// before double, double before integer. Two nulls give null; a single null counts as 0.
QVariant arithmetic(ExprNode::Op op, QVariant a, QVariant b, NegativeStyle negative)
{
    if (op == ExprNode::Add) {
        if (!a.isValid() && !b.isValid())
            return QVariant();
        const int ta = a.metaType().id();
        // Adds whole days. A null counts as an integer 0, so date + null is the same date. The
        // date must be on the left: a number plus a date is joined as text below.
        if ((ta == QMetaType::QDate || ta == QMetaType::QDateTime) && numKind(b) == NumKind::Int)
            return ta == QMetaType::QDate ? QVariant(a.toDate().addDays(b.toLongLong()))
                                          : QVariant(a.toDateTime().addDays(b.toLongLong()));
        // With "+", one text is enough to join both sides, even when it looks like a number: '5' +
        // 1 joins, while '5' - 1 skips this branch and gives 4. This must stay ahead of
        // numericFromText, which would turn the '5' into a number.
        if (isText(a) || isText(b) || numKind(a) == NumKind::None || numKind(b) == NumKind::None)
            return textOf(a, negative) + textOf(b, negative);
    }
    if (op == ExprNode::Sub && a.metaType().id() == QMetaType::QDate && numKind(b) == NumKind::Int)
        return a.toDate().addDays(-b.toLongLong());
    // Two dates subtract to whole days, negative when the left one is earlier: 10/03 minus 01/03
    // is 9.
    if (op == ExprNode::Sub && a.metaType().id() == QMetaType::QDate && b.metaType().id() == QMetaType::QDate)
        return qlonglong(b.toDate().daysTo(a.toDate()));

    a = numericFromText(a);
    b = numericFromText(b);
    const NumKind ka = numKind(a), kb = numKind(b);
    const char *opName = op == ExprNode::Add ? "+" : op == ExprNode::Sub ? "-" : op == ExprNode::Mul ? "*"
                       : op == ExprNode::Div ? "/" : op == ExprNode::IntDiv ? "div" : "mod";
    if (ka == NumKind::None || kb == NumKind::None)
        arithmeticError(opName, a, b);
    if (!a.isValid() && !b.isValid())
        return QVariant();

    try {
        if (op == ExprNode::IntDiv || op == ExprNode::Mod) {
            // Both operands are rounded to whole numbers before dividing, so 7.5 div 2 is 8 div 2
            // = 4. An amount is rounded while still scaled, so dividing by Scale leaves no
            // remainder to drop.
            const qlonglong x = ka == NumKind::Money ? a.value<Currency>().rounded(0).raw() / Currency::Scale
                                                     : qlonglong(std::llround(toDouble(a)));
            const qlonglong y = kb == NumKind::Money ? b.value<Currency>().rounded(0).raw() / Currency::Scale
                                                     : qlonglong(std::llround(toDouble(b)));
            // Tested after rounding: 5 div 0.4 has the divisor 0 and gives null. It also keeps the
            // integer division below from running with zero.
            if (y == 0)
                return QVariant();
            // C++ integer rules apply: the quotient is cut toward zero and the remainder takes the
            // sign of the left side, so -7 div 2 is -3 and -7 mod 2 is -1.
            return op == ExprNode::IntDiv ? x / y : x % y;
        }
        if (op == ExprNode::Div) {
            if (toDouble(b) == 0)
                return QVariant();   // a share of a zero total shows as nothing
            // Only an amount divided by a plain number stays an amount. Two integers divide as
            // doubles, so 10 / 4 is 2.5.
            if (ka == NumKind::Money && kb == NumKind::Int)
                return QVariant::fromValue(a.value<Currency>().divInt(b.toLongLong()));
            if (ka == NumKind::Money && kb == NumKind::Double)
                return QVariant::fromValue(a.value<Currency>().divRate(b.toDouble()));
            return toDouble(a) / toDouble(b);   // amount / amount is a ratio
        }
        if (ka == NumKind::Money || kb == NumKind::Money) {
            if (op == ExprNode::Mul) {
                // Multiplication works in either order, so the amount is picked out first and the
                // other side decides the method. When both are amounts, the right one acts as the
                // rate.
                const QVariant &money = ka == NumKind::Money ? a : b;
                const QVariant &other = ka == NumKind::Money ? b : a;
                const Currency m = money.value<Currency>();
                switch (numKind(other)) {
                case NumKind::Int: return QVariant::fromValue(m.mulInt(other.toLongLong()));
                case NumKind::Money: return QVariant::fromValue(m.mulRate(other.value<Currency>()));
                default: return QVariant::fromValue(m.mulRate(other.toDouble()));
                }
            }
            const Currency x = toMoney(a), y = toMoney(b);
            return QVariant::fromValue(op == ExprNode::Add ? x + y : x - y);
        }
        if (ka == NumKind::Double || kb == NumKind::Double) {
            const double x = toDouble(a), y = toDouble(b);
            return op == ExprNode::Add ? x + y : op == ExprNode::Sub ? x - y : x * y;
        }
        const qlonglong x = a.toLongLong(), y = b.toLongLong();
        // Failures inside the Currency operations arrive as standard exceptions and leave as
        // EReport, so callers deal with one error type that names the operator.
        return op == ExprNode::Add ? x + y : op == ExprNode::Sub ? x - y : x * y;
    } catch (const std::exception &e) {
        throw EReport(QStringLiteral("Operação \"%1\" inválida no relatório: %2.")
                          .arg(QLatin1StringView(opName), QString::fromUtf8(e.what())));
    }
}

// -1, 0, 1
int compareValues(const QVariant &a, const QVariant &b)
{
    const bool nullA = !a.isValid(), nullB = !b.isValid();
    if (nullA && nullB)
        return 0;
    // Texts are not read as numbers here, unlike in arithmetic(). A null does have a numeric kind,
    // so it equals 0 beside a number; beside a text it equals the empty text.
    const NumKind ka = numKind(a), kb = numKind(b);
    if (ka != NumKind::None && kb != NumKind::None) {
        // Double is tested before money, the reverse of arithmetic(): comparing an amount with a
        // double converts the amount and not the double, so no digits of the double are rounded
        // away.
        if (ka == NumKind::Double || kb == NumKind::Double) {
            const double x = toDouble(a), y = toDouble(b);
            return x < y ? -1 : x > y ? 1 : 0;
        }
        if (ka == NumKind::Money || kb == NumKind::Money) {
            const Currency x = toMoney(a), y = toMoney(b);
            return x < y ? -1 : x > y ? 1 : 0;
        }
        const qlonglong x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    const int ta = a.metaType().id(), tb = b.metaType().id();
    if ((ta == QMetaType::QDate || ta == QMetaType::QDateTime) && (tb == QMetaType::QDate || tb == QMetaType::QDateTime)) {
        // A date counts as the start of its day, so it equals a date-time at that moment and is
        // less than one later the same day.
        const QDateTime x = ta == QMetaType::QDate ? a.toDate().startOfDay() : a.toDateTime();
        const QDateTime y = tb == QMetaType::QDate ? b.toDate().startOfDay() : b.toDateTime();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if (ta == QMetaType::Bool && tb == QMetaType::Bool)
        return int(a.toBool()) - int(b.toBool());
    // The last resort compares texts by character, case included, so '10' comes before '9'. The
    // minus style is fixed so that the outcome does not depend on how the report prints negatives.
    const QString x = nullA ? QString() : textOf(a, NegativeStyle::Minus);
    const QString y = nullB ? QString() : textOf(b, NegativeStyle::Minus);
    const int c = x.compare(y);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// Gives an invalid QDateTime for null, numbers and text that is not a date; the callers format or
// test that result.
QDateTime toDateTime(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::QDate: return v.toDate().startOfDay();
    case QMetaType::QDateTime: return v.toDateTime();
    case QMetaType::QString: {
        const QDate d = parseDateBr(v.toString());
        return d.isValid() ? d.startOfDay() : QDateTime();
    }
    default: return QDateTime();
    }
}

QVariant evalBuiltin(const ExprNode &node, EvalContext &ctx)
{
    // Arguments are evaluated on demand, not beforehand, so each case decides which ones run.
    auto arg = [&](std::size_t i) { return ReportExpression::evaluateNode(*node.args[i], ctx); };
    const NegativeStyle neg = ctx.negativeStyle();
    switch (Builtin(node.index)) {
    // Evaluates the condition and then only the chosen branch: an error in the other one does not
    // surface.
    case BIif: return reportValueIsTrue(arg(0)) ? arg(1) : arg(2);
    case BFormatFloat: return formatFloatPattern(arg(0).toString(), numericFromText(arg(1)));
    case BFormatDateTime: return formatDateTimePattern(arg(0).toString(), toDateTime(arg(1)));
    case BUpper: return textOf(arg(0), neg).toUpper();
    case BLower: return textOf(arg(0), neg).toLower();
    case BTrim: return textOf(arg(0), neg).trimmed();
    case BCopy: {
        const QString s = textOf(arg(0), neg);
        // Positions count from 1, and a start below 1 is raised to 1. COPY('ABCDE', 2, 3) becomes
        // mid(1, 3) = BCD. The count is held at 0 or more because mid() reads a negative one as
        // "to the end".
        const qlonglong start = std::max<qlonglong>(1, arg(1).toLongLong());
        const qlonglong count = std::max<qlonglong>(0, arg(2).toLongLong());
        return s.mid(start - 1, count);
    }
    case BLength: return qlonglong(textOf(arg(0), neg).size());
    case BStrToDate: {
        const QVariant v = arg(0);
        if (v.metaType().id() == QMetaType::QDate)
            return v;
        const QDate d = parseDateBr(v.toString());
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case BDateToStr: {
        const QDateTime dt = toDateTime(arg(0));
        return dt.isValid() ? dt.date().toString(QStringLiteral("dd/MM/yyyy")) : QString();
    }
    // Null and blank text become 0, so the result is "0" and not an empty text.
    case BIntToStr: return QString::number(numericFromText(arg(0)).toLongLong());
    case BFloatToStr: return textOf(numericFromText(arg(0)), neg);
    }
    return QVariant();
}

} // namespace

// --- public ----------------------------------------------------------------------

bool reportValueIsTrue(const QVariant &v)
{
    if (!v.isValid())
        return false;
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool();
    if (isCurrency(v))
        return !v.value<Currency>().isZero();
    if (numKind(v) != NumKind::None)
        return toDouble(v) != 0;
    // Texts are true only for this list, ignoring case and outer blanks. The text '2' is therefore
    // false, although the number 2 is true.
    const QString s = v.toString().trimmed().toUpper();
    return s == u"TRUE" || s == u"T" || s == u"S" || s == u"SIM" || s == u"1";
}

// Adds b to the running total a, both of which may be null. Nulls in b are skipped, so a total
// over nothing but nulls remains null instead of becoming 0.
QVariant reportSumValues(const QVariant &a, const QVariant &b)
{
    if (!b.isValid())
        return a;
    // the common case, amounts, without the general arithmetic
    if (isCurrency(b) && (!a.isValid() || isCurrency(a))) {
        try {
            return QVariant::fromValue(a.isValid() ? a.value<Currency>() + b.value<Currency>() : b.value<Currency>());
        } catch (const std::exception &e) {
            throw EReport(QStringLiteral("SUM excedeu o limite dos valores: %1.").arg(QString::fromUtf8(e.what())));
        }
    }
    // Converted before adding, since "+" in arithmetic() would join a text to the total. With a
    // total of 10, the text '5' gives 15.
    const QVariant nb = numericFromText(b);
    if (numKind(nb) == NumKind::None)
        throw EReport(QStringLiteral("SUM recebeu um valor que não é número: \"%1\".").arg(b.toString()));
    // The first value becomes the total as it is, and so sets its kind.
    if (!a.isValid())
        return nb;
    return arithmetic(ExprNode::Add, a, nb, NegativeStyle::Minus);
}

int reportNodeFieldIndex(const detail::ExprNode *node)
{
    return node && node->op == ExprNode::Field ? node->index : -1;
}

bool reportValuesEqual(const QVariant &a, const QVariant &b)
{
    // Stricter than compareValues: a null equals only another null here, not 0 or an empty text.
    if (a.isValid() != b.isValid())
        return false;
    return compareValues(a, b) == 0;
}

ReportExpression ReportExpression::compile(const QString &text, ExpressionScope &scope)
{
    ReportExpression e;
    // Blank text gives an expression without a root, which evaluates to null and so is false in
    // isTrue().
    if (text.trimmed().isEmpty())
        return e;
    Parser parser(text, scope);
    e.m_root = parser.parse();
    return e;
}

QVariant ReportExpression::evaluate(EvalContext &context) const
{
    return m_root ? evaluateNode(*m_root, context) : QVariant();
}

bool ReportExpression::isTrue(EvalContext &context) const
{
    return reportValueIsTrue(evaluate(context));
}

QVariant ReportExpression::evaluateNode(const ExprNode &node, EvalContext &ctx)
{
    switch (node.op) {
    case ExprNode::Const: return node.value;
    case ExprNode::Field: return ctx.fieldValue(node.index);
    case ExprNode::EngineVar: return ctx.engineVariable(EngineVariable(node.index));
    case ExprNode::UserVar: return ctx.userVariable(node.name);
    case ExprNode::Neg: {
        // Text is read as a number first, so -'5' is -5. Null stays null, without turning into 0.
        const QVariant v = numericFromText(evaluateNode(*node.args[0], ctx));
        if (!v.isValid())
            return v;
        switch (numKind(v)) {
        case NumKind::Money: return QVariant::fromValue(-v.value<Currency>());
        case NumKind::Int: return -v.toLongLong();
        case NumKind::Double: return -v.toDouble();
        case NumKind::None: break;
        }
        throw EReport(QStringLiteral("Não é possível trocar o sinal de \"%1\" no relatório.").arg(v.toString()));
    }
    case ExprNode::Not: return !reportValueIsTrue(evaluateNode(*node.args[0], ctx));
    case ExprNode::And:
        // The right side runs only when the left is true, and for "or" only when it is false. The
        // result is a boolean, whatever the kind of the operands.
        return reportValueIsTrue(evaluateNode(*node.args[0], ctx)) && reportValueIsTrue(evaluateNode(*node.args[1], ctx));
    case ExprNode::Or:
        return reportValueIsTrue(evaluateNode(*node.args[0], ctx)) || reportValueIsTrue(evaluateNode(*node.args[1], ctx));
    case ExprNode::Add:
    case ExprNode::Sub:
    case ExprNode::Mul:
    case ExprNode::Div:
    case ExprNode::IntDiv:
    case ExprNode::Mod:
        return arithmetic(node.op, evaluateNode(*node.args[0], ctx), evaluateNode(*node.args[1], ctx),
                          ctx.negativeStyle());
    case ExprNode::Eq:
    case ExprNode::Ne:
    case ExprNode::Lt:
    case ExprNode::Le:
    case ExprNode::Gt:
    case ExprNode::Ge: {
        const QVariant a = evaluateNode(*node.args[0], ctx);
        const QVariant b = evaluateNode(*node.args[1], ctx);
        const int c = compareValues(a, b);
        switch (node.op) {
        case ExprNode::Eq: return c == 0;
        case ExprNode::Ne: return c != 0;
        case ExprNode::Lt: return c < 0;
        case ExprNode::Le: return c <= 0;
        case ExprNode::Gt: return c > 0;
        default: return c >= 0;
        }
    }
    case ExprNode::Builtin: return evalBuiltin(node, ctx);
    case ExprNode::UserFn: {
        QVariantList args;
        args.reserve(qsizetype(node.args.size()));
        // Unlike IIF, a user function gets all its arguments already evaluated, in source order.
        for (const NodePtr &a : node.args)
            args.append(evaluateNode(*a, ctx));
        return ctx.callUserFunction(node.index, args);
    }
    case ExprNode::Aggregate: return ctx.aggregateValue(node.index);
    }
    return QVariant();
}

// --- templates ---------------------------------------------------------------------

ReportTemplate ReportTemplate::compile(const QString &text, ExpressionScope &scope)
{
    ReportTemplate t;
    QString literal;
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Closes the literal collected so far. It must run before an expression part is added, or the
    // text would land behind the expression; empty literals make no part.
    auto flush = [&] {
        if (!literal.isEmpty()) {
            t.m_parts.push_back({literal, {}});
            literal.clear();
        }
    };
    while (i < n) {
        const QChar ch = text.at(i);
        if (ch != u'[') {
            literal.append(ch);
            ++i;
            continue;
        }
        // "[[" writes one "[". An expression that itself begins with a bracket therefore needs a
        // blank between them: "[ [A] + 1]".
        if (i + 1 < n && text.at(i + 1) == u'[') {
            literal.append(u'[');
            i += 2;
            continue;
        }
        // Finds the "]" that closes this "[", counting nested brackets. Those inside single or
        // double quotes do not count, so ['a]b'] ends at the last bracket. A doubled apostrophe
        // closes and at once reopens the quote, which leaves the state right.
        int depth = 1;
        QChar quote;
        qsizetype k = i + 1;
        for (; k < n; ++k) {
            const QChar c = text.at(k);
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'\'' || c == u'"') {
                quote = c;
            } else if (c == u'[') {
                ++depth;
            } else if (c == u']' && --depth == 0) {
                break;
            }
        }
        if (k >= n)
            throw EReport(QStringLiteral("Erro no texto \"%1\" do relatório: falta \"]\" depois de \"[\".").arg(text));
        const QString inner = text.mid(i + 1, k - i - 1);
        if (inner.trimmed().isEmpty())
            throw EReport(QStringLiteral("Erro no texto \"%1\" do relatório: expressão vazia \"[]\".").arg(text));
        flush();
        // "Total: [X] un" becomes three parts: the literal "Total: ", the expression X and the
        // literal " un". An expression part has an empty literal, which fixedText() relies on.
        t.m_parts.push_back({QString(), ReportExpression::compile(inner, scope)});
        t.m_fixed = false;
        i = k + 1;
    }
    flush();
    return t;
}

QVariant ReportTemplate::value(EvalContext &context, const ReportFormat &format, NegativeStyle negative) const
{
    // Hands back the typed value, unformatted, so an amount stays an amount for the caller. Mixed
    // text and expressions can only give a formatted string.
    if (isSingleExpression())
        return m_parts.front().expression.evaluate(context);
    return text(context, format, negative);
}

QString ReportTemplate::text(EvalContext &context, const ReportFormat &format, NegativeStyle negative) const
{
    // A single part is returned directly, without building up a string. An empty template has no
    // parts and falls through to the loop, giving an empty text.
    if (m_parts.size() == 1) {
        const Part &p = m_parts.front();
        return p.expression.isNull() ? p.literal
                                     : formatReportValue(p.expression.evaluate(context), format, negative);
    }
    QString out;
    for (const Part &p : m_parts) {
        if (p.expression.isNull())
            out += p.literal;
        else
            out += formatReportValue(p.expression.evaluate(context), format, negative);
    }
    return out;
}

// Joins the literal parts without needing a context. Expression parts add nothing, so the result
// is the complete text only for a template without expressions.
QString ReportTemplate::fixedText() const
{
    QString out;
    for (const Part &p : m_parts)
        out += p.literal;
    return out;
}

} // namespace zorv
