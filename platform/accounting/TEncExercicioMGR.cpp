/*
 * Closes the result accounts of one or more companies: it reads their balances up to an end date,
 * builds entries that bring the chosen accounts to zero against a counterpart and, if asked, moves
 * the result to a profit or loss account. The entries are first gathered in memory per company,
 * then given keys and transactions, posted in batches through TLancamentoMGR and recorded as
 * closing rows, all inside one database transaction. ParametrosTela must be filled beforehand,
 * because the closing and the referential check take their options from it. Other methods list the
 * accounts that can be closed and find or remove cost-centre splits.
 */
#include "platform/accounting/TEncExercicioMGR.h"

#include "platform/accounting/SaldosMGR.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/accounting/TTiposLancamentos.h"
#include "platform/accounting/TTransacaoContabil.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/db/TModuloInstance.h"
#include "platform/db/TSQLMGR.h"
#include "platform/db/TdmQZMConnection.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/Periods.h"
#include "platform/services/TInconsistencias_QZM.h"
#include "platform/services/VerificacaoBloqueio.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace zorv {

namespace {

// An account of the chart as the closing reads it.
struct ContaPlanoEnc {
    int codigo = 0;
    QString classificacao;
    // Zero marks a title, which the closing does not post to; other values count as analytic
    // accounts.
    int tipo = 1;   // BDTIPCTA
    int grupo = 0;  // BDGRUPOCTA
};

// Reads a whole chart at once, keyed by account code, so that accounts and classifications can be
// tested without a query for each. A chart without rows gives an empty map, in which any account
// looked up counts as missing.
std::map<int, ContaPlanoEnc> lerPlanoEncerramento(Connection &c, int plano)
{
    std::map<int, ContaPlanoEnc> out;
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDCODTPLA, BDCTALON, BDTIPCTA, BDGRUPOCTA FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ?"),
                             {plano});
    while (q.next()) {
        ContaPlanoEnc ct;
        ct.codigo = q.value(0).toInt();
        // Trimmed because classifications are compared by length and by containment, where padding
        // blanks would count as characters.
        ct.classificacao = q.value(1).toString().trimmed();
        ct.tipo = q.value(2).toInt();
        ct.grupo = q.value(3).toInt();
        out.emplace(ct.codigo, ct);
    }
    return out;
}

// What a company is for the closing.
struct EmpresaEnc {
    int codigo = 0;
    bool existe = false;
    int plano = 0;
    int matriz = 0;            // its head office (itself for a head office)
    int planoReferencial = 0;  // BDCODPLAPADRAOREF
};

// An unknown company comes back with its code, existe false and zeros elsewhere; existe tells it
// apart from a registered company that has no chart.
EmpresaEnc lerEmpresaEnc(Connection &c, int empresa)
{
    EmpresaEnc e;
    e.codigo = empresa;
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDCODPLAPADRAO, BDCODMATRIZ, BDCODPLAPADRAOREF FROM TEMPRESAS WHERE BDCODEMP = ?"),
                             {empresa});
    if (q.next()) {
        e.existe = true;
        e.plano = q.value(0).toInt();
        // A company without a recorded head office is its own, so matriz is filled for a company
        // that was found.
        e.matriz = q.value(1).toInt() > 0 ? q.value(1).toInt() : empresa;
        e.planoReferencial = q.value(2).toInt();
    }
    return e;
}

// Signed balances (debit minus credit) by account and participant, and by
// account and cost centre.
using ChaveParticipante = std::pair<int, int>;              // account, participant
using ChaveCentro = std::tuple<int, int, int>;              // account, plan, centre
using SaldosParticipante = std::map<ChaveParticipante, Currency>;
using SaldosCentro = std::map<ChaveCentro, Currency>;

// Sums a grouped query whose last column is a signed amount into the map.
template <typename Map, typename MakeKey>
void somaConsulta(Connection &c, const QString &sql, const QVariantList &params, Map &destino, MakeKey chave)
{
    // The amount travels as Currency's raw integer and is taken from the last column, whatever
    // number of key columns comes before it. It is added to what the map already holds, so debit
    // and credit queries, or yearly and monthly ones, can run one after another over the same map.
    QSqlQuery q = Sql::query(c, sql, params);
    while (q.next()) {
        const Currency v = Currency::fromRaw(q.value(q.record().count() - 1).toLongLong());
        if (!v.isZero())
            destino[chave(q)] += v;
    }
}

