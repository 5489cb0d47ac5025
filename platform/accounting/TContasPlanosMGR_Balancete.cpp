// The trial balance of the chart manager: getBalancete and the operations
// that rework its rows. See TContasPlanosMGR.h for the rows produced and
// BalanceteParametros.h for the options.
//
// The figures come from the kept balances (ZORV_SALDOS, ZORV_SALDOS_CC):
// one grouped statement gives, per company, account and participant (or
// cost centre), the previous balance of the months before the first date's
// and the debits and credits of the months of the period. A partial month
// at either end is corrected by the entries of its smaller part (the first
// month's days before the first date move to the previous balance; the
// last month's days after the final date come out, or its days up to it
// come in); these, the closings to ignore and an entry-type filter are the
// only reads of entries, each one grouped statement served by the (company,
// date) and (company, type) indexes. The cost is therefore
// that of the chart and the months, not of the entries. Synthetic accounts
// are totalled here from their analytic accounts, in exact Currency.

#include "platform/rtl/ListaInteiros.h"
#include "platform/accounting/TContasPlanosMGR.h"

#include "platform/accounting/SaldosMGR.h"
#include "platform/accounting/TTiposLancamentos.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/rtl/Guarda.h"
#include "platform/rtl/Periods.h"
#include "platform/services/Dialogs.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <climits>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace zorv::balancete {

// Previous balance (debit minus credit), debits and credits of the period.
struct Figuras {
    Currency anterior, debitos, creditos;
    // The sign carries the side: a positive result is a debit balance, a negative one a credit
    // balance. With a previous balance of 100, debits of 30 and credits of 150 it gives -20, a
    // credit balance of 20.
    Currency atual() const { return anterior + debitos - creditos; }
    // Stricter than a zero current balance: an account with 50 of debits and 50 of credits closes
    // at zero but is not zero() here. mantem and getBalanceteContasComMovimento rest on that
    // difference.
    bool zero() const { return anterior.isZero() && debitos.isZero() && creditos.isZero(); }
    Figuras &operator+=(const Figuras &o)
    {
        anterior += o.anterior;
        debitos += o.debitos;
        creditos += o.creditos;
        return *this;
    }
    // Used by blocos() to take the amounts split among cost centres out of an account's whole,
    // which leaves the part without centre.
    Figuras &operator-=(const Figuras &o)
    {
        anterior -= o.anterior;
        debitos -= o.debitos;
        creditos -= o.creditos;
        return *this;
    }
};

// An account of the chart. The code treats tipo 1 as analytic (it receives figures), 0 as
// synthetic and 2 as consolidated; the last two get their figures by adding up analytic accounts.
struct Conta {
    int codigo = 0;
    QString classificacao, nome, apelido, formula;
    int tipo = 1, grupo = 0, relacao = 0, nivel = 0;
    bool compensacao = false;
    bool participante = false;
    // These are positions in m_contas, not account codes, so they hold only while that vector
    // keeps the order given to it in carregarContas.
    std::vector<std::size_t> acima;   // synthetic and consolidated accounts above, nearest first
};

struct DadosEmpresa {
    int matriz = 0;
    QString nome, cnpj, apelido;
};

struct DadosParticipante {
    QString nome, documento;
};

// One output line that may stand for several participants merged by CNPJ root or CPF; codigo, nome
// and documento then come from the member with the lowest positive code.
struct LinhaParticipante {
    int codigo = 0;
    QString nome, documento, raizCnpj;
    Figuras figuras;
};

// One block of rows: a company (or the consolidated companies) and, when
// split by cost centre, one centre.
struct Bloco {
    // With branches consolidated this is the screen's company, which labels the rows, while
    // empresas lists the companies whose figures are added.
    int empresaFilial = 0;
    QList<int> empresas;
    // Zero has two meanings: the part without cost centre when porCentro is true, and no split at
    // all when it is false.
    int centro = 0;
    bool porCentro = false;
    // Has the size of Montador's m_contas and the same positions, so figuras[i] belongs to
    // contas()[i].
    std::vector<Figuras> figuras;     // per account of the chart, by position
};

// Columns of the rows, in the dataset's order (see colunas()).
enum Coluna {
    // Each value is at once the index in an appended row and the field index used by linhaExtra. A
    // column added here must be added at the same place in colunas(), or the values after it land
    // in the wrong fields. cNumCols stays last because it sizes the rows.
    cMatriz, cEmpresa, cFilial, cNomeEmp, cCnpjEmp, cApeEmp, cPlano, cConta, cClassificacao, cClassificacaoExibe,
    cNome, cApelido, cClaNom, cTipo, cNivel, cGrupo, cRelacao, cFormula, cCompensacao, cParticipante, cTerceiro,
    cCpfCnpj, cRaizCnpj, cTpcc, cTpccFiltro, cCentroCusto, cNomeTpcc, cTpccLon, cNivelTotCC, cAnterior, cAntDeb,
    cAntCre, cDebito, cCredito, cMovimento, cAtual, cDCAnterior, cDCAtual, cNatureza, cUltimaData, cTipoLinha,
    cOrdem, cNumCols
};

// BDTIPCTA of the rows that are not accounts (totals, blank lines).
constexpr int kTipoLinhaExtra = 9;
// Values of BDTIPOLINHA. The methods that rework the rows use them to tell accounts from the
// totals and blank lines added later; preencher writes the first two as the literals 0 and 1.
enum TipoLinha { linConta = 0, linParticipante = 1, linTotal = 2, linBranco = 3 };

using ChaveFigura = std::tuple<int, int, int>;   // company, account, participant or centre

// Everything one trial balance needs, resolved and validated.
class Montador {
public:
    // Both arguments are kept by reference, so the connection and the options must outlive the
    // object. The calls then go in order: preparar, lerFiguras, and blocos or preencher, since
    // each uses what the one before it loaded.
    Montador(Connection &c, const BalanceteParametros &p);

    // Validates the options and loads the chart; false when it has no account.
    // The classifications, when given, replace the range of the codes.
    bool preparar(const QString *classificacaoInicial = nullptr, const QString *classificacaoFinal = nullptr);
    void lerFiguras();
    std::vector<Bloco> blocos();
    // Appends the rows; returns how many.
    int preencher(ClientDataSet &ds);
    QString indiceCampos() const;

    const std::vector<Conta> &contas() const { return m_contas; }
    bool naFaixa(const QString &classificacao) const;
    int empresaTela() const { return m_empresaTela; }

private:
    // Where the entries read go. Anterior adds them to the previous balance, Movimento to the
    // debits and credits, Estorno takes them out of the debits and credits, and
    // AnteriorDoMovimento does both: out of the movement and into the previous balance.
    enum class Alvo { Anterior, Movimento, Estorno, AnteriorDoMovimento };
    // Which entries are read. Periodo applies the entry types and, when closings are not
    // considered, leaves those out; SomenteZeramentos takes just the closings; Nenhum takes every
    // type, as a correction of the kept balances must, since they were not filtered either.
    enum class Filtro { Nenhum, Periodo, SomenteZeramentos };

    QString classificacaoDe(int conta, const QString &qual) const;
    void lerNiveis(const QString &niveis);
    bool nivelSelecionado(int tipo, int nivel) const;
    void carregarContas();
    void carregarEmpresas();
    QString condicaoLivro(const QString &alias, QVariantList &params) const;
    QString condicaoZeramento(bool somente, QVariantList &params) const;
    void lerMantidos(int mesAnterior, int movDe, int movAte);
    void lerLancamentos(const QDate &de, const QDate &ate, Alvo alvo, Filtro filtro);
    void lerUltimosLancamentos();
    static int mesAnteriorDe(int yyyymm);
    void somaConta(Bloco &b, int conta, const Figuras &f);
    std::vector<LinhaParticipante> participantes(const Bloco &b, int conta);
    const DadosParticipante &participante(int codigo);
    bool mantem(const Figuras &f, bool todas) const;
    QVariant ultimaData(const Bloco &b, std::size_t conta) const;

    Connection &m_c;
    // A reference to the caller's options, not a copy: changing them between preparar and
    // preencher would mix two sets of options in one result.
    const BalanceteParametros &m_p;
    QList<int> m_empresas;
    QList<int> m_tipos;
    int m_zeramento = 0;
    bool m_filtroCC = false;
    // Centres accepted by the filter, where 0 stands for the part without centre. It has meaning
    // only when m_filtroCC is true; without a filter it stays empty and every centre is accepted.
    QSet<int> m_centros;
    // Split the rows by centre, as opposed to m_precisaCC, which says that the split figures must
    // be read. A filter on centres 5 and 7 with consolidation sets only the second: one block
    // adding up both centres.
    bool m_porCentro = false;
    bool m_precisaCC = false;
    // The company that supplies the chart, the cost-centre plan and the company fields of the
    // rows. It need not be among m_empresas.
    int m_empresaTela = 0;
    int m_plano = 0;
    int m_planoCentros = 0;
    bool m_todosNiveis = true;
    bool m_analiticas = true;
    QSet<int> m_niveis;
    std::vector<Conta> m_contas;
    // Position in m_contas by account code, filled after the sort.
    std::unordered_map<int, std::size_t> m_indice;
    QHash<int, DadosEmpresa> m_dadosEmpresas;
    QString m_clIni, m_clFin;
    // Participant 0 holds what was posted without one. The sum over the participants is the
    // account's whole figure, which is how blocos() uses it.
    std::map<ChaveFigura, Figuras> m_base;   // company, account, participant
    std::map<ChaveFigura, Figuras> m_cc;     // company, account, centre (splits only)
    std::map<std::pair<int, int>, QDate> m_ultimaData;
    QHash<int, DadosParticipante> m_participantes;
    // Marks that the names were looked up, even if none was found, so that an empty result does
    // not send the query again for each row.
    bool m_participantesLidos = false;
};

namespace {

// Turns the parser's error text into EBalancete, so a malformed option stops the balance instead
// of being read as a shorter list. oQue names the option to the parser.
QList<int> inteiros(const QString &texto, const QString &oQue)
{
    ListaInteiros lista = lerListaInteiros(texto, oQue);
    if (!lista.erro.isEmpty())
        throw EBalancete(lista.erro);
    return lista.valores;
}

// Appends the values in order, one per marker. Callers must call it at the point where the IN list
// stands in the SQL text, because the parameters are positional.
void vincula(QVariantList &params, const QList<int> &valores)
{
    for (int v : valores)
        params << v;
}

// Strips the punctuation so that documents can be compared by length and prefix:
// "12.345.678/0001-00" becomes the 14 digits "12345678000100".
QString somenteDigitos(const QString &s)
{
    QString d;
    for (QChar c : s)
        if (c.isDigit())
            d += c;
    return d;
}

} // namespace

// --- Montador: options resolved ----------------------------------------------------------

Montador::Montador(Connection &c, const BalanceteParametros &p) : m_c(c), m_p(p) {}

