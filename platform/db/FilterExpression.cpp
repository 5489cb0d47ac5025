/*
 * Compiles filter text such as QTD > 2.5 AND NOME LIKE 'A%' into a tree of nodes and tests rows
 * against that tree. compile has the whole text split by tokenize, then Parser builds ValueNode
 * operands and BoolNode conditions, resolving field names to row indexes on the way. Types are
 * settled while parsing: commonType picks the type two operands meet in and convert brings both to
 * it, so evaluation compares values that already share a stored form. matches then walks the
 * finished tree over a row's array of stored values and keeps nothing between rows. Errors travel
 * inside as FilterError with a text offset and leave compile as EDataSet.
 */
#include "platform/db/FilterExpression.h"

#include <QStringList>

#include <vector>

namespace zorv {

namespace filter_detail {

// An operand: yields a value in the stored form of `type` (QVariant() for
// null), pointing into the row when it can and into `tmp` when it computes.
struct ValueNode {
    explicit ValueNode(FieldType t) : type(t) {}
    // The tree owns its nodes through base-class pointers, so deleting a derived node needs a
    // virtual destructor here and in BoolNode.
    virtual ~ValueNode() = default;
    // The returned reference may point into the row, the node or tmp, so the caller must keep all
    // three alive while it uses the value.
    virtual const QVariant &value(const QVariant *row, QVariant &tmp) const = 0;
    // Not const: convert and toText relabel a Memo node as String here. That changes no data,
    // since both types hold a QString.
    FieldType type;
};

// Evaluation has two outcomes, with no "unknown" for nulls; each condition node decides what a
// null operand gives.
struct BoolNode {
    virtual ~BoolNode() = default;
    virtual bool eval(const QVariant *row) const = 0;
};

} // namespace filter_detail

namespace {

using filter_detail::BoolNode;
using filter_detail::ValueNode;
using ValuePtr = std::unique_ptr<ValueNode>;
using BoolPtr = std::unique_ptr<BoolNode>;

// The types commonType may mix by widening. Boolean and Date stay out, so comparing a Boolean
// field with an Integer field is refused.
bool isNumeric(FieldType t)
{
    return t == FieldType::Integer || t == FieldType::Float || t == FieldType::Currency;
}

// Values of these types are already QStrings, so toText can pass them on without a ConvertNode.
bool isText(FieldType t)
{
    return t == FieldType::String || t == FieldType::Memo;
}

// Memo and String share their stored form, so they compare as String.
FieldType compareTypeOf(FieldType t)
{
    return t == FieldType::Memo ? FieldType::String : t;
}

// --- operands -----------------------------------------------------------------

struct FieldNode final : ValueNode {
    FieldNode(int i, FieldType t) : ValueNode(t), index(i) {}
    // Hands out the row's own value without a copy. There is no bounds check: the row must be laid
    // out as the resolver numbered it.
    const QVariant &value(const QVariant *row, QVariant &) const override { return row[index]; }
    int index;
};

// Records how the constant was written, which may differ from its type: 10 coerced to Currency is
// still a Number.
enum class LiteralKind { Number, Text, Date, Bool };

// A constant fixed at compile time. The parser looks for this class with dynamic_cast, so it can
// convert the constant once and report a bad one with its position instead of failing on rows.
struct LiteralNode final : ValueNode {
    LiteralNode(FieldType t, QVariant v, LiteralKind k, QString src)
        : ValueNode(t), stored(std::move(v)), kind(k), source(std::move(src))
    {
    }
    const QVariant &value(const QVariant *, QVariant &) const override { return stored; }
    QVariant stored;
    LiteralKind kind;
    QString source;   // the number as written, for exact conversions
    // Goes by the spelling, not the value: 2.0 counts as decimal, while a quoted '2.5' does not
    // because its kind is Text.
    bool decimal() const { return kind == LiteralKind::Number && source.contains(u'.'); }
};

// Widens a value: Integer -> Float/Currency, Currency -> Float, Date -> DateTime,
// anything -> String (text form).
struct ConvertNode final : ValueNode {
    ConvertNode(ValuePtr c, FieldType to) : ValueNode(to), child(std::move(c)) {}
    const QVariant &value(const QVariant *row, QVariant &tmp) const override
    {
        // The child gets its own temporary, since v may refer to it while tmp is being written.
        QVariant inner;
        const QVariant &v = child->value(row, inner);
        if (!v.isValid()) {
            tmp = QVariant();
            return tmp;
        }
        FieldDef def;
        def.type = type;
        // Text needs the child's type to choose the right form, so a Currency of 1234.5 becomes
        // "1234.50". The other targets go through coerceFieldValue with no size check.
        if (type == FieldType::String)
            tmp = QVariant(fieldValueText(child->type, v));
        else if (!coerceFieldValue(def, v, &tmp, nullptr, false))
            tmp = QVariant();   // beyond the target's range: compares as null
        return tmp;
    }
    ValuePtr child;
};

// Backs UPPER and LOWER on operands known only per row. A null stays null, so a comparison with it
// is false.
struct CaseNode final : ValueNode {
    CaseNode(ValuePtr c, bool up) : ValueNode(FieldType::String), child(std::move(c)), upper(up) {}
    const QVariant &value(const QVariant *row, QVariant &tmp) const override
    {
        QVariant inner;
        const QVariant &v = child->value(row, inner);
        if (!v.isValid()) {
            tmp = QVariant();
            return tmp;
        }
        // The unchecked cast relies on the child yielding a QString; parsePrimary guarantees that
        // by passing the argument through toText first.
        const QString &s = *static_cast<const QString *>(v.constData());
        tmp = QVariant(upper ? s.toUpper() : s.toLower());
        return tmp;
    }
    ValuePtr child;
    bool upper;
};

// --- conditions ---------------------------------------------------------------

enum class CmpOp { Eq, Ne, Lt, Gt, Le, Ge };

// Both operands must already yield the stored form of `type`, which makeCompare arranges. A null
// on either side makes the result false for every operator, so QTD <> 1 does not match a row whose
// QTD is null.
struct CompareNode final : BoolNode {
    CompareNode(ValuePtr l, CmpOp o, ValuePtr r, FieldType t, bool c)
        : left(std::move(l)), right(std::move(r)), op(o), type(t), ci(c)
    {
    }
    bool eval(const QVariant *row) const override
    {
        // Two temporaries, because both operands may be computed and both references must still
        // hold when they are compared.
        QVariant ta, tb;
        const QVariant &a = left->value(row, ta);
        if (!a.isValid())
            return false;
        const QVariant &b = right->value(row, tb);
        if (!b.isValid())
            return false;
        const int c = compareFieldValues(type, a, b, ci);
        switch (op) {
        case CmpOp::Eq: return c == 0;
        case CmpOp::Ne: return c != 0;
        case CmpOp::Lt: return c < 0;
        case CmpOp::Gt: return c > 0;
        case CmpOp::Le: return c <= 0;
        case CmpOp::Ge: return c >= 0;
        }
        return false;
    }
    ValuePtr left, right;
    CmpOp op;
    FieldType type;
    bool ci;
};

// The right side is not evaluated when the left is already false.
struct AndNode final : BoolNode {
    AndNode(BoolPtr l, BoolPtr r) : left(std::move(l)), right(std::move(r)) {}
    bool eval(const QVariant *row) const override { return left->eval(row) && right->eval(row); }
    BoolPtr left, right;
};

struct OrNode final : BoolNode {
    OrNode(BoolPtr l, BoolPtr r) : left(std::move(l)), right(std::move(r)) {}
    bool eval(const QVariant *row) const override { return left->eval(row) || right->eval(row); }
    BoolPtr left, right;
};

// Plain inversion, nulls included: for a null QTD, QTD = 1 is false, so NOT QTD = 1 is true,
// although QTD <> 1 is false.
struct NotNode final : BoolNode {
    explicit NotNode(BoolPtr c) : child(std::move(c)) {}
    bool eval(const QVariant *row) const override { return !child->eval(row); }
    BoolPtr child;
};

struct IsNullNode final : BoolNode {
    IsNullNode(ValuePtr c, bool n) : child(std::move(c)), negate(n) {}
    bool eval(const QVariant *row) const override
    {
        QVariant tmp;
        // negate stands for IS NOT NULL. A null gives isValid() false, which equals negate for IS
        // NULL (false == false) and differs for IS NOT NULL.
        return child->value(row, tmp).isValid() == negate;
    }
    ValuePtr child;
    bool negate;
};

// A boolean operand used as a condition: true only when it is true.
struct BoolValueNode final : BoolNode {
    explicit BoolValueNode(ValuePtr c) : child(std::move(c)) {}
    bool eval(const QVariant *row) const override
    {
        QVariant tmp;
        const QVariant &v = child->value(row, tmp);
        // The validity test must come first, as a null has no bool to point at. toCond builds this
        // node for Boolean operands, whose stored form is bool.
        return v.isValid() && *static_cast<const bool *>(v.constData());
    }
    ValuePtr child;
};

inline QChar fold(QChar c, bool ci)
{
    return ci ? c.toCaseFolded() : c;
}

// % matches any run (also empty), _ exactly one character. The pattern is
// already folded when ci.
bool likeMatch(QStringView s, QStringView p, bool ci)
{
    // starP is the place of the latest % in the pattern, -1 before the first one; starS is where
    // the text after its run is currently assumed to start.
    qsizetype si = 0, pi = 0, starP = -1, starS = 0;
    while (si < s.size()) {
        // The test against % comes first so that a literal % in the text cannot use up the
        // wildcard as an ordinary equal character.
        if (pi < p.size() && p[pi] != u'%' && (p[pi] == u'_' || p[pi] == fold(s[si], ci))) {
            ++si;
            ++pi;
        } else if (pi < p.size() && p[pi] == u'%') {
            starP = pi++;
            starS = si;
        } else if (starP >= 0) {
            // On a mismatch the latest % swallows one more character and matching resumes behind
            // it. With "abcbd" and "a%bd", the % first takes nothing, "bd" fails at c, then the
            // run grows to "b" and "bc", and "bd" matches the end. Going back to an earlier % is
            // not needed, since a longer run there could not help.
            pi = starP + 1;
            si = ++starS;
        } else {
            return false;
        }
    }
    // The text is used up, so what remains of the pattern may match only if it consists of %
    // signs.
    while (pi < p.size() && p[pi] == u'%')
        ++pi;
    return pi == p.size();
}

struct LikeNode final : BoolNode {
    LikeNode(ValuePtr c, QString p, bool insensitive, bool n)
        : child(std::move(c)), pattern(std::move(p)), ci(insensitive), negate(n)
    {
    }
    bool eval(const QVariant *row) const override
    {
        QVariant tmp;
        const QVariant &v = child->value(row, tmp);
        // A null matches neither LIKE nor NOT LIKE, so this test stands apart from negate.
        if (!v.isValid())
            return false;
        const QString &s = *static_cast<const QString *>(v.constData());
        return likeMatch(s, pattern, ci) != negate;
    }
    ValuePtr child;
    QString pattern;
    bool ci;
    bool negate;
};

// Filled in by makeIn, which brings the left side and all items to the one `type` they are
// compared in. A null left side is false for both IN and NOT IN.
struct InNode final : BoolNode {
    bool eval(const QVariant *row) const override
    {
        QVariant ta;
        const QVariant &a = left->value(row, ta);
        if (!a.isValid())
            return false;
        for (const auto &item : items) {
            QVariant tb;
            const QVariant &b = item->value(row, tb);
            // A null item equals nothing and is skipped, so it does not keep NOT IN from matching.
            if (b.isValid() && compareFieldValues(type, a, b, ci) == 0)
                return !negate;
        }
        return negate;
    }
    ValuePtr left;
    std::vector<ValuePtr> items;
    FieldType type = FieldType::String;
    bool ci = false;
    bool negate = false;
};

// --- lexer ----------------------------------------------------------------------

enum class Tok { End, Ident, QuotedIdent, Number, String, LParen, RParen, Comma, Op };

// text holds the content without quotes or brackets, and pos is the zero-based offset where the
// token starts.
struct Token {
    Tok kind = Tok::End;
    QString text;
    int pos = 0;
};

// Used between tokenize, Parser and compile. pos is zero-based; compile adds 1 for the message.
struct FilterError {
    QString message;
    int pos;
};

// Splits the whole text before parsing begins, so a bad character near the end is reported even
// when an earlier part has a grammar error. The result ends with an End token, which peek and take
// rely on.
std::vector<Token> tokenize(const QString &s)
{
    std::vector<Token> out;
    int i = 0;
    const int n = int(s.size());
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token t;
        t.pos = i;
        if (c == u'(' || c == u')' || c == u',') {
            t.kind = c == u'(' ? Tok::LParen : c == u')' ? Tok::RParen : Tok::Comma;
            t.text = c;
            ++i;
        } else if (c == u'\'') {
            ++i;
            bool closed = false;
            while (i < n) {
                if (s[i] == u'\'') {
                    // A doubled quote stands for one quote inside the text: 'a''b' yields a'b. It
                    // has to be checked before the quote is taken as the closing one.
                    if (i + 1 < n && s[i + 1] == u'\'') {
                        t.text += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                t.text += s[i++];
            }
            if (!closed)
                throw FilterError{QStringLiteral("texto entre aspas sem aspa de fechamento"), t.pos};
            t.kind = Tok::String;
        } else if (c == u'[' || c == u'"') {
            const QChar close = c == u'[' ? u']' : u'"';
            // The name runs to the first closing character; there is no escape for it inside the
            // name.
            const int end = int(s.indexOf(close, i + 1));
            if (end < 0)
                throw FilterError{QStringLiteral("nome de campo sem '%1' de fechamento").arg(close), t.pos};
            t.kind = Tok::QuotedIdent;
            t.text = s.mid(i + 1, end - i - 1).trimmed();
            // A minus directly before a digit belongs to the number. There is no arithmetic, so
            // QTD-1 becomes QTD followed by the number -1 and is refused by the parser.
            i = end + 1;
        } else if (c.isDigit() || (c == u'-' && i + 1 < n && s[i + 1].isDigit())) {
            int j = i + 1;
            while (j < n && s[j].isDigit())
                ++j;
            // A point is taken only with a digit behind it; in "1." the number ends at 1 and the
            // point is then an unexpected character.
            if (j < n && s[j] == u'.' && j + 1 < n && s[j + 1].isDigit()) {
                ++j;
                while (j < n && s[j].isDigit())
                    ++j;
            }
            if (j < n && (s[j].isLetter() || s[j] == u'_'))
                throw FilterError{QStringLiteral("número mal formado"), t.pos};
            t.kind = Tok::Number;
            t.text = s.mid(i, j - i);
            i = j;
        } else if (c.isLetter() || c == u'_') {
            int j = i + 1;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == u'_'))
                ++j;
            t.kind = Tok::Ident;
            t.text = s.mid(i, j - i);
            i = j;
        } else if (c == u'=' || c == u'<' || c == u'>' || c == u'!') {
            QString op(c);
            // Takes the two-character operators whole, so <= is not read as < followed by =. It
            // also forms "==", which cmpOp does not know and the parser reports as unexpected.
            if (i + 1 < n && (s[i + 1] == u'=' || (c == u'<' && s[i + 1] == u'>')))
                op += s[i + 1];
            if (op == QStringLiteral("!"))
                throw FilterError{QStringLiteral("operador '!' desconhecido"), t.pos};
            t.kind = Tok::Op;
            t.text = op;
            i += int(op.size());
        } else {
            throw FilterError{QStringLiteral("caractere inesperado '%1'").arg(c), t.pos};
        }
        out.push_back(std::move(t));
    }
    // The end mark sits one past the last character, so errors about an incomplete expression
    // point there.
    Token end;
    end.pos = n;
    out.push_back(end);
    return out;
}

// --- parser ----------------------------------------------------------------------

// Either an operand or a condition, until the context decides.
struct Term {
    ValuePtr value;
    BoolPtr cond;
    int pos = 0;
};

// A recursive descent parser with one method per precedence level, loosest first: parseOr,
// parseAnd, parseNot, parsePredicate, parsePrimary. The levels pass Terms upward, and a Term is
// turned into a condition or a value where the grammar demands one. The constructor already
// tokenizes and may throw FilterError, so it has to run inside compile's try block.
class Parser {
public:
    Parser(const QString &text, const FilterExpression::FieldResolver &resolve, FilterOptions options)
        : m_tokens(tokenize(text)), m_resolve(resolve), m_ci(options.caseInsensitive)
    {
    }

