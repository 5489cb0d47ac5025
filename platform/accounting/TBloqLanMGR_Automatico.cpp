/*
 * Flattens a tree of lock choices, writes a company's lock from the checked ones, works out which
 * companies are due an automatic lock on a day, and fills the lock report. FromTTreeView yields
 * the item lists that ProcessoBloquear reduces to screens and users before handing them to
 * Bloquear. To avoid locking a period twice, a caller opens a transaction, calls TravaEmpresa,
 * looks with BloqueioNoPeriodo and then writes, so that check and write share one turn of the
 * company. The report stands apart: it reads the locks into memory and refills the manager's
 * dataset.
 */
#include "platform/accounting/TBloqLanMGR.h"

#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/Periods.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QMap>
#include <QStringList>

#include <stdexcept>

namespace zorv {

namespace {

// The advisory-lock space of the lock writers of one company ("BLQE").
constexpr int kBloqAuto_Trava = 0x424C5145;

// Pads the code to four digits without cutting longer ones: 7 and " Ana " give "0007 - Ana", and
// 12345 stays whole.
QString bloqAuto_CodigoENome(int codigo, const QString &nome)
{
    return QStringLiteral("%1 - %2").arg(codigo, 4, 10, QLatin1Char('0')).arg(nome.trimmed());
}

} // namespace

// --- lock data -----------------------------------------------------------------------

TDadoBloqueio &TDadosBloqueio::AddDados(const QString &text, int count, bool enabled, bool checked)
{
    TDadoBloqueio d;
    d.Text = text;
    d.Count = count;
    d.Enabled = enabled;
    d.Checked = checked;
    m_itens.push_back(std::move(d));
    return m_itens.back();
}

// Appends the node before its children, which gives the pre-order: a group with two users becomes
// the group (Count 2) and then the users (Count 0 each). Count leaves out deeper descendants, so a
// reader looking for the next sibling has to step over whole subtrees.
void TDadosBloqueio::adicionaNo(const QAbstractItemModel &arvore, const QModelIndex &no, TTiposConverservao tipo)
{
    const int filhos = arvore.rowCount(no);
    // Only a full check counts: a partially checked node, or one without a check state (which
    // reads as 0), is stored as unchecked.
    TDadoBloqueio &d = AddDados(arvore.data(no, Qt::DisplayRole).toString(), filhos,
                                arvore.flags(no).testFlag(Qt::ItemIsEnabled),
                                arvore.data(no, Qt::CheckStateRole).toInt() == Qt::Checked);
    const QVariant dado = arvore.data(no, Qt::UserRole);
    // A node whose data is of another type keeps both payloads empty, and ProcessoBloquear then
    // passes it over.
    if (tipo == tcUser && dado.canConvert<TUserBloqLan>())
        d.DadoUser = dado.value<TUserBloqLan>();
    else if (tipo == tcMenu && dado.canConvert<TMenuBloqLan>())
        d.DadoMenu = dado.value<TMenuBloqLan>();
    // The recursion appends to the same vector and may move its items, so d must be complete by
    // now and not be used after this point.
    for (int i = 0; i < filhos; ++i)
        adicionaNo(arvore, arvore.index(i, 0, no), tipo);
}

TDadosBloqueio TDadosBloqueio::FromTTreeView(const QAbstractItemModel &arvore, TTiposConverservao tipo)
{
    TDadosBloqueio out;
    for (int i = 0; i < arvore.rowCount(); ++i)
        out.adicionaNo(arvore, arvore.index(i, 0), tipo);
    return out;
}

// --- automatic locks -------------------------------------------------------------------

void TBloqLanMGR::TravaEmpresa(Connection &c, int empresa)
{
    // The advisory lock below lasts until its transaction ends; without an open one it would be
    // gone as soon as the statement finished, and would hold nobody back.
    if (c.transactionDepth() == 0)
        throw EDatabase(QStringLiteral("A reserva dos bloqueios da empresa %1 exige uma transação aberta.").arg(empresa));
    // SQLite: the transaction already holds the database's write lock from
    // its start, so the writers of every company take turns anyway.
    if (c.kind() == DatabaseKind::PostgreSQL)
        Sql::scalar(c, QStringLiteral("SELECT pg_advisory_xact_lock(?, ?)"), {kBloqAuto_Trava, empresa});
}

std::optional<TBloqueioEncontrado> TBloqLanMGR::BloqueioNoPeriodo(Connection &c, int empresa, const QDate &inicio,
                                                                  const QDate &fim)
{
    // Two periods touch when each starts no later than the other ends, hence fim is bound before
    // inicio. A lock from the 10th to the 20th is found for the 20th to the 31st (20 >= 20), but
    // not for the 21st to the 31st.
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDCODBLE, BDCODEMP, BDDATAINICIAL, BDDATAFINAL, BDMOTIVO "
                                            "FROM TBLOQLAN_EMPRESA WHERE BDCODEMP = ? AND BDDATAINICIAL <= ? "
                                            "AND BDDATAFINAL >= ? ORDER BY BDDATAINICIAL, BDCODBLE LIMIT 1"),
                             {empresa, Dialect::dateValue(fim), Dialect::dateValue(inicio)});
    if (!q.next())
        return std::nullopt;
    return TBloqueioEncontrado{q.value(0).toInt(), q.value(1).toInt(), Dialect::toDate(q.value(2)),
                               Dialect::toDate(q.value(3)), q.value(4).toString()};
}

