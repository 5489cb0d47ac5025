/*
 * Keeps the balances of an open reconciliation centre from a small in-memory dataset of values
 * summed by day, side and state. CalcularSaldoAnterior fetches the balance before the period and
 * SetSaldo loads the dataset and the account group; both must run before CalcularSaldos, which
 * adds up the totals from them. As entries change state, AtualizarSaldoLinha adjusts dataset and
 * totals without a new query. SetNodes and CalcularNodes read the same rows to build the months,
 * days and states of the tree. These methods share one cursor and one active index, so each sets
 * or restores what it depends on.
 */
#include "reconciliation/uSaldosCentralConciliacao.h"

#include "platform/db/ClientDataSet.h"
#include "platform/accounting/uSP_Retorna_Saldo.h"
#include "reconciliation/uZORV_EMPRESAS_TOBSMGR.h"

#include <QScopeGuard>
#include <QScopedValueRollback>

#include <memory>

namespace zorv {

namespace {

const QString &ixDebito()
{
    static const QString s = QStringLiteral("ixDebito");
    return s;
}
const QString &ixCredito()
{
    static const QString s = QStringLiteral("ixCredito");
    return s;
}

} // namespace

TSaldosCentralConciliacao::TSaldosCentralConciliacao(QObject *owner, TZORV_EMPRESAS_TOBSMGR *obs)
    : QObject(owner), FSaldosDAO(TSQLMGR::CreateMgr(this)), m_obs(obs)
{
    // Later methods use m_obs without testing it, so a null one is refused here.
    if (!m_obs)
        throw EConciliacao(QStringLiteral("A central de conciliações não tem o gerenciador de observações."));
}

// A connection set here stays in force for the dataset; with null, SetSaldo falls back to the
// connection of m_obs. The prior balance uses the connection of m_obs in either case.
void TSaldosCentralConciliacao::SetConnection(Connection *c)
{
    m_connection = c;
    FSaldosDAO->SetConnection(c);
}

void TSaldosCentralConciliacao::CalcularSaldoAnterior()
{
    const TParametersList &p = m_obs->FParametersList;
    // The procedure lives only while the prior balance is computed, and is
    // freed whatever the outcome.
    FRetornaSaldo.reset(TSP_Retorna_Saldo::Create(nullptr));
    const auto libera = qScopeGuard([this] { FRetornaSaldo.reset(); });
    FRetornaSaldo->SetConnection(&m_obs->GetConnection());
    const QString data = p.DataIni.toString(QStringLiteral("dd/MM/yyyy"));
    const QString empresas = p.ListaFiliais.trimmed().isEmpty() ? QString::number(p.Empresa) : p.ListaFiliais;
    // Both dates are the first day of the period, as only the balance before it is read
    // afterwards. Contabilizacao is 0 or 1 in the parameters and goes in as 1 or 2.
    FRetornaSaldo->ExecutarSQL(empresas, p.Conta, data, data, p.Contabilizacao + 1, false, QString(), p.Participante,
                               0, 0, false, QString(), false, p.Participantes);
    FSaldoAnteriorTotal = FRetornaSaldo->GetSaldoAnterior();
}

void TSaldosCentralConciliacao::SetSaldo()
{
    // The group decides the sign of the totals, so it has to be refreshed with each load, before
    // any of them is computed.
    FGrupoConta = m_obs->GetGrupoConta();
    TSelectConciliacao s;
    {
        // The whole period, whatever node, search or order the grid shows.
        QScopedValueRollback<bool> semFiltro(m_obs->FParametersFilter.FilterEnabled, false);
        s = m_obs->GetSelect(false, Currency(), true);
    }
    const int central = m_obs->FParametersList.Central;
    TSelectConciliacao t;
    // Each side carries two states: the BASE column is the stored one, the other is the centre's
    // pending mark when there is one (BDTIPO 0 for debit, 1 for credit) and otherwise the stored
    // one. A debit stored as 2 and marked 3 comes back as base 2, current 3. The joins are outer
    // so that entries without a mark stay in.
    t.SQL = QStringLiteral(
                "SELECT BDDEBCRE, BDCONCILIADODEBBASE, BDCONCILIADOCREBASE, BDCONCILIADODEB, BDCONCILIADOCRE, BDDATA, "
                "CAST(SUM(BDVALOR) AS BIGINT) AS BDVALOR, BDCGCTERDEB, BDCGCTERCRED FROM ("
                "SELECT SUB.BDDEBCRE, COALESCE(CONCD.BDCONCILIACAO, SUB.BDCONCILIADODEB) AS BDCONCILIADODEB, "
                "SUB.BDCONCILIADODEB AS BDCONCILIADODEBBASE, "
                "COALESCE(CONCC.BDCONCILIACAO, SUB.BDCONCILIADOCRE) AS BDCONCILIADOCRE, "
                "SUB.BDCONCILIADOCRE AS BDCONCILIADOCREBASE, SUB.BDDATA, SUB.BDVALOR, SUB.BDCGCTERDEB, SUB.BDCGCTERCRED "
                "FROM (")
            + s.SQL
            + QStringLiteral(") SUB "
                             "LEFT OUTER JOIN TMP_ZORV_CENTRAL_CONCILIACAO CONCD ON (CONCD.BDCENTRAL = ? "
                             "AND CONCD.BDCODEMP = SUB.BDCODEMP AND CONCD.BDCHAVE = SUB.BDCHAVE AND CONCD.BDTIPO = 0) "
                             "LEFT OUTER JOIN TMP_ZORV_CENTRAL_CONCILIACAO CONCC ON (CONCC.BDCENTRAL = ? "
                             "AND CONCC.BDCODEMP = SUB.BDCODEMP AND CONCC.BDCHAVE = SUB.BDCHAVE AND CONCC.BDTIPO = 1)"
                             ") T GROUP BY BDDATA, BDDEBCRE, BDCONCILIADODEB, BDCONCILIADOCRE, BDCONCILIADODEBBASE, "
                             "BDCONCILIADOCREBASE, BDCGCTERDEB, BDCGCTERCRED");
    t.Params = s.Params;
    // Parameters are bound by position: those of the inner select come first in the text, then the
    // centre number once for each join.
    t.Params << central << central;
    for (const QString &c : {QStringLiteral("BDDEBCRE"), QStringLiteral("BDCONCILIADODEBBASE"),
                             QStringLiteral("BDCONCILIADOCREBASE"), QStringLiteral("BDCONCILIADODEB"),
                             QStringLiteral("BDCONCILIADOCRE"), QStringLiteral("BDDATA"), QStringLiteral("BDVALOR"),
                             QStringLiteral("BDCGCTERDEB"), QStringLiteral("BDCGCTERCRED")})
        t.Types.append({c, TZORV_EMPRESAS_TOBSMGR::TipoColuna(c)});

    if (!m_connection)
        FSaldosDAO->SetConnection(&m_obs->GetConnection());
    ClientDataSet &ds = FSaldosDAO->DataSet();
    ds.Close();
    ds.SetIndexName(QString());
    ds.SetFetchOnDemand(false);
    // All rows are needed at once, because the totals and the tree come from walking the whole
    // dataset.
    ds.SetPacketRecords(-1);
    TZORV_EMPRESAS_TOBSMGR::AbrirSelect(*FSaldosDAO, t);
    ds.FetchAll();
    ds.SetLogChanges(false);
    // The indexes are added on the first load only and reused after each reopening; m_indices
    // guards against adding the same names twice.
    if (!m_indices) {
        ds.AddIndex(ixDebito(), QStringLiteral("BDDATA;BDDEBCRE;BDCONCILIADODEBBASE;BDCONCILIADODEB"));
        ds.AddIndex(ixCredito(), QStringLiteral("BDDATA;BDDEBCRE;BDCONCILIADOCREBASE;BDCONCILIADOCRE"));
        m_indices = true;
    }
    ds.SetIndexName(ixDebito());
}

bool TSaldosCentralConciliacao::TemSaldos() const
{
    ClientDataSet &ds = FSaldosDAO->DataSet();
    return ds.Active() && !ds.IsEmpty();
}

// Only the sign of the multiplier counts: -1 takes the row's value out of its day and state, 1 or
// 0 adds it.
void TSaldosCentralConciliacao::InsertSaldo(const ClientDataSet &grid, int multiplier)
{
    const Currency valor = grid.FN("BDVALOR").AsCurrency();
    InsertSaldo(grid.FN("BDDATA").AsDate(), int(grid.FN("BDCONCILIADOBASE").AsInteger()),
                int(grid.FN("BDCONCILIADO").AsInteger()), int(grid.FN("BDDEBCRE").AsInteger()),
                multiplier < 0 ? -valor : valor);
}

// Adds a signed value to the row of its day, side and pair of states, creating the row if there is
// none. Taking 100 out of a key holding 250 leaves 150; a key not found gets a row of -100. A row
// that falls to zero stays. Throws when SetSaldo has not opened the dataset.
void TSaldosCentralConciliacao::InsertSaldo(const QDate &data, int statusBase, int statusAtual, int debCre, Currency valor)
{
    ClientDataSet &ds = FSaldosDAO->DataSet();
    if (!ds.Active())
        throw EConciliacao(QStringLiteral("Os saldos da central de conciliações não foram carregados."));
    ds.SetLogChanges(false);
    const bool debito = debCre == 0;
    ds.SetIndexName(debito ? ixDebito() : ixCredito());
    // The key values follow the field order of the chosen index. Several rows may share a key and
    // differ only in BDCGCTERDEB or BDCGCTERCRED; changing the first one found still gives the
    // right sum.
    if (ds.FindKey({data, debCre, statusBase, statusAtual})) {
        ds.Edit();
        ds.FN("BDVALOR").SetAsCurrency(ds.FN("BDVALOR").AsCurrency() + valor);
    } else {
        ds.Append();
        ds.FN("BDDATA").SetAsDate(data);
        // All four states start at 0 and only those of the entry's own side are then filled. The
        // other side's zeros do no harm for sides 0 and 1, since the readers look only at the side
        // given by BDDEBCRE.
        ds.FN("BDCONCILIADODEBBASE").SetAsInteger(0);
        ds.FN("BDCONCILIADOCREBASE").SetAsInteger(0);
        ds.FN("BDCONCILIADODEB").SetAsInteger(0);
        ds.FN("BDCONCILIADOCRE").SetAsInteger(0);
        ds.FN(debito ? "BDCONCILIADODEBBASE" : "BDCONCILIADOCREBASE").SetAsInteger(statusBase);
        ds.FN(debito ? "BDCONCILIADODEB" : "BDCONCILIADOCRE").SetAsInteger(statusAtual);
        ds.FN("BDDEBCRE").SetAsInteger(debCre);
        ds.FN("BDVALOR").SetAsCurrency(valor);
    }
    ds.Post();
    ds.SetIndexName(ixDebito());
}

// Changes the running totals without walking the dataset; the prior and current balances stay as
// they are, since a change of state does not move them. Pending and unreconciled values add up
// without regard to side, while reconciled ones are signed: a debit of 100 on a creditor account
// lowers FSaldoConc by 100.
void TSaldosCentralConciliacao::AtualizarTotais(int status, int debCre, Currency valor, int multiplier)
{
    const Currency v = multiplier < 0 ? -valor : valor;
    if (IsStatusConciliado(status)) {
        // Reconciled movement in the account's own sign.
        const bool credora = TZORV_EMPRESAS_TOBSMGR::GrupoCredor(FGrupoConta);
        const bool soma = credora ? debCre == 1 : debCre != 1;
        FSaldoConc += soma ? v : -v;
    } else if (IsStatusPendente(status)) {
        FSaldoPen += v;
    } else if (IsStatusNaoConciliado(status)) {
        FSaldoAConc += v;
    }
}

// Reads the states from the grid row as it stands. To move an entry between states, call it with
// -1 while the row still has the old state and with 1 once it has the new one.
void TSaldosCentralConciliacao::AtualizarSaldoLinha(const ClientDataSet &grid, int multiplier)
{
    InsertSaldo(grid, multiplier);
    AtualizarTotais(int(grid.FN("BDCONCILIADO").AsInteger()), int(grid.FN("BDDEBCRE").AsInteger()),
                    grid.FN("BDVALOR").AsCurrency(), multiplier);
}

// The test is on the stored state, so an entry marked in the open centre stays under the choice
// and tree node it was loaded with. A negative statusNo means no status node.
bool TSaldosCentralConciliacao::StatusExibido(int statusBase, int statusNo) const
{
    const TSetStatusConciliacao &exibir = m_obs->FParametersList.ExibirLancamentos;
    if (!exibir.isEmpty() && !exibir.contains(statusBase))
        return false;
    return statusNo < 0 || statusBase == statusNo;
}

// Recomputes all totals from the dataset. With a prior total of 500, a debit of 100 before ini and
// a credit of 30 inside the period, a debtor account gives 600 prior and 570 current, a creditor
// account 400 and 430. The display choices and statusNo narrow only the three state totals, not
// these two balances.
void TSaldosCentralConciliacao::CalcularSaldos(const QDate &ini, const QDate &fim, int statusNo)
{
    FSaldoAnterior = FSaldoAtual = FSaldoConc = FSaldoAConc = FSaldoPen = Currency();
    const bool credora = TZORV_EMPRESAS_TOBSMGR::GrupoCredor(FGrupoConta);
    ClientDataSet &ds = FSaldosDAO->DataSet();
    if (ds.Active()) {
        // The walk moves the shared cursor, so its place is kept and restored at the end.
        const ClientDataSet::Bookmark marca = ds.GetBookmark();
        auto soma = [&](int atual, Currency conc) {
            if (IsStatusConciliado(atual))
                FSaldoConc += conc;
            else if (IsStatusPendente(atual))
                FSaldoPen += ds.FN("BDVALOR").AsCurrency();
            else
                FSaldoAConc += ds.FN("BDVALOR").AsCurrency();
        };
        for (ds.First(); !ds.EOF(); ds.Next()) {
            const QDate data = ds.FN("BDDATA").AsDate();
            if (data > fim)
                continue;
            const int lado = int(ds.FN("BDDEBCRE").AsInteger());
            const Currency valor = ds.FN("BDVALOR").AsCurrency();
            // Balances are first built as debit minus credit. Side 2 has both a debit and a credit
            // in the account, which cancel out, so it counts as zero here.
            const Currency d = lado == 0 ? valor : lado == 1 ? -valor : Currency();
            FSaldoAtual += d;
            // Movement before ini belongs to both balances but to none of the state totals.
            if (data < ini) {
                FSaldoAnterior += d;
                continue;
            }
            // The stored state decides whether the side counts, the current one which total
            // receives it: with only pending shown, an entry of base 2 marked 3 is added to
            // FSaldoConc. Side 2 passes through both tests, once for each of its states.
            if ((lado == 0 || lado == 2) && StatusExibido(int(ds.FN("BDCONCILIADODEBBASE").AsInteger()), statusNo))
                soma(int(ds.FN("BDCONCILIADODEB").AsInteger()), credora ? -valor : valor);
            if ((lado == 1 || lado == 2) && StatusExibido(int(ds.FN("BDCONCILIADOCREBASE").AsInteger()), statusNo))
                soma(int(ds.FN("BDCONCILIADOCRE").AsInteger()), credora ? valor : -valor);
        }
        if (marca)
            ds.GotoBookmark(marca);
    }
    // The flip must come before FSaldoAnteriorTotal is added, as that balance is taken with the
    // sign it came with.
    if (credora) {
        FSaldoAtual = -FSaldoAtual;
        FSaldoAnterior = -FSaldoAnterior;
    }
    FSaldoAtual += FSaldoAnteriorTotal;
    FSaldoAnterior += FSaldoAnteriorTotal;
}

// Uses the dates of the selected tree node, each falling back to the period's own date when not
// valid. The state narrows the totals only from level 3 down; above it, -1 lets all displayed
// states count.
void TSaldosCentralConciliacao::CalcularSaldos()
{
    const TParametersList &p = m_obs->FParametersList;
    const TParametersFilter &f = m_obs->FParametersFilter;
    if (!f.FilterEnabled) {
        CalcularSaldos(p.DataIni, p.DataFim);
        return;
    }
    const QDate ini = f.DataIni.isValid() ? f.DataIni : p.DataIni;
    const QDate fim = f.DataFim.isValid() ? f.DataFim : p.DataFim;
    CalcularSaldos(ini, fim, f.Nivel >= 3 ? f.Conciliado : -1);
}

// Groups the days by month in one pass, comparing each row only with the last month and day added.
// That works only in date order; otherwise a month could appear twice. Rows of 05/01, 05/01 and
// 02/02 give two months with one day each. Rows without a valid date get no node.
QList<TNoMesConciliacao> TSaldosCentralConciliacao::SetNodes()
{
    QList<TNoMesConciliacao> meses;
    ClientDataSet &ds = FSaldosDAO->DataSet();
    if (!ds.Active())
        return meses;
    const QString indice = ds.IndexName();
    ds.SetIndexName(ixDebito()); // date first
    for (ds.First(); !ds.EOF(); ds.Next()) {
        const QDate data = ds.FN("BDDATA").AsDate();
        if (!data.isValid())
            continue;
        const QDate mes(data.year(), data.month(), 1);
        if (meses.isEmpty() || meses.last().Mes != mes) {
            TNoMesConciliacao m;
            m.Mes = mes;
            m.Texto = mes.toString(QStringLiteral("MM/yyyy"));
            meses << m;
        }
        TNoMesConciliacao &m = meses.last();
        if (m.Dias.isEmpty() || m.Dias.last() != data) {
            m.Dias << data;
            m.TextosDias << data.toString(QStringLiteral("dd/MM/yyyy"));
        }
    }
    ds.SetIndexName(indice);
    return meses;
}

// Lists the stored states to offer under a day, each once and only if the display choices allow
// it. They come in the order found, not ascending: a pending debit followed by a reconciled credit
// gives 2, 0.
QList<int> TSaldosCentralConciliacao::CalcularNodes(const QDate &dia)
{
    QList<int> estados;
    ClientDataSet &ds = FSaldosDAO->DataSet();
    if (!ds.Active())
        return estados;
    auto oferece = [&](int status) {
        if (status < scConciliadoBase || status > scPendenteBase || estados.contains(status))
            return;
        const TSetStatusConciliacao &exibir = m_obs->FParametersList.ExibirLancamentos;
        if (!exibir.isEmpty() && !exibir.contains(status))
            return;
        estados << status;
    };
    ds.SetIndexName(ixDebito());
    // A range on the first index field alone limits the walk to this day, which is why the
    // date-first index is set before it.
    ds.SetRange({dia}, {dia});
    for (ds.First(); !ds.EOF(); ds.Next()) {
        const int lado = int(ds.FN("BDDEBCRE").AsInteger());
        if (lado == 0 || lado == 2)
            oferece(int(ds.FN("BDCONCILIADODEBBASE").AsInteger()));
        if (lado == 1 || lado == 2)
            oferece(int(ds.FN("BDCONCILIADOCREBASE").AsInteger()));
    }
    // Without this, later walks and key searches would see only this day's rows.
    ds.CancelRange();
    return estados;
}

// Captions for the tree's status nodes, which exist only for the stored states 0 to 2; any other
// value gives an empty text.
QString TSaldosCentralConciliacao::NomeNoStatus(int status)
{
    switch (status) {
    case scConciliadoBase: return QStringLiteral("Conciliados");
    case scNaoConciliadoBase: return QStringLiteral("Não conciliados");
    case scPendenteBase: return QStringLiteral("Pendentes");
    default: return QString();
    }
}

} // namespace zorv