// The entries (and splits) of the company dated between ini and fim in the
// book, summed per account side: what the kept balances hold, computed the
// long way.
void somaLancamentos(Connection &c, int empresa, int livro, const QDate &ini, const QDate &fim, SaldosParticipante &sp,
                     SaldosCentro &sc)
{
    // One parameter list serves the four queries below, so their placeholders must keep this
    // order: company, first day, last day, book. Both days are included, and entries of book 0
    // count together with those of the requested book.
    const QVariantList p{empresa, Dialect::dateValue(ini), Dialect::dateValue(fim), livro};
    const auto parte = [](QSqlQuery &q) { return ChaveParticipante{q.value(0).toInt(), q.value(1).toInt()}; };
    somaConsulta(c,
                 QStringLiteral("SELECT BDDEBITO, COALESCE(BDCODTERCEIROD, 0), CAST(SUM(BDVALOR) AS BIGINT) FROM ZORV_EMPRESAS_TLAN "
                                "WHERE BDCODEMP = ? AND BDDATA BETWEEN ? AND ? AND BDCONTABILIZACAO IN (0, ?) "
                                "AND BDDEBITO IS NOT NULL AND BDDEBITO <> 0 GROUP BY BDDEBITO, COALESCE(BDCODTERCEIROD, 0)"),
                 p, sp, parte);
    // The credit side is negated in the query, so an account debited by 500 and credited by 200
    // for the same participant ends at +300 after both queries.
    somaConsulta(c,
                 QStringLiteral("SELECT BDCREDITO, COALESCE(BDCODTERCEIROC, 0), -CAST(SUM(BDVALOR) AS BIGINT) FROM ZORV_EMPRESAS_TLAN "
                                "WHERE BDCODEMP = ? AND BDDATA BETWEEN ? AND ? AND BDCONTABILIZACAO IN (0, ?) "
                                "AND BDCREDITO IS NOT NULL AND BDCREDITO <> 0 GROUP BY BDCREDITO, COALESCE(BDCODTERCEIROC, 0)"),
                 p, sp, parte);
    const auto centro = [](QSqlQuery &q) { return ChaveCentro{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt()}; };
    // The date and book of a split are those of its entry, hence the join. BDDEBCRE 0 ties the
    // split to the entry's debit account and 1 to its credit account; a split added to the wrong
    // side would change the centre's balance with the wrong sign.
    somaConsulta(c,
                 QStringLiteral("SELECT L.BDDEBITO, R.BDCODCENTRO, R.BDCODTPCC, CAST(SUM(R.BDVALOR) AS BIGINT) "
                                "FROM ZORV_EMPRESAS_TLCC R JOIN ZORV_EMPRESAS_TLAN L ON L.BDCODEMP = R.BDCODEMP AND L.BDCHAVE = R.BDCHAVE "
                                "WHERE L.BDCODEMP = ? AND L.BDDATA BETWEEN ? AND ? AND L.BDCONTABILIZACAO IN (0, ?) "
                                "AND R.BDDEBCRE = 0 AND L.BDDEBITO IS NOT NULL AND L.BDDEBITO <> 0 "
                                "GROUP BY L.BDDEBITO, R.BDCODCENTRO, R.BDCODTPCC"),
                 p, sc, centro);
    somaConsulta(c,
                 QStringLiteral("SELECT L.BDCREDITO, R.BDCODCENTRO, R.BDCODTPCC, -CAST(SUM(R.BDVALOR) AS BIGINT) "
                                "FROM ZORV_EMPRESAS_TLCC R JOIN ZORV_EMPRESAS_TLAN L ON L.BDCODEMP = R.BDCODEMP AND L.BDCHAVE = R.BDCHAVE "
                                "WHERE L.BDCODEMP = ? AND L.BDDATA BETWEEN ? AND ? AND L.BDCONTABILIZACAO IN (0, ?) "
                                "AND R.BDDEBCRE = 1 AND L.BDCREDITO IS NOT NULL AND L.BDCREDITO <> 0 "
                                "GROUP BY L.BDCREDITO, R.BDCODCENTRO, R.BDCODTPCC"),
                 p, sc, centro);
}

// The balances on the day fim (all history up to it) from the kept
// balances: the years before fim's from the yearly sums, the whole months
// of its year from the monthly rows and, when fim is not a month's last
// day, the days of its month from the entries.
void lerSaldosMantidos(Connection &c, int empresa, int livro, const QDate &fim, SaldosParticipante &sp, SaldosCentro &sc)
{
    // For 15 March 2024, ano is 2024 and mesAte is 202402: the yearly sums cover the years up to
    // 2023, the monthly rows 202401 and 202402, and the entries 1 to 15 March. For 31 March,
    // mesAte is 202403 and no entries are read. The three ranges must not overlap, or an amount
    // would be counted twice.
    const int ano = fim.year();
    const bool mesInteiro = fim.day() == fim.daysInMonth();
    const int mesAte = mesInteiro ? anoMes(fim) : anoMes(fim.addDays(-fim.day()));
    const auto parte = [](QSqlQuery &q) { return ChaveParticipante{q.value(0).toInt(), q.value(1).toInt()}; };
    somaConsulta(c,
                 QStringLiteral("SELECT BDCODTPLA, BDCODTERCEIRO, CAST(SUM(BDVLRDEB - BDVLRCRE) AS BIGINT) FROM ZORV_SALDOS_ANO "
                                "WHERE BDCODEMP = ? AND BDANO < ? AND BDCONTABILIZACAO IN (0, ?) GROUP BY BDCODTPLA, BDCODTERCEIRO"),
                 {empresa, ano, livro}, sp, parte);
    // For a day inside January, such as 10 January 2024, mesAte is 202312 and the year has no
    // whole month yet, so there is no monthly range to read.
    if (mesAte >= ano * 100 + 1)
        somaConsulta(c,
                     QStringLiteral("SELECT BDCODTPLA, BDCODTERCEIRO, CAST(SUM(BDVLRDEB - BDVLRCRE) AS BIGINT) FROM ZORV_SALDOS "
                                    "WHERE BDCODEMP = ? AND BDANOMES BETWEEN ? AND ? AND BDCONTABILIZACAO IN (0, ?) "
                                    "GROUP BY BDCODTPLA, BDCODTERCEIRO"),
                     {empresa, ano * 100 + 1, mesAte, livro}, sp, parte);
    // Cost centres have no yearly step here: the monthly rows are summed from the beginning of the
    // history, so this query runs even when the one above is skipped.
    somaConsulta(c,
                 QStringLiteral("SELECT BDCODTPLA, BDCODCENTRO, BDCODTPCC, CAST(SUM(BDVLRDEB - BDVLRCRE) AS BIGINT) FROM ZORV_SALDOS_CC "
                                "WHERE BDCODEMP = ? AND BDANOMES <= ? AND BDCONTABILIZACAO IN (0, ?) "
                                "GROUP BY BDCODTPLA, BDCODCENTRO, BDCODTPCC"),
                 {empresa, mesAte, livro}, sc,
                 [](QSqlQuery &q) { return ChaveCentro{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt()}; });
    // Adding 1 minus the day gives the first of the month. The entries go into the same two maps,
    // on top of the kept balances.
    if (!mesInteiro)
        somaLancamentos(c, empresa, livro, fim.addDays(1 - fim.day()), fim, sp, sc);
}

// One piece of an account's balance to zero: a participant, a cost centre
// (plan 0: none) and the signed balance (debit minus credit) of that piece.
struct Parcela {
    // With tpcc this places the piece: terceiro 0 means no participant, centro holds the plan and
    // tpcc the centre within it, in the order of ChaveCentro.
    int terceiro = 0;
    int centro = 0;
    int tpcc = 0;
    Currency saldo;
};

