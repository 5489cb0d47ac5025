// The trash of deleted entries (TLancamentoMGR.h, "trash of deleted
// entries"): copying an entry in at deletion, bringing it back, deleting it
// for good.
//
// Rows move between a live table and its trash table with INSERT … SELECT
// over the columns both tables have, read from the database's own catalog
// (SchemaInfo), so every column travels as stored — money as its exact
// integer, dates and texts untouched — and nothing passes through the
// program. The table names come from the fixed list below; the values
// (company, keys, who and when) are bound.

#include "platform/accounting/TLancamentoMGR.h"

#include "platform/accounting/Carimbo.h"

#include "platform/accounting/TContabilizacaoMGR.h"
#include "platform/accounting/TTransacaoContabil.h"
#include "platform/db/Dialect.h"
#include "platform/db/KeyService.h"
#include "platform/db/SchemaInfo.h"
#include "platform/db/Sql.h"
#include "platform/db/TLogEvent.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/Guarda.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/Periods.h"
#include "platform/services/TInconsistencias_QZM.h"
#include "platform/services/VerificacaoBloqueio.h"

#include <QDateTime>
#include <QSet>

#include <map>
#include <set>

namespace zorv {

namespace {

// Besides naming the table, this text identifies the counter of deletion keys and the table in the
// log of permanent deletions.
const QString &tabelaLixeira()
{
    static const QString t = QStringLiteral("ZORV_LX_EMPRESAS_TLAN");
    return t;
}

// Deletion keys: one counter for the whole database (the trash's key is the
// deletion key alone), kept under company 0.
constexpr int kEmpresaChaveExclusao = 0;

// The columns of viva that lixeira also has, in viva's order.
QStringList colunasComuns(Connection &c, const QString &viva, const QString &lixeira)
{
    // The returned list serves both sides of an INSERT … SELECT, so target and source columns line
    // up by position whatever order each table declares them in. A column present on one side only
    // is left out. Names go into the SQL text, where they cannot be bound, hence the identifier
    // test.
    QSet<QString> lx;
    for (const ColumnInfo &ci : SchemaInfo::columns(c, lixeira))
        lx.insert(ci.name);
    QStringList out;
    for (const ColumnInfo &ci : SchemaInfo::columns(c, viva))
        if (lx.contains(ci.name) && Dialect::isIdentifier(ci.name))
            out << ci.name;
    // An empty list would produce an INSERT with no columns, so it stops here with both table
    // names in the message.
    if (out.isEmpty())
        throw EDatabase(QStringLiteral("As tabelas %1 e %2 não têm colunas em comum.").arg(viva, lixeira));
    return out;
}

// "A, B, C" with BDCHAVE (and, in the entry, the recovered mark) replaced.
QString listaSelecao(const QStringList &colunas, bool recuperando)
{
    // When recovering, BDCODEMP, BDCHAVE, BDDATA becomes "BDCODEMP, CAST(? AS INTEGER), BDDATA".
    // Positions must not shift, as the INSERT side keeps the original names. The placeholder
    // stands before the one in the WHERE clause, so callers bind the new key first and the
    // deletion key second.
    QStringList l;
    for (const QString &col : colunas) {
        if (recuperando && col == QLatin1String("BDCHAVE"))
            l << QStringLiteral("CAST(? AS INTEGER)");
        else if (recuperando && col == QLatin1String("BDRECLIXEIRA"))
            l << QStringLiteral("'TRUE'");
        else
            l << col;
    }
    return l.join(QStringLiteral(", "));
}

// Used for the user who deleted: user 0 is stored as NULL, not as a number.
QVariant nuloSeZero(int v) { return v == 0 ? QVariant() : QVariant(v); }

// One entry in the trash, as the checks and the audit need it.
struct Lixo {
    // Identifies one deletion, not one entry: the same company and key can be in the trash under
    // several of these.
    qint64 chaveExclusao = 0;
    Lancamento l;
    int ladoFilial = 0; // BDTIPOLANCFILIAL, which the direct calls do not carry
};

// Reads the entry and its splits by deletion key and gives nullopt when the row is gone. Callers
// use that to skip keys already recovered or deleted.
std::optional<Lixo> lerLixo(Connection &c, qint64 chaveExclusao)
{
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDCODEMP, BDCHAVE, BDDATA, BDDEBITO, BDCODTERCEIROD, BDCREDITO, "
                                            "BDCODTERCEIROC, BDVALOR, BDCONTABILIZACAO, BDTIPOLAN, BDCODPLAPADRAO, BDCODHIST, "
                                            "BDCODTPHI, BDTRANSACAO, BDTIPOLANCFILIAL FROM ZORV_LX_EMPRESAS_TLAN "
                                            "WHERE BDCHAVEEXCLUSAO = ?"),
                             {chaveExclusao});
    if (!q.next())
        return std::nullopt;
    Lixo x;
    x.chaveExclusao = chaveExclusao;
    Lancamento &l = x.l;
    l.empresa = q.value(0).toInt();
    l.chave = q.value(1).toLongLong();
    l.data = Dialect::toDate(q.value(2));
    l.debito = q.value(3).toInt();
    l.terceiroDebito = q.value(4).toInt();
    l.credito = q.value(5).toInt();
    l.terceiroCredito = q.value(6).toInt();
    l.valor = Currency::fromRaw(q.value(7).toLongLong());
    l.contabilizacao = q.value(8).toInt();
    l.tipoLancamento = q.value(9).toInt();
    l.plano = q.value(10).toInt();
    l.planoHistorico = q.value(11).toInt();
    l.historico = q.value(12).toInt();
    // A NULL here reads as 0, which the recovery takes as belonging to no transaction.
    l.transacao = q.value(13).toLongLong();
    x.ladoFilial = q.value(14).toInt();
    // Releases the first statement before a second one runs on the same connection.
    q.finish();
    QSqlQuery r = Sql::query(c,
                             QStringLiteral("SELECT BDDEBCRE, BDCODCENTRO, BDCODTPCC, BDVALOR, BDPERCENTUAL "
                                            "FROM ZORV_LX_EMPRESAS_TLCC WHERE BDCHAVEEXCLUSAO = ? "
                                            "ORDER BY BDDEBCRE, BDCODCENTRO, BDCODTPCC"),
                             {chaveExclusao});
    while (r.next())
        l.rateios.push_back(RateioCentroCusto{r.value(0).toInt(), r.value(1).toInt(), r.value(2).toInt(),
                                              Currency::fromRaw(r.value(3).toLongLong()), r.value(4).toDouble()});
    return x;
}