    BoolPtr parseAll()
    {
        if (peek().kind == Tok::End)
            throw FilterError{QStringLiteral("expressão vazia"), 0};
        Term t = parseOr();
        // Tokens left over mean the text went on after a complete expression, as in A = 1 B = 2 or
        // A < B < C.
        if (peek().kind != Tok::End)
            throw FilterError{QStringLiteral("'%1' inesperado").arg(peek().text), peek().pos};
        return toCond(std::move(t));
    }

private:
    // Clamped to the last token, which is End, so looking ahead near the end of the text needs no
    // extra test.
    const Token &peek(int ahead = 0) const
    {
        const std::size_t i = std::min(m_at + std::size_t(ahead), m_tokens.size() - 1);
        return m_tokens[i];
    }
    // The reference stays valid after later calls, since m_tokens does not change once the parser
    // is built.
    const Token &take() { return m_tokens[std::min(m_at++, m_tokens.size() - 1)]; }
    // Matches bare words only, so a field named like a keyword can be written in brackets: [OR] is
    // a field, OR is the operator.
    bool isKeyword(const Token &t, const char *kw) const
    {
        return t.kind == Tok::Ident && t.text.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0;
    }
    void expect(Tok kind, const QString &what)
    {
        if (peek().kind != kind)
            throw FilterError{QStringLiteral("esperado %1").arg(what), peek().pos};
        take();
    }