// Splits an account's balance into pieces whose sums per participant give
// the participants' balances and whose sums per cost centre give the
// centres' balances (the part without centre being the rest). Pieces of
// the same sign are matched first; what is left over sums to zero and is
// put on one participant or on the part without centre.
std::vector<Parcela> parcelasDaConta(const std::vector<std::pair<int, Currency>> &participantes,
                                     const std::vector<std::pair<std::pair<int, int>, Currency>> &centros)
{
    // One row or column of the table being filled. Participants are the rows and use a alone; cost
    // centres are the columns and use both numbers.
    struct Item {
        int a = 0, b = 0;   // participant, or plan and centre
        Currency resto;     // absolute amount still to place
    };
    // Take participant 10 with +100, participant 20 with -30, and centre 5 of plan 1 with +50. The
    // total is 70, so 20 belongs to no centre. The pieces come out as +50 for participant 10 on
    // the centre, +50 for participant 10 without centre and -30 for participant 20 without centre.
    // These add up to 100 and -30 by participant, and to 50 and 20 by centre.
    Currency total, totalCentros;
    for (const auto &[t, v] : participantes)
        total += v;
    // Amounts are kept absolute and separated by sign, so that matching can work with plain
    // minimums and a debit piece is not set against a credit one.
    std::vector<Item> linhasPos, linhasNeg, colPos, colNeg;
    for (const auto &[t, v] : participantes) {
        if (v.isZero())
            continue;
        (v.isNegative() ? linhasNeg : linhasPos).push_back(Item{t, 0, v.isNegative() ? -v : v});
    }
    for (const auto &[k, v] : centros) {
        totalCentros += v;
        if (v.isZero())
            continue;
        (v.isNegative() ? colNeg : colPos).push_back(Item{k.first, k.second, v.isNegative() ? -v : v});
    }
    // This extra column makes rows and columns add up to the same total. It can be negative: with
    // no participant balance and +40 on a centre, the part without centre is -40, so the centre is
    // cleared while the account's own total stays at zero.
    const Currency semCentro = total - totalCentros;
    if (!semCentro.isZero())
        (semCentro.isNegative() ? colNeg : colPos).push_back(Item{0, 0, semCentro.isNegative() ? -semCentro : semCentro});

    // Keyed by participant, plan and centre, so amounts that fall on the same combination merge
    // into one piece, and the pieces come out in a fixed order.
    std::map<std::tuple<int, int, int>, Currency> celulas;
    // Walks both lists together and places the smaller of the two remaining amounts. Each step
    // uses up at least one row or column, so the loop ends, and it stops when either list runs
    // out.
    const auto casa = [&](std::vector<Item> &linhas, std::vector<Item> &cols, bool negativo) {
        std::size_t i = 0, j = 0;
        while (i < linhas.size() && j < cols.size()) {
            const Currency x = std::min(linhas[i].resto, cols[j].resto);
            celulas[{linhas[i].a, cols[j].a, cols[j].b}] += negativo ? -x : x;
            linhas[i].resto -= x;
            cols[j].resto -= x;
            if (linhas[i].resto.isZero())
                ++i;
            if (cols[j].resto.isZero())
                ++j;
        }
    };
    casa(linhasPos, colPos, false);
    casa(linhasNeg, colNeg, true);
    // Left over: amounts that cancel out among themselves.
    const int terceiroSobra = participantes.empty() ? 0 : participantes.front().first;
    for (bool negativo : {false, true}) {
        for (const Item &l : negativo ? linhasNeg : linhasPos)
            if (!l.resto.isZero())
                celulas[{l.a, 0, 0}] += negativo ? -l.resto : l.resto;
        for (const Item &col : negativo ? colNeg : colPos)
            if (!col.resto.isZero())
                celulas[{terceiroSobra, col.a, col.b}] += negativo ? -col.resto : col.resto;
    }
    std::vector<Parcela> out;
    // Opposite amounts may have met on the same combination; a piece of zero would produce an
    // entry without value.
    for (const auto &[k, v] : celulas)
        if (!v.isZero())
            out.push_back(Parcela{std::get<0>(k), std::get<1>(k), std::get<2>(k), v});
    return out;
}

// A company's part of one closing call.
struct EncerramentoEmpresa {
    // The entries wait here until every company has been worked out; they are moved out when the
    // keys are assigned.
    EmpresaEnc empresa;
    qint64 chave = 0;
    std::vector<Lancamento> lancamentos;
    // Stays false for a head office that is added just to carry the consolidated transfer.
    bool zerou = false;
    Currency resultado;   // credited to the counterpart minus debited
};

} // namespace

// ---------------------------------------------------------------------------------------------

const QString &TEncExercicioMGR::Tabela()
{
    // The same name identifies the table for the base class and for the request of new closing
    // keys.
    static const QString t = QStringLiteral("ZORV_EMPRESAS_TENCEXE");
    return t;
}

TEncExercicioMGR::TEncExercicioMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName)
    : TDAOFactory(owner, dataModuleName, dataModuleName.isEmpty() ? QString() : dataSetName, Tabela())
{
}

TEncExercicioMGR::~TEncExercicioMGR() = default;

TEncExercicioMGR *TEncExercicioMGR::CreateMgr(QObject *owner, bool editing)
{
    // The data module depends on whether the caller edits or only consults. If it cannot be found
    // its name is cleared, and the constructor then drops the dataset name as well, so the object
    // is built without either.
    QString dm = dataModuleFor(editing, QStringLiteral("dmZorvantaEmpresas"), QStringLiteral("dmZorvantaConsultaEmpresas"));
    if (!TModuloInstance::findDataModule(dm))
        dm.clear();
    return new TEncExercicioMGR(owner, dm, QStringLiteral("tbTENCEXE"));
}

