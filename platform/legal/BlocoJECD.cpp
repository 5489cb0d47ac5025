/*
 * Writes the financial statements of the ECD book as J005, J100, J150, J210, J215, J800 and J801
 * records. GravaDemonstracoesECD finds the periods that have a closing, loads the chart and the
 * formula plans into a Contexto, collects warnings, and writes one J005 per period with its
 * statements and attachments under it. lePlano turns a plan into a tree, TParserZorvanta evaluates
 * it per period, and the line classifications serve as agglutination codes. CodigosAglutinacaoECD
 * returns just the map from account to code. The chart must be loaded before the plans, and the
 * plans before that map.
 */
#include "platform/legal/BlocoJECD.h"

#include "platform/accounting/CadastroEmpresaReferencial.h"
#include "platform/accounting/ChecagemExportacaoECD.h"
#include "platform/accounting/PeriodoTrimestral.h"
#include "platform/accounting/TParserZorvanta.h"
#include "platform/accounting/TParserZorvanta_Gramatica.h"
#include "platform/accounting/TPlanoFormulaMGR.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/legal/CampoECD.h"
#include "platform/legal/OpcoesExportacaoECD.h"
#include "platform/legal/SaidaRegistrosECD.h"
#include "platform/rtl/Currency.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace zorv {

namespace bloco_j_ecd {

// Both ends belong to the period: the queries and the evaluator receive ini and fim as its first
// and last day.
struct PeriodoJ005 {
    QDate ini;
    QDate fim;
};

struct ContaGrafico {
    int codigo = 0;
    QString classificacao;
    QString nome;
    int tipo = 1; // 0 synthetic, 1 analytic
    int grupo = 0;
};

// The company's chart: every account, and the analytic ones by classification
// so that a synthetic account can be expanded to its subtree.
struct GraficoContas {
    int plano = 0;
    std::map<int, ContaGrafico> contas;
    // Must stay sorted, because analiticasDe finds a subtree by binary search and stops at the
    // first entry outside it.
    std::vector<std::pair<QString, int>> analiticas; // sorted by classification

