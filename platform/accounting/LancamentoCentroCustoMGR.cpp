/*
 * Reads the cost-centre splits of journal entries (ZORV_EMPRESAS_TLCC) and keeps the balances in
 * step when those splits change. For a batch of changes, ChangesApplying locks the entries and
 * records the stored values in m_antes; once the rows are written, ChangesApplied takes the old
 * values out of the balances and puts the new ones in. Rows deleted through a link go through
 * DeletingByLink, which has to run while they can still be read. Both paths gather their movements
 * in a DeltaSaldos and apply it in one call.
 */
#include "platform/accounting/LancamentoCentroCustoMGR.h"

#include "platform/accounting/SaldosMGR.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/db/SqlProvider.h"
#include "platform/db/TModuloInstance.h"

#include <map>
#include <set>

namespace zorv {

// Copies the dataset's current row without moving the cursor; a closed or empty dataset gives a
// default record.
TLancamentoCentroCusto TLancamentoCentroCusto::Le(const TDAOFactory &m)
{
    TLancamentoCentroCusto r;
    if (!m.Active() || m.IsEmpty())
        return r;
    r.empresa = int(m.FN("BDCODEMP").AsInteger());
    r.chave = m.FN("BDCHAVE").IsNull() ? 0 : m.FN("BDCHAVE").AsInteger();
    r.lado = int(m.FN("BDDEBCRE").AsInteger());
    r.planoCentros = int(m.FN("BDCODCENTRO").AsInteger());
    r.codTpcc = int(m.FN("BDCODTPCC").AsInteger());
    r.valor = m.FN("BDVALOR").AsCurrency();
    return r;
}

namespace {

// The entries of the splits, read once per key while a change log is applied.
class CacheLancamentos {
public:
    explicit CacheLancamentos(Connection &c) : m_c(c) {}
    // Whatever LerImagem returns is kept, an empty result included, so a key that was not found is
    // not queried again and callers must test the optional. The reference stays valid while other
    // keys are added, because std::map does not move its nodes.
    const std::optional<ImagemLancamento> &get(int empresa, qint64 chave)
    {
        const auto k = std::make_pair(empresa, chave);
        auto it = m_cache.find(k);
        if (it == m_cache.end())
            it = m_cache.emplace(k, TLancamentoMGR::LerImagem(m_c, empresa, chave)).first;
        return it->second;
    }

private:
    Connection &m_c;
    std::map<std::pair<int, qint64>, std::optional<ImagemLancamento>> m_cache;
};

// A split together with the company and key of its entry, which are needed to find the entry's
// image before the split can be moved in the balances.
struct Rateio {
    int empresa = 0;
    qint64 chave = 0;
    ImagemRateio r;
};

} // namespace

const QString &TLancamentoCentroCustoMGR::Tabela()
{
    static const QString t = QStringLiteral("ZORV_EMPRESAS_TLCC");
    return t;
}

TLancamentoCentroCustoMGR::TLancamentoCentroCustoMGR(QObject *owner, const QString &dataModuleName,
                                                     const QString &dataSetName, TTypePost typePost)
    : TDAOFactory(owner, dataModuleName, dataSetName, Tabela(), dtFireBird, typePost)
{
}

TLancamentoCentroCustoMGR *TLancamentoCentroCustoMGR::CreateMgr(QObject *owner, bool editing, bool memory)
{
    QString dm = dataModuleFor(editing, QStringLiteral("dmZorvantaEmpresas"), QStringLiteral("dmZorvantaConsultaEmpresas"));
    // When the chosen data module does not exist, the manager is built with an empty module name.
    if (!TModuloInstance::findDataModule(dm))
        dm.clear();
    return new TLancamentoCentroCustoMGR(owner, dm, QStringLiteral("tbTLCC"), memory ? tpMemory : tpTable);
}

void TLancamentoCentroCustoMGR::getConsultaRateio(int empresa, qint64 chave, int debCre)
{
    QString sql = QStringLiteral("SELECT * FROM ZORV_EMPRESAS_TLCC WHERE BDCODEMP = ? AND BDCHAVE = ?");
    QVariantList params{empresa, chave};
    // A negative side lists both sides; any other value is bound as a filter.
    if (debCre >= 0) {
        sql += QStringLiteral(" AND BDDEBCRE = ?");
        params << debCre;
    }
    sql += QStringLiteral(" ORDER BY BDDEBCRE, BDCODCENTRO, BDCODTPCC");
    CommandText(sql, eaNone, false, params);
}

// The side is always bound here, so a negative debCre does not mean both sides as it does in
// getConsultaRateio. The left join keeps splits whose centre has no CENTROS_TPCC row, with a null
// name.
void TLancamentoCentroCustoMGR::getConsultaRateioCentros(int empresa, qint64 chave, int debCre)
{
    CommandText(QStringLiteral("SELECT TLCC.BDCODTPCC, TPCC.BDNOMCTA, TLCC.BDVALOR FROM ZORV_EMPRESAS_TLCC TLCC "
                               "LEFT JOIN CENTROS_TPCC TPCC ON TPCC.BDCODCENTRO = TLCC.BDCODCENTRO "
                               "AND TPCC.BDCODTPCC = TLCC.BDCODTPCC "
                               "WHERE TLCC.BDCODEMP = ? AND TLCC.BDCHAVE = ? AND TLCC.BDDEBCRE = ? "
                               "ORDER BY TLCC.BDCODCENTRO, TLCC.BDCODTPCC"),
                eaNone, false, {empresa, chave, debCre});
}

void TLancamentoCentroCustoMGR::GetConsultaCC(int empresa, qint64 chave, const QList<int> &centros, int debCre)
{
    QString sql = QStringLiteral("SELECT TLCC.BDDEBCRE, TLCC.BDCODTPCC, TPCC.BDNOMCTA, TLCC.BDVALOR, "
                                 "COALESCE(TLCC.BDPERCENTUAL, 0) AS BDPERCENTUAL FROM ZORV_EMPRESAS_TLCC TLCC "
                                 "LEFT JOIN CENTROS_TPCC TPCC ON TPCC.BDCODCENTRO = TLCC.BDCODCENTRO "
                                 "AND TPCC.BDCODTPCC = TLCC.BDCODTPCC "
                                 "WHERE TLCC.BDCODEMP = ? AND TLCC.BDCHAVE = ?");
    QVariantList params{empresa, chave};
    // Only 0 and 1 filter by side; any other value lists both.
    if (debCre == 0 || debCre == 1) {
        sql += QStringLiteral(" AND TLCC.BDDEBCRE = ?");
        params << debCre;
    }
    // An empty list means no centre filter, since "IN ()" is not valid SQL. Three centres give "IN
    // (?,?,?)", their values bound after the side, in the order of the markers.
    if (!centros.isEmpty()) {
        QStringList marcas;
        for (int c : centros) {
            marcas << QStringLiteral("?");
            params << c;
        }
        sql += QStringLiteral(" AND TLCC.BDCODTPCC IN (%1)").arg(marcas.join(QLatin1Char(',')));
    }
    sql += QStringLiteral(" ORDER BY TLCC.BDDEBCRE, TLCC.BDCODCENTRO, TLCC.BDCODTPCC");
    SetFieldType(QStringLiteral("BDPERCENTUAL"), FieldType::Float);
    CommandText(sql, eaNone, false, params);
}

// Blank text, spaces included, selects nothing. Other text runs without bound values, so it must
// carry no parameter markers.
void TLancamentoCentroCustoMGR::SetSQLVazio(const QString &sql)
{
    if (sql.trimmed().isEmpty())
        SelectVazio();
    else
        CommandText(sql, eaNone, false);
}

void TLancamentoCentroCustoMGR::ChangesApplying(Connection &c, const ChangeLog &log) { m_antes = LeValoresAntes(c, log); }

void TLancamentoCentroCustoMGR::ChangesApplied(Connection &c, const ChangeLog &log)
{
    // Values in m_antes are matched to changes by position, so this must be the same log, in the
    // same order, that ChangesApplying received. Clearing it afterwards keeps the next batch from
    // using them.
    AplicaSaldos(c, log, &m_antes);
    m_antes = {};
}

void TLancamentoCentroCustoMGR::DeletingByLink(Connection &c, const std::vector<std::pair<QString, QVariant>> &link)
{
    RetiraSaldosPorVinculo(c, link);
}

void TLancamentoCentroCustoMGR::RetiraSaldosPorVinculo(Connection &c, const std::vector<std::pair<QString, QVariant>> &link)
{
    // Without a link column the statement below would end in a bare WHERE.
    if (link.empty())
        return;
    QString where;
    QVariantList params;
    for (const auto &[name, value] : link) {
        where += (where.isEmpty() ? QString() : QStringLiteral(" AND ")) +
                 Dialect::identifier(name.toUpper()) + QStringLiteral(" = ?");
        // A Currency is bound as its raw integer, the same form in which BDVALOR is read back
        // below.
        if (value.metaType() == QMetaType::fromType<Currency>())
            params << value.value<Currency>().raw();
        else if (value.metaType() == QMetaType::fromType<QDate>())
            params << Dialect::dateValue(value.toDate());
        else
            params << value;
    }
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDCODEMP, BDCHAVE, BDDEBCRE, BDCODCENTRO, BDCODTPCC, BDVALOR "
                                            "FROM ZORV_EMPRESAS_TLCC WHERE ") +
                                 where,
                             params);
    std::vector<Rateio> rateios;
    while (q.next()) {
        Rateio r;
        r.empresa = q.value(0).toInt();
        r.chave = q.value(1).toLongLong();
        r.r.debCre = q.value(2).toInt();
        r.r.centro = q.value(3).toInt();
        r.r.tpcc = q.value(4).toInt();
        r.r.valor = Currency::fromRaw(q.value(5).toLongLong());
        rateios.push_back(r);
    }
    // The rows are already in memory, so the query is closed before the entries are read on the
    // same connection.
    q.finish();
    if (rateios.empty())
        return;
    CacheLancamentos lancamentos(c);
    DeltaSaldos delta;
    // A split whose entry is not found moves nothing.
    for (const Rateio &r : rateios)
        if (const auto &l = lancamentos.get(r.empresa, r.chave))
            delta.addRateio(*l, r.r, -1);
    delta.aplicar(c);
}

