/*
 * Manages the entries of a template together with two in-memory split managers, one for the debit
 * side and one for the credit side. getLancamento opens an entry and then reloads both split
 * managers, which are registered as aggregates. getRateios decides whether a side should be
 * offered for splitting, and setCC100 puts a side's whole value on one cost centre. That last step
 * either changes the pending rows in memory or writes straight to the table, depending on whether
 * the entry has unposted changes.
 */
#include "entries/TLancamentoPlanilhaMGR.h"

#include "platform/db/ReservaChaves.h"
#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/db/KeyService.h"
#include "platform/db/Sql.h"
#include "platform/db/TModuloInstance.h"
#include "platform/db/Transaction.h"

#include <QSqlQuery>

#include <map>

namespace zorv {

namespace {
const QString kLancPlanilhaModuloEdicao = QStringLiteral("dmZorvantaEmpresas");
const QString kLancPlanilhaModuloConsulta = QStringLiteral("dmZorvantaConsultaEmpresas");


// The manager has a current row (a row being appended counts).
bool lancPlanilhaTemLinha(const TDAOFactory &m) { return m.Active() && (!m.IsEmpty() || m.GetState() == sdInsertDAO); }

// Flags are stored as text: " true " and "TRUE" count as set, while null, an empty text or "1"
// count as not set.
bool lancPlanilhaVerdadeiro(const QVariant &v) { return v.toString().trimmed().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0; }
} // namespace

// Copies the current row into a plain structure that no longer depends on the cursor. Without a
// current row the structure keeps its default values. Null texts become an empty QString, and a
// row still being appended can be read too.
TLancamentoPlanilha TLancamentoPlanilha::Le(const TDAOFactory &m)
{
    TLancamentoPlanilha r;
    if (!lancPlanilhaTemLinha(m))
        return r;
    auto inteiro = [&](const char *c) { return int(m.FN(c).AsInteger()); };
    auto texto = [&](const char *c) { return m.FN(c).IsNull() ? QString() : m.FN(c).AsString(); };
    auto flag = [&](const char *c) { return lancPlanilhaVerdadeiro(m.FN(c).AsVariant()); };
    r.planilha = inteiro("BDCODPLANILHA");
    r.chave = m.FN("BDCHAVE").AsInteger();
    r.lote = texto("BDLOTE");
    r.data = m.FN("BDDATA").AsDate();
    r.debito = inteiro("BDDEBITO");
    r.terceiroDebito = inteiro("BDCODTERCEIROD");
    r.credito = inteiro("BDCREDITO");
    r.terceiroCredito = inteiro("BDCODTERCEIROC");
    r.formula = texto("BDFORMULA");
    r.valor = m.FN("BDVALOR").AsCurrency();
    r.contabilizacao = inteiro("BDCONTABILIZACAO");
    r.historico = inteiro("BDCODTPHI");
    r.documento = texto("BDDCTO");
    r.complemento = texto("BDCOMPL");
    r.dlpa = flag("BDDLPA");
    r.dmpl = flag("BDDMPL");
    r.doar = flag("BDDOAR");
    r.dfc = flag("BDDFC");
    r.dva = flag("BDDVA");
    r.be = flag("BDBE");
    r.lalur = flag("BDLALUR");
    r.descricao = texto("BDDESCRICAO");
    r.planoContas = inteiro("BDCODPLAPADRAO");
    r.planoHistoricos = inteiro("BDCODHIST");
    return r;
}

const QString &TLancamentoPlanilhaMGR::Tabela()
{
    static const QString t = QStringLiteral("ZORV_PLANILHAS_TLAN");
    return t;
}

const QString &TLancamentoPlanilhaMGR::TipoChave() { return Tabela(); }

TLancamentoPlanilhaMGR::TLancamentoPlanilhaMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName)
    : TDAOFactory(owner, dataModuleName, dataSetName, Tabela())
{
    // Both split managers are created on the consultation module, whatever module the entry
    // manager itself uses, and in memory mode. Their rows therefore wait for this manager's commit
    // instead of being written on their own.
    m_ccDeb = TLancamentoCCPlanilhaMGR::CreateMgr(this, false, true);
    m_ccCre = TLancamentoCCPlanilhaMGR::CreateMgr(this, false, true);
    m_ccDeb->setObjectName(QStringLiteral("FCCDEBDAO"));
    m_ccCre->setObjectName(QStringLiteral("FCCCREDAO"));
    AddAggregateDAO({m_ccDeb, m_ccCre});
}

