/*
 * Turns the pending marks of a reconciliation centre into a plan and then writes that plan to the
 * entries. Prepara only reads: it matches the loaded rows against the pending marks and collects
 * the changed sides, their audit lines and their keys. Aplica then works inside one transaction:
 * cached notes first, then the audit records, then the updates of the entries and the deletion of
 * the applied keys. The marks held in memory are dropped only after the commit, so a failed apply
 * leaves them there for another attempt.
 */
#include "reconciliation/AplicaConciliacao.h"

#include "reconciliation/uParametersList.h"
#include "reconciliation/uStringList_CentralConciliacao.h"
#include "reconciliation/uZORV_EMPRESAS_TOBSMGR.h"

#include "platform/accounting/MarcasConciliacao.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/db/SqlProvider.h"
#include "platform/db/TLogEvent.h"
#include "platform/db/Transaction.h"

#include <QScopedValueRollback>

#include <exception>
#include <map>

namespace zorv {

// --- audit lines -------------------------------------------------------------------

void TListaLogConciliacao::Adiciona(int empresa, const QString &linha, const QString &chave)
{
    // The lookup goes by the text alone and ignores empresa. Lines of two companies stay apart
    // because LinhaLogConciliacao puts the company number into the text.
    auto it = m_indice.constFind(linha);
    if (it != m_indice.constEnd()) {
        QString &chaves = m_itens[size_t(it.value())]->FChaves;
        chaves += QStringLiteral(", ");
        chaves += chave;
        return;
    }
    // The index holds the position the new object is about to take, so it must be read before the
    // push_back.
    m_indice.insert(linha, int(m_itens.size()));
    m_itens.push_back(std::make_unique<TObjChaves>(empresa, linha, chave));
}

QString NomeEstadoLogConciliacao(int estado)
{
    switch (estado) {
    case scConciliadoBase:
    case scConciliadoProcesso: return QStringLiteral("Conciliado");
    case scNaoConciliadoBase:
    case scNaoConciliadoProcesso: return QStringLiteral("Não conciliado");
    case scPendenteBase:
    case scPendenteProcesso: return QStringLiteral("Pendente");
    default: return QString();
    }
}

QString LinhaLogConciliacao(int empresa, int base, int novo)
{
    // For company 12, base 1 and novo 3 this gives "Empresa: 12 Conciliado: [DE: Não conciliado]
    // <-> [PARA: Conciliado]".
    return QStringLiteral("Lançamento alterado > Empresa: %1 Conciliado: [DE: %2] <-> [PARA: %3]")
        .arg(empresa)
        .arg(NomeEstadoLogConciliacao(base), NomeEstadoLogConciliacao(novo));
}

QStringList CortaChavesLog(const QString &chaves, int tamanho)
{
    // The centre's audit lines cut their keys as every other mark does.
    return CortaChavesMarcas(chaves, tamanho);
}

int EstadoGravadoLado(const QVariant &flag, int pendente, int lado)
{
    // Not reconciled: NULL, empty, or a text beginning with F (as the
    // centre's select reads it).
    const QString texto = flag.isNull() ? QString() : flag.toString();
    // The flag wins over the pending bit: a side flagged "T" counts as reconciled even if its bit
    // is set.
    if (!texto.isEmpty() && texto.at(0).toUpper() != u'F')
        return scConciliadoBase;
    // lado + 1 turns the side into its bit. With pendente = 2, lado 1 is pending (2 & 2) while
    // lado 0 is not (2 & 1 = 0).
    if (pendente & (lado + 1))
        return scPendenteBase;
    return scNaoConciliadoBase;
}

// --- the apply ---------------------------------------------------------------------

TAplicaConciliacao::TAplicaConciliacao(Connection &c, TStringList_CentralConciliacao &pendentes,
                                       TZORV_EMPRESAS_TOBSMGR *notas)
    : m_c(c), m_pendentes(pendentes), m_notas(notas)
{
}

TAplicaConciliacao::~TAplicaConciliacao() = default;

void TAplicaConciliacao::progresso(const QString &rotulo, int posicao, int maximo) const
{
    if (m_progresso)
        m_progresso(rotulo, posicao, maximo);
}

std::vector<TLinhaAplicacao> TAplicaConciliacao::LinhasDoDataSet(ClientDataSet &ds)
{
    std::vector<TLinhaAplicacao> linhas;
    linhas.reserve(size_t(ds.RecordCount()));
    // The walk moves the cursor of the data set the grid shows, so the current record is noted
    // here and restored after the loop.
    const int recNo = ds.GetRecNo();
    for (ds.First(); !ds.EOF(); ds.Next()) {
        TLinhaAplicacao l;
        l.empresa = int(ds.FN("BDCODEMP").AsInteger());
        l.chave = ds.FN("BDCHAVE").AsInteger();
        l.debCre = int(ds.FN("BDDEBCRE").AsInteger());
        l.valor = ds.FN("BDVALOR").AsCurrency();
        l.conciliado = int(ds.FN("BDCONCILIADO").AsInteger());
        l.conciliadoBase = int(ds.FN("BDCONCILIADOBASE").AsInteger());
        l.tipoConc = int(ds.FN("BDTIPOCONC").AsInteger());
        linhas.push_back(l);
    }
    if (recNo > 0)
        ds.SetRecNo(recNo);
    return linhas;
}

TPlanoAplicacao TAplicaConciliacao::Prepara(const std::vector<TLinhaAplicacao> &linhas) const
{
    TPlanoAplicacao plano;
    // Recorded now, because PerguntarDiferenca is static and sees nothing but the plan.
    plano.pendentesVaziosNoInicio = m_pendentes.Count() == 0;
    plano.notasAlteradas = m_notas && m_notas->HasChanges();
    const QHash<QString, int> &pendentes = m_pendentes.Valores();
    const int total = int(linhas.size());
    int n = 0;
    for (const TLinhaAplicacao &l : linhas) {
        ++n;
        // The second condition guarantees a closing report: 12000 rows report at 5000, 10000 and
        // 12000, and 3 rows report once.
        if (n % C_LOTE_APLICACAO == 0 || n == total)
            progresso(QStringLiteral("Aguarde, conciliando os lançamentos. (%1)").arg(n), n, total);
        // The sums cover every row reconciled in the centre, so they are taken before the test
        // below skips rows that bring no change.
        if (l.conciliado == scConciliadoProcesso) {
            if (l.debCre == 0)
                plano.somaDebito += l.valor;
            else
                plano.somaCredito += l.valor;
        }
        const QString chaveLado = TChaveLadoConciliacao::Texto(l.empresa, l.chave, l.debCre);
        auto it = pendentes.constFind(chaveLado);
        if (it == pendentes.constEnd() || it.value() == l.conciliadoBase)
            continue;
        // The change, its audit line and its side key are added together. Aplica relies on this:
        // each key it deletes from the pending marks belongs to a change it has written.
        plano.alteracoes.push_back({l.empresa, l.chave, l.debCre, l.conciliadoBase, it.value()});
        plano.log.Adiciona(l.empresa, LinhaLogConciliacao(l.empresa, l.conciliadoBase, it.value()),
                           QString::number(l.chave));
        plano.chaves << chaveLado;
    }
    return plano;
}

bool TAplicaConciliacao::PerguntarDiferenca(const TPlanoAplicacao &plano)
{
    // Debits of 100 against credits of 100 need no question; 100 against 80 do, unless the plan
    // holds nothing but notes.
    if (plano.somaDebito == plano.somaCredito)
        return false;
    // Only notes to save: nothing of the entries is at stake.
    if (plano.alteracoes.empty() && plano.pendentesVaziosNoInicio && plano.notasAlteradas)
        return false;
    return true;
}

void TAplicaConciliacao::GravaLog(Connection &c, const TListaLogConciliacao &lista, TLogEvent &log)
{
    Transaction tx(c);
    log.ClearAcao();
    for (int i = 0; i < lista.Count(); ++i) {
        const TObjChaves &obj = lista.Item(i);
        if (obj.FChaves.trimmed().isEmpty())
            continue;
        // Each chunk becomes a record of its own that repeats the company and the description, so
        // it can be read without the others. Clearing after Gravar keeps one chunk's keys out of
        // the next record.
        for (const QString &pedaco : CortaChavesLog(obj.FChaves)) {
            log.SetEmpresaAtual(obj.FCodEmp);
            log.AddAcao(obj.FDesc);
            log.AddAcao(QStringLiteral("Chaves.: ") + pedaco.trimmed());
            log.Gravar(c);
            log.ClearAcao();
        }
    }
    tx.commit();
}

namespace {

// The reconciliation columns of an entry as stored.
struct ConciliacaoGravada {
    QVariant concD;
    QVariant concC;
    QVariant tipo;
    QVariant pendente;
};

// Gives a NULL flag the text "FALSE". Since the update writes both flags, a side that was NULL is
// stored as "FALSE" even when only the other side changed.
QString flagTexto(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("FALSE") : v.toString();
}

[[noreturn]] void lancamentoAlterado(int empresa, qint64 chave)
{
    throw EConciliacao(SqlProvider::changedByAnotherUser() +
                       QStringLiteral(" (empresa %1, lançamento %2).").arg(empresa).arg(chave));
}

// Reads the stored reconciliation of the entries of one company, in chunks.
void leConciliacaoGravada(Connection &c, int empresa, const std::vector<qint64> &chaves,
                          std::map<std::pair<int, qint64>, ConciliacaoGravada> &destino)
{
    // Full chunks share one SQL text and so can use a prepared statement; the remainder has its
    // own number of markers and runs as a plain query. 1200 keys make two prepared reads of 500
    // and one query of 200.
    constexpr qsizetype porConsulta = 500;
    const QString base = QStringLiteral("SELECT BDCHAVE, BDCONCD, BDCONCC, BDTIPOCONC, BDCONCILIACAOPENDENTE "
                                        "FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDCHAVE IN (%1)");
    for (size_t i = 0; i < chaves.size(); i += porConsulta) {
        const qsizetype n = qsizetype(std::min<size_t>(porConsulta, chaves.size() - i));
        QVariantList params{empresa};
        params.reserve(n + 1);
        for (qsizetype j = 0; j < n; ++j)
            params << chaves[i + size_t(j)];
        const QString sql = base.arg(Sql::marcadores(n));
        // Takes the cursor steps as functions so that both kinds of query fill the map the same
        // way. A key the database does not return gets no element, which the caller treats as a
        // deleted entry.
        auto le = [&](auto &&proximo, auto &&valor) {
            while (proximo())
                destino[{empresa, valor(0).toLongLong()}] = {valor(1), valor(2), valor(3), valor(4)};
        };
        if (n == porConsulta) {
            Sql::Statement &st = Sql::prepared(c, sql);
            st.exec(params);
            le([&] { return st.next(); }, [&](int k) { return st.value(k); });
            st.finish();
        } else {
            QSqlQuery q = Sql::query(c, sql, params);
            le([&] { return q.next(); }, [&](int k) { return q.value(k); });
        }
    }
}

} // namespace

// Groups the changes by entry, reads what is stored, then updates each entry under the condition
// that it is still as read. It opens no transaction of its own and reports a conflict by throwing,
// so it must run inside the one of Aplica.
void TAplicaConciliacao::aplicaNaTransacao(const TPlanoAplicacao &plano)
{
    // Changes grouped per entry, in the order first met: an entry whose two
    // sides both hit the account gets one update carrying both.
    std::vector<std::pair<int, qint64>> ordem;
    // The pointers refer to elements of plano.alteracoes, which must not change while this map is
    // in use.
    std::map<std::pair<int, qint64>, std::vector<const TAlteracaoLado *>> porLancamento;
    std::map<int, std::vector<qint64>> chavesPorEmpresa;
    for (const TAlteracaoLado &a : plano.alteracoes) {
        auto &lista = porLancamento[{a.empresa, a.chave}];
        // An empty list means the entry is met for the first time, so ordem and the keys to read
        // hold it once even when both sides changed.
        if (lista.empty()) {
            ordem.emplace_back(a.empresa, a.chave);
            chavesPorEmpresa[a.empresa].push_back(a.chave);
        }
        lista.push_back(&a);
    }

    std::map<std::pair<int, qint64>, ConciliacaoGravada> gravadas;
    for (const auto &[empresa, chaves] : chavesPorEmpresa)
        leConciliacaoGravada(m_c, empresa, chaves, gravadas);

    const Dialect d = m_c.dialect();
    // The four old values in the WHERE make the update miss if another session wrote the entry
    // after it was read. The comparison has to be null-safe, because a plain "=" never matches a
    // column that holds NULL.
    Sql::Statement &update = Sql::prepared(
        m_c, QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDCONCD = ?, BDCONCC = ?, BDTIPOCONC = ?, "
                            "BDCONCILIACAOPENDENTE = ? WHERE BDCODEMP = ? AND BDCHAVE = ? AND ") +
                 d.nullSafeEquals(QStringLiteral("BDCONCD")) + QStringLiteral(" AND ") +
                 d.nullSafeEquals(QStringLiteral("BDCONCC")) + QStringLiteral(" AND ") +
                 d.nullSafeEquals(QStringLiteral("BDTIPOCONC")) + QStringLiteral(" AND ") +
                 d.nullSafeEquals(QStringLiteral("BDCONCILIACAOPENDENTE")));