namespace {

// Positions of the split columns in a change log; a negative one means the log does not carry that
// column.
struct IndicesRateio {
    int emp, chave, debCre, centro, tpcc, valor;
    explicit IndicesRateio(const ChangeLog &log)
        : emp(log.fieldIndex(u"BDCODEMP")), chave(log.fieldIndex(u"BDCHAVE")), debCre(log.fieldIndex(u"BDDEBCRE")),
          centro(log.fieldIndex(u"BDCODCENTRO")), tpcc(log.fieldIndex(u"BDCODTPCC")), valor(log.fieldIndex(u"BDVALOR"))
    {
    }
    // The row of a split can be named (its whole key is in the log).
    bool chaveCompleta() const { return emp >= 0 && chave >= 0 && debCre >= 0 && centro >= 0 && tpcc >= 0; }
    // Call only when chaveCompleta() holds, as the key positions are used unchecked. A missing
    // value column leaves the amount at its default.
    Rateio de(const std::vector<QVariant> &v) const
    {
        Rateio r;
        r.empresa = v[std::size_t(emp)].toInt();
        r.chave = v[std::size_t(chave)].toLongLong();
        r.r.debCre = v[std::size_t(debCre)].toInt();
        r.r.centro = v[std::size_t(centro)].toInt();
        r.r.tpcc = v[std::size_t(tpcc)].toInt();
        if (valor >= 0)
            r.r.valor = moedaDaColuna(v[std::size_t(valor)]);
        return r;
    }
};

// The value of a split as it now stands in the table; nullopt when the row
// is not there.
std::optional<Currency> valorGravado(Connection &c, const Rateio &r)
{
    Sql::Statement &s = Sql::prepared(c, QStringLiteral("SELECT BDVALOR FROM ZORV_EMPRESAS_TLCC WHERE BDCODEMP = ? AND "
                                                        "BDCODCENTRO = ? AND BDCHAVE = ? AND BDDEBCRE = ? AND BDCODTPCC = ?"));
    s.exec({r.empresa, r.r.centro, r.chave, r.r.debCre, r.r.tpcc});
    std::optional<Currency> v;
    if (s.next())
        v = Currency::fromRaw(s.value(0).toLongLong());
    // The statement outlives this call, so its result is closed before returning.
    s.finish();
    return v;
}

} // namespace

