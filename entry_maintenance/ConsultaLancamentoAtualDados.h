#pragma once
// What the current-entry view reads besides the entry itself.

#include <QString>

namespace zorv {

class Connection;

// The entry with the type it was first given (BDLANORIGINAL: BDTIPOLANORIG,
// or BDTIPOLAN when it has none) and every column of the entry table; bound
// values: company, key.
QString SelectLancamentoAtual();

// Whether the entry has cost-centre rows on that side (0 debit, 1 credit).
bool LancamentoAtualTemRateio(Connection &c, int empresa, qint64 chave, int lado);

} // namespace zorv
