/*
 * Turns the text of a formula or print condition into a tree of No nodes, or into a position and
 * message when the text is wrong. The text is first split whole into tokens, then read by a
 * recursive descent parser with one method per precedence level, which looks function names up in
 * TParserZorvanta's table. Both stages report mistakes by throwing ErroLeitura, and ler turns that
 * into a plain result. Nothing is evaluated here; chamadas walks a finished tree to gather its
 * function calls.
 */
#include "platform/accounting/TParserZorvanta_Gramatica.h"

#include "platform/accounting/TParserZorvanta.h"

#include <optional>

namespace zorv::formula_gramatica {

namespace {

enum class Tok { Fim, Numero, Nome, Texto, AbreP, FechaP, Virgula, Mais, Menos, Vezes, Dividir, Comparador };

// texto also holds the spelling of a comparator, which the messages quote, and stays empty for the
// other symbols. cmp has a meaning only when tipo is Comparador; otherwise it just keeps its
// default.
struct Token {
    Tok tipo = Tok::Fim;
    int posicao = 0;   // 1-based
    QString texto;     // Nome (upper case), Texto (without quotes), Numero as typed
    Comparador cmp = Comparador::Igual;
};

// Thrown by tokens and Leitor and caught in ler, so it stays internal. posicao is 1-based like
// Token's, and may point one past the last character when the text ends too soon.
struct ErroLeitura {
    int posicao;
    QString mensagem;
};

// Words a token for the generic syntax message. The switch has no default, so a compiler that
// checks enum switches can point out a Tok added without a description.
QString descreve(const Token &t)
{
    switch (t.tipo) {
    case Tok::Fim: return QStringLiteral("o fim da fórmula");
    case Tok::Numero: return QStringLiteral("o número ") + t.texto;
    case Tok::Nome: return QStringLiteral("o nome ") + t.texto;
    case Tok::Texto: return QStringLiteral("o texto '") + t.texto + QLatin1Char('\'');
    case Tok::AbreP: return QStringLiteral("\"(\"");
    case Tok::FechaP: return QStringLiteral("\")\"");
    case Tok::Virgula: return QStringLiteral("\",\"");
    case Tok::Mais: return QStringLiteral("\"+\"");
    case Tok::Menos: return QStringLiteral("\"-\"");
    case Tok::Vezes: return QStringLiteral("\"*\"");
    case Tok::Dividir: return QStringLiteral("\"/\"");
    case Tok::Comparador: return QStringLiteral("\"") + t.texto + QLatin1Char('"');
    }
    return QString();
}

// The list ends in a Fim token placed one past the text, and Leitor relies on it: "1+" gives
// Numero at 1, Mais at 2, Fim at 3, and blank text gives Fim alone. Since the whole text is split
// before parsing begins, a forbidden character is reported ahead of a syntax mistake standing
// before it.
std::vector<Token> tokens(const QString &s)
{
    std::vector<Token> out;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const QChar c = s.at(i);
        const int pos = int(i) + 1;
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token t;
        t.posicao = pos;
        // A number may begin with its point when a digit follows, as in ".5"; a lone point falls
        // through to the refused characters. Signs are separate tokens, so a Numero is never
        // negative.
        if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s.at(i + 1).isDigit())) {
            qsizetype j = i;
            while (j < n && s.at(j).isDigit())
                ++j;
            if (j < n && s.at(j) == QLatin1Char('.')) {
                ++j;
                // j already stands after the point, so "12." is reported at position 4, where the
                // missing digit belongs.
                if (j >= n || !s.at(j).isDigit())
                    throw ErroLeitura{int(j) + 1, QStringLiteral("Número incompleto: falta a parte decimal depois do ponto.")};
                while (j < n && s.at(j).isDigit())
                    ++j;
                if (j < n && s.at(j) == QLatin1Char('.'))
                    throw ErroLeitura{int(j) + 1, QStringLiteral("Número com mais de um ponto decimal.")};
            }
            t.tipo = Tok::Numero;
            t.texto = s.mid(i, j - i);
            i = j;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            qsizetype j = i;
            while (j < n && (s.at(j).isLetterOrNumber() || s.at(j) == QLatin1Char('_')))
                ++j;
            t.tipo = Tok::Nome;
            // Upper case here is what makes function names and the words E and OU readable in any
            // case; later comparisons rely on it.
            t.texto = s.mid(i, j - i).toUpper();
            i = j;
        } else if (c == QLatin1Char('\'')) {
            // The next apostrophe closes the text, with no way to escape one inside it. Blanks
            // between the quotes are kept, so they count when the text is read as a date.
            const qsizetype fim = s.indexOf(QLatin1Char('\''), i + 1);
            if (fim < 0)
                throw ErroLeitura{pos, QStringLiteral("Texto sem o apóstrofo de fechamento.")};
            t.tipo = Tok::Texto;
            t.texto = s.mid(i + 1, fim - i - 1);
            i = fim + 1;
        } else {
            // Stepping past the character first leaves i on the next one, which the "<" and ">"
            // cases inspect for a two-character comparator. The two must touch: "< =" becomes two
            // tokens, and the parser then refuses the second.
            ++i;
            switch (c.unicode()) {
            case '(': t.tipo = Tok::AbreP; break;
            case ')': t.tipo = Tok::FechaP; break;
            case ',': t.tipo = Tok::Virgula; break;
            case '+': t.tipo = Tok::Mais; break;
            case '-': t.tipo = Tok::Menos; break;
            case '*': t.tipo = Tok::Vezes; break;
            case '/': t.tipo = Tok::Dividir; break;
            case '=':
                t.tipo = Tok::Comparador;
                t.cmp = Comparador::Igual;
                t.texto = QStringLiteral("=");
                break;
            case '<':
                t.tipo = Tok::Comparador;
                if (i < n && s.at(i) == QLatin1Char('>')) {
                    t.cmp = Comparador::Diferente;
                    t.texto = QStringLiteral("<>");
                    ++i;
                } else if (i < n && s.at(i) == QLatin1Char('=')) {
                    t.cmp = Comparador::MenorIgual;
                    t.texto = QStringLiteral("<=");
                    ++i;
                } else {
                    t.cmp = Comparador::Menor;
                    t.texto = QStringLiteral("<");
                }
                break;
            case '>':
                t.tipo = Tok::Comparador;
                if (i < n && s.at(i) == QLatin1Char('=')) {
                    t.cmp = Comparador::MaiorIgual;
                    t.texto = QStringLiteral(">=");
                    ++i;
                } else {
                    t.cmp = Comparador::Maior;
                    t.texto = QStringLiteral(">");
                }
                break;
            default:
                throw ErroLeitura{pos, QStringLiteral("Caractere não permitido na fórmula: \"%1\".").arg(c)};
            }
        }
        out.push_back(std::move(t));
    }
    Token fim;
    fim.tipo = Tok::Fim;
    fim.posicao = int(n) + 1;
    out.push_back(fim);
    return out;
}

