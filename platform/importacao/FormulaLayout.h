#pragma once
// The formula language of the import layouts: how a layout field (a column
// of ZORV_TCONFIG_IMP_LANC, ZORV_TCONFIG_IMP_CC, ZORV_TCONFIG_IMP_EXT …)
// extracts its text from one line of the file. This header is the one
// place the language is defined.
//
// A formula is an expression over the current line; every value is a text.
//
//   formula := termo { "+" termo }            the texts joined, in order
//   termo   := "TEXTO"                        a text constant; "" inside
//                                             stands for one quote
//            | 123                            a number constant: its digits
//            | CAMPO(n)                       the n-th field (1-based) of a
//                                             delimited line
//            | POSICAO(inicio, tamanho)       characters inicio …
//                                             inicio+tamanho-1 of the line
//                                             (1-based)
//            | SUBTEXTO(formula, inicio, tamanho)
//                                             the same slice of a text
//            | TRIM(formula)                  blanks removed at both ends
//
// - Blanks between the parts are ignored; blanks inside a text constant are
//   kept. Function names are upper case (the layout edit upper-cases what is
//   typed; lower case is accepted all the same).
// - n, inicio and tamanho are number constants of at least 1.
// - An empty formula (or one of blanks only) gives an empty text.
// - CAMPO is refused in a layout without delimiter (fixed-width lines).
//
// Examples (delimiter ";", line "01/02/2026;1.1.01;2.1.01;150,00"):
//   CAMPO(1)                          "01/02/2026"
//   CAMPO(2) + "-" + CAMPO(3)         "1.1.01-2.1.01"
//   SUBTEXTO(CAMPO(1), 4, 2)          "02"
//   POSICAO(1, 2) + "/" + 2026        "01/2026"
//   POSICAO(19, 6)                    "2.1.01"
// Fixed width (line "20260201   150,00"):
//   TRIM(POSICAO(9, 9))               "150,00"
//
// Delimited lines: the delimiter is one character; a field that begins with
// a double quote runs to its closing quote ("" inside stands for one quote),
// so CSV files read right; what follows the closing quote up to the next
// delimiter is kept as it is. A quote that never closes is an error of the
// line.
//
// Mistakes found when a formula is compiled (saved in a layout) carry the
// 1-based position of the character where the mistake was seen:
//   função desconhecida "XYZ"
//   a função CAMPO espera 1 argumento(s)
//   o argumento 1 de CAMPO deve ser um número
//   o número deve ser maior que zero
//   parêntese "(" sem fechamento     /  esperado ")"
//   aspas sem fechamento
//   CAMPO não pode ser usada em leiaute sem delimitador
//   esperado um texto, um número ou uma função
//   esperado "+" ou o fim da fórmula
// The layout edit shows them as "Fórmula inválida na posição <n>: <message>".
//
// Mistakes found when a formula reads a line (the line lacks what it asks):
//   CAMPO(n) beyond the fields:        a linha tem K campos; a coluna n não existe.
//   POSICAO starting after the end:    a linha tem K caracteres; a posição n não existe.
// A slice that runs partly beyond the end gives what there is (editors often
// trim trailing blanks). SUBTEXTO of a text shorter than inicio gives an
// empty text: it slices a value, not the line.

#include "platform/importacao/RegistroImportado.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace zorv {

// A mistake in a formula: 1-based position and text; position 0 and an
// empty text mean none.
struct TErroFormulaLayout {
    int posicao = 0;
    QString mensagem;
    bool valido() const { return posicao == 0 && mensagem.isEmpty(); }
};

// Raised by TFormulaLayout::Compila.
class EFormulaLayout : public EZorvanta {
public:
    EFormulaLayout(int posicao, const QString &mensagem)
        : EZorvanta(QStringLiteral("Fórmula inválida na posição %1: %2").arg(posicao).arg(mensagem)),
          m_erro{posicao, mensagem}
    {
    }
    const TErroFormulaLayout &erro() const { return m_erro; }
    int posicao() const { return m_erro.posicao; }

private:
    TErroFormulaLayout m_erro;
};

// One line of the file, split once and read by every formula of the layout.
// The views point into the line's text or into the divider's own buffer:
// they are valid until the line is divided again.
struct TLinhaLayout {
    QStringView texto;
    std::vector<QStringView> campos;  // empty for a fixed-width layout
    qint64 numero = 0;                // 1-based line of the file
};

// Splits delimited lines into fields (see the header comment on quotes).
// Keeps its buffers between lines: dividing allocates nothing once they
// have grown to the longest line.
class TDivisorLinha {
public:
    explicit TDivisorLinha(QChar delimitador = QChar()) : m_delimitador(delimitador) {}
    QChar Delimitador() const { return m_delimitador; }
    // Fills linha.texto, linha.campos and linha.numero. A null delimiter
    // leaves the fields empty (fixed width). An unclosed quote raises
    // EImportacao 'Linha L: aspas sem fechamento na coluna n.'.
    void Divide(QStringView texto, qint64 numero, TLinhaLayout &linha);

private:
    QChar m_delimitador;
    QString m_buffer;
};

// One compiled formula. Evaluating it allocates nothing but its result
// (concatenations reuse buffers of the formula), so one formula object must
// not be evaluated by two threads at once.
class TFormulaLayout {
public:
    TFormulaLayout() = default;

    // Throws EFormulaLayout.
    static TFormulaLayout Compila(const QString &texto, bool delimitado);
    // The first mistake of the text (none when valid).
    static TErroFormulaLayout Verifica(const QString &texto, bool delimitado);

    bool Vazia() const { return m_raiz < 0; }
    const QString &Texto() const { return m_texto; }

    // The formula's text for this line. A line that lacks what the formula
    // asks raises EImportacao with the bare sentence (line 0, no field);
    // the caller names line and field with EImportacao::Na.
    QString Avalia(const TLinhaLayout &linha) const;

    // Internal representation (public for the compiler's helpers only).
    enum class Tipo { Constante, Campo, Posicao, Subtexto, Trim, Concatena };
    struct No {
        Tipo tipo = Tipo::Constante;
        int a = 0, b = 0;          // CAMPO n / POSICAO, SUBTEXTO inicio, tamanho
        std::vector<int> filhos;   // argument / parts
        QString constante;
        mutable QString buffer;    // concatenation result, reused per line
    };

private:
    QStringView vista(int no, const TLinhaLayout &linha) const;

    QString m_texto;
    std::vector<No> m_nos;
    int m_raiz = -1;
    friend class TCompiladorFormulaLayout;
};

} // namespace zorv