    // Expands an account to the analytic accounts it stands for. An analytic account gives itself,
    // a synthetic one gives the accounts below it, and an unknown code gives an empty list, which
    // callers treat as no account.
    QList<int> analiticasDe(int conta) const
    {
        const auto it = contas.find(conta);
        if (it == contas.end())
            return {};
        if (it->second.tipo == 1)
            return {conta};
        const QString prefixo = it->second.classificacao + QLatin1Char('.');
        QList<int> out;
        // Entries that share a prefix are contiguous in the sorted list. The pair with code 0
        // sorts before the real entries of the subtree, so the scan starts at its first account.
        auto p = std::lower_bound(analiticas.begin(), analiticas.end(), std::make_pair(prefixo, 0));
        for (; p != analiticas.end() && p->first.startsWith(prefixo); ++p)
            out << p->second;
        return out;
    }
};

GraficoContas leGrafico(Connection &db, int empresa)
{
    GraficoContas g;
    // The chart belongs to the company's record, so several companies may share it. A company that
    // is not found gives chart 0.
    g.plano = Sql::scalar(db, QStringLiteral("SELECT BDCODPLAPADRAO FROM TEMPRESAS WHERE BDCODEMP = ?"), {empresa}).toInt();
    QSqlQuery q = Sql::query(db,
                             QStringLiteral("SELECT BDCODTPLA, BDCTALON, BDNOMCTA, BDTIPCTA, BDGRUPOCTA FROM PLANOS_TPLA "
                                            "WHERE BDCODPLAPADRAO = ?"),
                             {g.plano});
    while (q.next()) {
        ContaGrafico c;
        c.codigo = q.value(0).toInt();
        c.classificacao = q.value(1).toString().trimmed();
        c.nome = q.value(2).toString().trimmed();
        // Any stored type other than 1, NULL included, counts as synthetic, so tipo is 0 or 1 from
        // here on.
        c.tipo = q.value(3).toInt() == 1 ? 1 : 0;
        c.grupo = q.value(4).toInt();
        if (c.tipo == 1)
            g.analiticas.emplace_back(c.classificacao, c.codigo);
        g.contas.emplace(c.codigo, c);
    }
    std::sort(g.analiticas.begin(), g.analiticas.end());
    return g;
}

// One line of a formula plan placed in the plan's tree.
struct NoPlano {
    // Points into plano.linhas of the same EstruturaPlano, so that list must not change while the
    // nodes are in use.
    const TLinhaPlanoFormula *linha = nullptr;
    // Index into nos, as are the entries of filhos; -1 marks a root. Indices are used so that the
    // tree does not depend on the address of the nodes.
    int pai = -1;
    // Depth in this tree, counted from 1 at a root. It is not the number of parts in the
    // classification, which may skip levels.
    int nivel = 1;
    std::vector<int> filhos;
    // Filled only for leaves; a line with children keeps this empty even if it has a formula of
    // its own.
    QList<int> contas;   // the analytic accounts its formula names
    bool detalhe = false; // a D line: a leaf whose formula names accounts
    bool valido = true;   // false: a leaf that can become no record
};

struct EstruturaPlano {
    TPlanoFormulas plano;
    QString nome; // "código - nome" for the warnings
    std::vector<NoPlano> nos;
    std::vector<int> raizes;
};

int codigoFuncaoConta()
{
    // Looked up once per run and kept, since the comparison is made for every call node of every
    // formula. A fixed code stands in if the parser does not know the name.
    static const int codigo = [] {
        const TFuncaoFormula *f = TParserZorvanta::FuncaoPorNome(QStringLiteral("CONTA"));
        return f ? f->codigo : 156;
    }();
    return codigo;
}

// Finds the analytic accounts behind a plan line. A participant line contributes its one account;
// other lines have their formula parsed, not evaluated, and the codes inside CONTA calls are
// collected. A blank formula or one that does not parse names nothing, which makes a leaf count as
// having no accounts.
QList<int> contasDaFormula(const TLinhaPlanoFormula &l, const GraficoContas &g)
{
    QList<int> nomeadas;
    if (l.participante) {
        if (l.contaParticipante > 0)
            nomeadas << l.contaParticipante;
    } else if (!l.formula.trimmed().isEmpty()) {
        namespace fg = formula_gramatica;
        const fg::Leitura leitura = fg::ler(l.formula, false);
        if (leitura.ok() && leitura.raiz) {
            std::vector<const fg::No *> chamadas;
            fg::chamadas(leitura.raiz.get(), chamadas);
            for (const fg::No *n : chamadas)
                if (n->funcao == codigoFuncaoConta())
                    for (const fg::Codigo &c : n->codigos)
                        nomeadas << c.valor;
        }
    }
    QList<int> out;
    // A formula may name an account twice, directly and through its synthetic parent. The set
    // keeps the first occurrence, so the result has no duplicates and follows the order of the
    // formula.
    QSet<int> vistas;
    for (const int c : nomeadas)
        for (const int a : g.analiticasDe(c))
            if (!vistas.contains(a)) {
                vistas.insert(a);
                out << a;
            }
    return out;
}

// Loads a formula plan and arranges its lines in a tree by classification. The result is empty
// when the code is zero or negative or the plan does not exist; callers tell the two cases apart
// by looking at the code themselves.
std::optional<EstruturaPlano> lePlano(Connection &db, int codigo, const GraficoContas &g)
{
    if (codigo <= 0)
        return std::nullopt;
    TFonteFormulasBanco fonte(db);
    std::optional<TPlanoFormulas> p = fonte.Plano(codigo);
    if (!p)
        return std::nullopt;
    EstruturaPlano e;
    e.plano = std::move(*p);
    e.nome = QString::number(codigo);
    const QString nome =
        Sql::scalar(db, QStringLiteral("SELECT BDNOMPFOR FROM ZORV_BASE_TFORMULA WHERE BDCODPFOR = ?"), {codigo})
            .toString()
            .trimmed();
    if (!nome.isEmpty())
        e.nome += QStringLiteral(" - ") + nome;
    QHash<QString, int> porClassificacao;
    // The nodes are created in one go, before any parent is linked, so that the references taken
    // in the loop remain valid.
    e.nos.resize(e.plano.linhas.size());
    for (std::size_t i = 0; i < e.plano.linhas.size(); ++i) {
        NoPlano &n = e.nos[i];
        n.linha = &e.plano.linhas[i];
        const QString cl = n.linha->classificacao.trimmed();
        QString acima = cl;
        while (n.pai < 0) {
            const qsizetype ponto = acima.lastIndexOf(QLatin1Char('.'));
            if (ponto < 0)
                break;
            acima.truncate(ponto);
            n.pai = porClassificacao.value(acima, -1);
        }
        if (n.pai >= 0) {
            // The parent is already complete because the map holds only lines read earlier. A
            // parent listed after its child is not found, so the plan's order must put parents
            // first.
            n.nivel = e.nos[std::size_t(n.pai)].nivel + 1;
            e.nos[std::size_t(n.pai)].filhos.push_back(int(i));
        } else {
            e.raizes.push_back(int(i));
        }
        // Inserted after the search, so a line cannot become its own parent. When a classification
        // is repeated, the later line receives the children that follow.
        porClassificacao.insert(cl, int(i));
    }
    // Runs as a second pass because a line is known to be a leaf only after all lines have been
    // linked.
    for (NoPlano &n : e.nos) {
        if (!n.filhos.empty())
            continue;
        n.contas = contasDaFormula(*n.linha, g);
        n.detalhe = !n.contas.isEmpty();
        // A title leaf stands as a heading; an analytic leaf with no account
        // has nothing a D record could point at.
        n.valido = n.detalhe || n.linha->tipo == 0;
    }
    return e;
}

QString textoLinha(const EstruturaPlano &e, const NoPlano &n)
{
    // The three texts go into a single arg call, so a percent sign followed by a digit inside a
    // plan or line name is not taken for a placeholder.
    return QStringLiteral("Plano de fórmulas %1, linha %2 (%3)")
        .arg(e.nome, n.linha->classificacao, n.linha->nome.trimmed());
}

// The D/C of a value read on the side of a line's nature.
QString indicadorDC(int natureza, Currency v)
{
    // The value is positive on the side of the line's nature, so a negative one flips the letter.
    // A credit line with -50 gives D and one with 50 gives C; zero stays on the line's own side.
    const bool debito = natureza == 0 ? !v.isNegative() : v.isNegative();
    return debito ? QStringLiteral("D") : QStringLiteral("C");
}

// The sign is dropped because the D/C field beside the amount carries it. The two fields must be
// made from the same value.
QString valorAbs(Currency v) { return ecd::EscreverValor(v.isNegative() ? -v : v); }

// The D/C of a signed amount (debit positive).
QString indicadorSinal(Currency v) { return v.isNegative() ? QStringLiteral("C") : QStringLiteral("D"); }

struct ValoresLinha {
    // Balance before the period; atual is the balance at its end. A default pair holds two zeros
    // and stands for a line without a result.
    Currency anterior;
    Currency atual;
};

// The plan evaluated over one period: line code -> values.
std::map<int, ValoresLinha> avaliaPlanoPeriodo(Connection &db, const QString &empresas, int plano, const PeriodoJ005 &p,
                                               int contabilizacao, bool antesDoEncerramento)
{
    // A new evaluator is built for each call, so nothing computed for one period or plan reaches
    // the next.
    TParserZorvanta parser(nullptr, nullptr, &db);
    parser.DREFields.bdCODEMP = empresas;
    parser.DREFields.bdCODPLAFOR = plano;
    parser.DREFields.bdDATINI = p.ini;
    parser.DREFields.bdDATFIN = p.fim;
    parser.DREFields.bdCONTABILIZACAO = contabilizacao;
    // Passing true leaves the closing entries out of the balances. The flag is given three times,
    // here, in CalcParams and in setSaldo, and the three must agree.
    parser.DREFields.bdIGNZER = antesDoEncerramento;
    parser.CalcParams.Plano_Formula = plano;
    parser.CalcParams.Contabilizacao = contabilizacao;
    parser.CalcParams.IgnoraZeramento = antesDoEncerramento;
    parser.Tipo_Calculo = {psAnterior, psAtual};
    parser.setSaldo(nullptr, empresas, QString(), p.ini, p.fim, contabilizacao, antesDoEncerramento);
    parser.ClearResult();
    std::map<int, ValoresLinha> out;
    // An evaluation that returns false gives an empty map and no warning. Callers then write the
    // plan's lines with zeros, unlike the case of a formula error, where the whole register is
    // left out.
    if (!parser.Execute(true, QStringLiteral("9999")))
        return out;
    ClientDataSet *r = parser.FResult;
    // The rows are copied into the map because the result set is reached through the local parser,
    // which ends with this function.
    for (r->First(); !r->EOF(); r->Next())
        out[int(r->FN("BDCODFOR").AsInteger())] = {r->FN("BDSALANT").AsCurrency(), r->FN("BDSALATU").AsCurrency()};
    return out;
}

// The same, a wrong formula told as a warning naming the plan, its line and
// the register left out of the period (nothing when it is).
std::optional<std::map<int, ValoresLinha>> avaliaPlano(Connection &db, const QString &empresas, const EstruturaPlano &e,
                                                       const PeriodoJ005 &p, int contabilizacao,
                                                       bool antesDoEncerramento, const char *registro,
                                                       QStringList &avisos)
{
    try {
        return avaliaPlanoPeriodo(db, empresas, e.plano.codigo, p, contabilizacao, antesDoEncerramento);
    } catch (const EFormula &erro) {
        avisos << QStringLiteral("Plano de fórmulas %1: %2. O registro %3 do período de %4 a %5 não foi exportado.")
                      .arg(e.nome, erro.message(), QString::fromLatin1(registro),
                           p.ini.toString(QStringLiteral("dd/MM/yyyy")), p.fim.toString(QStringLiteral("dd/MM/yyyy")));
        return std::nullopt;
    }
}

QString descricao(const NoPlano &n)
{
    // The description field is not left blank for an unnamed line: its classification takes the
    // place of the name.
    const QString nome = n.linha->nome.trimmed();
    return nome.isEmpty() ? n.linha->classificacao.trimmed() : nome;
}

// The trimmed classification identifies the line throughout the block: as its own code, as the
// superior code of its children, and as the code given to its accounts. All of them must come from
// here to match.
QString codigoAgl(const NoPlano &n) { return n.linha->classificacao.trimmed(); }

QString codigoSuperior(const EstruturaPlano &e, const NoPlano &n)
{
    return n.pai >= 0 ? codigoAgl(e.nos[std::size_t(n.pai)]) : QString();
}

// Whether a line (and so its subtree) can be written: itself and its
// ancestors are valid records.
bool escreve(const EstruturaPlano &e, int i)
{
    for (; i >= 0; i = e.nos[std::size_t(i)].pai)
        if (!e.nos[std::size_t(i)].valido)
            return false;
    return true;
}

void avisaInvalidas(const EstruturaPlano &e, QStringList &avisos)
{
    // Warns about the line itself, not about its ancestors, and runs once per plan, so the message
    // is not repeated for each period.
    for (const NoPlano &n : e.nos)
        if (!n.valido)
            avisos << textoLinha(e, n) +
                          QStringLiteral(": a linha não referencia contas do plano de contas e não foi exportada.");
}

// The note reference of a line, kept only when a note file goes with the
// statements (the layout ties NOTA_EXP_REF to a J800 of those kinds).
QString notaExplicativa(const NoPlano &n, bool haNotas)
{
    return haNotas ? n.linha->notaExplicativa.trimmed().left(12) : QString();
}

struct Contexto {
    // Holds the connection, options, output and warning list by reference or pointer, so a
    // Contexto must not outlive the call that created it.
    Contexto(Connection &db_, const OpcoesExportacaoECD &op_, SaidaRegistrosECD *saida_, QStringList &avisos_)
        : db(db_), op(op_), saida(saida_), avisos(avisos_)
    {
    }
    Connection &db;
    const OpcoesExportacaoECD &op;
    SaidaRegistrosECD *saida; // null when only the codes are wanted
    QStringList &avisos;
    // Comma-separated company codes, head office and branches, as empresasDoLivro returns them.
    QString empresas;
    int contabilizacao = 1;
    GraficoContas grafico;
    std::optional<EstruturaPlano> planoJ100;
    std::optional<EstruturaPlano> planoDRE;
    std::optional<EstruturaPlano> planoJ210;
    // Analytic account to the code of the line it is reported under. J210 takes its code from
    // here, so it must be filled before the statements are written.
    QHash<int, QString> aglutinacao;
    bool haNotas = false;
    // Zero means that no totalizer is moved after its lines in J150.
    int totalizadorECD = 0;
};

// --- J100 ----------------------------------------------------------------------------------------

void gravaJ100(Contexto &cx, const PeriodoJ005 &p)
{
    const EstruturaPlano &e = *cx.planoJ100;
    // Evaluated with the closing included, so the period's result already stands in equity, which
    // is where a balance sheet shows it.
    const auto valores = avaliaPlano(cx.db, cx.empresas, e, p, cx.contabilizacao, false, "J100", cx.avisos);
    if (!valores)
        return;
    const std::map<int, ValoresLinha> &v = *valores;
    for (std::size_t i = 0; i < e.nos.size(); ++i) {
        const NoPlano &n = e.nos[i];
        if (!escreve(e, int(i)))
            continue;
        // The A or P group comes from the root and not from the line. A credit line under the
        // debit root, such as a reduction of assets, stays in group A while its own nature gives
        // its amount a C.
        int raiz = int(i);
        while (e.nos[std::size_t(raiz)].pai >= 0)
            raiz = e.nos[std::size_t(raiz)].pai;
        const int natureza = n.linha->natureza;
        // A line without a result is still written, with zeros, because its children may refer to
        // it as their superior code.
        const ValoresLinha val = v.count(n.linha->codigo) ? v.at(n.linha->codigo) : ValoresLinha{};
        cx.saida->registro(QStringLiteral("J100"),
                          {codigoAgl(n), n.detalhe ? QStringLiteral("D") : QStringLiteral("T"), QString::number(n.nivel),
                           codigoSuperior(e, n),
                           e.nos[std::size_t(raiz)].linha->natureza == 0 ? QStringLiteral("A") : QStringLiteral("P"),
                           descricao(n), valorAbs(val.anterior), indicadorDC(natureza, val.anterior),
                           valorAbs(val.atual), indicadorDC(natureza, val.atual), notaExplicativa(n, cx.haNotas)});
    }
}

// Checks the shape that J100 needs: two level 1 lines, one per nature, both totalizers. It only
// warns; the records are written just the same.
void verificaJ100(const EstruturaPlano &e, QStringList &avisos)
{
    int ativo = 0, passivo = 0;
    for (const int r : e.raizes) {
        const NoPlano &n = e.nos[std::size_t(r)];
        if (n.detalhe)
            avisos << textoLinha(e, n) + QStringLiteral(": uma linha de nível 1 do balanço deve ser totalizadora.");
        (n.linha->natureza == 0 ? ativo : passivo)++;
    }
    if (ativo != 1 || passivo != 1)
        avisos << QStringLiteral("Plano de fórmulas %1: o balanço patrimonial (J100) deve ter exatamente duas linhas "
                                 "de nível 1, uma do ativo (natureza devedora) e uma do passivo (natureza credora).")
                      .arg(e.nome);
}

// --- J150 ----------------------------------------------------------------------------------------

// The lines in the order the statement shows them. Totalizers down to the
// plan's ECD totalizer level follow their own lines, as a statement reads
// (revenue, deductions, then net revenue); the others precede theirs.
std::vector<int> ordemECD(const EstruturaPlano &e, int totalizador)
{
    std::vector<int> out;
    // A std::function is used so that the lambda can call itself. Take a root R with a totalizer A
    // over A1 and A2, and then a leaf B: with totalizador 0 the order is R, A, A1, A2, B; with 2,
    // and A at level 2, it is A1, A2, A, B, R.
    std::function<void(int)> visita = [&](int i) {
        const NoPlano &n = e.nos[std::size_t(i)];
        // Compares the plan line's own nivel(), not the depth stored in the node. Leaves are never
        // moved, since they have no lines to follow.
        const bool depois = totalizador > 0 && !n.filhos.empty() && n.linha->nivel() <= totalizador;
        if (!depois)
            out.push_back(i);
        for (const int f : n.filhos)
            visita(f);
        if (depois)
            out.push_back(i);
    };
    for (const int r : e.raizes)
        visita(r);
    return out;
}

PeriodoJ005 periodoAnterior(const PeriodoJ005 &p, bool trimestral)
{
    const int meses = trimestral ? 3 : 12;
    // Ends on the day before p starts. The quarter from 01/04/2024 gives 01/01/2024 to 31/03/2024,
    // and a year from 01/01/2024 gives 01/01/2023 to 31/12/2023.
    return {p.ini.addMonths(-meses), p.ini.addDays(-1)};
}

void gravaJ150Plano(Contexto &cx, const PeriodoJ005 &p)
{
    const EstruturaPlano &e = *cx.planoDRE;
    // Evaluated without the closing entries: the closing clears the result accounts, and with it
    // the statement would show zeros.
    const auto valores = avaliaPlano(cx.db, cx.empresas, e, p, cx.contabilizacao, true, "J150", cx.avisos);
    if (!valores)
        return;
    const std::map<int, ValoresLinha> &atual = *valores;
    // The previous period's figures are the comparative; the same formulas
    // cannot fail there.
    const std::map<int, ValoresLinha> anterior = avaliaPlanoPeriodo(
        cx.db, cx.empresas, e.plano.codigo, periodoAnterior(p, cx.op.apuracao != 0), cx.contabilizacao, true);
    qint64 ordem = 0;
    // The running number grows only for lines that are written, so skipped lines leave no gap in
    // the sequence.
    for (const int i : ordemECD(e, cx.totalizadorECD)) {
        if (!escreve(e, i))
            continue;
        const NoPlano &n = e.nos[std::size_t(i)];
        const int natureza = n.linha->natureza;
        const Currency fin = atual.count(n.linha->codigo) ? atual.at(n.linha->codigo).atual : Currency();
        // The comparative is the atual value of the earlier run, not the anterior value of this
        // one, which would be the balance before the period and not the result of the period
        // before.
        const Currency ini = anterior.count(n.linha->codigo) ? anterior.at(n.linha->codigo).atual : Currency();
        cx.saida->registro(QStringLiteral("J150"),
                          {QString::number(++ordem), codigoAgl(n), n.detalhe ? QStringLiteral("D") : QStringLiteral("T"),
                           QString::number(n.nivel), codigoSuperior(e, n), descricao(n), valorAbs(ini),
                           indicadorDC(natureza, ini), valorAbs(fin), indicadorDC(natureza, fin),
                           natureza == 1 ? QStringLiteral("R") : QStringLiteral("D"), notaExplicativa(n, cx.haNotas)});
    }
}

void verificaJ150(const EstruturaPlano &e, QStringList &avisos)
{
    if (e.raizes.size() != 1)
        avisos << QStringLiteral("Plano de fórmulas %1: a demonstração do resultado (J150) deve ter uma única linha de "
                                 "nível 1, o resultado do período.")
                      .arg(e.nome);
}

// The referential preparation: the result accounts (group 04) mapped to a
// referential account, one D line per referential account, no totals.
struct LinhaReferencial {
    QString codigo;
    QString nome;
    QList<int> contas;
};

std::vector<LinhaReferencial> linhasReferenciais(Connection &db, int empresa, int ano, const GraficoContas &g)
{
    std::vector<LinhaReferencial> out;
    // No record for the company and year, or no referential chart in it, gives an empty list,
    // which gravaJ150Referencial reports as a warning.
    const auto cad = CarregaInformacoesEmpresaReferencial(db, empresa, ano);
    if (!cad || cad->BDCODPLAPADRAOREF <= 0)
        return out;
    // The chart in the yearly record comes first; the company's current chart serves only when
    // that record has none.
    const int plano = cad->BDCODPLAPADRAO > 0 ? cad->BDCODPLAPADRAO : g.plano;
    QSqlQuery q = Sql::query(
        db,
        QStringLiteral("SELECT R.BDCTALON, R.BDNOMCTA, E.BDCODTPLA FROM PLANOS_TPLA_ECF E "
                       "JOIN PLANOS_TPLA_ECF_PADRAO R ON R.BDCODPLAPADRAOREF = E.BDCODPLAPADRAOREF "
                       "AND R.BDCODTPLAREF = E.BDCODTPLAREF "
                       "JOIN TGRUPOCTA_ECF G ON G.BDCODGRUPOCTA = E.BDCODGRUPOCTA "
                       "WHERE E.BDANO = ? AND E.BDCODPLAPADRAO = ? AND E.BDCODPLAPADRAOREF = ? "
                       "AND G.BDCODGRUPOCTAEXP = 4 ORDER BY R.BDCTALON, E.BDCODTPLA"),
        {ano, plano, cad->BDCODPLAPADRAOREF});
    while (q.next()) {
        const QString codigo = q.value(0).toString().trimmed();
        const auto conta = g.contas.find(q.value(2).toInt());
        // Accounts missing from the loaded chart and synthetic ones are passed over. This also
        // allows the later lookups with at(), which would throw on an unknown account.
        if (conta == g.contas.end() || conta->second.tipo != 1)
            continue;
        // Comparing with the last line is enough because the query is sorted by referential
        // classification. Without that ORDER BY, one referential account could appear in several
        // lines.
        if (out.empty() || out.back().codigo != codigo)
            out.push_back({codigo, q.value(1).toString().trimmed(), {}});
        out.back().contas << conta->first;
    }
    return out;
}

void gravaJ150Referencial(Contexto &cx, const PeriodoJ005 &p)
{
    const std::vector<LinhaReferencial> linhas =
        linhasReferenciais(cx.db, cx.op.empresa, cx.op.dataFim.year(), cx.grafico);
    if (linhas.empty()) {
        cx.avisos << QStringLiteral("Nenhuma conta de resultado possui preparação do plano referencial (grupo 04); o "
                                    "registro J150 não foi exportado.");
        return;
    }
    // Signed balances (debit positive) before the closing: one evaluator per
    // period, the accounts asked one by one on their own nature.
    const auto saldos = [&](const PeriodoJ005 &per) {
        TParserZorvanta parser(nullptr, nullptr, &cx.db);
        parser.DREFields.bdCODEMP = cx.empresas;
        parser.DREFields.bdDATINI = per.ini;
        parser.DREFields.bdDATFIN = per.fim;
        parser.CalcParams.Contabilizacao = cx.contabilizacao;
        parser.CalcParams.Tipo_Calculo = psAtual;
        parser.setSaldo(nullptr, cx.empresas, QString(), per.ini, per.fim, cx.contabilizacao, true);
        // One sum per line, in the order of linhas, so that the two periods can be matched by
        // index when the records are written.
        std::vector<Currency> out;
        for (const LinhaReferencial &l : linhas) {
            Currency soma;
            for (const int c : l.contas) {
                // The balances are set once for the period and each account is then run as a small
                // formula of its own, which avoids loading them again for each account.
                parser.SetSource(QStringLiteral("CONTA(%1)").arg(c));
                const Currency v = parser.Run();
                const int grupo = cx.grafico.contas.at(c).grupo;
                // Turns the balance to debit positive. For an account of groups 1 to 3 a result of
                // 500 is added as -500, and the line ends as 500 with C and the letter R.
                soma += (grupo >= 1 && grupo <= 3) ? -v : v;
            }
            out.push_back(soma);
        }
        return out;
    };
    const std::vector<Currency> fin = saldos(p);
    const std::vector<Currency> ini = saldos(periodoAnterior(p, cx.op.apuracao != 0));
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        const Currency f = fin[i];
        // The lines are flat: all are D records of level 1 with no superior code and no note. Side
        // and kind both come from the sign, as there is no plan line to give a nature.
        cx.saida->registro(QStringLiteral("J150"),
                          {QString::number(i + 1), linhas[i].codigo, QStringLiteral("D"), QStringLiteral("1"), QString(),
                           linhas[i].nome, valorAbs(ini[i]), indicadorSinal(ini[i]), valorAbs(f), indicadorSinal(f),
                           f.isNegative() ? QStringLiteral("R") : QStringLiteral("D"), QString()});
    }
}