QDate TEncExercicioMGR::DataParametro(const QString &texto)
{
    // The month comes first, so 03/04/2024 is 4 March; text that does not fit is tried as an ISO
    // date. If neither form fits, the returned date is invalid, and callers have to test it.
    const QString t = texto.trimmed();
    QDate d = QDate::fromString(t, QStringLiteral("MM/dd/yyyy"));
    if (!d.isValid())
        d = QDate::fromString(t, Qt::ISODate);
    return d;
}

// --- accounts offered ------------------------------------------------------------------------

TSQLMGR *TEncExercicioMGR::getContasPlanoContasZeramento(QObject *owner, int empresa, int, bool todasTitulos)
{
    Connection &c = GetConnection();
    TSQLMGR *sql = TSQLMGR::CreateMgr(owner);
    sql->SetConnection(&c);
    const EmpresaEnc emp = lerEmpresaEnc(c, empresa);
    // The result groups: revenue, expenses and others.
    std::vector<ContaPlanoEnc> titulos;
    // Only titles are offered. EncerrarExercicio expands a chosen title into the analytic accounts
    // beneath it.
    for (const auto &[codigo, ct] : lerPlanoEncerramento(c, emp.plano))
        if (ct.tipo == 0 && ct.grupo >= 3 && ct.grupo <= 5)
            titulos.push_back(ct);
    std::sort(titulos.begin(), titulos.end(),
              [](const ContaPlanoEnc &a, const ContaPlanoEnc &b) { return a.classificacao < b.classificacao; });
    QVariantList codigos;
    for (const ContaPlanoEnc &t : titulos) {
        if (!todasTitulos) {
            // Only the top title of its group: none of the group's titles above it.
            const bool temAcima = std::any_of(titulos.begin(), titulos.end(), [&](const ContaPlanoEnc &o) {
                // Containment is tested only against shorter classifications of the same group.
                // With titles 3 and 3.1 in one group, 3.1 is left out, because choosing 3 already
                // covers it; a title inside another group's title is still listed.
                return o.codigo != t.codigo && o.grupo == t.grupo && o.classificacao.size() < t.classificacao.size() &&
                       TContasPlanosMGR::ClassificacaoDentroDe(t.classificacao, o.classificacao);
            });
            if (temAcima)
                continue;
        }
        codigos << t.codigo;
    }
    QVariantList params{emp.plano};
    // With no titles the query is still opened, under a condition that matches nothing, so the
    // caller gets an empty result with the usual columns instead of an invalid IN list.
    QString filtro = QStringLiteral("1 = 0");
    // The codes are appended after the chart, in the order of the placeholders in the query.
    if (!codigos.isEmpty()) {
        filtro = QStringLiteral("BDCODTPLA IN (%1)").arg(Sql::marcadores(codigos.size()));
        params += codigos;
    }
    sql->CommandText(QStringLiteral("SELECT BDCODTPLA AS CONTA, BDCTALON, BDNOMCTA, BDTIPCTA FROM PLANOS_TPLA "
                                    "WHERE BDCODPLAPADRAO = ? AND %1 ORDER BY BDCTALON")
                         .arg(filtro),
                     eaOpen, false, params);
    return sql;
}

// --- the closing -----------------------------------------------------------------------------