// Works in a fixed order: the lists and dates are checked first, then the company settles the
// chart and the centre plan, then the accounts are loaded, and only then can the range's account
// codes be turned into classifications. Invalid options throw; an empty chart returns false.
bool Montador::preparar(const QString *classificacaoInicial, const QString *classificacaoFinal)
{
    const BalanceteParametros &p = m_p;
    m_empresas = inteiros(p.empresas, QStringLiteral("empresas"));
    if (m_empresas.isEmpty())
        throw EBalancete(QStringLiteral("Informe a empresa do balancete."));
    // The order matters below: without an explicit company the first of the list, now the lowest
    // code, becomes the screen's company. Blocks per company also follow this order.
    std::sort(m_empresas.begin(), m_empresas.end());
    if (!p.dataInicial.isValid() || !p.dataFinal.isValid())
        throw EBalancete(QStringLiteral("Informe as datas inicial e final do balancete."));
    if (p.dataFinal < p.dataInicial)
        throw EBalancete(QStringLiteral("A data final deve ser posterior ou igual à data inicial."));
    m_tipos = inteiros(p.tiposLancamento, QStringLiteral("tipos de lançamento"));
    // Both lists are parsed here for the check alone: a malformed one throws before the chart is
    // read.
    inteiros(p.empreendimentos, QStringLiteral("empreendimentos"));
    inteiros(p.unidadesImobiliarias, QStringLiteral("unidades imobiliárias"));
    // Entry type of the closings, which condicaoZeramento compares when no particular closings
    // were chosen.
    m_zeramento = TTiposLancamentos::getCodigoTipoLancamento(tlZeramento);

    // Cost centres: the selector's fixed text or a list; "0" is the part
    // without centre.
    const QString cc = p.centrosCusto.trimmed();
    // An empty text means no filter, which differs from the filter "0": the first takes the whole
    // account, the second just the part without centre.
    if (!cc.isEmpty()) {
        m_filtroCC = true;
        if (cc.compare(RazaoParametros::CentrosCustoSelecionados(), Qt::CaseInsensitive) == 0) {
            // The constant itself is run, not the text received, which may differ from it in case.
            // Its first column is taken as the centre code.
            QSqlQuery s = Sql::query(m_c, RazaoParametros::CentrosCustoSelecionados());
            while (s.next())
                m_centros.insert(s.value(0).toInt());
        } else {
            for (int v : inteiros(cc, QStringLiteral("centros de custo")))
                m_centros.insert(v);
        }
        if (p.lancamentoSemCC != 0)
            m_centros.insert(0);
    }
    // A filter alone splits the rows unless consolidation was asked for; the detail option splits
    // them in any case, filtered or not.
    m_porCentro = p.detalheCentroCusto || (m_filtroCC && !p.consolidaCentrosCusto);
    m_precisaCC = m_filtroCC || p.detalheCentroCusto;

    m_empresaTela = p.empresa > 0 ? p.empresa : m_empresas.first();
    m_plano = p.plano > 0 ? p.plano : TSaldosContabeis::PlanoDaEmpresa(m_c, m_empresaTela);
    // The centre plan is looked up only when splits will be read. BDCODCENTROS is preferred and
    // BDCODCENTRO is used when it is null; both readers of splits and the centre names filter by
    // this code.
    if (m_precisaCC)
        m_planoCentros = Sql::scalar(m_c,
                                     QStringLiteral("SELECT COALESCE(BDCODCENTROS, BDCODCENTRO) FROM TEMPRESAS WHERE BDCODEMP = ?"),
                                     {m_empresaTela})
                             .toInt();
    lerNiveis(p.niveis);
    carregarContas();
    carregarEmpresas();

    // The range by classification: the accounts' own, or as given.
    if (classificacaoInicial)
        m_clIni = classificacaoInicial->trimmed();
    else if (p.contaInicial > 0)
        m_clIni = classificacaoDe(p.contaInicial, QStringLiteral("inicial"));
    // A classification given by the caller wins over the account code. When neither is given
    // m_clFin stays empty, which naFaixa takes as an open end.
    if (classificacaoFinal)
        m_clFin = classificacaoFinal->trimmed();
    else if (p.contaFinal > 0)
        m_clFin = classificacaoDe(p.contaFinal, QStringLiteral("final"));
    return !m_contas.empty();
}

// Depends on m_indice, so carregarContas must have run. An unknown code throws instead of leaving
// the range open, which would quietly return more accounts than asked for.
QString Montador::classificacaoDe(int conta, const QString &qual) const
{
    const auto it = m_indice.find(conta);
    if (it == m_indice.end())
        throw EBalancete(QStringLiteral("A conta %1 %2 não existe no plano de contas %3.").arg(qual).arg(conta).arg(m_plano));
    return m_contas[it->second].classificacao;
}

// Reads positions of the level list: 1 stands for the analytic accounts, p from 2 up for synthetic
// level p - 1, and 9999 for everything. "1,3" therefore shows the analytic accounts and the
// synthetic ones of level 2. An empty text selects everything.
void Montador::lerNiveis(const QString &niveis)
{
    m_todosNiveis = true;
    m_analiticas = true;
    m_niveis.clear();
    const QString t = niveis.trimmed();
    if (t.isEmpty())
        return;
    const QList<int> posicoes = inteiros(t, QStringLiteral("níveis"));
    if (posicoes.contains(9999))
        return;
    m_todosNiveis = false;
    m_analiticas = posicoes.contains(1);
    for (int p : posicoes)
        if (p >= 2)
            m_niveis.insert(p - 1);
}

// For an analytic account the level plays no part, so one at level 5 is shown whenever position 1
// was chosen. Callers pass 0 for consolidated accounts, which makes them follow the levels of the
// synthetic ones.
bool Montador::nivelSelecionado(int tipo, int nivel) const
{
    if (m_todosNiveis)
        return true;
    return tipo == 1 ? m_analiticas : m_niveis.contains(nivel);
}

// Loads the chart, sorts it, and then builds everything that refers to accounts by position. The
// sort must come before the indexes: positions taken earlier would point at other accounts.
void Montador::carregarContas()
{
    m_contas.clear();
    m_indice.clear();
    QSqlQuery q = Sql::query(m_c,
                             QStringLiteral("SELECT BDCODTPLA, BDCTALON, BDNOMCTA, BDAPECTA, BDTIPCTA, BDGRUPOCTA, BDRELCTA, BDNIVEL, "
                                            "BDFORMULA, BDCTACOMP, BDPARTICIPANTE FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ?"),
                             {m_plano});
    while (q.next()) {
        Conta ct;
        ct.codigo = q.value(0).toInt();
        ct.classificacao = q.value(1).toString().trimmed();
        ct.nome = q.value(2).toString();
        ct.apelido = q.value(3).toString();
        ct.tipo = q.value(4).toInt();
        ct.grupo = q.value(5).toInt();
        ct.relacao = q.value(6).toInt();
        // A null level is worked out from the classification; a stored zero is kept as it is.
        ct.nivel = q.value(7).isNull() ? TContasPlanosMGR::GetNivelConta(ct.classificacao) : q.value(7).toInt();
        ct.formula = q.value(8).toString();
        // The flag is stored as text, so it is trimmed and compared without regard to case;
        // anything other than TRUE, null included, counts as false.
        ct.compensacao = q.value(9).toString().trimmed().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
        ct.participante = q.value(10).toInt() != 0;
        m_contas.push_back(std::move(ct));
    }
    // Byte order of the classifications: the chart's own order.
    std::sort(m_contas.begin(), m_contas.end(), [](const Conta &a, const Conta &b) {
        // QString compares code units without regard to locale, and '.' comes before the digits,
        // so "1.1", "1.1.05", "1.10" come out in that order, each account directly followed by
        // those under it. The code settles equal classifications, which keeps the result the same
        // from run to run.
        return std::tie(a.classificacao, a.codigo) < std::tie(b.classificacao, b.codigo);
    });
    std::unordered_map<QString, std::size_t> porClassificacao;
    for (std::size_t i = 0; i < m_contas.size(); ++i) {
        // emplace keeps the first entry, so when a classification occurs twice the account with
        // the lower code is the one that receives totals from below.
        m_indice.emplace(m_contas[i].codigo, i);
        porClassificacao.emplace(m_contas[i].classificacao, i);
    }
    // The accounts above each account (the nearest first), for the totals.
    for (Conta &ct : m_contas) {
        // Climbs until no level remains. A level absent from the chart is passed over without
        // stopping the climb, so an account still reaches its higher totals. Analytic accounts
        // found on the way are left out, as they hold their own figures and not totals.
        for (QString cl = TContasPlanosMGR::GetNivelAcimaConta(ct.classificacao); !cl.isEmpty();
             cl = TContasPlanosMGR::GetNivelAcimaConta(cl)) {
            const auto it = porClassificacao.find(cl);
            if (it != porClassificacao.end() && m_contas[it->second].tipo != 1)
                ct.acima.push_back(it->second);
        }
    }
}

// The screen's company is added to the query when it is not in the list, because preencher needs
// its head office for the rows even if none of its figures are shown.
void Montador::carregarEmpresas()
{
    QList<int> todas = m_empresas;
    if (!todas.contains(m_empresaTela))
        todas << m_empresaTela;
    QVariantList params;
    vincula(params, todas);
    QSqlQuery q = Sql::query(m_c,
                             QStringLiteral("SELECT BDCODEMP, BDCODMATRIZ, BDNOMEMP, BDCNPJEMP, BDAPEEMP FROM TEMPRESAS WHERE BDCODEMP IN (%1)")
                                 .arg(Sql::marcadores(todas.size())),
                             params);
    while (q.next()) {
        DadosEmpresa d;
        const int cod = q.value(0).toInt();
        const int matriz = q.value(1).toInt();
        // A company without a head office is its own head office, so BDCODMATRIZ gets a usable
        // code and the rows still group.
        d.matriz = matriz > 0 ? matriz : cod;
        d.nome = q.value(2).toString();
        d.cnpj = q.value(3).toString();
        d.apelido = q.value(4).toString();
        m_dadosEmpresas.insert(cod, d);
    }
}

// The end of the range takes in what lies under it. With an end of "1.2", "1.2.01" sorts after it
// but starts with "1.2." and stays, while "1.20" is left out; comparing without the dot would let
// it in. An end that is not set is open.
bool Montador::naFaixa(const QString &cl) const
{
    if (!m_clIni.isEmpty() && cl < m_clIni)
        return false;
    if (!m_clFin.isEmpty() && cl > m_clFin && !cl.startsWith(m_clFin + QLatin1Char('.')))
        return false;
    return true;
}

// --- Montador: figures ---------------------------------------------------------------------

QString Montador::condicaoLivro(const QString &alias, QVariantList &params) const
{
    // Any value other than 1 and 2 adds no condition, so every book is read. With 1 or 2, the rows
    // marked 0 are taken as well, since they count in both books. The parameter is appended here,
    // so the call must come when the parameters before its marker are already in place.
    if (m_p.contabilizacao != 1 && m_p.contabilizacao != 2)
        return QString();
    params << m_p.contabilizacao;
    return QStringLiteral(" AND %1BDCONTABILIZACAO IN (0, ?)").arg(alias);
}