// Tests the live table only. The deletion uses it to see that there is something to copy, the
// recovery to see whether the old key is taken.
bool existeLancamento(Connection &c, int empresa, qint64 chave)
{
    return Sql::scalar(c, QStringLiteral("SELECT 1 FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDCHAVE = ?"),
                       {empresa, chave})
        .isValid();
}

// Removes the trash rows of a deletion key (satellites first, so nothing
// depends on the cascades).
void apagaLixo(Connection &c, qint64 chaveExclusao)
{
    // Walks the list backwards, the reverse of the order in which the copies are inserted, and
    // removes the entry's own row last. It opens no transaction: both callers already hold one, so
    // a failure halfway is not committed.
    const auto &tabelas = TLancamentoMGR::TabelasLixeira();
    for (auto it = tabelas.rbegin(); it != tabelas.rend(); ++it)
        Sql::prepared(c, QStringLiteral("DELETE FROM %1 WHERE BDCHAVEEXCLUSAO = ?").arg(it->second)).exec({chaveExclusao});
    Sql::prepared(c, QStringLiteral("DELETE FROM ZORV_LX_EMPRESAS_TLAN WHERE BDCHAVEEXCLUSAO = ?")).exec({chaveExclusao});
}

// Writes the trash row back under chave (the transaction is the caller's)
// and adds its effect to delta.
void devolve(Connection &c, const Lixo &x, qint64 chave, DeltaSaldos &delta)
{
    // The order matters: the entry goes in before its satellites, the balance effect is read from
    // the rows just inserted, and the trash is emptied last because every INSERT here selects from
    // it.
    const QStringList cols = colunasComuns(c, TLancamentoMGR::Tabela(), tabelaLixeira());
    Sql::prepared(c, QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLAN (%1) SELECT %2 FROM ZORV_LX_EMPRESAS_TLAN "
                                    "WHERE BDCHAVEEXCLUSAO = ?")
                         .arg(cols.join(QStringLiteral(", ")), listaSelecao(cols, true)))
        .exec({chave, x.chaveExclusao});
    // A satellite with no trash rows for this deletion simply copies nothing, so there is no need
    // to ask first which ones the entry had.
    for (const auto &[viva, lixeira] : TLancamentoMGR::TabelasLixeira()) {
        const QStringList c2 = colunasComuns(c, viva, lixeira);
        Sql::prepared(c, QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 WHERE BDCHAVEEXCLUSAO = ?")
                             .arg(viva, c2.join(QStringLiteral(", ")), listaSelecao(c2, true), lixeira))
            .exec({chave, x.chaveExclusao});
    }
    // The same readers the deletion took the entry out with.
    const std::optional<ImagemLancamento> img = TLancamentoMGR::LerImagem(c, x.l.empresa, chave);
    // Read under the new key, so this only finds the entry after the INSERT above. The sign +1
    // adds the entry and each split to the balances; the delta is only collected here and the
    // caller applies it.
    if (img) {
        delta.addLancamento(*img, +1);
        for (const ImagemRateio &r : TLancamentoMGR::LerRateios(c, x.l.empresa, chave))
            delta.addRateio(*img, r, +1);
    }
    apagaLixo(c, x.chaveExclusao);
}

