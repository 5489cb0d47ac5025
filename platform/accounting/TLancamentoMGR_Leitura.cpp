/*
 * Loads stored entries and their cost-centre splits for one company from a list of keys. Both
 * reads cut the list into blocks, build one placeholder per key and bind the company followed by
 * that block's keys. Entries land in a map by key, while splits come back as a flat list of pairs,
 * since an entry can have several. Only the entry read takes row locks, and only on PostgreSQL, so
 * a caller that relies on them needs a transaction open before calling.
 */
#include "platform/accounting/TLancamentoMGR_Leitura.h"

#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"

#include <QSqlQuery>

#include <algorithm>

namespace zorv::detail {

namespace {

// Keys per read (well under every bind limit).
constexpr std::size_t kChavesPorBloco = 500;

// The company then the keys of block [i, i + n).
QVariantList parametrosDoBloco(int empresa, const std::vector<qint64> &chaves, std::size_t i, std::size_t n)
{
    // The company goes first because the placeholders are bound by position and both queries test
    // BDCODEMP before the IN list.
    QVariantList params{empresa};
    for (std::size_t k = 0; k < n; ++k)
        params << chaves[i + k];
    return params;
}

} // namespace

std::map<qint64, LinhaArmazenada> lerLinhasPorChaves(Connection &c, int empresa, const std::vector<qint64> &chaves)
{
    std::map<qint64, LinhaArmazenada> out;
    // With 1200 keys the blocks start at 0, 500 and 1000 and hold 500, 500 and 200 keys. An empty
    // list never enters the loop, so no query with an empty IN () is sent.
    for (std::size_t i = 0; i < chaves.size(); i += kChavesPorBloco) {
        const std::size_t n = std::min(kChavesPorBloco, chaves.size() - i);
        QString sql = QStringLiteral("SELECT BDCHAVE, BDDATA, BDDEBITO, BDCODTERCEIROD, BDCREDITO, BDCODTERCEIROC, BDVALOR, "
                                     "BDCONTABILIZACAO, BDCODPLAPADRAO, BDTRANSACAO, BDTIPOLANCFILIAL, BDTIPOLAN, "
                                     "BDDATAEXTEMPORANEO, BDCODTPHI, BDLOTE "
                                     "FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDCHAVE IN (%1)")
                          .arg(Sql::marcadores(qsizetype(n)));
        // Without an open transaction PostgreSQL drops these locks as soon as the statement ends.
        if (c.kind() == DatabaseKind::PostgreSQL)
            sql += QStringLiteral(" FOR UPDATE");
        QSqlQuery q = Sql::query(c, sql, parametrosDoBloco(empresa, chaves, i, n));
        while (q.next()) {
            LinhaArmazenada l;
            l.img.empresa = empresa;
            l.img.chave = q.value(0).toLongLong();
            l.img.data = Dialect::toDate(q.value(1));
            l.img.debito = q.value(2).toInt();
            l.img.terceiroDebito = q.value(3).toInt();
            l.img.credito = q.value(4).toInt();
            l.img.terceiroCredito = q.value(5).toInt();
            // The amount is read as its raw integer and never passes through a floating-point
            // type.
            l.img.valor = Currency::fromRaw(q.value(6).toLongLong());
            l.img.contabilizacao = livroSaldo(q.value(7));
            l.plano = q.value(8).toInt();
            l.transacao = q.value(9).toLongLong();
            l.ladoFilial = q.value(10).toInt();
            l.tipo = q.value(11).toInt();
            l.extemporaneo = q.value(12).isNull() ? QDate() : Dialect::toDate(q.value(12));
            l.historico = q.value(13).toInt();
            l.lote = q.value(14).isNull() ? QString() : q.value(14).toString();
            // A key repeated in two blocks is read twice, but emplace keeps the first row.
            out.emplace(l.img.chave, std::move(l));
        }
    }
    return out;
}

std::vector<std::pair<qint64, ImagemRateio>> lerRateiosPorChaves(Connection &c, int empresa,
                                                                 const std::vector<qint64> &chaves)
{
    // The query sets no order, so callers match splits to entries by the key in each pair. Keys
    // should be distinct: one repeated in two blocks would bring its splits twice.
    std::vector<std::pair<qint64, ImagemRateio>> out;
    for (std::size_t i = 0; i < chaves.size(); i += kChavesPorBloco) {
        const std::size_t n = std::min(kChavesPorBloco, chaves.size() - i);
        QSqlQuery q = Sql::query(c,
                                 QStringLiteral("SELECT BDCHAVE, BDDEBCRE, BDCODCENTRO, BDCODTPCC, BDVALOR FROM ZORV_EMPRESAS_TLCC "
                                                "WHERE BDCODEMP = ? AND BDCHAVE IN (%1)")
                                     .arg(Sql::marcadores(qsizetype(n))),
                                 parametrosDoBloco(empresa, chaves, i, n));
        while (q.next())
            out.emplace_back(q.value(0).toLongLong(), ImagemRateio{q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(),
                                                                   Currency::fromRaw(q.value(4).toLongLong())});
    }
    return out;
}

} // namespace zorv::detail
