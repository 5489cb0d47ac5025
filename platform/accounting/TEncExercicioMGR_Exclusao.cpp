// The closings as the query screens see them, and their undo.
//
// Query. GetConsultaZeramento lists the closing rows of some companies with
// the name of the user who ran each (TUSUARIO, left-joined: a closing whose
// user was removed still shows). EncerramentosFiliaisNoPeriodo finds the
// closings of a company's branches whose period lies inside a period, by a
// query on TEMPRESAS.BDCODMATRIZ, so the head office's own closings never
// come back whatever order the database returns the companies in.
//
// SPED exports. An ECD export leaves one TEXPORTACAO_HISTORICO row (company,
// the export screen's component name, the sequence of its saved values).
// The export screen does not keep its period among the saved values of
// TEXPORTACAO_ITEMSTELA_CONFIG; the row's description does, written by
// TRegistroExportacaoECD::Descricao as "<form> - De: dd/mm/yyyy a
// dd/mm/yyyy - …". ExisteExportacaoSped reads the period from the saved
// values "edDataIni"/"edDataFim" when an export kept them (dd/mm/yyyy or
// ISO) and from the description otherwise; an export whose period cannot
// be read counts as none. An export counts when its period overlaps the
// one asked, and when it was made by the company itself or by its head
// office: a centralised ECD of the head office carries the branches'
// books, and undoing a branch's closing changes what it delivered. Only
// the screens of kTelasExportacaoSped are read.
//
// Undo. ExcluirEncerramentos removes closings whole in one transaction of
// its own (a guard that joins a caller's, should there be one): the closing
// rows are read again inside it (locked on PostgreSQL) in company and key
// order, so a closing another session undid meanwhile stops everything
// with the "alterado ou excluído por outro usuário" message before anything
// is removed; then each closing's entries (its company's entries that carry
// its key in BDCHAVEZER) go through the entry store's bulk deletion without
// the trash (balances, SPED transaction marks, period locks and archives
// are the store's), then its closed-account rows and its row. A refusal of
// the store's period check (a locked or archived period) raises its
// Portuguese reason and the guard takes everything back. One audit record
// per company (table ZORV_EMPRESAS_TENCEXE, action delete) carries the
// caller's lines and one line per closing undone.

#include "platform/accounting/TEncExercicioMGR.h"

#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/db/SqlProvider.h"
#include "platform/db/TLogEvent.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/Excecao.h"

#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace zorv {

namespace {

// The export screens whose history counts as a delivered SPED file.
const QStringList &kTelasExportacaoSped()
{
    static const QStringList telas{QStringLiteral("frExportacaoSpedZorv")};
    return telas;
}

// Company codes above 0, each once, in ascending order.
QList<int> empresasValidasEnc(const QList<int> &empresas)
{
    std::set<int> unicas;
    for (int e : empresas)
        if (e > 0)
            unicas.insert(e);
    return QList<int>(unicas.begin(), unicas.end());
}

// A date an export kept as text: "dd/mm/yyyy" as the date edits show it, or ISO.
QDate dataExportacaoEnc(const QString &texto)
{
    const QString t = texto.trimmed();
    QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        d = QDate::fromString(t, Qt::ISODate);
    return d;
}

// The period of an export's description ("… De: dd/mm/yyyy a dd/mm/yyyy …").
std::optional<std::pair<QDate, QDate>> periodoDescricaoEnc(const QString &descricao)
{
    static const QRegularExpression re(QStringLiteral("De: (\\d{2}/\\d{2}/\\d{4}) a (\\d{2}/\\d{2}/\\d{4})"));
    const QRegularExpressionMatch m = re.match(descricao);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate ini = dataExportacaoEnc(m.captured(1));
    const QDate fim = dataExportacaoEnc(m.captured(2));
    if (!ini.isValid() || !fim.isValid())
        return std::nullopt;
    return std::pair{ini, fim};
}

QString nomeContabilizacaoEnc(int livro)
{
    switch (livro) {
    case 1:
        return QStringLiteral("Fiscal");
    case 2:
        return QStringLiteral("Societária");
    default:
        return QStringLiteral("Ambas");
    }
}

// A closing row as read inside the undo's transaction.
struct EncerramentoLido {
    int empresa = 0;
    qint64 chave = 0;
    QDate dataInicial;
    QDate dataFinal;
    int contabilizacao = 0;
};

std::optional<EncerramentoLido> leEncerramentoTravado(Connection &c, int empresa, qint64 chave)
{
    QString sql = QStringLiteral("SELECT BDDATAINIZER, BDDATAFIMZER, BDCONTABILIZACAO FROM ZORV_EMPRESAS_TENCEXE "
                                 "WHERE BDCODEMP = ? AND BDCHAVEZER = ?");
    if (c.kind() == DatabaseKind::PostgreSQL)
        sql += QStringLiteral(" FOR UPDATE");
    QSqlQuery q = Sql::query(c, sql, {empresa, chave});
    if (!q.next())
        return std::nullopt;
    EncerramentoLido e;
    e.empresa = empresa;
    e.chave = chave;
    e.dataInicial = Dialect::toDate(q.value(0));
    e.dataFinal = Dialect::toDate(q.value(1));
    e.contabilizacao = q.value(2).toInt();
    return e;
}

QString linhaLogEncerramento(const EncerramentoLido &e, std::size_t lancamentos)
{
    const QString fmt = QStringLiteral("dd/MM/yyyy");
    return QStringLiteral("Encerramento %1 excluído: período de %2 a %3, contabilização %4, %5 lançamento(s) excluído(s).")
        .arg(e.chave)
        .arg(e.dataInicial.toString(fmt), e.dataFinal.toString(fmt), nomeContabilizacaoEnc(e.contabilizacao))
        .arg(lancamentos);
}

} // namespace

