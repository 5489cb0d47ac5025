/*
 * Maintains the percentages that split a company's account over cost centres, and enforces their
 * limits while a commit is running. Grava edits one row through the manager's dataset; its Commit
 * goes through ChangesApplying, which refuses non-positive shares and locks the accounts touched,
 * then ChangesApplied, which re-reads the totals. Exclui deletes by direct SQL under the same
 * lock. The static readers take the connection as a parameter, so the total check sees the rows of
 * the transaction in progress.
 */
#include "platform/accounting/TPreparaRateioMGR.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/db/TModuloInstance.h"
#include "platform/db/Transaction.h"

#include <QSqlQuery>

#include <algorithm>
#include <set>

namespace zorv {

TPreparaRateio TPreparaRateio::Le(const TDAOFactory &m)
{
    // The current row may be one still being appended (an empty dataset
    // with its insertion pending): it is read all the same.
    TPreparaRateio r;
    // A closed manager gives the default share, zeros throughout, instead of an error.
    if (!m.Active())
        return r;
    r.empresa = int(m.FN("BDCODEMP").AsInteger());
    r.planoContas = int(m.FN("BDCODPLAPADRAO").AsInteger());
    r.conta = int(m.FN("BDCODTPLA").AsInteger());
    r.planoCentros = int(m.FN("BDCODCENTRO").AsInteger());
    r.codTpcc = int(m.FN("BDCODTPCC").AsInteger());
    r.percentual = m.FN("BDPERC").AsCurrency();
    return r;
}

namespace {

// A stored percentage as Currency, whatever form the driver hands it in
// (NUMERIC text on PostgreSQL, a number on SQLite).
Currency uPreparaRateioMGR_Percentual(const QVariant &v)
{
    // A null percentage becomes zero, which ChangesApplying then refuses like a typed zero.
    if (!v.isValid() || v.isNull())
        return Currency();
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>();
    // Text is parsed as a decimal first, so a value such as 33.3333 does not pass through a
    // double; text that does not parse falls to the conversion at the end.
    if (v.metaType().id() == QMetaType::QString || v.metaType().id() == QMetaType::QByteArray) {
        if (const auto c = Currency::tryParseDb(v.toString()))
            return *c;
    }
    return Currency::fromDouble(v.toDouble());
}

// First key of the PostgreSQL transaction lock that serialises the writers
// of one account's prepared apportionment.
constexpr int kTravaPreparaRateio = 0x52415400;   // "RAT\0"

} // namespace

const QString &TPreparaRateioMGR::Tabela()
{
    static const QString t = QStringLiteral("ZORV_EMPRESAS_TRAT");
    return t;
}

QString TPreparaRateioMGR::MensagemPercentualZero()
{
    return QStringLiteral("O percentual do rateio deve ser maior que zero.");
}

QString TPreparaRateioMGR::MensagemTotalAcima()
{
    return QStringLiteral("O total do rateio da conta não pode passar de 100%.");
}

TPreparaRateioMGR::TPreparaRateioMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName,
                                     TTypePost typePost)
    : TDAOFactory(owner, dataModuleName, dataSetName, Tabela(), dtFireBird, typePost)
{
}

TPreparaRateioMGR *TPreparaRateioMGR::CreateMgr(QObject *owner, bool editing)
{
    QString dm = dataModuleFor(editing, QStringLiteral("dmZorvantaEmpresas"), QStringLiteral("dmZorvantaConsultaEmpresas"));
    if (!TModuloInstance::findDataModule(dm))
        dm.clear();
    return new TPreparaRateioMGR(owner, dm);
}

bool TPreparaRateioMGR::GetPossuiRateio(QObject *owner, int empresa)
{
    if (empresa <= 0)
        return false;
    Connection &c = ConexaoDoDono(owner);
    return Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TRAT WHERE BDCODEMP = ?"), {empresa}).toInt() > 0;
}

std::vector<PreparaRateioItem> TPreparaRateioMGR::Preparacao(Connection &c, int empresa, int plano, int conta, int centro)
{
    std::vector<PreparaRateioItem> itens;
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDCODTPCC, BDPERC FROM ZORV_EMPRESAS_TRAT WHERE BDCODEMP = ? AND "
                                            "BDCODPLAPADRAO = ? AND BDCODTPLA = ? AND BDCODCENTRO = ? ORDER BY BDCODTPCC"),
                             {empresa, plano, conta, centro});
    while (q.next())
        itens.push_back({q.value(0).toInt(), uPreparaRateioMGR_Percentual(q.value(1))});
    return itens;
}

std::vector<PreparaRateioItem> TPreparaRateioMGR::Preparacao(int empresa, int plano, int conta, int centro)
{
    return Preparacao(GetConnection(), empresa, plano, conta, centro);
}

// Inside a Commit the connection given also shows rows written but not yet committed, and they
// count here. An account with no share totals zero.
Currency TPreparaRateioMGR::PercentualTotal(Connection &c, int empresa, int plano, int conta, int centro)
{
    // Summed here, share by share, so both databases give the same exact total.
    Currency total;
    for (const PreparaRateioItem &i : Preparacao(c, empresa, plano, conta, centro))
        total += i.percentual;
    return total;
}

Currency TPreparaRateioMGR::getPercentualTotal(int empresa, int plano, int conta, int centro)
{
    return PercentualTotal(GetConnection(), empresa, plano, conta, centro);
}

