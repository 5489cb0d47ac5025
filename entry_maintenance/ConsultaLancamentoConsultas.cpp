/*
 * Runs the small lookups behind the entries list and works out which group of the list is open.
 * Name, complement and withholding reads turn a standard exception into an empty or false result,
 * while the split and period queries have no handler of their own. The grouping functions touch no
 * database: expandeOuRecolheGrupoLancamento takes a row and the current state and returns a new
 * state, and linhaDoGrupoExpandido tests a row against the Expandir record held in it. Both use
 * the same two comparison helpers, so folding and drawing agree on what belongs to a group.
 */
#include "entry_maintenance/ConsultaLancamentoConsultas.h"

#include "platform/accounting/TFiltroLancamentoMGR.h"
#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/db/TDAOFactory.h"

#include <QSqlQuery>

#include <exception>

namespace zorv {

namespace {

// A name read for display: a failed read shows nothing.
QString nomeOuVazio(Connection &c, const QString &sql, const QVariantList &params)
{
    try {
        return Sql::scalar(c, sql, params).toString().trimmed();
    } catch (const std::exception &) {
        return QString();
    }
}

} // namespace

QString nomeEmpresaLancamento(Connection &c, int empresa)
{
    // Zero or a negative code means no company here, so no query is sent.
    if (empresa <= 0)
        return QString();
    return nomeOuVazio(c, QStringLiteral("SELECT BDNOMEMP FROM TEMPRESAS WHERE BDCODEMP = ?"), {empresa});
}

QString nomeParticipanteLancamento(Connection &c, int participante)
{
    return nomeOuVazio(c, QStringLiteral("SELECT BDNOMETER FROM TTERCEIRO WHERE BDCODTER = ?"), {participante});
}

QString nomeHistoricoLancamento(Connection &c, int planoHistorico, int historico)
{
    // The plan binds to BDCODHIST and the history to BDCODTPHI, so the order of the two values
    // matters.
    return nomeOuVazio(c, QStringLiteral("SELECT BDNOME FROM HIST_TPHI WHERE BDCODHIST = ? AND BDCODTPHI = ?"),
                       {planoHistorico, historico});
}

QString complementoLongoLancamento(Connection &c, const QVariant &empresa, const QVariant &chave)
{
    // Unlike the names, this text is returned untrimmed, so leading and trailing blanks survive.
    try {
        return Sql::scalar(c, QStringLiteral("SELECT BDCOMPL FROM ZORV_EMPRESAS_TLAN_COMPL WHERE BDCODEMP = ? AND BDCHAVE = ?"),
                           {empresa, chave})
            .toString();
    } catch (const std::exception &) {
        return QString();
    }
}

bool lancamentoTemRetencaoY570(Connection &c, const QVariant &empresa, const QVariant &chave)
{
    try {
        QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDCHAVE FROM ZORV_EMPRESAS_TLAN_Y570 WHERE BDCODEMP = ? AND BDCHAVE = ?"),
                                 {empresa, chave});
        return q.next();
    } catch (const std::exception &) {
        return false;
    }
}

void abreRateiosLancamento(TDAOFactory &debito, TDAOFactory &credito, const ChaveRateioLancamento &k)
{
    const QString tabela = k.lixeira ? QStringLiteral("ZORV_LX_EMPRESAS_TLCC") : QStringLiteral("ZORV_EMPRESAS_TLCC");
    const QString chaveLcc =
        k.lixeira ? QStringLiteral("L.BDCHAVEEXCLUSAO = ?") : QStringLiteral("L.BDCODEMP = ? AND L.BDCHAVE = ?");
    // The LEFT JOIN keeps a split row whose centre is not registered; its name then comes back
    // null.
    const QString sql = QStringLiteral("SELECT L.BDCODTPCC, C.BDNOMCTA AS BDNOMTPCC, L.BDVALOR AS BDVALORCC, "
                                       "L.BDPERCENTUAL AS BDPERC FROM ") +
                        tabela +
                        QStringLiteral(" L LEFT JOIN CENTROS_TPCC C ON C.BDCODCENTRO = L.BDCODCENTRO AND "
                                       "C.BDCODTPCC = L.BDCODTPCC WHERE ") +
                        chaveLcc + QStringLiteral(" AND L.BDDEBCRE = ? ORDER BY L.BDCODTPCC");
    // The values must follow the placeholders of chaveLcc, with the side last: a live entry binds
    // company, key, then 0 for debit or 1 for credit; a trashed one binds its deletion key and the
    // side.
    const QVariantList chave = k.lixeira ? QVariantList{k.chaveExclusao} : QVariantList{k.empresa, k.chave};
    debito.CommandText(sql, eaNone, false, chave + QVariantList{0});
    credito.CommandText(sql, eaNone, false, chave + QVariantList{1});
}

