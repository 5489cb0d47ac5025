/*
 * Compiles import formulas into small trees, splits lines into fields, and evaluates the trees
 * against those lines. Compila runs the compiler once, which fills the formula's node list; nodes
 * refer to their children by index in that list. For each line, TDivisorLinha::Divide fills a
 * TLinhaLayout, and Avalia then walks the tree through vista. Most intermediate values are views
 * into the line, the divider's buffer or a node's own text, so the line's text must stay alive and
 * undivided until Avalia has returned its own string.
 */
#include "platform/importacao/FormulaLayout.h"

#include <limits>

namespace zorv {

// Recursive-descent compiler of one formula (grammar in the header).
class TCompiladorFormulaLayout {
public:
    TCompiladorFormulaLayout(const QString &texto, bool delimitado, TFormulaLayout &f)
        : m_t(texto), m_delimitado(delimitado), m_f(f)
    {
    }

    void compila()
    {
        pulaBrancos();
        // m_raiz keeps its -1, which is how Vazia and Avalia recognise an empty formula.
        if (m_p >= m_t.size())
            return;  // empty formula
        m_f.m_raiz = formula();
        pulaBrancos();
        // formula() stops at the first thing it cannot continue with, so anything left is a
        // mistake. In "CAMPO(1) CAMPO(2)" it stops at the second name and position 10 is reported.
        if (m_p < m_t.size()) {
            if (m_t.at(m_p) == QLatin1Char(')'))
                erro(m_p, QStringLiteral("parêntese \")\" sem abertura"));
            erro(m_p, QStringLiteral("esperado \"+\" ou o fim da fórmula"));
        }
    }

private:
    [[noreturn]] void erro(qsizetype indice, const QString &mensagem)
    {
        // Indexes are 0-based inside the compiler; the reported position is 1-based.
        throw EFormulaLayout(int(indice) + 1, mensagem);
    }

    void pulaBrancos()
    {
        while (m_p < m_t.size() && m_t.at(m_p).isSpace())
            ++m_p;
    }

    // Returns an index rather than a reference because adding later nodes can move the vector's
    // contents.
    int novo(TFormulaLayout::Tipo tipo)
    {
        m_f.m_nos.emplace_back();
        m_f.m_nos.back().tipo = tipo;
        return int(m_f.m_nos.size()) - 1;
    }

    // Also parses the text arguments of TRIM and SUBTEXTO, where it stops at the "," or ")" and
    // leaves it for separador. A single part is returned as it is, without a joining node.
    int formula()
    {
        std::vector<int> partes;
        partes.push_back(termo());
        for (;;) {
            pulaBrancos();
            if (m_p < m_t.size() && m_t.at(m_p) == QLatin1Char('+')) {
                ++m_p;
                partes.push_back(termo());
            } else {
                break;
            }
        }
        if (partes.size() == 1)
            return partes.front();
        // Adjacent constants are joined at compile time.
        std::vector<int> juntas;
        // Only neighbours are merged, so the order of the text is kept: "A" + "B" + CAMPO(1)
        // becomes two parts, "AB" and the field. The absorbed node stays in m_nos, but no parent
        // refers to it.
        for (int p : partes) {
            if (!juntas.empty() && m_f.m_nos[p].tipo == TFormulaLayout::Tipo::Constante
                && m_f.m_nos[juntas.back()].tipo == TFormulaLayout::Tipo::Constante)
                m_f.m_nos[juntas.back()].constante += m_f.m_nos[p].constante;
            else
                juntas.push_back(p);
        }
        if (juntas.size() == 1)
            return juntas.front();
        const int n = novo(TFormulaLayout::Tipo::Concatena);
        m_f.m_nos[n].filhos = std::move(juntas);
        return n;
    }