void TBloqLanMGR::ProcessoBloquear(Connection &c, int empresa, const QDate &inicio, const QDate &fim,
                                   const TDadosBloqueio &menus, const TDadosBloqueio &usuarios, int &codigo,
                                   const QString &motivo)
{
    TNovoBloqueio b;
    b.empresa = empresa;
    b.dataInicial = inicio;
    b.dataFinal = fim;
    b.motivo = motivo;
    // An item counts by its own check and code, so headings without a screen add nothing. With no
    // screen left the list stays empty, and the lock covers every screen.
    for (const TDadoBloqueio &d : menus)
        if (d.Checked && d.DadoMenu && d.DadoMenu->CODBLQ > 0)
            b.recursos << d.DadoMenu->CODBLQ;
    // Groups have CodUsuario 0 and add nobody themselves: a checked group with user 5 checked and
    // user 8 unchecked gives just user 5.
    for (const TDadoBloqueio &d : usuarios)
        if (d.Checked && d.DadoUser && d.DadoUser->CodUsuario > 0)
            b.usuarios << d.DadoUser->CodUsuario;
    // The lists narrow a lock only when they hold rows: without a user the
    // lock would hold back everybody, the users meant to stay free too.
    if (b.usuarios.isEmpty())
        throw std::invalid_argument(
            QStringLiteral("Não há usuários a bloquear na empresa %1.").arg(empresa).toStdString());
    // Assigned after Bloquear returns, so codigo keeps its former value when an exception leaves
    // this method.
    codigo = Bloquear(c, b);
}

// --- the lock report -------------------------------------------------------------------

