/*
 * Tells whether the entries of a company are locked in a period, and creates and removes those
 * locks. A lock is a TBLOQLAN_EMPRESA row plus four optional lists (screens, users, accounts,
 * participants), where an empty list means no restriction of that kind. consulta turns a filter
 * into SQL and its parameters; getBloqueio runs it in the manager's dataset, while Bloqueios runs
 * it on a given connection and serves ExisteBloqueio and VerificaPeriodoLancamento, which goes on
 * to ask the archive. Bloquear and Desbloquear change the five tables and the log inside one
 * Transaction.
 */
#include "platform/accounting/TBloqLanMGR.h"
#include "platform/rtl/ListaInteiros.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TArquivamentoContabil.h"
#include "platform/db/Dialect.h"
#include "platform/db/KeyService.h"
#include "platform/db/Sql.h"
#include "platform/db/TLogEvent.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/Periods.h"

#include <QDateTime>
#include <QStringList>

#include <stdexcept>

namespace zorv {

namespace {

// Used for the key counter and the log; the SQL texts name the table themselves.
const QString kTabelaBloqueios = QStringLiteral("TBLOQLAN_EMPRESA");

QList<int> semRepetir(const QList<int> &valores)
{
    // Keeps the first occurrence and the order, so {5, 3, 5} gives {5, 3} and a list table
    // receives one row per value. The linear search suits the short lists of a lock.
    QList<int> out;
    for (int v : valores)
        if (!out.contains(v))
            out << v;
    return out;
}

[[noreturn]] void recusarBloqueio(const QString &texto) { throw std::invalid_argument(texto.toStdString()); }

// One of the lists of a lock: empty (the lock covers everything) or meeting
// the condition.
QString listaVaziaOu(const QString &tabela, const QString &condicao)
{
    // condicao must refer to the list's row as X, and the outer query must call the lock L. The
    // condition is inserted once, so each "?" in it takes exactly one parameter, while the table
    // name fills both places of %1.
    return QStringLiteral(" AND (NOT EXISTS (SELECT 1 FROM %1 X WHERE X.BDCODBLE = L.BDCODBLE)"
                          " OR EXISTS (SELECT 1 FROM %1 X WHERE X.BDCODBLE = L.BDCODBLE AND %2))")
        .arg(tabela, condicao);
}

} // namespace

TBloqLanMGR::TBloqLanMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName,
                         const QString &tableName, TDataBaseType dbType, TTypePost typePost, const QString &keyField)
    : TDAOFactory(owner, dataModuleName, dataSetName, tableName, dbType, typePost, keyField)
{
}

TBloqLanMGR *TBloqLanMGR::CreateMgr(QObject *owner, bool editing)
{
    return new TBloqLanMGR(owner,
                           frameworkDataModule(editing),
                           QStringLiteral("tbTBloqLan"));
}