    // A bare Boolean operand is accepted as a condition, so ATIVO AND QTD > 1 works without
    // writing ATIVO = TRUE. Operands of other types are refused.
    BoolPtr toCond(Term t)
    {
        if (t.cond)
            return std::move(t.cond);
        if (t.value && t.value->type == FieldType::Boolean)
            return std::make_unique<BoolValueNode>(std::move(t.value));
        throw FilterError{QStringLiteral("a expressão não é uma condição"), t.pos};
    }
    ValuePtr toValue(Term t)
    {
        if (t.value)
            return std::move(t.value);
        throw FilterError{QStringLiteral("esperado um campo ou um valor, não uma condição"), t.pos};
    }

    // Calls toCond only once an OR is seen. A lone operand passes through unchanged, which lets a
    // bracketed one such as (QTD) > 1 still serve as a value.
    Term parseOr()
    {
        Term left = parseAnd();
        while (isKeyword(peek(), "OR")) {
            take();
            Term right = parseAnd();
            Term t;
            t.pos = left.pos;
            t.cond = std::make_unique<OrNode>(toCond(std::move(left)), toCond(std::move(right)));
            left = std::move(t);
        }
        return left;
    }

    // Binds tighter than OR, because parseOr takes whole AND chains as its operands: A OR B AND C
    // groups as A OR (B AND C).
    Term parseAnd()
    {
        Term left = parseNot();
        while (isKeyword(peek(), "AND")) {
            take();
            Term right = parseNot();
            Term t;
            t.pos = left.pos;
            t.cond = std::make_unique<AndNode>(toCond(std::move(left)), toCond(std::move(right)));
            left = std::move(t);
        }
        return left;
    }

