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

namespace {

Currency moeda(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>();
    return Currency::fromRaw(v.toLongLong());
}

// The entries of the splits, read once per key while a change log is applied.
class CacheLancamentos {
public:
    explicit CacheLancamentos(Connection &c) : m_c(c) {}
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
    if (!TModuloInstance::findDataModule(dm))
        dm.clear();
    return new TLancamentoCentroCustoMGR(owner, dm, QStringLiteral("tbTLCC"), memory ? tpMemory : tpTable);
}

void TLancamentoCentroCustoMGR::getConsultaRateio(int empresa, qint64 chave, int debCre)
{
    QString sql = QStringLiteral("SELECT * FROM ZORV_EMPRESAS_TLCC WHERE BDCODEMP = ? AND BDCHAVE = ?");
    QVariantList params{empresa, chave};
    if (debCre >= 0) {
        sql += QStringLiteral(" AND BDDEBCRE = ?");
        params << debCre;
    }
    sql += QStringLiteral(" ORDER BY BDDEBCRE, BDCODCENTRO, BDCODTPCC");
    CommandText(sql, eaNone, false, params);
}

void TLancamentoCentroCustoMGR::ChangesApplied(Connection &c, const ChangeLog &log) { AplicaSaldos(c, log); }

void TLancamentoCentroCustoMGR::DeletingByLink(Connection &c, const std::vector<std::pair<QString, QVariant>> &link)
{
    RetiraSaldosPorVinculo(c, link);
}

void TLancamentoCentroCustoMGR::RetiraSaldosPorVinculo(Connection &c, const std::vector<std::pair<QString, QVariant>> &link)
{
    if (link.empty())
        return;
    QString where;
    QVariantList params;
    for (const auto &[name, value] : link) {
        where += (where.isEmpty() ? QString() : QStringLiteral(" AND ")) +
                 Dialect::identifier(name.toUpper()) + QStringLiteral(" = ?");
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
    q.finish();
    if (rateios.empty())
        return;
    CacheLancamentos lancamentos(c);
    DeltaSaldos delta;
    for (const Rateio &r : rateios)
        if (const auto &l = lancamentos.get(r.empresa, r.chave))
            delta.addRateio(*l, r.r, -1);
    delta.aplicar(c);
}

void TLancamentoCentroCustoMGR::AplicaSaldos(Connection &c, const ChangeLog &log)
{
    if (log.empty())
        return;
    const int iEmp = log.fieldIndex(u"BDCODEMP");
    const int iChave = log.fieldIndex(u"BDCHAVE");
    const int iDebCre = log.fieldIndex(u"BDDEBCRE");
    const int iCentro = log.fieldIndex(u"BDCODCENTRO");
    const int iTpcc = log.fieldIndex(u"BDCODTPCC");
    const int iValor = log.fieldIndex(u"BDVALOR");
    const bool chaveCompleta = iEmp >= 0 && iChave >= 0 && iDebCre >= 0 && iCentro >= 0 && iTpcc >= 0;

    CacheLancamentos lancamentos(c);
    DeltaSaldos delta;
    std::set<int> reconstruir;

    auto doLog = [&](const std::vector<QVariant> &v) {
        Rateio r;
        r.empresa = v[std::size_t(iEmp)].toInt();
        r.chave = v[std::size_t(iChave)].toLongLong();
        r.r.debCre = v[std::size_t(iDebCre)].toInt();
        r.r.centro = v[std::size_t(iCentro)].toInt();
        r.r.tpcc = v[std::size_t(iTpcc)].toInt();
        if (iValor >= 0)
            r.r.valor = moeda(v[std::size_t(iValor)]);
        return r;
    };
    // The value of a split as it now stands in the table.
    auto lerValor = [&](const Rateio &r) {
        Sql::Statement &s = Sql::prepared(c, QStringLiteral("SELECT BDVALOR FROM ZORV_EMPRESAS_TLCC WHERE BDCODEMP = ? AND "
                                                            "BDCODCENTRO = ? AND BDCHAVE = ? AND BDDEBCRE = ? AND BDCODTPCC = ?"));
        s.exec({r.empresa, r.r.centro, r.chave, r.r.debCre, r.r.tpcc});
        const Currency v = s.next() ? Currency::fromRaw(s.value(0).toLongLong()) : Currency();
        s.finish();
        return v;
    };

    for (const Change &ch : log.changes) {
        if (!chaveCompleta) {
            // Without the key columns the rows cannot be told apart: the
            // companies the log names are rebuilt from their entries.
            const std::vector<QVariant> &v = ch.kind == Change::Delete ? ch.oldValues : ch.newValues;
            if (iEmp >= 0)
                reconstruir.insert(v[std::size_t(iEmp)].toInt());
            continue;
        }
        std::optional<Rateio> antigo;
        std::optional<Rateio> novo;
        if (ch.kind != Change::Delete) {
            novo = doLog(ch.newValues);
            if (iValor < 0)
                novo->r.valor = lerValor(*novo);
        }
        if (ch.kind != Change::Insert) {
            if (iValor < 0 && ch.kind == Change::Delete) {
                reconstruir.insert(ch.oldValues[std::size_t(iEmp)].toInt());
                continue;
            }
            antigo = doLog(ch.oldValues);
            if (iValor < 0)
                antigo->r.valor = novo->r.valor; // the value was not loaded, so it did not change
        }
        if (antigo)
            if (const auto &l = lancamentos.get(antigo->empresa, antigo->chave))
                delta.addRateio(*l, antigo->r, -1);
        if (novo)
            if (const auto &l = lancamentos.get(novo->empresa, novo->chave))
                delta.addRateio(*l, novo->r, +1);
    }
    delta.aplicar(c);
    for (int empresa : reconstruir)
        TSaldosContabeis::Reconstruir(c, empresa);
}

} // namespace zorv