    int n = 0;
    const int total = int(ordem.size());
    for (const auto &k : ordem) {
        auto g = gravadas.find(k);
        if (g == gravadas.end())
            lancamentoAlterado(k.first, k.second);
        const ConciliacaoGravada &antes = g->second;
        const int pendenteAntes = antes.pendente.toInt();
        QString concD = flagTexto(antes.concD), concC = flagTexto(antes.concC);
        int pendente = pendenteAntes;
        int tipo = antes.tipo.toInt();
        // Each side is checked against the values as read, not against the running ones, so the
        // first side's change cannot disturb the check of the second. Flags, bits and kind do
        // carry over from one side to the next.
        for (const TAlteracaoLado *a : porLancamento[k]) {
            // The side must still stand as the centre loaded it.
            if (EstadoGravadoLado(a->lado == 0 ? antes.concD : antes.concC, pendenteAntes, a->lado) != a->base)
                lancamentoAlterado(a->empresa, a->chave);
            // Pending and not reconciled both store a false flag; only the bit below tells them
            // apart.
            const QString flag = Dialect::boolText(a->novo == scConciliadoProcesso);
            (a->lado == 0 ? concD : concC) = flag;
            const int bit = a->lado + 1;
            // Touches this side's bit alone: with pendente = 3, reconciling the debit side gives 3
            // & ~1 = 2, and the credit side stays pending.
            pendente = a->novo == scPendenteProcesso ? (pendente | bit) : (pendente & ~bit);
            // The kind from the flags as the entry will store them.
            tipo = TLancamentoMGR::getTipoConciliacao(nullptr, false, concC, concD, QString::number(a->empresa),
                                                      QString::number(a->chave),
                                                      a->lado == 0 ? QStringLiteral("BDCONCD") : QStringLiteral("BDCONCC"),
                                                      false, QString::number(tipo), &m_c);
        }
        // The values follow the markers in order: four new values, the two key columns, then the
        // four old values.
        const int linhas = update.exec({concD, concC, tipo, pendente, k.first, k.second, antes.concD, antes.concC,
                                        antes.tipo, antes.pendente});
        if (linhas != 1)
            lancamentoAlterado(k.first, k.second);
        ++n;
        if (n % C_LOTE_APLICACAO == 0 || n == total)
            progresso(QStringLiteral("Salvando os lançamentos..."), n, total);
    }

