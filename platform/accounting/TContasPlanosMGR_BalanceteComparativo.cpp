// The comparative trial balance of the chart manager: one column per month,
// quarter or year of a period, read from the kept balances. Options and
// columns: TDadosConsultaBalanceteMensal.h.
//
// Two grouped statements give the figures: the yearly sums before the
// first month's year (the previous balance) and the monthly sums from that
// year's January to the last month (the rest of the previous balance and
// each period's movement). Ignoring the closings is the only read of
// entries: the closing entries of the period, by the (company, type) index.
// Synthetic and consolidated accounts total their analytic accounts in
// exact Currency, on the debit-minus-credit figures; only the row's own
// nature turns a figure into the amount shown.

#include "platform/accounting/TContasPlanosMGR.h"

#include "platform/accounting/SaldosMGR.h"
#include "platform/accounting/TTiposLancamentos.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/rtl/Documentos.h"
#include "platform/rtl/Guarda.h"
#include "platform/rtl/ListaInteiros.h"
#include "platform/rtl/TPeriodicidade_QZM.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <climits>
#include <map>
#include <unordered_map>
#include <vector>

namespace zorv {

namespace comparativo {

// One line of the chart. Only tipo 1 carries figures of its own; the other types are filled by
// adding up the tipo 1 accounts below them. acima holds positions in the sorted contas vector, so
// that vector must not be reordered or resized once acima is filled.
struct ContaComparativo {
    int codigo = 0;
    QString classificacao, nome;
    int tipo = 1, grupo = 0, nivel = 0;
    bool participante = false;
    std::vector<std::size_t> acima;
};

// Debit minus credit: before the first month, and per period.
struct FigurasComparativo {
    // Each figure is tested by itself, not their sum: movements of +100 and -100 cancel out, yet
    // the row still counts as having movement.
    Currency anterior;
    std::vector<Currency> periodos;
    bool zero() const
    {
        return anterior.isZero() && std::all_of(periodos.begin(), periodos.end(), [](Currency c) { return c.isZero(); });
    }
    void soma(const FigurasComparativo &o)
    {
        // Walks this object's own periods, so o must have at least as many. That holds because the
        // figures here start as copies of vazio, sized to the period list.
        anterior += o.anterior;
        for (std::size_t i = 0; i < periodos.size(); ++i)
            periodos[i] += o.periodos[i];
    }
};

struct PeriodoComparativo {
    int de = 0, ate = 0;   // yyyymm
};

// Positions inside a row's value list. The order must match the AddFieldDef calls of the query
// below, because rows are appended by position and not by field name. The period columns start at
// ccPrimeiroPeriodo, and the total takes the one place after them.
enum ColunaComparativo {
    ccEmpresa, ccFilial, ccNomeEmp, ccApeEmp, ccPlano, ccConta, ccClassificacao, ccNome, ccTipo, ccGrupo, ccNivel,
    ccParticipante, ccTerceiro, ccCpfCnpj, ccOrdem, ccAnterior, ccPrimeiroPeriodo
};

// Turns a reading error into the EBalancete the query raises for its other bad options. An empty
// list is not an error here; the caller decides on that.
QList<int> inteirosComparativo(const QString &texto, const QString &oQue)
{
    ListaInteiros lista = lerListaInteiros(texto, oQue);
    if (!lista.erro.isEmpty())
        throw EBalancete(lista.erro);
    return lista.valores;
}

// The year must be positive and the month 1 to 12: 202412 passes, 202413 and 202400 do not. It has
// to run before the date helpers, which split the number without checking it.
bool mesValido(int yyyymm) { return yyyymm / 100 > 0 && yyyymm % 100 >= 1 && yyyymm % 100 <= 12; }

QDate primeiroDiaMes(int yyyymm) { return QDate(yyyymm / 100, yyyymm % 100, 1); }

// Goes from the first day by the length of the month less one, so leap years come out right:
// 202402 gives 1 + 28, the 29th.
QDate ultimoDiaMes(int yyyymm)
{
    const QDate d = primeiroDiaMes(yyyymm);
    return d.addDays(d.daysInMonth() - 1);
}

} // namespace comparativo

using namespace comparativo;

// Company first only when branches are detailed and empresaConta is 0. Otherwise BDORDEM is
// enough, since its text already places account and company in the order asked for. The choice
// must stay in step with how the query builds ccOrdem.
QString TContasPlanosMGR::IndiceBalanceteMensal(bool detalharFilial, int empresaConta)
{
    if (detalharFilial && empresaConta == 0)
        return QStringLiteral("BDCODEMPFILIAL;BDORDEM");
    return QStringLiteral("BDORDEM");
}

bool TContasPlanosMGR::getConsultaBalanceteComparativo(TDAOFactory *destino, const TDadosConsultaBalanceteMensal &f)
{
    // TipoContabilizacao counts from 0 in the options and from 1 in the long form: 0 becomes 1 and
    // 1 becomes 2, the two values that restrict the reading to one book.
    return getConsultaBalanceteComparativo(destino, f.Empresas, f.RefIni, f.RefFin, f.TipoContabilizacao + 1, f.CtaIni,
                                           f.CtaFin, f.DetalharFilial, f.DetalharPartic, f.AgruparTerCNPJ,
                                           f.IgnoraZerament, f.CtaConsolidada, f.TipoSaldo, f.CtaSemMovimento,
                                           f.Modelo, f.EmpresaConta, f.AgruparTerCPF, f.ExibirSaldos);
}

// Checks the options, gathers figures into base by company, account and participant, totals them
// per block over the chart, then writes the rows to the dataset. Returns whether there is at least
// one row; bad options raise EBalancete before the dataset is touched.
bool TContasPlanosMGR::getConsultaBalanceteComparativo(TDAOFactory *destino, const QString &empresasTexto, int refIni,
                                                       int refFin, int contabilizacao, int ctaIni, int ctaFin,
                                                       bool detalharFilial, bool detalharPartic, bool agruparTerCNPJ,
                                                       bool ignoraZerament, bool ctaConsolidada, int tipoSaldo,
                                                       bool ctaSemMovimento, int modelo, int empresaConta,
                                                       bool agruparTerCPF, int exibirSaldos)
{
    QList<int> empresas = inteirosComparativo(empresasTexto, QStringLiteral("empresas"));
    if (empresas.isEmpty())
        throw EBalancete(QStringLiteral("Informe a empresa do balancete."));
    if (!mesValido(refIni) || !mesValido(refFin))
        throw EBalancete(QStringLiteral("Informe as referências inicial e final do balancete."));
    if (refFin < refIni)
        throw EBalancete(QStringLiteral("A referência final deve ser posterior ou igual à referência inicial."));
    // Taken before the sort, so it is the first company as typed and not the lowest code. It
    // decides the chart used for the whole report and fills BDCODEMP in each row.
    const int empresaTela = empresas.first();
    std::sort(empresas.begin(), empresas.end());
    // With a destino, both the reading and the result go through its connection and dataset;
    // without one, the manager's own are used.
    Connection &c = destino ? destino->GetConnection() : GetConnection();
    ClientDataSet &ds = destino ? destino->DataSet() : DataSet();

    // Periods: the calendar's, cut at the range.
    std::vector<PeriodoComparativo> periodos;
    {
        TPeriodicidade_QZM it(nullptr, static_cast<TTipoPeriodicidade_QZM>(modelo), primeiroDiaMes(refIni),
                              ultimoDiaMes(refFin));
        // Start positions before the first period and GetNext moves to the next, so the limits are
        // read only after a successful GetNext.
        for (it.Start(); it.GetNext();)
            periodos.push_back({it.GetAnoMesInicial(), it.GetAnoMesFinal()});
    }
    // Position of the period holding the month, both ends included, or -1 when none does. Callers
    // must test for -1 before using it as an index.
    auto periodoDoMes = [&](int yyyymm) -> int {
        for (std::size_t i = 0; i < periodos.size(); ++i)
            if (yyyymm >= periodos[i].de && yyyymm <= periodos[i].ate)
                return int(i);
        return -1;
    };

    // The chart, in the chart's order, with the accounts above each one.
    const int plano = TSaldosContabeis::PlanoDaEmpresa(c, empresaTela);
    std::vector<ContaComparativo> contas;
    {
        QSqlQuery q = Sql::query(c,
                                 QStringLiteral("SELECT BDCODTPLA, BDCTALON, BDNOMCTA, BDTIPCTA, BDGRUPOCTA, BDNIVEL, BDPARTICIPANTE "
                                                "FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ?"),
                                 {plano});
        while (q.next()) {
            ContaComparativo ct;
            ct.codigo = q.value(0).toInt();
            ct.classificacao = q.value(1).toString().trimmed();
            ct.nome = q.value(2).toString();
            ct.tipo = q.value(3).toInt();
            ct.grupo = q.value(4).toInt();
            // A chart line without a stored level gets it worked out from its classification.
            ct.nivel = q.value(5).isNull() ? GetNivelConta(ct.classificacao) : q.value(5).toInt();
            ct.participante = q.value(6).toInt() != 0;
            contas.push_back(std::move(ct));
        }
    }
    // The order must be settled before the maps and acima below, which store positions. Code
    // breaks ties, so two accounts with one classification keep a fixed order.
    std::sort(contas.begin(), contas.end(), [](const ContaComparativo &a, const ContaComparativo &b) {
        return std::tie(a.classificacao, a.codigo) < std::tie(b.classificacao, b.codigo);
    });
    std::unordered_map<int, std::size_t> indice;
    std::unordered_map<QString, std::size_t> porClassificacao;
    for (std::size_t i = 0; i < contas.size(); ++i) {
        // emplace keeps the first entry for a repeated key, so for a shared classification the
        // account with the lowest code is the one found as parent.
        indice.emplace(contas[i].codigo, i);
        porClassificacao.emplace(contas[i].classificacao, i);
    }
    // Climbs one level at a time until no level is left. A level absent from the chart is skipped
    // without ending the climb, so higher accounts still get the figures. A tipo 1 account found
    // above is not taken, as it must not receive totals.
    for (ContaComparativo &ct : contas)
        for (QString cl = GetNivelAcimaConta(ct.classificacao); !cl.isEmpty(); cl = GetNivelAcimaConta(cl)) {
            const auto it = porClassificacao.find(cl);
            if (it != porClassificacao.end() && contas[it->second].tipo != 1)
                ct.acima.push_back(it->second);
        }
    // The range is given by account code but compared by classification. A code that is not in the
    // chart stops the query instead of silently opening the range.
    auto classificacaoDe = [&](int conta, const char *qual) {
        const auto it = indice.find(conta);
        if (it == indice.end())
            throw EBalancete(QStringLiteral("A conta %1 %2 não existe no plano de contas %3.")
                                 .arg(QLatin1String(qual))
                                 .arg(conta)
                                 .arg(plano));
        return contas[it->second].classificacao;
    };
    // Zero or less leaves that end of the range open, shown by the empty text that naFaixa tests.
    const QString clIni = ctaIni > 0 ? classificacaoDe(ctaIni, "inicial") : QString();
    const QString clFin = ctaFin > 0 ? classificacaoDe(ctaFin, "final") : QString();
    auto naFaixa = [&](const QString &cl) {
        if (!clIni.isEmpty() && cl < clIni)
            return false;
        // The final account brings its descendants, which sort after it as text. With 1.1 as the
        // end, 1.1.02 is in through the prefix and 1.10 is out, thanks to the dot added to the
        // prefix. The range only picks rows; totals are made before it applies.
        return clFin.isEmpty() || cl <= clFin || cl.startsWith(clFin + QLatin1Char('.'));
    };

    // Companies.
    struct Empresa {
        QString nome, apelido;
    };
    QHash<int, Empresa> dadosEmpresas;
    {
        QVariantList params;
        for (int e : empresas)
            params << e;
        QSqlQuery q = Sql::query(c,
                                 QStringLiteral("SELECT BDCODEMP, BDNOMEMP, BDAPEEMP FROM TEMPRESAS WHERE BDCODEMP IN (%1)")
                                     .arg(Sql::marcadores(empresas.size())),
                                 params);
        while (q.next())
            dadosEmpresas.insert(q.value(0).toInt(), {q.value(1).toString(), q.value(2).toString()});
    }

    // Kept figures per (company, account, participant).
    const FigurasComparativo vazio{Currency(), std::vector<Currency>(periodos.size())};
    // Ordered by company, account, participant, which keeps the participants of one account side
    // by side; the participant rows below depend on that to walk them in one go.
    std::map<std::tuple<int, int, int>, FigurasComparativo> base;
    // Finds the figures or starts them from vazio, so the period vector already has its full size.
    // A std::map keeps the reference valid through later insertions.
    auto figura = [&](int e, int conta, int terceiro) -> FigurasComparativo & {
        auto it = base.find({e, conta, terceiro});
        if (it == base.end())
            it = base.emplace(std::tuple{e, conta, terceiro}, vazio).first;
        return it->second;
    };
    // Values 1 and 2 read that book plus the entries marked 0, common to both. Other values add no
    // condition and read everything.
    const bool livro = contabilizacao == 1 || contabilizacao == 2;
    const QString terceiro = detalharPartic ? QStringLiteral("BDCODTERCEIRO") : QStringLiteral("0");
    // The year splits the two reads so that no month counts twice. For 202404 to 202406, years up
    // to 2023 come from the yearly table and 202401 to 202406 from the monthly one.
    const int anoIni = refIni / 100;
    {
        QVariantList params;
        for (int e : empresas)
            params << e;
        params << anoIni;
        QString sql = QStringLiteral("SELECT BDCODEMP, BDCODTPLA, %1, CAST(SUM(BDVLRDEB - BDVLRCRE) AS BIGINT) "
                                     "FROM ZORV_SALDOS_ANO WHERE BDCODEMP IN (%2) AND BDANO < ?")
                          .arg(terceiro, Sql::marcadores(empresas.size()));
        // The markers are positional: this value must be added after the companies and the year,
        // in the order the text places them.
        if (livro) {
            sql += QStringLiteral(" AND BDCONTABILIZACAO IN (0, ?)");
            params << contabilizacao;
        }
        // The participant is grouped only when it is selected as a column; otherwise the select
        // gives a constant 0 and the figures land on participant 0.
        sql += QStringLiteral(" GROUP BY BDCODEMP, BDCODTPLA") + (detalharPartic ? QStringLiteral(", BDCODTERCEIRO") : QString());
        QSqlQuery q = Sql::query(c, sql, params);
        while (q.next())
            figura(q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt()).anterior +=
                Currency::fromRaw(q.value(3).toLongLong());
    }
    {
        QVariantList params;
        for (int e : empresas)
            params << e;
        params << anoIni * 100 + 1 << refFin;
        QString sql = QStringLiteral("SELECT BDCODEMP, BDCODTPLA, %1, BDANOMES, CAST(SUM(BDVLRDEB - BDVLRCRE) AS BIGINT) "
                                     "FROM ZORV_SALDOS WHERE BDCODEMP IN (%2) AND BDANOMES BETWEEN ? AND ?")
                          .arg(terceiro, Sql::marcadores(empresas.size()));
        if (livro) {
            sql += QStringLiteral(" AND BDCONTABILIZACAO IN (0, ?)");
            params << contabilizacao;
        }
        sql += QStringLiteral(" GROUP BY BDCODEMP, BDCODTPLA, BDANOMES") +
               (detalharPartic ? QStringLiteral(", BDCODTERCEIRO") : QString());
        QSqlQuery q = Sql::query(c, sql, params);
        while (q.next()) {
            const int mes = q.value(3).toInt();
            const Currency v = Currency::fromRaw(q.value(4).toLongLong());
            FigurasComparativo &f = figura(q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt());
            // Months from January up to the one before refIni complete the previous balance. With
            // refIni 202404, 202402 goes to anterior and 202405 to its period.
            if (mes < refIni)
                f.anterior += v;
            else if (const int p = periodoDoMes(mes); p >= 0)
                f.periodos[std::size_t(p)] += v;
        }
    }
    if (ignoraZerament) {
        // The period's closings come out of its movement.
        const int zeramento = TTiposLancamentos::getCodigoTipoLancamento(tlZeramento);
        // An entry has a debit and a credit account in one record, so each side is read by itself
        // with its own account and participant columns.
        for (const auto &[conta, part, lado] : {std::tuple{"BDDEBITO", "BDCODTERCEIROD", 0},
                                                std::tuple{"BDCREDITO", "BDCODTERCEIROC", 1}}) {
            QVariantList params;
            for (int e : empresas)
                params << e;
            // The dates cover only the reported months, so closings dated earlier stay in the
            // previous balance.
            params << zeramento << Dialect::dateValue(primeiroDiaMes(refIni)) << Dialect::dateValue(ultimoDiaMes(refFin));
            // A null participant becomes 0, the same key the unassigned figures use. The grouping
            // repeats this very expression, so the two must change together.
            const QString t = detalharPartic ? QStringLiteral("COALESCE(L.%1, 0)").arg(QLatin1String(part)) : QStringLiteral("0");
            QString sql = QStringLiteral("SELECT L.BDCODEMP, L.%1, %2, L.BDDATA, CAST(SUM(L.BDVALOR) AS BIGINT) "
                                         "FROM ZORV_EMPRESAS_TLAN L WHERE L.BDCODEMP IN (%3) AND L.BDTIPOLAN = ? "
                                         "AND L.BDDATA BETWEEN ? AND ? AND L.%1 <> 0")
                              .arg(QLatin1String(conta), t, Sql::marcadores(empresas.size()));
            if (livro) {
                sql += QStringLiteral(" AND L.BDCONTABILIZACAO IN (0, ?)");
                params << contabilizacao;
            }
            sql += QStringLiteral(" GROUP BY L.BDCODEMP, L.%1, L.BDDATA").arg(QLatin1String(conta));
            if (detalharPartic)
                sql += QStringLiteral(", ") + t;
            QSqlQuery q = Sql::query(c, sql, params);
            while (q.next()) {
                const QDate d = Dialect::toDate(q.value(3));
                const int p = periodoDoMes(d.year() * 100 + d.month());
                if (p < 0)
                    continue;
                const Currency v = Currency::fromRaw(q.value(4).toLongLong());
                // Undoes the effect on debit minus credit. A closing of 500 on the debit side had
                // added 500 and is subtracted; on the credit side it had taken 500 away, and
                // subtracting -500 puts it back.
                figura(q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt()).periodos[std::size_t(p)] -=
                    lado == 0 ? v : -v;
            }
        }
    }

    // Blocks: one per company, or the companies summed under the first.
    struct Bloco {
        // empresa is the code shown and ordered by; empresas are the ones whose figures are
        // summed. figuras runs parallel to contas, one item per account at the same position.
        int empresa = 0;
        QList<int> empresas;
        std::vector<FigurasComparativo> figuras;
    };
    std::vector<Bloco> blocos;
    if (detalharFilial)
        for (int e : empresas)
            blocos.push_back({e, {e}, {}});
    else
        blocos.push_back({empresaTela, empresas, {}});
    for (Bloco &b : blocos) {
        b.figuras.assign(contas.size(), vazio);
        for (const auto &[k, f] : base) {
            if (!b.empresas.contains(std::get<0>(k)))
                continue;
            // Accounts missing from the first company's chart are dropped. So are kept figures on
            // accounts that are not tipo 1, whose amounts come only from the roll-up below; adding
            // both would count twice.
            const auto it = indice.find(std::get<1>(k));
            if (it == indice.end() || contas[it->second].tipo != 1)
                continue;
            b.figuras[it->second].soma(f);
        }
        // Each tipo 1 account adds straight to all those above it, so totals never feed other
        // totals and the order of the accounts does not matter. If 1.1.01 has 70 and 1.1.02 has
        // 30, both 1.1 and 1 receive 100.
        for (std::size_t i = 0; i < contas.size(); ++i)
            if (contas[i].tipo == 1 && !b.figuras[i].zero())
                for (std::size_t acima : contas[i].acima)
                    b.figuras[acima].soma(b.figuras[i]);
    }

    // Participant data, once.
    QHash<int, std::pair<QString, QString>> participantes;
    if (detalharPartic) {
        QList<int> codigos;
        for (const auto &[k, f] : base)
            if (std::get<2>(k) > 0 && !codigos.contains(std::get<2>(k)))
                codigos << std::get<2>(k);
        // Reads the codes in lots of 500, which keeps the number of markers in each statement
        // bounded.
        for (qsizetype i = 0; i < codigos.size(); i += 500) {
            const QList<int> parte = codigos.mid(i, 500);
            QVariantList params;
            for (int v : parte)
                params << v;
            QSqlQuery s = Sql::query(c,
                                     QStringLiteral("SELECT BDCODTER, BDNOMETER, BDCGCTER FROM TTERCEIRO WHERE BDCODTER IN (%1)")
                                         .arg(Sql::marcadores(parte.size())),
                                     params);
            while (s.next())
                participantes.insert(s.value(0).toInt(), {s.value(1).toString(), s.value(2).toString()});
        }
    }

    // The fields.
    ds.Close();
    // The dataset may come from an earlier use with another set of columns, so provider, fields,
    // index and filter are cleared before the new fields go in.
    ds.SetProvider(std::shared_ptr<DataSetProvider>());
    ds.ClearFieldDefs();
    ds.SetIndexFieldNames(QString());
    ds.SetFiltered(false);
    for (const auto &[nome, tipo] : std::initializer_list<std::pair<const char *, FieldType>>{
             {"BDCODEMP", FieldType::Integer},   {"BDCODEMPFILIAL", FieldType::Integer}, {"BDNOMEMP", FieldType::String},
             {"BDAPEEMP", FieldType::String},    {"BDCODPLAPADRAO", FieldType::Integer}, {"BDCODCTA", FieldType::Integer},
             {"BDCTALON", FieldType::String},    {"BDNOMCTA", FieldType::String},        {"BDTIPCTA", FieldType::Integer},
             {"BDGRPCTA", FieldType::Integer},   {"BDNIVEL", FieldType::Integer},        {"BDPARTICIPANTE", FieldType::Integer},
             {"BDCODTER", FieldType::Integer},   {"BDCPFCNPJTER", FieldType::String},    {"BDORDEM", FieldType::String},
             {"BDSALDO_ANTERIOR", FieldType::Currency}})
        ds.AddFieldDef(QString::fromLatin1(nome), tipo);
    // The column is named after the period's first month, so the names change with the range: a
    // month column for 202404 is BDSALDO202404.
    for (const PeriodoComparativo &p : periodos)
        ds.AddFieldDef(QStringLiteral("BDSALDO%1").arg(p.de), FieldType::Currency);
    ds.AddFieldDef(QStringLiteral("BDTOTALSALDO"), FieldType::Currency);
    ds.CreateDataSet();
    ds.SetLogChanges(false);
    // The fixed columns, the periods and the total: three periods give 16 + 3 + 1 = 20. It must
    // equal the number of fields defined above.
    const int nCols = ccPrimeiroPeriodo + int(periodos.size()) + 1;

    // One row's amounts as its nature reads them; false when left out.
    auto valores = [&](const ContaComparativo &ct, const FigurasComparativo &f, QVariantList &r) {
        if (!ctaSemMovimento && f.zero())
            return false;
        // Groups 1 to 3 are read as credit accounts, so a debit-minus-credit of -1500 shows as
        // 1500. The sign turns only here, after the totals, which need the raw figures to add up.
        const bool credora = ct.grupo >= 1 && ct.grupo <= 3;
        auto natureza = [&](Currency v) { return credora ? -v : v; };
        // Type 1 shows the running balance in each column and type 2 does so only for groups up to
        // 2, leaving movement for the others. Any other type shows movement throughout.
        const bool saldo = tipoSaldo == 1 || (tipoSaldo == 2 && ct.grupo <= 2);
        // Set once the previous balance or some column is negative in the account's own nature; in
        // movement columns, a negative movement sets it too.
        bool inverso = natureza(f.anterior).isNegative();
        r[ccAnterior] = QVariant::fromValue(natureza(f.anterior));
        Currency acumulado = f.anterior;
        Currency total;
        for (std::size_t i = 0; i < periodos.size(); ++i) {
            // Kept in raw sign and updated even when movement is shown; natureza is applied to a
            // copy.
            acumulado += f.periodos[i];
            const Currency v = natureza(saldo ? acumulado : f.periodos[i]);
            inverso = inverso || v.isNegative();
            r[ccPrimeiroPeriodo + int(i)] = QVariant::fromValue(v);
            // A balance total is the last balance, a movement total is the sum. From 100 with
            // movements 50 and -30, balances show 150 and 120 with total 120, while movements show
            // 50 and -30 with total 20.
            total = saldo ? v : total + v;
        }
        r[nCols - 1] = QVariant::fromValue(total);
        // 1 keeps rows with no inverted figure, 2 keeps only rows with one, and other values keep
        // them all. The amounts are already written to r by then, so a caller getting false must
        // discard it.
        return exibirSaldos == 1 ? !inverso : exibirSaldos == 2 ? inverso : true;
    };

    struct Linha {
        QString chave;   // the order of the rows
        QVariantList valores;
    };
    std::vector<Linha> linhas;
    for (std::size_t bi = 0; bi < blocos.size(); ++bi) {
        const Bloco &b = blocos[bi];
        const Empresa emp = dadosEmpresas.value(b.empresa);
        for (std::size_t i = 0; i < contas.size(); ++i) {
            const ContaComparativo &ct = contas[i];
            // Leaving out a consolidated or out-of-range account affects only its row; the totals
            // above already include what it holds.
            if ((ct.tipo == 2 && !ctaConsolidada) || !naFaixa(ct.classificacao))
                continue;
            QVariantList r(nCols);
            // An account left out here takes its participant rows with it, since they are built
            // further down the same pass.
            if (!valores(ct, b.figuras[i], r))
                continue;
            r[ccEmpresa] = empresaTela;
            r[ccFilial] = b.empresa;
            r[ccNomeEmp] = emp.nome;
            r[ccApeEmp] = emp.apelido.isEmpty() ? emp.nome : emp.apelido;
            r[ccPlano] = plano;
            r[ccConta] = ct.codigo;
            r[ccClassificacao] = ct.classificacao;
            r[ccNome] = ct.nome;
            r[ccTipo] = ct.tipo;
            r[ccGrupo] = ct.grupo;
            r[ccNivel] = ct.nivel;
            r[ccParticipante] = ct.participante ? 1 : 0;
            r[ccTerceiro] = 0;
            // Padded to ten digits so that text order equals number order: 0000000002 comes before
            // 0000000010.
            const QString bloco = QStringLiteral("%1").arg(b.empresa, 10, 10, QLatin1Char('0'));
            // The low control characters fix the order. Mark 2 on the account and 3 on its
            // participants put the account first, then its participants, then its subaccounts,
            // whose dot sorts higher. With empresaConta other than 0 the company goes last, so one
            // account's rows from several companies stay together.
            const QString ordem = empresaConta == 0 ? bloco + QChar(1) + ct.classificacao + QChar(2)
                                                    : ct.classificacao + QChar(2) + QChar(1) + bloco;
            r[ccOrdem] = ordem;
            linhas.push_back({ordem, r});
            if (!detalharPartic || !ct.participante || ct.tipo != 1)
                continue;
            // The participants of the account, grouped as asked.
            std::map<QString, std::tuple<int, QString, QString, FigurasComparativo>> grupos;
            // INT_MIN starts at the lowest possible participant of this company and account; the
            // walk ends when either one changes.
            for (int e : b.empresas)
                for (auto it = base.lower_bound({e, ct.codigo, INT_MIN});
                     it != base.end() && std::get<0>(it->first) == e && std::get<1>(it->first) == ct.codigo; ++it) {
                    const int t = std::get<2>(it->first);
                    const auto dados = participantes.value(t);
                    const QString doc = fSohNumeros(dados.second);
                    // The default key is the participant's own code. With grouping on, a 14-digit
                    // document is keyed by its first eight digits, so branches of one company
                    // join, and an 11-digit one by the whole number. The letters J and F keep
                    // these keys apart from plain codes.
                    QString chave = QStringLiteral("%1").arg(t, 10, 10, QLatin1Char('0'));
                    if (t > 0 && agruparTerCNPJ && doc.size() == 14)
                        chave = QStringLiteral("J") + doc.left(8);
                    else if (t > 0 && agruparTerCPF && doc.size() == 11)
                        chave = QStringLiteral("F") + doc;
                    auto g = grupos.find(chave);
                    if (g == grupos.end())
                        g = grupos.emplace(chave, std::tuple{t, t > 0 ? dados.first : QStringLiteral("Sem participante"),
                                                             dados.second, vazio})
                                .first;
                    auto &[codigo, nome, documento, fig] = g->second;
                    // The group shows the code, name and document of its lowest participant. Codes
                    // rise within one company, but a later company may bring a lower one: 40 from
                    // the first and 12 from the second end as 12.
                    if (t > 0 && (codigo == 0 || t < codigo)) {
                        codigo = t;
                        nome = dados.first;
                        documento = dados.second;
                    }
                    fig.soma(it->second);
                }
            std::vector<std::tuple<int, QString, QString, FigurasComparativo>> lista;
            for (auto &[k, g] : grupos)
                lista.push_back(std::move(g));
            // The map is ordered by its text keys, which would put grouped participants after the
            // plain ones; the rows go by code instead.
            std::sort(lista.begin(), lista.end(), [](const auto &x, const auto &y) { return std::get<0>(x) < std::get<0>(y); });
            for (const auto &[codigo, nome, documento, fig] : lista) {
                QVariantList p = r;
                // valores rewrites the amounts copied from the account row, using the account's
                // nature. The extra test drops participants without figures even when
                // ctaSemMovimento keeps empty accounts.
                if (!valores(ct, fig, p) || fig.zero())
                    continue;
                const QString cl = getClassificacaoParticipante(ct.classificacao, codigo);
                p[ccClassificacao] = cl;
                p[ccNome] = nome;
                p[ccTipo] = 3;
                p[ccNivel] = ct.nivel + 1;
                p[ccTerceiro] = codigo;
                p[ccCpfCnpj] = documento;
                p[ccParticipante] = 0;
                // Must keep the account's layout from ordem above, with mark 3 in place of 2, or
                // participants would drift away from their account.
                const QString o = empresaConta == 0 ? bloco + QChar(1) + ct.classificacao + QChar(3) + cl
                                                    : ct.classificacao + QChar(3) + cl + QChar(1) + bloco;
                p[ccOrdem] = o;
                linhas.push_back({o, p});
            }
        }
    }
    // Rows were built block by block, so keys that start with the account still need interleaving.
    // Being stable, the sort leaves accounts with the same classification in code order.
    std::stable_sort(linhas.begin(), linhas.end(), [](const Linha &a, const Linha &b) { return a.chave < b.chave; });
    // One flat list, row after row, with exactly nCols values each; a row of another length would
    // shift the ones after it.
    std::vector<QVariant> todos;
    todos.reserve(linhas.size() * std::size_t(nCols));
    for (Linha &l : linhas)
        for (QVariant &v : l.valores)
            todos.push_back(std::move(v));
    ds.DisableControls();
    {
        // Runs when the block is left, also through an exception, so the controls are not left
        // disabled if the loading fails.
        auto habilita = aoSair([&] { ds.EnableControls(); });
        ds.AppendRows(std::move(todos));
        ds.SetIndexFieldNames(IndiceBalanceteMensal(detalharFilial, empresaConta));
    }
    ds.First();
    return !linhas.empty();
}

// Moves a finished balance into destino's dataset, with the same fields and the index for the
// given options. Pass the detalharFilial and empresaConta used in the query, or the index will not
// match the BDORDEM texts.
void TContasPlanosMGR::FinalizaBalanceteMensal(ClientDataSet &origem, TDAOFactory *destino, bool detalharFilial,
                                               int empresaConta)
{
    if (!destino)
        return;
    ClientDataSet &ds = destino->DataSet();
    // The query may already have written to destino. Copying would then clear the very rows being
    // read, so only the index and position are set.
    if (&ds == &origem) {
        ds.SetIndexFieldNames(IndiceBalanceteMensal(detalharFilial, empresaConta));
        ds.First();
        return;
    }
    ds.DisableControls();
    auto habilita = aoSair([&] { ds.EnableControls(); });
    ds.Close();
    ds.SetProvider(std::shared_ptr<DataSetProvider>());
    ds.ClearFieldDefs();
    ds.SetIndexFieldNames(QString());
    ds.SetFiltered(false);
    for (const FieldDef &d : origem.FieldDefs())
        ds.AddFieldDef(d);
    ds.CreateDataSet();
    ds.SetLogChanges(false);
    // With origem closed, destino still ends open, with origem's fields and no rows.
    if (origem.Active()) {
        // Index and filter come off first, so what is copied does not depend on the view a caller
        // left on origem. They are not put back.
        origem.SetIndexFieldNames(QString());
        origem.SetFiltered(false);
        const int n = origem.RecordCount();
        const int campos = origem.FieldCount();
        std::vector<QVariant> valores;
        valores.reserve(std::size_t(n) * std::size_t(campos));
        for (int r = 0; r < n; ++r)
            for (int f = 0; f < campos; ++f)
                valores.push_back(origem.ValueAt(r, f));
        ds.AppendRows(std::move(valores));
        // The rows are moved, not shared: origem ends empty, and only after the append has gone
        // through.
        origem.EmptyDataSet();
    }
    ds.SetIndexFieldNames(IndiceBalanceteMensal(detalharFilial, empresaConta));
    ds.First();
}

} // namespace zorv