// Conditions on the entries (alias "L."): the closings of the period to
// leave out (excluir) or to take alone (somente), and the entry types.
QString Montador::condicaoZeramento(bool somente, QVariantList &params) const
{
    if (m_p.zeramentosIgnorados.isEmpty()) {
        // With no closings chosen, the entry type decides. The COALESCE keeps entries with a null
        // type: a bare comparison with null is not true in SQL and would drop them from the
        // movement.
        params << m_zeramento;
        return somente ? QStringLiteral(" AND L.BDTIPOLAN = ?") : QStringLiteral(" AND COALESCE(L.BDTIPOLAN, 0) <> ?");
    }
    QStringList pares;
    for (const ZeramentoSelecionado &z : m_p.zeramentosIgnorados) {
        // The company goes with the closing's key, so a key that also occurs in another company
        // does not take that company's closing along.
        pares << QStringLiteral("(L.BDCODEMP = ? AND L.BDCHAVEZER = ?)");
        params << z.first << z.second;
    }
    // The null test makes the negated form work: for an ordinary entry the key comparison is
    // unknown, and NOT of unknown would drop the row. With the test the inner condition is false,
    // its negation true, and the entry stays.
    const QString cond = QStringLiteral("L.BDCHAVEZER IS NOT NULL AND (%1)").arg(pares.join(QStringLiteral(" OR ")));
    return somente ? QStringLiteral(" AND ") + cond : QStringLiteral(" AND NOT (") + cond + QLatin1Char(')');
}

// Months are given as yyyymm and both ends are inclusive. A movDe greater than movAte, as in 0 and
// -1, matches no month and gives the previous balance alone. The figures are added to the maps, so
// corrections stored there earlier by lerLancamentos survive.
void Montador::lerMantidos(int mesAnterior, int movDe, int movAte)
{
    // Without cost centres, the opening balance takes the years before
    // mesAnterior's year from the yearly sums and only the months of that
    // year from the monthly ones: the rows read do not grow with the years
    // of history (a December ends its year, which then counts as a whole).
    auto lerComAnos = [&] {
        // For 202405 the whole years are those before 2024 and the months start at 202401. For
        // 202312 the year counts as complete, giving 2025's counterpart one year earlier: years
        // before 2024, and a monthly range starting at 202401 that holds no month of the previous
        // balance.
        const int anoCheio = mesAnterior % 100 == 12 ? mesAnterior / 100 + 1 : mesAnterior / 100;
        const int primeiroMes = anoCheio * 100 + 1;
        // The monthly rows must cover both the rest of the previous balance and the movement,
        // hence the lower start here and the higher end below. The CASE expressions then assign
        // each month to its part.
        const int de = movDe <= movAte ? std::min(primeiroMes, movDe) : primeiroMes;
        const int ate = std::max(mesAnterior, movAte);
        QVariantList params;
        vincula(params, m_empresas);
        // The parameters follow the markers in the text: companies and year of the yearly half,
        // its book, the six months of the CASE expressions, then companies, range and book of the
        // monthly half. Moving a condition in the SQL means moving its parameter too.
        params << anoCheio;
        // A whole year before the period can add only to the previous balance, so this half
        // supplies zero debits and credits to match the columns of the other one.
        QString anos = QStringLiteral("SELECT BDCODEMP, BDCODTPLA, BDCODTERCEIRO, BDVLRDEB - BDVLRCRE AS BDANT, "
                                      "BDVLRDEB * 0 AS BDDEB, BDVLRCRE * 0 AS BDCRE FROM ZORV_SALDOS_ANO "
                                      "WHERE BDCODEMP IN (%1) AND BDANO < ?")
                           .arg(Sql::marcadores(m_empresas.size()));
        anos += condicaoLivro(QString(), params);
        params << primeiroMes << mesAnterior << movDe << movAte << movDe << movAte;
        QString meses = QStringLiteral("SELECT BDCODEMP, BDCODTPLA, BDCODTERCEIRO, "
                                       "CASE WHEN BDANOMES BETWEEN ? AND ? THEN BDVLRDEB - BDVLRCRE ELSE 0 END, "
                                       "CASE WHEN BDANOMES BETWEEN ? AND ? THEN BDVLRDEB ELSE 0 END, "
                                       "CASE WHEN BDANOMES BETWEEN ? AND ? THEN BDVLRCRE ELSE 0 END "
                                       "FROM ZORV_SALDOS WHERE BDCODEMP IN (%1) AND BDANOMES BETWEEN ? AND ?")
                            .arg(Sql::marcadores(m_empresas.size()));
        vincula(params, m_empresas);
        params << de << ate;
        meses += condicaoLivro(QString(), params);
        const QString sql = QStringLiteral("SELECT BDCODEMP, BDCODTPLA, BDCODTERCEIRO, CAST(SUM(BDANT) AS BIGINT), "
                                           "CAST(SUM(BDDEB) AS BIGINT), CAST(SUM(BDCRE) AS BIGINT) FROM (") +
                            anos + QStringLiteral(" UNION ALL ") + meses +
                            QStringLiteral(") X GROUP BY BDCODEMP, BDCODTPLA, BDCODTERCEIRO");
        QSqlQuery q = Sql::query(m_c, sql, params);
        while (q.next()) {
            // The sums arrive as integers in Currency's raw unit, so nothing is rounded on the
            // way. The entry is created at zero if missing and added to otherwise.
            Figuras &f = m_base[{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt()}];
            f.anterior += Currency::fromRaw(q.value(3).toLongLong());
            f.debitos += Currency::fromRaw(q.value(4).toLongLong());
            f.creditos += Currency::fromRaw(q.value(5).toLongLong());
        }
    };
    // Reads the three figures from a single table of monthly balances; the call below uses it for
    // the cost centres, going through all months up to the last one needed, without yearly sums.
    auto ler = [&](bool porCentro) {
        const QString tabela = porCentro ? QStringLiteral("ZORV_SALDOS_CC") : QStringLiteral("ZORV_SALDOS");
        const QString terceira = porCentro ? QStringLiteral("BDCODTPCC") : QStringLiteral("BDCODTERCEIRO");
        QVariantList params{mesAnterior, movDe, movAte, movDe, movAte};
        vincula(params, m_empresas);
        params << std::max(mesAnterior, movAte);
        QString sql = QStringLiteral("SELECT BDCODEMP, BDCODTPLA, %1, "
                                     "CAST(SUM(CASE WHEN BDANOMES <= ? THEN BDVLRDEB - BDVLRCRE ELSE 0 END) AS BIGINT), "
                                     "CAST(SUM(CASE WHEN BDANOMES BETWEEN ? AND ? THEN BDVLRDEB ELSE 0 END) AS BIGINT), "
                                     "CAST(SUM(CASE WHEN BDANOMES BETWEEN ? AND ? THEN BDVLRCRE ELSE 0 END) AS BIGINT) "
                                     "FROM %2 WHERE BDCODEMP IN (%3) AND BDANOMES <= ?")
                          .arg(terceira, tabela, Sql::marcadores(m_empresas.size()));
        sql += condicaoLivro(QString(), params);
        // Splits are kept per centre plan; without this condition an account split under two plans
        // would be counted once for each.
        if (porCentro) {
            sql += QStringLiteral(" AND BDCODCENTRO = ?");
            params << m_planoCentros;
        }
        sql += QStringLiteral(" GROUP BY BDCODEMP, BDCODTPLA, %1").arg(terceira);
        QSqlQuery q = Sql::query(m_c, sql, params);
        auto &mapa = porCentro ? m_cc : m_base;
        while (q.next()) {
            Figuras &f = mapa[{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt()}];
            f.anterior += Currency::fromRaw(q.value(3).toLongLong());
            f.debitos += Currency::fromRaw(q.value(4).toLongLong());
            f.creditos += Currency::fromRaw(q.value(5).toLongLong());
        }
    };
    // The whole account is read even when centres are wanted, because blocos() needs it to work
    // out the part without centre.
    lerComAnos();
    if (m_precisaCC)
        ler(true);
}

// Adds entries between two dates, both included, to the figures. An entry has a debit account and
// a credit account on the same row, so each side is a SELECT of its own, joined by UNION ALL, and
// BDLADO tells them apart when the totals are stored.
void Montador::lerLancamentos(const QDate &de, const QDate &ate, Alvo alvo, Filtro filtro)
{
    // An empty interval is a normal case and not an error: it leaves the figures as they are.
    if (de > ate)
        return;
    auto ler = [&](bool porCentro) {
        struct Lado {
            const char *conta, *terceiro;
            int debCre;
        };
        // The column names come from this fixed table and are placed in the SQL text, while values
        // from the options are bound as parameters.
        static const Lado lados[] = {{"BDDEBITO", "BDCODTERCEIROD", 0}, {"BDCREDITO", "BDCODTERCEIROC", 1}};
        QVariantList params;
        QStringList partes;
        // Everything in this loop appends parameters in the order of the markers, side by side
        // with the text: centre plan of the join, companies, dates, book, closings, types. The
        // debit half is complete before the credit half begins.
        for (const Lado &l : lados) {
            const QString terceira = porCentro ? QStringLiteral("C.BDCODTPCC")
                                               : QStringLiteral("COALESCE(L.%1, 0)").arg(QLatin1String(l.terceiro));
            QString s = QStringLiteral("SELECT L.BDCODEMP, L.%1, %2, CAST(SUM(%3) AS BIGINT), %4 AS BDLADO "
                                       "FROM ZORV_EMPRESAS_TLAN L")
                            .arg(QLatin1String(l.conta), terceira,
                                 porCentro ? QStringLiteral("C.BDVALOR") : QStringLiteral("L.BDVALOR"))
                            .arg(l.debCre);
            // The join yields one row per split, so the amount must come from the split: an entry
            // of 100 divided into 60 and 40 would count as 200 if the entry's own value were
            // summed. BDDEBCRE ties each split to its side.
            if (porCentro) {
                s += QStringLiteral(" JOIN ZORV_EMPRESAS_TLCC C ON C.BDCODEMP = L.BDCODEMP AND C.BDCHAVE = L.BDCHAVE"
                                    " AND C.BDDEBCRE = %1 AND C.BDCODCENTRO = ?")
                         .arg(l.debCre);
                params << m_planoCentros;
            }
            // A side whose account is 0 is left out, so an entry with just one account adds to
            // that one alone.
            s += QStringLiteral(" WHERE L.BDCODEMP IN (%1) AND L.BDDATA BETWEEN ? AND ? AND L.%2 <> 0")
                     .arg(Sql::marcadores(m_empresas.size()), QLatin1String(l.conta));
            vincula(params, m_empresas);
            params << Dialect::dateValue(de) << Dialect::dateValue(ate);
            s += condicaoLivro(QStringLiteral("L."), params);
            if (filtro == Filtro::SomenteZeramentos) {
                s += condicaoZeramento(true, params);
            } else {
                // The type and closing filters apply to the period's movement only. Entries of
                // other reads, such as those that go to the previous balance, are taken whole.
                if (filtro == Filtro::Periodo && !m_p.consideraZeramento)
                    s += condicaoZeramento(false, params);
                if (filtro == Filtro::Periodo && !m_tipos.isEmpty()) {
                    s += QStringLiteral(" AND L.BDTIPOLAN IN (%1)").arg(Sql::marcadores(m_tipos.size()));
                    vincula(params, m_tipos);
                }
            }
            s += QStringLiteral(" GROUP BY L.BDCODEMP, L.%1, %2").arg(QLatin1String(l.conta), terceira);
            partes << s;
        }
        QSqlQuery q = Sql::query(m_c, partes.join(QStringLiteral(" UNION ALL ")), params);
        auto &mapa = porCentro ? m_cc : m_base;
        while (q.next()) {
            Figuras &f = mapa[{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt()}];
            Currency v = Currency::fromRaw(q.value(3).toLongLong());
            const bool debito = q.value(4).toInt() == 0;
            // Take a debit of 100 on the 3rd with a period starting on the 10th.
            // AnteriorDoMovimento stores +100 as previous balance and -100 as debits; the kept
            // month then adds its +100 of debits, leaving 100 before the period and nothing in it.
            switch (alvo) {
            case Alvo::Anterior:
                f.anterior += debito ? v : -v;
                break;
            case Alvo::Movimento:
                (debito ? f.debitos : f.creditos) += v;
                break;
            case Alvo::Estorno:
                (debito ? f.debitos : f.creditos) -= v;
                break;
            case Alvo::AnteriorDoMovimento:
                f.anterior += debito ? v : -v;
                (debito ? f.debitos : f.creditos) -= v;
                break;
            }
        }
    };
    // Base and splits get the same correction. If one were skipped, the part without centre, which
    // is their difference, would be wrong by the amount corrected.
    ler(false);
    if (m_precisaCC)
        ler(true);
}

