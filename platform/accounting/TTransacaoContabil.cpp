/*
 * Tracks one accounting transaction in memory and keeps its closed mark in the database in step
 * with its entries. Totais is the common source: it sums the stored entries, and the methods that
 * load, update or recompute a transaction take their figures from it. SetTransacao fills
 * FRecordTransacao, the screen works on that record, and UpdateTransacao writes the outcome and
 * reads the totals again. Deletions are collected by AddTransacoesExcluidas and settled later by
 * UpdateTransacoesLancExcluidos, while RecalculaMarcas does a similar job for callers that have no
 * keeper object.
 */
#include "platform/accounting/TTransacaoContabil.h"
#include "platform/rtl/ListaInteiros.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TEmpresasMGR.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"

#include <set>
#include <utility>
#include <stdexcept>

namespace zorv {

namespace {

// Callers rely on the list not being empty: they build an IN (...) from it, and several take
// emps.first() as the company of an excluded entry.
QList<int> lista(const QString &empresas)
{
    const QList<int> l = TEmpresasMGR::ListaEmpresas(empresas);
    if (l.isEmpty())
        throw std::invalid_argument("Nenhuma empresa informada para a transação.");
    return l;
}

// The whole text has to be a number: " 15 " gives 15, while "15a" or an empty text throws. Zero
// and negative numbers pass, so the caller tests for them.
qint64 numeroTransacao(const QString &texto)
{
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    if (!ok)
        throw std::invalid_argument(QStringLiteral("Transação inválida: \"%1\".").arg(texto).toStdString());
    return n;
}

// A null mark becomes an empty text and so counts as open. Case and outer spaces do not matter.
bool fechada(const QVariant &v) { return v.toString().trimmed().toUpper() == QLatin1String("TRUE"); }

} // namespace

TTransacaoContabil::TTransacaoContabil(QObject *owner) : QObject(owner) {}

Connection &TTransacaoContabil::GetConnection() const
{
    // A connection set by SetConnection wins over the owner's. The keeper holds a plain pointer
    // and does not delete it, so it must outlive its use here.
    if (m_connection)
        return *m_connection;
    return ConexaoDoDono(parent());
}

void TTransacaoContabil::LimpaRecordTransacao() { FRecordTransacao = TRecordTransacao{}; }

TotaisTransacao TTransacaoContabil::Totais(Connection &c, const QList<int> &empresas, qint64 transacao,
                                           qint64 chaveExcluida)
{
    TotaisTransacao t;
    // The untouched result has no entries, so both fechada and balanceada() are false for it.
    if (empresas.isEmpty() || transacao <= 0)
        return t;
    QString sql = QStringLiteral("SELECT BDCODEMP, BDCHAVE, BDDEBITO, BDCREDITO, BDVALOR, BDTRANFECHADA, BDDATA, "
                                 "BDDATAEXTEMPORANEO, BDCONTABILIZACAO, BDTIPOLAN FROM ZORV_EMPRESAS_TLAN "
                                 "WHERE BDCODEMP IN (%1) AND BDTRANSACAO = ?")
                      .arg(Sql::marcadores(empresas.size()));
    // Values are bound by position: the companies, then the transaction number, then the company
    // and key of the excluded entry.
    QVariantList params = valores(empresas);
    params << transacao;
    if (chaveExcluida > 0) {
        sql += QStringLiteral(" AND NOT (BDCODEMP = ? AND BDCHAVE = ?)");
        params << empresas.first() << chaveExcluida;
    }
    // No ORDER BY: sorting by key would make the planner walk every entry
    // of the companies by their primary key instead of taking the few of
    // the transaction from its index. The latest entry is found by key.
    QSqlQuery q = Sql::query(c, sql, params);
    std::set<int> companhias;
    bool todasFechadas = true;
    // Pairs compare by key first and then by company, so when two companies have an entry with the
    // same key, the higher company code wins: (10, 3) beats (10, 2). Starting at -1 lets an entry
    // with key 0 count too.
    std::pair<qint64, int> chaveExtemporaneo{-1, 0}, chaveLivro{-1, 0};
    while (q.next()) {
        const std::pair<qint64, int> chave{q.value(1).toLongLong(), q.value(0).toInt()};
        ++t.quantidade;
        companhias.insert(q.value(0).toInt());
        const Currency valor = moedaDaColuna(q.value(4));
        // An entry with both accounts adds its value to both sides. One such entry of 100, plus 60
        // with a debit account alone and 60 with a credit account alone, gives 160 on each side
        // and balances.
        if (q.value(2).toInt() > 0)
            t.debito += valor;
        if (q.value(3).toInt() > 0)
            t.credito += valor;
        if (!fechada(q.value(5)))
            todasFechadas = false;
        const QDate data = Dialect::toDate(q.value(6));
        if (data.isValid() && (!t.data.isValid() || data > t.data))
            t.data = data;
        // What the latest entry (by key) that has it says.
        const QDate extemporaneo = Dialect::toDate(q.value(7));
        if (extemporaneo.isValid() && chave > chaveExtemporaneo) {
            t.dataExtemporaneo = extemporaneo;
            chaveExtemporaneo = chave;
        }
        // An entry with a null book is passed over, so an older entry that has one can still
        // supply it. Without any, contabilizacao stays -1.
        if (!q.value(8).isNull() && chave > chaveLivro) {
            t.contabilizacao = q.value(8).toInt();
            chaveLivro = chave;
        }
        if (TLancamentoMGR::EhTipoOnline(q.value(9).toInt()))
            t.online = true;
    }
    t.empresas = int(companhias.size());
    // todasFechadas starts true and would remain so with no rows; the count keeps an empty
    // transaction from being reported as closed.
    t.fechada = t.quantidade > 0 && todasFechadas;
    return t;
}

qint64 TTransacaoContabil::GetTransacaoAbertaUsuario(const QString &empresas, qint64 transacaoIgnorada, int usuario)
{
    const QList<int> emps = lista(empresas);
    Connection &c = GetConnection();
    // The user's transactions not marked closed, the one of the latest entry first.
    // The open-transaction conditions stay word for word those of the
    // partial index IX_TLAN_TRANSACAO_ABERTA: SQLite takes a partial index
    // only for a statement that repeats its condition, and without it this
    // look-up, run after every post, walks the company's numbered entries.
    // The index tests the mark as written; the case-blind test after it
    // leaves out a closed mark written in lower case too.
    QString sql = QStringLiteral("SELECT BDTRANSACAO, MAX(BDCHAVE) AS ULTIMA FROM ZORV_EMPRESAS_TLAN "
                                 "WHERE BDCODEMP IN (%1) AND BDCODUSU = ? AND BDTRANSACAO > 0 "
                                 "AND (BDTRANFECHADA IS NULL OR BDTRANFECHADA <> 'TRUE') "
                                 "AND (BDTRANFECHADA IS NULL OR UPPER(BDTRANFECHADA) <> 'TRUE')")
                      .arg(Sql::marcadores(emps.size()));
    QVariantList params = valores(emps);
    params << usuario;
    if (transacaoIgnorada > 0) {
        sql += QStringLiteral(" AND BDTRANSACAO <> ?");
        params << transacaoIgnorada;
    }
    // Grouping gives one row per transaction, ordered by the user's newest entry in it. Twenty
    // candidates at most go on to the costlier check with Totais.
    sql += QStringLiteral(" GROUP BY BDTRANSACAO ORDER BY ULTIMA DESC") + Dialect(c.kind()).limit(20);
    QList<qint64> candidatas;
    {
        QSqlQuery q = Sql::query(c, sql, params);
        while (q.next())
            candidatas << q.value(0).toLongLong();
    }
    for (qint64 t : candidatas) {
        // A transaction of a generated entry is changed by its own routine,
        // and one that balances is not left open (its marks lag behind).
        const TotaisTransacao tot = Totais(c, emps, t);
        // The query above saw this user's entries alone, whereas Totais adds up everyone's in
        // these companies. A transaction completed by another user therefore balances here and is
        // not offered.
        if (!tot.online && !tot.balanceada())
            return t;
    }
    return 0;
}

bool TTransacaoContabil::SetTransacao(const QString &empresas, qint64 transacao, qint64 chaveExcluida, const QDate &data,
                                      const QDate &dataExtemporaneo, int contabilizacao, bool usarInformados)
{
    if (transacao <= 0) {
        LimpaRecordTransacao();
        return false;
    }
    const QList<int> emps = lista(empresas);
    const TotaisTransacao t = Totais(GetConnection(), emps, transacao, chaveExcluida);
    TRecordTransacao r;
    r.Transacao = transacao;
    r.VlrDebito = t.debito;
    r.VlrCredito = t.credito;
    r.TranFechadaAtu = r.TranFechadaAnt = t.fechada;
    r.PodeFechar = true;
    r.QtdRegistros = t.quantidade;
    r.TranOnline = t.online;
    r.TranEntreEmp = t.empresas > 1;
    const bool semLancamentos = t.quantidade == 0;
    // A given date wins when usarInformados is set or there are no entries. With 10 March given
    // and 5 March stored, the result is 10 March with usarInformados and 5 March without it; with
    // nothing stored it is 10 March either way. The extemporaneous date and the book follow the
    // same rule.
    r.DataLancAtu = (data.isValid() && (usarInformados || semLancamentos)) ? data : t.data;
    r.DataExtemporaneoAtu = (dataExtemporaneo.isValid() && (usarInformados || semLancamentos)) ? dataExtemporaneo
                                                                                               : t.dataExtemporaneo;
    r.ContabilizacaoAtu = (contabilizacao >= 0 && (usarInformados || semLancamentos)) ? contabilizacao : t.contabilizacao;
    // Both sides start out equal, after any given values have been applied, so a later difference
    // between them comes from a change made after loading.
    r.DataLancAnt = r.DataLancAtu;
    r.DataExtemporaneoAnt = r.DataExtemporaneoAtu;
    r.ContabilizacaoAnt = r.ContabilizacaoAtu;
    // The record is replaced as a whole at the end. If the company list or the query throws, the
    // previous transaction stays current, and fields not set above take their defaults, such as
    // zero for VlrDebitoAnt.
    FRecordTransacao = r;
    return !semLancamentos;
}

bool TTransacaoContabil::GetPertenceGrupoResultado(bool apenasOutros, const QString &empresas, qint64 transacao,
                                                   qint64 chave)
{
    if (transacao <= 0)
        return false;
    const QList<int> emps = lista(empresas);
    // The account of each side in the entry's chart (the company's when the
    // entry names none).
    QString sql = QStringLiteral(
                      "SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN L "
                      "LEFT JOIN TEMPRESAS E ON E.BDCODEMP = L.BDCODEMP "
                      "JOIN PLANOS_TPLA P ON P.BDCODPLAPADRAO = COALESCE(L.BDCODPLAPADRAO, E.BDCODPLAPADRAO) "
                      "AND (P.BDCODTPLA = L.BDDEBITO OR P.BDCODTPLA = L.BDCREDITO) "
                      "WHERE L.BDCODEMP IN (%1) AND L.BDTRANSACAO = ? AND P.BDGRUPOCTA > 2")
                      .arg(Sql::marcadores(emps.size()));
    QVariantList params = valores(emps);
    params << transacao;
    // The entry is identified by company and key together, so an entry with the same key in
    // another company of the list is still looked at.
    if (apenasOutros && chave > 0) {
        sql += QStringLiteral(" AND NOT (L.BDCODEMP = ? AND L.BDCHAVE = ?)");
        params << emps.first() << chave;
    }
    // An entry whose two accounts are both in result groups is counted twice by the join, which
    // does no harm because the count is merely compared with zero.
    return Sql::scalar(GetConnection(), sql, params).toLongLong() > 0;
}

bool TTransacaoContabil::UpdateTransacao(const QString &empresas, const QString &transacao, bool fecha,
                                         const QDate &dataLancAtu, const QDate &dataLancAnt,
                                         const QDate &dataExtemporaneoAtu, int contabilizacaoAtu)
{
    const QList<int> emps = lista(empresas);
    const qint64 numero = numeroTransacao(transacao);
    if (numero <= 0)
        return false;
    Connection &c = GetConnection();
    const QString emLista = Sql::marcadores(emps.size());
    Transaction tx(c);

    // Date and book move the kept balances: through the entry manager.
    const bool mudaData = dataLancAnt.isValid() && dataLancAtu.isValid() && dataLancAtu != dataLancAnt;
    // A book outside 0 to 2, such as the -1 that means none, leaves the stored books as they are.
    const bool mudaLivro = contabilizacaoAtu >= 0 && contabilizacaoAtu <= 2;
    if (mudaData || mudaLivro) {
        // The conditions are joined with OR, so an entry is loaded when its date or its book
        // differs. Their values are appended in the same order as their placeholders, date before
        // book.
        QStringList condicoes;
        QVariantList params = valores(emps);
        params << numero;
        if (mudaData) {
            condicoes << QStringLiteral("BDDATA <> ?");
            params << Dialect::dateValue(dataLancAtu);
        }
        if (mudaLivro) {
            condicoes << QStringLiteral("BDCONTABILIZACAO <> ?");
            params << contabilizacaoAtu;
        }
        TLancamentoMGR mgr(nullptr);
        // The manager has to work on the connection that holds tx; otherwise its changes would not
        // be part of this transaction or be seen by the Totais call below.
        mgr.SetConnection(&c);
        mgr.SetEmpresaLog(emps.first());
        mgr.CommandText(QStringLiteral("SELECT * FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP IN (%1) AND BDTRANSACAO = ? AND (%2)")
                            .arg(emLista, condicoes.join(QStringLiteral(" OR "))),
                        eaNone, false, params);
        for (mgr.First(); !mgr.EOF(); mgr.Next()) {
            mgr.Edit();
            // An entry may have been loaded for its book alone, so each field is compared again
            // and written where it really differs.
            if (mudaData && mgr.FN("BDDATA").AsDate() != dataLancAtu)
                mgr.FN("BDDATA").SetAsDate(dataLancAtu);
            if (mudaLivro && mgr.FN("BDCONTABILIZACAO").AsInteger() != contabilizacaoAtu)
                mgr.FN("BDCONTABILIZACAO").SetAsInteger(contabilizacaoAtu);
            mgr.Post();
        }
        if (mgr.UpdatesPending())
            mgr.Commit();
    }

    // The extemporaneous date is the transaction's: every entry carries it.
    {
        // The SET placeholders come before those of the WHERE clause, so these two values must
        // precede the companies and the number.
        QVariantList params{Dialect::dateValue(dataExtemporaneoAtu), Dialect::boolText(dataExtemporaneoAtu.isValid())};
        params << valores(emps) << numero;
        Sql::exec(c,
                  QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDDATAEXTEMPORANEO = ?, BDLANCAEXTEMPORANEO = ? "
                                 "WHERE BDCODEMP IN (%1) AND BDTRANSACAO = ?")
                      .arg(emLista),
                  params);
    }