// --- J210 / J215 ---------------------------------------------------------------------------------

// DLPA from one equity account: its balances and the facts of the period,
// one per standard history and side.
void gravaJ210Conta(Contexto &cx, const PeriodoJ005 &p)
{
    const auto conta = cx.grafico.contas.find(cx.op.contaDLPA);
    if (conta == cx.grafico.contas.end()) {
        cx.avisos << QStringLiteral("A conta %1 informada para a DLPA não existe no plano de contas da empresa; o "
                                    "registro J210 não foi exportado.")
                         .arg(cx.op.contaDLPA);
        return;
    }
    const QList<int> analiticas = cx.grafico.analiticasDe(conta->first);
    QString codigo;
    // The first analytic account that has a code decides; the others are not compared with it.
    for (const int a : analiticas)
        if (cx.aglutinacao.contains(a)) {
            codigo = cx.aglutinacao.value(a);
            break;
        }
    // A synthetic account with nothing below it also ends here, so the IN lists further down have
    // at least one account.
    if (codigo.isEmpty()) {
        cx.avisos << QStringLiteral("A conta %1 (%2) informada para a DLPA não está em nenhuma linha do plano de "
                                    "fórmulas do balanço patrimonial; o registro J210 não foi exportado.")
                         .arg(conta->second.classificacao, conta->second.nome);
        return;
    }
    const QList<int> empresas = [&] {
        QList<int> out;
        for (const QString &s : cx.empresas.split(QLatin1Char(','), Qt::SkipEmptyParts))
            out << s.trimmed().toInt();
        return out;
    }();
    // The order of the values must follow the placeholders in filtro: companies, accounts, then
    // the bookkeeping type. The dates are added afterwards, since their conditions come after the
    // filter in both queries.
    QVariantList base;
    for (const int e : empresas)
        base << e;
    for (const int a : analiticas)
        base << a;
    // The two-argument arg fills %1 and %2 and leaves %3 for the debit or credit column chosen
    // inside the loop. Entries of type 0 are counted whatever the type asked for.
    const QString filtro = QStringLiteral("L.BDCODEMP IN (%1) AND L.%3 IN (%2) AND L.BDCONTABILIZACAO IN (0, ?)")
                               .arg(Sql::marcadores(empresas.size()), Sql::marcadores(analiticas.size()));
    base << cx.contabilizacao;

    // The balance before the period and the facts in it, signed (debit positive).
    Currency inicial;
    std::map<std::pair<int, int>, Currency> fatos; // (history, 0 debit / 1 credit)
    QHash<int, QString> nomes;
    // An entry holds its debit and credit accounts in separate columns, so each side needs its own
    // pass. An entry between two accounts of the list is found in both passes and cancels out in
    // the balance.
    for (int lado = 0; lado < 2; ++lado) {
        const QString col = lado == 0 ? QStringLiteral("BDDEBITO") : QStringLiteral("BDCREDITO");
        QVariantList params = base;
        params << Dialect::dateValue(p.ini);
        // The sum is read as an integer and becomes a Currency through fromRaw, so no
        // floating-point step touches the amount.
        const Currency antes = Currency::fromRaw(
            Sql::scalar(cx.db,
                        QStringLiteral("SELECT CAST(COALESCE(SUM(L.BDVALOR), 0) AS BIGINT) FROM ZORV_EMPRESAS_TLAN L "
                                       "WHERE ") +
                            filtro.arg(col) + QStringLiteral(" AND L.BDDATA < ?"),
                        params)
                .toLongLong());
        inicial += lado == 0 ? antes : -antes;
        params = base;
        params << Dialect::dateValue(p.ini) << Dialect::dateValue(p.fim);
        QSqlQuery q = Sql::query(cx.db,
                                 QStringLiteral("SELECT COALESCE(L.BDCODTPHI, 0), MAX(H.BDNOME), MAX(L.BDCOMPL), "
                                                "CAST(SUM(L.BDVALOR) AS BIGINT) FROM ZORV_EMPRESAS_TLAN L "
                                                "LEFT JOIN HIST_TPHI H ON H.BDCODHIST = L.BDCODHIST AND "
                                                "H.BDCODTPHI = L.BDCODTPHI WHERE ") +
                                     filtro.arg(col) +
                                     QStringLiteral(" AND L.BDDATA BETWEEN ? AND ? GROUP BY COALESCE(L.BDCODTPHI, 0) "
                                                    "ORDER BY 1"),
                                 params);
        while (q.next()) {
            const int h = q.value(0).toInt();
            QString nome = q.value(1).toString().trimmed();
            // A fact needs a name: the standard history comes first, then the complement of an
            // entry, and at last a fixed text for the side.
            if (nome.isEmpty())
                nome = q.value(2).toString().trimmed();
            if (nome.isEmpty())
                nome = lado == 0 ? QStringLiteral("Débitos do período") : QStringLiteral("Créditos do período");
            if (!nomes.contains(h))
                nomes.insert(h, nome);
            fatos[{h, lado}] += Currency::fromRaw(q.value(3).toLongLong());
        }
    }
    Currency saldoFinal = inicial;
    // Debits add and credits subtract. An opening of -1000 with credits of 300 and debits of 100
    // closes at -1200, written as 1200 with C.
    for (const auto &[k, v] : fatos)
        saldoFinal += k.second == 0 ? v : -v;
    cx.saida->registro(QStringLiteral("J210"), {QStringLiteral("0"), codigo, conta->second.nome, valorAbs(inicial),
                                               indicadorSinal(inicial), valorAbs(saldoFinal), indicadorSinal(saldoFinal), QString()});
    // The map is ordered by history code and then side, so a history used on both sides gives its
    // D record directly before its C record.
    for (const auto &[k, v] : fatos)
        cx.saida->registro(QStringLiteral("J215"), {QString::number(k.first), nomes.value(k.first), valorAbs(v),
                                                   k.second == 0 ? QStringLiteral("D") : QStringLiteral("C")});
}

