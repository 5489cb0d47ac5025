/*
 * Builds the SQL for browsing migration runs and flips the reviewed mark of a single run. The SQL
 * methods never touch the database: each returns a statement with its values, which must stay in
 * the order of the question marks. The shared filter conditions expect the run table under the
 * alias TC. Only AlternaConferido takes a connection: it updates the row, reads it back through a
 * joined query and passes the result to LinhasAuditoria for the audit text. Nothing is kept
 * between calls.
 */
#include "integration/TCentralConferenciaMigracaoMGR.h"

#include "platform/db/SchemaInfo.h"
#include "platform/db/Sql.h"
#include "platform/db/TLogEvent.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/Excecao.h"

#include <QSqlQuery>

namespace zorv {

namespace {

// Serves the key lookup, the update and the error texts of AlternaConferido. The SELECT statements
// spell the table name out, so a rename has to reach them too.
const QString kTabelaExecucoesCentralMig = QStringLiteral("ZORV_EMP_TCONF_TLAN_MIGRACAO");

// The order is plan, code, company, run order, as in the WHERE clauses that take this list. All
// four are plain integers, so a swapped pair would bind without an error and address another run.
QVariantList chaveParamsCentralMig(const ChaveExecucaoMigracao &k)
{
    return {k.plano, k.codigo, k.empresa, k.ordem};
}

// The definition's columns with the run's own.
QString colunasExecucaoCentralMig()
{
    // SQLExecucoes puts its FROM right after this text, so both of its branches must define TM, TC
    // and U, and the final blank keeps the last column apart from FROM.
    return QStringLiteral(
        "SELECT TM.*, TC.BDCODEMP, TC.BDORDEM, TC.BDCODSTATUS, TC.BDCODUSUARIO, U.BDNOMUSU, "
        "TC.BDDATAEXECUTADO, TC.BDCONFERIDO ");
}

} // namespace

QString TCentralConferenciaMigracaoMGR::CondicaoDatas(const FiltroCentralMigracao &f, QVariantList &params)
{
    // The bounds are inclusive and independent. Each value is appended along with its question
    // mark, so call this only once the values of all earlier placeholders are in params.
    QString out;
    if (f.dataIni.isValid()) {
        out += QStringLiteral(" AND TC.BDDATAEXECUTADO >= ?");
        params << f.dataIni;
    }
    if (f.dataFim.isValid()) {
        out += QStringLiteral(" AND TC.BDDATAEXECUTADO <= ?");
        params << f.dataFim;
    }
    return out;
}

QString TCentralConferenciaMigracaoMGR::CondicaoStatus(const FiltroCentralMigracao &f)
{
    // The codes are constants, so they go in as text and need no bound values. With only sucesso
    // and naoRealizado set, the list becomes IN (1, 5).
    QStringList status;
    if (f.sucesso)
        status << QStringLiteral("1");
    if (f.inconsistente)
        status << QStringLiteral("2");
    if (f.naoRealizado)
        status << QStringLiteral("5");
    if (status.isEmpty())
        return QStringLiteral(" AND (TC.BDCODSTATUS IS NULL) ");
    // IN never matches a null status, so runs without one appear only through the branch above.
    // The closing blank matters because SQLExecucoes appends ORDER BY directly.
    return QStringLiteral(" AND (TC.BDCODSTATUS IN (") + status.join(QStringLiteral(", ")) + QStringLiteral(")) ");
}

SQLCentralMigracao TCentralConferenciaMigracaoMGR::SQLRaizes(const FiltroCentralMigracao &f)
{
    QVariantList params;
    // The date condition stands in both halves of the UNION, so its values are appended twice.
    // With both dates set, params holds start, end, start, end for the four question marks.
    const QString empresas = CondicaoDatas(f, params);
    const QString participantes = CondicaoDatas(f, params);
    // COUNT(*) without grouping gives a row even when nothing matches, so the outer WHERE drops a
    // half whose count is 0. BDORDEMNO only fixes the order of the two roots.
    const QString sql =
        QStringLiteral("SELECT R.BDIMPORTACAO_DE FROM ("
                       "SELECT 'Empresas' AS BDIMPORTACAO_DE, 1 AS BDORDEMNO, COUNT(*) AS BDQUANTIDADE "
                       "FROM ZORV_EMP_TCONF_TLAN_MIGRACAO TC WHERE TC.BDCODEMP <> 0") +
        empresas +
        QStringLiteral(" UNION ALL "
                       "SELECT 'Participantes' AS BDIMPORTACAO_DE, 2 AS BDORDEMNO, COUNT(*) AS BDQUANTIDADE "
                       "FROM ZORV_EMP_TCONF_TLAN_MIGRACAO TC WHERE TC.BDCODEMP = 0") +
        participantes + QStringLiteral(") R WHERE R.BDQUANTIDADE > 0 ORDER BY R.BDORDEMNO");
    return {sql, params};
}

SQLCentralMigracao TCentralConferenciaMigracaoMGR::SQLEmpresas(const FiltroCentralMigracao &f)
{
    QVariantList params;
    // DISTINCT reduces the runs to one row per company, and the name is null when the company has
    // no row in TEMPRESAS_REF. The status choices are not applied here, so a company can be listed
    // although none of its runs passes them.
    QString sql = QStringLiteral(
        "SELECT E.BDCODEMP, (SELECT R.BDNOMEMP FROM TEMPRESAS_REF R WHERE R.BDCODEMP = E.BDCODEMP "
        "AND R.BDREFEMP = (SELECT MAX(R2.BDREFEMP) FROM TEMPRESAS_REF R2 WHERE R2.BDCODEMP = E.BDCODEMP)) AS BDNOMEMP "
        "FROM (SELECT DISTINCT TC.BDCODEMP FROM ZORV_EMP_TCONF_TLAN_MIGRACAO TC WHERE ");
    if (f.empresas.isEmpty()) {
        sql += QStringLiteral("TC.BDCODEMP <> 0");
    } else {
        QStringList marcas;
        for (int e : f.empresas) {
            // One question mark per company: 3 and 7 give IN (?, ?) with 3, 7 in params, ahead of
            // the dates that follow in the text.
            marcas << QStringLiteral("?");
            params << e;
        }
        sql += QStringLiteral("TC.BDCODEMP IN (") + marcas.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    sql += CondicaoDatas(f, params) + QStringLiteral(") E ORDER BY E.BDCODEMP");
    return {sql, params};
}

SQLCentralMigracao TCentralConferenciaMigracaoMGR::SQLExecucoes(const FiltroCentralMigracao &f, int tipo, int empresa)
{
    QVariantList params;
    QString sql = colunasExecucaoCentralMig();
    // This branch ignores empresa. The WHERE on TC.BDCODEMP also discards the rows the outer join
    // leaves without a run, so definitions that never ran do not appear.
    if (tipo == kTipoParticipantes) {
        sql += QStringLiteral(
            "FROM ZORV_TMIGRACAO_LANCAMENTOS TM "
            "LEFT OUTER JOIN ZORV_EMP_TCONF_TLAN_MIGRACAO TC ON TC.BDCODPLANOONLINE = TM.BDCODPLANOONLINE "
            "AND TC.BDCODIGO = TM.BDCODIGO "
            "LEFT JOIN TUSUARIO U ON U.BDCODUSU = TC.BDCODUSUARIO "
            "WHERE TC.BDCODEMP = 0");
    } else {
        sql += QStringLiteral(
            "FROM ZORV_TMIGRACAO_LANCAMENTOS TM "
            "INNER JOIN ZORV_EMP_TCONF_TLAN_MIGRACAO TC ON TC.BDCODPLANOONLINE = TM.BDCODPLANOONLINE "
            "AND TC.BDCODIGO = TM.BDCODIGO "
            "LEFT JOIN TUSUARIO U ON U.BDCODUSU = TC.BDCODUSUARIO "
            "WHERE TC.BDCODEMP = ?");
        // Must come before CondicaoDatas adds its values, as the company's question mark is the
        // first one.
        params << empresa;
    }
    sql += CondicaoDatas(f, params) + CondicaoStatus(f);
    sql += tipo == kTipoParticipantes ? QStringLiteral("ORDER BY TC.BDORDEM")
                                      : QStringLiteral("ORDER BY TM.BDCODIGO, TC.BDORDEM");
    return {sql, params};
}

SQLCentralMigracao TCentralConferenciaMigracaoMGR::SQLItens(const ChaveExecucaoMigracao &k)
{
    // Both tables use the same names for the four key columns, so one parameter list serves either
    // statement.
    if (k.empresa != 0)
        return {QStringLiteral("SELECT * FROM ZORV_TLAN_MIGRACAO WHERE BDCODPLANOONLINE = ? AND BDCODIGO = ? "
                               "AND BDCODEMP = ? AND BDORDEM = ? ORDER BY BDCHAVE"),
                chaveParamsCentralMig(k)};
    return {QStringLiteral("SELECT * FROM ZORV_TERCEIRO_MIGRACAO WHERE BDCODPLANOONLINE = ? AND BDCODIGO = ? "
                           "AND BDCODEMP = ? AND BDORDEM = ? ORDER BY BDCODTER"),
            chaveParamsCentralMig(k)};
}

SQLCentralMigracao TCentralConferenciaMigracaoMGR::SQLInconsistencias(const ChaveExecucaoMigracao &k)
{
    // The inner join keeps only texts whose participant is among those of the run. Company 0 is
    // written into the statement, which leaves three values to bind instead of the usual four.
    if (k.empresa < 1)
        return {QStringLiteral(
                    "SELECT I.BDCODTER, I.BDINCONSISTENCIA FROM ZORV_TERCEIRO_INCON_MIGRACAO I "
                    "INNER JOIN ZORV_TERCEIRO_MIGRACAO T ON T.BDCODPLANOONLINE = I.BDCODPLANOONLINE "
                    "AND T.BDCODIGO = I.BDCODIGOMIGRACAO AND T.BDCODEMP = I.BDCODEMP AND T.BDORDEM = I.BDORDEM "
                    "AND T.BDCODTER = I.BDCODTER "
                    "WHERE I.BDCODPLANOONLINE = ? AND I.BDCODIGOMIGRACAO = ? AND I.BDCODEMP = 0 AND I.BDORDEM = ? "
                    "ORDER BY I.BDSEQ"),
                {k.plano, k.codigo, k.ordem}};
    // The left joins keep an inconsistency whose entry is not found; BDCHAVELANCAMENTO is then
    // null. The stored text comes back under two names, and the entry columns match what
    // TextoInconsistencia takes as arguments.
    return {QStringLiteral(
                "SELECT I.BDCHAVE, I.BDSEQ, I.BDINCONSISTENCIA AS BDTEXTOORIGINAL, L.BDCHAVE AS BDCHAVELANCAMENTO, "
                "L.BDEDITCHAVE, L.BDIMPSALDO, TM.BDTIPO, I.BDINCONSISTENCIA "
                "FROM ZORV_MIGRACAO_INCONSISTENCIAS I "
                "LEFT JOIN ZORV_TLAN_MIGRACAO L ON L.BDCODPLANOONLINE = I.BDCODPLANOONLINE "
                "AND L.BDCODIGO = I.BDCODIGOMIGRACAO AND L.BDCODEMP = I.BDCODEMP AND L.BDORDEM = I.BDORDEM "
                "AND L.BDCHAVE = I.BDCHAVE "
                "LEFT JOIN ZORV_TMIGRACAO_LANCAMENTOS TM ON TM.BDCODPLANOONLINE = I.BDCODPLANOONLINE "
                "AND TM.BDCODIGO = I.BDCODIGOMIGRACAO "
                "WHERE I.BDCODPLANOONLINE = ? AND I.BDCODIGOMIGRACAO = ? AND I.BDCODEMP = ? AND I.BDORDEM = ? "
                "ORDER BY I.BDCHAVE, I.BDSEQ"),
            chaveParamsCentralMig(k)};
}

QString TCentralConferenciaMigracaoMGR::TextoInconsistencia(const QString &texto, bool temLancamento, qint64 chave,
                                                            const QString &editChave, bool impSaldo, int tipo)
{
    // Without its entry (or its import key) the inconsistency stands alone.
    if (!temLancamento || editChave.isNull())
        return texto;
    // The balance flag wins over the type. The prefix stays empty for type 0 with a key of 0 or
    // less and for types other than 0 and 1. Type 1, key 42, import key A7 and the text "Sem
    // conta." give "Lançamento 42: Sem conta. Chave importação: A7".
    QString prefixo;
    if (impSaldo)
        prefixo = QStringLiteral("Lançamento de implantação de saldos ") + editChave + QStringLiteral(": ");
    else if (tipo == 0 && chave > 0)
        prefixo = QStringLiteral("Lançamento ") + QString::number(chave) + QStringLiteral(" do Prismo Zorvanta: ");
    else if (tipo == 1)
        prefixo = QStringLiteral("Lançamento ") + QString::number(chave) + QStringLiteral(": ");
    return prefixo + texto + QStringLiteral(" Chave importação: ") + editChave;
}

QString TCentralConferenciaMigracaoMGR::NomeSistema(const QVariant &tipo)
{
    // Tested before the conversion because a null of integer type converts to 0 and would be named
    // "Prismo".
    if (tipo.isNull() || !tipo.isValid())
        return QString();
    bool ok = false;
    const int t = tipo.toInt(&ok);
    if (!ok)
        return QString();
    if (t == 0)
        return QStringLiteral("Prismo");
    if (t == 1)
        return QStringLiteral("Outros");
    return QString();
}

QStringList TCentralConferenciaMigracaoMGR::LinhasAuditoria(const DadosExecucao &d, bool marcado,
                                                            const QString &autorizadoPor)
{
    const QString data = d.data.isValid() ? d.data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    // This is the user stored with the run, not the one changing the mark. Without a matching user
    // row the name is empty and the text ends after the dash, as in "7 - ".
    const QString usuario = QString::number(d.usuario) + QStringLiteral(" - ") + d.nomeUsuario;
    const QString sistema = NomeSistema(d.tipo);
    if (marcado)
        return {QStringLiteral("Inclusão no status \"Conferido\"."),
                QStringLiteral("Migração código: ") + QString::number(d.codigo),
                QStringLiteral("Usuário: ") + usuario,
                QStringLiteral("Realizado em: ") + data,
                QStringLiteral("Descrição: ") + d.descricao,
                QStringLiteral("Sistema: ") + sistema,
                QStringLiteral("Conferido: Sim")};
    // The old and new states are constants because this point is reached only when the mark was
    // cleared, which is always a change from Sim to Não.
    return {QStringLiteral("Alteração no status \"Conferido\"."),
            QStringLiteral(" Migração código: ") + QString::number(d.codigo),
            QStringLiteral(" Usuário: ") + usuario,
            QStringLiteral(" Realizado em: ") + data,
            QStringLiteral(" Descrição: ") + d.descricao,
            QStringLiteral(" Sistema: ") + sistema,
            QStringLiteral("De: "),
            QStringLiteral(" Conferido: Sim"),
            QStringLiteral("Para: "),
            QStringLiteral(" Conferido: Não"),
            QStringLiteral(" Autorizado por: ") + autorizadoPor};
}

bool TCentralConferenciaMigracaoMGR::AlternaConferido(Connection &c, const ChaveExecucaoMigracao &k,
                                                      const QString &autorizadoPor)
{
    const QVariantList valores = chaveParamsCentralMig(k);
    // The key columns as the database declares them; the run's key gives
    // their values by name.
    const QStringList chave = SchemaInfo::primaryKey(c, kTabelaExecucoesCentralMig);
    QStringList condicoes;
    QVariantList params;
    // Condition and value are appended in the same pass, so they stay paired whatever order the
    // database lists the key columns in. Upper-casing makes the match independent of letter case.
    for (const QString &coluna : chave) {
        const QString nome = coluna.toUpper();
        // An unknown key column ends the call before anything is written, since leaving it out of
        // the WHERE could let the update reach more than one run.
        QVariant valor;
        if (nome == QLatin1String("BDCODPLANOONLINE"))
            valor = k.plano;
        else if (nome == QLatin1String("BDCODIGO"))
            valor = k.codigo;
        else if (nome == QLatin1String("BDCODEMP"))
            valor = k.empresa;
        else if (nome == QLatin1String("BDORDEM"))
            valor = k.ordem;
        else
            throw EZorvanta(QStringLiteral("Coluna de chave inesperada em ") + kTabelaExecucoesCentralMig +
                            QStringLiteral(": ") + coluna);
        condicoes << nome + QStringLiteral(" = ?");
        params << valor;
    }
    if (condicoes.isEmpty())
        throw EZorvanta(QStringLiteral("A tabela ") + kTabelaExecucoesCentralMig + QStringLiteral(" não tem chave primária."));

    // Opened only after the key checks have passed. An exception from here on skips the commit.
    Transaction tx(c);
    // The new value is worked out from the stored one inside the UPDATE, so it does not depend on
    // a state read earlier.
    const QString sql = QStringLiteral("UPDATE ") + kTabelaExecucoesCentralMig +
                        QStringLiteral(" SET BDCONFERIDO = CASE WHEN UPPER(COALESCE(BDCONFERIDO, 'FALSE')) = 'TRUE' "
                                       "THEN 'FALSE' ELSE 'TRUE' END WHERE ") +
                        condicoes.join(QStringLiteral(" AND "));
    if (Sql::exec(c, sql, params) != 1)
        throw EZorvanta(QStringLiteral("A execução da migração não foi encontrada."));

    // Runs after the update in the same transaction, so BDCONFERIDO already holds the new mark.
    // The left joins keep the run even when its definition or user is not found.
    QSqlQuery q = Sql::query(
        c,
        QStringLiteral("SELECT TC.BDCONFERIDO, TC.BDCODUSUARIO, U.BDNOMUSU, TC.BDDATAEXECUTADO, TM.BDDESCRICAO, TM.BDTIPO "
                       "FROM ZORV_EMP_TCONF_TLAN_MIGRACAO TC "
                       "LEFT JOIN ZORV_TMIGRACAO_LANCAMENTOS TM ON TM.BDCODPLANOONLINE = TC.BDCODPLANOONLINE "
                       "AND TM.BDCODIGO = TC.BDCODIGO "
                       "LEFT JOIN TUSUARIO U ON U.BDCODUSU = TC.BDCODUSUARIO "
                       "WHERE TC.BDCODPLANOONLINE = ? AND TC.BDCODIGO = ? AND TC.BDCODEMP = ? AND TC.BDORDEM = ?"),
        valores);
    if (!q.next())
        throw EZorvanta(QStringLiteral("A execução da migração não foi encontrada."));
    const bool marcado = Conferido(q.value(0).toString());
    DadosExecucao d;
    d.codigo = k.codigo;
    d.usuario = q.value(1).toInt();
    d.nomeUsuario = q.value(2).toString();
    d.data = q.value(3).toDate();
    d.descricao = q.value(4).toString();
    d.tipo = q.value(5);
    // Releases the result set before the audit record is written on the same connection.
    q.finish();

    TLogEvent log(TAcaoLog::Alteracao, QStringLiteral("ZORV_TLAN_MIGRACAO"), k.empresa);
    for (const QString &linha : LinhasAuditoria(d, marcado, autorizadoPor))
        log.Add(linha);
    log.Gravar(c);
    tx.commit();
    return marcado;
}

} // namespace zorv
