#pragma once
// The grammar of the formula language (see TParserZorvanta.h): the reader
// that turns a text into a tree, shared by the validation and the
// evaluation. Internal to the evaluator.

#include "platform/rtl/Currency.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace zorv::formula_gramatica {

struct No;
using PNo = std::unique_ptr<No>;

enum class TipoNo { Numero, Negativo, Soma, Subtracao, Produto, Quociente, Funcao, Comparacao, E, Ou };
enum class Comparador { Igual, Diferente, Menor, Maior, MenorIgual, MaiorIgual };

struct Codigo {
    int valor = 0;
    int posicao = 0;   // 1-based
};

struct No {
    TipoNo tipo = TipoNo::Numero;
    int posicao = 0;                // 1-based, where the node starts
    Currency numero;                // Numero
    PNo esq, dir;                   // operands (Negativo: esq)
    Comparador comparador = Comparador::Igual;
    int funcao = 0;                 // Funcao: the table's code
    std::vector<Codigo> codigos;    // Funcao: its codes
    QDate dataInicial, dataFinal;   // Funcao: its own period (null: the report's)
};

// The text read: a tree, or the first mistake (position 1-based + message).
struct Leitura {
    PNo raiz;                       // null for an empty text
    int posicao = 0;
    QString mensagem;
    bool ok() const { return mensagem.isEmpty(); }
};

// condicao: comparisons and E/OU are allowed (print conditions).
Leitura ler(const QString &texto, bool condicao);

// Every function call of a tree, in text order.
void chamadas(const No *no, std::vector<const No *> &out);

} // namespace zorv::formula_gramatica