// DLPA or DMPL from a formula plan: the line marked as the opening balance,
// the one marked as the closing balance, and the other lines as the facts.
void gravaJ210Plano(Contexto &cx, const PeriodoJ005 &p)
{
    const EstruturaPlano &e = *cx.planoJ210;
    const NoPlano *inicial = nullptr;
    const NoPlano *linhaFinal = nullptr;
    QSqlQuery q = Sql::query(cx.db,
                             QStringLiteral("SELECT BDCODFOR, BDDLPAECD FROM ZORV_BASE_TFORMULA_TPFO WHERE BDCODPFOR = ? "
                                            "AND BDDLPAECD > 0"),
                             {e.plano.codigo});
    QHash<int, int> marca;
    while (q.next())
        marca.insert(q.value(0).toInt(), q.value(1).toInt());
    // A mark of 1 is the opening balance and 2 the closing one. If several lines carry the same
    // mark, the last in plan order is taken.
    for (const NoPlano &n : e.nos) {
        if (marca.value(n.linha->codigo) == 1)
            inicial = &n;
        else if (marca.value(n.linha->codigo) == 2)
            linhaFinal = &n;
    }
    if (!inicial || !linhaFinal) {
        cx.avisos << QStringLiteral("Plano de fórmulas %1: indique as linhas de saldo inicial e de saldo linhaFinal (DLPA "
                                    "ECD); o registro J210 não foi exportado.")
                         .arg(e.nome);
        return;
    }
    QString codigo;
    // The closing line is asked first and the opening line serves when it has no coded account.
    // Only leaves carry accounts, so at least one of the two must be a leaf.
    for (const NoPlano *n : {linhaFinal, inicial})
        for (const int a : n->contas)
            if (codigo.isEmpty() && cx.aglutinacao.contains(a))
                codigo = cx.aglutinacao.value(a);
    if (codigo.isEmpty()) {
        cx.avisos << textoLinha(e, *linhaFinal) +
                         QStringLiteral(": as contas do saldo linhaFinal não estão em nenhuma linha do plano de fórmulas do "
                                        "balanço patrimonial; o registro J210 não foi exportado.");
        return;
    }
    // Includes the closing entries, because the transfer of the result is among the movements that
    // this statement has to show.
    const auto valores = avaliaPlano(cx.db, cx.empresas, e, p, cx.contabilizacao, false, "J210", cx.avisos);
    if (!valores)
        return;
    const std::map<int, ValoresLinha> &v = *valores;
    const auto valor = [&](const NoPlano &n) {
        return v.count(n.linha->codigo) ? v.at(n.linha->codigo).atual : Currency();
    };
    const Currency vi = valor(*inicial), vf = valor(*linhaFinal);
    cx.saida->registro(QStringLiteral("J210"),
                      {cx.op.tipoDemonstracaoJ210 == 2 ? QStringLiteral("1") : QStringLiteral("0"), codigo,
                       descricao(*linhaFinal), valorAbs(vi), indicadorDC(inicial->linha->natureza, vi),
                       valorAbs(vf), indicadorDC(linhaFinal->linha->natureza, vf), QString()});
    for (const NoPlano &n : e.nos) {
        // The facts are the remaining leaves. Totalizers are left out because they would repeat
        // the amounts of their own lines, and lines marked semValor have no amount to show.
        if (&n == inicial || &n == linhaFinal || !n.filhos.empty() || n.linha->semValor)
            continue;
        const Currency f = valor(n);
        cx.saida->registro(QStringLiteral("J215"), {n.linha->classificacao.trimmed(), descricao(n),
                                                   valorAbs(f), indicadorDC(n.linha->natureza, f)});
    }
}