    int termo()
    {
        pulaBrancos();
        if (m_p >= m_t.size())
            erro(m_p, QStringLiteral("esperado um texto, um número ou uma função"));
        const QChar c = m_t.at(m_p);
        if (c == QLatin1Char('"')) {
            const qsizetype inicio = m_p;
            QString valor;
            ++m_p;
            for (;;) {
                // Reported at the opening quote, since the end of the text would not show which
                // quote is open.
                if (m_p >= m_t.size())
                    erro(inicio, QStringLiteral("aspas sem fechamento"));
                const QChar d = m_t.at(m_p++);
                if (d == QLatin1Char('"')) {
                    // A second quote right after the first is a literal one: "a""b" gives a"b.
                    if (m_p < m_t.size() && m_t.at(m_p) == QLatin1Char('"')) {
                        valor += d;
                        ++m_p;
                    } else {
                        break;
                    }
                } else {
                    valor += d;
                }
            }
            const int n = novo(TFormulaLayout::Tipo::Constante);
            m_f.m_nos[n].constante = valor;
            return n;
        }
        if (c.isDigit()) {
            const qsizetype inicio = m_p;
            while (m_p < m_t.size() && m_t.at(m_p).isDigit())
                ++m_p;
            const int n = novo(TFormulaLayout::Tipo::Constante);
            // The digits are kept as text, so 007 stays "007" and no size limit applies, unlike
            // the numbers read by numero().
            m_f.m_nos[n].constante = m_t.mid(inicio, m_p - inicio);
            return n;
        }
        if (c.isLetter() || c == QLatin1Char('_')) {
            const qsizetype inicio = m_p;
            while (m_p < m_t.size() && (m_t.at(m_p).isLetterOrNumber() || m_t.at(m_p) == QLatin1Char('_')))
                ++m_p;
            const QString nome = m_t.mid(inicio, m_p - inicio).toUpper();
            // The start of the name goes along so that errors about the function point at its
            // name, not after it.
            return funcao(nome, inicio);
        }
        if (c == QLatin1Char(')'))
            erro(m_p, QStringLiteral("parêntese \")\" sem abertura"));
        erro(m_p, QStringLiteral("esperado um texto, um número ou uma função"));
    }

    // A number constant of at least 1 (argument `ordem` of `nome`).
    int numero(const QString &nome, int ordem)
    {
        pulaBrancos();
        const qsizetype inicio = m_p;
        if (m_p >= m_t.size() || !m_t.at(m_p).isDigit()) {
            // A ")" where a number is due means too few arguments, as in POSICAO(1,), so the
            // message is about their count.
            if (m_p < m_t.size() && m_t.at(m_p) == QLatin1Char(')'))
                erro(m_p, QStringLiteral("a função %1 espera %2 argumento(s)").arg(nome).arg(aridade(nome)));
            erro(m_p, QStringLiteral("o argumento %1 de %2 deve ser um número").arg(ordem).arg(nome));
        }
        qint64 v = 0;
        while (m_p < m_t.size() && m_t.at(m_p).isDigit()) {
            v = v * 10 + m_t.at(m_p).digitValue();
            // Checked after each digit, so v is at most the int limit before it is multiplied by
            // 10 and cannot overflow 64 bits, however many digits follow.
            if (v > std::numeric_limits<int>::max())
                erro(inicio, QStringLiteral("número grande demais"));
            ++m_p;
        }
        pulaBrancos();
        // The argument must be a bare number, so 1+2 is refused here. The end of the text is let
        // through, because separador then reports the open parenthesis.
        if (m_p < m_t.size() && m_t.at(m_p) != QLatin1Char(',') && m_t.at(m_p) != QLatin1Char(')'))
            erro(inicio, QStringLiteral("o argumento %1 de %2 deve ser um número").arg(ordem).arg(nome));
        if (v < 1)
            erro(inicio, QStringLiteral("o número deve ser maior que zero"));
        return int(v);
    }

    // Serves the messages only. Which arguments are really required is fixed by the sequence of
    // calls in funcao, which refuses unknown names before this could be asked about them.
    static int aridade(const QString &nome)
    {
        if (nome == QLatin1String("CAMPO") || nome == QLatin1String("TRIM"))
            return 1;
        if (nome == QLatin1String("POSICAO"))
            return 2;
        return 3;  // SUBTEXTO
    }

    // After an argument: "," when more are due, else ")".
    void separador(const QString &nome, bool ultimo, qsizetype abre)
    {
        pulaBrancos();
        // Points back at the opening parenthesis: TRIM("a" without its end reports position 5.
        if (m_p >= m_t.size())
            erro(abre, QStringLiteral("parêntese \"(\" sem fechamento"));
        const QChar c = m_t.at(m_p);
        if (ultimo) {
            if (c == QLatin1Char(')')) {
                ++m_p;
                return;
            }
            if (c == QLatin1Char(','))
                erro(m_p, QStringLiteral("a função %1 espera %2 argumento(s)").arg(nome).arg(aridade(nome)));
            erro(m_p, QStringLiteral("esperado \")\""));
        }
        if (c == QLatin1Char(',')) {
            ++m_p;
            return;
        }
        if (c == QLatin1Char(')'))
            erro(m_p, QStringLiteral("a função %1 espera %2 argumento(s)").arg(nome).arg(aridade(nome)));
        erro(m_p, QStringLiteral("esperado \",\""));
    }