void TBloqLanMGR::getRelatorio(int empresa, const QDate &dataInicial, const QDate &dataFinal, int sistema, int tela,
                               bool usuarios)
{
    Connection &c = GetConnection();
    // The left joins keep a lock in the report even when its company or user row is gone. "1 = 1"
    // lets each filter below start with AND.
    QString sql = QStringLiteral(
        "SELECT L.BDCODBLE, L.BDCODEMP, E.BDNOMEMP, L.BDDATAINICIAL, L.BDDATAFINAL, U.BDNOMUSU, L.BDDATAHORA, "
        "L.BDMOTIVO FROM TBLOQLAN_EMPRESA L LEFT JOIN TEMPRESAS E ON E.BDCODEMP = L.BDCODEMP "
        "LEFT JOIN TUSUARIO U ON U.BDCODUSU = L.BDCODUSU WHERE 1 = 1");
    QVariantList params;
    if (empresa > 0) {
        sql += QStringLiteral(" AND L.BDCODEMP = ?");
        params << empresa;
    }
    // The two dates are the halves of the overlap test; leaving one out opens that side of the
    // period.
    if (dataInicial.isValid()) {
        sql += QStringLiteral(" AND L.BDDATAFINAL >= ?");
        params << Dialect::dateValue(dataInicial);
    }
    if (dataFinal.isValid()) {
        sql += QStringLiteral(" AND L.BDDATAINICIAL <= ?");
        params << Dialect::dateValue(dataFinal);
    }
    // A lock without a list of screens covers every one of them.
    QString telas = QStringLiteral("SELECT 1 FROM TBLOQLAN_EMPRESA_RECURSO R JOIN TBLOQLAN B ON B.BDCODBLQ = R.BDCODBLQ "
                                   "WHERE R.BDCODBLE = L.BDCODBLE");
    QVariantList paramsTelas;
    // Screens of system 0 are valid in every system, so they match whichever one is asked for.
    if (sistema > 0) {
        telas += QStringLiteral(" AND B.BDCODSIS IN (0, ?)");
        paramsTelas << sistema;
    }
    if (tela > 0) {
        telas += QStringLiteral(" AND B.BDCODBLQ = ?");
        paramsTelas << tela;
    }
    // The placeholders of telas end up last in the statement, so their values must be appended
    // last too: company 3 with screen 12 binds 3, then 12. A lock listing screens 12 and 15
    // passes, one listing 15 alone does not, and one without a list does.
    if (!paramsTelas.isEmpty()) {
        sql += QStringLiteral(" AND (NOT EXISTS (SELECT 1 FROM TBLOQLAN_EMPRESA_RECURSO R0 WHERE R0.BDCODBLE = "
                              "L.BDCODBLE) OR EXISTS (%1))")
                   .arg(telas);
        params += paramsTelas;
    }
    sql += QStringLiteral(" ORDER BY L.BDCODEMP, L.BDDATAINICIAL, L.BDCODBLE");

    struct Bloqueio {
        QVariantList valores;
        int codigo;
    };
    std::vector<Bloqueio> bloqueios;
    {
        QSqlQuery q = Sql::query(c, sql, params);
        while (q.next()) {
            QVariantList v;
            for (int i = 0; i < 8; ++i)
                v << q.value(i);
            v[3] = Dialect::toDate(v[3]);
            v[4] = Dialect::toDate(v[4]);
            v[6] = Dialect::toDateTime(v[6]);
            bloqueios.push_back({v, q.value(0).toInt()});
        }
    }

    // The screens and users of the locks found, each read once.
    QMap<int, QList<QPair<QString, QString>>> telasDoBloqueio; // system name, screen
    {
        QString s = QStringLiteral("SELECT R.BDCODBLE, S.BDNOMSIS, B.BDDESCRICAO, B.BDRECURSO, B.BDCODSIS, B.BDCODBLQ "
                                   "FROM TBLOQLAN_EMPRESA_RECURSO R JOIN TBLOQLAN B ON B.BDCODBLQ = R.BDCODBLQ "
                                   "LEFT JOIN TSISTEMA S ON S.BDCODSIS = B.BDCODSIS ORDER BY R.BDCODBLE, B.BDCODSIS, "
                                   "B.BDCODBLQ");
        QSqlQuery q = Sql::query(c, s);
        while (q.next()) {
            const int sis = q.value(4).toInt();
            // Repeats the system and screen conditions of the SQL above. They must stay in step: a
            // lock that passed there but lost its screens here would be reported as covering all
            // of them.
            if (sistema > 0 && sis != 0 && sis != sistema)
                continue;
            if (tela > 0 && q.value(5).toInt() != tela)
                continue;
            const QString nomeSis = sis == 0 ? QStringLiteral("Todos") : q.value(1).toString();
            const QString descricao = q.value(2).toString().trimmed();
            telasDoBloqueio[q.value(0).toInt()] << qMakePair(nomeSis, descricao.isEmpty() ? q.value(3).toString()
                                                                                            : descricao);
        }
    }
    QMap<int, QStringList> usuariosDoBloqueio;
    QMap<int, QStringList> gruposDoBloqueio;
    if (usuarios) {
        QSqlQuery q = Sql::query(c, QStringLiteral("SELECT X.BDCODBLE, X.BDCODUSU, U.BDNOMUSU FROM "
                                                   "TBLOQLAN_EMPRESA_USUARIO X LEFT JOIN TUSUARIO U ON U.BDCODUSU = "
                                                   "X.BDCODUSU ORDER BY X.BDCODBLE, X.BDCODUSU"));
        while (q.next())
            usuariosDoBloqueio[q.value(0).toInt()] << bloqAuto_CodigoENome(q.value(1).toInt(), q.value(2).toString());
        // Groups are derived from the users held back, so a listed group may have other members
        // who are free. DISTINCT keeps a group with two such users from appearing twice.
        q = Sql::query(c, QStringLiteral("SELECT DISTINCT X.BDCODBLE, G.BDCODGRUPO, G.BDNOMGRUPO FROM "
                                         "TBLOQLAN_EMPRESA_USUARIO X JOIN TGRUPOUSUARIO_USUARIO GU ON GU.BDCODUSU = "
                                         "X.BDCODUSU JOIN TGRUPOUSUARIO G ON G.BDCODGRUPO = GU.BDCODGRUPO "
                                         "ORDER BY X.BDCODBLE, G.BDCODGRUPO"));
        while (q.next())
            gruposDoBloqueio[q.value(0).toInt()] << bloqAuto_CodigoENome(q.value(1).toInt(), q.value(2).toString());
    }

    ClientDataSet &ds = DataSet();
    ds.Close();
    ds.ClearFieldDefs();
    // The first eight fields follow the column order of the SELECT and the last four the order in
    // which linha is extended; a change in one place needs the same change in the other.
    ds.AddFieldDef(QStringLiteral("BDCODBLE"), FieldType::Integer);
    ds.AddFieldDef(QStringLiteral("BDCODEMP"), FieldType::Integer);
    ds.AddFieldDef(QStringLiteral("BDNOMEMP"), FieldType::String, 150);
    ds.AddFieldDef(QStringLiteral("BDDATAINICIAL"), FieldType::Date);
    ds.AddFieldDef(QStringLiteral("BDDATAFINAL"), FieldType::Date);
    ds.AddFieldDef(QStringLiteral("BDNOMUSU"), FieldType::String, 60);
    ds.AddFieldDef(QStringLiteral("BDDATAHORA"), FieldType::DateTime);
    ds.AddFieldDef(QStringLiteral("BDMOTIVO"), FieldType::String, 200);
    ds.AddFieldDef(QStringLiteral("BDNOMSIS"), FieldType::String, 60);
    ds.AddFieldDef(QStringLiteral("BDTELA"), FieldType::String, 150);
    ds.AddFieldDef(QStringLiteral("BDUSUARIOS"), FieldType::Memo);
    ds.AddFieldDef(QStringLiteral("BDGRUPOS"), FieldType::Memo);
    ds.CreateDataSet();
    for (const Bloqueio &b : bloqueios) {
        QList<QPair<QString, QString>> telasDele = telasDoBloqueio.value(b.codigo);
        // No entry in the map means a lock without a list, which still needs its one row.
        if (telasDele.isEmpty())
            telasDele << qMakePair(QStringLiteral("Todos"), QStringLiteral("Todas as telas"));
        QString listaUsuarios, listaGrupos;
        if (usuarios) {
            const QStringList us = usuariosDoBloqueio.value(b.codigo);
            listaUsuarios = us.isEmpty() ? QStringLiteral("Todos os usuários") : us.join(QStringLiteral(", "));
            listaGrupos = gruposDoBloqueio.value(b.codigo).join(QStringLiteral(", "));
        }
        // A lock on three screens gives three rows that repeat its eight values and its user and
        // group texts.
        for (const auto &t : telasDele) {
            QVariantList linha = b.valores;
            linha << t.first << t.second << listaUsuarios << listaGrupos;
            ds.AppendRecord(linha);
        }
    }
    // Makes the appended rows the dataset's original data instead of pending insertions.
    ds.MergeChangeLog();
    ds.First();
}

} // namespace zorv