// The placeholders are positional: each block must append its parameters in the order its "?"
// appear in the text, and params must arrive empty. A criterion left out of the filter adds no
// condition, so locks restricted by that criterion are found as well.
QString TBloqLanMGR::consulta(const TFiltroBloqueio &filtro, QVariantList &params)
{
    if (filtro.empresas.isEmpty())
        recusarBloqueio(QStringLiteral("Informe as empresas para verificar os bloqueios de lançamentos."));
    const QDate inicio = filtro.dataInicial;
    const QDate fim = filtro.dataFinal.isValid() ? filtro.dataFinal : filtro.dataInicial;
    if (!inicio.isValid() || fim < inicio)
        recusarBloqueio(QStringLiteral("Informe um período válido para verificar os bloqueios de lançamentos."));

    QString sql = QStringLiteral("SELECT L.* FROM TBLOQLAN_EMPRESA L WHERE L.BDCODEMP IN (%1)"
                                 " AND L.BDDATAINICIAL <= ? AND L.BDDATAFINAL >= ?")
                      .arg(Sql::marcadores(filtro.empresas.size()));
    for (int e : filtro.empresas)
        params << e;
    // End first, then start, to match the overlap test: a lock of 10/05 to 20/05 is found for
    // 20/05 to 31/05 but not for 21/05 to 31/05.
    params << Dialect::dateValue(fim) << Dialect::dateValue(inicio);

    const QString tela = filtro.tela.trimmed();
    if (!tela.isEmpty()) {
        // The list holds codes of TBLOQLAN rows, so the screen name is matched there, ignoring
        // case. The parenthesis of EXISTS stays open for the optional system test and is closed
        // when the text is handed to listaVaziaOu.
        QString recurso = QStringLiteral("EXISTS (SELECT 1 FROM TBLOQLAN B WHERE B.BDCODBLQ = X.BDCODBLQ"
                                         " AND UPPER(B.BDRECURSO) = UPPER(?)");
        params << tela;
        if (filtro.sistema > 0) {
            // A TBLOQLAN row with system 0 matches whichever system is asked for.
            recurso += QStringLiteral(" AND B.BDCODSIS IN (0, ?)");
            params << filtro.sistema;
        }
        sql += listaVaziaOu(QStringLiteral("TBLOQLAN_EMPRESA_RECURSO"), recurso + QLatin1Char(')'));
    }
    if (filtro.usuario > 0) {
        sql += listaVaziaOu(QStringLiteral("TBLOQLAN_EMPRESA_USUARIO"), QStringLiteral("X.BDCODUSU = ?"));
        params << filtro.usuario;
    }
    if (!filtro.contas.isEmpty()) {
        // One account in common is enough: a lock on accounts 10 and 20 is found for {20, 30} and
        // not for {30}, while a lock without an account list is found for both.
        sql += listaVaziaOu(QStringLiteral("TBLOQLAN_EMPRESA_CONTA"),
                            QStringLiteral("X.BDCODTPLA IN (%1)").arg(Sql::marcadores(filtro.contas.size())));
        for (int conta : filtro.contas)
            params << conta;
    }
    // The list takes precedence over the single participante, which counts only when the list is
    // empty. There 0 is a real question, answered by locks with no participant list or with 0 in
    // it; a negative value leaves participants out of the query.
    if (!filtro.participantes.isEmpty()) {
        sql += listaVaziaOu(QStringLiteral("TBLOQLAN_EMPRESA_TERCEIRO"),
                            QStringLiteral("X.BDCODTER IN (%1)").arg(Sql::marcadores(filtro.participantes.size())));
        for (int participante : filtro.participantes)
            params << participante;
    } else if (filtro.participante >= 0) {
        sql += listaVaziaOu(QStringLiteral("TBLOQLAN_EMPRESA_TERCEIRO"), QStringLiteral("X.BDCODTER = ?"));
        params << filtro.participante;
    }
    // The order decides which lock the user is told about, since ExisteBloqueio reports the first
    // row.
    return sql + QStringLiteral(" ORDER BY L.BDCODEMP, L.BDDATAINICIAL, L.BDCODBLE");
}

bool TBloqLanMGR::getBloqueio(const TFiltroBloqueio &filtro)
{
    QVariantList params;
    const QString sql = consulta(filtro, params);
    CommandText(sql, eaNone, false, params);
    return !IsEmpty();
}

std::vector<TBloqueioEncontrado> TBloqLanMGR::Bloqueios(Connection &c, const TFiltroBloqueio &filtro)
{
    QVariantList params;
    const QString sql = consulta(filtro, params);
    std::vector<TBloqueioEncontrado> out;
    // Columns are fetched by name because SELECT L.* does not fix their positions.
    auto le = [&out](auto &q) {
        while (q.next())
            out.push_back({q.value(QStringLiteral("BDCODBLE")).toInt(), q.value(QStringLiteral("BDCODEMP")).toInt(),
                           Dialect::toDate(q.value(QStringLiteral("BDDATAINICIAL"))),
                           Dialect::toDate(q.value(QStringLiteral("BDDATAFINAL"))),
                           q.value(QStringLiteral("BDMOTIVO")).toString()});
    };
    // Asked before every posting, usually for one company and an entry's
    // few accounts and participants: those statements are parsed once per
    // connection. Longer lists (a batch's) are rarer and each list length is
    // a statement of its own, so they are not kept.
    constexpr qsizetype kCurtas = 4;
    // The size of each list changes the number of "?" and so the statement text. The limit bounds
    // how many texts a connection keeps; empty lists count as short, and five accounts are already
    // enough to take the other branch.
    if (filtro.empresas.size() <= kCurtas && filtro.contas.size() <= kCurtas && filtro.participantes.size() <= kCurtas) {
        Sql::Statement &q = Sql::prepared(c, sql);
        q.exec(params);
        le(q);
        // The statement stays with the connection, so its result is released here for the next
        // execution.
        q.finish();
    } else {
        QSqlQuery q = Sql::query(c, sql, params);
        le(q);
    }
    return out;
}