// Shows the key the entry had when deleted; the recovery adds the new key to the line when it
// differs.
QString descreve(const Lancamento &l)
{
    return QStringLiteral("Lançamento: %1, data %2, valor %3").arg(l.chave).arg(formatDMY(l.data), l.valor.toString());
}

} // namespace

// Pairs of live and trash satellite tables. The entry's own table is not among them, as it is
// handled apart at each step. Copying in, bringing back and removing all follow this list, so a
// new pair is picked up by the three. Its live table needs BDCODEMP and BDCHAVE, its trash table
// BDCHAVEEXCLUSAO.
const std::vector<std::pair<QString, QString>> &TLancamentoMGR::TabelasLixeira()
{
    static const std::vector<std::pair<QString, QString>> t = {
        {QStringLiteral("ZORV_EMPRESAS_TLCC"), QStringLiteral("ZORV_LX_EMPRESAS_TLCC")},
        {QStringLiteral("ZORV_EMPRESAS_TLAN_COMPL"), QStringLiteral("ZORV_LX_EMPRESAS_TLAN_COMPL")},
        {QStringLiteral("ZORV_EMPRESAS_TLANNE"), QStringLiteral("ZORV_LX_EMPRESAS_TLANNE")},
        {QStringLiteral("ZORV_EMPRESAS_TLAN_Y570"), QStringLiteral("ZORV_LX_EMPRESAS_TLAN_Y570")},
        {QStringLiteral("ZORV_EMPRESAS_TLINCORP"), QStringLiteral("ZORV_LX_EMPRESAS_TLINCORP")},
        {QStringLiteral("ZORV_EMPRESAS_TLSUBCTA"), QStringLiteral("ZORV_LX_EMPRESAS_TLSUBCTA")},
        {QStringLiteral("ZORV_EMPRESAS_TLPR"), QStringLiteral("ZORV_LX_EMPRESAS_TLPR")},
        {QStringLiteral("ZORV_EMPRESAS_TLY620"), QStringLiteral("ZORV_LX_EMPRESAS_TLY620")},
        {QStringLiteral("ZORV_EMPRESAS_TLDESIF"), QStringLiteral("ZORV_LX_EMPRESAS_TLDESIF")},
        {QStringLiteral("ZORV_EMPRESAS_TLCARNELEAO"), QStringLiteral("ZORV_LX_EMPRESAS_TLCARNELEAO")},
    };
    return t;
}

