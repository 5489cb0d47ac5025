#pragma once
// Lists of codes typed or built as text ("1, 4,7"): companies, cost centres,
// entry types, levels. They reach SQL only as bound values, so anything but
// digits, commas and blanks is refused before a statement is built.

#include <QList>
#include <QString>
#include <QVariant>

namespace zorv {

struct ListaInteiros {
    QList<int> valores;   // in the order given, without repeats
    QString erro;         // empty when the text is a valid list
};

// "1, 4,7" → {1, 4, 7}; an empty text → {}. oQue names the list in the
// message ("empresas", "centros de custo").
ListaInteiros lerListaInteiros(const QString &texto, const QString &oQue);

// The codes as text joined by separador: {1, 4, 7} → "1,4,7".
QString juntar(const QList<int> &codigos, QStringView separador = u",");

// The codes as values to bind, one per placeholder of an "IN (?, ?, ...)".
QVariantList valores(const QList<int> &codigos);

} // namespace zorv