// Gives one slot per change, at the change's own index. Slots stay empty for inserts, and for the
// whole log when the key columns are incomplete.
TLancamentoCentroCustoMGR::ValoresAntes TLancamentoCentroCustoMGR::LeValoresAntes(Connection &c, const ChangeLog &log)
{
    ValoresAntes out;
    out.porMudanca.assign(log.size(), std::nullopt);
    const IndicesRateio ix(log);
    if (log.empty() || ix.emp < 0 || ix.chave < 0)
        return out;
    // The entries of the splits first, in key order: the entry manager
    // locks an entry before it reads or moves its splits, so holding the
    // entry holds its splits too.
    std::set<std::pair<int, qint64>> lancamentos;
    // Old and new keys both count: a split moved from entry 10 to entry 12 locks both. The set
    // sorts by company and key, so two transactions take shared locks in the same order and do not
    // deadlock on them.
    for (const Change &ch : log.changes)
        for (const std::vector<QVariant> *v : {&ch.oldValues, &ch.newValues})
            if (!v->empty())
                lancamentos.insert({(*v)[std::size_t(ix.emp)].toInt(), (*v)[std::size_t(ix.chave)].toLongLong()});
    if (c.kind() == DatabaseKind::PostgreSQL)
        for (const auto &[empresa, chave] : lancamentos)
            Sql::prepared(c, QStringLiteral("SELECT BDCHAVE FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDCHAVE = ? FOR UPDATE"))
                .exec({empresa, chave});
    if (!ix.chaveCompleta())
        return out;
    for (std::size_t i = 0; i < log.changes.size(); ++i) {
        const Change &ch = log.changes[i];
        if (ch.kind == Change::Insert)
            continue;
        // The row is looked up by its old key, since the change is not written yet and may alter
        // that key.
        const Rateio r = ix.de(ch.oldValues);
        out.porMudanca[i] = valorGravado(c, r);
        // Stops the batch before it is written when the row to update or delete is already gone.
        if (!out.porMudanca[i])
            throw ELancamento(QStringLiteral("O rateio no centro de custo %1 do lançamento %2 da empresa %3 foi excluído "
                                             "por outro usuário; atualize a consulta e repita a operação.")
                                  .arg(r.r.tpcc)
                                  .arg(r.chave)
                                  .arg(r.empresa));
    }
    return out;
}