// --- J800 / J801 ---------------------------------------------------------------------------------

std::optional<QByteArray> leRtf(const QString &arquivo, const QString &registro, QStringList &avisos)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        avisos << QStringLiteral("O arquivo \"%1\" do registro %2 não pôde ser lido; o registro não foi exportado.")
                      .arg(arquivo, registro);
        return std::nullopt;
    }
    QByteArray rtf = f.readAll();
    // Editors may leave line ends, blanks or NUL bytes after the last brace. They are removed so
    // that the test below sees the real end of the document.
    while (!rtf.isEmpty() && (rtf.endsWith('\n') || rtf.endsWith('\r') || rtf.endsWith(' ') || rtf.endsWith('\0')))
        rtf.chop(1);
    // Only the two ends are checked, the opening mark and the closing brace; the content between
    // them goes out as it was read.
    if (!rtf.startsWith("{\\rtf") || !rtf.endsWith('}')) {
        avisos << QStringLiteral("O arquivo \"%1\" do registro %2 não é um arquivo rtf válido; o registro não foi "
                                 "exportado.")
                      .arg(arquivo, registro);
        return std::nullopt;
    }
    return rtf;
}

// A generated statement names its period ("... de 01/01/2024 a 31/03/2024",
// separators as the file name allowed them): it goes under the J005 that
// ends on that day. Anything else goes under the last J005.
int j005DoAnexo(const QString &arquivo, const std::vector<PeriodoJ005> &periodos)
{
    // The separators are optional, so "de 01-01-2024 a 31-03-2024" and "de 01012024 a 31032024"
    // are both recognised. Groups 4 to 6 are day, month and year of the end date, the only one
    // compared.
    static const QRegularExpression re(QStringLiteral(
        R"(de (\d{2})\D?(\d{2})\D?(\d{4}) a (\d{2})\D?(\d{2})\D?(\d{4}))"));
    const QRegularExpressionMatch m = re.match(QFileInfo(arquivo).completeBaseName());
    if (m.hasMatch()) {
        const QDate fim(m.captured(6).toInt(), m.captured(5).toInt(), m.captured(4).toInt());
        for (std::size_t i = 0; i < periodos.size(); ++i)
            if (periodos[i].fim == fim)
                return int(i);
    }
    // Also reached when the name has dates that end no exported period. The list must not be
    // empty, or the result would be -1; the caller asks only when there are periods.
    return int(periodos.size()) - 1;
}

