#pragma once
// Economic indexes (TINDICES) and their values (TINDVAL): what the register
// screen TfrCadIndicesValores reads and writes, and what the processes that
// apply a rate (interest on equity's TJLP) find by index and reference.
//
// A reference is a month (yyyymm, shown "mm/aaaa") or a day (yyyymmdd,
// shown "dd/mm/aaaa"); a value keeps four decimals (a TJLP of 0,6000 %
// is 0.6000).

#include "platform/db/Connection.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/Excecao.h"

#include <QList>
#include <QString>

#include <optional>

namespace zorv {

// An index or value refused (Portuguese message for the user).
class EIndices : public EZorvanta {
public:
    explicit EIndices(const QString &mensagem) : EZorvanta(mensagem) {}
};

struct ValorIndice {
    int referencia = 0;   // yyyymm or yyyymmdd
    Currency valor;
};

struct Indice {
    int codigo = 0;
    QString nome;
    QString sigla;
    QList<ValorIndice> valores;   // in reference order when read
};

class TIndicesValoresMGR {
public:
    // The index with its values; nothing when no index has that code.
    static std::optional<Indice> Carrega(Connection &c, int codigo);
    // Writes the index and makes its values exactly those given, in one
    // transaction (or the caller's). Throws EIndices, writing nothing, for a
    // code not above 0, an empty name, an invalid reference or a reference
    // given twice.
    static void Grava(Connection &c, const Indice &indice);
    // Removes the index and its values; false when there was none.
    static bool Exclui(Connection &c, int codigo);
    // The value of an index for a reference; nothing when it is not kept.
    static std::optional<Currency> Valor(Connection &c, int codigo, int referencia);

    // "03/2024" for 202403, "15/03/2024" for 20240315; empty when invalid.
    static QString TextoReferencia(int referencia);
    // The way back: "3/2024", "03/2024", "15/03/2024" (blanks ignored); 0
    // when the text is neither a month nor a day.
    static int LeReferencia(const QString &texto);
    static bool ReferenciaValida(int referencia);
};

} // namespace zorv