TLancamentoPlanilhaMGR *TLancamentoPlanilhaMGR::CreateMGR(QObject *owner, bool edicao)
{
    const QString dm = dataModuleFor(edicao, kLancPlanilhaModuloEdicao, kLancPlanilhaModuloConsulta);
    // When the data module is not found, both names are passed empty, so the manager is built
    // without naming a template data set.
    const bool existe = TModuloInstance::findDataModule(dm) != nullptr;
    return new TLancamentoPlanilhaMGR(owner, existe ? dm : QString(), existe ? QStringLiteral("tbTLancPlanilhas") : QString());
}

// A code of 0 or less returns without a query. Callers should test existe, because a template that
// is found with null plans also gives 0 for them.
TPlanosPlanilha TLancamentoPlanilhaMGR::PlanosPlanilha(Connection &c, int planilha)
{
    TPlanosPlanilha p;
    if (planilha <= 0)
        return p;
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDCODPLAPADRAO, BDCODHIST, BDCODCENTROS FROM ZORV_BASE_TPLANILHAS "
                                            "WHERE BDCODPLANILHA = ?"),
                             {planilha});
    if (q.next()) {
        p.existe = true;
        p.planoContas = q.value(0).toInt();
        p.planoHistoricos = q.value(1).toInt();
        p.planoCentros = q.value(2).toInt();
    }
    return p;
}

bool TLancamentoPlanilhaMGR::getLancamento(int planilha, qint64 chave)
{
    CommandText(QStringLiteral("SELECT * FROM ZORV_PLANILHAS_TLAN WHERE BDCODPLANILHA = ? AND BDCHAVE = ?"), eaNone,
                false, {planilha, chave});
    // The split managers still hold the previous entry's rows at this point. They are reloaded
    // even when nothing was found, which leaves them open and empty.
    CarregaCentrosCusto();
    return !IsEmpty();
}

// Opens the list without reloading the split managers. After this call, or after moving to another
// row, CarregaCentrosCusto has to run before the splits are used.
void TLancamentoPlanilhaMGR::getLancamentos(int planilha)
{
    CommandText(QStringLiteral("SELECT * FROM ZORV_PLANILHAS_TLAN WHERE BDCODPLANILHA = ? ORDER BY BDCHAVE"), eaNone,
                false, {planilha});
}

// A plan of 0 or less is stored as null, not as 0. SetCODHIST follows the same rule.
void TLancamentoPlanilhaMGR::SetCODPLAPADRAO(int plano)
{
    if (plano > 0)
        FN("BDCODPLAPADRAO").SetAsInteger(plano);
    else
        FN("BDCODPLAPADRAO").Clear();
}

void TLancamentoPlanilhaMGR::SetCODHIST(int plano)
{
    if (plano > 0)
        FN("BDCODHIST").SetAsInteger(plano);
    else
        FN("BDCODHIST").Clear();
}

// Any value other than 0 selects the credit side, so m_lado is only ever 0 or 1.
void TLancamentoPlanilhaMGR::SetCentroCusto_DEBCRE(int lado) { m_lado = lado == 0 ? 0 : 1; }