// Copies the entry and its satellites to the trash and returns the deletion key, or 0 when the
// entry does not exist. It leaves the live rows in place, so it has to run before the caller
// deletes them.
qint64 TLancamentoMGR::GravaLixeira(Connection &c, int empresa, qint64 chave)
{
    if (!existeLancamento(c, empresa, chave))
        return 0;
    Transaction tx(c);
    const qint64 chaveExclusao = KeyService::reserve(c, kEmpresaChaveExclusao, tabelaLixeira(), 1);
    const QStringList cols = colunasComuns(c, Tabela(), tabelaLixeira());
    // The same column list fills both places marked %1. The deletion key is the first column and
    // the first bound value, followed by the company and key of the WHERE clause.
    Sql::prepared(c, QStringLiteral("INSERT INTO ZORV_LX_EMPRESAS_TLAN (BDCHAVEEXCLUSAO, %1) SELECT CAST(? AS INTEGER), %1 "
                                    "FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDCHAVE = ?")
                         .arg(cols.join(QStringLiteral(", "))))
        .exec({chaveExclusao, empresa, chave});
    // Who and when are written by a second statement on the new trash row, so they replace
    // whatever the copy put in those columns.
    const Carimbo ca = Carimbo::agora();
    Sql::prepared(c, QStringLiteral("UPDATE ZORV_LX_EMPRESAS_TLAN SET BDCODUSUEXCLUSAO = ?, BDDATAEXCLUSAO = ?, "
                                    "BDHORAEXCLUSAO = ? WHERE BDCHAVEEXCLUSAO = ?"))
        .exec({nuloSeZero(ca.usuario), ca.data, ca.hora, chaveExclusao});
    // Every satellite row gets the deletion key of the entry, which is all that ties it to this
    // copy afterwards.
    for (const auto &[viva, lixeira] : TabelasLixeira()) {
        const QStringList c2 = colunasComuns(c, viva, lixeira);
        Sql::prepared(c, QStringLiteral("INSERT INTO %1 (BDCHAVEEXCLUSAO, %2) SELECT CAST(? AS INTEGER), %2 FROM %3 "
                                        "WHERE BDCODEMP = ? AND BDCHAVE = ?")
                             .arg(lixeira, c2.join(QStringLiteral(", ")), viva))
            .exec({chaveExclusao, empresa, chave});
    }
    tx.commit();
    return chaveExclusao;
}

// Lists every trash copy of one entry, highest deletion key first. The order counts in a recovery
// without a deletion key: the first copy gets the old key if it is free, and the later ones get
// new keys.
QList<qint64> TLancamentoMGR::ChavesLixeira(Connection &c, int empresa, qint64 chave)
{
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDCHAVEEXCLUSAO FROM ZORV_LX_EMPRESAS_TLAN WHERE BDCODEMP = ? AND "
                                            "BDCHAVE = ? ORDER BY BDCHAVEEXCLUSAO DESC"),
                             {empresa, chave});
    QList<qint64> out;
    while (q.next())
        out << q.value(0).toLongLong();
    return out;
}

// Recovers a single copy through the bulk method, with an item such as "1;250;7" for company 1,
// key 250, deletion key 7. No block checker or transaction keeper is passed, so only Valida can
// refuse the entry. Refusals and failures become an ELancamento; success returns the key now in
// use.
qint64 TLancamentoMGR::RecuperarLixeira(qint64 chaveExclusao)
{
    TInconsistencias_QZM lista;
    lista.SetSilencioso(true);
    Connection &c = GetConnection();
    const std::optional<Lixo> x = lerLixo(c, chaveExclusao);
    if (!x)
        throw ELancamento(QStringLiteral("O lançamento não está na lixeira."));
    if (RecuperarLancamentosLixeira(nullptr, x->l.empresa,
                                    {QStringLiteral("%1;%2;%3").arg(x->l.empresa).arg(x->l.chave).arg(chaveExclusao)},
                                    nullptr, &lista, nullptr) != 1) {
        // The item names one deletion key, so the result is 1 or 0, and on 0 the reasons are in
        // the list as error items.
        QStringList erros;
        for (const TItemInconsistencia &i : lista.Itens())
            if (i.tipo == tiErro)
                erros << i.texto;
        throw ELancamento(erros.join(QLatin1Char('\n')));
    }
    // The key it came back under: the only line of information, when it changed.
    qint64 chave = x->l.chave;
    // The key travels as a JSON number, a double, which holds whole numbers exactly up to 2^53.
    for (const TItemInconsistencia &i : lista.Itens())
        if (i.tipo == tiInformativo && i.detalhes.contains(QLatin1String("CHAVE")))
            chave = qint64(i.detalhes.value(QLatin1String("CHAVE")).toDouble());
    return chave;
}