bool TEncExercicioMGR::EncerrarExercicio(TInconsistencias_QZM *inc, const QList<int> &filiais, bool)
{
    // Returns true when at least one company had accounts brought to zero. Invalid general options
    // end the call before the transaction starts, whereas a problem with one company is reported
    // and skips just that company. Errors are reported only if inc was given; a lock or a failed
    // posting leaves by exception.
    Connection &c = GetConnection();
    const TParametrosTelaEnc &p = ParametrosTela;
    const auto erro = [&](const QString &texto) {
        if (inc)
            inc->Add_Erro(texto);
    };

    const QDate fim = DataParametro(p.DataFinal);
    const QDate dataLan = DataParametro(p.DataLancamento);
    // Without a usable transfer date, the transfer is dated like the closing entries.
    QDate dataTrans = DataParametro(p.DataTransferenc);
    if (!dataTrans.isValid())
        dataTrans = dataLan;
    // The initial date is checked and stored in the closing row, but it does not limit the
    // balances: these take the whole history up to fim, so amounts left open from earlier years
    // are closed too.
    QDate ini = DataParametro(p.DataInicial);
    if (!fim.isValid() || !dataLan.isValid() || (ini.isValid() && ini > fim)) {
        erro(QStringLiteral("As datas do zeramento são inválidas: informe a data inicial, a data final e a data dos lançamentos."));
        return false;
    }
    if (!ini.isValid())
        ini = QDate(fim.year(), 1, 1);
    if (p.Contabilizacao != 1 && p.Contabilizacao != 2) {
        erro(QStringLiteral("A contabilização do zeramento deve ser fiscal ou societária."));
        return false;
    }
    const int livro = p.Contabilizacao;

    QList<int> empresas = filiais;
    if (empresas.isEmpty())
        empresas << (p.Empresa > 0 ? p.Empresa : p.Matriz);
    {
        // Duplicates must go, because balances are read before anything is posted: a company
        // listed twice would have the same balance zeroed twice. The first occurrence keeps its
        // place.
        QList<int> unicas;
        for (int e : empresas)
            if (e > 0 && !unicas.contains(e))
                unicas << e;
        empresas = unicas;
    }
    if (empresas.isEmpty()) {
        erro(QStringLiteral("Nenhuma empresa foi informada para o zeramento."));
        return false;
    }

    // Parts that are not positive numbers are ignored. A list without usable codes gives no
    // accounts to close, so the call ends with false.
    QList<int> codigosZerar;
    for (const QString &s : p.ContasZerar.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int cod = s.trimmed().toInt(&ok);
        if (ok && cod > 0)
            codigosZerar << cod;
    }

    // A call that gets this far but finds nothing to close leaves the key at 0.
    FChaveZeramento = 0;
    Transaction tx(c);

    // Charts are read once per call and shared by the companies that use them. References handed
    // out by plano stay valid when another chart is added, because a std::map does not move its
    // elements.
    std::map<int, std::map<int, ContaPlanoEnc>> planos;
    const auto plano = [&](int codigo) -> const std::map<int, ContaPlanoEnc> & {
        auto it = planos.find(codigo);
        if (it == planos.end())
            it = planos.emplace(codigo, lerPlanoEncerramento(c, codigo)).first;
        return it->second;
    };
    // An account missing from the chart and a title both give false; neither may receive an entry
    // here.
    const auto analitica = [&](int planoCodigo, int conta) {
        const auto &pl = plano(planoCodigo);
        const auto it = pl.find(conta);
        return it != pl.end() && it->second.tipo != 0;
    };

    const int tipoZeramento = TTiposLancamentos::getCodigoTipoLancamento(tlZeramento);
    const int tipoTransferencia = TTiposLancamentos::getCodigoTipoLancamento(tlTransferenciaResultado);

    // Fills what the entries have in common; the accounts and the amount are left to the caller. A
    // transfer takes its own history, complement and lot.
    const auto novoLancamento = [&](int empresa, const QDate &data, int tipo, bool transferencia) {
        Lancamento l;
        l.empresa = empresa;
        l.data = data;
        l.contabilizacao = livro;
        l.tipoLancamento = tipo;
        l.historico = transferencia ? p.HistoricoTrans : p.Historico;
        l.complemento = transferencia ? p.ComplementoTrans : p.Complemento;
        l.loteTexto = (transferencia ? p.LoteTrans : p.Lote).trimmed();
        return l;
    };

    // Nothing is posted while this loop runs, so every company's balances are read before this
    // call's entries exist. Companies with nothing to close do not enter feitos.
    std::vector<EncerramentoEmpresa> feitos;
    for (int codigo : empresas) {
        EncerramentoEmpresa enc;
        enc.empresa = lerEmpresaEnc(c, codigo);
        if (!enc.empresa.existe) {
            erro(QStringLiteral("A empresa %1 não está cadastrada; ela não foi encerrada.").arg(codigo));
            continue;
        }
        // The company's own chart comes first; the one chosen on the screen is used when the
        // company has none.
        if (enc.empresa.plano == 0)
            enc.empresa.plano = p.PlanoContas;
        const int pl = enc.empresa.plano;
        // The counterpart and the equity accounts must take entries in this chart.
        bool contasValidas = true;
        // Does not stop at the first problem, so all wrong accounts of a company are reported
        // together before it is skipped.
        const auto confere = [&](int conta, const QString &papel) {
            if (conta <= 0) {
                erro(QStringLiteral("Empresa %1: a conta %2 do zeramento não foi informada; a empresa não foi encerrada.")
                         .arg(codigo)
                         .arg(papel));
                contasValidas = false;
            } else if (!analitica(pl, conta)) {
                erro(QStringLiteral("Empresa %1: a conta %2 %3 não existe no plano de contas %4 ou não é analítica; a empresa "
                                    "não foi encerrada.")
                         .arg(codigo)
                         .arg(papel)
                         .arg(conta)
                         .arg(pl));
                contasValidas = false;
            }
        };
        confere(p.Conta, QStringLiteral("de contrapartida"));
        if (p.Transferencia) {
            confere(p.Lucro, QStringLiteral("de lucro"));
            confere(p.Prejuizo, QStringLiteral("de prejuízo"));
        }
        if (!contasValidas)
            continue;

        // The analytic accounts to close: under any listed account, but
        // never the counterpart or the equity accounts themselves.
        const auto &contasPlano = plano(pl);
        QStringList prefixos;
        // The codes are looked up in this company's chart, and those it does not have are passed
        // over without a message, since companies may use different charts.
        for (int cod : codigosZerar) {
            const auto it = contasPlano.find(cod);
            if (it != contasPlano.end())
                prefixos << it->second.classificacao;
        }
        // A set, so an account lying under two listed titles is closed once. Leaving out the
        // counterpart matters because it receives the other side of these entries and would
        // otherwise be closed against itself.
        std::set<int> fechadas;
        for (const auto &[cod, ct] : contasPlano) {
            if (ct.tipo == 0 || cod == p.Conta || (p.Transferencia && (cod == p.Lucro || cod == p.Prejuizo)))
                continue;
            for (const QString &pr : prefixos)
                if (TContasPlanosMGR::ClassificacaoDentroDe(ct.classificacao, pr)) {
                    fechadas.insert(cod);
                    break;
                }
        }
        if (fechadas.empty())
            continue;

        SaldosParticipante sp;
        SaldosCentro sc;
        // Both ways fill the same maps with all history up to fim: the first adds up every entry
        // from year 1, the second relies on the kept balances being up to date.
        if (p.FormaAntiga)
            somaLancamentos(c, codigo, livro, QDate(1, 1, 1), fim, sp, sc);
        else
            lerSaldosMantidos(c, codigo, livro, fim, sp, sc);

        // Regrouped by account, since parcelasDaConta works on one account at a time. Sums that
        // cancelled out to zero across queries are dropped here.
        std::map<int, std::vector<std::pair<int, Currency>>> porParticipante;
        std::map<int, std::vector<std::pair<std::pair<int, int>, Currency>>> porCentro;
        for (const auto &[k, v] : sp)
            if (fechadas.count(k.first) && !v.isZero())
                porParticipante[k.first].emplace_back(k.second, v);
        for (const auto &[k, v] : sc)
            if (fechadas.count(std::get<0>(k)) && !v.isZero())
                porCentro[std::get<0>(k)].emplace_back(std::make_pair(std::get<1>(k), std::get<2>(k)), v);

        // Totals as seen from the closed accounts. Revenue with a balance of -1000 is debited by
        // 1000 and an expense of +700 is credited by 700; the counterpart gets the opposite sides,
        // so the result is 1000 - 700 = 300, a profit.
        Currency creditadoFechadas, debitadoFechadas;
        for (int conta : fechadas) {
            const auto ip = porParticipante.find(conta);
            const auto ic = porCentro.find(conta);
            // An account can have centre balances to clear although its participants sum to zero,
            // so it is skipped only when both are absent.
            if (ip == porParticipante.end() && ic == porCentro.end())
                continue;
            static const std::vector<std::pair<int, Currency>> semParticipantes;
            static const std::vector<std::pair<std::pair<int, int>, Currency>> semCentros;
            for (const Parcela &pc : parcelasDaConta(ip == porParticipante.end() ? semParticipantes : ip->second,
                                                     ic == porCentro.end() ? semCentros : ic->second)) {
                // One entry per piece, so every participant and every cost centre ends at zero and
                // not just the account as a whole. The amount is positive; the side it is put on
                // carries the sign.
                Lancamento l = novoLancamento(codigo, dataLan, tipoZeramento, false);
                const bool devedora = !pc.saldo.isNegative();
                l.valor = devedora ? pc.saldo : -pc.saldo;
                if (devedora) {
                    // A debit balance goes out by a credit.
                    l.credito = conta;
                    l.terceiroCredito = pc.terceiro;
                    if (p.Contrapartida)
                        l.debito = p.Conta;
                    creditadoFechadas += l.valor;
                } else {
                    // A credit balance goes out by a debit, with the participant on the same side
                    // as the closed account.
                    l.debito = conta;
                    l.terceiroDebito = pc.terceiro;
                    if (p.Contrapartida)
                        l.credito = p.Conta;
                    debitadoFechadas += l.valor;
                }
                // A piece belongs to a single centre, so its split takes the full amount at 100
                // percent. The side must be that of the closed account, 1 for credit and 0 for
                // debit, as in the queries that read the splits.
                if (pc.centro != 0 || pc.tpcc != 0) {
                    RateioCentroCusto r;
                    r.debCre = devedora ? 1 : 0;
                    r.centro = pc.centro;
                    r.tpcc = pc.tpcc;
                    r.valor = l.valor;
                    r.percentual = 100.0;
                    l.rateios.push_back(r);
                }
                enc.lancamentos.push_back(std::move(l));
            }
        }
        if (enc.lancamentos.empty())
            continue;
        enc.zerou = true;
        // In this mode the entries above have one side only. In the example of 1000 revenue and
        // 700 expenses, the counterpart is debited by 700 and credited by 1000 in two entries,
        // which balances the whole set.
        if (!p.Contrapartida) {
            // The counterpart takes the totals, one entry per side.
            if (!creditadoFechadas.isZero()) {
                Lancamento l = novoLancamento(codigo, dataLan, tipoZeramento, false);
                l.debito = p.Conta;
                l.valor = creditadoFechadas;
                enc.lancamentos.push_back(std::move(l));
            }
            if (!debitadoFechadas.isZero()) {
                Lancamento l = novoLancamento(codigo, dataLan, tipoZeramento, false);
                l.credito = p.Conta;
                l.valor = debitadoFechadas;
                enc.lancamentos.push_back(std::move(l));
            }
        }
        // Credits to the counterpart minus its debits: profit when positive.
        enc.resultado = debitadoFechadas - creditadoFechadas;
        feitos.push_back(std::move(enc));
    }

    // The transfer of the result to equity.
    const auto transferencia = [&](int empresa, const Currency &resultado) {
        // Returns no entry for a zero result, otherwise exactly one. A profit of 300 debits the
        // counterpart and credits the profit account; a loss of 300 debits the loss account and
        // credits the counterpart. Either way the counterpart's balance from this closing is
        // cleared.
        std::vector<Lancamento> out;
        if (resultado.isZero())
            return out;
        Lancamento l = novoLancamento(empresa, dataTrans, tipoTransferencia, true);
        if (resultado.isNegative()) {
            l.debito = p.Prejuizo;
            l.credito = p.Conta;
            l.valor = -resultado;
        } else {
            l.debito = p.Conta;
            l.credito = p.Lucro;
            l.valor = resultado;
        }
        out.push_back(std::move(l));
        return out;
    };
    if (p.Transferencia && !feitos.empty()) {
        if (p.ConsolidarResult) {
            // Results are added up with their signs, so +300 in one company and -100 in another
            // give one transfer of 200 to the profit account. It is posted in the head office
            // alone, taken from the first closed company when the screen names none.
            const int matriz = p.Matriz > 0 ? p.Matriz : feitos.front().empresa.matriz;
            Currency soma;
            for (const EncerramentoEmpresa &e : feitos)
                soma += e.resultado;
            auto it = std::find_if(feitos.begin(), feitos.end(),
                                   [&](const EncerramentoEmpresa &e) { return e.empresa.codigo == matriz; });
            std::vector<Lancamento> t = transferencia(matriz, soma);
            if (!t.empty()) {
                // A head office already in feitos had these accounts checked in the loop above;
                // one that is not there may use another chart, so they are checked now.
                if (it == feitos.end()) {
                    // The head office had nothing to zero: it still records
                    // the closing that posted its transfer.
                    EncerramentoEmpresa enc;
                    enc.empresa = lerEmpresaEnc(c, matriz);
                    if (enc.empresa.plano == 0)
                        enc.empresa.plano = p.PlanoContas;
                    if (!analitica(enc.empresa.plano, p.Lucro) || !analitica(enc.empresa.plano, p.Prejuizo) ||
                        !analitica(enc.empresa.plano, p.Conta)) {
                        erro(QStringLiteral("Empresa %1: as contas da transferência do resultado consolidado não são analíticas "
                                            "no seu plano de contas; o resultado não foi transferido.")
                                 .arg(matriz));
                        // The companies are still closed in this case; only the transfer is
                        // dropped.
                        t.clear();
                    } else {
                        feitos.push_back(std::move(enc));
                        // push_back may move the vector's elements, which invalidates the end
                        // iterator found earlier, so it is set again to the new last element.
                        it = std::prev(feitos.end());
                    }
                }
                if (!t.empty())
                    for (Lancamento &l : t)
                        it->lancamentos.push_back(std::move(l));
            }
        } else {
            for (EncerramentoEmpresa &e : feitos)
                for (Lancamento &l : transferencia(e.empresa.codigo, e.resultado))
                    e.lancamentos.push_back(std::move(l));
        }
    }
    // No entry or closing row has been written at this point; the commit just ends the
    // transaction.
    if (feitos.empty()) {
        tx.commit();
        return false;
    }

    // Locks of the screen on the counterpart and equity accounts.
    if (m_bloqueio) {
        for (const EncerramentoEmpresa &e : feitos) {
            // Closing and transfer may have different dates, so each date is checked with the
            // accounts its entries use. A lock throws before keys are requested or entries posted,
            // and leaves the transaction uncommitted.
            std::map<QDate, std::set<int>> porData;
            for (const Lancamento &l : e.lancamentos)
                for (int conta : {l.debito, l.credito})
                    if (conta == p.Conta || (p.Transferencia && (conta == p.Lucro || conta == p.Prejuizo)))
                        porData[l.data].insert(conta);
            for (const auto &[data, contas] : porData) {
                TVerificacaoBloqueio v;
                v.empresa = e.empresa.codigo;
                v.dataInicial = data;
                v.dataFinal = data;
                for (int conta : contas)
                    v.contas << conta;
                if (m_bloqueio->Verificar(v))
                    throw ELancamento(m_bloqueio->MensagemBloqueio());
            }
        }
    }

    // Keys, SPED transactions (one per company and date), the entries.
    std::vector<Lancamento> todos;
    // The value starts at 0 when a company and date first appear, which tells the loop below to
    // request a transaction; later entries of the same pair share it.
    std::map<std::pair<int, QDate>, qint64> transacoes;
    for (EncerramentoEmpresa &e : feitos) {
        // The closing key is written on each of the company's entries and again on its closing
        // row, which links the two. FChaveZeramento ends up with the key of the last company.
        e.chave = TdmQZMConnection::GetChaveDoServidor(c, Tabela());
        FChaveZeramento = int(e.chave);
        for (Lancamento &l : e.lancamentos) {
            l.chaveZer = e.chave;
            qint64 &t = transacoes[{e.empresa.codigo, l.data}];
            // The transaction is requested for the head office, although the map is kept by the
            // company that owns the entries.
            if (t == 0)
                t = TLancamentoMGR::GetTransacaoContabil(c, e.empresa.matriz, 1);
            l.transacao = t;
            todos.push_back(std::move(l));
        }
        e.lancamentos.clear();
    }

    TLancamentoMGR lan(nullptr);
    lan.SetConnection(&c);
    lan.SetEmpresaLog(GetEmpresaLog());
    // The loop advances by this number, so it must be at least 1. With 1000, a closing of 2500
    // entries is posted as 1000, 1000 and 500.
    const std::size_t tamanhoLote = std::size_t(m_tamanhoLote);
    for (std::size_t i = 0; i < todos.size(); i += tamanhoLote) {
        const std::size_t n = std::min(tamanhoLote, todos.size() - i);
        std::vector<Lancamento> lote(std::make_move_iterator(todos.begin() + std::ptrdiff_t(i)),
                                     std::make_move_iterator(todos.begin() + std::ptrdiff_t(i + n)));
        lan.LancarLote(lote);
        // Runs after each batch while the transaction is still open, so an exception thrown from
        // it prevents the commit.
        if (m_aposLote)
            m_aposLote();
    }
    // Done after the last batch, because the entries of one transaction may be spread over several
    // batches.
    for (const auto &[k, t] : transacoes)
        TTransacaoContabil::RecalculaMarcas(c, k.first, t);

    // One closing row per company, with every option.
    const QString b = QStringLiteral("TRUE"), f = QStringLiteral("FALSE");
    for (const EncerramentoEmpresa &e : feitos) {
        // Empty texts and zero codes are stored as NULL, so an option that was not given can be
        // told from a real value. The transfer's own columns are also NULL when no transfer was
        // asked for, even if the screen still holds values for them.
        const auto texto = [](const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); };
        const auto codigoOuNulo = [](int v) { return v == 0 ? QVariant() : QVariant(v); };
        Sql::exec(c,
                  QStringLiteral("INSERT INTO ZORV_EMPRESAS_TENCEXE (BDCODEMP, BDCHAVEZER, BDDATAINIZER, BDDATAFIMZER, "
                                 "BDCONTABILIZACAO, BDDATALANCZER, BDCODTPLA, BDCODTPHI, BDCOMPL, BDLOTE, BDCP, BDTRANSPL, "
                                 "BDPLCTALUCRO, BDPLCTAPREJUIZO, BDPLHIST, BDPLCOMPL, BDPLLOTE, BDCONSMATRIZ, BDCODUSU, "
                                 "BDCODPLANOS, BDCHAVEPREP) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {e.empresa.codigo, e.chave, Dialect::dateValue(ini), Dialect::dateValue(fim), livro,
                   Dialect::dateValue(dataLan), codigoOuNulo(p.Conta), codigoOuNulo(p.Historico), texto(p.Complemento.left(200)),
                   texto(p.Lote.trimmed().left(10)), p.Contrapartida ? b : f, p.Transferencia ? b : f,
                   p.Transferencia ? codigoOuNulo(p.Lucro) : QVariant(), p.Transferencia ? codigoOuNulo(p.Prejuizo) : QVariant(),
                   p.Transferencia ? codigoOuNulo(p.HistoricoTrans) : QVariant(),
                   p.Transferencia ? texto(p.ComplementoTrans.left(200)) : QVariant(),
                   p.Transferencia ? texto(p.LoteTrans.trimmed().left(10)) : QVariant(),
                   p.Transferencia && p.ConsolidarResult ? b : f, codigoOuNulo(hostGlobals().WP_CODIGOUSUARIO), e.empresa.plano,
                   p.CodigoPreparacao});
        // Gathers the keys of all companies as a comma-separated list, whereas FChaveZeramento
        // holds a single one.
        if (!FChavesZeramento.isEmpty())
            FChavesZeramento += QLatin1Char(',');
        FChavesZeramento += QString::number(e.chave);
    }
    tx.commit();
    // A head office added for the transfer alone does not count as a company that was zeroed.
    return std::any_of(feitos.begin(), feitos.end(), [](const EncerramentoEmpresa &e) { return e.zerou; });
}