// Does not load stored splits: a closed manager is merely opened empty so that rows can be
// appended. The entry's own rows are there only after CarregaCentrosCusto.
TLancamentoCCPlanilhaMGR *TLancamentoPlanilhaMGR::getCentroCusto()
{
    TLancamentoCCPlanilhaMGR *m = m_lado == 0 ? m_ccDeb : m_ccCre;
    if (!m->Active())
        m->AbreVazio();
    return m;
}

// Pending split edits are rolled back before each side is reopened, so they cannot be carried over
// to another entry. An entry without a key or template code gets empty sides, since no stored row
// can belong to it.
void TLancamentoPlanilhaMGR::CarregaCentrosCusto()
{
    const qint64 chave = Active() ? GetCHAVE() : 0;
    const int planilha = Active() ? GetCODPLANILHA() : 0;
    for (int lado = 0; lado < 2; ++lado) {
        TLancamentoCCPlanilhaMGR *m = lado == 0 ? m_ccDeb : m_ccCre;
        m->RollBack();
        if (chave > 0 && planilha > 0)
            m->getRateio(planilha, chave, lado);
        else
            m->AbreVazio();
    }
}

// Runs the tests that need no query first, then the template's plans, then the account. lado
// matters only for finding an existing split; the account tests are the same for both sides. A new
// entry (chave 0) skips the existing-split test.
bool TLancamentoPlanilhaMGR::getRateios(int planilha, int referencia, qint64 chave, int conta, int lado, Currency valor)
{
    Q_UNUSED(referencia);
    if (planilha <= 0 || conta <= 0 || !valor.isPositive())
        return false;
    Connection &c = GetConnection();
    const TPlanosPlanilha planos = PlanosPlanilha(c, planilha);
    if (!planos.existe || planos.planoCentros <= 0)
        return false;
    // A side already split is edited through its button, not reopened.
    if (chave > 0) {
        TLancamentoCCPlanilhaMGR *m = lado == 0 ? m_ccDeb : m_ccCre;
        if (m->Active() && m->GetCHAVE() == chave && !m->IsEmpty())
            return false;
    }
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDCTARATEIO FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? AND BDCODTPLA = ?"),
                             {planos.planoContas, conta});
    if (!q.next())
        return false;
    if (lancPlanilhaVerdadeiro(q.value(0)))
        return true;
    // Reached only when the account itself is not flagged. The count has no company filter, so one
    // prepared row in any company is enough, provided it uses the template's chart and cost-centre
    // plan.
    const QVariant preparado = Sql::scalar(c,
                                           QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TRAT WHERE BDCODPLAPADRAO = ? "
                                                          "AND BDCODTPLA = ? AND BDCODCENTRO = ?"),
                                           {planos.planoContas, conta, planos.planoCentros});
    return preparado.toInt() > 0;
}

