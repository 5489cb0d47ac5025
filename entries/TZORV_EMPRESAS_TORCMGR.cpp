/*
 * Reads budget rows, builds the budget query and applies the rule that keeps the books of one
 * account from overlapping. The rule lives in TORCMGR_Duplicidade, reached in two ways:
 * VerificaDuplicidade asks it about a new row, and ChangesApplying asks it again during the save,
 * for inserted rows and for rows whose book changed. On PostgreSQL the save takes a lock before
 * asking, so the answer still holds when the row is written. A refusal travels as a message text,
 * empty when the row is allowed, and the save turns it into EOrcamentoDuplicado.
 */
#include "entries/TZORV_EMPRESAS_TORCMGR.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/OrcamentoRealizado.h"
#include "platform/db/Sql.h"
#include "platform/db/TModuloInstance.h"

#include <QSqlQuery>

#include <set>
#include <tuple>

namespace zorv {

namespace {

// First key of the PostgreSQL transaction lock that serialises the writers
// of one account's budget.
constexpr int kTravaOrcamento = 0x4f524300; // "ORC\0"

// The rows of one company, year, account and cost centre: the cost centre
// 0 and an empty one are the same "no cost centre".
QString TORCMGR_CondicaoCentro(qint64 centroCusto, QVariantList &params)
{
    // The value is appended in step with its placeholder, so the returned text must follow the
    // conditions whose values are already in params. A negative cost centre is treated like 0.
    if (centroCusto > 0) {
        params << centroCusto;
        return QStringLiteral(" AND BDCODTPCC = ?");
    }
    return QStringLiteral(" AND (BDCODTPCC = 0 OR BDCODTPCC IS NULL)");
}

QString TORCMGR_Duplicidade(Connection &c, int empresa, int ano, int conta, qint64 centroCusto, int contabilizacao,
                            int livroProprio);

} // namespace

TZORV_EMPRESAS_TORC TZORV_EMPRESAS_TORC::Le(const TDAOFactory &m)
{
    TZORV_EMPRESAS_TORC r;
    // A closed or empty manager gives the default row, so a caller cannot tell it from a stored
    // row of zeros by the result alone.
    if (!m.Active() || m.IsEmpty())
        return r;
    r.empresa = int(m.FN("BDCODEMP").AsInteger());
    r.ano = int(m.FN("BDANO").AsInteger());
    r.conta = int(m.FN("BDCODTPLA").AsInteger());
    r.centroCusto = m.FN("BDCODTPCC").AsInteger();
    r.contabilizacao = int(m.FN("BDCONTABILIZACAO").AsInteger());
    // The month number is padded to two digits: i = 0 reads BDMES01 into meses[0] and i = 11 reads
    // BDMES12 into meses[11].
    for (int i = 0; i < 12; ++i)
        r.meses[std::size_t(i)] = m.FN(QStringLiteral("BDMES%1").arg(i + 1, 2, 10, QLatin1Char('0'))).AsCurrency();
    // The flag is stored as text: TRUE in any letter case is true, and everything else, an empty
    // field included, is false.
    r.contaRedutora = m.FN("BDCONTAREDUTORA").AsString().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
    r.planoContas = int(m.FN("BDCODPLAPADRAO").AsInteger());
    r.planoCentros = int(m.FN("BDCODCENTRO").AsInteger());
    return r;
}

const QString &TZORV_EMPRESAS_TORCMGR::Tabela()
{
    static const QString t = QStringLiteral("ZORV_EMPRESAS_TORC");
    return t;
}

QString TZORV_EMPRESAS_TORCMGR::MsgDuplicidadeAmbas()
{
    return QStringLiteral("Já existe lançamento para esta conta com a contabilização Ambas.");
}

QString TZORV_EMPRESAS_TORCMGR::MsgDuplicidadeContabilizacao()
{
    return QStringLiteral("Já existe lançamento para esta conta com esta contabilização.");
}

QString TZORV_EMPRESAS_TORCMGR::MsgDuplicidadeFiscalSocietaria()
{
    return QStringLiteral("Já existe lançamento para esta conta com a contabilização Fiscal/Societária.");
}

TZORV_EMPRESAS_TORCMGR::TZORV_EMPRESAS_TORCMGR(QObject *owner, const QString &dataModuleName,
                                               const QString &dataSetName)
    : TDAOFactory(owner, dataModuleName, dataSetName, Tabela())
{
    // The budget query reads the realised amounts by the routine's name.
    OrcamentoRealizado::Registra();
}

TZORV_EMPRESAS_TORCMGR *TZORV_EMPRESAS_TORCMGR::CreateMgr(QObject *owner, bool editing)
{
    QString dm = frameworkDataModule(editing);
    // When the data module is not found, both names are blanked together, so the manager never
    // asks for a dataset template without its module.
    if (!TModuloInstance::findDataModule(dm))
        dm.clear();
    return new TZORV_EMPRESAS_TORCMGR(owner, dm, dm.isEmpty() ? QString() : QStringLiteral("tbZORV_EMPRESAS_TORC"));
}

QString TZORV_EMPRESAS_TORCMGR::SqlConsultaOrcamento(const FiltroOrcamento &f, QVariantList &params)
{
    // The list is replaced, not extended, and from here on each placeholder is added together with
    // its value to keep both in the same order. Company 1, year 2024, book 2, plan 3 and centre 15
    // bind as 1, 2024, 2, 3, 15.
    params = {f.empresa, f.ano};
    QString sql = QStringLiteral("SELECT * FROM ZORV_EMPRESAS_TORC WHERE BDCODEMP = ? AND BDANO = ?");
    if (f.contabilizacao != 0) {
        // Rows of book 0 belong to both books, so asking for book 1 returns books 0 and 1.
        sql += QStringLiteral(" AND BDCONTABILIZACAO IN (0, ?)");
        params << f.contabilizacao;
    }
    // porCentroCusto wins when both flags are set. The plan is compared as well because a
    // cost-centre code is identified within its plan, as in NomeCentroCusto.
    if (f.porCentroCusto) {
        sql += QStringLiteral(" AND BDCODCENTRO = ? AND BDCODTPCC = ?");
        params << f.planoCentros << f.centroCusto;
    } else if (f.semCentroCusto) {
        sql += QStringLiteral(" AND (BDCODTPCC = 0 OR BDCODTPCC IS NULL)");
    }
    sql += QStringLiteral(" ORDER BY BDCODTPLA, BDCODTPCC, BDCONTABILIZACAO");
    return sql;
}

void TZORV_EMPRESAS_TORCMGR::GetConsultaOrcamento(const FiltroOrcamento &filtro)
{
    QVariantList params;
    const QString sql = SqlConsultaOrcamento(filtro, params);
    CommandText(sql, eaNone, false, params);
}

QString TZORV_EMPRESAS_TORCMGR::VerificaDuplicidade(Connection &c, int empresa, int ano, int conta,
                                                    qint64 centroCusto, int contabilizacao)
{
    // No row is being changed here, and -1 matches no book in use, so every stored row counts.
    return TORCMGR_Duplicidade(c, empresa, ano, conta, centroCusto, contabilizacao, -1);
}

namespace {

// The duplicate rule, the stored row of book livroProprio (the row being
// changed, -1 none) left out.
QString TORCMGR_Duplicidade(Connection &c, int empresa, int ano, int conta, qint64 centroCusto, int contabilizacao,
                            int livroProprio)
{
    QVariantList params{empresa, ano, conta};
    const QString sql = QStringLiteral("SELECT BDCONTABILIZACAO FROM ZORV_EMPRESAS_TORC WHERE BDCODEMP = ? AND "
                                       "BDANO = ? AND BDCODTPLA = ?") +
                        TORCMGR_CondicaoCentro(centroCusto, params) + QStringLiteral(" ORDER BY BDCONTABILIZACAO");
    // Rows come in book order, so a stored book 0 is met first and its message wins. With book 1
    // stored, a new book 2 passes, a new book 1 is refused in the loop, and a new book 0 is
    // refused after it, because it would cover the stored one too.
    QSqlQuery q = Sql::query(c, sql, params);
    bool existe = false;
    while (q.next()) {
        const int livro = q.value(0).toInt();
        // When a row goes from book 1 to 0, its own stored book 1 is passed over; a separate book
        // 2 row still refuses the change.
        if (livro == livroProprio)
            continue;
        existe = true;
        if (livro == 0)
            return TZORV_EMPRESAS_TORCMGR::MsgDuplicidadeAmbas();
        if (livro == contabilizacao)
            return TZORV_EMPRESAS_TORCMGR::MsgDuplicidadeContabilizacao();
    }
    if (existe && contabilizacao == 0)
        return TZORV_EMPRESAS_TORCMGR::MsgDuplicidadeFiscalSocietaria();
    return QString();
}

} // namespace

QString TZORV_EMPRESAS_TORCMGR::NomeCentroCusto(Connection &c, int planoCentros, qint64 centroCusto)
{
    return Sql::scalar(c, QStringLiteral("SELECT BDNOMCTA FROM CENTROS_TPCC WHERE BDCODCENTRO = ? AND BDCODTPCC = ?"),
                       {planoCentros, centroCusto})
        .toString();
}

QString TZORV_EMPRESAS_TORCMGR::NomeContabilizacao(int contabilizacao)
{
    switch (contabilizacao) {
    case 1: return QStringLiteral("Fiscal");
    case 2: return QStringLiteral("Societária");
    // Book 0 and any unknown number both show as Ambas.
    default: return QStringLiteral("Ambas");
    }
}

void TZORV_EMPRESAS_TORCMGR::ChangesApplying(Connection &c, const ChangeLog &log)
{
    const int iEmp = log.fieldIndex(u"BDCODEMP");
    const int iAno = log.fieldIndex(u"BDANO");
    const int iCta = log.fieldIndex(u"BDCODTPLA");
    const int iCC = log.fieldIndex(u"BDCODTPCC");
    const int iLivro = log.fieldIndex(u"BDCONTABILIZACAO");
    // Without company, year and account columns there is no key to compare, so the rule is not
    // applied. A missing cost centre or book column is read below as 0.
    if (iEmp < 0 || iAno < 0 || iCta < 0)
        return;
    // Keys already locked in this save, so that several rows of one account ask the server only
    // once.
    std::set<std::tuple<int, int, int, qint64>> travados;
    for (const Change &ch : log.changes) {
        // A stored row is checked again only when its book changes (the
        // screen leaves a stored row's keys alone, and its amounts make no
        // duplicate); it is compared with the other rows, not itself.
        int livroProprio = -1;
        if (ch.kind == Change::Modify) {
            if (iLivro < 0 || !ch.changedFields[std::size_t(iLivro)])
                continue;
            livroProprio = ch.oldValues[std::size_t(iLivro)].toInt();
        } else if (ch.kind != Change::Insert) {
            continue;
        }
        const auto &v = ch.newValues;
        const int empresa = v[iEmp].toInt();
        const int ano = v[iAno].toInt();
        const int conta = v[iCta].toInt();
        const qint64 centro = iCC >= 0 ? v[iCC].toLongLong() : 0;
        const int livro = iLivro >= 0 ? v[iLivro].toInt() : 0;
        // The database kind is tested first, so the set stays empty elsewhere; second is true only
        // when the key was not yet in it.
        if (c.kind() == DatabaseKind::PostgreSQL && travados.insert({empresa, ano, conta, centro}).second) {
            // Held to the commit: a second user's check waits and then sees
            // this row. SQLite lets one writer at a time anyway.
            const quint32 h = quint32(empresa) * 2654435761u ^ quint32(ano) * 40503u ^ quint32(conta) * 97u ^
                              quint32(centro);
            Sql::exec(c, QStringLiteral("SELECT pg_advisory_xact_lock(?, ?)"), {kTravaOrcamento, qint32(h)});
        }
        // This has to stay after the lock: a check made before it could miss a row that another
        // user is about to commit.
        const QString recusa = TORCMGR_Duplicidade(c, empresa, ano, conta, centro, livro, livroProprio);
        if (!recusa.isEmpty())
            throw EOrcamentoDuplicado(recusa);
    }
}

} // namespace zorv