void gravaJ801(Contexto &cx)
{
    // The term belongs to a replacement book alone, so with finalidade 0 its absence is no cause
    // for a warning.
    if (cx.op.finalidade == 0)
        return;
    if (cx.op.arquivoJ801.trimmed().isEmpty()) {
        cx.avisos << QStringLiteral("A escrituração substituta exige o termo de verificação para substituição (J801): "
                                    "informe o arquivo na aba \"Assinatura\".");
        return;
    }
    const std::optional<QByteArray> rtf = leRtf(cx.op.arquivoJ801, QStringLiteral("J801"), cx.avisos);
    if (!rtf)
        return;
    static const QRegularExpression marca(QStringLiteral(R"(\|(C001|I001|J001|K001|J800|J801|J900)\|)"));
    // Reading the bytes as Latin-1 gives one character per byte, so the search covers the document
    // whatever its encoding. The first mark found is named in the warning.
    const QRegularExpressionMatch m = marca.match(QString::fromLatin1(*rtf));
    if (m.hasMatch()) {
        cx.avisos << QStringLiteral("O arquivo \"%1\" do registro J801 contém o registro %2, que não pode constar no "
                                    "termo de verificação; o registro não foi exportado.")
                         .arg(cx.op.arquivoJ801, m.captured(1));
        return;
    }
    static const char *const motivos[] = {"001", "002", "003", "004", "005", "099"};
    // Keeps the option inside the table: 5 and anything above it give "099", and a negative value
    // gives "001".
    const int indice = std::clamp(cx.op.motivoSubstituicao, 0, 5);
    cx.saida->registroRtf(QStringLiteral("J801"),
                         {QStringLiteral("001"), QFileInfo(cx.op.arquivoJ801).fileName(),
                          QString::fromLatin1(motivos[indice]), QString()},
                         *rtf, QStringLiteral("J801FIM"));
}