    int funcao(const QString &nome, qsizetype inicio)
    {
        const bool conhecida = nome == QLatin1String("CAMPO") || nome == QLatin1String("POSICAO")
                               || nome == QLatin1String("SUBTEXTO") || nome == QLatin1String("TRIM");
        if (!conhecida)
            erro(inicio, QStringLiteral("função desconhecida \"%1\"").arg(nome));
        // Decided when the formula is compiled, because a line without a delimiter has no fields
        // to read.
        if (nome == QLatin1String("CAMPO") && !m_delimitado)
            erro(inicio, QStringLiteral("CAMPO não pode ser usada em leiaute sem delimitador"));
        pulaBrancos();
        if (m_p >= m_t.size() || m_t.at(m_p) != QLatin1Char('('))
            erro(m_p, QStringLiteral("esperado \"(\" depois de %1").arg(nome));
        const qsizetype abre = m_p++;
        pulaBrancos();
        // Caught before the arguments are parsed; otherwise TRIM() would fail inside termo with a
        // message about an unopened parenthesis.
        if (m_p < m_t.size() && m_t.at(m_p) == QLatin1Char(')'))
            erro(m_p, QStringLiteral("a função %1 espera %2 argumento(s)").arg(nome).arg(aridade(nome)));
        if (nome == QLatin1String("CAMPO")) {
            const int v = numero(nome, 1);
            separador(nome, true, abre);
            const int n = novo(TFormulaLayout::Tipo::Campo);
            m_f.m_nos[n].a = v;
            return n;
        }
        if (nome == QLatin1String("POSICAO")) {
            const int a = numero(nome, 1);
            separador(nome, false, abre);
            const int b = numero(nome, 2);
            separador(nome, true, abre);
            const int n = novo(TFormulaLayout::Tipo::Posicao);
            m_f.m_nos[n].a = a;
            m_f.m_nos[n].b = b;
            return n;
        }
        if (nome == QLatin1String("TRIM")) {
            // Arguments are compiled before the function's own node is created, so a child has a
            // lower index than its parent.
            const int arg = formula();
            separador(nome, true, abre);
            const int n = novo(TFormulaLayout::Tipo::Trim);
            m_f.m_nos[n].filhos = {arg};
            return n;
        }
        // SUBTEXTO
        const int arg = formula();
        separador(nome, false, abre);
        const int a = numero(nome, 2);
        separador(nome, false, abre);
        const int b = numero(nome, 3);
        separador(nome, true, abre);
        const int n = novo(TFormulaLayout::Tipo::Subtexto);
        m_f.m_nos[n].filhos = {arg};
        m_f.m_nos[n].a = a;
        m_f.m_nos[n].b = b;
        return n;
    }

