/*
 * Guards and completes the storing of entry templates through hooks on the factory's save.
 * ChangesPreparing settles a new row's code, ChangesApplying refuses a taken name or a forbidden
 * plan change and clears the children of deleted templates, ChangesApplied runs the pending copy,
 * and ChangesCommitted publishes the code and resets the one-shot settings. The hooks hand state
 * to each other through the private members, so SetGerarCodigo and SetCopia have to be called
 * before the save they are meant for. The static methods take a Connection, so they can run inside
 * a caller's transaction.
 */
#include "entries/TPlanilhasMGR.h"

#include "platform/accounting/TCriaPlanosCopiaZorv.h"
#include "platform/db/DataModule.h"
#include "platform/db/KeyService.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"

namespace zorv {

namespace {

// A column the log lacks, or a value list too short for its index, gives a null QVariant, which
// the callers' toInt and toString turn into 0 and an empty text. The negative test comes first
// because -1 cast to size_t would be a huge number.
QVariant planilhasMgr_Valor(const ChangeLog &log, const std::vector<QVariant> &valores, const char *campo)
{
    const int i = log.fieldIndex(QString::fromLatin1(campo));
    if (i < 0 || std::size_t(i) >= valores.size())
        return QVariant();
    return valores[std::size_t(i)];
}

QString planilhasMgr_NomeComparado(const QString &nome) { return nome.trimmed().toUpper(); }

} // namespace

const QString &TPlanilhasMGR::Tabela()
{
    static const QString t = QStringLiteral("ZORV_BASE_TPLANILHAS");
    return t;
}

const QString &TPlanilhasMGR::TipoChave() { return Tabela(); }

TPlanilhasMGR::TPlanilhasMGR(QObject *owner, const QString &dataModuleName)
    : TDAOFactory(owner, dataModuleName, QStringLiteral("tbPlanilhas"), Tabela())
{
}

TPlanilhasMGR *TPlanilhasMGR::CreateMgr(QObject *owner, bool edicao)
{
    const QString dm = dataModuleFor(edicao, QStringLiteral("dmZorvantA"), QStringLiteral("dmZorvantaConsulta"));
    return new TPlanilhasMGR(owner, TDataModule::ComTemplate(dm, QStringLiteral("tbPlanilhas")));
}

int TPlanilhasMGR::ContaLancamentos(int planilha) const { return ContaLancamentos(GetConnection(), planilha); }

int TPlanilhasMGR::ContaLancamentos(Connection &c, int planilha)
{
    return Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM ZORV_PLANILHAS_TLAN WHERE BDCODPLANILHA = ?"), {planilha})
        .toInt();
}

bool TPlanilhasMGR::ExisteNome(const QString &nome, int excetoCodigo) const
{
    return ExisteNome(GetConnection(), nome, excetoCodigo);
}

bool TPlanilhasMGR::ExisteNome(Connection &c, const QString &nome, int excetoCodigo)
{
    const QString procurado = planilhasMgr_NomeComparado(nome);
    // A blank name never counts as a duplicate, so this check alone does not refuse it.
    if (procurado.isEmpty())
        return false;
    // Compared here rather than with the database's UPPER, which leaves
    // accented letters alone on SQLite. Templates are few.
    QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDCODPLANILHA, BDNOME FROM ZORV_BASE_TPLANILHAS "
                                               "WHERE BDCODPLANILHA <> ?"),
                             {excetoCodigo});
    while (q.next())
        if (planilhasMgr_NomeComparado(q.value(1).toString()) == procurado)
            return true;
    return false;
}

bool TPlanilhasMGR::PlanosDaConfiguracao(Connection &c, int planoOnline, int *planoContas, int *planoHist,
                                         int *planoCentros)
{
    // The outputs are written on every path, so a caller never keeps stale numbers. Existence is
    // tracked apart from them because a configuration whose columns are empty also gives 0, 0, 0.
    int contas = 0, hist = 0, centros = 0;
    bool existe = false;
    if (planoOnline > 0) {
        QSqlQuery q = Sql::query(c,
                                 QStringLiteral("SELECT BDCODPLAPADRAO, BDCODHIST, BDCODCENTRO FROM TPLANO_CONF_ONLINE "
                                                "WHERE BDCODPLANOONLINE = ?"),
                                 {planoOnline});
        if (q.next()) {
            existe = true;
            contas = q.value(0).toInt();
            hist = q.value(1).toInt();
            centros = q.value(2).toInt();
        }
    }
    if (planoContas)
        *planoContas = contas;
    if (planoHist)
        *planoHist = hist;
    if (planoCentros)
        *planoCentros = centros;
    return existe;
}

void TPlanilhasMGR::ExcluiPlanilha(Connection &c, int planilha)
{
    // Splits go first, then entries, then the header, so no step leaves a row pointing at a
    // deleted parent. The commit is reached only when all three deletes went through.
    Transaction tx(c);
    // The foreign keys cascade too; deleting here makes both databases
    // behave alike whatever their foreign-key settings.
    Sql::exec(c, QStringLiteral("DELETE FROM ZORV_PLANILHAS_TLCC WHERE BDCODPLANILHA = ?"), {planilha});
    Sql::exec(c, QStringLiteral("DELETE FROM ZORV_PLANILHAS_TLAN WHERE BDCODPLANILHA = ?"), {planilha});
    Sql::exec(c, QStringLiteral("DELETE FROM ZORV_BASE_TPLANILHAS WHERE BDCODPLANILHA = ?"), {planilha});
    tx.commit();
}

