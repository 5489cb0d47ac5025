// Three readings of the kept balances for the inquiry screens: the analytic
// balance conference (the trial balance's figures laid out per account,
// company, cost centre and participant), the accounts with movement of the
// companies of one chart, and the days on which an account's balance runs
// against its nature. See TContasPlanosMGR.h.

#include "platform/accounting/CondicaoLivro.h"
#include "platform/accounting/TContasPlanosMGR.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/SaldosMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/rtl/Guarda.h"
#include "platform/rtl/ListaInteiros.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <map>
#include <stdexcept>
#include <tuple>

namespace zorv {

namespace conferencia {

// --- conference --------------------------------------------------------------------------

const std::vector<std::pair<const char *, FieldType>> &colunasConferencia()
{
    // The order here is a contract: getConferenciaSaldos builds its rows by position, so a column
    // added or moved must change in both places.
    static const std::vector<std::pair<const char *, FieldType>> c = {
        {"BDCODEMP", FieldType::Integer},        {"BDCODEMPFILIAL", FieldType::Integer},
        {"BDCODCTA", FieldType::Integer},        {"BDCODTPLA", FieldType::Integer},
        {"BDCTALON", FieldType::String},         {"BDNOMCTA", FieldType::String},
        {"BDTIPCTA", FieldType::Integer},        {"BDGRUPOCTA", FieldType::Integer},
        {"BDCODTER", FieldType::Integer},        {"BDCODTPCC", FieldType::Integer},
        {"BDNOMTPCC", FieldType::String},        {"BDSALDO_ANTERIOR", FieldType::Currency},
        {"BDMOVIMENTO", FieldType::Currency},    {"BDSALDO_ATUAL", FieldType::Currency},
    };
    return c;
}

// Rebuilds the dataset from nothing so that one manager can serve different inquiries in turn.
// Index and filter are cleared before the new fields are defined, since they may name columns of
// the previous layout.
void criaCampos(ClientDataSet &ds, const std::vector<std::pair<const char *, FieldType>> &colunas)
{
    ds.Close();
    ds.SetProvider(std::shared_ptr<DataSetProvider>());
    ds.ClearFieldDefs();
    ds.SetIndexFieldNames(QString());
    ds.SetFilter(QString());
    ds.SetFiltered(false);
    for (const auto &[nome, tipo] : colunas)
        ds.AddFieldDef(QString::fromLatin1(nome), tipo);
    ds.CreateDataSet();
    // Turned off before the first AppendRecord, so that the rows loaded as a result are not logged
    // as user changes.
    ds.SetLogChanges(false);
}

// The centres of the plan between two centres' classifications (the final
// one's descendants included).
QList<int> centrosDaFaixa(Connection &c, int planoCentros, int inicial, int final)
{
    auto classificacao = [&](int centro) {
        return Sql::scalar(c, QStringLiteral("SELECT BDCTALON FROM CENTROS_TPCC WHERE BDCODCENTRO = ? AND BDCODTPCC = ?"),
                           {planoCentros, centro})
            .toString()
            .trimmed();
    };
    // Limits given in the wrong order are swapped below, because the comparison is on
    // classification text and not on the centre codes, whose order may differ.
    QString ini = classificacao(inicial);
    QString fin = classificacao(final);
    if (ini > fin)
        std::swap(ini, fin);
    QList<int> out;
    QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDCODTPCC, BDCTALON FROM CENTROS_TPCC WHERE BDCODCENTRO = ?"),
                             {planoCentros});
    while (q.next()) {
        const QString cl = q.value(1).toString().trimmed();
        // A descendant sorts after its parent as text, so the upper limit alone would lose it.
        // With limits 1.02 and 1.03, the centre 1.03.01 is greater than 1.03 and enters only
        // through the second test.
        if (cl >= ini && (cl <= fin || TContasPlanosMGR::ClassificacaoDentroDe(cl, fin)))
            out << q.value(0).toInt();
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace conferencia

// Runs getBalancete on a separate manager and copies the useful rows into this object's DataSet()
// in the conference layout. The dataset is created first, so a false return still leaves it open
// with its columns; false means an empty centre range, a trial balance that returned false, or no
// row to show.
bool TContasPlanosMGR::getConferenciaSaldos(QObject *owner, int empresa, int plano, int planoCentros,
                                            const QString &filiais, const QDate &dataInicial, const QDate &dataFinal,
                                            int contaInicial, int contaFinal, int centroInicial, int centroFinal,
                                            int contabilizacao, bool detalharParticipante, bool agruparPorCNPJ,
                                            bool agruparPorCPF, bool contasSemCC, bool consideraZeramento)
{
    using namespace conferencia;
    Q_UNUSED(owner);
    Connection &c = GetConnection();
    ClientDataSet &ds = DataSet();
    criaCampos(ds, colunasConferencia());

    BalanceteParametros p;
    // A blank branch list falls back to the single company, so the trial balance is given at least
    // one company number.
    p.empresas = filiais.trimmed().isEmpty() ? QString::number(empresa) : filiais.trimmed();
    p.empresa = empresa;
    p.plano = plano;
    p.dataInicial = dataInicial;
    p.dataFinal = dataFinal;
    p.contaInicial = contaInicial;
    p.contaFinal = contaFinal;
    p.contabilizacao = contabilizacao;
    p.consideraZeramento = consideraZeramento;
    p.consolidaFiliais = false;
    // Every account with some figure: the screen hides what its chosen
    // columns leave at zero (a zero current balance may hide a movement).
    p.contasSemSaldo = true;
    p.detalharParticipante = detalharParticipante ? 1 : 0;
    p.agruparPorCNPJ = agruparPorCNPJ ? 1 : 0;
    p.agruparPorCPF = agruparPorCPF;
    // The centre filter needs the plan and both limits. If one of them is missing, no centre
    // parameter is set and contasSemCC has no effect.
    const bool porCentro = planoCentros > 0 && centroInicial > 0 && centroFinal > 0;
    if (porCentro) {
        const QList<int> centros = centrosDaFaixa(c, planoCentros, centroInicial, centroFinal);
        // An empty range can still be answered when accounts without a centre were asked for;
        // otherwise there is nothing to read.
        if (centros.isEmpty() && !contasSemCC)
            return false;
        // The list is empty here only when contasSemCC is set. The "0" then keeps the parameter
        // from being blank while lancamentoSemCC carries the request.
        p.centrosCusto = centros.isEmpty() ? QStringLiteral("0") : juntar(centros);
        p.lancamentoSemCC = contasSemCC ? 1 : 0;
        p.consolidaCentrosCusto = false;
    }

    // A second manager holds the trial balance in a dataset of its own, because this object's
    // dataset is the target being filled. It shares the connection, and b below is a reference
    // into it, so it must outlive the copy loop.
    TContasPlanosMGR balancete(nullptr, QString(), QString());
    balancete.SetConnection(&c);
    if (!balancete.getBalancete(nullptr, p))
        return false;

    ClientDataSet &b = balancete.DataSet();
    // An account shown by its participants is not shown again as a whole.
    QSet<std::pair<int, int>> comParticipantes;   // (company, account)
    // This pass has to finish before the copy starts: whether an account's own row is dropped
    // depends on participant rows that may come after it.
    for (b.First(); !b.EOF(); b.Next())
        if (b.FN("BDTIPCTA").AsInteger() == 3)
            comParticipantes.insert({int(b.FN("BDCODEMPFILIAL").AsInteger()), int(b.FN("BDCODCTA").AsInteger())});

    ds.DisableControls();
    {
        // The guard turns the controls back on when the block ends, also if a row throws. The
        // inner braces make that happen before the index is set.
        auto habilita = aoSair([&] { ds.EnableControls(); });
        for (b.First(); !b.EOF(); b.Next()) {
            const int tipo = int(b.FN("BDTIPCTA").AsInteger());
            // Only types 0, 1 and 3 are carried over; a row of another type is left out of the
            // conference.
            if (tipo != 0 && tipo != 1 && tipo != 3)
                continue;
            const int filial = int(b.FN("BDCODEMPFILIAL").AsInteger());
            const int conta = int(b.FN("BDCODCTA").AsInteger());
            // Showing both would count the account twice. If account 50 of branch 2 has two
            // participant rows, its type 1 row is skipped and only those two remain; the same
            // account in another branch is judged separately.
            if (tipo == 1 && comParticipantes.contains({filial, conta}))
                continue;
            QVariantList r;
            // Values go in by position, in the order of colunasConferencia. The account code fills
            // both BDCODCTA and BDCODTPLA, and participant rows are written as type 1, so a reader
            // of the result tells them apart by BDCODTER and not by type.
            r << empresa << filial << conta << conta << b.FN("BDCTALON").AsString() << b.FN("BDNOMCTA").AsString()
              << (tipo == 3 ? 1 : tipo) << b.FN("BDGRPCTA").AsInteger() << b.FN("BDCODTER").AsInteger()
              << b.FN("BDCODTPCC").AsInteger() << b.FN("BDNOMTPCC").AsString()
              << QVariant::fromValue(b.FN("BDSALDO_ANTERIOR").AsCurrency())
              << QVariant::fromValue(b.FN("BDMOVIMENTO").AsCurrency())
              << QVariant::fromValue(b.FN("BDSALDO_ATUAL").AsCurrency());
            if (tipo == 3)
                r[5] = b.FN("BDNOMCTA").AsString();
            ds.AppendRecord(r);
        }
    }
    // Sorts by classification, then branch, then cost centre, which brings the same account of
    // several branches together.
    ds.SetIndexFieldNames(QStringLiteral("BDCTALON;BDCODEMPFILIAL;BDCODTPCC"));
    ds.First();
    return !ds.IsEmpty();
}

// --- accounts with movement ---------------------------------------------------------------

namespace conferencia {

const std::vector<std::pair<const char *, FieldType>> &colunasMovimentadas()
{
    // Entry for entry this must match ColMov, whose values index the rows that
    // GetContasMovimentadas appends.
    static const std::vector<std::pair<const char *, FieldType>> c = {
        {"BDCODPLAPADRAO", FieldType::Integer}, {"BDCODEMP", FieldType::Integer},
        {"BDNOMEMP", FieldType::String},        {"BDCODCTA", FieldType::Integer},
        {"BDCTALON", FieldType::String},        {"BDNOMCTA", FieldType::String},
        {"BDCODTER", FieldType::Integer},       {"BDNOMETER", FieldType::String},
        {"BDTIPOLINHA", FieldType::Integer},    {"BDDEBITO", FieldType::Currency},
        {"BDCREDITO", FieldType::Currency},     {"BDCHAVE", FieldType::Integer},
        {"BDDATA", FieldType::Date},            {"BDDEBCRE", FieldType::Integer},
        {"BDVALOR", FieldType::Currency},       {"BDCODHIST", FieldType::Integer},
        {"BDHISTORICO", FieldType::String},     {"BDCOMPL", FieldType::String},
        {"BDCOMPLBLOB", FieldType::String},     {"BDEXCLUIDO", FieldType::String},
        {"BDTAG", FieldType::String},           {"BDORDEM", FieldType::String},
    };
    return c;
}

// Positions of the colunasMovimentadas columns. mNumCols must stay last, as it gives the row its
// size: 22 columns, numbered 0 to 21.
enum ColMov {
    mPlano, mEmpresa, mNomeEmp, mConta, mClassificacao, mNomeConta, mTerceiro, mNomeTerceiro, mTipoLinha, mDebito,
    mCredito, mChave, mData, mDebCre, mValor, mCodHist, mHistorico, mCompl, mComplBlob, mExcluido, mTag, mOrdem,
    mNumCols
};

// What the output needs from a selected account; the account code is the key of the map that holds
// it.
struct ContaMov {
    QString classificacao, nome;
};

// Debits and credits are kept apart and not netted, so an account with 100 on each side still
// counts as having movement.
struct Somas {
    Currency debito, credito;
};

// One entry seen from one of its two accounts. An entry whose debit and credit accounts are both
// selected gives two of these, with debCre 0 for the debit and 1 for the credit.
struct LadoLancamento {
    int empresa = 0, conta = 0, terceiro = 0, debCre = 0, codHist = 0;
    qint64 chave = 0;
    QDate data;
    Currency valor;
    QString historico, complemento, complBlob;
    bool excluido = false;
};

// Year and month as one number: 15 March 2024 gives 2024 * 100 + 3 = 202403. Such numbers compare
// in calendar order but do not subtract like months, since 202401 - 1 is 202400.
int mesDe(const QDate &d) { return d.year() * 100 + d.month(); }

} // namespace conferencia

// Turns a quoted list into plain classifications: the text '1.01', '1.02' gives 1.01 and 1.02.
// Quotes are optional, and the order of first appearance is kept.
QStringList TContasPlanosMGR::LeClassificacoesCitadas(const QString &texto)
{
    using namespace conferencia;
    QStringList out;
    for (QString parte : texto.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        parte = parte.trimmed();
        if (parte.startsWith(QLatin1Char('\'')))
            parte.remove(0, 1);
        if (parte.endsWith(QLatin1Char('\'')))
            parte.chop(1);
        // The enclosing quotes are already gone, so a pair left here is an escaped quote: 'd''x'
        // ends as d'x.
        parte.replace(QStringLiteral("''"), QStringLiteral("'"));
        parte = parte.trimmed();
        // Blank items and repeats are dropped, so a text of nothing but commas gives an empty
        // list, which selects no account in GetContasMovimentadas.
        if (!parte.isEmpty() && !out.contains(parte))
            out << parte;
    }
    return out;
}

// Picks the accounts and companies, sums their movement by company, account and optionally
// participant, then reads the single entries if asked for. The output has one type 0 row per sum,
// followed by its type 1 entry rows. Every early false return leaves the dataset open, empty and
// with its columns.
bool TContasPlanosMGR::GetContasMovimentadas(int plano, const QString &classificacaoInicial,
                                             const QString &classificacaoFinal, const QDate &dataInicial,
                                             const QDate &dataFinal, int contabilizacao, bool mostrarLancamentos,
                                             int participanteInicial, int participanteFinal, bool multiContas,
                                             const QString &classificacoes, int detalharParticipante,
                                             int participantesSemLancamentos, int lancamentosExcluidos)
{
    using namespace conferencia;
    Connection &c = GetConnection();
    ClientDataSet &ds = DataSet();
    criaCampos(ds, colunasMovimentadas());
    // Tested after criaCampos on purpose of order: a refused call also clears the rows of the
    // previous inquiry.
    if (plano <= 0 || !dataInicial.isValid() || !dataFinal.isValid() || dataFinal < dataInicial)
        return false;

    // The accounts asked for.
    const QStringList selecao = multiContas ? LeClassificacoesCitadas(classificacoes) : QStringList();
    // These limits count only when multiContas is off; otherwise the cited classifications decide
    // alone.
    QString ini = classificacaoInicial.trimmed(), fin = classificacaoFinal.trimmed();
    if (ini > fin)
        std::swap(ini, fin);
    std::unordered_map<int, ContaMov> contas;
    {
        // Only accounts of type 1 in the chart are candidates, so a classification given as a
        // limit or in the list works as a prefix group and need not be such an account itself.
        QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDCODTPLA, BDCTALON, BDNOMCTA FROM PLANOS_TPLA "
                                                   "WHERE BDCODPLAPADRAO = ? AND BDTIPCTA = 1"),
                                 {plano});
        while (q.next()) {
            const QString cl = q.value(1).toString().trimmed();
            bool entra = false;
            if (multiContas) {
                for (const QString &s : selecao)
                    if (ClassificacaoDentroDe(cl, s)) {
                        entra = true;
                        break;
                    }
            } else {
                // A blank limit on either side selects nothing: the swap above moves the blank one
                // into ini. The last test brings in the descendants of the final classification,
                // which sort after it.
                entra = !ini.isEmpty() && cl >= ini && (cl <= fin || ClassificacaoDentroDe(cl, fin));
            }
            if (entra)
                contas[q.value(0).toInt()] = {cl, q.value(2).toString()};
        }
    }
    if (contas.empty())
        return false;