    const QString &m_t;
    bool m_delimitado;
    TFormulaLayout &m_f;
    // 0-based index of the next unread character; it only moves forward.
    qsizetype m_p = 0;
};

TFormulaLayout TFormulaLayout::Compila(const QString &texto, bool delimitado)
{
    TFormulaLayout f;
    f.m_texto = texto;
    TCompiladorFormulaLayout(texto, delimitado, f).compila();
    return f;
}

TErroFormulaLayout TFormulaLayout::Verifica(const QString &texto, bool delimitado)
{
    // Compilation stops at its first throw, so one mistake is reported at most. The compiled
    // formula is dropped, and exceptions of other types pass through.
    try {
        Compila(texto, delimitado);
    } catch (const EFormulaLayout &e) {
        return e.erro();
    }
    return {};
}

// Evaluates one node and its children, returning a view instead of a copy. A view of a constant or
// a concatenation points into the node itself, so it must be used before the formula is evaluated
// again.
QStringView TFormulaLayout::vista(int indice, const TLinhaLayout &linha) const
{
    const No &no = m_nos[size_t(indice)];
    switch (no.tipo) {
    case Tipo::Constante:
        return no.constante;
    case Tipo::Campo:
        // The compiler guarantees that no.a is at least 1, so only the upper bound needs checking
        // here.
        if (size_t(no.a) > linha.campos.size())
            throw EImportacao(QStringLiteral("a linha tem %1 campos; a coluna %2 não existe.")
                                  .arg(linha.campos.size())
                                  .arg(no.a));
        return linha.campos[size_t(no.a) - 1];
    case Tipo::Posicao:
        // Starting at the last character is accepted, one past it is not; on an empty line every
        // POSICAO raises.
        if (no.a > linha.texto.size())
            throw EImportacao(QStringLiteral("a linha tem %1 caracteres; a posição %2 não existe.")
                                  .arg(linha.texto.size())
                                  .arg(no.a));
        // The length is cut to what the line has: POSICAO(8, 5) on 10 characters starts at index 7
        // and gives min(5, 3) = 3 characters.
        return linha.texto.mid(no.a - 1, qMin<qsizetype>(no.b, linha.texto.size() - (no.a - 1)));
    case Tipo::Subtexto: {
        const QStringView v = vista(no.filhos[0], linha);
        if (no.a > v.size())
            return {};
        return v.mid(no.a - 1, qMin<qsizetype>(no.b, v.size() - (no.a - 1)));
    }
    case Tipo::Trim:
        return vista(no.filhos[0], linha).trimmed();
    case Tipo::Concatena:
        // Each concatenation has its own buffer, so one nested inside TRIM or SUBTEXTO can be
        // evaluated without disturbing the text its parent has gathered so far.
        no.buffer.resize(0);  // keeps its capacity
        for (int f : no.filhos)
            no.buffer.append(vista(f, linha));
        return no.buffer;
    }
    return {};
}

QString TFormulaLayout::Avalia(const TLinhaLayout &linha) const
{
    if (m_raiz < 0)
        return QString();
    const No &raiz = m_nos[size_t(m_raiz)];
    if (raiz.tipo == Tipo::Constante)
        return raiz.constante;  // shared, not copied
    const QStringView v = vista(m_raiz, linha);
    // Copied out here because the next line overwrites the buffers the view may point into.
    return v.isEmpty() ? QString() : v.toString();
}

// ---------------------------------------------------------------------------

void TDivisorLinha::Divide(QStringView texto, qint64 numero, TLinhaLayout &linha)
{
    linha.texto = texto;
    linha.numero = numero;
    linha.campos.clear();
    // Fixed-width lines end here with no fields; POSICAO still works, as it reads linha.texto.
    if (m_delimitador.isNull())
        return;
    const QChar aspas = QLatin1Char('"');
    const QChar *d = texto.data();
    const qsizetype n = texto.size();
    // Unquoted fields point into the line; a quoted one is copied, without
    // its quotes, into the buffer. The buffer never outgrows the line, so
    // reserving the line's size up front keeps earlier views valid.
    if (m_buffer.capacity() < n)
        m_buffer.reserve(n);
    m_buffer.resize(0);
    qsizetype i = 0;
    for (;;) {
        // A quote is special only as the first character of a field; in ab"c it is ordinary text.
        if (i < n && d[i] == aspas) {
            // All quoted fields of the line share the buffer, so each one remembers where its part
            // begins.
            const qsizetype inicioBuffer = m_buffer.size();
            ++i;
            for (;;) {
                if (i >= n)
                    throw EImportacao::Na(numero, QString(),
                                          QStringLiteral("aspas sem fechamento na coluna %1.")
                                              .arg(linha.campos.size() + 1));
                if (d[i] == aspas) {
                    if (i + 1 < n && d[i + 1] == aspas) {
                        m_buffer.append(aspas);
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                m_buffer.append(d[i++]);
            }
            // Text after the closing quote, up to the delimiter, is kept.
            while (i < n && d[i] != m_delimitador)
                m_buffer.append(d[i++]);
            linha.campos.emplace_back(m_buffer.constData() + inicioBuffer, m_buffer.size() - inicioBuffer);
        } else {
            const qsizetype inicio = i;
            while (i < n && d[i] != m_delimitador)
                ++i;
            linha.campos.emplace_back(d + inicio, i - inicio);
        }
        // Tested before the delimiter is skipped, so "a;" goes round once more and gives a second,
        // empty field. An empty line gives one empty field.
        if (i >= n)
            break;
        ++i;  // the delimiter
    }
}

} // namespace zorv