bool TBloqLanMGR::ExisteBloqueio(Connection &c, const TFiltroBloqueio &filtro, QString *mensagem)
{
    const std::vector<TBloqueioEncontrado> achados = Bloqueios(c, filtro);
    if (mensagem)
        *mensagem = achados.empty() ? QString() : MensagemBloqueio(achados.front());
    return !achados.empty();
}

QString TBloqLanMGR::MensagemBloqueio(const TBloqueioEncontrado &b)
{
    QString texto = QStringLiteral("Os lançamentos da empresa %1 estão bloqueados no período de %2 a %3 (bloqueio %4).")
                        .arg(b.empresa)
                        .arg(formatDMY(b.dataInicial), formatDMY(b.dataFinal))
                        .arg(b.codigo);
    // The reason is added after the markers of the main sentence are filled in, so a "%2" typed by
    // a user stays as it is.
    if (!b.motivo.trimmed().isEmpty())
        texto += QStringLiteral(" Motivo: %1").arg(b.motivo.trimmed());
    return texto;
}

// An empty result means that neither a lock nor an archive meets the period; otherwise it is the
// sentence to show. Locks are asked first, so when both apply the user reads about the lock.
QString TBloqLanMGR::VerificaPeriodoLancamento(Connection &c, int empresa, const QDate &dataInicial,
                                               const QDate &dataFinal, const QList<int> &contas,
                                               const QList<int> &participantes, const QString &tela, int usuario)
{
    TFiltroBloqueio filtro;
    filtro.empresas = {empresa};
    filtro.dataInicial = dataInicial;
    filtro.dataFinal = dataFinal;
    filtro.tela = tela;
    filtro.sistema = kSistemaContabil;
    // Without an explicit user the one signed in to the host is taken, so that locks meant for
    // certain users apply to the right person.
    filtro.usuario = usuario > 0 ? usuario : hostGlobals().WP_CODIGOUSUARIO;
    filtro.contas = contas;
    filtro.participante = 0; // no participant named: the entries have none
    // When this list has values, consulta ignores the 0 set above.
    filtro.participantes = participantes;
    QString motivo;
    if (ExisteBloqueio(c, filtro, &motivo))
        return motivo;
    // The returned bool is not needed: motivo comes back empty when nothing is archived. mostrar
    // is false because showing the text is left to the caller.
    TArquivamentoContabil::TemArquivamentoContabil(c, filtro.empresas, dataInicial, dataFinal, false, &motivo);
    return motivo;
}

