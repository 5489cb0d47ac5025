#pragma once
// Reading stored entries by lists of keys, for the bulk paths of the entry
// manager (bulk alteration, bulk deletion). Internal to TLancamentoMGR.

#include "platform/accounting/SaldosMGR.h"
#include "platform/db/Connection.h"

#include <QDate>
#include <QString>

#include <map>
#include <utility>
#include <vector>

namespace zorv::detail {

// An entry as the table holds it, with what the bulk paths need of it.
struct LinhaArmazenada {
    ImagemLancamento img;
    int plano = 0;          // BDCODPLAPADRAO
    qint64 transacao = 0;   // BDTRANSACAO, 0 for none
    int ladoFilial = 0;     // BDTIPOLANCFILIAL
    int tipo = 0;           // BDTIPOLAN
    QDate extemporaneo;     // BDDATAEXTEMPORANEO, null for none
    int historico = 0;      // BDCODTPHI
    QString lote;           // BDLOTE, empty for none
};

// The entries of one company among keys, by key; a key with no row is
// absent. On PostgreSQL the rows stay locked until the transaction ends, so
// nobody changes them between this read and the caller's write.
std::map<qint64, LinhaArmazenada> lerLinhasPorChaves(Connection &c, int empresa, const std::vector<qint64> &chaves);

// The cost-centre splits of one company's entries among keys: (key, split).
std::vector<std::pair<qint64, ImagemRateio>> lerRateiosPorChaves(Connection &c, int empresa,
                                                                 const std::vector<qint64> &chaves);

} // namespace zorv::detail
