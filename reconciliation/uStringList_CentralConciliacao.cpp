/*
 * Keeps the marks of one open centre in a hash and mirrors each one as a row of a temporary work
 * table. SetValue and Delete hand their statement to DoSQL, which runs it at once or, after
 * StartTransaction, queues it for EndTransaction to run in one database transaction. The hash
 * changes immediately either way, so old values are recorded while queuing and put back when the
 * queue fails. Removing applied marks takes two steps: ExcluiDaTabela clears the rows, and
 * RemoveDoDicionario drops the keys once the caller has committed.
 */
#include "reconciliation/uStringList_CentralConciliacao.h"

#include "reconciliation/uParametersList.h"

#include "platform/rtl/Documentos.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/services/Dialogs.h"

#include <QSet>

#include <algorithm>

namespace zorv {

namespace {

// The digits of a key part, as a number; nullopt when it has none.
std::optional<qint64> digitosDaParte(QStringView parte)
{
    // The framework's digits-only helper (TString_QZM's GetRetornaSoNumeros).
    const QString d = fSohNumeros(parte.toString());
    // No digits is told apart from zero: "abc" gives nullopt, "0" gives 0. A number too long for
    // qint64 also ends in nullopt, through ok.
    if (d.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 n = d.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

// The three statements bind in different orders: the insert takes the state last, the update takes
// it first and the delete has none.
const QString &sqlInsertPendente()
{
    static const QString s = QStringLiteral("insert into TMP_ZORV_CENTRAL_CONCILIACAO(BDCENTRAL, BDCODEMP, BDCHAVE, "
                                            "BDTIPO, BDCONCILIACAO) values (?, ?, ?, ?, ?);");
    return s;
}

const QString &sqlUpdatePendente()
{
    static const QString s = QStringLiteral("update TMP_ZORV_CENTRAL_CONCILIACAO set BDCONCILIACAO = ? where "
                                            "BDCENTRAL = ? and BDCODEMP = ? and BDCHAVE = ? and BDTIPO = ?;");
    return s;
}

const QString &sqlDeletePendente()
{
    static const QString s = QStringLiteral("delete from TMP_ZORV_CENTRAL_CONCILIACAO where BDCENTRAL = ? and "
                                            "BDCODEMP = ? and BDCHAVE = ? and BDTIPO = ?;");
    return s;
}

} // namespace

// --- side keys -------------------------------------------------------------------

TChaveLadoConciliacao TChaveLadoConciliacao::Parse(const QString &key)
{
    const QList<QStringView> partes = QStringView(key).split(u';');
    if (partes.size() < 3)
        throw EConciliacao(QStringLiteral("Chave de lançamento inválida: %1").arg(key));
    const auto empresa = digitosDaParte(partes[0]);
    const auto chave = digitosDaParte(partes[1]);
    const auto lado = digitosDaParte(partes[2]);
    // Only upper bounds are tested, because digits alone cannot give a negative number. The
    // company must fit the int it is narrowed to below.
    if (!empresa || !chave || !lado || *empresa > std::numeric_limits<int>::max() || *lado > 1)
        throw EConciliacao(QStringLiteral("Chave de lançamento inválida: %1").arg(key));
    return {int(*empresa), *chave, int(*lado)};
}

// The plain spelling of a key, without padding. The hash compares texts while the table compares
// numbers, so the two agree only if a side is spelt one way.
QString TChaveLadoConciliacao::Texto(int empresa, qint64 chave, int lado)
{
    return QStringLiteral("%1;%2;%3").arg(empresa).arg(chave).arg(lado);
}

QString TChaveLadoConciliacao::Texto() const { return Texto(empresa, chave, lado); }

// --- the pending changes ------------------------------------------------------------

void TStringList_CentralConciliacao::CriaTabelaTrabalho(Connection &c)
{
    // The primary key is made of the columns the update and delete address, so a side holds one
    // state per centre and a second insert for it fails.
    Sql::exec(c, QStringLiteral("CREATE TEMPORARY TABLE IF NOT EXISTS TMP_ZORV_CENTRAL_CONCILIACAO ("
                                "BDCENTRAL INTEGER NOT NULL, BDCODEMP INTEGER NOT NULL, BDCHAVE BIGINT NOT NULL, "
                                "BDTIPO INTEGER NOT NULL, BDCONCILIACAO INTEGER NOT NULL, "
                                "PRIMARY KEY (BDCENTRAL, BDCODEMP, BDCHAVE, BDTIPO))"));
}

namespace {

// m_c is a reference and must be bound in the initialiser list, so a missing connection has to be
// reported from here, by exception.
Connection &conexaoDaCentral(Connection *c)
{
    Connection *con = c ? c : Connection::defaultConnection();
    if (!con)
        throw EConciliacao(QStringLiteral("Não há conexão com o banco de dados."));
    return *con;
}

} // namespace

TStringList_CentralConciliacao::TStringList_CentralConciliacao(QObject *prOwner, int prCodigoCentral, Connection *c)
    : QObject(prOwner), m_c(conexaoDaCentral(c)), FCodigoCentral(prCodigoCentral)
{
    if (prCodigoCentral <= 0)
        throw EConciliacao(QStringLiteral("Número de central de conciliações inválido: %1").arg(prCodigoCentral));
    CriaTabelaTrabalho(m_c);
}

TStringList_CentralConciliacao::~TStringList_CentralConciliacao()
{
    // The queue is closed first: with FTransaction still set, DoSQL would only queue the delete
    // below and nothing would run it.
    FTransaction = false;
    FStringListTransaction.clear();
    try {
        DoSQL(QStringLiteral("delete from TMP_ZORV_CENTRAL_CONCILIACAO where BDCENTRAL = ?"), {FCodigoCentral});
    } catch (const std::exception &) {
        // The connection is gone: its temporary table went with it.
    }
}

bool TStringList_CentralConciliacao::TryGetValue(const QString &key, int &value) const
{
    auto it = m_valores.constFind(key);
    if (it == m_valores.constEnd())
        return false;
    value = it.value();
    return true;
}

// Must be called before m_valores changes. A nullopt records that the key was absent, so that
// undoing removes it again.
void TStringList_CentralConciliacao::lembraAntes(const QString &key)
{
    if (!FTransaction)
        return;
    auto it = m_valores.constFind(key);
    m_antes.emplace_back(key, it == m_valores.constEnd() ? std::nullopt : std::optional<int>(it.value()));
}

void TStringList_CentralConciliacao::SetValue(const QString &Key, int Value)
{
    const TChaveLadoConciliacao k = TChaveLadoConciliacao::Parse(Key);
    // The hash decides between update and insert. It already reflects queued changes, so a second
    // SetValue of a new key in the same queue becomes an update that follows its insert.
    if (m_valores.contains(Key))
        DoSQL(sqlUpdatePendente(), {Value, FCodigoCentral, k.empresa, k.chave, k.lado});
    else
        DoSQL(sqlInsertPendente(), {FCodigoCentral, k.empresa, k.chave, k.lado, Value});
    lembraAntes(Key);
    m_valores.insert(Key, Value);
}

void TStringList_CentralConciliacao::Delete(const QString &Key)
{
    const TChaveLadoConciliacao k = TChaveLadoConciliacao::Parse(Key);
    DoSQL(sqlDeletePendente(), {FCodigoCentral, k.empresa, k.chave, k.lado});
    if (m_valores.contains(Key)) {
        lembraAntes(Key);
        m_valores.remove(Key);
    }
}

void TStringList_CentralConciliacao::StartTransaction()
{
    if (FTransaction)
        EndTransaction();
    FStringListTransaction.clear();
    m_antes.clear();
    FTransaction = true;
}

bool TStringList_CentralConciliacao::EndTransaction()
{
    if (!FTransaction) {
        FStringListTransaction.clear();
        m_antes.clear();
    }
    FTransaction = false;
    std::vector<Comando> fila;
    // Queue and old values move into locals after the flag is cleared, so the object is ready for
    // a new queue whether the run succeeds or throws.
    fila.swap(FStringListTransaction);
    std::vector<std::pair<QString, std::optional<int>>> antes;
    antes.swap(m_antes);
    m_ultimoErro.clear();
    if (fila.empty())
        return true;
    try {
        Transaction tx(m_c);
        for (const Comando &cmd : fila)
            executa(cmd);
        tx.commit();
        return true;
    } catch (const std::exception &e) {
        // Back to the dictionary of before the queue: the first value
        // remembered for a key is the one it had then.
        for (auto it = antes.rbegin(); it != antes.rend(); ++it) {
            // Walking backwards lets the oldest value win: a key going 1, 0, 2 in one queue
            // recorded 1 and then 0, so 0 is put back first and 1 last.
            if (it->second)
                m_valores.insert(it->first, *it->second);
            else
                m_valores.remove(it->first);
        }
        m_ultimoErro = QString::fromUtf8(e.what());
        DlgWarOk(m_ultimoErro);
        return false;
    }
}

void TStringList_CentralConciliacao::executa(const Comando &cmd)
{
    Sql::prepared(m_c, cmd.sql).exec(cmd.params);
}

void TStringList_CentralConciliacao::DoSQL(const QString &prSQL, const QVariantList &params)
{
    Comando cmd{prSQL.trimmed(), params};
    if (!cmd.sql.endsWith(u';'))
        cmd.sql.append(u';');
    if (FTransaction)
        FStringListTransaction.push_back(std::move(cmd));
    else
        executa(cmd);
}

QStringList TStringList_CentralConciliacao::FilaSQL() const
{
    QStringList r;
    for (const Comando &c : FStringListTransaction)
        r << c.sql;
    return r;
}

void TStringList_CentralConciliacao::ExcluiDaTabela(const QStringList &keys)
{
    Transaction tx(m_c);
    // Every mark of the centre (the keys are distinct and all of them in the
    // dictionary): one statement instead of one per side.
    if (!FTransaction && keys.size() == Count() && std::all_of(keys.cbegin(), keys.cend(), [&](const QString &k) { return ContainsKey(k); }) &&
        QSet<QString>(keys.cbegin(), keys.cend()).size() == keys.size()) {
        // Equal to deleting key by key only while no queue is open, since queued marks are in the
        // hash but not yet in the table.
        Sql::exec(m_c, QStringLiteral("delete from TMP_ZORV_CENTRAL_CONCILIACAO where BDCENTRAL = ?"), {FCodigoCentral});
        tx.commit();
        return;
    }
    Sql::Statement &del = Sql::prepared(m_c, sqlDeletePendente());
    for (const QString &key : keys) {
        // A malformed key throws here, before the commit.
        const TChaveLadoConciliacao k = TChaveLadoConciliacao::Parse(key);
        del.exec({FCodigoCentral, k.empresa, k.chave, k.lado});
    }
    tx.commit();
}

void TStringList_CentralConciliacao::RemoveDoDicionario(const QStringList &keys)
{
    // No statement runs and nothing is recorded for undoing; keys not in the hash are ignored.
    for (const QString &key : keys)
        m_valores.remove(key);
}

} // namespace zorv