    // The closed mark follows what the entries add up to now.
    const TotaisTransacao t = Totais(c, emps, numero);
    // A wish to close is not enough: with debits of 500 and credits of 450 the entries are marked
    // open and the method returns false, even when fecha is true.
    const bool fechar = fecha && t.balanceada();
    {
        QVariantList params{Dialect::boolText(fechar)};
        params << valores(emps) << numero;
        Sql::exec(c, QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDTRANFECHADA = ? WHERE BDCODEMP IN (%1) AND BDTRANSACAO = ?").arg(emLista),
                  params);
    }
    tx.commit();

    // The record changes after the commit, so an exception before that leaves it as it was. It is
    // also left alone when it holds another transaction.
    if (FRecordTransacao.Transacao == numero) {
        FRecordTransacao.VlrDebito = t.debito;
        FRecordTransacao.VlrCredito = t.credito;
        FRecordTransacao.QtdRegistros = t.quantidade;
        FRecordTransacao.TranFechadaAtu = fechar;
        FRecordTransacao.TranOnline = t.online;
        FRecordTransacao.TranEntreEmp = t.empresas > 1;
    }
    return fechar;
}

bool TTransacaoContabil::RecarregaTotais(const QString &empresas)
{
    if (!TemTransacao())
        return false;
    const TotaisTransacao t = Totais(GetConnection(), lista(empresas), FRecordTransacao.Transacao);
    FRecordTransacao.VlrDebito = t.debito;
    FRecordTransacao.VlrCredito = t.credito;
    FRecordTransacao.QtdRegistros = t.quantidade;
    // This is the mark as stored on the entries, not whether they balance; the method reads and
    // writes nothing back.
    FRecordTransacao.TranFechadaAtu = t.fechada;
    FRecordTransacao.TranOnline = t.online;
    FRecordTransacao.TranEntreEmp = t.empresas > 1;
    return true;
}