PeriodoContasLista periodoEContasDaLista(Connection &c, const TComandoSql &lista)
{
    PeriodoContasLista r;
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT MIN(LAN.BDDATA) AS BDDATINI, MAX(LAN.BDDATA) AS BDDATFIN FROM (") +
                                 lista.corpo + QStringLiteral(") LAN"),
                             lista.params);
    if (q.next()) {
        r.inicio = q.value(0).toDate();
        r.fim = q.value(1).toDate();
    }
    // MIN and MAX over no rows still give one row, holding nulls, so an empty list is caught here
    // by its invalid dates and the account query is skipped.
    if (!r.inicio.isValid() || !r.fim.isValid())
        return r;
    // The list's statement appears twice in the next query, so its values are bound twice, in the
    // same order.
    QVariantList params = lista.params;
    params += lista.params;
    QSqlQuery qc = Sql::query(c,
                              QStringLiteral("SELECT DISTINCT BDCONTA FROM (SELECT X.BDDEBITO AS BDCONTA FROM (") +
                                  lista.corpo + QStringLiteral(") X UNION ALL SELECT Y.BDCREDITO AS BDCONTA FROM (") +
                                  lista.corpo + QStringLiteral(") Y) C WHERE BDCONTA IS NOT NULL ORDER BY BDCONTA"),
                              params);
    while (qc.next())
        r.contas << qc.value(0).toInt();
    return r;
}

// --- grouping -------------------------------------------------------------------------

namespace {

bool mesmaChave(const TLinhaGrupoLancamento &l, const TExpandirRecord &e)
{
    return l.chaveOnLine == e.ChaveOnLine && l.data == e.Data && l.debito == e.Debito && l.credito == e.Credito;
}

bool mesmaTransacao(const TLinhaGrupoLancamento &l, const TExpandirRecord &e)
{
    return l.transacao == e.Transacao && l.data == e.Data;
}

} // namespace

bool linhaDoGrupoExpandido(const TLinhaGrupoLancamento &prLinha, const TExpandirRecord &prExpandir)
{
    // The tests for a filled key here and a positive transaction below keep a row that has neither
    // from matching a record where they are blank too.
    if (!prExpandir.ChaveOnLine.isEmpty() && mesmaChave(prLinha, prExpandir))
        return true;
    return prExpandir.Transacao > 0 && mesmaTransacao(prLinha, prExpandir);
}

TEstadoGrupoLancamento expandeOuRecolheGrupoLancamento(TGestoGrupoLancamento prGesto, const TLinhaGrupoLancamento &prLinha,
                                                       int prRecNo, const TEstadoGrupoLancamento &prEstado,
                                                       bool prTemChaveOnLine)
{
    TEstadoGrupoLancamento e = prEstado;
    // An entry listed under the open group folds that group: its group row,
    // where the cursor went when it was opened, is where the cursor goes
    // back (the entries above the one clicked vanish too, not the group's
    // size counted from the row clicked).
    if (!(prLinha.agrupador == 0 && !prEstado.Expandir.vazio()))
        e.FRecNoExpandir = e.FRecNoExpandir < prRecNo ? prRecNo - e.FTotLanExpandir : prRecNo;
    // Overwritten only after the cursor line above has used the previous size. With a group of 4
    // opened at record 3, a gesture on row 10 gives 10 - 4 = 6; on row 3 itself, 3 < 3 is false
    // and the cursor stays at 3.
    e.FTotLanExpandir = prLinha.totLan;
    TExpandirRecord &x = e.Expandir;
    bool recolhe = false;
    if (prGesto == TGestoGrupoLancamento::Clique) {
        // A click on type 100 compares and records the transaction and date; other types go by the
        // online key, the date and both accounts.
        if (prLinha.tipoLancamento == 100) {
            if (prLinha.agrupador == 0 || mesmaTransacao(prLinha, x))
                recolhe = true;
            else {
                x.Transacao = prLinha.transacao;
                x.Data = prLinha.data;
            }
        } else if (prLinha.agrupador != 0 && mesmaChave(prLinha, x)) {
            recolhe = true;
        } else if (prLinha.agrupador != 0) {
            x.ChaveOnLine = prLinha.chaveOnLine;
            x.Data = prLinha.data;
            x.Debito = prLinha.debito;
            x.Credito = prLinha.credito;
        } else {
            recolhe = true;
        }
    } else if (prTemChaveOnLine) {
        // Enter can fold by key or by transaction whatever the type, and opening records all five
        // fields. A null key or a transaction of zero does not count as a match.
        if (prLinha.agrupador == 0 || (!prLinha.chaveOnLineNula && mesmaChave(prLinha, x)) ||
            (prLinha.transacao > 0 && mesmaTransacao(prLinha, x)))
            recolhe = true;
        else {
            x.ChaveOnLine = prLinha.chaveOnLine;
            x.Data = prLinha.data;
            x.Debito = prLinha.debito;
            x.Credito = prLinha.credito;
            x.Transacao = prLinha.transacao;
        }
    }
    if (recolhe) {
        x.Clear();
        e.FTotLanExpandir = 0;
    }
    return e;
}

} // namespace zorv