// --- periods -------------------------------------------------------------------------------------

QString empresasDoLivro(const OpcoesExportacaoECD &op)
{
    QStringList out;
    // Parts that are not positive numbers are dropped, so "1, 2,x" becomes "1,2". An empty result
    // falls back to the company itself, and callers can rely on at least one code.
    for (const QString &s : op.matrizFiliais.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (s.trimmed().toInt() > 0)
            out << QString::number(s.trimmed().toInt());
    if (out.isEmpty())
        out << QString::number(op.empresa);
    return out.join(QLatin1Char(','));
}

std::vector<PeriodoJ005> periodosComEncerramento(Connection &db, const OpcoesExportacaoECD &op, const QString &empresas,
                                                 int contabilizacao)
{
    std::vector<PeriodoJ005> candidatos;
    // With apuracao 0 the whole range is one candidate, otherwise each quarter of it is.
    if (op.apuracao == 0) {
        candidatos.push_back({op.dataIni, op.dataFim});
    } else {
        for (const TPeriodoTrimestral &t : fRetornaPeriodoTrimestral(op.dataIni, op.dataFim))
            candidatos.push_back({t.inicio, t.fim});
    }
    QList<int> codigosEmpresas;
    for (const QString &e : empresas.split(QLatin1Char(','), Qt::SkipEmptyParts))
        codigosEmpresas << e.trimmed().toInt();
    std::vector<PeriodoJ005> out;
    for (const PeriodoJ005 &p : candidatos)
        if (ChecagemExportacaoECD::TemEncerramento(db, codigosEmpresas, p.ini, p.fim, contabilizacao))
            out.push_back(p);
    return out;
}

QHash<int, QString> aglutinacao(const Contexto &cx, const std::vector<LinhaReferencial> *referencial,
                                QStringList *avisos)
{
    QHash<int, QString> out;
    QHash<QString, QString> planoDoCodigo;
    // An account keeps the code of the first line that names it, so the order of the calls is the
    // priority: balance sheet, then result plan, then referential accounts. Only written detail
    // lines take part, so no account receives a code that is missing from the records.
    const auto junta = [&](const std::optional<EstruturaPlano> &e) {
        if (!e)
            return;
        for (std::size_t i = 0; i < e->nos.size(); ++i) {
            const NoPlano &n = e->nos[i];
            if (!n.detalhe || !escreve(*e, int(i)))
                continue;
            for (const int c : n.contas) {
                const auto ja = out.constFind(c);
                if (ja == out.constEnd()) {
                    out.insert(c, codigoAgl(n));
                } else if (avisos && *ja != codigoAgl(n)) {
                    const auto conta = cx.grafico.contas.find(c);
                    *avisos << textoLinha(*e, n) +
                                   QStringLiteral(": a conta %1 já está na linha %2; o código de aglutinação da conta "
                                                  "é o da primeira linha.")
                                       .arg(conta != cx.grafico.contas.end() ? conta->second.classificacao
                                                                             : QString::number(c),
                                            *ja);
                }
            }
        }
    };
    junta(cx.planoJ100);
    junta(cx.planoDRE);
    if (referencial)
        for (const LinhaReferencial &l : *referencial)
            for (const int c : l.contas)
                if (!out.contains(c))
                    out.insert(c, l.codigo);
    return out;
}

} // namespace bloco_j_ecd

namespace bje = bloco_j_ecd;

QHash<int, QString> CodigosAglutinacaoECD(Connection &db, const OpcoesExportacaoECD &op)
{
    QStringList descartados;
    // There is no output, so none of the gravaJ functions may be called with this context; each of
    // them writes through saida.
    bje::Contexto cx(db, op, nullptr, descartados);
    cx.grafico = bje::leGrafico(db, op.empresa);
    cx.planoJ100 = bje::lePlano(db, op.planoFormulaJ100, cx.grafico);
    cx.planoDRE = bje::lePlano(db, op.planoFormulaDRE, cx.grafico);
    std::vector<bje::LinhaReferencial> referencial;
    if (op.estruturaJ150Referencial && op.planoFormulaDRE <= 0)
        referencial = bje::linhasReferenciais(db, op.empresa, op.dataFim.year(), cx.grafico);
    // The null list suppresses the warnings about repeated accounts, and those kept in descartados
    // are dropped too. The map does not depend on whether a period has a closing.
    return bje::aglutinacao(cx, &referencial, nullptr);
}