void TTransacaoContabil::RetiraLancamentoDosTotais()
{
    // Subtract before clearing: a debit total of 300 with a loaded value of 100 becomes 200. Since
    // the loaded values are then zero, a second call takes nothing more away.
    FRecordTransacao.VlrDebito -= FRecordTransacao.VlrDebitoAnt;
    FRecordTransacao.VlrCredito -= FRecordTransacao.VlrCreditoAnt;
    FRecordTransacao.VlrDebitoAnt = Currency();
    FRecordTransacao.VlrCreditoAnt = Currency();
}

bool TTransacaoContabil::RecalculaTransacao(const QString &empresas, qint64 transacao)
{
    if (transacao <= 0)
        return false;
    const QList<int> emps = lista(empresas);
    Connection &c = GetConnection();
    Transaction tx(c);
    const TotaisTransacao t = Totais(c, emps, transacao);
    // Unlike UpdateTransacao, no wish to close is asked for: the balance alone decides. With no
    // entries left the result is false and the update matches no row.
    const bool fechar = t.balanceada();
    QVariantList params{Dialect::boolText(fechar)};
    params << valores(emps) << transacao;
    Sql::exec(c,
              QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDTRANFECHADA = ? WHERE BDCODEMP IN (%1) AND BDTRANSACAO = ?")
                  .arg(Sql::marcadores(emps.size())),
              params);
    tx.commit();
    if (FRecordTransacao.Transacao == transacao) {
        FRecordTransacao.VlrDebito = t.debito;
        FRecordTransacao.VlrCredito = t.credito;
        FRecordTransacao.QtdRegistros = t.quantidade;
        FRecordTransacao.TranFechadaAtu = fechar;
    }
    return fechar;
}