TComandoSql TEncExercicioMGR::GetConsultaZeramento(const QList<int> &empresas) const
{
    TComandoSql cmd;
    const QList<int> lista = empresasValidasEnc(empresas);
    cmd.corpo = QStringLiteral("SELECT enc.*, usu.BDNOMUSU FROM ZORV_EMPRESAS_TENCEXE enc "
                               "LEFT JOIN TUSUARIO usu ON usu.BDCODUSU = enc.BDCODUSU WHERE ");
    if (lista.isEmpty()) {
        // Still a statement: the grid gets its columns and no row.
        cmd.corpo += QStringLiteral("1 = 0");
    } else {
        cmd.corpo += QStringLiteral("enc.BDCODEMP IN (") + Sql::marcadores(lista.size()) + QLatin1Char(')');
        for (int e : lista)
            cmd.params << e;
    }
    cmd.ordem = QStringLiteral(" ORDER BY enc.BDCODEMP, enc.BDCHAVEZER");
    return cmd;
}

bool TEncExercicioMGR::ExisteExportacaoSped(QObject *, int empresa, const QDate &ini, const QDate &fim)
{
    if (empresa <= 0 || !ini.isValid() || !fim.isValid())
        return false;
    Connection &c = GetConnection();

    QList<int> empresas{empresa};
    const int matriz = Sql::scalar(c, QStringLiteral("SELECT BDCODMATRIZ FROM TEMPRESAS WHERE BDCODEMP = ?"), {empresa}).toInt();
    if (matriz > 0 && matriz != empresa)
        empresas << matriz;

    const QStringList &telas = kTelasExportacaoSped();
    QVariantList params;
    for (int e : empresas)
        params << e;
    for (const QString &t : telas)
        params << t;
    // One row per export: its description and the two saved dates, when kept.
    const QString sql =
        QStringLiteral("SELECT h.BDDESCRICAO, di.BDCOMPVALUE, df.BDCOMPVALUE FROM TEXPORTACAO_HISTORICO h "
                       "LEFT JOIN TEXPORTACAO_ITEMSTELA_CONFIG di ON di.BDCODEMP = h.BDCODEMP AND di.BDTELA = h.BDTELA "
                       "AND di.BDSEQUENCIA = h.BDSEQUENCIA AND di.BDCOMPNAME = 'edDataIni' AND di.BDCOMPINDEX = 0 "
                       "LEFT JOIN TEXPORTACAO_ITEMSTELA_CONFIG df ON df.BDCODEMP = h.BDCODEMP AND df.BDTELA = h.BDTELA "
                       "AND df.BDSEQUENCIA = h.BDSEQUENCIA AND df.BDCOMPNAME = 'edDataFim' AND df.BDCOMPINDEX = 0 "
                       "WHERE h.BDCODEMP IN (") +
        Sql::marcadores(empresas.size()) + QStringLiteral(") AND h.BDTELA IN (") + Sql::marcadores(telas.size()) +
        QLatin1Char(')');
    QSqlQuery q = Sql::query(c, sql, params);
    while (q.next()) {
        QDate expIni = dataExportacaoEnc(q.value(1).toString());
        QDate expFim = dataExportacaoEnc(q.value(2).toString());
        if (!expIni.isValid() || !expFim.isValid()) {
            const auto p = periodoDescricaoEnc(q.value(0).toString());
            if (!p)
                continue;
            expIni = p->first;
            expFim = p->second;
        }
        if (expIni <= fim && expFim >= ini)
            return true;
    }
    return false;
}