    // The companies of the chart.
    QHash<int, QString> empresas;
    {
        // The map serves as both filter and source of names: sums and entries of a company not in
        // it are discarded.
        QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDCODEMP, BDNOMEMP FROM TEMPRESAS WHERE BDCODPLAPADRAO = ?"),
                                 {plano});
        while (q.next())
            empresas.insert(q.value(0).toInt(), q.value(1).toString().trimmed());
    }
    if (empresas.isEmpty())
        return false;

    const bool porParticipante = detalharParticipante != 0;
    const bool faixaParticipante = participanteInicial > 0 || participanteFinal > 0;
    // An open end is widened to the extreme. Initial 10 with no final accepts 10 up to INT_MAX;
    // final 50 with no initial accepts 0 to 50, which includes amounts without a participant, as
    // those carry code 0.
    const int partIni = participanteInicial > 0 ? participanteInicial : 0;
    const int partFin = participanteFinal > 0 ? participanteFinal : INT_MAX;
    auto participanteEntra = [&](int t) { return !faixaParticipante || (t >= partIni && t <= partFin); };

    // Sums per company, account and participant: the whole months from the
    // kept balances, the partial months at the ends from the entries.
    using Chave = std::tuple<int, int, int>;
    // The key is company, account, participant. Its order is not the output order, which is set
    // further down.
    std::map<Chave, Somas> somas;
    auto soma = [&](int empresa, int conta, int terceiro, Currency deb, Currency cre) {
        // The queries restrict chart, period and book only, so account and participant are checked
        // here. The participant is tested before the key folds it to 0, so the range also applies
        // when participants are not detailed.
        if (!contas.count(conta) || !empresas.contains(empresa) || !participanteEntra(terceiro))
            return;
        Somas &s = somas[{empresa, conta, porParticipante ? terceiro : 0}];
        s.debito += deb;
        s.credito += cre;
    };
    // First day of the first whole month. A period from 10 January 2024 to 20 March 2024 gives 1
    // February; a start on the first of a month is used as it is.
    const QDate inicioCheio = dataInicial.day() == 1 ? dataInicial : QDate(dataInicial.year(), dataInicial.month(), 1).addMonths(1);
    // Last day of the last whole month, found by asking whether the next day is a first. The same
    // period gives 29 February 2024, leaving 10 to 31 January and 1 to 20 March for the entries.
    const QDate fimCheio = dataFinal.addDays(1).day() == 1 ? dataFinal : QDate(dataFinal.year(), dataFinal.month(), 1).addDays(-1);
    if (inicioCheio <= fimCheio) {
        // Values must follow the order of the markers: chart, first month, last month, then
        // whatever the book condition adds to the list.
        QVariantList params{plano, mesDe(inicioCheio), mesDe(fimCheio)};
        QString sql = QStringLiteral("SELECT S.BDCODEMP, S.BDCODTPLA, S.BDCODTERCEIRO, CAST(SUM(S.BDVLRDEB) AS BIGINT), "
                                     "CAST(SUM(S.BDVLRCRE) AS BIGINT) FROM ZORV_SALDOS S "
                                     "JOIN TEMPRESAS E ON E.BDCODEMP = S.BDCODEMP "
                                     "WHERE E.BDCODPLAPADRAO = ? AND S.BDANOMES BETWEEN ? AND ?");
        sql += condicaoLivroContabil(contabilizacao, QStringLiteral("S."), params);
        sql += QStringLiteral(" GROUP BY S.BDCODEMP, S.BDCODTPLA, S.BDCODTERCEIRO");
        QSqlQuery q = Sql::query(c, sql, params);
        while (q.next())
            soma(q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), Currency::fromRaw(q.value(3).toLongLong()),
                 Currency::fromRaw(q.value(4).toLongLong()));
    }
    // Adds the entries of a range of days to the sums. An entry names two accounts, so the table
    // is read once by its debit account and once by its credit account, each pass feeding one
    // column.
    auto lerParcial = [&](const QDate &de, const QDate &ate) {
        // When the period starts or ends on a month boundary, the range on that side comes out
        // reversed, and this makes it a no-op.
        if (de > ate)
            return;
        for (int lado = 0; lado < 2; ++lado) {
            const QString conta = lado == 0 ? QStringLiteral("BDDEBITO") : QStringLiteral("BDCREDITO");
            const QString terceiro = lado == 0 ? QStringLiteral("BDCODTERCEIROD") : QStringLiteral("BDCODTERCEIROC");
            QVariantList params{plano, Dialect::dateValue(de), Dialect::dateValue(ate)};
            QString sql = QStringLiteral("SELECT L.BDCODEMP, L.%1, COALESCE(L.%2, 0), CAST(SUM(L.BDVALOR) AS BIGINT) "
                                         "FROM ZORV_EMPRESAS_TLAN L JOIN TEMPRESAS E ON E.BDCODEMP = L.BDCODEMP "
                                         "WHERE E.BDCODPLAPADRAO = ? AND L.BDDATA BETWEEN ? AND ? AND L.%1 > 0")
                              .arg(conta, terceiro);
            sql += condicaoLivroContabil(contabilizacao, QStringLiteral("L."), params);
            sql += QStringLiteral(" GROUP BY L.BDCODEMP, L.%1, COALESCE(L.%2, 0)").arg(conta, terceiro);
            QSqlQuery q = Sql::query(c, sql, params);
            while (q.next()) {
                const Currency v = Currency::fromRaw(q.value(3).toLongLong());
                soma(q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), lado == 0 ? v : Currency(),
                     lado == 1 ? v : Currency());
            }
        }
    };
    // Without a whole month the period is read in one piece. For 10 to 20 January 2024 the bounds
    // are 1 February and 31 December 2023; two partial reads would take 10 to 31 and 1 to 20
    // January, counting days twice and reading outside the period.
    if (inicioCheio > fimCheio) {
        lerParcial(dataInicial, dataFinal);
    } else {
        lerParcial(dataInicial, inicioCheio.addDays(-1));
        lerParcial(fimCheio.addDays(1), dataFinal);
    }
    // A kept row that nets to nothing in the period is no movement.
    for (auto it = somas.begin(); it != somas.end();)
        it = it->second.debito.isZero() && it->second.credito.isZero() ? somas.erase(it) : std::next(it);

    // The entry sides, when asked for.
    const bool comLancamentos = mostrarLancamentos && participantesSemLancamentos == 0;
    // Uses the same keys as somas, so the entries of each summary row are found by a plain lookup.
    std::map<Chave, std::vector<LadoLancamento>> lados;
    // Reads the live entries or, with lixeira, the deleted ones, again once per side. Unlike the
    // sums, this always covers the whole period, because the kept balances hold no single entries.
    auto lerLados = [&](bool lixeira) {
        const QString tabela = lixeira ? QStringLiteral("ZORV_LX_EMPRESAS_TLAN") : QStringLiteral("ZORV_EMPRESAS_TLAN");
        // A deleted entry finds its complement through BDCHAVEEXCLUSAO, a live one through company
        // and entry key. This and the history are left joins, so an entry lacking either is still
        // listed.
        const QString juncaoCompl = lixeira ? QStringLiteral("ZORV_LX_EMPRESAS_TLAN_COMPL X ON X.BDCHAVEEXCLUSAO = L.BDCHAVEEXCLUSAO")
                                      : QStringLiteral("ZORV_EMPRESAS_TLAN_COMPL X ON X.BDCODEMP = L.BDCODEMP AND X.BDCHAVE = L.BDCHAVE");
        for (int lado = 0; lado < 2; ++lado) {
            const QString conta = lado == 0 ? QStringLiteral("BDDEBITO") : QStringLiteral("BDCREDITO");
            const QString terceiro = lado == 0 ? QStringLiteral("BDCODTERCEIROD") : QStringLiteral("BDCODTERCEIROC");
            QVariantList params{plano, Dialect::dateValue(dataInicial), Dialect::dateValue(dataFinal)};
            QString sql = QStringLiteral("SELECT L.BDCODEMP, L.%1, COALESCE(L.%2, 0), L.BDCHAVE, L.BDDATA, L.BDVALOR, "
                                         "L.BDCODHIST, H.BDNOME, L.BDCOMPL, X.BDCOMPL FROM %3 L "
                                         "JOIN TEMPRESAS E ON E.BDCODEMP = L.BDCODEMP "
                                         "LEFT JOIN %4 "
                                         "LEFT JOIN HIST_TPHI H ON H.BDCODHIST = L.BDCODHIST AND H.BDCODTPHI = L.BDCODTPHI "
                                         "WHERE E.BDCODPLAPADRAO = ? AND L.BDDATA BETWEEN ? AND ? AND L.%1 > 0")
                              .arg(conta, terceiro, tabela, juncaoCompl);
            sql += condicaoLivroContabil(contabilizacao, QStringLiteral("L."), params);
            QSqlQuery q = Sql::query(c, sql, params);
            while (q.next()) {
                LadoLancamento l;
                l.empresa = q.value(0).toInt();
                l.conta = q.value(1).toInt();
                l.terceiro = q.value(2).toInt();
                // Must accept the same rows as soma, or entries would appear that the totals above
                // them do not include.
                if (!contas.count(l.conta) || !empresas.contains(l.empresa) || !participanteEntra(l.terceiro))
                    continue;
                l.debCre = lado;
                l.chave = q.value(3).toLongLong();
                l.data = Dialect::toDate(q.value(4));
                l.valor = Currency::fromRaw(q.value(5).toLongLong());
                l.codHist = q.value(6).toInt();
                l.historico = q.value(7).toString();
                l.complemento = q.value(8).toString();
                l.complBlob = q.value(9).toString();
                l.excluido = lixeira;
                const Chave k{l.empresa, l.conta, porParticipante ? l.terceiro : 0};
                if (lixeira)
                    somas.try_emplace(k);   // deleted entries alone still name their account
                lados[k].push_back(std::move(l));
            }
        }
    };
    // Comes after the removal of zero sums, since keys added for deleted entries have zero totals
    // and would be erased by it. Deleted entries are read only along with the live ones, and their
    // values do not enter the sums.
    if (comLancamentos) {
        lerLados(false);
        if (lancamentosExcluidos != 0)
            lerLados(true);
    }

    // Participant names, once.
    QHash<int, QString> nomesTerceiros;
    // Runs after the entries are read, so that participants known only from deleted entries get
    // their names too.
    if (porParticipante) {
        QList<int> codigos;
        for (const auto &[k, s] : somas)
            if (std::get<2>(k) > 0 && !codigos.contains(std::get<2>(k)))
                codigos << std::get<2>(k);
        // Blocks of 500 keep the number of markers in one statement bounded: 1200 codes are read
        // as 500, 500 and 200.
        for (qsizetype i = 0; i < codigos.size(); i += 500) {
            const QList<int> bloco = codigos.mid(i, 500);
            QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDCODTER, BDNOMETER FROM TTERCEIRO WHERE BDCODTER IN (%1)")
                                            .arg(Sql::marcadores(bloco.size())),
                                     valores(bloco));
            while (q.next())
                nomesTerceiros.insert(q.value(0).toInt(), q.value(1).toString());
        }
    }

    // Rows in account, company and participant order.
    std::vector<Chave> ordem;
    for (const auto &[k, s] : somas)
        ordem.push_back(k);
    // Classification text comes first, then company and participant. The at() lookups cannot fail,
    // because a key is made only for an account present in contas.
    std::sort(ordem.begin(), ordem.end(), [&](const Chave &a, const Chave &b) {
        const QString &ca = contas.at(std::get<1>(a)).classificacao, &cb = contas.at(std::get<1>(b)).classificacao;
        if (ca != cb)
            return ca < cb;
        return std::make_tuple(std::get<0>(a), std::get<2>(a)) < std::make_tuple(std::get<0>(b), std::get<2>(b));
    });
    ds.DisableControls();
    {
        auto habilita = aoSair([&] { ds.EnableControls(); });
        for (const Chave &k : ordem) {
            const auto &[empresa, conta, terceiro] = k;
            const ContaMov &ct = contas.at(conta);
            const Somas &s = somas.at(k);
            // Text sort key with zero-padded numbers, so that text order equals numeric order.
            // Classification 1.01, company 3 and participant 45 give 1.01|000000003|000000045| as
            // the prefix shared by the summary row and its entries.
            const QString ordemBase = QStringLiteral("%1|%2|%3|").arg(ct.classificacao).arg(empresa, 9, 10, QLatin1Char('0'))
                                          .arg(terceiro, 9, 10, QLatin1Char('0'));
            // Every column starts as a null value, so the entry columns stay null on a summary
            // row.
            QVariantList r(mNumCols);
            r[mPlano] = plano;
            r[mEmpresa] = empresa;
            r[mNomeEmp] = empresas.value(empresa);
            r[mConta] = conta;
            r[mClassificacao] = ct.classificacao;
            r[mNomeConta] = ct.nome;
            r[mTerceiro] = terceiro;
            r[mNomeTerceiro] = terceiro > 0 ? nomesTerceiros.value(terceiro) : QString();
            r[mTipoLinha] = 0;
            r[mDebito] = QVariant::fromValue(s.debito);
            r[mCredito] = QVariant::fromValue(s.credito);
            // The final 0 puts the summary row ahead of its entries, whose keys continue with 1.
            r[mOrdem] = ordemBase + QLatin1Char('0');
            ds.AppendRecord(r);
            const auto it = lados.find(k);
            if (it == lados.end())
                continue;
            std::vector<LadoLancamento> &ls = it->second;
            // Live entries before deleted ones, then by date and key; the side decides last, for
            // an entry that debits and credits the same account.
            std::sort(ls.begin(), ls.end(), [](const LadoLancamento &a, const LadoLancamento &b) {
                return std::make_tuple(a.excluido, a.data, a.chave, a.debCre) <
                       std::make_tuple(b.excluido, b.data, b.chave, b.debCre);
            });
            for (const LadoLancamento &l : ls) {
                // Starts from the summary row, so company, account and participant are repeated on
                // each entry. The totals are cleared, leaving each of them on the type 0 row
                // alone.
                QVariantList e = r;
                e[mTipoLinha] = 1;
                e[mDebito] = QVariant();
                e[mCredito] = QVariant();
                e[mChave] = l.chave;
                e[mData] = l.data;
                e[mDebCre] = l.debCre;
                e[mValor] = QVariant::fromValue(l.valor);
                e[mCodHist] = l.codHist;
                e[mHistorico] = l.historico;
                e[mCompl] = l.complemento;
                e[mComplBlob] = l.complBlob;
                e[mExcluido] = l.excluido ? QStringLiteral("1") : QStringLiteral("0");
                // Company, entry key, deleted flag and company name, for example 3|1234|0| and the
                // name. The name is filled in last, so a percent sign and digit inside it are not
                // taken for a marker.
                e[mTag] = QStringLiteral("%1|%2|%3|%4").arg(empresa).arg(l.chave).arg(l.excluido ? 1 : 0)
                              .arg(empresas.value(empresa));
                // Repeats the order of the sort above as text: the deleted flag, an ISO date,
                // which sorts by calendar, the key padded to 12 digits, and the side.
                e[mOrdem] = ordemBase + QStringLiteral("1|%1|%2|%3|%4")
                                            .arg(l.excluido ? 1 : 0)
                                            .arg(l.data.toString(Qt::ISODate))
                                            .arg(l.chave, 12, 10, QLatin1Char('0'))
                                            .arg(l.debCre);
                ds.AppendRecord(e);
            }
        }
    }
    ds.First();
    return !ds.IsEmpty();
}