// Each change is the old split taken out and the new one put in: a split going from 100.00 to
// 130.00 moves -100.00 and +130.00, a net 30.00. If the log's old value says 90.00 but 100.00 was
// recorded from the table, 100.00 is taken out. antes may be null; the log's old values then
// serve.
void TLancamentoCentroCustoMGR::AplicaSaldos(Connection &c, const ChangeLog &log, const ValoresAntes *antes)
{
    if (log.empty())
        return;
    const IndicesRateio ix(log);

    CacheLancamentos lancamentos(c);
    DeltaSaldos delta;
    std::set<int> reconstruir;
    auto gravado = [&](std::size_t i) -> std::optional<Currency> {
        return antes && i < antes->porMudanca.size() ? antes->porMudanca[i] : std::nullopt;
    };

    for (std::size_t i = 0; i < log.changes.size(); ++i) {
        const Change &ch = log.changes[i];
        if (!ix.chaveCompleta()) {
            // Without the key columns the rows cannot be told apart: the
            // companies the log names are rebuilt from their entries.
            const std::vector<QVariant> &v = ch.kind == Change::Delete ? ch.oldValues : ch.newValues;
            if (ix.emp >= 0)
                reconstruir.insert(v[std::size_t(ix.emp)].toInt());
            continue;
        }
        std::optional<Rateio> antigo;
        std::optional<Rateio> novo;
        if (ch.kind != Change::Delete) {
            // What the table holds now.
            novo = ix.de(ch.newValues);
            // Read from the table because the log may lack BDVALOR; a row that is not there counts
            // as zero.
            novo->r.valor = valorGravado(c, *novo).value_or(Currency());
        }
        if (ch.kind != Change::Insert) {
            antigo = ix.de(ch.oldValues);
            if (const std::optional<Currency> v = gravado(i)) {
                antigo->r.valor = *v;
            } else if (ix.valor < 0) {
                // The deleted row can no longer be read and its value is neither recorded nor in
                // the log, so the company's balances are rebuilt instead.
                if (ch.kind == Change::Delete) {
                    reconstruir.insert(antigo->empresa);
                    continue;
                }
                antigo->r.valor = novo->r.valor; // the value was not loaded, so it did not change
            }
        }
        // Old and new entries are looked up separately because an update may move the split to
        // another entry.
        if (antigo)
            if (const auto &l = lancamentos.get(antigo->empresa, antigo->chave))
                delta.addRateio(*l, antigo->r, -1);
        if (novo)
            if (const auto &l = lancamentos.get(novo->empresa, novo->chave))
                delta.addRateio(*l, novo->r, +1);
    }
    delta.aplicar(c);
    // Rebuilding comes last: it starts from the stored rows, which already hold the changes, so a
    // delta applied afterwards would count them twice. The set rebuilds each company once.
    for (int empresa : reconstruir)
        TSaldosContabeis::Reconstruir(c, empresa);
}

} // namespace zorv
