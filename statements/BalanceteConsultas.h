#pragma once
// The look-ups the trial-balance screen's option rules need, kept out of
// the screen: whether a company restricts its accounts, whether a chart has
// consolidated accounts, and the levels of a cost-centre plan.

#include <QList>

namespace zorv {

class Connection;

// The company prints only the accounts it lists in ZORV_CONTAS_EMPRESA.
bool empresaRestritaContas(Connection &c, int empresa);
// The chart has consolidated accounts (BDTIPCTA 2).
bool planoTemContasConsolidadas(Connection &c, int plano);
// The levels of a cost-centre plan in ascending order: a centre's level is
// the number of points of its long code plus one.
QList<int> niveisCentroCustos(Connection &c, int plano);

} // namespace zorv