QList<QPair<int, qint64>> TEncExercicioMGR::EncerramentosFiliaisNoPeriodo(int empresa, const QDate &ini, const QDate &fim)
{
    QList<QPair<int, qint64>> out;
    if (empresa <= 0 || !ini.isValid() || !fim.isValid())
        return out;
    QSqlQuery q = Sql::query(GetConnection(),
                             QStringLiteral("SELECT enc.BDCODEMP, enc.BDCHAVEZER FROM ZORV_EMPRESAS_TENCEXE enc "
                                            "JOIN TEMPRESAS emp ON emp.BDCODEMP = enc.BDCODEMP "
                                            "WHERE emp.BDCODMATRIZ = ? AND emp.BDCODEMP <> ? "
                                            "AND enc.BDDATAINIZER >= ? AND enc.BDDATAFIMZER <= ? "
                                            "ORDER BY enc.BDCODEMP, enc.BDCHAVEZER"),
                             {empresa, empresa, Dialect::dateValue(ini), Dialect::dateValue(fim)});
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toLongLong()});
    return out;
}

int TEncExercicioMGR::ExcluirEncerramentos(const QList<QPair<int, qint64>> &encerramentos, const QStringList &linhasLog)
{
    // Each closing once, in company and key order: every session locks the
    // rows in the same order.
    std::set<std::pair<int, qint64>> pedidos;
    for (const auto &e : encerramentos)
        if (e.first > 0 && e.second > 0)
            pedidos.insert({e.first, e.second});
    if (pedidos.empty())
        return 0;

    Connection &c = GetConnection();
    Transaction tx(c);

    std::vector<EncerramentoLido> lidos;
    for (const auto &[empresa, chave] : pedidos) {
        std::optional<EncerramentoLido> e = leEncerramentoTravado(c, empresa, chave);
        if (!e)
            throw EZorvanta(SqlProvider::changedByAnotherUser());
        lidos.push_back(*e);
    }

    // Every closing's entries in one bulk deletion: one period check per
    // company and month, one balance update per key.
    std::vector<std::pair<int, qint64>> chaves;
    std::map<int, QStringList> linhasPorEmpresa;
    for (const EncerramentoLido &e : lidos) {
        const std::vector<std::pair<int, qint64>> doEncerramento =
            TLancamentoMGR::ChavesPorOrigem(c, QStringLiteral("BDCHAVEZER"), e.empresa, e.chave);
        chaves.insert(chaves.end(), doEncerramento.begin(), doEncerramento.end());
        linhasPorEmpresa[e.empresa] << linhaLogEncerramento(e, doEncerramento.size());
    }
    if (!chaves.empty()) {
        TLancamentoMGR lancamentos(nullptr);
        lancamentos.SetConnection(&c);
        lancamentos.SetEmpresaLog(lidos.front().empresa);
        lancamentos.ExcluirLote(chaves, OpcoesExclusaoLote{.semLixeira = true});
    }
    for (const EncerramentoLido &e : lidos) {
        Sql::exec(c, QStringLiteral("DELETE FROM ZORV_TENCEXE_CONTAS WHERE BDCODEMP = ? AND BDCHAVEZER = ?"),
                  {e.empresa, e.chave});
        Sql::exec(c, QStringLiteral("DELETE FROM ZORV_EMPRESAS_TENCEXE WHERE BDCODEMP = ? AND BDCHAVEZER = ?"),
                  {e.empresa, e.chave});
    }

    for (const auto &[empresa, linhas] : linhasPorEmpresa) {
        TLogEvent log(TAcaoLog::Exclusao, Tabela(), empresa);
        for (const QString &l : linhasLog)
            log.Add(l);
        for (const QString &l : linhas)
            log.Add(l);
        log.Gravar(c);
    }

    tx.commit();
    return int(lidos.size());
}

} // namespace zorv
