#pragma once
// The look-ups the trial-balance screen's option rules and checks need,
// kept out of the screen.

#include <QList>
#include <QString>

#include <optional>

namespace zorv {

class Connection;

// The levels of a cost-centre plan in ascending order: a centre's level is
// the number of points of its long code plus one.
QList<int> niveisCentroCustos(Connection &c, int plano);

// The unique long code of an account in a secondary chart; nothing where the
// secondary charts' register does not exist.
std::optional<QString> classificacaoUnicaSecundario(Connection &c, int planoSecundario, int conta);

// Some cost centre of the company is the taker of more than one of the
// given real-estate developments (false where the register does not exist).
bool empreendimentosComTomadorRepetido(Connection &c, int empresa, const QList<int> &empreendimentos);

// The preparation of charts against the referential charts
// (PLANOS_TPLA_ECF) exists in this database.
bool preparacaoReferencialDisponivel(Connection &c);

// Of the given accounts of a chart, those without a referential account in
// the preparation of the year for the referential chart (no row, or an
// empty BDCODTPLAREF), in the order given; none where the preparation
// register does not exist.
QList<int> contasSemPreparacaoReferencial(Connection &c, int plano, int planoReferencial, int ano,
                                          const QList<int> &contas);

} // namespace zorv