// Accepts just the ten-character form of a real calendar day: '1/2/2024' fails on length and
// '31/02/2024' on validity, both giving nullopt.
std::optional<QDate> dataDoTexto(const QString &t)
{
    // The capitals matter: in Qt's date formats MM is the month, while mm stands for minutes.
    static const QString formato = QStringLiteral("dd/MM/yyyy");
    if (t.size() != 10)
        return std::nullopt;
    const QDate d = QDate::fromString(t, formato);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

// Precedence comes from the call chain, loosest first: ou, e, comparacao, soma, produto, unario,
// primario. Each method reads the longest piece it can and leaves m_i on the first token it did
// not use, for its caller to judge. m_t does not change after construction, so references and
// pointers to tokens stay good after consome.
class Leitor {
public:
    Leitor(std::vector<Token> t, bool condicao) : m_t(std::move(t)), m_condicao(condicao) {}

    // Blank text gives a null tree without an error, which callers must tell apart from a failure.
    // Tokens left over after a complete expression are refused here: "1 2" fails at position 3.
    PNo tudo()
    {
        if (atual().tipo == Tok::Fim)
            return nullptr;
        PNo raiz = m_condicao ? ou() : soma();
        if (atual().tipo != Tok::Fim)
            inesperado(atual());
        return raiz;
    }

private:
    const Token &atual() const { return m_t[m_i]; }
    // Clamped to the last token, so looking ahead from Fim gives Fim again.
    const Token &proximo() const { return m_t[std::min(m_i + 1, m_t.size() - 1)]; }
    // Must not be called on Fim, or atual would then read past the vector. The callers look at the
    // token's type first.
    const Token &consome() { return m_t[m_i++]; }

    // Chooses the most helpful message for a token that does not fit. Comparators, E and OU get
    // their own wording just outside conditions, where they are not allowed at all; inside a
    // condition a misplaced one gets the generic message.
    [[noreturn]] void inesperado(const Token &t) const
    {
        if (t.tipo == Tok::Fim)
            throw ErroLeitura{t.posicao, QStringLiteral("Fórmula incompleta: esperado um número, uma função ou \"(\".")};
        if (t.tipo == Tok::FechaP)
            throw ErroLeitura{t.posicao, QStringLiteral("Parêntese \")\" sem o \"(\" correspondente.")};
        if (t.tipo == Tok::Virgula)
            throw ErroLeitura{t.posicao, QStringLiteral("Vírgula fora dos argumentos de uma função: o separador "
                                                        "decimal é o ponto (1.5).")};
        if (t.tipo == Tok::Comparador && !m_condicao)
            throw ErroLeitura{t.posicao, QStringLiteral("Comparações (%1) só são permitidas em condições de impressão.")
                                             .arg(t.texto)};
        if (t.tipo == Tok::Nome && (t.texto == QLatin1String("E") || t.texto == QLatin1String("OU")) && !m_condicao)
            throw ErroLeitura{t.posicao, QStringLiteral("\"%1\" só é permitido em condições de impressão.").arg(t.texto)};
        throw ErroLeitura{t.posicao, QStringLiteral("Erro de sintaxe: %1 não era esperado aqui.").arg(descreve(t))};
    }

    // pos is the operator's position, not the left operand's. The new node takes ownership of both
    // operands.
    static PNo binario(TipoNo tipo, PNo a, PNo b, int pos)
    {
        auto n = std::make_unique<No>();
        n->tipo = tipo;
        n->posicao = pos;
        n->esq = std::move(a);
        n->dir = std::move(b);
        return n;
    }

    bool ehPalavra(const char *p) const { return atual().tipo == Tok::Nome && atual().texto == QLatin1String(p); }

    // OU binds looser than E, so "1=1 OU 1=2 E 1=3" groups as 1=1 OU (1=2 E 1=3).
    PNo ou()
    {
        PNo a = e();
        while (ehPalavra("OU")) {
            const int pos = consome().posicao;
            a = binario(TipoNo::Ou, std::move(a), e(), pos);
        }
        return a;
    }

    PNo e()
    {
        PNo a = comparacao();
        while (ehPalavra("E")) {
            const int pos = consome().posicao;
            a = binario(TipoNo::E, std::move(a), comparacao(), pos);
        }
        return a;
    }

    // Takes at most one comparator, so comparisons do not chain: in "1<2<3" the second "<" is left
    // over and refused at position 4. Without a comparator the sum is returned as it is, so a
    // condition's tree may have an amount at its root.
    PNo comparacao()
    {
        PNo a = soma();
        if (atual().tipo == Tok::Comparador) {
            const Token &t = consome();
            PNo n = binario(TipoNo::Comparacao, std::move(a), soma(), t.posicao);
            n->comparador = t.cmp;
            return n;
        }
        return a;
    }

    // The loop makes the tree lean left: "10-4-3" becomes (10-4)-3 = 3, where recursion on the
    // right operand would give 10-(4-3) = 9.
    PNo soma()
    {
        PNo a = produto();
        while (atual().tipo == Tok::Mais || atual().tipo == Tok::Menos) {
            const Token &t = consome();
            a = binario(t.tipo == Tok::Mais ? TipoNo::Soma : TipoNo::Subtracao, std::move(a), produto(), t.posicao);
        }
        return a;
    }

    // Also groups from the left, so "8/4/2" is (8/4)/2 = 1. Operands come from unario, which is
    // why "2*-3" needs no parentheses.
    PNo produto()
    {
        PNo a = unario();
        while (atual().tipo == Tok::Vezes || atual().tipo == Tok::Dividir) {
            const Token &t = consome();
            a = binario(t.tipo == Tok::Vezes ? TipoNo::Produto : TipoNo::Quociente, std::move(a), unario(), t.posicao);
        }
        return a;
    }

    // Recursion allows repeated signs: "--5" becomes two nested Negativo nodes. A plus leaves no
    // node. The sign binds tighter than a product, so "-2*3" is (-2)*3.
    PNo unario()
    {
        if (atual().tipo == Tok::Mais) {
            consome();
            return unario();
        }
        if (atual().tipo == Tok::Menos) {
            const int pos = consome().posicao;
            auto n = std::make_unique<No>();
            n->tipo = TipoNo::Negativo;
            n->posicao = pos;
            n->esq = unario();
            return n;
        }
        return primario();
    }

    PNo primario()
    {
        const Token &t = atual();
        switch (t.tipo) {
        case Tok::Numero: {
            consome();
            const auto v = Currency::tryParseDb(t.texto);
            if (!v)
                throw ErroLeitura{t.posicao, QStringLiteral("Número fora do limite: %1.").arg(t.texto)};
            auto n = std::make_unique<No>();
            n->tipo = TipoNo::Numero;
            n->posicao = t.posicao;
            n->numero = *v;
            return n;
        }
        case Tok::AbreP: {
            consome();
            // In a condition the parentheses may hold a whole condition or just an amount, so
            // reading restarts at the loosest level: "(1+2)*3=9" passes through ou and still
            // yields the sum.
            PNo dentro = m_condicao ? ou() : soma();
            if (atual().tipo != Tok::FechaP) {
                if (atual().tipo == Tok::Fim)
                    throw ErroLeitura{atual().posicao, QStringLiteral("Fórmula incompleta: falta fechar o parêntese.")};
                inesperado(atual());
            }
            consome();
            return dentro;
        }
        case Tok::Nome:
            // The "(" is what makes a name a function. In "1=1 E (2=2)" the E does not arrive
            // here, because e() consumes it as an operator first.
            if (proximo().tipo == Tok::AbreP)
                return funcao();
            if (t.texto == QLatin1String("E") || t.texto == QLatin1String("OU"))
                inesperado(t);
            throw ErroLeitura{t.posicao, QStringLiteral("Nome desconhecido: %1. Uma função se escreve NOME(argumentos).")
                                             .arg(t.texto)};
        default:
            inesperado(t);
        }
    }

    // Call it only with a name at the cursor and "(" after it, as primario checks; the parenthesis
    // is consumed unseen. It checks the form of the arguments, not whether the codes exist, and
    // both kinds of function share the same grammar.
    PNo funcao()
    {
        const Token &nome = consome();
        const TFuncaoFormula *f = TParserZorvanta::FuncaoPorNome(nome.texto);
        if (!f)
            throw ErroLeitura{nome.posicao, QStringLiteral("Função desconhecida: %1.").arg(nome.texto)};
        consome(); // "("
        auto n = std::make_unique<No>();
        n->tipo = TipoNo::Funcao;
        n->posicao = nome.posicao;
        n->funcao = f->codigo;
        const QString oque = f->contas ? QStringLiteral("código de conta") : QStringLiteral("código de fórmula");
        std::vector<const Token *> datas;
        // Each turn reads one argument and then its separator. After a comma another argument is
        // required, so "CONTA(5,)" is refused at the ")".
        for (;;) {
            const Token &a = atual();
            if (a.tipo == Tok::Fim)
                throw ErroLeitura{a.posicao, QStringLiteral("Fórmula incompleta: esperado um %1 na função %2.")
                                                 .arg(oque, f->nome)};
            if (a.tipo == Tok::Numero) {
                if (!datas.empty())
                    throw ErroLeitura{a.posicao, QStringLiteral("Na função %1 o período vem depois dos códigos.").arg(f->nome)};
                bool ok = false;
                const int codigo = a.texto.toInt(&ok);
                // toInt refuses "12.5" and values beyond int; zero is refused by the range test.
                // Repeated codes are kept in the order written, each with its own position for
                // later messages.
                if (!ok || codigo <= 0)
                    throw ErroLeitura{a.posicao, QStringLiteral("Código inválido na função %1: %2 (use um número inteiro "
                                                                "maior que zero).").arg(f->nome, a.texto)};
                n->codigos.push_back({codigo, a.posicao});
                consome();
            } else if (a.tipo == Tok::Texto) {
                if (n->codigos.empty())
                    throw ErroLeitura{a.posicao, QStringLiteral("A função %1 precisa de ao menos um %2 antes do período.")
                                                     .arg(f->nome, oque)};
                // Checked at once so the message points at the faulty date, and so the two
                // dereferences after the loop cannot meet an empty optional.
                if (!dataDoTexto(a.texto))
                    throw ErroLeitura{a.posicao, QStringLiteral("Data inválida: '%1'. Use o formato 'dd/mm/aaaa'.").arg(a.texto)};
                if (datas.size() == 2)
                    throw ErroLeitura{a.posicao, QStringLiteral("O período da função %1 tem apenas duas datas.").arg(f->nome)};
                datas.push_back(&a);
                consome();
            } else if (a.tipo == Tok::FechaP && n->codigos.empty()) {
                throw ErroLeitura{a.posicao, QStringLiteral("A função %1 precisa de ao menos um %2.").arg(f->nome, oque)};
            } else {
                throw ErroLeitura{a.posicao, QStringLiteral("Argumento inválido na função %1: esperado um %2 ou o período "
                                                            "'dd/mm/aaaa','dd/mm/aaaa'.").arg(f->nome, oque)};
            }
            if (atual().tipo == Tok::Virgula) {
                consome();
                continue;
            }
            if (atual().tipo == Tok::FechaP)
                break;
            if (atual().tipo == Tok::Fim)
                throw ErroLeitura{atual().posicao, QStringLiteral("Fórmula incompleta: falta fechar o parêntese da função %1.")
                                                       .arg(f->nome)};
            throw ErroLeitura{atual().posicao, QStringLiteral("Na função %1 os argumentos se separam por vírgula.").arg(f->nome)};
        }
        const Token &fecha = consome();
        if (datas.size() == 1)
            throw ErroLeitura{fecha.posicao, QStringLiteral("O período da função %1 precisa de duas datas: "
                                                            "'dd/mm/aaaa','dd/mm/aaaa'.").arg(f->nome)};
        // Without dates the node's period fields are left untouched. Equal dates are accepted as a
        // period of one day.
        if (datas.size() == 2) {
            n->dataInicial = *dataDoTexto(datas[0]->texto);
            n->dataFinal = *dataDoTexto(datas[1]->texto);
            if (n->dataInicial > n->dataFinal)
                throw ErroLeitura{datas[1]->posicao, QStringLiteral("A data final do período é anterior à inicial.")};
        }
        return n;
    }

    std::vector<Token> m_t;
    std::size_t m_i = 0;
    bool m_condicao = false;
};

} // namespace

// Three outcomes: a tree; a null tree with no message for blank text; or a null tree with position
// and message. Exceptions other than ErroLeitura pass through to the caller.
Leitura ler(const QString &texto, bool condicao)
{
    Leitura r;
    try {
        Leitor leitor(tokens(texto), condicao);
        r.raiz = leitor.tudo();
    } catch (const ErroLeitura &e) {
        r.raiz.reset();
        r.posicao = e.posicao;
        r.mensagem = e.mensagem;
    }
    return r;
}

// Visits left, node, right, so calls come out in text order: "CONTA(1)+FORMULA(2)*CONTA(3)" gives
// 1, 2, 3. It appends to out without clearing it, and the pointers are borrowed, so the tree must
// outlive them.
void chamadas(const No *no, std::vector<const No *> &out)
{
    if (!no)
        return;
    chamadas(no->esq.get(), out);
    if (no->tipo == TipoNo::Funcao)
        out.push_back(no);
    chamadas(no->dir.get(), out);
}

} // namespace zorv::formula_gramatica