// --- the counterpart's referential group -----------------------------------------------------

void TEncExercicioMGR::ValidaContaReferencial(TInconsistencias_QZM *inc)
{
    // Adds warnings only and changes nothing, so it can run before the closing without deciding
    // whether the closing may go on. Without a list for the messages or a counterpart account
    // there is nothing to do.
    if (!inc || ParametrosTela.Conta <= 0)
        return;
    Connection &c = GetConnection();
    const TParametrosTelaEnc &p = ParametrosTela;
    const int empresa = p.Empresa > 0 ? p.Empresa : p.Matriz;
    const EmpresaEnc emp = lerEmpresaEnc(c, empresa);
    const int planoContas = p.PlanoContas > 0 ? p.PlanoContas : emp.plano;
    const QDate fim = DataParametro(p.DataFinal);
    // Companies without a referential chart are not checked, and the end date is required because
    // the mapping is looked up by its year.
    if (!emp.existe || emp.planoReferencial <= 0 || !fim.isValid())
        return;
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT E.BDCODGRUPOCTA, G.BDNOME, G.BDCODGRUPOCTAEXP FROM PLANOS_TPLA_ECF E "
                                            "LEFT JOIN TGRUPOCTA_ECF G ON G.BDCODGRUPOCTA = E.BDCODGRUPOCTA "
                                            "WHERE E.BDANO = ? AND E.BDCODPLAPADRAO = ? AND E.BDCODTPLA = ? AND E.BDCODPLAPADRAOREF = ?"),
                             {fim.year(), planoContas, p.Conta, emp.planoReferencial});
    // A missing mapping, a NULL group and group 0 are treated alike: the account has no
    // referential group for that year.
    if (!q.next() || q.value(0).isNull() || q.value(0).toInt() == 0) {
        inc->Add_Atencao(QStringLiteral("A conta de contrapartida %1 do zeramento não possui grupo referencial no plano "
                                        "referencial da ECF de %2. Prepare a conta no plano referencial para a entrega da ECF.")
                             .arg(p.Conta)
                             .arg(fim.year()));
        return;
    }
    // The left join keeps a mapping whose group has no row of its own; its export code then reads
    // as 0 and leads to the second warning, with an empty group name.
    const int exportacao = q.value(2).toInt();
    if (exportacao != 3 && exportacao != 9)
        inc->Add_Atencao(QStringLiteral("A conta de contrapartida %1 do zeramento está no grupo referencial \"%2\" da ECF de %3; "
                                        "ela deve pertencer ao grupo 03 - PL ou 09 - Outras.")
                             .arg(p.Conta)
                             .arg(q.value(1).toString())
                             .arg(fim.year()));
}

