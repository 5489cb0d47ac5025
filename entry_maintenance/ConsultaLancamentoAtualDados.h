#pragma once
// What the current-entry view reads besides the entry itself.

#include <QString>

namespace zorv {

class Connection;
class TZORV_EMPRESAS_TLPRMGR;

// The entry with the type it was first given (BDLANORIGINAL: BDTIPOLANORIG,
// or BDTIPOLAN when it has none) and every column of the entry table; bound
// values: company, key.
QString SelectLancamentoAtual();
// The same of a deleted entry, from the trash; bound value: its deletion
// key (BDCHAVEEXCLUSAO).
QString SelectLancamentoAtualLixeira();

// Whether the entry has cost-centre rows on that side (0 debit, 1 credit).
// A deleted entry (chaveExclusao > 0) is looked up in the trash by its
// deletion key: its splits went there with it.
bool LancamentoAtualTemRateio(Connection &c, int empresa, qint64 chave, int lado, qint64 chaveExclusao = 0);

// Whether the entry has equity-method (ECF Y620) data.
bool LancamentoAtualTemMEP(Connection &c, int empresa, qint64 chave);

// Whether the entry has rural-producer data; the manager is left holding
// that row (what the rural-producer screen is handed).
bool GetExisteProdutorRural(TZORV_EMPRESAS_TLPRMGR &mgr, int empresa, qint64 chave);

} // namespace zorv