void TLancamentoPlanilhaMGR::setCC100(int planoCentros, int codTpcc, int lado)
{
    if (codTpcc <= 0 || !lancPlanilhaTemLinha(*this))
        return;
    lado = lado == 0 ? 0 : 1;
    TLancamentoCCPlanilhaMGR *m = lado == 0 ? m_ccDeb : m_ccCre;
    const int planilha = GetCODPLANILHA();
    const qint64 chave = GetCHAVE();

    // With changes pending, the value in the current row may differ from the stored one, so the
    // split is built from GetVALOR and left for the commit.
    if (UpdatesPending()) {
        // The entry is about to be posted: the side's rows are replaced in
        // memory and go to the table with the entry, in its transaction.
        if (!m->Active() || (chave > 0 && m->GetCHAVE() != chave && !m->IsEmpty())) {
            // The side must hold this entry's stored rows before they are cleared. If entry 12 is
            // current while the manager still has rows of entry 9, clearing those would delete the
            // wrong splits and leave the old ones of 12 in place.
            if (chave > 0)
                m->getRateio(planilha, chave, lado);
            else
                m->AbreVazio();
        }
        m->LimpaRateios();
        // For a value of 250.00 this leaves a single row of 250.00 at 100 percent.
        m->AdicionaRateio(planilha, chave, lado, planoCentros, codTpcc, GetVALOR(), Currency::fromUnits(100));
        return;
    }

    // A stored entry: the value is read again inside the write.
    Connection &c = GetConnection();
    {
        // The value read, the delete and the insert share one transaction, so a side is not left
        // without its split if the insert fails.
        Transaction tx(c);
        const QVariant valor = Sql::scalar(
            c, QStringLiteral("SELECT BDVALOR FROM ZORV_PLANILHAS_TLAN WHERE BDCODPLANILHA = ? AND BDCHAVE = ?"),
            {planilha, chave});
        // A null here means that no row was found or that it has no value. The exception leaves
        // the block before the commit.
        if (valor.isNull())
            throw EDataSet(QStringLiteral("O lançamento %1 da planilha %2 foi alterado ou excluído por outro usuário.")
                               .arg(chave)
                               .arg(planilha));
        // Removes the side's rows on every cost centre, not just codTpcc. A side split 60/40 over
        // centres 3 and 5 and confirmed on 5 ends with one row on 5 at 100 percent. Deleting first
        // also keeps the insert from meeting an existing row with the same key.
        Sql::exec(c, QStringLiteral("DELETE FROM ZORV_PLANILHAS_TLCC WHERE BDCODPLANILHA = ? AND BDCHAVE = ? AND BDDEBCRE = ?"),
                  {planilha, chave, lado});
        Sql::exec(c,
                  QStringLiteral("INSERT INTO ZORV_PLANILHAS_TLCC (BDCODPLANILHA, BDCHAVE, BDDEBCRE, BDCODTPCC, BDCODCENTRO, "
                                 "BDVALOR, BDPERCENTUAL) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {planilha, chave, lado, codTpcc, planoCentros > 0 ? QVariant(planoCentros) : QVariant(), valor, 100.0});
        tx.commit();
    }
    // The table was written directly, so the manager still shows the old splits. It is reopened
    // only after the transaction block has ended.
    m->RollBack();
    m->getRateio(planilha, chave, lado);
}

void TLancamentoPlanilhaMGR::ChangesPreparing(Connection &c)
{
    // New entries without a key take the next ones of their template.
    ReservaChavesNovas(*this, c, QStringLiteral("BDCODPLANILHA"), QStringLiteral("BDCHAVE"), TipoChave());
}

// These getters also read a row that is still being appended, so setCC100 can use the key and
// value of an entry not yet posted. Without a current row they return zero or an empty value.
int TLancamentoPlanilhaMGR::GetCODPLANILHA() const { return !lancPlanilhaTemLinha(*this) ? 0 : int(FN("BDCODPLANILHA").AsInteger()); }
qint64 TLancamentoPlanilhaMGR::GetCHAVE() const { return !lancPlanilhaTemLinha(*this) ? 0 : FN("BDCHAVE").AsInteger(); }
int TLancamentoPlanilhaMGR::GetDEBITO() const { return !lancPlanilhaTemLinha(*this) ? 0 : int(FN("BDDEBITO").AsInteger()); }
int TLancamentoPlanilhaMGR::GetCREDITO() const { return !lancPlanilhaTemLinha(*this) ? 0 : int(FN("BDCREDITO").AsInteger()); }
Currency TLancamentoPlanilhaMGR::GetVALOR() const { return !lancPlanilhaTemLinha(*this) ? Currency() : FN("BDVALOR").AsCurrency(); }
QDate TLancamentoPlanilhaMGR::GetDATA() const { return !lancPlanilhaTemLinha(*this) ? QDate() : FN("BDDATA").AsDate(); }
QString TLancamentoPlanilhaMGR::GetFORMULA() const { return !lancPlanilhaTemLinha(*this) ? QString() : FN("BDFORMULA").AsString(); }

} // namespace zorv
