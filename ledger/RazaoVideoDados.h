#pragma once
// What the parameter screen of the on-screen ledger reads in the database,
// kept out of the screen: the participant codes that bound an empty
// participant range, and the source of the cost-centre selector.

#include <QString>

#include <optional>

namespace zorv {

class Connection;

// The lowest (or, with ultimo, the highest) participant code of the
// participants register; nothing when the register is empty.
std::optional<int> participanteExtremo(Connection &c, bool ultimo);

// The cost centres offered by the ledger's cost-centre selector: only those
// that some entry is apportioned to. A fixed statement over the columns of
// CENTROS_TPCC, as TSelecionaCentroCustos_QZM::getLista takes it.
QString filtroCentrosCustoComRateio();

} // namespace zorv