// --- splits of another cost-centre plan ------------------------------------------------------

bool TEncExercicioMGR::TemRateioOutroPlanoCentroCusto(const QList<int> &empresas, const QDate &ini, const QDate &fim, int livro)
{
    // Tells whether any of the companies has splits in the period that belong to a cost-centre
    // plan other than its own. It stops at the first one found; an empty list or an invalid date
    // gives false without a query.
    if (empresas.isEmpty() || !ini.isValid() || !fim.isValid())
        return false;
    Connection &c = GetConnection();
    for (int empresa : empresas) {
        // A company without a plan counts as plan 0, so a split with any positive plan is then
        // reported for it.
        const int plano =
            Sql::scalar(c, QStringLiteral("SELECT COALESCE(BDCODCENTRO, 0) FROM TEMPRESAS WHERE BDCODEMP = ?"), {empresa}).toInt();
        // Driven from the splits (by company and plan, the head of their key),
        // below and above the company's plan, each checked against its
        // entry's date and book: the entries of the period are never walked.
        for (const char *comparacao : {"<", ">"}) {
            // The order follows the placeholders: company, plan, first day, last day and, when it
            // is added, the book. With plan 2, a split of plan 1 is found by the first comparison
            // and one of plan 3 by the second.
            QVariantList params{empresa, plano, Dialect::dateValue(ini), Dialect::dateValue(fim)};
            QString sql = QStringLiteral("SELECT 1 FROM ZORV_EMPRESAS_TLCC R WHERE R.BDCODEMP = ? AND R.BDCODCENTRO %1 ? AND EXISTS "
                                         "(SELECT 1 FROM ZORV_EMPRESAS_TLAN L WHERE L.BDCODEMP = R.BDCODEMP AND L.BDCHAVE = R.BDCHAVE "
                                         "AND L.BDDATA BETWEEN ? AND ?")
                              .arg(QLatin1String(comparacao));
            // Any other value of livro leaves the book out of the condition, so splits of all
            // books are considered.
            if (livro == 1 || livro == 2) {
                sql += QStringLiteral(" AND L.BDCONTABILIZACAO IN (0, ?)");
                params << livro;
            }
            // Closes the EXISTS that was left open so that the book condition could be added
            // inside it.
            sql += QStringLiteral(") LIMIT 1");
            if (Sql::scalar(c, sql, params).isValid())
                return true;
        }
    }
    return false;
}

int TEncExercicioMGR::LimpaRateiosCentroCusto(const QList<int> &empresas, const QDate &ini, const QDate &fim, int livro)
{
    // Hands the same companies, period and book that the check above takes to a temporary
    // TLancamentoMGR and returns its result. The connection and the log's company must be set
    // before the call, because the manager is created without an owner to take them from.
    TLancamentoMGR lan(nullptr);
    lan.SetConnection(&GetConnection());
    lan.SetEmpresaLog(GetEmpresaLog());
    return lan.ExcluirRateiosPeriodo(empresas, ini, fim, livro);
}

} // namespace zorv