// Chooses between two ways to the same figures: movement from the entries, or movement from the
// kept months with corrections. Since every step adds or subtracts in the same maps, the order of
// the reads does not alter the result. preparar must have run before.
void Montador::lerFiguras()
{
    m_base.clear();
    m_cc.clear();
    const QDate ini = m_p.dataInicial, fim = m_p.dataFinal;
    const int mesIni = anoMes(ini), mesFim = anoMes(fim);
    const bool iniInteiro = ini.day() == 1;
    const bool fimInteiro = fim.day() == fim.daysInMonth();
    const QDate inicioMesIni(ini.year(), ini.month(), 1);
    auto ultimoDia = [](int yyyymm) {
        const QDate d(yyyymm / 100, yyyymm % 100, 1);
        return QDate(d.year(), d.month(), d.daysInMonth());
    };
    // The kept balances hold no entry type, so a type filter forces the movement to come from the
    // entries. A partial period within one month goes the same way. The previous balance is not
    // filtered by type in either case.
    if (!m_tipos.isEmpty() || (mesIni == mesFim && !(iniInteiro && fimInteiro))) {
        // The movement from the entries: an entry-type filter, or a period
        // inside one month.
        lerMantidos(mesAnteriorDe(mesIni), 0, -1);
        if (!iniInteiro)
            lerLancamentos(inicioMesIni, ini.addDays(-1), Alvo::Anterior, Filtro::Nenhum);
        lerLancamentos(ini, fim, Alvo::Movimento, Filtro::Periodo);
    } else {
        // The kept months of the period, the first and the last included;
        // a partial month is corrected by the entries of its smaller part.
        const int movDe = mesIni;
        int movAte = mesFim;
        // The first month's entries before the first date move from its
        // movement to the previous balance.
        if (!iniInteiro)
            lerLancamentos(inicioMesIni, ini.addDays(-1), Alvo::AnteriorDoMovimento, Filtro::Nenhum);
        if (!fimInteiro) {
            // With a 30-day month ending on the 20th, 40 > 30: the month stays and the entries of
            // the 21st to the 30th come out. Ending on the 10th, 20 is not above 30: the month is
            // dropped and the entries of the 1st to the 10th come in.
            if (fim.day() * 2 > fim.daysInMonth()) {
                lerLancamentos(fim.addDays(1), ultimoDia(mesFim), Alvo::Estorno, Filtro::Nenhum);
            } else {
                // The last month leaves the kept range before its first days are added; with both
                // in place those days would count twice. The period spans at least two months
                // here, so the range still holds its first month.
                movAte = mesAnteriorDe(mesFim);
                lerLancamentos(QDate(fim.year(), fim.month(), 1), fim, Alvo::Movimento, Filtro::Periodo);
            }
        }
        lerMantidos(mesAnteriorDe(mesIni), movDe, movAte);
        // The closings of the period that the kept months hold come out.
        if (!m_p.consideraZeramento && movDe <= movAte)
            lerLancamentos(ini, std::min(fim, ultimoDia(movAte)), Alvo::Estorno, Filtro::SomenteZeramentos);
    }
    if (m_p.dataUltimoLancamento)
        lerUltimosLancamentos();
}

// Plain subtraction works except in January: 202405 gives 202404, but 202401 must give 202312 and
// not 202400.
int Montador::mesAnteriorDe(int yyyymm) { return yyyymm % 100 == 1 ? (yyyymm / 100 - 1) * 100 + 12 : yyyymm - 1; }

// Finds the last date per company and account up to the final date. There is no lower limit, so
// the date may lie before the period, and neither entry types nor closings are filtered. The two
// sides are read apart and the later date wins.
void Montador::lerUltimosLancamentos()
{
    for (const char *conta : {"BDDEBITO", "BDCREDITO"}) {
        QVariantList params;
        vincula(params, m_empresas);
        params << Dialect::dateValue(m_p.dataFinal);
        QString sql = QStringLiteral("SELECT L.BDCODEMP, L.%1, MAX(L.BDDATA) FROM ZORV_EMPRESAS_TLAN L "
                                     "WHERE L.BDCODEMP IN (%2) AND L.BDDATA <= ? AND L.%1 <> 0")
                          .arg(QLatin1String(conta), Sql::marcadores(m_empresas.size()));
        sql += condicaoLivro(QStringLiteral("L."), params);
        sql += QStringLiteral(" GROUP BY L.BDCODEMP, L.%1").arg(QLatin1String(conta));
        QSqlQuery q = Sql::query(m_c, sql, params);
        while (q.next()) {
            // A new key starts with an invalid QDate, which the test below replaces with the first
            // date found.
            QDate &d = m_ultimaData[{q.value(0).toInt(), q.value(1).toInt()}];
            const QDate nova = Dialect::toDate(q.value(2));
            if (!d.isValid() || nova > d)
                d = nova;
        }
    }
}

// --- Montador: blocks ------------------------------------------------------------------

std::vector<Bloco> Montador::blocos()
{
    // The companies of each block.
    std::vector<std::pair<int, QList<int>>> porEmpresa;
    if (m_p.consolidaFiliais)
        porEmpresa.push_back({m_empresaTela, m_empresas});
    else
        for (int e : m_empresas)
            porEmpresa.push_back({e, {e}});

    // Analytic figures per (company, account) and, with cost centres, per
    // (company, account, centre), the part without centre being what the
    // splits leave of the account.
    std::map<std::pair<int, int>, Figuras> porConta;
    // Adds up the participants, which matter again only in participantes().
    for (const auto &[k, f] : m_base)
        porConta[{std::get<0>(k), std::get<1>(k)}] += f;
    std::map<std::tuple<int, int, int>, Figuras> porCentro;
    if (m_precisaCC) {
        std::map<std::pair<int, int>, Figuras> rateado;
        for (const auto &[k, f] : m_cc) {
            porCentro[k] += f;
            rateado[{std::get<0>(k), std::get<1>(k)}] += f;
        }
        // An account with 1000 of debits, of which 600 went to centre 5 and 300 to centre 7,
        // leaves 100 for centre 0. Without this step the blocks by centre would not add up to the
        // account.
        for (const auto &[k, f] : porConta) {
            Figuras resto = f;
            const auto it = rateado.find(k);
            if (it != rateado.end())
                resto -= it->second;
            // A fully split account leaves nothing, and is skipped so that it does not bring up a
            // block without centre by itself.
            if (!resto.zero())
                porCentro[{k.first, k.second, 0}] += resto;
        }
    }

    // The centres shown.
    QList<int> centros;
    // Without a filter, the centres shown are those that have figures in any of the companies.
    if (m_porCentro) {
        QSet<int> vistos;
        for (const auto &[k, f] : porCentro)
            if (!m_filtroCC || m_centros.contains(std::get<2>(k)))
                vistos.insert(std::get<2>(k));
        // Centres asked for by name get a block even if nothing was posted to them, so the options
        // about empty accounts can still show their rows.
        if (m_filtroCC)
            for (int c : m_centros)
                vistos.insert(c);
        centros = QList<int>(vistos.begin(), vistos.end());
        std::sort(centros.begin(), centros.end());
    }

    std::vector<Bloco> out;
    for (const auto &[empresa, lista] : porEmpresa) {
        // The value -1 marks the single block that is not split. It cannot be 0, which is a real
        // choice: the part without centre.
        const QList<int> cs = m_porCentro ? centros : QList<int>{-1};
        for (int centro : cs) {
            Bloco b;
            b.empresaFilial = empresa;
            b.empresas = lista;
            b.centro = centro < 0 ? 0 : centro;
            b.porCentro = centro >= 0;
            b.figuras.assign(m_contas.size(), Figuras{});
            for (int e : lista) {
                if (!m_precisaCC) {
                    // The map is ordered by company and then account, so starting at the lowest
                    // possible account visits that company's entries in one run and stops at the
                    // next company.
                    for (auto it = porConta.lower_bound({e, INT_MIN}); it != porConta.end() && it->first.first == e; ++it)
                        somaConta(b, it->first.second, it->second);
                } else {
                    for (auto it = porCentro.lower_bound({e, INT_MIN, INT_MIN});
                         it != porCentro.end() && std::get<0>(it->first) == e; ++it) {
                        const int c = std::get<2>(it->first);
                        // A block of one centre takes that centre; a consolidated block takes
                        // every centre that the filter accepts.
                        const bool entra = b.porCentro ? c == b.centro : (!m_filtroCC || m_centros.contains(c));
                        if (entra)
                            somaConta(b, std::get<1>(it->first), it->second);
                    }
                }
            }
            // Synthetic and consolidated accounts total the analytic ones.
            for (std::size_t i = 0; i < m_contas.size(); ++i) {
                // Each analytic account adds directly to all the totals above it, and totals are
                // never carried further up, so an amount of 80 under "1.1" reaches "1.1" and "1"
                // once each. The targets are never analytic, so the order of the loop does not
                // matter.
                if (m_contas[i].tipo != 1 || b.figuras[i].zero())
                    continue;
                for (std::size_t acima : m_contas[i].acima)
                    b.figuras[acima] += b.figuras[i];
            }
            out.push_back(std::move(b));
        }
    }
    return out;
}

// Accepts figures for analytic accounts alone. An amount stored on a synthetic account would
// otherwise be added to the total that blocos() builds there from the accounts below.
void Montador::somaConta(Bloco &b, int conta, const Figuras &f)
{
    const auto it = m_indice.find(conta);
    if (it == m_indice.end() || m_contas[it->second].tipo != 1)
        return; // a kept row of an account the chart no longer has
    b.figuras[it->second] += f;
}