    progresso(QStringLiteral("Finalizando a conciliação..."), 0, int(plano.chaves.size()));
    // Deletes the rows within the transaction; the dictionary in memory keeps the keys until
    // Aplica has committed.
    m_pendentes.ExcluiDaTabela(plano.chaves);
    progresso(QStringLiteral("Finalizando a conciliação..."), int(plano.chaves.size()), int(plano.chaves.size()));
}

QString TAplicaConciliacao::Aplica(const TPlanoAplicacao &plano)
{
    try {
        progresso(QStringLiteral("Salvando os lançamentos..."), 0, int(plano.alteracoes.size()));
        // Declared inside the try block, so an exception destroys the uncommitted transaction
        // before the handler returns the message.
        Transaction tx(m_c);
        // The cached notes go in with the marks; their own audit stays off
        // (the apply's records describe the change).
        if (m_notas && m_notas->HasChanges()) {
            // Restores the previous setting when the block ends, also when CommitRetanning throws.
            QScopedValueRollback<bool> semLog(m_notas->FGravaLog, false);
            m_notas->CommitRetanning();
        }
        TLogEvent proprio(TAcaoLog::Alteracao, QStringLiteral("ZORV_EMPRESAS_TLAN"), 0);
        // The writer set by the screen comes first, then that of the notes manager, and the local
        // one only when neither exists.
        TLogEvent &log = m_log ? *m_log : m_notas ? m_notas->FLogEvent : proprio;
        GravaLog(m_c, plano.log, log);
        aplicaNaTransacao(plano);
        tx.commit();
        progresso(QStringLiteral("Conciliação gravada."), int(plano.chaves.size()), int(plano.chaves.size()));
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    // Reached only after a successful commit, since the handler above returns. Moving either step
    // before the commit would lose state that a rollback could not bring back.
    if (m_notas)
        m_notas->ConfirmarCommitRetanning();
    m_pendentes.RemoveDoDicionario(plano.chaves);
    return QString();
}

} // namespace zorv