// --- balances by day ---------------------------------------------------------------------

TContasPlanosMGR::ComandoSaldoCredor TContasPlanosMGR::getGrupoSaldoCredor(QObject *owner, const QString &empresa,
                                                                           const QDate &dataInicial,
                                                                           const QDate &dataFinal, int reservado,
                                                                           int plano, int conta, int contabilizacao)
{
    using namespace conferencia;
    // Builds a statement and its parameters for the caller to run; the only query made here looks
    // up the account's group. The statement lists the days with entries on which the closing
    // balance runs against the account's nature.
    Q_UNUSED(reservado);
    bool ok = false;
    // One company number is expected. Blank text or a list such as 1,2 fails the conversion and
    // throws, as does a negative number; 0 is accepted.
    const int emp = empresa.trimmed().toInt(&ok);
    if (!ok || emp < 0)
        throw std::invalid_argument("empresa inválida");
    if (!dataInicial.isValid() || !dataFinal.isValid() || dataFinal < dataInicial)
        throw std::invalid_argument("período inválido");
    Connection &c = ConexaoDoDono(owner);
    // An account code of zero or less skips the query and leaves an invalid value, which is then
    // handled like an account that was not found.
    const QVariant grupoLido = conta > 0 ? Sql::scalar(c,
                                                       QStringLiteral("SELECT BDGRUPOCTA FROM PLANOS_TPLA "
                                                                      "WHERE BDCODPLAPADRAO = ? AND BDCODTPLA = ?"),
                                                       {plano, conta})
                                         : QVariant();
    // No such account: the statement of no day, with the same columns.
    const bool existe = grupoLido.isValid() && !grupoLido.isNull();
    const int grupo = existe ? grupoLido.toInt() : 0;
    // With debits of 100 and credits of 150, debit minus credit is -50. Groups 1 to 3 turn it into
    // 50, which is not listed; other groups, and group 0 for an unknown account, keep -50, which
    // is.
    const int sinal = grupo >= 1 && grupo <= 3 ? -1 : 1;   // credit nature reads credit minus debit
    const int contaBusca = existe ? conta : -1;

    const int ano = dataInicial.year();
    const int mes = mesDe(dataInicial);
    const QDate primeiroDia(ano, dataInicial.month(), 1);
    ComandoSaldoCredor out;
    QVariantList &p = out.params;
    // The condition works on the statement's parameter list, so each call must come right after
    // the values of its own branch are pushed; otherwise values and markers would fall out of
    // step.
    auto livro = [&](const QString &alias) { return condicaoLivroContabil(contabilizacao, alias, p); };

    // The opening balance adds up four disjoint pieces as debit minus credit. For a start on 15
    // March 2024 they are the years before 2024, the months 202401 to 202402, and the debits and
    // credits from 1 to 14 March.
    QString abertura = QStringLiteral("SELECT BDVLRDEB - BDVLRCRE AS V FROM ZORV_SALDOS_ANO "
                                      "WHERE BDCODEMP = ? AND BDCODTPLA = ? AND BDANO < ?");
    p << emp << contaBusca << ano;
    abertura += livro(QString());
    abertura += QStringLiteral(" UNION ALL SELECT BDVLRDEB - BDVLRCRE FROM ZORV_SALDOS "
                               "WHERE BDCODEMP = ? AND BDCODTPLA = ? AND BDANOMES BETWEEN ? AND ?");
    // For a start in January the range is 202401 to 202400, which is empty, so the earlier years
    // alone carry the balance to the start of the year.
    p << emp << contaBusca << ano * 100 + 1 << mes - 1;
    abertura += livro(QString());
    abertura += QStringLiteral(" UNION ALL SELECT BDVALOR FROM ZORV_EMPRESAS_TLAN "
                               "WHERE BDCODEMP = ? AND BDDEBITO = ? AND BDDATA >= ? AND BDDATA < ?");
    // The upper limit is exclusive, because the first day itself belongs to the daily movement. A
    // start on the first of the month makes this range empty.
    p << emp << contaBusca << Dialect::dateValue(primeiroDia) << Dialect::dateValue(dataInicial);
    abertura += livro(QString());
    abertura += QStringLiteral(" UNION ALL SELECT -BDVALOR FROM ZORV_EMPRESAS_TLAN "
                               "WHERE BDCODEMP = ? AND BDCREDITO = ? AND BDDATA >= ? AND BDDATA < ?");
    p << emp << contaBusca << Dialect::dateValue(primeiroDia) << Dialect::dateValue(dataInicial);
    abertura += livro(QString());

    // Each side fills its own column and puts 0 in the other, so that one grouping by date gives
    // the day's debits and credits together.
    QString lados = QStringLiteral("SELECT BDDATA, BDVALOR AS DEB, 0 AS CRE FROM ZORV_EMPRESAS_TLAN "
                                   "WHERE BDCODEMP = ? AND BDDEBITO = ? AND BDDATA BETWEEN ? AND ?");
    p << emp << contaBusca << Dialect::dateValue(dataInicial) << Dialect::dateValue(dataFinal);
    lados += livro(QString());
    lados += QStringLiteral(" UNION ALL SELECT BDDATA, 0, BDVALOR FROM ZORV_EMPRESAS_TLAN "
                            "WHERE BDCODEMP = ? AND BDCREDITO = ? AND BDDATA BETWEEN ? AND ?");
    p << emp << contaBusca << Dialect::dateValue(dataInicial) << Dialect::dateValue(dataFinal);
    lados += livro(QString());

    // Running balance per day: the opening plus every day's debits minus
    // credits up to it, then read on the account's nature.
    p << sinal << sinal << grupo;
    // The pieces are joined in the order their values were pushed: opening, daily sides, then the
    // sign twice and the group. From an opening of 100, a day with 20 debit and 150 credit closes
    // at -30, and taking that day back out gives 100 as its previous balance. Days come from the
    // entries, so a day without any yields no row even while the balance stays negative. The
    // filter is strict: a zero balance is not listed.
    out.sql = QStringLiteral("WITH ABERTURA AS (SELECT COALESCE(SUM(V), 0) AS V FROM (") + abertura +
              QStringLiteral(") A), DIAS AS (SELECT BDDATA, CAST(SUM(DEB) AS BIGINT) AS DEB, CAST(SUM(CRE) AS BIGINT) AS CRE "
                             "FROM (") +
              lados +
              QStringLiteral(") L GROUP BY BDDATA), CORRIDO AS (SELECT D.BDDATA, D.DEB, D.CRE, "
                             "(SELECT V FROM ABERTURA) + SUM(D.DEB - D.CRE) OVER (ORDER BY D.BDDATA "
                             "ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW) AS ATUAL FROM DIAS D) "
                             "SELECT R.* FROM (SELECT BDDATA AS bddata, "
                             "CAST(CAST(? AS INTEGER) * (ATUAL - DEB + CRE) AS BIGINT) AS bdsaldo_anterior, "
                             "DEB AS bdsaldo_deb, CRE AS bdsaldo_cre, CAST(CAST(? AS INTEGER) * ATUAL AS BIGINT) AS bdsaldo_atual, "
                             "CAST(? AS INTEGER) AS bdgrupocta FROM CORRIDO) R WHERE R.bdsaldo_atual < 0 ORDER BY R.bddata");
    return out;
}

} // namespace zorv