// The participants of an account in a block, grouped as asked.
std::vector<LinhaParticipante> Montador::participantes(const Bloco &b, int conta)
{
    // The key decides what is merged: the participant's code by default, or the document when
    // grouping was asked for. Participants of several consolidated companies meet under the same
    // key.
    std::map<QString, LinhaParticipante> grupos;
    for (int e : b.empresas) {
        for (auto it = m_base.lower_bound({e, conta, INT_MIN});
             it != m_base.end() && std::get<0>(it->first) == e && std::get<1>(it->first) == conta; ++it) {
            const int terceiro = std::get<2>(it->first);
            const DadosParticipante &d = participante(terceiro);
            const QString doc = somenteDigitos(d.documento);
            // Padded to ten digits, so code 42 gives "0000000042". The letters J and F in front of
            // the document keys keep them from matching a code.
            QString chave = QStringLiteral("%1").arg(terceiro, 10, 10, QLatin1Char('0'));
            QString raiz;
            // Grouping by CNPJ applies to documents of 14 digits, whose first 8 identify the legal
            // entity: "12345678000100" and "12345678000291" both fall under "J12345678". Other
            // documents keep a line of their own.
            if (terceiro > 0 && m_p.agruparPorCNPJ != 0 && doc.size() == 14) {
                raiz = doc.left(8);
                chave = QStringLiteral("J") + raiz;
            } else if (terceiro > 0 && m_p.agruparPorCPF && doc.size() == 11) {
                chave = QStringLiteral("F") + doc;
            }
            LinhaParticipante &l = grupos[chave];
            // The lowest positive code names the group whatever order its members come in. Code 0
            // has its own key and keeps the text for amounts without participant.
            if (l.codigo == 0 || (terceiro > 0 && terceiro < l.codigo)) {
                l.codigo = terceiro;
                l.nome = terceiro > 0 ? d.nome : QStringLiteral("Sem participante");
                l.documento = d.documento;
            }
            l.raizCnpj = raiz;
            l.figuras += it->second;
        }
    }
    std::vector<LinhaParticipante> out;
    for (auto &[k, l] : grupos)
        out.push_back(std::move(l));
    // The map delivers the groups in the order of their text keys, which puts documents after
    // codes; the lines are wanted by participant code.
    std::sort(out.begin(), out.end(), [](const LinhaParticipante &a, const LinhaParticipante &b) { return a.codigo < b.codigo; });
    return out;
}

// The first positive code asked for loads the data of every participant in m_base, so lerFiguras
// must come first. The reference returned points into the hash and remains good because nothing is
// inserted after that load. An unknown code gives empty data.
const DadosParticipante &Montador::participante(int codigo)
{
    static const DadosParticipante nenhum;
    if (codigo <= 0)
        return nenhum;
    if (!m_participantesLidos) {
        m_participantesLidos = true;
        QList<int> codigos;
        for (const auto &[k, f] : m_base)
            if (std::get<2>(k) > 0 && !codigos.contains(std::get<2>(k)))
                codigos << std::get<2>(k);
        // Blocks of 500 limit the parameters of each statement: 1200 participants take three
        // queries, of 500, 500 and 200.
        for (qsizetype i = 0; i < codigos.size(); i += 500) {
            const QList<int> bloco = codigos.mid(i, 500);
            QVariantList params;
            vincula(params, bloco);
            QSqlQuery s = Sql::query(m_c,
                                     QStringLiteral("SELECT BDCODTER, BDNOMETER, BDCGCTER FROM TTERCEIRO WHERE BDCODTER IN (%1)")
                                         .arg(Sql::marcadores(bloco.size())),
                                     params);
            while (s.next())
                m_participantes.insert(s.value(0).toInt(), {s.value(1).toString(), s.value(2).toString()});
        }
    }
    const auto it = m_participantes.constFind(codigo);
    return it == m_participantes.constEnd() ? nenhum : it.value();
}

// A row stays if its current balance is not zero. One that moved but closed at zero, say with 50
// of debits and 50 of credits, stays only with contasSemSaldo, and one with no figures at all only
// with todas.
bool Montador::mantem(const Figuras &f, bool todas) const
{
    if (todas)
        return true;
    const Currency atual = f.atual();
    if (!atual.isZero())
        return true;
    return m_p.contasSemSaldo && !f.zero();
}

// --- rows --------------------------------------------------------------------------------

const std::vector<std::pair<const char *, FieldType>> &colunas()
{
    // The position of each pair is its value in enum Coluna. definirCampos creates the fields in
    // this order and AppendRecord receives its values in the same one.
    static const std::vector<std::pair<const char *, FieldType>> c = {
        {"BDCODMATRIZ", FieldType::Integer},      {"BDCODEMP", FieldType::Integer},
        {"BDCODEMPFILIAL", FieldType::Integer},   {"BDNOMEMP", FieldType::String},
        {"BDCNPJEMP", FieldType::String},         {"BDAPEEMP", FieldType::String},
        {"BDCODPLAPADRAO", FieldType::Integer},   {"BDCODCTA", FieldType::Integer},
        {"BDCTALON", FieldType::String},          {"BDCTALON_EXIBE", FieldType::String},
        {"BDNOMCTA", FieldType::String},          {"BDAPECTA", FieldType::String},
        {"BDCLANOM", FieldType::String},          {"BDTIPCTA", FieldType::Integer},
        {"BDNIVEL", FieldType::Integer},          {"BDGRPCTA", FieldType::Integer},
        {"BDRELCTA", FieldType::Integer},         {"BDFORMULA", FieldType::String},
        {"BDCTACOMP", FieldType::String},         {"BDPARTICIPANTE", FieldType::Integer},
        {"BDCODTER", FieldType::Integer},         {"BDCPFCNPJTER", FieldType::String},
        {"BDRAIZCNPJPARTICIPANTE", FieldType::String}, {"BDCODTPCC", FieldType::Integer},
        {"BDCODTPCC_FILTRO", FieldType::Integer}, {"BDCENTROCUSTO", FieldType::Integer},
        {"BDNOMTPCC", FieldType::String},         {"BDTPCCLON", FieldType::String},
        {"BDNIVELTOTALIZACAOCC", FieldType::Integer}, {"BDSALDO_ANTERIOR", FieldType::Currency},
        {"BDSALDO_ANT_DEB", FieldType::Currency}, {"BDSALDO_ANT_CRE", FieldType::Currency},
        {"BDSALDO_DEB", FieldType::Currency},     {"BDSALDO_CRE", FieldType::Currency},
        {"BDMOVIMENTO", FieldType::Currency},     {"BDSALDO_ATUAL", FieldType::Currency},
        {"BDDC_ANTERIOR", FieldType::String},     {"BDDC_ATUAL", FieldType::String},
        {"BDNATUREZA", FieldType::String},        {"BDDATAULTLAN", FieldType::Date},
        {"BDTIPOLINHA", FieldType::Integer},      {"BDORDEM", FieldType::String},
    };
    return c;
}

// Leaves the dataset empty with the fields of the trial balance, whatever it held before. It is
// closed first, then loses provider, fields, index and filter, so that nothing of an earlier use
// affects the new rows.
void definirCampos(ClientDataSet &ds)
{
    ds.Close();
    ds.SetProvider(std::shared_ptr<DataSetProvider>());
    ds.ClearFieldDefs();
    ds.SetIndexFieldNames(QString());
    ds.SetFiltered(false);
    for (const auto &[nome, tipo] : colunas())
        ds.AddFieldDef(QString::fromLatin1(nome), tipo);
    ds.CreateDataSet();
    ds.SetLogChanges(false);
}

// Writes all the columns derived from the figures, so rows of accounts, participants and totals
// agree. A previous balance of -250 keeps its sign in BDSALDO_ANTERIOR and appears as 250 in
// BDSALDO_ANT_CRE with zero in BDSALDO_ANT_DEB.
void preencheFiguras(QVariantList &r, const Figuras &f)
{
    const Currency atual = f.atual();
    r[cAnterior] = QVariant::fromValue(f.anterior);
    r[cAntDeb] = QVariant::fromValue(f.anterior.isPositive() ? f.anterior : Currency());
    r[cAntCre] = QVariant::fromValue(f.anterior.isNegative() ? -f.anterior : Currency());
    r[cDebito] = QVariant::fromValue(f.debitos);
    r[cCredito] = QVariant::fromValue(f.creditos);
    r[cMovimento] = QVariant::fromValue(f.debitos - f.creditos);
    r[cAtual] = QVariant::fromValue(atual);
    r[cDCAnterior] = letraDC(f.anterior);
    r[cDCAtual] = letraDC(atual);
}

// BDORDEM comes last in each variant, so rows appended later, such as totals and blank lines, fall
// into their own block and are placed there by their key. Dimensions that were consolidated have
// one value in all rows and are left out.
QString Montador::indiceCampos() const
{
    // The block fields the screens expect ahead of the account order.
    QString blocoCampos;
    const bool consFil = m_p.consolidaFiliais;
    const bool consCC = !m_porCentro;
    if (!consFil && !consCC)
        blocoCampos = QStringLiteral("BDCODMATRIZ;BDCODEMP;BDCODEMPFILIAL;BDCODTPCC;");
    else if (!consFil)
        blocoCampos = QStringLiteral("BDCODMATRIZ;BDCODEMP;BDCODEMPFILIAL;");
    else if (!consCC)
        blocoCampos = QStringLiteral("BDCODTPCC;");
    return blocoCampos + QStringLiteral("BDORDEM");
}