int TBloqLanMGR::Bloquear(Connection &c, const TNovoBloqueio &b)
{
    if (b.empresa <= 0)
        recusarBloqueio(QStringLiteral("Informe a empresa do bloqueio de lançamentos."));
    // Unlike the queries, which read a missing final date as a single day, a new lock must give
    // both dates.
    if (!b.dataInicial.isValid() || !b.dataFinal.isValid())
        recusarBloqueio(QStringLiteral("Informe a data inicial e a data final do bloqueio de lançamentos."));
    if (b.dataFinal < b.dataInicial)
        recusarBloqueio(QStringLiteral("A data final do bloqueio de lançamentos é anterior à data inicial."));

    // From here to the commit the lock row, its lists and the log record form one unit; a lock
    // saved without its lists would cover far more than was asked.
    Transaction tx(c);
    // Codes are shared by every company; one written by other means is never reused.
    KeyService::ensureAbove(c, 0, kTabelaBloqueios,
                            Sql::scalar(c, QStringLiteral("SELECT MAX(BDCODBLE) FROM TBLOQLAN_EMPRESA")).toLongLong());
    // Reserved under company 0, the shared counter, so the code alone identifies a lock. The list
    // tables and Desbloquear rely on this, as they carry no company.
    const int codigo = int(KeyService::reserve(c, 0, kTabelaBloqueios));
    Sql::exec(c,
              QStringLiteral("INSERT INTO TBLOQLAN_EMPRESA (BDCODBLE, BDCODEMP, BDDATAINICIAL, BDDATAFINAL, BDCODUSU, "
                             "BDDATAHORA, BDMOTIVO) VALUES (?, ?, ?, ?, ?, ?, ?)"),
              {codigo, b.empresa, Dialect::dateValue(b.dataInicial), Dialect::dateValue(b.dataFinal),
               hostGlobals().WP_CODIGOUSUARIO, Dialect::timestampValue(QDateTime::currentDateTime()),
               b.motivo.trimmed().isEmpty() ? QVariant() : QVariant(b.motivo.trimmed())});

    // Table and column names are spliced into the SQL text, so they must remain constants of this
    // function; the values are bound.
    struct Lista {
        const char *tabela;
        const char *coluna;
        QList<int> valores;
        const char *rotulo;
    };
    // These are the tables consulta tests and Desbloquear empties: a new kind of list has to be
    // added in all three places. Repeated values are dropped before the insert.
    const Lista listas[] = {
        {"TBLOQLAN_EMPRESA_RECURSO", "BDCODBLQ", semRepetir(b.recursos), "Telas"},
        {"TBLOQLAN_EMPRESA_USUARIO", "BDCODUSU", semRepetir(b.usuarios), "Usuários"},
        {"TBLOQLAN_EMPRESA_CONTA", "BDCODTPLA", semRepetir(b.contas), "Contas"},
        {"TBLOQLAN_EMPRESA_TERCEIRO", "BDCODTER", semRepetir(b.participantes), "Participantes"},
    };

    TLogEvent log(TAcaoLog::Inclusao, kTabelaBloqueios, b.empresa);
    log.Add(QStringLiteral("Bloqueio %1 de lançamentos no período de %2 a %3.")
                .arg(codigo)
                .arg(formatDMY(b.dataInicial), formatDMY(b.dataFinal)));
    for (const Lista &l : listas) {
        // Writing no rows is what makes the lock general for this kind: with all four lists empty
        // it covers every entry of the company in the period.
        if (l.valores.isEmpty())
            continue;
        // Prepared once per table and executed for each value.
        Sql::Statement ins(c, QStringLiteral("INSERT INTO %1 (BDCODBLE, %2) VALUES (?, ?)")
                                  .arg(QString::fromLatin1(l.tabela), QString::fromLatin1(l.coluna)));
        for (int v : l.valores)
            ins.exec({codigo, v});
        // The labels contain accents ("Usuários") and are decoded as UTF-8, while the plain ASCII
        // table names can go through Latin-1.
        log.Add(QStringLiteral("%1: %2.").arg(QString::fromUtf8(l.rotulo), juntar(l.valores, u", ")));
    }
    if (!b.motivo.trimmed().isEmpty())
        log.Add(QStringLiteral("Motivo: %1").arg(b.motivo.trimmed()));
    log.Gravar(c);
    tx.commit();
    return codigo;
}

bool TBloqLanMGR::Desbloquear(Connection &c, int codigo)
{
    Transaction tx(c);
    // Company and dates are read first because the log record needs them after the row is gone.
    QSqlQuery q = Sql::query(
        c, QStringLiteral("SELECT BDCODEMP, BDDATAINICIAL, BDDATAFINAL FROM TBLOQLAN_EMPRESA WHERE BDCODBLE = ?"), {codigo});
    if (!q.next()) {
        tx.commit(); // nothing done; a caller's transaction goes on unharmed
        return false;
    }
    const int empresa = q.value(0).toInt();
    const QDate inicio = Dialect::toDate(q.value(1));
    const QDate fim = Dialect::toDate(q.value(2));
    q.finish();
    // The lists go before the lock row, the order a foreign key on BDCODBLE would require. They
    // must go together with it: emptying a list alone would widen the lock instead of lifting it.
    for (const char *tabela : {"TBLOQLAN_EMPRESA_RECURSO", "TBLOQLAN_EMPRESA_USUARIO", "TBLOQLAN_EMPRESA_CONTA",
                               "TBLOQLAN_EMPRESA_TERCEIRO", "TBLOQLAN_EMPRESA"})
        Sql::exec(c, QStringLiteral("DELETE FROM %1 WHERE BDCODBLE = ?").arg(QString::fromLatin1(tabela)), {codigo});
    // Logged under the company read from the row, since the caller gives only the code.
    TLogEvent log(TAcaoLog::Exclusao, kTabelaBloqueios, empresa);
    log.Add(QStringLiteral("Removido o bloqueio %1 de lançamentos do período de %2 a %3.")
                .arg(codigo)
                .arg(formatDMY(inicio), formatDMY(fim)));
    log.Gravar(c);
    tx.commit();
    return true;
}

} // namespace zorv