// Works in three stages: turn the items into deletion keys, check each entry, then write all
// accepted ones in one transaction. A bad item or refused entry is reported and the rest go on,
// but a failure while writing gives up the whole batch and returns 0. The result is otherwise the
// number of entries recovered.
int TLancamentoMGR::RecuperarLancamentosLixeira(QObject *, int empresa, const QStringList &lista,
                                                TVerificadorBloqueio *bloqueio, TInconsistencias_QZM *inconsistencias,
                                                TTransacaoContabil *transacao)
{
    Connection &c = GetConnection();
    // With no list to write to, messages are dropped and the caller only has the returned count.
    auto erro = [inconsistencias](const QString &texto) {
        if (inconsistencias)
            inconsistencias->Add_Erro(texto);
    };

    // The trash rows asked for, in the list's order, each once.
    std::vector<qint64> chavesExclusao;
    // The set spots repeats while the vector keeps the order asked for. "1;250" and "1;250;7" may
    // both lead to deletion key 7, which is then recovered once.
    std::set<qint64> vistas;
    for (const QString &item : lista) {
        // An item is "company;key" or "company;key;deletion key". value() gives an empty text for
        // a missing field, so its conversion fails instead of reading out of range; okExc starts
        // true because the third field is optional.
        const QStringList p = item.split(QLatin1Char(';'));
        bool okEmp = false, okChave = false, okExc = true;
        const int emp = p.value(0).trimmed().toInt(&okEmp);
        const qint64 chave = p.value(1).trimmed().toLongLong(&okChave);
        const qint64 exc = p.size() > 2 ? p.value(2).trimmed().toLongLong(&okExc) : 0;
        if (p.size() < 2 || p.size() > 3 || !okEmp || !okChave || !okExc) {
            erro(QStringLiteral("O item \"%1\" da lista de recuperação não é válido.").arg(item));
            continue;
        }
        QList<qint64> achadas;
        // A given deletion key must match the company and key beside it, otherwise nothing is
        // recovered for the item. Without one, or with 0, every copy of the entry is taken.
        if (exc > 0) {
            const std::optional<Lixo> x = lerLixo(c, exc);
            if (x && x->l.empresa == emp && x->l.chave == chave)
                achadas << exc;
        } else {
            achadas = ChavesLixeira(c, emp, chave);
        }
        if (achadas.isEmpty())
            erro(QStringLiteral("O lançamento %1 da empresa %2 não está na lixeira.").arg(chave).arg(emp));
        for (qint64 k : achadas)
            if (vistas.insert(k).second)
                chavesExclusao.push_back(k);
    }

    // Checks before anything is written: a refused entry stays in the trash.
    std::vector<Lixo> aceitos;
    // The checker is kept quiet during the loop, since refusals are gathered in the list. Its
    // earlier setting is remembered here and put back when the block below ends, also if a check
    // throws.
    const bool mostrava = bloqueio ? bloqueio->ShowMessages() : false;
    if (bloqueio)
        bloqueio->SetShowMessages(false);
    {
        auto restaura = aoSair([&] {
            if (bloqueio)
                bloqueio->SetShowMessages(mostrava);
        });
        for (qint64 k : chavesExclusao) {
            std::optional<Lixo> x = lerLixo(c, k);
            if (!x)
                continue;
            // An empty reason means accepted. The block checker is only asked about entries that
            // passed this, so the first reason found is the one reported.
            QString motivo = Valida(x->l, x->ladoFilial);
            if (motivo.isEmpty() && bloqueio) {
                TVerificacaoBloqueio v;
                v.empresa = x->l.empresa;
                v.dataInicial = x->l.data;
                v.dataFinal = x->l.data;
                // Account 0 means the side is absent. With debit 110 and credit 0, only account
                // 110 and the debit participant are checked, and the period is the single day of
                // the entry.
                for (int conta : {x->l.debito, x->l.credito})
                    if (conta != 0)
                        v.contas << conta;
                if (x->l.debito != 0)
                    v.participantes << x->l.terceiroDebito;
                if (x->l.credito != 0)
                    v.participantes << x->l.terceiroCredito;
                if (bloqueio->Verificar(v))
                    motivo = bloqueio->MensagemBloqueio();
            }
            if (!motivo.isEmpty()) {
                erro(QStringLiteral("O lançamento %1 da empresa %2 não foi recuperado: %3")
                         .arg(x->l.chave)
                         .arg(x->l.empresa)
                         .arg(motivo));
                continue;
            }
            aceitos.push_back(std::move(*x));
        }
    }
    if (aceitos.empty())
        return 0;

    struct Novo {
        int empresa;
        qint64 antiga, nova;
    };
    // Kept outside the try block because the key changes are only announced after the writing has
    // succeeded.
    std::vector<Novo> chavesNovas;
    try {
        Transaction tx(c);
        DeltaSaldos delta;
        std::map<int, QStringList> linhas;
        std::set<std::pair<int, qint64>> transacoes;
        for (const Lixo &x : aceitos) {
            qint64 chave = x.l.chave;
            // Tested entry by entry inside the transaction, so rows returned earlier in this loop
            // count too. If key 250 is free and has copies 7 and 4, copy 7 comes back as 250 and
            // copy 4 then finds it taken and gets a new key.
            if (existeLancamento(c, x.l.empresa, chave)) {
                chave = TContabilizacaoMGR::GetChaveLancamento(c, x.l.empresa, 1, true);
                chavesNovas.push_back({x.l.empresa, x.l.chave, chave});
            }
            devolve(c, x, chave, delta);
            // Lines are grouped by company, and the heading is added when a company's list is
            // still empty, so each company gets one log record however many entries it has.
            QStringList &ls = linhas[x.l.empresa];
            if (ls.isEmpty())
                ls << QStringLiteral("Recuperação de lançamentos da lixeira");
            ls << descreve(x.l) + (chave != x.l.chave ? QStringLiteral(", recuperado com a chave %1").arg(chave) : QString());
            if (x.l.transacao > 0)
                transacoes.insert({x.l.empresa, x.l.transacao});
        }
        // Applied once for all entries and before the commit, so balances and entries change
        // together.
        delta.aplicar(c);
        for (const auto &[emp, ls] : linhas)
            Logger(c).log(TAcaoLog::Processo, Tabela(), emp > 0 ? emp : empresa, ls);
        // The closed marks of the transactions the entries came back into,
        // in this transaction when the keeper works on this connection.
        const bool mesmaConexao = transacao && &transacao->GetConnection() == &c;
        // On this connection the marks are updated before the commit and belong to the same
        // transaction. A keeper on another connection could not see the uncommitted rows, so it
        // runs after the commit. Either way the transactions are added first and updated in one
        // call.
        if (mesmaConexao) {
            for (const auto &[emp, t] : transacoes)
                transacao->AddTransacoesExcluidas(emp, t);
            transacao->UpdateTransacoesLancExcluidos();
        }
        tx.commit();
        if (transacao && !mesmaConexao) {
            for (const auto &[emp, t] : transacoes)
                transacao->AddTransacoesExcluidas(emp, t);
            transacao->UpdateTransacoesLancExcluidos();
        }
    } catch (const std::exception &e) {
        erro(QStringLiteral("Não foi possível recuperar os lançamentos da lixeira: %1").arg(QString::fromUtf8(e.what())));
        return 0;
    }
    // The CHAVE detail is what RecuperarLixeira reads back to learn the new key.
    if (inconsistencias)
        for (const Novo &n : chavesNovas)
            inconsistencias->Add_Informativo(
                QStringLiteral("O lançamento %1 da empresa %2 foi recuperado com a chave %3, pois a chave %1 já está em uso.")
                    .arg(n.antiga)
                    .arg(n.empresa)
                    .arg(n.nova),
                true, nullptr, 0, QJsonObject{{QStringLiteral("CHAVE"), double(n.nova)}});
    return int(aceitos.size());
}

// Deletes trash copies for good and returns how many were found. Missing keys are skipped, and so
// is a repeated one, whose row is already gone the second time. Balances are left alone because no
// live entry changes.
int TLancamentoMGR::ExcluirLixeira(const QList<qint64> &chavesExclusao)
{
    if (chavesExclusao.isEmpty())
        return 0;
    Connection &c = GetConnection();
    Transaction tx(c);
    std::map<int, QStringList> linhas;
    int n = 0;
    for (qint64 k : chavesExclusao) {
        // Read before the removal, as the log line needs the entry's key, date and amount, and its
        // company to group by.
        const std::optional<Lixo> x = lerLixo(c, k);
        if (!x)
            continue;
        apagaLixo(c, k);
        QStringList &ls = linhas[x->l.empresa];
        if (ls.isEmpty())
            ls << QStringLiteral("Exclusão definitiva de lançamentos da lixeira");
        ls << descreve(x->l);
        ++n;
    }
    // Logged before the commit, one record per company, against the trash table rather than the
    // live one.
    for (const auto &[emp, ls] : linhas)
        Logger(c).log(TAcaoLog::Exclusao, tabelaLixeira(), emp, ls);
    tx.commit();
    return n;
}

} // namespace zorv