namespace zorv {

std::vector<TBloqLanMGR::TExecucaoBloqueioAutomatico> TBloqLanMGR::ExecucoesBloqueioAutomatico(Connection &c,
                                                                                                const QDate &dia)
{
    std::vector<TExecucaoBloqueioAutomatico> out;
    if (!dia.isValid())
        return out;
    // addMonths shortens the day where needed, so 2024-03-31 gives 2024-02-29; just its year and
    // month are used, and dataBloq becomes 2024-02-01. January leads to December of the year
    // before.
    const QDate mesAnterior = dia.addMonths(-1);
    const QDate dataBloq(mesAnterior.year(), mesAnterior.month(), 1);
    // A day past the month's end (31 in February) falls on its last day.
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT C.BDCHAVE, C.BDDIA, E.BDCODEMP FROM ZORV_CONFIG_BLOQUEIO_AUTO C "
                                            "JOIN ZORV_CONFIG_BLOQUEIO_AUTO_EMP E ON E.BDCHAVE = C.BDCHAVE "
                                            "WHERE C.BDREFERENCIA <= ? ORDER BY C.BDCHAVE, E.BDCODEMP"),
                             {anoMes(dataBloq)});
    while (q.next()) {
        const int diaConfigurado = q.value(1).toInt();
        if (diaConfigurado < 1)
            continue;
        // Day 31 runs on 30 April, as min(31, 30) is 30, and on 31 May, but not on 30 May.
        // Configurations for days 30 and 31 therefore both fall on 30 April.
        if (qMin(diaConfigurado, dia.daysInMonth()) != dia.day())
            continue;
        const int empresa = q.value(2).toInt();
        // Two configurations of one company make one run.
        bool repetida = false;
        // Skipping the later one loses nothing, because dataBloq is the same for the whole call.
        for (const TExecucaoBloqueioAutomatico &e : out)
            repetida = repetida || e.empresa == empresa;
        if (!repetida)
            out.push_back({empresa, dataBloq});
    }
    return out;
}

} // namespace zorv