void TPlanilhasMGR::ChangesPreparing(Connection &c)
{
    // Drops the code an earlier save may have left here without reaching ChangesCommitted, which
    // would otherwise publish it as this save's.
    m_codigoInserindo = 0;
    // Every write of templates takes the code counter's row first: on a
    // server, two users storing templates queue here, so the checks below
    // see what the other one committed.
    KeyService::ensureAbove(c, 0, TipoChave(), 0);
    if (DataSet().IsEmpty() || DataSet().GetUpdateStatus() != usInserted)
        return;
    const QVariant digitado = FN("BDCODPLANILHA").AsVariant();
    if (m_gerarCodigo || digitado.isNull() || digitado.toInt() <= 0) {
        // Templates stored before the counter existed are skipped.
        const qint64 maior =
            Sql::scalar(c, QStringLiteral("SELECT MAX(BDCODPLANILHA) FROM ZORV_BASE_TPLANILHAS")).toLongLong();
        // MAX over an empty table is null and counts as 0. With 7 as the highest stored code and a
        // counter still at 3, the counter is raised first, so the reserved code cannot be one of
        // the stored ones.
        KeyService::ensureAbove(c, 0, TipoChave(), maior);
        const int codigo = int(KeyService::reserve(c, 0, TipoChave()));
        // The code has to be in the row itself: ChangesApplying and ChangesApplied read it from
        // the log's new values.
        Edit();
        FN("BDCODPLANILHA").SetValue(codigo);
        Post();
    } else {
        KeyService::ensureAbove(c, 0, TipoChave(), digitado.toLongLong());
    }
    m_codigoInserindo = int(FN("BDCODPLANILHA").AsInteger());
}

void TPlanilhasMGR::ChangesApplying(Connection &c, const ChangeLog &log)
{
    for (const Change &ch : log.changes) {
        if (ch.kind == Change::Delete) {
            // The code comes from the old values, since a deleted row is known by what was stored.
            // Its children go here, splits before entries.
            const int planilha = planilhasMgr_Valor(log, ch.oldValues, "BDCODPLANILHA").toInt();
            Sql::exec(c, QStringLiteral("DELETE FROM ZORV_PLANILHAS_TLCC WHERE BDCODPLANILHA = ?"), {planilha});
            Sql::exec(c, QStringLiteral("DELETE FROM ZORV_PLANILHAS_TLAN WHERE BDCODPLANILHA = ?"), {planilha});
            continue;
        }
        const int planilha = planilhasMgr_Valor(log, ch.newValues, "BDCODPLANILHA").toInt();
        // The row's own code is left out, so saving a template under its unchanged name is not
        // refused.
        if (ExisteNome(c, planilhasMgr_Valor(log, ch.newValues, "BDNOME").toString(), planilha))
            throw EPlanilhaRecusada(MsgNomeDuplicado);
        if (ch.kind == Change::Modify) {
            // The stored configuration, not the one the screen loaded.
            const int armazenado =
                Sql::scalar(c, QStringLiteral("SELECT BDCODPLANOONLINE FROM ZORV_BASE_TPLANILHAS WHERE BDCODPLANILHA = ?"),
                            {planilha})
                    .toInt();
            const int novo = planilhasMgr_Valor(log, ch.newValues, "BDCODPLANOONLINE").toInt();
            // Going from configuration 3 to 5, or from 3 to 0, is refused once the template has
            // entries; going from 0 to 5 is allowed, as nothing was chosen before. The count comes
            // last so that the query runs only when the configuration really changes.
            if (armazenado != 0 && armazenado != novo && ContaLancamentos(c, planilha) > 0)
                throw EPlanilhaRecusada(MsgPlanoEmUso);
        }
    }
}

void TPlanilhasMGR::ChangesApplied(Connection &c, const ChangeLog &log)
{
    for (const Change &ch : log.changes) {
        if (ch.kind != Change::Insert || !m_copia)
            continue;
        const int planilha = planilhasMgr_Valor(log, ch.newValues, "BDCODPLANILHA").toInt();
        // The copier needs the new template's code and short name before CriarCopia, which works
        // on the save's own connection. m_copia is a QPointer, so a copier destroyed since
        // SetCopia reads as null and no copy is made.
        m_copia->SetCodigoNovoPlano(planilha);
        m_copia->SetApelidoNovoPlano(planilhasMgr_Valor(log, ch.newValues, "BDAPELIDO").toString());
        m_copia->CriarCopia(c);
    }
}

void TPlanilhasMGR::ChangesCommitted()
{
    m_codigoGravado = m_codigoInserindo;
    m_codigoInserindo = 0;
    // Saving only edits or deletions gives code 0 and keeps the copier for a later insert, whereas
    // the request for a generated code ends with any commit.
    if (m_codigoGravado > 0)
        m_copia = nullptr;
    m_gerarCodigo = false;
}

} // namespace zorv