// Writes one row per account kept in each block, followed by its participants when asked for. The
// index is set after the rows are in, and the display order then comes from BDORDEM, not from the
// order of appending.
int Montador::preencher(ClientDataSet &ds)
{
    // Cost-centre names, once.
    QHash<int, std::pair<QString, QString>> nomesCentros;
    if (m_precisaCC) {
        QSqlQuery q = Sql::query(m_c, QStringLiteral("SELECT BDCODTPCC, BDNOMCTA, BDCTALON FROM CENTROS_TPCC WHERE BDCODCENTRO = ?"),
                                 {m_planoCentros});
        while (q.next())
            nomesCentros.insert(q.value(0).toInt(), {q.value(1).toString(), q.value(2).toString()});
    }
    int linhas = 0;
    const std::vector<Bloco> bs = blocos();
    ds.DisableControls();
    {
        // Runs when the scope ends, also by an exception, so a failure while filling does not
        // leave the controls disabled.
        auto habilita = aoSair([&] { ds.EnableControls(); });
        for (const Bloco &b : bs) {
            const DadosEmpresa emp = m_dadosEmpresas.value(b.empresaFilial);
            const DadosEmpresa tela = m_dadosEmpresas.value(m_empresaTela);
            std::vector<std::size_t> ordem;
            for (std::size_t i = 0; i < m_contas.size(); ++i)
                ordem.push_back(i);
            // Equal names keep the order of their classifications, as the sort is stable.
            if (m_p.ordemContas == 1)
                std::stable_sort(ordem.begin(), ordem.end(), [&](std::size_t a, std::size_t c) {
                    return m_contas[a].nome.toUpper() < m_contas[c].nome.toUpper();
                });
            for (std::size_t i : ordem) {
                const Conta &ct = m_contas[i];
                if (ct.tipo == 2 && !m_p.contasConsolidadas)
                    continue;
                if (m_p.semContasCompensacao && ct.compensacao)
                    continue;
                // The filters drop rows, not figures: the totals were computed in blocos()
                // beforehand, so a synthetic account still includes accounts outside the range or
                // of levels not shown.
                if (!naFaixa(ct.classificacao) || !nivelSelecionado(ct.tipo == 1 ? 1 : 0, ct.nivel))
                    continue;
                const Figuras &f = b.figuras[i];
                // A formula account has no kept balances of its own: with the
                // formulas asked for it stays, for getBalanceteParser to fill.
                const bool formula = m_p.formulas && !ct.formula.trimmed().isEmpty();
                if (!formula && !mantem(f, m_p.todasContas))
                    continue;
                QVariantList r(cNumCols);
                // The head office and BDCODEMP come from the screen's company, while
                // BDCODEMPFILIAL and the names belong to the block's company. In one balance the
                // first two are therefore the same in all rows.
                r[cMatriz] = tela.matriz > 0 ? tela.matriz : m_empresaTela;
                r[cEmpresa] = m_empresaTela;
                r[cFilial] = b.empresaFilial;
                r[cNomeEmp] = emp.nome;
                r[cCnpjEmp] = emp.cnpj;
                r[cApeEmp] = emp.apelido;
                r[cPlano] = m_plano;
                r[cConta] = ct.codigo;
                r[cClassificacao] = ct.classificacao;
                r[cClassificacaoExibe] = ct.classificacao;
                r[cNome] = ct.nome;
                r[cApelido] = ct.apelido;
                r[cClaNom] = ct.nome.toUpper() + QLatin1Char(' ') + ct.classificacao;
                r[cTipo] = ct.tipo;
                r[cNivel] = ct.nivel;
                r[cGrupo] = ct.grupo;
                r[cRelacao] = ct.relacao;
                r[cFormula] = ct.formula;
                r[cCompensacao] = ct.compensacao ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
                r[cParticipante] = ct.participante ? 1 : 0;
                r[cTerceiro] = 0;
                r[cTpcc] = b.centro;
                r[cTpccFiltro] = b.centro;
                r[cCentroCusto] = b.centro;
                // Without a split the centre fields hold 0 and the names stay null, so an unsplit
                // row can be told from one of the part without centre.
                if (b.porCentro) {
                    const auto nc = nomesCentros.value(b.centro);
                    r[cNomeTpcc] = b.centro == 0 ? QStringLiteral("Sem centro de custo") : nc.first;
                    r[cTpccLon] = nc.second;
                }
                r[cNivelTotCC] = m_p.nivelTotalizacaoCC;
                preencheFiguras(r, f);
                r[cNatureza] = ct.grupo >= 1 && ct.grupo <= 3 ? QStringLiteral("C") : QStringLiteral("D");
                if (m_p.dataUltimoLancamento)
                    r[cUltimaData] = ultimaData(b, i);
                r[cTipoLinha] = 0;
                // By name, character 1 separates the name from the classification, so a name sorts
                // before a longer one that begins with it, and equal names fall back on the
                // classification.
                const QString base = m_p.ordemContas == 1 ? ct.nome.toUpper() + QChar(1) + ct.classificacao : ct.classificacao;
                // The last character arranges the rows around an account: 1 for the blank line
                // before it, 2 for the account, 3 for its participants. All are below '.', so the
                // accounts under it, such as "1.1.01" under "1.1", come after its participants.
                r[cOrdem] = base + QChar(2);
                ds.AppendRecord(r);
                ++linhas;

                // Participants are known per account, not per centre, as ZORV_SALDOS_CC is read
                // without them; a block split by centre therefore has no such lines.
                if (m_p.detalharParticipante == 0 || !ct.participante || ct.tipo != 1 || b.porCentro)
                    continue;
                for (const LinhaParticipante &lp : participantes(b, ct.codigo)) {
                    // The option to show all accounts does not reach the participants: one without
                    // any figures is left out even then.
                    if (!mantem(lp.figuras, false))
                        continue;
                    // Starts from the account's row, so the company, chart, group and nature are
                    // the same, and replaces only what belongs to the participant.
                    QVariantList p = r;
                    const QString cl = TContasPlanosMGR::getClassificacaoParticipante(ct.classificacao, lp.codigo);
                    p[cClassificacao] = cl;
                    p[cClassificacaoExibe] = cl;
                    p[cNome] = lp.nome;
                    p[cApelido] = QVariant();
                    p[cClaNom] = lp.nome.toUpper() + QLatin1Char(' ') + cl;
                    p[cTipo] = 3;
                    p[cNivel] = ct.nivel + 1;
                    p[cTerceiro] = lp.codigo;
                    p[cCpfCnpj] = lp.documento;
                    p[cRaizCnpj] = lp.raizCnpj;
                    // Last dates are collected per company and account, so the account's date is
                    // cleared instead of being shown as the participant's.
                    p[cUltimaData] = QVariant();
                    preencheFiguras(p, lp.figuras);
                    p[cTipoLinha] = 1;
                    p[cOrdem] = base + QChar(3) + cl;
                    ds.AppendRecord(p);
                    ++linhas;
                }
            }
        }
        ds.SetIndexFieldNames(indiceCampos());
    }
    ds.First();
    return linhas;
}

// Takes the latest date over the block's companies, or null if there is none.
QVariant Montador::ultimaData(const Bloco &b, std::size_t conta) const
{
    // The latest date of the account, or of the analytic accounts under it.
    QDate melhor;
    const Conta &ct = m_contas[conta];
    auto considera = [&](int codigo) {
        for (int e : b.empresas) {
            const auto it = m_ultimaData.find({e, codigo});
            if (it != m_ultimaData.end() && (!melhor.isValid() || it->second > melhor))
                melhor = it->second;
        }
    };
    if (ct.tipo == 1) {
        considera(ct.codigo);
    } else {
        // The dot confines the search to accounts below this one: "1.1." matches "1.1.05" but not
        // "1.10".
        const QString raiz = ct.classificacao + QLatin1Char('.');
        for (const Conta &c : m_contas)
            if (c.tipo == 1 && c.classificacao.startsWith(raiz))
                considera(c.codigo);
    }
    return melhor.isValid() ? QVariant(melhor) : QVariant();
}

} // namespace zorv::balancete