    // Sits above the comparisons, so NOT QTD = 1 negates the whole comparison. The recursion
    // allows NOT NOT.
    Term parseNot()
    {
        if (isKeyword(peek(), "NOT")) {
            const int pos = take().pos;
            Term inner = parseNot();
            Term t;
            t.pos = pos;
            t.cond = std::make_unique<NotNode>(toCond(std::move(inner)));
            return t;
        }
        return parsePredicate();
    }

    static std::optional<CmpOp> cmpOp(const Token &t)
    {
        if (t.kind != Tok::Op)
            return std::nullopt;
        if (t.text == u"=") return CmpOp::Eq;
        if (t.text == u"<>" || t.text == u"!=") return CmpOp::Ne;
        if (t.text == u"<") return CmpOp::Lt;
        if (t.text == u">") return CmpOp::Gt;
        if (t.text == u"<=") return CmpOp::Le;
        if (t.text == u">=") return CmpOp::Ge;
        return std::nullopt;
    }

    // Reads one operand and at most one test on it. Without a test the operand is returned as it
    // is, and the caller decides whether it will do as a condition.
    Term parsePredicate()
    {
        Term left = parsePrimary();
        // Kept apart because left is moved into the nodes below, while errors should still point
        // at the start of the comparison.
        const int pos = left.pos;
        Term out;
        out.pos = pos;
        if (const auto op = cmpOp(peek())) {
            take();
            Term right = parsePrimary();
            out.cond = makeCompare(toValue(std::move(left)), *op, toValue(std::move(right)), pos);
            return out;
        }
        if (isKeyword(peek(), "IS")) {
            take();
            bool negate = false;
            if (isKeyword(peek(), "NOT")) {
                take();
                negate = true;
            }
            if (!isKeyword(peek(), "NULL"))
                throw FilterError{QStringLiteral("esperado NULL depois de IS"), peek().pos};
            take();
            out.cond = std::make_unique<IsNullNode>(toValue(std::move(left)), negate);
            return out;
        }
        bool negate = false;
        // Looks two tokens ahead before consuming NOT; a NOT with neither LIKE nor IN behind it
        // stays in place and is reported as unexpected.
        if (isKeyword(peek(), "NOT") && (isKeyword(peek(1), "LIKE") || isKeyword(peek(1), "IN"))) {
            take();
            negate = true;
        }
        if (isKeyword(peek(), "LIKE")) {
            take();
            if (peek().kind != Tok::String)
                throw FilterError{QStringLiteral("LIKE espera um texto entre aspas"), peek().pos};
            QString pattern = take().text;
            // The pattern is folded once here, so likeMatch has to fold just the row's characters.
            if (m_ci)
                pattern = pattern.toCaseFolded();
            // Operands that are not text are matched through their machine text, so a Date field
            // can be tested with LIKE '2024-%'.
            out.cond = std::make_unique<LikeNode>(toText(toValue(std::move(left))), pattern, m_ci, negate);
            return out;
        }
        if (isKeyword(peek(), "IN")) {
            take();
            out.cond = makeIn(toValue(std::move(left)), negate, pos);
            return out;
        }
        if (negate)
            throw FilterError{QStringLiteral("esperado LIKE ou IN depois de NOT"), peek().pos};
        return left;
    }