void TTransacaoContabil::AddTransacoesExcluidas(int empresa, qint64 transacao)
{
    if (empresa <= 0 || transacao <= 0)
        return;
    // The same pair is kept once, so deleting several entries of one transaction leads to a single
    // recomputation.
    const auto par = std::make_pair(empresa, transacao);
    for (const auto &p : m_excluidas)
        if (p == par)
            return;
    m_excluidas.push_back(par);
}

int TTransacaoContabil::UpdateTransacoesLancExcluidos()
{
    // The list is taken over before the work starts, and clear() gives the moved-from vector a
    // defined, empty state for the next round of deletions.
    const auto pendentes = std::move(m_excluidas);
    m_excluidas.clear();
    int n = 0;
    for (const auto &[empresa, transacao] : pendentes) {
        // A head office numbers the transactions of its branches: recompute
        // over the group of the entry's company.
        QStringList grupo;
        for (int e : GrupoNumeracao(GetConnection(), empresa))
            grupo << QString::number(e);
        RecalculaTransacao(grupo.join(QLatin1Char(',')), transacao);
        ++n;
    }
    return n;
}

QList<int> TTransacaoContabil::GrupoNumeracao(Connection &c, int empresa)
{
    const QVariant matriz = Sql::scalar(c, QStringLiteral("SELECT BDCODMATRIZ FROM TEMPRESAS WHERE BDCODEMP = ?"), {empresa});
    // A null or zero head office means the company heads its own group. If company 13 names 12 as
    // its head and 14 does too, asking for 13, 14 or 12 gives 12, 13, 14.
    const int cabeca = matriz.toInt() > 0 ? matriz.toInt() : empresa;
    QList<int> grupo{cabeca};
    QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDCODEMP FROM TEMPRESAS WHERE BDCODMATRIZ = ? ORDER BY BDCODEMP"), {cabeca});
    // A head office may name itself in BDCODMATRIZ; it is already first in the list and must not
    // appear twice.
    while (q.next())
        if (q.value(0).toInt() != cabeca)
            grupo << q.value(0).toInt();
    return grupo;
}

bool TTransacaoContabil::RecalculaMarcas(Connection &c, int empresa, qint64 transacao)
{
    if (empresa <= 0 || transacao <= 0)
        return false;
    const QList<int> grupo = GrupoNumeracao(c, empresa);
    Transaction tx(c);
    const bool fechar = Totais(c, grupo, transacao).balanceada();
    QVariantList params{Dialect::boolText(fechar)};
    // The mark is bound twice, once for SET and once for the comparison at the end. Null marks
    // need their own test in the statement, because <> is not true for null in SQL.
    params << valores(grupo) << transacao << Dialect::boolText(fechar);
    // Only the entries whose mark changes are written.
    Sql::exec(c,
              QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDTRANFECHADA = ? WHERE BDCODEMP IN (%1) AND BDTRANSACAO = ? "
                             "AND (BDTRANFECHADA IS NULL OR BDTRANFECHADA <> ?)")
                  .arg(Sql::marcadores(grupo.size())),
              params);
    tx.commit();
    return fechar;
}

} // namespace zorv