void TPreparaRateioMGR::Grava(int empresa, int plano, int conta, int centro, int tpcc, Currency percentual)
{
    // Filtering on all five codes leaves either the existing share or an empty dataset, which
    // decides between Append and Edit; only an insert has to fill in the codes.
    CommandText(QStringLiteral("SELECT * FROM ZORV_EMPRESAS_TRAT WHERE BDCODEMP = ? AND BDCODPLAPADRAO = ? AND "
                               "BDCODTPLA = ? AND BDCODCENTRO = ? AND BDCODTPCC = ?"),
                eaNone, false, {empresa, plano, conta, centro, tpcc});
    if (IsEmpty()) {
        Append();
        FN("BDCODEMP").SetAsInteger(empresa);
        FN("BDCODPLAPADRAO").SetAsInteger(plano);
        FN("BDCODTPLA").SetAsInteger(conta);
        FN("BDCODCENTRO").SetAsInteger(centro);
        FN("BDCODTPCC").SetAsInteger(tpcc);
    } else {
        Edit();
    }
    FN("BDPERC").SetAsCurrency(percentual);
    Post();
    // The rules run inside Commit, so an EPreparaRateio surfaces here; the change is rolled back
    // before the exception goes on to the caller.
    try {
        Commit();
    } catch (...) {
        RollBack();
        throw;
    }
}

// Removing a share can only lower the total, so neither rule is checked here.
bool TPreparaRateioMGR::Exclui(int empresa, int plano, int conta, int centro, int tpcc)
{
    Connection &c = GetConnection();
    Transaction tx(c);
    const QVariantList chave{empresa, plano, conta, centro, tpcc};
    // The lock lasts until the transaction ends, so it must be taken after tx is opened and before
    // the row is touched.
    travaGrupo(c, {empresa, plano, conta, centro});
    const bool existia = Sql::exec(c,
                                   QStringLiteral("DELETE FROM ZORV_EMPRESAS_TRAT WHERE BDCODEMP = ? AND "
                                                  "BDCODPLAPADRAO = ? AND BDCODTPLA = ? AND BDCODCENTRO = ? AND "
                                                  "BDCODTPCC = ?"),
                                   chave) > 0;
    tx.commit();
    return existia;
}

// Lists each account group touched by inserts or updates once, sorted by company, chart, account
// and centre plan. Three changed shares of one account give one group, hence one lock and one
// total check.
std::vector<TPreparaRateioMGR::Grupo> TPreparaRateioMGR::gruposDoLog(const ChangeLog &log)
{
    const int iEmp = log.fieldIndex(u"BDCODEMP");
    const int iPla = log.fieldIndex(u"BDCODPLAPADRAO");
    const int iCta = log.fieldIndex(u"BDCODTPLA");
    const int iCen = log.fieldIndex(u"BDCODCENTRO");
    std::set<Grupo> grupos;
    if (iEmp < 0 || iPla < 0 || iCta < 0 || iCen < 0)
        return {};
    for (const Change &ch : log.changes) {
        // Only rows that now exist can raise a total.
        if (ch.kind == Change::Delete)
            continue;
        const auto &v = ch.newValues;
        grupos.insert({v[iEmp].toInt(), v[iPla].toInt(), v[iCta].toInt(), v[iCen].toInt()});
    }
    return {grupos.begin(), grupos.end()};
}

void TPreparaRateioMGR::travaGrupo(Connection &c, const Grupo &g)
{
    if (c.kind() != DatabaseKind::PostgreSQL)
        return;   // SQLite: the write transaction already excludes other writers
    // Folds the four codes into the lock's second key, in unsigned arithmetic that may wrap. The
    // function takes signed 32-bit keys, hence the cast: the 2654435761 that company 1 contributes
    // would on its own become -1640531535. Two groups with the same hash merely wait for each
    // other; their totals stay separate.
    const quint32 h = quint32(g.empresa) * 2654435761u ^ quint32(g.plano) * 40503u ^ quint32(g.conta) * 97u ^
                      quint32(g.centro);
    Sql::exec(c, QStringLiteral("SELECT pg_advisory_xact_lock(?, ?)"), {kTravaPreparaRateio, qint32(h)});
}

void TPreparaRateioMGR::validaGrupo(Connection &c, const Grupo &g)
{
    // Exactly 100 passes: 60 + 40 is accepted, 60 + 40.0001 is refused.
    if (PercentualTotal(c, g.empresa, g.plano, g.conta, g.centro) > Currency::fromUnits(100))
        throw EPreparaRateio(MensagemTotalAcima());
}

void TPreparaRateioMGR::ChangesApplying(Connection &c, const ChangeLog &log)
{
    // The shares are checked before any lock is taken, so a refused one keeps nobody waiting.
    // Deletions carry no new percentage and are skipped.
    const int iPerc = log.fieldIndex(u"BDPERC");
    for (const Change &ch : log.changes)
        if (ch.kind != Change::Delete && iPerc >= 0 && uPreparaRateioMGR_Percentual(ch.newValues[iPerc]) <= Currency())
            throw EPreparaRateio(MensagemPercentualZero());
    // In a fixed order, so two writers of several accounts never wait on each other.
    for (const Grupo &g : gruposDoLog(log))
        travaGrupo(c, g);
}

void TPreparaRateioMGR::ChangesApplied(Connection &c, const ChangeLog &log)
{
    // On PostgreSQL the locks from ChangesApplying are still held, so another writer that takes
    // them cannot alter the total between this check and the commit.
    for (const Grupo &g : gruposDoLog(log))
        validaGrupo(c, g);
}

} // namespace zorv