void GravaDemonstracoesECD(Connection &db, const OpcoesExportacaoECD &op, SaidaRegistrosECD &saida,
                           QStringList *avisos)
{
    QStringList proprios;
    // Without a caller's list the warnings go to a local one, so the functions below can always
    // write to av.
    QStringList &av = avisos ? *avisos : proprios;
    bje::Contexto cx(db, op, &saida, av);
    cx.empresas = bje::empresasDoLivro(op);
    // The option counts from 0, while the entries are filtered by types from 1, with 0 included in
    // either case.
    cx.contabilizacao = op.contabilizacao + 1;

    const std::vector<bje::PeriodoJ005> periodos = bje::periodosComEncerramento(db, op, cx.empresas, cx.contabilizacao);
    if (!periodos.empty()) {
        cx.grafico = bje::leGrafico(db, op.empresa);
        cx.planoJ100 = bje::lePlano(db, op.planoFormulaJ100, cx.grafico);
        cx.planoDRE = bje::lePlano(db, op.planoFormulaDRE, cx.grafico);
        if (op.tipoDemonstracaoJ210 > 0 && op.planoFormulaJ210 > 0)
            cx.planoJ210 = bje::lePlano(db, op.planoFormulaJ210, cx.grafico);
        // The referential form takes over when no result plan could be loaded, including when a
        // code was given but does not exist; in that case the warning about the missing plan is
        // still issued.
        const bool referencial = !cx.planoDRE && op.estruturaJ150Referencial;
        std::vector<bje::LinhaReferencial> linhasRef;
        if (referencial)
            linhasRef = bje::linhasReferenciais(db, op.empresa, op.dataFim.year(), cx.grafico);
        // Filled before the loop over the periods because both forms of J210 look up their code in
        // it.
        cx.aglutinacao = bje::aglutinacao(cx, &linhasRef, &av);
        // Settled before the first record, since J100 and J150 carry the note reference and are
        // written ahead of the J800 records it depends on.
        for (const AnexoRtfECD &a : op.anexosJ800) {
            const QString t = a.tipoDocumento.trimmed();
            if (t == QLatin1String("010") || t == QLatin1String("011") || t == QLatin1String("012") ||
                t == QLatin1String("099"))
                cx.haNotas = true;
        }

        if (op.planoFormulaJ100 > 0 && !cx.planoJ100)
            av << QStringLiteral("O plano de fórmulas %1 do balanço patrimonial (J100) não existe.").arg(op.planoFormulaJ100);
        else if (!cx.planoJ100)
            av << QStringLiteral("Não foi informado o plano de fórmulas do balanço patrimonial; o registro J100 não foi "
                                 "exportado.");
        if (op.planoFormulaDRE > 0 && !cx.planoDRE)
            av << QStringLiteral("O plano de fórmulas %1 da DRE (J150) não existe.").arg(op.planoFormulaDRE);
        else if (!cx.planoDRE && !referencial)
            av << QStringLiteral("Não foi informado o plano de fórmulas da DRE; o registro J150 não foi exportado.");
        if (cx.planoJ100) {
            bje::verificaJ100(*cx.planoJ100, av);
            bje::avisaInvalidas(*cx.planoJ100, av);
        }
        if (cx.planoDRE) {
            bje::verificaJ150(*cx.planoDRE, av);
            bje::avisaInvalidas(*cx.planoDRE, av);
            // Only the totalizer level is taken from this record; if it is not found, the level
            // stays 0 and each totalizer precedes its lines.
            if (const auto p = TPlanoFormulaMGR::Le(db, op.planoFormulaDRE))
                cx.totalizadorECD = p->TOTALIZADORECD;
            if (cx.planoJ100) {
                QSet<QString> codigosJ100;
                for (const bje::NoPlano &n : cx.planoJ100->nos)
                    codigosJ100.insert(bje::codigoAgl(n));
                for (const bje::NoPlano &n : cx.planoDRE->nos)
                    if (codigosJ100.contains(bje::codigoAgl(n))) {
                        av << bje::textoLinha(*cx.planoDRE, n) +
                                  QStringLiteral(": a classificação também está no plano de fórmulas do balanço "
                                                 "patrimonial; os códigos de aglutinação do J100 e do J150 devem ser "
                                                 "distintos.");
                        // One repeated classification is enough to tell that the two plans
                        // overlap, so the search stops at the first.
                        break;
                    }
            }
        }
        if (op.tipoDemonstracaoJ210 > 0 && op.planoFormulaJ210 > 0 && !cx.planoJ210)
            av << QStringLiteral("O plano de fórmulas %1 do registro J210 não existe.").arg(op.planoFormulaJ210);
        else if (op.tipoDemonstracaoJ210 == 1 && op.planoFormulaJ210 <= 0 && op.contaDLPA <= 0)
            av << QStringLiteral("Não foi informado o plano de fórmulas nem a conta da DLPA; o registro J210 não foi "
                                 "exportado.");
        else if (op.tipoDemonstracaoJ210 == 2 && op.planoFormulaJ210 <= 0)
            av << QStringLiteral("Não foi informado o plano de fórmulas da DMPL; o registro J210 não foi exportado.");

        // The attachments, read once, each placed under its J005.
        std::vector<std::vector<std::pair<const AnexoRtfECD *, QByteArray>>> anexos(periodos.size());
        for (const AnexoRtfECD &a : op.anexosJ800)
            if (const auto rtf = bje::leRtf(a.arquivo, QStringLiteral("J800"), av))
                anexos[std::size_t(bje::j005DoAnexo(a.arquivo, periodos))].emplace_back(&a, *rtf);

        for (std::size_t i = 0; i < periodos.size(); ++i) {
            // A J005 opens the period and the records after it belong to it until the next J005,
            // so the statements and the attachments must be written inside the same turn of the
            // loop.
            const bje::PeriodoJ005 &p = periodos[i];
            saida.registro(QStringLiteral("J005"),
                           {ecd::EscreverData(p.ini), ecd::EscreverData(p.fim), QStringLiteral("1"), QString()});
            if (cx.planoJ100)
                bje::gravaJ100(cx, p);
            if (cx.planoDRE)
                bje::gravaJ150Plano(cx, p);
            else if (referencial)
                bje::gravaJ150Referencial(cx, p);
            if (cx.planoJ210)
                bje::gravaJ210Plano(cx, p);
            else if (op.tipoDemonstracaoJ210 == 1 && op.contaDLPA > 0)
                bje::gravaJ210Conta(cx, p);
            for (const auto &[a, rtf] : anexos[i]) {
                const QString descricao =
                    a->descricao.trimmed().isEmpty() ? QFileInfo(a->arquivo).fileName() : a->descricao.trimmed();
                saida.registroRtf(QStringLiteral("J800"), {a->tipoDocumento.trimmed(), descricao, QString()}, rtf,
                                  QStringLiteral("J800FIM"));
            }
        }
    } else if (!op.anexosJ800.isEmpty()) {
        av << QStringLiteral("Não há encerramento de exercício no período; os arquivos do registro J800 não foram "
                             "exportados.");
    }
    // Outside the condition because the term concerns the whole book and not a period: it is
    // written even when no period has a closing.
    bje::gravaJ801(cx);
}

} // namespace zorv