namespace zorv {

using namespace balancete;

// The dataset is redefined before the options are checked, so a failure leaves it empty and not
// with the rows of an earlier balance. The result says whether any row was written; invalid
// options throw EBalancete.
bool TContasPlanosMGR::getBalancete(QObject *owner, const BalanceteParametros &p)
{
    Q_UNUSED(owner);
    Connection &c = GetConnection();
    ClientDataSet &ds = DataSet();
    definirCampos(ds);
    // Kept for the summaries and the assets and liabilities check, which recompute from these
    // options and not from the rows. It is stored before preparar, so it reflects the last request
    // even if that one fails.
    m_ultimoBalancete = p;
    FClicouSimPlanoSecundario = false;
    Montador m(c, p);
    if (!m.preparar())
        return false;
    m.lerFiguras();
    return m.preencher(ds) > 0;
}

bool TContasPlanosMGR::getBalancete(
    QObject *owner, const QString &empresas, const QDate &dataInicial, const QDate &dataFinal, int contaInicial,
    int contaFinal, int moeda, const QString &centrosCusto, bool consideraZeramento, bool totalizaEmBaixo,
    bool linhaEspaco, bool consolidaFiliais, bool consolidaCentrosCusto, int lancamentoSemCC, int modeloCC,
    bool semContasCompensacao, int ordemContas, bool contasConsolidadas, int contabilizacao, int detalharParticipante,
    int agruparPorCNPJ, bool constante22, const QString &niveis, bool somarFormulas, bool todasContas, int constante26,
    bool detalheCentroCusto, bool contasSemSaldo, bool constante29, int detalharEmpreendimento,
    int detalharUnidadeImobiliaria, bool formulas, bool mostrarProprietario, int constante34, bool agruparPorCPF,
    int nivelTotalizacaoCC, int constante37, const QList<ZeramentoSelecionado> &zeramentosIgnorados,
    const QString &empreendimentos, const QString &unidadesImobiliarias, int plano, int empresa, int grupoEconomico,
    const QString &texto44, bool consolidaConformeFiltro, bool lancCCSemFiltro, int cpfCnpjParticipante,
    bool dataUltimoLancamento, int detalharCCEmpreendimento, bool empreendimentosEscolhidos, int constante51,
    const QString &tiposLancamento, const QString &texto53)
{
    // Names the positional arguments and hands over to the overload above. Many neighbours share a
    // type or convert to one another, so swapped arguments still compile; a new option has to be
    // placed with care in the list and copied here.
    BalanceteParametros p;
    p.empresas = empresas;
    p.dataInicial = dataInicial;
    p.dataFinal = dataFinal;
    p.contaInicial = contaInicial;
    p.contaFinal = contaFinal;
    p.moeda = moeda;
    p.centrosCusto = centrosCusto;
    p.consideraZeramento = consideraZeramento;
    p.totalizaEmBaixo = totalizaEmBaixo;
    p.linhaEspaco = linhaEspaco;
    p.consolidaFiliais = consolidaFiliais;
    p.consolidaCentrosCusto = consolidaCentrosCusto;
    p.lancamentoSemCC = lancamentoSemCC;
    p.modeloCC = modeloCC;
    p.semContasCompensacao = semContasCompensacao;
    p.ordemContas = ordemContas;
    p.contasConsolidadas = contasConsolidadas;
    p.contabilizacao = contabilizacao;
    p.detalharParticipante = detalharParticipante;
    p.agruparPorCNPJ = agruparPorCNPJ;
    p.constante22 = constante22;
    p.niveis = niveis;
    p.somarFormulas = somarFormulas;
    p.todasContas = todasContas;
    p.constante26 = constante26;
    p.detalheCentroCusto = detalheCentroCusto;
    p.contasSemSaldo = contasSemSaldo;
    p.constante29 = constante29;
    p.detalharEmpreendimento = detalharEmpreendimento;
    p.detalharUnidadeImobiliaria = detalharUnidadeImobiliaria;
    p.formulas = formulas;
    p.mostrarProprietario = mostrarProprietario;
    p.constante34 = constante34;
    p.agruparPorCPF = agruparPorCPF;
    p.nivelTotalizacaoCC = nivelTotalizacaoCC;
    p.constante37 = constante37;
    p.zeramentosIgnorados = zeramentosIgnorados;
    p.empreendimentos = empreendimentos;
    p.unidadesImobiliarias = unidadesImobiliarias;
    p.plano = plano;
    p.empresa = empresa;
    p.grupoEconomico = grupoEconomico;
    p.texto44 = texto44;
    p.consolidaConformeFiltro = consolidaConformeFiltro;
    p.lancCCSemFiltro = lancCCSemFiltro;
    p.cpfCnpjParticipante = cpfCnpjParticipante;
    p.dataUltimoLancamento = dataUltimoLancamento;
    p.detalharCCEmpreendimento = detalharCCEmpreendimento;
    p.empreendimentosEscolhidos = empreendimentosEscolhidos;
    p.constante51 = constante51;
    p.tiposLancamento = tiposLancamento;
    p.texto53 = texto53;
    return getBalancete(owner, p);
}

// --- reworking the rows --------------------------------------------------------------------

namespace {

bool temLinhas(ClientDataSet &ds) { return ds.Active() && !ds.IsEmpty(); }

int linha(const ClientDataSet &ds) { return int(ds.FN("BDTIPOLINHA").AsInteger()); }

using ChaveBloco = std::tuple<qint64, qint64, qint64, qint64>;

// Identifies the block of the current row by the same fields that indiceCampos can put before the
// account order, so the totals and blank lines work whatever was consolidated.
ChaveBloco blocoDe(const ClientDataSet &ds)
{
    return {ds.FN("BDCODMATRIZ").AsInteger(), ds.FN("BDCODEMP").AsInteger(), ds.FN("BDCODEMPFILIAL").AsInteger(),
            ds.FN("BDCODTPCC").AsInteger()};
}

// Reads back the three base figures and leaves the current balance to be worked out by atual().
// The signed previous balance is used, not its debit and credit columns.
Figuras figurasDe(const ClientDataSet &ds)
{
    Figuras f;
    f.anterior = ds.FN("BDSALDO_ANTERIOR").AsCurrency();
    f.debitos = ds.FN("BDSALDO_DEB").AsCurrency();
    f.creditos = ds.FN("BDSALDO_CRE").AsCurrency();
    return f;
}

// A row that is not an account: the block fields of the current row, the
// text and the figures given.
QVariantList linhaExtra(const ClientDataSet &ds, int tipoLinha, const QString &ordem, const QString &texto,
                        const Figuras &f)
{
    // Starts from nulls and copies just the block fields, so the extra row sorts and groups with
    // its block but carries no account. The dataset must be on a row of that block when this is
    // called. Figures are filled for totals alone.
    QVariantList r(cNumCols);
    for (int c : {cMatriz, cEmpresa, cFilial, cNomeEmp, cCnpjEmp, cApeEmp, cPlano, cTpcc, cTpccFiltro, cCentroCusto,
                  cNomeTpcc, cTpccLon, cNivelTotCC})
        r[c] = ds.Fields(c).AsVariant();
    r[cNome] = texto;
    r[cTipo] = kTipoLinhaExtra;
    r[cTipoLinha] = tipoLinha;
    r[cOrdem] = ordem;
    if (tipoLinha == linTotal)
        preencheFiguras(r, f);
    return r;
}

const char *nomeGrupo(int grupo)
{
    switch (grupo) {
    case 0: return "Ativo";
    case 1: return "Passivo";
    case 2: return "Patrimônio líquido";
    case 3: return "Receitas";
    case 4: return "Despesas";
    default: return "Outras contas";
    }
}

// Accepts a null pointer, so a caller may ask for only some of the summaries. The order of the
// fields is the one used by AppendRecord in preencheResumo.
void definirResumo(ClientDataSet *ds)
{
    if (!ds)
        return;
    ds->Close();
    ds->SetProvider(std::shared_ptr<DataSetProvider>());
    ds->ClearFieldDefs();
    ds->SetIndexFieldNames(QString());
    ds->AddFieldDef(QStringLiteral("BDORDEM"), FieldType::Integer);
    ds->AddFieldDef(QStringLiteral("BDGRPCTA"), FieldType::Integer);
    ds->AddFieldDef(QStringLiteral("BDDESCRICAO"), FieldType::String);
    ds->AddFieldDef(QStringLiteral("BDCODEMPFILIAL"), FieldType::Integer);
    ds->AddFieldDef(QStringLiteral("BDCODTPCC"), FieldType::Integer);
    for (const char *n : {"BDSALDO_ANTERIOR", "BDSALDO_DEB", "BDSALDO_CRE", "BDSALDO_ATUAL"})
        ds->AddFieldDef(QString::fromLatin1(n), FieldType::Currency);
    ds->CreateDataSet();
    ds->SetLogChanges(false);
}

// The three summaries of the blocks given (analytic accounts in the range).
bool preencheResumo(const Montador &m, const std::vector<Bloco> &blocos, bool ignoraSaldoAnterior, ClientDataSet *debitos,
                    ClientDataSet *creditos, ClientDataSet *totais)
{
    // The datasets are defined before any block is looked at, so a call without blocks leaves them
    // open, empty and with their fields.
    definirResumo(debitos);
    definirResumo(creditos);
    definirResumo(totais);
    const std::vector<Conta> &contas = m.contas();
    int ordem = 0;
    bool algum = false;
    for (const Bloco &b : blocos) {
        std::map<int, Figuras> porGrupo;
        for (std::size_t i = 0; i < contas.size(); ++i) {
            // Only analytic accounts enter the groups; the synthetic ones repeat the same amounts
            // and would double them.
            if (contas[i].tipo != 1 || b.figuras[i].zero() || !m.naFaixa(contas[i].classificacao))
                continue;
            Figuras f = b.figuras[i];
            // Clearing the previous balance turns the current one into the period's movement: 500
            // before, 100 of debits and 30 of credits give 70 instead of 570.
            if (ignoraSaldoAnterior)
                f.anterior = Currency();
            porGrupo[contas[i].grupo] += f;
        }
        if (porGrupo.empty())
            continue;
        algum = true;
        Figuras total;
        Currency totalDeb, totalCre;
        auto adiciona = [&](ClientDataSet *ds, int grupo, const QString &texto, const Figuras &f, Currency valor) {
            if (!ds)
                return;
            // One counter serves the three datasets, so BDORDEM rises within each of them but may
            // skip numbers.
            ds->AppendRecord({++ordem, grupo, texto, b.empresaFilial, b.centro, QVariant::fromValue(f.anterior),
                              QVariant::fromValue(f.debitos), QVariant::fromValue(f.creditos), QVariant::fromValue(valor)});
        };
        for (const auto &[grupo, f] : porGrupo) {
            const QString nome = QString::fromUtf8(nomeGrupo(grupo));
            // Each group goes to totais and then, by the sign of its balance, to debitos or
            // creditos. Balances of 800, -300 and -500 give 800 on the debit side and 800 on the
            // credit side, with a total of 0. A group at zero appears in totais alone.
            adiciona(totais, grupo, nome, f, f.atual());
            total += f;
            const Currency atual = f.atual();
            if (atual.isPositive()) {
                adiciona(debitos, grupo, nome, f, atual);
                totalDeb += atual;
            } else if (atual.isNegative()) {
                adiciona(creditos, grupo, nome, f, -atual);
                // The balance is negative here, so subtracting it makes the credit total grow as a
                // positive amount.
                totalCre -= atual;
            }
        }
        // Group -1 marks the total lines. In debitos and creditos the previous balance, debits and
        // credits of that line cover all groups; only the last value is the sum of the side.
        adiciona(totais, -1, QStringLiteral("Total"), total, total.atual());
        adiciona(debitos, -1, QStringLiteral("Total"), total, totalDeb);
        adiciona(creditos, -1, QStringLiteral("Total"), total, totalCre);
    }
    for (ClientDataSet *ds : {debitos, creditos, totais})
        if (ds)
            ds->First();
    return algum;
}

// "Analíticas, Nível 2" → positions "1,2" as the level list gives them.
QString posicoesDasLegendas(const QString &legendas)
{
    static const QRegularExpression separa(QStringLiteral("[,;\\r\\n]+"));
    static const QRegularExpression numero(QStringLiteral("(\\d+)"));
    QStringList posicoes;
    for (const QString &parte : legendas.split(separa, Qt::SkipEmptyParts)) {
        const QString t = parte.trimmed();
        if (t.isEmpty())
            continue;
        // The analytic caption has no number, so it is recognised by its beginning and given
        // position 1.
        if (t.startsWith(QStringLiteral("Anal"), Qt::CaseInsensitive)) {
            posicoes << QStringLiteral("1");
            continue;
        }
        // The first number in the caption is used as the position itself, with no adjustment; a
        // caption without one throws instead of being dropped.
        const auto mt = numero.match(t);
        if (!mt.hasMatch())
            throw EBalancete(QStringLiteral("O nível \"%1\" não é um nível de contas.").arg(t));
        posicoes << mt.captured(1);
    }
    return posicoes.join(QLatin1Char(','));
}

} // namespace

// Filters the rows already in the dataset by deleting those of other levels, without reading the
// database. Deleted rows do not come back with a wider selection: getBalancete has to run again.
// An empty selection keeps everything.
bool TContasPlanosMGR::getBalanceteNiveisConta(QObject *owner, const QString &niveis, int plano)
{
    Q_UNUSED(owner);
    Q_UNUSED(plano);
    ClientDataSet &ds = DataSet();
    if (!temLinhas(ds))
        return false;
    const QString posicoes = posicoesDasLegendas(niveis);
    if (posicoes.isEmpty())
        return true;
    const QList<int> lista = [&] {
        QList<int> out;
        for (const QString &p : posicoes.split(QLatin1Char(',')))
            out << p.toInt();
        return out;
    }();
    if (lista.contains(9999))
        return true;
    const bool analiticas = lista.contains(1);
    ds.DisableControls();
    ds.First();
    while (!ds.EOF()) {
        const int tipo = int(ds.FN("BDTIPCTA").AsInteger());
        bool fica = true;
        // Participant rows, type 3, go with the analytic accounts. Synthetic and consolidated rows
        // are matched by level plus one, so position 3 keeps level 2, as in lerNiveis. Totals and
        // blank lines have type 9 and stay.
        if (tipo == 1 || tipo == 3)
            fica = analiticas;
        else if (tipo == 0 || tipo == 2)
            fica = lista.contains(int(ds.FN("BDNIVEL").AsInteger()) + 1);
        // The cursor advances only after a row that stays: Delete already leaves it on the
        // following row, and another Next would skip that one.
        if (fica)
            ds.Next();
        else
            ds.Delete();
    }
    ds.EnableControls();
    ds.First();
    return !ds.IsEmpty();
}

bool TContasPlanosMGR::getBalanceteContasRefereciais(int plano, int ano, int planoReferencial, int ordem)
{
    Q_UNUSED(plano);
    Q_UNUSED(ano);
    Q_UNUSED(planoReferencial);
    Q_UNUSED(ordem);
    return temLinhas(DataSet());
}

// getBalanceteSecundario: TContasPlanosMGR_Secundario.cpp.

bool TContasPlanosMGR::getBalanceteContasComMovimento(QObject *owner, bool consolidaFiliais, bool contasConsolidadas,
                                                      bool b4, bool b5, bool contasSemSaldo, bool todosNiveis,
                                                      TContasPlanosMGR *mgr, bool b9)
{
    Q_UNUSED(owner);
    Q_UNUSED(consolidaFiliais);
    Q_UNUSED(contasConsolidadas);
    Q_UNUSED(b4);
    Q_UNUSED(b5);
    Q_UNUSED(todosNiveis);
    Q_UNUSED(b9);
    // Works on the rows of the manager given, or on its own when there is none.
    ClientDataSet &ds = (mgr ? mgr : this)->DataSet();
    if (!temLinhas(ds))
        return false;
    ds.DisableControls();
    ds.First();
    while (!ds.EOF()) {
        bool fica = true;
        const int l = linha(ds);
        // Applies the rule of mantem to accounts and participants. Totals and blank lines are
        // outside the test, since a blank line has no figures and would be removed.
        if (l == linConta || l == linParticipante) {
            const Figuras f = figurasDe(ds);
            fica = !f.atual().isZero() || (contasSemSaldo && !f.zero());
        }
        if (fica)
            ds.Next();
        else
            ds.Delete();
    }
    ds.EnableControls();
    ds.First();
    return !ds.IsEmpty();
}

// Returns true when the user chooses not to print. It gives false when nothing was computed
// before, when the blocks balance, and when the user accepts the difference, so callers should
// read true as a request to stop.
bool TContasPlanosMGR::getBalanceteDiferencaAtivoPassivo(QObject *owner, int plano, int planoSecundario,
                                                         int planoReferencial)
{
    Q_UNUSED(owner);
    Q_UNUSED(plano);
    Q_UNUSED(planoSecundario);
    Q_UNUSED(planoReferencial);
    if (!m_ultimoBalancete)
        return false;
    BalanceteParametros q = *m_ultimoBalancete;
    // A part of the chart or of the centres has no reason to balance, so these limits are removed
    // from the copy. The companies, dates, book and entry types of the last balance stay.
    q.contaInicial = q.contaFinal = 0;
    q.centrosCusto.clear();
    q.detalheCentroCusto = false;
    Montador m(GetConnection(), q);
    if (!m.preparar())
        return false;
    m.lerFiguras();
    QStringList diferencas;
    for (const Bloco &b : m.blocos()) {
        Currency deb, cre, saldo;
        for (std::size_t i = 0; i < m.contas().size(); ++i) {
            if (m.contas()[i].tipo != 1)
                continue;
            // With debit balances as positive and credit ones as negative, complete double entries
            // add up to zero. Balances of 1000 and -990 leave 10, which is reported with the
            // block's debits and credits.
            saldo += b.figuras[i].atual();
            deb += b.figuras[i].debitos;
            cre += b.figuras[i].creditos;
        }
        if (!saldo.isZero())
            diferencas << QStringLiteral("empresa %1: saldos devedores menos credores %2 (débitos %3, créditos %4)")
                              .arg(b.empresaFilial)
                              .arg(saldo.toString(), deb.toString(), cre.toString());
    }
    if (diferencas.isEmpty())
        return false;
    const QString texto = QStringLiteral("O balancete apresenta diferença entre o ativo e o passivo (%1): há lançamentos "
                                         "sem contrapartida. Deseja imprimir o balancete assim mesmo?")
                              .arg(diferencas.join(QStringLiteral("; ")));
    return DlgConfSimNao(texto) != mrYes;
}

// Adds a total row to each block, summed from the analytic rows in the dataset. Rows removed
// earlier by level or balance are not in it, so it should run before getBalanceteNiveisConta drops
// the analytic accounts.
bool TContasPlanosMGR::getBalanceteTotalizaEmBaixo(QObject *owner, const QString &textoTotal)
{
    Q_UNUSED(owner);
    ClientDataSet &ds = DataSet();
    if (!temLinhas(ds))
        return false;
    // The map finds the block's total while the vector remembers the order in which the blocks
    // appeared.
    std::map<ChaveBloco, std::pair<Figuras, QVariantList>> totais;
    std::vector<ChaveBloco> ordem;
    for (ds.First(); !ds.EOF(); ds.Next()) {
        const ChaveBloco k = blocoDe(ds);
        auto it = totais.find(k);
        if (it == totais.end()) {
            // The row is built when the block is first met, because its company and centre fields
            // are copied from the current record. The key 0xFFFF sorts after the account keys,
            // which places the total at the end.
            it = totais.emplace(k, std::make_pair(Figuras{}, linhaExtra(ds, linTotal, QString(QChar(0xFFFF)), textoTotal, {})))
                     .first;
            ordem.push_back(k);
        }
        // Synthetic and participant rows contain the same amounts as the analytic ones, and an
        // earlier total is not an account row, so none of them may be added.
        if (linha(ds) == linConta && ds.FN("BDTIPCTA").AsInteger() == 1)
            it->second.first += figurasDe(ds);
    }
    // The rows are appended after the scan: added during it, they would enter the very index being
    // walked.
    ds.DisableControls();
    for (const ChaveBloco &k : ordem) {
        auto &[f, r] = totais[k];
        preencheFiguras(r, f);
        ds.AppendRecord(r);
    }
    ds.EnableControls();
    ds.First();
    return true;
}

// Puts a blank line before each synthetic account, type 0, except where it is the first row of its
// block. The lines are collected first and appended after the scan.
bool TContasPlanosMGR::getBalanceteLinhaEspaco(QObject *owner)
{
    Q_UNUSED(owner);
    ClientDataSet &ds = DataSet();
    if (!temLinhas(ds))
        return false;
    std::vector<QVariantList> brancos;
    std::optional<ChaveBloco> anterior;
    for (ds.First(); !ds.EOF(); ds.Next()) {
        const ChaveBloco k = blocoDe(ds);
        const bool primeira = !anterior || *anterior != k;
        anterior = k;
        if (primeira || linha(ds) != linConta || ds.FN("BDTIPCTA").AsInteger() != 0)
            continue;
        QString ordem = ds.FN("BDORDEM").AsString();
        // Replaces the final character 2 of the account's key with 1: the key of "1.2" stays the
        // same up to there, so the blank line falls after everything before that account and
        // directly ahead of it.
        ordem.chop(1);
        QVariantList r = linhaExtra(ds, linBranco, ordem + QChar(1), QString(), {});
        // The blank line goes with the account group it opens: a page per
        // group then breaks before it, never around it.
        r[cGrupo] = ds.Fields(cGrupo).AsVariant();
        brancos.push_back(std::move(r));
    }
    ds.DisableControls();
    for (const QVariantList &r : brancos)
        ds.AppendRecord(r);
    ds.EnableControls();
    ds.First();
    return true;
}

bool TContasPlanosMGR::getBalanceteResumo(QObject *owner, const QString &empresas, const QDate &dataInicial,
                                          const QDate &dataFinal, bool ignoraSaldoAnterior, ClientDataSet *debitos,
                                          ClientDataSet *creditos, ClientDataSet *totais, int contabilizacao, int moeda,
                                          bool contasConsolidadas, int formaTributacao, bool naoSomarFormulas,
                                          const QString &classificacaoInicial, const QString &classificacaoFinal,
                                          bool somarFormulas)
{
    Q_UNUSED(owner);
    Q_UNUSED(contasConsolidadas);
    Q_UNUSED(formaTributacao);
    Q_UNUSED(naoSomarFormulas);
    Q_UNUSED(somarFormulas);
    BalanceteParametros q;
    q.empresas = empresas;
    q.dataInicial = dataInicial;
    q.dataFinal = dataFinal;
    q.contabilizacao = contabilizacao;
    q.moeda = moeda;
    q.consolidaFiliais = true;
    // The summary follows the last trial balance in company, chart and treatment of closings, so
    // that its figures can be compared with it; the companies, dates and book come from the
    // arguments.
    if (m_ultimoBalancete) {
        q.empresa = m_ultimoBalancete->empresa;
        q.plano = m_ultimoBalancete->plano;
        q.consideraZeramento = m_ultimoBalancete->consideraZeramento;
        q.zeramentosIgnorados = m_ultimoBalancete->zeramentosIgnorados;
    }
    Montador m(GetConnection(), q);
    // The classifications are given as texts and replace the account range. With an empty chart
    // the summaries are still defined, without rows.
    if (!m.preparar(&classificacaoInicial, &classificacaoFinal)) {
        preencheResumo(m, {}, ignoraSaldoAnterior, debitos, creditos, totais);
        return false;
    }
    m.lerFiguras();
    return preencheResumo(m, m.blocos(), ignoraSaldoAnterior, debitos, creditos, totais);
}

bool TContasPlanosMGR::getBalanceteResumoPorFiliais(QObject *owner, bool ignoraSaldoAnterior, ClientDataSet *debitos,
                                                    ClientDataSet *creditos, ClientDataSet *totais, int formaTributacao,
                                                    bool contasConsolidadas, bool naoSomarFormulas)
{
    Q_UNUSED(owner);
    Q_UNUSED(formaTributacao);
    Q_UNUSED(contasConsolidadas);
    Q_UNUSED(naoSomarFormulas);
    BalanceteParametros q = m_ultimoBalancete.value_or(BalanceteParametros{});
    // Gives one block per company with the centres added together. A centre filter of the last
    // balance remains in force, and the blocks then hold just the centres it accepts.
    q.consolidaFiliais = false;
    q.consolidaCentrosCusto = true;
    q.detalheCentroCusto = false;
    if (!m_ultimoBalancete) {
        // No trial balance was computed, so the Montador is not prepared: with no blocks to go
        // through, the call merely defines the empty summaries.
        preencheResumo(Montador(GetConnection(), q), {}, ignoraSaldoAnterior, debitos, creditos, totais);
        return false;
    }
    Montador m(GetConnection(), q);
    // The result is not needed: with an empty chart the blocks carry no figures and preencheResumo
    // returns false by itself. Invalid options still throw.
    m.preparar();
    m.lerFiguras();
    return preencheResumo(m, m.blocos(), ignoraSaldoAnterior, debitos, creditos, totais);
}

bool TContasPlanosMGR::getBalanceteResumoPorCentroCusto(QObject *owner, bool detalharCentroCusto, bool ignoraSaldoAnterior,
                                                        ClientDataSet *debitos, ClientDataSet *creditos,
                                                        ClientDataSet *totais, int formaTributacao,
                                                        bool contasConsolidadas, bool naoSomarFormulas,
                                                        bool detalharFilial, bool consolidaConformeFiltro)
{
    Q_UNUSED(owner);
    Q_UNUSED(formaTributacao);
    Q_UNUSED(contasConsolidadas);
    Q_UNUSED(naoSomarFormulas);
    Q_UNUSED(consolidaConformeFiltro);
    BalanceteParametros q = m_ultimoBalancete.value_or(BalanceteParametros{});
    q.consolidaFiliais = !detalharFilial;
    if (detalharCentroCusto) {
        q.consolidaCentrosCusto = false;
        // The detail option is needed only without a filter. With centres "5,7" chosen, turning
        // consolidation off already splits the blocks, and the filter limits them to those two.
        q.detalheCentroCusto = q.centrosCusto.trimmed().isEmpty();
    }
    if (!m_ultimoBalancete) {
        preencheResumo(Montador(GetConnection(), q), {}, ignoraSaldoAnterior, debitos, creditos, totais);
        return false;
    }
    Montador m(GetConnection(), q);
    m.preparar();
    m.lerFiguras();
    return preencheResumo(m, m.blocos(), ignoraSaldoAnterior, debitos, creditos, totais);
}

bool TContasPlanosMGR::FindKeyBalancete(int empresaFilial, int centroCusto, const QString &classificacao)
{
    ClientDataSet &ds = DataSet();
    if (!temLinhas(ds))
        return false;
    // The row type is part of the key so that the search stops at the account itself and not at a
    // participant, total or blank line. For a balance not split by centre, centroCusto must be 0,
    // the value its rows hold.
    return ds.Locate(QStringLiteral("BDCODEMPFILIAL;BDCODTPCC;BDCTALON;BDTIPOLINHA"),
                     QVariantList{empresaFilial, centroCusto, classificacao.trimmed(), int(linConta)});
}

// Compares the period's debits and credits over the whole chart, without the previous balance.
// Debits of 1000 and credits of 990 give 10; a negative result means more credits. An empty chart
// gives zero, the same as a balanced period.
Currency TContasPlanosMGR::getDiferencaDebitoCredito(QObject *owner, const QString &empresas, const QDate &dataInicial,
                                                     const QDate &dataFinal, int contabilizacao)
{
    Q_UNUSED(owner);
    BalanceteParametros q;
    q.empresas = empresas;
    q.dataInicial = dataInicial;
    q.dataFinal = dataFinal;
    q.contabilizacao = contabilizacao;
    q.consolidaFiliais = true;
    Montador m(GetConnection(), q);
    if (!m.preparar())
        return Currency();
    m.lerFiguras();
    Currency diferenca;
    for (const Bloco &b : m.blocos())
        for (std::size_t i = 0; i < m.contas().size(); ++i)
            if (m.contas()[i].tipo == 1)
                diferenca += b.figuras[i].debitos - b.figuras[i].creditos;
    return diferenca;
}

} // namespace zorv