    Term parsePrimary()
    {
        const Token &t = peek();
        Term out;
        out.pos = t.pos;
        switch (t.kind) {
        case Tok::LParen: {
            take();
            Term inner = parseOr();
            expect(Tok::RParen, QStringLiteral("')'"));
            // Moves the position back to the opening parenthesis, so an error about the group
            // points at its start.
            inner.pos = out.pos;
            return inner;
        }
        case Tok::Number: {
            const Token &num = take();
            out.value = numberLiteral(num);
            return out;
        }
        case Tok::String: {
            const Token &str = take();
            out.value = std::make_unique<LiteralNode>(FieldType::String, QVariant(str.text), LiteralKind::Text,
                                                      str.text);
            return out;
        }
        case Tok::QuotedIdent: {
            const Token &id = take();
            out.value = fieldNode(id);
            return out;
        }
        case Tok::Ident: {
            if (isKeyword(t, "TRUE") || isKeyword(t, "FALSE")) {
                const bool b = isKeyword(take(), "TRUE");
                out.value = std::make_unique<LiteralNode>(FieldType::Boolean, QVariant(b), LiteralKind::Bool,
                                                          b ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
                return out;
            }
            // DATE is special only before a quoted text; in DATE = '2024-01-31' it remains an
            // ordinary field name. UPPER and LOWER depend on a following parenthesis in the same
            // way.
            if (isKeyword(t, "DATE") && peek(1).kind == Tok::String) {
                take();
                const Token &str = take();
                FieldDef def;
                def.type = FieldType::Date;
                QVariant d;
                // Both tests are needed: a blank text converts successfully, but to a null, which
                // is not a date.
                if (!coerceFieldValue(def, QVariant(str.text), &d, nullptr) || !d.isValid())
                    throw FilterError{QStringLiteral("data inválida '%1'").arg(str.text), str.pos};
                out.value = std::make_unique<LiteralNode>(FieldType::Date, d, LiteralKind::Date, str.text);
                return out;
            }
            if ((isKeyword(t, "UPPER") || isKeyword(t, "LOWER")) && peek(1).kind == Tok::LParen) {
                const bool upper = isKeyword(take(), "UPPER");
                take();
                Term arg = parseOr();
                expect(Tok::RParen, QStringLiteral("')'"));
                ValuePtr v = toText(toValue(std::move(arg)));
                // A constant argument is converted now and stays a LiteralNode, so commonType
                // still lets it adapt to the other operand.
                if (auto *lit = dynamic_cast<LiteralNode *>(v.get())) {
                    const QString s = lit->stored.toString();
                    const QString folded = upper ? s.toUpper() : s.toLower();
                    out.value = std::make_unique<LiteralNode>(FieldType::String, QVariant(folded), LiteralKind::Text,
                                                              folded);
                } else {
                    out.value = std::make_unique<CaseNode>(std::move(v), upper);
                }
                return out;
            }
            // These words cannot be bare field names; without this check they would reach the
            // resolver and be reported as missing fields.
            for (const char *kw : {"AND", "OR", "NOT", "IS", "NULL", "LIKE", "IN"})
                if (isKeyword(t, kw))
                    throw FilterError{QStringLiteral("'%1' inesperado").arg(t.text), t.pos};
            const Token &id = take();
            out.value = fieldNode(id);
            return out;
        }
        case Tok::End:
            throw FilterError{QStringLiteral("expressão incompleta"), t.pos};
        default:
            throw FilterError{QStringLiteral("'%1' inesperado").arg(t.text), t.pos};
        }
    }

    // A whole number too large for qlonglong falls through and becomes a Float:
    // 9223372036854775807 is still an Integer, 9223372036854775808 is not. The source text is kept
    // in both cases.
    ValuePtr numberLiteral(const Token &t)
    {
        if (!t.text.contains(u'.')) {
            bool ok = false;
            const qlonglong v = t.text.toLongLong(&ok);
            if (ok)
                return std::make_unique<LiteralNode>(FieldType::Integer, QVariant(v), LiteralKind::Number, t.text);
        }
        bool ok = false;
        const double d = t.text.toDouble(&ok);
        if (!ok)
            throw FilterError{QStringLiteral("número inválido '%1'").arg(t.text), t.pos};
        return std::make_unique<LiteralNode>(FieldType::Float, QVariant(d), LiteralKind::Number, t.text);
    }

    ValuePtr fieldNode(const Token &t)
    {
        const auto info = m_resolve(t.text);
        if (!info)
            throw FilterError{QStringLiteral("o campo '%1' não existe").arg(t.text), t.pos};
        return std::make_unique<FieldNode>(info->index, info->type);
    }

    // A literal brought to `type`, or an error naming what it met.
    ValuePtr coerceLiteral(LiteralNode &lit, FieldType type, int pos)
    {
        FieldDef def;
        def.type = type;
        QVariant out;
        // Numbers are converted from their written form, not from the parsed double, so 0.10
        // against a Currency field becomes exactly 0.10.
        const QVariant in = lit.kind == LiteralKind::Number ? QVariant(lit.source) : lit.stored;
        QString why;
        // A null result is refused too: a blank text against an Integer field would otherwise give
        // a condition that never matches.
        if (!coerceFieldValue(def, in, &out, &why, false) || !out.isValid())
            throw FilterError{QStringLiteral("o valor '%1' não serve para comparar com um campo %2")
                                  .arg(lit.source, fieldTypeName(type)),
                              pos};
        return std::make_unique<LiteralNode>(type, out, lit.kind, lit.source);
    }

    // Wraps `v` so it yields `type`, refusing conversions that would lose meaning.
    ValuePtr convert(ValuePtr v, FieldType type, int pos)
    {
        type = compareTypeOf(type);
        const FieldType from = compareTypeOf(v->type);
        if (from == type) {
            // The types may differ in name only, Memo against String, so the node is relabelled
            // instead of wrapped.
            v->type = type;
            return v;
        }
        // Literals go before the widening check because they may change type more freely: '10' can
        // become an Integer, which a text field may not.
        if (auto *lit = dynamic_cast<LiteralNode *>(v.get()))
            return coerceLiteral(*lit, type, pos);
        // For operands read from the row only these widenings are built; narrowing, such as Float
        // to Currency, ends in the error below.
        const bool widen = (from == FieldType::Integer && (type == FieldType::Float || type == FieldType::Currency))
                           || (from == FieldType::Currency && type == FieldType::Float)
                           || (from == FieldType::Date && type == FieldType::DateTime);
        if (!widen)
            throw FilterError{QStringLiteral("não é possível comparar um valor %1 com um valor %2")
                                  .arg(fieldTypeName(v->type), fieldTypeName(type)),
                              pos};
        return std::make_unique<ConvertNode>(std::move(v), type);
    }

    ValuePtr toText(ValuePtr v)
    {
        if (isText(v->type)) {
            v->type = FieldType::String;
            return v;
        }
        if (auto *lit = dynamic_cast<LiteralNode *>(v.get())) {
            // A number keeps its spelling, so 1.50 becomes "1.50" and not "1.5".
            const QString s = lit->kind == LiteralKind::Number ? lit->source : fieldValueText(lit->type, lit->stored);
            return std::make_unique<LiteralNode>(FieldType::String, QVariant(s), LiteralKind::Text, s);
        }
        return std::make_unique<ConvertNode>(std::move(v), FieldType::String);
    }

    // The type two operands compare as.
    FieldType commonType(const ValueNode &a, const ValueNode &b, int pos)
    {
        // The order of the cases matters: a literal adapts to an operand that is not one, and only
        // then are two operands of equal standing weighed against each other.
        const auto *la = dynamic_cast<const LiteralNode *>(&a);
        const auto *lb = dynamic_cast<const LiteralNode *>(&b);
        const FieldType ta = compareTypeOf(a.type);
        const FieldType tb = compareTypeOf(b.type);
        if (la && !lb)
            return literalMeets(*la, tb);
        if (lb && !la)
            return literalMeets(*lb, ta);
        if (ta == tb)
            return ta;
        // Equal types have returned above, so without a Float the pair must be Integer and
        // Currency, and Currency holds both.
        if (isNumeric(ta) && isNumeric(tb))
            return (ta == FieldType::Float || tb == FieldType::Float) ? FieldType::Float : FieldType::Currency;
        if ((ta == FieldType::Date && tb == FieldType::DateTime) || (ta == FieldType::DateTime && tb == FieldType::Date))
            return FieldType::DateTime;
        if (la && lb) {
            // Two literals: the text one takes the other's type.
            if (la->kind == LiteralKind::Text)
                return tb;
            if (lb->kind == LiteralKind::Text)
                return ta;
        }
        throw FilterError{QStringLiteral("não é possível comparar um valor %1 com um valor %2")
                              .arg(fieldTypeName(a.type), fieldTypeName(b.type)),
                          pos};
    }

    // A literal meeting an operand of type t.
    static FieldType literalMeets(const LiteralNode &lit, FieldType t)
    {
        // Keeps QTD > 2.5 meaningful for an Integer field: both sides become Float and 3 passes as
        // 3.0 > 2.5. In other cases the operand's type wins, so a String field against 10 compares
        // as text, where "9" sorts after "10".
        if (t == FieldType::Integer && lit.decimal())
            return FieldType::Float;
        return t;
    }

    // The type must be found before either side is converted, since convert may replace a literal
    // and commonType needs both as written.
    BoolPtr makeCompare(ValuePtr l, CmpOp op, ValuePtr r, int pos)
    {
        const FieldType type = commonType(*l, *r, pos);
        l = convert(std::move(l), type, pos);
        r = convert(std::move(r), type, pos);
        return std::make_unique<CompareNode>(std::move(l), op, std::move(r), type, m_ci);
    }

    BoolPtr makeIn(ValuePtr left, bool negate, int pos)
    {
        expect(Tok::LParen, QStringLiteral("'(' depois de IN"));
        std::vector<ValuePtr> items;
        for (;;) {
            // Items are single operands, so fields and UPPER(...) are allowed. At least one is
            // required: in IN () the closing parenthesis is refused here.
            Term t = parsePrimary();
            items.push_back(toValue(std::move(t)));
            if (peek().kind == Tok::Comma) {
                take();
                continue;
            }
            expect(Tok::RParen, QStringLiteral("',' ou ')' na lista de IN"));
            break;
        }
        // Finds one type wide enough for the whole list, because InNode reads its left side once
        // and compares it with all items. For an Integer QTD IN (1, 2.5), the first item leaves
        // Integer, the second raises it to Float, and then QTD and both items are converted to
        // Float.
        FieldType type = compareTypeOf(left->type);
        for (const auto &item : items) {
            const FieldType t = commonType(*left, *item, pos);
            if (t == FieldType::Float && isNumeric(type))
                type = FieldType::Float;
            else if (t == FieldType::Currency && type == FieldType::Integer)
                type = FieldType::Currency;
        }
        auto node = std::make_unique<InNode>();
        node->left = convert(std::move(left), type, pos);
        for (auto &item : items)
            node->items.push_back(convert(std::move(item), type, pos));
        node->type = type;
        node->ci = m_ci;
        node->negate = negate;
        return node;
    }

    std::vector<Token> m_tokens;
    std::size_t m_at = 0;
    // Held by reference, so the resolver must outlive the parser; in compile both live for the
    // duration of the call.
    const FilterExpression::FieldResolver &m_resolve;
    bool m_ci;
};

} // namespace

// Throws EDataSet if the text does not parse, so a returned expression has a root node. Only
// FilterError is translated; other exceptions pass through unchanged.
std::unique_ptr<FilterExpression> FilterExpression::compile(const QString &text, const FieldResolver &resolve,
                                                            FilterOptions options, const QString &dataSetName)
{
    std::unique_ptr<FilterExpression> expr(new FilterExpression);
    expr->m_text = text;
    expr->m_options = options;
    try {
        Parser parser(text, resolve, options);
        expr->m_root = parser.parseAll();
    } catch (const FilterError &e) {
        throw EDataSet(QStringLiteral("Filtro inválido no conjunto de dados '%1': %2 (posição %3 em \"%4\").")
                           .arg(dataSetName, e.message)
                           .arg(e.pos + 1)
                           .arg(text));
    }
    return expr;
}

// Defaulted here, where BoolNode is a complete type, as destroying the node tree requires.
FilterExpression::~FilterExpression() = default;

// row must point to stored values ordered by the indexes the resolver gave to compile, each in the
// stored form of its field type; the nodes cast without checking.
bool FilterExpression::matches(const QVariant *row) const
{
    return m_root->eval(row);
}

} // namespace zorv
